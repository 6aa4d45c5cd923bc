#pragma once
#include "suite/db/DbError.h"
#include "suite/db/RecordSet.h"

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QSqlError;
struct sqlite3_stmt;
struct pg_conn;
struct pg_result;

namespace suite::db {

enum class Backend { SQLite, PostgreSQL };

// How a connection opens its database. A read-only one looks without
// changing anything: a SQLite file keeps its journal mode and gains no files.
enum class OpenMode { ReadWrite, ReadOnly };

// The type a value of a whole-result reading (RecordSet) has, for a reader
// of long results that keeps its values in types of its own and must show
// them as that reading would: a number kept as an integer or as a real, a
// date (a stored one on SQLite, a date or timestamp column on a server), or
// text. Other is what it keeps in any other type (a yes/no, bytes, a time
// of day).
enum class ValueKind { Null, Integer, Real, Text, DateTime, Other };

// One row of a result as the statement holds it, for readers of long results
// that keep the values in types of their own: nothing is converted until it
// is asked for, and text comes as the statement's own UTF-8 bytes, valid
// until the next row.
class RowView {
public:
    int columnCount() const;
    ValueKind kind(int column) const;
    bool isNull(int column) const;
    // The value as text (a number as the database writes it); empty for Null.
    QByteArrayView utf8(int column) const;
    // 0 for Null or for text that is no number.
    double number(int column) const;
    qint64 integer(int column) const;
    // A date and time as stored, without a time zone; false for Null or for
    // text that is no date.
    bool dateTime(int column, QDate& day, QTime& time) const;

private:
    friend class Connection;
    sqlite3_stmt* m_sqlite = nullptr;
    const void* m_serverResult = nullptr; // the server's result, PGresult
    int m_serverRow = 0;
};

// A statement and the values of its "?" marks, for statements sent together.
struct Statement {
    QString sql;
    QVariantList params;
};

// The one open connection of a login, standing in for the suite's ADO
// connection. SQL text keeps the suite's DATABASE..object names; they are
// mapped here for the backend (a schema in PostgreSQL, a prefixed table in the
// single SQLite file). Every value travels as a bound parameter ("?" marks).
class Connection {
public:
    // `target` is a SQLite file path or a postgresql://user:password@host:port/db
    // URL. Throws DbError with a plain description when the database cannot be
    // opened or is not a database.
    static std::shared_ptr<Connection> open(const QString& target, OpenMode mode = OpenMode::ReadWrite);
    // Whether `target` names a server (a postgresql:// or postgres:// URL, the
    // scheme in any case) rather than a SQLite file.
    static bool isServerAddress(const QString& target);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Backend backend() const { return m_backend; }
    bool isPostgres() const { return m_backend == Backend::PostgreSQL; }

    // What other components are given to open their own connection: the
    // target without any password.
    QString connectionString() const { return m_publicTarget; }
    QString serverName() const { return m_serverName; }
    QString databaseName() const { return m_databaseName; }
    QString userId() const { return m_userId; }
    // The server log-on handed to the report engine; never shown or logged.
    QString serverPassword() const { return m_password; }

    // Whether the table `name` (written DATABASE..table) exists.
    bool hasTable(const QString& name);
    // Whether the database holds any table at all.
    bool hasAnyTable();

    // Runs a query and reads it whole.
    RecordSet query(const QString& sql, const QVariantList& params = {});
    // As query(), for a read without values that is run again and again (a
    // window's list): its statement is prepared once per session, as one with
    // values is, so that the server plans it once instead of at every run.
    RecordSet queryKept(const QString& sql);
    // Runs a query and hands each row to `take` as it is read, making no
    // value object per cell (a long list kept in types of its own); returns
    // the result's column names.
    QStringList readRows(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& take);
    // As readRows(), for a read without values kept prepared as queryKept() keeps it.
    QStringList readRowsKept(const QString& sql, const std::function<void(const RowView&)>& take);
    // Runs a command; returns the number of rows it touched.
    int execute(const QString& sql, const QVariantList& params = {});
    // Inserts `rows` with as few statements as the backend allows: `head` is
    // "INSERT INTO table (columns) VALUES" and `rowMarks` one row's values,
    // such as "(?, ?, srv_now())". Returns the number of rows inserted.
    int insertRows(const QString& head, const QString& rowMarks, const QVector<QVariantList>& rows);
    // While held (on a server, inside a transaction), insertRows() queues its
    // statements instead of sending them and counts their rows as inserted;
    // they go to the server with the connection's next statement, in the same
    // round trip, and a failure among them is that statement's. Turning it
    // off sends nothing: what is held still goes with the next statement. A
    // rollback drops it.
    void holdInserts(bool on);
    // Runs one command for each parameter row, prepared once (bulk loading).
    void executeMany(const QString& sql, const QVector<QVariantList>& rows);
    // Runs one of the suite's stored procedures by its full name
    // ("STATION..spDiet_LoadPending").
    RecordSet call(const QString& procedure, const QVariantList& args = {});

