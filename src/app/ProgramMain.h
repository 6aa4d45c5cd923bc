#pragma once

namespace dietary {

// The whole run of the program inside an existing QApplication: sign-in,
// the main window until it closes, and the release of every connection
// before the application object goes. Returns the exit status: 0 after a
// cancelled sign-in or a closed window, 1 when start-up failed.
int runProgram();

} // namespace dietary
