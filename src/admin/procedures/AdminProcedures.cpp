/*
 * Runs the SQL for the diet code tables, the rooms, the employee rights and the audit trail on a
 * connection supplied by the caller. The list functions bind a search pattern and return the rows,
 * while the save functions insert, update or do both in one statement. Values are bound as
 * parameters; only column names are joined into the SQL text. Saving a diet spans several
 * statements and so runs in a transaction of its own. The audit search assembles its conditions
 * step by step, adding each parameter along with its placeholder.
 */
#include "admin/procedures/AdminProcedures.h"

#include "core/EmployeeRights.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"

#include <QDate>

using suite::db::Connection;
using suite::db::beginsWith;
using suite::db::RecordSet;

namespace {


// Gives a string-typed NULL for blank text, so that an unset reference is stored as NULL and not
// as ''. Other text passes unchanged, outer spaces included: "  " becomes NULL, but " A " stays "
// A ".
QVariant nullIfEmpty(const QString& s)
{
    return s.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

// The class arrives as a class code or, from the editor, as a class name:
// what is stored is the code. An unknown value is stored as given.
QVariant dietClassCode(Connection& c, const QString& given)
{
    const QString text = given.trimmed();
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    // Codes are tried before names, so a text that is both one class's code and another's name
    // resolves to the code.
    RecordSet rs = c.query(QStringLiteral("SELECT DietClassID FROM BUILD_FILE..tbcoDietClass WHERE DietClassID = ?"), {text});
    if (!rs.isEmpty())
        return rs.valueAt(0, 0);
    // Names are compared without regard to case or outer spaces. If several classes share the
    // name, the lowest DietClassID wins, which keeps the result repeatable.
    rs = c.query(QStringLiteral("SELECT DietClassID FROM BUILD_FILE..tbcoDietClass WHERE UPPER(TRIM(DietClass)) = UPPER(?) "
                                "ORDER BY DietClassID LIMIT 1"),
                 {text});
    return rs.isEmpty() ? QVariant(text) : rs.valueAt(0, 0);
}

// A date filter given as "mm/dd/yyyy"; empty or unreadable text sets no limit.
// Blank text, the usual search, is not parsed: that cost as much as reading
// an admission's lines.
QDate dateFilter(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    return suite::db::dateOfText(text);
}

} // namespace

namespace station {

RecordSet spDiet_ViewDietTypes(Connection& c, const QString& search)
{
    // The same pattern is bound twice, once for each placeholder. UPPER on both sides makes the
    // match ignore case, and the ESCAPE clause lets the pattern hold a literal "%" or "_".
    const QString p = beginsWith(search);
    return c.query(QStringLiteral("SELECT DietTypeID AS Code, DietType AS Description FROM BUILD_FILE..tbCoDietType "
                                  "WHERE UPPER(DietTypeID) LIKE UPPER(?) ESCAPE '\\' OR UPPER(DietType) LIKE UPPER(?) ESCAPE '\\' "
                                  "ORDER BY DietType, DietTypeID"),
                   {p, p});
}

void spDiet_UpdateDietType(Connection& c, bool isNew, const QString& code, const QString& name)
{
    // The caller decides between adding and renaming; nothing is looked up first. A rename with an
    // unknown code changes no row and reports nothing.
    if (isNew)
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietType (DietTypeID, DietType) VALUES (?, ?)"), {code, name});
    else
        c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDietType SET DietType = ? WHERE DietTypeID = ?"), {name, code});
}

RecordSet spDiet_ViewDietRemarks(Connection& c, const QString& search)
{
    const QString p = beginsWith(search);
    return c.query(QStringLiteral("SELECT Code, Remarks, Status FROM BUILD_FILE..tbCoDietRemarks "
                                  "WHERE UPPER(Code) LIKE UPPER(?) ESCAPE '\\' OR UPPER(Remarks) LIKE UPPER(?) ESCAPE '\\' "
                                  "ORDER BY Remarks, Code"),
                   {p, p});
}

void spDiet_SaveDietRemarks(Connection& c, const QString& code, const QString& remarks, bool active)
{
    // One statement covers both cases: "excluded" is the row that would have been inserted. ON
    // CONFLICT (Code) depends on a unique key on that column.
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES (?, ?, ?) "
                             "ON CONFLICT (Code) DO UPDATE SET Remarks = excluded.Remarks, Status = excluded.Status"),
              {code, remarks, active ? 1 : 0});
}