    void beginTransaction();
    void commit();
    // Runs `statements` in order, then commits, and returns each statement's
    // rows. On a server the statements and the COMMIT go in one round trip:
    // rows they lock are released as soon as the server is through, never
    // held while the workstation answers. A statement that fails rolls the
    // transaction back and throws as it would alone. Inside a nested
    // transaction they run one by one and the outer transaction commits.
    QList<RecordSet> commitAfter(const QList<Statement>& statements);
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }
    // Inside a transaction: holds the table's write lock until it ends, so
    // what the transaction read of the table stays true while it writes
    // (SQLite transactions already begin with the write lock).
    void lockTableForWriting(const QString& table);

    // Takes the next number of a one-row counter atomically: adds one to
    // `column` of the row(s) matching `where` and returns the new value, in
    // one statement, so two workstations never get the same number.
    qint64 takeNextNumber(const QString& table, const QString& column,
                          const QString& where = QString(), const QVariantList& params = {});

    // The next free code of a code table whose codes are text: one more than
    // the largest all-digit code ("A1", "1.5" or "-" are never counted), "1"
    // when there is none. Call it inside the transaction that then writes the
    // row: it holds the table's write lock until that transaction ends, so a
    // second workstation numbering the same table waits and takes the next.
    QString takeNextCode(const QString& table, const QString& column);

    // The server's clock (GETDATE()); SQL text reads it as srv_now(), and
    // fmt_mdy(x) gives "MM/DD/YYYY" text. Tests pin it process-wide.
    QDateTime serverNow();
    static void pinServerTime(const QDateTime& at);
    static void unpinServerTime();

    // Maps DATABASE..object and Database.dbo.object names for this backend.
    QString mapNames(const QString& sql) const;
    static QString mapNames(const QString& sql, Backend backend);
    // A mapped statement with its "?" marks numbered $1, $2, ... as the
    // server's own parameters (marks inside quotes are text); `marks` takes
    // their number.
    static QByteArray numberedMarks(const QString& sql, int& marks);

    // "(?, ?, ?)": the marks of an IN list of `n` bound values.
    static QString inList(qsizetype n);

    // `text` escaped for LIKE ... ESCAPE '\', so "%" and "_" match themselves.
    static QString escapeLike(const QString& text);

    // Creates the schema's databases and runs a DDL script of statements
    // separated by ";" at the end of a line.
    void runScript(const QString& script);
    // The statements of such a script for `backend`: comment lines and the
    // other backend's lines left out, its placeholders filled in.
    static QStringList scriptStatements(const QString& script, Backend backend);

