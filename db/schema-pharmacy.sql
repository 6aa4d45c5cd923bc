-- ===========================================================================
-- Pharmacy requests
-- ===========================================================================

-- Pharmacy charges may go to the admission's account: 1. 0 or Null: the
-- billing officer placed pharmacy charges under cash basis.
ALTER TABLE PATIENT_DATA..tbPatient ADD COLUMN OkeyPH SMALLINT DEFAULT 1;

-- Dosages of the code search. Frequency is how many a dose takes: the
-- quantity a request starts with.
CREATE TABLE BUILD_FILE..tbCoDosage (
    DosageID VARCHAR(8) NOT NULL PRIMARY KEY,
    Dosage VARCHAR(60),
    Frequency VARCHAR(10)
);
CREATE INDEX tbCoDosage_Dosage ON BUILD_FILE..tbCoDosage (Dosage);
