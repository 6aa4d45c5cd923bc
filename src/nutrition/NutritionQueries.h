#pragma once
// The nutrition-care area's database work: named functions over the given
// connection, returning typed rows. The forms call these and never the
// connection itself.
#include "core/Audit.h"
#include "core/TypedRows.h"
#include "suite/db/Connection.h"
#include "suite/db/RecordSet.h"

#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace nutrition {

using suite::db::Connection;
using suite::db::RecordSet;

// The care-plan header of an admission: names, numbers, measures, the
// server's BMI, the weight as a percentage of the server's ideal body weight
// (IdealBW), and the latest blood pressure.
struct CarePlanHeader {
    bool found = false;
    QString LastName, FirstName, MiddleName, Age, IdNum, HospNum, RoomID, Sex;
    QString BMI, IdealBW, Height, Weight, bp;
};
CarePlanHeader loadCarePlanHeader(Connection& c, const QString& idNum);

// One laboratory result value of the admission (section "A").
struct LabValueRow {
    QString LabExam, LabResultName, Result, Unit;
};
QVector<LabValueRow> loadLabValues(Connection& c, const QString& idNum);

// The server's body-mass index of two measures as text; "" when it has none.
QString computeBmi(Connection& c, const QString& height, const QString& weight);

// The two care-plan tables.
inline const QString kCarePlanNewTable = QStringLiteral("STATION..tbDietaryNutritionalCarePlanNew");
inline const QString kCarePlanTable = QStringLiteral("STATION..tbDietaryNutritionalCarePlan");

// The stored plan of an admission (with the shift diet's name as
// ShiftDietName for the care-process table), or nothing.
std::optional<RecordSet> loadCarePlan(Connection& c, const QString& table, const QString& idNum);

struct CarePlanSave {
    QString table;
    QString idNum;   // the key: the admission the form loaded
    QString hospNum; // written by the first save only
    QVector<QPair<QString, QVariant>> columns; // every other column, in order
    // The older form edits height and weight; the care-process form never
    // writes them.
    bool writesMeasures = false;
    QString loadedHeight, loadedWeight, height, weight;
};
enum class PlanSaved { Created, Updated };
// One transaction: a changed height or weight (creating the history row when
// missing), the plan inserted (dated with the server's clock) or updated on
// its key, and the audit lines.
PlanSaved saveCarePlan(Connection& c, const CarePlanSave& save, const dietary::Audit& audit);

// Tube-feeding prescription (one row per admission and diet) and, when the
// user changed the description, the admission's diet remarks, in one
// transaction. Throws when a changed description finds no diet record of the
// admission to take it.
struct TubeFeedingSave {
    QString idNum, roomId, description, dietId, volume, calories, goodUntil;
    QString loadedDescription; // the description the window showed at opening
};
void saveTubeFeeding(Connection& c, const TubeFeedingSave& save);
RecordSet viewTubeFeeding(Connection& c, const QString& idNum);

// Laboratory examinations of a patient and the out-patient visit header.
RecordSet viewLabExams(Connection& c, const QString& hospNum, const QString& idNum);
RecordSet registeredOutPatient(Connection& c, const QString& idNum);

// Enteral-feeding census.
dietary::TypedRows enteralCensus(Connection& c, const QString& lastName);
RecordSet enteralInPatients(Connection& c, const QString& lastName);
struct EnteralEntry {
    QString idNum, roomId, patientName, calories, perFeeding, milk;
    QString efNum; // "0" for a new entry
    bool isNew = true;
};
void saveEnteralEntry(Connection& c, const EnteralEntry& entry);
// Rows revoked (0 when the entry is not an active one of that admission).
int revokeEnteralEntry(Connection& c, const QString& idNum, const QString& efNum);

} // namespace nutrition
