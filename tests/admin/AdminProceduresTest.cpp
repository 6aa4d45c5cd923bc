// The maintenance procedures and queries on both backends: numbering of the
// code tables (also from two connections at once), the diet and room
// writes, the upserts, and the audit trail read back per search code.
#include "admin/AdminFixture.h"
#include "core/Program.h"

#include "admin/AdminQueries.h"
#include "admin/procedures/AdminProcedures.h"
#include "core/AppErrors.h"
#include "suite/db/DbError.h"

#include <QThread>
#include <thread>
#include "core/procedures/CoreProcedures.h"

using namespace dietary::admin;
using suite::db::Connection;
using suite::db::Transaction;

namespace {

// Works on any column type, because displayText turns the value into text before it is compared.
QString cell(const suite::db::RecordSet& rs, int row, int column)
{
    return suite::db::RecordSet::displayText(rs.valueAt(row, column));
}

// c(), text(), column() and db come from the fixture. Each test below runs once for each backend
// named in the instantiation at the end.
class AdminProcedures : public AdminFixture {};

// Numbering is checked through saveDietType, which returns the code it took, and then by reading
// the row stored under that code. The last part asks takeNextCode directly.
TEST_P(AdminProcedures, NewCodesAreOneMoreThanTheLargestAllDigitCode)
{
    struct Case {
        const char* what;
        QStringList codes;
        QString next;
    };
    // The largest code is found by value, not in text order: among A1, 7 and 12 it is 12, so 13
    // follows. A code with outer blanks still counts, so " 9 " leads to 10. Reading 1e3 as a
    // number would give 1001 and $5 would give 6, but both are passed over and numbering starts at
    // 1.
    const Case cases[] = {
        {"empty table", {}, QStringLiteral("1")},
        {"letters are not counted", {QStringLiteral("A1"), QStringLiteral("7"), QStringLiteral("12")}, QStringLiteral("13")},
        {"decimals, signs and blanks", {QStringLiteral("1.5"), QStringLiteral("-"), QStringLiteral("007"), QStringLiteral(" 9 ")},
         QStringLiteral("10")},
        {"only odd codes", {QStringLiteral("X"), QStringLiteral("1e3"), QStringLiteral("$5")}, QStringLiteral("1")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case must start from an empty table, because the row saved by the case before
        // counts too. The 13 from the second case would otherwise turn the third result into 14.
        c().execute(QStringLiteral("DELETE FROM BUILD_FILE..tbCoDietType"));
        for (const QString& code : k.codes)
            c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDietType (DietTypeID, DietType) VALUES (?, ?)"),
                        {code, QStringLiteral("T") + code});
        EXPECT_EQ(saveDietType(dietary::currentConnection(), true, kAutoCode, QStringLiteral("NEW TYPE"), dietary::session().audit().employee), k.next);
        EXPECT_EQ(text(QStringLiteral("SELECT DietType FROM BUILD_FILE..tbCoDietType WHERE DietTypeID = ?"), {k.next}),
                  QStringLiteral("NEW TYPE"));
    }
    // A code too long for a number is not counted either.
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoDiet (DietID, Diet) VALUES ('99999999999999999999', 'LONG')"));
    // takeNextCode does not open a transaction of its own, so a direct caller has to hold one.
    // saveDietType needed no such step from its caller above.
    Transaction t(c());
    const QString next = c().takeNextCode(QStringLiteral("BUILD_FILE..tbcoDiet"), QStringLiteral("DietID"));
    // The twenty nines exceed the signed 64-bit range, which ends near 9.2e18. Only an upper bound
    // is checked, since the next code depends on the other diets already in the table.
    EXPECT_LT(next.toLongLong(), 1000000) << next.toStdString();
}

// No transaction is open here. A number handed out without one could be taken by another
// connection before the row using it is written, so the call has to throw.
TEST_P(AdminProcedures, ACodeIsTakenOnlyInsideTheTransactionThatWritesIt)
{
    EXPECT_THROW(c().takeNextCode(QStringLiteral("BUILD_FILE..tbCoDietType"), QStringLiteral("DietTypeID")), suite::db::DbError);
}

// Two workstations add a diet at once: the second waits for the first and
// takes the next code instead of the same one.
TEST_P(AdminProcedures, TwoConnectionsAddingAtOnceTakeTwoCodes)
{
    // The transaction has to be open and the code taken before the thread starts. That way this
    // connection already holds the numbering when the other one asks for a code.
    Transaction first(c());
    const QString mine = c().takeNextCode(QStringLiteral("BUILD_FILE..tbcoDiet"), QStringLiteral("DietID"));

    // The thread opens its own connection from this string and leaves c() to the main thread, so
    // the two sides really compete as separate connections.
    const QString target = db->target();
    QString theirs, failure;
    // An exception that leaves a thread function ends the whole program. A DbError, such as a lock
    // timeout, is therefore kept as text and checked after the join.
    std::thread other([&] {
        try {
            auto second = Connection::open(target);
            station::DietListEntry entry;
            entry.isNew = true;
            entry.code = QStringLiteral("NEW");
            entry.name = QStringLiteral("OTHER DIET");
            theirs = station::spDiet_UpdateDietList2(*second, entry);
        } catch (const suite::db::DbError& e) {
            failure = e.description();
        }
    });
    // The result does not depend on this pause being long enough. If the other thread arrives
    // late, it finds the committed row and still takes the following code; the pause only makes it
    // likely that it has to wait.
    QThread::msleep(300); // let the other workstation reach the lock
    // The row must be written before the commit. If the commit came first, the other connection
    // could read the old maximum and take the same code.
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoDiet (DietID, Diet, Status) VALUES (?, 'MY DIET', 'A')"), {mine});
    first.commit();
    // The join comes before theirs and failure are read, since the thread writes both. It also has
    // to precede the ASSERT, which can leave the function, and destroying a thread that is still
    // joinable ends the program.
    other.join();

    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    // If this connection took 12, the other must get 13: the same number would mean it did not
    // wait, and a larger one would mean a gap.
    EXPECT_EQ(theirs.toLongLong(), mine.toLongLong() + 1);
    EXPECT_EQ(text(QStringLiteral("SELECT Diet FROM BUILD_FILE..tbcoDiet WHERE DietID = ?"), {mine}), QStringLiteral("MY DIET"));
    EXPECT_EQ(text(QStringLiteral("SELECT Diet FROM BUILD_FILE..tbcoDiet WHERE DietID = ?"), {theirs}), QStringLiteral("OTHER DIET"));
}

// Each case saves a new diet and checks the stored row, then the class found by joining on it. The
// last part saves one of those diets again as an update.
TEST_P(AdminProcedures, DietListStoresTheClassCodeWhetherGivenTheCodeOrTheName)
{
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoDietClass (DietClassID, DietClass) VALUES ('ZQ', 'QUIET CLASS')"));
    struct Case {
        const char* what;
        QString given;
        QString stored;
    };
    // The class is looked up by code or by name, ignoring case and outer blanks, and the code is
    // what gets stored. A value that matches neither is kept unchanged instead of being refused.
    const Case cases[] = {
        {"code", QStringLiteral("ZQ"), QStringLiteral("ZQ")},
        {"name, other case and blanks", QStringLiteral("  quiet class "), QStringLiteral("ZQ")},
        {"unknown value as given", QStringLiteral("NOPE"), QStringLiteral("NOPE")},
        {"empty", QString(), QString()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DietEntry e;
        e.isNew = true;
        e.code = QStringLiteral("NEW");
        // The backtick here and the apostrophe in the description must both come back exactly as
        // typed.
        e.name = QStringLiteral("O`NEIL PLATE");
        e.description = QStringLiteral("Chef's choice");
        e.dietTypeId = QStringLiteral("1");
        e.dietClass = k.given;
        e.active = false;
        const QString code = saveDiet(dietary::currentConnection(), e, dietary::session().audit().employee);
        ASSERT_FALSE(code.isEmpty());
        EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(Classification, '') FROM BUILD_FILE..tbcoDiet WHERE DietID = ?"), {code}),
                  k.stored);
        // The colour was not set and must be stored as Null. COALESCE makes that visible, and
        // without it the Null would turn the whole joined text into Null.
        EXPECT_EQ(text(QStringLiteral("SELECT Diet || '|' || Remark || '|' || Status || '|' || COALESCE(DietColorID, 'null') "
                                      "FROM BUILD_FILE..tbcoDiet WHERE DietID = ?"),
                       {code}),
                  QStringLiteral("O`NEIL PLATE|Chef's choice|I|null"));
        const auto joined = dietColourAndClass(dietary::currentConnection(), code);
        ASSERT_TRUE(joined.has_value());
        // The diet is found even when its class is not in the class table, but the class then
        // comes back empty. For NOPE the column holds NOPE while classId is empty.
        EXPECT_EQ(joined->classId, k.stored == QLatin1String("ZQ") ? QStringLiteral("ZQ") : QString());
    }

    // An update keeps the name and changes the rest.
    DietEntry e;
    // All four cases saved a diet under this name, so the ordering is what makes the choice
    // definite. The row starts inactive and without a colour, so the values expected below can
    // only come from the update.
    e.code = column(QStringLiteral("SELECT DietID FROM BUILD_FILE..tbcoDiet WHERE Diet = 'O`NEIL PLATE' ORDER BY DietID")).first();
    e.name = QStringLiteral("RENAMED");
    e.dietClass = QStringLiteral("QUIET CLASS");
    e.active = true;
    e.colourId = QStringLiteral("P");
    saveDiet(dietary::currentConnection(), e, dietary::session().audit().employee);
    EXPECT_EQ(text(QStringLiteral("SELECT Diet || '|' || Classification || '|' || Status || '|' || DietColorID "
                                  "FROM BUILD_FILE..tbcoDiet WHERE DietID = ?"),
                   {e.code}),
              QStringLiteral("O`NEIL PLATE|ZQ|A|P"));
}

// An unknown room is reported by the return value and must not be added as a new row, which is why
// the rows are counted before and after.
TEST_P(AdminProcedures, RoomClassIsSetOnlyOnARoomThatExists)
{
    const QString room = column(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom ORDER BY RoomID")).first();
    const int rooms = column(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom")).size();
    EXPECT_FALSE(updateRoomClass(dietary::currentConnection(), QStringLiteral("NO-SUCH-ROOM"), QStringLiteral("VIP")));
    EXPECT_EQ(column(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom")).size(), rooms);

    // An empty class clears the column to Null instead of storing empty text. The COALESCE in the
    // next query tells the two apart, as empty text would come back empty and not as the word
    // null.
    EXPECT_TRUE(updateRoomClass(dietary::currentConnection(), room, QString()));
    EXPECT_EQ(text(QStringLiteral("SELECT COALESCE(DietRoomClassID, 'null') FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {room}),
              QStringLiteral("null"));
    const auto loaded = findRoom(dietary::currentConnection(), room);
    ASSERT_TRUE(loaded.has_value());
    // findRoom gives the Null back as an empty string, so callers need no separate test for a room
    // without a class.
    EXPECT_EQ(loaded->dietRoomClassId, QString());
}

TEST_P(AdminProcedures, RemarksAndRightsSavesAddOrUpdateTheirRow)
{
    // With kAutoCode the call adds a row and returns its new code. Given that code again, it
    // changes the same row and returns the code unchanged. The flag is stored as 1 or 0.
    const QString code = saveDietRemark(dietary::currentConnection(), kAutoCode, QStringLiteral("NO NUTS"), true);
    EXPECT_EQ(saveDietRemark(dietary::currentConnection(), code, QStringLiteral("NO PEANUTS"), false), code);
    EXPECT_EQ(text(QStringLiteral("SELECT Remarks || '|' || Status FROM BUILD_FILE..tbCoDietRemarks WHERE Code = ?"), {code}),
              QStringLiteral("NO PEANUTS|0"));

    const QString emp = QStringLiteral("NEWEMP");
    // Rights are a list of fifteen flags identified by position. An employee without a row reads
    // as fifteen times false, not as an empty list.
    QList<bool> rights(15, false);
    // The first, a middle and the last position are set, so a shifted or shortened list would show
    // up.
    rights[0] = rights[8] = rights[14] = true;
    EXPECT_EQ(storedRights(dietary::currentConnection(), emp), QList<bool>(15, false));
    saveRights(dietary::currentConnection(), emp, rights);
    EXPECT_EQ(storedRights(dietary::currentConnection(), emp), rights);
    // One right is withdrawn and another granted, so the second save has to write false as well as
    // true. The row count below shows that it updated the row and did not add another.
    rights[0] = false;
    rights[13] = true;
    saveRights(dietary::currentConnection(), emp, rights);
    EXPECT_EQ(storedRights(dietary::currentConnection(), emp), rights);
    EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM Station..tbDietUserSettings WHERE EmpID = ?"), {emp}), QStringLiteral("1"));
    // Read back by column name, as start-up does.
    const dietary::EmployeeRights read = dietary::readEmployeeRights(emp);
    // A wrong column order shared by saveRights and storedRights would cancel out in the
    // comparisons above. Reading by name checks that the flags reached the right columns.
    EXPECT_TRUE(read.has(QStringLiteral("isBuildType")));
    EXPECT_FALSE(read.has(QStringLiteral("isUpdateDiet")));
}

// A name the lookups would then find twice is refused in every numbered
// code table, blanks and case aside, for a new entry and for an edited one;
// an entry keeps its own name.
TEST_P(AdminProcedures, CodeTablesRefuseANameAnotherEntryHas)
{
    // The three save functions take different arguments, so each table wraps its own in a function
    // of code and name. Passing kAutoCode means a new entry.
    struct Table {
        const char* what;
        const char* table;
        const char* codeColumn;
        const char* nameColumn;
        QString typed;   // a name one entry has, as a user might type it
        QString other;   // an entry with another name
        std::function<QString(const QString& code, const QString& name)> save;
    };
    const Table tables[] = {
        {"diet types", "BUILD_FILE..tbCoDietType", "DietTypeID", "DietType", QStringLiteral(" regular "),
         QStringLiteral("3"), [](const QString& code, const QString& name) { return saveDietType(dietary::currentConnection(), code == kAutoCode, code, name, dietary::session().audit().employee); }},
        {"diet remarks", "BUILD_FILE..tbCoDietRemarks", "Code", "Remarks", QStringLiteral("no pork"),
         QStringLiteral("4"), [](const QString& code, const QString& name) { return saveDietRemark(dietary::currentConnection(), code, name, true); }},
        {"dietitians", "BUILD_FILE..tbcoDietitian", "DietitianID", "Dietitian", QStringLiteral("josé i. peña, rnd"),
         QStringLiteral("3"),
         [](const QString& code, const QString& name) { return saveDietitian(dietary::currentConnection(), code == kAutoCode, code, name, true); }},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.what);
        const QString table = QLatin1String(t.table);
        const QString rows = text(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        // Table and column names cannot be bound as parameters, so they are put into the text; the
        // code itself is still bound.
        const QString otherName = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(QLatin1String(t.nameColumn), table, QLatin1String(t.codeColumn));
        const QString before = text(otherName, {t.other});
        // A refusal is reported as an empty code. The same typed name is tried as a new entry and
        // as a rename of another entry, and neither may change the row count or the other entry's
        // name.
        EXPECT_EQ(t.save(kAutoCode, t.typed), QString());
        EXPECT_EQ(t.save(t.other, t.typed), QString());
        EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM ") + table), rows);
        EXPECT_EQ(text(otherName, {t.other}), before);
        // A new name is taken; an entry saved again under its own name too.
        const QString added = t.save(kAutoCode, QStringLiteral("FRESH NAME"));
        EXPECT_FALSE(added.isEmpty());
        // The name differs only in case from the one just stored, so this passes only if the entry
        // being saved is left out of the duplicate check.
        EXPECT_EQ(t.save(added, QStringLiteral("Fresh Name")), added);
        EXPECT_EQ(text(QStringLiteral("SELECT COUNT(*) FROM ") + table), QString::number(rows.toInt() + 1));
    }
}

// The search text is matched by its beginning and without regard to case, with the SQL wildcards
// taken as ordinary characters.
TEST_P(AdminProcedures, ListsTakePercentAndUnderscoreLiterally)
{
    // The rows come in pairs that only a literal match can separate. As a pattern, 100% would also
    // find 1000 SURE, and a_ would also find AXB.
    c().execute(QStringLiteral("INSERT INTO BUILD_FILE..tbcoDietitian (DietitianID, Dietitian, Status) VALUES "
                               "('90', '100% SURE', 'A'), ('91', '1000 SURE', 'A'), ('92', 'A_B', 'A'), ('93', 'AXB', 'A')"));
    auto codes = [](const suite::db::RecordSet& rs) {
        QStringList list;
        for (int r = 0; r < rs.recordCount(); ++r)
            list << cell(rs, r, 0);
        return list;
    };
    EXPECT_EQ(codes(listDietitians(dietary::currentConnection(), QStringLiteral("100%"))), QStringList{QStringLiteral("90")});
    EXPECT_EQ(codes(listDietitians(dietary::currentConnection(), QStringLiteral("a_"))), QStringList{QStringLiteral("92")});
    // Taken as wildcards, these single characters would list the table's rows; taken literally
    // they find nothing.
    EXPECT_TRUE(codes(listDietTypes(dietary::currentConnection(), QStringLiteral("%"))).isEmpty());
    EXPECT_TRUE(codes(listDiets(dietary::currentConnection(), QStringLiteral("_"))).isEmpty());
    EXPECT_EQ(employeesByLastName(dietary::currentConnection(), QStringLiteral("%")).size(), 0);
    // The two employee searches treat empty text differently: by ID it finds nobody, by last name
    // it lists everyone who has a last name.
    EXPECT_EQ(employeesById(dietary::currentConnection(), QString()).size(), 0);
    EXPECT_EQ(employeesByLastName(dietary::currentConnection(), QString()).size(),
              column(QStringLiteral("SELECT EmployeeID FROM PASSWORD..tbpasswordmaster WHERE LastName IS NOT NULL")).size());
}

// Audit lines written by SaveLog come back by each search code, oldest
// first, with the names of patient and user.
TEST_P(AdminProcedures, AuditTrailReadsBackSaveLogLinesByEachSearchCode)
{
    c().execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbAdmUpdateLog"));
    const QString me = dietary::session().objCurrentUser->EmployeeCode();
    const QString hosp = column(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster ORDER BY HospNum")).first();
    const QString otherHosp = column(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster ORDER BY HospNum")).last();
    struct Line {
        QString hosp, idnum, user, remark;
    };
    // Each later line differs from the first in patient, visit number or user, so every search
    // code selects its own set of lines.
    const QList<Line> lines{{hosp, QStringLiteral("1001"), me, QStringLiteral("first")},
                            {hosp, QStringLiteral("1002"), QStringLiteral("DIET02"), QStringLiteral("second")},
                            {otherHosp, QStringLiteral("1001"), me, QStringLiteral("third")},
                            {QString(), QString(), me, QStringLiteral("no patient")}};
    int minute = 0;
    for (const Line& l : lines) {
        // The clock moves on one minute per line, from 10:00 to 10:03, which fixes the order in
        // which the lines must come back.
        dietary::Session::pinClock(QDateTime(today, QTime(10, minute++)));
        patient_data::sp_Adm_UpdateLogfile(c(), {.hospNum = l.hosp,
                                                 .idNum = l.idnum,
                                                 .employeeCode = l.user,
                                                 .remarks = l.remark + QLatin1Char(' '),
                                                 .module = QStringLiteral("Dietary"),
                                                 .version = QStringLiteral("8.0.0 ")});
    }
    // This line has the same patient, number and user as the first one, so only its module can
    // keep it out of the results below.
    patient_data::sp_Adm_UpdateLogfile(c(), {.hospNum = hosp,
                                             .idNum = QStringLiteral("1001"),
                                             .employeeCode = me,
                                             .remarks = QStringLiteral("other module"),
                                             .module = QStringLiteral("Billing"),
                                             .version = QString()});
    // The number is passed with blanks around it, yet the searches for 1001 have to find this
    // line.
    dietary::SaveLog(hosp, QStringLiteral(" 1001 "), QStringLiteral("through SaveLog"));

    // The search takes the user and patient before the code and the number last, while the cases
    // list the code first. Remarks are in column 5 and are trimmed because the lines were written
    // with a trailing blank.
    auto remarks = [&](int code, const QString& user, const QString& h, const QString& id) {
        const dietary::TypedRows rs = searchUserUpdates(dietary::currentConnection(), QString(), QString(), user, h, code, id);
        QStringList list;
        for (int r = 0; r < rs.recordCount(); ++r)
            list << rs.text(r, 5).trimmed();
        return list;
    };
    struct Case {
        int code;
        QString user, hosp, id;
        QStringList expected;
    };
    const QString id = QStringLiteral("1001");
    // Filters that a code does not use mostly get values that match no line, such as X or 9999, so
    // a search that applied them would come back empty. Code 5 uses patient and number: it drops
    // the second line for its number and the third for its patient. Code 3 finds nothing even with
    // three matching filters.
    const Case cases[] = {
        {1, me, hosp, QStringLiteral("9999"), {"first", "second", "through SaveLog"}},
        {2, me, QStringLiteral("X"), QStringLiteral("X"), {"first", "third", "no patient", "through SaveLog"}},
        {4, QStringLiteral("X"), QStringLiteral("X"), id, {"first", "third", "through SaveLog"}},
        {5, QStringLiteral("X"), hosp, id, {"first", "through SaveLog"}},
        {6, me, hosp, QStringLiteral("X"), {"first", "through SaveLog"}},
        {7, me, QStringLiteral("X"), id, {"first", "third", "through SaveLog"}},
        {4, me, hosp, QString(), {"no patient"}}, // an empty filter matches only empty values
        {3, me, hosp, id, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(remarks(k.code, k.user, k.hosp, k.id), k.expected);
    }

    const dietary::TypedRows rs = searchUserUpdates(dietary::currentConnection(), QString(), QString(), me, hosp, 5, id);
    // The row and column counts are asserted first because the checks below read cells by
    // position. Row 0 is the line written at 10:00.
    ASSERT_EQ(rs.recordCount(), 2);
    ASSERT_EQ(rs.fieldCount(), 8);
    EXPECT_EQ(rs.columnNames(), (QStringList{"HospNum", "IdNum", "PatientName", "TransDate", "UserName", "Remarks", "Module", "Version"}));
    EXPECT_EQ(rs.text(0, 0), hosp);
    EXPECT_EQ(rs.text(0, 1), id);
    EXPECT_FALSE(rs.text(0, 2).isEmpty());
    EXPECT_EQ(rs.text(0, 3), suite::db::RecordSet::displayText(QDateTime(today, QTime(10, 0))));
    // The log was given only the employee code; the search replaces it with the name from the
    // password table, written as last name, comma, first name.
    EXPECT_EQ(rs.text(0, 4), text(QStringLiteral("SELECT LastName || ', ' || FirstName FROM PASSWORD..tbpasswordmaster "
                                                    "WHERE EmployeeID = ?"),
                                     {me}));
    EXPECT_EQ(rs.text(0, 6), QStringLiteral("Dietary"));
}

INSTANTIATE_TEST_SUITE_P(Backends, AdminProcedures, testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
