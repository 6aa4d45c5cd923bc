-- The identity of every money save (a charge slip, a cash assessment, a
-- pharmacy post), written in the save's own transaction with the reference it
-- was saved under. A form whose save failed with the connection lost looks
-- its identity up to learn whether the commit landed, and a save whose
-- identity is here is never written a second time. ("IF NOT EXISTS": a
-- file of a build made before versions were recorded may hold it already.)
CREATE TABLE IF NOT EXISTS STATION..tbDietSaveIdentity (
    SaveToken VARCHAR(40) NOT NULL PRIMARY KEY,
    Reference VARCHAR(200),
    SavedAt TIMESTAMP NOT NULL
);
