// The logbook procedures and the request lists, on both backends.
#include "PharmacyFixture.h"
#include "pharmacy/PharmacyQueries.h"
#include "pharmacy/PharmacyRules.h"
#include "pharmacy/PharmacyProcedures.h"

namespace pharmacy_test {
namespace {

using pharmacy::RequestStatus;

// Checks that a posted request reaches the nurse log book table value for value, that unreadable
// quantities and times are refused, and that the request lists and revoking follow the record
// status. Rows are written through the append procedure, from arguments a RequestPosting builds,
// or by a direct INSERT where a test needs its own status or station. They are read back by SQL
// and by loadRequests. The LogbookTest cases run once for each backend; the last test covers the
// parsing and formatting rules and needs no database.
class LogbookTest : public PharmacyFixture {
protected:
    // Goes through RequestPosting::entry() instead of filling the log book entry by hand, so the
    // conversion of typed text is tested along with the procedure. The fixed values here are the
    // ones the append test compares with; change both together.
    station::NurseLogBookEntry appendArgs(const QString& item, const QString& quantity, const QString& time,
                            const QString& remarks = QStringLiteral("AFTER MEALS"))
    {
        pharmacy::RequestPosting p;
        p.hospNum = kHosp;
        p.idNum = kAdm;
        p.itemCode = item;
        p.amount = QStringLiteral("6.25");
        p.quantity = quantity;
        p.dosage = QStringLiteral("BID");
        p.requestTime = time;
        p.doctor = QStringLiteral("D001");
        p.employee = QStringLiteral("DIET01");
        p.remarks = remarks;
        p.description = QStringLiteral("PARACETAMOL 500MG TAB");
        // Carries a trailing blank, while the append test expects HIDDEN to read back as plain
        // "0".
        p.hiddenFlag = QStringLiteral("0 ");
        return p.entry();
    }
    void append(const QString& item, const QString& quantity, const QString& time)
    {
        station::Nurse_AppendNurseLogBook(conn(), appendArgs(item, quantity, time));
    }
};

TEST_P(LogbookTest, AppendStoresEveryValueAsAPendingDietaryRequest)
{
    // Each argument needs a conversion or exact quoting: "1/2" must be stored as 0.5, 03:07:09 PM
    // as 15:07:09, and the remark's apostrophe, percent sign and underscore must come back
    // unchanged. The returned value is the new row's REQUESTNUM, compared further down.
    const qint64 number = station::Nurse_AppendNurseLogBook(
        conn(), appendArgs(QStringLiteral("12345"), QStringLiteral("1/2"), QStringLiteral("02/14/2024 03:07:09 PM"),
                           QStringLiteral("IT'S 100%_OK")));

    const RecordSet rs = conn().query(QStringLiteral(
        "SELECT HOSPNUM, IDNUM, PATIENTTYPE, ITEMID, AMOUNT, QUANTITY, DOSAGEID, FREQUENCY, REQUESTDATE, REVENUEID, "
        "DOCTORID, ROUTE, USERID, REMARKS, DESCRIPTION, StationID, ISCHARGEABLE, HIDDEN, RECORDSTATUS, REQUESTNUM "
        "FROM STATION..TBNURSELOGBOOK WHERE IDNUM = ?"), {kAdm});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("HOSPNUM"), kHosp);
    EXPECT_EQ(rs.text("PATIENTTYPE"), "I");
    EXPECT_EQ(rs.text("ITEMID"), "12345");
    EXPECT_DOUBLE_EQ(rs.value("AMOUNT").toDouble(), 6.25);
    EXPECT_DOUBLE_EQ(rs.value("QUANTITY").toDouble(), 0.5);
    EXPECT_EQ(rs.text("DOSAGEID"), "BID");
    // FREQUENCY and ROUTE are never set in appendArgs; they are expected as a single blank, not as
    // null or an empty string.
    EXPECT_EQ(rs.text("FREQUENCY"), " ");
    EXPECT_EQ(rs.value("REQUESTDATE").toDateTime(), QDateTime(QDate(2024, 2, 14), QTime(15, 7, 9)));
    EXPECT_EQ(rs.text("REVENUEID"), "PH");
    EXPECT_EQ(rs.text("DOCTORID"), "D001");
    EXPECT_EQ(rs.text("ROUTE"), " ");
    EXPECT_EQ(rs.text("USERID"), "DIET01");
    EXPECT_EQ(rs.text("REMARKS"), "IT'S 100%_OK");
    EXPECT_EQ(rs.text("DESCRIPTION"), "PARACETAMOL 500MG TAB");
    EXPECT_EQ(rs.text("StationID"), "DIETARY");
    EXPECT_EQ(rs.text("ISCHARGEABLE"), "Y");
    EXPECT_EQ(rs.text("HIDDEN"), "0");
    // A null status is what makes the new row pending, so the list below can find it.
    EXPECT_TRUE(rs.isNull("RECORDSTATUS"));
    EXPECT_GT(rs.value("REQUESTNUM").toLongLong(), 0);
    EXPECT_EQ(rs.value("REQUESTNUM").toLongLong(), number);

