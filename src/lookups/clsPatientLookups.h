#pragma once
// The patient lookups of the facade: in-patient admissions by admission
// number (302), regular patients (305) and walk-in patients (306) by
// hospital number. Each runs one STATION procedure with three texts (the
// current-only flag "0", a search type, the number), shows nothing, and keeps
// the record of its last successful lookup; a lookup that finds nothing
// changes only SearchCriteria.
#include "lookups/LookupCommand.h"
#include "lookups/PatientRecord.h"

class clsPatientLookup : public lookups::clsPatientRecord {
public:
    struct Definition {
        LookupCommand::PatientSearch procedure; // station::spDiet_XPatients
        QString testSearchType;      // search type of the test in ValidatePatient
        QString loadSearchType;      // search type of the load in FillUpProperty
        QList<lookups::FieldMap> fields;
        QString caption;             // SearchCaption
        QString currentCaption;      // CurrentCaption
    };

    explicit clsPatientLookup(Definition definition);
    virtual ~clsPatientLookup() = default;
    clsPatientLookup(const clsPatientLookup&) = delete;
    clsPatientLookup& operator=(const clsPatientLookup&) = delete;

    // Connection (set)
    void setConnection(suite::db::ConnectionPtr connection) { m_connection = std::move(connection); }
    const suite::db::ConnectionPtr& connection() const { return m_connection; }

    // True when the number has at least one row; the record then holds the
    // first one. Database errors propagate.
    bool ValidatePatient(const QString& AdmNum);
    // Loads the first row for the number; a number without a row leaves the
    // record unchanged and returns false.
    bool FillUpProperty(const QString& strItemID);

    // The list form of the lookup: the procedure with "#1", "#2", "#3" for
    // the current-only flag, the search type and the search text.
    LookupCommand SearchQuery() const;
    QString SearchCaption() const { return m_def.caption; }
    QString SearchCriteria() const { return m_criteria; }
    QString CurrentCaption() const { return m_def.currentCaption; }

protected:
    suite::db::RecordSet runProcedure(const QString& searchType, const QString& number) const;
    virtual void loadRow(const suite::db::RecordSet& rs);

    Definition m_def;
    suite::db::ConnectionPtr m_connection;
    QString m_criteria;
};

// In-patient admission by admission number (STATION..spDiet_ConfinedPatients);
// admissions of discharged patients are found too.
class clsInpatientSearch : public clsPatientLookup,
                           public lookups::AdmissionFields<clsInpatientSearch>,
                           public lookups::NationalityFields<clsInpatientSearch> {
public:
    clsInpatientSearch();
    using clsPatientLookup::field;

    QString RoomID() const { return field(QStringLiteral("RoomID")); }
    QString RoomClassID() const { return field(QStringLiteral("RoomClassID")); }
    QString AttendingDrID() const { return field(QStringLiteral("AttendingDrID")); }
    QString AttendingDr() const { return field(QStringLiteral("AttendingDr")); }
    bool OkeyXRay() const { return m_okeyXRay; }
    bool OkeyUltra() const { return m_okeyUltra; }
    bool OkeyCT() const { return m_okeyCT; }
    QString DietID() const { return field(QStringLiteral("DietID")); }
    QString Diet() const { return field(QStringLiteral("Diet")); }

protected:
    void loadRow(const suite::db::RecordSet& rs) override;

private:
    bool m_okeyXRay = false;
    bool m_okeyUltra = false;
    bool m_okeyCT = false;
};

// Regular patients by hospital number (STATION..spDiet_RegularPatients).
class clsRegularPatients : public clsPatientLookup,
                           public lookups::NationalityFields<clsRegularPatients> {
public:
    clsRegularPatients();
    using clsPatientLookup::field;
};

// Walk-in cash patients by hospital number (STATION..spDiet_WalkInPatients):
// only the hospital number and the names are ever loaded.
class clsWalkInPatients : public clsPatientLookup,
                          public lookups::NationalityFields<clsWalkInPatients> {
public:
    clsWalkInPatients();
    using clsPatientLookup::field;
};
