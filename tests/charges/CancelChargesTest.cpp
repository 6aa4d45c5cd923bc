/*
 * Posts charge slips with postChargeSlip and cancels their lines again. A cancel deletes nothing:
 * it adds a reversing line with the amount and quantity negated, and the slip total is the sum of
 * both. The first class calls cancelCharge directly and checks totals, stock, audit lines and
 * three cancels racing each other. The second, built on it, works the posted-charges window from
 * inside a modal handler. Lines are identified by EntryID, whose order puts the posted lines of a
 * slip before their reversals.
 */
#include "ChargesFixture.h"

#include "core/ChargeComponents.h"
#include "charges/ChargePosting.h"
#include "charges/ChargesQueries.h"
#include "charges/frmPostedCharges.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <thread>

using namespace charges;

class CancelChargesTest : public ChargesFixture {
protected:
    // Posts one slip for the fixture's patient and returns its number. Each line has quantity 2
    // and the given amount as its total; the last field gets half of it, so 0.10 gives 10 / 2 = 5
    // cents. Amounts must parse as money and should be even in cents, or the half times two no
    // longer gives the amount.
    QString post(const QList<std::pair<QString, QString>>& items, const QString& department = QStringLiteral("DI"),
                 const QString& location = QString())
    {
        SlipHeader h;
        h.idNum = idNum;
        h.hospNum = hospNum;
        h.room = room;
        h.patientType = QStringLiteral("I");
        h.trayCode = QStringLiteral("1");
        h.lastName = QStringLiteral("DELA CRUZ");
        h.firstName = QStringLiteral("JUAN");
        QList<SlipLine> lines;
        // Raised before use, so the lines of a slip are numbered from 1.
        int row = 0;
        for (const auto& [item, amount] : items)
            lines.append({++row, department, item, Quantity::whole(2), *Money::parse(amount), location,
                          Money::fromCents(Money::parse(amount)->cents() / 2)});
        return postChargeSlip(c(), drugComponent(), audit(), h, lines);
    }
    // Sorted by key, which is the order of entry: the posted lines come first, then the reversals
    // in the order of the cancels. The tests pick lines by position and depend on this.
    QList<qint64> linesOf(const QString& slip)
    {
        QList<qint64> keys;
        const auto rs = c().query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCharges WHERE RefNum = ? ORDER BY EntryID"), {slip});
        for (int r = 0; r < rs.recordCount(); ++r)
            keys << rs.valueAt(r, 0).toLongLong();
        return keys;
    }
    // Only the key is filled in, so cancelCharge has to find the amount, item and slip of the line
    // by itself. The fixture's connection and drug component are used unless a thread passes its
    // own.
    CancelResult cancel(qint64 key, suite::db::Connection* on = nullptr, Sorvanel::clsDrug* drug = nullptr)
    {
        PostedLine line;
        line.entryId = key;
        return cancelCharge(on ? *on : c(), drug ? *drug : drugComponent(), audit(),
                            {hospNum, idNum, room, QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"), QString()}, line);
    }
    QString total(const QString& slip) { return slipTotal(c(), hospNum, idNum, slip); }
};

TEST_P(CancelChargesTest, ReversedLinesTotalExactlyZeroAndNoLineIsReversedTwice)
{
    const QString slip = post({{QStringLiteral("DI001"), QStringLiteral("0.10")}, {QStringLiteral("DI002"), QStringLiteral("0.20")}});
    const auto keys = linesOf(slip);
    ASSERT_EQ(keys.size(), 2);
    // Ten and twenty cents are exactly thirty. Added as binary fractions, 0.1 and 0.2 would not
    // give exactly 0.3, and the reversals might not come out at zero.
    EXPECT_EQ(total(slip), QStringLiteral("0.30"));
    EXPECT_EQ(cancel(keys[0]), CancelResult::Cancelled);
    // The slip still totals 0.20 here, so the refusal comes from the line having been cancelled
    // and not from a slip at zero.
    EXPECT_EQ(cancel(keys[0]), CancelResult::AlreadyCancelled);
    EXPECT_EQ(cancel(keys[1]), CancelResult::Cancelled);
    EXPECT_EQ(total(slip), QStringLiteral("0.00"));
    // The first two keys are the posted lines; what follows are their reversals.
    const auto reversals = linesOf(slip).mid(2);
    ASSERT_EQ(reversals.size(), 2);
    // The slip is at 0.00 by now, yet the answer names the kind of line, so that test has to take
    // precedence over the total.
    EXPECT_EQ(cancel(reversals[0]), CancelResult::IsReversal);
    const auto rs = c().query(QStringLiteral("SELECT Amount, Quantity, ChargeType, UserID, TransDate FROM STATION..tbDietCharges "
                                             "WHERE EntryID = ?"),
                              {reversals[1]});
    EXPECT_EQ(Money::fromVariant(rs.value(QStringLiteral("Amount"))).toString(), QStringLiteral("-0.20"));
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("Quantity")).toDouble(), -2.0);
    EXPECT_EQ(rs.text(QStringLiteral("ChargeType")), QStringLiteral("C"));
    EXPECT_EQ(rs.text(QStringLiteral("UserID")), employee);
    EXPECT_EQ(rs.value(QStringLiteral("TransDate")).toDateTime(), QDateTime(today, QTime(9, 15)));
    // Four cancels were tried on this slip and two went through. The refused ones must leave no
    // audit line.
    EXPECT_EQ(auditLines(QStringLiteral("Canceled Charge of:  DELA CRUZ, JUAN with Item: % (") + slip + QStringLiteral(") %")), 2);
    // A slip at zero takes no further cancel, of any line.
    const QString other = post({{QStringLiteral("DI003"), QStringLiteral("5.00")}});
    EXPECT_EQ(cancel(linesOf(other)[0]), CancelResult::Cancelled);
    EXPECT_EQ(total(other), QStringLiteral("0.00"));
}

