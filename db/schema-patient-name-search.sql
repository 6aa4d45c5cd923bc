-- The patient list's last-name search matches the upper-cased last name of
-- the patient master from its start (UPPER(LastName) LIKE 'NAME%'); the
-- name is not wrapped in COALESCE there, so a server still turns the list's
-- outer join to the master into an inner one and can start from this index.
-- PostgreSQL only, as the other name-search indexes.
{{POSTGRESQL}}CREATE INDEX IF NOT EXISTS tbMaster_NameSearch ON PATIENT_DATA..tbMaster ((UPPER(LastName)) text_pattern_ops);
