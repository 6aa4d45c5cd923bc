// Pharmacy requests over the large hospital with a logbook of about 1,000,000
// requests (all departments) and one admission with 60 requests from Dietary:
// opening the request form (header and both lists), a save of 20 rows, and the
// drug pick list by a 4-letter prefix over about 5,000 items. Each list is
// measured beside its own statements run bare (bench/BareStatement.h: captured
// as it sends them, prepared once through the database's client library,
// every value read as text), the two timed side by side in the same rounds.
// Targets: opening under 50 ms, each list within 2x its bare statements, the
// save under 300 ms, the pick list under 30 ms and within 2x its bare
// statements. SQLite always; PostgreSQL as well when DIETARY_TEST_PG names a
// server.
#include "BareStatement.h"
#include "LargeHospital.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "pharmacy/PharmacyQueries.h"
#include "pharmacy/PharmacyRules.h"
#include "pharmacy/frmPHEntry.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

using suite::db::Connection;
using suite::db::ConnectionPtr;

namespace {

// Loads the item master, the stock table and the logbook in one transaction, so a failure part way
// commits none of it. The admission named by busyAdmission is left out of the bulk rows and gets
// 60 of its own at the end, which keeps its lists at a known size inside a very large table.
void fillLogbookAndItems(Connection& c, const QString& busyAdmission, const QDate& today)
{
    const QStringList words{"PARACETAMOL", "AMOXICILLIN", "CEFUROXIME", "OMEPRAZOLE", "METFORMIN", "LOSARTAN",
                            "AMLODIPINE", "SALBUTAMOL", "DEXTROSE", "SODIUM", "POTASSIUM", "GAUZE", "SYRINGE",
                            "CATHETER", "ENSURE", "GLUCERNA", "NEPRO", "PEPTAMEN", "VITAMIN", "ZINC"};
    suite::db::Transaction tx(c);
    QVector<QVariantList> items, stock;
    // Item codes run from BX00001 to BX05000, the same range the logbook rows below use, so each
    // request points at an existing item. The names cycle through 20 words: item 20 is PARACETAMOL
    // 20MG, and 250 of the 5,000 items begin with PARA, the prefix runOn searches for.
    for (int i = 1; i <= 5000; ++i) {
        const QString id = QStringLiteral("BX%1").arg(i, 5, 10, QLatin1Char('0'));
        items.push_back({id, words[i % words.size()] + QStringLiteral(" %1MG").arg(i), 10.0 + i % 90, QStringLiteral("A")});
        // On-hand stock cycles from 0 to 49, so every fiftieth item has none.
        stock.push_back({id, QStringLiteral("20"), double(i % 50)});
    }
    c.executeMany(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, ItemName, SellingPrice, Status) VALUES (?, ?, ?, ?)"),
                  items);
    c.executeMany(QStringLiteral("INSERT INTO INVENTORY..tbinvent (ItemID, LocationID, OnHand) VALUES (?, ?, ?)"), stock);

    const auto admissions = c.query(QStringLiteral("SELECT IDNum, HospNum FROM PATIENT_DATA..tbPatient"));
    const QStringList stations{"DIETARY", "3N", "4S", "ICU", "ER"};
    QVector<QVariantList> rows;
    const QString sql = QStringLiteral(
        "INSERT INTO STATION..TBNURSELOGBOOK (HOSPNUM, IDNUM, ITEMID, QUANTITY, AMOUNT, REVENUEID, REQUESTDATE, StationID, "
        "RECORDSTATUS, DESCRIPTION, USERID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Whole-number division spreads the million over the admissions: 51,500 admissions give 19
    // rows each, about 978,000 in all. The inner max avoids a division by zero when there are no
    // admissions, and the outer one keeps at least one row each when there are more than a
    // million.
    const int perAdmission = std::max(1, 1000000 / std::max(1, admissions.recordCount()));
    qint64 n = 0;
    for (int a = 0; a < admissions.recordCount(); ++a) {
        const QString id = admissions.textAt(a, QStringLiteral("IDNum"));
        const int count = id == busyAdmission ? 0 : perAdmission;
        // The counter n runs on across admissions instead of starting again with each, so items,
        // dates, hours and stations keep cycling through the whole table. Dates reach back up to
        // 399 days, and every third row is marked X.
        for (int k = 0; k < count; ++k, ++n)
            rows.push_back({admissions.textAt(a, QStringLiteral("HospNum")), id, QStringLiteral("BX%1").arg(n % 5000 + 1, 5, 10, QLatin1Char('0')),
                            2.0, 25.0, QStringLiteral("PH"), QDateTime(today.addDays(-int(n % 400)), QTime(int(n % 24), 0)),
                            stations[n % stations.size()], n % 3 == 0 ? QVariant(QStringLiteral("X")) : QVariant(),
                            QStringLiteral("ITEM"), QStringLiteral("NUR101")});
        // Sending the rows in batches bounds the memory they take. The size is tested once per
        // admission, so a batch can pass 20,000 by up to one admission's rows.
        if (rows.size() >= 20000) {
            c.executeMany(sql, rows);
            rows.clear();
        }
    }
    // Even k leaves the status null and odd k sets X, which makes 30 rows of each. The minute is k
    // itself, so the 60 times all differ: k = 59 gives 11:59.
    for (int k = 0; k < 60; ++k)
        rows.push_back({QStringLiteral("H"), busyAdmission, QStringLiteral("BX00001"), 1.0, 10.0, QStringLiteral("PH"),
                        QDateTime(today, QTime(k % 24, k)), QStringLiteral("DIETARY"),
                        k % 2 ? QVariant(QStringLiteral("X")) : QVariant(), QStringLiteral("ITEM"), QStringLiteral("DIET01")});
    // This also sends what the loop above left over below its batch size, so it must stay after
    // both loops.
    c.executeMany(sql, rows);
    tx.commit();
    std::printf("logbook rows: %lld\n", c.query(QStringLiteral("SELECT COUNT(*) AS N FROM STATION..TBNURSELOGBOOK"))
                                            .value(0).toLongLong());
}

// Runs the measurements in a fixed order: the data is filled in first, then the lists and the form
// are timed, and the save comes after them because it commits more requests to the same admission.
void runOn(const bench::HospitalDatabase& db, const QDate& today)
{
    Connection& c = *db.connection;
    const QString busy = c.query(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                "ORDER BY IDNum LIMIT 1")).text(QStringLiteral("IDNum"));
    fillLogbookAndItems(c, busy, today);
    if (!bench::signInDemo(db.connection))
        return;
    // Registered before InitConnection, which is handed only the connection string and not the
    // open connection itself.
    suite::components::registerOpenConnection(db.connection);
    auto drugs = std::make_shared<Quentari::clsListDrugs>();
    drugs->InitConnection(c.connectionString());

