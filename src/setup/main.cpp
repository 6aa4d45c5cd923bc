// dietary-setup: creates the Dietary tables on a hospital's own database
// server (or in a SQLite file), either empty but for a first supervisor or
// filled with the demo hospital, and looks after the employees' secrets.
//
//   dietary-setup --demo  DATABASE [--workstation-login LOGIN] [--allow-other-tables]
//   dietary-setup --empty DATABASE --hospital NAME [--address TEXT] --admin CODE
//                 [--last-name NAME] [--first-name NAME] [--workstation-login LOGIN]
//                 [--allow-other-tables]
//   dietary-setup --grant-workstation DATABASE LOGIN
//   dietary-setup --add-employee DATABASE --code CODE --last-name NAME [--first-name NAME]
//                 [--position TEXT] [--supervisor] [--rights all|RIGHT,RIGHT,...] [--access-code]
//   dietary-setup --set-password DATABASE --code CODE
//   dietary-setup --set-access-code DATABASE --code CODE
//   dietary-setup --set-supervisor-password DATABASE
//   dietary-setup --upgrade DATABASE
//
// DATABASE is a postgresql:// address (the database must exist; the schemas
// are created in it) or a SQLite file path. Passwords and access codes are
// asked for twice on the terminal without echo, or read from
// DIETARY_SETUP_PASSWORD, DIETARY_SETUP_SUPERVISOR_PASSWORD and
// DIETARY_SETUP_ACCESS_CODE; only their hashes are stored.
//
// --upgrade brings a database made by an earlier version of the program up
// to this version, in one transaction (a SQLite file is copied beside itself
// first); a newer or foreign database is refused and left untouched.
#include "core/CryptText.h"
#include "db/DemoHospital.h"
#include "db/Installation.h"
#include "db/Schema.h"
#include "db/SchemaVersion.h"
#include "suite/db/Connection.h"
#include "suite/db/DbError.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

using suite::db::Connection;
using suite::db::DbError;

int usage()
{
    std::fprintf(stderr,
                 "usage: dietary-setup --demo DATABASE [--workstation-login LOGIN] [--allow-other-tables]\n"
                 "       dietary-setup --empty DATABASE --hospital NAME [--address TEXT] --admin CODE\n"
                 "                     [--last-name NAME] [--first-name NAME] [--workstation-login LOGIN]\n"
                 "                     [--allow-other-tables]\n"
                 "       dietary-setup --grant-workstation DATABASE LOGIN\n"
                 "       dietary-setup --add-employee DATABASE --code CODE --last-name NAME [--first-name NAME]\n"
                 "                     [--position TEXT] [--supervisor] [--rights all|RIGHT,RIGHT,...] [--access-code]\n"
                 "       dietary-setup --set-password DATABASE --code CODE\n"
                 "       dietary-setup --set-access-code DATABASE --code CODE\n"
                 "       dietary-setup --set-supervisor-password DATABASE\n"
                 "       dietary-setup --upgrade DATABASE\n");
    return 2;
}

// A refusal of the set-up's own, printed as it is.
struct Refused {
    QString text;
};

