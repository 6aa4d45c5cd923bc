/*
 * Checks the two gates in front of the charge window: which patients they let through, and the
 * exact refusal shown for the others. Each test is a table of cases handed to runGate, which
 * rebuilds the fixture, lets the case change the database or the session, and then opens the form
 * by its key. A queued modal handler notes the number the charge window was opened for, and the
 * recorded dialogs supply the refusal. The order inside runGate matters: the out-patient number is
 * read before the case's arrange step, because several of those steps use it.
 */
#include "ChargesFixture.h"

#include "charges/frmCharging.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "suite/ui/Dialogs.h"

#include <QLineEdit>

using namespace charges;

class ChargeGatesTest : public ChargesFixture {
protected:
    // The tables below fill this by position, so a new field belongs at the end with a default, as
    // silent has. An empty message with silent false means the window must open; with silent true
    // it means neither a window nor a message. An empty title stands for the program title.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString type;
        bool visitNumber;
        QString message; // "" when the window opens
        QString title;
        bool silent = false; // refused without a message
    };
    // Lowest out-patient number of the current hospital, read afresh for each case. The arrange
    // lambdas reach it through the test object, so they see the value of their own run and not the
    // one held when the table was built.
    QString visit;

    // Runs a gate for each case on a fresh demo hospital and checks that the
    // charge window opened for the number, or the one refusal it showed.
    void runGate(const dietary::FormKey<dietary::PostChargeInput, dietary::ChargingResult>& gate, const QList<Case>& cases)
    {
        for (const Case& k : cases) {
            SCOPED_TRACE(k.name);
            // GoogleTest has already run SetUp before the test body, so the fixture is torn down
            // first. The SetUp of the last case is then matched by GoogleTest's own TearDown.
            TearDown();
            SetUp();
            visit = c().query(QStringLiteral("SELECT MIN(IdNum) FROM PATIENT_DATA..tboutpatient")).valueAt(0, 0).toString();
            ASSERT_FALSE(visit.isEmpty());
            k.arrange();
            dietary::session().GetPatientType = k.type;
            // Taken from the saved string and not from a table, so a case that deletes the visit
            // still hands over its old number.
            const QString number = k.visitNumber ? visit : idNum;
            QString opened;
            dialogs.messages.clear();
            dialogs.modalNames.clear();
            dialogs.modalHandlers << [&](QDialog* d) {
                // A dialog of another kind leaves opened empty, so a case that expects the charge
                // window fails on the number.
                if (auto* f = dynamic_cast<frmCharging*>(d))
                    opened = f->header.txtAdmNo->text();
                return int(QDialog::Rejected);
            };
            // As the main window hands them over: the list's kind of patient and mode.
            dietary::showForm(gate, {.IdNum = number,
                                     .PatientType = dietary::session().GetPatientType,
                                     .ReceivableEntry = dietary::session().blnReceivableEntry});
            if (k.silent) {
                EXPECT_TRUE(opened.isEmpty());
                EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastText().toStdString();
            } else if (k.message.isEmpty()) {
                EXPECT_EQ(opened, number);
                EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastText().toStdString();
            } else {
                EXPECT_TRUE(opened.isEmpty());
                // This stops the case when no message was shown, since reading the last message
                // below needs at least one.
                ASSERT_EQ(dialogs.messages.size(), 1);
                EXPECT_EQ(dialogs.lastText(), k.message);
                EXPECT_EQ(dialogs.messages.last().title, k.title.isEmpty() ? suite::ui::programTitle() : k.title);
            }
            // A refused case leaves its handler unused in the queue, and that handler refers to
            // opened, which ends with this pass of the loop.
            dialogs.modalHandlers.clear();
        }
    }
};

