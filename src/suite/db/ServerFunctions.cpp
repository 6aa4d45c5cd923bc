/*
 * Gives SQL statements the same three calculations on both backends: body mass index, ideal body
 * weight and age in years. SQLite gets them as C callbacks registered on a connection handle,
 * PostgreSQL as a script of SQL functions. Input that can't be used gives Null rather than an
 * error. The rules for reading a measure and the formulas are written out once for each backend,
 * so a change to one side must be repeated on the other.
 */
#include "suite/db/ServerFunctions.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <sqlite3.h>

namespace suite::db {

namespace {

double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Returns true only for a measure above zero. Stored numbers are taken as they are, while text has
// to pass the pattern in readMeasure().
bool sqliteMeasure(sqlite3_value* v, double& out)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return false;
    if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT) {
        out = sqlite3_value_double(v);
        return out > 0;
    }
    return readMeasure(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))), out);
}

QDate sqliteDate(sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)));
    // Ten characters are the date part, so "2024-03-05 14:30:00" reads as 5 March 2024.
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

// kg / m², two decimals.
void sqliteGetBmi(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double h = 0, w = 0;
    if (!sqliteMeasure(argv[0], h) || !sqliteMeasure(argv[1], w)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Height comes in centimetres: 170 cm and 65 kg give 65 / (1.7 * 1.7) = 22.49.
    const double m = h / 100.0;
    sqlite3_result_double(ctx, round2(w / (m * m)));
}

// Adults only: 50 kg (men) or 45.5 kg (women) plus 0.9 kg per cm above 152.4 cm.
void sqliteIdealBodyWeight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    double h = 0;
    const QString sex = sqlite3_value_type(argv[1]) == SQLITE_NULL
                            ? QString()
                            : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1]))).trimmed().toUpper();
    // Kept apart from the number because SQLite reads Null as 0, which would pass for a child's
    // age. An unknown age is treated as adult.
    const bool ageKnown = sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const double age = sqlite3_value_double(argv[2]);
    if (!sqliteMeasure(argv[0], h) || (sex != QLatin1String("M") && sex != QLatin1String("F")) || (ageKnown && age < 18)) {
        sqlite3_result_null(ctx);
        return;
    }
    // A man of 180 cm gets 50 + 0.9 * 27.6 = 74.84. Very small heights go below zero (a woman of
    // 100 cm: 45.5 - 47.16) and give Null.
    const double ibw = (sex == QLatin1String("M") ? 50.0 : 45.5) + 0.9 * (h - 152.4);
    if (ibw <= 0)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_double(ctx, round2(ibw));
}

// Whole years between a birth date and a day.
void sqliteAge(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const QDate born = sqliteDate(argv[0]);
    const QDate on = sqliteDate(argv[1]);
    if (!born.isValid() || !on.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    int years = on.year() - born.year();
    // Takes a year off while the birthday is still to come: born 2000-06-15, the age on 2024-06-14
    // is 23, and a day later 24.
    if (on.month() < born.month() || (on.month() == born.month() && on.day() < born.day()))
        --years;
    sqlite3_result_int(ctx, years);
}

} // namespace

bool readMeasure(const QString& text, double& value)
{
    // Accepts "170", "170." and ".5", but no sign, exponent, comma or unit.
    static const QRegularExpression plain(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!plain.match(t).hasMatch())
        return false;
    value = t.toDouble();
    return value > 0;
}

void installSqliteServerFunctions(sqlite3* h)
{
    // Deterministic promises SQLite the same answer for the same arguments. Age keeps to this by
    // taking its reference day as an argument instead of reading the clock.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // The number after each name is the argument count SQLite enforces; the callbacks index argv
    // without checking it.
    sqlite3_create_function(h, "station__getbmi", 2, flags, nullptr, sqliteGetBmi, nullptr, nullptr);
    sqlite3_create_function(h, "station__getidealbodyweight", 3, flags, nullptr, sqliteIdealBodyWeight, nullptr, nullptr);
    sqlite3_create_function(h, "patient_data__computeagedietarybmicustom", 2, flags, nullptr, sqliteAge, nullptr, nullptr);
}

const char* postgresServerFunctions()
{
    // measure_value comes first because PostgreSQL checks the body of an SQL function when
    // creating it. Its CASE has no ELSE, so a bad measure becomes Null and carries through the
    // arithmetic. The casts to numeric are needed because round() with a number of decimals exists
    // only for that type. The station and patient_data schemas must exist before this runs.
    return R"SQL(
CREATE OR REPLACE FUNCTION station.measure_value(text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN btrim($1) ~ '^([0-9]+([.][0-9]*)?|[.][0-9]+)$' AND btrim($1)::float8 > 0 THEN btrim($1)::float8 END $$;
CREATE OR REPLACE FUNCTION station.getbmi(text, text) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT round((w / ((h / 100.0) * (h / 100.0)))::numeric, 2)::float8
   FROM (SELECT station.measure_value($1) AS h, station.measure_value($2) AS w) s $$;
CREATE OR REPLACE FUNCTION station.getidealbodyweight(text, text, integer) RETURNS double precision LANGUAGE sql IMMUTABLE AS
$$ SELECT CASE WHEN ibw > 0 THEN round(ibw::numeric, 2)::float8 END
   FROM (SELECT CASE WHEN ($3 IS NULL OR $3 >= 18) AND upper(btrim($2)) IN ('M', 'F')
                     THEN (CASE WHEN upper(btrim($2)) = 'M' THEN 50.0 ELSE 45.5 END) + 0.9 * (station.measure_value($1) - 152.4)
                END AS ibw) s $$;
CREATE OR REPLACE FUNCTION patient_data.computeagedietarybmicustom(timestamp, timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS
$$ SELECT date_part('year', age($2::date, $1::date))::integer $$;
)SQL";
}

} // namespace suite::db
