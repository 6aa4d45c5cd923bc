/*
 * Holds a fully read result and answers for its values by row and column. The cursor readers pass
 * the current position to valueAt(), where the bounds are checked, and the text readers pass the
 * value on to displayText(). The displayLength() functions work out the length of that text
 * separately, so a change to a date format must be made in both.
 */
#include "suite/db/RecordSet.h"
#include "suite/db/DbError.h"

#include <QDateTime>

namespace suite::db {

RecordSet::RecordSet(QStringList columns, QVector<QVariantList> rows)
    : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

int RecordSet::indexOf(const QString& column) const
{
    // When two columns share a name, the first one wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordSet::requireIndex(const QString& column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(column));
    return i;
}

QVariant RecordSet::value(const QString& column) const { return valueAt(m_position, requireIndex(column)); }
QVariant RecordSet::value(int column) const { return valueAt(m_position, column); }

QVariant RecordSet::valueAt(int row, const QString& column) const { return valueAt(row, requireIndex(column)); }

QVariant RecordSet::valueAt(int row, int column) const
{
    // Also catches an empty result and a cursor that moveNext() has taken past the last row.
    if (row < 0 || row >= m_rows.size())
        throw DbError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
    // The index is checked against the column names, not against the row, so each row must hold at
    // least as many values as there are names.
    if (column < 0 || column >= m_columns.size())
        throw DbError(QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal. (%1)").arg(column));
    return m_rows[row][column];
}

QString RecordSet::text(const QString& column) const { return displayText(value(column)); }
QString RecordSet::text(int column) const { return displayText(value(column)); }
QString RecordSet::textAt(int row, const QString& column) const { return displayText(valueAt(row, column)); }

bool RecordSet::flag(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return false;
    // Text is read as a word first, then as a number: " True " is true, "0.00" is false, and text
    // that is no number converts to 0 and so is false.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
        return s.toDouble() != 0.0;
    }
    return v.toDouble() != 0.0 || v.toBool();
}

QString RecordSet::displayText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight stands for a date without a time: 5 March 2024 at 00:00 shows as "03/05/2024",
        // at 14:07:09 as "03/05/2024 2:07:09 PM".
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("MM/dd/yyyy"));
        return dt.toString(QStringLiteral("MM/dd/yyyy h:mm:ss AP"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3, and 2.50
        // as 2.5.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

qsizetype RecordSet::displayLength(const QVariant& v)
{
    // Text first: a Null text is an empty one.
    if (v.typeId() == QMetaType::QString)
        return static_cast<const QString*>(v.constData())->size();
    if (v.isNull() || !v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        // The date part has a fixed width, so the time of day alone settles the length.
        return displayLength(v.toDateTime().time());
    default:
        return displayText(v).size();
    }
}

qsizetype RecordSet::displayLength(QTime timeOfDay)
{
    // "MM/dd/yyyy", then " h:mm:ss AP" unless the time is midnight.
    if (timeOfDay == QTime(0, 0))
        return 10;
    // The twelve-hour clock has no hour 0: 00:30 and 12:30 both show 12, and 14:05 shows 2.
    const int hour = timeOfDay.hour() % 12 == 0 ? 12 : timeOfDay.hour() % 12;
    // Date, space, hour digits, ":mm:ss", then a space and AM or PM. 14:05:00 gives 10 + 1 + 1 + 6
    // + 3 = 21, and 22:15:00 gives 22.
    return 10 + 1 + (hour >= 10 ? 2 : 1) + 6 + 3;
}

} // namespace suite::db
