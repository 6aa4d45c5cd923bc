#pragma once
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <utility>

namespace suite::db {

// A fully read result: column names in order, every row, and a cursor over
// them in the manner of a client-side recordset. Values keep Null apart from
// "" (a Null field is an invalid-free QVariant whose isNull() is true).
// Date columns arrive as QDateTime whatever the backend stores.
class RecordSet {
public:
    RecordSet() = default;
    RecordSet(QStringList columns, QVector<QVariantList> rows);

    int recordCount() const { return int(m_rows.size()); }
    int fieldCount() const { return int(m_columns.size()); }
    const QStringList& columnNames() const { return m_columns; }
    const QVector<QVariantList>& rows() const { return m_rows; }
    // Hands the rows over without copying them, for a reader that rewrites
    // some values of a long result; the record set is left without rows.
    QVector<QVariantList> takeRows() { m_position = 0; return std::exchange(m_rows, {}); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // Cursor
    bool eof() const { return m_position >= m_rows.size(); }
    void moveFirst() { m_position = 0; }
    void moveNext() { ++m_position; }
    int position() const { return m_position; }

    // Column index by name, case-insensitive; -1 when absent.
    int indexOf(const QString& column) const;
    bool hasField(const QString& column) const { return indexOf(column) >= 0; }

    // Values of the current row. A missing column throws DbError.
    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    bool isNull(const QString& column) const { return value(column).isNull(); }
    // Text of a field with Null read as "" (the usual reading of the forms).
    QString text(const QString& column) const;
    QString text(int column) const;
    // Yes/no of a field: Null and 0 are false.
    bool flag(const QString& column) const;

    // Values of any row.
    QVariant valueAt(int row, const QString& column) const;
    QVariant valueAt(int row, int column) const;
    QString textAt(int row, const QString& column) const;

    // Shows a value as the forms show it: dates as mm/dd/yyyy (with the time
    // when it has one), numbers in their plain form, Null as "".
    static QString displayText(const QVariant& v);
    // The length of displayText(v), without making the text of a date: for
    // a reader that looks for the longest texts of a long column.
    static qsizetype displayLength(const QVariant& v);
    // The same for a date and time whose time of day is this, without making
    // a value of it.
    static qsizetype displayLength(QTime timeOfDay);

private:
    int requireIndex(const QString& column) const;

    QStringList m_columns;
    QVector<QVariantList> m_rows;
    int m_position = 0;
};

} // namespace suite::db
