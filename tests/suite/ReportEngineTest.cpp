// The report engine: report files, the three layouts rendered to pages and
// checked by their text, PDF output, and the Excel export read back.
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "suite/report/ReportViewerControl.h"
#include "suite/report/XlsxExport.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace suite::report;
using suite::db::RecordSet;
using testing_support::ScriptedDialogs;

namespace {

// Parses a definition held in memory. The path is not opened here; it serves as the name that
// parse errors quote. A malformed definition throws ReportError out of this helper and so fails
// the calling test.
std::shared_ptr<Report> reportFrom(const QByteArray& json)
{
    return std::make_shared<Report>(ReportDefinition::parse(json, QStringLiteral("Reports/Test.rpt")));
}

// Returns the description of the ReportError that parsing raises, or an empty string when the JSON
// is accepted. Callers look for text in the result, so a definition that parses by mistake fails
// their checks.
QString errorOf(const QByteArray& json)
{
    try {
        ReportDefinition::parse(json, QStringLiteral("Reports/Bad.rpt"));
    } catch (const ReportError& e) {
        return e.description();
    }
    return QString();
}

// Meals charged per station: two stations, a few rows each.
RecordSet mealRows()
{
    // Rows of one station stand together, as the grouping tests expect. Served carries a time of
    // 07:30, midnight and noon: the printed date drops it, while the Excel export must keep it.
    // Amounts add up to 750.50 for the first station and 900.50 overall.
    return RecordSet({"Station", "Patient", "Meals", "Amount", "Served"},
                     {{"NORTH WING", "CRUZ, ANA", 3, 450.0, QDateTime(QDate(2026, 3, 7), QTime(7, 30))},
                      {"NORTH WING", "REYES, BEN", 2, 300.5, QDateTime(QDate(2026, 3, 7), QTime(0, 0))},
                      {"SOUTH WING", "SANTOS, CARLA", 1, 150.0, QDateTime(QDate(2026, 3, 8), QTime(12, 0))}});
}

// Shared by the table, PDF, viewer and Excel tests, so a change to a column, heading or total
// moves both the expected page text and the expected cell addresses. The SQL is not run by these
// tests, which hand in rows through setData, but it still needs one argument for its one question
// mark, because the parser compares the two counts.
const QByteArray kGrouped = R"({
  "format": "dietary-report 1", "title": "Meals Charged",
  "parameters": [{"name": "From", "type": "date"}],
  "tables": [{"name": "Meals", "location": "STATION..Command", "sql": "SELECT 1 WHERE 1 = ?", "args": ["From"]}],
  "layout": {
    "kind": "table",
    "reportHeader": [{"text": "{@HospitalName}", "align": "center", "style": "title"},
                     {"text": "{@HospitalAddress}", "align": "center"},
                     {"text": "MEALS CHARGED FROM {?From}", "align": "center", "style": "subtitle"}],
    "pageFooter": [{"left": "Printed by {@EmployeeName}", "right": "Page {@Page} of {@PageCount}"}],
    "columns": [{"title": "Patient", "field": "Patient", "width": 3},
                {"title": "Served", "field": "Served", "format": "date", "width": 2},
                {"title": "Meals", "field": "Meals", "align": "right"},
                {"title": "Amount", "field": "Amount", "format": "#,##0.00", "align": "right", "width": 2}],
    "groups": [{"field": "Station", "header": "Station: {Station}", "footer": "{@RecordCount} patient(s) in {Station}",
                "totals": [{"column": "Amount"}, {"column": "Meals"}]}],
    "totals": [{"column": "Amount"}, {"column": "Patient", "function": "count"}],
    "totalsLabel": "Grand Total"
  }
})";

// Gives a kGrouped report all it needs before document() or an export is called: the names printed
// in headers and footers, the From date, and rows under the table name used in the definition.
void fill(Report& r)
{
    // Filled by position: hospital name, hospital address, employee name. The expected first,
    // second and second-last lines of the page rely on this order.
    r.summary = {QStringLiteral("ST. BRIGID MEDICAL CENTER"), QStringLiteral("12 Mabini St., Lipa City"),
                 QStringLiteral("DELA CRUZ, MARIA")};
    // Index 0 is From, the only parameter. The text is converted to a date and is printed back
    // through {?From} in the same month/day/year form.
    r.setParameterValue(0, QStringLiteral("03/01/2026"));
    r.setData(QStringLiteral("Meals"), mealRows());
}

} // namespace

