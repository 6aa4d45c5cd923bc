#include "suite/db/ProcedureRegistry.h"
#include "suite/db/procedures/Procedures.h"

#include <QHash>
#include <mutex>

namespace suite::db {

namespace {
QHash<QString, Procedure>& table()
{
    static QHash<QString, Procedure> t;
    return t;
}

void registerOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { procedures::registerAll(); });
}
} // namespace

QString ProcedureRegistry::normalize(const QString& fullName)
{
    QString n = fullName.trimmed().toLower();
    n.replace(QLatin1String(".dbo."), QLatin1String(".."));
    return n;
}

void ProcedureRegistry::add(const QString& fullName, Procedure procedure)
{
    table().insert(normalize(fullName), std::move(procedure));
}

const Procedure* ProcedureRegistry::find(const QString& fullName)
{
    registerOnce();
    const auto it = table().constFind(normalize(fullName));
    return it == table().constEnd() ? nullptr : &it.value();
}

QString arg(const QVariantList& args, int index)
{
    if (index < 0 || index >= args.size() || args[index].isNull())
        return QString();
    return args[index].toString();
}

} // namespace suite::db
