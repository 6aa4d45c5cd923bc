#pragma once
// A laid-out report: pages of positioned texts and lines in points (1/72
// inch), which paint the same on the screen, a printer and a PDF file.
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QFont;
class QPainter;
class QPrinter;

namespace suite::report {

enum class TextStyle { Title, Subtitle, Heading, Bold, Normal, Small };
TextStyle textStyleFromName(const QString& name);

struct PageItem {
    enum Kind { Text, Line, Box };
    Kind kind = Text;
    QRectF rect;       // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;
    TextStyle style = TextStyle::Normal;
    int flags = 0;     // Qt::Alignment | Qt::TextWordWrap
    // A one-line text is drawn at its baseline point, placed when laid out.
    bool atBaseline = false;
    QPointF baseline;
    double pen = 0.5;  // line width in points
};

struct Page {
    QList<PageItem> items;
};

// One group heading: what the group tree lists and where it jumps.
struct GroupAnchor {
    int level = 0;
    QString label;
    int page = 0;
    double y = 0;
};

class PageDocument {
public:
    QSizeF pageSize{612, 792};
    double baseFontSize = 9;
    QList<Page> pages;
    QList<GroupAnchor> groups;

    int pageCount() const { return int(pages.size()); }

    // The texts of a page in the order they were laid out, one per line.
    QString pageText(int page) const;
    // Every page's text, pages separated by a form feed.
    QString text() const;

    // The font of a style, sized in points for painting in points.
    QFont font(TextStyle style) const;

    // Paints one page on a painter whose unit is the point.
    void paintPage(QPainter& painter, int page) const;
    // Writes the pages to a PDF file; false with the reason when it cannot.
    bool savePdf(const QString& path, QString* error = nullptr) const;
    // Prints pages `from`..`to` (1-based; 0 = all) on a set-up printer.
    bool print(QPrinter& printer, int from = 0, int to = 0) const;
};

} // namespace suite::report
