#pragma once
// Small shared pieces of the diet windows: the error trap, list and grid
// set-up, and the lookups, sign-in and main-window services they use.
#include "core/AppErrors.h"
#include "suite/db/RecordSet.h"

#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;
class QWidget;

namespace diet {

// The error trap of every form (see core/AppErrors.h).
using dietary::trapped;

// The hourglass for as long as it lives.
struct WaitCursor {
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Sets up a list in report view: one column per header, widths in twips
// (0 hides the column, a negative width keeps the default).
void setListColumns(QTreeWidget* list, const QStringList& headers, const QList<int>& widthsTwips);

// Fills a grid from a result, one row per record under the result's column
// names; with `fixedColumn` an empty first column comes before them.
void bindGrid(QTableWidget* grid, const suite::db::RecordSet& rs, bool fixedColumn);

// The small "clear" (cleared) and "open" (not cleared) pictures, and the
// request pictures "New", "Change" and "Transfer".
QIcon statusIcon(bool cleared);
QIcon requestIcon(const QString& key);

// The in-patient lookup by admission number, as the diet windows read it.
struct Inpatient {
    QString idNum, hospNum, roomId, name, doctor, age, nationality, religion, admDate, dcrDate;
};
std::optional<Inpatient> findInpatient(const QString& idNum);

// The diet lookup by name or code: found at once, or picked from the pick
// list; nothing when not found or cancelled.
struct Diet {
    QString dietId, diet, remark;
};
std::optional<Diet> findDiet(const QString& text);

// The diet-remarks pick list writing into the two boxes.
void pickDietRemark(QLineEdit* remarkCode, QPlainTextEdit* remark);

// The request's patient for the charge window: the in-patient lookup, then
// STATION..spDiet_ConfinedPatients; empty when either finds nothing.
suite::db::RecordSet findConfinedPatient(const QString& idNum);

// Signs an employee in again over the open connection. A failed or
// cancelled sign-in leaves the signed-in user as they were; a successful one
// makes that employee the current user, with their rights.
bool reLogin(QWidget* parent);

// The access-code dialog; true only when an employee was validated in it.
bool accessCodeVerified();

// Main-window services (nothing without a main window).
void refreshPatientList();
void refreshPendingAlert();
void resumePendingMonitor();
void resumeDoctorMealMonitor();

} // namespace diet