TEST(ReportEngine, TableLayoutPrintsHeadersGroupsTotalsAndPageNumbers)
{
    auto r = reportFrom(kGrouped);
    fill(*r);
    const PageDocument& doc = r->document();
    ASSERT_EQ(doc.pageCount(), 1);
    // Page text puts each printed piece on its own line, so the left and right halves of one
    // footer line become two entries, and a detail row of four columns becomes four.
    const QStringList lines = doc.pageText(0).split(QLatin1Char('\n'));
    // Headers, then each group with its rows and footer, then the grand total.
    const QStringList expected{
        "ST. BRIGID MEDICAL CENTER", "12 Mabini St., Lipa City", "MEALS CHARGED FROM 03/01/2026",
        "Patient", "Served", "Meals", "Amount",
        "Station: NORTH WING",
        "CRUZ, ANA", "03/07/2026", "3", "450.00",
        "REYES, BEN", "03/07/2026", "2", "300.50",
        "2 patient(s) in NORTH WING", "750.50", "5",
        "Station: SOUTH WING",
        "SANTOS, CARLA", "03/08/2026", "1", "150.00",
        "1 patient(s) in SOUTH WING", "150.00", "1",
        "Grand Total", "900.50", "3",
        "Printed by DELA CRUZ, MARIA", "Page 1 of 1"};
    // Comparing the whole list also fixes the order. Totals come after their label in the order
    // the layout lists them, not in column order: Amount 750.50 stands before Meals 5, although
    // the Meals column is to the left of Amount.
    EXPECT_EQ(lines, expected);
    ASSERT_EQ(doc.groups.size(), 2);
    EXPECT_EQ(doc.groups[0].label, "Station: NORTH WING");
    EXPECT_EQ(doc.groups[1].label, "Station: SOUTH WING");
}

TEST(ReportEngine, LongTableBreaksPagesRepeatsHeadingsAndCountsPages)
{
    auto r = reportFrom(kGrouped);
    fill(*r);
    QVector<QVariantList> rows;
    // Rows 0 to 119 belong to the north group and 120 to 199 to the south group. Numbers are
    // padded to three digits so that no name is the start of another; unpadded, a search for
    // PATIENT 1 would also hit PATIENT 10.
    for (int i = 0; i < 200; ++i)
        rows << QVariantList{i < 120 ? "NORTH WING" : "SOUTH WING", QStringLiteral("PATIENT %1").arg(i, 3, 10, QLatin1Char('0')),
                             1, 10.0, QDate(2026, 3, 7).startOfDay()};
    // Takes the place of the three rows that fill() set under the same table name.
    r->setData(QStringLiteral("Meals"), RecordSet({"Station", "Patient", "Meals", "Amount", "Served"}, rows));
    const PageDocument& doc = r->document();
    // The exact page count depends on page and font measurements, so it is left open. More than
    // two pages means at least one page lies between the first and the last.
    ASSERT_GT(doc.pageCount(), 2);
    const QString n = QString::number(doc.pageCount());
    // Pages are indexed from 0 but printed from 1. The total must already be right in the footer
    // of the first page, although it depends on how all the rows were laid out.
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QString text = doc.pageText(p);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(n))) << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Patient\nServed\nMeals\nAmount"))) << p;
        // The report header prints once.
        EXPECT_EQ(text.contains("MEALS CHARGED FROM"), p == 0) << p;
    }
    // Every row printed exactly once, in order.
    const QString all = doc.text();
    // Starting at -1 lets the first name sit at any position. A name that is missing gives -1 from
    // indexOf, which is never greater than last, so the same check catches both a lost row and a
    // misplaced one.
    int last = -1;
    for (int i = 0; i < 200; ++i) {
        const int at = int(all.indexOf(QStringLiteral("PATIENT %1").arg(i, 3, 10, QLatin1Char('0'))));
        ASSERT_GT(at, last) << i;
        last = at;
    }
    // The grand total covers both groups: 200 rows of 10.00 make 2,000.00, followed by the count
    // of 200 patients.
    EXPECT_TRUE(all.contains("Grand Total\n2,000.00\n200"));
    // The second group's anchor points at the page where its heading is.
    ASSERT_EQ(doc.groups.size(), 2);
    // The page stored in a group anchor is a 0-based index that pageText takes directly. There are
    // still only two anchors, so a continued heading does not add one of its own.
    EXPECT_TRUE(doc.pageText(doc.groups[1].page).contains("Station: SOUTH WING"));
    // A group running on over a page break is headed again on the next page;
    // a page that starts a group afresh has no continued heading.
    EXPECT_TRUE(doc.pageText(1).startsWith("Station: NORTH WING (continued)"));
    // From the second page on, the page text opens with the group heading, ahead of the repeated
    // column titles. On the first page the report header and column titles come before it.
    for (int p = 1; p < doc.pageCount(); ++p)
        EXPECT_TRUE(doc.pageText(p).startsWith("Station: ")) << p; // continued, or a group starting there
}

