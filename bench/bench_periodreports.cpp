// The reports of the menus for a day or a month, and the lists of balances, in a hospital-size
// database: each report filled through the report engine (its statements through the connection
// and the adapter) and laid out into pages, against a hand-written statement of the same rows in the
// same order stepped straight on SQLite through a connection of its own; each side's processor time
// (`fill_cpu_ms`) beside its time.
// Goals: filled and laid out within 5 s, within 1 s when it shows fewer than 1,000 rows; filled
// within 2x the hand-written statement; the time follows the rows shown and the range asked, not the
// years of history (run at 100,000 and 1,000,000 patients).
//
// The database is generated once (BENCH_PATIENTS patients, default 1,000,000) into
// BENCH_PERIODREPORTS_DB, default /tmp/billing-bench-periodreports-<patients>, and reused.
#include "BenchSupport.h"
#include "GeneratedHospital.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportLayout.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <unordered_set>

#include <sys/resource.h>
#include <time.h>

namespace {

// The program's side of every case goes through this connection: each report's fill, and, through
// handle(), the trace hook and the printed plans. main calls it once before any timed run, so
// opening the database happens before any timing, as does generating it when it is not there yet.
db::Connection &connection() { return generatedHospitalConnection("BENCH_PERIODREPORTS_DB", "periodreports"); }
// The SQLite handle beneath that connection. The trace hook and EXPLAIN QUERY PLAN therefore see
// the statements the engine itself prepares, not those of the hand-written side.
sqlite3 *handle() { return engineHandle(connection()); }

// The hand-written side's own connection to the same files, opened as one would open them by hand.
sqlite3 *byHand()
{
    // Opened on the first call and held in a function-local static for the rest of the process.
    // Every RawStatement of the hand-written side is prepared on this handle, apart from the
    // engine's, so neither side prepares its statements on the other's connection.
    static sqlite3 *db = openByHand(generatedHospital("BENCH_PERIODREPORTS_DB", "periodreports"));
    return db;
}

// The period asked: the last whole month of the generated history and a day in it, as the menus
// pass dates ("MM/dd/yyyy"). The raw statements take the same dates as the stored text compares.
const char *const kMonthStart = "02/01/2026";
// The menus pass an inclusive last day, and the raw statements take a half-open range. Here
// 02/01/2026 to 02/28/2026 becomes TransDate >= '2026-02-01 00:00:00' AND < '2026-03-01 00:00:00',
// which takes a line stamped 2026-02-28 23:59:59 and leaves out one at 2026-03-01 00:00:00, since
// the stored text orders as time.
const char *const kMonthEnd = "02/28/2026";
// A single day is given to the reports as both the first and the last date of the period. The raw
// statements get the range from kRawDay up to, but not including, kRawDayAfter.
const char *const kDay = "02/16/2026";
const char *const kRawMonthStart = "2026-02-01 00:00:00";
const char *const kRawMonthEnd = "2026-03-01 00:00:00";  // the day after the period
const char *const kRawDay = "2026-02-16 00:00:00";
const char *const kRawDayAfter = "2026-02-17 00:00:00";
// An as-of date. The raw statements take only the next day, kRawBalanceDayAfter, and keep the
// lines with TransDate below it, so every line of 03/10/2026 itself counts.
const char *const kBalanceDate = "03/10/2026";
const char *const kRawBalanceDayAfter = "2026-03-11 00:00:00";
// Early in the history (a hospital generated in December 2026 begins in December 2021), and the
// day before its first line.
const char *const kEarlyBalanceDate = "06/30/2022";
// The early case's raw statement is bound to the day after kEarlyBalanceDate, in the same way as
// the balance date above.
const char *const kRawEarlyBalanceDayAfter = "2022-07-01 00:00:00";
// A date before the first line of the history, so the case is expected to return no rows on either
// side. main uses it for the AfterTheSameWork runs.
const char *const kBeforeFirstDate = "12/01/2021";
const char *const kRawBeforeFirstDayAfter = "2021-12-02 00:00:00";
// The in-house patients' accounts as of the day the benchmark runs (a clerk's "today").
QByteArray today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")).toLatin1(); }
// The day after today in the stored form. It is bound as ?1 to statements that compare with "<",
// so lines stamped at any time today are taken, matching the report, which is given today itself.
QByteArray rawTomorrow() { return QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toLatin1(); }
// Passed to the reports among their parameters; no hand-written statement binds a value for it.
const char *const kAddress = "Manila";


// With BENCH_EXPLAIN set, the plan of every statement the engine ran for a report is printed after it,
// each statement once (a routine's statement runs once a row).
std::vector<std::string> &statementsRun()
{
    // Shared by traceStatement, which appends while a report fills, and printPlans, which empties
    // the list after the report. An empty list therefore marks the start of a new report.
    static std::vector<std::string> list;
    return list;
}

// The SQLITE_TRACE_PROFILE callback that main installs. SQLite calls it as each statement run on
// the engine's connection finishes, passing the statement as the third argument; the other
// arguments are not used.
int traceStatement(unsigned, void *, void *statement, void *)
{
    // Holds the statements already listed for the current report, so a statement stepped once per
    // row, as a routine's is, is listed once. The set is cleared when the first statement of a new
    // report arrives, so the same statement is listed again under each report that runs it.
    static std::unordered_set<std::string> seen;
    if (statementsRun().empty())
        seen.clear();
    // sqlite3_sql gives the text as prepared, with its parameters unbound, so runs with different
    // values count as one statement. A statement without text is skipped.
    if (const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement)))
        if (seen.insert(sql).second)
            statementsRun().emplace_back(sql);
    return 0;
}

