/*
 * Creates the Qt application and names it, then returns the result of dietary::runProgram() as the
 * exit code.
 */
#include "app/ProgramMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("dietary"));
    QApplication::setOrganizationName(QStringLiteral("dietary"));
    QApplication::setQuitOnLastWindowClosed(true);
    return dietary::runProgram();
}
