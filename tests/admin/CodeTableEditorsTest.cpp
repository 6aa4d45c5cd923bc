// The code-table editors and the diet list driven as a user would: new
// codes, the messages, the cleared entry that writes nothing, the window
// that stays on its entry after its own message box, and the diet list's
// pickers, class and colour.
#include "admin/AdminFixture.h"

#include "admin/AdminQueries.h"
#include "admin/frmBuildDietList.h"
#include "admin/frmBuildDietRemarks.h"
#include "admin/frmBuildDietType.h"
#include "admin/frmBuildDietitian.h"
#include "admin/frmBuildRoom.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "lookups/frmSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace dietary::admin;
using suite::db::Backend;

namespace {

// The helpers take a CodeTableEditor, so one set serves the diet type, dietitian, remarks, room
// and diet list editors. They find a record by the code in column 1 of grdTable and not by its row
// number, which keeps the tests independent of sort order and of a search that is still in force.
class CodeTableEditors : public AdminFixture {
protected:
    // A cell without an item yields an empty string instead of being skipped, so an index in the
    // returned list is also the row number in the grid. selectCode rests on that.
    static QStringList gridCodes(const CodeTableEditor& f)
    {
        QStringList codes;
        for (int r = 0; r < f.grdTable->rowCount(); ++r)
            codes << (f.grdTable->item(r, 1) ? f.grdTable->item(r, 1)->text() : QString());
        return codes;
    }
    // Sets the current cell, which is what Edit and Enter on the grid then work on. The ASSERT
    // returns from this helper alone: if the code is not listed the failure is recorded, the
    // current cell stays where it was and the calling test runs on.
    static void selectCode(CodeTableEditor& f, const QString& code)
    {
        const int row = int(gridCodes(f).indexOf(code));
        ASSERT_GE(row, 0) << code.toStdString();
        f.grdTable->setCurrentCell(row, 1);
    }
    // The table name is joined into the statement because SQL takes no bound parameter in place of
    // a table name; pass literals. The result stays text, so before and after are compared as
    // strings.
    QString count(const char* table) { return text(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)); }
};

