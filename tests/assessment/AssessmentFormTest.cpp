/*
 * Runs the cash assessment entry form from opening to save and print, mostly through its keys. A
 * line moves through the grid one cell at a time: the text goes into one floating entry box, Enter
 * confirms it, and the grid decides which column or line comes next. Saving checks the lines,
 * takes one number for them and closes the form. The tests compare the cells, the gross total, the
 * messages and the stored rows, and rely on the seeded rates and the counter at 57.
 */
#include "AssessmentFixture.h"

#include "assessment/frmAssessment.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/modGlobals.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace assessment_tests;
using charges::frmAssessment;

namespace {

// Each test opens the form through openFor or openListPatient, puts the entry box on the first
// line with startGrid, then feeds the cells with type. Lines count from 1 here, while the model of
// grdTable counts from 0.
class AssessmentForm : public AssessmentTest {
protected:
    void TearDown() override
    {
        form.reset();
        AssessmentTest::TearDown();
    }
    // As its callers open it: for a walk-in while the walk-in mode is on.
    void openFor(dietary::AssessmentInput patient)
    {
        // Overwrites whatever the caller passed, so a test has to set blnWalkInAssessment before
        // it calls openFor.
        patient.WalkIn = dietary::session().blnWalkInAssessment;
        form = std::make_unique<frmAssessment>(patient);
        form->show();
    }
    void openListPatient()
    {
        openFor({.IdNum = QStringLiteral("1001"), .HospNum = QStringLiteral("H001"), .PatientName = QStringLiteral("DELA CRUZ, JUAN")});
    }
    charges::ChargeEntryGrid& grid() { return form->grid(); }
    QLineEdit* entry() { return form->txtEntry; }
    // Types into the entry box over the current cell and presses Enter.
    void type(const QString& text)
    {
        EXPECT_TRUE(entry()->isVisible()) << "no entry box at " << grid().row() << "," << grid().col();
        // Selecting the old content makes the typed text replace it. With an empty text nothing is
        // typed and Enter acts on what the cell already holds.
        entry()->selectAll();
        QTest::keyClicks(entry(), text);
        QTest::keyClick(entry(), Qt::Key_Return);
    }
    void startGrid()
    {
        grid().setCurrentCell(1, charges::colDepartment);
        grid().placeEntry();
    }
    // Accepts the pick list as it opens, with the row it starts on, and passes the dialog's result
    // back as if the user had pressed OK.
    static std::function<int(QDialog*)> pickFirst()
    {
        return [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return d->result();
        };
    }

    std::unique_ptr<frmAssessment> form;
};

// Three ways to fill the header: an admission with a doctor, one without, and a walk-in. The
// walk-in has no admission number, so CASH stands in its place, and the name is put together from
// last and first name.
TEST_P(AssessmentForm, HeaderComesFromThePatientListOrTheWalkInRegister)
{
    openListPatient();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("   Cash Assessment Entry"));
    EXPECT_EQ(form->txtIdnum->text(), QStringLiteral("1001"));
    EXPECT_EQ(form->txtDocID->text(), QStringLiteral("DR1"));
    EXPECT_EQ(form->txtDoctor->text(), QStringLiteral("SANTOS, JOSE"));
    form.reset();

    openFor({.IdNum = QStringLiteral("1002"), .HospNum = QStringLiteral("H001"), .PatientName = QStringLiteral("DELA CRUZ, JUAN")});
    EXPECT_TRUE(form->txtDocID->text().isEmpty()); // no doctor for this admission
    form.reset();

    dietary::session().blnWalkInAssessment = true;
    openFor({.HospNum = QStringLiteral("W000001"), .LastName = QStringLiteral("NUÑEZ"), .FirstName = QStringLiteral("ROSA")});
    EXPECT_EQ(form->txtIdnum->text(), QStringLiteral("CASH"));
    EXPECT_EQ(form->txtHospnum->text(), QStringLiteral("W000001"));
    EXPECT_EQ(form->txtxPatientName->text(), QStringLiteral("NUÑEZ ,ROSA"));
    EXPECT_TRUE(form->txtDocID->text().isEmpty());
}

