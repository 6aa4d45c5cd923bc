#pragma once
// The suite's code search: looks a code of one kind up, exactly or through
// its own pick list, and keeps the found record until the next search.
#include "suite/components/DosageSearch.h"
#include "suite/db/Connection.h"

#include <QString>

namespace Tarquil {

struct AddressRec { QString ResultCode, Town, Province; };
struct DoctorRec { QString ResultCode, LastName, FirstName; };
struct CompanyRec { QString ResultCode, CompanyName; };
struct CivilStatusRec { QString ResultCode, CivilStatus; };
// A billing service item with its rates: A to G by room class, H for HMO
// patients; the rates are the decimal text the billing list holds.
struct OtherRevenueRec {
    QString ResultCode, OtherRevenue;
    QString RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH;
    QString rate(QChar roomClass) const;
};

class clsCodeSearch {
public:
    enum Kind { Address = 0, Doctor = 1, Company = 3, CivilStatus = 13, Dosage = dosage::kKind, OtherRevenue = 21 };

    bool SearchMode = false;
    QString OtherSectionID; // restricts kind 21 to one department
    QString CompanyName;
    QString MTS_Server;
    suite::db::ConnectionPtr Connection;
    void Initialize_Classes() { m_initialized = true; }
    bool initialized() const { return m_initialized; }

    // True when a record of `kind` has the code `criteria` (case ignored),
    // or when the user picks one of the records whose code or name begins
    // with it. Cancelled tells that the pick list was closed without a pick.
    // Database errors propagate.
    bool SearchListing(const QString& criteria, int kind);
    bool Cancelled = false;

    AddressRec AddressRecord;
    DoctorRec DoctorRecord;
    CompanyRec CompanyRecord;
    CivilStatusRec CivilStatusRecord;
    OtherRevenueRec OtherRevenueRecord;
    DosageSearchRecord DosageRecord;

private:
    bool searchDosage(const QString& text);
    bool m_initialized = false;
};

} // namespace Tarquil
