/*
 * Show is the way in and keeps one shared window; the setters only store numbers, and Form_Load
 * puts them on screen.
 */
#pragma once
// The patient's laboratory examinations; View hands the chosen one to the
// suite's result viewer.
#include "core/FormInputs.h"

#include <QDialog>

class QTableWidget;
class QLineEdit;
class QPushButton;

class frmViewLabResults : public QDialog {
    Q_OBJECT
public:
    explicit frmViewLabResults(QWidget* parent = nullptr);

    void setHospNum(const QString& hospNum) { m_hospNum = hospNum; }
    void setIdNum(const QString& idNum) { m_idNum = idNum; }
    QString hospNum() const;

    void Form_Load();
    void cmdLabView_Click();

    static void Show(const dietary::PatientInput& input);
    static frmViewLabResults* openInstance();

private:
    QLineEdit* box(const char* name) const;

    // What the next Form_Load will show; it may differ from the boxes while an open window waits
    // for Refresh.
    QString m_hospNum;
    QString m_idNum;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_view = nullptr;
};
