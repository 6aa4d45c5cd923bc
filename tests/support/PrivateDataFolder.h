#pragma once
#include <QByteArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testing_support {

// Points the program's data folder (where the demo database lives) at a
// folder of this test alone: test programs run side by side, and two of them
// building or removing one shared demo file would trip over each other.
class PrivateDataFolder {
public:
    PrivateDataFolder() : m_oldHome(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
    }
    ~PrivateDataFolder()
    {
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", m_oldHome);
    }
    PrivateDataFolder(const PrivateDataFolder&) = delete;
    PrivateDataFolder& operator=(const PrivateDataFolder&) = delete;

private:
    QByteArray m_oldHome;
    QTemporaryDir m_home;
};

} // namespace testing_support
