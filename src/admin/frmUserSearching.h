#pragma once
// "User Searching": finds an employee by exact ID or by the beginning of
// the last name and hands the chosen one to the rights editor.
#include "admin/AdminQueries.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace dietary::admin {

class frmUserSetting;

class frmUserSearching : public QDialog {
    Q_OBJECT
public:
    explicit frmUserSearching(frmUserSetting* editor);

    QLineEdit* txtSearchID = nullptr;
    QLineEdit* txtSearchName = nullptr;
    QTableWidget* MSHFlexList = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdClose = nullptr;

    void SearchByID(const QString& id);
    void SearchByLastName(const QString& lastName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load_Search();
    void fill(const std::function<QList<EmployeeRow>()>& find);
    void select();
    frmUserSetting* m_editor;
};

} // namespace dietary::admin
