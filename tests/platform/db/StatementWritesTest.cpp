// What a statement text writes, read from its words: the server's texts as the program sends them,
// and the engine's procedure files.
#include "platform/db/Routines.h"
#include "platform/db/StatementWrites.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace statement_writes_test {

QString joined(const QVector<db::SqlObjectName> &names)
{
    QStringList out;
    for (const db::SqlObjectName &n : names)
        out << (n.database.isEmpty() ? n.name : n.database + QStringLiteral("..") + n.name);
    return out.join(u'|');
}

} // namespace statement_writes_test

using statement_writes_test::joined;

TEST(StatementWrites, TheServersTextsAreReadForTheTablesTheyWriteAndTheProceduresTheyCall)
{
    const struct {
        const char *text;
        const char *tables;
        const char *calls;
    } cases[] = {
        // Reads.
        {"select Remarks from Patient_Data..tbPatient where IDNum = ?", "", ""},
        {"select 'update Billing..tbA set x = 1' as T, [Update], LastUpdate from Billing..tbB -- delete from Billing..tbC", "", ""},
        {"select Replace(Remarks, 'a', 'b') from Billing..tbNote /* insert into Billing..tbD */", "", ""},
        // Each form of a write, its table however the name is spelled.
        {"update Patient_Data..tbPatient set Remarks = ? where IDNum = ?", "Patient_Data..tbPatient", ""},
        {"Update Billing..tbParsLastCertNum With (UpdLock, HoldLock) Set CertNum = IsNull(CertNum, 0) + 1", "Billing..tbParsLastCertNum", ""},
        {"insert into [Billing].[dbo].[tbBillDailyBill] (IDNum) values (?)", "Billing..tbBillDailyBill", ""},
        {"insert Billing.dbo.tbA (x) select x from Billing..tbB", "Billing..tbA", ""},
        {"delete from Medicare..tbMedPHICEstimate where IDNum = ?", "Medicare..tbMedPHICEstimate", ""},
        {"delete top (10) Billing..tbA where x = 1", "Billing..tbA", ""},
        {"update dbo.tbA set x = 1", "tbA", ""},
        {"truncate table Billing..tbBillDailyBill", "Billing..tbBillDailyBill", ""},
        {"merge into Billing..tbA as t using Billing..tbB as s on t.k = s.k when matched then update set x = s.x "
         "when not matched then insert (k, x) values (s.k, s.x);",
         "Billing..tbA", ""},
        {"select x into Billing..tbCopy from Billing..tbA", "Billing..tbCopy", ""},
        {"with w as (select k from Billing..tbB) delete from Billing..tbA where k in (select k from w)", "Billing..tbA", ""},
        {"merge Billing..tbA as x using Billing..tbB as s on x.k = s.k when matched then update set x.v = s.v when not matched by source then delete;",
         "Billing..tbA", ""},
        // A write after an option set without a semicolon, and the text and trigger statements.
        {"SET NOCOUNT ON\nUPDATE Billing..tbA SET x = 1", "Billing..tbA", ""},
        {"SET XACT_ABORT ON DELETE FROM Billing..tbA WHERE k = 1", "Billing..tbA", ""},
        {"set nocount on update top (1) a set x = 1 from Billing..tbA a", "Billing..tbA", ""},
        {"WRITETEXT Billing..tbNote.Remarks @ptr 'paid'", "Billing..tbNote", ""},
        {"UPDATETEXT bulk Billing.dbo.tbNote.Remarks @ptr 0 NULL 'paid'", "Billing..tbNote", ""},
        {"DISABLE TRIGGER trBillLedgerGuard ON Billing..tbBillDailyBill; ENABLE TRIGGER ALL ON Billing..tbB", "Billing..tbBillDailyBill|Billing..tbB", ""},
        // UPDATE and DELETE as keywords: a trigger's events, a cursor's FOR UPDATE, a key's actions.
        {"create trigger trA on Billing..tbA after insert, update, delete not for replication as select 1", "Billing..tbA", ""},
        {"declare c cursor for select x from Billing..tbA for update of x", "", ""},
        {"declare c cursor for select x from Billing..tbA for update\nopen c", "", ""},
        {"create table #t (k int references Billing..tbA (k) on delete cascade on update no action, j int)", "", ""},
        // An alias written stands for the table the statement's FROM gives it.
        {"update P set P.Remarks = '' from Patient_Data..tbPatient P inner join Billing..tbB B on B.IDNum = P.IDNum", "Patient_Data..tbPatient", ""},
        {"delete d from Billing..tbBillDailyBill as d where d.IDNum = ?", "Billing..tbBillDailyBill", ""},
        // Two statements, the same table twice.
        {"update Billing..tbA set x = 1; insert into Billing..tbB (x) values (1); delete from billing..TBA", "Billing..tbA|Billing..tbB", ""},
        // The statement's own tables are none of the hospital's.
        {"create table #Lines (Code varchar(10)); insert into #Lines select Code from Billing..tbA; select * from #Lines; drop table #Lines", "", ""},
        {"select Code into #work from Billing..tbA; update w set Code = '' from #work w; delete from #work", "", ""},
        {"declare @t table (x int); insert into @t select x from Billing..tbA", "", ""},
        // Procedures, called with EXEC or without, and what a text EXEC runs.
        {"Billing..sp_PARS_SaveCharges ?, ?", "", "Billing..sp_PARS_SaveCharges"},
        {"exec Billing.dbo.sp_PARS_SearchAllRevenues 1, 'LB'", "", "Billing..sp_PARS_SearchAllRevenues"},
        {"sp_Bill_InsertBillClaimSlip ?", "", "sp_Bill_InsertBillClaimSlip"},
        {"execute @r = [Build_File].[dbo].[Help_SearchSection] ?", "", "Build_File..Help_SearchSection"},
        {"set nocount on; insert into #t exec Billing..sp_A ?; Billing..sp_B; select * from #t", "", "Billing..sp_A|Billing..sp_B"},
        {"exec ('update Billing..tbA set x = 1')", "", ""},
    };
    for (const auto &c : cases) {
        const db::TextWrites w = db::readWrites(QString::fromUtf8(c.text), db::SqlDialect::Server);
        EXPECT_EQ(joined(w.tables), QString::fromUtf8(c.tables)) << c.text;
        EXPECT_EQ(joined(w.calls), QString::fromUtf8(c.calls)) << c.text;
    }
    EXPECT_TRUE(db::readWrites(QStringLiteral("exec ('update Billing..tbA set x = 1')"), db::SqlDialect::Server).runsBuiltText);
    EXPECT_TRUE(db::readWrites(QStringLiteral("declare @s varchar(99) = 'x'; exec @s"), db::SqlDialect::Server).runsBuiltText);
    EXPECT_FALSE(db::readWrites(QStringLiteral("exec @r = Billing..sp_A"), db::SqlDialect::Server).runsBuiltText);
}

