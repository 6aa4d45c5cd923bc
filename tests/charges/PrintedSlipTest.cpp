// Printed charge slips read back from their PDF: one slip with one total
// equal to the lines posted, for a new slip and a reprint.
#include "ChargesFixture.h"

#include "core/ChargeComponents.h"
#include "charges/ChargePosting.h"
#include "core/ChargeSlip.h"
#include "charges/ChargesQueries.h"
#include "core/modGlobals.h"
#include "suite/report/PageDocument.h"
#include "suite/report/Report.h"
#include "support/PrintedReport.h"
#include "support/ProvideReport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace testing_support;

using namespace charges;

class PrintedChargeSlip : public ChargesFixture {};

// One posted slip is printed by two routes, PrintChargeSlip for the new slip and Load_Report on
// Chargeslip.RPT for the reprint, and both have to give one page.
TEST_P(PrintedChargeSlip, ASlipOfThreeLinesPrintsOnceWithItsOneTotal)
{
    // Without a PDF reader there is no text to check, so the test is skipped before anything is
    // posted.
    if (!haveReader())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(testing_support::provideReport(QStringLiteral("Chargeslip_New.RPT")));
    ASSERT_TRUE(testing_support::provideReport(QStringLiteral("Chargeslip.RPT")));
    const SlipHeader h = slipHeader(QStringLiteral("LAGMAN"), QStringLiteral("ROMMEL"));
    // Both helpers dereference the parse result unchecked, so they may be given only literals that
    // parse.
    const auto q = [](const char* t) { return *Quantity::parse(QString::fromLatin1(t)); };
    const auto m = [](const char* t) { return *Money::parse(QString::fromLatin1(t)); };
    // Each amount is the quantity times the last figure, as in 2 x 192.00 = 384.00. The amounts
    // add up to 384.00 + 144.00 + 192.00 = 720.00, the total both prints must show.
    const QString slip = postChargeSlip(c(), drugComponent(), audit(), h,
                                        {{1, QStringLiteral("DI"), QStringLiteral("DI001"), q("2"), m("384.00"), {}, m("192.00")},
                                         {2, QStringLiteral("DI"), QStringLiteral("DI004"), q("1"), m("144.00"), {}, m("144.00")},
                                         {3, QStringLiteral("DI"), QStringLiteral("DI002"), q("1"), m("192.00"), {}, m("192.00")}});

    Printed printed = readPrint(dialogs, [&] { PrintChargeSlip(QStringLiteral("Dietary Slip No. ") + slip, slip, idNum); });
    QString text = printed.text;
    EXPECT_EQ(printed.pages, 1) << text.toStdString();
    // Comparing the whole list catches a repeated total as well as a wrong one: 720.00 printed
    // twice would give a list of two.
    EXPECT_EQ(totals(text), QStringList{QStringLiteral("720.00")}) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Dietary Slip No. ") + slip), 1) << text.toStdString();
    for (const char* amount : {"384.00", "144.00", "192.00"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(amount))) << amount;

    // The reprint reads the same slip back with the same one total.
    prepareReprint(c(), slip, employee);
    // The values go in by position: slip, id number, hospital name, hospital address.
    // prepareReprint has to run for the slip first.
    modGlobals::Load_Report(QStringLiteral("REPORTS"), modGlobals::reportPath(QStringLiteral("Chargeslip.RPT")),
                            {slip, idNum, dietary::session().strHospitalName, dietary::session().strHospitalAddress});
    printed = lastReport();
    text = printed.text;
    EXPECT_EQ(printed.pages, 1) << text.toStdString();
    EXPECT_EQ(totals(text), QStringList{QStringLiteral("720.00")}) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Backends, PrintedChargeSlip, ::testing::ValuesIn(testing_support::testBackends()), testing_support::backendName);
