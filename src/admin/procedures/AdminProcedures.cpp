#include "admin/procedures/AdminProcedures.h"

#include "core/EmployeeRights.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"

#include <QDate>

// Lists take a search text and match the beginning of the code or the name,
// ignoring case, with "%" and "_" taken literally. Writes return nothing
// unless a caller needs to know what happened.
namespace dietary::admin {

using suite::db::arg;
using suite::db::Connection;
using suite::db::ProcedureRegistry;
using suite::db::RecordSet;

namespace {

QString prefix(const QString& text) { return Connection::escapeLike(text) + QLatin1Char('%'); }

QVariant nullIfEmpty(const QString& s)
{
    return s.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

// "1"/"0" (or any number) as 0/1; text that is no number counts as 0.
int flag(const QVariantList& a, int i) { return arg(a, i).trimmed().toDouble() != 0.0 ? 1 : 0; }

RecordSet viewDietTypes(Connection& c, const QVariantList& a)
{
    const QString p = prefix(arg(a, 0));
    return c.query(QStringLiteral("SELECT DietTypeID AS Code, DietType AS Description FROM BUILD_FILE..tbCoDietType "
                                  "WHERE UPPER(DietTypeID) LIKE UPPER(?) ESCAPE '\\' OR UPPER(DietType) LIKE UPPER(?) ESCAPE '\\' "
                                  "ORDER BY DietType, DietTypeID"),
                   {p, p});
}

RecordSet updateDietType(Connection& c, const QVariantList& a)
{
    if (arg(a, 0).trimmed() == QLatin1String("1"))
        c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietType (DietTypeID, DietType) VALUES (?, ?)"),
                  {arg(a, 1), arg(a, 2)});
    else
        c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoDietType SET DietType = ? WHERE DietTypeID = ?"), {arg(a, 2), arg(a, 1)});
    return {};
}

RecordSet viewDietRemarks(Connection& c, const QVariantList& a)
{
    const QString p = prefix(arg(a, 0));
    return c.query(QStringLiteral("SELECT Code, Remarks, Status FROM BUILD_FILE..tbCoDietRemarks "
                                  "WHERE UPPER(Code) LIKE UPPER(?) ESCAPE '\\' OR UPPER(Remarks) LIKE UPPER(?) ESCAPE '\\' "
                                  "ORDER BY Remarks, Code"),
                   {p, p});
}

RecordSet saveDietRemarks(Connection& c, const QVariantList& a)
{
    c.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES (?, ?, ?) "
                             "ON CONFLICT (Code) DO UPDATE SET Remarks = excluded.Remarks, Status = excluded.Status"),
              {arg(a, 0), arg(a, 1), flag(a, 2)});
    return {};
}

RecordSet viewRooms(Connection& c, const QVariantList& a)
{
    const QString p = prefix(arg(a, 0));
    return c.query(QStringLiteral("SELECT r.RoomID AS Room, COALESCE(r.RoomDescription, '') AS Description, "
                                  "COALESCE(k.DietRoomClass, '') AS Classification "
                                  "FROM BUILD_FILE..tbCoRoom r LEFT OUTER JOIN BUILD_FILE..tbCoDietRoomClass k "
                                  "ON k.DietRoomClassID = r.DietRoomClassID "
                                  "WHERE UPPER(r.RoomID) LIKE UPPER(?) ESCAPE '\\' ORDER BY r.RoomID"),
                   {p});
}

// Sets the diet room class of an existing room; creates no room. Tells
// how many rooms it changed (Updated), so a caller can say when none has
// the code.
RecordSet updateRoomClass(Connection& c, const QVariantList& a)
{
    const int n = c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET DietRoomClassID = ? WHERE RoomID = ?"),
                            {nullIfEmpty(arg(a, 1)), arg(a, 0)});
    return RecordSet({QStringLiteral("Updated")}, {{n}});
}

