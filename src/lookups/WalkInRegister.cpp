#include "lookups/WalkInRegister.h"
#include "core/frmDietary.h"

namespace dietary {

bool showWalkInRegister(const QString& patientRecord)
{
    if (frmDietary* main = frmDietary::instance())
        main->showForm(QStringLiteral("frmPatientList"), {{QStringLiteral("PatientRecord"), patientRecord}});
    return false;
}

} // namespace dietary
