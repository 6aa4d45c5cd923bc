/*
 * Turns text, database values and typed grid cells into whole cents or millionths, and formats
 * them back. Everything read from text goes through readDecimal, strictly for parse and leniently
 * for leading, so the rounding is the same on every path; doubles are first printed as text. The
 * typed functions add column ranges and the clerk's messages on top of parse. Results stay
 * integers throughout, and products and fractions are worked out in 128 bits before being
 * narrowed.
 */
#include "core/Money.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>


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

// Returns the scaled value with `ok` set, or `ok` false when the text is refused or its value
// exceeds `limit`, which is itself in scaled units. "15.015" at scale 2 collects whole 15,
// fraction 01 and round digit 5, so 1501 becomes 1502.
Scaled readDecimal(const QString& raw, int scale, qint64 limit, bool strict)
{
    const QString text = raw.trimmed();
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        // Only the lenient reading keeps a minus; the strict one takes it as not a number.
        if (negative && strict)
            return {};
        ++i;
    }
    qint64 factor = 1;
    for (int k = 0; k < scale; ++k)
        factor *= 10;
    // The whole part may grow only while whole x factor still fits the limit.
    const qint64 wholeLimit = limit / factor;
    qint64 whole = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    int roundDigit = -1; // first digit beyond the scale
    bool anyDigit = false;
    bool point = false;
    bool tooLarge = false;
    for (; i < n; ++i) {
        const QChar ch = text[i];
        if (ch.isDigit() && ch.unicode() < 128) {
            const int d = ch.unicode() - '0';
            anyDigit = true;
            if (!point) {
                // Once the whole part has passed its limit it stops growing, so a very long run of
                // digits cannot overflow 64 bits.
                if (!tooLarge) {
                    whole = whole * 10 + d;
                    tooLarge = whole > wholeLimit;
                }
            } else if (fractionDigits < scale) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (roundDigit < 0) {
                // Only the first digit past the scale is kept. It alone decides whether the
                // dropped part is at least half, so later digits do not matter.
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
    // Empty text, "+" and "." end up here: refused when strict, zero when lenient.
    if (!anyDigit)
        return strict ? Scaled{} : Scaled{true, 0};
    if (tooLarge)
        return {};
    // Pads a short fraction to the full scale: ".5" at scale 2 becomes 50, not 5.
    for (int k = fractionDigits; k < scale; ++k)
        fraction *= 10;
    qint64 value = whole * factor + fraction;
    if (roundDigit >= 5)
        ++value;
    // Tested again after rounding, since that can step over the limit: "9999999999.995" rounds to
    // one cent more than kMaxCents and is refused.
    if (value > limit)
        return {};
    return {true, negative ? -value : value};
}

// In millionths this is 999,999.999999, the largest value below one million. The narrower grid
// limit of 999,999 is applied later, in typedQuantity.
constexpr qint64 kQuantityLimit = 999'999LL * Quantity::kScale + (Quantity::kScale - 1);

} // namespace

std::optional<Money> Money::parse(const QString& text)
{
    const Scaled s = readDecimal(text, 2, kMaxCents, true);
    if (!s.ok)
        return std::nullopt;
    return Money(s.value);
}

Money Money::leading(const QString& text)
{
    // The limit is a thousand times the column's, so larger totals can still be read. Beyond that
    // the result is 0, not the limit.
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
    // Text is read digit by digit and does not pass through a double.
    if (value.typeId() == QMetaType::QString)
        return leading(value.toString());
    return fromDouble(value.toDouble());
}

QString Money::toString() const
{
    // The sign is handled apart from the digits because -10 cents divided by 100 is 0, which would
    // lose the minus of "-0.10".
    const qint64 a = m_cents < 0 ? -m_cents : m_cents;
    return QStringLiteral("%1%2.%3")
        .arg(m_cents < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString Money::grouped() const
{
    const qint64 a = m_cents < 0 ? -m_cents : m_cents;
    QString whole = QString::number(a / 100);
    // Works from the right so that earlier positions stay valid: "1234567" becomes "1234,567",
    // then "1,234,567".
    for (int k = int(whole.size()) - 3; k > 0; k -= 3)
        whole.insert(k, QLatin1Char(','));
    const QString digits = whole + QStringLiteral(".%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return m_cents < 0 ? QStringLiteral("(") + digits + QStringLiteral(")") : digits;
}

Money Money::operator*(const Quantity& q) const
{
    const __int128 product = __int128(m_cents) * q.millionths();
    // Rounding works on the magnitude and the sign is put back last, so a line and its reversal
    // cancel exactly. For 10.01 x 1.5, 1001 x 1,500,000 leaves 1501 and a remainder of 500,000,
    // which is half, giving 1502; -10.01 gives -1502.
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 cents = magnitude / Quantity::kScale;
    if ((magnitude % Quantity::kScale) * 2 >= Quantity::kScale)
        ++cents;
    // Far beyond any column: held at the largest value rather than wrapped.
    cents = std::min<__int128>(cents, std::numeric_limits<qint64>::max());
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
        // Padding to six digits keeps leading zeros: 1,050,000 has the fraction 50,000, printed
        // "050000" and trimmed to "05", giving "1.05". The trimming stops because the fraction is
        // not zero.
        QString f = QStringLiteral("%1").arg(frac, 6, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        text += QLatin1Char('.') + f;
    }
    return m_value < 0 ? QLatin1Char('-') + text : text;
}

namespace {

const QString kQuantityNotPositive = QStringLiteral("Quantity should be greater than Zero!");
const QString kCheckAmounts = QStringLiteral("Please check Unit Price, Amount and Quantity enter..!");

QString tooLargeText(const QString& caption, const QString& limit)
{
    return QStringLiteral("%1 should not be more than %2!").arg(caption, limit);
}

// Whether the text is a plain decimal at all, of any size: a refused one is
// then beyond its column rather than no number.
bool isLargeDecimal(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^\\+?(\\d+\\.?\\d*|\\.\\d+)$"));
    return plain.match(text.trimmed()).hasMatch();
}

} // namespace

Typed<Quantity> typedQuantity(const QString& raw)
{
    const QString text = raw.trimmed();
    const QString limit = QStringLiteral("999,999");
    Typed<Quantity> out;
    const int slash = int(text.indexOf(QLatin1Char('/')));
    std::optional<Quantity> value;
    if (slash < 0) {
        value = Quantity::parse(text);
        // Parsing refused the text although it has the form of a plain decimal, so only its size
        // can be the cause. "-5" and "abc" do not match and fall through to the greater-than-zero
        // message.
        if (!value && isLargeDecimal(text)) {
            out.problem = tooLargeText(QStringLiteral("Quantity"), limit);
            out.tooLarge = true;
            return out;
        }
    } else {
        const auto numerator = Quantity::parse(text.left(slash));
        const auto divisor = Quantity::parse(text.mid(slash + 1));
        if (!numerator && isLargeDecimal(text.left(slash))) {
            out.problem = tooLargeText(QStringLiteral("Quantity"), limit);
            out.tooLarge = true;
            return out;
        }
        // A missing, zero or unreadable divisor leaves `value` empty, so "1/0" and "1/2/3" get the
        // greater-than-zero message below.
        if (numerator && divisor && divisor->isPositive()) {
            // a/b to millionths, rounded half away from zero.
            const __int128 scaled = __int128(numerator->millionths()) * Quantity::kScale;
            // For "2/3" the quotient is 666,666 with a remainder of 2,000,000; doubled, that
            // exceeds the divisor's 3,000,000, so the result is 0.666667.
            __int128 q = scaled / divisor->millionths();
            if ((scaled % divisor->millionths()) * 2 >= divisor->millionths())
                ++q;
            // A small divisor can push a modest numerator out of range: 500000/0.1 is 5,000,000.
            if (q > __int128(Quantity::kMaxWhole) * Quantity::kScale) {
                out.problem = tooLargeText(QStringLiteral("Quantity"), limit);
                out.tooLarge = true;
                return out;
            }
            value = Quantity::fromMillionths(qint64(q));
        }
    }
    // A fraction that rounds down to zero millionths is refused here too.
    if (!value || !value->isPositive()) {
        out.problem = kQuantityNotPositive;
        return out;
    }
    // Catches what parse still accepts above the grid's limit, such as "999999.5".
    if (value->millionths() > Quantity::kMaxWhole * Quantity::kScale) {
        out.problem = tooLargeText(QStringLiteral("Quantity"), limit);
        out.tooLarge = true;
        return out;
    }
    out.value = value;
    return out;
}

Typed<Money> typedMoney(const QString& text, const QString& caption)
{
    Typed<Money> out;
    out.value = Money::parse(text);
    if (!out.value) {
        // Tells a number too big for the column, whose message names the limit, from text that is
        // no acceptable number, such as "-1". Zero is accepted.
        out.tooLarge = isLargeDecimal(text);
        out.problem = out.tooLarge ? tooLargeText(caption, Money::fromCents(Money::kMaxCents).grouped()) : kCheckAmounts;
    }
    return out;
}

Typed<Money> lineAmount(Money price, const Quantity& quantity)
{
    // Both are within their columns, so the product fits 64 bits.
    Typed<Money> out;
    const Money amount = price * quantity;
    // A price and a quantity that each fit can still give an amount that does not:
    // 9,999,999,999.99 x 2.
    if (!amount.fitsColumn()) {
        out.tooLarge = true;
        out.problem = QStringLiteral("The amount of this line would be more than %1. %2")
                          .arg(Money::fromCents(Money::kMaxCents).grouped(), kCheckAmounts);
        return out;
    }
    out.value = amount;
    return out;
}

} // namespace charges
