// Laboratory results and nursing records.
#include "db/demo/HospitalBuilder.h"

namespace dbsetup::demo {

// --- laboratory, vital signs, nursing requests ----------------------------
void HospitalBuilder::laboratoryAndNursing()
{
    // Four of the five loads here hang together by key: a request number links labMaster to its
    // logbook and result rows, and idNum and hospNum link all rows back to the admission.
    BulkInsert labMaster(m_c, QStringLiteral("LABORATORY..tbLabMaster"), cols("RequestNum IdNum HospNum RequestDate RefNum"));
    BulkInsert logbook(m_c, QStringLiteral("LABORATORY..tbLabLogbook"),
                       cols("RequestNum IdNum HospNum LabSectionId LabExamId RequestDate ResultDate RefNum"));
    BulkInsert results(m_c, QStringLiteral("LABORATORY..tbLabResultNValues"), cols("RequestNum ItemID Result Unit"));
    BulkInsert vitals(m_c, QStringLiteral("STATION..tbNurseVitalSigns"),
                      cols("IDnum bp Temperature PulseRate RespiratoryRate VitalDate"));
    BulkInsert requests(m_c, QStringLiteral("STATION..TBNURSELOGBOOK"),
                        cols("HOSPNUM IDNUM PATIENTTYPE ITEMID AMOUNT QUANTITY DOSAGEID FREQUENCY REQUESTDATE REVENUEID "
                             "DOCTORID ROUTE USERID REMARKS DESCRIPTION StationID ISCHARGEABLE HIDDEN RECORDSTATUS "
                             "CHANGEDATE CHANGEBY"));
    // One counter serves both open and past admissions, so request numbers never collide. The
    // first request is 80001 with reference L80001.
    Counter labNumbers(80001);
    // One laboratory request of an admission: some of the chemistry exams,
    // each with its result three hours later.
    auto labRequest = [&](const Admission& a, const QDateTime& when, Dice& dice) {
        // The generator is passed in by the caller, so the same steps can run on m_dice or on a
        // separate one without disturbing the other's sequence.
        const Person& p = personOf(a);
        const QString request = QString::number(labNumbers.next());
        labMaster.add({request, a.idNum, p.hospNum, when, QStringLiteral("L%1").arg(request)});
        for (const LabExamDef& e : kLabExams) {
            // Each exam is drawn on its own at 60 percent, so a request holds anything from none
            // to all of kLabExams. With none, only the labMaster row exists.
            if (!dice.chance(60))
                continue;
            logbook.add({request, a.idNum, p.hospNum, QStringLiteral("A"), QString::fromLatin1(e.id), when,
                         when.addSecs(3 * 3600), QStringLiteral("L%1").arg(request)});
            results.add({request, QString::fromLatin1(e.id), QString::number(dice.between(e.low, e.high)),
                         QString::fromLatin1(e.unit)});
        }
    };
    // k is a position in m_open, and m_open[k] is the index into m_admissions. The modulo choices
    // below work on k.
    for (int k = 0; k < m_open.size(); ++k) {
        const Admission& a = m_admissions[m_open[k]];
        const Person& p = personOf(a);
        const int readings = m_dice.chance(30) ? 2 : 1;
        // Readings are planned two and ten hours after admission, with 06:00 today as the latest
        // time. Temperature joins two whole draws, so 37 and 4 give 37.4 and the range is 36.0 to
        // 38.9.
        for (int r = 0; r < readings; ++r)
            vitals.add({a.idNum,
                        QStringLiteral("%1/%2").arg(m_dice.between(100, 160)).arg(m_dice.between(60, 100)),
                        QStringLiteral("%1.%2").arg(m_dice.between(36, 38)).arg(m_dice.between(0, 9)),
                        QString::number(m_dice.between(60, 110)), QString::number(m_dice.between(14, 24)),
                        std::min(at(m_today, 6, 0), a.admDate.addSecs(3600 * (2 + 8 * r)))});
        if (m_dice.chance(35))
            labRequest(a, std::min(at(m_today, 5, 30), a.admDate.addSecs(3600 * 3)), m_dice);
        // Every twelfth open admission from k = 5 gets a request.
        if (k % 12 == 5) {
            const StockDef& s = kStock[k % 4];
            // True for k = 5, 29, 53 and false for 17, 41, so requests alternate. Only the true
            // ones carry a record status, change date and changing user.
            const bool processed = k % 24 == 5;
            requests.add({p.hospNum, a.idNum, QStringLiteral("I"), QString::fromLatin1(s.id), s.price, 2.0, kNull,
                          QStringLiteral(" "), at(m_today, 8, 10), QStringLiteral("PH"), a.doctorId, QStringLiteral(" "),
                          QStringLiteral("DIET01"), QStringLiteral("FOR ORAL NUTRITIONAL SUPPLEMENT"),
                          QString::fromLatin1(s.name), QStringLiteral("DIETARY"), QStringLiteral("Y"), QStringLiteral("0"),
                          processed ? QVariant(QStringLiteral("X")) : kNull,
                          processed ? QVariant(at(m_today, 9, 0)) : kNull, processed ? QVariant(QStringLiteral("PHA301")) : kNull});
        }
    }
    // Results of past admissions too, from a generator of their own so the
    // rest of the hospital stays as it was.
    Dice pastDice(m_size.seed ^ 0x4C414231u);
    for (const Admission& a : m_admissions) {
        // The stay test comes first, so open admissions use up no draw of pastDice.
        if (a.stay != Stay::Past || !a.dcrDate.isValid() || !pastDice.chance(40))
            continue;
        // Discharge is at the earliest 10:00 on the day after admission, so even after a 23:59
        // admission the request at five hours and its results at eight lie inside the stay.
        labRequest(a, std::min(a.dcrDate, a.admDate.addSecs(3600 * 5)), pastDice);
    }
    // BulkInsert writes nothing when destroyed, so a missing finish() would lose the rows still
    // waiting.
    labMaster.finish();
    logbook.finish();
    results.finish();
    vitals.finish();
    requests.finish();

    BulkInsert employeesWithAccounts(m_c, QStringLiteral("INVENTORY..tbCompanyEmployee"),
                                     cols("HospNum LastName FirstName MiddleName AccountNum EmployeeID"));
    // The number comes from the position in employees(): the first becomes E000001. Reordering
    // that list renumbers the staff.
    for (int i = 0; i < employees().size(); ++i) {
        const Employee& e = employees().at(i);
        employeesWithAccounts.add({QStringLiteral("E") + padded(i + 1, 6), e.last, e.first,
                                   e.middle.isEmpty() ? kNull : QVariant(e.middle), QStringLiteral("ACCT-%1").arg(e.id), e.id});
    }
    employeesWithAccounts.finish();
}

} // namespace dbsetup::demo
