#pragma once

namespace diet {
// The stored procedures of diet orders, change-of-diet requests, doctors'
// meals and discharge clearance.
void registerDietProcedures();
} // namespace diet
