// A printed cash-assessment slip read back from its PDF: one slip with one
// total, its revoked lines marked and left out.
#include "AssessmentFixture.h"

#include "core/ChargeSlip.h"
#include "support/PrintedReport.h"
#include "support/ProvideReport.h"

using namespace testing_support;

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
