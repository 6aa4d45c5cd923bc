/*
 * Checks two things on a database of the test's own: the rules the schema enforces, and the
 * contents of the generated demo hospital. The plain fixture leaves it to the tests to insert the
 * rows they need, while the derived one fills the demo data in SetUp for a fixed day, before the
 * test body runs. Expected totals come largely from the demo's own size record, and both fixtures
 * are run once for every backend the support code lists. The last test stands apart: it builds on
 * the real current date and uses SQLite alone.
 */
#include <gtest/gtest.h>

#include "support/TestDatabase.h"
#include "db/DemoHospital.h"
#include "suite/components/CurrentUser.h"
#include "suite/db/PasswordHash.h"

using suite::db::Connection;
using suite::db::DbError;
using testing_support::TestDatabase;

namespace {

// The demo data is built around this day, and the queries on today's admissions, past discharges
// and birthdays bind the same value. Building with one day and asking with another would break
// their counts.
const QDate kToday(2026, 3, 14);

// Reads the first column of the first row, so the statement must return a row. SELECT COUNT(*)
// without GROUP BY does so even when nothing matches, giving 0 rather than an empty result.
qint64 count(Connection& c, const QString& sql, const QVariantList& params = {})
{
    return c.query(sql, params).valueAt(0, 0).toLongLong();
}

// GoogleTest builds a new fixture object for every test and backend, so each test works through
// its own TestDatabase. A suite that derives from this class does not run this suite's tests
// again; it only inherits the database and the helper.
class SchemaAndDemoTest : public ::testing::TestWithParam<suite::db::Backend> {
protected:
    // GetParam() may be used in a member initialiser because GoogleTest sets the parameter before
    // it constructs the fixture.
    TestDatabase db{GetParam()};
    Connection& c() { return db.connection(); }
};

// The schema's own rules that callers rely on.
TEST_P(SchemaAndDemoTest, OneRowTablesAndTheMealKeyHoldTheirRules)
{
    // Counters and settings take one row only, so updates without WHERE stay right.
    c().execute(QStringLiteral("INSERT INTO STATION..tbDietChargeSlip (ChargeSlip) VALUES ('0')"));
    EXPECT_THROW(c().execute(QStringLiteral("INSERT INTO STATION..tbDietChargeSlip (ChargeSlip) VALUES ('0')")), DbError);
    // The single row was inserted with '0', so the first number taken is 1. This also shows that
    // the refused insert just before left both the connection and the counter usable.
    EXPECT_EQ(c().takeNextNumber(QStringLiteral("STATION..tbDietChargeSlip"), QStringLiteral("ChargeSlip")), 1);
    c().execute(QStringLiteral("INSERT INTO STATION..tbDietarySetup (IsActiveCashBasis) VALUES (1)"));
    // The second row carries 0 where the first carries 1, so a uniqueness rule on the value alone
    // would let it in. Only a real one-row rule refuses it.
    EXPECT_THROW(c().execute(QStringLiteral("INSERT INTO STATION..tbDietarySetup (IsActiveCashBasis) VALUES (0)")), DbError);

    // Verify (recCount) and Cancel (SequenceNum) reach the same doctors' meal.
    c().execute(QStringLiteral("INSERT INTO STATION..tbDoctorMeal (IDNum, SequenceNum) VALUES (?, ?)"), {QStringLiteral("300001"), 7});
    // The insert never named recCount, yet the update must find exactly one row by recCount 7. The
    // two columns therefore have to carry the same number for a meal.
    EXPECT_EQ(c().execute(QStringLiteral("UPDATE STATION..tbDoctorMeal SET Status = 'V' WHERE IDNum = ? AND recCount = ?"),
                          {QStringLiteral("300001"), 7}),
              1);
    // The pair 300001 and 7 is already taken, so a second meal under it must be refused. Otherwise
    // one Verify or Cancel could change two rows.
    EXPECT_THROW(c().execute(QStringLiteral("INSERT INTO STATION..tbDoctorMeal (IDNum, SequenceNum) VALUES (?, ?)"),
                             {QStringLiteral("300001"), 7}),
                 DbError);

    // The employee view shows the master's rows under the other spelling.
    c().execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmaster (EmployeeID, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("E1"), QStringLiteral("PEÑA"), QStringLiteral("JOSÉ"), QStringLiteral("LIM")});
    // Nothing was inserted through tbPasswordmain. The name is assembled in SQL, so the accented
    // letters must survive storage, the view and the concatenation.
    const auto rs = c().query(QStringLiteral("SELECT LastName || ', ' || Firstname || ' ' || MiddleName AS UserName "
                                             "FROM PASSWORD..tbPasswordmain WHERE EmployeeID = ?"),
                              {QStringLiteral("E1")});
    EXPECT_EQ(rs.textAt(0, QStringLiteral("UserName")), QStringLiteral("PEÑA, JOSÉ LIM"));
}

