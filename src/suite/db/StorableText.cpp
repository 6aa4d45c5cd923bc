#include "suite/db/StorableText.h"

#include <QTextBoundaryFinder>

namespace suite::db {

QString cutToLength(const QString& text, int characters)
{
    if (characters <= 0)
        return QString();
    // Fewer UTF-16 units than the limit: fewer characters too.
    if (text.size() <= characters)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype kept = 0; // UTF-16 units up to the last whole grapheme that fits
    qsizetype counted = 0; // code points up to `kept`
    qsizetype from = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        qsizetype points = 0;
        for (qsizetype i = from; i < next; ++i)
            if (!text.at(i).isLowSurrogate())
                ++points;
        if (counted + points > characters)
            break;
        counted += points;
        kept = next;
        from = next;
    }
    return text.left(kept);
}

QString storableText(const QString& text)
{
    auto unwanted = [&](qsizetype i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20)
            return c != u'\t' && c != u'\n' && c != u'\r';
        if (c >= 0x7F && c <= 0x9F)
            return true;
        if (QChar::isHighSurrogate(c))
            return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
        if (QChar::isLowSurrogate(c))
            return i == 0 || !text.at(i - 1).isHighSurrogate();
        return false;
    };
    qsizetype first = 0;
    while (first < text.size() && !unwanted(first))
        ++first;
    if (first == text.size())
        return text; // the usual case: nothing to take out, no copy
    QString kept = text.left(first);
    for (qsizetype i = first + 1; i < text.size(); ++i)
        if (!unwanted(i))
            kept += text.at(i);
    return kept;
}

} // namespace suite::db
