/*
 * Builds the state a diet test starts from: the demo data opened at a fixed time, an employee
 * signed in, and then the object that answers modal windows. Its add helpers write rows by plain
 * SQL, so a test can prepare data without going through the window it checks, and its count and
 * audit helpers read the outcome back over the same connection. Sign-in comes after the database
 * is open, because the lookups are given that connection.
 */
#pragma once
// The diet tests: the demo hospital on one backend, a pinned server clock,
// DIET01 signed in, the lookups on the login connection and scripted dialogs.
#include <gtest/gtest.h>

#include "core/FormRegistry.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "lookups/clsDietSearcher.h"
#include "support/DemoHospitalTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/SignIn.h"
#include "suite/db/Connection.h"

#include <QDateTime>
#include <memory>

namespace diet_test {

using suite::db::Backend;
using suite::db::Connection;
using suite::db::RecordSet;

// Relative times follow from this: addConfined admits on 8 March at 10:00 and addRequest writes 10
// March at 09:00.
inline const QDate kToday(2026, 3, 10);
inline const QDateTime kNow(kToday, QTime(10, 0));
// Kept apart from an empty string: the inbox test stores both and expects different icons for
// them.
inline const QVariant kNull = QVariant(QMetaType(QMetaType::QString));

class DietFixture : public testing_support::DemoHospitalTest {
protected:
    void SetUp() override
    {
        openDemo(kNow);
        signIn(QStringLiteral("DIET01"));
        dialogs = std::make_unique<testing_support::ScriptedDialogs>();
    }
    void TearDown() override
    {
        // Made last in SetUp, so released first, while the base fixture is still up.
        dialogs.reset();
        DemoHospitalTest::TearDown();
    }

    // Signs in and puts the lookups on the login connection.
    void signIn(const QString& code)
    {
        DemoHospitalTest::signIn(code);
        // The searcher is not owned by the fixture, so it is set up again at each sign-in and then
        // handed this test's connection.
        clsDietSearcher& searcher = dietary::objDietSearcher();
        searcher.Initialize_Classes();
        searcher.InitConnection(db->connectionPtr());
    }

    // A confined patient of our own; `withRow` adds its tbpatient2 row.
    void addConfined(const QString& idNum, const QString& hospNum, const QString& last, bool withRow = true,
                     const QString& dietId = QStringLiteral("REG"), const QString& remarks = QString())
    {
        // First and middle name are fixed, so the last name PICKED is shown as "PICKED, ANA B".
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                      "VALUES (?, ?, 'ANA', 'B')"),
                       {hospNum, last});
        const QString room = conn().query(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom ORDER BY RoomID LIMIT 1"))
                                 .textAt(0, QStringLiteral("RoomID"));
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, Age, RoomID) "
                                      "VALUES (?, ?, ?, '40', ?)"),
                       {idNum, hospNum, kNow.addDays(-2), room});
        // Empty texts become NULL here, so a patient can have the row but no diet.
        if (withRow)
            conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, DietID, DietRemarks) VALUES (?, ?, ?)"),
                           {idNum, dietId.isEmpty() ? kNull : QVariant(dietId), remarks.isEmpty() ? kNull : QVariant(remarks)});
    }
    // A ward's change-of-diet request; returns its entry number.
    qint64 addRequest(const QString& idNum, const QString& hospNum, const QString& dietId, const QString& extraMeal,
                      const QVariant& status = QVariant(QMetaType(QMetaType::QString)))
    {
        // LSLF gives the request text "LSLF DIET". The default null status leaves the request
        // pending.
        return conn()
            .query(QStringLiteral("INSERT INTO STATION..tbDietCommunication (IdNum, HospNum, TransDate, DietID, Request, Nurse, "
                                  "ExtraMeal, Status) VALUES (?, ?, ?, ?, ?, 'NURSE A', ?, ?) RETURNING EntryID"),
                   {idNum, hospNum, kNow.addSecs(-3600), dietId, dietId + QStringLiteral(" DIET"), extraMeal, status})
            .valueAt(0, 0)
            .toLongLong();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return conn().query(sql, params).valueAt(0, 0).toInt(); }
    int auditLines(const QString& idNum)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbAdmUpdateLog WHERE IdNum = ?"), {idNum});
    }
    QStringList auditTexts(const QString& idNum)
    {
        QStringList texts;
        // Oldest entry first, so first() is the earliest audit line.
        const RecordSet rs = conn().query(
            QStringLiteral("SELECT Remarks FROM PATIENT_DATA..tbAdmUpdateLog WHERE IdNum = ? ORDER BY EntryID"), {idNum});
        for (int i = 0; i < rs.recordCount(); ++i)
            texts << rs.textAt(i, QStringLiteral("Remarks"));
        return texts;
    }
    std::unique_ptr<testing_support::ScriptedDialogs> dialogs;
};

} // namespace diet_test
