// "List of Requests / Orders": the link prints the admission's requests with
// their status.
#include "PharmacyFixture.h"
#include "core/modGlobals.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "support/ProvideReport.h"

#include <QDir>

namespace pharmacy_test {
namespace {

// Drives the report link on the entry form's second tab from click to printed page. Four requests
// are inserted, the click opens the viewer, and a scripted handler picks up the report so that its
// first page can be searched for the patient, the items and the status words. It runs on SQLite
// only.
class RequestReportTest : public PharmacyFixture {};

TEST_P(RequestReportTest, LinkShowsTheAdmissionsRequestsWithTheirStatus)
{
    ASSERT_TRUE(testing_support::provideReport(QStringLiteral("List_of_RequestOrders.rpt")));
    dietary::session().strHospitalName = QStringLiteral("ST. JUDE'S HOSPITAL");
    // Quantity 2 and amount 25 are the same for each row; the page must show the amount as 25.00.
    const auto add = [&](const QString& item, const QVariant& status, const QString& station, int hour) {
        conn().execute(QStringLiteral("INSERT INTO STATION..TBNURSELOGBOOK (IDNUM, ITEMID, DESCRIPTION, QUANTITY, AMOUNT, "
                                      "REVENUEID, REQUESTDATE, StationID, RECORDSTATUS, USERID) "
                                      "VALUES (?, ?, ?, 2, 25, 'PH', ?, ?, ?, 'DIET01')"),
                       {kAdm, item, item + QStringLiteral(" ITEM"), QDateTime(kToday, QTime(hour, 0)), station, status});
    };
    add(QStringLiteral("AAA"), QVariant(), QStringLiteral("DIETARY"), 8);
    add(QStringLiteral("BBB"), QStringLiteral("X"), QStringLiteral("DIETARY"), 9);
    add(QStringLiteral("CCC"), QStringLiteral("R"), QStringLiteral("DIETARY"), 10);
    add(QStringLiteral("DDD"), QVariant(), QStringLiteral("3N"), 11);

    frmPHEntry* form = openForm();
    ASSERT_TRUE(form);
    form->SSTab1->setCurrentIndex(1);
    std::shared_ptr<suite::report::Report> shown;
    // Must be set before the click, which runs the modal viewer. The handler copies the shared
    // pointer, so the report can still be read once the viewer has closed.
    dialogs.modalHandlers = {[&](QDialog* viewer) {
        shown = modGlobals::objReport;
        EXPECT_EQ(viewer->windowTitle(), "List of Request Orders");
        return int(QDialog::Accepted);
    }};
    QTest::mouseClick(form->lblReports3, Qt::LeftButton);
    EXPECT_EQ(dialogs.modalNames, QStringList{"frmReportViewer"});
    ASSERT_TRUE(shown) << dialogs.lastText().toStdString();
    const auto& doc = shown->document();
    const QString page = doc.pageText(0);
    // The statuses null, X and R must print as PENDING, PROCESSED and CANCELLED.
    for (const char* text : {"LIST OF REQUESTS / ORDERS", "Admission No.: 990001", "DELA ROSA, ANA CRUZ", "AAA ITEM",
                             "PENDING", "PROCESSED", "CANCELLED", "REYES, MARIA CLARA", "25.00"})
        EXPECT_TRUE(page.contains(QString::fromLatin1(text))) << text << "\n" << page.toStdString();
    // DDD is pending too, but belongs to station 3N.
    EXPECT_FALSE(page.contains(QStringLiteral("DDD ITEM")));
    // AAA was requested at 8:00 and CCC at 10:00, so earlier requests come first.
    EXPECT_LT(page.indexOf(QStringLiteral("AAA ITEM")), page.indexOf(QStringLiteral("CCC ITEM")));
    const QString preview = qEnvironmentVariable("DIETARY_REPORT_PREVIEW_DIR");
    if (!preview.isEmpty())
        doc.savePdf(QDir(preview).filePath(QStringLiteral("List_of_RequestOrders.pdf")));
}

INSTANTIATE_TEST_SUITE_P(SQLiteOnly, RequestReportTest, ::testing::Values(Backend::SQLite), testing_support::backendName);

} // namespace
} // namespace pharmacy_test
