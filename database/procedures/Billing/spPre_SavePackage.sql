-- Records a charge line the package covers (with what was actually charged), or, without revenue
-- code, a summary row of the deal (the package name and an amount). A row with neither revenue
-- code nor description records nothing.
-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @ItemID VARCHAR(20)
-- @Description VARCHAR(100)
-- @Amount VARCHAR(30)
-- @Quantity VARCHAR(30)
-- @PackageID VARCHAR(15)
-- @RefNum VARCHAR(20)
-- @Reserved VARCHAR(20)
-- @TransDate VARCHAR(30)
INSERT INTO tbPackage_Transaction (IDNum, HospNum, PackageID, RevenueID, ItemID, Description, Quantity, Amount,
                                   ActualQuantity, ActualAmount, RefNum, UserID, TransDate, RowKind)
SELECT @IDNum,
       coalesce((SELECT HospNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT HospNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''),
       @PackageID, @RevenueID, @ItemID, @Description, q, a, q, a, @RefNum, '',
       CASE WHEN @TransDate GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]*' THEN tsql_todate(@TransDate)
            ELSE tsql_getdate() END,
       CASE WHEN @RevenueID = '' THEN 'S' ELSE 'A' END
  FROM (SELECT CAST(CAST(coalesce(nullif(replace(@Quantity, ',', ''), ''), '0') AS REAL) AS INTEGER) AS q,
               round(CAST(coalesce(nullif(replace(@Amount, ',', ''), ''), '0') AS REAL), 4) AS a)
 WHERE @RevenueID <> '' OR @Description <> '';
