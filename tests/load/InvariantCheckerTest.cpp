// The invariant checker on a demo hospital with one planted violation of each
// kind: it must name every one, and nothing on the untouched demo.
#include "load/InvariantChecker.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using loadproof::JournalEntry;
using loadproof::Outcome;
using suite::db::Backend;
using suite::db::Connection;
using testing_support::TestDatabase;

const QDate kToday(2026, 3, 10);

class InvariantCheckerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override { db = TestDatabase::withDemo(GetParam(), kToday); }
    Connection& c() { return db->connection(); }

    void logbook(const QString& remarks)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..TBNURSELOGBOOK (IDNUM, REMARKS, StationID) VALUES ('900001', ?, 'DIETARY')"),
                    {remarks});
    }
    void patientDiet(const QString& idNum, const QString& controlNum, const QString& remarks)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbPatientDiets (IdNum, DietID, ControlNum, Remarks, UserID) "
                                   "VALUES (?, 'REG', ?, ?, 'DIET01')"),
                    {idNum, controlNum, remarks});
    }
    void history(const QString& remarks)
    {
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietHistory (IdNum, DietID, DietRemarks, TransDate) "
                                   "VALUES ('900001', 'REG', ?, srv_now())"),
                    {remarks});
    }
    void audit(const QString& remarks)
    {
        c().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbAdmUpdateLog (HospNum, IdNum, UserID, Remarks, Module, TransDate) "
                                   "VALUES ('H1', '900001', 'DIET01', ?, 'Dietary', srv_now())"),
                    {remarks});
    }
    // A line of a department without a stock card; returns its entry number.
    qint64 charge(const QString& idNum, const QString& slip, const QString& item, const QString& type = QStringLiteral("P"))
    {
        const QString department = c().query(QStringLiteral("SELECT RevenueID FROM BUILD_FILE..tbCoRevenueCode "
                                                            "WHERE COALESCE(LocationID, '') = '' ORDER BY RevenueID LIMIT 1"))
                                       .valueAt(0, 0)
                                       .toString();
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, RefNum, ItemID, Quantity, "
                                   "Amount, ChargeType, TransDate) VALUES ('DT', ?, ?, ?, ?, 1, ?, ?, srv_now())"),
                    {department, idNum, slip, item, type == QLatin1String("C") ? -25.0 : 25.0, type});
        return c().query(QStringLiteral("SELECT MAX(EntryID) FROM STATION..tbDietCharges")).valueAt(0, 0).toLongLong();
    }
    std::unique_ptr<TestDatabase> db;
};

TEST_P(InvariantCheckerTest, DemoHospitalAndWholeSavesPass)
{
    // A committed save with all its lines and its audit line, a failed one
    // without any, and an interrupted one that left nothing.
    history(QStringLiteral("[OK-1]"));
    audit(QStringLiteral("Diet changed and Remarks to [OK-1]"));
    const QVector<JournalEntry> journal{
        {QStringLiteral("[OK-1]"), QStringLiteral("diet-update"), QStringLiteral("[OK-1]"), 1, 1, Outcome::Committed, 0},
        {QStringLiteral("[OK-2]"), QStringLiteral("pharmacy-post"), QStringLiteral("[OK-2]"), 3, 0, Outcome::Failed, 0},
        {QStringLiteral("[OK-3]"), QStringLiteral("several-diets"), QStringLiteral("[OK-3]"), 2, 0, Outcome::Unknown, 0},
    };
    EXPECT_EQ(loadproof::checkInvariants(c(), journal), QStringList());
}

TEST_P(InvariantCheckerTest, NamesEachPlantedViolation)
{
    logbook(QStringLiteral("[LOST]"));
    logbook(QStringLiteral("[LOST]"));
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES ('9901', '[DOUBLE]', 1)"));
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES ('9902', '[DOUBLE]', 1)"));
    patientDiet(QStringLiteral("900001"), QStringLiteral("999000"), QStringLiteral("[FAILED]"));
    audit(QStringLiteral("Accepted the request of [NOTHING]"));
    history(QStringLiteral("[NOAUDIT]"));
    history(QStringLiteral("[HALF]"));
    patientDiet(QStringLiteral("900002"), QStringLiteral("999001"), QStringLiteral("one"));
    patientDiet(QStringLiteral("900003"), QStringLiteral("999001"), QStringLiteral("two"));
    patientDiet(QStringLiteral("900004"), QStringLiteral("999002"), QStringLiteral("[SPREAD]"));
    patientDiet(QStringLiteral("900004"), QStringLiteral("999003"), QStringLiteral("[SPREAD]"));
    c().execute(QStringLiteral("UPDATE STATION..tbdietnum SET ChargeSlip = 5"));
    audit(QStringLiteral("Charge Patient:  [SLIP], SIM with ChargeSlip: C900003F "));
    charge(QStringLiteral("900001"), QStringLiteral("C900003F"), QStringLiteral("X1"));
    charge(QStringLiteral("900005"), QStringLiteral("C900001F"), QStringLiteral("X1"));
    charge(QStringLiteral("900006"), QStringLiteral("C900001F"), QStringLiteral("X1"));
    const qint64 unreversed = charge(QStringLiteral("900007"), QStringLiteral("C900002F"), QStringLiteral("X2"));
    c().execute(QStringLiteral("INSERT INTO STATION..tbDietChargeCancel (EntryID, RefNum, UserID, CancelDate) "
                               "VALUES (?, 'C900002F', 'DIET01', srv_now())"),
                {unreversed});
    charge(QStringLiteral("900008"), QStringLiteral("C900004F"), QStringLiteral("X3"));
    charge(QStringLiteral("900008"), QStringLiteral("C900004F"), QStringLiteral("X3"), QStringLiteral("C"));
    for (const char* name : {"ONE", "TWO"})
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietCashAssessment (RefNum, PatientName, UserID, IdNum, TransDate, Status) "
                                   "VALUES ('DT900001', ?, 'DIET01', 'CASH', srv_now(), 'OPEN')"),
                    {QString::fromLatin1(name)});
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
    for (const QString& violation : expected)
        EXPECT_TRUE(std::any_of(found.cbegin(), found.cend(), [&](const QString& f) { return f.startsWith(violation); }))
            << "not named: " << violation.toStdString() << "\nfound:\n" << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(found.size(), expected.size()) << found.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, InvariantCheckerTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
