/*
 * Ties the registered names of the maintenance windows to the functions that open them. After
 * registerAdminArea() has run, a request by name reaches a modal form built for that call, the one
 * dietitian window that stays open beside the others, or the password gate, which takes input and
 * hands back a result.
 */
#include "admin/AdminArea.h"

#include "admin/frmBuildDietList.h"
#include "admin/frmBuildDietRemarks.h"
#include "admin/frmBuildDietType.h"
#include "admin/frmBuildDietitian.h"
#include "admin/frmBuildRoom.h"
#include "admin/frmDeletePassword.h"
#include "admin/frmUserUpdate.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "suite/ui/Dialogs.h"

#include <QPointer>

namespace {

using namespace dietary::admin;

// A modal form made afresh for each opening.
template <class Form>
void modal(const dietary::NoInput&)
{
    Form form(dietary::shellWindow());
    suite::ui::execModal(&form);
}

// The dietitian editor is modeless and single: opening it again brings the
// open window to the front.
void showDietitians(const dietary::NoInput&)
{
    // The QPointer turns null by itself when closing destroys the window, so the next call builds
    // a new one instead of touching a deleted object.
    static QPointer<frmBuildDietitian> open;
    if (!open) {
        open = new frmBuildDietitian(dietary::shellWindow());
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
}

dietary::PasswordGateResult showPasswordGate(const dietary::PasswordGateInput& input)
{
    frmDeletePassword gate(dietary::shellWindow());
    // GetForm goes in before run(), and DeleteOK is read after it, while the gate still exists.
    gate.GetForm = input.GetForm;
    gate.run();
    return {gate.DeleteOK};
}

} // namespace

void registerAdminArea()
{
    namespace names = dietary::forms;
    dietary::registerForm(names::frmBuildDietType, modal<frmBuildDietType>);
    dietary::registerForm(names::frmBuildDietRemarks, modal<frmBuildDietRemarks>);
    dietary::registerForm(names::frmBuildDietitian, showDietitians);
    dietary::registerForm(names::frmBuildRoom, modal<frmBuildRoom>);
    dietary::registerForm(names::frmBuildDietList, modal<frmBuildDietList>);
    dietary::registerForm(names::frmDeletePassword, showPasswordGate);
    dietary::registerForm(names::frmUserUpdate, modal<frmUserUpdate>);
}
