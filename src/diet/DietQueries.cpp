/*
 * Runs the diet windows' reads and writes, some through the STATION procedures and some through
 * SQL written here. saveDietUpdate, acceptAllRequests, acceptRequest and clearPatient make their
 * change and write its SaveLog lines under one Transaction that commits last, so no change stands
 * without its audit line. The two diet saves check the isUpdateDiet right before they open theirs.
 * Several workstations may work on the same rows, so acceptRequest, revokeRequest, markDoctorsMeal
 * and clearPatient judge success by the rows actually marked and report 0 or false when there were
 * none.
 */
#include "diet/DietQueries.h"

#include "core/AppErrors.h"
#include "core/CommandRights.h"
#include "core/procedures/CoreProcedures.h"
#include "core/procedures/PendingPredicates.h"
#include "diet/procedures/DietProcedures.h"
#include "lookups/procedures/LookupProcedures.h"

namespace diet::queries {

using suite::db::Transaction;

// --- diet update and history ------------------------------------------------

QStringList allergies(Connection& c, const QString& hospNum)
{
    // Starts as five empty texts, so callers can index 0 to 4 even when the patient has no row.
    // Entry i comes from column Allergy(i + 1): list[0] holds Allergy1.
    QStringList list(5);
    const RecordSet rs = station::spDiet_LoadMasterAllergies(c, hospNum);
    if (!rs.isEmpty())
        for (int i = 0; i < 5; ++i)
            list[i] = rs.text(QStringLiteral("Allergy%1").arg(i + 1));
    return list;
}

std::optional<AdmissionInfo> admissionInfo(Connection& c, const QString& idNum)
{
    const RecordSet rs = station::sp_Diet_AdmInfo(c, idNum);
    if (rs.isEmpty())
        return std::nullopt;
    return AdmissionInfo{rs.text(QStringLiteral("Diet")), rs.text(QStringLiteral("Description")),
                         rs.text(QStringLiteral("REMARKS")), rs.text(QStringLiteral("Diagnosis")),
                         rs.text(QStringLiteral("Complaint"))};
}

StoredDiet storedDiet(Connection& c, const QString& idNum)
{
    // Without a row, exists stays false; changeTest then finds no change and the audit text reads
    // "Entered".
    StoredDiet stored;
    // COALESCE turns a Null flag into 0, so a counseling flag that was never set reads as false.
    const RecordSet rs = c.query(QStringLiteral("SELECT DietID, DietRemarks, COALESCE(IsDietCounseling, 0) AS IsDietCounseling, "
                                                "COALESCE(IsDoneCounseling, 0) AS IsDoneCounseling "
                                                "FROM PATIENT_DATA..tbpatient2 WHERE IDNum = ?"),
                                 {idNum});
    if (rs.isEmpty())
        return stored;
    stored.exists = true;
    stored.dietId = rs.text(QStringLiteral("DietID"));
    stored.dietRemarks = rs.text(QStringLiteral("DietRemarks"));
    stored.isDietCounseling = rs.flag(QStringLiteral("IsDietCounseling"));
    stored.isDoneCounseling = rs.flag(QStringLiteral("IsDoneCounseling"));
    return stored;
}

QString saveDietUpdate(Connection& c, const DietUpdate& update, const dietary::Audit& audit)
{
    // Checked before the transaction opens, so the exception for a missing right leaves nothing to
    // undo.
    dietary::requireRight(c, audit.employee, QStringLiteral("isUpdateDiet"));
    Transaction tx(c);
    // The text must be built before the update, because storedDiet reads the row about to be
    // overwritten. Built afterwards, old and new diet would match and a change would be logged as
    // "Entered".
    const QString text = dietUpdateAuditText(storedDiet(c, update.idNum), update.diet);
    station::sp_Diet_PatientDietUpdate(c, {.idNum = update.idNum,
                                           .dietId = update.diet.dietId,
                                           .remark = update.diet.remark,
                                           .employeeCode = audit.employee});
    // The procedure is not given the counseling flags, so they need a statement of their own; the
    // shared transaction keeps them in step with the diet.
    c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatient2 SET IsDietCounseling = ?, IsDoneCounseling = ? WHERE IDNum = ?"),
              {update.isDietCounseling ? 1 : 0, update.isDoneCounseling ? 1 : 0, update.idNum});
    dietary::SaveLog(c, audit, update.hospNum, update.idNum, text);
    tx.commit();
    return text;
}

RecordSet dietHistory(Connection& c, const QString& idNum)
{
    return station::sp_Diet_LoadHistory(c, idNum);
}

