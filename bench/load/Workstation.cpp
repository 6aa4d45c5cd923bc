#include "load/Workstation.h"

#include "load/InvariantChecker.h"

#include "admin/AdminQueries.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "diet/DietQueries.h"
#include "pharmacy/PharmacyQueries.h"
#include "pharmacy/PharmacyRules.h"
#include "suite/components/CurrentUser.h"
#include "suite/db/DbError.h"

#include <QElapsedTimer>
#include <QThread>
#include <QVector>

#include <cstdio>
#include <random>

namespace loadproof {

using suite::db::Connection;
using suite::db::DbError;

namespace {

struct Admission {
    QString idNum, hospNum, room;
};
struct Diet {
    QString id, name;
};

class Worker {
public:
    explicit Worker(const WorkerOptions& o) : m_o(o), m_journal(o.journalPath), m_dice(o.seed) {}

    int run()
    {
        if (!connect())
            return 2;
        loadChoices();
        QElapsedTimer clock;
        clock.start();
        for (int op = 0; m_o.seconds > 0 ? clock.elapsed() < m_o.seconds * 1000 : op < m_o.operations; ++op) {
            try {
                step(op);
            } catch (const DbError&) {
                // A read between saves met the server gone: sign in again.
                if (!alive() && !connect())
                    return 3;
            }
        }
        return 0;
    }

private:
    // Signs in (again) on a fresh connection; retried while the server is away.
    bool connect()
    {
        const auto accounts = dbsetup::demoAccounts();
        const auto& account = accounts[m_o.index % accounts.size()];
        for (int attempt = 0; attempt < 120; ++attempt) {
            try {
                auto connection = Connection::open(m_o.target);
                auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
                user->PasswordDeptCode = QStringLiteral("12");
                user->useConnection(connection);
                QString why;
                if (!user->signIn(account.employeeCode, account.password, why)) {
                    std::fprintf(stderr, "worker %d cannot sign in as %s: %s\n", m_o.index, qPrintable(account.employeeCode),
                                 qPrintable(why));
                    return false;
                }
                dietary::objCurrentUser = user;
                dietary::dbMainConnection = connection;
                dietary::dbSearchConnection = connection;
                m_employee = account.employeeCode;
                return true;
            } catch (const DbError&) {
                QThread::msleep(500);
            }
        }
        return false;
    }

    Connection& c() { return *dietary::dbMainConnection; }

    bool alive()
    {
        try {
            c().query(QStringLiteral("SELECT 1 AS x"));
            return true;
        } catch (const DbError&) {
            return false;
        }
    }

    void loadChoices()
    {
        for (int attempt = 0; attempt < 120; ++attempt) {
            try {
                loadChoicesOnce();
                return;
            } catch (const DbError&) {
                QThread::msleep(500);
                if (!alive())
                    connect();
            }
        }
    }

    void loadChoicesOnce()
    {
        m_admissions.clear();
        m_diets.clear();
        const auto adm = c().query(QStringLiteral("SELECT p.IDNum, p.HospNum, p.RoomID FROM PATIENT_DATA..tbPatient p "
                                                  "JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
                                                  "WHERE p.BillingDate IS NULL ORDER BY p.IDNum LIMIT 400"));
        for (int r = 0; r < adm.recordCount(); ++r)
            m_admissions.push_back({adm.valueAt(r, 0).toString(), adm.valueAt(r, 1).toString(), adm.valueAt(r, 2).toString()});
        const auto diets = c().query(QStringLiteral("SELECT DietID, Diet FROM BUILD_FILE..tbcoDiet ORDER BY DietID LIMIT 30"));
        for (int r = 0; r < diets.recordCount(); ++r)
            m_diets.push_back({diets.valueAt(r, 0).toString(), diets.valueAt(r, 1).toString()});
    }

    int between(int lo, int hi) { return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi)(m_dice); }

    // Runs one save, timing it and writing down what it reported.
    template <class Save> Outcome record(JournalEntry entry, Save save)
    {
        m_journal.begin(entry);
        QElapsedTimer timer;
        timer.start();
        Outcome outcome = Outcome::Committed;
        try {
            if (!save())
                outcome = Outcome::Nothing;
        } catch (const DbError& e) {
            // With the server still answering, the save's transaction was
            // rolled back; with it gone, the commit may or may not have landed.
            outcome = alive() ? Outcome::Failed : Outcome::Unknown;
            if (outcome == Outcome::Unknown)
                connect();
        }
        m_journal.end(entry.tag, outcome, timer.nsecsElapsed() / 1000);
        return outcome;
    }

