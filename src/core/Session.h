#pragma once
// The program's session: who is signed in, the connections, the hospital's
// identity, the server clock readings, the settings, the suite components
// start-up creates and the admission picked in the patient list. One per
// process, reached by session(); log-off and the tests start afresh through
// resetProgramState().
#include "core/Audit.h"
#include "core/SelectedAdmission.h"
#include "core/UserSettings.h"
#include "suite/components/CurrentUser.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace dietary {

class Session {
public:
    // The employee signed in, and the name last looked up for one.
    std::shared_ptr<HALVEX_User::clsCurrentUser> objCurrentUser;
    QString strEmployeeName; // last Module1::GetEmployeeName result
    // The first login of the run: `user` signed in, and its connection the
    // first login's (dbMainConnection) and the lookups' (dbSearchConnection).
    void firstLogin(std::shared_ptr<HALVEX_User::clsCurrentUser> user);

    // Connections.
    suite::db::ConnectionPtr dbMainConnection;   // the first login's connection
    suite::db::ConnectionPtr dbSearchConnection; // the same, as the lookups hold it

    // The hospital and this build.
    QString strHospitalName;
    QString strHospitalAddress;
    QString strClientCode;
    QString strVersion;
    QString ClientName;    // tbhospitalinfo.Company as clsDietGlobal::GetClientName read it
    QString ClientAddress; // tbhospitalinfo.Address1, the same way

    // Clock: "now" of the program is the database server's (serverNow()),
    // read afresh; tests pin it, and every reading then gives `at`.
    static void pinClock(const QDateTime& at);
    static void unpinClock();
    // The server's date and time as last read.
    QDateTime dtServerDate;     // Module1::Refresh_ServerDate
    QDateTime dtServerDateTime; // modGlobals::GetServerDateTime
    QString ServerDate;         // "MM/dd/yyyy", clsDietGlobal::LoadServerDate (start-up, the tube-feeding card)

    // Settings of tbDietarySetup.
    UserSettings settings;

    // What the user is working on.
    QString GetPatientType; // type of the patient list: "I" in-patient, "O" out-patient, "C" previously confined, "P" previous out-patient, "W" walk-in
    SelectedAdmission selectedAdmission;
    QString strCurrentIdNum;  // admission last picked in the patient list
    QString strPatientClass;  // "I" in-patient, "O" out-patient, "W" walk-in: class of the current request or assessment
    QString strLocationID;    // stock location of the last form's drug look-ups ("20" = pharmacy)
    bool blnReceivableEntry = false;  // receivable-entry mode of the patient list
    bool blnWalkInAssessment = false; // the assessment form is for a walk-in

    // Suite components created at start-up.
    std::shared_ptr<Ovalix::KeyPress> objKeyPress, objKeyPress2;
    std::shared_ptr<Vemtrok::Labresultviewer> objLabResultViewer;
    std::shared_ptr<Quentari::clsListDrugs> objListDrugs, objListDrugs2;
    std::shared_ptr<Sorvanel::clsDrug> objDrug;
    std::shared_ptr<Pindrosa::clsPatientSearch> objPatientSearch, objPatientSearch2;
    std::shared_ptr<Velmora::clsPatient> objPatient;
    std::shared_ptr<Tarquil::clsCodeSearch> objCodeSearch, objCodeSearch2;
    std::shared_ptr<Brevania::clsRequest> objRequest;

    // What a save writes of the signed-in employee: the employee's code and
    // strVersion. Throws DbError when nobody is signed in.
    Audit audit() const;
};

// The program's one session.
Session& session();

} // namespace dietary
