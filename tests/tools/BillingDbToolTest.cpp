#include "platform/companions/PasswordHash.h"
#include "support/BillingDb.h"
#include "support/SaveKinds.h"
#include "tools/billingdb/BillingDbTool.h"
#include "tools/datagen/DataGenerator.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <thread>
#include <sys/types.h>

#include <gtest/gtest.h>

#include <sqlite3.h>

using Result = testing_support::BillingDbResult;
using testing_support::billingDb;

TEST(BillingDb, CreatesRunsStatementsAndReportsFailures)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    EXPECT_EQ(billingDb({"create", folder}).code, 0);
    EXPECT_EQ(billingDb({"create", folder}).code, 1);  // never over an existing database

    // Schema work only when asked for.
    const char *createNote = "CREATE TABLE Billing..tbNote (IDNum VARCHAR(10), Remarks VARCHAR(60), NoteDate DATETIME)";
    const Result refusedSchema = billingDb({"exec", folder, createNote});
    EXPECT_EQ(refusedSchema.code, 1);
    EXPECT_TRUE(refusedSchema.err.startsWith("The program's statements do not change the databases' design (CREATE TABLE tbNote)"))
        << refusedSchema.err.toStdString();
    EXPECT_TRUE(refusedSchema.err.endsWith("\nGive --schema when that is what is meant: billing-db exec DIR --schema STATEMENT\n"))
        << refusedSchema.err.toStdString();
    EXPECT_EQ(billingDb({"exec", folder, "--schema", createNote}).code, 0);
    const Result insert = billingDb({"exec", folder, "INSERT INTO Billing..tbNote VALUES ('12', 'a\tb', '01/02/2026')"});
    EXPECT_EQ(insert.out.toStdString(), "(1 rows affected)\n");
    const Result rows = billingDb({"exec", folder, "Select IDNum, Remarks, NoteDate, NULL as Nothing from BILLING..tbNote"});
    EXPECT_EQ(rows.code, 0) << rows.err.toStdString();
    EXPECT_EQ(rows.out.toStdString(), "IDNum\tRemarks\tNoteDate\tNothing\n12\ta\\tb\t2026-01-02 00:00:00\tNULL\n");

    const Result failed = billingDb({"exec", folder, "Billing..sp_Missing 'x'"});
    EXPECT_NE(failed.code, 0);
    EXPECT_EQ(failed.err.toStdString(), "Could not find stored procedure 'Billing..sp_Missing'.\n");
    EXPECT_NE(billingDb({"exec", dir.filePath("none"), "select 1"}).code, 0);

    EXPECT_EQ(billingDb({"upgrade", folder}).code, 0);
    EXPECT_EQ(billingDb({"--help"}).code, 0);
    EXPECT_EQ(billingDb({"frobnicate"}).code, 2);
}

// An option a command does not take is refused with the command's usage, and nothing is made or
// opened, not even a folder named after the option; every command answers --help.
TEST(BillingDb, CommandsRefuseOptionsTheyDoNotKnowAndAnswerHelp)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(here); });
    const struct {
        QStringList args;
        const char *said;
    } refused[] = {
        {{"create", "--deom"}, "Unknown option '--deom'.\nusage: billing-db create DIR [--demo]\n"},
        {{"create", "new", "-demo"}, "Unknown option '-demo'.\nusage: billing-db create DIR [--demo]\n"},
        {{"create", "new", "--demo=yes"}, "Unknown option '--demo=yes'.\nusage: billing-db create DIR [--demo]\n"},
        {{"create", "--dem0"}, "Unknown option '--dem0'.\nusage: billing-db create DIR [--demo]\n"},
        {{"upgrade", "--force"}, "Unknown option '--force'.\nusage: billing-db upgrade DIR\n"},
        {{"check", folder, "--quick"}, "Unknown option '--quick'.\nusage: billing-db check DIR [--whole]\n"},
        {{"exec", folder, "--shema", "select 1"}, "Unknown option '--shema'.\nusage: billing-db exec DIR [--schema] STATEMENT\n"},
        {{"generate", "big", "--patients", "5", "--seed", "2"},
         "Unknown option '--seed'.\nusage: billing-db generate DIR --patients N   (N from 1 to 1000000)\n"},
        {{"password", folder, "--name", "OPDPassword"},
         "Unknown option '--name'.\nusage: billing-db password DIR NAME   (NAME: OPDPassword, ReceivablePassword or Auditor)\n"},
    };
    for (const auto &r : refused) {
        const Result result = billingDb(r.args, QStringLiteral("pw"));
        EXPECT_EQ(result.code, 2) << r.args.join(' ').toStdString();
        EXPECT_EQ(result.err.toStdString(), r.said);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    }
    for (const char *command : {"create", "generate", "upgrade", "exec", "check", "hospital", "user", "password"}) {
        const Result help = billingDb({QLatin1String(command), "--help"});
        EXPECT_EQ(help.code, 0) << command << ": " << help.err.toStdString();
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("  billing-db %1 ").arg(QLatin1String(command)))) << help.out.toStdString();
        EXPECT_TRUE(help.out.endsWith("\nExit status: 0 on success, 1 when the command failed (the error is printed), 2 on wrong usage.\n"))
            << help.out.toStdString();
        EXPECT_TRUE(billingDb({"--help"}).out.contains(help.out.section(QStringLiteral("\n\n"), 0, 0))) << command << ": a part of the whole help";
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    }
    EXPECT_EQ(billingDb({"upgrade", folder, "--help"}).code, 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("db")})
        << "nothing made beside the folder";
}

// A new folder holds the codes the program posts by itself, with the side and group it relies on;
// a folder made before them gets those it lacks at its upgrade and keeps its own as they are.
TEST(BillingDb, AFolderHoldsTheCodesTheProgramPostsAndAnOlderOneGetsThoseItLacks)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    const auto codes = [&] {
        return billingDb({"exec", folder, "select RevenueID, Revenue, DrCr, LGRP, ACode from Build_File..tbCoRevenueCode"
                                          " where RevenueID in ('CF', 'PW', 'VT', '95', 'FD', 'PY', 'HM801', 'RV', 'SP') order by RevenueID"})
            .out.toStdString();
    };
    const auto kinds = [&] { return billingDb({"exec", folder, "Billing..sp_Billing_DiscType '3', ''"}).out.toStdString(); };
    const std::string made = "RevenueID\tRevenue\tDrCr\tLGRP\tACode\n"
                             "95\tVAT EXEMPT - PHARMACY\tC\tD\t\n"
                             "CF\tSENIOR CITIZEN DISCOUNT\tC\tD\t\n"
                             "FD\tDOCTOR'S SHARE OF DISCOUNT\tP\tS\t\n"
                             "HM801\tALLOCATED REMITTANCE\tC\tS\t\n"
                             "PW\tPWD DISCOUNT\tC\tD\t\n"
                             "PY\tPAYMENT\tC\tS\t\n"
                             "RV\tREFUND\tD\tH\t\n"
                             "SP\tSPECIAL PROCEDURES\tD\tH\t\n"
                             "VT\tVALUE-ADDED TAX\tP\tF\t\n";
    EXPECT_EQ(codes(), made);
    EXPECT_EQ(kinds(), "Code\tDiscountType\nCF\tCF- SENIOR CITIZEN\nPW\tPW- PERSON WITH DISABILITY\n");
    EXPECT_EQ(billingDb({"exec", folder, "select count(*) as n from Build_File..tbCoRevenueCode where RevenueID in ('SP', 'CA', 'MT', 'DX')"
                                         " and SpecialProcedure = 1"}).out.toStdString(),
              "n\n4\n");

    // The hospital before the codes came: some of them its own, named its way, the rest missing.
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Build_File"),
                                                     "DELETE FROM tbCoRevenueCode WHERE RevenueID NOT IN ('CF', 'VT', 'PK', 'EP', 'VE');"
                                                     "UPDATE tbCoRevenueCode SET Revenue = 'SC DISCOUNT (RA 9994)', ACode = '5010' WHERE RevenueID = 'CF';"
                                                     "UPDATE tbCoRevenueCode SET ACode = '2120' WHERE RevenueID = 'VT';"
                                                     "DELETE FROM tbCoDiscountType WHERE DiscountType = 'CF';"
                                                     "UPDATE tbCoDiscountType SET Description = 'PWD' WHERE DiscountType = 'PW';"
                                                     "PRAGMA user_version = 5;"),
              QString());
    const Result upgraded = billingDb({"upgrade", folder});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.contains("Build_File\tversion 6\n")) << upgraded.out.toStdString();
    EXPECT_EQ(codes(), QString::fromStdString(made)
                           .replace("CF\tSENIOR CITIZEN DISCOUNT\tC\tD\t\n", "CF\tSC DISCOUNT (RA 9994)\tC\tD\t5010\n")
                           .replace("VT\tVALUE-ADDED TAX\tP\tF\t\n", "VT\tVALUE-ADDED TAX\tP\tF\t2120\n")
                           .toStdString());
    EXPECT_EQ(kinds(), "Code\tDiscountType\nCF\tCF- SENIOR CITIZEN\nPW\tPW- PWD\n");
}

