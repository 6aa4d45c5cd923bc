#pragma once
// The list grid of the assessment status and of the walk-in register, bound
// to a procedure's rows as the department's list grids are: grid column n
// holds the n-th result column (column 0 is the empty fixed column), the
// headings are the result column names, and an empty result leaves one blank
// row. The rows stay as they were read; a cell's text is made only when the
// cell is drawn, so a list of every assessment ever made shows at once.
#include "core/ListRowsModel.h"

#include <QTableView>
#include <memory>

class AssessmentListGrid : public QTableView {
    Q_OBJECT
public:
    explicit AssessmentListGrid(QWidget* parent = nullptr);

    // Clears to the fixed row and one blank row, with these headings and
    // column widths in twips (0 hides a column), column 0 first.
    void prepare(const QStringList& headings, const QList<int>& widthsTwips);
    // Binds the rows (the headings become the result's column names) and
    // keeps the widths of prepare().
    void bind(std::shared_ptr<const dietary::ListRows> rows);

    // Rows bound (0 for the blank row of an empty grid).
    int boundRows() const { return m_model->boundRows(); }
    // The selected row (0-based among the bound rows), -1 for none or the blank row.
    int selectedRow() const;
    // The text of grid column `column` of a bound row ("" when out of range).
    QString cell(int row, int column) const;
    // The text of grid column `column` of the selected row.
    QString selectedCell(int column) const { return cell(selectedRow(), column); }
    void selectRow(int row) { QTableView::selectRow(row); setCurrentIndex(model()->index(row, 1)); }

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyWidths();
    dietary::ListRowsModel* m_model;
    QList<int> m_widths;
};
