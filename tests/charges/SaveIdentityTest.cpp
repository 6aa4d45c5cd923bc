// A save cut off as it commits: the form cannot tell whether it landed, so
// it looks its identity up on the next session, and a second Save never
// posts the same charges twice.
#include "ChargesFixture.h"

#include "core/ChargeComponents.h"
#include "charges/ChargePosting.h"
#include "charges/frmCharging.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/SaveIdentity.h"
#include "suite/db/DbError.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace charges;
using suite::db::DbError;

// The helpers build the same two lines on every call, so two posts differ only in their token. The
// counts read what is stored now, so a test takes them before and after and compares the
// difference.
class ChargeSaveIdentity : public ChargesFixture {
protected:
    SlipHeader header(const QString& token)
    {
        SlipHeader h = slipHeader(QStringLiteral("SANTOS"), QStringLiteral("ANA"));
        h.saveToken = token;
        return h;
    }
    QList<SlipLine> lines()
    {
        // Amounts are in cents: 2 x 15600 = 31200 for the first line, 1 x 78000 for the second.
        // The "20" on the PH0001 line is the location whose stock onHand() reads.
        return {{1, QStringLiteral("DI"), QStringLiteral("DI001"), Quantity::whole(2), Money::fromCents(31200), {},
                 Money::fromCents(15600)},
                {2, QStringLiteral("PH"), QStringLiteral("PH0001"), Quantity::whole(1), Money::fromCents(78000),
                 QStringLiteral("20"), Money::fromCents(78000)}};
    }
    QString post(const QString& token) { return postChargeSlip(c(), drugComponent(), audit(), header(token), lines()); }
    int slipLines() { return count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbDietCharges WHERE HospNum = ?"), {hospNum}); }
    double onHand()
    {
        return c().query(QStringLiteral("SELECT OnHand FROM INVENTORY..tbinvent WHERE ItemID = 'PH0001' AND LocationID = '20'"))
            .valueAt(0, 0).toDouble();
    }
};

TEST_P(ChargeSaveIdentity, ASlipCutOffAtCommitIsFoundByItsIdentityAndNeverPostedTwice)
{
    // The counter fixes the references to come: at 41 the next slip is C41F and the counter moves
    // to 42.
    c().execute(QStringLiteral("UPDATE STATION..tbDietChargeSlip SET ChargeSlip = 41"));
    const int linesBefore = slipLines();
    const double stockBefore = onHand();
    const QString token = dietary::newSaveToken();

    // This applies to the next commit, so it stands directly before the post; a commit in between
    // would use it up.
    c().loseConnectionAfterNextCommit();
    try {
        post(token);
        // FAIL returns from the test, so the look-up below is never reached after a post that
        // reported success.
        FAIL() << "the commit should be reported as lost";
    } catch (const DbError& e) {
        // An unknown outcome is a different case from a plain failure: the slip may be stored
        // although the call threw, so only a look-up by token can settle it.
        EXPECT_TRUE(dietary::outcomeUnknown(e)) << e.description().toStdString();
    }
    // The next session finds the slip under its identity.
    const dietary::SaveLookUp found = dietary::lookUpSave(c(), token);
    EXPECT_EQ(found.outcome, dietary::SaveOutcome::Landed);
    EXPECT_EQ(found.reference, QStringLiteral("C41F"));

    // Saving the same lines again is refused with the slip that landed.
    try {
        // Only AlreadySaved is caught here. An unrelated database error leaves the block and fails
        // the test instead of passing for a refusal.
        post(token);
        FAIL() << "a second save of the same identity should be refused";
    } catch (const dietary::AlreadySaved& earlier) {
        EXPECT_EQ(earlier.reference, QStringLiteral("C41F"));
    }
    // One posting adds two lines and takes one PH0001 from stock. A second posting would show as
    // four lines, two off the stock and a counter of 43.
    EXPECT_EQ(slipLines(), linesBefore + 2);
    EXPECT_DOUBLE_EQ(onHand(), stockBefore - 1);
    EXPECT_EQ(counter(), 42);
    EXPECT_EQ(auditLines(QStringLiteral("Charge Patient%C41F%")), 1);

    // A save that failed before its commit is not found, and a new save of
    // the same identity then goes through.
    const QString other = dietary::newSaveToken();
    {
        // The guard makes the charge lines fail only while it lives. The inner block ends it
        // before the same token is posted again.
        const auto fail = failChargeLines();
        EXPECT_THROW(post(other), DbError);
    }
    EXPECT_EQ(dietary::lookUpSave(c(), other).outcome, dietary::SaveOutcome::NotLanded);
    // The number is still 42, so the failed save did not use up a slip number.
    EXPECT_EQ(post(other), QStringLiteral("C42F"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ChargeSaveIdentity, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

// The charge window after a save cut off at its commit.
class ChargeFormSaveIdentity : public ChargeSaveIdentity {
protected:
    // One entry box serves the successive cells, so its old text is selected first and the typing
    // replaces it. Return then enters the value and moves on.
    static void type(frmCharging& f, const QString& text)
    {
        f.txtEntry->selectAll();
        QTest::keyClicks(f.txtEntry, text);
        QTest::keyClick(f.txtEntry, Qt::Key_Return);
    }
    // Opens the window in list mode, types one DI001 line and runs `body`.
    void withLine(const std::function<void(frmCharging&)>& body)
    {
        // The handler is queued before showForm, which runs it while the window is open. It holds
        // `body` by reference, so it must have run before withLine returns.
        dialogs.modalHandlers << [&](QDialog* d) {
            auto* form = dynamic_cast<frmCharging*>(d);
            if (!form)
                return int(QDialog::Rejected);
            form->show();
            // The cell's rectangle is taken after show(), when the grid has been laid out; the
            // click on the department cell of the first row starts the entry.
            const QRect cell = form->grdTable->visualRect(form->grdTable->model()->index(0, colDepartment));
            QTest::mouseClick(form->grdTable->viewport(), Qt::LeftButton, {}, cell.center());
            type(*form, QStringLiteral("DI"));
            type(*form, QStringLiteral("DI001"));
            type(*form, QStringLiteral("1"));
            body(*form);
            return form->result();
        };
        dietary::showForm(dietary::forms::frmCharging,
                          {.IdNum = idNum, .PatientType = QStringLiteral("I"), .Listed = true, .Request = false});
    }
};

TEST_P(ChargeFormSaveIdentity, ASaveThatLandedAsTheConnectionDroppedSaysSoAndCloses)
{
    c().execute(QStringLiteral("UPDATE STATION..tbDietChargeSlip SET ChargeSlip = 41"));
    const int before = slipLines();
    withLine([&](frmCharging& f) {
        // The loss is set up only now, with the window open and its line typed, so the commit it
        // hits is that of the Save.
        c().loseConnectionAfterNextCommit();
        // The save reports success although its commit raised an error: the form looked its token
        // up and found the slip.
        EXPECT_TRUE(f.cmdSave_Click());
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    });
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("went through"))) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().endsWith(QStringLiteral("slip C41F."))) << dialogs.lastText().toStdString();
    EXPECT_EQ(slipLines(), before + 1);
}

TEST_P(ChargeFormSaveIdentity, WhileTheDatabaseIsAwayTheLinesStayAndASecondSaveDoesNotPostThemAgain)
{
    c().execute(QStringLiteral("UPDATE STATION..tbDietChargeSlip SET ChargeSlip = 41"));
    const int before = slipLines();
    withLine([&](frmCharging& f) {
        // The commit lands, but the session cannot be opened again yet.
        const QString file = c().sqlDatabase().databaseName();
        // A changed database name counts only when the connection is next opened. The current
        // session can still commit, and it is the reopening for the look-up that fails.
        c().sqlDatabase().setDatabaseName(QStringLiteral("/nonexistent-folder/none.sqlite"));
        c().loseConnectionAfterNextCommit();
        // With the outcome unknown the click returns false and the window is not accepted, so the
        // user keeps the lines and can press Save again.
        EXPECT_FALSE(f.cmdSave_Click());
        EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("cannot be told"))) << dialogs.lastText().toStdString();
        EXPECT_EQ(f.result(), int(QDialog::Rejected));
        // The line typed in row 0 of the model is row 1 here.
        EXPECT_EQ(f.grid().text(1, colCode), QStringLiteral("DI001")) << "the lines stay";

        // The database is back: Save finds the slip that landed.
        c().sqlDatabase().setDatabaseName(file);
        // ASSERT_TRUE returns from this lambda only; the checks after withLine still run.
        ASSERT_TRUE(c().reconnectIfBroken());
        // The second click has to use the token of the first. A fresh one would not find C41F and
        // would post the line again, giving two new lines and a counter of 43.
        EXPECT_TRUE(f.cmdSave_Click());
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    });
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("C41F"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(slipLines(), before + 1);
    EXPECT_EQ(counter(), 42);
}

// The test with the database away swaps the database name for a file path, which suits the SQLite
// backend.
INSTANTIATE_TEST_SUITE_P(SQLite, ChargeFormSaveIdentity, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);
