-- The cash-basis settings of an admission with its check, card and LOA amounts, the LOA date and
-- the out-patient visit consolidated into it. One row per admission on file; the settings are
-- NULL when the admission has no cash-basis row.
-- @IDNum VARCHAR(15)
SELECT c.WithPromisoryNote, c.okeyDR, c.okeyER, c.OkeyICU, c.OkeyDiet, c.OkeyNursery, c.okeyDI, c.okeyPICU,
       c.OkeyMammo, c.OkeyEndo, c.Okey3D, c.OkeyBrachy, c.OkeyChemo, c.OkeyLinac, c.OkeyECG, c.OkeyOR,
       c.OkeyMinorOR, c.OkeyRadiation, c.OkeyMRI, c.okeyOB, c.okeyLR, c.okeyCU, c.okeyNS, c.OkeyOX,
       c.OptionalMedicareComputation,
       c.CheckAmount AS "Check", c.CardAmount AS Card, c.LOAAmount AS loa,
       c.LOADate,
       (SELECT max(o.IDNum) FROM Patient_Data.tbOutPatient o WHERE o.AdmNum = p.IDNum) AS OPDIDNum
FROM Patient_Data.tbPatient p
LEFT JOIN tbBillCashBasis c ON c.IDNum = p.IDNum
WHERE p.IDNum = @IDNum;
