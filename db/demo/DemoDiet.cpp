// Diet orders and their history, change-of-diet requests, discharge notices and doctors' meals.
#include "db/demo/HospitalBuilder.h"

namespace dbsetup::demo {

// --- diet history, instructions, enteral feeding -------------------------
void HospitalBuilder::dietaryRecords()
{
    // One pass over the admissions fills all six tables. Any stay with a diet gets history rows,
    // while the other five tables receive rows only for stays that are not past.
    BulkInsert history(m_c, QStringLiteral("STATION..tbDietHistory"),
                       cols("IdNum HospNum DietID DietRemarks RoomID TransDate UserID"));
    BulkInsert audit(m_c, QStringLiteral("PATIENT_DATA..tbAdmUpdateLog"),
                     cols("HospNum IdNum UserID Remarks Module Version TransDate"));
    BulkInsert instructions(m_c, QStringLiteral("STATION..tbdietdipatient"),
                            cols("idnum TransDate DietID PatientType RoomID dietremarks UserID Visited DIPatient Verbal VHO"));
    BulkInsert tubeFeeding(m_c, QStringLiteral("STATION..tbDietEnteralFeeding"),
                           cols("IDNum DietID RoomID Remarks Volume Calories GoodUntil"));
    BulkInsert census(m_c, QStringLiteral("STATION..tbDiet_EnteralFeeding"),
                      cols("idnum RoomID PatientName TotalCalories AmountPerFeeding Milk Status TransDate"));
    BulkInsert severalDiets(m_c, QStringLiteral("STATION..tbPatientDiets"),
                            cols("IdNum HospNum DietID ControlNum RoomID Remarks UserID TransDate"));
    const QStringList dietStaff{QStringLiteral("DIET01"), QStringLiteral("DIET02"), QStringLiteral("DIET05")};
    const QString version = QStringLiteral("8.0.42 ");

    for (const Admission& a : m_admissions) {
        // A stay without a diet leaves no trace here. requestsAndNotices later treats a request
        // for it as a new diet, not a change.
        if (a.dietId.isEmpty())
            continue;
        const Person& p = personOf(a);
        // No history row may be later than this: the discharge for an ended stay, otherwise 7:00
        // today.
        const QDateTime end = a.dcrDate.isValid() ? a.dcrDate : at(m_today, 7, 0);
        // An earlier diet first for some stays, then the current one.
        QDateTime when = a.admDate.addSecs(3600 * m_dice.between(1, 5));
        // A patient admitted at 5:30 today with a delay of three hours would get 8:30, so the time
        // is pulled back to 7:00.
        if (when > end)
            when = end;
        // About a third of the stays start on NPO or CLD. That row takes the first time, and the
        // current diet moves 6 to 30 hours later.
        if (m_dice.chance(35)) {
            const QString first = m_dice.chance(50) ? QStringLiteral("NPO") : QStringLiteral("CLD");
            const QString user = m_dice.pick(dietStaff);
            history.add({a.idNum, p.hospNum, first, kNull, a.roomId, when, user});
            // The cap at end keeps the order of the two diets, though in a short stay both rows
            // can carry the same time.
            when = std::min(end, when.addSecs(3600 * m_dice.between(6, 30)));
        }
        // Drawn separately from the user of the earlier diet, so two people may have entered the
        // two rows. The log and the several-diets rows below reuse this one.
        const QString user = m_dice.pick(dietStaff);
        // The last history row always holds the diet of the admission itself, so the history and
        // the current diet agree.
        history.add({a.idNum, p.hospNum, a.dietId, a.dietRemarks.isEmpty() ? kNull : QVariant(a.dietRemarks), a.roomId,
                     when, user});
        if (a.stay == Stay::Past)
            continue;
        // The log entry repeats the user and time of the history row it describes.
        audit.add({p.hospNum, a.idNum, user, QStringLiteral("UPDATED DIET TO %1").arg(dietName(a.dietId)),
                   QStringLiteral("Dietary"), version, when});
        if (m_dice.chance(40)) {
            // The visit falls on the day after admission, or today for a patient admitted today,
            // so it is never in the future.
            const QDate on = std::min(m_today, a.admDate.date().addDays(1));
            // The remarks column packs two parts, the diet name and the instruction, with a bar
            // between them. AS ORDERED fills the second part when the stay has no remarks, so it
            // is never empty.
            instructions.add({a.idNum, on, a.dietId, QStringLiteral("I"), a.roomId,
                              dietName(a.dietId) + QLatin1Char('|') + (a.dietRemarks.isEmpty() ? QStringLiteral("AS ORDERED") : a.dietRemarks),
                              QStringLiteral("DIET01"), 1, 1, m_dice.chance(30) ? 1 : 0, 0});
        }
        if (isEnteral(a.dietId)) {
            // From 1200 to 2000 in steps of 100, drawn once so that both feeding tables show the
            // same figure for a patient.
            const int calories = m_dice.between(12, 20) * 100;
            // Only some tube-fed patients get this row, while each of them gets a census row.
            if (m_dice.chance(60))
                tubeFeeding.add({a.idNum, a.dietId, a.roomId, dietName(a.dietId), QStringLiteral("250 ML Q4H"),
                                 QString::number(calories), fmtDate(m_today.addDays(m_dice.between(1, 7)))});
            census.add({a.idNum, a.roomId, patientName(a), QString::number(calories), QStringLiteral("250 ML"),
                        a.dietId == QLatin1String("TF") ? QStringLiteral("GLUCERNA") : QStringLiteral("ENSURE"),
                        QStringLiteral("1"), when});
        }
        if (m_dice.chance(5)) {
            // One number is taken for the pair: the shared control number ties the two diets of
            // the patient together.
            const QString control = QString::number(m_controlNumber.next());
            severalDiets.add({a.idNum, p.hospNum, a.dietId, control, a.roomId, kNull, user, when});
            severalDiets.add({a.idNum, p.hospNum, QStringLiteral("DM1500"), control, a.roomId, QStringLiteral("SNACKS AT 3PM"),
                              user, when});
        }
    }
    history.finish();
    audit.finish();
    instructions.finish();
    tubeFeeding.finish();
    census.finish();
    severalDiets.finish();
}

// --- requests, notices, meals, transfers --------------------------------
void HospitalBuilder::requestsAndNotices()
{
    BulkInsert requests(m_c, QStringLiteral("STATION..tbDietCommunication"),
                        cols("IdNum HospNum RoomID TransDate DietID Request Specification Doctor Diagnosis Remarks Nurse "
                             "ExtraMeal Yes2 Status ProcessedBy ProcessedDate"));
    BulkInsert transfers(m_c, QStringLiteral("STATION..tbRoomTransfer"),
                         cols("IdNum HospNum FromRoomID ToRoomID TransferDate UserID Remarks"));
    BulkInsert notices(m_c, QStringLiteral("STATION..tbDischargeNotice"),
                       cols("IdNum HospNum RoomID Doctor NoticeDate OrderedDate DischargeNurse Remarks ClearDate "
                            "DTStaffCleared UserID ClearRemarks"));
    BulkInsert mayGoHome(m_c, QStringLiteral("STATION..tbMayGoHome"), cols("IdNum MGHDate GoodUpTo UserID"));
    BulkInsert meals(m_c, QStringLiteral("STATION..tbDoctorMeal"),
                     cols("IDNum SequenceNum Status VerifyingUser AttendingPhysician OperationDateTime RequestingNurse "
                          "ProcedureName Snacks Meal Department RequestDate"));
    BulkInsert clearances(m_c, QStringLiteral("STATION..tbDepartmentClearance"), cols("IdNum DeptCode ClearDate UserID Remarks"));

    // settingsAndCodes must have stored the doctors by now, since m_doctors holds only ids. A
    // doctor id not found in the map later yields an empty name.
    const auto doctorRows = m_c.query(QStringLiteral("SELECT DoctorID, FirstName, LastName FROM BUILD_FILE..tbCoDoctor"));
    QHash<QString, QString> doctorNames;
    for (const QVariantList& r : doctorRows.rows())
        doctorNames.insert(r[0].toString(), QStringLiteral("DR. %1 %2").arg(r[1].toString(), r[2].toString()));

    int pending = 0;
    bool transferDone = false;
    // A tenth of the confined patients, but at least four: 1500 patients want 150 requests and 25
    // want four.
    const int wantedRequests = std::max(4, m_size.confinedPatients / 10);
    // m_open holds positions in m_admissions, so that list must not be reordered or shortened once
    // they are recorded.
    for (int k = 0; k < m_open.size(); ++k) {
        const Admission& a = m_admissions[m_open[k]];
        const Person& p = personOf(a);
        const QString doctor = doctorNames.value(a.doctorId);
        // Processed requests of earlier days.
        if (m_dice.chance(20)) {
            // Five hours after admission, but no later than 6:00 today. Processing follows half an
            // hour later, so these requests are done by 6:30.
            const QDateTime when = std::min(at(m_today, 6, 0), a.admDate.addSecs(3600 * 5));
            const bool revoked = m_dice.chance(15);
            requests.add({a.idNum, p.hospNum, a.roomId, when, a.dietId.isEmpty() ? QStringLiteral("REG") : a.dietId,
                          dietName(a.dietId.isEmpty() ? QStringLiteral("REG") : a.dietId), kNull, doctor, a.diagnosis, kNull,
                          m_dice.pick(kNurses), QStringLiteral("N"), kNull, revoked ? QStringLiteral("R") : QStringLiteral("Y"),
                          QStringLiteral("DIET01"), when.addSecs(1800)});
        }
        // Every seventh open stay from the third on (k = 2, 9, 16) gets a pending request until
        // enough exist. The loop goes on after that because later stays can still get processed
        // requests above.
        if (pending >= wantedRequests || k % 7 != 2)
            continue;
        // Pending requests: new diets, changes, extra meals and one room transfer.
        const QString wanted = m_dice.pick(m_activeDiets);
        // Null marks a first diet and CHANGE replaces an existing one; the transfer below
        // overrides both.
        QVariant yes2 = a.dietId.isEmpty() ? kNull : QVariant(QStringLiteral("CHANGE"));
        QString remarks = m_dice.chance(40) ? m_dice.pick(kDietRemarkTexts) : QString();
        QString toRoom;
        // The first candidate who already has a diet becomes the single transfer. Its remark
        // replaces the one just drawn.
        if (!transferDone && !a.dietId.isEmpty()) {
            yes2 = QStringLiteral("TRANSFER");
            // Takes the first other room of the same station, so the patient moves without
            // changing station.
            for (const Room& r : m_rooms)
                if (r.station == a.station && r.id != a.roomId) {
                    toRoom = r.id;
                    break;
                }
            remarks = QStringLiteral("TRANSFERRED FROM %1 TO %2").arg(a.roomId, toRoom);
            transfers.add({a.idNum, p.hospNum, a.roomId, toRoom, at(m_today, 6, 40), QStringLiteral("NUR102"),
                           QStringLiteral("PATIENT'S REQUEST")});
            transferDone = true;
        }
        // The second request and every fourth one after it (pending = 1, 5, 9) ask for an extra
        // meal.
        const bool extraMeal = pending % 4 == 1;
        // A transfer is requested for the new room. Hours run from 5 to 12 and repeat after eight
        // requests, so pending = 9 falls in hour 6. The three Nulls at the end, for status and
        // processing, are what make the request pending.
        requests.add({a.idNum, p.hospNum, toRoom.isEmpty() ? a.roomId : toRoom,
                      at(m_today, std::min(23, 5 + pending % 8), m_dice.between(0, 59)), wanted, dietName(wanted),
                      m_dice.chance(30) ? QVariant(QStringLiteral("LOW SUGAR, 6 SMALL FEEDINGS")) : kNull, doctor,
                      a.diagnosis, remarks.isEmpty() ? kNull : QVariant(remarks), m_dice.pick(kNurses),
                      extraMeal ? QStringLiteral("Y") : QStringLiteral("N"), yes2, kNull, kNull, kNull});
        ++pending;
    }
    // A room transfer of yesterday, already served.
    if (m_open.size() > 3) {
        const Admission& a = m_admissions[m_open[3]];
        transfers.add({a.idNum, personOf(a).hospNum, QStringLiteral("ER"), a.roomId, at(m_today.addDays(-1), 15, 20),
                       QStringLiteral("NUR101"), kNull});
    }

    // Discharge notices: the may-go-home patients and a few more, some cleared.
    int noticeCount = 0;
    for (int k = 0; k < m_open.size(); ++k) {
        const Admission& a = m_admissions[m_open[k]];
        const bool billed = a.billingDate.isValid();
        // Besides the billed patients, every seventeenth open stay from the fifth on (k = 4, 21,
        // 38) gets a notice.
        if (!billed && k % 17 != 4)
            continue;
        const Person& p = personOf(a);
        // Minutes run from 30 to 59 and then start over, so the 31st notice is again at 7:30.
        const QDateTime noticed = at(m_today, 7, 30 + noticeCount % 30);
        // Billed patients keep an open notice; of the others, those whose running number leaves 2
        // when divided by 3 are cleared. The four clearance columns are filled together or left
        // Null together.
        const bool cleared = !billed && noticeCount % 3 == 2;
        notices.add({a.idNum, p.hospNum, a.roomId, doctorNames.value(a.doctorId), noticed, at(m_today, 7, 0),
                     m_dice.pick(kNurses), QStringLiteral("MAY GO HOME"), cleared ? QVariant(noticed.addSecs(1800)) : kNull,
                     cleared ? QVariant(employeeName(0)) : kNull, cleared ? QVariant(QStringLiteral("DIET01")) : kNull,
                     cleared ? QVariant(QStringLiteral("NO DIETARY CHARGES PENDING")) : kNull});
        if (billed)
            mayGoHome.add({a.idNum, a.billingDate, QStringLiteral("LUNCH, %1").arg(fmtDate(m_today)), QStringLiteral("BIL201")});
        ++noticeCount;
    }
    // Recently discharged: their notices were cleared.
    for (const Admission& a : m_admissions) {
        // Keeps stays that ended within the last three days, counting the day exactly three days
        // ago.
        if (a.stay != Stay::Past || a.dcrDate.date() < m_today.addDays(-3))
            continue;
        // Times are worked back from the discharge: one at 14:00 has its notice at 10:00, the
        // dietary clearance at 10:30 and the department clearance at 10:40.
        const QDateTime noticed = a.dcrDate.addSecs(-4 * 3600);
        notices.add({a.idNum, personOf(a).hospNum, a.roomId, doctorNames.value(a.doctorId), noticed, noticed,
                     m_dice.pick(kNurses), kNull, noticed.addSecs(1800), employeeName(1), QStringLiteral("DIET02"), kNull});
        clearances.add({a.idNum, QStringLiteral("PH"), noticed.addSecs(2400), QStringLiteral("BIL201"), kNull});
    }

    // Doctors' meals for operations: most pending, one verified, one cancelled.
    const int mealCount = std::max(3, m_size.confinedPatients / 30);
    const QStringList procedures{QStringLiteral("APPENDECTOMY"), QStringLiteral("CHOLECYSTECTOMY"),
                                 QStringLiteral("CESAREAN SECTION"), QStringLiteral("HERNIORRHAPHY")};
    QHash<QString, int> mealsOf;
    for (int k = 0; k < mealCount && k < m_open.size(); ++k) {
        // Steps of five spread the meals over the wards and wrap around: with 20 open stays, k = 0
        // and k = 4 both reach index 1. The loop condition keeps an empty list from reaching the
        // modulo.
        const Admission& a = m_admissions[m_open[(k * 5 + 1) % m_open.size()]];
        // Counts per stay from 1, so a patient reached again after the wrap gets sequence 2
        // instead of a duplicate.
        const int sequence = ++mealsOf[a.idNum];
        const QString status = k == 1 ? QStringLiteral("V") : k == 2 ? QStringLiteral("C") : QString();
        // A verifying user is stored only with a status, including the cancelled one. Odd k puts
        // the operation tomorrow, even k today, between 9:00 and 14:00.
        meals.add({a.idNum, sequence, status.isEmpty() ? kNull : QVariant(status),
                   status.isEmpty() ? kNull : QVariant(employeeName(0)), doctorNames.value(a.doctorId),
                   at(m_today.addDays(k % 2), 9 + k % 6, 0), m_dice.pick(kNurses), m_dice.pick(procedures),
                   QStringLiteral("SANDWICH AND JUICE"), k % 2 ? QStringLiteral("LUNCH") : QStringLiteral("BREAKFAST"),
                   QStringLiteral("OPERATING ROOM"), at(m_today, 6, 15)});
    }
    requests.finish();
    transfers.finish();
    notices.finish();
    mayGoHome.finish();
    meals.finish();
    clearances.finish();
}

} // namespace dbsetup::demo
