#pragma once
// The diet guide: the patient's header over five meal-exchange templates,
// and a "CDF" button when the patient has a CDF balance.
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