TEST_P(CancelChargesTest, AStockedLineGoesBackToStock)
{
    // Reads the stock anew at each call, for the same item and location that the slip below is
    // posted to.
    const auto onHand = [&] {
        return c().query(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = 'PH0002' AND LocationID = '20'"))
            .valueAt(0, 0)
            .toDouble();
    };
    const double before = onHand();
    const QString slip = post({{QStringLiteral("PH0002"), QStringLiteral("1780.00")}}, QStringLiteral("PH"), QStringLiteral("20"));
    // post() charges a quantity of 2, so two units leave the stock, and the cancel has to bring
    // back exactly those.
    EXPECT_DOUBLE_EQ(onHand(), before - 2);
    EXPECT_EQ(cancel(linesOf(slip)[0]), CancelResult::Cancelled);
    EXPECT_DOUBLE_EQ(onHand(), before);
    const auto card = c().query(QStringLiteral("SELECT RevenueID, TransType FROM INVENTORY..tbInvStockCard WHERE RefNum = ? ORDER BY EntryID"),
                                {slip});
    // In order of entry, row 0 is the issue and row 1 the return.
    ASSERT_EQ(card.recordCount(), 2);
    EXPECT_EQ(card.textAt(1, QStringLiteral("RevenueID")), QStringLiteral("PC")) << "a pharmacy line returns as PC";
    EXPECT_EQ(card.textAt(1, QStringLiteral("TransType")), QStringLiteral("C"));
    EXPECT_EQ(total(slip), QStringLiteral("0.00"));
}

TEST_P(CancelChargesTest, TwoWorkstationsCancellingOneLineReverseItOnce)
{
    if (GetParam() != testing_support::Backend::PostgreSQL)
        GTEST_SKIP() << "two server connections";
    const QString slip = post({{QStringLiteral("DI001"), QStringLiteral("120.00")}, {QStringLiteral("DI002"), QStringLiteral("180.00")}});
    const qint64 key = linesOf(slip)[0];
    // Atomic because the three threads count at the same time.
    std::atomic<int> cancelled{0}, refused{0}, failed{0};
    auto worker = [&] {
        try {
            // Each thread works on a connection and a drug component of its own, as a separate
            // workstation would. The connection is declared first and so is destroyed last, after
            // the component that uses it.
            auto own = suite::db::Connection::open(db->target());
            Sorvanel::clsDrug drug;
            drug.useConnection(own);
            const CancelResult r = cancel(key, own.get(), &drug);
            (r == CancelResult::Cancelled ? cancelled : refused)++;
        } catch (...) {
            // An exception that leaves a thread function ends the whole test program, so it is
            // counted here and checked after the joins.
            ++failed;
        }
    };
    // Three threads go for the same line: one has to win, and the other two have to be refused
    // without an error.
    std::thread a(worker), b(worker), d(worker);
    a.join();
    b.join();
    d.join();
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(cancelled.load(), 1);
    EXPECT_EQ(refused.load(), 2);
    // 120.00 + 180.00 - 120.00 = 180.00. A second reversal would bring the slip down to 60.00.
    EXPECT_EQ(total(slip), QStringLiteral("180.00"));
}

INSTANTIATE_TEST_SUITE_P(Backends, CancelChargesTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

// The posted-charges window; SQLite only.
class PostedChargesFormTest : public CancelChargesTest {
protected:
    // Opens the window and runs body while it is up, inside the handler that stands in for the
    // modal loop. The ran flag shows that the window really opened; without it, a window that did
    // not come up would let the test pass with its checks skipped.
    void withForm(const std::function<void(frmPostedCharges&)>& body)
    {
        bool ran = false;
        dialogs.modalHandlers << [&](QDialog* d) {
            auto* form = dynamic_cast<frmPostedCharges*>(d);
            EXPECT_NE(form, nullptr);
            if (form) {
                form->show();
                body(*form);
                ran = true;
            }
            return int(QDialog::Accepted);
        };
        dietary::showForm(dietary::forms::frmPostedCharges, {.IdNum = idNum});
        EXPECT_TRUE(ran);
    }
    // Finds the nth line of a slip, counted from 0, by the slip number in column 6. The count goes
    // down on matching rows only, because && skips it for the others: with nth = 1 the first match
    // lowers it to 0 and the second is returned. The result is -1 when there are too few.
    static int rowOf(frmPostedCharges& f, const QString& slip, int nth = 0)
    {
        for (int r = 0; r < f.flexCharge->rowCount(); ++r)
            if (f.flexCharge->item(r, 6)->text() == slip && nth-- == 0)
                return r;
        return -1;
    }
    // A real mouse click, so the window's own click handling runs. visualRect gives viewport
    // coordinates, which is why the event goes to the viewport and not to the table.
    static void click(frmPostedCharges& f, int row)
    {
        const QRect cell = f.flexCharge->visualRect(f.flexCharge->model()->index(row, 3));
        QTest::mouseClick(f.flexCharge->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_P(PostedChargesFormTest, CancelTestsTheSelectedLinesOwnSlipNotTheLastClickedTotal)
{
    c().execute(QStringLiteral("UPDATE STATION..tbDietUserSettings SET isCancelCharges = 1 WHERE EmpID = ?"), {employee});
    const QString open = post({{QStringLiteral("DI001"), QStringLiteral("100.00")}});
    const QString zero = post({{QStringLiteral("DI002"), QStringLiteral("50.00")}});
    cancel(linesOf(zero)[0]);
    dialogs.allowErrorBoxes = true; // the refusal carries the critical icon
    withForm([&](frmPostedCharges& f) {
        EXPECT_TRUE(f.cmdCancel->isEnabled());
        EXPECT_EQ(f.header.txtAdmNo->text(), idNum);
        click(f, rowOf(f, open));
        EXPECT_EQ(f.header.lblTotalAmount17->text(), QStringLiteral("100.00"));
        // The zero slip's line reached with the keyboard, without a click.
        f.flexCharge->setCurrentCell(rowOf(f, zero), 3);
        // The label still shows the 100.00 of the clicked slip while the selected line belongs to
        // the slip at zero. A test of the label would let this cancel through.
        f.cmdCancel->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Can't Cancel this Charges. The Total Amount is already Zero!"));
        // The reversing line is highlighted.
        EXPECT_EQ(f.flexCharge->item(rowOf(f, zero, 1), 3)->background().color(), QColor(0xDD, 0xF7, 0x28));
        click(f, rowOf(f, open));
        // The answer has to be waiting before the click, because the question comes up during it.
        dialogs.messageAnswers << QMessageBox::Yes;
        f.cmdCancel->click();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("The charge has been adjusted."));
        // The label has to follow the cancel at once, without another click: 100.00 - 100.00.
        EXPECT_EQ(f.header.lblTotalAmount17->text(), QStringLiteral("0.00"));
        f.cmdDone->click();
    });
    // Read from the database, so that a label set to zero without a stored reversal would be
    // noticed.
    EXPECT_EQ(total(open), QStringLiteral("0.00"));
}

TEST_P(PostedChargesFormTest, ALineThatCannotBeCancelledSaysSoWithoutAskingFirst)
{
    c().execute(QStringLiteral("UPDATE STATION..tbDietUserSettings SET isCancelCharges = 1 WHERE EmpID = ?"), {employee});
    // Two lines, so that after the first is cancelled the slip still totals 50.00 and the refusals
    // below cannot come from a slip at zero.
    const QString slip = post({{QStringLiteral("DI001"), QStringLiteral("100.00")}, {QStringLiteral("DI002"), QStringLiteral("50.00")}});
    cancel(linesOf(slip)[0]);
    withForm([&](frmPostedCharges& f) {
        // The cancelled line, then its reversing line: each refused at once.
        const struct {
            int row;
            const char* refusal;
        } cases[] = {{rowOf(f, slip, 0), "This charge has already been cancelled."},
                     {rowOf(f, slip, 2), "A cancelling line cannot be cancelled."}};
        for (const auto& [row, refusal] : cases) {
            // A missing line gives -1, which has no cell to click.
            ASSERT_GE(row, 0);
            dialogs.messages.clear();
            click(f, row);
            f.cmdCancel->click();
            // Exactly one message: a question before the refusal would make two.
            ASSERT_EQ(dialogs.messages.size(), 1) << refusal;
            EXPECT_EQ(dialogs.lastText(), QString::fromLatin1(refusal));
        }
        f.cmdDone->click();
    });
    EXPECT_EQ(total(slip), QStringLiteral("50.00"));
}

TEST_P(PostedChargesFormTest, NoCancelWithoutTheRight)
{
    c().execute(QStringLiteral("UPDATE STATION..tbDietUserSettings SET isCancelCharges = 0 WHERE EmpID = ?"), {employee});
    const QString slip = post({{QStringLiteral("DI001"), QStringLiteral("100.00")}});
    withForm([&](frmPostedCharges& f) {
        EXPECT_FALSE(f.cmdCancel->isEnabled());
        click(f, rowOf(f, slip));
        // The handler is called directly, past the disabled button, so it has to test the right
        // itself for the total to stay at 100.00.
        f.cmdCancel_Click(); // even when reached another way
    });
    EXPECT_EQ(total(slip), QStringLiteral("100.00"));
    // No patient: the window does not open.
    dialogs.messages.clear();
    // The session's patient is emptied as well as the number passed in, so the window cannot fall
    // back on the patient chosen before.
    dietary::session().strCurrentIdNum.clear();
    dietary::showForm(dietary::forms::frmPostedCharges, {.IdNum = dietary::session().strCurrentIdNum});
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No patient selected."));
}

INSTANTIATE_TEST_SUITE_P(SQLite, PostedChargesFormTest, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);
