#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Process Request": one change-of-diet request of an admission; Accept,
// Revoke, or Charge its extra meal through the charge window.
class frmProcessRequest : public QDialog {
    Q_OBJECT
public:
    // `idNum` is the admission of the request row picked in the inbox.
    frmProcessRequest(const QString& entryId, const QString& hospNum, const QString& idNum, QWidget* parent = nullptr);

    QString EntryID() const { return m_entryId; }
    QString HospNum() const { return m_hospNum; }
    QString RequestIdNum() const { return m_requestIdNum; }
    // Whether the request was still pending when the window loaded.
    bool requestLoaded() const { return !m_requestIdNum.isEmpty(); }

    QLineEdit *txtDate, *txtName, *txtDiet, *txtNurse;
    QPlainTextEdit* txtRemarks;
    QTableWidget* grdRequest;
    QPushButton *cmdCharge, *cmdAccept, *cmdRevoke, *cmdCancel;

    void cmdAccept_Click();
    void cmdRevoke_Click();
    void cmdCharge_Click();
    void cmdCancel_Click();

    // Opens the request; a request processed meanwhile is only reported.
    static void ProcessRequest(const QString& entryId, const QString& hospNum, const QString& idNum, QWidget* parent);

public slots:
    void reject() override; // no control box: Esc does not close it

private:
    void Form_Load();
    void revoke();
    void alreadyProcessed();

    QString m_entryId;
    QString m_hospNum;
    QString m_inboxIdNum;
    QString m_requestIdNum;
};
