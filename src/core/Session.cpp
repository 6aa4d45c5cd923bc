/*
 * Fills the session at first login and hands out the one instance, created on the first call of
 * session().
 */
#include "core/Session.h"

namespace dietary {

void Session::firstLogin(std::shared_ptr<HALVEX_User::clsCurrentUser> user)
{
    objCurrentUser = std::move(user);
    // Both names share one connection object; the user must not be null here.
    dbMainConnection = dbSearchConnection = objCurrentUser->SQLConnection();
}

void Session::pinClock(const QDateTime& at) { suite::db::Connection::pinServerTime(at); }
void Session::unpinClock() { suite::db::Connection::unpinServerTime(); }

Audit Session::audit() const
{
    if (!objCurrentUser)
        throw suite::db::DbError(QStringLiteral("Nobody is signed in."));
    return {objCurrentUser->EmployeeCode(), strVersion};
}

Session& session()
{
    static Session instance;
    return instance;
}

} // namespace dietary
