#pragma once
#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class frmList;

namespace suite::agent { class AgentCharacter; }

// The main window: a multiple-document window whose working child window is
// the patient list. Its load step signs the user in and sets up the whole
// program; closing it ends the program.
class frmDietary : public QMainWindow {
    Q_OBJECT
public:
    explicit frmDietary(QWidget* parent = nullptr);
    ~frmDietary() override;

    static frmDietary* instance();

    // The load step. Returns false when the program must end: nobody signed
    // in (exitCode 0) or start-up failed (a message was shown, exitCode 1).
    bool Form_Load();
    int exitCode() const { return m_exitCode; }

    bool HasBirthdayCelebrants();

    // Enabled state of a toolbar button by key and of a menu item (or a whole
    // top menu) by name.
    QAction* toolbarButton(const QString& key) const;
    QAction* menuItem(const QString& name) const;
    void setToolbarButtonEnabled(const QString& key, bool enabled);
    void setMenuItemEnabled(const QString& name, bool enabled);

    QMdiArea* mdiArea() const { return m_mdi; }
    frmList* patientList() const;
    // Shows the patient list as the working child window (creating it).
    frmList* ShowPatientList();

    // Monitors (polling ticks) and the pause around toolbar commands.
    void StopMonitors();
    void RestartMonitors();
    void Timer1_Timer();   // pending change-of-diet requests
    void Timer4_Timer();   // room transfers
    void Timer6_Timer();   // doctors' meals
    void tmrNotice_Timer(); // discharge notices
    void RefreshPendingAlert();

    // Controls, by their names.
    QToolBar* Toolbar1 = nullptr;
    QPushButton* cmdBirthday = nullptr;
    QPushButton* cmdpending = nullptr;
    QPushButton* cmdDoctorMeal = nullptr;
    QPushButton* cmdTransfer = nullptr;
    QPushButton* cmdMGH = nullptr;
    QLineEdit* Text1 = nullptr;
    QTimer *Timer1 = nullptr, *Timer2 = nullptr, *Timer3 = nullptr, *Timer4 = nullptr, *Timer5 = nullptr,
           *Timer6 = nullptr, *tmrNotice = nullptr, *tmrMerlin = nullptr, *tmrPeedy = nullptr,
           *tmrLight = nullptr, *tmrCensus = nullptr, *tmrBirthday = nullptr, *tmrBirthday1 = nullptr;
    suite::agent::AgentCharacter* Agent1 = nullptr; // "merlin"
    suite::agent::AgentCharacter* Agent2 = nullptr; // "peedy"

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void buildToolbar();   // MainMenus.cpp
    void buildMenus();     // MainMenus.cpp
    void buildTimers();    // Monitors.cpp
    void startMonitors();  // start-up step 24, Monitors.cpp
    bool startUp();        // the 25 steps; throws on a failure that ends start-up
    void setUpLookups();   // start-up step 10, LookupSetup.cpp
    void placeAlertFrame();

    QMdiArea* m_mdi = nullptr;
    QWidget* m_alertFrame = nullptr;
    QHash<QString, QAction*> m_toolbarButtons;
    QPointer<frmList> m_list;
    int m_exitCode = 0;
};
