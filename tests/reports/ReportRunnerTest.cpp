// The report runner (Load_Report / Show_Report) and the report viewer window
// with its Excel export.
#include "core/Program.h"
#include "core/ReportRunner.h"
#include "core/modGlobals.h"
#include "reports/frmReportViewer.h"
#include "suite/db/ProcedureRegistry.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "suite/report/ReportViewerControl.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QScreen>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using suite::db::Connection;
using suite::db::RecordSet;
using testing_support::ScriptedDialogs;

namespace {

// A report over a test procedure that hands back the values it was called
// with, so the test sees what reached the database.
const char* kEcho = R"({
  "format": "dietary-report 1", "title": "Echo",
  "parameters": [{"name": "Name", "type": "text"}, {"name": "Day", "type": "date"}, {"name": "DayText", "type": "text"}],
  "tables": [{"name": "Echo", "location": "OLDDB.dbo.spReportRunnerEcho", "procedure": true,
              "args": ["Name", "Day", "DayText"]}],
  "layout": {
    "kind": "table",
    "reportHeader": [{"text": "{@HospitalName}", "align": "center", "style": "title"},
                     {"text": "{@HospitalAddress}", "align": "center"}],
    "pageFooter": [{"left": "Printed by: {@EmployeeName}"}],
    "groups": [{"field": "Database", "header": "Database {Database}"}],
    "columns": [{"title": "Arg", "field": "Arg"}, {"title": "Value", "field": "Value"}, {"title": "Type", "field": "Type"}]
  }
})";

// Two tests edit this text by plain search, one for the "Code" title and one for tbCoStation, so
// both must keep their spelling here. {DB} in the query is filled with the database given to
// Load_Report, and ReportOrder fixes the row order the page text is compared against.
const char* kStations = R"({
  "format": "dietary-report 1", "title": "Stations",
  "tables": [{"name": "S", "location": "DESIGNDB.dbo.Command",
              "sql": "SELECT StationID, Station FROM {DB}..tbCoStation ORDER BY ReportOrder"}],
  "layout": {"kind": "table", "columns": [{"title": "Code", "field": "StationID"}, {"title": "Station", "field": "Station"}]}
})";

// Runs every TEST_P below once for each database backend. Load_Report and Show_Report pass the
// report through the global modGlobals::objReport and read the session, so tests share
// program-wide state that has to be reset around each one.
class ReportRunner : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        dietary::resetProgramState();
        db = std::make_unique<testing_support::TestDatabase>(GetParam());
        // The user gets a connection but no name, which is why the "Printed by:" footer ends empty
        // in the viewer test. The test database must exist before its connection can be handed
        // over here.
        dietary::session().objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
        dietary::session().objCurrentUser->useConnection(db->connectionPtr());
        dietary::session().strHospitalName = QStringLiteral("ST. BRIGID MEDICAL CENTER");
        dietary::session().strHospitalAddress = QStringLiteral("12 Mabini St., Lipa City");
        // Registered under STATION while the Echo report names OLDDB, so rows come back only if
        // Load_Report has pointed the table at the database it was given.
        suite::db::ProcedureRegistry::add(QStringLiteral("STATION..spReportRunnerEcho"),
                                          [](Connection&, const QVariantList& a) {
            // Builds one row per argument, numbered from 1: its value as text, or "(none)" for
            // Null, and the name of its Qt type. The type shows whether conversion happened before
            // the call, since a date and its text could otherwise look alike.
            QVector<QVariantList> rows;
            for (int i = 0; i < a.size(); ++i)
                rows << QVariantList{QStringLiteral("STATION"), i + 1,
                                     a[i].isNull() ? QStringLiteral("(none)") : a[i].toString(),
                                     QString::fromLatin1(a[i].metaType().name())};
            return RecordSet({"Database", "Arg", "Value", "Type"}, rows);
        });
        auto& c = db->connection();
        // The two ReportOrder values put N1 before S1, an order the page text check relies on.
        c.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status, ReportOrder) VALUES ('N1', 'NORTH WING', 'A', 1)");
        c.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status, ReportOrder) VALUES ('S1', 'SOUTH WING', 'A', 2)");
        write("Echo.rpt", kEcho);
        write("Stations.rpt", kStations);
        exportDir = dir.filePath("Desktop");
        QDir().mkpath(exportDir);
        // Sends exports into the temporary folder, so no test writes to the desktop of whoever
        // runs it.
        qputenv("DIETARY_EXPORT_DIR", exportDir.toUtf8());
    }
    void TearDown() override
    {
        // Undoes what outlives the fixture object: the environment value, a clock pinned by an
        // export test and the session. The database goes last because the session's user was given
        // its connection.
        qunsetenv("DIETARY_EXPORT_DIR");
        dietary::Session::unpinClock();
        dietary::resetProgramState();
        db.reset();
    }
    void write(const QString& name, const QByteArray& text)
    {
        // Truncate lets a test write the same name twice and get only the new text. The file is
        // closed when f goes out of scope, so the content is complete on disk before a report is
        // loaded from it.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Each test gets a new fixture object and so a new folder, which is removed with all its files
    // when the object is destroyed.
    QTemporaryDir dir;
    QString exportDir;
    std::unique_ptr<testing_support::TestDatabase> db;
};

