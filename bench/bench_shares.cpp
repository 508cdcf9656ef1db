// The HMO/company shares in a hospital-size database: what reads them, called by name through the
// program's connection (so it measures whatever the database objects are when it runs), against
// hand-written SQL stepped straight on SQLite over the same rows: the share view of the largest stay
// with shares, the share windows' load (with the ledger's PhilHealth and with the estimate), the
// closing's check, the preparation of the HMO statements (the tabular statement of the primary
// account and of the second HMO), the detailed HMO statement, and the LOA Monitoring Report for a day
// and a month, in-patients and out-patients. Goals: each about one stay within 2x of the hand-written SQL and under a second;
// the report for a month under 5 s. The hand-written side works the whole share rule (the doctors'
// fees, shares naming an item, the package deal's own split) and gives each case's rows, which are
// compared with the program's before anything is timed (checkRows): the run ends at a difference.
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into BENCH_SHARES_DB,
// default /tmp/billing-bench-shares-<patients>, and reused by later runs. The statements' preparation
// writes the prepared rows of its own user (BENCH) only.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"

#include <QApplication>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <tuple>
#include <map>

#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

db::Connection &connection() { return generatedHospitalConnection("BENCH_SHARES_DB", "shares"); }

// Finding the subjects reads the whole hospital once: not cut off by the time-out meant for a save.
QString single(const char *sql)
{
    const db::Connection::LongRead longRead(connection());
    return connection().execute(db::Statement(sql)).value(0).toString();
}

// The stay the benchmarks are about: the in-house stay with shares of a second HMO and a package
// deal with the most lines (the generator's largest stay with shares), and its second HMO.
struct Subjects {
    QString stay;
    QString secondHmo;
};

const Subjects &subjects()
{
    static const Subjects s = [] {
        Subjects s;
        s.stay = single("SELECT TOP 1 P.IDNum FROM Patient_Data..tbPatient P JOIN Patient_Data..tbPatient2 S ON S.IDNum = P.IDNum"
                        " JOIN Billing..tbBillBalance B ON B.IDNum = P.IDNum WHERE S.PackageID IS NOT NULL AND EXISTS (SELECT 1"
                        " FROM Billing..tbBillHMOCharges H WHERE H.IDNum = P.IDNum AND H.SecondaryAccount <> '') ORDER BY B.Lines DESC");
        s.secondHmo = connection()
                          .execute(db::Statement("SELECT TOP 1 SecondaryAccount FROM Billing..tbBillHMOCharges WHERE IDNum = ?"
                                                 " AND SecondaryAccount <> ''")
                                       .arg(s.stay))
                          .value(0)
                          .toString();
        std::printf("stay %s (%s lines, %s share rows), second HMO %s\n", qPrintable(s.stay),
                    qPrintable(connection().execute(db::Statement("SELECT Lines FROM Billing..tbBillBalance WHERE IDNum = ?").arg(s.stay)).value(0).toString()),
                    qPrintable(connection().execute(db::Statement("SELECT count(*) FROM Billing..tbBillHMOCharges WHERE IDNum = ?").arg(s.stay)).value(0).toString()),
                    qPrintable(s.secondHmo));
        return s;
    }();
    return s;
}

// A statement through the program's connection, every row read; a long one is not cut off by the
// time-out meant for a save.
qsizetype run(const db::Statement &statement)
{
    const db::Connection::LongRead longRead(connection());
    db::Recordset rs = connection().execute(statement);
    qsizetype cells = 0;
    for (; !rs.eof(); rs.moveNext())
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells += rs.value(c).isNull() ? 0 : 1;
    return cells;
}

// n / d (d > 0) to the nearest whole number, an exact half to the even one.
qint64 halfEven(__int128 n, __int128 d)
{
    __int128 q = n / d, r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1) != 0))
        ++q;
    return qint64(q);
}

// vat(units): the VAT in an amount that holds it (12/112), to the centavo; twenty(units): 20 % of an
// amount to the centavo; both in ten-thousandths, an exact half to the even cent.
void vatByHand(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    sqlite3_result_int64(context, halfEven(__int128(sqlite3_value_int64(argv[0])) * 12, 112 * 100) * 100);
}
void twentyByHand(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(context);
    sqlite3_result_int64(context, halfEven(__int128(sqlite3_value_int64(argv[0])) * 2, 1000) * 100);
}

// A hand-written statement on a connection of its own, opened as one would by hand, with the two
// roundings above.
sqlite3 *byHand()
{
    static sqlite3 *const db = [] {
        sqlite3 *db = openByHand(generatedHospital("BENCH_SHARES_DB", "shares"));
        sqlite3_create_function(db, "vat", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, vatByHand, nullptr, nullptr);
        sqlite3_create_function(db, "twenty", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, twentyByHand, nullptr, nullptr);
        return db;
    }();
    return db;
}
struct Raw : RawStatement {
    explicit Raw(const char *sql) : RawStatement(byHand(), sql) {}
};

