/*
 * Checks the report definitions of the report folder against reference statements on generated
 * hospital data. The first test rewrites each case's definition into a temporary folder with its
 * reference detail statement and no [steps] section, fetches both through reportengine::Report
 * with BILLING_REPORTS_DIR pointed at each folder, and compares the rows as text, then re-reads
 * key-stepped files in ranges of 37 keys. The second test runs every stepped definition whole and
 * in steps over names that differ only in letter case, comparing what they print and each group's
 * subtotals. The third checks DailyProration's centavo shares on very large bills against a hand
 * computation in 128-bit integers.
 */
#include "platform/db/Connection.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Money.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/Report.h"
#include "support/TestDatabase.h"
#include "tools/datagen/DataGenerator.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

// The reports of a day or a month and the lists of balances find their stays through the dates they
// select on or the kept balances, and read only those stays' lines; the summaries of a period sum
// the period's lines per stay or per day before they look anything up. Each is compared here with the
// statement that summed the whole ledger, kept below as it was, on one generated hospital: the same
// rows, in the same order, with the same figures.

namespace {

// The statements that read every stay's lines, as the reports had them. The bills' sales by
// department, by hand.
const char *const kProration = R"sql(
select C.RevenueID, IsNull(R.Revenue, C.RevenueID) as Department, count(*) as Bills, sum(C.Amount) as Charges
  from Patient_Data..tbPatient P
 inner join (select IDNum, RevenueID, sum(Amount) as Amount from Billing..tbBillDailyBill
              where PatientType = 'I' and ((DrCr = 'D' and Lgrp = 'H') or (DrCr = 'P' and Lgrp = 'F'))
                and RevenueID not in ('RV', '99') and RefNum not in (select VoucherNum from Billing..tbBillRefundVoucher)
              group by IDNum, RevenueID) C on C.IDNum = P.IDNum
  left join Build_File..tbCoRevenueCode R on R.RevenueID = C.RevenueID
 where P.BillingDate >= {?StartDate} and P.BillingDate < DateAdd(day, 1, {?EndDate})
 group by C.RevenueID, R.Revenue
 order by 2 collate database_default, 1
)sql";

// Per attending doctor, the stays admitted in the period of {?PatientType}: 'I' reads tbPatient
// and 'O' tbOutPatient, the other branch of the union giving nothing. Each stay's hospital (Lgrp
// H) and fee (Lgrp F) amounts come from its D or P lines outside RV and 99 and not under a refund
// voucher of the same stay; the left join keeps stays without such lines as patients with zero.
// Rows order by Total descending, then by doctor name.
const char *const kDoctorsIncome = R"sql(
select A.DoctorID, IsNull(D.LastName + ', ' + D.FirstName + ' ' + D.MiddleName, A.DoctorID) as Doctor,
       IsNull(D.Specialization, '') as Specialization, count(*) as Patients,
       sum(IsNull(H.Hospital, 0)) as Hospital, sum(IsNull(H.Fees, 0)) as Fees,
       sum(IsNull(H.Hospital, 0) + IsNull(H.Fees, 0)) as Total
  from (select IDNum, AttendingDoctor1 as DoctorID from Patient_Data..tbPatient
         where {?PatientType} = 'I' and AdmDate >= {?StartDate} and AdmDate < DateAdd(day, 1, {?EndDate})
        union all
        select IDNum, DoctorID from Patient_Data..tbOutPatient
         where {?PatientType} = 'O' and AdmDate >= {?StartDate} and AdmDate < DateAdd(day, 1, {?EndDate})) A
  left join (select IDNum,
                    sum(case when Lgrp = 'H' then Amount else 0 end) as Hospital,
                    sum(case when Lgrp = 'F' then Amount else 0 end) as Fees
               from Billing..tbBillDailyBill
              where PatientType = {?PatientType} and DrCr in ('D', 'P') and Lgrp in ('H', 'F') and RevenueID not in ('RV', '99')
                and not exists (select 1 from Billing..tbBillRefundVoucher V where V.VoucherNum = RefNum and V.IDNum = tbBillDailyBill.IDNum)
              group by IDNum) H on H.IDNum = A.IDNum
  left join Build_File..tbCoDoctor D on D.DoctorID = A.DoctorID
 group by A.DoctorID, D.LastName, D.FirstName, D.MiddleName, D.Specialization
 order by 7 desc, 2
)sql";

// Every stay whose lines leave a non-zero balance, with its status, account and money columns.
// Refund is 1 for RV or 99 lines and for lines under a refund voucher of the same stay: such lines
// leave the bill, fee and deduction columns and count against Payments. Balance negates credit (C)
// and S-group lines, so a 1,000 charge and a 400 payment give 600. The status text starts with a
// digit so ordering by it lists open bills, then billed, then discharged; the inner join leaves
// out stays with no lines.
const char *const kAccountBalances = R"sql(
select case when P.DcrDate is not null then '3 DISCHARGED' when P.BillingDate is not null then '2 BILLED, NOT YET DISCHARGED'
            else '1 OPEN BILLS' end as Status,
       P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as PatientName, P.RoomID, IsNull(C.Company, 'PERSONAL') as Account, P.AdmDate, P.BillingDate,
       sum(case when L.Refund = 0 and L.Lgrp = 'H' and L.DrCr = 'D' then L.Amount else 0 end) as HospitalBill,
       sum(case when L.Refund = 0 and L.Lgrp = 'F' then L.Amount else 0 end) as ProfessionalFee,
       sum(case when L.Refund = 0 and (L.RevenueID = 'FD' or (L.DrCr = 'C' and L.Lgrp = 'D')) then L.Amount else 0 end) as Deductions,
       sum(case when L.RevenueID = 'FD' then 0 when L.Refund = 1 then -L.Amount when L.Lgrp = 'S' then L.Amount else 0 end) as Payments,
       sum(case when L.DrCr = 'C' or L.Lgrp = 'S' then -L.Amount else L.Amount end) as Balance
  from Patient_Data..tbPatient P
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoCompany C on C.AccountNum = P.AccountNum
 inner join (select B.*, case when B.RevenueID in ('RV', '99') or exists (select 1 from Billing..tbBillRefundVoucher V
                                                                          where V.VoucherNum = B.RefNum and V.IDNum = B.IDNum)
                              then 1 else 0 end as Refund
               from Billing..tbBillDailyBill B) L on L.IDNum = P.IDNum
 group by P.IDNum, M.LastName, M.FirstName, M.MiddleName, P.RoomID, C.Company, P.AdmDate, P.BillingDate, P.DcrDate
having sum(case when L.DrCr = 'C' or L.Lgrp = 'S' then -L.Amount else L.Amount end) <> 0
 order by 1, M.LastName, M.FirstName
)sql";

// Self-paying stays (AccountNum empty) admitted by the end of {?ReportDate}, with their in-patient
// lines up to then. Sale keeps the amount only of H debits and F P-lines outside RV, 99 and refund
// vouchers; Due negates C and S lines; Credits is sales less dues. A 1,000 sale and a 300 payment
// give Charges 1,000, dues 700, Credits 300 and Balance 700; only stays with a balance above zero
// are listed, by name and stay.
const char *const kPersonalAccounts = R"sql(
select P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as Patient, P.RoomID, P.AdmDate,
       P.BillingDate, P.DcrDate, L.Charges, L.Credits, L.Charges - L.Credits as Balance
  from Patient_Data..tbPatient P
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
 inner join (select IDNum, sum(Sale) as Charges, sum(Sale) - sum(Due) as Credits
               from (select IDNum,
                            case when RevenueID in ('RV', '99') or RefNum in (select VoucherNum from Billing..tbBillRefundVoucher)
                                   or not ((DrCr = 'D' and Lgrp = 'H') or (DrCr = 'P' and Lgrp = 'F')) then 0 else Amount end as Sale,
                            case when DrCr = 'C' or Lgrp = 'S' then -Amount else Amount end as Due
                       from Billing..tbBillDailyBill
                      where PatientType = 'I' and TransDate < DateAdd(day, 1, {?ReportDate})) X
              group by IDNum) L on L.IDNum = P.IDNum
 where P.AccountNum = '' and P.AdmDate < DateAdd(day, 1, {?ReportDate}) and L.Charges - L.Credits > 0
 order by M.LastName, M.FirstName, P.IDNum
)sql";

// Stays discharged in the period with their discount lines, grouped under a derived code: a line
// other than FD keeps its own, an FD line takes the smallest code of a C, D-group line of the same
// RefNum outside the listed codes, else the smallest DiscountType of tbBillDiscountBasis for that
// RefNum, else an empty code. The inner join to tbCoRevenueCode drops any derived code without a
// row there; Charges is the stay's kept balance, zero when it has none.
const char *const kPatientsWithDiscount = R"sql(
select R.Revenue as Discount, P.DcrDate, P.IDNum,
       M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as Patient,
       IsNull(M.SeniorCitizenID, '') as IDCard,
       IsNull(B.Charges, 0) as Charges, L.Amount
  from Patient_Data..tbPatient P
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
 inner join (select B.IDNum,
                    case when B.RevenueID <> 'FD' then B.RevenueID
                         else IsNull((select min(D.RevenueID) from Billing..tbBillDailyBill D
                                       where D.IDNum = B.IDNum and D.RefNum = B.RefNum and D.DrCr = 'C' and D.Lgrp = 'D'
                                         and D.RevenueID not in ('VT', '95', '96', '97', '98', '1A', 'VE', 'PC', 'HM')),
                                     IsNull((select min(S.DiscountType) from Billing..tbBillDiscountBasis S
                                              where S.IDNum = B.IDNum and S.RefNum = B.RefNum), '')) end as RevenueID,
                    sum(B.Amount) as Amount
               from Billing..tbBillDailyBill B
              where B.PatientType = 'I' and (B.RevenueID = 'FD' or (B.DrCr = 'C' and B.Lgrp = 'D'
                    and B.RevenueID not in ('VT', '95', '96', '97', '98', '1A', 'VE', 'PC', 'HM', 'RV', '99')))
              group by B.IDNum, 2) L on L.IDNum = P.IDNum
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = L.RevenueID
  left join Billing..vwBillBalance B on B.IDNum = P.IDNum and B.PatientType = 'I'
 where P.DcrDate >= {?StartDate} and P.DcrDate < DateAdd(day, 1, {?EndDate})
 order by R.Revenue, P.DcrDate, P.IDNum
)sql";

// Per attending doctor, the in-patient lines dated in the period outside RV, 99 and refund
// vouchers, summed per stay in X and then per doctor, so Patients counts the stays with any such
// line. HospitalBill takes H debits, ProfessionalFee every F line, Total the D or P lines of H or
// F. The doctorsPerformance190000 case builds its statement from this text by putting a having
// clause before its order by.
const char *const kDoctorsPerformance = R"sql(
select X.DoctorID, X.Doctor, X.Specialization, count(*) as Patients, sum(X.HospitalBill) as HospitalBill,
       sum(X.ProfessionalFee) as ProfessionalFee, sum(X.Total) as Total
  from (select P.AttendingDoctor1 as DoctorID, IsNull(D.LastName + ', ' + D.FirstName, P.AttendingDoctor1) as Doctor,
       IsNull(D.Specialization, '') as Specialization, P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as PatientName, P.AdmDate,
       sum(case when B.Lgrp = 'H' and B.DrCr = 'D' then B.Amount else 0 end) as HospitalBill,
       sum(case when B.Lgrp = 'F' then B.Amount else 0 end) as ProfessionalFee,
       sum(case when B.Lgrp in ('H', 'F') and B.DrCr in ('D', 'P') then B.Amount else 0 end) as Total
  from Billing..tbBillDailyBill B
 inner join Patient_Data..tbPatient P on P.IDNum = B.IDNum and B.PatientType = 'I'
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoDoctor D on D.DoctorID = P.AttendingDoctor1
 where B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate}) and B.RevenueID not in ('RV', '99')
   and not exists (select 1 from Billing..tbBillRefundVoucher V where V.VoucherNum = B.RefNum and V.IDNum = B.IDNum)
 group by P.AttendingDoctor1, D.LastName, D.FirstName, D.Specialization, P.IDNum, M.LastName, M.FirstName, M.MiddleName, P.AdmDate) X
 group by X.DoctorID, X.Doctor, X.Specialization
 order by sum(X.Total) desc, X.Doctor
)sql";

// Per day (the first ten characters of style 120, yyyy-mm-dd), account code and revenue code, the
// count and sum of D or P lines of H or F outside RV, 99 and refund vouchers. A RevenueCode of All
// or null keeps every code, a PatientType of A or null keeps every type; rows order by day,
// account code, then revenue code.
const char *const kDailyCharges = R"sql(
select convert(varchar(10), B.TransDate, 120) as Day, R.ACode, B.RevenueID, R.Revenue, count(*) as Lines, sum(B.Amount) as Amount
  from Billing..tbBillDailyBill B
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = B.RevenueID
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
 where B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and B.DrCr in ('D', 'P') and B.Lgrp in ('H', 'F') and B.RevenueID not in ('RV', '99')
   and not exists (select 1 from Billing..tbBillRefundVoucher V where V.VoucherNum = B.RefNum and V.IDNum = B.IDNum)
   and (IsNull({?RevenueCode}, 'All') = 'All' or B.RevenueID = {?RevenueCode})
   and (IsNull({?PatientType}, 'A') = 'A' or B.PatientType = {?PatientType})
 group by convert(varchar(10), B.TransDate, 120), R.ACode, B.RevenueID, R.Revenue
 order by 1, R.ACode, B.RevenueID
)sql";

