/*
 * Describes a second list window in the same data form for the AdmissionListDialog base, with
 * sp_Get_Patient_MGH as its row source, and adds a static call that builds the window and runs it
 * modally.
 */
#include "patients/frmMGHList.h"
#include "lookups/procedures/LookupProcedures.h"
#include "suite/ui/Dialogs.h"

namespace {
AdmissionListDialog::Design mghDesign()
{
    // Sizes are the window's design in twips divided by 15.
    return {QStringLiteral("frmMGHList"),
            QStringLiteral("List Of MGH Patients"),
            QStringLiteral("MGH LIST"),
            QSize(724, 283),
            QStringLiteral("lvwMGHList"),
            QSize(700, 256),
            station::sp_Get_Patient_MGH,
            {{QStringLiteral("AdmissionDate"), 167, QStringLiteral("AdmDate")},
             {QStringLiteral("Admission#"), 80, QStringLiteral("IdNum")},
             {QStringLiteral("Hospnum"), 67, QStringLiteral("HospNum")},
             {QStringLiteral("PatientName"), 233, QStringLiteral("Patient")},
             {QStringLiteral("Good Up To"), 233, QStringLiteral("goodupto")},
             {QStringLiteral("Billed Date"), 233, QStringLiteral("BilledDate")},
             {QStringLiteral("Room"), 67, QStringLiteral("Room")},
             {QStringLiteral("Doctor"), 67, QStringLiteral("Doc")},
             {QStringLiteral("Clearance"), 167, QStringLiteral("ClearanceDate")}}};
}
} // namespace

frmMGHList::frmMGHList(QWidget* parent) : AdmissionListDialog(mghDesign(), parent) {}

void frmMGHList::ShowModal(QWidget* parent)
{
    // The window lives on the stack, so it is destroyed when this function returns. Its destructor
    // also takes it out of the parent's children, so the parent does not delete it a second time.
    frmMGHList window(parent);
    suite::ui::execModal(&window);
}
