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

// What the database holds now for the items of one slip, and the hospital's
// stock rule when the slip takes stock.
struct SlipItems {
    QSet<QString> services; // "department|item"
    QSet<QString> doctors;
    struct Stocked {
        QString name;
        Money price;
        bool active = true;
    };
    QHash<QString, Stocked> stocked; // "location|item", items kept at a location
    bool keepsStockOnHand = false;   // the hospital forbids charging stock it does not have
};

// Reads every kind of item the slip names in one statement.
SlipItems readSlipItems(Connection& c, const QList<SlipLine>& lines, const QList<DepartmentStock>& stock)
{
    QVariantList services, doctors, stocked;
    for (int i = 0; i < lines.size(); ++i) {
        const QString item = lines[i].itemCode.trimmed();
        QVariantList& kind = isDoctorsFeeDepartment(lines[i].department) ? doctors : stock[i].stocked() ? stocked : services;
        if (!kind.contains(item))
            kind << item;
    }
    // One branch per kind the slip has; the first names the columns.
    QStringList branches;
    QVariantList values;
    if (!services.isEmpty()) {
        branches << QStringLiteral("SELECT 'S' AS Kind, RevenueID AS Code, ItemID AS Item, CAST(NULL AS VARCHAR(120)) AS Name, "
                                   "CAST(NULL AS NUMERIC) AS Price, CAST(NULL AS VARCHAR(10)) AS Status, CAST(NULL AS SMALLINT) AS Flag "
                                   "FROM BUILD_FILE..tbCoOtherRevenue WHERE ItemID IN ")
                        + Connection::inList(services.size());
        values += services;
    }
    if (!doctors.isEmpty()) {
        branches << QStringLiteral("SELECT 'D' AS Kind, DoctorID AS Code, CAST(NULL AS VARCHAR(20)) AS Item, CAST(NULL AS VARCHAR(120)) AS Name, "
                                   "CAST(NULL AS NUMERIC) AS Price, CAST(NULL AS VARCHAR(10)) AS Status, CAST(NULL AS SMALLINT) AS Flag "
                                   "FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IN ")
                        + Connection::inList(doctors.size());
        values += doctors;
    }
    if (!stocked.isEmpty()) {
        branches << QStringLiteral("SELECT 'I' AS Kind, i.LocationID AS Code, m.ItemID AS Item, m.ItemName AS Name, m.SellingPrice AS Price, "
                                   "m.Status AS Status, CAST(NULL AS SMALLINT) AS Flag "
                                   "FROM INVENTORY..tbInvMaster m JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID WHERE m.ItemID IN ")
                        + Connection::inList(stocked.size());
        values += stocked;
        branches << QStringLiteral("SELECT 'H', NULL, NULL, NULL, NULL, NULL, AllowZeroOnhand FROM PATIENT_DATA..tbHospitalInfo");
    }
    SlipItems found;
    if (branches.isEmpty())
        return found;
    const auto rs = c.query(branches.join(QStringLiteral(" UNION ALL ")), values);
    bool hospitalRead = false;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString kind = rs.textAt(r, QStringLiteral("Kind"));
        const QString code = rs.textAt(r, QStringLiteral("Code"));
        const QString item = rs.textAt(r, QStringLiteral("Item"));
        if (kind == QLatin1String("S")) {
            found.services << code.trimmed() + QLatin1Char('|') + item;
        } else if (kind == QLatin1String("D")) {
            found.doctors << code;
        } else if (kind == QLatin1String("I")) {
            const QString status = rs.textAt(r, QStringLiteral("Status")).trimmed().toUpper();
            found.stocked.insert(code.trimmed() + QLatin1Char('|') + item,
                                 {rs.textAt(r, QStringLiteral("Name")), Money::fromVariant(rs.valueAt(r, QStringLiteral("Price"))),
                                  status.isEmpty() || status == QLatin1String("A")});
        } else if (kind == QLatin1String("H") && !hospitalRead) {
            hospitalRead = true;
            const QVariant flag = rs.valueAt(r, QStringLiteral("Flag"));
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

    // The lines go in under a mark of this save's own; the stock moves and
    // the slip number come only at the end. The stock rows and the counter
    // row stay locked from their update to the commit, so the longer the save
    // after them, the longer every other workstation's slip waits. A failed
    // save still leaves the counter alone.
    suite::db::Transaction tx(c);
    dietary::requireNotSavedYet(c, header.saveToken);

    // Every line is checked, inside the save, before anything is written:
    // one read for the slip's departments, one for its items.
    QStringList named;
    for (const SlipLine& line : lines)
        if (!named.contains(line.department))
            named << line.department;
    const QHash<QString, DepartmentStock> departments = departmentsStock(c, named);
    QList<DepartmentStock> stock;
    for (const SlipLine& line : lines) {
        const DepartmentStock d = departments.value(line.department);
        if (!d.exists)
            throw ChargeRefused(QStringLiteral("Department %1 of line %2 does not exist.").arg(line.department).arg(line.row));
        if (d.stocked()) {
            requireSharedConnection(drug, c);
            if (line.stockLocation.trimmed().isEmpty())
                throw ChargeRefused(QStringLiteral("Line %1 has no stock location.").arg(line.row));
        }
        stock << d;
    }
    const SlipItems items = readSlipItems(c, lines, stock);
    for (int i = 0; i < lines.size(); ++i)
        checkLine(header, lines[i], stock[i], items);
    const bool anyStocked = std::any_of(stock.cbegin(), stock.cend(), [](const DepartmentStock& d) { return d.stocked(); });
    const bool keepOnHand = anyStocked && items.keepsStockOnHand;

    const QString mark = provisionalSlipMark();
    // The lines' inserts wait and go to the server with the next statement
    // that needs an answer (an item read, the stock moves, the number and
    // the commit), one round trip for several.
    c.holdInserts(true);
    const auto stopHolding = qScopeGuard([&c] { c.holdInserts(false); });
    bool postedByProcedure = false;
    // Consecutive lines of one kind go in together, in one statement each,
    // so the lines keep the slip's order; the stock-card lines of the
    // stocked ones follow in one statement.
    QVector<station::ChargeLine> unstocked;
    QList<Sorvanel::StockCardEntry> stocked, allStocked;
    auto postRun = [&] {
        if (!unstocked.isEmpty()) {
            station::spDiet_SaveCharges_Tray(c, unstocked);
            unstocked.clear();
            postedByProcedure = true;
        }
        if (!stocked.isEmpty()) {
            drug.Drug.BookCharges(stocked);
            allStocked += stocked;
            stocked.clear();
        }
    };
    for (int i = 0; i < lines.size(); ++i) {
        const SlipLine& line = lines[i];
        if (stock[i].stocked()) {
            if (!unstocked.isEmpty())
                postRun();
            Sorvanel::StockCardEntry e;
            e.hospNum = header.hospNum.trimmed();
            e.idNum = header.idNum.trimmed();
            e.itemCode = line.itemCode.trimmed();
            e.refNum = mark; // no date: the stock card takes the server's time of the save
            e.quantity = line.quantity.toDouble();
            e.amount = line.amount.toDouble();
            e.employeeCode = employeeCode;
            e.location = line.stockLocation.trimmed();
            e.room = header.room;
            e.stockCardRevenueId = stock[i].stockCardRevenueId;
            e.patientType = header.patientType;
            e.chargeDepartment = line.department.trimmed();
            stocked << e;
        } else {
            if (!stocked.isEmpty())
                postRun();
            unstocked.push_back({.department = line.department.trimmed(),
                                 .idNum = header.idNum.trimmed(),
                                 .hospNum = header.hospNum.trimmed(),
                                 .refNum = mark,
                                 .itemId = line.itemCode.trimmed(),
                                 .quantity = line.quantity.toString(),
                                 .amount = line.amount.toString(),
                                 .room = header.room,
                                 .userId = employeeCode,
                                 .patientType = header.patientType,
                                 .trayCode = header.trayCode});
        }
    }
    postRun();
    drug.Drug.AppendStockCardLines(allStocked);
    if (header.request && postedByProcedure)
        station::sp_Diet_Update_CommPatient(c, {.status = QStringLiteral("Y"), .idNum = header.idNum.trimmed(), .employeeCode = employeeCode});

    // The stock moves come last before the number, each item once, in one
    // statement that locks the rows in one order (two slips of the same
    // items never wait on each other in a circle); the rows stay locked to
    // the commit, so other slips of those items wait that long.
    try {
        drug.Drug.MoveStock(Sorvanel::clsDrugItem::stockMoves(allStocked), keepOnHand);
    } catch (const Sorvanel::StockShortage& shortage) {
        for (const SlipLine& line : lines) {
            if (line.itemCode.trimmed() == shortage.item && line.stockLocation.trimmed() == shortage.location)
                throw ChargeRefused(lineRefusal(line, QStringLiteral("there is not enough stock left (%1 on hand). The system can't "
                                                                     "process the specified item.")
                                                          .arg(shortage.onHand)));
        }
        throw ChargeRefused(QStringLiteral("There is not enough stock left for %1.").arg(shortage.item));
    }
    // From the number on, every other workstation's slip waits for this one
    // until it commits: the number, the save's identity, its audit line and
    // the commit go together.
    QStringList marked{QStringLiteral("STATION..tbDietCharges")};
    if (anyStocked)
        marked << QStringLiteral("INVENTORY..tbInvStockCard");
    return endSlipSave(c, tx,
                       {.mark = mark,
                        .tables = marked,
                        .saveToken = header.saveToken,
                        .audit = audit,
                        .hospNum = header.hospNum,
                        .idNum = header.idNum,
                        .remark = chargeRemark(header, mark)});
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
