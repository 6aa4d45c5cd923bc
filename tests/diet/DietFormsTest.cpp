// The diet windows driven through their controls, answered by scripted
// dialogs (SQLite only).
#include "DietFixture.h"
#include "support/RecordingShell.h"

#include "core/Session.h"

#include "diet/frmClearPatient.h"
#include "diet/frmDischargeNotice.h"
#include "diet/frmDoctorMeal.h"
#include "diet/frmHistory.h"
#include "diet/frmListRequest.h"
#include "diet/frmPatientsDiet.h"
#include "diet/frmProcessDoctorsMeal.h"
#include "diet/frmProcessRequest.h"
#include "diet/frmUpdate.h"
#include "diet/DietQueries.h"
#include "lookups/frmSearch.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"
#include "core/EmployeeRights.h"
#include "core/Module1.h"
#include "core/Shell.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace diet_test;

// Adds a scripted login and direct access to doctor's meal rows. Handlers in modalHandlers are
// used in the order they were queued, so a test queues its answers before the click that opens the
// dialog.
class DietForms : public DietFixture {
protected:
    // Answers the next login dialog with `code` (or cancels it).
    void answerLogin(const QString& code)
    {
        // The code is captured by value because the handler runs after this function has returned.
        // The controls are found by object name, so renaming one in the login window breaks this
        // helper.
        dialogs->modalHandlers << [code](QDialog* dialog) {
            // The cast makes both return statements int, which the lambda's deduced return type
            // requires.
            if (code.isEmpty())
                return int(QDialog::Rejected);
            dialog->findChild<QLineEdit*>(QStringLiteral("txtEmployeeCode"))->setText(code);
            dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(passwordOf(code));
            dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            // Passes on what the OK click decided, so a refused login stays a refused one.
            return dialog->result();
        };
    }
    QString mealStatus(const QString& idNum, int sequence)
    {
        // A meal is identified by admission and sequence number together. A status that was not
        // set reads as empty text, which the tests take as unprocessed.
        return conn()
            .query(QStringLiteral("SELECT Status, VerifyingUser FROM STATION..tbDoctorMeal WHERE IDNum = ? AND SequenceNum = ?"),
                   {idNum, sequence})
            .text(QStringLiteral("Status"));
    }
    QString mealUser(const QString& idNum, int sequence)
    {
        return conn()
            .query(QStringLiteral("SELECT VerifyingUser FROM STATION..tbDoctorMeal WHERE IDNum = ? AND SequenceNum = ?"),
                   {idNum, sequence})
            .text(QStringLiteral("VerifyingUser"));
    }
    void addMeal(const QString& idNum, int sequence, const QString& procedure)
    {
        // Meals lie one minute apart: sequence 2 falls at 10:02. Status and VerifyingUser are left
        // out, so the meal starts unprocessed.
        conn().execute(QStringLiteral("INSERT INTO STATION..tbDoctorMeal (IDNum, SequenceNum, AttendingPhysician, ProcedureName, "
                                      "OperationDateTime) VALUES (?, ?, 'DR. X', ?, ?)"),
                       {idNum, sequence, procedure, kNow.addSecs(sequence * 60)});
    }
};

// Update Diet and Diet History show the patient picked in the list now; with
// no row picked they show nobody, whoever was worked on last.
TEST_P(DietForms, DietWindowsShowThePickedPatientAndNobodyWithoutAPick)
{
    // Both admissions exist, so a window that fell back on strCurrentIdNum would find STALE and
    // show that name instead of empty boxes.
    addConfined(QStringLiteral("970031"), QStringLiteral("H970031"), QStringLiteral("STALE"));
    addConfined(QStringLiteral("970032"), QStringLiteral("H970032"), QStringLiteral("PICKED"));
    dietary::session().strCurrentIdNum = QStringLiteral("970031"); // last worked on, no longer picked
    dietary::session().selectedAdmission.clear();
    // As the main window opens them: for the patient list's selected row.
    const auto updateInput = [] { return dietary::UpdateDietInput{.Listed = true, .AdmNum = dietary::session().selectedAdmission.idNum()}; };
    // Both lambdas read the selection when they are called, so they give an empty number before
    // the pick and 970032 after it.
    const auto historyInput = [] {
        return dietary::DietHistoryInput{.Listed = true, .AdmNum = QString(), .IdNum = dietary::session().selectedAdmission.idNum()};
    };
    {
        frmUpdate update(updateInput());
        update.SetUp();
        EXPECT_TRUE(update.txtAdmNum->text().isEmpty());
        EXPECT_TRUE(update.txtPatient->text().isEmpty());
        // The entry group is locked as well, so no diet can be entered while nobody is loaded.
        EXPECT_FALSE(update.fraNewDiet->isEnabled());
        frmHistory history(historyInput());
        EXPECT_TRUE(history.txtPatientName->text().isEmpty());
    }
    // The test leaves strCurrentIdNum at 970031, so the name PICKED has to come from this
    // selection.
    dietary::session().selectedAdmission.pick(QStringLiteral("970032"), QStringLiteral("H970032"));
    frmUpdate update(updateInput());
    update.SetUp();
    EXPECT_EQ(update.txtPatient->text(), QStringLiteral("PICKED, ANA B"));
    frmHistory history(historyInput());
    EXPECT_EQ(history.txtPatientName->text(), QStringLiteral("PICKED, ANA B"));
}

