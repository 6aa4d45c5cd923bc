#pragma once
// "User Setting": the fifteen rights of one employee, found through the
// employee search. Saving re-applies the signed-in employee's rights.
#include <QDialog>
#include <QList>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dietary::admin {

class frmUserSetting : public QDialog {
    Q_OBJECT
public:
    explicit frmUserSetting(QWidget* parent = nullptr);

    QLabel* lblSearch = nullptr;
    QLineEdit* txtSeach = nullptr;
    QLineEdit* txtEmpID = nullptr; // hidden: the chosen employee, "" while none
    QLineEdit* txtEmpName = nullptr;
    QFrame* vkFrame1 = nullptr;
    QList<QCheckBox*> rights; // in rightColumns() order
    QCheckBox* chkAll = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdSearch = nullptr;

    // Opens the employee search and then shows the chosen employee's stored
    // rights (unsaved ticks are dropped).
    void openSearch();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void activate();
    void Fill_UserSettings(const QString& EmpID);
    bool Save_UserSettings();
    void save();
    bool m_shown = false;
};

} // namespace dietary::admin
