#pragma once
#include <QString>

class QWidget;

namespace Module1 {

void Refresh_ServerDate();
QString GetRoomClassification(const QString& RoomID);
QString GetEmployeeName(const QString& EmployeeID);
void NumericKeyOnly(int& KeyAscii);
bool IsNotFixRate(const QString& RevenueID, const QString& ItemID);
void CenterForm(QWidget* form);

// Employee rights of the signed-in employee applied to the main window and
// the patient list's receivable marker.
void Load_UserSetting(const QString& EmpID);

} // namespace Module1
