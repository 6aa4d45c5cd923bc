#pragma once
// Rules of cash assessments that need no window: what a status means, the
// title of a reprinted slip, and the checks a save makes before it takes a
// number.
#include <QString>
#include <QVector>
#include <optional>

namespace charges::assessment {

// A status as the list shows it: "REVOKED"; paid when it begins with "OR";
// any other text open; empty (or the header cell "Status") no entry.
enum class EntryStatus { None, Open, Paid, Revoked };
EntryStatus classifyStatus(const QString& status);

// The title of a reprinted slip: paid "Dietary Slip status Paid :  " + the
// status, revoked "Dietary Slip status Revoked", open "Dietary Slip No. " +
// the reference. Empty for no entry.
QString reprintTitle(const QString& status, const QString& refNum);

// "Dietary Slip No. " + the number: the slip title of a fresh assessment.
QString slipTitle(const QString& number);

// One grid line as the save reads it.
struct Line {
    QString department;
    QString code;
    QString particular;
    QString quantity;
    QString amount;
    QString price; // empty on a line whose amount is typed
};

// What the entry form hands to the save.
struct Assessment {
    QString patientName; // as shown, untrimmed
    QString idNum;       // admission number, "CASH" for a walk-in
    QString hospNum;
    QString doctorId;
    QString doctorName;
    QVector<Line> lines; // grid rows 1 to Rows - 1, in order
    QString saveToken;   // the save's identity (core/SaveIdentity.h); empty: none kept
};

// A refused step: the message and its title (exclamation icon).
struct Refusal {
    QString text;
    QString title;
};

// The checks before a number is taken: a patient name that is only the comma,
// a line with a department and an amount of zero or below (in cents, so 0.004
// is zero), a line whose amount is not its price x quantity.
std::optional<Refusal> checkAssessment(const Assessment& a);

// The number a cell begins with, 0 when none ("12abc" is 12), as the grids
// read typed numbers.
double leadingNumber(const QString& text);

// The audit remark of a save: "Assess Patient:  <name> with ChargeSlip: <number>".
QString saveRemark(const QString& patientName, const QString& number);
// The audit remark of a revoke: "Canceled Charge of:  <name> with Item: <item>".
QString revokeRemark(const QString& patientName, const QString& itemText);

} // namespace charges::assessment
