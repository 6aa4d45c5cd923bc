/*
 * Checks and stores cash assessments, lists and revokes their lines, and reads and writes walk-in
 * patients, leaving most of the SQL to the station procedures. A save tests the employee's right
 * and the form's rules first, then opens a transaction, reads in bulk what the lines refer to, and
 * checks each line against that in memory. Only then does it take a number and write the lines,
 * the save identity and the audit line, so a refused assessment uses up no number. A revoke
 * follows the same pattern of change and audit line in one transaction.
 */
#include "assessment/AssessmentQueries.h"
#include "assessment/AssessmentProcedures.h"
#include "core/AppErrors.h"
#include "core/ChargeDepartments.h"
#include "core/Money.h"

#include "core/CommandRights.h"
#include "core/procedures/CoreProcedures.h"
#include "core/SaveIdentity.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

using suite::db::Connection;
using suite::db::RecordSet;

namespace charges::assessment {

namespace {

// Amount cells go to the database in the "0.00" form.
QString moneyText(const QString& cell) { return Money::leading(cell).toString(); }

// What the database holds now for an assessment's lines, read in two
// statements whatever their number: their departments, then their items of
// every kind together with the assessment counter.
struct AssessmentItems {
    // Keyed by trimmed department code, the form in which checkItem looks it up.
    QHash<QString, DepartmentStock> departments;
    // The bar keeps the two halves of a key apart: "1|23" and "12|3" would otherwise both read
    // "123".
    QSet<QString> doctors, services, stocked; // "item", "department|item", "location|item"
    // Set by the 'N' row of the query, so it is true once tbAssessmentNum holds a row.
    bool counterSetUp = false;
};

// Sorts the lines' codes into doctors and items, then reads them with one UNION ALL statement
// whose Kind column says which set a row belongs to. A code the database does not know simply
// yields no row, and checkItem refuses it later.
AssessmentItems readAssessmentItems(Connection& c, const QList<Line>& lines)
{
    AssessmentItems found;
    QStringList departments;
    QVariantList doctors, items;
    for (const Line& line : lines) {
        const QString code = line.code.trimmed();
        // A line without a department is not saved, and one without a code has a typed amount, so
        // neither has an item to look up.
        if (line.department.isEmpty() || code.isEmpty())
            continue;
        const QString department = line.department.trimmed();
        if (isDoctorsFeeDepartment(department)) {
            doctors << code;
        } else {
            // Only the departments are kept free of repeats. A code entered twice is bound twice,
            // which IN accepts, and the sets fold the answers together.
            if (!departments.contains(department))
                departments << department;
            items << code;
        }
    }
    if (!departments.isEmpty())
        found.departments = departmentsStock(c, departments);
    // A department keeps stock or services: its items are looked up as both.
    QString sql = QStringLiteral("SELECT 'N' AS Kind, CAST(NULL AS VARCHAR(20)) AS Code, CAST(NULL AS VARCHAR(20)) AS Item "
                                 "FROM BILLING..tbAssessmentNum");
    // The values must follow the order of the lists in the statement: the doctors once, then the
    // items twice. One doctor and three items bind 1 + 3 + 3 = 7 values.
    QVariantList values;
    // Each part is added only when it has codes, since IN with an empty list is not valid SQL.
    if (!doctors.isEmpty()) {
        sql += QStringLiteral(" UNION ALL SELECT 'D', DoctorID, NULL FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IN ")
               + Connection::inList(doctors.size());
        values += doctors;
    }
    if (!items.isEmpty()) {
        sql += QStringLiteral(" UNION ALL SELECT 'S', RevenueID, ItemID FROM BUILD_FILE..tbCoOtherRevenue WHERE ItemID IN ")
               + Connection::inList(items.size())
               + QStringLiteral(" UNION ALL SELECT 'I', LocationID, ItemID FROM INVENTORY..tbinvent WHERE ItemID IN ")
               + Connection::inList(items.size());
        // Appended twice because the service part and the stock part each have their own list of
        // the same items.
        values += items;
        values += items;
    }
    const RecordSet rs = c.query(sql, values);
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString kind = rs.textAt(r, QStringLiteral("Kind"));
        // Column Code holds the department for a service and the location for stocked goods, so
        // one expression builds both kinds of key. Doctor rows have no Item and use Code alone.
        const QString key = rs.textAt(r, QStringLiteral("Code")) + QLatin1Char('|') + rs.textAt(r, QStringLiteral("Item"));
        if (kind == QLatin1String("N"))
            found.counterSetUp = true;
        else if (kind == QLatin1String("D"))
            found.doctors << rs.textAt(r, QStringLiteral("Code"));
        else if (kind == QLatin1String("S"))
            found.services << key;
        else
            found.stocked << key;
    }
    return found;
}

// A line's item belongs to its department: a doctor for a fee, an item kept
// at the department's stock location, or a service of the department.
std::optional<Refusal> checkItem(const AssessmentItems& items, const Line& line)
{
    const QString code = line.code.trimmed();
    if (code.isEmpty())
        return std::nullopt; // a department whose amount is typed
    const QString department = line.department.trimmed();
    bool known = false;
    // The fee department has to be tested first: readAssessmentItems put its codes among the
    // doctors and did not ask for its stock. A stocked department is matched through its location,
    // not its own code.
    if (isDoctorsFeeDepartment(department))
        known = items.doctors.contains(code);
    else if (const DepartmentStock d = items.departments.value(department); d.stocked())
        known = items.stocked.contains(d.locationId + QLatin1Char('|') + code);
    else
        known = items.services.contains(department + QLatin1Char('|') + code);
    if (known)
        return std::nullopt;
    return Refusal{QStringLiteral("%1 is not an item of department %2. Please enter the line again.").arg(code, department),
                   QStringLiteral("Assessment")};
}

} // namespace

