/*
 * Pins down the fixed-point arithmetic and text handling of Money, Quantity and the helpers for
 * typed input. Text reaches a value by three routes that differ in strictness: parse gives no
 * value for text it refuses, leading takes whatever number a cell starts with, and typedQuantity
 * and typedMoney pair an optional value with the message for the user. Amounts are then
 * multiplied, summed and formatted, with two decimals and halves rounded away from zero.
 */
#include "core/Money.h"

#include <gtest/gtest.h>

using charges::Money;
using charges::Quantity;

namespace {

// Dereferences the parse result unchecked, so the text must be one that parse accepts. A negative
// amount has to be written as -m("12"), because parse refuses a minus sign.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }
Quantity q(const char* text) { return *Quantity::parse(QString::fromLatin1(text)); }

} // namespace

TEST(MoneyTest, AmountsAreExactAndRoundHalfAwayFromZero)
{
    struct Case { const char* price; const char* quantity; const char* amount; };
    // The product is rounded once, at the end: 0.01 x 0.5 = 0.005 goes up to 0.01, while 0.01 x
    // 0.49 = 0.0049 falls to 0.00. The last row is the largest amount accepted.
    const Case cases[] = {
        {"10.01", "1.5", "15.02"}, // 15.015: a double would give 15.01
        {"0.35", "3", "1.05"},
        {"12.5", "2", "25.00"},
        {"0.01", "0.5", "0.01"},
        {"0.01", "0.49", "0.00"},
        {"9999999999.99", "1", "9999999999.99"},
    };
    for (const Case& c : cases)
        EXPECT_EQ((m(c.price) * q(c.quantity)).toString(), QString::fromLatin1(c.amount)) << c.price << " x " << c.quantity;
    // The half moves away from zero on the negative side too: -15.015 becomes -15.02, so a
    // reversed line cancels its original exactly.
    EXPECT_EQ((-(m("10.01")) * q("1.5")).toString(), QStringLiteral("-15.02"));
}

TEST(MoneyTest, ReversedLinesSumToExactlyZero)
{
    Money total = m("0.10") + m("0.20");
    // The same sum in doubles, 0.1 + 0.2 - 0.1 - 0.2, leaves a tiny remainder. Each double has to
    // be rounded to cents on its way in for the total to be zero.
    total += Money::fromVariant(QVariant(-0.1));
    total += Money::fromVariant(QVariant(-0.2));
    EXPECT_TRUE(total.isZero());
    EXPECT_EQ(total.toString(), QStringLiteral("0.00"));
    EXPECT_EQ(Money::fromVariant(QVariant(15.015)).toString(), QStringLiteral("15.02"));
    // Unlike parse, fromVariant takes negative text, as reversed amounts need.
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("-0.10"))).toString(), QStringLiteral("-0.10"));
}

TEST(MoneyTest, OnlyPlainDecimalsWithinTheColumnAreAccepted)
{
    // The value 10000000000.00 is one cent above the largest amount accepted; the others fail on
    // their form, such as an exponent, a sign, a second point or an inner space.
    for (const char* bad : {"12abc", "1e3", "-5", "1.2.3", "", ".", "+", "1 000", "10000000000.00", "0x10"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad))) << bad;
    for (const char* good : {"12", "12.5", "+12.50", ".5", " 7.25 ", "9999999999.99"})
        EXPECT_TRUE(Money::parse(QString::fromLatin1(good))) << good;
    // A third decimal is rounded, not refused.
    EXPECT_EQ(m("2.345").toString(), QStringLiteral("2.35"));
    EXPECT_FALSE(Quantity::parse(QStringLiteral("1e3")));
    EXPECT_FALSE(Quantity::parse(QStringLiteral("-1")));
    // Quantity drops trailing zeros, where Money keeps two decimals.
    EXPECT_EQ(q("2.50").toString(), QStringLiteral("2.5"));
}