TEST_P(ChargeGatesTest, PostChargeRefusesOrOpensByPatientKind)
{
    const QString closedBill = QStringLiteral("Cannot post charges because the patient's account has already been closed. \n"
                                              "Please contact BILLING DEPARTMENT for further instructions.");
    runGate(dietary::forms::PostCharge, {
        {"open in-patient", [] {}, QStringLiteral("I"), false, {}, {}},
        {"laboratory clearance",
         [&] {
             // The account itself stays unbilled: this row alone makes PostCharge refuse, while
             // the list gate in the next test lets the same row through.
             c().execute(QStringLiteral("INSERT INTO STATION..tbDepartmentClearance (IdNum, DeptCode, ClearDate) VALUES (?, 'DT', ?)"),
                         {idNum, QDateTime(today, QTime(8, 0))});
         },
         QStringLiteral("I"), false, closedBill, QStringLiteral("Closed Bill")},
        {"billed in-patient",
         [&] { c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = ?"), {QDateTime(today, QTime(7, 0)), idNum}); },
         QStringLiteral("I"), false,
         QStringLiteral("Cannot post charges. The patient's account has been already closed. Please contact billing for further instructions."),
         {}},
        {"previously confined", [] {}, QStringLiteral("C"), false,
         QStringLiteral("Cannot post charges. Please contact Billing for further instructions."), {}},
        {"walk-in", [] {}, QStringLiteral("W"), false, QStringLiteral("Cannot post charges. Please contact Billing for further instructions."), {}},
        {"cash basis",
         [&] {
             // Two conditions have to meet, the session setting and OkeyDiet at 0 on the patient.
             // The next case sets only the second, and the window opens.
             dietary::session().settings.IsActiveCashBasis = true;
             c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET OkeyDiet = 0 WHERE IDNum = ?"), {idNum});
         },
         QStringLiteral("I"), false,
         QStringLiteral("The Patient's account has been placed under cash basis by the billing officer. Please refer to billing "
                        "department for further instructions."),
         QStringLiteral("Message")},
        {"cash basis not in force",
         [&] { c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET OkeyDiet = 0 WHERE IDNum = ?"), {idNum}); },
         QStringLiteral("I"), false, {}, {}},
        {"receivable entry on a billed account",
         [&] {
             // A billing date and type C each lead to a refusal in the cases above; receivable
             // entry lets both through at once.
             dietary::session().blnReceivableEntry = true;
             c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = ?"), {QDateTime(today, QTime(7, 0)), idNum});
         },
         QStringLiteral("C"), false, {}, {}},
        {"open out-patient visit", [] {}, QStringLiteral("O"), true, {}, {}},
        {"billed visit through the toolbar as P",
         [&] { c().execute(QStringLiteral("UPDATE PATIENT_DATA..tboutpatient SET BillingDate = ? WHERE IdNum = ?"), {QDateTime(today, QTime(7, 0)), visit}); },
         QStringLiteral("P"), true,
         QStringLiteral("Cannot post charges. Patient's account has already been closed. Please contact Billing for further instructions."),
         {}},
    });
}

TEST_P(ChargeGatesTest, PostChargeFromListRefusesAClosedAccountAndEndsSilentlyWithoutARegistration)
{
    const auto billIn = [&] {
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = ?"), {QDateTime(today, QTime(7, 0)), idNum});
    };
    const auto billVisit = [&] {
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tboutpatient SET BillingDate = ? WHERE IdNum = ?"), {QDateTime(today, QTime(7, 0)), visit});
    };
    // With the row gone the gate finds no registration for the number, and it is expected to end
    // without a message or a window.
    const auto forgetVisit = [&] { c().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tboutpatient WHERE IdNum = ?"), {visit}); };
    runGate(dietary::forms::PostChargeFromList, {
        {"open in-patient", [] {}, QStringLiteral("I"), false, {}, {}},
        {"billed in-patient", billIn, QStringLiteral("I"), false,
         QStringLiteral("Cannot post charges because the patiet's account is already closed."), {}},
        {"laboratory clearance is not tested here",
         [&] {
             c().execute(QStringLiteral("INSERT INTO STATION..tbDepartmentClearance (IdNum, DeptCode, ClearDate) VALUES (?, 'DT', ?)"),
                         {idNum, QDateTime(today, QTime(8, 0))});
         },
         QStringLiteral("I"), false, {}, {}},
        {"open out-patient visit", [] {}, QStringLiteral("O"), true, {}, {}},
        {"billed out-patient visit", billVisit, QStringLiteral("O"), true,
         QStringLiteral("Cannot post charges. Patient's account has already been closed."), {}},
        {"registration not found", forgetVisit, QStringLiteral("O"), true, {}, {}, true},
        {"no patient type", [] {}, QString(), false, {}, {}, true},
    });
}

// Runs each test above once for each backend that testBackends returns.
INSTANTIATE_TEST_SUITE_P(Backends, ChargeGatesTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
