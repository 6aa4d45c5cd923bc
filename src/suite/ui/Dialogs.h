#pragma once
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace suite::ui {

// Every message box and every modal form of the program goes through here, so
// that tests can answer them without a window ever blocking.
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    // Returns the button pressed.
    virtual QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& request) = 0;
    // Runs a modal form; returns its QDialog result code.
    virtual int execModal(QDialog* dialog) = 0;
    // Asks for one line of text (password mode hides it); false when cancelled.
    virtual bool askText(QWidget* parent, const QString& title, const QString& label,
                         bool password, QString& text) = 0;
};

// The seam in force: real windows unless a test installed its own.
DialogSeam& dialogs();
void setDialogSeam(DialogSeam* seam); // nullptr restores the real windows

// Short forms used throughout the program. A title left empty shows the
// program's title "Nutrova".
QMessageBox::StandardButton message(const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    const QString& title = QString(),
                                    QMessageBox::Icon icon = QMessageBox::NoIcon,
                                    QWidget* parent = nullptr);
int execModal(QDialog* dialog);

QString programTitle();

} // namespace suite::ui
