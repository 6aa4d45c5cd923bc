// The nutrition area's procedures and database functions, on every backend.
#include "NutritionFixture.h"
#include "lookups/procedures/LookupProcedures.h"
#include "nutrition/NutritionQueries.h"

using namespace nutrition_test;

namespace {

// The empty subclass gives these tests a suite name of their own, which the instantiation at the
// end must repeat. conn() comes from the fixture.
class NutritionProcedures : public NutritionFixture {};

// The functions are called straight from SQL with good and bad measures. The rule checked is that
// unusable input yields NULL in that column while the query itself still succeeds.
TEST_P(NutritionProcedures, MeasureFunctionsGiveNullInsteadOfFailing)
{
    struct Case {
        QVariant height, weight;
        // Expected BMI as display text. Empty means the function should return NULL.
        QString bmi;
    };
    // A typed null variant, so the parameter binds as a NULL string. It is a different input from
    // the QString() case below, and both must give no BMI.
    const QVariant null(QMetaType(QMetaType::QString));
    // Heights are centimetres in text form: 160 cm and 64 kg give 64 / (1.6 * 1.6) = 25, shown
    // without trailing zeros. The padded 175.5 shows that surrounding blanks are tolerated: 70 /
    // (1.755 * 1.755) = 22.727, rounded to 22.73. Zero must not cause a division error, and a
    // negative height must be refused, since squaring it would otherwise give a plausible 25.
    const QList<Case> cases{{QStringLiteral("160"), QStringLiteral("64"), QStringLiteral("25")},
                            {QStringLiteral(" 175.5 "), QStringLiteral("70"), QStringLiteral("22.73")},
                            {null, QStringLiteral("64"), QString()},
                            {QString(), QStringLiteral("64"), QString()},
                            {QStringLiteral("abc"), QStringLiteral("64"), QString()},
                            {QStringLiteral("1.2.3"), QStringLiteral("64"), QString()},
                            {QStringLiteral("0"), QStringLiteral("64"), QString()},
                            {QStringLiteral("-160"), QStringLiteral("64"), QString()}};
    for (const Case& c : cases) {
        const auto rs = conn().query(QStringLiteral("SELECT station.dbo.GetBMI(?, ?) AS BMI"), {c.height, c.weight});
        // EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the height
        // in the message tells which one failed.
        EXPECT_EQ(RecordSet::displayText(rs.value(QStringLiteral("BMI"))), c.bmi) << c.height.toString().toStdString();
    }
    // Man and Woman share a height, so their results differ only through the sex argument, by
    // 4.50. Woman also shows that a lower-case code is accepted and that a NULL age still gives a
    // weight, whereas an age of 12 does not.
    const auto ibw = conn().query(QStringLiteral(
        "SELECT station.dbo.GetIdealBodyWeight('170', 'M', 40) AS Man, station.dbo.GetIdealBodyWeight('170', 'f', NULL) AS Woman, "
        "station.dbo.GetIdealBodyWeight('170', 'X', 40) AS Unknown, station.dbo.GetIdealBodyWeight('x', 'M', 40) AS NoHeight, "
        "station.dbo.GetIdealBodyWeight('170', 'M', 12) AS Child"));
    EXPECT_EQ(ibw.text(QStringLiteral("Man")), QStringLiteral("65.84"));
    EXPECT_EQ(ibw.text(QStringLiteral("Woman")), QStringLiteral("61.34"));
    for (const char* column : {"Unknown", "NoHeight", "Child"})
        EXPECT_TRUE(ibw.isNull(QString::fromLatin1(column))) << column;
    // The two births are one day apart, and 46 against 45 checks that a year counts only from the
    // birthday itself. Both values hold only while srv_now() falls on the tenth of March in the
    // year the first person turns 46, so moving the test clock breaks them.
    const auto age = conn().query(
        QStringLiteral("SELECT patient_data.dbo.ComputeAgeDietaryBMICustom(?, srv_now()) AS Age, "
                       "patient_data.dbo.ComputeAgeDietaryBMICustom(?, srv_now()) AS Before, "
                       "patient_data.dbo.ComputeAgeDietaryBMICustom(NULL, srv_now()) AS Unknown"),
        {QDateTime(QDate(1980, 3, 10), QTime(0, 0)), QDateTime(QDate(1980, 3, 11), QTime(0, 0))});
    EXPECT_EQ(age.text(QStringLiteral("Age")), QStringLiteral("46"));
    EXPECT_EQ(age.text(QStringLiteral("Before")), QStringLiteral("45"));
    EXPECT_TRUE(age.isNull(QStringLiteral("Unknown")));
}

TEST_P(NutritionProcedures, LabExamsComeInResultOrderForTheAdmission)
{
    addAdmission(QStringLiteral("900001"), QStringLiteral("H900001"), QStringLiteral("LABTEST"), QStringLiteral("F"), {}, {});
    const QString insert = QStringLiteral("INSERT INTO LABORATORY..tbLabLogbook (RequestNum, IdNum, HospNum, LabSectionId, LabExamId, "
                                          "ResultDate, RefNum) VALUES (?, '900001', 'H900001', 'A', ?, ?, ?)");
    // Rows go in as R2, R1, R3, so a result in insertion order would fail. R1 also has a NULL
    // RefNum and must still be listed.
    conn().execute(insert, {QStringLiteral("R2"), QStringLiteral("FBS"), QDateTime(kToday, QTime(9, 0)), QStringLiteral("CS2")});
    conn().execute(insert, {QStringLiteral("R1"), QStringLiteral("BUN"), QDateTime(kToday, QTime(9, 0)), QVariant(QMetaType(QMetaType::QString))});
    conn().execute(insert, {QStringLiteral("R3"), QStringLiteral("ALB"), QDateTime(kToday.addDays(-1), QTime(7, 0)), QStringLiteral("CS3")});
    const auto rs = nutrition::viewLabExams(conn(), QStringLiteral("H900001"), QStringLiteral("900001"));
    EXPECT_EQ(rs.columnNames(), (QStringList{QStringLiteral("ID Number"), QStringLiteral("RequestNum"), QStringLiteral("Resultdate"),
                                             QStringLiteral("LabExamID"), QStringLiteral("LabExam"), QStringLiteral("SectionName"),
                                             QStringLiteral("RefNum")}));
    // ASSERT stops here on a wrong count, because the checks below address rows by position.
    ASSERT_EQ(rs.recordCount(), 3);
    // R3 is a day older and comes first. R1 and R2 have the same result time, so the tie must be
    // broken by something other than time; request number and exam code both put R1 (BUN) before
    // R2 (FBS).
    EXPECT_EQ(rs.textAt(0, QStringLiteral("RequestNum")), QStringLiteral("R3"));
    EXPECT_EQ(rs.textAt(1, QStringLiteral("RequestNum")), QStringLiteral("R1"));
    EXPECT_EQ(rs.textAt(2, QStringLiteral("RequestNum")), QStringLiteral("R2"));
    EXPECT_EQ(rs.textAt(2, QStringLiteral("LabExam")), QStringLiteral("FASTING BLOOD SUGAR"));
    EXPECT_EQ(rs.textAt(2, QStringLiteral("SectionName")), QStringLiteral("CLINICAL CHEMISTRY"));
    // The admission number alone is not enough: with another hospital number the same admission
    // returns nothing.
    EXPECT_TRUE(nutrition::viewLabExams(conn(), QStringLiteral("OTHER"), QStringLiteral("900001")).isEmpty());
}

TEST_P(NutritionProcedures, OutPatientHeaderAnswersUnderBothNames)
{
    // Takes a visit from the data already present; ORDER BY makes the choice repeatable on every
    // backend.
    const auto visit = conn().query(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tboutpatient ORDER BY IdNum LIMIT 1"));
    ASSERT_FALSE(visit.isEmpty());
    const QString id = visit.text(QStringLiteral("IdNum"));
    const auto radiology = nutrition::registeredOutPatient(conn(), id);
    // Both calls look up the same visit, so columns and patient must agree.
    const auto station = station::spGlobal_RegisteredOPD(conn(), {.currentOnly = QStringLiteral("0"), .searchType = QStringLiteral("1"), .number = id});
    ASSERT_EQ(radiology.recordCount(), 1);
    EXPECT_EQ(radiology.columnNames(), station.columnNames());
    EXPECT_EQ(radiology.text(QStringLiteral("LastName")), station.text(QStringLiteral("LastName")));
}

TEST_P(NutritionProcedures, CensusAndPickerFilterByNamePrefixWithWildcardsTakenLiterally)
{
    // The counts below are exact, so entries already in the table have to go first.
    conn().execute(QStringLiteral("DELETE FROM STATION..tbDiet_EnteralFeeding"));
    // The two names differ only in the fifth character. As a LIKE wildcard, the underscore in
    // PEÑA_ would match both; taken literally it matches only 900002.
    addAdmission(QStringLiteral("900002"), QStringLiteral("H900002"), QStringLiteral("PEÑA_X"), QStringLiteral("F"), {}, {},
                 QStringLiteral("OF"));
    addAdmission(QStringLiteral("900003"), QStringLiteral("H900003"), QStringLiteral("PEÑAAX"), QStringLiteral("F"), {}, {},
                 QStringLiteral("OF"));
    // The last two fields select the action: no entry number with true adds an entry, while the
    // edit further down passes an existing number with false.
    nutrition::saveEnteralEntry(conn(), {QStringLiteral("900002"), QStringLiteral("301"), QStringLiteral("PEÑA_X, ANA CRUZ"),
                                         QStringLiteral(" 1500 "), QStringLiteral("250 ML"), QStringLiteral("ENSURE"), {}, true});
    nutrition::saveEnteralEntry(conn(), {QStringLiteral("900003"), QStringLiteral("302"), QStringLiteral("PEÑAAX, ANA CRUZ"),
                                         QStringLiteral("1200"), QStringLiteral("200 ML"), QStringLiteral("GLUCERNA"), {}, true});
    // The lower-case prefix also checks that matching ignores case, including for the non-ASCII ñ.
    auto census = nutrition::enteralCensus(conn(), QStringLiteral("peña_"));
    ASSERT_EQ(census.recordCount(), 1);
    EXPECT_EQ(census.text(0, 0), QStringLiteral("900002"));
    EXPECT_EQ(census.text(0, 3), QStringLiteral("1500")); // stored trimmed
    EXPECT_EQ(census.text(0, 4), QStringLiteral("ENSURE"));
    EXPECT_EQ(census.text(0, 5), QStringLiteral("250 ML"));
    // A lone percent sign is literal too and matches nobody, while an empty prefix applies no
    // filter and returns both entries.
    EXPECT_EQ(nutrition::enteralCensus(conn(), QStringLiteral("%")).recordCount(), 0);
    EXPECT_EQ(nutrition::enteralCensus(conn(), QString()).recordCount(), 2);

    // Edit by number, then revoke: only that entry of that admission changes.
    const QString efNum = census.text(0, 7);
    nutrition::saveEnteralEntry(conn(), {QStringLiteral("900002"), QStringLiteral("301"), QStringLiteral("PEÑA_X, ANA CRUZ"),
                                         QStringLiteral("1800"), QStringLiteral("300 ML"), QStringLiteral("ENSURE"), efNum, false});
    census = nutrition::enteralCensus(conn(), QStringLiteral("PEÑA_"));
    EXPECT_EQ(census.text(0, 3), QStringLiteral("1800"));
    // The result is the number of entries changed. A valid entry number under the wrong admission
    // changes none, and revoking the same entry twice gives 1, then 0.
    EXPECT_EQ(nutrition::revokeEnteralEntry(conn(), QStringLiteral("900003"), efNum), 0);
    EXPECT_EQ(nutrition::revokeEnteralEntry(conn(), QStringLiteral("900002"), efNum), 1);
    EXPECT_EQ(nutrition::revokeEnteralEntry(conn(), QStringLiteral("900002"), efNum), 0);
    EXPECT_EQ(nutrition::enteralCensus(conn(), QString()).recordCount(), 1);

    // The picker still offers 900002 although its only entry has just been revoked, and it follows
    // the same literal prefix rule as the census.
    const auto picker = nutrition::enteralInPatients(conn(), QStringLiteral("PEÑA_"));
    ASSERT_EQ(picker.recordCount(), 1);
    EXPECT_EQ(RecordSet::displayText(picker.valueAt(0, 0)), QStringLiteral("900002"));
    EXPECT_EQ(RecordSet::displayText(picker.valueAt(0, 2)), QStringLiteral("PEÑA_X, ANA CRUZ"));
    EXPECT_EQ(RecordSet::displayText(picker.valueAt(0, 7)), QStringLiteral("301"));
    EXPECT_TRUE(nutrition::enteralInPatients(conn(), QStringLiteral("ZZZNOBODY")).isEmpty());
}

// TEST_P bodies run only through this instantiation, once for each value from testBackends(), with
// backendName supplying the suffix of each test name.
INSTANTIATE_TEST_SUITE_P(Backends, NutritionProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
