#pragma once
// "Charge Slip": the charge lines of one admission or out-patient visit, and
// a second print of the slip of the selected line.
#include "core/FormInputs.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace charges {

class frmReprint : public QDialog {
    Q_OBJECT
public:
    // For the admission or visit `IdNum`.
    explicit frmReprint(const dietary::PatientInput& input, QWidget* parent = nullptr);
    static void open(const dietary::PatientInput& input);

    void Form_Load(); // LoadPatientInfo, then LoadChargeSlips
    void ReprintChargeSlip();

    QLineEdit* txtLastName = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtRoomID = nullptr;
    QLineEdit* txtIDNum = nullptr;
    QLineEdit* txtHospNum = nullptr;
    QTreeWidget* lvwTable = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    bool LoadPatientInfo();
    void LoadChargeSlips();
    QString m_idNum;
};

} // namespace charges
