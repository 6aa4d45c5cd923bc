// The patient list on screen: set-up, selection, search, sort, modes and the
// new-admission panel, on both backends.
#include "PatientFixture.h"

#include "core/FormNames.h"
#include "core/Session.h"
#include "core/clsDietGlobal.h"
#include "app/frmDietary.h"
#include "patients/ListPictures.h"
#include "patients/PatientListMode.h"
#include "patients/PatientListSelection.h"
#include "patients/PatientListView.h"
#include "patients/frmList.h"
#include "patients/procedures/PatientListProcedures.h"
#include "support/ScriptedDialogs.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace patients_test;

namespace {

// Drives the patient list as a user would and reads the outcome from the view, the main window's
// buttons and the session. open() builds the main window and the list, loads it and stops its
// timer; a test then sends mouse or key events or calls a handler directly. The session carries
// the picked patient, the patient type and the receivable-entry flag between the list and the main
// window, so many checks look there. Rights, settings and extra patients that the first load
// should see must be in place before open(). The plain TEST cases cover sorting and modes without
// a window.
QStringList columnTexts(PatientListView* list, int column)
{
    QStringList out;
    for (int i = 0; i < list->rowCount(); ++i)
        out << list->text(i, column);
    return out;
}

} // namespace

class PatientListForm : public ListFixture {
protected:
    // The list exists only after open(); before that this would go through a null pointer.
    PatientListView* view() { return list->ListView1; }
    // The middle of a row, as a click on it lands.
    QPoint rowCentre(int row)
    {
        // Joins the first and the last column's rectangles, so the centre lies in the middle of
        // the row. The result is in viewport coordinates and holds only for the current scroll
        // position.
        return view()->visualRect(view()->cell(row, 0)).united(view()->visualRect(view()->cell(row, 12))).center();
    }
    // Buttons and menu items belong to the main window, though clicks and mode changes in the list
    // switch them on and off.
    bool enabled(const QString& key) { return main->toolbarButton(key)->isEnabled(); }
    bool menuEnabled(const QString& name) { return main->menuItem(name)->isEnabled(); }
    void setRight(const QString& employee, const QString& right, const QVariant& value)
    {
        // A column name cannot be bound as a parameter, so it is put into the text, while the
        // value and the employee are bound. An empty QVariant stores Null. An employee without a
        // settings row is left unchanged.
        conn().execute(QStringLiteral("UPDATE STATION..tbDietUserSettings SET %1 = ? WHERE EmpID = ?").arg(right),
                       {value, employee});
    }
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // Scrolling must come first, because the click point is worked out from where the row is
        // drawn at that moment. The click goes to the viewport, which is the widget that receives
        // the mouse in an item view.
        view()->scrollTo(view()->cell(row, 0));
        QTest::mouseClick(view()->viewport(), button, {}, rowCentre(row));
    }
    void type(int box, const QString& text)
    {
        // Sets the text without giving the box the focus, so no other box is emptied and nothing
        // is searched until the test asks for it.
        list->txtSearch[box]->setText(text);
    }
    int confinedCount()
    {
        return count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL"));
    }

};

// ---------------------------------------------------------------------------
// Set-up

TEST_P(PatientListForm, LoadListShowsAllInPatientsWithTheirColumnsAndPanel)
{
    open();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("List of Patients"));
    // The thirteen columns are fixed by position; other tests use 1 for the admission number, 3
    // for the name, 5 for the admission date and 7 for the age.
    ASSERT_EQ(view()->model()->columnCount(), 13);
    const QStringList headers{"HOSP #",   "ADM #",       "ROOM",   "PATIENT NAME", "DIET",   "ADMISSION DATE", "BILLING DATE",
                              "AGE",      "RELIGION",    "NATIONALITY", "HEIGHT", "WEIGHT", "WATCHER"};
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(view()->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    // A screen reader names the list and each of its columns.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(view());
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("List of Patients"));
    ASSERT_NE(spoken->tableInterface(), nullptr);
    for (int c = 0; c < 13; ++c)
        EXPECT_EQ(spoken->tableInterface()->columnDescription(c), headers[c]);
    // The billing date is hidden but keeps its place in the model, so the columns after it do not
    // move up.
    EXPECT_TRUE(view()->isColumnHidden(6));
    EXPECT_EQ(view()->rowCount(), confinedCount());
    EXPECT_EQ(dietary::session().GetPatientType, QStringLiteral("I"));
    EXPECT_FALSE(dietary::session().blnReceivableEntry);
    EXPECT_TRUE(list->OptIn->isChecked());
    // optOut follows the isAllowViewOutPatient setting, while the strip below follows the client
    // code.
    EXPECT_TRUE(list->optOut->isHidden()); // the setting is off
    EXPECT_TRUE(list->pctNewLisAdmitted->isHidden());
    EXPECT_EQ(list->lblUserName->text(), QStringLiteral("REYES , MARIA CLARA"));
    EXPECT_TRUE(list->Option1[0]->isChecked());
    // The tick comes every 30 seconds. open() has stopped the timer, but a stopped timer still
    // reports its interval.
    EXPECT_EQ(list->tmrNewAdmission->interval(), 30000);

    // Billing date always empty; the row icon tells the dietary instruction.
    const QIcon di = list->ImageList1->icon(QStringLiteral("di"));
    const QIcon patient = list->ImageList1->icon(QStringLiteral("patient"));
    int withInstruction = 0;
    for (int i = 0; i < view()->rowCount(); ++i) {
        EXPECT_TRUE(view()->text(i, 6).isEmpty());
        const qint64 key = view()->cell(i, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
        EXPECT_TRUE(key == di.cacheKey() || key == patient.cacheKey());
        // The comparison adds 1 or 0, giving the number of rows with the instruction picture to
        // hold against the table below.
        withInstruction += key == di.cacheKey();
    }
    EXPECT_EQ(withInstruction,
              count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p JOIN STATION..tbdietdipatient d "
                                   "ON d.idnum = p.IDNum WHERE p.DcrDate IS NULL AND d.TransDate IS NOT NULL")));

    // The station picker: active stations by report order, "ALL STATION" last and shown.
    const RecordSet stations = conn().query(
        QStringLiteral("SELECT StationID, Station FROM BUILD_FILE..tbCoStation WHERE Status = 'A' ORDER BY ReportOrder"));
    ASSERT_EQ(list->cmbImgStation->count(), stations.recordCount() + 1);
    for (int r = 0; r < stations.recordCount(); ++r) {
        EXPECT_EQ(list->cmbImgStation->itemText(r), stations.textAt(r, QStringLiteral("Station")));
        // The entry's data is the station ID with a K in front: station ZZ is stored as KZZ.
        EXPECT_EQ(list->cmbImgStation->itemData(r).toString(), QStringLiteral("K") + stations.textAt(r, QStringLiteral("StationID")));
    }
    EXPECT_EQ(list->cmbImgStation->currentText(), QStringLiteral("ALL STATION"));
    EXPECT_EQ(list->cmbImgStation->currentIndex(), stations.recordCount());
    // This box has its "all" entry first, whereas the picker above has it last, so an index from
    // one does not fit the other.
    EXPECT_EQ(list->cboStation->itemText(0), QStringLiteral("All Station"));
    EXPECT_EQ(list->cboStation->count(), stations.recordCount() + 1);

    // The panel: counts and the grid of today's admissions.
    const int newToday = station::spDiet_LoadNewAdmission_Count(conn()).valueAt(0, 0).toInt();
    EXPECT_EQ(list->lblTotalAdmission->text(), QString::number(newToday));
    // Counts patients who are neither discharged nor billed. The list also shows the billed ones
    // still in the house, so this number can be lower than its row count.
    EXPECT_EQ(list->lblTotalAdmitted->text(),
              QString::number(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                   "AND BillingDate IS NULL"))));
    EXPECT_EQ(list->GrdNewAdmission->rowCount(), newToday);
    EXPECT_EQ(list->GrdNewAdmission->columnCount(), 10);
    EXPECT_EQ(list->GrdNewAdmission->horizontalHeaderItem(1)->text(), QStringLiteral("Hosp #"));
    EXPECT_TRUE(list->GrdNewAdmission->isColumnHidden(0));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(PatientListForm, ClientCodeAndSettingDecideTheStripAndTheOutpatientOption)
{
    struct Case {
        const char* client;
        bool strip;
    };
    // Strip and option have separate causes, the client code and the setting. Both get the same
    // flag here, so five rounds cover both states of each.
    for (const Case c : {Case{"PQZ", true}, Case{"KVX", true}, Case{"YXQNV", true}, Case{"Z4VQ", false}, Case{"", false}}) {
        SCOPED_TRACE(c.client);
        dietary::session().strClientCode = QString::fromLatin1(c.client);
        dietary::session().settings.isAllowViewOutPatient = c.strip; // vary the setting too
        // A list of its own each round, with no main window behind it: open() is not called in
        // this test, so LoadList must manage without one.
        frmList l;
        l.LoadList();
        // The form is never shown, so isVisible() would be false for every child; isHidden() tells
        // whether the widget itself was hidden.
        EXPECT_EQ(!l.pctNewLisAdmitted->isHidden(), c.strip);
        EXPECT_EQ(!l.optOut->isHidden(), c.strip);
    }
}

