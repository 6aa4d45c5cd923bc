#include "core/frmDietary.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dietary"));
    QApplication::setOrganizationName(QStringLiteral("dietary"));
    QApplication::setQuitOnLastWindowClosed(true);

    frmDietary window;
    if (!window.Form_Load())
        return window.exitCode();
    window.showMaximized();
    return app.exec();
}
