#pragma once
#include <QColor>
#include <QIcon>
#include <QMap>
#include <QObject>
#include <QStringList>

class QWidget;

// The row pictures of the patient list, by key: "patient", "dix", "di", "lt".
// Drawn here, so the program needs no image files.
class ImageList : public QObject {
public:
    explicit ImageList(QObject* parent = nullptr);
    QIcon icon(const QString& key) const { return m_icons.value(key); }
    QStringList keys() const { return m_icons.keys(); }

private:
    QMap<QString, QIcon> m_icons;
};

// The patient list's colours and the station picker's picture.
namespace patients::look {

inline const QColor kLinkHover(255, 0, 0);
inline const QColor kLinkAway(0, 0, 128);
inline const QColor kCountColour(192, 0, 0);

void setTextColour(QWidget* w, const QColor& c);
QIcon stationIcon();

} // namespace patients::look
