// The list loaders' stored procedures on both backends.
#include "PatientFixture.h"
#include "lookups/procedures/LookupProcedures.h"
#include "patients/PatientListQueries.h"
#include "patients/procedures/PatientListProcedures.h"

using namespace patients_test;

namespace {

// Checks the stored procedures behind the patient lists by asking the same question twice: once
// through the procedure and once through plain SQL counts on the tables, or through the direct
// PatientListRows read that the window uses. Results arrive as record sets, which column() and
// expectShownAsTheRecordSet() turn into comparisons. The tests add their own patients where the
// demo data has no fitting name, and the pinned clock decides which admissions count as today's.
// The thirteen names here are the columns that the in-patient, by-station and receivable lists
// must all carry.
const QStringList kInPatientColumns{
    QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Room"),   QStringLiteral("Patient Name"),
    QStringLiteral("Diet"),       QStringLiteral("Admission Date"), QStringLiteral("Age"),  QStringLiteral("Religion"),
    QStringLiteral("Nationality"), QStringLiteral("Height"),    QStringLiteral("Weight"), QStringLiteral("Watcher"),
    QStringLiteral("DIDate")};

// Gives the column as displayed text in row order. Comparing the whole list therefore also catches
// a wrong order, a duplicate or an extra row; an empty record set gives an empty list.
QStringList column(const RecordSet& rs, const QString& name)
{
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.textAt(r, name);
    return out;
}

// Every value of `rows` shows as the record set's: the same text, the same
// text length, the same value.
void expectShownAsTheRecordSet(const PatientListRows& rows, const RecordSet& rs)
{
    // These two guards protect the indexing below. In a helper, a failed ASSERT leaves only the
    // helper, so the calling loop goes on with its next case.
    ASSERT_EQ(rows.columnNames(), rs.columnNames());
    ASSERT_EQ(rows.rowCount(), rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        for (int c = 0; c < rs.fieldCount(); ++c) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(r).arg(rs.columnNames().at(c)).toStdString());
            const QVariant expected = rs.valueAt(r, c);
            const QVariant v = rows.value(r, c);
            EXPECT_EQ(rows.text(r, c), RecordSet::displayText(expected));
            // The length comes from a call of its own, not from the text, so it is checked apart.
            // The two could drift on letters outside ASCII.
            EXPECT_EQ(rows.textLength(r, c), RecordSet::displayLength(expected));
            EXPECT_EQ(v.isNull(), expected.isNull());
            // Two Nulls have already been matched above. Otherwise the values must be equal, with
            // one allowance: the list may hold a 64-bit integer where the record set holds a
            // 32-bit one, as long as the number is the same, such as 42 and 42. The opposite
            // pairing gets no such allowance.
            if (!expected.isNull())
                EXPECT_TRUE(v == expected || (v.toLongLong() == expected.toLongLong() && v.typeId() == QMetaType::LongLong
                                              && expected.typeId() == QMetaType::Int))
                    << v.typeName() << " " << v.toString().toStdString() << " vs " << expected.typeName() << " "
                    << expected.toString().toStdString();
        }
}

} // namespace

// Needs only the demo database and the pinned clock, so it builds on DemoFixture and goes without
// the sign-in and the windows that ListFixture adds.
class PatientListProcedures : public DemoFixture {};

