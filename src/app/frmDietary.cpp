/*
 * Builds the fixed parts of the main window and turns an employee's rights into enabled buttons
 * and menu items. The constructor registers the window as the program's shell and creates the
 * layout before the lines that use its controls. applyRights walks the right columns and reaches
 * the actions by toolbar key or menu name. The patient list is created on first need and lives in
 * the MDI area.
 */
#include "app/frmDietary.h"
#include "core/EmployeeRights.h"
#include "core/Program.h"
#include "patients/frmList.h"
#include "suite/agent/AgentCharacter.h"
#include "suite/ui/Captions.h"
#include "suite/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

using namespace dietary;

namespace {
QPointer<frmDietary> g_main;
} // namespace

frmDietary::frmDietary(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmDietary"));
    setWindowTitle(QStringLiteral("Halvex Suite - Dietary"));
    // g_main is a QPointer, so instance() returns null by itself once the window is destroyed; the
    // shell registration is withdrawn by the destructor.
    g_main = this;
    dietary::setShell(this);
    buildLayout();
    buildToolbar();
    buildMenus();
    buildTimers();
    Text1->setAccessibleName(QStringLiteral("MGH notice"));
    suite::ui::nameControls(this);
}

frmDietary::~frmDietary()
{
    // Only this window's own registration is withdrawn; another shell set in the meantime stays.
    if (dietary::shell() == this)
        dietary::setShell(nullptr);
}

void frmDietary::applyRights(const dietary::EmployeeRights& rights)
{
    for (const QString& column : rightColumns()) {
        if (column == QLatin1String("isCancelCharges"))
            continue;
        const bool on = rights.has(column);
        // This right switches a marker in the patient list instead of enabling actions. The list
        // must exist first, so it is created and loaded here when needed, even if the right is
        // off.
        if (column == QLatin1String("isReceivableEntry")) {
            if (!frmList::instance())
                ShowPatientList();
            frmList::showReceivableMarker(on);
            continue;
        }
        // One right can govern several buttons and menu items; a column without entries changes
        // nothing.
        for (const QString& key : toolbarKeysOf(column))
            setToolbarButtonEnabled(key, on);
        for (const QString& item : menuItemsOf(column))
            setMenuItemEnabled(item, on);
    }
}

frmDietary* frmDietary::instance() { return g_main; }

void frmDietary::buildLayout()
{
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setBackground(QColor(192, 192, 255));
    setCentralWidget(m_mdi);

    Toolbar1 = new QToolBar(QStringLiteral("Toolbar"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->setIconSize(QSize(28, 28));
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    cmdBirthday = new QPushButton(QStringLiteral("Birthday Celebrant!"), this);
    cmdBirthday->setObjectName(QStringLiteral("cmdBirthday"));
    cmdBirthday->setToolTip(QStringLiteral("Click me to view who celebrates their birthday today!"));
    cmdBirthday->setStyleSheet(QStringLiteral("background-color: rgb(255,255,128); font: bold 10pt 'Arial';"));
    cmdBirthday->hide();

    // The alert frame at the right of the toolbar.
    m_alertFrame = new QWidget(this);
    m_alertFrame->setObjectName(QStringLiteral("fraAlerts"));
    auto* alerts = new QHBoxLayout(m_alertFrame);
    alerts->setContentsMargins(4, 2, 4, 2);
    auto makeAlert = [&](const char* name, const QString& tip, const QString& iconPath) {
        auto* b = new QPushButton(m_alertFrame);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setIcon(QIcon(iconPath));
        b->setIconSize(QSize(40, 30));
        b->setFixedSize(60, 43); // 900 by 645 twips
        alerts->addWidget(b);
        return b;
    };
    cmdpending = makeAlert("cmdpending", QStringLiteral("Pending change of diet requests"), QStringLiteral(":/core/pending.png"));
    cmdDoctorMeal = makeAlert("cmdDoctorMeal", QStringLiteral("Pending doctors' meals"), QStringLiteral(":/core/doctormeal.png"));
    cmdTransfer = makeAlert("cmdTransfer", QStringLiteral("Room transfers"), QStringLiteral(":/core/transfer.png"));
    cmdMGH = makeAlert("cmdMGH", QStringLiteral("May go home"), QStringLiteral(":/core/mgh.png"));
    // A hidden widget takes no space in the layout, so the alert buttons that are shown close up.
    cmdDoctorMeal->hide();
    cmdTransfer->hide();
    Text1 = new QLineEdit(QStringLiteral("There are List of Patients for MGH"), m_alertFrame);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFrame(false);
    Text1->setStyleSheet(QStringLiteral("color: red; font: 10pt 'Trebuchet MS'; background: palette(button);"));
    Text1->setFixedWidth(230);
    Text1->hide();
    alerts->addWidget(Text1);
    // The button was created as a child of the main window; adding it to this layout moves it into
    // the alert frame.
    alerts->addWidget(cmdBirthday);

    // The expanding spacer takes the free width and so pushes the alert frame to the right.
    auto* spacer = new QWidget(Toolbar1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    Toolbar1->addWidget(spacer);
    Toolbar1->addWidget(m_alertFrame);

    Agent1 = new suite::agent::AgentCharacter(this);
    Agent1->setObjectName(QStringLiteral("Agent1"));
    Agent2 = new suite::agent::AgentCharacter(this);
    Agent2->setObjectName(QStringLiteral("Agent2"));
}

QAction* frmDietary::toolbarButton(const QString& key) const { return m_toolbarButtons.value(key, nullptr); }

QAction* frmDietary::menuItem(const QString& name) const
{
    // A top menu is sought first, by the QMenu's name, and stands for itself through menuAction(),
    // so disabling that disables the whole menu. Other names are sought among the QActions; an
    // unknown name gives null, which setMenuItemEnabled ignores.
    if (auto* menu = findChild<QMenu*>(name))
        return menu->menuAction();
    return findChild<QAction*>(name);
}

void frmDietary::setToolbarButtonEnabled(const QString& key, bool enabled)
{
    if (QAction* a = toolbarButton(key))
        a->setEnabled(enabled);
}

void frmDietary::setMenuItemEnabled(const QString& name, bool enabled)
{
    if (QAction* a = menuItem(name))
        a->setEnabled(enabled);
}

frmList* frmDietary::patientList() const { return m_list; }

frmList* frmDietary::ShowPatientList()
{
    // While the list exists it is returned without being loaded again; once it is destroyed the
    // QPointer is null and the next call builds a new one. m_list is set before LoadList(), so
    // code run during the load already finds it through patientList().
    if (!m_list) {
        auto* list = new frmList;
        m_list = list;
        QMdiSubWindow* sub = m_mdi->addSubWindow(list);
        sub->setObjectName(QStringLiteral("frmListWindow"));
        sub->setWindowTitle(list->windowTitle());
        list->LoadList();
        sub->showMaximized();
    }
    return m_list;
}

void frmDietary::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program at once.
    event->accept();
    // Accepting the event closes just this window; exit(0) also ends the event loop while other
    // windows are open.
    QCoreApplication::exit(0);
}
