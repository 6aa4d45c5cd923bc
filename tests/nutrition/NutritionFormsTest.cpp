// Dietary instructions, the laboratory results window, the tube-feeding
// prescription and card, the enteral census with its list and cards, and the
// diet guide.
#include "NutritionFixture.h"
#include "core/FormNames.h"
#include "core/DateBox.h"
#include "core/FormRegistry.h"
#include "core/modGlobals.h"
#include "nutrition/frmDietGuide.h"
#include "nutrition/frmDietaryInstructions.h"
#include "nutrition/frmEnteral.h"
#include "nutrition/frmTubeFeeding.h"
#include "nutrition/frmViewLabResults.h"
#include "nutrition/NutritionQueries.h"
#include "suite/report/Report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace nutrition_test;

namespace {

// Adds modal driving and window clean-up to the shared fixture. It is parameterised by backend, so
// each TEST_P below must pass on all the backends listed at the end.
class NutritionForms : public NutritionFixture {
protected:
    void TearDown() override
    {
        // These two windows are shown without a modal loop and outlive the call that opened them.
        // They are deleted before the base TearDown, so that neither is found by the next test.
        // The loop walks a list returned by Qt, so deleting a window does not disturb the
        // iteration.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmViewLabResults") || w->objectName() == QLatin1String("frmDietGuide"))
                delete w;
        NutritionFixture::TearDown();
    }
    // Runs a modal form through the registry; `drive` works it while shown.
    template <class Input, class Result>
    void runModal(const dietary::FormKey<Input, Result>& key, const std::type_identity_t<Input>& input,
                  const std::function<void(QDialog*)>& drive)
    {
        // Prepending puts this dialog's driver ahead of handlers already in the list. The handler
        // returns the result the form itself set, which stays Rejected unless the form accepts, so
        // tests can tell a completed save from a refused one.
        dialogs->modalHandlers.prepend([drive](QDialog* d) {
            drive(d);
            return d->result();
        });
        // Input is deduced from the key alone because the second parameter is a type_identity_t.
        // That lets callers pass a braced initializer such as {.IdNum = ...}.
        dietary::showForm(key, input);
    }
    RecordSet instruction(const QString& idNum)
    {
        // The query fetches whole rows, so a test can compare two saves column by column. One
        // admission may give several rows, one for each instruction day.
        return conn().query(QStringLiteral("SELECT * FROM STATION..tbdietdipatient WHERE idnum = ?"), {idNum});
    }
};

TEST_P(NutritionForms, InstructionValidatesInOrderAndStoresWithoutTouchingThePatientType)
{
    // The sex is given in lower case on purpose, and the empty height and weight mean no history
    // row is added.
    addAdmission(QStringLiteral("940001"), QStringLiteral("H940001"), QStringLiteral("MORALES"), QStringLiteral("m"), {}, {});
    // "C" is a marker: the save must write "I" to the row and still leave this session value
    // alone, which is checked after the dialog closes.
    dietary::session().GetPatientType = QStringLiteral("C");
    runModal(dietary::forms::frmDietaryInstructions, {.IdNum = QStringLiteral("940001")}, [&](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "txtSname")->text(), QStringLiteral("MORALES"));
        EXPECT_EQ(child<QComboBox>(d, "cmbSex")->currentText(), QStringLiteral("Male")); // "m" is male too
        EXPECT_EQ(child<QLineEdit>(d, "txtDietID")->text(), QStringLiteral("REG"));
        EXPECT_EQ(child<dietary::DateBox>(d, "DIDate")->date(), kToday); // the server's day
        // Nothing is saved for this admission yet, so there is no saver to name.
        EXPECT_FALSE(child<QLabel>(d, "lblUserName")->isVisibleTo(d));
        auto* save = child<QPushButton>(d, "cmdDiPatients_1");
        save->click();
        // One click with no box ticked gives both messages, in this order. A failed ASSERT here
        // leaves only the lambda, and the test body goes on after the dialog.
        ASSERT_EQ(dialogs->messages.size(), 2);
        EXPECT_EQ(dialogs->messages[0].text, QStringLiteral("You have to choose at least one(1) professional services..."));
        EXPECT_EQ(dialogs->messages[1].text, QStringLiteral("You Have To Complete Data Input."));
        // With DI ticked the service check passes, and the save now stops at the missing DI type.
        child<QCheckBox>(d, "chkProfService_1")->click(); // DI
        save->click();
        EXPECT_EQ(dialogs->messages[2].text, QStringLiteral("You have to choose at least one(1) DI Type..."));
        EXPECT_TRUE(instruction(QStringLiteral("940001")).isEmpty());
        // A second click unticks DI, so the stored row should have DIPatient 0 and Visited 1.
        child<QCheckBox>(d, "chkProfService_1")->click();
        child<QCheckBox>(d, "chkProfService_0")->click(); // Visited
        child<QCheckBox>(d, "chkTypeofDI_1")->click();    // V+H.O
        // 9 March lies between the admission on 8 March and today, and it differs from the default
        // date, so the stored value proves that the box was read.
        child<dietary::DateBox>(d, "DIDate")->setDate(QDate(2026, 3, 9));
        auto* remark = child<QLineEdit>(d, "txtNewRemark");
        remark->setFocus();
        // Real key events exercise the box's own input handling. "low|salt" comes out as
        // "LOWSALT": letters are raised and the bar is dropped, because the bar separates
        // description from remark in the stored dietremarks.
        QTest::keyClicks(remark, QStringLiteral("low|salt"));
        EXPECT_EQ(remark->text(), QStringLiteral("LOWSALT"));
        save->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Data Successfully Save"));
        EXPECT_EQ(d->result(), int(QDialog::Accepted));
    });
    const auto rs = instruction(QStringLiteral("940001"));
    ASSERT_EQ(rs.recordCount(), 1);
    // The first ten characters are the date, so a time after it does not affect the check.
    EXPECT_EQ(RecordSet::displayText(rs.value(QStringLiteral("TransDate"))).left(10), QStringLiteral("03/09/2026"));
    EXPECT_EQ(rs.text(QStringLiteral("PatientType")), QStringLiteral("I"));
    EXPECT_EQ(rs.text(QStringLiteral("DietID")), QStringLiteral("REG"));
    // The stored value is the diet's description, a bar, then the typed remark.
    EXPECT_EQ(rs.text(QStringLiteral("dietremarks")), QStringLiteral("REGULAR DIET|LOWSALT"));
    EXPECT_EQ(rs.text(QStringLiteral("UserID")), QStringLiteral("DIET01"));
    // The order is Visited, DIPatient, Verbal, VHO, so 1, 0, 0, 1 matches the two boxes left
    // ticked.
    EXPECT_EQ((QStringList{rs.text(QStringLiteral("Visited")), rs.text(QStringLiteral("DIPatient")), rs.text(QStringLiteral("Verbal")),
                           rs.text(QStringLiteral("VHO"))}),
              (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(dietary::session().GetPatientType, QStringLiteral("C"));

    // Reopened: the saved instruction, its saver's name, and the remark whole.
    dialogs->messages.clear();
    runModal(dietary::forms::frmDietaryInstructions, {.IdNum = QStringLiteral("940001")}, [&](QDialog* d) {
        EXPECT_EQ(child<dietary::DateBox>(d, "DIDate")->date(), QDate(2026, 3, 9));
        EXPECT_EQ(child<QLineEdit>(d, "txtNewRemark")->text(), QStringLiteral("LOWSALT"));
        EXPECT_TRUE(child<QCheckBox>(d, "chkProfService_0")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "chkTypeofDI_1")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "chkTypeofDI_0")->isChecked());
        // Only the start is compared, since this saver's record may add a middle name after it.
        // The exact label is checked in the test that clears the middle name.
        EXPECT_TRUE(child<QLabel>(d, "lblUserName")->text().startsWith(QStringLiteral("REYES, MARIA CLARA")));
        child<QPushButton>(d, "cmdDiPatients_0")->click();
    });

    // No patient found: Save refuses before anything is stored.
    runModal(dietary::forms::frmDietaryInstructions, {.IdNum = QString()}, [&](QDialog* d) {
        // A service and a type are both ticked, so the missing patient is what stops the save.
        child<QCheckBox>(d, "chkProfService_0")->click();
        child<QCheckBox>(d, "chkTypeofDI_0")->click();
        child<QPushButton>(d, "cmdDiPatients_1")->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Please select a patient first."));
        EXPECT_NE(d->result(), int(QDialog::Accepted));
    });
    // This also shows that no row was stored under a blank admission number.
    EXPECT_TRUE(instruction(QString()).isEmpty());
}

