#pragma once
// The access-code scrambler's settings. They belong to the installation: they
// must be those with which the suite stored the access codes. Read from the
// environment (DIETARY_ACCESS_KEY, DIETARY_ACCESS_START, DIETARY_ACCESS_MODULUS)
// or else from the program's settings (group "AccessCode": Key, StartValue,
// Modulus); without either, the demo database's values below apply. A value
// that is not valid (a key other than 13 letters A-Z, a start value outside
// 0..255, a modulus outside 192..256) is not used.
#include <QString>

namespace modGlobals {

struct ScramblerSettings {
    QString key;     // 13 upper-case letters
    int start = 0;   // one byte
    int modulus = 0; // at most 256
};

ScramblerSettings scramblerSettings();
ScramblerSettings demoScramblerSettings();

// CryptText with explicit start value and modulus (CryptText itself takes
// them from scramblerSettings()).
QString CryptText(const QString& Mode, const QString& Key, const QString& Text, int start, int modulus);

} // namespace modGlobals
