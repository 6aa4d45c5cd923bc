#include "suite/db/Connection.h"
#include "suite/db/ServerFunctions.h"
#include "suite/db/ProcedureRegistry.h"
#include "suite/db/StorableText.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <type_traits>
#include <utility>
#include <mutex>
#include <optional>
#include <dlfcn.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace suite::db {

namespace {

// The server client's calls, looked up in the client library the database
// driver loads for a server connection. Linked into the programs, the
// library and the many it needs would be loaded at every start, also where
// only SQLite is used. Most are for statements sent together (a pipeline).
struct ServerPipeline {
    decltype(&PQenterPipelineMode) enterPipelineMode = nullptr;
    decltype(&PQexitPipelineMode) exitPipelineMode = nullptr;
    decltype(&PQpipelineSync) pipelineSync = nullptr;
    decltype(&PQsendQueryParams) sendQueryParams = nullptr;
    decltype(&PQsendPrepare) sendPrepare = nullptr;
    decltype(&PQsendQueryPrepared) sendQueryPrepared = nullptr;
    decltype(&PQgetResult) getResult = nullptr;
    decltype(&PQresultStatus) resultStatus = nullptr;
    decltype(&PQresultErrorMessage) resultErrorMessage = nullptr;
    decltype(&PQresultErrorField) resultErrorField = nullptr;
    decltype(&PQclear) clear = nullptr;
    decltype(&PQntuples) ntuples = nullptr;
    decltype(&PQnfields) nfields = nullptr;
    decltype(&PQfname) fname = nullptr;
    decltype(&PQftype) ftype = nullptr;
    decltype(&PQstatus) status = nullptr;
    decltype(&PQtransactionStatus) transactionStatus = nullptr;
    decltype(&PQerrorMessage) errorMessage = nullptr;
    decltype(&PQcmdTuples) cmdTuples = nullptr;
    // For a statement prepared by name and run alone.
    decltype(&PQprepare) prepare = nullptr;
    decltype(&PQexecPrepared) execPrepared = nullptr;
    decltype(&PQexec) exec = nullptr;
    decltype(&PQunescapeBytea) unescapeBytea = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
    // For reading a result's rows.
    decltype(&PQgetisnull) getisnull = nullptr;
    decltype(&PQgetvalue) getvalue = nullptr;
    decltype(&PQgetlength) getlength = nullptr;
    bool found() const
    {
        return enterPipelineMode && exitPipelineMode && pipelineSync && sendQueryParams && sendPrepare && sendQueryPrepared
               && common();
    }
    bool preparedFound() const
    {
        return prepare && execPrepared && exec && unescapeBytea && freemem && common() && rowReadersFound();
    }
    bool rowReadersFound() const { return getisnull && getvalue && getlength && nfields && ftype; }

private:
    bool common() const
    {
        return getResult && resultStatus && resultErrorMessage && resultErrorField && clear && ntuples && nfields && fname
               && ftype && status && transactionStatus && errorMessage && cmdTuples;
    }
};

const ServerPipeline& serverPipeline()
{
    static const ServerPipeline calls = [] {
        ServerPipeline p;
        if (void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL)) {
            const auto look = [library](auto& call, const char* name) {
                call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            };
            look(p.enterPipelineMode, "PQenterPipelineMode");
            look(p.exitPipelineMode, "PQexitPipelineMode");
            look(p.pipelineSync, "PQpipelineSync");
            look(p.sendQueryParams, "PQsendQueryParams");
            look(p.sendPrepare, "PQsendPrepare");
            look(p.sendQueryPrepared, "PQsendQueryPrepared");
            look(p.getResult, "PQgetResult");
            look(p.resultStatus, "PQresultStatus");
            look(p.resultErrorMessage, "PQresultErrorMessage");
            look(p.resultErrorField, "PQresultErrorField");
            look(p.clear, "PQclear");
            look(p.ntuples, "PQntuples");
            look(p.nfields, "PQnfields");
            look(p.fname, "PQfname");
            look(p.ftype, "PQftype");
            look(p.status, "PQstatus");
            look(p.transactionStatus, "PQtransactionStatus");
            look(p.errorMessage, "PQerrorMessage");
            look(p.cmdTuples, "PQcmdTuples");
            look(p.prepare, "PQprepare");
            look(p.execPrepared, "PQexecPrepared");
            look(p.exec, "PQexec");
            look(p.unescapeBytea, "PQunescapeBytea");
            look(p.freemem, "PQfreemem");
            look(p.getisnull, "PQgetisnull");
            look(p.getvalue, "PQgetvalue");
            look(p.getlength, "PQgetlength");
        }
        return p;
    }();
    return calls;
}

// The driver's session with the server; null on SQLite, or when the driver
// does not hand it over.
PGconn* serverSessionOf(const QSqlDatabase& db)
{
    const QVariant handle = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // The driver names the client library's session type by its struct.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.data());
}

// The driver leaves the end of its last statement's result unread until it
// runs the next (the statement was finished): it is read here instead.
void readDriversRest(const ServerPipeline& pq, PGconn* session)
{
    while (pq.transactionStatus(session) == PQTRANS_ACTIVE) {
        PGresult* rest = pq.getResult(session);
        if (!rest)
            break;
        pq.clear(rest);
    }
}

// Whether a bound value (as bindValue gives it) is Null as the driver binds
// it: a null text or null bytes too.
bool boundNull(const QVariant& v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && static_cast<const QString*>(v.constData())->isNull())
           || (v.typeId() == QMetaType::QByteArray && static_cast<const QByteArray*>(v.constData())->isNull());
}

// A bound value (as bindValue gives it) as text, as the server reads it;
// false for a kind only the driver writes.
bool serverText(const QVariant& v, QByteArray& text, bool& isNull)
{
    isNull = boundNull(v);
    switch (isNull ? QMetaType::UnknownType : v.typeId()) {
    case QMetaType::UnknownType:
        text = QByteArray();
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        text = v.toString().toUtf8();
        return true;
    case QMetaType::Double:
        text = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        return true;
    default:
        return false;
    }
}

// A statement the server refused (or no answer at all: the session went
// away), worded as the driver words it.
QSqlError serverError(const ServerPipeline& pq, PGconn* session, const PGresult* result, const char* what)
{
    const QString state = result ? QString::fromLatin1(pq.resultErrorField(result, PG_DIAG_SQLSTATE)) : QString();
    const QString message = QString::fromUtf8(result ? pq.resultErrorMessage(result) : pq.errorMessage(session));
    const bool lost = !result || pq.status(session) == CONNECTION_BAD;
    return QSqlError(QStringLiteral("QPSQL: ") + QLatin1String(what),
                     message + (state.isEmpty() ? QString() : QStringLiteral("(%1)").arg(state)),
                     lost ? QSqlError::ConnectionError : QSqlError::StatementError, state);
}

// The column names of a server result, as the driver's record gives them.
QSqlRecord recordOf(const ServerPipeline& pq, const PGresult* result)
{
    QSqlRecord record;
    for (int i = 0; i < pq.nfields(result); ++i)
        record.append(QSqlField(QString::fromUtf8(pq.fname(result, i))));
    return record;
}

// The start of every error text of a connection that lost its server.
constexpr const char* kConnectionLost = "The connection to the database was lost.";
// Prepared statements kept per session; past this many the set starts again.
constexpr int kKeptStatements = 200;

thread_local int t_quietStatementRelease = 0;
QtMessageHandler g_outerMessageHandler = nullptr;

void quietStatementRelease(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (t_quietStatementRelease > 0 && type == QtWarningMsg && message.startsWith(QLatin1String("Unable to free statement")))
        return;
    if (g_outerMessageHandler)
        g_outerMessageHandler(type, context, message);
    else
        qt_message_output(type, context, message);
}

void installQuietStatementRelease()
{
    static std::once_flag once;
    std::call_once(once, [] { g_outerMessageHandler = qInstallMessageHandler(quietStatementRelease); });
}

// Every date read becomes local wall-clock time, which the C library works
// out from the zone file. Without TZ it looks at that file again, a system
// call, for every date; a long list holds thousands. Naming the same file
// once has it read once.
void nameTheLocalZoneOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
            qputenv("TZ", ":/etc/localtime");
    });
}
} // namespace


