#pragma once
// The stored procedures behind the code-table editors, the diet list, the
// rights editor and the audit-trail viewer. Lists take a search text and
// match the beginning of the code or the name, ignoring case, with "%" and
// "_" taken literally.
#include "core/TypedRows.h"
#include "suite/db/RecordSet.h"

#include <QList>
#include <QString>

namespace suite::db {
class Connection;
}

namespace station {

// Diet types (Code, Description).
suite::db::RecordSet spDiet_ViewDietTypes(suite::db::Connection& c, const QString& search);
// Adds a diet type, or renames the one with the code.
void spDiet_UpdateDietType(suite::db::Connection& c, bool isNew, const QString& code, const QString& name);

// Diet remarks (Code, Remarks, Status); the save adds or updates the code.
suite::db::RecordSet spDiet_ViewDietRemarks(suite::db::Connection& c, const QString& search);
void spDiet_SaveDietRemarks(suite::db::Connection& c, const QString& code, const QString& remarks, bool active);

// Rooms (Room, Description, Classification).
suite::db::RecordSet spDiet_ViewRooms(suite::db::Connection& c, const QString& search);
// Sets the diet room class of an existing room ("" clears it); creates no
// room. Returns how many rooms it changed.
int spDiet_UpdateRoomClass(suite::db::Connection& c, const QString& roomId, const QString& dietRoomClassId);

// Diets (Code, Diet, Description, DietType, Classification, Status).
suite::db::RecordSet spDiet_ViewDiet(suite::db::Connection& c, const QString& search);

struct DietListEntry {
    bool isNew = false;
    QString code; // "NEW" (or "") for a new diet
    QString name;
    QString description;
    QString dietTypeId;
    QString dietClass; // code or name; the code is stored
    bool active = true;
    QString colourId;
};
// Adds or updates a diet; a new diet takes the next free all-digit code
// under the table's lock. Returns the diet's code.
QString spDiet_UpdateDietList2(suite::db::Connection& c, const DietListEntry& entry);

// Afterwards the employee's row holds exactly these rights, in
// rightColumns() order (a missing flag is off).
void spDiet_SaveUserSettings(suite::db::Connection& c, const QString& empId, const QList<bool>& rights);

} // namespace station

namespace dietary::admin {
// What the diet-list editor saves, as its rules and queries call it.
using DietEntry = station::DietListEntry;
} // namespace dietary::admin

namespace patient_data {

struct UserUpdatesSearch {
    QString startDate; // "mm/dd/yyyy"; empty or unreadable sets no limit
    QString endDate;
    QString userId;
    QString hospNum;
    // Which filters must match exactly: 1 hospital number, 2 user,
    // 4 admission, 5 hospital number and admission, 6 hospital number and
    // user, 7 admission and user; any other finds nothing.
    int searchCode = 0;
    QString idNum;
    QString module;
};
// The module's audit lines (HospNum, IdNum, PatientName, TransDate,
// UserName, Remarks, Module, Version), oldest first, kept as read: one user's
// trail runs to tens of thousands of lines.
dietary::TypedRows Sp_Adm_SearchUserUpdates(suite::db::Connection& c, const UserUpdatesSearch& search);

} // namespace patient_data
