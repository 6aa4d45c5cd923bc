// Two workstations sharing one SQLite file (a small clinic on one machine):
// a save that meets another workstation's short write waits it out, one that
// meets a long write fails with one plain message and writes nothing, and the
// file stays sound.
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "diet/DietQueries.h"
#include "support/SignIn.h"
#include "support/TestDatabase.h"
#include "suite/db/Connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

using suite::db::Backend;
using suite::db::Connection;
using suite::db::DbError;

const QDate kToday(2026, 3, 10);

// The other workstation: its own connection to the file, holding the write
// lock from BEGIN IMMEDIATE until `release` is ready, then committing.
class OtherWorkstation {
public:
    OtherWorkstation(const QString& file, std::shared_future<void> release)
    {
        std::promise<void> locked;
        std::future<void> lockedFuture = locked.get_future();
        m_thread = std::thread([file, release, &locked, this] {
            try {
                auto c = Connection::open(file);
                suite::db::Transaction tx(*c);
                c->execute(QStringLiteral("UPDATE STATION..tbdietnum SET ChargeSlip = ChargeSlip"));
                locked.set_value();
                release.wait();
                tx.commit();
            } catch (const std::exception& e) {
                m_error = e.what();
                locked.set_value();
            }
        });
        lockedFuture.wait();
    }
    ~OtherWorkstation() { join(); }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    std::string error() const { return m_error; }

private:
    std::thread m_thread;
    std::string m_error;
};

class OutageSqliteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dietary::Session::pinClock(QDateTime(kToday, QTime(10, 0)));
        db = testing_support::TestDatabase::withDemo(Backend::SQLite, kToday);
        ASSERT_TRUE(testing_support::signInDemo(*db, QStringLiteral("DIET01")));
        const auto patient = conn().query(QStringLiteral(
            "SELECT p.IDNum, p.HospNum FROM PATIENT_DATA..tbpatient2 d "
            "JOIN PATIENT_DATA..tbPatient p ON p.IDNum = d.IDNum ORDER BY p.IDNum LIMIT 1"));
        ASSERT_FALSE(patient.isEmpty());
        update.idNum = patient.textAt(0, QStringLiteral("IDNum"));
        update.hospNum = patient.textAt(0, QStringLiteral("HospNum"));
        const diet::StoredDiet stored = diet::queries::storedDiet(conn(), update.idNum);
        update.diet = {stored.dietId, QStringLiteral("SAME DIET"), QString(), QString(), QString()};
        ASSERT_EQ(conn().query(QStringLiteral("SELECT COUNT(*) FROM STATION..tbdietnum")).valueAt(0, 0).toInt(), 1);
    }
    void TearDown() override
    {
        dietary::resetProgramState();
        dietary::Session::unpinClock();
        db.reset();
    }
    Connection& conn() { return db->connection(); }
    QString storedRemark() { return diet::queries::storedDiet(conn(), update.idNum).dietRemarks; }
    int auditLines()
    {
        return conn().query(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbAdmUpdateLog WHERE IdNum = ?"),
                            {update.idNum}).valueAt(0, 0).toInt();
    }

    std::unique_ptr<testing_support::TestDatabase> db;
    diet::queries::DietUpdate update;
};

TEST_F(OutageSqliteTest, ShortWriteIsWaitedOutLongOneFailsPlainlyAndTheFileStaysSound)
{
    // A short write of the other workstation: the save waits for it (the
    // connection's busy timeout is seconds; the other side lets go at once).
    {
        std::promise<void> release;
        OtherWorkstation other(db->target(), release.get_future().share());
        ASSERT_EQ(other.error(), "");
        std::thread letGo([&release] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            release.set_value();
        });
        update.diet.remark = QStringLiteral("AFTER A SHORT WAIT");
        EXPECT_NO_THROW(diet::queries::saveDietUpdate(conn(), update, dietary::session().audit()));
        letGo.join();
        other.join();
        EXPECT_EQ(storedRemark(), QStringLiteral("AFTER A SHORT WAIT"));
    }
    const int linesBefore = auditLines();
    EXPECT_GE(linesBefore, 1);

    // A write held past the busy timeout (made short here so the test does
    // not wait seconds): one plain message, nothing of the save written.
    conn().execute(QStringLiteral("PRAGMA busy_timeout = 100"));
    {
        std::promise<void> release;
        OtherWorkstation other(db->target(), release.get_future().share());
        ASSERT_EQ(other.error(), "");
        update.diet.remark = QStringLiteral("NEVER STORED");
        QString message;
        try {
            diet::queries::saveDietUpdate(conn(), update, dietary::session().audit());
        } catch (const DbError& e) {
            message = QString::fromUtf8(e.what());
        }
        release.set_value();
        other.join();
        EXPECT_EQ(message, QStringLiteral("The database is busy: another workstation is saving. Try again in a moment. database is locked"));
        EXPECT_FALSE(conn().inTransaction());
    }
    EXPECT_EQ(storedRemark(), QStringLiteral("AFTER A SHORT WAIT"));
    EXPECT_EQ(auditLines(), linesBefore);

    // Once the other workstation is done the same save goes through.
    update.diet.remark = QStringLiteral("STORED LATER");
    EXPECT_NO_THROW(diet::queries::saveDietUpdate(conn(), update, dietary::session().audit()));
    EXPECT_EQ(storedRemark(), QStringLiteral("STORED LATER"));
    EXPECT_EQ(auditLines(), linesBefore + 1);

    EXPECT_EQ(conn().query(QStringLiteral("PRAGMA integrity_check")).valueAt(0, 0).toString(), QStringLiteral("ok"));
}

} // namespace
