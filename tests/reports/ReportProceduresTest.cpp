// The report area's procedures on each backend: who a census counts at each
// meal of a past day, the census summary the diet lists read, and the diet
// list's columns.
#include "core/Session.h"
#include "reports/CensusRule.h"
#include "reports/ReportsArea.h"
#include "suite/db/DbError.h"
#include "support/TestDatabase.h"
#include "reports/ReportsProcedures.h"

#include <gtest/gtest.h>

#include <QMap>
#include <atomic>
#include <chrono>
#include <thread>

using suite::db::Connection;

namespace {

const QDate kDay(2026, 3, 5);

class ReportProcedures : public ::testing::TestWithParam<testing_support::Backend> {
protected:
    void SetUp() override
    {
        registerReportsArea();
        db = std::make_unique<testing_support::TestDatabase>(GetParam());
        auto& c = db->connection();
        c.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status, ReportOrder) VALUES ('S1', 'WARD ONE', 'A', 1)");
        c.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status, ReportOrder) VALUES ('S2', 'WARD TWO', 'I', 2)");
        c.execute("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID) VALUES ('101', 'S1', 'A')");
        c.execute("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID) VALUES ('201', 'S2', 'B')");
        c.execute("INSERT INTO BUILD_FILE..tbcoDiet (DietID, Diet, Status) VALUES ('REG', 'REGULAR DIET', 'A')");
        c.execute("INSERT INTO BUILD_FILE..tbcoDiet (DietID, Diet, Status) VALUES ('SOFT', 'SOFT DIET', 'A')");
        // P1 goes home before lunch, P2 comes after breakfast, P3's diet changes
        // at noon, P4 has only its diet record, P5 stays in the other ward.
        patient("P1", "101", at(-2, 9), at(0, 10), "REG", "", {});
        patient("P2", "101", at(0, 8), QDateTime(), "SOFT", "", {});
        patient("P3", "101", at(-5, 14), QDateTime(), "SOFT", "NO PORK", {{at(-5, 15), "REG"}, {at(0, 12), "SOFT"}});
        patient("P4", "101", at(-1, 22), QDateTime(), "REG", "", {});
        patient("P5", "201", at(-1, 7), QDateTime(), "SOFT", "", {});
    }
    void TearDown() override
    {
        dietary::Session::unpinClock();
        db.reset();
    }
    static QDateTime at(int days, int hour) { return QDateTime(kDay.addDays(days), QTime(hour, 0)); }
    void patient(const QString& id, const QString& room, const QDateTime& admitted, const QDateTime& discharged,
                 const QString& diet, const QString& remarks, const QList<QPair<QDateTime, QString>>& orders)
    {
        auto& c = db->connection();
        c.execute("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, ?)", {"H" + id, "PATIENT " + id, "ÑORA"});
        c.execute("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, RoomID, DcrDate, Diagnosis) VALUES (?, ?, ?, ?, ?, ?)",
                  {id, "H" + id, admitted, room, discharged.isValid() ? QVariant(discharged) : QVariant(QMetaType(QMetaType::QDateTime)),
                   "DIAGNOSIS OF " + id});
        c.execute("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, DietID, DietRemarks) VALUES (?, ?, ?)", {id, diet, remarks});
        for (const auto& [when, d] : orders)
            c.execute("INSERT INTO STATION..tbDietHistory (IdNum, HospNum, DietID, RoomID, TransDate) VALUES (?, ?, ?, ?, ?)",
                      {id, "H" + id, d, room, when});
    }
    // "STATION/DIET=n" of a census procedure's rows.
    static QMap<QString, int> counts(const suite::db::RecordSet& rs, const char* key = "StationID")
    {
        QMap<QString, int> m;
        for (int i = 0; i < rs.recordCount(); ++i)
            m[rs.textAt(i, key) + "/" + rs.textAt(i, "DietID")] += rs.valueAt(i, "Patients").toInt();
        return m;
    }
    std::unique_ptr<testing_support::TestDatabase> db;
};

} // namespace

