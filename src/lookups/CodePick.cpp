/*
 * Counts a lookup's candidates on the session's search connection, and runs the pick-list window
 * modally to turn the user's choice into a code.
 */
#include "lookups/CodePick.h"
#include "core/Program.h"
#include "lookups/frmSearch.h"
#include "suite/ui/Dialogs.h"

#include <QLineEdit>

namespace lookups {
int candidateCount(const LookupCommand& countCommand)
{
    const suite::db::RecordSet rs = countCommand.run(requireConnection(dietary::session().dbSearchConnection));
    return rs.isEmpty() ? 0 : rs.valueAt(0, QStringLiteral("RecCount")).toInt();
}

bool pickCode(const QString& caption, const QString& criteria, const LookupCommand& listCommand,
              bool fillSearchBox, QString& pickedCode)
{
    // The window comes from instance() and not from a fresh construction, so caption, criteria and
    // query are set on each call before Form_Load.
    frmSearch& w = frmSearch::instance();
    w.blnSearchRemarks = false;
    w.setSearchCaption(caption);
    w.setCriteria(criteria);
    w.setQuery(listCommand);
    w.Form_Load(fillSearchBox ? std::optional<QString>(criteria) : std::nullopt);
    suite::ui::execModal(&w);
    // On cancel, pickedCode keeps the caller's value.
    if (!w.Valid())
        return false;
    pickedCode = w.ResultCode();
    return true;
}
} // namespace lookups
