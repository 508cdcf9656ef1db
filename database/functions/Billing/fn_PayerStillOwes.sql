-- @IDNum VARCHAR(15)
-- @AccountNum VARCHAR(15)
-- What a payer still owes on a stay, in ten-thousandths, the ledger as it stands (below nothing when
-- it paid beyond that). A company or HMO account: its shares still owed (fn_BillHMOShares: its
-- shares less its credits, by slot and account; a share naming no account is the stay's account's)
-- less what it allocated to the stay, its corrections counting. The patient (no account): the
-- balance less what every payer still owes. The account the stay is charged to: the balance less
-- what every other payer still owes (a company charged with the stay pays its bill, shares or not).
WITH stay AS (
    SELECT coalesce(fn_StayAccount(?1), '') AS AccountNum
), owed AS (
    SELECT coalesce(nullif(S.AccountNum, ''), t.AccountNum) AS AccountNum, sum(S.OwedUnits) AS Units
      FROM fn_BillHMOShares(?1, 0) S, stay t
     GROUP BY coalesce(nullif(S.AccountNum, ''), t.AccountNum)
), allocated AS (
    SELECT L.AccountNum, sum(CAST(round(L.Amount * 10000) AS INTEGER)) AS Units
      FROM tbBillDailyBill L
     WHERE L.IDNum = ?1 AND L.RevenueID IN ('HM801', 'HA801') AND L.Lgrp = 'S' AND coalesce(L.AccountNum, '') <> ''
     GROUP BY L.AccountNum
), still AS (
    SELECT o.AccountNum, o.Units - coalesce((SELECT a.Units FROM allocated a WHERE a.AccountNum = o.AccountNum AND o.AccountNum <> ''), 0) AS Units
      FROM owed o
)
SELECT CASE WHEN coalesce(?2, '') = '' OR ?2 = (SELECT AccountNum FROM stay)
            THEN coalesce((SELECT sum(B.ChargeUnits - B.CreditUnits) FROM tbBillBalance B WHERE B.IDNum = ?1), 0)
                 - coalesce((SELECT sum(max(0, s.Units)) FROM still s WHERE coalesce(?2, '') = '' OR s.AccountNum <> ?2), 0)
            ELSE coalesce((SELECT o.Units FROM owed o WHERE o.AccountNum = ?2), 0)
                 - coalesce((SELECT a.Units FROM allocated a WHERE a.AccountNum = ?2), 0) END
