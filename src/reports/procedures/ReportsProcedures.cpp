// Stored procedures of the report area. Every value is bound; the census
// procedures count through the one census rule (reports/CensusRule.h).
#include "reports/ReportsProcedures.h"
#include "reports/CensusRule.h"
#include "suite/db/Connection.h"
#include "suite/db/ProcedureRegistry.h"

#include <QHash>
#include <QLocale>
#include <QMap>
#include <algorithm>
#include <tuple>

using suite::db::Connection;
using suite::db::RecordSet;

namespace {

// A report's date value: a date, a date-time or "MM/dd/yyyy" text.
QDate dateValue(const QVariant& v)
{
    // The time of day is dropped: a value of 5 March 14:30 stands for 5 March.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate();
    const QString text = v.toString().trimmed();
    // Text goes through dateOfText() first and is tried as ISO text after that, so
    // "2026-03-05T14:30:00" gives 5 March 2026. Text that neither can read comes back as an
    // invalid date, not as an error; callers have to test isValid().
    const QDate d = suite::db::dateOfText(text);
    if (d.isValid())
        return d;
    const QDateTime dt = QDateTime::fromString(text, Qt::ISODate);
    return dt.date();
}

// Names and sort data by code, read once for a report so that naming a row costs no further query.
// Area and color are stored trimmed and in upper case because they are compared with arguments
// brought into the same form; the other texts are for display.
struct CodeNames {
    QHash<QString, QString> station, diet, dietType, dietColor, dietClass;
    QHash<QString, int> stationOrder;
    QHash<QString, QString> stationArea;
};

CodeNames readCodes(Connection& c)
{
    CodeNames n;
    const auto st = c.query(QStringLiteral("SELECT StationID, Station, ReportOrder, Area FROM BUILD_FILE..tbCoStation"));
    for (int i = 0; i < st.recordCount(); ++i) {
        const QString id = st.textAt(i, "StationID");
        n.station.insert(id, st.textAt(i, "Station"));
        // A station without a ReportOrder sorts behind the numbered ones. The lookups further down
        // use the same 999999 for a code they do not find, so unknown stations land there too.
        n.stationOrder.insert(id, st.valueAt(i, "ReportOrder").isNull() ? 999999 : st.valueAt(i, "ReportOrder").toInt());
        n.stationArea.insert(id, st.textAt(i, "Area").trimmed().toUpper());
    }
    // Left joins, so a diet without a type or class still gets its name.
    const auto d = c.query(QStringLiteral("SELECT d.DietID AS DietID, d.Diet AS Diet, t.DietType AS DietType, "
                                          "d.DietColorID AS DietColorID, c.DietClass AS DietClass "
                                          "FROM BUILD_FILE..tbcoDiet d "
                                          "LEFT JOIN BUILD_FILE..tbCoDietType t ON t.DietTypeID = d.DietTypeID "
                                          "LEFT JOIN BUILD_FILE..tbcoDietClass c ON c.DietClassID = d.Classification"));
    for (int i = 0; i < d.recordCount(); ++i) {
        const QString id = d.textAt(i, "DietID");
        n.diet.insert(id, d.textAt(i, "Diet"));
        n.dietType.insert(id, d.textAt(i, "DietType"));
        n.dietColor.insert(id, d.textAt(i, "DietColorID").trimmed().toUpper());
        n.dietClass.insert(id, d.textAt(i, "DietClass"));
    }
    return n;
}

const QString kNoStation = QStringLiteral("NO STATION");
const QString kNoDiet = QStringLiteral("NO DIET ORDERED");

// No id gives "NO STATION"; an id without a row in the table stands for itself, so "X9" is printed
// as "X9" and its patients are not lost from the report. dietName() follows the same rule, and so
// does the SQL in spDiet_Daily_Census_Summary().
QString stationName(const CodeNames& n, const QString& id) { return id.isEmpty() ? kNoStation : n.station.value(id, id); }
QString dietName(const CodeNames& n, const QString& id) { return id.isEmpty() ? kNoDiet : n.diet.value(id, id); }

using Count = reports::CensusCount;

} // namespace

