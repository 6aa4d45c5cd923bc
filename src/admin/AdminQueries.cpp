/*
 * Reads and writes the tables behind the maintenance windows: code tables, rooms, diets, rights,
 * program switches and audit lines. The functions keep no state between calls and work on the
 * caller's connection, either through a stored-procedure wrapper or with SQL written here. Saves
 * of diet types, remarks and dietitians share saveNumbered(), which runs the name check, numbering
 * and write in one transaction and takes the write itself as a callback. Lookups of a single
 * record give nullopt when there is no row.
 */
#include "admin/AdminQueries.h"

#include "admin/procedures/AdminProcedures.h"

#include "core/CommandRights.h"
#include "core/EmployeeRights.h"
#include "core/Program.h"
#include "suite/db/Connection.h"

namespace dietary::admin {

using suite::db::Connection;
using suite::db::RecordSet;
using suite::db::Transaction;

namespace {

// A code table with the column that holds its code and the one that holds
// the name users pick it by.
struct CodeTable {
    // These names are pasted into the SQL text, because a placeholder can stand for a value but
    // not for a table or column. They must therefore be constants from the code, never typed text.
    QString table;
    QString codeColumn;
    QString nameColumn;
};

// Saves a row of a numbered code table: an "AUTO" code takes the next free
// number in the transaction that writes the row. A name that another entry
// already has (blanks and case aside) is refused, since the lookups find a
// name only when one entry has it: nothing is written and "" comes back.
QString saveNumbered(Connection& c, const CodeTable& t, const QString& code, const QString& name,
                     const std::function<void(Connection&, const QString&)>& write)
{
    // Opened before the lock so that lock, name check, numbering and write belong together. The
    // early return skips commit(), but only a read has run by then.
    Transaction transaction(c);
    // Two workstations saving the same name at once: the second waits here.
    c.lockTableForWriting(t.table);
    // The entry's own code is left out of the count, so saving it again under an unchanged name
    // passes. With "Regular" stored under another code, the new name " regular " also becomes
    // REGULAR, the count is 1 and the save is refused.
    const RecordSet same = c.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE UPPER(TRIM(%2)) = UPPER(TRIM(?)) AND %3 <> ?")
                                       .arg(t.table, t.nameColumn, t.codeColumn),
                                   {name, code});
    if (same.valueAt(0, 0).toInt() > 0)
        return {};
    // The match is exact and case-sensitive: any other code is kept as given. The number is taken
    // under the lock, after the name check, so a refused name uses none.
    const QString saved = code == kAutoCode ? c.takeNextCode(t.table, t.codeColumn) : code;
    // The callback must write under the code it is handed, since the one its caller holds may
    // still be "AUTO".
    write(c, saved);
    transaction.commit();
    return saved;
}

QList<EmployeeRow> employees(const RecordSet& rs)
{
    // Columns are read by name, so a query passed in has to return EmployeeID and EmployeeName.
    QList<EmployeeRow> list;
    for (int r = 0; r < rs.recordCount(); ++r)
        list.append({rs.textAt(r, QStringLiteral("EmployeeID")), rs.textAt(r, QStringLiteral("EmployeeName"))});
    return list;
}

// Joining text with a Null gives Null in SQL, so without COALESCE one missing part would lose the
// whole name; "Cruz" without a first name gives "Cruz , ". The trailing blank lets callers append
// their WHERE directly.
const QString kEmployeeSelect = QStringLiteral(
    "SELECT EmployeeID, COALESCE(LastName, '') || ' , ' || COALESCE(FirstName, '') AS EmployeeName "
    "FROM PASSWORD..tbpasswordmaster ");

} // namespace

RecordSet listDietTypes(Connection& c, const QString& search)
{
    return station::spDiet_ViewDietTypes(c, search);
}

std::optional<CodeRecord> findDietType(Connection& c, const QString& code)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT DietTypeID, DietType FROM BUILD_FILE..tbCoDietType WHERE DietTypeID = ?"), {code});
    if (rs.isEmpty())
        return std::nullopt;
    // No status is read for diet types, so active is set to true for each one found.
    return CodeRecord{rs.textAt(0, QStringLiteral("DietTypeID")), rs.textAt(0, QStringLiteral("DietType")), true};
}

QString saveDietType(Connection& c, bool isNew, const QString& code, const QString& name, const QString& employeeCode)
{
    // Checked before saveNumbered() starts, so a refusal leaves no transaction or table lock
    // behind.
    requireRight(c, employeeCode, QStringLiteral("isBuildType"));
    return saveNumbered(c, {QStringLiteral("BUILD_FILE..tbCoDietType"), QStringLiteral("DietTypeID"), QStringLiteral("DietType")},
                        code, name, [&](Connection& c, const QString& saved) {
                            station::spDiet_UpdateDietType(c, isNew, saved, name);
                        });
}

