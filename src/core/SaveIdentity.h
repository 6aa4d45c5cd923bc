#pragma once
// Every money save (a charge slip, a cash assessment, a pharmacy post) carries
// an identity that the form makes once and that the save writes in its own
// transaction. When a save fails with the connection lost, the form cannot
// know whether its commit reached the database; looking the identity up on
// the next session tells, so a save that went through is never posted twice.
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <QString>
#include <optional>
#include <stdexcept>

class QWidget;

namespace dietary {

// A new identity, unique to one save of one form.
QString newSaveToken();

// The reference ("C41F", "DT57", ...) a save with this identity was committed
// under, if it was.
std::optional<QString> savedReference(suite::db::Connection& c, const QString& token);

// A save whose identity is already in the database: an earlier attempt of the
// same save went through. Thrown before anything is written.
class AlreadySaved : public std::runtime_error {
public:
    explicit AlreadySaved(const QString& reference)
        : std::runtime_error(reference.toStdString()), reference(reference) {}
    QString reference;
};

// Inside the save's transaction, before it writes: throws AlreadySaved when
// the identity landed before. An empty token (a caller that keeps none) is
// not checked.
void requireNotSavedYet(suite::db::Connection& c, const QString& token);
// Inside the save's transaction, after it wrote: records the identity with
// the save's reference. Its key keeps a second commit of the same identity
// out, whichever workstation tries.
void recordSave(suite::db::Connection& c, const QString& token, const QString& reference);
// The same as a part of a statement that takes its reference itself
// (`column` of its WITH query `query`).
suite::db::Statement recordSaveStatement(const QString& token, const QString& query, const QString& column);

// A save's commit cut off by a lost connection: it may or may not have
// reached the database. A connection lost before the commit leaves nothing
// written and is an ordinary DbError.
class SaveInDoubt : public suite::db::DbError {
public:
    using suite::db::DbError::DbError;
};
// Commits a save's transaction; a commit cut off by a lost connection is
// thrown as SaveInDoubt.
void commitSave(suite::db::Transaction& tx);
// The same after the save's last statements, sent with the commit (on a
// server in one round trip); returns their rows.
QList<suite::db::RecordSet> commitSaveAfter(suite::db::Transaction& tx, const QList<suite::db::Statement>& statements);

// Whether a failure leaves the outcome of a save unknown (SaveInDoubt).
bool outcomeUnknown(const std::exception& failure);

// What a look-up after an uncertain failure found.
enum class SaveOutcome { Landed, NotLanded, StillUnknown };
struct SaveLookUp {
    SaveOutcome outcome = SaveOutcome::StillUnknown;
    QString reference; // when it landed
};
// Opens a new session when the old one is gone and looks the identity up.
SaveLookUp lookUpSave(suite::db::Connection& c, const QString& token);

// After a failed save whose outcome is unknown: looks the identity up and
// tells the user what became of the save. `savedAs` starts the sentence that
// names a save that went through ("The charges were saved under slip "),
// the reference ends it. Returns nothing, and shows nothing, for a failure
// whose outcome is known: the caller shows its own error box.
std::optional<SaveLookUp> explainFailedSave(QWidget* parent, suite::db::Connection& c, const QString& token,
                                            const std::exception& failure, const QString& savedAs);

} // namespace dietary
