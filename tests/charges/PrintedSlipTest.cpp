// Printed charge slips read back from their PDF: one slip with one total
// equal to the lines posted, for a new slip, a reprint and a cash assessment.
#include "AssessmentFixture.h"
#include "ChargesFixture.h"

#include "charges/ChargeComponents.h"
#include "charges/ChargePosting.h"
#include "charges/ChargeSlip.h"
#include "charges/ChargesQueries.h"
#include "core/modGlobals.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "support/ProvideReport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The text of the report last loaded, as a PDF reader gives it back.
QString printedText()
{
    if (!modGlobals::objReport)
        return {};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    QString why;
    if (!modGlobals::objReport->document().savePdf(pdf, &why))
        return QStringLiteral("PDF not written: ") + why;
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    reader.waitForFinished();
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// What the viewer shows: the printed text and the number of pages.
struct Printed {
    QString text;
    int pages = 0;
};
Printed lastReport()
{
    return {printedText(), modGlobals::objReport ? modGlobals::objReport->document().pageCount() : 0};
}
// Runs a print command and reads the report its viewer shows.
template <class Print>
Printed readPrint(testing_support::ScriptedDialogs& dialogs, Print print)
{
    Printed out;
    dialogs.modalHandlers << [&](QDialog*) {
        out = lastReport();
        return 0;
    };
    print();
    return out;
}

bool haveReader() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The amounts printed after "TOTAL AMOUNT", one per total on the slip.
QStringList totals(const QString& text)
{
    QStringList out;
    const QRegularExpression total(QStringLiteral("TOTAL AMOUNT\\s+([-0-9,.]+)"));
    for (auto it = total.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

} // namespace

using namespace charges;

class PrintedChargeSlip : public ChargesFixture {};

TEST_P(PrintedChargeSlip, ASlipOfThreeLinesPrintsOnceWithItsOneTotal)
{
    if (!haveReader())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(testing_support::provideReport(QStringLiteral("Chargeslip_New.RPT")));
    ASSERT_TRUE(testing_support::provideReport(QStringLiteral("Chargeslip.RPT")));
    const SlipHeader h = slipHeader(QStringLiteral("LAGMAN"), QStringLiteral("ROMMEL"));
    const auto q = [](const char* t) { return *Quantity::parse(QString::fromLatin1(t)); };
    const auto m = [](const char* t) { return *Money::parse(QString::fromLatin1(t)); };
    const QString slip = postChargeSlip(c(), drugComponent(), employee, h,
                                        {{1, QStringLiteral("DI"), QStringLiteral("DI001"), q("2"), m("384.00"), {}, m("192.00")},
                                         {2, QStringLiteral("DI"), QStringLiteral("DI004"), q("1"), m("144.00"), {}, m("144.00")},
                                         {3, QStringLiteral("DI"), QStringLiteral("DI002"), q("1"), m("192.00"), {}, m("192.00")}});

    Printed printed = readPrint(dialogs, [&] { PrintChargeSlip(QStringLiteral("Dietary Slip No. ") + slip, slip, idNum); });
    QString text = printed.text;
    EXPECT_EQ(printed.pages, 1) << text.toStdString();
    EXPECT_EQ(totals(text), QStringList{QStringLiteral("720.00")}) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Dietary Slip No. ") + slip), 1) << text.toStdString();
    for (const char* amount : {"384.00", "144.00", "192.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(amount))) << amount;

    // The reprint reads the same slip back with the same one total.
    prepareReprint(c(), slip, employee);
    modGlobals::Load_Report(QStringLiteral("REPORTS"), modGlobals::reportPath(QStringLiteral("Chargeslip.RPT")),
                            {slip, idNum, dietary::strHospitalName, dietary::strHospitalAddress});
    printed = lastReport();
    text = printed.text;
    EXPECT_EQ(printed.pages, 1) << text.toStdString();
    EXPECT_EQ(totals(text), QStringList{QStringLiteral("720.00")}) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintedChargeSlip, ::testing::ValuesIn(testing_support::testBackends()), testing_support::backendName);

namespace assessment_tests {

class PrintedAssessmentSlip : public AssessmentTest {};

// A service, a line of a department without items, a doctor's fee and a
// stocked item; the stocked item is revoked before the slip is printed.
TEST_P(PrintedAssessmentSlip, RevokedLinesAreMarkedAndLeftOutOfTheOneTotal)
{
    if (!haveReader())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(testing_support::provideReport(QStringLiteral("Chargeslip_New.RPT")));
    charges::assessment::Assessment a = threeLines();
    a.lines[1] = {QStringLiteral("OT"), QString(), QStringLiteral("OTHER FEES"), QStringLiteral("1"), QStringLiteral("250.00")};
    a.lines << charges::assessment::Line{QStringLiteral("MD"), QStringLiteral("DR2"), QStringLiteral("(PF) DR. O'NEIL, ANA"),
                                          QStringLiteral("1"), QStringLiteral("500.00")};
    const auto saved = charges::assessment::save(c(), a, audit());
    ASSERT_FALSE(saved.refusal);
    const QString stocked = c().query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCashAssessment WHERE ItemID = 'PH0001'"))
                                .valueAt(0, 0).toString();
    ASSERT_TRUE(charges::assessment::revoke(c(), {stocked, QStringLiteral("H001"), QStringLiteral("1001"),
                                                  QStringLiteral("DELA CRUZ, JUAN"), QStringLiteral("ENSURE 400G (DT57)")},
                                            audit()));

    const Printed printed = readPrint(dialogs, [&] {
        charges::PrintChargeSlip(charges::assessment::slipTitle(saved.number), saved.number, QStringLiteral("1001"));
    });
    const QString text = printed.text;
    EXPECT_EQ(printed.pages, 1) << text.toStdString();
    // 300.00 + 250.00 + 500.00: the revoked 612.50 is not charged.
    EXPECT_EQ(totals(text), QStringList{QStringLiteral("1,050.00")}) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("ENSURE 400G.*REVOKED")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("612.50"))) << text.toStdString();
    // Lines without an item of their own print their department or their
    // doctor's fee, never the requesting doctor.
    EXPECT_TRUE(text.contains(QStringLiteral("OTHER FEES"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(PF) DR. O'NEIL, ANA"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("SANTOS"))) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintedAssessmentSlip, ::testing::ValuesIn(testing_support::testBackends()), testing_support::backendName);

} // namespace assessment_tests
