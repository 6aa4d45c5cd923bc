/*
 * Draws a small figure over its parent widget and keeps a separate balloon widget next to it.
 * Show, Hide, Speak, setBalloonVisible and finishSpeech pass their balloon requests to
 * showBalloon, which grants them only while the figure is shown and there is text. Speak starts a
 * one-shot timer whose timeout runs finishSpeech, and m_hideBalloonAfterSpeech decides whether the
 * balloon then goes or stays. Position flows one way: the figure moves, and its move event places
 * the balloon. Until MoveTo sets m_placed, the figure keeps to the parent's lower right corner.
 */
#include "suite/agent/AgentCharacter.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace suite::agent {

namespace {
constexpr int kFigure = 96;
constexpr int kBalloonWidth = 220;
constexpr int kBalloonHeight = 70;
constexpr int kGap = 8;
// How long a line stays in the balloon: a reading pace, never under 2 s.
int speechMilliseconds(const QString& text) { return qMax(2000, int(text.size()) * 70); }
} // namespace

// The balloon: drawn over the window, but clicks go through it.
class SpeechBalloon : public QWidget {
public:
    explicit SpeechBalloon(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("SpeechBalloon"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(kBalloonWidth, kBalloonHeight);
        hide();
    }
    void setText(const QString& text)
    {
        m_text = text;
        setAccessibleName(text);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The body ends 12 px above the widget's lower edge, which leaves a clear strip between it
        // and a figure standing below. The 1 px less in width keeps the right-hand outline inside
        // the widget.
        const QRect body(0, 0, kBalloonWidth - 1, kBalloonHeight - 12);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 225));
        p.drawRoundedRect(body, 8, 8);
        p.drawText(body.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }

private:
    QString m_text;
};

AgentCharacter::AgentCharacter(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kFigure, kFigure);
    // An explicit hide keeps the parent's own show() from bringing the figure up with its other
    // children; it waits for Show().
    QWidget::hide();
    // The balloon is a child of the parent, not of the figure, because a child would be clipped to
    // the 96 px figure and its mask. That is why it has to be moved, raised and deleted
    // separately.
    m_balloon = new SpeechBalloon(parent);
    m_speech = new QTimer(this);
    m_speech->setSingleShot(true);
    connect(m_speech, &QTimer::timeout, this, &AgentCharacter::finishSpeech);
    if (parent)
        parent->installEventFilter(this);
}

AgentCharacter::~AgentCharacter()
{
    // The parent may already have destroyed the balloon; the QPointer is then null and the delete
    // does nothing.
    delete m_balloon.data();
}

bool AgentCharacter::eventFilter(QObject* watched, QEvent* event)
{
    // The corner depends on the parent's size, so it is worked out again on each resize until
    // MoveTo has fixed a place. The event is only observed and goes on to the parent.
    if (watched == parentWidget() && event->type() == QEvent::Resize && !m_placed)
        placeInCorner();
    return QWidget::eventFilter(watched, event);
}

void AgentCharacter::placeInCorner()
{
    // Leaves 24 px at the right even for a balloon centred over the figure, which sticks out (220
    // - 96) / 2 = 62 px on either side. In a 1000 x 700 parent the figure goes to (818, 564).
    if (parentWidget())
        move(parentWidget()->width() - width() - 24 - (kBalloonWidth - kFigure) / 2, parentWidget()->height() - height() - 40);
}

void AgentCharacter::placeBalloon()
{
    if (!m_balloon)
        return;
    // Beside the figure, level with it, where there is room: above it the
    // balloon would cover the headings of a list along the window's bottom.
    const int besideX = this->x() - kBalloonWidth - kGap;
    // A figure at x = 818 gets its balloon at 818 - 220 - 8 = 590. At x = 100 the result is -128,
    // so the balloon goes above instead.
    if (besideX >= 0) {
        m_balloon->move(besideX, y());
        return;
    }
    // Centred over the figure: x = 100 gives 100 - 62 = 38. The inner qMax below keeps the upper
    // bound from dropping under 0 when the parent is narrower than the balloon.
    int x = this->x() + (width() - kBalloonWidth) / 2;
    if (parentWidget())
        x = qBound(0, x, qMax(0, parentWidget()->width() - kBalloonWidth));
    m_balloon->move(x, qMax(0, y() - kBalloonHeight - kGap + 8));
}

void AgentCharacter::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeBalloon();
}

void AgentCharacter::showBalloon(bool on)
{
    if (!m_balloon)
        return;
    // A request made while the figure is hidden, or before anything was spoken, leaves the balloon
    // hidden.
    m_balloon->setVisible(on && m_shown && !m_spoken.isEmpty());
    if (m_balloon->isVisible())
        m_balloon->raise();
}

// Asks isHidden rather than isVisible, so the answer stays true while the parent window itself is
// off the screen.
bool AgentCharacter::balloonShown() const { return m_balloon && !m_balloon->isHidden(); }

QWidget* AgentCharacter::balloon() const { return m_balloon; }

