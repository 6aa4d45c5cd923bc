// The entry grid driven through its editor: growth, Enter routing, Home/End,
// F3 and Delete, and the code, dosage and quantity steps.
#include "PharmacyFixture.h"
#include "suite/components/CodePickList.h"

namespace pharmacy_test {
namespace {

class EntryGridTest : public PharmacyFixture {
protected:
    void SetUp() override
    {
        PharmacyFixture::SetUp();
        form = openForm();
        ASSERT_TRUE(form);
    }
    // A complete "00" row typed into the current row.
    void freeRow(const QString& name, const QString& amount = QStringLiteral("15"))
    {
        enter(form, QStringLiteral("00"));
        enter(form, name);
        enter(form, QStringLiteral("OD"));
        enter(form, QStringLiteral("2"));
        enter(form, amount);
        enter(form, QString()); // Remarks: on to the next row
    }
    frmPHEntry* form = nullptr;
};

TEST_P(EntryGridTest, RowsGrowWhenTheLastRowIsCompleteAndEnterRoutesByColumn)
{
    EXPECT_EQ(current(form), QPoint(0, 1));
    EXPECT_TRUE(form->txtEntry->isVisible());
    EXPECT_EQ(form->lblMessage->text(), "Type Item Code or first 4 letters of Item Name then Press <Enter>....");

    enter(form, QStringLiteral("12345"));
    EXPECT_EQ(row(form, 0).mid(1), (QStringList{"12345", "PARACETAMOL 500MG TAB", "", "", "12.5", "", "0"}));
    EXPECT_EQ(current(form), QPoint(0, 3)); // the description is fixed now
    enter(form, QStringLiteral("bid"));
    EXPECT_EQ(form->cellText(0, 3), "BID");
    EXPECT_EQ(form->cellText(0, 4), "2");
    EXPECT_EQ(form->entryRowCount(), 2); // complete: frequency as quantity, price as amount
    EXPECT_EQ(form->cellText(1, 0), "2");
    EXPECT_EQ(current(form), QPoint(0, 4));
    enter(form, QStringLiteral("4"));
    EXPECT_EQ(form->cellText(0, 5), "50");
    EXPECT_EQ(current(form), QPoint(0, 6)); // Amount is fixed on an item row
    form->txtEntry->clear();
    QTest::keyClicks(form->txtEntry, QStringLiteral("after meals"));
    EXPECT_EQ(form->txtEntry->text(), "AFTER MEALS");
    QTest::keyClick(form->txtEntry, Qt::Key_Return);
    EXPECT_EQ(form->cellText(0, 6), "AFTER MEALS");
    EXPECT_EQ(current(form), QPoint(1, 1));
    EXPECT_EQ(form->entryRowCount(), 2);

    // Quantity changed again: the amount follows the unit price, not the old amount.
    form->mshflexEntry->setCurrentCell(0, 4);
    enter(form, QStringLiteral("2"));
    EXPECT_EQ(form->cellText(0, 5), "25");

    // On a "00" row the description and the amount take typing.
    form->mshflexEntry->setCurrentCell(1, 1);
    enter(form, QStringLiteral("00"));
    EXPECT_EQ(current(form), QPoint(1, 2));
    enter(form, QStringLiteral("cotton balls"));
    enter(form, QStringLiteral("OD"));
    enter(form, QStringLiteral("1/2"));
    EXPECT_EQ(current(form), QPoint(1, 5));
    EXPECT_EQ(form->cellText(1, 5), "");
    enter(form, QStringLiteral("abc")); // letters never reach a numeric column
    EXPECT_EQ(form->cellText(1, 5), "");
    EXPECT_EQ(dialogs.lastText(), "Amount should be a number, zero or more!");
    enter(form, QStringLiteral("35"));
    EXPECT_EQ(form->cellText(1, 5), "35");
    EXPECT_EQ(form->entryRowCount(), 3);

    // Leaving an incomplete row adds nothing; completing an earlier row with
    // the last row incomplete adds nothing either.
    enter(form, QStringLiteral("00"));
    form->mshflexEntry->setCurrentCell(0, 6);
    EXPECT_EQ(form->entryRowCount(), 3);
    enter(form, QStringLiteral("WITH WATER"));
    EXPECT_EQ(form->entryRowCount(), 3);
    EXPECT_EQ(current(form), QPoint(1, 1));
}

TEST_P(EntryGridTest, HomeEndUpDownStayInBounds)
{
    enter(form, QStringLiteral("12345"));
    struct Case { int row, column; Qt::Key key; QPoint expected; };
    const QList<Case> cases{
        {0, 3, Qt::Key_Home, {0, 1}}, // skips the fixed description
        {0, 1, Qt::Key_Home, {0, 1}},
        {0, 4, Qt::Key_End, {0, 4}},  // Amount fixed, Remarks past the bound
        {0, 1, Qt::Key_End, {0, 3}},
        {0, 6, Qt::Key_End, {0, 6}},
        {0, 3, Qt::Key_Up, {0, 3}},
        {0, 3, Qt::Key_Down, {0, 3}}, // one row only
    };
    for (const Case& c : cases) {
        form->mshflexEntry->setCurrentCell(c.row, c.column);
        QTest::keyClick(form->txtEntry, c.key);
        EXPECT_EQ(current(form), c.expected) << c.column << " key " << c.key;
    }
    // A "00" row: End from Quantity reaches Amount.
    form->mshflexEntry->setCurrentCell(0, 1);
    enter(form, QStringLiteral("00"));
    form->mshflexEntry->setCurrentCell(0, 4);
    QTest::keyClick(form->txtEntry, Qt::Key_End);
    EXPECT_EQ(current(form), QPoint(0, 5));
    form->txtEntry->clear();
    QTest::keyClicks(form->txtEntry, QStringLiteral("x1/2"));
    EXPECT_EQ(form->txtEntry->text(), "1/2");
}

TEST_P(EntryGridTest, F3AndDeleteKeepRowsNumberedOneByOne)
{
    freeRow(QStringLiteral("A"));
    freeRow(QStringLiteral("B"));
    freeRow(QStringLiteral("C"));
    ASSERT_EQ(form->entryRowCount(), 4);

    // F3 on the status tab does nothing to the grid.
    form->SSTab1->setCurrentIndex(1);
    form->mshflexEntry->setCurrentCell(1, 1);
    QTest::keyClick(form->txtEntry, Qt::Key_F3);
    EXPECT_EQ(form->entryRowCount(), 4);

    form->SSTab1->setCurrentIndex(0);
    form->mshflexEntry->setCurrentCell(1, 1);
    QTest::keyClick(form->txtEntry, Qt::Key_F3);
    ASSERT_EQ(form->entryRowCount(), 3);
    EXPECT_EQ(form->cellText(1, 2), "C");
    EXPECT_EQ((QStringList{form->cellText(0, 0), form->cellText(1, 0), form->cellText(2, 0)}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(current(form), QPoint(2, 1));
    freeRow(QStringLiteral("D"));
    EXPECT_EQ(form->cellText(3, 0), "4");

    // F3 on row 1 empties it and keeps it.
    form->mshflexEntry->setCurrentCell(0, 3);
    QTest::keyClick(form->txtEntry, Qt::Key_F3);
    EXPECT_EQ(row(form, 0), (QStringList{"1", "", "", "", "", "", "", ""}));
    EXPECT_EQ(form->entryRowCount(), 4);

    // Delete: an empty row is refused, No keeps, Yes removes and renumbers.
    form->mshflexEntry->setCurrentCell(0, 1);
    form->cmdMedOption[2]->click();
    EXPECT_EQ(dialogs.lastText(), "Row cannot be deleted because there are no entries yet.");
    form->mshflexEntry->setCurrentCell(1, 1);
    dialogs.messageAnswers = {QMessageBox::No};
    form->cmdMedOption[2]->click();
    EXPECT_EQ(form->entryRowCount(), 4);
    dialogs.messageAnswers = {QMessageBox::Yes};
    form->cmdMedOption[2]->click();
    EXPECT_EQ(form->entryRowCount(), 3);
    EXPECT_EQ(form->cellText(1, 2), "D");
    EXPECT_EQ((QStringList{form->cellText(0, 0), form->cellText(1, 0), form->cellText(2, 0)}), (QStringList{"1", "2", "3"}));
}

TEST_P(EntryGridTest, CodeStepTable)
{
    dialogs.allowErrorBoxes = false;
    addItem(QStringLiteral("77777"), QStringLiteral("EMPTY SHELF"), 5, 0);
    enter(form, QStringLiteral("12346")); // another row holds this code later
    form->mshflexEntry->setCurrentCell(0, 1);

    struct Case {
        const char* typed;
        QString message;
        QString codeCell; // after the step, on a fresh row
        bool accepted;
    };
    const QList<Case> cases{
        {"99999", "Code Not Exists!", "99999", false},
        {"PH0006", "Record is inactive...please reenter...", "PH0006", false},
        {"77777", "EMPTY SHELF has no stocks left. The system can't process the specified item.", "77777", false},
        {"PH0005", "PEPTAMEN 400G has no stocks left. The system can't process the specified item.", "PH0005", false},
        {"12346", "Can't Request the Same Medicine!", "12346", false},
        {"12345", "", "12345", true},
        {"ph0001", "", "PH0001", true}, // a letter code is found through the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh second row for each case.
        while (form->entryRowCount() > 1) {
            form->mshflexEntry->setCurrentCell(1, 1);
            QTest::keyClick(form->txtEntry, Qt::Key_F3);
        }
        form->mshflexEntry->insertRow(1);
        for (int col = 0; col < 8; ++col)
            form->mshflexEntry->setItem(1, col, new QTableWidgetItem);
        form->mshflexEntry->setCurrentCell(1, 1);
        dialogs.messages.clear();
        enter(form, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialogs.messages.isEmpty() ? QString() : dialogs.messages.first().text, c.message);
        EXPECT_EQ(form->cellText(1, 1), c.codeCell);
        EXPECT_EQ(form->cellText(1, 7), c.accepted ? "0" : "");
        if (!c.accepted) {
            // A refused code never makes the row postable.
            form->mshflexEntry->item(1, 3)->setText(QStringLiteral("OD"));
            form->mshflexEntry->item(1, 4)->setText(QStringLiteral("1"));
            form->mshflexEntry->item(1, 5)->setText(QStringLiteral("1"));
            EXPECT_FALSE(form->CompleteRow(1));
        }
    }
}

TEST_P(EntryGridTest, NamePrefixOpensThePickListWithTheTypedText)
{
    QString shownText;
    int shownRows = -1;
    dialogs.modalHandlers = {[&](QDialog* d) {
        auto* list = static_cast<suite::components::CodePickList*>(d);
        shownText = list->searchBox()->text();
        shownRows = list->list()->rowCount();
        return int(QDialog::Rejected);
    }};
    enter(form, QStringLiteral("para"));
    EXPECT_EQ(dialogs.modalNames, QStringList{"frmListDrugs"});
    EXPECT_EQ(shownText, "PARA");
    EXPECT_EQ(shownRows, 2);
    EXPECT_EQ(form->cellText(0, 1), "PARA"); // cancelled: the typed text stays, nothing else
    EXPECT_EQ(form->cellText(0, 2), "");
    EXPECT_FALSE(form->CompleteRow(0));

    // "_" and "'" match themselves only.
    for (const auto& [typed, rows] : {std::pair{QStringLiteral("PARA_"), 0}, std::pair{QStringLiteral("PARA'S"), 1}}) {
        dialogs.modalHandlers = {[&, rows = rows](QDialog* d) {
            auto* list = static_cast<suite::components::CodePickList*>(d);
            EXPECT_EQ(list->list()->rowCount(), rows) << typed.toStdString();
            list->choose(0);
            return d->result();
        }};
        enter(form, typed);
    }
    // The pick fills the row with the chosen item.
    EXPECT_EQ(form->cellText(0, 1), "12346");
    EXPECT_EQ(form->cellText(0, 2), "PARA'S 100% _SPECIAL");
    EXPECT_EQ(form->cellText(0, 7), "0");
}

TEST_P(EntryGridTest, DosageAndQuantityTestTheRowsOwnStock)
{
    dialogs.allowErrorBoxes = true; // the stock refusal is a critical box
    enter(form, QStringLiteral("12346")); // 3 on hand, 2.00
    enter(form, QStringLiteral("QID"));   // frequency 4
    EXPECT_EQ(dialogs.lastText(), "There is no enough stock left for PARA'S 100% _SPECIAL. Remaining stock is 3. "
                                  "The system can't process the specified item.");
    EXPECT_EQ(dialogs.messages.last().title, "Notification");
    EXPECT_EQ(form->cellText(0, 3), "");
    EXPECT_EQ(form->cellText(0, 4), "");
    EXPECT_EQ(current(form), QPoint(0, 3));

    enter(form, QStringLiteral("TID"));
    EXPECT_EQ(form->cellText(0, 4), "3");
    EXPECT_EQ(form->entryRowCount(), 2);

    // Another item looked up on the next row does not lend its stock.
    form->mshflexEntry->setCurrentCell(1, 1);
    enter(form, QStringLiteral("PH0004")); // 500 on hand
    form->mshflexEntry->setCurrentCell(0, 4);
    dialogs.messages.clear();
    enter(form, QStringLiteral("4"));
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().text.startsWith("There is no enough stock left for PARA'S"));
    EXPECT_EQ(current(form), QPoint(0, 3));

    form->mshflexEntry->setCurrentCell(0, 4);
    for (const QString& bad : {QStringLiteral("0"), QStringLiteral("."), QStringLiteral("/"), QStringLiteral("1/0"),
                               QStringLiteral("1//2"), QString()}) {
        dialogs.messages.clear();
        enter(form, bad);
        EXPECT_EQ(dialogs.lastText(), "Quantity should be greater than zero!") << bad.toStdString();
    }
    enter(form, QStringLiteral("1/2"));
    EXPECT_EQ(form->cellText(0, 4), "1/2");
    EXPECT_EQ(form->cellText(0, 5), "1");
    form->mshflexEntry->setCurrentCell(0, 4);
    // Behind its message the refused quantity shows no amount of its own.
    QString amountBehind;
    dialogs.whileShown = [&](const suite::ui::MessageRequest&) { amountBehind = form->cellText(0, 5); };
    enter(form, QStringLiteral("7/2")); // 3.5 > 3
    dialogs.whileShown = nullptr;
    EXPECT_TRUE(dialogs.lastText().startsWith("There is no enough stock left"));
    EXPECT_EQ(amountBehind, "1");
    // A refused quantity leaves no amount of its own: the unit price shows.
    EXPECT_EQ(form->cellText(0, 4), "");
    EXPECT_EQ(form->cellText(0, 5), "2");
}

TEST_P(EntryGridTest, MissingCodeSearchShowsTheErrorBox)
{
    dialogs.allowErrorBoxes = true;
    dietary::session().objCodeSearch2.reset();
    enter(form, QStringLiteral("12345"));
    enter(form, QStringLiteral("OD"));
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().title, "Application Error");
    EXPECT_EQ(form->cellText(0, 3), "");
}

INSTANTIATE_TEST_SUITE_P(SQLiteOnly, EntryGridTest, ::testing::Values(Backend::SQLite), testing_support::backendName);

} // namespace
} // namespace pharmacy_test
