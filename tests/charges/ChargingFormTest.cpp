/*
 * Drives the charge-entry window with mouse clicks and key strokes on the demo hospital and checks
 * the grid, the messages and the rows that end up in the database. Each run queues a handler in
 * `dialogs.modalHandlers`, opens the window by its form name, and the handler runs the test's
 * steps before handing the dialog's result back. Dialogs and questions that come up during those
 * steps take their own handler or answer, which has to be queued before the key stroke or click
 * that raises them. Grid rows count from 1, and a confirmed cell moves the cursor on, so
 * successive entries fill a line without further clicks.
 */
#include "ChargesFixture.h"

#include "charges/frmCharging.h"
#include "charges/frmEmployeesCharging.h"
#include "charges/frnLessAmount.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "suite/components/CodePickList.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace charges;

// The charge-entry window driven as a clerk drives it; SQLite only.
class ChargingFormTest : public ChargesFixture {
protected:
    // Opens the window in list mode for the fixture's admission and runs
    // `body` on it while it is shown.
    dietary::ChargingResult withForm(const std::function<void(frmCharging&)>& body,
                                     std::optional<dietary::ChargingInput> input = std::nullopt)
    {
        // Filled in here because a default argument cannot use the member `idNum`, which has its
        // value only after SetUp.
        if (!input)
            input = dietary::ChargingInput{.IdNum = idNum, .PatientType = QStringLiteral("I"), .Listed = true, .Request = false};
        // Without this flag a window that never opened would skip every expectation in `body` and
        // the test would still pass.
        bool ran = false;
        dialogs.modalHandlers << [&](QDialog* d) {
            auto* form = dynamic_cast<frmCharging*>(d);
            EXPECT_NE(form, nullptr);
            // EXPECT_NE records the failure but does not stop, so the null pointer has to be
            // turned away before it is used.
            if (!form)
                return int(QDialog::Rejected);
            // The cell positions and the mouse and key events need a visible, laid-out window, so
            // it is shown before `body` runs.
            form->show();
            body(*form);
            ran = true;
            // Whatever `body` last did decides the result: a save or a close inside it is what the
            // opener of the window sees.
            return form->result();
        };
        // The handler is already queued at this point, since this call comes back only when the
        // window is done.
        const dietary::ChargingResult charged = dietary::showForm(dietary::forms::frmCharging, *input);
        EXPECT_TRUE(ran);
        return charged;
    }
    // Clicks a cell of the grid as the clerk would, then types and presses Enter.
    static void clickCell(frmCharging& f, int row, int column)
    {
        const QRect cell = f.grdTable->visualRect(f.grdTable->model()->index(row - 1, column));
        // `visualRect` gives viewport coordinates, so the click goes to the viewport and not to
        // the table itself.
        QTest::mouseClick(f.grdTable->viewport(), Qt::LeftButton, {}, cell.center());
    }
    static void type(frmCharging& f, const QString& text)
    {
        // One entry box serves the current cell and may already hold a value. Selecting it first
        // makes the text replace that value: over a Quantity of 1, typing 1.5 gives 1.5 and not
        // 11.5.
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, text);
        // Enter is what confirms a cell and moves the cursor, so the next call types into whatever
        // cell the step chose.
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
    }
    QString cell(frmCharging& f, int row, int column) { return f.grid().text(row, column); }
};

