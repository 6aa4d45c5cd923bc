// The maintenance windows driven as a user would: the password gate and
// what it opens, the rights editor with its employee search, the program
// settings, and the audit-trail viewer.
#include "admin/AdminFixture.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "admin/frmDeletePassword.h"
#include "admin/frmProgramSetting.h"
#include "admin/frmUserSearching.h"
#include "admin/frmUserSetting.h"
#include "admin/frmUserUpdate.h"
#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Session.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace dietary::admin;
using suite::db::Backend;

namespace {

// The helpers here make or serve the handlers put into dialogs.modalHandlers. Such a handler plays
// the user inside a modal form: it shows the form, works its widgets and returns the result code
// that the form's caller sees.
class AdminForms : public AdminFixture {
protected:
    // A handler for the gate that types each password in turn and presses
    // Enter, noting what the box held after each refused attempt.
    std::function<int(QDialog*)> typePasswords(QStringList passwords, QStringList* keptTexts = nullptr,
                                               std::function<void()> between = {})
    {
        // The handler runs later, inside showForm, so the passwords are copied into it. keptTexts
        // is a bare pointer and must outlive that call.
        return [passwords, keptTexts, between](QDialog* d) {
            auto* gate = qobject_cast<frmDeletePassword*>(d);
            EXPECT_NE(gate, nullptr);
            if (!gate)
                return int(QDialog::Rejected);
            gate->show();
            EXPECT_FALSE(gate->DeleteOK);
            for (const QString& p : passwords) {
                // A refused password stays in the box, and keyClicks would type the next one
                // behind it.
                gate->txtPassword->clear();
                QTest::keyClicks(gate->txtPassword, p);
                QTest::keyClick(gate->txtPassword, Qt::Key_Return);
                // An accepted password closes the gate, so the loop ends before the text is noted
                // or between is run; both belong to refused attempts.
                if (!gate->isVisible())
                    break;
                if (keptTexts)
                    keptTexts->append(gate->txtPassword->text());
                if (between)
                    between();
            }
            // The passwords ran out without success, or the list was empty from the start, so the
            // user gives up with Esc.
            if (gate->isVisible())
                QTest::keyClick(gate->txtPassword, Qt::Key_Escape);
            return gate->result();
        };
    }

    // Searches by ID and presses Select without clicking a row, so it relies on the search to
    // leave the found row current. It is static so that handlers without a capture can call it.
    static int pickEmployee(QDialog* d, const QString& id)
    {
        auto* search = qobject_cast<frmUserSearching*>(d);
        EXPECT_NE(search, nullptr);
        if (!search)
            return int(QDialog::Rejected);
        search->show();
        search->txtSearchID->clear();
        QTest::keyClicks(search->txtSearchID, id);
        QTest::keyClick(search->txtSearchID, Qt::Key_Return);
        search->cmdSelect->click();
        return search->result();
    }

