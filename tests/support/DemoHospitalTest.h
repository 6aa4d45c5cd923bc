#pragma once
// The start every test on the demo hospital shares: the server clock pinned,
// a copy of the demo template on the test's backend, an employee signed in,
// windows of other areas stood in for through the form registry; and the
// program state put back afterwards. Area fixtures derive from it and add
// their own rows, components and dialogs.
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "suite/db/Connection.h"
#include "support/FormRecorder.h"
#include "support/SignIn.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace testing_support {

class DemoHospitalTest : public ::testing::TestWithParam<Backend> {
protected:
    // Pins the server clock at `now` and copies the demo hospital of its day.
    void openDemo(const QDateTime& now)
    {
        dietary::Session::pinClock(now);
        db = TestDatabase::withDemo(GetParam(), now.date());
    }
    void TearDown() override
    {
        standIns.restoreAll();
        dietary::resetProgramState();
        dietary::Session::unpinClock();
        db.reset();
    }
    suite::db::Connection& conn() { return db->connection(); }

    void signIn(const QString& code) { ASSERT_TRUE(signInDemo(*db, code)); }
    static QString passwordOf(const QString& code) { return demoPasswordOf(code); }

    // A stand-in for a window of another area, answering with `reply` (by
    // the result's field names); each call's input, by its field names, goes
    // to `calls` when given. Removed after the test.
    template <class Key>
    void fakeForm(const Key& key, QVariantMap reply, QList<QVariantMap>* calls)
    {
        recordForm(standIns, key, [reply, calls](const QString&, const QVariantMap& input) {
            if (calls)
                *calls << input;
            return reply;
        });
    }

    std::unique_ptr<TestDatabase> db;
    // Windows stood in for during the test; the real ones come back after it.
    FormStandIns standIns;
};

} // namespace testing_support
