/*
 * Edits the rights of one employee as a set of check boxes. openSearch runs the search dialog,
 * which writes the chosen ID and name into this form, and activate then loads the stored rights
 * and enables or disables the editing controls. The hidden txtEmpID is the shared state: loading
 * and saving both use it, and empty means nobody is chosen. The position of a box in rights is the
 * link to rightColumns, both when reading and when writing.
 */
#include "admin/frmUserSetting.h"

#include "admin/AdminQueries.h"
#include "admin/frmUserSearching.h"
#include "core/AppErrors.h"
#include "core/EmployeeRights.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/EnterMovesFocus.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dietary::admin {

using suite::ui::twips;

namespace {

// Object name and caption of one check box. The right it stands for comes only from its position
// in the table below.
struct RightBox {
    const char* name;
    const char* caption;
};

// The boxes of the rights, in rightColumns() order.
const RightBox kBoxes[] = {
    {"chkUpdate", "Update Diet"},         {"chkCharge", "PostCharge"},          {"chkViewDietlist", "View DietList"},
    {"chkOF", "OF Report"},               {"chkDailyCensus", "Daily Census"},   {"chkAdminCensus", "Admin Census"},
    {"chkViewResult", "View Result"},     {"chkBuildDiet", "BuildDietList"},    {"chkBuildType", "BuildDietType"},
    {"chkAllCharges", "ListAllCharges"},  {"chkReport", "Report"},              {"chkAssessEntry", "Assessment Entry"},
    {"chkAssessStatus", "Assessment Status"}, {"chkCancelCharges", "Cancel Charges"},
    {"chkReceivableEntry", "Receivable Entry"}};

} // namespace

frmUserSetting::frmUserSetting(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUserSetting"));
    setWindowTitle(QStringLiteral("  User Setting"));
    setFixedSize(twips(0, 0, 6600, 6300).size());

    lblSearch = new QLabel(QStringLiteral("Search Employee "), this);
    lblSearch->setGeometry(twips(240, 270, 1600, 300));
    txtSeach = new QLineEdit(this);
    txtSeach->setObjectName(QStringLiteral("txtSeach"));
    txtSeach->setGeometry(twips(1860, 240, 4500, 330));
    txtSeach->setMaxLength(60);
    txtSeach->setProperty(dietary::kKeepsEnter, true);
    txtSeach->installEventFilter(this);
    txtEmpID = new QLineEdit(this);
    txtEmpID->setObjectName(QStringLiteral("txtEmpID"));
    txtEmpID->setReadOnly(true);
    // Never shown; it keeps the ID that belongs to the visible name.
    txtEmpID->hide();
    txtEmpName = new QLineEdit(this);
    txtEmpName->setObjectName(QStringLiteral("txtEmpName"));
    txtEmpName->setGeometry(twips(1860, 660, 4500, 330));
    txtEmpName->setReadOnly(true);
    txtEmpName->setAccessibleName(QStringLiteral("Employee Name"));

    vkFrame1 = new QFrame(this);
    vkFrame1->setObjectName(QStringLiteral("vkFrame1"));
    vkFrame1->setFrameShape(QFrame::StyledPanel);
    vkFrame1->setGeometry(twips(240, 1140, 6120, 4260));
    const QStringList& columns = rightColumns();
    // Stops at the shorter of the two lists, so a column without a box entry, or the reverse, is
    // left out rather than read past the end.
    for (int i = 0; i < columns.size() && i < int(std::size(kBoxes)); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(kBoxes[i].caption), vkFrame1);
        box->setObjectName(QString::fromLatin1(kBoxes[i].name));
        // Eight boxes per column: index 9 goes to the right column at 120 + 1 * 450 = 570 twips.
        // Fifteen boxes leave the last place on the right, row 7, for "Select All".
        box->setGeometry(twips(i < 8 ? 180 : 3120, 120 + (i % 8) * 450, 2880, 360));
        // Append order has to follow the column order, since loading and saving match boxes to
        // rights by index.
        rights.append(box);
    }
    chkAll = new QCheckBox(QStringLiteral("Select All"), vkFrame1);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    // This box is not added to rights, so it is neither loaded nor saved.
    chkAll->setGeometry(twips(3120, 120 + 7 * 450, 2880, 360));
    // clicked fires on user action and not on setChecked, so only a real click changes the other
    // boxes.
    connect(chkAll, &QCheckBox::clicked, this, [this] {
        for (QCheckBox* box : rights)
            box->setChecked(chkAll->isChecked());
    });

    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setGeometry(twips(3480, 5580, 1320, 450));
    cmdSave->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips(5040, 5580, 1320, 450));
    cmdClose->setAutoDefault(false);
    // Reached by Enter in the search box; placed outside the window.
    cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(twips(7000, 240, 1000, 330));
    cmdSearch->setAutoDefault(false);

    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { openSearch(); });
    enterMovesFocus(this);
}

