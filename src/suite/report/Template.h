#pragma once
// The text templates of report files and the formats of printed values.
//
//   {Field}            a field of the current row      {Field|0.00}  with a format
//   {Table.Field}      a field of the first row of another data table
//   {?Name}            a parameter field                {?Date|date}
//   {@HospitalName} {@HospitalAddress} {@EmployeeName}  the summary texts
//   {@PrintDate} {@PrintTime}  when the data was read (the server's clock)
//   {@Page} {@PageCount}  page numbers   {@RecordCount}  rows of the report or group
//   {{ and }}          literal braces
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace suite::report {

struct TemplatePart {
    enum Kind { Literal, Field, Parameter, Special };
    Kind kind = Literal;
    QString text;   // literal text, or the field / parameter / special name
    QString table;  // for {Table.Field}
    QString format;
};
using ParsedTemplate = QList<TemplatePart>;

// Parses a template; on a syntax error returns false and says why.
bool parseTemplate(const QString& text, ParsedTemplate& out, QString& error);

// The special names {@...} accepts.
const QStringList& specialNames();

// Whether `format` is one the engine knows (see docs/REPORT_FORMAT.md).
bool isKnownFormat(const QString& format);

// A value as printed: Null as "", dates as MM/dd/yyyy, numbers plainly,
// or in the given format.
QString formatValue(const QVariant& value, const QString& format);

// A value as a number (Null and text that is no number give 0), for totals.
double numberOf(const QVariant& value, bool* ok = nullptr);

// A value as a date-time when it is one (QDate, QDateTime, or text in
// MM/dd/yyyy with an optional time); invalid otherwise.
QDateTime dateTimeOf(const QVariant& value);

} // namespace suite::report