// Follows two lines from entry to posting: one with a fixed rate, which skips Price, and one whose
// price is typed. The slip takes the counter's value as it stands and the save then raises it, so
// 41 gives slip C41F and leaves 42.
TEST_P(ChargingFormTest, TypedLinesArePricedTotalledAndPostedUnderOneSlip)
{
    c().execute(QStringLiteral("UPDATE STATION..tbDietChargeSlip SET ChargeSlip = 41"));
    const dietary::ChargingResult charged = withForm([&](frmCharging& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral(" Charge Patient"));
        EXPECT_EQ(f.header.txtAdmNo->text(), idNum);
        clickCell(f, 1, colDepartment);
        // Typed in lower case on purpose: the confirmed cell holds the code in capitals.
        type(f, QStringLiteral("di"));
        EXPECT_EQ(cell(f, 1, colDepartment), QStringLiteral("DI"));
        EXPECT_EQ(f.grid().col(), int(colCode));
        type(f, QStringLiteral("DI001"));
        // Room class C: the class C rate; a fixed rate goes straight to Quantity.
        EXPECT_EQ(cell(f, 1, colPrice), QStringLiteral("156"));
        EXPECT_EQ(f.grid().col(), int(colQuantity));
        // Sent without `type`, so nothing is selected or confirmed and the box still shows the 1
        // it offers for Quantity.
        QTest::keyClicks(f.txtEntry, QStringLiteral("x"));
        EXPECT_EQ(f.txtEntry->text(), QStringLiteral("1")) << "letters cannot be typed into Quantity";
        type(f, QStringLiteral("1.5"));
        EXPECT_EQ(cell(f, 1, colAmount), QStringLiteral("234.00"));
        EXPECT_EQ(f.grid().row(), 2);
        EXPECT_EQ(f.grid().col(), int(colDepartment));

        type(f, QStringLiteral("DI"));
        type(f, QStringLiteral("DI010")); // rate not fixed: the price is typed
        EXPECT_EQ(f.grid().col(), int(colPrice));
        // 10.01 x 1.5 = 15.015, which is rounded to 15.02. The total adds the rounded line
        // amounts: 234.00 + 15.02 = 249.02.
        type(f, QStringLiteral("10.01"));
        type(f, QStringLiteral("1.5"));
        EXPECT_EQ(cell(f, 2, colAmount), QStringLiteral("15.02"));
        EXPECT_EQ(f.header.lblTotalAmount17->text(), QStringLiteral("249.02"));
        // After the first confirmed quantity the Amount column stays closed.
        clickCell(f, 1, colAmount);
        EXPECT_TRUE(f.txtEntry->isHidden());

        // The buttons count from 0 and the tray codes from 1, so button 1 posts TrayCode 2.
        f.optTray[1]->click();
        f.cmdSave->click();
    });
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Charges Successfully Saved!"));
    EXPECT_EQ(counter(), 42);
    // EntryID order puts the rows in the order they were posted, so row 0 is the DI001 line and
    // row 1 the DI010 line.
    const auto rs = c().query(QStringLiteral("SELECT ItemID, Amount, TrayCode FROM STATION..tbDietCharges WHERE RefNum = 'C41F' "
                                             "ORDER BY EntryID"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.textAt(1, QStringLiteral("ItemID")), QStringLiteral("DI010"));
    // Read through Money so that the comparison is on the two-decimal text and not on the form the
    // database returns.
    EXPECT_EQ(Money::fromVariant(rs.valueAt(1, QStringLiteral("Amount"))).toString(), QStringLiteral("15.02"));
    EXPECT_EQ(rs.textAt(0, QStringLiteral("TrayCode")), QStringLiteral("2"));
    // The charged admission is handed back as the one last worked on.
    EXPECT_EQ(charged.CurrentIdNum, idNum);
}

// The posting fails inside the save's transaction with two lines already written, so unchanged
// counts afterwards show that the lines, the slip number and the audit line were all undone
// together.
TEST_P(ChargingFormTest, AFailureWhilePostingKeepsTheFormAndWritesNothing)
{
    c().execute(QStringLiteral("UPDATE STATION..tbDietChargeSlip SET ChargeSlip = 9"));
    // The third line fails after the first two went in.
    auto fail = failChargeLines(2);
    // The failure is reported in an error box, which this test expects.
    dialogs.allowErrorBoxes = true;
    // Compared with the count before the save and not with zero, because the table may hold other
    // charges already.
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges"));
    withForm([&](frmCharging& f) {
        clickCell(f, 1, colDepartment);
        for (const char* item : {"DI001", "DI002", "DI003"}) {
            type(f, QStringLiteral("DI"));
            type(f, QString::fromLatin1(item));
            type(f, QStringLiteral("1"));
        }
        // Called directly instead of clicked, because the test needs the returned success flag.
        EXPECT_FALSE(f.cmdSave_Click());
        EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Application Error"));
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("disk full")));
        EXPECT_EQ(f.result(), int(QDialog::Rejected));
        EXPECT_EQ(cell(f, 3, colCode), QStringLiteral("DI003")) << "the lines stay for another try";
        EXPECT_EQ(counter(), 9);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges")), before);
        EXPECT_EQ(auditLines(QStringLiteral("Charge Patient%")), 0);
        // Once the fault is gone the same lines post.
        fail.reset();
        EXPECT_TRUE(f.cmdSave_Click());
    });
    // The slip is C9F although this was the second try: the failed save gave number 9 back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges WHERE RefNum = 'C9F'")), 3);
}

