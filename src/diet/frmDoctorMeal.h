#pragma once
#include "core/FormInputs.h"

#include <QDialog>
#include <QPointer>

class QPushButton;
class QTreeWidget;

// "Doctor Meal": the pending doctors' meals; Process opens one of them.
// Modeless: a second opening raises the window already shown.
class frmDoctorMeal : public QDialog {
    Q_OBJECT
public:
    explicit frmDoctorMeal(QWidget* parent = nullptr);

    void LoadPending_DoctorsMeal();
    void ProcessSelectedMeal();

    QTreeWidget* lvwRequest = nullptr;
    QPushButton* cmdProcess = nullptr;
    QPushButton* Command2 = nullptr;

    static frmDoctorMeal* instance();
    static void showModeless(const dietary::NoInput&);
};
