-- Code tables: the indexes that keep a new entry's checks and numbering off
-- a walk over the whole table. ("IF NOT EXISTS": a database made before
-- versions counted them may hold them already.)

-- The numbered code tables: their all-digit codes by value, on the very
-- expression and condition with which the next code is taken.
CREATE INDEX IF NOT EXISTS tbCoDietType_Number ON BUILD_FILE..tbCoDietType ((CAST(TRIM(DietTypeID) AS BIGINT)))
    WHERE TRIM(DietTypeID) <> '' AND LTRIM(TRIM(DietTypeID), '0123456789') = '' AND LENGTH(TRIM(DietTypeID)) <= 18;
CREATE INDEX IF NOT EXISTS tbcoDiet_Number ON BUILD_FILE..tbcoDiet ((CAST(TRIM(DietID) AS BIGINT)))
    WHERE TRIM(DietID) <> '' AND LTRIM(TRIM(DietID), '0123456789') = '' AND LENGTH(TRIM(DietID)) <= 18;
CREATE INDEX IF NOT EXISTS tbCoDietRemarks_Number ON BUILD_FILE..tbCoDietRemarks ((CAST(TRIM(Code) AS BIGINT)))
    WHERE TRIM(Code) <> '' AND LTRIM(TRIM(Code), '0123456789') = '' AND LENGTH(TRIM(Code)) <= 18;
CREATE INDEX IF NOT EXISTS tbcoDietitian_Number ON BUILD_FILE..tbcoDietitian ((CAST(TRIM(DietitianID) AS BIGINT)))
    WHERE TRIM(DietitianID) <> '' AND LTRIM(TRIM(DietitianID), '0123456789') = '' AND LENGTH(TRIM(DietitianID)) <= 18;

-- Names compared blanks and case aside, for the check that no two entries
-- share one. On PostgreSQL only: SQLite upper-cases with the program's own
-- function, which another client opening the file would not have.
{{POSTGRESQL}}CREATE INDEX IF NOT EXISTS tbCoDietType_Name ON BUILD_FILE..tbCoDietType ((UPPER(TRIM(DietType))));
{{POSTGRESQL}}CREATE INDEX IF NOT EXISTS tbCoDietRemarks_Name ON BUILD_FILE..tbCoDietRemarks ((UPPER(TRIM(Remarks))));
{{POSTGRESQL}}CREATE INDEX IF NOT EXISTS tbcoDietitian_Name ON BUILD_FILE..tbcoDietitian ((UPPER(TRIM(Dietitian))));
