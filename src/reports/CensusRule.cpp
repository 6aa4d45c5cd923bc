#include "reports/CensusRule.h"

#include <algorithm>

namespace reports {

QTime mealCutOff(const QString& mealLetter)
{
    const QString m = mealLetter.trimmed().toUpper();
    if (m == QLatin1String("B"))
        return QTime(6, 0);
    if (m == QLatin1String("L"))
        return QTime(11, 0);
    if (m == QLatin1String("S") || m == QLatin1String("D"))
        return QTime(17, 0);
    return QTime();
}

QDateTime censusInstant(const QDate& day, const QString& mealLetter, const QDateTime& now)
{
    const QTime cutOff = mealCutOff(mealLetter);
    if (cutOff.isValid())
        return QDateTime(day, cutOff);
    const QDateTime endOfDay(day, QTime(23, 59, 59));
    return now.isValid() && now < endOfDay ? now : endOfDay;
}

QString censusRuleText(const QString& mealLetter)
{
    const QTime cutOff = mealCutOff(mealLetter);
    if (cutOff.isValid())
        return QStringLiteral("Patients confined at %1, with the diet ordered by then")
            .arg(cutOff.toString(QStringLiteral("hh:mm AP")));
    return QStringLiteral("Patients confined at the end of the day (now for today), with the diet ordered by then");
}

namespace {

// Instants as milliseconds since the epoch, which is how QDateTime itself
// orders two instants: each stay is weighed at every instant, cheaper as a
// number than as a date-time.
struct DietOrder {
    qint64 at;
    QString dietId; // trimmed
};

struct Stay {
    QString idNum, stationId, firstDiet; // the diet at the first instant, trimmed
    bool admitted = false, discharged = false;
    qint64 admittedAt = 0, dischargedAt = 0;
    const QList<DietOrder>* orders = nullptr; // given between the instants, in order
};

} // namespace

// The latest order given by the instant; none when the admission has orders
// but none by then; the admission's diet record when it has no order at all
// (before its first order a patient has no diet yet, whatever he was ordered
// later). The record is read by key for those few admissions only: joined to
// every stay, a server would hash the whole table for it. Any order at all is
// asked as a one-row look-up: as an EXISTS PostgreSQL would answer it by
// hashing every order.
QString dietAtSql()
{
    return QStringLiteral("COALESCE((SELECT h.DietID FROM STATION..tbDietHistory h WHERE h.IdNum = p.IDNum "
                          "AND h.TransDate <= ? ORDER BY h.TransDate DESC, h.EntryID DESC LIMIT 1), "
                          "CASE WHEN (SELECT 1 FROM STATION..tbDietHistory o WHERE o.IdNum = p.IDNum LIMIT 1) IS NULL "
                          "THEN (SELECT p2.DietID FROM PATIENT_DATA..tbpatient2 p2 WHERE p2.IDNum = p.IDNum) END)");
}

QList<QList<CensusPatient>> confinedAt(suite::db::Connection& c, const QList<QDateTime>& instants,
                                       const QString& stationId)
{
    QList<QList<CensusPatient>> result;
    if (instants.isEmpty())
        return result;
    const QDateTime first = *std::min_element(instants.begin(), instants.end());
    const QDateTime last = *std::max_element(instants.begin(), instants.end());

    // Every stay that overlaps the instants, with its diet at the first one;
    // then the diet orders given between the first and the last instant.
    QString where = QStringLiteral("p.AdmDate <= ? AND (p.DcrDate IS NULL OR p.DcrDate > ?)");
    QVariantList params{last, first};
    if (!stationId.isEmpty()) {
        where += QStringLiteral(" AND r.StationID = ?");
        params << stationId;
    }
    const auto stays = c.query(QStringLiteral("SELECT p.IDNum AS IdNum, r.StationID AS StationID, ") + dietAtSql()
                                   + QStringLiteral(" AS DietID, p.AdmDate AS AdmDate, p.DcrDate AS DcrDate "
                                                    "FROM PATIENT_DATA..tbPatient p "
                                                    "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE ")
                                   + where,
                               QVariantList{first} + params);
    suite::db::RecordSet orders;
    if (last > first) {
        QVariantList historyParams = params;
        historyParams << first << last;
        orders = c.query(QStringLiteral("SELECT h.IdNum AS IdNum, h.DietID AS DietID, h.TransDate AS TransDate "
                                        "FROM STATION..tbDietHistory h "
                                        "JOIN PATIENT_DATA..tbPatient p ON p.IDNum = h.IdNum "
                                        "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE ")
                             + where + QStringLiteral(" AND h.TransDate > ? AND h.TransDate <= ? ORDER BY h.IdNum, h.TransDate, h.EntryID"),
                         historyParams);
    }

    // Every stay is weighed at every instant: its orders are found once, its
    // codes trimmed once, and the cells read by position.
    using suite::db::RecordSet;
    QHash<QString, QList<DietOrder>> byAdmission;
    {
        const int id = orders.indexOf(QStringLiteral("IdNum")), diet = orders.indexOf(QStringLiteral("DietID")),
                  at = orders.indexOf(QStringLiteral("TransDate"));
        for (const QVariantList& row : orders.rows())
            byAdmission[RecordSet::displayText(row[id])].push_back(
                {row[at].toDateTime().toMSecsSinceEpoch(), RecordSet::displayText(row[diet]).trimmed()});
    }
    QList<Stay> list;
    list.reserve(stays.recordCount());
    {
        const int id = stays.indexOf(QStringLiteral("IdNum")), station = stays.indexOf(QStringLiteral("StationID")),
                  diet = stays.indexOf(QStringLiteral("DietID")), admitted = stays.indexOf(QStringLiteral("AdmDate")),
                  discharged = stays.indexOf(QStringLiteral("DcrDate"));
        for (const QVariantList& row : stays.rows()) {
            Stay s{RecordSet::displayText(row[id]), RecordSet::displayText(row[station]),
                   RecordSet::displayText(row[diet]).trimmed()};
            const QDateTime in = row[admitted].toDateTime(), out = row[discharged].toDateTime();
            s.admitted = in.isValid();
            s.admittedAt = s.admitted ? in.toMSecsSinceEpoch() : 0;
            s.discharged = out.isValid();
            s.dischargedAt = s.discharged ? out.toMSecsSinceEpoch() : 0;
            const auto it = byAdmission.constFind(s.idNum);
            if (it != byAdmission.constEnd())
                s.orders = &*it;
            list.push_back(std::move(s));
        }
    }

    for (const QDateTime& instant : instants) {
        const qint64 at = instant.toMSecsSinceEpoch();
        QList<CensusPatient> confined;
        for (const Stay& s : list) {
            if (!s.admitted || s.admittedAt > at || (s.discharged && s.dischargedAt <= at))
                continue;
            const QString* diet = &s.firstDiet;
            if (s.orders) {
                for (const DietOrder& o : *s.orders) {
                    if (o.at > at)
                        break;
                    diet = &o.dietId;
                }
            }
            confined.push_back({s.idNum, s.stationId, *diet});
        }
        result.push_back(std::move(confined));
    }
    return result;
}

BoundStatement censusCountStatement(const QDateTime& at)
{
    // Blank codes count as none, as the census read row by row has them.
    return {QStringLiteral("SELECT k.StationID AS StationID, k.DietID AS DietID, COUNT(*) AS Patients FROM ("
                           "SELECT NULLIF(r.StationID, '') AS StationID, NULLIF(TRIM(COALESCE(")
                + dietAtSql()
                + QStringLiteral(", '')), '') AS DietID "
                                 "FROM PATIENT_DATA..tbPatient p "
                                 "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                                 "WHERE p.AdmDate <= ? AND (p.DcrDate IS NULL OR p.DcrDate > ?)) k "
                                 "GROUP BY k.StationID, k.DietID"),
            {at, at, at}};
}

QList<CensusCount> countedAt(suite::db::Connection& c, const QDateTime& at)
{
    const BoundStatement count = censusCountStatement(at);
    const auto rs = c.query(count.sql, count.params);
    QList<CensusCount> counts;
    counts.reserve(rs.recordCount());
    for (int i = 0; i < rs.recordCount(); ++i)
        counts.push_back({rs.textAt(i, "StationID"), rs.textAt(i, "DietID"), rs.valueAt(i, "Patients").toInt()});
    return counts;
}

} // namespace reports
