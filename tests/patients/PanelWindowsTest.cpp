// The windows the patient list opens: the new-admitted pop-up, the
// may-go-home list, the new-admission report and the diet update.
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "support/ProvideReport.h"
#include "PatientFixture.h"

#include "core/Session.h"
#include "app/frmDietary.h"
#include "core/modGlobals.h"
#include "lookups/clsDietSearcher.h"
#include "lookups/procedures/LookupProcedures.h"
#include "patients/procedures/PatientListProcedures.h"
#include "patients/frmList.h"
#include "patients/frmListNewAdmitted.h"
#include "patients/frmMGHList.h"
#include "suite/report/Report.h"
#include "support/ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace patients_test;

// Exercises the windows reached from the patient list: the tests set session fields, open the
// list, click a label or call its handler, and look at what came up. No modal window waits for a
// person, because the scripted dialogs record its name in modalNames and run the next function in
// modalHandlers in its place. Expected rows are read from the same stored procedures over the same
// connection, so the tests hold for the demo data of each backend. Session fields that loading
// reads, such as the client code, must be set before open().
class PanelWindows : public ListFixture {
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        // The report test expects these two texts back as the report's first two parameters, so
        // they are fixed here after the base set-up has run.
        dietary::session().strHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
        dietary::session().strHospitalAddress = QStringLiteral("ILOILO CITY");
    }
    // The report files the runner opens live beside the program.
    static void provideReport(const QString& file) { ASSERT_TRUE(testing_support::provideReport(file)); }

};

TEST_P(PanelWindows, MayGoHomeListShowsOneLinePerPatient)
{
    const RecordSet rs = station::sp_Get_Patient_MGH(conn());
    // Row 0 is read from both the record set and the window further down; without a row,
    // topLevelItem(0) would be null and the test would crash instead of failing.
    ASSERT_GT(rs.recordCount(), 0);
    frmMGHList window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("List Of MGH Patients"));
    EXPECT_EQ(window.findChild<QGroupBox*>()->title(), QStringLiteral("MGH LIST"));
    EXPECT_EQ(window.size(), QSize(724, 283));
    QTreeWidget* lines = window.lvwMGHList();
    EXPECT_EQ(lines->objectName(), QStringLiteral("lvwMGHList"));
    const QStringList headers{"AdmissionDate", "Admission#", "Hospnum", "PatientName", "Good Up To",
                              "Billed Date",   "Room",       "Doctor",  "Clearance"};
    ASSERT_EQ(lines->columnCount(), 9);
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(lines->headerItem()->text(c), headers[c]);
    ASSERT_EQ(lines->topLevelItemCount(), rs.recordCount());
    const QTreeWidgetItem* first = lines->topLevelItem(0);
    // The admission date shows its time too.
    const QDateTime admitted = rs.valueAt(0, QStringLiteral("AdmDate")).toDateTime();
    EXPECT_EQ(first->text(0), RecordSet::displayText(admitted));
    // The line above compares with displayText, which would still agree if both sides lost the
    // time. The colon proves by itself that a time is shown.
    EXPECT_TRUE(first->text(0).contains(QLatin1Char(':')));
    EXPECT_EQ(first->text(1), rs.textAt(0, QStringLiteral("IdNum")));
    EXPECT_EQ(first->text(2), rs.textAt(0, QStringLiteral("HospNum")));
    EXPECT_EQ(first->text(4), rs.textAt(0, QStringLiteral("goodupto")));
    EXPECT_EQ(first->text(8), rs.textAt(0, QStringLiteral("ClearanceDate")));

    // The main window opens it by name, modally.
    open();
    EXPECT_TRUE(dietary::isFormRegistered(QStringLiteral("frmMGHList")));
    // The window built at the top of this test did not go through showForm, so modalNames must
    // hold exactly this one opening.
    dietary::showForm(dietary::forms::frmMGHList);
    EXPECT_EQ(dialogs.modalNames, QStringList{QStringLiteral("frmMGHList")});
}

TEST_P(PanelWindows, AListWhoseProcedureFailsSaysSoAndStaysEmpty)
{
    dialogs.allowErrorBoxes = true;
    // The window loads its rows in its constructor, so the connection has to be gone before the
    // window is built. The single message checked below comes from that load.
    dietary::session().dbMainConnection.reset();
    frmListNewAdmitted window;
    EXPECT_EQ(window.rowCount(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("frmListNewAdmitted"))) << dialogs.lastText().toStdString();
}

