#pragma once
// Who is counted in a census, for every census report and the diet lists.
//
// A patient counts at an instant T when admitted at or before T and not yet
// discharged at T. The diet is that of the latest diet-history row given at
// or before T; none when the admission's first order came after T; the
// admission's diet record when it has no diet-history row at all. The station
// is that of the patient's room.
//
// A meal is counted at its cut-off on the day: breakfast 06:00, lunch 11:00,
// supper ("S" or "D") 17:00. A whole-day census ("" or any other letter) is
// taken at the end of the day, or now when the day has not ended yet.
#include "suite/db/Connection.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace reports {

struct CensusPatient {
    QString idNum;
    QString stationId;
    QString dietId; // "" when the patient has no diet yet
};

// The cut-off of a meal letter; an invalid time for a whole-day census.
QTime mealCutOff(const QString& mealLetter);
// The instant a census of `day` is taken; `now` is the server's clock.
QDateTime censusInstant(const QDate& day, const QString& mealLetter, const QDateTime& now);
// How the census was taken, for report headings.
QString censusRuleText(const QString& mealLetter);

// The patients confined at each of `instants` (ascending or not), read in two
// queries whatever the number of instants. `stationId` empty: every station.
QList<QList<CensusPatient>> confinedAt(suite::db::Connection& c, const QList<QDateTime>& instants,
                                       const QString& stationId = QString());

// The rule's diet of admission `p` (PATIENT_DATA..tbPatient p) at the instant
// bound to the expression's one mark, as SQL; Null or blank for no diet. For
// a statement that reads the patients it counts with their diet in one go.
QString dietAtSql();

// The census of one instant counted by station and diet.
struct CensusCount {
    QString stationId; // "" when the patient's room has no station
    QString dietId;    // "" when the patient has no diet yet
    int patients = 0;
};

// A statement with its values.
struct BoundStatement {
    QString sql;
    QVariantList params;
};

// The census of `at` counted by the database itself, so that only the counts
// travel: columns StationID and DietID (each Null for none) and Patients.
// Statements that store the counts select from it.
BoundStatement censusCountStatement(const QDateTime& at);
// The counts of that statement, in no particular order.
QList<CensusCount> countedAt(suite::db::Connection& c, const QDateTime& at);

} // namespace reports
