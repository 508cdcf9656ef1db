-- The stays whose kept balance is owed back to the patient (credits and payments beyond the
-- charges), through an index of their own as the open balances have (ixBillBalanceOpen): a list of
-- the balances still to settle either way reads only those stays.
CREATE INDEX ixBillBalanceCredit ON tbBillBalance (PatientType, IDNum, ChargeUnits, CreditUnits) WHERE ChargeUnits < CreditUnits;

CREATE VIEW vwBillCreditBalance AS
SELECT IDNum,
       PatientType,
       CASE WHEN ChargeUnits % 10000 = 0 THEN ChargeUnits / 10000 ELSE ChargeUnits / 10000.0 END AS Charges,
       CASE WHEN CreditUnits % 10000 = 0 THEN CreditUnits / 10000 ELSE CreditUnits / 10000.0 END AS Credits,
       CASE WHEN (ChargeUnits - CreditUnits) % 10000 = 0 THEN (ChargeUnits - CreditUnits) / 10000
            ELSE (ChargeUnits - CreditUnits) / 10000.0 END AS Balance
  FROM tbBillBalance
 WHERE ChargeUnits < CreditUnits;

-- The ledger by the day of its lines, with what the reports of a day or a month group and sum: such a
-- report reads the period's lines from this index alone, in order, instead of fetching each line
-- from wherever the stay's other lines lie in the ledger.
DROP INDEX ixDailyBillDate;
CREATE INDEX ixDailyBillDate ON tbBillDailyBill (TransDate, PatientType, Lgrp, DrCr, RevenueID, IDNum, Amount, RequestDocID, HospNum);