// A hospital generated by the tool is one of today: its newest stays began in the last days before
// the present hour, none after it.
TEST(BillingDb, GeneratesAHospitalAsOfNow)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("hospital");
    const QDateTime before = QDateTime::currentDateTime();
    const Result made = billingDb({"generate", folder, "--patients", "3000"});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.startsWith("Generated 3000 patients")) << made.out.toStdString();
    auto c = db::Connection::open(db::DatabaseSettings::embedded(folder));
    const db::Recordset rs = c->execute(db::Statement("select (select max(AdmDate) from Patient_Data..tbPatient) as Newest,"
                                                      " (select min(AdmDate) from Patient_Data..tbPatient where DcrDate is null) as InHouseSince"));
    const QDateTime newest = rs.value(QStringLiteral("Newest")).toDateTime();
    const QDateTime inHouseSince = rs.value(QStringLiteral("InHouseSince")).toDateTime();
    ASSERT_TRUE(newest.isValid());
    ASSERT_TRUE(inHouseSince.isValid()) << "patients in house";
    EXPECT_LE(newest, QDateTime::currentDateTime());
    EXPECT_GE(newest, before.addDays(-7));
    EXPECT_GE(inHouseSince, before.addDays(-62));
}

// A procedure's guard is not its result: the tool prints what the procedure answers, and a
// refusal as an error.
TEST(BillingDb, ExecPrintsAProceduresResultAndItsRefusal)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    const Result posted = billingDb({"exec", folder, "BILLING..sp_PARS_SaveCharges 'I', '269901', '100201', 'C1', 'LB', 'LB001', '1', '280.00', 'E1002', '305', 'D', ''"});
    EXPECT_EQ(posted.code, 0) << posted.err.toStdString();
    EXPECT_EQ(posted.out.toStdString(), "(1 rows affected)\n");
    const Result refused = billingDb({"exec", folder, "BILLING..sp_PARS_SaveCharges 'I', '269901', '100201', 'C1', 'QQ', '', '1', '10.00', 'E1002', '305', 'D', ''"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    EXPECT_TRUE(refused.err.startsWith("The INSERT statement conflicted with the FOREIGN KEY constraint")) << refused.err.toStdString();
    EXPECT_EQ(billingDb({"exec", folder, "select count(*) as n from Billing..tbBillDailyBill where IDNum = '269901'"}).out.toStdString(), "n\n1\n");
    // The account change answers nothing: its guard (the account already in a partition) is no header.
    const Result changed = billingDb({"exec", folder, "Billing..sp_Billing_UpdateAccountNum '260303', 'H0001', 'E1002'"});
    EXPECT_EQ(changed.code, 0) << changed.err.toStdString();
    EXPECT_TRUE(changed.out.startsWith("(") && changed.out.endsWith(" rows affected)\n")) << changed.out.toStdString();
    EXPECT_EQ(billingDb({"exec", folder, "select AccountNum from Patient_Data..tbPatient where IDNum = '260303'"}).out.toStdString(),
              "AccountNum\nH0001\n");
}

// A guard dropped with the tool is put back with it, from the text the schema wrote (its body's
// statements, a CASE in one of them, the engine's own conflict clause), and holds again.
TEST(BillingDb, ExecSchemaPutsBackATriggerAsTheSchemaWroteIt)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    const auto storedText = [&](const char *trigger) {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QDir(folder).filePath("Billing.sqlite").toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, trigger, -1, SQLITE_STATIC);
        const QString text = sqlite3_step(st) == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) : QString();
        sqlite3_finalize(st);
        sqlite3_close(db);
        return text;
    };
    const struct {
        const char *trigger;
        const char *write;  // a write the guard or trigger decides
        const char *holds;  // what the refusal says; empty: `check` agrees after the write
    } cases[] = {
        {"trBillDepositKeepsItsAllocations", "DELETE FROM Billing..tbBillDeposit WHERE DepositID = 1",
         "The deposit has allocations to bills: it is not removed."},
        {"trBillBalanceLineChanged", "UPDATE Billing..tbBillDailyBill SET Amount = Amount + 1 WHERE TransID = 4", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trigger);
        const QString text = storedText(c.trigger);
        ASSERT_TRUE(text.contains(QLatin1String("BEGIN")) && text.count(u';') >= 1) << text.toStdString();
        const Result dropped = billingDb({"exec", folder, "--schema", QStringLiteral("DROP TRIGGER %1").arg(QLatin1String(c.trigger))});
        ASSERT_EQ(dropped.code, 0) << dropped.err.toStdString();
        EXPECT_TRUE(storedText(c.trigger).isEmpty());
        const Result created = billingDb({"exec", folder, "--schema", text + QStringLiteral(";")});
        ASSERT_EQ(created.code, 0) << created.err.toStdString();
        EXPECT_FALSE(storedText(c.trigger).isEmpty());
        const Result written = billingDb({"exec", folder, QString::fromLatin1(c.write)});
        if (*c.holds) {
            EXPECT_EQ(written.code, 1);
            EXPECT_TRUE(written.err.contains(QLatin1String(c.holds))) << written.err.toStdString();
        } else {
            EXPECT_EQ(written.code, 0) << written.err.toStdString();
            const Result checked = billingDb({"check", folder});
            EXPECT_EQ(checked.code, 0) << checked.out.toStdString();
        }
    }
    // Two statements of a text, each ending at its ';', a trigger's body among them.
    const Result both = billingDb({"exec", folder, "--schema",
                                   "CREATE TRIGGER trNoteKept BEFORE DELETE ON tbBillDeposit WHEN OLD.DepositID = 2 BEGIN"
                                   " SELECT RAISE(ABORT, 'kept') WHERE CASE WHEN OLD.Amount > 0 THEN 1 END = 1; END;"
                                   " DROP TRIGGER trNoteKept"});
    EXPECT_EQ(both.code, 0) << both.err.toStdString();
    EXPECT_TRUE(storedText("trNoteKept").isEmpty());
}

// A full disk is said in words a clerk can act on, and the save (or the new folder) is undone.
TEST(BillingDb, AFullDiskSaysNothingWasSaved)
{
    const std::string message = "The disk that holds the database is full. Nothing was saved; free some space on it and try again.";
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    ASSERT_EQ(billingDb({"exec", folder, "--schema", "CREATE TABLE Billing..tbFill (Remarks VARCHAR(8000))"}).code, 0);
    {
        // The engine's own limit on the file's size meets the same end.
        auto backend = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
        backend->run(QStringLiteral("PRAGMA Billing.max_page_count = 1"), {});  // no page beyond those it has
        db::Connection connection(std::move(backend));
        try {
            // More than the file's free pages hold (an upgrade that replaced views and triggers leaves some).
            connection.execute(db::Statement(QStringLiteral("insert into Billing..tbFill select space(8000)")
                                             + QStringLiteral(" union all select space(8000)").repeated(15)));
            ADD_FAILURE() << "the file grew past its limit";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description().toStdString(), message);
        }
        EXPECT_EQ(connection.execute(db::Statement("select count(*) from Billing..tbFill")).value(0).toLongLong(), 0);
    }

    // A real file system that fills up: a small one of the test's own, where this system lets a
    // test mount one.
    qint64 size = 0;
    for (QDirIterator it(folder, QDir::Files); it.hasNext();)
        size += QFileInfo(it.next()).size();
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "unshare is not installed: this system cannot mount a small file system for the test";
    const QString mountPoint = dir.filePath("small");
    QDir().mkpath(mountPoint);
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=%1k tmpfs \"$1\" || exit 77\n"
        "cp -a \"$2\" \"$1/db\" || exit 78\n"
        "\"$3\" exec \"$1/db\" \"$4\"; echo \"exit $?\"\n"
        "\"$3\" exec \"$1/db\" \"select count(*) as n from Billing..tbFill\"\n"
        "\"$3\" create \"$1/demo\" --demo; echo \"exit $?\"; ls -A \"$1\"\n")
                               .arg(size / 1024 + 256);
    // Twice the room there is: 64 rows of 8,000 characters.
    const QString fill = QStringLiteral("insert into Billing..tbFill select space(8000)") + QStringLiteral(" union all select space(8000)").repeated(63);
    QProcess run;
    run.start(unshare, {"-rm", "sh", "-c", script, "sh", mountPoint, folder, QStringLiteral(BILLING_DB_TOOL), fill});
    ASSERT_TRUE(run.waitForFinished(60000));
    if (run.exitCode() == 77 || run.exitStatus() != QProcess::NormalExit || run.exitCode() == 1)
        GTEST_SKIP() << "this system does not let the test mount a small file system (unshare -rm, mount -t tmpfs): "
                     << run.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(run.exitCode(), 0) << err.toStdString();
    // A new demo hospital finds no room either: said the same way, and nothing of it is left.
    EXPECT_EQ(out.toStdString(), "exit 1\nn\n0\nexit 1\ndb\n");
    EXPECT_EQ(err.toStdString(), message + "\n" + message + "\n");
}

