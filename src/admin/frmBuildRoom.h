#pragma once
// "Room Classification": sets the diet room class of a room. Its menu entry
// stays hidden; the form is registered for direct use.
#include "admin/CodeTableEditor.h"

namespace dietary::admin {

class frmBuildRoom : public CodeTableEditor {
    Q_OBJECT
public:
    explicit frmBuildRoom(QWidget* parent = nullptr);

    QLabel* lblClass = nullptr;
    QLineEdit* txtDietRoomClassID = nullptr;
    QPushButton* cmdDietRoomClass = nullptr;
    QLineEdit* txtDietRoomClass = nullptr;

protected:
    suite::db::RecordSet listRows(const QString& search) override;
    void New() override;
    void Save() override;
    void LoadRecord(const QString& code) override;
    void ClearEntry() override;
    void firstShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void pickClass(const QString& criteria);
};

} // namespace dietary::admin