// ---------------------------------------------------------------------------
// Selection

TEST_P(PatientListForm, ClickKeyboardAndRightClickMakeTheRowTheCurrentPatient)
{
    open();
    ASSERT_GT(view()->rowCount(), 5);
    // Start-up leaves "update" off until a patient is picked.
    main->setToolbarButtonEnabled(QStringLiteral("update"), false);
    // Both buttons are switched off by hand first. Finding them on after the click then proves
    // that the click applied the rights.
    main->setToolbarButtonEnabled(QStringLiteral("charge"), false);

    clickRow(2);
    const QString second = view()->text(2, 1);
    EXPECT_EQ(dietary::session().strCurrentIdNum, second);
    // The session and PatientListSelection both answer for the current patient, and every way of
    // picking a row must bring them to the same admission.
    EXPECT_EQ(PatientListSelection::current().IdNum, second);
    EXPECT_EQ(PatientListSelection::current().HospNum, view()->text(2, 0));
    EXPECT_TRUE(enabled(QStringLiteral("update"))); // the rights were applied again
    EXPECT_TRUE(enabled(QStringLiteral("charge")));

    // The key moves the selection from row 2 to row 3 with no click, so the patient has to follow
    // the selection and not just the mouse.
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(dietary::session().strCurrentIdNum, view()->text(3, 1));
    EXPECT_EQ(PatientListSelection::current().IdNum, view()->text(3, 1));

    QPoint popupAt;
    QString currentWhenPopped;
    // The handler is shared by all lists, which is why TearDown sets it back to null. It notes the
    // session's patient at the moment of the menu: the right click must pick the row before the
    // menu comes up, or a command would act on the previous patient.
    frmList::popupMenuHandler() = [&](const QPoint& at) {
        popupAt = at;
        currentWhenPopped = dietary::session().strCurrentIdNum;
    };
    clickRow(5, Qt::RightButton);
    const QString fifth = view()->text(5, 1);
    EXPECT_EQ(currentWhenPopped, fifth);
    EXPECT_EQ(PatientListSelection::current().IdNum, fifth);
    // The menu position is given in screen coordinates, so the point in the viewport has to be
    // converted.
    EXPECT_EQ(popupAt, view()->viewport()->mapToGlobal(rowCentre(5)));

    // Without a stand-in the main window's patient menu comes up.
    frmList::popupMenuHandler() = nullptr;
    ASSERT_NE(main->mnuDietGuide, nullptr);
    clickRow(1, Qt::RightButton);
    EXPECT_EQ(dietary::session().strCurrentIdNum, view()->text(1, 1));
    EXPECT_TRUE(main->mnuDietGuide->isVisible());
    // The menu does not block the test, so it is closed here to keep it from staying up when the
    // windows are taken down.
    main->mnuDietGuide->hide();
}