    // The pending list gives the request back, each value in its place.
    const QDateTime changed(QDate(2024, 2, 15), QTime(8, 0)), resulted(QDate(2024, 2, 16), QTime(9, 30));
    // The two names and the two times all differ, so a list that swapped the process and result
    // columns would fail. The status stays null: a row with these columns filled still counts as
    // pending.
    conn().execute(QStringLiteral("UPDATE STATION..TBNURSELOGBOOK SET CHANGEBY = 'NUR1', CHANGEDATE = ?, RESULTBY = 'NUR2', "
                                  "RESULTDATE = ? WHERE IDNUM = ?"),
                   {changed, resulted, kAdm});
    const auto lines = pharmacy::loadRequests(conn(), kAdm, RequestStatus::Pending);
    ASSERT_EQ(lines.size(), 1);
    const pharmacy::RequestLine& line = lines[0];
    EXPECT_EQ(line.description, "PARACETAMOL 500MG TAB");
    EXPECT_DOUBLE_EQ(line.quantity.toDouble(), 0.5);
    EXPECT_EQ(line.dept, "PH");
    EXPECT_EQ(line.requestDate.toDateTime(), QDateTime(QDate(2024, 2, 14), QTime(15, 7, 9)));
    EXPECT_EQ(line.code, "12345");
    EXPECT_EQ(line.requestedBy, "DIET01");
    EXPECT_EQ(line.processDate.toDateTime(), changed);
    EXPECT_EQ(line.processedBy, "NUR1");
    EXPECT_EQ(line.resultDate.toDateTime(), resulted);
    EXPECT_EQ(line.resultBy, "NUR2");
    EXPECT_EQ(line.remarks, "IT'S 100%_OK");
    EXPECT_EQ(line.requestNum, QString::number(number));
}

TEST_P(LogbookTest, AppendRefusesWhatIsNoNumberOrNoTime)
{
    // A zero divisor, an empty part between two slashes and plain letters must each raise DbError
    // instead of being stored as some default number.
    for (const QString& quantity : {QStringLiteral("1/0"), QStringLiteral("1//2"), QStringLiteral("abc")})
        EXPECT_THROW(append(QStringLiteral("12345"), quantity, QStringLiteral("02/14/2024 03:07:09 PM")),
                     suite::db::DbError) << quantity.toStdString();
    // Read month first, 14 is no month; the text also lacks the seconds and the AM/PM mark.
    EXPECT_THROW(append(QStringLiteral("12345"), QStringLiteral("1"), QStringLiteral("14/02/2024 03:07")), suite::db::DbError);
    // No refused call may leave a row behind.
    EXPECT_EQ(logbookRows(), 0);
}

TEST_P(LogbookTest, ListsClassifyByStatusAndStationAndFollowTheClock)
{
    // Inserts directly because appendArgs offers no status or station. The item doubles as the
    // description, so a failing list names the case.
    const auto add = [&](const QString& item, const QVariant& status, const QString& station, const QDateTime& at,
                         const QString& dept = QStringLiteral("PH")) {
        conn().execute(QStringLiteral("INSERT INTO STATION..TBNURSELOGBOOK (IDNUM, ITEMID, DESCRIPTION, REVENUEID, "
                                      "REQUESTDATE, StationID, RECORDSTATUS) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       {kAdm, item, item, dept, at, station, status});
    };
    const QDateTime morning(QDate(2026, 3, 9), QTime(9, 0));
    add("NULL", QVariant(), "DIETARY", morning.addSecs(3600 * 5));          // 2 PM
    add("BLANKS", QStringLiteral("  "), "DIETARY", morning);                 // 9 AM
    add("EMPTY-CS", QString(""), "DIETARY", morning, QStringLiteral("CS"));  // same time, later dept
    add("LASTYEAR", QVariant(), "DIETARY", QDateTime(QDate(2025, 12, 31), QTime(23, 0)));
    add("PROCESSED", QStringLiteral("X"), "DIETARY", morning);
    add("REVOKED", QStringLiteral("R"), "DIETARY", morning);
    add("LOWER-X", QStringLiteral("x"), "DIETARY", morning); // not the processed mark
    add("OTHER", QVariant(), "3N", morning);

    QStringList pending;
    for (const auto& l : pharmacy::loadRequests(conn(), kAdm, RequestStatus::Pending))
        pending << l.code;
    // Null, blank and empty statuses are all pending; X, R, lower-case x and station 3N stay out.
    // The order is by real time, then department: December 2025 comes before March 2026 and 9 AM
    // before 2 PM, which sorting the month-first, 12-hour text would get wrong. At the 9 AM tie CS
    // precedes PH, although BLANKS was inserted first.
    EXPECT_EQ(pending, (QStringList{"LASTYEAR", "EMPTY-CS", "BLANKS", "NULL"}));
    const auto processed = pharmacy::loadRequests(conn(), kAdm, RequestStatus::Processed);
    ASSERT_EQ(processed.size(), 1);
    EXPECT_EQ(processed[0].code, "PROCESSED");
}

TEST_P(LogbookTest, RevokeCancelsOnlyAPendingRequest)
{
    // The times are one second apart, which makes 12345 lines[0] and 12346 lines[1].
    append(QStringLiteral("12345"), QStringLiteral("2"), QStringLiteral("03/09/2026 08:00:00 AM"));
    append(QStringLiteral("12346"), QStringLiteral("1"), QStringLiteral("03/09/2026 08:00:01 AM"));
    const auto lines = pharmacy::loadRequests(conn(), kAdm, RequestStatus::Pending);
    ASSERT_EQ(lines.size(), 2);
    // Changed after the list was loaded, so lines[1] is out of date: revokeRequest has to judge by
    // the stored status, not by what the caller last saw.
    conn().execute(QStringLiteral("UPDATE STATION..TBNURSELOGBOOK SET RECORDSTATUS = 'X' WHERE ITEMID = '12346'"));

    EXPECT_TRUE(pharmacy::revokeRequest(conn(), lines[0].requestNum, QStringLiteral("DIET02")));
    EXPECT_FALSE(pharmacy::revokeRequest(conn(), lines[0].requestNum, QStringLiteral("DIET02"))); // already revoked
    EXPECT_FALSE(pharmacy::revokeRequest(conn(), lines[1].requestNum, QStringLiteral("DIET02"))); // processed
    // Text that is not a plain number must match no row; read as SQL, this condition would hold
    // for every row.
    EXPECT_FALSE(pharmacy::revokeRequest(conn(), QStringLiteral("1 OR 1=1"), QStringLiteral("DIET02")));

    const RecordSet rs = conn().query(
        QStringLiteral("SELECT ITEMID, RECORDSTATUS, CHANGEBY, CHANGEDATE FROM STATION..TBNURSELOGBOOK WHERE IDNUM = ? "
                       "ORDER BY ITEMID"), {kAdm});
    EXPECT_EQ(rs.textAt(0, "RECORDSTATUS"), "R");
    EXPECT_EQ(rs.textAt(0, "CHANGEBY"), "DIET02");
    EXPECT_EQ(rs.valueAt(0, "CHANGEDATE").toDateTime(), kNow);
    EXPECT_EQ(rs.textAt(1, "RECORDSTATUS"), "X");
    // A refused revoke must not stamp the row either, or a processed request would show the wrong
    // person.
    EXPECT_TRUE(rs.valueAt(1, "CHANGEBY").isNull());
}

INSTANTIATE_TEST_SUITE_P(Backends, LogbookTest, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

TEST(PharmacyRules, QuantitiesAmountsAndTimes)
{
    struct Case { const char* text; double value; };
    for (const Case& c : {Case{"4", 4}, Case{"1.5", 1.5}, Case{"1/2", 0.5}, Case{"3/4", 0.75}, Case{".5", 0.5},
                          Case{" 2 ", 2}}) {
        const auto q = pharmacy::parseQuantity(QString::fromLatin1(c.text));
        ASSERT_TRUE(q.has_value()) << c.text;
        EXPECT_DOUBLE_EQ(*q, c.value) << c.text;
    }
    // Zero is refused in each form, "0" as well as "0/3", and so are a zero divisor, a sign and a
    // second slash.
    for (const char* bad : {"0", ".", "/", "1/0", "1//2", "", "0/3", "-1", "1/2/3", "a"})
        EXPECT_FALSE(pharmacy::parseQuantity(QString::fromLatin1(bad)).has_value()) << bad;
    // Amounts follow other rules than quantities: zero is accepted, a fraction such as "1/2" is
    // not.
    EXPECT_TRUE(pharmacy::parseAmount(QStringLiteral("0")).has_value());
    for (const char* bad : {"", "abc", "1/2", "-3", "."})
        EXPECT_FALSE(pharmacy::parseAmount(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_EQ(pharmacy::plainNumber(50), "50");
    EXPECT_EQ(pharmacy::plainNumber(4.25), "4.25");
    EXPECT_EQ(pharmacy::requestTimeText(QDateTime(QDate(2024, 2, 14), QTime(15, 7, 9))), "02/14/2024 03:07:09 PM");
    // Five past midnight is hour 0 and must print as 12:05 AM, not 00:05.
    EXPECT_EQ(pharmacy::requestTimeText(QDateTime(QDate(2024, 2, 14), QTime(0, 5, 0))), "02/14/2024 12:05:00 AM");
}

} // namespace
} // namespace pharmacy_test
