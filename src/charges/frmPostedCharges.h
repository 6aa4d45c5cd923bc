#pragma once
// "  List of Posted Charges": the dietary charges posted to the current
// patient's account, the total of one slip, and cancelling of one line at a
// time for an employee with the cancel right.
#include "charges/PatientHeaderView.h"
#include "core/FormInputs.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace charges {

class frmPostedCharges : public QDialog {
    Q_OBJECT
public:
    // For the admission `IdNum`.
    explicit frmPostedCharges(const dietary::PatientInput& input, QWidget* parent = nullptr);
    // Opens it modal; an admission it loads becomes the one last worked on.
    static dietary::ChargingResult open(const dietary::PatientInput& input);

    bool Form_Load();
    void Get_Charges();
    void LoadColor();
    void rowClicked(int row);
    void cmdCancel_Click();

    PatientHeaderView header;
    QTableWidget* flexCharge = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdDone = nullptr;
    QComboBox* cmbSearch = nullptr;
    QLineEdit* txtSearch = nullptr;
    QPushButton* cmdSearch = nullptr;

protected:
    void reject() override;

private:
    bool m_workedOn = false; // got past the patient test
    QString m_idNum;
};

} // namespace charges
