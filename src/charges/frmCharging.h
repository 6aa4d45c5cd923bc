#pragma once
// " Charge Patient": the charges of one admission entered line by line and
// posted under one numbered charge slip. Opened modal in list mode (the
// patient pop-up), gate mode (Post Charges, the toolbar) or request mode (a
// change-of-diet request); the patient is always the admission handed in.
#include "core/ChargeEntryGrid.h"
#include "charges/ChargePosting.h"
#include "charges/PatientHeaderView.h"
#include "core/FormInputs.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class clsRevenueCode;

namespace charges {

class frmCharging : public QDialog, public ChargeGridPolicy {
    Q_OBJECT
public:
    explicit frmCharging(const dietary::ChargingInput& input, QWidget* parent = nullptr);
    ~frmCharging() override;

    // The form registry's handler: refuses an opening without a patient,
    // otherwise loads and shows the form modal. Either way the admission
    // handed in becomes the one last worked on.
    static dietary::ChargingResult open(const dietary::ChargingInput& input);

    // The load step; false when the form must not open.
    bool Form_Load();

    // Grid policy.
    QVector<ChargeGridColumn> columns() const override;
    void enterKey(ChargeEntryGrid& grid, int column) override;
    void validateCode(ChargeEntryGrid& grid, const QString& code) override;
    bool passOver(ChargeEntryGrid& grid, int row, int column) override;
    bool leavesRow(ChargeEntryGrid& grid, int column) override;

    // The grid's operations of this form.
    void SearchItem(const QString& code);
    bool SearchDoctorPF(const QString& code);
    bool CheckPostedToday(const QString& idNum, const QString& itemCode, const QString& locationId);
    void ComputeAmount();
    void ComputeTotal();
    bool Check_LocationID(const QString& revenueId);
    QString CheckIfHMO(const QString& idNum);
    bool CompleteRowSaving(int row) const;

    // Save and Save/Print; true when the slip was posted (the form then
    // closes).
    bool cmdSave_Click();
    bool cmdPrint_Click();
    void cmdClose_Click();

    QString trayCode() const;
    QString slipNumber() const { return m_slipNumber; }
    QString patientType() const { return m_patientType; }
    ChargeEntryGrid& grid() { return *m_grid; }

    PatientHeaderView header;
    QLabel* lblRevenues[4] = {};
    QRadioButton* optTray[3] = {};
    QTableWidget* grdTable = nullptr;
    QLineEdit* txtEntry = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdAccount = nullptr;

protected:
    void reject() override; // only the three buttons close the form

private:
    bool save(bool print);
    void LoadDepartments();
    void showRequestHeader(const dietary::ChargeRequestHeader& header);
    void accountSearch();
    void departmentEntered(ChargeEntryGrid& grid);
    bool priceOrAmountEntered(ChargeEntryGrid& grid, int column);
    void fillStockedLine(ChargeEntryGrid& grid, int row);
    // The stock tests of a stocked line: an inactive item is never taken,
    // and where the hospital forbids zero stock no line takes more than is
    // on hand. True when refused (with its message).
    bool refuseInactiveItem(ChargeEntryGrid& grid, int row);
    bool refuseMoreThanOnHand(ChargeEntryGrid& grid, int row, const Quantity& quantity);

    QString m_idNum;
    QString m_patientType;
    bool m_listed = false;
    bool m_request = false;
    QString m_entryId;
    QString m_requestName;
    std::optional<dietary::ChargeRequestHeader> m_requestHeader; // the header a request hands over
    bool m_invSwitch89 = false;
    bool m_allowZeroOnhand = false;
    bool m_stockCardDept = false;
    QString m_location; // the stock location of the department last tested
    QString m_slipNumber;
    // The identity of this form's save, the same for every try until it lands.
    QString m_saveToken;
    std::unique_ptr<clsRevenueCode> m_revenue;
    std::unique_ptr<ChargeEntryGrid> m_grid;
};

} // namespace charges