namespace {

QAtomicInt g_connectionCounter;
std::optional<QDateTime> g_pinnedServerTime;

const QString kSqliteDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");


// One code unit of date text, whether the text is the program's or the
// statement's own UTF-8.
char16_t unitOf(QChar c) { return c.unicode(); }
char16_t unitOf(char c) { return char16_t(uchar(c)); }

// Reads stored date text "yyyy-MM-dd[ HH:mm[:ss[.fff]]]" (or with a "T"), as
// SQLite keeps it and a server writes it; a hand-written reader, since list
// loads read thousands of them.
template <typename Text>
bool readStoredDate(const Text& s, QDate& day, QTime& time)
{
    const qsizetype n = s.size();
    if (n < 10 || n > 26 || unitOf(s.at(4)) != u'-' || unitOf(s.at(7)) != u'-')
        return false;
    auto digits = [&](qsizetype from, qsizetype count, int& value) {
        value = 0;
        for (qsizetype i = from; i < from + count; ++i) {
            const char16_t c = unitOf(s.at(i));
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, sec = 0;
    if (!digits(0, 4, y) || !digits(5, 2, mo) || !digits(8, 2, d))
        return false;
    if (n > 10) {
        if (n < 16 || (unitOf(s.at(10)) != u' ' && unitOf(s.at(10)) != u'T') || unitOf(s.at(13)) != u':'
            || !digits(11, 2, h) || !digits(14, 2, mi))
            return false;
        if (n > 16) {
            if (n < 19 || unitOf(s.at(16)) != u':' || !digits(17, 2, sec))
                return false;
            if (n > 19) {
                int fraction;
                if (unitOf(s.at(19)) != u'.' || n == 20 || !digits(20, n - 20, fraction))
                    return false;
            }
        }
    }
    day = QDate(y, mo, d);
    time = QTime(h, mi, sec);
    return day.isValid() && time.isValid();
}

bool parseStoredDate(const QString& s, QDateTime& out)
{
    QDate day;
    QTime time;
    if (!readStoredDate(s, day, time))
        return false;
    out = QDateTime(day, time);
    return true;
}

// A text SQLite returned: a stored date becomes a date, any other text stays.
QVariant sqliteText(QString text)
{
    QDateTime dt;
    if (parseStoredDate(text, dt))
        return dt;
    return text;
}

// The type the database driver gives a server column's values (a Null keeps
// it), by the column's type; every type it does not name is text.
QMetaType::Type driverTypeOf(Oid type)
{
    switch (type) {
    case 16:
        return QMetaType::Bool;
    case 20:
        return QMetaType::LongLong;
    case 21: case 23: case 24: case 28: case 29: case 2278:
        return QMetaType::Int;
    case 700: case 701: case 1700:
        return QMetaType::Double;
    case 702: case 703: case 1082:
        return QMetaType::QDate;
    case 1083: case 1266:
        return QMetaType::QTime;
    case 1114: case 1184:
        return QMetaType::QDateTime;
    case 17:
        return QMetaType::QByteArray;
    default:
        return QMetaType::QString;
    }
}

// One value of a server result as the database driver makes it and
// readValue then reads it: a date as the start of its day, a time stamp as
// wall-clock time. The forms the server writes for the schema's columns are
// read by hand (a list holds thousands); any other by Qt, as the driver does.
QVariant serverValue(const ServerPipeline& pq, QMetaType::Type type, const char* value, int length)
{
    const QByteArrayView text(value, length);
    QDate day;
    QTime time;
    switch (type) {
    case QMetaType::Bool:
        return QVariant(value[0] == 't');
    case QMetaType::LongLong:
        // A bigint that is not negative comes as unsigned.
        if (value[0] == '-')
            return QVariant(qlonglong(text.toLongLong()));
        return QVariant(qulonglong(text.toULongLong()));
    case QMetaType::Int:
        return QVariant(atoi(value));
    case QMetaType::Double: {
        bool ok = false;
        double number = text.toDouble(&ok);
        if (!ok) {
            if (qstricmp(value, "NaN") == 0)
                number = qQNaN();
            else if (qstricmp(value, "Infinity") == 0)
                number = qInf();
            else if (qstricmp(value, "-Infinity") == 0)
                number = -qInf();
            else
                return QVariant();
        }
        return QVariant(number);
    }
    case QMetaType::QDate:
        if (length == 10 && readStoredDate(text, day, time))
            return day.startOfDay();
        return QDate::fromString(QString::fromLatin1(text), Qt::ISODate).startOfDay();
    case QMetaType::QTime:
        return QTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    case QMetaType::QDateTime: {
        if (length == 19 && readStoredDate(text, day, time))
            return QDateTime(day, time);
        QString stamp = QString::fromLatin1(text);
        if (stamp.size() < 10)
            return QDateTime();
        const QChar sign = stamp.at(stamp.size() - 3);
        if (sign == QLatin1Char('-') || sign == QLatin1Char('+'))
            stamp += QLatin1String(":00");
        return QDateTime::fromString(stamp, Qt::ISODate).toLocalTime();
    }
    case QMetaType::QByteArray: {
        size_t size = 0;
        unsigned char* bytes = pq.unescapeBytea(reinterpret_cast<const unsigned char*>(value), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        pq.freemem(bytes);
        return out;
    }
    default:
        return QString::fromUtf8(text);
    }
}

// The rows of a server result, each value as the database driver would have
// handed it over one row at a time (serverValue).
void readServerRows(const ServerPipeline& pq, const PGresult* result, QVector<QVariantList>& rows)
{
    const int columns = pq.nfields(result);
    QVarLengthArray<QMetaType::Type, 32> types;
    for (int i = 0; i < columns; ++i)
        types << driverTypeOf(pq.ftype(result, i));
    // A value the same as the one above it in its column (a room, a diet, a
    // day) is that value again, shared instead of made anew.
    struct Above {
        const char* bytes = nullptr;
        int length = -1;
        QVariant value;
    };
    QVarLengthArray<Above, 32> above(columns);
    const int count = pq.ntuples(result);
    rows.reserve(rows.size() + count);
    for (int r = 0; r < count; ++r) {
        QVariantList values;
        values.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            if (pq.getisnull(result, r, i)) {
                values.emplaceBack(QMetaType(types[i]));
                continue;
            }
            const char* bytes = pq.getvalue(result, r, i);
            const int length = pq.getlength(result, r, i);
            Above& last = above[i];
            if (length != last.length || std::memcmp(bytes, last.bytes, size_t(length)) != 0)
                last = {bytes, length, serverValue(pq, types[i], bytes, length)};
            values.append(last.value);
        }
        rows << std::move(values);
    }
}

QString describe(const QSqlError& e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    return text;
}

// The sentence put before the driver's words for each kind of failure; a
// failure of no known kind shows the driver's words alone.
QString plainSentence(DbFailure failure)
{
    switch (failure) {
    case DbFailure::ConnectionLost:
        return QString::fromLatin1(kConnectionLost);
    case DbFailure::Busy:
        return QStringLiteral("The database is busy: another workstation is saving. Try again in a moment.");
    case DbFailure::DiskFull:
        return QStringLiteral("The disk that holds the database is full. Free some space, then try again.");
    case DbFailure::ReadOnly:
        return QStringLiteral("The database is read-only: this workstation can read it but cannot save to it.");
    case DbFailure::Constraint:
        return QStringLiteral("The save was refused: it breaks a rule of the database.");
    case DbFailure::Other:
        break;
    }
    return QString();
}

// The SQLite statement behind a query that ran, or null on another backend.
sqlite3_stmt* sqliteStatementOf(const QSqlQuery& q)
{
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.data());
}

// A SQLite statement that failed (`status`), worded as the driver words it.
QSqlError sqliteError(sqlite3_stmt* statement, const char* what, int status)
{
    return QSqlError(QString::fromLatin1(what), QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement))),
                     QSqlError::ConnectionError, QString::number(status));
}

sqlite3* sqliteHandleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// SQLite's driver labels every failed statement a connection error; its
// result code says what happened. A handle closed under the program (a
// reconnection that failed) is the one lost connection a file has.
DbFailure sqliteFailure(const QSqlError& error, sqlite3* handle)
{
    if (!handle)
        return DbFailure::ConnectionLost;
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    if (!numeric)
        return DbFailure::Other;
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbFailure::Busy;
    case SQLITE_FULL:
        return DbFailure::DiskFull;
    case SQLITE_READONLY:
        return DbFailure::ReadOnly;
    case SQLITE_CONSTRAINT:
        return DbFailure::Constraint;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        // A write the file system refused: say why, not "disk I/O error".
        if (sqlite3_system_errno(handle) == ENOSPC)
            return DbFailure::DiskFull;
        if (sqlite3_system_errno(handle) == EROFS)
            return DbFailure::ReadOnly;
        return DbFailure::Other;
    default:
        return DbFailure::Other;
    }
}

