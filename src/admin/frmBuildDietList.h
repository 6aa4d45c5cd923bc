#pragma once
// "Build Diet List": the diets. A new diet's code is given by the server;
// an existing diet keeps its code and name.
#include "admin/CodeTableEditor.h"

class QComboBox;

namespace dietary::admin {

class frmBuildDietList : public CodeTableEditor {
    Q_OBJECT
public:
    explicit frmBuildDietList(QWidget* parent = nullptr);

    QLabel* lblRemark = nullptr;
    QLineEdit* txtRemark = nullptr;
    QLabel* lblDietType = nullptr;
    QLineEdit* txtDietTypeID = nullptr;
    QPushButton* cmdDietType = nullptr;
    QLineEdit* txtDietType = nullptr;
    QLabel* lblDietClass = nullptr;
    QLineEdit* txtDietClassID = nullptr;
    QPushButton* cmdDietClass = nullptr;
    QLineEdit* txtDietClass = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblColor = nullptr;
    QComboBox* cmbColor = nullptr;
    QComboBox* cmbColorID = nullptr; // hidden: the colour codes in cmbColor's order

    // Adds every paper colour to the two lists (without emptying them).
    void LoadCmbColor();

protected:
    suite::db::RecordSet listRows(const QString& search) override;
    void New() override;
    void Save() override;
    void LoadRecord(const QString& code) override;
    void ClearEntry() override;
    void firstShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickDietType(const QString& criteria);
    void pickDietClass(const QString& criteria);
    void warnUsedName();
    bool m_warning = false;
};

} // namespace dietary::admin