// One form goes through its whole life here, and the steps build on each other: five types are
// listed, the added one becomes 6, record 3 is renamed CLEAR LIQUID, and the later search for
// "clear" finds it because of that rename.
TEST_P(CodeTableEditors, DietTypesAreNumberedStoredInCapitalsAndACleardEntryWritesNothing)
{
    frmBuildDietType f;
    f.show();
    EXPECT_EQ(f.tabBuild->currentIndex(), 0);
    EXPECT_EQ(gridCodes(f).size(), 5);

    // Empty name: the message, and the entry stays on its tab.
    f.cmdNew->click();
    // The code box shows a placeholder and is locked, since the user does not choose the number.
    // The row turns up under 6 after the save, one past the five codes listed at the start.
    EXPECT_EQ(f.txtCode->text(), kAutoCode);
    EXPECT_FALSE(f.txtCode->isEnabled());
    EXPECT_TRUE(f.chkNew->isChecked());
    f.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please enter department name."));
    EXPECT_EQ(f.tabBuild->currentIndex(), 1);

    // Typing o'brien's soft shows O'BRIEN'S SOFT in the box; the apostrophes turn into backquotes
    // only on the way to the table, where the row reads O`BRIEN`S SOFT. A lookup by name must
    // therefore use the stored spelling.
    QTest::keyClicks(f.txtName, QStringLiteral("o'brien's soft"));
    EXPECT_EQ(f.txtName->text(), QStringLiteral("O'BRIEN'S SOFT"));
    f.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("New entry has been added."));
    EXPECT_EQ(text(QStringLiteral("SELECT DietType FROM BUILD_FILE..tbCoDietType WHERE DietTypeID = '6'")),
              QStringLiteral("O`BRIEN`S SOFT"));
    EXPECT_EQ(f.tabBuild->currentIndex(), 0);
    EXPECT_TRUE(gridCodes(f).contains(QStringLiteral("6")));

    // Back on the cleared entry tab, the new mark still on: nothing is written.
    const QString types = count("BUILD_FILE..tbCoDietType");
    const int messages = int(dialogs.messages.size());
    // Changing the tab by hand skips New, so the code box has not been filled again while the
    // entry still counts as new. A save that went by the new mark alone would insert a row with an
    // empty code.
    f.tabBuild->setCurrentIndex(1);
    QTest::keyClicks(f.txtName, QStringLiteral("ghost"));
    f.cmdSave->click();
    EXPECT_EQ(count("BUILD_FILE..tbCoDietType"), types);
    // The row count alone would not tell what was written, so this looks for both forms a stray
    // row could take: an empty code, or the typed name in capitals under some number.
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoDietType WHERE DietTypeID = '' OR DietType = 'GHOST'")),
              QStringLiteral("0"));
    EXPECT_EQ(dialogs.messages.size(), messages);

    // Edit by Enter on the grid, then an update.
    f.tabBuild->setCurrentIndex(0);
    selectCode(f, QStringLiteral("3"));
    QTest::keyClick(f.grdTable, Qt::Key_Return);
    EXPECT_EQ(f.tabBuild->currentIndex(), 1);
    EXPECT_EQ(f.txtCode->text(), QStringLiteral("3"));
    EXPECT_FALSE(f.chkNew->isChecked());
    f.txtName->setText(QStringLiteral("CLEAR LIQUID"));
    f.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Entry has been updated."));
    EXPECT_EQ(text(QStringLiteral("SELECT DietType FROM BUILD_FILE..tbCoDietType WHERE DietTypeID = '3'")), QStringLiteral("CLEAR LIQUID"));

    // The search box types capitals and the list follows it.
    QTest::keyClicks(f.txtSearch, QStringLiteral("clear"));
    EXPECT_EQ(f.txtSearch->text(), QStringLiteral("CLEAR"));
    EXPECT_EQ(gridCodes(f), QStringList{QStringLiteral("3")});

    // Cancel asks while the code box holds a code; No keeps the entry.
    f.cmdNew->click();
    // The answer is queued before the click because the box is asked and answered while click() is
    // still running. The placeholder that New put in the code box is enough to count as a code, so
    // the question comes although no name was typed.
    dialogs.messageAnswers << QMessageBox::No;
    f.cmdCancel->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Current entry will not be saved! Do you want to continue?"));
    EXPECT_EQ(f.tabBuild->currentIndex(), 1);
    dialogs.messageAnswers << QMessageBox::Yes;
    f.cmdCancel->click();
    EXPECT_EQ(f.tabBuild->currentIndex(), 0);
    EXPECT_TRUE(f.txtCode->text().isEmpty());

    // Close asks first.
    dialogs.messageAnswers << QMessageBox::Cancel;
    // The close question is answered with Cancel or Ok, while the one for dropping an entry takes
    // No or Yes. An answer of the wrong pair would not stand for a button of that box.
    f.cmdClose->click();
    EXPECT_TRUE(f.isVisible());
    dialogs.messageAnswers << QMessageBox::Ok;
    f.cmdClose->click();
    EXPECT_FALSE(f.isVisible());
}