// srv_now(): the server clock, pinned in tests. fmt_mdy(x): "MM/DD/YYYY" of
// a date; Null stays Null. PostgreSQL has the same two as SQL functions.
void sqliteSrvNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    QDateTime now = g_pinnedServerTime ? *g_pinnedServerTime : QDateTime::currentDateTime();
    const QByteArray text = now.toString(kSqliteDateTimeFormat).toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// The day of a stored date argument; invalid for Null or text that is no date.
QDate sqliteDateArg(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return QDate();
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

void sqliteFmtMdy(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDate d = sqliteDateArg(argv[0]);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray text = d.toString(QStringLiteral("MM/dd/yyyy")).toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// day_after(x): midnight that starts the day after x, so that a period reads
// "col >= begin AND col < day_after(end)" on timestamps; Null stays Null.
void sqliteDayAfter(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDate d = sqliteDateArg(argv[0]);
    if (!d.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray text = QDateTime(d.addDays(1), QTime(0, 0)).toString(kSqliteDateTimeFormat).toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// SQLite's own upper() folds A-Z only; names like "Peña" must fold too.
void sqliteUpper(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* in = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    // Plain ASCII, most names: its letters are raised in place, without the
    // two conversions a name search would otherwise pay on every row.
    if (std::all_of(in, in + size, [](char ch) { return uchar(ch) < 0x80; })) {
        char* out = static_cast<char*>(sqlite3_malloc(size + 1));
        if (!out) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        std::transform(in, in + size, out, [](char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; });
        sqlite3_result_text(ctx, out, size, sqlite3_free);
        return;
    }
    const QByteArray text = QString::fromUtf8(in, size).toUpper().toUtf8();
    sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// Words of the schema script, in the case they were written: PostgreSQL
// hands back folded column names, and grids show them as headings.
const QHash<QString, QString>& schemaSpellings()
{
    static const QHash<QString, QString> words = [] {
        QHash<QString, QString> map;
        QDir dir(QStringLiteral(":/db"));
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            auto it = word.globalMatch(text);
            while (it.hasNext()) {
                const QString w = it.next().captured();
                if (w != w.toLower())
                    map.insert(w.toLower(), w);
            }
        }
        return map;
    }();
    return words;
}

// The libpq options the address carries after "?" (sslmode=require,
// sslrootcert=..., application_name=...), handed on as the URL gives them, so
// a workstation can insist on TLS. A connect timeout of 5 s unless the
// address sets its own.
QString postgresOptions(const QUrl& url)
{
    static const QRegularExpression keyword(QStringLiteral("^[a-z_]+$"));
    QStringList options;
    bool timeoutGiven = false;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // The driver splits options at ";", so no value may hold one.
        if (!keyword.match(key).hasMatch() || value.contains(QLatin1Char(';')))
            throw DbError(QStringLiteral("The database address has an option the program cannot pass on: %1").arg(key));
        QString quoted = value;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        options << key + QStringLiteral("='") + quoted + QLatin1Char('\'');
        timeoutGiven = timeoutGiven || key == QLatin1String("connect_timeout");
    }
    if (!timeoutGiven)
        options << QStringLiteral("connect_timeout=5");
    return options.join(QLatin1Char(';'));
}

const char* kPostgresShims = R"SQL(
CREATE OR REPLACE FUNCTION public.srv_now() RETURNS timestamp LANGUAGE sql STABLE AS
$$ SELECT COALESCE(NULLIF(current_setting('suite.pinned_now', true), '')::timestamp, LOCALTIMESTAMP(0)) $$;
CREATE OR REPLACE FUNCTION public.fmt_mdy(timestamp) RETURNS text LANGUAGE sql IMMUTABLE AS
$$ SELECT to_char($1, 'MM/DD/YYYY') $$;
CREATE OR REPLACE FUNCTION public.day_after(timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS
$$ SELECT date_trunc('day', $1) + interval '1 day' $$;
)SQL";

} // namespace

const QStringList& suiteDatabases()
{
    static const QStringList names{QStringLiteral("station"),     QStringLiteral("patient_data"),
                                   QStringLiteral("build_file"),  QStringLiteral("billing"),
                                   QStringLiteral("password"),    QStringLiteral("laboratory"),
                                   QStringLiteral("inventory"),   QStringLiteral("reports"),
                                   QStringLiteral("radiology"),   QStringLiteral("clinical_area")};
    return names;
}

bool Connection::isServerAddress(const QString& target)
{
    return target.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || target.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::shared_ptr<Connection> Connection::open(const QString& target, OpenMode mode)
{
    installQuietStatementRelease();
    nameTheLocalZoneOnce();
    std::shared_ptr<Connection> c(new Connection);
    c->m_qtName = QStringLiteral("dietary-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1));

    if (isServerAddress(target)) {
        const QUrl url(target);
        if (!url.isValid() || url.path().size() < 2)
            throw DbError(QStringLiteral("The database address is not a valid postgresql:// URL."));
        c->m_backend = Backend::PostgreSQL;
        c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c->m_qtName);
        c->m_serverName = url.host().isEmpty() ? QStringLiteral("localhost") : url.host();
        c->m_databaseName = url.path().mid(1);
        c->m_userId = url.userName();
        c->m_password = url.password();
        c->m_db.setHostName(c->m_serverName);
        c->m_db.setPort(url.port(5432));
        c->m_db.setDatabaseName(c->m_databaseName);
        c->m_db.setUserName(c->m_userId);
        c->m_db.setPassword(c->m_password);
        c->m_db.setConnectOptions(postgresOptions(url));
        QUrl shown(url);
        shown.setPassword(QString());
        if (shown.hasQuery()) {
            QUrlQuery shownOptions(shown);
            shownOptions.removeAllQueryItems(QStringLiteral("password"));
            shown.setQuery(shownOptions.isEmpty() ? QString() : shownOptions.query());
        }
        c->m_publicTarget = shown.toString();
    } else {
        c->m_backend = Backend::SQLite;
        c->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->m_qtName);
        c->m_db.setDatabaseName(target);
        c->m_db.setConnectOptions(mode == OpenMode::ReadOnly ? QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY")
                                                             : QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        c->m_serverName = QStringLiteral("(local)");
        c->m_databaseName = target;
        c->m_publicTarget = target;
    }

    if (!c->m_db.open()) {
        const QString why = describe(c->m_db.lastError());
        throw DbError(QStringLiteral("Cannot open the database %1: %2").arg(c->m_publicTarget, why));
    }
    // A file that is not a database opens fine and fails on the first read.
    {
        QSqlQuery probe(c->m_db);
        if (!probe.exec(c->isPostgres() ? QStringLiteral("SELECT 1")
                                        : QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const DbError why = c->failureOf(probe.lastError());
            throw DbError(QStringLiteral("Cannot read the database %1: %2").arg(c->m_publicTarget, why.description()),
                          why.failure());
        }
    }
    c->m_readOnly = mode == OpenMode::ReadOnly;
    if (c->isPostgres())
        c->preparePostgres();
    else
        c->prepareSqlite();
    return c;
}

// Kept statements are planned for the values of each run, as statements
// prepared anew were: a plan made once for any value would not use the
// name indexes for a prefix search.
void Connection::preparePostgres()
{
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    // The program's statements are short reads: a plan whose estimate passes
    // the compile threshold (a census with a keyed look-up per patient) takes
    // longer to compile than to run.
    q.exec(QStringLiteral("SET jit = off"));
    if (m_readOnly)
        q.exec(QStringLiteral("SET default_transaction_read_only = on"));
}

// The settings and SQL functions a SQLite handle loses when it is closed:
// set again each time the file is opened.
void Connection::prepareSqlite()
{
    QSqlQuery pragma(m_db);
    if (!m_readOnly)
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    pragma.finish(); // no statement may be active while SQLite's own upper() is replaced
    if (sqlite3* h = sqliteHandleOf(m_db)) {
        sqlite3_create_function(h, "srv_now", 0, SQLITE_UTF8, nullptr, sqliteSrvNow, nullptr, nullptr);
        sqlite3_create_function(h, "fmt_mdy", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteFmtMdy, nullptr, nullptr);
        sqlite3_create_function(h, "day_after", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteDayAfter, nullptr, nullptr);
        sqlite3_create_function(h, "upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteUpper, nullptr, nullptr);
        installSqliteServerFunctions(h);
    }
}

Connection::~Connection()
{
    const QString name = m_qtName;
    bool sessionGone = false;
    if (isPostgres() && !m_statements.empty()) {
        QSqlQuery probe(m_db);
        sessionGone = !m_db.isOpen() || !probe.exec(QStringLiteral("SELECT 1"));
    }
    dropStatements(sessionGone);
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

bool Connection::isOpen() const { return m_db.isOpen(); }

QString Connection::mapNames(const QString& sql) const { return mapNames(sql, m_backend); }

QString Connection::mapNames(const QString& sql, Backend backend)
{
    // DATABASE..object or Database.dbo.object, for the suite's databases only.
    static const QRegularExpression re(
        QStringLiteral("\\b(station|patient_data|build_file|billing|password|laboratory|inventory|reports|radiology|clinical_area)"
                       "\\s*\\.\\s*(?:dbo\\s*)?\\.\\s*([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(sql.size());
    qsizetype last = 0;
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(sql).mid(last, m.capturedStart() - last);
        const QString database = m.captured(1).toLower();
        const QString object = m.captured(2).toLower();
        out += backend == Backend::PostgreSQL ? database + QLatin1Char('.') + object
                                              : database + QLatin1String("__") + object;
        last = m.capturedEnd();
    }
    out += QStringView(sql).mid(last);
    return out;
}

QByteArray Connection::numberedMarks(const QString& sql, int& marks)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar quote;
    marks = 0;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++marks);
            continue;
        }
        out += ch;
    }
    return out.toUtf8();
}

QString Connection::inList(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString Connection::escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

QVariant Connection::bindValue(const QVariant& v) const
{
    if (!v.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    if (v.isNull())
        return QVariant(QMetaType(v.typeId() == QMetaType::UnknownType ? int(QMetaType::QString) : v.typeId()));
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    // Dates travel as the wall-clock text the department reads, on both
    // backends: the PostgreSQL driver would otherwise send them as UTC
    // instants, which the server reads back in its own time zone.
    case QMetaType::QDate:
        return QVariant(v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    case QMetaType::QDateTime:
        return QVariant(v.toDateTime().toString(kSqliteDateTimeFormat));
    // A NUL ends a value early on a server, and a control character typed or
    // pasted into a box is nothing anyone reads: both backends get the same.
    case QMetaType::QString:
        return QVariant(storableText(v.toString()));
    default:
        return v;
    }
}

QVariant Connection::readValue(const QVariant& v) const
{
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::QString:
        return m_backend == Backend::SQLite ? sqliteText(v.toString()) : v;
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QDateTime: {
        // Local wall-clock time, as the department reads it.
        QDateTime dt = v.toDateTime();
        if (dt.timeSpec() != Qt::LocalTime)
            dt = QDateTime(dt.date(), dt.time());
        return dt;
    }
    default:
        return v;
    }
}

void Connection::syncPinnedTime()
{
    if (!isPostgres())
        return;
    const QString wanted = g_pinnedServerTime ? g_pinnedServerTime->toString(kSqliteDateTimeFormat) : QString();
    if (wanted == m_appliedPin)
        return;
    QSqlQuery q(m_db);
    q.prepare(QStringLiteral("SELECT set_config('suite.pinned_now', ?, false)"));
    q.addBindValue(wanted);
    if (!q.exec())
        throw failureOf(q.lastError());
    m_appliedPin = wanted;
}

QSqlQuery& Connection::run(const QString& sql, const QVariantList& params, std::optional<QSqlQuery>& oneOff, bool keep)
{
    if (m_checksRun == 0)
        StatementCheck::apply(sql);
    // A handle left closed by a reconnection that failed: nothing to ask.
    if (!m_db.isOpen())
        throw failureOf(QSqlError(QString(), QString(), QSqlError::ConnectionError));
    // Without values there is nothing to bind: run the text as it is (the
    // PostgreSQL driver cannot prepare DDL), unless the caller keeps it.
    if (params.isEmpty() && !keep) {
        QSqlQuery& q = oneOff.emplace(m_db);
        q.setForwardOnly(true);
        if (!q.exec(mapNames(sql)))
            throw failureOf(q.lastError());
        return q;
    }
    QSqlQuery& q = keptStatement(sql);
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindValue(params[i]));
    // A failed run keeps its statement: it outlives the rolled-back save, and
    // a lost session drops them all when it reconnects.
    if (!q.exec())
        throw failureOf(q.lastError());
    return q;
}

QSqlQuery& Connection::keptStatement(const QString& sql)
{
    // A statement prepared anew each time costs the server two more round
    // trips (prepare, release) than one kept for the session: a save of
    // twenty lines runs the same few texts over and over.
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        auto q = std::make_unique<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(mapNames(sql)))
            throw failureOf(q->lastError());
        if (m_statements.size() >= kKeptStatements)
            m_statements.clear();
        it = m_statements.emplace(sql, std::move(q)).first;
    }
    return *it->second;
}

void Connection::tidyNamedStatements(pg_conn* session)
{
    // Released outside a transaction only: a release that failed inside one
    // would fail the transaction. Names are never used twice, so one that
    // stays a while is in nobody's way.
    const ServerPipeline& pq = serverPipeline();
    if (!m_namedToRelease.isEmpty() && pq.transactionStatus(session) == PQTRANS_IDLE) {
        QByteArray release;
        for (const QByteArray& name : std::exchange(m_namedToRelease, {}))
            release += "DEALLOCATE " + name + ';';
        pq.clear(pq.exec(session, release.constData()));
    }
}

Connection::NamedStatement& Connection::newNamedStatement(const QString& sql)
{
    if (m_namedStatements.size() >= kKeptStatements) {
        for (const auto& [text, statement] : m_namedStatements)
            m_namedToRelease << statement.name;
        m_namedStatements.clear();
    }
    return m_namedStatements.insert_or_assign(sql, NamedStatement{"dietary_" + QByteArray::number(++m_namedCount), std::nullopt})
        .first->second;
}

void Connection::ServerResultClear::operator()(pg_result* result) const { serverPipeline().clear(result); }

Connection::ServerResult Connection::runPrepared(const QString& sql, const QVariantList& params, QStringList& columns)
{
    const ServerPipeline& pq = serverPipeline();
    PGconn* session = serverSessionOf(m_db);
    if (!session || !pq.preparedFound())
        return {};
    // Each value as text, as the server reads it.
    QVarLengthArray<QByteArray, 16> texts(params.size());
    QVarLengthArray<const char*, 16> values(params.size());
    for (qsizetype i = 0; i < params.size(); ++i) {
        bool isNull = false;
        if (!serverText(bindValue(params[i]), texts[i], isNull))
            return {}; // a value of a kind only the driver writes
        values[i] = isNull ? nullptr : texts[i].constData();
    }
    readDriversRest(pq, session);
    tidyNamedStatements(session);
    auto it = m_namedStatements.find(sql);
    if (it == m_namedStatements.end()) {
        int marks = 0;
        const QByteArray text = numberedMarks(mapNames(sql), marks);
        if (marks != params.size())
            return {}; // the driver reports the mismatch
        const QByteArray name = newNamedStatement(sql).name;
        const ServerResult prepared(pq.prepare(session, name.constData(), text.constData(), marks, nullptr));
        if (!prepared || pq.resultStatus(prepared.get()) != PGRES_COMMAND_OK) {
            m_namedStatements.erase(sql);
            throw failureOf(serverError(pq, session, prepared.get(), "Unable to prepare statement"));
        }
        it = m_namedStatements.find(sql);
    }
    ServerResult result(pq.execPrepared(session, it->second.name.constData(), int(values.size()), values.data(), nullptr,
                                        nullptr, 0));
    const ExecStatusType status = result ? pq.resultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
        throw failureOf(serverError(pq, session, result.get(), "Unable to create query"));
    // A prepared statement's columns stay what they were.
    if (!it->second.columns)
        it->second.columns = columnNames(recordOf(pq, result.get()), sql);
    columns = *it->second.columns;
    return result;
}

void Connection::dropStatements(bool sessionGone)
{
    m_namedStatements.clear();
    m_namedToRelease.clear();
    if (!sessionGone) {
        m_statements.clear();
        return;
    }
    // The server released a lost session's statements itself; the driver
    // still tries, and would warn once for each of them.
    ++t_quietStatementRelease;
    m_statements.clear();
    --t_quietStatementRelease;
}

bool Connection::hasTable(const QString& name)
{
    const QString mapped = mapNames(name);
    if (isPostgres()) {
        const qsizetype dot = mapped.indexOf(QLatin1Char('.'));
        return !query(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = ?"),
                      {mapped.left(dot), mapped.mid(dot + 1)})
                    .isEmpty();
    }
    return !query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = ?"), {mapped}).isEmpty();
}

bool Connection::hasAnyTable()
{
    if (isPostgres())
        return !query(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                     "WHERE table_schema NOT IN ('pg_catalog', 'information_schema') LIMIT 1"))
                    .isEmpty();
    return !query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' LIMIT 1")).isEmpty();
}