    // A time equal to its target counts as within. The verdict is only printed; it does not reach
    // the exit status.
    const auto report = [&](const char* what, double ms, double target, const QString& extra = {}) {
        std::printf("%-10s %-46s %8.2f ms  (target %7.2f ms) %s %s\n", db.name, what, ms, target,
                    ms <= target ? "within" : "OUTSIDE", qPrintable(extra));
    };
    // Each list beside its own statements, as the list sends them, run bare.
    const auto bareText = [](const bench::SideBySide& f) {
        return QStringLiteral("bare %1 ms (%2x)").arg(f.bareMs, 0, 'f', 2).arg(f.ratio(), 0, 'f', 1);
    };
    for (const auto& [name, status] :
         {std::pair{"pending list", pharmacy::RequestStatus::Pending}, std::pair{"processed list", pharmacy::RequestStatus::Processed}}) {
        // The limit is relative, twice the bare time measured in this same call, so it moves with
        // the load on the machine: 1.5 ms bare allows 3 ms.
        const auto list = bench::besideBare(db, 9, 20, [&] { pharmacy::loadRequests(c, busy, status); }, {busy});
        report(name, list.ms, 2 * list.bareMs, bareText(list));
    }
    // Closing the form is part of the timed work, so the figure covers one open and one close.
    const double openMs = bench::medianMs(20, [&] {
        frmPHEntry::open(busy);
        frmPHEntry::closeInstance();
    });
    report("opening the form (header and both lists)", openMs, 50);

    int round = 0;
    const double saveMs = bench::medianMs(10, [&] {
        // The transaction begins and commits inside the timed work, so the cost of the commit is
        // in the figure. One transaction spans all 20 rows; committing each row would measure 20
        // commits instead.
        suite::db::Transaction tx(c);
        for (int r = 0; r < 20; ++r) {
            pharmacy::RequestPosting p;
            p.hospNum = QStringLiteral("H");
            p.idNum = busy;
            p.itemCode = QStringLiteral("BX%1").arg(r + 1, 5, 10, QLatin1Char('0'));
            p.amount = QStringLiteral("25");
            p.quantity = QStringLiteral("1/2");
            p.dosage = QStringLiteral("BID");
            p.requestTime = pharmacy::requestTimeText(QDateTime::currentDateTime());
            p.doctor = QStringLiteral("D001");
            p.employee = dietary::session().objCurrentUser->EmployeeCode();
            p.description = QStringLiteral("ITEM %1").arg(round);
            p.hiddenFlag = QStringLiteral("0");
            pharmacy::appendRequest(c, p);
        }
        tx.commit();
        ++round;
    });
    report("save of 20 rows (one transaction)", saveMs, 300);

    const QString prefix = QStringLiteral("PARA");
    const QString pattern = suite::db::beginsWith(prefix);
    // The bound values follow the order of the placeholders in the captured statement: the
    // location first, then the same pattern twice.
    const auto pick = bench::besideBare(db, 9, 20, [&] { drugs->find(prefix); }, {drugs->LocationID, pattern, pattern});
    // The stricter of the two limits applies: 10 ms bare gives a limit of 20 ms, while 18 ms bare
    // gives 30 ms. The extra find that counts the rows runs outside the timing.
    report("drug pick list, 4-letter prefix", pick.ms, std::min(30.0, 2 * pick.bareMs),
           QStringLiteral("%1 rows, ").arg(drugs->find(prefix).size()) + bareText(pick));
    dietary::resetProgramState();
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    // Line buffering shows each result as soon as it is printed, even when the output goes to a
    // pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QDate today(2026, 12, 17);
    dietary::Session::pinClock(QDateTime(today, QTime(9, 15)));
    bench::onLargeHospitals(today, [&](const bench::HospitalDatabase& db) { runOn(db, today); });
    dietary::Session::unpinClock();
    return 0;
}