// Prints, under the case's name, each listed statement and its plan. Each is prepared as EXPLAIN
// QUERY PLAN on the engine's own handle, so schema names resolve as they did for the engine. A
// statement that does not prepare this way is skipped without output.
void printPlans(const char *name)
{
    for (const std::string &sql : statementsRun()) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(handle(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        std::printf("-- %s: %s\n", name, sql.c_str());
        // Each plan row is printed as its id, its parent's id and its detail text (columns 0, 1
        // and 3 of EXPLAIN QUERY PLAN), so the tree can be rebuilt from the parent links.
        while (sqlite3_step(st) == SQLITE_ROW)
            std::printf("   %d %d %s\n", sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                        reinterpret_cast<const char *>(sqlite3_column_text(st, 3)));
        sqlite3_finalize(st);
    }
    // Emptying the list makes the next traced statement clear the seen set, so the next report's
    // statements are collected anew.
    statementsRun().clear();
}

// The processor time of this thread so far, in milliseconds: on a loaded machine the wall time of a
// side also holds the time others took the processor.
double threadCpuMs()
{
    // CLOCK_THREAD_CPUTIME_ID counts only the calling thread's processor time. Each side reads it
    // before and after its run and reports the difference. A reading of 2 s and 500,000,000 ns
    // gives 2000 + 500 = 2500 ms.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The pages of memory this thread touched for the first time so far: on a virtual machine each costs
// tens of microseconds, so a side that holds more per row pays for it in a fresh process.
double threadPageFaults()
{
    // RUSAGE_THREAD limits the count to the calling thread. ru_minflt counts the faults served
    // without reading from disk, and each side reports the difference across its run.
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_minflt);
}

// One report as a menu prints it, paired with a hand-written statement that must return the same
// rows in the same order. main checks that the row counts agree before anything is timed.
struct Case {
    // The benchmark's name. The hand-written side is registered as "Raw" followed by it, and
    // caseNamed looks cases up by it.
    const char *name;
    // The report file given to Report::open.
    const char *file;
    // The report's parameters in the order the report takes them. Each is passed as a QString, so
    // a date stays in the menus' "MM/dd/yyyy" text.
    std::vector<const char *> parameters;
    // An empty statement leaves the case without a hand-written side, since main tests its first
    // character.
    const char *raw;                    // the same rows in the same order, in SQLite
    // The values bound to the raw statement in order, as ?1 and ?2; empty for a statement that has
    // no parameters.
    std::vector<const char *> rawValues;
};

// A person's full name as "Last, First Middle". In SQLite a NULL operand of || makes the whole
// result NULL, which is why some uses wrap it in ifnull with a fallback.
#define NAME(m) m ".LastName || ', ' || " m ".FirstName || ' ' || " m ".MiddleName"
// A kept balance computed from the stored integer units. The divisor 10000.0 is a real, so the
// division is not integral: ChargeUnits 1,250,000 and CreditUnits 250,000 give 100.0.
#define KEPT_BALANCE(b) "(" b ".ChargeUnits - " b ".CreditUnits) / 10000.0"
// A sale as the line kinds class it: a charge or a doctor's fee, not a refund.
#define SALE(l) "((" l ".DrCr = 'D' AND " l ".Lgrp = 'H') OR (" l ".DrCr = 'P' AND " l ".Lgrp = 'F')) AND " l ".RevenueID NOT IN ('RV', '99')"

// Each bill's credits split over its departments to the centavo as the report does: a department's
// share is the credits prorated up to it (by code), rounded half away from zero, less the share before.
const char *const kRawProration =
    "SELECT R.RevenueID, R.Revenue, count(*), sum(S.Amount), sum(S.Share) / 100.0, sum(S.Amount) - sum(S.Share) / 100.0"
    " FROM (SELECT X.IDNum, X.RevenueID, X.Amount, X.Through - lag(X.Through, 1, 0) OVER (PARTITION BY X.IDNum ORDER BY X.RevenueID) AS Share"
    "       FROM (SELECT U.IDNum, U.RevenueID, U.Amount,"
    "             CASE WHEN U.Sales > 0 THEN (CASE WHEN U.Credits < 0 THEN -1 ELSE 1 END) * (CASE WHEN U.UpTo < 0 THEN -1 ELSE 1 END)"
    "                  * ((2 * abs(U.Credits) * abs(U.UpTo) + U.Sales) / (2 * U.Sales)) ELSE 0 END AS Through"
    "             FROM (SELECT C.IDNum, C.RevenueID, C.Amount,"
    "                   sum(CAST(round(C.Amount * 100) AS INTEGER)) OVER (PARTITION BY C.IDNum ORDER BY C.RevenueID ROWS UNBOUNDED PRECEDING) AS UpTo,"
    "                   sum(CAST(round(C.Amount * 100) AS INTEGER)) OVER (PARTITION BY C.IDNum) AS Sales,"
    "                   CAST(round(T.CreditUnits / 100.0) AS INTEGER) AS Credits"
    "                   FROM (SELECT L.IDNum, L.RevenueID, sum(L.Amount) AS Amount FROM Patient_Data.tbPatient P"
    "                         JOIN Billing.tbBillDailyBill L ON L.IDNum = P.IDNum"
    "                         WHERE P.BillingDate >= ?1 AND P.BillingDate < ?2 AND L.PatientType = 'I'"
    "                         AND " SALE("L")
    "                         GROUP BY L.IDNum, L.RevenueID) C"
    "                   JOIN Billing.tbBillBalance T ON T.IDNum = C.IDNum AND T.PatientType = 'I') U) X) S"
    " JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = S.RevenueID"
    " GROUP BY R.RevenueID ORDER BY R.Revenue";

// For each stay admitted in the period (?1 is the first day, ?2 the day after the last), its
// in-patient sales are split into group 'H' and fees 'F'. The line conditions sit in the LEFT
// JOIN's ON clause, so a stay with no sales still counts, with zeros. Stays are then grouped by
// attending doctor, shown by ID when missing from tbCoDoctor, and sorted by total (column 7)
// descending, then by name (column 2).
const char *const kRawDoctorsIncome =
    "SELECT S.DoctorID, ifnull(" NAME("D") ", S.DoctorID) AS Doctor, ifnull(D.Specialization, ''), count(*),"
    " sum(S.Hospital), sum(S.Fees), sum(S.Hospital + S.Fees)"
    " FROM (SELECT A.IDNum, A.AttendingDoctor1 AS DoctorID,"
    "       ifnull(sum(CASE WHEN L.Lgrp = 'H' THEN L.Amount ELSE 0 END), 0) AS Hospital,"
    "       ifnull(sum(CASE WHEN L.Lgrp = 'F' THEN L.Amount ELSE 0 END), 0) AS Fees"
    "       FROM Patient_Data.tbPatient A LEFT JOIN Billing.tbBillDailyBill L ON L.IDNum = A.IDNum AND L.PatientType = 'I'"
    "       AND " SALE("L")
    "       WHERE A.AdmDate >= ?1 AND A.AdmDate < ?2 GROUP BY A.IDNum) S"
    " LEFT JOIN Build_File.tbCoDoctor D ON D.DoctorID = S.DoctorID"
    " GROUP BY S.DoctorID ORDER BY 7 DESC, 2";

// Takes the in-patient kept balances that are not zero, in two halves (charges above credits,
// charges below), so a settled stay is in neither. Each stay's state label starts with a digit, so
// ORDER BY 1 puts open bills first, then billed, then discharged, and orders each group by name.
// The inner join to tbBillDailyBill drops a stay that has no lines.
const char *const kRawAccountBalances =
    "SELECT CASE WHEN P.DcrDate IS NOT NULL THEN '3 DISCHARGED' WHEN P.BillingDate IS NOT NULL THEN '2 BILLED, NOT YET DISCHARGED'"
    " ELSE '1 OPEN BILLS' END, P.IDNum, " NAME("M") ", P.RoomID, ifnull(C.Company, 'PERSONAL'), P.AdmDate, P.BillingDate,"
    " sum(CASE WHEN L.Lgrp = 'H' AND " SALE("L") " THEN L.Amount ELSE 0 END), sum(CASE WHEN L.Lgrp = 'F' AND " SALE("L") " THEN L.Amount ELSE 0 END),"
    " sum(CASE WHEN L.DrCr = 'C' AND L.Lgrp = 'D' THEN L.Amount ELSE 0 END), sum(CASE WHEN L.Lgrp = 'S' THEN L.Amount ELSE 0 END),"
    " " KEPT_BALANCE("B")
    " FROM (SELECT IDNum, ChargeUnits, CreditUnits FROM Billing.tbBillBalance WHERE PatientType = 'I' AND ChargeUnits > CreditUnits"
    "       UNION ALL SELECT IDNum, ChargeUnits, CreditUnits FROM Billing.tbBillBalance WHERE PatientType = 'I' AND ChargeUnits < CreditUnits) B"
    " JOIN Patient_Data.tbPatient P ON P.IDNum = B.IDNum JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum"
    " LEFT JOIN Build_File.tbCoCompany C ON C.AccountNum = P.AccountNum JOIN Billing.tbBillDailyBill L ON L.IDNum = P.IDNum"
    " GROUP BY P.IDNum ORDER BY 1, M.LastName, M.FirstName";

// Gives 1 when a department's clearance date is NULL and 0 otherwise, as SQLite evaluates a
// comparison. Added over all 25 departments, it counts the departments not yet cleared: three NULL
// dates give 3.
#define CLEARED(d) "(N." d "ClearDate IS NULL)"
// The discharge notices of stays not yet discharged, with no bound values. Pending comes first,
// then cleared, then any other status, each ordered by notice date and IDNum. The station falls
// back to its ID and the room to an empty string when their rows are missing.
const char *const kRawNoticeStatus =
    "SELECT CASE N.Status WHEN 'P' THEN 'PENDING CLEARANCE' WHEN 'C' THEN 'CLEARED' WHEN 'R' THEN 'REVOKED' ELSE N.Status END,"
    " N.NoticeDate, N.IDNum, " NAME("M") ", ifnull(P.RoomID, ''), ifnull(S.Station, N.StationID), "
    CLEARED("XR") "+" CLEARED("US") "+" CLEARED("CT") "+" CLEARED("PA") "+" CLEARED("PT") "+" CLEARED("LB") "+" CLEARED("CS") "+"
    CLEARED("DT") "+" CLEARED("NU") "+" CLEARED("Cancer") "+" CLEARED("OR") "+" CLEARED("HS") "+" CLEARED("NIC") "+" CLEARED("DR") "+"
    CLEARED("AU") "+" CLEARED("DI") "+" CLEARED("PH") "+" CLEARED("IC") "+" CLEARED("ER") "+" CLEARED("EL") "+" CLEARED("MM") "+"
    CLEARED("EY") "+" CLEARED("RT") "+" CLEARED("CCU") "+" CLEARED("LR") ","
    " CASE N.HBPSStatus WHEN 1 THEN 'PRINTED' WHEN 2 THEN 'BILLED' ELSE '' END, N.PrintingDate, 1"
    " FROM Patient_Data.tbPatient P JOIN Station.tbNurseDischargeNotice N ON N.IDNum = P.IDNum"
    " LEFT JOIN Patient_Data.tbMaster M ON M.HospNum = N.HospNum LEFT JOIN Build_File.tbCoStation S ON S.StationID = N.StationID"
    " WHERE P.DcrDate IS NULL ORDER BY CASE N.Status WHEN 'P' THEN 1 WHEN 'C' THEN 2 ELSE 3 END, N.NoticeDate, N.IDNum";

// The out-patients not yet discharged, with their kept balance. `where` is spliced right after
// "O.DcrDate IS NULL ", so it must be empty or start with AND, and `order` is the whole ORDER BY
// list. A stay with no balance row counts as 0 and so as 'FULLY PAID'.
#define OPD_CENSUS(where, order)                                                                                            \
    "SELECT O.IDNum, " NAME("M") ", O.AdmDate, CASE WHEN O.IsER = 1 THEN 'ER' ELSE 'OPD' END,"                               \
    " ifnull(D.LastName || ', ' || D.FirstName, ''), ifnull(C.Company, 'PERSONAL'),"                                       \
    " CASE WHEN O.BillingDate IS NULL THEN 'OPEN' ELSE 'BILLED' END,"                                                       \
    " CASE WHEN ifnull(B.ChargeUnits - B.CreditUnits, 0) > 0 THEN 'WITH BALANCE'"                                            \
    " WHEN ifnull(B.ChargeUnits - B.CreditUnits, 0) < 0 THEN 'WITH CREDIT BALANCE' ELSE 'FULLY PAID' END,"                  \
    " ifnull(B.ChargeUnits / 10000.0, 0), ifnull(B.CreditUnits / 10000.0, 0), ifnull(" KEPT_BALANCE("B") ", 0)"            \
    " FROM Patient_Data.tbOutPatient O JOIN Patient_Data.tbMaster M ON M.HospNum = O.HospNum"                               \
    " LEFT JOIN Build_File.tbCoDoctor D ON D.DoctorID = O.DoctorID LEFT JOIN Build_File.tbCoCompany C ON C.AccountNum = O.AccountNum" \
    " LEFT JOIN Billing.tbBillBalance B ON B.IDNum = O.IDNum AND B.PatientType = 'O'"                                       \
    " WHERE O.DcrDate IS NULL " where " ORDER BY " order

// Personal accounts as of the day before ?1. Later holds the stays with an in-patient line on or
// after ?1. A stay outside Later is taken at its kept balance, and only when its charges exceed
// its credits. A stay inside Later is summed again from its lines before ?1, where a line of kind
// 'C' or group 'S' counts as a credit. IN and NOT IN on Later put each stay in at most one half.
// With ?1 = 2026-03-11 00:00:00, a stay with a line on 03/12 is summed from its lines up to 03/10.
const char *const kRawPersonalAccounts =
    "WITH Later(IDNum) AS (SELECT IDNum FROM Billing.tbBillDailyBill WHERE TransDate >= ?1 AND PatientType = 'I')"
    " SELECT P.IDNum, " NAME("M") ", P.RoomID, P.AdmDate, P.BillingDate, P.DcrDate, L.Charges, L.Credits, L.Charges - L.Credits"
    " FROM (SELECT IDNum, ChargeUnits / 10000.0 AS Charges, CreditUnits / 10000.0 AS Credits FROM Billing.tbBillBalance"
    "       WHERE PatientType = 'I' AND ChargeUnits > CreditUnits AND IDNum NOT IN Later"
    "       UNION ALL SELECT IDNum, sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN 0 ELSE Amount END),"
    "       sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN Amount ELSE 0 END) FROM Billing.tbBillDailyBill"
    "       WHERE PatientType = 'I' AND TransDate < ?1 AND IDNum IN Later GROUP BY IDNum) L"
    " JOIN Patient_Data.tbPatient P ON P.IDNum = L.IDNum JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum"
    " WHERE P.AccountNum = '' AND P.AdmDate < ?1 AND L.Charges - L.Credits > 0 ORDER BY M.LastName, M.FirstName, P.IDNum";

// For each stay with any in-patient line in the period, sale or not, totals its hospital, fee and
// overall sales; then groups by attending doctor, with count(*) giving the number of such stays.
// `having` is spliced between GROUP BY and ORDER BY. It is either empty or a HAVING clause such as
// the 190000Up case's total >= 190000, which keeps a doctor at 190,000.00 and drops one at
// 189,999.99.
#define DOCTORS_PERFORMANCE(having)                                                                                         \
    "SELECT X.DoctorID, X.Doctor, X.Specialization, count(*), sum(X.HospitalBill), sum(X.ProfessionalFee), sum(X.Total)"   \
    " FROM (SELECT P.AttendingDoctor1 AS DoctorID, ifnull(D.LastName || ', ' || D.FirstName, P.AttendingDoctor1) AS Doctor," \
    "       ifnull(D.Specialization, '') AS Specialization,"                                                                 \
    "       sum(CASE WHEN B.Lgrp = 'H' AND " SALE("B") " THEN B.Amount ELSE 0 END) AS HospitalBill,"                         \
    "       sum(CASE WHEN B.Lgrp = 'F' AND " SALE("B") " THEN B.Amount ELSE 0 END) AS ProfessionalFee,"                      \
    "       sum(CASE WHEN " SALE("B") " THEN B.Amount ELSE 0 END) AS Total"                                                 \
    "       FROM Billing.tbBillDailyBill B JOIN Patient_Data.tbPatient P ON P.IDNum = B.IDNum"                             \
    "       LEFT JOIN Build_File.tbCoDoctor D ON D.DoctorID = P.AttendingDoctor1"                                          \
    "       WHERE B.TransDate >= ?1 AND B.TransDate < ?2 AND B.PatientType = 'I' GROUP BY P.IDNum) X"                      \
    " GROUP BY X.DoctorID " having " ORDER BY sum(X.Total) DESC, X.Doctor"

// Per requesting doctor and department, the hospital-group sales of the period that name a
// requesting doctor. The statement has no patient-type filter, so every type is included. It
// counts distinct stays and lines and sums the amount, sorted by the doctor's name, or by the ID
// where there is no name.
const char *const kRawBusinessVolume =
    "SELECT B.RequestDocID, ifnull(D.LastName || ', ' || D.FirstName, B.RequestDocID) AS Doctor, R.Revenue,"
    " count(DISTINCT B.IDNum), count(*), sum(B.Amount)"
    " FROM Billing.tbBillDailyBill B JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = B.RevenueID"
    " LEFT JOIN Build_File.tbCoDoctor D ON D.DoctorID = B.RequestDocID"
    " WHERE B.TransDate >= ?1 AND B.TransDate < ?2 AND B.RequestDocID <> '' AND B.Lgrp = 'H' AND " SALE("B")
    " GROUP BY B.RequestDocID, R.Revenue ORDER BY Doctor, R.Revenue";

// Per day and department, the in-patient sales. substr(TransDate, 1, 10) keeps the date part of
// the stamp, so '2026-02-16 09:30:00' groups under '2026-02-16'. Rows are sorted by day, then
// ACode, then RevenueID.
const char *const kRawDailyCharges =
    "SELECT S.Day, R.ACode, S.RevenueID, R.Revenue, S.Lines, S.Amount"
    " FROM (SELECT substr(B.TransDate, 1, 10) AS Day, B.RevenueID, count(*) AS Lines, sum(B.Amount) AS Amount"
    "       FROM Billing.tbBillDailyBill B"
    "       WHERE B.TransDate >= ?1 AND B.TransDate < ?2 AND B.PatientType = 'I' AND " SALE("B")
    "       GROUP BY 1, B.RevenueID) S"
    " JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = S.RevenueID ORDER BY S.Day, R.ACode, S.RevenueID";

// A sale of the period (a charge or a doctor's fee, not a refund), the discounts saved in the period
// with the VAT they exempted, and the VAT of a doctor's fee exempted in the period (a credit naming
// the doctor), of the in-patients.
const char *const kRawNetSummary =
    "SELECT X.RevenueID, R.Revenue, count(DISTINCT X.IDNum), sum(X.Gross), sum(X.Discount), sum(X.VATExempt),"
    " sum(X.Gross) - sum(X.Discount) - sum(X.VATExempt)"
    " FROM (SELECT B.RevenueID, B.IDNum, B.Amount AS Gross, 0 AS Discount, 0 AS VATExempt FROM Billing.tbBillDailyBill B"
    "       WHERE B.TransDate >= ?1 AND B.TransDate < ?2 AND B.PatientType = 'I' AND " SALE("B")
    "       UNION ALL SELECT D.RevenueID, D.IDNum, 0, D.Discount, D.VATExempt FROM Billing.tbBillDiscountDetails D"
    "       WHERE D.TransDate >= ?1 AND D.TransDate < ?2"
    " AND EXISTS (SELECT 1 FROM Patient_Data.tbPatient P WHERE P.IDNum = D.IDNum)"
    "       UNION ALL SELECT S.RevenueID, S.IDNum, 0, S.Discount, S.VATExempt FROM Billing.tbBillSeniorDiscountDetails S"
    "       WHERE S.TransDate >= ?1 AND S.TransDate < ?2"
    " AND EXISTS (SELECT 1 FROM Patient_Data.tbPatient P WHERE P.IDNum = S.IDNum)"
    "       UNION ALL SELECT 'VT', V.IDNum, 0, 0, V.Amount FROM Billing.tbBillDailyBill V"
    "       WHERE V.TransDate >= ?1 AND V.TransDate < ?2 AND V.PatientType = 'I' AND V.RevenueID = 'VT' AND V.DrCr = 'C'"
    "       AND V.ItemID <> '') X"
    " JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = X.RevenueID"
    " GROUP BY X.RevenueID ORDER BY X.RevenueID";

// Per department, the in-patient sale lines of the period: their count, the positive amounts, the
// negative amounts and the net. Lines of 500, 200 and -100 give 3, 700, -100 and 600.
const char *const kRawIncomeSummary =
    "SELECT R.RevenueID, R.Revenue, count(*), sum(CASE WHEN L.Amount > 0 THEN L.Amount ELSE 0 END),"
    " sum(CASE WHEN L.Amount < 0 THEN L.Amount ELSE 0 END), sum(L.Amount)"
    " FROM Billing.tbBillDailyBill L JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = L.RevenueID"
    " WHERE L.PatientType = 'I' AND " SALE("L") " AND L.TransDate >= ?1 AND L.TransDate < ?2"
    " GROUP BY R.RevenueID ORDER BY R.Revenue";

// Per month, with substr(TransDate, 1, 7) giving 'yyyy-MM', the sales of in- and out-patients.
// count(DISTINCT CASE ...) counts one type's stays because the CASE yields NULL for the other
// type, and NULLs are not counted. The fee and total columns include both types.
const char *const kRawComparative =
    "SELECT substr(B.TransDate, 1, 7), count(DISTINCT CASE WHEN B.PatientType = 'I' THEN B.IDNum END),"
    " sum(CASE WHEN B.PatientType = 'I' AND B.Lgrp = 'H' THEN B.Amount ELSE 0 END),"
    " count(DISTINCT CASE WHEN B.PatientType = 'O' THEN B.IDNum END),"
    " sum(CASE WHEN B.PatientType = 'O' AND B.Lgrp = 'H' THEN B.Amount ELSE 0 END),"
    " sum(CASE WHEN B.Lgrp = 'F' THEN B.Amount ELSE 0 END), sum(B.Amount)"
    " FROM Billing.tbBillDailyBill B"
    " WHERE B.TransDate >= ?1 AND B.TransDate < ?2 AND " SALE("B") " GROUP BY 1 ORDER BY 1";

// Shaped like the income summary, but the count is of distinct stays rather than lines: two lines
// of one stay count as 1.
const char *const kRawDepartmentalIncome =
    "SELECT R.RevenueID, R.Revenue, count(DISTINCT L.IDNum), sum(CASE WHEN L.Amount > 0 THEN L.Amount ELSE 0 END),"
    " sum(CASE WHEN L.Amount < 0 THEN L.Amount ELSE 0 END), sum(L.Amount)"
    " FROM Billing.tbBillDailyBill L JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = L.RevenueID"
    " WHERE L.PatientType = 'I' AND " SALE("L") " AND L.TransDate >= ?1 AND L.TransDate < ?2"
    " GROUP BY R.RevenueID ORDER BY R.Revenue";

// The discount lines of the stays discharged in the period, a doctor's share of a discount ('FD')
// under the kind of the discount saved with it (or the kind its basis records).
const char *const kRawPatientsWithDiscount =
    "SELECT R.Revenue, P.DcrDate, P.IDNum, " NAME("M") ", ifnull(M.SeniorCitizenID, ''), ifnull(B.ChargeUnits / 10000.0, 0), L.Amount"
    " FROM (SELECT L.IDNum, CASE WHEN L.RevenueID = 'FD' THEN coalesce("
    "         (SELECT min(D.RevenueID) FROM Billing.tbBillDailyBill D WHERE D.RefNum = L.RefNum AND D.IDNum = L.IDNum"
    "          AND D.DrCr = 'C' AND D.RevenueID IN ('CF', 'PW', 'EM', 'VR', 'DL')),"
    "         (SELECT min(B.DiscountType) FROM Billing.tbBillDiscountBasis B WHERE B.IDNum = L.IDNum AND B.RefNum = L.RefNum), '')"
    "       ELSE L.RevenueID END AS RevenueID, sum(L.Amount) AS Amount FROM Patient_Data.tbPatient S"
    "       JOIN Billing.tbBillDailyBill L ON L.IDNum = S.IDNum"
    "       WHERE S.DcrDate >= ?1 AND S.DcrDate < ?2 AND L.PatientType = 'I'"
    "       AND (L.DrCr = 'C' AND L.RevenueID IN ('CF', 'PW', 'EM', 'VR', 'DL') OR L.RevenueID = 'FD') GROUP BY 1, 2) L"
    " JOIN Patient_Data.tbPatient P ON P.IDNum = L.IDNum JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum"
    " JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = L.RevenueID"
    " LEFT JOIN Billing.tbBillBalance B ON B.IDNum = P.IDNum AND B.PatientType = 'I'"
    " ORDER BY R.Revenue, P.DcrDate, P.IDNum";

// The in-house (not discharged) stays admitted before ?1, each joined as K to the `balances`
// subquery. A stay absent from that subquery shows 0 for charges, credits and balance, and a room
// without a station shows 'NO STATION'. `order` is the whole ORDER BY list and may name the
// aliases Balance, Patient and Station.
#define ACCOUNT_STATUS(balances, order)                                                                                       \
    "SELECT P.IDNum, " NAME("M") " AS Patient, P.RoomID, ifnull(S.Station, 'NO STATION') AS Station,"                              \
    " ifnull(C.Company, 'PERSONAL') AS Account, P.AdmDate, P.CreditLine, ifnull(K.Charges, 0), ifnull(K.Credits, 0),"             \
    " ifnull(K.Charges - K.Credits, 0) AS Balance"                                                                                 \
    " FROM Patient_Data.tbPatient P JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum"                                         \
    " LEFT JOIN Build_File.tbCoRoom R ON R.RoomID = P.RoomID LEFT JOIN Build_File.tbCoStation S ON S.StationID = R.StationID"     \
    " LEFT JOIN Build_File.tbCoCompany C ON C.AccountNum = P.AccountNum LEFT JOIN " balances " K ON K.IDNum = P.IDNum"            \
    " WHERE P.DcrDate IS NULL AND P.AdmDate < ?1 ORDER BY " order

// Each stay's kept balance, or the in-house stays' lines up to the date.
#define KEPT_ACCOUNTS                                                                                                           \
    "(SELECT IDNum, ChargeUnits / 10000.0 AS Charges, CreditUnits / 10000.0 AS Credits FROM Billing.tbBillBalance"              \
    " WHERE PatientType = 'I')"
// Sums the in-house stays' in-patient lines before ?1, per stay, using the same credit rule as the
// personal accounts. It binds ?1 like the outer statement, so the single value, tomorrow, serves
// both, and a stay with no line before it has no row here.
#define ACCOUNTS_UP_TO_THE_DATE                                                                                                 \
    "(SELECT H.IDNum, sum(CASE WHEN L.DrCr = 'C' OR L.Lgrp = 'S' THEN 0 ELSE L.Amount END) AS Charges,"                          \
    " sum(CASE WHEN L.DrCr = 'C' OR L.Lgrp = 'S' THEN L.Amount ELSE 0 END) AS Credits"                                           \
    " FROM Patient_Data.tbPatient H JOIN Billing.tbBillDailyBill L ON L.IDNum = H.IDNum"                                          \
    " WHERE H.DcrDate IS NULL AND H.AdmDate < ?1 AND L.PatientType = 'I' AND L.TransDate < ?1 GROUP BY H.IDNum)"

// As of an early date: the in-patient lines up to it, summed per stay, of the self-paying stays
// admitted by then.
const char *const kRawEarlyPersonalAccounts =
    "SELECT P.IDNum, " NAME("M") ", P.RoomID, P.AdmDate, P.BillingDate, P.DcrDate, L.Charges, L.Credits, L.Charges - L.Credits"
    " FROM (SELECT IDNum, sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN 0 ELSE Amount END) AS Charges,"
    "       sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN Amount ELSE 0 END) AS Credits"
    "       FROM Billing.tbBillDailyBill INDEXED BY ixDailyBillDate WHERE PatientType = 'I' AND TransDate < ?1 GROUP BY IDNum) L"
    " JOIN Patient_Data.tbPatient P ON P.IDNum = L.IDNum JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum"
    " WHERE P.AccountNum = '' AND P.AdmDate < ?1 AND round(L.Charges - L.Credits, 2) > 0 ORDER BY M.LastName, M.FirstName, P.IDNum";

// One row per in-patient sale line, ordered by department, stamp and then TransID, which orders
// lines sharing a stamp. The name falls back to HospNum when the master row is missing or any part
// of the name is NULL.
const char *const kRawDetailedDailyCharges =
    "SELECT B.RevenueID, R.ACode, R.Revenue, B.TransDate, B.RefNum, B.IDNum, ifnull(" NAME("M") ", B.HospNum), B.Description,"
    " B.Quantity, B.Amount"
    " FROM Billing.tbBillDailyBill B JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = B.RevenueID"
    " LEFT JOIN Patient_Data.tbMaster M ON M.HospNum = B.HospNum"
    " WHERE B.TransDate >= ?1 AND B.TransDate < ?2 AND B.PatientType = 'I' AND " SALE("B")
    " ORDER BY B.RevenueID, B.TransDate, B.TransID";

// Like the detailed daily charges, but with the item and a last-and-first name only, which falls
// back to HospNum in the same way.
const char *const kRawIncomeDetailedGross =
    "SELECT B.RevenueID, R.Revenue, B.TransDate, B.RefNum, B.IDNum, ifnull(M.LastName || ', ' || M.FirstName, B.HospNum), B.ItemID,"
    " B.Description, B.Quantity, B.Amount"
    " FROM Billing.tbBillDailyBill B JOIN Build_File.tbCoRevenueCode R ON R.RevenueID = B.RevenueID"
    " LEFT JOIN Patient_Data.tbMaster M ON M.HospNum = B.HospNum"
    " WHERE B.TransDate >= ?1 AND B.TransDate < ?2 AND B.PatientType = 'I' AND " SALE("B")
    " ORDER BY B.RevenueID, B.TransDate, B.TransID";

// One row per stay with in-patient lines in the period, listed under its attending doctor, with
// sales summed as in the doctors' performance. Sorted by doctor, patient name and IDNum, with no
// HAVING.
const char *const kRawDoctorsBreakdown =
    "SELECT P.AttendingDoctor1, ifnull(D.LastName || ', ' || D.FirstName, P.AttendingDoctor1) AS Doctor, ifnull(D.Specialization, ''),"
    " P.IDNum, " NAME("M") " AS PatientName, P.AdmDate, S.HospitalBill, S.ProfessionalFee, S.Total"
    " FROM (SELECT IDNum, sum(CASE WHEN Lgrp = 'H' AND " SALE("L") " THEN Amount ELSE 0 END) AS HospitalBill,"
    "       sum(CASE WHEN Lgrp = 'F' AND " SALE("L") " THEN Amount ELSE 0 END) AS ProfessionalFee,"
    "       sum(CASE WHEN " SALE("L") " THEN Amount ELSE 0 END) AS Total"
    "       FROM Billing.tbBillDailyBill L WHERE TransDate >= ?1 AND TransDate < ?2 AND PatientType = 'I' GROUP BY IDNum) S"
    " JOIN Patient_Data.tbPatient P ON P.IDNum = S.IDNum JOIN Patient_Data.tbMaster M ON M.HospNum = P.HospNum"
    " LEFT JOIN Build_File.tbCoDoctor D ON D.DoctorID = P.AttendingDoctor1 ORDER BY Doctor, PatientName, P.IDNum";

// Built once, on the first call. The static list keeps each Case at a fixed address for the whole
// process, which main relies on when it registers pointers to the cases, and caseNamed relies on
// when it returns one.
const std::vector<Case> &cases()
{
    // Static because the cases keep the pointers returned by constData(), which must stay valid as
    // long as the list. Both dates are therefore fixed at the first call, even if a run passes
    // midnight.
    static const QByteArray now = today(), tomorrow = rawTomorrow();
    // Plain locals: each Case copies the vector it is given when the list is built.
    const std::vector<const char *> day = {kRawDay, kRawDayAfter};
    const std::vector<const char *> month = {kRawMonthStart, kRawMonthEnd};
    // Some report files appear more than once with different parameters, such as the net summary
    // for a day and for the month, and the personal accounts at three dates.
    static const std::vector<Case> list = {
        {"DailyProration", "DailyProration.rpt", {kDay, kDay, kAddress}, kRawProration, day},
        {"MonthlyDoctorsIncome", "DoctorsPerformanceReport.rpt", {kMonthStart, kMonthEnd, "I", kAddress}, kRawDoctorsIncome, month},
        {"ListOfAccountBalance", "ListOfAccountStatus.rpt", {kAddress}, kRawAccountBalances, {}},
        {"DischargeNoticeStatus", "PatientDischargeNoticeStatus.rpt", {""}, kRawNoticeStatus, {}},
        {"OpdCensusByBalances", "ListOfDailyCensusGroupByBalances.RPT", {kAddress},
         OPD_CENSUS("", "CASE WHEN ifnull(B.ChargeUnits - B.CreditUnits, 0) > 0 THEN 1 WHEN ifnull(B.ChargeUnits - B.CreditUnits, 0) < 0"
                        " THEN 3 ELSE 2 END, ifnull(B.ChargeUnits - B.CreditUnits, 0) DESC, O.IDNum"),
         {}},
        {"OpdCensusWithBills", "ListOfDailyCensus_WithBills.RPT", {kAddress}, OPD_CENSUS("AND ifnull(B.ChargeUnits, 0) <> 0", "O.AdmDate, O.IDNum"),
         {}},
        {"PersonalAccountsWithBalances", "PersonalAccountsWithBalances.rpt", {kBalanceDate, kAddress}, kRawPersonalAccounts,
         {kRawBalanceDayAfter}},
        {"DoctorsPerformanceSummary", "DailyDoctorsPerformance.rpt", {kMonthStart, kMonthEnd, "", kAddress, "", ""}, DOCTORS_PERFORMANCE(""),
         month},
        {"DoctorsPerformance190000Up", "DoctorsPerformance190000Up.rpt", {kMonthStart, kMonthEnd, "", kAddress, "", ""},
         DOCTORS_PERFORMANCE("HAVING sum(X.Total) >= 190000"), month},
        {"DoctorsBusinessVolume", "DoctorBusinessVolume.rpt", {kMonthStart, kMonthEnd, "[ALL]", "", kAddress}, kRawBusinessVolume, month},
        {"SummaryOfDailyCharges", "DailyCharges_Summary_Acctng.rpt", {kMonthStart, "All", "I", kMonthEnd, "", ""}, kRawDailyCharges, month},
        {"DailyIncomeNetSummary", "DailyRevenueChargesSummary.rpt", {kDay, "ALL", "I", kDay, "N"}, kRawNetSummary, day},
        {"DailyIncomeSummary", "DailyIncomeSummary.rpt", {kDay, kAddress, "I"}, kRawIncomeSummary, day},
        {"IncomeNetSummaryMonth", "DailyRevenueChargesSummary.rpt", {kMonthStart, "ALL", "I", kMonthEnd, "N"}, kRawNetSummary, month},
        {"ComparativeReport", "ComparativeReport.rpt", {kMonthStart, kMonthEnd, "", kAddress, ""}, kRawComparative, month},
        {"MonthlyDepartmentalIncome", "MonthlyIncomeSummary.rpt", {kMonthStart, kMonthEnd, "I", kAddress}, kRawDepartmentalIncome, month},
        {"PatientsWithDiscount", "ReportPatientWithDiscountByDcrDate.rpt", {kMonthStart, kMonthEnd, "", kAddress, ""},
         kRawPatientsWithDiscount, month},
        {"AccountStatusByBalance", "PatientsAccountStatusReportByBalance.rpt", {kAddress, now.constData()},
         ACCOUNT_STATUS(KEPT_ACCOUNTS, "Balance DESC, Patient, P.IDNum"), {tomorrow.constData()}},
        {"AccountStatusByStation", "PatientsAccountStatusReportByStation.rpt", {kAddress, now.constData(), now.constData(), "0"},
         ACCOUNT_STATUS(KEPT_ACCOUNTS, "Station, Patient, P.IDNum"), {tomorrow.constData()}},
        {"AccountStatusByNameCutOff", "PatientsAccountStatusReportByName_WithCutOff.rpt", {kAddress, now.constData()},
         ACCOUNT_STATUS(ACCOUNTS_UP_TO_THE_DATE, "Patient, P.IDNum"), {tomorrow.constData()}},
        {"AccountStatusByStationCutOff", "PatientsAccountStatusReportByStation_WithCutOff.rpt", {kAddress, now.constData(), now.constData(), "1"},
         ACCOUNT_STATUS(ACCOUNTS_UP_TO_THE_DATE, "Station, Patient, P.IDNum"), {tomorrow.constData()}},
        {"PersonalAccountsEarly", "PersonalAccountsWithBalances.rpt", {kEarlyBalanceDate, kAddress}, kRawEarlyPersonalAccounts,
         {kRawEarlyBalanceDayAfter}},
        {"PersonalAccountsBeforeFirst", "PersonalAccountsWithBalances.rpt", {kBeforeFirstDate, kAddress}, kRawEarlyPersonalAccounts,
         {kRawBeforeFirstDayAfter}},
        {"DetailedDailyCharges", "DailyCharges_Detailed_Acctng.rpt", {kMonthStart, "All", "I", kMonthEnd, "", ""}, kRawDetailedDailyCharges,
         month},
        {"IncomeDetailedGross", "DailyRevenueChargesGross.rpt", {kMonthStart, "ALL", "I", kMonthEnd, "N"}, kRawIncomeDetailedGross, month},
        {"DoctorsPerformanceBreakdown", "DailyDoctorsPerformanceDetailed.rpt", {kMonthStart, kMonthEnd, "", kAddress, "", ""},
         kRawDoctorsBreakdown, month},
    };
    return list;
}

// The report opened by its file name and filled, as a print from the program does.
reportengine::Document fill(const Case &c)
{
    // Opens the report by file name, hands it the parameters as QStrings in the case's order, and
    // fetches it on the program's connection, returning the filled document.
    std::unique_ptr<reportengine::Report> report = reportengine::Report::open(QString::fromLatin1(c.file));
    QVariantList parameters;
    for (const char *p : c.parameters)
        parameters << QString::fromUtf8(p);
    report->setParameters(parameters);
    return report->fetch(connection());
}

// The case's raw values as QStrings, in binding order.
QStringList rawValues(const Case &c)
{
    QStringList values;
    for (const char *v : c.rawValues)
        values << QString::fromUtf8(v);
    return values;
}

// The report filled and laid out; the time is the filling, `layout_ms` the laying out after it.
void Report(benchmark::State &state, const Case *c)
{
    // With Iterations(1) set in main, the body runs once per benchmark. `filled` is read right
    // after the fill, so the reported time covers the fill and placing the document in shared
    // storage, while layout and total go to counters.
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = threadCpuMs();
        const double faults = threadPageFaults();
        // The Layout takes a shared pointer to the document, so the document is placed in shared
        // storage here, inside the fill's time.
        auto doc = std::make_shared<reportengine::Document>(fill(*c));
        const qint64 filled = clock.nsecsElapsed();
        state.counters["fill_cpu_ms"] = threadCpuMs() - cpu;
        state.counters["fill_faults"] = threadPageFaults() - faults;
        const reportengine::Layout layout(doc);
        const qint64 laidOut = clock.nsecsElapsed();
        // Manual time: the benchmark's time is the fill alone, in seconds. layout_ms and total_ms
        // record what the layout added.
        state.SetIterationTime(double(filled) / 1e9);
        state.counters["layout_ms"] = double(laidOut - filled) / 1e6;
        state.counters["total_ms"] = double(laidOut) / 1e6;
        // The rows of the first data set, or 0 for a document without one.
        state.counters["rows"] = double(doc->dataSets.empty() ? 0 : doc->dataSets.front().recordCount());
        state.counters["pages"] = layout.pageCount();
    }
    // The plans are printed after the timed body, so preparing the EXPLAIN statements is never
    // timed.
    if (qEnvironmentVariableIsSet("BENCH_EXPLAIN"))
        printPlans(c->name);
}

