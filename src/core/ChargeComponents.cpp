/*
 * Hands out the session's shared components, creating one on first use if the session has none
 * yet. A component without a connection is given the current user's on each call until it has one,
 * so a call made before sign-in does no lasting harm. A connection already set is left alone. The
 * references point to objects held by the session.
 */
#include "core/ChargeComponents.h"

#include "core/Program.h"

namespace charges {

namespace {
// Takes the session's own pointer by reference, so an instance created here is stored there and
// found by the next call.
Tarquil::clsCodeSearch& codeSearchOf(std::shared_ptr<Tarquil::clsCodeSearch>& instance)
{
    if (!instance)
        instance = std::make_shared<Tarquil::clsCodeSearch>();
    if (!instance->Connection)
        instance->Connection = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->SQLConnection() : nullptr;
    return *instance;
}
} // namespace

Tarquil::clsCodeSearch& codeSearch() { return codeSearchOf(dietary::session().objCodeSearch); }
Tarquil::clsCodeSearch& codeSearch2() { return codeSearchOf(dietary::session().objCodeSearch2); }

Sorvanel::clsDrug& drugComponent()
{
    if (!dietary::session().objDrug)
        dietary::session().objDrug = std::make_shared<Sorvanel::clsDrug>();
    if (!dietary::session().objDrug->connection() && dietary::session().objCurrentUser)
        dietary::session().objDrug->useConnection(dietary::session().objCurrentUser->SQLConnection());
    return *dietary::session().objDrug;
}

Quentari::clsListDrugs& drugList()
{
    if (!dietary::session().objListDrugs)
        dietary::session().objListDrugs = std::make_shared<Quentari::clsListDrugs>();
    if (!dietary::session().objListDrugs->connection() && dietary::session().objCurrentUser)
        dietary::session().objListDrugs->useConnection(dietary::session().objCurrentUser->SQLConnection());
    return *dietary::session().objListDrugs;
}

} // namespace charges
