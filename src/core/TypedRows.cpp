/*
 * Reads a statement's rows into flat arrays and makes a cell's text only on request. read() sets
 * the kinds, which give each column its slots, then append() adds each row's texts to one byte
 * block and its numbers to another array. Every row fills the same number of slots, nulls
 * included, so text() finds a cell by multiplication alone.
 */
#include "core/TypedRows.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <limits>

using suite::db::RowView;

namespace dietary {

namespace {

constexpr qint64 kDayMs = 24 * 60 * 60 * 1000;
// What a date column holds for text that is no date.
constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();

// A statement whose columns are not the kinds given.
suite::db::DbError columnsError(qsizetype given, qsizetype expected)
{
    return suite::db::DbError(
        QStringLiteral("The list's statement gave %1 columns where %2 were expected.").arg(given).arg(expected));
}

// A date has a slot of both sorts: the number for a real date, the text for one that cannot be
// read.
bool hasText(TypedRows::Kind kind) { return kind == TypedRows::Kind::Text || kind == TypedRows::Kind::Date; }
bool hasNumber(TypedRows::Kind kind) { return kind != TypedRows::Kind::Text; }

} // namespace

TypedRows TypedRows::read(suite::db::Connection& c, const QString& sql, const QVariantList& params, const QList<Kind>& kinds)
{
    TypedRows rows;
    rows.setKinds(kinds);
    // The first row is checked as it is read (see append); a statement
    // without rows is checked here.
    rows.m_columns = c.readRows(sql, params, [&](const RowView& row) { rows.append(row); });
    if (rows.m_columns.size() != kinds.size())
        throw columnsError(rows.m_columns.size(), kinds.size());
    rows.m_bytes.squeeze();
    return rows;
}

void TypedRows::setKinds(const QList<Kind>& kinds)
{
    Q_ASSERT(kinds.size() <= 32); // a null bit each
    m_kinds = kinds;
    for (const Kind kind : kinds) {
        // Text, Date, Money get text slots 0, 1, -1 and number slots -1, 0, 1, two of each per
        // row; the date in row 3 then has its text end at index 3 * 2 + 1 = 7 and its value at 3 *
        // 2 + 0 = 6.
        m_textSlot << qint8(hasText(kind) ? m_texts++ : -1);
        m_numberSlot << qint8(hasNumber(kind) ? m_numbers++ : -1);
    }
}

void TypedRows::append(const RowView& row)
{
    // A statement of other columns is never read by these kinds' positions.
    if (m_rowTexts.isEmpty() && row.columnCount() != m_kinds.size())
        throw columnsError(row.columnCount(), m_kinds.size());
    const qsizetype start = m_bytes.size();
    quint32 nulls = 0;
    for (int column = 0; column < m_kinds.size(); ++column) {
        const Kind kind = m_kinds[column];
        Number value{};
        QDate day;
        QTime time;
        if (row.isNull(column)) {
            nulls |= 1u << column;
        } else if (kind == Kind::Money || kind == Kind::Number) {
            value.real = row.number(column);
        } else if (kind == Kind::Whole) {
            value.whole = row.integer(column);
        } else if (kind == Kind::Date && row.dateTime(column, day, time)) {
            value.whole = day.toJulianDay() * kDayMs + time.msecsSinceStartOfDay();
        } else {
            // Text, or a date's own text when it is no date.
            value.whole = kNoDate;
            m_bytes.append(row.utf8(column));
        }
        // Pushed even when the cell added no bytes: its end then equals the previous one and reads
        // as empty. Skipping it would shift the cells of all later rows.
        if (m_textSlot[column] >= 0)
            m_textEnds.push_back(qint32(m_bytes.size() - start));
        if (m_numberSlot[column] >= 0)
            m_values.push_back(value);
    }
    // Added after the cells, since an empty m_rowTexts is what marks the first row for the column
    // check above.
    m_rowTexts.push_back(start);
    m_nulls.push_back(nulls);
}

QString TypedRows::text(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= m_kinds.size())
        return {};
    // Tested before the value, because a null number is stored as 0 and would show as one.
    if (m_nulls[row] & (1u << column))
        return {};
    const Kind kind = m_kinds[column];
    const int textSlot = m_textSlot[column];
    const qint32* ends = m_textEnds.constData() + qsizetype(row) * m_texts;
    // A text starts where the slot before it ends: "Ann" and "Ward" have ends 3 and 7, so slot 1
    // covers bytes 3 to 7.
    const qint32 textStart = textSlot > 0 ? ends[textSlot - 1] : 0;
    const qint32 textEnd = textSlot >= 0 ? ends[textSlot] : 0;
    const Number value = m_numberSlot[column] >= 0 ? m_values[qsizetype(row) * m_numbers + m_numberSlot[column]] : Number{};
    switch (kind) {
    case Kind::Money:
        return QString::number(value.real, 'f', 2);
    // Fifteen significant digits hide binary rounding: 0.30000000000000004 shows as 0.3.
    case Kind::Number:
        return QString::number(value.real, 'g', 15);
    case Kind::Whole:
        return QString::number(value.whole);
    case Kind::Date:
        if (value.whole != kNoDate)
            return suite::db::RecordSet::displayText(
                QDateTime(QDate::fromJulianDay(value.whole / kDayMs), QTime::fromMSecsSinceStartOfDay(int(value.whole % kDayMs))));
        // A date kept as text leaves the switch and is read from the bytes like a Text column.
        break;
    case Kind::Text:
        break;
    }
    return QString::fromUtf8(m_bytes.constData() + m_rowTexts[row] + textStart, textEnd - textStart);
}

QString TypedRows::textAt(int row, const QString& column) const
{
    const int i = columnIndex(m_columns, column);
    return i >= 0 ? text(row, i) : QString();
}

} // namespace dietary