// Counts the patients per station and diet at one instant. The database delivers the counts by
// code; the area filter, the names and the sorting are done here in memory.
RecordSet station::spDiet_Report_Census(Connection& c, const ReportCensusArgs& args)
{
    // No day at all means today by the server's clock. A day that was given but could not be read
    // stays invalid and leads to the empty result below.
    const QDate day = args.day.value_or(c.serverNow().date());
    const QString meal = args.meal.trimmed().toUpper();
    const QString area = args.area.trimmed().toUpper();
    const bool byDiet = args.byDiet;
    const QStringList columns{QStringLiteral("CensusRule"), QStringLiteral("CensusTime"), QStringLiteral("StationID"),
                              QStringLiteral("Station"),    QStringLiteral("DietID"),     QStringLiteral("Diet"),
                              QStringLiteral("DietType"),   QStringLiteral("DietClass"),  QStringLiteral("Patients")};
    // An empty result still carries its columns.
    if (!day.isValid())
        return RecordSet(columns, {});
    const CodeNames n = readCodes(c);
    // One instant serves the whole count, so each row shows the same CensusTime.
    const QDateTime at = reports::censusInstant(day, meal, c.serverNow());
    QList<Count> counts = reports::countedAt(c, at);
    if (!area.isEmpty())
        counts.erase(std::remove_if(counts.begin(), counts.end(),
                                    [&](const Count& k) {
                                        const QString a = n.stationArea.value(k.stationId);
                                        // A station without an area counts as "M", and so does a
                                        // patient without a station. Asking for "M" keeps both,
                                        // asking for "A" drops both, and a blank area skips the
                                        // filter.
                                        return (a.isEmpty() ? QStringLiteral("M") : a) != area;
                                    }),
                     counts.end());
    // Stations go by ReportOrder first and by name where the order is equal.
    auto stationKey = [&](const Count& k) { return std::make_pair(n.stationOrder.value(k.stationId, 999999), stationName(n, k.stationId)); };
    // The codes last, so that two codes of the same name keep one order.
    std::sort(counts.begin(), counts.end(), [&](const Count& a, const Count& b) {
        // By diet, the diet name leads and the stations follow within it; otherwise the station
        // leads.
        if (byDiet)
            return std::make_tuple(dietName(n, a.dietId), stationKey(a), a.dietId, a.stationId)
                < std::make_tuple(dietName(n, b.dietId), stationKey(b), b.dietId, b.stationId);
        return std::make_tuple(stationKey(a), dietName(n, a.dietId), a.stationId, a.dietId)
            < std::make_tuple(stationKey(b), dietName(n, b.dietId), b.stationId, b.dietId);
    });
    QVector<QVariantList> rows;
    const QString rule = reports::censusRuleText(meal);
    for (const Count& k : counts)
        rows.push_back({rule, at, k.stationId, stationName(n, k.stationId), k.dietId, dietName(n, k.dietId),
                        n.dietType.value(k.dietId), n.dietClass.value(k.dietId), k.patients});
    return RecordSet(columns, rows);
}