void RawReport(benchmark::State &state, const Case *c)
{
    // Prepared before the loop on the hand-written connection, so preparation is not timed, just
    // as main's warm-up fills each report once for the same reason.
    RawStatement raw(byHand(), c->raw);
    const QStringList values = rawValues(*c);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpu = threadCpuMs();
        const double faults = threadPageFaults();
        // Keeps the run's result in use so the call is not dropped.
        benchmark::DoNotOptimize(raw.run(values));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["fill_cpu_ms"] = threadCpuMs() - cpu;
        state.counters["fill_faults"] = threadPageFaults() - faults;
        state.counters["rows"] = double(raw.rows());
    }
}

// A linear search by name that returns null for an unknown name, so callers must pass names that
// exist in cases().
const Case *caseNamed(const char *name)
{
    for (const Case &c : cases())
        if (std::strcmp(c.name, name) == 0)
            return &c;
    return nullptr;
}

// A fill of a fraction of a millisecond takes what ran before it, and the interleaved runs draw that
// anew for each side. Here each side of a case comes after the same work, untimed: the day's net
// summary filled on the program's connection and its hand-written statement stepped on the other.
void AfterTheSameWork(benchmark::State &state, const Case *c, bool ours)
{
    // The preceding work is the day's net summary on both sides. Its raw statement is prepared
    // once here, alongside the case's own.
    const Case *before = caseNamed("DailyIncomeNetSummary");
    RawStatement beforeByHand(byHand(), before->raw);
    const QStringList beforeValues = rawValues(*before);
    RawStatement raw(byHand(), c->raw);
    const QStringList values = rawValues(*c);
    // Each iteration first fills the net summary on the program's connection and steps its
    // statement on the other connection, untimed. Both sides of the case thus start after the same
    // work, whichever runs first.
    for (auto _ : state) {
        fill(*before);
        beforeByHand.run(beforeValues);
        QElapsedTimer clock;
        clock.start();
        const double cpu = threadCpuMs();
        // Declared outside the branch so the document lives until its rows are read, and its
        // destruction comes after the clock is read.
        reportengine::Document doc;
        if (ours)
            doc = fill(*c);
        else
            benchmark::DoNotOptimize(raw.run(values));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["fill_cpu_ms"] = threadCpuMs() - cpu;
        // The engine side reads the first data set, so the case's report must yield at least one.
        state.counters["rows"] = double(ours ? doc.dataSets.front().recordCount() : raw.rows());
    }
}

} // namespace

