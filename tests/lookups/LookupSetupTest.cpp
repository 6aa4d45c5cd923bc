/*
 * Logs in through the main window and checks what start-up leaves in the lookup facade. A patient
 * is loaded into the facade first, then the login dialog is answered by a script while Form_Load
 * runs. Afterwards the facade must carry the hospital name, hold no old record, and share the
 * logged-in user's connection in its lookup classes.
 */
#include "LookupFixture.h"

#include "db/DemoHospital.h"

using namespace lookup_tests;

namespace {

// Start-up hands the hospital name and the login connection to the facade,
// and drops whatever records the facade held before.
class LookupSetup : public ::testing::TestWithParam<Backend> {
protected:
    // The environment variable and the program state belong to the whole process, so a later test
    // would otherwise start with this one's database and session.
    void TearDown() override
    {
        qunsetenv("DIETARY_DATABASE");
        dietary::resetProgramState();
    }
};

TEST_P(LookupSetup, StartUpGivesTheFacadeTheHospitalAndTheLoginConnection)
{
    auto dbPtr = testing_support::TestDatabase::withDemo(GetParam(), QDate(2026, 12, 17));
    auto& db = *dbPtr;
    // Has to be set before Form_Load, so that the login works on this test's database.
    qputenv("DIETARY_DATABASE", db.target().toUtf8());
    const auto account = dbsetup::demoAccounts().at(0);

    clsDietSearcher& searcher = dietary::objDietSearcher();
    searcher.Initialize_Classes();
    searcher.InitConnection(db.connectionPtr());
    const QString idNum = db.connection()
                              .query("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL ORDER BY IDNum LIMIT 1")
                              .text("IDNum");
    // Puts a real record into the facade, so that the empty last name checked later proves a
    // reset. The connection is then taken away, which leaves start-up as the one to supply it.
    ASSERT_TRUE(searcher.PatientListing(idNum, stInpatient, false));
    searcher.InitConnection(nullptr);

    testing_support::ScriptedDialogs dialogs;
    dialogs.modalHandlers << [&](QDialog* d) {
        d->findChild<QLineEdit*>("txtEmployeeCode")->setText(account.employeeCode);
        d->findChild<QLineEdit*>("txtPassword")->setText(account.password);
        d->findChild<QPushButton*>("cmdOK")->click();
        return d->result();
    };
    frmDietary window;
    ASSERT_TRUE(window.Form_Load());

    EXPECT_FALSE(dietary::session().strHospitalName.isEmpty());
    EXPECT_EQ(searcher.hospital(), dietary::session().strHospitalName);
    EXPECT_EQ(dietary::session().dbSearchConnection, dietary::session().objCurrentUser->SQLConnection());
    EXPECT_EQ(searcher.Inpatient().LastName(), ""); // the classes were created anew
    for (const auto& connection : {searcher.Diet().connection(), searcher.Inpatient().connection(),
                                   searcher.DietType().connection(), searcher.DietRoomClass().connection(),
                                   searcher.RegularPatient().connection(), searcher.WalkInpatient().connection(),
                                   searcher.DietClass().connection()})
        EXPECT_EQ(connection, dietary::session().objCurrentUser->SQLConnection());
    // The same admission loads again, so the new connection can really be queried.
    EXPECT_TRUE(searcher.PatientListing(idNum, stInpatient, false));
}

INSTANTIATE_TEST_SUITE_P(Backends, LookupSetup, ::testing::ValuesIn(testing_support::testBackends()),
                         testing_support::backendName);

} // namespace
