#pragma once
// "  Cash Assessment Status": every cash-assessment line with its status;
// finds lines by last name or by reference, reprints a line's slip titled by
// its status, and revokes an open line. One window at a time, modeless.
#include <QDialog>
#include <QPointer>

class AssessmentListGrid;
class QLineEdit;
class QPushButton;

class frmAssessStatus : public QDialog {
    Q_OBJECT
public:
    // Shows the one window (loading it when it is not open) and brings it forward.
    static frmAssessStatus* showModeless(QWidget* parent = nullptr);
    static frmAssessStatus* openInstance() { return s_instance; }

    explicit frmAssessStatus(QWidget* parent = nullptr);
    ~frmAssessStatus() override;

    AssessmentListGrid* grid() const { return grdTable; }

    // The full list again (on load, after a revoke, on typing in a search box
    // while a search result is shown).
    void LoadAssessmentStatus();
    void cmdReprint_Click();
    void cmdRevoke_Click();
    void cmdReport_Click();
    // The audit line of a revoke of the entry whose values the form holds.
    QString strHospNum, strIdNum, strPatientName;

    // Controls, named as the system names them.
    QLineEdit* txtLastname;
    QLineEdit* txtSearchRefnum;
    AssessmentListGrid* grdTable;
    QPushButton* cmdReprint;
    QPushButton* cmdRevoke;
    QPushButton* cmdClose;
    QPushButton* cmdReport;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareGrid();
    void search(QLineEdit* box);
    void selectEntry();

    static QPointer<frmAssessStatus> s_instance;

    bool m_fullListShown = false;
};
