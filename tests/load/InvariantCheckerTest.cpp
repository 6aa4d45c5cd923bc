// The invariant checker on a demo hospital with one planted violation of each
// kind: it must name every one, and nothing on the untouched demo.
#include "load/InvariantChecker.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

namespace {

using loadproof::JournalEntry;
using loadproof::Outcome;
using suite::db::Backend;
using suite::db::Connection;
using testing_support::TestDatabase;

// A fixed date, so that the demo data is built for the same day on every run.
const QDate kToday(2026, 3, 10);

// Each test starts on its own demo database, once for every backend in the parameter list. The
// helpers write rows with plain SQL instead of going through the program's save code, which is
// what lets a test leave a save half done or contradict its journal.
class InvariantCheckerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { db = TestDatabase::withDemo(GetParam(), kToday); }
    Connection& c() { return db->connection(); }

    // The tag of a save travels in the remarks. That is how the checker ties a row to its journal
    // entry, so the text must match the entry's key.
    void logbook(const QString& remarks)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..TBNURSELOGBOOK (IDNUM, REMARKS, StationID) VALUES ('900001', ?, 'DIETARY')"),
                    {remarks});
    }
    // The caller chooses the control number, because sharing one between admissions or spreading
    // one save over several is itself a violation to plant.
    void patientDiet(const QString& idNum, const QString& controlNum, const QString& remarks)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbPatientDiets (IdNum, DietID, ControlNum, Remarks, UserID) "
                                   "VALUES (?, 'REG', ?, ?, 'DIET01')"),
                    {idNum, controlNum, remarks});
    }
    // Writes the diet line only. A diet update also owes an audit line, which the caller adds with
    // audit() or leaves out on purpose.
    void history(const QString& remarks)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietHistory (IdNum, DietID, DietRemarks, TransDate) "
                                   "VALUES ('900001', 'REG', ?, srv_now())"),
                    {remarks});
    }
    // The tag may stand anywhere in the remarks: the callers put it inside a whole sentence and
    // the checker still has to count the line for that save.
    void audit(const QString& remarks)
    {
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmUpdateLog (HospNum, IdNum, UserID, Remarks, Module, TransDate) "
                                   "VALUES ('H1', '900001', 'DIET01', ?, 'Dietary', srv_now())"),
                    {remarks});
    }
    // A line of a department without a stock card; returns its entry number.
    qint64 charge(const QString& idNum, const QString& slip, const QString& item, const QString& type = QStringLiteral("P"))
    {
        // COALESCE makes a null location count like an empty one. The lowest RevenueID is taken so
        // that the choice is the same each time.
        const QString department = c().query(QStringLiteral("SELECT RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                                            "WHERE COALESCE(LocationID, '') = '' ORDER BY RevenueID LIMIT 1"))
                                       .valueAt(0, 0)
                                       .toString();
        // A reversing line is type C with the amount negated, -25 against 25; the quantity stays 1
        // for both.
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, RefNum, ItemID, Quantity, "
                                   "Amount, ChargeType, TransDate) VALUES ('DT', ?, ?, ?, ?, 1, ?, ?, srv_now())"),
                    {department, idNum, slip, item, type == QLatin1String("C") ? -25.0 : 25.0, type});
        // The largest entry number is the line just written, as long as nothing else inserts
        // charges in between.
        return c().query(QStringLiteral("SELECT MAX(EntryID) FROM STATION..tbDietCharges")).valueAt(0, 0).toLongLong();
    }
    // Always meal 1 of admission 900001, which the journal keys call "meal 900001/1". An empty
    // status is stored as NULL and stands for a meal still pending.
    void meal(const QString& status, const QString& user)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbDoctorMeal (IDNum, SequenceNum, Status, VerifyingUser) VALUES ('900001', 1, ?, ?)"),
                    {status.isEmpty() ? QVariant() : QVariant(status), user});
    }
    // A walk-in numbered after its entry; returns the entry.
    qint64 walkIn(const QString& lastName)
    {
        // The number is built from the entry, which exists only after the insert, hence RETURNING
        // here and a second statement for HospNum. The last name carries the tag when the walk-in
        // belongs to a journalled save.
        const qint64 entry = c().query(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (LastName, FirstName) VALUES (?, 'SIM') "
                                                      "RETURNING EntryID"),
                                       {lastName})
                                 .valueAt(0, 0)
                                 .toLongLong();
        // W and the entry padded with zeros to six digits: entry 42 becomes W000042.
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET HospNum = ? WHERE EntryID = ?"),
                    {QStringLiteral("W%1").arg(entry, 6, 10, QLatin1Char('0')), entry});
        return entry;
    }
    // The slip of the oldest charge line. On an untouched demo this is a slip of the demo itself,
    // so a test that prints it needs no charges of its own.
    QString firstSlip()
    {
        return c().query(QStringLiteral("SELECT RefNum FROM STATION..tbDietCharges ORDER BY EntryID LIMIT 1")).valueAt(0, 0).toString();
    }
    // The slip's lines as its reprint prepares them.
    void print(const QString& slip)
    {
        // Copies every line of the slip and clears nothing first, so a second call leaves each
        // line printed twice.
        c().execute(QStringLiteral("INSERT INTO REPORTS..tbChargeSlip (UserID, RefNum, IdNum, ItemID, Quantity, Amount) "
                                   "SELECT 'DIET01', RefNum, IdNum, ItemID, Quantity, Amount FROM STATION..tbDietCharges WHERE RefNum = ?"),
                    {slip});
    }
    // The third test replaces this for each case. A reference from c() must therefore not be kept
    // from one case to the next.
    std::unique_ptr<TestDatabase> db;
};