// The share rule of one stay (?1) written by hand, in ten-thousandths: the stay's lines grouped once
// by code, item and the columns that say their kind (the few a package deal counts or a refund voucher
// posted moved to their kind); per hospital code what its discount (with the VAT exempted with it)
// and PhilHealth (its own credits, then its benefit category's, estimated within the category's actual
// charges or credited, in code order) leave of its charges outside the package deal, plus its part of
// what the deal leaves as one sale (the deal's negative lines and its discount over its own lines
// first, PhilHealth over its items first); per doctor's code what his share of the discount and his
// PhilHealth benefit leave of his fee (room, DoctorID the doctor). Then the shares of the window kind
// saved last, each line within what its code's (or its item's) charges hold and what the
// department's earlier lines left of its room (a doctor's his own), the primary's share before the
// second HMO's (saved), each account's 'HM' credits (got) against its shares in the order saved
// (shares: Due what it still owes of the share, Credited what the credits took). vat() and twenty()
// are the VAT in an amount and 20 % of it, to the centavo, an exact half to the even cent.
const char *const kShareRule = R"SQL(
WITH grp AS MATERIALIZED (
    -- The stay's lines per code, item and the columns that say their kind.
    SELECT RevenueID, ItemID, DrCr, Lgrp, PackageMarker, sum(CAST(round(Amount * 10000) AS INTEGER)) AS U
      FROM Billing.tbBillDailyBill WHERE IDNum = ?1
     GROUP BY RevenueID, ItemID, DrCr, Lgrp, PackageMarker
), moved AS MATERIALIZED (
    -- The lines the package deal counts and the lines a refund voucher posted, each once.
    SELECT b.RevenueID, b.ItemID, b.DrCr, b.Lgrp, b.PackageMarker, CAST(round(b.Amount * 10000) AS INTEGER) AS U,
           max(x.D) AS Dealt, max(x.V) AS Voucher
      FROM (SELECT b.TransID, 1 AS D, 0 AS V FROM Billing.tbPackage_Transaction t
              JOIN Billing.tbBillDailyBill b ON b.IDNum = ?1 AND b.RevenueID = t.RevenueID AND b.ItemID = t.ItemID AND +b.RefNum = t.RefNum
             WHERE t.IDNum = ?1 AND t.RevenueID <> ''
            UNION ALL
            SELECT b.TransID, 0, 1 FROM Billing.tbBillRefundVoucher v
              JOIN Billing.tbBillDailyBill b ON b.RefNum = v.VoucherNum AND b.IDNum = ?1
             WHERE v.IDNum = ?1 AND b.DrCr = 'D'
               AND (b.RevenueID IN ('RV', '99')
                    OR b.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END)) x
      JOIN Billing.tbBillDailyBill b ON b.TransID = x.TransID
     GROUP BY b.TransID
), kinds AS (
    SELECT RevenueID, ItemID, coalesce(DrCr, '') AS DrCr, coalesce(Lgrp, '') AS Lgrp, coalesce(PackageMarker, '') = 'PK' AS PK,
           (coalesce(PackageMarker, '') = 'PK' OR Dealt) AS Deal, Voucher, U
      FROM (SELECT RevenueID, ItemID, DrCr, Lgrp, PackageMarker, 0 AS Dealt, 0 AS Voucher, U FROM grp
            UNION ALL SELECT RevenueID, ItemID, DrCr, Lgrp, PackageMarker, 0, 0, -U FROM moved
            UNION ALL SELECT RevenueID, ItemID, DrCr, Lgrp, PackageMarker, Dealt, Voucher, U FROM moved)
), lines AS MATERIALIZED (
    SELECT RevenueID, ItemID,
           sum(CASE WHEN DrCr <> 'C' AND Lgrp <> 'S' AND NOT (Lgrp = 'H' AND Deal) THEN U ELSE 0 END) AS Charged,
           sum(CASE WHEN DrCr <> 'C' AND Lgrp = 'H' AND NOT Deal THEN U ELSE 0 END) AS Hospital,
           sum(CASE WHEN DrCr = 'D' AND Lgrp = 'H' AND RevenueID NOT IN ('RV', '99') AND NOT Voucher AND NOT Deal THEN U ELSE 0 END) AS SoldOut,
           sum(CASE WHEN DrCr <> 'C' AND Lgrp = 'H' AND Deal THEN U ELSE 0 END) AS Pack,
           max(DrCr <> 'C' AND Lgrp = 'H' AND PK) AS PackMarked,
           sum(CASE WHEN DrCr = 'D' AND Lgrp = 'H' AND RevenueID NOT IN ('RV', '99') AND NOT Voucher AND Deal THEN U ELSE 0 END) AS SoldPack,
           sum(CASE WHEN DrCr = 'C' THEN U ELSE 0 END) AS Credited,
           max(PK) AS Marked,
           sum(CASE WHEN DrCr <> 'C' AND Lgrp = 'F' THEN U ELSE 0 END) AS Fee,
           max(Lgrp = 'F') AS HasFee,
           sum(CASE WHEN DrCr = 'P' AND Lgrp = 'S' THEN U ELSE 0 END) AS PaidShare,
           sum(CASE WHEN DrCr = 'P' AND Lgrp = 'F' THEN U ELSE 0 END) AS PaidFee,
           max(DrCr = 'P' AND Lgrp = 'F') AS HasPaidFee,
           sum(CASE WHEN DrCr = 'D' AND Lgrp = 'H' THEN U ELSE 0 END) AS Debit,
           max(DrCr = 'D' AND Lgrp = 'H') AS HasDebit
      FROM kinds GROUP BY RevenueID, ItemID
), sc AS MATERIALIZED (
    SELECT RevenueID, Revenue, MedicareType, IsVATable FROM Billing.tbBillClosedRevenueCode WHERE IDNum = ?1
    UNION ALL
    SELECT r.RevenueID, r.Revenue, r.MedicareType, r.IsVATable FROM Build_File.tbCoRevenueCode r
     WHERE NOT EXISTS (SELECT 1 FROM Billing.tbBillClosedRevenueCode k WHERE k.IDNum = ?1 AND k.RevenueID = r.RevenueID)
), recorded AS MATERIALIZED (
    SELECT RevenueID, sum(CAST(round(Discount * 10000) AS INTEGER)) AS Units, max(Exempting) AS Exempting
      FROM (SELECT RevenueID, Discount, Discount <> 0 AS Exempting FROM Billing.tbBillSeniorDiscountDetails WHERE IDNum = ?1
            UNION ALL
            SELECT RevenueID, Discount, DiscountType = 'PW' AND Discount <> 0 FROM Billing.tbBillDiscountDetails WHERE IDNum = ?1)
     GROUP BY RevenueID
), stay AS MATERIALIZED (
    -- A senior citizen's or PWD's discount standing (its lines not all reversed), and a package deal.
    SELECT EXISTS (SELECT 1 FROM (SELECT RevenueID AS T, RefNum FROM Billing.tbBillDailyBill
                                   WHERE IDNum = ?1 AND DrCr = 'C' AND RevenueID IN ('CF', 'PW') AND Quantity > 0 AND Amount >= 0
                                  UNION SELECT DiscountType, RefNum FROM Billing.tbBillDiscountBasis
                                   WHERE IDNum = ?1 AND DiscountType IN ('CF', 'PW') AND RefNum <> '') s
                    WHERE EXISTS (SELECT 1 FROM Billing.tbBillDailyBill l WHERE l.IDNum = ?1 AND l.RefNum = s.RefNum
                                     AND ((l.RevenueID = s.T AND l.DrCr = 'C') OR (l.RevenueID = 'FD' AND l.DrCr = 'P')
                                          OR (l.RevenueID IN ('VT', '95', '96', '97', '98', '1A') AND l.DrCr = 'C'))
                                   GROUP BY l.RevenueID, l.ItemID, l.DrCr HAVING sum(l.Amount) <> 0)) AS Standing,
           EXISTS (SELECT 1 FROM lines WHERE Marked) OR EXISTS (SELECT 1 FROM Billing.tbPackage_Transaction
                                                                 WHERE IDNum = ?1 AND RevenueID <> '') AS Deal
), credits AS MATERIALIZED (
    SELECT ItemID, sum(Credited) AS Units FROM lines WHERE RevenueID = 'PC' GROUP BY ItemID
), own AS MATERIALIZED (
    -- Each code outside the deal: its discount (with the VAT exempted with it), category, own credits.
    SELECT c.RevenueID, c.Charged, c.Hospital, c.Sold, c.Gross, c.Debit, k.IsVATable AS VATable, k.MedicareType AS Category,
           CASE WHEN c.RevenueID = 'PK' AND s.Deal THEN 0
                ELSE coalesce(r.Units, 0) + CASE WHEN k.IsVATable = 1 AND r.Exempting AND s.Standing THEN vat(c.Sold) ELSE 0 END END AS Discount,
           max(coalesce(p.Units, 0), 0) AS Credited
      FROM (SELECT RevenueID, sum(Charged) AS Charged, sum(Hospital) AS Hospital, sum(SoldOut) AS Sold, sum(Charged + Pack) AS Gross,
                   CASE WHEN max(HasDebit) THEN sum(Debit) END AS Debit
              FROM lines GROUP BY RevenueID) c
     CROSS JOIN stay s
      LEFT JOIN recorded r ON r.RevenueID = c.RevenueID
      LEFT JOIN sc k ON k.RevenueID = c.RevenueID
      LEFT JOIN credits p ON p.ItemID = c.RevenueID
), departments AS MATERIALIZED (
    SELECT RevenueID, Category, Credited AS Own, max(0, Hospital - Discount - Credited) AS Rest
      FROM own WHERE Category IN ('1', '2', '3', '4') AND Hospital <> 0
), groups(Code, G) AS (VALUES ('1', 'RB'), ('2', 'DM'), ('3', 'XL'), ('4', 'OR')
), weights AS MATERIALIZED (
    SELECT g.Code, max(coalesce((SELECT sum(l.SoldPack) FROM lines l JOIN sc r ON r.RevenueID = l.RevenueID WHERE r.MedicareType = g.Code), 0), 0) AS W
      FROM groups g
), actual AS MATERIALIZED (
    -- PhilHealth's actual charges per category: what its codes sold outside the deal net of a senior
    -- citizen's or PWD's VAT and 20 %, and its part of the deal by the weight of its items.
    SELECT w.Code,
           coalesce((SELECT sum(x.B - CASE WHEN s.Standing THEN twenty(x.B) ELSE 0 END)
                       FROM (SELECT o.Sold - CASE WHEN s.Standing AND o.VATable = 1 THEN vat(o.Sold) ELSE 0 END AS B
                               FROM own o WHERE o.Category = w.Code) x), 0)
           + CASE WHEN t.W <= 0 THEN CASE WHEN w.Code = '3' THEN d.Net ELSE 0 END
                  WHEN w.W <= 0 THEN 0
                  ELSE CAST(round(d.Net * 1.0 * (t.W - (SELECT coalesce(sum(v.W), 0) FROM weights v WHERE v.Code > w.Code)) / t.W / 100.0) AS INTEGER) * 100
                       - CAST(round(d.Net * 1.0 * (t.W - (SELECT coalesce(sum(v.W), 0) FROM weights v WHERE v.Code >= w.Code)) / t.W / 100.0) AS INTEGER) * 100
                  END AS Units
      FROM weights w CROSS JOIN stay s
     CROSS JOIN (SELECT u.U - CASE WHEN s.Standing THEN vat(u.U) + twenty(u.U - vat(u.U)) ELSE 0 END AS Net
                   FROM (SELECT coalesce(sum(SoldPack), 0) AS U FROM lines) u, stay s) d
     CROSS JOIN (SELECT sum(W) AS W FROM weights) t
), category AS MATERIALIZED (
    SELECT g.Code, g.Estimate,
           max(0, max(coalesce(g.Estimate, 0),
                      coalesce((SELECT sum(p.Units) FROM credits p
                                 WHERE p.ItemID = g.G OR p.ItemID IN (SELECT r.RevenueID FROM sc r WHERE r.MedicareType = g.Code)), 0))
                  - coalesce((SELECT sum(d.Own) FROM departments d WHERE d.Category = g.Code), 0)) AS Pool,
           coalesce((SELECT sum(d.Rest) FROM departments d WHERE d.Category = g.Code), 0) AS Rest
      FROM (SELECT g.Code, g.G, (SELECT max(0, min(CAST(round(e.Benefit * 10000) AS INTEGER), a.Units))
                                   FROM Medicare.tbMedPHICEstimate e, actual a
                                  WHERE e.IDNum = ?1 AND e.DoctorID = '' AND e.BenefitGroup = g.G AND a.Code = g.Code) AS Estimate
              FROM groups g) g
), given AS MATERIALIZED (
    SELECT d.RevenueID, d.Own,
           max(0, min(d.Rest, c.Pool - (sum(d.Rest) OVER (PARTITION BY d.Category ORDER BY d.RevenueID ROWS UNBOUNDED PRECEDING) - d.Rest))) AS Share
      FROM departments d JOIN category c ON c.Code = d.Category
), package AS MATERIALIZED (
    -- The deal's codes: 0 its own 'PK' line, 1 its other own lines, 2 the items it counts.
    SELECT RevenueID, sum(Pack) AS Units, max(sum(Pack), 0) AS Pos,
           CASE WHEN RevenueID = 'PK' THEN 0 WHEN max(PackMarked) THEN 1 ELSE 2 END AS Kind
      FROM lines GROUP BY RevenueID HAVING sum(Pack) <> 0
), deal AS MATERIALIZED (
    SELECT t.Total, t.Negative,
           coalesce(r.Units, 0) + CASE WHEN r.Exempting AND s.Standing THEN vat((SELECT coalesce(sum(SoldPack), 0) FROM lines)) ELSE 0 END AS Discount,
           (SELECT coalesce(sum(max(0, Pool - Rest)), 0) FROM category) AS Left
      FROM (SELECT coalesce(sum(Units), 0) AS Total, coalesce(sum(max(-Units, 0)), 0) AS Negative FROM package) t
     CROSS JOIN stay s
      LEFT JOIN recorded r ON r.RevenueID = 'PK'
), capped AS MATERIALIZED (
    -- The deal's negative lines, then its discount, laid over its positive lines from its own line on.
    SELECT RevenueID, Kind, max(0, min(Start + Pos, Negative + Discount) - max(Start, Negative)) AS DiscountPart,
           Pos - max(0, min(Start + Pos, Negative) - Start) - max(0, min(Start + Pos, Negative + Discount) - max(Start, Negative)) AS Cap,
           min(max(0, Total - Discount), Left) AS PHIC
      FROM (SELECT RevenueID, Kind, Pos, sum(Pos) OVER (ORDER BY Kind, RevenueID ROWS UNBOUNDED PRECEDING) - Pos AS Start FROM package) p
     CROSS JOIN deal
), packaged AS MATERIALIZED (
    -- PhilHealth over what the discount leaves of the deal, its items first.
    SELECT RevenueID, DiscountPart, Cap,
           max(0, min(Cap, PHIC - (sum(Cap) OVER (ORDER BY Kind DESC, RevenueID ROWS UNBOUNDED PRECEDING) - Cap))) AS PHICPart
      FROM capped
), fees AS MATERIALIZED (
    -- Each doctor's codes: his charges, his fee (not his VAT line) and the VAT exempted on it.
    SELECT l.RevenueID, l.ItemID AS DoctorID, l.Charged + l.Pack AS Charged,
           CASE WHEN l.RevenueID <> 'VT' THEN l.Fee ELSE 0 END AS Fee, CASE WHEN l.RevenueID = 'VT' THEN l.Credited ELSE 0 END AS Vat
      FROM lines l
     WHERE l.ItemID IN (SELECT ItemID FROM lines WHERE HasFee AND ItemID <> '')
), doctor AS MATERIALIZED (
    -- His share of the discount ('FD'), and PhilHealth's benefit: the greater of his estimate (within
    -- his fee as PhilHealth counts it) and his credits.
    SELECT d.ItemID,
           (SELECT coalesce(sum(PaidShare), 0) FROM lines l WHERE l.RevenueID = 'FD' AND l.ItemID = d.ItemID) AS Shared,
           max(0, coalesce((SELECT max(0, min(CAST(round(e.Benefit * 10000) AS INTEGER),
                                              (SELECT CASE WHEN max(CASE WHEN l.RevenueID <> 'VT' THEN l.HasPaidFee ELSE 0 END)
                                                           THEN sum(CASE WHEN l.RevenueID = 'FD' THEN -(l.PaidFee + l.PaidShare)
                                                                         WHEN l.RevenueID <> 'VT' THEN l.PaidFee ELSE 0 END) ELSE 0 END
                                                 FROM lines l WHERE l.ItemID = d.ItemID)))
                              FROM Medicare.tbMedPHICEstimate e WHERE e.IDNum = ?1 AND e.BenefitGroup = 'PF' AND e.DoctorID = d.ItemID), 0),
                  coalesce((SELECT p.Units FROM credits p WHERE p.ItemID = d.ItemID), 0)) AS Benefit
      FROM (SELECT DISTINCT ItemID FROM lines WHERE HasFee AND ItemID <> '') d
), feeRooms AS MATERIALIZED (
    -- His discount, then PhilHealth, over his codes in their order; his VAT line its exempted VAT.
    SELECT RevenueID, DoctorID, Charged, Discount,
           CASE WHEN RevenueID = 'VT' THEN 0
                ELSE max(0, min(max(0, Fee - Discount), Benefit - coalesce(sum(CASE WHEN RevenueID = 'VT' THEN 0 ELSE max(0, Fee - Discount) END)
                     OVER (PARTITION BY DoctorID ORDER BY RevenueID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))) END AS PHIC
      FROM (SELECT f.RevenueID, f.DoctorID, f.Charged, f.Fee, x.Benefit,
                   CASE WHEN f.RevenueID = 'VT' THEN f.Vat
                        ELSE max(0, min(f.Fee, x.Shared - coalesce(sum(CASE WHEN f.RevenueID = 'VT' THEN 0 ELSE max(f.Fee, 0) END)
                             OVER (PARTITION BY f.DoctorID ORDER BY f.RevenueID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))) END AS Discount
              FROM fees f JOIN doctor x ON x.ItemID = f.DoctorID)
), room AS MATERIALIZED (
    -- What each department (a hospital code, DoctorID ''; a doctor's code) leaves for the shares.
    SELECT o.RevenueID, '' AS DoctorID, o.Gross, o.Charged AS Charges, o.Debit, c.Estimate,
           o.Discount + coalesce(k.DiscountPart, 0) AS Discount,
           CASE WHEN o.Category IN ('1', '2', '3', '4') THEN coalesce(g.Own, 0) + coalesce(g.Share, 0) ELSE o.Credited END
               + coalesce(k.PHICPart, 0) AS PHIC,
           max(0, o.Charged - o.Discount - CASE WHEN o.Category IN ('1', '2', '3', '4') THEN coalesce(g.Own, 0) + coalesce(g.Share, 0) ELSE o.Credited END)
               + coalesce(k.Cap - k.PHICPart, 0) AS Room
      FROM own o
      LEFT JOIN given g ON g.RevenueID = o.RevenueID
      LEFT JOIN packaged k ON k.RevenueID = o.RevenueID
      LEFT JOIN category c ON c.Code = o.Category
    UNION ALL
    SELECT RevenueID, DoctorID, Charged, Charged, NULL, NULL, Discount, PHIC, max(0, Charged - Discount - PHIC) FROM feeRooms
), stored AS MATERIALIZED (
    -- The shares the window kind saved last: a doctor's fee line is his (Part 'F'); a hospital line
    -- its code's charges, or its item's when it names one.
    SELECT h.LineID, h.Detailed, h.RevenueID, h.ItemID, h.PrimaryAccount, h.SecondaryAccount, h.PrimaryAmount, h.SecondaryAmount,
           CASE WHEN h.ItemID <> '' AND EXISTS (SELECT 1 FROM feeRooms f WHERE f.DoctorID = h.ItemID) THEN 'F' ELSE 'H' END AS Part
      FROM Billing.tbBillHMOCharges h
     WHERE h.IDNum = ?1 AND h.Detailed = (SELECT x.Detailed FROM Billing.tbBillHMOCharges x WHERE x.IDNum = ?1 ORDER BY x.LineID DESC LIMIT 1)
), claimed AS (
    SELECT s.*, r.Room,
           max(0, min(CAST(round(s.PrimaryAmount * 10000) AS INTEGER), s.Charge)) AS P,
           max(0, min(CAST(round(s.SecondaryAmount * 10000) AS INTEGER), s.Charge - max(0, min(CAST(round(s.PrimaryAmount * 10000) AS INTEGER), s.Charge)))) AS S
      FROM (SELECT s.*, CASE WHEN s.Part = 'H' AND s.ItemID <> ''
                             THEN (SELECT coalesce(sum(CAST(round(l.Amount * 10000) AS INTEGER)), 0) FROM Billing.tbBillDailyBill l
                                    WHERE l.IDNum = ?1 AND l.RevenueID = s.RevenueID AND l.ItemID = s.ItemID AND l.DrCr <> 'C' AND l.Lgrp <> 'S')
                             ELSE coalesce((SELECT r.Gross FROM room r WHERE r.RevenueID = s.RevenueID AND r.DoctorID = s.ItemID), 0) END AS Charge
              FROM stored s) s
      LEFT JOIN room r ON r.RevenueID = s.RevenueID AND r.DoctorID = CASE WHEN s.Part = 'F' THEN s.ItemID ELSE '' END
), fitted AS (
    -- The line's claims within what the department's earlier lines left of its room (a doctor's his own).
    SELECT c.*, max(0, min(c.P + c.S, coalesce(c.Room, 0) - coalesce(CASE WHEN c.Part = 'F'
                THEN sum(c.P + c.S) OVER (PARTITION BY c.RevenueID, c.ItemID ORDER BY c.LineID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING)
                ELSE sum(c.P + c.S) OVER (PARTITION BY c.RevenueID ORDER BY c.LineID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING) END, 0))) AS Avail
      FROM claimed c
), saved AS MATERIALIZED (
    SELECT LineID, Detailed, RevenueID, ItemID, Part, Charge, 1 AS Slot, PrimaryAccount AS Account, min(P, Avail) AS Share,
           CAST(round(PrimaryAmount * 10000) AS INTEGER) AS Units
      FROM fitted WHERE PrimaryAmount > 0
    UNION ALL
    SELECT LineID, Detailed, RevenueID, ItemID, Part, Charge, 2, SecondaryAccount, max(0, min(S, Avail - min(P, Avail))),
           CAST(round(SecondaryAmount * 10000) AS INTEGER)
      FROM fitted WHERE SecondaryAmount > 0
), got AS MATERIALIZED (
    -- What the ledger credited each account the shares name ('HM', and a remittance allocated to the
    -- stay under an account: 'HM801' less its corrections 'HA801'): the second HMO under its own
    -- account; the primary under its account, the stay's, or none, but for a second HMO's.
    SELECT a.Slot, a.Account,
           (SELECT coalesce(sum(CAST(round(l.Amount * 10000) AS INTEGER)), 0) FROM Billing.tbBillDailyBill l
             WHERE l.IDNum = ?1
               AND ((l.RevenueID = 'HM' AND l.DrCr = 'C' AND l.Lgrp <> 'S')
                    OR (l.RevenueID IN ('HM801', 'HA801') AND l.Lgrp = 'S' AND coalesce(l.AccountNum, '') <> ''))
               AND CASE a.Slot WHEN 1 THEN NOT EXISTS (SELECT 1 FROM Billing.tbBillHMOCharges z WHERE z.IDNum = ?1 AND z.SecondaryAccount <> ''
                                                           AND z.SecondaryAccount = l.AccountNum AND z.SecondaryAccount <> a.Account)
                                           AND (coalesce(l.AccountNum, '') = '' OR l.AccountNum = coalesce(nullif(a.Account, ''),
                                                (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = ?1),
                                                (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?1), l.AccountNum))
                               ELSE a.Account <> '' AND l.AccountNum = a.Account END) AS Units
      FROM (SELECT DISTINCT Slot, Account FROM saved) a
), shares AS MATERIALIZED (
    -- Each share, what its account was credited, and what the account still owes on it (its credits
    -- against its shares in the order saved); Credited what of the share the credits took.
    SELECT s.*, g.Units AS Got,
           max(0, min(s.Share, sum(s.Share) OVER (PARTITION BY s.Slot ORDER BY s.LineID ROWS UNBOUNDED PRECEDING) - g.Units)) AS Due,
           s.Share - max(0, min(s.Share, sum(s.Share) OVER (PARTITION BY s.Slot ORDER BY s.LineID ROWS UNBOUNDED PRECEDING) - g.Units)) AS Credited
      FROM saved s JOIN got g ON g.Slot = s.Slot AND g.Account = s.Account
))SQL";

// The hand-written statements: the rule above and what reads it.
std::string withRule(const char *tail) { return std::string(kShareRule) + tail; }

// A row's cells in one form: a column whose kind (its letter in `kinds`, 'n' past its end) is 't' as
// text, every other in ten-thousandths (NULL as "NULL"), joined by '|'.
bool textColumn(const char *kinds, int c) { return c < int(std::strlen(kinds)) && kinds[c] == 't'; }

// The rows of a hand-written statement bound to texts, in that form; sorted when asked.
QStringList handWrittenRows(const std::string &sql, const QStringList &arguments, const char *kinds, bool sorted)
{
    // Each statement prepared once (a statement of the whole rule takes long to prepare).
    static std::map<std::string, sqlite3_stmt *> prepared;
    sqlite3_stmt *&st = prepared[sql];
    if (!st && sqlite3_prepare_v3(byHand(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(byHand()));
        std::exit(1);
    }
    sqlite3_reset(st);
    for (int k = 0; k < arguments.size(); ++k) {
        const QByteArray utf8 = arguments[k].toUtf8();
        sqlite3_bind_text(st, k + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    QStringList rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            cells << (sqlite3_column_type(st, c) == SQLITE_NULL ? QStringLiteral("NULL")
                      : textColumn(kinds, c) ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)))
                                             : QString::number(std::llround(sqlite3_column_double(st, c) * 10000)));
        rows << cells.join(QLatin1Char('|'));
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(byHand()));
        std::exit(1);
    }
    if (sorted)
        rows.sort();
    return rows;
}

// The rows of a result of the program in the same form; sorted when asked.
QStringList programRows(const db::Recordset &rs, const char *kinds, bool sorted)
{
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells << (rs.valueAt(r, c).isNull() ? QStringLiteral("NULL")
                      : textColumn(kinds, c)    ? rs.stringAt(r, c)
                                                : QString::number(db::Money::fromVariant(rs.valueAt(r, c)).units()));
        rows << cells.join(QLatin1Char('|'));
    }
    if (sorted)
        rows.sort();
    return rows;
}

