/*
 * Loads an out-patient visit when its number gives exactly one row; otherwise hands the number to
 * the walk-in register and reports not found.
 */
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
        // One list for every call, so the record's places are found once.
        static const QList<FieldMap> fields = personFields() + demographicFields() + admissionFields();
        // Reached only with a single row, so a miss does not touch the properties.
        loadRecord(rs, 0, fields);
        return true;
    }
    return dietary::showWalkInRegister(AdmNum);
}
