/*
 * Shows the cash assessment lines in one modeless window, searches them by last name or reference,
 * and reprints or revokes the selected one. The full list is loaded when the window opens; Enter
 * in a search box replaces it with the matches, and the next other key in a box brings it back.
 * The grid holds the data each action needs, including hidden details such as the line's key. As
 * the list can be older than the database, a revoke relies on the database's answer and reloads
 * the list afterwards.
 */
#include "assessment/frmAssessStatus.h"
#include "assessment/AssessmentListGrid.h"
#include "assessment/AssessmentQueries.h"
#include "core/ChargeSlip.h"

#include "core/AppErrors.h"
#include "core/CommandRights.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace charges::assessment;
using suite::ui::twips;

// A QPointer turns null by itself when the window is deleted, which is how showModeless knows that
// it must build a new one.
QPointer<frmAssessStatus> frmAssessStatus::s_instance;

namespace {
// Grid columns the form reads.
constexpr int colIdNum = 1, colPatientName = 2, colItem = 4, colRefNum = 5, colStatus = 9, colHospNum = 11, colKey = 12;
const QList<int> kWidths{0, 0, 3700, 800, 3500, 1200, 700, 1200, 0, 1200, 0, 0};
} // namespace

// Keeps to one window: while it is open, a further call only brings it to the front, and the
// parent passed then is ignored.
frmAssessStatus* frmAssessStatus::showModeless(QWidget* parent)
{
    if (!s_instance) {
        s_instance = new frmAssessStatus(parent);
        // Closing deletes the window, so opening it again starts with a freshly loaded list.
        s_instance->setAttribute(Qt::WA_DeleteOnClose);
    }
    s_instance->show();
    s_instance->raise();
    s_instance->activateWindow();
    return s_instance;
}

// Builds the controls, connects them and loads the list last, because loading already needs the
// grid.
frmAssessStatus::frmAssessStatus(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAssessStatus"));
    setWindowTitle(QStringLiteral("  Cash Assessment Status"));
    setFixedSize(suite::ui::twipsToPixels(12600), suite::ui::twipsToPixels(7800));

    auto* lblLastname = new QLabel(QStringLiteral("Search by Lastname : "), this);
    lblLastname->setGeometry(twips(120, 150, 2060, 300));
    txtLastname = new QLineEdit(this);
    txtLastname->setObjectName(QStringLiteral("txtLastname"));
    txtLastname->setGeometry(twips(2200, 120, 2840, 330));
    auto* lblRefnum = new QLabel(QStringLiteral("Search by Refnum : "), this);
    lblRefnum->setGeometry(twips(5400, 150, 1800, 300));
    txtSearchRefnum = new QLineEdit(this);
    txtSearchRefnum->setObjectName(QStringLiteral("txtSearchRefnum"));
    txtSearchRefnum->setGeometry(twips(7200, 120, 2000, 330));

    grdTable = new AssessmentListGrid(this);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setGeometry(twips(120, 600, 12360, 6000));
    auto* hint = new QLabel(QStringLiteral("Double-click on the entry you want to be revoked."), this);
    hint->setObjectName(QStringLiteral("Label3"));
    hint->setGeometry(twips(120, 6680, 6000, 300));

    const auto button = [this](const char* name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, 7080, 1500, 450));
        // In a dialog, Enter would otherwise press an auto-default button; here Enter belongs to
        // the search boxes and the grid.
        b->setAutoDefault(false);
        return b;
    };
    cmdReport = button("cmdReport", QStringLiteral("Monthly Report"), 120);
    cmdReport->hide();
    cmdReprint = button("cmdReprint", QStringLiteral("Reprint "), 7800);
    cmdRevoke = button("cmdRevoke", QStringLiteral("&Revoke"), 9360);
    cmdClose = button("cmdClose", QStringLiteral("&Close"), 10920);
    // Both stay disabled until selectEntry runs on a press in the grid.
    cmdReprint->setEnabled(false);
    cmdRevoke->setEnabled(false);

    connect(cmdReprint, &QPushButton::clicked, this, &frmAssessStatus::cmdReprint_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmAssessStatus::cmdRevoke_Click);
    connect(cmdReport, &QPushButton::clicked, this, &frmAssessStatus::cmdReport_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(grdTable, &QAbstractItemView::pressed, this, &frmAssessStatus::selectEntry);
    // Enter in the grid bypasses the button, so its enabled state is tested here to keep the same
    // condition as a click.
    connect(grdTable, &AssessmentListGrid::enterPressed, this, [this] {
        if (cmdRevoke->isEnabled())
            cmdRevoke_Click();
    });
    // The filters let eventFilter see the keys before the boxes do.
    txtLastname->installEventFilter(this);
    txtSearchRefnum->installEventFilter(this);

    LoadAssessmentStatus();
}

