/*
 * Tests the save of a charge slip from end to end: the slip number, the charge lines, stock and
 * stock card, the diet request, the audit line, and the cancellation that undoes a line. Tests set
 * the slip counter to a known value, post through postChargeSlip and read the tables back, so the
 * expected number is exact. Refusals and forced failures are checked by what they leave behind,
 * which must be nothing, the counter included. Two tests run real threads on separate PostgreSQL
 * connections to check numbering, lock order and the last unit of stock.
 */
#include "ChargesFixture.h"

#include "charges/ChargePosting.h"
#include "core/ChargeSlip.h"
#include "core/ChargeComponents.h"
#include "charges/ChargesProcedures.h"
#include "charges/ChargesQueries.h"
#include "suite/db/DbError.h"

#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>

using namespace charges;

namespace {

// Takes the parsed value without testing it, so pass only literals that parse; the same goes for
// qty.
Money money(const char* t) { return *Money::parse(QString::fromLatin1(t)); }
Quantity qty(const char* t) { return *Quantity::parse(QString::fromLatin1(t)); }

} // namespace

class ChargePostingTest : public ChargesFixture {
protected:
    // A complete header for the fixture's in-patient. The apostrophe and the accent in the name
    // are there for the audit check, and request says whether the slip answers a diet request.
    SlipHeader header(bool request = false)
    {
        SlipHeader h;
        h.idNum = idNum;
        h.hospNum = hospNum;
        h.room = room;
        h.patientType = QStringLiteral("I");
        h.trayCode = QStringLiteral("2");
        h.lastName = QStringLiteral("O'Brien");
        h.firstName = QStringLiteral("Ana");
        h.middleName = QStringLiteral("Peña");
        h.request = request;
        return h;
    }
    QString post(const QList<SlipLine>& lines, bool request = false)
    {
        return postChargeSlip(c(), drugComponent(), audit(), header(request), lines);
    }
    // Updates the existing counter row and does not create one, so it has no effect once the row
    // has been deleted.
    void setCounter(qint64 n) { c().execute(QStringLiteral("UPDATE STATION..tbDietChargeSlip SET ChargeSlip = ?"), {n}); }
    // Counts every row under the slip number. A cancellation is stored as a further row with the
    // same number, so it would be counted too.
    int linesOf(const QString& slip)
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges WHERE RefNum = ?"), {slip});
    }
};

