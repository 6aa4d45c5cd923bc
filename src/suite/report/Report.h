#pragma once
// One opened report: its definition, where its tables are, the values of its
// parameter fields, its summary texts and, once read, its data. Rendering
// and export work from here.
#include "suite/db/Connection.h"
#include "suite/db/RecordSet.h"
#include "suite/report/ReportDefinition.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <memory>

namespace suite::report {

class PageDocument;

// The report's three summary texts.
struct SummaryInfo {
    QString hospitalName;
    QString hospitalAddress;
    QString employeeName;
};

// Where a table's data is read: the location (database.owner.name) and the
// log-on the runner gave it. The server password never reaches the engine:
// the log-on hands over the signed-in user's open connection instead.
class ReportTable {
public:
    QString name() const { return m_def.name; }
    QString location() const { return m_location; }
    // The database part of the location (before the first ".").
    QString databaseName() const;
    // Points the table at another location; throws ReportError when the text
    // is no location (database.owner.name).
    void setLocation(const QString& location);
    // Keeps the location's owner and name and puts `database` in front.
    void setDatabase(const QString& database);
    // Logs the table on: its data is read on `connection` (server name,
    // database and user are kept to show where it reads).
    void logOn(const QString& serverName, const QString& databaseName, const QString& userId,
               suite::db::ConnectionPtr connection);
    QString logOnServer() const { return m_server; }
    QString logOnUser() const { return m_user; }
    suite::db::ConnectionPtr connection() const { return m_connection; }

    const TableDef& definition() const { return m_def; }

private:
    friend class Report;
    TableDef m_def;
    QString m_location;
    QString m_server, m_user;
    suite::db::ConnectionPtr m_connection;
    QString m_file;
};

class Report {
public:
    // Opens a report file; throws ReportError (missing, unreadable, malformed).
    static std::shared_ptr<Report> open(const QString& path);
    // A report from a definition already in memory (tests, benchmarks).
    explicit Report(ReportDefinition definition);
    ~Report();

    const ReportDefinition& definition() const { return m_def; }
    QString filePath() const { return m_def.filePath; }
    QString title() const { return m_def.title; }

    SummaryInfo summary;

    QList<ReportTable>& tables() { return m_tables; }
    const QList<ReportTable>& tables() const { return m_tables; }

    // Parameter fields, in the report's order.
    int parameterCount() const { return int(m_def.parameters.size()); }
    // Gives the field at `index` its value, converted by the field's type:
    // dates and date-times take QDate/QDateTime or "mm/dd/yyyy" text, numbers
    // take numbers or number text, text fields take the value unchanged.
    // Empty text gives a date or number field no value (Null). Throws
    // ReportError naming the field when the value cannot be converted.
    void setParameterValue(int index, const QVariant& value);
    QVariant parameterValue(int index) const { return m_values.value(index); }
    QVariant parameterValue(const QString& name) const;
    bool hasParameterValue(int index) const { return m_values.contains(index); }

    // Reads every table on its logged-on connection, or on `fallback` for a
    // table that was not logged on. Arguments are bound, never spliced; a
    // field left without a value is bound as Null. Throws ReportError naming
    // the file and the table.
    void readData(suite::db::Connection* fallback = nullptr);
    // Puts data in place of a read (tests, benchmarks).
    void setData(const QString& table, suite::db::RecordSet data);
    const suite::db::RecordSet& data(const QString& table) const;
    // The layout's table.
    const suite::db::RecordSet& layoutData() const { return data(m_def.layout.table); }
    // When the data was read, by the server's clock.
    QDateTime printedAt() const { return m_printedAt; }
    void setPrintedAt(const QDateTime& at) { m_printedAt = at; }

    // The laid-out pages (made on first use, kept until the data changes).
    const PageDocument& document();

private:
    void checkFields() const;

    ReportDefinition m_def;
    QList<ReportTable> m_tables;
    QHash<int, QVariant> m_values;
    QHash<QString, suite::db::RecordSet> m_data; // by lower-case table name
    bool m_hasData = false;
    QDateTime m_printedAt;
    std::unique_ptr<PageDocument> m_document;
};

using ReportPtr = std::shared_ptr<Report>;

} // namespace suite::report
