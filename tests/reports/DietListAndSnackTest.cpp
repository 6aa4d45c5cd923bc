// The diet-list window, the diabetic-snack remarks and the statistics sheet.
#include "reports/ReportsFixture.h"

#include "reports/ReportsQueries.h"
#include "reports/SnackRemarks.h"
#include "reports/StatisticsSheet.h"
#include "reports/frmDiabeticSnack.h"
#include "reports/frmProfessionalServices.h"
#include "reports/frmStation.h"
#include "suite/db/DbError.h"
#include "suite/db/ProcedureRegistry.h"
#include "reports/ReportsProcedures.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

class DietList : public ReportsFixture {};

// Plays the user on the diet-list window.
std::function<int(QDialog*)> onStation(std::function<void(frmStation&)> act)
{
    return [act](QDialog* d) {
        auto* f = qobject_cast<frmStation*>(d);
        f->show();
        act(*f);
        return d->result();
    };
}

} // namespace

TEST_P(DietList, StationListShowsTheClickedPatientAndPrintsForTheMeal)
{
    // An inactive station is offered and listed too.
    c().execute("UPDATE BUILD_FILE..tbCoStation SET Status = 'I' WHERE ReportOrder = 2");
    const auto st = c().query("SELECT StationID, Station FROM BUILD_FILE..tbCoStation ORDER BY ReportOrder");
    dietary::session().dtServerDate = QDateTime(today.addDays(-30), QTime(8, 0)); // stale: the window asks the server
    QString caption, spec, diagnosis, header;
    int rows = 0, items = 0;
    dialogs.modalHandlers << onStation([&](frmStation& f) {
        items = f.cmbImgStation->count();
        EXPECT_FALSE(f.cmbImgStation->isEditable()); // picks only
        f.grdList_Click(0); // nothing loaded: nothing happens
        f.cmbImgStation->setCurrentIndex(1);
        f.cmbImgStation_Click(1);
        caption = f.fraList->title();
        rows = f.grdList->rowCount();
        header = f.grdList->horizontalHeaderItem(8)->text();
        f.grdList_Click(0);
        spec = f.txtSpecification->text();
        diagnosis = f.txtDiagnosis->text();
        f.cmdPrint->click(); // no meal chosen: the whole day
        f.optLunch->click();
        f.cmdPrintMealCard->click();
        f.optAll->click();
        f.cmdPrint->click();
        f.cmdClose->click();
    });
    dietary::showForm(dietary::forms::frmStation);
    EXPECT_EQ(items, st.recordCount());
    EXPECT_EQ(caption, st.textAt(1, "Station"));
    EXPECT_GT(rows, 0);
    EXPECT_EQ(header, QStringLiteral("Specification"));
    const auto first = station::spDiet_DietList_Station(c(), st.textAt(1, "StationID"), today);
    EXPECT_EQ(spec, first.textAt(0, "Specification"));
    EXPECT_EQ(diagnosis, first.textAt(0, "Diagnosis"));
    ASSERT_EQ(printed.size(), 3) << dialogs.lastText().toStdString();
    const QString day = today.toString("MM/dd/yyyy");
    EXPECT_EQ(printed[0].file, QStringLiteral("DietListStation.RPT"));
    EXPECT_EQ(printed[0].values, (QStringList{dietary::session().strHospitalName, st.textAt(1, "Station"), st.textAt(1, "StationID"), day, employee(), ""}));
    EXPECT_FALSE(printed[0].groupTree);
    EXPECT_EQ(printed[1].file, QStringLiteral("mealcard.RPT"));
    EXPECT_EQ(printed[1].values.last(), QStringLiteral("L"));
    EXPECT_EQ(printed[1].caption, QStringLiteral("Meal Card (by Station)"));
    EXPECT_EQ(printed[2].file, QStringLiteral("DietListAll.RPT"));
    EXPECT_EQ(printed[2].values, (QStringList{dietary::session().strHospitalName, day, employee(), "L"}));
    EXPECT_TRUE(printed[2].groupTree);
    // Print ran the census summary of the whole day and of lunch; Meal Card ran none.
    const auto meals = c().query("SELECT DISTINCT Meal FROM STATION..tbDietCensusSummary");
    QStringList letters;
    for (int i = 0; i < meals.recordCount(); ++i)
        letters << meals.textAt(i, "Meal");
    letters.sort();
    EXPECT_EQ(letters, (QStringList{QString(), QStringLiteral("L")}));
}