// Uses the first row when the procedure returns several.
std::optional<Doctor> loadDoctor(Connection& c, const QString& idNum)
{
    const RecordSet rs = station::sp_Diet_LoadDoctor(c, idNum);
    if (rs.isEmpty())
        return std::nullopt;
    return Doctor{rs.textAt(0, QStringLiteral("DoctorID")), rs.textAt(0, QStringLiteral("doctorname"))};
}

StatusList loadStatus(Connection& c) { return station::spDiet_Load_AssessmentStatus(c); }

StatusList searchStatusByLastName(Connection& c, const QString& text)
{
    return station::spDiet_Search_AssessmentStatus_Lastname(c, text);
}

StatusList searchStatusByRefnum(Connection& c, const QString& text)
{
    return station::spDiet_Search_AssessmentStatus_Refnum(c, text);
}

// A key that is not a whole number gives "" just like a line that is gone, and classifyStatus
// turns both into None.
QString currentStatus(Connection& c, const QString& key)
{
    bool ok = false;
    const qint64 id = key.trimmed().toLongLong(&ok);
    if (!ok)
        return {};
    const RecordSet rs = c.query(QStringLiteral("SELECT Status FROM STATION..tbDietCashAssessment WHERE EntryID = ?"), {id});
    return rs.isEmpty() ? QString() : rs.textAt(0, QStringLiteral("Status"));
}

SaveOutcome save(Connection& c, const Assessment& a, const Audit& audit)
{
    // The right and the form's own rules are checked before the transaction opens, so these
    // refusals hold nothing open on the database.
    if (!dietary::employeeHolds(c, audit.employee, QStringLiteral("isAssessmentEntry")))
        return {QString(), Refusal{dietary::noRightMessage(QStringLiteral("isAssessmentEntry")), QStringLiteral("Message")}};
    if (auto refusal = checkAssessment(a))
        return {QString(), refusal};
    suite::db::Transaction t(c);
    // Comes first in the transaction, so that repeating a save that already landed throws before a
    // second number is taken or a line is written.
    dietary::requireNotSavedYet(c, a.saveToken);
    const AssessmentItems items = readAssessmentItems(c, a.lines);
    // Tested before takeNextNumber, which needs the counter's row to raise.
    if (!items.counterSetUp)
        return {QString(), Refusal{QStringLiteral("Cannot take an assessment number: the assessment counter is not set up. "
                                                  "Please refer to the billing department."),
                                   QStringLiteral("Assessment")}};
    // Every line is checked again inside the save, before the number.
    for (const Line& line : a.lines)
        if (!line.department.isEmpty())
            if (auto refusal = checkItem(items, line))
                return {QString(), refusal};
    // The counter holds the number of this save; it is left one higher.
    const qint64 next = c.takeNextNumber(QStringLiteral("BILLING..tbAssessmentNum"), QStringLiteral("AssessmentNum"));
    // takeNextNumber returns the counter after raising it, hence the minus one: a counter at 100
    // becomes 101 and this assessment is "DT100".
    const QString number = QStringLiteral("DT%1").arg(next - 1);
    QVector<station::CashAssessLine> lines; // every line in one call: one statement
    for (const Line& line : a.lines) {
        // The same test as in the item check above, so a line skipped there is not stored here.
        if (line.department.isEmpty())
            continue;
        // The department fills both revenueId and departmentId. The amount is rewritten by
        // moneyText because the procedure takes only plain money, while the quantity goes as it
        // was typed.
        lines.push_back({.refNum = number,
                         .patientName = a.patientName,
                         .itemId = line.code,
                         .revenueId = line.department,
                         .quantity = line.quantity,
                         .amount = moneyText(line.amount),
                         .departmentId = line.department,
                         .userId = audit.employee,
                         .idNum = a.idNum,
                         .hospNum = a.hospNum,
                         .doctorId = a.doctorId,
                         .doctorName = a.doctorName});
    }
    if (!lines.isEmpty()) {
        // The lines need no answer: on a server they go in the round trip
        // of the next statement, the save identity or the audit line.
        c.holdInserts(true);
        // Ends the holding when this block is left, also when the procedure throws, so the
        // connection does not go on holding the inserts of later work.
        const auto stopHolding = qScopeGuard([&c] { c.holdInserts(false); });
        station::sp_Diet_SaveCashAssess(c, lines);
    }
    dietary::recordSave(c, a.saveToken, number);
    // Written inside the transaction, so there is no audit line without its assessment and no
    // assessment without its audit line.
    dietary::SaveLog(c, audit, a.hospNum, a.idNum, saveRemark(a.patientName, number));
    // Nothing stands until this commit; an exception from any step above leaves the transaction
    // uncommitted.
    dietary::commitSave(t);
    return {number, std::nullopt};
}

