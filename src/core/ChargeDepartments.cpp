/*
 * Reads department rows for the charge windows: the list open for dietary charges, and the stock
 * location of one or several departments. Stock lookups trim the code and compare it in upper
 * case, so " ph" finds "PH". A department without a row yields a default DepartmentStock, whose
 * exists is false, and not an error.
 */
#include "core/ChargeDepartments.h"

namespace charges {

using suite::db::Connection;
using suite::db::RecordSet;

QList<QPair<QString, QString>> activeDepartments(Connection& c)
{
    const RecordSet rs = c.query(
        QStringLiteral("SELECT RevenueID, ItemName FROM BUILD_FILE..tbCoRevenueCode WHERE DietActive = 'Y' ORDER BY RevenueID"));
    QList<QPair<QString, QString>> out;
    // A Null name stays a null QString, which showDepartmentLegend tests for to show the code
    // alone.
    for (int r = 0; r < rs.recordCount(); ++r)
        out.append({rs.textAt(r, QStringLiteral("RevenueID")),
                    rs.valueAt(r, QStringLiteral("ItemName")).isNull() ? QString() : rs.textAt(r, QStringLiteral("ItemName"))});
    return out;
}

DepartmentStock departmentStock(Connection& c, const QString& department)
{
    DepartmentStock d;
    const RecordSet rs = c.query(QStringLiteral("SELECT LocationID, StockcardRevenueid FROM Build_file..tbCoRevenuecode "
                                                "WHERE UPPER(RevenueID) = UPPER(?)"),
                                 {department.trimmed()});
    if (rs.isEmpty())
        return d;
    d.exists = true;
    d.locationId = rs.text(QStringLiteral("LocationID")).trimmed();
    d.stockCardRevenueId = rs.text(QStringLiteral("StockcardRevenueid")).trimmed();
    return d;
}

QHash<QString, DepartmentStock> departmentsStock(Connection& c, const QStringList& departments)
{
    QHash<QString, DepartmentStock> found; // by the upper-cased code
    QVariantList codes;
    for (const QString& department : departments)
        codes << department.trimmed();
    // An empty list skips the query, since "IN ()" is not valid SQL.
    if (!codes.isEmpty()) {
        // One mark stands for each code, repeats included, so that marks and bound values agree in
        // number: three departments give "UPPER(?), UPPER(?), UPPER(?)".
        QStringList marks(codes.size(), QStringLiteral("UPPER(?)"));
        const RecordSet rs = c.query(QStringLiteral("SELECT RevenueID, LocationID, StockcardRevenueid FROM Build_file..tbCoRevenuecode "
                                                    "WHERE UPPER(RevenueID) IN (")
                                         + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                     codes);
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QString code = rs.textAt(r, QStringLiteral("RevenueID")).trimmed().toUpper();
            // The first row read for a code is kept when codes differ only in case or outer
            // blanks.
            if (found.contains(code))
                continue;
            DepartmentStock d;
            d.exists = true;
            d.locationId = rs.textAt(r, QStringLiteral("LocationID")).trimmed();
            d.stockCardRevenueId = rs.textAt(r, QStringLiteral("StockcardRevenueid")).trimmed();
            found.insert(code, d);
        }
    }
    // The answer is keyed by the caller's own spelling: "ph" and "PH " become two entries with the
    // same stock, and a code not found gets the default.
    QHash<QString, DepartmentStock> byDepartment;
    for (const QString& department : departments)
        byDepartment.insert(department, found.value(department.trimmed().toUpper()));
    return byDepartment;
}

bool isDoctorsFeeDepartment(const QString& department) { return department.trimmed().toUpper() == QLatin1String("MD"); }

} // namespace charges
