#include "core/ChargeComponents.h"

#include "core/Program.h"

namespace charges {

namespace {
Tarquil::clsCodeSearch& codeSearchOf(std::shared_ptr<Tarquil::clsCodeSearch>& instance)
{
    if (!instance)
        instance = std::make_shared<Tarquil::clsCodeSearch>();
    if (!instance->Connection)
        instance->Connection = dietary::objCurrentUser ? dietary::objCurrentUser->SQLConnection() : nullptr;
    return *instance;
}
} // namespace

Tarquil::clsCodeSearch& codeSearch() { return codeSearchOf(dietary::objCodeSearch); }
Tarquil::clsCodeSearch& codeSearch2() { return codeSearchOf(dietary::objCodeSearch2); }

Sorvanel::clsDrug& drugComponent()
{
    if (!dietary::objDrug)
        dietary::objDrug = std::make_shared<Sorvanel::clsDrug>();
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
