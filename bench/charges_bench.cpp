// Charging over the large hospital with a charge history: saving a 20-line
// slip, four PostgreSQL connections saving slips at once, the posted list of
// a long-stay patient, a slip total, the earlier-confinement charges and the
// hospital-bill (CDF) summary. BENCH_CHARGE_LINES sets the history's size
// (a million lines by default).
#include "LargeHospital.h"

#include "charges/ChargePosting.h"
#include "charges/ChargesProcedures.h"
#include "charges/ChargesQueries.h"
#include "charges/modCDF.h"
#include "core/Program.h"
#include "suite/components/Drug.h"
#include "suite/db/Connection.h"

#include <QElapsedTimer>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

using suite::db::Connection;
using namespace charges;

namespace {

// Up to five warm-up runs before the timed ones.
double timeIt(int runs, const std::function<void(int)>& body) { return bench::timeIt(runs, body, 5); }

void report(const char* backend, const char* what, double ms, double target)
{
    std::printf("%-10s %-42s %8.3f ms   target %5.0f ms   %s\n", backend, what, ms, target,
                ms <= target ? "within target" : "OUTSIDE TARGET");
}

// The history: one patient with 30 admissions and 600 lines, and lines
// spread over every other admission up to the wanted count.
QString addHistory(Connection& c, int wanted)
{
    // Read before the long-stay admissions are added, so the filler lines below never land on one
    // of them. The first admission in IDNum order lends its HospNum to the long-stay patient.
    const auto admissions = c.query(QStringLiteral("SELECT IDNum, HospNum, RoomID FROM PATIENT_DATA..tbPatient ORDER BY IDNum"));
    const QString longStay = admissions.textAt(0, QStringLiteral("HospNum"));
    const QDateTime start(QDate(2026, 1, 1), QTime(8, 0));
    QVector<QVariantList> rows;
    rows.reserve(20000);
    // Sends the collected rows as one batch and empties the list. The caller sets the batch size,
    // so memory stays bounded however long the history is.
    auto flush = [&] {
        c.executeMany(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                                     "Description, Quantity, Amount, RoomID, UserID, PatientType, TrayCode, ChargeType, TransDate) "
                                     "VALUES ('DT', 'DI', ?, ?, ?, 'DI001', 'EXTRA MEAL - BREAKFAST', 1, '120.00', ?, 'DIET02', 'I', "
                                     "'1', 'P', ?)"),
                      rows);
        rows.clear();
    };
    // Base of the slip numbers. The long stay takes C9000000F to C9000029F and the filler starts
    // at C9000300F (9000000 + 100 + 600 / 3), so the two ranges do not meet.
    qint64 slip = 9000000;
    suite::db::Transaction tx(c);
    for (int a = 0; a < 30; ++a)
        for (int l = 0; l < 20; ++l) {
            // One slip of 20 lines for each admission, the lines a minute apart and the admissions
            // five days apart. The last one, a = 29, gives LS0029 with slip C9000029F, which runOn
            // looks up by those literal names.
            rows.append({QStringLiteral("LS%1").arg(a, 4, 10, QLatin1Char('0')), longStay, QStringLiteral("C%1F").arg(slip + a),
                         QStringLiteral("101"), start.addDays(a * 5).addSecs(l * 60)});
        }
    // The admissions go in ahead of their charge lines, which wait in rows until the flush below.
    // Each stay ends after three days and the next begins after five, so they do not overlap, and
    // all are discharged.
    c.executeMany(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate) VALUES (?, ?, ?, ?)"),
                  [&] {
                      QVector<QVariantList> adm;
                      for (int a = 0; a < 30; ++a)
                          adm.append({QStringLiteral("LS%1").arg(a, 4, 10, QLatin1Char('0')), longStay, start.addDays(a * 5),
                                      start.addDays(a * 5 + 3)});
                      return adm;
                  }());
    flush();
    const int n = admissions.recordCount();
    // Starts at 600 because the long-stay lines already count towards the wanted number. A million
    // wanted means 999,400 filler lines; anything up to 600 adds none.
    for (int k = 600; k < wanted; ++k) {
        // Goes round the admissions in turn, so the lines spread evenly over them.
        const int r = k % n;
        rows.append({admissions.textAt(r, QStringLiteral("IDNum")), admissions.textAt(r, QStringLiteral("HospNum")),
                     QStringLiteral("C%1F").arg(slip + 100 + k / 3), admissions.textAt(r, QStringLiteral("RoomID")),
                     start.addSecs(k)});
        // Full batches go out here. With 999,400 filler lines that is 49 batches, and the flush
        // after the loop sends the remaining 19,400.
        if (rows.size() == 20000)
            flush();
    }
    flush();
    tx.commit();
    return longStay;
}

