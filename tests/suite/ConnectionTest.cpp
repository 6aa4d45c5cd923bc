#include <gtest/gtest.h>

#include "support/TestDatabase.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"
#include "suite/db/StorableText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMutex>
#include <optional>
#include <thread>
#include <tuple>

using namespace suite::db;
using testing_support::TestDatabase;

namespace {

class ConnectionTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        db = std::make_unique<TestDatabase>(GetParam(), false);
        db->connection().runScript(QStringLiteral(
            "CREATE TABLE STATION..tbProbe (id {{AUTOID}}, name VARCHAR(300), amount NUMERIC(12,2), flag SMALLINT, at TIMESTAMP);\n"
            "CREATE TABLE STATION..tbCounter (kind VARCHAR(5), n BIGINT);\n"));
    }
    void TearDown() override { Connection::unpinServerTime(); }
    Connection& c() { return db->connection(); }
    std::unique_ptr<TestDatabase> db;
};

TEST(ConnectionNames, MapsSuiteNamesPerBackend)
{
    const QString sql = QStringLiteral("select * from STATION..tbDietCommunication c join Patient_Data.dbo.tbPatient p on 1=1 "
                                       "where x = 'a.b' and mytable..col = 1");
    EXPECT_EQ(Connection::mapNames(sql, Backend::PostgreSQL).toStdString(),
              "select * from station.tbdietcommunication c join patient_data.tbpatient p on 1=1 where x = 'a.b' and mytable..col = 1");
    EXPECT_EQ(Connection::mapNames(sql, Backend::SQLite).toStdString(),
              "select * from station__tbdietcommunication c join patient_data__tbpatient p on 1=1 where x = 'a.b' and mytable..col = 1");
    // Underscores are kept: these are two tables.
    EXPECT_NE(Connection::mapNames(QStringLiteral("STATION..tbDiet_EnteralFeeding"), Backend::SQLite),
              Connection::mapNames(QStringLiteral("STATION..tbDietEnteralFeeding"), Backend::SQLite));
}

TEST_P(ConnectionTest, TextRoundTripsUnchangedAndNullStaysApartFromEmpty)
{
    const QStringList texts{QStringLiteral("O'BRIEN"), QStringLiteral("100% PEÑA_é"), QStringLiteral("a'; DROP TABLE x; --"),
                            QStringLiteral(""), QString(300, QLatin1Char('Z')), QStringLiteral("ŁÓDŹ 李 \U0001D11E")};
    for (const QString& t : texts)
        c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)"), {t});
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)"), {QVariant()});

    const RecordSet rs = c().query(QStringLiteral("SELECT name FROM STATION..tbProbe ORDER BY id"));
    ASSERT_EQ(rs.recordCount(), texts.size() + 1);
    for (int i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(rs.textAt(i, QStringLiteral("NAME")), texts[i]);
        EXPECT_FALSE(rs.valueAt(i, 0).isNull()) << i;
    }
    EXPECT_TRUE(rs.valueAt(texts.size(), 0).isNull());
    EXPECT_EQ(rs.textAt(texts.size(), QStringLiteral("name")), QString());

    // A bound apostrophe finds the row; it is never part of the SQL text.
    EXPECT_EQ(c().query(QStringLiteral("SELECT id FROM STATION..tbProbe WHERE name = ?"), {texts[0]}).recordCount(), 1);
}

// What no column can hold or nobody reads is left out of every text sent,
// so both backends store the same; everything else comes back as it went.
TEST_P(ConnectionTest, ControlCodesAndHalfPairsAreLeftOutAlikeOnBothBackends)
{
    const QChar high(0xD83D), low(0xDE00);
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("a\u0000b"), QStringLiteral("ab")},
        {QStringLiteral("\u0001\u001b[0m\u007f\u0085x"), QStringLiteral("[0mx")},
        {QStringLiteral("line\r\nnext\tcell"), QStringLiteral("line\r\nnext\tcell")},
        {QStringLiteral("\u202Eabc\u200Bd e\u0301"), QStringLiteral("\u202Eabc\u200Bd e\u0301")},
        {QString(high) + QStringLiteral("x") + QString(low), QStringLiteral("x")},
        {QString(high) + QString(low), QString(high) + QString(low)},
    };
    for (const auto& [sent, stored] : cases) {
        c().execute(QStringLiteral("DELETE FROM STATION..tbProbe"));
        c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)"), {sent});
        EXPECT_EQ(c().query(QStringLiteral("SELECT name FROM STATION..tbProbe")).textAt(0, QStringLiteral("name")), stored)
            << sent.toStdString();
    }
}

TEST(StorableText, CutsToTheCharactersAColumnCountsAndNeverSplitsOne)
{
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString family = QString::fromUcs4(U"\U0001F468\u200D\U0001F469\u200D\U0001F467"); // 5 code points, 1 character
    struct Case {
        QString text;
        int limit;
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), 3, QStringLiteral("abc")},
        {QStringLiteral("abcd"), 3, QStringLiteral("abc")},
        {QStringLiteral("ab") + emoji, 3, QStringLiteral("ab") + emoji},
        {QStringLiteral("abc") + emoji, 3, QStringLiteral("abc")},
        {QStringLiteral("ae\u0301"), 2, QStringLiteral("a")},
        {QStringLiteral("a") + family, 5, QStringLiteral("a")},
        {QStringLiteral("a") + family, 6, QStringLiteral("a") + family},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutToLength(c.text, c.limit), c.kept) << c.text.toStdString() << " / " << c.limit;
}

