#pragma once
// "Build Dietitian": the dietitians the report prompts offer (active ones).
// Modeless: coming back to it from another window shows the list again.
#include "admin/CodeTableEditor.h"

namespace dietary::admin {

class frmBuildDietitian : public CodeTableEditor {
    Q_OBJECT
public:
    explicit frmBuildDietitian(QWidget* parent = nullptr);

    QLabel* lblStatus = nullptr;

protected:
    suite::db::RecordSet listRows(const QString& search) override;
    void New() override;
    void Save() override;
    void LoadRecord(const QString& code) override;
    void firstShown() override;
    void reactivated() override;
};

} // namespace dietary::admin
