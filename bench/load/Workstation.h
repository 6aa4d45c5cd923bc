#pragma once
// One simulated workstation: signs in as its own employee and does a shuffled
// day's work through the areas' own save functions, writing each save to its
// journal for the invariant checker.
#include "db/DemoHospital.h"
#include "suite/db/Connection.h"

#include <QString>

namespace loadproof {

struct WorkerOptions {
    QString target;      // what DIETARY_DATABASE would name
    QString journalPath; // this worker's journal file
    QString run;         // a short text that makes this run's tags unique
    int index = 0;       // which worker (and which employee) this is
    int generation = 0;  // how many times this worker was started again after being killed
    int operations = 100;
    int seconds = 0;     // when above 0, work this long instead of a number of operations
    quint32 seed = 1;
};

// The employee workstation `index` signs in as ("SIM01" ...), made by
// prepareWork with the demo dietitian's rights and password.
dbsetup::DemoAccount workstationEmployee(int index);

// Gives the run each workstation's own employee and the work that other
// departments bring: pending doctors' meals and open discharge notices,
// enough for every worker to take some. Run before the workers start.
void prepareWork(suite::db::Connection& c, const QString& run, int workers);

// Returns the process exit status: 0 when it did its operations (failed
// saves included), 2 when it could never sign in, 3 when the server never
// came back.
int runWorker(const WorkerOptions& options);

} // namespace loadproof