// Builds the history first, so every figure after it is taken against the grown charge table. The
// saves that are timed are real and stay in the table, so the later reads see them too.
void runOn(const bench::HospitalDatabase& db)
{
    Connection& c = *db.connection;
    auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
    user->useConnection(db.connection);
    dietary::session().firstLogin(user);
    // A value that is not a number reads as 0, which leaves just the 600 long-stay lines.
    const int wanted = qEnvironmentVariableIsSet("BENCH_CHARGE_LINES") ? qEnvironmentVariableIntValue("BENCH_CHARGE_LINES") : 1000000;
    QElapsedTimer built;
    built.start();
    const QString longStay = addHistory(c, wanted);
    std::printf("%-10s charge history of %d lines added in %.1f s\n", db.name, wanted, built.elapsed() / 1000.0);
    // An open admission for the slips to be charged to. The added long-stay admissions all have a
    // discharge date, so they cannot be picked here.
    const auto open = c.query(QStringLiteral("SELECT IDNum, HospNum, RoomID FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                             "ORDER BY IDNum LIMIT 1"));
    SlipHeader h;
    h.idNum = open.textAt(0, QStringLiteral("IDNum"));
    h.hospNum = open.textAt(0, QStringLiteral("HospNum"));
    h.room = open.textAt(0, QStringLiteral("RoomID"));
    h.patientType = QStringLiteral("I");
    h.trayCode = QStringLiteral("1");
    QList<SlipLine> lines;
    for (int i = 1; i <= 20; ++i)
        lines.append({i, QStringLiteral("DI"), QStringLiteral("DI00%1").arg(1 + i % 9), Quantity::whole(1), Money::fromCents(12000), {},
                      Money::fromCents(12000)});
    Sorvanel::clsDrug drug;
    drug.useConnection(db.connection);
    const bool pg = db.backend == suite::db::Backend::PostgreSQL;
    // The bare figure beside the save: the same twenty lines as one
    // multi-row INSERT in a transaction of their own, sent by the program.
    QVector<QVariantList> bareRows;
    // The twelve values must keep the order of the marks in the INSERT below; DT, P and the time
    // are written into the statement itself. Each bare run adds twenty more rows under the
    // reference BARE.
    for (const SlipLine& line : lines)
        bareRows.append({line.department, h.idNum, h.hospNum, QStringLiteral("BARE"), line.itemCode, QStringLiteral("EXTRA MEAL"),
                         line.quantity.toDouble(), line.amount.toString(), h.room, QStringLiteral("DIET02"), h.patientType, h.trayCode});
    // The transaction is opened and committed inside the timed body, so the bare figure pays for a
    // commit just as a saved slip does.
    const auto bareInsert = [&] {
        suite::db::Transaction tx(c);
        c.insertRows(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                                    "Description, Quantity, Amount, RoomID, UserID, PatientType, TrayCode, ChargeType, TransDate) VALUES"),
                     QStringLiteral("('DT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'P', srv_now())"), bareRows);
        tx.commit();
    };
    // Takes the median of 60 saves, then the median of 60 bare inserts, and prints their ratio.
    // The bare side is the same twenty plain lines for both slips, so the mixed slip's ratio also
    // shows what the stock work costs.
    const auto slipBeside = [&](const char* what, const QList<SlipLine>& slip) {
        const double saved = bench::medianMs(60, [&] { postChargeSlip(c, drug, {QStringLiteral("DIET02"), {}}, h, slip); });
        const double bare = bench::medianMs(60, bareInsert);
        std::printf("%-10s %-42s %8.3f ms   bare one 20-row INSERT %.3f ms (%.1fx)   target %5.0f ms   %s\n", db.name, what, saved,
                    bare, saved / bare, pg ? 4.0 : 50.0, saved <= (pg ? 4.0 : 50.0) ? "within target" : "OUTSIDE TARGET");
    };
    slipBeside("20-line slip saved (median)", lines);
    // Every fourth line a stocked item (pharmacy, central supply), so the
    // slip goes through the stock card in five runs between the others.
    QList<SlipLine> mixed = lines;
    const auto stockedItems = c.query(QStringLiteral("SELECT r.RevenueID, i.LocationID, i.ItemID, m.SellingPrice FROM INVENTORY..tbinvent i "
                                                     "JOIN INVENTORY..tbInvMaster m ON m.ItemID = i.ItemID "
                                                     "JOIN BUILD_FILE..tbCoRevenueCode r ON r.LocationID = i.LocationID "
                                                     "WHERE m.Status = 'A' ORDER BY i.ItemID LIMIT 5"));
    // With fewer than five active items that have a revenue code, the mixed slip is not measured
    // at all.
    if (stockedItems.recordCount() == 5) {
        // Raised far above what the repeated saves can take, so a save does not run short of stock
        // halfway through the timing.
        c.execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = 1000000"));
        for (int k = 0; k < 5; ++k)
            mixed[k * 4 + 1] = {k * 4 + 2, stockedItems.textAt(k, QStringLiteral("RevenueID")), stockedItems.textAt(k, QStringLiteral("ItemID")),
                                Quantity::whole(1), Money::fromVariant(stockedItems.valueAt(k, QStringLiteral("SellingPrice"))),
                                stockedItems.textAt(k, QStringLiteral("LocationID")),
                                Money::fromVariant(stockedItems.valueAt(k, QStringLiteral("SellingPrice")))};
        slipBeside("20-line slip, 5 lines stocked (median)", mixed);
    }

    if (pg) {
        std::atomic<int> failures{0};
        // One list for each worker, so they append without a lock; the failure count is shared and
        // therefore atomic.
        QStringList slips[4];
        QElapsedTimer t;
        t.start();
        std::vector<std::thread> workers;
        for (int k = 0; k < 4; ++k)
            workers.emplace_back([&, k] {
                // An exception leaving a thread would end the whole program. The try is around the
                // whole loop, so a worker stops at its first failure and the slips it had saved
                // still count.
                try {
                    // Each worker has its own connection and its own drug object. Only the header
                    // and the lines are shared, and those are just read.
                    auto own = Connection::open(db.target);
                    Sorvanel::clsDrug d;
                    d.useConnection(own);
                    for (int i = 0; i < 100; ++i)
                        slips[k] << postChargeSlip(*own, d, {QStringLiteral("DIET02"), {}}, h, lines.mid(0, 5));
                } catch (...) {
                    ++failures;
                }
            });
        // The lists may be read only after every worker has finished.
        for (auto& w : workers)
            w.join();
        QStringList all = slips[0] + slips[1] + slips[2] + slips[3];
        const int total = int(all.size());
        // The total was taken before this, so a distinct count below it means that two saves were
        // given the same slip number. With no failure both are 400.
        all.removeDuplicates();
        std::printf("%-10s four connections x 100 slips: %d saved, %d distinct, %d failures, %.0f slips/s\n", db.name, total,
                    int(all.size()), failures.load(), total / (t.elapsed() / 1000.0));
    }

    // The last of the thirty added admissions; its one slip is the one totalled below.
    const QString lsAdm = QStringLiteral("LS0029");
    report(db.name, "long-stay patient's posted list",
           timeIt(50, [&](int) { station::sp_Diet_LoadPostedCharges(c, {.hospNum = longStay, .idNum = lsAdm, .department = QStringLiteral("DT")}); }),
           50);
    report(db.name, "slip total", timeIt(200, [&](int) { slipTotal(c, longStay, lsAdm, QStringLiteral("C9000029F")); }), 5);
    report(db.name, "earlier confinements (600 lines)",
           timeIt(20, [&](int) { station::spDiet_PreviousConfinementCharges(c, longStay); }), 100);
    report(db.name, "CDF summary", timeIt(100, [&](int) { modCDF::Check_CDF(h.idNum, h.hospNum); }), 20);
    dietary::resetProgramState();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    bench::onLargeHospitals(QDate(2026, 12, 17), runOn);
    return 0;
}
