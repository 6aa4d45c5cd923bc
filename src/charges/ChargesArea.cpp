/*
 * Binds the form keys of the charges area to the code that opens them, so a window can be reached
 * by key through the form registry. A handler is either a function taken as it stands or a small
 * lambda wrapped around a dialog or a check. Registration itself opens nothing, and a key has no
 * charges handler until this has run.
 */
#include "charges/ChargesArea.h"

#include "charges/ChargeGates.h"
#include "charges/frmCdfViewing.h"
#include "charges/frmCharging.h"
#include "charges/frmEmployeesCharging.h"
#include "charges/frmPostedCharges.h"
#include "charges/frmPreviousConfinementCharges.h"
#include "charges/frmReprint.h"
#include "charges/modCDF.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"

void registerChargesArea()
{
    using namespace dietary;
    using namespace charges;
    registerForm(forms::PostCharge, &PostCharge);
    registerForm(forms::PostChargeFromList, &PostChargeFromList);
    registerForm(forms::frmCharging, &frmCharging::open);
    registerForm(forms::frmPostedCharges, &frmPostedCharges::open);
    registerForm(forms::frmReprint, &frmReprint::open);
    registerForm(forms::frmPreviousConfinementCharges, &frmPreviousConfinementCharges::open);
    // The window lives on the lambda's stack, so it must run modally: shown without blocking, it
    // would be destroyed on return.
    registerForm(forms::frmEmployeesCharging, [](const NoInput&) {
        frmEmployeesCharging form(shellWindow());
        suite::ui::execModal(&form);
    });
    // The hospital-bill summary for the diet guide: AdmNo and HospNo in,
    // Valid out (true: show its "CDF" button).
    registerForm(forms::Check_CDF, [](const CdfInput& in) { return ValidResult{modCDF::Check_CDF(in.AdmNo, in.HospNo)}; });
    registerForm(forms::frmCdfViewing, [](const NoInput&) {
        frmCdfViewing form(shellWindow());
        suite::ui::execModal(&form);
    });
}