RecordSet Connection::query(const QString& sql, const QVariantList& params) { return queryRetried(sql, params, false); }

RecordSet Connection::queryKept(const QString& sql) { return queryRetried(sql, {}, true); }

RecordSet Connection::queryRetried(const QString& sql, const QVariantList& params, bool keep)
{
    try {
        return queryOnce(sql, params, keep);
    } catch (const DbError& e) {
        // A read outside a save, after the server went away and came back:
        // the old session is gone, and a new one reads the same again, so the
        // user's next action works without waiting for a background tick.
        if (!isPostgres() || inTransaction() || !e.connectionLost()
            || !reconnectIfBroken())
            throw;
        return queryOnce(sql, params, keep);
    }
}

namespace {
// While it lives, the connection's next statement skips its check (it ran).
class CheckRan {
public:
    explicit CheckRan(int& count) : m_count(count) { ++m_count; }
    ~CheckRan() { --m_count; }
    CheckRan(const CheckRan&) = delete;
    CheckRan& operator=(const CheckRan&) = delete;

private:
    int& m_count;
};

// Runs the statement check unless it ran, and keeps it from running again
// for this statement (a path the statement falls back on checks too).
void checkOnce(std::optional<CheckRan>& checked, int& checksRun, const QString& sql)
{
    if (checked)
        return;
    if (checksRun == 0)
        StatementCheck::apply(sql);
    checked.emplace(checksRun);
}
} // namespace

