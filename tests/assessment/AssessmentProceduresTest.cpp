/*
 * Runs the assessment save, status list, revoke and doctor lookup against the database backends
 * the parameter supplies, then reads the tables back with plain SQL. The fixture provides the
 * connection, a valid assessment, the audit data and a counter starting at 57, so a test's first
 * successful save is DT57. The sample has three lines, but the second has no department, so a save
 * stores two rows. Refusals come back in the outcome, while database failures are thrown as
 * DbError. Where a test saves more than once, later expectations build on the counter, rows and
 * audit lines left by earlier saves.
 */
#include "AssessmentFixture.h"

#include "assessment/AssessmentProcedures.h"
#include "suite/db/ProcedureRegistry.h"

#include <QMutex>
#include <thread>

using namespace assessment_tests;
using namespace charges::assessment;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own, which TEST_P and
// the instantiation at the end must both use.
class AssessmentProcedures : public AssessmentTest {};

TEST_P(AssessmentProcedures, SaveGivesEveryLineOneNumberTakenFromTheCounter)
{
    const SaveOutcome out = save(c(), threeLines(), audit());
    ASSERT_FALSE(out.refusal);
    // The counter holds the next number to hand out: the save uses the 57 it finds and leaves 58
    // behind.
    EXPECT_EQ(out.number, QStringLiteral("DT57"));
    EXPECT_EQ(counter(), 58);

    // The line without a department is skipped; the others keep their order.
    const RecordSet rs = c().query(QStringLiteral(
        "SELECT RefNum, PatientName, ItemID, RevenueID, DepartmentID, Quantity, Amount, UserID, IdNum, HospNum, DoctorID, "
        "DoctorName, Status, TransDate FROM STATION..tbDietCashAssessment ORDER BY EntryID"));
    // An ASSERT, because the checks below index rows 0 and 1. Row 1 is the third line of the
    // input, as the second was skipped.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.textAt(0, "RefNum"), QStringLiteral("DT57"));
    EXPECT_EQ(rs.textAt(1, "RefNum"), QStringLiteral("DT57"));
    EXPECT_EQ(rs.textAt(0, "ItemID"), QStringLiteral("DI001"));
    EXPECT_EQ(rs.textAt(1, "ItemID"), QStringLiteral("PH0001"));
    EXPECT_EQ(rs.textAt(1, "RevenueID"), QStringLiteral("PH"));
    EXPECT_EQ(rs.textAt(1, "DepartmentID"), QStringLiteral("PH"));
    EXPECT_DOUBLE_EQ(rs.valueAt(0, "Quantity").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(rs.valueAt(1, "Amount").toDouble(), 612.5);
    EXPECT_EQ(rs.textAt(0, "UserID"), QStringLiteral("DIET07"));
    EXPECT_EQ(rs.textAt(0, "DoctorName"), QStringLiteral("SANTOS, JOSE"));
    EXPECT_EQ(rs.textAt(0, "Status"), QStringLiteral("OPEN"));
    // Dates come from the fixture's clock, which stands at 10:00 today (10 * 3600 seconds after
    // midnight), so the time can be compared exactly.
    EXPECT_EQ(rs.valueAt(0, "TransDate").toDateTime(), today.startOfDay().addSecs(10 * 3600));

    // Comparing the whole list shows that a save writes one audit line, not one for each item. The
    // double space and the trailing space are part of the expected text.
    EXPECT_EQ(auditRemarks(), QStringList{QStringLiteral("Assess Patient:  DELA CRUZ, JUAN with ChargeSlip: DT57 ")});
    const RecordSet log = c().query(QStringLiteral("SELECT HospNum, IdNum, UserID, Module, Version FROM PATIENT_DATA..tbAdmUpdateLog"));
    EXPECT_EQ(log.text("IdNum"), QStringLiteral("1001"));
    EXPECT_EQ(log.text("UserID"), QStringLiteral("DIET07"));
    EXPECT_EQ(log.text("Version"), QStringLiteral("8.0.42 "));

    // The next save takes the next number.
    EXPECT_EQ(save(c(), threeLines(), audit()).number, QStringLiteral("DT58"));
}

TEST_P(AssessmentProcedures, AWalkInIsSavedWithCashAndNamesKeepTheirApostrophes)
{
    Assessment a = threeLines();
    a.patientName = QStringLiteral("O'BRIEN ,NIÑA");
    a.idNum = QStringLiteral("CASH");
    a.hospNum = QStringLiteral("W000001");
    a.doctorId.clear();
    a.doctorName.clear();
    ASSERT_EQ(save(c(), a, audit()).number, QStringLiteral("DT57"));
    // The name is bound as a parameter, so its apostrophe needs no escaping. The cleared doctor id
    // must arrive as NULL, not as an empty string; both stored rows have to match.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment WHERE IdNum = 'CASH' AND "
                                   "PatientName = ? AND DoctorID IS NULL"),
                    {a.patientName}),
              2);
    EXPECT_EQ(c().query(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbAdmUpdateLog")).text("IdNum"), QStringLiteral("CASH"));
    EXPECT_EQ(auditRemarks().value(0), QStringLiteral("Assess Patient:  O'BRIEN ,NIÑA with ChargeSlip: DT57 "));
}

TEST_P(AssessmentProcedures, ARefusedSaveTakesNoNumberAndWritesNothing)
{
    // Each case spoils one thing in a fresh copy of the valid assessment and gives the full
    // refusal text expected for it.
    struct Case {
        const char* why;
        std::function<void(Assessment&)> change;
        QString message;
    };
    // Index 0 is NUTRITION CONSULT and index 2 is ENSURE 400G. Spoiling the last line also shows
    // that the valid line before it isn't written on its own.
    const QList<Case> cases{
        {"zero amount", [](Assessment& a) { a.lines[2].amount = QStringLiteral("0.00"); },
         QStringLiteral("Please enter the quantity for the exam ENSURE 400G.")},
        {"empty amount", [](Assessment& a) { a.lines[0].amount.clear(); },
         QStringLiteral("Please enter the quantity for the exam NUTRITION CONSULT.")},
        {"no names", [](Assessment& a) { a.patientName = QStringLiteral(" ,"); }, QStringLiteral("Please enter the patient's lastname.")},
        // Zero is checked in cents: 0.004 would be stored as 0.00.
        {"amount below a cent", [](Assessment& a) { a.lines[2].amount = QStringLiteral("0.004"); },
         QStringLiteral("Please enter the quantity for the exam ENSURE 400G.")},
        {"negative amount", [](Assessment& a) { a.lines[2].amount = QStringLiteral("-50.00"); },
         QStringLiteral("Please check the amount of the exam ENSURE 400G.")},
        {"quantity changed, amount not", [](Assessment& a) {
             // The sample line has quantity 2 and amount 300.00, which agrees with a price of
             // 150.00. With quantity 5 the product is 750.00 while the amount stays at 300.00, so
             // the save is refused.
             a.lines[0].price = QStringLiteral("150.00");
             a.lines[0].quantity = QStringLiteral("5");
         },
         QStringLiteral("The amount of the exam NUTRITION CONSULT is not its price 150.00 x the quantity 5. Please enter the line again.")},
        {"item of another department", [](Assessment& a) { a.lines[0].code = QStringLiteral("PH0001"); },
         QStringLiteral("PH0001 is not an item of department DI. Please enter the line again.")},
        {"no such doctor", [](Assessment& a) { a.lines[0] = {QStringLiteral("MD"), QStringLiteral("DR9"), QStringLiteral("(PF) DR. X"), QStringLiteral("1"), QStringLiteral("500.00"), QStringLiteral("500.00")}; },
         QStringLiteral("DR9 is not an item of department MD. Please enter the line again.")},
    };
    // Nothing is reset between cases: a refusal must leave the counter and table as it found them,
    // so a case that wrote something would disturb those after it too.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Assessment a = threeLines();
        k.change(a);
        const SaveOutcome out = save(c(), a, audit());
        // Must stop the test on failure, since the next lines dereference the refusal.
        ASSERT_TRUE(out.refusal);
        EXPECT_EQ(out.refusal->text, k.message);
        EXPECT_EQ(out.refusal->title, QStringLiteral("Assessment"));
        EXPECT_TRUE(out.number.isEmpty());
        EXPECT_EQ(counter(), 57);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment")), 0);
    }
    // Without its row the counter gives no number: refused, nothing written.
    c().execute(QStringLiteral("DELETE FROM BILLING..tbAssessmentNum"));
    // Comes after the loop because the deleted counter row is not put back, and every case above
    // expects to read 57 from it.
    const SaveOutcome out = save(c(), threeLines(), audit());
    ASSERT_TRUE(out.refusal);
    EXPECT_TRUE(out.refusal->text.contains(QStringLiteral("assessment counter")));
    // The save must not create the missing counter row by itself.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbAssessmentNum")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment")), 0);
    // Covers the refused cases in the loop as well, since the audit lines were not cleared in
    // between.
    EXPECT_TRUE(auditRemarks().isEmpty());
}

