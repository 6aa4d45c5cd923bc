#include "app/ProgramMain.h"
#include "app/AreaRegistration.h"
#include "app/frmDietary.h"
#include "core/Program.h"
#include "suite/ui/Captions.h"

#include <QApplication>
#include <QScreen>

namespace dietary {

int runProgram()
{
    registerAreas();
    suite::ui::nameControlsOfEveryWindow();
    int status = 0;
    {
        frmDietary window;
        if (!window.Form_Load()) {
            status = window.exitCode();
        } else {
            // Fill the screen even where no window manager maximises for us.
            if (const QScreen* screen = window.screen())
                window.setGeometry(screen->availableGeometry());
            window.showMaximized();
            status = QApplication::exec();
        }
    }
    // Connections are closed and released while the database layer (and the
    // application object it lives in) is still there to close them.
    resetProgramState();
    return status;
}

} // namespace dietary