// The several-diets window opens with the diets already stored for the
// admission, in the order they were added; the rows after them stay empty.
TEST_P(DietForms, TheSeveralDietsWindowShowsTheStoredDietsInOrder)
{
    addConfined(QStringLiteral("970041"), QStringLiteral("H970041"), QStringLiteral("SEVERAL"));
    // The first diet has a remark and the second has none, so swapped or shifted rows would show
    // up.
    diet::queries::saveSeveralDiets(conn(), QStringLiteral("970041"), QStringLiteral("H970041"), QString(),
                                    {{QStringLiteral("REG"), QStringLiteral("NO PORK")}, {QStringLiteral("LS"), QString()}},
                                    dietary::session().audit());
    frmPatientsDiet window({.IdNum = QStringLiteral("970041"), .HospNum = QStringLiteral("H970041")});
    // The descriptions are read from the diet table, so the test does not depend on their wording.
    const auto diets = conn().query(QStringLiteral("SELECT DietID, Diet FROM BUILD_FILE..tbcoDiet WHERE DietID IN ('REG', 'LS')"));
    QHash<QString, QString> names;
    for (int i = 0; i < diets.recordCount(); ++i)
        names.insert(diets.textAt(i, QStringLiteral("DietID")), diets.textAt(i, QStringLiteral("Diet")));
    // The third entry stands for the first unused row. Looking up an empty code in names gives an
    // empty string, so the same checks fit it.
    const QStringList codes{QStringLiteral("REG"), QStringLiteral("LS"), QString()};
    const QStringList remarks{QStringLiteral("NO PORK"), QString(), QString()};
    for (int i = 0; i < codes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window.txtDietCode[i]->text(), codes[i]);
        EXPECT_EQ(window.txtDietDesc[i]->text(), names.value(codes[i]));
        EXPECT_EQ(window.txtRemarks[i]->text(), remarks[i]);
    }
    // Guards the loop: with no description found, an empty box would have matched an empty
    // expectation.
    EXPECT_FALSE(names.value(QStringLiteral("REG")).isEmpty());
}

// Makes the counseling choice first, then opens the remark pick list, then searches a diet, and
// saves last. In that order the test sees whether the choice survives the modal pick, and whether
// one save stores diet, remark and both flags with a single audit line.
TEST_P(DietForms, UpdateDietKeepsTheCounselingChoiceAcrossARemarkPickAndSavesAllAtOnce)
{
    addConfined(QStringLiteral("970001"), QStringLiteral("H970001"), QStringLiteral("UPDATE"), true, QStringLiteral("REG"),
                QStringLiteral("OLD"));
    dietary::session().selectedAdmission.pick(QStringLiteral("970001"), QStringLiteral("H970001"));
    frmUpdate window({.Listed = true, .AdmNum = dietary::session().selectedAdmission.idNum()});
    window.SetUp();
    ASSERT_EQ(window.txtPatient->text(), QStringLiteral("UPDATE, ANA B"));
    ASSERT_TRUE(window.fraNewDiet->isEnabled());
    // Option 1 means no counseling and is the starting state. The done box can be ticked after
    // option 0 has been clicked.
    EXPECT_TRUE(window.optIsCounseling[1]->isChecked());
    EXPECT_FALSE(window.chkIfDoneCounseling->isEnabled());

    window.optIsCounseling[0]->click();
    window.chkIfDoneCounseling->click();
    // Runs inside the click on cmdSearchRemarks. The row has to be set before cmdSelect_Click
    // takes it over.
    dialogs->modalHandlers << [](QDialog* dialog) {
        auto* pick = static_cast<frmSearch*>(dialog);
        pick->setGridRow(1);
        pick->cmdSelect_Click();
        return int(QDialog::Accepted);
    };
    window.cmdSearchRemarks->click();
    EXPECT_FALSE(window.txtNewRemark->toPlainText().isEmpty());
    EXPECT_TRUE(window.optIsCounseling[0]->isChecked());
    EXPECT_TRUE(window.chkIfDoneCounseling->isChecked());

    // The queued handler is used up by now, so this search has to settle on LSLF without opening a
    // pick list.
    window.txtNewDiet->setText(QStringLiteral("LSLF"));
    window.cmdDietSearch->click();
    ASSERT_EQ(window.txtNewDietID->text(), QStringLiteral("LSLF"));
    window.cmdSave->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Patient's diet has been updated."));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Reads the columns with its own SQL, so the check does not lean on the program's storedDiet
    // query.
    const diet::StoredDiet stored = [&] {
        const RecordSet rs = conn().query(QStringLiteral("SELECT DietID, DietRemarks, IsDietCounseling, IsDoneCounseling "
                                                         "FROM PATIENT_DATA..tbpatient2 WHERE IDNum = '970001'"));
        return diet::StoredDiet{true, rs.text(QStringLiteral("DietID")), rs.text(QStringLiteral("DietRemarks")),
                                rs.flag(QStringLiteral("IsDietCounseling")), rs.flag(QStringLiteral("IsDoneCounseling"))};
    }();
    EXPECT_EQ(stored.dietId, QStringLiteral("LSLF"));
    EXPECT_EQ(stored.dietRemarks, window.txtNewRemark->toPlainText());
    EXPECT_TRUE(stored.isDietCounseling);
    EXPECT_TRUE(stored.isDoneCounseling);
    ASSERT_EQ(auditLines(QStringLiteral("970001")), 1);
    // The text names the old diet, REG, and the two blanks after the colon belong to it.
    EXPECT_TRUE(auditTexts(QStringLiteral("970001")).first().startsWith(QStringLiteral("Updated:  Diet from (REG) ")));
}

