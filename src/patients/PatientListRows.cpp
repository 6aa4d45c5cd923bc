/*
 * Holds one query result as a flat block of typed cells plus one shared byte buffer for the texts.
 * Rows come in one at a time through append, from a statement being read or from values already in
 * memory; either way the first row fixes the width and texts go through keepText. The reading
 * methods find a cell by row and width and build its text or value only on request. A text cell
 * keeps an offset into the buffer and no pointer, so the buffer may move as it grows.
 */
#include "patients/PatientListRows.h"
#include "core/ListRows.h"
#include "suite/db/RecordSet.h"

#include <QDateTime>
#include <cstring>

using suite::db::RecordSet;
using suite::db::RowView;
using suite::db::ValueKind;

// The column names come back from the call only after its rows were taken, so append cannot rely
// on them and gets the width from the row itself.
PatientListRows PatientListRows::read(suite::db::Connection& c, const QString& sql, const QVariantList& params)
{
    PatientListRows rows;
    const bool wholeList = params.isEmpty();
    const auto take = [&](const RowView& row) {
        // The width is 0 only until the first row is in, so the room is reserved once. For 13
        // columns that is 26,624 cells.
        if (wholeList && rows.m_width == 0) {
            // Room for a large hospital's full list at once, so that list is
            // not copied while it grows; a search keeps only what it finds.
            rows.m_cells.reserve(size_t(row.columnCount()) * 2048);
            rows.m_text.reserve(128 * 1024);
        }
        rows.append(row);
    };
    // A list without search values (a whole list, reloaded by the minute)
    // keeps its statement prepared, as one with values is.
    rows.setColumnNames(wholeList ? c.readRowsKept(sql, take) : c.readRows(sql, params, take));
    return rows;
}

int PatientListRows::indexOf(const QString& column) const
{
    return dietary::columnIndex(m_columns, column);
}

void PatientListRows::append(const RowView& row)
{
    // The first row sets the width for the whole result; finding a cell depends on every row
    // having exactly that many cells.
    if (m_width == 0)
        m_width = row.columnCount();
    const size_t first = m_cells.size();
    m_cells.resize(first + size_t(m_width));
    for (int column = 0; column < m_width; ++column) {
        // The reference stays good through the loop: this row's cells were all added above, and
        // keepText grows only m_text.
        Cell& cell = m_cells[first + size_t(column)];
        cell.kind = row.kind(column);
        switch (cell.kind) {
        case ValueKind::Null:
            cell.integer = 0;
            break;
        case ValueKind::Integer:
            cell.integer = row.integer(column);
            break;
        case ValueKind::Real:
            cell.real = row.number(column);
            break;
        case ValueKind::DateTime: {
            QDate day;
            QTime time;
            if (row.dateTime(column, day, time)) {
                // Both parts fit 32 bits; a day has 86,400,000 milliseconds.
                cell.moment = {qint32(day.toJulianDay()), time.msecsSinceStartOfDay()};
            } else {
                // A date the program cannot read shows as nothing, as the
                // whole-result reading shows it.
                cell.kind = ValueKind::Null;
                cell.integer = 0;
            }
            break;
        }
        case ValueKind::Text:
        case ValueKind::Other:
            // keepText marks the cell as Text, so a value read as Other is an ordinary text from
            // here on.
            keepText(cell, row.utf8(column));
            break;
        }
    }
}

void PatientListRows::append(const QVariantList& values)
{
    if (m_width == 0) {
        m_width = int(values.size());
        // Columns without a name are named by their position: three values with no names set give
        // "0", "1" and "2".
        for (int i = m_columns.size(); i < m_width; ++i)
            m_columns << QString::number(i);
    }
    for (int column = 0; column < m_width; ++column) {
        // A row shorter than the first is filled up with nulls and a longer one is cut, so the
        // width holds.
        const QVariant v = column < values.size() ? values[column] : QVariant();
        Cell cell;
        // The union has no default of its own, so a null cell would otherwise carry an undefined
        // number.
        cell.integer = 0;
        if (v.isNull() || !v.isValid()) {
            cell.kind = ValueKind::Null;
        } else {
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UShort:
                cell.kind = ValueKind::Integer;
                cell.integer = v.toLongLong();
                break;
            case QMetaType::Double: case QMetaType::Float:
                cell.kind = ValueKind::Real;
                cell.real = v.toDouble();
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime at = v.toDateTime();
                cell.kind = ValueKind::DateTime;
                cell.moment = {qint32(at.date().toJulianDay()), at.time().msecsSinceStartOfDay()};
                break;
            }
            default:
                keepText(cell, v.toString().toUtf8());
                break;
            }
        }
        m_cells.push_back(cell);
    }
}

