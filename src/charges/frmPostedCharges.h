#pragma once
// "  List of Posted Charges": the dietary charges posted to the current
// patient's account, the total of one slip, and cancelling of one line at a
// time for an employee with the cancel right.
#include "charges/PatientHeaderView.h"

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace charges {

class frmPostedCharges : public QDialog {
    Q_OBJECT
public:
    explicit frmPostedCharges(const QVariantMap& inputs, QWidget* parent = nullptr);
    static QVariantMap open(const QVariantMap& inputs);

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
    QString m_idNum;
};

} // namespace charges
