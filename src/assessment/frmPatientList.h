#pragma once
// "  Registered Walk-in patients": the walk-in register. Lists the walk-in
// patients, finds them by last name, registers a new one or corrects one, and
// opens the cash assessment entry for the selected one. The patient lookups
// show it too when a number gives no single patient; it then hands nothing
// back (Valid is always false).
#include <QDialog>
#include <QString>

class AssessmentListGrid;
class QCheckBox;
class QLineEdit;
class QPushButton;

class frmPatientList : public QDialog {
    Q_OBJECT
public:
    explicit frmPatientList(QWidget* parent = nullptr);

    // The patient-list interface of the lookups.
    QString ResultCode() const { return m_resultCode; }
    bool Valid() const { return false; }
    void setPatientRecord(const QString& vPatientRecord) { m_patientRecord = vPatientRecord; }
    QString PatientRecord() const { return QString(); }

    AssessmentListGrid* grid() const { return grdTable; }

    void LoadPatientRegister();
    void cmdSearch_Click();
    void cmdSelect_Click();
    void cmdEdit_Click();
    void cmdRegister_Click();
    void cmdClose_Click();

    // Controls, named as the system names them.
    QLineEdit* txtSearch;
    QPushButton* cmdSearch;
    AssessmentListGrid* grdTable;
    QPushButton* cmdSelect;
    QPushButton* cmdEdit;
    QPushButton* cmdRegister;
    QPushButton* cmdRefresh;
    QPushButton* cmdClose;
    QCheckBox* chkCurrent;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareGrid();
    // The selected row's hospital number, last and first name; false (with
    // a message) when no patient is selected.
    bool selectedPatient(QString& hospNum, QString& lastName, QString& firstName);
    void reloadAfterModal();

    QString m_resultCode;
    QString m_patientRecord;
    bool m_freshlyLoaded = false; // the next activation finds the list just loaded
};