// Order matters here. The reports folder is set before any report opens, the QApplication exists
// before the first fill, and the benchmarks are registered and their flags parsed. Then the
// connection is opened and the warm-up checks each pair before RunSpecifiedBenchmarks times them.
int main(int argc, char **argv)
{
    prepareBenchEnvironment();
    // qEnvironmentVariableIsEmpty is true for an unset or empty variable, so a folder set by the
    // caller is kept; BENCH_REPORTS_FOLDER is used only otherwise.
    if (qEnvironmentVariableIsEmpty("BILLING_REPORTS_DIR"))
        qputenv("BILLING_REPORTS_DIR", BENCH_REPORTS_FOLDER);
    QApplication app(argc, argv);
    for (const Case &c : cases()) {
        // One iteration with manual time: the time is whatever the body passes to
        // SetIterationTime, and the name gains the suffix "/iterations:1/manual_time" that the
        // ratios below look up.
        benchmark::RegisterBenchmark(c.name, Report, &c)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
        // A hand-written side is registered only for a case with a non-empty statement.
        if (*c.raw)
            benchmark::RegisterBenchmark((std::string("Raw") + c.name).c_str(), RawReport, &c)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->UseManualTime();
    }
    // The case with no rows, whose fill is short enough for preceding work to sway it.
    const Case *empty = caseNamed("PersonalAccountsBeforeFirst");
    // Registers the program's side, then the hand-written side, named "AfterTheSameWork/" and
    // "AfterTheSameWork/Raw" followed by the case name.
    for (const bool ours : {true, false})
        benchmark::RegisterBenchmark((std::string(ours ? "AfterTheSameWork/" : "AfterTheSameWork/Raw") + empty->name).c_str(), AfterTheSameWork,
                                     empty, ours)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseManualTime();
    // Called after registration, so the flags it parses, such as a filter, apply to every
    // benchmark registered above.
    benchmark::Initialize(&argc, argv);
    // Opened here, before the trace hook and before any timing.
    connection();
    // Installed only when BENCH_EXPLAIN is set, and only on the engine's handle, so the
    // hand-written side is not traced.
    if (qEnvironmentVariableIsSet("BENCH_EXPLAIN"))
        sqlite3_trace_v2(handle(), SQLITE_TRACE_PROFILE, traceStatement, nullptr);
    // Each report filled once before the timed runs, as the hand-written statements are prepared
    // before theirs: a report's first fill in a process prepares its statements (shown here apart).
    if (!qEnvironmentVariableIsSet("BENCH_PERIODREPORTS_COLD"))
        for (const Case &c : cases()) {
            // With BENCH_PERIODREPORTS_COLD set, this loop is skipped, and the row checks with it;
            // each timed fill then includes its report's first preparation.
            QElapsedTimer clock;
            clock.start();
            const reportengine::Document doc = fill(c);
            // The first fill's time, printed separately from the benchmark results.
            std::printf("first fill of %s: %.2f ms\n", c.name, double(clock.nsecsElapsed()) / 1e6);
            // The two sides read the same rows, or their times compare nothing.
            if (*c.raw) {
                RawStatement raw(byHand(), c.raw);
                raw.run(rawValues(c));
                // A document without data sets counts as 0 rows, the same rule the benchmark
                // applies.
                const qint64 ours = doc.dataSets.empty() ? 0 : doc.dataSets.front().recordCount();
                // A mismatch ends the program with status 2 before any benchmark runs. A report of
                // 120 rows against a statement of 119 prints both counts and stops.
                if (ours != raw.rows()) {
                    std::printf("%s: the report has %lld rows, its hand-written statement %lld\n", c.name, qlonglong(ours),
                                qlonglong(raw.rows()));
                    return 2;
                }
            }
        }
    // Receives the results of every run; printRatio then looks the runs up by their full names.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The suffix Google Benchmark appends to a name registered with Iterations(1) and
    // UseManualTime.
    const std::string suffix = "/iterations:1/manual_time";
    // One line per case, pairing the report with its hand-written side under the stated goal.
    for (const Case &c : cases())
        reporter.printRatio(c.name + suffix, std::string("Raw") + c.name + suffix, "goal: at most 2");
    // The same pairing for the two AfterTheSameWork runs.
    reporter.printRatio(std::string("AfterTheSameWork/") + empty->name + suffix, std::string("AfterTheSameWork/Raw") + empty->name + suffix,
                        "goal: at most 2");
    return 0;
}