// The running total ties the steps together: 300.00, then 337.50, 437.00 and 1662.00. Every line
// goes in differently, by rate, by typed price, by amount alone and from the stock pick list, and
// each decides which cells Enter passes over.
TEST_P(AssessmentForm, LinesRunThroughTheGridAndSaveUnderOneNumber)
{
    openListPatient();
    startGrid();
    // A service with a rate: Department, Code, then Quantity (Price passed over).
    type("di");
    EXPECT_EQ(grid().col(), charges::colCode);
    type("di001");
    EXPECT_EQ(grid().text(1, charges::colPrice), QStringLiteral("150.00"));
    EXPECT_EQ(grid().col(), charges::colQuantity);
    // None of the three keys gets through, so the 1 offered by the grid stays. The 2 typed next
    // gives 2 x 150.00 = 300.00.
    QTest::keyClicks(entry(), QStringLiteral("x.-"));
    EXPECT_EQ(grid().text(1, charges::colQuantity), QStringLiteral("1")); // only digits reach Quantity
    type("2");
    EXPECT_EQ(grid().text(1, charges::colAmount), QStringLiteral("300.00"));
    EXPECT_EQ(form->txtGross->text(), QStringLiteral("300.00"));
    // The amount of a department with items is never typed: on to the next line.
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(grid().col(), charges::colDepartment);

    // The same service again in the same department is refused.
    type("DI");
    type("DI001");
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Exam already selected."));
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Assessment"));
    // The refused code is wiped and the entry box stays on Code, so the line keeps its department
    // and waits for another item.
    EXPECT_EQ(grid().text(2, charges::colCode), QString());
    EXPECT_EQ(grid().col(), charges::colCode);

    // A zero-rate service opens Price; apostrophes never reach a cell.
    type("DI'002");
    EXPECT_EQ(grid().col(), charges::colPrice);
    // The second point is dropped and the 0 after it is kept, which turns 12.5.0 into 12.50.
    QTest::keyClicks(entry(), QStringLiteral("12.5.0"));
    EXPECT_EQ(grid().text(2, charges::colPrice), QStringLiteral("12.50"));
    QTest::keyClick(entry(), Qt::Key_Return);
    type("0");
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Invalid Quantity!"));
    // The 0 was refused without leaving Quantity, so this answers the same cell: 3 x 12.50 =
    // 37.50, and 300.00 + 37.50 = 337.50.
    type("3");
    EXPECT_EQ(form->txtGross->text(), QStringLiteral("337.50"));
    EXPECT_EQ(grid().row(), 3);

    // A department without items takes its amount at once.
    type("OT");
    EXPECT_EQ(grid().col(), charges::colAmount);
    type("99.5");
    EXPECT_EQ(grid().text(3, charges::colAmount), QStringLiteral("99.50"));
    EXPECT_EQ(form->txtGross->text(), QStringLiteral("437.00"));
    EXPECT_EQ(grid().row(), 4);

    // A stocked item comes from the pick list; then Quantity leads to the next line.
    dialogs.modalHandlers << pickFirst();
    type("PH");
    // Enter on an empty code is what opens the pick list. Its handler had to be queued before
    // this, because the dialog runs inside the key press.
    type("");
    EXPECT_TRUE(form->StockItemHandled);
    EXPECT_EQ(grid().text(4, charges::colCode), QStringLiteral("PH0001"));
    EXPECT_EQ(grid().text(4, charges::colDescription), QStringLiteral("ENSURE 400G"));
    EXPECT_EQ(grid().col(), charges::colQuantity);
    type("2");
    EXPECT_EQ(grid().text(4, charges::colAmount), QStringLiteral("1225.00"));
    EXPECT_EQ(form->txtGross->text(), QStringLiteral("1662.00"));
    EXPECT_EQ(grid().row(), 5);
    EXPECT_EQ(grid().col(), charges::colDepartment);

    dialogs.messages.clear();
    ASSERT_TRUE(form->cmdSave_Click()) << dialogs.lastText().toStdString();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Successfully saved"));
    EXPECT_EQ(form->savedNumber(), QStringLiteral("DT57"));
    // Four rows for the four filled lines; the empty fifth line is not stored. They share one
    // number, so the counter moves by one, from 57 to 58.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment WHERE RefNum = 'DT57' AND DoctorID = 'DR1'")), 4);
    EXPECT_EQ(counter(), 58);
    EXPECT_FALSE(form->isVisible()); // closed, never offered for a second save
}

