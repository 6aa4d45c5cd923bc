#pragma once
// The queries of the report area's forms. Every value is bound.
#include "suite/db/Connection.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace reports {

struct CodeRow {
    QString id;
    QString name;
};

// Stations in report order: the active ones, or all of them whatever their status.
QList<CodeRow> stations(suite::db::Connection& c, bool activeOnly);
// The active dietitians by code.
QList<CodeRow> activeDietitians(suite::db::Connection& c);
// Room (rate) classes by name.
QList<CodeRow> roomClasses(suite::db::Connection& c);

// The diabetic-snack remarks saved on the server's current day.
struct SnackRemarks {
    bool found = false;
    QString am, pm;
};
SnackRemarks todaysSnackRemarks(suite::db::Connection& c);
// Overwrites the one remarks row with the two texts and the server's time;
// the row is created when the table has none.
void saveSnackRemarks(suite::db::Connection& c, const QString& am, const QString& pm);

} // namespace reports

namespace reports {

// The diet lists of the diet-list window (at least twelve columns; column 8
// the specification, column 11 the diagnosis).
suite::db::RecordSet dietListOfStation(suite::db::Connection& c, const QString& stationId, const QDate& day);
suite::db::RecordSet dietListOfColor(suite::db::Connection& c, const QString& colorLetter);
suite::db::RecordSet dietListOfRoomClass(suite::db::Connection& c, const QString& roomClassId);
// Prepares today's census summary of a meal for the diet-list reports.
void prepareCensusSummary(suite::db::Connection& c, const QString& mealLetter);

} // namespace reports
