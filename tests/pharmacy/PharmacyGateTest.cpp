// The gate of "Pharmacy Request" and the opening of the one form.
#include "PharmacyFixture.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "pharmacy/PharmacyRules.h"

#include <QTabWidget>

namespace pharmacy_test {
namespace {

// The notices are compared whole, so spacing and dots count.
const QString kCleared = QStringLiteral("Patient is already cleared by (Pharmacy Department). If you have requests to "
                                        "make, notify the Billing staff immediately for further instructions.....");
const QString kMedicine = QStringLiteral("Records indicate that this Patient is under patients medicine.");
const QString kClosed = QStringLiteral("The patient's account has already been closed . If you have charges to make, "
                                       "notify the Billing staff immediately for further instructions.....");
const QString kCash = QStringLiteral("The patient's account has been placed under cash basis for ( Pharmacy Charges ) "
                                     "by the Billing Officer. Please refer to Billing Department for further instructions.");

class GateTest : public PharmacyFixture {};

// Runs every case against the same two patients, so each pass rewrites all the rows it depends on
// and no state leaks from the case before.
TEST_P(GateTest, VerdictTable)
{
    // The visit shares the admission's hospital number but has its own IdNum and no tbPatient row,
    // so a lookup by the wrong key would show up as the wrong verdict.
    const QString visit = QStringLiteral("990002B");
    conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tboutpatient (IdNum, HospNum) VALUES (?, ?)"), {visit, kHosp});
    struct Case {
        const char* name;
        QString idNum;
        bool cleared, medicine, admissionBilled, visitBilled;
        // A QVariant, because a Null OkeyPH must be tested apart from 0; both close the gate.
        QVariant okeyPH;
        QStringList notices;
        QString firstTitle;
        bool open;
        QString patientClass;
    };
    // An invalid QVariant is bound as SQL NULL.
    const QVariant null;
    // The four flags run in the order cleared, medicine, admission billed, visit billed. A notice
    // does not by itself mean refusal: the medicine case has one notice and still opens, while
    // cleared plus medicine gives only the clearance notice and stays shut.
    const QList<Case> cases{
        {"open account", kAdm, false, false, false, false, 1, {}, {}, true, "I"},
        {"cleared beats medicine", kAdm, true, true, false, false, 1, {kCleared}, "Message", false, "I"},
        {"medicine notice then form", kAdm, false, true, false, false, 1, {kMedicine}, "Message", true, "I"},
        {"in-patient billed", kAdm, false, false, true, false, 1, {kClosed}, "Message", false, "I"},
        {"in-patient ignores the visit's billing", kAdm, false, false, false, true, 1, {}, {}, true, "I"},
        {"OkeyPH false", kAdm, false, false, false, false, 0, {kCash}, "Message", false, "I"},
        {"OkeyPH Null", kAdm, false, false, false, false, null, {kCash}, "Message", false, "I"},
        {"visit billed", visit, false, false, false, true, 1, {kClosed}, "Message", false, "O"},
        // A visit has no admission row: no pharmacy account.
        {"visit not billed", visit, false, false, false, false, 1, {kCash}, "Message", false, "O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Deleting first lets the same IdNum be used by several cases without a leftover clearance
        // deciding the next one.
        conn().execute(QStringLiteral("DELETE FROM STATION..tbDepartmentClearance WHERE IdNum = ?"), {c.idNum});
        if (c.cleared)
            conn().execute(QStringLiteral("INSERT INTO STATION..tbDepartmentClearance (IdNum, DeptCode, ClearDate) "
                                          "VALUES (?, 'PH', ?)"), {c.idNum, kNow});
        conn().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbpatient2 WHERE IDNum = ?"), {c.idNum});
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, PatientsMed) VALUES (?, ?)"),
                       {c.idNum, c.medicine ? 1 : 0});
        // This always targets the admission, even in the visit cases. There OkeyPH is 1 on the
        // admission, yet the unbilled visit must still get the cash notice, which shows that the
        // admission's account is not borrowed through the shared hospital number.
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ?, OkeyPH = ? WHERE IDNum = ?"),
                       {c.admissionBilled ? QVariant(kNow) : QVariant(), c.okeyPH, kAdm});
        // Set in every case too, so the in-patient case with a billed visit can prove that this
        // date is ignored for an admission.
        conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tboutpatient SET BillingDate = ? WHERE IdNum = ?"),
                       {c.visitBilled ? QVariant(kNow) : QVariant(), visit});

        const pharmacy::GateVerdict v = pharmacy::runGate(c.idNum);
        QStringList texts;
        for (const auto& n : v.notices)
            texts << n.text;
        // List equality also checks the number and order of notices, so an extra one fails the
        // case.
        EXPECT_EQ(texts, c.notices);
        if (!v.notices.isEmpty())
            EXPECT_EQ(v.notices.first().title, c.firstTitle);
        EXPECT_EQ(v.open, c.open);
        // runGate also leaves the patient class in the session, even when it refuses.
        EXPECT_EQ(dietary::session().strPatientClass, c.patientClass);
    }
}

TEST_P(GateTest, TheComponentAnswersForThePickedAdmission)
{
    // Another admission looked at last must not lend its open account.
    addAdmission(QStringLiteral("990003"), QStringLiteral("H990003"), QStringLiteral("BILLED"), QStringLiteral("BEN"),
                 QStringLiteral("D002"));
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE IDNum = '990003'"), {kNow});
    // Loads the unbilled admission into the shared search component, so a gate that trusted what
    // was loaded last would wrongly open for 990003.
    dietary::session().objPatientSearch->Admission.openadmission(kAdm);
    const auto v = pharmacy::runGate(QStringLiteral("990003"));
    EXPECT_FALSE(v.open);
    ASSERT_EQ(v.notices.size(), 1);
    EXPECT_EQ(v.notices[0].text, kClosed);
}