TEST_P(ChargingFormTest, SavesWithoutCompleteLinesOrPatientAreRefused)
{
    // No patient: the window does not open.
    dietary::session().strCurrentIdNum.clear();
    // Opened directly and not through `withForm`, which expects its steps to run; here no window
    // may come up at all.
    dietary::showForm(dietary::forms::frmCharging,
                      {.IdNum = dietary::session().strCurrentIdNum, .Listed = false, .Request = false});
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No patient selected."));
    EXPECT_TRUE(dialogs.modalNames.isEmpty());

    withForm([&](frmCharging& f) {
        // Nothing has been entered yet, so the save stops at the empty grid.
        f.cmdSave->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Cant Proceed no data entry!"));
        clickCell(f, 1, colDepartment);
        type(f, QStringLiteral("DI"));
        type(f, QStringLiteral("DI001"));
        type(f, QStringLiteral("1"));
        type(f, QStringLiteral("DI")); // a second line left half typed
        // Queued before the save, which asks about the incomplete line while it runs. No ends the
        // save, so the complete first line is not posted either.
        dialogs.messageAnswers << QMessageBox::No;
        EXPECT_FALSE(f.cmdSave_Click());
        EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Line 2 is not complete")));
        EXPECT_EQ(counter(), c().query(QStringLiteral("SELECT ChargeSlip FROM STATION..tbDietChargeSlip")).valueAt(0, 0).toLongLong());
        f.cmdClose->click(); // ConfirmClose answered OK
    });
    // Counting from midnight of the pinned day leaves out charges the admission may have from
    // earlier days.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges WHERE IdNum = ? AND TransDate >= ?"),
                    {idNum, QDateTime(today, QTime(0, 0))}),
              0);
}

TEST_P(ChargingFormTest, LessAmountTakesUnitsOffForItsClient)
{
    // The client code and the amount are set before the window opens; with both in place,
    // confirming a quantity brings up the less-amount dialog.
    dietary::session().strClientCode = QStringLiteral("JRW");
    // The value of one unit: each unit entered in the dialog takes 10.00 off the line.
    dietary::session().settings.LessAmount = 10;
    withForm([&](frmCharging& f) {
        clickCell(f, 1, colDepartment);
        type(f, QStringLiteral("DI"));
        type(f, QStringLiteral("DI010"));
        type(f, QStringLiteral("50"));
        dialogs.modalHandlers << [](QDialog* d) {
            auto* less = dynamic_cast<frnLessAmount*>(d);
            // 2 x 50.00 = 100.00, less 1 unit of 10.00, leaves 90.00.
            less->cmdOk->click(); // the default 1 unit
            return less->result();
        };
        type(f, QStringLiteral("2"));
        EXPECT_EQ(cell(f, 1, colAmount), QStringLiteral("90.00"));
        dialogs.modalHandlers << [](QDialog* d) {
            auto* less = dynamic_cast<frnLessAmount*>(d);
            less->txtLessQty->setText(QStringLiteral("10"));
            less->cmdOk->click(); // 100 - 100: refused, the dialog stays
            // A refused entry does not accept the dialog, so its result is still Rejected while it
            // waits for another value.
            EXPECT_EQ(less->result(), int(QDialog::Rejected));
            // Cancelling takes nothing off: the line keeps its full 100.00 and the total becomes
            // 90.00 + 100.00 = 190.00.
            less->cmdCancel->click();
            return less->result();
        };
        clickCell(f, 2, colDepartment);
        type(f, QStringLiteral("DI"));
        type(f, QStringLiteral("DI010"));
        type(f, QStringLiteral("50"));
        type(f, QStringLiteral("2"));
        EXPECT_EQ(cell(f, 2, colAmount), QStringLiteral("100.00"));
        EXPECT_EQ(f.header.lblTotalAmount17->text(), QStringLiteral("190.00"));
        f.cmdClose->click();
    });
}