// The list reads its rows straight from the statement; each list shows what
// its procedure's record set holds, cell by cell, searched or not.
TEST_P(PatientListProcedures, EveryListAsReadShowsWhatItsProcedureGives)
{
    namespace q = patients::queries;
    // A local called station does not get in the way of station:: below, because a name before ::
    // is looked up only among namespaces and types. This is the first station by ID, which need
    // not be the one firstStation() gives.
    const QString station = conn().query(QStringLiteral("SELECT StationID FROM BUILD_FILE..tbCoStation ORDER BY StationID"))
                                .textAt(0, QStringLiteral("StationID"));
    const RecordSet receivable = station::spDiet_LoadPatientReceivable(conn());
    ASSERT_GT(receivable.recordCount(), 0);
    // The search values come from an existing receivable, so the receivable searches are sure to
    // find at least that one. The name is cut to two letters, and byName sends them in lower case
    // to cover prefix and case together.
    const QString idNum = receivable.textAt(0, QStringLiteral("Admission #"));
    const QString last = receivable.textAt(0, QStringLiteral("Patient Name")).left(2);
    const station::PatientListSearch byName{.lastName = last.toLower()};
    struct Case {
        const char* list;
        std::function<RecordSet()> procedure;
        std::function<PatientListRows()> rows;
    };
    Connection& c = conn();
    // Each entry pairs a procedure with the direct read that must match it, and both halves must
    // be given the same arguments. The lambdas hold references to locals, which is sound because
    // they run in the loop below, inside the same function.
    const QList<Case> cases{
        {"in-patients", [&] { return station::spDietary_InPatient(c, {}); }, [&] { return q::inPatients(c, {}); }},
        {"in-patients by name", [&] { return station::spDietary_InPatient(c, byName); },
         [&] { return q::inPatients(c, byName); }},
        {"one station", [&] { return station::spDietary_InPatient_By_Station(c, {}, station); },
         [&] { return q::inPatientsOfStation(c, {}, station); }},
        {"station by name", [&] { return station::spDietary_bystation(c, station); },
         [&] { return q::patientsOfStationNamed(c, station); }},
        {"out-patients", [&] { return station::spDietary_OutPatient(c, {}); }, [&] { return q::outPatients(c, {}); }},
        {"previous out-patients", [&] { return station::spDietary_PreviousOutPatient(c, {}); },
         [&] { return q::previousOutPatients(c, {}); }},
        {"previously confined", [&] { return station::spDietary_CurrentlyConfinedPatient(c, byName); },
         [&] { return q::confinedPatients(c, byName); }},
        {"walk-ins", [&] { return station::spDietary_WalkInPatient(c, {}); }, [&] { return q::walkInPatients(c, {}); }},
        {"receivables", [&] { return station::spDiet_LoadPatientReceivable(c); }, [&] { return q::receivables(c); }},
        {"receivables by name", [&] { return station::spDiet_LoadPatientReceivable_byLastNAme(c, last); },
         [&] { return q::receivablesByLastName(c, last); }},
        {"receivables by admission", [&] { return station::spDiet_LoadPatientReceivable_byIdnum(c, idNum); },
         [&] { return q::receivablesByIdNum(c, idNum); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.list);
        const RecordSet rs = each.procedure();
        // Two empty results would match without a single cell having been compared.
        EXPECT_GT(rs.recordCount(), 0);
        expectShownAsTheRecordSet(each.rows(), rs);
    }
}

// The values a list can hold, each shown as the record set shows it: dates
// at midnight, in the small hours, at noon and in the evening; text with
// letters outside ASCII (also outside the basic plane); numbers kept as
// integers and as reals; Null and empty text; text that looks like a date.
TEST_P(PatientListProcedures, ListValuesShowAsTheRecordSetShowsThem)
{
    struct Case {
        const char* expression;
        QVariant value;
    };
    // Each value is bound and then cast, so the backend returns it with a known column type. The
    // texts that look like a date or a number are there to show that a VARCHAR stays text: "160.5"
    // must not come back as a number.
    const QList<Case> cases{
        {"CAST(? AS TIMESTAMP)", QDateTime(QDate(2026, 12, 17), QTime(0, 0))},
        {"CAST(? AS TIMESTAMP)", QDateTime(QDate(2026, 12, 17), QTime(0, 30, 5))},
        {"CAST(? AS TIMESTAMP)", QDateTime(QDate(2026, 2, 1), QTime(9, 5, 7))},
        {"CAST(? AS TIMESTAMP)", QDateTime(QDate(2026, 2, 1), QTime(12, 0))},
        {"CAST(? AS TIMESTAMP)", QDateTime(QDate(2026, 2, 1), QTime(22, 15, 30))},
        {"CAST(? AS VARCHAR(40))", QStringLiteral("PEÑA, JOSÉ")},
        {"CAST(? AS VARCHAR(40))", QStringLiteral("😀 ROOM 10")},
        {"CAST(? AS VARCHAR(40))", QStringLiteral("")},
        {"CAST(? AS VARCHAR(40))", QVariant()},
        {"CAST(? AS VARCHAR(40))", QStringLiteral("2026-12-17 08:30:05")},
        {"CAST(? AS VARCHAR(40))", QStringLiteral("160.5")},
        {"CAST(? AS INTEGER)", 42},
        {"CAST(? AS REAL)", 170.0},
        {"CAST(? AS REAL)", 63.25},
        {"CAST(? AS NUMERIC(12,2))", 63.25},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2").arg(QLatin1String(each.expression), each.value.toString()).toStdString());
        // Both readers get the same statement and the same bound value, so a difference can only
        // come from how each of them turns the column into a value. The extra column n puts a
        // plain integer after every case, including Null and the multi-byte texts.
        const QString sql = QStringLiteral("SELECT %1 AS v, 1 AS n").arg(QLatin1String(each.expression));
        expectShownAsTheRecordSet(PatientListRows::read(conn(), sql, {each.value}), conn().query(sql, {each.value}));
    }
}

TEST_P(PatientListProcedures, InPatientListHasEveryConfinedPatientWithItsColumns)
{
    const RecordSet rs = station::spDietary_InPatient(conn(), {});
    // An empty search means no filter, and a confined patient is one whose DcrDate is Null.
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
    // The procedure does not return the report order, so it is looked up apart, from patient to
    // room to station, and kept by admission number.
    QHash<QString, int> reportOrder;
    for (int r = 0; r < order.recordCount(); ++r)
        reportOrder.insert(order.textAt(r, QStringLiteral("IDNum")), order.valueAt(r, 1).toInt());
    // Starts below every order so that the first row passes. Equal neighbours are fine: orders 1,
    // 1, 2 pass, while 1, 2, 1 fails at the third row.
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
    // The names are chosen so that a wrong filter would show. If the underscore were a wildcard,
    // "O_" would find O'NEIL and ONE%TWO. "O" matches those same two, but H900003 belongs to
    // PEÑAFLOR, so the boxes must be joined by "and" to give nothing. The hospital number with
    // blanks around it must be trimmed before it is compared.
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
        // The whole column is compared, so a demo patient slipping through a filter fails the case
        // as well.
        EXPECT_EQ(column(rs, QStringLiteral("Admission #")), c.expected);
        if (c.exactRows >= 0)
            EXPECT_EQ(rs.recordCount(), c.exactRows);
    }
    const RecordSet oneil = station::spDietary_InPatient(conn(), {.lastName = QStringLiteral("O'NEIL")});
    ASSERT_EQ(oneil.recordCount(), 1);
    // The name is put together as last, first and middle; the X is the middle name that
    // addConfined gives everyone.
    EXPECT_EQ(oneil.textAt(0, QStringLiteral("Patient Name")), QStringLiteral("O'NEIL, ANA X"));
    EXPECT_EQ(oneil.textAt(0, QStringLiteral("Watcher")), QStringLiteral("A WATCHER"));
    // addConfined writes to tbMaster, tbPatient and tbpatient2, and none of these rows gives the
    // patient a DIDate.
    EXPECT_TRUE(oneil.valueAt(0, QStringLiteral("DIDate")).isNull());
}

