#include "app/AreaRegistration.h"

namespace dietary::test {

// The main-window programs link the whole application and register every area,
// as the program does.
void registerTestedAreas()
{
    registerAreas();
}

} // namespace dietary::test
