/*
 * Builds the patient frames and copies a loaded PatientHeader into their boxes. The frames are
 * created under the caller's widget but put in no layout, so the owning window arranges them. The
 * lists start empty: fillLists has to run before show, because show selects entries by their text.
 * After that show may be called for each loaded header, and clear empties part of the boxes again.
 */
#include "charges/PatientHeaderView.h"

#include "core/AppErrors.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace charges {

namespace {

// The object name repeats the member's name, so a box can be found by it through Qt. The box
// belongs to the frame given as parent.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly = true)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

// The list is disabled because it displays a value and is not there to choose from; code can still
// set its index.
QComboBox* list(QWidget* parent, const char* name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEnabled(false);
    return c;
}

} // namespace

// Qt's parent ownership deletes the frames together with `parent`. The members are plain pointers,
// so they must not be used after that widget is gone.
PatientHeaderView::PatientHeaderView(QWidget* parent)
{
    fraName = new QGroupBox(QStringLiteral("Patient's Name"), parent);
    auto* name = new QFormLayout(fraName);
    name->addRow(QStringLiteral("Last Name "), txtSname = box(fraName, "txtSname"));
    name->addRow(QStringLiteral("First Name  "), txtFname = box(fraName, "txtFname"));
    name->addRow(QStringLiteral("Middle Name "), txtMname = box(fraName, "txtMname"));

    fraPersonal = new QGroupBox(QStringLiteral("Personal Information"), parent);
    auto* personal = new QFormLayout(fraPersonal);
    personal->addRow(QStringLiteral("Civil Status"), cmbCivilStatus = list(fraPersonal, "cmbCivilStatus"));
    personal->addRow(QStringLiteral("Sex"), cmbSex = list(fraPersonal, "cmbSex"));
    personal->addRow(QStringLiteral("Birth Date"), txtBirth = box(fraPersonal, "txtBirth"));
    personal->addRow(QStringLiteral("Age"), txtAge = box(fraPersonal, "txtAge"));
    personal->addRow(QStringLiteral("Address"), txtAddress = box(fraPersonal, "txtAddress"));

    fraAdmission = new QGroupBox(QStringLiteral("Admission Information"), parent);
    auto* adm = new QGridLayout(fraAdmission);
    int r = 0;
    // Captures `r` by reference, so each ++r below moves the next call to a new grid row. `column`
    // is where the label goes and the box sits to its right; a second pair on the same row
    // therefore starts at column 2.
    auto row = [&](const QString& label, QWidget* w, int column = 0) {
        adm->addWidget(new QLabel(label, fraAdmission), r, column);
        adm->addWidget(w, r, column + 1);
    };
    row(QStringLiteral("Admission No."), txtAdmNo = box(fraAdmission, "txtAdmNo"));
    row(QStringLiteral("Hospital No."), txtHospNo = box(fraAdmission, "txtHospNo"), 2);
    ++r;
    row(QStringLiteral("Room No."), txtRoomNo = box(fraAdmission, "txtRoomNo"));
    row(QStringLiteral("Admission Date"), txtAdmDate = box(fraAdmission, "txtAdmDate"), 2);
    ++r;
    lblCurrentDiet = new QLabel(QStringLiteral("Current Diet"), fraAdmission);
    lblCurrentDiet->setObjectName(QStringLiteral("lblCurrentDiet"));
    adm->addWidget(lblCurrentDiet, r, 0);
    // Spans the three columns beside the label, the width of the two label and box pairs above.
    adm->addWidget(txtDiet = box(fraAdmission, "txtDiet"), r, 1, 1, 3);
    ++r;
    // The one box here the user can type in; the charge entry form starts its company search from
    // it.
    row(QStringLiteral("Account Name"), txtAccountNum = box(fraAdmission, "txtAccountNum", false));
    // The limit also cuts text set by code, so a longer account number put in by show loses
    // everything after 15 characters.
    txtAccountNum->setMaxLength(15);
    adm->addWidget(txtCompany = box(fraAdmission, "txtCompany"), r, 2, 1, 2);
    ++r;
    row(QStringLiteral("Height"), txtHeight = box(fraAdmission, "txtHeight"));
    adm->addWidget(new QLabel(QStringLiteral("cm."), fraAdmission), r, 2);
    ++r;
    row(QStringLiteral("Weight"), txtWeight = box(fraAdmission, "txtWeight"));
    adm->addWidget(new QLabel(QStringLiteral("kg."), fraAdmission), r, 2);
    ++r;
    auto* religion = new QGroupBox(QStringLiteral("Religion"), fraAdmission);
    auto* rl = new QHBoxLayout(religion);
    rl->addWidget(txtReligion = box(religion, "txtReligion"));
    adm->addWidget(religion, r, 0, 1, 2);
    auto* total = new QGroupBox(QStringLiteral("Total Charge"), fraAdmission);
    auto* tl = new QHBoxLayout(total);
    lblTotalAmount17 = new QLabel(total);
    lblTotalAmount17->setObjectName(QStringLiteral("lblTotalAmount17"));
    lblTotalAmount17->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotalAmount17->setStyleSheet(QStringLiteral("font: bold 14pt; color: darkred;"));
    tl->addWidget(lblTotalAmount17);
    adm->addWidget(total, r, 2, 1, 2);
}

