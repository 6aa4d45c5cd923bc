#pragma once
#include <QString>
#include <functional>

namespace dbsetup {

// What a workstation does with its database before anyone signs in. A
// damaged or read-only SQLite file, a database of a newer version and one
// that is not this program's are refused (DbError) and left untouched. A
// SQLite file of an earlier version is upgraded in place once `agree` (shown
// what will happen) says yes, a copy of it kept beside it first; a server's
// database of an earlier version is refused, since its administrator
// upgrades it for every workstation (dietary-setup --upgrade).
void readyForUse(const QString& target, const std::function<bool(const QString& what)>& agree);

} // namespace dbsetup
