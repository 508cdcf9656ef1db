-- A closed bill prints the room rates it was charged, not the room table's of the day: its close
-- keeps the rate of each room its papers name (fn_StayNamedRooms: the admission's room and its
-- transfers' rooms) in its own transaction, as it keeps the revenue codes (the guard's triggers on
-- the billing date; the server's sp_Billing_CloseBill), the recall lets them go, and
-- fn_StayRoomRates(IDNum) gives a stay's rates: a closed stay's kept ones, every other room's as it
-- stands. The stays closed before keep the rates as they stand at this upgrade, and a stay written
-- closed without its close's keeping (a generated hospital) keeps its codes and rates now
-- (closed-stays-kept.routines.sql, run once the functions it reads are registered).
CREATE TABLE IF NOT EXISTS tbBillClosedRoomRate (
    IDNum    VARCHAR(15) COLLATE TSQL NOT NULL,
    RoomID   VARCHAR(10) COLLATE TSQL NOT NULL,
    RoomRate MONEY       NOT NULL DEFAULT 0,
    PRIMARY KEY (IDNum, RoomID)
);
INSERT OR IGNORE INTO tbBillUpgradeStep (Step) VALUES ('closed-stays-kept.routines');
