-- The suite's tables that the Dietary client reads and writes, one section
-- per database. Names are written DATABASE..table and mapped per backend by
-- the connection (a schema in PostgreSQL, a prefixed table in SQLite).
-- Identifiers are unquoted so that every name is case-insensitive.
-- Conventions:
--   yes/no flags are SMALLINT 0/1; dates are TIMESTAMP; amounts NUMERIC(12,2);
--   one-row tables carry id = 1 so that a second row cannot be added and the
--   updates without WHERE stay correct;
--   index names start with their table's name (SQLite index names are global).

-- ===========================================================================
-- PATIENT_DATA
-- ===========================================================================

-- The hospital's own record: one row.
-- OPDPassword holds the argon2id hash of the upper-cased supervisor password
-- (never the password itself).
CREATE TABLE PATIENT_DATA..tbHospitalInfo (
    id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY CHECK (id = 1),
    Company VARCHAR(120),
    Address1 VARCHAR(200),
    Address2 VARCHAR(200),
    TelNo VARCHAR(60),
    MTSServerName VARCHAR(120),
    ClientName VARCHAR(20),
    PediaAgeLimit SMALLINT,
    AllowZeroOnhand SMALLINT,
    OPDPassword VARCHAR(255)
);

-- The patient master: one row per hospital number.
CREATE TABLE PATIENT_DATA..tbMaster (
    HospNum VARCHAR(20) NOT NULL PRIMARY KEY,
    LastName VARCHAR(60),
    FirstName VARCHAR(60),
    MiddleName VARCHAR(60),
    BirthDate TIMESTAMP,
    Sex VARCHAR(1),
    CivilStatus SMALLINT,
    HouseStreet VARCHAR(120),
    Barangay VARCHAR(80),
    ZipCode VARCHAR(10),
    Town VARCHAR(80),
    Province VARCHAR(80),
    NationalityID VARCHAR(10),
    ReligionID VARCHAR(10),
    AccountNum VARCHAR(20),
    TelNo VARCHAR(40)
);
CREATE INDEX tbMaster_LastName ON PATIENT_DATA..tbMaster (LastName, FirstName);
CREATE INDEX tbMaster_BirthDate ON PATIENT_DATA..tbMaster (BirthDate);

-- The patient's allergies, one row per hospital number.
CREATE TABLE PATIENT_DATA..tbMasterAllergies (
    HospNum VARCHAR(20) NOT NULL PRIMARY KEY,
    Allergy1 VARCHAR(100),
    Allergy2 VARCHAR(100),
    Allergy3 VARCHAR(100),
    Allergy4 VARCHAR(100),
    Allergy5 VARCHAR(100)
);

-- One row per in-patient admission (IDNum all digits).
-- DcrDate is Null while confined; BillingDate is Null while the account is
-- open (any date, 1900-01-01 included, means closed). Class "H" = HMO.
CREATE TABLE PATIENT_DATA..tbPatient (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20) NOT NULL,
    AdmDate TIMESTAMP,
    Age VARCHAR(10),
    RoomID VARCHAR(20),
    DcrDate TIMESTAMP,
    BillingDate TIMESTAMP,
    LateCharges SMALLINT DEFAULT 0,
    PatientType VARCHAR(1) DEFAULT 'I',
    AccountNum VARCHAR(20),
    Company VARCHAR(120),
    Class VARCHAR(1),
    AttendingDrID VARCHAR(20),
    OkeyXRay SMALLINT DEFAULT 0,
    OkeyUltra SMALLINT DEFAULT 0,
    OkeyCT SMALLINT DEFAULT 0,
    Diagnosis VARCHAR(255),
    Complaint VARCHAR(255),
    Watcher VARCHAR(120),
    AdmittedBy VARCHAR(20)
);
CREATE INDEX tbPatient_HospNum ON PATIENT_DATA..tbPatient (HospNum);
CREATE INDEX tbPatient_RoomID ON PATIENT_DATA..tbPatient (RoomID);
CREATE INDEX tbPatient_AdmDate ON PATIENT_DATA..tbPatient (AdmDate);
CREATE INDEX tbPatient_DcrDate ON PATIENT_DATA..tbPatient (DcrDate);
CREATE INDEX tbPatient_BillingDate ON PATIENT_DATA..tbPatient (BillingDate);

-- The diet record of an admission or visit, one row per IDNum.
-- OkeyDiet 0 = cash basis; Null is not cash basis.
CREATE TABLE PATIENT_DATA..tbpatient2 (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    DietID VARCHAR(20),
    DietRemarks VARCHAR(255),
    IsDietCounseling SMALLINT,
    IsDoneCounseling SMALLINT,
    OkeyDiet SMALLINT,
    AskCashBasis SMALLINT,
    PatientsMed SMALLINT
);
CREATE INDEX tbpatient2_DietID ON PATIENT_DATA..tbpatient2 (DietID);

-- One row per out-patient visit (IdNum ends in "B"). AccountNum = HospNum
-- means cash basis.
CREATE TABLE PATIENT_DATA..tboutpatient (
    IdNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20) NOT NULL,
    AccountNum VARCHAR(20),
    Company VARCHAR(120),
    AdmDate TIMESTAMP,
    DcrDate TIMESTAMP,
    BillingDate TIMESTAMP,
    Age VARCHAR(10),
    PatientType VARCHAR(1) DEFAULT 'O',
    AttendingDrID VARCHAR(20),
    Diagnosis VARCHAR(255),
    Complaint VARCHAR(255)
);
CREATE INDEX tboutpatient_HospNum ON PATIENT_DATA..tboutpatient (HospNum);
CREATE INDEX tboutpatient_AdmDate ON PATIENT_DATA..tboutpatient (AdmDate);

