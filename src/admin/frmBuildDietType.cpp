/*
 * Runs the editor for diet types by supplying CodeTableEditor with the list, find and save
 * queries. LoadRecord looks up one code and fills the entry, and Save writes it back. The chkNew
 * box is the flag that tells Save whether the entry is new.
 */
#include "admin/frmBuildDietType.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "core/AppErrors.h"
#include "core/modGlobals.h"
#include "suite/components/SuiteComponents.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTableWidget>

namespace dietary::admin {

frmBuildDietType::frmBuildDietType(QWidget* parent)
    : CodeTableEditor({"frmBuildDietType", QStringLiteral("Build Diet Type"), QStringLiteral("Diet Type"),
                       QStringLiteral("Description:")},
                      parent)
{
    chkNew = new QCheckBox(QStringLiteral("New "), txtCode->parentWidget());
    chkNew->setObjectName(QStringLiteral("chkNew"));
    // Same size as the code box and 12 pixels to its right: a box at x 100 with width 80 puts this
    // one at x 192.
    chkNew->setGeometry(txtCode->geometry().translated(txtCode->width() + 12, 0));
    // Disabled, so the user can read the mark but not change what Save takes from it.
    chkNew->setEnabled(false);
    txtName->setMaxLength(60);
    Ovalix::KeyPress().Attach(txtName);
    LoadList();
    setColumnWidths({0, 1500, 5500});
}

suite::db::RecordSet frmBuildDietType::listRows(const QString& search) { return listDietTypes(currentConnection(), search); }

void frmBuildDietType::firstShown()
{
    selectTab(0);
    LoadList();
}

void frmBuildDietType::New() { startNewEntry(kAutoCode, false); }

void frmBuildDietType::LoadRecord(const QString& code)
{
    guarded("LoadRecord", [&] {
        const std::optional<CodeRecord> row = findDietType(currentConnection(), code);
        // No row for the code leaves the entry fields as they were and does not switch to editing.
        if (!row) {
            say(QStringLiteral("Diet Type not found."), QMessageBox::Warning);
            return;
        }
        txtCode->setText(row->code);
        txtName->setText(row->name);
        showForEditing(txtName);
    });
}

void frmBuildDietType::Save()
{
    if (txtName->text().isEmpty()) {
        say(QStringLiteral("Please enter department name."), QMessageBox::Warning);
        return;
    }
    // A cleared entry (after a save) has no code to write under.
    if (txtCode->text().trimmed().isEmpty())
        return;
    // Read once, so the query and the confirmation message work from the same answer.
    const bool isNew = chkNew->isChecked();
    QString savedCode;
    if (!guarded("cmdSave_Click", [&] { savedCode = saveDietType(currentConnection(), isNew, txtCode->text(), modGlobals::ReplaceQuotes(txtName->text()),
                                                                     session().audit().employee); }))
        return;
    // An empty code back from the query means a duplicate; the typed entry stays for correction.
    if (savedCode.isEmpty()) {
        say(QStringLiteral("This diet type is already in the list."), QMessageBox::Warning);
        return;
    }
    // Shows the code the entry was stored under, in place of what the box held.
    txtCode->setText(savedCode);
    entrySaved(isNew ? QStringLiteral("New entry has been added.") : QStringLiteral("Entry has been updated."));
}

} // namespace dietary::admin
