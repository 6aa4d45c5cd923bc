/*
 * Shows a fixed-size about box whose panel of labels scrolls upwards without end. The constructor
 * builds the panel and starts a timer, and each tick moves the panel one step. The vertical
 * position is held in m_topTwips; scrollPanel changes it, while centrePanel only applies it again
 * when the dialog is resized or shown, so the scrolling does not jump back.
 */
#include "app/frmAbout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Makes a centred, wrapping label on a see-through background, owned by the given parent.
QLabel* line(QWidget* parent, const QString& text, const QFont& font, const QString& colour)
{
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Nutrova"));
    // Sizes are written in twips and divided down to whole pixels.
    setFixedSize(7275 / kTwipsPerPixel, 6360 / kTwipsPerPixel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    setPalette(pal);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setFixedSize(4995 / kTwipsPerPixel, 6075 / kTwipsPerPixel);

    auto* layout = new QVBoxLayout(Frame1);
    layout->addWidget(line(Frame1, QStringLiteral("Development Team"), QFont(QStringLiteral("Times New Roman"), 18), QStringLiteral("white")));

    // The suite's logo: HAL in red, VEX in white, a blue registered sign.
    auto* logo = new QLabel(Frame1);
    logo->setObjectName(QStringLiteral("lblLogo"));
    QFont logoFont(QStringLiteral("Arial Black"), 15, QFont::Bold);
    logoFont.setItalic(true);
    logo->setFont(logoFont);
    logo->setTextFormat(Qt::RichText);
    logo->setText(QStringLiteral("<span style='color:red'>H A L</span> <span style='color:white'>V E X</span>"
                                 "<span style='color:blue'>&reg;</span>"));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    layout->addWidget(line(Frame1, QStringLiteral("NUTROVA"), QFont(QStringLiteral("Arial Black"), 14, QFont::Bold), QStringLiteral("white")));
    layout->addWidget(line(Frame1, QStringLiteral("Version Halvex 5.5"), QFont(QStringLiteral("Times New Roman"), 12), QStringLiteral("white")));
    const QFont legal(QStringLiteral("Times New Roman"), 9);
    for (const QString& text :
         {QStringLiteral("This program is free software: you may use, study, share and change it under the terms of "
                         "its open-source licence."),
          QStringLiteral("It comes with no warranty of any kind. Patient data shown by it belongs to the hospital "
                         "and must be handled under the hospital's rules on confidentiality.")}) {
        QLabel* block = line(Frame1, text, legal, QStringLiteral("white"));
        block->setAutoFillBackground(true);
        // Replaces the whole style sheet set by line(), which is why the text colour is given
        // again.
        block->setStyleSheet(QStringLiteral("color: white; background-color: rgb(58,110,165); padding: 4px;"));
        layout->addWidget(block);
    }
    // The stretch takes up the spare height, so the labels stay together at the top of the panel.
    layout->addStretch();

    // One step each time the platform's timer comes round (the window timer
    // cannot tick faster than about every 15 ms).
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(15);
    connect(Timer1, &QTimer::timeout, this, &frmAbout::scrollPanel);
    Timer1->start();

    centrePanel();
}

void frmAbout::centrePanel()
{
    Frame1->move(width() / 2 - Frame1->width() / 2, m_topTwips / kTwipsPerPixel);
}

void frmAbout::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    centrePanel();
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centrePanel();
}

void frmAbout::scrollPanel()
{
    const int panelHeight = Frame1->height() * kTwipsPerPixel;
    // The panel has left through the top edge once its top is further up than its own height. It
    // then re-enters from below: at 15 twips to the pixel, 6360 - 1 - 25 = 6334 twips, which is
    // pixel 422 of a window 424 high.
    if (-m_topTwips > panelHeight)
        m_topTwips = height() * kTwipsPerPixel - 1;
    // Counting in twips keeps the fraction of a pixel between ticks. At 15 twips to the pixel,
    // tops of -25, -50 and -75 give pixels -1, -3 and -5; rounding each step on its own would slow
    // the scroll.
    m_topTwips -= 25;
    Frame1->move(Frame1->x(), m_topTwips / kTwipsPerPixel);
}