// The program's rows of a statement on the stay, in that form, in its order.
QStringList programRows(const db::Statement &statement, const char *kinds)
{
    const db::Connection::LongRead longRead(connection());
    return programRows(connection().execute(statement), kinds, false);
}

// The benchmark run on, and timed only after, the hand-written rows are the program's: the run ends
// (exit status 2) naming the case and printing both sets of rows when they differ.
void sameRows(const char *what, const QStringList &ours, const QStringList &byHand)
{
    if (ours == byHand)
        return;
    std::fprintf(stderr, "%s: the hand-written rows are not the program's.\nThe program's (%lld):\n", what, qint64(ours.size()));
    for (const QString &row : ours)
        std::fprintf(stderr, "  %s\n", qPrintable(row));
    std::fprintf(stderr, "By hand (%lld):\n", qint64(byHand.size()));
    for (const QString &row : byHand)
        std::fprintf(stderr, "  %s\n", qPrintable(row));
    std::exit(2);
}

// The share view's rows by hand: per share line and account its line's charges (the code's, the
// package deal's lines among them; a doctor's under the code; an item's own), the share, what the
// ledger credited the account, and what the bill still owes of the share (what the account still
// owes of it, within the kept balance, the primary's lines first, in the order saved).
const char *const kRawShareView =
    ", balance AS (SELECT sum(ChargeUnits - CreditUnits) AS U FROM Billing.tbBillBalance WHERE IDNum = ?1)"
    " SELECT s.Detailed, s.LineID, s.Slot, s.Account, s.RevenueID, s.ItemID, s.Part, s.Charge / 10000.0, s.Share / 10000.0, s.Got / 10000.0,"
    " max(0, min(s.Due, coalesce((SELECT U FROM balance), 0)"
    " - coalesce(sum(s.Due) OVER (ORDER BY s.Slot, s.LineID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))) / 10000.0"
    " FROM shares s ORDER BY s.Slot, s.LineID";