TEST_P(PatientListForm, ClickOnAnEmptyListKeepsTheCurrentPatient)
{
    open();
    dietary::session().strCurrentIdNum = QStringLiteral("1234567");
    // With the rows gone, the point clicked next lies on empty viewport. The handler is then
    // called directly as well, so both ways in are covered without a row.
    view()->clear();
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    list->ListView1_Click();
    EXPECT_EQ(dietary::session().strCurrentIdNum, QStringLiteral("1234567"));
    // The two answers differ on purpose here: the session keeps the last admission number, while
    // the selection says that no row is picked.
    EXPECT_FALSE(PatientListSelection::current().valid);

    bool popped = false;
    frmList::popupMenuHandler() = [&](const QPoint&) { popped = true; };
    QTest::mouseClick(view()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(popped); // the menu still comes up, on no patient
    EXPECT_EQ(dietary::session().strCurrentIdNum, QStringLiteral("1234567"));
}

// The patient a command acts on is the row picked now: once the list no
// longer shows or selects that row, Update Diet, Diet History and Charge say
// so instead of acting on the patient picked before.
TEST_P(PatientListForm, ThePickedPatientGoesWithItsRow)
{
    open();
    QList<QVariantMap> calls;
    fakeForm(dietary::forms::frmUpdate, {}, &calls);
    fakeForm(dietary::forms::frmHistory, {}, &calls);
    fakeForm(dietary::forms::PostCharge, {}, &calls);
    fakeForm(dietary::forms::frmCharging, {}, &calls);
    dialogs.modalHandlers << [](QDialog*) { return int(QDialog::Accepted); }; // the stand-by screen
    // Picks row 0 and confirms that the session holds that row's admission, so the later "not
    // picked" is a change caused by the event. An ASSERT failing here leaves only the lambda.
    auto pickFirstRow = [&](frmList* shown) {
        PatientListView* rows = shown->ListView1;
        ASSERT_GT(rows->rowCount(), 0);
        rows->selectRow(0);
        shown->ListView1_Click();
        ASSERT_TRUE(dietary::session().selectedAdmission.isPicked());
        ASSERT_EQ(dietary::session().selectedAdmission.idNum(), rows->text(0, 1));
    };
    struct Event {
        const char* name;
        std::function<void(frmList*)> happen;
    };
    // Four ways in which the picked row disappears: two reload the same list, one rebuilds it and
    // one signs the user off.
    const QList<Event> events{
        {"a search that empties the list",
         [](frmList* shown) {
             shown->txtSearch[0]->setText(QStringLiteral("ZZNOBODY"));
             shown->txtSearch_Enter(0);
         }},
        {"a station change", [](frmList* shown) { shown->cmbImgStation_Click(0); }},
        {"the rebuild after a save", [&](frmList*) { main->refreshPatientList(); }},
        {"a sign-off", [&](frmList*) { main->LogOff(); }},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        main->refreshPatientList(); // the main window's own list
        // refreshPatientList builds the main window's list anew, so the pointer has to be fetched
        // again in every round; one kept from the round before may no longer be valid.
        frmList* shown = frmList::instance();
        pickFirstRow(shown);
        e.happen(shown);
        EXPECT_FALSE(dietary::session().selectedAdmission.isPicked());
        EXPECT_TRUE(dietary::session().selectedAdmission.idNum().isEmpty());

        calls.clear();
        // The event may have raised a message of its own, as the search without a match does.
        // Clearing here leaves just the answers to the three commands.
        dialogs.messages.clear();
        main->Toolbar1_ButtonClick(QStringLiteral("UPDATE"));
        main->menuItem(QStringLiteral("mnuDietHistory"))->trigger();
        main->Toolbar1_ButtonClick(QStringLiteral("CHARGE"));
        EXPECT_TRUE(calls.isEmpty()) << "a form opened for a patient no longer picked";
        ASSERT_EQ(dialogs.messages.size(), 3);
        for (const auto& m : dialogs.messages)
            EXPECT_EQ(m.text, QStringLiteral("No patient selected."));
    }
}

TEST_P(PatientListForm, AClickAppliesTheRightsOfTheSignedInEmployee)
{
    // A Null right has to count as refused, the same as 0. It is written before open() so that the
    // rights applied by the click already contain it.
    setRight(QStringLiteral("DIET01"), QStringLiteral("isPostCharge"), QVariant());
    open();
    clickRow(0);
    EXPECT_FALSE(enabled(QStringLiteral("charge")));
    EXPECT_FALSE(menuEnabled(QStringLiteral("mnuPostCharges")));
    EXPECT_TRUE(enabled(QStringLiteral("update")));
    // Searching never enables what the rights refuse.
    type(0, QStringLiteral("A"));
    list->txtSearch_Enter(0);
    EXPECT_FALSE(enabled(QStringLiteral("charge")));
    EXPECT_FALSE(menuEnabled(QStringLiteral("mnuPostCharges")));
    EXPECT_TRUE(enabled(QStringLiteral("update")));
}

// ---------------------------------------------------------------------------
// Search

TEST_P(PatientListForm, EachSearchBoxFindsItsPatientsAndNoMatchEmptiesTheList)
{
    addConfined(QStringLiteral("9100001"), QStringLiteral("H910001"), QStringLiteral("D'ANGELO"), QStringLiteral("LIA"),
                roomOf(firstStation()), kNow.addDays(-1));
    open();
    struct Case {
        const char* name;
        int box;
        QString text;
        QStringList expected; // admission numbers
    };
    const QList<Case> cases{
        {"last name with an apostrophe", 0, QStringLiteral("d'ang"), {QStringLiteral("9100001")}},
        {"hospital number", 1, QStringLiteral("H910001"), {QStringLiteral("9100001")}},
        {"admission number", 2, QStringLiteral("9100001"), {QStringLiteral("9100001")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The boxes combine into one search, so text left over from the previous case would narrow
        // this one.
        for (int b = 0; b < 3; ++b)
            list->txtSearch[b]->clear();
        type(c.box, c.text);
        list->txtSearch_Enter(c.box);
        EXPECT_EQ(columnTexts(view(), 1), c.expected);
        // All three cases look for the same added patient, by name, hospital number and admission
        // number in turn.
        EXPECT_EQ(view()->text(0, 3), QStringLiteral("D'ANGELO, LIA X"));
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // No match: the previous rows go and the user is told.
    for (int b = 0; b < 3; ++b)
        list->txtSearch[b]->clear();
    type(0, QStringLiteral("ZZNOBODY"));
    // Return in the box must start the same search as calling txtSearch_Enter for it.
    QTest::keyClick(list->txtSearch[0], Qt::Key_Return);
    EXPECT_EQ(view()->rowCount(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("No patient matches the search."));
    EXPECT_FALSE(PatientListSelection::current().valid);

    // The Search button runs the same search after emptying the list.
    type(0, QStringLiteral("D'ANGELO"));
    QTest::mouseClick(list->cmdSearch, Qt::LeftButton);
    EXPECT_EQ(columnTexts(view(), 1), QStringList{QStringLiteral("9100001")});
    // The percent sign is taken as a letter, and no last name begins with it, so the list empties
    // and a second message follows the one for ZZNOBODY. As a wildcard it would have listed
    // everyone.
    type(0, QStringLiteral("%"));
    list->cmdSearch_Click();
    EXPECT_EQ(view()->rowCount(), 0);
    EXPECT_EQ(dialogs.messages.size(), 2);
}

TEST_P(PatientListForm, EnteringASearchBoxEmptiesTheOtherBoxes)
{
    open();
    struct Case {
        int box;
        QList<bool> keptAfter; // boxes 0..3
    };
    // The boxes are not treated alike: entering box 0 empties it together with 1 and 2 and leaves
    // 3, while entering 1 or 2 keeps that box and empties the rest, box 3 included.
    for (const Case& c : {Case{0, {false, false, false, true}}, Case{1, {false, true, false, false}},
                          Case{2, {false, false, true, false}}}) {
        SCOPED_TRACE(c.box);
        for (int b = 0; b < 4; ++b)
            list->txtSearch[b]->setText(QStringLiteral("T%1").arg(b));
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QCoreApplication::sendEvent(list->txtSearch[c.box], &focusIn);
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(!list->txtSearch[b]->text().isEmpty(), c.keptAfter[b]) << "box " << b;
    }
    // Coming back from a message box is not an entry.
    list->txtSearch[0]->setText(QStringLiteral("KEEP"));
    // Only the focus reason differs from the loop above. With the mouse reason box 0 would have
    // emptied itself, so the text typed before a message box would be lost.
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(list->txtSearch[0], &back);
    EXPECT_EQ(list->txtSearch[0]->text(), QStringLiteral("KEEP"));
}

// ---------------------------------------------------------------------------
// Sort

TEST_P(PatientListForm, HeadersSortByValueAndASecondClickReverses)
{
    // Ages and dates whose text order differs from their value order.
    const QString room = roomOf(firstStation());
    // As text the ages would sort 10, 100, 9 and the dates would put 12/31/2025 last. By value
    // both follow the admission numbers 9200001 to 9200003, so one expected order serves every
    // column tried.
    addConfined(QStringLiteral("9200001"), QStringLiteral("H920001"), QStringLiteral("AAASORT"), QStringLiteral("A"), room,
                QDateTime(QDate(2025, 12, 31), QTime(9, 0)), QStringLiteral("9"));
    addConfined(QStringLiteral("9200002"), QStringLiteral("H920002"), QStringLiteral("AAASORT"), QStringLiteral("B"), room,
                QDateTime(QDate(2026, 1, 2), QTime(9, 0)), QStringLiteral("10"));
    addConfined(QStringLiteral("9200003"), QStringLiteral("H920003"), QStringLiteral("AAASORT"), QStringLiteral("C"), room,
                QDateTime(QDate(2026, 2, 1), QTime(9, 0)), QStringLiteral("100"));
    open();
    type(0, QStringLiteral("AAASORT"));
    list->txtSearch_Enter(0);
    ASSERT_EQ(view()->rowCount(), 3);

    struct Case {
        int column;
        QStringList ascending; // admission numbers
    };
    const QStringList byValue{QStringLiteral("9200001"), QStringLiteral("9200002"), QStringLiteral("9200003")};
    for (const Case& c : {Case{5, byValue}, Case{7, byValue}, Case{3, byValue}}) {
        SCOPED_TRACE(c.column);
        // The first click on a column sorts it ascending; the handler called next does the same as
        // a second click and reverses it.
        QTest::mouseClick(view()->header()->viewport(), Qt::LeftButton, {},
                          QPoint(view()->header()->sectionViewportPosition(c.column) + 5, 5));
        EXPECT_EQ(columnTexts(view(), 1), c.ascending);
        list->ListView1_ColumnClick(c.column);
        QStringList descending = c.ascending;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(columnTexts(view(), 1), descending);
        list->ListView1_ColumnClick(c.column); // back to ascending for the next case
    }

    // The picked patient stays picked through a sort, wherever its row goes.
    view()->selectRow(0);
    const QString picked = view()->text(0, 1);
    // Row 0 is 9200001, since the list was last sorted ascending by name. The first call sorts by
    // admission number, the second reverses it, and 9200001 ends up last while staying picked.
    list->ListView1_ColumnClick(1);
    list->ListView1_ColumnClick(1);
    EXPECT_EQ(view()->text(view()->rowCount() - 1, 1), picked); // descending: now last
    EXPECT_EQ(PatientListSelection::current().IdNum, picked);
    EXPECT_EQ(dietary::session().selectedAdmission.idNum(), picked);

    // The whole list by admission date: every row's date after the one before.
    list->ListView1_ColumnClick(5);
    type(0, QString());
    list->txtSearch_Enter(0); // the sort order stays for later loads
    // An invalid date and time is less than every valid one in Qt, so the first row always passes.
    QDateTime last;
    for (int i = 0; i < view()->rowCount(); ++i) {
        // Reads the value behind the cell and not its text, because the displayed text would not
        // compare in date order.
        const QDateTime at = view()->cell(i, 5).data(PatientListModel::ValueRole).toDateTime();
        EXPECT_LE(last, at) << i;
        last = at;
    }
}

TEST(PatientListSort, ValuesCompareByTheirKind)
{
    struct Case {
        QVariant a, b;
        int expected;
    };
    // The strings show which reading wins. "9" against "10" is compared as numbers, month-first
    // texts as dates, and a time at 9 PM comes after 10 AM of the same day. Digits inside a text
    // count as a number, so ROOM 2 comes before ROOM 10. Case makes no difference, and an empty
    // text comes before any other.
    const QList<Case> cases{
        {QStringLiteral("9"), QStringLiteral("10"), -1},
        {QStringLiteral("160.5"), QStringLiteral("70"), 1},
        {QStringLiteral("12/31/2025"), QStringLiteral("01/02/2026"), -1},
        {QStringLiteral("01/02/2026 9:00:00 PM"), QStringLiteral("01/02/2026 10:00:00 AM"), 1},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0)), 1},
        {QStringLiteral("reyes"), QStringLiteral("REYES"), 0},
        {QStringLiteral("ROOM 2"), QStringLiteral("ROOM 10"), -1},
        {QString(), QStringLiteral("A"), -1},
        {QVariant(), QVariant(), 0},
        {QStringLiteral("45"), QStringLiteral("3 MOS"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PatientListModel::compareValues(c.a, c.b), c.expected)
            << c.a.toString().toStdString() << " vs " << c.b.toString().toStdString();
}

TEST(PatientListSort, AColumnOfNumbersDatesAndTextsSortsAsItsValuesCompare)
{
    // Values as read (a number, a date) beside texts in one column: the
    // rows go in the order their values compare, as compareValues orders them.
    PatientListModel model;
    model.setHeaders({QStringLiteral("Value"), QStringLiteral("Admission #")});
    // The second column numbers the rows, so the order after a sort can be read from it whatever
    // the first column holds.
    model.setRows(QVector<QVariantList>{
        {QStringLiteral("N/A"), QStringLiteral("1")},
        {QDateTime(QDate(2026, 1, 2), QTime(9, 0)), QStringLiteral("2")},
        {qlonglong(5), QStringLiteral("3")},
        {QVariant(), QStringLiteral("4")},
        {QStringLiteral("12/31/2025"), QStringLiteral("5")},
    });
    const auto admissions = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.text(r, 1);
        return out;
    };
    model.sort(0, Qt::AscendingOrder);
    // Ascending gives Null, then the number 5, then the dates, then plain text. The text
    // "12/31/2025" is placed among the dates and comes before the real date of 2 January 2026;
    // "N/A" is neither number nor date and goes last.
    EXPECT_EQ(admissions(), (QStringList{"4", "3", "5", "2", "1"}));
    // Holds each neighbouring pair against compareValues, so a sort that follows a rule of its own
    // is caught even if the list above is changed.
    for (int r = 1; r < model.rowCount(); ++r)
        EXPECT_LE(PatientListModel::compareValues(model.value(r - 1, 0), model.value(r, 0)), 0) << r;
    model.sort(0, Qt::DescendingOrder);
    // No two of the values compare as equal, so descending must be the exact reverse.
    EXPECT_EQ(admissions(), (QStringList{"1", "2", "5", "3", "4"}));
}

// ---------------------------------------------------------------------------
// Modes

TEST_P(PatientListForm, OutpatientAndInpatientOptionsSwitchTheListAndItsType)
{
    dietary::session().settings.isAllowViewOutPatient = true;
    open();
    // Remembered from the first load, to tell later whether a row on screen belongs to an
    // in-patient.
    const QStringList inPatients = columnTexts(view(), 1);
    // Leftovers in the name and admission boxes must be wiped by the switch; the hospital number
    // box is the one that survives it, as seen further down.
    type(0, QStringLiteral("X"));
    type(2, QStringLiteral("Y"));
    // A radio button reacts only over its circle and label, so the click is placed 8 pixels from
    // the left edge and not in the centre of a possibly wider widget.
    QTest::mouseClick(list->optOut, Qt::LeftButton, {}, QPoint(8, list->optOut->height() / 2));
    EXPECT_EQ(dietary::session().GetPatientType, QStringLiteral("O"));
    EXPECT_TRUE(list->txtSearch[0]->text().isEmpty());
    EXPECT_TRUE(list->txtSearch[2]->text().isEmpty());
    EXPECT_EQ(view()->rowCount(), count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tboutpatient WHERE DcrDate IS NULL")));
    for (const QString& id : columnTexts(view(), 1))
        EXPECT_FALSE(inPatients.contains(id));
    // Out-patient rows have no watcher field, so the texts of the whole column joined together
    // must be empty.
    EXPECT_TRUE(columnTexts(view(), 12).join(QString()).isEmpty()); // no watcher
    EXPECT_FALSE(list->cboStation->isEnabled());

    // Back to in-patients with a hospital number that is no in-patient's:
    // the out-patient rows do not stay under type "I".
    const QString outHosp = view()->text(0, 0);
    type(1, outHosp);
    QTest::mouseClick(list->OptIn, Qt::LeftButton, {}, QPoint(8, list->OptIn->height() / 2));
    EXPECT_EQ(dietary::session().GetPatientType, QStringLiteral("I"));
    for (const QString& id : columnTexts(view(), 1))
        EXPECT_TRUE(inPatients.contains(id)) << id.toStdString();
    EXPECT_EQ(list->txtSearch[1]->text(), outHosp);
    EXPECT_TRUE(list->cboStation->isEnabled());

    // Outpatient keeps the hospital-number filter.
    const RecordSet visit = conn().query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tboutpatient WHERE DcrDate IS NULL LIMIT 1"));
    type(1, visit.textAt(0, QStringLiteral("HospNum")));
    list->optOut_Click();
    // Without at least one row, the loop below would pass with nothing checked.
    ASSERT_GE(view()->rowCount(), 1);
    for (const QString& h : columnTexts(view(), 0))
        EXPECT_EQ(h, visit.textAt(0, QStringLiteral("HospNum")));
}

TEST_P(PatientListForm, HiddenOptionsSetTheTypeAndEmptyTheList)
{
    open();
    struct Case {
        int index;
        const char* type;
        QString countSql; // empty: no load
    };
    // The order matters: walk-ins fill the list first, so finding it empty under C shows that
    // choosing a type clears the old rows even when nothing is loaded. The empty count text marks
    // the types C and P, which load no list.
    const QList<Case> cases{
        {4, "W", QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient")},
        {2, "C", QString()},
        {3, "P", QString()},
        {1, "O", QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tboutpatient WHERE DcrDate IS NULL")},
        {0, "I", QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        list->Option1_Click(c.index);
        EXPECT_EQ(dietary::session().GetPatientType, QString::fromLatin1(c.type));
        EXPECT_EQ(view()->rowCount(), c.countSql.isEmpty() ? 0 : count(c.countSql));
    }
    // Search follows the type: walk-ins by the last-name box, six columns.
    list->Option1_Click(4);
    const QString walkIn = view()->text(0, 3).section(QLatin1Char(','), 0, 0);
    type(0, walkIn);
    list->cmdSearch_Click();
    ASSERT_GE(view()->rowCount(), 1);
    // The walk-in procedure returns six columns, none of them the age, so the cell stays empty
    // instead of showing something left from another type.
    EXPECT_TRUE(view()->text(0, 7).isEmpty());
}

TEST_P(PatientListForm, ReceivableEntryModeListsReceivablesAndEnablesCharging)
{
    open();
    // Label and frame are shown only to an employee who holds the receivable right; the test has
    // no meaning without it.
    ASSERT_FALSE(list->Shape2->isHidden()); // DIET01 holds the right
    EXPECT_FALSE(list->lblReceivableEntry->isHidden());

    // Hover: red while on, navy after.
    QEvent enter(QEvent::Enter);
    // The hover events are sent by hand, since no real pointer moves over the window during a
    // test.
    QCoreApplication::sendEvent(list->lblReceivableEntry, &enter);
    EXPECT_EQ(list->lblReceivableEntry->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QTest::mouseClick(list->lblReceivableEntry, Qt::LeftButton);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list->lblReceivableEntry, &leave);
    EXPECT_EQ(list->lblReceivableEntry->palette().color(QPalette::WindowText), QColor(0, 0, 128));

    EXPECT_TRUE(dietary::session().blnReceivableEntry);
    // The mode is neither of the two options, so Inpatient loses its mark although the patient
    // type can stay "I".
    EXPECT_FALSE(list->OptIn->isChecked());
    EXPECT_FALSE(enabled(QStringLiteral("update")));
    EXPECT_FALSE(enabled(QStringLiteral("diet")));
    EXPECT_FALSE(enabled(QStringLiteral("view")));
    EXPECT_TRUE(enabled(QStringLiteral("charge")));
    EXPECT_TRUE(menuEnabled(QStringLiteral("mnuPostCharges")));
    EXPECT_EQ(view()->rowCount(), station::spDiet_LoadPatientReceivable(conn()).recordCount());

    // A row click re-applies the rights, then the mode's own states.
    clickRow(0);
    EXPECT_EQ(dietary::session().strCurrentIdNum, view()->text(0, 1));
    // The rights alone would switch this button on again, so the mode's own states must be applied
    // after them on every click.
    EXPECT_FALSE(enabled(QStringLiteral("update")));
    EXPECT_TRUE(enabled(QStringLiteral("charge")));

    // Enter in the admission-number box searches the receivables; in the
    // hospital-number box the ordinary list, and the mode stays on.
    const QString receivable = view()->text(0, 1);
    type(2, receivable);
    list->txtSearch_Enter(2);
    EXPECT_EQ(columnTexts(view(), 1), QStringList{receivable});
    list->txtSearch[2]->clear();
    // A patient with no billing date cannot be a receivable, so finding this one proves that the
    // hospital number box went to the ordinary list.
    const RecordSet confined = conn().query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                           "AND BillingDate IS NULL LIMIT 1"));
    type(1, confined.textAt(0, QStringLiteral("HospNum")));
    list->txtSearch_Enter(1);
    EXPECT_EQ(columnTexts(view(), 0), QStringList{confined.textAt(0, QStringLiteral("HospNum"))});
    EXPECT_TRUE(dietary::session().blnReceivableEntry);

    // Inpatient ends the mode.
    list->OptIn_Click();
    // Ending the mode has to clear the flag and give back the buttons that the rights allow.
    EXPECT_FALSE(dietary::session().blnReceivableEntry);
    EXPECT_TRUE(enabled(QStringLiteral("update")));
}

TEST_P(PatientListForm, ReceivableEntryForAnEmployeeWithoutThePostChargeRight)
{
    setRight(QStringLiteral("DIET01"), QStringLiteral("isPostCharge"), 0);
    open();
    list->lblReceivableEntry_Click();
    clickRow(0);
    // With isPostCharge at 0 the button is on only because of the mode, whose right is held
    // separately. After Inpatient and another row click it must be off again, so nothing of the
    // mode may linger.
    EXPECT_TRUE(enabled(QStringLiteral("charge"))); // the mode's own right decides
    list->OptIn_Click();
    clickRow(0);
    EXPECT_FALSE(enabled(QStringLiteral("charge")));
}

TEST_P(PatientListForm, AnEmptyReceivableListDisablesTheListAndCharging)
{
    // A receivable needs a billing date, so removing them all leaves that list empty while the
    // in-patients stay.
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL"));
    open();
    list->lblReceivableEntry_Click();
    EXPECT_EQ(view()->rowCount(), 0);
    EXPECT_FALSE(view()->isEnabled());
    EXPECT_FALSE(enabled(QStringLiteral("charge")));
    EXPECT_FALSE(menuEnabled(QStringLiteral("mnuPostCharges")));
    // A search fills the list but leaves it disabled, and the focus in the box.
    list->txtSearch[0]->setFocus();
    type(0, QStringLiteral("A"));
    // The text is in box 0 but Enter comes from box 1. In this mode boxes 0 and 2 search the
    // receivables, which are empty here, while box 1 searches the ordinary list, where the "A"
    // still filters by last name. That is how rows appear although there is no receivable.
    list->txtSearch_Enter(1);
    EXPECT_GT(view()->rowCount(), 0);
    EXPECT_FALSE(view()->isEnabled());
    list->OptIn_Click();
    EXPECT_TRUE(view()->isEnabled());
}

TEST_P(PatientListForm, NoMarkerAndNoModeWithoutTheRight)
{
    // Signs in over DIET01 before open(), because the first load already decides whether the
    // marker is shown.
    signIn(QStringLiteral("DIET04")); // no rights row
    open();
    EXPECT_TRUE(list->Shape2->isHidden());
    EXPECT_TRUE(list->lblReceivableEntry->isHidden());
    // Hiding the label is not the only bar: the handler itself must also refuse when it is called
    // directly.
    list->lblReceivableEntry_Click();
    EXPECT_FALSE(dietary::session().blnReceivableEntry);
}

TEST_P(PatientListForm, StationPickerNarrowsTheListAndAnEmptyStationDisablesIt)
{
    // The ward gets no room, so no patient can be in it. Status A puts it in the picker, and order
    // 9999 puts it after the demo stations, so index 0 is still firstStation().
    conn().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status, ReportOrder) "
                                  "VALUES ('ZZ', 'ZZ EMPTY WARD', 'A', 9999)"));
    open();
    const int all = view()->rowCount();
    const QString station = firstStation();
    // Marks Outpatient without going through its handler, so only the pick that follows can move
    // the mark back to Inpatient.
    list->optOut->setChecked(true);
    list->cmbImgStation_Click(0);
    EXPECT_TRUE(list->OptIn->isChecked());
    EXPECT_EQ(view()->rowCount(),
              count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r "
                                   "ON r.RoomID = p.RoomID WHERE p.DcrDate IS NULL AND r.StationID = ?"),
                    {station}));
    EXPECT_LT(view()->rowCount(), all);

    const int empty = list->cmbImgStation->findText(QStringLiteral("ZZ EMPTY WARD"));
    ASSERT_GE(empty, 0);
    list->cmbImgStation_Click(empty);
    EXPECT_EQ(view()->rowCount(), 0);
    EXPECT_FALSE(view()->isEnabled());
    // A search fills it but it stays disabled until a pick with rows.
    list->cmdSearch_Click();
    EXPECT_EQ(view()->rowCount(), all);
    EXPECT_FALSE(view()->isEnabled());
    list->cmbImgStation_Click(list->cmbImgStation->count() - 1); // "ALL STATION"
    EXPECT_TRUE(view()->isEnabled());
    EXPECT_EQ(view()->rowCount(), all);
    EXPECT_EQ(dietary::session().GetPatientType, QStringLiteral("I"));
}