TEST(ReportEngine, EmptyDataPrintsHeadersAndNoRecordsLine)
{
    auto r = reportFrom(kGrouped);
    fill(*r);
    // The field names stay and only the rows are gone, as with a query that matched nothing.
    r->setData(QStringLiteral("Meals"), RecordSet({"Station", "Patient", "Meals", "Amount", "Served"}, {}));
    const QString text = r->document().text();
    EXPECT_TRUE(text.contains("ST. BRIGID MEDICAL CENTER"));
    EXPECT_TRUE(text.contains("No records to show."));
    // With no rows the grand total line is left out altogether instead of showing a zero sum.
    EXPECT_FALSE(text.contains("Grand Total"));
}

TEST(ReportEngine, SlipLayoutPrintsHeaderLinesTotalsAndSignatures)
{
    // slipBreak names the field whose change starts a new slip. The two signature forms are both
    // used: an object, which prints a name with its label, and a plain string, which is a label
    // alone.
    auto r = reportFrom(R"({
      "format": "dietary-report 1", "title": "Charge Slip",
      "parameters": [{"name": "SlipNo", "type": "text"}],
      "tables": [{"name": "Lines", "location": "STATION..spCharges", "procedure": true, "args": ["SlipNo"]}],
      "layout": {
        "kind": "slip", "slipBreak": "SlipNo",
        "slipHeader": [{"text": "DIETARY CHARGE SLIP", "align": "center", "style": "title"},
                       {"left": "Slip No.: {SlipNo}", "right": "Date: {ChargeDate|date}"},
                       {"left": "Patient: {PatientName}", "right": "Room: {RoomID}"}],
        "columns": [{"title": "Item", "field": "Item", "width": 4},
                    {"title": "Qty", "field": "Qty", "align": "right"},
                    {"title": "Amount", "field": "Amount", "format": "0.00", "align": "right"}],
        "totals": [{"column": "Amount"}], "totalsLabel": "TOTAL AMOUNT",
        "signatures": [{"label": "Prepared by", "name": "{@EmployeeName}"}, "Received by"]
      }
    })");
    r->summary.employeeName = QStringLiteral("DELA CRUZ, MARIA");
    // Each row repeats the slip's header values, as a flat query result would. C10F has two lines,
    // 120.00 and 35.50, and C11F has one. SlipNo the parameter is left unset, since the rows are
    // handed in directly.
    r->setData(QStringLiteral("Lines"),
               RecordSet({"SlipNo", "ChargeDate", "PatientName", "RoomID", "Item", "Qty", "Amount"},
                         {{"C10F", QDate(2026, 3, 7).startOfDay(), "CRUZ, ANA", "301", "EXTRA TRAY", 1, 120.0},
                          {"C10F", QDate(2026, 3, 7).startOfDay(), "CRUZ, ANA", "301", "SNACK", 2, 35.5},
                          {"C11F", QDate(2026, 3, 8).startOfDay(), "REYES, BEN", "302", "GUEST TRAY", 1, 200.0}}));
    const PageDocument& doc = r->document();
    ASSERT_EQ(doc.pageCount(), 2); // one slip per slip number
    // The first slip totals 120.00 + 35.50 = 155.50, without the 200.00 of the next one. In the
    // signature block the name comes before its label, and Received by has no name line.
    EXPECT_EQ(doc.pageText(0).split('\n'),
              QStringList({"DIETARY CHARGE SLIP", "Slip No.: C10F", "Date: 03/07/2026", "Patient: CRUZ, ANA", "Room: 301",
                           "Item", "Qty", "Amount", "EXTRA TRAY", "1", "120.00", "SNACK", "2", "35.50",
                           "TOTAL AMOUNT", "155.50", "DELA CRUZ, MARIA", "Prepared by", "Received by"}));
    EXPECT_TRUE(doc.pageText(1).contains("Slip No.: C11F"));
    // The total starts again for each slip; a running total would give 355.50 here.
    EXPECT_TRUE(doc.pageText(1).contains("TOTAL AMOUNT\n200.00"));
}