-- Height (cm) and weight (kg) of an admission, as typed: one row per IDNum.
CREATE TABLE PATIENT_DATA..tbpatientHistory (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20),
    Height VARCHAR(20),
    Weight VARCHAR(20)
);

-- Walk-in cash patients registered by the department. The database assigns
-- HospNum on insert: "W" and the six-digit EntryID.
CREATE TABLE PATIENT_DATA..tbCashPatient (
    EntryID {{AUTOID}},
    HospNum VARCHAR(20) UNIQUE,
    LastName VARCHAR(60),
    FirstName VARCHAR(60),
    MiddleName VARCHAR(60),
    BirthDate TIMESTAMP,
    Age VARCHAR(10),
    HouseStreet VARCHAR(120),
    Barangay VARCHAR(80),
    ZipCode VARCHAR(80),
    CivilStatusID SMALLINT,
    Sex VARCHAR(1),
    RegisterDate TIMESTAMP,
    UserID VARCHAR(20)
);
CREATE INDEX tbCashPatient_LastName ON PATIENT_DATA..tbCashPatient (LastName, FirstName);

-- The audit trail (sp_Adm_UpdateLogfile / Sp_Adm_SearchUserUpdates).
CREATE TABLE PATIENT_DATA..tbAdmUpdateLog (
    EntryID {{AUTOID}},
    HospNum VARCHAR(20),
    IdNum VARCHAR(20),
    UserID VARCHAR(20),
    Remarks TEXT,
    Module VARCHAR(40),
    Version VARCHAR(40),
    TransDate TIMESTAMP NOT NULL
);
CREATE INDEX tbAdmUpdateLog_HospNum ON PATIENT_DATA..tbAdmUpdateLog (HospNum);
CREATE INDEX tbAdmUpdateLog_IdNum ON PATIENT_DATA..tbAdmUpdateLog (IdNum);
CREATE INDEX tbAdmUpdateLog_UserID ON PATIENT_DATA..tbAdmUpdateLog (UserID);
CREATE INDEX tbAdmUpdateLog_TransDate ON PATIENT_DATA..tbAdmUpdateLog (TransDate);

-- ===========================================================================
-- BUILD_FILE (code tables)
-- ===========================================================================

-- Nursing stations.
CREATE TABLE BUILD_FILE..tbCoStation (
    StationID VARCHAR(10) NOT NULL PRIMARY KEY,
    Station VARCHAR(60),
    Status VARCHAR(1),
    ReportOrder INTEGER
);
CREATE INDEX tbCoStation_Station ON BUILD_FILE..tbCoStation (Station);

-- Room (rate) classes "A".."G".
CREATE TABLE BUILD_FILE..tbCoRoomClass (
    RoomClassID VARCHAR(5) NOT NULL PRIMARY KEY,
    RoomClass VARCHAR(60)
);

-- Diet room classes (a separate notion from the rate class).
CREATE TABLE BUILD_FILE..tbCoDietRoomClass (
    DietRoomClassID VARCHAR(10) NOT NULL PRIMARY KEY,
    DietRoomClass VARCHAR(60)
);

-- Rooms, each in one station and one rate class.
CREATE TABLE BUILD_FILE..tbCoRoom (
    RoomID VARCHAR(20) NOT NULL PRIMARY KEY,
    RoomDescription VARCHAR(100),
    DietRoomClassID VARCHAR(10),
    RoomClassID VARCHAR(5),
    StationID VARCHAR(10),
    Beds SMALLINT
);
CREATE INDEX tbCoRoom_StationID ON BUILD_FILE..tbCoRoom (StationID);

-- Diet types.
CREATE TABLE BUILD_FILE..tbCoDietType (
    DietTypeID VARCHAR(10) NOT NULL PRIMARY KEY,
    DietType VARCHAR(60)
);

-- Diet classes. Class "EF" (ENTERAL FEEDING) marks the tube-feeding diets.
CREATE TABLE BUILD_FILE..tbcoDietClass (
    DietClassID VARCHAR(10) NOT NULL PRIMARY KEY,
    DietClass VARCHAR(60)
);

-- Paper colours of the diet cards ("P" pink, "B" blue, "W" white ...).
CREATE TABLE BUILD_FILE..tbcoDietColor (
    DietColorID VARCHAR(5) NOT NULL PRIMARY KEY,
    DietColor VARCHAR(40)
);

-- The diets. Classification holds a DietClassID; Status "A"/"I".
CREATE TABLE BUILD_FILE..tbcoDiet (
    DietID VARCHAR(20) NOT NULL PRIMARY KEY,
    Diet VARCHAR(100),
    Remark VARCHAR(255),
    DietTypeID VARCHAR(10),
    Classification VARCHAR(10),
    Status VARCHAR(1),
    DietColorID VARCHAR(5)
);
CREATE INDEX tbcoDiet_Diet ON BUILD_FILE..tbcoDiet (Diet);

-- Diet remarks offered in the pick list. Status 1 = active.
CREATE TABLE BUILD_FILE..tbCoDietRemarks (
    Code VARCHAR(10) NOT NULL PRIMARY KEY,
    Remarks VARCHAR(255),
    Status SMALLINT
);

