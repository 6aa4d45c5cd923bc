#pragma once
// What a registered form is handed by its caller and what it hands back.
// A form reads its patient and its mode from its input only, never from
// program-wide state: the caller fills in what it means (the patient list's
// selected admission, the list's patient type, ...). The field names are
// those of the forms' own properties.
#include <QString>
#include <optional>

namespace dietary {

// The key a form is registered and opened under: its name (rights are
// checked by it; menus and report files open a form by it) and the types of
// its input and result.
template <class Input, class Result>
struct FormKey {
    QString name;
};

// The input of a form that is given nothing, and the result of one that
// hands nothing back.
struct NoInput {};
struct NoResult {};

// The result of a form or command that says whether it did its work.
struct ValidResult {
    bool Valid = false;
};

// A form that works on one patient: the admission (`IdNum`) and, where the
// form shows it, the hospital number.
struct PatientInput {
    QString IdNum;
    QString HospNum;
};

// ---- Patient list and diet orders

// Diet update (`frmUpdate`) of the admission `AdmNum`, the patient list's
// selected row; `Listed` puts it in the admission box.
struct UpdateDietInput {
    bool Listed = false;
    QString AdmNum;
};

// Diet history (`frmHistory`): `Listed` puts `AdmNum` in the admission box;
// the window then shows the patient list's selected admission `IdNum`.
struct DietHistoryInput {
    bool Listed = false;
    QString AdmNum;
    QString IdNum;
};

// A notice picked in the discharge-notice list, for the discharge clearance.
struct DischargeNoticeResult {
    bool Valid = false;
    QString IdNum;
};

// ---- Census and reports

// The date prompt (`frmSelectDate`): a title left out keeps the last one.
struct SelectDateInput {
    std::optional<QString> ReportTitle;
};

// The picked day ("" when cancelled), the card box and the area ("M" main,
// "A" annex).
struct SelectDateResult {
    QString SelectedDate;
    bool PrintCard = false;
    QString StationArea;
};

// The report viewer for the report Load_Report prepared.
struct ReportViewerInput {
    bool ShowGroupTree = false;
    QString Caption;
};

// The date-range prompt (`frmReportRange`), printing its built-in report
// `WhatReport` ("1" to "6") when given one.
struct ReportRangeInput {
    QString Caption;
    QString WhatReport;
};

// The period viewed, as "MM/dd/yyyy".
struct ReportRangeResult {
    QString BeginDate;
    QString EndDate;
};

// The station prompt (`FrmStationSelect`): report "A" or "B"; the date box
// is off for the meal distribution.
struct StationSelectInput {
    QString ReportType;
    bool DateEnabled = true;
};

// The year or month prompt (`frmReportYear`): 1 a year, else a month.
struct ReportYearInput {
    int ReportType = 1;
    QString ReportNum;
};

// A report command of the main window: the patient list's selected
// admission, for the patient cards.
struct ReportCommandInput {
    QString IdNum;
};

// ---- Charges

// The hospital-bill summary check (`Check_CDF`) of one admission.
struct CdfInput {
    QString AdmNo;
    QString HospNo;
};

// The charge gates (`PostCharge`, `PostChargeFromList`): the admission to
// charge, the patient list's kind of patient ("I", "O", "C", "P", "W") and
// whether the list is in receivable entry.
struct PostChargeInput {
    QString IdNum;
    QString PatientType;
    bool ReceivableEntry = false;
};

// The patient header a change-of-diet request hands the charge window, from
// its own look-up of the admission (indexes of the civil-status and sex
// lists; "M" is index 0).
struct ChargeRequestHeader {
    QString LastName, FirstName, MiddleName;
    int CivilStatus = 1;
    int Sex = 0;
    QString BirthDate, Age, AdmNo, HospNo, RoomNo, AdmDate, Diet;
};

// The charge window (`frmCharging`) for the admission `IdNum`: in list mode
// (`Listed`), gate mode or request mode (`Request`, with the request's
// `EntryID`, requested diet `RequestName` and patient header). An empty
// `PatientType` is taken from the number.
struct ChargingInput {
    QString IdNum;
    QString PatientType;
    bool Listed = false;
    bool Request = false;
    QString EntryID;
    QString RequestName;
    std::optional<ChargeRequestHeader> RequestHeader;
};

// What a charge window leaves its caller: the admission it worked on, which
// becomes the one last worked on (none when no window opened), and the slip
// it posted.
struct ChargingResult {
    std::optional<QString> CurrentIdNum;
    QString SlipNumber;
};

// Previous-confinement charges of the admission `AdmNum`.
struct PreviousConfinementInput {
    QString AdmNum;
    QString PatientName;
};

// ---- Cash assessment

// The cash assessment entry (`frmAssessment`): for the patient list's
// selected admission (`IdNum`, `HospNum`, `PatientName`), or, with `WalkIn`,
// for the walk-in picked in the register (`HospNum`, `LastName`,
// `FirstName`).
struct AssessmentInput {
    bool WalkIn = false;
    QString IdNum, HospNum, PatientName;
    QString LastName, FirstName;
};

// Whether the walk-in's entry was saved.
struct AssessmentResult {
    bool Saved = false;
};

// The walk-in register (`frmPatientList`), shown by the out-patient lookup
// with the number it looked up.
struct WalkInRegisterInput {
    QString PatientRecord;
};

// What the register hands back: never a patient (`Valid` is false).
struct WalkInRegisterResult {
    bool Valid = false;
    QString ResultCode;
};

// ---- Maintenance, the access code

// The supervisor password gate (`frmDeletePassword`): what it opens once the
// password is right (2 the rights editor, 4 the program settings).
struct PasswordGateInput {
    int GetForm = 0;
};

struct PasswordGateResult {
    bool DeleteOK = false;
};

// The access-code dialog (`frmTransaction_UserValidation`); `PostOrCancel`
// asks for remarks too.
struct UserValidationInput {
    bool PostOrCancel = false;
};

// Who verified, and the remarks typed.
struct UserValidationResult {
    bool blnUserVerifies = false;
    QString strUserCode_Transaction;
    QString strUserName_Transaction;
    QString Remarks;
};

} // namespace dietary
