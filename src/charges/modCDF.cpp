/*
 * Works out a patient's hospital bill and CDF balance from three sets of rows read together by
 * readCdf. classify splits the billing rows into charges and credits, and Check_CDF combines those
 * sums with the CDF transactions and the utilized amount. The result goes into one shared set of
 * amounts, which lastAmounts hands out, so Check_CDF has to run before it and each new run
 * replaces the figures.
 */
#include "charges/modCDF.h"

#include "charges/ChargesQueries.h"
#include "core/Program.h"
#include "suite/db/DbError.h"

namespace charges::modCDF {

namespace {

// Callers of lastAmounts hold a reference to this, so they see the next patient's figures as soon
// as Check_CDF runs again.
CdfAmounts g_amounts;

bool isOneOf(const QString& code, std::initializer_list<const char*> codes)
{
    for (const char* c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

bool isSocialService(const QString& item) { return isOneOf(item, {"SS1", "SS2", "SS3", "SS4"}); }

} // namespace

QString TrimUpper(const QString& text) { return text.toUpper().trimmed(); }

// Adds to the three sums without clearing them, so the caller starts them at zero. The first
// matching test decides: the revenue code, then the item, then DrCr, then LGRP, and what is left
// counts as a charge. A PH row is therefore a charge whatever its DrCr says.
void classify(const suite::db::RecordSet& rows, Money& charges, Money& credits, Money& cpTotal)
{
    for (int r = 0; r < rows.recordCount(); ++r) {
        const QVariant value = rows.valueAt(r, QStringLiteral("Amount"));
        if (value.isNull())
            throw suite::db::DbError(QStringLiteral("A billing row has no amount."));
        const Money amount = Money::fromVariant(value);
        const QString code = TrimUpper(rows.textAt(r, QStringLiteral("RevenueID")));
        const QString item = TrimUpper(rows.textAt(r, QStringLiteral("ItemID")));
        // These rows count twice on purpose: as credits against the bill and in the separate sum
        // that becomes PaidCDF.
        if (code == QLatin1String("CP")) {
            credits += amount;
            cpTotal += amount;
        } else if (isOneOf(code, {"X1", "RA", "X2", "PH", "PC", "X3", "CS", "CC", "NS", "X4", "OR", "OS", "RM", "X5", "X6",
                                  "X7", "DI", "KS", "X8", "XR", "US", "CT", "X9", "NU", "Y1", "LB", "Y2", "PT", "Y3", "NE",
                                  "Y4", "EL", "HS", "Y5", "PA", "Y6", "PN"})) {
            charges += amount;
        } else if (code == QLatin1String("SS")) {
            if (isSocialService(item))
                credits += amount;
        } else if (isOneOf(code, {"Z1", "Z2", "Z3", "Z4", "Z5", "PY", "Z6", "CD", "Z7", "PP", "Z8", "QF"})) {
            credits += amount;
        } else if (code == QLatin1String("MD")) {
            charges += amount;
        } else if (isSocialService(item)) {
            credits += amount;
        } else if (TrimUpper(rows.textAt(r, QStringLiteral("DrCr"))) == QLatin1String("P")) {
            charges += amount;
        } else if (TrimUpper(rows.textAt(r, QStringLiteral("LGRP"))) == QLatin1String("D")) {
            credits += amount;
        } else {
            charges += amount;
        }
    }
}

bool Check_CDF(const QString& AdmNo, const QString& HospNo)
{
    g_amounts = {};
    const CdfReads read = readCdf(dietary::currentConnection(), AdmNo, HospNo);
    Money charges, credits, cpTotal;
    classify(read.billingRows, charges, credits, cpTotal);
    CdfAmounts a;
    // The size of the credits is taken off whatever their sign: charges of 1000 with credits of
    // 300 or -300 both give 700.
    a.HospBill = charges - credits.abs();

    const suite::db::RecordSet& cdf = read.cdfTransactions;
    for (int r = 0; r < cdf.recordCount(); ++r) {
        if (cdf.valueAt(r, 0).isNull())
            throw suite::db::DbError(QStringLiteral("A CDF transaction has no amount."));
        a.TotalCDF += Money::fromVariant(cdf.valueAt(r, 0));
    }
    a.PaidCDF = cpTotal;
    const suite::db::RecordSet& used = read.utilized;
    // sp_Pars_Get_UtilizedCDF returns a row even when nothing was utilized, so no row at all is
    // treated as a failed read and not as zero.
    if (used.isEmpty())
        throw suite::db::DbError(QStringLiteral("The utilized CDF of %1 could not be read.").arg(HospNo));
    const Money utilized = Money::fromVariant(used.value(QStringLiteral("Amount")));
    // The utilized amount makes PaidCDF larger in its own direction: 200 with 50 utilized becomes
    // 250, and -200 becomes -250.
    if (utilized.cents() > 0)
        a.PaidCDF = a.PaidCDF.cents() >= 0 ? a.PaidCDF + utilized : a.PaidCDF - utilized;
    // With a total of 500 and 250 paid, the balance is 250, and a hospital bill of 700 leaves 450.
    a.CDFBalance = a.TotalCDF - a.PaidCDF;
    a.NetHospBill = a.HospBill - a.CDFBalance;
    // Stored only once everything is computed; after an exception the shared amounts are still the
    // cleared ones.
    g_amounts = a;
    // A negative balance counts as well; only exactly zero, or no CDF transactions, gives false.
    return cdf.recordCount() > 0 && !a.CDFBalance.isZero();
}

const CdfAmounts& lastAmounts() { return g_amounts; }

} // namespace charges::modCDF