RecordSet spDiet_ViewRooms(Connection& c, const QString& search)
{
    const QString p = beginsWith(search);
    // The outer join keeps rooms that have no diet room class, or one with no matching entry;
    // their Classification reads ''. Only the room ID is searched, not the description.
    return c.query(QStringLiteral("SELECT r.RoomID AS Room, COALESCE(r.RoomDescription, '') AS Description, "
                                  "COALESCE(k.DietRoomClass, '') AS Classification "
                                  "FROM BUILD_FILE..tbCoRoom r LEFT OUTER JOIN BUILD_FILE..tbCoDietRoomClass k "
                                  "ON k.DietRoomClassID = r.DietRoomClassID "
                                  "WHERE UPPER(r.RoomID) LIKE UPPER(?) ESCAPE '\\' ORDER BY r.RoomID"),
                   {p});
}

int spDiet_UpdateRoomClass(Connection& c, const QString& roomId, const QString& dietRoomClassId)
{
    // A blank class is written as NULL. The result is the number of rows updated, so 0 tells the
    // caller that the room doesn't exist.
    return c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET DietRoomClassID = ? WHERE RoomID = ?"),
                     {nullIfEmpty(dietRoomClassId), roomId});
}

RecordSet spDiet_ViewDiet(Connection& c, const QString& search)
{
    const QString p = beginsWith(search);
    // Type and class are stored as codes and shown by name through outer joins. A diet whose
    // stored code has no match still appears, with an empty name; that includes a class value
    // dietClassCode() passed through as unknown.
    return c.query(QStringLiteral("SELECT d.DietID AS Code, d.Diet, COALESCE(d.Remark, '') AS Description, "
                                  "COALESCE(t.DietType, '') AS DietType, COALESCE(k.DietClass, '') AS Classification, "
                                  "COALESCE(d.Status, '') AS Status "
                                  "FROM BUILD_FILE..tbcoDiet d "
                                  "LEFT OUTER JOIN BUILD_FILE..tbCoDietType t ON t.DietTypeID = d.DietTypeID "
                                  "LEFT OUTER JOIN BUILD_FILE..tbcoDietClass k ON k.DietClassID = d.Classification "
                                  "WHERE UPPER(d.DietID) LIKE UPPER(?) ESCAPE '\\' OR UPPER(d.Diet) LIKE UPPER(?) ESCAPE '\\' "
                                  "ORDER BY d.Diet, d.DietID"),
                   {p, p});
}

QString spDiet_UpdateDietList2(Connection& c, const DietListEntry& e)
{
    // Covers the class lookup, the taking of a new code and the write. commit() is reached only if
    // none of them throws.
    suite::db::Transaction t(c);
    const QVariant cls = dietClassCode(c, e.dietClass);
    // The order matters: the insert puts the code in front of the whole list, while the update
    // picks entries 1 to 5 by index and leaves out entry 0, the name.
    const QVariantList values{e.name, e.description, nullIfEmpty(e.dietTypeId), cls,
                              e.active ? QStringLiteral("A") : QStringLiteral("I"), nullIfEmpty(e.colourId)};
    QString code = e.code.trimmed();
    if (e.isNew) {
        // Blank or "NEW" in any case asks for a generated code, so " new " does too once trimmed.
        // Any other text is used as the new diet's code.
        if (code.isEmpty() || code.compare(QLatin1String("NEW"), Qt::CaseInsensitive) == 0)
            code = c.takeNextCode(QStringLiteral("BUILD_FILE..tbcoDiet"), QStringLiteral("DietID"));
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoDiet (DietID, Diet, Remark, DietTypeID, Classification, Status, DietColorID) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  QVariantList{code} + values);
    } else {
        // The name of an existing diet stays as it is.
        c.execute(QStringLiteral("UPDATE BUILD_FILE..tbcoDiet SET Remark = ?, DietTypeID = ?, Classification = ?, Status = ?, "
                                 "DietColorID = ? WHERE DietID = ?"),
                  {values[1], values[2], values[3], values[4], values[5], code});
    }
    t.commit();
    // The caller learns a generated code only from this value.
    return code;
}

void spDiet_SaveUserSettings(Connection& c, const QString& empId, const QList<bool>& rights)
{
    // Column names can't be bound, so they are written into the statement. With two columns A and
    // B it reads (EmpID, A, B) VALUES (?, ?, ?), then SET A = excluded.A, B = excluded.B.
    const QStringList& cols = dietary::rightColumns();
    QStringList marks, updates;
    QVariantList values{empId};
    for (int i = 0; i < cols.size(); ++i) {
        marks << QStringLiteral("?");
        updates << QStringLiteral("%1 = excluded.%1").arg(cols[i]);
        // Appended in column order after the employee ID, to match the placeholders. With three
        // flags given, columns from index 3 on are stored as 0; surplus flags are ignored.
        values << (i < rights.size() && rights[i] ? 1 : 0);
    }
    c.execute(QStringLiteral("INSERT INTO Station..tbDietUserSettings (EmpID, %1) VALUES (?, %2) ON CONFLICT (EmpID) DO UPDATE SET %3")
                  .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), updates.join(QStringLiteral(", "))),
              values);
}

} // namespace station

