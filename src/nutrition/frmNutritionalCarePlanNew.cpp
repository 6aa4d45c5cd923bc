/*
 * Runs a nutrition care plan dialog for one admission at a time. Show makes the single form, sets
 * the admission number and calls Form_Load, which blanks and locks the form, then fills it from
 * the patient header, the stored plan, the present diet and the laboratory results. Controls are
 * found by object name, and one bindings table ties those names to the record's columns for
 * loading, checking and saving. Radio choices pass through m_codes and the score through
 * m_totalPoints, both kept current by toggled signals. EDIT unlocks the sections; SAVE stores and
 * closes, while PRINT stores first only if edits are open and the user agrees.
 */
#include "nutrition/frmNutritionalCarePlanNew.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "lookups/clsDietSearcher.h"
#include "nutrition/CarePlanRules.h"
#include "nutrition/NutritionQueries.h"
#include "nutrition/RecordBinding.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace nutrition;
using suite::ui::twips;

namespace {

const QString kCaption = QStringLiteral("NUTRITION CARE PLAN");

// Laboratory columns without a visible entry. With "txt" in front, each name must match a control
// name in bindings(), as Albumin gives txtAlbumin. buildForm makes one hidden box per name, so a
// name dropped here would leave its binding without a control.
const QStringList kHiddenLabBoxes{QStringLiteral("Albumin"),    QStringLiteral("BUN"),       QStringLiteral("Calcium"),
                                  QStringLiteral("Cholesterol"), QStringLiteral("Creatinine"), QStringLiteral("Glucose"),
                                  QStringLiteral("HbA1C"),      QStringLiteral("HDL"),       QStringLiteral("Hemotocrit"),
                                  QStringLiteral("Hemoglobin"), QStringLiteral("LDL"),       QStringLiteral("Phosphate"),
                                  QStringLiteral("Potassium"),  QStringLiteral("Sodium"),    QStringLiteral("Triglycerides"),
                                  QStringLiteral("URR")};

// Every column of the record but IDNum and HospNum, in the table's order.
const QVector<ColumnBinding>& bindings()
{
    // One table serves loading, checking and saving, so a control renamed in buildForm must be
    // renamed here too. Column and control names can differ, as IBWScoring and chkIdealBodyWeight
    // do. The entries without a control are UserID and the radio-button columns, which go through
    // selectCode and m_codes.
    static const QVector<ColumnBinding> b{
        {"UsualWeight", "txtUsualWeight", FieldKind::Number},
        {"IdealBodyWeight", "txtIBW", FieldKind::Shown},
        {"WeightChange", "txtWeightChange", FieldKind::Number},
        {"WeightChangeWeeksMonths", "txtWeightChangeWeeksMonths", FieldKind::Number},
        {"FoodIntake", nullptr, FieldKind::Code},
        {"PhysicalAssesment", "txtPhysicalAssesment", FieldKind::FreeText},
        {"FunctionalAssesment", nullptr, FieldKind::Code},
        {"ChewingSwallowingDifficulty", "txtChewingSwallowing", FieldKind::FreeText},
        {"Constipation", "txtConstipation", FieldKind::FreeText},
        {"FoodAllergies", "txtFoodAllergies", FieldKind::FreeText},
        {"FoodIntolerance", "txtFoodIntolerance", FieldKind::FreeText},
        {"Diarrhea", "txtDiarrhea", FieldKind::FreeText},
        {"NutrientandDrugInteraction", "txtNutritionandDrugInteraction", FieldKind::FreeText},
        {"Albumin", "txtAlbumin", FieldKind::Text},
        {"BUN", "txtBUN", FieldKind::Text},
        {"Calcium", "txtCalcium", FieldKind::Text},
        {"Cholesterol", "txtCholesterol", FieldKind::Text},
        {"Creatinine", "txtCreatinine", FieldKind::Text},
        {"Glucose", "txtGlucose", FieldKind::Text},
        {"HbA1C", "txtHbA1C", FieldKind::Text},
        {"HDL", "txtHDL", FieldKind::Text},
        {"Hemotocrit", "txtHemotocrit", FieldKind::Text},
        {"Hemoglobin", "txtHemoglobin", FieldKind::Text},
        {"LDL", "txtLDL", FieldKind::Text},
        {"Phosphate", "txtPhosphate", FieldKind::Text},
        {"Potassium", "txtPotassium", FieldKind::Text},
        {"Sodium", "txtSodium", FieldKind::Text},
        {"Triglycerides", "txtTriglycerides", FieldKind::Text},
        {"URR", "txtURR", FieldKind::Text},
        {"BP", "txtBP", FieldKind::Shown},
        {"ABG", "txtABG", FieldKind::Text},
        {"NutritionRiskFactor", nullptr, FieldKind::Code},
        {"ScreeningCriteria", "chkScreeningCriteria", FieldKind::Tick},
        {"IBWScoring", "chkIdealBodyWeight", FieldKind::Tick},
        {"WeightLossScoring", "chkUnintentionalWeightLoss", FieldKind::Tick},
        {"WeightLossPercent", "txtWeightLoss", FieldKind::Number},
        {"WeightLossWeeksMonths", "txtWeeksMonths", FieldKind::Number},
        {"MechcanicalDigestive", "chkMechanicalDigestiveProblem", FieldKind::Tick},
        {"LowAlbumin", "chkLowAlbumin", FieldKind::Tick},
        {"SignificantResult", "chkSignificantLabResult", FieldKind::Tick},
        {"OthersScoring", "chkOthers1", FieldKind::Tick},
        {"TotalPoints", "txtTotalPoints", FieldKind::Shown},
        {"NutritionalStatus", nullptr, FieldKind::Code},
        {"NutritionDiagnosis1", "txtNutritionDiagnosis1", FieldKind::FreeText},
        {"NutritionDiagnosis2", "txtNutritionDiagnosis2", FieldKind::FreeText},
        {"NutritionDiagnosis3", "txtNutritionDiagnosis3", FieldKind::FreeText},
        {"ShiftDietTo", "chkShiftDiet", FieldKind::Tick},
        {"NutritionEducation", "chkNutrtionEducation", FieldKind::Tick},
        {"ReqLabData", "chkRequestToLaboratoryData", FieldKind::Tick},
        {"OthersIntervention", "chkOthers2", FieldKind::Tick},
        {"TotalEnergyReq", "txtTotalEnergyRequirement", FieldKind::FreeText},
        {"TotalCarbohydrates", "txtTotalCarbohydrates", FieldKind::FreeText},
        {"TotalProtein", "txtTotalProtein", FieldKind::FreeText},
        {"TotalFat", "txtTotalFat", FieldKind::FreeText},
        {"OthersNutrients", "txtOthers", FieldKind::FreeText},
        {"AdequacyIntake", "chkAdequacyofIntake", FieldKind::Tick},
        {"AdequacyIntakeSelect", nullptr, FieldKind::Code},
        {"GITolerance", "chkGITolerance", FieldKind::Tick},
        {"ComplianceToDiet", "chkCompliancetoDiet", FieldKind::Tick},
        {"WtChangesMonitoring", "chkWeightChanges", FieldKind::Tick},
        {"NutritionMonitoringRemarks", "txtNutritionEvaluation", FieldKind::FreeText},
        {"UserID", nullptr, FieldKind::Employee},
        {"shiftDietID", "txtDietID", FieldKind::Text},
        {"OthersNutritionIntervention", "txtOthersIntervention", FieldKind::FreeText},
    };
    return b;
}

// Holds the one open form. The QPointer turns null by itself when the form is destroyed, so
// nothing has to reset it on close and openInstance returns null from then on.
QPointer<frmNutritionalCarePlanNew>& instance()
{
    static QPointer<frmNutritionalCarePlanNew> form;
    return form;
}

} // namespace

