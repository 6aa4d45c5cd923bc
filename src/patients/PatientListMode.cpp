/*
 * Carries the list's mode between the session and small value objects: current() reads both
 * session fields, the other builders return new objects, and the session changes only when apply()
 * writes both fields back.
 */
#include "patients/PatientListMode.h"
#include "core/Program.h"

PatientListMode PatientListMode::current()
{
    return {dietary::session().GetPatientType, dietary::session().blnReceivableEntry};
}

PatientListMode PatientListMode::rebuilt() { return chosen(QStringLiteral("I")); }

PatientListMode PatientListMode::chosen(const QString& type) { return {type, false}; }

PatientListMode PatientListMode::receivables() const { return {m_type, true}; }

PatientListMode PatientListMode::withType(const QString& type) const { return {type, m_receivable}; }

void PatientListMode::apply() const
{
    dietary::session().GetPatientType = m_type;
    dietary::session().blnReceivableEntry = m_receivable;
}
