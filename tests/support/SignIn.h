#pragma once
// Signing a demo employee in for a test, as start-up does: the login
// component on the test database, its connection the program's. For the test
// programs of the areas (it reaches the core's program state).
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace testing_support {

// The demo password of an employee code; "" for one the demo does not have.
inline QString demoPasswordOf(const QString& code)
{
    for (const auto& account : dbsetup::demoAccounts())
        if (account.employeeCode == code)
            return account.password;
    return {};
}

// Signs `code` in with its demo password on `db` and makes the login
// connection the program's (dbMainConnection, dbSearchConnection).
inline ::testing::AssertionResult signInDemo(TestDatabase& db, const QString& code)
{
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    user->PasswordDeptCode = QStringLiteral("12");
    user->useConnection(db.connectionPtr());
    QString why;
    if (!user->signIn(code, demoPasswordOf(code), why))
        return ::testing::AssertionFailure() << code.toStdString() << " cannot sign in: " << why.toStdString();
    dietary::session().firstLogin(user);
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