// The first letter typed in a diet box is searched for with the rest: the
// pick list opens on it and the user types on from there; a letter that
// finds nothing goes into the box.
TEST_P(DietForms, TheFirstLetterTypedInADietBoxIsNotLost)
{
    addConfined(QStringLiteral("970041"), QStringLiteral("H970041"), QStringLiteral("LETTER"));
    dietary::session().selectedAdmission.pick(QStringLiteral("970041"), QStringLiteral("H970041"));
    frmUpdate window({.Listed = true, .AdmNum = dietary::session().selectedAdmission.idNum()});
    window.SetUp();
    window.show();
    QString pickListOpenedWith;
    // The locals may be captured by reference because the handler runs during the key clicks
    // below. The search text is noted before AT is typed, since afterwards it would read DAT.
    dialogs->modalHandlers << [&](QDialog* dialog) {
        auto* pick = static_cast<frmSearch*>(dialog);
        pickListOpenedWith = pick->txtSearchStr->text();
        QTest::keyClicks(pick->txtSearchStr, QStringLiteral("AT"));
        pick->setGridRow(1);
        pick->cmdSelect_Click();
        return int(QDialog::Accepted);
    };
    QTest::keyClicks(window.txtNewDietID, QStringLiteral("D"));
    EXPECT_EQ(pickListOpenedWith, QStringLiteral("D"));
    EXPECT_EQ(window.txtNewDietID->text(), QStringLiteral("DAT"));

    // Emptied first, so that the box can hold nothing but the letter typed next.
    window.txtNewDiet->clear();
    const int shown = int(dialogs->modalNames.size());
    QTest::keyClicks(window.txtNewDiet, QStringLiteral("Q")); // no diet begins with Q
    // An unchanged number of dialogs shows that no pick list was opened for Q.
    EXPECT_EQ(int(dialogs->modalNames.size()), shown);
    EXPECT_EQ(window.txtNewDiet->text(), QStringLiteral("Q"));
}

// The new remark takes several lines: Enter starts a new line (it neither
// saves nor moves on), Tab leaves the box, nothing goes past the 255
// characters the stored remark holds, and Save stores the lines as typed.
TEST_P(DietForms, TheNewRemarkTakesSeveralLinesAndIsSavedAsTyped)
{
    addConfined(QStringLiteral("970051"), QStringLiteral("H970051"), QStringLiteral("LINES"), true, QStringLiteral("REG"),
                QStringLiteral("OLD"));
    dietary::session().selectedAdmission.pick(QStringLiteral("970051"), QStringLiteral("H970051"));
    frmUpdate window({.Listed = true, .AdmNum = dietary::session().selectedAdmission.idNum()});
    window.SetUp();
    window.show();
    // Qt gives keyboard focus to a widget in the active window, so the hasFocus checks below need
    // this.
    QApplication::setActiveWindow(&window);
    window.txtNewDiet->setText(QStringLiteral("LSLF"));
    window.cmdDietSearch->click();
    ASSERT_EQ(window.txtNewDietID->text(), QStringLiteral("LSLF"));

    // Text set by code is cut as well, from 300 characters to 255. The key press after it tests
    // the other way in.
    window.txtNewRemark->setPlainText(QString(300, QLatin1Char('A')));
    EXPECT_EQ(window.txtNewRemark->toPlainText(), QString(255, QLatin1Char('A')));
    QTest::keyClick(window.txtNewRemark, Qt::Key_B); // at the cap: refused
    EXPECT_EQ(window.txtNewRemark->toPlainText().size(), 255);

    // A box at the cap would refuse the typing that follows.
    window.txtNewRemark->clear();
    window.txtNewRemark->setFocus();
    QTest::keyClicks(window.txtNewRemark, QStringLiteral("NO SALT"));
    QTest::keyClick(window.txtNewRemark, Qt::Key_Return);
    QTest::keyClicks(window.txtNewRemark, QStringLiteral("SOFT FOODS"));
    // 7 characters, one line feed and 10 characters make 18, far below the cap, so nothing is cut
    // here.
    const QString typed = QStringLiteral("NO SALT\nSOFT FOODS");
    EXPECT_EQ(window.txtNewRemark->toPlainText(), typed);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.txtNewRemark->hasFocus());
    QTest::keyClick(window.txtNewRemark, Qt::Key_Tab);
    EXPECT_FALSE(window.txtNewRemark->hasFocus());
    // The Tab that moved the focus must not have left a tab character in the text.
    EXPECT_EQ(window.txtNewRemark->toPlainText(), typed);

    window.cmdSave->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(diet::queries::storedDiet(conn(), QStringLiteral("970051")).dietRemarks, typed);
    ASSERT_EQ(auditLines(QStringLiteral("970051")), 1);
    // The audit text carries the line break unchanged.
    EXPECT_TRUE(auditTexts(QStringLiteral("970051")).first().contains(QStringLiteral(" DietRemarks from OLD to ") + typed));
}

