/*
 * Routes a numeric search type to one of seven lookup objects and runs the search there.
 * SearchListing goes from validation to a count, a pick list and the load of the picked code,
 * while PatientListing ends with validation. The lookup objects get their connection from
 * InitConnection, so it has to run again after each Initialize_Classes.
 */
#include "lookups/clsDietSearcher.h"
#include "core/Program.h"
#include "lookups/CodePick.h"

namespace dietary {
clsDietSearcher& objDietSearcher()
{
    static clsDietSearcher instance;
    return instance;
}
} // namespace dietary


clsDietSearcher::clsDietSearcher() { Initialize_Classes(); }

void clsDietSearcher::Initialize_Classes()
{
    // Assigning a new object destroys the old one, so a reference taken earlier from a getter must
    // not be used after this.
    m_diet = std::make_unique<clsDietSearch>();
    m_inpatient = std::make_unique<clsInpatientSearch>();
    m_dietType = std::make_unique<clsDietType>();
    m_dietRoomClass = std::make_unique<clsDietRoomClass>();
    m_regular = std::make_unique<clsRegularPatients>();
    m_walkIn = std::make_unique<clsWalkInPatients>();
    m_dietClass = std::make_unique<clsDietClass>();
}

void clsDietSearcher::InitConnection(const suite::db::ConnectionPtr& dbConnection)
{
    // Also kept in the session, because clsOutpatientSearch and clsRevenueCode read the connection
    // there.
    dietary::session().dbSearchConnection = dbConnection;
    m_diet->setConnection(dbConnection);
    m_inpatient->setConnection(dbConnection);
    m_dietType->setConnection(dbConnection);
    m_dietRoomClass->setConnection(dbConnection);
    m_regular->setConnection(dbConnection);
    m_walkIn->setConnection(dbConnection);
    m_dietClass->setConnection(dbConnection);
}

clsCodeLookup* clsDietSearcher::codeLookup(qint32 type)
{
    switch (type) {
    case stDiet: return m_diet.get();
    case stDietType: return m_dietType.get();
    case stDietRoomClass: return m_dietRoomClass.get();
    case stDietClass: return m_dietClass.get();
    // Patient types end here too, so SearchListing answers them with false.
    default: return nullptr;
    }
}

clsPatientLookup* clsDietSearcher::patientLookup(qint32 type)
{
    switch (type) {
    case stInpatient: return m_inpatient.get();
    case stRegularPatient: return m_regular.get();
    case stWalkInpatient: return m_walkIn.get();
    default: return nullptr;
    }
}

bool clsDietSearcher::SearchListing(const QString& SearchCriteria, qint32 SearchType, bool ViewMode)
{
    clsCodeLookup* lookup = codeLookup(SearchType);
    if (!lookup)
        return false;
    if (lookup->Validate(SearchCriteria))
        return true;
    if (!ViewMode)
        return false;
    // Counts for the criterion that Validate has just stored; with no candidates the pick list is
    // not opened.
    if (lookups::candidateCount(lookup->SearchCount()) <= 0)
        return false;
    QString picked;
    // After a pick the record belongs to the picked code, but SearchCriteria still returns the
    // text that was searched.
    if (!lookups::pickCode(lookup->SearchCaption(), lookup->SearchCriteria(), lookup->SearchQuery(), true, picked))
        return false;
    // A code that has vanished since it was listed loads nothing: not found.
    return lookup->FillUpProperty(picked);
}

bool clsDietSearcher::PatientListing(const QString& SearchCriteria, qint32 SearchType, bool /*ViewMode*/)
{
    clsPatientLookup* lookup = patientLookup(SearchType);
    return lookup && lookup->ValidatePatient(SearchCriteria);
}
