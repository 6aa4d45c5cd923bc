/*
 * Runs the editor for dietitians, adding an active mark to the code and name handled through
 * CodeTableEditor. LoadRecord fills all three from one query, and Save sends them back together
 * with the state of chkNew. Both the first showing and a later return to the window end in the
 * same reload of the list.
 */
#include "admin/frmBuildDietitian.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "core/AppErrors.h"
#include "core/modGlobals.h"
#include "suite/components/SuiteComponents.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace dietary::admin {

frmBuildDietitian::frmBuildDietitian(QWidget* parent)
    : CodeTableEditor({"frmBuildDietitian", QStringLiteral("Build Dietitian"), QStringLiteral("Dietitian"),
                       QStringLiteral("Description:")},
                      parent)
{
    QWidget* entry = txtCode->parentWidget();
    chkNew = new QCheckBox(QStringLiteral("New Dietitian"), entry);
    chkNew->setObjectName(QStringLiteral("chkNew"));
    // Placed 12 pixels right of the code box, then widened by 40 pixels for the longer caption: a
    // code box 80 wide gives a check box 120 wide.
    chkNew->setGeometry(txtCode->geometry().translated(txtCode->width() + 12, 0).adjusted(0, 0, 40, 0));
    // Only code can change this mark, because Save relies on it to tell a new dietitian from an
    // existing one.
    chkNew->setEnabled(false);
    lblStatus = new QLabel(QStringLiteral("Status:"), entry);
    lblStatus->setGeometry(suite::ui::twips(240, 1380, 1400, 300));
    chkActive = new QCheckBox(QStringLiteral("Active "), entry);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkActive->setGeometry(suite::ui::twips(1680, 1350, 1800, 330));
    txtName->setMaxLength(100);
    Ovalix::KeyPress().Attach(txtName);
    LoadList();
    setColumnWidths({0, 1500, 6000});
}

suite::db::RecordSet frmBuildDietitian::listRows(const QString& search) { return listDietitians(currentConnection(), search); }

// Shares the reload with reactivated, so both ways into the window show the same state.
void frmBuildDietitian::firstShown() { reactivated(); }

void frmBuildDietitian::reactivated()
{
    // Returns to the list tab as well, so an entry that was open is no longer in front.
    selectTab(0);
    LoadList();
}

void frmBuildDietitian::New() { startNewEntry(kAutoCode, false); }

void frmBuildDietitian::LoadRecord(const QString& code)
{
    guarded("LoadRecord", [&] {
        const std::optional<CodeRecord> row = findDietitian(currentConnection(), code);
        // A code without a row ends the load before any field is touched, so no half-filled entry
        // appears.
        if (!row) {
            say(QStringLiteral("Dietitian not found."), QMessageBox::Warning);
            return;
        }
        txtCode->setText(row->code);
        txtName->setText(row->name);
        chkActive->setChecked(row->active);
        showForEditing(txtName);
    });
}

void frmBuildDietitian::Save()
{
    if (txtName->text().isEmpty()) {
        say(QStringLiteral("Please enter dietitian name."), QMessageBox::Warning);
        return;
    }
    // A cleared entry (after a save) has no code to write under.
    if (txtCode->text().trimmed().isEmpty())
        return;
    // Taken before the save and used again for the message below.
    const bool isNew = chkNew->isChecked();
    QString savedCode;
    if (!guarded("cmdSave_Click", [&] {
            savedCode = saveDietitian(currentConnection(), isNew, txtCode->text(), modGlobals::ReplaceQuotes(txtName->text()), chkActive->isChecked());
        }))
        return;
    // The query returns an empty code for a duplicate, which is separate from a failure inside
    // guarded.
    if (savedCode.isEmpty()) {
        say(QStringLiteral("This dietitian is already in the list."), QMessageBox::Warning);
        return;
    }
    txtCode->setText(savedCode);
    entrySaved(isNew ? QStringLiteral("New entry has been added.") : QStringLiteral("Entry has been updated."));
}

} // namespace dietary::admin