TEST_P(NutritionForms, LabResultsTakeEitherHeaderPathAndHandTheCurrentExamToTheViewer)
{
    addAdmission(QStringLiteral("950001"), QStringLiteral("H950001"), QStringLiteral("VILLA"), QStringLiteral("F"), {}, {});
    // L1 has no RefNum and L2 has 'CS9', one hour later. Handing over the wrong examination would
    // therefore show in the viewer's RequestNum and CSNumber.
    conn().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabLogbook (RequestNum, IdNum, HospNum, LabSectionId, LabExamId, ResultDate, RefNum) "
                                  "VALUES ('L1', '950001', 'H950001', 'A', 'FBS', ?, NULL), ('L2', '950001', 'H950001', 'A', 'BUN', ?, 'CS9')"),
                   {QDateTime(kToday, QTime(8, 0)), QDateTime(kToday, QTime(9, 0))});
    // Only L1 gets a result value, so "99 mg/dL" in the printout can come only from that request.
    conn().execute(QStringLiteral("INSERT INTO LABORATORY..tbLabResultNValues (RequestNum, ItemID, Result, Unit) VALUES ('L1', 'FBS', '99', 'mg/dL')"));
    dietary::showForm(dietary::forms::frmViewLabResults, {.IdNum = QStringLiteral("950001"), .HospNum = QStringLiteral("H950001")});
    // showForm returns with the window still open, so the test fetches the instance and goes on
    // using the same pointer through the later openings.
    auto* form = frmViewLabResults::openInstance();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QLineEdit>(form, "txtLastName")->text(), QStringLiteral("VILLA"));
    EXPECT_EQ(child<QLineEdit>(form, "txtRoomID")->text(), QStringLiteral("301"));
    // The box joins account number and company: "ACC9" and "SELF" give "ACC9 - SELF".
    EXPECT_EQ(child<QLineEdit>(form, "txtCompany")->text(), QStringLiteral("ACC9 - SELF"));
    EXPECT_TRUE(child<QLineEdit>(form, "txtIDNum")->isReadOnly());
    auto* grid = child<QTableWidget>(form, "mshflexLab");
    ASSERT_EQ(grid->rowCount(), 2);
    // Column 2 holds the request number, and the 08:00 examination comes first.
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("L1"));
    EXPECT_TRUE(child<QPushButton>(form, "cmdLabView")->isEnabled());

    // View without a click hands the first examination, printed and shown.
    child<QPushButton>(form, "cmdLabView")->click();
    ASSERT_TRUE(dietary::session().objLabResultViewer);
    EXPECT_EQ(dietary::session().objLabResultViewer->RequestNum, QStringLiteral("L1"));
    // The NULL RefNum of L1 reaches the viewer as an empty string.
    EXPECT_EQ(dietary::session().objLabResultViewer->CSNumber, QString());
    // The name is put together from the master record as last name, comma, first name and middle
    // name.
    EXPECT_EQ(dietary::session().objLabResultViewer->PatientName, QStringLiteral("VILLA, ANA CRUZ"));
    EXPECT_EQ(dietary::session().objLabResultViewer->UserID, QStringLiteral("DIET01"));
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].text.contains(QStringLiteral("99 mg/dL")));
    EXPECT_TRUE(dialogs->modalNames.contains(QStringLiteral("frmLabResultViewer")));

    // Another patient: kept on screen until Refresh, which clears what the
    // new number does not find.
    dietary::showForm(dietary::forms::frmViewLabResults, {.IdNum = QStringLiteral("999999"), .HospNum = QStringLiteral("NOPE")});
    EXPECT_EQ(child<QLineEdit>(form, "txtLastName")->text(), QStringLiteral("VILLA"));
    // The second showForm passed on the new numbers without reading them. This button triggers the
    // reading, and since nobody matches, the header empties and View is disabled.
    child<QPushButton>(form, "cmdExitResultL")->click();
    EXPECT_TRUE(child<QLineEdit>(form, "txtLastName")->text().isEmpty());
    EXPECT_FALSE(child<QPushButton>(form, "cmdLabView")->isEnabled());
    // An empty result leaves the grid with one row, not none.
    EXPECT_EQ(grid->rowCount(), 1);

    // An out-patient visit number takes the registration header.
    const auto visit = conn().query(QStringLiteral("SELECT o.IdNum, o.HospNum, m.LastName FROM PATIENT_DATA..tboutpatient o "
                                                   "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum ORDER BY o.IdNum LIMIT 1"));
    // Both numbers are set before Form_Load, which reads them to find the header. Calling it
    // directly reloads the window already open.
    form->setHospNum(visit.text(QStringLiteral("HospNum")));
    form->setIdNum(visit.text(QStringLiteral("IdNum")));
    form->Form_Load();
    EXPECT_EQ(child<QLineEdit>(form, "txtLastName")->text(), visit.text(QStringLiteral("LastName")));
    EXPECT_EQ(child<QLineEdit>(form, "txtRoomID")->text(), QStringLiteral("OPD"));
}

