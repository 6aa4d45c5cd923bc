#include "assessment/AssessmentArea.h"
#include "assessment/frmAssessStatus.h"
#include "assessment/frmAssessment.h"
#include "assessment/frmPatientList.h"

#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"


void registerAssessmentArea()
{
    dietary::registerForm(dietary::forms::frmAssessment, &charges::frmAssessment::open);
    dietary::registerForm(dietary::forms::frmAssessStatus,
                          [](const dietary::NoInput&) { frmAssessStatus::showModeless(dietary::shellWindow()); });
    // The walk-in register; the out-patient lookup shows it too, with the
    // number it looked up. It hands nothing back.
    dietary::registerForm(dietary::forms::frmPatientList, [](const dietary::WalkInRegisterInput& input) {
        frmPatientList form(dietary::shellWindow());
        form.setPatientRecord(input.PatientRecord);
        suite::ui::execModal(&form);
        return dietary::WalkInRegisterResult{form.Valid(), form.ResultCode()};
    });
}
