// Nutrition-care timings over the large hospital (with laboratory results of
// past admissions too): the laboratory grid and the result list of one
// admission, the enteral census and picker with an empty filter, each beside
// its statement run bare, and the care-process form's opening. SQLite always;
// PostgreSQL as well when DIETARY_TEST_PG holds the URL of a server.
#include "BareStatement.h"
#include "LargeHospital.h"
#include "core/Program.h"
#include "lookups/clsDietSearcher.h"
#include "nutrition/NutritionQueries.h"
#include "nutrition/frmNutritionalCarePlanNew.h"
#include "suite/db/Connection.h"
#include "suite/ui/Dialogs.h"

#include <QElapsedTimer>
#include <cstdio>
#include <functional>

using bench::timeIt;
using suite::db::Connection;

namespace {

// A row of figures: the work, and beside it (when it has one) the same
// statement run bare in the same rounds; within target when under its limit
// and within twice the bare figure.
void line(const char* backend, const char* what, double ms, double bareMs, double limitMs)
{
    const bool ok = ms < limitMs && (bareMs <= 0 || ms <= 2.0 * bareMs);
    if (bareMs > 0)
        std::printf("%-10s %-42s %8.3f ms   bare %8.3f ms   ratio %5.2f   %s\n", backend, what, ms, bareMs, ms / bareMs,
                    ok ? "within target" : "OUTSIDE TARGET");
    else
        std::printf("%-10s %-42s %8.3f ms   %s\n", backend, what, ms, ok ? "within target" : "OUTSIDE TARGET");
    std::fflush(stdout);
}

// The work beside its statements run bare with `values(i)`.
void besideBare(const bench::HospitalDatabase& db, const char* what, double limitMs, int runs,
                const std::function<void(int)>& work, const std::function<QVariantList(int)>& values)
{
    const auto figures = bench::besideBare(db, 10, runs, work, values);
    line(db.name, what, figures.ms, figures.bareMs, limitMs);
}

void runOn(const bench::HospitalDatabase& db)
{
    Connection& c = *db.connection;
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    user->useConnection(db.connection);
    dietary::session().firstLogin(user);
    dietary::objDietSearcher().Initialize_Classes();
    dietary::objDietSearcher().InitConnection(db.connection);

    const auto values = c.query(QStringLiteral("SELECT COUNT(*) AS n FROM LABORATORY..tbLabResultNValues"));
    std::printf("%s: %s laboratory result values\n", db.name, qPrintable(values.text(QStringLiteral("n"))));
    // Confined admissions with results: the ones the forms open.
    const auto rs = c.query(QStringLiteral("SELECT DISTINCT l.IdNum, l.HospNum FROM LABORATORY..tbLabLogbook l "
                                           "JOIN PATIENT_DATA..tbPatient p ON p.IDNum = l.IdNum "
                                           "WHERE p.DcrDate IS NULL ORDER BY l.IdNum LIMIT 50"));
    QStringList ids, hosps;
    for (int r = 0; r < rs.recordCount(); ++r) {
        ids << rs.textAt(r, QStringLiteral("IdNum"));
        hosps << rs.textAt(r, QStringLiteral("HospNum"));
    }
    const int n = int(ids.size());

    besideBare(db, "care-plan laboratory grid", 20, 100, [&](int i) { nutrition::loadLabValues(c, ids[i % n]); },
               [&](int i) { return QVariantList{ids[i % n]}; });
    besideBare(db, "laboratory results list of one admission", 20, 100,
               [&](int i) { nutrition::viewLabExams(c, hosps[i % n], ids[i % n]); },
               [&](int i) { return QVariantList{ids[i % n], hosps[i % n], hosps[i % n]}; });

    const double opening = timeIt(30, [&](int i) {
        frmNutritionalCarePlanNew form;
        form.setIdNum(ids[i % n]);
        form.Form_Load();
    });
    line(db.name, "care-process form opening", opening, 0, 150);

    // An empty filter lists everyone: its pattern matches any name.
    besideBare(db, "enteral census, empty filter", 50, 20, [&](int) { nutrition::enteralCensus(c, QString()); },
               [](int) { return QVariantList{QStringLiteral("%")}; });
    besideBare(db, "enteral picker, empty filter", 50, 10, [&](int) { nutrition::enteralInPatients(c, QString()); },
               [](int) { return QVariantList{QStringLiteral("%")}; });

    dietary::resetProgramState();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    bench::SilentDialogs quiet;
    suite::ui::setDialogSeam(&quiet);
    dietary::Session::pinClock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    bench::onLargeHospitals(QDate(2026, 3, 10), runOn);
    suite::ui::setDialogSeam(nullptr);
    return 0;
}
