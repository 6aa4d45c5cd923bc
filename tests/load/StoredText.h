#pragma once
// What a save wrote, read back from the database itself: every row of every
// table is kept between two looks, and the text cells that are new or changed
// since the last look are handed out. What the database held at the first
// look tells copied names, codes and flags apart from new text.
#include "suite/db/Connection.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QStringList>
#include <QVector>

namespace load_tests {

struct WrittenText {
    QString table;
    QString column;
    QString value;
};

class StoredText {
public:
    explicit StoredText(suite::db::Connection& connection);

    // The tables of the database, as its catalogue lists them.
    QStringList tables();

    // The text written since the previous call (the first call only reads).
    QVector<WrittenText> written();

    // How many looks found something written.
    int looksWithWrites() const { return m_reads; }

    // Whether the first look found `value` in that column, or anywhere.
    bool heldAtStart(const QString& table, const QString& column, const QString& value) const
    {
        return m_known.contains(table + QLatin1Char('.') + column.toLower() + QLatin1Char('=') + value);
    }
    bool heldAnywhereAtStart(const QString& value) const { return m_known.contains(value); }

private:
    // The tables written since the last look; cheap when nothing was.
    QStringList writtenTables();

    using Rows = QMultiHash<QString, QVariantList>; // by all of a row's values
    suite::db::Connection& m_c;
    QStringList m_tables;
    QString m_markQuery;
    QString m_mark;
    QHash<QString, QString> m_tableMarks;
    bool m_read = false;
    int m_reads = 0;
    QHash<QString, Rows> m_seen;
    QSet<QString> m_known; // the text of the first look: values, and table.column=value
};

} // namespace load_tests
