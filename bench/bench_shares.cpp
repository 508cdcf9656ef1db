// The HMO/company shares in a hospital-size database: what reads them, called by name through the
// program's connection (so it measures whatever the database objects are when it runs), against
// hand-written SQL stepped straight on SQLite over the same rows: the share view of the largest stay
// with shares, the share windows' load (with the ledger's PhilHealth and with the estimate), the
// closing's check, the preparation of the HMO statements (the tabular statement of the primary
// account and of the second HMO), the detailed HMO statement, and the LOA Monitoring Report for a day
// and a month, in-patients and out-patients. Goals: each about one stay within 2x of the hand-written SQL and under a second;
// the report for a month under 5 s.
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

// A hand-written statement on a connection of its own, opened as one would by hand.
sqlite3 *byHand()
{
    static sqlite3 *const db = openByHand(generatedHospital("BENCH_SHARES_DB", "shares"));
    return db;
}
struct Raw : RawStatement {
    explicit Raw(const char *sql) : RawStatement(byHand(), sql) {}
};

// The share rule of one stay (?1) written by hand as one grouped pass: each hospital code's charges
// outside a package deal, less its recorded discount and the VAT exempted with a senior citizen's or
// PWD's, less its part of its benefit category's PhilHealth (the greater of the credits and the
// estimate capped at the category's actual charges: what its codes sold outside the package less a
// senior citizen's or PWD's VAT and 20 %, and its part of the package deal by the weight of its
// items; given in code order); the group window's shares set against that room in the order
// saved (the primary's before the second HMO's), and each account's 'HM' credits against its shares.
#define SHARE_RULE                                                                                                             \
    "WITH scan AS MATERIALIZED (SELECT RevenueID, sum(CASE WHEN PackageMarker <> 'PK' THEN CAST(round(Amount * 10000) AS INTEGER)" \
    "  END) AS Units, sum(CASE WHEN PackageMarker = 'PK' AND DrCr = 'D' THEN CAST(round(Amount * 10000) AS INTEGER) ELSE 0 END)"  \
    "  AS PK FROM Billing.tbBillDailyBill WHERE IDNum = ?1 AND DrCr <> 'C' AND Lgrp = 'H' GROUP BY RevenueID),"                 \
    " lines AS (SELECT RevenueID, Units FROM scan WHERE Units IS NOT NULL),"                                                   \
    " packaged AS (SELECT RevenueID, sum(CAST(round(Amount * 10000) AS INTEGER)) AS Units FROM Billing.tbPackage_Transaction"  \
    "  WHERE IDNum = ?1 AND RevenueID <> '' GROUP BY RevenueID),"                                                              \
    " disc AS (SELECT RevenueID, sum(CAST(round(Discount * 10000) AS INTEGER)) AS Units FROM (SELECT RevenueID, Discount"       \
    "  FROM Billing.tbBillSeniorDiscountDetails WHERE IDNum = ?1 UNION ALL SELECT RevenueID, Discount"                        \
    "  FROM Billing.tbBillDiscountDetails WHERE IDNum = ?1) GROUP BY RevenueID),"                                              \
    " dept AS MATERIALIZED (SELECT l.RevenueID, r.MedicareType AS Code, r.IsVATable AS VATable, l.Units AS Gross, l.Units - coalesce(p.Units, 0) AS Charges,"  \
    "  max(0, l.Units - coalesce(p.Units, 0) - coalesce(d.Units, 0)"                                                          \
    "      - CASE WHEN d.Units IS NOT NULL AND r.IsVATable = 1 THEN (l.Units - coalesce(p.Units, 0)) * 12 / 112 ELSE 0 END) AS Net" \
    "  FROM lines l JOIN Build_File.tbCoRevenueCode r ON r.RevenueID = l.RevenueID"                                           \
    "  LEFT JOIN packaged p ON p.RevenueID = l.RevenueID LEFT JOIN disc d ON d.RevenueID = l.RevenueID),"                      \
    " credits AS (SELECT ItemID, sum(CAST(round(Amount * 10000) AS INTEGER)) AS Units FROM Billing.tbBillDailyBill"           \
    "  WHERE IDNum = ?1 AND RevenueID = 'PC' AND DrCr = 'C' GROUP BY ItemID),"                                                \
    " senior AS (SELECT EXISTS (SELECT 1 FROM Billing.tbBillDailyBill WHERE IDNum = ?1 AND DrCr = 'C'"                          \
    "  AND RevenueID IN ('CF', 'PW') AND Amount <> 0) AS S),"                                                                  \
    " deal AS MATERIALIZED (SELECT u.U - CASE WHEN s.S THEN u.V + CAST(round((u.U - u.V) * 0.2 / 100) AS INTEGER) * 100 ELSE 0 END AS Net"    \
    "  FROM (SELECT t.U, CAST(round(t.U * 12.0 / 112 / 100) AS INTEGER) * 100 AS V FROM (SELECT coalesce((SELECT sum(Units)"   \
    "  FROM packaged), 0) + coalesce((SELECT sum(PK) FROM scan), 0) AS U) t) u, senior s),"                                  \
    " codes(Code, G) AS (VALUES ('1', 'RB'), ('2', 'DM'), ('3', 'XL'), ('4', 'OR')),"                                          \
    " weight AS MATERIALIZED (SELECT k.Code, max(coalesce((SELECT sum(p.Units) FROM packaged p JOIN Build_File.tbCoRevenueCode r"           \
    "  ON r.RevenueID = p.RevenueID WHERE r.MedicareType = k.Code), 0), 0) AS W FROM codes k),"                               \
    " actual AS MATERIALIZED (SELECT k.Code, coalesce((SELECT sum(x.B - CASE WHEN s.S THEN CAST(round(x.B * 0.2 / 100) AS INTEGER) * 100"   \
    "  ELSE 0 END) FROM (SELECT d.Charges - CASE WHEN s.S AND d.VATable = 1 THEN CAST(round(d.Charges * 12.0 / 112 / 100)"      \
    "  AS INTEGER) * 100 ELSE 0 END AS B FROM dept d WHERE d.Code = k.Code) x), 0)"                                            \
    "  + CASE WHEN t.W <= 0 THEN CASE WHEN k.Code = '3' THEN dl.Net ELSE 0 END WHEN w.W <= 0 THEN 0"                          \
    "  ELSE CAST(round(dl.Net * 1.0 * (t.W - (SELECT coalesce(sum(W), 0) FROM weight v WHERE v.Code > k.Code)) / t.W / 100.0)" \
    "  AS INTEGER) * 100 - CAST(round(dl.Net * 1.0 * (t.W - (SELECT coalesce(sum(W), 0) FROM weight v WHERE v.Code >= k.Code))" \
    "  / t.W / 100.0) AS INTEGER) * 100 END AS Units"                                                                          \
    "  FROM codes k JOIN weight w ON w.Code = k.Code, senior s, deal dl, (SELECT sum(W) AS W FROM weight) t),"                \
    " pool AS MATERIALIZED (SELECT k.Code, max(coalesce((SELECT max(0, min(CAST(round(e.Benefit * 10000) AS INTEGER), a.Units))"           \
    "  FROM Medicare.tbMedPHICEstimate e JOIN actual a ON a.Code = k.Code"                                                     \
    "  WHERE e.IDNum = ?1 AND e.DoctorID = '' AND e.BenefitGroup = k.G), 0), coalesce((SELECT Units FROM credits c"            \
    "  WHERE c.ItemID = k.G), 0)) AS Units FROM codes k),"                                                                     \
    " room AS MATERIALIZED (SELECT d.RevenueID, d.Gross, d.Charges, d.Net - max(0, min(d.Net, coalesce(p.Units, 0)"                                  \
    "  - (sum(d.Net) OVER (PARTITION BY d.Code ORDER BY d.RevenueID ROWS UNBOUNDED PRECEDING) - d.Net))) AS Room"            \
    "  FROM dept d LEFT JOIN pool p ON p.Code = d.Code),"                                                                      \
    " saved AS (SELECT h.LineID, h.RevenueID, 1 AS Slot, h.PrimaryAccount AS Account,"                                         \
    "  CAST(round(h.PrimaryAmount * 10000) AS INTEGER) AS Units FROM Billing.tbBillHMOCharges h WHERE h.IDNum = ?1"           \
    "  AND h.ItemID = '' AND h.Detailed = 0"                                                                                    \
    "  UNION ALL SELECT h.LineID, h.RevenueID, 2, h.SecondaryAccount, CAST(round(h.SecondaryAmount * 10000) AS INTEGER)"       \
    "  FROM Billing.tbBillHMOCharges h WHERE h.IDNum = ?1 AND h.ItemID = '' AND h.Detailed = 0 AND h.SecondaryAccount <> ''),"  \
    " placed AS (SELECT s.*, coalesce(r.Gross, 0) AS Gross, coalesce(r.Charges, 0) AS Charges, max(0, min(s.Units, coalesce(r.Room, 0)"                       \
    "  - (sum(s.Units) OVER (PARTITION BY s.RevenueID ORDER BY s.LineID, s.Slot ROWS UNBOUNDED PRECEDING) - s.Units))) AS Share" \
    "  FROM saved s LEFT JOIN room r ON r.RevenueID = s.RevenueID),"                                                           \
    " hm AS (SELECT AccountNum, sum(CAST(round(Amount * 10000) AS INTEGER)) AS Units FROM Billing.tbBillDailyBill"            \
    "  WHERE IDNum = ?1 AND RevenueID = 'HM' AND DrCr = 'C' GROUP BY AccountNum),"                                            \
    " shares AS MATERIALIZED (SELECT p.*, max(0, min(p.Share, coalesce(h.Units, 0)"                                                         \
    "  - (sum(p.Share) OVER (PARTITION BY p.Slot ORDER BY p.LineID ROWS UNBOUNDED PRECEDING) - p.Share))) AS Credited"         \
    "  FROM placed p LEFT JOIN hm h ON h.AccountNum = p.Account)"