// Builds an empty window; the admission and its data come later through setIdNum and Form_Load.
// The size is fixed because frames, grid and buttons sit at absolute positions. At 15 twips to the
// pixel, 20400 twips make 1360 pixels.
frmNutritionalCarePlanNew::frmNutritionalCarePlanNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNutritionalCarePlanNew"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // As wide as a 1366-pixel screen allows.
    setFixedSize(suite::ui::twipsToPixels(20400), suite::ui::twipsToPixels(10905));
    buildForm();
}

frmNutritionalCarePlanNew* frmNutritionalCarePlanNew::openInstance() { return instance().data(); }

// Opens the form for the given admission, or brings forward the one already open, in which case
// the input is ignored. For a new form setIdNum must come before Form_Load, whose queries use
// m_idNum.
void frmNutritionalCarePlanNew::Show(const dietary::PatientInput& input)
{
    if (auto* open = instance().data()) {
        // Already open: it keeps to the admission it loaded.
        open->raise();
        open->activateWindow();
        return;
    }
    auto* form = new frmNutritionalCarePlanNew(dietary::shellWindow());
    // Destroys the form on close, which also empties instance(). Without it a closed form would
    // live on hidden, and the next Show would find that one instead of making a new form.
    form->setAttribute(Qt::WA_DeleteOnClose);
    instance() = form;
    form->setIdNum(input.IdNum);
    form->Form_Load();
    form->show();
}

