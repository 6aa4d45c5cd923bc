/*
 * Paints laid-out pages of texts, lines and boxes, and gives back their words as plain text.
 * Saving a PDF and printing each open a painter on their device, scale it so that one unit is a
 * point, and call paintPage page by page, so both outputs share one drawing routine. Page indexes
 * are 0-based here, except in the print range, which is 1-based. The methods only read the
 * document, so its pages must be laid out first.
 */
#include "suite/report/PageDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace suite::report {

TextStyle textStyleFromName(const QString& name)
{
    if (name == QLatin1String("title")) return TextStyle::Title;
    if (name == QLatin1String("subtitle")) return TextStyle::Subtitle;
    if (name == QLatin1String("heading")) return TextStyle::Heading;
    if (name == QLatin1String("bold")) return TextStyle::Bold;
    if (name == QLatin1String("small")) return TextStyle::Small;
    return TextStyle::Normal;
}

QString PageDocument::pageText(int page) const
{
    QStringList lines;
    if (page < 0 || page >= pages.size())
        return QString();
    for (const PageItem& item : pages[page].items)
        if (item.kind == PageItem::Text && !item.text.isEmpty())
            lines << item.text;
    return lines.join(QLatin1Char('\n'));
}

// An empty page still takes its place between the separators, so three pages always give two form
// feeds.
QString PageDocument::text() const
{
    QStringList all;
    for (int i = 0; i < pages.size(); ++i)
        all << pageText(i);
    return all.join(QLatin1Char('\f'));
}

QFont PageDocument::font(TextStyle style) const
{
    // Sizes are set in pixels of the point grid, so that the painter's
    // scale alone decides the size on any device.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    double size = baseFontSize;
    switch (style) {
    case TextStyle::Title: size += 5; f.setBold(true); break;
    case TextStyle::Subtitle: size += 2; f.setBold(true); break;
    case TextStyle::Heading: size += 1; f.setBold(true); break;
    case TextStyle::Bold: f.setBold(true); break;
    case TextStyle::Normal: break;
    case TextStyle::Small: size -= 1.5; break;
    }
    // With a base size of 9 a title gets 14 and small text 7.5, which rounds to 8. The floor of 4
    // keeps the pixel size positive when the base size is tiny.
    f.setPixelSize(qMax(4, qRound(size)));
    return f;
}

void PageDocument::paintPage(QPainter& painter, int page) const
{
    if (page < 0 || page >= pages.size())
        return;
    // Indexed by the enum value, from Title = 0 to Small = 5; a style added to TextStyle needs a
    // larger array and loop bound.
    QFont fonts[6];
    for (int s = 0; s < 6; ++s)
        fonts[s] = font(TextStyle(s));
    int currentFont = -1;
    QPen pen(Qt::black);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const PageItem& item : pages[page].items) {
        switch (item.kind) {
        case PageItem::Text: {
            const int s = int(item.style);
            if (s != currentFont) {
                painter.setFont(fonts[s]);
                currentFont = s;
            }
            if (item.atBaseline)
                painter.drawText(item.baseline, item.text);
            else
                painter.drawText(item.rect, item.flags, item.text);
            break;
        }
        case PageItem::Line:
            pen.setWidthF(item.pen);
            painter.setPen(pen);
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case PageItem::Box:
            pen.setWidthF(item.pen);
            painter.setPen(pen);
            painter.drawRect(item.rect);
            break;
        }
    }
}

bool PageDocument::savePdf(const QString& path, QString* error) const
{
    const QFileInfo info(path);
    if (!info.absoluteDir().exists()) {
        if (error)
            *error = QStringLiteral("the folder %1 does not exist").arg(info.absolutePath());
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(720);
    writer.setPageSize(QPageSize(pageSize, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Dietary"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("the file %1 cannot be written").arg(path);
        return false;
    }
    // 720 / 72 = 10, so a page 612 points wide covers 6120 device units.
    const double scale = writer.resolution() / 72.0;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        // Save and restore undo the scale after each page; without them the second page would be
        // painted at 10 x 10 = 100.
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, i);
        painter.restore();
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("the file %1 cannot be written").arg(path);
        return false;
    }
    return true;
}

bool PageDocument::print(QPrinter& printer, int from, int to) const
{
    if (pages.isEmpty())
        return true;
    // Out-of-range requests are pulled into the document instead of refused. With 5 pages, 3 to 0
    // prints 3 to 5, and 4 to 2 prints page 4 alone, because the last page is never below the
    // first.
    const int first = qBound(1, from <= 0 ? 1 : from, int(pages.size()));
    const int last = qBound(first, to <= 0 ? int(pages.size()) : to, int(pages.size()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
    // Letter paper at 600 dpi is 5100 x 6600 pixels, so a 612 x 792 page gets the scale 8.33. The
    // smaller ratio keeps the whole page on paper of another shape without distorting it.
    const double scale = qMin(paper.width() / pageSize.width(), paper.height() / pageSize.height());
    const QRectF printable = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        painter.save();
        // Page coordinates start at the paper's corner, not the printable area.
        painter.translate(-printable.left(), -printable.top());
        // Scaling follows the translation because the offset is in device pixels and must not be
        // scaled itself.
        painter.scale(scale, scale);
        paintPage(painter, i - 1);
        painter.restore();
    }
    return painter.end();
}

} // namespace suite::report
