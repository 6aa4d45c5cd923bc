#pragma once
// Small shared procedures that forms all over the program call.
#include "core/procedures/CoreProcedures.h"
#include "suite/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace suite::report { class Report; }

namespace modGlobals {

// A ready command: runs STATION..sp_Diet_Update_CommPatient with the status,
// the admission number and the employee code read when it was built. An
// empty command (the build failed) throws DbError when run.
struct PreparedCall {
    station::UpdateCommPatientArgs args;
    bool prepared = false;
    bool isEmpty() const { return !prepared; }
    suite::db::RecordSet run(suite::db::Connection& connection) const;
};
PreparedCall sp_UpdateCommunication(const QString& Status, const QString& IdNum);

QString Load_ClientInfo();
bool IsClearedByDepartment(const QString& IdNum, const QString& DeptCode);
bool IsPatientsMed(const QString& IdNum);
QDateTime GetServerDateTime();

// Report runner. Load_Report opens a report file of the Reports folder,
// points its tables at `DatabaseName` and fills its parameters by position
// into objReport; Show_Report shows objReport in a new modal viewer.
inline std::shared_ptr<suite::report::Report> objReport;
void Load_Report(const QString& DatabaseName, const QString& ReportFile, const QVariantList& Params);
void Show_Report(bool ShowGroupTree, const QString& Caption);
// The full path of a report file: the program's folder + "Reports/" + name.
QString reportPath(const QString& fileName);

// Free text about to be stored: each apostrophe becomes a backtick.
QString ReplaceQuotes(const QString& text);

// Access-code scrambler: Mode "E" scrambles, "D" unscrambles; "" otherwise.
QString CryptText(const QString& Mode, const QString& Key, const QString& Text);

} // namespace modGlobals
