#pragma once
#include <QFont>
#include <QHash>
#include <QTreeView>

#include "patients/PatientListModel.h"

// The patient list's list view: one row per patient in report view, over the
// rows as the list query read them (PatientListModel). A left click or a
// keyboard move to another row reports a pick; the right button going down
// reports where it went down, after the row under the pointer was selected.
class PatientListView : public QTreeView {
    Q_OBJECT
public:
    explicit PatientListView(QWidget* parent = nullptr);

    PatientListModel* rows() const { return m_rows; }

    // The shown rows, by their shown order.
    int rowCount() const { return m_rows->rowCount(); }
    QString text(int row, int column) const { return m_rows->text(row, column); }
    QModelIndex cell(int row, int column) const { return m_rows->index(row, column); }
    // The selected row, -1 when none is.
    int selectedRow() const;
    // Makes `row` the current and selected row.
    void selectRow(int row);
    // Empties the list.
    void clear() { m_rows->clear(); }

    // The whole text of the cell at `pos` (viewport coordinates) when its
    // column is too narrow to show it, else "": the cell's tool tip.
    QString cutTextAt(const QPoint& pos) const;
    // Whether the column of `index` is too narrow for its text.
    bool isCut(const QModelIndex& index) const;
    // The width of `text` in the list's font. A text is measured once while
    // the font stays: a reload's longest texts are mostly the last load's.
    int textWidth(const QString& text) const;

signals:
    void picked();
    void rightButtonDown(QPoint pos, bool onRow);
    // The selected row changed (another row, or none).
    void selectedRowChanged();

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    PatientListModel* m_rows;
    mutable QHash<QString, int> m_widths; // of texts in m_widthsFont
    mutable QFont m_widthsFont;
};
