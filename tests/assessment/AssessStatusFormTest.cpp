/*
 * Drives the assessment status list as a clerk would: pick a row, revoke or reprint it, search by
 * name or number. Each test starts from three saved assessments whose statuses are set in the
 * table before the form is built, so the list opens on open, paid and revoked entries. Clicks and
 * keys go to the form, its message boxes are answered from the scripted dialogs, and the outcome
 * is read back from the database, the audit log and the reloaded grid. The last test checks the
 * reprint title rule by itself, without form or database.
 */
#include "AssessmentFixture.h"

#include "assessment/AssessmentListGrid.h"
#include "assessment/frmAssessStatus.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace assessment_tests;
using namespace charges::assessment;

namespace {

// Three saved assessments: DT57 (open, two lines), DT58 paid, DT59 revoked.
class AssessStatusForm : public AssessmentTest {
protected:
    // The order matters. The counter stands at 57, so the three saves take DT57, DT58 and DT59 in
    // turn; the statuses are then changed by those numbers, and the form comes last so that it
    // loads the finished rows. The grid holds four rows, 2 + 1 + 1, because the blank line in
    // threeLines() is not stored.
    void SetUp() override
    {
        AssessmentTest::SetUp();
        save(c(), threeLines(), audit());
        Assessment paid = threeLines();
        paid.patientName = QStringLiteral("REYES, ANA");
        paid.lines.resize(1);
        save(c(), paid, audit());
        Assessment revoked = paid;
        revoked.patientName = QStringLiteral("SY, BEN");
        save(c(), revoked, audit());
        c().execute(QStringLiteral("UPDATE STATION..tbDietCashAssessment SET Status = 'OR777' WHERE RefNum = 'DT58'"));
        c().execute(QStringLiteral("UPDATE STATION..tbDietCashAssessment SET Status = 'REVOKED' WHERE RefNum = 'DT59'"));
        form = std::make_unique<frmAssessStatus>();
        form->show();
    }
    // The form is destroyed before the base class resets the program state and, later, lets go of
    // the database.
    void TearDown() override
    {
        form.reset();
        AssessmentTest::TearDown();
    }

