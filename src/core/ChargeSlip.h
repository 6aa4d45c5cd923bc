#pragma once
// Charge-slip numbering and printing, shared by the charge-entry and the
// cash-assessment windows.
#include "core/Audit.h"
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

// How a slip's save ends: the statements that write its rows with the number
// (each reads it as n.slip, naming in its FROM the one-row query n that the
// save gives it), the rows of `tables` it wrote earlier under its
// provisional `mark` (in their RefNum), its identity (none when empty) and
// its audit line, whose `remark` holds the mark where the number goes.
struct SlipSaveEnd {
    QList<suite::db::Statement> before; // run before the number is taken
    QList<suite::db::Statement> numbered;
    QString mark;
    QStringList tables;
    QString saveToken;
    dietary::Audit audit;
    QString hospNum;
    QString idNum;
    QString remark;
};

// Ends a slip's save in its transaction `tx`: runs the statements `before`,
// takes the next charge-slip number as GetNextNumber does, runs the
// statements that write with it, gives it to the marked rows, records the
// save's identity, writes the audit line and commits (a commit cut off is
// SaveInDoubt). Returns the number. On a server all of it goes in one round
// trip, the number's part as one statement: the counter row, which every
// other workstation's slip waits for, is held only while the server runs
// that statement and the commit, never while it reads or plans it, nor
// while a workstation answers.
QString endSlipSave(suite::db::Connection& c, suite::db::Transaction& tx, const SlipSaveEnd& end);

// Prints the Chargeslip_New report of one slip ("C...F" charges or a
// "DT..." assessment) in the modal viewer, captioned "Charge Slip".
void PrintChargeSlip(const QString& title, const QString& slipNumber, const QString& idNum);

} // namespace charges