TEST_P(PatientListProcedures, ByStationNarrowsToOneStationAndEmptyMeansAll)
{
    const QString station = firstStation();
    // An empty station must act as no station filter, so this has to give as many rows as the
    // plain in-patient list.
    const RecordSet all = station::spDietary_InPatient_By_Station(conn(), {}, QString());
    const RecordSet one = station::spDietary_InPatient_By_Station(conn(), {}, station);
    EXPECT_EQ(all.recordCount(),
              station::spDietary_InPatient(conn(), {}).recordCount());
    EXPECT_EQ(one.recordCount(),
              count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient p JOIN BUILD_FILE..tbCoRoom r "
                                   "ON r.RoomID = p.RoomID WHERE p.DcrDate IS NULL AND r.StationID = ?"),
                    {station}));
    EXPECT_GT(one.recordCount(), 0);
    // Together with the check above it, this shows that the filter neither removed everything nor
    // was ignored.
    EXPECT_LT(one.recordCount(), all.recordCount());
    for (const QString& c : kInPatientColumns)
        EXPECT_TRUE(one.hasField(c)) << c.toStdString();
    // A station that does not exist gives no rows; only an empty text falls back to all stations.
    EXPECT_EQ(station::spDietary_InPatient_By_Station(conn(), {}, QStringLiteral("NOSUCH")).recordCount(), 0);
}

