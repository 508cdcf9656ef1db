-- Adds a discount rate, or replaces the rate of the same type, account and revenue code. A rate
-- (percent) outside 0 to 100 is refused.
-- @DiscountType VARCHAR(5)
-- @AccountNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @Rate FLOAT
-- @NetPHIC BIT
-- @SubType VARCHAR(5)
-- @Remarks VARCHAR(60) = ''
SELECT tsql_raiserror('The discount rate must be from 0 to 100 percent.') WHERE @Rate IS NULL OR @Rate < 0 OR @Rate > 100;
INSERT INTO tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC, SubType, Remarks)
VALUES (@DiscountType, coalesce(@AccountNum, ''), @RevenueID, @Rate, @NetPHIC, @SubType, coalesce(@Remarks, ''))
ON CONFLICT (DiscountType, AccountNum, RevenueID)
DO UPDATE SET Rate = excluded.Rate, NetPHIC = excluded.NetPHIC, SubType = excluded.SubType, Remarks = excluded.Remarks;
