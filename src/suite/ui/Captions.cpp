/*
 * Prepares captions for display and derives spoken names from them. An application-wide event
 * filter sees a window or a stacked page being shown and passes it to nameControls, which fills
 * empty accessible names and then hands the same tree to the label matching.
 */
#include "suite/ui/Captions.h"
#include "suite/ui/BoxLabels.h"

#include <QApplication>
#include <QEvent>

#include <QAbstractButton>
#include <QStackedWidget>
#include <QWidget>

namespace suite::ui {

QString caption(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        // At the end of the text next is a null character, so a trailing mark is doubled too:
        // "&Save" stays, "A & B" becomes "A && B".
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (next == QLatin1Char('&')) {
            out += QStringLiteral("&&");
            ++i;
        } else if (next.isLetterOrNumber()) {
            out += c;
        } else {
            out += QStringLiteral("&&");
        }
    }
    return out;
}

QString withoutAccessKeys(QString text)
{
    // The pairs are parked as \x01 while single marks go; "&Diet && Tray" gives "Diet & Tray".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

void nameControls(QWidget* root)
{
    if (!root)
        return;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // A window may be shown many times; a name once set is kept.
        if (!w->accessibleName().isEmpty())
            continue;
        QString name;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            name = withoutAccessKeys(button->text());
        // Labels and frames that take no focus get no name from their tool tip.
        if (name.isEmpty() && w->focusPolicy() != Qt::NoFocus)
            name = w->toolTip().trimmed();
        if (name.isEmpty() && qobject_cast<QAbstractButton*>(w))
            name = w->toolTip().trimmed();
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
    nameBoxesByTheirLabels(root);
}

} // namespace suite::ui

namespace suite::ui {

namespace {
class WindowNamer : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            // A tab page is laid out only when first shown.
            if (widget->isWindow() || qobject_cast<QStackedWidget*>(widget->parentWidget()))
                nameControls(widget);
        }
        return false;
    }
};
} // namespace

// A call made before the application object exists installs nothing, and a later one still can.
void nameControlsOfEveryWindow()
{
    static WindowNamer* namer = nullptr;
    if (namer || !qApp)
        return;
    namer = new WindowNamer(qApp);
    qApp->installEventFilter(namer);
}

} // namespace suite::ui
