// Renders a grouped report of about 3,000 detail rows (some 60 pages: 3,300 rows in 12 stations) to PDF
// and to an Excel workbook, and prints how long each takes.
#include "LargeHospital.h"

#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "suite/report/XlsxExport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

using namespace suite::report;

namespace {

// The names here tie the definition to the code below. The table name Charges is the key main
// passes to setData, the fields used by the columns and the group must be columns of chargeRows,
// and the order of the parameters gives the indexes for setParameterValue.
const char* kDefinition = R"json({
  "format": "dietary-report 1", "title": "Diet Charges by Station",
  "parameters": [{"name": "From", "type": "date"}, {"name": "To", "type": "date"}],
  "tables": [{"name": "Charges", "location": "STATION..Command", "sql": "SELECT 1 WHERE ? < ?", "args": ["From", "To"]}],
  "layout": {
    "kind": "table",
    "reportHeader": [{"text": "{@HospitalName}", "align": "center", "style": "title"},
                     {"text": "{@HospitalAddress}", "align": "center"},
                     {"text": "DIETARY CHARGES BY STATION, {?From} TO {?To}", "align": "center", "style": "subtitle"}],
    "pageFooter": [{"left": "Printed by: {@EmployeeName}  {@PrintDate} {@PrintTime}", "right": "Page {@Page} of {@PageCount}", "style": "small"}],
    "columns": [{"title": "Date", "field": "ChargeDate", "format": "date", "width": 1},
                {"title": "Slip No.", "field": "SlipNo", "width": 0.9},
                {"title": "Adm. No.", "field": "IdNum", "width": 0.9},
                {"title": "Patient Name", "field": "PatientName", "width": 2.4},
                {"title": "Item", "field": "Item", "width": 2},
                {"title": "Qty", "field": "Qty", "format": "0", "align": "right", "width": 0.5},
                {"title": "Amount", "field": "Amount", "format": "#,##0.00", "align": "right", "width": 1}],
    "groups": [{"field": "Station", "header": "{Station}", "footer": "Total for {Station} ({@RecordCount} lines)",
                "totals": [{"column": "Qty"}, {"column": "Amount"}]}],
    "totals": [{"column": "Qty"}, {"column": "Amount"}]
  }
})json";

// Builds the rows already sorted by station, so each group is one unbroken run. A count of zero
// gives an empty set, since the division by count happens only inside the loop.
suite::db::RecordSet chargeRows(int count, int stations)
{
    static const char* const last[] = {"CRUZ", "REYES", "SANTOS", "GARCIA", "MENDOZA", "TORRES", "RAMOS", "DELA CRUZ"};
    static const char* const first[] = {"ANA", "BEN", "CARLA", "DANILO", "ELENA", "FELIX", "GRACE", "HECTOR"};
    static const char* const items[] = {"EXTRA TRAY - BREAKFAST", "EXTRA TRAY - LUNCH", "GUEST TRAY", "DIABETIC SNACK",
                                        "TUBE FEEDING 250 ML", "OSTERIZED FEEDING"};
    QVector<QVariantList> rows;
    rows.reserve(count);
    const QDate start(2026, 3, 1);
    for (int i = 0; i < count; ++i) {
        // Scales the row number to a station number. With 3,300 rows and 12 stations, rows 0 to
        // 274 give 0, row 275 gives 1 and row 3,299 gives 11, so each station has 275 rows. The
        // product has to fit in an int.
        const int station = i * stations / count;
        // The values stand in the order of the column names passed to RecordSet below. Three rows
        // in a row share a slip number, and the days stay within 1 to 28 March, inside the
        // report's From and To. The first name moves on only every eighth row, so all 64 pairs of
        // names occur before one repeats.
        rows << QVariantList{QStringLiteral("STATION %1").arg(station + 1, 2, 10, QLatin1Char('0')),
                             start.addDays(i % 28).startOfDay(), QStringLiteral("C%1F").arg(1000 + i / 3),
                             QString::number(300000 + i % 700),
                             QStringLiteral("%1, %2").arg(QLatin1String(last[i % 8]), QLatin1String(first[(i / 8) % 8])),
                             QLatin1String(items[i % 6]), 1 + i % 3, 85.0 + (i % 7) * 12.5};
    }
    return suite::db::RecordSet({"Station", "ChargeDate", "SlipNo", "IdNum", "PatientName", "Item", "Qty", "Amount"},
                                rows);
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    QTemporaryDir dir;

    auto report = std::make_shared<Report>(ReportDefinition::parse(kDefinition, QStringLiteral("bench.rpt")));
    report->summary = {QStringLiteral("SAN RAFAEL MEDICAL CENTER"), QStringLiteral("1250 E. RODRIGUEZ SR. AVE., QUEZON CITY"),
                       QStringLiteral("DELA CRUZ, MARIA")};
    // Index 0 is From and index 1 is To, as the definition lists them. The text is written month
    // first.
    report->setParameterValue(0, QStringLiteral("03/01/2026"));
    report->setParameterValue(1, QStringLiteral("03/31/2026"));
    // A fixed print time keeps the footer text the same from run to run.
    report->setPrintedAt(QDateTime(QDate(2026, 3, 31), QTime(17, 0)));
    report->setData(QStringLiteral("Charges"), chargeRows(3300, 12));

    QElapsedTimer timer;
    timer.start();
    // The clock starts just before document() is called, so the layout time covers that call
    // alone, without the building of the rows.
    const PageDocument& doc = report->document();
    const qint64 layoutMs = timer.elapsed();
    const QString pdf = dir.filePath(QStringLiteral("charges.pdf"));
    QString why;
    if (!doc.savePdf(pdf, &why)) {
        fprintf(stderr, "PDF failed: %s\n", qPrintable(why));
        return 1;
    }
    // The timer was not restarted after the layout, so this figure includes it: 200 ms of layout
    // and 300 ms of saving read as 500 ms.
    const qint64 pdfMs = timer.elapsed();

    // Restarted here, so the workbook time leaves out the layout and the PDF. The export works on
    // the same report object after its document was requested.
    timer.restart();
    const QString xlsx = dir.filePath(QStringLiteral("charges.xlsx"));
    if (!exportXlsx(*report, xlsx, &why)) {
        fprintf(stderr, "xlsx failed: %s\n", qPrintable(why));
        return 1;
    }
    const qint64 xlsxMs = timer.elapsed();

    printf("report_bench: %d detail rows, %d groups, %d pages\n", report->layoutData().recordCount(),
           int(doc.groups.size()), doc.pageCount());
    printf("  layout            %5lld ms\n", layoutMs);
    printf("  layout + PDF      %5lld ms  (%lld KB)  target < 1000 ms\n", pdfMs, QFileInfo(pdf).size() / 1024);
    printf("  Excel workbook    %5lld ms  (%lld KB)  target < 1000 ms\n", xlsxMs, QFileInfo(xlsx).size() / 1024);
    // The status is 0 when both times are under a second and 2 when either is not; exactly 1,000
    // ms already misses. Status 1 is kept for a file that could not be written.
    return (pdfMs < 1000 && xlsxMs < 1000) ? 0 : 2;
}
