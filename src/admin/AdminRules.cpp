#include "admin/AdminRules.h"

#include "suite/db/PasswordHash.h"

namespace dietary::admin {

int auditSearchCode(bool byHospNum, bool byIdNum, bool byUserId)
{
    if (byHospNum && byIdNum && byUserId)
        return 1;
    if (byHospNum && byIdNum)
        return 5;
    if (byHospNum && byUserId)
        return 6;
    if (byIdNum && byUserId)
        return 7;
    if (byIdNum)
        return 4;
    if (byUserId)
        return 2;
    return 1;
}

bool supervisorPasswordAccepted(const std::optional<QString>& storedHash, const QString& typed)
{
    if (!storedHash || storedHash->isEmpty())
        return false;
    return suite::db::verifyPassword(*storedHash, typed.toUpper());
}

} // namespace dietary::admin
