/*
 * Maintains the diets: the common editor window gains boxes for description, type, class, status
 * and paper colour. A row chosen in the list is loaded through the diet searcher plus a second
 * query for colour and class, and Save() gathers the boxes into one DietEntry, checks it and
 * writes it. The code box steers this: it holds "NEW" or a diet's code while an entry is open, and
 * Save() writes nothing when it is empty. Two colour lists run in parallel, the visible one with
 * names and the hidden one with codes, and must keep the same order.
 */
#include "admin/frmBuildDietList.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "admin/AdminRules.h"
#include "core/AppErrors.h"
#include "core/modGlobals.h"
#include "lookups/clsDietSearcher.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace dietary::admin {

using suite::ui::twips;

namespace {

QLineEdit* box(const char* name, QWidget* parent, const QRect& at, int maxLength, bool readOnly = false)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    // The limit also cuts text set from code, so a loaded value longer than the box allows is
    // shown, and later saved, shortened.
    b->setMaxLength(maxLength);
    b->setReadOnly(readOnly);
    return b;
}

QPushButton* picker(const char* name, QWidget* parent, const QRect& at)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(at);
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmBuildDietList::frmBuildDietList(QWidget* parent)
    : CodeTableEditor({"frmBuildDietList", QStringLiteral("  Build Diet List"), QStringLiteral("Diet List"),
                       QStringLiteral("Code:")},
                      parent)
{
    // Every change of the search text reloads the list here, including one made by code.
    setSearchStyle(SearchStyle::EveryChangeUpperCase);
    cmdClose->setText(QStringLiteral("Close"));
    cmdCancel->setText(QStringLiteral("&Cancel"));
    // The base class keeps no pointer to the entry tab, so it is reached through a box that lies
    // on it.
    QWidget* entry = txtCode->parentWidget();
    lblCode->clear();
    txtCode->setReadOnly(true);
    txtCode->setAccessibleName(QStringLiteral("Diet ID"));
    txtName->setMaxLength(100);
    txtName->installEventFilter(this);

    chkNew = new QCheckBox(QStringLiteral("New Diet"), entry);
    chkNew->setObjectName(QStringLiteral("chkNew"));
    chkNew->setGeometry(txtCode->geometry().translated(txtCode->width() + 12, 0));
    // The tick only displays the state: New() and showForEditing() set it, and Save() reads it to
    // choose between adding and updating.
    chkNew->setEnabled(false);

    lblRemark = new QLabel(QStringLiteral("Description:"), entry);
    lblRemark->setGeometry(twips(240, 1380, 1400, 300));
    txtRemark = box("txtRemark", entry, twips(1680, 1350, 6840, 330), 255);

    lblDietType = new QLabel(QStringLiteral("Diet Type:"), entry);
    lblDietType->setGeometry(twips(240, 1860, 1400, 300));
    txtDietTypeID = box("txtDietTypeID", entry, twips(1680, 1830, 1200, 330), 10);
    cmdDietType = picker("cmdDietType", entry, twips(2940, 1830, 420, 330));
    txtDietType = box("txtDietType", entry, twips(3420, 1830, 5100, 330), 60, true);

    lblDietClass = new QLabel(QStringLiteral("Classification:"), entry);
    lblDietClass->setGeometry(twips(240, 2340, 1400, 300));
    txtDietClassID = box("txtDietClassID", entry, twips(1680, 2310, 1200, 330), 10);
    cmdDietClass = picker("cmdDietClass", entry, twips(2940, 2310, 420, 330));
    txtDietClass = box("txtDietClass", entry, twips(3420, 2310, 5100, 330), 60, true);

    lblStatus = new QLabel(QStringLiteral("Status:"), entry);
    lblStatus->setGeometry(twips(240, 2820, 1400, 300));
    chkActive = new QCheckBox(QStringLiteral("Active "), entry);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    chkActive->setGeometry(twips(1680, 2790, 1800, 330));

    lblColor = new QLabel(QStringLiteral("Paper Color:"), entry);
    lblColor->setGeometry(twips(240, 3300, 1400, 300));
    cmbColor = new QComboBox(entry);
    cmbColor->setObjectName(QStringLiteral("cmbColor"));
    cmbColor->setGeometry(twips(1680, 3270, 3000, 330));
    cmbColorID = new QComboBox(entry);
    cmbColorID->setObjectName(QStringLiteral("cmbColorID"));
    // Editable so that it can hold a colour code that is not in the list; LoadRecord() relies on
    // this.
    cmbColorID->setEditable(true);
    cmbColorID->hide();
    // Choosing a name moves the hidden list to the same position, which is how Save() gets the
    // code.
    connect(cmbColor, &QComboBox::currentIndexChanged, this, [this](int index) { cmbColorID->setCurrentIndex(index); });

    for (QLineEdit* pickBox : {txtDietTypeID, txtDietClassID}) {
        // Enter in these two boxes starts a lookup in eventFilter(), so the shared rule must not
        // use it to move the focus.
        keepEnter(pickBox);
        pickBox->installEventFilter(this);
    }
    // The boxes added here come before Save and Cancel, in reading order.
    const QList<QWidget*> reading{txtName, txtRemark, txtDietTypeID, cmdDietType, txtDietType, txtDietClassID,
                                  cmdDietClass, txtDietClass, chkActive, cmbColor, cmdSave, cmdCancel};
    for (int i = 0; i + 1 < reading.size(); ++i)
        setTabOrder(reading[i], reading[i + 1]);
    connect(cmdDietType, &QPushButton::clicked, this, [this] { pickDietType(QString()); });
    connect(cmdDietClass, &QPushButton::clicked, this, [this] { pickDietClass(QString()); });

    // This class's listRows() is already in force in its own constructor, so the list can be
    // loaded here. The widths follow because the grid has no columns before the load.
    LoadList();
    // The description as wide as the diet's name.
    setColumnWidths({200, 1100, 3000, 3000});
    if (cmbColorID->currentText().trimmed().isEmpty())
        guarded("LoadCmbColor", [this] { LoadCmbColor(); });
}

