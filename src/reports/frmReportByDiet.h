#pragma once
#include "core/DateBox.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// A diet and a period for the diet report by type of diet. Ok prints and the
// prompt stays open for the next report; Cancel closes.
class frmReportByDiet : public QDialog {
    Q_OBJECT
public:
    explicit frmReportByDiet(QWidget* parent = nullptr);

    int showModal();
    void cmdSearch_Click();
    void cmdOk_Click();

    QLineEdit* txtDietID = nullptr;
    QPushButton* cmdSearch = nullptr;
    QLineEdit* txtDietName = nullptr;
    QLineEdit* txtDietRemarks = nullptr;
    dietary::DateBox* dptStart = nullptr;
    dietary::DateBox* dptEnd = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void Form_Load();
};