// An instruction reopens with the diet it was given for, whole, and saving
// it again unchanged stores the same row; another day's instruction is a
// row of its own, and a day before the admission is refused.
TEST_P(NutritionForms, InstructionReopensAsSavedAndKeepsEarlierDays)
{
    addAdmission(QStringLiteral("940002"), QStringLiteral("H940002"), QStringLiteral("LIM"), QStringLiteral("F"), {}, {});
    // The phrase has 12 characters, so 21 copies make 252 and left(255) cuts nothing. The text
    // ends in a space, which must survive saving, reopening and printing.
    const QString longDescription = QStringLiteral("Sodium 2 g. ").repeated(21).left(255);
    conn().execute(QStringLiteral("UPDATE BUILD_FILE..tbcoDiet SET Remark = ? WHERE DietID = 'LSLF'"), {longDescription});
    // The saver has no middle name.
    conn().execute(QStringLiteral("UPDATE PASSWORD..tbpasswordmaster SET MiddleName = NULL WHERE EmployeeID = 'DIET01'"));
    // setChecked gives the same state however often it is called, where a click would toggle. That
    // lets this helper run several times in one dialog.
    auto save = [&](QDialog* d, const QDate& on) {
        child<dietary::DateBox>(d, "DIDate")->setDate(on);
        child<QCheckBox>(d, "chkProfService_0")->setChecked(true);
        child<QCheckBox>(d, "chkTypeofDI_0")->setChecked(true);
        child<QPushButton>(d, "cmdDiPatients_1")->click();
    };
    runModal(dietary::forms::frmDietaryInstructions, {.IdNum = QStringLiteral("940002")}, [&](QDialog* d) {
        auto* code = child<QLineEdit>(d, "txtDietID");
        code->setText(QStringLiteral("LSLF"));
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Return); // Enter searches, as the button does
        // The description comes from the diet table row updated above, so its full length must fit
        // the box.
        EXPECT_EQ(child<QLineEdit>(d, "txtNewDietDescription")->text(), longDescription);
        // A day that does not exist is refused, not moved to another day.
        auto* date = child<dietary::DateBox>(d, "DIDate");
        // The text goes in through the line edit because a QDate cannot hold 30 February.
        date->lineEdit()->setText(QStringLiteral("02/30/2021"));
        // Both groups are ticked first, so the date is the only thing left to refuse.
        child<QCheckBox>(d, "chkProfService_0")->setChecked(true);
        child<QCheckBox>(d, "chkTypeofDI_0")->setChecked(true);
        child<QPushButton>(d, "cmdDiPatients_1")->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("\"02/30/2021\" is not a date. Please type the date as mm/dd/yyyy."));
        EXPECT_TRUE(instruction(QStringLiteral("940002")).isEmpty());
        // Before the admission (03/08/2026): refused, nothing stored.
        save(d, QDate(2021, 2, 3));
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("The instruction date cannot be earlier than the admission date, 03/08/2026."));
        EXPECT_TRUE(instruction(QStringLiteral("940002")).isEmpty());
        // The dialog stays open after each refusal, so the same window can now save the day after
        // admission.
        save(d, QDate(2026, 3, 9));
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Data Successfully Save"));
    });
    const auto saved = instruction(QStringLiteral("940002"));
    ASSERT_EQ(saved.recordCount(), 1);
    // No remark was typed, so the stored value ends with the bar and nothing after it.
    EXPECT_EQ(saved.text(QStringLiteral("dietremarks")), longDescription + QLatin1Char('|'));

    runModal(dietary::forms::frmDietaryInstructions, {.IdNum = QStringLiteral("940002")}, [&](QDialog* d) {
        // txtDiet shows the admission's own diet, REG, while txtDietID shows the diet the
        // instruction was given for. Saving an instruction for LSLF has not changed the admission.
        EXPECT_EQ(child<QLineEdit>(d, "txtDiet")->text(), QStringLiteral("REGULAR DIET")); // the current diet
        EXPECT_EQ(child<QLineEdit>(d, "txtDietID")->text(), QStringLiteral("LSLF"));
        EXPECT_EQ(child<QLineEdit>(d, "txtNewDiet")->text(), QStringLiteral("LOW SALT, LOW FAT DIET"));
        EXPECT_EQ(child<QLineEdit>(d, "txtNewDietDescription")->text(), longDescription);
        auto* user = child<QLabel>(d, "lblUserName");
        EXPECT_TRUE(user->isVisibleTo(d));
        // With a NULL middle name the label must end here, with no trailing space or stray text.
        EXPECT_EQ(user->text(), QStringLiteral("REYES, MARIA CLARA"));
        child<QPushButton>(d, "cmdDiPatients_1")->click();
    });
    const auto again = instruction(QStringLiteral("940002"));
    ASSERT_EQ(again.recordCount(), 1);
    // Each column is compared as display text, so a changed date, flag or user in the second save
    // would fail and name its column.
    for (const QString& column : saved.columnNames())
        EXPECT_EQ(RecordSet::displayText(again.value(column)), RecordSet::displayText(saved.value(column))) << column.toStdString();

    // The next day's instruction: the earlier day's stays for its list.
    runModal(dietary::forms::frmDietaryInstructions, {.IdNum = QStringLiteral("940002")},
             [&](QDialog* d) { save(d, kToday); });
    // The admission now has a row for 9 March and one for 10 March, because the day takes part in
    // deciding which row a save writes.
    EXPECT_EQ(instruction(QStringLiteral("940002")).recordCount(), 2);
    // The instruction list of the earlier day still has it, printed without
    // the stored separator.
    ASSERT_TRUE(testing_support::provideReport(QStringLiteral("DietaryInstructionList.rpt")));
    // The report takes the day and the user. With 03/09/2026 the row saved for 10 March must stay
    // out.
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("DietaryInstructionList.rpt")),
                            {QStringLiteral("03/09/2026"), QStringLiteral("DIET01")});
    ASSERT_TRUE(modGlobals::objReport) << dialogs->lastText().toStdString();
    const RecordSet& listed = modGlobals::objReport->layoutData();
    QStringList instructions;
    // The list may also hold other patients, so rows are picked by admission number.
    for (int r = 0; r < listed.recordCount(); ++r)
        if (listed.textAt(r, QStringLiteral("IdNum")) == QLatin1String("940002"))
            instructions << listed.textAt(r, QStringLiteral("Instruction"));
    // Comparing with a one-item list also proves there is no duplicate. The stored bar is gone and
    // the description's closing space is still there.
    EXPECT_EQ(instructions, QStringList{longDescription});
}

