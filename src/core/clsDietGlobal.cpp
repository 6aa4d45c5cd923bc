/*
 * These routines move a few records between the forms and the database. Most use
 * dietary::currentConnection(), while the walk-in lookup uses the session's dbSearchConnection.
 * Lookups return what they read, but GetClientName and LoadServerDate write into the session for
 * other code to read later. The two routines that save a diet or an instruction only pack their
 * arguments for the station procedures, which hold the SQL. GetDIPatient stores into
 * station..tbdietdipatient, the table GetSaveDI later reads the newest row of.
 */
#include "core/clsDietGlobal.h"
#include "core/Program.h"
#include "core/procedures/CoreProcedures.h"

#include <QDate>

using suite::db::RecordSet;

std::optional<QString> clsDietGlobal::GetStation(const QString& strID)
{
    const RecordSet rs = dietary::currentConnection().query(
        QStringLiteral("SELECT StationID FROM build_file..tbcostation WHERE Station = ?"), {strID});
    // An unknown station gives nullopt, which a caller can tell apart from a station whose
    // StationID is blank.
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(QStringLiteral("StationID"));
}

void clsDietGlobal::UpdateDiet(const QString& strIdnum, const QString& strHospnum, const QString& strDietID,
                               const QString& strRemarks, const QString& strUserName)
{
    // The procedure finds the row to change by the admission number alone; an admission without a
    // row there leaves the table unchanged.
    station::spDiet_UpdateDiet(dietary::currentConnection(), {.idNum = strIdnum,
                                                              .hospNum = strHospnum,
                                                              .dietId = strDietID,
                                                              .remarks = strRemarks,
                                                              .userName = strUserName});
}

void clsDietGlobal::GetClientName()
{
    const RecordSet rs = dietary::currentConnection().query(QStringLiteral("SELECT * FROM patient_data..tbhospitalinfo"));
    if (rs.isEmpty())
        return;
    dietary::session().ClientName = rs.text(QStringLiteral("Company"));
    dietary::session().ClientAddress = rs.text(QStringLiteral("Address1"));
}

void clsDietGlobal::LoadServerDate()
{
    // In Qt date formats MM is the month and mm the minutes, so the capitals matter: 5 March 2024
    // becomes "03/05/2024".
    dietary::session().ServerDate = dietary::serverToday().toString(QStringLiteral("MM/dd/yyyy"));
}

void clsDietGlobal::GetDIPatient(const QString& strTransdate, const QString& strIdnum, const QString& strDietID,
                                 const QString& strPatientType, const QString& strUserID, const QString& strRoomNo,
                                 const QString& strDietRemarks, const QString& strVisited, const QString& strDIPatient,
                                 const QString& strVerbal, const QString& strVHO)
{
    // All eleven arguments are plain strings, so two swapped ones would still compile; naming the
    // fields shows where each goes, for example strUserID into employeeCode and strRoomNo into
    // roomId. The date and the four flags stay text here and are converted by the procedure.
    // Saving again for the same admission and date replaces the earlier instruction.
    station::spDiet_GetDIPatient(dietary::currentConnection(), {.transDate = strTransdate,
                                                                .idNum = strIdnum,
                                                                .dietId = strDietID,
                                                                .patientType = strPatientType,
                                                                .employeeCode = strUserID,
                                                                .roomId = strRoomNo,
                                                                .dietRemarks = strDietRemarks,
                                                                .visited = strVisited,
                                                                .diPatient = strDIPatient,
                                                                .verbal = strVerbal,
                                                                .vho = strVHO});
}