// A cell typed over and left without Enter goes back to what its step last
// confirmed, however it is left; the saved lines are the lines on screen.
TEST_P(AssessmentForm, ACellLeftWithoutEnterGoesBackAndTheSavedLinesAreTheLinesOnScreen)
{
    using namespace charges;
    enum Leave { Esc, Click, Tab, Arrow };
    struct Case { int row; ChargeColumn column; const char* typed; Leave leave; };
    const Case cases[] = {
        {1, colQuantity, "5", Esc},      {1, colQuantity, "5", Click},    {1, colQuantity, "5", Tab},
        {2, colQuantity, "5", Arrow},    {1, colCode, "DI002", Esc},      {1, colCode, "DI002", Click},
        {1, colCode, "DI002", Tab},      {2, colCode, "DI001", Arrow},    {2, colDepartment, "OT", Esc},
        {2, colDepartment, "OT", Click}, {2, colDepartment, "OT", Tab},   {2, colDepartment, "OT", Arrow},
    };
    // Describes a line by department, code, quantity and amount, the same four values that are
    // read from the table after the save. The empty line at the end is left out by hasEntries.
    const auto screen = [&] {
        QStringList out;
        for (int r = 1; r < grid().Rows(); ++r)
            if (grid().hasEntries(r))
                out << QStringList{grid().text(r, colDepartment), grid().text(r, colCode), grid().text(r, colQuantity),
                                   grid().text(r, colAmount)}
                           .join(QLatin1Char('|'));
        return out;
    };
    const QStringList entered{QStringLiteral("DI|DI001|1|150.00"), QStringLiteral("DI|DI002|2|25.00")};
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("row %1 column %2 typed %3 leave %4").arg(k.row).arg(k.column).arg(QLatin1String(k.typed)).arg(k.leave).toStdString());
        // The rows go but the counter runs on, so each case is saved under a new number and has to
        // be read by savedNumber().
        c().execute(QStringLiteral("DELETE FROM STATION..tbDietCashAssessment"));
        openListPatient();
        startGrid();
        // Seven entries make two lines. DI001 has a rate and goes straight to its quantity, 1;
        // DI002 has none and takes 12.5 as price before the quantity 2, which gives 25.00.
        for (const char* text : {"DI", "DI001", "1", "DI", "DI002", "12.5", "2"})
            type(QString::fromLatin1(text));
        ASSERT_EQ(screen(), entered);
        // Takes one off the row, since the table's model starts at 0 where the grid's lines start
        // at 1. The click opens the entry box over a cell that is already filled.
        const QRect cell = form->grdTable->visualRect(form->grdTable->model()->index(k.row - 1, k.column));
        QTest::mouseClick(form->grdTable->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(entry()->isVisible());
        entry()->selectAll();
        QTest::keyClicks(entry(), QString::fromLatin1(k.typed));
        switch (k.leave) {
        case Esc: QTest::keyClick(entry(), Qt::Key_Escape); break;
        case Click: {
            const QRect other = form->grdTable->visualRect(form->grdTable->model()->index(k.row == 1 ? 1 : 0, colDepartment));
            QTest::mouseClick(form->grdTable->viewport(), Qt::LeftButton, {}, other.center());
            break;
        }
        case Tab: QTest::keyClick(entry(), Qt::Key_Tab); break;
        case Arrow: QTest::keyClick(entry(), Qt::Key_Up); break;
        }
        EXPECT_EQ(screen(), entered);
        ASSERT_TRUE(form->cmdSave_Click()) << dialogs.lastText().toStdString();
        QStringList saved;
        const RecordSet rs = c().query(QStringLiteral("SELECT RevenueID, ItemID, Quantity, Amount FROM STATION..tbDietCashAssessment "
                                                      "WHERE RefNum = ? ORDER BY EntryID"),
                                       {form->savedNumber()});
        // Quantity and Money turn the database values into the same text as the grid, so 25 and
        // 25.00 cannot make a false difference.
        for (int r = 0; r < rs.recordCount(); ++r)
            saved << QStringList{rs.textAt(r, QStringLiteral("RevenueID")), rs.textAt(r, QStringLiteral("ItemID")),
                                 Quantity::fromVariant(rs.valueAt(r, QStringLiteral("Quantity"))).toString(),
                                 Money::fromVariant(rs.valueAt(r, QStringLiteral("Amount"))).toString()}
                         .join(QLatin1Char('|'));
        EXPECT_EQ(saved, entered);
        form.reset();
    }
}

TEST_P(AssessmentForm, SavePrintPrintsTheSlipOfTheNewNumber)
{
    dietary::session().blnWalkInAssessment = true;
    openFor({.HospNum = QStringLiteral("W000001"), .LastName = QStringLiteral("NUÑEZ"), .FirstName = QStringLiteral("ROSA")});
    form->txtDocID->setText(QStringLiteral("DR1"));
    startGrid();
    type("OT");
    type("250");
    QString page;
    // The handler runs in place of the modal viewer, which is the moment the report can be read
    // from objReport. It captures page by reference, and page outlives the call because it is
    // declared outside.
    dialogs.modalHandlers << [&](QDialog*) {
        page = modGlobals::objReport ? modGlobals::objReport->document().pageText(0) : QString();
        return 0;
    };
    ASSERT_TRUE(form->cmdPrint_Click());
    EXPECT_EQ(dialogs.modalNames, QStringList{QStringLiteral("frmReportViewer")});
    EXPECT_TRUE(page.contains(QStringLiteral("Dietary Slip No. DT57"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Admission No.: CASH"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("250.00"))) << page.toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment WHERE RefNum = 'DT57' AND IdNum = 'CASH'")), 1);
}