TEST(ReportEngine, CardsLayoutPutsSeveralCardsOnAPage)
{
    // The group has a field but no header text, so its label is the bare field value. Two columns
    // by two rows set the limit of four cards a page.
    auto r = reportFrom(R"({
      "format": "dietary-report 1", "title": "Meal Cards",
      "tables": [{"name": "Cards", "location": "STATION..spCards", "procedure": true}],
      "layout": {
        "kind": "cards", "cardColumns": 2, "cardRows": 2,
        "groups": [{"field": "Station"}],
        "card": [{"text": "{Station}", "style": "small", "align": "right"},
                 {"text": "{PatientName}", "style": "heading"},
                 {"left": "Room {RoomID}", "right": "{Diet}"}]
      }
    })");
    QVector<QVariantList> rows;
    // Patients 0 to 2 are NORTH, 3 and 4 are SOUTH. The fourth card therefore belongs to the
    // second group yet still fits on the first page, and only PATIENT 4 goes over to the second.
    for (int i = 0; i < 5; ++i)
        rows << QVariantList{i < 3 ? "NORTH" : "SOUTH", QStringLiteral("PATIENT %1").arg(i), QString::number(300 + i), "SOFT DIET"};
    r->setData(QStringLiteral("Cards"), RecordSet({"Station", "PatientName", "RoomID", "Diet"}, rows));
    const PageDocument& doc = r->document();
    ASSERT_EQ(doc.pageCount(), 2); // 4 cards a page
    EXPECT_EQ(doc.pageText(0).count("SOFT DIET"), 4);
    EXPECT_EQ(doc.pageText(1), "SOUTH\nPATIENT 4\nRoom 304\nSOFT DIET");
    // One frame is drawn for each card. The comparison yields true or false, which adds 1 or 0 to
    // the count.
    int boxes = 0;
    for (const PageItem& item : doc.pages[0].items)
        boxes += item.kind == PageItem::Box;
    EXPECT_EQ(boxes, 4);
    ASSERT_EQ(doc.groups.size(), 2);
    EXPECT_EQ(doc.groups[1].label, "SOUTH");
    // A new group does not start a new page in this layout: SOUTH begins with the fourth card, on
    // page index 0.
    EXPECT_EQ(doc.groups[1].page, 0);
}

