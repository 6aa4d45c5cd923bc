#pragma once
// "User Update": reads back the audit lines of this module by hospital
// number, admission number or user, with the full remark of the current
// line beneath the grid.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace dietary {
class ListRowsModel;
}

namespace dietary::admin {

class frmUserUpdate : public QDialog {
    Q_OBJECT
public:
    explicit frmUserUpdate(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QCheckBox* chkbyHospNum = nullptr;
    QCheckBox* chkbyIDnum = nullptr;
    QCheckBox* chkbyUserID = nullptr;
    QLabel* lblHospNum = nullptr;
    QLabel* lblIDNum = nullptr;
    QLabel* lblUserID = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtIDNum = nullptr;
    QLineEdit* txtUserID = nullptr;
    // The lines found, as read: one user's trail runs to tens of thousands.
    QTableView* grdLog = nullptr;
    QPlainTextEdit* txtChanges = nullptr;
    QPushButton* cmdNewSearch = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdExit = nullptr;

    // Runs the search with the module name and fills the grid and the
    // remark box.
    void Load_Grid(const QString& strStartDate, const QString& strEndDate, const QString& strUserID,
                   const QString& strHospnum, int strType, const QString& strIdnum);
    // Which columns the grid shows, and their widths.
    void Grid_Init();
    void search();
    void newSearch();

private:
    void showFilter(QCheckBox* box, QLabel* label, QLineEdit* text);
    void showRemarks();

    ListRowsModel* m_lines = nullptr;
};

} // namespace dietary::admin
