/*
 * Turns a plain Enter into a Tab key press for the fields of one form's window. The filter sits on
 * the application but belongs to the form, so it goes when the form does.
 */
#include "suite/ui/EnterMovesFocus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace dietary {

namespace {

class EnterAsTab : public QObject {
public:
    explicit EnterAsTab(QWidget* form) : QObject(form), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter carries KeypadModifier and counts as plain; with Shift, Ctrl or Alt
        // the key passes through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        // The key also passes here on its way to the QWindow, which is no widget.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_form->window())
            return false;
        // A box or list whose Enter does something of its own keeps it.
        if (widget->property(kKeepsEnter).toBool())
            return false;
        // The parent is checked because a text box's viewport is a child widget of it.
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QTextEdit*>(widget)
            || qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QTextEdit*>(widget->parentWidget())
            || qobject_cast<QPlainTextEdit*>(widget->parentWidget()))
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // This Tab runs through the same filter and passes, as it is not Enter.
        QApplication::sendEvent(widget, &tab);
        return true;
    }

private:
    QWidget* m_form;
};

} // namespace

void enterMovesFocus(QWidget* form)
{
    static const char* const kMarker = "enterMovesFocus";
    if (!form || form->property(kMarker).toBool())
        return;
    form->setProperty(kMarker, true);
    auto* filter = new EnterAsTab(form);
    // The application sees each key first, so fields added later are covered.
    qApp->installEventFilter(filter);
}

} // namespace dietary