namespace {

// Every table of every database of a folder and its rows, as the program reads them.
QMap<QString, qint64> rowsOf(const QString &folder)
{
    QMap<QString, qint64> rows;
    auto backend = db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist);
    for (const QString &database : db::EmbeddedBackend::databaseNames()) {
        EXPECT_EQ(backend->run(QStringLiteral("PRAGMA %1.integrity_check").arg(database), {}).value(0).toString(), QStringLiteral("ok"));
        const db::Recordset tables = backend->run(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(database), {});
        for (int row = 0; row < tables.recordCount(); ++row) {
            const QString table = tables.valueAt(row, 0).toString();
            rows.insert(database + u'.' + table,
                        backend->run(QStringLiteral("SELECT count(*) FROM %1.\"%2\"").arg(database, table), {}).value(0).toLongLong());
        }
    }
    return rows;
}

} // namespace

// A generation stopped at its commits is never taken for a whole hospital: `check` says the folder
// is unfinished, and `generate` run again says plainly why it cannot make it whole, changing nothing.
TEST(BillingDb, AGenerationStoppedAtItsCommitsIsNeverTakenForWhole)
{
    const auto refusedAgain = [](const QString &folder) {
        const QMap<QString, qint64> before = rowsOf(folder);
        const Result again = billingDb({"generate", folder, "--patients", "200"});
        EXPECT_EQ(again.code, 1);
        EXPECT_EQ(again.err, QStringLiteral("A generation in the folder '%1' stopped before it finished: some of its files hold that "
                                            "generation's rows and the others none, and they cannot be made whole in place. Nothing was "
                                            "changed; generate into a new folder.\n")
                                 .arg(QDir::toNativeSeparators(folder)));
        EXPECT_EQ(rowsOf(folder), before);
        const Result checked = billingDb({"check", folder});
        EXPECT_EQ(checked.code, 1);
        EXPECT_TRUE(checked.out.startsWith(QStringLiteral("Generation\tUNFINISHED\n"))) << checked.out.toStdString();
    };

    // Its disk full at the second file's commit: the first file is committed, the others are not.
    QTemporaryDir dir;
    const QString folder = dir.filePath("stopped");
    {
        datagen::setCommitObserver([](const QString &database) {
            if (database == QLatin1String("Station"))
                throw db::DbError(db::EmbeddedBackend::diskFullText(), SQLITE_FULL);
        });
        const auto restore = qScopeGuard([] { datagen::setCommitObserver(nullptr); });
        const Result stopped = billingDb({"generate", folder, "--patients", "200"});
        EXPECT_EQ(stopped.code, 1);
        EXPECT_EQ(stopped.err, QStringLiteral("The disk that holds the database is full: the generation in the folder '%1' stopped as its "
                                              "files were saved: some hold its rows and the others none. Free some space on it and "
                                              "generate into a new folder.\n")
                                   .arg(QDir::toNativeSeparators(folder)));
    }
    const QMap<QString, qint64> rows = rowsOf(folder);
    EXPECT_GT(rows.value(QStringLiteral("Station.tbNurseDischargeNotice")), 0);
    EXPECT_EQ(rows.value(QStringLiteral("Patient_Data.tbMaster")), 0);
    EXPECT_EQ(rows.value(QStringLiteral("Billing.tbBillDailyBill")), 0);
    refusedAgain(folder);

    // The tool's own process killed while it generates: said to be unfinished, or made whole by the
    // next generation (nothing of the stopped one was committed), or whole already.
    const QString killed = dir.filePath("killed");
    QProcess run;
    run.start(QStringLiteral(BILLING_DB_TOOL), {"generate", killed, "--patients", "20000"});
    ASSERT_TRUE(run.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(QDir(killed).filePath(QStringLiteral("generation-unfinished"))) || run.state() == QProcess::NotRunning; },
        120000));
    run.kill();
    run.waitForFinished();
    if (billingDb({"check", killed}).code != 0) {
        refusedAgain(killed);
        return;
    }
    const Result again = billingDb({"generate", killed, "--patients", "200"});
    if (again.code != 0) {
        EXPECT_TRUE(again.err.contains(QStringLiteral("already holds patients"))) << again.err.toStdString();
    }
    const Result checked = billingDb({"check", killed});
    EXPECT_EQ(checked.code, 0) << checked.out.toStdString();
    EXPECT_GT(rowsOf(killed).value(QStringLiteral("Patient_Data.tbMaster")), 0);
}

// `create` killed at any moment leaves either no folder or a whole one, and run again it makes the
// folder whole, clearing what the stopped run left aside.
TEST(BillingDb, CreateKilledPartWayLeavesNothingHalfMadeAndRunAgainFinishes)
{
    QTemporaryDir dir;
    const QString tool = QStringLiteral(BILLING_DB_TOOL);
    QElapsedTimer clock;
    clock.start();
    QProcess whole;
    whole.start(tool, {QStringLiteral("create"), dir.filePath("whole"), QStringLiteral("--demo")});
    ASSERT_TRUE(whole.waitForFinished(60000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    const qint64 took = clock.elapsed();
    const QMap<QString, qint64> expected = rowsOf(dir.filePath("whole"));
    ASSERT_GT(expected.value(QStringLiteral("Billing.tbSecUser")), 0);

    constexpr int kKills = 10;
    int stoppedWhileBuilding = 0;
    for (int k = 0; k < kKills; ++k) {
        const QString parent = dir.filePath(QStringLiteral("station%1").arg(k));
        const QString folder = QDir(parent).filePath(QStringLiteral("databases"));
        QProcess run;
        run.start(tool, {QStringLiteral("create"), folder, QStringLiteral("--demo")});
        ASSERT_TRUE(run.waitForStarted());
        QThread::msleep(quint64(took * k / kKills));
        run.kill();  // SIGKILL
        ASSERT_TRUE(run.waitForFinished(10000));
        const bool finished = run.exitStatus() == QProcess::NormalExit;
        if (QDir(parent).entryList({QStringLiteral(".databases.creating-*")}, QDir::Dirs | QDir::Hidden).size() == 1)
            ++stoppedWhileBuilding;
        // Killed: no folder, or a whole one (moved in just before the signal).
        if (QFileInfo::exists(folder)) {
            EXPECT_EQ(rowsOf(folder), expected) << "killed after " << took * k / kKills << " ms";
        }

        const Result again = billingDb({QStringLiteral("create"), folder, QStringLiteral("--demo")});
        if (finished || again.code == 1)
            EXPECT_EQ(again.err.toStdString(), QStringLiteral("The folder '%1' already holds a database.\n").arg(folder).toStdString());
        else
            EXPECT_EQ(again.code, 0) << again.err.toStdString();
        EXPECT_EQ(rowsOf(folder), expected) << "killed after " << took * k / kKills << " ms";
        EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("databases")});
    }
    EXPECT_GT(stoppedWhileBuilding, 0) << "no kill fell while the databases were being built";
}

