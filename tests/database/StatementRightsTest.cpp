// What no statement of the program may do, whatever it says: change the databases' design, or write
// the kept balance apart from the ledger. The server says the same in its install script.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/TestDatabase.h"
#include "ServerScripts.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

const QString kDesignRefused = QStringLiteral("The program's statements do not change the databases' design");
const QString kKeptBalanceRefused = QStringLiteral("The kept balance (Billing..tbBillBalance) is written by the ledger alone");

// A billed stay's closed line and what the stay owes, read from its ledger lines.
struct Closed {
    Money line;
    Money owed;
    bool operator==(const Closed &) const = default;
};

Closed closed315(db::Connection &c)
{
    return {c.execute(Statement("SELECT Amount FROM Billing..tbBillDailyBill WHERE IDNum = '260315' AND ItemID = 'PH003'")).money("Amount"),
            c.execute(Statement("SELECT sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END) AS Owed"
                                " FROM Billing..tbBillDailyBill WHERE IDNum = '260315'"))
                .money("Owed")};
}

// Each text as the program would send it: refused (nothing of it done) or run.
TEST(StatementRights, TheProgramsStatementsChangeNoTableViewIndexTriggerOrSetting)
{
    TestDatabase db{TestDatabase::Content::Demo};
    const Closed before = closed315(db.connection());
    ASSERT_EQ(before.owed, *Money::parse("11530.71"));
    const QString closedLine = QStringLiteral("UPDATE Billing..tbBillDailyBill SET Amount = 1 WHERE IDNum = '260315' AND ItemID = 'PH003'");
    struct Row {
        QString text;
        QString refusedAs;  // empty: it runs
    };
    const QList<Row> rows = {
        {QStringLiteral("DROP TRIGGER temp.ledger_guard_update; ") + closedLine, QStringLiteral("(DROP TRIGGER ledger_guard_update)")},
        {QStringLiteral("drop trigger ledger_guard_update"), QStringLiteral("(DROP TRIGGER ledger_guard_update)")},
        {QStringLiteral("ALTER TABLE Billing..tbBillDailyBill ADD Remarks VARCHAR(10)"), QStringLiteral("(ALTER TABLE tbBillDailyBill)")},
        {QStringLiteral("DROP TABLE Billing..tbBillFooter"), QStringLiteral("(DROP TABLE tbBillFooter)")},
        {QStringLiteral("CREATE TABLE Billing..tbNote (IDNum VARCHAR(15))"), QStringLiteral("(CREATE TABLE tbNote)")},
        {QStringLiteral("CREATE VIEW vwMine AS SELECT 1 AS One"), QStringLiteral("(CREATE VIEW vwMine)")},
        {QStringLiteral("CREATE TEMP TRIGGER trMine AFTER INSERT ON Billing..tbBillFooter BEGIN SELECT 1; END"),
         QStringLiteral("(CREATE TRIGGER trMine)")},
        {QStringLiteral("select IDNum into Billing..tbCopy from Billing..tbBillDailyBill"), QStringLiteral("(CREATE TABLE tbCopy)")},
        {QStringLiteral("ATTACH DATABASE 'elsewhere.sqlite' AS Other"), QStringLiteral("(ATTACH)")},
        {QStringLiteral("DETACH DATABASE Prepaid"), QStringLiteral("(DETACH Prepaid)")},
        {QStringLiteral("PRAGMA recursive_triggers = OFF"), QStringLiteral("(PRAGMA recursive_triggers)")},
        {QStringLiteral("PRAGMA Billing.user_version = 1"), QStringLiteral("(PRAGMA user_version)")},
        // A statement's own temporary tables, and reading a setting, are the program's.
        {QStringLiteral("select IDNum, Amount into #lines from Billing..tbBillDailyBill where IDNum = '260315'"), QString()},
        {QStringLiteral("select count(*) from #lines"), QString()},
        {QStringLiteral("drop table #lines"), QString()},
        {QStringLiteral("create table #work (IDNum VARCHAR(15)); create index ixWork on #work (IDNum); insert into #work values ('260315'); drop table #work"), QString()},
        {QStringLiteral("PRAGMA Billing.user_version"), QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        try {
            db->execute(Statement(row.text));
            EXPECT_TRUE(row.refusedAs.isEmpty()) << "ran";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().startsWith(kDesignRefused + QStringLiteral(" ") + row.refusedAs)) << e.description().toStdString();
        }
    }
    // The guard stands: the closed line is refused, and the bill owes what it owed.
    EXPECT_THROW(db->execute(Statement(closedLine)), db::DbError);
    EXPECT_EQ(closed315(db.connection()), before);
    EXPECT_NO_THROW(db->execute(Statement("select count(*) as n from Billing..tbBillFooter")));

    // Schema work, when it is what is meant, is its own switch.
    auto &backend = static_cast<db::EmbeddedBackend &>(db->backend());
    backend.setSchemaWork(true);
    db->execute(Statement("CREATE TABLE Billing..tbNote (IDNum VARCHAR(15))"));
    backend.setSchemaWork(false);
    EXPECT_NO_THROW(db->execute(Statement("insert into Billing..tbNote values ('1')")));
    EXPECT_THROW(db->execute(Statement("DROP TABLE Billing..tbNote")), db::DbError);
}

