#include "suite/ui/FixedPlace.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace suite::ui {

namespace {

// Watches one window's moves. Each move (re)starts a short wait, so nothing
// happens while a drag is on; once the window has been still for that long
// away from its place, it is put back. A window manager that will not let the
// window stand there (say, half off the screen) gets its way after two tries,
// so the two never fight.
class PlaceKeeper : public QObject {
public:
    explicit PlaceKeeper(QWidget* window) : QObject(window), m_window(window)
    {
        m_still.setSingleShot(true);
        m_still.setInterval(150);
        connect(&m_still, &QTimer::timeout, this, &PlaceKeeper::windowIsStill);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_shown = true;
            m_place = m_window->pos();
            m_triesLeft = kTries;
            break;
        case QEvent::Hide:
            m_shown = false;
            m_still.stop();
            break;
        case QEvent::Move:
            if (m_shown)
                m_still.start();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr int kTries = 2;

    void windowIsStill()
    {
        if (m_window->pos() == m_place) {
            m_triesLeft = kTries;
        } else if (m_triesLeft > 0) {
            --m_triesLeft;
            m_window->move(m_place);
        } else {
            m_place = m_window->pos();
            m_triesLeft = kTries;
        }
    }

    QWidget* m_window;
    QTimer m_still;
    QPoint m_place;
    int m_triesLeft = kTries;
    bool m_shown = false;
};

} // namespace

void keepInPlace(QWidget* window) { new PlaceKeeper(window); }

} // namespace suite::ui
