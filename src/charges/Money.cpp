/*
 * Reads decimals into exact integers, cents for Money and millionths for Quantity, and writes them
 * back as text. The text readers share readDecimal: the parse methods use it strictly and give
 * nullopt for refused text, while the leading methods take the number the text starts with and
 * fall back to zero. Doubles and non-text variants are first printed with six decimals and then
 * read the same way, so binary fractions do not reach the stored value. Multiplying Money by
 * Quantity joins the two scales and rounds once, to a whole cent.
 */
#include "charges/Money.h"


namespace charges {

namespace {

// A decimal read from text: sign, then the value scaled by 10^scale and
// rounded half away from zero. `strict` refuses anything but a plain decimal
// (an optional "+", digits, at most one point); otherwise the number the text
// begins with is read ("12abc" is 12, "abc" is 0, "-5" is -5).
struct Scaled {
    bool ok = false;
    qint64 value = 0; // signed
};

// The whole part, the fraction and the rounding digit are collected separately and joined at the
// end. At scale 2, "12.345" gives whole 12, fraction 34 and rounding digit 5, so 1234 becomes
// 1235.
Scaled readDecimal(const QString& raw, int scale, qint64 limit, bool strict)
{
    const QString text = raw.trimmed();
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        if (negative && strict)
            return {};
        ++i;
    }
    qint64 whole = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    int roundDigit = -1; // first digit beyond the scale
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const QChar ch = text[i];
        if (ch.isDigit() && ch.unicode() < 128) {
            const int d = ch.unicode() - '0';
            anyDigit = true;
            if (!point) {
                if (whole > (limit / 10) + 1)
                    return {}; // far beyond any column
                whole = whole * 10 + d;
            } else if (fractionDigits < scale) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (roundDigit < 0) {
                // Later digits are read but dropped, since this one alone decides the rounding:
                // 1.2349 at scale 2 stays 123.
                roundDigit = d;
            }
        } else if (ch == QLatin1Char('.') && !point) {
            point = true;
        } else {
            if (strict)
                return {};
            break;
        }
    }
    // Text without a digit, such as "" or ".", is refused in strict mode but is a valid zero
    // otherwise.
    if (!anyDigit)
        return strict ? Scaled{} : Scaled{true, 0};
    // Missing decimals are filled up: "1.5" at scale 2 has fraction 5, which must count as 50.
    for (int k = fractionDigits; k < scale; ++k)
        fraction *= 10;
    qint64 factor = 1;
    for (int k = 0; k < scale; ++k)
        factor *= 10;
    qint64 value = whole * factor + fraction;
    if (roundDigit >= 5)
        ++value;
    if (value > limit)
        return {};
    // The sign goes on after rounding, so -1.005 at scale 2 becomes -101, away from zero.
    return {true, negative ? -value : value};
}

// The largest quantity is 999,999.999999, expressed in millionths.
constexpr qint64 kQuantityLimit = 999'999LL * Quantity::kScale + (Quantity::kScale - 1);

} // namespace

std::optional<Money> Money::parse(const QString& text)
{
    const Scaled s = readDecimal(text, 2, kMaxCents, true);
    if (!s.ok)
        return std::nullopt;
    return Money(s.value);
}

// Accepts values up to a thousand times the limit of parse; anything beyond that reads as zero.
Money Money::leading(const QString& text)
{
    const Scaled s = readDecimal(text, 2, kMaxCents * 1000, false);
    return Money(s.ok ? s.value : 0);
}

Money Money::fromDouble(double value)
{
    // Through six decimals, so that a stored 15.015 reads as the decimal it
    // was meant to be rather than 15.01499...
    return leading(QString::number(value, 'f', 6));
}

Money Money::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QString)
        return leading(value.toString());
    return fromDouble(value.toDouble());
}

QString Money::toString() const
{
    // The magnitude is split, not the signed value: -5 cents has a quotient of 0, which would lose
    // the minus sign of -0.05.
    const qint64 a = m_cents < 0 ? -m_cents : m_cents;
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Accounting style: 1234567 cents reads 12,345.67 and the negative amount reads (12,345.67).
QString Money::grouped() const
{
    const qint64 a = m_cents < 0 ? -m_cents : m_cents;
    QString whole = QString::number(a / 100);
    // Commas go in from the right, so the positions still to come do not shift; stopping at 0
    // avoids a leading comma.
    for (int k = int(whole.size()) - 3; k > 0; k -= 3)
        whole.insert(k, QLatin1Char(','));
    const QString digits = whole + QStringLiteral(".%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return m_cents < 0 ? QStringLiteral("(") + digits + QStringLiteral(")") : digits;
}

Money Money::operator*(const Quantity& q) const
{
    // Cents times millionths can exceed 64 bits before the scale is divided out again, hence the
    // 128-bit product.
    const __int128 product = __int128(m_cents) * q.millionths();
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 cents = magnitude / Quantity::kScale;
    // Half a cent rounds away from zero: 0.25 times 0.5 leaves 12 cents and a remainder of 500000,
    // which gives 13 cents.
    if ((magnitude % Quantity::kScale) * 2 >= Quantity::kScale)
        ++cents;
    return Money(qint64(product < 0 ? -cents : cents));
}

std::optional<Quantity> Quantity::parse(const QString& text)
{
    const Scaled s = readDecimal(text, 6, kQuantityLimit, true);
    if (!s.ok)
        return std::nullopt;
    return Quantity(s.value);
}

Quantity Quantity::leading(const QString& text)
{
    const Scaled s = readDecimal(text, 6, kQuantityLimit * 1000, false);
    return Quantity(s.ok ? s.value : 0);
}

Quantity Quantity::fromVariant(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QString)
        return leading(value.toString());
    return leading(QString::number(value.toDouble(), 'f', 6));
}

QString Quantity::toString() const
{
    const qint64 a = m_value < 0 ? -m_value : m_value;
    QString text = QString::number(a / kScale);
    qint64 frac = a % kScale;
    if (frac != 0) {
        // The padding keeps leading zeros: 1.05 has the fraction 50000, which must become "050000"
        // before the trailing zeros are cut to "05".
        QString f = QStringLiteral("%1").arg(frac, 6, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += QLatin1Char('.') + f;
    }
    return m_value < 0 ? QLatin1Char('-') + text : text;
}

} // namespace charges
