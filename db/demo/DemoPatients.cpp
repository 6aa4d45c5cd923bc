// People, their admissions and the in-patient rows.
#include "db/demo/HospitalBuilder.h"

namespace dbsetup::demo {

void HospitalBuilder::people()
{
    // m_people is laid out in blocks: open patients first, then returning patients, then
    // out-patients at the end. admissions() and patientRows() work out the same borders again from
    // m_size, so a change to these formulas must be made there too.
    const int open = m_size.confinedPatients + m_size.newAdmissionsToday;
    const int returning = std::max(0, m_size.pastAdmissions * 7 / 10);
    const int outPatients = std::max(4, m_size.confinedPatients / 25);
    const int total = open + returning + outPatients;
    m_people.reserve(total);
    // Hospital numbers follow the position: person 0 gets 100001, stored as 0100001. Ages run from
    // 1 to 88.
    for (int i = 0; i < total; ++i)
        m_people.push_back(newPerson(100001 + i, 1, 88));
    // A few confined patients celebrate their birthday today.
    const int celebrants = std::min(open, std::max(2, m_size.confinedPatients / 50));
    for (int i = 0; i < celebrants; ++i) {
        // Steps of seven spread the celebrants over the confined block, as in 0, 7, 14. The max
        // keeps the modulo from dividing by zero when nobody is confined.
        Person& p = m_people[i * 7 % std::max(1, m_size.confinedPatients)];
        int year = m_today.year() - m_dice.between(20, 80);
        // On 29 February 2024 a draw of 41 gives 1983, which has no such day, so the year falls to
        // 1980.
        while (!QDate(year, m_today.month(), m_today.day()).isValid())
            --year; // 29 February: a leap year
        p.birth = QDate(year, m_today.month(), m_today.day());
    }
    // Names that must survive the trip through both databases.
    if (total > 3) {
        // The names are replaced before the rows are written below, so the table and m_people
        // agree, and later methods that read the names see the same ones.
        m_people[1].last = QStringLiteral("DELA CRUZ");
        m_people[1].first = QStringLiteral("JUAN");
        m_people[2].last = QStringLiteral("O'BRIEN-PEÑA");
        m_people[2].first = QStringLiteral("JOSÉ MARÍA");
    }

    BulkInsert master(m_c, QStringLiteral("PATIENT_DATA..tbMaster"),
                      cols("HospNum LastName FirstName MiddleName BirthDate Sex CivilStatus HouseStreet Barangay ZipCode "
                           "Town Province NationalityID ReligionID AccountNum TelNo"));
    BulkInsert allergies(m_c, QStringLiteral("PATIENT_DATA..tbMasterAllergies"),
                         cols("HospNum Allergy1 Allergy2 Allergy3 Allergy4 Allergy5"));
    for (const Person& p : m_people) {
        // The hospital number is also the account number. The telephone number is 09 plus nine
        // drawn digits, eleven in all.
        master.add({p.hospNum, p.last, p.first, p.middle, p.birth, p.sex, p.civil, p.street, p.barangay, p.zip, p.town,
                    p.province, p.nationality, p.religion, p.hospNum,
                    QStringLiteral("09%1").arg(m_dice.between(170000000, 989999999))});
        // About one person in ten gets a row. Both allergies are drawn from the same list, so a
        // repeated draw is stored as no second allergy.
        if (m_dice.chance(10)) {
            const QString first = m_dice.pick(kAllergies);
            QString second = m_dice.pick(kAllergies);
            allergies.add({p.hospNum, first, second == first ? kNull : QVariant(second), kNull, kNull, kNull});
        }
    }
    master.finish();
    allergies.finish();
}

// --- admissions ----------------------------------------------------------
void HospitalBuilder::admissions()
{
    // Needs the stations, rooms, doctors, HMOs and active diets to be filled already, as well as
    // m_people. The modulo and the picks below have no meaning on empty lists.
    const int confined = m_size.confinedPatients;
    const int today = m_size.newAdmissionsToday;
    const int open = confined + today;
    m_admissions.reserve(open + m_size.pastAdmissions);

    // Open admissions first (patients 0 .. open-1), spread evenly over the stations.
    QVector<QVector<int>> bedsByStation(m_stations.size());
    // A room's index is entered once per bed, so a ward room appears six times and a private room
    // once. The station then hands out beds by walking its list.
    for (int r = 0; r < m_rooms.size(); ++r)
        for (int b = 0; b < kRoomClasses[m_rooms[r].roomClass].beds; ++b)
            bedsByStation[m_rooms[r].station] << r;
    // Shuffling mixes the room classes, so the first patients of a station do not all land in its
    // first rooms.
    for (auto& beds : bedsByStation)
        m_dice.shuffle(beds);
    // One cursor per station, pointing at the next entry of its shuffled bed list.
    QVector<int> nextBed(m_stations.size(), 0);

    for (int i = 0; i < open; ++i) {
        Admission a;
        a.stay = i < confined ? Stay::Confined : Stay::Today;
        // Until the sort below, index i is both the person and the admission. The check for
        // earlier stays relies on that.
        a.person = i;
        // Round robin: with five stations, patients 0, 5 and 10 all go to station 0.
        a.station = i % int(m_stations.size());
        auto& beds = bedsByStation[a.station];
        // The cursor wraps, so a station with ten beds gives its eleventh patient the first bed
        // entry again instead of running past the list. Every station used must have at least one
        // room.
        a.roomId = m_rooms[beds[nextBed[a.station]++ % beds.size()]].id;
        // Confined patients came 1 to 20 days ago at any hour. Today's came between 00:00 and
        // 07:59, which at() compresses further if the hospital is built on the current day.
        if (a.stay == Stay::Confined)
            a.admDate = at(m_today.addDays(-m_dice.between(1, 20)), m_dice.between(0, 23), m_dice.between(0, 59));
        else
            a.admDate = at(m_today, m_dice.between(0, 7), m_dice.between(0, 59));
        m_admissions << a;
    }
    // Past admissions over the last year, of returning patients.
    const int returningFirst = open;
    // At least one, so that the draw below has a range. With a single past admission people()
    // makes no returning patient, and the index falls on the first out-patient, which exists
    // because there are at least four.
    const int returningCount = std::max(1, m_size.pastAdmissions * 7 / 10);
    for (int i = 0; i < m_size.pastAdmissions; ++i) {
        Admission a;
        a.stay = Stay::Past;
        const QDate admitted = m_today.addDays(-m_dice.between(3, 365));
        a.admDate = at(admitted, m_dice.between(0, 23), m_dice.between(0, 59));
        QDate discharged = admitted.addDays(m_dice.between(1, 10));
        // A past stay must have ended before today. Someone admitted three days ago for a drawn
        // ten days is discharged yesterday, still after the admission.
        if (discharged >= m_today)
            discharged = m_today.addDays(-1);
        a.dcrDate = at(discharged, m_dice.between(10, 17), m_dice.between(0, 59));
        // Billing falls between 09:00 and 09:59 on the discharge day, before the earliest
        // discharge at 10:00.
        a.billingDate = at(discharged, 9, m_dice.between(0, 59));
        // Some are earlier stays of today's patients, as long as they ended before.
        int person = returningFirst + m_dice.between(0, returningCount - 1);
        // Fifteen percent try to reuse an open patient. If that patient's current admission began
        // before this discharge, the returning person already drawn stays, so the past stay never
        // overlaps the open one.
        if (open > 0 && m_dice.chance(15)) {
            const int candidate = m_dice.between(0, open - 1);
            if (m_admissions[candidate].admDate > a.dcrDate)
                person = candidate;
        }
        a.person = person;
        // The room is drawn first and decides the station, the reverse of the open admissions
        // above.
        const Room& room = m_dice.pick(m_rooms);
        a.roomId = room.id;
        a.station = room.station;
        m_admissions << a;
    }
    // Admission numbers run with the admission date.
    std::stable_sort(m_admissions.begin(), m_admissions.end(),
                     [](const Admission& x, const Admission& y) { return x.admDate < y.admDate; });
    // Numbering starts only after the sort, so a higher number never has an earlier admission
    // date. The first is 300001.
    Counter idNumbers(300001);
    for (int i = 0; i < m_admissions.size(); ++i) {
        Admission& a = m_admissions[i];
        a.idNum = QString::number(idNumbers.next());
        a.doctorId = m_dice.pick(m_doctors);
        a.diagnosis = m_dice.pick(kDiagnoses);
        a.hmo = m_dice.chance(20);
        // The company is set exactly when hmo is true. patientRows() looks up its position in
        // m_hmos to form the account.
        a.company = a.hmo ? m_dice.pick(m_hmos) : QString();
        // Most have a diet; some of today's admissions have none yet.
        if (a.stay == Stay::Today && m_dice.chance(50))
            a.dietId.clear();
        else
            a.dietId = m_dice.pick(m_activeDiets);
        a.dietRemarks = m_dice.chance(30) ? m_dice.pick(kDietRemarkTexts) : QString();
        // Indexes are collected after the sort, so they are final and in admission order.
        // Reordering m_admissions later would make m_open point at the wrong stays.
        if (a.stay != Stay::Past)
            m_open << i;
    }
    // A few cash-basis accounts, and a few billed patients who may go home.
    const int cashBasis = std::max(2, confined / 40);
    const int mayGoHome = std::max(2, confined / 40);
    // The marked accounts are chosen by stepping through m_open without the dice: with 20 open
    // admissions the positions are 3, 14, 5.
    for (int k = 0; k < cashBasis && k < m_open.size(); ++k)
        m_admissions[m_open[(k * 11 + 3) % m_open.size()]].cashBasis = true;
    // Only successful placements count towards mayGoHome, while k limits the tries to the number
    // of open admissions. The loop therefore ends even when too few confined patients qualify.
    for (int k = 0, placed = 0; placed < mayGoHome && k < m_open.size(); ++k) {
        Admission& a = m_admissions[m_open[(k * 13 + 5) % m_open.size()]];
        if (a.stay != Stay::Confined || a.billingDate.isValid())
            continue;
        // Billed this morning but with no discharge date, so the stay remains open.
        a.billingDate = at(m_today, 8, m_dice.between(0, 59));
        ++placed;
    }
}

void HospitalBuilder::patientRows()
{
    BulkInsert patients(m_c, QStringLiteral("PATIENT_DATA..tbPatient"),
                        cols("IDNum HospNum AdmDate Age RoomID DcrDate BillingDate LateCharges PatientType AccountNum "
                             "Company Class AttendingDrID OkeyXRay OkeyUltra OkeyCT Diagnosis Complaint Watcher AdmittedBy"));
    // These two tables also take the out-patient rows further down, so they are finished only
    // after that loop.
    BulkInsert patient2(m_c, QStringLiteral("PATIENT_DATA..tbpatient2"),
                        cols("IDNum DietID DietRemarks IsDietCounseling IsDoneCounseling OkeyDiet AskCashBasis PatientsMed"));
    BulkInsert history(m_c, QStringLiteral("PATIENT_DATA..tbpatientHistory"), cols("IDNum HospNum Height Weight"));
    for (const Admission& a : m_admissions) {
        const Person& p = personOf(a);
        const bool past = a.stay == Stay::Past;
        // Past stays have no watcher and use no draw here. A quarter of the open ones have none
        // either; the others get a female first name with the patient's last name.
        const QString watcher = past || m_dice.chance(25)
                                    ? QString()
                                    : m_dice.pick(kFemaleNames) + QLatin1Char(' ') + p.last + QStringLiteral(" (RELATIVE)");
        // Invalid dates and empty texts become nulls. An HMO patient is charged to H plus the
        // company's place in m_hmos, such as H01 for the first, and has class H; the others use
        // their own hospital number and class P.
        patients.add({a.idNum, p.hospNum, a.admDate, ageText(p.birth, a.admDate.date()), a.roomId,
                      a.dcrDate.isValid() ? QVariant(a.dcrDate) : kNull,
                      a.billingDate.isValid() ? QVariant(a.billingDate) : kNull, 0, QStringLiteral("I"),
                      a.hmo ? QStringLiteral("H") + padded(m_hmos.indexOf(a.company) + 1, 2) : p.hospNum,
                      a.company.isEmpty() ? kNull : QVariant(a.company), a.hmo ? QStringLiteral("H") : QStringLiteral("P"),
                      a.doctorId, m_dice.chance(30) ? 1 : 0, m_dice.chance(10) ? 1 : 0, m_dice.chance(5) ? 1 : 0,
                      a.diagnosis, m_dice.pick(kComplaints), watcher.isEmpty() ? kNull : QVariant(watcher),
                      QStringLiteral("NUR101")});
        const bool counseled = m_dice.chance(10);
        // A past stay with counseling has it done, an open one in half the cases. OkeyDiet is the
        // reverse of cashBasis: 0 marks the account as cash basis.
        patient2.add({a.idNum, a.dietId.isEmpty() ? kNull : QVariant(a.dietId),
                      a.dietRemarks.isEmpty() ? kNull : QVariant(a.dietRemarks), counseled ? 1 : 0,
                      counseled && (past || m_dice.chance(50)) ? 1 : 0, a.cashBasis ? 0 : 1, 0,
                      m_dice.chance(15) ? 1 : 0});
        // Every open admission has a height and weight, but only about 40 percent of the past
        // ones.
        if (!past || m_dice.chance(40)) {
            const int age = ageText(p.birth, a.admDate.date()).toInt();
            // Children follow a straight line so that the figures suit the age: at 5 the height is
            // 100 and the weight 23. At 11 they reach 136 and 41, just under the adult minimums of
            // 145 and 42.
            const int height = age < 12 ? 70 + age * 6 : m_dice.between(145, 180);
            const int weight = age < 12 ? 8 + age * 3 : m_dice.between(42, 95);
            history.add({a.idNum, p.hospNum, QString::number(height), QString::number(weight)});
        }
    }
    patients.finish();

    // Out-patient visits ("B" numbers) and walk-in cash patients.
    const int outPatients = std::max(4, m_size.confinedPatients / 25);
    // The out-patients are the last block of m_people, so the count above must equal the one in
    // people().
    const int firstOutPatient = int(m_people.size()) - outPatients;
    BulkInsert visits(m_c, QStringLiteral("PATIENT_DATA..tboutpatient"),
                      cols("IdNum HospNum AccountNum Company AdmDate DcrDate BillingDate Age PatientType AttendingDrID "
                           "Diagnosis Complaint"));
    for (int k = 0; k < outPatients; ++k) {
        const Person& p = m_people[firstOutPatient + k];
        const QString idNum = QString::number(700001 + k) + QLatin1Char('B');
        // Even positions visit today and have no billing or discharge date yet. Odd ones came 1 to
        // 60 days ago, were billed after two hours and left after three.
        const bool todayVisit = k % 2 == 0;
        const QDate day = todayVisit ? m_today : m_today.addDays(-m_dice.between(1, 60));
        const QDateTime visit = at(day, m_dice.between(7, 11), m_dice.between(0, 59));
        // Positions 1, 4, 7 pay cash under their own hospital number. The others are charged to
        // the company account C01.
        const bool cash = k % 3 == 1;
        visits.add({idNum, p.hospNum, cash ? p.hospNum : QStringLiteral("C01"),
                    cash ? kNull : QVariant(QStringLiteral("SAN MIGUEL CORPORATION")), visit, todayVisit ? kNull : QVariant(visit.addSecs(3 * 3600)),
                    todayVisit ? kNull : QVariant(visit.addSecs(2 * 3600)), ageText(p.birth, day), QStringLiteral("O"),
                    m_dice.pick(m_doctors), QStringLiteral("DIET COUNSELING, %1").arg(m_dice.pick(kDiagnoses)),
                    QStringLiteral("FOLLOW-UP CHECK-UP")});
        // Every out-patient came for counseling, and it is done only for visits of earlier days.
        patient2.add({idNum, m_dice.pick(m_activeDiets), kNull, 1, todayVisit ? 0 : 1, 1, 0, 0});
        history.add({idNum, p.hospNum, QString::number(m_dice.between(148, 178)), QString::number(m_dice.between(50, 98))});
    }
    visits.finish();
    patient2.finish();
    history.finish();

    BulkInsert walkIns(m_c, QStringLiteral("PATIENT_DATA..tbCashPatient"),
                       cols("LastName FirstName MiddleName BirthDate Age HouseStreet Barangay ZipCode CivilStatusID Sex "
                            "RegisterDate UserID"));
    const int walkInCount = std::max(5, m_size.confinedPatients / 20);
    for (int k = 0; k < walkInCount; ++k) {
        // Walk-ins are not part of m_people. The number 0 is a filler, since the insert below
        // leaves the hospital number out.
        Person p = newPerson(0, 18, 75);
        if (k == 0) {
            p.last = QStringLiteral("NUÑEZ");
            p.first = QStringLiteral("CARMELITA");
        }
        walkIns.add({p.last, p.first, p.middle, p.birth, ageText(p.birth, m_today), p.street, p.barangay, p.zip, p.civil,
                     p.sex, at(m_today.addDays(-m_dice.between(0, 90)), m_dice.between(8, 16), m_dice.between(0, 59)),
                     QStringLiteral("DIET02")});
    }
    // The rows must be in the table before the query below can read back their entry numbers.
    walkIns.finish();
    // The hospital number follows the entry number: "W" and six digits.
    const auto ids = m_c.query(QStringLiteral("SELECT EntryID FROM PATIENT_DATA..tbCashPatient ORDER BY EntryID"));
    QVector<QVariantList> numbers;
    // Each parameter row follows the order of the placeholders, new number first and key second.
    // Entry 12 becomes W000012.
    for (const QVariantList& row : ids.rows())
        numbers.push_back({QStringLiteral("W") + padded(row[0].toLongLong(), 6), row[0]});
    m_c.executeMany(QStringLiteral("UPDATE PATIENT_DATA..tbCashPatient SET HospNum = ? WHERE EntryID = ?"), numbers);
}

} // namespace dbsetup::demo