// Clears before adding, so a repeated call does not double the entries.
void PatientHeaderView::fillLists()
{
    cmbCivilStatus->clear();
    // The order matters as well as the words: frmCharging::showRequestHeader selects by index,
    // where 0 is "Child" and 1 is "Single".
    cmbCivilStatus->addItems({QStringLiteral("Child"), QStringLiteral("Single"), QStringLiteral("Married"), QStringLiteral("Widow"),
                              QStringLiteral("Separated"), QStringLiteral("Divorced"), QStringLiteral("Widower"),
                              QStringLiteral("Anulled")});
    cmbCivilStatus->setCurrentIndex(1);
    cmbSex->clear();
    cmbSex->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
    // No sex is selected until a header supplies one.
    cmbSex->setCurrentIndex(-1);
}

// Overwrites what the boxes held, including an account number typed by the user. The two lists
// must be filled already, or nothing can be selected in them.
void PatientHeaderView::show(const PatientHeader& h)
{
    if (!h.found)
        return;
    txtAdmNo->setText(h.idNum);
    txtHospNo->setText(h.hospNum);
    txtSname->setText(h.lastName);
    txtFname->setText(h.firstName);
    txtMname->setText(h.middleName);
    txtAccountNum->setText(h.accountNum);
    txtCompany->setText(h.company);
    txtAdmDate->setText(h.admDate);
    // MatchFixedString ignores case. A status that is not in the list falls back to index 1,
    // "Single".
    const int civil = cmbCivilStatus->findText(dietary::CivilStatusText(h.civilStatus), Qt::MatchFixedString);
    cmbCivilStatus->setCurrentIndex(civil >= 0 ? civil : 1);
    // The default match is exact and minds case; any other text gives -1 and leaves the list
    // without a selection.
    cmbSex->setCurrentIndex(cmbSex->findText(h.sex));
    txtBirth->setText(h.birthDate);
    txtAge->setText(h.age);
    txtAddress->setText(h.address);
    txtReligion->setText(h.religion);
    txtRoomNo->setText(h.room);
    // For an out-patient these three boxes keep their earlier content, as nothing empties them
    // here.
    if (!h.outPatient) {
        txtDiet->setText(h.diet);
        txtHeight->setText(h.height);
        txtWeight->setText(h.weight);
    }
}

// Diet, height, weight, religion, account, company, the lists and the total keep their values, so
// a form that is used again must overwrite them.
void PatientHeaderView::clear()
{
    for (QLineEdit* e : {txtAddress, txtAdmDate, txtAdmNo, txtAge, txtBirth, txtFname, txtHospNo, txtMname, txtRoomNo, txtSname})
        e->clear();
}

// The parts are joined as they stand. With empty boxes the result is ", ", so it cannot be tested
// for emptiness to see whether a patient is loaded.
QString PatientHeaderView::patientName() const
{
    return txtSname->text() + QStringLiteral(", ") + txtFname->text() + txtMname->text();
}

} // namespace charges