RecordSet listDietRemarks(Connection& c, const QString& search)
{
    return station::spDiet_ViewDietRemarks(c, search);
}

QString saveDietRemark(Connection& c, const QString& code, const QString& remarks, bool active)
{
    return saveNumbered(c, {QStringLiteral("BUILD_FILE..tbCoDietRemarks"), QStringLiteral("Code"), QStringLiteral("Remarks")},
                        code, remarks, [&](Connection& c, const QString& saved) {
                            station::spDiet_SaveDietRemarks(c, saved, remarks, active);
                        });
}

// The typed text is escaped first and the wildcard added after it, so a % or _ in the search
// matches only itself while the added % still matches any ending: "de" finds "Dela Cruz". The code
// as second sort key keeps namesakes in a steady order.
RecordSet listDietitians(Connection& c, const QString& search)
{
    // Titled as the grid shows them, like the other editors' lists.
    return c.query(QStringLiteral("SELECT DietitianID AS Code, Dietitian FROM BUILD_FILE..tbcoDietitian "
                                                    "WHERE UPPER(Dietitian) LIKE UPPER(?) ESCAPE '\\' ORDER BY Dietitian, DietitianID"),
                                     {Connection::escapeLike(search) + QLatin1Char('%')});
}

std::optional<CodeRecord> findDietitian(Connection& c, const QString& code)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT DietitianID, Dietitian, Status FROM BUILD_FILE..tbcoDietitian WHERE DietitianID = ?"), {code});
    if (rs.isEmpty())
        return std::nullopt;
    // Any status other than exactly "A" counts as inactive.
    return CodeRecord{rs.textAt(0, QStringLiteral("DietitianID")), rs.textAt(0, QStringLiteral("Dietitian")),
                      rs.textAt(0, QStringLiteral("Status")) == QLatin1String("A")};
}

QString saveDietitian(Connection& c, bool isNew, const QString& code, const QString& name, bool active)
{
    const QString status = active ? QStringLiteral("A") : QStringLiteral("I");
    return saveNumbered(c, {QStringLiteral("BUILD_FILE..tbcoDietitian"), QStringLiteral("DietitianID"), QStringLiteral("Dietitian")},
                        code, name, [&](Connection& c, const QString& saved) {
                            // The statement follows isNew, not the code, so callers must pass true
                            // together with "AUTO". An UPDATE under a number just taken would
                            // match no row.
                            if (isNew)
                                c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoDietitian (DietitianID, Dietitian, Status) "
                                                         "VALUES (?, ?, ?)"),
                                          {saved, name, status});
                            else
                                c.execute(QStringLiteral("UPDATE BUILD_FILE..tbcoDietitian SET Dietitian = ?, Status = ? "
                                                         "WHERE DietitianID = ?"),
                                          {name, status, saved});
                        });
}

RecordSet listRooms(Connection& c, const QString& search)
{
    return station::spDiet_ViewRooms(c, search);
}

std::optional<RoomRecord> findRoom(Connection& c, const QString& code)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT RoomID, RoomDescription, DietRoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {code});
    if (rs.isEmpty())
        return std::nullopt;
    return RoomRecord{rs.textAt(0, QStringLiteral("RoomID")), rs.textAt(0, QStringLiteral("RoomDescription")),
                      rs.textAt(0, QStringLiteral("DietRoomClassID"))};
}

bool updateRoomClass(Connection& c, const QString& roomId, const QString& dietRoomClassId)
{
    // A result of 0 means that no room had the code.
    return station::spDiet_UpdateRoomClass(c, roomId, dietRoomClassId) > 0;
}

RecordSet listDiets(Connection& c, const QString& search)
{
    return station::spDiet_ViewDiet(c, search);
}

QList<DietColour> dietColours(Connection& c)
{
    // The query asks for no order, so callers can't rely on one.
    const RecordSet rs = c.query(QStringLiteral("select DietColorID, DietColor from BUILD_FILE..tbcoDietColor"));
    QList<DietColour> list;
    for (int r = 0; r < rs.recordCount(); ++r)
        list.append({rs.textAt(r, QStringLiteral("DietColorID")), rs.textAt(r, QStringLiteral("DietColor"))});
    return list;
}

// The outer joins keep the diet's row even when its colour or class is unset or unknown. So
// nullopt means that the diet itself doesn't exist, not that it lacks a colour.
std::optional<DietColourAndClass> dietColourAndClass(Connection& c, const QString& dietId)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT B.DietColorID, B.DietColor, C.DietClassID, C.DietClass FROM BUILD_FILE..tbcoDiet A "
                       "LEFT OUTER JOIN Build_File..tbcoDietColor B ON A.DietColorID = B.DietColorID "
                       "LEFT OUTER JOIN BUILD_FILE..tbcoDietClass C ON A.Classification = C.DietClassID "
                       "WHERE A.DietID = ?"),
        {dietId});
    if (rs.isEmpty())
        return std::nullopt;
    return DietColourAndClass{rs.textAt(0, QStringLiteral("DietColorID")), rs.textAt(0, QStringLiteral("DietColor")),
                              rs.textAt(0, QStringLiteral("DietClassID")), rs.textAt(0, QStringLiteral("DietClass"))};
}

