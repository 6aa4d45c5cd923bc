#pragma once
// "Previous Confinement Charges": the dietary charges of every confinement
// of the selected patient, read-only.
#include "core/FormInputs.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace charges {

class frmPreviousConfinementCharges : public QDialog {
    Q_OBJECT
public:
    explicit frmPreviousConfinementCharges(const dietary::PreviousConfinementInput& input, QWidget* parent = nullptr);
    static void open(const dietary::PreviousConfinementInput& input);

    void Form_Load();
    // The hospital number of the admission, or of the out-patient visit.
    void Get_PatientHospNum(const QString& idNum);

    QLineEdit* txtHospNum = nullptr;
    QLineEdit* txtPatientName = nullptr;
    QLineEdit* txtIDNum = nullptr;
    QTableWidget* ChargesGrid = nullptr;
    QString PatientHospNum;

private:
    QString m_admNum;
    QString m_patientName;
};

} // namespace charges