RecordSet patientDietHistory(Connection& c, const QString& hospNum)
{
    return station::spDiet_PatientDietHistory(c, hospNum);
}

// --- several diets ------------------------------------------------------------

QString saveSeveralDiets(Connection& c, const QString& idNum, const QString& hospNum, const QString& room,
                         const QVector<PickedDiet>& picked, const dietary::Audit& audit)
{
    dietary::requireRight(c, audit.employee, QStringLiteral("isUpdateDiet"));
    Transaction tx(c);
    station::sp_Diet_Update_CommPatient(c, {.status = QStringLiteral("Y"), .idNum = idNum, .employeeCode = audit.employee});
    // The number is the counter as it stood, taken and advanced in one step.
    // A counter with no number gives none and stays without one; no counter
    // row gives none either.
    QString controlNum;
    const RecordSet counter =
        c.query(QStringLiteral("UPDATE STATION..tbdietnum SET ChargeSlip = ChargeSlip + 1 RETURNING ChargeSlip"));
    // RETURNING gives the value after the increment, hence the - 1: a counter at 41 is stored as
    // 42, comes back as 42, and the control number is "41". Null + 1 stays Null in SQL, which the
    // isNull test catches. Reading and advancing in one UPDATE keeps two workstations from taking
    // the same number.
    if (!counter.isEmpty() && !counter.valueAt(0, 0).isNull())
        controlNum = QString::number(counter.valueAt(0, 0).toLongLong() - 1);
    // With nothing picked, the requests above are still accepted and a number is still used up;
    // only the append is left out.
    if (!picked.isEmpty()) {
        QVector<station::AppendDietArgs> diets; // every diet in one call: one statement
        // All the diets of one save carry the same control number, room and employee; only the
        // diet and its remarks differ.
        for (const PickedDiet& row : picked)
            diets << station::AppendDietArgs{.idNum = idNum,
                                             .hospNum = hospNum,
                                             .dietId = row.dietId,
                                             .employeeCode = audit.employee,
                                             .controlNum = controlNum,
                                             .roomId = room,
                                             .remarks = row.remarks};
        station::spDiet_AppendDiet(c, diets);
    }
    tx.commit();
    return controlNum;
}

QVector<StoredPatientDiet> patientDiets(Connection& c, const QString& idNum)
{
    const RecordSet rs = station::spDiet_LoadPatientDiet(c, idNum);
    QVector<StoredPatientDiet> diets;
    // Mind the two similar columns: Remark holds the diet's name and goes into diet, while REMARKS
    // holds the remarks given with it.
    for (int i = 0; i < rs.recordCount(); ++i)
        diets.push_back({rs.textAt(i, QStringLiteral("DietID")), rs.textAt(i, QStringLiteral("Remark")),
                         rs.textAt(i, QStringLiteral("REMARKS"))});
    return diets;
}

// --- change-of-diet requests ---------------------------------------------------

RecordSet pendingRequests(Connection& c)
{
    return station::spDiet_LoadPending(c);
}

RecordSet acceptAllRequests(Connection& c, const dietary::Audit& audit)
{
    Transaction tx(c);
    // The audit lines are built from the rows this call hands back as marked, not from a list read
    // earlier, so a request that arrives or is processed in between cannot be logged wrongly.
    const RecordSet marked = station::sp_Diet_UpdateCommunication(
        c, {.status = QStringLiteral("Y"), .employeeCode = audit.employee});
    for (int i = 0; i < marked.recordCount(); ++i)
        dietary::SaveLog(c, audit, marked.textAt(i, QStringLiteral("HospNum")), marked.textAt(i, QStringLiteral("IdNum")),
                         acceptedAllText(marked.textAt(i, QStringLiteral("Patient")), marked.textAt(i, QStringLiteral("Diet"))));
    tx.commit();
    return marked;
}

std::optional<Request> loadRequest(Connection& c, const QString& idNum)
{
    const RecordSet rs = station::sp_Diet_Load_Request(c, idNum);
    if (rs.isEmpty())
        return std::nullopt;
    // ExtraMeal is trimmed before the comparison, so a padded "Y " still counts as an extra meal.
    return Request{rs.value(QStringLiteral("RequestDate")).toDateTime(), rs.text(QStringLiteral("Patient")),
                   rs.text(QStringLiteral("Request")), rs.text(QStringLiteral("Remarks")), rs.text(QStringLiteral("Nurse")),
                   rs.text(QStringLiteral("IDNum")), rs.text(QStringLiteral("ExtraMeal")).trimmed() == QStringLiteral("Y")};
}

