// What a workstation finds in its database before anyone signs in: the
// schema version (an older one upgraded with its data kept, a newer or
// foreign one refused untouched), a damaged file and a read-only one.
#include "db/Installation.h"
#include "db/ReadyForUse.h"
#include "db/Schema.h"
#include "db/SchemaVersion.h"
#include "support/SmallFileSystem.h"
#include "support/TestDatabase.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QUrl>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dbsetup;
using suite::db::Connection;
using suite::db::DbError;
using testing_support::Backend;
using testing_support::TestDatabase;

namespace {

const QDate kToday(2026, 3, 10);

// Rows that must come through an upgrade unchanged.
QList<int> rowCounts(Connection& c)
{
    QList<int> counts;
    for (const char* table : {"PATIENT_DATA..tbPatient", "STATION..tbDietCharges", "STATION..tbDietHistory",
                              "PASSWORD..tbpasswordmaster", "BUILD_FILE..tbcoDiet"})
        counts << c.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).valueAt(0, 0).toInt();
    return counts;
}

// Turns a database of this version back into one as version `version` left
// it, undoing the later steps: each step's test starts from there.
// The code tables' numbering indexes of version 5, as the database lists them.
const QStringList kNumberingIndexes{QStringLiteral("tbcodiettype_number"), QStringLiteral("tbcodiet_number"),
                                    QStringLiteral("tbcodietremarks_number"), QStringLiteral("tbcodietitian_number")};

int numberingIndexes(Connection& c)
{
    const QString sql = c.isPostgres()
                            ? QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = 'build_file' AND LOWER(indexname) IN (?, ?, ?, ?)")
                            : QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND LOWER(name) IN (?, ?, ?, ?)");
    QVariantList names;
    for (const QString& name : kNumberingIndexes)
        names << name;
    return c.query(sql, names).valueAt(0, 0).toInt();
}

// The last-name search indexes (on a server only), as "schema.index", with
// the version that added each.
struct NameSearchIndex {
    int version;
    QString name;
};
const QList<NameSearchIndex> kNameSearchIndexes{{6, QStringLiteral("station.tbdietcashassessment_namesearch")},
                                                {6, QStringLiteral("patient_data.tbcashpatient_namesearch")},
                                                {7, QStringLiteral("patient_data.tbmaster_namesearch")}};

// How many of them a server database of `version` has.
int nameSearchIndexesOf(int version)
{
    return int(std::count_if(kNameSearchIndexes.begin(), kNameSearchIndexes.end(),
                             [version](const NameSearchIndex& i) { return i.version <= version; }));
}

int nameSearchIndexes(Connection& c)
{
    if (!c.isPostgres())
        return 0;
    QStringList names;
    for (const NameSearchIndex& i : kNameSearchIndexes)
        names << i.name;
    return c.query(QStringLiteral("SELECT COUNT(*) FROM pg_indexes "
                                  "WHERE LOWER(schemaname || '.' || indexname) = ANY (string_to_array(?, ','))"),
                   {names.join(QLatin1Char(','))})
        .valueAt(0, 0).toInt();
}

void makeVersion(Connection& c, int version)
{
    if (c.isPostgres()) {
        for (const NameSearchIndex& index : kNameSearchIndexes)
            if (index.version > version)
                c.execute(QStringLiteral("DROP INDEX IF EXISTS ") + index.name);
    }
    if (version < 5) {
        QStringList indexes = kNumberingIndexes;
        indexes << QStringLiteral("tbcodiettype_name") << QStringLiteral("tbcodietremarks_name") << QStringLiteral("tbcodietitian_name");
        for (const QString& index : indexes)
            c.execute(QStringLiteral("DROP INDEX IF EXISTS ") + (c.isPostgres() ? QStringLiteral("build_file.") : QString()) + index);
    }
    if (version < 4) {
        // Dietary instructions were kept one per admission.
        c.execute(QStringLiteral("CREATE TABLE STATION..tbdietdipatient_v4 AS SELECT * FROM STATION..tbdietdipatient"));
        c.execute(QStringLiteral("DROP TABLE STATION..tbdietdipatient"));
        c.execute(QStringLiteral("CREATE TABLE STATION..tbdietdipatient (idnum VARCHAR(20) NOT NULL PRIMARY KEY, TransDate TIMESTAMP, "
                                 "DietID VARCHAR(20), PatientType VARCHAR(1), RoomID VARCHAR(20), dietremarks VARCHAR(512), "
                                 "UserID VARCHAR(20), Visited SMALLINT, DIPatient SMALLINT, Verbal SMALLINT, VHO SMALLINT)"));
        c.execute(QStringLiteral("INSERT INTO STATION..tbdietdipatient SELECT * FROM STATION..tbdietdipatient_v4"));
        c.execute(QStringLiteral("DROP TABLE STATION..tbdietdipatient_v4"));
        c.execute(QStringLiteral("CREATE INDEX tbdietdipatient_TransDate ON STATION..tbdietdipatient (TransDate)"));
    }
    if (version < 3)
        c.execute(QStringLiteral("DROP TABLE STATION..tbDietSaveIdentity"));
    if (version < 2)
        c.execute(QStringLiteral("DROP TABLE STATION..tbDietarySchema")); // versions were not recorded yet
    else
        c.execute(QStringLiteral("UPDATE STATION..tbDietarySchema SET SchemaVersion = ?"), {version});
}
void makeVersionOne(Connection& c) { makeVersion(c, 1); }

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

