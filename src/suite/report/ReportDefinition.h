#pragma once
// A report file of the Reports folder, read into memory. The file format is
// JSON and is described in docs/REPORT_FORMAT.md. Loading checks everything
// that can be checked before the data is read, so that a bad file fails at
// once with a message that names the file and the problem.
#include "suite/db/DbError.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace suite::report {

// A report that cannot be opened, filled or read. Derived from DbError so that
// a command's usual database error handling also catches it. The text always
// names the report file.
class ReportError : public suite::db::DbError {
public:
    using DbError::DbError;
};

enum class ParameterType { Text, Number, Date, DateTime };
QString parameterTypeName(ParameterType type);

struct ParameterDef {
    QString name;
    ParameterType type = ParameterType::Text;
    QString prompt; // what the value means, for people reading the file
};

// One argument of a data table: a parameter field by name, or a fixed value.
struct ArgumentDef {
    QString parameter; // empty for a fixed value
    QVariant value;
};

// One data table: a stored procedure or a query, found at `location`
// ("DATABASE.owner.name"; the part before the first "." is the database the
// runner re-points).
struct TableDef {
    QString name;
    QString location;
    bool procedure = false;
    QString sql; // for a query; "{DB}" stands for the table's database
    QList<ArgumentDef> args;
};

// Whether `text` reads as a table location: database.owner.name, the owner
// possibly empty.
bool isTableLocation(const QString& text);

enum class Align { Left, Center, Right };

// One printed line of a band: text at the left, centre and right of the
// line, each a template (see docs/REPORT_FORMAT.md), or a rule, or space.
struct LineDef {
    QString left, center, right;
    QString style = QStringLiteral("normal"); // title, subtitle, heading, bold, normal, small
    bool rule = false;
    double space = 0;   // points of empty space (a spacer line)
};
using Band = QList<LineDef>;

struct ColumnDef {
    QString title;
    QString field;  // a field of the row, or
    QString text;   // a template over the row
    double width = 1; // relative width
    QString format;   // "", "number", "0", "0.00", "#,##0.00", "date", "datetime", "time", "yesno"
    Align align = Align::Left;
    bool wrap = false;
};

enum class TotalFunction { Sum, Count, Average, Minimum, Maximum };

struct TotalDef {
    QString column; // title or field of the column the total stands under
    QString field;  // the field summed (defaults to the column's field)
    TotalFunction function = TotalFunction::Sum;
    QString format;
};

struct GroupDef {
    QString field;          // rows are grouped by this field's value
    QString header;         // template of the group's heading (also the group tree's label)
    QString footer;         // template of the footer label; empty with no totals: no footer
    QList<TotalDef> totals; // printed in the footer
    bool newPage = false;   // each group starts on a new page
};

struct SignatureDef {
    QString label; // printed under the line
    QString name;  // template printed above the line (may be empty)
};

enum class LayoutKind { Table, Slip, Cards };

struct LayoutDef {
    LayoutKind kind = LayoutKind::Table;
    QString table; // the data table the layout walks
    Band reportHeader, pageHeader, pageFooter, summary;
    QList<ColumnDef> columns;
    QList<GroupDef> groups;
    QList<TotalDef> totals; // grand totals
    QString totalsLabel = QStringLiteral("Grand Total");
    QString noData = QStringLiteral("No records to show.");
    // Slip
    QString slipBreak;      // one slip per value of this field (empty: one slip)
    Band slipHeader;        // over the first row of the slip
    Band slipFooter;
    QList<SignatureDef> signatures;
    // Cards
    int cardColumns = 2;
    int cardRows = 3;
    Band card;
};

struct PageDef {
    QSizeF size{612, 792};       // points; Letter
    QMarginsF margins{36, 36, 36, 36};
    QString sizeName = QStringLiteral("Letter");
    bool landscape = false;
    double fontSize = 9;         // detail font size in points
};

struct ReportDefinition {
    QString filePath;
    QString title;
    PageDef page;
    QList<ParameterDef> parameters;
    QList<TableDef> tables;
    LayoutDef layout;

    int parameterIndex(const QString& name) const;
    int tableIndex(const QString& name) const;

    // Reads and checks a report file; throws ReportError.
    static ReportDefinition load(const QString& path);
    // Reads and checks report text; `path` only names it in messages.
    static ReportDefinition parse(const QByteArray& json, const QString& path);
};

} // namespace suite::report
