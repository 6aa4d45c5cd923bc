#include "reports/frmReportViewer.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/report/Report.h"
#include "suite/report/ReportViewerControl.h"
#include "suite/report/XlsxExport.h"
#include "suite/ui/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

frmReportViewer::frmReportViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    // Maximised, without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The screen's working area, so the page shows even where the window
    // system does not maximise a dialog.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CRViewer1 = new suite::report::ReportViewerControl(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    layout->addWidget(CRViewer1);

    cmdExport = new QPushButton(tr("Export"), this);
    cmdExport->setObjectName(QStringLiteral("cmdExport"));
    cmdExport->setAutoDefault(false);
    CRViewer1->addToolWidget(cmdExport);
    connect(cmdExport, &QPushButton::clicked, this, &frmReportViewer::ExportReport);
}

frmReportViewer::~frmReportViewer() { Form_Unload(); }

void frmReportViewer::Form_Load()
{
    // A command that gives no caption still gets a titled window, and its
    // export a name: the report's own title.
    if (windowTitle().trimmed().isEmpty() && modGlobals::objReport) {
        const QString title = modGlobals::objReport->title().trimmed();
        setWindowTitle(title.isEmpty() ? tr("Report") : title);
    }
    CRViewer1->setReportSource(modGlobals::objReport);
    CRViewer1->setDisplayGroupTree(m_showGroupTree);
    CRViewer1->setEnableGroupTree(m_showGroupTree);
    CRViewer1->viewReport();
}

void frmReportViewer::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

void frmReportViewer::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // The prepared report is released with the window that showed it.
    if (modGlobals::objReport == CRViewer1->reportSource())
        modGlobals::objReport.reset();
}

QString frmReportViewer::exportFileName(const QString& caption, const QDateTime& serverTime)
{
    // The caption stays as it is (blanks included); only path separators,
    // which would move the file out of the folder, become dashes.
    QString name = caption;
    name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    return name + QLatin1Char('-') + serverTime.toString(QStringLiteral("MM-dd-yyyy-HHmm")) + QStringLiteral(".xlsx");
}

QString frmReportViewer::exportFolder()
{
    const QString env = qEnvironmentVariable("DIETARY_EXPORT_DIR");
    if (!env.trimmed().isEmpty())
        return env;
    const QString setting = QSettings().value(QStringLiteral("Reports/ExportFolder")).toString();
    if (!setting.trimmed().isEmpty())
        return setting;
    // A machine without a desktop session may have no desktop folder; the
    // home folder takes its place. A configured folder is used as it is.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

QString frmReportViewer::reserveExportFile(const QString& folder, const QString& fileName, QString* why)
{
    // An earlier export of the same name and minute keeps its file: the new
    // one takes the next free "name (n).xlsx", claimed on the disk at once so
    // that two exports never pick the same.
    if (!QDir(folder).exists()) {
        if (why)
            *why = QStringLiteral("the folder %1 does not exist").arg(QDir(folder).absolutePath());
        return QString();
    }
    const QFileInfo name(fileName);
    const QString base = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? fileName : QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        QFile file(QDir(folder).filePath(candidate));
        if (QFileInfo(file.fileName()).isDir()) {
            if (why)
                *why = QStringLiteral("the file %1 cannot be written: a folder of that name is in its place").arg(file.fileName());
            return QString();
        }
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        if (!file.exists()) {
            if (why)
                *why = file.errorString();
            return QString();
        }
    }
    if (why)
        *why = tr("there are too many exports named %1 in %2").arg(fileName, QDir::toNativeSeparators(folder));
    return QString();
}

void frmReportViewer::ExportReport()
{
    const auto report = CRViewer1->reportSource();
    if (!report)
        return;
    QDateTime now;
    try {
        now = dietary::currentConnection().serverNow();
    } catch (const suite::db::DbError& e) {
        suite::ui::message(tr("The report could not be exported: the server's time could not be read (%1).").arg(e.description()),
                           QMessageBox::Ok, tr("Export"), QMessageBox::Warning, this);
        return;
    }
    QString why;
    const QString path = reserveExportFile(exportFolder(), exportFileName(windowTitle(), now), &why);
    if (path.isEmpty()) {
        suite::ui::message(tr("The report could not be exported: %1.").arg(why), QMessageBox::Ok, tr("Export"),
                           QMessageBox::Warning, this);
        return;
    }
    if (!suite::report::exportXlsx(*report, path, &why)) {
        QFile::remove(path);
        suite::ui::message(tr("The report could not be exported to %1: %2.").arg(QDir::toNativeSeparators(path), why),
                           QMessageBox::Ok, tr("Export"), QMessageBox::Warning, this);
        return;
    }
    suite::ui::message(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path),
                       QMessageBox::Ok, QStringLiteral("Information"), QMessageBox::Information, this);
}
