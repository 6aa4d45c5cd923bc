#pragma once
// The stored procedures of the report area, each called under its own name:
// the diet lists by station, colour and room class, the census summary the
// diet-list reports read, and the census and care-plan procedures behind the
// census and care-plan reports.
#include "suite/db/RecordSet.h"

#include <QDate>
#include <QString>
#include <optional>

namespace suite::db {
class Connection;
}

namespace station {

using suite::db::Connection;
using suite::db::RecordSet;

struct ReportCensusArgs {
    std::optional<QDate> day; // none: today by the server's clock; an invalid one gives no rows
    QString meal;             // "B", "L", "S" or "" for the whole day
    QString area;             // "M" or "A" keeps that building's stations (no area is the main one); "" all
    bool byDiet = false;      // by diet first, else by station first
};
// The census of one meal by station and diet.
RecordSet spDiet_Report_Census(Connection& c, const ReportCensusArgs& args);

struct ReportCensusRangeArgs {
    QDate begin;
    std::optional<QDate> end; // none: the end of the start's month
    QString by;               // "D": per day and diet; "S": per day and station; "T": per diet over the period
};
// The whole-day census of every day of a period; a start after the end gives
// no rows.
RecordSet spDiet_Report_CensusRange(Connection& c, const ReportCensusRangeArgs& args);

struct ReportDietListArgs {
    std::optional<QDate> day; // none: today; an invalid one gives no rows
    QString stationId;        // "" every station in report order
};
// The diet list of one station, or of every station.
RecordSet spDiet_Report_DietList(Connection& c, const ReportDietListArgs& args);

// The diet list of one station on a day (none for no station or no day).
RecordSet spDiet_DietList_Station(Connection& c, const QString& stationId, const QDate& day);
// Confined now, on a diet of that card colour.
RecordSet spDiet_DietList_color(Connection& c, const QString& colourLetter);
// Confined now, in a room of that class.
RecordSet spDiet_DietList_RoomClass(Connection& c, const QString& roomClassId);

// Replaces today's rows of that meal ("" the whole day) in
// STATION..tbDietCensusSummary with the census by station and diet, in one
// transaction.
void spDiet_Daily_Census_Summary(Connection& c, const QString& meal);

struct ReportCarePlansArgs {
    QDate begin;
    QDate end;
    QString group; // "A", "P" or ""
};
RecordSet spDiet_Report_CarePlans(Connection& c, const ReportCarePlansArgs& args);

// The care plans of the day's January-June ("1"), July-December ("2") or
// month ("3").
RecordSet spDiet_Report_CareProcess(Connection& c, const QDate& day, const QString& reportNum);
// One row, the period's words, so a report of no plans still says which
// period it covers.
RecordSet spDiet_Report_CareProcessPeriod(Connection& c, const QDate& day, const QString& reportNum);

} // namespace station

// Registers by name the procedures the report files call, each reading the
// report's values into its typed call. Safe to call more than once.
void registerReportsProcedures();
