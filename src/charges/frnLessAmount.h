#pragma once
// "Enter Less Amount": for one client, the units taken off a line's amount
// at the quantity step (Amount = Price x Quantity - units x LessAmount).
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace charges {

class ChargeEntryGrid;

class frnLessAmount : public QDialog {
    Q_OBJECT
public:
    frnLessAmount(ChargeEntryGrid& grid, int row, QWidget* parent = nullptr);

    // Shows the dialog modal for one line of the grid.
    static void ask(ChargeEntryGrid& grid, int row, QWidget* parent);

    void cmdOk_Click();
    void cmdCancel_Click();

    QLineEdit* txtLessQty = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override; // only OK and Cancel close it

private:
    ChargeEntryGrid& m_grid;
    int m_row;
};

} // namespace charges
