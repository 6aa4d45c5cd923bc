-- Dietary instructions: one row per admission and day (a second save of the
-- same day replaces it); the latest is the admission's current one. The
-- instruction list of a day reads that day's rows.
CREATE TABLE STATION..tbdietdipatient (
    idnum VARCHAR(20) NOT NULL,
    TransDate TIMESTAMP,
    DietID VARCHAR(20),
    PatientType VARCHAR(1),
    RoomID VARCHAR(20),
    dietremarks VARCHAR(512),
    UserID VARCHAR(20),
    Visited SMALLINT,
    DIPatient SMALLINT,
    Verbal SMALLINT,
    VHO SMALLINT,
    UNIQUE (idnum, TransDate)
);
CREATE INDEX tbdietdipatient_TransDate ON STATION..tbdietdipatient (TransDate);
