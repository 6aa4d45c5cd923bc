#include "reports/frmReportViewer.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/report/Report.h"
#include "suite/report/ReportViewerControl.h"
#include "suite/report/XlsxExport.h"
#include "suite/ui/Dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

frmReportViewer::frmReportViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    // Maximised, without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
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
    const QString path = QDir(exportFolder()).filePath(exportFileName(windowTitle(), now));
    QString why;
    if (!suite::report::exportXlsx(*report, path, &why)) {
        suite::ui::message(tr("The report could not be exported to %1: %2.").arg(QDir::toNativeSeparators(path), why),
                           QMessageBox::Ok, tr("Export"), QMessageBox::Warning, this);
        return;
    }
    suite::ui::message(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path),
                       QMessageBox::Ok, QStringLiteral("Information"), QMessageBox::Information, this);
}