// Two creates of one new folder: the one that moves its databases in second says another program made
// the folder meanwhile, and fails when the folder does not hold what it asked for.
TEST(BillingDb, TheCreateThatLosesARaceSaysSoAndFailsWhenTheFolderIsNotWhatItAskedFor)
{
    QTemporaryDir dir;
    const QString tool = QStringLiteral(BILLING_DB_TOOL);
    const QString folder = dir.filePath(QStringLiteral("databases"));
    QProcess demo;
    demo.start(tool, {QStringLiteral("create"), folder, QStringLiteral("--demo")});
    ASSERT_TRUE(demo.waitForStarted());
    // Held still while it builds beside the folder, so that the other create moves its folder in first.
    // The stop may fall before the building folder is locked: the other create, clearing builds that
    // killed processes left, must not cost this one its folder.
    const QString building = dir.filePath(QStringLiteral(".databases.creating-%1").arg(demo.processId()));
    while (!QFileInfo::exists(building) && demo.state() == QProcess::Running)
        QThread::yieldCurrentThread();
    ASSERT_EQ(::kill(pid_t(demo.processId()), SIGSTOP), 0);
    ASSERT_TRUE(QFileInfo::exists(building));
    ASSERT_FALSE(QFileInfo::exists(folder));

    QProcess plain;
    plain.start(tool, {QStringLiteral("create"), folder});
    ASSERT_TRUE(plain.waitForFinished(60000));
    EXPECT_EQ(plain.exitCode(), 0) << plain.readAllStandardError().toStdString();
    EXPECT_TRUE(plain.readAllStandardOutput().startsWith("Created "));

    ASSERT_EQ(::kill(pid_t(demo.processId()), SIGCONT), 0);
    ASSERT_TRUE(demo.waitForFinished(60000));
    EXPECT_EQ(demo.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(demo.readAllStandardError()).toStdString(),
              QStringLiteral("Another program created the folder '%1' meanwhile, without the demo data; this run created nothing.\n"
                             "The demo data asked for is not there: name a new folder for the demo hospital.\n")
                  .arg(folder)
                  .toStdString());
    EXPECT_TRUE(demo.readAllStandardOutput().isEmpty());
    EXPECT_EQ(rowsOf(folder).value(QStringLiteral("Billing.tbSecUser")), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("databases")});
}

// Into an existing folder only when it is empty; a folder that holds other files is refused and
// left as it was.
TEST(BillingDb, CreateFillsAnEmptyFolderAndRefusesOneWithOtherFiles)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    EXPECT_EQ(billingDb({"create", empty}).code, 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(empty).filePath("Billing.sqlite")));

    const QString other = dir.filePath("other");
    ASSERT_TRUE(QDir().mkpath(other));
    QFile note(QDir(other).filePath("notes.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    const Result refused = billingDb({"create", other});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err.toStdString(), QStringLiteral("The folder '%1' holds other files: name a new or empty folder.\n").arg(other).toStdString());
    EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("notes.txt")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), (QStringList{QStringLiteral("empty"), QStringLiteral("other")}));
}

TEST(BillingDb, ExecRunsTheProceduresWrittenPerMode)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    struct Case {
        const char *statement;
        const char *header;
        const char *row;
    };
    const Case cases[] = {
        {"BILLING..sp_PARS_SearchRevenue '1','LB'", "RevenueID\tRevenue", "\nLB\tLABORATORY"},
        {"exec Billing.dbo.sp_PARS_SearchAllRevenues 1, 'LB'", "RevenueID\tRevenue", "\nLB\tLABORATORY"},
        {"BILLING..sp_BILLING_SearchRevenue '0', 'LAB'", "Description\tCode", "\nLABORATORY\tLB"},
    };
    for (const Case &c : cases) {
        const Result r = billingDb({"exec", folder, c.statement});
        EXPECT_EQ(r.code, 0) << c.statement << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QString::fromLatin1(c.header))) << c.statement << ": " << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromLatin1(c.row))) << c.statement << ": " << r.out.toStdString();
    }
    // A mode the procedure does not know answers nothing; a procedure that does not exist is named.
    EXPECT_EQ(billingDb({"exec", folder, "BILLING..sp_PARS_SearchRevenue '9', 'LB'"}).out.toStdString(), "(0 rows affected)\n");
    EXPECT_EQ(billingDb({"exec", folder, "BILLING..sp_PARS_SearchRevenu '1', 'LB'"}).err.toStdString(),
              "Could not find stored procedure 'BILLING..sp_PARS_SearchRevenu'.\n");
}

// The hospital's settings row: made only with a name and an address, then changed in what is given;
// values are checked before anything is written.
TEST(BillingDb, HospitalSettingsAreWrittenFirstWholeThenChangedOneByOne)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    const auto row = [&] {
        return billingDb({"exec", folder, "select Company, Address1, tinno, ClientName, isHMOItemized, ActivatePHICPNF from Patient_Data..tbHospitalInfo"})
            .out.toStdString();
    };
    const struct {
        QStringList args;
        const char *said;
    } refused[] = {
        {{"hospital", folder, "--name", "ST. LUKE'S"}, "The hospital has no settings yet: give at least --name and --address.\n"},
        {{"hospital", folder, "--name", "X", "--address", "Y", "--hmo-itemized", "yes"}, "The value of --hmo-itemized is 0 or 1.\n"},
        {{"hospital", folder, "--name", " ", "--address", "Y"}, "The value of --name is empty.\n"},
        {{"hospital", folder, "--name", "X", "--address", "Y", "--Company", "Z"}, "Unknown or incomplete option '--Company' (see billing-db --help).\n"},
        {{"hospital", folder, "--name", "X", "--address"}, "Unknown or incomplete option '--address' (see billing-db --help).\n"},
    };
    for (const auto &r : refused) {
        const Result result = billingDb(r.args);
        EXPECT_EQ(result.code, 2) << r.args.join(' ').toStdString();
        EXPECT_EQ(result.err.toStdString(), r.said);
    }
    EXPECT_EQ(row(), "Company\tAddress1\ttinno\tClientName\tisHMOItemized\tActivatePHICPNF\n");

    const Result made = billingDb({"hospital", folder, "--name", "ST. LUKE'S", "--address", "RIZAL AVE.", "--tin", "001-002", "--hmo-itemized", "1"});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_EQ(row(), "Company\tAddress1\ttinno\tClientName\tisHMOItemized\tActivatePHICPNF\nST. LUKE'S\tRIZAL AVE.\t001-002\tNULL\t1\t0\n");
    EXPECT_EQ(billingDb({"hospital", folder, "--phic-pnf", "1", "--client-code", "SLH"}).code, 0);
    EXPECT_EQ(row(), "Company\tAddress1\ttinno\tClientName\tisHMOItemized\tActivatePHICPNF\nST. LUKE'S\tRIZAL AVE.\t001-002\tSLH\t1\t1\n");
    // A text longer than its column, or with a control character, is refused and changes nothing.
    const Result longName = billingDb({"hospital", folder, "--name", QString(101, u'N'), "--tin", "9"});
    EXPECT_EQ(longName.code, 2);
    EXPECT_EQ(longName.err.toStdString(), "The value of --name is longer than its 100 characters. Nothing was changed.\n");
    const Result control = billingDb({"hospital", folder, "--client-code", QStringLiteral("S\u202ELH")});
    EXPECT_EQ(control.code, 2);
    EXPECT_EQ(control.err.toStdString(), "The value of --client-code holds a control or text-direction character (U+202E); type it with letters, "
                                         "digits and punctuation only. Nothing was changed.\n");
    EXPECT_EQ(row(), "Company\tAddress1\ttinno\tClientName\tisHMOItemized\tActivatePHICPNF\nST. LUKE'S\tRIZAL AVE.\t001-002\tSLH\t1\t1\n");
    // The approval password that needs the row can now be set.
    EXPECT_EQ(billingDb({"password", folder, "ReceivablePassword"}, QStringLiteral("pw")).code, 0);
}

// A user's rights on the billing screens are what the command says: an administrator every one and
// User Settings; a clerk the BILLING rights named (also in a generated hospital); nobody a name that
// is no right.
TEST(BillingDb, UsersGetTheBillingRightsTheCommandGives)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"generate", folder, "--patients", "20"}).code, 0);
    const auto rights = [&](const char *employee) {
        return billingDb({"exec", folder, QStringLiteral("select Verify, Reports, BuildFile, Discharge, UpdateBill, AdjustBill, RoomUpgrade, RUVComputation,"
                                                         " ORCancellation, MasterFile from Billing..tbFinancialUserSettings where FormType = '2' and UserID = '%1'")
                                              .arg(QLatin1String(employee))})
            .out.section(u'\n', 1)
            .toStdString();
    };
    const Result boss = billingDb({"user", folder, "boss", "--employee", "A1", "--name", "ROSA", "--admin"}, QStringLiteral("pw"));
    EXPECT_EQ(boss.code, 0) << boss.err.toStdString();
    EXPECT_EQ(boss.out.toStdString(), "Added user boss, an administrator with every right\n");
    EXPECT_EQ(rights("A1"), "1\t1\t1\t1\t1\t1\t1\t1\t0\t0\n") << "every box of the BILLING tab, no other module's";
    EXPECT_EQ(billingDb({"exec", folder, "select UserRights, CheckUserSettings from Billing..tbSecUser where UserID = 'boss'"}).out.toStdString(),
              "UserRights\tCheckUserSettings\nACEKST\t1\n");

    EXPECT_EQ(billingDb({"user", folder, "ana", "--employee", "B1", "--name", "ANA", "--rights", "C", "--billing-rights", "updatebill,Discharge"},
                        QStringLiteral("pw")).code,
              0);
    EXPECT_EQ(rights("B1"), "0\t0\t0\t1\t1\t0\t0\t0\t0\t0\n");
    // Given again, the list replaces the row.
    EXPECT_EQ(billingDb({"user", folder, "ana", "--billing-rights", "Reports"}, QStringLiteral("pw")).code, 0);
    EXPECT_EQ(rights("B1"), "0\t1\t0\t0\t0\t0\t0\t0\t0\t0\n");

    const Result none = billingDb({"user", folder, "joy", "--employee", "B2", "--name", "JOY", "--rights", "C"}, QStringLiteral("pw"));
    EXPECT_EQ(none.out.toStdString(), "Added user joy\njoy has no rights on the billing screens yet: give them with --billing-rights, or under User Settings.\n");
    const Result unknown = billingDb({"user", folder, "joy", "--billing-rights", "UpdateBill,Refund"}, QStringLiteral("pw"));
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err.toStdString(), "'Refund' in --billing-rights is not a box of the BILLING rights (see billing-db --help).\n");
    EXPECT_EQ(billingDb({"user", folder, "joy", "--admin", "--rights", "C"}, QStringLiteral("pw")).code, 2);
    EXPECT_EQ(rights("B2"), "");
}

