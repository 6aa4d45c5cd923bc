#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace HALVEX_User {

class clsCurrentUser;

// The suite's login dialog: employee code and password. Stays open on a wrong
// entry with a message; Cancel closes it with no one signed in.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(clsCurrentUser& user, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tryLogin();

    clsCurrentUser& m_user;
    QLineEdit* m_code;
    QLineEdit* m_password;
    QLabel* m_message;
    QPushButton* m_ok;
};

} // namespace HALVEX_User
