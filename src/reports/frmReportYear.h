#pragma once
#include "core/DateBox.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// A year (ReportType 1) or a month for the nutrition care process report;
// ReportNum ("1" January-June, "2" July-December, "3" the month) goes to the
// report unchanged. Ok prints and closes.
class frmReportYear : public QDialog {
    Q_OBJECT
public:
    explicit frmReportYear(QWidget* parent = nullptr);

    int ReportType = 1;
    QString ReportNum;

    int showModal();
    void cmdOk_Click();

    QLabel* Label1 = nullptr;
    dietary::DateBox* DTPicker1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Form_Load();
    QDate m_preset; // the server's date the box was preset to
};
