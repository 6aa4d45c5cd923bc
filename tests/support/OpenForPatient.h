/*
 * Opens a form by trying three routes in order: a table of forms with a specific patient input,
 * then the registry for report commands, then opening by name alone. The first route that fits
 * ends the call. Some inputs are read from the session on each call, so the session must be set up
 * before a form is opened.
 */
#pragma once
// Opens any registered form by its name for one patient, handing it the
// input its own callers hand it: the sweeps over every registered window
// use it. A form that takes no patient opens with an empty input.
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Session.h"

#include <QHash>
#include <QString>
#include <functional>

namespace testing_support {

// These numbers do not change the session's selection. If another admission is selected there, the
// history form gets this idNum as AdmNum but the selected one as IdNum, so callers should keep the
// two in step.
struct SweepPatient {
    QString idNum;
    QString hospNum;
};

inline void showFormForPatient(const QString& name, const SweepPatient& patient)
{
    namespace forms = dietary::forms;
    using dietary::showForm;
    // The forms that read the patient list's selection take it from there.
    const QString selected = dietary::session().selectedAdmission.idNum();
    // Patient type and the receivable flag come from the session at this moment; both charge
    // entries below share the same input.
    const dietary::PostChargeInput charge{patient.idNum, dietary::session().GetPatientType,
                                          dietary::session().blnReceivableEntry};
    const dietary::PatientInput both{patient.idNum, patient.hospNum};
    // Builds every entry on each call but runs at most one. The lambdas capture locals by
    // reference, which works because the chosen one is called before this function returns; they
    // must not be stored for later.
    const QHash<QString, std::function<void()>> withPatient{
        {forms::frmUpdate.name, [&] { showForm(forms::frmUpdate, {.Listed = true, .AdmNum = selected}); }},
        {forms::frmHistory.name,
         [&] { showForm(forms::frmHistory, {.Listed = true, .AdmNum = patient.idNum, .IdNum = selected}); }},
        {forms::frmPatientsDiet.name, [&] { showForm(forms::frmPatientsDiet, {.IdNum = selected}); }},
        {forms::frmPrevDietHistory.name, [&] { showForm(forms::frmPrevDietHistory, both); }},
        {forms::frmClearPatient.name, [&] { showForm(forms::frmClearPatient, both); }},
        {forms::frmNutritionalCarePlanNew.name, [&] { showForm(forms::frmNutritionalCarePlanNew, both); }},
        {forms::frmNutritionalCarePlan.name, [&] { showForm(forms::frmNutritionalCarePlan, both); }},
        {forms::frmDietaryInstructions.name, [&] { showForm(forms::frmDietaryInstructions, both); }},
        {forms::frmViewLabResults.name, [&] { showForm(forms::frmViewLabResults, both); }},
        {forms::frmTubeFeeding.name, [&] { showForm(forms::frmTubeFeeding, both); }},
        {forms::frmDietGuide.name, [&] { showForm(forms::frmDietGuide, both); }},
        {forms::PostCharge.name, [&] { showForm(forms::PostCharge, charge); }},
        {forms::PostChargeFromList.name, [&] { showForm(forms::PostChargeFromList, charge); }},
        {forms::frmCharging.name, [&] { showForm(forms::frmCharging, {.IdNum = patient.idNum, .Listed = true}); }},
        {forms::frmPostedCharges.name, [&] { showForm(forms::frmPostedCharges, both); }},
        {forms::frmReprint.name, [&] { showForm(forms::frmReprint, both); }},
        {forms::frmPreviousConfinementCharges.name, [&] { showForm(forms::frmPreviousConfinementCharges, {.AdmNum = patient.idNum}); }},
        {forms::frmAssessment.name,
         [&] {
             // Only the walk-in flag comes from the session. The name fields are not listed and so
             // keep their defaults.
             showForm(forms::frmAssessment, {.WalkIn = dietary::session().blnWalkInAssessment,
                                             .IdNum = patient.idNum,
                                             .HospNum = patient.hospNum});
         }},
        {forms::mnuPharmacyRequest.name, [&] { showForm(forms::mnuPharmacyRequest, both); }},
        {forms::Check_CDF.name, [&] { showForm(forms::Check_CDF, {.AdmNo = patient.idNum, .HospNo = patient.hospNum}); }},
    };
    // Finding the entry first keeps an unknown name from reaching an empty std::function, which
    // would throw when called.
    if (const auto open = withPatient.constFind(name); open != withPatient.constEnd()) {
        (*open)();
        return;
    }
    // Report commands are recognised by their registered input type instead of by name, so a newly
    // registered one gets the patient without an entry in the table. The lookup is tested first
    // because a name may have no registration.
    const auto form = dietary::registeredForm(name);
    if (form && form->input == typeid(dietary::ReportCommandInput)) {
        showForm(forms::reportCommand(name), {.IdNum = patient.idNum});
        return;
    }
    // Reached by names that are neither in the table nor report commands. A form that needs a
    // patient must therefore be added above, or it opens here without one.
    dietary::showFormByName(name);
}

} // namespace testing_support
