#pragma once
#include "suite/db/Connection.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace testing_support {

using suite::db::Backend;

// The backends the tests run on: SQLite always; PostgreSQL when the test
// script has started a server and set DIETARY_TEST_PG (a postgresql:// URL of
// a database the tests may create databases from). With CI set, a missing
// server is an error rather than a skip.
std::vector<Backend> testBackends();
std::string backendName(const testing::TestParamInfo<Backend>& info);

// A fresh, empty database with the schema, on one backend; dropped at the end.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend, bool withSchema = true);
    ~TestDatabase();

    suite::db::Connection& connection() { return *m_connection; }
    suite::db::ConnectionPtr connectionPtr() { return m_connection; }
    // What DIETARY_DATABASE would be set to for this database.
    QString target() const { return m_target; }

    // Fills it with the small demo hospital whose "today" is `today`.
    void fillDemo(const QDate& today);

    // A fresh database holding the small demo hospital of `today`: a copy of
    // a template built once per test program and day (a copied SQLite file,
    // a PostgreSQL database created from a template database), so a test
    // pays for a copy, not for building a hospital.
    static std::unique_ptr<TestDatabase> withDemo(Backend backend, const QDate& today);

private:
    struct Clone {};
    TestDatabase(Backend backend, const QDate& today, Clone);

    Backend m_backend;
    QString m_target;
    QString m_pgName;
    QString m_tempDir;
    suite::db::ConnectionPtr m_connection;
};

} // namespace testing_support
