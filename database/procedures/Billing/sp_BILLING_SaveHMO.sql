-- Stores one breakdown line of a group window, replacing the admission's line of the same revenue
-- code and item. Arguments 14 to 18 (the second account's share, both accounts and both incremental
-- costs) come from the two-company window only.
-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @ItemID VARCHAR(20)
-- @Description VARCHAR(100)
-- @Amount MONEY
-- @PHIC MONEY
-- @HMO MONEY
-- @Excess MONEY
-- @Discount MONEY
-- @DrCr VARCHAR(1)
-- @LGRP VARCHAR(1)
-- @Payment MONEY
-- @MedicareType VARCHAR(1) = ''
-- @HMO2 MONEY = 0
-- @PrimaryAccount VARCHAR(15) = ''
-- @SecondaryAccount VARCHAR(15) = ''
-- @PrimaryInCost MONEY = 0
-- @SecondaryInCost MONEY = 0
DELETE FROM Billing.tbBillHMOCharges
 WHERE IDNum = @IDNum AND RevenueID = @RevenueID AND ItemID = @ItemID AND Detailed = 0;
INSERT INTO Billing.tbBillHMOCharges (IDNum, RevenueID, ItemID, Description, Amount, PHIC, PrimaryAmount, Excess,
       Discount, DrCr, LGRP, Payment, MedicareType, SecondaryAmount, PrimaryAccount, SecondaryAccount,
       PrimaryInCost, SecondaryInCost, Detailed, TransDate)
VALUES (@IDNum, @RevenueID, @ItemID, @Description, @Amount, @PHIC, @HMO, @Excess, @Discount, @DrCr, @LGRP, @Payment,
        @MedicareType, @HMO2, @PrimaryAccount, @SecondaryAccount, @PrimaryInCost, @SecondaryInCost, 0, tsql_getdate());
