/*
 * Runs the SQL behind the pharmacy request form. The patient header, the request lists and the
 * stock figure are plain reads, while posting and revoking go through the logbook procedures
 * inside a transaction opened here. A post checks its save token, turns each posting into a
 * logbook entry, appends it, and records the token with the new numbers before the commit, so
 * requests and token land together.
 */
#include "pharmacy/PharmacyQueries.h"

#include "core/SaveIdentity.h"

namespace pharmacy {

using suite::db::Connection;

std::optional<PatientHeader> loadPatientHeader(Connection& c, const QString& idNum)
{
    // The hospital number comes from tbpatient, not from the joined master, so it is still there
    // when the join finds no names.
    const auto rs = c.query(QStringLiteral("SELECT p.HospNum, p.RoomID, m.LastName, m.FirstName, m.MiddleName "
                                           "FROM PATIENT_DATA..tbpatient p "
                                           "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
                                           "WHERE p.IDnum = ?"),
                            {idNum});
    if (rs.isEmpty())
        return std::nullopt;
    return PatientHeader{rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("LastName")),
                         rs.text(QStringLiteral("FirstName")), rs.text(QStringLiteral("MiddleName")),
                         rs.text(QStringLiteral("RoomID"))};
}

namespace {

using suite::db::RowView;
using suite::db::ValueKind;

// A cell as a whole-result reading (Connection::query) would hold it.
QVariant cellValue(const RowView& row, int column)
{
    // Null becomes an invalid QVariant here, whereas text() below turns it into an empty string.
    switch (row.kind(column)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Integer:
        return qlonglong(row.integer(column));
    case ValueKind::Real:
        return row.number(column);
    case ValueKind::DateTime: {
        QDate day;
        QTime time;
        row.dateTime(column, day, time);
        return QDateTime(day, time);
    }
    default:
        return QString::fromUtf8(row.utf8(column));
    }
}

// A text cell as it is (Null as ""); the request number as its digits.
QString text(const RowView& row, int column)
{
    return QString::fromUtf8(row.utf8(column));
}

} // namespace

QVector<RequestLine> loadRequests(Connection& c, const QString& idNum, RequestStatus status)
{
    // Null, empty and blank statuses count as pending. A cancelled request has status "R", so it
    // appears in neither list. The test is one of two fixed literals, and the admission number is
    // bound as a parameter.
    const QString statusTest = status == RequestStatus::Pending
                                   ? QStringLiteral("COALESCE(TRIM(RECORDSTATUS), '') = ''")
                                   : QStringLiteral("TRIM(RECORDSTATUS) = 'X'");
    // Ordered by the timestamp itself, so AM/PM and years sort as time does.
    // Each row is taken as it is read, by position, without a value object
    // per cell: the record set and its values cost as much as the statement.
    QVector<RequestLine> lines;
    c.readRows(QStringLiteral("SELECT DESCRIPTION, QUANTITY, REVENUEID, REQUESTDATE, ITEMID, USERID, "
                              "CHANGEDATE, CHANGEBY, RESULTDATE, RESULTBY, REMARKS, REQUESTNUM "
                              "FROM STATION..TBNURSELOGBOOK "
                              "WHERE IDNUM = ? AND StationID = 'DIETARY' AND ")
                   + statusTest + QStringLiteral(" ORDER BY REQUESTDATE, REVENUEID, REQUESTNUM"),
               {idNum}, [&](const RowView& row) {
                   // The positions 0 to 11 follow the SELECT list, and the braces follow the
                   // member order of RequestLine. Change the three together.
                   lines.push_back({text(row, 0), cellValue(row, 1), text(row, 2), cellValue(row, 3), text(row, 4),
                                    text(row, 5), cellValue(row, 6), text(row, 7), cellValue(row, 8), text(row, 9),
                                    text(row, 10), text(row, 11)});
               });
    return lines;
}

double onHand(Connection& c, const QString& itemId, const QString& locationId)
{
    const auto rs = c.query(QStringLiteral("SELECT COALESCE(OnHand, 0) AS OnHand FROM INVENTORY..tbinvent "
                                           "WHERE ItemID = ? AND LocationID = ?"),
                            {itemId.trimmed(), locationId});
    return rs.isEmpty() ? 0.0 : rs.value(QStringLiteral("OnHand")).toDouble();
}

station::NurseLogBookEntry RequestPosting::entry() const
{
    // The station "DIETARY" is the value loadRequests filters on. With another value here, new
    // requests would be posted but missing from the form's lists.
    return {.hospNum = hospNum,
            .idNum = idNum,
            .patientType = QStringLiteral("I"),
            .itemId = itemCode,
            .amount = amount,
            .quantity = quantity,
            .dosageId = dosage,
            .frequency = QStringLiteral(" "),
            .requestTime = requestTime,
            .revenueId = QStringLiteral("PH"),
            .doctorId = doctor,
            .route = QStringLiteral(" "),
            .userId = employee,
            .remarks = remarks,
            .description = description,
            .stationId = QStringLiteral("DIETARY"),
            .chargeable = QStringLiteral("Y"),
            .hidden = hiddenFlag.trimmed()};
}

// Opens no transaction itself: the procedure writes in the caller's, so one must already be open.
qint64 appendRequest(Connection& c, const RequestPosting& posting)
{
    return station::Nurse_AppendNurseLogBook(c, posting.entry());
}

QString postRequests(Connection& c, const QVector<RequestPosting>& postings, const QString& saveToken)
{
    suite::db::Transaction tx(c);
    // Throws before anything is appended when this token has landed already.
    dietary::requireNotSavedYet(c, saveToken);
    QStringList numbers;
    for (const RequestPosting& posting : postings)
        numbers << QString::number(appendRequest(c, posting));
    // The identity's reference has room for a few dozen numbers; a longer
    // post names its first and last.
    QString reference = numbers.join(QStringLiteral(", "));
    // With seven-digit numbers, 22 of them take 196 characters and stay listed. 23 take 205 and
    // shrink to the first and the last. Text this long also means that the list is not empty.
    if (reference.size() > 200)
        reference = QStringLiteral("%1 to %2").arg(numbers.first(), numbers.last());
    dietary::recordSave(c, saveToken, reference);
    dietary::commitSave(tx);
    return reference;
}

bool revokeRequest(Connection& c, const QString& requestNum, const QString& employee)
{
    suite::db::Transaction tx(c);
    // A count of zero is an ordinary answer, not an error, so the transaction is committed either
    // way.
    const bool revoked = station::sp_Nurse_Revoke_Request(c, requestNum, employee) > 0;
    tx.commit();
    return revoked;
}

} // namespace pharmacy
