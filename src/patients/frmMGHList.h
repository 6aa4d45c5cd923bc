#pragma once
#include "patients/AdmissionListDialog.h"

// "List Of MGH Patients": the may-go-home patients, read once when the
// window opens.
class frmMGHList : public AdmissionListDialog {
    Q_OBJECT
public:
    explicit frmMGHList(QWidget* parent = nullptr);
    QTreeWidget* lvwMGHList() const { return list(); }

    // Opens the list modally over `parent` and closes it afterwards.
    static void ShowModal(QWidget* parent);
};
