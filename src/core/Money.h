#pragma once
// Money in whole cents and exact decimal quantities. Every amount, price and
// total of the charge and assessment windows goes through these, so that
// 10.01 x 1.5 is 15.02 and two reversed lines sum to exactly zero.
#include <QString>
#include <QVariant>
#include <optional>

namespace charges {

class Quantity;

class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromCents(qint64 cents) { return Money(cents); }
    constexpr qint64 cents() const { return m_cents; }

    // The largest amount a NUMERIC(12,2) column holds.
    static constexpr qint64 kMaxCents = 999'999'999'999LL;

    // A plain decimal ("12", "12.5", "+12.50", ".5"): digits with at most one
    // point, no sign but "+", no exponent, within NUMERIC(12,2); rounded half
    // away from zero to cents. Anything else gives nothing.
    static std::optional<Money> parse(const QString& text);
    // The number the text begins with, 0 when it begins with none (how the
    // grids read a cell); rounded half away from zero to cents.
    static Money leading(const QString& text);
    // A database value (NUMERIC read as a double, or text), rounded to cents.
    static Money fromVariant(const QVariant& value);
    static Money fromDouble(double value);

    // "0.00" form: "1234.50", "-0.10".
    QString toString() const;
    // Digit grouping, negative amounts in parentheses: "1,234.50", "(12.00)".
    QString grouped() const;
    double toDouble() const { return double(m_cents) / 100.0; }

    bool isZero() const { return m_cents == 0; }
    bool fitsColumn() const { return m_cents <= kMaxCents && m_cents >= -kMaxCents; }
    Money abs() const { return Money(m_cents < 0 ? -m_cents : m_cents); }

    Money operator+(Money o) const { return Money(m_cents + o.m_cents); }
    Money operator-(Money o) const { return Money(m_cents - o.m_cents); }
    Money operator-() const { return Money(-m_cents); }
    Money& operator+=(Money o) { m_cents += o.m_cents; return *this; }
    Money& operator-=(Money o) { m_cents -= o.m_cents; return *this; }
    // Price x quantity, exact, rounded once half away from zero.
    Money operator*(const Quantity& q) const;
    auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 cents) : m_cents(cents) {}
    qint64 m_cents = 0;
};

// A quantity with up to six decimals, kept exactly (millionths).
class Quantity {
public:
    constexpr Quantity() = default;
    static constexpr Quantity fromMillionths(qint64 m) { return Quantity(m); }
    static constexpr Quantity whole(qint64 n) { return Quantity(n * kScale); }
    static constexpr qint64 kScale = 1'000'000;

    // A plain decimal as Money::parse reads it, at most six decimals and
    // below one million; nothing otherwise.
    static std::optional<Quantity> parse(const QString& text);
    // The number the text begins with, 0 when none (six decimals kept).
    static Quantity leading(const QString& text);
    static Quantity fromVariant(const QVariant& value);

    // The largest quantity a grid takes.
    static constexpr qint64 kMaxWhole = 999'999;

    qint64 millionths() const { return m_value; }
    bool isPositive() const { return m_value > 0; }
    // Shortest plain form: "1", "1.5", "0.25".
    QString toString() const;
    double toDouble() const { return double(m_value) / kScale; }
    auto operator<=>(const Quantity&) const = default;

private:
    constexpr explicit Quantity(qint64 v) : m_value(v) {}
    qint64 m_value = 0;
};

// A number the clerk typed into a grid cell, checked against its column's
// range: the value, or the message that says why it is refused.
template <typename T>
struct Typed {
    std::optional<T> value;
    QString problem;
    bool tooLarge = false; // a number, but beyond the column
};

// A typed quantity: a plain decimal or a fraction a/b ("1/2" is 0.5, kept
// to six decimals), greater than zero and at most 999,999.
Typed<Quantity> typedQuantity(const QString& text);
// A typed price or amount ("Price", "Amount"): a plain decimal from 0 to
// 9,999,999,999.99, rounded to cents.
Typed<Money> typedMoney(const QString& text, const QString& caption);
// The amount of price x quantity, or the message when it does not fit an
// amount column.
Typed<Money> lineAmount(Money price, const Quantity& quantity);

} // namespace charges
