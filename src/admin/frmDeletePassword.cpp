/*
 * Asks for the supervisor password and opens one of two forms once it is accepted. The caller sets
 * GetForm and then calls run, which shows the dialog and blocks until it closes. checkPassword
 * sets DeleteOK on success, and run reads that flag to decide whether to go on.
 */
#include "admin/frmDeletePassword.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "admin/AdminRules.h"
#include "admin/frmProgramSetting.h"
#include "admin/frmUserSetting.h"
#include "core/AppErrors.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"
#include "suite/ui/Twips.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace dietary::admin {

using suite::ui::twips;

frmDeletePassword::frmDeletePassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDeletePassword"));
    setWindowTitle(QStringLiteral("Password"));
    setFixedSize(twips(0, 0, 4800, 1200).size());

    fraPassword = new QFrame(this);
    fraPassword->setObjectName(QStringLiteral("fraPassword"));
    fraPassword->setFrameShape(QFrame::StyledPanel);
    fraPassword->setStyleSheet(QStringLiteral("QFrame#fraPassword { background: #c0c0c0; }"));
    fraPassword->setGeometry(twips(120, 120, 3240, 900));
    txtPassword = new QLineEdit(fraPassword);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setGeometry(twips(120, 270, 3000, 360));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setAccessibleName(QStringLiteral("Supervisor password"));
    cmdEnter = new QPushButton(QStringLiteral("&Enter"), this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdEnter->setGeometry(twips(3480, 390, 1200, 450));
    // As the default button, it is also clicked by Enter in the password box.
    cmdEnter->setDefault(true);
    connect(cmdEnter, &QPushButton::clicked, this, [this] { checkPassword(); });
}

void frmDeletePassword::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Reset at each showing, so an earlier success does not count for the next one.
    DeleteOK = false;
    txtPassword->setFocus();
}

void frmDeletePassword::checkPassword()
{
    // Starts as false, so a database error below is treated as a refusal.
    bool accepted = false;
    try {
        accepted = supervisorPasswordAccepted(supervisorPasswordHash(currentConnection()), txtPassword->text());
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), QStringLiteral("frmDeletePassword.cmdEnter_Click"), 10);
    }
    if (!accepted) {
        suite::ui::message(QStringLiteral("Password not valid!"), QMessageBox::Ok, QString(), QMessageBox::Information, this);
        txtPassword->setFocus();
        // The dialog stays open for another try.
        return;
    }
    // Set before done, because run checks it as soon as the modal loop returns.
    DeleteOK = true;
    done(QDialog::Accepted);
}

void frmDeletePassword::run()
{
    suite::ui::execModal(this);
    if (!DeleteOK)
        return;
    // The gate is closed by now, so its parent becomes the owner of the next form.
    QWidget* owner = parentWidget();
    // Any value other than 2 or 4, such as the initial 0, opens nothing.
    if (GetForm == 2) {
        frmUserSetting editor(owner);
        suite::ui::execModal(&editor);
    } else if (GetForm == 4) {
        frmProgramSetting settings(owner);
        suite::ui::execModal(&settings);
    }
}

} // namespace dietary::admin