TEST_P(AssessmentForm, SaveChecksComeBeforeANumberIsTaken)
{
    openListPatient();
    form->txtDocID->clear();
    // With no doctor and no lines, printing stops at the doctor, while the plain save goes past
    // that and complains about the missing lines. A requesting doctor is thus demanded for
    // printing but not for saving.
    form->cmdPrint_Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Cant Proceed without requesting doctor!"));
    form->cmdSave_Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Cant Proceed no data entry!"));

    startGrid();
    type("DI");
    type("DI001");
    type("1");
    // A line whose amount was emptied refuses the whole save.
    grid().setText(1, charges::colAmount, QString());
    EXPECT_FALSE(form->cmdSave_Click());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please enter the quantity for the exam NUTRITION CONSULT."));
    EXPECT_EQ(counter(), 57);
    EXPECT_TRUE(form->isVisible());

    // A failing save keeps the form and its lines.
    grid().setText(1, charges::colAmount, QStringLiteral("150.00"));
    // Without the audit table the save breaks part of the way. The counter still at 57 and the
    // empty assessment table show that the number, the lines and the audit entry are written
    // together or not at all.
    c().execute(QStringLiteral("DROP TABLE PATIENT_DATA..tbAdmUpdateLog"));
    dialogs.messages.clear();
    dialogs.allowErrorBoxes = true;
    EXPECT_FALSE(form->cmdSave_Click());
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Application Error"));
    EXPECT_EQ(counter(), 57);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment")), 0);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(grid().text(1, charges::colCode), QStringLiteral("DI001"));
}

TEST_P(AssessmentForm, DoctorsAndArrowKeys)
{
    openListPatient();
    dialogs.allowErrorBoxes = true; // the doctor refusal carries the critical icon
    form->txtDocID->setText(QStringLiteral("DRX"));
    QTest::keyClick(form->txtDocID, Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Requesting Doctor not in the list!"));
    form->txtDocID->setText(QStringLiteral("dr2"));
    QTest::keyClick(form->txtDocID, Qt::Key_Return);
    EXPECT_EQ(form->txtDocID->text(), QStringLiteral("DR2"));
    // A name found by Enter has a space before the comma, unlike the one loaded when the form
    // opens, such as SANTOS, JOSE.
    EXPECT_EQ(form->txtDoctor->text(), QStringLiteral("O'NEIL , ANA"));

    startGrid();
    type("MD");
    // In department MD the code is a doctor's, and the description is made from that doctor's
    // name. No rate comes with it, so Price opens and 350 x 1 gives the amount.
    type("DR1");
    EXPECT_EQ(grid().text(1, charges::colDescription), QStringLiteral("(PF) DR. SANTOS, JOSE"));
    // The doctor's fee is typed as the price, and the line gets its amount.
    EXPECT_EQ(grid().col(), charges::colPrice);
    type("350");
    type("1");
    EXPECT_EQ(grid().text(1, charges::colAmount), QStringLiteral("350.00"));
    EXPECT_EQ(form->txtGross->text(), QStringLiteral("350.00"));
    grid().setCurrentCell(1, charges::colCode);
    grid().placeEntry();
    QTest::keyClick(entry(), Qt::Key_Up);
    EXPECT_EQ(grid().row(), 1);
    QTest::keyClick(entry(), Qt::Key_Down);
    EXPECT_EQ(grid().row(), 1); // no line below the last
}

// An empty cell the user reaches with an arrow key, in the entry box or in
// the grid itself, brings the Department column, as a click does.
TEST_P(AssessmentForm, AnEmptyCellReachedByAnArrowKeyBringsTheDepartmentColumn)
{
    openListPatient();
    startGrid();
    type("DI");
    type("DI001");
    type("2");
    // Three rows are the heading, the filled line and the empty one that follows it. Without that
    // empty line the Down key would have nowhere to go.
    ASSERT_EQ(grid().Rows(), 3) << "a second, empty line";
    const auto onQuantityOfTheFirstLine = [&] {
        grid().setCurrentCell(1, charges::colQuantity);
        grid().placeEntry();
        ASSERT_EQ(grid().text(1, charges::colQuantity), QStringLiteral("2"));
    };
    onQuantityOfTheFirstLine();
    QTest::keyClick(entry(), Qt::Key_Down);
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(grid().col(), charges::colDepartment);

    onQuantityOfTheFirstLine();
    // Hides the entry box and gives the table the focus, so the same Down key is handled by the
    // grid itself and no longer by the box.
    grid().hideEntry();
    form->grdTable->setFocus();
    QTest::keyClick(form->grdTable, Qt::Key_Down);
    EXPECT_EQ(grid().row(), 2);
    EXPECT_EQ(grid().col(), charges::colDepartment);

    // A filled cell keeps its column.
    grid().hideEntry();
    form->grdTable->setFocus();
    QTest::keyClick(form->grdTable, Qt::Key_Up);
    EXPECT_EQ(grid().row(), 1);
    EXPECT_EQ(grid().col(), charges::colDepartment);
    QTest::keyClick(form->grdTable, Qt::Key_Right);
    EXPECT_EQ(grid().col(), charges::colCode);
}

// The requesting doctor's name goes with its code: erased with it, never
// saved without it.
TEST_P(AssessmentForm, ADoctorsNameIsClearedWithItsCode)
{
    openListPatient();
    ASSERT_EQ(form->txtDoctor->text(), QStringLiteral("SANTOS, JOSE"));
    form->txtDocID->selectAll();
    QTest::keyClick(form->txtDocID, Qt::Key_Backspace);
    EXPECT_TRUE(form->txtDoctor->text().isEmpty());
    startGrid();
    type("DI");
    type("DI001");
    type("1");
    ASSERT_TRUE(form->cmdSave_Click()) << dialogs.lastText().toStdString();
    // Both columns must be NULL and not empty strings, for the query tests them with IS NULL.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment WHERE RefNum = 'DT57' AND DoctorID IS NULL "
                                   "AND DoctorName IS NULL")),
              1);
}