int runSetup(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(DIETARY_SETUP_PROGRAM), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString refusedWith(const QString& target)
{
    try {
        readyForUse(target, [](const QString&) { return true; });
    } catch (const DbError& e) {
        return e.description();
    }
    return QString();
}

class SchemaVersionTest : public ::testing::TestWithParam<Backend> {};

TEST_P(SchemaVersionTest, ANewDatabaseRecordsTheCurrentVersion)
{
    TestDatabase db(GetParam());
    const SchemaCheck found = checkSchema(db.connection());
    EXPECT_EQ(found.state, SchemaState::Current);
    EXPECT_EQ(found.version, currentSchemaVersion());
    EXPECT_TRUE(missingFromSchema(db.connection()).isEmpty());
}

// Every earlier version, the one just before included, comes up to this one
// with its data.
TEST_P(SchemaVersionTest, EveryEarlierVersionIsUpgradedWithItsDataKept)
{
    ASSERT_EQ(currentSchemaVersion(), 7) << "a new step needs its undo in makeVersion";
    for (int version = 1; version < currentSchemaVersion(); ++version) {
        SCOPED_TRACE(version);
        auto db = TestDatabase::withDemo(GetParam(), kToday);
        Connection& c = db->connection();
        const QList<int> before = rowCounts(c);
        ASSERT_EQ(nameSearchIndexes(c), c.isPostgres() ? int(kNameSearchIndexes.size()) : 0); // a new database has them
        makeVersion(c, version);
        ASSERT_EQ(checkSchema(c).state, SchemaState::Older);
        ASSERT_EQ(checkSchema(c).version, version);
        // Version 3 differs from 4 in a key alone, which the comparison of
        // tables and columns does not see.
        if (version < 3)
            ASSERT_FALSE(missingFromSchema(c).isEmpty());
        ASSERT_EQ(numberingIndexes(c), version < 5 ? 0 : int(kNumberingIndexes.size()));
        ASSERT_EQ(nameSearchIndexes(c), c.isPostgres() ? nameSearchIndexesOf(version) : 0);

        upgradeSchema(c);
        EXPECT_EQ(checkSchema(c).state, SchemaState::Current);
        EXPECT_EQ(rowCounts(c), before);
        EXPECT_EQ(missingFromSchema(c).join(QLatin1Char(' ')).toStdString(), "");
        EXPECT_EQ(numberingIndexes(c), int(kNumberingIndexes.size()));
        EXPECT_EQ(nameSearchIndexes(c), c.isPostgres() ? int(kNameSearchIndexes.size()) : 0);
        // An admission's instructions of two days are two rows now.
        const QString idNum = c.query(QStringLiteral("SELECT idnum FROM STATION..tbdietdipatient ORDER BY idnum LIMIT 1")).text(QStringLiteral("idnum"));
        c.execute(QStringLiteral("INSERT INTO STATION..tbdietdipatient (idnum, TransDate) VALUES (?, ?)"),
                  {idNum, QDateTime(QDate(2000, 1, 1), QTime(0, 0))});
        EXPECT_EQ(c.query(QStringLiteral("SELECT COUNT(*) AS n FROM STATION..tbdietdipatient WHERE idnum = ?"), {idNum})
                      .valueAt(0, 0).toInt(), 2);
    }
}

// A file of a version that was never released (a table dropped by hand, an
// early test build) is not half-upgraded: nothing of the upgrade stays.
TEST_P(SchemaVersionTest, ADatabaseLackingATableIsNotUpgradedAndKeepsEverything)
{
    TestDatabase db(GetParam());
    Connection& c = db.connection();
    makeVersionOne(c);
    c.execute(QStringLiteral("DROP TABLE STATION..tbDietChargeCancel"));
    try {
        upgradeSchema(c);
        FAIL() << "upgraded a database that lacks a table";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("STATION..TBDIETCHARGECANCEL"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("Nothing was changed")));
    }
    EXPECT_FALSE(c.hasTable(QStringLiteral("STATION..tbDietarySchema")));
    EXPECT_EQ(checkSchema(c).version, 1);
    // At start, the copy kept for the upgrade goes with it: the file is as it
    // was, and the next start may try again.
    if (GetParam() == Backend::SQLite) {
        EXPECT_TRUE(refusedWith(db.target()).contains(QStringLiteral("cannot be upgraded")));
        EXPECT_FALSE(QFile::exists(upgradeCopyPath(db.target(), 1)));
        EXPECT_TRUE(refusedWith(db.target()).contains(QStringLiteral("cannot be upgraded")));
    }
}

