/*
 * Keeps the program behind a modal dialog until a login succeeds. Each press of Unlock puts an
 * empty user in the session, runs the login on it and then checks whether it connected. A failed
 * login returns with the dialog still open, while a successful one refreshes the server date,
 * signs the user in and accepts. The overrides of reject and closeEvent block the other ways out.
 */
#include "app/frmStandBy.h"
#include "core/AppErrors.h"
#include "core/Module1.h"
#include "core/Program.h"
#include "app/frmDietary.h"
#include "patients/frmList.h"
#include "suite/ui/Dialogs.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dietary;

frmStandBy::frmStandBy(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmStandBy"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    setFixedSize(565, 243); // 8475 by 3645 twips
    setStyleSheet(QStringLiteral("QDialog#frmStandBy { background-color: rgb(192,192,255); }"));

    // "STAND BY" twice: a light grey shadow a little left and down, the dark
    // blue title over it.
    auto* title = new QWidget(this);
    title->setFixedHeight(90);
    QFont font(QStringLiteral("Verdana"), 48, QFont::Bold);
    auto* shadow = new QLabel(QStringLiteral("STAND BY"), title);
    shadow->setObjectName(QStringLiteral("lblShadow"));
    shadow->setFont(font);
    shadow->setStyleSheet(QStringLiteral("color: rgb(224,224,224); background: transparent;"));
    auto* label = new QLabel(QStringLiteral("STAND BY"), title);
    label->setObjectName(QStringLiteral("lblStandBy"));
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(0,0,64); background: transparent;"));
    for (QLabel* l : {shadow, label}) {
        // The labels are placed by hand because the title widget has no layout. width() is already
        // 565 from setFixedSize above, so each label is 545 wide and, placed at x = 10, leaves 10
        // pixels on either side.
        l->setAlignment(Qt::AlignCenter);
        l->setFixedSize(width() - 20, 90);
    }
    shadow->move(10 - 3, 4);
    label->move(10, 0);
    label->raise();

    cmdOK = new QPushButton(QStringLiteral("Unlock"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(QFont(QStringLiteral("Verdana"), 15, QFont::Bold));
    cmdOK->setStyleSheet(QStringLiteral("color: rgb(0,0,128);"));
    // Without auto-default, Enter does not press Unlock; it takes a click or the space bar.
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmStandBy::cmdOK_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(title);
    layout->addSpacing(20);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void frmStandBy::cmdOK_Click()
{
    // Nobody is signed in from here until the new login succeeds.
    session().objCurrentUser = std::make_shared<HALVEX_User::clsCurrentUser>();
    session().objCurrentUser->PasswordDeptCode = QStringLiteral("12");
    session().objCurrentUser->ShowMain();
    // An empty LastError() means there is nothing to report, so the lock just stays up. The empty
    // user remains in the session until the next press replaces it.
    if (!session().objCurrentUser->Connected()) {
        // The login could not even be offered: say why, and stay locked so
        // Unlock can be tried again once the database is back.
        if (!session().objCurrentUser->LastError().isEmpty())
            suite::ui::message(QStringLiteral("Nobody can sign in while the database cannot be reached:\n")
                                   + session().objCurrentUser->LastError()
                                   + QStringLiteral("\nPress Unlock again when the database is back."),
                               QMessageBox::Ok, QStringLiteral("Stand By"), QMessageBox::Warning, this);
        if (frmDietary* main = frmDietary::instance())
            main->setWindowState(main->windowState() | Qt::WindowMaximized);
        return;
    }
    // A failure to read the server date is reported but does not undo the login: the user is still
    // signed in and the lock still closes.
    try {
        Module1::Refresh_ServerDate();
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), QStringLiteral("frmStandBy.cmdOK_Click"), 30);
    }
    Module1::SignInAs(session().objCurrentUser);
    QDialog::accept();
}

void frmStandBy::reject() {}

void frmStandBy::closeEvent(QCloseEvent* event)
{
    // The title bar has no close button, but the system can still ask the window to close, for
    // example with Alt+F4. Such a request is refused until accept() has set the result.
    if (result() != QDialog::Accepted)
        event->ignore();
}