namespace patient_data {

dietary::TypedRows Sp_Adm_SearchUserUpdates(Connection& c, const UserUpdatesSearch& search)
{
    using Kind = dietary::TypedRows::Kind;
    // These names serve the result returned without a query. They, the kinds below and the SELECT
    // list must keep the same order, as must the grid that shows the rows by position.
    static const QStringList columns{QStringLiteral("HospNum"),  QStringLiteral("IdNum"),    QStringLiteral("PatientName"),
                                     QStringLiteral("TransDate"), QStringLiteral("UserName"), QStringLiteral("Remarks"),
                                     QStringLiteral("Module"),    QStringLiteral("Version")};
    static const QList<Kind> kinds{Kind::Text, Kind::Text, Kind::Text, Kind::Date, Kind::Text, Kind::Text, Kind::Text, Kind::Text};
    const QString user = search.userId.trimmed();
    const QString hosp = search.hospNum.trimmed();
    const QString idnum = search.idNum.trimmed();
    bool byHosp = false, byUser = false, byId = false;
    switch (search.searchCode) {
    case 1: byHosp = true; break;
    case 2: byUser = true; break;
    case 4: byId = true; break;
    case 5: byHosp = byId = true; break;
    case 6: byHosp = byUser = true; break;
    case 7: byId = byUser = true; break;
    // Codes 0 and 3, like others not listed, return an empty result with its column names and
    // never reach the database.
    default: return dietary::TypedRows(columns);
    }
    // Names come from subqueries, so a log line without a matching patient or user is still
    // listed. The cash patient table is used only when tbMaster has no row for the number, as the
    // inner COALESCE calls keep a found name from being NULL. A user without an employee row
    // appears as the bare UserID.
    static const QString head =
        QStringLiteral("SELECT l.HospNum AS HospNum, l.IdNum AS IdNum, "
                       "COALESCE((SELECT TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                       "COALESCE(m.MiddleName, '')) FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = l.HospNum), "
                       "(SELECT TRIM(COALESCE(w.LastName, '') || ', ' || COALESCE(w.FirstName, '') || ' ' || "
                       "COALESCE(w.MiddleName, '')) FROM PATIENT_DATA..tbCashPatient w WHERE w.HospNum = l.HospNum), '') AS PatientName, "
                       "l.TransDate AS TransDate, "
                       "COALESCE((SELECT COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '') "
                       "FROM PASSWORD..tbpasswordmaster e WHERE e.EmployeeID = l.UserID), l.UserID) AS UserName, "
                       "l.Remarks AS Remarks, l.Module AS Module, l.Version AS Version "
                       "FROM PATIENT_DATA..tbAdmUpdateLog l WHERE l.Module = ?");
    QString sql;
    sql.reserve(head.size() + 160);
    sql += head;
    // Placeholders are positional: the module belongs to the one in the head, and each later value
    // must be appended in the order its condition is added.
    QVariantList params{search.module.trimmed()};
    auto add = [&](bool on, QLatin1StringView column, const QString& value) {
        if (!on)
            return;
        // Exact: an empty filter finds the lines without a value.
        if (value.isEmpty()) {
            // Adds no placeholder, so no parameter either. With code 5, hospital number "123" and
            // a blank admission, the search finds lines of "123" whose IdNum is NULL or ''.
            sql += QLatin1StringView(" AND (l.") + column + QLatin1StringView(" IS NULL OR l.") + column +
                   QLatin1StringView(" = '')");
            return;
        }
        sql += QLatin1StringView(" AND l.") + column + QLatin1StringView(" = ?");
        params << value;
    };
    add(byHosp, QLatin1StringView("HospNum"), hosp);
    add(byId, QLatin1StringView("IdNum"), idnum);
    add(byUser, QLatin1StringView("UserID"), user);
    const QDate from = dateFilter(search.startDate);
    const QDate to = dateFilter(search.endDate);
    if (from.isValid()) {
        sql += QLatin1StringView(" AND l.TransDate >= ?");
        params << QDateTime(from, QTime(0, 0));
    }
    if (to.isValid()) {
        // The end day counts in full: an end date of January 31 becomes "before February 1,
        // 00:00", which keeps a line written at 23:59 on the 31st.
        sql += QLatin1StringView(" AND l.TransDate < ?");
        params << QDateTime(to.addDays(1), QTime(0, 0));
    }
    // EntryID settles the order of lines with the same time, so repeated searches list them alike.
    sql += QLatin1StringView(" ORDER BY l.TransDate, l.EntryID");
    return dietary::TypedRows::read(c, sql, params, kinds);
}

} // namespace patient_data
