#pragma once
// What "pending" means, in one place for every list, count and report that
// must agree: a change-of-diet request or a doctors' meal is pending while
// its Status is blank after trimming (Null, "", " "); a request is
// chargeable when it asks for an extra meal ("Y"); a discharge notice is
// listed until its patient is discharged.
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

// A discharge notice whose patient is not discharged yet: the notices the
// discharge-notice window lists and its monitor counts.
inline QString noticeOfUndischarged(const QString& alias)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient dp WHERE dp.IDNum = %1 AND dp.DcrDate IS NOT NULL)")
        .arg(column(alias, "IdNum"));
}

} // namespace dietary::procedures
