#pragma once
#include "suite/db/RecordSet.h"

#include <QString>
#include <optional>

// The latest dietary instruction of an admission as GetSaveDI reads it.
struct SavedInstruction {
    QString UserName; // full name of the employee who saved it
    QString DIRemarks;
    QString DIDate; // "MM/dd/yyyy"; today when the admission has none
    // The diet it was given for: its code, its name and the description
    // stored with it.
    QString DIDietID;
    QString DIDiet;
    QString DIDietDescription;
    // "0"/"1" flags of the instruction.
    QString VisitedType;
    QString DIType;
    QString VerbalType;
    QString VHOType;
};

// A walk-in patient as LoadWalkInPatient reads it.
struct WalkInPatient {
    QString wIDNum;
    QString HospNum;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString HouseStreet;
    QString Barangay;
    QString Sex;
    QString BirthDate;
    QString CivilStatusID;
    QString Age;
};

// A few small database routines several forms use. The values forms carry
// to each other live in the session (core/Session.h); the routines here
// return what they read.
class clsDietGlobal {
public:
    // The code of the station named `strID`; nothing when there is none.
    std::optional<QString> GetStation(const QString& strID);

    void UpdateDiet(const QString& strIdnum, const QString& strHospnum, const QString& strDietID,
                    const QString& strRemarks, const QString& strUserName);

    // The hospital's name and address into session().ClientName and
    // ClientAddress; with no row both keep their values.
    void GetClientName();
    // The server's date into session().ServerDate, as "MM/dd/yyyy".
    void LoadServerDate();

    void GetDIPatient(const QString& strTransdate, const QString& strIdnum, const QString& strDietID,
                      const QString& strPatientType, const QString& strUserID, const QString& strRoomNo,
                      const QString& strDietRemarks, const QString& strVisited, const QString& strDIPatient,
                      const QString& strVerbal, const QString& strVHO);
    // Nothing when the hospital number has no walk-in record.
    std::optional<WalkInPatient> LoadWalkInPatient(const QString& strHospnum);

    // The admission's latest instruction; with none the texts are empty and
    // the date is today.
    SavedInstruction GetSaveDI(const QString& strIdnum);
};
