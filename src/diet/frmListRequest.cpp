/*
 * Lists the pending diet requests in a modal window and lets the user process one, accept the
 * nonchargeable ones together or print them. Toolbar commands, Esc and the title bar's close
 * button go through Toolbar1_ButtonClick, which picks the action by key and then refreshes the
 * pending alert. Double-click and Enter in the list go straight to ProcessSelectedRequest, which
 * reads its keys from the row's cells. The list is reloaded after a request was opened, so it
 * follows the database and not the dialog's outcome.
 */
#include "diet/frmListRequest.h"
#include "diet/DietForm.h"
#include "diet/DietQueries.h"
#include "diet/DietRules.h"
#include "diet/frmProcessRequest.h"

#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"
#include "core/modGlobals.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace dietary;
using suite::db::RecordSet;
using suite::ui::twipsToPixels;

namespace {
const QString kCaption = QStringLiteral("Change of Diet");
}

frmListRequest::frmListRequest(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListRequest"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Wide enough for whole names, diets and request times at the default font.
    setFixedSize(twipsToPixels(19200), twipsToPixels(7500));

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QList<std::tuple<QString, QString, QStyle::StandardPixmap>> buttons{
        {QStringLiteral("&Refresh"), QStringLiteral("REFRESH"), QStyle::SP_BrowserReload},
        {QStringLiteral("Prin&t"), QStringLiteral("PRINT"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("&Process"), QStringLiteral("PROCESS"), QStyle::SP_DialogOpenButton},
        {QStringLiteral("&Accept All"), QStringLiteral("ACCEPT"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("&Close"), QStringLiteral("close"), QStyle::SP_DialogCloseButton}};
    for (const auto& [caption, key, picture] : buttons) {
        QAction* action = Toolbar1->addAction(style()->standardIcon(picture), caption);
        // The key doubles as object name for button(), whose lookup is case-sensitive: the close
        // action is found as "close", not "CLOSE".
        action->setObjectName(key);
        // key = key copies the binding into the lambda: each action keeps its own key after the
        // button list is gone, and C++17 does not let a structured binding be captured by name
        // alone.
        connect(action, &QAction::triggered, this, [this, key = key] { Toolbar1_ButtonClick(key); });
    }

    auto* frame = new QGroupBox(QStringLiteral("Requests From Nursing"), this);
    frame->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Normal, true));
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: rgb(0,0,128); }"));
    lvwRequest = new QTreeWidget(frame);
    lvwRequest->setObjectName(QStringLiteral("lvwRequest"));
    lvwRequest->setRootIsDecorated(false);
    lvwRequest->setUniformRowHeights(true);
    // Child widgets inherit the group box's italic Arial, so the list is given the application
    // font back.
    lvwRequest->setFont(QApplication::font());
    lvwRequest->installEventFilter(this);
    // EntryID, column 7, has width 0 but is still needed: ProcessSelectedRequest reads it from
    // there.
    diet::setListColumns(lvwRequest,
                         {QStringLiteral("Request Time"), QStringLiteral("Room #"), QStringLiteral("Patient"), QStringLiteral("Diet"),
                          QStringLiteral("Specification"), QStringLiteral("Doctor"), QStringLiteral("Diagnosis"),
                          QStringLiteral("EntryID"), QStringLiteral("Idnum"), QStringLiteral("Hospnum"),
                          QStringLiteral("Diet Code")},
                         {2700, 1100, 3600, 3600, 2000, 2800, 3000, 0, 1440, 1440, 1440});
    auto* note = new QLabel(QStringLiteral("Note: Double-click on the request you want to process."), frame);
    note->setFont(QFont(QStringLiteral("Arial"), 9, QFont::Bold));
    note->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(lvwRequest);
    inner->addWidget(note);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(Toolbar1);
    layout->addWidget(frame);

    connect(lvwRequest, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*) { ProcessSelectedRequest(); });

    LoadRequests();
}

// Gives null for a key no action carries.
QAction* frmListRequest::button(const QString& key) const { return Toolbar1->findChild<QAction*>(key); }

