// Cash-assessment timings over the large hospital given 100,000 assessment
// lines and 20,000 walk-in patients: the status list loaded and shown, its
// last-name and reference searches, the walk-in register loaded and
// searched, and a 10-line assessment saved, each list and search beside the
// same statement run by the database's own client in the same run. SQLite
// always; PostgreSQL as well when DIETARY_TEST_PG holds the URL of a server.
#include "LargeHospital.h"

#include "assessment/AssessmentListGrid.h"
#include "assessment/AssessmentProcedures.h"
#include "assessment/AssessmentQueries.h"
#include "assessment/frmAssessStatus.h"
#include "core/Program.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>

using suite::db::Connection;
using suite::db::ConnectionPtr;

namespace {

// One warm-up run before the timed ones.
double timeIt(int runs, const std::function<void(int)>& body) { return bench::timeIt(runs, body, 1); }

// Prints one result line. The verdict compares ms with target alone; bare is there for the reader
// and does not change it.
void report(const char* backend, const char* what, double ms, double target, double bare = 0)
{
    std::printf("%-10s %-52s %8.2f ms   (target %5.0f ms)  %s", backend, what, ms, target,
                ms <= target ? "within target" : "OUTSIDE TARGET");
    // directMs returns -1 when it has no time to give, and the default is 0; both leave the column
    // out and keep the ratio from dividing by zero.
    if (bare > 0)
        std::printf("   bare %7.2f ms (%.1fx)", bare, ms / bare);
    std::printf("\n");
}

// Indexed by a number modulo 16, so the list has to keep sixteen entries unless the two places
// that use it change too.
const char* const kLastNames[] = {"SANTOS", "REYES", "CRUZ", "BAUTISTA", "OCAMPO", "GARCIA", "MENDOZA", "TORRES",
                                  "TOMAS",  "ANDRADA", "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO", "RIVERA"};

// 20,000 walk-ins and 100,000 assessment lines on top of the large hospital.
void addVolume(Connection& c)
{
    QVector<QVariantList> walkIns;
    // Walk-in k gets the number W900000 + k, up to W919999. Its name pairs k % 16 with k % 700,
    // which repeats every 2,800 walk-ins, so each full name belongs to 7 or 8 of them. The dates
    // run over 340 days from 1 January, to 6 December 2026, before the day the benchmark takes as
    // today.
    for (int k = 0; k < 20000; ++k)
        walkIns.push_back({QStringLiteral("W9%1").arg(k, 5, 10, QLatin1Char('0')),
                           QString::fromLatin1(kLastNames[k % 16]) + QString::number(k % 700), QStringLiteral("ANA"),
                           QStringLiteral("M"), QDateTime(QDate(2026, 1, 1).addDays(k % 340), QTime(9, 0))});
    c.executeMany(QStringLiteral("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, Sex, RegisterDate) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  walkIns);
    QVector<QVariantList> lines;
    for (int k = 0; k < 100000; ++k) {
        // Five lines for each walk-in: 100,000 / 5 is exactly the 20,000 added above. The name is
        // built from w as it was from k there, so a line carries the same last name as the walk-in
        // whose number it holds.
        const int w = k / 5;
        // Three lines in a row share a reference, one open, one with an OR number and one revoked:
        // k = 3, 4 and 5 are DT100001 with OPEN, OR4 and REVOKED. The references run from DT100000
        // to DT133333, the last with a single line. As patients change every five lines, a
        // reference can span two of them: k = 5 already belongs to W900001.
        lines.push_back({QStringLiteral("DT%1").arg(100000 + k / 3),
                         QString::fromLatin1(kLastNames[w % 16]) + QString::number(w % 700) + QStringLiteral(" ,ANA"),
                         QStringLiteral("DI00%1").arg(1 + k % 8), QStringLiteral("DI"), 1.0, 150.0, QStringLiteral("DI"),
                         QStringLiteral("DIET02"), QStringLiteral("CASH"), QStringLiteral("W9%1").arg(w % 20000, 5, 10, QLatin1Char('0')),
                         QDateTime(QDate(2026, 1, 1).addDays(k % 340), QTime(10, 0)),
                         k % 3 == 0 ? QStringLiteral("OPEN") : k % 3 == 1 ? QStringLiteral("OR%1").arg(k) : QStringLiteral("REVOKED")});
    }
    c.executeMany(QStringLiteral("INSERT INTO STATION..tbDietCashAssessment (RefNum, PatientName, ItemID, RevenueID, Quantity, Amount, "
                                 "DepartmentID, UserID, IdNum, HospNum, TransDate, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  lines);
    // Statistics of the grown tables, as a running server keeps them.
    c.execute(QStringLiteral("ANALYZE"));
}

// Measures one database, which it changes as it goes. The volume comes first, since every figure
// depends on it, and the saves come last, because they add lines to the table that the status
// searches read.
void runOn(const bench::HospitalDatabase& db)
{
    const char* backend = db.name;
    const ConnectionPtr& c = db.connection;
    addVolume(*c);
    // No password is checked here, unlike in bench::signInDemo: the session is simply given a user
    // tied to this database's connection.
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    user->useConnection(c);
    dietary::session().firstLogin(user);

    // Every run builds a new form, so constructing, loading and painting it are all in the figure;
    // processEvents is what lets the painting happen before the clock is read. A list of fewer
    // than 100,000 rows is reported on stderr, as its time would not be for the full list.
    const double listShown = timeIt(3, [&](int) {
        frmAssessStatus form;
        form.show();
        QApplication::processEvents();
        if (form.grid()->boundRows() < 100000)
            std::fprintf(stderr, "the list shows %d rows\n", form.grid()->boundRows());
    });
    // The list's own query through the database's own client.
    const double listBare = bench::directMs(db.backend, db.target, charges::assessmentStatusListQuery(), {}, 3);
    report(backend, "status list, 100,000 lines, loaded and shown", listShown, 1000, listBare);
    // The same rows without the form. It is set against the same client figure, so the gap between
    // this line and the one above is the cost of showing them.
    report(backend, "status list procedure (rows read, amounts as text)", timeIt(3, [&](int) { charges::assessment::loadStatus(*c); }), 1000, listBare);
    // The search is by the beginning of the name. Among the added lines SANTOS goes only with
    // multiples of 4, so "SANTOS1" finds SANTOS12, SANTOS16 and SANTOS100 to SANTOS196, 27
    // different names.
    const double byNameBare = bench::directMs(db.backend, db.target, charges::assessmentStatusByLastNameQuery(),
                                              {suite::db::beginsWith(QStringLiteral("SANTOS1"))});
    report(backend, "status search by last name (\"SANTOS1\"; median)",
           bench::medianMs(20, [&] { charges::assessment::searchStatusByLastName(*c, QStringLiteral("SANTOS1")); }), 50, byNameBare);
    // A single reference is found far faster than sqlite3's millisecond clock can show, so 100
    // lookups are timed together and divided.
    const double byRefBare = bench::directMs(db.backend, db.target, charges::assessmentStatusByRefnumQuery(), {QStringLiteral("DT100097")},
                                             15, 100);
    // Raised before each search, so no reference is asked for twice. The warm-up takes DT100097
    // and the 50 timed runs go on in steps of 97 to DT104947, all within the references added
    // above.
    int reference = 0;
    report(backend, "status search by reference (median)", bench::medianMs(50, [&] {
               charges::assessment::searchStatusByRefnum(*c, QStringLiteral("DT%1").arg(100000 + ++reference * 97));
           }),
           50, byRefBare);

    // One grid serves all the runs, unlike the status form, so the figure covers reading the
    // register, binding it and painting, but not building the widget.
    AssessmentListGrid grid;
    grid.resize(900, 400);
    grid.show();
    const double registerBare = bench::directMs(db.backend, db.target, charges::walkInRegisterQuery());
    report(backend, "walk-in register, 20,000, loaded and shown", timeIt(10, [&](int) {
               grid.bind(std::make_shared<dietary::TypedRows>(charges::walkin::loadRegister(*c)));
               QApplication::processEvents();
           }),
           200, registerBare);
    // Ten lookups to a timing under sqlite3; psql is given one at a time whatever this number is.
    const double registerByNameBare = bench::directMs(db.backend, db.target, charges::walkInRegisterByLastNameQuery(),
                                                      {suite::db::beginsWith(QStringLiteral("REYES1"))}, 15, 10);
    report(backend, "walk-in register search by last name (\"REYES1\"; median)",
           bench::medianMs(20, [&] { charges::walkin::searchRegister(*c, QStringLiteral("REYES1")); }), 50, registerByNameBare);

    // The saving employee holds the right to enter assessments.
    c->execute(QStringLiteral("UPDATE STATION..tbDietUserSettings SET isAssessmentEntry = 1 WHERE EmpID = 'DIET02'"));
    // Filled once and saved again on every run, so each save is of the same ten lines.
    charges::assessment::Assessment a;
    a.patientName = QStringLiteral("SANTOS1 ,ANA");
    a.idNum = QStringLiteral("CASH");
    a.hospNum = QStringLiteral("W900001");
    // The codes run from DI001 to DI009, and the tenth line comes back to DI001, so one item
    // appears twice in the assessment.
    for (int l = 0; l < 10; ++l)
        a.lines.push_back({QStringLiteral("DI"), QStringLiteral("DI00%1").arg(1 + l % 9), QStringLiteral("ITEM"), QStringLiteral("1"),
                           QStringLiteral("150.00")});
    // Beside it, bare: the same ten lines as one multi-row INSERT in a
    // transaction of their own, sent by the program.
    QVector<QVariantList> bareRows;
    // Built outside the timed step, so that only sending the rows is measured. The ten values
    // follow the order of the ten marks below; the date and the status are written into the SQL
    // itself.
    for (const auto& line : a.lines)
        bareRows.append({QStringLiteral("DTBARE"), a.patientName, line.code, line.department, 1.0, line.amount, line.department,
                         QStringLiteral("DIET02"), a.idNum, a.hospNum});
    // The transaction is opened and committed inside the step, so the cost of the commit is in the
    // figure, as it would be for a save. With the warm-up this leaves 51 times ten lines under the
    // reference DTBARE.
    const double bare = bench::medianMs(50, [&] {
        suite::db::Transaction tx(*c);
        c->insertRows(QStringLiteral("INSERT INTO STATION..tbDietCashAssessment (RefNum, PatientName, ItemID, RevenueID, Quantity, Amount, "
                                     "DepartmentID, UserID, IdNum, HospNum, TransDate, Status) VALUES"),
                      QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, srv_now(), 'OPEN')"), bareRows);
        tx.commit();
    });
    // An empty number means the save was refused. That is said on stderr, because a refusal would
    // otherwise pass for a very quick save.
    report(backend, "10-line assessment saved (median)", bench::medianMs(50, [&] {
               const auto saved = charges::assessment::save(*c, a, {QStringLiteral("DIET02"), QStringLiteral("8.0.0")});
               if (saved.number.isEmpty())
                   std::fprintf(stderr, "the assessment was refused: %s\n", qPrintable(saved.refusal ? saved.refusal->text : QString()));
           }),
           50, bare);
    // runOn is called once for each database in the same process, so the session started above
    // must not carry over into the next call.
    dietary::resetProgramState();
}

} // namespace

int main(int argc, char** argv)
{
    // Comes first: the widgets that runOn creates need the application object that this holds.
    bench::Program program(argc, argv);
    // Without buffering each result shows as soon as it is measured, and in the right order beside
    // the messages on stderr.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Only its address is handed over on the next line, so it has to live until the measuring is
    // done.
    bench::SilentDialogs messages;
    suite::ui::setDialogSeam(&messages);
    bench::onLargeHospitals(QDate(2026, 12, 17), runOn);
    return 0;
}
