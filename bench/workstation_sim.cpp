// Many workstations against one database: starts N worker processes, each
// signed in as its own employee doing a shuffled day's work through the
// areas' save functions, then checks the database against what they reported.
//
//   workstation_sim --target <db> [--workers 4] [--ops 100] [--journal <dir>] [--seed 1]
//   workstation_sim --large     (builds the large hospital on DIETARY_TEST_PG first)
//
// Prints saves per second and the 99th-percentile time of each kind of save;
// the exit status is 0 only when the checker found no violation.
#include "LargeHospital.h"
#include "load/InvariantChecker.h"
#include "load/Workstation.h"

#include "app/AreaRegistration.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Settings {
    QString target, journal, run;
    int workers = 4, operations = 100;
    quint32 seed = 1;
};

// Starts the workers, waits for them and returns how long they took (ms).
qint64 runWorkers(const Settings& s)
{
    QElapsedTimer wall;
    wall.start();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < s.workers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--worker"), QString::number(i), QStringLiteral("--target"), s.target, QStringLiteral("--ops"),
                  QString::number(s.operations), QStringLiteral("--journal"), s.journal, QStringLiteral("--run"), s.run,
                  QStringLiteral("--seed"), QString::number(s.seed * 1000 + quint32(i))});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            std::printf("a worker ended with status %d\n", p->exitCode());
    }
    return wall.elapsed();
}

int report(const Settings& s, qint64 elapsedMs)
{
    const auto journal = loadproof::readJournals(s.journal);
    QMap<QString, std::vector<qint64>> times;
    QMap<QString, int> outcomes;
    int saves = 0;
    for (const auto& e : journal) {
        ++outcomes[loadproof::outcomeName(e.outcome)];
        if (e.outcome == loadproof::Outcome::Committed || e.outcome == loadproof::Outcome::Nothing) {
            ++saves;
            times[e.kind].push_back(e.micros);
        }
    }
    std::printf("%d workers, %d operations each: %d saves in %.1f s, %.0f saves/s\n", s.workers, s.operations, saves,
                double(elapsedMs) / 1000.0, elapsedMs > 0 ? saves * 1000.0 / double(elapsedMs) : 0.0);
    for (auto it = outcomes.cbegin(); it != outcomes.cend(); ++it)
        std::printf("  outcome %-8s %d\n", qPrintable(it.key()), it.value());
    for (auto it = times.begin(); it != times.end(); ++it) {
        auto& t = it.value();
        std::sort(t.begin(), t.end());
        const qint64 p99 = t[std::min(t.size() - 1, size_t(double(t.size()) * 0.99))];
        std::printf("  %-16s %6zu saves, p99 %8.1f ms\n", qPrintable(it.key()), t.size(), double(p99) / 1000.0);
    }
    auto connection = suite::db::Connection::open(s.target);
    const QStringList violations = loadproof::checkInvariants(*connection, journal);
    std::printf("invariant checker: %lld violations\n", qlonglong(violations.size()));
    for (const QString& v : violations)
        std::printf("  VIOLATION %s\n", qPrintable(v));
    return violations.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption target(QStringLiteral("target"), QStringLiteral("database"), QStringLiteral("target"));
    const QCommandLineOption workers(QStringLiteral("workers"), QStringLiteral("worker processes"), QStringLiteral("n"), QStringLiteral("4"));
    const QCommandLineOption ops(QStringLiteral("ops"), QStringLiteral("operations per worker"), QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption journal(QStringLiteral("journal"), QStringLiteral("journal folder"), QStringLiteral("dir"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("random seed"), QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption run(QStringLiteral("run"), QStringLiteral("run name"), QStringLiteral("text"));
    const QCommandLineOption worker(QStringLiteral("worker"), QStringLiteral("run as worker i"), QStringLiteral("i"));
    const QCommandLineOption large(QStringLiteral("large"), QStringLiteral("build the large hospital on DIETARY_TEST_PG"));
    parser.addOptions({target, workers, ops, journal, seed, run, worker, large});
    parser.addHelpOption();
    parser.process(app);
    dietary::registerAreas();

    Settings s;
    s.target = parser.value(target);
    s.workers = parser.value(workers).toInt();
    s.operations = parser.value(ops).toInt();
    s.seed = parser.value(seed).toUInt();
    s.run = parser.isSet(run) ? parser.value(run) : QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();

    if (parser.isSet(worker)) {
        loadproof::WorkerOptions o;
        o.target = s.target;
        o.index = parser.value(worker).toInt();
        o.operations = s.operations;
        o.seed = s.seed;
        o.run = s.run;
        o.journalPath = QDir(parser.value(journal)).filePath(QStringLiteral("worker-%1.journal").arg(o.index, 2, 10, QLatin1Char('0')));
        return loadproof::runWorker(o);
    }

    QTemporaryDir scratch;
    s.journal = parser.isSet(journal) ? parser.value(journal) : scratch.path();
    QDir().mkpath(s.journal);
    try {
        if (parser.isSet(large)) {
            int status = 0;
            bench::onLargeHospitals(QDate::currentDate(), [&](const bench::HospitalDatabase& db) {
                if (db.backend != suite::db::Backend::PostgreSQL)
                    return;
                Settings here = s;
                here.target = db.target;
                status = report(here, runWorkers(here));
            });
            return status;
        }
        if (s.target.isEmpty()) {
            std::fprintf(stderr, "--target or --large is needed\n");
            return 2;
        }
        return report(s, runWorkers(s));
    } catch (const suite::db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