TEST_P(SchemaAndDemoTest, TextRoundTripsAndPrefixSearchTakesItLiterally)
{
    // One value gathers the characters that could go wrong: a quote, a hyphen, accented letters in
    // both cases, and the two LIKE wildcards % and _.
    const QString name = QStringLiteral("D'ANGELO-PEÑA 100%_é");
    c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES (?, ?)"), {QStringLiteral("1"), name});
    // The near miss for the search below. Unescaped, the pattern 100%% would match both "100%_é"
    // and "1000"; with the first % escaped, only the name holding a real percent sign is left.
    c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName) VALUES (?, ?)"),
                {QStringLiteral("2"), QStringLiteral("D'ANGELO-PEÑA 1000")});
    EXPECT_EQ(c().query(QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = '1'")).textAt(0, QStringLiteral("LastName")),
              name);
    // Typed text arrives upper-cased by the key-press filter.
    const auto rs = c().query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE UPPER(LastName) LIKE UPPER(?) ESCAPE '\\'"),
                              {Connection::escapeLike(QStringLiteral("D'ANGELO-PEÑA 100%")) + QLatin1Char('%')});
    // Stops the test here when the count is wrong, because the next check reads row 0.
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.textAt(0, QStringLiteral("HospNum")), QStringLiteral("1"));
}

// Adds the filled demo data to the plain fixture. It is a suite of its own, so it also needs its
// own instantiation at the end.
class DemoHospitalTest : public SchemaAndDemoTest {
protected:
    void SetUp() override { db.fillDemo(kToday); }
    const dbsetup::HospitalSize size = dbsetup::demoHospital();
};

TEST_P(DemoHospitalTest, OneHospitalWithTheSettingsTheSystemReadsAtStartUp)
{
    const auto info = c().query(QStringLiteral("SELECT * FROM PATIENT_DATA..tbHospitalInfo"));
    ASSERT_EQ(info.recordCount(), 1);
    EXPECT_EQ(info.textAt(0, QStringLiteral("Company")), QStringLiteral("SAN RAFAEL MEDICAL CENTER"));
    // A null QString compares equal to an empty one, so the text comparison that follows may not
    // tell a NULL column from empty text. This check does.
    EXPECT_FALSE(info.valueAt(0, QStringLiteral("ClientName")).isNull()); // "" switches no client behaviour
    EXPECT_EQ(info.textAt(0, QStringLiteral("ClientName")), QString());
    // The supervisor password is kept only as a hash of its upper-cased text.
    const QString opd = info.textAt(0, QStringLiteral("OPDPassword"));
    EXPECT_NE(opd, dbsetup::demoSupervisorPassword().toUpper());
    // The inequality above would accept any other text, so this proves that the stored value
    // really belongs to the password. The caller upper-cases the typed text before verifying;
    // verifyPassword is handed the finished text.
    EXPECT_TRUE(suite::db::verifyPassword(opd, dbsetup::demoSupervisorPassword().toUpper()));

    const auto setup = c().query(QStringLiteral("SELECT * FROM STATION..tbDietarySetup"));
    ASSERT_EQ(setup.recordCount(), 1);
    for (const char* flag : {"isAllowViewOutPatient", "IsAllowBirthDayNotification", "IsActiveCashBasis", "IsAllowShowAgentDietUpdate"})
        EXPECT_TRUE(setup.flag(QString::fromLatin1(flag))) << flag;
    EXPECT_DOUBLE_EQ(setup.value(QStringLiteral("LessAmount")).toDouble(), 50.0);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoStation WHERE Status = 'A'")), size.stations);
}

