/*
 * Shows the walk-in register in a grid and starts the forms that work on it: the assessment entry
 * for the selected patient, and the registration form for a new or existing one. The full list and
 * the last-name search both prepare the grid and then bind fresh rows to it. The list is read
 * again after each of those forms and when the window becomes active; m_freshlyLoaded spares the
 * query when a load has just taken place.
 */
#include "assessment/frmPatientList.h"
#include "assessment/AssessmentListGrid.h"
#include "assessment/AssessmentQueries.h"
#include "assessment/frmCashWalkInPatient.h"

#include "core/AppErrors.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Shell.h"
#include "core/Program.h"
#include "suite/components/SuiteComponents.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using suite::ui::twips;

namespace {
const QStringList kHeadings{QStringLiteral("Hospnum #"), QStringLiteral(" LastName "), QStringLiteral(" FirstName    "),
                            QStringLiteral("MiddleName  "), QStringLiteral("Sex "), QStringLiteral("RegisterDate ")};
// The leading 0 is for column 0, so the data starts at column 1, as selectedPatient reads it. The
// nine widths after it equal in number the columns the register query selects.
const QList<int> kWidths{0, 1200, 2500, 2000, 2000, 1000, 1700, 1000, 500, 2000};
} // namespace

frmPatientList::frmPatientList(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmPatientList"));
    setWindowTitle(QStringLiteral("  Registered Walk-in patients"));
    setFixedSize(suite::ui::twipsToPixels(11400), suite::ui::twipsToPixels(7400));

    auto* header = new QLabel(QStringLiteral("Registered Outpatients    "), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setGeometry(twips(120, 90, 6000, 400));
    QFont big = header->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    header->setFont(big);

    auto* lblSearch = new QLabel(QStringLiteral("Search LastName"), this);
    lblSearch->setGeometry(twips(120, 600, 1600, 300));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setGeometry(twips(1740, 570, 3500, 330));
    txtSearch->setMaxLength(60);
    cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(twips(5340, 540, 1100, 390));
    // Enter in the search box is handled by eventFilter; an auto-default button could otherwise
    // answer to it as well.
    cmdSearch->setAutoDefault(false);

    chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"), this);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    chkCurrent->setChecked(true);
    chkCurrent->setEnabled(false);
    chkCurrent->hide();

    auto* frame = new QGroupBox(QStringLiteral("Patient List"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(twips(120, 1050, 11160, 5500));
    grdTable = new AssessmentListGrid(frame);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setGeometry(twips(120, 300, 10920, 5080));

    const auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, 6750, 1700, 450));
        b->setAutoDefault(false);
        return b;
    };
    cmdSelect = button("cmdSelect", QStringLiteral("&Select"), 120);
    cmdEdit = button("cmdEdit", QStringLiteral("&Edit Register "), 1920);
    cmdRegister = button("cmdRegister", QStringLiteral("&Register New"), 3720);
    cmdRefresh = button("cmdRefresh", QStringLiteral("&Refresh"), 5520);
    cmdClose = button("cmdClose", QStringLiteral("&Close"), 9580);

    connect(cmdSearch, &QPushButton::clicked, this, &frmPatientList::cmdSearch_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmPatientList::cmdSelect_Click);
    // The index sent by the signal is dropped: a double click acts on the grid's selected row,
    // just as the button does.
    connect(grdTable, &QAbstractItemView::doubleClicked, this, &frmPatientList::cmdSelect_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmPatientList::cmdEdit_Click);
    connect(cmdRegister, &QPushButton::clicked, this, &frmPatientList::cmdRegister_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmPatientList::LoadPatientRegister);
    connect(cmdClose, &QPushButton::clicked, this, &frmPatientList::cmdClose_Click);
    txtSearch->installEventFilter(this);

    // Has to come after the grid is created. The flag it sets also keeps the first activation of
    // the window from running the query again.
    LoadPatientRegister();
}

void frmPatientList::prepareGrid() { grdTable->prepare(kHeadings, kWidths); }

