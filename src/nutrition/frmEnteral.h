#pragma once
// The enteral-feeding daily census: entries by last name, add (through the
// in-patient picker), edit, save and revoke.
#include "core/FormInputs.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;
class QWidget;

class frmOFPatient : public QDialog {
    Q_OBJECT
public:
    explicit frmOFPatient(QWidget* parent = nullptr);
    void Fn_LoadInPatient();
    void pick();

    QString IdNum() const { return m_idNum; }
    QString PatientName() const { return m_patientName; }
    QString RoomNo() const { return m_roomNo; }
    bool NewEnteralFeeding() const { return m_picked; }

private:
    QTableWidget* m_grid = nullptr;
    QString m_idNum, m_patientName, m_roomNo;
    bool m_picked = false;
};

class frmEnteral : public QDialog {
    Q_OBJECT
public:
    explicit frmEnteral(QWidget* parent = nullptr);

    void InitTable();
    static int StringLen(const QString& text) { return int(text.trimmed().size()); }
    void cmdadd_Click();
    void cmdEdit_Click();
    void cmdOk_Click();
    void cmdRevoke_Click();
    void ClearEntry();

    bool newEnteralFeeding() const { return m_new; }
    // The number of the entry in the panel ("" for a new one).
    QString entryNumber() const { return m_efNum; }

    static void Show(const dietary::NoInput& input);

private:
    QString text(const char* name) const;
    void setText(const char* name, const QString& text);
    void showPanel(bool on);

    QTableWidget* m_grid = nullptr;
    QWidget* m_panel = nullptr;
    QLabel* m_label11 = nullptr;
    bool m_new = false;
    QString m_efNum;
};
