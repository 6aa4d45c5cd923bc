#pragma once
// The nutrition-support prescription form (the older care plan): editable
// height and weight with the server's BMI, doses, formulation, access route,
// delivery and monitoring; "&Save Print" stores, audits and prints.
#include "core/FormInputs.h"

#include <QDialog>
#include <QList>

class QAbstractButton;
class QLineEdit;

class frmNutritionalCarePlan : public QDialog {
    Q_OBJECT
public:
    explicit frmNutritionalCarePlan(QWidget* parent = nullptr);

    void setIdNum(const QString& idNum) { m_idNum = idNum; }
    void Form_Load();
    void LoadPatientInfo();
    void ComputeBMI(const QString& iheight, const QString& iweight);
    void LoadPatientNutritionalCarePlan();
    bool SaveNutritionalCarePlan();
    // The key filter of the number boxes: the key when allowed, else 0.
    static int ValiText(int KeyIn, const QString& ValidateString, bool Editable);

    static void Show(const dietary::PatientInput& input);
    static frmNutritionalCarePlan* openInstance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void cmdDiPatients_Click(int index);
    void optionToggled(QAbstractButton* option, bool on);
    void measureLeft();

    QString m_idNum;
    QString m_strLoadedHeight;
    QString m_strLoadedWeight;
    bool m_headerFound = false;
    bool m_loadingPlan = false; // the stored plan is being put into the controls
    QList<QList<QAbstractButton*>> m_optionGroups;
};
