#pragma once
// The patient header of the charge-entry and posted-charges windows: the
// frames "Patient's Name", "Personal Information" and "Admission
// Information" with their read-only boxes, filled from LoadPatientInfo.
#include "charges/ChargesQueries.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace charges {

class PatientHeaderView {
public:
    // Builds the frames as children of `parent` at the top of the window.
    explicit PatientHeaderView(QWidget* parent);

    // Civil status list (index 1 "Single" selected) and sex list, nothing
    // else changed.
    void fillLists();
    // Shows one loaded header; nothing changes when it was not found.
    void show(const PatientHeader& h);
    // Empties the boxes the save clears.
    void clear();
    QString patientName() const; // "Last, FirstMiddle"

    QGroupBox* fraName = nullptr;
    QGroupBox* fraPersonal = nullptr;
    QGroupBox* fraAdmission = nullptr;
    QLineEdit* txtSname = nullptr;
    QLineEdit* txtFname = nullptr;
    QLineEdit* txtMname = nullptr;
    QComboBox* cmbCivilStatus = nullptr;
    QComboBox* cmbSex = nullptr;
    QLineEdit* txtBirth = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtAdmNo = nullptr;
    QLineEdit* txtHospNo = nullptr;
    QLineEdit* txtRoomNo = nullptr;
    QLineEdit* txtAdmDate = nullptr;
    QLabel* lblCurrentDiet = nullptr;
    QLineEdit* txtDiet = nullptr;
    QLineEdit* txtAccountNum = nullptr;
    QLineEdit* txtCompany = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLineEdit* txtWeight = nullptr;
    QLineEdit* txtReligion = nullptr;
    QLabel* lblTotalAmount17 = nullptr; // "Total Charge"
};

} // namespace charges
