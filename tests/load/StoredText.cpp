/*
 * Finds the text a save put into the database by comparing tables with copies kept from the
 * previous look. The constructor lists the tables and prepares change detection: a query giving
 * one mark per table on PostgreSQL, temporary triggers otherwise. Each look first narrows the
 * tables down to those that may have changed, then reads only these again and compares their rows.
 * The first look has nothing to compare with, so it fills the copies and the set of known texts
 * and returns an empty list. It must therefore come before the save under test.
 */
#include "StoredText.h"

#include <QDateTime>

namespace load_tests {

using suite::db::Connection;

namespace {

// A row as one string: equal rows, equal keys.
QString keyOf(const QVariantList& row)
{
    QString key;
    for (const QVariant& v : row) {
        // A null gets a mark of its own, so a row (null, "a") and a row ("", "a") have different
        // keys.
        if (v.isNull())
            key += QChar(0x1E);
        else if (v.typeId() == QMetaType::QDateTime)
            key += v.toDateTime().toString(Qt::ISODateWithMs);
        else
            key += v.toString();
        // The separator after each cell keeps the cell borders in the key: ("ab", "c") and ("a",
        // "bc") would otherwise be equal.
        key += QChar(0x1F);
    }
    return key;
}

// Numbers, dates, nulls and empty strings are not text here, so a change in such a cell is never
// reported.
bool isText(const QVariant& v) { return !v.isNull() && v.typeId() == QMetaType::QString && !v.toString().isEmpty(); }

} // namespace

// Table names below come from the catalogue, never from any input.
StoredText::StoredText(Connection& connection) : m_c(connection)
{
    // The list is taken once: a table created later is neither watched nor read.
    m_tables = tables();
    if (m_c.isPostgres()) {
        // A row written or rewritten carries the writing transaction's number
        // in xmin; a deleted one lowers the count.
        QStringList parts;
        // Each table yields its name and a mark such as "12:845", the row count and the highest
        // xmin; an empty table gives "0:0". Both halves are needed: one delete and one insert
        // leave the count at 12 but raise the xmin.
        for (const QString& table : m_tables)
            parts << QStringLiteral("SELECT '%1', count(*) || ':' || COALESCE(max(xmin::text::bigint), 0) FROM %1").arg(table);
        m_markQuery = parts.join(QStringLiteral(" UNION ALL "));
        return;
    }
    // Triggers of this session only (temporary objects, gone with it) note
    // each table it writes; the database file's schema stays as it is.
    m_c.execute(QStringLiteral("CREATE TEMP TABLE hostile_written (name TEXT PRIMARY KEY)"));
    // One trigger per table and event. The name is the primary key and the insert ignores
    // duplicates, so a hundred written rows leave a single note.
    for (const QString& table : m_tables)
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            m_c.execute(QStringLiteral("CREATE TEMP TRIGGER hostile_%1_%2 AFTER %1 ON main.%2 "
                                       "BEGIN INSERT OR IGNORE INTO hostile_written VALUES ('%2'); END")
                            .arg(QLatin1String(event), table));
}

QStringList StoredText::tables()
{
    // PostgreSQL names carry their schema, as in "schema.table", and the others stand alone. Both
    // forms go unchanged into the SELECT statements and the keys of m_seen.
    const auto rs = m_c.isPostgres()
        ? m_c.query(QStringLiteral("SELECT table_schema || '.' || table_name FROM information_schema.tables "
                                   "WHERE table_type = ? AND table_schema NOT IN (?, ?) ORDER BY 1"),
                    {QStringLiteral("BASE TABLE"), QStringLiteral("pg_catalog"), QStringLiteral("information_schema")})
        : m_c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE ? ORDER BY name"),
                    {QStringLiteral("table"), QStringLiteral("sqlite_%")});
    QStringList names;
    for (const auto& row : rs.rows())
        names << row.value(0).toString();
    return names;
}

