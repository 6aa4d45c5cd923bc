#pragma once
// The suite's components a form reaches through the program state, over the
// test's connection, as start-up creates them after the sign-in. For the test
// programs of the areas (it reaches the core's program state).
#include "core/Program.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/Connection.h"

namespace testing_support {

inline void createStartupComponents(const suite::db::ConnectionPtr& c)
{
    suite::components::registerOpenConnection(c);
    dietary::objPatientSearch = std::make_shared<Pindrosa::clsPatientSearch>();
    dietary::objPatientSearch->InitConnection(c, QString());
    dietary::objDrug = std::make_shared<Sorvanel::clsDrug>();
    dietary::objDrug->InitConnect(c->connectionString());
    dietary::objListDrugs2 = std::make_shared<Quentari::clsListDrugs>();
    dietary::objListDrugs2->InitConnection(c->connectionString());
    dietary::objCodeSearch2 = std::make_shared<Tarquil::clsCodeSearch>();
    dietary::objCodeSearch2->Connection = c;
    dietary::objKeyPress2 = std::make_shared<Ovalix::KeyPress>();
}

} // namespace testing_support
