#pragma once
// The hospital bill and the CDF account of one admission and its patient,
// summed in cents: the bill from the billing transactions, the patient's
// total CDF, the CDF already utilized, the balance and the bill after it.
#include "core/Money.h"
#include "suite/db/RecordSet.h"

#include <QString>

namespace charges {

struct CdfAmounts {
    Money HospBill, TotalCDF, PaidCDF, CDFBalance, NetHospBill;
};

namespace modCDF {

// Upper case, leading and trailing blanks removed.
QString TrimUpper(const QString& text);

// Charges and credits of billing rows (RevenueID, Amount, ItemID, DrCr,
// LGRP); `cpTotal` receives the sum of the "CP" rows.
void classify(const suite::db::RecordSet& rows, Money& charges, Money& credits, Money& cpTotal);

// Computes the five amounts (shown by frmCdfViewing) and returns true when
// the patient has CDF transactions and a balance that is not zero. The
// amounts are cleared first, so a failed read never leaves another
// patient's figures. Database errors propagate.
bool Check_CDF(const QString& AdmNo, const QString& HospNo);

// The amounts of the last Check_CDF.
const CdfAmounts& lastAmounts();

} // namespace modCDF
} // namespace charges
