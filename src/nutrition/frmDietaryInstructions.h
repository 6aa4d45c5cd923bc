#pragma once
// The dietary instruction of one admission: date, diet, remark, the
// professional service given and the type of instruction.
#include "core/FormInputs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class frmDietaryInstructions : public QDialog {
    Q_OBJECT
public:
    explicit frmDietaryInstructions(const QString& idNum, QWidget* parent = nullptr);

    void LoadPatientInfo();
    // The validation of Save: reads the check boxes into the instruction's
    // flags, shows the refusal and says whether the instruction may be stored.
    bool ValidateEntry();
    void cmdDiPatients_Click(int index);
    void cmdDietSearch_Click();

    // "I" for an all-digit admission number, else "O".
    static QString patientTypeOf(const QString& admNo);

    static void Show(const dietary::PatientInput& input);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* box(const char* name) const;

    QString m_idNum;
    // The "0"/"1" flags of the instruction about to be saved.
    struct Flags {
        QString VisitedType;
        QString DIType;
        QString VerbalType;
        QString VHOType;
    } m_flags;
};
