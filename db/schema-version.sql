-- The version of the Dietary tables in this database, one row. The program
-- refuses a database of a newer version and brings an older one up to its
-- own, step by step (db/SchemaVersion.cpp).
CREATE TABLE STATION..tbDietarySchema (
    id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY CHECK (id = 1),
    SchemaVersion INTEGER NOT NULL
);