std::optional<WalkInPatient> clsDietGlobal::LoadWalkInPatient(const QString& strHospnum)
{
    // The pointer is dereferenced just below, so a session without a search connection has to stop
    // here, as a DbError that callers can catch like other database errors.
    if (!dietary::session().dbSearchConnection)
        throw suite::db::DbError(QStringLiteral("There is no database connection."));
    const RecordSet rs = station::spDiet_LoadWalkInPatient(*dietary::session().dbSearchConnection, strHospnum);
    if (rs.isEmpty())
        return std::nullopt;
    WalkInPatient patient;
    // The procedure selects HospNum under this alias too, so wIDNum and HospNum hold the same
    // value.
    patient.wIDNum = rs.text(QStringLiteral("adm #"));
    patient.HospNum = rs.text(QStringLiteral("HospNum"));
    patient.LastName = rs.text(QStringLiteral("LastName"));
    patient.FirstName = rs.text(QStringLiteral("FirstName"));
    patient.MiddleName = rs.text(QStringLiteral("MiddleName"));
    patient.HouseStreet = rs.text(QStringLiteral("HouseStreet"));
    patient.Barangay = rs.text(QStringLiteral("Barangay"));
    patient.Sex = rs.text(QStringLiteral("Sex"));
    patient.BirthDate = rs.text(QStringLiteral("BirthDate"));
    patient.CivilStatusID = rs.text(QStringLiteral("CivilStatusID"));
    patient.Age = rs.text(QStringLiteral("Age"));
    return patient;
}

SavedInstruction clsDietGlobal::GetSaveDI(const QString& strIdnum)
{
    // The left joins keep the instruction even when its employee or diet code has no matching row.
    // The CASE puts undated rows last, so from rows dated Null, 1 March and 5 March the one of 5
    // March is taken.
    const RecordSet rs = dietary::currentConnection().query(
        // A missing name part leaves the others readable.
        QStringLiteral("SELECT d.*, COALESCE(t.Diet, '') AS DietName, "
                       "TRIM(COALESCE(p.LastName, '') || ', ' || COALESCE(p.Firstname, '') || ' ' || COALESCE(p.MiddleName, '')) "
                       "AS UserName "
                       "FROM station..tbdietdipatient d "
                       "LEFT OUTER JOIN PASSWORD..tbPasswordmain p ON d.UserID = p.EmployeeID "
                       "LEFT OUTER JOIN BUILD_FILE..tbcoDiet t ON t.DietID = d.DietID "
                       "WHERE d.idnum = ? ORDER BY CASE WHEN d.TransDate IS NULL THEN 1 ELSE 0 END, d.TransDate DESC LIMIT 1"),
        {strIdnum});
    SavedInstruction saved;
    if (rs.isEmpty()) {
        // Only the date is filled in when there is no instruction; the other fields keep their
        // empty defaults.
        saved.DIDate = dietary::serverToday().toString(QStringLiteral("MM/dd/yyyy"));
        return saved;
    }
    saved.VisitedType = rs.text(QStringLiteral("Visited"));
    saved.DIType = rs.text(QStringLiteral("DIPatient"));
    saved.VerbalType = rs.text(QStringLiteral("Verbal"));
    saved.VHOType = rs.text(QStringLiteral("VHO"));
    saved.DIDate = rs.text(QStringLiteral("TransDate"));
    // One column holds both texts, description first: "Low salt|No pork" gives the description
    // "Low salt" and the remarks "No pork". Without a bar the whole text is the description and
    // the remarks stay empty. Splitting an empty text still yields one empty part, so at(0)
    // exists.
    const QStringList parts = rs.text(QStringLiteral("dietremarks")).split(QLatin1Char('|'));
    saved.DIRemarks = parts.size() > 1 ? parts.at(1) : QString();
    saved.DIDietDescription = parts.at(0);
    saved.DIDietID = rs.text(QStringLiteral("DietID"));
    saved.DIDiet = rs.text(QStringLiteral("DietName"));
    saved.UserName = rs.text(QStringLiteral("UserName"));
    // With no name parts the query joins only the separators, and trimming leaves a lone comma,
    // which must not show as a name. A partial name such as "Cruz," is kept.
    if (saved.UserName == QLatin1String(","))
        saved.UserName.clear();
    return saved;
}