// The set-up program upgrades a hospital's database for every workstation;
// the workstations themselves refuse a server database of the version before.
TEST_P(SchemaVersionTest, SetupUpgradesAndSaysWhenThereIsNothingToDo)
{
    // On a server the workstations sign in with a login of their own: the
    // tables an upgrade makes reach it as set-up's grants did.
    struct WorkstationLogin {
        QString name;
        ~WorkstationLogin()
        {
            if (!name.isEmpty())
                Connection::open(qEnvironmentVariable("DIETARY_TEST_PG"))->execute(QStringLiteral("DROP ROLE IF EXISTS ") + name);
        }
    } login;
    TestDatabase db(GetParam());
    QString workstationTarget = db.target();
    if (GetParam() == Backend::PostgreSQL) {
        login.name = QStringLiteral("ws_") + QString::number(QCoreApplication::applicationPid());
        db.connection().execute(QStringLiteral("DROP ROLE IF EXISTS ") + login.name);
        db.connection().execute(QStringLiteral("CREATE ROLE ") + login.name + QStringLiteral(" LOGIN"));
        grantWorkstation(db.connection(), login.name);
        QUrl url(db.target());
        url.setUserName(login.name);
        url.setPassword(QString());
        workstationTarget = url.toString();
    }
    makeVersionOne(db.connection());
    if (GetParam() == Backend::PostgreSQL)
        EXPECT_TRUE(refusedWith(workstationTarget).contains(QStringLiteral("dietary-setup --upgrade")));
    ASSERT_EQ(runSetup({QStringLiteral("--upgrade"), db.target()}), 0);
    EXPECT_EQ(checkSchema(db.connection()).state, SchemaState::Current);
    EXPECT_EQ(runSetup({QStringLiteral("--upgrade"), db.target()}), 0);
    EXPECT_EQ(refusedWith(workstationTarget).toStdString(), "");
}

