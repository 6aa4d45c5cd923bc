-- Last-name searches of the assessment status list and the walk-in register
-- match the upper-cased name from its start (LIKE 'NAME%'). On PostgreSQL an
-- index on that very expression serves the prefix; text_pattern_ops lets it
-- do so under any collation, not only "C". Not on SQLite: there upper() is
-- the program's own function, which another client opening the file would
-- not have. ("IF NOT EXISTS": the upgrade and a new database run this alike.)
{{POSTGRESQL}}CREATE INDEX IF NOT EXISTS tbDietCashAssessment_NameSearch ON STATION..tbDietCashAssessment ((UPPER(COALESCE(PatientName, ''))) text_pattern_ops);
{{POSTGRESQL}}CREATE INDEX IF NOT EXISTS tbCashPatient_NameSearch ON PATIENT_DATA..tbCashPatient ((UPPER(COALESCE(LastName, ''))) text_pattern_ops);
