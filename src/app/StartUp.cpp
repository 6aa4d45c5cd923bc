// Start-up: the main window's load step signs the user in, reads the
// hospital's identity, sets up the suite's components, the lookups, the
// settings and rights, the patient list and the monitors.
#include "app/DemoDatabase.h"
#include "app/MainWindowQueries.h"
#include "db/ReadyForUse.h"
#include "app/frmDietary.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "core/UserSettings.h"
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
    objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
    objCurrentUser->PasswordDeptCode = QStringLiteral("12");
    objCurrentUser->hwndParentForm = this;
    objCurrentUser->ShowMain();
    if (!objCurrentUser->Connected()) {
        if (!objCurrentUser->LastError().isEmpty()) {
            suite::ui::message(objCurrentUser->LastError(), QMessageBox::Ok, QString(), QMessageBox::Critical, this);
            m_exitCode = 1;
        }
        return false;
    }

    objKeyPress = std::make_shared<Ovalix::KeyPress>();
    dbMainConnection = objCurrentUser->SQLConnection();

    // The hospital's identity.
    const app::queries::HospitalIdentity hospital = app::queries::hospitalIdentity(*dbMainConnection);
    strHospitalName = hospital.company;
    strHospitalAddress = hospital.address;
    strClientCode = hospital.clientCode;
    QString serverName = hospital.serverName;
    objDietGlobal().GetClientName();

    // The suite's components.
    objLabResultViewer = std::make_shared<Vemtrok::Labresultviewer>();
    objListDrugs = std::make_shared<Quentari::clsListDrugs>();
    objListDrugs2 = std::make_shared<Quentari::clsListDrugs>();
    objDrug = std::make_shared<Sorvanel::clsDrug>();
    objKeyPress2 = std::make_shared<Ovalix::KeyPress>();
    objPatientSearch = std::make_shared<Pindrosa::clsPatientSearch>();
    objPatientSearch2 = std::make_shared<Pindrosa::clsPatientSearch>();

    // The components that need the patient-search connection.
    if (objPatientSearch2->InitConnection(dbMainConnection->connectionString(), serverName)) {
        objPatient = std::make_shared<Velmora::clsPatient>();
        objCodeSearch = std::make_shared<Tarquil::clsCodeSearch>();
        objCodeSearch2 = std::make_shared<Tarquil::clsCodeSearch>();
        objRequest = std::make_shared<Brevania::clsRequest>();
    }

    // The lookup facade.
    setUpLookups();

    // Without the patient-search component there is no code search; the
    // program goes on without it.
    if (objCodeSearch) {
        objCodeSearch->SearchMode = true;
        objCodeSearch->CompanyName = strHospitalName;
    }

    // The may-go-home alert belongs to one client.
    const bool mgh = strClientCode == QLatin1String("KVX");
    cmdMGH->setVisible(mgh);
    Text1->setVisible(mgh);

    // Settings, then the employee's rights (which creates the list).
    UserSettings::Load_DietarySetup();
    Module1::Load_UserSetting(objCurrentUser->EmployeeCode());

    Module1::Refresh_ServerDate();
    modGlobals::Load_ClientInfo();

    // The celebrants are looked for whatever the setting says.
    if (HasBirthdayCelebrants() && UserSettings::IsAllowBirthDayNotification) {
        cmdBirthday->show();
        tmrBirthday->start();
        tmrBirthday1->start();
    }

    // The code search works on the login connection.
    if (objCodeSearch) {
        objCodeSearch->MTS_Server = serverName;
        objCodeSearch->SearchMode = true;
        objCodeSearch->Initialize_Classes();
        objCodeSearch->Connection = objCurrentUser->SQLConnection();
    }
    // The second code search (dosages of the pharmacy requests) shares the login's connection.
    if (objCodeSearch2)
        objCodeSearch2->Connection = objCurrentUser->SQLConnection();

    // The drug components share the login connection.
    if (objPatientSearch->InitConnection(objCurrentUser->SQLConnection(), QString())) {
        const QString cs = objCurrentUser->SQLConnection()->connectionString();
        if (objDrug->InitConnect(cs) && objListDrugs2->InitConnection(cs))
            objListDrugs->DrugsORCSR = false;
    }
    dbSearchConnection = objCurrentUser->SQLConnection();
    objDrug->InitConnect(dbSearchConnection->connectionString());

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

    strVersion = programVersion();
    setWindowTitle(QStringLiteral("Halvex Suite - Dietary ") + strVersion);
    return true;
}

bool frmDietary::HasBirthdayCelebrants()
{
    return app::queries::hasBirthdayCelebrants(*objCurrentUser->SQLConnection());
}