const char *const kShareViewKinds = "nnntttt";

// The share view's rows of a stay as the program gives them.
QStringList programShares(const QString &stay)
{
    return programRows(db::Statement("SELECT Detailed, LineID, Slot, AccountNum, RevenueID, ItemID, Part, Charges, Share, Credited, Owed"
                                     " FROM Billing..vwBillHMOShares WHERE IDNum = ? ORDER BY Slot, LineID")
                           .arg(stay),
                       kShareViewKinds);
}

// Each of ours is called once before it is timed, so that its statements are prepared, as the
// hand-written side's statement is before its runs.
void ShareView(benchmark::State &state)
{
    const Subjects &s = subjects();
    run(db::Statement("SELECT * FROM Billing..vwBillHMOShares WHERE IDNum = ?").arg(s.stay));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(db::Statement("SELECT * FROM Billing..vwBillHMOShares WHERE IDNum = ?").arg(s.stay)));
}

void RawShareView(benchmark::State &state)
{
    const std::string sql = withRule(kRawShareView);
    Raw raw(sql.c_str());
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({s.stay}));
    state.counters["rows"] = double(raw.rows());
}

// The share windows' hospital rows by hand, as sp_BILLING_LoadHospCharges_Columns gives them: per code
// with debit lines its category, what the discount and PhilHealth take of it, its debit lines, each
// HMO's group-window share; and per category with such a code its benefit row (TransType '1'): the
// greater of the PhilHealth deduction booked under its group and its estimate as the rule capped it,
// or with `estimated` the estimate alone (a category with none no row).
std::string rawWindow(bool estimated)
{
    return withRule(estimated ? ", benefit AS (SELECT c.MedicareType AS Category, sum(c.Estimate) AS U FROM (SELECT DISTINCT k.MedicareType, r.Estimate"
                                "  FROM room r JOIN sc k ON k.RevenueID = r.RevenueID WHERE r.DoctorID = '' AND r.Estimate IS NOT NULL) c GROUP BY 1),"
                              : ", deduction AS (SELECT CASE l.ItemID WHEN 'RB' THEN '1' WHEN 'DM' THEN '2' WHEN 'XL' THEN '3' ELSE '4' END AS Category,"
                                "  CAST(round(l.Amount * 10000) AS INTEGER) AS U FROM Billing.tbBillDailyBill l JOIN room r ON r.DoctorID = ''"
                                "  AND l.IDNum = ?1 AND l.RevenueID = r.RevenueID AND l.ItemID IN ('RB', 'DM', 'XL', 'OR') WHERE l.DrCr = 'C' AND l.Lgrp = 'D'),"
                                " benefit AS (SELECT Category, max(sum(B), sum(E)) AS U FROM (SELECT Category, U AS B, 0 AS E FROM deduction"
                                "  UNION ALL SELECT DISTINCT k.MedicareType, 0, r.Estimate FROM room r JOIN sc k ON k.RevenueID = r.RevenueID"
                                "  WHERE r.DoctorID = '' AND r.Estimate IS NOT NULL) GROUP BY Category),")
        + " detail AS (SELECT k.MedicareType, r.RevenueID, coalesce(k.Revenue, r.RevenueID) AS Description, r.Debit, r.Discount, r.PHIC,"
          "  coalesce((SELECT sum(x.Share) FROM shares x WHERE x.Detailed = 0 AND x.Slot = 1 AND x.RevenueID = r.RevenueID AND x.ItemID = ''), 0) AS H1,"
          "  coalesce((SELECT sum(x.Share) FROM shares x WHERE x.Detailed = 0 AND x.Slot = 2 AND x.RevenueID = r.RevenueID AND x.ItemID = ''), 0) AS H2"
          "  FROM room r LEFT JOIN sc k ON k.RevenueID = r.RevenueID WHERE r.DoctorID = '' AND r.Debit IS NOT NULL)"
          " SELECT * FROM (SELECT MedicareType, '0' AS TransType, PHIC / 10000.0, RevenueID, Description, Debit / 10000.0, Discount / 10000.0,"
          "  H1 / 10000.0, H2 / 10000.0, '', 'D', 'H' FROM detail"
          "  UNION ALL SELECT b.Category, '1', b.U / 10000.0, '', '', 0, 0, 0, 0, '', '', '' FROM benefit b"
          "  WHERE b.Category IN (SELECT MedicareType FROM detail))"
          " ORDER BY CASE WHEN MedicareType IN ('1', '2', '3', '4') THEN 0 ELSE 1 END, ifnull(MedicareType, ''), TransType DESC, RevenueID";
}
const char *const kWindowKinds = "ttnttnnnnttt";

