#pragma once
// Rules of the professional-services statistics sheet, without widgets.
#include <QString>
#include <QStringList>
#include <QVector>

namespace reports::statistics {

// The number a cell's text begins with: "1.2.3" counts 1.2; empty or
// non-numeric text counts 0.
double leadingNumber(const QString& text);
// A total as plain decimal text: no exponent, no trailing zeros ("1500000",
// "2.5").
QString plainNumber(double value);
// Whether a key typed on the sheet is taken: digits, ".", Enter, Backspace.
bool acceptsKey(int key, const QString& text);
// The meals grid's totals: rows 1-5 into row 6 for columns 1-4, then
// columns 1-3 into column 4 for rows 1-6. `cells` is [row][column] of the
// whole 7x5 grid, headings included.
void computeMealTotals(QVector<QStringList>& cells);

} // namespace reports::statistics
