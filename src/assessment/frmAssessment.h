#pragma once
// "   Cash Assessment Entry": the cash charges of one patient (a patient of
// the patient list, or a walk-in picked in the walk-in register), entered on
// the assessment grid and saved under one "DT" number. Opened modeless from
// the main window, modal from the walk-in register; one at a time.
#include "core/ChargeEntryGrid.h"
#include "core/FormInputs.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class clsRevenueCode;

namespace charges {

class frmAssessment : public QDialog, public ChargeGridPolicy {
    Q_OBJECT
public:
    // The form registry's handler. From the main window (IdNum, HospNum,
    // PatientName of the list's selected row): modeless, or the open entry
    // brought forward. For a walk-in (HospNum, LastName, FirstName): modal.
    static dietary::AssessmentResult open(const dietary::AssessmentInput& input);
    static frmAssessment* openInstance() { return s_instance; }

    explicit frmAssessment(const dietary::AssessmentInput& patient, QWidget* parent = nullptr);
    ~frmAssessment() override;

    ChargeEntryGrid& grid() { return *m_grid; }
    bool StockItemHandled = false;

    // Requesting doctor.
    void LoadDoctor(const QString& idNum);
    void searchDoctor();
    // Save and Save/Print; true when saved (the form then closes).
    bool cmdSave_Click();
    bool cmdPrint_Click();
    void cmdClose_Click();
    QString savedNumber() const { return m_savedNumber; }

    // The hidden patient search (unreachable: kept for what it does).
    void optType_Click(int index);
    void CmdSearchPatient_Click();

    // Grid policy.
    QVector<ChargeGridColumn> columns() const override;
    void enterKey(ChargeEntryGrid& grid, int column) override;
    void validateCode(ChargeEntryGrid& grid, const QString& code) override;
    bool passOver(ChargeEntryGrid& grid, int row, int column) override;
    bool leavesRow(ChargeEntryGrid& grid, int column) override;
    QChar filterChar(ChargeEntryGrid& grid, int column, QChar ch) override;
    bool otherKey(ChargeEntryGrid& grid, int key) override;
    QString filterCharacters(int kind) const override;

    // The grid's operations of this form; SearchItem is true when it
    // accepted a service line.
    bool SearchItem(const QString& code);
    bool SearchDoctorPF(const QString& code);
    bool IsExamSelected(const QString& department, const QString& code) const;
    void ComputeAmount();
    void ComputeTotal();

    QLineEdit* txtxPatientName = nullptr;
    QLineEdit* txtHospnum = nullptr;
    QLineEdit* txtIdnum = nullptr;
    QLineEdit* txtDocID = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtGross = nullptr;
    QTableWidget* grdTable = nullptr;
    QLineEdit* txtEntry = nullptr;
    QLabel* lblRevenues[4] = {};
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QRadioButton* optType[3] = {};
    QLineEdit* txtInfo = nullptr;
    QPushButton* CmdSearchPatient = nullptr;
    QPushButton* cmdSearch = nullptr;

protected:
    void reject() override; // Esc does not close the form; Close does
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool save(bool print);
    void departmentEntered(ChargeEntryGrid& grid);
    // A user's move onto an empty cell brings the Department column.
    void emptyCellToDepartment();
    void LoadDepartments();

    static QPointer<frmAssessment> s_instance;
    std::unique_ptr<ChargeEntryGrid> m_grid;
    std::unique_ptr<clsRevenueCode> m_revenue;
    int m_patientClass = -1; // the hidden option chosen
    QString m_savedNumber;
    // The identity of this form's save, the same for every try until it lands.
    QString m_saveToken;
};

} // namespace charges
