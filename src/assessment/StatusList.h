#pragma once
// The assessment status list as the statement gave it, one typed line per
// assessment line, so that a list of every line ever assessed is read and
// shown without a value object per cell. Columns by position, as the status
// form reads them.
#include "core/TypedRows.h"

namespace charges {

class StatusList : public dietary::TypedRows {
public:
    // The status query's columns, in its order.
    enum Column { IdNum, PatientName, Dept, Description, RefNum, Qty, Amount, TransDate, Status, UserID, HospNum, EntryID, ColumnCount };

    // Runs `sql`, a status query with the columns above, and keeps its rows:
    // an amount shown as money ("0.00"), a quantity as a plain number, the
    // date as mm/dd/yyyy with its time when it has one.
    static StatusList read(suite::db::Connection& c, const QString& sql, const QVariantList& params);

private:
    explicit StatusList(TypedRows rows) : TypedRows(std::move(rows)) {}
};

} // namespace charges