    // The raw handle, for tests that break the connection on purpose: the
    // prepared statements are dropped, since the handle may be closed.
    QSqlDatabase& sqlDatabase()
    {
        dropStatements();
        return m_db;
    }
    bool isOpen() const;
    // A server connection that was lost (the server restarted, the network
    // went away) stays broken: this opens it again when a probe fails.
    // Returns true when the connection answers afterwards.
    bool reconnectIfBroken();
    // For tests of a save cut off at its end: the next COMMIT goes through,
    // then the session is closed and the commit fails as a lost connection.
    void loseConnectionAfterNextCommit() { m_loseAfterCommit = true; }

private:
    RecordSet queryRetried(const QString& sql, const QVariantList& params, bool keep);
    RecordSet queryOnce(const QString& sql, const QVariantList& params, bool keep);
    RecordSet querySqliteStatement(const QString& sql, const QVariantList& params);
    QStringList readRowsRetried(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& take,
                                bool keep);
    QStringList readRowsOnce(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& take,
                             bool& tookAny, bool keep);
    // Reads the rest of a SQLite result straight from its statement.
    void readSqliteRows(sqlite3_stmt* statement, int columns, QVector<QVariantList>& rows);
    Connection() = default;
    QVariant bindValue(const QVariant& v) const;
    QVariant readValue(const QVariant& v) const;
    void syncPinnedTime();
    void prepareSqlite();
    void preparePostgres();
    // Runs one statement; one with values goes through the prepared
    // statement of its text, prepared once per session.
    QSqlQuery& run(const QString& sql, const QVariantList& params, std::optional<QSqlQuery>& oneOff, bool keep = false);
    // The statement kept for the session for this text, prepared on first use.
    QSqlQuery& keptStatement(const QString& sql);
    // Forgets the session's prepared statements, named ones too; every close
    // or reopening of the session comes through here first.
    void dropStatements(bool sessionGone = false);
    // What a statement sent with others gave back.
    struct SentOutcome {
        RecordSet rows;
        int affected = 0;
    };
    // On a server: sends `statements` (then a COMMIT) in one round trip,
    // their checks already run; nothing when the client library or the
    // session cannot take statements that way (then nothing was sent).
    std::optional<QList<SentOutcome>> sendTogether(const QList<Statement>& statements, bool thenCommit);
    // The held inserts, alone or with one more statement (whose check has
    // run); nothing when that statement still has to run on its own.
    void sendHeldInserts();
    std::optional<SentOutcome> sendWithHeldInserts(const QString& sql, const QVariantList& params);
    // A statement prepared on the server's session under a name of this
    // connection's own (runPrepared, sendTogether).
    struct NamedStatement {
        QByteArray name;
        std::optional<QStringList> columns; // once its first run described them
    };
    // Before named statements are used on `session`: releases the names
    // dropped from the set once the session is outside a transaction. (Every
    // close of the session drops the names, in dropStatements.)
    void tidyNamedStatements(pg_conn* session);
    // A new name for this text, to be prepared; past the number a session
    // keeps, the set starts again.
    NamedStatement& newNamedStatement(const QString& sql);
    // A server's result, cleared when it goes.
    struct ServerResultClear {
        void operator()(pg_result* result) const;
    };
    using ServerResult = std::unique_ptr<pg_result, ServerResultClear>;
    // On a server: runs a statement with values, or a kept one (its check
    // run already), straight through the client library on the driver's
    // session, prepared once per session under a name of this connection's
    // own, and hands its whole result over with its column names; nothing
    // when it cannot go that way (then nothing was sent).
    ServerResult runPrepared(const QString& sql, const QVariantList& params, QStringList& columns);
    // A statement whose check has run already.
    int executeChecked(const QString& sql, const QVariantList& params);
    RecordSet queryChecked(const QString& sql, const QVariantList& params);
    // After a COMMIT that went through: the test hook that loses the session.
    void loseSessionIfAsked();
    // The error of a failed statement, classed by what happened: a plain
    // sentence first, then the driver's words.
    DbError failureOf(const QSqlError& error);
    DbFailure postgresFailure(const QSqlError& error);
    QStringList columnNames(const QSqlRecord& record, const QString& sql) const;

    QSqlDatabase m_db;
    QString m_qtName;
    Backend m_backend = Backend::SQLite;
    QString m_publicTarget;
    QString m_serverName;
    QString m_databaseName;
    QString m_userId;
    QString m_password;
    QString m_appliedPin;
    mutable QHash<QString, QStringList> m_columnSpellings; // query text -> column names as written
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> m_statements; // query text -> its prepared statement
    std::unordered_map<QString, NamedStatement> m_namedStatements; // query text -> its statement on the session
    QList<QByteArray> m_namedToRelease; // trimmed from the set, still on the server
    quint64 m_namedCount = 0;
    int m_transactionDepth = 0;
    bool m_loseAfterCommit = false;
    bool m_holdingInserts = false;
    QList<Statement> m_heldInserts;
    int m_checksRun = 0; // > 0: the statement about to run was checked already
    bool m_readOnly = false;
};

using ConnectionPtr = std::shared_ptr<Connection>;

// RAII transaction: rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c) : m_c(c) { m_c.beginTransaction(); }
    ~Transaction() { if (!m_done) { try { m_c.rollback(); } catch (...) {} } }
    void commit() { m_c.commit(); m_done = true; }
    QList<RecordSet> commitAfter(const QList<Statement>& statements)
    {
        QList<RecordSet> results = m_c.commitAfter(statements);
        m_done = true;
        return results;
    }

private:
    Connection& m_c;
    bool m_done = false;
};

// The suite's database names, in the order the schema creates them.
const QStringList& suiteDatabases();

} // namespace suite::db
