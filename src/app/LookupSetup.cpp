#include "core/Program.h"
#include "app/frmDietary.h"
#include "lookups/clsDietSearcher.h"

// Hands the hospital name and the login connection to the lookup facade.
void frmDietary::setUpLookups()
{
    clsDietSearcher& searcher = dietary::objDietSearcher();
    searcher.Hospital(dietary::session().strHospitalName);
    searcher.Initialize_Classes();
    searcher.InitConnection(dietary::session().objCurrentUser->SQLConnection());
}