// The units box types digits and the point only; any other key (a letter,
// the minus sign) confirms the units typed so far.
TEST_P(ChargingFormTest, LessAmountUnitsBoxTypesDigitsAndAnyOtherKeyConfirms)
{
    dietary::session().strClientCode = QStringLiteral("JRW");
    dietary::session().settings.LessAmount = 10;
    withForm([&](frmCharging& f) {
        for (const char* confirm : {"x", "-"}) {
            // The window stays open for both keys, so each one gets a line of its own.
            const int row = confirm[0] == 'x' ? 1 : 2;
            clickCell(f, row, colDepartment);
            type(f, QStringLiteral("DI"));
            type(f, QStringLiteral("DI010"));
            type(f, QStringLiteral("50"));
            // Capturing `confirm` by reference works because the handler runs during the quantity
            // entry below, within the same pass of the loop.
            dialogs.modalHandlers << [&](QDialog* d) {
                auto* less = dynamic_cast<frnLessAmount*>(d);
                less->txtLessQty->clear();
                QTest::keyClicks(less->txtLessQty, QStringLiteral("1.5"));
                EXPECT_EQ(less->txtLessQty->text(), QStringLiteral("1.5"));
                // The confirming key is not added to the units; it closes the dialog with the 1.5
                // already there.
                QTest::keyClicks(less->txtLessQty, QString::fromLatin1(confirm));
                EXPECT_EQ(less->result(), int(QDialog::Accepted)) << confirm;
                return less->result();
            };
            type(f, QStringLiteral("2"));
            // 2 x 50.00 less 1.5 units of 10.00.
            EXPECT_EQ(cell(f, row, colAmount), QStringLiteral("85.00")) << confirm;
        }
        f.cmdClose->click();
    });
}

TEST_P(ChargingFormTest, FractionsAreHalvesAndNumbersBeyondTheirColumnAreRefusedWithAMessage)
{
    dietary::session().strClientCode = QStringLiteral("JRW");
    dietary::session().settings.LessAmount = 10;
    withForm([&](frmCharging& f) {
        clickCell(f, 1, colDepartment);
        type(f, QStringLiteral("DI"));
        type(f, QStringLiteral("DI010"));
        // Over the limit for a price. The cursor stays on Price after the refusal, so the next
        // entry corrects the same cell without a click.
        type(f, QStringLiteral("999999999999999"));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Price should not be more than 9,999,999,999.99!"));
        EXPECT_EQ(f.grid().col(), int(colPrice));
        type(f, QStringLiteral("50"));
        // One more than the largest quantity accepted, 999,999.
        type(f, QStringLiteral("1000000"));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Quantity should not be more than 999,999!"));
        EXPECT_EQ(f.grid().col(), int(colQuantity));
        // Units far beyond the amount: the dialog refuses them instead of
        // reading them as some other number.
        dialogs.modalHandlers << [](QDialog* d) {
            auto* less = dynamic_cast<frnLessAmount*>(d);
            less->txtLessQty->setText(QStringLiteral("110680464441257"));
            less->cmdOk->click();
            EXPECT_EQ(less->result(), int(QDialog::Rejected));
            less->txtLessQty->setText(QStringLiteral("1"));
            less->cmdOk->click();
            return less->result();
        };
        // The fraction is stored as 0.5. 0.5 x 50.00 = 25.00, less the 1 unit of 10.00 accepted in
        // the dialog, leaves 15.00.
        type(f, QStringLiteral("1/2"));
        EXPECT_EQ(cell(f, 1, colQuantity), QStringLiteral("0.5"));
        EXPECT_EQ(cell(f, 1, colAmount), QStringLiteral("15.00"));
        f.cmdClose->click();
    });
    // The whole list of messages is searched because the refusal came up in the dialog, and
    // closing the window can add later messages.
    EXPECT_TRUE(std::any_of(dialogs.messages.cbegin(), dialogs.messages.cend(), [](const auto& m) {
        return m.text == QStringLiteral("Please check Unit Price, Amount and Quantity enter..!");
    }));
}