frmAssessStatus::~frmAssessStatus()
{
    strHospNum.clear();
    strIdNum.clear();
    strPatientName.clear();
}

// Moves the focus to the grid so that Enter then reaches it and starts the revoke.
void frmAssessStatus::selectEntry()
{
    cmdReprint->setEnabled(true);
    cmdRevoke->setEnabled(true);
    grdTable->setFocus();
}

void frmAssessStatus::prepareGrid()
{
    grdTable->prepare({}, kWidths);
}

// Reports a database error itself instead of throwing, so the constructor, the key filter and the
// revoke carry on after a failed load.
void frmAssessStatus::LoadAssessmentStatus()
{
    // Painting is off while the grid is emptied and filled, and must be turned on again at the
    // end, after a database error too.
    grdTable->setUpdatesEnabled(false);
    prepareGrid();
    try {
        auto lines = std::make_shared<charges::StatusList>(loadStatus(dietary::currentConnection()));
        if (!lines->isEmpty())
            grdTable->bind(std::move(lines));
        // Set only once the read has worked; after a failure following a search, the next key in a
        // search box tries again.
        m_fullListShown = true;
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmAssessStatus.LoadAssessmentStatus"), 10);
    }
    grdTable->setUpdatesEnabled(true);
}

// The box passed in chooses both the query and the name given in an error message.
void frmAssessStatus::search(QLineEdit* box)
{
    grdTable->setUpdatesEnabled(false);
    prepareGrid();
    // Cleared before the query runs, so the next key restores the full list even when the search
    // fails.
    m_fullListShown = false;
    try {
        auto& c = dietary::currentConnection();
        auto lines = std::make_shared<charges::StatusList>(
            box == txtLastname ? searchStatusByLastName(c, box->text()) : searchStatusByRefnum(c, box->text()));
        // Taken now because the pointer is moved into the grid below and cannot be asked
        // afterwards.
        const bool found = !lines->isEmpty();
        // No hit still shows the columns' headings over the empty list.
        if (lines->fieldCount() > 0)
            grdTable->bind(std::move(lines));
        // An empty list leaves no entry to reprint or revoke.
        if (!found) {
            cmdReprint->setEnabled(false);
            cmdRevoke->setEnabled(false);
        }
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(),
                                      box == txtLastname ? QStringLiteral("frmAssessStatus.txtLastname_KeyPress")
                                                         : QStringLiteral("frmAssessStatus.txtSearchRefnum_KeyPress"),
                                      10);
    }
    grdTable->setUpdatesEnabled(true);
}

// Returning true keeps a key from the box and from the dialog; all other events go on to QDialog.
bool frmAssessStatus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtLastname || watched == txtSearchRefnum)) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* box = static_cast<QLineEdit*>(watched);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            search(box);
            return true;
        }
        // An apostrophe is swallowed: it neither enters the box nor brings back the full list.
        if (key->text() == QLatin1String("'"))
            return true;
        // Any other key shows the full list again; a full list already shown stays.
        if (!m_fullListShown)
            LoadAssessmentStatus();
    }
    // The key still reaches the box after a reload. Typing five letters after a search reloads
    // once, at the first, if that load succeeds.
    return QDialog::eventFilter(watched, event);
}