// A newer database and one that is not this program's are refused by the
// workstation and by the set-up program, and keep every byte.
TEST_P(SchemaVersionTest, NewerAndForeignDatabasesAreRefusedUntouched)
{
    struct Case {
        const char* name;
        std::function<void(Connection&)> make;
        QString says;
    };
    const std::vector<Case> cases{
        {"newer",
         [](Connection& c) {
             createSchema(c);
             c.execute(QStringLiteral("UPDATE STATION..tbDietarySchema SET SchemaVersion = ?"), {currentSchemaVersion() + 1});
         },
         QStringLiteral("newer version")},
        {"foreign",
         [](Connection& c) {
             c.execute(QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body VARCHAR(80))"));
             c.execute(QStringLiteral("INSERT INTO notes (id, body) VALUES (1, ?)"), {QStringLiteral("not ours")});
         },
         QStringLiteral("not a database of the Dietary program")},
    };
    for (const Case& refused : cases) {
        SCOPED_TRACE(refused.name);
        TestDatabase db(GetParam(), false);
        refused.make(db.connection());
        // What "untouched" means: the same bytes of a closed SQLite file, the
        // same tables and version on a server.
        auto snapshot = [&] {
            if (GetParam() == Backend::SQLite)
                return fileHash(db.target());
            return db.connection()
                .query(QStringLiteral("SELECT string_agg(table_schema || '.' || table_name, ',' ORDER BY 1) FROM "
                                      "information_schema.tables WHERE table_schema NOT IN ('pg_catalog', 'information_schema')"))
                .valueAt(0, 0)
                .toByteArray();
        };
        if (GetParam() == Backend::SQLite)
            db.connection().sqlDatabase().close(); // the write-ahead log goes into the file
        const QByteArray before = snapshot();
        EXPECT_TRUE(refusedWith(db.target()).contains(refused.says)) << refusedWith(db.target()).toStdString();
        EXPECT_EQ(runSetup({QStringLiteral("--upgrade"), db.target()}), 1);
        EXPECT_EQ(snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaVersionTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

// A clinic's SQLite file of the version before: upgraded in place once the
// user agrees, a copy of it as it was kept beside it; left as it is when not.
TEST(SqliteUpgradeAtStart, AnOlderFileIsUpgradedOnlyWhenAgreedAndItsCopyKept)
{
    TestDatabase db(Backend::SQLite);
    makeVersionOne(db.connection());
    db.connection().sqlDatabase().close();
    const QByteArray before = fileHash(db.target());
    const QString copy = upgradeCopyPath(db.target(), 1);

    QString told;
    EXPECT_THROW(readyForUse(db.target(), [&](const QString& what) { told = what; return false; }), DbError);
    EXPECT_TRUE(told.contains(copy)) << told.toStdString();
    EXPECT_EQ(fileHash(db.target()), before);
    EXPECT_FALSE(QFile::exists(copy));

    readyForUse(db.target(), [](const QString&) { return true; });
    auto upgraded = Connection::open(db.target());
    EXPECT_EQ(checkSchema(*upgraded).state, SchemaState::Current);
    auto kept = Connection::open(copy, suite::db::OpenMode::ReadOnly);
    EXPECT_EQ(checkSchema(*kept).version, 1);
    EXPECT_EQ(rowCounts(*kept), rowCounts(*upgraded));
}

// A damaged page is found before anyone works in the file, not by the read
// that happens to walk it thousands of saves later.
TEST(SqliteFileAtStart, AFileWithADamagedPageIsRefusedWithItsNameAndWhatToDo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.sqlite"));
    int page = 0, pageSize = 0;
    {
        auto c = Connection::open(path);
        createSchema(*c);
        QVector<QVariantList> rows;
        for (int i = 0; i < 3000; ++i)
            rows << QVariantList{QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("REMARK %1").arg(i)};
        c->executeMany(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, RefNum, TransDate, IdNum, Description) "
                                       "VALUES ('DT', 'DT', 'C1001F', '2026-03-10 10:00:00', ?, ?)"), rows);
        page = c->query(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'station__tbdietcharges'"))
                   .valueAt(0, 0)
                   .toInt();
        pageSize = c->query(QStringLiteral("PRAGMA page_size")).valueAt(0, 0).toInt();
    }
    ASSERT_EQ(refusedWith(path).toStdString(), ""); // sound before the damage
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(qint64(page - 1) * pageSize + 8);
        f.write(QByteArray(pageSize - 16, '\xff'));
    }
    const QString refusal = refusedWith(path);
    EXPECT_TRUE(refusal.contains(path)) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("is damaged"))) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(QStringLiteral("backup copy"))) << refusal.toStdString();
}

// A file nothing can be saved in is found at start, not at the end of the
// first save. Root writes to any file whatever its mode, so there the test
// makes the whole file system read-only instead.
TEST(SqliteFileAtStart, AReadOnlyFileOrFolderIsFoundAtStart)
{
    testing_support::SmallFileSystem small(2048);
    QTemporaryDir plain;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && !small.mounted())
        GTEST_SKIP() << "running as root without a file system to make read-only";
    const QString path = asRoot ? small.filePath(QStringLiteral("clinic.sqlite")) : plain.filePath(QStringLiteral("clinic.sqlite"));
    createSchema(*Connection::open(path));
    if (asRoot)
        ASSERT_TRUE(small.makeReadOnly());
    else
        ASSERT_TRUE(QFile(path).setPermissions(QFileDevice::ReadOwner));
    EXPECT_TRUE(refusedWith(path).contains(QStringLiteral("is read-only"))) << refusedWith(path).toStdString();
    EXPECT_TRUE(refusedWith(path).contains(path));

    if (!asRoot) {
        ASSERT_TRUE(QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_TRUE(QFile(plain.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        EXPECT_TRUE(refusedWith(path).contains(QStringLiteral("folder"))) << refusedWith(path).toStdString();
        QFile(plain.path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

} // namespace