QString serverScript(const QString &name)
{
    return testing_support::withoutComments(testing_support::readText(testing_support::serverFolder() + QLatin1Char('/') + name));
}

// Only the ledger's triggers write the kept balance: a raw write is refused on every path of the
// embedded connection and by the server's trigger; the ledger's own writes move it.
TEST(StatementRights, TheKeptBalanceIsWrittenByTheLedgerAlone)
{
    TestDatabase db{TestDatabase::Content::Demo};
    const auto owed = [&db](const char *idNum) {
        return db->execute(Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(QString::fromLatin1(idNum))).money("Balance");
    };
    ASSERT_EQ(owed("260315"), *Money::parse("11530.71"));
    auto &backend = static_cast<db::EmbeddedBackend &>(db->backend());
    const QStringList writes = {
        QStringLiteral("UPDATE Billing..tbBillBalance SET CreditUnits = ChargeUnits WHERE IDNum = '260315'"),
        QStringLiteral("DELETE FROM Billing..tbBillBalance WHERE IDNum = '260315'"),
        QStringLiteral("INSERT INTO Billing..tbBillBalance (IDNum, PatientType, Lines, ChargeUnits, CreditUnits) VALUES ('269999', 'I', 1, 1, 0)"),
    };
    for (const QString &write : writes) {
        SCOPED_TRACE(write.toStdString());
        try {
            db->execute(Statement(write));
            ADD_FAILURE() << "written";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().startsWith(kKeptBalanceRefused)) << e.description().toStdString();
        }
        // The engine's own path on the program's connection too.
        EXPECT_THROW(backend.run(QString(write).replace(QStringLiteral(".."), QStringLiteral(".")), {}), db::DbError);
    }
    EXPECT_EQ(owed("260315"), *Money::parse("11530.71"));

    // A payment posted moves it, in the ledger's own statement.
    db->execute(Statement("Billing..sp_PARS_SaveAllocatedCharges 'I', '260315', '100299', 'PY', '500.00', 'E1002', 'C', 'HM801', 'H', "
                          "'P', 'AR', '', '0045121', '0', ''"));
    EXPECT_EQ(owed("260315"), *Money::parse("11030.71"));

    // The server: a trigger of its own on the kept balance refuses every write not nested in the
    // ledger's triggers (the ledger's, the refund vouchers' and the consolidation records'), with the
    // same message; those triggers are the ones that write it.
    const QString guard = serverScript(QStringLiteral("kept-balance-guard.sql"));
    const QString simplified = guard.simplified();
    EXPECT_TRUE(simplified.contains(QStringLiteral("CREATE OR ALTER TRIGGER dbo.trBillBalanceWrittenByLedger ON dbo.tbBillBalance "
                                                   "AFTER INSERT, UPDATE, DELETE")));
    EXPECT_TRUE(simplified.contains(QStringLiteral("IF TRIGGER_NESTLEVEL(OBJECT_ID(N'dbo.trBillBalance')) = 0 AND "
                                                   "TRIGGER_NESTLEVEL(OBJECT_ID(N'dbo.trBillBalanceVoucher')) = 0 AND "
                                                   "TRIGGER_NESTLEVEL(OBJECT_ID(N'dbo.trBillBalanceConsolidation')) = 0 BEGIN THROW 50000, N'")
                                    + QString(kKeptBalanceRefused).replace(QStringLiteral("'"), QStringLiteral("''"))));
    const QString billing = serverScript(QStringLiteral("Billing.sql")).simplified();
    EXPECT_TRUE(billing.contains(QStringLiteral("CREATE OR ALTER TRIGGER dbo.trBillBalance ON dbo.tbBillDailyBill AFTER INSERT, UPDATE, DELETE")));
    EXPECT_TRUE(billing.contains(QStringLiteral("CREATE OR ALTER TRIGGER dbo.trBillBalanceVoucher ON dbo.tbBillRefundVoucher AFTER INSERT, UPDATE, DELETE")));
    EXPECT_TRUE(billing.contains(QStringLiteral("CREATE OR ALTER TRIGGER dbo.trBillBalanceConsolidation ON dbo.tbBillConsolidationLine AFTER INSERT, DELETE")));
    // Making the balances again at install sets the guard aside inside its own transaction.
    EXPECT_TRUE(billing.contains(QRegularExpression(QStringLiteral(
        "BEGIN TRANSACTION; .*DISABLE TRIGGER dbo\\.trBillBalanceWrittenByLedger ON dbo\\.tbBillBalance;'\\); DELETE FROM dbo\\.tbBillBalance; "
        "INSERT INTO dbo\\.tbBillBalance .*ENABLE TRIGGER dbo\\.trBillBalanceWrittenByLedger ON dbo\\.tbBillBalance;'\\); COMMIT TRANSACTION;"))));
    EXPECT_FALSE(guard.contains(QRegularExpression(QStringLiteral("\\b(ROLLBACK|RAISERROR)\\b"), QRegularExpression::CaseInsensitiveOption)));
}

} // namespace
