#pragma once
// The commands the lookups hand around: a suite stored procedure and its
// text arguments, some of which may be placeholders ("##" for the pick list's
// filter text, "#1".."#3" for the patient list commands). A placeholder is
// never pasted into any SQL text: run() passes the value in its place as an
// ordinary argument, which the procedure binds as a parameter.
#include "suite/db/Connection.h"
#include "suite/db/RecordSet.h"

#include <QHash>
#include <QString>
#include <QStringList>

// Search types of the lookup facade, one lookup object each.
enum SearchTypes : qint32 {
    stDiet = 301,
    stInpatient = 302,
    stDietType = 303,
    stDietRoomClass = 304,
    stRegularPatient = 305,
    stWalkInpatient = 306,
    stDietClass = 307,
};

// First argument of the code-lookup procedures.
enum class SearchModes {
    smList = 0,   // "0": the pick-list rows for a filter text (name, code)
    smRecord = 1, // "1": the record row(s) of a criterion
    smCount = 2,  // "2": one row whose RecCount counts the candidates
};
QString searchModeArgument(SearchModes mode);

// Marks where the pick list's filter text goes in a list command.
inline const QString CriteriaPlaceholder = QStringLiteral("##");

struct LookupCommand {
    QString procedure;     // "STATION..spDiet_SearchDiet"
    QStringList arguments; // in order; placeholders as they stand

    bool isEmpty() const { return procedure.isEmpty(); }
    // Runs the procedure with every argument that is exactly one of the
    // placeholders in `values` replaced by its value.
    suite::db::RecordSet run(suite::db::Connection& connection,
                             const QHash<QString, QString>& values = {}) const;
    // Runs it with the filter text in the place of "##".
    suite::db::RecordSet runWithCriteria(suite::db::Connection& connection, const QString& criteria) const;
    // How the command reads: STATION..spDiet_SearchRevenue '0','##' (for
    // display; never executed as text).
    QString text() const;

    bool operator==(const LookupCommand&) const = default;
};

namespace lookups {
// The connection a lookup runs on; throws DbError when it has none yet.
suite::db::Connection& requireConnection(const suite::db::ConnectionPtr& connection);
} // namespace lookups
