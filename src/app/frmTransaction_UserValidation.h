#pragma once
#include <QDialog>

class QFrame;
class QLineEdit;
class QPushButton;
class QTextEdit;

// "Access Code Entry": an authorised employee confirms a transaction with a
// user code and an access code. The caller shows it with showModal() and then
// reads blnUserVerifies.
class frmTransaction_UserValidation : public QDialog {
    Q_OBJECT
public:
    explicit frmTransaction_UserValidation(QWidget* parent = nullptr);

    bool PostOrCancel = false;
    bool blnUserVerifies = false;
    QString strUserCode_Transaction;
    QString strUserName_Transaction;

    // Loads the dialog afresh, shows it modal and closes it.
    int showModal();
    // The check against the database; true when the employee may confirm.
    bool ValidateUser();
    void cmdOK_Click();

    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtAccessCode = nullptr;
    QPushButton* cmdOK = nullptr;
    QFrame* fraRemarks = nullptr;
    QTextEdit* txtRemarks = nullptr;
    QPushButton* Command1 = nullptr;

    static constexpr int kShortHeight = 2505 / 15; // twips -> pixels
    static constexpr int kTallHeight = 4155 / 15;

public slots:
    void reject() override; // Esc

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
};
