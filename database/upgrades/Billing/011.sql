-- The stays whose kept balance is still to collect: an index of their own, so that a list of open
-- bills reads as many rows as there are open bills, however long the hospital's history. A row
-- moves in and out of it with the balance, in the ledger's own transaction. vwBillOpenBalance reads
-- them through it (vwBillBalance's Balance is worked out per row, which no index can serve).
CREATE INDEX ixBillBalanceOpen ON tbBillBalance (PatientType, IDNum, ChargeUnits, CreditUnits) WHERE ChargeUnits > CreditUnits;

CREATE VIEW vwBillOpenBalance AS
SELECT IDNum,
       PatientType,
       CASE WHEN ChargeUnits % 10000 = 0 THEN ChargeUnits / 10000 ELSE ChargeUnits / 10000.0 END AS Charges,
       CASE WHEN CreditUnits % 10000 = 0 THEN CreditUnits / 10000 ELSE CreditUnits / 10000.0 END AS Credits,
       CASE WHEN (ChargeUnits - CreditUnits) % 10000 = 0 THEN (ChargeUnits - CreditUnits) / 10000
            ELSE (ChargeUnits - CreditUnits) / 10000.0 END AS Balance
  FROM tbBillBalance
 WHERE ChargeUnits > CreditUnits;