// Department, code, quantity and amount of every line with something on it.
QStringList screenLines(ChargeEntryGrid& grid)
{
    QStringList out;
    // Starts at 1, the first entry line. A half-typed line is listed too, so leftovers of an
    // abandoned entry would show up in the comparison.
    for (int r = 1; r < grid.Rows(); ++r)
        if (grid.hasEntries(r))
            out << QStringList{grid.text(r, colDepartment), grid.text(r, colCode), grid.text(r, colQuantity),
                               grid.text(r, colAmount)}
                       .join(QLatin1Char('|'));
    return out;
}

// A cell typed over and left without Enter goes back to what its step last
// confirmed, however it is left; the posted slip is the slip on screen.
TEST_P(ChargingFormTest, ACellLeftWithoutEnterGoesBackAndThePostedSlipIsTheSlipOnScreen)
{
    enum Leave { Esc, Click, Tab, Arrow };
    struct Case { int row; ChargeColumn column; const char* typed; Leave leave; };
    // Each typed value differs from the confirmed one in its cell (5 against 1, PH0002 against
    // PH0001, DI against PH), so a value wrongly kept would change the line.
    const Case cases[] = {
        {1, colQuantity, "5", Esc},     {1, colQuantity, "5", Click},    {1, colQuantity, "5", Tab},
        {1, colQuantity, "5", Arrow},   {2, colCode, "PH0002", Esc},     {2, colCode, "PH0002", Click},
        {2, colCode, "PH0002", Tab},    {2, colCode, "PH0002", Arrow},   {2, colDepartment, "DI", Esc},
        {2, colDepartment, "DI", Click}, {2, colDepartment, "DI", Tab},  {2, colDepartment, "DI", Arrow},
    };
    const QStringList entered{QStringLiteral("DI|DI001|1|156.00"), QStringLiteral("PH|PH0001|1|780.00")};
    // The save is writing its audit line: what the window shows then is the slip.
    QStringList onScreen;
    // Null except while a window is open and being worked on, so the watcher below does not read a
    // grid that is gone.
    frmCharging* shown = nullptr;
    suite::db::StatementCheck watching([&](const QString& sql) {
        if (shown && sql.contains(QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmUpdateLog"), Qt::CaseInsensitive))
            onScreen = screenLines(shown->grid());
    });
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("row %1 column %2 typed %3 leave %4").arg(k.row).arg(k.column).arg(QLatin1String(k.typed)).arg(k.leave).toStdString());
        QString slip;
        withForm([&](frmCharging& f) {
            shown = &f;
            clickCell(f, 1, colDepartment);
            // Six entries make two full lines: both items have fixed rates, so Price is skipped,
            // and each confirmed quantity leads to the next line's Department.
            for (const char* text : {"DI", "DI001", "1", "PH", "PH0001", "1"})
                type(f, QString::fromLatin1(text));
            ASSERT_EQ(screenLines(f.grid()), entered);
            clickCell(f, k.row, k.column);
            // Typed without `type`, because its Enter would confirm the value.
            f.txtEntry->selectAll();
            QTest::keyClicks(f.txtEntry, QString::fromLatin1(k.typed));
            switch (k.leave) {
            case Esc: QTest::keyClick(f.txtEntry, Qt::Key_Escape); break;
            // Goes to the other of the two lines, so the click always leaves the line being
            // edited.
            case Click: clickCell(f, k.row == 1 ? 2 : 1, colDepartment); break;
            case Tab: QTest::keyClick(f.txtEntry, Qt::Key_Tab); break;
            case Arrow: QTest::keyClick(f.txtEntry, Qt::Key_Up); break;
            }
            // Emptied so that a match below can only come from what this case's save showed.
            onScreen.clear();
            EXPECT_TRUE(f.cmdSave_Click()) << dialogs.lastText().toStdString();
            // The number is read while the window still exists; the query after it needs it to
            // find this slip's rows.
            slip = f.slipNumber();
            shown = nullptr;
        });
        // Checked against the confirmed lines first and then against the posted rows: the
        // abandoned value must be neither on screen nor in the database.
        EXPECT_EQ(onScreen, entered);
        QStringList posted;
        const auto rs = c().query(QStringLiteral("SELECT RevenueID, ItemID, Quantity, Amount FROM STATION..tbDietCharges "
                                                 "WHERE RefNum = ? ORDER BY EntryID"),
                                  {slip});
        // Quantity and Money turn the stored values into the same text the grid shows, such as 1
        // and 156.00, so both lists can be compared as strings.
        for (int r = 0; r < rs.recordCount(); ++r)
            posted << QStringList{rs.textAt(r, QStringLiteral("RevenueID")), rs.textAt(r, QStringLiteral("ItemID")),
                                  Quantity::fromVariant(rs.valueAt(r, QStringLiteral("Quantity"))).toString(),
                                  Money::fromVariant(rs.valueAt(r, QStringLiteral("Amount"))).toString()}
                          .join(QLatin1Char('|'));
        EXPECT_EQ(posted, onScreen);
    }
}

