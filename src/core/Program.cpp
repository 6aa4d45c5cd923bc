/*
 * Hands out the program-wide connections, server clock and shared object, all resting on the
 * session. The connection getters throw instead of returning null, so callers can use the
 * reference at once.
 */
#include "core/Program.h"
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
    const auto& user = session().objCurrentUser;
    if (!user || !user->SQLConnection())
        throw suite::db::DbError(QStringLiteral("Nobody is signed in: there is no database connection."));
    return *user->SQLConnection();
}

suite::db::Connection& mainConnection()
{
    if (!session().dbMainConnection)
        throw suite::db::DbError(QStringLiteral("There is no database connection."));
    return *session().dbMainConnection;
}

suite::db::Connection& searchConnection() { return session().dbSearchConnection ? *session().dbSearchConnection : currentConnection(); }

// Each call asks the server again. Code needing both date and time should take one value and
// derive the date, or the two may straddle midnight.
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

// Hooks stay registered across resets and run in order of registration, so each should be added
// once.
void onProgramReset(std::function<void()> hook) { resetHooks().push_back(std::move(hook)); }

void resetProgramState()
{
    session() = Session();
    dietGlobalInstance().reset();
    // Hooks already see the fresh session. They must not call onProgramReset, since growing the
    // vector would invalidate this loop.
    for (const auto& hook : resetHooks())
        hook();
    modGlobals::objReport.reset();
}

} // namespace dietary
