#pragma once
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
    frmHistory(bool listed, const QString& admNum, QWidget* parent = nullptr);

    QLineEdit *txtAdmNum, *txtHospNum, *txtPatientName, *txtRoomID, *txtAdmDate, *txtDcrDate;
    QPlainTextEdit* txtDiagnosis;
    QTableWidget* flexHistory;
    QPushButton *cmdViewPrevious, *cmdPrint, *cmdClose;

    void cmdPrint_Click();
    void cmdViewPrevious_Click();

    static QVariantMap showModal(const QVariantMap& properties);

private:
    void Form_Load(bool listed, const QString& admNum);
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

    static QVariantMap showModal(const QVariantMap& properties);

private:
    QString m_hospNum;
};
