// The two care plans: round trips, the height/weight line, one row for two
// first saves, and the care-process form's modes and buttons.
#include "NutritionFixture.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/modGlobals.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "nutrition/CarePlanRules.h"
#include "nutrition/NutritionQueries.h"
#include "nutrition/frmNutritionalCarePlan.h"
#include "nutrition/frmNutritionalCarePlanNew.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QMutex>
#include <QThread>
#include <atomic>

using namespace nutrition_test;

namespace {

// Both texts are trimmed and read as numbers, then weight / ideal * 100 is given without decimals:
// 64 / 52.34 is 122.28 percent and becomes "122". Text that is empty, not a number, zero or
// negative gives an empty string, which also keeps an ideal weight of "0" out of the division.
TEST(PercentOfIdealBodyWeight, WholePercentOnlyForTwoPositiveNumbers)
{
    const struct {
        const char* weight;
        const char* ideal;
        const char* percent;
    } cases[] = {{"64", "52.34", "122"}, {"92", "43.34", "212"}, {" 50 ", "50", "100"}, {"", "52", ""},
                 {"abc", "52", ""},     {"64", "", ""},        {"64", "0", ""},       {"-64", "52", ""}};
    for (const auto& k : cases)
        EXPECT_EQ(nutrition::percentOfIdealBodyWeight(QString::fromLatin1(k.weight), QString::fromLatin1(k.ideal)),
                  QString::fromLatin1(k.percent))
            << k.weight << " / " << k.ideal;
}

// Compares the values loaded with the values in the boxes after trimming, so added spaces are no
// change. An empty result means there is nothing to report.
TEST(HeightWeightLine, ReportsOnlyWhatChanged)
{
    struct Case {
        const char *loadedH, *loadedW, *h, *w, *remark;
    };
    // The spacing is part of the expected text: "From ", the old value, then "  to " and the new
    // one. An empty old value therefore leaves three spaces in a row, and an emptied box leaves
    // the line ending in a space. When both measures change, one prefix serves both and " : "
    // joins them.
    const Case cases[] = {
        {"160", "60", "160", "60", ""},
        {"160", "60", " 160 ", "60  ", ""},
        {"160", "60", "165", "60", "Updated  : Height From 160  to 165"},
        {"160", "60", "160", "62", "Updated  : Weight From 60  to 62"},
        {"160", "60", "165", " 62 ", "Updated  : Height From 160  to 165 : Weight From 60  to 62"},
        {"", "", "165", "", "Updated  : Height From   to 165"},
        {"160", "60", "", "60", "Updated  : Height From 160  to "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nutrition::heightWeightRemark(QString::fromUtf8(c.loadedH), QString::fromUtf8(c.loadedW), QString::fromUtf8(c.h),
                                                QString::fromUtf8(c.w)),
                  QString::fromUtf8(c.remark))
            << c.h << "/" << c.w;
}

// What each kind of number or date box stores: nothing typed always; a
// measure only above zero; a minus only where the box allows it; a date
// only as a real mm/dd/yyyy day.
TEST(EntryRefusal, EachBoxKindTakesOnlyItsOwnValues)
{
    using nutrition::EntryKind;
    // The less obvious cases are "0", which is a number but no measure; "1e3", refused although a
    // general number parser would read it as 1000; "5-", since a minus counts only in front; the
    // blank mask "  /  /    ", which is the same as nothing typed; and "2/3/2021", refused because
    // month and day need two digits.
    const struct {
        EntryKind kind;
        const char* text;
        bool accepted;
    } cases[] = {
        {EntryKind::Measure, "", true},          {EntryKind::Measure, "  ", true},       {EntryKind::Measure, "165", true},
        {EntryKind::Measure, "62.5", true},      {EntryKind::Measure, ".5", true},       {EntryKind::Measure, "abc", false},
        {EntryKind::Measure, "-5", false},       {EntryKind::Measure, "0", false},       {EntryKind::Measure, "1.2.3", false},
        {EntryKind::Measure, ".", false},        {EntryKind::Number, "0", true},         {EntryKind::Number, " 12.5 ", true},
        {EntryKind::Number, "-5", false},        {EntryKind::Number, "two", false},      {EntryKind::Number, "66'5", false},
        {EntryKind::Number, "1e3", false},       {EntryKind::Number, "5 kg", false},     {EntryKind::SignedNumber, "-5", true},
        {EntryKind::SignedNumber, "-", false},   {EntryKind::SignedNumber, "5-", false}, {EntryKind::Date, "02/28/2021", true},
        {EntryKind::Date, "  /  /    ", true},   {EntryKind::Date, "02/30/2021", false}, {EntryKind::Date, "13/01/2021", false},
        {EntryKind::Date, "2/3/2021", false},    {EntryKind::Date, "abc", false},
    };
    // An empty refusal text means the value is accepted. The kind is printed as an int because a
    // scoped enum has no stream output of its own.
    for (const auto& k : cases)
        EXPECT_EQ(nutrition::entryRefusal(k.kind, QString::fromLatin1(k.text)).isEmpty(), k.accepted)
            << int(k.kind) << " '" << k.text << "'";
    // The message repeats the text as typed, so the user can see which box is meant.
    EXPECT_EQ(nutrition::entryRefusal(EntryKind::Date, QStringLiteral("02/30/2021")),
              QStringLiteral("\"02/30/2021\" is not a date. Please type the date as mm/dd/yyyy."));
}

// Opens both forms by name through showForm, as the program does, rather than constructing them.
// The returned pointer belongs to the open form and must not be used once that form has closed.
class CarePlan : public NutritionFixture {
protected:
    frmNutritionalCarePlanNew* openNew(const QString& idNum)
    {
        dietary::showForm(dietary::forms::frmNutritionalCarePlanNew, {.IdNum = idNum});
        return frmNutritionalCarePlanNew::openInstance();
    }
    frmNutritionalCarePlan* openOld(const QString& idNum)
    {
        dietary::showForm(dietary::forms::frmNutritionalCarePlan, {.IdNum = idNum});
        return frmNutritionalCarePlan::openInstance();
    }
    // A test that stops at an ASSERT leaves its form open. The name prefix matches both care-plan
    // forms, and they are deleted before the base class takes down the fixture they work on.
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName().startsWith(QLatin1String("frmNutritionalCarePlan")))
                delete w;
        NutritionFixture::TearDown();
    }
    // Reads the whole row from the table, past the form, so a test can also see columns that no
    // box shows.
    RecordSet planNew(const QString& idNum)
    {
        return conn().query(QStringLiteral("SELECT * FROM STATION..tbDietaryNutritionalCarePlanNew WHERE IDNum = ?"), {idNum});
    }
};

