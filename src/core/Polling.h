#pragma once
// The background ticks (the patient list's refresh, the main window's
// monitors) share two rules: they query only while somebody is signed in and
// the stand-by lock is down, and an outage is told in one error box however
// many ticks fail during it.
#include <QSet>
#include <QString>

namespace dietary {

// True when a tick may query: a signed-in user on a connection, no lock up.
bool mayPoll();

// A tick failed: the first failure of an outage shows the error box (where,
// line as ShowApplicationError); later failures of any tick, and failures
// while that box is still open, stay quiet until every failed tick has
// succeeded again.
void pollFailed(const QString& tick, const QString& description, const QString& where, int line);
void pollSucceeded(const QString& tick);
QSet<QString> failingPolls();

} // namespace dietary
