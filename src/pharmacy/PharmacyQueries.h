#pragma once
// What the pharmacy request form reads and writes, as named queries.
#include "pharmacy/PharmacyProcedures.h"
#include "suite/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace pharmacy {

struct PatientHeader {
    QString hospNum, lastName, firstName, middleName, roomId;
};
// The admission's hospital number and room with the patient's names (empty
// when the patient master has no row); nothing when the admission has no row.
std::optional<PatientHeader> loadPatientHeader(suite::db::Connection& c, const QString& idNum);

// One request of the nursing logbook as the lists show it.
struct RequestLine {
    QString description;
    QVariant quantity;
    QString dept;
    QVariant requestDate;
    QString code, requestedBy;
    QVariant processDate;
    QString processedBy;
    QVariant resultDate;
    QString resultBy, remarks, requestNum;
};
} // namespace pharmacy
// Texts and values only: a growing list moves its lines as bytes.
Q_DECLARE_TYPEINFO(pharmacy::RequestLine, Q_RELOCATABLE_TYPE);
namespace pharmacy {
enum class RequestStatus { Pending, Processed };
// The admission's DIETARY requests of one status, in request-time order,
// then by department.
QVector<RequestLine> loadRequests(suite::db::Connection& c, const QString& idNum, RequestStatus status);

// Stock on hand of an item at a location; 0 when it has no row there.
double onHand(suite::db::Connection& c, const QString& itemId, const QString& locationId);

// What the form gives of one request; the logbook entry adds what every
// request of this department carries.
struct RequestPosting {
    QString hospNum, idNum, itemCode, amount, quantity, dosage, requestTime, doctor, employee, remarks,
        description, hiddenFlag;
    station::NurseLogBookEntry entry() const;
};
// Appends one request; returns its request number.
qint64 appendRequest(suite::db::Connection& c, const RequestPosting& posting);
// Posts the requests of one save in one transaction: all of them or none,
// with the save's identity (core/SaveIdentity.h; empty: none kept). Returns
// their request numbers ("12, 13"). Throws dietary::AlreadySaved when the
// identity landed before, suite::db::DbError on a failure.
QString postRequests(suite::db::Connection& c, const QVector<RequestPosting>& postings,
                     const QString& saveToken = QString());

// Cancels a request that is still pending, in a transaction of its own;
// false when it no longer was.
bool revokeRequest(suite::db::Connection& c, const QString& requestNum, const QString& employee);

} // namespace pharmacy