TEST_P(NutritionForms, TubeFeedingSavesByAdmissionAndDietAndTheCardReadsTodayWhenPrinting)
{
    addAdmission(QStringLiteral("960001"), QStringLiteral("H960001"), QStringLiteral("NAVARRO"), QStringLiteral("F"), {}, {},
                 QStringLiteral("OF"));
    // An older prescription under another diet stays its own row.
    conn().execute(QStringLiteral("INSERT INTO STATION..tbDietEnteralFeeding (IDNum, DietID, Remarks, Calories) VALUES ('960001', 'TF', 'OLD', '900')"));
    // Opens the window, fills three boxes and saves. The volume carries blanks at both ends to
    // show that it is stored exactly as typed, unlike the description.
    auto update = [&](const QString& description, const QString& calories) {
        runModal(dietary::forms::frmTubeFeeding, {.IdNum = QStringLiteral("960001")}, [&](QDialog* d) {
            EXPECT_EQ(child<QLineEdit>(d, "txtCurrentDiet")->text(), QStringLiteral("OF"));
            child<QLineEdit>(d, "txtCurrentDescription")->setText(description);
            child<QLineEdit>(d, "txtCalories")->setText(calories);
            child<QLineEdit>(d, "txtVolume")->setText(QStringLiteral(" 250 ML "));
            child<QPushButton>(d, "cmdUpdate")->click();
            EXPECT_EQ(dialogs->lastText(), QStringLiteral("Record Saved!"));
        });
    };
    auto dietRemarks = [&] {
        return conn().query(QStringLiteral("SELECT DietRemarks FROM PATIENT_DATA..tbpatient2 WHERE IDNum = '960001'"))
            .text(QStringLiteral("DietRemarks"));
    };
    // The description the window opened with, left as it was, keeps the
    // patient's own diet remark.
    QString opened;
    // This first save creates the OF row with 1000 calories. The description box is read and not
    // edited, so the remark on the admission must not be replaced by it.
    runModal(dietary::forms::frmTubeFeeding, {.IdNum = QStringLiteral("960001")}, [&](QDialog* d) {
        opened = child<QLineEdit>(d, "txtCurrentDescription")->text();
        EXPECT_EQ(child<QLineEdit>(d, "txtCurrentRemark")->text(), QStringLiteral("OLD REMARK"));
        child<QLineEdit>(d, "txtCalories")->setText(QStringLiteral("1000"));
        child<QPushButton>(d, "cmdUpdate")->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Record Saved!"));
    });
    // The window must have offered some description of its own; with a blank box, the kept remark
    // would prove nothing about an unchanged text.
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_EQ(dietRemarks(), QStringLiteral("OLD REMARK"));

    // Calories that are no number and a day that does not exist are refused.
    const struct {
        const char* box;
        const char* typed;
        // The message quotes the typed text. A minus sign counts as no number here, so "-5" is
        // refused just like "abc".
        const char* message;
    } refused[] = {{"txtCalories", "abc", "\"abc\" is not a number. Please type digits, with a decimal point where needed."},
                   {"txtCalories", "-5", "\"-5\" is not a number. Please type digits, with a decimal point where needed."},
                   {"txtGoodUntil", "02/30/2021", "\"02/30/2021\" is not a date. Please type the date as mm/dd/yyyy."}};
    // Each case opens a fresh window, so one bad value cannot cause the next refusal. The window
    // stays open after refusing, hence the explicit reject.
    for (const auto& r : refused)
        runModal(dietary::forms::frmTubeFeeding, {.IdNum = QStringLiteral("960001")}, [&](QDialog* d) {
            child<QLineEdit>(d, r.box)->setText(QString::fromLatin1(r.typed));
            child<QPushButton>(d, "cmdUpdate")->click();
            EXPECT_EQ(dialogs->lastText(), QString::fromLatin1(r.message));
            EXPECT_NE(d->result(), int(QDialog::Accepted));
            d->reject();
        });
    // The 1000 from the first save is still there, so none of the refused attempts wrote to the
    // row.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT Calories, GoodUntil FROM STATION..tbDietEnteralFeeding WHERE IDNum = '960001' AND DietID = 'OF'"))
                  .text(QStringLiteral("Calories")),
              QStringLiteral("1000"));

    update(QStringLiteral("  patient's formula  "), QStringLiteral("1500"));
    // An edited description does replace the admission's remark. It is trimmed at both ends, and
    // its apostrophe passes through to the database intact.
    EXPECT_EQ(dietRemarks(), QStringLiteral("patient's formula"));
    update(QStringLiteral("HALF STRENGTH"), QStringLiteral("1200"));
    const auto rows = conn().query(QStringLiteral("SELECT DietID, Remarks, Calories, Volume FROM STATION..tbDietEnteralFeeding "
                                                  "WHERE IDNum = '960001' ORDER BY DietID"));
    // Three successful saves under OF still leave two rows in all, so later saves update the
    // first. OF sorts before TF, which makes row 0 the current prescription and row 1 the old one.
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.textAt(0, QStringLiteral("Remarks")), QStringLiteral("HALF STRENGTH"));
    EXPECT_EQ(rows.textAt(0, QStringLiteral("Calories")), QStringLiteral("1200"));
    EXPECT_EQ(rows.textAt(0, QStringLiteral("Volume")), QStringLiteral(" 250 ML "));
    EXPECT_EQ(rows.textAt(1, QStringLiteral("Remarks")), QStringLiteral("OLD"));
    EXPECT_EQ(conn().query(QStringLiteral("SELECT DietRemarks FROM PATIENT_DATA..tbpatient2 WHERE IDNum = '960001'"))
                  .text(QStringLiteral("DietRemarks")),
              QStringLiteral("HALF STRENGTH"));
    // The next opening shows the stored description.
    runModal(dietary::forms::frmTubeFeeding, {.IdNum = QStringLiteral("960001")}, [&](QDialog* d) {
        EXPECT_EQ(child<QLineEdit>(d, "txtCurrentDescription")->text(), QStringLiteral("HALF STRENGTH"));
        child<QPushButton>(d, "cmdClose")->click();
    });

    // The card: the server's date at the moment of printing.
    dietary::session().ServerDate = QStringLiteral("01/01/2000");
    QString shown;
    // Assigning the list drops any handlers left over from the earlier windows. This one enters a
    // time and presses Enter, which opens the report viewer from inside the card dialog.
    dialogs->modalHandlers = {[&](QDialog* d) {
        auto* time = child<QLineEdit>(d, "txtTime");
        time->setText(QStringLiteral("08:30 AM"));
        child<QPushButton>(d, "cmdEnter")->click();
        return int(QDialog::Rejected);
    }};
    dietary::showForm(dietary::forms::frmTF);
    EXPECT_EQ(dietary::session().ServerDate, QStringLiteral("03/10/2026"));
    EXPECT_TRUE(dialogs->modalNames.contains(QStringLiteral("frmReportViewer"))) << dialogs->lastText().toStdString();
}