// What the users' table cannot hold as given is refused, and nothing is stored: a text longer than
// its column, or one holding a control or text-direction character.
TEST(BillingDb, UserTextsLongerThanTheirColumnOrWithControlCharactersAreRefused)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    const struct {
        QStringList args;
        const char *refusal;
    } cases[] = {
        {{QString(5000, u'a'), "--employee", "E9", "--name", "LONG"}, "The user ID is longer than its 20 characters."},
        {{QString(21, u'a'), "--employee", "E9", "--name", "LONG"}, "The user ID is longer than its 20 characters."},
        {{QStringLiteral("adm\u202Enim"), "--employee", "E9", "--name", "RLO"},
         "The user ID holds a control or text-direction character (U+202E); type it with letters, digits and punctuation only."},
        {{QStringLiteral("ana\tb"), "--employee", "E9", "--name", "TAB"},
         "The user ID holds a control or text-direction character (U+0009); type it with letters, digits and punctuation only."},
        {{"ana", "--employee", QString(21, u'9'), "--name", "ANA"}, "The employee code (--employee) is longer than its 20 characters."},
        {{"ana", "--employee", "E9", "--name", QStringLiteral("ANA\u2066X")},
         "The name (--name) holds a control or text-direction character (U+2066); type it with letters, digits and punctuation only."},
        {{"ana", "--employee", "E9", "--name", "ANA", "--position", QString(61, u'p')}, "The position (--position) is longer than its 60 characters."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        const Result refused = billingDb(QStringList{"user", folder} + c.args, QStringLiteral("pw"));
        EXPECT_EQ(refused.code, 2);
        EXPECT_EQ(refused.err.toStdString(), std::string(c.refusal) + " Nothing was changed.\n");
    }
    EXPECT_EQ(billingDb({"exec", folder, "select count(*) as n from Billing..tbSecUser"}).out.toStdString(), "n\n0\n");
    // At the column's width, plain text is stored as typed.
    const Result added = billingDb({"user", folder, QString(20, u'a'), "--employee", QString(20, u'9'), "--name", "ANA"}, QStringLiteral("pw"));
    EXPECT_EQ(added.code, 0) << added.err.toStdString();
}

TEST(BillingDb, UserPasswordIsStoredOnlyAsASaltedHash)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    // A new user needs its employee code and name, and a password.
    EXPECT_EQ(billingDb({"user", folder, "ana"}, QStringLiteral("pw")).code, 2);
    EXPECT_EQ(billingDb({"user", folder, "ana", "--employee", "E01", "--name", "Ana Cruz"}, QString()).code, 1);
    const Result added = billingDb({"user", folder, "ana", "--employee", "E01", "--name", "Ana Cruz", "--rights", "AE"},
                                   QStringLiteral("s3cret'pw"));
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    EXPECT_FALSE(added.out.contains(QStringLiteral("s3cret")));

    auto stored = [&] {
        const Result r = billingDb({"exec", folder, "select EmployeeCode, EmployeeName, UserRights, PasswordSalt, PasswordHash, HashIterations"
                                                    " from Billing..tbSecUser where UserID = 'ANA'"});
        return r.out.split(u'\n')[1].split(u'\t');
    };
    QStringList row = stored();
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(row.mid(0, 3), (QStringList{"E01", "Ana Cruz", "AE"}));
    EXPECT_EQ(row[3].size(), 32);
    EXPECT_EQ(row[4].size(), 64);
    EXPECT_TRUE(companions::PasswordMatches(QStringLiteral("s3cret'pw"), row[3], row[4], row[5].toInt()));
    EXPECT_FALSE(companions::PasswordMatches(QStringLiteral("s3cret'pX"), row[3], row[4], row[5].toInt()));

    // Resetting an existing user's password keeps the user and changes salt and hash.
    ASSERT_EQ(billingDb({"user", folder, "ana"}, QStringLiteral("new")).code, 0);
    const QStringList again = stored();
    EXPECT_EQ(again[0], QStringLiteral("E01"));
    EXPECT_NE(again[3], row[3]);
    EXPECT_TRUE(companions::PasswordMatches(QStringLiteral("new"), again[3], again[4], again[5].toInt()));

    // The same ID in other letters is that user: refused, as a new user or as a reset, and he keeps
    // his password, his employee code and his rights row.
    ASSERT_EQ(billingDb({"user", folder, "ana", "--billing-rights", "Reports"}, QStringLiteral("new")).code, 0);
    const QStringList kept = stored();
    for (const QStringList &args : {QStringList{"user", folder, "ANA", "--employee", "E09", "--name", "Another Ana"}, QStringList{"user", folder, "Ana"}}) {
        const Result refused = billingDb(args, QStringLiteral("other"));
        EXPECT_EQ(refused.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("is the existing user 'ana'"))) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.contains(QStringLiteral("Nothing was changed."))) << refused.err.toStdString();
        EXPECT_EQ(stored(), kept) << args.join(u' ').toStdString();
    }
    EXPECT_EQ(billingDb({"exec", folder, "select count(*) from Billing..tbFinancialUserSettings where UserID = 'E01'"}).out.split(u'\n').value(1),
              QStringLiteral("1"));
}

// An ID with blanks around it, an employee code another user holds in other letters and a password
// of blanks are refused with what to mend, and the users stay as they were.
TEST(BillingDb, BlankPaddedIdsTakenEmployeeCodesAndBlankPasswordsChangeNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    ASSERT_EQ(billingDb({"user", folder, "clerk", "--employee", "E1002", "--name", "Maria", "--billing-rights", "Reports"}, QStringLiteral("pw"))
                  .code,
              0);
    auto users = [&] {
        return billingDb({"exec", folder,
                          "select u.UserID || '/' || u.EmployeeCode || '/' || u.PasswordHash || '/' || count(s.UserID) from Billing..tbSecUser u"
                          " left join Billing..tbFinancialUserSettings s on s.UserID = u.EmployeeCode group by u.UserID order by u.UserID"})
            .out;
    };
    const QString before = users();
    const struct {
        QStringList args;
        const char *password;
        int code;
        const char *says;
    } cases[] = {
        {{"user", folder, "clerk ", "--employee", "X007"}, "new", 2, "has blanks before or after it"},
        {{"user", folder, " clerk"}, "new", 2, "has blanks before or after it"},
        {{"user", folder, "ana", "--employee", "e1002", "--name", "Ana"}, "pw", 2, "Employee code 'e1002' is user 'clerk''s"},
        {{"user", folder, "clerk"}, " ", 1, "No password was given"},
        {{"user", folder, "ana", "--employee", "E2001", "--name", "Ana"}, "  ", 1, "No password was given"},
        // A code of blanks, or with a blank before it, is no code the user's saves would find.
        {{"user", folder, "ana", "--employee", "   ", "--name", "Ana"}, "pw", 2, "The employee code (--employee) is blank."},
        {{"user", folder, "ana", "--employee", " E2001", "--name", "Ana"}, "pw", 2, "Employee code ' E2001' has a blank before it"},
        {{"user", folder, "clerk", "--employee", ""}, "pw", 2, "The employee code (--employee) is blank."},
        // A code with a blank after it, or a name of blanks.
        {{"user", folder, "ana", "--employee", "E2001 ", "--name", "Ana"}, "pw", 2, "Employee code 'E2001 ' has a blank after it"},
        {{"user", folder, "clerk", "--employee", "E1002 "}, "pw", 2, "has a blank after it"},
        {{"user", folder, "ana", "--employee", "E2001", "--name", "   "}, "pw", 2, "The name (--name) is blank."},
        {{"user", folder, "clerk", "--name", " "}, "pw", 2, "The name (--name) is blank."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString() + " / '" + c.password + "'");
        const Result r = billingDb(c.args, QString::fromLatin1(c.password));
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("PRIMARY KEY"))) << r.err.toStdString();
        EXPECT_EQ(users(), before);
    }
    // A user's own new employee code takes his rights row along.
    ASSERT_EQ(billingDb({"user", folder, "clerk", "--employee", "E2002"}, QStringLiteral("pw")).code, 0);
    EXPECT_EQ(billingDb({"exec", folder, "select count(*) from Billing..tbFinancialUserSettings where UserID = 'E2002'"}).out.split(u'\n').value(1),
              QStringLiteral("1"));
    EXPECT_EQ(billingDb({"exec", folder, "select count(*) from Billing..tbFinancialUserSettings where UserID = 'E1002'"}).out.split(u'\n').value(1),
              QStringLiteral("0"));
}

