#pragma once
// "Program Settings": four program switches, in force from the next start.
#include <QDialog>

class QCheckBox;
class QPushButton;

namespace dietary::admin {

class frmProgramSetting : public QDialog {
    Q_OBJECT
public:
    explicit frmProgramSetting(QWidget* parent = nullptr);

    QCheckBox* chkUpdateDiet = nullptr;
    QCheckBox* chkViewResults = nullptr;
    QCheckBox* chkAllowHMORate = nullptr;
    QCheckBox* chkShowAgent = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void reject() override;

private:
    void save();
};

} // namespace dietary::admin
