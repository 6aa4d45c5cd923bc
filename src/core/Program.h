#pragma once
// Program-wide state: what start-up fills and every form reads. One
// instance per process; tests reset it with resetProgramState().
#include "suite/components/CurrentUser.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class clsDietGlobal;

namespace dietary {

inline std::shared_ptr<HALVEX_User::clsCurrentUser> objCurrentUser;
inline suite::db::ConnectionPtr dbMainConnection;   // the first login's connection
inline suite::db::ConnectionPtr dbSearchConnection; // the same, as the lookups hold it

inline QString strHospitalName;
inline QString strHospitalAddress;
inline QString strClientCode;
inline QString strVersion;
inline QString strEmployeeName;  // last Module1::GetEmployeeName result
inline QString strCurrentIdNum;  // admission last picked in the patient list
inline QString strPatientClass;  // "I" in-patient, "O" out-patient, "W" walk-in: class of the current request or assessment
inline QString strLocationID;    // stock location of the last form's drug look-ups ("20" = pharmacy)
inline QDateTime dtServerDate;     // Module1::Refresh_ServerDate
inline QDateTime dtServerDateTime; // modGlobals::GetServerDateTime

inline bool blnReceivableEntry = false;  // receivable-entry mode of the patient list
inline bool blnWalkInAssessment = false; // the assessment form is for a walk-in

// Suite components created at start-up.
inline std::shared_ptr<Ovalix::KeyPress> objKeyPress, objKeyPress2;
inline std::shared_ptr<Vemtrok::Labresultviewer> objLabResultViewer;
inline std::shared_ptr<Quentari::clsListDrugs> objListDrugs, objListDrugs2;
inline std::shared_ptr<Sorvanel::clsDrug> objDrug;
inline std::shared_ptr<Pindrosa::clsPatientSearch> objPatientSearch, objPatientSearch2;
inline std::shared_ptr<Velmora::clsPatient> objPatient;
inline std::shared_ptr<Tarquil::clsCodeSearch> objCodeSearch, objCodeSearch2;
inline std::shared_ptr<Brevania::clsRequest> objRequest;

// The connection of the signed-in user (objCurrentUser.SQLConnection).
// Throws DbError when nobody is signed in.
suite::db::Connection& currentConnection();
// The first login's connection (dbMainConnection). Throws DbError when there
// is none.
suite::db::Connection& mainConnection();
// The lookups' connection (dbSearchConnection), or the signed-in user's while
// no lookup has opened one.
suite::db::Connection& searchConnection();

// "Now" and "today" of the program: the database server's clock, read afresh
// (tests pin it). Every rule that needs the date asks here, never the
// workstation's clock. Throws DbError when the server cannot be asked.
QDateTime serverNow();
QDate serverToday();

// The one shared state object, created on first use.
clsDietGlobal& objDietGlobal();

// "8.0.42": major.minor.revision of this build.
QString programVersion();

// Clears everything above, and the state areas keep of their own (each
// area adds its part with onProgramReset when it is registered). Log-off
// and the tests start afresh through it.
void resetProgramState();
void onProgramReset(std::function<void()> hook);

} // namespace dietary
