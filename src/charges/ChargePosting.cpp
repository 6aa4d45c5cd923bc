#include "charges/ChargePosting.h"

#include "core/ChargeSlip.h"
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

// What the database holds now for the items of one slip, read in one
// statement per kind of item: a slip of twenty lines costs three reads.
struct SlipItems {
    QSet<QString> services; // "department|item"
    QSet<QString> doctors;
    struct Stocked {
        QString name;
        Money price;
        bool active = true;
    };
    QHash<QString, Stocked> stocked; // "location|item", items kept at the location
};

SlipItems readSlipItems(Connection& c, const QList<SlipLine>& lines, const QList<DepartmentStock>& stock)
{
    QVariantList services, doctors, stocked;
    for (int i = 0; i < lines.size(); ++i) {
        const QString item = lines[i].itemCode.trimmed();
        if (isDoctorsFeeDepartment(lines[i].department))
            doctors << item;
        else if (stock[i].stocked())
            stocked << item;
        else
            services << item;
    }
    SlipItems found;
    if (!services.isEmpty()) {
        const auto rs = c.query(QStringLiteral("SELECT RevenueID, ItemID FROM BUILD_FILE..tbCoOtherRevenue WHERE ItemID IN ")
                                    + Connection::inList(services.size()),
                                services);
        for (int r = 0; r < rs.recordCount(); ++r)
            found.services << rs.textAt(r, QStringLiteral("RevenueID")).trimmed() + QLatin1Char('|') + rs.textAt(r, QStringLiteral("ItemID"));
    }
    if (!doctors.isEmpty()) {
        const auto rs = c.query(QStringLiteral("SELECT DoctorID FROM BUILD_FILE..tbCoDoctor WHERE DoctorID IN ") + Connection::inList(doctors.size()),
                                doctors);
        for (int r = 0; r < rs.recordCount(); ++r)
            found.doctors << rs.textAt(r, QStringLiteral("DoctorID"));
    }
    if (!stocked.isEmpty()) {
        const auto rs = c.query(QStringLiteral("SELECT i.LocationID, m.ItemID, m.ItemName, m.SellingPrice, m.Status "
                                               "FROM INVENTORY..tbInvMaster m JOIN INVENTORY..tbinvent i ON i.ItemID = m.ItemID "
                                               "WHERE m.ItemID IN ")
                                    + Connection::inList(stocked.size()),
                                stocked);
        for (int r = 0; r < rs.recordCount(); ++r) {
            const QString status = rs.textAt(r, QStringLiteral("Status")).trimmed().toUpper();
            found.stocked.insert(rs.textAt(r, QStringLiteral("LocationID")).trimmed() + QLatin1Char('|') + rs.textAt(r, QStringLiteral("ItemID")),
                                 {rs.textAt(r, QStringLiteral("ItemName")), Money::fromVariant(rs.valueAt(r, QStringLiteral("SellingPrice"))),
                                  status.isEmpty() || status == QLatin1String("A")});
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

// The hospital forbids charging stock it does not have.
bool keepsStockOnHand(Connection& c)
{
    const auto rs = c.query(QStringLiteral("SELECT AllowZeroOnhand FROM PATIENT_DATA..tbHospitalInfo"));
    return !rs.isEmpty() && rs.flag(QStringLiteral("AllowZeroOnhand"));
}

} // namespace

QString postChargeSlip(Connection& c, Sorvanel::clsDrug& drug, const QString& employeeCode, const SlipHeader& header,
                       const QList<SlipLine>& lines)
{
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

    // Every line is checked, inside the save, before anything is written.
    QList<DepartmentStock> stock;
    QHash<QString, DepartmentStock> departments; // a slip's lines share a few departments
    for (const SlipLine& line : lines) {
        auto known = departments.constFind(line.department);
        if (known == departments.constEnd())
            known = departments.insert(line.department, departmentStock(c, line.department));
        const DepartmentStock d = known.value();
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
    const bool keepOnHand = anyStocked && keepsStockOnHand(c);

    const QString mark = provisionalSlipMark();
    std::vector<Sorvanel::clsDrugItem::StockMove> stockMoves;
    const QDateTime now = c.serverNow();
    bool postedByProcedure = false;
    // Consecutive lines without stock go in together, in one statement; a
    // stocked line posts them first, so the lines keep the slip's order.
    QVariantList unstocked;
    auto postUnstocked = [&] {
        if (unstocked.isEmpty())
            return;
        c.call(QStringLiteral("STATION..spDiet_SaveCharges_Tray"), unstocked);
        unstocked.clear();
        postedByProcedure = true;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const SlipLine& line = lines[i];
        if (stock[i].stocked()) {
            postUnstocked();
            Sorvanel::StockCardArgs a;
            a[0] = header.hospNum.trimmed();
            a[1] = header.idNum.trimmed();
            a[2] = line.itemCode.trimmed();
            a[3] = stockCardTime(now);
            a[4] = mark;
            a[5] = line.quantity.toDouble();
            a[6] = 0;
            a[7] = line.amount.toDouble();
            a[8] = employeeCode;
            a[9] = QString();
            a[10] = QString();
            a[11] = line.stockLocation.trimmed();
            a[12] = QString();
            a[13] = header.room;
            a[14] = 1;
            a[15] = stock[i].stockCardRevenueId;
            a[16] = stock[i].stockCardRevenueId;
            a[21] = header.patientType;
            a[25] = 0;
            // The line is listed under the department it was charged in.
            drug.Drug.AppendStockCard(a, line.department.trimmed(), &stockMoves);
        } else {
            unstocked << line.department.trimmed() << header.idNum.trimmed() << header.hospNum.trimmed() << mark
                      << line.itemCode.trimmed() << line.quantity.toString() << line.amount.toString() << header.room
                      << employeeCode << header.patientType << header.trayCode;
        }
    }
    postUnstocked();
    if (header.request && postedByProcedure)
        station::sp_Diet_Update_CommPatient(c, {.status = QStringLiteral("Y"), .idNum = header.idNum.trimmed(), .employeeCode = employeeCode});
    try {
        drug.Drug.MoveStock(stockMoves, keepOnHand);
    } catch (const Sorvanel::StockShortage& shortage) {
        for (const SlipLine& line : lines) {
            if (line.itemCode.trimmed() == shortage.item && line.stockLocation.trimmed() == shortage.location)
                throw ChargeRefused(lineRefusal(line, QStringLiteral("there is not enough stock left (%1 on hand). The system can't "
                                                                     "process the specified item.")
                                                          .arg(shortage.onHand)));
        }
        throw ChargeRefused(QStringLiteral("There is not enough stock left for %1.").arg(shortage.item));
    }
    const QString slip = GetNextNumber(c);
    c.execute(QStringLiteral("UPDATE STATION..tbDietCharges SET RefNum = ? WHERE RefNum = ?"), {slip, mark});
    if (anyStocked)
        c.execute(QStringLiteral("UPDATE INVENTORY..tbInvStockCard SET RefNum = ? WHERE RefNum = ?"), {slip, mark});
    dietary::recordSave(c, header.saveToken, slip);
    dietary::SaveLog(c, header.hospNum, header.idNum, chargeRemark(header, slip));
    dietary::commitSave(tx);
    return slip;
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

CancelResult cancelCharge(Connection& c, Sorvanel::clsDrug& drug, const QString& employeeCode, const CancelContext& ctx,
                          const PostedLine& line)
{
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
            Sorvanel::StockCardArgs a;
            a[0] = ctx.hospNum.trimmed();
            a[1] = ctx.idNum.trimmed();
            a[2] = item;
            a[3] = stockCardTime(now);
            a[4] = slip;
            a[5] = quantity.toDouble();
            a[6] = 0;
            a[7] = amount.toDouble();
            a[8] = employeeCode;
            a[9] = QString();
            a[10] = QString();
            a[11] = location;
            a[12] = QString();
            a[13] = ctx.room;
            a[14] = 1;
            a[15] = code;
            a[16] = code;
            a[18] = QStringLiteral("C");
            a[21] = patientType;
            a[25] = 0;
            drug.Drug.AppendStockCard(a, department);
            c.call(QStringLiteral("Inventory..sp_Inv_UpdateBalance"), {location, item});
        } else {
            c.call(QStringLiteral("STATION..sp_Diet_CancelCharges"),
                   {ctx.hospNum.trimmed(), ctx.idNum.trimmed(), item, amount.toString(), quantity.toString(), stockCardTime(now),
                    department, employeeCode, patientType, QStringLiteral("C"), ctx.room, slip});
        }
        const QString description = posted.text(QStringLiteral("Description"));
        dietary::SaveLog(c, ctx.hospNum, ctx.idNum,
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
