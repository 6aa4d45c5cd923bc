#pragma once
#include "core/FormInputs.h"

#include <QString>
#include <QStringList>

// The keys under which areas register the forms and commands that others
// open through the form registry. One constant per form, so a misspelt name
// or an input of the wrong kind fails to build instead of opening nothing.
namespace dietary::forms {

#define DIETARY_FORM(name, Input, Result) inline const FormKey<Input, Result> name{QStringLiteral(#name)};
// Patient list and diet orders.
DIETARY_FORM(frmUpdate, UpdateDietInput, NoResult)
DIETARY_FORM(frmHistory, DietHistoryInput, NoResult)
DIETARY_FORM(frmPrevDietHistory, PatientInput, NoResult)
DIETARY_FORM(frmPatientsDiet, PatientInput, NoResult)
DIETARY_FORM(frmListRequest, NoInput, NoResult)
DIETARY_FORM(frmDoctorMeal, NoInput, NoResult)
DIETARY_FORM(frmDischargeNotice, NoInput, DischargeNoticeResult)
DIETARY_FORM(frmClearPatient, PatientInput, NoResult)
DIETARY_FORM(frmMGHList, NoInput, NoResult)
// Nutrition care.
DIETARY_FORM(frmNutritionalCarePlanNew, PatientInput, NoResult)
DIETARY_FORM(frmNutritionalCarePlan, PatientInput, NoResult)
DIETARY_FORM(frmDietaryInstructions, PatientInput, NoResult)
DIETARY_FORM(frmViewLabResults, PatientInput, NoResult)
DIETARY_FORM(frmTubeFeeding, PatientInput, NoResult)
DIETARY_FORM(frmTF, NoInput, NoResult)
DIETARY_FORM(frmEnteral, NoInput, NoResult)
DIETARY_FORM(frmDietGuide, PatientInput, NoResult)
// Charges.
DIETARY_FORM(Check_CDF, CdfInput, ValidResult)
DIETARY_FORM(PostCharge, PostChargeInput, ChargingResult)
DIETARY_FORM(PostChargeFromList, PostChargeInput, ChargingResult)
DIETARY_FORM(frmCharging, ChargingInput, ChargingResult)
DIETARY_FORM(frmPostedCharges, PatientInput, ChargingResult)
DIETARY_FORM(frmReprint, PatientInput, NoResult)
DIETARY_FORM(frmPreviousConfinementCharges, PreviousConfinementInput, NoResult)
DIETARY_FORM(frmEmployeesCharging, NoInput, NoResult)
DIETARY_FORM(frmCdfViewing, NoInput, NoResult)
// Cash assessment.
DIETARY_FORM(frmAssessment, AssessmentInput, AssessmentResult)
DIETARY_FORM(frmAssessStatus, NoInput, NoResult)
DIETARY_FORM(frmPatientList, WalkInRegisterInput, WalkInRegisterResult)
// Census and reports.
DIETARY_FORM(frmSelectDate, SelectDateInput, SelectDateResult)
DIETARY_FORM(frmReportViewer, ReportViewerInput, NoResult)
DIETARY_FORM(frmReportRange, ReportRangeInput, ReportRangeResult)
DIETARY_FORM(FrmStationSelect, StationSelectInput, NoResult)
DIETARY_FORM(frmReportYear, ReportYearInput, NoResult)
DIETARY_FORM(frmReportByDiet, NoInput, NoResult)
DIETARY_FORM(frmMonthlyCensus, NoInput, NoResult)
DIETARY_FORM(frmStation, NoInput, NoResult)
DIETARY_FORM(frmDiabeticSnack, NoInput, NoResult)
DIETARY_FORM(frmProfessionalServices, NoInput, NoResult)
// Report commands the main window and the core run by name.
DIETARY_FORM(mnuDaily, ReportCommandInput, NoResult)
DIETARY_FORM(mnuMealCard, ReportCommandInput, NoResult)
DIETARY_FORM(mnuDiabetic, ReportCommandInput, NoResult)
DIETARY_FORM(PrintAdminCensus, ReportCommandInput, NoResult)
DIETARY_FORM(PrintEnteralFeedingReport, ReportCommandInput, NoResult)
// Pharmacy requests.
DIETARY_FORM(mnuPharmacyRequest, PatientInput, ValidResult)
// Maintenance and administration.
DIETARY_FORM(frmBuildDietList, NoInput, NoResult)
DIETARY_FORM(frmBuildDietRemarks, NoInput, NoResult)
DIETARY_FORM(frmBuildDietType, NoInput, NoResult)
DIETARY_FORM(frmBuildDietitian, NoInput, NoResult)
DIETARY_FORM(frmBuildRoom, NoInput, NoResult)
DIETARY_FORM(frmDeletePassword, PasswordGateInput, PasswordGateResult)
DIETARY_FORM(frmUserUpdate, NoInput, NoResult)
// No area registers it: its menu item stays hidden and disabled.
DIETARY_FORM(frmBuildFileNutritionValues, NoInput, NoResult)
// Application core.
DIETARY_FORM(frmTransaction_UserValidation, UserValidationInput, UserValidationResult)
#undef DIETARY_FORM

// The key of the report command registered under a menu entry's name.
inline FormKey<ReportCommandInput, NoResult> reportCommand(const QString& entry) { return {entry}; }


// The report commands of the main window's menus, registered by the report
// area under the menu item's own name.
inline const QStringList reportCommands{
    QStringLiteral("mnuDischarged"), QStringLiteral("mnuListAdmitted"), QStringLiteral("mnuBilledPatient"),
    QStringLiteral("mnuDailyCensus"), QStringLiteral("mnuDailyTransfer"), QStringLiteral("mnuMealDistribution"),
    QStringLiteral("mnuInstructionList"), QStringLiteral("mnuEvaluationForm"), QStringLiteral("mnuDietRequestSlip"),
    QStringLiteral("mnuOFCharges"), QStringLiteral("mnuEnteralCensus"), QStringLiteral("mnuMonthInPatient"),
    QStringLiteral("mnuMonthlyOut"), QStringLiteral("mnuMonthCash"), QStringLiteral("mnuIncomeDetailed"),
    QStringLiteral("mnuIncomeSummarized"), QStringLiteral("mnuMonthlyGuestTray"), QStringLiteral("mnuDietCount"),
    QStringLiteral("mnuTubefeeding"), QStringLiteral("mnuProfessionalServices"), QStringLiteral("mnuListPostedCharges"),
    QStringLiteral("mnuDoctorsMeal"), QStringLiteral("mnuRepDietReport"), QStringLiteral("mnuDischargeNotice"),
    QStringLiteral("mnuDietHistoryAllPatient"), QStringLiteral("mnuListofPatientDietCounseling"),
    QStringLiteral("mnuJanJune"), QStringLiteral("mnuJulyDec"), QStringLiteral("mnuNCPMonthly"),
    QStringLiteral("mnuScheduleOfOperations"), QStringLiteral("mnuCensusBreakfast"), QStringLiteral("mnuCensusLunch"),
    QStringLiteral("mnuCensusSupper"), QStringLiteral("mnuDaily"), QStringLiteral("mnuDailyDiet"),
    QStringLiteral("mnuDietSummary"), QStringLiteral("mnuSummAdult"), QStringLiteral("mnuDetailedAdult"),
    QStringLiteral("mnuSummPedia"), QStringLiteral("mnuDetailedPedia"), QStringLiteral("mnuMonthlyPedia"),
    QStringLiteral("mnuMonthlyAdult"), QStringLiteral("mnuDiabetic")};

} // namespace dietary::forms