const char *const kNetSummary = R"sql(
select S.RevenueID, R.Revenue, count(distinct S.IDNum) as Patients, sum(S.Gross) as Gross, sum(S.Discount) as Discount,
       sum(S.VATExempt) as VATExempt, sum(S.Gross) - sum(S.Discount) - sum(S.VATExempt) as Net
  from (select Y.RevenueID, Y.IDNum, sum(Y.Gross) as Gross, sum(Y.Discount) as Discount, sum(Y.VATExempt) as VATExempt
          from (select L.RevenueID, L.IDNum, L.Amount as Gross, 0 as Discount, 0 as VATExempt
                  from Billing..tbBillDailyBill L
                 where L.TransDate >= {?ReportDate} and L.TransDate < DateAdd(day, 1, {?EndDate})
                   and ((L.DrCr = 'D' and L.Lgrp = 'H') or (L.DrCr = 'P' and L.Lgrp = 'F')) and L.RevenueID not in ('RV', '99')
                   and not exists (select 1 from Billing..tbBillRefundVoucher V where V.VoucherNum = L.RefNum and V.IDNum = L.IDNum)
                union all
                select RevenueID, IDNum, 0, Discount, VATExempt from Billing..tbBillDiscountDetails
                 where TransDate >= {?ReportDate} and TransDate < DateAdd(day, 1, {?EndDate})
                union all
                select RevenueID, IDNum, 0, Discount, VATExempt from Billing..tbBillSeniorDiscountDetails
                 where TransDate >= {?ReportDate} and TransDate < DateAdd(day, 1, {?EndDate})
                union all
                select 'VT', IDNum, 0, 0, Amount from Billing..tbBillDailyBill
                 where TransDate >= {?ReportDate} and TransDate < DateAdd(day, 1, {?EndDate})
                   and RevenueID = 'VT' and DrCr = 'C' and ItemID <> '') Y
         where ({?RevenueCode} = 'ALL' or Y.RevenueID = {?RevenueCode})
         group by Y.RevenueID, Y.IDNum) S
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = S.RevenueID
  left join Patient_Data..tbPatient A on A.IDNum = S.IDNum
  left join Patient_Data..tbOutPatient V on V.IDNum = S.IDNum and A.IDNum is null
  left join Patient_Data..tbMaster M on M.HospNum = IsNull(A.HospNum, V.HospNum)
 where ({?PatientType} in ('A', 'D') or ({?PatientType} = 'I' and A.IDNum is not null)
        or ({?PatientType} = 'O' and V.IDNum is not null)
        or ({?PatientType} = 'C' and IsNull(A.AccountNum, IsNull(V.AccountNum, '')) = ''))
 group by S.RevenueID, R.Revenue
 order by S.RevenueID
)sql";

// Each attending doctor's stays with their lines of the period, every line joined to its stay first.
const char *const kDoctorsBreakdown = R"sql(
select X.* from (select P.AttendingDoctor1 as DoctorID, IsNull(D.LastName + ', ' + D.FirstName, P.AttendingDoctor1) as Doctor,
       IsNull(D.Specialization, '') as Specialization, P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as PatientName, P.AdmDate,
       sum(case when B.Lgrp = 'H' and B.DrCr = 'D' then B.Amount else 0 end) as HospitalBill,
       sum(case when B.Lgrp = 'F' then B.Amount else 0 end) as ProfessionalFee,
       sum(case when B.Lgrp in ('H', 'F') and B.DrCr in ('D', 'P') then B.Amount else 0 end) as Total
  from Billing..tbBillDailyBill B
 inner join Patient_Data..tbPatient P on P.IDNum = B.IDNum and B.PatientType = 'I'
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoDoctor D on D.DoctorID = P.AttendingDoctor1
 where B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate}) and B.RevenueID not in ('RV', '99')
   and not exists (select 1 from Billing..tbBillRefundVoucher V where V.VoucherNum = B.RefNum and V.IDNum = B.IDNum)
 group by P.AttendingDoctor1, D.LastName, D.FirstName, D.Specialization, P.IDNum, M.LastName, M.FirstName, M.MiddleName, P.AdmDate) X
 order by X.Doctor, X.PatientName, X.IDNum
)sql";

// The daily income charges as they were, every line of the period joined to its admission and its
// visit for the cash patients' account: gross in detail, net in detail per stay, and gross per code.
const char *const kIncomeGrossDetailed = R"sql(
select B.RevenueID as GroupKey, R.Revenue as GroupName, B.TransDate, B.RefNum, B.IDNum,
       IsNull(M.LastName + ', ' + M.FirstName, B.HospNum) as PatientName, B.ItemID, B.Description, B.Quantity, B.Amount
  from Billing..tbBillDailyBill B
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = B.RevenueID
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
  left join Patient_Data..tbPatient A on A.IDNum = B.IDNum and B.PatientType = 'I'
  left join Patient_Data..tbOutPatient V on V.IDNum = B.IDNum and B.PatientType = 'O'
 where B.TransDate >= {?ReportDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and B.DrCr in ('D', 'P') and B.Lgrp in ('H', 'F') and B.RevenueID not in ('RV', '99')
   and not exists (select 1 from Billing..tbBillRefundVoucher X where X.VoucherNum = B.RefNum and X.IDNum = B.IDNum)
   and ({?RevenueCode} = 'ALL' or B.RevenueID = {?RevenueCode})
   and ({?PatientType} in ('A', 'D') or B.PatientType = {?PatientType}
        or ({?PatientType} = 'C' and IsNull(A.AccountNum, IsNull(V.AccountNum, '')) = ''))
   and (IsNull({?Option}, '') in ('Y', 'N', '') or B.ItemID = {?Option})
 order by B.RevenueID, B.TransDate, B.TransID
)sql";

// The same per-code, per-stay sums as kNetSummary, with a row for each code and stay and the
// patient's name, or the admission's or visit's hospital number when the patient has no master
// row. Rows order by code, then that name (column 4), then stay, so every row lines up with its
// counterpart.
const char *const kIncomeNetDetailed = R"sql(
select S.RevenueID, R.Revenue, S.IDNum, IsNull(M.LastName + ', ' + M.FirstName, IsNull(A.HospNum, V.HospNum)) as PatientName,
       S.Gross, S.Discount, S.VATExempt, S.Gross - S.Discount - S.VATExempt as Net
  from (select Y.RevenueID, Y.IDNum, sum(Y.Gross) as Gross, sum(Y.Discount) as Discount, sum(Y.VATExempt) as VATExempt
          from (select L.RevenueID, L.IDNum, L.Amount as Gross, 0 as Discount, 0 as VATExempt
                  from Billing..tbBillDailyBill L
                 where L.TransDate >= {?ReportDate} and L.TransDate < DateAdd(day, 1, {?EndDate})
                   and ((L.DrCr = 'D' and L.Lgrp = 'H') or (L.DrCr = 'P' and L.Lgrp = 'F')) and L.RevenueID not in ('RV', '99')
                   and not exists (select 1 from Billing..tbBillRefundVoucher V where V.VoucherNum = L.RefNum and V.IDNum = L.IDNum)
                union all
                select RevenueID, IDNum, 0, Discount, VATExempt from Billing..tbBillDiscountDetails
                 where TransDate >= {?ReportDate} and TransDate < DateAdd(day, 1, {?EndDate})
                union all
                select RevenueID, IDNum, 0, Discount, VATExempt from Billing..tbBillSeniorDiscountDetails
                 where TransDate >= {?ReportDate} and TransDate < DateAdd(day, 1, {?EndDate})
                union all
                select 'VT', IDNum, 0, 0, Amount from Billing..tbBillDailyBill
                 where TransDate >= {?ReportDate} and TransDate < DateAdd(day, 1, {?EndDate})
                   and RevenueID = 'VT' and DrCr = 'C' and ItemID <> '') Y
         where ({?RevenueCode} = 'ALL' or Y.RevenueID = {?RevenueCode})
         group by Y.RevenueID, Y.IDNum) S
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = S.RevenueID
  left join Patient_Data..tbPatient A on A.IDNum = S.IDNum
  left join Patient_Data..tbOutPatient V on V.IDNum = S.IDNum and A.IDNum is null
  left join Patient_Data..tbMaster M on M.HospNum = IsNull(A.HospNum, V.HospNum)
 where ({?PatientType} in ('A', 'D') or ({?PatientType} = 'I' and A.IDNum is not null)
        or ({?PatientType} = 'O' and V.IDNum is not null)
        or ({?PatientType} = 'C' and IsNull(A.AccountNum, IsNull(V.AccountNum, '')) = ''))
 order by S.RevenueID, 4, S.IDNum
)sql";

// Gross per revenue code of the D or P lines of H or F dated from {?ReportDate} through
// {?EndDate}, split into in-patient and out-patient columns. RevenueCode ALL keeps every code;
// PatientType A or D keeps every line, C also keeps lines whose stay has no account; an Option
// other than Y, N, empty or null narrows to lines whose ItemID equals it.
const char *const kIncomeGrossSummary = R"sql(
select B.RevenueID as Code, R.Revenue as Revenue,
       sum(case when B.PatientType = 'I' then B.Amount else 0 end) as InPatient,
       sum(case when B.PatientType = 'O' then B.Amount else 0 end) as OutPatient,
       sum(B.Amount) as Total
  from Billing..tbBillDailyBill B
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = B.RevenueID
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
  left join Patient_Data..tbPatient A on A.IDNum = B.IDNum and B.PatientType = 'I'
  left join Patient_Data..tbOutPatient V on V.IDNum = B.IDNum and B.PatientType = 'O'
 where B.TransDate >= {?ReportDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and B.DrCr in ('D', 'P') and B.Lgrp in ('H', 'F')
   and ({?RevenueCode} = 'ALL' or B.RevenueID = {?RevenueCode})
   and ({?PatientType} in ('A', 'D') or B.PatientType = {?PatientType}
        or ({?PatientType} = 'C' and IsNull(A.AccountNum, IsNull(V.AccountNum, '')) = ''))
   and (IsNull({?Option}, '') in ('Y', 'N', '') or B.ItemID = {?Option})
 group by B.RevenueID, R.Revenue
 order by B.RevenueID
)sql";

// The gross summaries per revenue code (a refund's lines no sale), per account code and per
// dispensed item as the files had them, read as one statement over the period.
const char *const kIncomeGrossSummaryByCode = R"sql(
select B.RevenueID as Code, R.Revenue as Revenue,
       sum(case when B.PatientType = 'I' then B.Amount else 0 end) as InPatient,
       sum(case when B.PatientType = 'O' then B.Amount else 0 end) as OutPatient,
       sum(B.Amount) as Total
  from Billing..vwBillLineKinds B
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = B.RevenueID
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
 where B.TransDate >= {?ReportDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and B.Kind = 'Sale'
   and ({?RevenueCode} = 'ALL' or B.RevenueID = {?RevenueCode})
   and ({?PatientType} in ('A', 'D') or B.PatientType = {?PatientType}
        -- a line's stay is looked up for the cash patients' account alone
        or ({?PatientType} = 'C'
            and IsNull((select A.AccountNum from Patient_Data..tbPatient A where A.IDNum = B.IDNum and B.PatientType = 'I'),
                       IsNull((select V.AccountNum from Patient_Data..tbOutPatient V where V.IDNum = B.IDNum and B.PatientType = 'O'),
                              '')) = ''))
   and (IsNull({?Option}, '') in ('Y', 'N', '') or B.ItemID = {?Option})
 group by B.RevenueID, R.Revenue
 order by B.RevenueID
)sql";

// Like the per-code summary above but over the vwBillLineKinds lines of kind Sale, grouped by the
// revenue code's account code and name, so revenue codes sharing both add into one row. For the
// cash account (C) the correlated subqueries look up the line's admission or visit account, a
// missing one counting as empty.
const char *const kIncomeGrossSummaryAcctng = R"sql(
select R.ACode as Code, R.Revenue as Revenue,
       sum(case when B.PatientType = 'I' then B.Amount else 0 end) as InPatient,
       sum(case when B.PatientType = 'O' then B.Amount else 0 end) as OutPatient,
       sum(B.Amount) as Total
  from Billing..vwBillLineKinds B
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = B.RevenueID
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
 where B.TransDate >= {?ReportDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and B.Kind = 'Sale'
   and ({?RevenueCode} = 'ALL' or B.RevenueID = {?RevenueCode})
   and ({?PatientType} in ('A', 'D') or B.PatientType = {?PatientType}
        -- a line's stay is looked up for the cash patients' account alone
        or ({?PatientType} = 'C'
            and IsNull((select A.AccountNum from Patient_Data..tbPatient A where A.IDNum = B.IDNum and B.PatientType = 'I'),
                       IsNull((select V.AccountNum from Patient_Data..tbOutPatient V where V.IDNum = B.IDNum and B.PatientType = 'O'),
                              '')) = ''))
   and (IsNull({?Option}, '') in ('Y', 'N', '') or B.ItemID = {?Option})
 group by R.ACode, R.Revenue
 order by R.ACode
)sql";

// Sale lines grouped by ItemID and line description, only of revenue codes marked SearchInventory
// = 1; Code and Revenue carry the item rather than the revenue code, so the rows are items.
const char *const kIncomeGrossSummaryDispensed = R"sql(
select B.ItemID as Code, B.Description as Revenue,
       sum(case when B.PatientType = 'I' then B.Amount else 0 end) as InPatient,
       sum(case when B.PatientType = 'O' then B.Amount else 0 end) as OutPatient,
       sum(B.Amount) as Total
  from Billing..vwBillLineKinds B
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = B.RevenueID
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
 where B.TransDate >= {?ReportDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and B.Kind = 'Sale'
   and ({?RevenueCode} = 'ALL' or B.RevenueID = {?RevenueCode})
   and ({?PatientType} in ('A', 'D') or B.PatientType = {?PatientType}
        -- a line's stay is looked up for the cash patients' account alone
        or ({?PatientType} = 'C'
            and IsNull((select A.AccountNum from Patient_Data..tbPatient A where A.IDNum = B.IDNum and B.PatientType = 'I'),
                       IsNull((select V.AccountNum from Patient_Data..tbOutPatient V where V.IDNum = B.IDNum and B.PatientType = 'O'),
                              '')) = ''))
   and R.SearchInventory = 1
   and (IsNull({?Option}, '') in ('Y', 'N', '') or B.ItemID = {?Option})
 group by B.ItemID, B.Description
 order by B.ItemID
)sql";