    void step(int op)
    {
        if (m_admissions.isEmpty() || m_diets.isEmpty())
            return;
        const QString tag = QStringLiteral("[%1-W%2-%3-%4]")
                                .arg(m_o.run)
                                .arg(m_o.index, 2, 10, QLatin1Char('0'))
                                .arg(m_o.generation)
                                .arg(op, 5, 10, QLatin1Char('0'));
        const Admission& a = m_admissions[between(0, int(m_admissions.size()) - 1)];
        const Diet& d = m_diets[between(0, int(m_diets.size()) - 1)];
        int roll = between(0, 99);
        // Accepting and revoking need a pending request; without one the
        // workstation updates a diet instead.
        suite::db::RecordSet pending;
        if (roll >= 65 && roll < 78) {
            pending = diet::queries::pendingRequests(c());
            if (pending.isEmpty())
                roll = 0;
        }
        if (roll >= 55 && roll < 65 && m_requests.isEmpty())
            roll = 0;
        if (roll < 25) {
            record({tag, QStringLiteral("diet-update"), tag, 1, 1}, [&] {
                diet::queries::DietUpdate u;
                u.idNum = a.idNum;
                u.hospNum = a.hospNum;
                u.diet.dietId = d.id;
                // The tag rides in the shown diet name too: the audit text names
                // the diet or the remark, depending on what changed.
                u.diet.dietName = d.name + QLatin1Char(' ') + tag;
                u.diet.remark = tag;
                diet::queries::saveDietUpdate(c(), u);
                return true;
            });
        } else if (roll < 40) {
            QVector<diet::queries::PickedDiet> picked;
            const int n = between(1, 4);
            for (int i = 0; i < n; ++i)
                picked.push_back({m_diets[between(0, int(m_diets.size()) - 1)].id, tag});
            record({tag, QStringLiteral("several-diets"), tag, n, 0}, [&] {
                diet::queries::saveSeveralDiets(c(), a.idNum, a.hospNum, a.room, picked);
                return true;
            });
        } else if (roll < 55) {
            QVector<pharmacy::RequestPosting> postings;
            const int n = between(1, 5);
            for (int i = 0; i < n; ++i) {
                pharmacy::RequestPosting p;
                p.hospNum = a.hospNum;
                p.idNum = a.idNum;
                p.itemCode = QStringLiteral("SIM%1").arg(between(1, 50));
                p.amount = QStringLiteral("12.50");
                p.quantity = QString::number(between(1, 10));
                p.requestTime = pharmacy::requestTimeText(QDateTime::currentDateTime());
                p.employee = m_employee;
                p.remarks = tag;
                p.description = QStringLiteral("SIMULATED ITEM");
                postings.push_back(p);
            }
            const Outcome posted = record({tag, QStringLiteral("pharmacy-post"), tag, n, 0}, [&] {
                pharmacy::postRequests(c(), postings);
                return true;
            });
            if (posted == Outcome::Committed) {
                const auto nums = c().query(QStringLiteral("SELECT REQUESTNUM FROM STATION..TBNURSELOGBOOK WHERE REMARKS = ?"), {tag});
                for (int r = 0; r < nums.recordCount(); ++r)
                    m_requests.push_back(nums.valueAt(r, 0).toString());
            }
        } else if (roll < 65) {
            const QString num = m_requests.takeAt(between(0, int(m_requests.size()) - 1));
            record({tag, QStringLiteral("pharmacy-cancel"), num, 1, 0},
                   [&] { return pharmacy::revokeRequest(c(), num, m_employee); });
        } else if (roll < 78) {
            const int r = between(0, pending.recordCount() - 1);
            const QString idNum = pending.textAt(r, QStringLiteral("IdNum"));
            if (roll < 74) {
                QStringList diets;
                const auto asked = diet::queries::requestedDiets(c(), idNum);
                for (int i = 0; i < asked.recordCount(); ++i)
                    diets << asked.textAt(i, QStringLiteral("Diet"));
                if (diets.isEmpty()) // accepted meanwhile: the diet the list showed
                    diets << pending.textAt(r, QStringLiteral("Diet"));
                const QString hospNum = pending.textAt(r, QStringLiteral("HospNum"));
                record({tag, QStringLiteral("accept-request"), tag, 0, int(diets.size())}, [&] {
                    return diet::queries::acceptRequest(c(), idNum, hospNum, tag, diets) > 0;
                });
            } else {
                record({tag, QStringLiteral("revoke-request"), tag, 0, 0},
                       [&] { return diet::queries::revokeRequest(c(), idNum) > 0; });
            }
        } else if (roll < 86) {
            record({tag, QStringLiteral("diet-remark"), tag, 1, 0}, [&] {
                dietary::admin::saveDietRemark(dietary::admin::kAutoCode, tag, true);
                return true;
            });
        } else if (roll < 94) {
            record({tag, QStringLiteral("dietitian"), tag, 1, 0}, [&] {
                dietary::admin::saveDietitian(true, dietary::admin::kAutoCode, tag, true);
                return true;
            });
        } else {
            record({tag, QStringLiteral("rights"), tag, 0, 0}, [&] {
                dietary::admin::saveRights(m_employee, dietary::admin::storedRights(m_employee));
                return true;
            });
        }
    }

    WorkerOptions m_o;
    JournalWriter m_journal;
    std::mt19937 m_dice;
    QString m_employee;
    QVector<Admission> m_admissions;
    QVector<Diet> m_diets;
    QStringList m_requests;
};

} // namespace

int runWorker(const WorkerOptions& options)
{
    const int status = Worker(options).run();
    dietary::resetProgramState();
    return status;
}

} // namespace loadproof
