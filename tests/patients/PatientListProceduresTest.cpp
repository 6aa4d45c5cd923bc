// The list loaders' stored procedures on both backends.
#include "PatientFixture.h"
#include "lookups/procedures/LookupProcedures.h"
#include "patients/procedures/PatientListProcedures.h"

using namespace patients_test;

namespace {

const QStringList kInPatientColumns{
    QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Room"),   QStringLiteral("Patient Name"),
    QStringLiteral("Diet"),       QStringLiteral("Admission Date"), QStringLiteral("Age"),  QStringLiteral("Religion"),
    QStringLiteral("Nationality"), QStringLiteral("Height"),    QStringLiteral("Weight"), QStringLiteral("Watcher"),
    QStringLiteral("DIDate")};

QStringList column(const RecordSet& rs, const QString& name)
{
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.textAt(r, name);
    return out;
}

} // namespace

class PatientListProcedures : public DemoFixture {};

TEST_P(PatientListProcedures, InPatientListHasEveryConfinedPatientWithItsColumns)
{
    const RecordSet rs = station::spDietary_InPatient(conn(), {});
    EXPECT_EQ(rs.recordCount(), count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL")));
    ASSERT_GT(rs.recordCount(), 100);
    for (const QString& c : kInPatientColumns)
        EXPECT_TRUE(rs.hasField(c)) << c.toStdString();
    // Dates come back as dates, so the list can show and sort them.
    EXPECT_EQ(rs.valueAt(0, QStringLiteral("Admission Date")).typeId(), QMetaType::QDateTime);
    // Station order: the report order of the rows' stations never goes back.
    const RecordSet order = conn().query(QStringLiteral(
        "SELECT p.IDNum, s.ReportOrder FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
        "JOIN BUILD_FILE..tbCoStation s ON s.StationID = r.StationID WHERE p.DcrDate IS NULL"));
    QHash<QString, int> reportOrder;
    for (int r = 0; r < order.recordCount(); ++r)
        reportOrder.insert(order.textAt(r, QStringLiteral("IDNum")), order.valueAt(r, 1).toInt());
    int last = -1;
    for (const QString& id : column(rs, QStringLiteral("Admission #"))) {
        EXPECT_GE(reportOrder.value(id), last) << id.toStdString();
        last = reportOrder.value(id);
    }
}

TEST_P(PatientListProcedures, SearchBoxesFilterTheInPatients)
{
    addConfined(QStringLiteral("9000001"), QStringLiteral("H900001"), QStringLiteral("O'NEIL"), QStringLiteral("ANA"),
                roomOf(firstStation()), kNow.addDays(-2));
    addConfined(QStringLiteral("9000002"), QStringLiteral("H900002"), QStringLiteral("ONE%TWO"), QStringLiteral("BEN"),
                roomOf(firstStation()), kNow.addDays(-2));
    addConfined(QStringLiteral("9000003"), QStringLiteral("H900003"), QStringLiteral("PEÑAFLOR"), QStringLiteral("CARL"),
                roomOf(firstStation()), kNow.addDays(-2));
    struct Case {
        const char* name;
        station::PatientListSearch search;
        QStringList expected; // admission numbers, or empty for "none of ours"
        int exactRows;        // -1: do not check the count
    };
    const QList<Case> cases{
        {"apostrophe prefix, any case", {.lastName = QStringLiteral("o'n")}, {QStringLiteral("9000001")}, 1},
        {"percent is a letter", {.lastName = QStringLiteral("ONE%")}, {QStringLiteral("9000002")}, 1},
        {"underscore is a letter", {.lastName = QStringLiteral("O_")}, {}, 0},
        {"non-ASCII letters", {.lastName = QStringLiteral("peñaf")}, {QStringLiteral("9000003")}, 1},
        {"hospital number exact", {.hospNum = QStringLiteral(" H900002 ")}, {QStringLiteral("9000002")}, 1},
        {"hospital number is not a prefix", {.hospNum = QStringLiteral("H90000")}, {}, 0},
        {"admission number", {.admNum = QStringLiteral("9000003")}, {QStringLiteral("9000003")}, 1},
        {"boxes combine", {.lastName = QStringLiteral("O"), .hospNum = QStringLiteral("H900003")}, {}, 0},
        {"nothing matches", {.lastName = QStringLiteral("ZZZNOBODY")}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RecordSet rs = station::spDietary_InPatient(conn(), c.search);
        EXPECT_EQ(column(rs, QStringLiteral("Admission #")), c.expected);
        if (c.exactRows >= 0)
            EXPECT_EQ(rs.recordCount(), c.exactRows);
    }
    const RecordSet oneil = station::spDietary_InPatient(conn(), {.lastName = QStringLiteral("O'NEIL")});
    ASSERT_EQ(oneil.recordCount(), 1);
    EXPECT_EQ(oneil.textAt(0, QStringLiteral("Patient Name")), QStringLiteral("O'NEIL, ANA X"));
    EXPECT_EQ(oneil.textAt(0, QStringLiteral("Watcher")), QStringLiteral("A WATCHER"));
    EXPECT_TRUE(oneil.valueAt(0, QStringLiteral("DIDate")).isNull());
}

TEST_P(PatientListProcedures, ByStationNarrowsToOneStationAndEmptyMeansAll)
{
    const QString station = firstStation();
    const RecordSet all = station::spDietary_InPatient_By_Station(conn(), {}, QString());
    const RecordSet one = station::spDietary_InPatient_By_Station(conn(), {}, station);
    EXPECT_EQ(all.recordCount(),
              station::spDietary_InPatient(conn(), {}).recordCount());
    EXPECT_EQ(one.recordCount(),
              count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r "
                                   "ON r.RoomID = p.RoomID WHERE p.DcrDate IS NULL AND r.StationID = ?"),
                    {station}));
    EXPECT_GT(one.recordCount(), 0);
    EXPECT_LT(one.recordCount(), all.recordCount());
    for (const QString& c : kInPatientColumns)
        EXPECT_TRUE(one.hasField(c)) << c.toStdString();
    EXPECT_EQ(station::spDietary_InPatient_By_Station(conn(), {}, QStringLiteral("NOSUCH")).recordCount(), 0);
}