    // The list follows the order of editor.rights, which is also the order of storedRights, so the
    // two can be compared directly.
    QList<bool> ticks(const frmUserSetting& editor)
    {
        QList<bool> list;
        for (QCheckBox* box : editor.rights)
            list << box->isChecked();
        return list;
    }
};

// Codes 2 and 4 lead on to a second form, while 0 just reports the result. The trailing blank
// makes the first attempt fail, and the second passes.
TEST_P(AdminForms, GateOpensItsTargetOnlyAfterTheSupervisorPassword)
{
    struct Case {
        int getForm;
        QStringList opened;
    };
    const Case cases[] = {{2, {QStringLiteral("frmDeletePassword"), QStringLiteral("frmUserSetting")}},
                          {4, {QStringLiteral("frmDeletePassword"), QStringLiteral("frmProgramSetting")}},
                          {0, {QStringLiteral("frmDeletePassword")}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.getForm);
        // The dialog records add up over the loop; without clearing them the second case would see
        // the first one's forms and messages.
        dialogs.modalNames.clear();
        dialogs.messages.clear();
        QStringList kept;
        // One handler serves the gate alone; a form opened behind it is checked by its name in
        // modalNames.
        dialogs.modalHandlers << typePasswords({QStringLiteral("srmc-opd "), QStringLiteral("SRMC-opd")}, &kept);
        const dietary::PasswordGateResult out = dietary::showForm(dietary::forms::frmDeletePassword, {.GetForm = k.getForm});
        EXPECT_TRUE(out.DeleteOK);
        EXPECT_EQ(dialogs.modalNames, k.opened);
        EXPECT_EQ(kept, QStringList{QStringLiteral("srmc-opd ")}); // the refused text stays in the box
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Password not valid!"));
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
    }
}

TEST_P(AdminForms, GateReadsTheStoredPasswordAtEachAttempt)
{
    // No password stored: every attempt is refused; a new one counts at once.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET OPDPassword = NULL"));
    // The hash is made from capitals while the attempt below types small letters, so the test also
    // shows that the case typed does not matter.
    const QString fresh = suite::db::hashPassword(QStringLiteral("NEW WORD"), suite::db::HashCost::Minimal);
    int attempt = 0;
    // With NULL stored, "srmc-opd" is refused and attempt becomes 1. The empty password is refused
    // too, attempt becomes 2 and the new hash is stored. "new word" then passes in the same open
    // gate, which leaves two refusal messages.
    dialogs.modalHandlers << typePasswords({QStringLiteral("srmc-opd"), QString(), QStringLiteral("new word")}, nullptr, [&] {
        if (++attempt == 2)
            c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET OPDPassword = ?"), {fresh});
    });
    const dietary::PasswordGateResult out = dietary::showForm(dietary::forms::frmDeletePassword, {.GetForm = 0});
    EXPECT_TRUE(out.DeleteOK);
    EXPECT_EQ(dialogs.messages.size(), 2);

    // Esc leaves silently and opens nothing.
    dialogs.messages.clear();
    dialogs.modalNames.clear();
    // With no password to type, the handler goes straight to Esc.
    dialogs.modalHandlers << typePasswords({});
    // Code 2 would open the rights editor after a success, so its absence from modalNames shows
    // that leaving the gate stops there.
    const dietary::PasswordGateResult left = dietary::showForm(dietary::forms::frmDeletePassword, {.GetForm = 2});
    EXPECT_FALSE(left.DeleteOK);
    EXPECT_EQ(dialogs.modalNames, QStringList{QStringLiteral("frmDeletePassword")});
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(AdminForms, RightsEditorFindsAnEmployeeAndKeepsTicksOnlyUntilTheSearchCloses)
{
    frmUserSetting editor;
    editor.show();
    // Until an employee is chosen there is nobody to save rights for, so both the button and the
    // frame of ticks are off.
    EXPECT_FALSE(editor.cmdSave->isEnabled());
    EXPECT_FALSE(editor.vkFrame1->isEnabled());
    ASSERT_EQ(editor.rights.size(), 15);

    // A last name that matches nobody: the empty row chooses no employee.
    dialogs.modalHandlers << [](QDialog* d) {
        auto* search = qobject_cast<frmUserSearching*>(d);
        search->show();
        QTest::keyClicks(search->txtSearchName, QStringLiteral("ZZZ"));
        QTest::keyClick(search->txtSearchName, Qt::Key_Return);
        // A search without a match still leaves one row in the list, so Select has something to
        // act on and must not take it for an employee.
        EXPECT_EQ(search->MSHFlexList->rowCount(), 1);
        search->cmdSelect->click();
        return search->result();
    };
    // Enter in this box opens the search, which is when the handler queued above runs; it must be
    // queued first.
    QTest::keyClicks(editor.txtSeach, QStringLiteral("x"));
    QTest::keyClick(editor.txtSeach, Qt::Key_Return);
    EXPECT_EQ(editor.txtEmpID->text(), QString());
    EXPECT_FALSE(editor.cmdSave->isEnabled());

    // By last name: the search lists "last , first" and hands the ID back.
    const QString lastName = text(QStringLiteral("SELECT LastName FROM PASSWORD..tbpasswordmaster WHERE EmployeeID = 'DIET02'"));
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* search = qobject_cast<frmUserSearching*>(d);
        search->show();
        // Three small letters are enough to find the name: the search takes the beginning of a
        // last name and ignores case.
        QTest::keyClicks(search->txtSearchName, lastName.left(3).toLower());
        QTest::keyClick(search->txtSearchName, Qt::Key_Return);
        // Others may share those three letters, so the row is picked by the ID in column 1. The
        // item is tested first because a cell may have none.
        for (int r = 0; r < search->MSHFlexList->rowCount(); ++r)
            if (search->MSHFlexList->item(r, 1) && search->MSHFlexList->item(r, 1)->text() == QLatin1String("DIET02"))
                search->MSHFlexList->setCurrentCell(r, 1);
        search->cmdSelect->click();
        return search->result();
    };
    editor.cmdSearch->click();
    ASSERT_EQ(editor.txtEmpID->text(), QStringLiteral("DIET02"));
    EXPECT_TRUE(editor.txtEmpName->text().startsWith(lastName + QStringLiteral(" , ")));
    EXPECT_TRUE(editor.cmdSave->isEnabled());
    EXPECT_TRUE(editor.vkFrame1->isEnabled());
    const QList<bool> stored = storedRights(dietary::currentConnection(), QStringLiteral("DIET02"));
    EXPECT_EQ(ticks(editor), stored);

    // Unsaved ticks go when the search is closed without a choice.
    editor.chkAll->click();
    EXPECT_EQ(ticks(editor), QList<bool>(15, true));
    dialogs.modalHandlers << [](QDialog* d) {
        qobject_cast<frmUserSearching*>(d)->cmdClose->click();
        return int(QDialog::Rejected);
    };
    editor.cmdSearch->click();
    EXPECT_EQ(ticks(editor), stored);
    // "Select All" kept its tick; clearing it clears every right.
    ASSERT_TRUE(editor.chkAll->isChecked());
    editor.chkAll->click();
    EXPECT_EQ(ticks(editor), QList<bool>(15, false));
}

TEST_P(AdminForms, SavingRightsReappliesTheSignedInEmployeesRightsAndAFailureKeepsTheTicks)
{
    const QString me = dietary::session().objCurrentUser->EmployeeCode();
    // The position among the right columns is also the position of the tick box in editor.rights.
    const int buildType = int(dietary::rightColumns().indexOf(QStringLiteral("isBuildType")));

    // A failing save: its description, no success, the ticks stay.
    {
        frmUserSetting editor;
        editor.show();
        dialogs.modalHandlers << [&](QDialog* d) { return pickEmployee(d, me); };
        editor.cmdSearch->click();
        editor.rights[buildType]->click();
        // Taken after the click, so this is the wanted state, not the stored one. It serves twice:
        // the ticks must still match it after the failure, and the table must match it after the
        // save.
        const QList<bool> before = ticks(editor);
        {
            // The check makes the INSERT into the rights table throw. It lives just to the closing
            // brace, so the second save below goes through with the same ticks.
            const suite::db::StatementCheck diskFull([](const QString& sql) {
                if (sql.contains(QLatin1String("tbDietUserSettings")) && sql.startsWith(QLatin1String("INSERT")))
                    throw suite::db::DbError(QStringLiteral("disk full"));
            });
            editor.cmdSave->click();
        }
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("disk full"));
        EXPECT_EQ(dialogs.messages.last().icon, QMessageBox::NoIcon);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(ticks(editor), before);
        // Rights that were not stored must not reach the main window either.
        EXPECT_TRUE(shell.applied.isEmpty());

        // Saved: the own change applies at once.
        editor.cmdSave->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("User Settings Successfully Saved! "));
        EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Message"));
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(storedRights(dietary::currentConnection(), me), before);
        ASSERT_EQ(shell.applied.size(), 1);
        // The applied rights carry the flipped tick, which shows they were read after the save.
        EXPECT_EQ(shell.applied[0].has(QStringLiteral("isBuildType")), before[buildType]);
    }

    // Another employee's rights: the main window keeps the signed-in rights.
    frmUserSetting editor;
    editor.show();
    dialogs.modalHandlers << [](QDialog* d) { return pickEmployee(d, QStringLiteral("DIET04")); };
    editor.cmdSearch->click();
    ASSERT_EQ(editor.txtEmpID->text(), QStringLiteral("DIET04"));
    editor.chkAll->click();
    editor.cmdSave->click();
    EXPECT_EQ(storedRights(dietary::currentConnection(), QStringLiteral("DIET04")), QList<bool>(15, true));
    // The shell is called after this save as well, so the count goes from 1 to 2. What matters is
    // whose rights it gets: the signed-in employee's, not the full set just given to DIET04.
    ASSERT_EQ(shell.applied.size(), 2);
    EXPECT_EQ(shell.applied[1].granted, dietary::readEmployeeRights(me).granted);
}