TEST(ReportEngine, BadReportFilesNameTheFileAndTheProblem)
{
    struct Case { const char* json; const char* problem; };
    // The first entry is cut-off JSON. Each of the others breaks one rule in an otherwise complete
    // definition, so that the expected message can come only from that rule. Keep new cases that
    // way, or an earlier check may answer first.
    const Case cases[] = {
        {"{ \"format\": ", "not a valid report file"},
        {R"({"format": "dietary-report 1", "tables": [{"name": "T", "location": "S..x", "procedure": true}],
             "parameters": [{"name": "D", "type": "datum"}], "layout": {"kind": "table", "columns": [{"field": "a"}]}})",
         "parameter field \"D\" has the unknown type \"datum\""},
        {R"({"format": "dietary-report 1", "tables": [{"name": "T", "location": "nodot", "procedure": true}],
             "layout": {"kind": "table", "columns": [{"field": "a"}]}})",
         "location \"nodot\""},
        {R"({"format": "dietary-report 1", "tables": [{"name": "T", "location": "S..x", "sql": "SELECT ?"}],
             "layout": {"kind": "table", "columns": [{"field": "a"}]}})",
         "1 \"?\" marks in its query but 0 arguments"},
        {R"({"format": "dietary-report 1", "tables": [{"name": "T", "location": "S..x", "procedure": true, "args": ["Nope"]}],
             "layout": {"kind": "table", "columns": [{"field": "a"}]}})",
         "names the parameter field \"Nope\""},
        {R"({"format": "dietary-report 1", "tables": [{"name": "T", "location": "S..x", "procedure": true}],
             "layout": {"kind": "grid", "columns": [{"field": "a"}]}})",
         "unknown layout kind \"grid\""},
        {R"({"format": "dietary-report 1", "tables": [{"name": "T", "location": "S..x", "procedure": true}],
             "layout": {"kind": "table", "columns": [{"field": "a", "format": "money"}]}})",
         "unknown format \"money\""},
        {R"({"format": "dietary-report 1", "tables": [{"name": "T", "location": "S..x", "procedure": true}],
             "layout": {"kind": "table", "columns": [{"field": "a"}], "pageHeader": ["{?Missing}"]}})",
         "parameter field \"Missing\""},
        {R"({"format": "dietary-report 1", "tables": [{"name": "T", "location": "S..x", "procedure": true}],
             "layout": {"kind": "table", "columns": [{"field": "a"}], "totals": [{"column": "b"}]}})",
         "column \"b\", which the layout does not have"},
    };
    for (const Case& c : cases) {
        // A definition that is accepted gives an empty error, which fails both checks below.
        const QString error = errorOf(c.json);
        EXPECT_TRUE(error.startsWith("Report file Reports/Bad.rpt: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.problem))) << error.toStdString();
    }
    // Here load() goes to the disk, unlike parse(). FAIL() ends the test if nothing is thrown, so
    // a missing exception cannot pass unnoticed.
    try {
        ReportDefinition::load(QStringLiteral("/nonexistent/Reports/Missing.rpt"));
        FAIL();
    } catch (const ReportError& e) {
        EXPECT_EQ(e.description(), "Report file /nonexistent/Reports/Missing.rpt: the file does not exist");
    }
}

TEST(ReportEngine, ParameterValuesConvertByFieldType)
{
    // Parameters are addressed by their position in this list: T is 0, N is 1, D is 2 and DT is 3.
    auto r = reportFrom(R"({
      "format": "dietary-report 1",
      "parameters": [{"name": "T", "type": "text"}, {"name": "N", "type": "number"},
                     {"name": "D", "type": "date"}, {"name": "DT", "type": "date-time"}],
      "tables": [{"name": "X", "location": "S..x", "procedure": true}],
      "layout": {"kind": "table", "columns": [{"field": "a"}]}
    })");
    // A text field keeps its value as typed, even when it looks like a date.
    r->setParameterValue(0, QStringLiteral("03/07/2026"));
    r->setParameterValue(1, QStringLiteral("12.5"));
    // A date may be typed without leading zeros; 3/7/2026 is read as month 3, day 7.
    r->setParameterValue(2, QStringLiteral("3/7/2026"));
    // A date-time field also takes a date alone, which then means the start of that day.
    r->setParameterValue(3, QStringLiteral("03/07/2026"));
    EXPECT_EQ(r->parameterValue(0), QVariant(QStringLiteral("03/07/2026")));
    EXPECT_EQ(r->parameterValue(1).toDouble(), 12.5);
    EXPECT_EQ(r->parameterValue(2), QVariant(QDate(2026, 3, 7)));
    EXPECT_EQ(r->parameterValue(3), QVariant(QDate(2026, 3, 7).startOfDay()));
    r->setParameterValue(2, QString()); // empty text: no date
    EXPECT_TRUE(r->parameterValue(2).isNull());
    try {
        r->setParameterValue(2, QStringLiteral("31/31/2026"));
        FAIL();
    } catch (const ReportError& e) {
        // The message counts fields from 1, so index 2 is reported as field 3, along with its
        // name, type and the rejected text.
        EXPECT_TRUE(e.description().contains("parameter field 3 \"D\" (date) cannot take the value \"31/31/2026\""));
    }
    EXPECT_THROW(r->setParameterValue(1, QStringLiteral("twelve")), ReportError);
}

TEST(ReportEngine, PdfHasOnePagePerLaidOutPage)
{
    auto r = reportFrom(kGrouped);
    fill(*r);
    QTemporaryDir dir;
    const QString path = dir.filePath("meals.pdf");
    QString why;
    ASSERT_TRUE(r->document().savePdf(path, &why)) << why.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after the word Page is part of each pattern, because /Type /Page alone would
    // also match the /Type /Pages node of the page tree. The three variants cover the separators
    // that may follow. One is expected since the three rows fit on one page.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    // The missing folder is not created; the call returns false and puts the reason in why.
    EXPECT_FALSE(r->document().savePdf(dir.filePath("no/such/folder/x.pdf"), &why));
    EXPECT_TRUE(why.contains("does not exist"));
}