// Each of ours is called once before it is timed, so that its statements are prepared, as the
// hand-written side's statement is before its runs.
void ShareView(benchmark::State &state)
{
    const Subjects &s = subjects();
    run(db::Statement("SELECT * FROM Billing..vwBillHMOShares WHERE IDNum = ?").arg(s.stay));
    for (auto _ : state)
        benchmark::DoNotOptimize(run(db::Statement("SELECT * FROM Billing..vwBillHMOShares WHERE IDNum = ?").arg(s.stay)));
}
// The rows of a hand-written statement bound to texts: its first `texts` columns as text, the rest in
// ten-thousandths; sorted when asked.
QStringList handWrittenRows(const char *sql, const QStringList &arguments, int texts, bool sorted)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(byHand(), sql, -1, &st, nullptr);
    for (int k = 0; k < arguments.size(); ++k) {
        const QByteArray utf8 = arguments[k].toUtf8();
        sqlite3_bind_text(st, k + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    QStringList rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cells;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            cells << (c < texts ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)))
                                : QString::number(std::llround(sqlite3_column_double(st, c) * 10000)));
        rows << cells.join(QLatin1Char('|'));
    }
    sqlite3_finalize(st);
    if (sorted)
        rows.sort();
    return rows;
}

// The rows of a result of the program in the same form: its first `texts` columns as text, the rest
// in ten-thousandths; sorted when asked.
QStringList programRows(const db::Recordset &rs, int texts, bool sorted)
{
    QStringList rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs.fieldCount(); ++c)
            cells << (c < texts ? rs.stringAt(r, c) : QString::number(db::Money::fromVariant(rs.valueAt(r, c)).units()));
        rows << cells.join(QLatin1Char('|'));
    }
    if (sorted)
        rows.sort();
    return rows;
}