bool frmListRequest::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lvwRequest && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ProcessSelectedRequest();
            // Stops the key here; passed on, it would reach the tree and could go on to the
            // dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmListRequest::LoadRequests()
{
    // Cleared before the query, so a failure shows an empty list rather than outdated requests.
    lvwRequest->clear();
    diet::trapped(QStringLiteral("frmListRequest.LoadRequests"), 10, [this] {
        const diet::WaitCursor hourglass;
        const RecordSet rs = diet::queries::pendingRequests(*session().dbMainConnection);
        for (int i = 0; i < rs.recordCount(); ++i) {
            auto* item = new QTreeWidgetItem(lvwRequest);
            auto text = [&](const char* column) { return rs.textAt(i, QString::fromLatin1(column)); };
            item->setText(0, RecordSet::displayText(rs.valueAt(i, QStringLiteral("TransDate"))));
            item->setText(1, text("RoomID"));
            item->setText(2, text("Patient"));
            item->setText(3, text("Diet"));
            item->setText(4, text("Specification"));
            item->setText(5, text("Doctor"));
            item->setText(6, text("Diagnosis"));
            const QVariant entry = rs.valueAt(i, QStringLiteral("EntryID"));
            // A null QVariant converts to 0, so null is tested first and gives an empty cell; an
            // EntryID of 57 gives "57".
            item->setText(7, entry.isNull() ? QString() : QString::number(entry.toLongLong()));
            item->setText(8, text("IdNum"));
            item->setText(9, text("HospNum"));
            item->setText(10, text("DietID"));
            const QString icon = diet::requestIconKey(rs.valueAt(i, QStringLiteral("Yes2")));
            // The icon's key is kept beside the picture, so the row's kind can be read back
            // without comparing icons.
            item->setData(0, Qt::UserRole, icon);
            item->setIcon(0, diet::requestIcon(icon));
        }
    });
}

void frmListRequest::ProcessSelectedRequest()
{
    QTreeWidgetItem* item = lvwRequest->currentItem();
    if (!item || !item->isSelected())
        return;
    // The order is entry, hospital number, admission: cells 7, 9, 8, not the order of the columns.
    frmProcessRequest::ProcessRequest(item->text(7), item->text(9), item->text(8), this);
    LoadRequests();
    // Runs after each opened request, however it ended; a call with no picked row returns before
    // this.
    diet::resumePendingMonitor();
}

// A failed run returns early and leaves the window open with the list as it was. After a
// successful run, or the answer No, the window closes.
void frmListRequest::AcceptAllRequests()
{
    const auto answer = suite::ui::message(QStringLiteral("This will accept all nonchargable requests as processed. ")
                                               + QStringLiteral("Do you wish to proceed?"),
                                           QMessageBox::Yes | QMessageBox::No, kCaption, QMessageBox::Question, this);
    if (answer == QMessageBox::Yes) {
        const bool done = diet::trapped(QStringLiteral("frmListRequest.AcceptAllRequests"), 20,
                                        [] { diet::queries::acceptAllRequests(currentConnection(), session().audit()); });
        if (!done)
            return;
        suite::ui::message(QStringLiteral("Requests has been accepted."), QMessageBox::Ok, QString(), QMessageBox::Information,
                           this);
    }
    accept();
}

void frmListRequest::PrintPendingMealCards()
{
    diet::trapped(QStringLiteral("frmListRequest.PrintPendingMealCards"), 10, [] {
        modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("PendingMealCard.rpt")),
                                {session().strHospitalName, session().strHospitalAddress});
        modGlobals::Show_Report(false, QStringLiteral("List of Pending Requests"));
    });
}

void frmListRequest::Toolbar1_ButtonClick(const QString& key)
{
    // Upper-casing lets "close" from the toolbar, reject() and closeEvent() match the CLOSE
    // branch. A key with no branch just refreshes the alert.
    const QString k = key.toUpper();
    if (k == QStringLiteral("REFRESH"))
        LoadRequests();
    else if (k == QStringLiteral("PRINT"))
        PrintPendingMealCards();
    else if (k == QStringLiteral("PROCESS"))
        ProcessSelectedRequest();
    else if (k == QStringLiteral("ACCEPT"))
        AcceptAllRequests();
    else if (k == QStringLiteral("CLOSE") && ConfirmClose(this))
        accept();
    // Reached after each command, a declined close included.
    diet::refreshPendingAlert();
}

// Esc asks the same question as the Close button. accept() does not pass through reject(), so a
// confirmed close cannot ask twice.
void frmListRequest::reject() { Toolbar1_ButtonClick(QStringLiteral("close")); }

void frmListRequest::closeEvent(QCloseEvent* event)
{
    event->ignore(); // closes only through the question's OK
    // If confirmed, accept() hides the window, so the ignored event does not keep it on screen.
    Toolbar1_ButtonClick(QStringLiteral("close"));
}

void frmListRequest::showModal(const NoInput&)
{
    frmListRequest window(shellWindow());
    suite::ui::execModal(&window);
}