-- Dietitians (report signatories). Status "A"/"I".
CREATE TABLE BUILD_FILE..tbcoDietitian (
    DietitianID VARCHAR(10) NOT NULL PRIMARY KEY,
    Dietitian VARCHAR(100),
    Status VARCHAR(1)
);

-- Revenue (department) codes. DietActive "Y" = open for dietary charges;
-- LocationID Null/empty = no stock card.
CREATE TABLE BUILD_FILE..tbCoRevenueCode (
    RevenueID VARCHAR(10) NOT NULL PRIMARY KEY,
    ItemName VARCHAR(80),
    DietActive VARCHAR(1),
    LocationID VARCHAR(10),
    StockCardRevenueid VARCHAR(10),
    WithItems VARCHAR(1),
    SearchInventory SMALLINT
);

-- Priced service items of the revenue codes (the "other revenue" code
-- search): RateA..RateG by room class, RateH for HMO patients.
CREATE TABLE BUILD_FILE..tbCoOtherRevenue (
    ItemID VARCHAR(20) NOT NULL PRIMARY KEY,
    RevenueID VARCHAR(10) NOT NULL,
    OtherRevenue VARCHAR(120),
    RateA NUMERIC(12,2),
    RateB NUMERIC(12,2),
    RateC NUMERIC(12,2),
    RateD NUMERIC(12,2),
    RateE NUMERIC(12,2),
    RateF NUMERIC(12,2),
    RateG NUMERIC(12,2),
    RateH NUMERIC(12,2),
    Status VARCHAR(1)
);
CREATE INDEX tbCoOtherRevenue_RevenueID ON BUILD_FILE..tbCoOtherRevenue (RevenueID);
CREATE INDEX tbCoOtherRevenue_OtherRevenue ON BUILD_FILE..tbCoOtherRevenue (OtherRevenue);

-- Doctors (code search kind 1, attending physicians, professional fees).
CREATE TABLE BUILD_FILE..tbCoDoctor (
    DoctorID VARCHAR(20) NOT NULL PRIMARY KEY,
    LastName VARCHAR(60),
    FirstName VARCHAR(60),
    MiddleName VARCHAR(60),
    Specialization VARCHAR(80),
    DoctorFee NUMERIC(12,2),
    Status VARCHAR(1)
);
CREATE INDEX tbCoDoctor_LastName ON BUILD_FILE..tbCoDoctor (LastName);

-- Towns of the address search (ZipCode is the town code).
CREATE TABLE BUILD_FILE..tbCoTown (
    ZipCode VARCHAR(10) NOT NULL PRIMARY KEY,
    Town VARCHAR(80),
    Province VARCHAR(80)
);

CREATE TABLE BUILD_FILE..tbCoNationality (
    NationalityID VARCHAR(10) NOT NULL PRIMARY KEY,
    Nationality VARCHAR(60)
);

CREATE TABLE BUILD_FILE..tbCoReligion (
    ReligionID VARCHAR(10) NOT NULL PRIMARY KEY,
    Religion VARCHAR(60)
);

-- Companies and HMOs (code search kind 3).
CREATE TABLE BUILD_FILE..tbCoCompany (
    CompanyID VARCHAR(20) NOT NULL PRIMARY KEY,
    Company VARCHAR(120),
    IsHMO SMALLINT
);

-- Laboratory code tables.
CREATE TABLE BUILD_FILE..tbCoLabSection (
    LabSectionID VARCHAR(10) NOT NULL PRIMARY KEY,
    SectionName VARCHAR(60)
);

CREATE TABLE BUILD_FILE..tbCoLabValues (
    Code VARCHAR(20) NOT NULL PRIMARY KEY,
    Description VARCHAR(100),
    NormalValues VARCHAR(60)
);

CREATE TABLE BUILD_FILE..tbCoLabExam (
    LabExamID VARCHAR(20) NOT NULL PRIMARY KEY,
    LabExam VARCHAR(100),
    LabresultName VARCHAR(100),
    LabSectionID VARCHAR(10)
);

-- ===========================================================================
-- STATION
-- ===========================================================================

-- Program settings of the department: one row.
CREATE TABLE STATION..tbDietarySetup (
    id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY CHECK (id = 1),
    IsAllowedHMORate SMALLINT DEFAULT 0,
    AllowUpdateDiet SMALLINT DEFAULT 0,
    AllowViewResults SMALLINT DEFAULT 0,
    IsAllowShowAgentDietUpdate SMALLINT DEFAULT 0,
    LessAmount DOUBLE PRECISION DEFAULT 0,
    IsAllowPostChargeOnCashPatient SMALLINT DEFAULT 0,
    IsAllowBirthDayNotification SMALLINT DEFAULT 0,
    IsAllowUseNutritionCarePlanNew SMALLINT DEFAULT 0,
    isAllowViewOutPatient SMALLINT DEFAULT 0,
    IsActiveCashBasis SMALLINT DEFAULT 0
);

