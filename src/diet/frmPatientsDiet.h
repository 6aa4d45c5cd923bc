#pragma once
#include "core/FormInputs.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Patients Diet": up to ten diets of the selected confined patient, each
// with a remark; Save appends the newly picked ones under one control number.
class frmPatientsDiet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 10;
    // For the admission `IdNum` (the patient list's selected row).
    explicit frmPatientsDiet(const dietary::PatientInput& input, QWidget* parent = nullptr);

    QLineEdit *txtAdmNum, *txtHospnum, *txtRoom, *txtAge, *txtPatient, *txtNationality, *txtReligion, *txtDoctor;
    // objectNames "txtDietCode_0" .. "_9" and so on.
    QLineEdit* txtDietCode[kRows];
    QPushButton* cmdDietSearch[kRows];
    QLineEdit* txtDietDesc[kRows];
    QLineEdit* txtRemarks[kRows];
    QLineEdit* txtDietId[kRows];
    QPushButton* Command1[2];

    void DietLookup(int k);
    void Save();

    static void showModal(const dietary::PatientInput& input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load(const QString& idNum);
};
