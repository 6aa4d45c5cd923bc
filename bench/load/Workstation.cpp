/*
 * Plays one workstation against the hospital database. prepareWork first commits the sign-ins and
 * pending work; runWorker then signs in as one of those employees and performs saves drawn at
 * random until its time or operation count is used up. Each of the worker's saves goes through
 * record, which journals it before it starts and again with its outcome, along with the rows and
 * audit lines a commit should leave. A unique tag, or a key such as a request number, lets those
 * rows be found later. When the server drops, the worker signs in again and carries on with the
 * choices it loaded at the start.
 */
#include "load/Workstation.h"

#include "load/InvariantChecker.h"

#include "admin/AdminQueries.h"
#include "assessment/AssessmentQueries.h"
#include "charges/ChargePosting.h"
#include "charges/ChargesQueries.h"
#include "suite/components/Drug.h"
#include "core/Program.h"
#include "db/DemoHospital.h"
#include "diet/DietQueries.h"
#include "diet/DietRules.h"
#include "pharmacy/PharmacyQueries.h"
#include "pharmacy/PharmacyRules.h"
#include "suite/components/CurrentUser.h"
#include "suite/db/DbError.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <QVector>

#include <cstdio>
#include <random>

namespace loadproof {

using suite::db::Connection;
using suite::db::DbError;

namespace {

// Filled by position from the first select in loadChoicesOnce. All three fields are text, so a
// change of their order or of the selected columns would still compile and mix them up.
struct Admission {
    QString idNum, hospNum, room;
};
struct Diet {
    QString id, name;
};
// An item a department charges, at the price the entry grid gives it.
struct StockItem {
    // The location is empty for a service of a department that keeps no stock; chargeSlip then
    // leaves the line's stock location unset.
    QString item, location;
    charges::Money price;
};

// Shared work is taken among the first few of a list, so workstations meet.
constexpr int kFew = 8;

// What the setup writes into the work it prepares, so the workers find it.
QString noticeMark(const QString& run) { return QStringLiteral("SIMULATED ") + run; }

// The choice lists are filled once by loadChoices. m_requests, m_chargeLines and m_slips also grow
// from this worker's own committed saves, and feed its later cancellations and reprints.
class Worker {
public:
    // The seed fixes the sequence of dice, but not the whole run: which branch a throw leads to
    // also depends on what the database holds at that moment.
    explicit Worker(const WorkerOptions& o) : m_o(o), m_journal(o.journalPath), m_dice(o.seed) {}

