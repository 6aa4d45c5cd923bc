/*
 * Plain decisions computed from the arguments alone, with no window, database query or stored
 * state.
 */
#include "admin/AdminRules.h"

#include "admin/AdminQueries.h"

#include "suite/db/PasswordHash.h"

namespace dietary::admin {

int auditSearchCode(bool byHospNum, bool byIdNum, bool byUserId)
{
    if (byHospNum && byIdNum && byUserId)
        return 1;
    // Pairs are tested before single filters: admission with user must give 7 here, or the
    // admission test below would answer 4.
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

QString incompleteDietEntry(const DietEntry& entry)
{
    // The type is tested first, so an entry lacking both asks for the type; blanks count as
    // missing.
    if (entry.dietTypeId.trimmed().isEmpty())
        return QStringLiteral("Please choose the diet type.");
    if (entry.dietClass.trimmed().isEmpty())
        return QStringLiteral("Please choose the diet classification.");
    return {};
}

} // namespace dietary::admin
