#pragma once
// Rules of diet orders and requests that need no window: the change test of
// a diet update and the audit texts the diet windows write.
#include <QString>

namespace diet {

// What the admission's tbpatient2 row holds before a diet update.
struct StoredDiet {
    bool exists = false;
    QString dietId;
    QString dietRemarks;
    bool isDietCounseling = false;
    bool isDoneCounseling = false;
};

// The new diet as the update window holds it.
struct NewDiet {
    QString dietId;      // txtNewDietID
    QString dietName;    // txtNewDiet
    QString remark;      // txtNewRemark
    QString oldRemark;   // txtCurrentRemark
    QString description; // txtCurrentDescription
};

struct DietChange {
    bool dietChanged = false;
    bool remarksChanged = false;
    bool any() const { return dietChanged || remarksChanged; }
};

// A stored value that is empty never counts as changed: the first diet of an
// admission is "Entered", not "Updated".
DietChange changeTest(const StoredDiet& stored, const NewDiet& wanted);

// The audit text of a diet update: "Updated: ..." after a change, else
// "Entered: ...". Empty remarks read "None".
QString dietUpdateAuditText(const StoredDiet& stored, const NewDiet& wanted);

// "Accepted Changed of Diet, Patient:  <name> with Diet: <diet>"
QString acceptedRequestText(const QString& patient, const QString& diet);
// "Accepted(All) Changed of Diet, Patient:  <name> with Diet: <diet>"
QString acceptedAllText(const QString& patient, const QString& diet);
// "Cleared Patient:  <last>, <first><middle> with Remarks: <remarks or None>"
QString clearedPatientText(const QString& last, const QString& first, const QString& middle, const QString& remarks);

// The small icon of a request: "New" (Yes2 Null), "Transfer", or "Change".
QString requestIconKey(const QVariant& yes2);

// Text that is empty after trimming reads "None".
QString noneIfBlank(const QString& text);

} // namespace diet
