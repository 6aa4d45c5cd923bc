#pragma once
// What the patient lookups have in common: a record of text properties read
// from one row of a patient procedure, with the lookups' reading rules (a
// Null is "", dates "mm/dd/yyyy", times "hh:mmAM/PM", a Null or empty civil
// status "1").
#include "suite/db/RecordSet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace lookups {

enum class FieldForm { Text, Date, Time, CivilStatus };

struct FieldMap {
    QString property;
    QString column;
    FieldForm form = FieldForm::Text;
};

QString dateText(const QVariant& v);        // "mm/dd/yyyy"; "" for Null
QString timeText(const QVariant& v);        // "hh:mmAM/PM" (02:15PM); "" for Null
QString civilStatusText(const QVariant& v); // the code as text; "1" for Null or empty

// The properties every patient record offers. Each starts as "" and changes
// only when a row is loaded.
class clsPatientRecord {
public:
    QString field(const QString& property) const;

    QString HospitalNumber() const { return field(QStringLiteral("HospitalNumber")); }
    QString LastName() const { return field(QStringLiteral("LastName")); }
    QString FirstName() const { return field(QStringLiteral("FirstName")); }
    QString MiddleName() const { return field(QStringLiteral("MiddleName")); }
    QString Sex() const { return field(QStringLiteral("Sex")); }
    QString BirthDate() const { return field(QStringLiteral("BirthDate")); }
    QString Age() const { return field(QStringLiteral("Age")); }
    QString HouseStreet() const { return field(QStringLiteral("HouseStreet")); }
    QString Barangay() const { return field(QStringLiteral("Barangay")); }
    QString Town() const { return field(QStringLiteral("Town")); }
    QString Province() const { return field(QStringLiteral("Province")); }
    QString CivilStatus() const { return field(QStringLiteral("CivilStatus")); }

protected:
    // Replaces the record with row `row` of `rs` read through `fields`.
    void loadRecord(const suite::db::RecordSet& rs, int row, const QList<FieldMap>& fields);

private:
    // The loaded row: each property's text, at the property's place.
    QVector<QString> m_values;
    // For the column list and fields last loaded: the column of each field
    // and the place of each property in m_values.
    QStringList m_indexedColumns;
    QList<FieldMap> m_indexedFields;
    QVector<int> m_fieldColumns;
    QHash<QString, qsizetype> m_fieldPlaces;
};

// Nationality and religion of the in-patient, regular and walk-in records.
template <class Self>
struct NationalityFields {
    QString NationalityID() const { return self().field(QStringLiteral("NationalityID")); }
    QString Nationality() const { return self().field(QStringLiteral("Nationality")); }
    QString ReligionID() const { return self().field(QStringLiteral("ReligionID")); }
    QString Religion() const { return self().field(QStringLiteral("Religion")); }
private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

// The admission or visit of the in-patient and out-patient records.
template <class Self>
struct AdmissionFields {
    QString IDNumber() const { return self().field(QStringLiteral("IDNumber")); }
    QString AccountNum() const { return self().field(QStringLiteral("AccountNum")); }
    QString Company() const { return self().field(QStringLiteral("Company")); }
    QString AdmDate() const { return self().field(QStringLiteral("AdmDate")); }
    QString AdmTime() const { return self().field(QStringLiteral("AdmTime")); }
    QString DcrDate() const { return self().field(QStringLiteral("DcrDate")); }
    QString DcrTime() const { return self().field(QStringLiteral("DcrTime")); }
    QString BillingDate() const { return self().field(QStringLiteral("BillingDate")); }
    QString Height() const { return self().field(QStringLiteral("Height")); }
    QString Weight() const { return self().field(QStringLiteral("Weight")); }
private:
    const Self& self() const { return static_cast<const Self&>(*this); }
};

// Field maps shared by the lookups.
QList<FieldMap> personFields();      // hospital number, names
QList<FieldMap> demographicFields(); // sex, birth date, age, address, civil status
QList<FieldMap> nationalityFields(); // nationality and religion, code and name
QList<FieldMap> admissionFields();   // admission number, account, dates, height, weight

} // namespace lookups