TEST_P(ReportProcedures, MealCensusOfAPastDayCountsWhoWasConfinedAtEachCutOff)
{
    dietary::Session::pinClock(at(3, 9));
    auto& c = db->connection();
    using M = QMap<QString, int>;
    const struct {
        const char* meal;
        M expected;
    } cases[] = {
        {"B", M{{"S1/REG", 3}, {"S2/SOFT", 1}}},
        {"L", M{{"S1/REG", 2}, {"S1/SOFT", 1}, {"S2/SOFT", 1}}},
        {"S", M{{"S1/REG", 1}, {"S1/SOFT", 2}, {"S2/SOFT", 1}}},
        {"D", M{{"S1/REG", 1}, {"S1/SOFT", 2}, {"S2/SOFT", 1}}},
        {"", M{{"S1/REG", 1}, {"S1/SOFT", 2}, {"S2/SOFT", 1}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.meal);
        const auto rs = c.call("STATION..spDiet_Report_Census", {kDay.toString("MM/dd/yyyy"), k.meal, "", "S"});
        EXPECT_EQ(counts(rs), k.expected);
    }
    // Area: a station without one is in the main building.
    c.execute("UPDATE BUILD_FILE..tbCoStation SET Area = 'A' WHERE StationID = 'S2'");
    EXPECT_EQ(counts(c.call("STATION..spDiet_Report_Census", {kDay, "B", "M", "S"})), (M{{"S1/REG", 3}}));
    EXPECT_EQ(counts(c.call("STATION..spDiet_Report_Census", {kDay, "B", "A", "S"})), (M{{"S2/SOFT", 1}}));
    // Whole days of a period: the day before and the day, as patient-days per diet.
    EXPECT_EQ(counts(c.call("STATION..spDiet_Report_CensusRange", {kDay.addDays(-1), kDay, "T"}), "Diet"),
              (M{{"REGULAR DIET/REG", 4}, {"SOFT DIET/SOFT", 4}}));
    // A start after the end gives nothing.
    EXPECT_TRUE(c.call("STATION..spDiet_Report_CensusRange", {kDay, kDay.addDays(-1), "D"}).isEmpty());
}

// A patient admitted the evening before, whose first order (also his diet
// now) comes around a meal's cut-off: before that order he counts with no
// diet, never under the diet ordered later.
TEST_P(ReportProcedures, BeforeItsFirstOrderAPatientCountsWithNoDiet)
{
    auto& c = db->connection();
    patient("P6", "101", at(-1, 20), QDateTime(), "SOFT", "", {});
    auto orderAt = [&](const QTime& time) {
        c.execute("DELETE FROM STATION..tbDietHistory WHERE IdNum = 'P6'");
        c.execute("INSERT INTO STATION..tbDietHistory (IdNum, HospNum, DietID, RoomID, TransDate) VALUES ('P6', 'HP6', 'SOFT', '101', ?)",
                  {QDateTime(kDay, time)});
    };
    auto dietOfP6 = [](const QList<reports::CensusPatient>& census) {
        for (const auto& p : census)
            if (p.idNum == QLatin1String("P6"))
                return p.dietId;
        return QStringLiteral("(not counted)");
    };
    const struct {
        const char* meal;
        QTime ordered;
        const char* diet;
    } cases[] = {
        {"B", {5, 59}, "SOFT"}, {"B", {6, 0}, "SOFT"}, {"B", {6, 1}, ""},
        {"L", {10, 59}, "SOFT"}, {"L", {11, 0}, "SOFT"}, {"L", {11, 1}, ""},
        {"S", {16, 59}, "SOFT"}, {"S", {17, 0}, "SOFT"}, {"S", {17, 1}, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.meal) + " ordered " + k.ordered.toString("hh:mm").toStdString());
        orderAt(k.ordered);
        const QDateTime instant = reports::censusInstant(kDay, k.meal, at(3, 9));
        EXPECT_EQ(dietOfP6(reports::confinedAt(c, {instant}).value(0)), QString::fromLatin1(k.diet));
    }
    // Several instants in one reading (the period censuses) follow the same rule.
    orderAt(QTime(10, 0));
    const auto meals = reports::confinedAt(c, {QDateTime(kDay, QTime(6, 0)), QDateTime(kDay, QTime(11, 0))});
    EXPECT_EQ(dietOfP6(meals.value(0)), QString());
    EXPECT_EQ(dietOfP6(meals.value(1)), QStringLiteral("SOFT"));
    // And so does the printed meal census: P6 under no diet at breakfast.
    dietary::Session::pinClock(at(3, 9));
    using M = QMap<QString, int>;
    EXPECT_EQ(counts(c.call("STATION..spDiet_Report_Census", {kDay.toString("MM/dd/yyyy"), "B", "", "S"})),
              (M{{"S1/", 1}, {"S1/REG", 3}, {"S2/SOFT", 1}}));
}