TEST_P(ConnectionTest, LikePrefixTreatsWildcardsAsText)
{
    for (const char* n : {"100% PURE", "100 PERCENT", "A_B", "AXB"})
        c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)"), {QString::fromUtf8(n)});
    auto count = [&](const QString& typed) {
        return c().query(QStringLiteral("SELECT id FROM STATION..tbProbe WHERE UPPER(name) LIKE UPPER(?) ESCAPE '\\'"),
                         {Connection::escapeLike(typed) + QLatin1Char('%')}).recordCount();
    };
    EXPECT_EQ(count(QStringLiteral("100%")), 1);
    EXPECT_EQ(count(QStringLiteral("a_")), 1);
    EXPECT_EQ(count(QStringLiteral("100")), 2);
}

TEST_P(ConnectionTest, UpperFoldsAccentedLettersAndColumnNamesKeepTheirCase)
{
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)"), {QStringLiteral("PEÑA, JOSÉ")});
    const RecordSet rs = c().query(QStringLiteral("SELECT id AS EntryID, name AS PatientName FROM STATION..tbProbe "
                                                  "WHERE UPPER(name) LIKE UPPER(?) ESCAPE '\\'"),
                                   {Connection::escapeLike(QStringLiteral("peña, jo")) + QLatin1Char('%')});
    EXPECT_EQ(rs.recordCount(), 1);
    // Grids show these as headings: the spelling of the query, on every backend.
    EXPECT_EQ(rs.columnNames(), (QStringList{QStringLiteral("EntryID"), QStringLiteral("PatientName")}));
}

// The upper case a name search compares with: plain ASCII and accented text
// alike, what the program itself makes of the text.
TEST_P(ConnectionTest, UpperRaisesPlainAndAccentedTextAsTheProgramDoes)
{
    const QStringList texts{QStringLiteral("dela cruz, juan"), QStringLiteral("O'neil-2 ,ana_%"), QStringLiteral("peña, josé"),
                            QStringLiteral("ALREADY UPPER"), QString(), QStringLiteral("mixed ÑoÑo z")};
    for (const QString& t : texts)
        EXPECT_EQ(c().query(QStringLiteral("SELECT UPPER(?) AS U"), {t}).text(QStringLiteral("U")), t.toUpper()) << t.toStdString();
}

TEST_P(ConnectionTest, DatesFlagsAndNumbersComeBackTyped)
{
    const QDateTime at(QDate(2026, 12, 17), QTime(8, 30, 5));
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (amount, flag, at) VALUES (?, ?, ?)"), {12.5, true, at});
    const RecordSet rs = c().query(QStringLiteral("SELECT amount, flag, at, fmt_mdy(at) AS mdy FROM STATION..tbProbe"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("amount")).toDouble(), 12.5);
    EXPECT_TRUE(rs.flag(QStringLiteral("flag")));
    EXPECT_EQ(rs.value(QStringLiteral("at")).toDateTime(), at);
    EXPECT_EQ(rs.text(QStringLiteral("mdy")), QStringLiteral("12/17/2026"));
    EXPECT_EQ(rs.text(QStringLiteral("at")), QStringLiteral("12/17/2026 8:30:05 AM"));
    // A date range bound from either side finds it.
    EXPECT_EQ(c().query(QStringLiteral("SELECT id FROM STATION..tbProbe WHERE at >= ? AND at < ?"),
                        {QDate(2026, 12, 17), QDate(2026, 12, 18)}).recordCount(), 1);
}

// A long list read row by row from the statement holds what the whole-result
// reading gives: text, Null apart from "", numbers, dates with and without a
// time, and the column names as the query writes them.
TEST_P(ConnectionTest, RowsReadFromTheStatementHoldWhatTheRecordSetHolds)
{
    const QVariant noText(QMetaType::fromType<QString>()), noDate(QMetaType::fromType<QDateTime>());
    const QList<QVariantList> rows{
        {QStringLiteral("100% PEÑA_é"), 12.5, QDateTime(QDate(2026, 12, 17), QTime(8, 30, 5))},
        {QStringLiteral(""), 0.0, QDateTime(QDate(2026, 1, 2), QTime(0, 0))},
        {noText, QVariant(QMetaType::fromType<double>()), noDate},
    };
    for (const auto& r : rows)
        c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name, amount, at) VALUES (?, ?, ?)"), r);
    const QString sql = QStringLiteral("SELECT id AS EntryID, name AS PatientName, amount AS Amount, at AS TransDate "
                                       "FROM STATION..tbProbe ORDER BY id");
    const RecordSet whole = c().query(sql);
    int n = 0;
    const QStringList columns = c().readRows(sql, {}, [&](const RowView& row) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, whole.recordCount());
        EXPECT_EQ(row.integer(0), whole.valueAt(n, 0).toLongLong());
        EXPECT_EQ(row.isNull(1), whole.valueAt(n, 1).isNull());
        EXPECT_EQ(QString::fromUtf8(row.utf8(1)), whole.textAt(n, QStringLiteral("PatientName")));
        EXPECT_EQ(row.isNull(2), whole.valueAt(n, 2).isNull());
        EXPECT_DOUBLE_EQ(row.number(2), whole.valueAt(n, 2).toDouble());
        QDate day;
        QTime time;
        EXPECT_EQ(row.dateTime(3, day, time), !whole.valueAt(n, 3).isNull());
        if (!whole.valueAt(n, 3).isNull())
            EXPECT_EQ(QDateTime(day, time), whole.valueAt(n, 3).toDateTime());
        ++n;
    });
    EXPECT_EQ(n, rows.size());
    EXPECT_EQ(columns, whole.columnNames());
    EXPECT_EQ(columns.at(1), QStringLiteral("PatientName"));
    // No row: only the names.
    n = 0;
    EXPECT_EQ(c().readRows(QString(sql).replace(QStringLiteral("ORDER BY"), QStringLiteral("WHERE id < 0 ORDER BY")), {}, [&](const RowView&) { ++n; }),
              whole.columnNames());
    EXPECT_EQ(n, 0);
}

