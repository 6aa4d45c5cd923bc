// Many workstations against one database: starts N worker processes, each
// signed in as its own employee doing a shuffled day's work through the
// areas' save functions, then checks the database against what they reported.
//
//   workstation_sim --target <db> [--workers 4] [--ops 100] [--journal <dir>] [--seed 1]
//   workstation_sim --large     (builds the large hospital on DIETARY_TEST_PG first)
//   faults: --pg-data <dir> --restarts 2 --kills 2 --terminate 2 [--fault-after ms] [--fault-gap ms]
//   a timed run: --seconds 300 (in place of --ops)
//
// Prints saves per second and the 99th-percentile time of each kind of save;
// the exit status is 0 only when the checker found no violation.
#include "LargeHospital.h"
#include "load/InvariantChecker.h"
#include "load/Workstation.h"

#include "db/DemoHospital.h"
#include "db/Schema.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUuid>

#include <csignal>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// One run's options, filled in by main from the command line. The supervising process and its
// workers parse the same options, and seconds = 0 means the run is measured in operations.
struct Settings {
    QString target, journal, run;
    int workers = 4, operations = 100, seconds = 0;
    quint32 seed = 1;
    // Faults: the server's data folder (for restarts), how many restarts
    // (fast, then immediate, ...), SIGKILLed workers, backends cut from the
    // server side, and when the first comes and how far apart they are.
    QString pgData;
    // Each count is for its own kind of fault; runWorkers mixes the kinds into one sequence.
    int restarts = 0, kills = 0, terminations = 0;
    int faultAfterMs = 500, faultGapMs = 1500;
};

// Runs a command as the owner of the server's files (PostgreSQL will not run
// as root).
bool asServerOwner(const QString& command)
{
    // The command goes to bash as a single string, so redirections inside it work. Root switches
    // to the postgres account through su; any other user runs the command directly and must own
    // the server's files already.
    QProcess p;
    if (::geteuid() == 0)
        p.start(QStringLiteral("su"), {QStringLiteral("postgres"), QStringLiteral("-s"), QStringLiteral("/bin/bash"),
                                       QStringLiteral("-c"), command});
    else
        p.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), command});
    p.waitForFinished(120000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString pgCtl()
{
    // Picks the highest installed version. The folder names are compared as numbers because as
    // text 9 would sort after 10. With no such folder the bare name pg_ctl is returned, which
    // leaves the search to PATH.
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    return versions.isEmpty() ? QStringLiteral("pg_ctl")
                              : QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(versions.last());
}

// Owns the worker processes of one run. A killed worker stays in the list, marked, and its
// successor is added as a new entry, so wait() sees both.
class Workers {
public:
    // Only a reference to the settings is kept, so they must outlive this object.
    explicit Workers(const Settings& s) : m_s(s) {}

    // Starts this same program again with --worker, passing on the run name, target and journal
    // folder so that all workers share them. The seed is built from three numbers: seed 1, worker
    // 3, generation 1 gives 1031. It stays distinct for up to 100 workers and 10 generations each,
    // and repeats when the run is repeated with the same seed.
    void start(int index, int generation)
    {
        auto p = std::make_unique<QProcess>();
        // The workers' error output goes straight to this process's own, so a crash trace written
        // by a worker is seen.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), QString::number(index), QStringLiteral("--generation"), QString::number(generation),
                  QStringLiteral("--target"), m_s.target, QStringLiteral("--ops"), QString::number(m_s.operations),
                  QStringLiteral("--seconds"), QString::number(m_left(generation)), QStringLiteral("--journal"), m_s.journal,
                  QStringLiteral("--run"), m_s.run, QStringLiteral("--seed"),
                  QString::number(m_s.seed * 1000 + quint32(index) * 10 + quint32(generation))});
        // Waits for the start so that killOne and anyRunning find the process running and not
        // still starting.
        p->waitForStarted(30000);
        m_running.push_back({index, generation, std::move(p)});
    }

    // SIGKILLs one running worker mid-work and starts it again as a new
    // generation (the same employee); returns false when none is running.
    bool killOne(int which)
    {
        // The search begins at the given number, wrapped to the list's size, and goes round once,
        // so a worker that has ended is passed over. With five entries, which = 7 begins at entry
        // 2. An empty list skips the loop and with it the division by its size.
        for (size_t n = 0; n < m_running.size(); ++n) {
            auto& w = m_running[(size_t(which) + n) % m_running.size()];
            if (w.process->state() != QProcess::Running)
                continue;
            w.process->kill();
            // The old process should be gone before its successor signs in as the same employee.
            w.process->waitForFinished(10000);
            // Set before start() is called: start() appends to the list, which may move its
            // entries and leave w pointing at freed memory. The index and generation are passed by
            // value, so that call itself is unaffected.
            w.killed = true;
            std::printf("fault: worker %d killed (SIGKILL)\n", w.index);
            start(w.index, w.generation + 1);
            return true;
        }
        return false;
    }

    bool anyRunning()
    {
        // A process that is still starting counts as running too.
        for (auto& w : m_running)
            if (w.process->state() != QProcess::NotRunning)
                return true;
        return false;
    }

    // Waits for every worker; returns how many ended badly without being killed.
    int wait()
    {
        int bad = 0;
        for (size_t i = 0; i < m_running.size(); ++i) {
            auto& w = m_running[i];
            // There is no time limit here: a worker that hangs holds up the whole run.
            w.process->waitForFinished(-1);
            // A worker killed on purpose is not counted, but its successor is judged like any
            // other. A crash and a non-zero exit status both count as a bad end.
            if (!w.killed && (w.process->exitStatus() != QProcess::NormalExit || w.process->exitCode() != 0)) {
                std::printf("a worker ended with status %d%s\n", w.process->exitCode(),
                            w.process->exitStatus() == QProcess::CrashExit ? " (crashed)" : "");
                ++bad;
            }
        }
        return bad;
    }

