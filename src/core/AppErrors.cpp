/*
 * Holds the small services that forms share: trapping and showing failures, confirming a close,
 * naming a civil status, writing the audit line and checking the cash basis. The shorter SaveLog
 * overloads fill in what the caller left out, first the current connection and then the session's
 * audit, before the longest one runs the procedure. Check_CashBasis reads through the current
 * connection too, so it needs one in place.
 */
#include "core/AppErrors.h"
#include "core/AdmissionNumbers.h"
#include "core/Program.h"
#include "core/procedures/CoreProcedures.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"

namespace dietary {

QString applicationErrorText(const QString& description, const QString& where, int line)
{
    return description + QLatin1Char('\n') + QStringLiteral("in Dietary.") + where + QLatin1Char(' ')
           + QStringLiteral("at line ") + QString::number(line);
}

void ShowApplicationError(const QString& description, const QString& where, int line)
{
    suite::ui::message(applicationErrorText(description, where, line), QMessageBox::Ok,
                       QStringLiteral("Application Error"), QMessageBox::Critical);
}

// DbError is caught ahead of std::exception so that its own description reaches the box; what() is
// plain bytes and is decoded in the local 8-bit encoding. The box is shown before false is
// returned, so a caller need not report the failure again.
bool trapped(const QString& where, int line, const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const suite::db::DbError& e) {
        ShowApplicationError(e.description(), where, line);
    } catch (const std::exception& e) {
        ShowApplicationError(QString::fromLocal8Bit(e.what()), where, line);
    }
    return false;
}

bool ConfirmClose(QWidget* parent)
{
    return suite::ui::message(QStringLiteral("Are you sure to close this program?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QStringLiteral("Dietary"),
                              QMessageBox::Question, parent)
           == QMessageBox::Ok;
}

const QStringList& CivilStatusCodes()
{
    // The position in this list is the stored code, so a name put in the middle would change the
    // meaning of the codes after it.
    static const QStringList names{QStringLiteral("CHILD"),     QStringLiteral("SINGLE"),  QStringLiteral("MARRIED"),
                                   QStringLiteral("WIDOW"),     QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED"),
                                   QStringLiteral("WIDOWER"),   QStringLiteral("ANULLED")};
    return names;
}

QString CivilStatusText(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    // " 2 " is trimmed and shows "MARRIED", while "", "x", "-1" and "8" fail one of these tests
    // and fall back to index 1.
    if (!ok || n < 0 || n >= CivilStatusCodes().size())
        return CivilStatusCodes().at(1);
    return CivilStatusCodes().at(n);
}

void SaveLog(const QString& hospNum, const QString& idNum, const QString& remark)
{
    SaveLog(currentConnection(), hospNum, idNum, remark);
}

void SaveLog(suite::db::Connection& connection, const QString& hospNum, const QString& idNum, const QString& remark)
{
    SaveLog(connection, session().audit(), hospNum, idNum, remark);
}

namespace {
// Both ways of writing the line take their arguments from here, so the line run at once and the
// one placed in a larger statement carry the same fields.
patient_data::UpdateLogfileArgs saveLogArgs(const Audit& audit, const QString& hospNum, const QString& idNum, const QString& remark)
{
    return {.hospNum = hospNum.trimmed(),
            .idNum = idNum.trimmed(),
            .employeeCode = audit.employee,
            .remarks = remark + QLatin1Char(' '),
            .module = QStringLiteral("Dietary"),
            .version = audit.version + QLatin1Char(' ')};
}
} // namespace

void SaveLog(suite::db::Connection& connection, const Audit& audit, const QString& hospNum, const QString& idNum,
             const QString& remark)
{
    patient_data::sp_Adm_UpdateLogfile(connection, saveLogArgs(audit, hospNum, idNum, remark));
}

suite::db::Statement SaveLogStatement(const Audit& audit, const QString& hospNum, const QString& idNum, const QString& remark,
                                      const patient_data::TakenValue& taken)
{
    return patient_data::updateLogfileStatement(saveLogArgs(audit, hospNum, idNum, remark), taken);
}

bool Check_CashBasis(const QString& idNum, bool showMessage)
{
    auto& c = currentConnection();
    const QString id = idNum.trimmed();
    bool cashBasis = false;
    // A blank number is not numeric and therefore goes to the out-patient query.
    if (isInPatientNumber(id)) {
        // An in-patient admission: only an explicit "no" in OkeyDiet (Null is not false).
        const auto rs = c.query(QStringLiteral("SELECT OkeyDiet FROM patient_data..tbpatient2 WHERE IDNum = ?"), {id});
        // A missing row or a Null gives false here, so the charge is not refused for want of data.
        cashBasis = !rs.isEmpty() && !rs.isNull(QStringLiteral("OkeyDiet")) && !rs.flag(QStringLiteral("OkeyDiet"));
    } else {
        // An out-patient visit billed to the patient's own account.
        const auto rs = c.query(QStringLiteral("SELECT HospNum, AccountNum FROM patient_data..tboutpatient WHERE IdNum = ?"), {id});
        // Null is ruled out before the comparison, which ignores blanks around either number.
        cashBasis = !rs.isEmpty() && !rs.isNull(QStringLiteral("AccountNum"))
                    && rs.text(QStringLiteral("AccountNum")).trimmed() == rs.text(QStringLiteral("HospNum")).trimmed();
    }
    // The message only informs; the result is the same with showMessage off.
    if (cashBasis && showMessage)
        suite::ui::message(QStringLiteral("The Patient's account has been placed under cash basis by the billing officer. "
                                          "Please refer to billing department for further instructions."),
                           QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Warning);
    return cashBasis;
}

} // namespace dietary
