/*
 * Reads and writes the nutrition-care records over a connection that the caller supplies. The
 * admission number is the key throughout: the loaders turn its rows into structs or record sets,
 * and the saves write back under it. saveCarePlan and saveTubeFeeding touch several tables, so
 * each wraps its statements in a transaction and commits last; an exception on the way leaves the
 * work uncommitted. The census, laboratory and out-patient functions mostly pass their arguments
 * on to stored-procedure counterparts.
 */
#include "nutrition/NutritionQueries.h"
#include "core/AppErrors.h"
#include "core/procedures/CoreProcedures.h"
#include "lookups/procedures/LookupProcedures.h"
#include "nutrition/procedures/NutritionProcedures.h"
#include "nutrition/CarePlanRules.h"
#include "suite/db/DbError.h"

namespace nutrition {

// The left joins keep the admission even when its master or history row is missing, so found
// depends on tbPatient alone. Of two vital-sign rows with the same VitalDate, the one with the
// higher EntryID supplies the blood pressure.
CarePlanHeader loadCarePlanHeader(Connection& c, const QString& idNum)
{
    // History is one row per admission; of the vital signs the latest counts.
    const RecordSet rs = c.query(
        QStringLiteral(
            "SELECT b.LastName, b.FirstName, b.MiddleName, b.BirthDate, a.Age, a.IDNum AS IdNum, a.HospNum, a.AdmDate, "
            "a.RoomID, b.Sex, station.dbo.GetBMI(c.Height, c.Weight) AS BMI, "
            "station.dbo.GetIdealBodyWeight(c.Height, b.Sex, "
            "patient_data.dbo.ComputeAgeDietaryBMICustom(b.BirthDate, srv_now())) AS IdealBW, "
            "c.Height, c.Weight, "
            "(SELECT vs.bp FROM STATION..tbNurseVitalSigns vs WHERE vs.IDnum = a.IDNum "
            " ORDER BY vs.VitalDate DESC, vs.EntryID DESC LIMIT 1) AS bp "
            "FROM PATIENT_DATA..tbPatient a "
            "LEFT JOIN PATIENT_DATA..tbMaster b ON a.HospNum = b.HospNum "
            "LEFT JOIN PATIENT_DATA..tbpatientHistory c ON a.IDNum = c.IDNum "
            "WHERE a.IDNum = ?"),
        {idNum.trimmed()});
    CarePlanHeader h;
    if (rs.isEmpty())
        return h;
    h.found = true;
    // Fields are fetched by column name, so the aliases in the SELECT (IdNum, BMI, IdealBW, bp)
    // must stay in step with the names used below.
    auto text = [&](const char* column) { return RecordSet::displayText(rs.value(QString::fromLatin1(column))); };
    h.LastName = text("LastName");
    h.FirstName = text("FirstName");
    h.MiddleName = text("MiddleName");
    h.Age = text("Age");
    h.IdNum = text("IdNum");
    h.HospNum = text("HospNum");
    h.RoomID = text("RoomID");
    h.Sex = text("Sex");
    h.BMI = text("BMI");
    h.Height = text("Height");
    h.Weight = text("Weight");
    // The "%IBW" box shows the weight against the server's ideal weight.
    h.IdealBW = percentOfIdealBodyWeight(h.Weight, text("IdealBW"));
    h.bp = text("bp");
    return h;
}

// Example: a request has logbook rows for exam X (EntryID 1) and exam Y (EntryID 2), and result
// values for Y and Z. Y's value is listed under Y. Z has no logbook row of its own, so it goes
// under X, the row with the lowest EntryID, and not under Y as well. Without that MIN test a panel
// value would repeat for every exam of the request. A request without result values gives no rows.
QVector<LabValueRow> loadLabValues(Connection& c, const QString& idNum)
{
    // From the admission's logbook rows (indexed) to their result values,
    // each value once: under the exam of its own code when the request has
    // that exam, else (the values of a panel) under the request's first exam.
    const RecordSet rs = c.query(
        QStringLiteral("SELECT E.LabExam, COALESCE(CE.LabresultName, V.Description) AS LabresultName, "
                       "COALESCE(B.Result, '') AS Result, B.Unit "
                       "FROM LABORATORY..tbLabLogbook L "
                       "JOIN LABORATORY..tbLabResultNValues B ON B.RequestNum = L.RequestNum AND (B.ItemID = L.LabExamId "
                       "OR (NOT EXISTS (SELECT 1 FROM LABORATORY..tbLabLogbook x WHERE x.RequestNum = B.RequestNum "
                       "AND x.LabExamId = B.ItemID) "
                       "AND L.EntryID = (SELECT MIN(y.EntryID) FROM LABORATORY..tbLabLogbook y WHERE y.RequestNum = B.RequestNum))) "
                       "LEFT JOIN LABORATORY..tbLabMaster M ON M.RequestNum = L.RequestNum "
                       "LEFT JOIN BUILD_FILE..tbCoLabSection LS ON LS.LabSectionID = L.LabSectionId "
                       "LEFT JOIN BUILD_FILE..tbCoLabValues V ON V.Code = B.ItemID "
                       "LEFT JOIN BUILD_FILE..tbCoLabExam E ON E.LabExamID = L.LabExamId "
                       "LEFT JOIN BUILD_FILE..tbCoLabExam CE ON CE.LabExamID = B.ItemID "
                       "WHERE L.IdNum = ? AND L.LabSectionId = 'A' "
                       "ORDER BY L.ResultDate, L.RequestNum, B.EntryID"),
        {idNum.trimmed()});
    QVector<LabValueRow> rows;
    rows.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        rows.append({rs.textAt(r, QStringLiteral("LabExam")), rs.textAt(r, QStringLiteral("LabresultName")),
                     rs.textAt(r, QStringLiteral("Result")), rs.textAt(r, QStringLiteral("Unit"))});
    return rows;
}

// Uses the same server function as loadCarePlanHeader, so a recomputed figure follows the same
// formula as the loaded one. The measures are sent as trimmed text without a check here;
// entryRefusal is the rule that judges what was typed.
QString computeBmi(Connection& c, const QString& height, const QString& weight)
{
    const RecordSet rs = c.query(QStringLiteral("SELECT station.dbo.GetBMI(?, ?) AS BMI"), {height.trimmed(), weight.trimmed()});
    return rs.isEmpty() ? QString() : RecordSet::displayText(rs.value(QStringLiteral("BMI")));
}

// The table name becomes part of the SQL text, since a table cannot be a bound parameter; pass one
// of the two constants from the header. All plan columns are selected, so applyRecord can look
// them up by name.
std::optional<RecordSet> loadCarePlan(Connection& c, const QString& table, const QString& idNum)
{
    // The left join keeps a plan whose shift diet is unset or no longer listed; ShiftDietName is
    // then empty.
    const QString sql = table == kCarePlanNewTable
                            ? QStringLiteral("SELECT n.*, COALESCE(d.Diet, '') AS ShiftDietName FROM %1 n "
                                             "LEFT JOIN BUILD_FILE..tbCoDiet d ON d.DietID = n.shiftDietID WHERE n.IDNum = ?")
                            : QStringLiteral("SELECT n.* FROM %1 n WHERE n.IDNum = ?");
    RecordSet rs = c.query(sql.arg(table), {idNum});
    if (rs.isEmpty())
        return std::nullopt;
    return rs;
}

namespace {
// Turns a cleared measure into a typed SQL NULL, so the history row holds no value instead of an
// empty string.
QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }
} // namespace

