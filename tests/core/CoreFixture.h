#pragma once
#include <gtest/gtest.h>

#include "core/Program.h"
#include "db/DemoHospital.h"
#include "support/DemoHospitalTest.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// A demo hospital on one backend with a signed-in dietitian, its "today"
// pinned on the server clock.
class CoreFixture : public testing_support::DemoHospitalTest {
protected:
    void SetUp() override { openDemo(QDateTime(today, QTime(9, 15))); }
    void TearDown() override
    {
        DemoHospitalTest::TearDown();
        qunsetenv("DIETARY_DATABASE");
    }

    suite::db::Connection& c() { return conn(); }

    // Signs the first demo account (or the given one) in on the test database.
    using DemoHospitalTest::signIn;
    void signIn(int account = 0) { signIn(dbsetup::demoAccounts().at(account).employeeCode); }

    // A modal handler that answers the login dialog.
    static std::function<int(QDialog*)> answerLogin(const QString& code, const QString& password)
    {
        return [code, password](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("txtEmployeeCode"))->setText(code);
            dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
            dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
            return dialog->result();
        };
    }

    const QDate today{2026, 12, 17};
    testing_support::ScriptedDialogs dialogs;
};