TEST(ReportEngine, SavePdfStartsInTheHomeFolderAsPrintToFileDoes)
{
    // A home without a documents folder, away from the working folder.
    QTemporaryDir home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // If both folders were the same, the last check could not tell whether the dialog started in
    // the home folder or in the working folder.
    ASSERT_NE(QDir::currentPath(), QDir(home.path()).absolutePath());

    auto r = reportFrom(kGrouped);
    fill(*r);
    ReportViewerControl viewer;
    viewer.setReportSource(r);
    viewer.viewReport();
    ScriptedDialogs dialogs;
    QString startFolder;
    // Stands in for the user: it notes the folder the file dialog shows and then answers with a
    // cancel, so no file is chosen. It must be in place before savePdf() is called.
    dialogs.modalHandlers << [&](QDialog* d) {
        if (auto* files = qobject_cast<QFileDialog*>(d))
            startFolder = files->directory().absolutePath();
        return int(QDialog::Rejected);
    };
    viewer.savePdf();
    // HOME belongs to the whole process, so the old value goes back before other tests run.
    qputenv("HOME", savedHome);

    EXPECT_EQ(dialogs.modalNames, QStringList{"dlgSavePdf"});
    EXPECT_EQ(startFolder, QDir(home.path()).absolutePath());
}

// ------------------------------------------------------------ Excel export

namespace {

// The first sheet of an .xlsx as cells: reference -> (type, value text).
struct Cell { QString type; QString value; QString style; };

// Reads the workbook through the unzip program and picks cells out with patterns instead of an XML
// parser. If unzip is not installed or the file is missing, the result is simply an empty map. An
// empty type means the cell has no t attribute, which is how a number is stored.
QMap<QString, Cell> readSheet(const QString& path, QStringList* shared = nullptr)
{
    auto unzip = [&](const char* member) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QLatin1String(member)});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    QStringList strings;
    const QString sst = unzip("xl/sharedStrings.xml");
    // Cells refer to shared strings by position, so the list must keep every entry in file order.
    // The pattern expects one plain text run in each entry.
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"));
    for (auto it = si.globalMatch(sst); it.hasNext();) {
        QString s = it.next().captured(1);
        s.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
        strings << s;
    }
    if (shared)
        *shared = strings;
    QMap<QString, Cell> cells;
    const QString sheet = unzip("xl/worksheets/sheet1.xml");
    // Capture 1 is the cell reference, 2 its attributes and 4 its content. A self-closing cell has
    // no content, so its value comes out empty.
    static const QRegularExpression c(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(/>|>(.*?)</c>)"));
    static const QRegularExpression t(QStringLiteral("t=\"([a-z]+)\""));
    static const QRegularExpression s(QStringLiteral("s=\"([0-9]+)\""));
    static const QRegularExpression v(QStringLiteral("<v>(.*?)</v>"));
    for (auto it = c.globalMatch(sheet); it.hasNext();) {
        const auto m = it.next();
        Cell cell;
        cell.type = t.match(m.captured(2)).captured(1);
        cell.style = s.match(m.captured(2)).captured(1);
        cell.value = v.match(m.captured(4)).captured(1);
        // For type s the stored value is an index into the shared strings, not the text itself;
        // with the value 4, the fifth string is returned.
        if (cell.type == "s")
            cell.value = strings.value(cell.value.toInt());
        cells.insert(m.captured(1), cell);
    }
    return cells;
}

// The number format of a cell style, from styles.xml.
QString numberFormatOf(const QString& path, const QString& style)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/styles.xml")});
    p.waitForFinished(10000);
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    QMap<QString, QString> custom;
    static const QRegularExpression nf(QStringLiteral("<numFmt numFmtId=\"([0-9]+)\" formatCode=\"([^\"]*)\""));
    for (auto it = nf.globalMatch(xml); it.hasNext();) {
        const auto m = it.next();
        custom.insert(m.captured(1), m.captured(2));
    }
    // The search starts at cellXfs because a styles file normally lists cellStyleXfs before it,
    // whose xf entries look the same and would throw off the count.
    const int xfs = int(xml.indexOf("<cellXfs"));
    static const QRegularExpression xf(QStringLiteral("<xf numFmtId=\"([0-9]+)\""));
    int index = 0;
    for (auto it = xf.globalMatch(xml, xfs); it.hasNext(); ++index) {
        const auto m = it.next();
        // A cell's style is the 0-based position of an xf entry, so style 2 means the third. That
        // entry gives a format id, which is looked up among the custom formats; a built-in id has
        // no code in the file and is returned as it is.
        if (index == style.toInt())
            return custom.value(m.captured(1), m.captured(1));
    }
    return QString();
}

} // namespace