TEST_P(AssessmentProcedures, AFailureAtTheSecondLineLeavesNothingAndTheNumberUnused)
{
    // The second line fails after the first went in; the three lines go in
    // with one statement.
    int lineStatements = 0;
    // True while the hook runs its own INSERT. That statement starts with the same text the hook
    // looks for, so without the flag the hook would call itself again.
    bool firstLine = false;
    {
        // Lives in an inner block so that it is gone before the last save of the test, which has
        // to succeed.
        const suite::db::StatementCheck failAtSecondLine([&](const QString& sql) {
            if (firstLine || !sql.startsWith(QLatin1String("INSERT INTO STATION..tbDietCashAssessment")))
                return;
            ++lineStatements;
            firstLine = true;
            // Goes through the connection the save is using, so the row belongs to the save's open
            // transaction. It stands for a first line already written, and the rollback has to
            // remove it too.
            c().execute(QStringLiteral("INSERT INTO STATION..tbDietCashAssessment (RefNum, Amount, TransDate, Status) "
                                       "VALUES (?, ?, srv_now(), 'OPEN')"),
                        {QStringLiteral("DT56"), QStringLiteral("10.00")});
            firstLine = false;
            throw suite::db::DbError(QStringLiteral("disk full"));
        });
        EXPECT_THROW(save(c(), threeLines(), audit()), suite::db::DbError);
    }

    // One matching statement was seen for the whole assessment, so the lines are not sent one by
    // one and the failed insert is not tried again.
    EXPECT_EQ(lineStatements, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment")), 0);
    EXPECT_TRUE(auditRemarks().isEmpty());
    // The number was taken inside the same transaction, so the rollback returns it and the next
    // save gets DT57 again.
    EXPECT_EQ(counter(), 57);
    EXPECT_EQ(save(c(), threeLines(), audit()).number, QStringLiteral("DT57"));
}

TEST_P(AssessmentProcedures, SaveRefusesAmountsAndQuantitiesThatAreNotNumbers)
{
    // Calls the station procedure directly with a single line, so the checks made by save() don't
    // stop the bad values first.
    const auto line = [&](const QString& quantity, const QString& amount) {
        station::sp_Diet_SaveCashAssess(c(), {{.refNum = QStringLiteral("DT1"),
                                               .patientName = QStringLiteral("X"),
                                               .itemId = QStringLiteral("DI001"),
                                               .revenueId = QStringLiteral("DI"),
                                               .quantity = quantity,
                                               .amount = amount,
                                               .departmentId = QStringLiteral("DI"),
                                               .userId = QStringLiteral("DIET07"),
                                               .idNum = QStringLiteral("1001"),
                                               .hospNum = QStringLiteral("H001")}});
    };
    // Text that merely begins with a number must fail and not be cut down to 12. An empty amount
    // fails as well, unlike an empty quantity, which is stored as NULL.
    EXPECT_THROW(line("1", "12abc"), suite::db::DbError);
    EXPECT_THROW(line("1", ""), suite::db::DbError);
    EXPECT_THROW(line("1x", "10.00"), suite::db::DbError);
    EXPECT_NO_THROW(line("", "10.00")); // a doctor's fee has no quantity
    // Exactly one row also shows that "1x" was not quietly stored as NULL.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment WHERE Quantity IS NULL")), 1);
}

TEST_P(AssessmentProcedures, TwoWorkstationsSavingAtOnceGetDistinctNumbers)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "two workstations meet in the shared server";
    constexpr int perWorker = 15;
    QStringList numbers;
    QMutex lock;
    const auto worker = [&] {
        // Each thread opens its own connection, so the two saves compete in the server as two
        // workstations would.
        auto own = Connection::open(db->target());
        for (int i = 0; i < perWorker; ++i) {
            const QString n = save(*own, threeLines(), audit()).number;
            // Guards the shared list and nothing else. The save runs before the lock is taken, so
            // saves from both threads can overlap.
            QMutexLocker l(&lock);
            numbers << n;
        }
    };
    std::thread a(worker), b(worker);
    // Both threads write to locals of this test through references, so they must have ended before
    // the list is read.
    a.join();
    b.join();
    numbers.sort();
    numbers.removeDuplicates();
    // Two workers with 15 saves each make 30 numbers, and a duplicate would shorten the list. The
    // counter ends at 57 + 30 = 87, and two rows a save make 60.
    EXPECT_EQ(numbers.size(), 2 * perWorker);
    EXPECT_EQ(counter(), 57 + 2 * perWorker);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT RefNum) FROM STATION..tbDietCashAssessment")), 2 * perWorker);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCashAssessment")), 2 * 2 * perWorker);
    EXPECT_EQ(auditRemarks().size(), 2 * perWorker);
}