TEST_P(ChargingFormTest, RequestModeShowsTheHandedAdmissionAndTheRequestedDiet)
{
    // Another patient is the current one in the list.
    dietary::session().strCurrentIdNum = QStringLiteral("999999");
    // The admission comes in through the input while the session names another patient, so a
    // header read from the session would show the wrong number.
    const dietary::ChargingResult charged = withForm(
        [&](frmCharging& f) {
            EXPECT_EQ(f.header.txtAdmNo->text(), idNum);
            EXPECT_EQ(f.header.txtHospNo->text(), hospNum);
            EXPECT_EQ(f.header.lblCurrentDiet->text(), QStringLiteral("Request :"));
            // The requested diet is shown and not the current diet that came with the header.
            EXPECT_EQ(f.header.txtDiet->text(), QStringLiteral("SOFT DIET"));
            EXPECT_EQ(f.patientType(), QStringLiteral("I")) << "no type given: by the number";
            f.cmdClose->click();
        },
        dietary::ChargingInput{.IdNum = idNum,
                               .Listed = false,
                               .Request = true,
                               .EntryID = QStringLiteral("17"),
                               .RequestName = QStringLiteral("SOFT DIET"),
                               // The request processing hands over the patient's header with the current diet.
                               .RequestHeader = dietary::ChargeRequestHeader{.AdmNo = idNum,
                                                                             .HospNo = hospNum,
                                                                             .Diet = QStringLiteral("REG REGULAR DIET")}});
    // The admission is handed back even though the window was closed without a save.
    EXPECT_EQ(charged.CurrentIdNum, idNum);
}

TEST_P(ChargingFormTest, ANewPriceRepricesTheLine)
{
    withForm([&](frmCharging& f) {
        clickCell(f, 1, colDepartment);
        type(f, QStringLiteral("DI"));
        type(f, QStringLiteral("DI010"));
        type(f, QStringLiteral("10"));
        type(f, QStringLiteral("3"));
        EXPECT_EQ(cell(f, 1, colAmount), QStringLiteral("30.00"));
        // Price can be reopened on a completed line. The quantity of 3 is kept, so 12.5 gives
        // 37.50 in the line and in the total without being typed again.
        clickCell(f, 1, colPrice);
        type(f, QStringLiteral("12.5"));
        EXPECT_EQ(cell(f, 1, colAmount), QStringLiteral("37.50"));
        EXPECT_EQ(f.header.lblTotalAmount17->text(), QStringLiteral("37.50"));
        // A malformed price is refused at Enter and the line keeps its amount.
        clickCell(f, 1, colPrice);
        type(f, QStringLiteral("1.2.3"));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please check Unit Price, Amount and Quantity enter..!"));
        EXPECT_EQ(cell(f, 1, colAmount), QStringLiteral("37.50"));
        f.cmdClose->click();
    });
}


