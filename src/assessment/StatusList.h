#pragma once
// The assessment status list as the statement gave it: one typed line per
// assessment line, its texts kept side by side in one block, so that a list
// of every line ever assessed is read and shown without a value object per
// cell. Columns by position, as the status form reads them.
#include "assessment/ListRows.h"

#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QVariantList>
#include <QVector>
#include <array>

namespace suite::db {
class Connection;
class RowView;
} // namespace suite::db

namespace charges {

class StatusList : public ListRows {
public:
    // The status query's columns, in its order.
    enum Column { IdNum, PatientName, Dept, Description, RefNum, Qty, Amount, TransDate, Status, UserID, HospNum, EntryID, ColumnCount };

    // Runs `sql`, a status query with the columns above, and keeps its rows.
    static StatusList read(suite::db::Connection& c, const QString& sql, const QVariantList& params);

    int recordCount() const override { return int(m_lines.size()); }
    const QStringList& columnNames() const override { return m_columns; }
    int fieldCount() const { return int(m_columns.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    // A cell as the list shows it: an amount as money ("0.00"), a quantity as
    // a plain number, a date as mm/dd/yyyy with its time when it has one,
    // Null as "".
    QString text(int row, int column) const override;
    // The same by column name, in any case ("" for a name it does not have).
    QString textAt(int row, const QString& column) const;

private:
    void append(const suite::db::RowView& row);

    // The texts of a line: every column but the numbers and the date, and
    // the date's own text when it is no date.
    static constexpr int kTexts = 9;
    struct Line {
        qsizetype textStart = 0;                 // in m_texts
        std::array<qint32, kTexts> textEnds{};   // from textStart
        quint16 nulls = 0;                       // a bit per column
        double quantity = 0, amount = 0;
        qint64 entryId = 0;
        QDate day;                               // TransDate, when it is a date
        QTime time;
    };

    QStringList m_columns;
    QVector<Line> m_lines;
    QByteArray m_texts;
};

} // namespace charges
