/*
 * Proves after a load run that the database agrees with what the simulated workers say they saved.
 * A worker writes a begin line to its journal before a save and an end line after it; readJournals
 * pairs them, and a begin without an end stays Unknown. recordRunStart must run before the workers
 * start, because the stock check counts from the figures it stores. checkInvariants then reads the
 * tables, compares them with the journal and with each other, and returns one sentence for each
 * breach, or an empty list.
 */
#include "load/InvariantChecker.h"

#include "suite/db/DbError.h"

#include <QDir>
#include <QMap>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <functional>

namespace loadproof {

using suite::db::Connection;

namespace {

// Indexed by the number of the Outcome value, so the names must stay in the order of the enum.
// They are also the words written to the journals, and a changed word would make older journals
// read as unknown.
const char* const kOutcomeNames[] = {"ok", "fail", "none", "unknown"};

// A word that is not in the table becomes Unknown, the outcome for which checkSave accepts both a
// complete save and no trace of one.
Outcome outcomeFromName(const QString& name)
{
    for (int i = 0; i < 4; ++i)
        if (name == QLatin1String(kOutcomeNames[i]))
            return Outcome(i);
    return Outcome::Unknown;
}


// The tags ("[...]") a text names, each once.
QSet<QString> tagsIn(const QString& text)
{
    // Matches the innermost brackets only, so "[a [b] c]" yields "[b]". The brackets are part of
    // the tag, and a journal tag has to carry them too or it will not be found.
    static const QRegularExpression tag(QStringLiteral("\\[[^\\[\\]]*\\]"));
    QSet<QString> tags;
    for (auto it = tag.globalMatch(text); it.hasNext();)
        tags.insert(it.next().captured());
    return tags;
}

// What the database holds for the journal's saves, read once per table (a
// large hospital has far too many rows to search once per save).
struct Found {
    QHash<QString, QHash<QString, qint64>> lines; // kind -> key -> rows
    QHash<QString, qint64> audit;                 // tag -> audit lines naming it
};

// Runs one grouped query for each kind of save and files the counts under the kind's journal name.
// The first column must be the text that the journal holds as the save's key, or checkSave will
// report the lines as lost.
Found readFound(Connection& c)
{
    Found f;
    // Adds to the count instead of setting it, so two queries under one kind are summed.
    const auto tally = [&](const QString& kind, const QString& sql) {
        const auto rs = c.query(sql);
        auto& map = f.lines[kind];
        for (int r = 0; r < rs.recordCount(); ++r)
            map[rs.valueAt(r, 0).toString()] += rs.valueAt(r, 1).toLongLong();
    };
    // Keeps only rows whose text starts with a tag, which leaves out the hospital's ordinary rows.
    // In SQLite and PostgreSQL a "[" in LIKE is a plain character, not a pattern.
    const QString tagged = QStringLiteral(" LIKE '[%' GROUP BY ");
    tally(QStringLiteral("diet-update"), QStringLiteral("SELECT DietRemarks, COUNT(*) FROM STATION..tbDietHistory WHERE DietRemarks")
                                             + tagged + QStringLiteral("DietRemarks"));
    tally(QStringLiteral("several-diets"),
          QStringLiteral("SELECT Remarks, COUNT(*) FROM STATION..tbPatientDiets WHERE Remarks") + tagged + QStringLiteral("Remarks"));
    tally(QStringLiteral("pharmacy-post"),
          QStringLiteral("SELECT REMARKS, COUNT(*) FROM STATION..TBNURSELOGBOOK WHERE REMARKS") + tagged + QStringLiteral("REMARKS"));
    // Found by the request number, so a journal entry of this kind needs the request number as its
    // key, not its tag.
    tally(QStringLiteral("pharmacy-cancel"),
          QStringLiteral("SELECT REQUESTNUM, COUNT(*) FROM STATION..TBNURSELOGBOOK WHERE RECORDSTATUS = 'R' GROUP BY REQUESTNUM"));
    tally(QStringLiteral("diet-remark"),
          QStringLiteral("SELECT Remarks, COUNT(*) FROM BUILD_FILE..tbCoDietRemarks WHERE Remarks") + tagged + QStringLiteral("Remarks"));
    tally(QStringLiteral("dietitian"), QStringLiteral("SELECT Dietitian, COUNT(*) FROM BUILD_FILE..tbcoDietitian WHERE Dietitian")
                                           + tagged + QStringLiteral("Dietitian"));
    tally(QStringLiteral("cash-assessment"), QStringLiteral("SELECT PatientName, COUNT(*) FROM STATION..tbDietCashAssessment "
                                                            "WHERE PatientName")
                                                 + tagged + QStringLiteral("PatientName"));
    // Keyed by the entry number of the cancelled charge line. Two cancellations of one line give a
    // count of 2 and show up as doubled lines.
    tally(QStringLiteral("charge-cancel"),
          QStringLiteral("SELECT EntryID, COUNT(*) FROM STATION..tbDietChargeCancel GROUP BY EntryID"));
    // A clearance: the notice and the department's clearance, both with the remarks.
    tally(QStringLiteral("clearance"), QStringLiteral("SELECT ClearRemarks, COUNT(*) FROM STATION..tbDischargeNotice WHERE ClearRemarks")
                                           + tagged + QStringLiteral("ClearRemarks"));
    // Adds to the notices counted just above: one notice and one department clearance make 2, so a
    // clearance that wrote only one of them comes out short.
    tally(QStringLiteral("clearance"), QStringLiteral("SELECT Remarks, COUNT(*) FROM STATION..tbDepartmentClearance WHERE Remarks")
                                           + tagged + QStringLiteral("Remarks"));
    tally(QStringLiteral("walk-in"), QStringLiteral("SELECT LastName, COUNT(*) FROM PATIENT_DATA..tbCashPatient WHERE LastName")
                                         + tagged + QStringLiteral("LastName"));

    // A slip is found through its audit line, which names the tag and the slip.
    const auto slips = c.query(QStringLiteral("SELECT l.Remarks, COUNT(*) FROM PATIENT_DATA..tbAdmUpdateLog l "
                                              "JOIN STATION..tbDietCharges d ON d.IdNum = l.IdNum "
                                              "WHERE l.Remarks LIKE '%[%ChargeSlip: %' AND l.Remarks LIKE '%ChargeSlip: ' || d.RefNum || ' ' "
                                              "AND COALESCE(d.ChargeType, '') <> 'C' AND d.Amount > 0 GROUP BY l.Remarks"));
    // Filed under the tag, because the slip number is not what the journal entry is looked up by.
    // The query counts charges above zero and leaves out reversing lines, so a later cancellation
    // does not make a slip look as if it had too many lines.
    auto& slipLines = f.lines[QStringLiteral("charge-slip")];
    for (int r = 0; r < slips.recordCount(); ++r)
        for (const QString& tag : tagsIn(slips.valueAt(r, 0).toString()))
            slipLines[tag] += slips.valueAt(r, 1).toLongLong();

    // Counts audit lines, not mentions: a line that names a tag twice adds 1, and a line that
    // names two tags adds 1 to each.
    const auto audit = c.query(QStringLiteral("SELECT Remarks FROM PATIENT_DATA..tbAdmUpdateLog WHERE Remarks LIKE '%[%'"));
    for (int r = 0; r < audit.recordCount(); ++r)
        for (const QString& tag : tagsIn(audit.valueAt(r, 0).toString()))
            ++f.audit[tag];
    return f;
}

QString describe(const JournalEntry& e)
{
    return QStringLiteral("%1 save %2 (%3)").arg(e.kind, e.tag, outcomeName(e.outcome));
}

// Saves that mark a row others may mark too (a meal, an assessment line):
// the row does not name the save, so checkClaims judges it.
bool isClaim(const QString& kind)
{
    return kind == QLatin1String("doctors-meal") || kind == QLatin1String("assessment-revoke");
}

// Compares the lines and audit lines found for one save with the numbers its begin line promised.
// What is acceptable depends on the outcome: the exact numbers, nothing at all, or either of the
// two.
void checkSave(const Found& db, const JournalEntry& e, QStringList& found)
{
    const qint64 audit = db.audit.value(e.tag);
    // A kind that readFound does not count, such as a reprint, comes out as 0 lines, so its
    // journal entry must promise 0 lines.
    qint64 lines = db.lines.value(e.kind).value(e.kind == QLatin1String("charge-slip") ? e.tag : e.key);
    // The row cannot say which save marked it, so the line count is assumed from the outcome and
    // only the audit lines are really tested here. An unknown save counts as having marked its row
    // when its audit lines are complete.
    if (isClaim(e.kind))
        lines = e.outcome == Outcome::Committed || (e.outcome == Outcome::Unknown && audit == e.audit) ? e.lines : 0;
    const bool none = lines == 0 && audit == 0;
    const bool whole = lines == e.lines && audit == e.audit;
    switch (e.outcome) {
    // Too few lines and too many are told apart, and the audit count is tested separately, so one
    // save can give two findings.
    case Outcome::Committed:
        if (lines < e.lines)
            found << QStringLiteral("lost lines: %1 has %2 of its %3 lines").arg(describe(e)).arg(lines).arg(e.lines);
        else if (lines > e.lines)
            found << QStringLiteral("doubled lines: %1 has %2 lines, not %3").arg(describe(e)).arg(lines).arg(e.lines);
        if (audit != e.audit)
            found << QStringLiteral("audit lines: %1 has %2 audit lines, not %3").arg(describe(e)).arg(audit).arg(e.audit);
        break;
    case Outcome::Failed:
    case Outcome::Nothing:
        if (lines > 0)
            found << QStringLiteral("lines of a save that did not happen: %1 left %2 lines").arg(describe(e)).arg(lines);
        if (audit > 0)
            found << QStringLiteral("audit line of a save that did not happen: %1 left %2 audit lines").arg(describe(e)).arg(audit);
        break;
    // The worker stopped before it could note the result, so both ends are fine but nothing
    // between them. For a save of 3 lines and 1 audit line, 0 and 0 or 3 and 1 pass, while 3 and 0
    // or 2 and 1 are half-written.
    case Outcome::Unknown:
        if (!none && !whole)
            found << QStringLiteral("half-written: %1 has %2 of %3 lines and %4 of %5 audit lines")
                         .arg(describe(e))
                         .arg(lines)
                         .arg(e.lines)
                         .arg(audit)
                         .arg(e.audit);
        break;
    }
}

// Each diet control number belongs to one save: one admission, one employee,
// and a simulated save's lines all sit under one number.
void checkControlNumbers(Connection& c, const QVector<JournalEntry>& journal, QStringList& found)
{
    // Covers every numbered row in the table, not just those of the journal. One number shared by
    // two admissions, or by two users, is enough to report it.
    const auto shared = c.query(QStringLiteral("SELECT ControlNum FROM STATION..tbPatientDiets "
                                               "WHERE COALESCE(ControlNum, '') <> '' GROUP BY ControlNum "
                                               "HAVING COUNT(DISTINCT IdNum) > 1 OR COUNT(DISTINCT UserID) > 1 ORDER BY ControlNum"));
    for (int r = 0; r < shared.recordCount(); ++r)
        found << QStringLiteral("control number %1 used by two saves").arg(shared.valueAt(r, 0).toString());

    // The opposite case, one save under several numbers. The rows are grouped by their tagged
    // remark and reported only if the journal holds a save with that key.
    const auto spread = c.query(QStringLiteral("SELECT Remarks, COUNT(DISTINCT ControlNum) FROM STATION..tbPatientDiets "
                                               "WHERE Remarks LIKE '[%' GROUP BY Remarks HAVING COUNT(DISTINCT ControlNum) > 1"));
    QHash<QString, qint64> numbers;
    for (int r = 0; r < spread.recordCount(); ++r)
        numbers.insert(spread.valueAt(r, 0).toString(), spread.valueAt(r, 1).toLongLong());
    for (const JournalEntry& e : journal)
        if (e.kind == QLatin1String("several-diets") && numbers.contains(e.key))
            found << QStringLiteral("control numbers: %1 spread over %2 control numbers").arg(describe(e)).arg(numbers.value(e.key));

    // Without a counter row there is nothing to compare, and the last check is left out.
    const auto counter = c.query(QStringLiteral("SELECT ChargeSlip FROM STATION..tbdietnum"));
    if (counter.isEmpty())
        return;
    // The counter holds the next number to give out, so it must be above the largest one used.
    // With 500 used, 501 passes and 500 does not.
    const qint64 next = counter.valueAt(0, 0).toLongLong();
    const auto used = c.query(QStringLiteral("SELECT DISTINCT ControlNum FROM STATION..tbPatientDiets WHERE COALESCE(ControlNum, '') <> ''"));
    qint64 largest = -1;
    for (int r = 0; r < used.recordCount(); ++r) {
        bool ok = false;
        // The numbers are stored as text and compared as integers, because as text "99" would sort
        // after "100". Entries that are not whole numbers are passed over.
        const qint64 n = used.valueAt(r, 0).toString().trimmed().toLongLong(&ok);
        if (ok)
            largest = std::max(largest, n);
    }
    if (largest >= next)
        found << QStringLiteral("control number counter %1 is not past the largest control number used, %2").arg(next).arg(largest);
}

// A meal or an assessment line is marked by one save at most; a save
// reported done left it marked (a meal with its status and user), and one
// marked belongs to a save that went through or may have.
void checkClaims(Connection& c, const QVector<JournalEntry>& journal, QStringList& found)
{
    // What each save marks, by its name: "meal 900001/2" or "assessment line 17".
    const auto subject = [](const JournalEntry& e) {
        // A meal's key is "meal 900001/2|status|user", and the part before the first bar names the
        // meal. Saves by different users must fall under the same subject, or two of them marking
        // one meal would not be noticed.
        return e.kind == QLatin1String("doctors-meal") ? e.key.section(QLatin1Char('|'), 0, 0)
                                                       : QStringLiteral("assessment line ") + e.key;
    };
    QHash<QString, QString> done; // subject -> what marks it (a meal's "status|user")
    const auto meals = c.query(QStringLiteral("SELECT IDNum, SequenceNum, Status, VerifyingUser FROM STATION..tbDoctorMeal "
                                              "WHERE TRIM(COALESCE(Status, '')) <> ''"));
    // The subject has to be spelled exactly as mealKey spells it. The status is trimmed here, so
    // the status in a journal key must have no blanks around it.
    for (int r = 0; r < meals.recordCount(); ++r)
        done.insert(QStringLiteral("meal %1/%2").arg(meals.valueAt(r, 0).toString()).arg(meals.valueAt(r, 1).toInt()),
                    meals.valueAt(r, 2).toString().trimmed() + QLatin1Char('|') + meals.valueAt(r, 3).toString());
    const auto revoked = c.query(QStringLiteral("SELECT EntryID FROM STATION..tbDietCashAssessment WHERE UPPER(Status) = 'REVOKED'"));
    for (int r = 0; r < revoked.recordCount(); ++r)
        done.insert(QStringLiteral("assessment line ") + revoked.valueAt(r, 0).toString(), QString());

    // Points into the journal instead of copying the entries, which holds because the journal is
    // not changed while this runs. Failed saves and saves that found nothing are in neither field.
    struct Claims {
        QVector<const JournalEntry*> committed;
        int unknown = 0;
    };
    QMap<QString, Claims> claims;
    for (const JournalEntry& e : journal) {
        if (!isClaim(e.kind))
            continue;
        // Makes the subject's entry even when the save failed. A row that is marked although all
        // its saves failed could not be reported below without it.
        auto& claim = claims[subject(e)];
        if (e.outcome == Outcome::Committed)
            claim.committed << &e;
        else if (e.outcome == Outcome::Unknown)
            ++claim.unknown;
    }
    // The branches exclude one another, so a subject gives one finding at most. Subjects that no
    // journal entry names are not looked at, so marks made outside the run are ignored. With no
    // finished save but an unknown one, marked and unmarked are both accepted.
    for (auto it = claims.cbegin(); it != claims.cend(); ++it) {
        const QString& what = it.key();
        const Claims& claim = it.value();
        const bool isDone = done.contains(what);
        if (claim.committed.size() > 1) {
            QStringList tags;
            for (const JournalEntry* e : claim.committed)
                tags << e->tag;
            found << QStringLiteral("done twice: %1 reported done by %2 saves (%3)").arg(what).arg(claim.committed.size()).arg(tags.join(QStringLiteral(", ")));
        } else if (claim.committed.size() == 1 && !isDone) {
            found << QStringLiteral("lost lines: %1 left %2 undone").arg(describe(*claim.committed[0]), what);
        } else if (claim.committed.size() == 1 && claim.committed[0]->kind == QLatin1String("doctors-meal")) {
            // Everything after the first bar, "status|user", in the form in which the meal was
            // stored above. A difference means that another save wrote over a mark already
            // reported done.
            const QString wanted = claim.committed[0]->key.section(QLatin1Char('|'), 1);
            if (done.value(what) != wanted)
                found << QStringLiteral("marked by another: %1 gave %2 \"%3\", it holds \"%4\"")
                             .arg(describe(*claim.committed[0]), what, wanted, done.value(what));
        } else if (claim.committed.isEmpty() && claim.unknown == 0 && isDone) {
            found << QStringLiteral("done by no save: %1 is done, but every save of it failed or found nothing").arg(what);
        }
    }
}

// The printed lines of a reprinted slip are the slip's lines, each once:
// all its charges and no more reversals than it has; a reprint reported done
// left printed lines.
void checkPrintedSlips(Connection& c, const QVector<JournalEntry>& journal, QStringList& found)
{
    struct Lines {
        qint64 charges = 0, cents = 0, reversals = 0;
    };
    // Sums up both tables with the same query, so printed and posted slips can be compared field
    // by field. A line with an amount of zero counts neither as a charge nor as a reversal.
    const auto read = [&](const QString& table) {
        QMap<QString, Lines> slips;
        const auto rs = c.query(QStringLiteral("SELECT RefNum, SUM(CASE WHEN Amount > 0 THEN 1 ELSE 0 END), "
                                               "SUM(CASE WHEN Amount > 0 THEN Amount ELSE 0 END), "
                                               "SUM(CASE WHEN Amount < 0 THEN 1 ELSE 0 END) FROM ")
                                + table + QStringLiteral(" GROUP BY RefNum"));
        for (int r = 0; r < rs.recordCount(); ++r)
            slips.insert(rs.valueAt(r, 0).toString(), {rs.valueAt(r, 1).toLongLong(), qRound64(rs.valueAt(r, 2).toDouble() * 100),
                                                       rs.valueAt(r, 3).toLongLong()});
        return slips;
    };
    const auto printed = read(QStringLiteral("REPORTS..tbChargeSlip"));
    const auto posted = read(QStringLiteral("STATION..tbDietCharges"));
    const auto money = [](qint64 cents) { return QString::number(double(cents) / 100.0, 'f', 2); };
    for (auto it = printed.cbegin(); it != printed.cend(); ++it) {
        const Lines p = it.value();
        // A printed slip with no posted lines gets zeros here and is reported as having 0 lines.
        const Lines s = posted.value(it.key());
        if (p.charges != s.charges || p.cents != s.cents)
            found << QStringLiteral("printed slip %1: %2 lines totalling %3, but the slip has %4 lines totalling %5")
                         .arg(it.key())
                         .arg(p.charges)
                         .arg(money(p.cents))
                         .arg(s.charges)
                         .arg(money(s.cents));
        // Fewer printed reversals are accepted, since a charge may be cancelled after the slip was
        // printed. More than the slip has cannot be right.
        if (p.reversals > s.reversals)
            found << QStringLiteral("printed slip %1: %2 reversing lines, but the slip has %3").arg(it.key()).arg(p.reversals).arg(s.reversals);
    }
    for (const JournalEntry& e : journal)
        if (e.kind == QLatin1String("reprint") && e.outcome == Outcome::Committed && !printed.contains(e.key))
            found << QStringLiteral("lost lines: %1 left slip %2 without printed lines").arg(describe(e), e.key);
}

// Every walk-in has its own number, "W" and its entry number, and the entry
// counter is past the largest entry, so the next walk-in gets a new number.
void checkWalkIns(Connection& c, QStringList& found)
{
    const auto rows = c.query(QStringLiteral("SELECT EntryID, HospNum FROM PATIENT_DATA..tbCashPatient ORDER BY EntryID"));
    QHash<QString, int> uses;
    qint64 largest = 0;
    for (int r = 0; r < rows.recordCount(); ++r) {
        const qint64 entry = rows.valueAt(r, 0).toLongLong();
        const QString number = rows.valueAt(r, 1).toString().trimmed();
        // Taken before the test for an empty number, so an entry without a number still counts in
        // the comparison with the counter.
        largest = std::max(largest, entry);
        if (number.isEmpty()) {
            found << QStringLiteral("walk-in entry %1 has no number").arg(entry);
            continue;
        }
        // Tests for exactly 2, so a number used by three or more walk-ins is still reported once.
        if (++uses[number] == 2)
            found << QStringLiteral("walk-in number %1 used by two walk-ins").arg(number);
        // The entry number is padded to at least six digits: entry 42 gives W000042, and entry
        // 1234567 gives W1234567.
        if (number != QStringLiteral("W%1").arg(entry, 6, 10, QLatin1Char('0')))
            found << QStringLiteral("walk-in number %1 does not follow its entry %2").arg(number).arg(entry);
    }
    // The entry counter is the backend's own: an identity sequence or SQLite's
    // AUTOINCREMENT table.
    const QString table = c.mapNames(QStringLiteral("PATIENT_DATA..tbCashPatient")).remove(QLatin1Char('"'));
    // A PostgreSQL sequence that has never been used has no last value, and SQLite has no row for
    // a table that never had an insert; COALESCE turns both into 0, which is right for an empty
    // table.
    const auto counter = c.isPostgres()
                             ? c.query(QStringLiteral("SELECT COALESCE(pg_sequence_last_value(CAST(pg_get_serial_sequence(?, 'entryid') "
                                                      "AS regclass)), 0)"),
                                       {table})
                             : c.query(QStringLiteral("SELECT COALESCE(MAX(seq), 0) FROM sqlite_sequence WHERE name = ?"), {table});
    const qint64 last = counter.isEmpty() ? 0 : counter.valueAt(0, 0).toLongLong();
    // This counter holds the last number given, not the next one as in checkControlNumbers, so
    // being equal to the largest entry is fine.
    if (last < largest)
        found << QStringLiteral("walk-in counter %1 is not past the largest walk-in entry %2").arg(last).arg(largest);
}

// recordRunStart and checkStock both take the name from here, so the file written is the one read.
QString stockStartPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("stock-start.tsv")); }

