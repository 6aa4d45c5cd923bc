#include "reports/SnackRemarks.h"

namespace reports {

QString cleanSnackRemark(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && (text.at(begin) == QLatin1Char(' ') || text.at(begin) == QLatin1Char('\t')))
        ++begin;
    while (end > begin && (text.at(end - 1) == QLatin1Char(' ') || text.at(end - 1) == QLatin1Char('\t')))
        --end;
    return text.mid(begin, end - begin).left(kSnackRemarkLength);
}

} // namespace reports
