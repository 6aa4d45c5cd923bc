#pragma once
// What the workstation simulator wrote down about each save, and the checks
// run over the database afterwards: nothing lost, doubled or half-written.
#include "suite/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace loadproof {

enum class Outcome {
    Committed, // the save reported success
    Failed,    // the save reported an error before anything could commit
    Nothing,   // the save found nothing to do (another workstation was first)
    Unknown,   // the worker died or lost the server mid-save: all or nothing
};

struct JournalEntry {
    QString tag;       // unique text the save carries into its rows
    QString kind;      // "diet-update", "several-diets", ...
    QString key;       // what the kind's rows are found by (the tag, a request number ...)
    int lines = 0;     // rows a committed save leaves
    int audit = 0;     // audit lines a committed save leaves
    Outcome outcome = Outcome::Unknown;
    qint64 micros = 0; // how long the save took
};

// One journal file per worker: a "B" line before the save, an "E" line after.
class JournalWriter {
public:
    explicit JournalWriter(const QString& path);
    ~JournalWriter();
    void begin(const JournalEntry& entry);
    void end(const QString& tag, Outcome outcome, qint64 micros);

private:
    struct Impl;
    Impl* d;
};

// Every entry of every *.journal file of `folder`; a save begun and never
// ended is Unknown.
QVector<JournalEntry> readJournals(const QString& folder);

// Writes into the run's folder what the checker compares the end of the run
// with: the stock on hand and the last stock-card line before the workers start.
void recordRunStart(suite::db::Connection& c, const QString& folder);

// The violations found, each named with what it concerns; empty when none.
// With the run's folder, the stock on hand is checked against the start.
QStringList checkInvariants(suite::db::Connection& c, const QVector<JournalEntry>& journal, const QString& runFolder = QString());

// The key of a doctors'-meal save: the meal and what the save marks it with.
QString mealKey(const QString& idNum, int sequence, const QString& status, const QString& user);

QString outcomeName(Outcome outcome);

} // namespace loadproof