TEST_P(CarePlan, CareProcessRoundTripKeepsTextsOptionsTicksAndHiddenValues)
{
    addAdmission(QStringLiteral("910001"), QStringLiteral("H910001"), QStringLiteral("DELA CRUZ"), QStringLiteral("F"),
                 QStringLiteral("160"), QStringLiteral("64"));
    // Two readings on different days, so the form has to choose one by date.
    conn().execute(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IDnum, bp, VitalDate) VALUES ('910001', '110/70', ?), "
                                  "('910001', '130/85', ?)"),
                   {QDateTime(kToday.addDays(-1), QTime(8, 0)), QDateTime(kToday, QTime(6, 0))});
    // A stored plan with hidden laboratory values that no box shows.
    conn().execute(QStringLiteral("INSERT INTO STATION..tbDietaryNutritionalCarePlanNew (IDNum, HospNum, Albumin, URR, ABG) "
                                  "VALUES ('910001', 'H910001', '3.1', '65', '7.40')"));

    auto* form = openNew(QStringLiteral("910001"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QLineEdit>(form, "txtLastName")->text(), QStringLiteral("DELA CRUZ"));
    // 64 kg at 160 cm is 64 / (1.6 * 1.6) = 25.
    EXPECT_EQ(child<QLineEdit>(form, "txtBMI")->text(), QStringLiteral("25"));
    EXPECT_EQ(child<QLineEdit>(form, "txtIBW")->text(), QStringLiteral("122")); // 64 kg of an ideal 52.34 kg
    EXPECT_EQ(child<QLineEdit>(form, "txtBP")->text(), QStringLiteral("130/85")); // the latest reading
    EXPECT_EQ(child<QLineEdit>(form, "txtPresentDiet")->text(), QStringLiteral("REGULAR DIET"));
    // On this form height and weight are for display, and the scoring frame stays locked until
    // EDIT is pressed.
    EXPECT_TRUE(child<QLineEdit>(form, "txtHeight")->isReadOnly());
    EXPECT_FALSE(child<QWidget>(form, "fmeScoring")->isEnabled());

    child<QPushButton>(form, "cmdSelect_2")->click(); // EDIT
    EXPECT_TRUE(child<QWidget>(form, "fmeScoring")->isEnabled());
    // The apostrophe makes this no number. It is kept until SAVE, to show that the refusal happens
    // there and not while the box is being filled.
    child<QLineEdit>(form, "txtUsualWeight")->setText(QStringLiteral(" 66'5 "));
    child<QPlainTextEdit>(form, "txtPhysicalAssesment")->setPlainText(QStringLiteral("patient's skin dry, Ñ é"));
    child<QRadioButton>(form, "optModerateMalnutrition")->click();
    child<QRadioButton>(form, "optModerate")->click();
    child<QRadioButton>(form, "optFluid")->click();
    child<QCheckBox>(form, "chkScreeningCriteria")->click();
    child<QCheckBox>(form, "chkUnintentionalWeightLoss")->click();
    // Two clicks tick the box and clear it again, so it must add nothing to the total of 3 checked
    // below.
    child<QCheckBox>(form, "chkLowAlbumin")->click();
    child<QCheckBox>(form, "chkLowAlbumin")->click();
    EXPECT_EQ(child<QLineEdit>(form, "txtTotalPoints")->text(), QStringLiteral("3"));
    child<QCheckBox>(form, "chkShiftDiet")->click();
    child<QLineEdit>(form, "txtDietID")->setText(QStringLiteral("ZZ9")); // no diet has it: stored as typed
    // A weight that is no number is refused and nothing is written.
    child<QPushButton>(form, "cmdSelect_0")->click(); // SAVE
    // The refusal names the bad value, leaves the same form open with its entries and writes no
    // audit line, so the user can correct the box and save again.
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("\"66'5\" is not a number. Please type digits, with a decimal point where needed."));
    EXPECT_EQ(frmNutritionalCarePlanNew::openInstance(), form);
    EXPECT_TRUE(auditLines(QStringLiteral("910001")).isEmpty());
    child<QLineEdit>(form, "txtUsualWeight")->setText(QStringLiteral(" 66.5 "));
    child<QPushButton>(form, "cmdSelect_0")->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Successfully saved,nutritional care plan."));
    // Pending events are run first, so that whatever the close has queued is done before the form
    // is expected to be gone.
    QApplication::processEvents();
    EXPECT_EQ(frmNutritionalCarePlanNew::openInstance(), nullptr);

    RecordSet row = planNew(QStringLiteral("910001"));
    // The stored plan was there before the form opened, so the save must update that row and not
    // add a second one.
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(QStringLiteral("UsualWeight")), QStringLiteral("66.5"));
    // An apostrophe in free text is stored as a backtick, while accented letters pass unchanged.
    // The reopened form shows the stored spelling.
    EXPECT_EQ(row.text(QStringLiteral("PhysicalAssesment")), QStringLiteral("patient`s skin dry, Ñ é"));
    // The option buttons are stored as single letters: "M" for moderate malnutrition and for
    // moderate risk, "F" for fluid.
    EXPECT_EQ(row.text(QStringLiteral("NutritionalStatus")), QStringLiteral("M"));
    EXPECT_EQ(row.text(QStringLiteral("NutritionRiskFactor")), QStringLiteral("M"));
    EXPECT_EQ(row.text(QStringLiteral("AdequacyIntakeSelect")), QStringLiteral("F"));
    EXPECT_EQ(row.text(QStringLiteral("AdequacyIntake")), QStringLiteral("0"));
    EXPECT_EQ(row.text(QStringLiteral("TotalPoints")), QStringLiteral("3"));
    // These values came from the row inserted at the start and have no box on the form. A save
    // that rewrote the whole row from the boxes would lose them.
    EXPECT_EQ(row.text(QStringLiteral("Albumin")), QStringLiteral("3.1"));
    EXPECT_EQ(row.text(QStringLiteral("ABG")), QStringLiteral("7.40"));
    EXPECT_EQ(row.text(QStringLiteral("BP")), QStringLiteral("130/85"));
    EXPECT_EQ(row.text(QStringLiteral("shiftDietID")), QStringLiteral("ZZ9"));
    EXPECT_EQ(row.text(QStringLiteral("UserID")), QStringLiteral("DIET01"));
    const RecordSet audit = auditLines(QStringLiteral("910001"));
    ASSERT_EQ(audit.recordCount(), 1); // the header's measures are never written back
    EXPECT_EQ(audit.textAt(0, QStringLiteral("Remarks")), QStringLiteral("Updated Nutritional Care Plan. "));

    // Reopened: the same choices, the total recounted from the ticks, and
    // EDIT keeps the stored shift diet for the next save.
    form = openNew(QStringLiteral("910001"));
    EXPECT_TRUE(child<QRadioButton>(form, "optModerateMalnutrition")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "optFluid")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(form, "chkUnintentionalWeightLoss")->isChecked());
    EXPECT_EQ(form->totalPoints(), 3);
    EXPECT_EQ(child<QPlainTextEdit>(form, "txtPhysicalAssesment")->toPlainText(), QStringLiteral("patient`s skin dry, Ñ é"));
    // EDIT also has to bring back the shift diet tick and its code. The save that follows writes
    // what the form holds, so a blank there would wipe the stored choice.
    child<QPushButton>(form, "cmdSelect_2")->click();
    EXPECT_TRUE(child<QCheckBox>(form, "chkShiftDiet")->isChecked());
    EXPECT_EQ(child<QLineEdit>(form, "txtDietID")->text(), QStringLiteral("ZZ9"));
    child<QPushButton>(form, "cmdSelect_0")->click();
    QApplication::processEvents();
    row = planNew(QStringLiteral("910001"));
    EXPECT_EQ(row.text(QStringLiteral("ShiftDietTo")), QStringLiteral("1"));
    EXPECT_EQ(row.text(QStringLiteral("shiftDietID")), QStringLiteral("ZZ9"));
    // Saving again without typing anything still counts as a save and adds its own line.
    EXPECT_EQ(auditLines(QStringLiteral("910001")).recordCount(), 2);
}

