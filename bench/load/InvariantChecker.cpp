#include "load/InvariantChecker.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace loadproof {

using suite::db::Connection;

namespace {

const char* const kOutcomeNames[] = {"ok", "fail", "none", "unknown"};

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

Found readFound(Connection& c)
{
    Found f;
    const auto tally = [&](const QString& kind, const QString& sql) {
        const auto rs = c.query(sql);
        auto& map = f.lines[kind];
        for (int r = 0; r < rs.recordCount(); ++r)
            map[rs.valueAt(r, 0).toString()] += rs.valueAt(r, 1).toLongLong();
    };
    const QString tagged = QStringLiteral(" LIKE '[%' GROUP BY ");
    tally(QStringLiteral("diet-update"), QStringLiteral("SELECT DietRemarks, COUNT(*) FROM STATION..tbDietHistory WHERE DietRemarks")
                                             + tagged + QStringLiteral("DietRemarks"));
    tally(QStringLiteral("several-diets"),
          QStringLiteral("SELECT Remarks, COUNT(*) FROM STATION..tbPatientDiets WHERE Remarks") + tagged + QStringLiteral("Remarks"));
    tally(QStringLiteral("pharmacy-post"),
          QStringLiteral("SELECT REMARKS, COUNT(*) FROM STATION..TBNURSELOGBOOK WHERE REMARKS") + tagged + QStringLiteral("REMARKS"));
    tally(QStringLiteral("pharmacy-cancel"),
          QStringLiteral("SELECT REQUESTNUM, COUNT(*) FROM STATION..TBNURSELOGBOOK WHERE RECORDSTATUS = 'R' GROUP BY REQUESTNUM"));
    tally(QStringLiteral("diet-remark"),
          QStringLiteral("SELECT Remarks, COUNT(*) FROM BUILD_FILE..tbCoDietRemarks WHERE Remarks") + tagged + QStringLiteral("Remarks"));
    tally(QStringLiteral("dietitian"), QStringLiteral("SELECT Dietitian, COUNT(*) FROM BUILD_FILE..tbcoDietitian WHERE Dietitian")
                                           + tagged + QStringLiteral("Dietitian"));
    tally(QStringLiteral("cash-assessment"), QStringLiteral("SELECT PatientName, COUNT(*) FROM STATION..tbDietCashAssessment "
                                                            "WHERE PatientName")
                                                 + tagged + QStringLiteral("PatientName"));
    tally(QStringLiteral("charge-cancel"),
          QStringLiteral("SELECT EntryID, COUNT(*) FROM STATION..tbDietChargeCancel GROUP BY EntryID"));

    // A slip is found through its audit line, which names the tag and the slip.
    const auto slips = c.query(QStringLiteral("SELECT l.Remarks, COUNT(*) FROM PATIENT_DATA..tbAdmUpdateLog l "
                                              "JOIN STATION..tbDietCharges d ON d.IdNum = l.IdNum "
                                              "WHERE l.Remarks LIKE '%[%ChargeSlip: %' AND l.Remarks LIKE '%ChargeSlip: ' || d.RefNum || ' ' "
                                              "AND COALESCE(d.ChargeType, '') <> 'C' AND d.Amount > 0 GROUP BY l.Remarks"));
    auto& slipLines = f.lines[QStringLiteral("charge-slip")];
    for (int r = 0; r < slips.recordCount(); ++r)
        for (const QString& tag : tagsIn(slips.valueAt(r, 0).toString()))
            slipLines[tag] += slips.valueAt(r, 1).toLongLong();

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

void checkSave(const Found& db, const JournalEntry& e, QStringList& found)
{
    const qint64 lines = db.lines.value(e.kind).value(e.kind == QLatin1String("charge-slip") ? e.tag : e.key);
    const qint64 audit = db.audit.value(e.tag);
    const bool none = lines == 0 && audit == 0;
    const bool whole = lines == e.lines && audit == e.audit;
    switch (e.outcome) {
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
    const auto shared = c.query(QStringLiteral("SELECT ControlNum FROM STATION..tbPatientDiets "
                                               "WHERE COALESCE(ControlNum, '') <> '' GROUP BY ControlNum "
                                               "HAVING COUNT(DISTINCT IdNum) > 1 OR COUNT(DISTINCT UserID) > 1 ORDER BY ControlNum"));
    for (int r = 0; r < shared.recordCount(); ++r)
        found << QStringLiteral("control number %1 used by two saves").arg(shared.valueAt(r, 0).toString());

    const auto spread = c.query(QStringLiteral("SELECT Remarks, COUNT(DISTINCT ControlNum) FROM STATION..tbPatientDiets "
                                               "WHERE Remarks LIKE '[%' GROUP BY Remarks HAVING COUNT(DISTINCT ControlNum) > 1"));
    QHash<QString, qint64> numbers;
    for (int r = 0; r < spread.recordCount(); ++r)
        numbers.insert(spread.valueAt(r, 0).toString(), spread.valueAt(r, 1).toLongLong());
    for (const JournalEntry& e : journal)
        if (e.kind == QLatin1String("several-diets") && numbers.contains(e.key))
            found << QStringLiteral("control numbers: %1 spread over %2 control numbers").arg(describe(e)).arg(numbers.value(e.key));

    const auto counter = c.query(QStringLiteral("SELECT ChargeSlip FROM STATION..tbdietnum"));
    if (counter.isEmpty())
        return;
    const qint64 next = counter.valueAt(0, 0).toLongLong();
    const auto used = c.query(QStringLiteral("SELECT DISTINCT ControlNum FROM STATION..tbPatientDiets WHERE COALESCE(ControlNum, '') <> ''"));
    qint64 largest = -1;
    for (int r = 0; r < used.recordCount(); ++r) {
        bool ok = false;
        const qint64 n = used.valueAt(r, 0).toString().trimmed().toLongLong(&ok);
        if (ok)
            largest = std::max(largest, n);
    }
    if (largest >= next)
        found << QStringLiteral("control number counter %1 is not past the largest control number used, %2").arg(next).arg(largest);
}

// A charge slip number belongs to one admission, an assessment number to one save; every cancelled line of a
// slip has one reversing line, and no reversal stands without its cancellation.
void checkSlips(Connection& c, QStringList& found)
{
    const auto shared = c.query(QStringLiteral("SELECT RefNum FROM STATION..tbDietCharges GROUP BY RefNum "
                                               "HAVING COUNT(DISTINCT IdNum) > 1 ORDER BY RefNum"));
    for (int r = 0; r < shared.recordCount(); ++r)
        found << QStringLiteral("charge slip %1 used by two admissions").arg(shared.valueAt(r, 0).toString());
    const auto assessments = c.query(QStringLiteral("SELECT RefNum FROM STATION..tbDietCashAssessment GROUP BY RefNum "
                                                    "HAVING COUNT(DISTINCT PatientName) > 1 OR COUNT(DISTINCT UserID) > 1 "
                                                    "ORDER BY RefNum"));
    for (int r = 0; r < assessments.recordCount(); ++r)
        found << QStringLiteral("assessment number %1 used by two saves").arg(assessments.valueAt(r, 0).toString());
    // Lines of departments without a stock card: their reversal is a line of
    // the slip (a stocked one goes back to the stock card instead).
    const auto tally = [&](const QString& sql) {
        QHash<QString, qint64> n;
        const auto rs = c.query(sql);
        for (int r = 0; r < rs.recordCount(); ++r)
            n.insert(rs.valueAt(r, 0).toString() + QLatin1Char('/') + rs.valueAt(r, 1).toString() + QLatin1Char('/')
                         + rs.valueAt(r, 2).toString(),
                     rs.valueAt(r, 3).toLongLong());
        return n;
    };
    const auto cancelled = tally(QStringLiteral(
        "SELECT o.IdNum, o.RefNum, o.ItemID, COUNT(*) FROM STATION..tbDietCharges o "
        "JOIN STATION..tbDietChargeCancel x ON x.EntryID = o.EntryID "
        "JOIN BUILD_FILE..tbCoRevenueCode d ON d.RevenueID = o.RevenueID "
        "WHERE COALESCE(d.LocationID, '') = '' GROUP BY o.IdNum, o.RefNum, o.ItemID"));
    const auto reversed = tally(QStringLiteral(
        "SELECT o.IdNum, o.RefNum, o.ItemID, COUNT(*) FROM STATION..tbDietCharges o "
        "JOIN BUILD_FILE..tbCoRevenueCode d ON d.RevenueID = o.RevenueID "
        "WHERE COALESCE(d.LocationID, '') = '' AND o.ChargeType = 'C' GROUP BY o.IdNum, o.RefNum, o.ItemID"));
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
    QSet<QString> seen;
    for (const JournalEntry& e : journal) {
        if (seen.contains(e.tag))
            found << QStringLiteral("journal names save %1 twice").arg(e.tag);
        seen.insert(e.tag);
    }
}

} // namespace

QString outcomeName(Outcome outcome) { return QLatin1String(kOutcomeNames[int(outcome)]); }

struct JournalWriter::Impl {
    QFile file;
};

JournalWriter::JournalWriter(const QString& path) : d(new Impl)
{
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::Append | QIODevice::Text))
        std::fprintf(stderr, "cannot write the journal %s\n", qPrintable(path));
}

