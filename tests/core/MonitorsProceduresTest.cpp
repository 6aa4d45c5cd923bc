/*
 * Runs the station procedures behind the counts, room transfers, feeding tags and access check
 * against a real schema, once for each test backend. Each case starts from a new database and a
 * clock pinned to one morning, inserts its own rows by SQL, calls the procedure on the same
 * connection and checks the record set that comes back.
 */
#include <gtest/gtest.h>

#include "core/CryptText.h"
#include "core/Session.h"
#include "core/modGlobals.h"
#include "suite/db/PasswordHash.h"
#include "support/TestDatabase.h"
#include "core/procedures/CoreProcedures.h"

// The procedures the monitors and gates call, on an empty schema with only
// the rows each case needs.
namespace {

class MonitorProcedures : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        db = std::make_unique<testing_support::TestDatabase>(GetParam());
        // Rows are dated relative to this fixed day, so the cases give the same result whenever
        // they run.
        dietary::Session::pinClock(QDateTime(today, QTime(9, 0)));
    }
    // The pinned clock is static state of Session and outlives the fixture; left pinned, it would
    // carry over into later tests in the same process.
    void TearDown() override { dietary::Session::unpinClock(); }
    suite::db::Connection& c() { return db->connection(); }
    static int count(const suite::db::RecordSet& rs) { return rs.value("RecCount").toInt(); }

    const QDate today{2026, 12, 17};
    std::unique_ptr<testing_support::TestDatabase> db;
};

TEST_P(MonitorProcedures, CountsOfPendingRequestsAndUnclearedNotices)
{
    EXPECT_EQ(count(station::spDiet_CountPendingDiet(c())), 0);
    // One row each for a null, an empty, a Y and an R status, all under the same IdNum, so the
    // expected 2 counts requests and not patients.
    for (const QVariant& status : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("Y")), QVariant(QStringLiteral("R"))})
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietCommunication (IdNum, Status) VALUES ('1', ?)"), {status});
    EXPECT_EQ(count(station::spDiet_CountPendingDiet(c())), 2);

    EXPECT_EQ(count(station::spDiet_LoadDischargeNoticeCount(c())), 0);
    // Notices 1 and 2 have no ClearDate and are counted; notice 3 was cleared at 08:00 and drops
    // out.
    c().execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, ClearDate) VALUES ('1', NULL), ('2', NULL), ('3', ?)"),
                {QDateTime(today, QTime(8, 0))});
    EXPECT_EQ(count(station::spDiet_LoadDischargeNoticeCount(c())), 2);
}

TEST_P(MonitorProcedures, RoomTransfersAreThoseOfTheServersToday)
{
    const auto insert = [&](const QDateTime& at) {
        c().execute(QStringLiteral("INSERT INTO STATION..tbRoomTransfer (IdNum, FromRoomID, ToRoomID, TransferDate) VALUES ('1', 'A', 'B', ?)"), {at});
    };
    // The last second of yesterday and the first moment of tomorrow lie just outside the day, so
    // both must be left out.
    insert(QDateTime(today.addDays(-1), QTime(23, 59, 59)));
    insert(QDateTime(today.addDays(1), QTime(0, 0)));
    EXPECT_TRUE(station::spDiet_GetRoomTransfer(c()).isEmpty());
    // Midnight and 23:59:59 of the pinned day are both inside. The two rows share one IdNum and
    // rooms, so a result of 2 also shows that repeated transfers are not merged.
    insert(QDateTime(today, QTime(0, 0)));
    insert(QDateTime(today, QTime(23, 59, 59)));
    EXPECT_EQ(station::spDiet_GetRoomTransfer(c()).recordCount(), 2);
}

