/*
 * Decides whether charge entry may open for an admission, and opens it through frmCharging::open
 * once no check objects. Both gates branch on the patient type and treat a non-empty billing date
 * as a closed account. Every refusal returns a default result, with or without a message, so the
 * caller can't tell from it which check stopped the charge.
 */
#include "charges/ChargeGates.h"

#include "charges/ChargesQueries.h"
#include "charges/frmCharging.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Session.h"
#include "core/clsDietGlobal.h"
#include "lookups/clsDietSearcher.h"
#include "lookups/clsOutpatientSearch.h"
#include "lookups/clsPatientLookups.h"
#include "suite/ui/Dialogs.h"

namespace charges {

bool Check_Clearance(const QString& idNum) { return labCleared(dietary::currentConnection(), idNum); }

namespace {

dietary::ChargingResult refuse(const QString& text, const QString& title = QString())
{
    suite::ui::message(text, QMessageBox::Ok, title, QMessageBox::Warning);
    return {};
}

} // namespace

dietary::ChargingResult PostCharge(const dietary::PostChargeInput& input)
{
    const QString& idNum = input.IdNum;
    const dietary::ChargingInput gateMode{.IdNum = idNum, .Listed = false, .Request = false};
    // Must stay ahead of the cash-basis and account checks, because receivable entry bypasses them
    // all.
    if (input.ReceivableEntry)
        return frmCharging::open(gateMode);
    // The cash-basis check runs only when the setting is on; a true answer ends the command with
    // no message from here.
    if (dietary::session().settings.IsActiveCashBasis && dietary::Check_CashBasis(idNum))
        return {};
    const QString& type = input.PatientType;
    if (type == QLatin1String("I")) {
        auto& searcher = dietary::objDietSearcher();
        // Inpatient() is read only after this lookup succeeds, as it describes the admission just
        // found.
        if (searcher.PatientListing(idNum, stInpatient, true)) {
            // Clearance is tested before the billing date, so a cleared admission is refused even
            // while its billing date is still empty.
            if (Check_Clearance(idNum))
                return refuse(QStringLiteral("Cannot post charges because the patient's account has already been closed. ")
                                  + QLatin1Char('\n') + QStringLiteral("Please contact BILLING DEPARTMENT for further instructions."),
                              QStringLiteral("Closed Bill"));
            if (!searcher.Inpatient().BillingDate().isEmpty())
                return refuse(QStringLiteral("Cannot post charges. The patient's account has been already closed. Please contact "
                                             "billing for further instructions."));
        }
    } else if (type == QLatin1String("C") || type == QLatin1String("W")) {
        return refuse(QStringLiteral("Cannot post charges. Please contact Billing for further instructions."));
    } else {
        // Any type other than "I", "C" or "W" lands here, not just "O". A registration that isn't
        // found does not stop the charge, unlike in PostChargeFromList.
        clsOutpatientSearch visit;
        if (visit.ValidatePatient(idNum) && !visit.BillingDate().isEmpty())
            return refuse(QStringLiteral("Cannot post charges. Patient's account has already been closed. Please contact Billing "
                                         "for further instructions."));
    }
    return frmCharging::open(gateMode);
}

dietary::ChargingResult PostChargeFromList(const dietary::PostChargeInput& input)
{
    const QString& idNum = input.IdNum;
    const QString& type = input.PatientType;
    if (type == QLatin1String("O")) {
        clsOutpatientSearch visit;
        if (!visit.ValidatePatient(idNum))
            return {};
        if (!visit.BillingDate().isEmpty())
            return refuse(QStringLiteral("Cannot post charges. Patient's account has already been closed."));
    } else if (type == QLatin1String("I")) {
        auto& searcher = dietary::objDietSearcher();
        // One combined condition: an admission that isn't found, or has no billing date, goes on
        // to the window.
        if (searcher.PatientListing(idNum, stInpatient, true) && !searcher.Inpatient().BillingDate().isEmpty())
            return refuse(QStringLiteral("Cannot post charges because the patiet's account is already closed."));
    } else {
        return {};
    }
    // Unlike the gate mode of PostCharge, list mode also passes the patient type on.
    return frmCharging::open({.IdNum = idNum, .PatientType = type, .Listed = true, .Request = false});
}

} // namespace charges
