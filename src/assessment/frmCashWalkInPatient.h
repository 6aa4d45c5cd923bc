#pragma once
// "Register Walk-in Patient": registers a new walk-in patient, or corrects
// the one whose hospital number it is given (edit mode).
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCashWalkInPatient : public QDialog {
    Q_OBJECT
public:
    // An empty hospital number opens a new registration.
    explicit frmCashWalkInPatient(const QString& hospNum, QWidget* parent = nullptr);

    bool editMode() const { return m_edit; }
    QString strZipCode;        // town code picked through the address search
    QString strCivilStatusID;  // civil-status code picked through its search

    void cmdTown_Click();
    void cmdCivil_Click();
    void cmdSave_Click();   // cmdOption(0)
    void cmdCancel_Click(); // cmdOption(1)
    // Enter in the birth-date box: the age at the server's date; false (with
    // a message) when the box holds an incomplete or impossible date.
    bool ComputeAge();

    // Controls, named as the system names them.
    QLineEdit* txtInfo[8];
    QLineEdit* mskBirth;
    QComboBox* cboSex;
    QPushButton* cmdTown;
    QPushButton* cmdCivil;
    QPushButton* cmdOption[2];
    QLabel* lblHospnum;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadPatient(const QString& hospNum);
    void searchTown(const QString& criteria);
    void searchCivilStatus(const QString& criteria);
    // Checks the birth-date box: true when it is empty or a real past date.
    bool birthDateAcceptable();
    // Anything typed into the birth-date box besides its slashes.
    bool birthDateTyped() const;

    bool m_edit = false;

};
