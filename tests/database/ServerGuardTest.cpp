// The ledger's rule is one rule on both backends: the embedded guard (database/guards/) and the
// server's (database/server/ledger-guard.sql, closed-bill-records.sql) give the same answer to each
// write. No SQL Server runs here, so each write of one table is run on the embedded engine and the
// server's script is read for the clause that gives its answer there.
#include "platform/db/DbError.h"
#include "ServerScripts.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

const QString kClosedBillMessage = QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");

QString readGuardFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A script with its comments dropped and its blanks made single, so that clauses compare as text.
QString scriptClauses(const QString &script)
{
    QString out;
    for (const QString &line : script.split(QLatin1Char('\n')))
        out += line.section(QStringLiteral("--"), 0, 0) + QLatin1Char(' ');
    return out.simplified();
}

const QString &embeddedGuard()
{
    static const QString text = scriptClauses(readGuardFile(QStringLiteral(SOURCE_FOLDER "/database/guards/ledger.sql")))
                                + QLatin1Char(' ')
                                + scriptClauses(readGuardFile(QStringLiteral(SOURCE_FOLDER "/database/guards/closed-bill-records.sql")));
    return text;
}

const QString &serverGuard()
{
    static const QString text = scriptClauses(readGuardFile(QStringLiteral(SOURCE_FOLDER "/database/server/ledger-guard.sql")))
                                + QLatin1Char(' ')
                                + scriptClauses(readGuardFile(QStringLiteral(SOURCE_FOLDER "/database/server/closed-bill-records.sql")));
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

struct Write {
    const char *what;
    QStringList statements;  // run in order on the embedded engine; the last one is the write
    bool refused;
    QStringList server;      // the server script's clauses (patterns) that give the same answer there
};

TEST(ServerGuard, BothGuardsGiveTheSameAnswerToEachWrite)
{
    ASSERT_FALSE(serverGuard().isEmpty());
    // Billed 260315 (11,530.71 owed); the visit 260411B is open and not consolidated.
    const QString line = QStringLiteral("(SELECT min(TransID) FROM Billing..tbBillDailyBill WHERE IDNum = '260315' AND ItemID = 'PH003')");
    const QString voucher = QStringLiteral(
        "Billing..sp_Billing_Save_Refund_Voucher '00000098B', '260315', '100299', 300, 'H', '', '', 0, 'MARIA SANTOS', 'SELF', 'E1002'");
    const QString post = QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260315', '100299', '00000098B', ");
    const QString voucherCase = QStringLiteral(
        "x\\.RevenueID = CASE WHEN v\\.RefundType = 'B' THEN '99' ELSE 'RV' END AND x\\.Amount = v\\.Amount\\) "
        "OR \\(x\\.RevenueID = CASE v\\.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END "
        "AND x\\.Amount = -v\\.Amount");
    const QList<Write> writes = {
        {"a closed line written again with its own values",
         {QStringLiteral("UPDATE Billing..tbBillDailyBill SET Amount = Amount, RevenueID = RevenueID WHERE TransID = %1").arg(line)},
         false,
         {"EXISTS \\(SELECT d\\.IDNum, d\\.PatientType, d\\.RevenueID, d\\.ItemID, d\\.RefNum, d\\.Quantity, d\\.Amount, d\\.DrCr, "
          "d\\.Lgrp, d\\.PackageMarker, d\\.PackageID EXCEPT SELECT i\\.IDNum, i\\.PatientType, i\\.RevenueID, i\\.ItemID, "
          "i\\.RefNum, i\\.Quantity, i\\.Amount, i\\.DrCr, i\\.Lgrp, i\\.PackageMarker, i\\.PackageID\\)"}},
        {"a closed line's amount changed",
         {QStringLiteral("UPDATE Billing..tbBillDailyBill SET Amount = 1 WHERE TransID = %1").arg(line)},
         true,
         {"WHERE x\\.Cashier = 0 AND \\(EXISTS \\(SELECT 1 FROM Patient_Data\\.\\.tbPatient p WHERE p\\.IDNum = x\\.IDNum AND "
          "p\\.BillingDate IS NOT NULL\\)"}},
        {"a payment posted on a closed bill",
         {"Billing..sp_PARS_SaveAllocatedCharges 'I', '260315', '100299', 'PY', '500.00', 'E1002', 'C', 'HM801', 'H', "
          "'P', 'AR', '', '0045121', '0', ''"},
         false,
         {"x\\.Lgrp = 'S' AND x\\.RevenueID <> 'FD' AND EXISTS \\(SELECT 1 FROM Build_File\\.\\.tbCoRevenueCode r WHERE "
          "r\\.RevenueID = x\\.RevenueID AND r\\.LGRP = 'S'\\)"}},
        {"a refund voucher's own lines posted on a closed bill",
         {voucher, post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''", post + "'SP', '', '1', '-300', 'E1002', '', 'D', '', '', ''"},
         false,
         {voucherCase}},
        {"a charge posted under a refund voucher's number on a closed bill",
         {voucher, post + "'LB', 'LB001', '1', '50000', 'E1002', '', 'D', '', '', ''"},
         true,
         {voucherCase}},
        {"a refund voucher's line posted twice on a closed bill",
         {voucher, post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''", post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''"},
         true,
         {"x\\.Added = 0 OR NOT EXISTS \\(SELECT 1 FROM Billing\\.\\.tbBillDailyBill b WHERE b\\.IDNum = x\\.IDNum AND "
          "b\\.RefNum = x\\.RefNum AND b\\.RevenueID = x\\.RevenueID AND b\\.TransID <> x\\.TransID\\)"}},
        {"a refund voucher's line of a closed bill changed",
         {voucher, post + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''",
          "UPDATE Billing..tbBillDailyBill SET Amount = 50000 WHERE IDNum = '260315' AND RefNum = '00000098B'"},
         true,
         {"OR \\(x\\.Changed = 0 AND x\\.DrCr = 'D' AND EXISTS \\(SELECT 1 FROM Billing\\.\\.tbBillRefundVoucher v"}},
        {"a closed line moved out by a consolidation record naming a visit not consolidated there",
         {QStringLiteral("INSERT INTO Billing..tbBillConsolidationLine (TransID, OPDNum) VALUES (%1, '260411B')").arg(line),
          QStringLiteral("UPDATE Billing..tbBillDailyBill SET IDNum = '260411B', PatientType = 'O' WHERE TransID = %1").arg(line)},
         true,
         {"\\(\\(l\\.OPDNum = c\\.OldID AND o\\.AdmNum = c\\.NewID\\) OR \\(l\\.OPDNum = c\\.NewID AND o\\.AdmNum = c\\.OldID\\)\\)"}},
        {"a closed bill's split changed",
         {"UPDATE Billing..tbParsMultipleCompanyMaster SET Account1Amount = 7500 WHERE IDNum = '260315'"},
         true,
         {"ON dbo\\.tbParsMultipleCompanyMaster AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's adjustment removed",
         {"DELETE FROM Billing..tbParsMultipleAdjustment WHERE IDNum = '260315'"},
         true,
         {"ON dbo\\.tbParsMultipleAdjustment AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's HMO share saved",
         {"BILLING..sp_BILLING_SaveHMO '260315', 'RB', '', 'ROOM AND BOARD', 7200, 3600, 3400, 200, 0, 'D', 'H', 0"},
         true,
         {"ON dbo\\.tbBillHMOCharges AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's PhilHealth estimate changed",
         {"UPDATE Medicare..tbMedPHICEstimate SET Benefit = 0 WHERE IDNum = '260315'"},
         true,
         {"USE Medicare; GO CREATE OR ALTER TRIGGER dbo\\.\\w+ ON dbo\\.tbMedPHICEstimate AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's discount details saved",
         {"BILLING..sp_BILLING_SaveDiscountDetails '260315', 'PW', 'PH', 'PHARMACY', 100, 1000, 'D9'"},
         true,
         {"ON dbo\\.tbBillDiscountDetails AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's senior citizen's discount details saved",
         {"BILLING..sp_BILLING_SaveDiscountDetails '260315', 'CF', 'PH', 'PHARMACY', 100, 1000, 'D9'"},
         true,
         {"ON dbo\\.tbBillSeniorDiscountDetails AFTER INSERT, UPDATE, DELETE"}},
        {"a closed bill's senior citizen's form filled from its ledger",
         {"UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260322'",
          "DELETE FROM Billing..tbBillSeniorDiscountDetails WHERE IDNum = '260322'",
          "UPDATE Patient_Data..tbPatient SET BillingDate = '2026-03-15 08:00:00' WHERE IDNum = '260322'",
          "BILLING..spBilling_LoadSeniorDiscountDetails '260322'"},
         false,
         {"x\\.RevenueID = 'CF' AND x\\.Gross = 0 AND x\\.VATExempt = 0 AND \\(SELECT count\\(\\*\\) FROM "
          "dbo\\.tbBillSeniorDiscountDetails s WHERE s\\.IDNum = x\\.IDNum\\) = 1"}},
        {"a closed bill's senior citizen's form copied from its discount details",
         {"UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260322'",
          "DELETE FROM Billing..tbBillSeniorDiscountDetails WHERE IDNum = '260322'",
          "INSERT INTO Billing..tbBillDiscountDetails (IDNum, DiscountType, RevenueID, Gross, VATExempt, Discount, TransDate) "
          "VALUES ('260322', 'CF', 'PH', 3560, 381.43, 635.71, '2026-03-15 07:00:00')",
          "UPDATE Patient_Data..tbPatient SET BillingDate = '2026-03-15 08:00:00' WHERE IDNum = '260322'",
          "BILLING..spBilling_LoadSeniorDiscountDetails '260322'"},
         false,
         // Compared as values, NULL with NULL too, as the embedded guard's IS compares them.
         {"AND EXISTS \\(SELECT d\\.Gross, d\\.VATExempt, d\\.Discount INTERSECT SELECT x\\.Gross, x\\.VATExempt, x\\.Discount\\)"}},
        {"a group window's share saved while the item window's stored shares exceed the lowered charges",
         {"BILLING..sp_BILLING_SaveHMO_Detailed '260301', 'XR', 'XR001', 'CHEST PA', 350, 0, 300, 50, 0, 'D', 'H', 0",
          "UPDATE Billing..tbBillDailyBill SET Amount = 100 WHERE IDNum = '260301' AND ItemID = 'XR001'",
          "BILLING..sp_BILLING_SaveHMO '260301', 'XR', '', 'X-RAY', 100, 0, 80, 20, 0, 'D', 'H', 0"},
         false,
         // Each window kind's rows against the charges, only the kinds written.
         {"FROM \\(SELECT IDNum, RevenueID, \\{kind\\} AS Kind FROM inserted\\) i WHERE i\\.IDNum = h\\.IDNum AND "
          "i\\.RevenueID = h\\.RevenueID AND i\\.Kind = h\\.Kind\\) GROUP BY h\\.IDNum, h\\.RevenueID, h\\.Kind"}},
    };

    for (const Write &w : writes) {
        SCOPED_TRACE(w.what);
        TestDatabase db{TestDatabase::Content::Demo};
        bool refused = false;
        QString why;
        for (int k = 0; k < w.statements.size(); ++k) {
            try {
                db->execute(Statement(w.statements[k]));
            } catch (const db::DbError &e) {
                ASSERT_EQ(k, w.statements.size() - 1) << w.statements[k].toStdString() << "\n" << e.description().toStdString();
                refused = true;
                why = e.description();
            }
        }
        EXPECT_EQ(refused, w.refused) << why.toStdString();
        if (refused) {
            EXPECT_TRUE(why.contains(kClosedBillMessage)) << why.toStdString();
        }
        for (const QString &clause : w.server)
            EXPECT_TRUE(serverSays(clause)) << "the server's guard lacks: " << clause.toStdString();
    }
}

// What both guards share word for word: the messages, the columns that make a change of what a line
// bills, the refund voucher's lines; and what the server's trigger must not do.
TEST(ServerGuard, BothGuardsSayTheSameRule)
{
    const QString embedded = embeddedGuard();
    const QString server = serverGuard();

    // The columns the embedded guard watches are the ones the server compares, before and after.
    const QRegularExpression watched(QStringLiteral("BEFORE UPDATE OF ([\\w, ]+) ON Billing\\.tbBillDailyBill"));
    const auto m = watched.match(embedded);
    ASSERT_TRUE(m.hasMatch());
    QStringList before, after;
    for (const QString &column : m.captured(1).split(QLatin1Char(','))) {
        before << QStringLiteral("d.") + column.trimmed();
        after << QStringLiteral("i.") + column.trimmed();
    }
    EXPECT_TRUE(server.contains(QStringLiteral("SELECT %1 EXCEPT SELECT %2").arg(before.join(QStringLiteral(", ")), after.join(QStringLiteral(", ")))))
        << before.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(server.contains(QRegularExpression(QStringLiteral("\\bUPDATE\\s*\\("), QRegularExpression::CaseInsensitiveOption)));

    // The refund voucher's lines: the same revenue codes per refund type on both.
    for (const char *codes : {"CASE WHEN v.RefundType = 'B' THEN '99' ELSE 'RV' END",
                              "CASE v.RefundType WHEN 'H' THEN 'SP' WHEN 'E' THEN 'CA' WHEN 'F' THEN 'MT' WHEN 'G' THEN 'DX' END"}) {
        EXPECT_TRUE(embedded.contains(QLatin1String(codes))) << codes;
        EXPECT_TRUE(server.contains(QLatin1String(codes))) << codes;
    }

    // The same messages; the consolidated visit's one with its two numbers in place.
    EXPECT_TRUE(embedded.contains(QStringLiteral("The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.")));
    EXPECT_TRUE(server.contains(QStringLiteral("N'The patient''s account was already closed (BILLED). Use the RECALL option to adjust transactions.'")));
    EXPECT_TRUE(embedded.contains(QStringLiteral("'Visit ' || NEW.IDNum || ' was consolidated into admission ' || o.AdmNum || ': post its charges there.'")));
    EXPECT_TRUE(server.contains(QStringLiteral("CONCAT(N'Visit ', @Visit, N' was consolidated into admission ', @Admission, N': post its charges there.')")));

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
    EXPECT_EQ(tables, 8);

    // A refusal is raised, never a rollback of the writer's transaction from inside the trigger (the
    // writer's own rollback of its savepoint would then fail with no transaction left): in every
    // script the server's README runs.
    EXPECT_FALSE(serverScripts().contains(QRegularExpression(QStringLiteral("\\bROLLBACK\\b"), QRegularExpression::CaseInsensitiveOption)));
    EXPECT_FALSE(serverScripts().contains(QRegularExpression(QStringLiteral("\\bRAISERROR\\b"), QRegularExpression::CaseInsensitiveOption)));
    EXPECT_EQ(server.count(QStringLiteral("THROW 50000")), 13);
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
    EXPECT_TRUE(readGuardFile(QStringLiteral(SOURCE_FOLDER "/src/platform/db/ServerBackend.cpp"))
                    .contains(QStringLiteral("IF XACT_STATE() = 1 ROLLBACK TRANSACTION trans%1")));
}

} // namespace
