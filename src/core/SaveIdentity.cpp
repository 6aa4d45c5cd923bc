/*
 * Marks each save with a token in tbDietSaveIdentity, so that a commit cut off midway can be
 * settled afterwards. Inside its transaction a save calls requireNotSavedYet, writes its rows,
 * adds the token by recordSave or recordSaveStatement, and ends with commitSave or
 * commitSaveAfter. If that throws SaveInDoubt, explainFailedSave has lookUpSave search for the
 * token: its row shares the save's transaction, so finding it means the save landed.
 */
#include "core/SaveIdentity.h"

#include "suite/db/Connection.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"

#include <QUuid>

namespace dietary {

using suite::db::Connection;
using suite::db::DbError;

QString newSaveToken() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

std::optional<QString> savedReference(Connection& c, const QString& token)
{
    const auto rs = c.query(QStringLiteral("SELECT Reference FROM STATION..tbDietSaveIdentity WHERE SaveToken = ?"), {token});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.textAt(0, QStringLiteral("Reference"));
}

void requireNotSavedYet(Connection& c, const QString& token)
{
    if (token.isEmpty())
        return;
    if (const auto earlier = savedReference(c, token))
        throw AlreadySaved(*earlier);
}

namespace {
// The common head of both inserts; its trailing space lets VALUES or SELECT follow directly.
const QString kRecordSave = QStringLiteral("INSERT INTO STATION..tbDietSaveIdentity (SaveToken, Reference, SavedAt) ");
}

void recordSave(Connection& c, const QString& token, const QString& reference)
{
    if (token.isEmpty())
        return;
    c.execute(kRecordSave + QStringLiteral("VALUES (?, ?, srv_now())"), {token, reference});
}

suite::db::Statement recordSaveStatement(const QString& token, const QString& query, const QString& column)
{
    // Names cannot be bound as parameters, so query and column are spliced into the text and must
    // be the program's own names: slip and Ref give "SELECT ?, slip.Ref, srv_now() FROM slip". It
    // writes one row per row of the query, so an empty query records no token.
    return {kRecordSave + QStringLiteral("SELECT ?, %1.%2, srv_now() FROM %1").arg(query, column), {token}};
}

namespace {
// A commit cut off by a lost connection may or may not have landed.
template <typename Commit>
auto inDoubtIfLost(const Commit& commit)
{
    try {
        return commit();
    } catch (const SaveInDoubt&) {
        // SaveInDoubt is itself a DbError, so it has to be caught first; the handler below could
        // otherwise wrap it again.
        throw;
    } catch (const DbError& e) {
        if (e.connectionLost())
            throw SaveInDoubt(e.description(), e.failure());
        throw;
    }
}
} // namespace

QList<suite::db::RecordSet> commitSaveAfter(suite::db::Transaction& tx, const QList<suite::db::Statement>& statements)
{
    // The statements run inside the guarded call, so a connection lost while they run counts as in
    // doubt too.
    return inDoubtIfLost([&] { return tx.commitAfter(statements); });
}

void commitSave(suite::db::Transaction& tx)
{
    inDoubtIfLost([&] { tx.commit(); });
}

bool outcomeUnknown(const std::exception& failure) { return dynamic_cast<const SaveInDoubt*>(&failure) != nullptr; }

SaveLookUp lookUpSave(Connection& c, const QString& token)
{
    // With no token or no working session there is nothing to ask, and the default result says
    // StillUnknown.
    if (token.isEmpty() || !c.reconnectIfBroken())
        return {};
    try {
        if (const auto reference = savedReference(c, token))
            return {SaveOutcome::Landed, *reference};
        return {SaveOutcome::NotLanded, QString()};
    } catch (const DbError&) {
        // A look-up that fails proves nothing about the save, so it must not be reported as
        // NotLanded.
        return {};
    }
}

std::optional<SaveLookUp> explainFailedSave(QWidget* parent, Connection& c, const QString& token,
                                            const std::exception& failure, const QString& savedAs)
{
    if (!outcomeUnknown(failure))
        return std::nullopt;
    const SaveLookUp found = lookUpSave(c, token);
    const QString title = QStringLiteral("Message");
    switch (found.outcome) {
    case SaveOutcome::Landed:
        suite::ui::message(QStringLiteral("The connection to the database was lost as the save ended, but the save went "
                                          "through. ")
                               + savedAs + found.reference + QLatin1Char('.'),
                           QMessageBox::Ok, title, QMessageBox::Information, parent);
        break;
    case SaveOutcome::NotLanded:
        suite::ui::message(QStringLiteral("The connection to the database was lost and the save did not go through: "
                                          "nothing was saved. You can save again."),
                           QMessageBox::Ok, title, QMessageBox::Warning, parent);
        break;
    case SaveOutcome::StillUnknown:
        suite::ui::message(QStringLiteral("The connection to the database was lost, and whether the save went through "
                                          "cannot be told while the database does not answer. Save again once it "
                                          "answers: a save that went through is not saved twice."),
                           QMessageBox::Ok, title, QMessageBox::Warning, parent);
        break;
    }
    return found;
}

} // namespace dietary
