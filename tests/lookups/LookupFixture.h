/*
 * Gives each lookup test a database of its own with known rows and connects the program's shared
 * state to it. The fixture seeds the rows, sets up the session's user and the searcher on the same
 * connection, and puts scripted dialogs in place of real ones. The session, the form registry and
 * the search window are reached program-wide, so what a test changes there has to be undone before
 * its database goes. A wrapper around the open pick list lets a dialog handler read the rows and
 * press the buttons.
 */
#pragma once
// A small hospital for the lookup tests: a few codes chosen to reach every
// rule of the lookups (codes that differ only in case, a diet whose name is
// another diet's code, names with an apostrophe, "%" and "_"), three
// admissions, an out-patient visit, a regular and a walk-in patient.
#include <gtest/gtest.h>

#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "core/Program.h"
#include "lookups/clsDietSearcher.h"
#include "lookups/frmSearch.h"
#include "app/frmDietary.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

// Google Test looks for PrintTo in the namespace of the printed type, so these stand where Qt's
// classes live; the macros cover a Qt that was built inside a namespace. They make a failed
// comparison show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }
QT_END_NAMESPACE

namespace lookup_tests {

using suite::db::Backend;

// Only inserts rows, so the tables must already exist. The tests rely on exact values and on how
// many rows match, so a new row can turn a single match into several.
inline void seedSmallHospital(suite::db::Connection& c)
{
    // The values are bound and not written into the statement, so O'BRIEN needs no escaping, and
    // an empty QVariant is stored as null.
    auto run = [&](const char* sql, const QVariantList& p) { c.execute(QString::fromLatin1(sql), p); };
    const char* diet = "INSERT INTO BUILD_FILE..tbcoDiet (DietID, Diet, Remark, DietTypeID, Classification, Status) VALUES (?, ?, ?, ?, ?, ?)";
    run(diet, {"RD", "REGULAR DIET", "Full hospital diet", "1", "GEN", "A"});
    run(diet, {"SD", "SOFT DIET", "Soft foods", "1", "GEN", "A"});
    run(diet, {"SL", "SOFT LIQUID", QVariant(), "2", QVariant(), "A"});        // Null remark and class
    run(diet, {"X1", "SD", "A diet named like another's code", "1", "GEN", "I"});
    run(diet, {"OB", "O'BRIEN'S PLATE", "Named with an apostrophe", "1", "GEN", "A"});
    // As a LIKE wildcard "%" would stand for any run of characters.
    run(diet, {"PC", "100% CLEAR", "Named with a percent sign", "2", "GEN", "A"});
    run(diet, {"LS", "LOW_SALT", "Named with an underscore", "1", "GEN", "A"});
    run(diet, {"LX", "LOWXSALT", "Would match LOW_SALT if _ were a wildcard", "1", "GEN", "A"});

    const char* type = "INSERT INTO BUILD_FILE..tbCoDietType (DietTypeID, DietType) VALUES (?, ?)";
    run(type, {"1", "GENERAL"});
    run(type, {"2", "LIQUID"});
    run(type, {"t", "THERAPEUTIC (lower)"});
    run(type, {"T", "THERAPEUTIC (upper)"}); // "t" and "T": two rows for one criterion

    const char* cls = "INSERT INTO BUILD_FILE..tbcoDietClass (DietClassID, DietClass) VALUES (?, ?)";
    run(cls, {"GEN", "GENERAL"});
    run(cls, {"EF", "ENTERAL FEEDING"});

    const char* room = "INSERT INTO BUILD_FILE..tbCoDietRoomClass (DietRoomClassID, DietRoomClass) VALUES (?, ?)";
    run(room, {"REG", "REGULAR TRAY"});
    run(room, {"VIP", "VIP TRAY"});

    // MD and md differ only in case, CS has no item name, and the other nulls leave optional
    // columns unset.
    const char* rev = "INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, DietActive, LocationID, WithItems, SearchInventory) VALUES (?, ?, ?, ?, ?, ?)";
    run(rev, {"DT", "DIETARY", "Y", QVariant(), "Y", 0});
    run(rev, {"PH", "PHARMACY", "Y", "20", "Y", 1});
    run(rev, {"MD", "DOCTORS FEE", "Y", QVariant(), QVariant(), QVariant()});
    run(rev, {"md", "DOCTORS FEE (old code)", "N", QVariant(), "N", 0}); // "MD" matches two rows
    run(rev, {"CS", QVariant(), "Y", QVariant(), QVariant(), QVariant()});

    // Two remarks have status 1 and one has 0, so a filter on the status can be told from no
    // filter.
    run("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES (?, ?, ?)", {"1", "NO PORK", 1});
    run("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES (?, ?, ?)", {"2", "NO SEAFOODS", 1});
    run("INSERT INTO BUILD_FILE..tbCoDietRemarks (Code, Remarks, Status) VALUES (?, ?, ?)", {"3", "LOW FAT", 0});

    // The patient, room and admission rows below refer to FIL, RC, DR1 and 301A by these codes; a
    // changed code would leave the names in the patient record empty.
    run("INSERT INTO BUILD_FILE..tbCoNationality (NationalityID, Nationality) VALUES (?, ?)", {"FIL", "FILIPINO"});
    run("INSERT INTO BUILD_FILE..tbCoReligion (ReligionID, Religion) VALUES (?, ?)", {"RC", "ROMAN CATHOLIC"});
    run("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)",
        {"DR1", "SANTOS", "JOSE", "P"});
    run("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, DietRoomClassID, RoomClassID, StationID) VALUES (?, ?, ?, ?)",
        {"301A", "REG", "C", "2F"});

    const char* master = "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, CivilStatus, "
                         "HouseStreet, Barangay, Town, Province, NationalityID, ReligionID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // H001 has every column filled and H002 nearly none, which gives one patient for the values
    // and one for the nulls.
    run(master, {"H001", "DELA CRUZ", "JUAN", "REYES", QDateTime(QDate(1970, 3, 15), QTime(0, 0)), "M", 2,
                 "12 RIZAL ST", "SAN ISIDRO", "QUEZON CITY", "METRO MANILA", "FIL", "RC"});
    run(master, {"H002", "O'HARA", "MARIA", QVariant(), QVariant(), "F", QVariant(),
                 QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});

    const char* adm = "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, Age, RoomID, DcrDate, BillingDate, AccountNum, "
                      "Company, AttendingDrID, OkeyXRay, OkeyUltra, OkeyCT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Not yet discharged. The three flags are 1, 0 and null, so a test can tell a plain no from a
    // missing answer.
    run(adm, {"1001", "H001", QDateTime(QDate(2026, 12, 1), QTime(14, 5)), "56", "301A", QVariant(), QVariant(), "H001",
              QVariant(), "DR1", 1, 0, QVariant()});
    // Discharged and billed. The admission at 00:30 lies on the hour edge of the twelve-hour
    // clock, and the doctor and all three flags are null.
    run(adm, {"1002", "H002", QDateTime(QDate(2026, 11, 20), QTime(0, 30)), "40", "301A",
              QDateTime(QDate(2026, 11, 25), QTime(10, 15)), QDateTime(QDate(2026, 11, 26), QTime(0, 0)), "ACME-1",
              "ACME CORP", QVariant(), QVariant(), QVariant(), QVariant()});
    // Only admission 1001 gets a diet and a history row; 1002 has neither and must still be found.
    run("INSERT INTO PATIENT_DATA..tbpatient2 (IDNum, DietID) VALUES (?, ?)", {"1001", "SD"});
    run("INSERT INTO PATIENT_DATA..tbpatientHistory (IDNum, HospNum, Height, Weight) VALUES (?, ?, ?, ?)",
        {"1001", "H001", "165", "70.5"});

    // The out-patient visit belongs to H002, so its names come from the master record.
    run("INSERT INTO PATIENT_DATA..tboutpatient (IdNum, HospNum, AccountNum, Company, AdmDate, Age) VALUES (?, ?, ?, ?, ?, ?)",
        {"5001B", "H002", "H002", QVariant(), QDateTime(QDate(2026, 12, 2), QTime(9, 0)), "40"});

    // This number is not in tbMaster, which is why a search among the regular patients misses it.
    run("INSERT INTO PATIENT_DATA..tbCashPatient (HospNum, LastName, FirstName, MiddleName, BirthDate, Age, HouseStreet, "
        "Barangay, CivilStatusID, Sex) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {"W000001", "WALK", "IN", "ONE", QDateTime(QDate(1990, 1, 1), QTime(0, 0)), "36", "1 MAIN", "POBLACION", 2, "F"});

    // Two last names begin with SANT and one does not, while the account and employee numbers are
    // all different.
    const char* emp = "INSERT INTO INVENTORY..tbCompanyEmployee (HospNum, LastName, FirstName, MiddleName, AccountNum, EmployeeID) VALUES (?, ?, ?, ?, ?, ?)";
    run(emp, {"E01", "SANTIAGO", "ANA", "B", "ACC-100", "100"});
    run(emp, {"E02", "SANTOS", "PEDRO", QVariant(), "ACC-200", "200"});
    run(emp, {"E03", "VILLA", "ROSA", "C", "ACC-300", "300"});
}

// A database with the small hospital, the facade set up on it as start-up
// does, and scripted dialogs.
class LookupTest : public ::testing::TestWithParam<Backend> {
protected:
    // The database and its rows come first, because the user and the searcher are then given its
    // connection.
    void SetUp() override
    {
        db = std::make_unique<testing_support::TestDatabase>(GetParam());
        seedSmallHospital(db->connection());
        auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
        user->useConnection(db->connectionPtr());
        dietary::session().objCurrentUser = user;
        dietary::session().strHospitalName = QStringLiteral("ST. RAPHAEL MEDICAL CENTER");
        searcher().Hospital(dietary::session().strHospitalName);
        // The searcher is shared by the tests, so records an earlier test may have loaded are
        // dropped here.
        searcher().Initialize_Classes();
        searcher().InitConnection(db->connectionPtr());
        dialogs = std::make_unique<testing_support::ScriptedDialogs>();
    }
    // The order matters: everything that may still use the connection is dealt with before the
    // database is released at the end.
    void TearDown() override
    {
        dialogs.reset();
        // The recorder holds a reference to a list local to the test body, which no longer exists
        // at this point.
        dietary::unregisterForm(QStringLiteral("frmPatientList"));
        mainWindow.reset();
        // The search window is a shared instance and would carry this flag into the next test.
        frmSearch::instance().blnSearchRemarks = false;
        dietary::resetProgramState();
        db.reset();
    }

    static clsDietSearcher& searcher() { return dietary::objDietSearcher(); }
    suite::db::Connection& conn() { return db->connection(); }

    // A main window whose walk-in register is a recorder of the numbers it
    // was shown for.
    void installWalkInRegister(QStringList& shownFor)
    {
        // A second call in the same test keeps the window that is already there.
        if (!mainWindow)
            mainWindow = std::make_unique<frmDietary>();
        // `shownFor` is captured by reference, so the caller's list has to live as long as the
        // form is registered. The recorder opens nothing and returns a default result.
        dietary::registerForm(dietary::forms::frmPatientList, [&shownFor](const dietary::WalkInRegisterInput& input) {
            shownFor << input.PatientRecord;
            return dietary::WalkInRegisterResult{};
        });
    }

    // Makes the database unreachable for everything that holds it.
    // The database goes away for good: closed, and (on a server) not to be
    // reached again, so a read cannot quietly open a new session.
    void loseDatabase()
    {
        // The port is saved before it is overwritten, as regainDatabase needs it. A changed port
        // takes effect only at the next open, so the connection is closed as well.
        m_lostPort = conn().sqlDatabase().port();
        conn().sqlDatabase().close();
        conn().sqlDatabase().setPort(1);
    }
    // The database is back where it was.
    bool regainDatabase()
    {
        // Call this only after loseDatabase, which saved the port. The port is set before the
        // open, and the result tells whether the connection works again.
        conn().sqlDatabase().setPort(m_lostPort);
        return conn().sqlDatabase().open();
    }
    int m_lostPort = -1;

    std::unique_ptr<testing_support::TestDatabase> db;
    std::unique_ptr<testing_support::ScriptedDialogs> dialogs;
    std::unique_ptr<frmDietary> mainWindow;
};

// The pick list's controls, found by name as the tests see them.
struct PickList {
    // The cast is not checked: `d` must be the search window. The wrapper refers to the window
    // without owning it, so it is of use only while that window exists.
    explicit PickList(QDialog* d) : w(*static_cast<frmSearch*>(d))
    {
        // findChild gives null when no control has that name and type, so a renamed control shows
        // up at its first use.
        box = d->findChild<QLineEdit*>(QStringLiteral("txtSearchStr"));
        grid = d->findChild<QTableWidget*>(QStringLiteral("grdDispWindow"));
        total = d->findChild<QLabel*>(QStringLiteral("lblTotal"));
        select = d->findChild<QPushButton*>(QStringLiteral("cmdSelect"));
        cancel = d->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    }
    QStringList codes() const
    {
        QStringList list;
        // Row 0 is not a result, so the listing starts at 1: for SD and SL, rows 1 and 2 are read.
        // The code stands in column 2.
        for (int r = 1; r < w.gridRows(); ++r)
            list << w.gridText(r, 2);
        return list;
    }
    // Presses Select on the row showing `code`.
    int pick(const QString& code)
    {
        // The comparison is exact, so "t" does not pick the row of "T".
        for (int r = 1; r < w.gridRows(); ++r)
            if (w.gridText(r, 2) == code) {
                // The row is made current before the click, because Select acts on the current
                // row.
                w.setGridRow(r);
                select->click();
                return w.result();
            }
        ADD_FAILURE() << "no row for " << code.toStdString();
        // Without such a row the test is marked as failed but goes on, so the window is cancelled
        // to give the waiting search an answer.
        cancel->click();
        return w.result();
    }
    frmSearch& w;
    QLineEdit* box = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* total = nullptr;
    QPushButton* select = nullptr;
    QPushButton* cancel = nullptr;
};

} // namespace lookup_tests
