#pragma once
#include "suite/db/RecordSet.h"

#include <QString>

class QWidget;

// The one shared state object: carries values from one form to another and
// holds a few small database routines several forms use. Every property is
// text, starts empty and keeps whatever was last stored.
class clsDietGlobal {
public:
    QString GetPatientType;

    void GetStation(const QString& strID);
    QString GetStationName;

    // Fills the diet rows txtDietCode(i), txtDietDesc(i), txtRemarks(i) of
    // the several-diets window (objectNames "txtDietCode_0" .. "_9").
    void LoadPatientDiet(const QString& strIdnum, QWidget* frmPatientsDiet);
    void UpdateDiet(const QString& strIdnum, const QString& strHospnum, const QString& strDietID,
                    const QString& strRemarks, const QString& strUserName);

    QString IdNum;
    QString BeginDate;
    QString EndDate;

    void GetClientName();
    QString ClientName;
    QString ClientAddress;
    QString CancelledView;

    void LoadServerDate();
    QString ServerDate;

    void GetDIPatient(const QString& strTransdate, const QString& strIdnum, const QString& strDietID,
                      const QString& strPatientType, const QString& strUserID, const QString& strRoomNo,
                      const QString& strDietRemarks, const QString& strVisited, const QString& strDIPatient,
                      const QString& strVerbal, const QString& strVHO);
    QString DIPatient;
    QString DietID;
    QString DIType;
    QString VisitedType;
    QString VerbalType;
    QString VHOType;

    bool LoadWalkInPatient(const QString& strHospnum);
    QString wIDNum;
    QString HospNum;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString HouseStreet;
    QString Barangay;
    QString ZipCode;
    QString Sex;
    QString BirthDate;
    QString CivilStatusID;
    QString Age;
    QString UserName;

    // Loads the admission's latest instruction; with none the texts are
    // empty and the date is today.
    void GetSaveDI(const QString& strIdnum);
    QString DIRemarks;
    QString DIDate;
    // The diet the latest instruction was given for: its code, its name and
    // the description stored with it.
    QString DIDietID;
    QString DIDiet;
    QString DIDietDescription;
};
