#pragma once

namespace dietary::admin {
// The stored procedures behind the code-table editors, the diet list, the
// rights editor and the audit-trail viewer.
void registerAdminProcedures();
} // namespace dietary::admin