TEST_P(PatientListForm, AStationPickListsInPatientsSoTheTypeAndModeFollow)
{
    dietary::session().settings.isAllowViewOutPatient = true;
    open();
    const int allStations = list->cmbImgStation->count() - 1;
    // After Outpatient, and in receivable-entry mode, a pick lists in-patients:
    // a command on one of its rows must treat it as one.
    for (const bool receivables : {false, true}) {
        SCOPED_TRACE(receivables);
        QTest::mouseClick(list->optOut, Qt::LeftButton, {}, QPoint(8, list->optOut->height() / 2));
        if (receivables)
            QTest::mouseClick(list->lblReceivableEntry, Qt::LeftButton);
        ASSERT_EQ(dietary::session().blnReceivableEntry, receivables);
        EXPECT_FALSE(enabled(QStringLiteral("diet")) && receivables);
        // Changing the index from code does not send activated, which Qt keeps for a choice made
        // by the user, so the signal is emitted by hand.
        list->cmbImgStation->setCurrentIndex(allStations);
        emit list->cmbImgStation->activated(allStations);
        // The rows now on screen are in-patients, so a type left at "O" or a mode left on would
        // send a command down the wrong path.
        EXPECT_EQ(dietary::session().GetPatientType, QStringLiteral("I"));
        EXPECT_FALSE(dietary::session().blnReceivableEntry);
        EXPECT_TRUE(list->OptIn->isChecked());
        EXPECT_FALSE(list->optOut->isChecked());
        EXPECT_TRUE(enabled(QStringLiteral("update")));
        EXPECT_TRUE(enabled(QStringLiteral("diet")));
        EXPECT_EQ(view()->rowCount(), confinedCount());
    }
}