TEST_P(ChargingFormTest, AccountLookUpsFillTheCompanyFromThePickList)
{
    // Builds a handler that notes how many rows the pick list offers and then takes the first one.
    // The counts are appended, so one list collects those of both screens in order.
    auto pickFirst = [](QStringList* shown) {
        return [shown](QDialog* d) {
            auto* pick = dynamic_cast<suite::components::CodePickList*>(d);
            EXPECT_NE(pick, nullptr);
            if (!pick)
                return int(QDialog::Rejected);
            *shown << QString::number(pick->list()->rowCount());
            pick->choose(0);
            return pick->result();
        };
    };
    QStringList shown;
    withForm([&](frmCharging& f) {
        // A part of a name is enough: Enter opens the list of matches, and the chosen row fills
        // both the code and the company name.
        f.header.txtAccountNum->setText(QStringLiteral("h"));
        dialogs.modalHandlers << pickFirst(&shown);
        QTest::keyClick(f.header.txtAccountNum, Qt::Key_Return);
        EXPECT_EQ(f.header.txtAccountNum->text(), QStringLiteral("H02")); // listed by name
        EXPECT_EQ(f.header.txtCompany->text(), QStringLiteral("INTELLICARE"));
        f.cmdClose->click();
    });
    EXPECT_EQ(shown, QStringList{QStringLiteral("4")}) << "the four HMOs begin with H";

    // The employee screen: the first key in the empty box opens the list of every company.
    frmEmployeesCharging screen;
    dialogs.modalHandlers << pickFirst(&shown);
    QTest::keyClick(screen.txtAcctNum, Qt::Key_A);
    // Stops here if the second list never opened, since `shown[1]` would be out of range.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("6"));
    EXPECT_TRUE(screen.txtAcctNum->text().startsWith(QStringLiteral("H02"))) << screen.txtAcctNum->text().toStdString();
}

TEST_P(ChargingFormTest, StrictStockPathAsksBeforeRepeatingAndRefusesAnEmptyShelf)
{
    // This switch selects the strict stock path; with 0 the plain path is used, as the next stock
    // test does.
    c().execute(QStringLiteral("UPDATE INVENTORY..tbInvSwitch SET KeyValue = 1 WHERE IDKey = '89'"));
    // Despite the column's name, 1 is the setting under which an item with nothing on hand is
    // refused.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnhand = 1"));
    dialogs.allowErrorBoxes = true; // both refusals carry the critical icon
    withForm([&](frmCharging& f) {
        clickCell(f, 1, colDepartment);
        type(f, QStringLiteral("PH"));
        type(f, QStringLiteral("PH0005")); // none on hand
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("There is no stock left for PEPTAMEN 400G. The system can't process the specified item."));
        EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Notification"));
        // A refused item leaves neither its code nor a price behind, so the line cannot be saved
        // with it.
        EXPECT_TRUE(cell(f, 1, colCode).isEmpty());
        EXPECT_TRUE(cell(f, 1, colPrice).isEmpty());

        clickCell(f, 1, colCode);
        type(f, QStringLiteral("PH0001"));
        EXPECT_EQ(cell(f, 1, colDescription), QStringLiteral("ENSURE POWDER 400G"));
        EXPECT_EQ(cell(f, 1, colItems), QStringLiteral("20")) << "the stock location goes with the line";
        type(f, QStringLiteral("1"));
        // This save has to succeed: the question in the next window depends on the item having
        // been posted today.
        EXPECT_TRUE(f.cmdSave_Click());
    });
    // The same item again today: the clerk is asked, and No drops it.
    withForm([&](frmCharging& f) {
        clickCell(f, 1, colDepartment);
        type(f, QStringLiteral("PH"));
        // Queued before the code is entered, because the question comes up during the look-up. The
        // 09:15 in it is the time the fixture pins on the server clock.
        dialogs.messageAnswers << QMessageBox::No;
        type(f, QStringLiteral("PH0001"));
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("This Item has been POSTED TODAY AT 09:15 AM. Do you wish to REPEAT it ?"));
        EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Message "));
        // The description still holds the department's name from the step before; an accepted item
        // would have replaced it with its own.
        EXPECT_EQ(cell(f, 1, colDescription), QStringLiteral("PHARMACY")) << "the look-up ended before the line was filled";
        EXPECT_TRUE(cell(f, 1, colPrice).isEmpty());
        f.cmdClose->click();
    });
}