-- Rights of an employee in this system; Null = not granted.
CREATE TABLE STATION..tbDietUserSettings (
    EmpID VARCHAR(20) NOT NULL PRIMARY KEY,
    isUpdateDiet SMALLINT,
    isPostCharge SMALLINT,
    isDietList SMALLINT,
    isOFRepor SMALLINT,
    isDailyCensus SMALLINT,
    isAdminCensus SMALLINT,
    isViewResult SMALLINT,
    isBuildDiet SMALLINT,
    isBuildType SMALLINT,
    isViewAllCharges SMALLINT,
    isRepors SMALLINT,
    isAssessmentEntry SMALLINT,
    isAssessmentStatus SMALLINT,
    isCancelCharges SMALLINT,
    isReceivableEntry SMALLINT
);

-- Change-of-diet requests written by the nursing stations.
-- Yes2: Null = new diet, "TRANSFER" = room transfer, other = change.
-- ExtraMeal "Y" = an extra meal to be charged.
-- Status: Null/"" = pending, "Y" = accepted or charged, "R" = revoked.
CREATE TABLE STATION..tbDietCommunication (
    EntryID {{AUTOID}},
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    RoomID VARCHAR(20),
    TransDate TIMESTAMP,
    DietID VARCHAR(20),
    Request VARCHAR(255),
    Specification VARCHAR(255),
    Doctor VARCHAR(100),
    Diagnosis VARCHAR(255),
    Remarks VARCHAR(255),
    Nurse VARCHAR(100),
    ExtraMeal VARCHAR(1),
    Yes2 VARCHAR(20),
    Status VARCHAR(1),
    ProcessedBy VARCHAR(20),
    ProcessedDate TIMESTAMP
);
CREATE INDEX tbDietCommunication_IdNum ON STATION..tbDietCommunication (IdNum);
CREATE INDEX tbDietCommunication_Status ON STATION..tbDietCommunication (Status);
CREATE INDEX tbDietCommunication_TransDate ON STATION..tbDietCommunication (TransDate);

-- The diet control number (one-row counter).
CREATE TABLE STATION..tbdietnum (
    id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY CHECK (id = 1),
    ChargeSlip BIGINT
);

-- The charge-slip number counter (one row): the slip is "C" + n + "F".
CREATE TABLE STATION..tbDietChargeSlip (
    id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY CHECK (id = 1),
    ChargeSlip BIGINT
);

-- Doctors' meals requested for an operation. SequenceNum numbers the meals
-- of one admission (at most 32767); recCount is the same number under the
-- name the Verify command uses. Status Null/"" = pending, "V", "C".
CREATE TABLE STATION..tbDoctorMeal (
    IDNum VARCHAR(20) NOT NULL,
    SequenceNum INTEGER NOT NULL CHECK (SequenceNum BETWEEN 1 AND 32767),
    recCount INTEGER GENERATED ALWAYS AS (SequenceNum) STORED,
    Status VARCHAR(1),
    VerifyingUser VARCHAR(120),
    AttendingPhysician VARCHAR(120),
    OperationDateTime TIMESTAMP,
    RequestingNurse VARCHAR(120),
    ProcedureName VARCHAR(200),
    Snacks VARCHAR(200),
    Meal VARCHAR(200),
    Department VARCHAR(80),
    RequestDate TIMESTAMP,
    PRIMARY KEY (IDNum, SequenceNum)
);
CREATE INDEX tbDoctorMeal_Status ON STATION..tbDoctorMeal (Status);

-- Dietary instructions: db/schema-instructions.sql.

-- Diet history: one row per diet given to an admission.
CREATE TABLE STATION..tbDietHistory (
    EntryID {{AUTOID}},
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    DietID VARCHAR(20),
    DietRemarks VARCHAR(255),
    RoomID VARCHAR(20),
    TransDate TIMESTAMP NOT NULL,
    UserID VARCHAR(20)
);
CREATE INDEX tbDietHistory_IdNum ON STATION..tbDietHistory (IdNum);
CREATE INDEX tbDietHistory_HospNum ON STATION..tbDietHistory (HospNum);
CREATE INDEX tbDietHistory_TransDate ON STATION..tbDietHistory (TransDate);

-- Several diets of one admission, each under a diet control number.
CREATE TABLE STATION..tbPatientDiets (
    EntryID {{AUTOID}},
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    DietID VARCHAR(20),
    ControlNum VARCHAR(20),
    RoomID VARCHAR(20),
    Remarks VARCHAR(255),
    UserID VARCHAR(20),
    TransDate TIMESTAMP
);
CREATE INDEX tbPatientDiets_IdNum ON STATION..tbPatientDiets (IdNum);

-- Room transfers reported to the kitchen.
CREATE TABLE STATION..tbRoomTransfer (
    EntryID {{AUTOID}},
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    FromRoomID VARCHAR(20),
    ToRoomID VARCHAR(20),
    TransferDate TIMESTAMP NOT NULL,
    UserID VARCHAR(20),
    Remarks VARCHAR(255)
);
CREATE INDEX tbRoomTransfer_IdNum ON STATION..tbRoomTransfer (IdNum);
CREATE INDEX tbRoomTransfer_TransferDate ON STATION..tbRoomTransfer (TransferDate);

-- Discharge notices sent by the stations, with the department's clearance
-- (ClearDate Null until cleared; DTStaffCleared is the clearing user's name,
-- UserID their code).
CREATE TABLE STATION..tbDischargeNotice (
    NoticeID {{AUTOID}},
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    RoomID VARCHAR(20),
    Doctor VARCHAR(120),
    NoticeDate TIMESTAMP,
    OrderedDate TIMESTAMP,
    DischargeNurse VARCHAR(120),
    Remarks VARCHAR(255),
    ClearDate TIMESTAMP,
    DTStaffCleared VARCHAR(120),
    UserID VARCHAR(20),
    ClearRemarks TEXT
);
CREATE INDEX tbDischargeNotice_IdNum ON STATION..tbDischargeNotice (IdNum);
CREATE INDEX tbDischargeNotice_ClearDate ON STATION..tbDischargeNotice (ClearDate);