// The summaries of doctors and departments as they read their period, one statement over it, before
// they gathered it a day at a time.

const char *const kDoctorsSummaryWhole = R"sql(
select P.AttendingDoctor1 as DoctorID, IsNull(D.LastName + ', ' + D.FirstName, P.AttendingDoctor1) as Doctor,
       IsNull(D.Specialization, '') as Specialization, count(*) as Patients, sum(S.HospitalBill) as HospitalBill,
       sum(S.ProfessionalFee) as ProfessionalFee, sum(S.Total) as Total
  from (select B.IDNum,
               sum(case when B.Kind = 'Sale' and B.Lgrp = 'H' then B.Amount else 0 end) as HospitalBill,
               sum(case when B.Kind = 'Sale' and B.Lgrp = 'F' then B.Amount else 0 end) as ProfessionalFee,
               sum(case when B.Kind = 'Sale' then B.Amount else 0 end) as Total
          from Billing..vwBillLineKinds B
         where B.PatientType = 'I' and B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
         group by B.IDNum) S
 inner join Patient_Data..tbPatient P on P.IDNum = S.IDNum
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoDoctor D on D.DoctorID = P.AttendingDoctor1
 group by P.AttendingDoctor1, D.LastName, D.FirstName, D.Specialization
 order by sum(S.Total) desc, Doctor
)sql";

// One row per in-patient stay with lines in the period, the stay's lines summed in S before its
// patient and doctor are joined, so each stay is looked up once; rows order by doctor, patient
// name, then stay. A stay whose sale lines net to zero still has its row, since nothing filters
// the sums.
const char *const kDoctorsBreakdownWhole = R"sql(
-- Each stay's lines of the period summed first, then the stay, its patient and its doctor looked up once.
select X.* from (select P.AttendingDoctor1 as DoctorID, IsNull(D.LastName + ', ' + D.FirstName, P.AttendingDoctor1) as Doctor,
       IsNull(D.Specialization, '') as Specialization, P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as PatientName, P.AdmDate,
       S.HospitalBill, S.ProfessionalFee, S.Total
  from (select B.IDNum,
               sum(case when B.Kind = 'Sale' and B.Lgrp = 'H' then B.Amount else 0 end) as HospitalBill,
               sum(case when B.Kind = 'Sale' and B.Lgrp = 'F' then B.Amount else 0 end) as ProfessionalFee,
               sum(case when B.Kind = 'Sale' then B.Amount else 0 end) as Total
          from Billing..vwBillLineKinds B
         where B.PatientType = 'I' and B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
         group by B.IDNum) S
 inner join Patient_Data..tbPatient P on P.IDNum = S.IDNum
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoDoctor D on D.DoctorID = P.AttendingDoctor1) X
 order by X.Doctor, X.PatientName, X.IDNum
)sql";

// kDoctorsSummaryWhole's statement with a having clause keeping only doctors whose period total is
// 190,000 or more; the cases run it over a year.
const char *const kDoctors190000Whole = R"sql(
select P.AttendingDoctor1 as DoctorID, IsNull(D.LastName + ', ' + D.FirstName, P.AttendingDoctor1) as Doctor,
       IsNull(D.Specialization, '') as Specialization, count(*) as Patients, sum(S.HospitalBill) as HospitalBill,
       sum(S.ProfessionalFee) as ProfessionalFee, sum(S.Total) as Total
  from (select B.IDNum,
               sum(case when B.Kind = 'Sale' and B.Lgrp = 'H' then B.Amount else 0 end) as HospitalBill,
               sum(case when B.Kind = 'Sale' and B.Lgrp = 'F' then B.Amount else 0 end) as ProfessionalFee,
               sum(case when B.Kind = 'Sale' then B.Amount else 0 end) as Total
          from Billing..vwBillLineKinds B
         where B.PatientType = 'I' and B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
         group by B.IDNum) S
 inner join Patient_Data..tbPatient P on P.IDNum = S.IDNum
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoDoctor D on D.DoctorID = P.AttendingDoctor1
 group by P.AttendingDoctor1, D.LastName, D.FirstName, D.Specialization
having sum(S.Total) >= 190000
 order by sum(S.Total) desc, Doctor
)sql";

// Per requesting doctor and department, the lines dated in the period that vwBillLineKinds marks
// as H sales (matched by TransID): Patients counts distinct stays, Requests only positive lines,
// Amount sums every matched line. DoctorID [ALL] or null keeps every doctor; lines with an empty
// RequestDocID are left out.
const char *const kBusinessVolumeWhole = R"sql(
select B.RequestDocID as DoctorID, IsNull(D.LastName + ', ' + D.FirstName, B.RequestDocID) as Doctor,
       R.Revenue as Department, count(distinct B.IDNum) as Patients,
       sum(case when B.Amount > 0 then 1 else 0 end) as Requests, sum(B.Amount) as Amount
  from Billing..tbBillDailyBill B
 inner join Billing..vwBillLineKinds K on K.TransID = B.TransID
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = B.RevenueID
  left join Build_File..tbCoDoctor D on D.DoctorID = B.RequestDocID
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
 where B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and B.RequestDocID <> '' and K.Kind = 'Sale' and K.Lgrp = 'H'
   and (IsNull({?DoctorID}, '[ALL]') = '[ALL]' or B.RequestDocID = {?DoctorID})
 group by B.RequestDocID, D.LastName, D.FirstName, R.Revenue
 order by Doctor, R.Revenue
)sql";

// kDoctorsIncome read from vwBillLineKinds: stays admitted in the period are matched to their Sale
// lines of the same patient type and summed per stay first, IsNull turning a stay without lines
// into zeros, then summed per doctor. Ordered by Total descending, then doctor name.
const char *const kDoctorsIncomeWhole = R"sql(
select S.DoctorID, IsNull(D.LastName + ', ' + D.FirstName + ' ' + D.MiddleName, S.DoctorID) as Doctor,
       IsNull(D.Specialization, '') as Specialization, count(*) as Patients,
       sum(S.Hospital) as Hospital, sum(S.Fees) as Fees, sum(S.Hospital + S.Fees) as Total
  from (select A.IDNum, A.DoctorID,
               IsNull(sum(case when L.Lgrp = 'H' then L.Amount else 0 end), 0) as Hospital,
               IsNull(sum(case when L.Lgrp = 'F' then L.Amount else 0 end), 0) as Fees
          from (select IDNum, AttendingDoctor1 as DoctorID from Patient_Data..tbPatient
                 where {?PatientType} = 'I' and AdmDate >= {?StartDate} and AdmDate < DateAdd(day, 1, {?EndDate})
                union all
                select IDNum, DoctorID from Patient_Data..tbOutPatient
                 where {?PatientType} = 'O' and AdmDate >= {?StartDate} and AdmDate < DateAdd(day, 1, {?EndDate})) A
          left join Billing..vwBillLineKinds L on L.IDNum = A.IDNum and L.PatientType = {?PatientType}
                and L.Kind = 'Sale'
         group by A.IDNum, A.DoctorID) S
  left join Build_File..tbCoDoctor D on D.DoctorID = S.DoctorID
 group by S.DoctorID, D.LastName, D.FirstName, D.MiddleName, D.Specialization
 order by 7 desc, 2
)sql";

// Fees per doctor as the line's ItemID names him: Fee adds the amounts of lines other than VT, VAT
// the Due of VT lines, Total every line's Due. Patients counts distinct stays; rows order by
// doctor name (column 2).
const char *const kMonthlyDoctorsWhole = R"sql(
select L.ItemID as DoctorID, IsNull(D.LastName + ', ' + D.FirstName + ' ' + D.MiddleName, L.ItemID) as Doctor,
       IsNull(D.Specialization, '') as Specialization, count(distinct L.IDNum) as Patients,
       sum(case when L.RevenueID = 'VT' then 0 else L.Amount end) as Fee,
       sum(case when L.RevenueID = 'VT' then L.Due else 0 end) as VAT,
       sum(L.Due) as Total
  from Billing..vwBillLineKinds L
  left join Build_File..tbCoDoctor D on D.DoctorID = L.ItemID
 where L.PatientType = {?PatientType}
   -- the fees and their VAT, less the VAT a discount exempted on a fee (a credit naming the doctor)
   and ((L.Kind = 'Sale' and L.Lgrp = 'F') or (L.Kind = 'VATExempt' and L.RevenueID = 'VT' and L.ItemID <> ''))
   and L.TransDate >= {?StartDate} and L.TransDate < DateAdd(day, 1, {?EndDate})
 group by L.ItemID, D.LastName, D.FirstName, D.MiddleName, D.Specialization
 order by 2
)sql";

// Per department, the period's Sale lines of one patient type: Gross adds the positive amounts,
// Adjustments the negative ones, Net all of them, so Net always equals Gross plus Adjustments.
// Rows order by department name.
const char *const kMonthlyIncomeWhole = R"sql(
select R.RevenueID, R.Revenue as Department, count(distinct L.IDNum) as Patients,
       sum(case when L.Amount > 0 then L.Amount else 0 end) as Gross,
       sum(case when L.Amount < 0 then L.Amount else 0 end) as Adjustments,
       sum(L.Amount) as Net
  from Billing..vwBillLineKinds L
 inner join Build_File..tbCoRevenueCode R on R.RevenueID = L.RevenueID
 where L.PatientType = {?PatientType} and L.Kind = 'Sale'
   and L.TransDate >= {?StartDate} and L.TransDate < DateAdd(day, 1, {?EndDate})
 group by R.RevenueID, R.Revenue
 order by R.Revenue
)sql";

// Worked example: a bill with LB, OR and XR sales of 1.00 each (Sales 300 centavos, taken in code
// order) and a kept balance of 2.00 has Credits 100. UpTo runs 100, 200, 300, so the rounded
// prorations through each code are (20000+300)/600 = 33, (40000+300)/600 = 67 and (60000+300)/600
// = 100, and the shares are 33, 34 and 33: 0.33, 0.34 and 0.33 that add up to 1.00.
const char *const kProrationWhole = R"sql(
-- Each bill's departments (their sales, vwBillLineKinds) with their shares of the bill's credits:
-- every other line of it, a refund taking from them, which is its sales less its kept balance. The
-- shares are worked in whole centavos: a department's share is the credits prorated to the bill's
-- departments up to it (by code), rounded half away from zero, less that of the departments before
-- it, so that a bill's shares add up to its credits to the centavo. A bill with no sales has none.
with C as (select L.IDNum, L.RevenueID, sum(L.Amount) as Amount
             from Patient_Data..tbPatient P
            inner join Billing..vwBillLineKinds L on L.IDNum = P.IDNum
            where P.BillingDate >= {?StartDate} and P.BillingDate < DateAdd(day, 1, {?EndDate})
              and L.PatientType = 'I' and L.Kind = 'Sale'
            group by L.IDNum, L.RevenueID),
     U as (select C.IDNum, C.RevenueID, C.Amount, cast(round(C.Amount * 100, 0) as bigint) as Units,
                  sum(cast(round(C.Amount * 100, 0) as bigint))
                      over (partition by C.IDNum order by C.RevenueID rows unbounded preceding) as UpTo,
                  sum(cast(round(C.Amount * 100, 0) as bigint)) over (partition by C.IDNum) as Sales,
                  cast(round((sum(C.Amount) over (partition by C.IDNum) - T.Balance) * 100, 0) as bigint) as Credits
             from C
            inner join Billing..vwBillBalance T on T.IDNum = C.IDNum and T.PatientType = 'I'),
     W as (select U.IDNum, U.RevenueID, U.Amount, U.Sales,
                  U.Credits * U.UpTo as PartsThrough, U.Credits * (U.UpTo - U.Units) as PartsBefore
             from U),
     S as (select W.IDNum, W.RevenueID, W.Amount,
                  case when W.Sales <= 0 then cast(0 as bigint)
                       else (case when W.PartsThrough >= 0 then cast(2 * W.PartsThrough + W.Sales as bigint) / (2 * W.Sales)
                                  else -(cast(W.Sales - 2 * W.PartsThrough as bigint) / (2 * W.Sales)) end)
                          - (case when W.PartsBefore >= 0 then cast(2 * W.PartsBefore + W.Sales as bigint) / (2 * W.Sales)
                                  else -(cast(W.Sales - 2 * W.PartsBefore as bigint) / (2 * W.Sales)) end) end as Share
             from W)
select S.RevenueID, IsNull(R.Revenue, S.RevenueID) as Department, count(*) as Bills, sum(S.Amount) as Charges,
       sum(S.Share) / 100.0 as Credits, sum(S.Amount) - sum(S.Share) / 100.0 as Net
  from S
  left join Build_File..tbCoRevenueCode R on R.RevenueID = S.RevenueID
 group by S.RevenueID, R.Revenue
 order by 2 collate database_default, 1
)sql";

