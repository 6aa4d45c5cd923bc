#pragma once
#include <gtest/gtest.h>

#include "charges/ChargePosting.h"
#include "core/Program.h"
#include "core/Session.h"
#include "db/DemoHospital.h"
#include "lookups/clsDietSearcher.h"
#include "suite/db/ProcedureRegistry.h"
#include "support/DemoHospitalTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/SignIn.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

// The demo hospital on one backend with a signed-in dietitian, "today"
// pinned on the server clock, and one open in-patient admission to charge.
class ChargesFixture : public testing_support::DemoHospitalTest {
protected:
    void SetUp() override
    {
        openDemo(QDateTime(today, QTime(9, 15)));
        const auto acc = dbsetup::demoAccounts().at(0);
        ASSERT_NO_FATAL_FAILURE(signIn(acc.employeeCode));
        dietary::objDietSearcher().InitConnection(db->connectionPtr());
        employee = acc.employeeCode;
        const auto rs = c().query(QStringLiteral(
            "SELECT p.IDNum, p.HospNum, p.RoomID FROM PATIENT_DATA..tbPatient p "
            "JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
            "WHERE p.DcrDate IS NULL AND p.BillingDate IS NULL AND p.Class = 'P' AND r.RoomClassID = 'C' ORDER BY p.IDNum"));
        ASSERT_FALSE(rs.isEmpty());
        idNum = rs.text(QStringLiteral("IDNum"));
        hospNum = rs.text(QStringLiteral("HospNum"));
        room = rs.text(QStringLiteral("RoomID"));
        c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET OkeyDiet = 1 WHERE IDNum = ?"), {idNum});
        dietary::session().GetPatientType = QStringLiteral("I");
    }
    void TearDown() override
    {
        DemoHospitalTest::TearDown();
        dietary::session().settings = dietary::UserSettings();
    }

    suite::db::Connection& c() { return conn(); }

    // While the returned check lives, the statement that posts a slip's
    // charge lines fails with "disk full" after `linesIn` lines went in
    // (written here, in the save's transaction); `statements` counts the
    // posting statements it stopped.
    std::unique_ptr<suite::db::StatementCheck> failChargeLines(int linesIn = 0, int* statements = nullptr)
    {
        return std::make_unique<suite::db::StatementCheck>([this, linesIn, statements, inside = false](const QString& sql) mutable {
            if (inside || !isChargeLinePosting(sql))
                return;
            if (statements)
                ++*statements;
            inside = true;
            for (int i = 0; i < linesIn; ++i)
                c().execute(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, "
                                           "ItemID, Quantity, Amount, TrayCode, ChargeType, TransDate) "
                                           "VALUES ('DT', 'DI', ?, ?, '#LINE', 'DI001', 1, 120, '1', 'P', srv_now())"),
                            {idNum, hospNum});
            inside = false;
            throw suite::db::DbError(QStringLiteral("disk full"));
        });
    }
    // The statement that posts a slip's lines (a cancellation writes no
    // tray); on a server it takes the slip's number too.
    static bool isChargeLinePosting(const QString& sql)
    {
        return sql.contains(QLatin1String("INSERT INTO STATION..tbDietCharges")) && sql.contains(QLatin1String("TrayCode"));
    }

    // A slip of the fixture's admission: in-patient, breakfast tray.
    charges::SlipHeader slipHeader(const QString& lastName = QString(), const QString& firstName = QString()) const
    {
        charges::SlipHeader h;
        h.idNum = idNum;
        h.hospNum = hospNum;
        h.room = room;
        h.patientType = QStringLiteral("I");
        h.trayCode = QStringLiteral("1");
        h.lastName = lastName;
        h.firstName = firstName;
        return h;
    }

    qint64 counter()
    {
        const auto rs = c().query(QStringLiteral("SELECT ChargeSlip FROM STATION..tbDietChargeSlip"));
        return rs.isEmpty() ? -1 : rs.valueAt(0, 0).toLongLong();
    }
    int count(const QString& sql, const QVariantList& params = {}) { return c().query(sql, params).valueAt(0, 0).toInt(); }
    int auditLines(const QString& like)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbAdmUpdateLog WHERE Remarks LIKE ?"), {like});
    }

    const QDate today{2026, 12, 17};
    testing_support::ScriptedDialogs dialogs;
    // The signed-in employee as the saves write it.
    dietary::Audit audit() const { return {employee, dietary::session().strVersion}; }
    QString employee, idNum, hospNum, room;
};
