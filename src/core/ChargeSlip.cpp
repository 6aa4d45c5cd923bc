/*
 * Numbers a charge slip, ends the transaction that saves it and prints it. Taking a number raises
 * the counter row inside the caller's transaction, so a rollback gives the number back. A save
 * ends by one of two routes: SQLite runs the steps one by one, while PostgreSQL gets them as one
 * statement whose parts read the number from the query n. Both run the preparatory statements
 * first and commit last.
 */
#include "core/ChargeSlip.h"

#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/SaveIdentity.h"
#include "core/procedures/CoreProcedures.h"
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
    // RETURNING gives the raised value, so one less is handed out. A Null counter counts as 0,
    // becomes 1 and hands out 0.
    return taken.valueAt(0, 0).toLongLong() - 1;
}

QString GetNextNumber(suite::db::Connection& c)
{
    return QStringLiteral("C%1F").arg(takeCounterNumber(c, QStringLiteral("STATION..tbDietChargeSlip"),
                                                        QStringLiteral("ChargeSlip"), true));
}

QString endSlipSave(suite::db::Connection& c, suite::db::Transaction& tx, const SlipSaveEnd& end)
{
    // The number handed out, from the counter as it stands after the take.
    const QString taken = QStringLiteral("'C' || CAST(ChargeSlip - 1 AS TEXT) || 'F' AS slip");
    if (!c.isPostgres()) {
        // A SQLite writer holds the whole file until it commits anyway.
        for (const suite::db::Statement& statement : end.before)
            c.query(statement.sql, statement.params);
        const QString slip = GetNextNumber(c);
        // The prefix reads the counter already raised: at 42 it gives C41F, the same as slip. It
        // has no placeholders, so the statement's parameters keep their positions.
        for (const suite::db::Statement& statement : end.numbered)
            c.execute(QStringLiteral("WITH n AS (SELECT %1 FROM STATION..tbDietChargeSlip) ").arg(taken) + statement.sql,
                      statement.params);
        for (const QString& table : end.tables)
            c.execute(QStringLiteral("UPDATE %1 SET RefNum = ? WHERE RefNum = ?").arg(table), {slip, end.mark});
        dietary::recordSave(c, end.saveToken, slip);
        dietary::SaveLog(c, end.audit, end.hospNum, end.idNum, QString(end.remark).replace(end.mark, slip));
        dietary::commitSave(tx);
        return slip;
    }
    // The counter row is made when missing (its first number is 0), so the
    // statement always takes a number; everything else joins it.
    QString sql = QStringLiteral("WITH n AS (INSERT INTO STATION..tbDietChargeSlip AS counter (id, ChargeSlip) VALUES (1, 1) "
                                 "ON CONFLICT (id) DO UPDATE SET ChargeSlip = COALESCE(counter.ChargeSlip, 0) + 1 RETURNING %1)")
                      .arg(taken);
    QVariantList params;
    // Text and parameters must grow together, because placeholders are filled by position. The
    // two-argument arg fills both places in one pass, so a %1 inside part.sql is left alone.
    const auto joinPart = [&](const QString& name, const suite::db::Statement& part) {
        sql += QStringLiteral(", %1 AS (%2)").arg(name, part.sql);
        params += part.params;
    };
    // PostgreSQL runs all parts of one WITH on the same snapshot, so no part sees rows another has
    // written. Rows that a part must find have to be written earlier in the transaction, for
    // example by end.before.
    for (int i = 0; i < end.numbered.size(); ++i)
        joinPart(QStringLiteral("numbered%1").arg(i), end.numbered[i]);
    for (int i = 0; i < end.tables.size(); ++i)
        joinPart(QStringLiteral("relabelled%1").arg(i),
                 {QStringLiteral("UPDATE %1 SET RefNum = n.slip FROM n WHERE RefNum = ?").arg(end.tables[i]), {end.mark}});
    if (!end.saveToken.isEmpty())
        joinPart(QStringLiteral("saved"), dietary::recordSaveStatement(end.saveToken, QStringLiteral("n"), QStringLiteral("slip")));
    joinPart(QStringLiteral("logged"), dietary::SaveLogStatement(end.audit, end.hospNum, end.idNum, end.remark,
                                                                 {QStringLiteral("n"), QStringLiteral("slip"), end.mark}));
    // The writing parts run to completion even though this SELECT reads only n.
    sql += QStringLiteral(" SELECT slip FROM n");
    const QList<suite::db::RecordSet> result = dietary::commitSaveAfter(tx, end.before + QList<suite::db::Statement>{{sql, params}});
    // The numbered statement runs last, so its result follows those of end.before: with two of
    // them it is at index 2.
    return result.value(end.before.size()).valueAt(0, 0).toString();
}

void PrintChargeSlip(const QString& title, const QString& slipNumber, const QString& idNum)
{
    modGlobals::Load_Report(QStringLiteral("Station"), modGlobals::reportPath(QStringLiteral("Chargeslip_New.RPT")),
                            {title, slipNumber, idNum, dietary::session().strHospitalName, dietary::session().strHospitalAddress});
    modGlobals::Show_Report(false, QStringLiteral("Charge Slip"));
}

} // namespace charges
