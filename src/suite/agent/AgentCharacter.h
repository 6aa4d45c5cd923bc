#pragma once
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace suite::agent {

// An assistant character: a small picture that floats over the main window
// and speaks in a balloon. Load() takes a picture file; a missing or
// unreadable file falls back to a drawn figure, so start-up never stops on it.
class AgentCharacter : public QWidget {
    Q_OBJECT
public:
    explicit AgentCharacter(QWidget* parent = nullptr);

    // Returns false when the file could not be read (the drawn figure is used).
    bool Load(const QString& characterId, const QString& path);
    QString characterId() const { return m_id; }

    void Show();
    void Hide();
    void MoveTo(int x, int y);
    void Speak(const QString& text);
    QString lastSpoken() const { return m_spoken; }
    bool isShown() const { return m_shown; }

signals:
    void DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QPixmap drawnFigure() const;
    void placeInCorner();

    QString m_id;
    QPixmap m_picture;
    QString m_spoken;
    bool m_shown = false;
    bool m_placed = false;
};

} // namespace suite::agent