TEST_P(CarePlan, CareProcessButtonsKeepEditsAndRefuseWithoutAdmission)
{
    // No height or weight and no stored plan, so whatever the boxes show later comes from this
    // test's typing.
    addAdmission(QStringLiteral("910002"), QStringLiteral("H910002"), QStringLiteral("SANTOS"), QStringLiteral("M"), {}, {});
    auto* form = openNew(QStringLiteral("910002"));
    child<QPushButton>(form, "cmdSelect_2")->click();
    child<QLineEdit>(form, "txtUsualWeight")->setText(QStringLiteral("70"));

    // PRINT answered No prints the stored plan and stays in edit mode.
    dialogs->messageAnswers = {QMessageBox::No};
    int viewers = 0;
    // Counts how often a modal window opens, then closes it, so that printing twice or not at all
    // would be noticed.
    dialogs->modalHandlers = {[&](QDialog*) {
        ++viewers;
        return int(QDialog::Rejected);
    }};
    child<QPushButton>(form, "cmdSelect_3")->click();
    QApplication::processEvents();
    ASSERT_EQ(frmNutritionalCarePlanNew::openInstance(), form);
    EXPECT_EQ(viewers, 1) << dialogs->lastText().toStdString();
    EXPECT_TRUE(dialogs->modalNames.contains(QStringLiteral("frmReportViewer")));
    EXPECT_TRUE(form->editMode());
    EXPECT_EQ(child<QLineEdit>(form, "txtUsualWeight")->text(), QStringLiteral("70"));
    // Answering No must not save in passing: the typed 70 stays in the box and no plan row exists.
    EXPECT_TRUE(planNew(QStringLiteral("910002")).isEmpty());

    // EXIT answered No keeps everything; CANCEL answered Yes goes back to the stored state.
    dialogs->messageAnswers = {QMessageBox::No};
    child<QPushButton>(form, "cmdSelect_4")->click();
    EXPECT_EQ(child<QLineEdit>(form, "txtUsualWeight")->text(), QStringLiteral("70"));
    // Ticked so that CANCEL has a score to undo as well as a text.
    child<QCheckBox>(form, "chkOthers1")->click();
    dialogs->messageAnswers = {QMessageBox::Yes};
    child<QPushButton>(form, "cmdSelect_1")->click();
    EXPECT_FALSE(form->editMode());
    EXPECT_TRUE(child<QLineEdit>(form, "txtUsualWeight")->text().isEmpty());
    EXPECT_FALSE(child<QCheckBox>(form, "chkOthers1")->isChecked());
    EXPECT_EQ(form->totalPoints(), 0);
    // The first form is closed before the next one is opened, so that nothing of admission 910002
    // is left for the check without a patient.
    form->close();
    QApplication::processEvents();

    // No admission: an empty header, and SAVE and PRINT refuse.
    form = openNew(QString());
    EXPECT_TRUE(child<QLineEdit>(form, "txtLastName")->text().isEmpty());
    EXPECT_EQ(child<QTableWidget>(form, "mshLabExam")->rowCount(), 0);
    child<QPushButton>(form, "cmdSelect_2")->click();
    child<QPushButton>(form, "cmdSelect_0")->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Please select a patient first."));
    child<QPushButton>(form, "cmdSelect_3")->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Please select a patient first."));
    // A save without an admission would leave a row with an empty IDNum, which belongs to nobody.
    // Counting such rows shows that the refusal came before any write.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT COUNT(*) AS n FROM STATION..tbDietaryNutritionalCarePlanNew WHERE IDNum = ''"))
                  .text(QStringLiteral("n")),
              QStringLiteral("0"));
}

