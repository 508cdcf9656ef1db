// The ledger's rule is one rule on both backends: the embedded guard (database/guards/) and the
// server's (database/server/ledger-guard.sql, closed-bill-records.sql) give the same answer to each
// write. No SQL Server runs here, so each write of one table is run on the embedded engine and the
// server's script is read for the clause that gives its answer there.
#include "platform/db/DbError.h"
#include "ServerScripts.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

#include "platform/db/EmbeddedBackend.h"
#include "platform/db/SqlLexer.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <tuple>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

const QString kClosedBillMessage = QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");

// A script with its comments dropped and its blanks made single, so that clauses compare as text.
QString scriptClauses(const QString &script) { return testing_support::withoutComments(script).simplified(); }

const QString &embeddedGuard()
{
    static const QString text = scriptClauses(testing_support::readText(QStringLiteral(SOURCE_FOLDER "/database/guards/ledger.sql")))
                                + QLatin1Char(' ')
                                + scriptClauses(testing_support::readText(QStringLiteral(SOURCE_FOLDER "/database/guards/closed-bill-records.sql")));
    return text;
}

const QString &serverGuard()
{
    static const QString text = scriptClauses(testing_support::readText(testing_support::serverFolder() + QStringLiteral("/ledger-guard.sql")))
                                + QLatin1Char(' ')
                                + scriptClauses(testing_support::readText(testing_support::serverFolder() + QStringLiteral("/closed-bill-records.sql")));
    return text;
}

// Every script the server's README runs, for what the guards keep outside the two above (the HMO
// share cap, the closing of a stale discount) and for what no trigger of theirs may do.
const QString &serverScripts()
{
    static const QString text = [] {
        QString all;
        for (const QString &script : testing_support::installOrder())
            all += scriptClauses(testing_support::readText(testing_support::serverFolder() + QLatin1Char('/') + script)) + QLatin1Char(' ');
        return all;
    }();
    return text;
}

bool serverSays(const QString &pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption).match(serverScripts()).hasMatch();
}

// What a stay owes, summed from its ledger lines (not from the kept balance).
Money dueFromLedger(db::Connection &c, const QString &idNum)
{
    return c.execute(Statement("SELECT isnull(sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END), 0) AS due "
                               "FROM Billing..tbBillDailyBill WHERE IDNum = ?")
                         .arg(idNum))
        .money("due");
}

struct Write {
    QString what;
    QStringList statements;  // run in order on the embedded engine; the last one is the write
    QString refusal;         // empty: the write passes; else a part of the message it is refused with
    QString stay;            // whose amount due is read from the ledger before and after the write
    QString dueBefore;       // the amount due before the write
    QString dueAfter;        // after it (refused: unchanged)
    QStringList server;      // the server script's clauses (patterns) that give the same answer there
};