TEST_P(AdminForms, ProgramSettingsWriteFourSwitchesForTheNextStart)
{
    // The four switches start as 1, 0, 0, 1. The other columns get known values too, so that a
    // save which touched them would show in the comparison below.
    c().execute(QStringLiteral("UPDATE Station..tbDietarySetup SET AllowUpdateDiet = 1, AllowViewResults = 0, IsAllowedHMORate = 0, "
                               "IsAllowShowAgentDietUpdate = 1, LessAmount = 2.5, IsAllowPostChargeOnCashPatient = 1, "
                               "IsAllowBirthDayNotification = 0, IsAllowUseNutritionCarePlanNew = 1, isAllowViewOutPatient = 0, "
                               "IsActiveCashBasis = 1"));
    const QString others = QStringLiteral("SELECT LessAmount || '|' || IsAllowPostChargeOnCashPatient || IsAllowBirthDayNotification || "
                                          "IsAllowUseNutritionCarePlanNew || isAllowViewOutPatient || IsActiveCashBasis "
                                          "FROM Station..tbDietarySetup");
    const QString four = QStringLiteral("SELECT AllowUpdateDiet || '' || AllowViewResults || IsAllowedHMORate || "
                                        "IsAllowShowAgentDietUpdate FROM Station..tbDietarySetup");
    const QString othersBefore = text(others);
    // The session is set to match the stored row, so a change to it by the save would be noticed.
    dietary::session().settings.IsAllowedHMORate = false;
    dietary::session().settings.IsAllowShowAgentDietUpdate = true;
    {
        frmProgramSetting form;
        form.show();
        EXPECT_TRUE(form.chkUpdateDiet->isChecked());
        EXPECT_FALSE(form.chkViewResults->isChecked());
        EXPECT_FALSE(form.chkAllowHMORate->isChecked());
        EXPECT_TRUE(form.chkShowAgent->isChecked());
        form.chkAllowHMORate->click();
        form.chkShowAgent->click();
        form.cmdSave->click();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("Settings has been successfully saved.  Restart module in order for new settings to take effect."));
    // The rate switch went from 0 to 1 and the agent switch from 1 to 0, so 1001 becomes 1010.
    EXPECT_EQ(text(four), QStringLiteral("1010"));
    EXPECT_EQ(text(others), othersBefore);
    // The running session keeps the old values even though the row has changed, as the message
    // about restarting says.
    EXPECT_FALSE(dietary::session().settings.IsAllowedHMORate);
    EXPECT_TRUE(dietary::session().settings.IsAllowShowAgentDietUpdate);

    // No row: clear boxes, and the save creates the row.
    c().execute(QStringLiteral("DELETE FROM Station..tbDietarySetup"));
    // Built after the DELETE, so it finds no row to read.
    frmProgramSetting form;
    form.show();
    EXPECT_FALSE(form.chkUpdateDiet->isChecked() || form.chkViewResults->isChecked() || form.chkAllowHMORate->isChecked()
                 || form.chkShowAgent->isChecked());
    form.chkViewResults->click();
    form.cmdSave->click();
    EXPECT_EQ(text(four), QStringLiteral("0100"));
    // The save must add exactly one row.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Station..tbDietarySetup")), QStringLiteral("1"));

    // Cancel writes nothing.
    frmProgramSetting again;
    again.show();
    // Had this tick been saved, the switches would read 1100.
    again.chkUpdateDiet->click();
    again.cmdClose->click();
    EXPECT_EQ(text(four), QStringLiteral("0100"));
}