TEST(ReportEngine, ExcelExportWritesTypedCellsWithGroupsAndTotalsInPlace)
{
    auto r = reportFrom(kGrouped);
    fill(*r);
    QTemporaryDir dir;
    const QString path = dir.filePath("Meals-03-07-2026-1405.xlsx");
    QString why;
    ASSERT_TRUE(exportXlsx(*r, path, &why)) << why.toStdString();
    const auto cells = readSheet(path);
    // Looking up an absent cell in this constant map gives an empty one, so this check stops early
    // with a clear cause when the sheet could not be read at all.
    ASSERT_FALSE(cells.isEmpty());
    // Header rows, then the headings, then the groups.
    EXPECT_EQ(cells["A1"].value, "ST. BRIGID MEDICAL CENTER");
    EXPECT_EQ(cells["A3"].value, "MEALS CHARGED FROM 03/01/2026");
    // Columns A to D follow the layout: Patient, Served, Meals, Amount. The titles are on row 5,
    // one row below the end of the three header lines plus one.
    EXPECT_EQ(cells["A5"].value, "Patient");
    EXPECT_EQ(cells["D5"].value, "Amount");
    EXPECT_EQ(cells["A6"].value, "Station: NORTH WING");
    // One row per detail line: text, a date, numbers.
    EXPECT_EQ(cells["A7"].type, "s");
    EXPECT_EQ(cells["A7"].value, "CRUZ, ANA");
    EXPECT_EQ(cells["B7"].type, "");       // a number cell...
    // Excel counts days, with the time as a fraction: 46088 is 03/07/2026 and 7.5 / 24 = 0.3125.
    // The time stays in the cell even though its format shows only the date.
    EXPECT_EQ(cells["B7"].value, "46088.3125"); // ...holding 03/07/2026 07:30
    EXPECT_EQ(numberFormatOf(path, cells["B7"].style), "mm/dd/yyyy");
    EXPECT_EQ(cells["C7"].value, "3");
    // The cell holds the plain number; the two decimals come from its number format, not from
    // text.
    EXPECT_EQ(cells["D8"].value, "300.5");
    EXPECT_EQ(numberFormatOf(path, cells["D8"].style), "#,##0.00");
    // Group footer with its totals under their columns.
    EXPECT_EQ(cells["A9"].value, "2 patient(s) in NORTH WING");
    EXPECT_EQ(cells["D9"].value, "750.5");
    EXPECT_EQ(cells["C9"].value, "5");
    EXPECT_EQ(cells["A10"].value, "Station: SOUTH WING");
    EXPECT_EQ(cells["A11"].value, "SANTOS, CARLA");
    EXPECT_EQ(cells["D12"].value, "150");
    // Grand totals: the label moves right of the count in column A.
    EXPECT_EQ(cells["B13"].value, "Grand Total");
    EXPECT_EQ(cells["A13"].value, "3");
    EXPECT_EQ(cells["D13"].value, "900.5");
    // No partly written file may be left beside the finished workbook.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(".Meals-03-07-2026-1405.xlsx.part")));
}

TEST(ReportEngine, ExcelExportToAMissingFolderFailsAndWritesNothing)
{
    auto r = reportFrom(kGrouped);
    fill(*r);
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(exportXlsx(*r, dir.filePath("gone/x.xlsx"), &why));
    EXPECT_TRUE(why.contains("does not exist")) << why.toStdString();
    // A folder that cannot be written.
    const QString locked = dir.filePath("locked");
    QDir().mkpath(locked);
    // Read and execute rights let the folder be entered and listed, but no file can be created in
    // it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(locked).isWritable()) { // not when running with rights that ignore permissions
        EXPECT_FALSE(exportXlsx(*r, locked + "/x.xlsx", &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(locked + "/x.xlsx"));
    }
}