// Every notice listed with its admission, of the admissions not yet discharged.
const char *const kNoticeStatus = R"sql(
select case N.Status when 'P' then 'PENDING CLEARANCE' when 'C' then 'CLEARED' when 'R' then 'REVOKED' else N.Status end as Status,
       N.NoticeDate, N.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as Patient,
       IsNull(P.RoomID, '') as RoomID, IsNull(S.Station, N.StationID) as Station,
       (case when N.XRClearDate is null then 1 else 0 end) + (case when N.USClearDate is null then 1 else 0 end)
     + (case when N.CTClearDate is null then 1 else 0 end) + (case when N.PAClearDate is null then 1 else 0 end)
     + (case when N.PTClearDate is null then 1 else 0 end) + (case when N.LBClearDate is null then 1 else 0 end)
     + (case when N.CSClearDate is null then 1 else 0 end) + (case when N.DTClearDate is null then 1 else 0 end)
     + (case when N.NUClearDate is null then 1 else 0 end) + (case when N.CancerClearDate is null then 1 else 0 end)
     + (case when N.ORClearDate is null then 1 else 0 end) + (case when N.HSClearDate is null then 1 else 0 end)
     + (case when N.NICClearDate is null then 1 else 0 end) + (case when N.DRClearDate is null then 1 else 0 end)
     + (case when N.AUClearDate is null then 1 else 0 end) + (case when N.DIClearDate is null then 1 else 0 end)
     + (case when N.PHClearDate is null then 1 else 0 end) + (case when N.ICClearDate is null then 1 else 0 end)
     + (case when N.ERClearDate is null then 1 else 0 end) + (case when N.ELClearDate is null then 1 else 0 end)
     + (case when N.MMClearDate is null then 1 else 0 end) + (case when N.EYClearDate is null then 1 else 0 end)
     + (case when N.RTClearDate is null then 1 else 0 end) + (case when N.CCUClearDate is null then 1 else 0 end)
     + (case when N.LRClearDate is null then 1 else 0 end) as Uncleared,
       case N.HBPSStatus when 1 then 'PRINTED' when 2 then 'BILLED' else '' end as HBPS,
       N.PrintingDate, 1 as Notices
  from Station..tbNurseDischargeNotice N
  left join Patient_Data..tbMaster M on M.HospNum = N.HospNum
  left join Patient_Data..tbPatient P on P.IDNum = N.IDNum
  left join Build_File..tbCoStation S on S.StationID = N.StationID
 where P.DcrDate is null and (IsNull({?StationID}, '') = '' or N.StationID = {?StationID})
 order by case N.Status when 'P' then 1 when 'C' then 2 else 3 end, N.NoticeDate, N.IDNum
)sql";

// The patients in house at the end of a cut-off day (discharged since or not) with their lines up to
// it, charges their sales and credits the rest (a refund taking from them).
QString accountStatusAtCutOff(const char *order, const char *upTo = "{?ReportDate}")
{
    // %2 bounds the lines summed (ReportDate by default, EndDate for the by-station case) and %1
    // is the order. Stays count as in house when admitted before the day after ReportDate and not
    // discharged by then; the left join gives a stay with no lines zero charges, credits and
    // balance. Sales and dues follow kPersonalAccounts.
    return QStringLiteral(R"sql(
select P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as Patient, P.RoomID,
       IsNull(S.Station, 'NO STATION') as Station, IsNull(C.Company, 'PERSONAL') as Account, P.AdmDate,
       P.CreditLine, IsNull(L.Charges, 0) as Charges, IsNull(L.Credits, 0) as Credits,
       IsNull(L.Charges, 0) - IsNull(L.Credits, 0) as Balance
  from Patient_Data..tbPatient P
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoRoom R on R.RoomID = P.RoomID
  left join Build_File..tbCoStation S on S.StationID = R.StationID
  left join Build_File..tbCoCompany C on C.AccountNum = P.AccountNum
  left join (select IDNum, sum(Sale) as Charges, sum(Sale) - sum(Due) as Credits
               from (select IDNum,
                            case when RevenueID in ('RV', '99') or RefNum in (select VoucherNum from Billing..tbBillRefundVoucher)
                                   or not ((DrCr = 'D' and Lgrp = 'H') or (DrCr = 'P' and Lgrp = 'F')) then 0 else Amount end as Sale,
                            case when DrCr = 'C' or Lgrp = 'S' then -Amount else Amount end as Due
                       from Billing..tbBillDailyBill
                      where PatientType = 'I' and TransDate < DateAdd(day, 1, %2)) X
              group by IDNum) L on L.IDNum = P.IDNum
 where (P.DcrDate is null or P.DcrDate >= DateAdd(day, 1, {?ReportDate})) and P.AdmDate < DateAdd(day, 1, {?ReportDate})
 order by %1
)sql")
        .arg(QLatin1String(order), QLatin1String(upTo));
}

// The in-house patients' accounts as the account status reports had them, summing every in-patient
// line of the ledger: `lines` limits the lines summed, `order` the order of the rows.
QString accountStatus(const char *lines, const char *order)
{
    // Only stays not discharged and admitted by the end of ReportDate. Charges add every line that
    // is neither a credit nor S-group, Credits add those, with no refund or RV exclusion; `lines`
    // is pasted in as a condition on tbBillDailyBill, so "1 = 1" sums every in-patient line and
    // stationCutOff applies the CutOff switch.
    return QStringLiteral(R"sql(
select P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as Patient, P.RoomID,
       IsNull(S.Station, 'NO STATION') as Station, IsNull(C.Company, 'PERSONAL') as Account, P.AdmDate,
       P.CreditLine, IsNull(L.Charges, 0) as Charges, IsNull(L.Credits, 0) as Credits,
       IsNull(L.Charges, 0) - IsNull(L.Credits, 0) as Balance
  from Patient_Data..tbPatient P
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoRoom R on R.RoomID = P.RoomID
  left join Build_File..tbCoStation S on S.StationID = R.StationID
  left join Build_File..tbCoCompany C on C.AccountNum = P.AccountNum
  left join (select IDNum,
                    sum(case when DrCr = 'C' or Lgrp = 'S' then 0 else Amount end) as Charges,
                    sum(case when DrCr = 'C' or Lgrp = 'S' then Amount else 0 end) as Credits
               from Billing..tbBillDailyBill
              where PatientType = 'I' and %1
              group by IDNum) L on L.IDNum = P.IDNum
 where P.DcrDate is null and P.AdmDate < DateAdd(day, 1, {?ReportDate})
 order by %2
)sql")
        .arg(QLatin1String(lines), QLatin1String(order));
}

// The discounts of the period per kind, as the summaries of discounts read them in one statement;
// `patients` picks the stays.
QString discountSummary(const char *patients)
{
    // %1 is added as one more condition over B (the discount line), A (its admission) or V (its
    // visit); the cases pass a cash-account test or a PatientType test. DiscountType [ALL] or null
    // keeps every kind; Patients counts distinct stays.
    return QStringLiteral(R"sql(
select B.DiscountType as Code, T.Description as DiscountKind, count(distinct B.IDNum) as Patients,
       sum(case when B.PatientType = 'I' then B.Amount else 0 end) as InPatient,
       sum(case when B.PatientType = 'O' then B.Amount else 0 end) as OutPatient,
       sum(B.Amount) as Total
  from Billing..vwBillDiscountLines B
 inner join Build_File..tbCoDiscountType T on T.DiscountType = B.DiscountType
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
  left join Patient_Data..tbPatient A on A.IDNum = B.IDNum and B.PatientType = 'I'
  left join Patient_Data..tbOutPatient V on V.IDNum = B.IDNum and B.PatientType = 'O'
 where B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and (IsNull({?DiscountType}, '[ALL]') = '[ALL]' or B.DiscountType = {?DiscountType})
   and %1
 group by B.DiscountType, T.Description
 order by B.DiscountType
)sql")
        .arg(QLatin1String(patients));
}

// Every discount line of the period of one patient type, as the schedules of discounts read them in
// one statement.
QString discountSchedule(const char *patientType)
{
    return QStringLiteral(R"sql(
select B.DiscountType as RevenueID, T.Description as DiscountKind, B.TransDate, B.RefNum, B.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as PatientName, B.Amount
  from Billing..vwBillDiscountLines B
 inner join Build_File..tbCoDiscountType T on T.DiscountType = B.DiscountType
  left join Patient_Data..tbMaster M on M.HospNum = B.HospNum
  left join Patient_Data..tbPatient A on A.IDNum = B.IDNum and B.PatientType = 'I'
  left join Patient_Data..tbOutPatient V on V.IDNum = B.IDNum and B.PatientType = 'O'
 where B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and (IsNull({?DiscountType}, '[ALL]') = '[ALL]' or B.DiscountType = {?DiscountType})
   and B.PatientType = '%1'
 order by B.DiscountType, B.TransDate, B.TransID
)sql")
        .arg(QLatin1String(patientType));
}

// The stays billed in the period, each with all its lines.
const char *const kWeeklyBills = R"sql(
select P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as PatientName, IsNull(C.Company, 'PERSONAL') as Account, P.AdmDate, P.BillingDate,
       sum(case when L.Kind = 'Sale' and L.Lgrp = 'H' then L.Amount else 0 end) as HospitalBill,
       sum(case when L.Kind = 'Sale' and L.Lgrp = 'F' then L.Amount else 0 end) as ProfessionalFee,
       sum(case when L.Kind in ('Discount', 'VATExempt', 'PHIC', 'HMO') then L.Amount else 0 end) as Deductions,
       sum(case when L.Kind in ('Payment', 'Deposit', 'Allocation', 'Refund') then -L.Due else 0 end) as Payments,
       sum(IsNull(L.Due, 0)) as Balance
  from Patient_Data..tbPatient P
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoCompany C on C.AccountNum = P.AccountNum
  left join Billing..vwBillLineKinds L on L.IDNum = P.IDNum
 where P.BillingDate >= {?StartDate} and P.BillingDate < DateAdd(day, 1, {?EndDate})
 group by P.IDNum, M.LastName, M.FirstName, M.MiddleName, C.Company, P.AdmDate, P.BillingDate
 order by P.BillingDate, P.IDNum
)sql";

// The period's sales month by month.
const char *const kComparative = R"sql(
select convert(varchar(7), B.TransDate, 120) as Month,
       count(distinct case when B.PatientType = 'I' then B.IDNum end) as InPatients,
       sum(case when B.PatientType = 'I' and B.Lgrp = 'H' then B.Amount else 0 end) as InPatientBill,
       count(distinct case when B.PatientType = 'O' then B.IDNum end) as OutPatients,
       sum(case when B.PatientType = 'O' and B.Lgrp = 'H' then B.Amount else 0 end) as OutPatientBill,
       sum(case when B.Lgrp = 'F' then B.Amount else 0 end) as ProfessionalFee,
       sum(B.Amount) as Total
  from Billing..vwBillLineKinds B
 where B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   and B.Kind = 'Sale'
 group by convert(varchar(7), B.TransDate, 120)
 order by 1
)sql";

// The stays admitted in the period, by account.
const char *const kAdmissions = R"sql(
select IsNull(C.Company, 'PERSONAL') as Account, P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as Patient,
       P.AdmDate, P.RoomID, P.BillingDate, P.DcrDate, IsNull(B.Balance, 0) as Balance
  from Patient_Data..tbPatient P
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoCompany C on C.AccountNum = P.AccountNum
  left join Billing..vwBillBalance B on B.IDNum = P.IDNum and B.PatientType = 'I'
 where P.AdmDate >= {?StartDate} and P.AdmDate < DateAdd(day, 1, {?EndDate})
   and (IsNull({?AccountNum}, '') = '' or P.AccountNum = {?AccountNum})
   and (IsNull({?BusinessClass}, '') = '' or C.Class = {?BusinessClass})
 order by 1, P.AdmDate, P.IDNum
)sql";

// The stays billed in the period that had a discharge notice, and how long the bill took.
const char *const kDischargeQuality = R"sql(
select P.IDNum, M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as PatientName, P.RoomID, N.NoticeDate, P.BillingDate,
       DateDiff(minute, N.NoticeDate, P.BillingDate) / 60.0 as Hours,
       case when DateDiff(minute, N.NoticeDate, P.BillingDate) <= 360 then 'MET' else 'NOT MET' end as Result,
       case when DateDiff(minute, N.NoticeDate, P.BillingDate) <= 360 then 1 else 0 end as Met
  from Patient_Data..tbPatient P
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
 inner join Station..tbNurseDischargeNotice N on N.IDNum = P.IDNum
 where P.BillingDate >= {?StartDate} and P.BillingDate < DateAdd(day, 1, {?EndDate})
 order by P.BillingDate, P.IDNum
)sql";

// The fees of the period of the service in-patients, by doctor.
const char *const kResidentFund = R"sql(
select B.ItemID as DoctorID, IsNull(D.LastName + ', ' + D.FirstName, B.ItemID) as Doctor, B.TransDate, B.IDNum,
       M.LastName + ', ' + M.FirstName + ' ' + M.MiddleName as PatientName, B.Description, B.Amount
  from Billing..vwBillLineKinds B
 inner join Patient_Data..tbPatient P on P.IDNum = B.IDNum and B.PatientType = 'I'
 inner join Patient_Data..tbMaster M on M.HospNum = P.HospNum
  left join Build_File..tbCoDoctor D on D.DoctorID = B.ItemID
 where B.TransDate >= {?StartDate} and B.TransDate < DateAdd(day, 1, {?EndDate})
   -- the fees alone: a fee's VAT line is the tax's, not the fund's
   and B.Kind = 'Sale' and B.Lgrp = 'F' and B.RevenueID <> 'VT' and P.PatientClass = 'S'
 order by Doctor, B.TransDate, B.TransID
)sql";

// The report's definition with its detail statement replaced by another, in a folder of its own.
void writeWithStatement(const QString &file, const QString &statement, const QTemporaryDir &dir)
{
    // Reads the definition from REPORTS_FOLDER; EXPECT_TRUE does not stop the helper, so a file
    // that fails to open leaves an empty text and the rest goes on with it.
    QFile in(QDir(QStringLiteral(REPORTS_FOLDER)).filePath(file));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
    QString text = QString::fromUtf8(in.readAll());
    // start falls just past the seven characters of "[data]\n"; end falls just past the newline
    // before the next section header, so [start, end) is the body of the data section with neither
    // header.
    const qsizetype start = text.indexOf(QStringLiteral("[data]\n")) + 7;
    const qsizetype end = text.indexOf(QStringLiteral("\n["), start) + 1;
    // The new statement is followed by a blank line so the next header stays apart from it; an
    // empty statement keeps the file's own data.
    if (!statement.isEmpty())
        text.replace(start, end - start, statement + QStringLiteral("\n\n"));
    // The former reads its period as one statement.
    const qsizetype steps = text.indexOf(QStringLiteral("\n[steps]\n"));
    // remove() takes the [steps] header and its body up to and including the newline before the
    // next header; a file without a [steps] section is written unchanged there.
    if (steps >= 0)
        text.remove(steps + 1, text.indexOf(QStringLiteral("\n["), steps + 1) - steps);
    // Written under the same name into dir, so detail() or filled() given dir's path open this
    // copy; writing the same file again replaces it.
    const QString path = dir.filePath(file);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
    out.write(text.toUtf8());
}