// A statement the reader cannot read as writing nothing, or whose table it cannot name, is a write:
// the server backend's gate meets it as one.
TEST(StatementWrites, AStatementThatCannotBeReadIsAWrite)
{
    db::WrittenTables written;
    for (const char *text : {"DBCC CHECKIDENT ('Billing..tbA', RESEED, 0)", "grant update on Billing..tbA to public", "select 1; kill 52",
                             "DISABLE TRIGGER ALL ON DATABASE", "disable trigger trA", "WRITETEXT @ptr 'x'",
                             "select * from openrowset(bulk 'c:\\x.txt', single_clob) as t", "backup log Billing to disk = 'x'"}) {
        SCOPED_TRACE(text);
        const db::TextWrites w = db::readWrites(QString::fromUtf8(text), db::SqlDialect::Server);
        EXPECT_FALSE(w.unread.isEmpty());
        EXPECT_FALSE(db::readTables(QString::fromUtf8(text), db::SqlDialect::Server));
        EXPECT_FALSE(written.of(QString::fromUtf8(text), QStringLiteral("Billing")).isEmpty());
    }
    // Read whole: nothing unread.
    for (const char *text : {"set nocount on; select 1", "bulk insert Billing..tbA from 'x'", "select Replace(Remarks, 'a', 'b') from Billing..tbNote"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(db::readWrites(QString::fromUtf8(text), db::SqlDialect::Server).unread.isEmpty());
    }
    EXPECT_TRUE(written.of(QStringLiteral("set nocount on\nselect x from Billing..tbA"), QStringLiteral("Billing")).isEmpty());
}

TEST(StatementWrites, TheEnginesProcedureFilesAreReadInTheirOwnDialect)
{
    const struct {
        const char *text;
        const char *tables;
    } cases[] = {
        {"SELECT tsql_raiserror('refused') WHERE ?1 = ''; SELECT replace(Remarks, 'a', 'b') FROM tbNote;", ""},
        {"INSERT OR REPLACE INTO tbBillFooter (IDNum) VALUES (?1)", "tbBillFooter"},
        {"UPDATE OR IGNORE Patient_Data.tbPatient SET Remarks = @Remark", "Patient_Data..tbPatient"},
        {"REPLACE INTO Billing.tbA (k) VALUES (1)", "Billing..tbA"},
        {"INSERT INTO tbA (k) VALUES (1) ON CONFLICT (k) DO UPDATE SET x = 2", "tbA"},
        {"UPDATE tbA SET x = w.x FROM (SELECT k, x FROM tbB) AS w WHERE w.k = tbA.k", "tbA"},
        {"CREATE TEMP TABLE w (k); INSERT INTO w VALUES (1); DELETE FROM temp.w; DROP TABLE w", ""},
        {"CREATE TABLE Billing.tbNew (k)", "Billing..tbNew"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(joined(db::readWrites(QString::fromUtf8(c.text), db::SqlDialect::Engine).tables), QString::fromUtf8(c.tables)) << c.text;
    // The engine's own statements, and one of a word no statement begins with, cannot be read.
    for (const char *text : {"PRAGMA writable_schema = 1", "SELECT 1; VACUUM", "ATTACH 'x' AS y", "frobnicate tbA"})
        EXPECT_FALSE(db::readTables(QString::fromUtf8(text), db::SqlDialect::Engine)) << text;
}

// A procedure writes what its embedded twin writes: its file, every mode's file, the procedures a
// C++ one says it runs. One without a twin, or a C++ one that does not say, cannot be read.
TEST(StatementWrites, AProcedureWritesWhatItsTwinWrites)
{
    db::registerNativeRoutines();
    db::RoutineCatalog catalog;
    catalog.addRoot(QStringLiteral(":/database"));
    const auto written = [&](const char *name) -> QString {
        const auto w = db::procedureWrites(catalog, QStringLiteral("Billing"), QString::fromUtf8(name));
        return w ? joined(*w) : QStringLiteral("unknown");
    };
    EXPECT_TRUE(written("sp_PARS_SaveCharges").contains(QLatin1String("tbBillDailyBill"))) << written("sp_PARS_SaveCharges").toStdString();
    EXPECT_EQ(written("sp_PARS_SearchRevenue"), QString()) << "one file per mode, none writing";
    EXPECT_EQ(written("sp_Search_PCSO_Certificate"), QString()) << "a C++ procedure running searches";
    EXPECT_TRUE(written("sp_Billing_SaveUserRights").contains(QLatin1String("tbFinancialUserSettings")))
        << written("sp_Billing_SaveUserRights").toStdString();
    EXPECT_EQ(written("sp_NoSuchProcedure"), QStringLiteral("unknown"));
    db::registerNativeProcedure(QStringLiteral("Billing"), QStringLiteral("sp_Test_Unsaid"), QString(),
                                [](db::EmbeddedBackend &, const QVector<db::SqlValue> &) { return db::Recordset(); });
    EXPECT_EQ(written("sp_Test_Unsaid"), QStringLiteral("unknown"));
}

