/*
 * Drives the code and patient lookups through the shared searcher and checks three things: the
 * returned answer, the record left behind, and the windows that opened on the way. The database
 * tests run once per backend on the freshly seeded hospital of the fixture, with scripted dialogs
 * standing in for the user. A search that succeeds fills the record of its own type, and one that
 * fails leaves the old values but takes over the new criterion. The last test needs no database
 * and checks only how dates and times are turned into text.
 */
#include "lookups/LookupsArea.h"
#include "core/FormRegistry.h"
#include "LookupFixture.h"

#include "core/AppErrors.h"
#include "lookups/clsOutpatientSearch.h"
#include "lookups/PatientRecord.h"
#include "core/procedures/CoreProcedures.h"

using namespace lookup_tests;

namespace {

using CodeLookups = LookupTest;

// The third argument allows the pick list. An exact match must be answered without it, so the
// recorded windows and messages have to stay empty although it is allowed in two of the searches.
TEST_P(CodeLookups, ExactCodeIsFoundAtOnceWithoutAnyWindow)
{
    // The seeded code is "RD", so this also shows that case does not matter when a single row
    // matches.
    ASSERT_TRUE(searcher().SearchListing("rd", stDiet, true));
    const clsDietSearch& d = searcher().Diet();
    EXPECT_EQ(d.DietID(), "RD");
    EXPECT_EQ(d.Diet(), "REGULAR DIET");
    EXPECT_EQ(d.Remark(), "Full hospital diet");
    EXPECT_EQ(d.DietTypeID(), "1");
    EXPECT_EQ(d.Classification(), "GEN");
    EXPECT_EQ(d.Status(), "A");
    EXPECT_TRUE(searcher().SearchListing("O'BRIEN'S PLATE", stDiet, true)); // by name, with apostrophes
    EXPECT_EQ(searcher().Diet().DietID(), "OB");
    EXPECT_TRUE(searcher().SearchListing("SL", stDiet, false));
    EXPECT_EQ(searcher().Diet().Remark(), ""); // Null column
    EXPECT_EQ(searcher().Diet().Classification(), "");
    EXPECT_TRUE(dialogs->modalNames.isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

// "SD" matches two seeded rows: the code of SOFT DIET and the name of the diet coded X1. A diet
// lookup accepts that and takes the first, unlike the other code types, which need exactly one
// row.
TEST_P(CodeLookups, DietMatchingSeveralRowsLoadsTheFirst)
{
    ASSERT_TRUE(searcher().SearchListing("SD", stDiet, false));
    EXPECT_EQ(searcher().Diet().DietID(), "SD"); // the code before the diet named "SD"
}

TEST_P(CodeLookups, NotFoundKeepsThePreviousRecordWithTheNewCriterion)
{
    // Before any search the record reads as empty strings.
    EXPECT_EQ(searcher().Diet().SearchCriteria(), "");
    EXPECT_EQ(searcher().Diet().DietID(), "");
    ASSERT_TRUE(searcher().SearchListing("RD", stDiet, false));

    // "SOFT" does have candidates, SOFT DIET and SOFT LIQUID, but the pick list is not allowed for
    // it. The other two may open the list but match nothing, and the one with the quote must be
    // treated as plain search text.
    struct Case { QString criteria; bool viewMode; };
    // Silent; and with the pick list allowed but no candidate to offer.
    for (const Case& c : {Case{"SOFT", false}, Case{"NOTHING", true}, Case{"'; DELETE FROM x; --", true}}) {
        SCOPED_TRACE(c.criteria.toStdString());
        EXPECT_FALSE(searcher().SearchListing(c.criteria, stDiet, c.viewMode));
        // The criterion changes even on failure, while the fields stay those of RD. A caller must
        // therefore go by the returned bool and not by whether the record is filled.
        EXPECT_EQ(searcher().Diet().SearchCriteria(), c.criteria);
        EXPECT_EQ(searcher().Diet().DietID(), "RD");
        EXPECT_EQ(searcher().Diet().Diet(), "REGULAR DIET");
    }
    EXPECT_TRUE(dialogs->modalNames.isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_P(CodeLookups, CandidatesOpenThePickListAndThePickedCodeIsLoaded)
{
    QStringList listed;
    QString boxText, caption;
    // The handler runs while the window is open and plays the user's part; its return value is the
    // dialog's result. What the test wants to check later is copied out here, since the controls
    // belong to the window.
    dialogs->modalHandlers << [&](QDialog* d) {
        PickList p(d);
        listed = p.codes();
        boxText = p.box->text();
        caption = d->windowTitle();
        EXPECT_EQ(p.total->text(), "2");
        EXPECT_EQ(p.w.lblHospital->text(), "ST. RAPHAEL MEDICAL CENTER");
        return p.pick("SL");
    };
    // No diet has "soft" as its whole code or name, but two names begin with it, so the search
    // goes on to the list with a total of 2.
    ASSERT_TRUE(searcher().SearchListing("soft", stDiet, true));
    EXPECT_EQ(dialogs->modalNames, QStringList{"frmSearch"});
    EXPECT_EQ(listed, (QStringList{"SD", "SL"}));
    EXPECT_EQ(boxText, "soft"); // the criterion, written after the load
    EXPECT_EQ(caption, "Diet");
    EXPECT_EQ(searcher().Diet().DietID(), "SL");
    EXPECT_EQ(searcher().Diet().Diet(), "SOFT LIQUID");
    // The criterion remains what was typed, not the code that was picked.
    EXPECT_EQ(searcher().Diet().SearchCriteria(), "soft");
}

TEST_P(CodeLookups, CancelledPickListLeavesTheRecord)
{
    // Loads a record first, so that a cancelled search has something it could wrongly overwrite.
    ASSERT_TRUE(searcher().SearchListing("RD", stDiet, true));
    dialogs->modalHandlers << [](QDialog* d) { PickList(d).cancel->click(); return d->result(); };
    // "SO" is again only the beginning of names, which is what brings the list up.
    EXPECT_FALSE(searcher().SearchListing("SO", stDiet, true));
    EXPECT_EQ(dialogs->modalNames.size(), 1);
    // The search window is a shared instance, so its state can still be read after it has closed.
    EXPECT_FALSE(frmSearch::instance().Valid());
    EXPECT_EQ(searcher().Diet().DietID(), "RD");
}

// Diet type, room class and diet class each load their one matching row, again without regard to
// case: "vip" finds VIP.
TEST_P(CodeLookups, OtherCodeTypesNeedExactlyOneRow)
{
    EXPECT_TRUE(searcher().SearchListing("2", stDietType, false));
    EXPECT_EQ(searcher().DietType().DietType(), "LIQUID");
    EXPECT_TRUE(searcher().SearchListing("vip", stDietRoomClass, false));
    EXPECT_EQ(searcher().DietRoomClass().DietRoomClassID(), "VIP");
    EXPECT_EQ(searcher().DietRoomClass().DietRoomClass(), "VIP TRAY");
    EXPECT_TRUE(searcher().SearchListing("EF", stDietClass, false));
    EXPECT_EQ(searcher().DietClass().DietClass(), "ENTERAL FEEDING");

    // "t" and "T" are two codes: not found, so the pick list offers both.
    EXPECT_FALSE(searcher().SearchListing("T", stDietType, false));
    // The refused search leaves the record of the earlier search for "2".
    EXPECT_EQ(searcher().DietType().DietTypeID(), "2");
    QString caption;
    dialogs->modalHandlers << [&](QDialog* d) {
        PickList p(d);
        caption = d->windowTitle();
        // The handler must tell the two codes apart by case, and so must the load after the pick:
        // taking the wrong row would give "THERAPEUTIC (upper)" below.
        EXPECT_EQ(p.codes(), (QStringList{"t", "T"}));
        return p.pick("t"); // the code that differs only in case loads its own row
    };
    ASSERT_TRUE(searcher().SearchListing("T", stDietType, true));
    // The blank at the end of the caption is part of the expected text.
    EXPECT_EQ(caption, "Diet Types ");
    EXPECT_EQ(searcher().DietType().DietType(), "THERAPEUTIC (lower)");
}

// Fills five records one after the other, then lets two searches fail, and expects each record to
// be as its own search left it.
TEST_P(CodeLookups, LookupTypesKeepTheirOwnRecords)
{
    ASSERT_TRUE(searcher().SearchListing("RD", stDiet, false));
    ASSERT_TRUE(searcher().SearchListing("1", stDietType, false));
    ASSERT_TRUE(searcher().SearchListing("REG", stDietRoomClass, false));
    ASSERT_TRUE(searcher().SearchListing("GEN", stDietClass, false));
    ASSERT_TRUE(searcher().PatientListing("1001", stInpatient, false));
    EXPECT_FALSE(searcher().SearchListing("nothing", stDietClass, false));
    EXPECT_FALSE(searcher().PatientListing("nothing", stRegularPatient, false));
    EXPECT_EQ(searcher().Diet().DietID(), "RD");
    EXPECT_EQ(searcher().DietType().DietType(), "GENERAL");
    EXPECT_EQ(searcher().DietRoomClass().DietRoomClass(), "REGULAR TRAY");
    EXPECT_EQ(searcher().DietClass().DietClassID(), "GEN");
    EXPECT_EQ(searcher().Inpatient().IDNumber(), "1001");
    // No regular patient was ever found here, so this record is still empty although the inpatient
    // one is loaded.
    EXPECT_EQ(searcher().RegularPatient().HospitalNumber(), "");
    // A patient type is no code type and the other way round.
    EXPECT_FALSE(searcher().SearchListing("1001", stInpatient, true));
    // The type decides before the value does: both values exist in the database, yet each is
    // refused by the function for the other kind, even with the pick list allowed.
    EXPECT_FALSE(searcher().PatientListing("RD", stDiet, true));
    // Initialize_Classes drops every record.
    searcher().Initialize_Classes();
    EXPECT_EQ(searcher().Diet().DietID(), "");
    EXPECT_EQ(searcher().Inpatient().LastName(), "");
}

TEST_P(CodeLookups, AFailingDatabaseReachesTheCallerWhichStaysUsable)
{
    // The lookups below are meant to fail, so error boxes have to be allowed before the first one
    // appears.
    dialogs->allowErrorBoxes = true;
    // A caller as the forms are written: its handler reports the failure.
    QLineEdit txtDietID;
    // The lookups do not swallow a database error: it arrives here as a DbError, and the handler
    // turns it into one message and a false result.
    auto lookUp = [&](const QString& text, qint32 type, bool patient) {
        try {
            return patient ? searcher().PatientListing(text, type, true) : searcher().SearchListing(text, type, true);
        } catch (const suite::db::DbError& e) {
            dietary::ShowApplicationError(e.description(), "frmCaller.txtDietID_KeyPress", 10);
            return false;
        }
    };
    loseDatabase();
    EXPECT_FALSE(lookUp("RD", stDiet, false));
    EXPECT_FALSE(lookUp("1001", stInpatient, true));
    // One message for each of the two failed lookups. This is an ASSERT because the next lines
    // index into the list.
    ASSERT_EQ(dialogs->messages.size(), 2);
    EXPECT_EQ(dialogs->messages[0].title, "Application Error");
    EXPECT_TRUE(dialogs->messages[0].text.contains("frmCaller.txtDietID_KeyPress"));
    // A failed read must not be taken for "not found", which could open the pick list.
    EXPECT_TRUE(dialogs->modalNames.isEmpty());
    EXPECT_TRUE(txtDietID.isEnabled());

    // Back on a working connection, the same objects serve again.
    ASSERT_TRUE(regainDatabase());
    // The searcher is not initialised again: its connection object is the same one, opened anew.
    EXPECT_TRUE(lookUp("RD", stDiet, false));
    EXPECT_TRUE(lookUp("1001", stInpatient, true));
}

// Runs each test of this suite once for every backend the test support offers, with the backend in
// the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, CodeLookups, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

using PatientLookups = LookupTest;

// Reads nearly the whole record of admission 1001, whose values are seeded across several tables:
// the admission itself, the master record, the diet, the history and the code tables.
TEST_P(PatientLookups, InpatientRecordReadsAsTheFormsNeedIt)
{
    ASSERT_TRUE(searcher().PatientListing("1001", stInpatient, true));
    const clsInpatientSearch& p = searcher().Inpatient();
    EXPECT_EQ(p.IDNumber(), "1001");
    EXPECT_EQ(p.HospitalNumber(), "H001");
    EXPECT_EQ(p.LastName(), "DELA CRUZ");
    EXPECT_EQ(p.FirstName(), "JUAN");
    EXPECT_EQ(p.MiddleName(), "REYES");
    EXPECT_EQ(p.AccountNum(), "H001");
    // A null column reads as an empty string, as do the discharge and billing dates below.
    EXPECT_EQ(p.Company(), "");
    EXPECT_EQ(p.AdmDate(), "12/01/2026");
    // The admission is seeded at 14:05 and shown on a twelve-hour clock.
    EXPECT_EQ(p.AdmTime(), "02:05PM");
    EXPECT_EQ(p.DcrDate(), "");
    EXPECT_EQ(p.DcrTime(), "");
    EXPECT_EQ(p.BillingDate(), "");
    EXPECT_EQ(p.Sex(), "M");
    EXPECT_EQ(p.BirthDate(), "03/15/1970");
    EXPECT_EQ(p.Age(), "56");
    EXPECT_EQ(p.HouseStreet(), "12 RIZAL ST");
    EXPECT_EQ(p.Barangay(), "SAN ISIDRO");
    EXPECT_EQ(p.Town(), "QUEZON CITY");
    EXPECT_EQ(p.Province(), "METRO MANILA");
    // Seeded as the number 2 and handed out as text.
    EXPECT_EQ(p.CivilStatus(), "2");
    EXPECT_EQ(p.RoomID(), "301A");
    EXPECT_EQ(p.RoomClassID(), "C");
    EXPECT_EQ(p.AttendingDrID(), "DR1");
    // Put together from the doctor's row DR1: last name, comma, first name, middle name.
    EXPECT_EQ(p.AttendingDr(), "SANTOS, JOSE P");
    // The three flags are seeded as 1, 0 and null; only the 1 reads as true.
    EXPECT_TRUE(p.OkeyXRay());
    EXPECT_FALSE(p.OkeyUltra());
    EXPECT_FALSE(p.OkeyCT()); // Null
    EXPECT_EQ(p.DietID(), "SD");
    EXPECT_EQ(p.Diet(), "SOFT DIET");
    EXPECT_EQ(p.NationalityID(), "FIL");
    EXPECT_EQ(p.Nationality(), "FILIPINO");
    EXPECT_EQ(p.ReligionID(), "RC");
    EXPECT_EQ(p.Religion(), "ROMAN CATHOLIC");
    EXPECT_EQ(p.Height(), "165");
    EXPECT_EQ(p.Weight(), "70.5");
    EXPECT_EQ(p.SearchCaption(), "Confined Patients");
    EXPECT_EQ(p.CurrentCaption(), "Currently Confined Only");
    EXPECT_EQ(p.SearchQuery().arguments(), (QStringList{"#1", "#2", "#3"}));
}

// Admission 1002 has a discharge date and many nulls, and is still found by its number.
TEST_P(PatientLookups, DischargedAdmissionWithNullsIsFound)
{
    ASSERT_TRUE(searcher().PatientListing("1002", stInpatient, false));
    const clsInpatientSearch& p = searcher().Inpatient();
    EXPECT_EQ(p.DcrDate(), "11/25/2026");
    EXPECT_EQ(p.DcrTime(), "10:15AM");
    // Seeded at 00:30: the hour after midnight reads as 12, not as 0.
    EXPECT_EQ(p.AdmTime(), "12:30AM");
    EXPECT_EQ(p.BillingDate(), "11/26/2026");
    EXPECT_EQ(p.CivilStatus(), "1"); // Null
    EXPECT_EQ(p.MiddleName(), "");
    // Without a doctor the name is empty and not a lone comma.
    EXPECT_EQ(p.AttendingDr(), "");
    EXPECT_EQ(p.Company(), "ACME CORP");
    EXPECT_FALSE(p.OkeyXRay());
}

TEST_P(PatientLookups, NotFoundShowsNothingAndKeepsThePreviousPatient)
{
    ASSERT_TRUE(searcher().PatientListing("1001", stInpatient, true));
    QStringList registerShownFor;
    // The recorder is installed so that a register wrongly opened by these lookups would leave its
    // number in the list.
    installWalkInRegister(registerShownFor);
    // An unknown number, a number with quotes in it and a null string: none may match, with or
    // without view mode.
    for (const QString& number : {QString("9999"), QString("1001' OR '1'='1"), QString()}) {
        for (bool viewMode : {true, false})
            EXPECT_FALSE(searcher().PatientListing(number, stInpatient, viewMode));
        EXPECT_EQ(searcher().Inpatient().SearchCriteria(), number);
        EXPECT_EQ(searcher().Inpatient().LastName(), "DELA CRUZ");
        EXPECT_EQ(searcher().Inpatient().AdmTime(), "02:05PM");
    }
    // The walk-in type does not open the register on a miss either; in these tests only the
    // out-patient lookup does that.
    EXPECT_FALSE(searcher().PatientListing("H999", stWalkInpatient, true));
    EXPECT_TRUE(registerShownFor.isEmpty());
    EXPECT_TRUE(dialogs->modalNames.isEmpty());
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_P(PatientLookups, RegularAndWalkInPatients)
{
    // The seeded master record has a birth date but no age, so the age depends on the current
    // date. From 15 March 1970 to the pinned 17 December 2026 it is 56, as the birthday has
    // already passed.
    dietary::Session::pinClock(QDateTime(QDate(2026, 12, 17), QTime(8, 0)));
    ASSERT_TRUE(searcher().PatientListing("H001", stRegularPatient, true));
    const clsRegularPatients& r = searcher().RegularPatient();
    EXPECT_EQ(r.LastName(), "DELA CRUZ");
    EXPECT_EQ(r.Age(), "56");
    EXPECT_EQ(r.Sex(), "M");
    EXPECT_EQ(r.CivilStatus(), "2");
    EXPECT_EQ(r.Nationality(), "FILIPINO");
    EXPECT_EQ(r.Religion(), "ROMAN CATHOLIC");
    ASSERT_TRUE(searcher().PatientListing("H002", stRegularPatient, true));
    // `r` was taken before this second search and now shows the new patient: the searcher refills
    // one record object and does not replace it.
    EXPECT_EQ(r.LastName(), "O'HARA");
    EXPECT_EQ(r.CivilStatus(), "1"); // Null
    // H002 has no birth date, so there is nothing to count an age from.
    EXPECT_EQ(r.Age(), "");
    // A walk-in number is not found among the regular patients, although the walk-in lookup below
    // finds it.
    EXPECT_FALSE(searcher().PatientListing("W000001", stRegularPatient, true));
    EXPECT_EQ(r.SearchCriteria(), "W000001");
    EXPECT_EQ(r.LastName(), "O'HARA");
    dietary::Session::unpinClock();

    ASSERT_TRUE(searcher().PatientListing("W000001", stWalkInpatient, true));
    // The seeded row also holds a birth date, an age, a sex and an address, so the blanks checked
    // below come from the lookup and not from missing data.
    const clsWalkInPatients& w = searcher().WalkInpatient();
    EXPECT_EQ(w.HospitalNumber(), "W000001");
    EXPECT_EQ(w.LastName(), "WALK");
    EXPECT_EQ(w.FirstName(), "IN");
    EXPECT_EQ(w.MiddleName(), "ONE");
    // The walk-in record never carries more than the names.
    for (const QString& v : {w.Sex(), w.Age(), w.BirthDate(), w.HouseStreet(), w.Barangay(), w.CivilStatus(),
                             w.NationalityID(), w.Religion()})
        EXPECT_EQ(v, "");
    // The casts give both records their common base type, which the list needs, and read the
    // captions through that base.
    for (const clsPatientLookup* l : {static_cast<const clsPatientLookup*>(&r), static_cast<const clsPatientLookup*>(&w)}) {
        EXPECT_EQ(l->SearchCaption(), "Regular Patients");
        EXPECT_EQ(l->CurrentCaption(), "");
    }
    EXPECT_TRUE(dialogs->modalNames.isEmpty());
}

TEST_P(PatientLookups, OutpatientFoundOnlyForExactlyOneRegistration)
{
    dialogs->allowErrorBoxes = true;
    QStringList shownFor;
    installWalkInRegister(shownFor);

    // This lookup is used directly and not through the searcher. Each case takes a new object, so
    // nothing is left over from the case before.
    clsOutpatientSearch found;
    ASSERT_TRUE(found.ValidatePatient("5001B"));
    EXPECT_EQ(found.IDNumber(), "5001B");
    EXPECT_EQ(found.HospitalNumber(), "H002");
    EXPECT_EQ(found.LastName(), "O'HARA");
    EXPECT_EQ(found.AdmDate(), "12/02/2026");
    EXPECT_EQ(found.AdmTime(), "09:00AM");
    EXPECT_EQ(found.BillingDate(), "");
    EXPECT_EQ(found.Company(), "");
    // H002 has a null civil status, which a loaded record shows as "1".
    EXPECT_EQ(found.CivilStatus(), "1");
    EXPECT_TRUE(shownFor.isEmpty());

    clsOutpatientSearch missing;
    EXPECT_FALSE(missing.ValidatePatient("9999B"));
    // A miss opens the walk-in register for the number that was asked for.
    EXPECT_EQ(shownFor, QStringList{"9999B"});
    EXPECT_EQ(missing.LastName(), "");
    // Nothing was loaded here, so the field is empty; the "1" for a null appears only once a row
    // has been read.
    EXPECT_EQ(missing.CivilStatus(), "");

    // Two registrations for one number count as none.
    clsOutpatientSearch twice([](suite::db::Connection& c, const station::PatientSearchArgs&) {
        // Replaces the lookup's own query. UNION ALL keeps duplicates, so the one seeded visit
        // comes back as two rows; UNION would merge them into one.
        return c.query("SELECT IdNum, HospNum FROM PATIENT_DATA..tboutpatient UNION ALL "
                       "SELECT IdNum, HospNum FROM PATIENT_DATA..tboutpatient");
    });
    EXPECT_FALSE(twice.ValidatePatient("5001B"));
    EXPECT_EQ(shownFor, (QStringList{"9999B", "5001B"}));
    EXPECT_EQ(twice.LastName(), "");

    // Without the register the lookup still answers.
    dietary::unregisterForm("frmPatientList");
    EXPECT_FALSE(clsOutpatientSearch().ValidatePatient("9999B"));
    // The count is still 2: with the form unregistered, the third miss was shown nowhere.
    EXPECT_EQ(shownFor.size(), 2);
}

TEST_P(PatientLookups, DemoHospitalAdmissionsAndDietsAreFound)
{
    auto fresh = testing_support::TestDatabase::withDemo(GetParam(), QDate(2026, 12, 17));
    // Points the shared searcher at the demo database for this test only.
    searcher().InitConnection(fresh->connectionPtr());
    // Any admission not yet discharged that has a diet will do; the ORDER BY makes LIMIT 1 pick
    // the same one on each run.
    const auto rs = fresh->connection().query(
        "SELECT p.IDNum, p2.DietID FROM PATIENT_DATA..tbPatient p JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
        "WHERE p.DcrDate IS NULL AND p2.DietID IS NOT NULL ORDER BY p.IDNum LIMIT 1");
    ASSERT_EQ(rs.recordCount(), 1);
    ASSERT_TRUE(searcher().PatientListing(rs.text("IDNum"), stInpatient, false));
    EXPECT_FALSE(searcher().Inpatient().LastName().isEmpty());
    EXPECT_EQ(searcher().Inpatient().DietID(), rs.text("DietID"));
    ASSERT_TRUE(searcher().SearchListing(rs.text("DietID"), stDiet, false));
    // The diet name reaches the two records by different lookups, and both must agree.
    EXPECT_EQ(searcher().Diet().Diet(), searcher().Inpatient().Diet());
    // `fresh` ends with this test, so the searcher is handed back to the fixture's database first.
    searcher().InitConnection(db->connectionPtr());
}

INSTANTIATE_TEST_SUITE_P(Backends, PatientLookups, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

// The date and time texts of a patient record, on the hour edges.
TEST(PatientRecordTexts, DatesAndTimesReadAsTheFormsShowThem)
{
    struct Case {
        QVariant value;
        const char* date;
        const char* time;
    };
    // The hour edges: 14:05 becomes 02:05, 0:30 becomes 12:30AM, and 12:00:59 stays 12:00PM with
    // its seconds cut off. A date without a time counts as midnight, the year 999 is padded to
    // four digits, and both a null date-time and an empty variant give empty texts.
    const std::vector<Case> cases{
        {QDateTime(QDate(2026, 12, 1), QTime(14, 5)), "12/01/2026", "02:05PM"},
        {QDateTime(QDate(2026, 1, 9), QTime(0, 30)), "01/09/2026", "12:30AM"},
        {QDateTime(QDate(2026, 6, 30), QTime(12, 0, 59)), "06/30/2026", "12:00PM"},
        {QDateTime(QDate(1999, 10, 31), QTime(23, 59)), "10/31/1999", "11:59PM"},
        {QDateTime(QDate(2026, 3, 15), QTime(9, 0)), "03/15/2026", "09:00AM"},
        {QDate(1970, 3, 15), "03/15/1970", "12:00AM"},
        {QDateTime(QDate(999, 12, 31), QTime(11, 0)), "12/31/0999", "11:00AM"},
        {QVariant(QMetaType::fromType<QDateTime>()), "", ""},
        {QVariant(), "", ""},
    };
    for (const Case& k : cases) {
        // Names the value in the failure message, since all the cases share the same two checks.
        SCOPED_TRACE(k.value.toString().toStdString());
        EXPECT_EQ(lookups::dateText(k.value), QString::fromLatin1(k.date));
        EXPECT_EQ(lookups::timeText(k.value), QString::fromLatin1(k.time));
    }
}


} // namespace