void frmAssessStatus::cmdReprint_Click()
{
    // The col constants count from 1, one more than the StatusList enum: colStatus is 9 and
    // StatusList::Status is 8.
    const QString status = grdTable->selectedCell(colStatus);
    const QString title = reprintTitle(status, grdTable->selectedCell(colRefNum));
    // The title doubles as the test for a selection, since reprintTitle is empty only for a status
    // that means no entry.
    if (title.isEmpty()) {
        suite::ui::message(QStringLiteral("No selected charge to be reprinted."), QMessageBox::Ok, QString(),
                           QMessageBox::Information, this);
        return;
    }
    charges::PrintChargeSlip(title, grdTable->selectedCell(colRefNum), grdTable->selectedCell(colIdNum).trimmed());
    // Takes back one override cursor; Qt does nothing here when none is set.
    QApplication::restoreOverrideCursor();
}

// Checks the status in the grid first to answer at once, asks for confirmation, and then lets the
// database decide.
void frmAssessStatus::cmdRevoke_Click()
{
    // Returns true when it has shown a message, which tells the caller to stop. Open and None give
    // false.
    const auto refuseByStatus = [this](EntryStatus status) {
        if (status == EntryStatus::Revoked) {
            suite::ui::message(QStringLiteral("Unable to Revoke. This assessment entry is already revoked."), QMessageBox::Ok,
                               QStringLiteral("Information"), QMessageBox::Warning, this);
            return true;
        }
        if (status == EntryStatus::Paid) {
            suite::ui::message(QStringLiteral("Unable to Revoke, this assessment entry is already paid"), QMessageBox::Ok,
                               QStringLiteral("Information"), QMessageBox::Warning, this);
            return true;
        }
        return false;
    };
    const int row = grdTable->selectedRow();
    const EntryStatus status = classifyStatus(grdTable->cell(row, colStatus));
    // A row needs both a status and a key; without the key there is nothing to name the line by in
    // the database.
    if (row < 0 || status == EntryStatus::None || grdTable->cell(row, colKey).trimmed().isEmpty()) {
        suite::ui::message(QStringLiteral("No selected assessment entry to be revoked."), QMessageBox::Ok, QString(),
                           QMessageBox::Information, this);
        return;
    }
    if (refuseByStatus(status))
        return;

    // Read before the question is asked, so the revoke and its audit line use the entry as it was
    // when the button was pressed.
    strPatientName = grdTable->cell(row, colPatientName).trimmed();
    strIdNum = grdTable->cell(row, colIdNum).trimmed();
    strHospNum = grdTable->cell(row, colHospNum).trimmed();
    // Description and reference for the audit remark, for example "Lunch (DT100)".
    const QString itemText = grdTable->cell(row, colItem) + QStringLiteral(" (") + grdTable->cell(row, colRefNum) + QLatin1Char(')');
    const QString key = grdTable->cell(row, colKey);

    if (suite::ui::message(QStringLiteral("Are you sure to revoke the assessment entry?"), QMessageBox::Yes | QMessageBox::No,
                           QString(), QMessageBox::Question, this)
        != QMessageBox::Yes)
        return;

    try {
        auto& c = dietary::currentConnection();
        const Audit audit = dietary::session().audit();
        if (revoke(c, {key, strHospNum, strIdNum, strPatientName, itemText}, audit)) {
            suite::ui::message(QStringLiteral("Assessment has been revoked."), QMessageBox::Ok, QString(),
                               QMessageBox::Information, this);
        } else {
            // Paid or revoked since the list was loaded: say which.
            refuseByStatus(classifyStatus(currentStatus(c, key)));
        }
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmAssessStatus.cmdRevoke_Click"), 40);
    } catch (const dietary::NoRight& e) {
        suite::ui::message(e.text, QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information, this);
    }
    // Reached after success, refusal by the database and error alike, so the list shows the
    // current state. The earlier returns changed nothing and skip it.
    LoadAssessmentStatus();
}

// Asks for a period and passes its begin and end dates, in that order, as the report's parameters.
void frmAssessStatus::cmdReport_Click()
{
    const dietary::ReportRangeResult period =
        dietary::showForm(dietary::forms::frmReportRange, {.Caption = QStringLiteral("Monthly OPD Charges")});
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("AssessmentCharges.rpt")),
                            {period.BeginDate, period.EndDate});
    modGlobals::Show_Report(false, QStringLiteral("Monthly OPD Charges"));
}
