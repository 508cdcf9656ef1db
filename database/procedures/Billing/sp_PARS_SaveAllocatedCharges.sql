-- One line of an allocation of a deposit or remittance (the O.R. number) to a stay. The stay's line
-- ('PY') is the settlement line in the stay's ledger under the O.R. number; the deposit's line ('AI')
-- draws the amount from the deposit, for the stay whose line was written last under that O.R.
-- number. A positive amount may not exceed what is left of the deposit; a negative one (a
-- correction) may not give back more than the stay holds from the deposit, so what is left never
-- exceeds the deposit. A visit consolidated into an admission takes no allocation: its bill is the
-- admission's. A closed bill still takes allocations and their corrections.
-- @PatientType VARCHAR(1)
-- @IDNum VARCHAR(15)
-- @HospNum VARCHAR(15)
-- @TransType VARCHAR(2)
-- @Amount MONEY
-- @UserID VARCHAR(20)
-- @DrCr VARCHAR(1)
-- @RevenueID VARCHAR(5)
-- @Group VARCHAR(1)
-- @Status VARCHAR(1)
-- @Module VARCHAR(2)
-- @CompanyID VARCHAR(15)
-- @ORNum VARCHAR(20)
-- @Balance MONEY
-- @AccountNum VARCHAR(15)
SELECT tsql_raiserror('The allocation was not saved: O.R. # ' || @ORNum || ' is no deposit on file.')
 WHERE NOT EXISTS (SELECT 1 FROM tbBillDeposit WHERE RefNum = @ORNum);
SELECT tsql_raiserror('The allocation was not saved: ''' || @TransType || ''' is no allocation line.')
 WHERE @TransType NOT IN ('PY', 'AI');
SELECT tsql_raiserror('The allocation was not saved: '
                      || CASE WHEN @PatientType = 'I' THEN 'Admission ' ELSE 'Visit ' END || @IDNum || ' is not on file.')
 WHERE @TransType = 'PY'
   AND (@IDNum = ''
        OR (@PatientType = 'I' AND NOT EXISTS (SELECT 1 FROM Patient_Data.tbPatient WHERE IDNum = @IDNum))
        OR (@PatientType <> 'I' AND NOT EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient WHERE IDNum = @IDNum)));
SELECT tsql_raiserror('The allocation was not saved: visit ' || @IDNum || ' was consolidated into admission ' || AdmNum
                      || '; allocate the deposit to the admission.')
  FROM Patient_Data.tbOutPatient
 WHERE @TransType = 'PY' AND IDNum = @IDNum AND coalesce(AdmNum, '') <> '';
SELECT tsql_raiserror('The allocation was not saved: no line of patient ' || @HospNum || ' stands under O.R. # ' || @ORNum || '.')
 WHERE @TransType = 'AI'
   AND NOT EXISTS (SELECT 1 FROM tbBillDailyBill WHERE RefNum = @ORNum AND HospNum = @HospNum AND Lgrp = 'S');
-- The stay the line is for, what is left of the deposit and what the stay holds of it.
WITH deposit AS (SELECT DepositID, Amount FROM tbBillDeposit WHERE RefNum = @ORNum),
     stay AS (SELECT CASE WHEN @TransType = 'PY' THEN @IDNum
                          ELSE (SELECT IDNum FROM tbBillDailyBill WHERE RefNum = @ORNum AND HospNum = @HospNum AND Lgrp = 'S'
                                 ORDER BY TransID DESC LIMIT 1) END AS IDNum),
     figures AS (SELECT round(d.Amount - coalesce((SELECT sum(a.Amount) FROM tbBillDepositAllocation a
                                                   WHERE a.DepositID = d.DepositID), 0), 4) AS Remaining,
                        round(coalesce((SELECT sum(a.Amount) FROM tbBillDepositAllocation a
                                         WHERE a.DepositID = d.DepositID AND a.IDNum = s.IDNum), 0), 4) AS Held,
                        round(d.Amount, 4) AS Deposit, s.IDNum
                   FROM deposit d, stay s)
SELECT tsql_raiserror(CASE WHEN round(@Amount, 4) > Remaining THEN 'Total amount entered is greater than remaining remittance.'
                           ELSE 'The correction is greater than what ' || IDNum || ' holds from O.R. # ' || @ORNum
                                || ' (' || printf('%,d', CAST(round(Held, 2) AS INTEGER))
                                || substr(printf('%.2f', round(Held, 2)), -3) || ').' END)
  FROM figures
 WHERE round(@Amount, 4) > Remaining
    OR (@Amount < 0 AND (round(-@Amount, 4) > Held OR Remaining - round(@Amount, 4) > Deposit));
INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, Lgrp,
                             UserID, TransDate, AccountNum)
SELECT @PatientType, @IDNum, @HospNum, @ORNum, @RevenueID,
       coalesce((SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = @RevenueID), @RevenueID) || ' - O.R. ' || @ORNum,
       1, @Amount, @DrCr, 'S', @UserID, tsql_getdate(), @AccountNum
 WHERE @TransType = 'PY';
INSERT INTO tbBillDepositAllocation (DepositID, IDNum, Amount, UserID, TransDate)
SELECT (SELECT DepositID FROM tbBillDeposit WHERE RefNum = @ORNum),
       (SELECT IDNum FROM tbBillDailyBill WHERE RefNum = @ORNum AND HospNum = @HospNum AND Lgrp = 'S' ORDER BY TransID DESC LIMIT 1),
       @Amount, @UserID, tsql_getdate()
 WHERE @TransType = 'AI';
