// Posting the typed rows in one transaction, and cancelling a pending request.
#include "PharmacyFixture.h"
#include "pharmacy/PharmacyQueries.h"

#include "core/SaveIdentity.h"

namespace pharmacy_test {
namespace {

// Follows typed rows from the entry grid into the log book, and pending requests from the list to
// cancellation. SaveTest prepares a grid with complete and incomplete rows; its tests then post
// it, make a row fail, drop the connection at commit, or stop at the question or the password.
// CancelTest puts two pending requests in the table before the form opens and double-clicks them.
// Both compare the stored rows with what the form shows afterwards, since the two must agree
// whether the action succeeds or is refused.
class SaveTest : public PharmacyFixture {
protected:
    void SetUp() override
    {
        PharmacyFixture::SetUp();
        form = openForm();
        ASSERT_TRUE(form);
        // Row 1: an item; row 2: no dosage; row 3: a "00" item; row 4 empty.
        enter(form, QStringLiteral("12345"));
        enter(form, QStringLiteral("BID"));
        enter(form, QStringLiteral("4"));
        enter(form, QStringLiteral("FOR FEVER 'PRN'"));
        enter(form, QStringLiteral("PH0004"));
        // Jumps over column 3, the dosage, which leaves this row incomplete.
        form->mshflexEntry->setCurrentCell(1, 4);
        enter(form, QStringLiteral("2"));
        form->mshflexEntry->setCurrentCell(1, 6);
        enter(form, QString());
        ASSERT_EQ(form->entryRowCount(), 2);
        // Row 2 stays incomplete, so type row 3 below it by hand.
        form->mshflexEntry->insertRow(2);
        // insertRow creates no cell items, and item() returns null for such cells, so each of the
        // eight columns gets one here; column 0 carries the row number.
        for (int c = 0; c < 8; ++c)
            form->mshflexEntry->setItem(2, c, new QTableWidgetItem(c == 0 ? QStringLiteral("3") : QString()));
        form->mshflexEntry->setCurrentCell(2, 1);
        // For a "00" item the description and the amount are typed as well, whereas for 12345 only
        // dosage, quantity and remarks were entered. The form adds the empty fourth row itself,
        // hence the count of 4 in the tests that keep the grid.
        enter(form, QStringLiteral("00"));
        enter(form, QStringLiteral("O'BRIEN GAUZE 50%"));
        enter(form, QStringLiteral("OD"));
        enter(form, QStringLiteral("1/2"));
        enter(form, QStringLiteral("30"));
        ASSERT_TRUE(form->CompleteRow(0));
        ASSERT_FALSE(form->CompleteRow(1));
        ASSERT_TRUE(form->CompleteRow(2));
    }
    frmPHEntry* form = nullptr;
};

TEST_P(SaveTest, PostsTheCompleteRowsInOrderWithEveryValue)
{
    dialogs.textAnswers = {passwordOf(QStringLiteral("DIET01"))};
    form->cmdMedOption[0]->click();
    ASSERT_GE(dialogs.messages.size(), 2);
    EXPECT_EQ(dialogs.messages[0].text, "Proceed Request/s?");
    EXPECT_EQ(dialogs.messages[0].title, "Dietary Module");
    EXPECT_EQ(dialogs.lastText(), "Request successful. ");

    // Sorting by REQUESTNUM checks the order as well: request numbers must rise in the order of
    // the grid rows.
    const RecordSet rs = conn().query(QStringLiteral(
        "SELECT HOSPNUM, IDNUM, PATIENTTYPE, ITEMID, AMOUNT, QUANTITY, DOSAGEID, FREQUENCY, REQUESTDATE, REVENUEID, "
        "DOCTORID, ROUTE, USERID, REMARKS, DESCRIPTION, StationID, ISCHARGEABLE, HIDDEN, RECORDSTATUS "
        "FROM STATION..TBNURSELOGBOOK WHERE IDNUM = ? ORDER BY REQUESTNUM"), {kAdm});
    ASSERT_EQ(rs.recordCount(), 2);
    const QStringList columns{"HOSPNUM", "IDNUM", "PATIENTTYPE", "ITEMID", "AMOUNT", "QUANTITY", "DOSAGEID", "FREQUENCY",
                              "REVENUEID", "DOCTORID", "ROUTE", "USERID", "REMARKS", "DESCRIPTION", "StationID",
                              "ISCHARGEABLE", "HIDDEN", "RECORDSTATUS"};
    // The 50 for item 12345 was never typed, while the 30 for the "00" item was. The typed "1/2"
    // is stored as 0.5. HIDDEN is "0" for the first item and empty for the "00" item.
    const QList<QStringList> expected{
        {kHosp, kAdm, "I", "12345", "50", "4", "BID", " ", "PH", "D001", " ", "DIET01", "FOR FEVER 'PRN'",
         "PARACETAMOL 500MG TAB", "DIETARY", "Y", "0", ""},
        {kHosp, kAdm, "I", "00", "30", "0.5", "OD", " ", "PH", "D001", " ", "DIET01", "", "O'BRIEN GAUZE 50%", "DIETARY",
         "Y", "", ""}};
    for (int r = 0; r < 2; ++r) {
        QStringList got;
        // Comparing display text lets one list cover text, numbers and nulls; the null
        // RECORDSTATUS shows as "".
        for (const QString& c : columns)
            got << suite::db::RecordSet::displayText(rs.valueAt(r, c));
        EXPECT_EQ(got, expected[r]);
        // The request time comes from the running clock, so it is left out of the exact comparison
        // and may differ by up to 60 seconds.
        EXPECT_LE(qAbs(rs.valueAt(r, "REQUESTDATE").toDateTime().secsTo(QDateTime::currentDateTime())), 60);
    }

    // The incomplete row stays for another try; the lists show the new requests.
    ASSERT_EQ(form->entryRowCount(), 1);
    // The remaining row was number 2 and is renumbered once the posted rows are gone.
    EXPECT_EQ(form->cellText(0, 0), "1");
    EXPECT_EQ(form->cellText(0, 1), "PH0004");
    EXPECT_EQ(form->SSTab1->currentIndex(), 0);
    // Index 1 is the pending list; it is refreshed although the form stays on the entry tab.
    EXPECT_EQ(form->mshflexProcessed[1]->rowCount(), 2);
    EXPECT_EQ(form->mshflexProcessed[1]->item(0, 1)->text(), "PARACETAMOL 500MG TAB");
    EXPECT_EQ(form->txtSname->text(), "DELA ROSA");
}

TEST_P(SaveTest, AFailingRowPostsNothingAndKeepsTheGrid)
{
    dialogs.textAnswers = {passwordOf(QStringLiteral("DIET01"))};
    // Set on the cell item directly instead of being entered through the form. The bad row comes
    // after a good one, so finding no rows at all shows that the first insert was rolled back.
    form->mshflexEntry->item(2, 4)->setText(QStringLiteral("1//2")); // the procedure refuses it
    form->cmdMedOption[0]->click();
    EXPECT_TRUE(dialogs.lastText().startsWith("Error While Posting Request  ")) << dialogs.lastText().toStdString();
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(logbookRows(), 0);
    EXPECT_EQ(form->entryRowCount(), 4);
    EXPECT_EQ(form->cellText(0, 1), "12345");
}

// A post whose commit lands as the connection drops is found by its identity:
// the form says so and takes the rows off, and the same post is never made
// twice.
TEST_P(SaveTest, APostCutOffAtCommitIsFoundByItsIdentity)
{
    dialogs.textAnswers = {passwordOf(QStringLiteral("DIET01"))};
    // The rows are stored, yet the caller sees a failure. Simply reporting an error would invite
    // the user to post them again, so the form has to look the save up first.
    conn().loseConnectionAfterNextCommit();
    form->cmdMedOption[0]->click();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("went through"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(logbookRows(), 2);
    // The lowest number belongs to the first posted row, and the message has to name it.
    const QString numbers = conn().query(QStringLiteral("SELECT MIN(REQUESTNUM) FROM STATION..TBNURSELOGBOOK")).valueAt(0, 0).toString();
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("request ") + numbers)) << dialogs.lastText().toStdString();
    EXPECT_EQ(form->entryRowCount(), 1) << "the posted rows are taken off";

