/*
 * Builds the world the assessment tests run in: a fresh database with a handful of rows, a pinned
 * clock and a signed-in clerk, all set up before each test and undone after it. The seed function
 * fills the tables, the fixture signs the clerk in against them, and the small helpers read back
 * counts, the number counter and the audit log. Amounts, codes and the counter value are quoted in
 * the tests' expectations, so changing a seeded row changes what they must expect.
 */
#pragma once
// A small hospital for the cash-assessment tests: two admissions (one with an
// attending doctor), an out-patient visit, a service, a stocked item, two
// towns, the assessment counter at 57, and a signed-in dietary clerk.
#include <gtest/gtest.h>

#include "assessment/AssessmentQueries.h"
#include "core/Program.h"
#include "suite/db/PasswordHash.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDateTime>

// These sit in Qt's namespace because GoogleTest finds PrintTo by argument-dependent lookup.
// Without them a failed comparison would list a QString character by character instead of as
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }
QT_END_NAMESPACE

namespace assessment_tests {

using suite::db::Backend;
using suite::db::Connection;
using suite::db::RecordSet;

// The rows are chosen for their differences: admission 1002 has no doctor, DI002 has a zero rate
// so its price must be typed, and OT has no items. The stock row for PH0001 carries location 20,
// the same as its department PH. The doubled quote in O''NEIL is SQL for a single one.
inline void seedSmallHospital(Connection& c)
{
    const auto run = [&](const char* sql, const QVariantList& p = {}) { c.execute(QString::fromUtf8(sql), p); };
    run("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName) VALUES ('DR1', 'SANTOS', 'JOSE'), ('DR2', 'O''NEIL', 'ANA')");
    run("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('H001', 'DELA CRUZ', 'JUAN')");
    run("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AttendingDrID) VALUES ('1001', 'H001', 'DR1'), ('1002', 'H001', NULL)");
    run("INSERT INTO PATIENT_DATA..tboutpatient (IdNum, HospNum, AttendingDrID) VALUES ('5001B', 'H001', 'DR2')");
    run("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, DietActive, LocationID, WithItems, SearchInventory) "
        "VALUES ('DI', 'DIETARY', 'Y', NULL, 'Y', 0), ('PH', 'PHARMACY', 'Y', '20', 'Y', 1), ('MD', 'DOCTORS FEE', 'Y', NULL, NULL, 0), "
        "('OT', 'OTHER FEES', 'Y', NULL, 'N', 0)");
    run("INSERT INTO BUILD_FILE..tbCoOtherRevenue (ItemID, RevenueID, OtherRevenue, RateA) VALUES ('DI001', 'DI', 'NUTRITION CONSULT', 150), "
        "('DI002', 'DI', 'SPECIAL DIET PLAN', 0)");
    run("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES ('PH0001', '20', 10)");
    run("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, RevenueID, SellingPrice) VALUES ('PH0001', 'ENSURE 400G', 'PH', 612.5)");
    run("INSERT INTO BUILD_FILE..tbCoTown (ZipCode, Town, Province) VALUES ('1100', 'QUEZON CITY', 'METRO MANILA'), "
        "('4000', 'SAN PABLO', 'LAGUNA')");
    run("INSERT INTO BILLING..tbAssessmentNum (id, AssessmentNum) VALUES (1, 57)");
    // The signed-in clerk.
    run("INSERT INTO PASSWORD..tbpasswordmaster (EmployeeID, LastName, FirstName, PasswordHash) VALUES ('DIET07', 'REYES', 'ANA', ?)",
        {suite::db::hashPassword(QStringLiteral("secret"), suite::db::HashCost::Minimal)});
    run("INSERT INTO PASSWORD..tbpassworddepartment (EmployeeID, DeptCode) VALUES ('DIET07', '12')");
    run("INSERT INTO STATION..tbDietUserSettings (EmpID, isAssessmentEntry, isAssessmentStatus) VALUES ('DIET07', 1, 1)");
}

class AssessmentTest : public ::testing::TestWithParam<Backend> {
protected:
    // The seed must come before signIn, which checks the clerk's password and department 12
    // against the rows just written. The clock is pinned at 10 * 3600 seconds after midnight, that
    // is 10:00 on the fixed day.
    void SetUp() override
    {
        db = std::make_unique<testing_support::TestDatabase>(GetParam());
        seedSmallHospital(c());
        dietary::Session::pinClock(today.startOfDay().addSecs(10 * 3600));
        auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
        user->PasswordDeptCode = QStringLiteral("12");
        user->useConnection(db->connectionPtr());
        QString why;
        ASSERT_TRUE(user->signIn(QStringLiteral("DIET07"), QStringLiteral("secret"), why)) << why.toStdString();
        dietary::session().firstLogin(user);
        dietary::session().strVersion = QStringLiteral("8.0.42");
    }
    // Resets the global session so that nothing, such as the walk-in mode, leaks into the next
    // test. A derived fixture that owns a form destroys it first and then calls this.
    void TearDown() override
    {
        dietary::resetProgramState();
        dietary::Session::unpinClock();
    }

    Connection& c() { return db->connection(); }
    int count(const QString& sql, const QVariantList& params = {}) { return c().query(sql, params).valueAt(0, 0).toInt(); }
    qint64 counter() { return c().query(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")).valueAt(0, 0).toLongLong(); }
    // Sorted by EntryID, so last() is the newest remark and the size tells how many were logged.
    QStringList auditRemarks()
    {
        QStringList out;
        const RecordSet rs = c().query(QStringLiteral("SELECT Remarks FROM PATIENT_DATA..tbAdmUpdateLog ORDER BY EntryID"));
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.textAt(r, QStringLiteral("Remarks"));
        return out;
    }
    charges::assessment::Audit audit() const { return {QStringLiteral("DIET07"), QStringLiteral("8.0.42")}; }

    // An assessment of admission 1001 with a service, a line without a
    // department, and a stocked item.
    static charges::assessment::Assessment threeLines()
    {
        charges::assessment::Assessment a;
        a.patientName = QStringLiteral("DELA CRUZ, JUAN");
        a.idNum = QStringLiteral("1001");
        a.hospNum = QStringLiteral("H001");
        a.doctorId = QStringLiteral("DR1");
        a.doctorName = QStringLiteral("SANTOS, JOSE");
        // The amounts are line totals and not prices: two consultations at 150.00 make 300.00. The
        // blank middle line is there on purpose, to show that saving passes over it.
        a.lines = {{QStringLiteral("DI"), QStringLiteral("DI001"), QStringLiteral("NUTRITION CONSULT"), QStringLiteral("2"),
                    QStringLiteral("300.00")},
                   {QString(), QString(), QString(), QString(), QString()},
                   {QStringLiteral("PH"), QStringLiteral("PH0001"), QStringLiteral("ENSURE 400G"), QStringLiteral("1"),
                    QStringLiteral("612.50")}};
        return a;
    }

    const QDate today{2026, 12, 17};
    std::unique_ptr<testing_support::TestDatabase> db;
    testing_support::ScriptedDialogs dialogs;
};

} // namespace assessment_tests