private:
    struct Running {
        int index, generation;
        std::unique_ptr<QProcess> process;
        bool killed = false;
    };
    // A restarted worker of a timed run works for what is left of the run.
    int m_left(int generation) const
    {
        // Zero tells the worker to go by its number of operations.
        if (m_s.seconds <= 0)
            return 0;
        // In a 300-second run, a worker restarted after 40 seconds gets 260. The result is never
        // below 1, because 0 would switch the worker to counting operations.
        return generation == 0 ? m_s.seconds : std::max(1, m_s.seconds - int(m_clock.elapsed() / 1000));
    }

    const Settings& m_s;
    std::vector<Running> m_running;
    // A QElapsedTimer is not running until it is started, so the initialiser starts it. The run is
    // thus timed from the construction of this object, just before the first worker.
    QElapsedTimer m_clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
};

// Cuts one worker's connection from the server side.
void terminateOneBackend(const Settings& s)
{
    // The query leaves out its own connection and the server's background processes and takes
    // whichever other client of this database comes first. The count printed is 0 when nobody else
    // is connected. A database error is only reported, so a fault that cannot be made does not end
    // the run.
    try {
        auto admin = suite::db::Connection::open(s.target);
        const auto cut = admin->query(QStringLiteral("SELECT pg_terminate_backend(pid) AS cut FROM pg_stat_activity "
                                                     "WHERE datname = current_database() AND pid <> pg_backend_pid() "
                                                     "AND backend_type = 'client backend' LIMIT 1"));
        std::printf("fault: %d server connection cut (pg_terminate_backend)\n", cut.recordCount());
    } catch (const suite::db::DbError& e) {
        std::printf("fault: could not cut a connection: %s\n", e.what());
    }
}

