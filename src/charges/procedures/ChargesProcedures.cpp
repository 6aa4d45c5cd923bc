#include "charges/ChargesProcedures.h"

#include "core/Money.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"

#include <QDateTime>

// The suite's stored procedures of charging, written over portable SQL.
// Amounts and quantities arrive as decimal text and are read strictly: a
// value that is not a plain decimal, or does not fit its column, is refused
// with an error rather than stored as something else.

namespace charges {

using suite::db::arg;
using suite::db::Connection;
using suite::db::DbError;
using suite::db::ProcedureRegistry;
using suite::db::RecordSet;

namespace {

Money amountArg(const QVariantList& a, int index, const char* what)
{
    const QString text = arg(a, index);
    // A cancellation hands the posted amount back as it stands, sign included.
    const bool negative = text.trimmed().startsWith(QLatin1Char('-'));
    const auto m = Money::parse(negative ? text.trimmed().mid(1) : text);
    if (!m)
        throw DbError(QStringLiteral("%1 \"%2\" is not an amount.").arg(QLatin1String(what), text));
    return negative ? -*m : *m;
}

Quantity quantityArg(const QVariantList& a, int index)
{
    const QString text = arg(a, index);
    const bool negative = text.trimmed().startsWith(QLatin1Char('-'));
    const auto q = Quantity::parse(negative ? text.trimmed().mid(1) : text);
    if (!q)
        throw DbError(QStringLiteral("Quantity \"%1\" is not a quantity.").arg(text));
    return negative ? Quantity::fromMillionths(-q->millionths()) : *q;
}

// The descriptions of posted items (department, item): a doctor's fee names
// the doctor, else the item is a service of the billing list or a stocked
// item, in that order. Each kind is read once for all the items.
QStringList itemDescriptions(Connection& c, const QList<std::pair<QString, QString>>& departmentItems)
{
    const auto isFee = [](const QString& department) { return department.trimmed().toUpper() == QLatin1String("MD"); };
    QVariantList doctors, items;
    for (const auto& [department, item] : departmentItems) {
        if (isFee(department))
            doctors << item;
        items << item;
    }
    // The first row of each key, as a look-up of that key alone reads it.
    auto firstByKey = [&](const QString& sql, const QVariantList& keys) {
        QHash<QString, QString> found;
        if (keys.isEmpty())
            return found;
        const auto rs = c.query(sql + Connection::inList(keys.size()), keys);
        for (int r = 0; r < rs.recordCount(); ++r)
            if (!found.contains(rs.valueAt(r, 0).toString()))
                found.insert(rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString());
        return found;
    };
    const auto doctorNames = firstByKey(
        QStringLiteral("SELECT DoctorID, '(PF) DR. ' || COALESCE(LastName, '') || ', ' || COALESCE(FirstName, '') "
                       "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IN "),
        doctors);
    const auto services = firstByKey(QStringLiteral("SELECT ItemID, OtherRevenue FROM BUILD_FILE..tbCoOtherRevenue WHERE ItemID IN "), items);
    QVariantList others; // neither a doctor's fee nor a service: stocked items, if anything
    for (const auto& [department, item] : departmentItems)
        if (!(isFee(department) && doctorNames.contains(item)) && !services.contains(item))
            others << item;
    const auto stocked = firstByKey(QStringLiteral("SELECT ItemID, ItemName FROM INVENTORY..tbInvMaster WHERE ItemID IN "), others);
    QStringList descriptions;
    for (const auto& [department, item] : departmentItems) {
        if (isFee(department) && doctorNames.contains(item))
            descriptions << doctorNames.value(item);
        else if (services.contains(item))
            descriptions << services.value(item);
        else
            descriptions << stocked.value(item);
    }
    return descriptions;
}

QString itemDescription(Connection& c, const QString& department, const QString& item)
{
    return itemDescriptions(c, {{department, item}}).value(0);
}

QDateTime dateArg(const QVariantList& a, int index, Connection& c)
{
    const QDateTime at = QDateTime::fromString(arg(a, index).trimmed(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    return at.isValid() ? at : c.serverNow();
}

RecordSet named(const RecordSet& rs, const QStringList& columns) { return RecordSet(columns, rs.rows()); }

// A column of exact amounts as "0.00" text, the form every reader expects.
RecordSet withMoneyText(RecordSet rs, const QStringList& moneyColumns)
{
    QStringList columns = rs.columnNames();
    QList<int> money;
    for (const QString& name : moneyColumns)
        money << rs.indexOf(name);
    QVector<QVariantList> rows = rs.takeRows(); // rewritten in place, not copied
    for (const int k : money) {
        if (k < 0)
            continue;
        for (QVariantList& row : rows)
            if (!row[k].isNull())
                row[k] = Money::fromVariant(row[k]).toString();
    }
    return RecordSet(std::move(columns), std::move(rows));
}

} // namespace

void registerChargesProcedures()
{
    // Posted charge lines (the charge-entry form's save), eleven values each:
    // department, admission, hospital number, slip, item, quantity, amount,
    // room, employee, patient type, tray code. Several lines go in in one
    // statement, in their order.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_SaveCharges_Tray"), [](Connection& c, const QVariantList& a) {
        constexpr int kValues = 11;
        QList<std::pair<QString, QString>> departmentItems;
        QVector<QVariantList> rows;
        for (int first = 0; first == 0 || first < a.size(); first += kValues) {
            auto at = [&](int k) { return arg(a, first + k); };
            const QString department = at(0).trimmed();
            const QString item = at(4).trimmed();
            const Quantity quantity = quantityArg(a, first + 5);
            const Money amount = amountArg(a, first + 6, "Amount");
            if (at(1).trimmed().isEmpty() || at(3).trimmed().isEmpty())
                throw DbError(QStringLiteral("A charge needs an admission number and a charge slip."));
            departmentItems.append({department, item});
            rows.push_back({department, at(1).trimmed(), at(2).trimmed(), at(3).trimmed(), item, QString(), quantity.toDouble(),
                            amount.toString(), at(7), at(8), at(9), at(10)});
        }
        const QStringList descriptions = itemDescriptions(c, departmentItems);
        for (int i = 0; i < rows.size(); ++i)
            rows[i][5] = descriptions.value(i);
        c.insertRows(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                                    "Description, Quantity, Amount, RoomID, UserID, PatientType, TrayCode, ChargeType, TransDate) "
                                    "VALUES"),
                     QStringLiteral("('DT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'P', srv_now())"), rows);
        return RecordSet();
    });


