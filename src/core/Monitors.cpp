/*
 * Creates the main window's timers and stores each in its member. The window is their parent and
 * deletes them with itself. Every call passes false for `running`, so buildTimers leaves them all
 * stopped, and it must run before any code uses those members.
 */
#include "core/frmDietary.h"

#include <QTimer>

// The thirteen timers of the main window.
void frmDietary::buildTimers()
{
    auto make = [this](const char* name, int interval, bool running) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(name));
        // Intervals are in milliseconds. A started timer first fires after one full interval, so
        // Timer4 takes 15 seconds.
        t->setInterval(interval);
        if (running)
            t->start();
        return t;
    };
    Timer1 = make("Timer1", 20000, false);
    Timer2 = make("Timer2", 1000, false);
    Timer3 = make("Timer3", 1000, false);
    Timer4 = make("Timer4", 15000, false);
    Timer5 = make("Timer5", 1000, false);
    Timer6 = make("Timer6", 20000, false);
    tmrNotice = make("tmrNotice", 60000, false);
    tmrMerlin = make("tmrMerlin", 1000, false);
    tmrPeedy = make("tmrPeedy", 1000, false);
    tmrLight = make("tmrLight", 500, false);
    tmrCensus = make("tmrCensus", 1000, false);
    tmrBirthday = make("tmrBirthday", 500, false);
    tmrBirthday1 = make("tmrBirthday1", 700, false);
}

void frmDietary::startMonitors() {}
void frmDietary::StopMonitors() {}
void frmDietary::RestartMonitors() {}
void frmDietary::Timer1_Timer() {}
void frmDietary::Timer4_Timer() {}
void frmDietary::Timer6_Timer() {}
void frmDietary::tmrNotice_Timer() {}
void frmDietary::RefreshPendingAlert() {}
