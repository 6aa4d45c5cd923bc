#pragma once
#include "patients/AdmissionListDialog.h"

// The pop-up list of newly admitted patients, read once when the window
// opens.
class frmListNewAdmitted : public AdmissionListDialog {
    Q_OBJECT
public:
    explicit frmListNewAdmitted(QWidget* parent = nullptr);
    QTreeWidget* lvwListNewAdmitted() const { return list(); }
};