// The share view's rows by hand: per share line and account its code's charges (the package deal's
// lines among them), the share, what the ledger credited the account, and what the bill still owes
// of the share (its credits set against the shares in the order saved, within the kept balance, the
// primary's lines first).
#define RAW_SHARE_VIEW                                                                                                         \
    SHARE_RULE ", balance AS (SELECT sum(ChargeUnits - CreditUnits) AS U FROM Billing.tbBillBalance WHERE IDNum = ?1)"        \
               " SELECT s.LineID, s.Slot, s.Account, s.RevenueID, s.Gross / 10000.0, s.Share / 10000.0,"                      \
               " coalesce(h.Units, 0) / 10000.0, max(0, min(s.Share - s.Credited, coalesce((SELECT U FROM balance), 0)"      \
               " - (sum(s.Share - s.Credited) OVER (ORDER BY s.Slot, s.LineID ROWS UNBOUNDED PRECEDING)"                       \
               " - (s.Share - s.Credited)))) / 10000.0"                                                                        \
               " FROM shares s LEFT JOIN hm h ON h.AccountNum = s.Account ORDER BY s.Slot, s.LineID"

// The share view's rows of the stay as the program gives them and as the hand-written pass does:
// line, account slot, account, code, then the amounts in ten-thousandths.
QStringList programShares()
{
    const db::Connection::LongRead longRead(connection());
    return programRows(connection().execute(db::Statement("SELECT LineID, Slot, AccountNum, RevenueID, Charges, Share, Credited, Owed"
                                                          " FROM Billing..vwBillHMOShares WHERE IDNum = ? ORDER BY Slot, LineID")
                                                .arg(subjects().stay)),
                       4, false);
}

