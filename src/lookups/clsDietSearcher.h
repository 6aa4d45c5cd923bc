#pragma once
// The lookup facade. Forms find a code (diet, diet type, diet room class,
// diet class) with SearchListing or a patient (in-patient by admission
// number, regular or walk-in patient by hospital number) with PatientListing,
// and then read the found record through the getter of its type.
//
// The one shared instance is dietary::objDietSearcher(), created on its first
// use; start-up (frmDietary::setUpLookups) sets Hospital, calls
// Initialize_Classes and then InitConnection with the login connection.
//
// Record lifetime: each lookup object keeps the record of its last lookup
// that found or picked something; a lookup that finds nothing leaves it as
// it was (only SearchCriteria changes). The getters hand out the lookup
// objects themselves, so every caller sees the last record of a type.
//
// Nothing here traps database errors: a failing command throws
// suite::db::DbError out of SearchListing / PatientListing to the caller,
// which reports it (ShowApplicationError) and carries on.
#include "lookups/LookupCommand.h"
#include "lookups/clsCodeLookups.h"
#include "lookups/clsPatientLookups.h"

#include <memory>

class clsDietSearcher {
public:
    clsDietSearcher();

    // Code lookup for 301, 303, 304 and 307. True when a record was found,
    // or picked from the pick list (offered only with ViewMode true and only
    // when the count finds candidates). Shows no message.
    bool SearchListing(const QString& SearchCriteria, qint32 SearchType, bool ViewMode);
    // Patient lookup for 302, 305 and 306. True when found. Opens no window
    // and shows no message; ViewMode has no effect.
    bool PatientListing(const QString& SearchCriteria, qint32 SearchType, bool ViewMode);

    // Keeps the connection as dietary::dbSearchConnection and gives it to
    // every lookup object.
    void InitConnection(const suite::db::ConnectionPtr& dbConnection);
    void Hospital(const QString& name) { m_hospital = name; }
    QString hospital() const { return m_hospital; }
    // Creates the seven lookup objects anew (dropping their records).
    void Initialize_Classes();

    clsDietSearch& Diet() { return *m_diet; }
    clsInpatientSearch& Inpatient() { return *m_inpatient; }
    clsWalkInPatients& WalkInpatient() { return *m_walkIn; }
    clsDietType& DietType() { return *m_dietType; }
    clsDietRoomClass& DietRoomClass() { return *m_dietRoomClass; }
    clsRegularPatients& RegularPatient() { return *m_regular; }
    clsDietClass& DietClass() { return *m_dietClass; }

private:
    clsCodeLookup* codeLookup(qint32 type);
    clsPatientLookup* patientLookup(qint32 type);

    QString m_hospital; // strSearcherHospital
    std::unique_ptr<clsDietSearch> m_diet;
    std::unique_ptr<clsInpatientSearch> m_inpatient;
    std::unique_ptr<clsDietType> m_dietType;
    std::unique_ptr<clsDietRoomClass> m_dietRoomClass;
    std::unique_ptr<clsRegularPatients> m_regular;
    std::unique_ptr<clsWalkInPatients> m_walkIn;
    std::unique_ptr<clsDietClass> m_dietClass;
};

namespace dietary {
// The one shared lookup facade, created on its first use.
clsDietSearcher& objDietSearcher();
} // namespace dietary