// "T" counts patient-days per diet, with no date.
RecordSet station::spDiet_Report_CensusRange(Connection& c, const ReportCensusRangeArgs& args)
{
    const QDate begin = args.begin;
    // Without an end the range runs to the last day of the month it begins in: 10 February 2026
    // gives 28 February 2026. An end that was given but is invalid is not replaced, so it ends in
    // the empty result below.
    const QDate end = !args.end && begin.isValid() ? QDate(begin.year(), begin.month(), begin.daysInMonth())
                                                   : args.end.value_or(QDate());
    const QString by = args.by.trimmed().toUpper();
    const QStringList columns{QStringLiteral("CensusRule"), QStringLiteral("CensusDate"), QStringLiteral("StationID"),
                              QStringLiteral("Station"),    QStringLiteral("DietID"),     QStringLiteral("Diet"),
                              QStringLiteral("Patients")};
    if (!begin.isValid() || !end.isValid() || begin > end)
        return RecordSet(columns, {});
    const CodeNames n = readCodes(c);
    // Read once, so that all days of the range are judged against the same moment.
    const QDateTime now = c.serverNow();
    QList<QDateTime> instants;
    QList<QDate> days;
    // The end day is included. Both lists grow in step, because censuses[i] is later matched with
    // days[i].
    for (QDate d = begin; d <= end; d = d.addDays(1)) {
        days << d;
        instants << reports::censusInstant(d, QString(), now);
    }
    // All days are asked for in one call instead of one call per day.
    const auto censuses = reports::confinedAt(c, instants);
    const QString rule = reports::censusRuleText(QString());
    QVector<QVariantList> rows;
    // Patients are counted by code first, and each code named once: naming
    // every patient of every day made a key per patient-day.
    const auto countedBy = [](const QList<reports::CensusPatient>& census, QString reports::CensusPatient::*code,
                              QHash<QString, int>& counts) {
        // The pointer to member chooses the field, so one loop counts by station or by diet. A
        // code seen for the first time starts at 0.
        for (const auto& p : census)
            counts[p.*code] += 1;
    };
    // The counts of all days run into one table: a patient confined on three of the days with the
    // same diet adds 3 to that diet.
    if (by == QLatin1String("T")) {
        QHash<QString, int> byDiet;
        for (const auto& census : censuses)
            countedBy(census, &reports::CensusPatient::dietId, byDiet);
        // Inside this branch the name means patient-days per diet and hides the list of dates
        // above. The key is the name, a null character and the id, so the map sorts by name while
        // two diets of the same name stay apart.
        QMap<QString, int> days;
        for (auto it = byDiet.constBegin(); it != byDiet.constEnd(); ++it)
            days[dietName(n, it.key()) + QChar(0) + it.key()] += it.value();
        for (auto it = days.constBegin(); it != days.constEnd(); ++it) {
            // Takes the id back out of the key: everything behind the first null character, so
            // "SOFT", null, "12" gives "12".
            const QString id = it.key().section(QChar(0), 1);
            rows.push_back({rule, QVariant(), QVariant(), QVariant(), id, dietName(n, id), it.value()});
        }
        return RecordSet(columns, rows);
    }
    // Whatever is neither "T" nor "S" is counted by diet.
    const bool byStation = by == QLatin1String("S");
    for (int i = 0; i < days.size(); ++i) {
        QHash<QString, int> byCode;
        countedBy(censuses[i], byStation ? &reports::CensusPatient::stationId : &reports::CensusPatient::dietId, byCode);
        QMap<QString, QPair<QString, int>> counts; // sort key -> (code, patients)
        for (auto it = byCode.constBegin(); it != byCode.constEnd(); ++it) {
            const QString& code = it.key();
            // The order is padded to seven digits because the map compares text: 12 becomes
            // "0000012" and comes before "0000100", whereas "100" would sort before "12". Unlisted
            // stations get "0999999" and follow.
            const QString key = byStation
                ? QStringLiteral("%1").arg(n.stationOrder.value(code, 999999), 7, 10, QLatin1Char('0')) + stationName(n, code)
                : dietName(n, code);
            // The code at the end of the key keeps two stations or diets of the same name in
            // separate rows.
            auto& slot = counts[key + QChar(0) + code];
            slot.first = code;
            slot.second += it.value();
        }
        for (const auto& [code, patients] : counts) {
            // Each row fills only the pair of columns it was counted by and leaves the other pair
            // null.
            if (byStation)
                rows.push_back({rule, QDateTime(days[i], QTime(0, 0)), code, stationName(n, code), QVariant(), QVariant(), patients});
            else
                rows.push_back({rule, QDateTime(days[i], QTime(0, 0)), QVariant(), QVariant(), code, dietName(n, code), patients});
        }
    }
    return RecordSet(columns, rows);
}