// For every item at every location: on hand at the end = on hand at the
// start + the moves of the stock-card lines written since.
void checkStock(Connection& c, const QString& folder, QStringList& found)
{
    QFile file(stockStartPath(folder));
    // Without a run folder or a start file there is nothing to count from, and the stock is not
    // checked.
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    qint64 lastCard = 0;
    QMap<QString, double> start, moved, end;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        // The line marked "card" carries the last stock-card entry before the run; the other lines
        // are item, location and quantity. A line of any other shape is passed over.
        if (f.value(0) == QLatin1String("card"))
            lastCard = f.value(1).toLongLong();
        else if (f.size() == 3)
            start.insert(f[0] + QLatin1Char('/') + f[1], f[2].toDouble());
    }
    const auto read = [&](const QString& sql, const QVariantList& params, QMap<QString, double>& into) {
        const auto rs = c.query(sql, params);
        for (int r = 0; r < rs.recordCount(); ++r)
            into.insert(rs.valueAt(r, 0).toString() + QLatin1Char('/') + rs.valueAt(r, 1).toString(), rs.valueAt(r, 2).toDouble());
    };
    read(QStringLiteral("SELECT ItemID, LocationID, COALESCE(OnHand, 0) FROM INVENTORY..tbinvent"), {}, end);
    // Only entries after the stored one count, because earlier moves are already in the starting
    // figures. The quantities are added with their signs: 10 at the start and a move of -3 must
    // leave 7.
    read(QStringLiteral("SELECT ItemID, LocationID, SUM(Quantity) FROM INVENTORY..tbInvStockCard WHERE EntryID > ? "
                        "GROUP BY ItemID, LocationID"),
         {lastCard}, moved);
    // Collects the items of all three maps, so one that appeared or vanished during the run is
    // checked too. A missing figure counts as 0: a new item with 5 on hand needs moves of 5.
    QSet<QString> keys;
    for (const auto* map : {&start, &moved, &end})
        for (auto it = map->cbegin(); it != map->cend(); ++it)
            keys.insert(it.key());
    QStringList sorted(keys.cbegin(), keys.cend());
    // A set has no fixed order; sorting makes the findings come out in the same order each time.
    sorted.sort();
    for (const QString& key : sorted) {
        const double want = start.value(key) + moved.value(key);
        // The quantities are floating-point sums, so a difference of up to a millionth is taken as
        // equal.
        if (std::abs(want - end.value(key)) > 1e-6)
            found << QStringLiteral("stock of %1 (item/location): %2 on hand, but %3 at the start and %4 moved on the stock card")
                         .arg(key)
                         .arg(end.value(key))
                         .arg(start.value(key))
                         .arg(moved.value(key));
    }
}

