/*
 * Asks for an employee code and password and closes as accepted only once clsCurrentUser::signIn
 * has agreed. The dialog does no checking of its own: tryLogin hands both texts over and shows the
 * reason for a refusal, and what signIn learns about the employee is kept in the user object,
 * which must outlive the dialog.
 */
#include "suite/components/LoginDialog.h"
#include "suite/components/CurrentUser.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace HALVEX_User {

LoginDialog::LoginDialog(clsCurrentUser& user, QWidget* parent)
    : QDialog(parent), m_user(user)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Halvex Suite - Login"));
    setModal(true);

    auto* heading = new QLabel(QStringLiteral("<b>Dietary</b><br>Please sign in with your employee code."), this);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("txtEmployeeCode"));
    m_code->setMaxLength(20);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(128);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setStyleSheet(QStringLiteral("color: #a00000;"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Employee Code:"), m_code);
    form->addRow(QStringLiteral("Password:"), m_password);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setText(QStringLiteral("Login"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    // Goes to tryLogin and not to accept, so a refused login leaves the dialog open for another
    // try.
    connect(buttons, &QDialogButtonBox::accepted, this, &LoginDialog::tryLogin);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Enter in the code box moves on to the password; only Enter in the
    // password box logs in.
    m_code->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}

void LoginDialog::tryLogin()
{
    QString why;
    // Spaces around the code are dropped, but the password is passed as typed, since spaces may
    // belong to it.
    if (m_user.signIn(m_code->text().trimmed(), m_password->text(), why)) {
        m_password->clear();
        accept();
        return;
    }
    m_message->setText(why);
    // A refused password is emptied, and the cursor goes to the box to fill in next: the code if
    // it is blank, otherwise the password.
    m_password->clear();
    if (m_code->text().trimmed().isEmpty())
        m_code->setFocus();
    else
        m_password->setFocus();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main key as Key_Return and the one on the number pad as Key_Enter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_password->setFocus(Qt::TabFocusReason);
            // Returning true stops the key here; passed on, it would reach the dialog and press
            // its default button before a password was typed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace HALVEX_User
