/*
 * Finds a patient by number through the procedure in each class's Definition and copies the first
 * row into the record. ValidatePatient tests with one search type and loads with another, and
 * skips the second query when both are equal. Both ways end in the virtual loadRow, which
 * clsInpatientSearch extends with its flags. The constructors supply the procedure, search types,
 * field list and captions.
 */
#include "lookups/clsPatientLookups.h"

using suite::db::RecordSet;
using namespace lookups;

clsPatientLookup::clsPatientLookup(Definition definition) : m_def(std::move(definition)) {}

RecordSet clsPatientLookup::runProcedure(const QString& searchType, const QString& number) const
{
    return m_def.procedure(requireConnection(m_connection),
                           {.currentOnly = QStringLiteral("0"), .searchType = searchType, .number = number});
}

void clsPatientLookup::loadRow(const RecordSet& rs) { loadRecord(rs, 0, m_def.fields); }

bool clsPatientLookup::ValidatePatient(const QString& AdmNum)
{
    // Kept before the query, so SearchCriteria follows the number even when the lookup finds
    // nothing or throws.
    m_criteria = AdmNum;
    const RecordSet rs = runProcedure(m_def.testSearchType, AdmNum);
    if (rs.isEmpty())
        return false;
    // When the test and the load ask the same, the load's first row is
    // already here.
    if (m_def.loadSearchType == m_def.testSearchType) {
        loadRow(rs);
        return true;
    }
    // The load asks with its own search type and can come back empty although the test found a
    // row; its false is then the result.
    return FillUpProperty(m_criteria);
}

bool clsPatientLookup::FillUpProperty(const QString& strItemID)
{
    // Uses the load search type without the preceding test and leaves m_criteria alone.
    const RecordSet rs = runProcedure(m_def.loadSearchType, strItemID);
    if (rs.isEmpty())
        return false;
    loadRow(rs);
    return true;
}

LookupCommand clsPatientLookup::SearchQuery() const
{
    return LookupCommand::patient(
        m_def.procedure, {.currentOnly = QStringLiteral("#1"), .searchType = QStringLiteral("#2"), .number = QStringLiteral("#3")});
}

clsInpatientSearch::clsInpatientSearch()
    : clsPatientLookup({station::spDiet_ConfinedPatients, QStringLiteral("1"), QStringLiteral("1"),
                        personFields() + demographicFields() + nationalityFields() + admissionFields()
                            + QList<FieldMap>{{QStringLiteral("RoomID"), QStringLiteral("RoomID")},
                                              {QStringLiteral("RoomClassID"), QStringLiteral("RoomClassID")},
                                              {QStringLiteral("AttendingDrID"), QStringLiteral("AttendingDrID")},
                                              {QStringLiteral("AttendingDr"), QStringLiteral("AttendingDr")},
                                              {QStringLiteral("DietID"), QStringLiteral("DietID")},
                                              {QStringLiteral("Diet"), QStringLiteral("Diet")}},
                        QStringLiteral("Confined Patients"), QStringLiteral("Currently Confined Only")})
{
}

void clsInpatientSearch::loadRow(const RecordSet& rs)
{
    // The base fills the fields of the Definition. The flags are members of this class, so they
    // have to be read from the same row here or they would still show the previous patient's
    // values.
    clsPatientLookup::loadRow(rs);
    // The first row; a Null flag is false.
    m_okeyXRay = rs.flag(QStringLiteral("OkeyXRay"));
    m_okeyUltra = rs.flag(QStringLiteral("OkeyUltra"));
    m_okeyCT = rs.flag(QStringLiteral("OkeyCT"));
}

clsRegularPatients::clsRegularPatients()
    : clsPatientLookup({station::spDiet_RegularPatients, QStringLiteral("1"), QStringLiteral("1"),
                        personFields() + demographicFields() + nationalityFields(),
                        QStringLiteral("Regular Patients"), QString()})
{
}

// The test type "1" differs from the load type "5", so a number that passes the test runs the
// procedure twice.
clsWalkInPatients::clsWalkInPatients()
    : clsPatientLookup({station::spDiet_WalkInPatients, QStringLiteral("1"), QStringLiteral("5"),
                        personFields(), QStringLiteral("Regular Patients"), QString()})
{
}