// A user given the employee code of a user removed before (a new user, or one moved onto it) would
// take the rights rows that code still holds: the command shows them and refuses unless asked to
// give them; given, it says so and shows them. Rows of his own for the same module are refused in
// words.
TEST(BillingDb, AUserIsShownTheRightsRowsHisEmployeeCodeAlreadyHoldsAndTakesThemOnlyWhenAsked)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    ASSERT_EQ(billingDb({"user", folder, "maria", "--employee", "E1002", "--name", "MARIA", "--billing-rights", "Reports,UpdateBill"},
                        QStringLiteral("pw"))
                  .code,
              0);
    ASSERT_EQ(billingDb({"exec", folder, "insert into Billing..tbFinancialUserSettings (UserID, FormType, Reports, Refund) values ('E1002', '1', 1, 1)"}).code,
              0);
    ASSERT_EQ(billingDb({"exec", folder, "delete from Billing..tbSecUser where UserID = 'maria'"}).code, 0);

    auto users = [&] {
        return billingDb({"exec", folder, "select u.UserID || '/' || u.EmployeeCode from Billing..tbSecUser u order by u.UserID"}).out;
    };
    const QString none = users();
    const Result refused = billingDb({"user", folder, "nina", "--employee", "E1002", "--name", "NINA"}, QStringLiteral("pw"));
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err.toStdString(), "Employee code 'E1002' holds rights rows, left by a user removed before; nina would hold them:\n"
                                         "  CASHIER: Reports, Refund\n"
                                         "  BILLING: Reports, UpdateBill\n"
                                         "Nothing was changed. To give them to nina, run the command again with --inherit-rights;\n"
                                         "otherwise choose another employee code.\n");
    EXPECT_EQ(users(), none);

    const Result nina = billingDb({"user", folder, "nina", "--employee", "E1002", "--name", "NINA", "--inherit-rights"}, QStringLiteral("pw"));
    EXPECT_EQ(nina.code, 0) << nina.err.toStdString();
    EXPECT_EQ(nina.out.toStdString(), "Added user nina\n"
                                      "Employee code 'E1002' already held rights rows, left by a user removed before; nina holds them now:\n"
                                      "  CASHIER: Reports, Refund\n"
                                      "  BILLING: Reports, UpdateBill\n"
                                      "Change them under User Settings.\n");

    // Given with the command, the BILLING row is the command's; the rows are shown as they stood.
    ASSERT_EQ(billingDb({"exec", folder, "delete from Billing..tbSecUser where UserID = 'nina'"}).code, 0);
    const Result rosa = billingDb({"user", folder, "rosa", "--employee", "E1002", "--name", "ROSA", "--billing-rights", "SOA", "--inherit-rights"},
                                  QStringLiteral("pw"));
    EXPECT_EQ(rosa.code, 0) << rosa.err.toStdString();
    EXPECT_TRUE(rosa.out.contains("; rosa holds them now (the BILLING row as --billing-rights gave it):\n  CASHIER: Reports, Refund\n"))
        << rosa.out.toStdString();
    EXPECT_EQ(billingDb({"exec", folder, "select SOA, UpdateBill from Billing..tbFinancialUserSettings where UserID = 'E1002' and FormType = '2'"})
                  .out.toStdString(),
              "SOA\tUpdateBill\n1\t0\n");
    // A code no rows hold says nothing of them.
    const Result joy = billingDb({"user", folder, "joy", "--employee", "E3003", "--name", "JOY"}, QStringLiteral("pw"));
    EXPECT_FALSE(joy.out.contains("already held")) << joy.out.toStdString();

    // An existing user moved onto the code is shown the same and refused; his own BILLING row meets
    // the one left there, said in words; with only a CASHIER row left, he takes it and keeps his own.
    ASSERT_EQ(billingDb({"exec", folder, "delete from Billing..tbSecUser where UserID = 'rosa'"}).code, 0);
    ASSERT_EQ(billingDb({"user", folder, "joy", "--billing-rights", "Verify"}, QStringLiteral("pw")).code, 0);
    const QString before = users();
    const Result moved = billingDb({"user", folder, "joy", "--employee", "E1002"}, QStringLiteral("pw"));
    EXPECT_EQ(moved.code, 2);
    EXPECT_TRUE(moved.err.startsWith("Employee code 'E1002' holds rights rows, left by a user removed before; joy would hold them:\n"))
        << moved.err.toStdString();
    const Result clash = billingDb({"user", folder, "joy", "--employee", "E1002", "--inherit-rights"}, QStringLiteral("pw"));
    EXPECT_EQ(clash.code, 2);
    EXPECT_TRUE(clash.err.startsWith("User joy has rights rows of his own for BILLING, and employee code 'E1002' holds rows for the same"))
        << clash.err.toStdString();
    EXPECT_FALSE(clash.err.contains("PRIMARY KEY") || clash.err.contains("UNIQUE")) << clash.err.toStdString();
    EXPECT_EQ(users(), before);
    ASSERT_EQ(billingDb({"exec", folder, "delete from Billing..tbFinancialUserSettings where UserID = 'E1002' and FormType = '2'"}).code, 0);
    const Result taken = billingDb({"user", folder, "joy", "--employee", "E1002", "--inherit-rights"}, QStringLiteral("pw"));
    EXPECT_EQ(taken.code, 0) << taken.err.toStdString();
    EXPECT_TRUE(taken.out.contains("joy holds them now:\n  CASHIER: Reports, Refund\n")) << taken.out.toStdString();
    EXPECT_EQ(billingDb({"exec", folder, "select FormType || ':' || Verify as R from Billing..tbFinancialUserSettings where UserID = 'E1002' order by FormType"})
                  .out.toStdString(),
              "R\n1:0\n2:1\n");
}

TEST(BillingDb, RightsMustBeRightsLettersAndTheHelpSaysWhatEachAllows)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    struct Case {
        const char *letters;
        int code;
    };
    const Case cases[] = {{"ACEKST", 0}, {"", 0}, {"S", 0}, {"AB", 2}, {"a", 2}, {"A E", 2}, {"X", 2}};
    for (const Case &c : cases) {
        const Result r = billingDb({"user", folder, "bea", "--employee", "E02", "--name", "Bea", "--rights", c.letters}, QStringLiteral("pw"));
        EXPECT_EQ(r.code, c.code) << c.letters << ": " << r.err.toStdString();
        if (c.code == 2) {
            EXPECT_TRUE(r.err.contains(QStringLiteral("is not a rights letter"))) << r.err.toStdString();
        }
    }
    // A refused letter changed nothing.
    const Result rights = billingDb({"exec", folder, "select UserRights from Billing..tbSecUser where UserID = 'BEA'"});
    EXPECT_EQ(rights.out.split(u'\n').value(1), QStringLiteral("S"));
    const QString help = billingDb({"--help"}).out;
    for (const char *line : {"     A  everything", "     C  ", "     E  ", "     K  ", "     S  ", "     T  "})
        EXPECT_TRUE(help.contains(QLatin1String(line))) << line;
}

