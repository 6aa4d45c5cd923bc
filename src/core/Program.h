#pragma once
// Program-wide services over the session: its connections, the server
// clock, the shared state object; tests reset it with resetProgramState().
#include "core/Session.h"
#include "suite/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class clsDietGlobal;

namespace dietary {

// The connection of the signed-in user (its SQLConnection). Throws DbError
// when nobody is signed in.
suite::db::Connection& currentConnection();
// The first login's connection (dbMainConnection). Throws DbError when there
// is none.
suite::db::Connection& mainConnection();
// The lookups' connection (dbSearchConnection), or the signed-in user's while
// no lookup has opened one.
suite::db::Connection& searchConnection();

// "Now" and "today" of the program: the database server's clock, read afresh
// (tests pin it). Every rule that needs the date asks here, never the
// workstation's clock. Throws DbError when the server cannot be asked.
QDateTime serverNow();
QDate serverToday();

// The one shared state object, created on first use.
clsDietGlobal& objDietGlobal();

// "8.0.42": major.minor.revision of this build.
QString programVersion();

// Clears the session, the shared state object and the state areas keep of
// their own (each area adds its part with onProgramReset when it is
// registered). Log-off and the tests start afresh through it.
void resetProgramState();
void onProgramReset(std::function<void()> hook);

} // namespace dietary