void RawShareView(benchmark::State &state)
{
    if (programShares() != handWrittenRows(RAW_SHARE_VIEW, {subjects().stay}, 4, false)) {
        state.SkipWithError("the hand-written share view's rows are not the program's");
        return;
    }
    Raw raw(RAW_SHARE_VIEW);
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({s.stay}));
    state.counters["rows"] = double(raw.rows());
}

// The share windows' department rows, hand-written: per code its charges, what the discount and
// PhilHealth take, each HMO's share and the excess.
#define RAW_WINDOW                                                                                                             \
    SHARE_RULE " SELECT r.RevenueID, r.Charges / 10000.0, (r.Charges - r.Room) / 10000.0,"                                    \
               " coalesce((SELECT sum(Share) FROM shares x WHERE x.RevenueID = r.RevenueID AND x.Slot = 1), 0) / 10000.0,"    \
               " coalesce((SELECT sum(Share) FROM shares x WHERE x.RevenueID = r.RevenueID AND x.Slot = 2), 0) / 10000.0,"    \
               " (r.Room - coalesce((SELECT sum(Share) FROM shares x WHERE x.RevenueID = r.RevenueID), 0)) / 10000.0"        \
               " FROM room r ORDER BY r.RevenueID"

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
void RawShareWindowLoad(benchmark::State &state)
{
    Raw raw(RAW_WINDOW);
    const Subjects &s = subjects();
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({s.stay}));
    state.counters["rows"] = double(raw.rows());
}