// Writes the measures first, then the plan, then the audit lines, all before the one commit. The
// result tells the caller whether the plan row was new, and the audit wording follows the same
// answer.
PlanSaved saveCarePlan(Connection& c, const CarePlanSave& s, const dietary::Audit& audit)
{
    // The name is placed into the statements below as text, so only the two known tables may pass.
    // The test comes before the transaction opens.
    if (s.table != kCarePlanNewTable && s.table != kCarePlanTable)
        throw suite::db::DbError(QStringLiteral("Unknown care-plan table %1.").arg(s.table));
    suite::db::Transaction tx(c);

    // For a form that does not write measures the change stays all false, which skips both the
    // history update and its audit line.
    const MeasureChange change = s.writesMeasures ? measureChange(s.loadedHeight, s.loadedWeight, s.height, s.weight)
                                                  : MeasureChange{};
    if (change.any()) {
        // Both updates address the same IDNum, so the count of whichever ran last tells whether a
        // history row exists.
        int touched = 0;
        if (change.height)
            touched = c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatientHistory SET Height = ? WHERE IDNum = ?"),
                                {textOrNull(s.height.trimmed()), s.idNum});
        if (change.weight)
            touched = c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbpatientHistory SET Weight = ? WHERE IDNum = ?"),
                                {textOrNull(s.weight.trimmed()), s.idNum});
        // No history row yet: the new one takes both measures, including one that did not change.
        // A typed height of 160 with an empty weight stores 160 and NULL.
        if (touched == 0)
            c.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbpatientHistory (IDNum, HospNum, Height, Weight) "
                                     "VALUES (?, ?, ?, ?)"),
                      {s.idNum, s.hospNum.trimmed(), textOrNull(s.height.trimmed()), textOrNull(s.weight.trimmed())});
    }

    // Insert on the key; a row already there (saved first by another
    // workstation a moment ago too) is updated instead.
    QStringList names{QStringLiteral("IDNum"), QStringLiteral("HospNum")};
    QVariantList values{s.idNum, s.hospNum.trimmed()};
    // The update list is kept apart from the insert list because an update must leave the key,
    // HospNum and TransDate alone.
    QStringList sets;
    QVariantList setValues;
    // Names and values grow in step, since the placeholders are matched by position. The supplied
    // columns must not include IDNum, HospNum or TransDate, or the insert would name a column
    // twice.
    for (const auto& [column, value] : s.columns) {
        names << column;
        values << value;
        sets << column + QStringLiteral(" = ?");
        setValues << value;
    }
    // The day the plan was made, which the care-process reports file it
    // under; later saves keep it.
    names << QStringLiteral("TransDate");
    values << c.serverNow();
    // One mark for each name: two supplied columns make five marks, with IDNum, HospNum and
    // TransDate.
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    // ON CONFLICT needs a unique key on IDNum. An existing row makes the insert report 0 rows
    // instead of failing, so no separate look beforehand is needed and two workstations cannot
    // both create the plan.
    const int inserted = c.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (IDNum) DO NOTHING")
                                       .arg(s.table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                                   values);
    PlanSaved saved = PlanSaved::Created;
    if (inserted == 0) {
        // The key goes last because its placeholder, in the WHERE clause, follows those of the SET
        // list.
        setValues << s.idNum;
        c.execute(QStringLiteral("UPDATE %1 SET %2 WHERE IDNum = ?").arg(s.table, sets.join(QStringLiteral(", "))), setValues);
        saved = PlanSaved::Updated;
    }
    // Logged on the same connection before the commit, so the audit lines belong to the same
    // transaction as the change they describe.
    dietary::SaveLog(c, audit, s.hospNum, s.idNum,
                     saved == PlanSaved::Created ? QStringLiteral("Created Nutritional Care Plan.")
                                                 : QStringLiteral("Updated Nutritional Care Plan."));
    if (change.any())
        dietary::SaveLog(c, audit, s.hospNum, s.idNum, heightWeightRemark(s.loadedHeight, s.loadedWeight, s.height, s.weight));
    tx.commit();
    return saved;
}

