/*
 * Registers a handler that runs the user validation dialog modally and returns its outcome as a
 * plain result, so callers need only the form's key.
 */
#include "app/AppForms.h"
#include "app/frmTransaction_UserValidation.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"

#include <QTextEdit>

namespace dietary {

void registerAppForms()
{
    registerForm(forms::frmTransaction_UserValidation, [](const UserValidationInput& input) {
        frmTransaction_UserValidation dialog(shellWindow());
        // Set before showModal(); the result is copied out while the dialog still exists.
        dialog.PostOrCancel = input.PostOrCancel;
        dialog.showModal();
        return UserValidationResult{dialog.blnUserVerifies, dialog.strUserCode_Transaction, dialog.strUserName_Transaction,
                                    dialog.txtRemarks->toPlainText()};
    });
}

} // namespace dietary
