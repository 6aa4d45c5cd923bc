#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLineEdit>

namespace suite::ui {

namespace {

class RealDialogs : public DialogSeam {
public:
    QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& r) override
    {
        QMessageBox box(r.icon, r.title, r.text, r.buttons, parent ? parent : QApplication::activeWindow());
        if (r.defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(r.defaultButton);
        return QMessageBox::StandardButton(box.exec());
    }
    int execModal(QDialog* dialog) override { return dialog->exec(); }
    bool askText(QWidget* parent, const QString& title, const QString& label, bool password, QString& text) override
    {
        bool ok = false;
        const QString value = QInputDialog::getText(parent, title, label,
                                                    password ? QLineEdit::Password : QLineEdit::Normal, text, &ok);
        if (ok)
            text = value;
        return ok;
    }
};

DialogSeam* g_seam = nullptr;

} // namespace

DialogSeam& dialogs()
{
    static RealDialogs real;
    return g_seam ? *g_seam : real;
}

void setDialogSeam(DialogSeam* seam) { g_seam = seam; }

QString programTitle() { return QStringLiteral("Nutrova"); }

QMessageBox::StandardButton message(const QString& text, QMessageBox::StandardButtons buttons,
                                    const QString& title, QMessageBox::Icon icon, QWidget* parent)
{
    MessageRequest r;
    r.icon = icon;
    r.title = title.isEmpty() ? programTitle() : title;
    r.text = text;
    r.buttons = buttons;
    return dialogs().message(parent, r);
}

int execModal(QDialog* dialog) { return dialogs().execModal(dialog); }

} // namespace suite::ui
