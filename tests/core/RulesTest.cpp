// The rules the main window and the patient list ask before they act or
// paint, judged without a window.
#include <gtest/gtest.h>

#include "app/MonitorQueries.h"
#include "core/PatientGates.h"

using namespace dietary;
namespace monitors = app::monitors;

namespace {

// A verdict has three parts, and each row pins all of them. An allowing gate gives an empty
// message with NoIcon, but NoIcon alone does not mean allowed: the out-patient diet is refused
// with a message and NoIcon, so a caller has to look at allowed.
TEST(PatientGates, EachGateRefusesWithItsOwnMessage)
{
    const QString cannot = QStringLiteral("Cannot Update Diet...");
    const QString discharged = QStringLiteral("Cannot update patient because the patient was already discharged.");
    struct Case {
        const char* what;
        Verdict verdict;
        bool allowed;
        QString message;
        QMessageBox::Icon icon;
    };
    // The second argument of patientTypeGate changes the answer for P: without it P is refused,
    // with it P passes. W is refused either way.
    const Case cases[] = {
        {"in-patient", patientTypeGate(QStringLiteral("I")), true, {}, QMessageBox::NoIcon},
        {"out-patient", patientTypeGate(QStringLiteral("O")), true, {}, QMessageBox::NoIcon},
        {"previously confined", patientTypeGate(QStringLiteral("C")), false, cannot, QMessageBox::Warning},
        {"previous out-patient", patientTypeGate(QStringLiteral("P")), false, cannot, QMessageBox::Warning},
        {"walk-in", patientTypeGate(QStringLiteral("W")), false, cannot, QMessageBox::Warning},
        {"walk-in only: previous", patientTypeGate(QStringLiteral("P"), true), true, {}, QMessageBox::NoIcon},
        {"walk-in only: walk-in", patientTypeGate(QStringLiteral("W"), true), false, cannot, QMessageBox::Warning},
        {"out-patient diet", outPatientDietGate(true), false, QStringLiteral("There are no Diet Entry for Out Patients"),
         QMessageBox::NoIcon},
        {"in-patient diet", outPatientDietGate(false), true, {}, QMessageBox::NoIcon},
        {"discharged", dischargedGate(true), false, discharged, QMessageBox::Information},
        {"confined", dischargedGate(false), true, {}, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        // All rows share the same three checks, so the trace is what tells which row failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.verdict.allowed, c.allowed);
        EXPECT_EQ(c.verdict.message, c.message);
        EXPECT_EQ(c.verdict.icon, c.icon);
    }
}

TEST(MonitorRules, EachReadingShowsItsAlertAndCharacter)
{
    using monitors::Alert;
    // The two flags after the alert are whether the character speaks and whether it goes. With the
    // setting on, 0 requests give false and true, while 3 requests give true and false.
    EXPECT_EQ(monitors::pendingRequestsState(0, true), (monitors::PendingRequests{Alert{false}, false, true}));
    EXPECT_EQ(monitors::pendingRequestsState(3, true), (monitors::PendingRequests{Alert{true}, true, false}));
    // With the setting off the button blinks but "peedy" neither speaks nor goes.
    EXPECT_EQ(monitors::pendingRequestsState(3, false), (monitors::PendingRequests{Alert{true}, false, false}));
    EXPECT_EQ(monitors::roomTransferState(true), Alert{true});
    EXPECT_EQ(monitors::roomTransferState(false), Alert{false});
    EXPECT_EQ(monitors::doctorMealState(1), Alert{true});
    EXPECT_EQ(monitors::doctorMealState(0), Alert{false});
    // A count of 2 gives true and false, a count of 0 the reverse, so one of the two flags is set
    // in both readings.
    EXPECT_EQ(monitors::dischargeNoticeState(2), (monitors::DischargeNoticeState{true, false}));
    EXPECT_EQ(monitors::dischargeNoticeState(0), (monitors::DischargeNoticeState{false, true}));
}

} // namespace