// Opens the viewer of Show_Report and runs `inspect` on it.
void showAndInspect(ScriptedDialogs& dialogs, bool groupTree, const QString& caption,
                    const std::function<void(frmReportViewer*)>& inspect)
{
    // The handler is queued first because Show_Report returns only once the viewer has closed.
    // That also makes it valid to capture `inspect` by reference: it is used while this call is
    // still running.
    dialogs.modalHandlers << [&](QDialog* d) {
        auto* viewer = qobject_cast<frmReportViewer*>(d);
        EXPECT_NE(viewer, nullptr);
        // The lambda returns an int, so ASSERT_NE, which needs a void function, cannot be used;
        // the separate check keeps a null viewer from reaching `inspect`.
        if (viewer)
            inspect(viewer);
        return int(QDialog::Accepted);
    };
    modGlobals::Show_Report(groupTree, caption);
}

} // namespace

TEST_P(ReportRunner, ParametersAreFilledByPositionAndConvertedByType)
{
    ScriptedDialogs dialogs;
    struct Case {
        QVariantList params;
        QStringList echoed; // what each procedure argument received
    };
    // The values go to Name, Day and DayText in that order. The same text "03/07/2026" comes back
    // as 2026-03-07 from Day, which is a date, and unchanged from DayText, which is text.
    const Case cases[] = {
        // Fewer values than fields: the last field gets no value (Null).
        {{"CRUZ, ANA", "03/07/2026"}, {"CRUZ, ANA", "2026-03-07", "(none)"}},
        // More values than fields: the extras are ignored.
        {{"CRUZ, ANA", "03/07/2026", "03/07/2026", "extra", "more"}, {"CRUZ, ANA", "2026-03-07", "03/07/2026"}},
        // Date text reaches a date field as a date and a text field as the same text.
        {{"X", "3/9/2026", "3/9/2026"}, {"X", "2026-03-09", "3/9/2026"}},
        // No values at all.
        {{}, {"(none)", "(none)", "(none)"}},
    };
    for (const Case& c : cases) {
        modGlobals::Load_Report(QStringLiteral("STATION"), path("Echo.rpt"), c.params);
        // Stops before the pointer is used if the load failed, and prints the text of the last
        // message box as the reason.
        ASSERT_TRUE(modGlobals::objReport) << dialogs.lastText().toStdString();
        const RecordSet& rs = modGlobals::objReport->data(QStringLiteral("Echo"));
        ASSERT_EQ(rs.recordCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rs.textAt(i, "Value"), c.echoed[i]) << i;
        // Row 1 is the second argument, Day. It must be a QDate even in the last case, where no
        // value was given: the Null still carries the field's type.
        EXPECT_EQ(rs.textAt(1, "Type"), "QDate");
        // Fields count from 0, so 2 is DayText. It has a value with three or five values given,
        // and none with two or zero.
        EXPECT_EQ(modGlobals::objReport->hasParameterValue(2), c.params.size() >= 3);
    }
    // Too few or too many values are not errors, so none of the four loads may raise a message.
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_P(ReportRunner, TablesArePointedAtTheGivenDatabase)
{
    ScriptedDialogs dialogs;
    // The third load in this test is meant to fail and raise an error box.
    dialogs.allowErrorBoxes = true;
    // A procedure designed against OLDDB runs as STATION's.
    modGlobals::Load_Report(QStringLiteral("STATION"), path("Echo.rpt"), {"A"});
    ASSERT_TRUE(modGlobals::objReport);
    // Only the database part of the location changes: OLDDB becomes STATION, while dbo and the
    // procedure name stay.
    EXPECT_EQ(modGlobals::objReport->tables()[0].location(), "STATION.dbo.spReportRunnerEcho");
    // A query designed against DESIGNDB reads the tables of the database given.
    modGlobals::Load_Report(QStringLiteral("BUILD_FILE"), path("Stations.rpt"), {});
    ASSERT_TRUE(modGlobals::objReport) << dialogs.lastText().toStdString();
    EXPECT_EQ(modGlobals::objReport->tables()[0].location(), "BUILD_FILE.dbo.Command");
    // Page text holds one cell per line, titles first and then each row from left to right. The
    // rows are those SetUp put into BUILD_FILE, so {DB} in the query was filled in too.
    EXPECT_EQ(modGlobals::objReport->document().pageText(0), "Code\nStation\nN1\nNORTH WING\nS1\nSOUTH WING");
    // Pointed at a database without that table, the query fails with a message.
    modGlobals::Load_Report(QStringLiteral("STATION"), path("Stations.rpt"), {});
    // The query runs during Load_Report, so its failure shows here and not when the viewer opens.
    // The report from the load before must be gone as well.
    EXPECT_FALSE(modGlobals::objReport);
    // One message for the whole test means that the two earlier loads raised none.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains(path("Stations.rpt")));
    EXPECT_TRUE(dialogs.lastText().contains("could not be read"));

    // Set_TableLogon keeps owner and name and logs the table on.
    auto report = suite::report::Report::open(path("Echo.rpt"));
    Module1::Set_TableLogon(report->tables()[0], QStringLiteral("REPORTS"));
    EXPECT_EQ(report->tables()[0].location(), "REPORTS.dbo.spReportRunnerEcho");
    // Compares pointers: the table must use the very connection that SetUp gave the session's
    // user, not another one to the same database.
    EXPECT_EQ(report->tables()[0].connection(), db->connectionPtr());
}

TEST_P(ReportRunner, ViewerShowsTheReportWithSummaryTextsAndReleasesItOnClose)
{
    ScriptedDialogs dialogs;
    modGlobals::Load_Report(QStringLiteral("STATION"), path("Echo.rpt"), {"CRUZ, ANA", "03/07/2026", "x"});
    ASSERT_TRUE(modGlobals::objReport);
    // The checks on the window sit in a callback, so without this flag the test would pass them by
    // if no viewer opened. An ASSERT in the callback also leaves only the callback, not the test.
    bool seen = false;
    showAndInspect(dialogs, true, QStringLiteral("Echo Report"), [&](frmReportViewer* v) {
        seen = true;
        EXPECT_EQ(v->objectName(), "frmReportViewer");
        EXPECT_EQ(v->windowTitle(), "Echo Report");
        EXPECT_TRUE(v->windowState() & Qt::WindowMaximized);
        // Where no window system maximises it, it still opens over the
        // screen's working area, never as a strip.
        const QRect screen = v->screen()->availableGeometry();
        // Whole-number arithmetic: on a working area 1920 wide the window must be at least 1728
        // wide.
        EXPECT_GE(v->width(), screen.width() * 9 / 10);
        EXPECT_GE(v->height(), screen.height() * 9 / 10);
        EXPECT_FALSE(v->windowFlags() & Qt::WindowMinimizeButtonHint);
        ASSERT_NE(v->findChild<QPushButton*>("cmdExport"), nullptr);
        EXPECT_EQ(v->findChild<QPushButton*>("cmdExport")->text(), "Export");
        auto* viewer = v->findChild<suite::report::ReportViewerControl*>("CRViewer1");
        ASSERT_NE(viewer, nullptr);
        // The control must show the same report object that Load_Report prepared, not a copy or a
        // second load.
        EXPECT_EQ(viewer->reportSource(), modGlobals::objReport);
        EXPECT_TRUE(viewer->isGroupTreeShown());
        EXPECT_TRUE(viewer->isGroupTreeEnabled());
        // All three echoed rows carry the Database value STATION, so they form one group and the
        // tree has one entry, titled from the group's header template.
        ASSERT_EQ(viewer->groupTree()->topLevelItemCount(), 1);
        EXPECT_EQ(viewer->groupTree()->topLevelItem(0)->text(0), "Database STATION");
        EXPECT_EQ(viewer->pageCount(), 1);
        const QString text = viewer->reportSource()->document().pageText(0);
        // The two heading lines come from the session strings set in SetUp, through
        // {@HospitalName} and {@HospitalAddress}.
        EXPECT_TRUE(text.startsWith("ST. BRIGID MEDICAL CENTER\n12 Mabini St., Lipa City")) << text.toStdString();
        EXPECT_TRUE(text.contains("CRUZ, ANA"));
        EXPECT_TRUE(text.endsWith("Printed by: ")); // nobody's name on a bare test login
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(dialogs.modalNames, QStringList{"frmReportViewer"});
    // Since closing the viewer drops the report, each further Show_Report needs its own
    // Load_Report before it, as below.
    EXPECT_FALSE(modGlobals::objReport); // released when the viewer closed

    // Group tree off: hidden and the user cannot open it.
    modGlobals::Load_Report(QStringLiteral("STATION"), path("Echo.rpt"), {});
    showAndInspect(dialogs, false, QString(), [&](frmReportViewer* v) {
        auto* viewer = v->findChild<suite::report::ReportViewerControl*>("CRViewer1");
        EXPECT_FALSE(viewer->isGroupTreeShown());
        EXPECT_FALSE(viewer->isGroupTreeEnabled());
    });
}

TEST_P(ReportRunner, PrintingAgainOpensTheFileAnew)
{
    ScriptedDialogs dialogs;
    modGlobals::Load_Report(QStringLiteral("BUILD_FILE"), path("Stations.rpt"), {});
    // Showing and closing the first report completes one full print, so that the second load is a
    // real repeat from the same path.
    showAndInspect(dialogs, false, QString(), [](frmReportViewer*) {});
    QByteArray changed(kStations);
    // Works on a copy of the text; only the first column's title changes, and that title is the
    // first thing on the page.
    changed.replace("\"title\": \"Code\"", "\"title\": \"Ward Code\"");
    write("Stations.rpt", changed);
    modGlobals::Load_Report(QStringLiteral("BUILD_FILE"), path("Stations.rpt"), {});
    ASSERT_TRUE(modGlobals::objReport);
    EXPECT_TRUE(modGlobals::objReport->document().pageText(0).startsWith("Ward Code"));
}

TEST_P(ReportRunner, BadReportsGiveOneMessageAndShowNoViewer)
{
    write("Broken.rpt", "{ \"format\": \"dietary-report 1\", ");
    QByteArray unknownType(kEcho);
    // Only the Day field has the type "date", so this spoils one parameter and leaves the rest of
    // the file valid.
    unknownType.replace("\"type\": \"date\"", "\"type\": \"calendar\"");
    write("UnknownType.rpt", unknownType);
    QByteArray badQuery(kStations);
    // The file itself stays valid, so this one gets as far as running its query and fails there.
    badQuery.replace("tbCoStation", "tbNoSuchTable");
    write("BadQuery.rpt", badQuery);
    struct Case {
        QString file;
        QVariantList params;
        QString problem;
    };
    // The cases fail at different stages: finding the file, parsing it, reading a parameter type,
    // running the query and converting a value. In the last one "A" fits the text field Name, but
    // month 13 and day 45 make no date for Day.
    const Case cases[] = {
        {path("Missing.rpt"), {}, "the file does not exist"},
        {path("Broken.rpt"), {}, "not a valid report file"},
        {path("UnknownType.rpt"), {}, "unknown type \"calendar\""},
        {path("BadQuery.rpt"), {}, "could not be read"},
        {path("Echo.rpt"), {"A", "13/45/2026"}, "is not a date"},
    };
    for (const Case& c : cases) {
        // New for each case, so the counts of messages and windows start at zero.
        ScriptedDialogs dialogs;
    dialogs.allowErrorBoxes = true;
        // A report prepared before must not be shown in the failed one's place.
        modGlobals::Load_Report(QStringLiteral("BUILD_FILE"), path("Stations.rpt"), {});
        ASSERT_TRUE(modGlobals::objReport);
        modGlobals::Load_Report(QStringLiteral("BUILD_FILE"), c.file, c.params);
        EXPECT_FALSE(modGlobals::objReport);
        // Covers both loads of this round: the good one gives no message and the bad one exactly
        // one, even though the failure may lie deep in the report.
        ASSERT_EQ(dialogs.messages.size(), 1) << c.file.toStdString();
        EXPECT_EQ(dialogs.messages[0].title, "Report");
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Critical);
        EXPECT_TRUE(dialogs.lastText().startsWith("Report file " + c.file + ": ")) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(c.problem)) << dialogs.lastText().toStdString();
        // With no report loaded, Show_Report must return without opening a window. It is called
        // directly because there is no viewer to inspect.
        modGlobals::Show_Report(false, QStringLiteral("Anything"));
        EXPECT_TRUE(dialogs.modalNames.isEmpty());
    }
}

TEST_P(ReportRunner, ExportWritesAWorkbookNamedAfterCaptionAndServerTime)
{
    ScriptedDialogs dialogs;
    struct Case {
        QString caption;
        QDateTime server;
        QString file;
    };
    // The name is the caption, then month-day-year, then hour and minute with leading zeros.
    // Seconds are dropped, so 14:05:10 gives 1405, 09:07 gives 0907, and the space at the end of
    // "Meal Card " is kept.
    const Case cases[] = {
        {"Diet List", QDateTime(QDate(2026, 3, 7), QTime(14, 5, 10)), "Diet List-03-07-2026-1405.xlsx"},
        // A command that gives no caption: the viewer takes the report's title.
        {"", QDateTime(QDate(2026, 3, 7), QTime(14, 5)), "Stations-03-07-2026-1405.xlsx"},
        {"Meal Card ", QDateTime(QDate(2026, 12, 31), QTime(9, 7)), "Meal Card -12-31-2026-0907.xlsx"},
    };
    for (const Case& c : cases) {
        // The file name takes its time from the session's clock, so pinning it makes the expected
        // name exact.
        dietary::Session::pinClock(c.server);
        modGlobals::Load_Report(QStringLiteral("BUILD_FILE"), path("Stations.rpt"), {});
        showAndInspect(dialogs, false, c.caption, [&](frmReportViewer* v) {
            EXPECT_EQ(v->windowTitle(), c.caption.isEmpty() ? QStringLiteral("Stations") : c.caption);
            // Drops earlier messages, so that the count below is about the export alone.
            dialogs.messages.clear();
            // click() runs the connected slot before it returns, so the file and the message can
            // be checked straight away.
            v->findChild<QPushButton*>("cmdExport")->click();
            const QString file = QDir(exportDir).filePath(c.file);
            EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_EQ(dialogs.messages[0].text, "Report was successfully exported to " + QDir::toNativeSeparators(file));
            EXPECT_EQ(dialogs.messages[0].title, "Information");
            EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Information);
        });
    }
    // Later exports in the same server minute keep the earlier files.
    dietary::Session::pinClock(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 50)));
    const QString first = QDir(exportDir).filePath("Diet List-03-07-2026-1405.xlsx");
    const QDateTime firstWritten = QFileInfo(first).lastModified();
    // Each round finds one more name in use, so the number goes up: the plain name is taken first,
    // then (2), which leaves (3).
    for (const char* next : {"Diet List-03-07-2026-1405 (2).xlsx", "Diet List-03-07-2026-1405 (3).xlsx"}) {
        modGlobals::Load_Report(QStringLiteral("BUILD_FILE"), path("Stations.rpt"), {});
        showAndInspect(dialogs, false, "Diet List", [&](frmReportViewer* v) {
            dialogs.messages.clear();
            v->ExportReport();
            EXPECT_EQ(dialogs.lastText(), "Report was successfully exported to "
                                              + QDir::toNativeSeparators(QDir(exportDir).filePath(next)));
        });
        // Checks that something was written, not what the workbook contains.
        EXPECT_GT(QFileInfo(QDir(exportDir).filePath(next)).size(), 0);
    }
    // An unchanged time shows that the first workbook was not written again by the later exports.
    EXPECT_EQ(QFileInfo(first).lastModified(), firstWritten);
    // Three files from the cases above plus the two numbered ones.
    EXPECT_EQ(QDir(exportDir).entryList(QDir::Files).size(), 5);
}