-- May-go-home orders (billed, not yet discharged). GoodUpTo is the last
-- meal the patient is to be served.
CREATE TABLE STATION..tbMayGoHome (
    IdNum VARCHAR(20) NOT NULL PRIMARY KEY,
    MGHDate TIMESTAMP,
    GoodUpTo VARCHAR(60),
    UserID VARCHAR(20)
);

-- Department clearances of an admission (the laboratory's "DT" check and the
-- pharmacy "PH" check read it).
CREATE TABLE STATION..tbDepartmentClearance (
    IdNum VARCHAR(20) NOT NULL,
    DeptCode VARCHAR(10) NOT NULL,
    ClearDate TIMESTAMP,
    UserID VARCHAR(20),
    Remarks VARCHAR(255),
    PRIMARY KEY (IdNum, DeptCode)
);

-- Posted charge lines (a cancellation is a negative line with ChargeType
-- "C"). RevenueID is the item's department; DepartmentID the department that
-- posted it ("DT" for this system). TrayCode "1" breakfast, "2" lunch,
-- "3" supper.
CREATE TABLE STATION..tbDietCharges (
    EntryID {{AUTOID}},
    DepartmentID VARCHAR(10) NOT NULL,
    RevenueID VARCHAR(10) NOT NULL,
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    RefNum VARCHAR(20) NOT NULL,
    ItemID VARCHAR(20),
    Description VARCHAR(120),
    Quantity DOUBLE PRECISION,
    Amount NUMERIC(12,2),
    RoomID VARCHAR(20),
    UserID VARCHAR(20),
    PatientType VARCHAR(1),
    TrayCode VARCHAR(1),
    LocationID VARCHAR(10),
    ChargeType VARCHAR(1),
    TransDate TIMESTAMP NOT NULL
);
CREATE INDEX tbDietCharges_IdNum ON STATION..tbDietCharges (IdNum);
CREATE INDEX tbDietCharges_HospNum ON STATION..tbDietCharges (HospNum);
CREATE INDEX tbDietCharges_RefNum ON STATION..tbDietCharges (RefNum);
CREATE INDEX tbDietCharges_TransDate ON STATION..tbDietCharges (TransDate);

-- Cash-assessment lines "DTn". Status "OPEN", "REVOKED" or the OR number
-- ("OR...") once paid at the cashier.
CREATE TABLE STATION..tbDietCashAssessment (
    EntryID {{AUTOID}},
    RefNum VARCHAR(20) NOT NULL,
    PatientName VARCHAR(200),
    ItemID VARCHAR(20),
    RevenueID VARCHAR(10),
    Quantity DOUBLE PRECISION,
    Amount NUMERIC(12,2),
    DepartmentID VARCHAR(10),
    UserID VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    DoctorID VARCHAR(20),
    DoctorName VARCHAR(120),
    TransDate TIMESTAMP NOT NULL,
    Status VARCHAR(20),
    RevokedBy VARCHAR(20),
    RevokedDate TIMESTAMP
);
CREATE INDEX tbDietCashAssessment_RefNum ON STATION..tbDietCashAssessment (RefNum);
CREATE INDEX tbDietCashAssessment_PatientName ON STATION..tbDietCashAssessment (PatientName);
CREATE INDEX tbDietCashAssessment_HospNum ON STATION..tbDietCashAssessment (HospNum);

-- The census summary prepared for the diet-list reports.
CREATE TABLE STATION..tbDietCensusSummary (
    EntryID {{AUTOID}},
    Meal VARCHAR(1),
    StationID VARCHAR(10),
    Station VARCHAR(60),
    DietID VARCHAR(20),
    Diet VARCHAR(100),
    Patients INTEGER,
    CensusDate TIMESTAMP
);
CREATE INDEX tbDietCensusSummary_StationID ON STATION..tbDietCensusSummary (StationID);

-- Diabetic-snack remarks: one row.
CREATE TABLE STATION..tbDietarySnack (
    id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY CHECK (id = 1),
    RemarksAM VARCHAR(300),
    RemarksPM VARCHAR(300),
    RemarksDate TIMESTAMP
);

-- Nursing vital signs (several rows per admission; the latest counts).
CREATE TABLE STATION..tbNurseVitalSigns (
    EntryID {{AUTOID}},
    IDnum VARCHAR(20) NOT NULL,
    bp VARCHAR(20),
    Temperature VARCHAR(10),
    PulseRate VARCHAR(10),
    RespiratoryRate VARCHAR(10),
    VitalDate TIMESTAMP
);
CREATE INDEX tbNurseVitalSigns_IDnum ON STATION..tbNurseVitalSigns (IDnum, VitalDate);

