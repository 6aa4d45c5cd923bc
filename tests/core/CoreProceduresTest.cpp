/*
 * Checks the shared routines behind the forms against a demo database: settings, rights, lookups,
 * clearance, the audit line and cash basis. A CoreTest case signs in first, since routines such as
 * readEmployeeRights are handed no connection, then alters a row with direct SQL and looks at what
 * the routine answers or leaves in the session. Message boxes collect in dialogs.messages, which
 * tells a quiet false from a reported failure. The text helpers at the end need neither a database
 * nor a signed-in user.
 */
#include "CoreFixture.h"

#include "core/AppErrors.h"
#include "core/EmployeeRights.h"
#include "core/Module1.h"
#include "core/Session.h"
#include "core/clsDietGlobal.h"
#include "core/modGlobals.h"

using namespace dietary;

namespace {

class CoreTest : public CoreFixture {};

TEST_P(CoreTest, SettingsLoadFromTheRowAndNullKeepsTheDefault)
{
    // The NULL LessAmount below makes the load report an error, so an error box has to be allowed
    // here.
    dialogs.allowErrorBoxes = true;
    signIn();
    c().execute(QStringLiteral("UPDATE Station..tbDietarySetup SET LessAmount = NULL, IsActiveCashBasis = 1, isAllowViewOutPatient = 1"));
    dietary::session().settings.Load_DietarySetup();
    EXPECT_TRUE(dietary::session().settings.IsActiveCashBasis);
    EXPECT_TRUE(dietary::session().settings.isAllowViewOutPatient);
    // The NULL is reported, yet it stops neither flag from loading, and the amount stays at its
    // default of 0.0.
    EXPECT_EQ(dietary::session().settings.LessAmount, 0.0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Application Error"));
    // Compared only up to "at line ", so the line number itself may change.
    EXPECT_TRUE(dialogs.messages[0].text.contains(QStringLiteral("in Dietary.UserSettings.Load_DietarySetup at line ")));

    // An empty table: every flag stays off, no message.
    dietary::session().settings = dietary::UserSettings();
    // The box from the first load is still recorded and would fail the isEmpty check below.
    dialogs.messages.clear();
    c().execute(QStringLiteral("DELETE FROM Station..tbDietarySetup"));
    dietary::session().settings.Load_DietarySetup();
    EXPECT_FALSE(dietary::session().settings.IsActiveCashBasis);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(CoreTest, RightsAreReadAfreshAndMissingOrNullMeansNotGranted)
{
    signIn();
    const QString emp = session().objCurrentUser->EmployeeCode();
    // NULL and 0 both have to read as not granted. isUpdateDiet is left alone and still comes back
    // granted, so the two refusals come from these values and not from an unread row.
    c().execute(QStringLiteral("UPDATE Station..tbDietUserSettings SET isPostCharge = NULL, isRepors = 0 WHERE EmpID = ?"), {emp});
    EmployeeRights rights = readEmployeeRights(emp);
    EXPECT_TRUE(rights.hasRow);
    EXPECT_FALSE(rights.has(QStringLiteral("isPostCharge")));
    EXPECT_FALSE(rights.has(QStringLiteral("isRepors")));
    EXPECT_TRUE(rights.has(QStringLiteral("isUpdateDiet")));

    // hasRow tells an employee without a settings row from one whose rights are all off; has()
    // answers false in both cases.
    rights = readEmployeeRights(QStringLiteral("NOBODY"));
    EXPECT_FALSE(rights.hasRow);
    for (const QString& right : rightColumns())
        EXPECT_FALSE(rights.has(right)) << right.toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(CoreTest, ModuleProceduresAnswerAsTheFormsExpect)
{
    signIn();
    // Employee name: last, " , ", first; a Null first name leaves the blank.
    c().execute(QStringLiteral("INSERT INTO Password..tbpasswordmaster (EmployeeID, LastName, FirstName) VALUES ('E900', 'PEÑA', NULL)"));
    EXPECT_EQ(Module1::GetEmployeeName(QStringLiteral("E900")), QStringLiteral("PEÑA , "));
    // The lookup also leaves the name in the session, so calling it changes shared state.
    EXPECT_EQ(session().strEmployeeName, QStringLiteral("PEÑA , "));
    EXPECT_EQ(Module1::GetEmployeeName(QStringLiteral("NOBODY")), QString());

    // An unknown room falls back to class "A", not to an empty text.
    EXPECT_EQ(Module1::GetRoomClassification(QStringLiteral("NO-SUCH-ROOM")), QStringLiteral("A"));

    Module1::Refresh_ServerDate();
    EXPECT_EQ(session().dtServerDate, QDateTime(today, QTime(9, 15)));
    // With no tbHospitalInfo row the refresh has no date to take. The clock is moved on to 01:00
    // the next day so that a refresh that did take it would show up; the session must still hold
    // 09:15 of the 17th.
    c().execute(QStringLiteral("DELETE FROM Patient_Data..tbHospitalInfo"));
    dietary::Session::pinClock(QDateTime(today.addDays(1), QTime(1, 0)));
    Module1::Refresh_ServerDate();
    EXPECT_EQ(session().dtServerDate, QDateTime(today, QTime(9, 15))); // kept

    EXPECT_FALSE(Module1::IsNotFixRate(QStringLiteral("PH"), QStringLiteral("NO-ITEM")));

    // NumericKeyOnly changes its argument in place, and 0 means the key is dropped. Digits, the
    // point and 8 (backspace) pass; 'A' and '-' become 0, so a minus sign cannot be typed.
    int keys[] = {'5', '.', 8, 'A', '-'};
    int expected[] = {'5', '.', 8, 0, 0};
    for (int i = 0; i < 5; ++i) {
        Module1::NumericKeyOnly(keys[i]);
        EXPECT_EQ(keys[i], expected[i]);
    }
}

TEST_P(CoreTest, ClearanceAndPatientsMedicine)
{
    signIn();
    const QString id = c().query(QStringLiteral("SELECT IDNum FROM Patient_Data..tbPatient WHERE DcrDate IS NULL LIMIT 1")).text(0);
    // Rows the demo may already hold are removed first, so the one inserted next alone decides the
    // answer.
    c().execute(QStringLiteral("DELETE FROM STATION..tbDepartmentClearance WHERE IdNum = ?"), {id});
    c().execute(QStringLiteral("INSERT INTO STATION..tbDepartmentClearance (IdNum, DeptCode, ClearDate) VALUES (?, 'PH', NULL)"), {id});
    // A clearance row without a ClearDate does not count as cleared; the date decides, not the
    // row.
    EXPECT_FALSE(modGlobals::IsClearedByDepartment(QStringLiteral(" %1 ").arg(id), QStringLiteral("PH")));
    c().execute(QStringLiteral("UPDATE STATION..tbDepartmentClearance SET ClearDate = ? WHERE IdNum = ?"), {QDateTime(today, QTime(8, 0)), id});
    // A department code with a trailing blank must still match.
    EXPECT_TRUE(modGlobals::IsClearedByDepartment(id, QStringLiteral("PH ")));

    c().execute(QStringLiteral("UPDATE Patient_Data..tbpatient2 SET PatientsMed = NULL WHERE IDNum = ?"), {id});
    // NULL reads as no, the same answer as for an admission that does not exist.
    EXPECT_FALSE(modGlobals::IsPatientsMed(id));
    c().execute(QStringLiteral("UPDATE Patient_Data..tbpatient2 SET PatientsMed = 1 WHERE IDNum = ?"), {id});
    EXPECT_TRUE(modGlobals::IsPatientsMed(id));
    EXPECT_FALSE(modGlobals::IsPatientsMed(QStringLiteral("NO-SUCH")));
}

TEST_P(CoreTest, UpdateCommunicationCarriesTheEmployeeOfTheMoment)
{
    dialogs.allowErrorBoxes = true;
    signIn();
    // The routine hands back a prepared call with its arguments; run() with a connection is a
    // separate step, as the last check of this test shows.
    const auto call = modGlobals::sp_UpdateCommunication(QStringLiteral("Y"), QStringLiteral("123"));
    EXPECT_FALSE(call.isEmpty());
    EXPECT_EQ(call.args.status, QStringLiteral("Y"));
    EXPECT_EQ(call.args.idNum, QStringLiteral("123"));
    EXPECT_EQ(call.args.employeeCode, session().objCurrentUser->EmployeeCode());

    // With no current user there is no employee code to carry. The routine shows an error box and
    // returns an empty call, and running that throws, so a caller that ignores isEmpty() gets a
    // DbError.
    session().objCurrentUser.reset();
    const auto empty = modGlobals::sp_UpdateCommunication(QStringLiteral("R"), QStringLiteral("123"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("in Dietary.modGlobals.sp_UpdateCommunication ")));
    EXPECT_THROW(empty.run(c()), suite::db::DbError);
}

TEST_P(CoreTest, SharedRoutinesReadWhatIsStoredAndNothingWhenThereIsNone)
{
    signIn();
    auto& g = objDietGlobal();
    const auto station = c().query(QStringLiteral("SELECT StationID, Station FROM BUILD_FILE..tbCoStation LIMIT 1"));
    EXPECT_EQ(g.GetStation(station.text(QStringLiteral("Station"))), station.text(QStringLiteral("StationID")));
    // An unknown station gives no value at all, which callers can tell from an empty StationID.
    EXPECT_EQ(g.GetStation(QStringLiteral("NO SUCH STATION")), std::nullopt);

    g.LoadServerDate();
    // ServerDate is text in month/day/year order, so the pinned 2026-12-17 reads 12/17/2026;
    // dtServerDate holds a QDateTime instead.
    EXPECT_EQ(session().ServerDate, QStringLiteral("12/17/2026"));
    g.GetClientName();
    EXPECT_FALSE(session().ClientName.isEmpty());

    // Dietary instruction: saved, read back, and cleared for a patient without one.
    const QString id = c().query(QStringLiteral("SELECT IDNum FROM Patient_Data..tbPatient WHERE DcrDate IS NULL LIMIT 1")).text(0);
    // The instruction text has two parts split by "|". Of "Regular diet|No pork" only "No pork"
    // comes back as DIRemarks.
    g.GetDIPatient(QStringLiteral("12/17/2026"), id, QStringLiteral("REG"), QStringLiteral("I"), session().objCurrentUser->EmployeeCode(),
                   QStringLiteral("201"), QStringLiteral("Regular diet|No pork"), QStringLiteral("1"), QStringLiteral("0"),
                   QStringLiteral("1"), QStringLiteral("0"));
    const SavedInstruction saved = g.GetSaveDI(id);
    EXPECT_EQ(saved.DIRemarks, QStringLiteral("No pork"));
    EXPECT_EQ(saved.VisitedType, QStringLiteral("1"));
    EXPECT_EQ(saved.DIType, QStringLiteral("0"));
    EXPECT_EQ(saved.DIDate, QStringLiteral("12/17/2026"));
    EXPECT_FALSE(saved.UserName.isEmpty());
    const SavedInstruction none = g.GetSaveDI(QStringLiteral("NO-SUCH"));
    EXPECT_EQ(none.DIRemarks, QString());
    EXPECT_EQ(none.VisitedType, QString());
    EXPECT_EQ(none.UserName, QString());
    EXPECT_EQ(none.DIDate, QStringLiteral("12/17/2026")); // the server's day, not the workstation's

    // Walk-in record: nothing for a hospital number without one.
    EXPECT_FALSE(g.LoadWalkInPatient(QStringLiteral("NO-SUCH")).has_value());
}

TEST_P(CoreTest, AuditLineAndCashBasis)
{
    signIn();
    session().strVersion = programVersion();
    SaveLog(QStringLiteral(" H1 "), QStringLiteral(" 42 "), QStringLiteral("Diet updated to REG"));
    // The row is found under '42' although ' 42 ' was passed in: the blanks are trimmed before
    // storing.
    const auto rs = c().query(QStringLiteral("SELECT HospNum, IdNum, UserID, Remarks, Module, Version, TransDate "
                                             "FROM PATIENT_DATA..tbAdmUpdateLog WHERE IdNum = '42'"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("HospNum")), QStringLiteral("H1"));
    // Remarks and Version are stored with one blank added at the end, which an exact comparison
    // has to allow for.
    EXPECT_EQ(rs.text(QStringLiteral("Remarks")), QStringLiteral("Diet updated to REG "));
    EXPECT_EQ(rs.text(QStringLiteral("Module")), QStringLiteral("Dietary"));
    EXPECT_EQ(rs.text(QStringLiteral("Version")), session().strVersion + QLatin1Char(' '));
    EXPECT_EQ(rs.value(QStringLiteral("TransDate")).toDateTime(), QDateTime(today, QTime(9, 15)));

    // The join picks an admission that has a tbpatient2 row. Without one, the updates of OkeyDiet
    // below would change nothing and the checks would prove nothing.
    const auto p = c().query(QStringLiteral("SELECT p.IDNum, p.HospNum FROM Patient_Data..tbPatient p "
                                            "JOIN Patient_Data..tbpatient2 p2 ON p2.IDNum = p.IDNum WHERE p.DcrDate IS NULL LIMIT 1"));
    const QString id = p.text(QStringLiteral("IDNum"));
    c().execute(QStringLiteral("UPDATE Patient_Data..tbpatient2 SET OkeyDiet = 1 WHERE IDNum = ?"), {id});
    EXPECT_FALSE(Check_CashBasis(id));
    c().execute(QStringLiteral("UPDATE Patient_Data..tbpatient2 SET OkeyDiet = NULL WHERE IDNum = ?"), {id});
    EXPECT_FALSE(Check_CashBasis(id));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    // Only a stored 0 puts the admission under cash basis; 1 and NULL above both let it through
    // without a message.
    c().execute(QStringLiteral("UPDATE Patient_Data..tbpatient2 SET OkeyDiet = 0 WHERE IDNum = ?"), {id});
    dialogs.messages.clear();
    EXPECT_TRUE(Check_CashBasis(id));
    // Check_CashBasis shows the warning itself, so a caller that added its own would tell the user
    // twice.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Message"));
    EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(QStringLiteral("The Patient's account has been placed under cash basis")));

    // An out-patient visit is under cash basis when billed to the patient's own number.
    const auto v = c().query(QStringLiteral("SELECT IdNum, HospNum FROM Patient_Data..tboutpatient LIMIT 1"));
    ASSERT_FALSE(v.isEmpty());
    const QString visit = v.text(QStringLiteral("IdNum"));
    c().execute(QStringLiteral("UPDATE Patient_Data..tboutpatient SET AccountNum = HospNum WHERE IdNum = ?"), {visit});
    // The second argument false makes the check judge an out-patient visit by its account number.
    // HospNum as the account gives true, 'HMO-1' gives false, and an unknown visit gives false.
    EXPECT_TRUE(Check_CashBasis(visit, false));
    c().execute(QStringLiteral("UPDATE Patient_Data..tboutpatient SET AccountNum = 'HMO-1' WHERE IdNum = ?"), {visit});
    EXPECT_FALSE(Check_CashBasis(visit, false));
    EXPECT_FALSE(Check_CashBasis(QStringLiteral("NO-SUCH-B"), false));
}

TEST(CoreText, ErrorBoxAndCivilStatus)
{
    // The box text is the message, a line break, "in Dietary." with the procedure, then " at line
    // " and the number.
    EXPECT_EQ(applicationErrorText(QStringLiteral("Timeout expired"), QStringLiteral("frmList.Load_Station"), 30),
              QStringLiteral("Timeout expired\nin Dietary.frmList.Load_Station at line 30"));
    // Codes the table does not know, here "8", an empty text and "x", fall back to SINGLE.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "CHILD"}, {"1", "SINGLE"}, {"2", "MARRIED"}, {"7", "ANULLED"}, {"8", "SINGLE"}, {"", "SINGLE"}, {"x", "SINGLE"}};
    for (const auto& [code, text] : cases)
        EXPECT_EQ(CivilStatusText(QString::fromLatin1(code)), QString::fromLatin1(text)) << code;
}

INSTANTIATE_TEST_SUITE_P(Backends, CoreTest, ::testing::ValuesIn(testing_support::testBackends()), testing_support::backendName);

} // namespace