TEST(BillingDb, ApprovalPasswordsAreSetHashedFromStandardInput)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    auto storedValue = [&](const char *statement) { return billingDb({"exec", folder, statement}).out.split(u'\n').value(1); };

    const Result set = billingDb({"password", folder, "OPDPassword"}, QStringLiteral("Logs'2026"));
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_FALSE(set.out.contains(QStringLiteral("Logs")));
    const QString opd = storedValue("select OPDPassword from Patient_Data..tbHospitalInfo");
    EXPECT_TRUE(opd.startsWith(QStringLiteral("pbkdf2-sha256$"))) << opd.toStdString();
    EXPECT_TRUE(companions::StoredPasswordMatches(QStringLiteral("Logs'2026"), opd));
    EXPECT_FALSE(companions::StoredPasswordMatches(QStringLiteral("logs'2026"), opd));

    // The auditor's is checked in any letter case: its hash holds the capitals.
    ASSERT_EQ(billingDb({"password", folder, "auditor"}, QStringLiteral("Audit9")).code, 0);
    const QString auditor = storedValue("select Auditor from Billing..tbBillPasswords");
    EXPECT_TRUE(companions::StoredPasswordMatches(QStringLiteral("AUDIT9"), auditor));

    // No password, an unknown name or no name: nothing changes.
    EXPECT_EQ(billingDb({"password", folder, "ReceivablePassword"}, QString()).code, 1);
    EXPECT_EQ(billingDb({"password", folder, "ReceivablePassword"}).code, 1);
    const Result unknown = billingDb({"password", folder, "Root"}, QStringLiteral("x"));
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("OPDPassword, ReceivablePassword or Auditor")));
    EXPECT_EQ(billingDb({"password", folder}, QStringLiteral("x")).code, 2);
    EXPECT_EQ(storedValue("select OPDPassword from Patient_Data..tbHospitalInfo"), opd);
    const QString help = billingDb({"--help"}).out;
    for (const char *name : {"billing-db password DIR NAME", "OPDPassword", "ReceivablePassword", "Auditor"})
        EXPECT_TRUE(help.contains(QLatin1String(name))) << name;
}

TEST(PasswordHash, MatchesTheStandardDerivation)
{
    // PBKDF2-HMAC-SHA256, password "password", salt "salt", one iteration (RFC 7914's test vector base).
    EXPECT_EQ(companions::PasswordHash(QStringLiteral("password"), QString::fromLatin1(QByteArray("salt").toHex()), 1).toStdString(),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_NE(companions::PasswordSalt(), companions::PasswordSalt());
}

// After another program wrote the files: `check` names each stay whose kept balance is not its
// ledger's, and fails; the program's own statements cannot write the kept balance at all.
TEST(BillingDb, CheckNamesTheStaysWhoseKeptBalanceIsNotTheirLedgers)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    const auto check = [&folder] {
        QProcess run;
        run.start(QStringLiteral(BILLING_DB_TOOL), {QStringLiteral("check"), folder});
        EXPECT_TRUE(run.waitForFinished(60000));
        return Result{run.exitCode(), QString::fromUtf8(run.readAllStandardOutput()), QString::fromUtf8(run.readAllStandardError())};
    };
    const QString files = QStringLiteral("Billing\tok\nPatient_Data\tok\nMedicare\tok\nBuild_File\tok\nStation\tok\nPrepaid\tok\n");
    const Result clean = check();
    EXPECT_EQ(clean.code, 0) << clean.err.toStdString();
    EXPECT_TRUE(clean.out.startsWith(files)) << clean.out.toStdString();
    EXPECT_TRUE(clean.out.contains(QRegularExpression(QStringLiteral("\nKept balances: all \\d+ agree with the ledger.\n$"))))
        << clean.out.toStdString();

    // The program's statement path refuses the raw write.
    const Result refused = billingDb({"exec", folder, "UPDATE Billing..tbBillBalance SET CreditUnits = ChargeUnits WHERE IDNum = '260315'"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith("The kept balance (Billing..tbBillBalance) is written by the ledger alone")) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("billing-db exec DIR --schema STATEMENT")) << refused.err.toStdString();
    EXPECT_EQ(check().code, 0);

    // Billed 260315 owes 11,530.71 on its ledger. Another program, without the program's rights,
    // writes its kept balance as paid and drops 260301's.
    const QString charges = billingDb({"exec", folder, "SELECT Charges FROM Billing..vwBillBalance WHERE IDNum = '260315'"}).out.section(u'\n', 1, 1);
    const QString lines315 = billingDb({"exec", folder, "SELECT count(*) FROM Billing..tbBillDailyBill WHERE IDNum = '260315'"}).out.section(u'\n', 1, 1);
    const QString kept301 = billingDb({"exec", folder, "SELECT Charges, Credits FROM Billing..vwBillBalance WHERE IDNum = '260301'"}).out.section(u'\n', 1, 1);
    const QString lines301 = billingDb({"exec", folder, "SELECT count(*) FROM Billing..tbBillDailyBill WHERE IDNum = '260301'"}).out.section(u'\n', 1, 1);
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"),
                                                     "UPDATE tbBillBalance SET CreditUnits = ChargeUnits WHERE IDNum = '260315';"
                                                     "DELETE FROM tbBillBalance WHERE IDNum = '260301';"),
              QString());

    const Result drifted = check();
    EXPECT_EQ(drifted.code, 1);
    const db::Money credits = *db::Money::parse(charges) - *db::Money::parse(QStringLiteral("11530.71"));
    const QString c = db::Money::parse(charges)->toPlainString();
    EXPECT_EQ(drifted.out.toStdString(),
              (files + QStringLiteral("Kept balances: 2 stays differ from the ledger:\n"
                                      "IDNum\tPatientType\tKeptLines\tKeptCharges\tKeptCredits\tLedgerLines\tLedgerCharges\tLedgerCredits\n")
               + QStringLiteral("260301\tI\tNULL\tNULL\tNULL\t%1\t%2\t%3\n")
                     .arg(lines301, db::Money::parse(kept301.section(u'\t', 0, 0))->toPlainString(),
                          db::Money::parse(kept301.section(u'\t', 1, 1))->toPlainString())
               + QStringLiteral("260315\tI\t%1\t%2\t%2\t%1\t%2\t%3\n").arg(lines315, c, credits.toPlainString()))
                  .toStdString());
}

// A ledger line whose amount or quantity another program wrote as text agrees with its kept balance
// (both read the text's leading digits) but is no number the rules can read: `check` names it and
// fails. The program's own statements refuse the same write.
TEST(BillingDb, CheckNamesTheLinesAndRecordsWhoseNumberIsText)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    const QString first = QStringLiteral("(SELECT min(TransID) FROM tbBillDailyBill WHERE IDNum = '%1')");
    const auto lineOf = [&](const char *stay) {
        return billingDb({"exec", folder, QStringLiteral("SELECT min(TransID) FROM Billing..tbBillDailyBill WHERE IDNum = '%1'").arg(QLatin1String(stay))})
            .out.section(u'\n', 1, 1);
    };
    const QString closedLine = lineOf("260315");
    const QString openLine = lineOf("260301");
    const Result refused = billingDb({"exec", folder, QStringLiteral("UPDATE Billing..tbBillDailyBill SET Quantity = '2' + 'x' WHERE TransID = %1").arg(openLine)});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err.trimmed().toStdString(), "Conversion failed when converting the varchar value '2x' to data type int.");

    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"),
                                                     (QStringLiteral("UPDATE tbBillDailyBill SET Amount = '-50000abc' WHERE TransID = %1;"
                                                                     "UPDATE tbBillDailyBill SET Quantity = '2x' WHERE TransID = %2;")
                                                          .arg(first.arg(QStringLiteral("260315")), first.arg(QStringLiteral("260301"))))
                                                         .toUtf8()),
              QString());
    // A deposit's and a share's amount, and a voucher's, outside the ledger (a deposit no allocation
    // names: one allocated keeps its amount).
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"),
                                                     "UPDATE tbBillDeposit SET Amount = '5000x' WHERE DepositID = (SELECT min(DepositID) FROM tbBillDeposit d"
                                                     " WHERE NOT EXISTS (SELECT 1 FROM tbBillDepositAllocation a WHERE a.DepositID = d.DepositID));"
                                                     "INSERT INTO tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAmount, TransDate)"
                                                     " VALUES ('260301', 'CS', 'CS001', '80 pesos', '2026-03-16 09:00:00');"),
              QString());
    const QString deposit = billingDb({"exec", folder, QStringLiteral("SELECT DepositID FROM Billing..tbBillDeposit WHERE typeof(Amount) = 'text'")}).out.section(u'\n', 1, 1);
    const QString share = billingDb({"exec", folder, QStringLiteral("SELECT max(LineID) FROM Billing..tbBillHMOCharges")}).out.section(u'\n', 1, 1);
    QProcess run;
    run.start(QStringLiteral(BILLING_DB_TOOL), {QStringLiteral("check"), folder});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\nKept balances: all \\d+ agree with the ledger.\n")))) << out.toStdString();
    QStringList rows = {closedLine + QStringLiteral("\t260315\tI\tAmount\t'-50000abc'\n"),
                        openLine + QStringLiteral("\t260301\tI\tQuantity\t'2x'\n")};
    if (openLine.toLongLong() < closedLine.toLongLong())
        std::swap(rows[0], rows[1]);
    EXPECT_TRUE(out.endsWith(QStringLiteral("Ledger lines: 2 values are not a number:\nTransID\tIDNum\tPatientType\tColumn\tStored\n") + rows.join(QString())
                             + QStringLiteral("Other records: 2 values are not a number:\nDatabase\tTable\tRowID\tColumn\tStored\n"
                                              "Billing\ttbBillDeposit\t%1\tAmount\t'5000x'\n"
                                              "Billing\ttbBillHMOCharges\t%2\tPrimaryAmount\t'80 pesos'\n")
                                   .arg(deposit, share)))
        << out.toStdString();
}

