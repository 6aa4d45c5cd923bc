#pragma once
// The report runner's table log-on, for the one caller that points a single
// report table by hand.
#include <QString>

namespace suite::report { class ReportTable; }

namespace Module1 {

// Points `Table` at `DatabaseName` (the database part of its location is
// replaced, owner and name kept) and logs it on with the signed-in user's
// server, user and open connection. The server password stays inside the
// current-user component: the open connection already carries the log-on.
void Set_TableLogon(suite::report::ReportTable& Table, const QString& DatabaseName);

} // namespace Module1