// Stores the prescription first and the patient's remarks second. When the remarks find no row,
// the exception leaves before the commit, so the prescription is not kept alone.
void saveTubeFeeding(Connection& c, const TubeFeedingSave& s)
{
    const QString idNum = s.idNum.trimmed();
    const QString description = s.description.trimmed();
    suite::db::Transaction tx(c);
    // The conflict key is the admission with the diet: saving the same diet again overwrites its
    // row, while another diet gets a row of its own.
    c.execute(QStringLiteral("INSERT INTO STATION..tbDietEnteralFeeding (IDNum, RoomID, Remarks, DietID, Volume, Calories, GoodUntil) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (IDNum, DietID) DO UPDATE SET RoomID = excluded.RoomID, Remarks = excluded.Remarks, "
                             "Volume = excluded.Volume, Calories = excluded.Calories, GoodUntil = excluded.GoodUntil"),
              {idNum, s.roomId, description, s.dietId, s.volume, s.calories, s.goodUntil});
    // The box opens with the diet's own description when the prescription
    // has none: left as it was, it must not replace the patient's remarks.
    if (description != s.loadedDescription.trimmed()) {
        // Clearing a description that was shown at opening also counts as a change and writes
        // empty remarks.
        const int touched = c.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPATIENT2 SET DietRemarks = ? WHERE IDNum = ?"),
                                      {description, idNum});
        if (touched == 0)
            throw suite::db::DbError(QStringLiteral("The admission %1 has no diet record.").arg(idNum));
    }
    tx.commit();
}

