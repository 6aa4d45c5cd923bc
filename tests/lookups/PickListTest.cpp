/*
 * Drives the search window, the revenue code lookup and the employee list by keys, clicks and
 * scripted dialogs, and checks what each shows and returns. The diet tests load the shared
 * frmSearch window without running it as a dialog, then type or move in it. The revenue and
 * remarks tests let the program open that window itself and answer it from a handler queued
 * beforehand. Since frmSearch is one shared instance, its last pick carries over from one load to
 * the next, and several checks rely on that.
 */
#include "LookupFixture.h"

#include "lookups/clsRevenueCode.h"
#include "lookups/frmEmployeesList.h"

#include <QPlainTextEdit>
#include <QTest>

using namespace lookup_tests;

namespace {

// The pick list loaded as the facade loads it for a diet filter, without
// being shown: the tests drive it as the user would.
class PickListKeys : public LookupTest {
protected:
    // The title, filter and query must be in place before Form_Load, which builds the list from
    // them. The result is then set to -1, which is neither Accepted (1) nor Rejected (0), so a
    // test can tell that nothing has closed the window yet.
    PickList load(const QString& criteria)
    {
        frmSearch& w = frmSearch::instance();
        w.blnSearchRemarks = false;
        w.setSearchCaption("Diet");
        w.setCriteria(criteria);
        w.setQuery(searcher().Diet().SearchQuery());
        w.Form_Load();
        w.setResult(-1);
        return PickList(&w);
    }
    // Row 0 of gridText is the heading, so the data starts at 1: a list of two diets has
    // gridRows() of 3. Column 1 is the name in diet mode, but the code in remarks mode.
    QStringList names(const PickList& p)
    {
        QStringList list;
        for (int r = 1; r < p.w.gridRows(); ++r)
            list << p.w.gridText(r, 1);
        return list;
    }
};

TEST_P(PickListKeys, LoadListsTheFilterAndMakesRowOneCurrent)
{
    PickList p = load("SO");
    EXPECT_EQ(p.w.windowTitle(), "Diet");
    EXPECT_EQ(p.w.lblTitle->text(), "Diet");
    EXPECT_EQ(p.w.lblSTitle->text(), "Diet");
    EXPECT_EQ(p.w.gridText(0, 1), "Diet");   // headings are the result's column names
    EXPECT_EQ(p.w.gridText(0, 2), "DietID");
    EXPECT_TRUE(p.grid->horizontalHeaderItem(1)->font().bold());
    EXPECT_EQ(names(p), (QStringList{"SOFT DIET", "SOFT LIQUID"}));
    EXPECT_EQ(p.total->text(), "2");
    EXPECT_EQ(p.w.gridRow(), 1);
    EXPECT_EQ(p.box->text(), "SOFT DIET"); // the current row writes its name
    EXPECT_TRUE(p.select->isEnabled());
}

TEST_P(PickListKeys, TypingUpperCasesAndRebuildsTheList)
{
    PickList p = load("");
    EXPECT_EQ(p.total->text(), "8");
    // Loading wrote the first diet's name into the box, and typed keys would be added to it.
    p.box->clear();
    QTest::keyClicks(p.box, "so");
    EXPECT_EQ(p.box->text(), "SO");
    EXPECT_EQ(p.w.Criteria(), "SO");
    EXPECT_EQ(names(p), (QStringList{"SOFT DIET", "SOFT LIQUID"}));
    // Added to "SO", these keys make the filter "SOFT L", which leaves one of the two soft diets.
    QTest::keyClicks(p.box, "ft l");
    EXPECT_EQ(names(p), QStringList{"SOFT LIQUID"});
    EXPECT_EQ(p.total->text(), "1");
    EXPECT_EQ(p.box->text(), "SOFT L"); // rebuilding does not write into the box
}

TEST_P(PickListKeys, TypedQuotesWildcardsAndPlaceholderAreLiteralText)
{
    struct Case { QString typed; QStringList expected; };
    const QList<Case> cases{
        {"o'", {"O'BRIEN'S PLATE"}},
        {"100%", {"100% CLEAR"}},
        {"%", {}},
        {"low_", {"LOW_SALT"}},
        {"_", {}},
        {"##", {}},
        {"'; drop table x; --", {}},
        {QString(300, QLatin1Char('s')), {}},
    };
    PickList p = load("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        p.box->clear();
        QTest::keyClicks(p.box, c.typed);
        // Holds for the 300-character case too, so the box must not cut long text.
        EXPECT_EQ(p.box->text(), c.typed.toUpper());
        EXPECT_EQ(names(p), c.expected);
        EXPECT_EQ(p.total->text(), QString::number(c.expected.size()));
        EXPECT_EQ(p.select->isEnabled(), !c.expected.isEmpty());
    }
    // A filter that broke the statement would show up here as an error box.
    EXPECT_TRUE(dialogs->messages.isEmpty());
    EXPECT_EQ(conn().query("SELECT COUNT(*) FROM BUILD_FILE..tbcoDiet").valueAt(0, 0).toInt(), 8);
}

TEST_P(PickListKeys, MovingThroughTheGridWritesTheBoxWithoutRebuilding)
{
    PickList p = load("SO");
    // The first Down in the box keeps row 1 current instead of skipping to row 2.
    QTest::keyClick(p.box, Qt::Key_Down);
    EXPECT_EQ(p.w.gridRow(), 1);
    // Text written by the grid is not a typed filter. If it were, the list would shrink to the row
    // just reached and the total would drop to 1.
    p.w.setGridRow(2);
    EXPECT_EQ(p.box->text(), "SOFT LIQUID");
    EXPECT_EQ(p.total->text(), "2");
    p.w.setGridRow(1);
    EXPECT_EQ(p.box->text(), "SOFT DIET");
    EXPECT_EQ(p.total->text(), "2");

    // A key that changes nothing in the box leaves the typed mark set: the
    // next write from the grid rebuilds the list with the written text.
    QTest::keyClick(p.box, Qt::Key_Left);
    p.w.setGridRow(2);
    EXPECT_EQ(p.box->text(), "SOFT LIQUID");
    EXPECT_EQ(names(p), QStringList{"SOFT LIQUID"});
    EXPECT_EQ(p.total->text(), "1");
}

TEST_P(PickListKeys, EnterAndDoubleClickSelect)
{
    {
        PickList p = load("SO");
        QTest::keyClick(p.box, Qt::Key_Return); // the top visible row
        EXPECT_EQ(p.w.result(), QDialog::Accepted);
        EXPECT_TRUE(p.w.Valid());
        EXPECT_EQ(p.w.ResultCode(), "SD");
    }
    {
        PickList p = load("SO");
        p.w.setGridRow(2);
        // Key_Enter is the key of the number pad, a different code from the Key_Return used in the
        // box.
        QTest::keyClick(p.grid, Qt::Key_Enter);
        EXPECT_EQ(p.w.ResultCode(), "SL");
    }
    {
        PickList p = load("LOW");
        p.w.setGridRow(2);
        // The table widget counts its rows from 0 without the heading, so its row 1 is gridRow 2.
        emit p.grid->cellDoubleClicked(1, 1);
        EXPECT_EQ(p.w.ResultCode(), "LS"); // LOWXSALT sorts before LOW_SALT
    }
    {
        // Cancel after an earlier pick.
        PickList p = load("SO");
        p.cancel->click();
        EXPECT_EQ(p.w.result(), QDialog::Rejected);
        EXPECT_FALSE(p.w.Valid());
        // The code is still the one picked in the block before, so these blocks depend on their
        // order. A caller has to ask Valid() before using ResultCode().
        EXPECT_EQ(p.w.ResultCode(), "LS");
    }
}

TEST_P(PickListKeys, ARebuiltListShowsOnlyItsOwnRowsWithTheFirstCurrent)
{
    // Rebuilds that shrink, grow, empty and refill the list, each checked
    // whole: no row or text of an earlier list is left behind. A step
    // without keys is one Backspace.
    struct Step { QString keys; QStringList names; QStringList codes; };
    // The box goes from "SOFT L" by Backspace to "SOFT ", then "SOFT X", then "SOFT " again, which
    // gives one, two, no and two rows.
    const QList<Step> steps{
        {"soft l", {"SOFT LIQUID"}, {"SL"}},
        {"", {"SOFT DIET", "SOFT LIQUID"}, {"SD", "SL"}},
        {"x", {}, {}},
        {"", {"SOFT DIET", "SOFT LIQUID"}, {"SD", "SL"}},
    };
    PickList p = load("");
    p.w.setGridRow(3); // a current row further down than any rebuilt list has
    p.box->clear();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys.toStdString());
        if (s.keys.isEmpty())
            QTest::keyClick(p.box, Qt::Key_Backspace);
        else
            QTest::keyClicks(p.box, s.keys);
        EXPECT_EQ(names(p), s.names);
        EXPECT_EQ(p.codes(), s.codes);
        EXPECT_EQ(p.grid->rowCount(), s.names.size());
        // With no rows left, the current row falls back to 0, the heading.
        EXPECT_EQ(p.w.gridRow(), s.names.isEmpty() ? 0 : 1);
        EXPECT_EQ(p.total->text(), QString::number(s.names.size()));
        EXPECT_EQ(p.select->isEnabled(), !s.names.isEmpty());
    }
}

