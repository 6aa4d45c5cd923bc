#pragma once
#include <QDialog>

class QFrame;
class QTimer;

// "About Nutrova": a panel of credits that scrolls up through the window and
// comes back in from the bottom.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QFrame* Frame1 = nullptr;
    QTimer* Timer1 = nullptr;

    // One step of the scroll, in twips as the window measures them.
    void scrollPanel();
    int panelTopTwips() const { return m_topTwips; }

    static constexpr int kTwipsPerPixel = 15;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void centrePanel();
    int m_topTwips = 0;
};