// A reader that keeps values in types of its own learns from each value the
// type the whole-result reading gives it, on each backend: a number as an
// integer or a real, a stored date, text (also text that only looks like a
// date on a server), Null, and the other types.
TEST_P(ConnectionTest, EachValueReadFromTheStatementSaysTheTypeTheRecordSetGivesIt)
{
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name, amount, flag, at) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("PEÑA 😀"), 160.5, 1, QDateTime(QDate(2026, 12, 17), QTime(8, 30, 5))});
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name, amount, flag, at) VALUES (?, ?, ?, ?)"),
                {QStringLiteral(""), 70, QVariant(), QDateTime(QDate(2026, 1, 2), QTime(0, 0))});
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)"), {QVariant()});
    const QString sql = QStringLiteral(
        "SELECT id, name, amount, flag, at, CAST(amount AS REAL) AS r, CAST(id AS BIGINT) AS big, "
        "CAST('2026-12-17 08:30:05' AS VARCHAR(30)) AS datetext, CAST('12.5' AS VARCHAR(10)) AS numbertext, "
        "CAST('2026-12-17' AS DATE) AS d, NULL AS none, '' AS blank, (id > 0) AS yes "
        "FROM STATION..tbProbe ORDER BY id");
    auto kindOf = [](const QVariant& v) {
        if (v.isNull())
            return ValueKind::Null;
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            return ValueKind::Integer;
        case QMetaType::Double:
            return ValueKind::Real;
        case QMetaType::QDateTime:
            return ValueKind::DateTime;
        case QMetaType::QString:
            return ValueKind::Text;
        default:
            return ValueKind::Other;
        }
    };
    const RecordSet whole = c().query(sql);
    ASSERT_EQ(whole.recordCount(), 3);
    int n = 0;
    c().readRows(sql, {}, [&](const RowView& row) {
        ASSERT_EQ(row.columnCount(), whole.fieldCount());
        for (int column = 0; column < whole.fieldCount(); ++column) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(n).arg(whole.columnNames().at(column)).toStdString());
            const QVariant v = whole.valueAt(n, column);
            const ValueKind kind = row.kind(column);
            EXPECT_EQ(int(kind), int(kindOf(v)));
            QDate day;
            QTime time;
            switch (kind) {
            case ValueKind::Integer:
                EXPECT_EQ(row.integer(column), v.toLongLong());
                break;
            case ValueKind::Real:
                EXPECT_EQ(row.number(column), v.toDouble());
                break;
            case ValueKind::DateTime:
                ASSERT_TRUE(row.dateTime(column, day, time));
                EXPECT_EQ(QDateTime(day, time), v.toDateTime());
                break;
            case ValueKind::Text:
                EXPECT_EQ(QString::fromUtf8(row.utf8(column)), v.toString());
                break;
            case ValueKind::Null:
                EXPECT_TRUE(row.isNull(column));
                break;
            case ValueKind::Other:
                break;
            }
        }
        ++n;
    });
    EXPECT_EQ(n, 3);
    // The two that differ by backend: a yes/no is a type of its own on a
    // server and an integer on SQLite; date-like text is a date on SQLite.
    EXPECT_EQ(kindOf(whole.valueAt(0, whole.indexOf(QStringLiteral("yes")))),
              c().isPostgres() ? ValueKind::Other : ValueKind::Integer);
    EXPECT_EQ(kindOf(whole.valueAt(0, whole.indexOf(QStringLiteral("datetext")))),
              c().isPostgres() ? ValueKind::Text : ValueKind::DateTime);
}

