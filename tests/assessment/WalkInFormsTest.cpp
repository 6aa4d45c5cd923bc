/*
 * Drives the walk-in entry dialog and the register of walk-ins through their widgets, then checks
 * the messages, the dialog results and the rows left in PATIENT_DATA..tbCashPatient. Message boxes
 * are collected in the fixture's dialogs object, and a modal list or form opened by a key or a
 * click is answered from dialogs.modalHandlers, so the handler has to be queued before the step
 * that opens it. The tests share the form registry and dietary::session() with the forms; a
 * recorder put into the registry is replaced again at teardown. Steps inside a test build on one
 * another, since the same form object is often kept through several saves or searches.
 */
#include "AssessmentFixture.h"

#include "assessment/AssessmentArea.h"
#include "assessment/AssessmentListGrid.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmCashWalkInPatient.h"
#include "assessment/frmPatientList.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "support/FormRecorder.h"
#include "assessment/AssessmentProcedures.h"
#include "suite/db/ProcedureRegistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace assessment_tests;

namespace {

class WalkInForms : public AssessmentTest {
protected:
    // A test that replaced one of the area's forms by a recorder gets the
    // area's own forms back for the next.
    void TearDown() override
    {
        registerAssessmentArea();
        AssessmentTest::TearDown();
    }
    // Widgets are looked up by object name at any depth below the form. An unknown name gives a
    // null pointer, so these strings have to follow the object names the forms set.
    QLineEdit* box(QWidget* form, const QString& name) { return form->findChild<QLineEdit*>(name); }
    QLineEdit* info(QWidget* form, int i) { return box(form, QStringLiteral("txtInfo_%1").arg(i)); }
    QPushButton* button(QWidget* form, const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Registers a patient through the procedure, without the entry form. The names are decoded as
    // UTF-8 because NIÑA holds a letter that takes two bytes; read as Latin-1 it would become two
    // wrong characters.
    QString addWalkIn(const char* last, const char* first)
    {
        return station::sp_Add_DietCashPatient(
            c(), {.lastName = QString::fromUtf8(last), .firstName = QString::fromUtf8(first), .sex = QStringLiteral("M")});
    }
    // Picks the first row of a code-search pick list.
    static std::function<int(QDialog*)> pickFirst()
    {
        // Runs in place of the dialog's own modal loop. It selects no row itself, so the row taken
        // is the one the list has current when it opens. The result set by the OK click is handed
        // back as the outcome of the modal call.
        return [](QDialog* d) {
            d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return d->result();
        };
    }
};

TEST_P(WalkInForms, AgeIsTheCalendarAgeAtTheServersDate)
{
    frmCashWalkInPatient form{QString()};
    form.show();
    QLineEdit* birth = box(&form, QStringLiteral("mskBirth"));
    // The cases sit on the edges. A birthday on the server's date counts, so 12/17/1996 gives 2026
    // - 1996 = 30, and one day later gives 29. Refused are a month that does not exist, 29
    // February in a common year, a birth date of tomorrow and a date typed halfway.
    struct Case {
        const char* typed;
        const char* age; // nullptr: refused
    };
    // The server's date is 12/17/2026.
    const QList<Case> cases{
        {"12/17/1996", "30"}, {"12/18/1996", "29"}, {"02/29/2000", "26"}, {"01/01/2026", "0"},
        {"13/45/2020", nullptr}, {"02/29/2021", nullptr}, {"12/18/2026", nullptr}, {"12/1", nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        // The 99 is a marker: an accepted date has to overwrite it, and a refused one has to leave
        // it as it was.
        info(&form, 3)->setText(QStringLiteral("99"));
        birth->clear();
        birth->setFocus();
        // The digits go in without the slashes, which the box has to supply itself.
        QTest::keyClicks(birth, QString::fromLatin1(k.typed).remove('/'));
        // Cleared after the typing, so that the checks below see just what Return brings up.
        dialogs.messages.clear();
        QTest::keyClick(birth, Qt::Key_Return);
        if (k.age) {
            EXPECT_EQ(info(&form, 3)->text(), QString::fromLatin1(k.age));
            EXPECT_TRUE(dialogs.messages.isEmpty());
        } else {
            EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please enter a valid date of birth (mm/dd/yyyy)."));
            EXPECT_EQ(info(&form, 3)->text(), QStringLiteral("99"));
        }
    }
    // An impossible date is refused by Save too, and nothing is saved.
    info(&form, 0)->setText(QStringLiteral("SANTOS"));
    // The loop's last case typed 12/1 and nothing has been typed over it, so with the last name
    // filled in it is the date that stops this Save.
    button(&form, "cmdOption_0")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please enter a valid date of birth (mm/dd/yyyy)."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient")), 0);
}