TEST_P(PatientListProcedures, OtherPatientTypesReturnTheirColumns)
{
    struct Case {
        const char* procedure;
        RecordSet (*list)(Connection&, const station::PatientListSearch&);
        QStringList columns;
        QString countSql;
    };
    const QStringList six{QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Room"),
                          QStringLiteral("Patient Name"), QStringLiteral("Diet"), QStringLiteral("Admission Date")};
    const QList<Case> cases{
        {"station..spDietary_OutPatient", station::spDietary_OutPatient,
         six + QStringList{QStringLiteral("Age"), QStringLiteral("Religion"), QStringLiteral("Nationality"),
                           QStringLiteral("Height"), QStringLiteral("Weight")},
         QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tboutpatient WHERE DcrDate IS NULL")},
        {"station..spDietary_PreviousOutPatient", station::spDietary_PreviousOutPatient, six,
         QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tboutpatient WHERE DcrDate IS NOT NULL")},
        {"station..spDietary_CurrentlyConfinedPatient", station::spDietary_CurrentlyConfinedPatient, six,
         QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL")},
        {"station..spDietary_WalkInPatient", station::spDietary_WalkInPatient, six, QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbCashPatient")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        const RecordSet rs = c.list(conn(), {});
        for (const QString& col : c.columns)
            EXPECT_TRUE(rs.hasField(col)) << col.toStdString();
        EXPECT_FALSE(rs.hasField(QStringLiteral("Watcher")));
        EXPECT_EQ(rs.recordCount(), count(c.countSql));
        EXPECT_GT(rs.recordCount(), 0);
        // The last-name box narrows every list.
        const QString last = rs.textAt(0, QStringLiteral("Patient Name")).section(QLatin1Char(','), 0, 0);
        const RecordSet narrowed = c.list(conn(), {.lastName = last.toLower()});
        EXPECT_GE(narrowed.recordCount(), 1);
        for (const QString& name : column(narrowed, QStringLiteral("Patient Name")))
            EXPECT_TRUE(name.startsWith(last, Qt::CaseInsensitive)) << name.toStdString();
    }
}

TEST_P(PatientListProcedures, ReceivablesAreBilledAccountsFilteredByNameOrAdmission)
{
    const RecordSet all = station::spDiet_LoadPatientReceivable(conn());
    ASSERT_GT(all.recordCount(), 0);
    for (const QString& c : kInPatientColumns)
        EXPECT_TRUE(all.hasField(c)) << c.toStdString();
    const QString idNum = all.textAt(0, QStringLiteral("Admission #"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND BillingDate IS NOT NULL"),
                    {idNum}), 1);
    const RecordSet byId = station::spDiet_LoadPatientReceivable_byIdnum(conn(), idNum);
    EXPECT_EQ(column(byId, QStringLiteral("Admission #")), QStringList{idNum});
    const QString last = all.textAt(0, QStringLiteral("Patient Name")).section(QLatin1Char(','), 0, 0);
    const RecordSet byName = station::spDiet_LoadPatientReceivable_byLastNAme(conn(), last);
    EXPECT_TRUE(column(byName, QStringLiteral("Admission #")).contains(idNum));
    // A confined patient whose account is open owes no receivable.
    const RecordSet open = conn().query(QStringLiteral(
        "SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL AND BillingDate IS NULL LIMIT 1"));
    EXPECT_EQ(station::spDiet_LoadPatientReceivable_byIdnum(conn(), open.textAt(0, QStringLiteral("IDNum")))
                  .recordCount(), 0);
}

TEST_P(PatientListProcedures, NewAdmissionsAreTodaysConfinedAdmissionsAndTheCountAgrees)
{
    const RecordSet grid = station::spDiet_LoadNewAdmission(conn());
    const RecordSet total = station::spDiet_LoadNewAdmission_Count(conn());
    const RecordSet popup = station::spListNewAdmission(conn());
    const int expected = count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE AdmDate >= ? AND AdmDate < ? "
                                              "AND DcrDate IS NULL"),
                               {QDateTime(kToday, QTime(0, 0)), QDateTime(kToday.addDays(1), QTime(0, 0))});
    ASSERT_GT(expected, 0);
    EXPECT_EQ(grid.recordCount(), expected);
    EXPECT_EQ(popup.recordCount(), expected);
    EXPECT_EQ(total.valueAt(0, QStringLiteral("TotalAdmission")).toInt(), expected);
    EXPECT_EQ(grid.fieldCount(), 9);
    EXPECT_EQ(grid.valueAt(0, 3).toDateTime().date(), kToday); // the admission date is the fourth column
    for (const char* c : {"AdmDate", "HospNum", "IdNum", "Patient", "Age", "RoomID", "dietremarks", "Religion", "Nationality"})
        EXPECT_TRUE(popup.hasField(QString::fromLatin1(c))) << c;

    // Another day: none, and the count says 0.
    dietary::Session::pinClock(kNow.addDays(40));
    EXPECT_EQ(station::spDiet_LoadNewAdmission(conn()).recordCount(), 0);
    EXPECT_EQ(station::spDiet_LoadNewAdmission_Count(conn()).valueAt(0, 0).toInt(), 0);
}

TEST_P(PatientListProcedures, MayGoHomePatientsAreTheBilledOnesStillInTheHouse)
{
    const RecordSet rs = station::sp_Get_Patient_MGH(conn());
    EXPECT_EQ(rs.recordCount(),
              count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbMayGoHome g JOIN PATIENT_DATA..tbPatient p "
                                   "ON p.IDNum = g.IdNum WHERE p.DcrDate IS NULL")));
    ASSERT_GT(rs.recordCount(), 0);
    for (const char* c : {"AdmDate", "IdNum", "HospNum", "Patient", "goodupto", "BilledDate", "Room", "Doc", "ClearanceDate",
                          "DTStaffCleared"})
        EXPECT_TRUE(rs.hasField(QString::fromLatin1(c))) << c;
    EXPECT_FALSE(rs.textAt(0, QStringLiteral("goodupto")).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, PatientListProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
