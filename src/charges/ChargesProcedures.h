#pragma once

namespace charges {
// The stored procedures of charging: posting, cancelling, listing and
// reprinting charge lines, the clearance and HMO tests, and the billing
// reads of the hospital-bill summary.
void registerChargesProcedures();
} // namespace charges
