#pragma once
#include "core/DateBox.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QPushButton;

// Station, dietitian and date for the meal distribution and tray collection
// list (ReportType "A") or the diet history (ReportType "B"); OK prints and
// closes, the close box leaves without printing.
class FrmStationSelect : public QDialog {
    Q_OBJECT
public:
    explicit FrmStationSelect(QWidget* parent = nullptr);

    QString ReportType;

    int showModal();
    void cmdOK_Click();
    // The station code of the station box: the picked item's, or the one whose
    // name the typed text is (any case); "" when it names no station.
    QString selectedStationID() const;

    dietary::DateBox* dtpReportDate = nullptr;
    QComboBox* cboStation = nullptr;
    QComboBox* cboStationID = nullptr; // hidden: the code at the same position
    QComboBox* cboDietitian = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    void Form_Load();
};