// A database failure inside the window shows the error box where it happens;
// the window stays open and works again once the database answers.
TEST_P(DietList, AFailingQueryShowsTheErrorBoxAndTheWindowGoesOn)
{
    dialogs.allowErrorBoxes = true;
    // The database fails while each of the three actions reads or writes.
    bool failing = false;
    suite::db::StatementCheck check([&](const QString&) {
        if (failing)
            throw suite::db::DbError(QStringLiteral("the server went away"));
    });
    auto failingWhile = [&](const std::function<void()>& action) {
        failing = true;
        action();
        failing = false;
    };
    int rowsAfter = 0;
    dialogs.modalHandlers << onStation([&](frmStation& f) {
        f.cmbImgStation->setCurrentIndex(1);
        failingWhile([&] { emit f.cmbImgStation->activated(1); }); // the station's list fails
        failingWhile([&] { f.cmdPrint->click(); });                // the census summary fails
        f.optRoomClass->click();
        f.cmbRoomClass->setCurrentIndex(0);
        failingWhile([&] { emit f.cmbRoomClass->activated(0); }); // the room-class list fails
        f.optSelected->click();
        emit f.cmbImgStation->activated(1);
        rowsAfter = f.grdList->rowCount();
        f.cmdClose->click();
    });
    EXPECT_NO_THROW(dietary::showForm(dietary::forms::frmStation));
    QStringList boxes;
    for (const auto& m : dialogs.messages)
        if (m.title == QStringLiteral("Application Error"))
            boxes << m.text;
    ASSERT_EQ(boxes.size(), 3) << dialogs.lastText().toStdString();
    for (const QString& box : boxes) {
        EXPECT_TRUE(box.startsWith(QStringLiteral("the server went away"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("in Dietary.frmStation."))) << box.toStdString();
    }
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_GT(rowsAfter, 0);
}

// With no station picked, the selected-station Print and Meal Card say so and
// print nothing; the all-stations cards print without one, for dinner when
// no meal is chosen.
TEST_P(DietList, NoStationPickedAndTheAllStationsCard)
{
    bool openAfterEsc = false;
    dialogs.modalHandlers << onStation([&](frmStation& f) {
        f.cmdPrint->click();
        f.cmdPrintMealCard->click();
        QTest::keyClick(&f, Qt::Key_Escape);
        openAfterEsc = f.isVisible();
        f.optAll->click();
        f.cmdPrintMealCard->click();
        // The hidden room-class option: its cards; Print wants a station.
        f.optRoomClass->setChecked(true);
        f.cmbRoomClass->setCurrentIndex(0);
        f.cmbRoomClass_Click(0);
        f.cmdPrintMealCard->click();
        f.cmdPrint->click();
        f.cmdClose->click();
    });
    dietary::showForm(dietary::forms::frmStation);
    EXPECT_TRUE(openAfterEsc);
    ASSERT_EQ(dialogs.messages.size(), 3);
    for (const auto& m : dialogs.messages) {
        EXPECT_EQ(m.text, QStringLiteral("Please select station"));
        EXPECT_EQ(m.icon, QMessageBox::Information);
    }
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].file, QStringLiteral("mealcard_all.RPT"));
    EXPECT_EQ(printed[0].values.last(), QStringLiteral("D"));
    EXPECT_EQ(printed[0].caption, QStringLiteral("Meal Card (By Room Clasification)"));
    const QString firstClass = c().query("SELECT RoomClassID FROM BUILD_FILE..tbCoRoomClass ORDER BY RoomClass").textAt(0, "RoomClassID");
    EXPECT_EQ(printed[1].file, QStringLiteral("mealcard_roomclass.RPT"));
    EXPECT_EQ(printed[1].values.value(0), firstClass);
    EXPECT_EQ(printed[1].caption, QStringLiteral("Meal Card (By Room Clasification)"));
}