TEST(PatientListModes, EveryChangeKeepsTypeModeAndMarkedOptionTogether)
{
    struct Case {
        const char* what;
        PatientListMode mode;
        const char* type;
        bool receivable, inMarked, outMarked;
    };
    // A mode is a value: receivables() and withType() give a new one and leave this one as it was,
    // so it can serve several cases.
    const PatientListMode out = PatientListMode::chosen(QStringLiteral("O"));
    // Receivables keep the type they came from. After Outpatient its mark stays, while after
    // Inpatient neither option is marked, because Inpatient is marked only outside the mode. Type
    // W has no option to mark, and withType() changes the type without ending the mode.
    const Case cases[] = {
        {"rebuilt", PatientListMode::rebuilt(), "I", false, true, false},
        {"outpatient", out, "O", false, false, true},
        {"receivables after outpatient", out.receivables(), "O", true, false, true},
        {"receivables after inpatient", PatientListMode::rebuilt().receivables(), "I", true, false, false},
        {"station pick in receivables", PatientListMode::chosen(QStringLiteral("I")), "I", false, true, false},
        {"hidden walk-in option keeps the mode", out.receivables().withType(QStringLiteral("W")), "W", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // apply() writes the mode to the session and current() reads it back, so comparing them
        // shows that nothing is lost on the way.
        c.mode.apply();
        const PatientListMode now = PatientListMode::current();
        EXPECT_EQ(now, c.mode);
        EXPECT_EQ(now.type(), QString::fromLatin1(c.type));
        EXPECT_EQ(dietary::session().GetPatientType, QString::fromLatin1(c.type));
        EXPECT_EQ(dietary::session().blnReceivableEntry, c.receivable);
        EXPECT_EQ(now.inPatientMarked(), c.inMarked);
        EXPECT_EQ(now.outPatientMarked(), c.outMarked);
    }
    // The session outlives the test, and a plain TEST has no TearDown to reset it, so the last
    // case's walk-in type and mode would otherwise reach the next test.
    dietary::resetProgramState();
}

TEST_P(PatientListForm, NumbersNamesReligionsAndWatchersReadWholeAndACutValueShowsInATip)
{
    open();
    list->resize(1366 - 16, 768 - 140); // the list's place in a maximised main window
    // The resize and the layout it triggers must be carried out before column widths and cut texts
    // are measured.
    QCoreApplication::processEvents();
    ASSERT_GT(view()->rowCount(), 0);
    PatientListView* tree = view();
    for (const int column : {0, 3, 8, 12}) {
        for (int row = 0; row < view()->rowCount(); ++row)
            ASSERT_FALSE(tree->isCut(view()->cell(row, column)))
                << column << ": " << view()->text(row, column).toStdString();
        EXPECT_GE(view()->columnWidth(column), frmList::listColumns()[column].width) << column;
    }
    // A column too narrow for its value tells it whole over the cell.
    view()->setColumnWidth(5, 30);
    // At 30 pixels the date cannot fit, so asking at the middle of its cell must give the whole
    // text.
    const QPoint dateCell = view()->visualRect(view()->cell(0, 5)).center();
    EXPECT_EQ(tree->cutTextAt(dateCell), view()->text(0, 5));
    // Scrolled back to the top left so that the name cell is in view when its position is taken.
    // Its text fits, and a value that is not cut gives no tip.
    view()->scrollTo(view()->cell(0, 0), QAbstractItemView::PositionAtTop);
    view()->horizontalScrollBar()->setValue(0);
    const QPoint nameCell = view()->visualRect(view()->cell(0, 3)).center();
    EXPECT_EQ(tree->cutTextAt(nameCell), QString());
}

// ---------------------------------------------------------------------------
// New-admission panel

TEST_P(PatientListForm, RefreshTickReadsThePanelAgain)
{
    open();
    const int before = list->lblTotalAdmission->text().toInt();
    addConfined(QStringLiteral("9300001"), QStringLiteral("H930001"), QStringLiteral("NEWCOMER"), QStringLiteral("ANA"),
                roomOf(firstStation()), QDateTime(kToday, QTime(9, 30)));
    // Called directly in place of the timer tick, since open() stopped the timer; otherwise a tick
    // of its own could change the counts between two checks.
    list->refreshNewAdmissions();
    EXPECT_EQ(list->lblTotalAdmission->text().toInt(), before + 1);
    EXPECT_EQ(list->GrdNewAdmission->rowCount(), before + 1);
    QStringList admissions;
    // Column 2 is the admission number here, because the hidden column 0 comes before the hospital
    // number.
    for (int r = 0; r < list->GrdNewAdmission->rowCount(); ++r)
        admissions << list->GrdNewAdmission->item(r, 2)->text();
    EXPECT_TRUE(admissions.contains(QStringLiteral("9300001")));
    EXPECT_EQ(list->lblTotalAdmitted->text(),
              QString::number(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL "
                                                   "AND BillingDate IS NULL"))));
    // The panel leaves the list, the patient and the type alone.
    EXPECT_EQ(dietary::session().GetPatientType, QStringLiteral("I"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // Another day with no admissions: no patient row, the count says 0.
    dietary::Session::pinClock(kNow.addDays(60));
    // The clock now says 9 May 2026. The grid must drop the rows of 10 March and the count must be
    // written as 0, not left at its old value.
    list->refreshNewAdmissions();
    EXPECT_EQ(list->GrdNewAdmission->rowCount(), 0);
    EXPECT_EQ(list->lblTotalAdmission->text(), QStringLiteral("0"));
}

TEST_P(PatientListForm, AFailingRefreshSaysSoOnceAndRecovers)
{
    dialogs.allowErrorBoxes = true;
    open();
    const QString admitted = list->lblTotalAdmitted->text();
    const bool pg = GetParam() == Backend::PostgreSQL;
    auto takeAway = [&] {
        // Renaming the table makes the reads fail and keeps the data for the way back. The same
        // table has a different name on each side: a schema and a dot in PostgreSQL, a double
        // underscore in the other backend.
        conn().execute(pg ? QStringLiteral("ALTER TABLE patient_data.tbpatient RENAME TO tbpatient_away")
                          : QStringLiteral("ALTER TABLE patient_data__tbpatient RENAME TO patient_data__tbpatient_away"));
    };
    auto bringBack = [&] {
        conn().execute(pg ? QStringLiteral("ALTER TABLE patient_data.tbpatient_away RENAME TO tbpatient")
                          : QStringLiteral("ALTER TABLE patient_data__tbpatient_away RENAME TO patient_data__tbpatient"));
    };
    takeAway();
    list->refreshNewAdmissions();
    list->refreshNewAdmissions();
    // Three failing ticks in a row stand for an outage; with a timer behind them, one message per
    // tick would bury the user in boxes.
    list->refreshNewAdmissions();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("in Dietary.frmList.Load_NewAdmission"))) << dialogs.lastText().toStdString();
    EXPECT_EQ(list->lblTotalAdmitted->text(), admitted); // a failed count keeps its label
    // The grid empties while the label keeps its last number, so the two parts of the panel behave
    // differently when the read fails.
    EXPECT_EQ(list->GrdNewAdmission->rowCount(), 0);

    bringBack();
    // One good read ends the outage: no new message comes, and the next failure is allowed to
    // speak again, which brings the count to 2 below.
    list->refreshNewAdmissions();
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_GT(list->GrdNewAdmission->rowCount(), 0);

    // A later outage is reported again.
    takeAway();
    list->refreshNewAdmissions();
    EXPECT_EQ(dialogs.messages.size(), 2);
    // Puts the table back under its own name before the fixture closes the database.
    bringBack();
}