TEST_P(AssessmentProcedures, StatusListHasItsColumnsByPositionAndFindsLiterally)
{
    save(c(), threeLines(), audit()); // DT57
    Assessment walkIn = threeLines();
    walkIn.patientName = QStringLiteral("NUÑEZ_100% ,ROSA");
    walkIn.idNum = QStringLiteral("CASH");
    walkIn.hospNum = QStringLiteral("W000009");
    // A doctor's fee with an empty quantity; its amount of 500 is listed below as 500.00.
    walkIn.lines = {{QStringLiteral("MD"), QStringLiteral("DR2"), QStringLiteral("(PF) DR. O'NEIL, ANA"), QString(), QStringLiteral("500")}};
    save(c(), walkIn, audit()); // DT58

    const charges::StatusList all = loadStatus(c());
    ASSERT_EQ(all.recordCount(), 3);
    ASSERT_EQ(all.fieldCount(), 12);
    // Names are indexed from 0 and grid columns from 1, so index 8 here is the column read below
    // as cell(row, 9).
    EXPECT_EQ(all.columnNames().at(8), QStringLiteral("Status"));
    // Newest first; grid column n is result column n.
    const auto cell = [&](int row, int gridColumn) { return all.textAt(row, all.columnNames().at(gridColumn - 1)); };
    EXPECT_EQ(cell(0, 1), QStringLiteral("CASH"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("NUÑEZ_100% ,ROSA"));
    EXPECT_EQ(cell(0, 4), QStringLiteral("(PF) DR. O'NEIL, ANA"));
    EXPECT_EQ(cell(0, 5), QStringLiteral("DT58"));
    EXPECT_EQ(cell(0, 7), QStringLiteral("500.00"));
    EXPECT_EQ(cell(0, 9), QStringLiteral("OPEN"));
    EXPECT_EQ(cell(0, 11), QStringLiteral("W000009"));
    // Within one assessment the later line comes first too: DT57 was saved as consult, then
    // ENSURE, and is listed the other way round.
    EXPECT_EQ(cell(1, 4), QStringLiteral("ENSURE 400G"));
    EXPECT_EQ(cell(2, 4), QStringLiteral("NUTRITION CONSULT"));
    EXPECT_EQ(cell(2, 7), QStringLiteral("300.00"));
    EXPECT_FALSE(cell(2, 12).isEmpty());
    // Quantities as plain numbers, none for a doctor's fee; the date with its time.
    EXPECT_EQ(cell(2, 6), QStringLiteral("2"));
    EXPECT_EQ(cell(0, 6), QString());
    EXPECT_EQ(cell(0, 8), today.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 10:00:00 AM"));

    // Last name by prefix, "%" and "_" taken literally, accents kept.
    EXPECT_EQ(searchStatusByLastName(c(), QStringLiteral("nuñez_100%")).recordCount(), 1);
    EXPECT_EQ(searchStatusByLastName(c(), QStringLiteral("NUÑEZ_")).recordCount(), 1);
    // As a wildcard, "NU%" would find the NUÑEZ row and "_" would find all three rows. Zero
    // results show that both characters are matched as themselves.
    EXPECT_EQ(searchStatusByLastName(c(), QStringLiteral("NU%")).recordCount(), 0);
    EXPECT_EQ(searchStatusByLastName(c(), QStringLiteral("_")).recordCount(), 0);
    EXPECT_EQ(searchStatusByLastName(c(), QStringLiteral("DELA")).recordCount(), 2);
    EXPECT_EQ(searchStatusByLastName(c(), QStringLiteral("'; DROP TABLE x; --")).recordCount(), 0);
    // Reference exactly, in any case.
    EXPECT_EQ(searchStatusByRefnum(c(), QStringLiteral("dt57")).recordCount(), 2);
    // "DT5" is the beginning of both saved references, so finding nothing proves the match is on
    // the whole reference.
    EXPECT_EQ(searchStatusByRefnum(c(), QStringLiteral("DT5")).recordCount(), 0);
    EXPECT_EQ(searchStatusByRefnum(c(), QStringLiteral("DT%")).recordCount(), 0);
    // Checks the columns alone: a search returns the same layout as the full list, so the grid
    // positions hold for both.
    EXPECT_EQ(searchStatusByLastName(c(), QString()).columnNames(), all.columnNames());
}

TEST_P(AssessmentProcedures, RevokeChangesOnlyAnOpenLineAndSaysWhetherItDid)
{
    save(c(), threeLines(), audit());
    const RecordSet rows = c().query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCashAssessment ORDER BY EntryID"));
    const QString open = rows.textAt(0, "EntryID"), paid = rows.textAt(1, "EntryID");
    // Gives the second row a status other than OPEN, which is what must keep it from being
    // revoked.
    c().execute(QStringLiteral("UPDATE STATION..tbDietCashAssessment SET Status = 'OR12345' WHERE EntryID = ?"), {paid.toInt()});
    const auto revokeKey = [&](const QString& key) {
        return station::spDiet_Revoke(c(), key, QStringLiteral("DIET07")) ? 1 : 0;
    };
    // Keys that match no open line, including empty and non-numeric ones, give false instead of
    // throwing. They run before the valid key, so the row is still open when its turn comes.
    EXPECT_EQ(revokeKey(paid), 0);
    EXPECT_EQ(revokeKey(QString()), 0);
    EXPECT_EQ(revokeKey(QStringLiteral("abc")), 0);
    EXPECT_EQ(revokeKey(QStringLiteral("99999")), 0);
    EXPECT_EQ(revokeKey(open), 1);
    EXPECT_EQ(revokeKey(open), 0); // already revoked
    const RecordSet rs = c().query(QStringLiteral("SELECT Status, RevokedBy, RevokedDate FROM STATION..tbDietCashAssessment ORDER BY EntryID"));
    EXPECT_EQ(rs.textAt(0, "Status"), QStringLiteral("REVOKED"));
    EXPECT_EQ(rs.textAt(0, "RevokedBy"), QStringLiteral("DIET07"));
    EXPECT_EQ(rs.valueAt(0, "RevokedDate").toDateTime(), today.startOfDay().addSecs(10 * 3600));
    // The refused attempt on this row must leave its status and its revoke date untouched.
    EXPECT_EQ(rs.textAt(1, "Status"), QStringLiteral("OR12345"));
    EXPECT_TRUE(rs.valueAt(1, "RevokedDate").isNull());
}

TEST_P(AssessmentProcedures, RevokeWritesItsAuditLineOnlyWhenTheLineChanged)
{
    save(c(), threeLines(), audit());
    const QString key = c().query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCashAssessment ORDER BY EntryID")).textAt(0, "EntryID");
    const RevokeEntry entry{key, QStringLiteral("H001"), QStringLiteral("1001"), QStringLiteral("DELA CRUZ, JUAN"),
                            QStringLiteral("NUTRITION CONSULT (DT57)")};
    EXPECT_TRUE(revoke(c(), entry, audit()));
    EXPECT_FALSE(revoke(c(), entry, audit()));
    // mid(1) skips the audit line of the save. One entry remains after two calls, so the second
    // revoke, which changed nothing, wrote none.
    EXPECT_EQ(auditRemarks().mid(1), QStringList{QStringLiteral("Canceled Charge of:  DELA CRUZ, JUAN with Item: NUTRITION CONSULT (DT57) ")});
    EXPECT_EQ(currentStatus(c(), key), QStringLiteral("REVOKED"));
}

TEST_P(AssessmentProcedures, LoadDoctorGivesTheAttendingDoctorOfAnAdmissionOrVisit)
{
    const auto doctor = [&](const char* idNum) { return loadDoctor(c(), QString::fromLatin1(idNum)); };
    ASSERT_TRUE(doctor("1001"));
    EXPECT_EQ(doctor("1001")->id, QStringLiteral("DR1"));
    EXPECT_EQ(doctor("1001")->name, QStringLiteral("SANTOS, JOSE"));
    EXPECT_EQ(doctor("5001B")->name, QStringLiteral("O'NEIL, ANA"));
    // An admission without an attending doctor and an unknown number look the same to the caller:
    // no result in either case.
    EXPECT_FALSE(doctor("1002")); // no attending doctor
    EXPECT_FALSE(doctor("9999"));
    // Pins the column names with their exact spelling and order, below the level of loadDoctor().
    EXPECT_EQ(station::sp_Diet_LoadDoctor(c(), QStringLiteral("1001")).columnNames(),
              (QStringList{QStringLiteral("DoctorID"), QStringLiteral("doctorname")}));
}

// Runs each test above once for every backend in the list; backendName supplies the suffix that
// tells the runs apart in the output.
INSTANTIATE_TEST_SUITE_P(Backends, AssessmentProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
