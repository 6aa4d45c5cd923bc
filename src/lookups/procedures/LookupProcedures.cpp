/*
 * Answers the lookups with parameterised SQL and returns record sets under fixed column names.
 * Code lookups share one path: each procedure supplies a CodeTable whose statements are built
 * once, and searchCodeTable picks the record, count or list statement by the mode. The searches
 * for a single patient check the search type first and give an empty set with the usual columns
 * when it does not apply; otherwise they query by one number. Column names are matched to the
 * SELECT lists by position, so a change to one needs the same change in the other. Caller text is
 * bound to placeholders and does not become part of the SQL.
 */
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"
#include "lookups/procedures/LookupProcedures.h"

#include <QDate>

// The procedures behind the lookups (see the header for their arguments).
using suite::db::beginsWith;
using suite::db::withColumns;

namespace station {

namespace {

// Describes one code table for searchCodeTable. The tables below fill it by position, so the order
// of the members up to listNames matters; the three statements after it start empty and are
// written by withStatements.
struct CodeTable {
    QString table;
    QString codeColumn;
    QString nameColumn;
    QStringList recordSelect; // expressions of the record mode, in order
    QStringList recordNames;  // and their column names
    bool recordByName = false; // the record mode also takes a name
    QStringList listNames;    // column names of the list mode: name, code
    // The statements of the three modes, written once for the table rather
    // than at every lookup.
    QString recordSql;
    QString countSql;
    QString listSql;
};

// The table with its statements written.
CodeTable withStatements(CodeTable t)
{
    // Shared by the count and the list, so both select the same rows. It holds two placeholders,
    // one for the code and one for the name, and UPPER on both sides makes the match ignore case.
    const QString listPredicate =
        QStringLiteral("(UPPER(%1) LIKE UPPER(?) ESCAPE '\\' OR UPPER(%2) LIKE UPPER(?) ESCAPE '\\')")
            .arg(t.codeColumn, t.nameColumn);
    // Rows whose code matches, then (diets) rows whose name does; the code
    // as given first, so that a picked code loads its own row when another
    // code differs from it only in case.
    t.recordSql = QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(%3) = UPPER(?)")
                      .arg(t.recordSelect.join(QStringLiteral(", ")), t.table, t.codeColumn);
    // This adds a fourth placeholder to the statement, and searchCodeTable counts its parameters
    // by the same flag.
    if (t.recordByName)
        t.recordSql += QStringLiteral(" OR UPPER(%1) = UPPER(?)").arg(t.nameColumn);
    // For the text "ab", code "ab" ranks 0, code "AB" ranks 1, and a row found only by its name
    // ranks 2. A caller that reads the first row thus gets the closest match; the code itself
    // settles ties within a rank.
    t.recordSql += QStringLiteral(" ORDER BY CASE WHEN %1 = ? THEN 0 WHEN UPPER(%1) = UPPER(?) THEN 1 ELSE 2 END, %1")
                       .arg(t.codeColumn);
    t.countSql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(t.table, listPredicate);
    // The name comes before the code, the order in which listNames names them and in which the
    // pick list reads its columns.
    t.listSql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 ORDER BY %1, %2")
                    .arg(t.nameColumn, t.codeColumn, t.table, listPredicate);
    return t;
}

// Mode "1" looks up a record by exact text, "2" counts the rows that begin with the text, and "0"
// lists them. The mode is trimmed before it is compared, but the text is searched as given, so
// spaces in it count.
RecordSet searchCodeTable(Connection& c, const CodeTable& t, const CodeSearchArgs& a)
{
    static const QStringList countNames{QStringLiteral("RecCount")};
    const QString mode = a.mode.trimmed();
    const QString& text = a.text;
    if (mode == QLatin1String("1")) {
        // One value for each placeholder, in the order of the statement: the code test, the name
        // test if the table has one, then the two tests in ORDER BY. That makes four for diets and
        // three for the other tables.
        const QVariantList params = t.recordByName ? QVariantList{text, text, text, text} : QVariantList{text, text, text};
        return withColumns(c.query(t.recordSql, params), t.recordNames);
    }
    const QString pattern = beginsWith(text);
    if (mode == QLatin1String("2"))
        return withColumns(c.query(t.countSql, {pattern, pattern}), countNames);
    if (mode == QLatin1String("0"))
        return withColumns(c.query(t.listSql, {pattern, pattern}), t.listNames);
    // An unknown mode runs no query and gives no rows, yet keeps the list's columns for callers
    // that read them by name.
    return RecordSet(t.listNames, {});
}

// The static is built on the first call and shared afterwards, so the statements are joined once
// per run. This is the one table with recordByName set, so a diet can be loaded by its name as
// well as by its code.
const CodeTable& dietTable()
{
    static const CodeTable t = withStatements(CodeTable{
        QStringLiteral("BUILD_FILE..tbcoDiet"), QStringLiteral("DietID"), QStringLiteral("Diet"),
        {QStringLiteral("DietID"), QStringLiteral("Diet"), QStringLiteral("Remark"), QStringLiteral("DietTypeID"),
         QStringLiteral("Classification"), QStringLiteral("Status")},
        {QStringLiteral("DietID"), QStringLiteral("Diet"), QStringLiteral("Remark"), QStringLiteral("DietTypeID"),
         QStringLiteral("Classification"), QStringLiteral("Status")},
        true,
        {QStringLiteral("Diet"), QStringLiteral("DietID")}});
    return t;
}

// Serves tables where the record consists of just the code and the name. The list mode swaps the
// two, hence {code, name} twice and then {name, code}.
CodeTable simpleTable(const QString& table, const QString& code, const QString& name)
{
    return withStatements(CodeTable{table, code, name, {code, name}, {code, name}, false, {name, code}});
}

const CodeTable& revenueTable()
{
    // The column ItemName is handed out as Revenue in both the record and the list, so callers
    // must ask for it by that name.
    static const CodeTable t = withStatements(CodeTable{
        QStringLiteral("BUILD_FILE..tbCoRevenueCode"), QStringLiteral("RevenueID"), QStringLiteral("ItemName"),
        {QStringLiteral("RevenueID"), QStringLiteral("ItemName"), QStringLiteral("WithItems"),
         QStringLiteral("SearchInventory"), QStringLiteral("LocationID")},
        {QStringLiteral("RevenueID"), QStringLiteral("Revenue"), QStringLiteral("WithItems"),
         QStringLiteral("SearchInventory"), QStringLiteral("LocationID")},
        false,
        {QStringLiteral("Revenue"), QStringLiteral("RevenueID")}});
    return t;
}

// --- patients ---------------------------------------------------------------

const QStringList& confinedColumns()
{
    // These 33 names stand in the order of the SELECT list in spDiet_ConfinedPatients. Inserting
    // one in the wrong place would shift every later value under a wrong name.
    static const QStringList names{
        QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
        QStringLiteral("MiddleName"), QStringLiteral("AccountNum"), QStringLiteral("Company"), QStringLiteral("AdmDate"),
        QStringLiteral("DcrDate"), QStringLiteral("BillingDate"), QStringLiteral("CivilStatus"), QStringLiteral("Sex"),
        QStringLiteral("BirthDate"), QStringLiteral("Age"), QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),
        QStringLiteral("Town"), QStringLiteral("Province"), QStringLiteral("RoomID"), QStringLiteral("RoomClassID"),
        QStringLiteral("AttendingDrID"), QStringLiteral("AttendingDr"), QStringLiteral("OkeyXRay"),
        QStringLiteral("OkeyUltra"), QStringLiteral("OkeyCT"), QStringLiteral("DietID"), QStringLiteral("Diet"),
        QStringLiteral("NationalityID"), QStringLiteral("Nationality"), QStringLiteral("ReligionID"),
        QStringLiteral("Religion"), QStringLiteral("Height"), QStringLiteral("Weight")};
    return names;
}

} // namespace

