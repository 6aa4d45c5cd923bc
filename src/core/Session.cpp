#include "core/Session.h"

namespace dietary {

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