-- Nutritional care plan (new form): one row per admission. Ticks 0/1,
-- other values as typed.
CREATE TABLE STATION..tbDietaryNutritionalCarePlanNew (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20),
    UsualWeight VARCHAR(20),
    IdealBodyWeight VARCHAR(20),
    WeightChange VARCHAR(20),
    WeightChangeWeeksMonths VARCHAR(40),
    FoodIntake VARCHAR(10),
    PhysicalAssesment TEXT,
    FunctionalAssesment VARCHAR(10),
    ChewingSwallowingDifficulty TEXT,
    Constipation TEXT,
    FoodAllergies TEXT,
    FoodIntolerance TEXT,
    Diarrhea TEXT,
    NutrientandDrugInteraction TEXT,
    Albumin VARCHAR(20),
    BUN VARCHAR(20),
    Calcium VARCHAR(20),
    Cholesterol VARCHAR(20),
    Creatinine VARCHAR(20),
    Glucose VARCHAR(20),
    HbA1C VARCHAR(20),
    HDL VARCHAR(20),
    Hemotocrit VARCHAR(20),
    Hemoglobin VARCHAR(20),
    LDL VARCHAR(20),
    Phosphate VARCHAR(20),
    Potassium VARCHAR(20),
    Sodium VARCHAR(20),
    Triglycerides VARCHAR(20),
    URR VARCHAR(20),
    BP VARCHAR(20),
    ABG VARCHAR(20),
    NutritionRiskFactor VARCHAR(10),
    ScreeningCriteria SMALLINT,
    IBWScoring SMALLINT,
    WeightLossScoring SMALLINT,
    WeightLossPercent VARCHAR(20),
    WeightLossWeeksMonths VARCHAR(40),
    MechcanicalDigestive SMALLINT,
    LowAlbumin SMALLINT,
    SignificantResult SMALLINT,
    OthersScoring SMALLINT,
    TotalPoints VARCHAR(10),
    NutritionalStatus VARCHAR(10),
    NutritionDiagnosis1 TEXT,
    NutritionDiagnosis2 TEXT,
    NutritionDiagnosis3 TEXT,
    ShiftDietTo SMALLINT,
    NutritionEducation SMALLINT,
    ReqLabData SMALLINT,
    OthersIntervention SMALLINT,
    TotalEnergyReq TEXT,
    TotalCarbohydrates TEXT,
    TotalProtein TEXT,
    TotalFat TEXT,
    OthersNutrients TEXT,
    AdequacyIntake SMALLINT,
    AdequacyIntakeSelect VARCHAR(10),
    GITolerance SMALLINT,
    ComplianceToDiet SMALLINT,
    WtChangesMonitoring SMALLINT,
    NutritionMonitoringRemarks TEXT,
    UserID VARCHAR(20),
    shiftDietID VARCHAR(20),
    OthersNutritionIntervention TEXT
);

-- Nutritional care plan (older form): one row per admission.
CREATE TABLE STATION..tbDietaryNutritionalCarePlan (
    IDNum VARCHAR(20) NOT NULL PRIMARY KEY,
    HospNum VARCHAR(20),
    ActualWeight VARCHAR(20),
    IdealBodyWeight VARCHAR(20),
    CorrectedBodyWeight VARCHAR(20),
    CaloricFactor VARCHAR(20),
    ProteinFactor VARCHAR(20),
    CaloricFactorRemarks TEXT,
    ProteinFactorRemarks TEXT,
    EStandardDose SMALLINT,
    ESpecific SMALLINT,
    ERemarks TEXT,
    VStandardDose SMALLINT,
    VSpecific SMALLINT,
    VREmarks TEXT,
    TStandardDose SMALLINT,
    TSpecific SMALLINT,
    TRemarks TEXT,
    PGlutamine SMALLINT,
    POmega3FattyAcid SMALLINT,
    PAntiOxidants SMALLINT,
    PStandardDose SMALLINT,
    PSpecific SMALLINT,
    PRemarks TEXT,
    FStandardDiet SMALLINT,
    FStandardDietSpecifics TEXT,
    FSpecificDiet SMALLINT,
    FSpecificDietSpecifics TEXT,
    FOralDiet SMALLINT,
    FOralDietSpecifics TEXT,
    FEnteralDiet SMALLINT,
    FEnteralDietSpecifics TEXT,
    FParentalNutrition SMALLINT,
    FParentalNutritionSpecifics TEXT,
    FRemarks TEXT,
    AOral SMALLINT,
    ANGT SMALLINT,
    APEG SMALLINT,
    APeripheralParental SMALLINT,
    ASurgicalGastronomy SMALLINT,
    AJejunostomy SMALLINT,
    APEGJ SMALLINT,
    ACentralParental SMALLINT,
    ARemarks TEXT,
    DEnteral SMALLINT,
    DEnteralBolus SMALLINT,
    DEnteralGravity SMALLINT,
    DEnteralEnteralPump SMALLINT,
    DParentalNutrition SMALLINT,
    DRemarks TEXT,
    MCalorieCount SMALLINT,
    MCalorieCountRemarks TEXT,
    MWeight SMALLINT,
    MWeightRemarks TEXT,
    MSerumAlbumin SMALLINT,
    MSerumAlbuminRemarks TEXT,
    MOthers SMALLINT,
    MOthersDetails TEXT,
    MOthersRemarks TEXT,
    UserID VARCHAR(20)
);

-- Tube-feeding prescription of an admission, one row per (IDNum, DietID).
CREATE TABLE STATION..tbDietEnteralFeeding (
    IDNum VARCHAR(20) NOT NULL,
    DietID VARCHAR(20) NOT NULL,
    RoomID VARCHAR(20),
    Remarks VARCHAR(255),
    Volume VARCHAR(40),
    Calories VARCHAR(40),
    GoodUntil VARCHAR(40),
    PRIMARY KEY (IDNum, DietID)
);