void frmPatientList::LoadPatientRegister()
{
    // Prepared before the query, so after a database error the grid has its headings but no new
    // rows are bound to it.
    prepareGrid();
    try {
        grdTable->bind(std::make_shared<dietary::TypedRows>(charges::walkin::loadRegister(dietary::currentConnection())));
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmPatientList.LoadPatientRegister"), 10);
    }
    // Set after a failed load too, so the next activation does not repeat the query.
    m_freshlyLoaded = true;
}

void frmPatientList::cmdSearch_Click()
{
    // Unlike a full load, a search does not set m_freshlyLoaded, so a later activation can replace
    // its result with the whole register.
    prepareGrid();
    try {
        grdTable->bind(
            std::make_shared<dietary::TypedRows>(charges::walkin::searchRegister(dietary::currentConnection(), txtSearch->text())));
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmPatientList.cmdSearch_Click"), 10);
    }
}

void frmPatientList::changeEvent(QEvent* event)
{
    // Back from a form it opened (or from another window): the list again,
    // unless it has just been loaded.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        // One load pays for one activation. The flag is cleared after the call because
        // LoadPatientRegister sets it; clearing it first would make the next return to this window
        // skip its reload.
        if (!m_freshlyLoaded)
            LoadPatientRegister();
        m_freshlyLoaded = false;
    }
    QDialog::changeEvent(event);
}

bool frmPatientList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdSearch_Click();
            return true;
        }
        // Enter has been dealt with above, so it is not forwarded. A false result leaves the key
        // to the line edit.
        if (Ovalix::KeyPress::ForwardInUpperCase(watched, key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmPatientList::selectedPatient(QString& hospNum, QString& lastName, QString& firstName)
{
    const int row = grdTable->selectedRow();
    // Only the number is trimmed; the names are handed on as the grid holds them. When no patient
    // is selected, hospNum may have been changed already, but the names are untouched.
    hospNum = grdTable->cell(row, 1).trimmed();
    if (row < 0 || hospNum.isEmpty()) {
        suite::ui::message(QStringLiteral("No patient selected."), QMessageBox::Ok, QStringLiteral("Message"),
                           QMessageBox::Information, this);
        return false;
    }
    lastName = grdTable->cell(row, 2);
    firstName = grdTable->cell(row, 3);
    return true;
}

void frmPatientList::reloadAfterModal()
{
    // Sets the flag once more, so an activation that arrives after this call finds the list fresh.
    LoadPatientRegister();
}

void frmPatientList::cmdSelect_Click()
{
    QString hospNum, lastName, firstName;
    if (!selectedPatient(hospNum, lastName, firstName))
        return;
    // The entry assesses the walk-in picked here, also when the register was
    // shown by the out-patient lookup rather than the walk-in command.
    dietary::session().blnWalkInAssessment = true;
    dietary::showForm(dietary::forms::frmAssessment,
                      {.WalkIn = true, .HospNum = hospNum, .LastName = lastName, .FirstName = firstName});
    // The entry is modal for a walk-in, so this runs once it has closed.
    reloadAfterModal();
}

void frmPatientList::cmdEdit_Click()
{
    QString hospNum, lastName, firstName;
    if (!selectedPatient(hospNum, lastName, firstName))
        return;
    // The form lives on the stack, which works because execModal returns only when it is closed.
    // The number passed in puts it in edit mode.
    frmCashWalkInPatient form(hospNum, this);
    suite::ui::execModal(&form);
    reloadAfterModal();
}

void frmPatientList::cmdRegister_Click()
{
    // Puts the full list back behind the form, in place of a search result.
    LoadPatientRegister();
    frmCashWalkInPatient form(QString(), this);
    suite::ui::execModal(&form);
    reloadAfterModal();
}

void frmPatientList::cmdClose_Click()
{
    // Takes back the flag that cmdSelect_Click sets, so the session is not left in walk-in
    // assessment after Close.
    dietary::session().blnWalkInAssessment = false;
    reject();
}