TEST_P(MonitorProcedures, EnteralFeedingTagFollowsTheCurrentDietsClass)
{
    // Only the Classification separates the two diets for this test: patient 100 is on an EF diet
    // and patient 101 on an RG one.
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoDiet (DietID, Diet, Remark, Classification) VALUES "
                               "('OF', 'OSTERIZED FEEDING', 'Blenderized', 'EF'), ('REG', 'REGULAR', NULL, 'RG')"));
    c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES ('H1', 'CRUZ', 'ANA', 'LIM')"));
    c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, RoomID) VALUES ('100', 'H1', '301'), ('101', 'H1', '302')"));
    c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, DietID, DietRemarks) VALUES ('100', 'OF', 'NO MILK'), ('101', 'REG', NULL)"));

    // The admission number is passed with spaces around it and must still match 100.
    auto rs = station::spDiet_ViewTF(c(), QStringLiteral(" 100 "));
    ASSERT_EQ(rs.recordCount(), 1); // tagged before any prescription exists
    EXPECT_EQ(rs.text("IdNum"), QStringLiteral("100"));
    EXPECT_EQ(rs.text("RoomID"), QStringLiteral("301"));
    EXPECT_EQ(rs.text("PatientName"), QStringLiteral("CRUZ, ANA LIM"));
    // With no prescription row yet, Remark comes from the diet's own record and Calories reads as
    // empty text.
    EXPECT_EQ(rs.text("Remark"), QStringLiteral("Blenderized"));
    EXPECT_EQ(rs.text("Calories"), QString());

    // Once a prescription exists, its Remarks replace the diet's: Remark changes from Blenderized
    // to 6 FEEDINGS, and Calories is filled in.
    c().execute(QStringLiteral("INSERT INTO STATION..tbDietEnteralFeeding (IDNum, DietID, Remarks, Volume, Calories, GoodUntil) "
                               "VALUES ('100', 'OF', '6 FEEDINGS', '250', '1500', 'LUNCH')"));
    rs = station::spDiet_ViewTF(c(), QStringLiteral("100"));
    // Two columns differ by letter case alone, so they must be looked up case-sensitively. REMARKS
    // holds the patient's own DietRemarks and Remark the feeding's; a lookup that ignored case
    // would return one for both.
    EXPECT_NE(rs.indexOf(QStringLiteral("REMARKS")), rs.indexOf(QStringLiteral("Remark")));
    EXPECT_EQ(rs.text("REMARKS"), QStringLiteral("NO MILK"));
    EXPECT_EQ(rs.text("Remark"), QStringLiteral("6 FEEDINGS"));
    EXPECT_EQ(rs.text("Calories"), QStringLiteral("1500"));

    // Patient 101 exists but has a diet of another class, and 999 is not on file; both give an
    // empty set, not an error.
    EXPECT_TRUE(station::spDiet_ViewTF(c(), QStringLiteral("101")).isEmpty());
    EXPECT_TRUE(station::spDiet_ViewTF(c(), QStringLiteral("999")).isEmpty());
}

TEST_P(MonitorProcedures, AccessCheckMatchesTheScrambledCodeOfADietaryEmployee)
{
    // The stored value takes two steps: CryptText scrambles the code with the key from the
    // settings, then hashPassword hashes that result. Callers pass the scrambled form, so the
    // expected text has to be built with the same key and first argument.
    const auto s = modGlobals::scramblerSettings();
    const QString scrambled = modGlobals::CryptText(QStringLiteral("E"), s.key, QStringLiteral("4321"));
    const QString stored = suite::db::hashPassword(scrambled, suite::db::HashCost::Minimal);
    c().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmaster (EmployeeID, LastName, FirstName, MiddleName) VALUES "
                               "('E1', 'REYES', 'ANA', NULL), ('E2', 'SY', 'BEN', 'C'), ('E3', 'TAN', 'CY', 'D')"));
    // E1 and E2 get the same stored hash, which leaves the department code as the reason E2 is
    // refused. E3 is in department 12 like E1 but has a null access code.
    c().execute(QStringLiteral("INSERT INTO PASSWORD..tbpassworddepartment (EmployeeID, DeptCode, AccessCode) VALUES "
                               "('E1', '12', ?), ('E2', '05', ?), ('E3', '12', NULL)"),
                {stored, stored});
    const auto check = [&](const QString& user, const QString& code) {
        return station::sp_Check_User_Department_Access_Dietary(c(), user, code);
    };
    // A match returns the employee's row, and a missing middle name stays null instead of turning
    // into empty text.
    const auto rs = check(QStringLiteral("E1"), scrambled);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("LastName"), QStringLiteral("REYES"));
    EXPECT_TRUE(rs.isNull("MiddleName"));
    // One digit off, 4322 for 4321, scrambled in the same way, must find nothing.
    EXPECT_TRUE(check(QStringLiteral("E1"), modGlobals::CryptText(QStringLiteral("E"), s.key, QStringLiteral("4322"))).isEmpty());
    EXPECT_TRUE(check(QStringLiteral("E1"), QStringLiteral("4321")).isEmpty()); // never the code in clear
    EXPECT_TRUE(check(QStringLiteral("E2"), scrambled).isEmpty());              // another department
    EXPECT_TRUE(check(QStringLiteral("E3"), scrambled).isEmpty());              // no access code
    // A null user name matches no employee, even with a valid code.
    EXPECT_TRUE(check(QString(), scrambled).isEmpty());
    // The stored form is not the scrambled code itself.
    EXPECT_NE(stored, scrambled);
}

// The suite is instantiated over the list from testBackends, so a procedure has to behave alike on
// each one; backendName supplies the suffix that tells the runs apart in the test names.
INSTANTIATE_TEST_SUITE_P(Backends, MonitorProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