// A missing right is thrown here, not returned as a refusal as in save, so callers must catch
// NoRight besides DbError.
bool revoke(Connection& c, const RevokeEntry& entry, const Audit& audit)
{
    dietary::requireRight(c, audit.employee, QStringLiteral("isAssessmentStatus"));
    suite::db::Transaction t(c);
    // The procedure tests and changes the line in one statement. When it finds no open line, the
    // function leaves before the audit line and without a commit.
    if (!station::spDiet_Revoke(c, entry.key, audit.employee))
        return false;
    dietary::SaveLog(c, audit, entry.hospNum, entry.idNum, revokeRemark(entry.patientName, entry.itemText));
    t.commit();
    return true;
}

} // namespace charges::assessment

namespace charges::walkin {

dietary::TypedRows loadRegister(Connection& c) { return station::spDiet_LoadCashPatientRegister(c); }

dietary::TypedRows searchRegister(Connection& c, const QString& text)
{
    return station::spDiet_SeachCashPatientRegister(c, text);
}

// Gives nullopt for an unknown hospital number. The number is trimmed before the lookup, so blanks
// around it do not matter.
std::optional<CashPatient> readCashPatient(Connection& c, const QString& hospNum)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, BirthDate, Age, HouseStreet, "
                                                "Barangay, ZipCode, CivilStatusID, Sex FROM Patient_data..tbCashPatient WHERE HospNum = ?"),
                                 {hospNum.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    const auto text = [&](const char* column) { return rs.textAt(0, QString::fromLatin1(column)); };
    CashPatient p;
    p.hospNum = text("HospNum");
    p.lastName = text("LastName");
    p.firstName = text("FirstName");
    p.middleName = text("MiddleName");
    // Goes through a date-time and keeps only the day. A Null birth date becomes an invalid QDate,
    // which callers have to test for.
    p.birthDate = rs.valueAt(0, QStringLiteral("BirthDate")).toDateTime().date();
    p.age = text("Age");
    p.houseStreet = text("HouseStreet");
    p.barangay = text("Barangay");
    p.zipCode = text("ZipCode");
    p.civilStatus = text("CivilStatusID");
    p.sex = text("Sex");
    return p;
}

namespace {
// Maps the form's patient to the procedures' values. The birth date is taken from the typed text
// and p.birthDate is not used; zipCode goes out as the town, which may be a code or the text of
// the town box.
station::CashPatientValues values(const CashPatient& p, const QString& birthDateText)
{
    return {.hospNum = p.hospNum,
            .lastName = p.lastName,
            .firstName = p.firstName,
            .middleName = p.middleName,
            .houseStreet = p.houseStreet,
            .barangay = p.barangay,
            .town = p.zipCode,
            .birthDate = birthDateText,
            .age = p.age,
            .sex = p.sex,
            .civilStatus = p.civilStatus};
}
} // namespace

QString addCashPatient(Connection& c, const CashPatient& p, const QString& birthDateText)
{
    return station::sp_Add_DietCashPatient(c, values(p, birthDateText));
}

// Turns the count of changed rows into a yes or no: 0 rows means no walk-in matched.
bool updateCashPatient(Connection& c, const CashPatient& p, const QString& birthDateText)
{
    return station::spDiet_UpdatePatientData(c, values(p, birthDateText)) > 0;
}

} // namespace charges::walkin
