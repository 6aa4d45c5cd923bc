#pragma once
// The nutrition care process form: one admission's care plan with a
// read-only header (server BMI and ideal body weight, latest blood pressure),
// present diet, laboratory grid, risk score, view and edit modes.
#include "core/FormInputs.h"

#include <QDialog>
#include <QHash>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class frmNutritionalCarePlanNew : public QDialog {
    Q_OBJECT
public:
    explicit frmNutritionalCarePlanNew(QWidget* parent = nullptr);

    void setIdNum(const QString& idNum) { m_idNum = idNum; }
    QString idNum() const { return m_idNum; }

    // The opening steps: empty record, view mode, header, stored record,
    // present diet, laboratory grid.
    void Form_Load();
    void LoadPatientInfo();
    void LoadPatientLabExams();
    void LoadPatientNutritionalCarePlan();
    bool SaveNutritionalCarePlan();
    void SetEditMode(bool on);

    bool editMode() const { return m_editMode; }
    int totalPoints() const { return m_totalPoints; }
    bool labGridEnlarged() const { return m_labGridEnlarged; }

    // The registry's entry: one shared modeless instance.
    static void Show(const dietary::PatientInput& input);
    static frmNutritionalCarePlanNew* openInstance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void clearRecord();
    void LoadPresentDiet();
    void InitLabExamGrid();
    void placeLabGrid(bool enlarged);
    void cmdSelect_Click(int index);
    void cmdDietSearch_Click();
    void selectCode(const QString& column, const QString& code);
    bool refuseWithoutAdmission();
    void printPlan();
    void reportError(const QString& description, const QString& procedure);

    QString m_idNum;
    QString m_strLoadedHeight;
    QString m_strLoadedWeight;
    bool m_labGridEnlarged = false;
    bool m_editMode = false;
    bool m_headerFound = false;
    int m_totalPoints = 0;
    QHash<QString, QString> m_codes;
    QHash<QString, QButtonGroup*> m_groups;
    QList<QGroupBox*> m_sections;
    QTableWidget* m_lab = nullptr;
    QHash<int, QPushButton*> m_buttons;
};
