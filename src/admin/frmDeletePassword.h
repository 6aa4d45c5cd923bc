#pragma once
// "Password": the supervisor password gate in front of the rights editor
// (GetForm 2) and the program settings (GetForm 4).
#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;

namespace dietary::admin {

class frmDeletePassword : public QDialog {
    Q_OBJECT
public:
    explicit frmDeletePassword(QWidget* parent = nullptr);

    int GetForm = 0;       // what opens after a correct password
    bool DeleteOK = false; // a correct password was entered

    QFrame* fraPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdEnter = nullptr;

    // Checks the typed password against the stored one, read afresh.
    void checkPassword();
    // Shows the gate and then, after a correct password, its target form.
    void run();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace dietary::admin
