/*
 * Decides whether a diet update counts as a change and words the audit lines of the diet windows.
 * It works on the values passed in alone, with no window or database. dietUpdateAuditText builds
 * on changeTest, so the wording "Updated" or "Entered" follows the same test a caller sees.
 */
#include "diet/DietRules.h"

#include <QVariant>

namespace diet {

QString noneIfBlank(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("None") : t;
}

DietChange changeTest(const StoredDiet& stored, const NewDiet& wanted)
{
    DietChange change;
    if (!stored.exists)
        return change;
    const QString dietId = stored.dietId.trimmed();
    const QString remarks = stored.dietRemarks.trimmed();
    // Both sides are trimmed, so padding is no change. Stored "5" against new "7" is a change;
    // stored "" against "7" is not, and neither is stored "5 " against "5".
    change.dietChanged = !dietId.isEmpty() && dietId != wanted.dietId.trimmed();
    change.remarksChanged = !remarks.isEmpty() && remarks != wanted.remark.trimmed();
    return change;
}

QString dietUpdateAuditText(const StoredDiet& stored, const NewDiet& wanted)
{
    const DietChange change = changeTest(stored, wanted);
    const QString newRemark = noneIfBlank(wanted.remark);
    if (!change.any())
        return QStringLiteral("Entered: ") + QStringLiteral(" Diet to (") + wanted.dietId + QStringLiteral(") ")
               + wanted.dietName + QStringLiteral(" and Remarks to ") + newRemark;
    QString text = QStringLiteral("Updated");
    // StoredDiet has only the old diet's code, so its wording comes from wanted.description, which
    // the window fills from the current diet.
    if (change.dietChanged)
        text += QStringLiteral(": ") + QStringLiteral(" Diet from (") + stored.dietId + QStringLiteral(") ") + wanted.description
                + QStringLiteral(" to (") + wanted.dietId + QStringLiteral(") ") + wanted.dietName;
    // Remarks that were cleared count as changed too and read, for example, "from Low salt to
    // None".
    if (change.remarksChanged)
        text += QStringLiteral(": ") + QStringLiteral(" DietRemarks from ") + noneIfBlank(wanted.oldRemark) + QStringLiteral(" to ")
                + newRemark;
    return text;
}

QString acceptedRequestText(const QString& patient, const QString& diet)
{
    return QStringLiteral("Accepted Changed of Diet, Patient") + QStringLiteral(": ") + QStringLiteral(" ") + patient
           + QStringLiteral(" with Diet: ") + diet;
}

QString acceptedAllText(const QString& patient, const QString& diet)
{
    return QStringLiteral("Accepted(All) Changed of Diet, Patient") + QStringLiteral(": ") + QStringLiteral(" ") + patient
           + QStringLiteral(" with Diet: ") + diet;
}

QString clearedPatientText(const QString& last, const QString& first, const QString& middle, const QString& remarks)
{
    // Blank remarks become "None", but other text is logged untrimmed, exactly as typed.
    const QString typed = remarks.trimmed().isEmpty() ? QStringLiteral("None") : remarks;
    return QStringLiteral("Cleared Patient") + QStringLiteral(": ") + QStringLiteral(" ") + last + QStringLiteral(", ") + first
           + middle + QStringLiteral(" with Remarks: ") + typed;
}

QString requestIconKey(const QVariant& yes2)
{
    if (yes2.isNull())
        return QStringLiteral("New");
    // The comparison is case-sensitive: " TRANSFER " matches after trimming, "Transfer" does not
    // and falls through to "Change".
    if (yes2.toString().trimmed() == QStringLiteral("TRANSFER"))
        return QStringLiteral("Transfer");
    return QStringLiteral("Change");
}

} // namespace diet