// The guard against false alarms: complete, failed and interrupted saves that kept the rules must
// produce an empty list.
TEST_P(InvariantCheckerTest, DemoHospitalAndWholeSavesPass)
{
    // A committed save with all its lines and its audit line, a failed one
    // without any, and an interrupted one that left nothing.
    history(QStringLiteral("[OK-1]"));
    audit(QStringLiteral("Diet changed and Remarks to [OK-1]"));
    // The two numbers in an entry are the lines and the audit lines its save owes. [OK-1] owes one
    // of each and has both. [OK-2] and [OK-3] name 3 and 2 lines but have none, which is right for
    // a failed save and allowed for one whose outcome is unknown.
    const QVector<JournalEntry> journal{
        {QStringLiteral("[OK-1]"), QStringLiteral("diet-update"), QStringLiteral("[OK-1]"), 1, 1, Outcome::Committed, 0},
        {QStringLiteral("[OK-2]"), QStringLiteral("pharmacy-post"), QStringLiteral("[OK-2]"), 3, 0, Outcome::Failed, 0},
        {QStringLiteral("[OK-3]"), QStringLiteral("several-diets"), QStringLiteral("[OK-3]"), 2, 0, Outcome::Unknown, 0},
    };
    EXPECT_EQ(loadproof::checkInvariants(c(), journal), QStringList());
    // Nothing moved the stock since the start.
    QTemporaryDir run;
    // Records the stock as it stands now. Passing the same directory to the checker adds the
    // comparison with that record, which the call above went without.
    loadproof::recordRunStart(c(), run.path());
    EXPECT_EQ(loadproof::checkInvariants(c(), journal, run.path()), QStringList());
}

