#pragma once
#include "core/DateBox.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The one-date report prompt: the caller sets ReportTitle, shows it with
// showModal() and then reads SelectedDate ("" when the user cancelled). The
// enteral-feeding command also reads PrintCard, the meal census of client
// Z4VQ also StationArea.
class frmSelectDate : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectDate(QWidget* parent = nullptr);

    QString ReportTitle;  // the caption; set before showing
    QString SelectedDate; // "MM/dd/yyyy" after View Report, "" otherwise
    bool PrintCard = false;
    QString StationArea;  // "M" or "A"

    // Loads the prompt afresh (server date, caption, client extras) and
    // shows it modal; returns the dialog's result.
    int showModal();

    void cmdViewReport_Click();
    void cmdCancel_Click();
    void chkPrintCard_Click();

    QLabel* lblReportDate = nullptr;
    dietary::DateBox* dtpReportDate = nullptr;
    QCheckBox* chkPrintCard = nullptr;
    QLabel* lblStationArea = nullptr;
    QComboBox* cmbStationArea = nullptr;
    QPushButton* cmdViewReport = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The title under which the card box is offered.
    static QString enteralFeedingTitle() { return QStringLiteral("Enteral Feeding Report"); }
    // The client whose prompt asks for the area.
    static bool asksForArea();

public slots:
    void reject() override; // Esc and the close box

private:
    void Form_Load();
};
