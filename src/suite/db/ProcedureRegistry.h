#pragma once
#include "suite/db/RecordSet.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>

namespace suite::db {

class Connection;

// The suite's stored procedures are C++ functions over portable SQL. Each is
// declared in its area's procedures header under its own name, in a
// namespace named after its database in lower case, and takes the
// connection and then named values or one argument struct:
//     station::spDiet_ViewDietTypes(c, search);
// Callers call it directly, so a value in the wrong place fails to build.
//
// Only the procedures a report file names are also registered here, under
// their full name, case-insensitive ("STATION..spDiet_X" and
// "station.dbo.spDiet_X" are the same procedure), through a thin adapter that
// reads the report's values into the typed call. A procedure returns the
// columns, in the order, its callers read; one that returns nothing gives an
// empty RecordSet.
using Procedure = std::function<RecordSet(Connection&, const QVariantList& args)>;

class ProcedureRegistry {
public:
    static void add(const QString& fullName, Procedure procedure);
    static const Procedure* find(const QString& fullName);
    static QString normalize(const QString& fullName);
};

// Helpers for the by-name adapters.
QString arg(const QVariantList& args, int index); // text of argument `index`, "" when absent or Null

// Helpers for writing procedures.
// The LIKE pattern of every text that begins with `text`, its "%" and "_"
// taken literally (use it with ESCAPE '\').
QString beginsWith(const QString& text);
// The rows of `rs` under the column names the procedure's callers read.
RecordSet withColumns(const RecordSet& rs, const QStringList& columns);
// A date given as text in the workstation's form: "mm/dd/yyyy" or
// "m/d/yyyy" (a time after it is ignored) or ISO; invalid when unreadable.
QDate dateOfText(const QString& text);

// For tests of a procedure that fails part-way: while a StatementCheck
// lives, every statement run on any connection is shown to it first, as
// written (DATABASE..table names and all), and throwing fails that statement.
class StatementCheck {
public:
    using Check = std::function<void(const QString& sql)>;
    explicit StatementCheck(Check check);
    ~StatementCheck();
    StatementCheck(const StatementCheck&) = delete;
    StatementCheck& operator=(const StatementCheck&) = delete;
    // Runs the living check, if any, on `sql`.
    static void apply(const QString& sql);

private:
    Check m_check;
    StatementCheck* m_previous;
};

} // namespace suite::db