// A charge slip number belongs to one admission, an assessment number to one save; every cancelled line of a
// slip has one reversing line, and no reversal stands without its cancellation.
void checkSlips(Connection& c, QStringList& found)
{
    const auto shared = c.query(QStringLiteral("SELECT RefNum FROM STATION..tbDietCharges GROUP BY RefNum "
                                               "HAVING COUNT(DISTINCT IdNum) > 1 ORDER BY RefNum"));
    for (int r = 0; r < shared.recordCount(); ++r)
        found << QStringLiteral("charge slip %1 used by two admissions").arg(shared.valueAt(r, 0).toString());
    // The patient's name carries the tag in simulated assessments, so two names under one number
    // mean that two saves were given it.
    const auto assessments = c.query(QStringLiteral("SELECT RefNum FROM STATION..tbDietCashAssessment GROUP BY RefNum "
                                                    "HAVING COUNT(DISTINCT PatientName) > 1 OR COUNT(DISTINCT UserID) > 1 "
                                                    "ORDER BY RefNum"));
    for (int r = 0; r < assessments.recordCount(); ++r)
        found << QStringLiteral("assessment number %1 used by two saves").arg(assessments.valueAt(r, 0).toString());
    // A stocked line goes back to the stock card, and its reversal is a
    // line of the slip as well.
    const auto tally = [&](const QString& sql) {
        QHash<QString, qint64> n;
        const auto rs = c.query(sql);
        for (int r = 0; r < rs.recordCount(); ++r)
            n.insert(rs.valueAt(r, 0).toString() + QLatin1Char('/') + rs.valueAt(r, 1).toString() + QLatin1Char('/')
                         + rs.valueAt(r, 2).toString(),
                     rs.valueAt(r, 3).toLongLong());
        return n;
    };
    // Counts the charge lines that have a cancellation record, by admission, slip and item. A line
    // with two cancellation records is counted twice and so needs two reversals to balance.
    const auto cancelled = tally(QStringLiteral(
        "SELECT o.IdNum, o.RefNum, o.ItemID, COUNT(*) FROM STATION..tbDietCharges o "
        "JOIN STATION..tbDietChargeCancel x ON x.EntryID = o.EntryID GROUP BY o.IdNum, o.RefNum, o.ItemID"));
    const auto reversed = tally(QStringLiteral(
        "SELECT o.IdNum, o.RefNum, o.ItemID, COUNT(*) FROM STATION..tbDietCharges o "
        "WHERE o.ChargeType = 'C' GROUP BY o.IdNum, o.RefNum, o.ItemID"));
    // Both sides supply keys: one found only among the cancellations lacks its reversal, and one
    // found only among the reversals has no cancellation behind it.
    QSet<QString> keys;
    for (auto it = cancelled.cbegin(); it != cancelled.cend(); ++it)
        keys.insert(it.key());
    for (auto it = reversed.cbegin(); it != reversed.cend(); ++it)
        keys.insert(it.key());
    QStringList sorted(keys.cbegin(), keys.cend());
    sorted.sort();
    for (const QString& key : sorted)
        if (cancelled.value(key) != reversed.value(key))
            found << QStringLiteral("cancellations of %1 (admission/slip/item): %2 cancelled, %3 reversing lines")
                         .arg(key)
                         .arg(cancelled.value(key))
                         .arg(reversed.value(key));
}

