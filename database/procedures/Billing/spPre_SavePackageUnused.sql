-- Records a package item the stay did not use (nothing of it was actually charged).
-- @IDNum VARCHAR(15)
-- @RevenueID VARCHAR(5)
-- @ItemID VARCHAR(20)
-- @Description VARCHAR(100)
-- @Amount VARCHAR(30)
-- @Quantity VARCHAR(30)
-- @PackageID VARCHAR(15)
INSERT INTO tbPackage_Transaction (IDNum, HospNum, PackageID, RevenueID, ItemID, Description, Quantity, Amount,
                                   ActualQuantity, ActualAmount, RefNum, UserID, TransDate, RowKind)
SELECT @IDNum,
       coalesce((SELECT HospNum FROM Patient_Data.tbPatient WHERE IDNum = @IDNum),
                (SELECT HospNum FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum), ''),
       @PackageID, @RevenueID, @ItemID, @Description,
       CAST(CAST(coalesce(nullif(replace(@Quantity, ',', ''), ''), '0') AS REAL) AS INTEGER),
       round(CAST(coalesce(nullif(replace(@Amount, ',', ''), ''), '0') AS REAL), 4), 0, 0, '', '', tsql_getdate(), 'U';
