/*
 * Runs the editor for diet remarks on top of CodeTableEditor, with a list on tab 0 and an entry
 * form on tab 1. New and Edit fill the entry form and set m_new, then Save hands the code, the
 * text and the active mark to saveDietRemark. That query never receives m_new, which only chooses
 * the confirmation message. Edit copies its values from the selected table row instead of querying
 * again, so the column order of the list matters to it.
 */
#include "admin/frmBuildDietRemarks.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "core/AppErrors.h"
#include "core/modGlobals.h"
#include "suite/ui/EnterMovesFocus.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace dietary::admin {

frmBuildDietRemarks::frmBuildDietRemarks(QWidget* parent)
    : CodeTableEditor({"frmBuildDietRemarks", QStringLiteral("Build Diet Remarks"), QStringLiteral("Diet Remarks"),
                       QStringLiteral("Remarks:")},
                      parent)
{
    setSearchStyle(SearchStyle::EveryChangeAsTyped);
    // No key handling of their own: Enter neither opens a row nor moves on.
    grdTable->setProperty(dietary::kKeepsEnter, false);
    keepEnter(txtName);
    txtName->setMaxLength(255);

    chkActive = new QCheckBox(QStringLiteral("Active"), txtName->parentWidget());
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkActive->setGeometry(suite::ui::twips(1680, 1350, 1800, 330));

    QWidget* listing = tabBuild->widget(0);
    cmdEditList = new QPushButton(QStringLiteral("&Edit"), listing);
    cmdEditList->setObjectName(QStringLiteral("cmdEditList"));
    cmdEditList->setGeometry(suite::ui::twips(5760, 5040, 1320, 400));
    // With auto-default off, Enter in the dialog does not click this button.
    cmdEditList->setAutoDefault(false);
    cmdList = new QPushButton(QStringLiteral("List"), listing);
    cmdList->setObjectName(QStringLiteral("cmdList"));
    cmdList->setGeometry(suite::ui::twips(7200, 5040, 1320, 400));
    cmdList->setAutoDefault(false);
    // Shortens the table by a third of an inch (480 of 1440 twips) to make room for the two
    // buttons.
    grdTable->setFixedHeight(grdTable->height() - suite::ui::twipsToPixels(480));
    connect(cmdEditList, &QPushButton::clicked, this, [this] { Edit(); });
    connect(cmdList, &QPushButton::clicked, this, [this] {
        selectTab(0);
        LoadList();
    });
    // Drops every connection from cmdRefresh to this window. It has to come before the connect
    // below, which would otherwise be removed as well.
    disconnect(cmdRefresh, nullptr, this, nullptr);
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        selectTab(0);
        LoadList();
    });
    // Virtual calls made from here reach this class's overrides; from the base constructor they
    // would not.
    LoadList();
}

suite::db::RecordSet frmBuildDietRemarks::listRows(const QString& search) { return listDietRemarks(currentConnection(), search); }

// Column 3 gets width 0 but still carries the status text that Edit reads.
void frmBuildDietRemarks::afterList() { setColumnWidths({0, 800, 6500, 0}); }

void frmBuildDietRemarks::New()
{
    m_new = true;
    // Clearing comes first so that the defaults set below remain.
    ClearEntry();
    chkActive->setChecked(true);
    selectTab(1);
    txtCode->setEnabled(false);
    txtCode->setText(kAutoCode);
    txtName->setFocus();
}

void frmBuildDietRemarks::Edit()
{
    const int row = grdTable->currentRow();
    if (row < 0 || currentCode().isEmpty())
        return;
    auto cell = [&](int column) {
        // item() returns null for a cell that was never filled, which is read here as empty text.
        const QTableWidgetItem* item = grdTable->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    txtCode->setText(cell(1));
    txtName->setText(cell(2));
    const QString status = cell(3);
    // Accepts both word and number forms: "True", "1" and "-1" tick the box, while "False", "0"
    // and an empty cell convert to 0 and leave it clear.
    chkActive->setChecked(status.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || status.toDouble() != 0.0);
    m_new = false;
    selectTab(1);
    txtName->setFocus();
}

void frmBuildDietRemarks::Save()
{
    if (txtName->text().isEmpty()) {
        say(QStringLiteral("Please enter department name."), QMessageBox::Warning);
        return;
    }
    // A cleared entry (after a save) has no code to write under.
    if (txtCode->text().trimmed().isEmpty())
        return;
    QString savedCode;
    // If the guarded call reports failure, the entry stays as typed and m_new keeps its value.
    if (!guarded("cmdSave_Click",
                 [&] { savedCode = saveDietRemark(currentConnection(), txtCode->text(), modGlobals::ReplaceQuotes(txtName->text()), chkActive->isChecked()); }))
        return;
    // An empty code is how the query reports a duplicate.
    if (savedCode.isEmpty()) {
        say(QStringLiteral("This remark is already in the list."), QMessageBox::Warning);
        return;
    }
    txtCode->setText(savedCode);
    // The message is chosen before m_new is reset, since it depends on the old value.
    const QString message = m_new ? QStringLiteral("New entry has been added.") : QStringLiteral("Remarks entry has been Updated.");
    m_new = false;
    entrySaved(message);
}

void frmBuildDietRemarks::Cancel() { selectTab(0); }

void frmBuildDietRemarks::Close() { done(QDialog::Accepted); }

} // namespace dietary::admin
