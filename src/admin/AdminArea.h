#pragma once

// The maintenance area: the code-table editors, the diet list, the rights
// editor and program settings behind the supervisor password, and the
// audit-trail viewer.
void registerAdminArea();
