/*
 * Holds the database work behind the charge forms as functions on an open connection: posting,
 * cancelling and listing dietary charges, preparing a slip for print, and reading clearance, stock
 * and billing rows. Posted lines are not changed when cancelled; a cancellation adds an opposite
 * line, and totals come out right because they sum both. Quantities and amounts arrive as text and
 * are checked before anything is written. Reads shape their result for the caller, with headings
 * set by position and amounts turned into fixed text.
 */
#include "charges/ChargesProcedures.h"

#include "core/Money.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"

#include <QDateTime>

using suite::db::Connection;
using suite::db::DbError;
using suite::db::beginsWith;
using suite::db::RecordSet;
using suite::db::withColumns;
using charges::Money;
using charges::Quantity;

namespace {

// Takes the sign off, parses the rest and puts the sign back, so "-150.00" is parsed as 150.00 and
// returned as -150.00. Text that does not parse raises an error that quotes it and names the value
// by `what`.
Money amountOf(const QString& text, const char* what)
{
    // A cancellation hands the posted amount back as it stands, sign included.
    const bool negative = text.trimmed().startsWith(QLatin1Char('-'));
    const auto m = Money::parse(negative ? text.trimmed().mid(1) : text);
    if (!m)
        throw DbError(QStringLiteral("%1 \"%2\" is not an amount.").arg(QLatin1String(what), text));
    return negative ? -*m : *m;
}

// Handles the sign as amountOf does, but negates through the whole number of millionths: "-2.5" is
// parsed as 2500000 millionths and returned as -2500000.
Quantity quantityOf(const QString& text)
{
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
        // Fee items go into this list too, because a fee whose doctor is not found falls back to
        // the services and then to the stocked items.
        items << item;
    }
    // The first row of each key, as a look-up of that key alone reads it.
    auto firstByKey = [&](const QString& sql, const QVariantList& keys) {
        // Each query passed in must select the key first and the description second, and end in
        // "IN ", since the list of placeholders is appended to it.
        QHash<QString, QString> found;
        // An empty key list would make an empty IN list, so the query is skipped; this happens
        // whenever no line is a doctor's fee.
        if (keys.isEmpty())
            return found;
        const auto rs = c.query(sql + Connection::inList(keys.size()), keys);
        for (int r = 0; r < rs.recordCount(); ++r)
            if (!found.contains(rs.valueAt(r, 0).toString()))
                found.insert(rs.valueAt(r, 0).toString(), rs.valueAt(r, 1).toString());
        return found;
    };
    // Builds "(PF) DR. LAST, FIRST". COALESCE keeps the rest of the text when one of the names is
    // null, since joining with a null would make the whole description null.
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
    // Walks the input again in its own order, so the description at position n belongs to the pair
    // at position n, also when an item occurs twice. An item found nowhere gets an empty
    // description and is not an error.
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

// The look-up for a single line, by the same order of sources as for a batch.
QString itemDescription(Connection& c, const QString& department, const QString& item)
{
    return itemDescriptions(c, {{department, item}}).value(0);
}

// Text in any other form, empty text included, gives the database server's current time and no
// error.
QDateTime dateOf(const QString& text, Connection& c)
{
    const QDateTime at = QDateTime::fromString(text.trimmed(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    return at.isValid() ? at : c.serverNow();
}


// A column of exact amounts as "0.00" text, the form every reader expects.
RecordSet withMoneyText(RecordSet rs, const QStringList& moneyColumns)
{
    QStringList columns = rs.columnNames();
    QList<int> money;
    // A name the result does not have gives a negative index, which the loop below passes over.
    for (const QString& name : moneyColumns)
        money << rs.indexOf(name);
    QVector<QVariantList> rows = rs.takeRows(); // rewritten in place, not copied
    for (const int k : money) {
        if (k < 0)
            continue;
        // Nulls stay null, so a missing amount can still be told from 0.00.
        for (QVariantList& row : rows)
            if (!row[k].isNull())
                row[k] = Money::fromVariant(row[k]).toString();
    }
    return RecordSet(std::move(columns), std::move(rows));
}

} // namespace

namespace station {

// Posts all lines in one insert. Each line is checked first, so one bad quantity, amount or
// missing number raises an error before any line is written. The line's own department goes into
// RevenueID, while DepartmentID is 'DT' for every row.
void spDiet_SaveCharges_Tray(Connection& c, const QVector<ChargeLine>& lines)
{
    QList<std::pair<QString, QString>> departmentItems;
    QVector<QVariantList> rows;
    for (const ChargeLine& line : lines) {
        const QString department = line.department.trimmed();
        const QString item = line.itemId.trimmed();
        const Quantity quantity = quantityOf(line.quantity);
        const Money amount = amountOf(line.amount, "Amount");
        if (line.idNum.trimmed().isEmpty() || line.refNum.trimmed().isEmpty())
            throw DbError(QStringLiteral("A charge needs an admission number and a charge slip."));
        departmentItems.append({department, item});
        // The values follow the order of the placeholders in the insert below. The empty string at
        // index 5 holds the place of Description, which is filled in once all items are known.
        rows.push_back({department, line.idNum.trimmed(), line.hospNum.trimmed(), line.refNum.trimmed(), item, QString(),
                        quantity.toDouble(), amount.toString(), line.room, line.userId, line.patientType, line.trayCode});
    }
    // Asked once for the whole batch, so the number of look-up queries does not grow with the
    // number of lines.
    const QStringList descriptions = itemDescriptions(c, departmentItems);
    for (int i = 0; i < rows.size(); ++i)
        rows[i][5] = descriptions.value(i);
    // ChargeType 'P' marks a posted line, and the time comes from the server and not from the
    // workstation.
    c.insertRows(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                                "Description, Quantity, Amount, RoomID, UserID, PatientType, TrayCode, ChargeType, TransDate) "
                                "VALUES"),
                 QStringLiteral("('DT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'P', srv_now())"), rows);
}

// Cancels by adding a line with quantity and amount negated; the posted line stays. A line of
// quantity 2 and 150.00 gets a partner of -2 and -150.00, and the two sum to zero. The slip number
// is kept, so the slip's total falls as well.
void sp_Diet_CancelCharges(Connection& c, const CancelledLine& line)
{
    const QString department = line.department.trimmed();
    const QString item = line.itemId.trimmed();
    const Money amount = amountOf(line.amount, "Amount");
    const Quantity quantity = quantityOf(line.quantity);
    const QString chargeType = line.chargeType.trimmed();
    // An empty charge type is stored as "C". The date is the one passed with the line, or the
    // server's time if it cannot be read.
    c.execute(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                             "Description, Quantity, Amount, RoomID, UserID, PatientType, ChargeType, TransDate) "
                             "VALUES ('DT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {department, line.idNum.trimmed(), line.hospNum.trimmed(), line.refNum.trimmed(), item,
               itemDescription(c, department, item), -quantity.toDouble(), (-amount).toString(), line.room, line.userId,
               line.patientType, chargeType.isEmpty() ? QStringLiteral("C") : chargeType, dateOf(line.date, c)});
}

RecordSet sp_Diet_CheckIfHMO(Connection& c, const QString& idNum)
{
    return c.query(QStringLiteral("SELECT Class FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {idNum.trimmed()});
}

RecordSet Nurse_CheckExam_Posted(Connection& c, const StockedItemOf& item)
{
    // The day is taken from the server's clock, so a workstation with a wrong date does not shift
    // the range.
    const QDate today = c.serverNow().date();
    // The range runs from the start of today up to but not including the start of tomorrow, so a
    // line from the last second of the day still counts.
    const auto rs = c.query(QStringLiteral("SELECT MAX(TransDate) AS ProcessDate FROM STATION..tbDietCharges "
                                           "WHERE IdNum = ? AND ItemID = ? AND LocationID = ? AND ChargeType = 'P' "
                                           "AND TransDate >= ? AND TransDate < ?"),
                            {item.idNum.trimmed(), item.itemId.trimmed(), item.locationId.trimmed(), today.startOfDay(),
                             today.addDays(1).startOfDay()});
    // MAX over no lines gives one row holding null, so the null test is what detects "none today".
    // Callers get an empty result for it and need not test for null.
    if (rs.isEmpty() || rs.isNull(QStringLiteral("ProcessDate")))
        return RecordSet({QStringLiteral("ProcessDate")}, {});
    // Only the time of day is returned, as text, since the query is limited to today.
    return RecordSet({QStringLiteral("ProcessDate")}, {{rs.valueAt(0, 0).toDateTime().toString(QStringLiteral("hh:mm AP"))}});
}

RecordSet sp_Diet_LoadPostedCharges(Connection& c, const PostedLinesOf& lines)
{
    // EntryID as the second sort key keeps lines with the same time in a fixed order. The headings
    // below are matched by position, so a change to this column list must be made there too.
    const auto rs = c.query(QStringLiteral("SELECT EntryID, RevenueID, ItemID, Description, Quantity, Amount, RefNum, "
                                           "UserID, TransDate, LocationID FROM STATION..tbDietCharges "
                                           "WHERE IdNum = ? AND HospNum = ? AND DepartmentID = ? ORDER BY TransDate, EntryID"),
                            {lines.idNum.trimmed(), lines.hospNum.trimmed(), lines.department.trimmed()});
    // The columns are renamed first, so the name given for the money column is the new heading and
    // not the table's column name.
    return withMoneyText(withColumns(rs, {QStringLiteral("Line"), QStringLiteral("Dept."), QStringLiteral("Item #"),
                                    QStringLiteral("Item Description"), QStringLiteral("QTY"), QStringLiteral("Amount"),
                                    QStringLiteral("ChargeSlip"), QStringLiteral("Initial"), QStringLiteral("Date"),
                                    QStringLiteral("Location #")}),
                         {QStringLiteral("Amount")});
}

RecordSet sp_Diet_LoadPostedCharges_TotalPerChargeslip(Connection& c, const PostedLinesOf& lines, const QString& refNum)
{
    const auto rs = c.query(QStringLiteral("SELECT Amount FROM STATION..tbDietCharges "
                                           "WHERE IdNum = ? AND HospNum = ? AND DepartmentID = ? AND RefNum = ?"),
                            {lines.idNum.trimmed(), lines.hospNum.trimmed(), lines.department.trimmed(), refNum.trimmed()});
    // A slip without lines gives no row at all, which differs from a slip whose lines cancel out
    // and give 0.00.
    if (rs.isEmpty())
        return RecordSet({QStringLiteral("Amount")}, {});
    // Adds up in Money, so the total is exact. Cancelled lines carry negative amounts: 150.00,
    // 80.00 and -150.00 give 80.00.
    Money total;
    for (int r = 0; r < rs.recordCount(); ++r)
        total += Money::fromVariant(rs.valueAt(r, 0));
    return RecordSet({QStringLiteral("Amount")}, {{total.toString()}});
}

RecordSet spDiet_ChargesbyPatient(Connection& c, const QString& idNum)
{
    // The columns keep their table names here, and frmReprint::LoadChargeSlips reads its rows by
    // these same names.
    return withMoneyText(c.query(QStringLiteral("SELECT RefNum, TransDate, ItemID, Description, Quantity, Amount, UserID "
                                                "FROM STATION..tbDietCharges WHERE IdNum = ? AND DepartmentID = 'DT' "
                                                "ORDER BY TransDate, EntryID"),
                                 {idNum.trimmed()}),
                         {QStringLiteral("Amount")});
}

void spDiet_ChargeSlipReprinting(Connection&, const QString&) {}

// Copies the lines of one slip into the report table, replacing what an earlier print of that slip
// left there. The rows are found by slip number alone, and UserID receives the employee passed in,
// not the one who posted the charge.
void spDiet_ChargesbySlip(Connection& c, const QString& refNum, const QString& employee)
{
    const QString slip = refNum.trimmed();
    // The three statements belong in one transaction: the lock taken by the first has to last
    // until the new rows are in, and a reader must not find the slip deleted but not yet refilled.
    suite::db::Transaction tx(c);
    // Holding the slip's lines makes a second workstation printing the
    // same slip wait, then replace this print instead of adding to it.
    c.execute(QStringLiteral("UPDATE STATION..tbDietCharges SET RefNum = RefNum WHERE RefNum = ?"), {slip});
    c.execute(QStringLiteral("DELETE FROM REPORTS..tbChargeSlip WHERE RefNum = ?"), {slip});
    // The LEFT JOIN keeps charge lines whose patient has no master record; the name is then just
    // the separators. The first placeholder is the employee in the SELECT list, the second the
    // slip.
    c.execute(QStringLiteral("INSERT INTO REPORTS..tbChargeSlip (UserID, RefNum, IdNum, HospNum, PatientName, RoomID, RevenueID, "
                             "ItemID, Description, Quantity, Amount, TransDate) "
                             "SELECT ?, d.RefNum, d.IdNum, d.HospNum, "
                             "COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, ''), "
                             "d.RoomID, d.RevenueID, d.ItemID, d.Description, d.Quantity, d.Amount, d.TransDate "
                             "FROM STATION..tbDietCharges d LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = d.HospNum "
                             "WHERE d.RefNum = ? ORDER BY d.EntryID"),
              {employee.trimmed(), slip});
    tx.commit();
}

RecordSet spDiet_PreviousConfinementCharges(Connection& c, const QString& hospNum)
{
    const QString patient = hospNum.trimmed();
    const QStringList names{QStringLiteral("ID Number"), QStringLiteral("Admission Date"), QStringLiteral("Discharge Date"),
                            QStringLiteral("RevenueID"), QStringLiteral("ItemID"), QStringLiteral("Description"),
                            QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("RefNum"), QStringLiteral("TransDate")};
    // A blank number is answered with the headings and no rows; the query would otherwise pick up
    // any lines stored with a blank hospital number.
    if (patient.isEmpty())
        return RecordSet(names, {});
    // Lines without an admission record stay in the list with null dates because of the LEFT JOIN.
    // The latest admission comes first, and the lines within it run in order of posting time. The
    // ten selected columns must match the order of names.
    return withMoneyText(
        withColumns(c.query(QStringLiteral("SELECT d.IdNum, p.AdmDate, p.DcrDate, d.RevenueID, d.ItemID, d.Description, d.Quantity, "
                                     "d.Amount, d.RefNum, d.TransDate FROM STATION..tbDietCharges d "
                                     "LEFT JOIN PATIENT_DATA..tbPatient p ON p.IDNum = d.IdNum "
                                     "WHERE d.HospNum = ? AND d.DepartmentID = 'DT' "
                                     "ORDER BY p.AdmDate DESC, d.IdNum, d.TransDate, d.EntryID"),
                      {patient}),
              names),
        {QStringLiteral("Amount")});
}

} // namespace station

RecordSet laboratory::Lab_CheckClearance(Connection& c, const QString& idNum, const QString& deptCode)
{
    // No row means that no clearance is recorded for this admission and department; the caller has
    // to test for that.
    return c.query(QStringLiteral("SELECT IdNum, DeptCode, ClearDate FROM STATION..tbDepartmentClearance "
                                  "WHERE IdNum = ? AND DeptCode = ?"),
                   {idNum.trimmed(), deptCode.trimmed()});
}

// The stock card keeps OnHand current, so this reads it back.
RecordSet inventory::sp_Inv_UpdateBalance(Connection& c, const QString& locationId, const QString& itemId)
{
    return c.query(QStringLiteral("SELECT ItemID, LocationID, OnHand FROM INVENTORY..tbinvent WHERE LocationID = ? AND ItemID = ?"),
                   {locationId.trimmed(), itemId.trimmed()});
}

namespace billing {

namespace {
// Selects the five columns that modCDF::classify reads by name; dropping or renaming one would
// break the sorting into charges and credits.
RecordSet billingRows(Connection& c, const QString& idNum)
{
    return c.query(QStringLiteral("SELECT RevenueID, Amount, ItemID, DrCr, LGRP FROM BILLING..tbBillingTransaction "
                                  "WHERE IdNum = ? ORDER BY EntryID"),
                   {idNum.trimmed()});
}
} // namespace

// This and the consolidated variant run the same query and differ only in the number the caller
// passes.
RecordSet sp_billing_search_for_patient_transactions_Kidney(Connection& c, const QString& idNum) { return billingRows(c, idNum); }

RecordSet sp_billing_search_for_patient_transactions_Kidney_Consolidated(Connection& c, const QString& visitIdNum)
{
    return billingRows(c, visitIdNum);
}

RecordSet sp_Pars_Get_UtilizedCDF(Connection& c, const QString& hospNum)
{
    // Sums every row of the patient and always returns exactly one row, "0.00" when there is none.
    // Check_CDF relies on this, as it treats an empty result as a failed read.
    const auto rs = c.query(QStringLiteral("SELECT Amount FROM BILLING..tbParsCDFUtilized WHERE hospnum = ?"), {hospNum.trimmed()});
    Money used;
    for (int r = 0; r < rs.recordCount(); ++r)
        used += Money::fromVariant(rs.valueAt(r, 0));
    return RecordSet({QStringLiteral("Amount")}, {{used.toString()}});
}

} // namespace billing
