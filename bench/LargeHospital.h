#pragma once
#include "suite/db/Connection.h"

#include <QDate>
#include <QString>
#include <functional>

namespace bench {

// One large hospital to measure against.
struct HospitalDatabase {
    suite::db::Backend backend;
    const char* name;  // "SQLite" or "PostgreSQL"
    QString target;    // what DIETARY_DATABASE would name
    suite::db::ConnectionPtr connection;
};

// Builds the large hospital (1,500 confined patients over 40 stations, 50,000
// past admissions) whose "today" is `today`, on SQLite and, when
// DIETARY_TEST_PG names a server, on PostgreSQL; runs `measure` on each and
// removes the databases afterwards. BENCH_KEEP_DB keeps the SQLite file there.
void onLargeHospitals(const QDate& today, const std::function<void(const HospitalDatabase&)>& measure);

// Mean milliseconds per run of `body(i)` over `runs` runs, after a warm-up of
// up to `warmUp` runs.
double timeIt(int runs, const std::function<void(int)>& body, int warmUp = 20);

} // namespace bench