// Every road to a closed bill, a document or a consolidation: each write, what it is answered with,
// and what the stay owes before and after by its ledger.
TEST(ServerGuard, BothGuardsGiveTheSameAnswerToEachWrite)
{
    ASSERT_FALSE(serverGuard().isEmpty());
    const QString billed = kClosedBillMessage;
    const QString capped = QStringLiteral("Sorry you are not allowed to cancel more than you have posted!");
    // Billed 260315 (11,530.71 owed, split over C0002); billed 260316 (no split); open 260301 (100201,
    // 2,660.71) and its patient's open visit 260411B (1,250.71); open 260312 (LB001 450.00 on C1603BI);
    // open 260306 with its package PKG001; billed visits 260413B (100243) and 260421B (100411).
    const QString line = QStringLiteral("(SELECT min(TransID) FROM Billing..tbBillDailyBill WHERE IDNum = '260315' AND ItemID = 'PH003')");
    // The closed bill overpaid by a deposit of 12,000.00 (469.29 owed back) and a voucher of it.
    const QString overpaid = QStringLiteral(
        "INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
        "VALUES ('I', '260315', '100299', 'OR-9004', 'DP', 12000, 'C', 'S', '2026-03-16 08:00:00')");
    const QString voucher = QStringLiteral(
        "Billing..sp_Billing_Save_Refund_Voucher '00000098B', '260315', '100299', 300, 'A', '', '', 0, 'MARIA SANTOS', 'SELF', 'E1002'");
    const QString post = QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260315', '100299', '00000098B', ");
    const QString voucherCase = QStringLiteral(
        "t\\.OffsetCode IS NULL AND x\\.RevenueID = t\\.RefundCode AND x\\.Amount = v\\.Amount\\)");
    const QString wholeLine = QStringLiteral("EXISTS \\(SELECT 1 FROM #LedgerImages m WHERE m\\.TransID = d\\.TransID AND m\\.OldImage <> m\\.NewImage\\)");
    // The images byte for byte: letter case and trailing blanks count, whatever the column's collation.
    const QString bytes = QStringLiteral(
        "CAST\\(\\(SELECT x\\.\\* FROM #LedgerBefore x WHERE x\\.TransID = b\\.TransID FOR XML RAW, BINARY BASE64\\) AS VARBINARY\\(MAX\\)\\) AS OldImage");
    const QString closedLine = QStringLiteral(
        "WHERE x\\.Cashier = 0 AND EXISTS \\(SELECT 1 FROM dbo\\.vwBillClosedStay c WHERE c\\.IDNum = x\\.IDNum\\)");
    const QString sided = QStringLiteral("CASE WHEN b\\.DrCr = 'C' THEN 'C' ELSE 'D' END = k\\.Side");
    const QString settled = QStringLiteral(
        "WHERE b\\.IDNum = k\\.IDNum AND b\\.RefNum = k\\.RefNum AND b\\.Lgrp = 'S'\\) < 0");
    const QString samePatient = QStringLiteral(
        "JOIN Patient_Data\\.\\.tbPatient p ON p\\.IDNum = o\\.AdmNum AND p\\.HospNum = o\\.HospNum");
    const QString charge = QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', ");
    const QString patientHeld = QStringLiteral(
        "CREATE OR ALTER TRIGGER dbo\\.trClosedBillPatientHeld ON dbo\\.tbPatient AFTER UPDATE AS BEGIN SET NOCOUNT ON; IF EXISTS \\(SELECT 1 "
        "FROM deleted d JOIN inserted i ON i\\.IDNum = d\\.IDNum WHERE d\\.BillingDate IS NOT NULL AND \\(CAST\\(\\(SELECT x\\.IDNum, "
        "x\\.HospNum, x\\.AdmDate, x\\.RoomID, x\\.AccountNum, x\\.AttendingDoctor1, x\\.ServiceID, x\\.PatientClass, x\\.CreditLine,");
    const QString revoked = QStringLiteral(
        "AND NOT \\(CHARINDEX\\('OKEYNA', ISNULL\\(d\\.Remarks, ''\\) COLLATE Latin1_General_BIN2\\) = 0 "
        "AND CHARINDEX\\('OKEYNA' \\+ i\\.IDNum \\+ ' ', ISNULL\\(i\\.Remarks, ''\\) COLLATE Latin1_General_BIN2\\) = 1\\)");

    const QString deposit = QStringLiteral("Billing..sp_PARS_SaveAllocatedCharges 'I', '%1', '100299', '%2', '%3', 'E1002', 'C', "
                                           "'HM801', 'H', 'P', 'AR', '', '0045121', '0', ''");
    // The open bill given a special procedure of 300.00 and overpaid by 792.86, and a voucher of
    // 300.00 taking the procedure back.
    const QString openOverpaid = QStringLiteral(
        "INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
        "VALUES ('I', '260312', '100278', 'C9300BI', 'SP', 300, 'D', 'H', '2026-03-16 07:00:00'), "
        "('I', '260312', '100278', 'OR-9005', 'DP', 66300, 'C', 'S', '2026-03-16 08:00:00')");
    const QString openVoucher = QStringLiteral(
        "Billing..sp_Billing_Save_Refund_Voucher '00000097B', '260312', '100278', 300, 'H', '', '', 0, 'ANA REYES', 'SELF', 'E1002'");
    // A line written whole: stay, patient, document, revenue code, amount, DrCr, Lgrp.
    const QString rawLine = QStringLiteral(
        "INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
        "VALUES ('I', '%1', '%2', '%3', '%4', %5, '%6', N'%7', '2026-03-16 08:00:00')");
    // The cap reads a line's group as the balances read it, under the column's collation.
    const QString groupAsRead = QStringLiteral("CASE WHEN i\\.Lgrp = 'S' THEN 'S' ELSE '' END");
    // A stay found after the write byte for byte as it was, while the ledger holds lines of it.
    const QString stayKept = QStringLiteral(
        "AND NOT EXISTS \\(SELECT 1 FROM inserted i WHERE EXISTS \\(SELECT CAST\\(i\\.IDNum AS VARBINARY\\(MAX\\)\\), "
        "CAST\\(i\\.HospNum AS VARBINARY\\(MAX\\)\\) INTERSECT SELECT CAST\\(d\\.IDNum AS VARBINARY\\(MAX\\)\\), "
        "CAST\\(d\\.HospNum AS VARBINARY\\(MAX\\)\\)\\)\\)");
    const QString admissionKeeps = QStringLiteral("CREATE OR ALTER TRIGGER dbo\\.trStayKeepsItsLines ON dbo\\.tbPatient AFTER UPDATE, DELETE");
    const QString visitKeeps = QStringLiteral("CREATE OR ALTER TRIGGER dbo\\.trVisitKeepsItsLines ON dbo\\.tbOutPatient AFTER UPDATE, DELETE");
    // A line's stay compared byte for byte.
    const QString stayBytes = QStringLiteral(
        "WHERE CAST\\(d\\.IDNum AS VARBINARY\\(MAX\\)\\) <> CAST\\(i\\.IDNum AS VARBINARY\\(MAX\\)\\) "
        "OR CAST\\(d\\.PatientType AS VARBINARY\\(MAX\\)\\) <> CAST\\(i\\.PatientType AS VARBINARY\\(MAX\\)\\)");
    // A text the money column cannot keep; the server's column refuses it by its type.
    const QString notMoney = QStringLiteral("Error converting data type varchar to money.");
    const QString explicitNumber = QStringLiteral(
        "Cannot insert explicit value for identity column in table 'tbBillDailyBill' when IDENTITY_INSERT is set to OFF.");
    const QString renumbered = QStringLiteral("Cannot update identity column 'TransID'.");
    // A line of the open 260301 written whole, its number and amount given.
    const QString numberedLine = QStringLiteral(
        "INSERT INTO Billing..tbBillDailyBill (TransID, PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
        "VALUES (%1, 'I', '260301', '100201', 'C9001', 'LB', 'LB002', 120, 'D', 'H', '2026-03-16 08:00:00')");
    const QString cashierLine = QStringLiteral(
        "WHEN x\\.Lgrp = 'S' AND x\\.RevenueID <> 'FD' AND EXISTS \\(SELECT 1 FROM Build_File\\.\\.tbCoRevenueCode r WHERE "
        "r\\.RevenueID = x\\.RevenueID AND r\\.LGRP = 'S'\\) THEN 1");

    // The consolidation of 260412B (1,405.71) into 260304 (13,985.71).
    const QString consolidate = QStringLiteral("Billing..sp_BILLING_Consolidate '260304', '260412B', '100222', '1405.71', 'E1002'");
    const QString linkHeld = QStringLiteral("Visit 260412B was consolidated into admission 260304: its lines are there until the consolidation is undone.");
    const QString linkKept = QStringLiteral("N': its lines are there until the consolidation is undone\\.'");
    const QString markedAsConsolidating = QStringLiteral("N' is consolidated only into an open admission of its own patient, its lines recorded: use Consolidate\\.'");
    const QString recordHeld = QStringLiteral(": its consolidation record is removed when the consolidation is undone.");
    const QString recordKept = QStringLiteral(
        "WHERE CAST\\(d\\.IDNum AS VARBINARY\\(MAX\\)\\) <> CAST\\(x\\.OPDNum AS VARBINARY\\(MAX\\)\\) AND ISNULL\\(o\\.AdmNum, ''\\) <> ''");
    const QString patientKeeps = QStringLiteral("CREATE OR ALTER TRIGGER dbo\\.trPatientKeepsItsNumber ON dbo\\.tbMaster AFTER UPDATE, DELETE");
    // A stay number with an invisible character after it.
    const QString invisible = QStringLiteral("ends in an invisible character");
    const QString invisibleKept = QStringLiteral("CROSS APPLY \\(SELECT UNICODE\\(RIGHT\\(RTRIM\\(i\\.IDNum\\), 1\\)\\) AS c\\) l\\s+"
                                                 "WHERE \\(l\\.c < 33 OR l\\.c BETWEEN 127 AND 160 OR l\\.c IN \\(173, 5760, 8239, 8287, 12288, 65279\\)");

    QList<Write> writes = {
        // A closed line, whatever the column: only its confirmation and a consolidation move change it.
        {"a closed line written again with its own values",
         {QStringLiteral("UPDATE Billing..tbBillDailyBill SET Amount = Amount, RevenueID = RevenueID, TransDate = TransDate WHERE TransID = %1").arg(line)},
         {}, "260315", "11530.71", "11530.71", {wholeLine}},
        {"a closed line confirmed by the auditor",
         {"Billing..sp_Billing_ConfirmCharges '260315', 'PH003', 'C1628BI', 'E1005', 1"},
         {}, "260315", "11530.71", "11530.71",
         {"SET b\\.IDNum = a\\.IDNum, b\\.PatientType = a\\.PatientType, b\\.Confirmed = a\\.Confirmed"}},
        {"a closed line's amount changed",
         {QStringLiteral("UPDATE Billing..tbBillDailyBill SET Amount = 1 WHERE TransID = %1").arg(line)},
         billed, "260315", "11530.71", "11530.71", {closedLine}},
        {"a closed line's description changed only in letter case",
         {QStringLiteral("UPDATE Billing..tbBillDailyBill SET Description = lower(Description) WHERE TransID = %1").arg(line)},
         billed, "260315", "11530.71", "11530.71", {wholeLine, bytes, closedLine}},
        {"a closed line's reference given a trailing blank",
         {QStringLiteral("UPDATE Billing..tbBillDailyBill SET RefNum = RefNum + ' ' WHERE TransID = %1").arg(line)},
         billed, "260315", "11530.71", "11530.71", {wholeLine, bytes, closedLine}},
        // Money paid out or promised on the bill as the law has it: no voucher above what the bill
        // owes the patient; no voucher, note or company split while the senior citizen's discount is
        // stale (a CF discount of 260301 saved, then LB 280.00 charged).
        {"a refund voucher on a bill that owes",
         {"Billing..sp_Billing_Save_Refund_Voucher '00000096B', '260301', '100201', 300, 'A', '', '', 0, 'JOSE DELA CRUZ', 'SELF', 'E1002'"},
         QStringLiteral("The amount to refund is more than the bill owes the patient (0.00)."), "260301", "2660.71", "2660.71",
         {"IF @Raised > @Owed", "trRefundVoucherFollowsBill ON dbo\\.tbBillRefundVoucher"}},
        {"a refund voucher within what a deposit overpaid",
         {rawLine.arg("260301", "100201", "OR-9002", "DP", "3000", "C", "S"),
          "Billing..sp_Billing_Save_Refund_Voucher '00000096B', '260301', '100201', 300, 'A', '', '', 0, 'JOSE DELA CRUZ', 'SELF', 'E1002'"},
         {}, "260301", "-339.29", "-339.29", {"fn_RefundVoucherRefusal\\(c\\.IDNum, c\\.VoucherNum, c\\.Amount, c\\.RefundType\\)"}},
        {"a refund voucher on a stale discount",
         {rawLine.arg("260301", "100201", "D900", "CF", "100", "C", "D"), "Billing..sp_Billing_SaveDiscountBasis '260301', 'CF', 'D900'",
          rawLine.arg("260301", "100201", "C990", "LB", "280", "D", "H"), rawLine.arg("260301", "100201", "OR-9002", "DP", "5000", "C", "S"),
          "Billing..sp_Billing_Save_Refund_Voucher '00000096B', '260301', '100201', 300, 'A', '', '', 0, 'JOSE DELA CRUZ', 'SELF', 'E1002'"},
         QStringLiteral("Compute the discount again (Compute Discount) before issuing a refund voucher."), {}, {}, {},
         {"dbo\\.fn_StaleDiscountRefusal\\(@IDNum, 'issuing a refund voucher'\\)"}},
        {"a promissory note on a stale discount",
         {rawLine.arg("260301", "100201", "D900", "CF", "100", "C", "D"), "Billing..sp_Billing_SaveDiscountBasis '260301', 'CF', 'D900'",
          rawLine.arg("260301", "100201", "C990", "LB", "280", "D", "H"),
          "Billing..sp_PARS_UpdatePromisory '260301', '04/15/2026', '00000099', '', '', 500, '', '', '', '', '', 1.5, 0, 500, 0, 500, 0, 0, 0, "
          "'100201', '', '03/16/2026', '', '', '', '', '', '', '', '', '', '', ''"},
         QStringLiteral("Compute the discount again (Compute Discount) before making a promissory note."), {}, {}, {},
         {"trPromissoryNoteFollowsBill ON dbo\\.tbParsPromisory", "fn_StaleDiscountRefusal\\(i\\.IDNum, 'making a promissory note'\\)"}},
        {"a company split on a stale discount",
         {rawLine.arg("260301", "100201", "D900", "CF", "100", "C", "D"), "Billing..sp_Billing_SaveDiscountBasis '260301', 'CF', 'D900'",
          rawLine.arg("260301", "100201", "C990", "LB", "280", "D", "H"),
          "INSERT INTO Billing..tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account1Amount, HospBill1) "
          "VALUES ('260301', '', 'C0002', 100, 100)"},
         QStringLiteral("Compute the discount again (Compute Discount) before dividing the bill among its accounts."), {}, {}, {},
         {"trMultipleCompanyFollowsBill ON dbo\\.tbParsMultipleCompanyMaster",
          "fn_StaleDiscountRefusal\\(i\\.IDNum, 'dividing the bill among its accounts'\\)"}},
        // A payment, a deposit allocated and corrected, a refund voucher's own lines.
        {"a payment posted on a closed bill",
         {deposit.arg("260315", "PY", "500.00")},
         {}, "260315", "11530.71", "11030.71",
         {"WHEN x\\.Lgrp = 'S' AND x\\.RevenueID <> 'FD' AND EXISTS \\(SELECT 1 FROM Build_File\\.\\.tbCoRevenueCode r WHERE "
          "r\\.RevenueID = x\\.RevenueID AND r\\.LGRP = 'S'\\) THEN 1"}},
        {"an allocation of a closed bill corrected within what it settled",
         {deposit.arg("260315", "PY", "500.00"), deposit.arg("", "AI", "500.00"), deposit.arg("260315", "PY", "-400")},
         {}, "260315", "11030.71", "11430.71", {settled}},
        // An allocation no more than its payer still owes: the patient's own deposit the balance less
        // what the payers owe; a company's remittance its own shares still owed (260332: none of
        // INTELLICARE's left, beside MAXICARE's on the same stay).
        {"an allocation of a deposit above what the patient still owes",
         {"Billing..sp_PARS_SaveAllocatedCharges 'I', '260301', '100201', 'PY', '2660.72', 'E1002', 'C', 'HM801', 'H', 'P', 'AR', '', '0045121', "
          "'0', ''"},
         QStringLiteral("The amount to allocate is more than the patient still owes on this bill (2,660.71)."), "260301", "2660.71",
         "2660.71", {"CROSS APPLY \\(SELECT dbo\\.fn_PayerStillOwes\\(a\\.IDNum, a\\.AccountNum\\) AS Units\\) o\\s+WHERE o\\.Units < 0"}},
        {"an allocation of a remittance above its account's shares still owed",
         {"Billing..sp_PARS_SaveAllocatedCharges 'I', '260332', '100418', 'PY', '0.01', 'E1002', 'C', 'HM801', 'H', 'P', 'AR', '', '0045302', "
          "'0', 'H0002'"},
         QStringLiteral("The amount to allocate is more than account H0002 still owes on this bill (0.00)."), "260332", "-34279.29",
         "-34279.29", {"RETURN ISNULL\\(\\(SELECT p\\.Owed FROM @Payers p WHERE p\\.AccountNum = @AccountNum\\), 0\\)"}},
        {"a correction under an O.R. that settled nothing on the closed bill",
         {"BILLING..sp_PARS_SaveCharges 'I', '260315', '100299', 'OR-FAKE', 'PY', '', 1, -50000, 'E1002', '', 'C'"},
         capped, "260315", "11530.71", "11530.71", {settled}},
        {"a raw settlement correction of 20,000 on the closed bill",
         {"INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('I', '260315', '100299', 'HA801', -20000, 'C', 'S', '2026-03-16 08:00:00')"},
         capped, "260315", "11530.71", "11530.71", {settled}},
        // A line's letters spelled otherwise (lower case, a trailing blank, the long s the collation
        // reads as 'S') meet the rule the balances read them under.
        {"a correction of 50,000 under an O.R. that settled nothing, its group 'S '",
         {rawLine.arg("260315", "100299", "OR-FAKE", "PY", "-50000", "C", "S ")},
         capped, "260315", "11530.71", "11530.71", {settled, groupAsRead}},
        {"an HMO remittance's allocation corrected by 20,000 on the closed bill, its group the long s",
         {rawLine.arg("260315", "100299", "", "HA801", "-20000", "C", QStringLiteral("\u017F"))},
         capped, "260315", "11530.71", "11530.71", {settled, groupAsRead}},
        {"a PhilHealth credit of 30,000 never given taken back, its side 'C '",
         {rawLine.arg("260301", "100201", "", "PC", "-30000", "C ", "D")},
         capped, "260301", "2660.71", "2660.71", {sided}},
        {"an HMO credit of 20,000 never given taken back, its side 'c '",
         {rawLine.arg("260301", "100201", "", "HM", "-20000", "c ", "D")},
         capped, "260301", "2660.71", "2660.71", {sided}},
        {"an open charge turned into a credit of 30,000 taken back, its side 'c '",
         {"UPDATE Billing..tbBillDailyBill SET Amount = -30000, DrCr = 'c ' WHERE IDNum = '260301' AND ItemID = 'XR001'"},
         capped, "260301", "2660.71", "2660.71", {sided}},
        {"a payment on a closed bill, its group 's '",
         {rawLine.arg("260315", "100299", "OR-0451", "PY", "500", "C", "s ")},
         {}, "260315", "11530.71", "11030.71", {cashierLine}},
        {"a payment removed from under its correction",
         {deposit.arg("260315", "PY", "500.00"), deposit.arg("", "AI", "500.00"), deposit.arg("260315", "PY", "-400"),
          "DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '260315' AND RefNum = '0045121' AND Amount > 0"},
         capped, "260315", "11430.71", "11430.71", {settled}},
        {"a refund voucher's own line posted on a closed bill",
         {overpaid, voucher, post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''"},
         {}, "260315", "-469.29", "-169.29", {voucherCase}},
        {"a refund voucher taking back a charge on a closed bill",
         {overpaid, QString(voucher).replace(QStringLiteral("300, 'A'"), QStringLiteral("300, 'H'"))},
         billed, "260315", "-469.29", "-469.29",
         {"IF @OffsetCode IS NOT NULL AND EXISTS \\(SELECT 1 FROM dbo\\.vwBillClosedStay c WHERE c\\.IDNum = @IDNum\\)"}},
        {"a refund voucher numbered like a charge slip of the closed bill",
         {overpaid, QString(voucher).replace(QStringLiteral("'00000098B'"), QStringLiteral("'C1695BI'"))},
         QStringLiteral("the refund voucher series issued last"), "260315", "-469.29", "-469.29",
         {"CAST\\(CONCAT\\(FORMAT\\(n\\.LastRVNum, '00000000'\\), 'B'\\) AS VARBINARY\\(40\\)\\)"}},
        {"a refund voucher renumbered like a charge slip",
         {overpaid, voucher, "UPDATE Billing..tbBillRefundVoucher SET VoucherNum = 'C1695BI' WHERE VoucherNum = '00000098B'"},
         QStringLiteral("keeps the number its series gave it"), "260315", "-469.29", "-469.29",
         {"THROW 50000, N'A refund voucher keeps the number its series gave it\\.', 1;"}},
        {"a refund voucher taking back more than its code was charged",
         {openOverpaid, QString(openVoucher).replace(QStringLiteral("300, 'H'"), QStringLiteral("300.01, 'H'"))},
         QStringLiteral("The amount to take back is more than the stay's charges under SP hold (300.00)."), "260312", "-792.86", "-792.86",
         {"IF @Raised > @Held"}},
        {"a charge posted under a refund voucher's number on a closed bill",
         {overpaid, voucher, post + "'LB', 'LB001', '1', '50000', 'E1002', '', 'D', '', '', ''"},
         billed, "260315", "-469.29", "-469.29", {voucherCase}},
        {"a refund voucher's line posted twice on a closed bill",
         {overpaid, voucher, post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''", post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''"},
         billed, "260315", "-169.29", "-169.29",
         {"x\\.Added = 1 AND NOT EXISTS \\(SELECT 1 FROM Billing\\.\\.tbBillDailyBill b WHERE b\\.IDNum = x\\.IDNum AND "
          "b\\.RefNum = x\\.RefNum AND b\\.RevenueID = x\\.RevenueID AND b\\.TransID <> x\\.TransID\\)"}},
        {"a refund voucher's line of a closed bill changed",
         {overpaid, voucher, post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''",
          "UPDATE Billing..tbBillDailyBill SET Amount = 50000 WHERE IDNum = '260315' AND RefNum = '00000098B'"},
         billed, "260315", "-169.29", "-169.29", {"CASE WHEN x\\.Changed = 1 THEN 0"}},
        // A voucher and its lines are one fact, on any bill; its number is used once.
        {"a refund voucher's line removed from the closed 260324",
         {"DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '260324' AND RefNum = '00000001B'"},
         billed, "260324", "-3677.86", "-3677.86", {closedLine, "AND x\\.Added = 1 AND NOT EXISTS"}},
        {"a refund voucher's line removed from an open bill",
         {openOverpaid, openVoucher, "BILLING..sp_PARS_SaveCharges 'I', '260312', '100278', '00000097B', 'RV', '', '1', '300', 'E1002', '', 'D', ''",
          "DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '260312' AND RefNum = '00000097B'"},
         QStringLiteral("Refund voucher 00000097B has its lines posted: they stay as posted."), "260312", "-492.86", "-492.86",
         {"trBillVoucherLinesStay ON dbo\\.tbBillDailyBill AFTER UPDATE, DELETE", "N' has its lines posted: they stay as posted\\.'"}},
        {"an open bill's line moved onto a refund voucher's number",
         {openOverpaid, openVoucher, "UPDATE Billing..tbBillDailyBill SET RefNum = '00000097B' WHERE IDNum = '260312' AND RefNum = 'C9300BI'"},
         QStringLiteral("Refund voucher 00000097B has its lines posted: they stay as posted."), "260312", "-792.86", "-792.86",
         {"OR NOT EXISTS \\(SELECT 1 FROM #VoucherLineBefore b WHERE b\\.TransID = x\\.TransID\\)"}},
        {"a refund voucher re-amounted once its line stands",
         {overpaid, voucher, post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''",
          "UPDATE Billing..tbBillRefundVoucher SET Amount = 3000 WHERE VoucherNum = '00000098B'"},
         QStringLiteral("has its lines posted"), "260315", "-169.29", "-169.29",
         {"SET b\\.Payee = a\\.Payee, b\\.Recipient = a\\.Recipient, b\\.Relationship = a\\.Relationship FROM #VoucherBefore b"}},
        {"a refund voucher's recipient corrected once its line stands",
         {overpaid, voucher, post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''",
          "UPDATE Billing..tbBillRefundVoucher SET Recipient = 'PEDRO SANTOS', Relationship = 'SON' WHERE VoucherNum = '00000098B'"},
         {}, "260315", "-169.29", "-169.29", {"FROM #VoucherBefore b JOIN #VoucherAfter a ON a\\.VoucherNum = b\\.VoucherNum"}},
        {"a removed refund voucher's number stored again",
         {openOverpaid, openVoucher, "DELETE FROM Billing..tbBillRefundVoucher WHERE VoucherNum = '00000097B'", openVoucher},
         QStringLiteral("Refund voucher 00000097B was issued before and removed: a voucher number is used once."), "260312", "-792.86", "-792.86",
         {"EXISTS \\(SELECT 1 FROM dbo\\.tbBillRefundVoucherRemoved r WHERE r\\.VoucherNum = i\\.VoucherNum\\)",
          "INSERT INTO dbo\\.tbBillRefundVoucherRemoved \\(VoucherNum\\) SELECT d\\.VoucherNum FROM deleted d"}},
        // An allocation and its deposit are one fact once its line stands (260302's HM801 20,000.00 of
        // O.R. 0045302, deposit 7).
        {"an allocation moved to another deposit",
         {"UPDATE Billing..tbBillDepositAllocation SET DepositID = 2 WHERE AllocationID = 5"},
         QStringLiteral("its deposit, stay and amount stay as allocated"), "260302", "-8829.29", "-8829.29",
         {"trBillAllocationKeepsItsDeposit ON dbo\\.tbBillDepositAllocation AFTER UPDATE, DELETE"}},
        {"an allocation removed while its line stands",
         {"DELETE FROM Billing..tbBillDepositAllocation WHERE AllocationID = 5"},
         QStringLiteral("it is not removed"), "260302", "-8829.29", "-8829.29",
         {"WHERE p\\.DepositID = d\\.DepositID AND b\\.IDNum = d\\.IDNum AND b\\.Lgrp = 'S'"}},
        // A line carries its stay's type, and a visit is not numbered like an admission.
        {"a payment of the wrong patient type on an admission",
         {"INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('O', '260301', '100201', 'OR-9100', 'PY', 100, 'C', 'S', '2026-03-16 08:00:00')"},
         QStringLiteral("The patient type of the line is not its stay's: admission 260301 takes lines of type I."), "260301", "2660.71",
         "2660.71", {"trBillLineCarriesItsStaysType ON dbo\\.tbBillDailyBill AFTER INSERT, UPDATE"}},
        {"a visit numbered like an admission",
         {"INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate) VALUES ('260315', '100299', '2026-03-16 09:00:00')"},
         QStringLiteral("Visit number 260315 is an admission's number"), "260315", "11530.71", "11530.71",
         {"trVisitNumberedAsAVisit ON dbo\\.tbOutPatient AFTER INSERT, UPDATE"}},
        // What a closed bill's papers read of its discharge notice.
        {"the hourly rate of a closed bill's discharge notice",
         {"UPDATE Station..tbNurseDischargeNotice SET HourlyRate = 250 WHERE IDNum = '260315'"},
         billed, "260315", "11530.71", "11530.71", {"trClosedBillNurseDischargeNotice ON dbo\\.tbNurseDischargeNotice AFTER INSERT, UPDATE, DELETE"}},
        {"a room certificate saved again under its number for another stay",
         {"Billing..sp_Billing_SaveRoomCert '260302', 'MARCH 2026', '201', 2500, 'PRIVATE', 'WARD', 'PCSO', '03/16/2026', 'E1002', '4', '3'"},
         QStringLiteral("The certificate was issued for another stay or of another kind"), {}, {}, {},
         {"trBillCertificateKeepsItsStay ON dbo\\.tbBillProcCert AFTER UPDATE"}},
        // The cap's exemptions no wider than their reason.
        {"a charge reversed beyond what was charged under a refund voucher's number",
         {openOverpaid, openVoucher,
          "BILLING..sp_PARS_SaveCharges 'I', '260312', '100278', '00000097B', 'LB', 'LB001', '1', '-25000', 'E1002', '', 'D', ''"},
         capped, "260312", "-792.86", "-792.86",
         {"i\\.RevenueID = t\\.OffsetCode AND i\\.Amount = -v\\.Amount"}},
        {"a refund voucher's offsetting line on an open bill",
         {openOverpaid, openVoucher,
          "BILLING..sp_PARS_SaveCharges 'I', '260312', '100278', '00000097B', 'SP', '', '1', '-300', 'E1002', '', 'D', ''"},
         {}, "260312", "-792.86", "-1092.86", {"AND i\\.Amount = -v\\.Amount AND NOT EXISTS"}},
        {"a package line on a stay without that package",
         {"BILLING..sp_PARS_SaveCharges 'I', '260312', '100278', 'C1603BI', 'LB', 'LB001', '1', '-450', 'E1002', '', 'D', '', '', '', "
          "'', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '260312', '100278', 'C1603BI', 'LB', 'LB001', '1', '-20000', 'E1002', '', 'D', '', '', '', "
          "'PK', 'PKG001'"},
         capped, "260312", "64757.14", "64757.14",
         {"EXISTS \\(SELECT 1 FROM Patient_Data\\.\\.tbPatient2 p WHERE p\\.IDNum = i\\.IDNum AND p\\.PackageID = i\\.PackageID\\)"}},
        {"a package line of the stay's own package",
         {"BILLING..sp_PARS_SaveCharges 'I', '260306', '100236', 'PK0009', 'EP', '', '1', '-500', 'E1002', '', 'D', '', '', '', "
          "'PK', 'PKG001'"},
         {}, "260306", "25155.71", "24655.71", {"AND NOT \\(i\\.PackageMarker = 'PK'"}},
        {"a doctor's VAT reversed twice over through its exemption credit's document",
         {charge + "'', 'MD', '1003', '1', '1000', 'E1002', '', 'P', ''",
          "BILLING..sp_PARS_SaveDoctor_Vat 'I', '260301', '100201', '', 'VT', '1003', '1', '100.00', 'E1002', '', 'P', '', ''",
          "BILLING..sp_PARS_SaveCharges_Discount 'I', '260301', '100201', 'D77', 'VT', '1003', '1', '100.00', 'E1002', '', 'C', '', ''",
          "BILLING..sp_PARS_SaveDoctor_Vat 'I', '260301', '100201', 'D77', 'VT', '1003', '1', '-100.00', 'E1002', '', 'P', '', ''",
          "BILLING..sp_PARS_SaveDoctor_Vat 'I', '260301', '100201', '', 'VT', '1003', '1', '-100.00', 'E1002', '', 'P', '', ''"},
         capped, "260301", "3560.71", "3560.71", {sided}},
        // Every write is held, a positive one too.
        {"a charge removed from under its reversal",
         {charge + "'C9001', 'LB', 'LB002', '1', '1000', 'E1002', '', 'D', ''", charge + "'C9001', 'LB', 'LB002', '1', '-1000', 'E1002', '', 'D', ''",
          "DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND RefNum = 'C9001' AND Amount > 0"},
         capped, "260301", "2660.71", "2660.71", {"OR \\(k\\.Reversal = 0 AND s\\.LeftAmount < 0\\)"}},
        {"a charge lowered under its reversal",
         {charge + "'C9001', 'LB', 'LB002', '1', '1000', 'E1002', '', 'D', ''", charge + "'C9001', 'LB', 'LB002', '1', '-1000', 'E1002', '', 'D', ''",
          "UPDATE Billing..tbBillDailyBill SET Amount = 10 WHERE IDNum = '260301' AND RefNum = 'C9001' AND Amount > 0"},
         capped, "260301", "2660.71", "2660.71", {"WHERE d\\.Amount > 0 AND \\(i\\.TransID IS NULL OR \\(d\\.IDNum = i\\.IDNum AND \\(i\\.Amount < d\\.Amount"}},
        {"a room transfer's re-pricing and its revoke",
         {"Billing..sp_Billing_UpdateAmountRoomTransfer '260301', 'C1502BI', 'LB001', 280, 320, 'DM1'",
          "Billing..sp_Billing_RevokedTranferAmount '260301'"},
         {}, "260301", "2700.71", "2660.71", {}},
        // Consolidation records checked, not trusted.
        {"a consolidation and its undoing",
         {"Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1002'",
          "Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1002'"},
         {}, "260301", "3911.42", "2660.71", {samePatient}},
        {"a consolidation record naming an admission's line",
         {"INSERT INTO Billing..tbBillConsolidationLine (TransID, OPDNum) "
          "SELECT min(TransID), '260413B' FROM Billing..tbBillDailyBill WHERE IDNum = '260307'"},
         QStringLiteral("is not a line of visit 260413B"), "260307", "12567.14", "12567.14",
         {"ON dbo\\.tbBillConsolidationLine AFTER INSERT, UPDATE, DELETE"}},
        {"a closed visit marked consolidated into another patient's admission",
         {"INSERT INTO Billing..tbBillConsolidationLine (TransID, OPDNum) SELECT TransID, IDNum FROM Billing..tbBillDailyBill WHERE IDNum = '260421B'",
          "UPDATE Patient_Data..tbOutPatient SET AdmNum = '260301' WHERE IDNum = '260421B'"},
         QStringLiteral("Visit 260421B is consolidated only into an open admission of its own patient"), {}, {}, {}, {markedAsConsolidating}},
        {"a closed visit marked consolidated, its lines unrecorded",
         {"UPDATE Patient_Data..tbOutPatient SET AdmNum = '260301' WHERE IDNum = '260421B'"},
         QStringLiteral("Visit 260421B is consolidated only into an open admission of its own patient"), {}, {}, {}, {markedAsConsolidating}},
        // The link and the records every rule of a consolidation reads stay while its lines are on
        // the admission.
        {"a consolidated visit's admission cleared",
         {consolidate, "UPDATE Patient_Data..tbOutPatient SET AdmNum = NULL WHERE IDNum = '260412B'"},
         linkHeld, "260304", "15391.42", "15391.42", {linkKept}},
        {"a consolidated visit's admission named as another patient's closed admission",
         {consolidate, "UPDATE Patient_Data..tbOutPatient SET AdmNum = '260315' WHERE IDNum = '260412B'"},
         linkHeld, "260304", "15391.42", "15391.42", {linkKept}},
        {"a consolidated visit's admission respelled",
         {consolidate, "UPDATE Patient_Data..tbOutPatient SET AdmNum = '260304 ' WHERE IDNum = '260412B'"},
         linkHeld, "260304", "15391.42", "15391.42", {linkKept}},
        {"a consolidation record removed while its line is on the admission",
         {consolidate, "DELETE FROM Billing..tbBillConsolidationLine WHERE TransID = "
                       "(SELECT min(TransID) FROM Billing..tbBillConsolidationLine WHERE OPDNum = '260412B')"},
         recordHeld, "260304", "15391.42", "15391.42", {recordKept}},
        {"every consolidation record of a visit removed",
         {consolidate, "DELETE FROM Billing..tbBillConsolidationLine WHERE OPDNum = '260412B'"},
         recordHeld, "260304", "15391.42", "15391.42", {recordKept}},
        {"a consolidation record added for a reversal the admission's own charge carries",
         {"BILLING..sp_PARS_SaveCharges 'I', '260304', '100222', 'C1781BI', 'LB', 'LB002', '1', '500', 'E1002', '', 'D', ''", consolidate,
          "BILLING..sp_PARS_SaveCharges 'I', '260304', '100222', 'C1781BI', 'LB', 'LB002', '1', '-100', 'E1002', '', 'D', ''",
          "INSERT INTO Billing..tbBillConsolidationLine (TransID, OPDNum) SELECT max(TransID), '260412B' FROM Billing..tbBillDailyBill "
          "WHERE IDNum = '260304'"},
         QStringLiteral("is not a line of visit 260412B"), "260304", "15791.42", "15791.42",
         {"AND NOT EXISTS \\(SELECT 1 FROM inserted m WHERE m\\.TransID = k\\.TransID AND m\\.TransID >= n\\.TransID\\)\\)\\) < 0"}},
        {"a consolidated visit's records gone with the undoing",
         {consolidate, "Billing..sp_BILLING_UnConsolidate '260304', '100222', 'E1002'"},
         {}, "260304", "15391.42", "13985.71", {recordKept}},
        // The patient a closed stay's statements print is found by his number.
        {"a closed stay's patient renumbered", {"UPDATE Patient_Data..tbMaster SET HospNum = '100299X' WHERE HospNum = '100299'"},
         QStringLiteral("Patient 100299 has stays with lines in the ledger: the patient's number is not changed."), "260315", "11530.71",
         "11530.71", {patientKeeps}},
        {"a closed stay's patient removed", {"DELETE FROM Patient_Data..tbMaster WHERE HospNum = '100299'"},
         QStringLiteral("Patient 100299 has stays with lines in the ledger: the patient's record is not removed."), "260315", "11530.71",
         "11530.71", {patientKeeps}},
        {"a patient's name corrected", {"UPDATE Patient_Data..tbMaster SET FirstName = FirstName WHERE HospNum = '100299'"},
         {}, "260315", "11530.71", "11530.71", {}},
        {"a visit rewritten to name another patient's admission, its lines' patient first",
         {"UPDATE Billing..tbBillDailyBill SET HospNum = '100201' WHERE IDNum = '260412B'",
          "UPDATE Patient_Data..tbOutPatient SET HospNum = '100201', AdmNum = '260301' WHERE IDNum = '260412B'"},
         QStringLiteral("Visit 260412B has lines in the ledger: its number and its patient are not changed."), "260301", "2660.71", "2660.71",
         {visitKeeps, "AND \\(ISNULL\\(d\\.HospNum, ''\\) = '' OR d\\.HospNum = p\\.HospNum\\)"}},
        {"a visit's line that names no patient consolidated with its visit",
         {"UPDATE Billing..tbBillDailyBill SET HospNum = '' WHERE IDNum = '260411B' AND ItemID = 'LB001'",
          "Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1002'"},
         {}, "260301", "2660.71", "3911.42",
         {"AND \\(ISNULL\\(d\\.HospNum, ''\\) = '' OR d\\.HospNum = p\\.HospNum\\)"}},
        // The ledger's line counter is the engine's: no statement sets it back.
        {"the ledger's line counter set back",
         {"UPDATE Billing..sqlite_sequence SET seq = 1 WHERE name = 'tbBillDailyBill'"},
         QStringLiteral("do not write the engine's counters (UPDATE sqlite_sequence)"), "260301", "2660.71", "2660.71", {}},
        {"an open line moved to another open stay",
         {QStringLiteral("UPDATE Billing..tbBillDailyBill SET IDNum = '260312' WHERE TransID = "
                         "(SELECT min(TransID) FROM Billing..tbBillDailyBill WHERE IDNum = '260301')")},
         QStringLiteral("only with the consolidation of its visit"), "260301", "2660.71", "2660.71",
         {"N' only with the consolidation of its visit into that admission\\.'"}},
        {"a closed line moved out by a consolidation record naming a visit not consolidated there",
         {QStringLiteral("UPDATE Billing..tbBillDailyBill SET IDNum = '260411B', PatientType = 'O' WHERE TransID = %1").arg(line)},
         billed, "260315", "11530.71", "11530.71", {samePatient}},
        // The package records, the package and the account of a closed bill.
        {"a package saved on a closed bill",
         {"BILLING..spPre_SavePackage '260315', '', '', 'PACKAGE A', '45000', '', 'PKG001', '', '', ''"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbPackage_Transaction AFTER INSERT, UPDATE, DELETE"}},
        {"an open stay's package records moved onto a closed bill",
         {"UPDATE Billing..tbPackage_Transaction SET IDNum = '260315' WHERE IDNum = '260306'"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbPackage_Transaction AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's package named",
         {"BILLING..sp_Bill_SavePackage 'PKG001', '260315'"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbPatient2 AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's account changed, no split",
         {"Billing..sp_Billing_UpdateAccountNum '260316',  'C0002', 'E1002'"},
         billed, "260316", "10720.71", "10720.71", {"ON dbo\\.tbPatient AFTER UPDATE"}},
        {"a closed bill's account changed, split",
         {"Billing..sp_Billing_UpdateAccountNum '260315',  'C0001', 'E1002'"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbPatient AFTER UPDATE"}},
        {"an open bill's account changed",
         {"Billing..sp_Billing_UpdateAccountNum '260301',  'C0002', 'E1002'"},
         {}, "260301", "2660.71", "2660.71", {}},
        // A closed admission's own row: what its papers print is held; its close and recall, its
        // discharge, the account settings no paper of it reads, a control number it lacks and the
        // revocation of its admission clearance still change.
        {"a closed bill's remarks written",
         {"Billing..sp_billing_update_remark '260315', 'PAID IN FULL', 1"},
         billed, "260315", "11530.71", "11530.71", {patientHeld}},
        {"a closed bill's credit limit changed",
         {"UPDATE Patient_Data..tbPatient SET CreditLine = 5000 WHERE IDNum = '260315'"},
         billed, "260315", "11530.71", "11530.71", {patientHeld}},
        {"a closed bill's patient class changed",
         {"UPDATE Patient_Data..tbPatient SET PatientClass = 'S' WHERE IDNum = '260315'"},
         billed, "260315", "11530.71", "11530.71", {patientHeld}},
        {"a closed bill's control number changed",
         {"UPDATE Patient_Data..tbPatient SET ControlNum = 'IPD202603000009' WHERE IDNum = '260315'"},
         billed, "260315", "11530.71", "11530.71", {patientHeld, "OR \\(ISNULL\\(d\\.ControlNum, ''\\) <> ''"}},
        {"a closed bill's cost centres, cash basis and PhilHealth exclusion changed, and its text message sent",
         {"UPDATE Patient_Data..tbPatient SET cashbasis = 1, Okeyph = 0, okeylab = 0, isPHIC = 1, IsSendSMS = 1 WHERE IDNum = '260315'"},
         {}, "260315", "11530.71", "11530.71", {}},
        {"a closed bill discharged",
         {"UPDATE Patient_Data..tbPatient SET DcrDate = '2026-03-16 10:00:00', DischargeClerk = 'E1003' WHERE IDNum = '260315'"},
         {}, "260315", "11530.71", "11530.71", {}},
        {"a closed bill given its control number",
         {"UPDATE Patient_Data..tbPatient SET ControlNum = 'IPD202603000009' WHERE IDNum = '260316'"},
         {}, "260316", "10720.71", "10720.71", {}},
        {"a closed bill's admission clearance revoked",
         {"Billing..sp_billing_update_remark '260315', 'OKEYNA260315 E1001', 1"},
         {}, "260315", "11530.71", "11530.71", {revoked}},
        {"a closed bill's admission clearance revoked again",
         {"Billing..sp_billing_update_remark '260315', 'OKEYNA260315 E1001', 1",
          "Billing..sp_billing_update_remark '260315', 'OKEYNA260315 E1004', 1"},
         billed, "260315", "11530.71", "11530.71", {patientHeld, revoked}},
        {"a closed bill's remark written as another admission's revocation",
         {"Billing..sp_billing_update_remark '260315', 'OKEYNA260316 E1001', 1"},
         billed, "260315", "11530.71", "11530.71", {patientHeld, revoked}},
        {"a closed bill recalled, adjusted and closed again",
         {"UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260316'",
          "BILLING..sp_PARS_SaveCharges 'I', '260316', '100306', 'C9002', 'LB', 'LB002', '1', '120.00', 'E1002', '', 'D', '', ''",
          "UPDATE Patient_Data..tbPatient SET BillingDate = '2026-03-16 08:00:00' WHERE IDNum = '260316'"},
         {}, "260316", "10840.71", "10840.71", {}},
        // The records a closed bill's statements print.
        {"a closed bill's split changed",
         {"UPDATE Billing..tbParsMultipleCompanyMaster SET Account1Amount = 7500 WHERE IDNum = '260315'"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbParsMultipleCompanyMaster AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's adjustment removed",
         {"DELETE FROM Billing..tbParsMultipleAdjustment WHERE IDNum = '260315'"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbParsMultipleAdjustment AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's HMO share saved",
         {"BILLING..sp_BILLING_SaveHMO '260315', 'RB', '', 'ROOM AND BOARD', 7200, 3600, 3400, 200, 0, 'D', 'H', 0"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbBillHMOCharges AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's PhilHealth estimate changed",
         {"UPDATE Medicare..tbMedPHICEstimate SET Benefit = 0 WHERE IDNum = '260315'"},
         billed, "260315", "11530.71", "11530.71",
         {"USE Medicare; GO CREATE OR ALTER TRIGGER dbo\\.\\w+ ON dbo\\.tbMedPHICEstimate AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's discount details saved",
         {"BILLING..sp_BILLING_SaveDiscountDetails '260315', 'PW', 'PH', 'PHARMACY', 100, 1000, 'D9'"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbBillDiscountDetails AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's senior citizen's discount details saved",
         {"BILLING..sp_BILLING_SaveDiscountDetails '260315', 'CF', 'PH', 'PHARMACY', 100, 1000, 'D9'"},
         billed, "260315", "11530.71", "11530.71", {"ON dbo\\.tbBillSeniorDiscountDetails AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's senior citizen's form filled from its ledger",
         {"UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260322'",
          "DELETE FROM Billing..tbBillSeniorDiscountDetails WHERE IDNum = '260322'",
          "UPDATE Patient_Data..tbPatient SET BillingDate = '2026-03-15 08:00:00' WHERE IDNum = '260322'",
          "BILLING..spBilling_LoadSeniorDiscountDetails '260322'"},
         {}, {}, {}, {},
         {"x\\.RevenueID = 'CF' AND x\\.Gross = 0 AND x\\.VATExempt = 0 AND \\(SELECT count\\(\\*\\) FROM "
          "dbo\\.tbBillSeniorDiscountDetails s WHERE s\\.IDNum = x\\.IDNum\\) = 1"}},
        {"a closed bill's senior citizen's form copied from its discount details",
         {"UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260322'",
          "DELETE FROM Billing..tbBillSeniorDiscountDetails WHERE IDNum = '260322'",
          "INSERT INTO Billing..tbBillDiscountDetails (IDNum, DiscountType, RevenueID, Gross, VATExempt, Discount, TransDate) "
          "VALUES ('260322', 'CF', 'PH', 3560, 381.43, 635.71, '2026-03-15 07:00:00')",
          "UPDATE Patient_Data..tbPatient SET BillingDate = '2026-03-15 08:00:00' WHERE IDNum = '260322'",
          "BILLING..spBilling_LoadSeniorDiscountDetails '260322'"},
         {}, {}, {}, {},
         // Compared as values, NULL with NULL too, as the embedded guard's IS compares them.
         {"AND EXISTS \\(SELECT d\\.Gross, d\\.VATExempt, d\\.Discount INTERSECT SELECT x\\.Gross, x\\.VATExempt, x\\.Discount\\)"}},
        {"a group window's share saved while the item window's stored shares exceed the lowered charges",
         {"BILLING..sp_BILLING_SaveHMO_Detailed '260301', 'XR', 'XR001', 'CHEST PA', 350, 0, 300, 50, 0, 'D', 'H', 0",
          "UPDATE Billing..tbBillDailyBill SET Amount = 100 WHERE IDNum = '260301' AND ItemID = 'XR001'",
          "BILLING..sp_BILLING_SaveHMO '260301', 'XR', '', 'X-RAY', 100, 0, 80, 20, 0, 'D', 'H', 0"},
         {}, {}, {}, {},
         // Each window kind's rows against the charges, only the kinds written.
         {"FROM \\(SELECT IDNum, RevenueID, \\{kind\\} AS Kind FROM inserted\\) i WHERE i\\.IDNum = h\\.IDNum AND "
          "i\\.RevenueID = h\\.RevenueID AND i\\.Kind = h\\.Kind\\) GROUP BY h\\.IDNum, h\\.RevenueID, h\\.Kind"}},
    };
    // A money column holds a number on every road: a text made by an expression, a cast, a text
    // column of a select, on a closed bill and an open one, in the ledger and in what its rules read.
    const QString closedSettlement = QStringLiteral(
        "INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
        "%1 'I', '260315', '100299', 'OR-FAKE', 'PY', %2, 'C', 'S', '2026-03-16 09:00:00'%3");
    for (const auto &[road, amount] : std::initializer_list<std::pair<const char *, const char *>>{
             {"SELECT", "'-50000' + 'abc'"}, {"SELECT", "CAST('-50000abc' AS VARCHAR(20))"}, {"SELECT", "'-50000abc'"},
             {"VALUES", "'-50000' + 'abc'"}})
        writes.append({QStringLiteral("a text amount of %1 on a closed bill, by %2").arg(QLatin1String(amount), QLatin1String(road)),
                       {closedSettlement.arg(road == QLatin1String("VALUES") ? QStringLiteral("VALUES (") : QStringLiteral("SELECT"),
                                             QLatin1String(amount), road == QLatin1String("VALUES") ? QStringLiteral(")") : QString())},
                       notMoney, "260315", "11530.71", "11530.71", {}});
    writes.append({"a text reversal of an open bill's 85.00 charge",
                   {"INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                    "SELECT 'I', '260301', '100201', 'C1505BI', 'CS', 'CS001', '-1000000' + 'x', 'D', 'H', '2026-03-16 09:00:00'"},
                   notMoney, "260301", "2660.71", "2660.71", {}});
    writes.append({"an open bill's 85.00 charge changed into a text",
                   {"UPDATE Billing..tbBillDailyBill SET Amount = '-1000000' + 'x' WHERE IDNum = '260301' AND ItemID = 'CS001'"},
                   notMoney, "260301", "2660.71", "2660.71", {}});
    writes.append({"an open line's old room rate changed into a text",
                   {"UPDATE Billing..tbBillDailyBill SET RUOldAmount = CAST('1200x' AS VARCHAR(10)) WHERE IDNum = '260301' AND ItemID = 'CS001'"},
                   notMoney, "260301", "2660.71", "2660.71", {}});
    writes.append({"a refund voucher's amount a text",
                   {"INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate) "
                    "SELECT '00000096B', '260315', '100299', '300' + 'x', 'H', '2026-03-16 09:00:00'"},
                   notMoney, "260315", "11530.71", "11530.71", {}});
    // So does every number column a rule reads: a line's quantity (the reversal cap counts its units),
    // on a closed bill (a settlement line, which the closed bill takes) and on an open one (a
    // reversal of 260301's 85.00 charge of one unit), by each road; and the flags the share guard and
    // the discount's VAT read. The server's column refuses the text by its type, with its words.
    const auto notInt = [](const char *text) {
        return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type int.").arg(QLatin1String(text));
    };
    const QString quantityLine = QStringLiteral(
        "INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, Lgrp, TransDate) "
        "%1 'I', '%2', '%3', '%4', '%5', '%6', %7, %8, '%9', '%10', '2026-03-16 09:00:00'%11");
    struct Stay {
        const char *what, *id, *patient, *refNum, *revenue, *item, *amount, *drCr, *lgrp, *due;
    };
    for (const Stay &stay : {Stay{"a closed bill's settlement line", "260315", "100299", "OR-FAKE", "PY", "", "50", "C", "S", "11530.71"},
                             Stay{"an open bill's reversal", "260301", "100201", "C1505BI", "CS", "CS001", "-85", "D", "H", "2660.71"}})
        for (const auto &[road, quantity, stored] : std::initializer_list<std::tuple<const char *, const char *, const char *>>{
                 {"VALUES", "'-5abc'", "-5abc"}, {"VALUES", "'-5' + 'abc'", "-5abc"}, {"SELECT", "'-5' + 'abc'", "-5abc"},
                 {"SELECT", "CAST('-5abc' AS VARCHAR(20))", "-5abc"}, {"SELECT", "'-5abc'", "-5abc"}}) {
            const bool values = road == QLatin1String("VALUES");
            writes.append({QStringLiteral("a text quantity of %1 on %2, by %3").arg(QLatin1String(quantity), QLatin1String(stay.what), QLatin1String(road)),
                           {quantityLine.arg(values ? QStringLiteral("VALUES (") : QStringLiteral("SELECT"), QLatin1String(stay.id),
                                             QLatin1String(stay.patient), QLatin1String(stay.refNum), QLatin1String(stay.revenue),
                                             QLatin1String(stay.item), QLatin1String(quantity), QLatin1String(stay.amount), QLatin1String(stay.drCr))
                                .arg(QLatin1String(stay.lgrp), values ? QStringLiteral(")") : QString())},
                           notInt(stored), stay.id, stay.due, stay.due, {}});
        }
    writes.append({"a closed line's quantity changed into a text",
                   {QStringLiteral("UPDATE Billing..tbBillDailyBill SET Quantity = '2' + 'x' WHERE TransID = %1").arg(line)}, notInt("2x"),
                   "260315", "11530.71", "11530.71", {}});
    writes.append({"an open line's quantity changed into a text",
                   {"UPDATE Billing..tbBillDailyBill SET Quantity = CAST('-5x' AS VARCHAR(10)) WHERE IDNum = '260301' AND ItemID = 'CS001'"},
                   notInt("-5x"), "260301", "2660.71", "2660.71", {}});
    writes.append({"an HMO share's window kind a text",
                   {"INSERT INTO Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAmount, Detailed, TransDate) "
                    "SELECT '260301', 'CS', 'CS001', 80, '1' + 'x', '2026-03-16 09:00:00'"},
                   QStringLiteral("Conversion failed when converting the varchar value '1x' to data type bit."), "260301", "2660.71", "2660.71", {}});
    writes.append({"a revenue code's VAT flag a text",
                   {"UPDATE Build_File..tbCoRevenueCode SET IsVATable = CAST('1x' AS VARCHAR(5)) WHERE RevenueID = 'PH'"},
                   QStringLiteral("Conversion failed when converting the varchar value '1x' to data type bit."), {}, {}, {}, {}});

    // A stay keeps its number and its patient while the ledger holds lines of it, and stays.
    writes.append({"a closed admission renamed", {"UPDATE Patient_Data..tbPatient SET IDNum = '260315X' WHERE IDNum = '260315'"},
                   QStringLiteral("Admission 260315 has lines in the ledger: its number and its patient are not changed."), "260315",
                   "11530.71", "11530.71", {admissionKeeps, stayKept}});
    writes.append({"a closed admission's number respelled", {"UPDATE Patient_Data..tbPatient SET IDNum = '260315 ' WHERE IDNum = '260315'"},
                   QStringLiteral("Admission 260315 has lines in the ledger"), "260315", "11530.71", "11530.71", {admissionKeeps, stayKept}});
    writes.append({"an open admission given another patient", {"UPDATE Patient_Data..tbPatient SET HospNum = '100299' WHERE IDNum = '260301'"},
                   QStringLiteral("Admission 260301 has lines in the ledger"), "260301", "2660.71", "2660.71", {admissionKeeps, stayKept}});
    writes.append({"a closed visit renamed", {"UPDATE Patient_Data..tbOutPatient SET IDNum = '260413BX' WHERE IDNum = '260413B'"},
                   QStringLiteral("Visit 260413B has lines in the ledger: its number and its patient are not changed."), "260413B", "85.71",
                   "85.71", {visitKeeps, stayKept}});
    writes.append({"a consolidated visit renamed",
                   {"Billing..sp_BILLING_Consolidate '260304', '260412B', '100222', '1405.71', 'E1002'",
                    "UPDATE Patient_Data..tbOutPatient SET IDNum = '260412BX' WHERE IDNum = '260412B'"},
                   QStringLiteral("Visit 260412B has lines in the ledger"), "260304", "15391.42", "15391.42",
                   {visitKeeps, "OR EXISTS \\(SELECT 1 FROM Billing\\.\\.tbBillConsolidationLine l WHERE l\\.OPDNum = d\\.IDNum\\)"}});
    writes.append({"two visits of one patient trading numbers",
                   {"UPDATE Patient_Data..tbOutPatient SET IDNum = CASE IDNum WHEN '260402B' THEN '260460B' ELSE '260402B' END "
                    "WHERE IDNum IN ('260402B', '260460B')"},
                   QStringLiteral("has lines in the ledger: its number and its patient are not changed."), {}, {}, {},
                   {visitKeeps, "AND CAST\\(\\(SELECT x\\.\\* FROM inserted x WHERE x\\.IDNum = d\\.IDNum FOR XML RAW, BINARY BASE64\\) AS "
                                "VARBINARY\\(MAX\\)\\) = CAST\\(\\(SELECT y\\.\\* FROM deleted y WHERE y\\.IDNum = d\\.IDNum"}});
    writes.append({"a closed admission removed", {"DELETE FROM Patient_Data..tbPatient WHERE IDNum = '260315'"},
                   QStringLiteral("Admission 260315 has lines in the ledger: it is not removed."), "260315", "11530.71", "11530.71",
                   {admissionKeeps, stayKept}});
    writes.append({"a closed visit removed", {"DELETE FROM Patient_Data..tbOutPatient WHERE IDNum = '260413B'"},
                   QStringLiteral("Visit 260413B has lines in the ledger: it is not removed."), "260413B", "85.71", "85.71",
                   {visitKeeps, stayKept}});
    // A line posted to, or moved onto, a closed stay's number with an invisible character after it,
    // blanks or not after that.
    for (const char *after : {"char(9)", "char(160)", "char(0)", "char(13)", "char(11)", "char(12)", "char(9) + ' '", "char(8203)",
                              "char(12288)", "char(65279)", "char(160) + ' '"}) {
        writes.append({QStringLiteral("a charge posted to the closed 260315 + %1").arg(QLatin1String(after)),
                       {QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
                                       "VALUES ('I', '260315' + %1, '100299', 'C9009', 'LB', 500, 'D', 'H', '2026-03-16 08:00:00')")
                            .arg(QLatin1String(after))},
                       invisible, "260315", "11530.71", "11530.71", {invisibleKept}});
        writes.append({QStringLiteral("a closed line's IDNum = '260315' + %1").arg(QLatin1String(after)),
                       {QStringLiteral("UPDATE Billing..tbBillDailyBill SET IDNum = '260315' + %1 WHERE TransID = %2").arg(QLatin1String(after), line)},
                       invisible, "260315", "11530.71", "11530.71", {invisibleKept}});
        writes.append({QStringLiteral("an open line moved to 260301 + %1").arg(QLatin1String(after)),
                       {QStringLiteral("UPDATE Billing..tbBillDailyBill SET IDNum = '260301' + %1 WHERE IDNum = '260301' AND ItemID = 'CS001'")
                            .arg(QLatin1String(after))},
                       invisible, "260301", "2660.71", "2660.71", {invisibleKept}});
    }
    // A closed line's stay respelled is a change of it.
    for (const char *set : {"IDNum = '260315 '", "PatientType = 'i'"})
        writes.append({QStringLiteral("a closed line's %1").arg(QLatin1String(set)),
                       {QStringLiteral("UPDATE Billing..tbBillDailyBill SET %1 WHERE TransID = %2").arg(QLatin1String(set), line)},
                       billed, "260315", "11530.71", "11530.71", {stayBytes, closedLine}});

    // A line's number is the engine's: given on insert, never chosen, never changed.
    writes.append({"a line given the counter's last number", {numberedLine.arg("9223372036854775807")}, explicitNumber, "260301", "2660.71",
                   "2660.71", {}});
    writes.append({"a line given a negative number", {numberedLine.arg("-7")}, explicitNumber, "260301", "2660.71", "2660.71", {}});
    writes.append({"a line given the number of a line deleted",
                   {charge + "'C9001', 'LB', 'LB002', '1', '120', 'E1002', '', 'D', ''",
                    "DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND RefNum = 'C9001'",
                    numberedLine.arg("(SELECT seq FROM Billing..sqlite_sequence WHERE name = 'tbBillDailyBill')")},
                   explicitNumber, "260301", "2660.71", "2660.71", {}});
    writes.append({"a line given the number of a line deleted below the newest",
                   {charge + "'C9001', 'LB', 'LB002', '1', '120', 'E1002', '', 'D', ''",
                    charge + "'C9002', 'LB', 'LB002', '1', '120', 'E1002', '', 'D', ''",
                    "DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND RefNum = 'C9001'",
                    numberedLine.arg("(SELECT max(TransID) - 1 FROM Billing..tbBillDailyBill)")},
                   explicitNumber, "260301", "2780.71", "2780.71", {}});
    writes.append({"an open line renumbered",
                   {"UPDATE Billing..tbBillDailyBill SET TransID = TransID + 100000 WHERE IDNum = '260301' AND ItemID = 'CS001'"}, renumbered,
                   "260301", "2660.71", "2660.71", {}});
    writes.append({"a closed line renumbered", {QStringLiteral("UPDATE Billing..tbBillDailyBill SET TransID = 690 WHERE TransID = %1").arg(line)},
                   renumbered, "260315", "11530.71", "11530.71", {}});
    writes.append({"a closed line written again with its own number",
                   {QStringLiteral("UPDATE Billing..tbBillDailyBill SET TransID = TransID WHERE TransID = %1").arg(line)}, renumbered, "260315",
                   "11530.71", "11530.71", {}});
    writes.append({"a consolidated admission's lines renumbered",
                   {"Billing..sp_BILLING_Consolidate '260304', '260412B', '100222', '1405.71', 'E1002'",
                    "UPDATE Billing..tbBillDailyBill SET TransID = TransID + 100000 WHERE IDNum = '260304' AND RefNum IN ('C1521BI', 'C1781BI')"},
                   renumbered, "260304", "15391.42", "15391.42", {}});

    // A closed line changes in no column, each of them a road of its own.
    for (const char *set : {"TransDate = '2026-04-30 00:00:00'", "Description = 'ANOTHER DRUG'", "AccountNum = 'C0001'",
                            "HospNum = '100201'", "UserID = 'E1001'", "RoomID = '101'", "RequestDocID = '1001'", "Quantity = 2",
                            "PackageMarker = 'PK'", "RUDebitMemo = 'DM9'"})
        writes.append({QStringLiteral("a closed line's %1").arg(QString::fromLatin1(set).section(QLatin1Char(' '), 0, 0)),
                       {QStringLiteral("UPDATE Billing..tbBillDailyBill SET %1 WHERE TransID = %2").arg(QLatin1String(set), line)},
                       billed, "260315", "11530.71", "11530.71", {wholeLine, closedLine}});

    for (const Write &w : writes) {
        SCOPED_TRACE(w.what.toStdString());
        TestDatabase db{TestDatabase::Content::Demo};
        QString why;
        Money before;
        for (int k = 0; k < w.statements.size(); ++k) {
            const bool last = k == w.statements.size() - 1;
            // A voucher saved under the number its series issued last.
            static const QRegularExpression voucherSave(
                QStringLiteral("(?:Refund_Voucher |INSERT INTO Billing\\.\\.tbBillRefundVoucher \\(.*(?:VALUES \\(|SELECT ))'(\\d{8})B'"));
            if (const QRegularExpressionMatch m = voucherSave.match(w.statements[k]); m.hasMatch())
                db->execute(Statement(QStringLiteral("UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = %1").arg(m.captured(1).toInt())));
            if (last && !w.stay.isEmpty())
                before = dueFromLedger(db.connection(), w.stay);
            try {
                db->execute(Statement(w.statements[k]));
            } catch (const db::DbError &e) {
                ASSERT_TRUE(last) << w.statements[k].toStdString() << "\n" << e.description().toStdString();
                why = e.description();
            }
        }
        if (w.refusal.isEmpty())
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        else
            EXPECT_TRUE(why.contains(w.refusal)) << "answered: " << (why.isEmpty() ? std::string("(passed)") : why.toStdString());
        if (!w.stay.isEmpty()) {
            EXPECT_EQ(before.toPlainString(), Money::parse(w.dueBefore)->toPlainString());
            EXPECT_EQ(dueFromLedger(db.connection(), w.stay).toPlainString(), Money::parse(w.dueAfter)->toPlainString());
        }
        for (const QString &clause : w.server)
            EXPECT_TRUE(serverSays(clause)) << "the server's guard lacks: " << clause.toStdString();
    }
}

// A line number refused leaves the counter and the records that name lines as they were: posting
// goes on from the next number, by another station's statement too, and a consolidation's undoing
// moves back exactly the visit's lines.
TEST(ServerGuard, ARefusedLineNumberLeavesPostingAndTheUndoAsTheyWere)
{
    TestDatabase db{TestDatabase::Content::Demo};
    db::Connection &c = db.connection();
    const auto newest = [&c] { return c.execute(Statement("SELECT max(TransID) AS n FROM Billing..tbBillDailyBill")).value("n").toLongLong(); };
    const qint64 before = newest();

    // The counter's end, through the program's statement path of another process.
    const testing_support::BillingDbResult end = testing_support::billingDb(
        {QStringLiteral("exec"), db.folder(),
         QStringLiteral("INSERT INTO Billing..tbBillDailyBill (TransID, PatientType, IDNum, HospNum, RevenueID, Amount, TransDate) "
                        "VALUES (9223372036854775807, 'I', '260301', '100201', 'LB', 120, '2026-03-16 08:00:00')")});
    EXPECT_NE(end.code, 0);
    EXPECT_TRUE(end.err.contains(QStringLiteral("Cannot insert explicit value for identity column"))) << end.err.toStdString();
    c.execute(Statement("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C9001', 'LB', 'LB002', '1', '120.00', 'E1002', '', 'D', '', ''"));
    EXPECT_EQ(newest(), before + 1);
    EXPECT_EQ(dueFromLedger(c, "260301").toPlainString(), QStringLiteral("2780.71"));

    // Two lines renumbered after a consolidation: refused, and the undo gives each stay its own.
    c.execute(Statement("Billing..sp_BILLING_Consolidate '260304', '260412B', '100222', '1405.71', 'E1002'"));
    EXPECT_THROW(c.execute(Statement("UPDATE Billing..tbBillDailyBill SET TransID = TransID + 100000 "
                                     "WHERE IDNum = '260304' AND RefNum IN ('C1521BI', 'C1781BI')")),
                 db::DbError);
    c.execute(Statement("Billing..sp_BILLING_UnConsolidate '260304', '100222', 'E1002'"));
    EXPECT_EQ(dueFromLedger(c, "260304").toPlainString(), QStringLiteral("13985.71"));
    EXPECT_EQ(dueFromLedger(c, "260412B").toPlainString(), QStringLiteral("1405.71"));
    EXPECT_EQ(newest(), before + 1);
}

// What both guards share word for word: the messages, the columns that make a change of what a line
// bills, the refund voucher's lines; and what the server's trigger must not do.
TEST(ServerGuard, BothGuardsSayTheSameRule)
{
    const QString embedded = embeddedGuard();
    const QString server = serverGuard();

    // Both read a changed line whole, before and after, and take from after the same columns: the
    // ones that may change (the confirmation, and the stay by a consolidation move).
    const auto m = QRegularExpression(QStringLiteral("UPDATE ledger_line_before SET (.+?) WHERE TransID = OLD\\.TransID")).match(embedded);
    ASSERT_TRUE(m.hasMatch());
    QStringList fromAfter;
    for (const QString &set : m.captured(1).split(QLatin1Char(','))) {
        const QString column = set.section(QLatin1Char('='), 0, 0).trimmed();
        EXPECT_EQ(set.section(QLatin1Char('='), 1).trimmed(), QStringLiteral("NEW.") + column);
        fromAfter << QStringLiteral("b.%1 = a.%1").arg(column);
    }
    EXPECT_TRUE(server.contains(QStringLiteral("UPDATE b SET %1 FROM #LedgerBefore b").arg(fromAfter.join(QStringLiteral(", ")))))
        << fromAfter.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(embedded.contains(QStringLiteral("SELECT * FROM temp.ledger_line_before WHERE TransID = OLD.TransID EXCEPT "
                                                 "SELECT * FROM Billing.tbBillDailyBill WHERE TransID = NEW.TransID")));
    EXPECT_TRUE(embedded.contains(QStringLiteral("CREATE TEMP TABLE ledger_line_before AS SELECT * FROM Billing.tbBillDailyBill WHERE 0;")));
    EXPECT_TRUE(server.contains(QStringLiteral("SELECT * INTO #LedgerBefore FROM deleted")));
    EXPECT_FALSE(server.contains(QRegularExpression(QStringLiteral("\\bUPDATE\\s*\\("), QRegularExpression::CaseInsensitiveOption)));

    // The refund voucher's lines: both read a type's codes from the one table, neither names a type.
    for (const QString &guard : {embedded, server}) {
        EXPECT_TRUE(guard.contains(QStringLiteral("tbBillRefundVoucherType t ON t.RefundType = v.RefundType")));
        EXPECT_TRUE(guard.contains(QStringLiteral("t.OffsetCode IS NULL AND")));
        EXPECT_FALSE(guard.contains(QRegularExpression(QStringLiteral("RefundType\\s*(WHEN|=|IN|NOT IN)\\s*\\(?'"))));
    }

    // The same messages; the consolidated visit's one with its two numbers in place.
    EXPECT_TRUE(embedded.contains(QStringLiteral("The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.")));
    EXPECT_TRUE(server.contains(QStringLiteral("N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.'")));
    EXPECT_TRUE(embedded.contains(QStringLiteral("'Visit ' || NEW.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.'")));
    EXPECT_TRUE(server.contains(QStringLiteral("CONCAT(N'Visit ', @Visit, N' was consolidated into admission ', @Admission, N': post its charges there.')")));

    // One VAT exemption per stay: the VAT-exempt window's line weighed against the same standing
    // exemptions, with the same message.
    const QString vatExempt = QStringLiteral("Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before generating a new one. "
                                             "To reverse, please go to the ADJUST BILL option.");
    EXPECT_TRUE(embedded.contains(QStringLiteral("CREATE TEMP TRIGGER vat_exemption_once AFTER INSERT ON Billing.tbBillDailyBill WHEN NEW.RevenueID = 'VE' AND NEW.Amount > 0")));
    EXPECT_TRUE(server.contains(QStringLiteral("WHERE i.RevenueID = 'VE' AND i.Amount > 0")));
    EXPECT_TRUE(embedded.contains(QStringLiteral("CASE WHEN b.VatExemptCode AND b.DrCr = 'C' THEN b.Amount END")));
    EXPECT_TRUE(server.contains(QStringLiteral("CASE WHEN r.VatExemptCode = 1 AND b.DrCr = 'C' THEN b.Amount END")));
    EXPECT_TRUE(embedded.contains(QStringLiteral("'Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before generating a new ' || 'one.")));
    EXPECT_TRUE(server.contains(QStringLiteral("N'%1'").arg(vatExempt)));

    // Every table of the embedded records guard is guarded on the server too, or, where the suite's
    // own procedures keep those records in tables of its own, named in the server's README as a
    // table the hospital guards itself.
    const QString readme = testing_support::readText(testing_support::serverFolder() + QStringLiteral("/README.md"));
    const QRegularExpression guardsItself(QStringLiteral("^## The closed bill's records the hospital guards itself\\n(.*?)(?=^## |\\z)"),
                                          QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    const QString hospitalGuards = guardsItself.match(readme).captured(1);
    const QRegularExpression recordTable(QStringLiteral("CREATE TEMP TRIGGER closed_bill_insert_(\\w+) BEFORE INSERT ON (\\w+)\\."));
    int tables = 0;
    for (auto it = recordTable.globalMatch(embedded); it.hasNext(); ++tables) {
        const QString table = it.next().captured(1);
        EXPECT_TRUE(server.contains(QStringLiteral("ON dbo.%1 AFTER INSERT, UPDATE, DELETE").arg(table))
                    || hospitalGuards.contains(QStringLiteral("`%1`").arg(table)))
            << table.toStdString();
    }
    EXPECT_EQ(tables, 14);

    // A refusal is raised, never a rollback of the writer's transaction from inside the trigger (the
    // writer's own rollback of its savepoint would then fail with no transaction left): in every
    // script the server's README runs.
    EXPECT_FALSE(serverScripts().contains(QRegularExpression(QStringLiteral("\\bROLLBACK\\b"), QRegularExpression::CaseInsensitiveOption)));
    EXPECT_FALSE(serverScripts().contains(QRegularExpression(QStringLiteral("\\bRAISERROR\\b"), QRegularExpression::CaseInsensitiveOption)));
    EXPECT_EQ(server.count(QStringLiteral("THROW 50000")), 45);
}

// A write refused inside a caller's transaction leaves the caller's transaction standing: its
// savepoint is rolled back, what it wrote before stays, and it commits.
TEST(ServerGuard, ARefusedWriteLeavesTheCallersTransactionToGoOn)
{
    TestDatabase db{TestDatabase::Content::Demo};
    db::Connection &c = db.connection();
    c.beginTrans();
    c.execute(Statement("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C9001', 'LB', 'LB002', '1', '120.00', 'E1002', '', 'D', '', ''"));
    c.beginTrans();
    EXPECT_THROW(c.execute(Statement("UPDATE Billing..tbParsMultipleCompanyMaster SET Account1Amount = 7500 WHERE IDNum = '260315'")), db::DbError);
    c.rollbackTrans();
    c.commitTrans();
    EXPECT_EQ(c.execute(Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill WHERE RefNum = 'C9001'")).value("n").toInt(), 1);
    // The server's backend rolls its savepoint back only while the server's transaction stands.
    EXPECT_TRUE(testing_support::readText(QStringLiteral(SOURCE_FOLDER "/src/platform/db/ServerBackend.cpp"))
                    .contains(QStringLiteral("IF XACT_STATE() = 1 ROLLBACK TRANSACTION trans%1")));
}

} // namespace

namespace {

// The stays' own records and the print's work that a closed bill's statements read without holding
// them as its figures: each is held by a rule of its own or is made again at each print.
const QStringList kReadNotClosed = {
    QStringLiteral("tbBillDailyBill"),    // the ledger: its own rule (ledger.sql)
    QStringLiteral("tbBillBalance"),      // written by the ledger's triggers alone
    QStringLiteral("tbBillSOAPrepared"),  // the print's own rows, made again at each print
    QStringLiteral("tbBillRefundVoucher"),  // paid out after closing too, within what the bill owes (refunds-and-promises.sql)
    QStringLiteral("tbPatient"), QStringLiteral("tbOutPatient"),
    QStringLiteral("tbPatient2"),  // the stays: their number, patient, package and account are held
    QStringLiteral("tbMedForm1"),  // the member's PhilHealth form, filled for the claim after the bill closes
    QStringLiteral("tbNurseDischargeNotice"), QStringLiteral("tbNurseCommunicationFile"),  // the stations' notices and requests
};

} // namespace

// Every record of a stay (a table with an IDNum) that the statements read, through the procedures
// they call and the views and functions those read, is closed with the bill, found from the code
// rather than listed.
TEST(ServerGuard, EveryRecordTheStatementsReadIsClosedWithTheBill)
{
    TestDatabase db{TestDatabase::Content::Full};
    auto &backend = static_cast<db::EmbeddedBackend &>(db->backend());
    QMap<QString, QString> views;
    QSet<QString> stayTables;
    for (const QString &database : db::EmbeddedBackend::databaseNames()) {
        const db::Recordset objects = backend.run(QStringLiteral("SELECT name, type, sql FROM %1.sqlite_master WHERE type IN ('table', 'view')").arg(database), {});
        for (int row = 0; row < objects.recordCount(); ++row) {
            const QString name = objects.valueAt(row, 0).toString();
            if (objects.valueAt(row, 1).toString() == u"view")
                views.insert(name, objects.valueAt(row, 2).toString());
            else if (backend.run(QStringLiteral("SELECT count(*) FROM pragma_table_info(?1, ?2) WHERE name = 'IDNum'"),
                                 {db::SqlValue::text(name), db::SqlValue::text(database)})
                         .value(0)
                         .toInt() > 0)
                stayTables.insert(name);
        }
    }
    // The routines by name: procedures and functions of every database.
    QMap<QString, QString> routines;
    for (const char *folder : {"/database/procedures", "/database/functions"})
        for (QDirIterator it(QStringLiteral(SOURCE_FOLDER) + QLatin1String(folder), {QStringLiteral("*.sql")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            routines.insert(QFileInfo(path).completeBaseName().toLower(), testing_support::readText(path));
        }
    const QRegularExpression word(QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*\\b"));
    QStringList pending;
    for (QDirIterator it(QStringLiteral(SOURCE_FOLDER "/src/statements"), {QStringLiteral("*.cpp")}, QDir::Files); it.hasNext();)
        for (auto m = word.globalMatch(testing_support::readText(it.next())); m.hasNext();)
            pending << m.next().captured();
    QSet<QString> seen, read;
    while (!pending.isEmpty()) {
        const QString name = pending.takeLast();
        if (seen.contains(name.toLower()))
            continue;
        seen.insert(name.toLower());
        QString body;
        if (const auto v = views.constFind(name); v != views.cend())
            body = *v;
        else if (const auto r = routines.constFind(name.toLower()); r != routines.cend())
            body = *r;
        else if (stayTables.contains(name))
            read.insert(name);
        for (auto m = word.globalMatch(body); m.hasNext();)
            pending << m.next().captured();
    }
    // The figures the statements print besides the ledger, all found.
    for (const char *table : {"tbBillHMOCharges", "tbMedPHICEstimate", "tbBillDiscountDetails", "tbPackage_Transaction", "tbBillDiscountBasis"})
        EXPECT_TRUE(read.contains(QLatin1String(table))) << table;
    for (const QString &table : read) {
        if (kReadNotClosed.contains(table))
            continue;
        EXPECT_TRUE(embeddedGuard().contains(QStringLiteral("CREATE TEMP TRIGGER closed_bill_insert_%1 ").arg(table))) << table.toStdString();
        EXPECT_TRUE(serverGuard().contains(QRegularExpression(QStringLiteral("ON dbo\\.%1 AFTER INSERT, UPDATE, DELETE").arg(table))))
            << table.toStdString();
    }
}

namespace {

// The writes of a routine's text whose rows reach its caller as rows affected (those not under SET
// NOCOUNT ON), in their order: each as "VERB table", an UPDATE with the columns it sets.
QStringList countedWrites(const QString &text)
{
    QVector<db::SqlToken> tokens;
    for (const db::SqlToken &t : db::tokenize(text))
        if (t.type != db::SqlToken::Type::Space && t.type != db::SqlToken::Type::Comment)
            tokens.push_back(t);
    auto word = [&](qsizetype i) {
        return i < tokens.size() && tokens[i].type == db::SqlToken::Type::Word ? tokens[i].view(text).toString().toLower() : QString();
    };
    auto is = [&](qsizetype i, QStringView punct) { return i < tokens.size() && tokens[i].view(text) == punct; };
    // The name written from token i on (db.schema.name, db..name): as written, and the token after it.
    auto name = [&](qsizetype i, qsizetype *after) {
        QString written;
        for (; i < tokens.size() && (is(i, u".") || tokens[i].type == db::SqlToken::Type::Word || tokens[i].type == db::SqlToken::Type::BracketName); ++i) {
            written += db::tokenValue(text, tokens[i]);
            if (!is(i, u".") && !is(i + 1, u"."))
                break;
        }
        *after = i + 1;
        return written;
    };
    QStringList counted;
    bool noCount = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString w = word(i);
        if (w == QLatin1String("set") && word(i + 1) == QLatin1String("nocount")) {
            noCount = word(i + 2) == QLatin1String("on");
            continue;
        }
        // A statement's verb, not a trigger's event (AFTER INSERT, UPDATE), a right granted or UPDATE(column).
        static const QStringList notAStatement{QStringLiteral("after"), QStringLiteral("for"), QStringLiteral("of"), QStringLiteral("grant"),
                                               QStringLiteral("deny"), QStringLiteral("revoke")};
        const bool write = (w == QLatin1String("insert") || w == QLatin1String("delete") || w == QLatin1String("merge")
                            || (w == QLatin1String("update") && !is(i + 1, u"(")))
                           && !(i > 0 && (notAStatement.contains(word(i - 1)) || is(i - 1, u",")));
        if (!write || noCount)
            continue;
        qsizetype k = i + 1;
        if (word(k) == QLatin1String("into") || word(k) == QLatin1String("from"))
            ++k;
        qsizetype after = 0;
        QString what = w.toUpper() + QLatin1Char(' ') + name(k, &after);
        if (w == QLatin1String("update") && word(after) == QLatin1String("set")) {
            QStringList columns;
            int depth = 0;
            for (qsizetype c = after + 1; c < tokens.size(); ++c) {
                depth += is(c, u"(") ? 1 : is(c, u")") ? -1 : 0;
                if (depth == 0 && (is(c, u";") || word(c) == QLatin1String("where") || word(c) == QLatin1String("from")))
                    break;
                if (depth == 0 && (c == after + 1 || is(c - 1, u",")) && is(c + 1, u"="))
                    columns << db::tokenValue(text, tokens[c]);
            }
            what += QStringLiteral(" SET ") + columns.join(QStringLiteral(", "));
        }
        counted << what;
    }
    return counted;
}

// The batch of the install scripts that creates a procedure.
QString procedureBatch(const QString &procedure)
{
    const QRegularExpression created(QStringLiteral("^\\s*CREATE\\s+OR\\s+ALTER\\s+PROCEDURE\\s+dbo\\.%1\\b").arg(procedure),
                                     QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    for (const testing_support::ServerBatch &batch : testing_support::installBatches())
        if (created.match(testing_support::withoutComments(batch.text)).hasMatch())
            return testing_support::withoutComments(batch.text);
    return {};
}

} // namespace

// A close of a bill another station closed first changes nothing, and the station learns it by the
// rows affected ("already closed"); a recall likewise. The embedded engine is run; the server's
// procedures are read for what they count: the billing dates they change, never the revenue codes
// kept or let go with them.
TEST(ServerGuard, ACloseOrRecallCountsTheBillingDatesItChangesAlone)
{
    TestDatabase db{TestDatabase::Content::Demo};
    db::Connection other(db::EmbeddedBackend::open(db.folder(), {}));
    const auto close = [](db::Connection &c, const char *clerk) {
        return c.execute(Statement("Billing..sp_Billing_CloseBill ?, ?").arg(QStringLiteral("260304")).arg(QLatin1String(clerk))).recordsAffected();
    };
    const auto recall = [](db::Connection &c) { return c.execute(Statement("Billing..sp_Billing_RecallBill ?").arg(QStringLiteral("260304"))).recordsAffected(); };
    EXPECT_EQ(close(other, "E1002"), 1);
    EXPECT_GT(db.connection().execute(Statement("SELECT count(*) AS n FROM Billing..tbBillClosedRevenueCode WHERE IDNum = ?").arg(QStringLiteral("260304"))).value("n").toInt(), 0)
        << "the close keeps its codes";
    EXPECT_EQ(close(db.connection(), "E1001"), 0);
    EXPECT_EQ(recall(other), 1);
    EXPECT_EQ(recall(db.connection()), 0);

    const QStringList billingDates{QStringLiteral("UPDATE Patient_Data.dbo.tbPatient SET BillingDate, BillingClerk"),
                                   QStringLiteral("UPDATE Patient_Data.dbo.tbOutPatient SET BillingDate, BillingClerk")};
    for (const char *procedure : {"sp_Billing_CloseBill", "sp_Billing_RecallBill"}) {
        SCOPED_TRACE(procedure);
        const QString batch = procedureBatch(QLatin1String(procedure));
        ASSERT_FALSE(batch.isEmpty());
        EXPECT_EQ(countedWrites(batch).join(QLatin1Char('\n')).toStdString(), billingDates.join(QLatin1Char('\n')).toStdString());
    }

    // The reading, on a close that counts the codes it keeps, and on NOCOUNT set and cleared.
    const struct {
        const char *text;
        QStringList counted;
    } cases[] = {
        {"CREATE OR ALTER PROCEDURE dbo.p AS BEGIN UPDATE Patient_Data.dbo.tbPatient SET BillingDate = GETDATE() WHERE IDNum = @IDNum;\n"
         "IF EXISTS (SELECT 1 FROM Patient_Data.dbo.tbPatient WHERE BillingDate IS NOT NULL)\n"
         "INSERT INTO dbo.tbBillClosedRevenueCode (IDNum) SELECT @IDNum; END",
         {QStringLiteral("UPDATE Patient_Data.dbo.tbPatient SET BillingDate"), QStringLiteral("INSERT dbo.tbBillClosedRevenueCode")}},
        {"CREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER UPDATE AS BEGIN SET NOCOUNT ON; IF UPDATE(a) DELETE FROM dbo.y;\n"
         "SET NOCOUNT OFF; UPDATE Billing..[tbZ] SET [a] = (1), b = 2 FROM dbo.tbZ z; END",
         {QStringLiteral("UPDATE Billing..tbZ SET a, b")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countedWrites(QString::fromUtf8(c.text)).join(QLatin1Char('\n')).toStdString(), c.counted.join(QLatin1Char('\n')).toStdString()) << c.text;
}

namespace {

// What the program reads of an admission's row, in its code, procedures, functions and report
// definitions, each column name folded to lower case.
QSet<QString> readColumns(const QStringList &columns)
{
    QString all;
    for (const char *folder : {"/src", "/REPORTS", "/database/procedures", "/database/functions"})
        for (QDirIterator it(QStringLiteral(SOURCE_FOLDER) + QLatin1String(folder), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            all += testing_support::readText(it.next()) + QLatin1Char('\n');
    QSet<QString> out;
    for (const QString &column : columns)
        if (all.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(column), QRegularExpression::CaseInsensitiveOption)))
            out.insert(column.toLower());
    return out;
}

} // namespace

// A closed admission's row is held whole but for what the guard names: a column added later is held
// by the embedded engine as it opens, and the server's trigger compares every column the program
// reads that the guard does not let change.
TEST(ServerGuard, AClosedAdmissionsRowIsHeldWholeButForWhatMayChange)
{
    TestDatabase db{TestDatabase::Content::Demo};
    auto &backend = static_cast<db::EmbeddedBackend &>(db->backend());
    QStringList columns;
    const db::Recordset table = backend.run(QStringLiteral("SELECT name FROM pragma_table_info('tbPatient', 'Patient_Data') ORDER BY cid"), {});
    for (int row = 0; row < table.recordCount(); ++row)
        columns.push_back(table.valueAt(row, 0).toString());
    QSet<QString> free;
    QSet<QString> conditioned;
    const db::Recordset mayChange = backend.run(QStringLiteral("SELECT ColumnName, MayChange FROM temp.closed_stay_column"), {});
    for (int row = 0; row < mayChange.recordCount(); ++row)
        (mayChange.valueAt(row, 1).toString() == u"1" ? free : conditioned).insert(mayChange.valueAt(row, 0).toString().toLower());
    for (const QString &column : free + conditioned)
        EXPECT_TRUE(columns.contains(column, Qt::CaseInsensitive)) << "not a column of tbPatient: " << column.toStdString();

    // The server's image of the row: the columns held, with those that change on a condition of
    // their own compared beside it.
    const QRegularExpressionMatch image =
        QRegularExpression(QStringLiteral("trClosedBillPatientHeld .*?CAST\\(\\(SELECT (x\\.\\w+(?:, x\\.\\w+)*) FROM inserted x")).match(serverGuard());
    ASSERT_TRUE(image.hasMatch());
    QSet<QString> compared;
    for (const QString &column : image.captured(1).split(QLatin1String(", ")))
        compared.insert(column.mid(2).toLower());
    QSet<QString> held;
    for (const QString &column : columns)
        if (!free.contains(column.toLower()) && !conditioned.contains(column.toLower()))
            held.insert(column.toLower());
    const QSet<QString> read = readColumns(columns);
    EXPECT_EQ(compared, held & read) << "held: " << QStringList(held.values()).join(u' ').toStdString();
    for (const QString &column : conditioned)
        EXPECT_TRUE(serverGuard().contains(QStringLiteral("d.%1").arg(column), Qt::CaseInsensitive)) << column.toStdString();

    // A column added later is held on a closed admission, and free on an open one.
    backend.run(QStringLiteral("ALTER TABLE Patient_Data.tbPatient ADD COLUMN WardNote VARCHAR(20) COLLATE TSQL NOT NULL DEFAULT ''"), {});
    db::Connection reopened(db::EmbeddedBackend::open(db.folder(), {}));
    try {
        reopened.execute(Statement("UPDATE Patient_Data..tbPatient SET WardNote = 'X' WHERE IDNum = '260315'"));
        ADD_FAILURE() << "a closed admission's new column written";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(kClosedBillMessage)) << e.description().toStdString();
    }
    reopened.execute(Statement("UPDATE Patient_Data..tbPatient SET WardNote = 'X' WHERE IDNum = '260301'"));
    EXPECT_EQ(reopened.execute(Statement("SELECT WardNote FROM Patient_Data..tbPatient WHERE IDNum = '260315'")).text("WardNote"), QString());
}
