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
