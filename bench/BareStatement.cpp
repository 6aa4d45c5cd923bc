/*
 * Prepares a piece of work's own SQL directly through sqlite3 or libpq, on the program's open
 * connection, and times it beside that work. besideBare runs the work once to collect its
 * statements, prepares each as a BareStatement, and hands both sides to sideBySide, which
 * alternates them and returns a median for each. A BareStatement holds either m_sqlite or
 * m_server, chosen from the backend when it is built, and its run branches on that. The connection
 * is borrowed, so these objects have to be destroyed while it is still open.
 */
#include "BareStatement.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

namespace bench {

using suite::db::Backend;
using suite::db::Connection;

namespace {

// A value as the program binds it: dates as the wall-clock text it sends,
// yes/no as 1/0; anything else as it is.
QVariant boundAsProgram(const QVariant& v)
{
    // A null variant can still carry a type such as QDate, so without this test the switch would
    // turn it into text and a value would be bound instead of NULL.
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v;
    }
}

// What was read goes here, so that the reading is not left out.
volatile qint64 g_read = 0;

[[noreturn]] void fail(const QString& what)
{
    throw suite::db::DbError(QStringLiteral("bare statement: ") + what);
}

} // namespace

struct BareStatement::Sqlite {
    sqlite3_stmt* statement = nullptr;
    // sqlite3_finalize does nothing on a null pointer, so this also holds when the prepare failed
    // and the constructor threw.
    ~Sqlite() { sqlite3_finalize(statement); }
};

struct BareStatement::Server {
    PGconn* session = nullptr; // the program's
    QByteArray name;           // of the prepared statement
    // The session is the program's and stays open; only the named statement is dropped. PQexec
    // returns a result that has to be freed even though nobody reads it.
    ~Server() { PQclear(PQexec(session, ("DEALLOCATE " + name).constData())); }
};

BareStatement::BareStatement(const HospitalDatabase& db, const QString& sql)
{
    const QByteArray text = Connection::mapNames(sql, db.backend).toUtf8();
    // The program's own handle, so its session settings and SQL functions
    // are there too: its statement cache is dropped once here and fills
    // again on its next runs.
    const QVariant handle = db.connection->sqlDatabase().driver()->handle();
    if (db.backend == Backend::SQLite) {
        // The variant's data is an untyped pointer, so the type name is checked before the cast; a
        // wrong cast would not be noticed.
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
            fail(QStringLiteral("no SQLite handle"));
        sqlite3* h = *static_cast<sqlite3* const*>(handle.data());
        m_sqlite = std::make_unique<Sqlite>();
        if (sqlite3_prepare_v3(h, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_sqlite->statement,
                               nullptr)
            != SQLITE_OK)
            fail(QString::fromUtf8(sqlite3_errmsg(h)));
        return;
    }
    // PGconn is a typedef of pg_conn, so the driver's handle may carry either name.
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        fail(QStringLiteral("no server session"));
    m_server = std::make_unique<Server>();
    m_server->session = *static_cast<PGconn* const*>(handle.data());
    // Server-side statement names are shared by the whole session; the object's address in hex
    // keeps those of BareStatements alive together apart.
    m_server->name = "bare_" + QByteArray::number(quintptr(this), 16);
    int marks = 0;
    // libpq takes numbered parameters ($1, $2) instead of "?". The count is not needed here,
    // because run passes the number of its values.
    const QByteArray numbered = Connection::numberedMarks(QString::fromUtf8(text), marks);
    PGresult* prepared = PQprepare(m_server->session, m_server->name.constData(), numbered.constData(), 0, nullptr);
    // The status is read before PQclear frees the result. The error text below comes from the
    // session, so it is still there afterwards.
    const bool ok = PQresultStatus(prepared) == PGRES_COMMAND_OK;
    PQclear(prepared);
    if (!ok)
        fail(QString::fromUtf8(PQerrorMessage(m_server->session)));
}

BareStatement::~BareStatement() = default;

