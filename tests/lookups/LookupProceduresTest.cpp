/*
 * Calls the lookup procedures directly, without any window, and checks the columns, rows and
 * counts they hand back on each test backend. Code searches go through search(), whose mode text
 * decides the shape of the answer: "0" gives a list, "1" a record and "2" a count. Patient
 * searches go through find() with a flag, a search type and a number. The expected rows and totals
 * are written out here, so they hold only as long as the fixture's database keeps the same diets,
 * admissions and employees.
 */
#include "LookupFixture.h"

#include "lookups/procedures/LookupProcedures.h"

using namespace lookup_tests;
using suite::db::RecordSet;

namespace {

class LookupProcedures : public LookupTest {
protected:
    using CodeSearch = RecordSet (*)(suite::db::Connection&, const station::CodeSearchArgs&);
    using PatientSearch = RecordSet (*)(suite::db::Connection&, const station::PatientSearchArgs&);
    // The function pointer lets one loop run the same checks over several procedures, as long as
    // they share this signature.
    RecordSet search(CodeSearch proc, const QString& mode, const QString& text) { return proc(conn(), {.mode = mode, .text = text}); }
    RecordSet find(PatientSearch proc, const QString& currentOnly, const QString& searchType, const QString& number)
    {
        return proc(conn(), {.currentOnly = currentOnly, .searchType = searchType, .number = number});
    }
    // Takes a position but reads by name, so it also depends on the column order of the result. An
    // empty result gives an empty list, since the loop body is not entered.
    QStringList column(const RecordSet& rs, int c)
    {
        QStringList out;
        for (int r = 0; r < rs.recordCount(); ++r)
            out << rs.textAt(r, rs.columnNames().at(c));
        return out;
    }
};

TEST_P(LookupProcedures, CodeProceduresReturnTheColumnsTheLookupsRead)
{
    // record holds the columns of mode "1" and list those of mode "0". QStringList compares in
    // order, so swapping two columns fails as surely as losing one.
    struct Case { const char* name; CodeSearch proc; QStringList record; QStringList list; };
    const QList<Case> cases{
        {"STATION..spDiet_SearchDiet", station::spDiet_SearchDiet, {"DietID", "Diet", "Remark", "DietTypeID", "Classification", "Status"}, {"Diet", "DietID"}},
        {"STATION..spDiet_SearchDietType", station::spDiet_SearchDietType, {"DietTypeID", "DietType"}, {"DietType", "DietTypeID"}},
        {"STATION..spDiet_SearchDietRoomClass", station::spDiet_SearchDietRoomClass, {"DietRoomClassID", "DietRoomClass"}, {"DietRoomClass", "DietRoomClassID"}},
        {"STATION..spDiet_SearchDietClass", station::spDiet_SearchDietClass, {"DietClassID", "DietClass"}, {"DietClass", "DietClassID"}},
        {"STATION..spDiet_SearchRevenue", station::spDiet_SearchRevenue, {"RevenueID", "Revenue", "WithItems", "SearchInventory", "LocationID"}, {"Revenue", "RevenueID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The headings must come back even when no row does: no diet starts with "zz".
        EXPECT_EQ(search(c.proc, "1", "zz").columnNames(), c.record);
        EXPECT_EQ(search(c.proc, "2", "zz").columnNames(), QStringList{"RecCount"});
        EXPECT_EQ(search(c.proc, "0", "zz").columnNames(), c.list);
    }
}

TEST_P(LookupProcedures, DietRecordModeTakesACodeOrANameCodeFirst)
{
    // Lower-case input has to find the upper-case code and name, so the match ignores case.
    RecordSet rs = search(station::spDiet_SearchDiet, "1", "sd");
    EXPECT_EQ(column(rs, 0), (QStringList{"SD", "X1"})); // the code, then the diet named "SD"
    rs = search(station::spDiet_SearchDiet, "1", "regular diet");
    EXPECT_EQ(column(rs, 0), QStringList{"RD"});
    // The apostrophes must arrive exactly once each; doubled or dropped ones would miss this name.
    rs = search(station::spDiet_SearchDiet, "1", "O'BRIEN'S PLATE");
    EXPECT_EQ(column(rs, 0), QStringList{"OB"});
    EXPECT_TRUE(search(station::spDiet_SearchDiet, "1", "SOFT").isEmpty()); // a prefix is no record
}

TEST_P(LookupProcedures, CountAgreesWithTheListForEveryFilterAndTypedTextIsNeverSQL)
{
    // The filters cover no text, both letter cases, quotes, wildcards, a statement separator, a
    // backslash and a text 300 characters long. With five procedures and 14 filters, 70 pairs are
    // compared on each backend.
    const QStringList filters{"", "s", "SOFT", "O'", "O'BRIEN'S", "100%", "%", "LOW_", "_", "##", "'; DROP TABLE x; --",
                              "\\", QString(300, QLatin1Char('S')), "t"};
    const QList<QPair<QString, CodeSearch>> procs{{"STATION..spDiet_SearchDiet", station::spDiet_SearchDiet},
                                                  {"STATION..spDiet_SearchDietType", station::spDiet_SearchDietType},
                                                  {"STATION..spDiet_SearchDietRoomClass", station::spDiet_SearchDietRoomClass},
                                                  {"STATION..spDiet_SearchDietClass", station::spDiet_SearchDietClass},
                                                  {"STATION..spDiet_SearchRevenue", station::spDiet_SearchRevenue}};
    for (const auto& [name, proc] : procs)
        for (const QString& f : filters) {
            // Cutting the filter to 20 characters keeps the trace of the 300-character one
            // readable.
            SCOPED_TRACE((name + " / " + f.left(20)).toStdString());
            const RecordSet list = search(proc, "0", f);
            const RecordSet count = search(proc, "2", f);
            // Must stop here on failure, because the next line reads row 0.
            ASSERT_EQ(count.recordCount(), 1);
            EXPECT_EQ(count.valueAt(0, 0).toInt(), list.recordCount());
        }
    // Wildcards and quotes are plain characters of a prefix.
    EXPECT_EQ(column(search(station::spDiet_SearchDiet, "0", "O'"), 1), QStringList{"OB"});
    EXPECT_EQ(column(search(station::spDiet_SearchDiet, "0", "100%"), 1), QStringList{"PC"});
    // If "_" stood for any character, LOWXSALT would be listed beside LOW_SALT.
    EXPECT_EQ(column(search(station::spDiet_SearchDiet, "0", "LOW_"), 1), QStringList{"LS"});
    // As a wildcard this would list all 8 diets.
    EXPECT_TRUE(search(station::spDiet_SearchDiet, "0", "%").isEmpty());
    EXPECT_TRUE(search(station::spDiet_SearchDiet, "0", "##").isEmpty());
    EXPECT_EQ(search(station::spDiet_SearchDiet, "0", "").recordCount(), 8);
    // The list is by name, the code second, and each listed code is a record.
    const RecordSet soft = search(station::spDiet_SearchDiet, "0", "so");
    EXPECT_EQ(column(soft, 0), (QStringList{"SOFT DIET", "SOFT LIQUID"}));
    for (const QString& code : column(soft, 1))
        EXPECT_FALSE(search(station::spDiet_SearchDiet, "1", code).isEmpty());
    // The tables are still there.
    EXPECT_EQ(conn().query("SELECT COUNT(*) FROM BUILD_FILE..tbcoDiet").valueAt(0, 0).toInt(), 8);
}

TEST_P(LookupProcedures, ConfinedPatientsGivesTheAdmissionWithItsJoins)
{
    RecordSet rs = find(station::spDiet_ConfinedPatients, "0", "1", "1001");
    ASSERT_EQ(rs.recordCount(), 1);
    // The count together with the first and last names pins the width and both ends of the result
    // without spelling out 33 names.
    EXPECT_EQ(rs.fieldCount(), 33);
    EXPECT_EQ(rs.columnNames().first(), "IdNum");
    EXPECT_EQ(rs.columnNames().last(), "Weight");
    EXPECT_EQ(rs.text("LastName"), "DELA CRUZ");
    EXPECT_EQ(rs.text("Diet"), "SOFT DIET");
    EXPECT_EQ(rs.text("RoomClassID"), "C");
    EXPECT_EQ(rs.text("AttendingDr"), "SANTOS, JOSE P");
    EXPECT_EQ(rs.text("Nationality"), "FILIPINO");
    EXPECT_EQ(rs.text("Religion"), "ROMAN CATHOLIC");
    EXPECT_EQ(rs.text("Height"), "165");
    // Discharged admissions are found with the flag "0", not with "1".
    EXPECT_EQ(find(station::spDiet_ConfinedPatients, "0", "1", "1002").recordCount(), 1);
    EXPECT_EQ(find(station::spDiet_ConfinedPatients, "1", "1", "1002").recordCount(), 0);
    // If the quote ended the value, the OR part would be true for every admission. No row shows
    // that the whole text is compared as one number.
    EXPECT_EQ(find(station::spDiet_ConfinedPatients, "0", "1", "1001' OR '1'='1").recordCount(), 0);
}

TEST_P(LookupProcedures, OtherPatientProceduresFindByTheirNumber)
{
    // The number is passed as text, so a trailing letter has to survive.
    RecordSet opd = find(station::spGlobal_RegisteredOPD, "0", "1", "5001B");
    ASSERT_EQ(opd.recordCount(), 1);
    EXPECT_EQ(opd.fieldCount(), 21);
    EXPECT_TRUE(opd.hasField("Religion"));
    EXPECT_EQ(opd.text("LastName"), "O'HARA");

    RecordSet regular = find(station::spDiet_RegularPatients, "0", "1", "H001");
    ASSERT_EQ(regular.recordCount(), 1);
    EXPECT_EQ(regular.fieldCount(), 16);
    EXPECT_FALSE(regular.text("Age").isEmpty());

    // Both search types must find the same walk-in number.
    for (const char* type : {"1", "5"}) {
        RecordSet walkIn = find(station::spDiet_WalkInPatients, "0", type, "W000001");
        ASSERT_EQ(walkIn.recordCount(), 1) << type;
        EXPECT_EQ(walkIn.columnNames().mid(0, 4), (QStringList{"HospNum", "LastName", "FirstName", "MiddleName"}));
    }
    // H001 was just found as a regular patient, so the walk-in search must not reach into those.
    EXPECT_TRUE(find(station::spDiet_WalkInPatients, "0", "1", "H001").isEmpty());

    RecordSet employees = inventory::Pharma_CompanySearchEmp(conn(), "SANT");
    EXPECT_EQ(column(employees, 4), (QStringList{"ACC-100", "ACC-200"}));
    // Empty text lists all three employees, while "%" on the next line is an ordinary character
    // that no name starts with.
    EXPECT_EQ(inventory::Pharma_CompanySearchEmp(conn(), "").recordCount(), 3);
    EXPECT_EQ(inventory::Pharma_CompanySearchEmp(conn(), "%").recordCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, LookupProcedures, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
