/*
 * Builds the state that a nutrition form test starts from and takes it down again. SetUp opens the
 * demo data at the fixed time and signs in before handing the database connection to the diet
 * searcher and the patient search, since both take it from db. Print jobs are collected in printed
 * and dialogs go through the scripted object, so a test can check both after working a form. Tests
 * write their own patients with addAdmission and read the tables back through the same connection.
 */
#pragma once
// Shared set-up of the nutrition-care tests: the demo hospital on one
// backend, a pinned server clock, a signed-in dietitian, the lookups and the
// patient-search component on the login connection, and admissions of our own.
#include <gtest/gtest.h>

#include "core/Program.h"
#include "db/DemoHospital.h"
#include "lookups/clsDietSearcher.h"
#include "support/ProvideReport.h"
#include "support/DemoHospitalTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include "support/SignIn.h"
#include "suite/db/Connection.h"
#include "suite/ui/PrintSeam.h"

#include <QDate>
#include <QWidget>
#include <QDateTime>
#include <memory>

namespace nutrition_test {

using suite::db::Backend;
using suite::db::Connection;
using suite::db::RecordSet;

// Expected dates in the tests are written as literals that follow from this day, so changing it
// breaks them.
inline const QDate kToday(2026, 3, 10);
inline const QDateTime kNow(kToday, QTime(10, 0));

template <class T>
T* child(QWidget* form, const char* name)
{
    // The lookup matches on object name and on type T together. A miss is recorded as a failure
    // and null is still returned.
    auto* w = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

class NutritionFixture : public testing_support::DemoHospitalTest {
protected:
    void SetUp() override
    {
        openDemo(kNow);
        signIn(QStringLiteral("DIET01"));
        dietary::objDietSearcher().Initialize_Classes();
        dietary::objDietSearcher().InitConnection(db->connectionPtr());
        dietary::session().objPatientSearch2 = std::make_shared<Pindrosa::clsPatientSearch>();
        dietary::session().objPatientSearch2->InitConnection(db->connectionPtr(), QString());
        dietary::session().strVersion = QStringLiteral("8.0.42");
        // The handler holds this fixture's pointer, which is why TearDown replaces it with an
        // empty one.
        suite::ui::setPrintHandler([this](const suite::ui::PrintJob& job) { printed << job; });
        dialogs = std::make_unique<testing_support::ScriptedDialogs>();
        // The forms print from the Reports folder beside the program.
        for (const char* file : {"NutritionCarePlanNew.rpt", "NutritionCarePlan.rpt", "OFCard.rpt"})
            ASSERT_TRUE(testing_support::provideReport(QString::fromLatin1(file))) << file;
    }
    void TearDown() override
    {
        // The scripted dialogs and the print handler go first, while the base fixture's set-up
        // still stands.
        dialogs.reset();
        suite::ui::setPrintHandler({});
        DemoHospitalTest::TearDown();
    }

    // A confined admission of our own; an empty height and weight leaves it
    // without a history row.
    void addAdmission(const QString& idNum, const QString& hospNum, const QString& last, const QString& sex,
                      const QString& height, const QString& weight, const QString& dietId = QStringLiteral("REG"))
    {
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex) "
                                      "VALUES (?, ?, 'ANA', 'CRUZ', ?, ?)"),
                       {hospNum, last, QDateTime(QDate(1980, 6, 1), QTime(0, 0)), sex});
        // The admission falls two days before kToday, on 03/08/2026 at 08:00.
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, Age, RoomID, AccountNum, Company) "
                                      "VALUES (?, ?, ?, '45', '301', 'ACC9', 'SELF')"),
                       {idNum, hospNum, QDateTime(kToday.addDays(-2), QTime(8, 0))});
        conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, DietID, DietRemarks) VALUES (?, ?, 'OLD REMARK')"),
                       {idNum, dietId});
        // One filled value is enough for a history row; the other is then stored as it was passed.
        if (!height.isEmpty() || !weight.isEmpty())
            conn().execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatientHistory (IDNum, HospNum, Height, Weight) VALUES (?, ?, ?, ?)"),
                           {idNum, hospNum, height, weight});
    }

    RecordSet auditLines(const QString& idNum)
    {
        // Ordering by EntryID makes row positions follow the entry numbers.
        return conn().query(QStringLiteral("SELECT Remarks, UserID FROM PATIENT_DATA..tbAdmUpdateLog WHERE IdNum = ? ORDER BY EntryID"),
                            {idNum});
    }

    std::unique_ptr<testing_support::ScriptedDialogs> dialogs;
    QList<suite::ui::PrintJob> printed;
};

} // namespace nutrition_test