RecordSet Connection::queryOnce(const QString& sql, const QVariantList& params, bool keep)
{
    if (m_backend == Backend::SQLite && (!params.isEmpty() || keep))
        return querySqliteStatement(sql, params);
    std::optional<CheckRan> checked;
    if (!m_heldInserts.isEmpty()) {
        checkOnce(checked, m_checksRun, sql);
        if (auto sent = sendWithHeldInserts(sql, params))
            return std::move(sent->rows);
    }
    syncPinnedTime();
    if (isPostgres() && (!params.isEmpty() || keep)) {
        checkOnce(checked, m_checksRun, sql);
        QStringList columns;
        if (const ServerResult result = runPrepared(sql, params, columns)) {
            QVector<QVariantList> rows;
            readServerRows(serverPipeline(), result.get(), rows);
            return RecordSet(std::move(columns), std::move(rows));
        }
    }
    std::optional<QSqlQuery> oneOff;
    QSqlQuery& q = run(sql, params, oneOff, keep);

    const QSqlRecord rec = q.record();
    QStringList columns = columnNames(rec, sql);
    QVector<QVariantList> rows;
    const int n = rec.count();
    if (sqlite3_stmt* statement = sqliteStatementOf(q)) {
        readSqliteRows(statement, n, rows);
    } else {
        while (q.next()) {
            QVariantList row;
            row.reserve(n);
            for (int i = 0; i < n; ++i)
                row << readValue(q.value(i));
            rows << std::move(row);
        }
    }
    // Release the kept statement's result: one left open would keep SQLite's
    // read snapshot and the server's result memory.
    q.finish();
    return RecordSet(std::move(columns), std::move(rows));
}

// A SQLite query with values, or one kept, runs its kept statement here: bound, stepped
// and read straight from the statement. The driver's own run describes every
// column anew (its name, type and table, each converted and lower-cased) and
// binds each value through a copy, which costs more than a short keyed read
// itself; what is bound and read is the same.
RecordSet Connection::querySqliteStatement(const QString& sql, const QVariantList& params)
{
    StatementCheck::apply(sql);
    if (!m_db.isOpen())
        throw failureOf(QSqlError(QString(), QString(), QSqlError::ConnectionError));
    QSqlQuery& q = keptStatement(sql);
    if (q.isActive())
        q.finish(); // last run through the driver (a command, a long read)
    sqlite3_stmt* statement = sqliteStatementOf(q);
    if (!statement)
        throw DbError(QStringLiteral("The database driver does not hand its statement over."));
    if (sqlite3_bind_parameter_count(statement) != params.size())
        throw failureOf(QSqlError(QStringLiteral("Parameter count mismatch"), QString(), QSqlError::StatementError));
    // Bound as the driver binds them (text as UTF-16, a Null text as Null);
    // the values live until the statement is reset.
    QVariantList bound;
    bound.reserve(params.size());
    // Reset as soon as the run is over, read or failed: a statement left open
    // would keep SQLite's read snapshot.
    const auto reset = qScopeGuard([statement] {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    });
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = bound.emplace_back(bindValue(params[i]));
        int status = SQLITE_OK;
        if (boundNull(v)) {
            status = sqlite3_bind_null(statement, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::QString: {
                const QString* text = static_cast<const QString*>(v.constData());
                status = sqlite3_bind_text16(statement, i + 1, text->constData(), int(text->size() * sizeof(QChar)),
                                             SQLITE_STATIC);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray* bytes = static_cast<const QByteArray*>(v.constData());
                status = sqlite3_bind_blob(statement, i + 1, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool:
                status = sqlite3_bind_int(statement, i + 1, v.toInt());
                break;
            case QMetaType::Double:
                status = sqlite3_bind_double(statement, i + 1, v.toDouble());
                break;
            case QMetaType::UInt:
            case QMetaType::LongLong:
                status = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
                break;
            case QMetaType::QTime:
                status = sqlite3_bind_text16(statement, i + 1,
                                             v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")).utf16(), -1,
                                             SQLITE_TRANSIENT);
                break;
            default: {
                const QString text = v.toString();
                status = sqlite3_bind_text16(statement, i + 1, text.utf16(), int(text.size() * sizeof(QChar)),
                                             SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (status != SQLITE_OK)
            throw failureOf(sqliteError(statement, "Unable to bind parameters", status));
    }
    const int n = sqlite3_column_count(statement);
    QStringList columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i)
        columns << QString::fromUtf8(sqlite3_column_name(statement, i)).remove(QLatin1Char('"'));
    QVector<QVariantList> rows;
    const int first = sqlite3_step(statement);
    if (first != SQLITE_ROW && first != SQLITE_DONE)
        throw failureOf(sqliteError(statement, "Unable to fetch row", first));
    if (first == SQLITE_ROW)
        readSqliteRows(statement, n, rows);
    return RecordSet(std::move(columns), std::move(rows));
}

QStringList Connection::readRows(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& take)
{
    return readRowsRetried(sql, params, take, false);
}

QStringList Connection::readRowsKept(const QString& sql, const std::function<void(const RowView&)>& take)
{
    return readRowsRetried(sql, {}, take, true);
}

QStringList Connection::readRowsRetried(const QString& sql, const QVariantList& params,
                                        const std::function<void(const RowView&)>& take, bool keep)
{
    bool tookAny = false;
    try {
        return readRowsOnce(sql, params, take, tookAny, keep);
    } catch (const DbError& e) {
        // As query(): a read that found the session gone before its first
        // row reads again on a new one.
        if (tookAny || !isPostgres() || inTransaction() || !e.connectionLost() || !reconnectIfBroken())
            throw;
        return readRowsOnce(sql, params, take, tookAny, keep);
    }
}

QStringList Connection::readRowsOnce(const QString& sql, const QVariantList& params,
                                     const std::function<void(const RowView&)>& take, bool& tookAny, bool keep)
{
    sendHeldInserts();
    syncPinnedTime();
    std::optional<CheckRan> checked;
    if (isPostgres() && (!params.isEmpty() || keep)) {
        checkOnce(checked, m_checksRun, sql);
        QStringList columns;
        if (const ServerResult result = runPrepared(sql, params, columns)) {
            // The whole result is held: each row is read from it in turn.
            RowView row;
            row.m_serverResult = result.get();
            const int count = serverPipeline().ntuples(result.get());
            for (row.m_serverRow = 0; row.m_serverRow < count; ++row.m_serverRow) {
                tookAny = true;
                take(row);
            }
            return columns;
        }
    }
    std::optional<QSqlQuery> oneOff;
    QSqlQuery& q = run(sql, params, oneOff, keep);
    QStringList columns = columnNames(q.record(), sql);
    RowView row;
    if (sqlite3_stmt* statement = sqliteStatementOf(q)) {
        // The driver's exec has already stepped onto the first row, if any.
        row.m_sqlite = statement;
        int status = sqlite3_data_count(statement) == 0 ? SQLITE_DONE : SQLITE_ROW;
        while (status == SQLITE_ROW) {
            tookAny = true;
            take(row);
            status = sqlite3_step(statement);
        }
        if (status != SQLITE_DONE)
            throw failureOf(sqliteError(statement, "Unable to fetch row", status));
    } else {
        while (q.next()) {
            const QVariant handle = q.result()->handle();
            // The driver names the client library's result type by its struct.
            if (qstrcmp(handle.typeName(), "pg_result*") != 0 && qstrcmp(handle.typeName(), "PGresult*") != 0)
                throw DbError(QStringLiteral("The database driver does not hand its rows over."));
            if (!serverPipeline().rowReadersFound())
                throw DbError(QStringLiteral("The server client library cannot be read."));
            row.m_serverResult = *static_cast<const void* const*>(handle.data());
            // Rows come one by one, each its own result, when the driver could
            // ask for them so; otherwise the whole result is held at once.
            row.m_serverRow = q.isForwardOnly() ? 0 : q.at();
            tookAny = true;
            take(row);
        }
        if (q.lastError().isValid())
            throw failureOf(q.lastError());
    }
    q.finish();
    return columns;
}

int RowView::columnCount() const
{
    if (m_sqlite)
        return sqlite3_column_count(m_sqlite);
    return serverPipeline().nfields(static_cast<const PGresult*>(m_serverResult));
}

ValueKind RowView::kind(int column) const
{
    if (m_sqlite) {
        // As readSqliteRows makes them: a text that reads as a stored date
        // is a date.
        switch (sqlite3_column_type(m_sqlite, column)) {
        case SQLITE_NULL:
            return ValueKind::Null;
        case SQLITE_INTEGER:
            return ValueKind::Integer;
        case SQLITE_FLOAT:
            return ValueKind::Real;
        case SQLITE_BLOB:
            return ValueKind::Other;
        default: {
            QDate day;
            QTime time;
            return readStoredDate(utf8(column), day, time) ? ValueKind::DateTime : ValueKind::Text;
        }
        }
    }
    if (isNull(column))
        return ValueKind::Null;
    // As query() hands the column's values over: in the type the database
    // driver gives them by the column's type.
    const Oid type = serverPipeline().ftype(static_cast<const PGresult*>(m_serverResult), column);
    switch (driverTypeOf(type)) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return ValueKind::Integer;
    case QMetaType::Double:
        return ValueKind::Real;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        // A timestamp with a time zone is written with its offset, which
        // dateTime() does not read; query() turns it into local time.
        return type == 1184 ? ValueKind::Other : ValueKind::DateTime;
    case QMetaType::QString:
        return ValueKind::Text;
    default:
        return ValueKind::Other;
    }
}

bool RowView::isNull(int column) const
{
    if (m_sqlite)
        return sqlite3_column_type(m_sqlite, column) == SQLITE_NULL;
    return serverPipeline().getisnull(static_cast<const PGresult*>(m_serverResult), m_serverRow, column);
}

QByteArrayView RowView::utf8(int column) const
{
    if (m_sqlite) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_sqlite, column));
        return text ? QByteArrayView(text, sqlite3_column_bytes(m_sqlite, column)) : QByteArrayView();
    }
    const auto* result = static_cast<const PGresult*>(m_serverResult);
    const ServerPipeline& pq = serverPipeline();
    return QByteArrayView(pq.getvalue(result, m_serverRow, column), pq.getlength(result, m_serverRow, column));
}