QString saveDiet(Connection& c, const DietEntry& e, const QString& employeeCode)
{
    requireRight(c, employeeCode, QStringLiteral("isBuildDiet"));
    return station::spDiet_UpdateDietList2(c, e);
}

QList<bool> storedRights(Connection& c, const QString& empId)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT * FROM Station..tbDietUserSettings WHERE EmpID = ?"), {empId});
    QList<bool> rights;
    // Going through rightColumns() fixes the length and order of the result whatever order SELECT
    // * returns. The isEmpty() test comes first so that row 0 is not read when the employee has
    // none; a Null or 0 gives false, any other number true.
    for (const QString& column : rightColumns())
        rights.append(!rs.isEmpty() && rs.valueAt(0, column).toInt() != 0);
    return rights;
}

void saveRights(Connection& c, const QString& empId, const QList<bool>& rights)
{
    // The list is passed on as it stands, so it must have the order that storedRights() returns.
    station::spDiet_SaveUserSettings(c, empId, rights);
}

QList<EmployeeRow> employeesById(Connection& c, const QString& id)
{
    return employees(c.query(kEmployeeSelect + QStringLiteral("WHERE EmployeeID = ?"), {id}));
}

// A Null last name never matches LIKE, so such employees can be found only by id.
QList<EmployeeRow> employeesByLastName(Connection& c, const QString& prefix)
{
    return employees(c.query(
        kEmployeeSelect + QStringLiteral("WHERE UPPER(LastName) LIKE UPPER(?) ESCAPE '\\' ORDER BY LastName, FirstName, EmployeeID"),
        {Connection::escapeLike(prefix) + QLatin1Char('%')}));
}

std::optional<QString> supervisorPasswordHash(Connection& c)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT OPDPassword FROM PATIENT_DATA..tbHospitalInfo"));
    // Null is caught here because toString() would turn it into an empty string, which callers
    // couldn't tell from a stored value.
    if (rs.isEmpty() || rs.valueAt(0, 0).isNull())
        return std::nullopt;
    return rs.valueAt(0, 0).toString();
}

std::optional<ProgramSwitches> readProgramSwitches(Connection& c)
{
    const RecordSet rs = c.query(QStringLiteral("Select * from Station..tbDietarySetup"));
    if (rs.isEmpty())
        return std::nullopt;
    // Null converts to 0 and so reads as off. The values below fill ProgramSwitches by position,
    // and as all four are bool, a swapped pair would still compile; keep them in the order of its
    // fields.
    auto on = [&](const char* column) { return rs.valueAt(0, QString::fromLatin1(column)).toInt() != 0; };
    return ProgramSwitches{on("AllowUpdateDiet"), on("AllowViewResults"), on("IsAllowedHMORate"), on("IsAllowShowAgentDietUpdate")};
}

// Insert and update are one statement, so two workstations saving at once can't both add the row.
// In the update part, "excluded" stands for the values the insert tried to write. The bound list
// must follow the column list; true is stored as 1 and false as 0, which readProgramSwitches()
// turns back.
void saveProgramSwitches(Connection& c, const ProgramSwitches& s)
{
    // The table holds one row (id 1); a missing row is created with the
    // other settings at their defaults, as start-up reads an empty table.
    c.execute(
        QStringLiteral("INSERT INTO Station..tbDietarySetup (id, AllowUpdateDiet, AllowViewResults, IsAllowedHMORate, "
                       "IsAllowShowAgentDietUpdate) VALUES (1, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET "
                       "AllowUpdateDiet = excluded.AllowUpdateDiet, AllowViewResults = excluded.AllowViewResults, "
                       "IsAllowedHMORate = excluded.IsAllowedHMORate, "
                       "IsAllowShowAgentDietUpdate = excluded.IsAllowShowAgentDietUpdate"),
        {int(s.AllowUpdateDiet), int(s.AllowViewResults), int(s.IsAllowedHMORate), int(s.IsAllowShowAgentDietUpdate)});
}

TypedRows searchUserUpdates(Connection& c, const QString& startDate, const QString& endDate, const QString& userId, const QString& hospNum,
                            int searchType, const QString& idNum)
{
    // The module is fixed here, so callers can't ask for another module's lines. Designated
    // initialisers must keep the order in which the struct declares its fields.
    return patient_data::Sp_Adm_SearchUserUpdates(c, {.startDate = startDate,
                                                      .endDate = endDate,
                                                      .userId = userId,
                                                      .hospNum = hospNum,
                                                      .searchCode = searchType,
                                                      .idNum = idNum,
                                                      .module = QStringLiteral("Dietary")});
}

} // namespace dietary::admin