void PatientListRows::keepText(Cell& cell, QByteArrayView bytes)
{
    cell.kind = ValueKind::Text;
    // The offset is the buffer's length before the bytes go in: after a first text of 5 bytes the
    // next one starts at 5.
    cell.textStart = qint64(m_text.size());
    cell.textSize = quint32(bytes.size());
    // Eight bytes at a time: a byte of 0x80 or more is no ASCII.
    quint64 any = 0;
    qsizetype i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        quint64 word;
        // Copied out because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + i, 8);
        any |= word;
    }
    // The remaining bytes, fewer than eight, land in the lowest byte of the word, which the mask
    // covers too. "Piña" is 5 bytes in UTF-8, so this loop alone meets its 0xC3 and the text is
    // not marked ascii.
    for (; i < bytes.size(); ++i)
        any |= uchar(bytes[i]);
    cell.ascii = (any & 0x8080808080808080ULL) == 0;
    m_text.append(bytes.data(), size_t(bytes.size()));
}

QString PatientListRows::textOf(const Cell& c) const
{
    return QString::fromUtf8(m_text.data() + c.textStart, qsizetype(c.textSize));
}

QVariant PatientListRows::value(int row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case ValueKind::Integer:
        return QVariant(qlonglong(c.integer));
    case ValueKind::Real:
        return QVariant(c.real);
    case ValueKind::DateTime:
        return QVariant(QDateTime(QDate::fromJulianDay(c.moment.julianDay), QTime::fromMSecsSinceStartOfDay(c.moment.msecs)));
    case ValueKind::Text:
    case ValueKind::Other:
        return QVariant(textOf(c));
    case ValueKind::Null:
        break;
    }
    // A null cell still gives a variant of string type, so it converts to an empty text while
    // isNull holds.
    return QVariant(QMetaType::fromType<QString>());
}

QString PatientListRows::text(int row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case ValueKind::Null:
        return QString();
    case ValueKind::Text:
    case ValueKind::Other:
        return textOf(c);
    default:
        return RecordSet::displayText(value(row, column));
    }
}

// Counts UTF-16 units, as QString::size does. For ASCII that equals the byte count and nothing is
// decoded; "Piña" has 5 bytes but length 4, so it must be decoded first.
qsizetype PatientListRows::textLength(int row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case ValueKind::Null:
        return 0;
    case ValueKind::Text:
    case ValueKind::Other:
        return c.ascii ? qsizetype(c.textSize) : textOf(c).size();
    case ValueKind::DateTime:
        return RecordSet::displayLength(QTime::fromMSecsSinceStartOfDay(c.moment.msecs));
    default:
        return text(row, column).size();
    }
}

// Null, date and text cells give 0 as well, so a caller that must tell them from a true zero has
// to look at kind first.
double PatientListRows::number(int row, int column) const
{
    const Cell& c = cell(row, column);
    switch (c.kind) {
    case ValueKind::Integer:
        return double(c.integer);
    case ValueKind::Real:
        return c.real;
    default:
        return 0;
    }
}

qint64 PatientListRows::wallClockMsecs(int row, int column) const
{
    const Cell& c = cell(row, column);
    // Multiplied in 64 bits: a Julian day near 2.46 million gives about 2.1e14 milliseconds, far
    // beyond 32 bits.
    return c.kind == ValueKind::DateTime ? qint64(c.moment.julianDay) * 86400000LL + c.moment.msecs : 0;
}