TEST_P(DemoHospitalTest, ConfinedPatientsAreSpreadOverTheStationsWithOpenAdmissions)
{
    // Both groups have no discharge date, so the queries on DcrDate IS NULL must find their sum.
    const qint64 open = size.confinedPatients + size.newAdmissionsToday;
    // Inner joins drop a patient whose room or station does not exist. When the station counts
    // still add up to all open admissions, every one of them has a room in a known station.
    const auto perStation = c().query(QStringLiteral(
        "SELECT r.StationID, COUNT(*) AS n FROM PATIENT_DATA..tbPatient p "
        "JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID "
        "WHERE p.DcrDate IS NULL GROUP BY r.StationID"));
    // GROUP BY gives no row for a station without patients, so equality here means that none of
    // the stations is empty.
    EXPECT_EQ(perStation.recordCount(), size.stations);
    qint64 sum = 0;
    for (int i = 0; i < perStation.recordCount(); ++i)
        sum += perStation.valueAt(i, 1).toLongLong();
    EXPECT_EQ(sum, open);

    // Every open admission has its master, diet record and height/weight.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p "
                                        "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                                        "JOIN PATIENT_DATA..tbpatient2 d ON d.IDNum = p.IDNum "
                                        "JOIN PATIENT_DATA..tbpatientHistory h ON h.IDNum = p.IDNum WHERE p.DcrDate IS NULL")),
              open);
    // No patient is confined twice; billed-but-not-discharged ones are the may-go-home list.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(DISTINCT HospNum) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL")), open);
    const qint64 billedOpen =
        count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NOT NULL"));
    // Without this check the comparison with the may-go-home list could pass as 0 equal to 0.
    EXPECT_GT(billedOpen, 0);
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM STATION..tbMayGoHome")), billedOpen);

    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND AdmDate >= ?"),
                    {kToday}),
              size.newAdmissionsToday);
    // A NULL discharge date never satisfies the comparison, which keeps open admissions out. A
    // past stay without a billing date would be missing from the count and fail the test.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate < ? AND BillingDate IS NOT NULL"),
                    {kToday}),
              size.pastAdmissions);
    // A discharged stay of a confined patient ended before the current one began.
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient o JOIN PATIENT_DATA..tbPatient p "
                                        "ON p.HospNum = o.HospNum AND p.IDNum <> o.IDNum "
                                        "WHERE o.DcrDate IS NULL AND p.DcrDate >= o.AdmDate")),
              0);
    // The join limits this to open admissions, so a discharged stay with OkeyDiet 0 cannot satisfy
    // it.
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbpatient2 d JOIN PATIENT_DATA..tbPatient p "
                                        "ON p.IDNum = d.IDNum WHERE p.DcrDate IS NULL AND d.OkeyDiet = 0")),
              0);
}

