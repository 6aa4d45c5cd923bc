#pragma once
// The commands the lookups hand around: one of the lookups' search procedures
// and its text values, some of which may be placeholders ("##" for the pick
// list's filter text, "#1".."#3" for the patient list commands). A
// placeholder is never pasted into any SQL text: run() passes the value in its
// place as an ordinary value, which the procedure binds as a parameter.
#include "lookups/procedures/LookupProcedures.h"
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
    using CodeSearch = suite::db::RecordSet (*)(suite::db::Connection&, const station::CodeSearchArgs&);
    using PatientSearch = suite::db::RecordSet (*)(suite::db::Connection&, const station::PatientSearchArgs&);

    // A code lookup's command (station::spDiet_SearchDiet and the like).
    static LookupCommand code(CodeSearch search, SearchModes mode, const QString& text);
    // A patient lookup's command (station::spDiet_ConfinedPatients and the like).
    static LookupCommand patient(PatientSearch search, const station::PatientSearchArgs& args);

    bool isEmpty() const { return !codeSearch && !patientSearch; }
    // Runs the procedure with every value that is exactly one of the
    // placeholders in `values` replaced by its value.
    suite::db::RecordSet run(suite::db::Connection& connection,
                             const QHash<QString, QString>& values = {}) const;
    // Runs it with the filter text in the place of "##".
    suite::db::RecordSet runWithCriteria(suite::db::Connection& connection, const QString& criteria) const;
    // The values in the procedure's order, placeholders as they stand.
    QStringList arguments() const;

    CodeSearch codeSearch = nullptr;
    station::CodeSearchArgs codeArgs;
    PatientSearch patientSearch = nullptr;
    station::PatientSearchArgs patientArgs;
};

namespace lookups {
// The connection a lookup runs on; throws DbError when it has none yet.
suite::db::Connection& requireConnection(const suite::db::ConnectionPtr& connection);
} // namespace lookups