void ShareWindowLoad(benchmark::State &state)
{
    const Subjects &s = subjects();
    run(db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns ?").arg(s.stay));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns ?").arg(s.stay)));
}
void ShareWindowLoadEstimatedPHIC(benchmark::State &state)
{
    const Subjects &s = subjects();
    run(db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC ?").arg(s.stay));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC ?").arg(s.stay)));
}
void rawShareWindowLoad(benchmark::State &state, bool estimated)
{
    const std::string sql = rawWindow(estimated);
    Raw raw(sql.c_str());
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({s.stay}));
    state.counters["rows"] = double(raw.rows());
}
void RawShareWindowLoad(benchmark::State &state) { rawShareWindowLoad(state, false); }
void RawShareWindowLoadEstimatedPHIC(benchmark::State &state) { rawShareWindowLoad(state, true); }

// The closing's check by hand, as fn_SplitAboveBill gives it for a stay with no split over company
// accounts (the stays with shares; one with a split is not compared): the first department (code,
// then doctor) whose shares of a window kind, every account's as saved, are more than its room.
const char *const kRawClosingCheck =
    " SELECT (SELECT 'The HMO/Comp share of department ' || h.RevenueID || ' (' || CASE WHEN h.Units <= -50 THEN '-' ELSE '' END"
    "  || printf('%,d', (abs(h.Units) + 50) / 10000) || '.' || printf('%02d', (abs(h.Units) + 50) / 100 % 100)"
    "  || ') is more than what the discount and PhilHealth leave of its charges ('"
    "  || CASE WHEN h.Room <= -50 THEN '-' ELSE '' END || printf('%,d', (abs(h.Room) + 50) / 10000) || '.' || printf('%02d', (abs(h.Room) + 50) / 100 % 100)"
    "  || '). Save the HMO/Comp shares again before closing the bill.'"
    "  FROM (SELECT s.RevenueID, s.DoctorID, s.Units, coalesce(r.Room, 0) AS Room"
    "        FROM (SELECT h.RevenueID, h.Detailed, CASE WHEN h.ItemID <> '' AND EXISTS (SELECT 1 FROM lines l WHERE l.ItemID = h.ItemID AND l.HasFee)"
    "              THEN h.ItemID ELSE '' END AS DoctorID, sum(CAST(round((h.PrimaryAmount + h.SecondaryAmount) * 10000) AS INTEGER)) AS Units"
    "              FROM Billing.tbBillHMOCharges h WHERE h.IDNum = ?1 GROUP BY 1, 2, 3) s"
    "        LEFT JOIN room r ON r.RevenueID = s.RevenueID AND r.DoctorID = s.DoctorID) h"
    "  WHERE h.Units > h.Room ORDER BY h.RevenueID, h.DoctorID LIMIT 1) AS Refusal";

// The tabular statement's rows by hand (?2 the account asked, '' the bill's own): the stay's lines
// grouped once by part, kind and code or doctor (a refund voucher's lines and the refund codes are
// given back; a credit naming a doctor of the stay is his), each charge group's HMO/Comp what the
// account's shares still owe on it (the share rule above), its 'HM' credits on the 'HM' row, and
// every other company's credits and owed shares on a row of its own.
#define RAW_STATEMENT \
    " , asked AS (SELECT CASE WHEN ?2 <> '' AND EXISTS (SELECT 1 FROM saved WHERE Slot = 2 AND Account = ?2) THEN 2 ELSE 1 END AS Slot," \
    "        coalesce((SELECT Account FROM saved WHERE Slot = 1 AND Account <> '' ORDER BY LineID LIMIT 1)," \
    "                 (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = ?1), (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?1), '') AS PrimaryAccount)," \
    " acct AS (SELECT o.Slot, o.PrimaryAccount, CASE WHEN o.Slot = 2 THEN ?2 ELSE o.PrimaryAccount END AS Account FROM asked o)," \
    " doctors AS (SELECT DISTINCT ItemID FROM Billing.tbBillDailyBill WHERE IDNum = ?1 AND Lgrp = 'F')," \
    " vouchers AS (SELECT VoucherNum FROM Billing.tbBillRefundVoucher WHERE IDNum = ?1)," \
    " ln AS (SELECT b.RevenueID, b.ItemID, b.AccountNum, b.DrCr, b.Lgrp, CAST(round(b.Amount * 10000) AS INTEGER) AS U," \
    "          b.RevenueID IN ('RV', '99') OR b.RefNum IN vouchers AS Refund," \
    "          b.Lgrp = 'F' OR (b.Lgrp = 'S' AND b.DrCr = 'P') OR (b.DrCr = 'C' AND b.ItemID <> '' AND b.ItemID IN doctors) AS Doctor" \
    "          FROM Billing.tbBillDailyBill b WHERE b.IDNum = ?1)," \
    " k AS (SELECT RevenueID, ItemID, AccountNum, Doctor, CASE WHEN Refund THEN -U ELSE U END AS A," \
    "          CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -U ELSE U END AS Due," \
    "          CASE WHEN Refund OR (RevenueID <> 'FD' AND Lgrp = 'S') THEN 'P' WHEN RevenueID = 'FD' THEN 'D' WHEN DrCr <> 'C' THEN 'G'" \
    "               WHEN RevenueID = 'PC' THEN 'C' WHEN RevenueID = 'HM' THEN 'M' ELSE 'D' END AS K FROM ln)," \
    " rows AS (SELECT CASE WHEN Doctor THEN 'F' WHEN K = 'G' THEN 'H' WHEN K = 'P' THEN 'S' ELSE 'C' END AS Kind," \
    "          CASE WHEN Doctor THEN '' ELSE RevenueID END AS RevenueID, CASE WHEN Doctor THEN ItemID ELSE '' END AS ItemID," \
    "          sum(CASE WHEN K = 'G' THEN A ELSE 0 END) AS Gross, sum(CASE WHEN K = 'D' THEN A ELSE 0 END) AS Discount," \
    "          sum(CASE WHEN K = 'C' THEN A ELSE 0 END) AS PHIC, sum(CASE WHEN K = 'M' THEN A ELSE 0 END) AS HMO," \
    "          sum(CASE WHEN K = 'P' THEN A ELSE 0 END) AS Payment, sum(Due) AS Due" \
    "          FROM k GROUP BY 1, 2, 3)," \
    " owed AS (SELECT s.RevenueID, sum(s.Share - s.Credited) AS U FROM shares s, acct a WHERE s.Slot = a.Slot GROUP BY s.RevenueID)," \
    " hmc AS (SELECT CASE WHEN k.AccountNum = '' THEN a.PrimaryAccount ELSE k.AccountNum END AS Account, k.A FROM k, acct a" \
    "          WHERE k.RevenueID = 'HM' AND k.K = 'M' AND NOT k.Doctor)," \
    " others AS (SELECT Account, sum(A) AS U FROM (SELECT Account, A FROM hmc UNION ALL" \
    "          SELECT CASE WHEN s.Slot = 1 AND s.Account = '' THEN a.PrimaryAccount ELSE s.Account END, s.Share - s.Credited FROM shares s, acct a WHERE s.Slot <> a.Slot)" \
    "          WHERE Account <> (SELECT Account FROM acct) GROUP BY Account HAVING sum(A) <> 0)" \
    " SELECT r.Kind, CASE WHEN r.Kind = 'F' THEN coalesce(d.LastName || ', ' || d.FirstName || ' ' || d.MiddleName, 'PROFESSIONAL FEE ' || r.ItemID)" \
    "        ELSE coalesce(c.Revenue, r.RevenueID) END AS Description, r.Gross / 10000.0, r.Discount / 10000.0, r.PHIC / 10000.0," \
    "        CASE WHEN r.Kind = 'C' AND r.RevenueID = 'HM' THEN coalesce((SELECT sum(A) FROM hmc WHERE Account = (SELECT Account FROM acct)), 0)" \
    "             ELSE r.HMO + coalesce(o.U, 0) END / 10000.0, r.Payment / 10000.0," \
    "        CASE WHEN r.Kind = 'C' AND r.RevenueID = 'HM' THEN r.Due + r.HMO - coalesce((SELECT sum(A) FROM hmc WHERE Account = (SELECT Account FROM acct)), 0)" \
    "             ELSE r.Due - coalesce(o.U, 0) END / 10000.0" \
    "   FROM rows r LEFT JOIN owed o ON r.Kind = 'H' AND o.RevenueID = r.RevenueID" \
    "   LEFT JOIN Build_File.tbCoRevenueCode c ON c.RevenueID = CASE WHEN r.Kind = 'C' AND r.RevenueID = 'VT' THEN 'VE' ELSE r.RevenueID END" \
    "   LEFT JOIN Build_File.tbCoDoctor d ON r.Kind = 'F' AND d.DoctorID = r.ItemID" \
    " UNION ALL" \
    " SELECT 'C', coalesce((SELECT Revenue FROM Build_File.tbCoRevenueCode WHERE RevenueID = 'HM'), 'HMO / COMPANY SHARE') || ' - ' || coalesce(co.Company, x.Account), 0, 0, 0, x.U / 10000.0, 0, -x.U / 10000.0" \
    "   FROM others x LEFT JOIN Build_File.tbCoCompany co ON co.AccountNum = x.Account"