TEST_P(DemoHospitalTest, TheWorkOfTheDayIsWaiting)
{
    // Birthday celebrants among the confined (the start-up query).
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p LEFT JOIN PATIENT_DATA..tbMaster m "
                                        "ON p.HospNum = m.HospNum WHERE p.BillingDate IS NULL AND p.DcrDate IS NULL "
                                        "AND substr(fmt_mdy(m.BirthDate), 1, 5) = substr(fmt_mdy(?), 1, 5)"),
                    {kToday}),
              0);
    // COALESCE lets one condition cover both NULL and empty status. The text ends inside its WHERE
    // clause, so the checks below can narrow it by appending AND.
    const QString pending = QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCommunication WHERE COALESCE(Status, '') = ''");
    EXPECT_GE(count(c(), pending), 4);
    EXPECT_EQ(count(c(), pending + QStringLiteral(" AND Yes2 = 'TRANSFER'")), 1);
    EXPECT_GT(count(c(), pending + QStringLiteral(" AND ExtraMeal = 'Y'")), 0);
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM STATION..tbDoctorMeal WHERE Status IS NULL OR Status = ''")), 0);
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM STATION..tbDischargeNotice WHERE ClearDate IS NULL")), 0);
    // Strictly more rows than confined patients are required, so a history with just one row for
    // each of them would not be enough.
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietHistory")), size.confinedPatients);
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tboutpatient WHERE IdNum LIKE '%B'")), 0);
    EXPECT_GT(count(c(), QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE HospNum LIKE 'W%'")), 0);
    // Every request, charge and history row belongs to a known admission or visit.
    for (const char* table : {"STATION..tbDietCommunication", "STATION..tbDietHistory", "STATION..tbDietCharges"})
        EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM %1 x WHERE NOT EXISTS "
                                            "(SELECT 1 FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = x.IdNum)")
                                 .arg(QLatin1String(table))),
                  0)
            << table;
    // Counters are ahead of the numbers already used.
    const qint64 nextSlip = c().takeNextNumber(QStringLiteral("STATION..tbDietChargeSlip"), QStringLiteral("ChargeSlip"));
    EXPECT_EQ(count(c(), QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges WHERE RefNum = ?"),
                    {QStringLiteral("C%1F").arg(nextSlip - 1)}),
              0);
}

TEST_P(DemoHospitalTest, EveryDemoAccountSignsInWithItsRights)
{
    HALVEX_User::clsCurrentUser user;
    // The same department code as in the supervisor query further down, so both look at one
    // department's rights.
    user.PasswordDeptCode = QStringLiteral("12");
    user.useConnection(db.connectionPtr());
    const auto accounts = dbsetup::demoAccounts();
    ASSERT_GE(accounts.size(), 4);
    // Tallies over all accounts, checked after the loop. An account counts as without rights or
    // with all rights, never both; being a supervisor is counted independently of these.
    int supervisors = 0, withoutRights = 0, withAllRights = 0;
    for (const auto& account : accounts) {
        QString whyNot;
        EXPECT_TRUE(user.signIn(account.employeeCode, account.password, whyNot)) << account.employeeCode.toStdString() << ": "
                                                                                 << whyNot.toStdString();
        // The right password with one letter added must fail, which a comparison of only the
        // leading characters would miss.
        EXPECT_FALSE(user.signIn(account.employeeCode, account.password + QLatin1Char('x'), whyNot));
        supervisors += int(count(c(), QStringLiteral("SELECT COUNT(*) FROM PASSWORD..tbpassworddepartment "
                                                     "WHERE EmployeeID = ? AND DeptCode = '12' AND IsSupervisor = 1"),
                                 {account.employeeCode}));
        const auto rights = c().query(QStringLiteral("SELECT * FROM STATION..tbDietUserSettings WHERE EmpID = ?"), {account.employeeCode});
        // An account with no settings row at all is the case without rights. It leaves the loop
        // here because there is no row 0 to read below.
        if (rights.isEmpty()) {
            ++withoutRights;
            continue;
        }
        bool all = true;
        // Starts at 1 because the first column is not taken as a right. Looping over the field
        // count means a column added later is tested too, and must be 1 for an account to count as
        // having all rights.
        for (int i = 1; i < rights.fieldCount(); ++i)
            all = all && rights.valueAt(0, i).toInt() == 1;
        withAllRights += all ? 1 : 0;
    }
    EXPECT_GE(supervisors, 1);
    EXPECT_GE(withoutRights, 1);
    EXPECT_GE(withAllRights, 1);
    // The strict comparison leaves at least one account that has a settings row in which some
    // column is not 1. With four accounts, one with all rights and one with none, two such
    // accounts remain.
    EXPECT_LT(withAllRights + withoutRights, accounts.size()); // and a clerk with some rights
    // Staff without a password cannot sign in at all.
    QString whyNot;
    EXPECT_FALSE(user.signIn(QStringLiteral("DIET05"), QString(), whyNot));
}