TEST_P(PickListKeys, EmptyListOffersOnlyCancel)
{
    PickList p = load("NOTHING");
    EXPECT_EQ(p.total->text(), "0");
    EXPECT_FALSE(p.select->isEnabled());
    EXPECT_EQ(p.box->text(), "");
    QTest::keyClick(p.box, Qt::Key_Return);
    QTest::keyClick(p.grid, Qt::Key_Return);
    // Calling the handler directly gets past the disabled button, so the handler itself has to
    // refuse an empty list.
    p.w.cmdSelect_Click();
    QTest::keyClick(&p.w, Qt::Key_Escape); // Escape does not close it either
    EXPECT_EQ(p.w.result(), -1);
    p.cancel->click();
    EXPECT_EQ(p.w.result(), QDialog::Rejected);
}

TEST_P(PickListKeys, SelectOnTheHeadingRowDoesNothing)
{
    PickList p = load("SO");
    // Having no current cell in the table is reported as row 0.
    p.grid->setCurrentCell(-1, -1);
    ASSERT_EQ(p.w.gridRow(), 0);
    p.w.cmdSelect_Click();
    EXPECT_EQ(p.w.result(), -1);
}

TEST_P(PickListKeys, AFailureWhileTypingIsReportedAndTheListStays)
{
    dialogs->allowErrorBoxes = true;
    PickList p = load("SO");
    // The connection goes after the load, so typing causes the first query that can fail.
    loseDatabase();
    QTest::keyClicks(p.box, "X");
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_EQ(dialogs->messages[0].title, "Application Error");
    EXPECT_TRUE(dialogs->messages[0].text.contains("frmSearch.txtSearchStr_Change"));
    EXPECT_EQ(names(p), (QStringList{"SOFT DIET", "SOFT LIQUID"}));
    // The kept rows must still be usable: the second one gives its code without a new query
    // succeeding.
    p.w.setGridRow(2);
    p.select->click();
    EXPECT_EQ(p.w.ResultCode(), "SL");
}

