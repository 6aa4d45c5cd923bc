/*
 * Describes one list window as data, its object names, title, sizes, columns and the procedure
 * that fills it, and hands that description to the AdmissionListDialog base through the
 * constructor.
 */
#include "patients/frmListNewAdmitted.h"
#include "patients/procedures/PatientListProcedures.h"

namespace {
// The third field of each column is the alias spListNewAdmission gives that value in its SELECT,
// so a rename there has to be made here too. The column widths add up to 1121, more than the
// list's own width of 819.
AdmissionListDialog::Design newAdmittedDesign()
{
    // Sizes are the window's design in twips divided by 15.
    return {QStringLiteral("frmListNewAdmitted"),
            QString(),
            QStringLiteral("New List of Admitted Patients"),
            QSize(834, 394),
            QStringLiteral("lvwListNewAdmitted"),
            QSize(819, 368),
            station::spListNewAdmission,
            {{QStringLiteral("AdmissionDate"), 160, QStringLiteral("AdmDate")},
             {QStringLiteral("Hospnum"), 67, QStringLiteral("HospNum")},
             {QStringLiteral("Admission#"), 80, QStringLiteral("IdNum")},
             {QStringLiteral("Patient"), 167, QStringLiteral("Patient")},
             {QStringLiteral("Age"), 47, QStringLiteral("Age")},
             {QStringLiteral("RoomID"), 67, QStringLiteral("RoomID")},
             {QStringLiteral("DietRemarks"), 300, QStringLiteral("dietremarks")},
             {QStringLiteral("Religion"), 100, QStringLiteral("Religion")},
             {QStringLiteral("Nationality"), 133, QStringLiteral("Nationality")}}};
}
} // namespace

frmListNewAdmitted::frmListNewAdmitted(QWidget* parent) : AdmissionListDialog(newAdmittedDesign(), parent) {}
