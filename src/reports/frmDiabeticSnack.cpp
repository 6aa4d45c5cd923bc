/*
 * Lets the user edit the day's AM and PM snack remarks and print them as a report. ShowWindow
 * creates the window, fills it through Form_Load and shows it, or brings the open one forward.
 * Save cleans both texts, stores them, loads and shows the report, then closes; a database error
 * stops it after the first step that fails. A static QPointer is the only record of the open
 * window and clears itself when the window is deleted.
 */
#include "reports/frmDiabeticSnack.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "reports/ReportsQueries.h"
#include "reports/SnackRemarks.h"
#include "suite/db/DbError.h"
#include "suite/ui/CappedText.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPointer<frmDiabeticSnack>& theWindow()
{
    static QPointer<frmDiabeticSnack> window;
    return window;
}

} // namespace

frmDiabeticSnack::frmDiabeticSnack(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmDiabeticSnack"));
    setWindowTitle(QStringLiteral("Diabetic Snack"));
    // Closing deletes the window, which in turn empties the pointer held by theWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    txtRemarksAM = new QPlainTextEdit(this);
    txtRemarksAM->setObjectName(QStringLiteral("txtRemarksAM"));
    txtRemarksPM = new QPlainTextEdit(this);
    txtRemarksPM->setObjectName(QStringLiteral("txtRemarksPM"));
    for (QPlainTextEdit* box : {txtRemarksAM, txtRemarksPM}) {
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves to the next control instead of typing a tab into the remark.
        box->setTabChangesFocus(true);
        // The same limit cleanSnackRemark cuts to when saving.
        suite::ui::capLength(box, reports::kSnackRemarkLength);
    }
    VkCSave = new QPushButton(QStringLiteral("&Save"), this);
    VkCSave->setObjectName(QStringLiteral("VkCSave"));
    connect(VkCSave, &QPushButton::clicked, this, &frmDiabeticSnack::VkCSave_Click);
    VkCCancel = new QPushButton(QStringLiteral("Ca&ncel"), this);
    VkCCancel->setObjectName(QStringLiteral("VkCCancel"));
    connect(VkCCancel, &QPushButton::clicked, this, &frmDiabeticSnack::VkCCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("AM Remarks :"), this));
    layout->addWidget(txtRemarksAM);
    layout->addWidget(new QLabel(QStringLiteral("PM Remarks :"), this));
    layout->addWidget(txtRemarksPM);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(VkCSave);
    buttons->addWidget(VkCCancel);
    layout->addLayout(buttons);
    resize(460, 360);
}

// Gives null for a window that is closed but not yet deleted, as well as for none at all. It never
// creates one.
frmDiabeticSnack* frmDiabeticSnack::openWindow()
{
    frmDiabeticSnack* window = theWindow().data();
    return window && window->isVisible() ? window : nullptr;
}

frmDiabeticSnack* frmDiabeticSnack::ShowWindow(QWidget* parent)
{
    QPointer<frmDiabeticSnack>& window = theWindow();
    if (!window || !window->isVisible()) { // a closed window is on its way out
        window = new frmDiabeticSnack(parent);
        window->Form_Load();
        // Puts the window's middle on the middle of the usable screen: for 1920 by 1080 and a 460
        // by 360 window, (959, 539) less (229, 179) gives (730, 360).
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void frmDiabeticSnack::Form_Load()
{
    try {
        const reports::SnackRemarks saved = reports::todaysSnackRemarks(dietary::currentConnection());
        // With no remarks for today both texts are empty, so the boxes start blank. After a
        // database error they are left untouched and the window still opens.
        txtRemarksAM->setPlainText(saved.am);
        txtRemarksPM->setPlainText(saved.pm);
    } catch (const suite::db::DbError& e) {
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmDiabeticSnack.Form_Load"), 10);
    }
}

void frmDiabeticSnack::VkCSave_Click()
{
    const QString am = reports::cleanSnackRemark(txtRemarksAM->toPlainText());
    const QString pm = reports::cleanSnackRemark(txtRemarksPM->toPlainText());
    try {
        reports::saveSnackRemarks(dietary::currentConnection(), am, pm);
    } catch (const suite::db::DbError& e) {
        // Not saved: the typed remarks stay on screen and no sheet is printed.
        dietary::ShowApplicationError(e.description(), QStringLiteral("frmDiabeticSnack.VkCSave_Click"), 104);
        return;
    }
    // Reached only after a successful save. Load_Report prepares the report that Show_Report then
    // displays, so their order matters.
    modGlobals::Load_Report(QStringLiteral("STATION"), modGlobals::reportPath(QStringLiteral("DiabeticSnack.rpt")),
                            {dietary::session().strHospitalName});
    modGlobals::Show_Report(false, QStringLiteral("Diabetic Snack"));
    close();
}

void frmDiabeticSnack::VkCCancel_Click() { close(); }
