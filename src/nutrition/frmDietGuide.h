#pragma once
// The diet guide: the patient's header over five meal-exchange templates.
#include <QDialog>

class frmDietGuide : public QDialog {
    Q_OBJECT
public:
    explicit frmDietGuide(QWidget* parent = nullptr);
    void LoadPatientInfo();
    // A template: stores nothing.
    void Save_DietGuide() {}
    static QVariantMap Show(const QVariantMap& properties);
};
