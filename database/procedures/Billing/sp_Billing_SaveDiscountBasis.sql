-- Records the charges a discount save of a kind was worked on: the stay's charge lines (hospital
-- charges, doctors' fees and their VAT lines) counted and summed in ten-thousandths, now.
-- @IDNum VARCHAR(15)
-- @DiscountType VARCHAR(5)
-- @RefNum VARCHAR(20)
INSERT INTO tbBillDiscountBasis (IDNum, DiscountType, RefNum, ChargeLines, ChargeUnits, TransDate)
SELECT @IDNum, @DiscountType, @RefNum, count(*), coalesce(CAST(round(SUM(Amount) * 10000) AS INTEGER), 0), tsql_getdate()
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND ((DrCr = 'D' AND Lgrp = 'H') OR (DrCr = 'P' AND Lgrp = 'F'));
