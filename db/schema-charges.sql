-- Charging: what the posted-charge tables of schema.sql do not hold.

-- One row per cancelled charge line (its EntryID in tbDietCharges), written
-- in the cancellation's transaction, so that a line is reversed only once
-- however many workstations try.
CREATE TABLE STATION..tbDietChargeCancel (
    EntryID BIGINT NOT NULL PRIMARY KEY,
    RefNum VARCHAR(20),
    UserID VARCHAR(20),
    CancelDate TIMESTAMP NOT NULL
);

-- The posted-today test of stocked items, and the reprint fill by slip.
CREATE INDEX tbDietCharges_IdNumItem ON STATION..tbDietCharges (IdNum, ItemID);
CREATE INDEX tbChargeSlip_RefNum ON REPORTS..tbChargeSlip (RefNum);

-- A slip's stock-card lines are written first and given the slip number at
-- the end of the save, found by the mark they carry until then.
CREATE INDEX tbInvStockCard_RefNum ON INVENTORY..tbInvStockCard (RefNum);

-- The identity of every money save (a charge slip, a cash assessment, a
-- pharmacy post), written in the save's own transaction with the reference it
-- was saved under. A form whose save failed with the connection lost looks
-- its identity up to learn whether the commit landed, and a save whose
-- identity is here is never written a second time.
CREATE TABLE STATION..tbDietSaveIdentity (
    SaveToken VARCHAR(40) NOT NULL PRIMARY KEY,
    Reference VARCHAR(200),
    SavedAt TIMESTAMP NOT NULL
);
