#pragma once
// The stored procedures of charging: posting, cancelling, listing and
// reprinting charge lines, the clearance and HMO tests, and the billing
// reads of the hospital-bill summary. Amounts and quantities arrive as
// decimal text and are read strictly: a value that is not a plain decimal,
// or does not fit its column, is refused with suite::db::DbError rather than
// stored as something else.
#include "suite/db/RecordSet.h"

#include <QString>
#include <QVector>

namespace suite::db {
class Connection;
}

namespace station {

// One posted charge line.
struct ChargeLine {
    QString department;
    QString idNum;
    QString hospNum;
    QString refNum; // the charge slip
    QString itemId;
    QString quantity;
    QString amount;
    QString room;
    QString userId;
    QString patientType;
    QString trayCode;
};
// Posts the lines in one statement, in their order, each with the
// description of its item. Needs an admission number and a slip on every
// line.
void spDiet_SaveCharges_Tray(suite::db::Connection& c, const QVector<ChargeLine>& lines);

// The reversal of one posted line: the reversing line carries the negated
// amount and quantity.
struct CancelledLine {
    QString hospNum;
    QString idNum;
    QString itemId;
    QString amount;   // as posted, sign included
    QString quantity; // as posted, sign included
    QString date;     // "MM/dd/yyyy hh:mm:ss AP"; the server's clock when unreadable
    QString department;
    QString userId;
    QString patientType;
    QString chargeType; // "C" when empty
    QString room;
    QString refNum;
};
void sp_Diet_CancelCharges(suite::db::Connection& c, const CancelledLine& line);

// The admission's class (Class): "H" for an HMO patient.
suite::db::RecordSet sp_Diet_CheckIfHMO(suite::db::Connection& c, const QString& idNum);

// A stocked item charged to the admission today: ProcessDate ("hh:mm AP")
// of the last such charge; no row when there is none.
struct StockedItemOf {
    QString idNum;
    QString itemId;
    QString locationId;
};
suite::db::RecordSet Nurse_CheckExam_Posted(suite::db::Connection& c, const StockedItemOf& item);

// The posted lines of an admission in one department.
struct PostedLinesOf {
    QString hospNum;
    QString idNum;
    QString department;
};
// Column 0 is the line's key; the form reads 1 to 6 and 9.
suite::db::RecordSet sp_Diet_LoadPostedCharges(suite::db::Connection& c, const PostedLinesOf& lines);
// Total (Amount) of one slip among them, summed in cents; no row when the
// slip has no line.
suite::db::RecordSet sp_Diet_LoadPostedCharges_TotalPerChargeslip(suite::db::Connection& c, const PostedLinesOf& lines,
                                                                  const QString& refNum);

// Dietary lines of an admission for the reprint list.
suite::db::RecordSet spDiet_ChargesbyPatient(suite::db::Connection& c, const QString& idNum);
// Called before a reprint; the slip's lines are prepared by
// spDiet_ChargesbySlip.
void spDiet_ChargeSlipReprinting(suite::db::Connection& c, const QString& refNum);
// Prepares the lines of one slip for the reprint report, for the employee
// who prints it. The slip's earlier rows are replaced, so a slip never
// prints twice over, even from two workstations at once.
void spDiet_ChargesbySlip(suite::db::Connection& c, const QString& refNum, const QString& employee);

// Dietary charges of every confinement of a patient, newest confinement
// first; no row without a hospital number.
suite::db::RecordSet spDiet_PreviousConfinementCharges(suite::db::Connection& c, const QString& hospNum);

} // namespace station

namespace laboratory {
// A department's clearance of an admission; no row when not cleared.
suite::db::RecordSet Lab_CheckClearance(suite::db::Connection& c, const QString& idNum, const QString& deptCode);
} // namespace laboratory

namespace inventory {
// The balance (OnHand) of an item at a location after stock-card lines.
suite::db::RecordSet sp_Inv_UpdateBalance(suite::db::Connection& c, const QString& locationId, const QString& itemId);
} // namespace inventory

namespace billing {
// Billing rows (RevenueID, Amount, ItemID, DrCr, LGRP) of an admission, and
// of an out-patient visit, for the hospital-bill summary.
suite::db::RecordSet sp_billing_search_for_patient_transactions_Kidney(suite::db::Connection& c, const QString& idNum);
suite::db::RecordSet sp_billing_search_for_patient_transactions_Kidney_Consolidated(suite::db::Connection& c,
                                                                                   const QString& visitIdNum);
// The CDF a patient has used (Amount); one row.
suite::db::RecordSet sp_Pars_Get_UtilizedCDF(suite::db::Connection& c, const QString& hospNum);
} // namespace billing
