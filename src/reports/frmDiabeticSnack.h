#pragma once
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// Today's AM and PM diabetic-snack remarks: Save keeps them in the one
// remarks row, prints the snack sheet and closes; Cancel closes. Modeless,
// one window at a time.
class frmDiabeticSnack : public QWidget {
    Q_OBJECT
public:
    explicit frmDiabeticSnack(QWidget* parent = nullptr);

    // Shows the one window (raised when it is already open).
    static frmDiabeticSnack* ShowWindow(QWidget* parent);
    static frmDiabeticSnack* openWindow();

    void VkCSave_Click();
    void VkCCancel_Click();

    QPlainTextEdit* txtRemarksAM = nullptr;
    QPlainTextEdit* txtRemarksPM = nullptr;
    QPushButton* VkCSave = nullptr;
    QPushButton* VkCCancel = nullptr;

private:
    void Form_Load();
};
