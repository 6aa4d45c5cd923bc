/*
 * Hands out the code search, drug and drug list components, creating each on first use and keeping
 * it in a dietary global, so callers share one instance. A connection that is already set is kept.
 */
#include "charges/ChargeComponents.h"

#include "core/Program.h"

namespace charges {

Tarquil::clsCodeSearch& codeSearch()
{
    if (!dietary::objCodeSearch)
        dietary::objCodeSearch = std::make_shared<Tarquil::clsCodeSearch>();
    if (!dietary::objCodeSearch->Connection)
        dietary::objCodeSearch->Connection = dietary::objCurrentUser ? dietary::objCurrentUser->SQLConnection() : nullptr;
    return *dietary::objCodeSearch;
}

Sorvanel::clsDrug& drugComponent()
{
    if (!dietary::objDrug)
        dietary::objDrug = std::make_shared<Sorvanel::clsDrug>();
    // Tested on each call, so a component first fetched without a current user comes back
    // unconnected and picks up the login's connection later.
    if (!dietary::objDrug->connection() && dietary::objCurrentUser)
        dietary::objDrug->useConnection(dietary::objCurrentUser->SQLConnection());
    return *dietary::objDrug;
}

Quentari::clsListDrugs& drugList()
{
    if (!dietary::objListDrugs)
        dietary::objListDrugs = std::make_shared<Quentari::clsListDrugs>();
    if (!dietary::objListDrugs->connection() && dietary::objCurrentUser)
        dietary::objListDrugs->useConnection(dietary::objCurrentUser->SQLConnection());
    return *dietary::objListDrugs;
}

} // namespace charges
