// The report runner: prepares a report file of the Reports folder for the
// signed-in user's database and shows it in a new modal viewer window.
#include "core/ReportRunner.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "core/FormNames.h"
#include "core/FormRegistry.h"
#include "suite/report/Report.h"
#include "suite/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace Module1 {

void Set_TableLogon(suite::report::ReportTable& Table, const QString& DatabaseName)
{
    Table.setDatabase(DatabaseName);
    const auto& user = dietary::session().objCurrentUser;
    if (user)
        Table.logOn(user->ServerName(), DatabaseName, user->UserID(), user->SQLConnection());
    else
        Table.logOn(QString(), DatabaseName, QString(), nullptr);
}

} // namespace Module1

namespace modGlobals {

void Load_Report(const QString& DatabaseName, const QString& ReportFile, const QVariantList& Params)
{
    // The report prepared before is released first, so that a report that
    // fails here never leaves the previous one to be shown in its place.
    objReport.reset();
    try {
        auto report = suite::report::Report::open(ReportFile);
        report->summary.hospitalName = dietary::session().strHospitalName;
        report->summary.hospitalAddress = dietary::session().strHospitalAddress;
        report->summary.employeeName = dietary::session().objCurrentUser ? dietary::session().objCurrentUser->EmployeeName() : QString();
        for (suite::report::ReportTable& table : report->tables())
            Module1::Set_TableLogon(table, DatabaseName);
        // Values by position; fields beyond the last value get none, values
        // beyond the last field are ignored.
        const int last = int(Params.size()) - 1;
        for (int i = 0; i <= last && i < report->parameterCount(); ++i)
            report->setParameterValue(i, Params.at(i));
        report->readData();
        objReport = std::move(report);
    } catch (const suite::report::ReportError& e) {
        suite::ui::message(e.description(), QMessageBox::Ok, QStringLiteral("Report"), QMessageBox::Critical);
    } catch (const suite::db::DbError& e) {
        suite::ui::message(QStringLiteral("Report file %1: %2").arg(ReportFile, e.description()), QMessageBox::Ok,
                           QStringLiteral("Report"), QMessageBox::Critical);
    }
}

void Show_Report(bool ShowGroupTree, const QString& Caption)
{
    // Nothing prepared: Load_Report has already said why.
    if (!objReport)
        return;
    // The viewer window belongs to the report area.
    dietary::showForm(dietary::forms::frmReportViewer, {.ShowGroupTree = ShowGroupTree, .Caption = Caption});
}

QString reportPath(const QString& fileName)
{
    QString name = fileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1String("Reports/"), Qt::CaseInsensitive))
        name = name.mid(8);
    const QDir folder(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Reports")));
    const QString exact = folder.filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    // Report names are written with varying case ("DoctorsMealByPatient.RPT").
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return exact;
}

} // namespace modGlobals
