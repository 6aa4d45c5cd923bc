#pragma once
#include "suite/components/CurrentUser.h"

#include <QString>
#include <memory>

namespace Module1 {

void Refresh_ServerDate();
QString GetRoomClassification(const QString& RoomID);
QString GetEmployeeName(const QString& EmployeeID);
void NumericKeyOnly(int& KeyAscii);
bool IsNotFixRate(const QString& RevenueID, const QString& ItemID);

// Employee rights of the signed-in employee applied to the main window and
// the patient list's receivable marker.
void Load_UserSetting(const QString& EmpID);

// Makes `user`, who has just signed in (at the stand-by lock or at a
// re-login before a save), the current user of the whole program at once:
// every save from now on stores their code, the patient list's footer names
// them and their rights apply.
void SignInAs(std::shared_ptr<HALVEX_User::clsCurrentUser> user);

} // namespace Module1