double RowView::number(int column) const
{
    if (m_sqlite)
        return sqlite3_column_double(m_sqlite, column);
    return isNull(column) ? 0.0 : utf8(column).toDouble();
}

qint64 RowView::integer(int column) const
{
    if (m_sqlite)
        return sqlite3_column_int64(m_sqlite, column);
    return isNull(column) ? 0 : utf8(column).toLongLong();
}

bool RowView::dateTime(int column, QDate& day, QTime& time) const
{
    return !isNull(column) && readStoredDate(utf8(column), day, time);
}

void Connection::readSqliteRows(sqlite3_stmt* statement, int columns, QVector<QVariantList>& rows)
{
    // The driver's exec has already stepped onto the first row, if there is
    // one; the rest are stepped here. Each value is made once, as the driver
    // would make it, instead of being cached by the driver and copied out.
    if (sqlite3_data_count(statement) == 0)
        return;
    int status = SQLITE_ROW;
    while (status == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(statement, i)) {
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(sqlite3_column_int64(statement, i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(statement, i));
                break;
            case SQLITE_NULL:
                row << QVariant(QMetaType::fromType<QString>());
                break;
            case SQLITE_BLOB:
                row << QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, i)),
                                           sqlite3_column_bytes(statement, i)));
                break;
            default: {
                // As stored (UTF-8): a stored date is read from the bytes, any
                // other text converted once, by Qt, not by SQLite into a
                // buffer of its own first.
                const QByteArrayView text(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)),
                                          sqlite3_column_bytes(statement, i));
                QDate day;
                QTime time;
                if (readStoredDate(text, day, time))
                    row.emplaceBack(QDateTime(day, time));
                else
                    row.emplaceBack(QString::fromUtf8(text));
                break;
            }
            }
        }
        rows << std::move(row);
        status = sqlite3_step(statement);
    }
    if (status != SQLITE_DONE)
        throw failureOf(sqliteError(statement, "Unable to fetch row", status));
}

QStringList Connection::columnNames(const QSqlRecord& record, const QString& sql) const
{
    if (!isPostgres()) {
        QStringList columns;
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        return columns;
    }
    QString key = sql;
    for (int i = 0; i < record.count(); ++i)
        key += QLatin1Char('\x1f') + record.fieldName(i);
    if (const auto it = m_columnSpellings.constFind(key); it != m_columnSpellings.constEnd())
        return it.value();
    QStringList columns;
    columns.reserve(record.count());
    for (int i = 0; i < record.count(); ++i) {
        QString name = record.fieldName(i);
        // PostgreSQL folds unquoted names to lower case: take the spelling the
        // query text (or else the schema) gives the same name.
        if (name == name.toLower()) {
            const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(name) + QStringLiteral("\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
            const auto m = word.match(sql);
            if (m.hasMatch())
                name = m.captured();
            else
                name = schemaSpellings().value(name, name);
        }
        columns << name;
    }
    if (m_columnSpellings.size() > 500)
        m_columnSpellings.clear();
    m_columnSpellings.insert(key, columns);
    return columns;
}

DbError Connection::failureOf(const QSqlError& error)
{
    QString text = describe(error);
    if (text.isEmpty())
        text = describe(m_db.lastError());
    const DbFailure failure = isPostgres() ? postgresFailure(error) : sqliteFailure(error, m_db.isOpen() ? sqliteHandleOf(m_db) : nullptr);
    const QString sentence = plainSentence(failure);
    if (sentence.isEmpty())
        return DbError(text, failure);
    return DbError(text.isEmpty() ? sentence : sentence + QLatin1Char(' ') + text, failure);
}

DbFailure Connection::postgresFailure(const QSqlError& error)
{
    const QString state = error.nativeErrorCode();
    // Connection exceptions (class 08) and a session the server ended
    // (shut down, crashed, not yet accepting) are a lost connection.
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return DbFailure::ConnectionLost;
    if (state.startsWith(QLatin1String("23")))
        return DbFailure::Constraint;
    if (state == QLatin1String("53100"))
        return DbFailure::DiskFull;
    if (state == QLatin1String("25006"))
        return DbFailure::ReadOnly;
    // A deadlock, a serialization failure or a lock not granted: another
    // workstation was in the way, and the same save may go through again.
    if (state == QLatin1String("40P01") || state == QLatin1String("40001") || state == QLatin1String("55P03"))
        return DbFailure::Busy;
    // The server answers every statement it refuses with a state; none at all
    // means the client library found the session gone.
    bool lost = error.type() == QSqlError::ConnectionError || !m_db.isOpen() || describe(error).isEmpty()
                || state.isEmpty();
    if (!lost && m_transactionDepth == 0) {
        // A server that went away fails every statement with its own words;
        // a failing probe tells that from a statement that was wrong.
        QSqlQuery probe(m_db);
        lost = !probe.exec(QStringLiteral("SELECT 1"));
    }
    return lost ? DbFailure::ConnectionLost : DbFailure::Other;
}

bool Connection::reconnectIfBroken()
{
    {
        QSqlQuery probe(m_db);
        if (m_db.isOpen() && probe.exec(QStringLiteral("SELECT 1")))
            return true;
    }
    dropStatements(true);
    m_db.close();
    m_appliedPin.clear();
    m_transactionDepth = 0;
    m_heldInserts.clear();
    if (!m_db.open())
        return false;
    if (isPostgres())
        preparePostgres();
    else
        prepareSqlite();
    QSqlQuery probe(m_db);
    return probe.exec(QStringLiteral("SELECT 1"));
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    std::optional<CheckRan> checked;
    if (!m_heldInserts.isEmpty()) {
        checkOnce(checked, m_checksRun, sql);
        if (auto sent = sendWithHeldInserts(sql, params))
            return sent->affected;
    }
    syncPinnedTime();
    if (isPostgres() && !params.isEmpty()) {
        checkOnce(checked, m_checksRun, sql);
        QStringList columns;
        if (const ServerResult result = runPrepared(sql, params, columns))
            return QByteArrayView(serverPipeline().cmdTuples(result.get())).toInt();
    }
    std::optional<QSqlQuery> oneOff;
    QSqlQuery& q = run(sql, params, oneOff);
    const int affected = q.numRowsAffected();
    q.finish();
    return affected;
}

int Connection::insertRows(const QString& head, const QString& rowMarks, const QVector<QVariantList>& rows)
{
    // A server is asked once per statement, not once per row; a hundred rows
    // a statement keeps the bound values well under either backend's limit.
    constexpr qsizetype kRowsPerStatement = 100;
    int inserted = 0;
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerStatement) {
        const qsizetype end = std::min(rows.size(), first + kRowsPerStatement);
        QStringList marks;
        QVariantList values;
        for (qsizetype i = first; i < end; ++i) {
            marks << rowMarks;
            values += rows[i];
        }
        const QString sql = head + QLatin1Char(' ') + marks.join(QStringLiteral(", "));
        if (m_holdingInserts && isPostgres() && m_transactionDepth > 0) {
            StatementCheck::apply(sql);
            m_heldInserts << Statement{sql, values};
            inserted += int(end - first);
            continue;
        }
        inserted += execute(sql, values);
    }
    return inserted;
}

