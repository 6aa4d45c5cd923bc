#include "charges/ChargesArea.h"

#include "charges/ChargeGates.h"
#include "charges/frmCharging.h"
#include "charges/procedures/ChargesProcedures.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"

void registerChargesArea()
{
    charges::registerChargesProcedures();
    using namespace dietary;
    registerForm(forms::PostCharge, [](const QVariantMap& p) { return charges::PostCharge(p); });
    registerForm(forms::frmCharging, [](const QVariantMap& p) { return charges::frmCharging::open(p); });
}