// The enteral feeding list and cards take volume, calories and formula from
// the census entry when no prescription was typed, and keep the patient's own
// diet remark.
TEST_P(NutritionForms, EnteralListFallsBackToTheCensusEntryAndKeepsThePatientsRemark)
{
    addAdmission(QStringLiteral("960002"), QStringLiteral("H960002"), QStringLiteral("VILLANUEVA"), QStringLiteral("F"), {}, {},
                 QStringLiteral("OF"));
    // The values are positional: admission, room, name, calories, volume and formula. No
    // prescription row is added for this admission, so the reports can get those figures only from
    // this entry.
    nutrition::saveEnteralEntry(conn(), {QStringLiteral("960002"), QStringLiteral("301"), QStringLiteral("VILLANUEVA, ANA"),
                                         QStringLiteral("1900"), QStringLiteral("250 ML"), QStringLiteral("GLUCERNA"), {}, true});
    // Both layouts must show the same values, and the trace names the report in which a check
    // failed.
    for (const char* file : {"DietListOF.rpt", "NGTMealCard.rpt"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(testing_support::provideReport(QString::fromLatin1(file)));
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QString::fromLatin1(file)),
                                {QStringLiteral("HOSPITAL"), QStringLiteral("ADDRESS"), kToday.toString(QStringLiteral("MM/dd/yyyy"))});
        ASSERT_TRUE(modGlobals::objReport) << dialogs->lastText().toStdString();
        const RecordSet& rows = modGlobals::objReport->layoutData();
        // The reports may list other patients too. The value -1 means not found, and the ASSERT
        // stops the test before it could be used as a row index.
        int row = -1;
        for (int r = 0; r < rows.recordCount(); ++r)
            if (rows.textAt(r, QStringLiteral("IdNum")) == QLatin1String("960002"))
                row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(rows.textAt(row, QStringLiteral("Volume")), QStringLiteral("250 ML"));
        EXPECT_EQ(rows.textAt(row, QStringLiteral("Calories")), QStringLiteral("1900"));
        EXPECT_EQ(rows.textAt(row, QStringLiteral("Formula")), QStringLiteral("GLUCERNA"));
        // This is the remark addAdmission stored, not text taken from the census entry.
        EXPECT_EQ(rows.textAt(row, QStringLiteral("Remarks")), QStringLiteral("OLD REMARK"));
    }
}