// Journal tags are unique: a tag seen twice is a worker that repeated itself.
void checkTags(const QVector<JournalEntry>& journal, QStringList& found)
{
    // The other checks rely on this: audit lines are counted by tag, so two saves with one tag
    // would each be charged with the audit lines of both.
    QSet<QString> seen;
    for (const JournalEntry& e : journal) {
        if (seen.contains(e.tag))
            found << QStringLiteral("journal names save %1 twice").arg(e.tag);
        seen.insert(e.tag);
    }
}

} // namespace

QString outcomeName(Outcome outcome) { return QLatin1String(kOutcomeNames[int(outcome)]); }

// The key under which a worker must journal a doctor's meal. checkClaims splits it at the first
// bar, so neither the admission number nor the sequence may contain one.
QString mealKey(const QString& idNum, int sequence, const QString& status, const QString& user)
{
    return QStringLiteral("meal %1/%2|%3|%4").arg(idNum).arg(sequence).arg(status, user);
}

void recordRunStart(Connection& c, const QString& folder)
{
    QFile file(stockStartPath(folder));
    // Throws instead of going on, because checkStock passes over a missing file in silence and the
    // run would look as if its stock had been checked.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw suite::db::DbError(QStringLiteral("cannot write %1").arg(file.fileName()));
    QTextStream out(&file);
    // The last card entry and the quantities are read by two separate queries, so no stock may
    // move between them. Such a move would be in the starting quantity and also count as made
    // since.
    out << "card\t" << c.query(QStringLiteral("SELECT COALESCE(MAX(EntryID), 0) FROM INVENTORY..tbInvStockCard")).valueAt(0, 0).toLongLong()
        << '\n';
    const auto rs = c.query(QStringLiteral("SELECT ItemID, LocationID, COALESCE(OnHand, 0) FROM INVENTORY..tbinvent"));
    for (int r = 0; r < rs.recordCount(); ++r)
        out << rs.valueAt(r, 0).toString() << '\t' << rs.valueAt(r, 1).toString() << '\t'
            << QString::number(rs.valueAt(r, 2).toDouble(), 'g', 17) << '\n';
}

