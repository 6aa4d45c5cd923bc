#pragma once
// Posting a charge slip and cancelling a posted line, without any window:
// each is one transaction on the login connection, its audit line included,
// so a failure leaves nothing half done and two workstations never share a
// slip or reverse a line twice.
#include "core/Audit.h"
#include "core/Money.h"
#include "suite/db/Connection.h"

#include <QList>
#include <QString>
#include <stdexcept>

namespace Sorvanel { class clsDrug; }

namespace charges {

// A save refused before anything is written; what() is the message shown.
class ChargeRefused : public std::runtime_error {
public:
    explicit ChargeRefused(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// One complete grid line.
struct SlipLine {
    int row = 0; // the grid row, for messages
    QString department;
    QString itemCode;
    Quantity quantity;
    Money amount;
    QString stockLocation; // column 7 of a stocked line
    Money price;
};

struct SlipHeader {
    QString idNum, hospNum, room, patientType, trayCode;
    QString lastName, firstName, middleName;
    bool request = false; // mark the admission's change-of-diet requests accepted
    // The client takes units off a line's amount (the less-amount dialog), so
    // an amount may be below price x quantity; otherwise it is exactly that.
    bool lessAmount = false;
    QString saveToken; // the save's identity (core/SaveIdentity.h); empty: none kept
};

// "Charge Patient:  Santos, AnaMae with ChargeSlip: C7F".
QString chargeRemark(const SlipHeader& header, const QString& slip);

// Posts the lines under one new slip "C<n>F": every line (in one statement
// that writes it with its number; a department with a stock location also
// gets its stock-card lines and stock moves), the request marking (once,
// when a line is not a stocked one), the number and the audit line, in one
// transaction. Every line
// is checked again inside that transaction before anything is written: its
// item belongs to its department (an active stocked item at the
// department's location, at its selling price; a doctor for "MD"), and its
// amount is price x quantity (or below it, by the less-amount rule). Where
// the hospital forbids charging stock it does not have, the stock is taken
// in the same statement that checks it, so two workstations charging the
// last unit cannot both have it. The number is taken last so that slips of
// several workstations do not wait on one another. The save's identity is
// written with it. Returns the slip number. Throws ChargeRefused (naming the
// line; also when the employee may not post charges) for a refused save,
// dietary::AlreadySaved when the identity landed before, and
// suite::db::DbError for a failure; in each case nothing is written.
QString postChargeSlip(suite::db::Connection& c, Sorvanel::clsDrug& drug, const dietary::Audit& audit,
                       const SlipHeader& header, const QList<SlipLine>& lines);

// One row of the posted-charges list.
struct PostedLine {
    qint64 entryId = 0;
    QString department, itemCode, description, slip, location;
    Quantity quantity;
    Money amount;
};

enum class CancelResult { Cancelled, TotalIsZero, AlreadyCancelled, IsReversal, NotFound };

struct CancelContext {
    QString hospNum, idNum, room;
    QString lastName, firstName, middleName;
};

// Reverses one posted line: re-reads the line and its slip total, records
// the cancellation (refused when the line was already cancelled, from any
// workstation), returns stocked items to stock or appends the reversing
// line, and writes the audit line, in one transaction stamped with the
// server's time. Throws suite::db::DbError on a failure and dietary::NoRight
// for an employee who may not cancel charges (nothing written).
CancelResult cancelCharge(suite::db::Connection& c, Sorvanel::clsDrug& drug, const dietary::Audit& audit,
                          const CancelContext& context, const PostedLine& line);

// What would stop cancelCharge now, read without writing (Cancelled: nothing
// would), so the user is not asked to confirm a cancellation that cannot be.
CancelResult cancelRefusal(suite::db::Connection& c, const CancelContext& context, const PostedLine& line);

} // namespace charges