// Creates and names the controls and wires their signals. The loading and saving code looks the
// controls up by these names, so a changed name breaks it at run time, not at compile time. The
// wiring at the end relies on the layouts and boxes made before it, so the sections must be built
// first.
void frmNutritionalCarePlanNew::buildForm()
{
    // A maxLength of 0 leaves Qt's own limit in place. The box gets a parent here but no layout;
    // placing it is left to the caller, and the hidden laboratory boxes are never placed.
    auto line = [this](QWidget* parent, const char* name, int maxLength = 0, bool readOnly = false) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(QString::fromLatin1(name));
        if (maxLength > 0)
            box->setMaxLength(maxLength);
        box->setReadOnly(readOnly);
        return box;
    };
    auto text = [](QWidget* parent, const char* name) {
        auto* box = new QPlainTextEdit(parent);
        box->setObjectName(QString::fromLatin1(name));
        // Tab moves to the next control instead of putting a tab character into the text.
        box->setTabChangesFocus(true);
        box->setFixedHeight(44);
        return box;
    };
    auto check = [](QWidget* parent, const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, parent);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    // The section flag decides whether SetEditMode locks the frame. The header passes false: its
    // boxes are read-only in any case, so it can stay enabled in both modes.
    auto frame = [this](const char* name, const QString& caption, const QRect& place, bool section = true) {
        auto* box = new QGroupBox(caption, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(place);
        if (section)
            m_sections << box;
        return box;
    };
    auto label = [](QWidget* parent, const QString& caption) { return new QLabel(caption, parent); };

    // Header.
    QGroupBox* header = frame("Frame2", QStringLiteral("PERSONAL INFORMATION"), twips(105, 120, 10095, 1590), false);
    auto* hg = new QGridLayout(header);
    hg->addWidget(label(header, QStringLiteral("Last Name:")), 0, 0);
    hg->addWidget(line(header, "txtLastName", 0, true), 0, 1);
    hg->addWidget(label(header, QStringLiteral("First Name:")), 0, 2);
    hg->addWidget(line(header, "txtFirstName", 0, true), 0, 3);
    hg->addWidget(label(header, QStringLiteral("Middle Name:")), 0, 4);
    hg->addWidget(line(header, "txtMiddleName", 0, true), 0, 5);
    hg->addWidget(label(header, QStringLiteral("Adm. No.:")), 1, 0);
    hg->addWidget(line(header, "txtAdmNum", 0, true), 1, 1);
    hg->addWidget(label(header, QStringLiteral("Hosp. No.:")), 1, 2);
    hg->addWidget(line(header, "txtHospNum", 0, true), 1, 3);
    hg->addWidget(label(header, QStringLiteral("Room No.:")), 1, 4);
    hg->addWidget(line(header, "txtRoomNum", 0, true), 1, 5);
    hg->addWidget(label(header, QStringLiteral("Age:")), 2, 0);
    hg->addWidget(line(header, "txtAge", 0, true), 2, 1);
    hg->addWidget(label(header, QStringLiteral("Sex:")), 2, 2);
    hg->addWidget(line(header, "txtSex", 0, true), 2, 3);

    // Assessment.
    // Taller than the design by the room below it, so every row of the
    // assessment shows whole at the default font.
    QGroupBox* assess = frame("fmeNutritionalAssesment", QStringLiteral("NUTRITIONAL ASSESMENT"), twips(105, 1850, 10095, 7945));
    auto* ag = new QGridLayout(assess);
    ag->addWidget(label(assess, QStringLiteral("Food/Nutrient/Energy Intake:")), 0, 0, 1, 2);
    ag->addWidget(label(assess, QStringLiteral("Present Diet:")), 1, 0);
    ag->addWidget(line(assess, "txtPresentDiet", 0, true), 1, 1, 1, 3);
    auto* intake = new QWidget(assess);
    auto* il = new QHBoxLayout(intake);
    il->setContentsMargins(0, 0, 0, 0);
    ag->addWidget(intake, 2, 0, 1, 4);
    ag->addWidget(label(assess, QStringLiteral("Physical Assesment:")), 3, 0);
    ag->addWidget(text(assess, "txtPhysicalAssesment"), 3, 1, 1, 3);
    ag->addWidget(label(assess, QStringLiteral("Functional Assesment:")), 4, 0);
    auto* functional = new QGroupBox(assess);
    functional->setObjectName(QStringLiteral("Frame1"));
    functional->setFlat(true);
    functional->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { border: none; }"));
    auto* fl = new QHBoxLayout(functional);
    fl->setContentsMargins(0, 0, 0, 0);
    ag->addWidget(functional, 4, 1, 1, 3);
    // Below the functional assessment the left half holds the entries and
    // the right half the laboratory grid, over the biochemical data.
    auto* left = new QWidget(assess);
    // The frame starts at 105 twips and the small laboratory grid at 5160, so 5055 twips, or 337
    // pixels at 15 twips each, lie between them. Taking off 14 leaves 323 pixels, which keeps the
    // entries clear of the grid as long as the layout's left margin is no wider than those 14.
    left->setFixedWidth(suite::ui::twipsToPixels(5160 - 105) - 14);
    auto* lg = new QGridLayout(left);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->setVerticalSpacing(2);
    // The two long captions take two lines, so the narrow half shows them whole.
    const char* problems[][2] = {{"txtChewingSwallowing", "Chewing/Swallowing\nDifficulties:"},
                                 {"txtConstipation", "Constipation:"},
                                 {"txtFoodAllergies", "Food allergies:"},
                                 {"txtFoodIntolerance", "Food Intolerance:"},
                                 {"txtDiarrhea", "Diarrhea:"}};
    // Counts the grid rows down the whole left half. The caption of a row uses the number and the
    // last widget of that row raises it, so new entries can be put in between without renumbering.
    int row = 0;
    for (const auto& p : problems) {
        lg->addWidget(label(left, QString::fromLatin1(p[1])), row, 0);
        lg->addWidget(line(left, p[0]), row++, 1, 1, 2);
    }
    lg->addWidget(label(left, QStringLiteral("Nutrient and Drug\nInteraction:")), row, 0);
    lg->addWidget(text(left, "txtNutritionandDrugInteraction"), row++, 1, 1, 2);
    // The fourth item marks a box as read-only with "r". Height, weight and BMI are filled from
    // the patient header, so of these four only the usual weight can be typed.
    const char* measures[][4] = {{"Height:", "txtHeight", "(cm)", "r"},
                                 {"Weight:", "txtWeight", "(kg)", "r"},
                                 {"Usual weight:", "txtUsualWeight", "(kg)", "w"},
                                 {"BMI:", "txtBMI", "", "r"}};
    for (const auto& m : measures) {
        lg->addWidget(label(left, QString::fromLatin1(m[0])), row, 0);
        // setMinimumWidth returns nothing, so the new box can't be passed on to addWidget in the
        // same expression and is fetched again by name.
        line(left, m[1], 20, m[3][0] == 'r')->setMinimumWidth(90);
        lg->addWidget(left->findChild<QLineEdit*>(QString::fromLatin1(m[1])), row, 1);
        lg->addWidget(label(left, QString::fromLatin1(m[2])), row++, 2);
    }
    lg->addWidget(label(left, QStringLiteral("Weight change:")), row, 0);
    line(left, "txtWeightChange", 20)->setMinimumWidth(90);
    lg->addWidget(left->findChild<QLineEdit*>(QStringLiteral("txtWeightChange")), row, 1);
    lg->addWidget(label(left, QStringLiteral("% over")), row++, 2);
    lg->addWidget(line(left, "txtWeightChangeWeeksMonths", 40), row, 1);
    left->findChild<QLineEdit*>(QStringLiteral("txtWeightChangeWeeksMonths"))->setAccessibleName(QStringLiteral("Weight change over weeks/months"));
    lg->addWidget(label(left, QStringLiteral("weeks/months")), row++, 2);
    // By now row is one past the last used row. This empty row takes the spare height, so the
    // entries stay packed at the top.
    lg->setRowStretch(row, 1);
    ag->addWidget(left, 5, 0, 1, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(label(assess, QStringLiteral("Biochemical Data")));
    // Keeps the middle of this column empty, because the laboratory grid lies over it, and pushes
    // %IBW and BP down below the grid.
    right->addStretch();
    auto* ibw = new QHBoxLayout;
    ibw->addWidget(label(assess, QStringLiteral("%IBW:")));
    ibw->addWidget(line(assess, "txtIBW", 20, true));
    right->addLayout(ibw);
    right->addWidget(label(assess, QStringLiteral("Others:")));
    auto* bp = new QHBoxLayout;
    bp->addWidget(label(assess, QStringLiteral("BP:")));
    bp->addWidget(line(assess, "txtBP", 20, true));
    right->addLayout(bp);
    ag->addLayout(right, 5, 2, 1, 2);
    for (const QString& name : kHiddenLabBoxes) {
        // The byte array with the name lives only until the end of this statement. That is enough
        // because line() copies it into the object name at once.
        auto* box = line(assess, ("txt" + name).toLatin1().constData(), 20);
        box->hide();
    }
    // Bound to a column of its own like the laboratory names above, so it needs a hidden box as
    // well.
    line(assess, "txtABG", 20)->hide();
    ag->setColumnStretch(1, 1);
    ag->setRowStretch(5, 1);

    // Risk category, scoring, status.
    QGroupBox* risk = frame("fmeNutritionRiskFactor", QStringLiteral("A nutrition risk factor with the following total score indicates:"),
                            twips(105, 9835, 10095, 825));
    auto* rl = new QHBoxLayout(risk);
    QGroupBox* scoring = frame("fmeScoring", QStringLiteral("SCORING NUTRITIONAL RISK RELATED FACTOR"), twips(10290, 120, 10095, 2130));
    auto* sg = new QGridLayout(scoring);
    sg->setVerticalSpacing(1);
    sg->addWidget(check(scoring, "chkScreeningCriteria", QStringLiteral("Screening criteria for potential nutritional risk (1 point)")), 0, 0, 1, 3);
    sg->addWidget(check(scoring, "chkIdealBodyWeight", QStringLiteral("<85% or> 130% Ideal Body Weight (1 point)")), 1, 0, 1, 3);
    sg->addWidget(check(scoring, "chkUnintentionalWeightLoss", QStringLiteral("Unintentional Weight Loss")), 2, 0);
    sg->addWidget(line(scoring, "txtWeightLoss", 20), 2, 1);
    sg->addWidget(label(scoring, QStringLiteral("%")), 2, 2);
    auto* over = new QHBoxLayout;
    over->addWidget(label(scoring, QStringLiteral("over")));
    over->addWidget(line(scoring, "txtWeeksMonths", 40));
    over->addWidget(label(scoring, QStringLiteral("weeks/months (2 points)")));
    sg->addLayout(over, 3, 0, 1, 3);
    sg->addWidget(check(scoring, "chkMechanicalDigestiveProblem", QStringLiteral("Mechanical/Digestive Problem (1 point)")), 0, 3, 1, 2);
    sg->addWidget(check(scoring, "chkLowAlbumin", QStringLiteral("Low Albumin (1 point)")), 1, 3, 1, 2);
    sg->addWidget(check(scoring, "chkSignificantLabResult", QStringLiteral("Significant Lab Result (1 point)")), 2, 3, 1, 2);
    sg->addWidget(check(scoring, "chkOthers1", QStringLiteral("Other/s (1 point)")), 3, 3, 1, 2);
    sg->addWidget(label(scoring, QStringLiteral("TOTAL POINTS:")), 4, 3, Qt::AlignRight);
    // Read-only because the risk factor handlers below work out the figure and write it here at
    // each tick.
    sg->addWidget(line(scoring, "txtTotalPoints", 10, true), 4, 4);
    QGroupBox* status = frame("fmeNutritionalStatus", QStringLiteral("NUTRITIONAL STATUS:"), twips(10290, 2415, 10095, 825));
    auto* stl = new QHBoxLayout(status);

    // Diagnosis.
    QGroupBox* diagnosis = frame("fmeNutritionDiagnosis", QStringLiteral("NUTRITION DIAGNOSIS (Problem, Etiology, Signs and Symptoms)"),
                                 twips(10290, 3360, 10125, 1350));
    auto* dg = new QGridLayout(diagnosis);
    dg->addWidget(line(diagnosis, "txtNutritionDiagnosis1"), 0, 0);
    diagnosis->findChild<QLineEdit*>(QStringLiteral("txtNutritionDiagnosis1"))->setAccessibleName(QStringLiteral("Problem"));
    dg->addWidget(label(diagnosis, QStringLiteral("related to")), 0, 1);
    dg->addWidget(line(diagnosis, "txtNutritionDiagnosis2"), 0, 2);
    dg->addWidget(label(diagnosis, QStringLiteral("as evidence by")), 1, 0, Qt::AlignRight);
    dg->addWidget(line(diagnosis, "txtNutritionDiagnosis3"), 1, 1, 1, 2);

    // Intervention.
    QGroupBox* intervention = frame("fmeNutritionIntervention", QStringLiteral("NUTRITION INTERVENTION"), twips(10290, 4725, 10095, 2595));
    auto* ig = new QGridLayout(intervention);
    ig->setVerticalSpacing(2);
    auto* shift = new QHBoxLayout;
    auto* chkShift = check(intervention, "chkShiftDiet", QStringLiteral("Shift Diet to"));
    shift->addWidget(chkShift);
    // The ID and the name show one choice. Only the ID is bound, to shiftDietID, and so reaches
    // the record; txtShiftDiet is there for display.
    auto* dietId = line(intervention, "txtDietID", 20);
    dietId->setMaximumWidth(60);
    shift->addWidget(dietId);
    auto* search = new QToolButton(intervention);
    search->setObjectName(QStringLiteral("cmdDietSearch"));
    search->setText(QStringLiteral("..."));
    shift->addWidget(search);
    auto* shiftName = line(intervention, "txtShiftDiet");
    shift->addWidget(shiftName);
    ig->addLayout(shift, 0, 0);
    ig->addWidget(check(intervention, "chkNutrtionEducation", QStringLiteral("Nutrition Education")), 1, 0);
    ig->addWidget(check(intervention, "chkRequestToLaboratoryData", QStringLiteral("Request for Laboratory Data")), 2, 0);
    ig->addWidget(check(intervention, "chkOthers2", QStringLiteral("Other/s")), 3, 0);
    ig->addWidget(text(intervention, "txtOthersIntervention"), 4, 0);
    const char* needs[][2] = {{"txtTotalEnergyRequirement", "Total Energy Requirement:"},
                              {"txtTotalCarbohydrates", "Total Carbohydrates:"},
                              {"txtTotalProtein", "Total Protein:"},
                              {"txtTotalFat", "Total Fat:"},
                              {"txtOthers", "Others (e.g. micronutrients):"}};
    for (int i = 0; i < 5; ++i) {
        ig->addWidget(label(intervention, QString::fromLatin1(needs[i][1])), i, 1);
        ig->addWidget(line(intervention, needs[i][0]), i, 2);
    }

    // Monitoring.
    QGroupBox* monitoring = frame("fmeNutritionMonitoring", QStringLiteral("NUTRITION MONITORING AND EVALUATION"),
                                  twips(10290, 7455, 10095, 1755));
    auto* mg = new QGridLayout(monitoring);
    mg->setVerticalSpacing(1);
    auto* adequacy = new QHBoxLayout;
    adequacy->addWidget(check(monitoring, "chkAdequacyofIntake", QStringLiteral("Adequacy of Intake:")));
    mg->addLayout(adequacy, 0, 0);
    mg->addWidget(check(monitoring, "chkGITolerance", QStringLiteral("GI Tolerance")), 1, 0);
    mg->addWidget(check(monitoring, "chkCompliancetoDiet", QStringLiteral("Compliance to Diet")), 0, 1);
    mg->addWidget(check(monitoring, "chkWeightChanges", QStringLiteral("Weight changes")), 1, 1);
    mg->addWidget(text(monitoring, "txtNutritionEvaluation"), 2, 0, 1, 2);
    monitoring->findChild<QPlainTextEdit*>(QStringLiteral("txtNutritionEvaluation"))->setAccessibleName(QStringLiteral("Evaluation"));

    // Option groups, each exclusive within its frame.
    QHash<QString, QBoxLayout*> groupLayouts{{QStringLiteral("FoodIntake"), il},
                                             {QStringLiteral("FunctionalAssesment"), fl},
                                             {QStringLiteral("NutritionRiskFactor"), rl},
                                             {QStringLiteral("NutritionalStatus"), stl},
                                             {QStringLiteral("AdequacyIntakeSelect"), adequacy}};
    // Each column listed by carePlanOptionGroups needs an entry in groupLayouts, because the
    // layout found for it is used without a null check. A new group therefore needs a layout here
    // as well as its options there.
    for (const OptionGroup& g : carePlanOptionGroups()) {
        const QString column = QString::fromLatin1(g.column);
        QBoxLayout* layout = groupLayouts.value(column);
        auto* group = new QButtonGroup(this);
        group->setObjectName(QStringLiteral("grp") + column);
        m_groups.insert(column, group);
        for (const OptionCode& o : g.options) {
            // The adequacy row was already added to the monitoring grid, so parentWidget finds the
            // monitoring frame through it. With its frame as parent, an option is locked and
            // unlocked together with the section.
            auto* option = new QRadioButton(QString::fromLatin1(o.caption), layout->parentWidget() ? layout->parentWidget() : this);
            option->setObjectName(QString::fromLatin1(o.option));
            layout->addWidget(option);
            group->addButton(option);
            const QString code = QString::fromLatin1(o.code);
            // Only switching on is recorded. When the choice moves from one option to another, the
            // new code replaces the old one under the same column, whichever signal comes first.
            // Unchecking alone leaves the code in place, which is why clearRecord empties m_codes
            // itself.
            connect(option, &QRadioButton::toggled, this, [this, column, code](bool on) {
                if (on)
                    m_codes[column] = code;
            });
        }
        layout->addStretch();
    }

    // Risk factors: the running total.
    for (const RiskFactor& f : riskFactors()) {
        // Each change adds or takes off the factor's own points, so a 2-point factor ticked at a
        // total of 3 gives 5, and unticked gives 3 again. toggled also fires for ticks changed in
        // code, so the total is right only if m_totalPoints is 0 whenever no box is ticked.
        auto* box = findChild<QCheckBox*>(QString::fromLatin1(f.box));
        const int points = f.points;
        connect(box, &QCheckBox::toggled, this, [this, points](bool on) {
            m_totalPoints += on ? points : -points;
            findChild<QLineEdit*>(QStringLiteral("txtTotalPoints"))->setText(QString::number(m_totalPoints));
        });
    }

    // Shift diet.
    connect(chkShift, &QCheckBox::toggled, this, [dietId, search, shiftName](bool on) {
        // This runs only when the tick changes, so Form_Load sets the starting state itself. A
        // tick set while the section is locked still counts: Qt keeps these controls disabled
        // through their parent and frees them once EDIT enables the section.
        dietId->setEnabled(on);
        search->setEnabled(on);
        shiftName->setEnabled(on);
    });
    connect(search, &QToolButton::clicked, this, [this] { cmdDietSearch_Click(); });
    // Lets the dialog see key presses before the name box does, so a diet is picked from the list
    // instead of typed.
    shiftName->installEventFilter(this);

    // Laboratory grid over the biochemical data.
    m_lab = new QTableWidget(this);
    // A child of the dialog, not of the assessment frame. It can therefore lie over that frame and
    // still take scrolling and double-clicks while the sections are locked.
    m_lab->setObjectName(QStringLiteral("mshLabExam"));
    m_lab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lab->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lab->verticalHeader()->hide();
    // A double-click switches between the small grid and one that covers the whole assessment
    // frame. Both ways go through placeLabGrid, which empties the table, so the results are read
    // again each time.
    connect(m_lab, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_labGridEnlarged)
            InitLabExamGrid();
        else {
            placeLabGrid(true);
            LoadPatientLabExams();
            m_labGridEnlarged = true;
        }
    });

    // Buttons.
    const struct {
        // The index is the contract with cmdSelect_Click: 0 saves, 1 cancels, 2 edits, 3 prints
        // and 4 exits. SetEditMode also finds the buttons by it, so the order on screen can change
        // but the numbers can't.
        int index;
        const char* caption;
        int left;
        int top;
    } buttons[] = {{2, "EDIT", 10440, 9360}, {3, "PRINT", 12480, 9360}, {0, "SAVE", 14520, 9360}, {1, "CANCEL", 16560, 9345},
                   {4, "EXIT", 18600, 9360}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromLatin1(b.caption), this);
        button->setObjectName(QStringLiteral("cmdSelect_%1").arg(b.index));
        button->setGeometry(twips(b.left, b.top, 1695, 645));
        // In a QDialog, Enter in an entry box would otherwise press an auto-default button, and
        // could save or print by accident.
        button->setAutoDefault(false);
        const int index = b.index;
        connect(button, &QPushButton::clicked, this, [this, index] { cmdSelect_Click(index); });
        m_buttons.insert(index, button);
    }
}

