#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Process Doctors Meal": one pending meal with the admission's physicians;
// Verify (access code) or Cancel (fresh sign-in) it.
class frmProcessDoctorsMeal : public QDialog {
    Q_OBJECT
public:
    // The meal opened in the list: its admission and its number there.
    frmProcessDoctorsMeal(const QString& idNum, qint16 sequenceNum, QWidget* parent = nullptr);

    qint16 SequenceNum() const { return m_sequenceNum; }

    QLineEdit *txtPatientName, *txtOperationDate, *txtProcedure, *txtSnacks, *txtMeal, *txtRequestingNurse, *txtDepartment,
        *txtPhysician;
    QTableWidget* MSHFlexGrid1;
    QPushButton *cmdVerify, *cmdCancel, *Exit, *imgTip;
    QLabel* lblTip;

    void cmdVerify_Click();
    void cmdCancel_Click();

private:
    void Form_Load();
    bool alreadyProcessed(bool marked);

    QString m_idNum;
    qint16 m_sequenceNum;
    bool m_loaded = false; // the meal was still pending when the window opened
};
