/*
 * Holds an opened report between loading and output. Callers open a definition, log its tables on,
 * set parameter values and call readData, which binds the values, fetches each table's rows and
 * checks that the layout's fields exist; document then renders the pages on first use. Rows are
 * kept by lower-case table name. Changing a parameter, the rows or the read drops the rendered
 * pages, so the next call to document builds them again.
 */
#include "suite/report/Report.h"
#include "suite/report/PageDocument.h"
#include "suite/report/ReportRenderer.h"
#include "suite/report/Template.h"

namespace suite::report {

using suite::db::RecordSet;

QString ReportTable::databaseName() const { return m_location.section(QLatin1Char('.'), 0, 0); }

// The check comes before the assignment, so a refused location leaves the previous one in place.
void ReportTable::setLocation(const QString& location)
{
    if (!isTableLocation(location))
        throw ReportError(QStringLiteral("Report file %1: data table \"%2\" cannot be pointed at \"%3\"; a location reads database.owner.name")
                              .arg(m_file, m_def.name, location));
    m_location = location;
}

void ReportTable::setDatabase(const QString& database)
{
    const qsizetype dot = m_location.indexOf(QLatin1Char('.'));
    // "old.dbo.Meals" with the database "new" becomes "new.dbo.Meals"; a bare "Meals" becomes
    // "new..Meals", with an empty owner. The result still passes through setLocation, so a
    // database name that does not fit the pattern throws.
    setLocation(database.trimmed() + (dot >= 0 ? m_location.mid(dot) : QStringLiteral("..") + m_location));
}

void ReportTable::logOn(const QString& serverName, const QString& databaseName, const QString& userId,
                        suite::db::ConnectionPtr connection)
{
    m_server = serverName;
    m_user = userId;
    m_connection = std::move(connection);
    // The parameter hides the method of the same name, hence "this->". An empty name, or one that
    // differs only in case, leaves the location as it is written.
    if (!databaseName.isEmpty() && databaseName.compare(this->databaseName(), Qt::CaseInsensitive) != 0)
        setDatabase(databaseName);
}

std::shared_ptr<Report> Report::open(const QString& path)
{
    return std::make_shared<Report>(ReportDefinition::load(path));
}

// Each ReportTable gets its own copy of its definition and location, so pointing a table elsewhere
// leaves m_def as loaded.
Report::Report(ReportDefinition definition) : m_def(std::move(definition))
{
    for (const TableDef& t : m_def.tables) {
        ReportTable table;
        table.m_def = t;
        table.m_location = t.location;
        table.m_file = m_def.filePath;
        m_tables << table;
    }
}

// Defined here because the header only forward-declares PageDocument, and unique_ptr needs the
// complete type to destroy it.
Report::~Report() = default;

// An undeclared name and a field without a value both give an invalid QVariant; the caller cannot
// tell them apart from the result.
QVariant Report::parameterValue(const QString& name) const
{
    const int i = m_def.parameterIndex(name);
    return i < 0 ? QVariant() : m_values.value(i);
}

// Converts first and stores last, so a value that throws leaves the field's earlier value and the
// rendered pages untouched. An index outside the parameter list is ignored.
void Report::setParameterValue(int index, const QVariant& value)
{
    if (index < 0 || index >= m_def.parameters.size())
        return;
    const ParameterDef& p = m_def.parameters[index];
    auto bad = [&](const QString& what) {
        throw ReportError(QStringLiteral("Report file %1: parameter field %2 \"%3\" (%4) cannot take the value \"%5\": %6")
                              .arg(m_def.filePath).arg(index + 1).arg(p.name, parameterTypeName(p.type),
                                                                       value.toString(), what));
    };
    QVariant v = value;
    // Text of spaces alone counts as blank too, so a date or number field left with spaces is
    // cleared instead of refused.
    const bool blank = value.isNull() || !value.isValid()
                       || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
    switch (p.type) {
    case ParameterType::Text:
        break;
    case ParameterType::Number:
        if (blank) {
            v = QVariant();
        } else {
            bool ok = false;
            const double d = numberOf(value, &ok);
            if (!ok)
                bad(QStringLiteral("it is not a number"));
            v = d;
        }
        break;
    case ParameterType::Date:
    case ParameterType::DateTime:
        if (blank) {
            v = QVariant();
        } else {
            const QDateTime dt = dateTimeOf(value);
            if (!dt.isValid())
                bad(QStringLiteral("it is not a date (mm/dd/yyyy)"));
            v = p.type == ParameterType::Date ? QVariant(dt.date()) : QVariant(dt);
        }
        break;
    }
    // A cleared field keeps an entry with an invalid QVariant: hasParameterValue is true for it,
    // while readData binds it as Null.
    m_values.insert(index, v);
    m_hasData = false;
    m_document.reset();
}

void Report::setData(const QString& table, RecordSet data)
{
    m_data.insert(table.toLower(), std::move(data));
    m_hasData = true;
    m_document.reset();
}

const RecordSet& Report::data(const QString& table) const
{
    // The method returns a reference, so an unknown table needs an object that outlives the call;
    // this shared empty set serves for it.
    static const RecordSet empty;
    auto it = m_data.constFind(table.toLower());
    return it == m_data.constEnd() ? empty : *it;
}

// Old rows go first, and m_hasData turns true only at the very end, so a read that throws halfway
// leaves the report marked as without data.
void Report::readData(suite::db::Connection* fallback)
{
    m_data.clear();
    m_hasData = false;
    m_document.reset();
    m_printedAt = QDateTime();
    for (const ReportTable& t : m_tables) {
        // The raw pointer stays valid during the loop because the table itself holds a share of
        // the connection.
        suite::db::Connection* c = t.connection() ? t.connection().get() : fallback;
        if (!c)
            throw ReportError(QStringLiteral("Report file %1: data table \"%2\" is not logged on to a database")
                                  .arg(m_def.filePath, t.name()));
        QVariantList args;
        for (const ArgumentDef& a : t.definition().args) {
            if (a.parameter.isEmpty()) {
                args << a.value;
                continue;
            }
            // The reader refuses arguments that name an undeclared parameter field. A definition
            // built in memory must keep the same rule, since i is used as an index below.
            const int i = m_def.parameterIndex(a.parameter);
            QVariant v = m_values.value(i);
            if (!v.isValid()) {
                // A field left without a value reads as Null of its type.
                switch (m_def.parameters[i].type) {
                case ParameterType::Text: v = QVariant(QMetaType(QMetaType::QString)); break;
                case ParameterType::Number: v = QVariant(QMetaType(QMetaType::Double)); break;
                case ParameterType::Date: v = QVariant(QMetaType(QMetaType::QDate)); break;
                case ParameterType::DateTime: v = QVariant(QMetaType(QMetaType::QDateTime)); break;
                }
            }
            args << v;
        }
        try {
            RecordSet rs;
            if (t.definition().procedure) {
                rs = c->call(t.location(), args);
            } else {
                QString sql = t.definition().sql;
                // A database name cannot be a bound argument, so it is put into the query text;
                // setLocation and the reader accept just letters, digits and underscores in that
                // part.
                sql.replace(QLatin1String("{DB}"), t.databaseName());
                rs = c->query(sql, args);
            }
            m_data.insert(t.name().toLower(), std::move(rs));
        } catch (const ReportError&) {
            throw;
        } catch (const suite::db::DbError& e) {
            throw ReportError(QStringLiteral("Report file %1: data table \"%2\" (%3) could not be read: %4")
                                  .arg(m_def.filePath, t.name(), t.location(), e.description()));
        }
        // The first table's connection supplies the time; later tables do not change it once it is
        // valid.
        if (!m_printedAt.isValid())
            m_printedAt = c->serverNow();
    }
    checkFields();
    m_hasData = true;
}

void Report::checkFields() const
{
    // Every field the layout prints must be a column of its table, so that a
    // report file that does not fit its data fails here with a plain message.
    const LayoutDef& L = m_def.layout;
    auto need = [&](const QString& table, const QString& field, const QString& where) {
        if (field.isEmpty())
            return;
        const RecordSet& rs = data(table);
        // A table without columns, such as one that was never read, is passed over: there is
        // nothing to compare the name with.
        if (rs.fieldCount() > 0 && !rs.hasField(field))
            throw ReportError(QStringLiteral("Report file %1: %2 prints the field \"%3\", which data table \"%4\" does not return")
                                  .arg(m_def.filePath, where, field, table));
    };
    auto needTemplate = [&](const QString& text, const QString& where) {
        ParsedTemplate parts;
        QString error;
        if (!parseTemplate(text, parts, error))
            return;
        // A field without a table name belongs to the layout's table, so {Ward} is looked up
        // there.
        for (const TemplatePart& p : parts)
            if (p.kind == TemplatePart::Field)
                need(p.table.isEmpty() ? L.table : p.table, p.text, where);
    };
    auto needBand = [&](const Band& band, const QString& where) {
        for (const LineDef& line : band) {
            needTemplate(line.left, where);
            needTemplate(line.center, where);
            needTemplate(line.right, where);
        }
    };
    needBand(L.reportHeader, QStringLiteral("the report header"));
    needBand(L.pageHeader, QStringLiteral("the page header"));
    needBand(L.pageFooter, QStringLiteral("the page footer"));
    needBand(L.summary, QStringLiteral("the summary"));
    needBand(L.slipHeader, QStringLiteral("the slip header"));
    needBand(L.slipFooter, QStringLiteral("the slip footer"));
    needBand(L.card, QStringLiteral("the card"));
    for (const ColumnDef& c : L.columns) {
        need(L.table, c.field, QStringLiteral("column \"%1\"").arg(c.title));
        needTemplate(c.text, QStringLiteral("column \"%1\"").arg(c.title));
    }
    for (const GroupDef& g : L.groups) {
        need(L.table, g.field, QStringLiteral("a group"));
        needTemplate(g.header, QStringLiteral("a group header"));
        needTemplate(g.footer, QStringLiteral("a group footer"));
        for (const TotalDef& t : g.totals)
            need(L.table, t.field, QStringLiteral("a group total"));
    }
    for (const TotalDef& t : L.totals)
        need(L.table, t.field, QStringLiteral("a grand total"));
    need(L.table, L.slipBreak, QStringLiteral("the slip break"));
    for (const SignatureDef& s : L.signatures)
        needTemplate(s.name, QStringLiteral("a signature"));
}

// The reference holds until setParameterValue, setData or readData drops the pages. Setting the
// summary texts or the print time does not drop them, so do that before the first call.
const PageDocument& Report::document()
{
    if (!m_document)
        m_document = std::make_unique<PageDocument>(ReportRenderer(*this).render());
    return *m_document;
}

} // namespace suite::report
