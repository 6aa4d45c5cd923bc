#pragma once
// The suite's components a form reaches through the program state, over the
// test's connection, as start-up creates them after the sign-in. For the test
// programs of the areas (it reaches the core's program state).
#include "core/Program.h"
#include "lookups/clsDietSearcher.h"
#include "suite/components/SuiteComponents.h"
#include "suite/db/Connection.h"

#include <QPointer>
#include <QWidget>

namespace testing_support {

inline void createStartupComponents(const suite::db::ConnectionPtr& c)
{
    suite::components::registerOpenConnection(c);
    dietary::session().objPatientSearch = std::make_shared<Pindrosa::clsPatientSearch>();
    dietary::session().objPatientSearch->InitConnection(c, QString());
    dietary::session().objDrug = std::make_shared<Sorvanel::clsDrug>();
    dietary::session().objDrug->InitConnect(c->connectionString());
    dietary::session().objListDrugs2 = std::make_shared<Quentari::clsListDrugs>();
    dietary::session().objListDrugs2->InitConnection(c->connectionString());
    dietary::session().objCodeSearch2 = std::make_shared<Tarquil::clsCodeSearch>();
    dietary::session().objCodeSearch2->Connection = c;
    dietary::session().objKeyPress2 = std::make_shared<Ovalix::KeyPress>();
}

// Everything start-up gives the forms after the sign-in: the lookup facade
// on the connection and every suite component, so any window can be opened.
inline void createEveryStartupComponent(const suite::db::ConnectionPtr& c)
{
    dietary::session().strVersion = dietary::programVersion();
    dietary::objDietSearcher().Initialize_Classes();
    dietary::objDietSearcher().InitConnection(c);
    createStartupComponents(c);
    dietary::session().objListDrugs = std::make_shared<Quentari::clsListDrugs>();
    dietary::session().objListDrugs->InitConnection(c->connectionString());
    dietary::session().objCodeSearch = std::make_shared<Tarquil::clsCodeSearch>();
    dietary::session().objCodeSearch->Connection = c;
    dietary::session().objKeyPress = std::make_shared<Ovalix::KeyPress>();
}

// Closes a window a test is done with. A window that refuses (the code-table
// editors close by their Close button only) is taken away all the same, so
// the next opening or the next test starts a fresh one.
inline void disposeWindow(QWidget* window)
{
    const QPointer<QWidget> guard(window);
    guard->close();
    if (guard && guard->isVisible()) {
        guard->hide();
        guard->deleteLater();
    }
}

} // namespace testing_support