    // The same identity posted again is refused with the numbers it landed under.
    pharmacy::RequestPosting p;
    p.hospNum = kHosp;
    p.idNum = kAdm;
    p.itemCode = QStringLiteral("12345");
    p.quantity = QStringLiteral("1");
    const QString token = dietary::newSaveToken();
    // The first call with a new token posts normally; only the repeat is refused, and lookUpSave
    // then returns the same reference as the first call.
    const QString first = pharmacy::postRequests(conn(), {p}, token);
    EXPECT_THROW(pharmacy::postRequests(conn(), {p}, token), dietary::AlreadySaved);
    EXPECT_EQ(dietary::lookUpSave(conn(), token).reference, first);
    // Two rows from the form and one from the first direct post; the refused repeat adds none.
    EXPECT_EQ(logbookRows(), 3);
}

TEST_P(SaveTest, NoPostingWithoutTheRightPasswordOrAfterCancel)
{
    dialogs.textAnswers = {QStringLiteral("wrong")};
    form->cmdMedOption[0]->click();
    EXPECT_EQ(dialogs.lastText(), "Proceed Request/s?"); // silent stop
    // This time the question itself is declined, so posting stops there.
    dialogs.messageAnswers = {QMessageBox::Cancel};
    form->cmdMedOption[0]->click();
    EXPECT_EQ(logbookRows(), 0);
    EXPECT_EQ(form->entryRowCount(), 4);
}

TEST_P(SaveTest, NothingCompleteIsSaidAndTheGridStays)
{
    // Clears the dosage of both complete rows; the row between them never had one, so no row is
    // left to post.
    for (int r : {2, 0}) {
        form->mshflexEntry->item(r, 3)->setText(QString());
    }
    form->cmdMedOption[0]->click();
    EXPECT_EQ(dialogs.lastText(), "There is no complete request to post: nothing was posted.");
    EXPECT_EQ(logbookRows(), 0);
    EXPECT_EQ(form->entryRowCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

class CancelTest : public PharmacyFixture {
protected:
    void SetUp() override
    {
        PharmacyFixture::SetUp();
        // Inserted before the form opens so that its lists load them. Both rows share time and
        // department, and the tests rely on 12345 being listed first.
        for (const char* item : {"12345", "12346"})
            conn().execute(QStringLiteral("INSERT INTO STATION..TBNURSELOGBOOK (IDNUM, ITEMID, DESCRIPTION, REVENUEID, "
                                          "REQUESTDATE, StationID) VALUES (?, ?, ?, 'PH', ?, 'DIETARY')"),
                           {kAdm, QString::fromLatin1(item), QString::fromLatin1(item), kNow});
        form = openForm();
        ASSERT_TRUE(form);
        form->SSTab1->setCurrentIndex(1);
    }
    void doubleClickPending(int row)
    {
        // visualItemRect gives viewport coordinates, so the mouse events go to the viewport and
        // not to the grid itself.
        QTableWidget* grid = form->mshflexProcessed[1];
        const QRect cell = grid->visualItemRect(grid->item(row, 1));
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QString statusOf(const char* item)
    {
        // COALESCE turns a null status into an empty string, so "" stands for pending in the
        // tests.
        return conn().query(QStringLiteral("SELECT COALESCE(RECORDSTATUS, '') AS S FROM STATION..TBNURSELOGBOOK "
                                           "WHERE ITEMID = ?"), {QString::fromLatin1(item)}).text("S");
    }
    frmPHEntry* form = nullptr;
};

TEST_P(CancelTest, DoubleClickCancelsAPendingRequestAfterYes)
{
    ASSERT_EQ(form->mshflexProcessed[1]->rowCount(), 2);
    // Answering No must leave the row pending, which lets the second double-click hit the same
    // request.
    dialogs.messageAnswers = {QMessageBox::No};
    doubleClickPending(0);
    EXPECT_EQ(dialogs.lastText(), "Are you sure you want to Cancel this request?");
    EXPECT_EQ(statusOf("12345"), "");

    dialogs.messageAnswers = {QMessageBox::Yes};
    doubleClickPending(0);
    EXPECT_EQ(statusOf("12345"), "R");
    EXPECT_EQ(statusOf("12346"), "");
    ASSERT_EQ(form->mshflexProcessed[1]->rowCount(), 1);
    EXPECT_EQ(form->mshflexProcessed[1]->item(0, 5)->text(), "12346");
    EXPECT_FALSE(form->mshflexProcessed[0]->isEnabled()); // a cancelled request is not processed either
}

TEST_P(CancelTest, ARequestProcessedMeanwhileIsNotCancelled)
{
    // Changes the status behind the open form, whose pending list still shows the row. The cancel
    // must check the stored status and leave the X in place.
    conn().execute(QStringLiteral("UPDATE STATION..TBNURSELOGBOOK SET RECORDSTATUS = 'X' WHERE ITEMID = '12345'"));
    dialogs.messageAnswers = {QMessageBox::Yes};
    doubleClickPending(0);
    EXPECT_EQ(dialogs.lastText(), "This request was processed or cancelled meanwhile: nothing was cancelled.");
    EXPECT_EQ(statusOf("12345"), "X");
    // The lists are reloaded even though the cancel was refused: 12345 moves from pending to
    // processed.
    EXPECT_EQ(form->mshflexProcessed[1]->rowCount(), 1);
    EXPECT_EQ(form->mshflexProcessed[0]->item(0, 5)->text(), "12345");
}

INSTANTIATE_TEST_SUITE_P(Backends, CancelTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
} // namespace pharmacy_test