// Loads the stations report, exports it from the viewer at 14:05 on
// 03/07/2026 and checks that the one message refuses for `why`.
static void expectExportRefused(ScriptedDialogs& dialogs, const QString& reportFile, const QString& why)
{
    // With the caption "Diet List" this time gives the name Diet List-03-07-2026-1405.xlsx, which
    // the folder test below occupies beforehand. Change the time or the caption and that test no
    // longer meets its obstacle.
    dietary::Session::pinClock(QDateTime(QDate(2026, 3, 7), QTime(14, 5)));
    modGlobals::Load_Report(QStringLiteral("BUILD_FILE"), reportFile, {});
    showAndInspect(dialogs, false, "Diet List", [&](frmReportViewer* v) {
        dialogs.messages.clear();
        v->ExportReport();
        // A refusal must be a single message. The warning icon checked below sets it apart from a
        // failed load, which uses the critical one.
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_FALSE(dialogs.lastText().contains("successfully"));
        EXPECT_TRUE(dialogs.lastText().contains("could not be exported")) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains(why)) << dialogs.lastText().toStdString();
        EXPECT_EQ(dialogs.messages[0].icon, QMessageBox::Warning);
    });
}

TEST_P(ReportRunner, ExportToAMissingFolderSaysSoAndClaimsNoSuccess)
{
    ScriptedDialogs dialogs;
    const QString missing = dir.filePath("NoDesktop");
    // Replaces the folder chosen in SetUp; TearDown removes the variable whatever its value is by
    // then.
    qputenv("DIETARY_EXPORT_DIR", missing.toUtf8());
    expectExportRefused(dialogs, path("Stations.rpt"), "does not exist");
    // The export must not create the missing folder by itself.
    EXPECT_FALSE(QDir(missing).exists());
}