// Finds an admission by its IDNum. The LEFT JOINs keep a patient who has no master, diet or
// history row and leave those fields NULL. In the doctor's name, COALESCE stops one missing part
// from making the whole name NULL, and TRIM removes the space a missing middle name leaves at the
// end. An unknown doctor gives NULL, as the subquery finds no row.
RecordSet spDiet_ConfinedPatients(Connection& c, const PatientSearchArgs& a)
{
    if (a.searchType.trimmed() != QLatin1String("1"))
        return RecordSet(confinedColumns(), {});
    // The code tables are read through scalar subqueries: the same rows as
    // outer joins on their keys, at a fraction of the planning cost.
    QString sql = QStringLiteral(
        "SELECT p.IDNum, p.HospNum, m.LastName, m.FirstName, m.MiddleName, p.AccountNum, p.Company, p.AdmDate, "
        "p.DcrDate, p.BillingDate, m.CivilStatus, m.Sex, m.BirthDate, p.Age, m.HouseStreet, m.Barangay, m.Town, "
        "m.Province, p.RoomID, "
        "(SELECT r.RoomClassID FROM BUILD_FILE..tbCoRoom r WHERE r.RoomID = p.RoomID), "
        "p.AttendingDrID, "
        "(SELECT TRIM(COALESCE(d.LastName, '') || ', ' || COALESCE(d.FirstName, '') || ' ' || "
        "COALESCE(d.MiddleName, '')) FROM BUILD_FILE..tbCoDoctor d WHERE d.DoctorID = p.AttendingDrID), "
        "p.OkeyXRay, p.OkeyUltra, p.OkeyCT, p2.DietID, "
        "(SELECT dt.Diet FROM BUILD_FILE..tbcoDiet dt WHERE dt.DietID = p2.DietID), "
        "m.NationalityID, "
        "(SELECT n.Nationality FROM BUILD_FILE..tbCoNationality n WHERE n.NationalityID = m.NationalityID), "
        "m.ReligionID, "
        "(SELECT rl.Religion FROM BUILD_FILE..tbCoReligion rl WHERE rl.ReligionID = m.ReligionID), "
        "h.Height, h.Weight "
        "FROM PATIENT_DATA..tbPatient p "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
        "LEFT JOIN PATIENT_DATA..tbpatientHistory h ON h.IDNum = p.IDNum "
        "WHERE p.IDNum = ?");
    // A patient without a discharge date counts as current; with any other flag value, discharged
    // patients are found too.
    if (a.currentOnly.trimmed() == QLatin1String("1"))
        sql += QStringLiteral(" AND p.DcrDate IS NULL");
    return withColumns(c.query(sql, {a.number}), confinedColumns());
}