QStringList StoredText::writtenTables()
{
    QStringList changed;
    if (m_c.isPostgres()) {
        // The next transaction number of the server: unchanged, nobody wrote.
        const QString mark = m_c.query(QStringLiteral("SELECT pg_snapshot_xmax(pg_current_snapshot())::text")).valueAt(0, 0).toString();
        if (mark == m_mark)
            return changed;
        m_mark = mark;
        const auto marks = m_c.query(m_markQuery);
        for (const auto& row : marks.rows()) {
            // A table not met before gets an empty mark here, which equals no real one, so the
            // first call reports every table.
            QString& seen = m_tableMarks[row.value(0).toString()];
            if (seen != row.value(1).toString())
                changed << row.value(0).toString();
            seen = row.value(1).toString();
        }
        return changed;
    }
    // Another session's commit is not seen by the triggers: read everything.
    const QString version = m_c.query(QStringLiteral("PRAGMA data_version")).valueAt(0, 0).toString();
    // data_version moves when another connection commits, not on this connection's own writes;
    // those are found through the triggers' notes. On the first call m_mark is empty, so all
    // tables count as changed.
    if (version != m_mark) {
        m_mark = version;
        changed = m_tables;
    } else {
        const auto names = m_c.query(QStringLiteral("SELECT name FROM hostile_written"));
        for (const auto& row : names.rows())
            changed << row.value(0).toString();
    }
    // The notes are dropped once handed out; otherwise the next look would report the same tables
    // again.
    if (!changed.isEmpty())
        m_c.execute(QStringLiteral("DELETE FROM hostile_written"));
    return changed;
}

QVector<WrittenText> StoredText::written()
{
    QVector<WrittenText> out;
    // This runs even before the first look, so that the marks start from the same state as the
    // copies.
    const QStringList changed = writtenTables();
    if (!m_read) {
        for (const QString& table : m_tables) {
            Rows& rows = m_seen[table];
            const auto rs = m_c.query(QStringLiteral("SELECT * FROM ") + table);
            for (const QVariantList& row : rs.rows()) {
                rows.insert(keyOf(row), row);
                for (int c = 0; c < row.size(); ++c)
                    if (isText(row[c])) {
                        // Two forms are kept: for column "Name" of table "t" holding "ABC", the
                        // plain "ABC" and "t.name=ABC". heldAtStart builds the second form in the
                        // same way, with the column in lower case.
                        m_known.insert(row[c].toString());
                        m_known.insert(table + QLatin1Char('.') + rs.columnNames().value(c).toLower() + QLatin1Char('=')
                                       + row[c].toString());
                    }
            }
        }
        m_read = true;
        return out;
    }
    if (!changed.isEmpty())
        ++m_reads;
    for (const QString& table : changed) {
        const auto rs = m_c.query(QStringLiteral("SELECT * FROM ") + table);
        Rows after;
        for (const QVariantList& row : rs.rows())
            after.insert(keyOf(row), row);
        // Rows that are gone and rows that came: an update is a pair of them,
        // matched on the most equal cells, so only the cells it changed count.
        const Rows& before = m_seen[table];
        // Counts are compared per key because equal rows can occur more than once: three before
        // and one after make two gone rows.
        QVector<QVariantList> gone;
        for (const QString& key : before.uniqueKeys())
            for (int n = before.count(key) - after.count(key); n > 0; --n)
                gone << before.value(key);
        for (const QString& key : after.uniqueKeys()) {
            const QVariantList row = after.value(key);
            for (int n = after.count(key) - before.count(key); n > 0; --n) {
                int best = -1, bestEqual = -1;
                for (int g = 0; g < gone.size(); ++g) {
                    int equal = 0;
                    for (int c = 0; c < row.size() && c < gone[g].size(); ++c)
                        equal += row[c] == gone[g][c] ? 1 : 0;
                    // Starting from -1 lets even a row with no equal cell be paired; on a tie the
                    // earlier gone row stays. With (1, "A", "x") gone and (1, "A", "y") new, two
                    // cells are equal and only "y" is reported.
                    if (equal > bestEqual) {
                        best = g;
                        bestEqual = equal;
                    }
                }
                // Taking the row out lets it serve one new row only. When none is left, the old
                // row is empty and all text cells of the new one count as written.
                const QVariantList old = best >= 0 ? gone.takeAt(best) : QVariantList();
                for (int c = 0; c < row.size(); ++c)
                    if (isText(row[c]) && !(c < old.size() && old[c] == row[c]))
                        out.push_back({table, rs.columnNames().value(c), row[c].toString()});
            }
        }
        // The new rows become the basis of the next look. `before` refers to this same entry, so
        // it must not be read after the move.
        m_seen[table] = std::move(after);
    }
    return out;
}

} // namespace load_tests
