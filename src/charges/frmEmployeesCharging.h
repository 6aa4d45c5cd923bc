#pragma once
// "Employees Charging Meal": looks up an employee's charge account; saves
// nothing.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace charges {

class frmEmployeesCharging : public QDialog {
    Q_OBJECT
public:
    explicit frmEmployeesCharging(QWidget* parent = nullptr);

    // The account look-up of the button and of every key in the box.
    void cmdAcctNum_Click();

    QLineEdit* txtHospNum = nullptr;
    QPushButton* cmdHospNum = nullptr;
    QLabel* lblPatInfo[4] = {};
    QLineEdit* txtAcctNum = nullptr;
    QPushButton* cmdAcctNum = nullptr;
    QLabel* lblAccount = nullptr;
    QLabel* lblDateEmployed = nullptr;
    QTableWidget* grdTable = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace charges