// Remarks: trimmed of blanks (line breaks kept), cut at 300, saved with
// apostrophes and accents, shown again on the day; a failed save keeps the
// window and the text and prints nothing.
TEST_P(DietList, SnackRemarksSaveTrimmedAndPrintOnlyWhenSaved)
{
    using reports::cleanSnackRemark;
    EXPECT_EQ(cleanSnackRemark(QStringLiteral("  \n crackers \n  ")), QStringLiteral("\n crackers \n"));
    EXPECT_EQ(cleanSnackRemark(QStringLiteral("    ")), QString());
    EXPECT_EQ(cleanSnackRemark(QStringLiteral(" \tcrackers\t ")), QStringLiteral("\tcrackers\t")); // spaces only
    EXPECT_EQ(cleanSnackRemark(QString(350, QLatin1Char('x'))).size(), 300);

    frmDiabeticSnack* w = frmDiabeticSnack::ShowWindow(nullptr);
    EXPECT_EQ(frmDiabeticSnack::ShowWindow(nullptr), w); // one window
    EXPECT_TRUE(w->txtRemarksAM->toPlainText().isEmpty()); // the demo's remarks are of yesterday
    w->txtRemarksAM->setPlainText(QString(320, QLatin1Char('a')));
    EXPECT_EQ(w->txtRemarksAM->toPlainText().size(), 300); // pasted text is cut
    w->txtRemarksAM->setPlainText(QStringLiteral("  Peña's crackers, café au lait \n"));
    w->txtRemarksPM->setPlainText(QStringLiteral("   "));
    w->VkCSave->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmDiabeticSnack::openWindow(), nullptr);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].file, QStringLiteral("DiabeticSnack.rpt"));
    EXPECT_EQ(printed[0].caption, QStringLiteral("Diabetic Snack"));
    const auto row = c().query("SELECT RemarksAM, RemarksPM, RemarksDate FROM STATION..tbDietarySnack");
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.textAt(0, "RemarksAM"), QStringLiteral("Peña's crackers, café au lait \n"));
    EXPECT_EQ(row.textAt(0, "RemarksPM"), QString());
    EXPECT_EQ(row.valueAt(0, "RemarksDate").toDateTime().date(), today);

    w = frmDiabeticSnack::ShowWindow(nullptr);
    EXPECT_EQ(w->txtRemarksAM->toPlainText(), QStringLiteral("Peña's crackers, café au lait \n"));
    // The update fails: the error box, the window and its text stay, nothing prints.
    c().execute("DROP TABLE STATION..tbDietarySnack");
    dialogs.allowErrorBoxes = true;
    w->txtRemarksPM->setPlainText(QStringLiteral("fruit"));
    w->VkCSave->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(frmDiabeticSnack::openWindow(), w);
    EXPECT_EQ(w->txtRemarksPM->toPlainText(), QStringLiteral("fruit"));
    EXPECT_EQ(printed.size(), 1);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("Application Error"));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("frmDiabeticSnack.VkCSave_Click")));
    w->VkCCancel->click();
    EXPECT_EQ(frmDiabeticSnack::openWindow(), nullptr);
}

// A schema with no demo: the remarks row is there, so the first save saves.
TEST_P(DietList, SnackRemarksSaveOnAFreshSchema)
{
    testing_support::TestDatabase fresh(GetParam());
    reports::saveSnackRemarks(fresh.connection(), QStringLiteral("AM"), QStringLiteral("PM"));
    const auto rs = fresh.connection().query("SELECT RemarksAM, RemarksPM FROM STATION..tbDietarySnack");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.textAt(0, "RemarksPM"), QStringLiteral("PM"));
    EXPECT_TRUE(reports::todaysSnackRemarks(fresh.connection()).found);
}

TEST(StatisticsSheet, NumbersTotalsAndKeys)
{
    using namespace reports::statistics;
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("1.2.3")), 1.2);
    EXPECT_DOUBLE_EQ(leadingNumber(QString()), 0.0);
    EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral(".5")), 0.5);
    EXPECT_EQ(plainNumber(1500000.0), QStringLiteral("1500000"));
    EXPECT_EQ(plainNumber(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_TRUE(acceptsKey(Qt::Key_5, QStringLiteral("5")));
    EXPECT_TRUE(acceptsKey(Qt::Key_Period, QStringLiteral(".")));
    EXPECT_FALSE(acceptsKey(Qt::Key_A, QStringLiteral("a")));
    EXPECT_FALSE(acceptsKey(Qt::Key_Escape, QStringLiteral("\x1b")));
}

// Typing on the meals grid: a digit starts a value, Enter moves on and
// totals rows 1-5 into row 6, then columns 1-3 into column 4; a hand-typed
// total is overwritten; letters and Esc on the grid do nothing; Enter on the
// last cell stays.
TEST(StatisticsSheet, MealsGridTotalsAfterEachEnter)
{
    frmProfessionalServices sheet;
    sheet.show();
    QTableWidget* g = sheet.FG1;
    auto type = [&](int row, int col, const QString& text) {
        g->setCurrentCell(row, col);
        QTest::keyClicks(g, text.left(1));
        QTest::keyClicks(sheet.T1, text.mid(1));
        QTest::keyClick(sheet.T1, Qt::Key_Return);
    };
    type(1, 1, QStringLiteral("600000"));
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 2); // moved on
    type(2, 1, QStringLiteral("500000"));
    type(3, 2, QStringLiteral("1.2.3"));
    type(6, 4, QStringLiteral("99")); // a total typed by hand
    EXPECT_EQ(g->item(6, 1)->text(), QStringLiteral("1100000"));
    EXPECT_EQ(g->item(3, 4)->text(), QStringLiteral("1.2"));
    EXPECT_EQ(g->item(6, 4)->text(), QStringLiteral("1100001.2"));
    g->setCurrentCell(2, 2);
    QTest::keyClick(g, Qt::Key_A);
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_EQ(g->item(2, 2)->text(), QString());
    EXPECT_FALSE(sheet.T1->isVisible());
    g->setCurrentCell(6, 4);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentRow(), 6);
    EXPECT_EQ(g->currentColumn(), 4);
    // The instructions grid totals nothing.
    sheet.FG2->setCurrentCell(1, 1);
    QTest::keyClicks(sheet.FG2, QStringLiteral("7"));
    QTest::keyClick(sheet.T2, Qt::Key_Return);
    EXPECT_EQ(sheet.FG2->item(11, 1)->text(), QString());
}

