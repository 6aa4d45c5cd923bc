#pragma once
// The procedures behind the lookups, each called under its own name.
//
// Code lookups take a mode and a text: mode "1" the record row(s) of a code,
// "2" one row whose RecCount counts the candidates, "0" the candidates (name,
// code). The record mode matches the code exactly, ignoring case; the list and
// count modes share one predicate: the code or the name begins with the text,
// ignoring case, with "%" and "_" taken literally.
//
// Patient lookups take a current-only flag, a search type and a number:
// search type "1" finds by the number (admission number or hospital number);
// the flag "1" keeps admissions that are not discharged.
//
// Result columns carry the same names, in the same order, on both backends.
#include "suite/db/RecordSet.h"

#include <QString>

namespace suite::db {
class Connection;
}

namespace station {

using suite::db::Connection;
using suite::db::RecordSet;

struct CodeSearchArgs {
    QString mode; // searchModeArgument(): "0" list, "1" record, "2" count
    QString text;
};
RecordSet spDiet_SearchDiet(Connection& c, const CodeSearchArgs& args);
RecordSet spDiet_SearchDietType(Connection& c, const CodeSearchArgs& args);
RecordSet spDiet_SearchDietRoomClass(Connection& c, const CodeSearchArgs& args);
RecordSet spDiet_SearchDietClass(Connection& c, const CodeSearchArgs& args);
RecordSet spDiet_SearchRevenue(Connection& c, const CodeSearchArgs& args);

struct PatientSearchArgs {
    QString currentOnly; // "1": admissions not yet discharged only
    QString searchType;  // "1": by the number (walk-ins also "5")
    QString number;
};
// Admissions with their patient, room, doctor and diet.
RecordSet spDiet_ConfinedPatients(Connection& c, const PatientSearchArgs& args);
// Out-patient visits with their patient.
RecordSet spGlobal_RegisteredOPD(Connection& c, const PatientSearchArgs& args);
// Registered patients of the master file, by hospital number.
RecordSet spDiet_RegularPatients(Connection& c, const PatientSearchArgs& args);
// Walk-in cash patients by hospital number.
RecordSet spDiet_WalkInPatients(Connection& c, const PatientSearchArgs& args);

// Confined patients whom the wards sent home ("may go home"), with their
// bill and the department's clearance.
RecordSet sp_Get_Patient_MGH(Connection& c);

} // namespace station

namespace radiology {
// The same out-patient visit header as the STATION procedure of that name.
suite::db::RecordSet spGlobal_RegisteredOPD(suite::db::Connection& c, const station::PatientSearchArgs& args);
} // namespace radiology

namespace inventory {
// Employees with charge accounts whose last name begins with the text.
suite::db::RecordSet Pharma_CompanySearchEmp(suite::db::Connection& c, const QString& lastName);
} // namespace inventory
