/*
 * Looks up codes through one stored procedure per class, described by the Definition that class
 * passes to the base constructor. Validate and FillUpProperty both query in record mode and copy
 * row 0 into m_record. SearchCount and SearchQuery only build commands for a caller to run.
 * SearchCount uses the criterion kept by Validate, so Validate has to come first.
 */
#include "lookups/clsCodeLookups.h"

using suite::db::RecordSet;

clsCodeLookup::clsCodeLookup(Definition definition) : m_def(std::move(definition)) {}

RecordSet clsCodeLookup::runRecordMode(const QString& text) const
{
    return LookupCommand::code(m_def.procedure, SearchModes::smRecord, text).run(lookups::requireConnection(m_connection));
}

void clsCodeLookup::loadFirstRow(const RecordSet& rs)
{
    // The record has the same columns at every load: each value is written
    // in its place, by the column's place in the result.
    for (const QString& column : m_def.recordColumns) {
        // A negative index means the result lacks the column; the property then becomes empty
        // instead of keeping the previous record's value.
        const int i = rs.indexOf(column);
        m_record[column] = i >= 0 ? RecordSet::displayText(rs.valueAt(0, i)) : QString();
    }
}

bool clsCodeLookup::Validate(const QString& Criteria)
{
    // Stored before the query, so the criterion changes even when nothing is found or the query
    // throws.
    m_criteria = Criteria;
    const RecordSet rs = runRecordMode(Criteria);
    const int rows = rs.recordCount();
    // With two matching rows a diet is found and row 0 is loaded, while a diet type counts as not
    // found.
    const bool found = m_def.foundOnSeveralRows ? rows >= 1 : rows == 1;
    // The record is the first row of the record mode for the criterion:
    // taken from this same result instead of asking again.
    if (found)
        loadFirstRow(rs);
    return found;
}

bool clsCodeLookup::FillUpProperty(const QString& strItemID)
{
    // One row or more is enough here, whatever foundOnSeveralRows says, and m_criteria stays
    // untouched.
    const RecordSet rs = runRecordMode(strItemID);
    if (rs.isEmpty())
        return false;
    loadFirstRow(rs);
    return true;
}

LookupCommand clsCodeLookup::SearchCount() const
{
    return LookupCommand::code(m_def.procedure, SearchModes::smCount, m_criteria);
}

LookupCommand clsCodeLookup::SearchQuery() const
{
    return LookupCommand::code(m_def.procedure, SearchModes::smList, CriteriaPlaceholder);
}

clsDietSearch::clsDietSearch()
    : clsCodeLookup({station::spDiet_SearchDiet, QStringLiteral("Diet"),
                     {QStringLiteral("DietID"), QStringLiteral("Diet"), QStringLiteral("Remark"),
                      QStringLiteral("DietTypeID"), QStringLiteral("Classification"), QStringLiteral("Status")},
                     true})
{
}

clsDietType::clsDietType()
    : clsCodeLookup({station::spDiet_SearchDietType, QStringLiteral("Diet Types "),
                     {QStringLiteral("DietTypeID"), QStringLiteral("DietType")}, false})
{
}

clsDietRoomClass::clsDietRoomClass()
    : clsCodeLookup({station::spDiet_SearchDietRoomClass, QStringLiteral("Diet Room Class "),
                     {QStringLiteral("DietRoomClassID"), QStringLiteral("DietRoomClass")}, false})
{
}

clsDietClass::clsDietClass()
    : clsCodeLookup({station::spDiet_SearchDietClass, QStringLiteral("Diet Class "),
                     {QStringLiteral("DietClassID"), QStringLiteral("DietClass")}, false})
{
}