TEST_P(NutritionForms, EnteralCensusKeepsTheEntryNumberWithTheEntry)
{
    // The census is emptied so that the grid holds exactly the three entries below and row
    // positions are known.
    conn().execute(QStringLiteral("DELETE FROM STATION..tbDiet_EnteralFeeding"));
    addAdmission(QStringLiteral("970001"), QStringLiteral("H970001"), QStringLiteral("AQUINO"), QStringLiteral("F"), {}, {},
                 QStringLiteral("OF"));
    // All three entries belong to one admission with equal values, so the entry number is what
    // tells them apart when one is edited or revoked.
    for (const char* name : {"A", "B", "C"})
        nutrition::saveEnteralEntry(conn(), {QStringLiteral("970001"), QStringLiteral("301"), QStringLiteral("AQUINO ") + QLatin1String(name),
                                             QStringLiteral("1000"), QStringLiteral("200 ML"), QStringLiteral("ENSURE"), {}, true});
    dialogs->allowErrorBoxes = true; // the census's own refusals carry the stop icon
    runModal(dietary::forms::frmEnteral, {}, [&](QDialog* d) {
        auto* form = static_cast<frmEnteral*>(d);
        auto* grid = child<QTableWidget>(d, "grdEnteral");
        ASSERT_EQ(grid->rowCount(), 3);
        // Column 8 of the grid holds the entry number. It is kept to compare with the label and
        // with the form's own state.
        const QString third = grid->item(2, 8)->text();
        grid->setCurrentCell(2, 1);
        // Emitting the signal does not move the current cell, so that is set first, as a real
        // double click would do.
        emit grid->cellDoubleClicked(2, 1);
        EXPECT_EQ(child<QLabel>(d, "Label11")->text(), third);
        // A picker closed without a pick leaves the edited entry as it was.
        dialogs->modalHandlers.prepend([](QDialog* picker) {
            EXPECT_EQ(picker->objectName(), QStringLiteral("frmOFPatient"));
            return int(QDialog::Rejected);
        });
        child<QPushButton>(d, "cmdadd")->click();
        // The form must not have switched to a new entry, or the later save would add a fourth row
        // instead of changing the third.
        EXPECT_FALSE(form->newEnteralFeeding());
        EXPECT_EQ(form->entryNumber(), third);

        // Blanks alone count as no entry and get the message for a missing amount, while "abc"
        // gets the one for a bad number.
        child<QLineEdit>(d, "txtCalories")->setText(QStringLiteral("   "));
        child<QPushButton>(d, "cmdOk")->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral(" Please enter amount of calories."));
        child<QLineEdit>(d, "txtCalories")->setText(QStringLiteral("abc"));
        child<QPushButton>(d, "cmdOk")->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("\"abc\" is not a number. Please type digits, with a decimal point where needed."));
        child<QLineEdit>(d, "txtCalories")->setText(QStringLiteral("1700"));
        // Amount per feeding takes several lines, up to its column's length.
        auto* feeding = child<QPlainTextEdit>(d, "txtFeeding");
        feeding->setPlainText(QStringLiteral("100 ML Q4H\nFLUSH 30 ML WATER AFTER EACH FEEDING, SLOWLY"));
        // The box stops at 40 characters: 10 for the first line, 1 for the line break and 29 of
        // the second line, the last being a space.
        EXPECT_EQ(feeding->toPlainText(), QStringLiteral("100 ML Q4H\nFLUSH 30 ML WATER AFTER EACH "));
        child<QPushButton>(d, "cmdOk")->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Data Successfully Saved."));
        // A save lets go of the edited entry, so the Revoke click that follows has nothing to work
        // on.
        EXPECT_EQ(form->entryNumber(), QString());

        // Revoke needs a saved entry.
        child<QPushButton>(d, "cmdRevoke")->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Only a saved entry can be revoked."));
        grid->setCurrentCell(0, 1);
        emit grid->cellDoubleClicked(0, 1);
        // Revoking asks for confirmation, and the scripted answer has to be in place before the
        // click.
        dialogs->messageAnswers = {QMessageBox::Yes};
        child<QPushButton>(d, "cmdRevoke")->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Data Successfully Saved."));
        // The revoked entry leaves the grid but not the table, where all three rows are still
        // expected below.
        EXPECT_EQ(grid->rowCount(), 2);
    });
    // EFNum order matches the grid order, so index 2 is the edited entry, index 0 the revoked one
    // and index 1 the untouched one.
    const auto rs = conn().query(QStringLiteral("SELECT PatientName, TotalCalories, Status FROM STATION..tbDiet_EnteralFeeding ORDER BY EFNum"));
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.textAt(2, QStringLiteral("TotalCalories")), QStringLiteral("1700")); // the third row's own entry
    // The closing space of the 40 characters is trimmed on saving, which leaves 39. The line break
    // inside is kept.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT AmountPerFeeding FROM STATION..tbDiet_EnteralFeeding WHERE TotalCalories = '1700'"))
                  .text(QStringLiteral("AmountPerFeeding")),
              QStringLiteral("100 ML Q4H\nFLUSH 30 ML WATER AFTER EACH"));
    EXPECT_EQ(rs.textAt(0, QStringLiteral("Status")), QStringLiteral("0"));
    // The middle entry keeps its 1000 calories, so neither the edit nor the revoke reached a
    // neighbour.
    EXPECT_EQ(rs.textAt(1, QStringLiteral("TotalCalories")), QStringLiteral("1000"));
}