// Checks that a diet save is all or nothing. The last statement is made to fail, and the diet
// written before it must be undone, the error reported and the window left without an accepted
// result.
TEST_P(DietForms, AFailingDietUpdateLeavesNeitherDietNorAuditLineAndTheWindowOpen)
{
    addConfined(QStringLiteral("970011"), QStringLiteral("H970011"), QStringLiteral("FAIL"));
    dietary::session().selectedAdmission.pick(QStringLiteral("970011"), QStringLiteral("H970011"));
    // The error box is expected here and has to be permitted before the save raises it.
    dialogs->allowErrorBoxes = true;
    frmUpdate window({.Listed = true, .AdmNum = dietary::session().selectedAdmission.idNum()});
    window.SetUp();
    window.txtNewDiet->setText(QStringLiteral("LSLF"));
    window.cmdDietSearch->click();
    {
        // The diet is written; its audit line, the save's last statement, fails.
        suite::db::StatementCheck failing([](const QString& sql) {
            // Matching on the audit insert lets the earlier statements of the save run for real,
            // so there is something to roll back.
            if (sql.contains(QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmUpdateLog"), Qt::CaseInsensitive))
                throw suite::db::DbError(QStringLiteral("disk full"));
        });
        // The click stays inside this block because the check is in force while failing exists.
        // The queries after the brace run without it.
        window.cmdSave->click();
    }

    ASSERT_FALSE(dialogs->messages.isEmpty());
    EXPECT_EQ(dialogs->messages.last().title, QStringLiteral("Application Error"));
    EXPECT_NE(window.result(), QDialog::Accepted);
    EXPECT_EQ(auditLines(QStringLiteral("970011")), 0);
    // REG is the default that addConfined stored, so finding it shows that LSLF was rolled back.
    EXPECT_EQ(diet::queries::storedDiet(conn(), QStringLiteral("970011")).dietId, QStringLiteral("REG"));
}

// A discharge date one day before the pinned time ends the admission. The refusal comes out of
// SetUp, before anything can be entered, and the patient's name is not loaded.
TEST_P(DietForms, ADischargedPatientCannotBeGivenADiet)
{
    addConfined(QStringLiteral("970021"), QStringLiteral("H970021"), QStringLiteral("GONE"));
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IDNum = '970021'"), {kNow.addDays(-1)});
    dietary::session().selectedAdmission.pick(QStringLiteral("970021"), QStringLiteral("H970021"));
    frmUpdate window({.Listed = true, .AdmNum = dietary::session().selectedAdmission.idNum()});
    window.SetUp();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Cannot update diet because the patient is already discharged."));
    EXPECT_FALSE(window.fraNewDiet->isEnabled());
    EXPECT_TRUE(window.txtPatient->text().isEmpty());
}

// One admission has two meals, so the admission number alone cannot tell them apart. The second is
// opened from the list and verified, and the first must stay as it was.
TEST_P(DietForms, TheMealOpenedIsTheMealVerified)
{
    addConfined(QStringLiteral("970002"), QStringLiteral("H970002"), QStringLiteral("MEALS"));
    addMeal(QStringLiteral("970002"), 1, QStringLiteral("APPENDECTOMY"));
    addMeal(QStringLiteral("970002"), 2, QStringLiteral("HERNIORRHAPHY"));
    frmDoctorMeal list;
    QTreeWidgetItem* second = nullptr;
    for (int i = 0; i < list.lvwRequest->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list.lvwRequest->topLevelItem(i);
        // Column 5 holds the admission and column 6 the sequence number. Matching both keeps the
        // test independent of other rows in the list.
        if (item->text(5) == QStringLiteral("970002") && item->text(6) == QStringLiteral("2"))
            second = item;
    }
    ASSERT_NE(second, nullptr);
    list.lvwRequest->setCurrentItem(second);

    QString shownProcedure;
    // The dialogs are nested: Process opens the meal window, and its Verify click opens the access
    // code dialog while this handler is still running. This handler therefore has to be queued
    // before the one for the code.
    dialogs->modalHandlers << [&](QDialog* dialog) {
        auto* meal = static_cast<frmProcessDoctorsMeal*>(dialog);
        shownProcedure = meal->txtProcedure->text();
        meal->cmdVerify->click();
        return meal->result();
    };
    dialogs->modalHandlers << [](QDialog* dialog) {
        // Verifying asks for an access code in a dialog with other field names than the login, so
        // answerLogin does not fit here.
        const auto code = dbsetup::demoAccessCode();
        dialog->findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(code.employeeCode);
        dialog->findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(code.password);
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        return dialog->result();
    };
    dialogs->messageAnswers << QMessageBox::No; // no slip
    list.cmdProcess->click();

    EXPECT_EQ(shownProcedure, QStringLiteral("HERNIORRHAPHY"));
    EXPECT_EQ(mealStatus(QStringLiteral("970002"), 2), QStringLiteral("V"));
    EXPECT_EQ(mealUser(QStringLiteral("970002"), 2), dietary::session().objCurrentUser->EmployeeName());
    // Meal 1 still has no status, so the update went by the sequence number too.
    EXPECT_TRUE(mealStatus(QStringLiteral("970002"), 1).isEmpty());
    // The verified meal has left the open list without the list window being opened anew.
    for (int i = 0; i < list.lvwRequest->topLevelItemCount(); ++i)
        EXPECT_FALSE(list.lvwRequest->topLevelItem(i)->text(5) == QStringLiteral("970002")
                     && list.lvwRequest->topLevelItem(i)->text(6) == QStringLiteral("2"));
}

// Dismisses the login first, which must change neither the user nor the meal, then signs in as
// DIET02, who becomes the session's user and the one named on the row. The last part tries meals
// that can no longer be processed.
TEST_P(DietForms, MealCancelNeedsAFreshSignInAndAFailedOneKeepsTheUser)
{
    addConfined(QStringLiteral("970003"), QStringLiteral("H970003"), QStringLiteral("CANCEL"));
    addMeal(QStringLiteral("970003"), 1, QStringLiteral("APPENDECTOMY"));
    // Kept to compare the pointers: after a failed login the session must still hold the same user
    // object.
    const auto before = dietary::session().objCurrentUser;
    frmProcessDoctorsMeal window(QStringLiteral("970003"), 1);

    dialogs->allowErrorBoxes = true; // "Invalid Password!" carries the critical icon
    // An empty code dismisses the dialog, and the window answers that with the message for a wrong
    // password.
    answerLogin(QString());
    window.cmdCancel->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Invalid Password!"));
    EXPECT_EQ(dietary::session().objCurrentUser, before);
    EXPECT_EQ(dietary::session().objCurrentUser->EmployeeCode(), QStringLiteral("DIET01"));
    EXPECT_TRUE(mealStatus(QStringLiteral("970003"), 1).isEmpty());

    // The same window is used again, so a failed login must leave it usable.
    answerLogin(QStringLiteral("DIET02"));
    window.cmdCancel->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("Meal Successfully Canceled"));
    EXPECT_EQ(dietary::session().objCurrentUser->EmployeeCode(), QStringLiteral("DIET02"));
    // C marks a cancelled meal as V marks a verified one, and both fill VerifyingUser.
    EXPECT_EQ(mealStatus(QStringLiteral("970003"), 1), QStringLiteral("C"));
    EXPECT_EQ(mealUser(QStringLiteral("970003"), 1), dietary::session().objCurrentUser->EmployeeName());

    // A second window on the same meal, or one without a meal number, says so
    // and asks for no sign-in or access code.
    const int shown = int(dialogs->modalNames.size());
    frmProcessDoctorsMeal again(QStringLiteral("970003"), 1);
    again.cmdCancel->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("This meal request has already been processed."));
    // No meal was added with sequence 0, and it is refused with the same message.
    frmProcessDoctorsMeal noNumber(QStringLiteral("970003"), 0);
    noNumber.cmdVerify->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("This meal request has already been processed."));
    EXPECT_EQ(int(dialogs->modalNames.size()), shown);
    EXPECT_EQ(mealStatus(QStringLiteral("970003"), 1), QStringLiteral("C"));

}