TEST(MoneyTest, CellsAreReadByTheirLeadingNumber)
{
    // Reading stops at the first character that cannot continue the number, so 1.2.3 gives 1.2,
    // and text without a leading number gives zero. A minus sign is kept here.
    EXPECT_EQ(Money::leading(QStringLiteral("12abc")).toString(), QStringLiteral("12.00"));
    EXPECT_EQ(Money::leading(QStringLiteral("abc")).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(Money::leading(QStringLiteral("-5")).toString(), QStringLiteral("-5.00"));
    EXPECT_EQ(Quantity::leading(QStringLiteral("1.2.3")).toString(), QStringLiteral("1.2"));
    EXPECT_FALSE(Quantity::leading(QString()).isPositive());
}

TEST(MoneyTest, GroupedFormShowsNegativesInParentheses)
{
    EXPECT_EQ(m("1234567.5").grouped(), QStringLiteral("1,234,567.50"));
    EXPECT_EQ((-m("12")).grouped(), QStringLiteral("(12.00)"));
    EXPECT_EQ(Money().grouped(), QStringLiteral("0.00"));
}

TEST(MoneyTest, TypedNumbersAreReadOrRefusedWithAMessage)
{
    const QString notPositive = QStringLiteral("Quantity should be greater than Zero!");
    const QString quantityTooLarge = QStringLiteral("Quantity should not be more than 999,999!");
    struct Case { const char* text; const char* value; QString problem; };
    // Fractions are worked out to six decimals, so 2/3 gives 0.666667. The upper limit holds for
    // the quotient, as 999999/0.5 = 1999998 shows, and 2000000/1 is refused as well. Division by
    // zero gets the same message as a zero quantity.
    const Case quantities[] = {
        {"1/2", "0.5", {}},         {"3/4", "0.75", {}},         {"1/3", "0.333333", {}},
        {"2/3", "0.666667", {}},    {"1.5/3", "0.5", {}},        {"999999", "999999", {}},
        {"0.004", "0.004", {}},     {"1/0", nullptr, notPositive}, {"1/2/3", nullptr, notPositive},
        {"-5", nullptr, notPositive}, {"0", nullptr, notPositive}, {"", nullptr, notPositive},
        {"1000000", nullptr, quantityTooLarge},       {"110680464441257", nullptr, quantityTooLarge},
        {"999999999999999999999", nullptr, quantityTooLarge}, {"2000000/1", nullptr, quantityTooLarge},
        {"999999/0.5", nullptr, quantityTooLarge},
    };
    for (const Case& c : quantities) {
        const auto typed = charges::typedQuantity(QString::fromLatin1(c.text));
        // A null expected value means that no value may come back; both sides then compare as
        // empty strings.
        EXPECT_EQ(typed.value ? typed.value->toString() : QString(), c.value ? QString::fromLatin1(c.value) : QString()) << c.text;
        EXPECT_EQ(typed.problem, c.problem) << c.text;
    }
    const QString check = QStringLiteral("Please check Unit Price, Amount and Quantity enter..!");
    // A price of 0.004 is accepted and rounds to 0.00, although a quantity of 0.004 keeps its
    // decimals. Grouping commas and fractions are refused, and the label passed in opens the
    // too-large message.
    const Case prices[] = {
        {"12.5", "12.50", {}},
        {"0.004", "0.00", {}},
        {"9999999999.99", "9999999999.99", {}},
        {"999999999999999", nullptr, QStringLiteral("Price should not be more than 9,999,999,999.99!")},
        {"10000000000", nullptr, QStringLiteral("Price should not be more than 9,999,999,999.99!")},
        {"-5", nullptr, check},
        {"1,000,000", nullptr, check},
        {"1/2", nullptr, check},
    };
    for (const Case& c : prices) {
        const auto typed = charges::typedMoney(QString::fromLatin1(c.text), QStringLiteral("Price"));
        EXPECT_EQ(typed.value ? typed.value->toString() : QString(), c.value ? QString::fromLatin1(c.value) : QString()) << c.text;
        EXPECT_EQ(typed.problem, c.problem) << c.text;
    }
    // A line whose amount would not fit its column is refused, not wrapped.
    EXPECT_TRUE(charges::lineAmount(m("9999999999.99"), q("2")).tooLarge);
    EXPECT_EQ(charges::lineAmount(m("50"), q("2")).value->toString(), QStringLiteral("100.00"));
    // Reading a cell never overflows: digits beyond any column read as nothing.
    EXPECT_FALSE(Quantity::leading(QStringLiteral("110680464441257")).isPositive());
    // Zero millionths makes the product below zero cents too, so an oversized cell adds nothing to
    // a total.
    EXPECT_EQ(Quantity::leading(QStringLiteral("110680464441257")).millionths(), 0);
    EXPECT_EQ((m("50") * Quantity::leading(QStringLiteral("99999999999999"))).cents(), 0);
}