// Every column type the schema uses, and Null of each, reads the same whether
// the statement runs as written or kept prepared (without values or with
// them), whole or row by row; on a server each comes in the type below.
TEST_P(ConnectionTest, EveryKindOfValueReadsAlikeRunAsWrittenOrKept)
{
    c().runScript(QStringLiteral(
        "CREATE TABLE STATION..tbKinds (id INTEGER, short VARCHAR(20), padded CHAR(5), long TEXT, small SMALLINT, "
        "whole INTEGER, big BIGINT, amount NUMERIC(12,2), real DOUBLE PRECISION, yes BOOLEAN, day DATE, at TIMESTAMP, "
        "clock TIME, bytes {{BLOB}});\n"));
    const QVariant none;
    const QByteArray bytes("a\0b\xff", 4);
    const QList<QVariantList> rows{
        {1, QStringLiteral("O'BRIEN PEÑA"), QStringLiteral("ab"), QStringLiteral("long 李 \U0001D11E"), 7, -42,
         qlonglong(9000000000), 12.5, 0.1, true, QDate(2026, 12, 17), QDateTime(QDate(2026, 12, 17), QTime(8, 30, 5)),
         QStringLiteral("08:30:05"), bytes},
        {2, none, none, none, none, none, none, none, none, none, none, none, none, none},
        {3, QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), 0, 2147483647, qlonglong(-9000000000), -0.01, -1.5e300,
         false, QDate(1900, 1, 1), QStringLiteral("2026-12-17 23:59:59.123456"), QStringLiteral("23:59:59"), QByteArray("")},
    };
    for (const QVariantList& row : rows)
        c().execute(QStringLiteral("INSERT INTO STATION..tbKinds VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, (? = 1), ?, ?, ?, ?)"), row);

    const QString sql = QStringLiteral("SELECT * FROM STATION..tbKinds ORDER BY id");
    const QString withValue = QStringLiteral("SELECT * FROM STATION..tbKinds WHERE id > ? ORDER BY id");
    const RecordSet written = c().query(sql);
    ASSERT_EQ(written.recordCount(), rows.size());
    const std::pair<const char*, RecordSet> ways[] = {{"kept", c().queryKept(sql)}, {"with a value", c().query(withValue, {0})}};
    for (const auto& [way, read] : ways) {
        SCOPED_TRACE(way);
        EXPECT_EQ(read.columnNames(), written.columnNames());
        ASSERT_EQ(read.recordCount(), written.recordCount());
        for (int r = 0; r < written.recordCount(); ++r)
            for (int column = 0; column < written.fieldCount(); ++column) {
                SCOPED_TRACE(QStringLiteral("row %1, %2").arg(r).arg(written.columnNames().at(column)).toStdString());
                const QVariant expected = written.valueAt(r, column), got = read.valueAt(r, column);
                EXPECT_EQ(got.typeId(), expected.typeId());
                EXPECT_EQ(got.isNull(), expected.isNull());
                EXPECT_EQ(got, expected);
            }
    }
    // Row by row: each value's kind, Null and text.
    auto stepped = [](QList<std::tuple<int, bool, QByteArray>>& out) {
        return [&out](const RowView& row) {
            for (int column = 0; column < row.columnCount(); ++column)
                out << std::tuple(int(row.kind(column)), row.isNull(column), row.utf8(column).toByteArray());
        };
    };
    QList<std::tuple<int, bool, QByteArray>> asWritten, kept, withValues;
    c().readRows(sql, {}, stepped(asWritten));
    c().readRowsKept(sql, stepped(kept));
    c().readRows(withValue, {0}, stepped(withValues));
    EXPECT_EQ(asWritten.size(), rows.size() * rows.front().size());
    EXPECT_EQ(kept, asWritten);
    EXPECT_EQ(withValues, asWritten);

    if (!c().isPostgres())
        return;
    struct Expected {
        const char* column;
        QMetaType::Type type;     // of the first and third rows' values
        QMetaType::Type nullType; // of the second row's Null
        QVariant first, third;
    };
    const Expected expected[] = {
        {"short", QMetaType::QString, QMetaType::QString, QStringLiteral("O'BRIEN PEÑA"), QStringLiteral("")},
        {"padded", QMetaType::QString, QMetaType::QString, QStringLiteral("ab   "), QStringLiteral("     ")},
        {"long", QMetaType::QString, QMetaType::QString, QStringLiteral("long 李 \U0001D11E"), QStringLiteral("")},
        {"small", QMetaType::Int, QMetaType::Int, 7, 0},
        {"whole", QMetaType::Int, QMetaType::Int, -42, 2147483647},
        {"big", QMetaType::ULongLong, QMetaType::LongLong, qulonglong(9000000000), qlonglong(-9000000000)},
        {"amount", QMetaType::Double, QMetaType::Double, 12.5, -0.01},
        {"real", QMetaType::Double, QMetaType::Double, 0.1, -1.5e300},
        {"yes", QMetaType::Bool, QMetaType::Bool, true, false},
        {"day", QMetaType::QDateTime, QMetaType::QDate, QDateTime(QDate(2026, 12, 17), QTime(0, 0)),
         QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {"at", QMetaType::QDateTime, QMetaType::QDateTime, QDateTime(QDate(2026, 12, 17), QTime(8, 30, 5)),
         QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59, 123))},
        {"clock", QMetaType::QTime, QMetaType::QTime, QTime(8, 30, 5), QTime(23, 59, 59)},
        {"bytes", QMetaType::QByteArray, QMetaType::QByteArray, bytes, QByteArray("")},
    };
    for (const Expected& k : expected) {
        SCOPED_TRACE(k.column);
        const RecordSet& read = ways[0].second;
        const QString column = QString::fromLatin1(k.column);
        EXPECT_EQ(read.valueAt(0, column).typeId(), k.type);
        EXPECT_EQ(read.valueAt(0, column), k.first);
        EXPECT_EQ(read.valueAt(1, column).typeId(), k.nullType);
        EXPECT_TRUE(read.valueAt(1, column).isNull());
        EXPECT_EQ(read.valueAt(2, column).typeId(), k.third.typeId());
        EXPECT_EQ(read.valueAt(2, column), k.third);
    }
}

// A session keeps a bounded set of prepared statements: past it the set starts
// again, what it held is released on the server (after the transaction that
// filled it), and every statement, old or new, still reads what it should.
TEST_P(ConnectionTest, StatementsPastTheKeptSetStillReadAndTheOldOnesAreReleased)
{
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (id, name) VALUES (?, ?)"), {1, QStringLiteral("one")});
    const auto read = [&](int k) {
        return c().query(QStringLiteral("SELECT name, %1 AS k FROM STATION..tbProbe WHERE id = ?").arg(k), {1});
    };
    constexpr int kStatements = 450;
    for (int k = 0; k < kStatements; ++k) {
        std::optional<Transaction> tx;
        if (k >= 150 && k < 300)
            tx.emplace(c());
        const RecordSet rs = read(k);
        ASSERT_EQ(rs.recordCount(), 1) << k;
        EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("one"));
        EXPECT_EQ(rs.value(QStringLiteral("k")).toInt(), k);
        if (tx)
            tx->commit();
    }
    EXPECT_EQ(read(0).value(QStringLiteral("k")).toInt(), 0);
    if (c().isPostgres())
        EXPECT_LT(c().query(QStringLiteral("SELECT COUNT(*) FROM pg_prepared_statements")).valueAt(0, 0).toInt(),
                  kStatements / 2);
}