namespace {

const QStringList& registeredOpdColumns()
{
    // Follows the SELECT list of spGlobal_RegisteredOPD. Here Height and Weight come before
    // Religion, unlike in confinedColumns, so the two lists cannot stand in for each other.
    static const QStringList names{
        QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
        QStringLiteral("MiddleName"), QStringLiteral("AccountNum"), QStringLiteral("Company"), QStringLiteral("AdmDate"),
        QStringLiteral("DcrDate"), QStringLiteral("BillingDate"), QStringLiteral("CivilStatus"), QStringLiteral("Sex"),
        QStringLiteral("BirthDate"), QStringLiteral("Age"), QStringLiteral("HouseStreet"), QStringLiteral("Barangay"),
        QStringLiteral("Town"), QStringLiteral("Province"), QStringLiteral("Height"), QStringLiteral("Weight"),
        QStringLiteral("Religion")};
    return names;
}

} // namespace

// The outpatient counterpart of spDiet_ConfinedPatients: the same gate on the search type and the
// same discharge filter, but by the outpatient IdNum and without room, doctor or diet.
RecordSet spGlobal_RegisteredOPD(Connection& c, const PatientSearchArgs& a)
{
    if (a.searchType.trimmed() != QLatin1String("1"))
        return RecordSet(registeredOpdColumns(), {});
    QString sql = QStringLiteral(
        "SELECT o.IdNum, o.HospNum, m.LastName, m.FirstName, m.MiddleName, o.AccountNum, o.Company, o.AdmDate, "
        "o.DcrDate, o.BillingDate, m.CivilStatus, m.Sex, m.BirthDate, o.Age, m.HouseStreet, m.Barangay, m.Town, "
        "m.Province, h.Height, h.Weight, rl.Religion "
        "FROM PATIENT_DATA..tboutpatient o "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = o.HospNum "
        "LEFT JOIN BUILD_FILE..tbCoReligion rl ON rl.ReligionID = m.ReligionID "
        "LEFT JOIN PATIENT_DATA..tbpatientHistory h ON h.IDNum = o.IdNum "
        "WHERE o.IdNum = ?");
    if (a.currentOnly.trimmed() == QLatin1String("1"))
        sql += QStringLiteral(" AND o.DcrDate IS NULL");
    return withColumns(c.query(sql, {a.number}), registeredOpdColumns());
}