TEST_P(AssessmentForm, OpeningRefusesNoPatientAndKeepsOneEntryForm)
{
    dietary::showForm(dietary::forms::frmAssessment, {});
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No patient selected."));
    EXPECT_EQ(frmAssessment::openInstance(), nullptr);

    dietary::showForm(dietary::forms::frmAssessment, {.IdNum = QStringLiteral("1001"), .HospNum = QStringLiteral("H001"), .PatientName = QStringLiteral("A")});
    QPointer<frmAssessment> first = frmAssessment::openInstance();
    ASSERT_TRUE(first);
    // A second request for another patient leaves the open form alone: the instance is the same
    // and still shows admission 1001, so lines being entered are not lost.
    dietary::showForm(dietary::forms::frmAssessment, {.IdNum = QStringLiteral("1002"), .HospNum = QStringLiteral("H001"), .PatientName = QStringLiteral("B")});
    EXPECT_EQ(frmAssessment::openInstance(), first.data());
    EXPECT_EQ(first->txtIdnum->text(), QStringLiteral("1001"));

    // The walk-in register's Select while it is open opens no second one.
    dietary::session().blnWalkInAssessment = true;
    dialogs.modalNames.clear();
    dietary::showForm(dietary::forms::frmAssessment, {.WalkIn = true, .HospNum = QStringLiteral("W000001"), .LastName = QStringLiteral("X"), .FirstName = QStringLiteral("Y")});
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("The Cash Assessment Entry is already open. Please close it first."));
    EXPECT_TRUE(dialogs.modalNames.isEmpty());
    first->cmdClose_Click();
    // The closed form is released by a deferred delete, which waits for the event loop. No loop
    // runs here, so the event is delivered by hand, and then the QPointer is null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
}

TEST_P(AssessmentForm, TheHiddenPatientSearchIsOutOfReach)
{
    openListPatient();
    for (const char* name : {"optType_0", "optType_1", "optType_2", "txtInfo", "CmdSearchPatient", "cmdSearch"}) {
        auto* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(w) << name;
        EXPECT_FALSE(w->isVisible()) << name;
        EXPECT_FALSE(w->isEnabled()) << name;
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << name;
    }
    // Tries the keyboard route as well, since a mnemonic can reach a control that cannot be
    // clicked. An empty strPatientClass shows that Alt+W had no effect on it.
    QTest::keyClick(form.get(), Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(dietary::session().strPatientClass.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(SQLiteOnly, AssessmentForm, ::testing::Values(Backend::SQLite), testing_support::backendName);

} // namespace