QString readHidden(const QString& prompt)
{
    std::fprintf(stderr, "%s: ", qPrintable(prompt));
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

// A secret from the environment, else typed twice on the terminal without
// echo: a typo would otherwise lock the only supervisor out.
QString secret(const char* variable, const QString& what)
{
    const QString fromEnvironment = qEnvironmentVariable(variable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString first = readHidden(what);
    if (first.isEmpty())
        throw Refused{QStringLiteral("An empty %1 is not accepted; nothing was changed.").arg(what.toLower())};
    if (readHidden(what + QStringLiteral(" again")) != first)
        throw Refused{QStringLiteral("The two entries differ; nothing was changed.")};
    return first;
}

// The access code as the access-code dialog sends it to be checked.
QString scrambledAccessCode(const QString& code)
{
    const modGlobals::ScramblerSettings s = modGlobals::scramblerSettings();
    return modGlobals::CryptText(QStringLiteral("E"), s.key, code.trimmed(), s.start, s.modulus).trimmed();
}

class Arguments {
public:
    explicit Arguments(QStringList args) : m_args(std::move(args)) {}
    QString command() const { return m_args.value(0); }
    QString target() const { return m_args.value(1); }
    QString positional(int i) const { return m_args.value(i); }
    QString option(const char* name) const
    {
        const int i = m_args.indexOf(QString::fromLatin1(name));
        return i >= 0 && i + 1 < m_args.size() ? m_args[i + 1] : QString();
    }
    bool flag(const char* name) const { return m_args.contains(QString::fromLatin1(name)); }
    int size() const { return int(m_args.size()); }

private:
    QStringList m_args;
};

// --demo and --empty: all in one transaction under the set-up lock, so a
// failure, or a second set-up at the same time, leaves nothing behind.
int install(Connection& connection, const Arguments& a)
{
    const bool demo = a.command() == QLatin1String("--demo");
    dbsetup::NewInstallation empty;
    if (!demo) {
        empty.hospitalName = a.option("--hospital");
        empty.address = a.option("--address");
        empty.adminCode = a.option("--admin");
        empty.adminLastName = a.option("--last-name");
        empty.adminFirstName = a.option("--first-name");
        if (empty.hospitalName.isEmpty() || empty.adminCode.isEmpty())
            return usage();
    }
    const QString workstation = a.option("--workstation-login");
    const QString where = connection.connectionString();
    // Checked before anything is asked, and again under the lock.
    auto refuseTaken = [&] {
        if (dbsetup::hasInstallation(connection))
            throw Refused{QStringLiteral("%1 already holds the Dietary tables; nothing was changed.").arg(where)};
        const QStringList others = dbsetup::foreignObjects(connection);
        if (!others.isEmpty() && !a.flag("--allow-other-tables"))
            throw Refused{QStringLiteral("%1 already holds tables or functions of something else (%2); nothing was changed. "
                                         "Set up an empty database, or add --allow-other-tables to set up beside them.")
                              .arg(where, others.join(QStringLiteral(", ")))};
    };
    refuseTaken();
    if (!demo) {
        empty.adminPassword = secret("DIETARY_SETUP_PASSWORD", QStringLiteral("Password of the first user"));
        empty.supervisorPassword = secret("DIETARY_SETUP_SUPERVISOR_PASSWORD", QStringLiteral("Supervisor password"));
    }

    try {
        suite::db::Transaction tx(connection);
        if (!dbsetup::takeSetupLock(connection))
            throw Refused{QStringLiteral("Another set-up of %1 is running; nothing was changed.").arg(where)};
        refuseTaken();
        if (demo) {
            dbsetup::createSchema(connection);
            dbsetup::fillHospital(connection, dbsetup::demoHospital(), QDate::currentDate());
        } else {
            dbsetup::createInstallation(connection, empty);
        }
        if (!workstation.isEmpty())
            dbsetup::grantWorkstation(connection, workstation);
        tx.commit();
    } catch (const DbError& e) {
        // A SQLite file another set-up is writing stays locked past the wait.
        if (e.failure() == suite::db::DbFailure::Busy)
            throw Refused{QStringLiteral("Another set-up of %1 is running; nothing was changed.").arg(where)};
        // PostgreSQL 15 lets only the database's owner create in it (and in
        // its "public" schema): the README's createdb --owner.
        if (connection.isPostgres() && e.description().contains(QStringLiteral("42501")))
            throw Refused{QStringLiteral("%1\nNothing was changed. The login that sets the database up must own it: "
                                         "createdb --owner LOGIN DATABASE (see the README).")
                              .arg(e.description())};
        throw;
    }
    if (demo)
        std::printf("The demo hospital is ready in %s (sign-in accounts: see the README).\n", qPrintable(where));
    else
        std::printf("The Dietary tables are ready in %s; %s signs in first.\n", qPrintable(where),
                    qPrintable(empty.adminCode.trimmed().toUpper()));
    if (!workstation.isEmpty())
        std::printf("Workstations sign in to the server as %s.\n", qPrintable(workstation));
    return 0;
}

QStringList rightsOf(Connection& connection, const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("none"))
        return {};
    const QStringList known = dbsetup::rightsColumns(connection);
    if (text == QLatin1String("all"))
        return known;
    QStringList rights;
    for (const QString& name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!known.contains(name.trimmed(), Qt::CaseInsensitive))
            throw Refused{QStringLiteral("There is no right %1; the rights are: %2.").arg(name.trimmed(), known.join(QStringLiteral(", ")))};
        rights << name.trimmed();
    }
    return rights;
}