namespace {

// The diet-list rows of the patients confined at `at`, with their diet at
// that instant; `keep` picks rows by (station, diet, room class).
const QStringList kDietListColumns{QStringLiteral("IdNum"),     QStringLiteral("Room"),     QStringLiteral("HospNum"),
                                   QStringLiteral("DietID"),    QStringLiteral("Patient Name"), QStringLiteral("Age/Sex"),
                                   QStringLiteral("Diet"),      QStringLiteral("Specification"), QStringLiteral("Station"),
                                   QStringLiteral("Doctor"),    QStringLiteral("Diagnosis"), QStringLiteral("Allergies")};

// An empty stationId takes in all stations, and an empty keep lets every row through. Callers that
// must not list everything have to check their arguments first.
RecordSet dietList(Connection& c, const QDateTime& at, const QString& stationId,
                   const std::function<bool(const QString& dietId, const QString& roomClass)>& keep)
{
    const CodeNames n = readCodes(c);
    // The patients the census counts at `at`, each with its diet then, in one
    // reading. The diet remark, doctor and allergies are one row each by key,
    // read in the select list: as joins they left PostgreSQL more join orders
    // to weigh than the list takes to read.
    QString sql = QStringLiteral(
        "SELECT p.IDNum AS IdNum, p.RoomID AS RoomID, p.HospNum AS HospNum, ") + reports::dietAtSql() + QStringLiteral(" AS DietID, "
        "TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, '')) AS PatientName, "
        "COALESCE(p.Age, '') || ' / ' || COALESCE(m.Sex, '') AS AgeSex, "
        "(SELECT p2.DietRemarks FROM PATIENT_DATA..tbpatient2 p2 WHERE p2.IDNum = p.IDNum) AS Specification, "
        "r.StationID AS StationID, r.RoomClassID AS RoomClassID, "
        "COALESCE((SELECT dr.LastName || ', ' || dr.FirstName FROM BUILD_FILE..tbCoDoctor dr "
        "WHERE dr.DoctorID = p.AttendingDrID), '') AS Doctor, p.Diagnosis AS Diagnosis, "
        "COALESCE((SELECT TRIM(COALESCE(a.Allergy1, '') || ' ' || COALESCE(a.Allergy2, '') || ' ' || COALESCE(a.Allergy3, '')) "
        "FROM PATIENT_DATA..tbMasterAllergies a WHERE a.HospNum = p.HospNum), '') AS Allergies "
        "FROM PATIENT_DATA..tbPatient p "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE p.AdmDate <= ? AND (p.DcrDate IS NULL OR p.DcrDate > ?)");
    // Bound by position: the first instant belongs to the placeholder inside dietAtSql(), which
    // stands in the select list, the other two to the WHERE clause. A patient admitted exactly at
    // that instant is listed, one discharged exactly then is not.
    QVariantList params{at, at, at};
    if (!stationId.isEmpty()) {
        // Patients without a room or station drop out under this condition; without it the left
        // joins keep them, and they are listed as "NO STATION". The id is appended last because
        // its placeholder is last in the text.
        sql += QStringLiteral(" AND r.StationID = ?");
        params << stationId;
    }
    sql += QStringLiteral(" ORDER BY p.RoomID, m.LastName, m.FirstName, p.IDNum");
    const auto rs = c.query(sql, params);
    QVector<QVariantList> rows;
    QList<int> order; // rows of rs in station order (the query orders by room)
    for (int i = 0; i < rs.recordCount(); ++i)
        order << i;
    // The sort has to be stable: it compares only the station order, and the room and name order
    // of the query must survive within it. Stations with equal order numbers stay together in room
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return n.stationOrder.value(rs.textAt(a, "StationID"), 999999) < n.stationOrder.value(rs.textAt(b, "StationID"), 999999);
    });
    for (int i : order) {
        const QString id = rs.textAt(i, "IdNum");
        const QString diet = rs.textAt(i, "DietID").trimmed();
        // The diet is passed trimmed, the room class as stored, so a filter on the class has to
        // trim it itself.
        if (keep && !keep(diet, rs.textAt(i, "RoomClassID")))
            continue;
        // Twelve values in the order of kDietListColumns; a new column has to go into both at the
        // same place.
        rows.push_back({id, rs.valueAt(i, "RoomID"), rs.valueAt(i, "HospNum"), diet, rs.valueAt(i, "PatientName"),
                        rs.valueAt(i, "AgeSex"), dietName(n, diet), rs.valueAt(i, "Specification"),
                        stationName(n, rs.textAt(i, "StationID")), rs.valueAt(i, "Doctor"), rs.valueAt(i, "Diagnosis"),
                        rs.valueAt(i, "Allergies")});
    }
    return RecordSet(kDietListColumns, rows);
}

} // namespace

