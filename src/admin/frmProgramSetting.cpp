/*
 * Shows four program switches as check boxes and stores them together. The constructor reads the
 * stored values into the boxes, and save writes all four back in one call. Closing goes through
 * done, since reject is overridden to do nothing.
 */
#include "admin/frmProgramSetting.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "core/AppErrors.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QPushButton>

namespace dietary::admin {

using suite::ui::twips;

frmProgramSetting::frmProgramSetting(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmProgramSetting"));
    setWindowTitle(QStringLiteral("Program Settings"));
    setFixedSize(twips(0, 0, 4800, 3000).size());

    // Builds one check box per row, 450 twips apart: row 3 sits at 240 + 3 * 450 = 1590 twips from
    // the top.
    auto box = [this](const char* name, const char* caption, int row) {
        auto* b = new QCheckBox(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(360, 240 + row * 450, 4000, 360));
        return b;
    };
    chkUpdateDiet = box("chkUpdateDiet", "AllowUpdateDiet", 0);
    chkViewResults = box("chkViewResults", "AllowViewResults", 1);
    chkAllowHMORate = box("chkAllowHMORate", "isAllowedHMORate", 2);
    chkShowAgent = box("chkShowAgent", "isAllowShowAgentDietUpdate", 3);

    cmdSave = new QPushButton(QStringLiteral(" Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(twips(1800, 2280, 1320, 450));
    cmdSave->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral(" Cancel"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips(3240, 2280, 1320, 450));
    cmdClose->setAutoDefault(false);
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    // Calls done directly, because reject would leave the window open.
    connect(cmdClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    try {
        // The result is optional; when nothing is stored, the boxes keep their unticked start
        // state.
        if (const auto stored = readProgramSwitches(currentConnection())) {
            chkUpdateDiet->setChecked(stored->AllowUpdateDiet);
            chkViewResults->setChecked(stored->AllowViewResults);
            chkAllowHMORate->setChecked(stored->IsAllowedHMORate);
            chkShowAgent->setChecked(stored->IsAllowShowAgentDietUpdate);
        }
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), QStringLiteral("frmProgramSetting.Form_Load"), 10);
    }
}

void frmProgramSetting::save()
{
    try {
        // The four values are passed by position and are all bool, so a swapped pair would still
        // compile but store the wrong switches. Keep them in the order the query expects: diet
        // update, view results, HMO rate, show agent.
        saveProgramSwitches(currentConnection(), {chkUpdateDiet->isChecked(), chkViewResults->isChecked(), chkAllowHMORate->isChecked(),
                             chkShowAgent->isChecked()});
    } catch (const suite::db::DbError& e) {
        suite::ui::message(e.description(), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
        // On failure the window stays open with the ticks unchanged, so the user can try again.
        return;
    }
    suite::ui::message(
        QStringLiteral("Settings has been successfully saved.  Restart module in order for new settings to take effect."),
        QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
    // Reached only after a successful write, so Accepted means the switches were stored.
    done(QDialog::Accepted);
}

// QDialog calls this when Escape is pressed; the empty body makes that key do nothing.
void frmProgramSetting::reject()
{
    // No control box: Cancel closes the window.
}

} // namespace dietary::admin