// Both requests belong to one admission. The window shows the first one, LSLF, yet the extra meal
// on the second is enough to disable Accept. Revoke stays enabled and has to check the status
// again when clicked.
TEST_P(DietForms, ASecondRequestWithAnExtraMealDisablesAcceptAndAStaleRequestIsNotRevoked)
{
    addConfined(QStringLiteral("970004"), QStringLiteral("H970004"), QStringLiteral("EXTRA"));
    addRequest(QStringLiteral("970004"), QStringLiteral("H970004"), QStringLiteral("LSLF"), QStringLiteral("N"));
    addRequest(QStringLiteral("970004"), QStringLiteral("H970004"), QStringLiteral("REG"), QStringLiteral("Y"));
    frmProcessRequest window(QString(), QStringLiteral("H970004"), QStringLiteral("970004"));
    EXPECT_FALSE(window.cmdAccept->isEnabled());
    EXPECT_TRUE(window.cmdRevoke->isEnabled());
    // Comes from the Request column, which addRequest builds from the diet code, so it identifies
    // the first request.
    EXPECT_EQ(window.txtDiet->text(), QStringLiteral("LSLF DIET"));

    // Processed at another workstation meanwhile.
    conn().execute(QStringLiteral("UPDATE STATION..tbDietCommunication SET Status = 'Y' WHERE IdNum = '970004'"));
    // The window was filled while the requests were still pending, so the click has to look at the
    // database again before it writes.
    window.cmdRevoke->click();
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("This request has already been processed."));
    // R stands for revoked. None may appear, or the other workstation's Y would have been
    // overwritten.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCommunication WHERE IdNum = '970004' AND Status = 'R'")), 0);

    // Opened again: it is only reported, no window is shown.
    const int shown = int(dialogs->modalNames.size());
    // The static entry point looks for an open request before it shows a window.
    frmProcessRequest::ProcessRequest(QString(), QStringLiteral("H970004"), QStringLiteral("970004"), nullptr);
    EXPECT_EQ(int(dialogs->modalNames.size()), shown);
    EXPECT_EQ(dialogs->lastText(), QStringLiteral("This request has already been processed."));
}