    AssessmentListGrid* grid() { return form->grid(); }
    QPushButton* button(const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); }
    QLineEdit* box(const char* name) { return form->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // Column 5 holds the number and column 4 the item. Without an item the first row of that
    // number is taken, which matters for DT57 with its two rows. Gives -1 when nothing matches.
    int rowOf(const QString& refNum, const QString& particular = QString())
    {
        for (int r = 0; r < grid()->boundRows(); ++r)
            if (grid()->cell(r, 5) == refNum && (particular.isEmpty() || grid()->cell(r, 4) == particular))
                return r;
        return -1;
    }
    // A real mouse click, so selection and button states change the way they do for a user.
    // visualRect() answers in viewport coordinates, hence the click goes to the viewport and not
    // to the grid.
    void click(int row)
    {
        const QRect cell = grid()->visualRect(grid()->model()->index(row, 2));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Needs number and item together, since the lines of one assessment share a RefNum and each
    // has its own status.
    QString status(const QString& refNum, const QString& item)
    {
        return c().query(QStringLiteral("SELECT Status FROM STATION..tbDietCashAssessment WHERE RefNum = ? AND ItemID = ?"), {refNum, item})
            .text("Status");
    }

    std::unique_ptr<frmAssessStatus> form;
};

TEST_P(AssessStatusForm, RevokeRefusesWhatIsNotAnOpenEntry)
{
    EXPECT_FALSE(button("cmdRevoke")->isEnabled());
    EXPECT_FALSE(button("cmdReprint")->isEnabled());
    EXPECT_EQ(grid()->boundRows(), 4);

    struct Case {
        QString refNum;
        QString message;
    };
    const QList<Case> cases{
        {"DT58", "Unable to Revoke, this assessment entry is already paid"},
        {"DT59", "Unable to Revoke. This assessment entry is already revoked."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.refNum.toStdString());
        click(rowOf(k.refNum));
        // Revoke is enabled for paid and revoked rows too; the refusal comes on the click. click()
        // does nothing on a disabled button, so without this check a stale message could be
        // compared.
        ASSERT_TRUE(button("cmdRevoke")->isEnabled());
        button("cmdRevoke")->click();
        EXPECT_EQ(dialogs.lastText(), k.message);
        EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Information"));
    }
    // With no entry selected the revoke is refused, not run with an empty key.
    grid()->clearSelection();
    button("cmdRevoke")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No selected assessment entry to be revoked."));
    EXPECT_EQ(status(QStringLiteral("DT58"), QStringLiteral("DI001")), QStringLiteral("OR777"));
    EXPECT_EQ(auditRemarks().size(), 3); // the three saves only
}

TEST_P(AssessStatusForm, RevokeAsksFirstAndRevokesOneLineWithItsAuditLine)
{
    click(rowOf(QStringLiteral("DT57"), QStringLiteral("ENSURE 400G")));
    // Assigning replaces the queued answers instead of adding to them, so nothing left over from
    // an earlier step can answer this question.
    dialogs.messageAnswers = {QMessageBox::No};
    button("cmdRevoke")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Are you sure to revoke the assessment entry?"));
    EXPECT_EQ(status(QStringLiteral("DT57"), QStringLiteral("PH0001")), QStringLiteral("OPEN"));
    EXPECT_EQ(auditRemarks().size(), 3);

    dialogs.messageAnswers = {QMessageBox::Yes};
    QTest::keyClick(grid(), Qt::Key_Return); // Enter in the grid revokes too
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Assessment has been revoked."));
    EXPECT_EQ(status(QStringLiteral("DT57"), QStringLiteral("PH0001")), QStringLiteral("REVOKED"));
    // The other line of DT57 stays open: a revoke reaches one item and not the whole number.
    EXPECT_EQ(status(QStringLiteral("DT57"), QStringLiteral("DI001")), QStringLiteral("OPEN"));
    EXPECT_EQ(auditRemarks().last(), QStringLiteral("Canceled Charge of:  DELA CRUZ, JUAN with Item: ENSURE 400G (DT57) "));
    // The list is loaded again and shows the new status; the buttons stay enabled.
    EXPECT_EQ(grid()->cell(rowOf(QStringLiteral("DT57"), QStringLiteral("ENSURE 400G")), 9), QStringLiteral("REVOKED"));
    EXPECT_TRUE(button("cmdRevoke")->isEnabled());
}

TEST_P(AssessStatusForm, AnEntryPaidSinceTheListWasLoadedIsNotRevoked)
{
    click(rowOf(QStringLiteral("DT57"), QStringLiteral("NUTRITION CONSULT")));
    // The cashier takes the payment at another workstation.
    auto cashier = Connection::open(db->target());
    // A second connection changes the row behind the form's back, so the grid still shows the old
    // status when Revoke is pressed. The refusal after Yes shows that the status is checked again
    // in the table, and the list is then reloaded with OR900.
    cashier->execute(QStringLiteral("UPDATE STATION..tbDietCashAssessment SET Status = 'OR900' WHERE RefNum = 'DT57' AND ItemID = 'DI001'"));
    dialogs.messageAnswers = {QMessageBox::Yes};
    button("cmdRevoke")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Unable to Revoke, this assessment entry is already paid"));
    EXPECT_EQ(status(QStringLiteral("DT57"), QStringLiteral("DI001")), QStringLiteral("OR900"));
    EXPECT_EQ(auditRemarks().size(), 3);
    EXPECT_EQ(grid()->cell(rowOf(QStringLiteral("DT57"), QStringLiteral("NUTRITION CONSULT")), 9), QStringLiteral("OR900"));
}

TEST_P(AssessStatusForm, EnterSearchesAndTypingShowsTheFullListAgain)
{
    QTest::keyClicks(box("txtLastname"), QStringLiteral("re'y"));
    EXPECT_EQ(box("txtLastname")->text(), QStringLiteral("rey")); // the apostrophe is dropped
    EXPECT_EQ(grid()->boundRows(), 4);
    QTest::keyClick(box("txtLastname"), Qt::Key_Return);
    ASSERT_EQ(grid()->boundRows(), 1);
    EXPECT_EQ(grid()->cell(0, 2), QStringLiteral("REYES, ANA"));
    // One more letter brings back all four rows but keeps the text. Filtering waits for Enter, so
    // what is typed and what is listed can differ until then.
    QTest::keyClicks(box("txtLastname"), QStringLiteral("e"));
    EXPECT_EQ(grid()->boundRows(), 4);
    EXPECT_EQ(box("txtLastname")->text(), QStringLiteral("reye"));

    QTest::keyClicks(box("txtSearchRefnum"), QStringLiteral("DT57"));
    // Key_Enter is the keypad key and Key_Return the main one; Qt reports them separately, and the
    // search has to answer to both.
    QTest::keyClick(box("txtSearchRefnum"), Qt::Key_Enter);
    EXPECT_EQ(grid()->boundRows(), 2);
    box("txtSearchRefnum")->setText(QStringLiteral("DT1"));
    QTest::keyClick(box("txtSearchRefnum"), Qt::Key_Return);
    EXPECT_EQ(grid()->boundRows(), 0); // no hit: an empty grid, no message
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(AssessStatusForm, ASearchWithoutHitsKeepsTheHeadingsAndLeavesNothingToReprintOrRevoke)
{
    click(rowOf(QStringLiteral("DT57")));
    ASSERT_TRUE(button("cmdRevoke")->isEnabled());
    QStringList headings;
    for (int col = 0; col < grid()->model()->columnCount(); ++col)
        if (!grid()->isColumnHidden(col))
            headings << grid()->model()->headerData(col, Qt::Horizontal).toString();
    // Guards the comparison below: two sets of blank headings would be equal and prove nothing.
    ASSERT_FALSE(headings.join(QString()).trimmed().isEmpty());

    QTest::keyClicks(box("txtLastname"), QStringLiteral("zz"));
    QTest::keyClick(box("txtLastname"), Qt::Key_Return);
    ASSERT_EQ(grid()->boundRows(), 0);
    QStringList shown;
    for (int col = 0; col < grid()->model()->columnCount(); ++col)
        if (!grid()->isColumnHidden(col))
            shown << grid()->model()->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(shown, headings);
    EXPECT_FALSE(button("cmdReprint")->isEnabled());
    EXPECT_FALSE(button("cmdRevoke")->isEnabled());
}

TEST_P(AssessStatusForm, ReprintWithoutAnEntryIsRefused)
{
    // With no row selected the button is disabled and click() would be ignored. Enabling it by
    // hand reaches the check inside the handler.
    button("cmdReprint")->setEnabled(true);
    button("cmdReprint")->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No selected charge to be reprinted."));
}

TEST(AssessmentRules, ReprintTitleFollowsTheStatus)
{
    struct Case {
        QString status, title;
    };
    // A status starting with OR counts as paid and is repeated in the title, OPEN and PENDING give
    // the plain slip number, and an empty status or the word Status gives no title at all.
    const QList<Case> cases{
        {"OR12345", "Dietary Slip status Paid :  OR12345"},
        {"REVOKED", "Dietary Slip status Revoked"},
        {"OPEN", "Dietary Slip No. DT57"},
        {"PENDING", "Dietary Slip No. DT57"},
        {"", ""},
        {"Status", ""},
    };
    for (const Case& k : cases)
        EXPECT_EQ(reprintTitle(k.status, QStringLiteral("DT57")), k.title) << k.status.toStdString();
}

INSTANTIATE_TEST_SUITE_P(SQLiteOnly, AssessStatusForm, ::testing::Values(Backend::SQLite), testing_support::backendName);

} // namespace
