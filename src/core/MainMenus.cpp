/*
 * Fills the main window's toolbar and menu bar with actions and gives each one an object name.
 * Those names keep equal captions apart: "Update Diet" appears as tb_update on the toolbar,
 * mnuUpdate in the Patient menu and mnuUpdateDiet in the popup. The window, its menus and Toolbar1
 * own what is created here through Qt parenting, so nothing needs deleting by hand.
 */
#include "core/frmDietary.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

// The toolbar: eight buttons, each known by its key.
void frmDietary::buildToolbar()
{
    const QList<QPair<QString, QString>> buttons{
        {QStringLiteral("update"), QStringLiteral("Update Diet")},   {QStringLiteral("charge"), QStringLiteral("Charge")},
        {QStringLiteral("diet"), QStringLiteral("Diet List")},       {QStringLiteral("bfr"), QStringLiteral("EF Report")},
        {QStringLiteral("daily"), QStringLiteral("Daily Census")},   {QStringLiteral("current"), QStringLiteral("Admin. Census")},
        {QStringLiteral("transaction"), QStringLiteral("Diet Transaction")}, {QStringLiteral("view"), QStringLiteral("View Results")}};
    QList<QAction*> actions;
    for (const auto& [key, caption] : buttons) {
        // One key serves four uses: "charge" gives the icon :/core/tb_charge.png, the object name
        // tb_charge, the action's data and its entry in m_toolbarButtons. Renaming a key therefore
        // means renaming its icon resource too.
        auto* a = new QAction(QIcon(QStringLiteral(":/core/tb_%1.png").arg(key)), caption, Toolbar1);
        a->setObjectName(QStringLiteral("tb_") + key);
        a->setData(key);
        m_toolbarButtons.insert(key, a);
        actions << a;
    }
    // The buttons go in front of whatever the toolbar already holds. On an empty toolbar value(0)
    // is null, and insertActions then appends.
    Toolbar1->insertActions(Toolbar1->actions().value(0), actions);
}

// The menu tree.
void frmDietary::buildMenus()
{
    auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        auto* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto* patient = menuBar()->addMenu(QStringLiteral("&Patient"));
    patient->setObjectName(QStringLiteral("mnuPatient"));
    item(patient, "mnuUpdate", QStringLiteral("Update Diet"));
    item(patient, "mnuHistory", QStringLiteral("Diet History"));
    auto* charges = menuBar()->addMenu(QStringLiteral("&Charges"));
    charges->setObjectName(QStringLiteral("mnuCharges"));
    item(charges, "mnuPostCharges", QStringLiteral("Post Charges"));
    item(charges, "mnuListAllPosted", QStringLiteral("List All Posted Charges"));
    item(charges, "mnuAssessmentEntry", QStringLiteral("Assessment Entry"));
    item(charges, "mnuAssessmentStatus", QStringLiteral("Assessment Status"));
    auto* report = menuBar()->addMenu(QStringLiteral("&Report"));
    report->setObjectName(QStringLiteral("mnuReport"));
    auto* maintenance = menuBar()->addMenu(QStringLiteral("&Maintenance"));
    maintenance->setObjectName(QStringLiteral("mnuMaintenance"));
    item(maintenance, "mnuDietList", QStringLiteral("Diet List"));
    item(maintenance, "mnuDietTypes", QStringLiteral("Diet Types"));
    // A free-standing popup: it is parented to the window but not added to the menu bar.
    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("mnuDietGuide"));
    item(popup, "mnuUpdateDiet", QStringLiteral("Update Diet"));
}