TEST_P(CarePlan, TypingInTheShiftDietNameOpensTheDietListUnfilteredAndCancelKeepsTheCode)
{
    addAdmission(QStringLiteral("910004"), QStringLiteral("H910004"), QStringLiteral("RAMOS"), QStringLiteral("F"), {}, {});
    auto* form = openNew(QStringLiteral("910004"));
    child<QPushButton>(form, "cmdSelect_2")->click();
    child<QCheckBox>(form, "chkShiftDiet")->click();
    child<QLineEdit>(form, "txtDietID")->setText(QStringLiteral("LSLF"));
    auto* name = child<QLineEdit>(form, "txtShiftDiet");
    name->setText(QStringLiteral("OLD NAME"));
    // Starts with a marker, so the test cannot pass if the list never opens: only the handler
    // replaces it with the text of the search box.
    QString filter = QStringLiteral("unset");
    dialogs->modalHandlers = {[&](QDialog* list) {
        if (auto* box = list->findChild<QLineEdit*>(QStringLiteral("txtSearchStr")))
            filter = box->text();
        return int(QDialog::Rejected);
    }};
    // One key in the name box opens the diet list. Neither the key nor the old name may be used as
    // its filter, so the user starts from the full list.
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_TRUE(dialogs->modalNames.contains(QStringLiteral("frmSearch")));
    EXPECT_EQ(filter, QString());
    // The name is emptied although the list was cancelled, but the code stays, and the code is
    // what a save stores.
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(form, "txtDietID")->text(), QStringLiteral("LSLF"));
}