TEST_P(PatientListProcedures, OtherPatientTypesReturnTheirColumns)
{
    struct Case {
        const char* procedure;
        // A plain function pointer is enough because these four procedures share one signature.
        // The by-station procedure takes one argument more and so cannot be listed here.
        RecordSet (*list)(Connection&, const station::PatientListSearch&);
        QStringList columns;
        QString countSql;
    };
    const QStringList six{QStringLiteral("Hospital #"), QStringLiteral("Admission #"), QStringLiteral("Room"),
                          QStringLiteral("Patient Name"), QStringLiteral("Diet"), QStringLiteral("Admission Date")};
    // Despite its name, spDietary_CurrentlyConfinedPatient lists in-patients who have a discharge
    // date; those still in the house come from spDietary_InPatient. Walk-ins are counted without
    // any discharge condition.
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
        // The part before the comma is the last name. Sent in lower case, it must still find at
        // least the row it was taken from, and nothing that begins differently.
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
    // A count of 1 says two things: the account has a billing date, and the admission number
    // belongs to one patient only.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND BillingDate IS NOT NULL"),
                    {idNum}), 1);
    const RecordSet byId = station::spDiet_LoadPatientReceivable_byIdnum(conn(), idNum);
    EXPECT_EQ(column(byId, QStringLiteral("Admission #")), QStringList{idNum});
    const QString last = all.textAt(0, QStringLiteral("Patient Name")).section(QLatin1Char(','), 0, 0);
    const RecordSet byName = station::spDiet_LoadPatientReceivable_byLastNAme(conn(), last);
    // Others may share the last name, so the admission only has to be among the results, while the
    // search by admission number above must give exactly one.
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
    // The day is a half-open range, from midnight on 10 March up to but not including midnight on
    // 11 March, so an admission at 23:59:59 counts and one at the following midnight does not.
    const int expected = count(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE AdmDate >= ? AND AdmDate < ? "
                                              "AND DcrDate IS NULL"),
                               {QDateTime(kToday, QTime(0, 0)), QDateTime(kToday.addDays(1), QTime(0, 0))});
    ASSERT_GT(expected, 0);
    EXPECT_EQ(grid.recordCount(), expected);
    EXPECT_EQ(popup.recordCount(), expected);
    EXPECT_EQ(total.valueAt(0, QStringLiteral("TotalAdmission")).toInt(), expected);
    // The form's grid has ten columns, a hidden one in front of these nine, so a field's position
    // here is one less than its column on screen.
    EXPECT_EQ(grid.fieldCount(), 9);
    EXPECT_EQ(grid.valueAt(0, 3).toDateTime().date(), kToday); // the admission date is the fourth column
    for (const char* c : {"AdmDate", "HospNum", "IdNum", "Patient", "Age", "RoomID", "dietremarks", "Religion", "Nationality"})
        EXPECT_TRUE(popup.hasField(QString::fromLatin1(c))) << c;

    // Another day: none, and the count says 0.
    dietary::Session::pinClock(kNow.addDays(40));
    EXPECT_EQ(station::spDiet_LoadNewAdmission(conn()).recordCount(), 0);
    // The count procedure gives a row holding 0, not an empty result, so its caller can read the
    // first cell on a day without admissions.
    EXPECT_EQ(station::spDiet_LoadNewAdmission_Count(conn()).valueAt(0, 0).toInt(), 0);
}

TEST_P(PatientListProcedures, MayGoHomePatientsAreTheBilledOnesStillInTheHouse)
{
    const RecordSet rs = station::sp_Get_Patient_MGH(conn());
    // A patient is listed while tbMayGoHome has an entry for the admission and DcrDate is still
    // Null; being discharged takes the patient off the list.
    EXPECT_EQ(rs.recordCount(),
              count(QStringLiteral("SELECT COUNT(*) FROM STATION..tbMayGoHome g JOIN PATIENT_DATA..tbPatient p "
                                   "ON p.IDNum = g.IdNum WHERE p.DcrDate IS NULL")));
    ASSERT_GT(rs.recordCount(), 0);
    for (const char* c : {"AdmDate", "IdNum", "HospNum", "Patient", "goodupto", "BilledDate", "Room", "Doc", "ClearanceDate",
                          "DTStaffCleared"})
        EXPECT_TRUE(rs.hasField(QString::fromLatin1(c))) << c;
    // The may-go-home window shows this field in its "Good Up To" column.
    EXPECT_FALSE(rs.textAt(0, QStringLiteral("goodupto")).isEmpty());
}

// The SQL written in these tests runs on every backend listed, so a new query has to be one that
// all of them accept.
INSTANTIATE_TEST_SUITE_P(Backends, PatientListProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);
