/*
 * Reads and writes the numbers and times of the request form, judges its entry rows and decides
 * whether the form may open for an admission. The row tests work on plain lists of cell texts, so
 * they need no grid. The gate takes its rules in order and returns at the first that settles the
 * matter, collecting notices for the caller to show. It also changes the shared session: the
 * patient class is set and the patient search is moved to this admission.
 */
#include "pharmacy/PharmacyRules.h"
#include "core/Program.h"
#include "core/modGlobals.h"
#include "suite/db/DbError.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace pharmacy {

namespace {
std::optional<double> plainNonNegative(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}
} // namespace

std::optional<double> parseQuantity(const QString& text)
{
    const QString t = text.trimmed();
    std::optional<double> value;
    // One part is a plain number and two are a fraction: "1 / 4" gives 0.25, as the parts are
    // trimmed one by one. Three or more parts leave the value empty, and so does a zero divisor.
    const QStringList parts = t.split(QLatin1Char('/'));
    if (parts.size() == 1) {
        value = plainNonNegative(t);
    } else if (parts.size() == 2) {
        const auto numerator = plainNonNegative(parts[0]);
        const auto divisor = plainNonNegative(parts[1]);
        if (numerator && divisor && *divisor > 0)
            value = *numerator / *divisor;
    }
    // Written as a negated test so that a NaN is refused along with zero.
    if (!value || !(*value > 0))
        return std::nullopt;
    return value;
}

std::optional<double> parseAmount(const QString& text) { return plainNonNegative(text); }

QString plainNumber(double value)
{
    // Two decimals are written first, so there is a point for the trimming to stop at: 12.5 goes
    // from "12.50" to "12.5", and 100 from "100.00" to "100", keeping its own zeros.
    QString text = QString::number(std::round(value * 100.0) / 100.0, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString requestTimeText(const QDateTime& at)
{
    // The C locale keeps the AM/PM mark and the digits the same whatever the language of the
    // workstation.
    return QLocale::c().toString(at, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

std::optional<QDateTime> parseRequestTime(const QString& text)
{
    const QString t = text.trimmed();
    // The first format is the one requestTimeText writes. They are tried in order and the first
    // that gives a valid time wins.
    for (const QString& format : {QStringLiteral("MM/dd/yyyy hh:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm:ss AP"),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        const QDateTime at = QLocale::c().toDateTime(t, format);
        if (at.isValid())
            return at;
    }
    return std::nullopt;
}

namespace {
QString cell(const EntryCells& cells, int column)
{
    // A row may be shorter than the grid, as the form's duplicate check passes two cells; the
    // missing ones read as empty.
    return column < cells.size() ? cells[column] : QString();
}
} // namespace

bool isFreeItemRow(const EntryCells& cells) { return cell(cells, colCode).trimmed() == kFreeItemCode; }

bool isCompleteRow(const EntryCells& cells)
{
    for (int column : {colCode, colDosage, colQuantity, colAmount})
        if (cell(cells, column).isEmpty())
            return false;
    // The code step clears the flag of a "00" row, so such a row is recognised by its code
    // instead.
    return isFreeItemRow(cells) || cell(cells, colHidden).trimmed() == QLatin1String("0");
}

bool isQualifiedRow(const EntryCells& cells)
{
    // The number column is left out because a blank row carries its number too and would otherwise
    // qualify.
    for (int column = colCode; column <= colHidden; ++column)
        if (!cell(cells, column).trimmed().isEmpty())
            return true;
    return false;
}

bool isCodeOnOtherRow(const QList<EntryCells>& rows, int currentRow, const QString& code)
{
    // Call this with a real code: an empty one matches any other row whose code is still blank.
    const QString wanted = code.trimmed();
    for (int r = 0; r < rows.size(); ++r)
        if (r != currentRow && cell(rows[r], colCode).trimmed() == wanted)
            return true;
    return false;
}

namespace {
const QString kClosed = QStringLiteral("The patient's account has already been closed . ")
                        + QStringLiteral("If you have charges to make, notify the Billing staff")
                        + QStringLiteral(" immediately for further instructions.....");

bool isSet(const QVariant& billingDate) { return !billingDate.isNull() && billingDate.isValid(); }
} // namespace

GateVerdict runGate(const QString& idNum)
{
    using Icon = GateNotice::Icon;
    GateVerdict verdict;
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    // A number of digits alone is class "I", anything else is "O". The class chooses below which
    // component gives the billing date.
    dietary::session().strPatientClass = digits.match(idNum.trimmed()).hasMatch() ? QStringLiteral("I") : QStringLiteral("O");

    // Clearance ends the gate with the verdict still closed, while the patients'-medicine notice
    // after it only informs and lets the checks go on.
    if (modGlobals::IsClearedByDepartment(idNum, QStringLiteral("PH"))) {
        verdict.notices << GateNotice{QStringLiteral("Patient is already cleared by (Pharmacy Department). ")
                                          + QStringLiteral("If you have requests to make, notify the Billing staff")
                                          + QStringLiteral(" immediately for further instructions....."),
                                      Icon::Information, QStringLiteral("Message")};
        return verdict;
    }
    if (modGlobals::IsPatientsMed(idNum))
        verdict.notices << GateNotice{QStringLiteral("Records indicate that this Patient is under patients medicine."),
                                      Icon::Information, QStringLiteral("Message")};

    auto search = dietary::session().objPatientSearch;
    if (!search)
        throw suite::db::DbError(QStringLiteral("The patient search component was not created."));
    // The component answers for the admission it is positioned on: this one.
    // A number that is no admission takes nothing from an admission read before.
    auto& admission = search->Admission;
    QVariant billingDate;
    // When the admission is not found the date stays invalid and does not count as a closed
    // account.
    if (dietary::session().strPatientClass == QLatin1String("I")) {
        if (admission.openadmission(idNum))
            billingDate = admission.BillingDate;
    } else {
        search->patientclass.clsOutPatient.openadmission(idNum);
        billingDate = search->patientclass.clsOutPatient.BillingDate;
    }
    if (isSet(billingDate)) {
        verdict.notices << GateNotice{kClosed, Icon::Exclamation, QStringLiteral("Message")};
        return verdict;
    }

    // The outpatient branch has positioned another object, so the admission is opened here before
    // its billing date and OkeyPH are read.
    const bool isAdmission = admission.openadmission(idNum);
    if (isAdmission && isSet(admission.BillingDate)) {
        verdict.notices << GateNotice{kClosed, Icon::Exclamation, QString()};
        return verdict;
    }
    // Opening needs a definite yes: a Null or zero OkeyPH, or a number that is no admission, falls
    // through to the cash-basis notice.
    const QVariant okeyPH = isAdmission ? admission.OkeyPH : QVariant();
    if (!okeyPH.isNull() && okeyPH.toInt() != 0) {
        verdict.open = true;
        return verdict;
    }
    verdict.notices << GateNotice{QStringLiteral("The patient's account has been placed under cash basis ")
                                      + QStringLiteral("for ( Pharmacy Charges ) by the Billing Officer. ")
                                      + QStringLiteral("Please refer to Billing Department for further instructions."),
                                  Icon::Exclamation, QStringLiteral("Message")};
    return verdict;
}

} // namespace pharmacy
