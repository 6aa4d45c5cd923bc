#pragma once
#include <QString>

namespace reports {

// The most a remark holds.
constexpr int kSnackRemarkLength = 300;

// A remark as it is saved: blanks at both ends removed (line breaks kept,
// also at the ends) and cut to kSnackRemarkLength characters.
QString cleanSnackRemark(const QString& text);

} // namespace reports
