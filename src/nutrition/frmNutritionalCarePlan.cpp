/*
 * Builds and runs a one-at-a-time dialog that shows a patient's header and stored care plan, lets
 * both be edited, and saves and prints the result. One table, bindings(), ties database columns to
 * widgets by object name, and the load, the number check and the save all walk it, so a name given
 * in buildForm must agree with it. Show sets the patient number before Form_Load, because both
 * loads read m_idNum. Key presses are filtered as they are typed and the values are checked again
 * on save. A successful save closes the dialog and then opens the report.
 */
#include "nutrition/frmNutritionalCarePlan.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "nutrition/CarePlanRules.h"
#include "nutrition/NutritionQueries.h"
#include "nutrition/RecordBinding.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace nutrition;

namespace {

// The table is shared by applyRecord on load, collectRecord on save and refusedNumberEntry before
// a save, so one new row here serves all three. The second member is a Qt object name and must
// match a name that buildForm sets, including the index suffix: APEGJ goes with chkAccessRoute_6,
// the seventh caption of the access list. Height and weight have no row here; they travel through
// the measure members of CarePlanSave.
const QVector<ColumnBinding>& bindings()
{
    // Being a function-local static, the list is built on the first call and the same reference is
    // handed out afterwards. The kind must suit the widget: Tick rows name check boxes or radio
    // buttons, and SignedNumber stands on the one box whose key filter lets a minus through. The
    // UserID row has no widget, hence its null name.
    static const QVector<ColumnBinding> b{
        {"ActualWeight", "txtActualWeight", FieldKind::Number},
        {"IdealBodyWeight", "txtIdealBodyWeight", FieldKind::SignedNumber},
        {"CorrectedBodyWeight", "txtCorrectedBodyWeight", FieldKind::Number},
        {"CaloricFactor", "txtCaloricFactor", FieldKind::Number},
        {"ProteinFactor", "txtProteinFactor", FieldKind::Number},
        {"CaloricFactorRemarks", "txtCaloricFactorRemarks", FieldKind::FreeText},
        {"ProteinFactorRemarks", "txtProteinFactorRemarks", FieldKind::FreeText},
        {"EStandardDose", "btnElectrolytes_0", FieldKind::Tick},
        {"ESpecific", "btnElectrolytes_1", FieldKind::Tick},
        {"ERemarks", "txtERemarks", FieldKind::FreeText},
        {"VStandardDose", "btnVitamins_0", FieldKind::Tick},
        {"VSpecific", "btnVitamins_1", FieldKind::Tick},
        {"VREmarks", "txtVRemarks", FieldKind::FreeText},
        {"TStandardDose", "btnTraceElements_0", FieldKind::Tick},
        {"TSpecific", "btnTraceElements_1", FieldKind::Tick},
        {"TRemarks", "txtTRemarks", FieldKind::FreeText},
        {"PGlutamine", "chkPharmaco_0", FieldKind::Tick},
        {"POmega3FattyAcid", "chkPharmaco_1", FieldKind::Tick},
        {"PAntiOxidants", "chkPharmaco_2", FieldKind::Tick},
        {"PStandardDose", "chkPharmaco_3", FieldKind::Tick},
        {"PSpecific", "chkPharmaco_4", FieldKind::Tick},
        {"PRemarks", "txtPRemarks", FieldKind::FreeText},
        {"FStandardDiet", "chkFormulation_0", FieldKind::Tick},
        {"FStandardDietSpecifics", "txtFStandardSpecifics", FieldKind::FreeText},
        {"FSpecificDiet", "chkFormulation_1", FieldKind::Tick},
        {"FSpecificDietSpecifics", "txtFSpecificSpecifics", FieldKind::FreeText},
        {"FOralDiet", "chkFormulation_2", FieldKind::Tick},
        {"FOralDietSpecifics", "txtFOralSpecifics", FieldKind::FreeText},
        {"FEnteralDiet", "chkFormulation_3", FieldKind::Tick},
        {"FEnteralDietSpecifics", "txtFEnteralSpecifics", FieldKind::FreeText},
        {"FParentalNutrition", "chkFormulation_4", FieldKind::Tick},
        {"FParentalNutritionSpecifics", "txtFParentalSpecifics", FieldKind::FreeText},
        {"FRemarks", "txtFRemarks", FieldKind::FreeText},
        {"AOral", "chkAccessRoute_0", FieldKind::Tick},
        {"ANGT", "chkAccessRoute_1", FieldKind::Tick},
        {"APEG", "chkAccessRoute_2", FieldKind::Tick},
        {"APeripheralParental", "chkAccessRoute_3", FieldKind::Tick},
        {"ASurgicalGastronomy", "chkAccessRoute_4", FieldKind::Tick},
        {"AJejunostomy", "chkAccessRoute_5", FieldKind::Tick},
        {"APEGJ", "chkAccessRoute_6", FieldKind::Tick},
        {"ACentralParental", "chkAccessRoute_7", FieldKind::Tick},
        {"ARemarks", "txtARemarks", FieldKind::FreeText},
        {"DEnteral", "btnDeliveryMethod_0", FieldKind::Tick},
        {"DEnteralBolus", "btnDeliveryEnteral_0", FieldKind::Tick},
        {"DEnteralGravity", "btnDeliveryEnteral_1", FieldKind::Tick},
        {"DEnteralEnteralPump", "btnDeliveryEnteral_2", FieldKind::Tick},
        {"DParentalNutrition", "btnDeliveryMethod_1", FieldKind::Tick},
        {"DRemarks", "txtDRemarks", FieldKind::FreeText},
        {"MCalorieCount", "chkMonitoring_0", FieldKind::Tick},
        {"MCalorieCountRemarks", "txtMCRemarks", FieldKind::FreeText},
        {"MWeight", "chkMonitoring_1", FieldKind::Tick},
        {"MWeightRemarks", "txtMWRemarks", FieldKind::FreeText},
        {"MSerumAlbumin", "chkMonitoring_2", FieldKind::Tick},
        {"MSerumAlbuminRemarks", "txtMSRemarks", FieldKind::FreeText},
        {"MOthers", "chkMonitoring_3", FieldKind::Tick},
        {"MOthersDetails", "txtMODetails", FieldKind::FreeText},
        {"MOthersRemarks", "txtMORemarks", FieldKind::FreeText},
        {"UserID", nullptr, FieldKind::Employee},
    };
    return b;
}

// Membership here decides two things: which boxes get the event filter when they are built, and
// which ones the filter then restricts. A new numeric box has to be listed here as well as in
// bindings(), or it will take any character as it is typed.
const QStringList kNumberBoxes{QStringLiteral("txtActualWeight"),        QStringLiteral("txtIdealBodyWeight"),
                               QStringLiteral("txtCorrectedBodyWeight"), QStringLiteral("txtCaloricFactor"),
                               QStringLiteral("txtProteinFactor"),       QStringLiteral("txtHeight"),
                               QStringLiteral("txtWeight")};

// A QPointer turns null by itself when the form is destroyed, so no close path has to reset it and
// a later Show builds a new form.
QPointer<frmNutritionalCarePlan>& instance()
{
    static QPointer<frmNutritionalCarePlan> form;
    return form;
}

} // namespace

