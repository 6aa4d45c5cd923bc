#pragma once
#include <QTreeWidget>
#include <QVariant>

// The patient list's list view: one row per patient in report view. A left
// click or a keyboard move to another row reports a pick; the right button
// going down reports where it went down, after the row under the pointer was
// selected.
class PatientListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit PatientListView(QWidget* parent = nullptr);

    // The whole text of the cell at `pos` (viewport coordinates) when its
    // column is too narrow to show it, else "": the cell's tool tip.
    QString cutTextAt(const QPoint& pos) const;
    // Whether the column of `index` is too narrow for its text.
    bool isCut(const QModelIndex& index) const;

signals:
    void picked();
    void rightButtonDown(QPoint pos, bool onRow);

protected:
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A row whose columns sort by value: dates by date, numbers by number, other
// text alphabetically with the digits in it compared as numbers.
class PatientListItem : public QTreeWidgetItem {
public:
    static constexpr int SortRole = Qt::UserRole + 1;

    // Shows `value` as text in `column` and keeps it for sorting.
    void setValue(int column, const QVariant& value, const QString& text);
    bool operator<(const QTreeWidgetItem& other) const override;

    // -1, 0 or 1: how two column values order.
    static int compareValues(const QVariant& a, const QVariant& b);
};