// The tabular statement's rows by hand (?2 the account asked, '' the bill's own): the stay's lines
// grouped once by part, kind and code or doctor (a refund voucher's lines and the refund codes are
// given back; a credit naming a doctor of the stay is his), each charge group's HMO/Comp what the
// account's shares still owe on it (the share rule above), its 'HM' credits on the 'HM' row, and
// every other company's credits and owed shares on a row of its own.
#define RAW_STATEMENT \
    SHARE_RULE \
    " , own AS (SELECT CASE WHEN ?2 <> '' AND EXISTS (SELECT 1 FROM saved WHERE Slot = 2 AND Account = ?2) THEN 2 ELSE 1 END AS Slot," \
    "        coalesce((SELECT Account FROM saved WHERE Slot = 1 AND Account <> '' ORDER BY LineID LIMIT 1)," \
    "                 (SELECT AccountNum FROM Patient_Data.tbPatient WHERE IDNum = ?1), (SELECT AccountNum FROM Patient_Data.tbOutPatient WHERE IDNum = ?1), '') AS PrimaryAccount)," \
    " acct AS (SELECT o.Slot, o.PrimaryAccount, CASE WHEN o.Slot = 2 THEN ?2 ELSE o.PrimaryAccount END AS Account FROM own o)," \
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
    Raw raw(SHARE_RULE " SELECT EXISTS (SELECT 1 FROM saved s GROUP BY s.RevenueID"
                       " HAVING sum(s.Units) > coalesce((SELECT r.Room FROM room r WHERE r.RevenueID = s.RevenueID), 0))");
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
                       2, true);
}
// The hand-written statement is timed only when it gives the program's rows.
void rawStatement(benchmark::State &state, const QString &account)
{
    if (preparedStatement(account) != handWrittenRows(RAW_STATEMENT, {subjects().stay, account}, 2, true)) {
        state.SkipWithError("the hand-written statement's rows are not the program's");
        return;
    }
    Raw raw(RAW_STATEMENT);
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
    return programRows(report->fetch(connection()).dataSets.value(0), 3, true);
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
    SHARE_RULE ", balance AS (SELECT sum(ChargeUnits - CreditUnits) AS U FROM Billing.tbBillBalance WHERE IDNum = ?1),"      \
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
    if (detailedHmoRows() != handWrittenRows(RAW_DETAILED_HMO, {subjects().stay}, 3, true)) {
        state.SkipWithError("the hand-written detailed HMO statement's rows are not the report's");
        return;
    }
    Raw raw(RAW_DETAILED_HMO);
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

// The report's rows by hand: per HMO or company of each stay of the period (its own account, the
// second HMO of its shares, a company that credited it), the stay's charges as sold, what that
// company was credited and still owes of its shares, and the patient's rest.
const char *const kRawLoa =
    "WITH stays AS (SELECT IDNum, HospNum, AdmDate, AccountNum FROM Patient_Data.tbPatient WHERE ?3 = 'I'"
    "  AND AdmDate >= ?1 AND AdmDate < ?2"
    "  UNION ALL SELECT IDNum, HospNum, AdmDate, AccountNum FROM Patient_Data.tbOutPatient WHERE ?3 = 'O'"
    "  AND AdmDate >= ?1 AND AdmDate < ?2),"
    " accounts AS (SELECT IDNum, AccountNum AS Account FROM stays WHERE AccountNum <> ''"
    "  UNION SELECT h.IDNum, h.SecondaryAccount FROM Billing.tbBillHMOCharges h JOIN stays s ON s.IDNum = h.IDNum"
    "  WHERE h.SecondaryAccount <> ''"
    "  UNION SELECT b.IDNum, b.AccountNum FROM stays s JOIN Billing.tbBillDailyBill b ON b.IDNum = s.IDNum"
    "  WHERE b.RevenueID = 'HM' AND b.DrCr = 'C' AND b.AccountNum <> ''),"
    " shared AS (SELECT h.IDNum, h.PrimaryAccount AS Account, sum(h.PrimaryAmount) AS Amount FROM stays s"
    "  CROSS JOIN Billing.tbBillHMOCharges h ON h.IDNum = s.IDNum GROUP BY h.IDNum, h.PrimaryAccount"
    "  UNION ALL SELECT h.IDNum, h.SecondaryAccount, sum(h.SecondaryAmount) FROM stays s"
    "  CROSS JOIN Billing.tbBillHMOCharges h ON h.IDNum = s.IDNum WHERE h.SecondaryAccount <> '' GROUP BY h.IDNum, h.SecondaryAccount),"
    " credited AS (SELECT b.IDNum, b.AccountNum AS Account, sum(b.Amount) AS Amount FROM stays s"
    "  JOIN Billing.tbBillDailyBill b ON b.IDNum = s.IDNum WHERE b.RevenueID = 'HM' AND b.DrCr = 'C' GROUP BY b.IDNum, b.AccountNum),"
    " owed AS (SELECT x.IDNum, x.Account, max(0, x.Amount - coalesce(c.Amount, 0)) AS Amount FROM shared x"
    "  LEFT JOIN credited c ON c.IDNum = x.IDNum AND c.Account = x.Account),"
    " sold AS (SELECT s.IDNum, (SELECT sum(b.Amount) FROM Billing.tbBillDailyBill b WHERE b.IDNum = s.IDNum AND b.DrCr <> 'C'"
    "  AND b.Lgrp IN ('H', 'F') AND b.RevenueID NOT IN ('RV', '99')) AS Amount FROM stays s)"
    " SELECT a.Account, co.Company, s.IDNum, s.HospNum, m.LastName || ', ' || m.FirstName, s.AdmDate, l.ApprovalNo, l.LOAAmount,"
    "  coalesce(so.Amount, 0), coalesce(c.Amount, 0) + coalesce(o.Amount, 0),"
    "  (SELECT (B.ChargeUnits - B.CreditUnits) / 10000.0 FROM Billing.tbBillBalance B WHERE B.IDNum = s.IDNum)"
    "  - coalesce((SELECT sum(w.Amount) FROM owed w WHERE w.IDNum = s.IDNum), 0)"
    " FROM accounts a JOIN stays s ON s.IDNum = a.IDNum JOIN Patient_Data.tbMaster m ON m.HospNum = s.HospNum"
    " LEFT JOIN Build_File.tbCoCompany co ON co.AccountNum = a.Account"
    " LEFT JOIN Billing.tbBillLOA l ON l.IDNum = s.IDNum AND a.Account = s.AccountNum"
    " LEFT JOIN sold so ON so.IDNum = s.IDNum LEFT JOIN credited c ON c.IDNum = s.IDNum AND c.Account = a.Account"
    " LEFT JOIN owed o ON o.IDNum = s.IDNum AND o.Account = a.Account"
    " ORDER BY co.Company, a.Account, s.AdmDate, s.IDNum";

void LoaDayIn(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = double(loaReport("02/16/2026", "02/16/2026", "I"));
}
void LoaMonthIn(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = double(loaReport("02/01/2026", "02/28/2026", "I"));
}
void LoaDayOut(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = double(loaReport("02/16/2026", "02/16/2026", "O"));
}
void LoaMonthOut(benchmark::State &state)
{
    for (auto _ : state)
        state.counters["rows"] = double(loaReport("02/01/2026", "02/28/2026", "O"));
}
void rawLoa(benchmark::State &state, const char *from, const char *to, const char *type)
{
    Raw raw(kRawLoa);
    for (auto _ : state)
        benchmark::DoNotOptimize(raw.run({QString::fromLatin1(from), QString::fromLatin1(to), QString::fromLatin1(type)}));
    state.counters["rows"] = double(raw.rows());
}
void RawLoaDayIn(benchmark::State &state) { rawLoa(state, "2026-02-16 00:00:00", "2026-02-17 00:00:00", "I"); }
void RawLoaMonthIn(benchmark::State &state) { rawLoa(state, "2026-02-01 00:00:00", "2026-03-01 00:00:00", "I"); }
void RawLoaDayOut(benchmark::State &state) { rawLoa(state, "2026-02-16 00:00:00", "2026-02-17 00:00:00", "O"); }
void RawLoaMonthOut(benchmark::State &state) { rawLoa(state, "2026-02-01 00:00:00", "2026-03-01 00:00:00", "O"); }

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
    const int n = iterations();
    // Each of ours followed by its hand-written side.
    const std::vector<std::pair<const char *, void (*)(benchmark::State &)>> cases = {
        {"ShareView", guarded<ShareView>},
        {"RawShareView", guarded<RawShareView>},
        {"ShareWindowLoad", guarded<ShareWindowLoad>},
        {"ShareWindowLoadEstimatedPHIC", guarded<ShareWindowLoadEstimatedPHIC>},
        {"RawShareWindowLoad", guarded<RawShareWindowLoad>},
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
             {"ShareWindowLoadEstimatedPHIC", "RawShareWindowLoad"},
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