TEST_P(PanelWindows, NewAdmittedStripOpensThePopupOrSaysNoDataAndReadsAgainNextTime)
{
    // LoadList shows or hides the strip by client code, so the code must be in place before
    // open(); set afterwards, the strip would stay hidden.
    dietary::session().strClientCode = QStringLiteral("KVX");
    open();
    ASSERT_FALSE(list->pctNewLisAdmitted->isHidden());

    // Starts at -1 so that a handler that never ran cannot be taken for a window with 0 rows.
    int shownRows = -1;
    // Queued before the click because the click returns only after the window has closed. The row
    // count is copied out here, while the window is at hand; the cast relies on this being the
    // pop-up, which the name check below confirms.
    dialogs.modalHandlers << [&](QDialog* d) {
        shownRows = static_cast<frmListNewAdmitted*>(d)->rowCount();
        EXPECT_TRUE(d->windowTitle().isEmpty());
        return int(QDialog::Rejected);
    };
    QTest::mouseClick(list->pctNewLisAdmitted, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(dialogs.modalNames, QStringList{QStringLiteral("frmListNewAdmitted")});
    EXPECT_EQ(shownRows, station::spListNewAdmission(conn()).recordCount());
    EXPECT_GT(shownRows, 0);

    // The heading has no action of its own.
    QTest::mouseClick(list->lblHeading, Qt::LeftButton);
    EXPECT_EQ(dialogs.modalNames.size(), 1);

    // A day without admissions: the message, no window.
    const QDate quiet = kToday.addDays(30);
    // The procedures take "today" from this clock. Moving it from 10 March to 9 April 2026 leaves
    // a day on which the demo hospital admits nobody.
    dietary::Session::pinClock(QDateTime(quiet, QTime(10, 0)));
    list->pctNewLisAdmitted_Click();
    EXPECT_EQ(dialogs.modalNames.size(), 1);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.last().text, QStringLiteral("NO DATA FOUND!"));
    EXPECT_EQ(dialogs.messages.last().title, QStringLiteral("INFORMATION"));
    EXPECT_EQ(dialogs.messages.last().icon, QMessageBox::Information);

    // Someone is admitted: the next click sees them.
    addConfined(QStringLiteral("9400001"), QStringLiteral("H940001"), QStringLiteral("LATE"), QStringLiteral("COMER"),
                roomOf(firstStation()), QDateTime(quiet, QTime(8, 15)));
    // Column 2 is the admission number. The patient added at 08:15 is the only admission of 9
    // April, so row 0 must be that one and the count must be 1, which also shows that the empty
    // answer was not kept.
    dialogs.modalHandlers << [&](QDialog* d) {
        shownRows = static_cast<frmListNewAdmitted*>(d)->rowCount();
        EXPECT_EQ(static_cast<frmListNewAdmitted*>(d)->lvwListNewAdmitted()->topLevelItem(0)->text(2), QStringLiteral("9400001"));
        return int(QDialog::Rejected);
    };
    list->pctNewLisAdmitted_Click();
    EXPECT_EQ(dialogs.modalNames.size(), 2);
    EXPECT_EQ(shownRows, 1);
}

TEST_P(PanelWindows, TheNewAdmissionCountPrintsTheListOfTheChosenDate)
{
    provideReport(QStringLiteral("rptadmit.rpt"));
    open();
    QList<QVariantMap> prompts;
    fakeForm(dietary::forms::frmSelectDate, {{QStringLiteral("SelectedDate"), QStringLiteral("03/10/2026")}}, &prompts);
    QVariantList parameters;
    QString caption;
    int rows = -1;
    dialogs.modalHandlers << [&](QDialog* viewer) {
        caption = viewer->windowTitle();
        // The report is examined while the viewer is open. If there is none, parameters stays
        // empty and rows stays -1, and the checks after the click fail.
        if (modGlobals::objReport) {
            for (int i = 0; i < modGlobals::objReport->parameterCount(); ++i)
                parameters << modGlobals::objReport->parameterValue(i);
            rows = modGlobals::objReport->layoutData().recordCount();
        }
        return int(QDialog::Accepted);
    };
    QTest::mouseClick(list->lblTotalAdmission, Qt::LeftButton);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0].value(QStringLiteral("ReportTitle")).toString(), QStringLiteral("List of New Admission"));
    EXPECT_EQ(dialogs.modalNames, QStringList{QStringLiteral("frmReportViewer")});
    EXPECT_EQ(caption, QStringLiteral("List of New Admission"));
    ASSERT_EQ(parameters.size(), 3);
    EXPECT_EQ(parameters[0].toString(), QStringLiteral("ST. JUDE'S HOSPITAL"));
    EXPECT_EQ(parameters[1].toString(), QStringLiteral("ILOILO CITY"));
    EXPECT_EQ(parameters[2].toDate(), kToday);
    // The chosen date is also the pinned day, so the report's rows can be held against today's
    // count.
    EXPECT_EQ(rows, station::spDiet_LoadNewAdmission_Count(conn()).valueAt(0, 0).toInt());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // A cancelled prompt prints nothing.
    dietary::unregisterForm(QStringLiteral("frmSelectDate"));
    fakeForm(dietary::forms::frmSelectDate, {{QStringLiteral("SelectedDate"), QString()}}, &prompts);
    list->lblTotalAdmission_Click();
    EXPECT_EQ(prompts.size(), 2);
    EXPECT_EQ(dialogs.modalNames.size(), 1);
}

TEST_P(PanelWindows, UpdateDietRefusesADischargedPatientOnScreen)
{
    // The diet searcher is reached through a function and outlives a single test, so it is set up
    // again and pointed at this test's database before the list is used.
    dietary::objDietSearcher().Initialize_Classes();
    dietary::objDietSearcher().InitConnection(db->connectionPtr());
    open();
    QList<QVariantMap> updates;
    fakeForm(dietary::forms::frmUpdate, {}, &updates);

    list->ListView1->selectRow(0);
    list->UpdateDiet();
    ASSERT_EQ(updates.size(), 1) << dialogs.lastText().toStdString();
    EXPECT_TRUE(updates[0].value(QStringLiteral("Listed")).toBool());
    // The window is handed the row on screen, not left to find it.
    EXPECT_EQ(updates[0].value(QStringLiteral("AdmNum")).toString(), list->ListView1->text(0, 1));

    // The same row after the patient went home elsewhere.
    conn().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = ? WHERE IDNum = ?"),
                   {kNow, list->ListView1->text(0, 1)});
    // Only the database row changed; the list was not loaded again and still shows the patient.
    // The refusal therefore has to come from reading the discharge date at the moment of the
    // command.
    list->UpdateDiet();
    EXPECT_EQ(updates.size(), 1);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Cannot update patient because the patient was already discharged."));
}

// Each TEST_P above runs once for every backend that testBackends() returns, with the backend's
// name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, PanelWindows, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
