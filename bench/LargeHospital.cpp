#include "LargeHospital.h"
#include "app/AreaRegistration.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"

#include <QElapsedTimer>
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

Program::Program(int& argc, char** argv) : m_app(argc, argv) { dietary::registerAreas(); }

QMessageBox::StandardButton SilentDialogs::message(QWidget*, const suite::ui::MessageRequest& r)
{
    std::fprintf(stderr, "  (message: %s)\n", qPrintable(r.text));
    return QMessageBox::Ok;
}

using suite::db::Backend;
using suite::db::Connection;

namespace {

void fill(const HospitalDatabase& db, const QDate& today)
{
    auto size = dbsetup::largeHospital();
    size.fastPasswordHashes = true;
    QElapsedTimer timer;
    timer.start();
    dbsetup::createSchema(*db.connection);
    dbsetup::fillHospital(*db.connection, size, today);
    db.connection->execute(QStringLiteral("ANALYZE"));
    std::printf("%s: large hospital built in %.1f s\n", db.name, double(timer.elapsed()) / 1000.0);
}

} // namespace

void onLargeHospitals(const QDate& today, const std::function<void(const HospitalDatabase&)>& measure)
{
    {
        QTemporaryDir dir;
        const QString keep = qEnvironmentVariable("BENCH_KEEP_DB");
        HospitalDatabase db{Backend::SQLite, "SQLite", keep.isEmpty() ? dir.filePath(QStringLiteral("large.sqlite")) : keep, {}};
        QFile::remove(db.target);
        db.connection = Connection::open(db.target);
        fill(db, today);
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
    QUrl url(admin);
    url.setPath(QLatin1Char('/') + name);
    {
        HospitalDatabase db{Backend::PostgreSQL, "PostgreSQL", url.toString(), Connection::open(url.toString())};
        fill(db, today);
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
    dietary::objCurrentUser = user;
    dietary::dbMainConnection = dietary::dbSearchConnection = connection;
    return true;
}

double medianMs(int runs, const std::function<void()>& step)
{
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