void ClosingCheck(benchmark::State &state)
{
    const Subjects &s = subjects();
    run(db::Statement("SELECT fn_SplitAboveBill(?) AS Refusal").arg(s.stay));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(db::Statement("SELECT fn_SplitAboveBill(?) AS Refusal").arg(s.stay)));
}
void RawClosingCheck(benchmark::State &state)
{
    const std::string sql = withRule(kRawClosingCheck);
    Raw raw(sql.c_str());
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({s.stay}));
}

// The tabular statement's preparation (the primary account's, and the second HMO's).
void TabularStatement(benchmark::State &state)
{
    const Subjects &s = subjects();
    run(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg(s.stay).arg(QString()).arg("N").arg("BENCH"));
    for (auto _ : state)
        run(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg(s.stay).arg(QString()).arg("N").arg("BENCH"));
}
void SecondHmoStatement(benchmark::State &state)
{
    const Subjects &s = subjects();
    run(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg(s.stay).arg(s.secondHmo).arg("N").arg("BENCH"));
    for (auto _ : state)
        run(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg(s.stay).arg(s.secondHmo).arg("N").arg("BENCH"));
}

// The rows of a statement of the account ('' the bill's own), each its kind, caption and amounts in
// ten-thousandths, sorted: as the program prepares them, and as the hand-written statement gives them.
QStringList preparedStatement(const QString &account)
{
    const db::Connection::LongRead longRead(connection());
    return programRows(connection().execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg(subjects().stay).arg(account).arg("N").arg("BENCH")),
                       "tt", true);
}
void rawStatement(benchmark::State &state, const QString &account)
{
    const std::string sql = withRule(RAW_STATEMENT);
    Raw raw(sql.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({subjects().stay, account}));
    state.counters["rows"] = double(raw.rows());
}
void RawTabularStatement(benchmark::State &state) { rawStatement(state, QString()); }
void RawSecondHmoStatement(benchmark::State &state) { rawStatement(state, subjects().secondHmo); }

// The detailed HMO statement ("HMO Statement Of Accounts") of the stay's own account, opened by its
// file name and filled as from the menu; its rows each their part, department and particulars, then
// the quantity and amounts in ten-thousandths, sorted.
QStringList detailedHmoRows()
{
    std::unique_ptr<reportengine::Report> report = reportengine::Report::open(QStringLiteral("SOA_Detailed_HMO.rpt"));
    QVariantList parameters{subjects().stay};
    for (int k = 1; k < 16; ++k)
        parameters << QString();
    report->setParameters(parameters);
    return programRows(report->fetch(connection()).dataSets.value(0), "ttt", true);
}
void DetailedHmoStatement(benchmark::State &state)
{
    detailedHmoRows();
    for (auto _ : state)
        benchmark::DoNotOptimize(detailedHmoRows());
}

// The same rows by hand: the stay's charges per code and item with what the primary account still owes
// of the code's shares (a share of a code with no line of its own on a line of its own), what the
// second HMO still owes of each code on a line of its own, and every credit and payment.
#define RAW_DETAILED_HMO                                                                                                       \
    ", balance AS (SELECT sum(ChargeUnits - CreditUnits) AS U FROM Billing.tbBillBalance WHERE IDNum = ?1),"      \
               " owing AS (SELECT s.Slot, s.Account, s.RevenueID, max(0, min(s.Share - s.Credited, coalesce((SELECT U FROM balance), 0)" \
               " - (sum(s.Share - s.Credited) OVER (ORDER BY s.Slot, s.LineID ROWS UNBOUNDED PRECEDING) - (s.Share - s.Credited))))"  \
               " AS U FROM shares s),"                                                                                         \
               " items AS (SELECT RevenueID, ItemID, min(Description) AS Description, sum(Quantity) AS Quantity,"             \
               " sum(CAST(round(Amount * 10000) AS INTEGER)) AS U FROM Billing.tbBillDailyBill"                                \
               " WHERE IDNum = ?1 AND DrCr <> 'C' AND Lgrp <> 'S' GROUP BY RevenueID, ItemID),"                              \
               " first AS (SELECT RevenueID, sum(U) AS U FROM owing WHERE Slot = 1 GROUP BY RevenueID),"                      \
               " second AS (SELECT RevenueID, Account, sum(U) AS U FROM owing WHERE Slot = 2 GROUP BY RevenueID, Account)"    \
               " SELECT 1, coalesce(r.Revenue, i.RevenueID), i.Description, i.Quantity, i.U / 10000.0,"                      \
               " coalesce(o.U, 0) / 10000.0, (i.U - coalesce(o.U, 0)) / 10000.0"                                             \
               " FROM items i LEFT JOIN first o ON i.ItemID = '' AND o.RevenueID = i.RevenueID"                              \
               " LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = i.RevenueID"                                          \
               " UNION ALL SELECT 1, coalesce(r.Revenue, o.RevenueID), 'HMO/COMPANY SHARE', 0, 0, o.U / 10000.0, -o.U / 10000.0" \
               " FROM first o LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = o.RevenueID"                           \
               " WHERE o.U <> 0 AND NOT EXISTS (SELECT 1 FROM items i WHERE i.RevenueID = o.RevenueID AND i.ItemID = '')"    \
               " UNION ALL SELECT 1, coalesce(r.Revenue, o.RevenueID), 'HMO/COMPANY SHARE - ' || coalesce(c.Company, o.Account)," \
               " 0, 0, o.U / 10000.0, -o.U / 10000.0 FROM second o LEFT JOIN Build_File.tbCoCompany c ON c.AccountNum = o.Account" \
               " LEFT JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = o.RevenueID WHERE o.U <> 0"                           \
               " UNION ALL SELECT 3, 'LESS: CREDITS AND PAYMENTS', L.Description || ' ' || L.RefNum, L.Quantity, -L.Amount, 0,"  \
               " -L.Amount FROM Billing.tbBillDailyBill L WHERE L.IDNum = ?1 AND (L.DrCr = 'C' OR L.Lgrp = 'S')"

void RawDetailedHmoStatement(benchmark::State &state)
{
    const std::string sql = withRule(RAW_DETAILED_HMO);
    Raw raw(sql.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({subjects().stay}));
    state.counters["rows"] = double(raw.rows());
}

// The LOA Monitoring Report of a period, opened by its file name and filled as from the menu.
qsizetype loaReport(const char *from, const char *to, const char *type)
{
    std::unique_ptr<reportengine::Report> report = reportengine::Report::open(QStringLiteral("LOAMonitoringReport.rpt"));
    report->setParameters({QString::fromLatin1(from), QString::fromLatin1(to), QString::fromLatin1(type),
                           QStringLiteral("ST. RAPHAEL MEDICAL CENTER"), QStringLiteral("TARLAC CITY")});
    const reportengine::Document doc = report->fetch(connection());
    qsizetype rows = 0;
    for (const db::Recordset &rs : doc.dataSets)
        rows += rs.recordCount();
    return rows;
}