TEST_P(CarePlan, LabGridTogglesAndDischargedPatientWarnsOnce)
{
    addAdmission(QStringLiteral("910003"), QStringLiteral("H910003"), QStringLiteral("REYES"), QStringLiteral("M"), {}, {});
    // Discharging the patient brings up the warning and leaves the present diet box empty.
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IDNum = '910003'"), {QDateTime(kToday, QTime(7, 0))});
    // Two exams of section "A" share one request and a third belongs to section "B". The shared
    // request number shows whether a join on the request alone would multiply the rows.
    conn().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabLogbook (RequestNum, IdNum, LabSectionId, LabExamId, ResultDate) "
                                  "VALUES ('Q1', '910003', 'A', 'FBS', ?), ('Q1', '910003', 'A', 'BUN', ?), ('Q2', '910003', 'B', 'CBC', ?)"),
                   {QDateTime(kToday, QTime(9, 0)), QDateTime(kToday, QTime(9, 0)), QDateTime(kToday, QTime(9, 0))});
    // BUN has a result row but no value yet. It must keep its line in the grid with an empty cell.
    conn().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResultNValues (RequestNum, ItemID, Result, Unit) "
                                  "VALUES ('Q1', 'FBS', '101', 'mg/dL'), ('Q1', 'BUN', NULL, 'mg/dL'), ('Q2', 'CBC', '13', 'g/dL')"));
    // A panel: one requested exam, two result values of other codes.
    conn().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabLogbook (RequestNum, IdNum, LabSectionId, LabExamId, ResultDate) "
                                  "VALUES ('P1', '910003', 'A', 'LIPID', ?)"),
                   {QDateTime(kToday, QTime(10, 0))});
    // Neither value carries the code of the requested exam LIPID, so matching results by exam code
    // alone would lose both of them.
    conn().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResultNValues (RequestNum, ItemID, Result, Unit) "
                                  "VALUES ('P1', 'CHOL', '210', 'mg/dL'), ('P1', 'TRIG', '150', 'mg/dL')"));
    auto* form = openNew(QStringLiteral("910003"));
    EXPECT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Cannot update diet because the patient is already discharged."));
    EXPECT_TRUE(child<QLineEdit>(form, "txtPresentDiet")->text().isEmpty());
    auto* grid = child<QTableWidget>(form, "mshLabExam");
    // The four are FBS, BUN and the panel's CHOL and TRIG. CBC stays out because of its section.
    ASSERT_EQ(grid->rowCount(), 4); // section "A" only, each value once
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("FASTING BLOOD SUGAR"));
    EXPECT_EQ(grid->item(1, 3)->text(), QString());
    EXPECT_EQ(grid->item(2, 3)->text() + QLatin1Char(' ') + grid->item(3, 3)->text(), QStringLiteral("210 150"));
    // Kept so that the second double click can be checked to restore the exact place and size, not
    // just to clear the flag. The row count is checked again because enlarging must not fill the
    // grid twice.
    const QRect normal = grid->geometry();
    emit grid->cellDoubleClicked(0, 1);
    EXPECT_TRUE(form->labGridEnlarged());
    EXPECT_GT(grid->width(), normal.width());
    emit grid->cellDoubleClicked(0, 1);
    EXPECT_FALSE(form->labGridEnlarged());
    EXPECT_EQ(grid->geometry(), normal);
    EXPECT_EQ(grid->rowCount(), 4);

    // The printed plan lists the same four values.
    int values = 0;
    QString printedText;
    // The report is read while the viewer is open, inside the handler. Its data rows are counted,
    // and its page text is searched for the two panel values.
    dialogs->modalHandlers = {[&](QDialog*) {
        values = modGlobals::objReport->layoutData().recordCount();
        printedText = modGlobals::objReport->document().text();
        return int(QDialog::Rejected);
    }};
    child<QPushButton>(form, "cmdSelect_3")->click(); // PRINT
    EXPECT_EQ(values, 4) << dialogs->lastText().toStdString();
    EXPECT_TRUE(printedText.contains(QStringLiteral("210")) && printedText.contains(QStringLiteral("150"))) << printedText.toStdString();
}

