#pragma once
#include "suite/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace Tarquil {

// The dosage found by the code search (kind 16).
struct DosageSearchRecord {
    QString ResultCode;
    QString Description;
    QString Frequency; // how many a dose takes: the quantity to request
};

namespace dosage {
inline constexpr int kKind = 16;
// The dosage whose code is `code` (any case); false when none.
bool findExact(suite::db::Connection& connection, const QString& code, DosageSearchRecord& record);
// Code, name and frequency of the dosages whose code or name begins with `text`.
QVector<QStringList> findByPrefix(suite::db::Connection& connection, const QString& text);
} // namespace dosage

} // namespace Tarquil