namespace {

// The lists of bills read a stay's kept balance by its patient type, its statements every line under
// its number: after another program wrote a payment of the wrong type on billed 260315 and a visit
// numbered like admission 260301, `check` names both stays and fails.
TEST(BillingDb, CheckNamesTheStaysTheListsAndTheStatementsReadApart)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"),
                                                     "INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp,"
                                                     " TransDate) VALUES ('O', '260315', '100299', 'OR-9100', 'PY', 100, 'C', 'S', '2026-03-16 08:00:00');"),
              QString());
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Patient_Data"),
                                                     "INSERT INTO tbOutPatient (IDNum, HospNum, AdmDate) VALUES ('260301', '100201', '2026-03-16 09:00:00');"),
              QString());
    QProcess run;
    run.start(QStringLiteral(BILLING_DB_TOOL), {QStringLiteral("check"), folder});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\nKept balances: all \\d+ agree with the ledger.\n")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Patient types: 2 stays' lines are not of their stay's type \\(the lists and the "
                                                               "statements read them apart\\):\nIDNum\tPatientType\tLines\tStay\n"
                                                               "260301\tI\t\\d+\tI and O\n260315\tO\t1\tI\n$"))))
        << out.toStdString();
}

} // namespace

// `check` reads in short steps: a station's save made while it runs waits for the step under way at
// most, is never refused, and the check goes on to find every stay's kept balance its ledger's, the
// saved stay's too.
TEST(BillingDb, CheckLetsAStationSaveBetweenItsReads)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    datagen::generateHospitalData(folder, 3000, 1, QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    db::Connection station(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
    testing_support::addCostStay(station);

    QSemaphore checkStarted, saveBegun, saveEnded;
    int steps = 0;
    QString out, err;
    int code = -1;
    std::thread checking([&] {
        QTextStream o(&out), e(&err);
        billingdb::Io io{o, e, {}, [&] {
                             // Between two reads: the save begins after the first, and the second read
                             // runs while it commits.
                             if (++steps == 1) {
                                 checkStarted.release();
                                 saveBegun.acquire();
                             } else if (steps == 3) {
                                 saveEnded.acquire();
                             }
                         }};
        code = billingdb::run({QStringLiteral("check"), folder}, io);
    });
    checkStarted.acquire();
    QString refused;
    station.beginTrans();
    try {
        for (const QString &statement : testing_support::saveKinds().front().statements)
            station.execute(db::Statement(statement.arg(testing_support::kCostStay)));
        saveBegun.release();
        station.commitTrans();
    } catch (const db::DbError &e) {
        saveBegun.release();
        station.rollbackTrans();
        refused = e.description();
    }
    const int stepsAtCommit = steps;
    saveEnded.release();
    checking.join();
    EXPECT_EQ(refused, QString());
    EXPECT_LE(stepsAtCommit, 3) << "the save waited for more than the read under way";
    EXPECT_EQ(code, 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("\nKept balances: all \\d+ agree with the ledger.\n")))) << out.toStdString();
    EXPECT_GT(steps, 20);
    EXPECT_EQ(station.execute(db::Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill WHERE IDNum = ? AND RefNum = 'C900BI'")
                                  .arg(testing_support::kCostStay))
                  .value("n")
                  .toLongLong(),
              5);
}

// A folder another program keeps busy past the opening's wait is said to be in use, not damaged.
TEST(BillingDb, AFolderKeptBusyIsSaidToBeInUse)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    ASSERT_EQ(billingDb({"create", folder}).code, 0);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(folder).filePath(QStringLiteral("Billing.sqlite")).toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const Result opened = billingDb({"exec", folder, "SELECT 1"});
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(opened.code, 1);
    EXPECT_FALSE(opened.err.contains(QStringLiteral("locked"))) << opened.err.toStdString();
    EXPECT_TRUE(opened.err.contains(QStringLiteral("kept the file '%1' busy for 10 seconds. The file is not damaged and nothing was changed; "
                                                   "try again in a moment.")
                                        .arg(QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("Billing.sqlite"))))))
        << opened.err.toStdString();
}

// `check --whole` reads the largest tables whole: while a station is signed in it refuses to start,
// naming it; without --whole, or once the station has signed out, the check runs.
TEST(BillingDb, CheckWholeWaitsForTheStationsToSignOut)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"),
                                                     "INSERT INTO tbBilling_UserLogin (logsequence, EmployeeID, LoginDate, LogOutDate, Remarks)"
                                                     " VALUES (90001, 'E1002', datetime('now', 'localtime', '-1 hour'), NULL, '');"),
              QString());
    const Result refused = billingDb({"check", folder, "--whole"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, QString());
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Stations are signed in: E1002 since "))) << refused.err.toStdString();
    EXPECT_EQ(billingDb({"check", folder}).code, 0);
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"),
                                                     "UPDATE tbBilling_UserLogin SET LogOutDate = datetime('now', 'localtime') WHERE logsequence = 90001;"),
              QString());
    const Result checked = billingDb({"check", folder, "--whole"});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.startsWith(QStringLiteral("Billing\tok\n"))) << checked.out.toStdString();
}

namespace {

// Closed stays another program wrote without what their close keeps (the codes of 260320 and the
// room rates of 260320 and 260321 removed behind the program's back): `check` names them and fails;
// `upgrade` keeps them, as the codes and rooms stand, and `check` passes again.
TEST(BillingDb, CheckNamesAClosedStayWithoutWhatItsCloseKeepsAndUpgradeKeepsIt)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"),
                                                     "DELETE FROM tbBillClosedRevenueCode WHERE IDNum = '260320';"
                                                     "DELETE FROM tbBillClosedRoomRate WHERE IDNum IN ('260320', '260321');"),
              QString());
    const Result checked = billingDb({"check", folder});
    EXPECT_EQ(checked.code, 1);
    EXPECT_TRUE(checked.out.endsWith(QStringLiteral("Closed stays: 2 keep none of what a close keeps (their papers follow the code and room "
                                                    "tables as they change; `billing-db upgrade` keeps it):\nIDNum\tPatientType\tLacks\n"
                                                    "260320\tI\trevenue codes and room rates\n260321\tI\troom rates\n")))
        << checked.out.toStdString();

    const Result upgraded = billingDb({"upgrade", folder});
    EXPECT_EQ(upgraded.code, 0);
    EXPECT_TRUE(upgraded.out.endsWith(QStringLiteral("Kept what a close keeps for 2 closed stays that lacked it, as the code tables stand now: "
                                                     "the revenue codes of 1, the room rates of 2.\n")))
        << upgraded.out.toStdString();
    EXPECT_EQ(billingDb({"check", folder}).code, 0);
    EXPECT_EQ(billingDb({"exec", folder, "SELECT RoomID, RoomRate FROM Billing..tbBillClosedRoomRate WHERE IDNum = '260321'"}).out,
              QStringLiteral("RoomID\tRoomRate\n305\t3500\n"));
    EXPECT_FALSE(billingDb({"upgrade", folder}).out.contains(QLatin1String("Kept what")));
}

// The demo's voucher 00000001B after another program removed its refund line: `check` names it.
TEST(BillingDb, CheckNamesARefundVoucherWithoutItsRefundLine)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("db");
    ASSERT_EQ(billingDb({"create", folder, "--demo"}).code, 0);
    ASSERT_EQ(billingDb({"check", folder}).code, 0);
    ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"),
                                                     "DELETE FROM tbBillDailyBill WHERE RefNum = '00000001B' AND RevenueID = 'RV';"),
              QString());
    const Result checked = billingDb({"check", folder});
    EXPECT_EQ(checked.code, 1);
    EXPECT_TRUE(checked.out.endsWith(QStringLiteral("Refund vouchers: 1 has no refund line in the ledger:\nVoucherNum\tIDNum\n00000001B\t260324\n")))
        << checked.out.toStdString();
}

} // namespace
