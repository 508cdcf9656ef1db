-- Posts one line on the ledger: a charge, an adjustment (negative amount), a professional fee or a
-- credit. The same positions serve every poster; the last four are given only by some of them.
-- The item's name is the exam's or the other revenue item's, else the revenue code's; the ledger
-- group is the revenue code's, else taken from the debit/credit flag. A revenue code that is not on
-- file is refused, as the ledger's foreign key refuses it on the server. A closed bill and a
-- consolidated visit are refused by the ledger's guard (database/guards/ledger.sql).
-- @PatientType VARCHAR(1)
-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @RefNum VARCHAR(20)
-- @RevenueID VARCHAR(5)
-- @ItemID VARCHAR(20)
-- @Quantity INT
-- @Amount MONEY
-- @UserID VARCHAR(20)
-- @RoomID VARCHAR(10)
-- @DrCr VARCHAR(1)
-- @Reserved VARCHAR(20) = ''
-- @RequestDocID VARCHAR(15) = ''
-- @AccountNum VARCHAR(15) = ''
-- @PackageMarker VARCHAR(2) = ''
-- @PackageID VARCHAR(15) = ''
SELECT tsql_raiserror('The INSERT statement conflicted with the FOREIGN KEY constraint "FK_tbBillDailyBill_tbCoRevenueCode". '
                      || 'The conflict occurred in database "Build_File", table "dbo.tbCoRevenueCode", column ''RevenueID''.')
 WHERE NOT EXISTS (SELECT 1 FROM Build_File.tbCoRevenueCode WHERE RevenueID = @RevenueID);
INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,
                             DrCr, Lgrp, UserID, TransDate, RoomID, RequestDocID, AccountNum, PackageMarker, PackageID)
SELECT @PatientType, @IDNum, @HospNum, @RefNum, @RevenueID, @ItemID,
       COALESCE((SELECT Description FROM Build_File.tbCoExam WHERE RevenueID = @RevenueID AND ExamID = @ItemID),
                (SELECT OtherRevenue FROM Build_File.tbCoOtherRevenue WHERE RevenueID = @RevenueID AND ItemID = @ItemID),
                (SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = @RevenueID), ''),
       @Quantity, @Amount,
       CASE WHEN @DrCr = '' THEN COALESCE((SELECT DrCr FROM Build_File.tbCoRevenueCode WHERE RevenueID = @RevenueID), 'D')
            ELSE @DrCr END,
       COALESCE((SELECT LGRP FROM Build_File.tbCoRevenueCode WHERE RevenueID = @RevenueID),
                CASE @DrCr WHEN 'P' THEN 'F' WHEN 'C' THEN 'D' ELSE 'H' END),
       @UserID, tsql_getdate(), @RoomID, @RequestDocID, @AccountNum, @PackageMarker, @PackageID;
