/*
 * Keeps a process-wide table of procedures by normalized name, the hook that shows statements to a
 * living check, and small helpers for writing procedures. Adding and finding both normalize the
 * name, so any accepted spelling reaches the same entry.
 */
#include "suite/db/ProcedureRegistry.h"
#include "suite/db/Connection.h"

#include <QHash>

namespace suite::db {

namespace {
QHash<QString, Procedure>& table()
{
    static QHash<QString, Procedure> t;
    return t;
}
} // namespace

QString ProcedureRegistry::normalize(const QString& fullName)
{
    QString n = fullName.trimmed().toLower();
    // Runs after lower-casing, so ".DBO." is caught too: "STATION.dbo.spDiet_X" becomes
    // "station..spdiet_x".
    n.replace(QLatin1String(".dbo."), QLatin1String(".."));
    return n;
}

void ProcedureRegistry::add(const QString& fullName, Procedure procedure)
{
    table().insert(normalize(fullName), std::move(procedure));
}

const Procedure* ProcedureRegistry::find(const QString& fullName)
{
    // The pointer handed out aims into the table itself, and a later add() may move the entries,
    // so don't keep it across one.
    const auto it = table().constFind(normalize(fullName));
    return it == table().constEnd() ? nullptr : &it.value();
}

namespace {
StatementCheck* g_statementCheck = nullptr;
}

StatementCheck::StatementCheck(Check check) : m_check(std::move(check)), m_previous(g_statementCheck)
{
    // Checks nest like a stack: the newest one alone runs, and its destructor puts the previous
    // one back. They must therefore end in the reverse order of their creation.
    g_statementCheck = this;
}

StatementCheck::~StatementCheck() { g_statementCheck = m_previous; }

void StatementCheck::apply(const QString& sql)
{
    if (g_statementCheck)
        g_statementCheck->m_check(sql);
}

QString beginsWith(const QString& text) { return Connection::escapeLike(text) + QLatin1Char('%'); }

// Renames by position only, so `columns` needs one name for each value of a row, in the same
// order.
RecordSet withColumns(const RecordSet& rs, const QStringList& columns) { return RecordSet(columns, rs.rows()); }

QDate dateOfText(const QString& text)
{
    const QString day = text.trimmed().left(10).trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(day, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

QString arg(const QVariantList& args, int index)
{
    if (index < 0 || index >= args.size() || args[index].isNull())
        return QString();
    return args[index].toString();
}

} // namespace suite::db