RecordSet station::spDiet_DietList_Station(Connection& c, const QString& stationId, const QDate& day)
{
    const QString station = stationId.trimmed();
    // A blank station must stop here, because dietList() would read it as all stations.
    if (station.isEmpty() || !day.isValid())
        return RecordSet(kDietListColumns, {});
    return dietList(c, reports::censusInstant(day, QString(), c.serverNow()), station, {});
}

// Here a blank station does mean all stations, and a missing day means today by the server.
RecordSet station::spDiet_Report_DietList(Connection& c, const ReportDietListArgs& args)
{
    const QDateTime now = c.serverNow();
    const QDate day = args.day.value_or(now.date());
    if (!day.isValid())
        return RecordSet(kDietListColumns, {});
    return dietList(c, reports::censusInstant(day, QString(), now), args.stationId.trimmed(), {});
}

RecordSet station::spDiet_DietList_color(Connection& c, const QString& colourLetter)
{
    // Brought to the form in which readCodes() stores the colors, so "p " finds the diets marked
    // "P".
    const QString colour = colourLetter.trimmed().toUpper();
    // Read here as well as in dietList(), because the filter needs the colors. A patient without a
    // diet has no color and is left out for any letter.
    const CodeNames n = readCodes(c);
    return dietList(c, c.serverNow(), QString(),
                    [&](const QString& diet, const QString&) { return n.dietColor.value(diet) == colour; });
}

// Lists the patients of all stations confined now whose room is of the given class. Case and
// surrounding blanks do not matter, so "a " matches "A".
RecordSet station::spDiet_DietList_RoomClass(Connection& c, const QString& roomClassId)
{
    const QString roomClass = roomClassId.trimmed();
    return dietList(c, c.serverNow(), QString(),
                    [&](const QString&, const QString& cls) { return cls.trimmed().compare(roomClass, Qt::CaseInsensitive) == 0; });
}

// Replaces today's summary rows of one meal with a fresh count. Calling it again for the same meal
// does not add up, since the old rows are deleted first.
void station::spDiet_Daily_Census_Summary(Connection& c, const QString& mealLetter)
{
    // Only the first letter is kept: "lunch" becomes "L". A blank meal stays "" and forms a set of
    // rows of its own.
    const QString meal = mealLetter.trimmed().toUpper().left(1);
    // One reading of the clock gives both the date stored and the instant counted, so they cannot
    // fall on different days around midnight.
    const QDateTime now = c.serverNow();
    const QDate today = now.date();
    const QDateTime censusDate(today, QTime(0, 0));
    // Counted, named and stored by the database in one statement: only the
    // statement travels, not the confined patients nor their counts.
    const reports::BoundStatement count = reports::censusCountStatement(reports::censusInstant(today, meal, now));
    // Delete and insert belong to one transaction, so the old rows and their replacement take
    // effect together. The lock has to be taken inside it and before the delete.
    suite::db::Transaction t(c);
    // A second workstation printing the same meal waits here for the first
    // one's rows and then replaces them, instead of missing them and running
    // into the unique key.
    c.lockTableForWriting(QStringLiteral("STATION..tbDietCensusSummary"));
    // Bound to day and meal; the rows of the day's other meals stay.
    c.execute(QStringLiteral("DELETE FROM STATION..tbDietCensusSummary WHERE CensusDate = ? AND Meal = ?"), {censusDate, meal});
    // The placeholders are filled from left to right: meal, the name for no station, the name for
    // no diet, the date, and then the parameters of the counting statement, whose text follows in
    // the FROM clause. Inserting a placeholder anywhere means inserting its value at the same
    // place in the list.
    c.execute(QStringLiteral("INSERT INTO STATION..tbDietCensusSummary (Meal, StationID, Station, DietID, Diet, Patients, CensusDate) "
                             "SELECT ?, k.StationID, "
                             "CASE WHEN k.StationID IS NULL THEN ? WHEN s.StationID IS NULL THEN k.StationID ELSE s.Station END, "
                             "k.DietID, CASE WHEN k.DietID IS NULL THEN ? WHEN d.DietID IS NULL THEN k.DietID ELSE d.Diet END, "
                             "k.Patients, ? FROM (")
                  + count.sql
                  + QStringLiteral(") k LEFT JOIN BUILD_FILE..tbCoStation s ON s.StationID = k.StationID "
                                   "LEFT JOIN BUILD_FILE..tbcoDiet d ON d.DietID = k.DietID"),
              QVariantList{meal, kNoStation, kNoDiet, censusDate} + count.params);
    t.commit();
}