TEST_P(AdminForms, AuditViewerSearchesByTheTickedFiltersAndShowsEachRemark)
{
    // The row counts below rest on the two log lines written here, so earlier ones have to go.
    c().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbAdmUpdateLog"));
    // Needs at least one patient in the demo data, as first() must not be called on an empty list.
    const QString hosp = column(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster ORDER BY HospNum")).first();
    dietary::SaveLog(hosp, QStringLiteral("5001"), QStringLiteral("Diet changed from A to B"));
    dietary::SaveLog(hosp, QStringLiteral("5002"), QStringLiteral("Charge slip 12 cancelled"));

    frmUserUpdate form;
    form.show();
    EXPECT_TRUE(form.chkbyIDnum->isChecked());
    EXPECT_TRUE(form.txtIDNum->isEnabled());
    EXPECT_FALSE(form.txtHospNum->isEnabled());
    EXPECT_TRUE(form.grdLog->isColumnHidden(5));

    // The hospital number typed under a filter then cleared still travels,
    // but the ID-number search (code 4) decides.
    form.chkbyHospNum->click();
    QTest::keyClicks(form.txtHospNum, QStringLiteral("NOBODY"));
    form.chkbyHospNum->click();
    EXPECT_FALSE(form.txtHospNum->isEnabled());
    // The blanks around the number are ignored by the search.
    QTest::keyClicks(form.txtIDNum, QStringLiteral(" 5002 "));
    form.cmdSearch->click();
    ASSERT_EQ(form.grdLog->model()->rowCount(), 1);
    EXPECT_EQ(form.grdLog->model()->index(0, 1).data().toString(), QStringLiteral("5002"));
    // The box shows the remark with a blank at its end that was not in the text saved.
    EXPECT_EQ(form.txtChanges->toPlainText(), QStringLiteral("Charge slip 12 cancelled "));
    // The titles and how they sit, the remark column hidden.
    QStringList titles;
    for (int column = 0; column < form.grdLog->model()->columnCount(); ++column)
        titles << form.grdLog->model()->headerData(column, Qt::Horizontal).toString();
    // The blanks at the end of the titles are part of the expected text; "Version" has none.
    EXPECT_EQ(titles, (QStringList{"Hospital # ", "Admission# ", "Patient Name ", "Transaction Date ", "User Name ", "Remarks ",
                                   "Module ", "Version"}));
    EXPECT_EQ(form.grdLog->model()->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignHCenter | Qt::AlignVCenter));
    EXPECT_EQ(form.grdLog->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_TRUE(form.grdLog->isColumnHidden(5));
    const int patientWidth = form.grdLog->columnWidth(2);
    // 2800 / 15 is cut to 186 pixels. The width is kept to compare it again after New Search.
    EXPECT_EQ(patientWidth, suite::ui::twipsToPixels(2800));

    // By hospital number: both lines, the remark box follows the row.
    form.chkbyIDnum->click();
    form.chkbyHospNum->click();
    form.txtHospNum->setText(hosp);
    form.cmdSearch->click();
    ASSERT_EQ(form.grdLog->model()->rowCount(), 2);
    // The search makes the first row current, so its remark shows without a click.
    EXPECT_EQ(form.txtChanges->toPlainText(), QStringLiteral("Diet changed from A to B "));
    form.grdLog->setCurrentIndex(form.grdLog->model()->index(1, 0));
    EXPECT_EQ(form.txtChanges->toPlainText(), QStringLiteral("Charge slip 12 cancelled "));

    // Nothing found: the earlier rows go.
    form.txtHospNum->setText(QStringLiteral("NOBODY"));
    form.cmdSearch->click();
    // As in the employee search, an empty result leaves one blank row, and its cells hold no value
    // at all.
    ASSERT_EQ(form.grdLog->model()->rowCount(), 1);
    EXPECT_FALSE(form.grdLog->model()->index(0, 0).data().isValid());
    EXPECT_EQ(form.txtChanges->toPlainText(), QString());

    // New Search: the filter labelled the default (ID number) on, as at
    // opening, boxes empty, grid without titles; the remark box keeps its text.
    form.txtHospNum->setText(hosp);
    // This search fills the form again, so that the checks after New Search start from a filter,
    // rows and a remark that differ from the opening state.
    form.cmdSearch->click();
    form.cmdNewSearch->click();
    EXPECT_TRUE(form.chkbyIDnum->isChecked());
    EXPECT_TRUE(form.txtIDNum->isEnabled());
    EXPECT_FALSE(form.chkbyHospNum->isChecked() || form.chkbyUserID->isChecked());
    EXPECT_TRUE(form.txtHospNum->text().isEmpty() && form.txtIDNum->text().isEmpty() && form.txtUserID->text().isEmpty());
    EXPECT_EQ(form.grdLog->model()->rowCount(), 2);
    EXPECT_TRUE(form.grdLog->horizontalHeader()->isHidden());
    // The blank rows keep the columns' widths, the remark column hidden.
    EXPECT_TRUE(form.grdLog->isColumnHidden(5));
    EXPECT_EQ(form.grdLog->columnWidth(2), patientWidth);
    EXPECT_EQ(form.txtChanges->toPlainText(), QStringLiteral("Diet changed from A to B "));
}

// Each test above runs once, on SQLite; a further backend in Values would run the whole set again
// on it.
INSTANTIATE_TEST_SUITE_P(SQLite, AdminForms, testing::Values(Backend::SQLite), testing_support::backendName);

} // namespace
