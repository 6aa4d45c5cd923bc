/*
 * Scrambles a text into pairs of hex digits and restores it. Each byte is added to the previous
 * output value, reduced by the modulus and XORed with the next key letter, so a pair depends on
 * all the text before it. The first pair is the start value itself, and unscrambling takes it from
 * there rather than from the settings; the key and the modulus must be the same both ways.
 */
#include "core/CryptText.h"
#include "core/modGlobals.h"

#include <QRegularExpression>
#include <QSettings>

namespace modGlobals {

namespace {

constexpr int kKeyLength = 13;

bool validKey(const QString& key)
{
    static const QRegularExpression letters(QStringLiteral("^[A-Z]{13}$"));
    return letters.match(key).hasMatch();
}

// An environment value first, then the program's settings.
QString setting(const char* environmentName, const QString& settingsKey)
{
    // A variable that is empty or holds only blanks counts as not set.
    const QString fromEnvironment = qEnvironmentVariable(environmentName).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QSettings settings;
    return settings.value(QStringLiteral("AccessCode/") + settingsKey).toString().trimmed();
}

// Hexadecimal needs the 0x prefix: "0x4B" reads as 75, while "4B" is no number and gives the
// fallback, as does a value outside low to high.
int number(const QString& text, int fallback, int low, int high)
{
    bool ok = false;
    const int n = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok && n >= low && n <= high ? n : fallback;
}

// The k-th key letter, k from 1 to 13.
int keyCode(const QString& key, int k) { return key.at(k - 1).unicode(); }

// Callers start with k at 0 and advance before use, so the first byte gets letter 1; letter 13 is
// followed by letter 1.
int advance(int k) { return k == kKeyLength ? 1 : k + 1; }

// The bytes that are scrambled. A Latin-1 character is its one byte, as the
// suite stored its codes. Any other character is a zero byte followed by its
// UTF-8 bytes, and a zero character two zero bytes, so two different texts
// never scramble alike.
QByteArray scrambledBytes(const QString& text)
{
    QByteArray out;
    for (int i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : text.at(i).unicode();
        if (c > 0xFFFF)
            ++i;
        // Zero is tested before the one-byte case, because a single zero byte marks a UTF-8
        // sequence. The euro sign, for example, becomes 00 E2 82 AC.
        if (c == 0) {
            out += QByteArray(2, '\0');
        } else if (c <= 0xFF) {
            out += static_cast<char>(c);
        } else {
            out += '\0';
            out += QString::fromUcs4(&c, 1).toUtf8();
        }
    }
    return out;
}

QString textOfBytes(const QByteArray& bytes)
{
    QString out;
    for (int i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        if (b != 0) {
            out += QChar(b);
            continue;
        }
        if (i + 1 < bytes.size() && bytes.at(i + 1) == '\0') {
            out += QChar(0);
            ++i;
            continue;
        }
        // The UTF-8 sequence that follows: its length from its lead byte.
        const auto lead = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes.at(i + 1)) : 0;
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        out += QString::fromUtf8(bytes.mid(i + 1, length));
        // Skips the sequence, and the loop's own step skips the marker: for 00 E2 82 AC the length
        // is 3 and i moves on by 4 in all.
        i += length;
    }
    return out;
}

} // namespace

ScramblerSettings demoScramblerSettings() { return {QStringLiteral("NUTROVAHALVEX"), 0x4B, 256}; }

// Each value falls back to the demo value by itself, so one invalid setting does not discard the
// other two.
ScramblerSettings scramblerSettings()
{
    const ScramblerSettings demo = demoScramblerSettings();
    ScramblerSettings s;
    const QString key = setting("DIETARY_ACCESS_KEY", QStringLiteral("Key"));
    s.key = validKey(key) ? key : demo.key;
    s.start = number(setting("DIETARY_ACCESS_START", QStringLiteral("StartValue")), demo.start, 0, 255);
    s.modulus = number(setting("DIETARY_ACCESS_MODULUS", QStringLiteral("Modulus")), demo.modulus, 192, 256);
    return s;
}

QString CryptText(const QString& Mode, const QString& Key, const QString& Text, int start, int modulus)
{
    // Keeps the key index within the key and the remainder defined. A longer key is accepted, but
    // only its first 13 letters are used.
    if (Key.size() < kKeyLength || modulus <= 0 || modulus > 256)
        return QString();
    if (Mode == QLatin1String("E")) {
        QString out = QStringLiteral("%1").arg(start & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
        const QByteArray bytes = scrambledBytes(Text);
        int p = start;
        int k = 0;
        for (const char ch : bytes) {
            const int a = static_cast<unsigned char>(ch);
            int v = (a + p) % modulus;
            k = advance(k);
            v ^= keyCode(Key, k);
            // Values below 16 are padded with a blank, not a zero, which is why unscrambling trims
            // each pair. With start 10, modulus 256 and first letter A (65), "B" (66) gives 76,
            // XOR 65 is 13, and the result is "0A D".
            out += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char(' ')).toUpper();
            p = v;
        }
        return out;
    }
    if (Mode == QLatin1String("D")) {
        if (Text.size() < 2)
            return QString();
        bool ok = false;
        int p = Text.left(2).trimmed().toInt(&ok, 16);
        if (!ok)
            return QString();
        int k = 0;
        QByteArray out;
        for (int i = 2; i + 1 < Text.size(); i += 2) {
            const int v = Text.mid(i, 2).trimmed().toInt(&ok, 16);
            if (!ok)
                return QString();
            k = advance(k);
            int c = v ^ keyCode(Key, k);
            // Undoes the remainder: byte 200 after p = 100 was stored as 300 % 256 = 44, and 256 +
            // 44 - 100 gives 200 again. With modulus 256 a zero byte leaves c equal to p and gives
            // 256, which the mask below turns back into 0.
            c = c <= p ? modulus + c - p : c - p;
            out += static_cast<char>(c & 0xFF);
            p = v;
        }
        return textOfBytes(out);
    }
    return QString();
}

// The key is the caller's own; only the start value and the modulus come from the settings, which
// are read again on each call.
QString CryptText(const QString& Mode, const QString& Key, const QString& Text)
{
    const ScramblerSettings s = scramblerSettings();
    return CryptText(Mode, Key, Text, s.start, s.modulus);
}

} // namespace modGlobals