namespace {

// The nutritional status a care plan stores as its code ("N", "M", "S"), by
// name; any other stored text as it is, none as "NOT ASSESSED".
QString nutritionalStatusName(const QString& stored)
{
    // Only the comparison uses the trimmed upper-case form, so "m" is read as "M".
    const QString code = stored.trimmed().toUpper();
    if (code.isEmpty())
        return QStringLiteral("NOT ASSESSED");
    if (code == QLatin1String("N"))
        return QStringLiteral("NORMAL");
    if (code == QLatin1String("M"))
        return QStringLiteral("MODERATE MALNUTRITION");
    if (code == QLatin1String("S"))
        return QStringLiteral("SEVERE MALNUTRITION");
    return stored;
}

// The care plans made in a period (both forms; a plan without its own date
// counts from the admission), with the patient's age group by the hospital's
// pedia age limit: group "A" adults, "P" children, anything else both.
RecordSet carePlans(Connection& c, const QDate& begin, const QDate& end, const QString& group, const QString& period)
{
    const QStringList columns{QStringLiteral("Period"),   QStringLiteral("PlanDate"), QStringLiteral("PlanMonth"),
                              QStringLiteral("IdNum"),    QStringLiteral("PatientName"), QStringLiteral("Age"),
                              QStringLiteral("AgeGroup"), QStringLiteral("Station"),  QStringLiteral("RoomID"),
                              QStringLiteral("Form"),     QStringLiteral("NutritionalStatus"), QStringLiteral("Diagnosis")};
    // Also catches the unset dates that spDiet_Report_CareProcess() passes for a report number it
    // does not know.
    if (!begin.isValid() || !end.isValid() || begin > end)
        return RecordSet(columns, {});
    const auto limitRs = c.query(QStringLiteral("SELECT PediaAgeLimit FROM PATIENT_DATA..tbHospitalInfo"));
    // 18 applies when the hospital row is absent or its limit is null. With that limit a patient
    // of 17 is "P" and one of 18 is "A".
    const int pediaLimit = limitRs.isEmpty() || limitRs.isNull(QStringLiteral("PediaAgeLimit")) ? 18 : limitRs.valueAt(0, 0).toInt();
    const CodeNames n = readCodes(c);
    // Shared by both queries below. It contains no placeholder, so the two parameters belong to
    // the period in the joins text alone.
    const QString person = QStringLiteral(
        "p.IDNum AS IdNum, TRIM(COALESCE(m.LastName, '') || ', ' || COALESCE(m.FirstName, '') || ' ' || COALESCE(m.MiddleName, '')) "
        "AS PatientName, m.BirthDate AS BirthDate, p.AdmDate AS AdmDate, r.StationID AS StationID, p.RoomID AS RoomID, ");
    // Both queries have to call their plan table cp. The inner join drops a plan whose patient is
    // not found, while a missing master or room row only leaves fields empty. The upper bound is
    // exclusive and lies a day after the end, so a plan of 30 June 16:00 belongs to a period
    // ending 30 June.
    const QString joins = QStringLiteral(
        "JOIN PATIENT_DATA..tbPatient p ON p.IDNum = cp.IDNum "
        "LEFT JOIN PATIENT_DATA..tbMaster m ON m.HospNum = p.HospNum "
        "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "WHERE COALESCE(cp.TransDate, p.AdmDate) >= ? AND COALESCE(cp.TransDate, p.AdmDate) < day_after(?)");
    const QVariantList params{QDateTime(begin, QTime(0, 0)), QDateTime(end, QTime(0, 0))};
    QVector<QVariantList> rows;
    auto add = [&](const suite::db::RecordSet& rs, const QString& form) {
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QDateTime when = rs.valueAt(i, "PlanDate").toDateTime();
            const QDate birth = rs.valueAt(i, "BirthDate").toDateTime().date();
            // -1 marks an unknown birth date and shows as an empty Age.
            int age = -1;
            if (birth.isValid()) {
                // The difference in years is one too high until the birthday has come: born 20
                // August 2010, plan of 5 March 2026, gives 16 and then 15. The age is that on the
                // day of the plan, not today's.
                age = when.date().year() - birth.year();
                if (when.date() < birth.addYears(age))
                    --age;
            }
            // An unknown age counts as adult, so such a patient appears under "A" and not under
            // "P".
            const QString ageGroup = age >= 0 && age < pediaLimit ? QStringLiteral("P") : QStringLiteral("A");
            if ((group == QLatin1String("A") || group == QLatin1String("P")) && group != ageGroup)
                continue;
            // The values follow the columns list by position, and the sort at the end reads
            // positions 1 and 7 of the row.
            rows.push_back({period, when, when.toString(QStringLiteral("yyyy-MM")), rs.valueAt(i, "IdNum"), rs.valueAt(i, "PatientName"),
                            age >= 0 ? QVariant(age) : QVariant(), ageGroup == QLatin1String("P") ? QStringLiteral("PEDIA") : QStringLiteral("ADULT"),
                            stationName(n, rs.textAt(i, "StationID")), rs.valueAt(i, "RoomID"), form,
                            nutritionalStatusName(rs.textAt(i, "NutritionalStatus")),
                            rs.valueAt(i, "Diagnosis")});
        }
    };
    add(c.query(QStringLiteral("SELECT ") + person +
                    QStringLiteral("COALESCE(cp.TransDate, p.AdmDate) AS PlanDate, cp.NutritionalStatus AS NutritionalStatus, "
                                   "cp.NutritionDiagnosis1 AS Diagnosis FROM STATION..tbDietaryNutritionalCarePlanNew cp ") + joins,
                params),
        QStringLiteral("NUTRITION CARE PROCESS"));
    // This form brings no status, so its rows show "NOT ASSESSED".
    add(c.query(QStringLiteral("SELECT ") + person +
                    QStringLiteral("COALESCE(cp.TransDate, p.AdmDate) AS PlanDate, '' AS NutritionalStatus, "
                                   "cp.FRemarks AS Diagnosis FROM STATION..tbDietaryNutritionalCarePlan cp ") + joins,
                params),
        QStringLiteral("NUTRITION SUPPORT"));
    // Merges the rows of the two queries into one order: station name (7), then plan date (1).
    std::sort(rows.begin(), rows.end(), [](const QVariantList& a, const QVariantList& b) {
        return std::make_pair(a[7].toString(), a[1].toDateTime()) < std::make_pair(b[7].toString(), b[1].toDateTime());
    });
    return RecordSet(columns, rows);
}

} // namespace

