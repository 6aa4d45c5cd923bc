#pragma once
#include <QString>

namespace dietary {

// Without DIETARY_DATABASE the program runs on the demo database in the
// user's data folder. It is built here, once, when the program starts and
// finds none; a demo file that vanishes under a running program is an outage
// like any other, never built again behind the user's back. False (and why)
// when it could not be built.
bool ensureDemoDatabase(QString& why);

} // namespace dietary