int BareStatement::run(const QVariantList& values)
{
    int rows = 0;
    qint64 read = 0;
    if (m_sqlite) {
        sqlite3_stmt* s = m_sqlite->statement;
        // Owns the UTF-8 bytes that SQLITE_STATIC tells SQLite not to copy, so it has to outlive
        // the stepping and the clearing of the bindings.
        std::vector<QByteArray> texts;
        texts.reserve(values.size());
        for (int i = 0; i < values.size(); ++i) {
            const QVariant v = boundAsProgram(values[i]);
            if (v.isNull())
                sqlite3_bind_null(s, i + 1);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(s, i + 1, v.toDouble());
            else {
                texts.push_back(v.toString().toUtf8());
                sqlite3_bind_text(s, i + 1, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
            }
        }
        const int columns = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            ++rows;
            // Every value as text, as the server hands its values over
            // and as the database's own clients read them.
            for (int c = 0; c < columns; ++c)
                if (sqlite3_column_type(s, c) != SQLITE_NULL)
                    read += (sqlite3_column_text(s, c) != nullptr) + sqlite3_column_bytes(s, c);
        }
        // A stepped statement must be reset before it can be bound again. Resetting keeps the old
        // bindings, so they are cleared separately, before the bytes they point to go away.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    } else {
        std::vector<QByteArray> texts;
        std::vector<const char*> pointers;
        texts.reserve(values.size());
        for (const QVariant& value : values) {
            const QVariant v = boundAsProgram(value);
            // A null adds an empty entry here and a null pointer below, which libpq sends as NULL;
            // an empty string has a real pointer and stays an empty string.
            texts.push_back(v.isNull() ? QByteArray() : v.toString().toUtf8());
            pointers.push_back(v.isNull() ? nullptr : texts.back().constData());
        }
        PGresult* r = PQexecPrepared(m_server->session, m_server->name.constData(), int(pointers.size()), pointers.data(), nullptr, nullptr, 0);
        // A statement that writes answers without rows.
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
            // The message belongs to the result, so it is copied out before the result is freed.
            const QString why = QString::fromUtf8(PQresultErrorMessage(r));
            PQclear(r);
            fail(why);
        }
        rows = PQntuples(r);
        const int columns = PQnfields(r);
        // Takes each value's length and looks at its first byte, so the text is really touched. A
        // command without rows has a count of 0 and skips this.
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c)
                read += PQgetisnull(r, row, c) ? 0 : PQgetlength(r, row, c) + (*PQgetvalue(r, row, c) != 0);
        PQclear(r);
    }
    g_read = g_read + read;
    return rows;
}

BareStatements::BareStatements(const HospitalDatabase& db, const QStringList& statements)
{
    for (const QString& sql : statements) {
        m_statements.push_back(std::make_unique<BareStatement>(db, sql));
        int marks = 0;
        // Called only for the count it leaves in marks, which tells run how many values belong to
        // this statement.
        Connection::numberedMarks(sql, marks);
        m_marks.push_back(marks);
    }
}

int BareStatements::marks() const
{
    int all = 0;
    for (const int m : m_marks)
        all += m;
    return all;
}

int BareStatements::run(const QVariantList& values)
{
    int rows = 0;
    qsizetype next = 0;
    for (size_t i = 0; i < m_statements.size(); ++i) {
        // Statements with 2 and 1 marks given three values take values 0 and 1, then value 2.
        rows += m_statements[i]->run(values.mid(next, m_marks[i]));
        next += m_marks[i];
    }
    return rows;
}

SideBySide sideBySide(int rounds, int runs, const std::function<void(int)>& work, const std::function<void(int)>& bare)
{
    // Numbers the runs through all rounds: with 30 runs, round 2 passes 60 to 89. Both sides get
    // the same numbers in a round, so they do the same work. runs must be at least 1.
    const auto mean = [runs](const std::function<void(int)>& body, int round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < runs; ++i)
            body(round * runs + i);
        return double(t.nsecsElapsed()) / 1e6 / runs;
    };
    for (int i = 0; i < std::min(runs, 20); ++i) {
        work(i);
        bare(i);
    }
    std::vector<double> workMs, bareMs;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            workMs.push_back(mean(work, round));
            bareMs.push_back(mean(bare, round));
        } else {
            bareMs.push_back(mean(bare, round));
            workMs.push_back(mean(work, round));
        }
    }
    const auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        // The middle of the sorted means: index 4 of 9 rounds, the upper of the two middle ones
        // for an even count. There must be at least one round.
        return v[v.size() / 2];
    };
    return {median(workMs), median(bareMs)};
}

SideBySide besideBare(const HospitalDatabase& db, int rounds, int runs, const std::function<void()>& work,
                      const QVariantList& values)
{
    return besideBare(db, rounds, runs, [&](int) { work(); }, [&](int) { return values; });
}

SideBySide besideBare(const HospitalDatabase& db, int rounds, int runs, const std::function<void(int)>& work,
                      const std::function<QVariantList(int)>& values)
{
    // Run 0 is really carried out here, untimed, so anything it writes is written once more than
    // the timed runs account for.
    BareStatements bare(db, statementsOf([&] { work(0); }));
    return sideBySide(rounds, runs, work, [&](int i) { bare.run(values(i)); });
}

} // namespace bench