// The modeless dietitian editor shows the list again when the user comes
// back from another window, but not when its own message box closes.
TEST_P(CodeTableEditors, DietitianEditorReloadsOnReturnButNotAfterItsOwnMessage)
{
    // In this test the messages are read from boxes and not from the fixture's dialogs, so the
    // expectations below must use boxes.lastText().
    ActivationTakingDialogs boxes;
    dietary::showForm(dietary::forms::frmBuildDietitian);
    frmBuildDietitian* f = nullptr;
    // showForm hands back no pointer here, so the window is looked up among the top-level widgets.
    // The visibility test passes over a hidden instance, which topLevelWidgets() would list as
    // well.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<frmBuildDietitian*>(w); d && d->isVisible())
            f = d;
    ASSERT_NE(f, nullptr);
    // A QPointer turns null when its object is destroyed. The delete at the end therefore works in
    // both cases: it frees the form if closing only hid it, and does nothing if the form is
    // already gone.
    QPointer<frmBuildDietitian> guard(f);
    // Plays the window events by hand. With true the form first loses activation and then gets it
    // back, as when the user returns from another window; with false it gets the activation alone,
    // as after its own message box. sendEvent is synchronous, so the outcome can be checked on the
    // next line.
    auto activate = [&](bool fromElsewhere) {
        if (fromElsewhere) {
            QEvent out(QEvent::WindowDeactivate);
            QApplication::sendEvent(f, &out);
        }
        QEvent in(QEvent::WindowActivate);
        QApplication::sendEvent(f, &in);
    };

    f->cmdNew->click();
    // Unticked before the refused save, and not touched again: the refusal has to leave the entry
    // as it was, so the row stored later carries status I.
    f->chkActive->setChecked(false);
    f->cmdSave->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Please enter dietitian name."));
    activate(false); // Qt activates the window again as the box goes
    EXPECT_EQ(f->tabBuild->currentIndex(), 1);

    QTest::keyClicks(f->txtName, QStringLiteral("ana cruz"));
    f->cmdSave->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("New entry has been added."));
    EXPECT_EQ(text(QStringLiteral("SELECT Dietitian || '|' || Status FROM BUILD_FILE..tbcoDietitian WHERE DietitianID = '5'")),
              QStringLiteral("ANA CRUZ|I"));

    // Another workstation adds one; the user comes back from the main window.
    f->cmdNew->click();
    // Written straight to the table, past the editor, and with 77, which is out of sequence. The
    // code can reach the grid only if the list is read from the database again.
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoDietitian (DietitianID, Dietitian, Status) VALUES ('77', 'ZED', 'A')"));
    activate(true);
    EXPECT_EQ(f->tabBuild->currentIndex(), 0);
    EXPECT_TRUE(gridCodes(*f).contains(QStringLiteral("77")));

    // Opening it again brings the same window forward.
    dietary::showForm(dietary::forms::frmBuildDietitian);
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        open += qobject_cast<frmBuildDietitian*>(w) && w->isVisible() ? 1 : 0;
    EXPECT_EQ(open, 1);
    f->close();
    delete guard.data();
}

// Status is a number in this table, 1 or 0, where the dietitian table has A or I. The test
// switches record 1 off, adds a remark, then checks that List reads the table again and that Edit
// copes with a list emptied by the search.
TEST_P(CodeTableEditors, RemarksEditorNumbersNewRemarksAndReportsUpdates)
{
    frmBuildDietRemarks f;
    f.show();
    ASSERT_FALSE(gridCodes(f).isEmpty());
    // The expected code is the row count plus one, so 12 remarks would make it 13. It has to be
    // taken before the test adds a row of its own.
    const QString next = QString::number(column(QStringLiteral("SELECT Code FROM BUILD_FILE..tbCoDietRemarks")).size() + 1);

    f.cmdNew->click();
    EXPECT_TRUE(f.chkActive->isChecked());
    f.cmdCancel->click(); // no question
    EXPECT_EQ(f.tabBuild->currentIndex(), 0);
    selectCode(f, QStringLiteral("1"));
    f.cmdEditList->click();
    EXPECT_EQ(f.txtCode->text(), QStringLiteral("1"));
    f.chkActive->setChecked(false);
    f.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Remarks entry has been Updated."));
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM BUILD_FILE..tbCoDietRemarks WHERE Code = '1'")), QStringLiteral("0"));
    selectCode(f, QStringLiteral("1"));
    f.cmdEdit->click();
    EXPECT_FALSE(f.chkActive->isChecked());

    f.cmdNew->click();
    // The active box was last seen unticked, for record 1, yet the new remark is stored with
    // status 1: New ticks it again. The text keeps its capitals and small letters as typed, and
    // just the apostrophe is replaced.
    QTest::keyClicks(f.txtName, QStringLiteral("No chef's special"));
    f.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("New entry has been added."));
    EXPECT_FALSE(f.isNewEntry());
    EXPECT_EQ(text(QStringLiteral("SELECT Remarks || '|' || Status FROM BUILD_FILE..tbCoDietRemarks WHERE Code = ?"), {next}),
              QStringLiteral("No chef`s special|1"));

    // List: back to the list, which now shows a remark added elsewhere.
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES ('900', 'Soft rice', 1)"));
    // Shows that the grid does not yet hold the row, so finding 900 after List is pressed proves a
    // fresh read.
    EXPECT_FALSE(gridCodes(f).contains(QStringLiteral("900")));
    f.tabBuild->setCurrentIndex(1);
    f.cmdList->click();
    EXPECT_EQ(f.tabBuild->currentIndex(), 0);
    EXPECT_TRUE(gridCodes(f).contains(QStringLiteral("900")));

    // An empty list: Edit does nothing.
    QTest::keyClicks(f.txtSearch, QStringLiteral("no such remark"));
    EXPECT_TRUE(gridCodes(f).isEmpty());
    f.cmdEdit->click();
    EXPECT_EQ(f.tabBuild->currentIndex(), 0);
}