TEST_P(ChargePostingTest, SlipTakesTheCounterValueAndPostsEveryLineWithTheAuditLine)
{
    setCounter(41);
    // 1.5 x 10.01 is 15.015, so the amount agrees with the price only when rounded up to the cent,
    // 15.02.
    const QString slip = post({{1, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1.5"), money("15.02"), {}, money("10.01")},
                               {2, QStringLiteral("DI"), QStringLiteral("DI004"), qty("2"), money("120.00"), {}, money("60.00")}});
    // The number is the counter's value before the save, set between C and F; the counter then
    // moves on by one, from 41 to 42.
    EXPECT_EQ(slip, QStringLiteral("C41F"));
    EXPECT_EQ(counter(), 42);
    const auto rs = c().query(QStringLiteral("SELECT ItemID, Quantity, Amount, TrayCode, PatientType, Description, UserID "
                                             "FROM STATION..tbDietCharges WHERE RefNum = ? ORDER BY EntryID"),
                              {slip});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(Money::fromVariant(rs.valueAt(0, QStringLiteral("Amount"))).toString(), QStringLiteral("15.02"));
    EXPECT_DOUBLE_EQ(rs.valueAt(0, QStringLiteral("Quantity")).toDouble(), 1.5);
    EXPECT_EQ(rs.textAt(1, QStringLiteral("TrayCode")), QStringLiteral("2"));
    EXPECT_EQ(rs.textAt(1, QStringLiteral("PatientType")), QStringLiteral("I"));
    EXPECT_EQ(rs.textAt(0, QStringLiteral("Description")), QStringLiteral("EXTRA MEAL - BREAKFAST"));
    // Names with an apostrophe and an accent reach the audit line unchanged.
    EXPECT_EQ(auditLines(QStringLiteral("Charge Patient:  O'Brien, AnaPeña with ChargeSlip: C41F ")), 1);
}

TEST_P(ChargePostingTest, MixedLinesKeepTheSlipsOrderAndEachItsOwnDescription)
{
    setCounter(50);
    // The departments alternate on purpose: a save that wrote its lines grouped by department
    // would put the two DI lines side by side, and the EntryID order would no longer be the
    // slip's.
    const QString slip = post({{1, QStringLiteral("DI"), QStringLiteral("DI004"), qty("1"), money("60.00"), {}, money("60.00")},
                               {2, QStringLiteral("MD"), QStringLiteral("D001"), qty("1"), money("500"), {}, money("500")},
                               {3, QStringLiteral("PH"), QStringLiteral("PH0001"), qty("1"), money("780"), QStringLiteral("20"), money("780")},
                               {4, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1"), money("120"), {}, money("120.00")}});
    const auto rs = c().query(QStringLiteral("SELECT ItemID, Description FROM STATION..tbDietCharges WHERE RefNum = ? ORDER BY EntryID"),
                              {slip});
    ASSERT_EQ(rs.recordCount(), 4);
    const QStringList items{QStringLiteral("DI004"), QStringLiteral("D001"), QStringLiteral("PH0001"), QStringLiteral("DI001")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rs.textAt(i, QStringLiteral("ItemID")), items[i]);
    // Reads the expected description from the service table, so the test doesn't depend on the
    // demo's wording for DI004.
    const auto service = [&](const char* item) {
        return c().query(QStringLiteral("SELECT OtherRevenue FROM BUILD_FILE..tbCoOtherRevenue WHERE ItemID = ?"), {QString::fromLatin1(item)})
            .textAt(0, QStringLiteral("OtherRevenue"));
    };
    const auto doctor = c().query(QStringLiteral("SELECT LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D001'"));
    EXPECT_EQ(rs.textAt(0, QStringLiteral("Description")), service("DI004"));
    // A doctor's line takes its description from the doctor table, with a fixed prefix and the
    // last name first.
    EXPECT_EQ(rs.textAt(1, QStringLiteral("Description")),
              QStringLiteral("(PF) DR. ") + doctor.text(QStringLiteral("LastName")) + QStringLiteral(", ") + doctor.text(QStringLiteral("FirstName")));
    EXPECT_FALSE(rs.textAt(2, QStringLiteral("Description")).isEmpty());
    EXPECT_EQ(rs.textAt(3, QStringLiteral("Description")), QStringLiteral("EXTRA MEAL - BREAKFAST"));
}

TEST_P(ChargePostingTest, AMissingCounterStartsAtZero)
{
    // With no counter row the save has to start one: the first slip takes 0 and the row then holds
    // 1.
    c().execute(QStringLiteral("DELETE FROM STATION..tbDietChargeSlip"));
    EXPECT_EQ(post({{1, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1"), money("120"), {}, money("120.00")}}), QStringLiteral("C0F"));
    EXPECT_EQ(counter(), 1);
}

TEST_P(ChargePostingTest, ARefusedOrFailedSaveWritesNothing)
{
    setCounter(7);
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges"));
    // A department without a revenue row is refused before a number is taken.
    EXPECT_THROW(post({{1, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1"), money("120"), {}, money("120.00")},
                       {2, QStringLiteral("ZZ"), QStringLiteral("X1"), qty("1"), money("5"), {}, money("5.00")}}),
                 ChargeRefused);
    // A failure at the third line, after the first two went in, takes
    // everything back. The three lines go in with one statement.
    int statements = 0;
    {
        // Lets two lines in and fails the next, and counts the posting statements in the variable
        // passed. It acts only until the end of this block, so the checks below run undisturbed.
        const auto fail = failChargeLines(2, &statements);
        EXPECT_THROW(post({{1, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1"), money("120"), {}, money("120.00")},
                           {2, QStringLiteral("DI"), QStringLiteral("DI002"), qty("1"), money("180"), {}, money("180.00")},
                           {3, QStringLiteral("DI"), QStringLiteral("DI003"), qty("1"), money("180"), {}, money("180.00")}}),
                     suite::db::DbError);
    }
    // One statement for three lines; a save that posted line by line would have counted more.
    EXPECT_EQ(statements, 1);
    // The second save had already taken number 7 when it failed, so the counter is back at 7 only
    // if the number is part of the same transaction as the lines.
    EXPECT_EQ(counter(), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges")), before);
    EXPECT_EQ(auditLines(QStringLiteral("Charge Patient%")), 0);
}

TEST_P(ChargePostingTest, StockedLinesGoToTheStockCardAndOnlyProcedureLinesMarkTheRequest)
{
    // A request with no status is what counts as pending below.
    c().execute(QStringLiteral("INSERT INTO STATION..tbDietCommunication (IdNum, HospNum, TransDate, Request, Status) "
                               "VALUES (?, ?, ?, 'SOFT DIET', NULL)"),
                {idNum, hospNum, QDateTime(today, QTime(8, 0))});
    const auto pending = [&] {
        return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCommunication WHERE IdNum = ? AND Status IS NULL"), {idNum});
    };
    const auto onHand = [&] {
        return c().query(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = 'PH0001' AND LocationID = '20'"))
            .valueAt(0, 0)
            .toDouble();
    };
    const double stockBefore = onHand();
    // Posted as an answer to the request, yet its only line is a stocked one, so the request has
    // to stay pending while the stock goes down by 2.
    const QString stockedOnly = post({{1, QStringLiteral("PH"), QStringLiteral("PH0001"), qty("2"), money("1560"), QStringLiteral("20"), money("780.00")}},
                                     true);
    EXPECT_EQ(pending(), 1) << "a slip of stocked lines marks nothing";
    EXPECT_DOUBLE_EQ(onHand(), stockBefore - 2);
    const auto card = c().query(QStringLiteral("SELECT RefNum, RevenueID, Quantity, TransType, IdNum, HospNum FROM INVENTORY..tbInvStockCard "
                                               "WHERE RefNum = ?"),
                                {stockedOnly});
    // One card row for the one stocked line, found by the slip number that the charge line also
    // carries.
    ASSERT_EQ(card.recordCount(), 1);
    EXPECT_EQ(card.text(QStringLiteral("RevenueID")), QStringLiteral("PH"));
    EXPECT_EQ(card.text(QStringLiteral("IdNum")), idNum);
    EXPECT_EQ(linesOf(stockedOnly), 1) << "the stocked line is listed with the patient's charges";

    // A single DI line beside the stocked one is enough to settle the request.
    post({{1, QStringLiteral("PH"), QStringLiteral("PH0002"), qty("1"), money("890"), QStringLiteral("20"), money("890.00")},
          {2, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1"), money("120"), {}, money("120.00")}},
         true);
    EXPECT_EQ(pending(), 0);
}

// Every line is checked again inside the save against the database: a line
// that does not agree is refused by name and nothing is written.
TEST_P(ChargePostingTest, ALineThatDoesNotAgreeWithItsItemIsRefusedByNameAndNothingIsWritten)
{
    // Go by the effect and not the name: with this column at 1, a line that asks for more than is
    // on hand is refused. The case of 41 units against 40 depends on it.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnhand = 1"));
    struct Case { SlipLine line; bool lessAmount; const char* refusal; };
    const QString ph = QStringLiteral("PH"), di = QStringLiteral("DI"), loc = QStringLiteral("20");
    // Each line is meant to break one rule only, so that the refusal can be matched word for word.
    // The 41 units, for example, carry the correct amount of 41 x 780 = 31980 and fail on stock
    // alone.
    const Case cases[] = {
        // A quantity changed to 5 while the amount stayed that of 1.
        {{1, di, QStringLiteral("DI001"), qty("5"), money("156"), {}, money("156")}, false,
         "Line 1 (DI DI001): the amount 156.00 is not the price 156.00 x the quantity 5."},
        // A code changed to PH0002 at PH0001's price.
        {{1, ph, QStringLiteral("PH0002"), qty("1"), money("780"), loc, money("780")}, false, "Line 1 (PH PH0002): its price is 890.00, not 780.00."},
        // A department changed to DI under a stocked item.
        {{2, di, QStringLiteral("PH0001"), qty("2"), money("1560"), {}, money("780")}, false,
         "Line 2 (DI PH0001): PH0001 is not an item of department DI."},
        // The service search's department flag where the stock location belongs.
        {{1, ph, QStringLiteral("PH0001"), qty("1"), money("780"), QStringLiteral("Y"), money("780")}, false,
         "Line 1 (PH PH0001): the item is not taken from location 20 of the department."},
        {{1, ph, QStringLiteral("PH0006"), qty("1"), money("990"), loc, money("990")}, false,
         "Line 1 (PH PH0006): PEDIASURE 400G (DISCONTINUED) is no longer active and can't be charged."},
        {{1, ph, QStringLiteral("PH0001"), qty("41"), money("31980"), loc, money("780")}, false,
         "Line 1 (PH PH0001): there is not enough stock left (40 on hand). The system can't process the specified item."},
        {{1, QStringLiteral("MD"), QStringLiteral("DI001"), qty("1"), money("500"), {}, money("500")}, false,
         "Line 1 (MD DI001): DI001 is not a doctor."},
        // The less-amount rule takes units off, never adds.
        {{1, di, QStringLiteral("DI010"), qty("2"), money("110"), {}, money("50")}, true,
         "Line 1 (DI DI010): the amount 110.00 is not the price 50.00 x the quantity 2."},
    };
    setCounter(7);
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges"));
    const auto onHand = [&] {
        return c().query(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = 'PH0001' AND LocationID = '20'")).valueAt(0, 0).toDouble();
    };
    for (const Case& k : cases) {
        SlipHeader h = header();
        h.lessAmount = k.lessAmount;
        try {
            postChargeSlip(c(), drugComponent(), audit(), h, {{2, di, QStringLiteral("DI002"), qty("1"), money("180"), {}, money("180")}, k.line});
            ADD_FAILURE() << "posted: " << k.refusal;
        } catch (const ChargeRefused& refused) {
            // Compares only the part before the closing request to the clerk, which not every
            // refusal needs to have.
            EXPECT_EQ(refused.text.section(QStringLiteral(" Please enter"), 0, 0), QString::fromUtf8(k.refusal));
        }
    }
    // Eight refusals in a row used up no slip number, so the valid slip below still gets 7.
    EXPECT_EQ(counter(), 7);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges")), before);
    EXPECT_DOUBLE_EQ(onHand(), 40);
    // The same lines in agreement post; the less-amount rule lets an amount below price x quantity through.
    SlipHeader h = header();
    h.lessAmount = true;
    // With the less-amount rule on, 90 passes for DI010 although 50 x 2 is 100; the 110 in the
    // table above was over that product and was refused under the same rule. The 40 units of
    // PH0001 are exactly what is on hand.
    EXPECT_EQ(postChargeSlip(c(), drugComponent(), audit(), h,
                             {{1, di, QStringLiteral("DI010"), qty("2"), money("90"), {}, money("50")},
                              {2, ph, QStringLiteral("PH0001"), qty("40"), money("31200"), loc, money("780")},
                              {3, QStringLiteral("MD"), QStringLiteral("D001"), qty("1"), money("500"), {}, money("500")}}),
              QStringLiteral("C7F"));
    EXPECT_DOUBLE_EQ(onHand(), 0);
}

// Lines of one stocked item move its stock together: where the hospital
// forbids charging stock it does not have, their sum is held against what is
// on hand, and a slip that asks too much is refused on the item's first line.
TEST_P(ChargePostingTest, StockedLinesOfOneItemTakeTheirStockTogether)
{
    c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnhand = 1"));
    const auto onHand = [&](const char* item) {
        return c().query(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = ? AND LocationID = '20'"),
                         {QString::fromLatin1(item)})
            .valueAt(0, 0)
            .toDouble();
    };
    const double first = onHand("PH0001"), second = onHand("PH0002");
    // The sums below are built on 40 units, so the test stops here if the demo stock differs.
    ASSERT_EQ(first, 40);
    ASSERT_GE(second, 1);
    const QString ph = QStringLiteral("PH"), loc = QStringLiteral("20");
    const auto slip = [&](const char* lastQuantity) {
        return QList<SlipLine>{{1, ph, QStringLiteral("PH0001"), qty("30"), money("23400"), loc, money("780")},
                               {2, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1"), money("156"), {}, money("156")},
                               {3, ph, QStringLiteral("PH0002"), qty("1"), money("890"), loc, money("890")},
                               {4, ph, QStringLiteral("PH0001"), qty(lastQuantity),
                                money("780") * qty(lastQuantity), loc, money("780")}};
    };
    setCounter(20);
    try {
        post(slip("11"));
        ADD_FAILURE() << "41 of 40 taken";
    } catch (const ChargeRefused& refused) {
        EXPECT_EQ(refused.text, QStringLiteral("Line 1 (PH PH0001): there is not enough stock left (40 on hand). The system can't "
                                               "process the specified item."));
    }
    EXPECT_EQ(counter(), 20);
    EXPECT_DOUBLE_EQ(onHand("PH0001"), first);
    // PH0002 had enough stock, but it shares the slip and so must not move either.
    EXPECT_DOUBLE_EQ(onHand("PH0002"), second);

    const QString posted = post(slip("10"));
    // 30 + 10 takes exactly the 40 units, and the number the refused slip did not use is given out
    // now.
    EXPECT_EQ(posted, QStringLiteral("C20F"));
    EXPECT_DOUBLE_EQ(onHand("PH0001"), 0);
    EXPECT_DOUBLE_EQ(onHand("PH0002"), second - 1);
    const auto card = c().query(QStringLiteral("SELECT ItemID, Quantity FROM INVENTORY..tbInvStockCard WHERE RefNum = ? ORDER BY EntryID"),
                                {posted});
    // Three card rows: the two PH0001 lines are kept apart although their stock is checked as one
    // sum, and the DI line has none. Quantities that leave the stock are negative.
    ASSERT_EQ(card.recordCount(), 3);
    EXPECT_DOUBLE_EQ(card.valueAt(0, QStringLiteral("Quantity")).toDouble(), -30);
    EXPECT_DOUBLE_EQ(card.valueAt(2, QStringLiteral("Quantity")).toDouble(), -10);
    const auto lines = c().query(QStringLiteral("SELECT ItemID FROM STATION..tbDietCharges WHERE RefNum = ? ORDER BY EntryID"), {posted});
    // The charge table has all four lines in slip order, stocked or not.
    ASSERT_EQ(lines.recordCount(), 4);
    EXPECT_EQ(lines.textAt(1, QStringLiteral("ItemID")), QStringLiteral("DI001"));
    EXPECT_EQ(lines.textAt(3, QStringLiteral("ItemID")), QStringLiteral("PH0001"));
}

// A save the database refuses for a broken rule says so; it never reads as a
// lost connection, which would leave the clerk unsure whether it landed.
TEST_P(ChargePostingTest, AConstraintFailureSaysARuleWasBrokenNotThatTheConnectionWasLost)
{
    // Guards against re-entry: the insert made by the check is itself a statement on this
    // connection, and without the flag it could set off the check again.
    bool inside = false;
    const suite::db::StatementCheck brokenRule([&](const QString& sql) {
        if (inside || !isChargeLinePosting(sql))
            return;
        inside = true;
        // The missing RevenueID breaks a rule of the table in the middle of the save. The
        // resulting error leaves the check and passes through postChargeSlip as if the save's own
        // statement had failed.
        c().execute(QStringLiteral("INSERT INTO STATION..tbDietCharges (DepartmentID, RevenueID) VALUES ('DT', NULL)"));
    });
    setCounter(5);
    try {
        post({{1, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1"), money("120"), {}, money("120")}});
        ADD_FAILURE() << "posted";
    } catch (const suite::db::DbError& e) {
        // The kind of failure and the wording are both checked, because the clerk sees only the
        // text.
        EXPECT_EQ(e.failure(), suite::db::DbFailure::Constraint) << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(QStringLiteral("connection"), Qt::CaseInsensitive)) << e.description().toStdString();
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("The save was refused"))) << e.description().toStdString();
    }
    // The number taken for this slip was given back with the rest of the save.
    EXPECT_EQ(counter(), 5);
}

// Stocked lines are listed under the department they were charged in, also
// when the department's stock-card code is another or none, and their
// cancellation gives the stock back under that department.
TEST_P(ChargePostingTest, StockedLinesAreBookedAndCancelledUnderTheirOwnDepartment)
{
    // CS gets a stock-card code unlike its own and PH gets none. If the charge lines took their
    // department from that code, CS would be listed as SU and PH would have no department.
    c().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET StockcardRevenueid = 'SU' WHERE RevenueID = 'CS'"));
    c().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRevenueCode SET StockcardRevenueid = NULL WHERE RevenueID = 'PH'"));
    const auto onHand = [&](const char* item, const char* location) {
        return c().query(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = ? AND LocationID = ?"),
                         {QString::fromLatin1(item), QString::fromLatin1(location)})
            .valueAt(0, 0)
            .toDouble();
    };
    const double cs = onHand("CS0001", "30"), phBefore = onHand("PH0001", "20");
    const QString slip = post({{1, QStringLiteral("CS"), QStringLiteral("CS0001"), qty("2"), money("190"), QStringLiteral("30"), money("95")},
                               {2, QStringLiteral("PH"), QStringLiteral("PH0001"), qty("1"), money("780"), QStringLiteral("20"), money("780")}});
    EXPECT_DOUBLE_EQ(onHand("CS0001", "30"), cs - 2);
    EXPECT_DOUBLE_EQ(onHand("PH0001", "20"), phBefore - 1);
    // Reads the list through the application's current connection, and then keeps only this slip's
    // rows, since the patient may have others.
    const auto listed = postedCharges(dietary::currentConnection(), hospNum, idNum);
    QStringList departments;
    for (int r = 0; r < listed.recordCount(); ++r)
        if (listed.textAt(r, QStringLiteral("ChargeSlip")) == slip)
            departments << listed.textAt(r, QStringLiteral("Dept."));
    EXPECT_EQ(departments, (QStringList{QStringLiteral("CS"), QStringLiteral("PH")}));

    const auto key = c().query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCharges WHERE RefNum = ? AND ItemID = 'CS0001'"), {slip})
                         .valueAt(0, 0)
                         .toLongLong();
    // Only the entry number is filled in, so the cancellation has to find the item, quantity,
    // location and department from the stored line.
    PostedLine line;
    line.entryId = key;
    EXPECT_EQ(cancelCharge(c(), drugComponent(), audit(), {hospNum, idNum, room, QStringLiteral("A"), QStringLiteral("B"), QString()}, line),
              CancelResult::Cancelled);
    EXPECT_DOUBLE_EQ(onHand("CS0001", "30"), cs) << "the stock comes back";
    // The cancellation adds a row of type C under the same slip number and leaves the original in
    // place. The reversal has to carry CS too, or the department's charges would not balance.
    const auto reversal = c().query(QStringLiteral("SELECT RevenueID, Quantity FROM STATION..tbDietCharges "
                                                   "WHERE RefNum = ? AND ItemID = 'CS0001' AND ChargeType = 'C'"),
                                    {slip});
    ASSERT_EQ(reversal.recordCount(), 1);
    EXPECT_EQ(reversal.text(QStringLiteral("RevenueID")), QStringLiteral("CS"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockCard WHERE RefNum = ? AND TransType = 'C' AND RevenueID = 'CC'"),
                    {slip}),
              1);
}

TEST_P(ChargePostingTest, ProceduresRefuseAmountsThatAreNotPlainDecimals)
{
    // Each text fails in its own way: trailing letters, an exponent that many number parsers
    // accept, a second decimal point, and a plain decimal with eleven digits before the point.
    for (const char* bad : {"12abc", "1e3", "1.2.3", "10000000000.00"}) {
        // The procedure is called directly because it takes its amount as text; postChargeSlip is
        // given Money values, which could not carry these.
        EXPECT_THROW(station::spDiet_SaveCharges_Tray(c(), {{.department = QStringLiteral("DI"),
                                                              .idNum = idNum,
                                                              .hospNum = hospNum,
                                                              .refNum = QStringLiteral("C1F"),
                                                              .itemId = QStringLiteral("DI001"),
                                                              .quantity = QStringLiteral("1"),
                                                              .amount = QString::fromLatin1(bad),
                                                              .room = room,
                                                              .userId = employee,
                                                              .patientType = QStringLiteral("I"),
                                                              .trayCode = QStringLiteral("1")}}),
                     suite::db::DbError)
            << bad;
    }
    EXPECT_EQ(linesOf(QStringLiteral("C1F")), 0);
}

TEST_P(ChargePostingTest, TwoWorkstationsSavingAtOnceNeverShareASlipNorWaitOnEachOther)
{
    // Needs two server connections writing at the same time, which a SQLite file does not offer.
    if (GetParam() != testing_support::Backend::PostgreSQL)
        GTEST_SKIP() << "two server connections";
    setCounter(500);
    constexpr int perWorker = 15;
    std::atomic<int> failures{0};
    // Each thread appends only to its own list, and the lists are read after both joins, so they
    // need no lock.
    QStringList slips[2];
    // The two take the same stocked items in opposite orders.
    const SlipLine first{1, QStringLiteral("PH"), QStringLiteral("PH0001"), qty("1"), money("780"), QStringLiteral("20"), money("780.00")};
    // If stock rows were locked in slip order, one worker would hold PH0001 and wait for PH0002
    // while the other did the reverse. The server would break that deadlock by failing one of
    // them, which shows up in failures.
    const SlipLine second{2, QStringLiteral("PH"), QStringLiteral("PH0002"), qty("1"), money("890"), QStringLiteral("20"), money("890.00")};
    const SlipLine tray{3, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1"), money("120"), {}, money("120.00")};
    auto worker = [&](int k) {
        try {
            auto own = suite::db::Connection::open(db->target());
            // Connection and component belong to the thread; the fixture's own connection is not
            // used for the saves.
            Sorvanel::clsDrug drug;
            drug.useConnection(own);
            for (int i = 0; i < perWorker; ++i)
                slips[k] << postChargeSlip(*own, drug, audit(), header(),
                                           k == 0 ? QList<SlipLine>{first, second, tray} : QList<SlipLine>{second, first, tray});
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            ++failures;
        } catch (...) {
            // Nothing may leave the thread function, since an exception that escapes a std::thread
            // ends the whole test program.
            ++failures;
        }
    };
    std::thread a(worker, 0), b(worker, 1);
    a.join();
    b.join();
    ASSERT_EQ(failures.load(), 0);
    QStringList all = slips[0] + slips[1];
    all.removeDuplicates();
    // Two workers with 15 slips each must give 30 different numbers. A number handed out twice
    // would shorten the list here.
    EXPECT_EQ(all.size(), 2 * perWorker);
    // 500 + 30 = 530, so no number was skipped either.
    EXPECT_EQ(counter(), 500 + 2 * perWorker);
    for (const QString& slip : all)
        EXPECT_EQ(linesOf(slip), 3) << slip.toStdString();
}

// Where the hospital forbids charging stock it does not have, two
// workstations charging the last unit at once cannot both have it.
TEST_P(ChargePostingTest, TwoWorkstationsChargingTheLastUnitCannotBothHaveIt)
{
    if (GetParam() != testing_support::Backend::PostgreSQL)
        GTEST_SKIP() << "two server connections";
    // Turns the stock check on; the test then leaves a single unit for the two workers to compete
    // for.
    c().execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET AllowZeroOnhand = 1"));
    c().execute(QStringLiteral("UPDATE INVENTORY..tbinvent SET OnHand = 1 WHERE ItemID = 'PH0001' AND LocationID = '20'"));
    const SlipLine last{1, QStringLiteral("PH"), QStringLiteral("PH0001"), qty("1"), money("780"), QStringLiteral("20"), money("780")};
    std::atomic<int> posted{0}, refused{0}, failed{0};
    // Both hold their transaction open on the line until the other has begun.
    std::atomic<int> ready{0};
    auto worker = [&] {
        try {
            auto own = suite::db::Connection::open(db->target());
            Sorvanel::clsDrug drug;
            drug.useConnection(own);
            ++ready;
            // Each worker waits here until both have their connection open. Otherwise the time
            // taken to connect could let one save finish before the other starts, and the two
            // would not meet.
            while (ready.load() < 2)
                std::this_thread::yield();
            postChargeSlip(*own, drug, audit(), header(), {last});
            ++posted;
        } catch (const ChargeRefused&) {
            ++refused;
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            ++failed;
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    EXPECT_EQ(posted.load(), 1);
    EXPECT_EQ(refused.load(), 1);
    EXPECT_EQ(failed.load(), 0);
    // Exactly 0: a value of -1 would mean that both saves took the unit.
    EXPECT_DOUBLE_EQ(c().query(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = 'PH0001' AND LocationID = '20'"))
                         .valueAt(0, 0)
                         .toDouble(),
                     0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ChargePostingTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

// Stands after the instantiation and still runs on each backend, because GoogleTest expands a
// suite's parameters at start-up, when all its tests are registered.
TEST_P(ChargePostingTest, TheLineStoresEachValueInItsColumn)
{
    setCounter(3);
    // The line goes in once, with its slip number: the statement that posts
    // it reads the number the save has just taken, and no statement of the
    // save rewrites a line.
    QStringList sent;
    {
        // Records the text of the statements sent while the save runs. It ends with the block, so
        // the queries of the checks below are not recorded.
        const suite::db::StatementCheck watch([&](const QString& sql) { sent << sql; });
        EXPECT_EQ(post({{1, QStringLiteral("DI"), QStringLiteral("DI001"), qty("1.5"), money("15.02"), {}, money("10.01")}}),
                  QStringLiteral("C3F"));
    }
    const auto posting = std::find_if(sent.cbegin(), sent.cend(), [](const QString& sql) { return isChargeLinePosting(sql); });
    // Stops here when no posting statement was seen, since posting is read through the iterator
    // below.
    ASSERT_NE(posting, sent.cend());
    // Finding the counter table in the posting statement shows that the line gets its number there
    // and not in a later update.
    EXPECT_TRUE(posting->contains(QLatin1String("STATION..tbDietChargeSlip"))) << posting->toStdString();
    // The word boundary matters because case is ignored: without it the pattern would also match
    // the start of tbDietChargeSlip, and the normal update of the counter would be taken for a
    // rewritten line.
    const QRegularExpression rewrite(QStringLiteral("UPDATE STATION\\.\\.tbDietCharges\\b"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& sql : sent)
        EXPECT_FALSE(sql.contains(rewrite)) << sql.toStdString();
    // The values differ from column to column wherever they could be confused, such as DT for the
    // department and DI for the revenue code, so two swapped columns would show.
    const auto row = c().query(QStringLiteral("SELECT DepartmentID, RevenueID, IdNum, HospNum, ItemID, Quantity, Amount, RoomID, "
                                              "UserID, PatientType, TrayCode FROM STATION..tbDietCharges WHERE RefNum = 'C3F'"));
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(QStringLiteral("DepartmentID")), QStringLiteral("DT"));
    EXPECT_EQ(row.text(QStringLiteral("RevenueID")), QStringLiteral("DI"));
    EXPECT_EQ(row.text(QStringLiteral("IdNum")), idNum);
    EXPECT_EQ(row.text(QStringLiteral("HospNum")), hospNum);
    EXPECT_EQ(row.text(QStringLiteral("ItemID")), QStringLiteral("DI001"));
    EXPECT_DOUBLE_EQ(row.value(QStringLiteral("Quantity")).toDouble(), 1.5);
    EXPECT_EQ(Money::fromVariant(row.value(QStringLiteral("Amount"))).toString(), QStringLiteral("15.02"));
    EXPECT_EQ(row.text(QStringLiteral("RoomID")), room);
    EXPECT_EQ(row.text(QStringLiteral("UserID")), employee);
    EXPECT_EQ(row.text(QStringLiteral("PatientType")), QStringLiteral("I"));
    EXPECT_EQ(row.text(QStringLiteral("TrayCode")), QStringLiteral("2"));
    EXPECT_EQ(linesOf(QStringLiteral("C3F")), 1);
    // No line may be left under a reference that starts with # in place of a slip number.
    EXPECT_EQ(c().query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCharges WHERE RefNum LIKE '#%'")).recordCount(), 0);
}
