#pragma once
// Lays a report out in pages: the table layout (report and page headers,
// column headings, groups with headers, footers and totals, grand totals,
// summary), the slip (header fields, lines, totals, signatures) and cards
// printed several to a page.
#include "suite/report/PageDocument.h"
#include "suite/report/Template.h"

#include <QHash>

namespace suite::db { class RecordSet; }

namespace suite::report {

class Report;
struct TotalDef;

// Fills templates from a report's parameters, summary texts and data.
class Expander {
public:
    explicit Expander(const Report& report);
    // `rs`/`row` give the current row ({Field}); `recordCount` the rows of
    // the report or group ({@RecordCount}); `page` the page number.
    QString expand(const QString& text, const suite::db::RecordSet* rs, int row,
                   int recordCount = -1, int page = 0) const;
    // The value of one template part (typed, for export).
    QVariant value(const TemplatePart& part, const suite::db::RecordSet* rs, int row,
                   int recordCount, int page) const;
    const ParsedTemplate& parsed(const QString& text) const;

    // "\x01" in expanded text stands for the page count until it is known.
    static QChar pageCountMark() { return QChar(0x01); }

private:
    const Report& m_report;
    mutable QHash<QString, ParsedTemplate> m_cache;
};

// A running total of one TotalDef.
struct Accumulator {
    double sum = 0;
    int count = 0;
    double min = 0, max = 0;
    void add(const QVariant& v);
    QVariant result(const TotalDef& total) const;
    void reset() { *this = Accumulator(); }
};

// Consecutive rows with the same values of the first `level`+1 group fields.
bool sameGroup(const suite::db::RecordSet& rs, const QList<int>& groupColumns, int level, int a, int b);

struct LayoutDef;

// Walks the rows of a table layout in order, telling the receiver where
// groups begin and end, with their row counts and totals; renderer and
// export share it.
class TableWalker {
public:
    virtual ~TableWalker() = default;
    virtual void groupHeader(int level, int row, int rowsInGroup) = 0;
    virtual void detail(int row) = 0;
    virtual void groupFooter(int level, int lastRow, int rowsInGroup, const QList<Accumulator>& totals) = 0;
    virtual void grandTotals(int rows, const QList<Accumulator>& totals) = 0;
};
void walkTable(const suite::db::RecordSet& rs, const LayoutDef& layout, TableWalker& receiver);
// The column a total stands under (-1 when none) and the format it prints in.
int totalColumn(const LayoutDef& layout, const TotalDef& total);
QString totalFormat(const LayoutDef& layout, const TotalDef& total);
// The slips of a slip layout: [first, end) row ranges, one per value of
// its break field; at least one range, empty when there are no rows.
QList<QPair<int, int>> slipRanges(const suite::db::RecordSet& rs, const LayoutDef& layout);
// The value a total adds for one row.
QVariant totalInput(const suite::db::RecordSet& rs, const TotalDef& total, int row);

class ReportRenderer {
public:
    explicit ReportRenderer(Report& report);
    PageDocument render();

private:
    struct State;
    Report& m_report;
};

} // namespace suite::report