JournalWriter::~JournalWriter() { delete d; }

// Written unbuffered, so a worker killed right after a save leaves its line.
void JournalWriter::begin(const JournalEntry& e)
{
    d->file.write(QStringLiteral("B\t%1\t%2\t%3\t%4\t%5\n").arg(e.tag, e.kind, e.key).arg(e.lines).arg(e.audit).toUtf8());
    d->file.flush();
}

void JournalWriter::end(const QString& tag, Outcome outcome, qint64 micros)
{
    d->file.write(QStringLiteral("E\t%1\t%2\t%3\n").arg(tag, outcomeName(outcome)).arg(micros).toUtf8());
    d->file.flush();
}

QVector<JournalEntry> readJournals(const QString& folder)
{
    QVector<JournalEntry> entries;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.journal")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QHash<QString, int> open;
        QTextStream in(&file);
        in.setEncoding(QStringConverter::Utf8);
        while (!in.atEnd()) {
            const QStringList f = in.readLine().split(QLatin1Char('\t'));
            if (f.value(0) == QLatin1String("B") && f.size() >= 6) {
                JournalEntry e{f[1], f[2], f[3], f[4].toInt(), f[5].toInt(), Outcome::Unknown, 0};
                open.insert(e.tag, int(entries.size()));
                entries.push_back(e);
            } else if (f.value(0) == QLatin1String("E") && f.size() >= 4 && open.contains(f[1])) {
                JournalEntry& e = entries[open.take(f[1])];
                e.outcome = outcomeFromName(f[2]);
                e.micros = f[3].toLongLong();
            }
        }
    }
    return entries;
}

QStringList checkInvariants(Connection& c, const QVector<JournalEntry>& journal)
{
    QStringList found;
    checkTags(journal, found);
    const Found db = readFound(c);
    for (const JournalEntry& e : journal)
        checkSave(db, e, found);
    checkControlNumbers(c, journal, found);
    checkSlips(c, found);
    return found;
}

} // namespace loadproof