TEST_P(PickListKeys, RemarksModeWritesTheRemarkIntoTheDietUpdate)
{
    // An earlier code-mode pick.
    PickList earlier = load("SO");
    // This pick leaves "SL" in the shared window, and the remarks search further down must not
    // overwrite it.
    earlier.w.setGridRow(2);
    earlier.select->click();

    QLineEdit txtRemarkCode;
    QPlainTextEdit txtNewRemark;
    QString caption, title, boxAtStart;
    QStringList codesAtStart, narrowed;
    // The handler runs while the dialog is open. What it sees is copied into the outer variables
    // and compared after the dialog has closed.
    dialogs->modalHandlers << [&](QDialog* d) {
        PickList p(d);
        caption = d->windowTitle();
        title = p.w.lblTitle->text();
        boxAtStart = p.box->text();
        codesAtStart = names(p);
        EXPECT_EQ(p.w.gridText(0, 2), "Description");
        QTest::keyClicks(p.box, "no s");
        // The typed text is matched against the description, yet names() reads column 1, which
        // here is the remark's code. That is why "no s" leaves "2".
        narrowed = names(p);
        EXPECT_EQ(p.total->text(), "1");
        p.select->click();
        return d->result();
    };
    frmSearch::DietRemarksPick(&txtRemarkCode, &txtNewRemark);
    EXPECT_EQ(caption, "Search Diet Remarks");
    EXPECT_EQ(title, "DIET REMARKS");
    EXPECT_EQ(boxAtStart, "");
    EXPECT_EQ(codesAtStart.size(), 3); // inactive remarks are listed too
    EXPECT_EQ(narrowed, QStringList{"2"});
    EXPECT_EQ(txtRemarkCode.text(), "2");
    EXPECT_EQ(txtNewRemark.toPlainText(), "NO SEAFOODS");
    // The flag lives in the shared window. Left on, it would turn the next diet search into a
    // remarks search.
    EXPECT_FALSE(frmSearch::instance().blnSearchRemarks);
    EXPECT_TRUE(frmSearch::instance().Valid());
    EXPECT_EQ(frmSearch::instance().ResultCode(), "SL");

    // Cancel writes nothing.
    txtRemarkCode.clear();
    dialogs->modalHandlers << [](QDialog* d) { PickList(d).cancel->click(); return d->result(); };
    frmSearch::DietRemarksPick(&txtRemarkCode, &txtNewRemark);
    // The box was emptied before the second run, so any write after Cancel would be seen.
    EXPECT_EQ(txtRemarkCode.text(), "");
    EXPECT_FALSE(frmSearch::instance().blnSearchRemarks);
}

