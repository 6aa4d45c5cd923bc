#include "core/AppErrors.h"
#include "core/Program.h"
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

bool ConfirmClose(QWidget* parent)
{
    return suite::ui::message(QStringLiteral("Are you sure to close this program?"),
                              QMessageBox::Ok | QMessageBox::Cancel, QStringLiteral("Dietary"),
                              QMessageBox::Question, parent)
           == QMessageBox::Ok;
}

const QStringList& CivilStatusCodes()
{
    static const QStringList names{QStringLiteral("CHILD"),     QStringLiteral("SINGLE"),  QStringLiteral("MARRIED"),
                                   QStringLiteral("WIDOW"),     QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED"),
                                   QStringLiteral("WIDOWER"),   QStringLiteral("ANULLED")};
    return names;
}

QString CivilStatusText(const QString& code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    if (!ok || n < 0 || n >= CivilStatusCodes().size())
        return CivilStatusCodes().at(1);
    return CivilStatusCodes().at(n);
}

void SaveLog(const QString& hospNum, const QString& idNum, const QString& remark)
{
    currentConnection().call(QStringLiteral("Patient_Data..sp_Adm_UpdateLogfile"),
                             {hospNum.trimmed(), idNum.trimmed(), objCurrentUser->EmployeeCode(),
                              remark + QLatin1Char(' '), QStringLiteral("Dietary"), strVersion + QLatin1Char(' ')});
}

bool Check_CashBasis(const QString& idNum, const QString& hospNum, bool showMessage)
{
    auto& c = currentConnection();
    const QString id = idNum.trimmed();
    bool cashBasis = false;
    if (id.endsWith(QLatin1Char('B'), Qt::CaseInsensitive)) {
        const auto rs = c.query(QStringLiteral("SELECT AccountNum FROM patient_data..tboutpatient WHERE IdNum = ?"), {id});
        cashBasis = !rs.isEmpty() && rs.text("AccountNum").trimmed() == hospNum.trimmed();
    } else {
        const auto rs = c.query(QStringLiteral("SELECT OkeyDiet FROM patient_data..tbpatient2 WHERE IDNum = ?"), {id});
        // Only an explicit "no" puts the admission under cash basis.
        cashBasis = !rs.isEmpty() && !rs.isNull(QStringLiteral("OkeyDiet")) && !rs.flag(QStringLiteral("OkeyDiet"));
    }
    if (cashBasis && showMessage)
        suite::ui::message(QStringLiteral("The Patient's account has been placed under cash basis by the billing officer. "
                                          "Please refer to billing department for further instructions."),
                           QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information);
    return cashBasis;
}

} // namespace dietary