TEST_P(CarePlan, SupportPlanSavesChangedMeasuresAndRefusesNonNumbers)
{
    // height and weight are what the user types, line is the audit text for changed measures. An
    // empty line means that only the plan's own audit line is expected.
    struct Case {
        const char* name;
        QString storedHeight, storedWeight; // "" and "" = no history row
        QString height, weight;
        QString expectHeight, expectWeight, line;
    };
    const QList<Case> cases{
        {"unchanged", QStringLiteral("160"), QStringLiteral("60"), QStringLiteral(" 160"), QStringLiteral("60 "), QStringLiteral("160"),
         QStringLiteral("60"), QString()},
        {"height only", QStringLiteral("160"), QStringLiteral("60"), QStringLiteral("165"), QStringLiteral("60"), QStringLiteral("165"),
         QStringLiteral("60"), QStringLiteral("Updated  : Height From 160  to 165 ")},
        {"both", QStringLiteral("160"), QStringLiteral("60"), QStringLiteral("165"), QStringLiteral("62.5"), QStringLiteral("165"),
         QStringLiteral("62.5"), QStringLiteral("Updated  : Height From 160  to 165 : Weight From 60  to 62.5 ")},
        {"no history row", QString(), QString(), QStringLiteral("165"), QString(), QStringLiteral("165"), QString(),
         QStringLiteral("Updated  : Height From   to 165 ")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an admission of its own, 920001 to 920004, so audit lines and history
        // rows do not mix.
        const QString id = QStringLiteral("92000%1").arg(++n);
        addAdmission(id, QStringLiteral("H") + id, QStringLiteral("GARCIA"), QStringLiteral("F"), c.storedHeight, c.storedWeight);
        auto* form = openOld(id);
        ASSERT_NE(form, nullptr);
        child<QLineEdit>(form, "txtHeight")->setText(c.height);
        child<QLineEdit>(form, "txtWeight")->setText(c.weight);
        child<QLineEdit>(form, "txtERemarks")->setText(QStringLiteral("pt's own"));
        child<QLineEdit>(form, "txtCaloricFactor")->setText(QStringLiteral(" 25 "));
        child<QRadioButton>(form, "btnVitamins_0")->click();
        // A plain radio button would stay checked on a second click. Here the second click clears
        // it, and both columns checked below are expected to store "0".
        child<QRadioButton>(form, "btnVitamins_0")->click(); // cleared again
        // Closes any dialog that the save brings up, so the test does not wait for an answer.
        dialogs->modalHandlers = {[](QDialog*) { return int(QDialog::Rejected); }};
        child<QPushButton>(form, "cmdDiPatients_1")->click();
        QApplication::processEvents();
        EXPECT_EQ(frmNutritionalCarePlan::openInstance(), nullptr);
        const auto history = conn().query(QStringLiteral("SELECT Height, Weight FROM PATIENT_DATA..tbpatientHistory WHERE IDNum = ?"), {id});
        // This also covers the case that starts without a history row: the save has to create one,
        // and in the other cases it must change the existing one instead of adding to it.
        ASSERT_EQ(history.recordCount(), 1);
        EXPECT_EQ(history.text(QStringLiteral("Height")), c.expectHeight);
        EXPECT_EQ(history.text(QStringLiteral("Weight")), c.expectWeight);
        const auto audit = auditLines(id);
        // An unchanged height and weight must leave no trace, even when typed with spaces, as "
        // 160" and "60 " are. When there is a second line, it follows the plan's line and ends in
        // an extra space.
        ASSERT_EQ(audit.recordCount(), c.line.isEmpty() ? 1 : 2);
        EXPECT_EQ(audit.textAt(0, QStringLiteral("Remarks")), QStringLiteral("Created Nutritional Care Plan. "));
        if (!c.line.isEmpty())
            EXPECT_EQ(audit.textAt(1, QStringLiteral("Remarks")), c.line);
        const auto plan = conn().query(QStringLiteral("SELECT * FROM STATION..tbDietaryNutritionalCarePlan WHERE IDNum = ?"), {id});
        EXPECT_EQ(plan.text(QStringLiteral("ERemarks")), QStringLiteral("pt`s own"));
        // Typed as " 25 ", so the spaces are trimmed before the value is stored.
        EXPECT_EQ(plan.text(QStringLiteral("CaloricFactor")), QStringLiteral("25"));
        EXPECT_EQ(plan.text(QStringLiteral("VStandardDose")), QStringLiteral("0"));
        EXPECT_EQ(plan.text(QStringLiteral("VSpecific")), QStringLiteral("0"));
        EXPECT_EQ(plan.text(QStringLiteral("HospNum")), QStringLiteral("H") + id);
    }

    // A pasted word: no BMI, and the save refuses it.
    addAdmission(QStringLiteral("920009"), QStringLiteral("H920009"), QStringLiteral("LOPEZ"), QStringLiteral("F"),
                 QStringLiteral("160"), QStringLiteral("60"));
    auto* form = openOld(QStringLiteral("920009"));
    // 60 / (1.6 * 1.6) is 23.4375, shown with two decimals.
    EXPECT_EQ(child<QLineEdit>(form, "txtBMI")->text(), QStringLiteral("23.44"));
    // A value that cannot be read has to empty the box; otherwise the 23.44 of the earlier numbers
    // would stand beside the new text.
    form->ComputeBMI(QStringLiteral("abc"), QStringLiteral("60"));
    EXPECT_TRUE(child<QLineEdit>(form, "txtBMI")->text().isEmpty());
    child<QLineEdit>(form, "txtHeight")->setText(QStringLiteral("abc"));
    child<QPushButton>(form, "cmdDiPatients_1")->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Please enter the height and weight as numbers."));
    // A pasted text in a number box of the plan is refused as well.
    child<QLineEdit>(form, "txtHeight")->setText(QStringLiteral("160"));
    child<QLineEdit>(form, "txtCaloricFactor")->setText(QStringLiteral("25'"));
    child<QPushButton>(form, "cmdDiPatients_1")->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("\"25'\" is not a number. Please type digits, with a decimal point where needed."));
    // Neither refused save may leave a part of the plan behind.
    EXPECT_TRUE(conn().query(QStringLiteral("SELECT IDNum FROM STATION..tbDietaryNutritionalCarePlan WHERE IDNum = '920009'")).isEmpty());
}