suite::db::RecordSet frmBuildDietList::listRows(const QString& search) { return listDiets(currentConnection(), search); }

void frmBuildDietList::LoadCmbColor()
{
    const QList<DietColour> colours = dietColours(currentConnection());
    // Adding the first item to an empty combo box selects it and would signal the hidden list.
    // With signals blocked, both lists are filled pair by pair and then reset by hand, so that no
    // colour is chosen at the start.
    const QSignalBlocker block(cmbColor);
    for (const DietColour& c : colours) {
        cmbColor->addItem(c.name);
        cmbColorID->addItem(c.id);
    }
    cmbColor->setCurrentIndex(-1);
    cmbColorID->setCurrentIndex(-1);
    cmbColorID->setEditText(QString());
}

void frmBuildDietList::firstShown()
{
    selectTab(0);
    // Loads again at the first showing, so the list is current even if the window was built some
    // time earlier.
    LoadList();
}

void frmBuildDietList::ClearEntry()
{
    // Class, colour and status stay for the next diet.
    CodeTableEditor::ClearEntry();
    txtRemark->clear();
    txtDietTypeID->clear();
    txtDietType->clear();
}

void frmBuildDietList::New()
{
    ClearEntry();
    selectTab(1);
    chkNew->setChecked(true);
    // The placeholder keeps the code box filled, which lets Save() go on and makes Cancel() ask
    // before dropping the entry.
    txtCode->setText(QStringLiteral("NEW"));
    // LoadRecord() disables the name box for an existing diet, so it has to be opened again here.
    txtName->setEnabled(true);
    txtName->setFocus();
}

void frmBuildDietList::LoadRecord(const QString& code)
{
    guarded("LoadRecord", [&] {
        clsDietSearcher& searcher = objDietSearcher();
        if (!searcher.SearchListing(code, stDiet, false)) {
            // The list tab stays in front and the entry boxes keep their contents, since nothing
            // has been filled yet.
            say(QStringLiteral("Diet not found."), QMessageBox::Warning);
            return;
        }
        const clsDietSearch& diet = searcher.Diet();
        // The diet's fields go into the boxes before the type is looked up, because that second
        // search uses the same searcher object.
        txtCode->setText(diet.DietID());
        txtName->setText(diet.Diet());
        txtRemark->setText(diet.Remark());
        txtDietTypeID->setText(diet.DietTypeID());
        chkActive->setChecked(diet.Status() == QLatin1String("A"));
        if (const auto more = dietColourAndClass(currentConnection(), txtCode->text())) {
            const QSignalBlocker block(cmbColor);
            // The colour is found by its name; an empty or unlisted name gives -1, which shows no
            // colour.
            const int index = more->colour.isEmpty() ? -1 : cmbColor->findText(more->colour);
            cmbColor->setCurrentIndex(index);
            cmbColorID->setCurrentIndex(index);
            // Must follow setCurrentIndex(), which replaces the edit text. A diet whose colour is
            // not in the list thus has index -1 but keeps its stored code here, and saving it
            // again does not lose the colour.
            cmbColorID->setEditText(more->colourId);
            txtDietClassID->setText(more->classId);
            txtDietClass->setText(more->className);
        }
        // Emptied first, so a type code that is not found shows no name instead of that of the
        // diet loaded before.
        txtDietType->clear();
        if (searcher.SearchListing(txtDietTypeID->text(), stDietType, false))
            txtDietType->setText(searcher.DietType().DietType());
        // A disabled name also keeps warnUsedName() quiet, which would otherwise find the diet
        // itself.
        txtName->setEnabled(false);
        showForEditing(txtRemark);
    });
}

