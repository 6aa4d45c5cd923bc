#pragma once
#include "core/DateBox.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QRadioButton;

// The date-range prompt. The caller sets the caption and, for a built-in
// report, WhatReport ("1" to "6"), then shows it with showModal(); View
// Report always leaves the period in BeginDate and EndDate and prints the
// built-in report named. It has no cancel path: Esc and the close
// box leave it open, so a caller never reads an old period.
class frmReportRange : public QDialog {
    Q_OBJECT
public:
    explicit frmReportRange(QWidget* parent = nullptr);

    QString WhatReport;
    QString BeginDate, EndDate; // the period viewed, "MM/dd/yyyy"

    int showModal();
    void cmdViewReport_Click();

    dietary::DateBox* dtpReportDate[2] = {nullptr, nullptr};
    QPushButton* cmdViewReport = nullptr;
    QPushButton* cmdCancel = nullptr;      // hidden
    QRadioButton* optAdmission = nullptr;  // hidden
    QRadioButton* optDischarged = nullptr; // hidden

    // The built-in report of a WhatReport code: file, database, caption;
    // false for any other code.
    struct BuiltIn {
        QString file, database, caption;
        bool employee = false;     // the employee's name follows the address
        bool addressFirst = false; // department "DT", address, name
    };
    static bool builtInReport(const QString& code, BuiltIn* report);

public slots:
    void reject() override;

private:
    void Form_Load();
};