frmNutritionalCarePlan::frmNutritionalCarePlan(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNutritionalCarePlan"));
    setWindowTitle(QStringLiteral("Nutritional Care Plan"));
    // Customizing the hints and asking for the title alone gives a title bar without a close
    // button, so the Exit button is the visible way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildForm();
}

// Gives null when no form is open; callers must test for that.
frmNutritionalCarePlan* frmNutritionalCarePlan::openInstance() { return instance().data(); }

// While a form is open it is only brought to the front, and input is not read, so the patient and
// any unsaved entries on it stay. Otherwise the order matters: the number must be set before
// Form_Load, which uses it for both queries, and the form is shown once it is filled.
void frmNutritionalCarePlan::Show(const dietary::PatientInput& input)
{
    if (auto* open = instance().data()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* form = new frmNutritionalCarePlan(nullptr);
    // The form has no parent to own it, so closing is what frees it, and that in turn empties the
    // pointer held by instance().
    form->setAttribute(Qt::WA_DeleteOnClose);
    instance() = form;
    form->setIdNum(input.IdNum);
    form->Form_Load();
    form->show();
    if (auto* first = form->findChild<QLineEdit*>(QStringLiteral("txtActualWeight")))
        first->setFocus();
}

// Creates every widget in code and gives each input the object name by which the rest of the class
// finds it. Those lookups use findChild results without a null test, so renaming or removing a box
// here means changing its users too.
void frmNutritionalCarePlan::buildForm()
{
    auto* outer = new QGridLayout(this);
    // Makes a named line edit. A maxLength of 0 leaves Qt's own limit in place, and the number
    // filter is attached by name, so the name has to be in kNumberBoxes before a box is guarded.
    auto line = [this](QWidget* parent, const QString& name, int maxLength = 0, bool readOnly = false) {
        auto* box = new QLineEdit(parent);
        box->setObjectName(name);
        if (maxLength > 0)
            box->setMaxLength(maxLength);
        box->setReadOnly(readOnly);
        if (kNumberBoxes.contains(name))
            box->installEventFilter(this);
        return box;
    };
    auto text = [](QWidget* parent, const QString& name) {
        auto* box = new QPlainTextEdit(parent);
        box->setObjectName(name);
        box->setFixedHeight(40);
        return box;
    };

    auto* header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("fmeHeader"));
    auto* hg = new QGridLayout(header);
    const struct {
        const char* caption;
        const char* name;
        int maxLength;
        bool readOnly;
        const char* unit;
    } headerBoxes[] = {{"Last Name ", "txtLastName", 30, true, nullptr},  {"First Name  ", "txtFirstName", 30, true, nullptr},
                       {"Middle Name ", "txtMiddleName", 30, true, nullptr}, {"Adm. No.", "txtAdmNo", 20, true, nullptr},
                       {"Hosp. No.", "txtHospNo", 15, true, nullptr},      {"Room No.", "txtRoomNo", 0, true, nullptr},
                       {"Height", "txtHeight", 20, false, "cm"},          {"Weight", "txtWeight", 20, false, "kg"},
                       {"BMI", "txtBMI", 0, true, nullptr}};
    // Three label and box pairs go on each row, so a pair takes two grid columns. Weight, at i =
    // 7, lands on row 7 / 3 = 2 with its label in column (7 % 3) * 2 = 2 and its box in column 3.
    // The bound of 9 must follow the length of headerBoxes.
    for (int i = 0; i < 9; ++i) {
        const auto& b = headerBoxes[i];
        hg->addWidget(new QLabel(QString::fromLatin1(b.caption), header), i / 3, (i % 3) * 2);
        QLineEdit* box = line(header, QString::fromLatin1(b.name), b.maxLength, b.readOnly);
        if (!b.unit) {
            hg->addWidget(box, i / 3, (i % 3) * 2 + 1);
            continue;
        }
        // The measure with its unit after the box.
        auto* measure = new QHBoxLayout;
        measure->addWidget(box);
        measure->addWidget(new QLabel(QString::fromLatin1(b.unit), header));
        hg->addLayout(measure, i / 3, (i % 3) * 2 + 1);
    }
    outer->addWidget(header, 0, 0);

    auto* plan = new QGroupBox(QStringLiteral("Nutritional Care Plan"), this);
    plan->setObjectName(QStringLiteral("fmePlan"));
    auto* pg = new QGridLayout(plan);
    pg->setVerticalSpacing(2);
    int row = 0;
    // Takes row by reference, so the caption lands on whatever row is current. Each section must
    // advance row exactly once, after its last widget is placed, or the next section would overlap
    // it.
    auto rowLabel = [&](const QString& caption) { pg->addWidget(new QLabel(caption, plan), row, 0, Qt::AlignTop); };
    // Lays out one numeric line and moves row on at its end. An empty unit or an empty remarks
    // name leaves that part out, as the three weights do with their remarks.
    auto valueRow = [&](const QString& caption, const QString& box, const QString& unit, const QString& remarks) {
        rowLabel(caption);
        auto* l = new QHBoxLayout;
        auto* value = line(plan, box, 20);
        value->setMaximumWidth(120);
        l->addWidget(value);
        if (!unit.isEmpty())
            l->addWidget(new QLabel(unit, plan));
        l->addStretch();
        pg->addLayout(l, row, 1);
        if (!remarks.isEmpty()) {
            pg->addWidget(new QLabel(QStringLiteral("Remarks"), plan), row, 2);
            pg->addWidget(line(plan, remarks), row, 3);
        }
        ++row;
    };
    valueRow(QStringLiteral("Actual Weight"), QStringLiteral("txtActualWeight"), QStringLiteral("kg"), {});
    valueRow(QStringLiteral("Ideal Weight"), QStringLiteral("txtIdealBodyWeight"), QStringLiteral("kg"), {});
    valueRow(QStringLiteral("Corrected Weight"), QStringLiteral("txtCorrectedBodyWeight"), QStringLiteral("kg"), {});
    valueRow(QStringLiteral("Caloric factor"), QStringLiteral("txtCaloricFactor"), {}, QStringLiteral("txtCaloricFactorRemarks"));
    valueRow(QStringLiteral("Protein factor"), QStringLiteral("txtProteinFactor"), {}, QStringLiteral("txtProteinFactorRemarks"));

    // Builds a row of radio buttons or check boxes named array_0, array_1 and so on, the form
    // bindings() expects. The order of the captions therefore decides which column a button is
    // stored in: swapping "Standard Dose" and "Specific" would swap the stored meaning.
    auto choices = [&](const QString& array, const QStringList& captions, bool options) {
        auto* l = new QHBoxLayout;
        QList<QAbstractButton*> group;
        for (int i = 0; i < captions.size(); ++i) {
            QAbstractButton* b = options ? static_cast<QAbstractButton*>(new QRadioButton(captions[i], plan))
                                         : static_cast<QAbstractButton*>(new QCheckBox(captions[i], plan));
            b->setObjectName(QStringLiteral("%1_%2").arg(array).arg(i));
            if (options) {
                // All the radio buttons share plan as their parent, so Qt's automatic exclusion
                // would treat them as one group, and choosing a vitamin dose would clear the
                // electrolyte dose. With it off, optionToggled keeps each group exclusive.
                b->setAutoExclusive(false); // a click on the chosen option clears the group
                // The handler outlives this lambda, so it captures the button by value and not by
                // reference.
                connect(b, &QAbstractButton::toggled, this, [this, b](bool on) { optionToggled(b, on); });
            }
            l->addWidget(b);
            group << b;
        }
        // optionToggled finds a button's siblings by searching these lists; a radio group left out
        // of them would allow several choices at once.
        if (options)
            m_optionGroups << group;
        l->addStretch();
        return l;
    };
    const QStringList dose{QStringLiteral("Standard Dose"), QStringLiteral("Specific")};
    for (const auto& [caption, array, remarks] :
         {std::tuple{QStringLiteral("Electorlytes"), QStringLiteral("btnElectrolytes"), QStringLiteral("txtERemarks")},
          std::tuple{QStringLiteral("Vitamins"), QStringLiteral("btnVitamins"), QStringLiteral("txtVRemarks")},
          std::tuple{QStringLiteral("Trace Elements"), QStringLiteral("btnTraceElements"), QStringLiteral("txtTRemarks")}}) {
        rowLabel(caption);
        pg->addLayout(choices(array, dose, true), row, 1);
        pg->addWidget(new QLabel(QStringLiteral("Remarks"), plan), row, 2);
        // The increment sits in the last call for the row, after the label, the choices and the
        // remarks caption have used the old value.
        pg->addWidget(line(plan, remarks), row++, 3);
    }
    rowLabel(QStringLiteral("Pharmaco Nutrition"));
    pg->addLayout(choices(QStringLiteral("chkPharmaco"),
                          {QStringLiteral("Glutamine"), QStringLiteral("Omega-3-Fatty Acid"), QStringLiteral("Anti Oxidants"),
                           QStringLiteral("Standard Dose"), QStringLiteral("Specific")},
                          false),
                  row, 1);
    pg->addWidget(new QLabel(QStringLiteral("Remarks"), plan), row, 2);
    pg->addWidget(text(plan, QStringLiteral("txtPRemarks")), row++, 3);

    rowLabel(QStringLiteral("Formulation"));
    auto* formulation = new QGridLayout;
    const QStringList fCaptions{QStringLiteral("Standard Diet"), QStringLiteral("Specific Diet"), QStringLiteral("Oral Diet"),
                                QStringLiteral("Enteral Diet"), QStringLiteral("Parental Nutrition")};
    const QStringList fSpecifics{QStringLiteral("txtFStandardSpecifics"), QStringLiteral("txtFSpecificSpecifics"),
                                 QStringLiteral("txtFOralSpecifics"), QStringLiteral("txtFEnteralSpecifics"),
                                 QStringLiteral("txtFParentalSpecifics")};
    formulation->addWidget(new QLabel(QStringLiteral("Specifics"), plan), 0, 1);
    // Row 0 of this inner grid holds the "Specifics" heading, so choice i goes on row i + 1. The
    // captions, the specifics names and the chkFormulation_ numbers run in parallel and must be
    // reordered together.
    for (int i = 0; i < 5; ++i) {
        auto* b = new QCheckBox(fCaptions[i], plan);
        b->setObjectName(QStringLiteral("chkFormulation_%1").arg(i));
        formulation->addWidget(b, i + 1, 0);
        formulation->addWidget(line(plan, fSpecifics[i]), i + 1, 1);
    }
    pg->addLayout(formulation, row, 1);
    pg->addWidget(text(plan, QStringLiteral("txtFRemarks")), row++, 3);
    // This remarks box has no caption label beside it, so the accessible name tells a screen
    // reader what it is.
    plan->findChild<QWidget*>(QStringLiteral("txtFRemarks"))->setAccessibleName(QStringLiteral("Remarks"));

    rowLabel(QStringLiteral("Access/Route"));
    auto* access = new QGridLayout;
    const QStringList aCaptions{QStringLiteral("Oral"), QStringLiteral("NGT"), QStringLiteral("PEG"),
                                QStringLiteral("Peripheral Parental"), QStringLiteral("Surgical Gastronomy"),
                                QStringLiteral("Jejunostomy (Surgical)"), QStringLiteral("PEG-J"), QStringLiteral("Central Parental")};
    // Four boxes to a row: PEG-J, at i = 6, lands on row 1, column 2.
    for (int i = 0; i < 8; ++i) {
        auto* b = new QCheckBox(aCaptions[i], plan);
        b->setObjectName(QStringLiteral("chkAccessRoute_%1").arg(i));
        access->addWidget(b, i / 4, i % 4);
    }
    pg->addLayout(access, row, 1);
    pg->addWidget(new QLabel(QStringLiteral("Remarks"), plan), row, 2);
    pg->addWidget(text(plan, QStringLiteral("txtARemarks")), row++, 3);

    rowLabel(QStringLiteral("Delivery Method"));
    auto* delivery = new QVBoxLayout;
    // The first group governs the second: optionToggled takes index 0 here as the choice that
    // enables the three btnDeliveryEnteral buttons and index 1 as the one that disables them.
    // Reordering these captions would turn that rule round.
    delivery->addLayout(choices(QStringLiteral("btnDeliveryMethod"), {QStringLiteral("Enteral"), QStringLiteral("Parental Nutrition")}, true));
    delivery->addLayout(choices(QStringLiteral("btnDeliveryEnteral"),
                                {QStringLiteral("Bolus"), QStringLiteral("Gravity"), QStringLiteral("Enteral Pump")}, true));
    pg->addLayout(delivery, row, 1);
    pg->addWidget(new QLabel(QStringLiteral("Volume and Rate"), plan), row, 2);
    pg->addWidget(text(plan, QStringLiteral("txtDRemarks")), row++, 3);

    rowLabel(QStringLiteral("Monitoring"));
    auto* monitoring = new QGridLayout;
    monitoring->addWidget(new QLabel(QStringLiteral("Frequency"), plan), 0, 2);
    const QStringList mCaptions{QStringLiteral("Calorie Count"), QStringLiteral("Weight"), QStringLiteral("Serum Albumin"),
                                QStringLiteral("Others")};
    const QStringList mRemarks{QStringLiteral("txtMCRemarks"), QStringLiteral("txtMWRemarks"), QStringLiteral("txtMSRemarks"),
                               QStringLiteral("txtMORemarks")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QCheckBox(mCaptions[i], plan);
        b->setObjectName(QStringLiteral("chkMonitoring_%1").arg(i));
        monitoring->addWidget(b, i + 1, 0);
        monitoring->addWidget(line(plan, mRemarks[i]), i + 1, 2);
    }
    // Row 4 is where the loop put Others (i = 3, plus 1 for the heading), so the details box fills
    // the column between its check box and its frequency.
    monitoring->addWidget(line(plan, QStringLiteral("txtMODetails")), 4, 1);
    // The details of Others stand before its frequency, and Tab goes so.
    setTabOrder(plan->findChild<QWidget*>(QStringLiteral("txtMODetails")), plan->findChild<QWidget*>(QStringLiteral("txtMORemarks")));
    pg->addLayout(monitoring, row++, 1, 1, 3);
    pg->setColumnStretch(1, 3);
    pg->setColumnStretch(3, 2);
    pg->setColumnMinimumWidth(3, 260);
    outer->addWidget(plan, 1, 0);

    auto* buttons = new QVBoxLayout;
    // The number is the argument of cmdDiPatients_Click, where 0 leaves without saving and any
    // other value saves and prints.
    for (const auto& [index, caption] : {std::pair{1, QStringLiteral("&Save Print")}, std::pair{0, QStringLiteral("&Exit")}}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QStringLiteral("cmdDiPatients_%1").arg(index));
        // Without this, Enter in a line edit could press one of the dialog's buttons and save or
        // close by accident.
        b->setAutoDefault(false);
        // A structured binding cannot be captured by a lambda in C++17, so its value is copied to
        // a plain variable first.
        const int i = index;
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDiPatients_Click(i); });
        buttons->addWidget(b);
    }
    buttons->addStretch();
    outer->addLayout(buttons, 0, 1, 2, 1);

    // editingFinished comes when the user leaves a box or presses Enter, not when setText fills
    // it. Loading a patient therefore shows the index that came with the header, and only an edit
    // leads to a new computation. The boxes must already exist at this point for findChild to find
    // them.
    for (const char* name : {"txtHeight", "txtWeight"})
        connect(findChild<QLineEdit*>(QString::fromLatin1(name)), &QLineEdit::editingFinished, this, [this] { measureLeft(); });
}

