#include "core/frmDietary.h"

// Start-up step 10: hands the hospital name and the login connection to the
// lookup facade.
void frmDietary::setUpLookups()
{
}
