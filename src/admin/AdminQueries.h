#pragma once
// What the maintenance windows read and write. Every function runs on the
// connection it is given (the windows pass the signed-in user's), binds every
// value and lets a failing command throw suite::db::DbError to the window,
// which reports it.
#include "admin/procedures/AdminProcedures.h"
#include "suite/db/Connection.h"
#include "suite/db/RecordSet.h"

#include <QList>
#include <QString>
#include <optional>

namespace dietary::admin {

// The text code box of a new entry until Save numbers it.
inline const QString kAutoCode = QStringLiteral("AUTO");

struct CodeRecord {
    QString code;
    QString name;
    bool active = true;
};

// Diet types: list by code or name prefix, one row by code, and a save that
// numbers an "AUTO" code. Saves of diet types, remarks and dietitians return
// the code saved under, or "" when another entry already has the name
// (blanks and case aside); nothing is written then.
// The diet-type save needs the diet-types right of the saving employee
// (dietary::NoRight otherwise).
suite::db::RecordSet listDietTypes(suite::db::Connection& c, const QString& search);
std::optional<CodeRecord> findDietType(suite::db::Connection& c, const QString& code);
QString saveDietType(suite::db::Connection& c, bool isNew, const QString& code, const QString& name,
                     const QString& employeeCode);

// Diet remarks (code, remarks, active); the save adds or updates the code.
suite::db::RecordSet listDietRemarks(suite::db::Connection& c, const QString& search);
QString saveDietRemark(suite::db::Connection& c, const QString& code, const QString& remarks, bool active);

// Dietitians: listed by name prefix; Status "A" active, "I" inactive.
suite::db::RecordSet listDietitians(suite::db::Connection& c, const QString& search);
std::optional<CodeRecord> findDietitian(suite::db::Connection& c, const QString& code);
QString saveDietitian(suite::db::Connection& c, bool isNew, const QString& code, const QString& name, bool active);

// Rooms and their diet room class.
struct RoomRecord {
    QString code;
    QString description;
    QString dietRoomClassId;
};
suite::db::RecordSet listRooms(suite::db::Connection& c, const QString& search);
std::optional<RoomRecord> findRoom(suite::db::Connection& c, const QString& code);
// False when no room has the code (nothing is changed then).
bool updateRoomClass(suite::db::Connection& c, const QString& roomId, const QString& dietRoomClassId);

// Diets.
struct DietColour {
    QString id;
    QString name;
};
struct DietColourAndClass {
    QString colourId;
    QString colour;
    QString classId;
    QString className;
};
suite::db::RecordSet listDiets(suite::db::Connection& c, const QString& search);
QList<DietColour> dietColours(suite::db::Connection& c);
std::optional<DietColourAndClass> dietColourAndClass(suite::db::Connection& c, const QString& dietId);
// Returns the diet's code (the one the server gave a new diet). Needs the
// diet-list right of the saving employee (dietary::NoRight otherwise).
QString saveDiet(suite::db::Connection& c, const DietEntry& entry, const QString& employeeCode);

// Rights: the fifteen flags of an employee in rightColumns() order, all
// false without a row.
QList<bool> storedRights(suite::db::Connection& c, const QString& empId);
void saveRights(suite::db::Connection& c, const QString& empId, const QList<bool>& rights);

struct EmployeeRow {
    QString id;
    QString name; // "last , first", a Null part as ""
};
QList<EmployeeRow> employeesById(suite::db::Connection& c, const QString& id);
QList<EmployeeRow> employeesByLastName(suite::db::Connection& c, const QString& prefix);

// The stored supervisor password hash; none when the hospital row is
// missing or the value is Null.
std::optional<QString> supervisorPasswordHash(suite::db::Connection& c);

// The four program switches this system lets a supervisor change.
struct ProgramSwitches {
    bool AllowUpdateDiet = false;
    bool AllowViewResults = false;
    bool IsAllowedHMORate = false;
    bool IsAllowShowAgentDietUpdate = false;
};
std::optional<ProgramSwitches> readProgramSwitches(suite::db::Connection& c);
// Writes the four switches into the one settings row, creating it when
// missing; the other settings stay as they are.
void saveProgramSwitches(suite::db::Connection& c, const ProgramSwitches& switches);

// The module's audit lines by search code (see auditSearchCode).
TypedRows searchUserUpdates(suite::db::Connection& c, const QString& startDate, const QString& endDate, const QString& userId,
                            const QString& hospNum, int searchType, const QString& idNum);

} // namespace dietary::admin
