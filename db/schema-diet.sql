-- Diet orders: the indexes that keep the request inbox and its count fast
-- while the request file keeps every processed request.

-- Pending change-of-diet requests (Status blank after trimming).
CREATE INDEX tbDietCommunication_Pending ON STATION..tbDietCommunication ((TRIM(COALESCE(Status, ''))));

-- Pending doctors' meals.
CREATE INDEX tbDoctorMeal_Pending ON STATION..tbDoctorMeal ((TRIM(COALESCE(Status, ''))));