// All violations sit in one database, so each uses its own tag, control number or slip. Sharing
// one would raise further messages and break the count at the end.
TEST_P(InvariantCheckerTest, NamesEachPlantedViolation)
{
    // Two rows against the three the journal promises for [LOST].
    logbook(QStringLiteral("[LOST]"));
    logbook(QStringLiteral("[LOST]"));
    // Two codes with the same remark, where the journal promises one line for [DOUBLE].
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES ('9901', '[DOUBLE]', 1)"));
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES ('9902', '[DOUBLE]', 1)"));
    // A row left by a save the journal calls failed. Its control number is used nowhere else, so
    // only the tag is at fault.
    patientDiet(QStringLiteral("900001"), QStringLiteral("999000"), QStringLiteral("[FAILED]"));
    // The save reported that it did nothing, yet its audit line exists.
    audit(QStringLiteral("Accepted the request of [NOTHING]"));
    // [NOAUDIT] and [HALF] leave the same trace, a history line without an audit line. Only the
    // outcome differs: committed gives a wrong audit count, unknown gives a half-written save.
    history(QStringLiteral("[NOAUDIT]"));
    history(QStringLiteral("[HALF]"));
    // Two admissions under control number 999001. The remarks name no save in the journal, so no
    // line count is affected.
    patientDiet(QStringLiteral("900002"), QStringLiteral("999001"), QStringLiteral("one"));
    patientDiet(QStringLiteral("900003"), QStringLiteral("999001"), QStringLiteral("two"));
    // Both promised lines are there, so the line count holds and only the two control numbers for
    // one save are wrong.
    patientDiet(QStringLiteral("900004"), QStringLiteral("999002"), QStringLiteral("[SPREAD]"));
    patientDiet(QStringLiteral("900004"), QStringLiteral("999003"), QStringLiteral("[SPREAD]"));
    // The counter must be past every number in use, but the rows above go up to 999003.
    c().execute(QStringLiteral("UPDATE STATION..tbdietnum SET ChargeSlip = 5"));
    // Charge lines have no remarks to hold a tag. The audit text names both [SLIP] and C900003F,
    // and through that slip number the checker can count the save's lines: one is written below
    // where two are owed.
    audit(QStringLiteral("Charge Patient:  [SLIP], SIM with ChargeSlip: C900003F "));
    charge(QStringLiteral("900001"), QStringLiteral("C900003F"), QStringLiteral("X1"));
    // One slip number on two admissions, 900005 and 900006.
    charge(QStringLiteral("900005"), QStringLiteral("C900001F"), QStringLiteral("X1"));
    charge(QStringLiteral("900006"), QStringLiteral("C900001F"), QStringLiteral("X1"));
    // A cancellation without its reversing line: 1 cancelled, 0 reversing. The cancellation row
    // holds no admission or item, so those parts of the message have to come from the charge line
    // it points to.
    const qint64 unreversed = charge(QStringLiteral("900007"), QStringLiteral("C900002F"), QStringLiteral("X2"));
    c().execute(QStringLiteral("INSERT INTO STATION..tbDietChargeCancel (EntryID, RefNum, UserID, CancelDate) "
                               "VALUES (?, 'C900002F', 'DIET01', srv_now())"),
                {unreversed});
    // The opposite case: a reversing line that no cancellation accounts for, so 0 cancelled and 1
    // reversing.
    charge(QStringLiteral("900008"), QStringLiteral("C900004F"), QStringLiteral("X3"));
    charge(QStringLiteral("900008"), QStringLiteral("C900004F"), QStringLiteral("X3"), QStringLiteral("C"));
    // Two patients under one assessment number, as if two saves had drawn the same one.
    for (const char* name : {"ONE", "TWO"})
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietCashAssessment (RefNum, PatientName, UserID, IdNum, TransDate, Status) "
                                   "VALUES ('DT900001', ?, 'DIET01', 'CASH', srv_now(), 'OPEN')"),
                    {QString::fromLatin1(name)});
    // [TWICE] owes no lines and no audit lines, so its repeated tag is the only thing to report.
    // The slip, control number and cancellation faults that have no entry here must be found from
    // the tables alone.
    const QVector<JournalEntry> journal{
        {QStringLiteral("[LOST]"), QStringLiteral("pharmacy-post"), QStringLiteral("[LOST]"), 3, 0, Outcome::Committed, 0},
        {QStringLiteral("[DOUBLE]"), QStringLiteral("diet-remark"), QStringLiteral("[DOUBLE]"), 1, 0, Outcome::Committed, 0},
        {QStringLiteral("[FAILED]"), QStringLiteral("several-diets"), QStringLiteral("[FAILED]"), 1, 0, Outcome::Failed, 0},
        {QStringLiteral("[NOTHING]"), QStringLiteral("accept-request"), QStringLiteral("[NOTHING]"), 0, 1, Outcome::Nothing, 0},
        {QStringLiteral("[NOAUDIT]"), QStringLiteral("diet-update"), QStringLiteral("[NOAUDIT]"), 1, 1, Outcome::Committed, 0},
        {QStringLiteral("[HALF]"), QStringLiteral("diet-update"), QStringLiteral("[HALF]"), 1, 1, Outcome::Unknown, 0},
        {QStringLiteral("[SPREAD]"), QStringLiteral("several-diets"), QStringLiteral("[SPREAD]"), 2, 0, Outcome::Committed, 0},
        {QStringLiteral("[TWICE]"), QStringLiteral("rights"), QStringLiteral("[TWICE]"), 0, 0, Outcome::Committed, 0},
        {QStringLiteral("[TWICE]"), QStringLiteral("rights"), QStringLiteral("[TWICE]"), 0, 0, Outcome::Committed, 0},
        {QStringLiteral("[SLIP]"), QStringLiteral("charge-slip"), QStringLiteral("[SLIP]"), 2, 1, Outcome::Committed, 0},
    };
    const QStringList found = loadproof::checkInvariants(c(), journal);
    // Beginnings of messages, long enough to tell the violations apart; details that follow in a
    // message are left open.
    const QStringList expected{
        QStringLiteral("lost lines: pharmacy-post save [LOST]"),
        QStringLiteral("doubled lines: diet-remark save [DOUBLE]"),
        QStringLiteral("lines of a save that did not happen: several-diets save [FAILED]"),
        QStringLiteral("audit line of a save that did not happen: accept-request save [NOTHING]"),
        QStringLiteral("audit lines: diet-update save [NOAUDIT] (ok) has 0 audit lines, not 1"),
        QStringLiteral("half-written: diet-update save [HALF]"),
        QStringLiteral("control number 999001 used by two saves"),
        QStringLiteral("control numbers: several-diets save [SPREAD] (ok) spread over 2 control numbers"),
        QStringLiteral("control number counter 5 is not past the largest control number used, 999003"),
        QStringLiteral("journal names save [TWICE] twice"),
        QStringLiteral("lost lines: charge-slip save [SLIP] (ok) has 1 of its 2 lines"),
        QStringLiteral("charge slip C900001F used by two admissions"),
        QStringLiteral("assessment number DT900001 used by two saves"),
        QStringLiteral("cancellations of 900007/C900002F/X2 (admission/slip/item): 1 cancelled, 0 reversing lines"),
        QStringLiteral("cancellations of 900008/C900004F/X3 (admission/slip/item): 0 cancelled, 1 reversing lines"),
    };
    // The order of the messages does not matter. On failure the whole list is printed, since a
    // message is often present but worded differently.
    for (const QString& violation : expected)
        EXPECT_TRUE(std::any_of(found.cbegin(), found.cend(), [&](const QString& f) { return f.startsWith(violation); }))
            << "not named: " << violation.toStdString() << "\nfound:\n" << found.join(QLatin1Char('\n')).toStdString();
    // No expected text is the beginning of another, so each one matched a message of its own.
    // Equal sizes then prove that nothing extra was reported.
    EXPECT_EQ(found.size(), expected.size()) << found.join(QLatin1Char('\n')).toStdString();
}

