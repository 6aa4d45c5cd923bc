#include "support/ProvideReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <filesystem>

namespace testing_support {

bool provideReport(const QString& file)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports");
    QDir().mkpath(folder);
    const QString source = sourceReportsFolder() + QLatin1Char('/') + file;
    // Test programs run side by side: copy under a name of this process and
    // move it into place in one step, so no one ever sees a missing file.
    const QString staged = folder + QStringLiteral("/.%1.%2").arg(file).arg(QCoreApplication::applicationPid());
    QFile::remove(staged);
    if (!QFile::copy(source, staged))
        return false;
    std::error_code error;
    std::filesystem::rename(staged.toStdString(), (folder + QLatin1Char('/') + file).toStdString(), error);
    return !error;
}

QString sourceReportsFolder()
{
    return QStringLiteral(DIETARY_REPORTS_SOURCE);
}

} // namespace testing_support