TEST_P(PatientListForm, TheRefreshWaitsWhileTheLockIsUpOrNobodyIsSignedIn)
{
    open();
    const QString admitted = list->lblTotalAdmitted->text();
    // Billing everyone would turn the admitted label into 0 at the next read, so an unchanged
    // label proves that the refresh did not read at all.
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = ? WHERE BillingDate IS NULL"),
                   {QDateTime(kToday, QTime(8, 0))});
    // Kept so that the same employee can be put back at the end, after the user has been replaced.
    const auto signedIn = dietary::session().objCurrentUser;
    // Under the lock, and after an unlock whose login was cancelled.
    dialogs.modalHandlers << [&](QDialog*) {
        list->refreshNewAdmissions();
        dietary::session().objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
        list->refreshNewAdmissions();
        return int(QDialog::Accepted);
    };
    main->LogOff();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(list->lblTotalAdmitted->text(), admitted); // nothing was read
    list->refreshNewAdmissions(); // still nobody signed in
    EXPECT_EQ(list->lblTotalAdmitted->text(), admitted);
    dietary::session().objCurrentUser = signedIn;
    list->refreshNewAdmissions();
    // With the employee back, the refresh reads again and finds everyone billed, which confirms
    // that the label would have changed earlier had it been read.
    EXPECT_EQ(list->lblTotalAdmitted->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(PatientListForm, TheRefreshReconnectsAfterTheServerDroppedTheSession)
{
    dialogs.allowErrorBoxes = true;
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "a SQLite file has no server session to lose";
    open();
    // Asks over the program's own connection, so the number names exactly the server session that
    // the list is using.
    const QString pid = conn().query(QStringLiteral("SELECT pg_backend_pid()")).valueAt(0, 0).toString();
    // The session is ended from a second connection to the same database, so the order comes from
    // outside and the program learns of the loss only at its next read.
    auto other = Connection::open(db->target());
    other->query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid.toInt()});
    // The server is still there: the read opens a new session and goes on,
    // with nothing to tell the user.
    list->GrdNewAdmission->setRowCount(0);
    list->refreshNewAdmissions();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_GT(list->GrdNewAdmission->rowCount(), 0);
}

TEST_P(PatientListForm, HoverOverTheNewAdmissionCountShowsThePrintHint)
{
    open();
    EXPECT_EQ(list->lblTotalAdmission->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(list->lblTotalAdmission, &enter);
    // The print hint is up only while the pointer is over the count.
    EXPECT_FALSE(list->lblPrint->isHidden());
    EXPECT_EQ(list->lblTotalAdmission->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list->lblTotalAdmission, &leave);
    EXPECT_TRUE(list->lblPrint->isHidden());
    // After the pointer leaves, the label turns navy and does not go back to the dark red it
    // started with.
    EXPECT_EQ(list->lblTotalAdmission->palette().color(QPalette::WindowText), QColor(0, 0, 128));
}

// Covers the TEST_P cases only; the plain TEST cases for sorting and modes touch no database and
// run once.
INSTANTIATE_TEST_SUITE_P(Backends, PatientListForm, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