struct JournalWriter::Impl {
    QFile file;
};

JournalWriter::JournalWriter(const QString& path) : d(new Impl)
{
    d->file.setFileName(path);
    // Appends, so a worker started again with the same path keeps the lines already in its
    // journal.
    if (!d->file.open(QIODevice::Append | QIODevice::Text))
        std::fprintf(stderr, "cannot write the journal %s\n", qPrintable(path));
}

JournalWriter::~JournalWriter() { delete d; }

// Written unbuffered, so a worker killed right after a save leaves its line.
void JournalWriter::begin(const JournalEntry& e)
{
    // Must be called before the save starts, or a worker killed during it would leave no trace for
    // the check. The fields are separated by tabs, so the tag, kind and key must contain no tab or
    // line break.
    d->file.write(QStringLiteral("B\t%1\t%2\t%3\t%4\t%5\n").arg(e.tag, e.kind, e.key).arg(e.lines).arg(e.audit).toUtf8());
    d->file.flush();
}

void JournalWriter::end(const QString& tag, Outcome outcome, qint64 micros)
{
    // Names only the tag; readJournals finds the rest in the begin line, which has to be in the
    // same file.
    d->file.write(QStringLiteral("E\t%1\t%2\t%3\n").arg(tag, outcomeName(outcome)).arg(micros).toUtf8());
    d->file.flush();
}

