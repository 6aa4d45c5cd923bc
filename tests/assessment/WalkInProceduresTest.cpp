/*
 * Calls the functions that register, list, search and update walk-in patients without any form,
 * and reads the rows back to check what was stored. The database tests run once for each backend
 * of testBackends(), and their rows come from add(), which returns the hospital number that
 * updates and reads then use. A refused value shows as a DbError, an unknown patient as a count of
 * 0. The last test needs no database: it covers the date, age and civil status rules alone.
 */
#include "AssessmentFixture.h"

#include "assessment/AssessmentProcedures.h"
#include "assessment/WalkInRules.h"

#include <QRegularExpression>

using namespace assessment_tests;
using namespace charges::walkin;

namespace {

class WalkInProcedures : public AssessmentTest {
protected:
    // Address, town and sex are fixed. Birth date and civil status may be left empty, and both are
    // then stored as null.
    QString add(const QString& last, const QString& first, const QString& birth = QString(), const QString& civil = QString())
    {
        return station::sp_Add_DietCashPatient(c(), {.lastName = last,
                                                     .firstName = first,
                                                     .houseStreet = QStringLiteral("1 MAIN ST"),
                                                     .barangay = QStringLiteral("POBLACION"),
                                                     .town = QStringLiteral("1100"),
                                                     .birthDate = birth,
                                                     .sex = QStringLiteral("M"),
                                                     .civilStatus = civil});
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // content.
    QStringList lastNames(const dietary::TypedRows& rs)
    {
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.textAt(r, "LastName");
        return out;
    }
};

TEST_P(WalkInProcedures, ANewWalkInGetsItsHospitalNumberFromItsOwnRow)
{
    const QString first = add(QStringLiteral("O'BRIEN"), QStringLiteral("NIÑA"), QStringLiteral("02/29/2000"), QStringLiteral("2"));
    const QString second = add(QStringLiteral("SANTOS"), QString());
    EXPECT_TRUE(first.startsWith('W'));
    // The letter W and six digits.
    EXPECT_EQ(first.size(), 7);
    EXPECT_NE(first, second);
    const RecordSet rs = c().query(QStringLiteral("SELECT EntryID, HospNum, LastName, FirstName, BirthDate, Sex, CivilStatusID, ZipCode, "
                                                  "RegisterDate FROM PATIENT_DATA..tbCashPatient ORDER BY EntryID"));
    ASSERT_EQ(rs.recordCount(), 2);
    // The number is the row's own key padded with zeros to six digits: EntryID 1 gives W000001.
    // Two rows cannot share a key, so they cannot share a number.
    EXPECT_EQ(rs.textAt(0, "HospNum"), QStringLiteral("W%1").arg(rs.valueAt(0, "EntryID").toInt(), 6, 10, QLatin1Char('0')));
    EXPECT_EQ(rs.textAt(0, "LastName"), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(rs.textAt(0, "FirstName"), QStringLiteral("NIÑA"));
    EXPECT_EQ(rs.valueAt(0, "BirthDate").toDateTime().date(), QDate(2000, 2, 29));
    EXPECT_EQ(rs.valueAt(0, "CivilStatusID").toInt(), 2);
    EXPECT_EQ(rs.textAt(0, "ZipCode"), QStringLiteral("1100"));
    // 10 * 3600 seconds after midnight is 10:00 in the morning of the fixture's day, so the
    // registration time is the fixture's and not that of the machine.
    EXPECT_EQ(rs.valueAt(0, "RegisterDate").toDateTime(), today.startOfDay().addSecs(10 * 3600));
    // The second patient was added without a birth date or civil status, and the empty texts must
    // not turn into some default date or code 0.
    EXPECT_TRUE(rs.valueAt(1, "BirthDate").isNull());
    EXPECT_TRUE(rs.valueAt(1, "CivilStatusID").isNull());
}

TEST_P(WalkInProcedures, AnImpossibleBirthDateOrCodeAddsNothing)
{
    // The first two dates do not exist. The last two do, but lack a four-digit year or the leading
    // zeros, so the layout is checked as strictly as the day.
    for (const char* birth : {"13/45/2020", "02/29/2021", "01/01/19", "1/2/2020"})
        EXPECT_THROW(add(QStringLiteral("X"), QStringLiteral("Y"), QString::fromLatin1(birth)), suite::db::DbError) << birth;
    EXPECT_THROW(add(QStringLiteral("X"), QStringLiteral("Y"), QString(), QStringLiteral("9")), suite::db::DbError);
    // Counted after all five attempts: a refusal must come before the row is written or take it
    // back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient")), 0);
}

TEST_P(WalkInProcedures, RegisterListsByNameAndFindsLastNamesLiterally)
{
    // DE_LA and DEXLA differ at the one place where an unescaped underscore in LIKE would match
    // both, and 100% does the same for the percent sign.
    for (const char* name : {"SANTOS", "NUÑEZ", "DE_LA", "DEXLA", "100%", "ABAD"})
        add(QString::fromUtf8(name), QStringLiteral("ANA"));
    const auto all = loadRegister(c());
    EXPECT_EQ(all.columnNames().mid(0, 6), (QStringList{"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "RegisterDate"}));
    // By last name (where "_" sorts is the server's collation).
    QStringList plain = lastNames(all).filter(QRegularExpression(QStringLiteral("^[A-Z]+$")));
    // NUÑEZ, DE_LA and 100% are filtered out because they hold characters beyond A to Z; the row
    // count below still covers them.
    EXPECT_EQ(plain, (QStringList{"ABAD", "DEXLA", "SANTOS"}));
    EXPECT_EQ(all.recordCount(), 6);
    // Typed in lower case and found in upper case. Taken as a pattern, the text would bring DEXLA
    // too.
    EXPECT_EQ(lastNames(searchRegister(c(), QStringLiteral("de_"))), QStringList{"DE_LA"});
    EXPECT_EQ(lastNames(searchRegister(c(), QStringLiteral("nuñ"))), QStringList{"NUÑEZ"});
    EXPECT_EQ(lastNames(searchRegister(c(), QStringLiteral("100%"))), QStringList{"100%"});
    // 100% contains the sign but does not begin with it, so the empty result shows that the search
    // compares the beginning of the name. As a wildcard the sign would have listed all six.
    EXPECT_TRUE(searchRegister(c(), QStringLiteral("%")).isEmpty());
    // A search without a hit still has to return the full set of columns, not a bare empty result.
    EXPECT_EQ(searchRegister(c(), QStringLiteral("zzz")).columnNames(), all.columnNames());
}

TEST_P(WalkInProcedures, RegisterShowsDatesAndTheAddressAsTheGridDoes)
{
    add(QStringLiteral("SANTOS"), QStringLiteral("ANA"), QStringLiteral("02/29/2000"));
    add(QStringLiteral("REYES"), QStringLiteral("JOSE"));
    const auto all = loadRegister(c());
    ASSERT_EQ(all.recordCount(), 2);
    struct Case {
        int row;
        const char* column;
        QString text;
    };
    // REYES was added last but is row 0, since the register is sorted by name. A birth date that
    // is null shows as empty text. The address joins street and barangay with a space and leaves
    // the town out.
    const QList<Case> cases{
        {0, "LastName", "REYES"},
        {0, "BirthDate", ""},
        {0, "RegisterDate", today.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" 10:00:00 AM")},
        {1, "BirthDate", "02/29/2000"},
        {1, "FirstName", "ANA"},
        {1, "MiddleName", ""},
        {1, "Sex", "M"},
        {1, "Address", "1 MAIN ST POBLACION"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(all.textAt(k.row, QString::fromLatin1(k.column)), k.text) << k.row << " " << k.column;
    EXPECT_EQ(lastNames(searchRegister(c(), QStringLiteral("san"))), QStringList{"SANTOS"});
}

TEST_P(WalkInProcedures, UpdateTakesTheTextsTheFormShowsAndStoresCodes)
{
    const QString hospNum = add(QStringLiteral("SANTOS"), QStringLiteral("ANA"), QStringLiteral("05/06/1980"), QStringLiteral("1"));
    // The inputs are what the edit form may hold, the stored fields what the row has to contain
    // afterwards.
    struct Case {
        QString town, sex, civil;
        QString storedTown, storedSex;
        int storedCivil;
    };
    // A listed town name becomes its code, a code stays as it is, and an unlisted town is kept as
    // typed. Civil status is taken as a name, in lower case too, or as a code.
    const QList<Case> cases{
        {"SAN PABLO, LAGUNA", "Female", "WIDOW", "4000", "F", 3},
        {"4000", "Male", "married", "4000", "M", 2},
        {"UNLISTED PLACE", "F", "7", "UNLISTED PLACE", "F", 7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.town.toStdString());
        // The return value is the number of rows changed, and 1 proves that the patient was found.
        EXPECT_EQ(station::spDiet_UpdatePatientData(c(), {.hospNum = hospNum,
                                                          .lastName = QStringLiteral("SANTOS"),
                                                          .firstName = QStringLiteral("ANA"),
                                                          .middleName = QStringLiteral("B"),
                                                          .houseStreet = QStringLiteral("2 MAIN"),
                                                          .barangay = QStringLiteral("SAN ROQUE"),
                                                          .town = k.town,
                                                          .birthDate = QStringLiteral("05/07/1980 "),
                                                          .age = QStringLiteral("46"),
                                                          .sex = k.sex,
                                                          .civilStatus = k.civil}),
                  1);
        const auto p = readCashPatient(c(), hospNum);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->zipCode, k.storedTown);
        EXPECT_EQ(p->sex, k.storedSex);
        EXPECT_EQ(p->civilStatus.toInt(), k.storedCivil);
        // The date was sent with a trailing space, which has to be ignored. It is one day later
        // than the 05/06/1980 the row was added with, so an update that skipped the date would
        // show here.
        EXPECT_EQ(p->birthDate, QDate(1980, 5, 7));
        EXPECT_EQ(p->middleName, QStringLiteral("B"));
    }
    const auto update = [&](const QString& who, const QString& civil) {
        return station::spDiet_UpdatePatientData(c(), {.hospNum = who,
                                                        .lastName = QStringLiteral("S"),
                                                        .firstName = QStringLiteral("A"),
                                                        .sex = QStringLiteral("Male"),
                                                        .civilStatus = civil});
    };
    // An unknown status text is an error and is not stored as typed, unlike an unlisted town.
    EXPECT_THROW(update(hospNum, QStringLiteral("NOT A STATUS")), suite::db::DbError);
    // An unknown patient raises no error, so a caller has to look at the count to notice that
    // nothing was saved.
    EXPECT_EQ(update(QStringLiteral("W999999"), QString()), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, WalkInProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

TEST(WalkInRules, CalendarAgeCountsBirthdaysThatHaveCome)
{
    struct Case {
        QDate birth, today;
        int age;
    };
    // The age is the difference of the years, less one while the birthday is still to come: 2021 -
    // 1996 = 25, and 3 January lies before 10 January, so 24. For a birth date of tomorrow that
    // gives 0 - 1 = -1, which keeps it apart from a newborn's 0.
    const QList<Case> cases{
        {{1996, 1, 10}, {2021, 1, 3}, 24},  // birthday not yet come
        {{1996, 1, 3}, {2021, 1, 3}, 25},   // on the day
        {{1996, 1, 2}, {2021, 1, 3}, 25},   // passed
        {{2000, 2, 29}, {2021, 2, 28}, 20}, // 29 February: on 1 March in common years
        {{2000, 2, 29}, {2021, 3, 1}, 21},
        {{2000, 2, 29}, {2024, 2, 29}, 24},
        {{2026, 12, 17}, {2026, 12, 17}, 0},
        {{2026, 12, 18}, {2026, 12, 17}, -1}, // not born yet
    };
    for (const Case& k : cases)
        EXPECT_EQ(calendarAge(k.birth, k.today), k.age) << k.birth.toString().toStdString() << " / " << k.today.toString().toStdString();
    // Failure is reported as an invalid QDate. That covers an empty text and a box with nothing
    // but its slashes, as well as days that do not exist and dates with too few digits.
    for (const char* bad : {"13/45/2020", "02/29/2021", "  /  /    ", "12/3/2020", "12/03/20", ""})
        EXPECT_FALSE(parseBirthDate(QString::fromLatin1(bad)).isValid()) << bad;
    EXPECT_EQ(parseBirthDate(QStringLiteral("02/29/2020")), QDate(2020, 2, 29));
    EXPECT_EQ(civilStatusCode(QStringLiteral("anulled")), 7);
    // 0 is a valid code, so not found has to be -1 and callers must test for a negative value.
    EXPECT_EQ(civilStatusCode(QStringLiteral("0")), 0);
    EXPECT_EQ(civilStatusCode(QStringLiteral("8")), -1);
}

} // namespace
