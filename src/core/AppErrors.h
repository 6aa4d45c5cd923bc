#pragma once
#include "core/Audit.h"

#include <QString>
#include <functional>

class QWidget;
namespace suite::db { class Connection; struct Statement; }
namespace patient_data { struct TakenValue; }

namespace dietary {

// The error box of trapped failures: the description, a line break,
// "in Dietary." + where + " ", "at line " + line; titled "Application Error".
// `where` is "Module.Procedure".
void ShowApplicationError(const QString& description, const QString& where, int line);
QString applicationErrorText(const QString& description, const QString& where, int line);

// Runs `work` inside a form's slot; a failure goes to the error box with
// `where` and `line`, and the window stays usable (a failure must never
// leave a slot through Qt's event loop). Returns whether `work` finished.
bool trapped(const QString& where, int line, const std::function<void()>& work);

// "Are you sure to close this program?" (OK/Cancel, "Dietary"); true on OK.
bool ConfirmClose(QWidget* parent = nullptr);

// Civil status code 0..7 as shown; any other code shows "SINGLE".
QString CivilStatusText(const QString& code);
const QStringList& CivilStatusCodes();

// The audit line: Patient_Data..sp_Adm_UpdateLogfile with hospital number and
// admission number (trimmed), the employee code, the remark + " ", "Dietary"
// and the version + " ".
void SaveLog(const QString& hospNum, const QString& idNum, const QString& remark);
// The same on a given connection (inside a save's transaction).
void SaveLog(suite::db::Connection& connection, const QString& hospNum, const QString& idNum, const QString& remark);
// The same for the employee and version of `audit`.
void SaveLog(suite::db::Connection& connection, const Audit& audit, const QString& hospNum, const QString& idNum,
             const QString& remark);
// The same line as a part of a statement that takes a number itself: the
// remark holds `taken`'s mark where the number goes.
suite::db::Statement SaveLogStatement(const Audit& audit, const QString& hospNum, const QString& idNum, const QString& remark,
                                      const patient_data::TakenValue& taken);

// Cash-basis rule: true when the admission takes no charge. A numeric
// admission number is an in-patient admission (tbpatient2.OkeyDiet false),
// any other an out-patient visit (tboutpatient.AccountNum equal to its
// HospNum). Shows the refusal "The Patient's account has been placed under
// cash basis by the billing officer. Please refer to billing department for
// further instructions." (exclamation, "Message").
bool Check_CashBasis(const QString& idNum, bool showMessage = true);

} // namespace dietary