RecordSet station::spDiet_Report_CarePlans(Connection& c, const ReportCarePlansArgs& args)
{
    // The heading is built from the same dates as the filter, for example "01/01/2026 -
    // 03/31/2026".
    const QDate begin = args.begin, end = args.end;
    return carePlans(c, begin, end, args.group.trimmed().toUpper(),
                     begin.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" - ") + end.toString(QStringLiteral("MM/dd/yyyy")));
}

namespace {

// The words of a care-process period: "March 2026", "January - June 2026",
// "July - December 2026".
QString careProcessPeriod(const QDate& day, const QString& num)
{
    // Fixed to English so that the month name does not follow the language of the workstation.
    const QLocale english(QLocale::English);
    if (num == QLatin1String("3"))
        return english.monthName(day.month()) + QLatin1Char(' ') + QString::number(day.year());
    return num == QLatin1String("1") ? QStringLiteral("January - June %1").arg(day.year())
                                     : QStringLiteral("July - December %1").arg(day.year());
}

} // namespace

RecordSet station::spDiet_Report_CareProcess(Connection& c, const QDate& day, const QString& reportNum)
{
    const QString num = reportNum.trimmed();
    // Both stay invalid for an invalid day or a number other than "1", "2" or "3", and carePlans()
    // then returns no rows.
    QDate begin, end;
    if (day.isValid()) {
        if (num == QLatin1String("1")) {
            begin = QDate(day.year(), 1, 1);
            // The half years use only the year of the day: any day of 2026 with "1" gives 1
            // January to 30 June 2026.
            end = QDate(day.year(), 6, 30);
        } else if (num == QLatin1String("2")) {
            begin = QDate(day.year(), 7, 1);
            end = QDate(day.year(), 12, 31);
        } else if (num == QLatin1String("3")) {
            begin = QDate(day.year(), day.month(), 1);
            // daysInMonth() takes care of leap years: 15 February 2028 gives 1 to 29 February.
            end = QDate(day.year(), day.month(), day.daysInMonth());
        }
    }
    // The blank group takes in adults and children alike.
    return carePlans(c, begin, end, QString(), careProcessPeriod(day, num));
}

