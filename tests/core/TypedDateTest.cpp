// Dates as users type them: a real day or nothing, never a neighbouring day.
#include <gtest/gtest.h>

#include "core/TypedDate.h"

using namespace dietary;

namespace {

// A date needs two digits, two digits and four digits with slashes between them, blanks around it
// being allowed. The years run from 1753 to 9999, so 01/01/1753 is read and the day before it is
// refused.
TEST(TypedDate, ReadsRealDaysAndRefusesEverythingElse)
{
    struct Case {
        const char* typed;
        QDate day; // invalid: refused
    };
    const Case cases[] = {
        {"12/18/2026", {2026, 12, 18}},
        {" 01/01/2027 ", {2027, 1, 1}},
        {"02/29/2020", {2020, 2, 29}}, // leap year
        {"12/31/9999", {9999, 12, 31}},
        {"01/01/1753", {1753, 1, 1}},
        {"02/30/2021", {}}, // no such day: not 03/02 nor 02/03
        {"02/29/2021", {}},
        {"04/31/2026", {}},
        {"13/01/2021", {}},
        {"00/10/2021", {}},
        {"10/00/2021", {}},
        {"12/31/1752", {}}, // before the server's dates
        {"01/01/0001", {}},
        {"12/3/2020", {}}, // incomplete
        {"12/03/20", {}},
        {"12/03/99999", {}},
        {"  /  /    ", {}},
        {"__/__/____", {}},
        {"", {}},
        {"ab/cd/efgh", {}},
        {"2021-02-03", {}},
        {"12-18-2026", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QDate parsed = parseTypedDate(QString::fromLatin1(c.typed));
        // Validity is compared for every row, the day itself only where one is expected. A default
        // QDate is invalid, which is how the empty braces above mean refused.
        EXPECT_EQ(parsed.isValid(), c.day.isValid());
        if (c.day.isValid())
            EXPECT_EQ(parsed, c.day);
    }
}

TEST(TypedDate, MonthsAndYearsAreReadAsStrictly)
{
    // A month is read as its first day and a year as 1 January, so callers get an ordinary QDate
    // in both cases.
    EXPECT_EQ(parseTypedMonth(QStringLiteral("11/2026")), QDate(2026, 11, 1));
    EXPECT_EQ(parseTypedYear(QStringLiteral("2027")), QDate(2027, 1, 1));
    // The digits are counted here too: 1/2026 lacks its leading zero and is refused, while 11/0001
    // has the right form but too early a year.
    for (const char* bad : {"13/2026", "00/2026", "1/2026", "11/26", "  /    ", "11/0001"})
        EXPECT_FALSE(parseTypedMonth(QString::fromLatin1(bad)).isValid()) << bad;
    for (const char* bad : {"0001", "99999", "27", "    "})
        EXPECT_FALSE(parseTypedYear(QString::fromLatin1(bad)).isValid()) << bad;
}

TEST(TypedDate, BlankMaskIsNoDateAndRefusalNamesTheText)
{
    EXPECT_TRUE(typedDateIsBlank(QStringLiteral("  /  /    ")));
    EXPECT_TRUE(typedDateIsBlank(QStringLiteral("__/__/____")));
    EXPECT_TRUE(typedDateIsBlank(QString()));
    // A single part filled in is enough to count as typed, so it is not passed over as an empty
    // date.
    EXPECT_FALSE(typedDateIsBlank(QStringLiteral("02/  /    ")));
    // The blank in front of the date is gone from the quoted text.
    EXPECT_EQ(notADateMessage(QStringLiteral(" 02/30/2021")),
              QStringLiteral("\"02/30/2021\" is not a date. Please type the date as mm/dd/yyyy."));
    EXPECT_EQ(notADateMessage(QStringLiteral("  /  /    ")), QStringLiteral("Please type the date as mm/dd/yyyy."));
    // The second argument replaces the pattern that the user is asked to follow.
    EXPECT_EQ(notADateMessage(QStringLiteral("13/2026"), QStringLiteral("mm/yyyy")),
              QStringLiteral("\"13/2026\" is not a date. Please type the date as mm/yyyy."));
}

} // namespace