QVector<JournalEntry> readJournals(const QString& folder)
{
    QVector<JournalEntry> entries;
    const QDir dir(folder);
    // Files are taken in name order, which keeps the order of the entries, and so of the findings,
    // the same from one reading to the next.
    for (const QString& name : dir.entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        // Tag to position for saves still without an end line, started afresh for each file.
        // Positions are kept because pointers would go stale when the list grows.
        QHash<QString, int> open;
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QStringList f = in.readLine().split(QLatin1Char('\t'));
            // A line cut short by a killed worker has too few fields and is passed over.
            if (f.value(0) == QLatin1String("B") && f.size() >= 6) {
                // Starts as Unknown and stays so unless an end line follows, which is how a save
                // cut off by a kill gets its outcome.
                JournalEntry e{f[1], f[2], f[3], f[4].toInt(), f[5].toInt(), Outcome::Unknown, 0};
                open.insert(e.tag, int(entries.size()));
                entries.push_back(e);
            } else if (f.value(0) == QLatin1String("E") && f.size() >= 4 && open.contains(f[1])) {
                // Takes the tag out of the open saves, so a second end line for it changes
                // nothing.
                JournalEntry& e = entries[open.take(f[1])];
                e.outcome = outcomeFromName(f[2]);
                e.micros = f[3].toLongLong();
            }
        }
    }
    return entries;
}

// To be called when the workers have stopped: the tables are read one after another, and a save
// written between two reads would look like a breach. The order of the checks decides only the
// order of the findings. An empty runFolder leaves out the stock check.
QStringList checkInvariants(Connection& c, const QVector<JournalEntry>& journal, const QString& runFolder)
{
    QStringList found;
    checkTags(journal, found);
    const Found db = readFound(c);
    for (const JournalEntry& e : journal)
        checkSave(db, e, found);
    checkControlNumbers(c, journal, found);
    checkSlips(c, found);
    checkClaims(c, journal, found);
    checkPrintedSlips(c, journal, found);
    checkWalkIns(c, found);
    checkStock(c, runFolder, found);
    return found;
}

} // namespace loadproof