// Charge passes patient and request to the charge form as named values and must leave
// strCurrentIdNum as it found it. A fake form takes the place of the real one and records what it
// was given.
TEST_P(DietForms, ChargeHandsTheRequestToTheChargeWindowAndTheListSelectionComesBack)
{
    addConfined(QStringLiteral("970005"), QStringLiteral("H970005"), QStringLiteral("CHARGE"));
    addRequest(QStringLiteral("970005"), QStringLiteral("H970005"), QStringLiteral("LSLF"), QStringLiteral("Y"));
    // Differs from the request's admission, so a 970005 left behind by the handover would be
    // noticed.
    dietary::session().strCurrentIdNum = QStringLiteral("LISTED");
    QList<QVariantMap> calls;
    fakeForm(dietary::forms::frmCharging, {}, &calls);
    frmProcessRequest window(QString(), QStringLiteral("H970005"), QStringLiteral("970005"));
    window.cmdCharge->click();

    // Stops the test if the form was not opened, since first() needs an entry.
    ASSERT_EQ(calls.size(), 1);
    const QVariantMap& p = calls.first();
    EXPECT_EQ(p.value(QStringLiteral("Listed")), QVariant(false));
    EXPECT_EQ(p.value(QStringLiteral("Request")), QVariant(true));
    EXPECT_EQ(p.value(QStringLiteral("RequestName")).toString(), QStringLiteral("LSLF DIET"));
    EXPECT_EQ(p.value(QStringLiteral("IdNum")).toString(), QStringLiteral("970005"));
    EXPECT_EQ(p.value(QStringLiteral("txtAdmNo")).toString(), QStringLiteral("970005"));
    EXPECT_EQ(p.value(QStringLiteral("txtHospNo")).toString(), QStringLiteral("H970005"));
    EXPECT_EQ(p.value(QStringLiteral("txtSname")).toString(), QStringLiteral("CHARGE"));
    // addConfined stores neither civil status nor sex, so 1 is what is handed over for a patient
    // without them.
    EXPECT_EQ(p.value(QStringLiteral("cmbCivilStatus")).toInt(), 1);
    EXPECT_EQ(p.value(QStringLiteral("cmbSex")).toInt(), 1);
    // This is the patient's present diet, REG. The requested LSLF travels in RequestName.
    EXPECT_TRUE(p.value(QStringLiteral("txtDiet")).toString().startsWith(QStringLiteral("REG ")));
    EXPECT_EQ(dietary::session().strCurrentIdNum, QStringLiteral("LISTED"));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// First checks how Yes2 decides the icon of a request, then that answering No to accept-all closes
// the inbox but leaves the requests pending and writes no audit line.
TEST_P(DietForms, TheInboxShowsEachKindOfRequestAndAcceptAllAnsweredNoMarksNothing)
{
    // Requests from the demo data would upset the exact row count and positions checked below.
    conn().execute(QStringLiteral("DELETE FROM STATION..tbDietCommunication"));
    addConfined(QStringLiteral("970007"), QStringLiteral("H970007"), QStringLiteral("INBOX"));
    // NULL gives New, TRANSFER gives Transfer despite the blanks around it, and an empty string
    // gives Change. NULL and empty must therefore stay distinct in the database.
    for (const QVariant& yes2 : {kNull, QVariant(QStringLiteral(" TRANSFER ")), QVariant(QStringLiteral(""))}) {
        const qint64 entry = addRequest(QStringLiteral("970007"), QStringLiteral("H970007"), QStringLiteral("LSLF"), QStringLiteral("N"));
        // The three requests share one admission, so the entry number is needed to change one row.
        conn().execute(QStringLiteral("UPDATE STATION..tbDietCommunication SET Yes2 = ? WHERE EntryID = ?"), {yes2, entry});
    }
    frmListRequest inbox;
    ASSERT_EQ(inbox.lvwRequest->topLevelItemCount(), 3);
    QStringList icons;
    for (int i = 0; i < 3; ++i)
        icons << inbox.lvwRequest->topLevelItem(i)->data(0, Qt::UserRole).toString();
    // This also fixes the row order, which is the order in which the requests were added.
    EXPECT_EQ(icons, (QStringList{QStringLiteral("New"), QStringLiteral("Transfer"), QStringLiteral("Change")}));
    EXPECT_EQ(inbox.lvwRequest->topLevelItem(0)->text(2), QStringLiteral("INBOX, ANA B"));
    EXPECT_TRUE(inbox.lvwRequest->isColumnHidden(7));

    // Queued before the trigger, because the question is asked while the action runs.
    dialogs->messageAnswers << QMessageBox::No;
    inbox.button(QStringLiteral("ACCEPT"))->trigger();
    // Accepted says that the inbox was closed, not that requests were accepted. The next two
    // checks settle that.
    EXPECT_EQ(inbox.result(), QDialog::Accepted);
    EXPECT_EQ(diet::queries::pendingRequests(conn()).recordCount(), 3);
    EXPECT_EQ(auditLines(QStringLiteral("970007")), 0);
}

// Esc and the close box ask the Close button's question: Cancel keeps the
// inbox open, OK closes it.
TEST_P(DietForms, TheInboxAsksBeforeClosingByEscOrTheCloseBox)
{
    frmListRequest inbox;
    inbox.show();
    const QString question = QStringLiteral("Are you sure to close this program?");
    dialogs->messageAnswers << QMessageBox::Cancel;
    QTest::keyClick(&inbox, Qt::Key_Escape);
    // Exactly one question: a key press handled by both the reject and the close path would ask
    // twice.
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->lastText(), question);
    EXPECT_TRUE(inbox.isVisible());
    // An answer serves one message box, so the next attempt to close needs its own.
    dialogs->messageAnswers << QMessageBox::Cancel;
    inbox.close();
    EXPECT_EQ(dialogs->messages.size(), 2);
    EXPECT_TRUE(inbox.isVisible());
    dialogs->messageAnswers << QMessageBox::Ok;
    inbox.close();
    EXPECT_EQ(dialogs->messages.size(), 3);
    EXPECT_FALSE(inbox.isVisible());
    // A plain QDialog would be rejected by its close box, but the inbox ends with the result of
    // its Close button.
    EXPECT_EQ(inbox.result(), QDialog::Accepted);
}

