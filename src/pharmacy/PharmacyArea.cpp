/*
 * Connects the pharmacy request form to the rest of the program. Registration installs two
 * callbacks: one closes the open form on a program reset, the other answers the menu entry. That
 * handler checks for an admission number, runs the gate, shows its notices and then opens the
 * form, reporting through ValidResult whether it opened.
 */
#include "pharmacy/PharmacyArea.h"
#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "pharmacy/PharmacyRules.h"
#include "pharmacy/frmPHEntry.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"

void registerPharmacyArea()
{
    dietary::onProgramReset([] { frmPHEntry::closeInstance(); });
    // "Pharmacy Request" of the patient pop-up: the gate, then the form.
    dietary::registerForm(dietary::forms::mnuPharmacyRequest, [](const dietary::PatientInput& input) {
        const QString idNum = input.IdNum.trimmed();
        if (idNum.isEmpty()) {
            suite::ui::message(QStringLiteral("Please select a patient first."), QMessageBox::Ok, QStringLiteral("Message"),
                               QMessageBox::Information, dietary::shellWindow());
            return dietary::ValidResult{false};
        }
        pharmacy::GateVerdict verdict;
        try {
            verdict = pharmacy::runGate(idNum);
        } catch (const suite::db::DbError& e) {
            dietary::ShowApplicationError(e.description(), QStringLiteral("frmDietary.mnuPharmacyRequest_Click"), 10);
            return dietary::ValidResult{false};
        }
        // Shown before the verdict is acted on, so notices appear whether or not the form may
        // open.
        for (const auto& notice : verdict.notices)
            suite::ui::message(notice.text, QMessageBox::Ok, notice.title,
                               notice.icon == pharmacy::GateNotice::Icon::Information ? QMessageBox::Information
                                                                                      : QMessageBox::Warning,
                               dietary::shellWindow());
        // The && keeps the form from being opened when the gate refuses; a null result from open
        // also counts as not opened.
        const bool opened = verdict.open && frmPHEntry::open(idNum) != nullptr;
        return dietary::ValidResult{opened};
    });
}
