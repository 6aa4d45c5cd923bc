-- Code tables: the indexes that keep a new entry's checks and numbering off
-- a walk over the whole table.

-- The numbered code tables: their all-digit codes by value, on the very
-- expression and condition with which the next code is taken.
CREATE INDEX tbCoDietType_Number ON BUILD_FILE..tbCoDietType ((CAST(TRIM(DietTypeID) AS BIGINT)))
    WHERE TRIM(DietTypeID) <> '' AND LTRIM(TRIM(DietTypeID), '0123456789') = '' AND LENGTH(TRIM(DietTypeID)) <= 18;
CREATE INDEX tbcoDiet_Number ON BUILD_FILE..tbcoDiet ((CAST(TRIM(DietID) AS BIGINT)))
    WHERE TRIM(DietID) <> '' AND LTRIM(TRIM(DietID), '0123456789') = '' AND LENGTH(TRIM(DietID)) <= 18;
CREATE INDEX tbCoDietRemarks_Number ON BUILD_FILE..tbCoDietRemarks ((CAST(TRIM(Code) AS BIGINT)))
    WHERE TRIM(Code) <> '' AND LTRIM(TRIM(Code), '0123456789') = '' AND LENGTH(TRIM(Code)) <= 18;
CREATE INDEX tbcoDietitian_Number ON BUILD_FILE..tbcoDietitian ((CAST(TRIM(DietitianID) AS BIGINT)))
    WHERE TRIM(DietitianID) <> '' AND LTRIM(TRIM(DietitianID), '0123456789') = '' AND LENGTH(TRIM(DietitianID)) <= 18;

-- Names compared blanks and case aside, for the check that no two entries
-- share one. On PostgreSQL only: SQLite upper-cases with the program's own
-- function, which another client opening the file would not have.
{{POSTGRESQL}}CREATE INDEX tbCoDietType_Name ON BUILD_FILE..tbCoDietType ((UPPER(TRIM(DietType))));
{{POSTGRESQL}}CREATE INDEX tbCoDietRemarks_Name ON BUILD_FILE..tbCoDietRemarks ((UPPER(TRIM(Remarks))));
{{POSTGRESQL}}CREATE INDEX tbcoDietitian_Name ON BUILD_FILE..tbcoDietitian ((UPPER(TRIM(Dietitian))));