// Valid turns true when Select is clicked with a row current, and IdNum then holds that row's
// admission. A second window checks that Close hands back nothing and that the first window's
// choice does not carry over.
TEST_P(DietForms, TheNoticeWindowHandsBackOnlyASelectedNotice)
{
    frmDischargeNotice first;
    // The test relies on a notice in the demo data, since topLevelItem(0) would be null in an
    // empty list.
    ASSERT_GT(first.lvwRequest->topLevelItemCount(), 0);
    first.cmdSelect->click(); // nothing selected
    EXPECT_FALSE(first.Valid());
    first.lvwRequest->setCurrentItem(first.lvwRequest->topLevelItem(0));
    first.cmdSelect->click();
    EXPECT_TRUE(first.Valid());
    EXPECT_EQ(first.IdNum(), first.lvwRequest->topLevelItem(0)->text(2));

    frmDischargeNotice second;
    EXPECT_FALSE(second.Valid());
    EXPECT_TRUE(second.IdNum().isEmpty());
    // A row is selected on purpose, so the empty result is due to Close and not to a missing
    // selection.
    second.lvwRequest->setCurrentItem(second.lvwRequest->topLevelItem(0));
    second.cmdClose->click();
    EXPECT_FALSE(second.Valid());
    EXPECT_TRUE(second.IdNum().isEmpty());
}

// Follows a clearance through its states: without a notice Save is disabled, with an open notice
// it works after a login, and once cleared the same admission opens for reading.
TEST_P(DietForms, ClearanceNeedsANoticeAFreshSignInAndShowsAClearedOneReadOnly)
{
    frmClearPatient unknown(QStringLiteral("NO-SUCH"));
    EXPECT_FALSE(unknown.cmdSave->isEnabled());

    addConfined(QStringLiteral("970006"), QStringLiteral("H970006"), QStringLiteral("CLEAR"));
    // The notice is dated 09:45 and has no clearance data yet, which makes the window say "For
    // clearing".
    conn().execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, HospNum, NoticeDate, DischargeNurse) "
                                  "VALUES ('970006', 'H970006', ?, 'NURSE C')"),
                   {kNow.addSecs(-900)});
    {
        frmClearPatient window(QStringLiteral("970006"));
        ASSERT_TRUE(window.cmdSave->isEnabled());
        EXPECT_EQ(window.txtClearDate->text(), QStringLiteral("For clearing"));
        // Before the save the box names the employee signed in at opening, with the code in
        // brackets.
        EXPECT_TRUE(window.txtClearedBy->text().startsWith(QStringLiteral("(DIET01) ")));
        answerLogin(QString());
        window.cmdSave->click(); // cancelled sign-in: nothing stored, no message
        // A dismissed login passes silently here, unlike at the meal cancel, which shows a
        // message.
        EXPECT_TRUE(dialogs->messages.isEmpty());
        EXPECT_EQ(auditLines(QStringLiteral("970006")), 0);

        // Remarks made of blanks count as none, and the audit line then says None.
        window.txtClearRemarks->setPlainText(QStringLiteral("   "));
        answerLogin(QStringLiteral("DIET02"));
        window.cmdSave->click();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Patient has been cleared for discharge."));
    }
    // Comparing the whole list also proves that a single line was written, so the dismissed
    // attempt left none.
    EXPECT_EQ(auditTexts(QStringLiteral("970006")),
              QStringList{QStringLiteral("Cleared Patient:  CLEAR, ANAB with Remarks: None ")});
    // The window was opened under DIET01, so the user is taken when saving, after the login.
    EXPECT_EQ(conn().query(QStringLiteral("SELECT UserID FROM PATIENT_DATA..tbAdmUpdateLog WHERE IdNum = '970006'"))
                  .text(QStringLiteral("UserID")),
              QStringLiteral("DIET02"));

    frmClearPatient cleared(QStringLiteral("970006"));
    EXPECT_FALSE(cleared.cmdSave->isEnabled());
    EXPECT_TRUE(cleared.txtClearRemarks->isReadOnly());
    EXPECT_EQ(cleared.cmdIgnore->text(), QStringLiteral("&Close"));
    // A cleared notice shows the stored code, DIET02, whoever is signed in when it is opened.
    EXPECT_EQ(cleared.txtClearedBy->text(), QStringLiteral("DIET02"));
}

