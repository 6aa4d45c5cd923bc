#include "core/ChargeSlip.h"

#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/db/DbError.h"

namespace charges {

qint64 takeCounterNumber(suite::db::Connection& c, const QString& table, const QString& column, bool createAtZero)
{
    if (createAtZero)
        c.execute(QStringLiteral("INSERT INTO %1 (id, %2) VALUES (1, 0) ON CONFLICT (id) DO NOTHING").arg(table, column));
    return c.takeNextNumber(table, column) - 1;
}

QString GetNextNumber(suite::db::Connection& c)
{
    return QStringLiteral("C%1F").arg(takeCounterNumber(c, QStringLiteral("STATION..tbDietChargeSlip"),
                                                        QStringLiteral("ChargeSlip"), true));
}

void PrintChargeSlip(const QString& title, const QString& slipNumber, const QString& idNum)
{
    modGlobals::Load_Report(QStringLiteral("Station"), modGlobals::reportPath(QStringLiteral("Chargeslip_New.RPT")),
                            {title, slipNumber, idNum, dietary::session().strHospitalName, dietary::session().strHospitalAddress});
    modGlobals::Show_Report(false, QStringLiteral("Charge Slip"));
}

} // namespace charges
