/*
 * Decides whether an employee may run a command. A command name is mapped to a right, the right is
 * itself a column of the employee's settings row, and that column is queried on each check, so a
 * changed right counts from the next check. Windows ask through mayRunCommand or signedInHolds,
 * which answer true or false and can show the refusal; saves ask through requireRight, which
 * throws instead. All of them end in employeeHolds.
 */
#include "core/CommandRights.h"

#include "core/AppErrors.h"
#include "core/EmployeeRights.h"
#include "core/FormNames.h"
#include "core/Program.h"
#include "suite/db/DbError.h"
#include "suite/ui/Dialogs.h"

#include <QHash>

namespace dietary {

namespace {

// These two rights are compared in mayRunCommand as well as listed in the tables below, so each is
// spelled once here.
const QString kPostCharge = QStringLiteral("isPostCharge");
const QString kReceivableEntry = QStringLiteral("isReceivableEntry");

// The commands of the Report menu: the whole menu follows one right.
const QStringList& reportMenuCommands()
{
    static const QStringList names{
        QStringLiteral("mnuDailyCensus"),        QStringLiteral("mnuDailyTransfer"),
        QStringLiteral("mnuMealDistribution"),   QStringLiteral("mnuInstructionList"),
        QStringLiteral("mnuEvaluationForm"),     QStringLiteral("mnuDietRequestSlip"),
        QStringLiteral("mnuOFCharges"),          QStringLiteral("mnuEnteralCensus"),
        QStringLiteral("mnuMonthInPatient"),     QStringLiteral("mnuMonthlyOut"),
        QStringLiteral("mnuMonthCash"),          QStringLiteral("mnuIncomeDetailed"),
        QStringLiteral("mnuIncomeSummarized"),   QStringLiteral("mnuMonthlyGuestTray"),
        QStringLiteral("mnuDietCount"),          QStringLiteral("mnuTubefeeding"),
        QStringLiteral("mnuProfessionalServices"), QStringLiteral("mnuListPostedCharges"),
        QStringLiteral("mnuDoctorsMeal"),        QStringLiteral("mnuRepDietReport"),
        QStringLiteral("mnuDischargeNotice"),    QStringLiteral("mnuDietHistoryAllPatient"),
        QStringLiteral("mnuListofPatientDietCounseling"), QStringLiteral("mnuJanJune"),
        QStringLiteral("mnuJulyDec"),            QStringLiteral("mnuNCPMonthly"),
        QStringLiteral("mnuScheduleOfOperations"), forms::frmDiabeticSnack.name,
        forms::frmProfessionalServices.name};
    return names;
}

// Maps command names to right columns, built on the first call. The right strings are used as they
// stand, as column names in the query and as keys of rightWording, so a spelling such as isRepors
// can't be changed here alone: a right that rightColumns() does not contain is refused to
// everyone.
const QHash<QString, QString>& commandRights()
{
    static const QHash<QString, QString> rights = [] {
        QHash<QString, QString> r{
            {forms::PostCharge.name, kPostCharge},
            {forms::PostChargeFromList.name, kPostCharge},
            {forms::frmCharging.name, kPostCharge},
            {forms::frmUpdate.name, QStringLiteral("isUpdateDiet")},
            {forms::frmPatientsDiet.name, QStringLiteral("isUpdateDiet")},
            {forms::frmStation.name, QStringLiteral("isDietList")},
            {forms::PrintEnteralFeedingReport.name, QStringLiteral("isOFRepor")},
            {forms::mnuDaily.name, QStringLiteral("isDailyCensus")},
            {forms::PrintAdminCensus.name, QStringLiteral("isAdminCensus")},
            {forms::frmViewLabResults.name, QStringLiteral("isViewResult")},
            {forms::frmBuildDietList.name, QStringLiteral("isBuildDiet")},
            {forms::frmBuildDietType.name, QStringLiteral("isBuildType")},
            {forms::frmPostedCharges.name, QStringLiteral("isViewAllCharges")},
            {forms::frmAssessment.name, QStringLiteral("isAssessmentEntry")},
            {forms::frmAssessStatus.name, QStringLiteral("isAssessmentStatus")}};
        // insert replaces an entry of the same name, so a command that is also in the report list
        // ends up under the report right.
        for (const QString& name : reportMenuCommands())
            r.insert(name, QStringLiteral("isRepors"));
        return r;
    }();
    return rights;
}

// Completes the sentence "You have no right to ...". A right without an entry here still gets a
// message, ending in "do this".
const QHash<QString, QString>& rightWording()
{
    static const QHash<QString, QString> words{
        {QStringLiteral("isUpdateDiet"), QStringLiteral("update diets")},
        {kPostCharge, QStringLiteral("post charges")},
        {QStringLiteral("isDietList"), QStringLiteral("print the diet list")},
        {QStringLiteral("isOFRepor"), QStringLiteral("print the enteral feeding report")},
        {QStringLiteral("isDailyCensus"), QStringLiteral("print the daily census")},
        {QStringLiteral("isAdminCensus"), QStringLiteral("print the administrative census")},
        {QStringLiteral("isViewResult"), QStringLiteral("view laboratory results")},
        {QStringLiteral("isBuildDiet"), QStringLiteral("maintain the diet list")},
        {QStringLiteral("isBuildType"), QStringLiteral("maintain the diet types")},
        {QStringLiteral("isViewAllCharges"), QStringLiteral("list the posted charges")},
        {QStringLiteral("isRepors"), QStringLiteral("print reports")},
        {QStringLiteral("isAssessmentEntry"), QStringLiteral("enter cash assessments")},
        {QStringLiteral("isAssessmentStatus"), QStringLiteral("view or revoke cash assessments")},
        {QStringLiteral("isCancelCharges"), QStringLiteral("cancel charges")},
        {kReceivableEntry, QStringLiteral("enter receivables")}};
    return words;
}

void tellNoRight(const QString& right)
{
    suite::ui::message(noRightMessage(right), QMessageBox::Ok, QStringLiteral("Message"), QMessageBox::Information);
}

} // namespace

// An unlisted name gives an empty string, which mayRunCommand takes as "no right needed". A new
// command that needs a right must therefore be entered in commandRights().
QString rightOfCommand(const QString& name) { return commandRights().value(name); }

QString noRightMessage(const QString& right)
{
    return QStringLiteral("You have no right to %1.").arg(rightWording().value(right, QStringLiteral("do this")));
}

// A blank code or an unlisted right is answered without a query. A database error is not caught
// here: signedInHolds turns it into a refusal, while requireRight lets it reach the save, which
// then stops as well.
bool employeeHolds(suite::db::Connection& c, const QString& employeeCode, const QString& right)
{
    // The column name comes from the fixed list of rights, never from input.
    if (employeeCode.trimmed().isEmpty() || !rightColumns().contains(right))
        return false;
    // A column name can't be bound as a parameter, so it is put into the text, which the check
    // above makes possible; the employee code is bound.
    const auto rs = c.query(QStringLiteral("SELECT %1 FROM Station..tbDietUserSettings WHERE EmpID = ?").arg(right), {employeeCode});
    return !rs.isEmpty() && rs.flag(right);
}

// Shows nothing itself: the exception carries the message for the caller to show. The check runs
// on the caller's connection, so it can be part of the save's own transaction.
void requireRight(suite::db::Connection& c, const QString& employeeCode, const QString& right)
{
    if (!employeeHolds(c, employeeCode, right))
        throw NoRight(noRightMessage(right));
}

bool signedInHolds(const QString& right, bool tell)
{
    bool held = false;
    try {
        // The user and its connection are tested before either is used. With nobody signed in,
        // held stays false and the refusal below follows.
        if (session().objCurrentUser && session().objCurrentUser->SQLConnection())
            held = employeeHolds(currentConnection(), session().objCurrentUser->EmployeeCode(), right);
    } catch (const suite::db::DbError& e) {
        // Rights that cannot be read are not granted.
        ShowApplicationError(e.description(), QStringLiteral("CommandRights.signedInHolds"), 10);
        // Returns before tellNoRight, so the user sees the error report and not a second message
        // saying the right is lacking. The error is reported even when tell is false.
        return false;
    }
    if (!held && tell)
        tellNoRight(right);
    return held;
}

// In receivable-entry mode, a command under isPostCharge is first tried with isReceivableEntry,
// without a message. If that is held, the command runs even when isPostCharge is not; if not,
// isPostCharge decides and a refusal speaks of posting charges. Outside that mode the first test
// stops early and only one right is read.
bool mayRunCommand(const QString& name)
{
    const QString right = rightOfCommand(name);
    if (right.isEmpty())
        return true;
    // The receivable-entry mode charges with its own right, whatever the
    // charge right says.
    if (right == kPostCharge && session().blnReceivableEntry && signedInHolds(kReceivableEntry, false))
        return true;
    return signedInHolds(right);
}

} // namespace dietary
