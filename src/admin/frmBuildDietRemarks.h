#pragma once
// "Build Diet Remarks": the remarks the diet pick list offers.
#include "admin/CodeTableEditor.h"

namespace dietary::admin {

class frmBuildDietRemarks : public CodeTableEditor {
    Q_OBJECT
public:
    explicit frmBuildDietRemarks(QWidget* parent = nullptr);

    QPushButton* cmdEditList = nullptr;
    QPushButton* cmdList = nullptr;

    bool isNewEntry() const { return m_new; }

protected:
    suite::db::RecordSet listRows(const QString& search) override;
    void afterList() override;
    void New() override;
    void Edit() override;
    void Save() override;
    void Cancel() override;
    void Close() override;

private:
    bool m_new = false; // the window's new mark
};

} // namespace dietary::admin
