/*
 * Starts the Qt application, then loads and shows the main window. The event loop runs only when
 * Form_Load succeeds; otherwise the process ends with the window's own exit code.
 */
#include "core/frmDietary.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dietary"));
    QApplication::setOrganizationName(QStringLiteral("dietary"));
    QApplication::setQuitOnLastWindowClosed(true);

    frmDietary window;
    if (!window.Form_Load())
        return window.exitCode();
    // Fill the screen even where no window manager maximises for us.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
