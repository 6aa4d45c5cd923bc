#pragma once
// Numbers as users type them into number boxes: plain decimals, read the
// same way by every box, so "abc", "1.2.3" or "two" never reach a record.
#include <QString>
#include <optional>

namespace dietary {

// The number typed as plain digits with at most one decimal point ("165",
// "62.5", ".5", "0"), with a leading minus only when `minusAllowed`; nothing
// for any other text, an empty one included. Spaces around it are ignored.
std::optional<double> parseTypedNumber(const QString& text, bool minusAllowed = false);

// The message shown when typed text is not a number.
QString notANumberMessage(const QString& text);

} // namespace dietary
