#pragma once
// A small file system of its own for one test (a tmpfs), so the test can fill
// it or make it read-only. Mounting needs root: `mounted()` is false
// elsewhere, and the test then falls back to what SQLite can simulate.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing_support {

class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes)
    {
        if (!m_dir.isValid())
            return;
        m_mounted = run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_dir.path()});
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Every file on it closed first: a file open for writing keeps it writable.
    bool makeReadOnly() { return m_mounted && run({QStringLiteral("-o"), QStringLiteral("remount,ro"), m_dir.path()}); }

private:
    static bool run(const QStringList& args)
    {
        QProcess p;
        p.start(QStringLiteral("mount"), args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace testing_support