// One form goes through a refusal, typing, two picks and a successful Save. Nothing but a last
// name is entered for the name, and that is enough for the Save at the end.
TEST_P(WalkInForms, ANewRegistrationSavesPickedCodesOnly)
{
    frmCashWalkInPatient form{QString()};
    form.show();
    button(&form, "cmdOption_0")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please enter the Patient`s lastname and firstname!"));

    QTest::keyClicks(info(&form, 0), QStringLiteral("o'brien"));
    EXPECT_EQ(info(&form, 0)->text(), QStringLiteral("O'BRIEN")); // upper case as typed
    QTest::keyClicks(info(&form, 3), QStringLiteral("4x"));
    EXPECT_EQ(info(&form, 3)->text(), QStringLiteral("4"));
    // A town picked, then edited: its code no longer holds.
    info(&form, 6)->setText(QStringLiteral("quezon"));
    // Queued before Return is pressed, because the key opens the pick list modally and the call
    // does not come back until the list is answered.
    dialogs.modalHandlers << pickFirst();
    QTest::keyClick(info(&form, 6), Qt::Key_Return);
    EXPECT_EQ(form.strZipCode, QStringLiteral("1100"));
    EXPECT_EQ(info(&form, 6)->text(), QStringLiteral("QUEZON CITY, METRO MANILA"));
    // A single typed letter has to drop the code 1100. If it were kept, the row would be saved
    // with the code of a town the box no longer shows.
    QTest::keyClicks(info(&form, 6), QStringLiteral("X"));
    EXPECT_TRUE(form.strZipCode.isEmpty());
    // The civil status picked from the pick list stays.
    dialogs.modalHandlers << [](QDialog* d) {
        d->findChild<QTableWidget*>()->setCurrentCell(2, 0); // MARRIED
        d->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return d->result();
    };
    button(&form, "cmdCivil")->click();
    // Rows count from 0, so the third row was picked, and its code is 2.
    EXPECT_EQ(form.strCivilStatusID, QStringLiteral("2"));
    form.findChild<QComboBox*>(QStringLiteral("cboSex"))->setCurrentIndex(1);

    button(&form, "cmdOption_0")->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(dietary::session().strPatientClass, QStringLiteral("W"));
    // The table is read directly, so these checks do not depend on what the form shows. ZipCode
    // has to be null: neither the dropped code nor the edited town text may be stored.
    const RecordSet rs = c().query(QStringLiteral("SELECT LastName, FirstName, ZipCode, CivilStatusID, Sex, Age FROM PATIENT_DATA..tbCashPatient"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("LastName"), QStringLiteral("O'BRIEN"));
    EXPECT_TRUE(rs.isNull("ZipCode"));
    EXPECT_EQ(rs.value("CivilStatusID").toInt(), 2);
    EXPECT_EQ(rs.text("Sex"), QStringLiteral("F"));
    EXPECT_EQ(rs.text("Age"), QStringLiteral("4"));
}

TEST_P(WalkInForms, AFailedRegistrationKeepsTheFormAndWhatWasTyped)
{
    frmCashWalkInPatient form{QString()};
    form.show();
    info(&form, 0)->setText(QStringLiteral("SANTOS"));
    // An error box is the expected outcome of both saves below, so the fixture is told to allow it
    // first.
    dialogs.allowErrorBoxes = true;
    {
        // The check sees the SQL of the statements while it is alive and fails just the insert, so
        // other statements still run. It matches on the beginning of the text, so a reworded
        // insert would slip past it and the Save would succeed. The inner block ends the check
        // before the second form is opened.
        const suite::db::StatementCheck serverGone([](const QString& sql) {
            if (sql.startsWith(QLatin1String("INSERT INTO PATIENT_DATA..tbCashPatient")))
                throw suite::db::DbError(QStringLiteral("the server is gone"));
        });
        button(&form, "cmdOption_0")->click();
    }
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Application Error"));
    EXPECT_TRUE(form.isVisible());
    // QDialog::Rejected is 0 as well, so this alone would not tell an open form from a cancelled
    // one; the visibility check above makes the difference.
    EXPECT_EQ(form.result(), 0);
    EXPECT_EQ(info(&form, 0)->text(), QStringLiteral("SANTOS"));
    EXPECT_TRUE(dietary::session().strPatientClass.isEmpty());

    // An update of a walk-in that no longer exists is no success either.
    frmCashWalkInPatient edit(QStringLiteral("W999999"));
    // No row has this number, so the update runs without a database error but changes nothing. The
    // form has to treat that as a failure as well.
    edit.show();
    info(&edit, 0)->setText(QStringLiteral("GONE"));
    dialogs.messages.clear();
    button(&edit, "cmdOption_0")->click();
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Application Error"));
    EXPECT_NE(dialogs.lastText(), QStringLiteral("Successfully Save!"));
    EXPECT_TRUE(edit.isVisible());
}

TEST_P(WalkInForms, EditShowsTheStoredPatientAndSavesItBack)
{
    station::sp_Add_DietCashPatient(c(), {.lastName = QStringLiteral("NUÑEZ"),
                                          .firstName = QStringLiteral("ROSA"),
                                          .middleName = QStringLiteral("L"),
                                          .houseStreet = QStringLiteral("2 MAIN"),
                                          .barangay = QStringLiteral("SAN ROQUE"),
                                          .town = QStringLiteral("4000"),
                                          .birthDate = QStringLiteral("03/04/1950"),
                                          .age = QStringLiteral("76"),
                                          .sex = QStringLiteral("F"),
                                          .civilStatus = QStringLiteral("3")});
    // The table starts empty, so the row just added is the one row and the query needs no
    // condition.
    const QString hospNum = c().query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbCashPatient")).text("HospNum");
    {
        frmCashWalkInPatient form(hospNum);
        form.show();
        EXPECT_EQ(info(&form, 0)->text(), QStringLiteral("NUÑEZ"));
        EXPECT_EQ(box(&form, QStringLiteral("mskBirth"))->text(), QStringLiteral("03/04/1950"));
        // The town comes up as its stored code, while civil status 3 comes up as the text WIDOW.
        // An unchanged Save therefore has to pass 4000 through and turn WIDOW back into 3.
        EXPECT_EQ(info(&form, 6)->text(), QStringLiteral("4000"));
        EXPECT_EQ(info(&form, 7)->text(), QStringLiteral("WIDOW"));
        EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("cboSex"))->currentText(), QStringLiteral("Female"));
        // Saved unchanged, the row stays as it was.
        button(&form, "cmdOption_0")->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Successfully Save!"));
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    const auto p = charges::walkin::readCashPatient(c(), hospNum);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->zipCode, QStringLiteral("4000"));
    EXPECT_EQ(p->civilStatus, QStringLiteral("3"));
    EXPECT_EQ(p->sex, QStringLiteral("F"));
    EXPECT_EQ(p->birthDate, QDate(1950, 3, 4));

    // A town picked in edit mode is stored as its code; sex and civil status as codes.
    frmCashWalkInPatient form(hospNum);
    form.show();
    info(&form, 6)->setText(QStringLiteral("QUEZON"));
    dialogs.modalHandlers << pickFirst();
    QTest::keyClick(info(&form, 6), Qt::Key_Return);
    // Set as plain text without the pick list, so Save itself has to find code 2 for it.
    info(&form, 7)->setText(QStringLiteral("MARRIED"));
    form.findChild<QComboBox*>(QStringLiteral("cboSex"))->setCurrentIndex(0);
    button(&form, "cmdOption_0")->click();
    const auto q = charges::walkin::readCashPatient(c(), hospNum);
    EXPECT_EQ(q->zipCode, QStringLiteral("1100"));
    EXPECT_EQ(q->civilStatus, QStringLiteral("2"));
    EXPECT_EQ(q->sex, QStringLiteral("M"));
}

TEST_P(WalkInForms, RegisterRefusesAnEmptySelectionAndHandsTheRowToTheEntry)
{
    frmPatientList list;
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("  Registered Walk-in patients"));
    // The register is still empty here, so neither Select nor Edit has a row to work on.
    button(&list, "cmdSelect")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No patient selected."));
    button(&list, "cmdEdit")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No patient selected."));

    addWalkIn("SANTOS", "ANA");
    addWalkIn("O'HARA", "NIÑA");
    // The two patients were added behind the open list, which shows them after a refresh.
    button(&list, "cmdRefresh")->click();
    ASSERT_EQ(list.grid()->boundRows(), 2);
    // Search by last name, typed in lower case.
    QTest::keyClicks(box(&list, QStringLiteral("txtSearch")), QStringLiteral("o'h"));
    QTest::keyClick(box(&list, QStringLiteral("txtSearch")), Qt::Key_Return);
    // The search text o'h holds a single quote, which has to reach the query as data. It matches
    // O'HARA and leaves SANTOS out.
    ASSERT_EQ(list.grid()->boundRows(), 1);
    list.grid()->selectRow(0);

    QVariantMap handed;
    // A recorder takes the place of the assessment form, so Select can be checked by the input it
    // passes on. The empty result stands for an entry that was closed without an outcome.
    dietary::registerForm(dietary::forms::frmAssessment, [&](const dietary::AssessmentInput& p) {
        handed = testing_support::describe(p);
        return dietary::AssessmentResult{};
    });
    button(&list, "cmdSelect")->click();
    // Taken out as soon as the click is done: the recorder holds a reference to the local variable
    // handed and must not be called after this test ends.
    dietary::unregisterForm(dietary::forms::frmAssessment.name);
    EXPECT_EQ(handed.value("LastName").toString(), QStringLiteral("O'HARA"));
    EXPECT_EQ(handed.value("FirstName").toString(), QStringLiteral("NIÑA"));
    EXPECT_TRUE(handed.value("HospNum").toString().startsWith('W'));
    EXPECT_EQ(list.grid()->boundRows(), 2); // the register again after the entry

    // Set by hand so that the check after Close proves the register clears it.
    dietary::session().blnWalkInAssessment = true;
    button(&list, "cmdClose")->click();
    EXPECT_FALSE(dietary::session().blnWalkInAssessment);
    // A patient was selected and assessed above, yet the closed register reports no result of its
    // own.
    EXPECT_FALSE(list.Valid());
    EXPECT_TRUE(list.ResultCode().isEmpty());
}

// The out-patient lookup shows the register without the walk-in menu
// command: Select still assesses the walk-in picked in the register.
TEST_P(WalkInForms, SelectFromARegisterTheLookupOpenedAssessesThePickedWalkIn)
{
    addWalkIn("SANTOS", "ANA");
    dietary::session().blnWalkInAssessment = false;
    frmPatientList list;
    list.show();
    ASSERT_EQ(list.grid()->boundRows(), 1);
    list.grid()->selectRow(0);
    QString idNum, name;
    dialogs.modalHandlers << [&](QDialog* d) {
        // Another kind of dialog would leave both strings empty and fail the checks below. The
        // texts are copied here, while the entry is known to exist, and Rejected then closes it
        // without a save.
        if (auto* entry = dynamic_cast<charges::frmAssessment*>(d)) {
            idNum = entry->txtIdnum->text();
            name = entry->txtxPatientName->text();
        }
        return int(QDialog::Rejected);
    };
    button(&list, "cmdSelect")->click();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastText().toStdString();
    // A walk-in is assessed under the fixed id CASH, not under the W number of the register row.
    EXPECT_EQ(idNum, QStringLiteral("CASH"));
    EXPECT_EQ(name, QStringLiteral("SANTOS ,ANA"));
    button(&list, "cmdClose")->click();
    EXPECT_FALSE(dietary::session().blnWalkInAssessment);
}

INSTANTIATE_TEST_SUITE_P(SQLiteOnly, WalkInForms, ::testing::Values(Backend::SQLite), testing_support::backendName);

} // namespace
