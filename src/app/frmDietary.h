#pragma once
#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <functional>

#include "core/FormInputs.h"
#include "core/Shell.h"
#include "suite/db/Connection.h"

class QAction;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QTimer;
class QToolBar;
class frmList;

namespace suite::agent { class AgentCharacter; }
namespace app::monitors { struct Alert; }

// The main window: a multiple-document window whose working child window is
// the patient list. Its load step signs the user in and sets up the whole
// program; closing it ends the program.
class frmDietary : public QMainWindow, public dietary::Shell {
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
    void setToolbarButtonEnabled(const QString& key, bool enabled) override;
    void setMenuItemEnabled(const QString& name, bool enabled) override;

    QMdiArea* mdiArea() const { return m_mdi; }
    frmList* patientList() const;
    // Shows the patient list as the working child window (creating it).
    frmList* ShowPatientList();

    // What the areas ask of the main window (dietary::Shell).
    QWidget* mainWidget() override { return this; }
    void popupPatientMenu(const QPoint& globalPos) override { PopupPatientMenu(globalPos); }
    void refreshPatientList() override { RefreshList(); }
    void refreshPendingAlert() override { RefreshPendingAlert(); }
    void resumePendingMonitor() override;
    void resumeDoctorMealMonitor() override;
    void showEmployeeName(const QString& name) override;
    void applyRights(const dietary::EmployeeRights& rights) override;
    bool isLocked() const override { return m_standByLocked; }

    // The patient pop-up menu, shown by the patient list after it selected
    // the row under the mouse.
    void PopupPatientMenu(const QPoint& globalPos);
    QMenu* mnuDietGuide = nullptr;

    // Toolbar dispatcher: runs the command of a button's key between
    // StopMonitors and RestartMonitors.
    void Toolbar1_ButtonClick(const QString& key);

    // Commands shared by several menu items, buttons and characters.
    void ChangeOfDiet();        // mnuListPending, cmdpending, "peedy"
    void DischargeNotice();     // mnuListDischargeNotice, "merlin"
    void RefreshList();         // mnuRefresh (F5)
    void Reprint();             // mnuReprint (F2), mnuReprint1
    void LogOff();              // mnuLogoff (Ctrl+L)
    void ShowAbout();           // mnuAbout
    void PostCharge();          // the charge gate of the charge-entry area
    void keepWorkedOn(const dietary::ChargingResult& charged);
    void PrintTransferSummary(); // cmdTransfer
    void PrintBirthdayReport(); // cmdBirthday
    bool isStandByLocked() const { return m_standByLocked; }

    // Monitors (polling ticks) and the pause around toolbar commands.
    void StopMonitors();
    void RestartMonitors();
    // The timers' ticks, by timer (objectName): Timer1, Timer2, Timer3,
    // Timer4, Timer5, Timer6, tmrNotice, tmrMerlin, tmrLight, tmrCensus,
    // tmrBirthday, tmrBirthday1.
    void checkPendingRequests();   // change-of-diet requests waiting
    void blinkPendingButton();     // cmdpending
    void blinkTransferButton();    // cmdTransfer
    void checkRoomTransfers();
    void blinkDoctorMealButton();  // cmdDoctorMeal
    void checkDoctorMeals();
    void checkDischargeNotices();
    void remindDischargeNotices(); // "merlin" repeats the discharge-notice line
    void scrollMghNotice();        // the MGH marquee in Text1
    void stopCensusTimer();
    void flashBirthdayYellow();
    void flashBirthdayRed();
    void RefreshPendingAlert();
    void AnnounceDischargeNotice();
    void AnnounceDietUpdates();
    // Monitors whose last query failed (a message was shown once).
    QSet<QString> failingMonitors() const { return m_failingMonitors; }

    // The back colour shown on an alert button.
    static QColor backColor(const QWidget* button);
    static void setBackColor(QWidget* button, const QColor& colour);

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

private:
    void buildLayout();
    void buildToolbar();   // MainMenus.cpp
    void buildMenus();     // MainMenus.cpp
    void buildTimers();    // Monitors.cpp
    void startMonitors();  // the first ticks, then the polling (Monitors.cpp)
    bool startUp();        // StartUp.cpp; throws on a failure that ends start-up
    void checkDatabaseBeforeLogin(); // StartUp.cpp; throws DbError to refuse the database
    void setUpLookups();   // the lookup facade's hospital and connection (LookupSetup.cpp)
    void connectCommands();     // MainMenus.cpp
    void connectMonitors();     // Monitors.cpp
    // Runs a command, reporting a failure in the error box instead of ending
    // the program.
    void guarded(const QString& where, const std::function<void()>& command);
    // The admission number of the patient picked in the list now ("" when
    // no row is selected).
    QString pickedIdNum() const;
    // "No patient selected." when no row is picked; true when one is.
    bool patientPicked();
    void setBusyPointer(bool busy);
    void runReportCommand(const QString& name, bool pauseMonitors = false);
    // Pop-up and menu commands.
    void mnuUpdateDiet_Click();
    void mnuDietHistory_Click();
    void mnuUTF_Click();
    void mnuNutritionCarePlan_Click();
    void mnuPrevConfinement_Click();
    void mnuPost_Click();
    void mnuPostCharges_Click();
    void mnuMealCard_Click();
    void mnuUserUpdates_Click();
    void mnuClearRequestFile_Click();
    bool updateDietGate(bool outPatient);
public:
    // The patient-type gate of the diet-update and charge commands: types
    // "P", "C" and "W" (only "W" with walkInOnly) are refused with
    // "Cannot Update Diet...". True when the command may go on.
    static bool Check_PatientType(bool walkInOnly = false);
private:
    // Monitor plumbing.
    bool monitorsMayQuery() const;
    void monitorFailed(const QString& monitor, const QString& description);
    void monitorSucceeded(const QString& monitor);
    // One poll on a connection: failures are told once, and a connection that
    // lost its server is opened again before the next try.
    void poll(const QString& monitor, const suite::db::ConnectionPtr& connection,
              const std::function<void(suite::db::Connection&)>& body);
    static void setTimerEnabled(QTimer* timer, bool enabled);
    // Paints an alert: the button shown and blinking, or hidden and still.
    static void showAlert(QPushButton* button, QTimer* blink, const app::monitors::Alert& alert);

    QMdiArea* m_mdi = nullptr;
    QWidget* m_alertFrame = nullptr;
    QHash<QString, QAction*> m_toolbarButtons;
    QPointer<frmList> m_list;
    int m_exitCode = 0;
    bool m_blink2 = false, m_blink3 = false, m_blink5 = false; // blink flags, off at start
    int m_lightPos = 0;          // marquee position
    int m_noticeCount = 0;       // most recent discharge-notice count
    bool m_requestInboxOpen = false;
    bool m_standByLocked = false;
    bool m_busy = false;         // our hourglass is up
    QSet<QString> m_failingMonitors;
};