// The clearance window cannot be moved: dragged away, it goes back.
TEST_P(DietForms, TheClearanceWindowGoesBackWhenMoved)
{
    // The position is all that matters here, so an admission that does not exist will do.
    frmClearPatient window(QStringLiteral("NO-SUCH"));
    window.move(20, 20); // on the screen, where the platform leaves it
    window.show();
    const QPoint place = window.pos();
    window.move(place + QPoint(60, 40));
    // The return need not happen inside move, so the test lets events run until the position
    // matches or the wait times out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.pos() == place; }));
}

// Whoever signs in at the doctor's-meal cancel or the discharge clearance is
// at once the employee of the footer, of the rights and of every save.
TEST_P(DietForms, AReLoginBeforeASaveMakesTheNewEmployeeCurrentEverywhere)
{
    // Stands in for the main window and records the footer text and the rights applied to it.
    testing_support::RecordingShell shell;
    dietary::setShell(&shell);
    addConfined(QStringLiteral("970007"), QStringLiteral("H970007"), QStringLiteral("RELOG"));
    addMeal(QStringLiteral("970007"), 1, QStringLiteral("APPENDECTOMY"));
    conn().execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, HospNum, NoticeDate, DischargeNurse) "
                                  "VALUES ('970007', 'H970007', ?, 'NURSE R')"),
                   {kNow.addSecs(-900)});
    // One entry for each save that asks for a login. The save and the read-back are functions
    // because they must run later, after the login answer has been queued.
    struct Kind {
        const char* name;
        QString code;
        std::function<void()> save;
        std::function<QString()> storedBy; // who the saved row names
        // The meal row keeps the employee's name and the audit line the code, so this cannot be
        // derived from the code field.
        QString expectedStoredBy;
    };
    const QList<Kind> kinds{
        {"doctor's meal cancelled", QStringLiteral("DIET04"),
         [&] {
             // Made inside the function, so the window opens while the previous employee is still
             // current.
             frmProcessDoctorsMeal window(QStringLiteral("970007"), 1);
             window.cmdCancel->click();
         },
         [&] { return mealUser(QStringLiteral("970007"), 1); }, QStringLiteral("O'HARA, RENÉE")},
        {"discharge cleared", QStringLiteral("DIET02"),
         [&] {
             frmClearPatient window(QStringLiteral("970007"));
             window.cmdSave->click();
         },
         [&] {
             return conn().query(QStringLiteral("SELECT UserID FROM PATIENT_DATA..tbAdmUpdateLog WHERE IdNum = '970007'"))
                 .text(QStringLiteral("UserID"));
         },
         QStringLiteral("DIET02")},
    };
    // The user changes twice, from DIET01 to DIET04 and then to DIET02, so the second case also
    // shows the isPostCharge right appearing after it was absent.
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        answerLogin(kind.code);
        kind.save();
        EXPECT_EQ(dietary::session().objCurrentUser->EmployeeCode(), kind.code);
        EXPECT_EQ(shell.footer, Module1::GetEmployeeName(kind.code));
        ASSERT_FALSE(shell.applied.isEmpty());
        // The last entry counts, as earlier ones can stem from the previous case.
        EXPECT_EQ(shell.applied.last().has(QStringLiteral("isPostCharge")), kind.code == QLatin1String("DIET02")); // DIET04 has no rights
        EXPECT_EQ(kind.storedBy(), kind.expectedStoredBy);
    }
    dietary::setShell(nullptr);
}

// The TEST_P bodies above run once for each value given here, so this makes them run on SQLite
// alone.
INSTANTIATE_TEST_SUITE_P(SQLite, DietForms, ::testing::Values(Backend::SQLite), testing_support::backendName);