// Rooms are not created in this editor; it gives a class to a room that exists. The test takes the
// first two rooms in RoomID order, so the seed data must hold at least two.
TEST_P(CodeTableEditors, RoomEditorSetsTheClassOfAnExistingRoomOnly)
{
    const QString room = column(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom ORDER BY RoomID")).first();
    // The class is set to NULL before the form is built, so the empty boxes checked below do not
    // depend on what the seed data gave this room.
    c().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET DietRoomClassID = NULL WHERE RoomID = ?"), {room});
    frmBuildRoom f;
    f.show();
    selectCode(f, room);
    f.cmdEdit->click();
    EXPECT_EQ(f.txtCode->text(), room);
    EXPECT_TRUE(f.txtDietRoomClassID->text().isEmpty());
    EXPECT_TRUE(f.txtDietRoomClass->text().isEmpty());

    // Enter in the class box takes a class its code finds at once.
    QTest::keyClicks(f.txtDietRoomClassID, QStringLiteral("VIP"));
    QTest::keyClick(f.txtDietRoomClassID, Qt::Key_Return);
    EXPECT_EQ(f.txtDietRoomClass->text(), QStringLiteral("VIP TRAY"));
    f.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Entry has been updated."));
    EXPECT_EQ(text(QStringLiteral("SELECT DietRoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {room}), QStringLiteral("VIP"));
    selectCode(f, room);
    f.cmdEdit->click();
    EXPECT_EQ(f.txtDietRoomClass->text(), QStringLiteral("VIP TRAY"));

    // The next room, without a class, shows none: not the one loaded before.
    const QString classless = column(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom ORDER BY RoomID")).at(1);
    c().execute(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET DietRoomClassID = NULL WHERE RoomID = ?"), {classless});
    f.tabBuild->setCurrentIndex(0);
    selectCode(f, classless);
    // The boxes still show VIP from the room before. A NULL class has to clear both code and name,
    // or the next save would give this room a class nobody chose for it.
    f.cmdEdit->click();
    EXPECT_EQ(f.txtCode->text(), classless);
    EXPECT_TRUE(f.txtDietRoomClassID->text().isEmpty());
    EXPECT_TRUE(f.txtDietRoomClass->text().isEmpty());

    // A typed room nobody has: told so, nothing added.
    const QString rooms = count("BUILD_FILE..tbCoRoom");
    f.cmdNew->click();
    EXPECT_TRUE(f.txtCode->isEnabled());
    QTest::keyClicks(f.txtCode, QStringLiteral("NO-ROOM"));
    // A class that could be saved is filled in, so the refusal can be put down to the unknown room
    // and not to an empty class.
    f.txtDietRoomClassID->setText(QStringLiteral("REG"));
    f.cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Room not found."));
    EXPECT_EQ(f.tabBuild->currentIndex(), 1);
    EXPECT_EQ(count("BUILD_FILE..tbCoRoom"), rooms);
}

TEST_P(CodeTableEditors, DietListAddsUnderAServerCodeAndKeepsClassColourAndStatusForTheNext)
{
    // Held by pointer because the last step replaces the form with a second one to count its
    // colours again.
    auto f = std::make_unique<frmBuildDietList>();
    f->show();
    const int colours = f->cmbColor->count();
    EXPECT_EQ(colours, 5);

    // Load a diet of a known class and colour.
    c().execute(QStringLiteral("UPDATE BUILD_FILE..tbcoDiet SET Classification = 'T', DietColorID = 'B', Status = 'I' WHERE DietID = ?"),
                {column(QStringLiteral("SELECT DietID FROM BUILD_FILE..tbcoDiet ORDER BY DietID")).first()});
    const QString known = column(QStringLiteral("SELECT DietID FROM BUILD_FILE..tbcoDiet ORDER BY DietID")).first();
    // The form was already showing when the row was changed, so the list is loaded once more
    // before the diet is picked.
    f->LoadList();
    selectCode(*f, known);
    f->cmdEdit->click();
    EXPECT_EQ(f->txtDietClassID->text(), QStringLiteral("T"));
    EXPECT_EQ(f->txtDietClass->text(), QStringLiteral("THERAPEUTIC"));
    EXPECT_EQ(f->cmbColor->currentText(), QStringLiteral("BLUE"));
    EXPECT_FALSE(f->chkActive->isChecked());
    EXPECT_FALSE(f->txtName->isEnabled());

    // New keeps class, colour and status; the name of an existing diet warns once.
    f->cmdNew->click();
    EXPECT_EQ(f->txtCode->text(), QStringLiteral("NEW"));
    // The colour lives in two boxes that must stay in step: cmbColor shows the name, BLUE, and
    // cmbColorID holds the code, B, which is what gets stored.
    EXPECT_TRUE(f->txtDietClassID->text() == QLatin1String("T") && f->cmbColorID->currentText() == QLatin1String("B"));
    const QString usedName = text(QStringLiteral("SELECT Diet FROM BUILD_FILE..tbcoDiet WHERE DietID = ?"), {known});
    QTest::keyClicks(f->txtName, usedName);
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f->txtName, &leave);
    // Counts the warning over the whole message list and not just the last one, so a second
    // warning, raised by a keystroke or by leaving the box, would make the count 2 and fail.
    const auto warned = std::count_if(dialogs.messages.begin(), dialogs.messages.end(), [](const auto& m) {
        return m.text == QLatin1String("Diet Name was already used.");
    });
    EXPECT_EQ(warned, 1);
    f->txtName->setText(QStringLiteral("CHEF'S PUREE"));
    QTest::keyClicks(f->txtRemark, QStringLiteral("Blend's fine"));
    // Without its type the diet is not saved.
    const QString diets = count("BUILD_FILE..tbcoDiet");
    f->cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Please choose the diet type."));
    EXPECT_EQ(count("BUILD_FILE..tbcoDiet"), diets);
    EXPECT_EQ(f->tabBuild->currentIndex(), 1);
    QTest::keyClicks(f->txtDietTypeID, QStringLiteral("2"));
    QTest::keyClick(f->txtDietTypeID, Qt::Key_Return);
    EXPECT_EQ(f->txtDietType->text(), QStringLiteral("THERAPEUTIC"));
    f->cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("New entry has been added."));
    const QString added = text(QStringLiteral("SELECT DietID FROM BUILD_FILE..tbcoDiet WHERE Diet = 'CHEF`S PUREE'"));
    // toLongLong() gives 0 for an empty string and for text that is no number. One check thus
    // covers both a row that was not found and a row stored under the word NEW.
    EXPECT_FALSE(added.toLongLong() == 0) << added.toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT Remark || '|' || DietTypeID || '|' || Classification || '|' || Status || '|' || DietColorID "
                                  "FROM BUILD_FILE..tbcoDiet WHERE DietID = ?"),
                   {added}),
              QStringLiteral("Blend's fine|2|T|I|B"));
    EXPECT_TRUE(gridCodes(*f).contains(added));

    // The class picked by Enter is read back by its code after the save.
    selectCode(*f, added);
    f->cmdEdit->click();
    f->txtDietClassID->setText(QStringLiteral("L"));
    QTest::keyClick(f->txtDietClassID, Qt::Key_Return);
    EXPECT_EQ(f->txtDietClass->text(), QStringLiteral("LIQUID"));
    f->cmdSave->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Entry has been updated."));
    selectCode(*f, added);
    f->cmdEdit->click();
    EXPECT_EQ(f->txtDietClassID->text(), QStringLiteral("L"));
    EXPECT_EQ(f->txtDietClass->text(), QStringLiteral("LIQUID"));

    // Opened again: each colour once.
    f = std::make_unique<frmBuildDietList>();
    // The new form is built before the old one is destroyed, as the right side of the assignment
    // runs first. Colours gathered in a shared list would show up here as more than five.
    EXPECT_EQ(f->cmbColor->count(), colours);
}

INSTANTIATE_TEST_SUITE_P(SQLite, CodeTableEditors, testing::Values(Backend::SQLite), testing_support::backendName);

} // namespace
