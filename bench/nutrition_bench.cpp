// Nutrition-care timings over the large hospital (with laboratory results of
// past admissions too): the care-process form's opening, the laboratory grid
// and the result list of one admission beside their bare queries, and the
// enteral census and picker with an empty filter. SQLite always; PostgreSQL
// as well when DIETARY_TEST_PG holds the URL of a server.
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

void line(const char* backend, const char* what, double ms, double bareMs, double limitMs)
{
    const bool ok = ms < limitMs && (bareMs <= 0 || ms <= 3.0 * bareMs);
    if (bareMs > 0)
        std::printf("%-10s %-42s %8.3f ms   bare %8.3f ms   ratio %5.2f   %s\n", backend, what, ms, bareMs, ms / bareMs,
                    ok ? "within target" : "OUTSIDE TARGET");
    else
        std::printf("%-10s %-42s %8.3f ms   %s\n", backend, what, ms, ok ? "within target" : "OUTSIDE TARGET");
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

    const QString bareLab = QStringLiteral(
        "SELECT E.LabExam, CE.LabresultName, COALESCE(B.Result, '') AS Result, B.Unit FROM LABORATORY..tbLabLogbook L "
        "JOIN LABORATORY..tbLabResultNValues B ON B.RequestNum = L.RequestNum AND B.ItemID = L.LabExamId "
        "LEFT JOIN BUILD_FILE..tbCoLabExam E ON E.LabExamID = L.LabExamId "
        "LEFT JOIN BUILD_FILE..tbCoLabExam CE ON CE.LabExamID = B.ItemID WHERE L.IdNum = ? AND L.LabSectionId = 'A'");
    const double bareGrid = timeIt(200, [&](int i) { c.query(bareLab, {ids[i % n]}); });
    const double grid = timeIt(200, [&](int i) { nutrition::loadLabValues(c, ids[i % n]); });
    line(db.name, "care-plan laboratory grid", grid, bareGrid, 20);

    const QString bareList = QStringLiteral("SELECT l.IdNum, l.RequestNum, l.ResultDate, l.LabExamId FROM LABORATORY..tbLabLogbook l "
                                            "WHERE l.IdNum = ?");
    const double bareViewer = timeIt(200, [&](int i) { c.query(bareList, {ids[i % n]}); });
    const double viewer = timeIt(200, [&](int i) { nutrition::viewLabExams(c, hosps[i % n], ids[i % n]); });
    line(db.name, "laboratory results list of one admission", viewer, bareViewer, 20);

    const double opening = timeIt(30, [&](int i) {
        frmNutritionalCarePlanNew form;
        form.setIdNum(ids[i % n]);
        form.Form_Load();
    });
    line(db.name, "care-process form opening", opening, 0, 150);

    const double census = timeIt(50, [&](int) { nutrition::enteralCensus(c, QString()); });
    line(db.name, "enteral census, empty filter", census, 0, 50);
    const double picker = timeIt(50, [&](int) { nutrition::enteralInPatients(c, QString()); });
    line(db.name, "enteral picker, empty filter", picker, 0, 50);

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
