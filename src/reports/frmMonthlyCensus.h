#pragma once
#include "core/DateBox.h"

#include <QDialog>
#include <QString>

class QPushButton;

// A month for the monthly census; View Report prints and closes.
class frmMonthlyCensus : public QDialog {
    Q_OBJECT
public:
    explicit frmMonthlyCensus(QWidget* parent = nullptr);

    int showModal();
    void cmdViewReport_Click();

    dietary::DateBox* dtpMonth = nullptr;
    QPushButton* cmdViewReport = nullptr;
    QPushButton* cmdClose = nullptr;

    // "March 2026": the month's English name and the year.
    static QString monthTitle(const QDate& firstDay);

private:
    void Form_Load();
};