RecordSet station::spDiet_Report_CareProcessPeriod(Connection&, const QDate& day, const QString& reportNum)
{
    // One row without any query, so the period can be named even when it has no plans.
    return RecordSet({QStringLiteral("Period")}, {{careProcessPeriod(day, reportNum.trimmed())}});
}

namespace {

// A report's date value, none when the report gave no text.
std::optional<QDate> optionalDate(const QVariantList& a, int index)
{
    // Keeps "not given" apart from "not readable". Blank text gives no value, and the procedure
    // uses its default, such as today; unreadable text gives an invalid date, and the procedure
    // returns no rows.
    if (suite::db::arg(a, index).trimmed().isEmpty())
        return std::nullopt;
    return dateValue(a.value(index));
}

} // namespace

// Makes the procedures callable by name, turning the positional values of a report into typed
// arguments. It has to run before the first such call. value() yields an empty variant for a
// position that was not supplied.
void registerReportsProcedures()
{
    using suite::db::arg;
    using suite::db::ProcedureRegistry;
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Report_Census"), [](Connection& c, const QVariantList& a) {
        // Only "D" in the fourth value sorts by diet; anything else sorts by station.
        return station::spDiet_Report_Census(c, {.day = optionalDate(a, 0),
                                                 .meal = arg(a, 1),
                                                 .area = arg(a, 2),
                                                 .byDiet = arg(a, 3).trimmed().toUpper() == QLatin1String("D")});
    });
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Report_CensusRange"), [](Connection& c, const QVariantList& a) {
        // The begin is required, and a blank one comes back as an empty result; a blank end takes
        // the default of the month's last day.
        return station::spDiet_Report_CensusRange(c, {.begin = dateValue(a.value(0)), .end = optionalDate(a, 1), .by = arg(a, 2)});
    });
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Report_DietList"), [](Connection& c, const QVariantList& a) {
        return station::spDiet_Report_DietList(c, {.day = optionalDate(a, 0), .stationId = arg(a, 1)});
    });
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_DietList_RoomClass"),
                           [](Connection& c, const QVariantList& a) { return station::spDiet_DietList_RoomClass(c, arg(a, 0)); });
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Report_CarePlans"), [](Connection& c, const QVariantList& a) {
        // Both dates are required here; a blank one is invalid and yields no rows.
        return station::spDiet_Report_CarePlans(c, {.begin = dateValue(a.value(0)), .end = dateValue(a.value(1)), .group = arg(a, 2)});
    });
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Report_CareProcess"), [](Connection& c, const QVariantList& a) {
        return station::spDiet_Report_CareProcess(c, dateValue(a.value(0)), arg(a, 1));
    });
    ProcedureRegistry::add(QStringLiteral("STATION..spDiet_Report_CareProcessPeriod"), [](Connection& c, const QVariantList& a) {
        return station::spDiet_Report_CareProcessPeriod(c, dateValue(a.value(0)), arg(a, 1));
    });
}