TEST_P(NutritionForms, DietGuideIsATemplateWithTheCdfButtonForACdfBalance)
{
    addAdmission(QStringLiteral("980001"), QStringLiteral("H980001"), QStringLiteral("BAUTISTA"), QStringLiteral("F"), {}, {});
    addAdmission(QStringLiteral("980002"), QStringLiteral("H980002"), QStringLiteral("CASTRO"), QStringLiteral("M"), {}, {});
    // The balance is stored under the hospital number, while the window is opened by admission
    // number. Only the second patient has one.
    conn().execute(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (hospnum, Amount) VALUES ('H980002', 5000)"));
    // Shows the guide for one admission and finds its window by object name. If several were open
    // the last match would be returned, so the caller deletes one guide before opening the next.
    auto open = [](const QString& idNum) {
        dietary::session().strCurrentIdNum = idNum;
        dietary::showForm(dietary::forms::frmDietGuide, {.IdNum = dietary::session().strCurrentIdNum});
        frmDietGuide* form = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmDietGuide"))
                form = static_cast<frmDietGuide*>(w);
        return form;
    };
    frmDietGuide* form = open(QStringLiteral("980002"));
    ASSERT_NE(form, nullptr);
    // isVisibleTo asks whether the button would show once the form does, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(child<QPushButton>(form, "cmdCDF")->isVisibleTo(form));
    child<QPushButton>(form, "cmdCDF")->click();
    // The click must open no modal dialog.
    EXPECT_TRUE(dialogs->modalNames.isEmpty());
    delete form;
    form = open(QStringLiteral("980001"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(child<QLineEdit>(form, "txtSname")->text(), QStringLiteral("BAUTISTA"));
    EXPECT_FALSE(child<QPushButton>(form, "cmdCDF")->isVisibleTo(form));
    // The meal grids come with their rows filled in. The leading spaces in the labels below indent
    // sub-items and are part of the compared text.
    EXPECT_EQ(child<QTableWidget>(form, "grdLunch")->rowCount(), 6);
    EXPECT_EQ(child<QTableWidget>(form, "grdBreakFast")->item(4, 0)->text(), QStringLiteral("   MILK"));
    EXPECT_EQ(child<QTableWidget>(form, "grdDinner")->item(2, 0)->text(), QStringLiteral("             B (Non-Leafy)"));
    child<QPushButton>(form, "cmdSave")->click();
    // Save is expected to give no message at all, neither a confirmation nor a refusal.
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

// Each test runs once for each backend returned here, and backendName makes the backend part of
// the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, NutritionForms, ::testing::ValuesIn(testing_support::testBackends()), testing_support::backendName);

} // namespace
