#pragma once
// The diet guide: the patient's header over five meal-exchange templates,
// and a "CDF" button when the patient has a CDF balance.
#include "core/FormInputs.h"

#include <QDialog>

class frmDietGuide : public QDialog {
    Q_OBJECT
public:
    // For the admission `idNum` (the one last worked on).
    explicit frmDietGuide(const QString& idNum, QWidget* parent = nullptr);
    void LoadPatientInfo(const QString& idNum);
    // A template: stores nothing.
    void Save_DietGuide() {}
    static void Show(const dietary::PatientInput& input);
};
