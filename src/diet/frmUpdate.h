#pragma once
#include "core/FormInputs.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "  Update Patient's Diet": the selected patient's diet, remark and diet
// counseling. Save stores them with one audit line and rebuilds the patient
// list.
class frmUpdate : public QDialog {
    Q_OBJECT
public:
    // For the admission `AdmNum` (the patient list's selected row); `Listed`
    // puts it in the admission box.
    explicit frmUpdate(const dietary::UpdateDietInput& input, QWidget* parent = nullptr);

    QGroupBox *Frame1, *Frame2, *fraNewDiet, *fraAdmissionInfo, *Frame3, *Frame4;
    QLineEdit *txtAdmNum, *txtRoom, *txtPatient, *txtAge, *txtNationality, *txtReligion, *txtDoctor;
    QLineEdit *txtCurrentDiet, *txtCurrentDescription;
    QPlainTextEdit* txtCurrentRemark;
    QLineEdit *txtNewDietID, *txtNewDiet, *txtNewDietDescription, *txtRemarkCode;
    QPlainTextEdit* txtNewRemark; // several lines, as long as the stored remark
    QPushButton *cmdDietSearch, *cmdSearchRemarks;
    QPlainTextEdit *txtDiagnosis, *txtComplaint;
    QLabel* lblAllergy[5];
    QRadioButton* optIsCounseling[2];
    QCheckBox* chkIfDoneCounseling;
    QPushButton *cmdSave, *cmdExit;

    // The patient set-up: looks the admission up, fills the window and the
    // stored counseling flags. Runs once, before the window is shown.
    void SetUp();
    void DietLookup(); // with the diet name box's text
    void DietLookup(const QString& text);
    void cmdSearchRemarks_Click();
    void cmdSave_Click();
    void cmdExit_Click();

    static void showModal(const dietary::UpdateDietInput& input);

public slots:
    void reject() override; // no control box: Esc does not close it

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool lookUpPatient();
    void Fill();
    void LoadCounselingFlags();

    QString m_admNum;
    QString m_hospNum;
};