-- Enteral-feeding daily census. Status "1" active, "0" revoked.
CREATE TABLE STATION..tbDiet_EnteralFeeding (
    EFNum {{AUTOID}},
    idnum VARCHAR(20) NOT NULL,
    RoomID VARCHAR(20),
    PatientName VARCHAR(200),
    TotalCalories VARCHAR(40),
    AmountPerFeeding VARCHAR(40),
    Milk VARCHAR(100),
    Status VARCHAR(1),
    TransDate TIMESTAMP
);
CREATE INDEX tbDiet_EnteralFeeding_idnum ON STATION..tbDiet_EnteralFeeding (idnum);
CREATE INDEX tbDiet_EnteralFeeding_PatientName ON STATION..tbDiet_EnteralFeeding (PatientName);

-- Nursing logbook: items requested of another department. RECORDSTATUS
-- blank = pending, "X" = processed, "R" = revoked. StationID "DIETARY" marks
-- this system's rows.
CREATE TABLE STATION..TBNURSELOGBOOK (
    REQUESTNUM {{AUTOID}},
    HOSPNUM VARCHAR(20),
    IDNUM VARCHAR(20) NOT NULL,
    PATIENTTYPE VARCHAR(1),
    ITEMID VARCHAR(20),
    AMOUNT NUMERIC(12,2),
    QUANTITY DOUBLE PRECISION,
    DOSAGEID VARCHAR(20),
    FREQUENCY VARCHAR(40),
    REQUESTDATE TIMESTAMP,
    REVENUEID VARCHAR(10),
    DOCTORID VARCHAR(20),
    ROUTE VARCHAR(40),
    USERID VARCHAR(20),
    REMARKS VARCHAR(255),
    DESCRIPTION VARCHAR(200),
    StationID VARCHAR(20),
    ISCHARGEABLE VARCHAR(1),
    HIDDEN VARCHAR(1),
    RECORDSTATUS VARCHAR(1),
    CHANGEDATE TIMESTAMP,
    CHANGEBY VARCHAR(20),
    RESULTDATE TIMESTAMP,
    RESULTBY VARCHAR(20)
);
CREATE INDEX TBNURSELOGBOOK_IDNUM ON STATION..TBNURSELOGBOOK (IDNUM, StationID);
CREATE INDEX TBNURSELOGBOOK_REQUESTDATE ON STATION..TBNURSELOGBOOK (REQUESTDATE);

-- ===========================================================================
-- PASSWORD
-- ===========================================================================

-- Employees. PasswordHash is the login's argon2id encoded hash (Null = the
-- employee cannot sign in).
CREATE TABLE PASSWORD..tbpasswordmaster (
    EmployeeID VARCHAR(20) NOT NULL PRIMARY KEY,
    LastName VARCHAR(60),
    FirstName VARCHAR(60),
    MiddleName VARCHAR(60),
    Position VARCHAR(60),
    PasswordHash VARCHAR(255)
);
CREATE INDEX tbpasswordmaster_LastName ON PASSWORD..tbpasswordmaster (LastName);

-- Department access of an employee. DeptCode "12" is Dietary. AccessCode is
-- the scrambled access code that confirms a transaction.
CREATE TABLE PASSWORD..tbpassworddepartment (
    EmployeeID VARCHAR(20) NOT NULL,
    DeptCode VARCHAR(10) NOT NULL,
    AccessCode VARCHAR(100),
    IsSupervisor SMALLINT DEFAULT 0,
    PRIMARY KEY (EmployeeID, DeptCode)
);

-- The same employees under the name and spelling other modules use.
CREATE VIEW PASSWORD..tbPasswordmain AS SELECT EmployeeID, LastName, FirstName AS Firstname, MiddleName FROM PASSWORD..tbpasswordmaster;

-- ===========================================================================
-- BILLING
-- ===========================================================================

-- The cash-assessment number counter (one row): "DT" + n.
CREATE TABLE BILLING..tbAssessmentNum (
    id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY CHECK (id = 1),
    AssessmentNum BIGINT
);

-- Billable exam and service items; FixRate "N" = the price may be edited.
CREATE TABLE BILLING..tbBillExamListing (
    RevenueID VARCHAR(10) NOT NULL,
    ItemID VARCHAR(20) NOT NULL,
    Description VARCHAR(120),
    FixRate VARCHAR(1),
    PRIMARY KEY (RevenueID, ItemID)
);

-- The patient's billing transactions. DrCr "P" = charge; LGRP "D" = a
-- discount or deduction.
CREATE TABLE BILLING..tbBillingTransaction (
    EntryID {{AUTOID}},
    IdNum VARCHAR(20) NOT NULL,
    HospNum VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Amount NUMERIC(12,2),
    DrCr VARCHAR(1),
    LGRP VARCHAR(1),
    RefNum VARCHAR(20),
    TransDate TIMESTAMP
);
CREATE INDEX tbBillingTransaction_IdNum ON BILLING..tbBillingTransaction (IdNum);

-- Charity/discount fund (CDF) granted to a patient.
CREATE TABLE BILLING..tbParsCDFTransaction (
    EntryID {{AUTOID}},
    hospnum VARCHAR(20) NOT NULL,
    Amount NUMERIC(12,2),
    TransDate TIMESTAMP,
    Remarks VARCHAR(255)
);
CREATE INDEX tbParsCDFTransaction_hospnum ON BILLING..tbParsCDFTransaction (hospnum);

