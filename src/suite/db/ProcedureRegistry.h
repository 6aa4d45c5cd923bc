#pragma once
#include "suite/db/RecordSet.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace suite::db {

class Connection;

// The suite's stored procedures, written as C++ functions over portable SQL
// and found by their full name, case-insensitive ("STATION..spDiet_X" and
// "station.dbo.spDiet_X" are the same procedure). A procedure returns the
// columns, in the order, its callers read; one that returns nothing gives an
// empty RecordSet.
using Procedure = std::function<RecordSet(Connection&, const QVariantList& args)>;

class ProcedureRegistry {
public:
    static void add(const QString& fullName, Procedure procedure);
    static const Procedure* find(const QString& fullName);
    static QString normalize(const QString& fullName);
};

// Helpers for writing procedures.
QString arg(const QVariantList& args, int index); // text of argument `index`, "" when absent or Null

} // namespace suite::db