// Meals, clearances, reprints, revokes, walk-ins and stock: each case plants
// one violation on a fresh demo and the checker must name it, and only it.
TEST_P(InvariantCheckerTest, NamesEachViolationOfMealsClearancesReprintsWalkInsAndStock)
{
    // Shortens the tables below and names the fields in their order: tag, kind, key, owed lines,
    // owed audit lines, outcome.
    const auto entry = [](const char* tag, const char* kind, const QString& key, int lines, int audit, Outcome outcome) {
        return JournalEntry{QLatin1String(tag), QLatin1String(kind), key, lines, audit, outcome, 0};
    };
    // A meal entry's key is the meal, then the status and user the save gave it: "meal
    // 900001/1|V|ANA". The checker compares the last two with what the row holds.
    const QString v = QStringLiteral("V|ANA"), meal1 = QStringLiteral("meal 900001/1");
    // One row of the table. The string from plant is handed to journal and expected, because entry
    // numbers and slips are known only once the database exists. The functions call c() when they
    // run and so reach the database of their own case.
    struct Case {
        const char* name;
        std::function<QString()> plant; // returns what the journal and the message name
        std::function<QVector<JournalEntry>(const QString&)> journal;
        std::function<QString(const QString&)> expected;
    };
    const std::vector<Case> cases{
        {"meal done twice", [&] { meal(QStringLiteral("V"), QStringLiteral("ANA")); return QString(); },
         [&](const QString&) {
             // The row agrees with [M1] and not with [M2], but both claim success. This must come
             // out as one message about the meal, not as a second one for [M2].
             return QVector<JournalEntry>{entry("[M1]", "doctors-meal", meal1 + QStringLiteral("|V|ANA"), 1, 0, Outcome::Committed),
                                          entry("[M2]", "doctors-meal", meal1 + QStringLiteral("|C|BEN"), 1, 0, Outcome::Committed)};
         },
         [&](const QString&) { return QStringLiteral("done twice: meal 900001/1 reported done by 2 saves ([M1], [M2])"); }},
        {"meal marked by another", [&] { meal(QStringLiteral("C"), QStringLiteral("BEN")); return QString(); },
         [&](const QString&) { return QVector<JournalEntry>{entry("[M1]", "doctors-meal", meal1 + QLatin1Char('|') + v, 1, 0, Outcome::Committed)}; },
         [&](const QString&) {
             // The save reported V by ANA while the row shows C by BEN, and no entry explains
             // BEN's mark.
             return QStringLiteral("marked by another: doctors-meal save [M1] (ok) gave meal 900001/1 \"V|ANA\", it holds \"C|BEN\"");
         }},
        {"meal reported done, still pending", [&] { meal(QString(), QString()); return QString(); },
         [&](const QString&) { return QVector<JournalEntry>{entry("[M1]", "doctors-meal", meal1 + QLatin1Char('|') + v, 1, 0, Outcome::Committed)}; },
         [&](const QString&) { return QStringLiteral("lost lines: doctors-meal save [M1] (ok) left meal 900001/1 undone"); }},
        {"meal done by no save", [&] { meal(QStringLiteral("V"), QStringLiteral("ANA")); return QString(); },
         [&](const QString&) { return QVector<JournalEntry>{entry("[M1]", "doctors-meal", meal1 + QLatin1Char('|') + v, 1, 0, Outcome::Nothing)}; },
         [&](const QString&) { return QStringLiteral("done by no save: meal 900001/1 is done"); }},
        {"revoke reported done, line still open",
         [&] {
             // The audit line the revoke owes is written, so the assessment line that is still
             // open remains the only fault.
             audit(QStringLiteral("Canceled Charge of:  [R1] with Item: SIMULATED (DT1)"));
             return c().query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCashAssessment WHERE Status = 'OPEN' ORDER BY EntryID LIMIT 1"))
                 .valueAt(0, 0)
                 .toString();
         },
         [&](const QString& key) { return QVector<JournalEntry>{entry("[R1]", "assessment-revoke", key, 1, 1, Outcome::Committed)}; },
         [&](const QString& key) { return QStringLiteral("lost lines: assessment-revoke save [R1] (ok) left assessment line %1 undone").arg(key); }},
        {"clearance half-written",
         [&] {
             // One of two lines and no audit line. As the outcome is unknown, all or nothing would
             // have been accepted; a part is not.
             c().execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, ClearDate, ClearRemarks) VALUES ('900001', srv_now(), '[C1]')"));
             return QString();
         },
         [&](const QString&) { return QVector<JournalEntry>{entry("[C1]", "clearance", QStringLiteral("[C1]"), 2, 1, Outcome::Unknown)}; },
         [&](const QString&) { return QStringLiteral("half-written: clearance save [C1] (unknown) has 1 of 2 lines and 0 of 1 audit lines"); }},
        {"walk-in of a failed save", [&] { walkIn(QStringLiteral("[W1]")); return QString(); },
         [&](const QString&) { return QVector<JournalEntry>{entry("[W1]", "walk-in", QStringLiteral("[W1]"), 1, 0, Outcome::Failed)}; },
         [&](const QString&) { return QStringLiteral("lines of a save that did not happen: walk-in save [W1] (fail) left 1 lines"); }},
        {"slip printed twice over",
         [&] {
             // Each line of the slip ends up printed twice. The journal is empty, so the fault
             // must show from the printed rows against the slip.
             const QString slip = firstSlip();
             print(slip);
             print(slip);
             return slip;
         },
         [&](const QString&) { return QVector<JournalEntry>{}; },
         [&](const QString& slip) { return QStringLiteral("printed slip %1: ").arg(slip); }},
        {"printed reversal the slip does not have",
         [&] {
             const QString slip = firstSlip();
             print(slip);
             // The slip is first printed correctly, then gets one more line with quantity -1 and
             // amount -25. The printout shows one reversal where the slip has none.
             c().execute(QStringLiteral("INSERT INTO REPORTS..tbChargeSlip (UserID, RefNum, ItemID, Quantity, Amount) VALUES ('DIET01', ?, 'X1', -1, -25)"),
                         {slip});
             return slip;
         },
         [&](const QString&) { return QVector<JournalEntry>{}; },
         [&](const QString& slip) { return QStringLiteral("printed slip %1: 1 reversing lines, but the slip has 0").arg(slip); }},
        {"reprint reported done, nothing printed", [&] { return firstSlip(); },
         [&](const QString& slip) { return QVector<JournalEntry>{entry("[P1]", "reprint", slip, 0, 0, Outcome::Committed)}; },
         [&](const QString& slip) { return QStringLiteral("lost lines: reprint save [P1] (ok) left slip %1 without printed lines").arg(slip); }},
        {"walk-in without a number",
         [&] {
             // Starts from a properly numbered walk-in and takes the number away, so nothing else
             // about the row is unusual.
             const qint64 e = walkIn(QStringLiteral("NONUMBER"));
             c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET HospNum = NULL WHERE EntryID = ?"), {e});
             return QString::number(e);
         },
         [&](const QString&) { return QVector<JournalEntry>{}; },
         [&](const QString& e) { return QStringLiteral("walk-in entry %1 has no number").arg(e); }},
        {"walk-in number of another entry",
         [&] {
             // The number is well formed but does not belong to this entry, which only a
             // comparison with EntryID can show.
             const qint64 e = walkIn(QStringLiteral("ELSEWHERE"));
             c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET HospNum = 'W999999' WHERE EntryID = ?"), {e});
             return QString::number(e);
         },
         [&](const QString&) { return QVector<JournalEntry>{}; },
         [&](const QString& e) { return QStringLiteral("walk-in number W999999 does not follow its entry %1").arg(e); }},
        {"walk-in counter behind the entries",
         [&] {
             // An entry written past the counter, as a bulk load might.
             const qint64 e = c().query(QStringLiteral("SELECT MAX(EntryID) + 50 FROM PATIENT_DATA..tbCashPatient")).valueAt(0, 0).toLongLong();
             // The number is built from the entry as in walkIn(). With 10 as the largest entry
             // this writes 60 and W000060, so the numbering rule holds and only the counter is
             // behind.
             c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (EntryID, HospNum, LastName) VALUES (?, ?, 'AHEAD')"),
                         {e, QStringLiteral("W%1").arg(e, 6, 10, QLatin1Char('0'))});
             // In PostgreSQL an explicit id leaves the sequence where it was. SQLite raises its
             // counter to the inserted id, so it has to be set back by hand. The quotes are
             // removed because sqlite_sequence holds the bare table name as text.
             if (!c().isPostgres())
                 c().execute(QStringLiteral("UPDATE sqlite_sequence SET seq = 1 WHERE name = ?"),
                             {c().mapNames(QStringLiteral("PATIENT_DATA..tbCashPatient")).remove(QLatin1Char('"'))});
             return QString::number(e);
         },
         [&](const QString&) { return QVector<JournalEntry>{}; },
         [&](const QString&) { return QStringLiteral("walk-in counter "); }},
        {"stock moved without its stock card",
         [&] {
             // Takes an existing stock row. Item and location are both needed, since the stock is
             // kept for the pair.
             const auto row = c().query(QStringLiteral("SELECT ItemID, LocationID FROM INVENTORY..tbinvent ORDER BY ItemID, LocationID LIMIT 1"));
             // Takes two off the stock and writes no stock card line, so the change since the
             // recorded start has no explanation.
             c().execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = OnHand - 2 WHERE ItemID = ? AND LocationID = ?"),
                         {row.valueAt(0, 0), row.valueAt(0, 1)});
             return row.valueAt(0, 0).toString() + QLatin1Char('/') + row.valueAt(0, 1).toString();
         },
         [&](const QString&) { return QVector<JournalEntry>{}; },
         [&](const QString& key) { return QStringLiteral("stock of %1 (item/location): ").arg(key); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new database for each case, replacing the one from SetUp or the case before. Otherwise
        // earlier violations would be reported again and the count of one would fail.
        db = TestDatabase::withDemo(GetParam(), kToday);
        QTemporaryDir run;
        // Must come before plant: recorded afterwards, the moved stock would itself be the
        // starting point and go unnoticed.
        loadproof::recordRunStart(c(), run.path());
        const QString key = k.plant();
        const QStringList found = loadproof::checkInvariants(c(), k.journal(key), run.path());
        // ASSERT and not EXPECT, because the next lines read found[0]. A failure here ends the
        // test, so the cases after it do not run.
        ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(found[0].startsWith(k.expected(key))) << found[0].toStdString();
        // Matters most for the walk-in counter, where the expected beginning stops before the
        // entry number. Cases that return no key pass this trivially.
        EXPECT_TRUE(found[0].contains(key)) << found[0].toStdString();
    }
}

// Runs every test above once per available backend, with the backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, InvariantCheckerTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