bool AgentCharacter::Load(const QString& characterId, const QString& path)
{
    // The id must be set before the picture is loaded, because drawnFigure chooses its figure by
    // it.
    m_id = characterId;
    setAccessibleName(characterId);
    QPixmap picture;
    const bool ok = picture.load(path);
    m_picture = ok ? picture.scaled(kFigure, kFigure, Qt::KeepAspectRatio, Qt::SmoothTransformation) : drawnFigure();
    // Clicks land only where the figure is drawn.
    const QBitmap shape = m_picture.mask();
    // A picture without transparency has a null mask and sets none. The shift must match the one
    // in paintEvent: a 48 px wide picture is drawn, and takes clicks, from x = 24.
    if (!shape.isNull())
        setMask(QRegion(shape).translated((kFigure - m_picture.width()) / 2, 0));
    update();
    return ok;
}

QPixmap AgentCharacter::drawnFigure() const
{
    // Our own figures: a wizard in a starry hat, or a green parrot.
    QPixmap pm(kFigure, kFigure);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Every id other than this one, the empty id included, gets the parrot.
    const bool wizard = m_id.compare(QLatin1String("merlin"), Qt::CaseInsensitive) == 0;
    if (wizard) {
        p.setBrush(QColor(60, 60, 160));
        p.setPen(Qt::NoPen);
        QPainterPath hat;
        hat.moveTo(48, 4);
        hat.lineTo(20, 44);
        hat.lineTo(76, 44);
        hat.closeSubpath();
        p.drawPath(hat);
        p.setBrush(QColor(255, 220, 180));
        p.drawEllipse(QRect(30, 40, 36, 30));
        // Later shapes cover earlier ones, so the order counts: this white ellipse starts at y =
        // 60 and overlaps the face, which reaches down to y = 70.
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(30, 60, 36, 34));
        p.setBrush(QColor(255, 215, 0));
        p.drawEllipse(QRect(44, 20, 8, 8));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 170, 70));
        p.drawEllipse(QRect(24, 30, 48, 60));
        p.setBrush(QColor(60, 200, 90));
        p.drawEllipse(QRect(30, 8, 36, 36));
        p.setBrush(QColor(250, 180, 30));
        QPainterPath beak;
        beak.moveTo(62, 24);
        beak.lineTo(80, 30);
        beak.lineTo(62, 36);
        beak.closeSubpath();
        p.drawPath(beak);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(50, 16, 10, 10));
        p.setBrush(Qt::black);
        p.drawEllipse(QRect(54, 19, 4, 4));
    }
    return pm;
}

void AgentCharacter::Show()
{
    // A character nobody has placed yet stands in the lower right corner,
    // clear of the menus and the list's search panel.
    if (!m_placed)
        placeInCorner();
    // Must be set before showBalloon, which reads it. A line spoken while the figure was hidden
    // appears now if its time is still running.
    m_shown = true;
    QWidget::show();
    raise();
    placeBalloon();
    showBalloon(m_speaking || !m_hideBalloonAfterSpeech);
}

void AgentCharacter::Hide()
{
    // Ends the speech but keeps m_spoken and the hide flag, so a later Show can bring the last
    // line back.
    m_shown = false;
    m_speech->stop();
    m_speaking = false;
    QWidget::hide();
    showBalloon(false);
}

void AgentCharacter::MoveTo(int x, int y)
{
    // From here on neither Show nor a resize of the parent puts the figure back in the corner.
    m_placed = true;
    // Undoes the offsets placeBalloon uses above the figure: MoveTo(100, 50) puts the figure at
    // (162, 120), and the balloon returns to (100, 50).
    move(x + (kBalloonWidth - kFigure) / 2, y + kBalloonHeight);
}

void AgentCharacter::Speak(const QString& text)
{
    m_spoken = text;
    if (m_balloon)
        static_cast<SpeechBalloon*>(m_balloon.data())->setText(text);
    // Each speech starts with the balloon set to stay. To make it go when the time is up, call
    // setBalloonVisible(false) after Speak, not before.
    m_hideBalloonAfterSpeech = false;
    m_speaking = true;
    // Starting a running timer restarts it, so a new line cuts the old one short. 50 characters
    // take 3500 ms, 10 take the minimum of 2000 ms.
    m_speech->start(speechMilliseconds(text));
    showBalloon(true);
}

void AgentCharacter::setBalloonVisible(bool visible)
{
    // During a speech only the flag changes, and finishSpeech acts on it later.
    m_hideBalloonAfterSpeech = !visible;
    if (!m_speaking)
        showBalloon(visible);
}

void AgentCharacter::finishSpeech()
{
    // Stopping matters when a caller ends the speech early; otherwise the timeout would still
    // arrive afterwards.
    m_speech->stop();
    m_speaking = false;
    if (m_hideBalloonAfterSpeech)
        showBalloon(false);
}

void AgentCharacter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_picture.isNull())
        p.drawPixmap((width() - m_picture.width()) / 2, 0, m_picture);
}

void AgentCharacter::mouseDoubleClickEvent(QMouseEvent* e)
{
    emit DblClick();
    // Accepting the event keeps the double click from going on to the parent widget.
    e->accept();
}

} // namespace suite::agent