TEST_P(ReportProcedures, CensusSummaryReplacesItsDayAndMealOnly)
{
    dietary::Session::pinClock(at(0, 15));
    auto& c = db->connection();
    auto total = [&](const char* meal) {
        return c.query("SELECT COALESCE(SUM(Patients), 0) AS N, COUNT(*) AS R FROM STATION..tbDietCensusSummary WHERE Meal = ?", {meal})
            .valueAt(0, "N").toInt();
    };
    for (int i = 0; i < 2; ++i)
        station::spDiet_Daily_Census_Summary(c, "B");
    station::spDiet_Daily_Census_Summary(c, "L");
    station::spDiet_Daily_Census_Summary(c, "");
    EXPECT_EQ(total("B"), 4); // P1, P3, P4 and P5 at breakfast, once
    EXPECT_EQ(total("L"), 4); // P1 gone, P2 come
    EXPECT_EQ(total(""), 4);
    EXPECT_EQ(c.query("SELECT COUNT(*) AS N FROM STATION..tbDietCensusSummary WHERE Meal = 'B' AND StationID = 'S1' AND DietID = 'REG'")
                  .valueAt(0, 0).toInt(),
              1);
    // A second workstation cannot add a twin row for the same day, meal, station and diet.
    EXPECT_THROW(c.execute("INSERT INTO STATION..tbDietCensusSummary (Meal, StationID, DietID, Patients, CensusDate) "
                           "SELECT Meal, StationID, DietID, Patients, CensusDate FROM STATION..tbDietCensusSummary WHERE Meal = 'B'"),
                 suite::db::DbError);
}

// Codes the tables do not hold: a room of no station, an order under a padded
// code, a retired diet code, a station without a name, a blank diet record.
// The census counted by the database groups them as the patient-by-patient
// reading does, and the summary names each as the diet lists print it.
TEST_P(ReportProcedures, CensusCountsAndSummaryTakeCodesTheTablesDoNotHold)
{
    dietary::Session::pinClock(at(0, 15));
    auto& c = db->connection();
    c.execute("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station, Status, ReportOrder) VALUES ('S3', NULL, 'A', 3)");
    c.execute("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID) VALUES ('301', 'S3', 'A')");
    patient("P7", "999", at(-1, 7), QDateTime(), "REG", "", {});
    patient("P8", "101", at(-1, 7), QDateTime(), "SOFT", "", {{at(-1, 8), "REG  "}});
    patient("P9", "301", at(-1, 7), QDateTime(), "", "", {{at(-1, 8), "OLD"}});
    patient("P10", "301", at(-1, 7), QDateTime(), "", "", {});

    using M = QMap<QString, int>;
    for (const char* meal : {"B", "L", ""}) {
        SCOPED_TRACE(meal);
        const QDateTime instant = reports::censusInstant(kDay, meal, at(0, 15));
        M byPatient, counted;
        for (const auto& p : reports::confinedAt(c, {instant}).value(0))
            ++byPatient[p.stationId + "/" + p.dietId];
        for (const auto& k : reports::countedAt(c, instant))
            counted[k.stationId + "/" + k.dietId] += k.patients;
        EXPECT_EQ(counted, byPatient);
    }

    station::spDiet_Daily_Census_Summary(c, "L");
    const auto rs = c.query("SELECT StationID, Station, DietID, Diet, Patients FROM STATION..tbDietCensusSummary WHERE Meal = 'L'");
    M summary;
    for (int i = 0; i < rs.recordCount(); ++i) {
        auto shown = [&](const char* column) { return rs.valueAt(i, column).isNull() ? QStringLiteral("(null)") : rs.textAt(i, column); };
        summary[QStringList{shown("StationID"), shown("Station"), shown("DietID"), shown("Diet")}.join("|")] +=
            rs.valueAt(i, "Patients").toInt();
    }
    EXPECT_EQ(summary, (M{{"S1|WARD ONE|REG|REGULAR DIET", 3}, // P3 until noon, P4, P8's padded code
                          {"S1|WARD ONE|SOFT|SOFT DIET", 1},
                          {"S2|WARD TWO|SOFT|SOFT DIET", 1},
                          {"(null)|NO STATION|REG|REGULAR DIET", 1},
                          {"S3|(null)|OLD|OLD", 1},
                          {"S3|(null)|(null)|NO DIET ORDERED", 1}}));
}

