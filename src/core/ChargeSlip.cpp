#include "core/ChargeSlip.h"

#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/db/DbError.h"

namespace charges {

qint64 takeCounterNumber(suite::db::Connection& c, const QString& table, const QString& column, bool createAtZero)
{
    // The row is made only when it is missing, so a save asks once.
    const QString take = QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1 RETURNING %2").arg(table, column);
    suite::db::RecordSet taken = c.query(take);
    if (taken.isEmpty() && createAtZero) {
        c.execute(QStringLiteral("INSERT INTO %1 (id, %2) VALUES (1, 0) ON CONFLICT (id) DO NOTHING").arg(table, column));
        taken = c.query(take);
    }
    if (taken.isEmpty())
        throw suite::db::DbError(QStringLiteral("The counter %1.%2 has no row.").arg(table, column));
    return taken.valueAt(0, 0).toLongLong() - 1;
}

QString GetNextNumber(suite::db::Connection& c)
{
    return QStringLiteral("C%1F").arg(takeCounterNumber(c, QStringLiteral("STATION..tbDietChargeSlip"),
                                                        QStringLiteral("ChargeSlip"), true));
}

QString takeSlipNumberFor(suite::db::Connection& c, const QString& mark, const QStringList& tables)
{
    if (!c.isPostgres()) {
        // A SQLite writer holds the whole file until it commits anyway.
        const QString slip = GetNextNumber(c);
        for (const QString& table : tables)
            c.execute(QStringLiteral("UPDATE %1 SET RefNum = ? WHERE RefNum = ?").arg(table), {slip, mark});
        return slip;
    }
    // Each relabelling joins the taken number, so the counter is taken
    // first, and a missing counter row leaves every row as it was.
    QString sql = QStringLiteral("WITH n AS (UPDATE STATION..tbDietChargeSlip SET ChargeSlip = COALESCE(ChargeSlip, 0) + 1 "
                                 "RETURNING 'C' || CAST(ChargeSlip - 1 AS TEXT) || 'F' AS slip)");
    QVariantList params;
    for (int i = 0; i < tables.size(); ++i) {
        sql += QStringLiteral(", relabelled%1 AS (UPDATE %2 SET RefNum = n.slip FROM n WHERE RefNum = ?)").arg(i).arg(tables[i]);
        params << mark;
    }
    sql += QStringLiteral(" SELECT slip FROM n");
    suite::db::RecordSet taken = c.query(sql, params);
    if (taken.isEmpty()) {
        c.execute(QStringLiteral("INSERT INTO STATION..tbDietChargeSlip (id, ChargeSlip) VALUES (1, 0) ON CONFLICT (id) DO NOTHING"));
        taken = c.query(sql, params);
    }
    if (taken.isEmpty())
        throw suite::db::DbError(QStringLiteral("The charge-slip counter has no row."));
    return taken.valueAt(0, 0).toString();
}

void PrintChargeSlip(const QString& title, const QString& slipNumber, const QString& idNum)
{
    modGlobals::Load_Report(QStringLiteral("Station"), modGlobals::reportPath(QStringLiteral("Chargeslip_New.RPT")),
                            {title, slipNumber, idNum, dietary::session().strHospitalName, dietary::session().strHospitalAddress});
    modGlobals::Show_Report(false, QStringLiteral("Charge Slip"));
}

} // namespace charges