// An unknown employee code is refused after one hash check, as a wrong
// password is, so how long a refusal takes does not tell which codes exist.
TEST_P(DemoHospitalTest, EveryRefusalRunsOneHashCheck)
{
    HALVEX_User::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("12");
    user.useConnection(db.connectionPtr());
    const auto known = dbsetup::demoAccounts().at(0);
    // Holds the attempt as a callable instead of its result, so the sign-in runs inside the loop,
    // between the two readings of the hash counter.
    struct Attempt {
        const char* what;
        std::function<bool()> accepted;
    };
    QString whyNot;
    const QList<Attempt> attempts{
        {"sign-in, wrong password", [&] { return user.signIn(known.employeeCode, QStringLiteral("wrong"), whyNot); }},
        {"sign-in, unknown code", [&] { return user.signIn(QStringLiteral("NOSUCH"), QStringLiteral("wrong"), whyNot); }},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE(attempt.what);
        // passwordChecks() is a running total, so only the difference across one attempt says
        // anything. A difference of 0 would mean the refusal came before any hash was checked.
        const int before = suite::db::passwordChecks();
        EXPECT_FALSE(attempt.accepted());
        EXPECT_EQ(suite::db::passwordChecks() - before, 1);
        // Both refusals must also read the same, so the message does not say whether the code or
        // the password was wrong.
        EXPECT_EQ(whyNot, QStringLiteral("Invalid employee code or password."));
    }
}

TEST_P(DemoHospitalTest, TheSameSeedGivesTheSameHospital)
{
    TestDatabase other(GetParam());
    other.fillDemo(kToday);
    // ORDER BY is needed because SQL promises no row order without it, and the two results are
    // compared row by row. The columns cover admissions, rooms, names and diets.
    const QString digest = QStringLiteral(
        "SELECT p.IDNum, p.RoomID, p.AdmDate, m.LastName, m.FirstName, d.DietID FROM PATIENT_DATA..tbPatient p "
        "JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum JOIN PATIENT_DATA..tbpatient2 d ON d.IDNum = p.IDNum "
        "ORDER BY p.IDNum");
    EXPECT_EQ(c().query(digest).rows(), other.connection().query(digest).rows());
}

// A demo hospital built today holds nothing that happened later than the
// moment it was built, so census, history and lists agree on its first day.
// (An operation's date is a plan, not an event: it may lie ahead.)
TEST(DemoHospitalBuiltNow, NoEventLiesLaterThanTheMomentItWasBuilt)
{
    TestDatabase db(testing_support::Backend::SQLite);
    db.fillDemo(QDate::currentDate());
    // Taken after the fill, so a row stamped while the data was being built is not later than this
    // moment. Text in this layout sorts in time order.
    const QString builtBy = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Columns are found by their declared type instead of being listed here, so a new TIMESTAMP
    // column is checked without a change to this test.
    const auto columns = db.connection().query(QStringLiteral(
        "SELECT m.name, p.name FROM sqlite_master m JOIN pragma_table_info(m.name) p "
        "WHERE m.type = 'table' AND p.type = 'TIMESTAMP' AND p.name <> 'OperationDateTime'"));
    // Guards against an empty pass: if the declared type changed and the query found few or no
    // columns, the loop would have nothing to report.
    ASSERT_GT(columns.recordCount(), 20);
    QStringList later;
    for (int i = 0; i < columns.recordCount(); ++i) {
        const QString table = columns.valueAt(i, 0).toString(), column = columns.valueAt(i, 1).toString();
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // moment is bound. NULL dates do not satisfy the comparison and are not counted.
        const int n = db.connection().query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 > ?").arg(table, column), {builtBy})
                          .valueAt(0, 0).toInt();
        if (n > 0)
            later << QStringLiteral("%1.%2 (%3)").arg(table, column).arg(n);
    }
    // Comparing the joined list with empty text makes a failure print every offending column with
    // its row count, instead of stopping at the first.
    EXPECT_EQ(later.join(QStringLiteral(", ")).toStdString(), "");
}

// The tests of a TEST_P suite run only through an instantiation, and each fixture class needs its
// own. The name function makes the backend part of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, SchemaAndDemoTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
INSTANTIATE_TEST_SUITE_P(Backends, DemoHospitalTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
