/*
 * Sorts an admission number by its trimmed text alone; blank text, or digits ending in another
 * letter, fits neither kind.
 */
#include "core/AdmissionNumbers.h"

namespace dietary {

bool isInPatientNumber(const QString& idNum)
{
    const QString id = idNum.trimmed();
    if (id.isEmpty())
        return false;
    for (const QChar ch : id)
        if (!ch.isDigit())
            return false;
    return true;
}

bool isOutPatientNumber(const QString& idNum)
{
    return idNum.trimmed().endsWith(QLatin1Char('B'), Qt::CaseInsensitive);
}

} // namespace dietary
