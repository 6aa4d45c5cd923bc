#include "charges/ChargePosting.h"

#include "core/ChargeSlip.h"
#include "charges/ChargesProcedures.h"
#include "charges/ChargesQueries.h"
#include "core/AdmissionNumbers.h"
#include "core/AppErrors.h"
#include "core/CommandRights.h"
#include "core/procedures/CoreProcedures.h"
#include "core/SaveIdentity.h"
#include "core/modGlobals.h"
#include "suite/components/Drug.h"
#include "suite/db/DbError.h"

#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <optional>

#include <algorithm>
#include <vector>

namespace charges {

using suite::db::Connection;
using suite::db::DbError;

namespace {

QString stockCardTime(const QDateTime& at) { return at.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")); }

// Unique to one save and never a slip number ("C<n>F"); other workstations
// never see it, because the save replaces it before it commits.
QString provisionalSlipMark()
{
    return QStringLiteral("#%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

void requireSharedConnection(Sorvanel::clsDrug& drug, Connection& c)
{
    if (drug.Drug.connection.get() != &c)
        throw DbError(QStringLiteral("The drug component does not share the login connection."));
}

} // namespace

QString chargeRemark(const SlipHeader& h, const QString& slip)
{
    return QStringLiteral("Charge Patient") + QStringLiteral(": ") + QLatin1Char(' ') + h.lastName + QStringLiteral(", ")
           + h.firstName + h.middleName + QStringLiteral(" with ChargeSlip: ") + slip;
}

namespace {

QString lineRefusal(const SlipLine& line, const QString& text)
{
    return QStringLiteral("Line %1 (%2 %3): %4").arg(line.row).arg(line.department, line.itemCode, text);
}

const QString kEnterAgain = QStringLiteral(" Please enter the line again.");

// What the database holds now for one slip: whether its identity landed
// before, its departments, the items it names and the hospital's stock rule.
struct SlipItems {
    std::optional<QString> savedAs;              // the reference of an earlier attempt that landed
    QHash<QString, DepartmentStock> departments; // by the upper-cased code
    QSet<QString> services;                      // "department|item"
    QHash<QString, QString> serviceNames;        // by item, as its first row names it
    QHash<QString, QString> doctors;             // by doctor, the line's description
    struct Stocked {
        QString name;
        Money price;
        bool active = true;
    };
    QHash<QString, Stocked> stocked; // "location|item", items kept at a location
    bool keepsStockOnHand = false;   // the hospital forbids charging stock it does not have

    DepartmentStock department(const QString& code) const { return departments.value(code.trimmed().toUpper()); }
};

// Reads all of it in one statement. A department's stock location decides
// which kind a line's item must be, so every item but a doctor is looked for
// both as a service and as a stocked item.
SlipItems readSlipItems(Connection& c, const QString& saveToken, const QList<SlipLine>& lines)
{
    QVariantList departments, doctors, goods;
    for (const SlipLine& line : lines) {
        if (!departments.contains(line.department.trimmed()))
            departments << line.department.trimmed();
        QVariantList& kind = isDoctorsFeeDepartment(line.department) ? doctors : goods;
        if (!kind.contains(line.itemCode.trimmed()))
            kind << line.itemCode.trimmed();
    }
    // One branch per part; the first names the columns.
    QStringList marks(departments.size(), QStringLiteral("UPPER(?)"));
    QStringList branches{QStringLiteral("SELECT 'P' AS Kind, RevenueID AS Code, LocationID AS Item, StockcardRevenueid AS Name, "
                                        "CAST(NULL AS NUMERIC) AS Price, CAST(NULL AS VARCHAR(10)) AS Status, "
                                        "CAST(NULL AS SMALLINT) AS Flag FROM Build_file..tbCoRevenuecode WHERE UPPER(RevenueID) IN (")
                         + marks.join(QStringLiteral(", ")) + QLatin1Char(')')};
    QVariantList values = departments;
    if (!saveToken.isEmpty()) {
        branches << QStringLiteral("SELECT 'A', Reference, NULL, NULL, NULL, NULL, NULL FROM STATION..tbDietSaveIdentity WHERE SaveToken = ?");
        values << saveToken;
    }
    if (!goods.isEmpty()) {
        branches << QStringLiteral("SELECT 'S', RevenueID, ItemID, OtherRevenue, NULL, NULL, NULL FROM BUILD_FILE..tbCoOtherRevenue "
                                   "WHERE ItemID IN ")
                        + Connection::inList(goods.size());
        branches << QStringLiteral("SELECT 'I', i.LocationID, m.ItemID, m.ItemName, m.SellingPrice, m.Status, NULL "
                                   "FROM INVENTORY..tbInvMaster m JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID WHERE m.ItemID IN ")
                        + Connection::inList(goods.size());
        branches << QStringLiteral("SELECT 'H', NULL, NULL, NULL, NULL, NULL, AllowZeroOnhand FROM PATIENT_DATA..tbHospitalInfo");
        values += goods;
        values += goods;
    }
    if (!doctors.isEmpty()) {
        branches << QStringLiteral("SELECT 'D', DoctorID, NULL, '(PF) DR. ' || COALESCE(LastName, '') || ', ' || COALESCE(FirstName, ''), "
                                   "NULL, NULL, NULL FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IN ")
                        + Connection::inList(doctors.size());
        values += doctors;
    }
    const auto rs = c.query(branches.join(QStringLiteral(" UNION ALL ")), values);
    SlipItems found;
    bool hospitalRead = false;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const auto text = [&](int column) { return suite::db::RecordSet::displayText(rs.valueAt(r, column)); };
        const QString kind = text(0);
        const QString code = text(1);
        const QString item = text(2);
        if (kind == QLatin1String("P")) {
            const QString department = code.trimmed().toUpper();
            if (!found.departments.contains(department))
                found.departments.insert(department, {true, item.trimmed(), text(3).trimmed()});
        } else if (kind == QLatin1String("A")) {
            found.savedAs = code;
        } else if (kind == QLatin1String("S")) {
            found.services << code.trimmed() + QLatin1Char('|') + item;
            if (!found.serviceNames.contains(item))
                found.serviceNames.insert(item, text(3));
        } else if (kind == QLatin1String("D")) {
            if (!found.doctors.contains(code))
                found.doctors.insert(code, text(3));
        } else if (kind == QLatin1String("I")) {
            const QString status = text(5).trimmed().toUpper();
            found.stocked.insert(code.trimmed() + QLatin1Char('|') + item,
                                 {text(3), Money::fromVariant(rs.valueAt(r, 4)), status.isEmpty() || status == QLatin1String("A")});
        } else if (kind == QLatin1String("H") && !hospitalRead) {
            hospitalRead = true;
            const QVariant flag = rs.valueAt(r, 6);
            found.keepsStockOnHand = !flag.isNull() && flag.toInt() != 0;
        }
    }
    return found;
}

// Checks one line against what the database holds now: its item belongs to
// its department, a stocked item is active, kept at the department's
// location and charged at its selling price, and the amount is price x
// quantity (at most that, for the less-amount rule). Throws ChargeRefused.
void checkLine(const SlipHeader& header, const SlipLine& line, const DepartmentStock& d, const SlipItems& items)
{
    if (!line.quantity.isPositive() || line.amount.cents() <= 0 || !line.amount.fitsColumn() || line.price.cents() < 0)
        throw ChargeRefused(lineRefusal(line, QStringLiteral("Please check Unit Price, Amount and Quantity enter..!")));
    const QString item = line.itemCode.trimmed();
    const QString department = line.department.trimmed();
    if (isDoctorsFeeDepartment(department)) {
        if (!items.doctors.contains(item))
            throw ChargeRefused(lineRefusal(line, QStringLiteral("%1 is not a doctor.").arg(item) + kEnterAgain));
    } else if (d.stocked()) {
        if (line.stockLocation.trimmed() != d.locationId)
            throw ChargeRefused(lineRefusal(line, QStringLiteral("the item is not taken from location %1 of the department.")
                                                      .arg(d.locationId) + kEnterAgain));
        const auto kept = items.stocked.constFind(d.locationId + QLatin1Char('|') + item);
        if (kept == items.stocked.constEnd())
            throw ChargeRefused(lineRefusal(line, QStringLiteral("%1 is not an item of location %2.").arg(item, d.locationId)
                                                      + kEnterAgain));
        if (!kept->active)
            throw ChargeRefused(lineRefusal(line, QStringLiteral("%1 is no longer active and can't be charged.").arg(kept->name)));
        if (line.price != kept->price)
            throw ChargeRefused(lineRefusal(line, QStringLiteral("its price is %1, not %2.").arg(kept->price.toString(), line.price.toString())
                                                      + kEnterAgain));
    } else if (!items.services.contains(department + QLatin1Char('|') + item)) {
        throw ChargeRefused(lineRefusal(line, QStringLiteral("%1 is not an item of department %2.").arg(item, department) + kEnterAgain));
    }
    const Money full = line.price * line.quantity;
    if (header.lessAmount ? line.amount > full : line.amount != full)
        throw ChargeRefused(lineRefusal(line, QStringLiteral("the amount %1 is not the price %2 x the quantity %3.")
                                                  .arg(line.amount.toString(), line.price.toString(), line.quantity.toString())
                                                  + kEnterAgain));
}


} // namespace

namespace {

// A server's array of texts, bound as one value: each element quoted, an
// invalid value NULL.
QString textArray(const QVariantList& values)
{
    QStringList elements;
    for (const QVariant& v : values) {
        if (!v.isValid()) {
            elements << QStringLiteral("NULL");
            continue;
        }
        QString text = v.toString();
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        elements << QLatin1Char('"') + text + QLatin1Char('"');
    }
    return QLatin1Char('{') + elements.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The slip's lines in its order, all in one statement that gives them the
// number the save takes (endSlipSave's n): each line is written once, with
// its number. A line without stock keeps the slip's tray; a stocked one its
// location and the item's name as the stock master has it. On a server the
// lines travel as one array a column, so the statement is the same for
// every slip and is planned from a dozen values, not a dozen a line.
suite::db::Statement slipLines(Connection& c, const SlipHeader& header, const QString& employeeCode, const QList<SlipLine>& lines,
                               const QList<DepartmentStock>& stock, const SlipItems& items)
{
    // Department, item, description, quantity, amount, room, employee,
    // patient type, tray and location of each line.
    constexpr int kColumns = 10;
    QList<QVariantList> columns(kColumns);
    for (int i = 0; i < lines.size(); ++i) {
        const SlipLine& line = lines[i];
        const QString item = line.itemCode.trimmed();
        const bool kept = stock[i].stocked();
        const QString description = isDoctorsFeeDepartment(line.department) ? items.doctors.value(item)
                                    : kept ? items.stocked.value(stock[i].locationId + QLatin1Char('|') + item).name
                                           : items.serviceNames.value(item);
        const QVariantList values{line.department.trimmed(),
                                  item,
                                  description,
                                  c.isPostgres() ? QVariant(QString::number(line.quantity.toDouble(), 'g', QLocale::FloatingPointShortest))
                                                 : QVariant(line.quantity.toDouble()),
                                  line.amount.toString(),
                                  kept ? header.room.trimmed() : header.room,
                                  kept ? employeeCode.trimmed() : employeeCode,
                                  kept ? header.patientType.trimmed() : header.patientType,
                                  kept ? QVariant() : QVariant(header.trayCode),
                                  kept ? QVariant(line.stockLocation.trimmed()) : QVariant()};
        for (int k = 0; k < kColumns; ++k)
            columns[k] << values[k];
    }
    const QString head = QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID, IdNum, HospNum, RefNum, ItemID, "
                                        "Description, Quantity, Amount, RoomID, UserID, PatientType, TrayCode, LocationID, ChargeType, "
                                        "TransDate) SELECT 'DT', l.RevenueID, ?, ?, n.slip, l.ItemID, l.Description, l.Quantity, l.Amount, "
                                        "l.RoomID, l.UserID, l.PatientType, l.TrayCode, l.LocationID, 'P', srv_now() FROM ");
    const QString named = QStringLiteral("RevenueID, ItemID, Description, Quantity, Amount, RoomID, UserID, PatientType, TrayCode, LocationID");
    const QString number = QStringLiteral(" CROSS JOIN n ORDER BY l.Line");
    QVariantList values{header.idNum.trimmed(), header.hospNum.trimmed()};
    if (c.isPostgres()) {
        for (int k = 0; k < kColumns; ++k)
            values << textArray(columns[k]);
        return {head + QStringLiteral("unnest(CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS DOUBLE PRECISION[]), "
                                      "CAST(? AS NUMERIC[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), "
                                      "CAST(? AS TEXT[])) WITH ORDINALITY AS l (")
                    + named + QStringLiteral(", Line)") + number,
                values};
    }
    // SQLite: a row of values a line, its place first.
    QStringList rows;
    for (int i = 0; i < lines.size(); ++i) {
        rows << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        values << i;
        for (int k = 0; k < kColumns; ++k)
            values << columns[k][i];
    }
    QStringList renamed{QStringLiteral("column1 AS Line")};
    for (const QString& name : named.split(QStringLiteral(", ")))
        renamed << QStringLiteral("column%1 AS %2").arg(renamed.size() + 1).arg(name);
    return {head + QStringLiteral("(SELECT ") + renamed.join(QStringLiteral(", ")) + QStringLiteral(" FROM (VALUES ")
                + rows.join(QStringLiteral(", ")) + QStringLiteral(")) AS l") + number,
            values};
}

} // namespace

QString postChargeSlip(Connection& c, Sorvanel::clsDrug& drug, const dietary::Audit& audit, const SlipHeader& header,
                       const QList<SlipLine>& lines)
{
    const QString& employeeCode = audit.employee;
    // The receivable-entry mode charges under its own right.
    if (!dietary::employeeHolds(c, employeeCode, QStringLiteral("isPostCharge"))
        && !dietary::employeeHolds(c, employeeCode, QStringLiteral("isReceivableEntry")))
        throw ChargeRefused(dietary::noRightMessage(QStringLiteral("isPostCharge")));
    if (header.idNum.trimmed().isEmpty())
        throw ChargeRefused(QStringLiteral("No patient is loaded: there is no admission number to charge."));
    if (lines.isEmpty())
        throw ChargeRefused(QStringLiteral("Cant Proceed no data entry!"));

    // The stock moves come before the number, and the lines go in with the
    // number at the end of the save. The stock rows and the counter row stay
    // locked from their update to the commit, so the longer the save after
    // them, the longer every other workstation's slip waits. A failed save
    // still leaves the counter alone.
    suite::db::Transaction tx(c);

    // Every line is checked, inside the save, before anything is written,
    // with one read of the save's identity, the slip's departments and its
    // items.
    const SlipItems items = readSlipItems(c, header.saveToken, lines);
    if (items.savedAs)
        throw dietary::AlreadySaved(*items.savedAs);
    QList<DepartmentStock> stock;
    for (const SlipLine& line : lines) {
        const DepartmentStock d = items.department(line.department);
        if (!d.exists)
            throw ChargeRefused(QStringLiteral("Department %1 of line %2 does not exist.").arg(line.department).arg(line.row));
        if (d.stocked()) {
            requireSharedConnection(drug, c);
            if (line.stockLocation.trimmed().isEmpty())
                throw ChargeRefused(QStringLiteral("Line %1 has no stock location.").arg(line.row));
        }
        stock << d;
    }
    for (int i = 0; i < lines.size(); ++i)
        checkLine(header, lines[i], stock[i], items);
    const bool anyStocked = std::any_of(stock.cbegin(), stock.cend(), [](const DepartmentStock& d) { return d.stocked(); });
    const bool keepOnHand = anyStocked && items.keepsStockOnHand;

    const QString mark = provisionalSlipMark();
    // Before the number: another workstation may hold the admission's
    // requests, and the counter row is not held while it does.
    const bool anyUnstocked = std::any_of(stock.cbegin(), stock.cend(), [](const DepartmentStock& d) { return !d.stocked(); });
    if (header.request && anyUnstocked)
        station::sp_Diet_Update_CommPatient(c, {.status = QStringLiteral("Y"), .idNum = header.idNum.trimmed(), .employeeCode = employeeCode});
    QStringList marked;
    QList<suite::db::Statement> before;
    std::vector<Sorvanel::StockMove> moves;
    // A stock shortage is refused naming the line.
    const auto refuseShortage = [&](const Sorvanel::StockShortage& shortage) {
        for (const SlipLine& line : lines) {
            if (line.itemCode.trimmed() == shortage.item && line.stockLocation.trimmed() == shortage.location)
                return ChargeRefused(lineRefusal(line, QStringLiteral("there is not enough stock left (%1 on hand). The system can't "
                                                                      "process the specified item.")
                                                           .arg(shortage.onHand)));
        }
        return ChargeRefused(QStringLiteral("There is not enough stock left for %1.").arg(shortage.item));
    };
    if (anyStocked) {
        // The stock-card lines go in under the save's mark and take the
        // number at the end.
        c.holdInserts(true);
        const auto stopHolding = qScopeGuard([&c] { c.holdInserts(false); });
        QList<Sorvanel::StockCardEntry> card;
        for (int i = 0; i < lines.size(); ++i) {
            if (!stock[i].stocked())
                continue;
            const SlipLine& line = lines[i];
            Sorvanel::StockCardEntry e;
            e.hospNum = header.hospNum.trimmed();
            e.idNum = header.idNum.trimmed();
            e.itemCode = line.itemCode.trimmed();
            e.refNum = mark; // no date: the stock card takes the server's time of the save
            e.quantity = line.quantity.toDouble();
            e.amount = line.amount.toDouble();
            e.employeeCode = employeeCode;
            e.location = line.stockLocation.trimmed();
            e.stockCardRevenueId = stock[i].stockCardRevenueId;
            card << e;
        }
        drug.Drug.AppendStockCardLines(card);
        marked << QStringLiteral("INVENTORY..tbInvStockCard");
        // The stock moves, each item once, in one statement that locks the
        // rows in one order (two slips of the same items never wait on each
        // other in a circle), just before the number: on a server in the
        // save's last round trip, so the rows stay locked only while the
        // server ends the save, never while the workstation answers.
        moves = Sorvanel::clsDrugItem::stockMoves(card);
        if (c.isPostgres()) {
            before << Sorvanel::clsDrugItem::moveStockOrFail(moves, keepOnHand);
        } else {
            try {
                drug.Drug.MoveStock(moves, keepOnHand);
            } catch (const Sorvanel::StockShortage& shortage) {
                throw refuseShortage(shortage);
            }
        }
    }
    // From the number on, every other workstation's slip waits for this one
    // until it commits: the number, the lines written with it, the save's
    // identity, its audit line and the commit go together.
    try {
        return endSlipSave(c, tx,
                           {.before = before,
                            .numbered = {slipLines(c, header, employeeCode, lines, stock, items)},
                            .mark = mark,
                            .tables = marked,
                            .saveToken = header.saveToken,
                            .audit = audit,
                            .hospNum = header.hospNum,
                            .idNum = header.idNum,
                            .remark = chargeRemark(header, mark)});
    } catch (const DbError& failure) {
        // The stock was not moved, and nothing was saved: say why.
        if (before.isEmpty() || !Sorvanel::clsDrugItem::isStockNotMoved(failure))
            throw;
        try {
            drug.Drug.explainStockNotMoved(moves, keepOnHand);
        } catch (const Sorvanel::StockShortage& shortage) {
            throw refuseShortage(shortage);
        }
        throw;
    }
}

namespace {

bool isCancelled(Connection& c, const PostedLine& line)
{
    return !c.query(QStringLiteral("SELECT EntryID FROM STATION..tbDietChargeCancel WHERE EntryID = ?"), {line.entryId}).isEmpty();
}

// Reads the posted line into `posted` and says what stops its cancellation
// (Cancelled: nothing does).
CancelResult readCancellable(Connection& c, const CancelContext& ctx, const PostedLine& line, suite::db::RecordSet& posted)
{
    posted = c.query(QStringLiteral("SELECT RevenueID, ItemID, Description, Quantity, Amount, RefNum, LocationID, "
                                    "ChargeType FROM STATION..tbDietCharges "
                                    "WHERE EntryID = ? AND IdNum = ? AND DepartmentID = 'DT'"),
                     {line.entryId, ctx.idNum.trimmed()});
    if (posted.isEmpty())
        return CancelResult::NotFound;
    const Money amount = Money::fromVariant(posted.value(QStringLiteral("Amount")));
    if (posted.text(QStringLiteral("ChargeType")) == QLatin1String("C") || amount.cents() < 0)
        return CancelResult::IsReversal;
    if (isCancelled(c, line))
        return CancelResult::AlreadyCancelled;
    const QString total = slipTotal(c, ctx.hospNum.trimmed(), ctx.idNum.trimmed(), posted.text(QStringLiteral("RefNum")));
    if (total.isEmpty() || Money::leading(total).isZero())
        return CancelResult::TotalIsZero;
    return CancelResult::Cancelled;
}

} // namespace

CancelResult cancelRefusal(Connection& c, const CancelContext& ctx, const PostedLine& line)
{
    suite::db::RecordSet posted;
    return readCancellable(c, ctx, line, posted);
}

CancelResult cancelCharge(Connection& c, Sorvanel::clsDrug& drug, const dietary::Audit& audit, const CancelContext& ctx,
                          const PostedLine& line)
{
    const QString& employeeCode = audit.employee;
    dietary::requireRight(c, employeeCode, QStringLiteral("isCancelCharges"));
    try {
        suite::db::Transaction tx(c);
        suite::db::RecordSet posted;
        if (const CancelResult refusal = readCancellable(c, ctx, line, posted); refusal != CancelResult::Cancelled)
            return refusal;
        const Money amount = Money::fromVariant(posted.value(QStringLiteral("Amount")));
        const QString slip = posted.text(QStringLiteral("RefNum"));

        const QDateTime now = c.serverNow();
        // The key makes a second cancellation of the line fail, even one
        // racing this from another workstation.
        c.execute(QStringLiteral("INSERT INTO STATION..tbDietChargeCancel (EntryID, RefNum, UserID, CancelDate) VALUES (?, ?, ?, ?)"),
                  {line.entryId, slip, employeeCode, now});

        const QString department = posted.text(QStringLiteral("RevenueID"));
        const QString item = posted.text(QStringLiteral("ItemID"));
        const Quantity quantity = Quantity::fromVariant(posted.value(QStringLiteral("Quantity")));
        const QString patientType = dietary::isInPatientNumber(ctx.idNum) ? QStringLiteral("I") : QStringLiteral("O");
        const DepartmentStock d = departmentStock(c, department);
        if (d.stocked()) {
            requireSharedConnection(drug, c);
            const QString location = posted.text(QStringLiteral("LocationID"));
            const QString code = d.stockCardRevenueId == QLatin1String("PH") ? QStringLiteral("PC") : QStringLiteral("CC");
            Sorvanel::StockCardEntry e;
            e.hospNum = ctx.hospNum.trimmed();
            e.idNum = ctx.idNum.trimmed();
            e.itemCode = item;
            e.transDate = now;
            e.refNum = slip;
            e.quantity = quantity.toDouble();
            e.amount = amount.toDouble();
            e.employeeCode = employeeCode;
            e.location = location;
            e.room = ctx.room;
            e.stockCardRevenueId = code;
            e.giveBack = true;
            e.patientType = patientType;
            e.chargeDepartment = department;
            drug.Drug.AppendStockCard(e);
            inventory::sp_Inv_UpdateBalance(c, location, item);
        } else {
            station::sp_Diet_CancelCharges(c, {.hospNum = ctx.hospNum.trimmed(),
                                               .idNum = ctx.idNum.trimmed(),
                                               .itemId = item,
                                               .amount = amount.toString(),
                                               .quantity = quantity.toString(),
                                               .date = stockCardTime(now),
                                               .department = department,
                                               .userId = employeeCode,
                                               .patientType = patientType,
                                               .chargeType = QStringLiteral("C"),
                                               .room = ctx.room,
                                               .refNum = slip});
        }
        const QString description = posted.text(QStringLiteral("Description"));
        dietary::SaveLog(c, audit, ctx.hospNum, ctx.idNum,
                         QStringLiteral("Canceled Charge of") + QStringLiteral(": ") + QLatin1Char(' ') + ctx.lastName
                             + QStringLiteral(", ") + ctx.firstName + ctx.middleName + QStringLiteral(" with Item: ")
                             + description + QStringLiteral(" (") + slip + QStringLiteral(") "));
        tx.commit();
        return CancelResult::Cancelled;
    } catch (const DbError&) {
        // Another workstation cancelled the line first: its key stopped ours.
        if (isCancelled(c, line))
            return CancelResult::AlreadyCancelled;
        throw;
    }
}

} // namespace charges