// The report's main rows as the program gives them, sorted: the texts, the date as written, the
// amounts in ten-thousandths.
QStringList loaRows(const char *from, const char *to, const char *type)
{
    std::unique_ptr<reportengine::Report> report = reportengine::Report::open(QStringLiteral("LOAMonitoringReport.rpt"));
    report->setParameters({QString::fromLatin1(from), QString::fromLatin1(to), QString::fromLatin1(type),
                           QStringLiteral("ST. RAPHAEL MEDICAL CENTER"), QStringLiteral("TARLAC CITY")});
    const db::Recordset rs = report->fetch(connection()).dataSets.value(0);
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells << (c == 4   ? rs.valueAt(r, c).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                      : c < 6  ? rs.stringAt(r, c)
                               : QString::number(db::Money::fromVariant(rs.valueAt(r, c)).units()));
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

// The report by hand: the stays of the period (?1 to ?2, ?3 'I' or 'O'), each then read on its own
// (?1 the stay, ?2 the kind): per HMO or company of it (its own account; the second HMO of its
// shares; a company that credited it and has no share of it) its name, the patient, the LOA on the own
// account's row, the stay's charges as sold (no refund), what the company was credited ('HM' lines
// under its account; the own account's also those under none or under an account of its shares) and
// still owes of its shares, and the patient's rest (the kept balance less every share still owed).
// A stay with shares works the share rule; one without reads no share; one with no company (no
// account, no share, no company's credit) is not read.
const char *const kRawLoaStays =
    "SELECT IDNum, Shared FROM (SELECT IDNum, AccountNum, EXISTS (SELECT 1 FROM Billing.tbBillHMOCharges h WHERE h.IDNum = s.IDNum) AS Shared"
    "  FROM (SELECT IDNum, AccountNum FROM Patient_Data.tbPatient WHERE ?3 = 'I' AND AdmDate >= ?1 AND AdmDate < ?2"
    "        UNION ALL SELECT IDNum, AccountNum FROM Patient_Data.tbOutPatient WHERE ?3 = 'O' AND AdmDate >= ?1 AND AdmDate < ?2) s) s"
    " WHERE AccountNum <> '' OR Shared OR EXISTS (SELECT 1 FROM Billing.tbBillDailyBill b WHERE b.IDNum = s.IDNum AND b.RevenueID = 'HM'"
    "  AND b.DrCr = 'C' AND b.Lgrp <> 'S' AND b.AccountNum <> '')";
const char *const kRawLoaOwed =
    ", bal AS (SELECT ChargeUnits - CreditUnits AS U FROM Billing.tbBillBalance WHERE IDNum = ?1),"
    " owed AS MATERIALIZED (SELECT s.Slot, s.Account, max(0, min(s.Due, coalesce((SELECT U FROM bal), 0)"
    "  - coalesce(sum(s.Due) OVER (ORDER BY s.Slot, s.LineID ROWS BETWEEN UNBOUNDED PRECEDING AND 1 PRECEDING), 0))) AS Owed FROM shares s),";
const char *const kRawLoaNoShares = "WITH owed AS (SELECT 0 AS Slot, '' AS Account, 0 AS Owed WHERE 0),";
const char *const kRawLoaStay =
    " st AS (SELECT IDNum, HospNum, AdmDate, AccountNum FROM Patient_Data.tbPatient WHERE ?2 = 'I' AND IDNum = ?1"
    "  UNION ALL SELECT IDNum, HospNum, AdmDate, AccountNum FROM Patient_Data.tbOutPatient WHERE ?2 = 'O' AND IDNum = ?1),"
    " hmc AS MATERIALIZED (SELECT AccountNum, CAST(round(Amount * 10000) AS INTEGER) AS U FROM Billing.tbBillDailyBill"
    "  WHERE IDNum = ?1 AND RevenueID = 'HM' AND DrCr = 'C' AND Lgrp <> 'S'),"
    " acc AS (SELECT st.AccountNum AS Account, 1 AS Slot FROM st WHERE st.AccountNum <> ''"
    "  UNION ALL SELECT (SELECT max(Account) FROM owed WHERE Slot = 2 AND Account <> ''), 2"
    "  UNION ALL SELECT DISTINCT h.AccountNum, 3 FROM hmc h, st WHERE h.AccountNum <> '' AND h.AccountNum <> coalesce(st.AccountNum, '')"
    "  AND NOT EXISTS (SELECT 1 FROM owed z WHERE z.Account = h.AccountNum)),"
    " sold AS (SELECT coalesce(sum(CAST(round(b.Amount * 10000) AS INTEGER)), 0) AS U FROM Billing.tbBillDailyBill b WHERE b.IDNum = ?1"
    "  AND ((b.DrCr = 'D' AND b.Lgrp = 'H') OR (b.DrCr = 'P' AND b.Lgrp = 'F')) AND b.RevenueID NOT IN ('RV', '99')"
    "  AND NOT (b.DrCr = 'D' AND b.RevenueID IN ('SP', 'CA', 'MT', 'DX') AND EXISTS (SELECT 1 FROM Billing.tbBillRefundVoucher v"
    "  WHERE v.VoucherNum = b.RefNum AND v.IDNum = ?1"
    "  AND b.RevenueID = CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END)))"
    " SELECT a.Account, c.Company, st.IDNum, m.LastName || ', ' || m.FirstName || ' ' || m.MiddleName, st.AdmDate,"
    "  CASE WHEN a.Slot = 1 THEN ifnull(l.ApprovalNo, '') ELSE '' END, (SELECT U FROM sold) / 10000.0,"
    "  CASE WHEN a.Slot = 1 THEN ifnull(l.LOAAmount, 0) ELSE 0 END,"
    "  (coalesce((SELECT sum(h.U) FROM hmc h WHERE h.AccountNum = a.Account OR (a.Slot = 1 AND (coalesce(h.AccountNum, '') = ''"
    "   OR EXISTS (SELECT 1 FROM owed z WHERE z.Slot = 1 AND z.Account = h.AccountNum)))), 0)"
    "   + coalesce((SELECT sum(v.Owed) FROM owed v WHERE v.Slot = a.Slot AND (a.Slot = 1 OR v.Account = a.Account)), 0)) / 10000.0,"
    "  (coalesce((SELECT ChargeUnits - CreditUnits FROM Billing.tbBillBalance WHERE IDNum = ?1), 0)"
    "   - coalesce((SELECT sum(Owed) FROM owed), 0)) / 10000.0"
    " FROM st CROSS JOIN acc a CROSS JOIN Patient_Data.tbMaster m ON m.HospNum = st.HospNum"
    " CROSS JOIN Build_File.tbCoCompany c ON c.AccountNum = a.Account LEFT JOIN Billing.tbBillLOA l ON l.IDNum = st.IDNum";

// The hand-written pass: its three statements prepared once; a run reads the period's stays, each
// stay's rows, and sorts them as the report does (company, date, stay).
class RawLoa {
public:
    RawLoa()
    {
        const std::string withShares = withRule((std::string(kRawLoaOwed) + kRawLoaStay).c_str());
        const std::string withoutShares = std::string(kRawLoaNoShares) + kRawLoaStay;
        sqlite3_prepare_v3(byHand(), kRawLoaStays, -1, SQLITE_PREPARE_PERSISTENT, &m_stays, nullptr);
        sqlite3_prepare_v3(byHand(), withShares.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_shared, nullptr);
        sqlite3_prepare_v3(byHand(), withoutShares.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &m_plain, nullptr);
        if (!m_stays || !m_shared || !m_plain) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(byHand()));
            std::exit(1);
        }
    }
    ~RawLoa()
    {
        sqlite3_finalize(m_stays);
        sqlite3_finalize(m_shared);
        sqlite3_finalize(m_plain);
    }
    RawLoa(const RawLoa &) = delete;
    RawLoa &operator=(const RawLoa &) = delete;

    // The period's rows, each its cells as loaRows gives them (`cells`), or only their sort key.
    QStringList run(const char *from, const char *to, const char *type, bool cells)
    {
        struct Row {
            QString company, date, stay, text;
        };
        std::vector<Row> rows;
        sqlite3_reset(m_stays);
        sqlite3_bind_text(m_stays, 1, from, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_stays, 2, to, -1, SQLITE_STATIC);
        sqlite3_bind_text(m_stays, 3, type, -1, SQLITE_STATIC);
        while (sqlite3_step(m_stays) == SQLITE_ROW) {
            sqlite3_stmt *st = sqlite3_column_int(m_stays, 1) ? m_shared : m_plain;
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, reinterpret_cast<const char *>(sqlite3_column_text(m_stays, 0)), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, type, -1, SQLITE_STATIC);
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto text = [st](int c) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))); };
                Row row{text(1), text(4), text(2), QString()};
                if (cells) {
                    QStringList all;
                    for (int c = 0; c < 10; ++c)
                        all << (c < 6 ? text(c) : QString::number(std::llround(sqlite3_column_double(st, c) * 10000)));
                    row.text = all.join(QLatin1Char('|'));
                }
                rows.push_back(std::move(row));
            }
        }
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return std::tie(a.company, a.date, a.stay) < std::tie(b.company, b.date, b.stay);
        });
        QStringList out;
        for (const Row &row : rows)
            out << (cells ? row.text : row.stay);
        return out;
    }

private:
    sqlite3_stmt *m_stays = nullptr, *m_shared = nullptr, *m_plain = nullptr;
};

RawLoa &rawLoa()
{
    static RawLoa raw;
    return raw;
}

// The periods the report is run for, as the menu gives them and as the hand-written pass reads them.
struct LoaPeriod {
    const char *from, *to, *type, *rawFrom, *rawTo;
};
const LoaPeriod kLoaDayIn{"02/16/2026", "02/16/2026", "I", "2026-02-16 00:00:00", "2026-02-17 00:00:00"};
const LoaPeriod kLoaMonthIn{"02/01/2026", "02/28/2026", "I", "2026-02-01 00:00:00", "2026-03-01 00:00:00"};
const LoaPeriod kLoaDayOut{"02/16/2026", "02/16/2026", "O", "2026-02-16 00:00:00", "2026-02-17 00:00:00"};
const LoaPeriod kLoaMonthOut{"02/01/2026", "02/28/2026", "O", "2026-02-01 00:00:00", "2026-03-01 00:00:00"};

void loa(benchmark::State &state, const LoaPeriod &p)
{
    for (auto _ : state)
        state.counters["rows"] = double(loaReport(p.from, p.to, p.type));
}
void LoaDayIn(benchmark::State &state) { loa(state, kLoaDayIn); }
void LoaMonthIn(benchmark::State &state) { loa(state, kLoaMonthIn); }
void LoaDayOut(benchmark::State &state) { loa(state, kLoaDayOut); }
void LoaMonthOut(benchmark::State &state) { loa(state, kLoaMonthOut); }
void rawLoaPeriod(benchmark::State &state, const LoaPeriod &p)
{
    qsizetype rows = 0;
    for (auto _ : state)
        rows = rawLoa().run(p.rawFrom, p.rawTo, p.type, false).size();
    state.counters["rows"] = double(rows);
}
void RawLoaDayIn(benchmark::State &state) { rawLoaPeriod(state, kLoaDayIn); }
void RawLoaMonthIn(benchmark::State &state) { rawLoaPeriod(state, kLoaMonthIn); }
void RawLoaDayOut(benchmark::State &state) { rawLoaPeriod(state, kLoaDayOut); }
void RawLoaMonthOut(benchmark::State &state) { rawLoaPeriod(state, kLoaMonthOut); }