RecordSet viewTubeFeeding(Connection& c, const QString& idNum)
{
    return station::spDiet_ViewTF(c, idNum);
}

RecordSet viewLabExams(Connection& c, const QString& hospNum, const QString& idNum)
{
    return patient_data::sp_AOPD_ViewLabExams(c, hospNum, idNum);
}

// Search type "1" finds by the number, and the flag "0" keeps discharged admissions in the result,
// so a past visit can still be found.
RecordSet registeredOutPatient(Connection& c, const QString& idNum)
{
    return radiology::spGlobal_RegisteredOPD(c, {.currentOnly = QStringLiteral("0"), .searchType = QStringLiteral("1"), .number = idNum.trimmed()});
}

dietary::TypedRows enteralCensus(Connection& c, const QString& lastName)
{
    return station::spDiet_OsterizedCensus(c, lastName);
}

RecordSet enteralInPatients(Connection& c, const QString& lastName)
{
    return station::spDietary_InPatientEnteral(c, lastName);
}

// Entries are saved with status "1", the value revokeEnteralEntry looks for. A new entry is sent
// with number "0" whatever efNum holds.
void saveEnteralEntry(Connection& c, const EnteralEntry& e)
{
    station::spDiet_SaveEnteralFeeding(c, {.idNum = e.idNum,
                                           .roomId = e.roomId.trimmed(),
                                           .totalCalories = e.calories.trimmed(),
                                           .amountPerFeeding = e.perFeeding.trimmed(),
                                           .milk = e.milk.trimmed(),
                                           .patientName = e.patientName.trimmed(),
                                           .status = QStringLiteral("1"),
                                           .efNum = e.isNew ? QStringLiteral("0") : e.efNum,
                                           .isNew = e.isNew});
}

// Revoking keeps the row and sets its status to "0". Because the WHERE clause asks for status "1",
// a second call for the same entry changes nothing and returns 0.
int revokeEnteralEntry(Connection& c, const QString& idNum, const QString& efNum)
{
    bool ok = false;
    // Text that is not a whole number, such as "" or "12a", cannot name an entry, so it returns 0
    // without reaching the database.
    const qint64 number = efNum.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return c.execute(QStringLiteral("UPDATE station..tbDiet_EnteralFeeding SET Status = '0' "
                                    "WHERE idnum = ? AND EFNum = ? AND Status = '1'"),
                     {idNum.trimmed(), number});
}

} // namespace nutrition