// The gate tests run on each backend that testBackends returns; the opening tests below run on
// SQLite alone.
INSTANTIATE_TEST_SUITE_P(Backends, GateTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

class OpeningTest : public PharmacyFixture {};

TEST_P(OpeningTest, CommandWithoutAPatientSaysSoAndOpensNothing)
{
    const dietary::ValidResult result = dietary::showForm(dietary::forms::mnuPharmacyRequest, {.IdNum = QString()});
    EXPECT_FALSE(result.Valid);
    EXPECT_EQ(dialogs.lastText(), "Please select a patient first.");
    // The refusal must come before any form is created.
    EXPECT_FALSE(frmPHEntry::instance());
}

TEST_P(OpeningTest, CommandOpensOneFormAndAsksBeforeDroppingTypedRows)
{
    addAdmission(QStringLiteral("990004"), QStringLiteral("H990004"), QStringLiteral("SANTOS"), QStringLiteral("LEA"),
                 QStringLiteral("D003"));
    const dietary::ValidResult result = dietary::showForm(dietary::forms::mnuPharmacyRequest, {.IdNum = kAdm});
    EXPECT_TRUE(result.Valid);
    frmPHEntry* form = frmPHEntry::instance();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->SSTab1->currentIndex(), 1);
    EXPECT_EQ(form->SSTab1->tabText(0), "Request Enry");
    EXPECT_EQ(form->txtSname->text(), "DELA ROSA");
    EXPECT_EQ(form->txtHospNo->text(), kHosp);
    EXPECT_EQ(form->txtAdmNo->text(), kAdm);
    EXPECT_EQ(form->txtRoomNo->text(), "R-401");
    EXPECT_EQ(form->entryRowCount(), 1);
    EXPECT_EQ(form->cellText(0, 0), "1");
    EXPECT_EQ(dietary::session().strLocationID, "20");
    EXPECT_FALSE(form->mshflexProcessed[1]->isEnabled()); // no requests yet
    EXPECT_EQ(form->mshflexProcessed[1]->columnCount(), 6);

    // Same admission: the typed row stays.
    form->SSTab1->setCurrentIndex(0);
    enter(form, QStringLiteral("00"));
    // Asking again for the admission already shown keeps the same form and its typed row.
    dietary::showForm(dietary::forms::mnuPharmacyRequest, {.IdNum = kAdm});
    EXPECT_EQ(frmPHEntry::instance(), form);
    EXPECT_EQ(form->cellText(0, 1), "00");

    // Another admission: No keeps the form, Yes reloads it for the new one.
    dialogs.messageAnswers = {QMessageBox::No};
    dietary::showForm(dietary::forms::mnuPharmacyRequest, {.IdNum = QStringLiteral("990004")});
    EXPECT_EQ(frmPHEntry::instance(), form);
    EXPECT_EQ(form->idNum(), kAdm);
    EXPECT_EQ(form->cellText(0, 1), "00");
    dialogs.messageAnswers = {QMessageBox::Yes};
    dietary::showForm(dietary::forms::mnuPharmacyRequest, {.IdNum = QStringLiteral("990004")});
    // Fetched again because the reload may replace the object; the old pointer is not used after
    // Yes.
    frmPHEntry* again = frmPHEntry::instance();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->idNum(), "990004");
    EXPECT_EQ(again->hospNum(), "H990004");
    EXPECT_EQ(again->txtSname->text(), "SANTOS");
    EXPECT_EQ(again->cellText(0, 1), "");
}

TEST_P(OpeningTest, AdmissionWithoutPatientRowOpensEmptyAndCannotPost)
{
    // Removed before the form opens, so the patient fields have nothing to load from.
    conn().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {kAdm});
    frmPHEntry* form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->hospNum(), "");
    EXPECT_EQ(form->txtSname->text(), "");
    enter(form, QStringLiteral("00"));
    enter(form, QStringLiteral("GAUZE"));
    enter(form, QStringLiteral("OD"));
    enter(form, QStringLiteral("2"));
    enter(form, QStringLiteral("30"));
    // The row is proved complete first, so the refusal on posting can only be about the patient
    // record.
    ASSERT_TRUE(form->CompleteRow(0));
    form->cmdMedOption[0]->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Admission %1 has no patient record: its requests cannot be posted.").arg(kAdm));
    EXPECT_EQ(logbookRows(), 0);
}

TEST_P(OpeningTest, ExitAsksAndCancelKeepsTheRows)
{
    // A QPointer turns null when the form is destroyed, which lets the test check for deletion
    // without touching a dead object.
    QPointer<frmPHEntry> form = openForm();
    ASSERT_TRUE(form);
    enter(form, QStringLiteral("00"));
    // Both buttons ask the same question, and Cancel must leave form and rows intact each time.
    for (int button : {1, 3}) {
        dialogs.messageAnswers = {QMessageBox::Cancel};
        form->cmdMedOption[button]->click();
        EXPECT_EQ(dialogs.lastText(), "Are you sure to close this form?");
        EXPECT_EQ(dialogs.messages.last().title, "Dietary Module");
        ASSERT_TRUE(form);
        EXPECT_EQ(form->cellText(0, 1), "00");
    }
    dialogs.messageAnswers = {QMessageBox::Ok};
    form->cmdMedOption[3]->click();
    // Qt holds back a deleteLater until the event loop handles it, and no loop runs here, so the
    // deferred deletion is delivered by hand before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(form);
    EXPECT_EQ(frmPHEntry::instance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SQLiteOnly, OpeningTest, ::testing::Values(Backend::SQLite), testing_support::backendName);

} // namespace
} // namespace pharmacy_test