// Before anything is timed: every case's rows by hand against the program's on the subject stay, and
// the rule's rooms (fn_ShareRooms: what each department leaves for the shares, which the closing's
// check and the shares read; a share below its cap does not show them), the share view, both loads
// and the closing's check on BENCH_SHARES_CHECK (default 300) more stays
// with shares, spread over the hospital, and on the stays with shares and a package deal and those
// with shares of the per-item window (up to as many of each). The run ends at the first difference.
void checkRows()
{
    const std::string shareView = withRule(kRawShareView), window = rawWindow(false), estimated = rawWindow(true),
                      closing = withRule(kRawClosingCheck);
    const std::string rooms = withRule(" SELECT RevenueID, DoctorID, Charges / 10000.0, Discount / 10000.0, PHIC / 10000.0, Room / 10000.0,"
                                       " Gross / 10000.0, Debit / 10000.0, Estimate / 10000.0 FROM room");
    auto checkStay = [&](const QString &stay) {
        const QByteArray name = stay.toUtf8();
        // What the rule leaves each department, which the closing's check and the shares read.
        QStringList ours = programRows(db::Statement("SELECT RevenueID, DoctorID, ChargeUnits / 10000.0, DiscountUnits / 10000.0,"
                                                     " PHICUnits / 10000.0, RoomUnits / 10000.0, GrossUnits / 10000.0, DebitUnits / 10000.0,"
                                                     " EstimateUnits / 10000.0 FROM Billing..fn_ShareRooms(?)")
                                           .arg(stay),
                                       "tt");
        ours.sort();
        QStringList byHand = handWrittenRows(rooms, {stay}, "tt", true);
        sameRows(("share rule's rooms of " + name).constData(), ours, byHand);
        sameRows(("share view of " + name).constData(), programShares(stay), handWrittenRows(shareView, {stay}, kShareViewKinds, false));
        sameRows(("share window's load of " + name).constData(),
                 programRows(db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns ?").arg(stay), kWindowKinds),
                 handWrittenRows(window, {stay}, kWindowKinds, false));
        sameRows(("share window's load with the estimate of " + name).constData(),
                 programRows(db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC ?").arg(stay), kWindowKinds),
                 handWrittenRows(estimated, {stay}, kWindowKinds, false));
        sameRows(("closing's check of " + name).constData(), programRows(db::Statement("SELECT fn_SplitAboveBill(?) AS Refusal").arg(stay), "t"),
                 handWrittenRows(closing, {stay}, "t", false));
    };
    const Subjects &s = subjects();
    checkStay(s.stay);
    sameRows("tabular statement", preparedStatement(QString()), handWrittenRows(withRule(RAW_STATEMENT), {s.stay, QString()}, "tt", true));
    sameRows("second HMO's statement", preparedStatement(s.secondHmo),
             handWrittenRows(withRule(RAW_STATEMENT), {s.stay, s.secondHmo}, "tt", true));
    sameRows("detailed HMO statement", detailedHmoRows(), handWrittenRows(withRule(RAW_DETAILED_HMO), {s.stay}, "ttt", true));
    for (const auto &[name, p] : {std::pair{"LOA report, in-patients, a day", kLoaDayIn}, std::pair{"LOA report, in-patients, a month", kLoaMonthIn},
                                  std::pair{"LOA report, out-patients, a day", kLoaDayOut},
                                  std::pair{"LOA report, out-patients, a month", kLoaMonthOut}}) {
        QStringList byHand = rawLoa().run(p.rawFrom, p.rawTo, p.type, true);
        byHand.sort();
        sameRows(name, loaRows(p.from, p.to, p.type), byHand);
        std::printf("%s: %lld rows\n", name, qint64(byHand.size()));
    }

    const int more = qEnvironmentVariableIsSet("BENCH_SHARES_CHECK") ? qEnvironmentVariableIntValue("BENCH_SHARES_CHECK") : 300;
    QStringList stays;
    {
        const db::Connection::LongRead longRead(connection());
        db::Recordset all = connection().execute(db::Statement("SELECT DISTINCT H.IDNum FROM Billing..tbBillHMOCharges H"
                                                               " WHERE NOT EXISTS (SELECT 1 FROM Billing..tbParsMultipleCompanyMaster M WHERE M.IDNum = H.IDNum)"
                                                               " ORDER BY H.IDNum"));
        QStringList every;
        for (; !all.eof(); all.moveNext())
            every << all.value(0).toString();
        for (int k = 0; k < more && !every.isEmpty(); ++k)
            stays << every.at(qsizetype(qint64(k) * every.size() / more));
        db::Recordset packaged = connection().execute(db::Statement("SELECT DISTINCT H.IDNum FROM Billing..tbBillHMOCharges H"
                                                                    " JOIN Patient_Data..tbPatient2 S ON S.IDNum = H.IDNum AND S.PackageID IS NOT NULL"
                                                                    " ORDER BY H.IDNum LIMIT ?")
                                                           .num(more));
        for (; !packaged.eof(); packaged.moveNext())
            stays << packaged.value(0).toString();
        db::Recordset items = connection().execute(db::Statement("SELECT DISTINCT IDNum FROM Billing..tbBillHMOCharges WHERE Detailed = 1"
                                                                 " ORDER BY IDNum LIMIT ?")
                                                        .num(more));
        for (; !items.eof(); items.moveNext())
            stays << items.value(0).toString();
    }
    for (const QString &stay : stays)
        checkStay(stay);
    std::printf("The hand-written rows are the program's: every case on the subject stay, the rule's rooms, the share view, both loads and the"
                " closing's check on %lld more stays.\n",
                qint64(stays.size()));
}

// A failed statement is reported as the benchmark's error, not the end of the run.
template <void (*F)(benchmark::State &)>
void guarded(benchmark::State &state)
{
    try {
        F(state);
    } catch (const db::DbError &e) {
        state.SkipWithError(qPrintable(e.description()));
    }
}

// Our side runs a few times only: BENCH_SHARES_ITERATIONS (default 3); the hand-written side at
// least 20 times.
int iterations()
{
    return qEnvironmentVariableIsSet("BENCH_SHARES_ITERATIONS") ? qEnvironmentVariableIntValue("BENCH_SHARES_ITERATIONS") : 3;
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    if (qEnvironmentVariableIsEmpty("BILLING_REPORTS_DIR"))
        qputenv("BILLING_REPORTS_DIR", BENCH_REPORTS_FOLDER);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    subjects();
    checkRows();
    const int n = iterations();
    // Each of ours followed by its hand-written side.
    const std::vector<std::pair<const char *, void (*)(benchmark::State &)>> cases = {
        {"ShareView", guarded<ShareView>},
        {"RawShareView", guarded<RawShareView>},
        {"ShareWindowLoad", guarded<ShareWindowLoad>},
        {"ShareWindowLoadEstimatedPHIC", guarded<ShareWindowLoadEstimatedPHIC>},
        {"RawShareWindowLoad", guarded<RawShareWindowLoad>},
        {"RawShareWindowLoadEstimatedPHIC", guarded<RawShareWindowLoadEstimatedPHIC>},
        {"ClosingCheck", guarded<ClosingCheck>},
        {"RawClosingCheck", guarded<RawClosingCheck>},
        {"TabularStatement", guarded<TabularStatement>},
        {"RawTabularStatement", guarded<RawTabularStatement>},
        {"SecondHmoStatement", guarded<SecondHmoStatement>},
        {"RawSecondHmoStatement", guarded<RawSecondHmoStatement>},
        {"DetailedHmoStatement", guarded<DetailedHmoStatement>},
        {"RawDetailedHmoStatement", guarded<RawDetailedHmoStatement>},
        {"LoaDayIn", guarded<LoaDayIn>},
        {"RawLoaDayIn", guarded<RawLoaDayIn>},
        {"LoaMonthIn", guarded<LoaMonthIn>},
        {"RawLoaMonthIn", guarded<RawLoaMonthIn>},
        {"LoaDayOut", guarded<LoaDayOut>},
        {"RawLoaDayOut", guarded<RawLoaDayOut>},
        {"LoaMonthOut", guarded<LoaMonthOut>},
        {"RawLoaMonthOut", guarded<RawLoaMonthOut>},
    };
    for (const auto &[name, function] : cases)
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->Iterations(std::string_view(name).substr(0, 3) == "Raw" ? std::max(n, 20) : n);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The runs are named with their iteration counts.
    auto ours = [n](const char *name) { return std::string(name) + "/iterations:" + std::to_string(n); };
    auto raw = [n](const char *name) { return std::string(name) + "/iterations:" + std::to_string(std::max(n, 20)); };
    for (const auto &[name, hand] : std::vector<std::pair<const char *, const char *>>{
             {"ShareView", "RawShareView"},
             {"ShareWindowLoad", "RawShareWindowLoad"},
             {"ShareWindowLoadEstimatedPHIC", "RawShareWindowLoadEstimatedPHIC"},
             {"ClosingCheck", "RawClosingCheck"},
             {"TabularStatement", "RawTabularStatement"},
             {"SecondHmoStatement", "RawSecondHmoStatement"},
             {"DetailedHmoStatement", "RawDetailedHmoStatement"}})
        reporter.printRatio(ours(name), raw(hand), "goal: at most 2, and under 1 s");
    for (const char *name : {"LoaDayIn", "LoaMonthIn", "LoaDayOut", "LoaMonthOut"})
        reporter.printRatio(ours(name), raw((std::string("Raw") + name).c_str()), "goal: the month under 5 s");
    for (const auto &[name, ms] : reporter.times)
        std::printf("%s: %.2f ms\n", name.c_str(), ms);
    return 0;
}