TEST(ReportEngine, ExcelExportOfCardsLeavesAFieldTheDataLacksEmpty)
{
    auto r = reportFrom(R"({
      "format": "dietary-report 1", "title": "Meal Cards",
      "tables": [{"name": "Cards", "location": "STATION..spCards", "procedure": true}],
      "layout": {"kind": "cards", "card": [{"left": "{PatientName}", "right": "{Diet}"}]}
    })");
    // The card prints Diet, but the rows have only PatientName. Data handed in through setData is
    // accepted like this, whereas readData refuses a result that lacks a printed field.
    r->setData(QStringLiteral("Cards"), RecordSet({"PatientName"}, {{"CRUZ, ANA"}}));
    EXPECT_TRUE(r->document().pageText(0).contains("CRUZ, ANA"));
    QTemporaryDir dir;
    const QString path = dir.filePath("Cards.xlsx");
    QString why;
    ASSERT_TRUE(exportXlsx(*r, path, &why)) << why.toStdString();
    const auto cells = readSheet(path);
    // Cards are exported as a table with one column for each field the card prints, titled with
    // the field's name. The titles are on row 2 and the first card on row 3.
    EXPECT_EQ(cells["A2"].value, "PatientName");
    EXPECT_EQ(cells["B2"].value, "Diet");
    EXPECT_EQ(cells["A3"].value, "CRUZ, ANA");
    // The cell is not written at all, so the check is for a missing key and not for an empty
    // value.
    EXPECT_FALSE(cells.contains("B3"));
}

// ---------------------------------------------------- data from the database

class ReportEngineDb : public ::testing::TestWithParam<testing_support::Backend> {};

TEST_P(ReportEngineDb, QueryTablesBindParametersAndFollowTheirDatabase)
{
    testing_support::TestDatabase db(GetParam());
    auto& c = db.connection();
    c.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status, ReportOrder) VALUES (?, ?, ?, ?)",
              {"N1", "NORTH WING", "A", 1});
    c.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status, ReportOrder) VALUES (?, ?, ?, ?)",
              {"S1", "SOUTH'S WING", "A", 2});
    auto r = reportFrom(R"({
      "format": "dietary-report 1",
      "parameters": [{"name": "Name", "type": "text"}],
      "tables": [{"name": "S", "location": "OLDDB.dbo.Command",
                  "sql": "SELECT StationID, Station FROM {DB}..tbCoStation WHERE Station = ? ORDER BY ReportOrder",
                  "args": ["Name"]}],
      "layout": {"kind": "table", "columns": [{"title": "Code", "field": "StationID"}, {"title": "Name", "field": "Station"}]}
    })");
    // Only the database part of the location changes; dbo.Command stays. The {DB} mark in the
    // query follows it, so the rows are read from BUILD_FILE and not from OLDDB.
    r->tables()[0].setDatabase("BUILD_FILE");
    EXPECT_EQ(r->tables()[0].location(), "BUILD_FILE.dbo.Command");
    // A quote in the value is data, not SQL.
    r->setParameterValue(0, QStringLiteral("SOUTH'S WING"));
    // The parameter has to be set first, because its value is bound to the question mark when the
    // query runs.
    r->readData(&c);
    // Only the S1 row matches. NORTH WING is in the table too, so its absence shows that the
    // condition was applied.
    EXPECT_EQ(r->document().pageText(0), "Code\nName\nS1\nSOUTH'S WING");

    // A field the layout prints but the query does not return.
    auto bad = reportFrom(R"({
      "format": "dietary-report 1",
      "tables": [{"name": "S", "location": "BUILD_FILE..Command", "sql": "SELECT StationID FROM {DB}..tbCoStation"}],
      "layout": {"kind": "table", "columns": [{"title": "Ward", "field": "Ward"}]}
    })");
    // The query itself is valid; the error comes from comparing the fields it returns with those
    // the layout prints, and it names both the field and the table.
    try {
        bad->readData(&c);
        FAIL();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.description().contains("prints the field \"Ward\", which data table \"S\" does not return"))
            << e.description().toStdString();
    }
}

// Runs the database test once for each backend that testBackends() returns, with backendName
// supplying the suffix of each test name.
INSTANTIATE_TEST_SUITE_P(Backends, ReportEngineDb, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
