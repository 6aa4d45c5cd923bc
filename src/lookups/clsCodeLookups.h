#pragma once
// The code lookups of the facade: diets (301), diet types (303), diet room
// classes (304) and diet classes (307). Each runs one STATION procedure in
// the record, count and list modes, keeps the last criterion it was given and
// holds the record of its last successful lookup, which a lookup that finds
// nothing leaves as it was.
#include "lookups/LookupCommand.h"

#include <QHash>

class clsCodeLookup {
public:
    struct Definition {
        LookupCommand::CodeSearch procedure; // station::spDiet_SearchX
        QString caption;            // SearchCaption
        QStringList recordColumns;  // record properties, read by column name
        bool foundOnSeveralRows;    // diets: one row or more; the others: exactly one
    };

    explicit clsCodeLookup(Definition definition);
    virtual ~clsCodeLookup() = default;
    clsCodeLookup(const clsCodeLookup&) = delete;
    clsCodeLookup& operator=(const clsCodeLookup&) = delete;

    // Connection (set)
    void setConnection(suite::db::ConnectionPtr connection) { m_connection = std::move(connection); }
    const suite::db::ConnectionPtr& connection() const { return m_connection; }

    // Keeps the criterion and, when the record mode finds it (by the
    // class's rule), loads the first row it returns. Database errors
    // propagate.
    bool Validate(const QString& Criteria);
    // Loads the record of a code (the first row of the record mode). A code
    // that has no row leaves the record unchanged and returns false.
    bool FillUpProperty(const QString& strItemID);

    LookupCommand SearchCount() const;  // the count command for SearchCriteria
    LookupCommand SearchQuery() const;  // the list command, with "##"
    QString SearchCaption() const { return m_def.caption; }
    QString SearchCriteria() const { return m_criteria; }

    // A record property by its column name; "" before the first lookup and
    // for a Null column.
    QString field(const QString& column) const { return m_record.value(column); }

protected:
    suite::db::RecordSet runRecordMode(const QString& text) const;
    void loadFirstRow(const suite::db::RecordSet& rs);

    Definition m_def;
    suite::db::ConnectionPtr m_connection;
    QString m_criteria;
    QHash<QString, QString> m_record;
};

class clsDietSearch : public clsCodeLookup {
public:
    clsDietSearch();
    QString DietID() const { return field(QStringLiteral("DietID")); }
    QString Diet() const { return field(QStringLiteral("Diet")); }
    QString Remark() const { return field(QStringLiteral("Remark")); }
    QString DietTypeID() const { return field(QStringLiteral("DietTypeID")); }
    QString Classification() const { return field(QStringLiteral("Classification")); }
    QString Status() const { return field(QStringLiteral("Status")); }
};

class clsDietType : public clsCodeLookup {
public:
    clsDietType();
    QString DietTypeID() const { return field(QStringLiteral("DietTypeID")); }
    QString DietType() const { return field(QStringLiteral("DietType")); }
};

class clsDietRoomClass : public clsCodeLookup {
public:
    clsDietRoomClass();
    QString DietRoomClassID() const { return field(QStringLiteral("DietRoomClassID")); }
    QString DietRoomClass() const { return field(QStringLiteral("DietRoomClass")); }
};

class clsDietClass : public clsCodeLookup {
public:
    clsDietClass();
    QString DietClassID() const { return field(QStringLiteral("DietClassID")); }
    QString DietClass() const { return field(QStringLiteral("DietClass")); }
};
