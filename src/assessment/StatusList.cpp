/*
 * Reads a status query into typed rows, giving each column the kind that decides how it is shown.
 */
#include "assessment/StatusList.h"

namespace charges {

StatusList StatusList::read(suite::db::Connection& c, const QString& sql, const QVariantList& params)
{
    using K = Kind;
    // Matched by position to the Column enum, so both must change together: the sixth kind,
    // Number, is Qty.
    static const QList<Kind> kinds{K::Text,  K::Text,  K::Text, K::Text, K::Text, K::Number,
                                   K::Money, K::Date, K::Text, K::Text, K::Text, K::Whole};
    static_assert(ColumnCount == 12);
    return StatusList(TypedRows::read(c, sql, params, kinds));
}

} // namespace charges
