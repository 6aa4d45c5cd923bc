// Start-up: the main window's load step signs the user in, reads the
// hospital's identity, sets up the suite's components, the lookups, the
// settings and rights, the patient list and the monitors.
#include "app/DemoDatabase.h"
#include "app/MainWindowQueries.h"
#include "db/ReadyForUse.h"
#include "app/frmDietary.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/Session.h"
#include "core/clsDietGlobal.h"
#include "core/modGlobals.h"
#include "suite/agent/AgentCharacter.h"
#include "suite/ui/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace dietary;

bool frmDietary::Form_Load()
{
    try {
        return startUp();
    } catch (const suite::db::DbError& e) {
        suite::ui::message(QStringLiteral("The Dietary program cannot start:\n") + e.description(), QMessageBox::Ok,
                           QString(), QMessageBox::Critical, this);
        m_exitCode = 1;
        return false;
    }
}

// A damaged, read-only, foreign or newer database is refused before anyone
// signs in; an older SQLite file is upgraded once the user agrees. A missing
// file is left to the login component, which says so.
void frmDietary::checkDatabaseBeforeLogin()
{
    const QString target = HALVEX_User::clsCurrentUser::databaseTarget();
    if (!suite::db::Connection::isServerAddress(target) && !QFileInfo::exists(target))
        return;
    dbsetup::readyForUse(target, [this](const QString& what) {
        return suite::ui::message(what + QStringLiteral("\n\nUpgrade it now?"), QMessageBox::Ok | QMessageBox::Cancel,
                                  QStringLiteral("Dietary"), QMessageBox::Question, this)
               == QMessageBox::Ok;
    });
}

bool frmDietary::startUp()
{
    // Nothing polls before start-up is done.
    for (QTimer* t : {Timer1, Timer2, Timer3, Timer4, Timer5, Timer6, tmrNotice, tmrMerlin, tmrPeedy})
        t->stop();
    cmdBirthday->hide();

    // Log in; nobody signed in ends the program.
    QString whyNoDemo;
    if (!ensureDemoDatabase(whyNoDemo))
        throw suite::db::DbError(QStringLiteral("The demo database could not be built: ") + whyNoDemo);
    checkDatabaseBeforeLogin();
    session().objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
    session().objCurrentUser->PasswordDeptCode = QStringLiteral("12");
    session().objCurrentUser->hwndParentForm = this;
    session().objCurrentUser->ShowMain();
    if (!session().objCurrentUser->Connected()) {
        if (!session().objCurrentUser->LastError().isEmpty()) {
            suite::ui::message(session().objCurrentUser->LastError(), QMessageBox::Ok, QString(), QMessageBox::Critical, this);
            m_exitCode = 1;
        }
        return false;
    }

    session().objKeyPress = std::make_shared<Ovalix::KeyPress>();
    session().dbMainConnection = session().objCurrentUser->SQLConnection();

    // The hospital's identity.
    const app::queries::HospitalIdentity hospital = app::queries::hospitalIdentity(*session().dbMainConnection);
    session().strHospitalName = hospital.company;
    session().strHospitalAddress = hospital.address;
    session().strClientCode = hospital.clientCode;
    QString serverName = hospital.serverName;
    objDietGlobal().GetClientName();

    // The suite's components.
    session().objLabResultViewer = std::make_shared<Vemtrok::Labresultviewer>();
    session().objListDrugs = std::make_shared<Quentari::clsListDrugs>();
    session().objListDrugs2 = std::make_shared<Quentari::clsListDrugs>();
    session().objDrug = std::make_shared<Sorvanel::clsDrug>();
    session().objKeyPress2 = std::make_shared<Ovalix::KeyPress>();
    session().objPatientSearch = std::make_shared<Pindrosa::clsPatientSearch>();
    session().objPatientSearch2 = std::make_shared<Pindrosa::clsPatientSearch>();

    // The components that need the patient-search connection.
    if (session().objPatientSearch2->InitConnection(session().dbMainConnection->connectionString(), serverName)) {
        session().objPatient = std::make_shared<Velmora::clsPatient>();
        session().objCodeSearch = std::make_shared<Tarquil::clsCodeSearch>();
        session().objCodeSearch2 = std::make_shared<Tarquil::clsCodeSearch>();
        session().objRequest = std::make_shared<Brevania::clsRequest>();
    }

    // The lookup facade.
    setUpLookups();

    // Without the patient-search component there is no code search; the
    // program goes on without it.
    if (session().objCodeSearch) {
        session().objCodeSearch->SearchMode = true;
        session().objCodeSearch->CompanyName = session().strHospitalName;
    }

    // The may-go-home alert belongs to one client.
    const bool mgh = session().strClientCode == QLatin1String("KVX");
    cmdMGH->setVisible(mgh);
    Text1->setVisible(mgh);

    // Settings, then the employee's rights (which creates the list).
    dietary::session().settings.Load_DietarySetup();
    Module1::Load_UserSetting(session().objCurrentUser->EmployeeCode());

    Module1::Refresh_ServerDate();
    modGlobals::Load_ClientInfo();

    // The celebrants are looked for whatever the setting says.
    if (HasBirthdayCelebrants() && dietary::session().settings.IsAllowBirthDayNotification) {
        cmdBirthday->show();
        tmrBirthday->start();
        tmrBirthday1->start();
    }

    // The code search works on the login connection.
    if (session().objCodeSearch) {
        session().objCodeSearch->MTS_Server = serverName;
        session().objCodeSearch->SearchMode = true;
        session().objCodeSearch->Initialize_Classes();
        session().objCodeSearch->Connection = session().objCurrentUser->SQLConnection();
    }
    // The second code search (dosages of the pharmacy requests) shares the login's connection.
    if (session().objCodeSearch2)
        session().objCodeSearch2->Connection = session().objCurrentUser->SQLConnection();

    // The drug components share the login connection.
    if (session().objPatientSearch->InitConnection(session().objCurrentUser->SQLConnection(), QString())) {
        const QString cs = session().objCurrentUser->SQLConnection()->connectionString();
        if (session().objDrug->InitConnect(cs) && session().objListDrugs2->InitConnection(cs))
            session().objListDrugs->DrugsORCSR = false;
    }
    session().dbSearchConnection = session().objCurrentUser->SQLConnection();
    session().objDrug->InitConnect(session().dbSearchConnection->connectionString());

    // The assistant characters (a missing picture gives the drawn figure).
    const QString folder = QCoreApplication::applicationDirPath();
    Agent1->Load(QStringLiteral("merlin"), folder + QStringLiteral("/merlin.acs"));
    Agent2->Load(QStringLiteral("peedy"), folder + QStringLiteral("/peedy.acs"));
    Agent1->Hide();
    Agent2->Hide();

    // Commands that need a picked patient.
    setToolbarButtonEnabled(QStringLiteral("update"), false);
    setToolbarButtonEnabled(QStringLiteral("charge"), false);
    setMenuItemEnabled(QStringLiteral("mnuUpdate"), false);
    setMenuItemEnabled(QStringLiteral("mnuPostCharges"), false);
    setMenuItemEnabled(QStringLiteral("mnuHistory"), false);

    objDietGlobal().LoadServerDate();
    ShowPatientList();

    startMonitors();

    session().strVersion = programVersion();
    setWindowTitle(QStringLiteral("Halvex Suite - Dietary ") + session().strVersion);
    return true;
}

bool frmDietary::HasBirthdayCelebrants()
{
    return app::queries::hasBirthdayCelebrants(*session().objCurrentUser->SQLConnection());
}
