-- Additions of the report area.

-- The building of a station for the annex census: "M" main, "A" annex;
-- Null counts as the main building.
ALTER TABLE BUILD_FILE..tbCoStation ADD COLUMN Area VARCHAR(1);

-- When a care plan was made, for the care-process and surveillance periods
-- (Null: the plan counts from the admission date).
ALTER TABLE STATION..tbDietaryNutritionalCarePlanNew ADD COLUMN TransDate TIMESTAMP;
ALTER TABLE STATION..tbDietaryNutritionalCarePlan ADD COLUMN TransDate TIMESTAMP;

-- The charge reports' item group: "GT" guest tray, "TF" tube feeding,
-- "OF" osterized feeding; Null belongs to none.
ALTER TABLE BUILD_FILE..tbCoOtherRevenue ADD COLUMN ReportGroup VARCHAR(2);

-- One census-summary row per day, meal, station and diet, so that two
-- workstations preparing the same summary cannot double it.
CREATE UNIQUE INDEX tbDietCensusSummary_Key ON STATION..tbDietCensusSummary (CensusDate, Meal, StationID, DietID);

-- The census reads the latest diet order of each admission by a time.
CREATE INDEX tbDietHistory_IdNum_TransDate ON STATION..tbDietHistory (IdNum, TransDate);
