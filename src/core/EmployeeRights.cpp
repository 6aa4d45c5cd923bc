/*
 * Turns an employee's settings row into a map of granted rights and passes it to the main window.
 * The column names are the shared vocabulary: rightColumns() lists them, readEmployeeRights()
 * reads the row by them, and the two lookup functions translate them into toolbar keys and menu
 * items. Reading and applying are separate steps, so a caller can inspect the rights without
 * touching the window.
 */
#include "core/EmployeeRights.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"


namespace dietary {

const QStringList& rightColumns()
{
    // These are the table's own column names, so spellings such as "isRepors" must stay the same
    // here, in the table and in both maps below. The order also fixes the line numbers that
    // readEmployeeRights() reports.
    static const QStringList columns{
        QStringLiteral("isUpdateDiet"),     QStringLiteral("isPostCharge"),       QStringLiteral("isDietList"),
        QStringLiteral("isOFRepor"),        QStringLiteral("isDailyCensus"),      QStringLiteral("isAdminCensus"),
        QStringLiteral("isViewResult"),     QStringLiteral("isBuildDiet"),        QStringLiteral("isBuildType"),
        QStringLiteral("isViewAllCharges"), QStringLiteral("isRepors"),           QStringLiteral("isAssessmentEntry"),
        QStringLiteral("isAssessmentStatus"), QStringLiteral("isCancelCharges"), QStringLiteral("isReceivableEntry")};
    return columns;
}

QStringList toolbarKeysOf(const QString& right)
{
    static const QMap<QString, QString> keys{
        {QStringLiteral("isUpdateDiet"), QStringLiteral("update")},  {QStringLiteral("isPostCharge"), QStringLiteral("charge")},
        {QStringLiteral("isDietList"), QStringLiteral("diet")},      {QStringLiteral("isOFRepor"), QStringLiteral("bfr")},
        {QStringLiteral("isDailyCensus"), QStringLiteral("daily")},  {QStringLiteral("isAdminCensus"), QStringLiteral("current")},
        {QStringLiteral("isViewResult"), QStringLiteral("view")}};
    // A right with no toolbar key, such as isBuildDiet, gives an empty list.
    return keys.contains(right) ? QStringList{keys.value(right)} : QStringList{};
}

QStringList menuItemsOf(const QString& right)
{
    // Besides the items the rights were made for, the other menu and pop-up
    // routes to the same commands, so no route stays enabled for a command
    // that will refuse.
    static const QMap<QString, QStringList> items{
        {QStringLiteral("isUpdateDiet"), {QStringLiteral("mnuUpdateDiet")}},
        {QStringLiteral("isPostCharge"), {QStringLiteral("mnuPostCharges"), QStringLiteral("mnuPost")}},
        {QStringLiteral("isOFRepor"), {QStringLiteral("mnuOFReport")}},
        {QStringLiteral("isDailyCensus"), {QStringLiteral("mnuDaily")}},
        {QStringLiteral("isAdminCensus"), {QStringLiteral("mnuAdministrative")}},
        {QStringLiteral("isBuildDiet"), {QStringLiteral("mnuDietList")}},
        {QStringLiteral("isBuildType"), {QStringLiteral("mnuDietTypes")}},
        {QStringLiteral("isViewAllCharges"), {QStringLiteral("mnuListAllPosted")}},
        {QStringLiteral("isRepors"), {QStringLiteral("mnuReport")}},
        {QStringLiteral("isAssessmentEntry"), {QStringLiteral("mnuAssessmentEntry"), QStringLiteral("mnuWalkin")}},
        {QStringLiteral("isAssessmentStatus"), {QStringLiteral("mnuAssessmentStatus")}}};
    // A right absent from the map, such as isViewResult, gives an empty list.
    return items.value(right);
}

EmployeeRights readEmployeeRights(const QString& empId)
{
    const QString where = QStringLiteral("Module1.Load_UserSetting");
    EmployeeRights rights;
    suite::db::RecordSet rs;
    try {
        rs = currentConnection().query(QStringLiteral("SELECT * FROM Station..tbDietUserSettings WHERE EmpID = ?"), {empId});
        rights.hasRow = !rs.isEmpty();
    } catch (const suite::db::DbError& e) {
        // The rights cannot be read: none is granted.
        ShowApplicationError(e.description(), where, 10);
        // hasRow is still false here, so the caller sees the same result as for an employee
        // without a row; only the error box tells them apart.
        return rights;
    }
    if (!rights.hasRow)
        return rights;
    rs.moveFirst();
    // Reported with a read error to show which column failed: isUpdateDiet is 20, isPostCharge 30,
    // and so on in steps of 10.
    int line = 20;
    for (const QString& column : rightColumns()) {
        // Never read, so has() answers false for it. It still uses up its number, 150, which keeps
        // isReceivableEntry at 160.
        if (column == QLatin1String("isCancelCharges")) {
            line += 10;
            continue;
        }
        try {
            rights.granted.insert(column, rs.flag(column));
        } catch (const suite::db::DbError& e) {
            ShowApplicationError(e.description(), where, line);
            // One unreadable column costs only its own right; the loop goes on with the rest.
            rights.granted.insert(column, false);
        }
        line += 10;
    }
    return rights;
}

void applyEmployeeRights(const EmployeeRights& rights)
{
    // Without a main window there is nothing to apply, and the rights are dropped.
    if (Shell* s = shell())
        s->applyRights(rights);
}

} // namespace dietary
