-- Brings an O.R. charge and the surgeon's fee of the same document to the amounts given, each by a
-- line of the difference; no ledger line is edited. An empty reference changes nothing.
-- @IDNum VARCHAR(15)
-- @RefNum VARCHAR(20)
-- @ItemID VARCHAR(20)
-- @Rate MONEY
-- @DoctorID VARCHAR(15)
-- @DoctorFee MONEY
-- @RoomID VARCHAR(10)
-- @UserID VARCHAR(20)
-- @HospNum VARCHAR(15)
INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
                             DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID)
SELECT CASE WHEN @IDNum GLOB '*[^0-9]*' THEN 'O' ELSE 'I' END, @IDNum, @HospNum, @RefNum, 'OR', @ItemID,
       MAX(Description), 0, @Rate - SUM(Amount), 'D', 'H', @UserID, tsql_getdate(), @RoomID, MAX(RequestDocID)
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND RefNum = @RefNum AND RevenueID = 'OR' AND ItemID = @ItemID AND @RefNum <> ''
HAVING COUNT(*) > 0 AND round(SUM(Amount), 4) <> round(@Rate, 4);

INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
                             DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID)
SELECT CASE WHEN @IDNum GLOB '*[^0-9]*' THEN 'O' ELSE 'I' END, @IDNum, @HospNum, @RefNum, 'SU', @DoctorID,
       'SURGEON FEE', 1, @DoctorFee - coalesce(SUM(Amount), 0), 'P', 'F', @UserID, tsql_getdate(), @RoomID, @DoctorID
  FROM tbBillDailyBill
 WHERE IDNum = @IDNum AND RefNum = @RefNum AND RevenueID = 'SU' AND ItemID = @DoctorID
HAVING @RefNum <> '' AND @DoctorID <> '' AND round(coalesce(SUM(Amount), 0), 4) <> round(@DoctorFee, 4);