// A character typed into the diet name opens the diet pick list unfiltered.
bool frmNutritionalCarePlanNew::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("txtShiftDiet")) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrow keys carry no text, and Tab's text is not printable, so moving about still works.
        // Backspace has to be named because its text is a control character and fails the isPrint
        // test.
        if (!key->text().isEmpty() && (key->text().at(0).isPrint() || key->key() == Qt::Key_Backspace)) {
            cmdDietSearch_Click();
            // Swallows the key, so the character that opened the list does not land in the name
            // box afterwards.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Brings the form to its locked starting state, both on opening and after CANCEL. The order
// counts: clearRecord also blanks boxes that LoadPatientInfo fills, such as height and BMI, and
// the present diet and laboratory loads read the admission number from the txtAdmNum box that
// LoadPatientInfo sets.
void frmNutritionalCarePlanNew::Form_Load()
{
    // On a new form the shift diet box is already unticked, so unticking it in clearRecord sends
    // no signal and its handler would not disable these three.
    for (const char* name : {"txtDietID", "cmdDietSearch", "txtShiftDiet"})
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(false);
    clearRecord();
    SetEditMode(false);
    LoadPatientInfo();
    LoadPatientNutritionalCarePlan();
    LoadPresentDiet();
    InitLabExamGrid();
}

// Empties the record's controls and the state behind them, so that nothing from an earlier load or
// dropped edit gets into the next save. The header boxes, whose parent is Frame2, are skipped;
// LoadPatientInfo overwrites them.
void frmNutritionalCarePlanNew::clearRecord()
{
    const auto boxes = findChildren<QLineEdit*>();
    for (QLineEdit* box : boxes)
        if (!box->parentWidget() || box->parentWidget()->objectName() != QLatin1String("Frame2"))
            box->clear();
    for (QPlainTextEdit* box : findChildren<QPlainTextEdit*>())
        box->clear();
    for (QCheckBox* box : findChildren<QCheckBox*>())
        box->setChecked(false);
    for (QButtonGroup* group : std::as_const(m_groups)) {
        // An exclusive group does not let its checked button be unchecked, so the rule is lifted
        // while the group is cleared and put back afterwards.
        group->setExclusive(false);
        for (QAbstractButton* b : group->buttons())
            b->setChecked(false);
        group->setExclusive(true);
    }
    m_codes.clear();
    // Must follow the unticking above, which takes points off through the toggled handlers; reset
    // earlier, the total would end up below zero. Those handlers also write a number into the
    // points box, so it is cleared again here to show blank rather than 0.
    m_totalPoints = 0;
    findChild<QLineEdit*>(QStringLiteral("txtTotalPoints"))->clear();
    m_strLoadedHeight.clear();
    m_strLoadedWeight.clear();
}

// Locks or unlocks the sections as whole frames. Enabling a frame does not enable a child that was
// disabled on its own, so the shift diet controls stay off until their box is ticked.
void frmNutritionalCarePlanNew::SetEditMode(bool on)
{
    for (QGroupBox* section : std::as_const(m_sections))
        section->setEnabled(on);
    // SAVE and CANCEL work only during editing and EDIT only outside it. PRINT and EXIT are not
    // switched here, so PRINT looks at m_editMode to learn whether there are edits to store.
    m_buttons.value(0)->setEnabled(on);
    m_buttons.value(1)->setEnabled(on);
    m_buttons.value(2)->setEnabled(!on);
    m_editMode = on;
}

// Puts the form's name before the procedure, so a message reads like
// frmNutritionalCarePlanNew.LoadPatientInfo. Control then returns to the caller, which must cope
// with the missing result.
void frmNutritionalCarePlanNew::reportError(const QString& description, const QString& procedure)
{
    dietary::ShowApplicationError(description, QStringLiteral("frmNutritionalCarePlanNew.") + procedure, 0);
}

// Fills the patient header and the measured values, and records in m_headerFound whether the
// admission exists. SAVE and PRINT depend on that flag through refuseWithoutAdmission.
void frmNutritionalCarePlanNew::LoadPatientInfo()
{
    CarePlanHeader h;
    try {
        // If the query throws, h stays as it was constructed and the code below still runs, so the
        // boxes are overwritten from an empty header and no longer show the values of an earlier
        // load.
        h = loadCarePlanHeader(dietary::currentConnection(), m_idNum);
    } catch (const suite::db::DbError& e) {
        reportError(e.description(), QStringLiteral("LoadPatientInfo"));
    }
    m_headerFound = h.found;
    const QList<QPair<const char*, QString>> values{
        {"txtLastName", h.LastName}, {"txtFirstName", h.FirstName}, {"txtMiddleName", h.MiddleName},
        {"txtAge", h.Age},           {"txtAdmNum", h.IdNum},        {"txtHospNum", h.HospNum},
        {"txtRoomNum", h.RoomID},    {"txtSex", h.Sex},             {"txtBMI", h.BMI},
        {"txtIBW", h.IdealBW},       {"txtHeight", h.Height},       {"txtWeight", h.Weight},
        {"txtBP", h.bp}};
    for (const auto& [name, value] : values)
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(value);
    m_strLoadedHeight = h.Height;
    m_strLoadedWeight = h.Weight;
}

// Turns a stored code back into a checked option. Checking it fires toggled, which puts the code
// into m_codes, so a plan that is loaded and saved untouched keeps its choice. A code that matches
// no option leaves the group without a selection.
void frmNutritionalCarePlanNew::selectCode(const QString& column, const QString& code)
{
    for (const OptionGroup& g : carePlanOptionGroups())
        if (QString::fromLatin1(g.column) == column)
            for (const OptionCode& o : g.options)
                if (QString::fromLatin1(o.code) == code)
                    findChild<QRadioButton*>(QString::fromLatin1(o.option))->setChecked(true);
}

void frmNutritionalCarePlanNew::LoadPatientNutritionalCarePlan()
{
    try {
        const auto row = loadCarePlan(dietary::currentConnection(), kCarePlanNewTable, m_idNum);
        // An admission without a stored plan is a normal case: the form stays blank, as
        // clearRecord left it, ready for a first entry.
        if (!row)
            return;
        applyRecord(this, bindings(), *row, [this](const QString& column, const QString& code) { selectCode(column, code); });
        // A stored ID of 0 is shown as an empty box instead of as a diet number.
        if (row->text(QStringLiteral("shiftDietID")) == QLatin1String("0"))
            findChild<QLineEdit*>(QStringLiteral("txtDietID"))->clear();
        // The diet name comes with the loaded row but is not in bindings(), so applyRecord does
        // not fill it.
        findChild<QLineEdit*>(QStringLiteral("txtShiftDiet"))->setText(row->text(QStringLiteral("ShiftDietName")));
    } catch (const suite::db::DbError& e) {
        reportError(e.description(), QStringLiteral("LoadPatientNutritionalCarePlan"));
    }
}

// Shows the diet the patient is on now, which is not part of the stored plan. If the admission is
// not found, the box stays blank without a message.
void frmNutritionalCarePlanNew::LoadPresentDiet()
{
    const QString adm = findChild<QLineEdit*>(QStringLiteral("txtAdmNum"))->text();
    try {
        auto& searcher = dietary::objDietSearcher();
        if (!searcher.PatientListing(adm, stInpatient, true))
            return;
        // A discharge date means the stay is over, so the user is warned and the present diet
        // stays blank. Only this step stops; Form_Load goes on to the laboratory grid.
        if (!searcher.Inpatient().DcrDate().isEmpty()) {
            suite::ui::message(QStringLiteral("Cannot update diet because the patient is already discharged."), QMessageBox::Ok,
                               QString(), QMessageBox::Warning, this);
            return;
        }
        findChild<QLineEdit*>(QStringLiteral("txtPresentDiet"))->setText(searcher.Inpatient().Diet());
    } catch (const suite::db::DbError& e) {
        reportError(e.description(), QStringLiteral("LoadPresentDiet"));
    }
}

// Places the grid in its small or enlarged position and empties it. It loads no rows, so
// LoadPatientLabExams must follow each call.
void frmNutritionalCarePlanNew::placeLabGrid(bool enlarged)
{
    m_lab->setGeometry(enlarged ? twips(105, 1850, 10095, 7945) : twips(5160, 4560, 5055, 3375));
    // clear() drops the headings along with the cells, and headings can only be set on columns
    // that exist. So the clearing and the column count come before the labels.
    m_lab->clear();
    m_lab->setColumnCount(5);
    m_lab->setRowCount(0);
    m_lab->setHorizontalHeaderLabels({QStringLiteral("  "), QStringLiteral("LabExam"), QStringLiteral(" Lab Result Name "),
                                      QStringLiteral(" Result    "), QStringLiteral(" Unit")});
    // Widths are in twips, with the first belonging to the hidden column. The small set adds up to
    // 6200 in a grid 5055 wide, so it scrolls sideways; the enlarged set makes 10200 against
    // 10095.
    const QList<int> widths = enlarged ? QList<int>{0, 4000, 4000, 1200, 1000} : QList<int>{0, 2000, 2000, 1200, 1000};
    m_lab->setColumnHidden(0, true);
    for (int c = 1; c < 5; ++c)
        m_lab->setColumnWidth(c, suite::ui::twipsToPixels(widths[c]));
    // The grid and the assessment frame are siblings that overlap, so the grid has to be on top to
    // be seen and clicked.
    m_lab->raise();
}

// Returns the grid to its small place with fresh results. Form_Load uses it too, so CANCEL also
// shrinks an enlarged grid.
void frmNutritionalCarePlanNew::InitLabExamGrid()
{
    placeLabGrid(false);
    LoadPatientLabExams();
    m_labGridEnlarged = false;
}

// Fills the grid for the admission number in the header box, using the columns placeLabGrid has
// set up. If the query fails, rows stays empty and the grid shows no results, not old ones.
void frmNutritionalCarePlanNew::LoadPatientLabExams()
{
    QVector<LabValueRow> rows;
    try {
        rows = loadLabValues(dietary::currentConnection(), findChild<QLineEdit*>(QStringLiteral("txtAdmNum"))->text());
    } catch (const suite::db::DbError& e) {
        reportError(e.description(), QStringLiteral("LoadPatientLabExams"));
    }
    m_lab->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The blank first cell keeps the values in line with the five columns, of which the first
        // is hidden. The table takes ownership of the items made from these cells.
        const QStringList cells{QString(), rows[r].LabExam, rows[r].LabResultName, rows[r].Result, rows[r].Unit};
        for (int c = 0; c < cells.size(); ++c)
            m_lab->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

// Opens the diet pick list, from the search button or from a key typed in the name box. The name
// is cleared beforehand and written again only when a diet is picked.
void frmNutritionalCarePlanNew::cmdDietSearch_Click()
{
    auto* name = findChild<QLineEdit*>(QStringLiteral("txtShiftDiet"));
    name->clear();
    try {
        auto& searcher = dietary::objDietSearcher();
        if (searcher.SearchListing(QString(), 301, true)) {
            name->setText(searcher.Diet().Diet());
            // The ID is set together with the name because it is the ID that gets saved for the
            // shift diet.
            findChild<QLineEdit*>(QStringLiteral("txtDietID"))->setText(searcher.Diet().DietID());
        }
    } catch (const suite::db::DbError& e) {
        reportError(e.description(), QStringLiteral("cmdDietSearch_Click"));
    }
}

// Returns true when the action must stop, after telling the user. An admission number alone is not
// enough: the header must also have been found, or there would be no known patient to store or
// print a plan for.
bool frmNutritionalCarePlanNew::refuseWithoutAdmission()
{
    if (m_headerFound && !m_idNum.trimmed().isEmpty())
        return false;
    suite::ui::message(QStringLiteral("Please select a patient first."), QMessageBox::Ok, QStringLiteral("Message"),
                       QMessageBox::Information, this);
    return true;
}

// Checks the number entries, gathers the columns and stores them. Returns true only after the
// store went through; the message or error has been shown by then in the other cases. The
// admission is not checked here, so callers run refuseWithoutAdmission first.
bool frmNutritionalCarePlanNew::SaveNutritionalCarePlan()
{
    // Weights, changes and their weeks are numbers before they are stored
    // and printed.
    if (const RefusedEntry refused = refusedNumberEntry(this, bindings()); refused.box) {
        suite::ui::message(refused.message, QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information, this);
        // Takes the user straight to the entry that was refused. Nothing has been stored at this
        // point.
        refused.box->setFocus();
        return false;
    }
    CarePlanSave save;
    save.table = kCarePlanNewTable;
    save.idNum = m_idNum.trimmed();
    save.hospNum = findChild<QLineEdit*>(QStringLiteral("txtHospNum"))->text().trimmed();
    // The radio-button columns have no control to read, so the callback supplies their codes. A
    // group without a choice has no entry in m_codes and yields an empty string.
    save.columns = collectRecord(this, bindings(), [this](const QString& column) { return m_codes.value(column); });
    try {
        saveCarePlan(dietary::currentConnection(), save, dietary::session().audit());
    } catch (const suite::db::DbError& e) {
        reportError(e.description(), QStringLiteral("SaveNutritionalCarePlan"));
        // The false result keeps the caller from reporting success and closing, so the entries
        // stay on the form for another try.
        return false;
    }
    return true;
}

// Hands the report the admission number, not the form's contents, so edits not yet saved do not
// appear on paper. The other values are the user's name, left empty when nobody is set as current
// user, and the hospital's name and address.
void frmNutritionalCarePlanNew::printPlan()
{
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("NutritionCarePlanNew.rpt")),
                            {m_idNum, dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeName() : QString(),
                             dietary::session().strHospitalName, dietary::session().strHospitalAddress});
    modGlobals::Show_Report(false, QStringLiteral("Nutrition Care Plan"));
}

