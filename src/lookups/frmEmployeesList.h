#pragma once
// "Employees List": a pick list of employees with their charge-account
// numbers. The list follows the search text; OK hands back the account
// number of the current row in CompanyID. Shown through suite::ui::execModal.
#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class frmEmployeesList : public QDialog {
    Q_OBJECT
public:
    explicit frmEmployeesList(QWidget* parent = nullptr);

    QString CompanyID;    // the chosen account number; "" after the load
    QString Search;       // the initial search text
    QString CompanyClass; // kept for the caller

    // The load step: clears CompanyID and lists the employees for Search.
    void Form_Load();
    // Lists the employees whose last name begins with strSearch. Database
    // errors propagate.
    void LoadEmployee(const QString& strSearch);

    void cmdOK_Click();

    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QTableWidget* flexMSHList = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdRegister = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void searchChanged();
    int m_topRowCounter = 0;
};