RecordSet requestedDiets(Connection& c, const QString& idNum)
{
    return station::spDiet_LoadPatientsDiet(c, idNum);
}

int acceptRequest(Connection& c, const QString& idNum, const QString& hospNum, const QString& patient, const QStringList& diets,
                  const dietary::Audit& audit)
{
    Transaction tx(c);
    // The procedure returns the requests it marked, so the number of its rows is the number
    // accepted.
    const int marked =
        station::sp_Diet_Update_CommPatient(c, {.status = QStringLiteral("Y"), .idNum = idNum, .employeeCode = audit.employee})
            .recordCount();
    // Nothing was pending any more: leaving before the loop keeps the log free of an acceptance
    // that did not happen here.
    if (marked == 0)
        return 0;
    // The lines follow the diets, not the requests: one marked request with two diets writes two
    // lines, and the function still returns 1.
    for (const QString& diet : diets)
        dietary::SaveLog(c, audit, hospNum, idNum, acceptedRequestText(patient, diet));
    tx.commit();
    return marked;
}

int revokeRequest(Connection& c, const QString& idNum, const QString& employeeCode)
{
    // The same procedure as for accepting, with "R" in place of "Y"; the rows it returns are
    // counted in the same way.
    return station::sp_Diet_Update_CommPatient(c, {.status = QStringLiteral("R"), .idNum = idNum, .employeeCode = employeeCode})
        .recordCount();
}

bool accountOpen(Connection& c, const QString& idNum)
{
    // An unknown admission gives no row either, so it reads as not open, just like a billed one.
    return !c.query(QStringLiteral("SELECT 1 AS x FROM PATIENT_DATA..tbPatient WHERE IDNum = ? AND BillingDate IS NULL"), {idNum})
                .isEmpty();
}

RecordSet confinedPatient(Connection& c, const QString& idNum)
{
    return station::spDiet_ConfinedPatients(c, {.currentOnly = QStringLiteral("0"), .searchType = QStringLiteral("1"), .number = idNum});
}

// --- doctors' meals --------------------------------------------------------------

RecordSet pendingDoctorsMeals(Connection& c, const QString& idNumOrAll)
{
    return station::spDiet_PendingDoctorsMeal(c, idNumOrAll);
}

RecordSet mealPhysicians(Connection& c, const QString& idNum)
{
    // One row per meal, whatever its Status, in sequence order. A Null physician comes back as an
    // empty text, and a physician with several meals is listed several times.
    return c.query(QStringLiteral("SELECT COALESCE(AttendingPhysician, '') AS Physician FROM Station..tbDoctorMeal "
                                  "WHERE IDNum = ? ORDER BY SequenceNum"),
                   {idNum});
}

bool markDoctorsMeal(Connection& c, const QString& idNum, int sequenceNum, const QString& status, const QString& userName)
{
    // The pending test sits in the WHERE clause, so checking and marking are one step: if two
    // users mark the same meal, the second update matches no row and returns false. The empty
    // alias makes pendingMeal use the bare Status column, as an UPDATE without an alias needs.
    return c.execute(QStringLiteral("UPDATE Station..tbDoctorMeal SET Status = ?, VerifyingUser = ? "
                                    "WHERE IDNum = ? AND SequenceNum = ? AND ")
                         + dietary::procedures::pendingMeal(QString()),
                     {status, userName, idNum, sequenceNum})
           > 0;
}

// --- discharge notices and clearance ---------------------------------------------

RecordSet dischargeNotices(Connection& c)
{
    return station::spDiet_LoadDischargeNotice(c);
}

RecordSet mayGoHomePatients(Connection& c)
{
    return station::sp_Get_Patient_MGH(c);
}

RecordSet noticePatient(Connection& c, const QString& idNum)
{
    return station::spDiet_LoadDischargeNoticePatient(c, idNum);
}

bool clearPatient(Connection& c, const QString& idNum, const QString& hospNum, const dietary::Audit& audit,
                  const QString& remarks, const QString& auditText)
{
    Transaction tx(c);
    const RecordSet cleared = station::spDiet_ClearPatientForDischarge(c, {.idNum = idNum, .employeeCode = audit.employee, .remarks = remarks});
    // No open notice was cleared, so the function leaves before the audit line is written and
    // without a commit.
    if (cleared.isEmpty())
        return false;
    dietary::SaveLog(c, audit, hospNum, idNum, auditText);
    tx.commit();
    return true;
}

} // namespace diet::queries