// Covers the keys each kind of box lets through and how the delivery choices switch each other on
// and off.
TEST_P(CarePlan, SupportPlanKeyFilterAndDeliveryOptions)
{
    addAdmission(QStringLiteral("920010"), QStringLiteral("H920010"), QStringLiteral("LIM"), QStringLiteral("M"), {}, {});
    auto* form = openOld(QStringLiteral("920010"));
    auto* weight = child<QLineEdit>(form, "txtWeight");
    weight->setFocus();
    // The weight box drops the letter and the minus as they are typed, so "6a2-.5" ends as "62.5".
    QTest::keyClicks(weight, QStringLiteral("6a2-.5"));
    EXPECT_EQ(weight->text(), QStringLiteral("62.5"));
    // Backspace is no digit either, but the filter has to let it pass or a typing mistake could
    // not be removed.
    QTest::keyClick(weight, Qt::Key_Backspace);
    EXPECT_EQ(weight->text(), QStringLiteral("62."));
    auto* ibw = child<QLineEdit>(form, "txtIdealBodyWeight");
    // This box accepts a leading minus, which the weight box refuses; the letter is still dropped.
    QTest::keyClicks(ibw, QStringLiteral("-5x"));
    EXPECT_EQ(ibw->text(), QStringLiteral("-5"));
    auto* remarks = child<QLineEdit>(form, "txtERemarks");
    // The filter must leave text boxes alone, although they sit on the same form.
    QTest::keyClicks(remarks, QStringLiteral("a-1"));
    EXPECT_EQ(remarks->text(), QStringLiteral("a-1"));

    auto* enteral = child<QRadioButton>(form, "btnDeliveryMethod_0");
    auto* parental = child<QRadioButton>(form, "btnDeliveryMethod_1");
    auto* gravity = child<QRadioButton>(form, "btnDeliveryEnteral_1");
    enteral->click();
    gravity->click();
    // The second method takes back the first one together with its sub-choice, and locks that
    // sub-choice. Otherwise a plan could be saved with an enteral option under the other method.
    parental->click();
    EXPECT_FALSE(enteral->isChecked());
    EXPECT_FALSE(gravity->isChecked());
    EXPECT_FALSE(gravity->isEnabled());
    enteral->click();
    EXPECT_TRUE(gravity->isEnabled());
    // Going back unlocks the option but does not bring back the earlier tick, so the user has to
    // choose again.
    EXPECT_FALSE(gravity->isChecked());
    EXPECT_FALSE(parental->isChecked());
    // The form is deleted so that the next openOld() has to load the plan that is stored in
    // between.
    delete form;

    // A stored parenteral plan opens with its choice and the enteral options
    // as enabled as ever: the load sets values only.
    conn().execute(QStringLiteral("INSERT INTO STATION..tbDietaryNutritionalCarePlan (IDNum, HospNum, DParentalNutrition) "
                                  "VALUES ('920010', 'H920010', 1)"));
    form = openOld(QStringLiteral("920010"));
    EXPECT_TRUE(child<QRadioButton>(form, "btnDeliveryMethod_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(form, "btnDeliveryEnteral_0")->isEnabled());
    // The measures carry their units.
    QStringList labels;
    // Collects the texts of all labels in the header, so the check does not depend on the names or
    // places of the unit labels.
    for (const QLabel* label : child<QWidget>(form, "fmeHeader")->findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("cm")) && labels.contains(QStringLiteral("kg"))) << labels.join(QLatin1Char('|')).toStdString();
}

// Two workstations saving the first plan of one admission at once end with
// one row: the later save updates it.
TEST_P(CarePlan, TwoFirstSavesEndWithOneRow)
{
    addAdmission(QStringLiteral("930001"), QStringLiteral("H930001"), QStringLiteral("TAN"), QStringLiteral("F"), {}, {});
    const QString target = db->target();
    // Works as a starting gate. Each thread raises it once its connection is open and then waits
    // for 2, so the slow connecting is over and the two saves overlap as closely as possible.
    std::atomic<int> ready{0};
    QStringList errors;
    // Both threads may report a failure at the same moment, and QStringList does not guard itself
    // against that.
    QMutex lock;
    auto save = [&](const QString& usual) {
        try {
            // Each thread opens its own connection to the same database, as two workstations
            // would, instead of sharing the fixture's.
            auto c = Connection::open(target);
            nutrition::CarePlanSave s;
            s.table = nutrition::kCarePlanNewTable;
            s.idNum = QStringLiteral("930001");
            s.hospNum = QStringLiteral("H930001");
            s.columns = {{QStringLiteral("UsualWeight"), usual}};
            ++ready;
            while (ready < 2)
                QThread::yieldCurrentThread();
            nutrition::saveCarePlan(*c, s, dietary::session().audit());
        } catch (const suite::db::DbError& e) {
            QMutexLocker l(&lock);
            errors << e.description();
        }
    };
    std::unique_ptr<QThread> a(QThread::create(save, QStringLiteral("50")));
    std::unique_ptr<QThread> b(QThread::create(save, QStringLiteral("51")));
    a->start();
    b->start();
    // Both threads use this function's local variables by reference, so they must have ended
    // before the results are read or the function returns.
    a->wait();
    b->wait();
    // The save that comes second must not fail on the row the first one made. It has to notice the
    // row and update it.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(planNew(QStringLiteral("930001")).recordCount(), 1);
    const auto audit = auditLines(QStringLiteral("930001"));
    ASSERT_EQ(audit.recordCount(), 2);
    QStringList remarks{audit.textAt(0, QStringLiteral("Remarks")), audit.textAt(1, QStringLiteral("Remarks"))};
    // Which thread wins is not fixed, so the lines are sorted before comparing. For the same
    // reason the stored weight, 50 or 51, is not checked.
    remarks.sort();
    EXPECT_EQ(remarks, (QStringList{QStringLiteral("Created Nutritional Care Plan. "), QStringLiteral("Updated Nutritional Care Plan. ")}));
}

// A plan carries the day it was made (a later save keeps it), and the
// monthly care-process report files it under that day with its status named.
TEST_P(CarePlan, APlanIsFiledUnderTheDayItWasMade)
{
    addAdmission(QStringLiteral("930002"), QStringLiteral("H930002"), QStringLiteral("UY"), QStringLiteral("F"), {}, {});
    // The admission day is put in another month than the plan, so a report that went by admission
    // date would give itself away.
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ? WHERE IDNum = '930002'"),
                   {QDateTime(QDate(2026, 2, 20), QTime(8, 0))});
    nutrition::CarePlanSave s;
    s.table = nutrition::kCarePlanNewTable;
    s.idNum = QStringLiteral("930002");
    s.hospNum = QStringLiteral("H930002");
    s.columns = {{QStringLiteral("NutritionalStatus"), QStringLiteral("M")}};
    nutrition::saveCarePlan(conn(), s, dietary::session().audit());
    // The second save runs 30 days later. If it wrote the date again, TransDate would move away
    // from kNow and the plan would change its place in the report.
    dietary::Session::pinClock(kNow.addDays(30));
    nutrition::saveCarePlan(conn(), s, dietary::session().audit());
    // The clock is put back before the checks, so the later day applies to the second save alone.
    dietary::Session::pinClock(kNow);
    EXPECT_EQ(planNew(QStringLiteral("930002")).value(QStringLiteral("TransDate")).toDateTime(), kNow);

    // Gives the status under which the report lists this admission. The marker for a missing line
    // differs from an empty status, so a failure shows which of the two happened.
    auto filed = [&](const char* day) {
        const RecordSet rs = conn().call(QStringLiteral("STATION..spDiet_Report_CareProcess"), {QString::fromLatin1(day), QStringLiteral("3")});
        for (int r = 0; r < rs.recordCount(); ++r)
            if (rs.textAt(r, QStringLiteral("IdNum")) == QLatin1String("930002"))
                return rs.textAt(r, QStringLiteral("NutritionalStatus"));
        return QStringLiteral("<not listed>");
    };
    // The plan stores the letter "M", and the report has to turn it into words.
    EXPECT_EQ(filed("03/10/2026"), QStringLiteral("MODERATE MALNUTRITION"));
    EXPECT_EQ(filed("02/20/2026"), QStringLiteral("<not listed>"));
}