int manageEmployees(Connection& connection, const Arguments& a)
{
    const QString command = a.command();
    const QString code = a.option("--code").trimmed().toUpper();
    if (command == QLatin1String("--set-supervisor-password")) {
        dbsetup::setSupervisorPassword(connection, secret("DIETARY_SETUP_SUPERVISOR_PASSWORD", QStringLiteral("New supervisor password")));
        std::printf("The supervisor password has been changed.\n");
        return 0;
    }
    if (code.isEmpty())
        return usage();
    if (command == QLatin1String("--add-employee")) {
        dbsetup::NewEmployee e;
        e.code = code;
        e.lastName = a.option("--last-name");
        e.firstName = a.option("--first-name");
        e.position = a.option("--position");
        e.supervisor = a.flag("--supervisor");
        e.rights = rightsOf(connection, a.option("--rights"));
        if (e.lastName.trimmed().isEmpty())
            return usage();
        e.password = secret("DIETARY_SETUP_PASSWORD", QStringLiteral("Password of %1").arg(code));
        if (a.flag("--access-code"))
            e.scrambledAccessCode = scrambledAccessCode(secret("DIETARY_SETUP_ACCESS_CODE", QStringLiteral("Access code of %1").arg(code)));
        dbsetup::addEmployee(connection, e);
        std::printf("%s can sign in to Dietary.\n", qPrintable(code));
        return 0;
    }
    if (command == QLatin1String("--set-password")) {
        dbsetup::setPassword(connection, code, secret("DIETARY_SETUP_PASSWORD", QStringLiteral("New password of %1").arg(code)));
        std::printf("The password of %s has been changed.\n", qPrintable(code));
        return 0;
    }
    if (command == QLatin1String("--set-access-code")) {
        dbsetup::setAccessCode(connection, code,
                               scrambledAccessCode(secret("DIETARY_SETUP_ACCESS_CODE", QStringLiteral("New access code of %1").arg(code))));
        std::printf("The access code of %s has been changed.\n", qPrintable(code));
        return 0;
    }
    return usage();
}

int upgrade(const QString& target)
{
    if (!Connection::isServerAddress(target) && !QFileInfo::exists(target))
        throw Refused{QStringLiteral("The database file %1 does not exist.").arg(target)};
    auto connection = Connection::open(target);
    const QString name = connection->connectionString();
    const dbsetup::SchemaCheck found = dbsetup::checkSchema(*connection);
    if (const QString why = dbsetup::refusal(found, name); !why.isEmpty())
        throw Refused{why};
    if (found.state == dbsetup::SchemaState::Current) {
        std::printf("%s is at schema version %d already; nothing was changed.\n", qPrintable(name), found.version);
        return 0;
    }
    const QString copy = dbsetup::upgradeKeepingCopy(*connection, found.version);
    std::printf("%s is upgraded from schema version %d to %d.\n", qPrintable(name), found.version,
                dbsetup::currentSchemaVersion());
    if (!copy.isEmpty())
        std::printf("A copy of it as it was is kept in %s.\n", qPrintable(copy));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The client's own settings (the access-code scrambler's among them).
    QCoreApplication::setApplicationName(QStringLiteral("dietary"));
    QCoreApplication::setOrganizationName(QStringLiteral("dietary"));
    const Arguments a(app.arguments().mid(1));
    static const QStringList commands{QStringLiteral("--demo"),         QStringLiteral("--empty"),
                                      QStringLiteral("--grant-workstation"), QStringLiteral("--add-employee"),
                                      QStringLiteral("--set-password"), QStringLiteral("--set-access-code"),
                                      QStringLiteral("--set-supervisor-password"), QStringLiteral("--upgrade")};
    if (a.size() < 2 || !commands.contains(a.command()))
        return usage();
    try {
        if (a.command() == QLatin1String("--upgrade"))
            return upgrade(a.target());
        auto connection = Connection::open(a.target());
        if (a.command() == QLatin1String("--demo") || a.command() == QLatin1String("--empty"))
            return install(*connection, a);
        if (!dbsetup::hasInstallation(*connection))
            throw Refused{QStringLiteral("%1 holds no Dietary tables; set it up first.").arg(connection->connectionString())};
        if (a.command() == QLatin1String("--grant-workstation")) {
            if (a.positional(2).isEmpty())
                return usage();
            dbsetup::grantWorkstation(*connection, a.positional(2));
            std::printf("Workstations sign in to the server as %s.\n", qPrintable(a.positional(2)));
            return 0;
        }
        return manageEmployees(*connection, a);
    } catch (const Refused& r) {
        std::fprintf(stderr, "dietary-setup: %s\n", qPrintable(r.text));
        return 1;
    } catch (const DbError& e) {
        std::fprintf(stderr, "dietary-setup: %s\n", qPrintable(e.description()));
        return 1;
    }
}
