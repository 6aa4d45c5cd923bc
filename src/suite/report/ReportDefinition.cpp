/*
 * Turns the JSON text of a report file into a ReportDefinition, or throws a ReportError that names
 * the file and the faulty place. A Reader walks the file in a fixed order: page, parameter fields,
 * data tables, then the layout with its columns ahead of groups and totals. The order matters
 * because later parts are checked against earlier ones through m_def, which points at the
 * definition being built. What needs the database, such as whether a field exists in a table, is
 * left to the report's own check after reading.
 */
#include "suite/report/ReportDefinition.h"
#include "suite/report/Template.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace suite::report {

// Gives the same words that the "type" key of a parameter field accepts, so messages use the
// file's own terms.
QString parameterTypeName(ParameterType type)
{
    switch (type) {
    case ParameterType::Text: return QStringLiteral("text");
    case ParameterType::Number: return QStringLiteral("number");
    case ParameterType::Date: return QStringLiteral("date");
    case ParameterType::DateTime: return QStringLiteral("date-time");
    }
    return QString();
}

// Three parts split by dots, of which only the owner may be empty: "diet.dbo.Meals" and
// "diet..Meals" pass, "diet.Meals" does not. A part holds letters, digits and underscores and
// cannot begin with a digit. The pattern is static so that it is compiled once.
bool isTableLocation(const QString& text)
{
    static const QRegularExpression location(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.([A-Za-z_][A-Za-z0-9_]*)?\\.[A-Za-z_][A-Za-z0-9_]*$"));
    return location.match(text).hasMatch();
}

// Ignores case and returns the first match or -1. The reader also uses it to find duplicates, so
// "Ward" and "ward" cannot both be declared.
int ReportDefinition::parameterIndex(const QString& name) const
{
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ReportDefinition::tableIndex(const QString& name) const
{
    for (int i = 0; i < tables.size(); ++i)
        if (tables[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// Reads one report file; every problem becomes a ReportError naming the file.
class Reader {
public:
    explicit Reader(QString path) : m_path(std::move(path)) {}

    // Marked noreturn because align and the function choice in total end in it without giving a
    // value.
    [[noreturn]] void fail(const QString& problem) const
    {
        throw ReportError(QStringLiteral("Report file %1: %2").arg(m_path, problem));
    }

    // A missing key and an explicit null are treated alike: the fallback, or an error when the key
    // is required. Required asks only for the key, so an empty string passes. Text of another JSON
    // type is refused, not converted.
    QString text(const QJsonObject& o, const char* key, const QString& where, bool required = false,
                 const QString& fallback = QString()) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            if (required)
                fail(QStringLiteral("%1 has no \"%2\"").arg(where, QLatin1String(key)));
            return fallback;
        }
        if (!v.isString())
            fail(QStringLiteral("\"%1\" of %2 must be text").arg(QLatin1String(key), where));
        return v.toString();
    }

    // Takes JSON numbers only: "width": "2" with quotes is an error. Range checks are left to the
    // caller.
    double number(const QJsonObject& o, const char* key, const QString& where, double fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isDouble())
            fail(QStringLiteral("\"%1\" of %2 must be a number").arg(QLatin1String(key), where));
        return v.toDouble();
    }

    bool boolean(const QJsonObject& o, const char* key, const QString& where, bool fallback = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" of %2 must be true or false").arg(QLatin1String(key), where));
        return v.toBool();
    }

    // A missing list reads as an empty one, so callers can loop without a test and must check for
    // themselves where at least one entry is needed.
    QJsonArray array(const QJsonObject& o, const char* key, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return {};
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" of %2 must be a list").arg(QLatin1String(key), where));
        return v.toArray();
    }

    QJsonObject object(const QJsonValue& v, const QString& where) const
    {
        if (!v.isObject())
            fail(QStringLiteral("%1 must be an object").arg(where));
        return v.toObject();
    }

    // Needs the parameter fields and tables to be in m_def already, or names declared in the file
    // would be reported as undeclared. Field names cannot be checked here, since a table's columns
    // are known only once its data is read; Report::checkFields does that.
    void checkTemplate(const QString& t, const QString& where) const
    {
        ParsedTemplate parsed;
        QString error;
        if (!parseTemplate(t, parsed, error))
            fail(QStringLiteral("%1: %2").arg(where, error));
        for (const TemplatePart& p : parsed) {
            if (p.kind == TemplatePart::Parameter && m_def->parameterIndex(p.text) < 0)
                fail(QStringLiteral("%1 names the parameter field \"%2\", which the report does not declare")
                         .arg(where, p.text));
            if (p.kind == TemplatePart::Field && !p.table.isEmpty() && m_def->tableIndex(p.table) < 0)
                fail(QStringLiteral("%1 names the data table \"%2\", which the report does not declare")
                         .arg(where, p.table));
        }
    }

    // No alignment means left, so an absent key and an empty text need no special handling by the
    // callers.
    Align align(const QString& s, const QString& where) const
    {
        if (s.isEmpty() || s == QLatin1String("left")) return Align::Left;
        if (s == QLatin1String("center") || s == QLatin1String("centre")) return Align::Center;
        if (s == QLatin1String("right")) return Align::Right;
        fail(QStringLiteral("%1 has an unknown alignment \"%2\" (left, center or right)").arg(where, s));
    }

    Band band(const QJsonObject& o, const char* key, const QString& where) const
    {
        Band out;
        const QJsonArray a = array(o, key, where);
        for (int i = 0; i < a.size(); ++i) {
            const QString w = QStringLiteral("line %1 of \"%2\" in %3").arg(i + 1).arg(QLatin1String(key), where);
            LineDef line;
            if (a[i].isString()) {
                line.left = a[i].toString();
            } else {
                const QJsonObject lo = object(a[i], w);
                line.left = text(lo, "left", w);
                line.center = text(lo, "center", w);
                line.right = text(lo, "right", w);
                const QString t = text(lo, "text", w);
                if (!t.isEmpty()) {
                    // "text" with "align" is another way to fill one of the three places and
                    // replaces what "left", "center" or "right" put there. {"text": "Menu",
                    // "align": "right"} sets line.right to "Menu" and leaves the other two alone.
                    const Align al = align(text(lo, "align", w), w);
                    (al == Align::Left ? line.left : al == Align::Center ? line.center : line.right) = t;
                }
                line.style = text(lo, "style", w, false, QStringLiteral("normal"));
                // Keep these names in step with textStyleFromName, which takes an unknown name as
                // Normal without complaint; this check is what reports a misspelled style.
                static const QStringList styles{QStringLiteral("title"), QStringLiteral("subtitle"),
                                                QStringLiteral("heading"), QStringLiteral("bold"),
                                                QStringLiteral("normal"), QStringLiteral("small")};
                if (!styles.contains(line.style))
                    fail(QStringLiteral("%1 has an unknown style \"%2\"").arg(w, line.style));
                line.rule = boolean(lo, "rule", w);
                line.space = number(lo, "space", w, 0);
            }
            checkTemplate(line.left, w);
            checkTemplate(line.center, w);
            checkTemplate(line.right, w);
            out << line;
        }
        return out;
    }

    void checkFormat(const QString& f, const QString& where) const
    {
        if (!isKnownFormat(f))
            fail(QStringLiteral("%1 has an unknown format \"%2\"").arg(where, f));
    }

    // Reads a group total or a grand total. It searches m_def->layout.columns, so the columns must
    // be read before any total.
    TotalDef total(const QJsonValue& v, const QString& where) const
    {
        const QJsonObject o = object(v, where);
        TotalDef t;
        t.column = text(o, "column", where, true);
        t.field = text(o, "field", where);
        t.format = text(o, "format", where);
        checkFormat(t.format, where);
        const QString fn = text(o, "function", where, false, QStringLiteral("sum"));
        if (fn == QLatin1String("sum")) t.function = TotalFunction::Sum;
        else if (fn == QLatin1String("count")) t.function = TotalFunction::Count;
        else if (fn == QLatin1String("average")) t.function = TotalFunction::Average;
        else if (fn == QLatin1String("minimum")) t.function = TotalFunction::Minimum;
        else if (fn == QLatin1String("maximum")) t.function = TotalFunction::Maximum;
        else fail(QStringLiteral("%1 has an unknown function \"%2\" (sum, count, average, minimum, maximum)").arg(where, fn));
        // The column must exist; the field defaults to the column's field.
        int found = -1;
        for (int i = 0; i < m_def->layout.columns.size(); ++i) {
            const ColumnDef& c = m_def->layout.columns[i];
            // A column can be named by its title or its field, in any case, and the leftmost match
            // wins. With a column titled "Calories" on the field "kcal", a total of {"column":
            // "Calories"} finds it, takes "kcal" as its field and sums it.
            if (c.title.compare(t.column, Qt::CaseInsensitive) == 0 || c.field.compare(t.column, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
        if (found < 0)
            fail(QStringLiteral("%1 stands under the column \"%2\", which the layout does not have").arg(where, t.column));
        if (t.field.isEmpty())
            t.field = m_def->layout.columns[found].field;
        // A column made from a template has no field to lend, so a total under it must name its
        // own. Count is exempt because it can do without one.
        if (t.field.isEmpty() && t.function != TotalFunction::Count)
            fail(QStringLiteral("%1 has no \"field\" to total").arg(where));
        return t;
    }

    // Builds the definition in a local variable that the helpers reach through m_def. The first
    // problem throws, so a caller gets a fully checked definition or none.
    ReportDefinition read(const QByteArray& json)
    {
        ReportDefinition def;
        m_def = &def;
        def.filePath = m_path;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError) {
            // Turns the parser's byte offset into a place an editor can show. For offset 4 in a
            // text that starts with "{", a line feed and two spaces, one line feed precedes it, so
            // the line is 2; the last line feed is at 1, so the column is 4 - 2 + 1 = 3. On the
            // first line lastIndexOf gives -1 and the sum still works. Columns count bytes, not
            // characters.
            const QByteArray before = json.left(error.offset);
            const int line = int(before.count('\n')) + 1;
            const int column = int(error.offset - (before.lastIndexOf('\n') + 1)) + 1;
            fail(QStringLiteral("not a valid report file: %1 at line %2, column %3")
                     .arg(error.errorString()).arg(line).arg(column));
        }
        if (!doc.isObject())
            fail(QStringLiteral("not a valid report file: the text is not one JSON object"));
        const QJsonObject root = doc.object();
        // Checked before the rest, so that a file of another format is refused for its format and
        // not for some key it happens to lack.
        const QString format = text(root, "format", QStringLiteral("the report"), true);
        if (format != QLatin1String("dietary-report 1"))
            fail(QStringLiteral("unknown format \"%1\" (expected \"dietary-report 1\")").arg(format));
        def.title = text(root, "title", QStringLiteral("the report"));

        // Page
        const QJsonValue pv = root.value(QLatin1String("page"));
        // Without a "page" key the defaults of the definition stay. An explicit null is not the
        // same here: object refuses it.
        if (!pv.isUndefined()) {
            const QJsonObject po = object(pv, QStringLiteral("\"page\""));
            const QString w = QStringLiteral("\"page\"");
            def.page.sizeName = text(po, "size", w, false, QStringLiteral("Letter"));
            // Sizes are in points and upright: Letter is 8.5 x 72 = 612 wide and 11 x 72 = 792
            // high. Landscape swaps the two afterwards, giving 792 x 612.
            if (def.page.sizeName == QLatin1String("Letter")) def.page.size = QSizeF(612, 792);
            else if (def.page.sizeName == QLatin1String("A4")) def.page.size = QSizeF(595.3, 841.9);
            else if (def.page.sizeName == QLatin1String("Legal")) def.page.size = QSizeF(612, 1008);
            else fail(QStringLiteral("unknown page size \"%1\" (Letter, A4 or Legal)").arg(def.page.sizeName));
            const QString orientation = text(po, "orientation", w, false, QStringLiteral("portrait"));
            if (orientation == QLatin1String("landscape")) {
                def.page.landscape = true;
                def.page.size.transpose();
            } else if (orientation != QLatin1String("portrait")) {
                fail(QStringLiteral("unknown page orientation \"%1\" (portrait or landscape)").arg(orientation));
            }
            // One number serves all four sides; the default of 36 points is half an inch.
            const double m = number(po, "margin", w, 36);
            def.page.margins = QMarginsF(m, m, m, m);
            def.page.fontSize = number(po, "fontSize", w, 9);
            if (def.page.fontSize < 5 || def.page.fontSize > 24)
                fail(QStringLiteral("\"fontSize\" of \"page\" must lie between 5 and 24"));
        }

        // Parameter fields, in their order.
        const QJsonArray params = array(root, "parameters", QStringLiteral("the report"));
        // The order in the file is kept, because setParameterValue addresses the fields by their
        // position.
        for (int i = 0; i < params.size(); ++i) {
            const QString w = QStringLiteral("parameter field %1").arg(i + 1);
            const QJsonObject o = object(params[i], w);
            ParameterDef p;
            p.name = text(o, "name", w, true);
            p.prompt = text(o, "prompt", w);
            const QString type = text(o, "type", w, true);
            if (type == QLatin1String("text")) p.type = ParameterType::Text;
            else if (type == QLatin1String("number")) p.type = ParameterType::Number;
            else if (type == QLatin1String("date")) p.type = ParameterType::Date;
            else if (type == QLatin1String("date-time")) p.type = ParameterType::DateTime;
            else fail(QStringLiteral("parameter field \"%1\" has the unknown type \"%2\" (text, number, date or date-time)")
                          .arg(p.name, type));
            // Must run before the field is appended, or each field would find itself and be
            // reported as a duplicate.
            if (def.parameterIndex(p.name) >= 0)
                fail(QStringLiteral("parameter field \"%1\" is declared twice").arg(p.name));
            def.parameters << p;
        }

        // Data tables.
        const QJsonArray tables = array(root, "tables", QStringLiteral("the report"));
        // The layout falls back on the first table further down, so the list must not be empty.
        if (tables.isEmpty())
            fail(QStringLiteral("the report declares no data table"));
        for (int i = 0; i < tables.size(); ++i) {
            QString w = QStringLiteral("data table %1").arg(i + 1);
            const QJsonObject o = object(tables[i], w);
            TableDef t;
            t.name = text(o, "name", w, true);
            // From here on messages name the table instead of giving its number.
            w = QStringLiteral("data table \"%1\"").arg(t.name);
            // Table names must differ by more than case, because the report keeps the rows under
            // the lower-case name and one table would overwrite the other.
            if (def.tableIndex(t.name) >= 0)
                fail(QStringLiteral("%1 is declared twice").arg(w));
            t.location = text(o, "location", w, true);
            if (!isTableLocation(t.location))
                fail(QStringLiteral("%1 has the location \"%2\"; a location reads database.owner.name (the owner may be empty)")
                         .arg(w, t.location));
            t.procedure = o.contains(QLatin1String("procedure")) ? boolean(o, "procedure", w) : false;
            // A long query may be written as an array of lines.
            if (o.value(QLatin1String("sql")).isArray()) {
                // The lines are joined with line feeds, so words at the end of one line and the
                // start of the next stay apart.
                QStringList lines;
                for (const QJsonValue& line : o.value(QLatin1String("sql")).toArray()) {
                    if (!line.isString())
                        fail(QStringLiteral("the lines of \"sql\" of %1 must be text").arg(w));
                    lines << line.toString();
                }
                t.sql = lines.join(QLatin1Char('\n'));
            } else {
                t.sql = text(o, "sql", w);
            }
            // Equal sides mean a wrong pair: true == true is a procedure that also has a query,
            // false == false is a table with neither.
            if (t.procedure == !t.sql.isEmpty())
                fail(QStringLiteral("%1 must be either a stored procedure (\"procedure\": true) or a query (\"sql\")").arg(w));
            const QJsonArray args = array(o, "args", w);
            for (int a = 0; a < args.size(); ++a) {
                ArgumentDef arg;
                // A string names a parameter field whose value is bound at each read; an object
                // with "value" gives a constant. Arguments keep their order, which is the order
                // they are bound in.
                if (args[a].isString()) {
                    arg.parameter = args[a].toString();
                    if (def.parameterIndex(arg.parameter) < 0)
                        fail(QStringLiteral("argument %1 of %2 names the parameter field \"%3\", which the report does not declare")
                                 .arg(a + 1).arg(w, arg.parameter));
                } else {
                    const QJsonObject ao = object(args[a], QStringLiteral("argument %1 of %2").arg(a + 1).arg(w));
                    if (!ao.contains(QLatin1String("value")))
                        fail(QStringLiteral("argument %1 of %2 is neither a parameter name nor {\"value\": ...}").arg(a + 1).arg(w));
                    arg.value = ao.value(QLatin1String("value")).toVariant();
                }
                t.args << arg;
            }
            if (!t.procedure) {
                // Counts the characters in the text, so a question mark inside quotes counts as
                // well. A stored procedure has no query text to compare with and skips these
                // checks.
                const int marks = int(t.sql.count(QLatin1Char('?')));
                if (marks != t.args.size())
                    fail(QStringLiteral("%1 has %2 \"?\" marks in its query but %3 arguments").arg(w).arg(marks).arg(t.args.size()));
                // Any semicolon is refused, including one that merely ends the query or stands
                // inside quotes.
                if (t.sql.contains(QLatin1Char(';')))
                    fail(QStringLiteral("%1 holds more than one statement").arg(w));
            }
            def.tables << t;
        }

        // Layout.
        const QJsonObject lo = object(root.value(QLatin1String("layout")), QStringLiteral("\"layout\""));
        const QString lw = QStringLiteral("the layout");
        // A reference into def, so total sees the columns added here through m_def.
        LayoutDef& L = def.layout;
        const QString kind = text(lo, "kind", lw, true);
        if (kind == QLatin1String("table")) L.kind = LayoutKind::Table;
        else if (kind == QLatin1String("slip")) L.kind = LayoutKind::Slip;
        else if (kind == QLatin1String("cards")) L.kind = LayoutKind::Cards;
        else fail(QStringLiteral("unknown layout kind \"%1\" (table, slip or cards)").arg(kind));
        L.table = text(lo, "table", lw, false, def.tables.first().name);
        if (def.tableIndex(L.table) < 0)
            fail(QStringLiteral("the layout reads the data table \"%1\", which the report does not declare").arg(L.table));
        // Bands come after the parameter fields and tables because band checks the names in their
        // templates against both.
        L.reportHeader = band(lo, "reportHeader", lw);
        L.pageHeader = band(lo, "pageHeader", lw);
        L.pageFooter = band(lo, "pageFooter", lw);
        L.summary = band(lo, "summary", lw);
        // Passing the present value as the fallback keeps the default text set by LayoutDef when
        // the file has none.
        L.noData = text(lo, "noData", lw, false, L.noData);

        const QJsonArray columns = array(lo, "columns", lw);
        for (int i = 0; i < columns.size(); ++i) {
            const QString w = QStringLiteral("column %1 of the layout").arg(i + 1);
            const QJsonObject co = object(columns[i], w);
            ColumnDef c;
            c.title = text(co, "title", w);
            c.field = text(co, "field", w);
            c.text = text(co, "text", w);
            // Both empty or both filled is an error: a column prints one field or one template,
            // never a mixture.
            if (c.field.isEmpty() == c.text.isEmpty())
                fail(QStringLiteral("%1 must have either a \"field\" or a \"text\"").arg(w));
            checkTemplate(c.text, w);
            c.width = number(co, "width", w, 1);
            if (c.width <= 0)
                fail(QStringLiteral("%1 has a width that is not above 0").arg(w));
            c.format = text(co, "format", w);
            checkFormat(c.format, w);
            c.align = align(text(co, "align", w), w);
            c.wrap = boolean(co, "wrap", w);
            L.columns << c;
        }
        // A cards layout may do without columns because it has its "card" band, which is checked
        // below.
        if (L.kind != LayoutKind::Cards && L.columns.isEmpty())
            fail(QStringLiteral("the layout has no columns"));

        const QJsonArray groups = array(lo, "groups", lw);
        for (int i = 0; i < groups.size(); ++i) {
            const QString w = QStringLiteral("group %1 of the layout").arg(i + 1);
            const QJsonObject go = object(groups[i], w);
            GroupDef g;
            g.field = text(go, "field", w, true);
            // Without a header the group prints its field: for "Ward" the template becomes {Ward}.
            // It goes through the same check as a written header.
            g.header = text(go, "header", w, false, QStringLiteral("{%1}").arg(g.field));
            g.footer = text(go, "footer", w);
            g.newPage = boolean(go, "newPage", w);
            checkTemplate(g.header, w);
            checkTemplate(g.footer, w);
            const QJsonArray totals = array(go, "totals", w);
            // Group totals refer to columns, which is why the groups are read after them.
            for (int t = 0; t < totals.size(); ++t)
                g.totals << total(totals[t], QStringLiteral("total %1 of %2").arg(t + 1).arg(w));
            L.groups << g;
        }
        const QJsonArray totals = array(lo, "totals", lw);
        for (int t = 0; t < totals.size(); ++t)
            L.totals << total(totals[t], QStringLiteral("grand total %1").arg(t + 1));
        L.totalsLabel = text(lo, "totalsLabel", lw, false, L.totalsLabel);
        checkTemplate(L.totalsLabel, lw);

        // These keys are read for a slip layout alone; in another kind of layout they are neither
        // used nor checked.
        if (L.kind == LayoutKind::Slip) {
            L.slipBreak = text(lo, "slipBreak", lw);
            L.slipHeader = band(lo, "slipHeader", lw);
            L.slipFooter = band(lo, "slipFooter", lw);
            const QJsonArray sigs = array(lo, "signatures", lw);
            for (int i = 0; i < sigs.size(); ++i) {
                const QString w = QStringLiteral("signature %1").arg(i + 1);
                SignatureDef s;
                // A plain string is a signature with only a label. The object form must have a
                // label and may add a name; both may be templates.
                if (sigs[i].isString()) {
                    s.label = sigs[i].toString();
                } else {
                    const QJsonObject so = object(sigs[i], w);
                    s.label = text(so, "label", w, true);
                    s.name = text(so, "name", w);
                }
                checkTemplate(s.label, w);
                checkTemplate(s.name, w);
                L.signatures << s;
            }
        }
        if (L.kind == LayoutKind::Cards) {
            L.card = band(lo, "card", lw);
            if (L.card.isEmpty())
                fail(QStringLiteral("a cards layout needs a \"card\" band"));
            // Fractions are cut off before the range check, so 2.9 becomes 2 and is accepted,
            // while 0.5 becomes 0 and is refused.
            L.cardColumns = int(number(lo, "cardColumns", lw, 2));
            L.cardRows = int(number(lo, "cardRows", lw, 3));
            if (L.cardColumns < 1 || L.cardColumns > 6 || L.cardRows < 1 || L.cardRows > 10)
                fail(QStringLiteral("\"cardColumns\" must lie between 1 and 6 and \"cardRows\" between 1 and 10"));
        }
        // def is about to leave this function, so the pointer to it is cleared.
        m_def = nullptr;
        return def;
    }

private:
    QString m_path;
    // Set only while read runs; checkTemplate and total depend on it and must not be called at
    // another time.
    ReportDefinition* m_def = nullptr;
};

} // namespace

// The path is not opened here; it goes into the messages and the definition's filePath. A new
// Reader for each call means that nothing carries over from a read that threw.
ReportDefinition ReportDefinition::parse(const QByteArray& json, const QString& path)
{
    return Reader(path).read(json);
}

ReportDefinition ReportDefinition::load(const QString& path)
{
    QFile file(path);
    // False for a folder as well as for a missing path, so both get this message; a file that
    // exists but cannot be opened gets the system's reason below.
    if (!QFileInfo(path).isFile())
        throw ReportError(QStringLiteral("Report file %1: the file does not exist").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Report file %1: the file cannot be read (%2)").arg(path, file.errorString()));
    return parse(file.readAll(), path);
}

} // namespace suite::report
