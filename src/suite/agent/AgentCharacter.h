#pragma once
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class QTimer;

namespace suite::agent {

class SpeechBalloon;

// An assistant character: a small figure that floats over the main window
// and speaks in a balloon above it. Load() takes a picture file; a missing or
// unreadable file falls back to a drawn figure, so start-up never stops on it.
// Only the figure's own pixels take the mouse; the balloon lets every click
// through to what lies under it.
class AgentCharacter : public QWidget {
    Q_OBJECT
public:
    explicit AgentCharacter(QWidget* parent = nullptr);
    ~AgentCharacter() override;

    // Returns false when the file could not be read (the drawn figure is used).
    bool Load(const QString& characterId, const QString& path);
    QString characterId() const { return m_id; }

    void Show();
    void Hide();
    // Moves the character so that its balloon's corner is at (x, y).
    void MoveTo(int x, int y);
    // Shows `text` in the balloon for the time it takes to say it.
    void Speak(const QString& text);
    // False: the balloon goes once the current speech is over (at once when
    // nothing is being said). The next Speak shows it again.
    void setBalloonVisible(bool visible);
    // Ends the current speech now (what its timer does when the time is up).
    void finishSpeech();

    QString lastSpoken() const { return m_spoken; }
    bool isShown() const { return m_shown; }
    bool isSpeaking() const { return m_speaking; }
    bool balloonShown() const;
    QWidget* balloon() const;

signals:
    void DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void moveEvent(QMoveEvent*) override;

private:
    QPixmap drawnFigure() const;
    void placeInCorner();
    void placeBalloon();
    void showBalloon(bool on);

    QString m_id;
    QPixmap m_picture;
    QString m_spoken;
    QPointer<SpeechBalloon> m_balloon;
    QTimer* m_speech = nullptr;
    bool m_shown = false;
    bool m_placed = false;
    bool m_speaking = false;
    bool m_hideBalloonAfterSpeech = false;
};

} // namespace suite::agent