// Starts the workers, injects the faults asked for while they work, waits
// for them and returns how long they took (ms); `bad` counts workers that
// ended badly on their own.
qint64 runWorkers(const Settings& s, int& bad)
{
    // Only an immediate restart can lose such commits, because a fast one shuts the server down in
    // order. The warning is still given for any restart, even a single one, which is always fast.
    if (s.restarts > 0 && s.target.startsWith(QLatin1String("postgres"))) {
        const auto setting = suite::db::Connection::open(s.target)->query(QStringLiteral("SHOW synchronous_commit"));
        if (setting.valueAt(0, 0).toString() == QLatin1String("off"))
            std::printf("warning: synchronous_commit is off: a save the server acknowledged may be lost when it "
                        "crashes (an immediate restart), and the checker will say so\n");
    }
    {
        // Work the other departments bring, and what the checker compares the
        // end with, before anyone starts.
        auto c = suite::db::Connection::open(s.target);
        // This connection belongs to the block and is let go before the first worker starts, so it
        // is not among the clients that terminateOneBackend may cut.
        loadproof::prepareWork(*c, s.run, s.workers);
        loadproof::recordRunStart(*c, s.journal);
    }
    // Started after the preparation, so saves per second leave that out but include the start of
    // the processes and the pauses the faults cause.
    QElapsedTimer wall;
    wall.start();
    Workers workers(s);
    for (int i = 0; i < s.workers; ++i)
        workers.start(i, 0);

    QStringList faults;
    // Takes one fault of each kind in turn until the counts are used up. Two of each give kill,
    // terminate, fast, kill, terminate, immediate.
    for (int i = 0; i < std::max({s.restarts, s.kills, s.terminations}); ++i) {
        if (i < s.kills)
            faults << QStringLiteral("kill");
        if (i < s.terminations)
            faults << QStringLiteral("terminate");
        if (i < s.restarts)
            faults << (i % 2 == 0 ? QStringLiteral("fast") : QStringLiteral("immediate"));
    }
    int gap = s.faultAfterMs;
    // The remaining faults are dropped once no worker is running. The first pause is faultAfterMs
    // and the later ones faultGapMs: with the defaults, faults come at 500, 2000 and 3500 ms, plus
    // the time the faults themselves take.
    for (int f = 0; f < faults.size() && workers.anyRunning(); ++f) {
        QThread::msleep(gap);
        gap = s.faultGapMs;
        const QString& fault = faults[f];
        if (fault == QLatin1String("kill")) {
            // The position in the fault list chooses where the search for a running worker begins,
            // so repeated kills do not all start from the first one.
            workers.killOne(f);
        } else if (fault == QLatin1String("terminate")) {
            terminateOneBackend(s);
        } else if (!s.pgData.isEmpty()) {
            // The fault's own name, fast or immediate, is the shutdown mode given to pg_ctl. With
            // -w the command returns only when the server is up again or pg_ctl gives up, so the
            // next pause starts after the restart.
            const bool ok = asServerOwner(QStringLiteral("%1 -D %2 restart -m %3 -w >/dev/null 2>&1").arg(pgCtl(), s.pgData, fault));
            std::printf("fault: server restarted (%s)%s\n", qPrintable(fault), ok ? "" : " FAILED");
        }
        std::fflush(stdout);
    }
    bad = workers.wait();
    return wall.elapsed();
}

