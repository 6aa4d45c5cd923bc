// dietary-setup: creates the Dietary tables on a hospital's own database
// server (or in a SQLite file), either empty but for a first supervisor or
// filled with the demo hospital.
//
//   dietary-setup --demo  DATABASE
//   dietary-setup --empty DATABASE --hospital NAME [--address TEXT] --admin CODE
//                 [--last-name NAME] [--first-name NAME]
//
// DATABASE is a postgresql:// address (the database must exist; the schemas
// are created in it) or a SQLite file path. The first user's password and the
// supervisor password are asked for on the terminal, or read from
// DIETARY_SETUP_PASSWORD and DIETARY_SETUP_SUPERVISOR_PASSWORD.
#include "db/DemoHospital.h"
#include "db/Installation.h"
#include "db/Schema.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <QCoreApplication>
#include <QDate>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: dietary-setup --demo DATABASE\n"
                 "       dietary-setup --empty DATABASE --hospital NAME [--address TEXT] --admin CODE\n"
                 "                     [--last-name NAME] [--first-name NAME]\n");
    return 2;
}

// A secret from the environment, else typed on the terminal without echo.
QString secret(const char* variable, const char* prompt)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    std::fprintf(stderr, "%s: ", prompt);
    termios old{};
    const bool tty = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &old) == 0;
    if (tty) {
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    return QString::fromStdString(line);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2 || (args[0] != QLatin1String("--demo") && args[0] != QLatin1String("--empty")))
        return usage();
    const bool demo = args[0] == QLatin1String("--demo");
    const QString target = args[1];
    auto option = [&](const char* name) {
        const int i = args.indexOf(QString::fromLatin1(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };

    try {
        auto connection = suite::db::Connection::open(target);
        if (dbsetup::hasInstallation(*connection)) {
            std::fprintf(stderr, "%s already holds the Dietary tables; nothing was changed.\n",
                         qPrintable(connection->connectionString()));
            return 1;
        }
        if (demo) {
            dbsetup::createSchema(*connection);
            dbsetup::fillHospital(*connection, dbsetup::demoHospital(), QDate::currentDate());
            std::printf("The demo hospital is ready in %s (sign-in accounts: see the README).\n",
                        qPrintable(connection->connectionString()));
            return 0;
        }
        dbsetup::NewInstallation install;
        install.hospitalName = option("--hospital");
        install.address = option("--address");
        install.adminCode = option("--admin");
        install.adminLastName = option("--last-name");
        install.adminFirstName = option("--first-name");
        if (install.hospitalName.isEmpty() || install.adminCode.isEmpty())
            return usage();
        install.adminPassword = secret("DIETARY_SETUP_PASSWORD", "Password of the first user");
        install.supervisorPassword = secret("DIETARY_SETUP_SUPERVISOR_PASSWORD", "Supervisor password");
        dbsetup::createInstallation(*connection, install);
        std::printf("The Dietary tables are ready in %s; %s signs in first.\n",
                    qPrintable(connection->connectionString()), qPrintable(install.adminCode.toUpper()));
        return 0;
    } catch (const suite::db::DbError& e) {
        std::fprintf(stderr, "dietary-setup: %s\n", qPrintable(e.description()));
        return 1;
    }
}
