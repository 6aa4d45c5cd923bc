#include "lookups/clsOutpatientSearch.h"
#include "core/Program.h"
#include "lookups/LookupCommand.h"
#include "lookups/WalkInRegister.h"

using namespace lookups;

bool clsOutpatientSearch::ValidatePatient(const QString& AdmNum)
{
    const suite::db::RecordSet rs = requireConnection(dietary::session().dbSearchConnection)
        .call(QStringLiteral("STATION..spGlobal_RegisteredOPD"), {QStringLiteral("0"), QStringLiteral("1"), AdmNum});
    if (rs.recordCount() == 1) {
        loadRecord(rs, 0, personFields() + demographicFields() + admissionFields());
        return true;
    }
    return dietary::showWalkInRegister(AdmNum);
}
