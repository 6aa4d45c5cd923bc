#include "charges/ChargesArea.h"

#include "charges/ChargeGates.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmCharging.h"
#include "charges/frmEmployeesCharging.h"
#include "charges/frmPostedCharges.h"
#include "charges/frmPreviousConfinementCharges.h"
#include "charges/frmReprint.h"
#include "charges/modCDF.h"
#include "charges/ChargesProcedures.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"

void registerChargesArea()
{
    charges::registerChargesProcedures();
    using namespace dietary;
    using namespace charges;
    registerForm(forms::PostCharge, [](const QVariantMap& p) { return PostCharge(p); });
    registerForm(forms::PostChargeFromList, [](const QVariantMap& p) { return PostChargeFromList(p); });
    registerForm(forms::frmCharging, [](const QVariantMap& p) { return frmCharging::open(p); });
    registerForm(forms::frmPostedCharges, [](const QVariantMap& p) { return frmPostedCharges::open(p); });
    registerForm(forms::frmReprint, [](const QVariantMap& p) { return frmReprint::open(p); });
    registerForm(forms::frmPreviousConfinementCharges, [](const QVariantMap& p) { return frmPreviousConfinementCharges::open(p); });
    registerForm(forms::frmEmployeesCharging, [](const QVariantMap&) {
        frmEmployeesCharging form(shellWindow());
        suite::ui::execModal(&form);
        return QVariantMap{};
    });
    // The hospital-bill summary for the diet guide: AdmNo and HospNo in,
    // Valid out (true: show its "CDF" button).
    registerForm(forms::Check_CDF, [](const CdfInput& in) { return ValidResult{modCDF::Check_CDF(in.AdmNo, in.HospNo)}; });
    registerForm(forms::frmCdfViewing, [](const QVariantMap&) {
        frmCdfViewing form(shellWindow());
        suite::ui::execModal(&form);
        return QVariantMap{};
    });
}