// Sums up the journals of all workers and generations, then has the database checked against them.
// It must run after the workers have ended, or the two could still be changing.
int report(const Settings& s, qint64 elapsedMs, int badWorkers)
{
    const auto journal = loadproof::readJournals(s.journal);
    QMap<QString, std::vector<qint64>> times;
    QMap<QString, int> outcomes;
    int saves = 0;
    for (const auto& e : journal) {
        ++outcomes[loadproof::outcomeName(e.outcome)];
        // An outcome of Nothing is timed and counted as a save just like Committed. The other
        // outcomes appear only in the outcome counts.
        if (e.outcome == loadproof::Outcome::Committed || e.outcome == loadproof::Outcome::Nothing) {
            ++saves;
            times[e.kind].push_back(e.micros);
            // Slips of exactly 20 lines are listed a second time under their own heading; the
            // total of saves counts them once.
            if (e.kind == QLatin1String("charge-slip") && e.lines == 20)
                times[QStringLiteral("charge-slip/20")].push_back(e.micros);
        }
    }
    std::printf("%d workers, %d operations or %d s each: %d saves in %.1f s, %.0f saves/s\n", s.workers, s.operations, s.seconds, saves,
                double(elapsedMs) / 1000.0, elapsedMs > 0 ? saves * 1000.0 / double(elapsedMs) : 0.0);
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        std::printf("  outcome %-8s %d\n", qPrintable(it.key()), it.value());
    for (auto it = times.begin(); it != times.end(); ++it) {
        auto& t = it.value();
        std::sort(t.begin(), t.end());
        // Picks from the sorted times by position: of 1,000 times it takes index 990, and of 100
        // or fewer the slowest. No list is empty, since an entry is created only when a time is
        // added to it. Times are kept in microseconds and printed in milliseconds.
        const qint64 p99 = t[std::min(t.size() - 1, size_t(double(t.size()) * 0.99))];
        std::printf("  %-17s %6zu saves, p99 %8.1f ms\n", qPrintable(it.key()), t.size(), double(p99) / 1000.0);
    }
    auto connection = suite::db::Connection::open(s.target);
    const QStringList violations = loadproof::checkInvariants(*connection, journal, s.journal);
    std::printf("invariant checker: %lld violations\n", qlonglong(violations.size()));
    for (const QString& v : violations)
        std::printf("  VIOLATION %s\n", qPrintable(v));
    return violations.isEmpty() && badWorkers == 0 ? 0 : 1;
}

} // namespace