// An inactive item is never taken, and where zero stock is forbidden a
// quantity above what is on hand is refused at Enter.
TEST_P(ChargingFormTest, InactiveItemsAndQuantitiesAboveStockOnHandAreRefusedAtEntry)
{
    c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnhand = 1"));
    dialogs.allowErrorBoxes = true; // the refusals carry the critical icon
    for (const bool strict : {true, false}) {
        SCOPED_TRACE(strict ? "strict path" : "plain path");
        c().execute(QStringLiteral("UPDATE INVENTORY..tbInvSwitch SET KeyValue = ? WHERE IDKey = '89'"), {strict ? 1 : 0});
        withForm([&](frmCharging& f) {
            clickCell(f, 1, colDepartment);
            type(f, QStringLiteral("PH"));
            type(f, QStringLiteral("PH0006"));
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("PEDIASURE 400G (DISCONTINUED) is no longer active. The system can't process the specified item."));
            EXPECT_TRUE(cell(f, 1, colCode).isEmpty());
            EXPECT_TRUE(cell(f, 1, colPrice).isEmpty());

            clickCell(f, 1, colCode);
            type(f, QStringLiteral("PH0001"));
            // 100 is above the 40 on hand, so no amount is worked out and the cursor stays on
            // Quantity.
            type(f, QStringLiteral("100"));
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("There is no enough stock left for ENSURE POWDER 400G: 40 on hand. The system can't "
                                                         "process the specified quantity."));
            EXPECT_EQ(f.grid().col(), int(colQuantity));
            EXPECT_TRUE(cell(f, 1, colAmount).isEmpty());
            // Exactly the stock on hand is accepted: 40 x 780.00 = 31200.00.
            type(f, QStringLiteral("40"));
            EXPECT_EQ(cell(f, 1, colAmount), QStringLiteral("31200.00"));
            // Closed without saving, so the second pass finds the same 40 on hand.
            f.cmdClose->click();
        });
    }
}

// A doctor's professional fee is typed as the line's price and posted.
TEST_P(ChargingFormTest, ADoctorsFeeIsTypedAsItsPriceAndPosted)
{
    QString slip;
    withForm([&](frmCharging& f) {
        clickCell(f, 1, colDepartment);
        type(f, QStringLiteral("MD"));
        type(f, QStringLiteral("D001"));
        EXPECT_TRUE(cell(f, 1, colDescription).startsWith(QStringLiteral("(PF) DR. ")));
        // A doctor's code has no fixed rate, so the cursor stops at Price for the fee instead of
        // going on to Quantity.
        EXPECT_EQ(f.grid().col(), int(colPrice));
        type(f, QStringLiteral("750"));
        EXPECT_EQ(f.grid().col(), int(colQuantity));
        type(f, QStringLiteral("1"));
        EXPECT_EQ(cell(f, 1, colAmount), QStringLiteral("750.00"));
        EXPECT_TRUE(f.cmdSave_Click()) << dialogs.lastText().toStdString();
        // The test does not set the slip counter, so the number has to come from the window to
        // find the posted row.
        slip = f.slipNumber();
    });
    const auto rs = c().query(QStringLiteral("SELECT RevenueID, ItemID, Amount, Description FROM STATION..tbDietCharges WHERE RefNum = ?"),
                              {slip});
    // The reads below need a row, so the test stops here if the slip did not post exactly one.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("RevenueID")), QStringLiteral("MD"));
    EXPECT_EQ(rs.text(QStringLiteral("ItemID")), QStringLiteral("D001"));
    EXPECT_EQ(Money::fromVariant(rs.value(QStringLiteral("Amount"))).toString(), QStringLiteral("750.00"));
    EXPECT_TRUE(rs.text(QStringLiteral("Description")).startsWith(QStringLiteral("(PF) DR. ")));
}

// The tests are parameterised by backend and run only for the values listed here; `backendName`
// puts the backend into each test's name.
INSTANTIATE_TEST_SUITE_P(SQLite, ChargingFormTest, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);
