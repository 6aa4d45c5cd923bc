#include <gtest/gtest.h>

#include "support/TestDatabase.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include "suite/db/DbError.h"
#include <QUuid>

#include <cstdio>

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

QString databaseUrl(const QString& name)
{
    QUrl url(adminUrl());
    url.setPath(QLatin1Char('/') + name);
    return url.toString();
}

// What the demo templates depend on: this build of the test program (which
// carries the schema and the demo builder) and the day. A rebuilt program
// makes new templates; the test programs running side by side in one build
// share theirs.
QString templateKey(const QDate& today)
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const QByteArray identity = program.fileName().toUtf8() + '|'
        + QByteArray::number(program.lastModified().toMSecsSinceEpoch()) + '|' + today.toString(Qt::ISODate).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(16));
}

void buildDemo(suite::db::Connection& connection, const QDate& today)
{
    dbsetup::createSchema(connection);
    auto size = dbsetup::demoHospital();
    size.fastPasswordHashes = true;
    dbsetup::fillHospital(connection, size, today);
}

// The SQLite template: built in a file of its own and renamed into place, so
// a test program running beside this one never copies a half-built file.
QString sqliteTemplate(const QDate& today)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/dietary-test-templates");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/demo-") + templateKey(today) + QStringLiteral(".sqlite");
    if (QFileInfo::exists(path))
        return path;
    const QString unique = QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128);
    const QString building = path + unique + QStringLiteral(".building");
    const QString finished = path + unique;
    {
        auto connection = suite::db::Connection::open(building);
        buildDemo(*connection, today);
        // One self-contained file, whatever the write-ahead log still holds.
        connection->execute(QStringLiteral("VACUUM INTO ?"), {finished});
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(building + QLatin1String(suffix));
    // rename(2) puts the file in place in one step, replacing one that
    // another program finished first. (QFile::rename refuses an existing
    // name, and when it loses that race it copies into the file in place,
    // which a program copying the template at that moment reads half-written.)
    if (std::rename(QFile::encodeName(finished).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(finished);
    return path;
}

// The PostgreSQL template: one database per key on the test server, built
// under an advisory lock so programs running side by side build it once.
QString postgresTemplate(const QDate& today)
{
    const QString name = QStringLiteral("demo_") + templateKey(today);
    auto admin = suite::db::Connection::open(adminUrl());
    admin->execute(QStringLiteral("SELECT pg_advisory_lock(4242)"));
    try {
        const auto found = admin->query(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name});
        if (found.isEmpty()) {
            const QString building = name + QStringLiteral("_b");
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + building + QStringLiteral(" WITH (FORCE)"));
            admin->execute(QStringLiteral("CREATE DATABASE ") + building);
            {
                auto connection = suite::db::Connection::open(databaseUrl(building));
                buildDemo(*connection, today);
            }
            admin->execute(QStringLiteral("ALTER DATABASE ") + building + QStringLiteral(" RENAME TO ") + name);
        }
    } catch (...) {
        admin->execute(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
        throw;
    }
    admin->execute(QStringLiteral("SELECT pg_advisory_unlock(4242)"));
    return name;
}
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

std::unique_ptr<TestDatabase> TestDatabase::withDemo(Backend backend, const QDate& today)
{
    return std::unique_ptr<TestDatabase>(new TestDatabase(backend, today, Clone{}));
}

TestDatabase::TestDatabase(Backend backend, const QDate& today, Clone) : m_backend(backend)
{
    if (backend == Backend::SQLite) {
        const QString source = sqliteTemplate(today);
        m_tempDir = QDir::tempPath() + QStringLiteral("/dietary-test-") + QUuid::createUuid().toString(QUuid::Id128);
        QDir().mkpath(m_tempDir);
        m_target = m_tempDir + QStringLiteral("/test.sqlite");
        if (!QFile::copy(source, m_target))
            throw suite::db::DbError(QStringLiteral("Could not copy the demo template %1").arg(source));
        QFile(m_target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        const QString source = postgresTemplate(today);
        m_pgName = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
        auto admin = suite::db::Connection::open(adminUrl());
        admin->execute(QStringLiteral("CREATE DATABASE ") + m_pgName + QStringLiteral(" TEMPLATE ") + source);
        m_target = databaseUrl(m_pgName);
    }
    m_connection = suite::db::Connection::open(m_target);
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