namespace {

const QStringList& regularColumns()
{
    // spDiet_RegularPatients relies on BirthDate being at index 6 and Age at index 7, counted from
    // 0.
    static const QStringList names{
        QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
        QStringLiteral("CivilStatus"), QStringLiteral("Sex"), QStringLiteral("BirthDate"), QStringLiteral("Age"),
        QStringLiteral("HouseStreet"), QStringLiteral("Barangay"), QStringLiteral("Town"), QStringLiteral("Province"),
        QStringLiteral("NationalityID"), QStringLiteral("Nationality"), QStringLiteral("ReligionID"),
        QStringLiteral("Religion")};
    return names;
}

// Whole years from a birth date to a day; Null when the birth date is.
QVariant ageOn(const QVariant& birthDate, const QDate& day)
{
    if (birthDate.isNull())
        return QVariant();
    const QDate born = birthDate.toDateTime().date();
    // A value that cannot be read as a date gives Null as well, not an age of 0.
    if (!born.isValid())
        return QVariant();
    // The difference in calendar years is one too many until the birthday is reached: for a birth
    // on 15 June 24 calendar years ago, 14 June gives 23 and 15 June gives 24.
    int years = day.year() - born.year();
    if (day.month() < born.month() || (day.month() == born.month() && day.day() < born.day()))
        --years;
    // A birth date after the given day would give a negative age, which is held at 0. The age is
    // returned as text.
    return QString::number(std::max(0, years));
}

} // namespace

// Finds a patient by hospital number in the master table alone, without an admission. The SELECT
// puts NULL in the place of Age, which is then worked out from BirthDate; currentOnly plays no
// part here.
RecordSet spDiet_RegularPatients(Connection& c, const PatientSearchArgs& a)
{
    if (a.searchType.trimmed() != QLatin1String("1"))
        return RecordSet(regularColumns(), {});
    const RecordSet rs = c.query(
        QStringLiteral("SELECT m.HospNum, m.LastName, m.FirstName, m.MiddleName, m.CivilStatus, m.Sex, m.BirthDate, "
                       "NULL, m.HouseStreet, m.Barangay, m.Town, m.Province, m.NationalityID, n.Nationality, "
                       "m.ReligionID, rl.Religion "
                       "FROM PATIENT_DATA..tbMaster m "
                       "LEFT JOIN BUILD_FILE..tbCoNationality n ON n.NationalityID = m.NationalityID "
                       "LEFT JOIN BUILD_FILE..tbCoReligion rl ON rl.ReligionID = m.ReligionID "
                       "WHERE m.HospNum = ?"),
        {a.number});
    // With no patient there is no age to work out, so the server is not asked for its time.
    if (rs.isEmpty())
        return withColumns(rs, regularColumns());
    // The database server's date is used, so that workstations with different clocks show the same
    // age.
    const QDate today = c.serverNow().date();
    // The rows are edited in a copy and put into a new record set; rs itself stays as read.
    QVector<QVariantList> rows = rs.rows();
    for (QVariantList& row : rows)
        row[7] = ageOn(row[6], today);
    return RecordSet(regularColumns(), rows);
}

// Search type "1" (the test) and "5" (the load) give the same rows.
RecordSet spDiet_WalkInPatients(Connection& c, const PatientSearchArgs& a)
{
    // The names follow the SELECT list below, where CivilStatusID is handed out as CivilStatus.
    // Age is taken as stored, not worked out from BirthDate as for regular patients.
    static const QStringList names{
        QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
        QStringLiteral("Sex"), QStringLiteral("BirthDate"), QStringLiteral("Age"), QStringLiteral("HouseStreet"),
        QStringLiteral("Barangay"), QStringLiteral("CivilStatus"), QStringLiteral("RegisterDate")};
    const QString type = a.searchType.trimmed();
    if (type != QLatin1String("1") && type != QLatin1String("5"))
        return RecordSet(names, {});
    return withColumns(c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, Age, "
                                        "HouseStreet, Barangay, CivilStatusID, RegisterDate "
                                        "FROM PATIENT_DATA..tbCashPatient WHERE HospNum = ?"),
                         {a.number}),
                 names);
}

} // namespace station

