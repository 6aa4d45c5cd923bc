/*
 * Looks up one record by code or name and stores it in the member that belongs to its kind. Dosage
 * goes to its own search, and civil status is answered from a fixed list in memory. The other
 * kinds share one path: a KindQuery supplies the table and columns, an exact code match is tried
 * first, then a pick list of prefix matches, and the picked code is read back as a full record. A
 * false result with Cancelled set means the user closed the list; without it, nothing was found.
 */
#include "suite/components/CodeSearch.h"

#include "suite/components/CodePickList.h"
#include "suite/db/DbError.h"

#include <cmath>

namespace Tarquil {

namespace {

// A rate as plain number text: 150, 172.5, 0.
QString plainNumber(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("0");
    // Two decimals are always written, so the trimming stops at the point and leaves whole digits
    // alone: 172.50 becomes 172.5, and 100.00 becomes 100, not 1. A value such as -0.001 rounds to
    // -0.00 and ends as "-0", hence the last test.
    QString text = QString::number(std::round(v.toDouble() * 100.0) / 100.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// These texts are put straight into the SQL, so they must stay constants from this code; values
// from the user are bound through "?". The second column of `select` is the description shown in
// the pick list.
struct KindQuery {
    QString caption;
    QString select;     // columns: code, name, then the record's own
    QString from;
    QString codeColumn;
    QString nameColumn;
    QString extraWhere; // "" or a predicate with one "?" (the department)
};

// The position is the code: 0 is CHILD, 2 is MARRIED. Inserting or reordering entries would change
// the meaning of codes already handed out, so a new one belongs at the end.
const QStringList& civilStatuses()
{
    static const QStringList s{QStringLiteral("CHILD"),     QStringLiteral("SINGLE"),   QStringLiteral("MARRIED"),
                               QStringLiteral("WIDOW"),     QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED"),
                               QStringLiteral("WIDOWER"),   QStringLiteral("ANULLED")};
    return s;
}

} // namespace

QString OtherRevenueRec::rate(QChar roomClass) const
{
    // Upper and lower case count alike; a class outside A to H gets the rate "0".
    switch (roomClass.toUpper().unicode()) {
    case 'A': return RateA;
    case 'B': return RateB;
    case 'C': return RateC;
    case 'D': return RateD;
    case 'E': return RateE;
    case 'F': return RateF;
    case 'G': return RateG;
    case 'H': return RateH;
    default: return QStringLiteral("0");
    }
}

bool clsCodeSearch::SearchListing(const QString& criteria, int kind)
{
    // Cleared first, so that a cancel in an earlier search isn't read as one in this search.
    Cancelled = false;
    const QString text = criteria.trimmed();
    if (kind == Dosage)
        return searchDosage(criteria);

    if (kind == CivilStatus) {
        QVector<QStringList> rows;
        for (int i = 0; i < civilStatuses().size(); ++i) {
            const QString code = QString::number(i);
            // A full code or name wins at once, even if longer names begin the same way: "widow"
            // returns code 3 without offering WIDOWER. "wid" matches neither in full and collects
            // both for the list.
            if (code == text || civilStatuses()[i].compare(text, Qt::CaseInsensitive) == 0) {
                CivilStatusRecord = {code, civilStatuses()[i]};
                return true;
            }
            if (text.isEmpty() || civilStatuses()[i].startsWith(text, Qt::CaseInsensitive))
                rows.append({code, civilStatuses()[i]});
        }
        if (rows.isEmpty())
            return false;
        // This finder ignores what is typed, so the rows stay as collected above.
        const QString code = suite::components::CodePickList::pick(
            QStringLiteral("frmCodeSearch"), QStringLiteral("Civil Status"), {QStringLiteral("Code"), QStringLiteral("Civil Status")},
            [rows](const QString&) { return rows; }, text);
        // The empty case needs its own test, since toInt() turns "" into 0, which is the code of
        // CHILD.
        const int picked = code.isEmpty() ? -1 : code.toInt();
        if (picked < 0 || picked >= civilStatuses().size()) {
            Cancelled = true;
            return false;
        }
        CivilStatusRecord = {code, civilStatuses()[picked]};
        return true;
    }

    // Civil status has returned by now and so works without a connection.
    if (!Connection)
        throw suite::db::DbError(QStringLiteral("The code search has no connection."));
    KindQuery q;
    switch (kind) {
    case Address:
        q = {QStringLiteral("Towns"), QStringLiteral("ZipCode, Town, Province"), QStringLiteral("BUILD_FILE..tbCoTown"),
             QStringLiteral("ZipCode"), QStringLiteral("Town"), {}};
        break;
    case Doctor:
        q = {QStringLiteral("Doctors"), QStringLiteral("DoctorID, LastName || ', ' || COALESCE(FirstName, '') AS DoctorName, LastName, FirstName"),
             QStringLiteral("BUILD_FILE..tbCoDoctor"), QStringLiteral("DoctorID"), QStringLiteral("LastName"), {}};
        break;
    case Company:
        q = {QStringLiteral("Companies"), QStringLiteral("CompanyID, Company"), QStringLiteral("BUILD_FILE..tbCoCompany"),
             QStringLiteral("CompanyID"), QStringLiteral("Company"), {}};
        break;
    case OtherRevenue:
        // With a blank OtherSectionID the items of all departments are searched; otherwise the
        // extra predicate limits every query below to that one.
        q = {QStringLiteral("Items"),
             QStringLiteral("ItemID, OtherRevenue, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH"),
             QStringLiteral("BUILD_FILE..tbCoOtherRevenue"), QStringLiteral("ItemID"), QStringLiteral("OtherRevenue"),
             OtherSectionID.trimmed().isEmpty() ? QString() : QStringLiteral("UPPER(RevenueID) = UPPER(?)")};
        break;
    default:
        return false;
    }
    QVariantList scope;
    QString where;
    // `where` holds one "?" exactly when `scope` holds one value. The queries place it after their
    // other conditions, so `scope` must come last in the bound values too.
    if (!q.extraWhere.isEmpty()) {
        where = QStringLiteral(" AND ") + q.extraWhere;
        scope << OtherSectionID.trimmed();
    }

    // Writes only the record of the current kind; those of other kinds keep what an earlier search
    // left there.
    auto fill = [&](const suite::db::RecordSet& rs, int r) {
        switch (kind) {
        case Address:
            AddressRecord = {rs.textAt(r, QStringLiteral("ZipCode")), rs.textAt(r, QStringLiteral("Town")),
                             rs.textAt(r, QStringLiteral("Province"))};
            break;
        case Doctor:
            DoctorRecord = {rs.textAt(r, QStringLiteral("DoctorID")), rs.textAt(r, QStringLiteral("LastName")),
                            rs.textAt(r, QStringLiteral("FirstName"))};
            break;
        case Company:
            CompanyRecord = {rs.textAt(r, QStringLiteral("CompanyID")), rs.textAt(r, QStringLiteral("Company"))};
            break;
        case OtherRevenue: {
            OtherRevenueRec rec;
            rec.ResultCode = rs.textAt(r, QStringLiteral("ItemID"));
            rec.OtherRevenue = rs.textAt(r, QStringLiteral("OtherRevenue"));
            // The order must follow the letters, because the column name is built from the index:
            // k = 2 reads RateC into rec.RateC.
            QString* rates[] = {&rec.RateA, &rec.RateB, &rec.RateC, &rec.RateD, &rec.RateE, &rec.RateF, &rec.RateG, &rec.RateH};
            for (int k = 0; k < 8; ++k)
                *rates[k] = plainNumber(rs.valueAt(r, QStringLiteral("Rate") + QChar('A' + k)));
            OtherRevenueRecord = rec;
            break;
        }
        default:
            break;
        }
    };

    // Only a single match is taken directly. None or several lead on to the list, and an empty
    // text goes there at once.
    if (!text.isEmpty()) {
        const auto exact = Connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE UPPER(%3) = UPPER(?)%4")
                                                 .arg(q.select, q.from, q.codeColumn, where),
                                             QVariantList{text} + scope);
        if (exact.recordCount() == 1) {
            fill(exact, 0);
            return true;
        }
    }
    // The same pattern is bound twice, for the code and for the name. At most 200 rows come back,
    // so a longer table is reached by typing more.
    const QString listSql = QStringLiteral("SELECT %1 FROM %2 WHERE (UPPER(%3) LIKE UPPER(?) ESCAPE '\\' OR UPPER(%4) LIKE UPPER(?) "
                                           "ESCAPE '\\')%5 ORDER BY %4, %3 LIMIT 200")
                                .arg(q.select, q.from, q.codeColumn, q.nameColumn, where);
    // Captures locals by reference, which holds because pick returns before this method does. The
    // "%" stands only at the end, so it matches beginnings: "san" finds names that start with it.
    const auto find = [&](const QString& t) {
        const QString pattern = suite::db::Connection::escapeLike(t.trimmed()) + QLatin1Char('%');
        const auto rs = Connection->query(listSql, QVariantList{pattern, pattern} + scope);
        QVector<QStringList> rows;
        for (int r = 0; r < rs.recordCount(); ++r)
            rows.append({rs.textAt(r, q.codeColumn), rs.rows()[r].value(1).toString()});
        return rows;
    };
    // Asked once beforehand, so that a text without matches returns false and opens no window. The
    // dialog runs the query again for itself.
    if (find(text).isEmpty())
        return false;
    const QString code = suite::components::CodePickList::pick(QStringLiteral("frmCodeSearch"), q.caption,
                                                               {QStringLiteral("Code"), QStringLiteral("Description")}, find, text);
    if (code.isEmpty()) {
        Cancelled = true;
        return false;
    }
    // The list carries only code and description, so the whole record is read now. The code came
    // from the table itself and is compared as it stands, without UPPER.
    const auto picked = Connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4").arg(q.select, q.from, q.codeColumn, where),
                                          QVariantList{code} + scope);
    // The record can have gone between listing and picking; that counts as not found, not as
    // cancelled.
    if (picked.isEmpty())
        return false;
    fill(picked, 0);
    return true;
}

} // namespace Tarquil
