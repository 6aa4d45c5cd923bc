#pragma once
#include "patients/PatientListRows.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The rows of the patient list as the list query read them. The values stay
// as read (dates as dates, numbers as numbers); a cell's text is made only
// when the view asks for it, so a long list costs one pass to show, not one
// text per cell. A sort reorders the rows' places, not the rows.
class PatientListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The value a cell holds, as read: what the column sorts by.
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit PatientListModel(QObject* parent = nullptr);

    // The list's columns, by their headers.
    void setHeaders(const QStringList& headers);
    // The pictures of a row: `withInstruction` when its instruction date is
    // set, else `plain`.
    void setIcons(const QIcon& plain, const QIcon& withInstruction);

    // Which value of a row each list column shows (-1: none, an empty cell),
    // and which value is the instruction date that picks the row's picture
    // (-1: every row gets the plain picture).
    struct Layout {
        QVector<int> source;
        int instructionDate = -1;
    };
    // Shows `rows`, taken over as they are. Without a layout, value n of a
    // row shows in column n.
    void setRows(PatientListRows rows, Layout layout);
    void setRows(PatientListRows rows) { setRows(std::move(rows), Layout()); }
    // Shows rows of values the program holds, value n of a row in column n.
    void setRows(const QVector<QVariantList>& rows);
    void clear();

    // The text and value of a cell of the rows in their shown order.
    QString text(int row, int column) const;
    QVariant value(int row, int column) const;
    bool hasInstruction(int row) const;

    // The longest texts of `column`, at most `count` of them: only these can
    // be the widest. Each text once.
    QStringList longestTexts(int column, int count) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sorts by the values of `column`: dates by date, numbers by number,
    // other text alphabetically with the digits in it compared as numbers;
    // equal values by admission number. A selected row stays selected.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // -1, 0 or 1: how two column values order.
    static int compareValues(const QVariant& a, const QVariant& b);

private:
    // The read row shown at `row` and the value of it shown in `column`;
    // false for a cell that shows nothing.
    bool locate(int row, int column, int& readRow, int& value) const;

    QStringList m_headers;
    QIcon m_plain, m_withInstruction;
    PatientListRows m_rows;
    QVector<int> m_shown; // shown row -> read row
    Layout m_layout;
};