TEST_P(ConnectionTest, DatesKeepTheirWallClockTimeWhateverTheServersTimeZone)
{
    if (c().isPostgres())
        c().execute(QStringLiteral("SET TIME ZONE 'Pacific/Kiritimati'")); // far from the workstation's zone
    const QDateTime at(QDate(2026, 12, 17), QTime(9, 15));
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (at) VALUES (?)"), {at});
    EXPECT_EQ(c().query(QStringLiteral("SELECT at FROM STATION..tbProbe")).value(QStringLiteral("at")).toDateTime(), at);
    EXPECT_EQ(c().query(QStringLiteral("SELECT id FROM STATION..tbProbe WHERE at = ?"), {at}).recordCount(), 1);
}

TEST_P(ConnectionTest, PinnedServerClockReachesSql)
{
    const QDateTime pinned(QDate(2027, 2, 3), QTime(14, 0));
    Connection::pinServerTime(pinned);
    EXPECT_EQ(c().serverNow(), pinned);
    const RecordSet rs = c().query(QStringLiteral("SELECT srv_now() AS n, fmt_mdy(srv_now()) AS d"));
    EXPECT_EQ(rs.value(QStringLiteral("n")).toDateTime(), pinned);
    EXPECT_EQ(rs.text(QStringLiteral("d")), QStringLiteral("02/03/2027"));
    Connection::unpinServerTime();
    EXPECT_LE(qAbs(c().serverNow().secsTo(QDateTime::currentDateTime())), 5);
}

TEST_P(ConnectionTest, AConnectionOpenedAgainKeepsItsSqlFunctions)
{
    Connection::pinServerTime(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    c().sqlDatabase().close();
    ASSERT_TRUE(c().reconnectIfBroken());
    const RecordSet rs = c().query(QStringLiteral("SELECT fmt_mdy(srv_now()) AS Today, upper(?) AS Name"),
                                   {QStringLiteral("peña")});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Today")), QStringLiteral("03/04/2026"));
    EXPECT_EQ(rs.text(QStringLiteral("Name")), QStringLiteral("PEÑA"));
}

TEST_P(ConnectionTest, FailedTransactionLeavesNothingBehind)
{
    try {
        Transaction tx(c());
        c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)"), {QStringLiteral("lost")});
        c().execute(QStringLiteral("INSERT INTO STATION..tbNoSuchTable (name) VALUES (?)"), {QStringLiteral("x")});
        tx.commit();
        FAIL() << "the second insert should fail";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.description().isEmpty());
    }
    EXPECT_EQ(c().query(QStringLiteral("SELECT id FROM STATION..tbProbe")).recordCount(), 0);
}

// Inserts held back and statements sent with the commit (one round trip on a
// server) end as statements sent one by one would: the reads see the held
// rows, each statement gives its rows, and a failure anywhere, in a held
// insert or a last statement, is reported as that statement's own and leaves
// nothing of the save behind, the connection usable afterwards.
TEST_P(ConnectionTest, HeldInsertsAndStatementsSentWithTheCommitEndAsStatementsSentOneByOne)
{
    const QString head = QStringLiteral("INSERT INTO STATION..tbProbe (id, name, amount, at) VALUES");
    const QString marks = QStringLiteral("(?, ?, ?, ?)");
    const QDateTime at(QDate(2026, 12, 17), QTime(8, 30, 5));
    c().execute(QStringLiteral("INSERT INTO STATION..tbCounter (kind, n) VALUES ('slip', 41)"));
    c().execute(head + QStringLiteral(" (100, 'earlier', 1, NULL)"));
    const Statement take{QStringLiteral("UPDATE STATION..tbCounter SET n = n + 1 WHERE kind = ? RETURNING n"), {QStringLiteral("slip")}};
    const Statement count{QStringLiteral("SELECT COUNT(*) AS lines, MAX(name) AS last, MAX(at) AS at FROM STATION..tbProbe "
                                         "WHERE amount >= ?"),
                          {2.5}};
    const Statement duplicate{head + QLatin1Char(' ') + marks, {100, QStringLiteral("again"), 3, at}};
    struct Case {
        const char* what;
        int heldId;                 // the held line's id (100 is taken)
        QList<Statement> withCommit;
        bool refused;
    };
    const Case cases[] = {
        {"all goes through", 1, {take, count}, false},
        {"a held insert is refused", 100, {take, count}, true},
        {"a statement sent with the commit is refused", 1, {take, duplicate}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c().execute(QStringLiteral("DELETE FROM STATION..tbProbe WHERE id <> 100"));
        c().execute(QStringLiteral("UPDATE STATION..tbCounter SET n = 41"));
        try {
            Transaction tx(c());
            c().holdInserts(true);
            EXPECT_EQ(c().insertRows(head, marks, {{k.heldId, QStringLiteral("held"), 2.5, at}, {k.heldId + 1, QStringLiteral("held too"), 2.5, at}}), 2);
            c().holdInserts(false);
            const QList<RecordSet> results = tx.commitAfter(k.withCommit);
            ASSERT_FALSE(k.refused) << "went through";
            ASSERT_EQ(results.size(), 2);
            EXPECT_EQ(results[0].valueAt(0, 0).toLongLong(), 42);
            EXPECT_EQ(results[1].value(QStringLiteral("lines")).toLongLong(), 2);
            EXPECT_EQ(results[1].text(QStringLiteral("last")), QStringLiteral("held too"));
            EXPECT_EQ(results[1].value(QStringLiteral("at")).toDateTime(), at);
        } catch (const DbError& e) {
            EXPECT_TRUE(k.refused) << e.description().toStdString();
            EXPECT_EQ(e.failure(), DbFailure::Constraint) << e.description().toStdString();
        }
        const int kept = k.refused ? 0 : 2;
        EXPECT_EQ(c().query(QStringLiteral("SELECT COUNT(*) AS n FROM STATION..tbProbe WHERE id <> 100")).value(QStringLiteral("n")).toInt(), kept);
        EXPECT_EQ(c().query(QStringLiteral("SELECT n FROM STATION..tbCounter")).valueAt(0, 0).toLongLong(), k.refused ? 41 : 42);
        // The connection takes the next save.
        Transaction next(c());
        c().execute(QStringLiteral("UPDATE STATION..tbCounter SET n = n + 1"));
        next.commit();
    }
}

// A statement sent with the commit that cannot be run at all (its table is
// not there) fails as itself each time it is sent, leaves nothing of its save
// behind, and the connection takes the next save.
TEST_P(ConnectionTest, AStatementSentWithTheCommitThatCannotRunFailsAsItselfEachTime)
{
    const QString insert = QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)");
    const Statement wrong{QStringLiteral("UPDATE STATION..tbNoSuchTable SET n = ? WHERE kind = ?"), {1, QStringLiteral("x")}};
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            Transaction tx(c());
            c().execute(insert, {QStringLiteral("lost")});
            tx.commitAfter({wrong});
            ADD_FAILURE() << "went through";
        } catch (const DbError& e) {
            EXPECT_EQ(e.failure(), DbFailure::Other) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("tbnosuchtable"), Qt::CaseInsensitive)) << e.description().toStdString();
        }
        EXPECT_EQ(c().query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbProbe")).valueAt(0, 0).toInt(), 0);
    }
    Transaction tx(c());
    c().execute(insert, {QStringLiteral("kept")});
    tx.commitAfter({{QStringLiteral("UPDATE STATION..tbProbe SET amount = ? WHERE name = ?"), {2, QStringLiteral("kept")}}});
    EXPECT_EQ(c().query(QStringLiteral("SELECT amount FROM STATION..tbProbe WHERE name = ?"), {QStringLiteral("kept")})
                  .valueAt(0, 0)
                  .toDouble(),
              2.0);
}

