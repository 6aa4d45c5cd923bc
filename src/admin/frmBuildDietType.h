#pragma once
// "Build Diet Type": the diet types, numbered automatically.
#include "admin/CodeTableEditor.h"

namespace dietary::admin {

class frmBuildDietType : public CodeTableEditor {
    Q_OBJECT
public:
    explicit frmBuildDietType(QWidget* parent = nullptr);

protected:
    suite::db::RecordSet listRows(const QString& search) override;
    void New() override;
    void Save() override;
    void LoadRecord(const QString& code) override;
    void firstShown() override;
};

} // namespace dietary::admin