    // Department clearance of an admission: admission number, department.
    ProcedureRegistry::add(QStringLiteral("LABORATORY..Lab_CheckClearance"), [](Connection& c, const QVariantList& a) {
        return c.query(QStringLiteral("SELECT IdNum, DeptCode, ClearDate FROM STATION..tbDepartmentClearance "
                                      "WHERE IdNum = ? AND DeptCode = ?"),
                       {arg(a, 0).trimmed(), arg(a, 1).trimmed()});
    });

    // The admission's class: "H" for an HMO patient.
    ProcedureRegistry::add(QStringLiteral("Station..sp_Diet_CheckIfHMO"), [](Connection& c, const QVariantList& a) {
        return c.query(QStringLiteral("SELECT Class FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {arg(a, 0).trimmed()});
    });

    // A stocked item charged to the admission today: admission, item,
    // location; ProcessDate is the time of the last such charge.
    ProcedureRegistry::add(QStringLiteral("STATION..Nurse_CheckExam_Posted"), [](Connection& c, const QVariantList& a) {
        const QDate today = c.serverNow().date();
        const auto rs = c.query(QStringLiteral("SELECT MAX(TransDate) AS ProcessDate FROM STATION..tbDietCharges "
                                               "WHERE IdNum = ? AND ItemID = ? AND LocationID = ? AND ChargeType = 'P' "
                                               "AND TransDate >= ? AND TransDate < ?"),
                                {arg(a, 0).trimmed(), arg(a, 1).trimmed(), arg(a, 2).trimmed(), today.startOfDay(),
                                 today.addDays(1).startOfDay()});
        if (rs.isEmpty() || rs.isNull(QStringLiteral("ProcessDate")))
            return RecordSet({QStringLiteral("ProcessDate")}, {});
        return RecordSet({QStringLiteral("ProcessDate")},
                         {{rs.valueAt(0, 0).toDateTime().toString(QStringLiteral("hh:mm AP"))}});
    });

    // Posted lines of an admission: hospital number, admission, department.
    // Column 0 is the line's key; the form reads 1 to 6 and 9.
    ProcedureRegistry::add(QStringLiteral("Station..sp_Diet_LoadPostedCharges"), [](Connection& c, const QVariantList& a) {
        const auto rs = c.query(QStringLiteral("SELECT EntryID, RevenueID, ItemID, Description, Quantity, Amount, RefNum, "
                                               "UserID, TransDate, LocationID FROM STATION..tbDietCharges "
                                               "WHERE IdNum = ? AND HospNum = ? AND DepartmentID = ? ORDER BY TransDate, EntryID"),
                                {arg(a, 1).trimmed(), arg(a, 0).trimmed(), arg(a, 2).trimmed()});
        return withMoneyText(named(rs, {QStringLiteral("Line"), QStringLiteral("Dept."), QStringLiteral("Item #"),
                                        QStringLiteral("Item Description"), QStringLiteral("QTY"), QStringLiteral("Amount"),
                                        QStringLiteral("ChargeSlip"), QStringLiteral("Initial"), QStringLiteral("Date"),
                                        QStringLiteral("Location #")}),
                             {QStringLiteral("Amount")});
    });

    // Total of one slip of an admission: hospital number, admission,
    // department, slip. Summed in cents.
    ProcedureRegistry::add(QStringLiteral("Station..sp_Diet_LoadPostedCharges_TotalPerChargeslip"),
                           [](Connection& c, const QVariantList& a) {
        const auto rs = c.query(QStringLiteral("SELECT Amount FROM STATION..tbDietCharges "
                                               "WHERE IdNum = ? AND HospNum = ? AND DepartmentID = ? AND RefNum = ?"),
                                {arg(a, 1).trimmed(), arg(a, 0).trimmed(), arg(a, 2).trimmed(), arg(a, 3).trimmed()});
        if (rs.isEmpty())
            return RecordSet({QStringLiteral("Amount")}, {});
        Money total;
        for (int r = 0; r < rs.recordCount(); ++r)
            total += Money::fromVariant(rs.valueAt(r, 0));
        return RecordSet({QStringLiteral("Amount")}, {{total.toString()}});
    });

    // Reverses one posted line: hospital number, admission, item, amount,
    // quantity, date, department, employee, patient type, "C", room, slip.
    // The reversing line carries the negated amount and quantity.
    ProcedureRegistry::add(QStringLiteral("STATION..sp_Diet_CancelCharges"), [](Connection& c, const QVariantList& a) {
        const QString department = arg(a, 6).trimmed();
        const QString item = arg(a, 2).trimmed();
        const Money amount = amountArg(a, 3, "Amount");
        const Quantity quantity = quantityArg(a, 4);
        c.execute(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                                 "Description, Quantity, Amount, RoomID, UserID, PatientType, ChargeType, TransDate) "
                                 "VALUES ('DT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {department, arg(a, 1).trimmed(), arg(a, 0).trimmed(), arg(a, 11).trimmed(), item,
                   itemDescription(c, department, item), -quantity.toDouble(), (-amount).toString(), arg(a, 10), arg(a, 7),
                   arg(a, 8), arg(a, 9).trimmed().isEmpty() ? QStringLiteral("C") : arg(a, 9).trimmed(), dateArg(a, 5, c)});
        return RecordSet();
    });

    // The balance of an item at a location after stock-card lines: location,
    // item. The stock card keeps OnHand current, so this reads it back.
    ProcedureRegistry::add(QStringLiteral("Inventory..sp_Inv_UpdateBalance"), [](Connection& c, const QVariantList& a) {
        return c.query(QStringLiteral("SELECT ItemID, LocationID, OnHand FROM INVENTORY..tbinvent WHERE LocationID = ? AND ItemID = ?"),
                       {arg(a, 0).trimmed(), arg(a, 1).trimmed()});
    });

    // Lines of an admission for the reprint list.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_ChargesbyPatient"), [](Connection& c, const QVariantList& a) {
        return withMoneyText(c.query(QStringLiteral("SELECT RefNum, TransDate, ItemID, Description, Quantity, Amount, UserID "
                                                    "FROM STATION..tbDietCharges WHERE IdNum = ? AND DepartmentID = 'DT' "
                                                    "ORDER BY TransDate, EntryID"),
                                     {arg(a, 0).trimmed()}),
                             {QStringLiteral("Amount")});
    });

    // Called before a reprint; the slip's lines are prepared by
    // spDiet_ChargesbySlip.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_ChargeSlipReprinting"), [](Connection&, const QVariantList&) {
        return RecordSet();
    });

    // Prepares the lines of one slip for the reprint report: slip, employee.
    // The slip's earlier rows are replaced, so a slip never prints twice over,
    // even from two workstations at once.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_ChargesbySlip"), [](Connection& c, const QVariantList& a) {
        const QString slip = arg(a, 0).trimmed();
        suite::db::Transaction tx(c);
        // Holding the slip's lines makes a second workstation printing the
        // same slip wait, then replace this print instead of adding to it.
        c.execute(QStringLiteral("UPDATE STATION..tbDietCharges SET RefNum = RefNum WHERE RefNum = ?"), {slip});
        c.execute(QStringLiteral("DELETE FROM REPORTS..tbChargeSlip WHERE RefNum = ?"), {slip});
        c.execute(QStringLiteral(
                      "INSERT INTO REPORTS..tbChargeSlip (UserID, RefNum, IdNum, HospNum, PatientName, RoomID, RevenueID, ItemID, "
                      "Description, Quantity, Amount, TransDate) "
                      "SELECT ?, d.RefNum, d.IdNum, d.HospNum, "
                      "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, ''), "
                      "d.RoomID, d.RevenueID, d.ItemID, d.Description, d.Quantity, d.Amount, d.TransDate "
                      "FROM STATION..tbDietCharges d LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = d.HospNum "
                      "WHERE d.RefNum = ? ORDER BY d.EntryID"),
                  {arg(a, 1).trimmed(), slip});
        tx.commit();
        return RecordSet();
    });

    // Dietary charges of every confinement of a patient: hospital number.
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_PreviousConfinementCharges"), [](Connection& c, const QVariantList& a) {
        const QString hospNum = arg(a, 0).trimmed();
        const QStringList names{QStringLiteral("ID Number"), QStringLiteral("Admission Date"), QStringLiteral("Discharge Date"),
                                QStringLiteral("RevenueID"), QStringLiteral("ItemID"), QStringLiteral("Description"),
                                QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("RefNum"), QStringLiteral("TransDate")};
        if (hospNum.isEmpty())
            return RecordSet(names, {});
        return withMoneyText(
            named(c.query(QStringLiteral("SELECT d.IdNum, p.AdmDate, p.DcrDate, d.RevenueID, d.ItemID, d.Description, d.Quantity, "
                                         "d.Amount, d.RefNum, d.TransDate FROM STATION..tbDietCharges d "
                                         "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = d.IdNum "
                                         "WHERE d.HospNum = ? AND d.DepartmentID = 'DT' "
                                         "ORDER BY p.AdmDate DESC, d.IdNum, d.TransDate, d.EntryID"),
                          {hospNum}),
                  names),
            {QStringLiteral("Amount")});
    });

    // Billing rows of an admission (admission, "") or of an out-patient
    // visit ("", visit), read by the hospital-bill summary.
    const auto billingRows = [](Connection& c, const QString& idNum) {
        return c.query(QStringLiteral("SELECT RevenueID, Amount, ItemID, DrCr, LGRP FROM BILLING..tbBillingTransaction "
                                      "WHERE IdNum = ? ORDER BY EntryID"),
                       {idNum.trimmed()});
    };
    ProcedureRegistry::add(QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney"),
                           [billingRows](Connection& c, const QVariantList& a) { return billingRows(c, arg(a, 0)); });
    ProcedureRegistry::add(QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated"),
                           [billingRows](Connection& c, const QVariantList& a) { return billingRows(c, arg(a, 1)); });

    // CDF already used by a patient: hospital number; one row.
    ProcedureRegistry::add(QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF"), [](Connection& c, const QVariantList& a) {
        const auto rs = c.query(QStringLiteral("SELECT Amount FROM BILLING..tbParsCDFUtilized WHERE hospnum = ?"),
                                {arg(a, 0).trimmed()});
        Money used;
        for (int r = 0; r < rs.recordCount(); ++r)
            used += Money::fromVariant(rs.valueAt(r, 0));
        return RecordSet({QStringLiteral("Amount")}, {{used.toString()}});
    });

}

} // namespace charges