// Each care-plan save writes the audit lines that say what it did: one for
// the plan (created the first time, updated after), and one more only when
// the older form changed the height or weight.
TEST_P(CarePlan, EachSaveKindWritesItsAuditLines)
{
    // The stored height and weight equal the loaded values set for each save below, so a measure
    // line can come only from the last case.
    addAdmission(QStringLiteral("930003"), QStringLiteral("H930003"), QStringLiteral("GO"), QStringLiteral("M"), QStringLiteral("170"),
                 QStringLiteral("70"));
    struct Case {
        const char* what;
        QString table;
        QString weight; // the older form's weight box; "" for the care-process form
        QStringList lines;
    };
    // The cases build on one another and must stay in this order. The third one expects "Created"
    // although the admission already has a care-process plan, because each table has its own first
    // save. In the last one 72 against the loaded 70 adds the weight line.
    const Case cases[] = {
        {"care process, first save", nutrition::kCarePlanNewTable, {}, {QStringLiteral("Created Nutritional Care Plan. ")}},
        {"care process, again", nutrition::kCarePlanNewTable, {}, {QStringLiteral("Updated Nutritional Care Plan. ")}},
        {"support plan, first save", nutrition::kCarePlanTable, QStringLiteral("70"), {QStringLiteral("Created Nutritional Care Plan. ")}},
        {"support plan, new weight", nutrition::kCarePlanTable, QStringLiteral("72"),
         {QStringLiteral("Updated Nutritional Care Plan. "), QStringLiteral("Updated  : Weight From 70  to 72 ")}},
    };
    // Counts the audit lines already seen, so each step is compared with its own new lines. This
    // needs auditLines() to return them in the order they were written.
    int before = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        nutrition::CarePlanSave s;
        s.table = k.table;
        s.idNum = QStringLiteral("930003");
        s.hospNum = QStringLiteral("H930003");
        s.columns = {{QStringLiteral("UserID"), QStringLiteral("DIET01")}};
        // Off for the care-process form, which does not write height and weight back.
        s.writesMeasures = !k.weight.isEmpty();
        s.loadedHeight = s.height = QStringLiteral("170");
        s.loadedWeight = QStringLiteral("70");
        // Without a weight of its own, a case repeats the loaded one, so that nothing differs.
        s.weight = k.weight.isEmpty() ? s.loadedWeight : k.weight;
        nutrition::saveCarePlan(conn(), s, dietary::session().audit());
        const RecordSet audit = auditLines(QStringLiteral("930003"));
        QStringList added;
        for (int r = before; r < audit.recordCount(); ++r)
            added << audit.textAt(r, QStringLiteral("Remarks"));
        EXPECT_EQ(added, k.lines);
        before = audit.recordCount();
    }
}

// Runs on every test backend, unlike the window-only suites, because the saves, the joins and the
// two competing first saves depend on the database.
INSTANTIATE_TEST_SUITE_P(Backends, CarePlan, ::testing::ValuesIn(testing_support::testBackends()), testing_support::backendName);

} // namespace