// The detail rows of a report of the folder, filled with the values.
db::Recordset detail(const QString &folder, const QString &file, const QVariantList &parameters, db::Connection &c)
{
    // The engine finds definitions through BILLING_REPORTS_DIR, so it is pointed at folder for the
    // open; the scope guard puts the saved value back when the helper returns or throws.
    const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", folder.toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("BILLING_REPORTS_DIR", saved); });
    std::unique_ptr<reportengine::Report> report = reportengine::Report::open(file);
    report->setParameters(parameters);
    // Only the first data set is returned, an empty Recordset if fetch gave none; any later data
    // sets are ignored by the comparisons.
    return report->fetch(c).dataSets.value(0);
}

// A value as the page shows it: an amount to the ten-thousandth, anything else as its text.
QString shown(const QVariant &v)
{
    // NULL is spelt out so a null cell never equals an empty text.
    if (v.isNull())
        return QStringLiteral("NULL");
    // Money is printed through a double to four places, so 1250.5 shows as 1250.5000.
    if (v.userType() == qMetaTypeId<db::Money>())
        return QString::number(v.value<db::Money>().toDouble(), 'f', 4);
    // Doubles and integers print the same way (3 becomes 3.0000), so a figure compares equal
    // whichever of these types a statement returned it as.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return QString::number(v.toDouble(), 'f', 4);
    return v.toString();
}

// Every column's values, or those of the columns `like` has (a statement that returns the columns
// its steps are merged by besides those of the one it replaced).
QStringList rows(const db::Recordset &rs, const db::Recordset *like = nullptr)
{
    // Each row becomes "Name=value|Name=value..." in column order, so two recordsets compare equal
    // only with the same columns, values and row order.
    QStringList list;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        // With `like`, columns that recordset lacks are skipped, dropping the extra columns a
        // stepped statement returns to merge its steps.
        for (int c = 0; c < rs.fieldCount(); ++c)
            if (!like || like->hasField(rs.fieldName(c)))
                cells << rs.fieldName(c) + QLatin1Char('=') + shown(rs.valueAt(r, c));
        list << cells.join(QLatin1Char('|'));
    }
    return list;
}

// Report date parameters are texts of two-digit month and day and four-digit year, in that order.
QString mmddyyyy(const QDate &d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }

// A report of the folder filled with the values, as the program fills it.
reportengine::Document filled(const QString &folder, const QString &file, const QVariantList &parameters, db::Connection &c)
{
    // As detail() with the folder swap, but returns the whole Document so printed() and
    // groupFaults() can walk its flow and tables.
    const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
    qputenv("BILLING_REPORTS_DIR", folder.toUtf8());
    const auto restore = qScopeGuard([&] { qputenv("BILLING_REPORTS_DIR", saved); });
    std::unique_ptr<reportengine::Report> report = reportengine::Report::open(file);
    report->setParameters(parameters);
    return report->fetch(c);
}

// What a filled report prints, in order: its detail rows, its groups' labels and its subtotals and
// totals with their figures.
QStringList printed(const reportengine::Document &doc)
{
    using Kind = reportengine::FlowItem::Kind;
    QStringList out;
    // Flow items are taken in document order; kinds other than group starts, subtotals, totals and
    // details print nothing.
    for (const reportengine::FlowItem &item : doc.flow) {
        if (item.kind == Kind::GroupStart) {
            // A group start prints as "group level: label", the label being the item's first text.
            out << QStringLiteral("group %1: %2").arg(item.level).arg(item.text(0));
        } else if (item.kind == Kind::Subtotal || item.kind == Kind::Total) {
            QStringList sums;
            for (const db::Money &m : item.sums())
                sums << m.toString();
            // Subtotals and totals print their kind, their first text and every sum in column
            // order, so two printings with the same rows but different figures part here.
            out << QStringLiteral("%1 %2: %3").arg(item.kind == Kind::Total ? "total" : "subtotal", item.text(0), sums.join(u' '));
        } else if (item.kind == Kind::Detail) {
            // A detail item points at a row of one of the document's tables; its cells print
            // through shown() joined by '|'.
            const db::Recordset &rs = doc.tables[item.table].rows;
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << shown(rs.valueAt(item.row, c));
            out << cells.join(u'|');
        }
    }
    return out;
}

// Each first-level group of the report holds every row of its key, and its subtotal is what those
// rows add up to (a column counted once per value of a field, once): a group that the report prints
// twice, or a subtotal short of its rows, is named.
QStringList groupFaults(const reportengine::Document &doc)
{
    using Kind = reportengine::FlowItem::Kind;
    // The check covers only the first-level grouping of the report's own definition.
    const reportengine::ReportDefinition &def = *doc.definition;
    if (def.groups.isEmpty())
        return {};
    // Per group key, a running sum for each column and the values of a column's `once` field
    // already counted.
    struct Hand {
        QVector<db::Money> sums;
        QVector<QSet<QString>> counted;
    };
    auto add = [&](Hand &h, const reportengine::FlowTable &t, int row) {
        // Resized on every call; only the first call for a key grows the vectors, so later rows
        // add to the same sums.
        h.sums.resize(def.columns.size());
        h.counted.resize(def.columns.size());
        for (int c = 0; c < def.columns.size(); ++c) {
            if (!def.columns[c].sum)
                continue;
            // A column counted once per value adds a row only when that row's `once` field is new
            // for this key: two rows of one stay with 500 each give 500, not 1,000.
            if (!def.columns[c].once.isEmpty()) {
                const QString value = t.rows.valueAt(row, t.rows.fieldIndex(def.columns[c].once)).toString();
                if (h.counted[c].contains(value))
                    continue;
                h.counted[c].insert(value);
            }
            // columnIndex maps the definition's column to the table's field, since a table may
            // carry its fields in another order.
            h.sums[c] += db::Money::fromVariant(t.rows.valueAt(row, t.columnIndex[c]));
        }
    };
    QHash<QString, Hand> byKey;
    // Only tables filled by the report's own definition are summed, so subreport tables add
    // nothing to a group.
    for (const reportengine::FlowTable &t : doc.tables)
        if (t.definition == &def)
            for (int r = 0; r < t.rows.recordCount(); ++r)
                add(byKey[t.rows.valueAt(r, t.rows.fieldIndex(def.groups[0].field)).toString()], t, r);
    QStringList faults;
    QSet<QString> printedKeys;
    QString key;
    bool open = false;
    // Walks the flow keeping the key of the current first-level group: the first detail row after
    // a level-0 group start gives it.
    for (const reportengine::FlowItem &item : doc.flow) {
        if (item.kind == Kind::GroupStart && item.level == 0) {
            open = true;
        } else if (item.kind == Kind::Detail && open) {
            const reportengine::FlowTable &t = doc.tables[item.table];
            key = t.rows.valueAt(item.row, t.rows.fieldIndex(def.groups[0].field)).toString();
            // A key met at the start of an earlier group means the report printed that key in two
            // groups.
            if (printedKeys.contains(key))
                faults << QStringLiteral("%1 %2 is printed in two groups").arg(def.groups[0].field, key);
            printedKeys.insert(key);
            open = false;
        } else if (item.kind == Kind::Subtotal && item.level == 0) {
            // The subtotal's sums are checked column by column against the hand sums of every row
            // with this key, wherever those rows were printed; value(c) gives an empty Money when
            // either vector is short.
            const Hand &h = byKey[key];
            for (int c = 0; c < def.columns.size(); ++c)
                if (def.columns[c].sum && item.sums().value(c) != h.sums.value(c))
                    faults << QStringLiteral("%1 %2: %3 is %4, its rows add up to %5")
                                  .arg(def.groups[0].field, key, def.columns[c].field, item.sums().value(c).toString(), h.sums.value(c).toString());
        }
    }
    return faults;
}

// Where two printings part, with a few lines of each from there; empty when they are the same.
QString difference(const QStringList &a, const QStringList &b)
{
    qsizetype k = 0;
    // k stops at the first line where the printings differ or where the shorter one ends.
    while (k < a.size() && k < b.size() && a[k] == b[k])
        ++k;
    // Same length and no differing line: the printings are the same.
    if (k == a.size() && k == b.size())
        return {};
    // Shows up to four lines of each printing from the first differing line, with that line's
    // index.
    return QStringLiteral("line %1:\n  %2\nwhere the other prints\n  %3")
        .arg(k)
        .arg(a.mid(k, 4).join(QStringLiteral("\n  ")), b.mid(k, 4).join(QStringLiteral("\n  ")));
}

// Writes what the admitting station gave stays whose bills have closed since (their class), as the
// generator writes a hospital: past the guard that holds a closed admission's row, on a connection of
// its own.
void writeAsAdmitted(const QString &folder, const db::Statement &statement)
{
    // A second connection on the hospital's folder, closed when the helper returns; the
    // static_cast holds because the settings are embedded ones.
    const std::unique_ptr<db::Connection> setUp = db::Connection::open(db::DatabaseSettings::embedded(folder));
    // The trigger that holds a closed stay's row is dropped on this connection only, then the
    // statement runs on it.
    static_cast<db::EmbeddedBackend &>(setUp->backend()).run(QStringLiteral("DROP TRIGGER temp.closed_stay_tbPatient"), {});
    setUp->execute(statement);
}

} // namespace

