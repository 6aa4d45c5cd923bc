#pragma once
#include "core/FormInputs.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "  Clear Patient": one discharge notice with its patient; Save clears the
// patient for discharge after a fresh sign-in. A cleared notice is shown
// read-only.
class frmClearPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmClearPatient(const QString& idNum, QWidget* parent = nullptr);

    // Writes the clearance's audit line; only Save calls it.
    QString SaveLogText() const;

    QLineEdit *txtSname, *txtFname, *txtMname;
    QLineEdit *txtHospNo, *txtAdmNo, *txtAdmDate, *txtRoomNo, *txtDoctor;
    QLineEdit *txtNoticeDate, *txtOrderDate, *txtDischargeNurse;
    QPlainTextEdit* txtRemarks;
    QLineEdit *txtClearedBy, *txtClearDate;
    QPlainTextEdit* txtClearRemarks;
    QPushButton *cmdSave, *cmdIgnore;

    static void showModal(const dietary::PatientInput& input);

public slots:
    void reject() override; // no control box: Esc does not close it

private:
    void Form_Load();
    void cmdSave_Click();

    QString m_idNum;
};
