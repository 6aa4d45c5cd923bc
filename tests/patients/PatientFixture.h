#pragma once
// Shared set-up of the patient-list tests: the demo hospital on one backend,
// a pinned server clock and a signed-in employee.
#include <gtest/gtest.h>

#include "core/FormRegistry.h"
#include "core/Program.h"
#include "app/frmDietary.h"
#include "db/DemoHospital.h"
#include "patients/frmList.h"
#include "support/DemoHospitalTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/SignIn.h"
#include "suite/db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTimer>
#include <memory>

namespace patients_test {

using suite::db::Backend;
using suite::db::Connection;
using suite::db::RecordSet;

inline const QDate kToday(2026, 3, 10);
inline const QDateTime kNow(kToday, QTime(10, 0));

class DemoFixture : public testing_support::DemoHospitalTest {
protected:
    void SetUp() override { openDemo(kNow); }

    // A room of the given station (the first by name).
    QString roomOf(const QString& stationId)
    {
        const RecordSet rs = conn().query(
            QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom WHERE StationID = ? ORDER BY RoomID LIMIT 1"), {stationId});
        return rs.isEmpty() ? QString() : rs.textAt(0, QStringLiteral("RoomID"));
    }
    QString firstStation()
    {
        return conn()
            .query(QStringLiteral("SELECT StationID FROM BUILD_FILE..tbCoStation WHERE Status = 'A' ORDER BY ReportOrder LIMIT 1"))
            .textAt(0, QStringLiteral("StationID"));
    }

    // Adds a confined in-patient of our own.
    void addConfined(const QString& idNum, const QString& hospNum, const QString& last, const QString& first,
                     const QString& roomId, const QDateTime& admitted, const QString& age = QStringLiteral("40"))
    {
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName) "
                                      "VALUES (?, ?, ?, ?)"),
                       {hospNum, last, first, QStringLiteral("X")});
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, Age, RoomID, Watcher) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {idNum, hospNum, admitted, age, roomId, QStringLiteral("A WATCHER")});
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, DietID) VALUES (?, ?)"),
                       {idNum, QStringLiteral("REG")});
    }

    int count(const QString& sql, const QVariantList& params = {})
    {
        return conn().query(sql, params).valueAt(0, 0).toInt();
    }
};

// The demo with the main window (for its toolbar and menus) and the patient
// list, answered by scripted dialogs, DIET01 signed in.
class ListFixture : public DemoFixture {
protected:
    void SetUp() override
    {
        DemoFixture::SetUp();
        signIn(QStringLiteral("DIET01"));
    }
    void TearDown() override
    {
        frmList::popupMenuHandler() = nullptr;
        list.reset();
        main.reset();
        DemoFixture::TearDown();
    }

    // Creates and loads the list, shown on the offscreen screen.
    void open()
    {
        main = std::make_unique<frmDietary>();
        list = std::make_unique<frmList>();
        list->resize(1300, 700);
        list->LoadList();
        list->tmrNewAdmission->stop(); // the tests run the tick themselves
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }

    testing_support::ScriptedDialogs dialogs;
    std::unique_ptr<frmDietary> main;
    std::unique_ptr<frmList> list;
};

} // namespace patients_test