void Connection::executeMany(const QString& sql, const QVector<QVariantList>& rows)
{
    sendHeldInserts();
    StatementCheck::apply(sql);
    syncPinnedTime();
    QSqlQuery q(m_db);
    if (!q.prepare(mapNames(sql)))
        throw failureOf(q.lastError());
    for (const QVariantList& params : rows) {
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, bindValue(params[i]));
        if (!q.exec())
            throw failureOf(q.lastError());
    }
}

RecordSet Connection::call(const QString& procedure, const QVariantList& args)
{
    const Procedure* p = ProcedureRegistry::find(procedure);
    if (!p)
        throw DbError(QStringLiteral("Could not find stored procedure '%1'.").arg(procedure));
    return (*p)(*this, args);
}

void Connection::beginTransaction()
{
    if (m_transactionDepth++ > 0)
        return; // nested: the outer transaction decides
    const QString begin = isPostgres() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
    QSqlQuery q(m_db);
    if (m_db.isOpen() && q.exec(begin))
        return;
    const QSqlError failure = m_db.isOpen() ? q.lastError()
                                            : QSqlError(QString(), QString(), QSqlError::ConnectionError);
    // A server that went away and is back: the first save after it finds the
    // old session gone. Nothing is written yet, so a new session may begin
    // the save at once instead of failing until a background tick reconnects.
    if (isPostgres() && reconnectIfBroken()) {
        QSqlQuery again(m_db);
        if (again.exec(begin)) {
            m_transactionDepth = 1;
            return;
        }
    }
    m_transactionDepth = 0;
    throw failureOf(failure);
}

void Connection::commit()
{
    if (m_transactionDepth == 1 && !m_heldInserts.isEmpty()) {
        commitAfter({});
        return;
    }
    if (m_transactionDepth == 0)
        return;
    if (--m_transactionDepth > 0)
        return;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("COMMIT")))
        throw failureOf(q.lastError());
    loseSessionIfAsked();
}

QList<RecordSet> Connection::commitAfter(const QList<Statement>& statements)
{
    if (m_transactionDepth == 1 && isPostgres()) {
        for (const Statement& statement : statements)
            StatementCheck::apply(statement.sql);
        // The held inserts go first, in the same round trip.
        QList<Statement> all = std::exchange(m_heldInserts, {});
        const qsizetype held = all.size();
        all += statements;
        if (auto outcomes = sendTogether(all, true)) {
            QList<RecordSet> results;
            for (qsizetype k = held; k < outcomes->size(); ++k)
                results << std::move((*outcomes)[k].rows);
            return results;
        }
        for (const Statement& statement : all.mid(0, held))
            executeChecked(statement.sql, statement.params);
        QList<RecordSet> results;
        for (const Statement& statement : statements)
            results << queryChecked(statement.sql, statement.params);
        commit();
        return results;
    }
    QList<RecordSet> results;
    for (const Statement& statement : statements)
        results << query(statement.sql, statement.params);
    commit();
    return results;
}

void Connection::holdInserts(bool on) { m_holdingInserts = on; }

int Connection::executeChecked(const QString& sql, const QVariantList& params)
{
    CheckRan checked(m_checksRun);
    return execute(sql, params);
}

RecordSet Connection::queryChecked(const QString& sql, const QVariantList& params)
{
    CheckRan checked(m_checksRun);
    return queryOnce(sql, params, false);
}

void Connection::sendHeldInserts()
{
    if (m_heldInserts.isEmpty())
        return;
    const QList<Statement> held = std::exchange(m_heldInserts, {});
    if (sendTogether(held, false))
        return;
    for (const Statement& statement : held)
        executeChecked(statement.sql, statement.params);
}

std::optional<Connection::SentOutcome> Connection::sendWithHeldInserts(const QString& sql, const QVariantList& params)
{
    // The statement's check may have sent them already.
    if (m_heldInserts.isEmpty())
        return std::nullopt;
    QList<Statement> all = std::exchange(m_heldInserts, {});
    all << Statement{sql, params};
    if (auto outcomes = sendTogether(all, false))
        return std::move(outcomes->last());
    for (const Statement& statement : all.mid(0, all.size() - 1))
        executeChecked(statement.sql, statement.params);
    return std::nullopt;
}

