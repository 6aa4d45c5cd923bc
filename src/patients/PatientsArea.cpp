/*
 * Registers the frmMGHList window under its form name, to open modally over the shell window.
 */
#include "patients/PatientsArea.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "patients/frmMGHList.h"

void registerPatientsArea()
{
    dietary::registerForm(dietary::forms::frmMGHList, [](const dietary::NoInput&) { frmMGHList::ShowModal(dietary::shellWindow()); });
}
