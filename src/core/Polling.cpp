#include "core/Polling.h"
#include "core/AppErrors.h"
#include "core/Program.h"
#include "core/Shell.h"

namespace dietary {

namespace {

struct Outage {
    QSet<QString> failing;
    bool boxOpen = false;
};

Outage& outage()
{
    // The reset hook is registered once, on the first call, so a program reset also forgets a
    // running outage.
    static Outage state;
    static const bool resetsWithTheProgram = [] {
        onProgramReset([] { state = Outage{}; });
        return true;
    }();
    Q_UNUSED(resetsWithTheProgram);
    return state;
}

} // namespace

bool mayPoll()
{
    if (const Shell* s = shell(); s && s->isLocked())
        return false;
    return session().objCurrentUser && !session().objCurrentUser->EmployeeCode().isEmpty()
           && session().objCurrentUser->SQLConnection();
}

void pollFailed(const QString& tick, const QString& description, const QString& where, int line)
{
    Outage& o = outage();
    // Must be read before the insert, after which the set is never empty.
    const bool firstOfOutage = o.failing.isEmpty();
    o.failing.insert(tick);
    // boxOpen covers a case the set misses: if every tick recovers while the box is up, the set is
    // empty and the next failure would count as a first one.
    if (!firstOfOutage || o.boxOpen)
        return;
    // Ticks go on firing while the box waits for the user.
    o.boxOpen = true;
    ShowApplicationError(description, where, line);
    o.boxOpen = false;
}

void pollSucceeded(const QString& tick) { outage().failing.remove(tick); }

QSet<QString> failingPolls() { return outage().failing; }

} // namespace dietary
