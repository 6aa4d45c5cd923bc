#include "suite/agent/AgentCharacter.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace suite::agent {

namespace {
constexpr int kFigure = 96;
constexpr int kBalloonWidth = 220;
constexpr int kBalloonHeight = 70;
} // namespace

AgentCharacter::AgentCharacter(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(kBalloonWidth, kBalloonHeight + kFigure + 8);
    QWidget::hide();
    if (parent)
        parent->installEventFilter(this);
}

bool AgentCharacter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && !m_placed)
        placeInCorner();
    return QWidget::eventFilter(watched, event);
}

void AgentCharacter::placeInCorner()
{
    if (parentWidget())
        move(parentWidget()->width() - width() - 24, parentWidget()->height() - height() - 40);
}

bool AgentCharacter::Load(const QString& characterId, const QString& path)
{
    m_id = characterId;
    QPixmap picture;
    const bool ok = picture.load(path);
    m_picture = ok ? picture.scaled(kFigure, kFigure, Qt::KeepAspectRatio, Qt::SmoothTransformation) : drawnFigure();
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
    m_shown = true;
    QWidget::show();
    raise();
}

void AgentCharacter::Hide()
{
    m_shown = false;
    QWidget::hide();
}

void AgentCharacter::MoveTo(int x, int y)
{
    m_placed = true;
    move(x, y);
}

void AgentCharacter::Speak(const QString& text)
{
    m_spoken = text;
    update();
}

void AgentCharacter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!m_spoken.isEmpty()) {
        const QRect balloon(0, 0, kBalloonWidth - 1, kBalloonHeight - 12);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 225));
        p.drawRoundedRect(balloon, 8, 8);
        p.drawText(balloon.adjusted(8, 4, -8, -4), Qt::AlignCenter | Qt::TextWordWrap, m_spoken);
    }
    if (!m_picture.isNull())
        p.drawPixmap((kBalloonWidth - m_picture.width()) / 2, kBalloonHeight, m_picture);
}

void AgentCharacter::mouseDoubleClickEvent(QMouseEvent* e)
{
    emit DblClick();
    e->accept();
}

} // namespace suite::agent
