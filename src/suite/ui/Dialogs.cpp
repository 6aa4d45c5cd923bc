/*
 * Routes message boxes, modal forms and text questions through one replaceable seam. The free
 * functions call dialogs(), which returns a wrapper around either the installed seam or the real
 * windows. The wrapper lifts busy pointers for the length of the call, then passes it on, so a
 * test's seam runs under the same pointer handling as the real boxes.
 */
#include "suite/ui/Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QList>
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
        // The caller's text is the starting value and stays untouched on cancel.
        const QString value = QInputDialog::getText(parent, title, label,
                                                    password ? QLineEdit::Password : QLineEdit::Normal, text, &ok);
        if (ok)
            text = value;
        return ok;
    }
};

// Not owned: whoever installs a seam must keep it alive until it is replaced or reset.
DialogSeam* g_seam = nullptr;

// While a box or a modal form waits for the user, the pointer is the normal
// one: a busy pointer set by a command comes back when the command goes on.
class UserTurn {
public:
    UserTurn()
    {
        // Cursors come off the stack top first, and prepend turns them round. With A below B the
        // list ends as A, B, so the destructor pushes A first and B is on top again.
        while (QApplication::overrideCursor()) {
            m_cursors.prepend(*QApplication::overrideCursor());
            QApplication::restoreOverrideCursor();
        }
    }
    ~UserTurn()
    {
        for (const QCursor& c : m_cursors)
            QApplication::setOverrideCursor(c);
    }
    // A copy would push the saved cursors a second time.
    UserTurn(const UserTurn&) = delete;
    UserTurn& operator=(const UserTurn&) = delete;

private:
    QList<QCursor> m_cursors;
};

class WaitingForUser : public DialogSeam {
public:
    DialogSeam* inner = nullptr;
    QMessageBox::StandardButton message(QWidget* parent, const MessageRequest& request) override
    {
        UserTurn turn;
        return inner->message(parent, request);
    }
    int execModal(QDialog* dialog) override
    {
        UserTurn turn;
        return inner->execModal(dialog);
    }
    bool askText(QWidget* parent, const QString& title, const QString& label, bool password, QString& text) override
    {
        UserTurn turn;
        return inner->askText(parent, title, label, password, text);
    }
};

} // namespace

DialogSeam& dialogs()
{
    static RealDialogs real;
    static WaitingForUser waiting;
    // Chosen afresh at each call, so setDialogSeam takes effect from the next dialog on.
    waiting.inner = g_seam ? g_seam : &real;
    return waiting;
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
