#pragma once
#include "core/FormInputs.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Patient's Diet History": the diet orders of the patient list's selected
// admission; prints them, or the patient's orders over all admissions.
class frmHistory : public QDialog {
    Q_OBJECT
public:
    explicit frmHistory(const dietary::DietHistoryInput& input, QWidget* parent = nullptr);

    QLineEdit *txtAdmNum, *txtHospNum, *txtPatientName, *txtRoomID, *txtAdmDate, *txtDcrDate;
    QPlainTextEdit* txtDiagnosis;
    QTableWidget* flexHistory;
    QPushButton *cmdViewPrevious, *cmdPrint, *cmdClose;

    void cmdPrint_Click();
    void cmdViewPrevious_Click();

    static void showModal(const dietary::DietHistoryInput& input);

private:
    void Form_Load(const dietary::DietHistoryInput& input);
};

// "Diet History": a patient's diet orders over all admissions, by hospital
// number. Registered only; no command opens it.
class frmPrevDietHistory : public QDialog {
    Q_OBJECT
public:
    explicit frmPrevDietHistory(const QString& hospNum, QWidget* parent = nullptr);

    QString HospNum() const { return m_hospNum; }
    QTableWidget* grdTable;
    QTableWidget* grdTable2;

    static void showModal(const dietary::PatientInput& input); // by HospNum

private:
    QString m_hospNum;
};
