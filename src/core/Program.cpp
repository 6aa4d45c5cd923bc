#include "core/Program.h"
#include "core/SelectedAdmission.h"
#include "core/UserSettings.h"
#include "core/clsDietGlobal.h"
#include "core/modGlobals.h"

#include <vector>

namespace dietary {

namespace {
std::unique_ptr<clsDietGlobal>& dietGlobalInstance()
{
    static std::unique_ptr<clsDietGlobal> instance;
    return instance;
}

std::vector<std::function<void()>>& resetHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

suite::db::Connection& currentConnection()
{
    if (!objCurrentUser || !objCurrentUser->SQLConnection())
        throw suite::db::DbError(QStringLiteral("Nobody is signed in: there is no database connection."));
    return *objCurrentUser->SQLConnection();
}

suite::db::Connection& mainConnection()
{
    if (!dbMainConnection)
        throw suite::db::DbError(QStringLiteral("There is no database connection."));
    return *dbMainConnection;
}

suite::db::Connection& searchConnection() { return dbSearchConnection ? *dbSearchConnection : currentConnection(); }

QDateTime serverNow() { return currentConnection().serverNow(); }
QDate serverToday() { return serverNow().date(); }

clsDietGlobal& objDietGlobal()
{
    auto& instance = dietGlobalInstance();
    if (!instance)
        instance = std::make_unique<clsDietGlobal>();
    return *instance;
}

QString programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(DIETARY_VERSION_MAJOR).arg(DIETARY_VERSION_MINOR).arg(DIETARY_VERSION_PATCH);
}

void onProgramReset(std::function<void()> hook) { resetHooks().push_back(std::move(hook)); }

void resetProgramState()
{
    objCurrentUser.reset();
    dbMainConnection.reset();
    dbSearchConnection.reset();
    strHospitalName.clear();
    strHospitalAddress.clear();
    strClientCode.clear();
    strVersion.clear();
    strEmployeeName.clear();
    strCurrentIdNum.clear();
    selectedAdmission().clear();
    strPatientClass.clear();
    strLocationID.clear();
    dtServerDate = QDateTime();
    dtServerDateTime = QDateTime();
    blnReceivableEntry = false;
    blnWalkInAssessment = false;
    objKeyPress.reset();
    objKeyPress2.reset();
    objLabResultViewer.reset();
    objListDrugs.reset();
    objListDrugs2.reset();
    objDrug.reset();
    objPatientSearch.reset();
    objPatientSearch2.reset();
    objPatient.reset();
    objCodeSearch.reset();
    objCodeSearch2.reset();
    objRequest.reset();
    dietGlobalInstance().reset();
    for (const auto& hook : resetHooks())
        hook();
    modGlobals::objReport.reset();
    UserSettings::reset();
}

} // namespace dietary
