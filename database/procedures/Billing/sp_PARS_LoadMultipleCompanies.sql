-- The split of an admission's or visit's bill over the primary account and up to five companies,
-- with the companies' names and each account's hospital-bill and professional-fee parts.
-- @IDNum VARCHAR(15)
SELECT m.PrimaryAccount, pc.Company AS PrimaryAccountCompany,
       m.Account1, m.Account1Amount, c1.Company AS Account1Company,
       m.Account2, m.Account2Amount, c2.Company AS Account2Company,
       m.Account3, m.Account3Amount, c3.Company AS Account3Company,
       m.Account4, m.Account4Amount, c4.Company AS Account4Company,
       m.Account5, m.Account5Amount, c5.Company AS Account5Company,
       m.PrimaryAccountAmount, m.HospBillPrimary, m.ProfFeePrimary,
       m.HospBill1, m.HospBill2, m.HospBill3, m.HospBill4, m.HospBill5,
       m.ProfFee1, m.ProfFee2, m.ProfFee3, m.ProfFee4, m.ProfFee5
FROM tbParsMultipleCompanyMaster m
LEFT JOIN Build_File.tbCoCompany pc ON pc.AccountNum = m.PrimaryAccount
LEFT JOIN Build_File.tbCoCompany c1 ON c1.AccountNum = m.Account1
LEFT JOIN Build_File.tbCoCompany c2 ON c2.AccountNum = m.Account2
LEFT JOIN Build_File.tbCoCompany c3 ON c3.AccountNum = m.Account3
LEFT JOIN Build_File.tbCoCompany c4 ON c4.AccountNum = m.Account4
LEFT JOIN Build_File.tbCoCompany c5 ON c5.AccountNum = m.Account5
WHERE m.IDNum = @IDNum;