// The "..." button passes an empty text, and Enter in the code box passes what was typed. Code and
// name are set together from the found record so that they agree; when nothing is found or picked,
// both boxes and the focus stay as they were.
void frmBuildDietList::pickDietType(const QString& criteria)
{
    guarded("cmdDietType_Click", [&] {
        clsDietSearcher& searcher = objDietSearcher();
        if (searcher.SearchListing(criteria, stDietType, true)) {
            txtDietTypeID->setText(searcher.DietType().DietTypeID());
            txtDietType->setText(searcher.DietType().DietType());
            cmdSave->setFocus();
        }
    });
}

// Works like pickDietType() for the class boxes, whose code and name Save() both reads.
void frmBuildDietList::pickDietClass(const QString& criteria)
{
    guarded("cmdDietClass_Click", [&] {
        clsDietSearcher& searcher = objDietSearcher();
        if (searcher.SearchListing(criteria, stDietClass, true)) {
            txtDietClassID->setText(searcher.DietClass().DietClassID());
            txtDietClass->setText(searcher.DietClass().DietClass());
            cmdSave->setFocus();
        }
    });
}

void frmBuildDietList::warnUsedName()
{
    const QString name = txtName->text();
    if (name.isEmpty() || !txtName->isEnabled())
        return;
    // The message box takes the focus as well; the flag keeps eventFilter() from starting a second
    // check while this one runs.
    m_warning = true;
    guarded("txtName_LostFocus", [&] {
        // This is only a notice: the name stays in the box and Save() does not repeat the check.
        if (objDietSearcher().SearchListing(name, stDiet, false))
            say(QStringLiteral("Diet Name was already used."), QMessageBox::Information);
    });
    m_warning = false;
}

void frmBuildDietList::Save()
{
    if (txtName->text().isEmpty()) {
        say(QStringLiteral("Please enter diet short name."), QMessageBox::Warning);
        return;
    }
    // A cleared entry (after a save) has no code to write under.
    if (txtCode->text().trimmed().isEmpty())
        return;
    DietEntry entry;
    entry.isNew = chkNew->isChecked();
    entry.code = txtCode->text();
    entry.name = modGlobals::ReplaceQuotes(txtName->text());
    entry.description = txtRemark->text();
    entry.dietTypeId = txtDietTypeID->text();
    // The class code when the window holds one, else its name: the code is
    // what is stored.
    entry.dietClass = txtDietClassID->text().trimmed().isEmpty() ? txtDietClass->text().trimmed()
                                                                 : txtDietClassID->text().trimmed();
    entry.active = chkActive->isChecked();
    // Read as text and not by index, so a code set by LoadRecord() without a list position is
    // saved too.
    entry.colourId = cmbColorID->currentText();
    if (const QString missing = incompleteDietEntry(entry); !missing.isEmpty()) {
        say(missing, QMessageBox::Warning);
        return;
    }
    // After a database error or a missing right the boxes stay filled, so the user can correct the
    // entry and save again.
    if (!guarded("cmdSave_Click", [&] { saveDiet(currentConnection(), entry, session().audit().employee); }))
        return;
    entrySaved(entry.isNew ? QStringLiteral("New entry has been added.") : QStringLiteral("Entry has been updated."));
}

bool frmBuildDietList::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed, not consumed, so the box still handles its own loss of focus.
    // Leaving by Tab or by a click on another box starts the check.
    if (watched == txtName && event->type() == QEvent::FocusOut && !m_warning) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus taken by another window (a message box, a pick list) is not
        // leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            warnUsedName();
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtDietTypeID) {
                pickDietType(txtDietTypeID->text());
                // Consumed, so Enter does nothing beyond the lookup, whether or not a record was
                // picked.
                return true;
            }
            if (watched == txtDietClassID) {
                pickDietClass(txtDietClassID->text());
                return true;
            }
        }
    }
    // The base filter serves the search box and the grid; without this call, upper-case typing,
    // Down and Enter in the list would stop working.
    return CodeTableEditor::eventFilter(watched, event);
}

} // namespace dietary::admin