// What is under test is the window, not the backend: SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, PickListKeys, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

using RevenueCodes = LookupTest;

TEST_P(RevenueCodes, ExactCodeIsTakenAtOnce)
{
    clsRevenueCode rev;
    // A lower-case entry finds the code, and the stored spelling "PH" is what the object keeps.
    ASSERT_TRUE(rev.ValidateRevenue("ph"));
    EXPECT_EQ(rev.RevenueID(), "PH");
    EXPECT_EQ(rev.Revenue(), "PHARMACY");
    EXPECT_EQ(rev.WithItems(), "Y");
    EXPECT_TRUE(rev.SearchInventory());
    EXPECT_EQ(rev.LocationID(), "20");
    // Validated on the same object, so each null has to replace a value left from PH, such as the
    // location "20".
    ASSERT_TRUE(rev.ValidateRevenue("CS"));
    EXPECT_EQ(rev.Revenue(), ""); // Nulls
    EXPECT_EQ(rev.WithItems(), "");
    EXPECT_FALSE(rev.SearchInventory());
    EXPECT_EQ(rev.LocationID(), "");
    EXPECT_TRUE(dialogs->modalNames.isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_P(RevenueCodes, NothingToOfferIsRefused)
{
    clsRevenueCode rev;
    // A good code comes first, so that each refusal can be shown to leave it untouched.
    ASSERT_TRUE(rev.ValidateRevenue("DT"));
    for (const QString& code : {QString("ZZ"), QString("%"), QString("'--")}) {
        EXPECT_FALSE(rev.ValidateRevenue(code));
        EXPECT_EQ(dialogs->lastText(), "Item does not exists.");
        EXPECT_EQ(dialogs->messages.last().icon, QMessageBox::Warning);
        EXPECT_EQ(dialogs->messages.last().title, "Nutrova");
        EXPECT_EQ(rev.RevenueID(), "DT");
    }
    EXPECT_TRUE(dialogs->modalNames.isEmpty());
}

TEST_P(RevenueCodes, SeveralRowsOfferThePickList)
{
    clsRevenueCode rev;
    QString caption, box;
    QStringList codes;
    dialogs->modalHandlers << [&](QDialog* d) {
        PickList p(d);
        caption = d->windowTitle();
        box = p.box->text();
        codes = p.codes();
        return p.pick("md");
    };
    // The search ignores case and finds both codes. Although "MD" matches one of them exactly, the
    // user is asked, and the picked "md" wins over the typed text.
    ASSERT_TRUE(rev.ValidateRevenue("MD")); // "MD" and "md"
    EXPECT_EQ(caption, "Revenue Codes");
    EXPECT_EQ(box, "DOCTORS FEE"); // as the load left it
    EXPECT_EQ(codes, (QStringList{"MD", "md"}));
    EXPECT_EQ(rev.RevenueID(), "md");
    EXPECT_EQ(rev.Revenue(), "DOCTORS FEE (old code)");
    EXPECT_EQ(dietary::strRevenueCriteria, "md");

    dialogs->modalHandlers << [](QDialog* d) { PickList(d).cancel->click(); return d->result(); };
    EXPECT_FALSE(rev.ValidateRevenue("P")); // a prefix: candidates, then Cancel
    // Cancelling keeps the earlier code and, unlike a code with no candidates, shows no message.
    EXPECT_EQ(rev.RevenueID(), "md");
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

// These run on every test backend, since the codes are found by database queries; the two window
// suites use one.
INSTANTIATE_TEST_SUITE_P(Backends, RevenueCodes, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

using EmployeePicker = LookupTest;

TEST_P(EmployeePicker, ListFollowsTheSearchAndOkGivesTheAccount)
{
    frmEmployeesList w;
    auto* grid = w.findChild<QTableWidget*>("flexMSHList");
    w.Search = "SANT";
    // Form_Load must clear the previous answer, or closing the window without a choice would
    // return it.
    w.CompanyID = "stale";
    w.Form_Load();
    EXPECT_EQ(w.CompanyID, "");
    EXPECT_EQ(w.txtSearch->text(), "SANT");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "Account #");
    w.txtSearch->clear();
    QTest::keyClicks(w.txtSearch, "vil");
    EXPECT_EQ(w.txtSearch->text(), "VIL");
    ASSERT_EQ(grid->rowCount(), 1);
    // No row was chosen by hand, so the top row of the rebuilt list is the one taken.
    w.cmdOK->click();
    EXPECT_EQ(w.CompanyID, "ACC-300");
    EXPECT_EQ(w.result(), QDialog::Accepted);

    // Nobody found: no stale row to pick.
    QTest::keyClicks(w.txtSearch, "X");
    EXPECT_EQ(grid->rowCount(), 0);
    w.cmdOK->click();
    EXPECT_EQ(w.CompanyID, "");
}

TEST_P(EmployeePicker, UpFromTheTopRowReturnsToTheSearchBox)
{
    frmEmployeesList w;
    auto* grid = w.findChild<QTableWidget*>("flexMSHList");
    w.Form_Load();
    ASSERT_EQ(grid->rowCount(), 3);
    w.show();
    QApplication::setActiveWindow(&w);
    grid->setFocus();
    QApplication::processEvents();
    // Some platforms give a test window no keyboard focus. The checks below would then fail for a
    // reason outside the window's code, so the test is skipped.
    if (!grid->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";
    QTest::keyClick(grid, Qt::Key_Up); // focused on the top row: back at once
    EXPECT_TRUE(w.txtSearch->hasFocus());
    grid->setCurrentCell(1, 0);
    grid->setFocus();
    grid->setCurrentCell(0, 0); // reached the top row by moving, not by focus
    QTest::keyClick(grid, Qt::Key_PageUp);
    // After arriving on the top row by moving, the first PageUp stays in the grid and the second
    // goes back to the search box. This keeps a user who is scrolling up from leaving the list by
    // accident.
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_PageUp);
    EXPECT_TRUE(w.txtSearch->hasFocus());
    w.hide();
}

// What is under test is the window, not the backend: SQLite only.
INSTANTIATE_TEST_SUITE_P(Backends, EmployeePicker, ::testing::Values(testing_support::Backend::SQLite),
                         testing_support::backendName);

} // namespace
