#pragma once
// Rules of the maintenance windows that need no window.
#include "admin/procedures/AdminProcedures.h"

#include <QString>
#include <optional>

namespace dietary::admin {

// The search code of the audit-trail viewer for its ticked filters: 1
// hospital number, 2 user, 4 admission, 5 hospital number and admission,
// 6 hospital number and user, 7 admission and user; none or all three
// ticked give 1.
int auditSearchCode(bool byHospNum, bool byIdNum, bool byUserId);

// Whether the typed text is the supervisor password: the stored value is
// the hash of the upper-cased password, so case does not matter while
// blanks do. A missing, empty or unreadable stored value accepts nothing.
bool supervisorPasswordAccepted(const std::optional<QString>& storedHash, const QString& typed);

// Why a diet entry with its name may not be saved yet, "" when it may: the
// diet lists, census and reports group every diet by its type and class.
QString incompleteDietEntry(const DietEntry& entry);

} // namespace dietary::admin
