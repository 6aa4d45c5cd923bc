#pragma once
// The stored procedures the nutrition-care forms call, each under its own
// name: the laboratory examinations of a patient and the enteral-feeding
// census with its picker and save. (The out-patient header under its
// RADIOLOGY name is one of the lookups' procedures.)
#include "core/TypedRows.h"
#include "suite/db/RecordSet.h"

#include <QString>

namespace suite::db {
class Connection;
}

namespace patient_data {
// One row per examination of the admission, oldest result first; an empty
// hospital number matches any.
suite::db::RecordSet sp_AOPD_ViewLabExams(suite::db::Connection& c, const QString& hospNum, const QString& idNum);
} // namespace patient_data

namespace station {

// Active census entries whose patient name starts with the text typed, kept
// as read (the census window lists them as they stand).
dietary::TypedRows spDiet_OsterizedCensus(suite::db::Connection& c, const QString& patientName);

// Confined in-patients on an enteral-feeding diet (class "EF") whose last
// name starts with the text typed.
suite::db::RecordSet spDietary_InPatientEnteral(suite::db::Connection& c, const QString& lastName);

struct SaveEnteralFeedingArgs {
    QString idNum;
    QString roomId;
    QString totalCalories;
    QString amountPerFeeding;
    QString milk;
    QString patientName;
    QString status; // "1" active
    QString efNum;  // the entry to update; unused for a new one
    bool isNew = false;
};
// Inserts a census entry (the database numbers it) or updates the entry of
// that number and admission; a number that is not one is refused.
void spDiet_SaveEnteralFeeding(suite::db::Connection& c, const SaveEnteralFeedingArgs& args);

} // namespace station