// Two workstations printing the same meal's diet list at once: the second
// waits for the first one's summary and replaces it, and both succeed.
TEST_P(ReportProcedures, TwoWorkstationsPrintingTheSameMealBothSucceed)
{
    if (GetParam() != testing_support::Backend::PostgreSQL)
        GTEST_SKIP() << "two server connections";
    dietary::Session::pinClock(at(0, 15));
    auto first = Connection::open(db->target());
    first->beginTransaction(); // the first workstation's summary, not committed yet
    station::spDiet_Daily_Census_Summary(*first, "L");
    std::atomic<bool> failed{false};
    QString failure;
    std::thread second([&] {
        try {
            auto own = Connection::open(db->target());
            station::spDiet_Daily_Census_Summary(*own, "L");
        } catch (const suite::db::DbError& e) {
            failure = e.description();
            failed = true;
        }
    });
    // Let the second one reach the first one's rows before they are committed.
    auto& c = db->connection();
    for (int i = 0; i < 500; ++i) {
        if (c.query("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock'").valueAt(0, 0).toInt() > 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    first->commit();
    second.join();
    EXPECT_FALSE(failed.load()) << failure.toStdString();
    EXPECT_EQ(c.query("SELECT COALESCE(SUM(Patients), 0) FROM STATION..tbDietCensusSummary WHERE Meal = 'L'").valueAt(0, 0).toInt(),
              4); // one census, not two
}

TEST_P(ReportProcedures, DietListOfAStationHasTheSpecificationAndDiagnosisInPlace)
{
    dietary::Session::pinClock(at(0, 13));
    auto& c = db->connection();
    const auto rs = station::spDiet_DietList_Station(c, "S1", kDay);
    ASSERT_GE(rs.fieldCount(), 12);
    // By position: column 8 the specification, column 11 the diagnosis (1-based).
    EXPECT_EQ(rs.columnNames().at(7), QStringLiteral("Specification"));
    EXPECT_EQ(rs.columnNames().at(10), QStringLiteral("Diagnosis"));
    QStringList ids;
    for (int i = 0; i < rs.recordCount(); ++i) {
        ids << rs.textAt(i, "IdNum");
        if (rs.textAt(i, "IdNum") == "P3") {
            EXPECT_EQ(rs.valueAt(i, 7).toString(), QStringLiteral("NO PORK"));
            EXPECT_EQ(rs.valueAt(i, 10).toString(), QStringLiteral("DIAGNOSIS OF P3"));
            EXPECT_EQ(rs.valueAt(i, 3).toString(), QStringLiteral("SOFT")); // the diet of the end of the day
        }
    }
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"P2", "P3", "P4"}));
    // The other lists: by room class and by card colour; an unknown station lists nobody.
    EXPECT_EQ(c.call("STATION..spDiet_DietList_RoomClass", {"B"}).recordCount(), 1);
    EXPECT_TRUE(station::spDiet_DietList_Station(c, "NOPE", kDay).isEmpty());
    EXPECT_GE(station::spDiet_DietList_color(c, "P").fieldCount(), 12);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReportProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
