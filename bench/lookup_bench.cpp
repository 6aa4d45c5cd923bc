// Lookup timings over the large hospital: an in-patient lookup by admission
// number and a diet lookup by part of its name, each beside the same query
// run directly. SQLite always; PostgreSQL as well when DIETARY_TEST_PG holds
// the URL of a server where a scratch database may be created.
#include "core/Program.h"
#include "LargeHospital.h"
#include "db/DemoHospital.h"
#include "db/Schema.h"
#include "lookups/clsDietSearcher.h"
#include "lookups/frmSearch.h"
#include "lookups/procedures/LookupProcedures.h"
#include "suite/db/Connection.h"
#include "suite/ui/Dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <functional>

using suite::db::Connection;
using suite::db::ConnectionPtr;

using bench::timeIt;

namespace {

// Answers the pick list by selecting its first row, as a user pressing Enter.
class PickFirstRow : public suite::ui::DialogSeam {
public:
    QMessageBox::StandardButton message(QWidget*, const suite::ui::MessageRequest&) override { return QMessageBox::Ok; }
    int execModal(QDialog* dialog) override
    {
        if (auto* select = dialog->findChild<QPushButton*>(QStringLiteral("cmdSelect")))
            select->click();
        return dialog->result();
    }
    bool askText(QWidget*, const QString&, const QString&, bool, QString&) override { return false; }
};

void report(const char* backend, const char* what, double lookupMs, double directMs)
{
    std::printf("%-10s %-44s lookup %7.3f ms   direct %7.3f ms   ratio %5.2f   %s\n", backend, what, lookupMs,
                directMs, lookupMs / directMs,
                (lookupMs < 5.0 && lookupMs <= 3.0 * directMs) ? "within target" : "OUTSIDE TARGET");
}

void runOn(const char* backend, const ConnectionPtr& c)
{
    clsDietSearcher& searcher = dietary::objDietSearcher();
    searcher.Initialize_Classes();
    searcher.InitConnection(c);
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    user->useConnection(c);
    dietary::session().objCurrentUser = user;

    // Admission numbers spread over confined and past admissions.
    QStringList ids;
    const auto all = c->query(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient ORDER BY IDNum"));
    for (int r = 0; r < all.recordCount(); r += std::max(1, all.recordCount() / 500))
        ids << all.textAt(r, QStringLiteral("IDNum"));
    const int runs = 2000;

    const double inpatient = timeIt(runs, [&](int i) {
        if (!searcher.PatientListing(ids[i % ids.size()], stInpatient, false))
            std::fprintf(stderr, "admission %s not found\n", qPrintable(ids[i % ids.size()]));
    });
    const double inpatientDirect = timeIt(runs, [&](int i) {
        station::spDiet_ConfinedPatients(
            *c, {.currentOnly = QStringLiteral("0"), .searchType = QStringLiteral("1"), .number = ids[i % ids.size()]});
    });
    report(backend, "in-patient by admission number", inpatient, inpatientDirect);

    // A diet by part of its name: the lookup does not find it as a code or a
    // name, counts the candidates, lists them in the pick list, and loads the
    // picked one.
    const QStringList partial{QStringLiteral("DIAB"), QStringLiteral("SOF"), QStringLiteral("LOW"), QStringLiteral("REN")};
    PickFirstRow answer;
    suite::ui::setDialogSeam(&answer);
    const double diet = timeIt(runs, [&](int i) {
        if (!searcher.SearchListing(partial[i % partial.size()], stDiet, true))
            std::fprintf(stderr, "no diet picked for %s\n", qPrintable(partial[i % partial.size()]));
    });
    suite::ui::setDialogSeam(nullptr);
    const double dietDirect = timeIt(runs, [&](int i) {
        station::spDiet_SearchDiet(*c, {.mode = QStringLiteral("0"), .text = partial[i % partial.size()]});
    });
    report(backend, "diet by partial name (full pick)", diet, dietDirect);
    // The same lookup's four commands (record, count, list, record of the
    // first listed code) run directly, without the lookup and its window.
    const auto proc = [&](const QString& mode, const QString& text) { return station::spDiet_SearchDiet(*c, {.mode = mode, .text = text}); };
    const double dietCommands = timeIt(runs, [&](int i) {
        const QString text = partial[i % partial.size()];
        proc(QStringLiteral("1"), text);
        proc(QStringLiteral("2"), text);
        const auto list = proc(QStringLiteral("0"), text);
        proc(QStringLiteral("1"), list.textAt(0, QStringLiteral("DietID")));
    });
    report(backend, "diet by partial name, beside its 4 commands", diet, dietCommands);

    // The pick list's own step as the user types: the list for the filter.
    frmSearch& w = frmSearch::instance();
    const double typed = timeIt(runs, [&](int i) {
        w.setCriteria(partial[i % partial.size()]);
        w.SearchRecords();
    });
    report(backend, "diet pick list rebuilt for a typed filter", typed, dietDirect);

    dietary::resetProgramState();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    bench::onLargeHospitals(QDate(2026, 12, 17), [](const bench::HospitalDatabase& db) { runOn(db.name, db.connection); });
    return 0;
}
