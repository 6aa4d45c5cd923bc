// What the pharmacy requests need beyond the stock items: the dosages of the
// code search, an inactive item, and admissions whose pharmacy charges the
// billing officer placed under cash basis.
#include "db/demo/HospitalBuilder.h"

namespace dbsetup::demo {

void HospitalBuilder::pharmacyRequests()
{
    insertRows(QStringLiteral("BUILD_FILE..tbCoDosage"), "DosageID Dosage Frequency",
               {{QStringLiteral("OD"), QStringLiteral("ONCE A DAY"), QStringLiteral("1")},
                {QStringLiteral("BID"), QStringLiteral("TWICE A DAY"), QStringLiteral("2")},
                {QStringLiteral("TID"), QStringLiteral("THREE TIMES A DAY"), QStringLiteral("3")},
                {QStringLiteral("QID"), QStringLiteral("FOUR TIMES A DAY"), QStringLiteral("4")},
                {QStringLiteral("HS"), QStringLiteral("AT BEDTIME"), QStringLiteral("1")},
                {QStringLiteral("PRN"), QStringLiteral("AS NEEDED"), QStringLiteral("1")},
                {QStringLiteral("HALF"), QStringLiteral("HALF A DOSE ONCE A DAY"), QStringLiteral("1/2")}});

    // PH0005 is out of stock at the pharmacy already; this one is inactive.
    insertRows(QStringLiteral("INVENTORY..tbInvMaster"), "ItemID ItemName GenericName Unit RevenueID SellingPrice Status",
               {{QStringLiteral("PH0006"), QStringLiteral("PEDIASURE 400G (DISCONTINUED)"),
                 QStringLiteral("PEDIATRIC NUTRITIONAL SUPPLEMENT"), QStringLiteral("CAN"), QStringLiteral("PH"), 990.0,
                 QStringLiteral("I")}});
    insertRows(QStringLiteral("INVENTORY..tbinvent"), "ItemID LocationID OnHand",
               {{QStringLiteral("PH0006"), QStringLiteral("20"), 12.0}});

    // Every tenth confined admission: pharmacy charges under cash basis.
    for (int k = 0; k < m_open.size(); k += 10)
        m_c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET OkeyPH = 0 WHERE IDNum = ?"),
                    {m_admissions[m_open[k]].idNum});
}

} // namespace dbsetup::demo
