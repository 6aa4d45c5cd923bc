#pragma once
// A long list kept as the statement gave it: the texts of a row side by side
// in one block, numbers and dates as numbers, so that tens of thousands of
// rows are read and shown without a value object per cell. A cell's text is
// made when it is asked for, as the forms show it.
#include "core/ListRows.h"

#include <QByteArray>
#include <QList>
#include <QVariantList>
#include <QVector>

namespace suite::db {
class Connection;
class RowView;
} // namespace suite::db

namespace dietary {

class TypedRows : public ListRows {
public:
    // How a column is kept and shown: text as it is; a date as mm/dd/yyyy
    // with its time when it has one (text that is no date as it is); money as
    // "0.00"; a number in its plain form; a whole number.
    enum class Kind : quint8 { Text, Date, Money, Number, Whole };

    TypedRows() = default;
    // An empty list of these columns.
    explicit TypedRows(const QStringList& columns) : m_columns(columns) {}

    // Runs `sql`, whose result columns have these kinds in their order, and
    // keeps its rows.
    static TypedRows read(suite::db::Connection& c, const QString& sql, const QVariantList& params, const QList<Kind>& kinds);

    int recordCount() const override { return int(m_rowTexts.size()); }
    const QStringList& columnNames() const override { return m_columns; }
    int fieldCount() const { return int(m_columns.size()); }
    bool isEmpty() const { return m_rowTexts.isEmpty(); }
    // A cell as the list shows it; Null as "".
    QString text(int row, int column) const override;
    // The same by column name, in any case ("" for a name it does not have).
    QString textAt(int row, const QString& column) const;

private:
    void setKinds(const QList<Kind>& kinds);
    void append(const suite::db::RowView& row);

    union Number {
        double real;
        qint64 whole; // a date: its Julian day times a day's milliseconds, plus the time's
    };

    QStringList m_columns;
    QList<Kind> m_kinds;
    QVector<qint8> m_textSlot, m_numberSlot; // per column, -1 for none
    int m_texts = 0, m_numbers = 0;          // slots per row

    QVector<qsizetype> m_rowTexts; // where each row's texts begin in m_bytes
    QVector<qint32> m_textEnds;    // per row and text slot, from the row's start
    QVector<Number> m_values;      // per row and number slot
    QVector<quint32> m_nulls;      // per row, a bit per column
    QByteArray m_bytes;
};

} // namespace dietary
