/*
 * Lays a filled report out as pages of text, lines and boxes placed in points. render() builds a
 * State, which fixes the page geometry and column positions, and then runs one of three layouts;
 * these draw at the shared position y, move it down the page, and the table and slip layouts call
 * ensure() to change pages when a block will not fit. Templates become text through Expander, and
 * walkTable finds the group changes and totals and reports them to a TableWalker, here
 * TablePainter. What startPage() prints depends on currentRow, openGroups and headingsOnEachPage,
 * so these must be right before any call that can start a page. The page count is known only at
 * the end, so a mark stands in for it until render() replaces it.
 */
#include "suite/report/ReportRenderer.h"
#include "suite/report/Report.h"

#include <QFontMetricsF>

namespace suite::report {

using suite::db::RecordSet;

// ---------------------------------------------------------------- Expander

Expander::Expander(const Report& report) : m_report(report) {}

// Each distinct text is parsed once and then kept, since the same header, footer and cell
// templates are expanded for row after row. expand() holds the returned reference while it calls
// value(), so value() must not come back here for another text: an insertion may move the entries.
const ParsedTemplate& Expander::parsed(const QString& text) const
{
    auto it = m_cache.find(text);
    if (it == m_cache.end()) {
        ParsedTemplate p;
        QString error;
        if (!parseTemplate(text, p, error)) {
            // Checked when the file was loaded; print the text as it stands.
            p.clear();
            TemplatePart lit;
            lit.text = text;
            p << lit;
        }
        // A text that failed to parse is kept too, as one literal part, so it is not parsed again
        // for each row.
        it = m_cache.insert(text, p);
    }
    return *it;
}

// The value is returned unformatted; expand() applies the part's format. Whatever cannot be found,
// such as a field the data lacks or a row out of range, gives an invalid QVariant instead of an
// error, so callers may pass a null record set or row -1.
QVariant Expander::value(const TemplatePart& part, const RecordSet* rs, int row, int recordCount, int page) const
{
    switch (part.kind) {
    case TemplatePart::Literal:
        return part.text;
    case TemplatePart::Parameter:
        return m_report.parameterValue(part.text);
    case TemplatePart::Field: {
        const RecordSet* source = rs;
        int r = row;
        // A field that names its own table is read from that table's first row, whatever row is
        // being printed. This lets a one-row table supply values to a band that walks another
        // table.
        if (!part.table.isEmpty()) {
            source = &m_report.data(part.table);
            r = 0;
        }
        if (!source || r < 0 || r >= source->recordCount())
            return QVariant();
        const int c = source->indexOf(part.text);
        return c < 0 ? QVariant() : source->valueAt(r, c);
    }
    case TemplatePart::Special: {
        const QString& n = part.text;
        if (n == QLatin1String("HospitalName")) return m_report.summary.hospitalName;
        if (n == QLatin1String("HospitalAddress")) return m_report.summary.hospitalAddress;
        if (n == QLatin1String("EmployeeName")) return m_report.summary.employeeName;
        if (n == QLatin1String("Title")) return m_report.title();
        if (n == QLatin1String("PrintDate")) return m_report.printedAt().date();
        if (n == QLatin1String("PrintTime"))
            return m_report.printedAt().isValid() ? m_report.printedAt().toString(QStringLiteral("hh:mm AP")) : QString();
        if (n == QLatin1String("Page")) return page;
        // The total is not known while pages are still being laid out, so a single mark character
        // goes into the text and is replaced at the end of render().
        if (n == QLatin1String("PageCount")) return QString(pageCountMark());
        // A count of zero or more comes from the caller and covers just its group or slip; a
        // negative one means the caller has none, and the size of the whole record set is used.
        if (n == QLatin1String("RecordCount"))
            return recordCount >= 0 ? recordCount : (rs ? rs->recordCount() : 0);
        return QVariant();
    }
    }
    return QVariant();
}

QString Expander::expand(const QString& text, const RecordSet* rs, int row, int recordCount, int page) const
{
    if (text.isEmpty())
        return text;
    const ParsedTemplate& p = parsed(text);
    QString out;
    // Literal parts are copied as they are, and only looked-up values pass through formatValue, so
    // a format never touches the fixed words around a field.
    for (const TemplatePart& part : p) {
        if (part.kind == TemplatePart::Literal)
            out += part.text;
        else
            out += formatValue(value(part, rs, row, recordCount, page), part.format);
    }
    return out;
}

// ------------------------------------------------------------- Accumulator

void Accumulator::add(const QVariant& v)
{
    // Nulls are left out entirely, so they lower neither the average nor the minimum. Adding 4,
    // null and 10 gives sum 14, count 2, average 7 and minimum 4.
    if (v.isNull() || !v.isValid())
        return;
    const double d = numberOf(v);
    // The first value seeds both extremes; starting from 0 would give a wrong minimum for
    // all-positive data and a wrong maximum for all-negative data.
    if (count == 0) {
        min = max = d;
    } else {
        min = qMin(min, d);
        max = qMax(max, d);
    }
    sum += d;
    ++count;
}

// With nothing added, sum and count give 0, while average, minimum and maximum give an invalid
// value, as they have no meaning without data.
QVariant Accumulator::result(const TotalDef& total) const
{
    switch (total.function) {
    case TotalFunction::Sum: return sum;
    case TotalFunction::Count: return count;
    case TotalFunction::Average: return count ? QVariant(sum / count) : QVariant();
    case TotalFunction::Minimum: return count ? QVariant(min) : QVariant();
    case TotalFunction::Maximum: return count ? QVariant(max) : QVariant();
    }
    return QVariant();
}

// Compares the fields of this level and of all levels outside it, so an inner value that repeats
// under a new outer value still starts a new group: rows (A, 1) and (B, 1) differ at level 1 as
// well as at level 0. A field missing from the data (index -1) is skipped and never separates
// rows.
bool sameGroup(const RecordSet& rs, const QList<int>& groupColumns, int level, int a, int b)
{
    for (int l = 0; l <= level && l < groupColumns.size(); ++l) {
        const int c = groupColumns[l];
        if (c < 0)
            continue;
        const QVariant va = rs.valueAt(a, c), vb = rs.valueAt(b, c);
        // A null equals only another null, so rows without a value form a group apart from rows
        // with an empty text.
        if (va.isNull() != vb.isNull())
            return false;
        // The texts are compared as well, so values that are unequal as variants but read the same
        // stay in one group.
        if (!va.isNull() && va != vb && va.toString() != vb.toString())
            return false;
    }
    return true;
}

namespace {
// The list keeps one entry per group even when the field is not found, because its index is used
// as the group level.
QList<int> groupColumns(const RecordSet& rs, const LayoutDef& L)
{
    QList<int> cols;
    for (const GroupDef& g : L.groups)
        cols << rs.indexOf(g.field);
    return cols;
}

// Level at which row i starts new groups (the number of groups when none).
int changeLevel(const RecordSet& rs, const QList<int>& gc, int i)
{
    if (i == 0)
        return 0;
    // The outermost changed level is the one wanted, since every level inside it must restart too.
    // With two groups, going from (A, 1) to (A, 2) gives 1, from (A, 2) to (B, 2) gives 0, and two
    // equal rows give 2.
    for (int l = 0; l < gc.size(); ++l)
        if (!sameGroup(rs, gc, l, i - 1, i))
            return l;
    return int(gc.size());
}
} // namespace

// Ranges are half open, first row to one past the last. Break values X, X, Y give (0, 2) and (2,
// 3). Only neighbouring rows are joined, so X, Y, X gives three slips; the data must arrive
// ordered by the break field.
QList<QPair<int, int>> slipRanges(const RecordSet& rs, const LayoutDef& L)
{
    const int n = rs.recordCount();
    const int breakCol = L.slipBreak.isEmpty() ? -1 : rs.indexOf(L.slipBreak);
    QList<QPair<int, int>> slips;
    for (int i = 0; i < n;) {
        // Without a break field the whole data is one slip.
        int j = breakCol < 0 ? n : i + 1;
        while (j < n && sameGroup(rs, {breakCol}, 0, i, j))
            ++j;
        slips << qMakePair(i, j);
        i = j;
    }
    // Empty data still yields one empty range, so that a slip with its header and the "no data"
    // text is printed.
    if (slips.isEmpty())
        slips << qMakePair(0, 0);
    return slips;
}

// Finds the column by title or field, ignoring case, and takes the first match from the left. A
// result of -1 means the total has no column to stand under, and drawTotals() then leaves it out.
int totalColumn(const LayoutDef& L, const TotalDef& t)
{
    for (int i = 0; i < L.columns.size(); ++i)
        if (L.columns[i].title.compare(t.column, Qt::CaseInsensitive) == 0
            || L.columns[i].field.compare(t.column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The total's own format wins. A count comes before the column's format, so that 12 rows under an
// amount column are not shown with decimals; the other functions look like the values above them.
QString totalFormat(const LayoutDef& L, const TotalDef& t)
{
    if (!t.format.isEmpty())
        return t.format;
    if (t.function == TotalFunction::Count)
        return QStringLiteral("0");
    const int c = totalColumn(L, t);
    return c >= 0 ? L.columns[c].format : QString();
}

// Accumulator skips nulls, so the constant 1 makes a count include rows whose field is null or
// missing. For the other functions such rows add nothing.
QVariant totalInput(const RecordSet& rs, const TotalDef& t, int row)
{
    if (t.function == TotalFunction::Count)
        return 1; // a count counts rows
    const int c = rs.indexOf(t.field);
    return c < 0 ? QVariant() : rs.valueAt(row, c);
}

// Reports the rows in printing order, assuming that rows of one group are already next to each
// other. For rows (A, 1), (A, 1), (A, 2) in two groups the calls are: header 0 with 3 rows, header
// 1 with 2, details 0 and 1, footer 1, header 1 with 1 row, detail 2, footer 1, footer 0, grand
// totals. Without rows nothing is called.
void walkTable(const RecordSet& rs, const LayoutDef& L, TableWalker& out)
{
    const int n = rs.recordCount();
    const int G = int(L.groups.size());
    const QList<int> gc = groupColumns(rs, L);
    QList<QList<Accumulator>> acc(G);
    QList<int> count(G, 0);
    for (int l = 0; l < G; ++l)
        acc[l] = QList<Accumulator>(L.groups[l].totals.size());
    QList<Accumulator> grand(L.totals.size());
    for (int i = 0; i < n; ++i) {
        const int change = changeLevel(rs, gc, i);
        // Groups close from the innermost outwards, before any new one opens. The row passed is
        // the last one of the closing groups, so a footer's fields come from the group it ends and
        // not from the next.
        if (i > 0)
            for (int l = G - 1; l >= change; --l)
                out.groupFooter(l, i - 1, count[l], acc[l]);
        for (int l = change; l < G; ++l) {
            // The header may print its group's record count before the rows have been walked, so
            // they are counted ahead here.
            int rows = 1;
            while (i + rows < n && sameGroup(rs, gc, l, i, i + rows))
                ++rows;
            // Totals are cleared as the group opens, after its predecessor's footer has used them.
            // Outer levels below `change` in number keep adding.
            for (Accumulator& a : acc[l])
                a.reset();
            count[l] = 0;
            out.groupHeader(l, i, rows);
        }
        out.detail(i);
        for (int l = 0; l < G; ++l) {
            ++count[l];
            for (int t = 0; t < L.groups[l].totals.size(); ++t)
                acc[l][t].add(totalInput(rs, L.groups[l].totals[t], i));
        }
        for (int t = 0; t < L.totals.size(); ++t)
            grand[t].add(totalInput(rs, L.totals[t], i));
    }
    // No later row closes the last groups, so all levels are closed here, innermost first.
    if (n > 0)
        for (int l = G - 1; l >= 0; --l)
            out.groupFooter(l, n - 1, count[l], acc[l]);
    if (n > 0)
        out.grandTotals(n, grand);
}

// ---------------------------------------------------------------- Renderer

struct ReportRenderer::State {
    // State only refers to the report, its layout and its data, so it must not outlive them. The
    // initializers follow the order of these members, because L, rs and ex are all taken from the
    // report.
    Report& report;
    const LayoutDef& L;
    const RecordSet& rs;
    Expander ex;
    PageDocument doc;
    QList<QFontMetricsF> fm;
    // Per style: the line spacing, and the widths of texts already measured
    // (the same names, dates and amounts come back row after row).
    double spacing[6] = {};
    QHash<QString, double> widths[6];

    // All positions are in points from the page's top left corner. bottom is the limit for the
    // body, footerTop is where the page footer starts, and bodyTop is where the body began on the
    // current page, which is how ensure() knows whether anything has been drawn yet.
    double left = 0, width = 0, top = 0, bottom = 0, footerTop = 0, bodyTop = 0;
    double y = 0;
    // The row whose fields fill the page header and footer. It has to be set before a call that
    // may start a page.
    int currentRow = 0;
    bool headingsOnEachPage = false;
    // The headings of the groups being drawn, outermost first: a group that
    // runs on over a page break is headed again at the top of the next page.
    QStringList openGroups;
    QList<double> colX, colW;
    // Index in the data for each column, looked up once; -1 means the cell is made from the
    // column's template.
    QList<int> colField;

    explicit State(Report& r)
        : report(r), L(r.definition().layout), rs(r.layoutData()), ex(r)
    {
        const PageDef& page = r.definition().page;
        doc.pageSize = page.size;
        doc.baseFontSize = page.fontSize;
        // The font metrics and spacings must exist before bandHeight() is called below, as it
        // measures the page footer with them.
        for (int s = 0; s < 6; ++s) {
            fm << QFontMetricsF(doc.font(TextStyle(s)));
            spacing[s] = fm[s].lineSpacing();
        }
        left = page.margins.left();
        width = page.size.width() - page.margins.left() - page.margins.right();
        top = page.margins.top();
        // The footer's height is set aside first and the body ends 4 points above it. On a Letter
        // page with 36 point margins and a footer of one rule (5 points), footerTop is 792 - 36 -
        // 5 = 751 and bottom is 747.
        footerTop = page.size.height() - page.margins.bottom() - bandHeight(L.pageFooter);
        bottom = footerTop - 4;

        double total = 0;
        for (const ColumnDef& c : L.columns)
            total += c.width;
        double x = left;
        for (const ColumnDef& c : L.columns) {
            // Widths are shares of the printable width: with 540 points and relative widths 1, 2
            // and 3 the columns get 90, 180 and 270 points and start at 36, 126 and 306. If all
            // widths are 0, the test avoids dividing by zero.
            const double w = total > 0 ? width * c.width / total : 0;
            colX << x;
            colW << w;
            colField << (c.field.isEmpty() ? -1 : rs.indexOf(c.field));
            x += w;
        }
    }

    int pageNumber() const { return int(doc.pages.size()); }
    Page& page() { return doc.pages.last(); }
    double lineHeight(TextStyle s) const { return spacing[int(s)] + 1.5; }

    double advance(TextStyle s, const QString& t)
    {
        QHash<QString, double>& known = widths[int(s)];
        auto it = known.constFind(t);
        if (it == known.constEnd())
            it = known.insert(t, fm[int(s)].horizontalAdvance(t));
        return *it;
    }

    // Adds one text item to the current page. Text on a single line gets its exact baseline here
    // and is shortened with "..." if too wide; text that really wraps keeps only its rectangle and
    // flags. Empty text adds nothing.
    void text(const QRectF& r, const QString& t, TextStyle s, int flags)
    {
        if (t.isEmpty())
            return;
        PageItem item;
        item.kind = PageItem::Text;
        item.rect = r;
        item.style = s;
        item.flags = flags;
        const QFontMetricsF& m = fm[int(s)];
        if (flags & Qt::TextWordWrap) {
            const QRectF b = m.boundingRect(r, flags, t);
            // One and a half line heights separates one line from two without relying on exact
            // equality of measured sizes.
            if (b.height() <= m.height() * 1.5 && b.width() <= r.width()) {
                // Fits on one line: placed now, drawn fast.
                flags &= ~int(Qt::TextWordWrap);
            }
        }
        item.text = t;
        if (!(flags & Qt::TextWordWrap)) {
            double w = advance(s, t);
            if (w > r.width()) {
                item.text = m.elidedText(t, Qt::ElideRight, r.width());
                // The shortened text must be measured again, or right-aligned and centred text
                // would be placed by the full width.
                w = advance(s, item.text);
            }
            double x = r.left();
            if (flags & Qt::AlignRight)
                x = r.right() - w;
            else if (flags & Qt::AlignHCenter)
                x = r.left() + (r.width() - w) / 2;
            double top = r.top();
            if (flags & Qt::AlignBottom)
                top = r.bottom() - m.height();
            else if (flags & Qt::AlignVCenter)
                top = r.top() + (r.height() - m.height()) / 2;
            item.atBaseline = true;
            item.baseline = QPointF(x, top + m.ascent());
        }
        page().items << item;
    }

    void line(double x1, double y1, double x2, double y2, double pen = 0.5)
    {
        PageItem item;
        item.kind = PageItem::Line;
        item.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
        item.pen = pen;
        page().items << item;
    }

    void box(const QRectF& r, double pen = 0.75)
    {
        PageItem item;
        item.kind = PageItem::Box;
        item.rect = r;
        item.pen = pen;
        page().items << item;
    }

    // Height of one band line as printed in `w` points.
    double lineDefHeight(const LineDef& l, const QString& single, double w) const
    {
        if (l.rule)
            return 5;
        if (l.space > 0)
            return l.space;
        const TextStyle s = textStyleFromName(l.style);
        // Only a lone text may wrap, so only then is it measured. The huge height in the rectangle
        // leaves the text free to take as many lines as the width requires.
        if (!single.isEmpty()) {
            const QRectF b = fm[int(s)].boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap, single);
            return qMax(lineHeight(s), b.height() + 1.5);
        }
        return lineHeight(s);
    }

    // Measures without data: the templates are not expanded, so each text line counts as one line
    // high, even if its text will wrap when drawn.
    double bandHeight(const Band& band) const
    {
        double h = 0;
        for (const LineDef& l : band)
            h += lineDefHeight(l, QString(), width);
        return h;
    }

    // Prints a band at y in the strip [x, x+w]; returns its height.
    double drawBand(const Band& band, const RecordSet* data, int row, double x, double w, double maxBottom = 1e9,
                    int recordCount = -1)
    {
        const double start = y;
        for (const LineDef& l : band) {
            if (l.rule) {
                if (y + 5 > maxBottom)
                    break;
                line(x, y + 2.5, x + w, y + 2.5, 0.75);
                y += 5;
                continue;
            }
            if (l.space > 0) {
                y += l.space;
                continue;
            }
            const TextStyle s = textStyleFromName(l.style);
            const QString a = ex.expand(l.left, data, row, recordCount, pageNumber());
            const QString b = ex.expand(l.center, data, row, recordCount, pageNumber());
            const QString c = ex.expand(l.right, data, row, recordCount, pageNumber());
            // A line with one text wraps; with several each keeps to one line.
            const int filled = int(!a.isEmpty()) + int(!b.isEmpty()) + int(!c.isEmpty());
            const QString single = filled == 1 ? (a.isEmpty() ? (b.isEmpty() ? c : b) : a) : QString();
            // A wrapping text is cut to the room left above maxBottom. When less than one full
            // line remains the band ends there, and the small tolerance keeps a rounding error
            // from dropping a line that just fits.
            const double h = qMin(lineDefHeight(l, single, w), maxBottom - y);
            if (h < lineHeight(s) - 0.01)
                break;
            const int wrap = filled == 1 ? int(Qt::TextWordWrap) : 0;
            if (!a.isEmpty())
                text(QRectF(x, y, w, h), a, s, Qt::AlignLeft | Qt::AlignTop | wrap);
            if (!b.isEmpty())
                text(QRectF(x, y, w, h), b, s, Qt::AlignHCenter | Qt::AlignTop | wrap);
            if (!c.isEmpty())
                text(QRectF(x, y, w, h), c, s, Qt::AlignRight | Qt::AlignTop | wrap);
            y += h;
        }
        return y - start;
    }

    void drawHeadings()
    {
        // A title too wide for its column wraps onto a second line.
        double h = lineHeight(TextStyle::Bold) + 2;
        // All titles share the height of the tallest, and are aligned to the bottom, so they stand
        // on the rule below. The 4 points taken from each width are the 2 point gaps at both sides
        // of a column, as in drawRow().
        for (int i = 0; i < L.columns.size(); ++i) {
            const QRectF b = fm[int(TextStyle::Bold)].boundingRect(QRectF(0, 0, colW[i] - 4, 1e6), Qt::TextWordWrap,
                                                                    L.columns[i].title);
            h = qMax(h, b.height() + 2);
        }
        for (int i = 0; i < L.columns.size(); ++i) {
            const ColumnDef& c = L.columns[i];
            text(QRectF(colX[i] + 2, y, colW[i] - 4, h), c.title, TextStyle::Bold,
                 alignOf(c.align) | Qt::AlignBottom | Qt::TextWordWrap);
        }
        y += h;
        line(left, y, left + width, y, 0.9);
        y += 2;
    }

    static int alignOf(Align a)
    {
        return a == Align::Right ? Qt::AlignRight : a == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    }

    // The page is added before anything is drawn, because page() and pageNumber() refer to the
    // last page in the list. The report header goes on the first page only; open group headings
    // and column headings follow the page header.
    void startPage()
    {
        doc.pages << Page();
        y = top;
        if (doc.pages.size() == 1 && !L.reportHeader.isEmpty()) {
            drawBand(L.reportHeader, &rs, currentRow, left, width);
            y += 4;
        }
        if (!L.pageHeader.isEmpty()) {
            drawBand(L.pageHeader, &rs, currentRow, left, width);
            y += 2;
        }
        for (int l = 0; l < openGroups.size(); ++l) {
            const TextStyle st = l == 0 ? TextStyle::Heading : TextStyle::Bold;
            const double h = lineHeight(st) + 3;
            text(QRectF(left + l * 12, y, width - l * 12, h - 1), openGroups[l] + QStringLiteral(" (continued)"), st,
                 Qt::AlignLeft | Qt::AlignVCenter);
            y += h;
        }
        if (headingsOnEachPage)
            drawHeadings();
        // Taken last, so that repeated headings do not count as body content.
        bodyTop = y;
    }

    void endPage()
    {
        if (!L.pageFooter.isEmpty()) {
            y = footerTop;
            drawBand(L.pageFooter, &rs, currentRow, left, width);
        }
    }

    // Starts a new page unless `h` more points fit on this one.
    void ensure(double h)
    {
        // The second test stops a block taller than the page from starting page after page: on a
        // fresh page y equals bodyTop, and the block is drawn there even though it runs over.
        if (y + h > bottom && y > bodyTop + 0.5) {
            endPage();
            startPage();
        }
    }

    QString cellText(int col, int row) const
    {
        const ColumnDef& c = L.columns[col];
        if (colField[col] >= 0)
            return formatValue(rs.valueAt(row, colField[col]), c.format);
        // The template's parts have been formatted already, so of the column's formats only
        // "upper" is applied to the finished text.
        return formatValue(ex.expand(c.text, &rs, row), c.format == QLatin1String("upper") ? c.format : QString());
    }

    double rowHeight(int row, QStringList& cells) const
    {
        cells.clear();
        double h = lineHeight(TextStyle::Normal);
        for (int i = 0; i < L.columns.size(); ++i) {
            cells << cellText(i, row);
            if (L.columns[i].wrap && !cells.last().isEmpty()) {
                const QRectF b = fm[int(TextStyle::Normal)].boundingRect(QRectF(0, 0, colW[i] - 4, 1e6),
                                                                          Qt::TextWordWrap, cells.last());
                h = qMax(h, b.height() + 1.5);
            }
        }
        return h;
    }

    // The height is measured before ensure(), so a row moves to the next page whole. The cell
    // texts from the measuring are reused for drawing.
    void drawRow(int row)
    {
        QStringList cells;
        const double h = rowHeight(row, cells);
        ensure(h);
        for (int i = 0; i < L.columns.size(); ++i) {
            const ColumnDef& c = L.columns[i];
            text(QRectF(colX[i] + 2, y, colW[i] - 4, h), cells[i], TextStyle::Normal,
                 alignOf(c.align) | Qt::AlignTop | (c.wrap ? int(Qt::TextWordWrap) : 0));
        }
        y += h;
    }

    int columnOf(const TotalDef& t) const { return totalColumn(L, t); }

    QString totalText(const TotalDef& t, const Accumulator& a) const
    {
        return formatValue(a.result(t), totalFormat(L, t));
    }

    // A footer or totals line: the label in the first column that holds no
    // total (indented by the group level), then each total under its column.
    void drawTotals(const QString& label, const QList<TotalDef>& totals, const QList<Accumulator>& accs,
                    double indent, bool grand)
    {
        const double h = lineHeight(TextStyle::Bold) + 3;
        ensure(h + 4);
        QList<int> used;
        for (const TotalDef& t : totals)
            used << columnOf(t);
        // The label takes the first column without a total. Totals without a column are -1 in
        // `used` and do not disturb the search; if every column has a total, the label falls back
        // to the left margin.
        int labelCol = 0;
        while (used.contains(labelCol))
            ++labelCol;
        double labelStart = labelCol < colX.size() ? colX[labelCol] : left;
        double labelEnd = left + width;
        for (int c : used) {
            if (c < 0)
                continue;
            // Only totals to the right of the label limit it. With columns at 36, 126 and 306 and
            // one total in the third, the label may run from 36 to 306.
            if (colX[c] > labelStart)
                labelEnd = qMin(labelEnd, colX[c]);
            line(colX[c] + 2, y + 1, colX[c] + colW[c] - 2, y + 1, grand ? 0.9 : 0.5);
            if (grand)
                line(colX[c] + 2, y + 2.5, colX[c] + colW[c] - 2, y + 2.5, 0.9);
        }
        if (labelCol == 0)
            labelStart += indent;
        y += grand ? 3 : 2;
        text(QRectF(labelStart + 2, y, qMax(20.0, labelEnd - labelStart - 4), h - 2), label, TextStyle::Bold,
             Qt::AlignLeft | Qt::AlignVCenter);
        for (int i = 0; i < totals.size(); ++i) {
            const int c = used[i];
            if (c < 0)
                continue;
            text(QRectF(colX[c] + 2, y, colW[c] - 4, h - 2), totalText(totals[i], accs[i]), TextStyle::Bold,
                 alignOf(L.columns[c].align) | Qt::AlignVCenter);
        }
        y += h;
    }

    // The table layout, drawn as the walk goes.
    struct TablePainter : TableWalker {
        State& s;
        explicit TablePainter(State& st) : s(st) {}
        void groupHeader(int l, int i, int count) override
        {
            s.currentRow = i;
            // Trimmed before any page break below, so that a new page does not announce the
            // finished group as continued. The new label is added only at the end, for the same
            // reason: its own heading must not be preceded by a continued one.
            s.openGroups = s.openGroups.mid(0, l); // this level starts afresh
            if (s.L.groups[l].newPage && i > 0 && s.y > s.bodyTop + 0.5) {
                s.endPage();
                s.startPage();
            }
            const TextStyle st = l == 0 ? TextStyle::Heading : TextStyle::Bold;
            const double h = s.lineHeight(st) + 3;
            // Room for two normal rows is asked for along with the heading, so that it does not
            // stand alone at the foot of a page. The label is expanded after this, when its page
            // number is settled.
            s.ensure(h + s.lineHeight(TextStyle::Normal) * 2);
            const QString label = s.ex.expand(s.L.groups[l].header, &s.rs, i, count, s.pageNumber());
            s.y += 2;
            s.doc.groups << GroupAnchor{l, label, s.pageNumber() - 1, s.y};
            s.text(QRectF(s.left + l * 12, s.y, s.width - l * 12, h - 1), label, st, Qt::AlignLeft | Qt::AlignVCenter);
            s.y += h;
            s.openGroups << label;
        }
        void detail(int i) override
        {
            s.currentRow = i;
            s.drawRow(i);
        }
        void groupFooter(int l, int lastRow, int count, const QList<Accumulator>& acc) override
        {
            // The closing group is dropped first, so if its footer moves to a new page only the
            // outer groups are headed there as continued.
            s.openGroups = s.openGroups.mid(0, l);
            const GroupDef& g = s.L.groups[l];
            if (g.footer.isEmpty() && g.totals.isEmpty())
                return;
            const QString label = s.ex.expand(g.footer, &s.rs, lastRow, count, s.pageNumber());
            s.drawTotals(label, g.totals, acc, l * 12, false);
            s.y += 4;
        }
        void grandTotals(int n, const QList<Accumulator>& acc) override
        {
            if (s.L.totals.isEmpty())
                return;
            s.y += 2;
            s.drawTotals(s.ex.expand(s.L.totalsLabel, &s.rs, n - 1, n, s.pageNumber()), s.L.totals, acc, 0, true);
        }
    };

    void renderTable()
    {
        headingsOnEachPage = true;
        startPage();
        if (rs.recordCount() == 0) {
            text(QRectF(left, y + 4, width, lineHeight(TextStyle::Normal)), L.noData, TextStyle::Normal, Qt::AlignLeft);
            y += lineHeight(TextStyle::Normal) + 4;
        }
        TablePainter painter(*this);
        walkTable(rs, L, painter);
        drawSummary();
        endPage();
    }

    // The qualified name is needed: inside State the plain name finds this member and not the free
    // function.
    QVariant totalInput(const TotalDef& t, int row) const { return suite::report::totalInput(rs, t, row); }

    void drawSummary()
    {
        if (L.summary.isEmpty())
            return;
        // A page started for the summary holds no more rows, so it gets no column headings.
        headingsOnEachPage = false;
        ensure(bandHeight(L.summary) + 6);
        y += 6;
        // On empty data the row is -1, which gives empty fields instead of a read outside the
        // data.
        drawBand(L.summary, &rs, rs.recordCount() - 1, left, width, bottom, rs.recordCount());
    }

    void renderSlip()
    {
        const int n = rs.recordCount();
        const int breakCol = L.slipBreak.isEmpty() ? -1 : rs.indexOf(L.slipBreak);
        const QList<QPair<int, int>> slips = slipRanges(rs, L);
        for (int s = 0; s < slips.size(); ++s) {
            const int first = slips[s].first, end = slips[s].second;
            currentRow = first;
            // Off while the slip's first page starts, because the slip header comes between the
            // page header and the column headings. It is turned on afterwards for pages the slip
            // runs on to, and off again for the footer and signatures.
            headingsOnEachPage = false;
            if (s > 0)
                endPage();
            startPage();
            if (breakCol >= 0 && first < n)
                doc.groups << GroupAnchor{0, formatValue(rs.valueAt(first, breakCol), QString()), pageNumber() - 1, y};
            drawBand(L.slipHeader, &rs, first, left, width, 1e9, end - first);
            y += 6;
            line(left, y, left + width, y, 0.9);
            y += 1;
            headingsOnEachPage = true;
            drawHeadings();
            // Moved below the slip header and headings, so that a very tall first row does not
            // leave them alone on a page.
            bodyTop = y;
            // Fresh for each slip, so the totals cover that slip only.
            QList<Accumulator> acc(L.totals.size());
            if (first == end) {
                text(QRectF(left, y + 2, width, lineHeight(TextStyle::Normal)), L.noData, TextStyle::Normal, Qt::AlignLeft);
                y += lineHeight(TextStyle::Normal) + 2;
            }
            for (int i = first; i < end; ++i) {
                currentRow = i;
                drawRow(i);
                for (int t = 0; t < L.totals.size(); ++t)
                    acc[t].add(totalInput(L.totals[t], i));
            }
            line(left, y + 1, left + width, y + 1, 0.5);
            y += 3;
            if (!L.totals.isEmpty())
                drawTotals(ex.expand(L.totalsLabel, &rs, first, end - first, pageNumber()), L.totals, acc, 0, true);
            headingsOnEachPage = false;
            if (!L.slipFooter.isEmpty()) {
                ensure(bandHeight(L.slipFooter) + 6);
                y += 6;
                drawBand(L.slipFooter, &rs, first, left, width, bottom, end - first);
            }
            if (!L.signatures.isEmpty()) {
                const double nameH = lineHeight(TextStyle::Normal);
                // Asked for in one piece, so names, lines and labels stay on the same page.
                ensure(36 + nameH * 2);
                y += 30;
                const int k = int(L.signatures.size());
                // Each signature gets an equal slot with 8 points free at both sides. With left
                // 36, width 540 and three signatures, the lines start at 44, 224 and 404 and are
                // 164 points long.
                const double slot = width / k;
                for (int i = 0; i < k; ++i) {
                    const double x = left + i * slot + 8;
                    const double w = slot - 16;
                    const QString name = ex.expand(L.signatures[i].name, &rs, first, end - first, pageNumber());
                    text(QRectF(x, y - nameH, w, nameH), name, TextStyle::Normal, Qt::AlignHCenter | Qt::AlignBottom);
                    line(x, y + 1, x + w, y + 1, 0.75);
                    text(QRectF(x, y + 3, w, nameH), ex.expand(L.signatures[i].label, &rs, first, end - first, pageNumber()),
                         TextStyle::Small, Qt::AlignHCenter | Qt::AlignTop);
                }
                y += 3 + nameH;
            }
        }
        endPage();
    }

    void renderCards()
    {
        headingsOnEachPage = false;
        const int n = rs.recordCount();
        const int perPage = L.cardColumns * L.cardRows;
        const QList<int> gc = groupColumns(rs, L);
        startPage();
        if (n == 0) {
            text(QRectF(left, y + 4, width, lineHeight(TextStyle::Normal)), L.noData, TextStyle::Normal, Qt::AlignLeft);
            endPage();
            return;
        }
        double areaTop = y;
        for (int i = 0; i < n; ++i) {
            currentRow = i;
            // Cards fill a page row by row. With 2 columns and 3 rows, record 7 has position 1 and
            // stands top right on the second page.
            const int pos = i % perPage;
            if (pos == 0 && i > 0) {
                endPage();
                startPage();
                // Read again after each page start, since the first page may also hold the report
                // header and leave less height for its cards.
                areaTop = y;
            }
            const double cardW = width / L.cardColumns;
            const double cardH = (bottom - areaTop) / L.cardRows;
            const int col = pos % L.cardColumns, r = pos / L.cardColumns;
            const QRectF rect(left + col * cardW + 4, areaTop + r * cardH + 4, cardW - 8, cardH - 8);
            const int change = changeLevel(rs, gc, i);
            // Groups print no heading in this layout; they only leave an anchor at the card where
            // they begin.
            for (int l = change; l < gc.size(); ++l)
                doc.groups << GroupAnchor{l, ex.expand(L.groups[l].header, &rs, i, -1, pageNumber()), pageNumber() - 1, rect.top()};
            box(rect, 1.0);
            y = rect.top() + 6;
            // Lines that do not fit inside the card are left out rather than moved to another
            // page.
            drawBand(L.card, &rs, i, rect.left() + 8, rect.width() - 16, rect.bottom() - 4);
        }
        endPage();
    }
};

ReportRenderer::ReportRenderer(Report& report) : m_report(report) {}

PageDocument ReportRenderer::render()
{
    State s(m_report);
    switch (s.L.kind) {
    case LayoutKind::Table: s.renderTable(); break;
    case LayoutKind::Slip: s.renderSlip(); break;
    case LayoutKind::Cards: s.renderCards(); break;
    }
    // Now that the pages are counted, fill in {@PageCount}.
    const QString count = QString::number(s.doc.pages.size());
    const QChar mark = Expander::pageCountMark();
    for (Page& p : s.doc.pages)
        for (PageItem& item : p.items)
            if (item.kind == PageItem::Text && item.text.contains(mark))
                item.text.replace(mark, count);
    // s.doc is a member, not a local variable, so without the move the whole document would be
    // copied.
    return std::move(s.doc);
}

} // namespace suite::report