-- CDF already used against bills.
CREATE TABLE BILLING..tbParsCDFUtilized (
    EntryID {{AUTOID}},
    hospnum VARCHAR(20) NOT NULL,
    IdNum VARCHAR(20),
    Amount NUMERIC(12,2),
    TransDate TIMESTAMP
);
CREATE INDEX tbParsCDFUtilized_hospnum ON BILLING..tbParsCDFUtilized (hospnum);

-- ===========================================================================
-- LABORATORY
-- ===========================================================================

CREATE TABLE LABORATORY..tbLabMaster (
    RequestNum VARCHAR(20) NOT NULL PRIMARY KEY,
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    RequestDate TIMESTAMP,
    RefNum VARCHAR(20)
);
CREATE INDEX tbLabMaster_IdNum ON LABORATORY..tbLabMaster (IdNum);

CREATE TABLE LABORATORY..tbLabLogbook (
    EntryID {{AUTOID}},
    RequestNum VARCHAR(20) NOT NULL,
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    LabSectionId VARCHAR(10),
    LabExamId VARCHAR(20),
    RequestDate TIMESTAMP,
    ResultDate TIMESTAMP,
    RefNum VARCHAR(20)
);
CREATE INDEX tbLabLogbook_IdNum ON LABORATORY..tbLabLogbook (IdNum);
CREATE INDEX tbLabLogbook_RequestNum ON LABORATORY..tbLabLogbook (RequestNum);
CREATE INDEX tbLabLogbook_HospNum ON LABORATORY..tbLabLogbook (HospNum);

CREATE TABLE LABORATORY..tbLabResultNValues (
    EntryID {{AUTOID}},
    RequestNum VARCHAR(20) NOT NULL,
    ItemID VARCHAR(20),
    Result VARCHAR(60),
    Unit VARCHAR(20)
);
CREATE INDEX tbLabResultNValues_RequestNum ON LABORATORY..tbLabResultNValues (RequestNum);

-- ===========================================================================
-- INVENTORY
-- ===========================================================================

-- Stock items (drugs and supplies).
CREATE TABLE INVENTORY..tbInvMaster (
    ItemID VARCHAR(20) NOT NULL PRIMARY KEY,
    ItemName VARCHAR(120),
    GenericName VARCHAR(120),
    Unit VARCHAR(20),
    RevenueID VARCHAR(10),
    SellingPrice NUMERIC(12,2),
    Status VARCHAR(1)
);
CREATE INDEX tbInvMaster_ItemName ON INVENTORY..tbInvMaster (ItemName);

-- Stock on hand per location ("20" = pharmacy).
CREATE TABLE INVENTORY..tbinvent (
    ItemID VARCHAR(20) NOT NULL,
    LocationID VARCHAR(10) NOT NULL,
    OnHand DOUBLE PRECISION,
    PRIMARY KEY (ItemID, LocationID)
);

-- Stock-card lines (issues and returns) behind the on-hand balance.
CREATE TABLE INVENTORY..tbInvStockCard (
    EntryID {{AUTOID}},
    ItemID VARCHAR(20) NOT NULL,
    LocationID VARCHAR(10) NOT NULL,
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    RefNum VARCHAR(20),
    RevenueID VARCHAR(10),
    Quantity DOUBLE PRECISION,
    UnitCost NUMERIC(12,2),
    Amount NUMERIC(12,2),
    TransType VARCHAR(2),
    UserID VARCHAR(20),
    TransDate TIMESTAMP
);
CREATE INDEX tbInvStockCard_Item ON INVENTORY..tbInvStockCard (ItemID, LocationID);
CREATE INDEX tbInvStockCard_IdNum ON INVENTORY..tbInvStockCard (IdNum);

-- System switches; key "89" turns on the zero-stock rule of charge entry.
CREATE TABLE INVENTORY..tbInvSwitch (
    IDKey VARCHAR(10) NOT NULL PRIMARY KEY,
    KeyValue INTEGER
);

-- Employees with charge accounts (employee charging).
CREATE TABLE INVENTORY..tbCompanyEmployee (
    HospNum VARCHAR(20) NOT NULL PRIMARY KEY,
    LastName VARCHAR(60),
    FirstName VARCHAR(60),
    MiddleName VARCHAR(60),
    AccountNum VARCHAR(20),
    EmployeeID VARCHAR(20)
);
CREATE INDEX tbCompanyEmployee_LastName ON INVENTORY..tbCompanyEmployee (LastName);

-- ===========================================================================
-- REPORTS
-- ===========================================================================

-- Charge-slip lines prepared for one employee's slip report.
CREATE TABLE REPORTS..tbChargeSlip (
    EntryID {{AUTOID}},
    UserID VARCHAR(20) NOT NULL,
    RefNum VARCHAR(20),
    IdNum VARCHAR(20),
    HospNum VARCHAR(20),
    PatientName VARCHAR(200),
    RoomID VARCHAR(20),
    RevenueID VARCHAR(10),
    ItemID VARCHAR(20),
    Description VARCHAR(120),
    Quantity DOUBLE PRECISION,
    Amount NUMERIC(12,2),
    TransDate TIMESTAMP
);
CREATE INDEX tbChargeSlip_UserID ON REPORTS..tbChargeSlip (UserID);