// Returns the key code when it may be typed, and otherwise beeps and returns 0. With Editable on,
// code 8 (backspace) joins the allowed characters. With "1234567890." the digit 5, code 53, comes
// back as 53, while the letter a, code 97, gives 0. Letters in ValidateString match in either
// case.
int frmNutritionalCarePlan::ValiText(int KeyIn, const QString& ValidateString, bool Editable)
{
    QString allowed = ValidateString;
    if (Editable)
        allowed += QChar(8);
    if (KeyIn > 0 && allowed.contains(QChar(KeyIn), Qt::CaseInsensitive))
        return KeyIn;
    QApplication::beep();
    return 0;
}

// Returning true swallows the key before the box sees it; everything else goes on to QDialog. The
// check is on single characters, not on the whole number, so 1.2.3 can be typed and is left to the
// check on save.
bool frmNutritionalCarePlan::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && kNumberBoxes.contains(watched->objectName())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Paste and copy carry control characters that the list would refuse, and keys without
        // text, such as the arrows, would make at(0) below invalid, so all of them leave here
        // first.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) || key->text().isEmpty())
            return QDialog::eventFilter(watched, event);
        const QString allowed = watched->objectName() == QLatin1String("txtIdealBodyWeight") ? QStringLiteral("1234567890.-")
                                                                                           : QStringLiteral("1234567890.");
        // Backspace is set to 8 explicitly, whatever text the platform attaches to it, to match
        // the character that ValiText adds.
        const int code = key->key() == Qt::Key_Backspace ? 8 : key->text().at(0).unicode();
        if (ValiText(code, allowed, true) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on every change of a radio button, whether by click or by code. It keeps the button's group
// to one choice at most, then adjusts the enteral sub-options when the delivery method has
// changed.
void frmNutritionalCarePlan::optionToggled(QAbstractButton* option, bool on)
{
    const QString name = option->objectName();
    for (const auto& group : std::as_const(m_optionGroups)) {
        if (!group.contains(option))
            continue;
        // Unchecking a sibling re-enters this method with on false before the outer call goes on.
        // The nesting ends there, since a button that is already unchecked emits no signal. Going
        // from Enteral to Parental thus runs the block below twice: first for the cleared button,
        // then for the chosen one, with the same result.
        if (on)
            for (QAbstractButton* other : group)
                if (other != option)
                    other->setChecked(false);
    }
    // The load of a stored plan sets values only, never what is enabled.
    if (!name.startsWith(QLatin1String("btnDeliveryMethod_")) || m_loadingPlan)
        return;
    // Both states are read afresh because the clearing above may have changed them.
    const bool enteralChosen = findChild<QAbstractButton*>(QStringLiteral("btnDeliveryMethod_0"))->isChecked();
    const bool parentalChosen = findChild<QAbstractButton*>(QStringLiteral("btnDeliveryMethod_1"))->isChecked();
    for (int i = 0; i < 3; ++i) {
        auto* enteral = findChild<QAbstractButton*>(QStringLiteral("btnDeliveryEnteral_%1").arg(i));
        // Choosing Enteral enables the three sub-options and keeps their ticks. In every other
        // case the ticks are dropped, and the buttons are disabled if Parental is chosen. Clicking
        // a chosen Enteral off leaves neither method chosen: the ticks go, but the buttons stay
        // enabled.
        if (on && enteralChosen) {
            enteral->setEnabled(true);
            continue;
        }
        enteral->setChecked(false);
        if (parentalChosen || (on && !enteralChosen))
            enteral->setEnabled(false);
    }
}

// Needs setIdNum to have been called, since both steps look the patient up by m_idNum.
void frmNutritionalCarePlan::Form_Load()
{
    LoadPatientInfo();
    LoadPatientNutritionalCarePlan();
}

// Fills the header boxes and records whether a patient was found, which cmdDiPatients_Click
// requires before it saves. After a database error the message is shown and the method goes on
// with h as it was constructed.
void frmNutritionalCarePlan::LoadPatientInfo()
{
    CarePlanHeader h;
    try {
        h = loadCarePlanHeader(dietary::currentConnection(), m_idNum);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmNutritionalCarePlan.LoadPatientInfo"), 0);
    }
    m_headerFound = h.found;
    const QList<QPair<const char*, QString>> values{{"txtLastName", h.LastName}, {"txtFirstName", h.FirstName},
                                                    {"txtMiddleName", h.MiddleName}, {"txtAdmNo", h.IdNum},
                                                    {"txtHospNo", h.HospNum},   {"txtRoomNo", h.RoomID},
                                                    {"txtHeight", h.Height},    {"txtWeight", h.Weight},
                                                    {"txtBMI", h.BMI}};
    for (const auto& [name, value] : values)
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(value);
    // The texts as loaded are kept apart from the boxes, so that the save can hand over both the
    // old and the current measures.
    m_strLoadedHeight = h.Height;
    m_strLoadedWeight = h.Weight;
}

// An index needs both measures, so nothing is computed while either box is blank.
void frmNutritionalCarePlan::measureLeft()
{
    const QString h = findChild<QLineEdit*>(QStringLiteral("txtHeight"))->text().trimmed();
    const QString w = findChild<QLineEdit*>(QStringLiteral("txtWeight"))->text().trimmed();
    if (!h.isEmpty() && !w.isEmpty())
        ComputeBMI(h, w);
}

void frmNutritionalCarePlan::ComputeBMI(const QString& iheight, const QString& iweight)
{
    // A pasted text that is not a number gives no index, never a failure.
    try {
        // The index is computed through the database connection. If that throws, setText is never
        // reached and the box keeps its former text.
        findChild<QLineEdit*>(QStringLiteral("txtBMI"))->setText(computeBmi(dietary::currentConnection(), iheight, iweight));
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmNutritionalCarePlan.ComputeBMI"), 0);
    }
}

void frmNutritionalCarePlan::LoadPatientNutritionalCarePlan()
{
    // While this is set, optionToggled still keeps each group exclusive but leaves the enteral
    // sub-options alone. Without it, setting a delivery method from the record could untick or
    // disable them in the middle of the load. The catch below lets a database error fall through
    // to the reset, so later clicks act normally again.
    m_loadingPlan = true;
    try {
        // A patient with no stored plan gives no row, and the plan boxes stay as they were built.
        if (const auto row = loadCarePlan(dietary::currentConnection(), kCarePlanTable, m_idNum))
            applyRecord(this, bindings(), *row, [](const QString&, const QString&) {});
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmNutritionalCarePlan.LoadPatientNutritionalCarePlan"), 0);
    }
    m_loadingPlan = false;
}

// Gathers the form into one CarePlanSave and stores it, giving false after a reported database
// error. It checks no values itself: the caller must have passed the patient, measure and number
// checks first.
bool frmNutritionalCarePlan::SaveNutritionalCarePlan()
{
    CarePlanSave save;
    save.table = kCarePlanTable;
    save.idNum = m_idNum.trimmed();
    save.hospNum = findChild<QLineEdit*>(QStringLiteral("txtHospNo"))->text().trimmed();
    save.columns = collectRecord(this, bindings(), [](const QString&) { return QString(); });
    save.writesMeasures = true;
    // The measures go along in both forms, as loaded and as now shown, and outside columns because
    // bindings() does not cover them.
    save.loadedHeight = m_strLoadedHeight;
    save.loadedWeight = m_strLoadedWeight;
    save.height = findChild<QLineEdit*>(QStringLiteral("txtHeight"))->text();
    save.weight = findChild<QLineEdit*>(QStringLiteral("txtWeight"))->text();
    try {
        saveCarePlan(dietary::currentConnection(), save, dietary::session().audit());
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmNutritionalCarePlan.SaveNutritionalCarePlan"), 0);
        return false;
    }
    return true;
}

// Handles both buttons. A save runs through its checks in order, and the first that fails shows a
// message and returns with the form still open and nothing stored.
void frmNutritionalCarePlan::cmdDiPatients_Click(int index)
{
    if (index == 0) {
        close();
        return;
    }
    if (!m_headerFound || m_idNum.trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("Please select a patient first."), QMessageBox::Ok, QStringLiteral("Message"),
                           QMessageBox::Information, this);
        return;
    }
    // The header casts height and weight to numbers: only numbers are stored.
    for (const char* name : {"txtHeight", "txtWeight"}) {
        auto* box = findChild<QLineEdit*>(QString::fromLatin1(name));
        // An empty answer from entryRefusal means the text is accepted. These two boxes need their
        // own loop because the check that follows only goes through bindings(), where they do not
        // appear.
        if (!entryRefusal(EntryKind::Measure, box->text()).isEmpty()) {
            suite::ui::message(QStringLiteral("Please enter the height and weight as numbers."), QMessageBox::Ok,
                               QStringLiteral("Message"), QMessageBox::Information, this);
            box->setFocus();
            return;
        }
    }
    // A pasted text passes the key filter: the number boxes are read again.
    if (const RefusedEntry refused = refusedNumberEntry(this, bindings()); refused.box) {
        suite::ui::message(refused.message, QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information, this);
        refused.box->setFocus();
        return;
    }
    // The error has already been shown, so the form just stays open with the entries kept for
    // another try.
    if (!SaveNutritionalCarePlan())
        return;
    suite::ui::message(QStringLiteral("Successfully saved,nutritional care plan."), QMessageBox::Ok, QString(),
                       QMessageBox::Information, this);
    // Copied before close, because closing schedules this form for deletion and the report should
    // not depend on its members. From close on, the code uses only this copy and the session.
    const QString idNum = m_idNum;
    close();
    // Without a current user the report gets an empty name instead of a null pointer being
    // followed. The report is loaded with its parameters first and shown afterwards.
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("NutritionCarePlan.rpt")),
                            {idNum, dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeName() : QString()});
    modGlobals::Show_Report(false, QStringLiteral("Nutrition Care Plan"));
}
