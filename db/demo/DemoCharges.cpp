// Posted charges and billing.
#include "db/demo/HospitalBuilder.h"

namespace dbsetup::demo {

// --- charges, assessments, billing -------------------------------------
void HospitalBuilder::chargesAndBilling()
{
    // Each add below passes its values in the order of the column names given here, so a change to
    // one list has to be made in the other too.
    BulkInsert charges(m_c, QStringLiteral("STATION..tbDietCharges"),
                       cols("DepartmentID RevenueID IdNum HospNum RefNum ItemID Description Quantity Amount RoomID UserID PatientType "
                            "TrayCode LocationID ChargeType TransDate"));
    BulkInsert billing(m_c, QStringLiteral("BILLING..tbBillingTransaction"),
                       cols("IdNum HospNum RevenueID ItemID Amount DrCr LGRP RefNum TransDate"));
    BulkInsert assessments(m_c, QStringLiteral("STATION..tbDietCashAssessment"),
                           cols("RefNum PatientName ItemID RevenueID Quantity Amount DepartmentID UserID IdNum HospNum "
                                "DoctorID DoctorName TransDate Status"));
    BulkInsert cdf(m_c, QStringLiteral("BILLING..tbParsCDFTransaction"), cols("hospnum Amount TransDate Remarks"));
    BulkInsert cdfUsed(m_c, QStringLiteral("BILLING..tbParsCDFUtilized"), cols("hospnum IdNum Amount TransDate"));

    // An admission carries only its room's id, while the price depends on the class of that room.
    QHash<QString, int> roomClassOf;
    for (const Room& r : m_rooms)
        roomClassOf.insert(r.id, r.roomClass);
    const int dietaryItems = 10;
    for (const Admission& a : m_admissions) {
        const bool past = a.stay == Stay::Past;
        if (!(past ? m_dice.chance(20) : m_dice.chance(30)))
            continue;
        const Person& p = personOf(a);
        // One slip number covers all lines of an admission and goes into both tables as RefNum,
        // which ties a charge to its billing row.
        const QString slip = QStringLiteral("C%1F").arg(m_slip.next());
        // A past stay is charged six hours before its dcrDate. Others get noon yesterday, but
        // never a time before admission: someone admitted today at 08:00 is charged today at
        // 08:00.
        const QDateTime when = past ? a.dcrDate.addSecs(-6 * 3600) : std::max(a.admDate, at(m_today.addDays(-1), 12, 0));
        const int lines = m_dice.between(1, 3);
        for (int l = 0; l < lines; ++l) {
            const ItemDef& item = kItems[m_dice.between(0, dietaryItems - 2)];
            const int cls = roomClassOf.value(a.roomId, 0);
            // HMO admissions pay the plain rate; others pay 15 percent more per room class, so a
            // rate of 100 becomes 130 in class 2. A room not in the map counts as class 0 and adds
            // nothing.
            const double amount = a.hmo ? item.rateA : item.rateA * (1.0 + 0.15 * cls);
            charges.add({QStringLiteral("DT"), QStringLiteral("DI"), a.idNum, p.hospNum, slip, QString::fromLatin1(item.id),
                         QString::fromUtf8(item.name), 1.0, amount, a.roomId, QStringLiteral("DIET02"), QStringLiteral("I"),
                         QString::number(1 + l % 3), kNull, QStringLiteral("P"), when});
            // Repeats the amount, slip and time of the charge, so that the two tables agree line
            // by line.
            billing.add({a.idNum, p.hospNum, QStringLiteral("DI"), QString::fromLatin1(item.id), amount, QStringLiteral("P"),
                         QStringLiteral("C"), slip, when});
        }
    }
    // Hospital bills of the open admissions, for the bill summary.
    for (int k = 0; k < m_open.size(); ++k) {
        // m_open holds positions in m_admissions, not admission numbers.
        const Admission& a = m_admissions[m_open[k]];
        const Person& p = personOf(a);
        // Someone admitted today would have zero days and an empty bill, so at least one is
        // counted. Three days give 4500 for the room and 76.50 for the PH line.
        const int days = std::max(1, int(a.admDate.date().daysTo(m_today)));
        billing.add({a.idNum, p.hospNum, QStringLiteral("RM"), QStringLiteral("RM001"), 1500.0 * days, QStringLiteral("P"),
                     QStringLiteral("C"), kNull, at(m_today, 0, 5)});
        billing.add({a.idNum, p.hospNum, QStringLiteral("PH"), QStringLiteral("PH0004"), 8.5 * 3 * days, QStringLiteral("P"),
                     QStringLiteral("C"), kNull, at(m_today, 0, 5)});
        // Every ninth open admission, starting with the first, has a payment. It is negative and
        // has C in DrCr, where the charges above are positive and have P.
        if (k % 9 == 0) {
            billing.add({a.idNum, p.hospNum, QStringLiteral("PY"), QStringLiteral("PY001"), -5000.0, QStringLiteral("C"),
                         QStringLiteral("D"), QStringLiteral("OR%1").arg(100000 + k), at(m_today.addDays(-1), 16, 0)});
        }
        // Every fifteenth gets 10000 of assistance and uses 2500 of it. The used part is entered
        // twice with the same time, as a negative billing row and as a utilized row, so the bill
        // and the fund match and 7500 remains.
        if (k % 15 == 0) {
            cdf.add({p.hospNum, 10000.0, at(a.admDate.date(), 12, 0), QStringLiteral("PCSO ASSISTANCE")});
            billing.add({a.idNum, p.hospNum, QStringLiteral("CP"), QStringLiteral("CP001"), -2500.0, QStringLiteral("C"),
                         QStringLiteral("D"), kNull, at(m_today.addDays(-1), 17, 0)});
            cdfUsed.add({p.hospNum, a.idNum, 2500.0, at(m_today.addDays(-1), 17, 0)});
        }
    }

    // Cash assessments of walk-ins and out-patients: open, paid and revoked.
    const auto walkIns = m_c.query(QStringLiteral("SELECT HospNum, LastName, FirstName FROM PATIENT_DATA..tbCashPatient ORDER BY EntryID"));
    // Reading in EntryID order gives each walk-in a settled k, on which its status, item and date
    // depend.
    for (int k = 0; k < walkIns.recordCount(); ++k) {
        const QString ref = QStringLiteral("DT%1").arg(m_assessment.next());
        // The status runs in threes: rows 0, 1 and 2 become OPEN, OR200101 and REVOKED. A paid
        // assessment is thus marked by its OR number instead of a word.
        const QString status = k % 3 == 0 ? QStringLiteral("OPEN") : k % 3 == 1 ? QStringLiteral("OR%1").arg(200100 + k)
                                                                                 : QStringLiteral("REVOKED");
        const ItemDef& item = kItems[k % 2 == 0 ? 4 : 6];
        // These patients have no admission, so IdNum holds the word CASH. The dates go back zero
        // to four days: row 7 falls two days ago.
        assessments.add({ref, walkIns.textAt(k, QStringLiteral("LastName")) + QStringLiteral(" ,") + walkIns.textAt(k, QStringLiteral("FirstName")),
                         QString::fromLatin1(item.id), QStringLiteral("DI"), 1.0, item.rateA, QStringLiteral("DI"),
                         QStringLiteral("DIET02"), QStringLiteral("CASH"), walkIns.textAt(k, QStringLiteral("HospNum")), kNull, kNull,
                         at(m_today.addDays(-(k % 5)), 10, 15), status});
    }
    // Billing is fed by both admission loops, so it can be finished only after the second.
    charges.finish();
    billing.finish();
    assessments.finish();
    cdf.finish();
    cdfUsed.finish();
}

} // namespace dbsetup::demo
