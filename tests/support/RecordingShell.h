#pragma once
#include "core/EmployeeRights.h"
#include "core/Shell.h"

#include <QList>
#include <QString>

namespace testing_support {

// A main window stand-in that records what the areas tell it: the rights
// applied (in order) and the employee named in the footer.
class RecordingShell : public dietary::Shell {
public:
    QWidget* mainWidget() override { return nullptr; }
    void setToolbarButtonEnabled(const QString&, bool) override {}
    void setMenuItemEnabled(const QString&, bool) override {}
    void popupPatientMenu(const QPoint&) override {}
    void refreshPatientList() override {}
    void applyRights(const dietary::EmployeeRights& rights) override { applied.append(rights); }
    bool isLocked() const override { return false; }
    void showEmployeeName(const QString& name) override { footer = name; }

    QList<dietary::EmployeeRights> applied;
    QString footer;
};

} // namespace testing_support
