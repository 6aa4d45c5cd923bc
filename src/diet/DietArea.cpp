/*
 * Ties each diet window's name from core/FormNames.h to the static function that opens it, so that
 * code holding only the name can open the window through the form registry.
 */
#include "diet/DietArea.h"
#include "diet/frmClearPatient.h"
#include "diet/frmDischargeNotice.h"
#include "diet/frmDoctorMeal.h"
#include "diet/frmHistory.h"
#include "diet/frmListRequest.h"
#include "diet/frmPatientsDiet.h"
#include "diet/frmUpdate.h"

#include "core/FormNames.h"
#include "core/FormRegistry.h"

void registerDietArea()
{
    using namespace dietary;
    registerForm(forms::frmUpdate, &frmUpdate::showModal);
    registerForm(forms::frmHistory, &frmHistory::showModal);
    registerForm(forms::frmPrevDietHistory, &frmPrevDietHistory::showModal);
    registerForm(forms::frmPatientsDiet, &frmPatientsDiet::showModal);
    registerForm(forms::frmListRequest, &frmListRequest::showModal);
    // The only window here registered through showModeless; the other seven are opened through
    // their showModal.
    registerForm(forms::frmDoctorMeal, &frmDoctorMeal::showModeless);
    registerForm(forms::frmDischargeNotice, &frmDischargeNotice::showModal);
    registerForm(forms::frmClearPatient, &frmClearPatient::showModal);
}