std::optional<QList<Connection::SentOutcome>> Connection::sendTogether(const QList<Statement>& statements, bool thenCommit)
{
    const ServerPipeline& pq = serverPipeline();
    PGconn* session = serverSessionOf(m_db);
    if (!pq.found() || !session)
        return std::nullopt;
    // Each statement with its values as text, as the server reads them.
    struct Sent {
        QByteArray sql;
        int marks = 0;
        QList<QByteArray> values;
        QList<bool> isNull;
        QByteArray name;      // of its statement on the session
        bool prepare = false; // prepared first, in the same round trip
    };
    QList<Sent> sent;
    for (const Statement& statement : statements) {
        Sent s;
        s.sql = numberedMarks(mapNames(statement.sql), s.marks);
        if (s.marks != statement.params.size())
            return std::nullopt;
        for (const QVariant& param : statement.params) {
            QByteArray text;
            bool isNull = false;
            if (!serverText(bindValue(param), text, isNull))
                return std::nullopt; // a value of a kind only the driver writes
            s.values << text;
            s.isNull << isNull;
        }
        sent << s;
    }
    syncPinnedTime();
    readDriversRest(pq, session);
    if (pq.transactionStatus(session) != PQTRANS_INTRANS || pq.enterPipelineMode(session) != 1)
        return std::nullopt;
    // Each runs as the session's named statement of its text, as a read
    // does: a text sent again (the next slip's) is not parsed again. (Inside
    // the transaction nothing is released.)
    tidyNamedStatements(session);
    for (qsizetype k = 0; k < sent.size(); ++k) {
        auto it = m_namedStatements.find(statements[k].sql);
        if (it == m_namedStatements.end()) {
            sent[k].name = newNamedStatement(statements[k].sql).name;
            sent[k].prepare = true;
        } else {
            sent[k].name = it->second.name;
        }
    }
    // A statement whose preparing failed, or was never answered, is not the
    // session's: its name is forgotten.
    const auto forget = [this](const QString& sql, const QByteArray& name) {
        const auto it = m_namedStatements.find(sql);
        if (it != m_namedStatements.end() && it->second.name == name)
            m_namedStatements.erase(it);
    };

    // From here a commit ends the transaction, committed or rolled back.
    if (thenCommit)
        m_transactionDepth = 0;
    bool sentAll = true;
    for (const Sent& s : sent) {
        std::vector<const char*> values;
        for (int i = 0; i < s.values.size(); ++i)
            values.push_back(s.isNull[i] ? nullptr : s.values[i].constData());
        if (s.prepare)
            sentAll = sentAll && pq.sendPrepare(session, s.name.constData(), s.sql.constData(), s.marks, nullptr) == 1;
        sentAll = sentAll
                  && pq.sendQueryPrepared(session, s.name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0) == 1;
    }
    if (thenCommit)
        sentAll = sentAll && pq.sendQueryParams(session, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sentAll = sentAll && pq.pipelineSync(session) == 1;

    // Each statement's result (the COMMIT's last), then the sync point; the
    // first failure is the save's.
    QList<SentOutcome> outcomes;
    std::optional<QSqlError> failure;
    bool committed = false;
    const auto failed = [&](const QSqlError& error) {
        if (!failure)
            failure = error;
    };
    if (!sentAll) {
        failed(QSqlError(QStringLiteral("QPSQL: Unable to send query"), QString::fromUtf8(pq.errorMessage(session)),
                         QSqlError::ConnectionError));
        for (qsizetype k = 0; k < sent.size(); ++k)
            if (sent[k].prepare)
                forget(statements[k].sql, sent[k].name);
    }
    const qsizetype answers = sent.size() + (thenCommit ? 1 : 0);
    for (qsizetype k = 0; sentAll && k < answers; ++k) {
        if (k < sent.size() && sent[k].prepare) {
            // The preparing's answer comes first.
            bool prepared = false;
            while (PGresult* result = pq.getResult(session)) {
                const ExecStatusType status = pq.resultStatus(result);
                if (status == PGRES_FATAL_ERROR)
                    failed(serverError(pq, session, result, "Unable to prepare statement"));
                prepared = prepared || status == PGRES_COMMAND_OK;
                pq.clear(result);
            }
            if (!prepared)
                forget(statements[k].sql, sent[k].name);
        }
        // One result, then none.
        bool any = false;
        QSqlRecord record;
        QVector<QVariantList> rows;
        int affected = 0;
        while (PGresult* result = pq.getResult(session)) {
            const ExecStatusType status = pq.resultStatus(result);
            if (status == PGRES_FATAL_ERROR) {
                failed(serverError(pq, session, result, "Unable to create query"));
            } else if (k == sent.size()) {
                committed = status == PGRES_COMMAND_OK;
            } else if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                if (!any)
                    record = recordOf(pq, result);
                readServerRows(pq, result, rows);
                affected += QByteArray(pq.cmdTuples(result)).toInt();
            }
            any = true;
            pq.clear(result);
        }
        if (!any) // no result at all: the session went away
            failed(QSqlError(QString(), QString(), QSqlError::ConnectionError));
        if (k < sent.size())
            outcomes << SentOutcome{RecordSet(columnNames(record, statements[k].sql), std::move(rows)), affected};
    }
    if (sentAll) {
        // The sync point closes the round trip.
        if (PGresult* result = pq.getResult(session)) {
            if (pq.resultStatus(result) != PGRES_PIPELINE_SYNC)
                failed(QSqlError(QString(), QString(), QSqlError::ConnectionError));
            pq.clear(result);
        }
    }
    // Back to one statement at a time for the driver; anything still
    // unread is read first.
    for (int tries = 0; pq.exitPipelineMode(session) != 1 && pq.status(session) == CONNECTION_OK && tries < 4; ++tries)
        while (PGresult* result = pq.getResult(session))
            pq.clear(result);
    if (thenCommit && !committed) {
        failed(QSqlError(QString(), QString(), QSqlError::ConnectionError));
        // A failed statement left the transaction open and refusing all but
        // its end; a COMMIT that ran and failed ended it already.
        if (m_db.isOpen() && pq.status(session) == CONNECTION_OK && pq.transactionStatus(session) != PQTRANS_IDLE) {
            QSqlQuery end(m_db);
            end.exec(QStringLiteral("ROLLBACK"));
        }
    }
    // Without a commit, a failure leaves the transaction to its owner, who
    // rolls it back.
    if (failure)
        throw failureOf(*failure);
    if (thenCommit)
        loseSessionIfAsked();
    return outcomes;
}

void Connection::loseSessionIfAsked()
{
    if (!m_loseAfterCommit)
        return;
    m_loseAfterCommit = false;
    dropStatements(true);
    m_db.close();
    throw DbError(QString::fromLatin1(kConnectionLost), DbFailure::ConnectionLost);
}

void Connection::rollback()
{
    m_heldInserts.clear();
    if (m_transactionDepth == 0)
        return;
    m_transactionDepth = 0;
    if (!m_db.isOpen())
        return; // the session and its transaction are gone already
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("ROLLBACK")))
        throw failureOf(q.lastError());
}

qint64 Connection::takeNextNumber(const QString& table, const QString& column,
                                  const QString& where, const QVariantList& params)
{
    // One UPDATE ... RETURNING: the row lock (PostgreSQL) or the write lock
    // (SQLite) makes the increment and the read one step.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1").arg(table, column);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" RETURNING %1").arg(column);
    const RecordSet rs = query(sql, params);
    if (rs.isEmpty())
        throw DbError(QStringLiteral("The counter %1.%2 has no row.").arg(table, column));
    return rs.valueAt(0, 0).toLongLong();
}

void Connection::lockTableForWriting(const QString& table)
{
    if (!inTransaction())
        throw DbError(QStringLiteral("%1 is locked only inside a transaction.").arg(table));
    if (isPostgres())
        execute(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

QString Connection::takeNextCode(const QString& table, const QString& column)
{
    if (!inTransaction())
        throw DbError(QStringLiteral("A code of %1 is taken only inside the transaction that writes it.").arg(table));
    // SQLite transactions begin immediate and already hold the write lock;
    // PostgreSQL lets readers on but a second numbering waits here.
    if (isPostgres())
        execute(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
    // All-digit codes only, and short enough for a BIGINT. A numbered table
    // has an index on this very expression under this very condition (the
    // schema's "_Number" indexes), so the largest code is read from the end
    // of the index instead of every row.
    const RecordSet rs = query(
        QStringLiteral("SELECT CAST(TRIM(%1) AS BIGINT) AS Lastnumber FROM %2 "
                       "WHERE TRIM(%1) <> '' AND LTRIM(TRIM(%1), '0123456789') = '' AND LENGTH(TRIM(%1)) <= 18 "
                       "ORDER BY CAST(TRIM(%1) AS BIGINT) DESC LIMIT 1")
            .arg(column, table));
    return QString::number((rs.isEmpty() ? 0 : rs.valueAt(0, 0).toLongLong()) + 1);
}

QDateTime Connection::serverNow()
{
    if (g_pinnedServerTime)
        return *g_pinnedServerTime;
    if (isPostgres()) {
        const RecordSet rs = query(QStringLiteral("SELECT LOCALTIMESTAMP(0)"));
        if (!rs.isEmpty())
            return rs.valueAt(0, 0).toDateTime();
    }
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void Connection::pinServerTime(const QDateTime& at) { g_pinnedServerTime = at; }
void Connection::unpinServerTime() { g_pinnedServerTime.reset(); }

QStringList Connection::scriptStatements(const QString& script, Backend backend)
{
    const bool server = backend == Backend::PostgreSQL;
    QString text = script;
    text.replace(QStringLiteral("{{AUTOID}}"),
                 server ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")
                        : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"));
    text.replace(QStringLiteral("{{BLOB}}"), server ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"));
    // Statements end with ";" at the end of a line; "--" starts a comment line;
    // a line that starts with {{POSTGRESQL}} is for that backend only.
    const QString serverOnly = QStringLiteral("{{POSTGRESQL}}");
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        if (line.startsWith(serverOnly)) {
            if (server)
                lines << line.mid(serverOnly.size());
            continue;
        }
        lines << line;
    }
    QStringList statements;
    for (const QString& raw : lines.join(QLatin1Char('\n')).split(QRegularExpression(QStringLiteral(";\\s*(\\n|$)")))) {
        QString st = raw.trimmed();
        if (st.endsWith(QLatin1Char(';')))
            st.chop(1);
        if (!st.isEmpty())
            statements << st;
    }
    return statements;
}

void Connection::runScript(const QString& script)
{
    // Schemas and functions too are made inside the one transaction, so a
    // failure leaves nothing behind.
    Transaction tx(*this);
    if (isPostgres()) {
        for (const QString& database : suiteDatabases())
            execute(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + database);
        QSqlQuery shims(m_db);
        if (!shims.exec(QString::fromLatin1(kPostgresShims)))
            throw DbError(describe(shims.lastError()));
        QSqlQuery functions(m_db);
        if (!functions.exec(QString::fromLatin1(postgresServerFunctions())))
            throw DbError(describe(functions.lastError()));
    }
    for (const QString& st : scriptStatements(script, m_backend)) {
        QSqlQuery q(m_db);
        if (!q.exec(mapNames(st)))
            throw DbError(describe(q.lastError()) + QStringLiteral(" in: ") + st.left(200));
    }
    tx.commit();
}

} // namespace suite::db
