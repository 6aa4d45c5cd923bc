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

struct Stay {
    QString idNum, stationId, firstDiet; // the diet at the first instant
    QDateTime admitted, discharged;
};

struct DietOrder {
    QDateTime at;
    QString dietId;
};

} // namespace

QList<QList<CensusPatient>> confinedAt(suite::db::Connection& c, const QList<QDateTime>& instants,
                                       const QString& stationId)
{
    QList<QList<CensusPatient>> result;
    if (instants.isEmpty())
        return result;
    const QDateTime first = *std::min_element(instants.begin(), instants.end());
    const QDateTime last = *std::max_element(instants.begin(), instants.end());

    // Every stay that overlaps the instants, with its diet at the first one;
    // then the diet orders given between the first and the last instant. The
    // admission's diet record stands in only for an admission with no order
    // at all: before its first order a patient has no diet yet, whatever he
    // was ordered later.
    QString where = QStringLiteral("p.AdmDate <= ? AND (p.DcrDate IS NULL OR p.DcrDate > ?)");
    QVariantList params{last, first};
    if (!stationId.isEmpty()) {
        where += QStringLiteral(" AND r.StationID = ?");
        params << stationId;
    }
    const auto stays = c.query(QStringLiteral("SELECT p.IDNum AS IdNum, r.StationID AS StationID, "
                                              "COALESCE((SELECT h.DietID FROM STATION..tbDietHistory h WHERE h.IdNum = p.IDNum "
                                              "AND h.TransDate <= ? ORDER BY h.TransDate DESC, h.EntryID DESC LIMIT 1), "
                                              // Any order at all, asked as a one-row look-up: an EXISTS
                                              // here PostgreSQL would answer by hashing every order.
                                              "CASE WHEN (SELECT 1 FROM STATION..tbDietHistory o WHERE o.IdNum = p.IDNum LIMIT 1) IS NOT NULL "
                                              "THEN NULL ELSE p2.DietID END) AS DietID, p.AdmDate AS AdmDate, p.DcrDate AS DcrDate "
                                              "FROM PATIENT_DATA..tbPatient p "
                                              "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                                              "LEFT JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum WHERE ")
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

    QList<Stay> list;
    list.reserve(stays.recordCount());
    for (int i = 0; i < stays.recordCount(); ++i)
        list.push_back({stays.textAt(i, "IdNum"), stays.textAt(i, "StationID"), stays.textAt(i, "DietID"),
                        stays.valueAt(i, "AdmDate").toDateTime(), stays.valueAt(i, "DcrDate").toDateTime()});
    QHash<QString, QList<DietOrder>> byAdmission;
    for (int i = 0; i < orders.recordCount(); ++i)
        byAdmission[orders.textAt(i, "IdNum")].push_back(
            {orders.valueAt(i, "TransDate").toDateTime(), orders.textAt(i, "DietID")});

    for (const QDateTime& at : instants) {
        QList<CensusPatient> confined;
        for (const Stay& s : list) {
            if (!s.admitted.isValid() || s.admitted > at || (s.discharged.isValid() && s.discharged <= at))
                continue;
            QString diet = s.firstDiet;
            const auto it = byAdmission.constFind(s.idNum);
            if (it != byAdmission.constEnd()) {
                for (const DietOrder& o : *it) {
                    if (o.at > at)
                        break;
                    diet = o.dietId;
                }
            }
            confined.push_back({s.idNum, s.stationId, diet.trimmed()});
        }
        result.push_back(confined);
    }
    return result;
}

} // namespace reports