    // Returns 0 when the work is done, 2 when the first sign-in fails and 3 when a later one does.
    int run()
    {
        if (!connect())
            return 2;
        // Loaded once and not again after a reconnect, so the run keeps drawing from this snapshot
        // while other workstations change the data.
        loadChoices();
        QElapsedTimer clock;
        clock.start();
        // A positive number of seconds wins over the operation count. op also advances after a
        // failed step, so its number, and with it the tag, is not used twice.
        for (int op = 0; m_o.seconds > 0 ? clock.elapsed() < m_o.seconds * 1000 : op < m_o.operations; ++op) {
            try {
                // Errors inside a save are handled by record; what arrives here comes from the
                // reads around it. If the connection still answers, the step is given up and the
                // next one starts.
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
        // The same function names the employee here and in prepareWork, so the code signed in with
        // is one that the setup inserted.
        const dbsetup::DemoAccount account = workstationEmployee(m_o.index);
        // With 500 ms between attempts, a server that stays away is waited for at least a minute
        // before giving up.
        for (int attempt = 0; attempt < 120; ++attempt) {
            try {
                auto connection = Connection::open(m_o.target);
                auto user = std::make_shared<HALVEX_User::clsCurrentUser>();
                user->PasswordDeptCode = QStringLiteral("12");
                user->useConnection(connection);
                QString why;
                // A refused sign-in ends the attempts at once, as waiting does not mend a wrong
                // code or password; only a DbError is retried.
                if (!user->signIn(account.employeeCode, account.password, why)) {
                    std::fprintf(stderr, "worker %d cannot sign in as %s: %s\n", m_o.index, qPrintable(account.employeeCode),
                                 qPrintable(why));
                    return false;
                }
                dietary::session().firstLogin(user);
                // m_drug was given its own connection, so it has to be moved to the new one as
                // well, or it would go on using the one that was lost.
                m_drug.useConnection(connection);
                m_employee = account.employeeCode;
                return true;
            } catch (const DbError&) {
                QThread::msleep(500);
            }
        }
        return false;
    }

    // Looked up in the session on each call instead of being kept in a member, so no reference
    // from before a new sign-in lingers here.
    Connection& c() { return *dietary::session().dbMainConnection; }

    // Tells a failed save from a lost server: only whether the query throws matters, its result is
    // not looked at. record and run both decide by it.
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
        // Should all 120 attempts fail, the lists may be left empty; step then returns without
        // doing anything.
        for (int attempt = 0; attempt < 120; ++attempt) {
            try {
                loadChoicesOnce();
                return;
            } catch (const DbError&) {
                // The wait comes before the probe, so a server that is restarting has a moment to
                // return. A new sign-in follows only if the connection is dead; otherwise the load
                // is simply repeated.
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
        // Ordered and cut at 400 so that workstations reading the same data draw from the same
        // admissions and collide on them. The joined table drops admissions that have no row
        // there.
        const auto adm = c().query(QStringLiteral("SELECT p.IDNum, p.HospNum, p.RoomID FROM PATIENT_DATA..tbPatient p "
                                                  "JOIN PATIENT_DATA..tbpatient2 p2 ON p2.IDNum = p.IDNum "
                                                  "WHERE p.BillingDate IS NULL ORDER BY p.IDNum LIMIT 400"));
        for (int r = 0; r < adm.recordCount(); ++r)
            m_admissions.push_back({adm.valueAt(r, 0).toString(), adm.valueAt(r, 1).toString(), adm.valueAt(r, 2).toString()});
        m_departments.clear();
        m_stocked.clear();
        // Departments split in two: those with stock go to m_stocked, the others to m_departments
        // with their services in m_services. step does charges only when m_departments is not
        // empty, because slips and assessments draw from it without checking.
        for (const auto& [department, name] : charges::activeDepartments(dietary::currentConnection())) {
            const auto stock = charges::departmentStock(c(), department);
            if (!stock.stocked()) {
                // Listed before its services are known, and taken off again below if none were
                // found.
                m_departments << department;
                // Services of the department (doctors for fees), as the grid finds them.
                const auto services =
                    department == QLatin1String("MD")
                        ? c().query(QStringLiteral("SELECT DoctorID, 500 FROM BUILD_FILE..tbCoDoctor ORDER BY DoctorID LIMIT 20"))
                        : c().query(QStringLiteral("SELECT ItemID, RateA FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID = ? AND RateA > 0 "
                                                   "ORDER BY ItemID LIMIT 20"),
                                    {department});
                for (int r = 0; r < services.recordCount(); ++r)
                    m_services[department].push_back(
                        {services.valueAt(r, 0).toString(), QString(), charges::Money::fromVariant(services.valueAt(r, 1))});
                // Keeps the rule that each department in m_departments has at least one service;
                // the callers pick an index without testing for an empty list.
                if (m_services.value(department).isEmpty())
                    m_departments.removeLast();
                continue;
            }
            // Items kept at the department's location, as the entry grid offers them.
            const auto items = c().query(QStringLiteral("SELECT i.ItemID, m.SellingPrice FROM INVENTORY..tbinvent i "
                                                        "JOIN INVENTORY..tbInvMaster m ON m.ItemID = i.ItemID "
                                                        "WHERE i.LocationID = ? AND m.Status = 'A' ORDER BY i.ItemID LIMIT 20"),
                                         {stock.locationId});
            // A stocked department without active items gets no entry in the hash at all, so the
            // keys taken below all have something to pick from.
            for (int r = 0; r < items.recordCount(); ++r)
                m_stocked[department].push_back(
                    {items.valueAt(r, 0).toString(), stock.locationId, charges::Money::fromVariant(items.valueAt(r, 1))});
        }
        // A list, because the dice pick by index. QHash gives its keys in no fixed order, so the
        // same throw may mean another department in another process.
        m_stockedDepartments = m_stocked.keys();
        // Slips every workstation may reprint, so that reprints meet.
        m_slips.clear();
        // MIN(IdNum) gives one admission for each slip. These slips come first in m_slips and the
        // worker's own are appended after them, which is what lets reprint treat the first few as
        // shared.
        const auto slips = c().query(QStringLiteral("SELECT RefNum, MIN(IdNum) FROM STATION..tbDietCharges "
                                                    "WHERE DepartmentID = 'DT' GROUP BY RefNum ORDER BY RefNum LIMIT 30"));
        for (int r = 0; r < slips.recordCount(); ++r)
            m_slips.push_back({slips.valueAt(r, 0).toString(), slips.valueAt(r, 1).toString()});
        m_drug.useConnection(dietary::session().dbMainConnection);
        const auto diets = c().query(QStringLiteral("SELECT DietID, Diet FROM BUILD_FILE..tbcoDiet ORDER BY DietID LIMIT 30"));
        for (int r = 0; r < diets.recordCount(); ++r)
            m_diets.push_back({diets.valueAt(r, 0).toString(), diets.valueAt(r, 1).toString()});
    }

    // Both ends are included. An empty range gives lo instead of failing, so between(0, size - 1)
    // on an empty list returns 0, which is no valid index: callers check for emptiness first.
    int between(int lo, int hi) { return hi <= lo ? lo : std::uniform_int_distribution<int>(lo, hi)(m_dice); }

    // Runs one save, timing it and writing down what it reported.
    template <class Save> Outcome record(JournalEntry entry, Save save)
    {
        // Has to be written before the save starts. If the worker dies during the save, this line
        // stays without its end and the entry is read back as Unknown.
        m_journal.begin(entry);
        QElapsedTimer timer;
        timer.start();
        Outcome outcome = Outcome::Committed;
        try {
            // A save answers false when it changed nothing, usually because another workstation
            // got there first. That is Nothing and not Failed, so no rows are expected of it.
            if (!save())
                outcome = Outcome::Nothing;
        } catch (const DbError& e) {
            // With the server still answering, the save's transaction was
            // rolled back; with it gone, the commit may or may not have landed.
            outcome = alive() ? Outcome::Failed : Outcome::Unknown;
            if (outcome == Outcome::Failed)
                std::fprintf(stderr, "worker %d: %s failed: %s\n", m_o.index, qPrintable(entry.kind), qPrintable(e.description()));
            // A failed sign-in does not stop the run here: the end line is still written, and a
            // later step that fails on a read tries to sign in again.
            if (outcome == Outcome::Unknown)
                connect();
        }
        // Written under the tag, not the key, since several saves can share a key: two reprints of
        // one slip, for example.
        m_journal.end(entry.tag, outcome, timer.nsecsElapsed() / 1000);
        return outcome;
    }

    // Performs at most one save. Draws that find nothing to work on are turned into another kind
    // of save, so the real mix shifts towards diet updates and charge slips as prepared work runs
    // out.
    void step(int op)
    {
        if (m_admissions.isEmpty() || m_diets.isEmpty())
            return;
        // With run R1, index 3, generation 0 and op 12 this gives [R1-W03-0-00012]. A worker
        // started again under the same run and index needs another generation, or its tags would
        // repeat. revokeAssessment relies on the opening bracket, run and dash.
        const QString tag = QStringLiteral("[%1-W%2-%3-%4]")
                                .arg(m_o.run)
                                .arg(m_o.index, 2, 10, QLatin1Char('0'))
                                .arg(m_o.generation)
                                .arg(op, 5, 10, QLatin1Char('0'));
        const Admission& a = m_admissions[between(0, int(m_admissions.size()) - 1)];
        const Diet& d = m_diets[between(0, int(m_diets.size()) - 1)];
        // The bands of the roll are 0-21 diet update, 22-33 several diets, 34-46 pharmacy post,
        // 47-54 pharmacy cancel, 55-61 accept, 62-65 revoke, 66-71 doctors' meal, 72-77 clearance,
        // 78-85 remark, 86-93 dietitian and 94-99 rights. Setting the roll to 0 therefore means a
        // diet update.
        int roll = between(0, 99);
        // A fifth of the work is charges: slips, cancellations, reprints,
        // cash assessments, their revokes and walk-ins.
        if (!m_departments.isEmpty() && between(0, 4) == 0) {
            // Values 5 to 7 post a slip, and so do 1, 2 and 3 when there is nothing to cancel,
            // revoke or reprint. Slips thus make up at least three in eight and supply the lines
            // that later cancellations need.
            const int which = between(0, 7);
            if (which == 0)
                cashAssessment(tag, a);
            else if (which == 1 && !m_chargeLines.isEmpty())
                cancelCharge(tag, a);
            else if (which == 2 && revokeAssessment(tag))
                return;
            else if (which == 3 && !m_slips.isEmpty())
                reprint(tag);
            else if (which == 4)
                walkIn(tag);
            else
                chargeSlip(tag, a);
            return;
        }
        // Doctors' meals and discharge clearances while there are any left;
        // then a diet update instead.
        if (roll >= 66 && roll < 72 && doctorsMeal(tag))
            return;
        // The helpers do their save inside the condition and return true once it was tried,
        // whatever its outcome; false means that nothing was written to the journal.
        if (roll >= 72 && roll < 78 && clearance(tag))
            return;
        if (roll >= 66 && roll < 78)
            roll = 0;
        // Accepting and revoking need a pending request; without one the
        // workstation updates a diet instead.
        suite::db::RecordSet pending;
        // Only a snapshot: another workstation may accept or revoke the same request before this
        // one saves, and the save then ends as Nothing.
        if (roll >= 55 && roll < 66) {
            pending = diet::queries::pendingRequests(c());
            if (pending.isEmpty())
                roll = 0;
        }
        // m_requests holds only numbers this worker posted itself, so early in a run there may be
        // none to cancel.
        if (roll >= 47 && roll < 55 && m_requests.isEmpty())
            roll = 0;
        if (roll < 22) {
            record({tag, QStringLiteral("diet-update"), tag, 1, 1}, [&] {
                diet::queries::DietUpdate u;
                u.idNum = a.idNum;
                u.hospNum = a.hospNum;
                u.diet.dietId = d.id;
                // The tag rides in the shown diet name too: the audit text names
                // the diet or the remark, depending on what changed.
                u.diet.dietName = d.name + QLatin1Char(' ') + tag;
                u.diet.remark = tag;
                diet::queries::saveDietUpdate(c(), u, dietary::session().audit());
                return true;
            });
        } else if (roll < 34) {
            QVector<diet::queries::PickedDiet> picked;
            const int n = between(1, 4);
            for (int i = 0; i < n; ++i)
                picked.push_back({m_diets[between(0, int(m_diets.size()) - 1)].id, tag});
            // The same diet can be drawn twice; each pick still counts as a row, so three picks
            // are journaled as 3 lines even if two are alike.
            record({tag, QStringLiteral("several-diets"), tag, n, 0}, [&] {
                diet::queries::saveSeveralDiets(c(), a.idNum, a.hospNum, a.room, picked, dietary::session().audit());
                return true;
            });
        } else if (roll < 47) {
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
                // The request numbers are not known from the posting, so they are read back
                // through the tag in the remarks. This is done only after a commit; a post with
                // any other outcome adds nothing to cancel.
                const auto nums = c().query(QStringLiteral("SELECT REQUESTNUM FROM STATION..TBNURSELOGBOOK WHERE REMARKS = ?"), {tag});
                for (int r = 0; r < nums.recordCount(); ++r)
                    m_requests.push_back(nums.valueAt(r, 0).toString());
            }
        } else if (roll < 55) {
            // Taken out of the list before the save, so this worker tries each number once, even
            // if the cancellation fails.
            const QString num = m_requests.takeAt(between(0, int(m_requests.size()) - 1));
            record({tag, QStringLiteral("pharmacy-cancel"), num, 1, 0},
                   [&] { return pharmacy::revokeRequest(c(), num, m_employee); });
        } else if (roll < 66) {
            const int r = between(0, pending.recordCount() - 1);
            const QString idNum = pending.textAt(r, QStringLiteral("IdNum"));
            if (roll < 62) {
                QStringList diets;
                // Asked again because the pending list shows a row, while the acceptance needs the
                // diets of the whole admission.
                const auto asked = diet::queries::requestedDiets(c(), idNum);
                for (int i = 0; i < asked.recordCount(); ++i)
                    diets << asked.textAt(i, QStringLiteral("Diet"));
                if (diets.isEmpty()) // accepted meanwhile: the diet the list showed
                    diets << pending.textAt(r, QStringLiteral("Diet"));
                const QString hospNum = pending.textAt(r, QStringLiteral("HospNum"));
                // The audit count is one line per diet: an admission that asked for three diets is
                // journaled with 3. It is fixed before the save, from the list passed to it.
                record({tag, QStringLiteral("accept-request"), tag, 0, int(diets.size())}, [&] {
                    return diet::queries::acceptRequest(c(), idNum, hospNum, tag, diets, dietary::session().audit()) > 0;
                });
            } else {
                record({tag, QStringLiteral("revoke-request"), tag, 0, 0},
                       [&] { return diet::queries::revokeRequest(c(), idNum, m_employee) > 0; });
            }
        } else if (roll < 86) {
            record({tag, QStringLiteral("diet-remark"), tag, 1, 0}, [&] {
                dietary::admin::saveDietRemark(dietary::currentConnection(), dietary::admin::kAutoCode, tag, true);
                return true;
            });
        } else if (roll < 94) {
            record({tag, QStringLiteral("dietitian"), tag, 1, 0}, [&] {
                dietary::admin::saveDietitian(dietary::currentConnection(), true, dietary::admin::kAutoCode, tag, true);
                return true;
            });
        } else {
            // Saves back the rights just read for this worker's own employee. No row carries the
            // tag, so none is expected.
            record({tag, QStringLiteral("rights"), tag, 0, 0}, [&] {
                dietary::admin::saveRights(dietary::currentConnection(), m_employee, dietary::admin::storedRights(dietary::currentConnection(), m_employee));
                return true;
            });
        }
    }

    // A slip of 1 to 20 lines; its audit line names the patient, here the tag.
    void chargeSlip(const QString& tag, const Admission& a)
    {
        charges::SlipHeader header;
        header.idNum = a.idNum;
        header.hospNum = a.hospNum;
        header.room = a.room;
        header.patientType = QStringLiteral("I");
        header.lastName = tag;
        header.firstName = QStringLiteral("SIM");
        QList<charges::SlipLine> lines;
        // Lines may repeat an item or mix departments; the journal expects exactly n rows and one
        // audit line for the whole slip.
        const int n = between(1, 20);
        for (int i = 0; i < n; ++i) {
            charges::SlipLine line;
            line.row = i + 1;
            // A quarter of the lines take stock (pharmacy, central supply).
            if (!m_stockedDepartments.isEmpty() && between(0, 3) == 0) {
                line.department = m_stockedDepartments[between(0, int(m_stockedDepartments.size()) - 1)];
                const auto& items = m_stocked[line.department];
                const StockItem& item = items[between(0, int(items.size()) - 1)];
                line.itemCode = item.item;
                line.stockLocation = item.location;
                line.price = item.price;
            } else {
                line.department = m_departments[between(0, int(m_departments.size()) - 1)];
                const auto& items = m_services[line.department];
                const StockItem& item = items[between(0, int(items.size()) - 1)];
                line.itemCode = item.item;
                line.price = item.price;
            }
            line.quantity = charges::Quantity::fromVariant(between(1, 5));
            // Has to follow both price and quantity: 3 pieces at 12.50 make 37.50.
            line.amount = line.price * line.quantity;
            lines << line;
        }
        // Filled inside the save and read only after a commit, since on any other outcome it may
        // still be empty.
        QString slip;
        const Outcome posted = record({tag, QStringLiteral("charge-slip"), tag, n, 1}, [&] {
            slip = charges::postChargeSlip(c(), m_drug, {m_employee, dietary::session().strVersion}, header, lines);
            return true;
        });
        if (posted != Outcome::Committed)
            return;
        m_slips.push_back({slip, a.idNum});
        // The entry ids are needed to cancel single lines later. A line counts as stocked when its
        // saved row has a location that is not blank.
        const auto rows = c().query(
            QStringLiteral("SELECT EntryID, LocationID FROM STATION..tbDietCharges WHERE RefNum = ? AND IdNum = ?"), {slip, a.idNum});
        for (int r = 0; r < rows.recordCount(); ++r)
            m_chargeLines.push_back({rows.valueAt(r, 0).toLongLong(), a, !rows.valueAt(r, 1).toString().trimmed().isEmpty()});
    }

    void cancelCharge(const QString& tag, const Admission&)
    {
        // Every other cancellation takes a stocked line when there is one,
        // so stock goes back through the stock card in every run.
        QVector<int> candidates;
        // The counter starts at 0, so the first, third and fifth cancellation look for a stocked
        // line and those between for one without stock. If there is none of the wanted sort, any
        // line is taken.
        const bool stockedTurn = m_cancellations++ % 2 == 0;
        for (int i = 0; i < m_chargeLines.size(); ++i)
            if (m_chargeLines[i].stocked == stockedTurn)
                candidates << i;
        const int pick = candidates.isEmpty() ? between(0, int(m_chargeLines.size()) - 1)
                                              : candidates[between(0, int(candidates.size()) - 1)];
        // Removed before the save, so the worker does not try the line twice. The patient comes
        // from the line's own slip, which is why the admission drawn by step is left unnamed in
        // the signature.
        const auto [entryId, a, stocked] = m_chargeLines.takeAt(pick);
        charges::CancelContext context;
        context.hospNum = a.hospNum;
        context.idNum = a.idNum;
        context.room = a.room;
        context.lastName = tag;
        context.firstName = QStringLiteral("SIM");
        charges::PostedLine line;
        line.entryId = entryId;
        // The key is the entry id of the cancelled line; the tag reaches the cancellation only as
        // the patient's last name.
        record({tag, QStringLiteral("charge-cancel"), QString::number(entryId), 1, 1}, [&] {
            return charges::cancelCharge(c(), m_drug, {m_employee, dietary::session().strVersion}, context, line) == charges::CancelResult::Cancelled;
        });
    }

    // A walk-in's cash assessment of 1 to 5 lines under the tag as the name.
    void cashAssessment(const QString& tag, const Admission& a)
    {
        charges::assessment::Assessment assessment;
        assessment.patientName = tag;
        assessment.idNum = QStringLiteral("CASH");
        assessment.hospNum = a.hospNum;
        const int n = between(1, 5);
        for (int i = 0; i < n; ++i) {
            const QString department = m_departments[between(0, int(m_departments.size()) - 1)];
            // Only departments without stock are drawn from here, so a cash assessment involves no
            // stock location.
            const auto& items = m_services[department];
            const StockItem& item = items[between(0, int(items.size()) - 1)];
            const auto quantity = charges::Quantity::whole(between(1, 3));
            assessment.lines.push_back({department, item.item, QStringLiteral("SIMULATED"), quantity.toString(),
                                        (item.price * quantity).toString(), item.price.toString()});
        }
        // A refusal comes back as a value and not as an exception, and is journaled as Nothing.
        record({tag, QStringLiteral("cash-assessment"), tag, n, 1}, [&] {
            return !charges::assessment::save(c(), assessment, {m_employee, dietary::programVersion()}).refusal.has_value();
        });
    }

    // Marks a pending doctors' meal verified or cancelled; false when none is pending.
    bool doctorsMeal(const QString& tag)
    {
        // Read afresh each time, as other workstations mark meals meanwhile. If one of them marks
        // the chosen meal first, the save may find nothing to do, which still counts as this
        // step's work.
        const auto meals = diet::queries::pendingDoctorsMeals(c(), QStringLiteral("0"));
        if (meals.isEmpty())
            return false;
        // Among the first few, as users take the top of the list: workstations meet.
        const int r = between(0, std::min(meals.recordCount(), kFew) - 1);
        // The admission and the sequence together name the meal, since one admission can have
        // several; the journal key adds the status and user so that it shows whose mark won.
        const QString idNum = meals.textAt(r, QStringLiteral("IdNum"));
        const int sequence = meals.valueAt(r, QStringLiteral("RecCount")).toInt();
        const QString status = between(0, 1) == 0 ? QStringLiteral("V") : QStringLiteral("C");
        const QString user = dietary::session().objCurrentUser->EmployeeName();
        record({tag, QStringLiteral("doctors-meal"), mealKey(idNum, sequence, status, user), 1, 0},
               [&] { return diet::queries::markDoctorsMeal(c(), idNum, sequence, status, user); });
        return true;
    }

    // Clears an open discharge notice of the run with the tag as the
    // remarks; false when none is open.
    bool clearance(const QString& tag)
    {
        // Looks for the mark that prepareWork left in the remarks, so only notices prepared for
        // this run are cleared and other open ones stay untouched.
        const auto open = c().query(QStringLiteral("SELECT IdNum FROM STATION..tbDischargeNotice WHERE ClearDate IS NULL "
                                                   "AND Remarks = ? ORDER BY NoticeID LIMIT ") + QString::number(kFew),
                                    {noticeMark(m_o.run)});
        if (open.isEmpty())
            return false;
        const QString idNum = open.valueAt(between(0, open.recordCount() - 1), 0).toString();
        // The notice may have been cleared since the query above; an empty answer sends step on to
        // a diet update before anything is journaled.
        const auto notice = diet::queries::noticePatient(c(), idNum);
        if (notice.isEmpty())
            return false;
        // The tag goes into the audit text as well as the remarks, so both the rows and the audit
        // line can be traced to this save.
        const QString audit = diet::clearedPatientText(notice.text(QStringLiteral("LastName")), notice.text(QStringLiteral("FirstName")),
                                                       notice.text(QStringLiteral("MiddleName")), tag);
        // The notice and the department's clearance.
        record({tag, QStringLiteral("clearance"), tag, 2, 1}, [&] {
            return diet::queries::clearPatient(c(), idNum, notice.text(QStringLiteral("HospNum")), dietary::session().audit(), tag, audit);
        });
        return true;
    }

    // Prints a slip again: its lines are prepared for the report.
    void reprint(const QString& tag)
    {
        // Half of them of the few slips every workstation knows.
        const int known = between(0, 1) == 0 ? std::min(int(m_slips.size()), kFew) : int(m_slips.size());
        const auto& [slip, idNum] = m_slips[between(0, known - 1)];
        record({tag, QStringLiteral("reprint"), slip, 0, 0}, [&] {
            charges::prepareReprint(c(), slip, m_employee);
            return true;
        });
    }

    // Revokes an open assessment line of the run, the tag standing for the
    // patient's name in the audit line; false when none is open.
    bool revokeAssessment(const QString& tag)
    {
        // arg replaces only %1; the last percent sign has no digit after it and stays as the
        // wildcard, so run R1 searches for [R1-%. That matches assessments of all workers of the
        // run, which lets them meet on the same lines.
        const auto open = c().query(QStringLiteral("SELECT EntryID, RefNum, HospNum, IdNum FROM STATION..tbDietCashAssessment "
                                                   "WHERE Status = 'OPEN' AND PatientName LIKE ? ORDER BY EntryID LIMIT ") + QString::number(kFew),
                                    {QStringLiteral("[%1-%").arg(m_o.run)});
        if (open.isEmpty())
            return false;
        const int r = between(0, open.recordCount() - 1);
        charges::assessment::RevokeEntry entry;
        entry.key = open.valueAt(r, 0).toString();
        entry.hospNum = open.valueAt(r, 2).toString();
        entry.idNum = open.valueAt(r, 3).toString();
        entry.patientName = tag;
        entry.itemText = QStringLiteral("SIMULATED (") + open.valueAt(r, 1).toString() + QLatin1Char(')');
        // The key is the entry id, as the assessment row already carries the tag of the save that
        // created it.
        record({tag, QStringLiteral("assessment-revoke"), entry.key, 1, 1}, [&] {
            return charges::assessment::revoke(c(), entry, {m_employee, dietary::programVersion()});
        });
        return true;
    }

    // Registers a walk-in under the tag as the last name.
    void walkIn(const QString& tag)
    {
        charges::walkin::CashPatient p;
        p.lastName = tag;
        p.firstName = QStringLiteral("SIM");
        p.middleName = QStringLiteral("W");
        p.houseStreet = QStringLiteral("1 SIMULATED ST.");
        p.barangay = QStringLiteral("POBLACION");
        p.age = QStringLiteral("46");
        p.sex = between(0, 1) == 0 ? QStringLiteral("M") : QStringLiteral("F");
        p.civilStatus = QString::number(between(0, 3));
        // An empty result means that no patient was added and is journaled as Nothing.
        record({tag, QStringLiteral("walk-in"), tag, 1, 0}, [&] {
            return !charges::walkin::addCashPatient(c(), p, QStringLiteral("01/15/1980")).isEmpty();
        });
    }

    WorkerOptions m_o;
    QStringList m_departments;
    QHash<QString, QVector<StockItem>> m_stocked; // stocked department -> its items
    QHash<QString, QVector<StockItem>> m_services; // other department -> its services
    QStringList m_stockedDepartments;
    QVector<QPair<QString, QString>> m_slips;     // slip, admission
    Sorvanel::clsDrug m_drug;
    struct ChargeLine {
        qint64 entryId = 0;
        Admission admission;
        bool stocked = false; // posted through the stock card
    };
    QVector<ChargeLine> m_chargeLines;
    // Counts cancellations tried, whatever their outcome; only its being odd or even matters.
    int m_cancellations = 0;
    JournalWriter m_journal;
    std::mt19937 m_dice;
    QString m_employee;
    QVector<Admission> m_admissions;
    QVector<Diet> m_diets;
    QStringList m_requests;
};

} // namespace

// Index 0 gives SIM01 and index 11 gives SIM12. The password is the first demo account's, which
// works because prepareWork copies that account's password hash to each of these employees.
dbsetup::DemoAccount workstationEmployee(int index)
{
    const dbsetup::DemoAccount model = dbsetup::demoAccounts().constFirst();
    return {QStringLiteral("SIM%1").arg(index + 1, 2, 10, QLatin1Char('0')), model.password, model.role};
}

// Runs in a single transaction: an error on the way leaves before the commit, so workers do not
// start on half a setup. It can be run again, as existing employees are skipped.
void prepareWork(Connection& c, const QString& run, int workers)
{
    // 25 pieces of each kind of work per worker: 4 workers give 100, and 0 workers still give 25.
    // It is an upper limit, since there may be fewer suitable admissions.
    const int wanted = std::max(1, workers) * 25;
    suite::db::Transaction tx(c);
    // Each workstation's own employee, with the rights and password of the
    // demo's dietitian.
    const dbsetup::DemoAccount model = dbsetup::demoAccounts().constFirst();
    for (int i = 0; i < workers; ++i) {
        const QString code = workstationEmployee(i).employeeCode;
        // An employee already there is skipped entirely, so later changes to the model account's
        // rights are not carried over.
        if (!c.query(QStringLiteral("SELECT EmployeeID FROM PASSWORD..tbpasswordmaster WHERE EmployeeID = ?"), {code}).isEmpty())
            continue;
        c.execute(QStringLiteral("INSERT INTO PASSWORD..tbpasswordmaster (EmployeeID, LastName, FirstName, MiddleName, Position, "
                                 "PasswordHash) SELECT ?, 'WORKSTATION', ?, MiddleName, Position, PasswordHash "
                                 "FROM PASSWORD..tbpasswordmaster WHERE EmployeeID = ?"),
                  {code, code, model.employeeCode});
        c.execute(QStringLiteral("INSERT INTO PASSWORD..tbpassworddepartment (EmployeeID, DeptCode, AccessCode, IsSupervisor) "
                                 "SELECT ?, DeptCode, AccessCode, IsSupervisor FROM PASSWORD..tbpassworddepartment "
                                 "WHERE EmployeeID = ?"),
                  {code, model.employeeCode});
        // Copied column by column from whatever the table has, so a new rights column needs no
        // change here. The model account must have a row, as its first one is read below.
        const auto rights = c.query(QStringLiteral("SELECT * FROM STATION..tbDietUserSettings WHERE EmpID = ?"),
                                    {model.employeeCode});
        const QStringList columns = rights.columnNames();
        QVariantList values;
        for (int k = 0; k < columns.size(); ++k)
            values << (columns[k].compare(QLatin1String("EmpID"), Qt::CaseInsensitive) == 0 ? QVariant(code)
                                                                                                : rights.valueAt(0, k));
        // For columns EmpID, A and B this builds (EmpID, A, B) VALUES (?, ?, ?). The values were
        // gathered in the same column order, with only the employee code replaced.
        c.execute(QStringLiteral("INSERT INTO STATION..tbDietUserSettings (%1) VALUES (%2)")
                      .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                  values);
    }
    // One notice each for confined admissions the department has not cleared.
    const auto uncleared = c.query(QStringLiteral("SELECT p.IDNum, p.HospNum, p.RoomID FROM PATIENT_DATA..tbPatient p "
                                                  "WHERE p.BillingDate IS NULL AND p.DcrDate IS NULL AND NOT EXISTS "
                                                  "(SELECT 1 FROM STATION..tbDepartmentClearance k WHERE k.IdNum = p.IDNum AND k.DeptCode = 'DT') "
                                                  "AND NOT EXISTS (SELECT 1 FROM STATION..tbDischargeNotice n "
                                                  "WHERE n.IdNum = p.IDNum AND n.ClearDate IS NULL) ORDER BY p.IDNum LIMIT ?"),
                                   {wanted});
    // The query leaves out admissions with an open notice, so none gets a second one, even when an
    // earlier run left its notices uncleared.
    for (int r = 0; r < uncleared.recordCount(); ++r)
        c.execute(QStringLiteral("INSERT INTO STATION..tbDischargeNotice (IdNum, HospNum, RoomID, Doctor, NoticeDate, OrderedDate, "
                                 "DischargeNurse, Remarks) VALUES (?, ?, ?, 'DR. SIMULATED', srv_now(), srv_now(), 'SIMULATED NURSE', ?)"),
                  {uncleared.valueAt(r, 0), uncleared.valueAt(r, 1), uncleared.valueAt(r, 2), noticeMark(run)});
    // A meal request for the doctors of as many admissions' operations.
    const auto confined = c.query(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE BillingDate IS NULL "
                                                 "AND DcrDate IS NULL ORDER BY IDNum DESC LIMIT ?"),
                                  {wanted});
    for (int r = 0; r < confined.recordCount(); ++r) {
        const QVariant idNum = confined.valueAt(r, 0);
        // The next free number of the admission: 1 when it has no meals yet, 3 when the highest is
        // 2. Meals are marked by admission and number, so a repeated number would make two of them
        // indistinguishable.
        const qint64 next = c.query(QStringLiteral("SELECT COALESCE(MAX(SequenceNum), 0) + 1 FROM STATION..tbDoctorMeal WHERE IDNum = ?"),
                                    {idNum})
                                .valueAt(0, 0)
                                .toLongLong();
        c.execute(QStringLiteral("INSERT INTO STATION..tbDoctorMeal (IDNum, SequenceNum, AttendingPhysician, OperationDateTime, "
                                 "RequestingNurse, ProcedureName, Snacks, Meal, Department, RequestDate) "
                                 "VALUES (?, ?, 'DR. SIMULATED', srv_now(), 'SIMULATED NURSE', 'SIMULATED PROCEDURE', 'SANDWICH', "
                                 "'LUNCH', ?, srv_now())"),
                  {idNum, next, noticeMark(run)});
    }
    tx.commit();
}

// The worker is a temporary and is gone at the end of its statement, so its journal and connection
// users are released before the program state is reset.
int runWorker(const WorkerOptions& options)
{
    const int status = Worker(options).run();
    dietary::resetProgramState();
    return status;
}

} // namespace loadproof
