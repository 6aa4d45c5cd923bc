#include "lookups/clsOutpatientSearch.h"
#include "core/Program.h"
#include "lookups/LookupCommand.h"
#include "lookups/WalkInRegister.h"

using namespace lookups;

bool clsOutpatientSearch::ValidatePatient(const QString& AdmNum)
{
    const suite::db::RecordSet rs = m_registered(
        requireConnection(dietary::session().dbSearchConnection),
        {.currentOnly = QStringLiteral("0"), .searchType = QStringLiteral("1"), .number = AdmNum});
    if (rs.recordCount() == 1) {
        loadRecord(rs, 0, personFields() + demographicFields() + admissionFields());
        return true;
    }
    return dietary::showWalkInRegister(AdmNum);
}