// Handles the buttons by the index given in buildForm.
void frmNutritionalCarePlanNew::cmdSelect_Click(int index)
{
    using QMB = QMessageBox;
    switch (index) {
    case 2: // EDIT: the stored shift diet stays as loaded
        SetEditMode(true);
        break;
    case 0: // SAVE
        // The left side is tested first, so without a valid admission no save is tried. Either
        // refusal has already shown its own message and leaves the form open.
        if (refuseWithoutAdmission() || !SaveNutritionalCarePlan())
            return;
        suite::ui::message(QStringLiteral("Successfully saved,nutritional care plan."), QMB::Ok, QString(), QMB::Information, this);
        close();
        break;
    case 1: // CANCEL
        if (suite::ui::message(QStringLiteral("Data will not be saved. Are you sure to cancel?"), QMB::Yes | QMB::No, kCaption,
                               QMB::Warning, this) != QMB::Yes)
            return;
        // Reloads everything instead of undoing single edits, and ends with the sections locked
        // again.
        Form_Load();
        break;
    case 3: { // PRINT
        if (refuseWithoutAdmission())
            return;
        // Three ways lead on from here. In view mode the plan prints and the form closes. In edit
        // mode, Yes saves, prints and closes, while No prints what is stored and keeps the form
        // open. A failed save prints nothing.
        bool closeAfter = true;
        if (m_editMode) {
            if (suite::ui::message(QStringLiteral("New data will be saved, do you want to continue?"), QMB::Yes | QMB::No, kCaption,
                                   QMB::Warning, this) == QMB::Yes) {
                if (!SaveNutritionalCarePlan())
                    return;
                suite::ui::message(QStringLiteral("Successfully saved,nutritional care plan."), QMB::Ok, QString(),
                                   QMB::Information, this);
            } else {
                closeAfter = false; // the stored plan prints; the edits stay on the form
            }
        }
        // The form can be destroyed while the report is up, so the pointer, which would then turn
        // null, is tested before the form is touched again.
        QPointer<frmNutritionalCarePlanNew> self(this);
        // Takes the form off the screen before the report shows. It must still exist for
        // printPlan, so the real close waits until afterwards; close() also works on a hidden
        // window and triggers the deletion.
        if (closeAfter)
            hide();
        printPlan();
        if (self && closeAfter)
            close();
        break;
    }
    case 4: // EXIT
        // The question comes in view mode as well, since EXIT does not look at m_editMode.
        if (suite::ui::message(QStringLiteral("Data will not be saved. Are you sure to cancel?"), QMB::Yes | QMB::No, kCaption,
                               QMB::Warning, this) == QMB::Yes)
            close();
        break;
    default:
        break;
    }
}
