#pragma once
// Charge-slip numbering and printing, shared by the charge-entry and the
// cash-assessment windows.
#include "suite/db/Connection.h"

#include <QString>
#include <QStringList>

namespace charges {

// Takes the next number of a one-row counter inside the caller's
// transaction and hands out the value before the increment (a counter at 41
// hands out 41 and is left at 42). With `createAtZero` a missing counter row
// is first created at 0; otherwise a missing row is an error (DbError).
qint64 takeCounterNumber(suite::db::Connection& c, const QString& table, const QString& column, bool createAtZero);

// The next charge-slip number "C<n>F" of STATION..tbDietChargeSlip.
QString GetNextNumber(suite::db::Connection& c);

// Takes the next charge-slip number as GetNextNumber does and gives it to
// the rows of `tables` that the save wrote under its provisional `mark` (in
// their RefNum), inside the caller's transaction. On a server this is one
// statement: the counter row, which every other workstation's slip waits
// for, is then locked for that statement and the commit, not for several
// round trips to the workstation.
QString takeSlipNumberFor(suite::db::Connection& c, const QString& mark, const QStringList& tables);

// Prints the Chargeslip_New report of one slip ("C...F" charges or a
// "DT..." assessment) in the modal viewer, captioned "Charge Slip".
void PrintChargeSlip(const QString& title, const QString& slipNumber, const QString& idNum);

} // namespace charges
