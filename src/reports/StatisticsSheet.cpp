/*
 * Does the arithmetic and key rules of the statistics sheet on plain text. Cells are read with
 * leadingNumber, summed, and written back through plainNumber.
 */
#include "reports/StatisticsSheet.h"

#include <QRegularExpression>
#include <Qt>
#include <cmath>

namespace reports::statistics {

double leadingNumber(const QString& text)
{
    // Needs at least one digit: ".5" counts 0.5, a lone "." counts 0.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = number.match(text);
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0.0;
}

QString plainNumber(double value)
{
    QString text = QString::number(value, 'f', 6);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // A tiny negative value such as -0.0000001 is rounded to "-0.000000" and stripped to "-0".
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool acceptsKey(int key, const QString& text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace)
        return true;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps only 0 to 9.
    return text.size() == 1 && (text.at(0).isDigit() && text.at(0).unicode() < 128 || text.at(0) == QLatin1Char('.'));
}

void computeMealTotals(QVector<QStringList>& cells)
{
    if (cells.size() < 7)
        return;
    for (int col = 1; col <= 4; ++col) {
        double sum = 0;
        for (int row = 1; row <= 5; ++row)
            sum += leadingNumber(cells[row].value(col));
        cells[6][col] = plainNumber(sum);
    }
    // Must follow the column sums, since row 6 is read here. It also replaces the column 4 sum
    // made above from old row totals.
    for (int row = 1; row <= 6; ++row) {
        double sum = 0;
        for (int col = 1; col <= 3; ++col)
            sum += leadingNumber(cells[row].value(col));
        cells[row][4] = plainNumber(sum);
    }
}

} // namespace reports::statistics
