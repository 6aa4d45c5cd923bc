#pragma once
#include <gtest/gtest.h>

#include "core/Program.h"
#include "db/DemoHospital.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// A demo hospital on one backend with a signed-in dietitian, its "today"
// pinned on the server clock.
class CoreFixture : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        db = testing_support::TestDatabase::withDemo(GetParam(), today);
        suite::db::Connection::pinServerTime(QDateTime(today, QTime(9, 15)));
    }
    void TearDown() override
    {
        dietary::resetProgramState();
        suite::db::Connection::unpinServerTime();
        qunsetenv("DIETARY_DATABASE");
    }

    suite::db::Connection& c() { return db->connection(); }

    // Signs the first demo account in on the test database.
    void signIn(int account = 0)
    {
        const auto acc = dbsetup::demoAccounts().at(account);
        dietary::objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
        dietary::objCurrentUser->PasswordDeptCode = QStringLiteral("12");
        dietary::objCurrentUser->useConnection(db->connectionPtr());
        QString why;
        ASSERT_TRUE(dietary::objCurrentUser->signIn(acc.employeeCode, acc.password, why)) << why.toStdString();
        dietary::dbMainConnection = dietary::dbSearchConnection = db->connectionPtr();
    }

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
    std::unique_ptr<testing_support::TestDatabase> db;
    testing_support::ScriptedDialogs dialogs;
};