// A held insert of a save that ends without its commit is dropped with the
// save: the next statement does not send it.
TEST_P(ConnectionTest, AHeldInsertGoesWithTheSaveThatHeldIt)
{
    {
        Transaction tx(c());
        c().holdInserts(true);
        c().insertRows(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES"), QStringLiteral("(?)"), {{QStringLiteral("abandoned")}});
        c().holdInserts(false);
    }
    c().execute(QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)"), {QStringLiteral("kept")});
    const RecordSet rs = c().query(QStringLiteral("SELECT name FROM STATION..tbProbe"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("name")), QStringLiteral("kept"));
}

// A test's statement check fails the statements it picks, with its own
// error, on kept and one-off statements alike, and only while it lives.
TEST_P(ConnectionTest, AStatementCheckFailsWhatItPicksUntilItEnds)
{
    const QString insert = QStringLiteral("INSERT INTO STATION..tbProbe (name) VALUES (?)");
    {
        StatementCheck check([](const QString& sql) {
            if (sql.contains(QLatin1String("STATION..tbProbe")) && sql.startsWith(QLatin1String("INSERT")))
                throw DbError(QStringLiteral("disk full"));
        });
        try {
            c().execute(insert, {QStringLiteral("refused")});
            FAIL() << "the check should fail the insert";
        } catch (const DbError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("disk full"));
        }
        EXPECT_THROW(c().executeMany(insert, {{QStringLiteral("refused too")}}), DbError);
        EXPECT_EQ(c().query(QStringLiteral("SELECT COUNT(*) AS n FROM STATION..tbProbe")).text(QStringLiteral("n")),
                  QStringLiteral("0"));
    }
    c().execute(insert, {QStringLiteral("kept")});
    EXPECT_EQ(c().query(QStringLiteral("SELECT name FROM STATION..tbProbe")).text(QStringLiteral("name")), QStringLiteral("kept"));
}