TEST(ReportsOverAHospital, ReadingOnlyThePeriodsStaysGivesTheWholeLedgersRows)
{
    QTemporaryDir hospital;
    // Generates the hospital into a temporary folder that is removed with it when the test ends.
    datagen::generateHospitalData(hospital.path(), 5000, 11);
    const std::unique_ptr<db::Connection> connection = db::Connection::open(db::DatabaseSettings::embedded(hospital.path()));
    db::Connection &c = *connection;

    // The busiest day of closing bills, its month, and the day of the ledger's last line.
    const QDate day = c.execute(db::Statement("select top 1 convert(varchar(10), BillingDate, 120) from Patient_Data..tbPatient"
                                              " where BillingDate is not null group by convert(varchar(10), BillingDate, 120)"
                                              " order by count(*) desc, 1"))
                          .value(0)
                          .toDate();
    // The last and first ledger dates bound the cut-off and before-the-first-line cases below.
    const QDate last = c.execute(db::Statement("select max(TransDate) from Billing..tbBillDailyBill")).value(0).toDate();
    const QDate first = c.execute(db::Statement("select min(TransDate) from Billing..tbBillDailyBill")).value(0).toDate();
    // A generated hospital without billed stays or ledger lines would leave these dates invalid
    // and every case below without meaning.
    ASSERT_TRUE(day.isValid() && last.isValid() && first.isValid());
    // The item dispensed most often.
    const QString item = c.execute(db::Statement("select top 1 B.ItemID from Billing..tbBillDailyBill B"
                                                 " inner join Build_File..tbCoRevenueCode R on R.RevenueID = B.RevenueID"
                                                 " where R.SearchInventory = 1 and B.DrCr = 'D' and B.ItemID <> ''"
                                                 " group by B.ItemID order by count(*) desc, 1"))
                             .value(0)
                             .toString();
    // The dispensed-item cases use this ItemID as their Option, so it must exist.
    ASSERT_FALSE(item.isEmpty());
    // The day of the most ledger lines.
    const QString busiest = mmddyyyy(c.execute(db::Statement("select top 1 convert(varchar(10), TransDate, 120) from Billing..tbBillDailyBill"
                                                            " group by convert(varchar(10), TransDate, 120) order by count(*) desc, 1"))
                                         .value(0)
                                         .toDate());
    // After the last day, a charge to one self-paying admission in house and the whole balance of
    // another paid: the first owed less on that day than it does now, the second owed then what no
    // kept balance shows any more.
    const QString after = last.addDays(1).toString(QStringLiteral("yyyy-MM-dd 09:00:00"));
    // The two lowest-numbered stays in house become self-paying, so the two inserts after it find
    // a stay to post to.
    c.execute(db::Statement("update Patient_Data..tbPatient set AccountNum = '' where IDNum in"
                            " (select top 2 IDNum from Patient_Data..tbPatient where DcrDate is null order by IDNum)"));
    // A 750 laboratory charge dated the day after the last line, on the lowest-numbered
    // self-paying stay in house.
    c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp,"
                            " TransDate) select top 1 'I', IDNum, HospNum, 'C900001BI', 'LB', 750, 'D', 'H', ? from Patient_Data..tbPatient"
                            " where DcrDate is null and AccountNum = '' order by IDNum")
                  .arg(after));
    // A payment equal to the kept balance, on the highest-numbered self-paying stay in house with
    // a balance above zero, which leaves it owing nothing now.
    c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp,"
                            " TransDate) select top 1 'I', P.IDNum, P.HospNum, '900001', 'PY', B.Balance, 'C', 'S', ?"
                            " from Patient_Data..tbPatient P inner join Billing..vwBillBalance B on B.IDNum = P.IDNum and B.PatientType = 'I'"
                            " where P.DcrDate is null and P.AccountNum = '' and B.Balance > 0 order by P.IDNum desc")
                  .arg(after));
    // Two lines at that time means both inserts found their stay.
    ASSERT_EQ(c.execute(db::Statement("select count(*) from Billing..tbBillDailyBill where TransDate = ?").arg(after)).value(0).toInt(), 2);
    // The month of the busiest billing day and its last day; most cases run over this month.
    const QDate monthStart(day.year(), day.month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    // A department named in capitals and small letters: sorted by name as the server compares texts.
    c.execute(db::Statement("update Build_File..tbCoRevenueCode set Revenue = 'Central Supply' where Revenue = 'CENTRAL SUPPLY'"));
    // A laboratory request made two days running for a patient in house by one doctor: one patient.
    for (int d : {3, 4})
        c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp,"
                                " TransDate, RequestDocID) select top 1 'I', IDNum, HospNum, 'C900002BI', 'LB', 480, 'D', 'H', ?,"
                                " (select min(DoctorID) from Build_File..tbCoDoctor) from Patient_Data..tbPatient"
                                " where BillingDate is null and DcrDate is null order by IDNum")
                      .arg(monthStart.addDays(d).toString(QStringLiteral("yyyy-MM-dd 10:00:00"))));
    // Both days' requests went in, so the business-volume cases see one stay with two requests.
    ASSERT_EQ(c.execute(db::Statement("select count(*) from Billing..tbBillDailyBill where RefNum = 'C900002BI'")).value(0).toInt(), 2);
    const QString start = mmddyyyy(monthStart), end = mmddyyyy(monthEnd), address = QStringLiteral("Manila");
    // A year before the month's first day, so year-long cases end with the month.
    const QString yearStart = mmddyyyy(monthStart.addYears(-1));
    // The account with the most admissions in the month, ties going to the lower AccountNum, for
    // the list of admissions filtered by account.
    const QString account = c.execute(db::Statement("select top 1 AccountNum from Patient_Data..tbPatient where AdmDate >= ? and AdmDate < ?"
                                                    " and AccountNum <> '' group by AccountNum order by count(*) desc, AccountNum")
                                          .arg(monthStart.toString(Qt::ISODate))
                                          .arg(monthEnd.addDays(1).toString(Qt::ISODate)))
                                .value(0)
                                .toString();
    ASSERT_FALSE(account.isEmpty());
    // Service patients (the generated ones are all private): the stays billed in the month whose number ends in 5.
    writeAsAdmitted(hospital.path(), db::Statement("update Patient_Data..tbPatient set PatientClass = 'S' where BillingDate >= ? and BillingDate < ?"
                                                   " and IDNum like '%5'")
                                         .arg(monthStart.toString(Qt::ISODate))
                                         .arg(monthEnd.addDays(1).toString(Qt::ISODate)));

    // A case: the definition's file, the reference detail statement (empty keeps the file's own),
    // and the parameter values in the file's parameter order.
    struct Case {
        const char *file;
        QString former;
        QVariantList parameters;
    };
    const QString doctorsPerformance = QString::fromUtf8(kDoctorsPerformance);
    // replace() puts the having clause before the one " order by" of the statement, so it filters
    // doctors after the outer grouping.
    const QString doctorsPerformance190000 =
        QString(doctorsPerformance).replace(QStringLiteral(" order by"), QStringLiteral(" having sum(X.Total) >= 190000\n order by"));
    const QString cutOff = QStringLiteral("TransDate < DateAdd(day, 1, {?ReportDate})");
    // CutOff 0 sums every line, 1 only lines through the end of EndDate.
    const QString stationCutOff = QStringLiteral("({?CutOff} = 0 or TransDate < DateAdd(day, 1, {?EndDate}))");
    // accountStatus takes C strings, so the condition is passed through a Latin-1 copy that lives
    // until the call returns.
    auto former = [](const QString &lines, const char *order) { return accountStatus(lines.toLatin1().constData(), order); };
    const char *byBalance = "Balance desc, Patient, P.IDNum", *byName = "Patient, P.IDNum",
               *byLimit = "P.CreditLine desc, Patient, P.IDNum", *byCompany = "Account, Patient, P.IDNum",
               *byStation = "Station, Patient, P.IDNum";
    // The patients in house as of the ledger's last day (the lines after it, one of them posted after
    // it, count or not) and the day before.
    const QString lastDay = mmddyyyy(last), dayBefore = mmddyyyy(last.addDays(-1));
    // A day of the month in the middle of it, and the doctor who requested the most lines.
    const QString oneDay = mmddyyyy(monthStart.addDays(14));
    // The doctor on the most requested lines, ties going to the lower ID, for the one-doctor
    // business-volume case.
    const QString requestingDoctor = c.execute(db::Statement("select top 1 RequestDocID from Billing..tbBillDailyBill where RequestDocID <> ''"
                                                             " group by RequestDocID order by count(*) desc, RequestDocID"))
                                         .stringAt(0, 0);
    // Cases with an empty former keep the file's own statement and lose only its [steps] section,
    // so a stepped read is compared with its own statement read in one go.
    const Case cases[] = {
        {"DoctorsPerformanceReport.rpt", kDoctorsIncome, {start, end, QStringLiteral("I"), address}},
        {"DoctorsPerformanceReport.rpt", kDoctorsIncome, {start, end, QStringLiteral("O"), address}},
        {"ListOfAccountStatus.rpt", kAccountBalances, {address}},
        // Days with lines posted after them (their stays summed up to the day, those in house still
        // owing) and the last day (every stay's kept balance).
        {"PersonalAccountsWithBalances.rpt", kPersonalAccounts, {mmddyyyy(day), address}},
        {"PersonalAccountsWithBalances.rpt", kPersonalAccounts, {mmddyyyy(last.addDays(-1)), address}},
        {"PersonalAccountsWithBalances.rpt", kPersonalAccounts, {mmddyyyy(last), address}},
        // A day nearer the ledger's first line: the stays admitted by then, summed up to it.
        {"PersonalAccountsWithBalances.rpt", kPersonalAccounts, {mmddyyyy(first.addDays(20)), address}},
        {"PatientsAccountStatusReportByBalance.rpt", former("1 = 1", byBalance), {address, lastDay}},
        {"PatientsAccountStatusReportByName.rpt", former("1 = 1", byName), {address, lastDay}},
        {"PatientsAccountStatusReportByAccountLimit.rpt", former("1 = 1", byLimit), {address, lastDay}},
        {"PatientsAccountStatusReportByCompany.rpt", former("1 = 1", byCompany), {address, lastDay}},
        {"PatientsAccountStatusReportByStation.rpt", former(stationCutOff, byStation), {address, lastDay, lastDay, 0}},
        {"PatientsAccountStatusReportByBalance_WithCutOff.rpt", accountStatusAtCutOff(byBalance), {address, lastDay}},
        {"PatientsAccountStatusReportByBalance_WithCutOff.rpt", accountStatusAtCutOff(byBalance), {address, dayBefore}},
        {"PatientsAccountStatusReportByName_WithCutOff.rpt", accountStatusAtCutOff(byName), {address, dayBefore}},
        {"PatientsAccountStatusReportByAccountLimit_WithCutOff.rpt", accountStatusAtCutOff(byLimit), {address, dayBefore}},
        {"PatientsAccountStatusReportByCompany_WithCutOff.rpt", accountStatusAtCutOff(byCompany), {address, dayBefore}},
        {"PatientsAccountStatusReportByStation_WithCutOff.rpt", accountStatusAtCutOff(byStation, "{?EndDate}"), {address, dayBefore, dayBefore, 1}},
        {"PatientsAccountStatusReportByStation_WithCutOff.rpt", former(stationCutOff, byStation), {address, dayBefore, dayBefore, 0}},
        {"PatientsAccountStatusReportByStation.rpt", former(stationCutOff, byStation), {address, lastDay, lastDay, 1}},
        {"ReportPatientWithDiscountByDcrDate.rpt", kPatientsWithDiscount, {start, end, QString(), address, QString()}},
        {"ReportPatientWithDiscountByDcrDate.rpt", kPatientsWithDiscount, {mmddyyyy(day), mmddyyyy(day), QString(), address, QString()}},
        // The discounts gathered a day at a time, every kind or one; the schedules' lines merged by day.
        {"SummaryOfCashDiscounts.rpt", discountSummary("IsNull(A.AccountNum, IsNull(V.AccountNum, '')) = ''"), {start, end, QStringLiteral("[ALL]"), address, address}},
        {"SummaryOfCashDiscounts.rpt", discountSummary("IsNull(A.AccountNum, IsNull(V.AccountNum, '')) = ''"), {mmddyyyy(day), mmddyyyy(day), QStringLiteral("[ALL]"), address, address}},
        {"SummaryofDiscounts.rpt", discountSummary("B.PatientType = 'I'"), {start, end, QStringLiteral("[ALL]"), address, address}},
        {"SummaryofDiscounts.rpt", discountSummary("B.PatientType = 'I'"), {start, end, QStringLiteral("PW"), address, address}},
        {"SummaryofOutDiscounts.rpt", discountSummary("B.PatientType = 'O'"), {start, end, QStringLiteral("[ALL]"), address, address}},
        {"ScheduleofDiscounts.rpt", discountSchedule("I"), {start, end, QStringLiteral("[ALL]"), address, address}},
        {"ScheduleofDiscounts.rpt", discountSchedule("I"), {mmddyyyy(day), mmddyyyy(day), QStringLiteral("[ALL]"), address, address}},
        {"ScheduleofOPDiscounts.rpt", discountSchedule("O"), {start, end, QStringLiteral("[ALL]"), address, address}},
        {"ScheduleofOPDiscounts.rpt", discountSchedule("O"), {start, end, QStringLiteral("CF"), address, address}},
        {"WeeklyHospitalBillReport.rpt", kWeeklyBills, {start, end, address, address, QString()}},
        {"WeeklyHospitalBillReport.rpt", kWeeklyBills, {mmddyyyy(day), mmddyyyy(day), address, address, QString()}},
        {"ComparativeReport.rpt", kComparative, {yearStart, end, address, address, QString()}},
        {"ComparativeReport.rpt", kComparative, {mmddyyyy(day), mmddyyyy(day), address, address, QString()}},
        {"ListofAdmissions.rpt", kAdmissions, {start, end, QString(), QString(), address}},
        {"ListofAdmissions.rpt", kAdmissions, {start, end, account, QString(), address}},
        {"QualityObjectiveDischarges.rpt", kDischargeQuality, {start, end, address, address, QString()}},
        {"QualityObjectiveDischarges.rpt", kDischargeQuality, {mmddyyyy(day), mmddyyyy(day), address, address, QString()}},
        {"ResidentFund.rpt", kResidentFund, {start, end, address, address, QString()}},
        {"PatientDischargeNoticeStatus.rpt", kNoticeStatus, {QString()}},
        {"DailyDoctorsPerformance.rpt", doctorsPerformance, {start, end, QString(), address, QString(), QString()}},
        {"DailyDoctorsPerformanceDetailed.rpt", kDoctorsBreakdown, {start, end, QString(), address, QString(), QString()}},
        {"DoctorsPerformance190000Up.rpt", doctorsPerformance190000, {yearStart, end, QString(), address, QString(), QString()}},
        {"DailyCharges_Summary_Acctng.rpt", kDailyCharges, {start, QStringLiteral("All"), QStringLiteral("I"), end, QString(), QString()}},
        {"DailyCharges_Summary_Acctng.rpt", kDailyCharges, {start, QStringLiteral("LB"), QStringLiteral("A"), end, QString(), QString()}},
        {"DailyRevenueChargesSummary.rpt", kNetSummary, {start, QStringLiteral("ALL"), QStringLiteral("I"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummary.rpt", kNetSummary, {start, QStringLiteral("ALL"), QStringLiteral("C"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummary.rpt", kNetSummary, {mmddyyyy(day), QStringLiteral("ALL"), QStringLiteral("A"), mmddyyyy(day), QStringLiteral("N")}},
        {"DailyRevenueChargesGross.rpt", kIncomeGrossDetailed, {start, QStringLiteral("ALL"), QStringLiteral("I"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesGross.rpt", kIncomeGrossDetailed, {start, QStringLiteral("ALL"), QStringLiteral("C"), end, QStringLiteral("N")}},
        // Read a day at a time: the rows of the period read as one statement (no former text: the file's own).
        {"DailyRevenueChargesGrossOC.rpt", QString(), {start, QStringLiteral("ALL"), QStringLiteral("A"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesGross_Dispensed.rpt", QString(), {start, QStringLiteral("ALL"), QStringLiteral("A"), end, QStringLiteral("N")}},
        {"DailyCharges_Detailed_Acctng.rpt", QString(), {start, QStringLiteral("All"), QStringLiteral("A"), end, QString(), QString()}},
        {"LOAMonitoringReport.rpt", QString(), {start, end, QStringLiteral("I"), address, address}},
        // Discharges a day at a time, whole days and with the clearance cut-off time.
        {"BillingDischargesProoflist.rpt", QString(), {start, end, 0, address, address}},
        {"BillingDischargesProoflist.rpt", QString(), {start, end, 1, address, address}},
        {"DoctorBusinessVolumeDetailed.rpt", QString(), {start, end, QStringLiteral("[ALL]"), address, address}},
        {"DailyRevenueChargesGross_Acctng.rpt", QString(), {start, QStringLiteral("ALL"), QStringLiteral("A"), end, QStringLiteral("N")}},
        {"LOAMonitoringReport.rpt", QString(), {start, end, QStringLiteral("O"), address, address}},
        {"DailyRevenueCharges.rpt", kIncomeNetDetailed, {start, QStringLiteral("ALL"), QStringLiteral("C"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGross.rpt", kIncomeGrossSummary, {start, QStringLiteral("LB"), QStringLiteral("C"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGross.rpt", kIncomeGrossSummary, {start, QStringLiteral("ALL"), QStringLiteral("O"), end, QStringLiteral("N")}},
        // The income charges gathered a day at a time: each patient type, a revenue code, an item, one day.
        {"DailyRevenueCharges.rpt", kIncomeNetDetailed, {start, QStringLiteral("ALL"), QStringLiteral("A"), end, QStringLiteral("N")}},
        {"DailyRevenueCharges.rpt", kIncomeNetDetailed, {start, QStringLiteral("ALL"), QStringLiteral("I"), end, QStringLiteral("N")}},
        {"DailyRevenueCharges.rpt", kIncomeNetDetailed, {start, QStringLiteral("ALL"), QStringLiteral("O"), end, QStringLiteral("N")}},
        {"DailyRevenueCharges.rpt", kIncomeNetDetailed, {start, QStringLiteral("VT"), QStringLiteral("A"), end, QStringLiteral("N")}},
        {"DailyRevenueCharges.rpt", kIncomeNetDetailed, {busiest, QStringLiteral("ALL"), QStringLiteral("A"), busiest, QStringLiteral("N")}},
        {"DailyRevenueChargesOC.rpt", kIncomeNetDetailed, {start, QStringLiteral("ALL"), QStringLiteral("A"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesOC.rpt", kIncomeNetDetailed, {start, QStringLiteral("LB"), QStringLiteral("C"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesOC.rpt", kIncomeNetDetailed, {busiest, QStringLiteral("ALL"), QStringLiteral("I"), busiest, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGross.rpt", kIncomeGrossSummaryByCode, {start, QStringLiteral("ALL"), QStringLiteral("A"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGross.rpt", kIncomeGrossSummaryByCode, {start, QStringLiteral("ALL"), QStringLiteral("I"), end, item}},
        {"DailyRevenueChargesSummaryGross.rpt", kIncomeGrossSummaryByCode, {busiest, QStringLiteral("ALL"), QStringLiteral("C"), busiest, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGross_Acctng.rpt", kIncomeGrossSummaryAcctng, {start, QStringLiteral("ALL"), QStringLiteral("A"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGross_Acctng.rpt", kIncomeGrossSummaryAcctng, {start, QStringLiteral("ALL"), QStringLiteral("C"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGross_Acctng.rpt", kIncomeGrossSummaryAcctng, {start, QStringLiteral("LB"), QStringLiteral("O"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGross_Acctng.rpt", kIncomeGrossSummaryAcctng, {busiest, QStringLiteral("ALL"), QStringLiteral("I"), busiest, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGrossDispensed.rpt", kIncomeGrossSummaryDispensed, {start, QStringLiteral("ALL"), QStringLiteral("D"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGrossDispensed.rpt", kIncomeGrossSummaryDispensed, {start, QStringLiteral("ALL"), QStringLiteral("C"), end, QStringLiteral("N")}},
        {"DailyRevenueChargesSummaryGrossDispensed.rpt", kIncomeGrossSummaryDispensed, {start, QStringLiteral("ALL"), QStringLiteral("I"), end, item}},
        {"DailyRevenueChargesSummaryGrossDispensed.rpt", kIncomeGrossSummaryDispensed, {start, QStringLiteral("PH"), QStringLiteral("A"), end, QStringLiteral("Y")}},
        {"DailyRevenueChargesSummaryGrossDispensed.rpt", kIncomeGrossSummaryDispensed, {busiest, QStringLiteral("ALL"), QStringLiteral("I"), busiest, QStringLiteral("N")}},
        {"DailyCharges_Summary_Acctng.rpt", kDailyCharges, {start, QStringLiteral("All"), QStringLiteral("O"), end, QString(), QString()}},
        {"DailyCharges_Summary_Acctng.rpt", kDailyCharges, {busiest, QStringLiteral("All"), QStringLiteral("A"), busiest, QString(), QString()}},
        // Gathered a day at a time: a month, a day, a year (the doctors over 190,000 are a year's) and the
        // parameters that take another path.
        {"DailyDoctorsPerformance.rpt", kDoctorsSummaryWhole, {start, end, QString(), address, QString(), QString()}},
        {"DailyDoctorsPerformance.rpt", kDoctorsSummaryWhole, {oneDay, oneDay, QString(), address, QString(), QString()}},
        {"DailyDoctorsPerformanceDetailed.rpt", kDoctorsBreakdownWhole, {start, end, QString(), address, QString(), QString()}},
        {"DailyDoctorsPerformanceDetailed.rpt", kDoctorsBreakdownWhole, {oneDay, oneDay, QString(), address, QString(), QString()}},
        {"DoctorsPerformance190000Up.rpt", kDoctors190000Whole, {yearStart, end, QString(), address, QString(), QString()}},
        {"DoctorBusinessVolume.rpt", kBusinessVolumeWhole, {start, end, QStringLiteral("[ALL]"), address, address}},
        {"DoctorBusinessVolume.rpt", kBusinessVolumeWhole, {oneDay, oneDay, QStringLiteral("[ALL]"), address, address}},
        {"DoctorBusinessVolume.rpt", kBusinessVolumeWhole, {yearStart, end, requestingDoctor, address, address}},
        {"DoctorsPerformanceReport.rpt", kDoctorsIncomeWhole, {start, end, QStringLiteral("I"), address}},
        {"DoctorsPerformanceReport.rpt", kDoctorsIncomeWhole, {oneDay, oneDay, QStringLiteral("O"), address}},
        {"MonthlyDoctorSummary.rpt", kMonthlyDoctorsWhole, {start, end, QStringLiteral("I"), address}},
        {"MonthlyDoctorSummary.rpt", kMonthlyDoctorsWhole, {start, end, QStringLiteral("O"), address}},
        {"MonthlyDoctorSummary.rpt", kMonthlyDoctorsWhole, {oneDay, oneDay, QStringLiteral("I"), address}},
        {"MonthlyIncomeSummary.rpt", kMonthlyIncomeWhole, {start, end, QStringLiteral("I"), address}},
        {"MonthlyIncomeSummary.rpt", kMonthlyIncomeWhole, {start, end, QStringLiteral("O"), address}},
        {"MonthlyIncomeSummary.rpt", kMonthlyIncomeWhole, {oneDay, oneDay, QStringLiteral("I"), address}},
        {"DailyProration.rpt", kProrationWhole, {mmddyyyy(day), mmddyyyy(day), address}},
        {"DailyProration.rpt", kProrationWhole, {start, end, address}},
    };
    // Discharge notices of three admissions still in house, besides the generated ones.
    c.execute(db::Statement("insert into Station..tbNurseDischargeNotice (IDNum, HospNum, StationID, NoticeDate, Status)"
                            " select top 3 IDNum, HospNum, '', AdmDate, 'P' from Patient_Data..tbPatient"
                            " where DcrDate is null and IDNum not in (select IDNum from Station..tbNurseDischargeNotice)"
                            " order by IDNum"));
    // formerFolder holds each case's rewritten definition, replaced case by case; smallSteps holds
    // key-stepped files with their ranges shrunk.
    QTemporaryDir formerFolder, smallSteps;
    for (const Case &k : cases) {
        // The trace names the file and its first parameter, telling apart cases of one file.
        SCOPED_TRACE(std::string(k.file) + " " + k.parameters.value(0).toString().toStdString());
        const QString file = QString::fromLatin1(k.file);
        writeWithStatement(file, k.former, formerFolder);
        // The reference read supplies both the expected rows and the columns the report's read is
        // cut down to.
        const db::Recordset former = detail(formerFolder.path(), file, k.parameters, c);
        // Restricted to the reference's columns, so columns a stepped statement returns for
        // merging do not count.
        const QStringList now = rows(detail(QStringLiteral(REPORTS_FOLDER), file, k.parameters, c), &former);
        const QStringList before = rows(former);
        // A case without rows would pass the comparison whatever the report read.
        EXPECT_FALSE(before.isEmpty()) << "the hospital has rows for the case";
        // The same rows, values and order as the reference.
        EXPECT_EQ(now, before);
        // A file read by ranges of keys, in ranges of a few keys: many steps merged.
        QFile in(QDir(QStringLiteral(REPORTS_FOLDER)).filePath(file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
        QString text = QString::fromUtf8(in.readAll());
        // Matches a "keys:" line up to "by " and the number after it, the size of each key range.
        static const QRegularExpression keyRows(QStringLiteral("(\\nkeys: \\S+ \\S+ by )[0-9]+ "));
        if (text.contains(keyRows)) {
            // The number is replaced by 37, so the keys are read in many small ranges that must
            // merge into the same rows.
            text.replace(keyRows, QStringLiteral("\\1 37 "));
            QFile out(smallSteps.filePath(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
            out.write(text.toUtf8());
            out.close();
            EXPECT_EQ(rows(detail(smallSteps.path(), file, k.parameters, c), &former), before);
        }
    }
    // Daily Proration: each department's sales, and the bills' credits shared out among them whole.
    for (const QVariantList &period : {QVariantList{mmddyyyy(day), mmddyyyy(day), address}, QVariantList{start, end, address}}) {
        SCOPED_TRACE(period.value(0).toString().toStdString());
        const db::Recordset report = detail(QStringLiteral(REPORTS_FOLDER), QStringLiteral("DailyProration.rpt"), period, c);
        // kProration's two markers become ? and are bound in order, StartDate's first, with the
        // MM/dd/yyyy parameters read back as ISO dates.
        const db::Recordset sales = c.execute(db::Statement(QString::fromUtf8(kProration)
                                                                .replace(QStringLiteral("{?StartDate}"), QStringLiteral("?"))
                                                                .replace(QStringLiteral("{?EndDate}"), QStringLiteral("?")))
                                                  .arg(QDate::fromString(period.value(0).toString(), QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate))
                                                  .arg(QDate::fromString(period.value(1).toString(), QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate)));
        // More than one department, so the credits are really shared.
        ASSERT_GT(sales.recordCount(), 1);
        QStringList reportSales;
        db::Money shared;
        for (int r = 0; r < report.recordCount(); ++r) {
            // Each department's code and charges, and the credits of every department added into
            // shared.
            reportSales << report.stringAt(r, report.fieldIndex(QStringLiteral("RevenueID"))) + QLatin1Char('=') +
                               shown(report.valueAt(r, report.fieldIndex(QStringLiteral("Charges"))));
            shared += db::Money::fromVariant(report.valueAt(r, report.fieldIndex(QStringLiteral("Credits"))));
        }
        QStringList handSales;
        for (int r = 0; r < sales.recordCount(); ++r)
            handSales << sales.stringAt(r, 0) + QLatin1Char('=') + shown(sales.valueAt(r, 3));
        EXPECT_EQ(reportSales, handSales);
        // The credits of the period's bills that have sales: their sales less their kept balance.
        const db::Money credits = db::Money::fromVariant(
            c.execute(db::Statement("select IsNull(sum(S.Sales - B.Balance), 0) from (select L.IDNum, sum(L.Amount) as Sales"
                                    " from Patient_Data..tbPatient P inner join Billing..tbBillDailyBill L on L.IDNum = P.IDNum"
                                    " where P.BillingDate >= ? and P.BillingDate < DateAdd(day, 1, ?) and L.PatientType = 'I'"
                                    " and ((L.DrCr = 'D' and L.Lgrp = 'H') or (L.DrCr = 'P' and L.Lgrp = 'F'))"
                                    " and L.RevenueID not in ('RV', '99')"
                                    " and L.RefNum not in (select VoucherNum from Billing..tbBillRefundVoucher)"
                                    " group by L.IDNum having sum(L.Amount) > 0) S"
                                    " inner join Billing..vwBillBalance B on B.IDNum = S.IDNum and B.PatientType = 'I'")
                          .arg(QDate::fromString(period.value(0).toString(), QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate))
                          .arg(QDate::fromString(period.value(1).toString(), QStringLiteral("MM/dd/yyyy")).toString(Qt::ISODate)))
                .value(0));
        // Compared as texts so the money's own formatting decides equality.
        EXPECT_EQ(shared.toString(), credits.toString());
    }
    // As of the day before the ledger's first line nobody owes anything yet.
    writeWithStatement(QStringLiteral("PersonalAccountsWithBalances.rpt"), kPersonalAccounts, formerFolder);
    const QVariantList beforeFirst = {mmddyyyy(first.addDays(-1)), address};
    // Before the first line no stay has been admitted or charged, so both reads are empty.
    EXPECT_EQ(detail(QStringLiteral(REPORTS_FOLDER), QStringLiteral("PersonalAccountsWithBalances.rpt"), beforeFirst, c).recordCount(), 0);
    EXPECT_EQ(detail(formerFolder.path(), QStringLiteral("PersonalAccountsWithBalances.rpt"), beforeFirst, c).recordCount(), 0);
}

// Doctors, companies, patients and departments named as clerks write them: small particles, capitals
// and small letters, names that differ only in case. Every report read in steps prints the rows, groups
// and figures of its whole read, each group once with what its rows add up to.
TEST(ReportsOverAHospital, EverySteppedReportPrintsItsWholeReadForNamesInAnyCase)
{
    QTemporaryDir hospital;
    // A smaller generated hospital, with its own seed, in a temporary folder.
    datagen::generateHospitalData(hospital.path(), 3000, 23);
    const std::unique_ptr<db::Connection> connection = db::Connection::open(db::DatabaseSettings::embedded(hospital.path()));
    db::Connection &c = *connection;
    // Doctors renamed with small particles, and 1008 and 1009 with names equal but for letter
    // case, so groups keyed or sorted by name meet names that compare alike.
    const struct {
        const char *id, *last, *first;
    } doctors[] = {{"1012", "de Aguilar", "Teresita"}, {"1003", "dela Cruz", "Jose Miguel"}, {"1002", "del Rosario", "Maria"},
                   {"1005", "De Guzman", "Ramon"},     {"1008", "de Leon", "Liza"},          {"1009", "DE LEON", "LIZA"},
                   {"1015", "de la Peña", "Wilfredo"}};
    for (const auto &d : doctors)
        c.execute(db::Statement("update Build_File..tbCoDoctor set LastName = ?, FirstName = ? where DoctorID = ?").arg(d.last).arg(d.first).arg(d.id));
    // The month of the most ledger lines.
    const QDate busiest = c.execute(db::Statement("select top 1 convert(varchar(7), TransDate, 120) + '-01' from Billing..tbBillDailyBill"
                                                  " group by convert(varchar(7), TransDate, 120) order by count(*) desc, 1"))
                              .value(0)
                              .toDate();
    // The month with the most ledger lines, as its first day: the yyyy-mm of style 120 with "-01"
    // appended.
    ASSERT_TRUE(busiest.isValid());
    const QString start = mmddyyyy(busiest), end = mmddyyyy(busiest.addMonths(1).addDays(-1));
    // The same month as a half-open range of ISO dates for the statements written here.
    const QString from = busiest.toString(Qt::ISODate), to = busiest.addMonths(1).toString(Qt::ISODate);
    // The two accounts of the most admissions of the month named alike but for letter case, a third
    // with small particles.
    const db::Recordset accounts = c.execute(db::Statement("select top 3 AccountNum from Patient_Data..tbPatient where AdmDate >= ?"
                                                           " and AdmDate < ? and AccountNum <> '' group by AccountNum"
                                                           " order by count(*) desc, AccountNum")
                                                 .arg(from)
                                                 .arg(to));
    // Three accounts are needed, one for each company name below.
    ASSERT_EQ(accounts.recordCount(), 3);
    const char *const companies[] = {"deped Division of Tarlac", "DepEd Division of Tarlac", "de los Santos Health Plan"};
    // The first two names are equal but for case, the third has small particles.
    for (int k = 0; k < 3; ++k)
        c.execute(db::Statement("update Build_File..tbCoCompany set Company = ? where AccountNum = ?").arg(companies[k]).arg(accounts.stringAt(k, 0)));
    // Service patients, whose doctors' fees go to the resident fund: the stays of the month whose number ends in 5.
    writeAsAdmitted(hospital.path(),
                    db::Statement("update Patient_Data..tbPatient set PatientClass = 'S' where AdmDate >= ? and AdmDate < ? and IDNum like '%5'")
                        .arg(from)
                        .arg(to));
    // For patients whose HospNum ends in 1, 4 or 7, an all-capitals last name becomes the
    // mixed-case form given here.
    for (const char *last : {"dela Cruz", "de Leon", "de Guzman", "delos Santos"})
        c.execute(db::Statement("update Patient_Data..tbMaster set LastName = ? where LastName = ? and right(HospNum, 1) in ('1', '4', '7')")
                      .arg(last)
                      .arg(QString::fromLatin1(last).toUpper()));
    // Departments: one in small letters, two whose names differ only in case.
    c.execute(db::Statement("update Build_File..tbCoRevenueCode set Revenue = 'laboratory' where RevenueID = 'LB'"));
    c.execute(db::Statement("update Build_File..tbCoRevenueCode set Revenue = 'x-Ray' where RevenueID = 'US'"));

    QTemporaryDir whole, smallSteps;
    int stepped = 0;
    // Every definition of the report folder, by name.
    const QStringList files = QDir(QStringLiteral(REPORTS_FOLDER)).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QByteArray saved = qgetenv("BILLING_REPORTS_DIR");
        qputenv("BILLING_REPORTS_DIR", QByteArray(REPORTS_FOLDER));
        // Opened only to read the definition; the variable is restored straight after.
        const std::unique_ptr<reportengine::Report> report = reportengine::Report::open(file);
        qputenv("BILLING_REPORTS_DIR", saved);
        const reportengine::ReportDefinition &def = report->definition();
        // Only reports with a [steps] section are checked here.
        if (!def.steps.isSet())
            continue;
        ++stepped;
        // Read whole: days as one statement, keys as one range; read by keys in small ranges.
        if (def.steps.keyRows > 0) {
            QFile in(QDir(QStringLiteral(REPORTS_FOLDER)).filePath(file));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
            const QString text = QString::fromUtf8(in.readAll());
            static const QRegularExpression keyRows(QStringLiteral("(\\nkeys: \\S+ \\S+ by )[0-9]+ "));
            for (const auto &[dir, rows] : {std::pair{&whole, "1000000000"}, std::pair{&smallSteps, "37"}}) {
                QFile out(dir->filePath(file));
                ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Text));
                out.write(QString(text).replace(keyRows, QStringLiteral("\\1") + QLatin1String(rows) + u' ').toUtf8());
            }
        } else {
            // A day-stepped file loses its [steps] section for the whole read and is stepped from
            // the report folder itself.
            writeWithStatement(file, QString(), whole);
        }
        const QString stepsFolder = def.steps.keyRows > 0 ? smallSteps.path() : QStringLiteral(REPORTS_FOLDER);
        bool rows = false;
        // Each field's value by its name: the period, every code and account, in-patients and out-patients.
        QVector<QVariantList> fills(1);
        // With an EndDate field, dates take the month's first day and EndDate its last; without
        // one, every date takes the last day.
        const bool period = def.parameterIndex(QStringLiteral("EndDate")) >= 0;
        for (const reportengine::ParameterField &field : def.parameters) {
            QVariantList values;
            if (field.type == reportengine::FieldType::Date)
                values << (field.name == u"EndDate" || !period ? end : start);
            else if (field.type == reportengine::FieldType::Number)
                values << 0;
            else if (field.name == u"PatientType")
                values << QStringLiteral("I") << QStringLiteral("O");
            else if (field.name == u"RevenueCode")
                values << QStringLiteral("ALL");
            else if (field.name == u"DoctorID" || field.name == u"DiscountType")
                values << QStringLiteral("[ALL]");
            else if (field.name == u"AccountNum" || field.name == u"BusinessClass")
                values << QString();
            else if (field.name == u"Option")
                values << QStringLiteral("N");
            else
                values << QStringLiteral("Manila");
            QVector<QVariantList> next;
            for (const QVariantList &f : std::as_const(fills))
                for (const QVariant &v : values)
                    next.push_back(f + QVariantList{v});
            fills = next;
        }
        for (const QVariantList &values : std::as_const(fills)) {
            // parameterIndex gives -1 for a report without PatientType, and value(-1) an empty
            // text in the trace.
            SCOPED_TRACE((file + u' ' + values.value(def.parameterIndex(QStringLiteral("PatientType"))).toString()).toStdString());
            const reportengine::Document steps = filled(stepsFolder, file, values, c);
            const QStringList lines = printed(steps);
            // The stepped printing must match the whole one line by line; difference() shows where
            // they part.
            const QString parted = difference(lines, printed(filled(whole.path(), file, values, c)));
            EXPECT_TRUE(parted.isEmpty()) << parted.toStdString();
            // Each group must be printed once and its subtotals must be what its rows add up to.
            EXPECT_TRUE(groupFaults(steps).isEmpty()) << groupFaults(steps).join(u'\n').toStdString();
            // More than one printed line for any fill counts as the report having rows.
            rows = rows || lines.size() > 1;
        }
        EXPECT_TRUE(rows) << file.toStdString() << ": the hospital has rows for the report";
    }
    // Fewer than 30 stepped reports would mean the search above missed them.
    EXPECT_GE(stepped, 30) << "the reports read in steps were found";

    // The doctor renamed "de Aguilar": one group of the charges he requested, as the ledger has them.
    const reportengine::Document volume = filled(QStringLiteral(REPORTS_FOLDER), QStringLiteral("DoctorBusinessVolumeDetailed.rpt"),
                                                 {start, end, QStringLiteral("[ALL]"), QStringLiteral("Manila"), QStringLiteral("Manila")}, c);
    // The month's H sales requested by doctor 1012, summed straight from the ledger.
    const db::Money requested = db::Money::fromVariant(
        c.execute(db::Statement("select sum(B.Amount) from Billing..tbBillDailyBill B inner join Billing..vwBillLineKinds K on K.TransID = B.TransID"
                                " where B.RequestDocID = '1012' and K.Kind = 'Sale' and K.Lgrp = 'H' and B.TransDate >= ? and B.TransDate < ?")
                      .arg(from)
                      .arg(to))
            .value(0));
    // A zero sum would let the subtotal check pass with no rows.
    ASSERT_GT(requested, db::Money());
    QStringList aguilar;
    for (const QString &line : printed(volume))
        if (line.startsWith(QStringLiteral("subtotal Total DR. de Aguilar")))
            aguilar << line;
    // Exactly one subtotal for this doctor: the renamed particle name must not split or repeat the
    // group.
    ASSERT_EQ(aguilar.size(), 1) << aguilar.join(u'\n').toStdString();
    // The subtotal line ends with its last figure, which must equal the ledger's sum.
    EXPECT_TRUE(aguilar[0].endsWith(u' ' + requested.toString())) << aguilar[0].toStdString();
}

// A bill of a billion pesos, and one of 21,500,000.00 (where the credits times the sales first passed
// 64 bits), prorated to the centavo: each department's share is exactly its part of the bill's credits,
// the shares adding up to them.
TEST(ReportsOverAHospital, DailyProrationSharesABillionPesoBillToTheCentavo)
{
    // A demo database whose stays 260303 and 260304 receive the bills.
    testing_support::TestDatabase db(testing_support::TestDatabase::Content::Demo);
    db::Connection &c = db.connection();
    const struct {
        const char *idNum, *day;
        const char *sales[3];  // laboratory, x-ray, operating room
        const char *paid;
    } cases[] = {
        {"260303", "2026-03-20", {"333333333.33", "333333333.33", "333333333.34"}, "999999999.99"},
        {"260304", "2026-03-21", {"7166666.67", "7166666.66", "7166666.67"}, "21499999.99"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.idNum);
        // The sale lines follow this array, but the hand computation takes the codes in RevenueID
        // order (LB, OR, XR), the order of the statement's window.
        const char *const codes[] = {"LB", "XR", "OR"};
        for (int d = 0; d < 3; ++d)
            c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp,"
                                    " TransDate) select 'I', IDNum, HospNum, 'C99001BI', ?, ?, 'D', 'H', ? from Patient_Data..tbPatient"
                                    " where IDNum = ?")
                          .arg(codes[d])
                          .num(*db::Money::parse(QString::fromLatin1(k.sales[d])))
                          .arg(QStringLiteral("%1 08:00:00").arg(QLatin1String(k.day)))
                          .arg(k.idNum));
        // One payment an hour after the sales; with only these lines a stay's kept balance is the
        // sales less it, one centavo for the first case.
        c.execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp,"
                                " TransDate) select 'I', IDNum, HospNum, '990001', 'PY', ?, 'C', 'S', ? from Patient_Data..tbPatient"
                                " where IDNum = ?")
                      .num(*db::Money::parse(QString::fromLatin1(k.paid)))
                      .arg(QStringLiteral("%1 09:00:00").arg(QLatin1String(k.day)))
                      .arg(k.idNum));
        // The billing time puts the stay in that day's DailyProration.
        c.execute(db::Statement("update Patient_Data..tbPatient set BillingDate = ? where IDNum = ?")
                      .arg(QStringLiteral("%1 10:00:00").arg(QLatin1String(k.day)))
                      .arg(k.idNum));

        // By hand, in centavos: the stay's sales per code in code order, its credits (sales less the
        // kept balance), each code's share the credits prorated to the codes up to it less those before.
        const db::Recordset sales = c.execute(db::Statement("select RevenueID, sum(Amount) from Billing..vwBillLineKinds"
                                                            " where IDNum = ? and Kind = 'Sale' group by RevenueID order by RevenueID")
                                                  .arg(k.idNum));
        // units() divided by 100 gives centavos, so a Money unit is a hundredth of a centavo; sums
        // are taken in 128 bits.
        __int128 total = 0;
        for (int r = 0; r < sales.recordCount(); ++r)
            total += db::Money::fromVariant(sales.valueAt(r, 1)).units() / 100;
        const db::Money balance = db::Money::fromVariant(
            c.execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = ?").arg(k.idNum)).value(0));
        // Credits are the sales less the kept balance; with only these lines the first case gives
        // 99,999,999,999 centavos.
        const __int128 credits = total - balance.units() / 100;
        ASSERT_GT(credits, __int128(0));
        // Half up for positive values: (2cu + t) / 2t rounds c times u over t to the nearest
        // centavo, halves going up; with 21,500,000.00 of sales, 2cu already passes the 64-bit
        // range.
        auto prorated = [&](__int128 upTo) { return (2 * credits * upTo + total) / (2 * total); };  // both positive: half up
        QStringList expected;
        __int128 upTo = 0;
        for (int r = 0; r < sales.recordCount(); ++r) {
            const __int128 before = upTo;
            upTo += db::Money::fromVariant(sales.valueAt(r, 1)).units() / 100;
            // Each share is the proration through the code less the proration before it, turned
            // back into Money by multiplying by 100.
            expected << sales.stringAt(r, 0) + u'=' + db::Money::fromUnits(std::int64_t(prorated(upTo) - prorated(before)) * 100).toString();
        }
        const QString day = QDate::fromString(QString::fromLatin1(k.day), Qt::ISODate).toString(QStringLiteral("MM/dd/yyyy"));
        const db::Recordset report = detail(QStringLiteral(REPORTS_FOLDER), QStringLiteral("DailyProration.rpt"), {day, day, QStringLiteral("Manila")}, c);
        QStringList shares;
        db::Money shared;
        for (int r = 0; r < report.recordCount(); ++r) {
            const db::Money share = db::Money::fromVariant(report.valueAt(r, report.fieldIndex(QStringLiteral("Credits"))));
            shares << report.stringAt(r, report.fieldIndex(QStringLiteral("RevenueID"))) + u'=' + share.toString();
            shared += share;
        }
        // The report orders by department name, so both lists are compared sorted by text.
        std::sort(shares.begin(), shares.end());
        EXPECT_EQ(shares, expected);
        // The shares must add up to the credits to the centavo.
        EXPECT_EQ(shared.units() / 100, std::int64_t(credits));
    }
}
