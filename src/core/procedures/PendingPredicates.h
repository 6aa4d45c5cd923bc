#pragma once
// What "pending" means, in one place for every list, count and report that
// must agree: a change-of-diet request or a doctors' meal is pending while
// its Status is blank after trimming (Null, "", " "); a request is
// chargeable when it asks for an extra meal ("Y").
#include <QString>

namespace dietary::procedures {

// `alias` is the table's alias in the query, or empty for the bare column.
inline QString column(const QString& alias, const char* name)
{
    return alias.isEmpty() ? QString::fromLatin1(name) : alias + QLatin1Char('.') + QString::fromLatin1(name);
}

inline QString pendingRequest(const QString& alias)
{
    return QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(column(alias, "Status"));
}

inline QString nonChargeableRequest(const QString& alias)
{
    return QStringLiteral("UPPER(TRIM(COALESCE(%1, ''))) <> 'Y'").arg(column(alias, "ExtraMeal"));
}

inline QString pendingMeal(const QString& alias)
{
    return QStringLiteral("TRIM(COALESCE(%1, '')) = ''").arg(column(alias, "Status"));
}

} // namespace dietary::procedures