// Statements are kept prepared for the session: the same text runs again with
// new values, after a failed save, and never reads from an old snapshot.
TEST_P(ConnectionTest, AKeptStatementRunsAgainWithNewValuesAndSeesOtherWorkstationsWrites)
{
    const QString insert = QStringLiteral("INSERT INTO STATION..tbProbe (name, amount) VALUES (?, ?)");
    const QString select = QStringLiteral("SELECT name FROM STATION..tbProbe WHERE amount >= ? ORDER BY name");
    c().execute(insert, {QStringLiteral("a"), 1});
    c().execute(insert, {QStringLiteral("b"), 2});
    EXPECT_EQ(c().query(select, {1}).recordCount(), 2);
    EXPECT_EQ(c().query(select, {2}).recordCount(), 1);

    const QString insertWithId = QStringLiteral("INSERT INTO STATION..tbProbe (id, name, amount) VALUES (?, ?, ?)");
    c().execute(insertWithId, {100, QStringLiteral("c"), 3});
    try {
        Transaction tx(c());
        c().execute(insert, {QStringLiteral("lost"), 3});
        c().execute(insertWithId, {100, QStringLiteral("same id"), 3});
        tx.commit();
        FAIL() << "a second row with id 100";
    } catch (const DbError&) {
    }
    c().execute(insertWithId, {101, QStringLiteral("d"), 4});
    EXPECT_EQ(c().query(select, {3}).valueAt(0, 0).toString(), QStringLiteral("c"));

    auto other = Connection::open(db->target());
    EXPECT_EQ(c().query(select, {1}).recordCount(), 4);
    other->execute(insert, {QStringLiteral("e"), 5});
    EXPECT_EQ(c().query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbProbe WHERE amount > ?"), {0}).valueAt(0, 0).toInt(), 5);
    // The other workstation's write waits for no reader left open here.
    Transaction tx(*other);
    other->execute(QStringLiteral("DELETE FROM STATION..tbProbe WHERE name = ?"), {QStringLiteral("a")});
    tx.commit();
    EXPECT_EQ(c().query(select, {1}).recordCount(), 4);

    // A read without values kept prepared the same way: each run reads the
    // rows as they stand, and holds nothing open between runs.
    const QString all = QStringLiteral("SELECT name FROM STATION..tbProbe ORDER BY name");
    EXPECT_EQ(c().queryKept(all).valueAt(0, 0).toString(), QStringLiteral("b"));
    other->execute(insert, {QStringLiteral("f"), 6});
    EXPECT_EQ(c().queryKept(all).recordCount(), 5);
    Transaction again(*other);
    other->execute(QStringLiteral("DELETE FROM STATION..tbProbe WHERE name = ?"), {QStringLiteral("b")});
    again.commit();
    const RecordSet kept = c().queryKept(all);
    EXPECT_EQ(kept.recordCount(), 4);
    EXPECT_EQ(kept.valueAt(0, 0).toString(), QStringLiteral("c"));
    QStringList stepped;
    c().readRowsKept(all, [&](const RowView& row) { stepped << QString::fromUtf8(row.utf8(0)); });
    EXPECT_EQ(stepped, (QStringList{QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}));
}

// A read with values binds each as a command with the same values writes it:
// every kind finds the row it wrote, and a Null text stays apart from "".
TEST_P(ConnectionTest, ValuesBoundToAReadFindWhatTheSameValuesWrote)
{
    struct Case {
        const char* what;
        const char* column;
        QVariant value;
    };
    const std::vector<Case> cases{
        {"text", "name", QStringLiteral("O'BRIEN 100% PEÑA_é 李")},
        {"empty text", "name", QStringLiteral("")},
        {"whole number", "flag", 7},
        {"long whole number", "amount", qlonglong(1234567890)},
        {"fraction", "amount", 12.5},
        {"yes/no", "flag", true},
        {"date and time", "at", QDateTime(QDate(2026, 12, 17), QTime(8, 30, 5))},
        {"day", "at", QDate(2026, 12, 18)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString column = QString::fromLatin1(k.column);
        const int id = c().query(QStringLiteral("INSERT INTO STATION..tbProbe (%1) VALUES (?) RETURNING id").arg(column),
                                 {k.value})
                           .valueAt(0, 0)
                           .toInt();
        const RecordSet found = c().query(QStringLiteral("SELECT id FROM STATION..tbProbe WHERE %1 = ?").arg(column), {k.value});
        ASSERT_EQ(found.recordCount(), 1);
        EXPECT_EQ(found.valueAt(0, 0).toInt(), id);
    }
    const QString isNull = QStringLiteral("SELECT COUNT(*) FROM STATION..tbProbe WHERE CAST(? AS VARCHAR(40)) IS NULL");
    EXPECT_EQ(c().query(isNull, {QString()}).valueAt(0, 0).toInt(), int(cases.size()));
    EXPECT_EQ(c().query(isNull, {QVariant()}).valueAt(0, 0).toInt(), int(cases.size()));
    EXPECT_EQ(c().query(isNull, {QStringLiteral("")}).valueAt(0, 0).toInt(), 0);
    // A read with fewer values than marks is refused, not run with stale ones.
    EXPECT_THROW(c().query(QStringLiteral("SELECT id FROM STATION..tbProbe WHERE name = ? AND flag = ?"), {QStringLiteral("x")}),
                 DbError);
}

// A read that fails part-way (a write it makes breaks a rule) leaves its
// kept statement ready: the same text runs again with other values.
TEST_P(ConnectionTest, AReadThatFailsRunsAgainWithOtherValues)
{
    const QString insert = QStringLiteral("INSERT INTO STATION..tbProbe (id, name) VALUES (?, ?) RETURNING id");
    EXPECT_EQ(c().query(insert, {100, QStringLiteral("first")}).valueAt(0, 0).toInt(), 100);
    try {
        c().query(insert, {100, QStringLiteral("same id")});
        FAIL() << "a second row with id 100";
    } catch (const DbError& e) {
        EXPECT_EQ(e.failure(), DbFailure::Constraint) << e.description().toStdString();
    }
    EXPECT_EQ(c().query(insert, {101, QStringLiteral("second")}).valueAt(0, 0).toInt(), 101);
    EXPECT_EQ(c().query(QStringLiteral("SELECT name FROM STATION..tbProbe WHERE id >= ? ORDER BY id"), {100}).recordCount(), 2);
    // The same text run as a command in between leaves it ready as well.
    c().execute(insert, {102, QStringLiteral("third")});
    EXPECT_EQ(c().query(insert, {103, QStringLiteral("fourth")}).valueAt(0, 0).toInt(), 103);
    EXPECT_EQ(c().query(QStringLiteral("SELECT name FROM STATION..tbProbe WHERE id >= ? ORDER BY id"), {100}).recordCount(), 4);
}

TEST_P(ConnectionTest, CounterHandsEveryNumberOutOnceAcrossConnections)
{
    c().execute(QStringLiteral("INSERT INTO STATION..tbCounter (kind, n) VALUES ('CS', 100)"));
    constexpr int perWorker = 25;
    QVector<qint64> taken;
    QMutex lock;
    auto worker = [&] {
        auto own = Connection::open(db->target());
        for (int i = 0; i < perWorker; ++i) {
            const qint64 n = own->takeNextNumber(QStringLiteral("STATION..tbCounter"), QStringLiteral("n"),
                                                 QStringLiteral("kind = ?"), {QStringLiteral("CS")});
            QMutexLocker l(&lock);
            taken << n;
        }
    };
    std::thread a(worker), b(worker), d(worker);
    a.join();
    b.join();
    d.join();
    std::sort(taken.begin(), taken.end());
    ASSERT_EQ(taken.size(), 3 * perWorker);
    for (int i = 0; i < taken.size(); ++i)
        EXPECT_EQ(taken[i], 101 + i);
}

TEST_P(ConnectionTest, UnknownProcedureAndBadSqlRaiseDbError)
{
    EXPECT_THROW(c().call(QStringLiteral("STATION..spNoSuchProcedure")), DbError);
    EXPECT_THROW(c().query(QStringLiteral("SELEC nonsense")), DbError);
    // The connection is still usable afterwards.
    EXPECT_EQ(c().query(QStringLiteral("SELECT 1 AS one")).text(QStringLiteral("one")), QStringLiteral("1"));
}

TEST(ConnectionOpen, RejectsAFileThatIsNotADatabase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("corrupt.sqlite"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    try {
        Connection::open(path);
        FAIL() << "a corrupt file must not open";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.description().contains(path));
    }
}

TEST(ConnectionOpen, ReportsAnUnreachableServerWithoutItsPassword)
{
    try {
        Connection::open(QStringLiteral("postgresql://dietary:s3cret@127.0.0.1:1/dietary"));
        FAIL() << "nothing listens on port 1";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.description().contains(QStringLiteral("s3cret")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("postgresql://dietary@127.0.0.1:1/dietary")));
    }
}

TEST(ConnectionOpen, AServerAddressWrittenInCapitalsIsStillAServerAndItsPasswordStaysOut)
{
    EXPECT_TRUE(Connection::isServerAddress(QStringLiteral("POSTGRESQL://dietary:s3cret@127.0.0.1:1/dietary")));
    EXPECT_TRUE(Connection::isServerAddress(QStringLiteral("Postgres://dietary@127.0.0.1/dietary")));
    EXPECT_FALSE(Connection::isServerAddress(QStringLiteral("/data/postgres-copy.sqlite")));
    try {
        Connection::open(QStringLiteral("POSTGRESQL://dietary:s3cret@127.0.0.1:1/dietary"));
        FAIL() << "nothing listens on port 1";
    } catch (const DbError& e) {
        EXPECT_FALSE(e.description().contains(QStringLiteral("s3cret")));
        EXPECT_TRUE(e.description().contains(QStringLiteral("postgresql://dietary@127.0.0.1:1/dietary")));
    }
}

TEST(RecordSet, ReadsByNameCaseInsensitiveAndRejectsMissingColumns)
{
    RecordSet rs({QStringLiteral("IDNum"), QStringLiteral("Diet")}, {{QStringLiteral("123"), QVariant()}});
    EXPECT_EQ(rs.text(QStringLiteral("idnum")), QStringLiteral("123"));
    EXPECT_TRUE(rs.isNull(QStringLiteral("DIET")));
    EXPECT_THROW(rs.value(QStringLiteral("Room")), DbError);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value(0), DbError);
}

