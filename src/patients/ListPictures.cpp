/*
 * Paints the patient list's row icons and the station picker's icon with QPainter. The drawing
 * functions each pass a lambda to one helper that prepares the pixmap and painter, and ImageList's
 * constructor stores the results by key for later lookups. QPixmap needs a running GUI
 * application, so one must exist before any of this is called.
 */
#include "patients/ListPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <functional>

namespace {

// The pictures of the list, drawn here so the program needs no image files:
// 16 by 16 pixels, painted by `draw` on a transparent ground.
QPixmap picture(const std::function<void(QPainter&)>& draw)
{
    QPixmap pm(16, 16);
    // A new QPixmap has undefined contents, so it is filled before anything is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

QPixmap drawPatient()
{
    return picture([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 90), 1));
        p.setBrush(QColor(250, 214, 170));
        p.drawEllipse(QRectF(5, 1.5, 6, 6));
        p.setBrush(QColor(70, 110, 200));
        QPainterPath body;
        body.moveTo(2.5, 15);
        // Both control points lie at y 9, but the curve only rises to (15 + 27 + 27 + 15) / 8 =
        // 10.5, leaving a gap below the head, which ends at 7.5.
        body.cubicTo(2.5, 9, 13.5, 9, 13.5, 15);
        body.closeSubpath();
        p.drawPath(body);
    });
}

QPixmap drawSheet(const QColor& mark, bool crossed)
{
    // Capturing by reference is sound because the helper calls the lambda before it returns.
    return picture([&](QPainter& p) {
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        p.setPen(QPen(QColor(120, 120, 120), 1));
        // Gives lines at y 5.5, 8.5 and 11.5; the half pixel centres the one-pixel pen on a pixel
        // row, so antialiasing does not blur it.
        for (int y = 5; y <= 11; y += 3)
            p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        // Drawn after the lines so that it covers their right ends.
        p.drawEllipse(QRectF(8, 8, 7, 7));
        if (crossed) {
            p.setPen(QPen(Qt::white, 1.5));
            p.drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
            p.drawLine(QPointF(13.5, 9.5), QPointF(9.5, 13.5));
        }
    });
}

QPixmap drawLight()
{
    return picture([](QPainter& p) {
        p.setPen(QPen(QColor(150, 120, 0), 1));
        p.setBrush(QColor(255, 220, 60));
        p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(6, 11, 4, 3.5));
    });
}

} // namespace

namespace patients::look {

void setTextColour(QWidget* w, const QColor& c)
{
    // Changes a copy and sets it back, so the palette's other colour roles keep their values.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

QIcon stationIcon()
{
    return QIcon(picture([](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(230, 230, 240));
        p.drawRect(QRectF(2.5, 3.5, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawRect(QRectF(7, 5, 2, 6));
        p.drawRect(QRectF(5, 7, 6, 2));
    }));
}

} // namespace patients::look

// A key not inserted here makes icon() return a null QIcon.
ImageList::ImageList(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("ImageList1"));
    m_icons.insert(QStringLiteral("patient"), QIcon(drawPatient()));
    m_icons.insert(QStringLiteral("di"), QIcon(drawSheet(QColor(30, 150, 60), false)));
    m_icons.insert(QStringLiteral("dix"), QIcon(drawSheet(QColor(200, 30, 30), true)));
    m_icons.insert(QStringLiteral("lt"), QIcon(drawLight()));
}
