// Lookup timings over the large hospital: an in-patient lookup by admission
// number, a diet lookup by part of its name and the pick list's rebuild for a
// typed filter, each beside the same statements run bare. SQLite always; PostgreSQL as well when DIETARY_TEST_PG holds
// the URL of a server where a scratch database may be created.
#include "core/Program.h"
#include "BareStatement.h"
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

// A row of figures: the lookup, and beside it the same statements run bare
// in the same rounds; within target under 5 ms and within twice the bare.
void report(const char* backend, const char* what, const bench::SideBySide& f)
{
    std::printf("%-10s %-44s lookup %7.3f ms   bare %7.3f ms   ratio %5.2f   %s\n", backend, what, f.ms, f.bareMs, f.ratio(),
                (f.ms < 5.0 && f.ms <= 2.0 * f.bareMs) ? "within target" : "OUTSIDE TARGET");
    std::fflush(stdout);
}

void runOn(const bench::HospitalDatabase& db)
{
    const ConnectionPtr& c = db.connection;
    const char* backend = db.name;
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
    const int rounds = 10;
    const int runs = 200;

    // An in-patient by admission number: one statement.
    const auto inpatient = [&](int i) {
        if (!searcher.PatientListing(ids[i % ids.size()], stInpatient, false))
            std::fprintf(stderr, "admission %s not found\n", qPrintable(ids[i % ids.size()]));
    };
    report(backend, "in-patient by admission number",
           bench::besideBare(db, rounds, runs, inpatient, [&](int i) { return QVariantList{ids[i % ids.size()]}; }));

    // A diet by part of its name: the lookup does not find it as a code or a
    // name, counts the candidates, lists them in the pick list, and loads the
    // picked one: four statements, run bare beside it with the same values.
    const QStringList partial{QStringLiteral("DIAB"), QStringLiteral("SOF"), QStringLiteral("LOW"), QStringLiteral("REN")};
    QStringList firstCode;
    for (const QString& text : partial) {
        const auto list = station::spDiet_SearchDiet(*c, {.mode = QStringLiteral("0"), .text = text});
        firstCode << list.textAt(0, QStringLiteral("DietID"));
    }
    PickFirstRow answer;
    suite::ui::setDialogSeam(&answer);
    const auto pick = [&](int i) {
        if (!searcher.SearchListing(partial[i % partial.size()], stDiet, true))
            std::fprintf(stderr, "no diet picked for %s\n", qPrintable(partial[i % partial.size()]));
    };
    // Bare: the record by the typed text, the count and the list by its
    // pattern, the record of the picked code.
    const auto pattern = [](const QString& text) { return Connection::escapeLike(text) + QLatin1Char('%'); };
    report(backend, "diet by partial name (full pick)", bench::besideBare(db, rounds, runs, pick, [&](int i) {
               const QString text = partial[i % partial.size()];
               const QString like = pattern(text);
               const QString code = firstCode[i % partial.size()];
               return QVariantList{text, text, text, text, like, like, like, like, code, code, code, code};
           }));
    suite::ui::setDialogSeam(nullptr);

    // The pick list's own step as the user types: the list for the filter,
    // shown in its grid.
    frmSearch& w = frmSearch::instance();
    const auto typed = [&](int i) {
        w.setCriteria(partial[i % partial.size()]);
        w.SearchRecords();
    };
    report(backend, "diet pick list rebuilt for a typed filter", bench::besideBare(db, rounds, runs, typed, [&](int i) {
               const QString like = pattern(partial[i % partial.size()]);
               return QVariantList{like, like};
           }));

    dietary::resetProgramState();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    bench::onLargeHospitals(QDate(2026, 12, 17), runOn);
    return 0;
}
