#include <gtest/gtest.h>

#include "support/TestDatabase.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

namespace testing_support {

std::vector<Backend> testBackends()
{
    std::vector<Backend> list{Backend::SQLite};
    if (!qEnvironmentVariable("DIETARY_TEST_PG").isEmpty())
        list.push_back(Backend::PostgreSQL);
    return list;
}

std::string backendName(const testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::PostgreSQL ? "PostgreSQL" : "SQLite";
}

namespace {
QString adminUrl() { return qEnvironmentVariable("DIETARY_TEST_PG"); }
} // namespace

TestDatabase::TestDatabase(Backend backend, bool withSchema) : m_backend(backend)
{
    if (backend == Backend::SQLite) {
        m_tempDir = QDir::tempPath() + QStringLiteral("/dietary-test-") + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(m_tempDir);
        m_target = m_tempDir + QStringLiteral("/test.sqlite");
    } else {
        m_pgName = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
        auto admin = suite::db::Connection::open(adminUrl());
        admin->execute(QStringLiteral("CREATE DATABASE ") + m_pgName);
        QUrl url(adminUrl());
        url.setPath(QLatin1Char('/') + m_pgName);
        m_target = url.toString();
    }
    m_connection = suite::db::Connection::open(m_target);
    if (withSchema)
        dbsetup::createSchema(*m_connection);
}

TestDatabase::~TestDatabase()
{
    m_connection.reset();
    if (m_backend == Backend::SQLite) {
        QDir(m_tempDir).removeRecursively();
    } else {
        try {
            auto admin = suite::db::Connection::open(adminUrl());
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgName + QStringLiteral(" WITH (FORCE)"));
        } catch (...) {
        }
    }
}

void TestDatabase::fillDemo(const QDate& today)
{
    auto size = dbsetup::demoHospital();
    size.fastPasswordHashes = true;
    dbsetup::fillHospital(*m_connection, size, today);
}

} // namespace testing_support
