#pragma once
#include "suite/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <string>
#include <vector>

// The rows of a patient list as the list query read them, in one block:
// each value in the type the whole-result reading (RecordSet) would give it,
// a text as its UTF-8 bytes in one buffer. Nothing is made per cell while
// the list is read; a cell's text, length and value are made from it only
// when asked, the same as RecordSet::displayText / displayLength / value.
class PatientListRows {
public:
    // Runs the statement and keeps every row it reads.
    static PatientListRows read(suite::db::Connection& c, const QString& sql, const QVariantList& params);

    const QStringList& columnNames() const { return m_columns; }
    // Column index by name, case-insensitive; -1 when absent.
    int indexOf(const QString& column) const;
    int rowCount() const { return m_width > 0 ? int(m_cells.size() / size_t(m_width)) : 0; }
    bool isEmpty() const { return m_cells.empty(); }

    // What RecordSet would hold: a number, a date, text, or a Null text.
    QVariant value(int row, int column) const;
    // RecordSet::displayText of that value.
    QString text(int row, int column) const;
    // RecordSet::displayLength of that value, without making its text.
    qsizetype textLength(int row, int column) const;
    // How the value was read, and a number or a date as stored, without
    // making a value or a text: what a sort compares, once a row.
    suite::db::ValueKind kind(int row, int column) const { return cell(row, column).kind; }
    // An Integer or Real value; 0 for any other.
    double number(int row, int column) const;
    // A DateTime value as its day and time on the wall clock, in
    // milliseconds (Julian day * 86,400,000 + time of day); 0 for any other.
    qint64 wallClockMsecs(int row, int column) const;

    // Keeps one row of a statement being read.
    void append(const suite::db::RowView& row);
    // Keeps one row of values the program holds (a list filled by hand):
    // numbers, dates and texts as their types say, every other value as its
    // text.
    void append(const QVariantList& values);
    void setColumnNames(QStringList columns) { m_columns = std::move(columns); }

private:
    struct Cell {
        suite::db::ValueKind kind = suite::db::ValueKind::Null;
        bool ascii = true;     // a text of one byte a character
        quint32 textSize = 0;  // bytes of a text
        union {
            qint64 integer;
            double real;
            qint64 textStart;  // in m_text
            struct {
                qint32 julianDay;
                qint32 msecs;
            } moment;
        };
    };
    const Cell& cell(int row, int column) const { return m_cells[size_t(row) * size_t(m_width) + size_t(column)]; }
    QString textOf(const Cell& c) const;
    void keepText(Cell& cell, QByteArrayView bytes);

    QStringList m_columns;
    int m_width = 0; // values a row
    std::vector<Cell> m_cells;
    std::string m_text;
};
