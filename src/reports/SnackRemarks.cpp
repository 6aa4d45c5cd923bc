/*
 * Trims a snack remark before cutting it, so that blanks at its ends do not use up the 300
 * characters allowed.
 */
#include "reports/SnackRemarks.h"
#include "suite/db/StorableText.h"

namespace reports {

QString cleanSnackRemark(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return suite::db::cutToLength(text.mid(begin, end - begin), kSnackRemarkLength);
}

} // namespace reports
