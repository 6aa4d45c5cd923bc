#include "app/AppForms.h"
#include "app/frmTransaction_UserValidation.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"

#include <QTextEdit>

namespace dietary {

void registerAppForms()
{
    // In "PostOrCancel" (true asks for remarks); out "blnUserVerifies",
    // "strUserCode_Transaction", "strUserName_Transaction" and "Remarks".
    registerForm(forms::frmTransaction_UserValidation, [](const QVariantMap& properties) {
        frmTransaction_UserValidation dialog(shellWindow());
        dialog.PostOrCancel = properties.value(QStringLiteral("PostOrCancel")).toBool();
        dialog.showModal();
        return QVariantMap{{QStringLiteral("blnUserVerifies"), dialog.blnUserVerifies},
                           {QStringLiteral("strUserCode_Transaction"), dialog.strUserCode_Transaction},
                           {QStringLiteral("strUserName_Transaction"), dialog.strUserName_Transaction},
                           {QStringLiteral("Remarks"), dialog.txtRemarks->toPlainText()}};
    });
}

} // namespace dietary