namespace inventory {

using suite::db::Connection;
using suite::db::RecordSet;

// Lists the employees whose last name begins with the text, ignoring case. COALESCE turns a
// missing last name into empty text: NULL compared by LIKE is never true, and such an employee
// would be lost even when the search text is empty. HospNum in the ordering keeps people of the
// same name in a fixed order.
RecordSet Pharma_CompanySearchEmp(Connection& c, const QString& lastName)
{
    return withColumns(c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, AccountNum "
                                        "FROM INVENTORY..tbCompanyEmployee "
                                        "WHERE UPPER(COALESCE(LastName, '')) LIKE UPPER(?) ESCAPE '\\' "
                                        "ORDER BY LastName, FirstName, HospNum"),
                         {beginsWith(lastName)}),
                 {QStringLiteral("HospNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                  QStringLiteral("MiddleName"), QStringLiteral("AccountNum")});
}

} // namespace inventory

namespace station {

RecordSet spDiet_SearchDiet(Connection& c, const CodeSearchArgs& args) { return searchCodeTable(c, dietTable(), args); }

RecordSet spDiet_SearchDietType(Connection& c, const CodeSearchArgs& args)
{
    // Being static, the table and its statements are made on the first call only; the room class
    // and diet class searches below do the same.
    static const CodeTable t =
        simpleTable(QStringLiteral("BUILD_FILE..tbCoDietType"), QStringLiteral("DietTypeID"), QStringLiteral("DietType"));
    return searchCodeTable(c, t, args);
}

RecordSet spDiet_SearchDietRoomClass(Connection& c, const CodeSearchArgs& args)
{
    static const CodeTable t = simpleTable(QStringLiteral("BUILD_FILE..tbCoDietRoomClass"), QStringLiteral("DietRoomClassID"),
                                           QStringLiteral("DietRoomClass"));
    return searchCodeTable(c, t, args);
}

RecordSet spDiet_SearchDietClass(Connection& c, const CodeSearchArgs& args)
{
    static const CodeTable t =
        simpleTable(QStringLiteral("BUILD_FILE..tbcoDietClass"), QStringLiteral("DietClassID"), QStringLiteral("DietClass"));
    return searchCodeTable(c, t, args);
}

RecordSet spDiet_SearchRevenue(Connection& c, const CodeSearchArgs& args) { return searchCodeTable(c, revenueTable(), args); }

// Lists the patients in tbMayGoHome who have no discharge date yet, by MGHDate, then room. An
// entry without a tbPatient row drops out through the inner join, while a missing master or doctor
// row only leaves its name parts blank. The discharge notices are read through subqueries, so
// several notices do not repeat the patient: ClearanceDate is the latest ClearDate, and
// DTStaffCleared comes from a notice with that date. Both are NULL when no notice has been
// cleared. The AS names serve as the column names.
RecordSet sp_Get_Patient_MGH(Connection& c)
{
    return c.query(QStringLiteral(
        "SELECT p.AdmDate AS AdmDate, p.IDNum AS IdNum, p.HospNum AS HospNum, "
        "TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, '')) AS Patient, "
        "g.GoodUpTo AS goodupto, p.BillingDate AS BilledDate, p.RoomID AS Room, "
        "TRIM(COALESCE(d.LastName, '') || ' ' || COALESCE(d.FirstName, '')) AS Doc, "
        "(SELECT MAX(n.ClearDate) FROM STATION..tbDischargeNotice n WHERE n.IdNum = p.IDNum) AS ClearanceDate, "
        "(SELECT n.DTStaffCleared FROM STATION..tbDischargeNotice n WHERE n.IdNum = p.IDNum "
        "AND n.ClearDate IS NOT NULL ORDER BY n.ClearDate DESC LIMIT 1) AS DTStaffCleared "
        "FROM STATION..tbMayGoHome g "
        "JOIN PATIENT_DATA..tbPatient p ON p.IDNum = g.IdNum "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "LEFT JOIN BUILD_FILE..tbCoDoctor d ON d.DoctorID = p.AttendingDrID "
        "WHERE p.DcrDate IS NULL ORDER BY g.MGHDate, p.RoomID, p.IDNum"));
}

} // namespace station

namespace radiology {

// Forwards to the station procedure, so both namespaces give the same rows and a change to the
// query needs making only once.
suite::db::RecordSet spGlobal_RegisteredOPD(suite::db::Connection& c, const station::PatientSearchArgs& args)
{
    return station::spGlobal_RegisteredOPD(c, args);
}

} // namespace radiology