// The caption row and column are fixed: a click on a caption keeps the current
// cell and typing goes to it, never over the caption. Tab leaves a grid, from
// the grid and from its editor box, keeping what was typed.
TEST(StatisticsSheet, CaptionsStayAndTabLeavesTheGrid)
{
    frmProfessionalServices sheet;
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    QTableWidget* g = sheet.FG1;
    g->setCurrentCell(2, 3);
    for (const QPoint& caption : {QPoint(1, 0), QPoint(0, 2), QPoint(0, 0)}) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(caption.x(), caption.y())).center());
        EXPECT_EQ(g->currentRow(), 2);
        EXPECT_EQ(g->currentColumn(), 3);
    }
    g->setCurrentCell(0, 1); // by code too
    EXPECT_EQ(g->currentRow(), 2);
    QTest::keyClick(g, Qt::Key_5);
    QTest::keyClick(sheet.T1, Qt::Key_Return);
    EXPECT_EQ(g->item(0, 1)->text(), QStringLiteral("In-Patients"));
    EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("Breakfast"));
    EXPECT_EQ(g->item(2, 3)->text(), QStringLiteral("5"));

    g->setFocus();
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_FALSE(g->hasFocus());
    g->setCurrentCell(1, 1);
    QTest::keyClick(g, Qt::Key_7);
    ASSERT_TRUE(sheet.T1->hasFocus());
    QTest::keyClick(sheet.T1, Qt::Key_Tab);
    EXPECT_FALSE(sheet.T1->hasFocus());
    EXPECT_FALSE(sheet.T1->isVisible());
    EXPECT_EQ(g->item(1, 1)->text(), QStringLiteral("7"));
    EXPECT_EQ(g->item(6, 1)->text(), QStringLiteral("7")); // totalled
}

// One sheet at a time, in the workspace or on its own: opening it again
// brings the open sheet forward with what was typed; after Exit the next
// opening starts an empty sheet.
TEST(StatisticsSheet, OpeningAgainShowsTheOpenSheet)
{
    for (const bool inWorkspace : {true, false}) {
        SCOPED_TRACE(inWorkspace ? "workspace" : "own window");
        QMainWindow main;
        auto* mdi = new QMdiArea(&main);
        main.setCentralWidget(mdi);
        main.show();
        QWidget* owner = inWorkspace ? &main : nullptr;
        frmProfessionalServices* first = frmProfessionalServices::ShowWindow(owner);
        first->FG1->item(1, 1)->setText(QStringLiteral("12"));
        EXPECT_EQ(frmProfessionalServices::ShowWindow(owner), first);
        EXPECT_EQ(first->FG1->item(1, 1)->text(), QStringLiteral("12"));
        EXPECT_EQ(mdi->subWindowList().size(), inWorkspace ? 1 : 0);

        const QPointer<frmProfessionalServices> closed = first;
        first->cmdProfServices[0]->click(); // Exit
        frmProfessionalServices* next = frmProfessionalServices::ShowWindow(owner);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed.isNull());
        EXPECT_EQ(next->FG1->item(1, 1)->text(), QString());
        EXPECT_EQ(mdi->subWindowList().size(), inWorkspace ? 1 : 0);
        next->cmdProfServices[0]->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, DietList, ::testing::ValuesIn(testing_support::testBackends()), testing_support::backendName);