void frmUserSetting::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can get several show events; only the first one loads, so a later one does not
    // overwrite ticks in progress.
    if (m_shown)
        return;
    m_shown = true;
    activate();
}

void frmUserSetting::activate()
{
    // Runs for an empty ID too, so the boxes are refilled in either case.
    Fill_UserSettings(txtEmpID->text());
    const bool chosen = !txtEmpID->text().isEmpty();
    // Without a chosen employee, both Save and the whole frame of boxes are disabled.
    cmdSave->setEnabled(chosen);
    vkFrame1->setEnabled(chosen);
}

void frmUserSetting::Fill_UserSettings(const QString& EmpID)
{
    // Stays empty if the query fails, which unticks every box below.
    QList<bool> stored;
    try {
        stored = storedRights(currentConnection(), EmpID);
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), QStringLiteral("frmUserSetting.Fill_UserSettings"), 10);
    }
    // A right beyond the end of the stored list counts as not granted: with 15 boxes and 10 stored
    // values, boxes 10 to 14 are cleared.
    for (int i = 0; i < rights.size(); ++i)
        rights[i]->setChecked(i < stored.size() && stored[i]);
}

void frmUserSetting::openSearch()
{
    {
        // The inner block destroys the search dialog before the rights are loaded.
        frmUserSearching search(this);
        suite::ui::execModal(&search);
    }
    // Runs even when the search was closed without a choice, so the stored rights are loaded again
    // and unsaved ticks are lost.
    activate();
}

bool frmUserSetting::Save_UserSettings()
{
    // Collected in box order, the same order in which Fill_UserSettings reads them.
    QList<bool> ticks;
    for (QCheckBox* box : rights)
        ticks.append(box->isChecked());
    try {
        saveRights(currentConnection(), txtEmpID->text(), ticks);
        return true;
    } catch (const suite::db::DbError& e) {
        suite::ui::message(e.description(), QMessageBox::Ok, QString(), QMessageBox::NoIcon, this);
        // The error has already been shown here, so the caller only needs to stop.
        return false;
    }
}

void frmUserSetting::save()
{
    // The empty check comes first, so nothing is written without an employee; after a failed write
    // the window stays open.
    if (txtEmpID->text().isEmpty() || !Save_UserSettings())
        return;
    suite::ui::message(QStringLiteral("User Settings Successfully Saved! "), QMessageBox::Ok, QStringLiteral("Message"),
                       QMessageBox::Information, this);
    // done hides the dialog and sets its result, but the function carries on with the reload
    // below.
    done(QDialog::Accepted);
    // The signed-in employee's own rights take effect at once.
    if (session().objCurrentUser)
        Module1::Load_UserSetting(session().objCurrentUser->EmployeeCode());
}

bool frmUserSetting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSeach) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter opens the search dialog, which picks up the text of this box by itself.
                openSearch();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut
                   && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
            // Surrounding spaces go when the focus moves on, but not when another window is
            // activated.
            txtSeach->setText(txtSeach->text().trimmed());
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Escape ends up here through QDialog and is ignored; cmdClose and save call done instead.
void frmUserSetting::reject()
{
    // No control box: only Close closes the window.
}

} // namespace dietary::admin