TEST_P(ReportRunner, ExportOverAFolderOfTheSameNameSaysItCannotBeWritten)
{
    ScriptedDialogs dialogs;
    // An existing file of this name would lead to a numbered one, as the export test above shows;
    // a folder of this name makes the export refuse instead.
    const QString occupied = QDir(exportDir).filePath("Diet List-03-07-2026-1405.xlsx");
    ASSERT_TRUE(QDir().mkpath(occupied));
    expectExportRefused(dialogs, path("Stations.rpt"), "cannot be written");
    // The folder stays as it was and nothing else is left in the export folder.
    EXPECT_TRUE(QFileInfo(occupied).isDir());
    EXPECT_TRUE(QDir(occupied).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Hidden entries are listed too, so a half-written temporary file or a numbered workbook left
    // behind would also show up.
    EXPECT_EQ(QDir(exportDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(occupied).fileName()});
}

namespace {
// Sets an environment value for one scope and puts the old one back.
class ScopedEnv {
public:
    // The old state is read in the initialisers, before the body changes the variable. A null
    // value removes the variable, while an empty but non-null one sets it to empty text.
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // m_had tells a variable that was set to empty text from one that was not set at all,
        // which m_old alone would not show reliably.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

TEST(ReportViewerExport, FolderComesFromEnvironmentThenDesktopThenHome)
{
    // Declared before the environment guards, so it is destroyed after them: HOME has its old
    // value back before the folder is deleted.
    QTemporaryDir home;
    const ScopedEnv homeEnv("HOME", QFile::encodeName(home.path()));
    // Qt looks up the desktop folder in a settings file under this directory. Unsetting it makes
    // Qt look below the temporary home, so the settings of the user running the test play no part.
    const ScopedEnv configEnv("XDG_CONFIG_HOME", QByteArray());
    const QString desktop = QDir(home.path()).filePath("Desktop");
    {
        // A configured folder is used as it is, even when it does not exist.
        const ScopedEnv exportEnv("DIETARY_EXPORT_DIR", "/srv/exports");
        EXPECT_EQ(frmReportViewer::exportFolder(), "/srv/exports");
    }
    // The guard in the inner block has ended by now. This one removes the variable for the rest of
    // the test, so that the fallbacks are reached.
    const ScopedEnv exportEnv("DIETARY_EXPORT_DIR", QByteArray());
    // No desktop folder on this machine: the home folder.
    ASSERT_FALSE(QFileInfo::exists(desktop));
    // Compared as QDir, so that two spellings of the same path count as equal.
    EXPECT_EQ(QDir(frmReportViewer::exportFolder()), QDir(home.path()));
    // With a desktop folder: the desktop.
    ASSERT_TRUE(QDir().mkpath(desktop));
    // The folder is worked out on each call: the same call gave the home folder before Desktop was
    // created.
    EXPECT_EQ(QDir(frmReportViewer::exportFolder()), QDir(desktop));
    EXPECT_EQ(frmReportViewer::exportFolder(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    // A caption cannot move the file out of the folder.
    EXPECT_EQ(frmReportViewer::exportFileName("a/b\\c", QDateTime(QDate(2026, 1, 2), QTime(3, 4))), "a-b-c-01-02-2026-0304.xlsx");
}

// Without this the TEST_P bodies would not run at all. The plain TEST above needs no database and
// runs once, outside this list.
INSTANTIATE_TEST_SUITE_P(Backends, ReportRunner, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
