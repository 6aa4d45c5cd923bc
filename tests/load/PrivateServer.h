#pragma once
// A PostgreSQL cluster for one test alone, so the shared one is never
// stopped or restarted; the test may stop and start it again.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace loadtest {

inline QString runBash(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("/bin/bash"), args);
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

inline QString runPrivateScript(const QStringList& args)
{
    return runBash(QStringList{QStringLiteral(DIETARY_PG_PRIVATE_SCRIPT)} + args);
}

struct PrivateServer {
    QString dir, adminUrl;
    PrivateServer()
    {
        const QStringList started = runPrivateScript({QStringLiteral("start")}).split(QLatin1Char(' '));
        if (started.size() == 2) {
            dir = started[0];
            adminUrl = started[1];
        }
    }
    ~PrivateServer()
    {
        if (!dir.isEmpty())
            runPrivateScript({QStringLiteral("stop"), dir});
    }

    // pg_ctl as the cluster's owner (PostgreSQL will not run as root).
    void pgCtl(const QString& arguments) const
    {
        const QString script = QStringLiteral(
            "PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1); cmd=\"$PGBIN/pg_ctl -D $1/data %1\"; "
            "if [ \"$(id -u)\" -eq 0 ]; then su postgres -s /bin/bash -c \"$cmd\"; else bash -c \"$cmd\"; fi")
                                   .arg(arguments);
        runBash({QStringLiteral("-c"), script, QStringLiteral("pgctl"), dir});
    }
    void stopFast() const { pgCtl(QStringLiteral("-m fast -w stop")); }
    void startAgain() const
    {
        const int port = QUrl(adminUrl).port();
        pgCtl(QStringLiteral("-l $1/log -w -o '-p %1 -k $1 -c listen_addresses=127.0.0.1 -c fsync=off "
                             "-c synchronous_commit=off -c full_page_writes=off -c max_connections=300' start")
                  .arg(port));
    }
};

} // namespace loadtest
