/*
 * Finds a dosage by its code, or lets the user choose one when the text is no exact code.
 * searchDosage tries findExact first; only with SearchMode on, and only when findByPrefix has a
 * row to offer, does it open the pick list. The chosen code goes through findExact again, so
 * DosageRecord is filled in one place.
 */
#include "suite/components/DosageSearch.h"
#include "suite/components/CodePickList.h"
#include "suite/components/SuiteComponents.h"

namespace Tarquil {

namespace dosage {

bool findExact(suite::db::Connection& connection, const QString& code, DosageSearchRecord& record)
{
    const auto rs = connection.query(
        QStringLiteral("SELECT DosageID, Dosage, Frequency FROM BUILD_FILE..tbCoDosage WHERE UPPER(DosageID) = UPPER(?)"),
        {code.trimmed()});
    // Codes that differ only in case, such as "od" and "OD", would both match; that counts as not
    // found and leaves `record` as it was.
    if (rs.recordCount() != 1)
        return false;
    record = {rs.text(QStringLiteral("DosageID")), rs.text(QStringLiteral("Dosage")),
              rs.text(QStringLiteral("Frequency")).trimmed()};
    return true;
}

QVector<QStringList> findByPrefix(suite::db::Connection& connection, const QString& text)
{
    // Wildcards in the typed text are escaped, so "5%" finds what begins with those two
    // characters. Empty text becomes "%" alone and lists the first 200 dosages.
    const QString prefix = suite::db::Connection::escapeLike(text.trimmed()) + QLatin1Char('%');
    const auto rs = connection.query(
        QStringLiteral("SELECT DosageID, Dosage, Frequency FROM BUILD_FILE..tbCoDosage "
                       "WHERE UPPER(DosageID) LIKE UPPER(?) ESCAPE '\\' OR UPPER(Dosage) LIKE UPPER(?) ESCAPE '\\' "
                       "ORDER BY Dosage, DosageID LIMIT 200"),
        {prefix, prefix});
    QVector<QStringList> rows;
    for (int r = 0; r < rs.recordCount(); ++r)
        rows.push_back({rs.textAt(r, QStringLiteral("DosageID")), rs.textAt(r, QStringLiteral("Dosage")),
                        rs.textAt(r, QStringLiteral("Frequency"))});
    return rows;
}

} // namespace dosage

bool clsCodeSearch::searchDosage(const QString& text)
{
    if (!Connection)
        throw suite::db::DbError(QStringLiteral("The code search has no database connection."));
    // Emptied first, so a failed or cancelled search does not leave the previous dosage behind.
    DosageRecord = {};
    if (!text.trimmed().isEmpty() && dosage::findExact(*Connection, text, DosageRecord))
        return true;
    if (!SearchMode || dosage::findByPrefix(*Connection, text).isEmpty())
        return false;
    const QString code = suite::components::CodePickList::pick(
        QStringLiteral("frmCodeSearch"), QStringLiteral("Dosage"),
        {QStringLiteral("Code"), QStringLiteral("Dosage"), QStringLiteral("Frequency")},
        [this](const QString& t) { return dosage::findByPrefix(*Connection, t); }, text.trimmed());
    return !code.isEmpty() && dosage::findExact(*Connection, code, DosageRecord);
}

} // namespace Tarquil
