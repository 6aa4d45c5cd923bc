#pragma once
// "CDF": the five amounts of the last hospital-bill and CDF summary.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace charges {

class frmCdfViewing : public QDialog {
    Q_OBJECT
public:
    explicit frmCdfViewing(QWidget* parent = nullptr);
    void showAmounts(); // the amounts of the last modCDF::Check_CDF

    QLineEdit* txtHospBill = nullptr;
    QLineEdit* txtTotalCDF = nullptr;
    QLineEdit* txtPaidCDF = nullptr;
    QLineEdit* txtCDFBalance = nullptr;
    QLineEdit* txtNetHospBill = nullptr;
    QPushButton* cmdClose = nullptr;
};

} // namespace charges