RecordSet viewDiet(Connection& c, const QVariantList& a)
{
    const QString p = prefix(arg(a, 0));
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

// The class arrives as a class code or, from the editor, as a class name:
// what is stored is the code. An unknown value is stored as given.
QVariant dietClassCode(Connection& c, const QString& given)
{
    const QString text = given.trimmed();
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    RecordSet rs = c.query(QStringLiteral("SELECT DietClassID FROM BUILD_FILE..tbcoDietClass WHERE DietClassID = ?"), {text});
    if (!rs.isEmpty())
        return rs.valueAt(0, 0);
    rs = c.query(QStringLiteral("SELECT DietClassID FROM BUILD_FILE..tbcoDietClass WHERE UPPER(TRIM(DietClass)) = UPPER(?) "
                                "ORDER BY DietClassID LIMIT 1"),
                 {text});
    return rs.isEmpty() ? QVariant(text) : rs.valueAt(0, 0);
}

// (new flag, code or "NEW", name, description, type, class, status, colour).
// A new diet takes the next free all-digit code under the table's lock.
RecordSet updateDietList(Connection& c, const QVariantList& a)
{
    suite::db::Transaction t(c);
    const QVariant cls = dietClassCode(c, arg(a, 5));
    const QVariantList values{arg(a, 2), arg(a, 3), nullIfEmpty(arg(a, 4)), cls, arg(a, 6), nullIfEmpty(arg(a, 7))};
    QString code = arg(a, 1).trimmed();
    if (arg(a, 0).trimmed() == QLatin1String("1")) {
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
    return RecordSet({QStringLiteral("DietID")}, {{code}});
}

// (employee, fifteen "0"/"1"): afterwards the employee's row holds exactly
// these values.
RecordSet saveUserSettings(Connection& c, const QVariantList& a)
{
    const QStringList& cols = rightColumns();
    QStringList marks, updates;
    QVariantList values{arg(a, 0)};
    for (int i = 0; i < cols.size(); ++i) {
        marks << QStringLiteral("?");
        updates << QStringLiteral("%1 = excluded.%1").arg(cols[i]);
        values << flag(a, i + 1);
    }
    c.execute(QStringLiteral("INSERT INTO Station..tbDietUserSettings (EmpID, %1) VALUES (?, %2) ON CONFLICT (EmpID) DO UPDATE SET %3")
                  .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")), updates.join(QStringLiteral(", "))),
              values);
    return {};
}

// A date filter given as "mm/dd/yyyy"; empty or unreadable text sets no limit.
QDate dateFilter(const QString& text)
{
    const QString s = text.trimmed().left(10);
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(s, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

// (start, end, user, hospital number, search code, admission, module): the
// module's audit lines whose filters of the code match exactly, oldest
// first. Code 1 hospital number, 2 user, 4 admission, 5 hospital number and
// admission, 6 hospital number and user, 7 admission and user.
RecordSet searchUserUpdates(Connection& c, const QVariantList& a)
{
    static const QStringList columns{QStringLiteral("HospNum"),  QStringLiteral("IdNum"),    QStringLiteral("PatientName"),
                                     QStringLiteral("TransDate"), QStringLiteral("UserName"), QStringLiteral("Remarks"),
                                     QStringLiteral("Module"),    QStringLiteral("Version")};
    const QString user = arg(a, 2).trimmed();
    const QString hosp = arg(a, 3).trimmed();
    const QString idnum = arg(a, 5).trimmed();
    bool byHosp = false, byUser = false, byId = false;
    switch (arg(a, 4).trimmed().toInt()) {
    case 1: byHosp = true; break;
    case 2: byUser = true; break;
    case 4: byId = true; break;
    case 5: byHosp = byId = true; break;
    case 6: byHosp = byUser = true; break;
    case 7: byId = byUser = true; break;
    default: return RecordSet(columns, {});
    }
    QString where = QStringLiteral("l.Module = ?");
    QVariantList params{arg(a, 6).trimmed()};
    auto add = [&](bool on, const char* column, const QString& value) {
        if (!on)
            return;
        // Exact: an empty filter finds the lines without a value.
        if (value.isEmpty()) {
            where += QStringLiteral(" AND (l.%1 IS NULL OR l.%1 = '')").arg(QLatin1String(column));
            return;
        }
        where += QStringLiteral(" AND l.%1 = ?").arg(QLatin1String(column));
        params << value;
    };
    add(byHosp, "HospNum", hosp);
    add(byId, "IdNum", idnum);
    add(byUser, "UserID", user);
    const QDate from = dateFilter(arg(a, 0));
    const QDate to = dateFilter(arg(a, 1));
    if (from.isValid()) {
        where += QStringLiteral(" AND l.TransDate >= ?");
        params << QDateTime(from, QTime(0, 0));
    }
    if (to.isValid()) {
        where += QStringLiteral(" AND l.TransDate < ?");
        params << QDateTime(to.addDays(1), QTime(0, 0));
    }
    const RecordSet rs = c.query(
        QStringLiteral("SELECT l.HospNum, l.IdNum, "
                       "COALESCE((SELECT TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || "
                       "COALESCE(m.MiddleName, '')) FROM PATIENT_DATA..tbMaster m WHERE m.HospNum = l.HospNum), "
                       "(SELECT TRIM(COALESCE(w.LastName, '') || ', ' || COALESCE(w.FirstName, '') || ' ' || "
                       "COALESCE(w.MiddleName, '')) FROM PATIENT_DATA..tbCashPatient w WHERE w.HospNum = l.HospNum), '') AS PatientName, "
                       "l.TransDate, "
                       "COALESCE((SELECT COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '') "
                       "FROM PASSWORD..tbpasswordmaster e WHERE e.EmployeeID = l.UserID), l.UserID) AS UserName, "
                       "l.Remarks, l.Module, l.Version "
                       "FROM PATIENT_DATA..tbAdmUpdateLog l WHERE %1 ORDER BY l.TransDate, l.EntryID")
            .arg(where),
        params);
    return RecordSet(columns, rs.rows());
}

} // namespace

void registerAdminProcedures()
{
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_ViewDietTypes"), viewDietTypes);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_UpdateDietType"), updateDietType);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_ViewDietRemarks"), viewDietRemarks);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_SaveDietRemarks"), saveDietRemarks);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_ViewRooms"), viewRooms);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_UpdateRoomClass"), updateRoomClass);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_ViewDiet"), viewDiet);
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_UpdateDietList2"), updateDietList);
    ProcedureRegistry::add(QStringLiteral("Station..spDiet_SaveUserSettings"), saveUserSettings);
    ProcedureRegistry::add(QStringLiteral("Patient_Data..Sp_Adm_SearchUserUpdates"), searchUserUpdates);
}

} // namespace dietary::admin
