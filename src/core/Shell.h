#pragma once
#include <QString>

class QPoint;
class QWidget;

namespace dietary {

struct EmployeeRights;

// What the areas may ask of the main window without knowing it: the window to
// parent their forms on, the enabled state of its commands, the patient
// pop-up menu and the patient list's rebuild. The app installs the main window
// as the shell; with none installed (tests of one area) every call is a no-op.
class Shell {
public:
    virtual ~Shell() = default;

    virtual QWidget* mainWidget() = 0;
    virtual void setToolbarButtonEnabled(const QString& key, bool enabled) = 0;
    virtual void setMenuItemEnabled(const QString& name, bool enabled) = 0;
    virtual void popupPatientMenu(const QPoint& globalPos) = 0;
    // Rebuilds the patient list (after a save that changes what it shows).
    virtual void refreshPatientList() = 0;
    // Applies an employee's rights to the toolbar, menus and patient list.
    virtual void applyRights(const EmployeeRights& rights) = 0;
    // True while the stand-by lock hides the program: nothing may query.
    virtual bool isLocked() const = 0;
    // Shows or hides the pending-request alert by a fresh count.
    virtual void refreshPendingAlert() {}
    // Starts the pending-request monitor again (the request inbox stops it
    // while it is open; each processed request restarts it).
    virtual void resumePendingMonitor() {}
    // Starts the doctors'-meal monitor and counts the pending meals at once
    // (after each meal processed from the list).
    virtual void resumeDoctorMealMonitor() {}
    // Names the signed-in employee in the patient list's footer.
    virtual void showEmployeeName(const QString& name) { (void)name; }
};

Shell* shell();
void setShell(Shell* shell);

// The parent for a form or message box: the main window, or none.
QWidget* shellWindow();

} // namespace dietary
