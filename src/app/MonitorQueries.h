#pragma once
#include "suite/db/Connection.h"

// What the main window's monitors read, and what each reading shows: the
// ticks read, ask these rules, and only paint the answer.
namespace app::monitors {

// Reads.
int pendingDietRequests(suite::db::Connection& c);
bool anyRoomTransfer(suite::db::Connection& c);
int pendingDoctorMeals(suite::db::Connection& c);
int dischargeNotices(suite::db::Connection& c);

// An alert button: shown (and then blinking) or hidden.
struct Alert {
    bool shown = false;
    bool operator==(const Alert&) const = default;
};

struct PendingRequests {
    Alert button;
    bool announce = false;      // "peedy" says there are updated diets
    bool hideCharacter = false; // "peedy" goes
    bool operator==(const PendingRequests&) const = default;
};
PendingRequests pendingRequestsState(int pending, bool announceSetting);

Alert roomTransferState(bool anyTransfer);
Alert doctorMealState(int pending);

struct DischargeNoticeState {
    bool announce = false;      // "merlin" speaks now and keeps reminding
    bool hideCharacter = false; // "merlin" goes
    bool operator==(const DischargeNoticeState&) const = default;
};
DischargeNoticeState dischargeNoticeState(int notices);

} // namespace app::monitors
