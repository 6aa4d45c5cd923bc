#include "reports/CensusRule.h"

#include <algorithm>
#include <utility>
#include <vector>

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
// orders two instants: cheaper to weigh as numbers.
struct DietOrder {
    qint64 at;
    QString dietId; // trimmed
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

    // Each stay is read once and counted at the instants it spans, its diet
    // orders followed as those instants go on; each census keeps the stays'
    // order.
    using suite::db::RecordSet;
    QHash<QString, QList<DietOrder>> byAdmission;
    {
        const int id = orders.indexOf(QStringLiteral("IdNum")), diet = orders.indexOf(QStringLiteral("DietID")),
                  at = orders.indexOf(QStringLiteral("TransDate"));
        for (const QVariantList& row : orders.rows())
            byAdmission[RecordSet::displayText(row[id])].push_back(
                {row[at].toDateTime().toMSecsSinceEpoch(), RecordSet::displayText(row[diet]).trimmed()});
    }
    std::vector<std::pair<qint64, qsizetype>> ascending; // (instant, its census)
    for (qsizetype k = 0; k < instants.size(); ++k)
        ascending.emplace_back(instants[k].toMSecsSinceEpoch(), k);
    std::sort(ascending.begin(), ascending.end());
    const auto firstAtOrAfter = [&](qint64 at) {
        return std::lower_bound(ascending.begin(), ascending.end(), std::make_pair(at, qsizetype(-1)));
    };
    result.resize(instants.size());
    const int id = stays.indexOf(QStringLiteral("IdNum")), station = stays.indexOf(QStringLiteral("StationID")),
              diet = stays.indexOf(QStringLiteral("DietID")), admitted = stays.indexOf(QStringLiteral("AdmDate")),
              discharged = stays.indexOf(QStringLiteral("DcrDate"));
    for (const QVariantList& row : stays.rows()) {
        const QDateTime in = row[admitted].toDateTime(), out = row[discharged].toDateTime();
        if (!in.isValid())
            continue;
        // Counted from its admission until its discharge.
        const auto from = firstAtOrAfter(in.toMSecsSinceEpoch());
        const auto to = out.isValid() ? firstAtOrAfter(out.toMSecsSinceEpoch()) : ascending.end();
        if (from >= to)
            continue;
        const QString idNum = RecordSet::displayText(row[id]), stationId = RecordSet::displayText(row[station]);
        const QString firstDiet = RecordSet::displayText(row[diet]).trimmed();
        const auto found = byAdmission.constFind(idNum);
        const QList<DietOrder>* given = found == byAdmission.constEnd() ? nullptr : &*found;
        qsizetype next = 0; // the orders given by the instant
        for (auto it = from; it != to; ++it) {
            while (given && next < given->size() && (*given)[next].at <= it->first)
                ++next;
            result[it->second].push_back({idNum, stationId, next > 0 ? (*given)[next - 1].dietId : firstDiet});
        }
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