// Serves both roles. With --worker the process does one employee's work and returns; otherwise it
// prepares the run, supervises the workers and reports. The status is 2 for a missing target or a
// database error, and 1 for violations or workers that ended badly.
int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption target(QStringLiteral("target"), QStringLiteral("database"), QStringLiteral("target"));
    const QCommandLineOption workers(QStringLiteral("workers"), QStringLiteral("worker processes"), QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption ops(QStringLiteral("ops"), QStringLiteral("operations per worker"), QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption journal(QStringLiteral("journal"), QStringLiteral("journal folder"), QStringLiteral("dir"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption run(QStringLiteral("run"), QStringLiteral("run name"), QStringLiteral("text"));
    const QCommandLineOption worker(QStringLiteral("worker"), QStringLiteral("run as worker i"), QStringLiteral("i"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("work this long instead"), QStringLiteral("s"), QStringLiteral("0"));
    const QCommandLineOption generation(QStringLiteral("generation"), QStringLiteral("restart count of a worker"), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption pgData(QStringLiteral("pg-data"), QStringLiteral("server data folder, for restarts"), QStringLiteral("dir"));
    const QCommandLineOption restarts(QStringLiteral("restarts"), QStringLiteral("server restarts"), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption kills(QStringLiteral("kills"), QStringLiteral("workers SIGKILLed"), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption terminations(QStringLiteral("terminate"), QStringLiteral("connections cut by the server"), QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption faultAfter(QStringLiteral("fault-after"), QStringLiteral("ms before the first fault"), QStringLiteral("ms"), QStringLiteral("500"));
    const QCommandLineOption faultGap(QStringLiteral("fault-gap"), QStringLiteral("ms between faults"), QStringLiteral("ms"), QStringLiteral("1500"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("fill the empty target with the demo hospital first"));
    const QCommandLineOption large(QStringLiteral("large"), QStringLiteral("build the large hospital on DIETARY_TEST_PG"));
    parser.addOptions({target, workers, ops, journal, seed, run, worker, large, seconds, generation, pgData, restarts, kills,
                       terminations, faultAfter, faultGap, demo});
    parser.addHelpOption();
    parser.process(QCoreApplication::arguments());

    Settings s;
    s.target = parser.value(target);
    s.workers = parser.value(workers).toInt();
    s.operations = parser.value(ops).toInt();
    s.seed = parser.value(seed).toUInt();
    s.seconds = parser.value(seconds).toInt();
    s.pgData = parser.value(pgData);
    s.restarts = parser.value(restarts).toInt();
    s.kills = parser.value(kills).toInt();
    s.terminations = parser.value(terminations).toInt();
    s.faultAfterMs = parser.value(faultAfter).toInt();
    s.faultGapMs = parser.value(faultGap).toInt();
    // The supervisor makes up a name of six hexadecimal characters when none is given and hands it
    // to its workers, which therefore never make up their own.
    s.run = parser.isSet(run) ? parser.value(run) : QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();

    if (parser.isSet(worker)) {
        // A worker that crashes says where, even when its stack is what
        // overflowed.
        static char altStack[1 << 16];
        stack_t ss{};
        ss.ss_sp = altStack;
        ss.ss_size = sizeof altStack;
        sigaltstack(&ss, nullptr);
        struct sigaction sa{};
        // Without this flag the handler would run on the ordinary stack and the alternate one
        // would go unused.
        sa.sa_flags = SA_ONSTACK;
        sa.sa_handler = [](int) {
            void* frames[40];
            const int n = backtrace(frames, 40);
            // Writes straight to the error output without allocating memory, since the heap may be
            // in any state when the signal arrives.
            backtrace_symbols_fd(frames, n, 2);
            // Leaves at once, without exit handlers or destructors. The supervisor sees an
            // ordinary exit with status 11, so it counts the worker as bad but does not print it
            // as crashed.
            _exit(11);
        };
        sigaction(SIGSEGV, &sa, nullptr);
        loadproof::WorkerOptions o;
        o.target = s.target;
        o.index = parser.value(worker).toInt();
        o.operations = s.operations;
        o.seed = s.seed;
        o.seconds = s.seconds;
        o.generation = parser.value(generation).toInt();
        o.run = s.run;
        // Worker 3 in generation 1 writes worker-03-1.journal. With the generation in the name, a
        // restarted worker leaves the journal of its killed predecessor as it was.
        o.journalPath = QDir(parser.value(journal)).filePath(QStringLiteral("worker-%1-%2.journal").arg(o.index, 2, 10, QLatin1Char('0')).arg(o.generation));
        return loadproof::runWorker(o);
    }

    // The scratch folder is deleted when main returns, so journals outlast the run only when
    // --journal names a folder.
    QTemporaryDir scratch;
    s.journal = parser.isSet(journal) ? parser.value(journal) : scratch.path();
    QDir().mkpath(s.journal);
    try {
        if (parser.isSet(large)) {
            int status = 0;
            bench::onLargeHospitals(QDate::currentDate(), [&](const bench::HospitalDatabase& db) {
                if (db.backend != suite::db::Backend::PostgreSQL)
                    return;
                // A copy, so that only this run's target changes. It lives until report() returns,
                // as the workers' supervisor keeps a reference to it.
                Settings here = s;
                here.target = db.target;
                // A commit the server acknowledged must survive a crash of
                // the server; test clusters often switch that off.
                db.connection->execute(QStringLiteral("ALTER DATABASE ") + QUrl(db.target).path().mid(1)
                                       + QStringLiteral(" SET synchronous_commit = on"));
                // The database setting above applies to sessions opened after it, so it has to be
                // made before runWorkers opens its first connection.
                int bad = 0;
                const qint64 ms = runWorkers(here, bad);
                status = report(here, ms, bad);
            });
            return status;
        }
        if (s.target.isEmpty()) {
            std::fprintf(stderr, "--target or --large is needed\n");
            return 2;
        }
        if (parser.isSet(demo)) {
            // The schema is created before the hospital is filled in, and both are finished before
            // runWorkers prepares the run on the same target.
            auto c = suite::db::Connection::open(s.target);
            dbsetup::createSchema(*c);
            auto size = dbsetup::demoHospital();
            size.fastPasswordHashes = true;
            dbsetup::fillHospital(*c, size, QDate::currentDate());
        }
        int bad = 0;
        const qint64 ms = runWorkers(s, bad);
        return report(s, ms, bad);
    } catch (const suite::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
