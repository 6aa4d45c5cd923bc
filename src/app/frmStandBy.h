#pragma once
#include <QDialog>

class QPushButton;

// The stand-by lock: covers the main window after Log Off until somebody
// signs in again; whoever does becomes the current user.
class frmStandBy : public QDialog {
    Q_OBJECT
public:
    explicit frmStandBy(QWidget* parent = nullptr);

    // "Unlock": a new login; on success the new user's server date, name and
    // rights take effect and the lock closes.
    void cmdOK_Click();

    QPushButton* cmdOK = nullptr;

public slots:
    void reject() override; // Esc does not leave the lock

protected:
    void closeEvent(QCloseEvent* event) override;
};
