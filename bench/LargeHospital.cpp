/*
 * Builds a scratch hospital on SQLite and, when a server is named, on PostgreSQL, hands each to a
 * measuring callback, and supplies timers for such callbacks. onLargeHospitals opens a database,
 * has fill load it, runs the callback and then disposes of it unless told to keep it. directMs
 * times a query outside this process, by scripting sqlite3 or psql and reading the times they
 * print; medianMs and timeIt time a function inside it. Program has to be constructed before any
 * widget, since it owns the application object.
 */
#include "LargeHospital.h"
#include "app/AreaRegistration.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"
#include "suite/db/ProcedureRegistry.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

Program::OffscreenUnlessSet::OffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The areas are registered in the body, when the platform is chosen and the application exists.
// QApplication keeps a reference to argc, so the caller's variable has to live as long as this
// object.
Program::Program(int& argc, char** argv) : m_app(argc, argv) { dietary::registerAreas(); }

QMessageBox::StandardButton SilentDialogs::message(QWidget*, const suite::ui::MessageRequest& r)
{
    std::fprintf(stderr, "  (message: %s)\n", qPrintable(r.text));
    return QMessageBox::Ok;
}

using suite::db::Backend;
using suite::db::Connection;

namespace {

void fill(const HospitalDatabase& db, const QDate& today, int times)
{
    auto size = dbsetup::largeHospital();
    // Only these four counts grow with times; the other sizes stay as largeHospital gives them.
    size.stations *= times;
    size.confinedPatients *= times;
    size.pastAdmissions *= times;
    size.newAdmissionsToday *= times;
    size.fastPasswordHashes = true;
    QElapsedTimer timer;
    timer.start();
    dbsetup::createSchema(*db.connection);
    dbsetup::fillHospital(*db.connection, size, today);
    // Gives the query planner statistics of the filled tables; without them it would choose plans
    // for tables it knows nothing about.
    db.connection->execute(QStringLiteral("ANALYZE"));
    std::printf("%s: large hospital built in %.1f s\n", db.name, double(timer.elapsed()) / 1000.0);
}

// The query text with its values written in as literals, for a client that
// takes plain SQL.
QString inlined(const QString& sql, const QVariantList& params)
{
    QString out;
    int next = 0;
    bool quoted = false;
    for (const QChar ch : sql) {
        // A doubled quote inside a literal flips this twice, so the state comes out right. With
        // the value O'Brien, "a = '?' AND b = ?" becomes "a = '?' AND b = 'O''Brien'". Marks
        // beyond the last value are left as they are.
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (ch == QLatin1Char('?') && !quoted && next < params.size()) {
            QString v = params[next++].toString();
            v.replace(QLatin1Char('\''), QStringLiteral("''"));
            out += QLatin1Char('\'') + v + QLatin1Char('\'');
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace


double directMs(Backend backend, const QString& target, const QString& query, const QVariantList& params, int runs,
                int perTiming)
{
    // sqlite3 times a line of several statements as one, to the millisecond.
    const int together = backend == Backend::SQLite ? std::max(1, perTiming) : 1;
    const QString statement = inlined(Connection::mapNames(query, backend), params) + QStringLiteral("; ");
    // The copies share one line because the line is what sqlite3 times; psql gets a single copy
    // per line and reports each.
    const QString sql = statement.repeated(together) + QStringLiteral("\n");
    QString script;
    QString program;
    QStringList arguments;
    QRegularExpression timing;
    if (backend == Backend::SQLite) {
        program = QStringLiteral("sqlite3");
        arguments << target;
        // The rows go to /dev/null, which leaves the timing lines to be found in the client's
        // standard output.
        script = QStringLiteral(".timer on\n.output /dev/null\n");
        timing.setPattern(QStringLiteral("Run Time: real ([0-9.]+)"));
    } else {
        program = QStringLiteral("psql");
        // -X skips the user's psqlrc, whose settings could change the output or the timing; -q
        // leaves out the informational messages.
        arguments << QStringLiteral("-X") << QStringLiteral("-q") << target;
        script = QStringLiteral("\\timing on\n\\o /dev/null\n");
        timing.setPattern(QStringLiteral("Time: ([0-9.]+) ms"));
    }
    // One more than asked for, because the first time reported is thrown away below.
    for (int i = 0; i < runs + 1; ++i)
        script += sql;
    QProcess client;
    client.start(program, arguments);
    if (!client.waitForStarted(5000))
        return -1;
    client.write(script.toUtf8());
    // The end of input is what makes the client quit after the last statement; without it the wait
    // below would run to its limit.
    client.closeWriteChannel();
    client.waitForFinished(120000);
    const QString output = QString::fromUtf8(client.readAllStandardOutput());
    QVector<double> times;
    auto it = timing.globalMatch(output);
    bool first = true;
    while (it.hasNext()) {
        const double v = it.next().captured(1).toDouble();
        if (first) { // the warm-up run
            first = false;
            continue;
        }
        // sqlite3 reports seconds for the whole line: 0.250 s for 100 statements is 250 / 100 =
        // 2.5 ms each. psql already reports milliseconds for one.
        times << (backend == Backend::SQLite ? v * 1000.0 / together : v);
    }
    if (times.isEmpty())
        return -1;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}


void onLargeHospitals(const QDate& today, const std::function<void(const HospitalDatabase&)>& measure, int times)
{
    // HospitalDatabase keeps only a pointer to its name, so these arrays are declared outside the
    // blocks that use them.
    const QByteArray sqliteName = times == 1 ? QByteArray("SQLite") : "SQLite, " + QByteArray::number(times) + " times as large";
    const QByteArray serverName =
        times == 1 ? QByteArray("PostgreSQL") : "PostgreSQL, " + QByteArray::number(times) + " times as large";
    {
        // Declared before db, so it is destroyed after it: db lets go of the connection before the
        // directory is deleted.
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("BENCH_KEEP_DB");
        HospitalDatabase db{Backend::SQLite, sqliteName.constData(),
                            keep.isEmpty() ? dir.filePath(QStringLiteral("large.sqlite")) : keep, {}};
        // A file kept from an earlier run would already hold the schema and the rows; it is
        // removed before the connection opens it.
        QFile::remove(db.target);
        db.connection = Connection::open(db.target);
        fill(db, today, times);
        measure(db);
    }

    const QString admin = qEnvironmentVariable("DIETARY_TEST_PG");
    if (admin.isEmpty()) {
        std::printf("PostgreSQL: skipped (set DIETARY_TEST_PG to a postgresql:// admin URL)\n");
        return;
    }
    // BENCH_KEEP_PG names a database to build and keep, for reading plans.
    const QString kept = qEnvironmentVariable("BENCH_KEEP_PG");
    const QString name = kept.isEmpty() ? QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(16) : kept;
    if (!kept.isEmpty())
        Connection::open(admin)->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
    Connection::open(admin)->execute(QStringLiteral("CREATE DATABASE ") + name);
    // Only the path is replaced, so the user, host and options of the admin URL carry over to the
    // new database.
    QUrl url(admin);
    url.setPath(QLatin1Char('/') + name);
    {
        // The block ends db's hold on the connection before the database is dropped.
        HospitalDatabase db{Backend::PostgreSQL, serverName.constData(), url.toString(), Connection::open(url.toString())};
        fill(db, today, times);
        measure(db);
    }
    if (kept.isEmpty())
        Connection::open(admin)->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
}

bool signInDemo(const suite::db::ConnectionPtr& connection)
{
    const auto account = dbsetup::demoAccounts().at(0);
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    user->useConnection(connection);
    QString why;
    if (!user->signIn(account.employeeCode, account.password, why)) {
        std::fprintf(stderr, "cannot sign in: %s\n", qPrintable(why));
        return false;
    }
    dietary::session().firstLogin(user);
    return true;
}

QStringList statementsOf(const std::function<void()>& work)
{
    QStringList statements;
    // Each statement is noted as it is sent, so one sent twice is listed twice. The watch has to
    // be alive while work runs.
    suite::db::StatementCheck watch([&](const QString& sql) { statements << sql; });
    work();
    return statements;
}

double medianMs(int runs, const std::function<void()>& step)
{
    // step is therefore called runs + 1 times, which matters when it counts its calls or writes
    // rows.
    step(); // warm
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Reads the clock once around all runs, so one slow run raises the mean, where medianMs would pass
// over it. The warm-up uses the same numbers from 0 and is no longer than the timed part: 3 runs
// with warmUp 20 warm up 3 times. runs must be at least 1.
double timeIt(int runs, const std::function<void(int)>& body, int warmUp)
{
    for (int i = 0; i < std::min(runs, warmUp); ++i)
        body(i);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < runs; ++i)
        body(i);
    return double(t.nsecsElapsed()) / 1e6 / runs;
}

} // namespace bench