TEST(RecordSet, TheLengthOfAValuesTextIsTheLengthOfTheTextShown)
{
    const QDate day(2026, 3, 9);
    const QList<QVariant> values{
        QVariant(), QVariant(QMetaType::fromType<QString>()), QStringLiteral(""), QStringLiteral("DELA CRUZ, JUAN"),
        qlonglong(42), 160.5, QDate(2026, 12, 31),
        QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(0, 0, 1)), QDateTime(day, QTime(0, 30)),
        QDateTime(day, QTime(9, 5, 7)), QDateTime(day, QTime(10, 0)), QDateTime(day, QTime(12, 0)),
        QDateTime(day, QTime(13, 15)), QDateTime(day, QTime(21, 59, 59)), QDateTime(day, QTime(22, 0)),
        QDateTime(day, QTime(23, 59, 59))};
    for (const QVariant& v : values)
        EXPECT_EQ(RecordSet::displayLength(v), RecordSet::displayText(v).size()) << RecordSet::displayText(v).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, ConnectionTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace

namespace {

// The libpq options of a postgresql:// address are honoured: a workstation
// that asks for TLS is refused by a server without it instead of connecting
// in the clear, and the other options reach the session.
TEST(ConnectionOptions, TheAddressOptionsReachTheServer)
{
    const QString admin = qEnvironmentVariable("DIETARY_TEST_PG");
    if (admin.isEmpty())
        GTEST_SKIP() << "no PostgreSQL server for the tests";
    try {
        suite::db::Connection::open(admin + QStringLiteral("?sslmode=require"));
        ADD_FAILURE() << "connected without TLS although the address requires it";
    } catch (const suite::db::DbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("SSL"))) << e.description().toStdString();
    }
    auto c = suite::db::Connection::open(admin + QStringLiteral("?sslmode=prefer&application_name=dietary%20ward%203"));
    EXPECT_EQ(c->query(QStringLiteral("SELECT current_setting('application_name') AS name")).text(QStringLiteral("name")),
              QStringLiteral("dietary ward 3"));
    EXPECT_THROW(suite::db::Connection::open(admin + QStringLiteral("?bad%20key=1")), suite::db::DbError);
}

} // namespace
