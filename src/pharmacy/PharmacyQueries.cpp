#include "pharmacy/PharmacyQueries.h"

#include "core/SaveIdentity.h"

namespace pharmacy {

using suite::db::Connection;

std::optional<PatientHeader> loadPatientHeader(Connection& c, const QString& idNum)
{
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

QVector<RequestLine> loadRequests(Connection& c, const QString& idNum, RequestStatus status)
{
    const QString statusTest = status == RequestStatus::Pending
                                   ? QStringLiteral("COALESCE(TRIM(RECORDSTATUS), '') = ''")
                                   : QStringLiteral("TRIM(RECORDSTATUS) = 'X'");
    // Ordered by the timestamp itself, so AM/PM and years sort as time does.
    const auto rs = c.query(QStringLiteral("SELECT DESCRIPTION, QUANTITY, REVENUEID, REQUESTDATE, ITEMID, USERID, "
                                           "CHANGEDATE, CHANGEBY, RESULTDATE, RESULTBY, REMARKS, REQUESTNUM "
                                           "FROM STATION..TBNURSELOGBOOK "
                                           "WHERE IDNUM = ? AND StationID = 'DIETARY' AND ")
                                + statusTest + QStringLiteral(" ORDER BY REQUESTDATE, REVENUEID, REQUESTNUM"),
                            {idNum});
    // Read by position, in the statement's order: looking each cell's column
    // up by name took more than half as long as the statement itself.
    QVector<RequestLine> lines;
    lines.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r) {
        const auto text = [&](int column) { return suite::db::RecordSet::displayText(rs.valueAt(r, column)); };
        const auto value = [&](int column) { return rs.valueAt(r, column); };
        lines.push_back({text(0), value(1), text(2), value(3), text(4), text(5), value(6), text(7), value(8), text(9), text(10),
                         text(11)});
    }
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

qint64 appendRequest(Connection& c, const RequestPosting& posting)
{
    return station::Nurse_AppendNurseLogBook(c, posting.entry());
}

QString postRequests(Connection& c, const QVector<RequestPosting>& postings, const QString& saveToken)
{
    suite::db::Transaction tx(c);
    dietary::requireNotSavedYet(c, saveToken);
    QStringList numbers;
    for (const RequestPosting& posting : postings)
        numbers << QString::number(appendRequest(c, posting));
    // The identity's reference has room for a few dozen numbers; a longer
    // post names its first and last.
    QString reference = numbers.join(QStringLiteral(", "));
    if (reference.size() > 200)
        reference = QStringLiteral("%1 to %2").arg(numbers.first(), numbers.last());
    dietary::recordSave(c, saveToken, reference);
    dietary::commitSave(tx);
    return reference;
}

bool revokeRequest(Connection& c, const QString& requestNum, const QString& employee)
{
    suite::db::Transaction tx(c);
    const bool revoked = station::sp_Nurse_Revoke_Request(c, requestNum, employee) > 0;
    tx.commit();
    return revoked;
}

} // namespace pharmacy
