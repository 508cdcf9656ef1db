// The server's install scripts parsed as SQL Server compiles them, by the T-SQL grammar
// (tools/tsql-grammar): each batch of each script the README runs, in its order, and each text a
// batch builds and runs through EXEC, filled each way the batch fills it; and every name each of them
// reads or creates found in the database it runs in.
#include "ReportStatements.h"
#include "ServerScripts.h"
#include "support/ServerDoubles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The outcome of one checker run, which the tests read as a whole: they compare the exit code with
// zero and search the output text for expected summary lines and per-file messages.
struct Checked {
    // Stays -1 when the program could not be run to its end or did not exit normally, so such a
    // run never reads as a success, whatever it printed.
    int exitCode = -1;
    // Standard output followed by standard error, both decoded as UTF-8; when waiting fails it
    // holds Qt's error text instead.
    QString output;
};

// The checker run on files (relative to folder) in the order given; it is built in the build folder
// on its first run. With objects (a Db..name list, relative to folder), it resolves every name too.
Checked grammarCheck(const QString &folder, const QStringList &files, const QString &objects = {})
{
    // A local process that is waited on to its end, so each call runs the checker once and returns
    // only after it has finished.
    QProcess process;
    // The checker runs inside folder, so the file names and the objects list are passed relative
    // to it and come back in its messages the same way. That is why the tests can pick a case's
    // lines by a prefix such as "3/" or "3.".
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The inherited environment is kept and the work folder, fixed when the test is compiled, is
    // added as TSQL_GRAMMAR_WORK.
    env.insert(QStringLiteral("TSQL_GRAMMAR_WORK"), QStringLiteral(TSQL_GRAMMAR_WORK));
    process.setProcessEnvironment(env);
    // With an objects list, "--objects=<list>" comes first and the files follow in the caller's
    // order; for example objects "objects.txt" and files {"0.a.sql", "1.a.sql"} give the arguments
    // --objects=objects.txt 0.a.sql 1.a.sql. Without one, the files alone are passed and no names
    // are resolved.
    process.start(QStringLiteral(TSQL_GRAMMAR_RUN), objects.isEmpty() ? files : QStringList{QStringLiteral("--objects=") + objects} + files);
    // With -1 there is no time limit, so false means the program failed to start or hit a process
    // error. The result then carries -1 and the error string, which every EXPECT prints.
    if (!process.waitForFinished(-1))
        return {-1, process.errorString()};
    // A crash counts as -1, as a failed start does. The two streams are joined whole, stdout
    // before stderr, so line order within each stream is kept but not between them.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

} // namespace

// One run for both (the whole install takes the grammar minutes): every batch parses, and every name
// it reads or creates is in the database its USE section (or its three-part name) gives, listed as
// the suite's or created there by a script before it.
TEST(ServerScriptGrammar, EveryBatchOfTheInstallParsesAndNamesOnlyWhatItsDatabaseHas)
{
    // The install scripts in the order they are run, as given by the shared test support. Their
    // order matters because a name counts as created only if a script before its use creates it.
    const QStringList order = testing_support::installOrder();
    // An empty order would send the checker no files and leave nothing checked, so the test stops
    // here.
    ASSERT_FALSE(order.isEmpty());
    // Both checks share this one run: parsing, and names resolved against the suite's objects
    // listed in suite-objects.txt in the server folder.
    const Checked checked = grammarCheck(testing_support::serverFolder(), order, QStringLiteral("suite-objects.txt"));
    // A nonzero exit fails the test, and the checker's full output is attached so the refused
    // batch or misplaced name can be read from the failure.
    EXPECT_EQ(checked.exitCode, 0) << "refused by the T-SQL grammar or named in the wrong database:\n" << checked.output.toStdString();
    // The grammar read every batch the scripts' own reader finds, as sqlcmd splits them.
    const auto batches = testing_support::installBatches().size();
    // The count comes from the scripts' own batch reader, not from the checker. The line must read
    // "N of N batches parse" with that N; for example 312 found gives "312 of 312 batches parse".
    // A different total means the checker and the reader split the scripts differently, even if
    // every batch it saw parsed.
    EXPECT_TRUE(checked.output.contains(QStringLiteral("%1 of %1 batches parse").arg(batches))) << checked.output.toStdString();
    // Any count is accepted, but the name summary must appear at all. The \b boundaries stop the
    // pattern from matching inside a longer word, and the summary shows that name resolution ran
    // and not only parsing.
    EXPECT_TRUE(checked.output.contains(QRegularExpression(QStringLiteral("\\ball \\d+ names are in the database their batch runs in\\b"))))
        << checked.output.toStdString();
}

// Every statement of the report definitions as the server is sent it (each bound value a
// parameter), each parsed as a batch of its own.
TEST(ServerScriptGrammar, EveryReportDefinitionsStatementParses)
{
    // The statement files go into a temporary folder, which is deleted with its contents when the
    // test ends.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList files;
    // Only regular files ending in .rpt directly under REPORTS are read, since no subdirectory
    // flag is given. The order they are visited in is not fixed, which is one reason the file list
    // is sorted below.
    for (QDirIterator it(QStringLiteral(SOURCE_FOLDER "/REPORTS"), {QStringLiteral("*.rpt")}, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        // Each pair is a statement's line in its report and its text; the second argument is the
        // form its bound values take in the text.
        for (const auto &[line, text] : testing_support::reportStatements(testing_support::readText(path), QStringLiteral("@\\1"))) {
            const QString name = QStringLiteral("%1.line%2.sql").arg(QFileInfo(path).completeBaseName()).arg(line);
            QFile file(folder.filePath(name));
            // An ASSERT inside the loops returns from the whole test, so an unwritable file stops
            // it before the checker is run on a partial set.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            // The QFile is closed when it leaves scope at the end of each pass, so every file is
            // complete on disk before the checker reads it.
            file.write(text.toUtf8());
            files << name;
        }
    }
    // A floor on the number of statements found. It stops a reader that finds next to nothing from
    // passing on a handful of easy statements.
    ASSERT_GT(files.size(), 200);
    // Sorting makes the argument order, and so the order of the checker's output, the same on
    // every run.
    files.sort();
    // No objects list is given: report statements are only parsed here, not resolved.
    const Checked checked = grammarCheck(folder.path(), files);
    EXPECT_EQ(checked.exitCode, 0) << "refused by the T-SQL grammar:\n" << checked.output.toStdString();
    // Each file holds exactly one statement, so the batch count must equal the number of files.
    EXPECT_TRUE(checked.output.contains(QStringLiteral("%1 of %1 batches parse").arg(files.size()))) << checked.output.toStdString();
}

// Batches written wrong and right: what the grammar refuses is named by file, line and batch; a text
// run through EXEC is parsed as the server builds it, each way the batch can fill it.
TEST(ServerScriptGrammar, RefusesWhatTheServerRefusesAndSaysWhere)
{
    // A script template: %1 is the value @kind takes when the column exists, and %2 is the
    // statements that fill {kind} and run the text. Doubled quotes inside N'...' become single
    // quotes in the built text. With %1 = "Detailed," one fill gives "SELECT Detailed, AS Kind",
    // which cannot parse, while the other gives "SELECT 0 AS Kind", which can.
    const QString trigger = QStringLiteral(
        "DECLARE @kind NVARCHAR(20) = CASE WHEN COL_LENGTH(N'dbo.tbBillHMOCharges', N'Detailed') IS NULL THEN N'0' ELSE N'%1' END;\n"
        "DECLARE @trigger NVARCHAR(MAX) = N'\n"
        "CREATE OR ALTER TRIGGER dbo.trShare ON dbo.tbBillHMOCharges AFTER INSERT\n"
        "AS\n"
        "    SELECT {kind} AS Kind, N''a '''' b'' AS Said FROM inserted;';\n"
        "%2");
    // One entry per case: a name for SCOPED_TRACE, the script written as case.sql in its own
    // numbered folder, and what the checker's lines for that folder must and must not contain.
    const struct {
        const char *name;
        QString script;
        // Each string is a substring searched in all of the case's lines joined by newlines, so
        // one part can match anywhere in them.
        QStringList said;  // empty: it parses; else each part of what the check says of it
        // Parts that must not appear. The broken-fill case uses this to check that only the
        // "Detailed," fill is blamed and the N'0' fill is not.
        QStringList notSaid = {};
    } cases[] = {
        {"a text built with REPLACE and run from its variable, both ways",
         trigger.arg(QStringLiteral("Detailed"), QStringLiteral("SET @trigger = REPLACE(@trigger, N'{kind}', @kind);\nEXEC (@trigger);\n")), {}},
        {"EXEC of a REPLACE call",
         QStringLiteral("USE Billing;\nGO\n") + trigger.arg(QStringLiteral("Detailed"), QStringLiteral("EXEC (REPLACE(@trigger, N'{kind}', @kind));\n")),
         {QStringLiteral("case.sql:8: the batch from line 3: mismatched input 'REPLACE'")}},
        {"a fill that breaks the text one of the two ways",
         trigger.arg(QStringLiteral("Detailed,"), QStringLiteral("SET @trigger = REPLACE(@trigger, N'{kind}', @kind);\nEXEC (@trigger);\n")),
         {QStringLiteral("case.sql:7: the text EXEC runs at line 7 (the batch from line 1), with @kind = N'Detailed,', its line 4:")},
         {QStringLiteral("@kind = N'0'")}},
        {"two placeholders filled together, never crossed",
         QStringLiteral("DECLARE @d BIT = CASE WHEN COL_LENGTH(N'dbo.t', N'c') IS NULL THEN 0 ELSE 1 END;\n"
                        "DECLARE @v NVARCHAR(MAX) = N'CREATE OR ALTER VIEW dbo.v AS SELECT {open}1{close} AS x';\n"
                        "SET @v = REPLACE(REPLACE(@v, N'{open}', CASE WHEN @d = 1 THEN N'(' ELSE N'' END),\n"
                        "                 N'{close}', CASE WHEN @d = 1 THEN N')' ELSE N'' END);\n"
                        "EXEC (@v);\n"),
         {}},
        {"a literal run through EXEC",
         QStringLiteral("IF OBJECT_ID(N'dbo.trGuard', N'TR') IS NOT NULL\n    EXEC (N'DISABLE TRIGGER dbo.trGuard ON;');\n"),
         {QStringLiteral("case.sql:2: the text EXEC runs at line 2 (the batch from line 1), its line 1:")}},
        {"a statement run through sp_executesql",
         QStringLiteral("EXEC sp_executesql N'SELECT FROM dbo.t';\n"), {QStringLiteral("case.sql:1: the text EXEC runs at line 1")}},
        {"a text the batch does not hold",
         QStringLiteral("DECLARE @t NVARCHAR(MAX);\nSELECT @t = Body FROM dbo.tbTexts;\nEXEC (@t);\n"),
         {QStringLiteral("case.sql:3: the text EXEC runs at line 3 (the batch from line 1): cannot be worked out from the batch")}},
        {"a CREATE after another statement of its batch",
         QStringLiteral("USE Billing;\nCREATE OR ALTER PROCEDURE dbo.p AS SELECT 1;\nGO\n"),
         {QStringLiteral("case.sql:2: the batch from line 1: CREATE PROCEDURE is not the first and only statement of its batch")}},
        {"two routines in one batch (a GO missing)",
         QStringLiteral("GO\nCREATE VIEW dbo.v AS SELECT 1 AS x;\nCREATE VIEW dbo.w AS SELECT 2 AS x;\n"),
         {QStringLiteral("case.sql:2: the batch from line 2: CREATE VIEW is not the first and only statement of its batch")}},
        {"a text that creates a routine after another statement",
         QStringLiteral("EXEC (N'SET NOCOUNT ON;\nCREATE OR ALTER VIEW dbo.v AS SELECT 1 AS x');\n"),
         {QStringLiteral("the text EXEC runs at line 1 (the batch from line 1), its line 2: CREATE VIEW is not the first and only")}},
        {"a trigger's IF UPDATE(column)",
         QStringLiteral("CREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER UPDATE AS\nIF UPDATE(Amount) OR (UPDATE([Due Date]))\n    THROW 50000, N'no', 1;\nGO\n"), {}},
        // The rest of a batch that tests UPDATE(column) is parsed as any other.
        {"a statement written wrong after a trigger's IF UPDATE(column)",
         QStringLiteral("CREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER UPDATE AS\nBEGIN\n    IF UPDATE(Amount)\n        THROW 50000, N'no', 1;\n"
                        "    SELECT SELECT Amount FROM inserted;\nEND;\n"),
         {QStringLiteral("case.sql:5: the batch from line 1:")}},
        {"a routine joined to a trigger's batch testing UPDATE(column) (a GO missing)",
         QStringLiteral("CREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER UPDATE AS\nIF UPDATE(Amount)\n    THROW 50000, N'no', 1;\n"
                        "CREATE OR ALTER VIEW dbo.v AS SELECT 1 AS x;\n"),
         {QStringLiteral("case.sql:1: the batch from line 1: CREATE TRIGGER is not the first and only statement of its batch")}},
        {"UPDATE(column) outside a trigger", QStringLiteral("IF UPDATE(Amount)\n    PRINT N'no';\n"),
         {QStringLiteral("case.sql:1: the batch from line 1:")}},
        // A GO missing after a routine's END: the server would make what follows part of its body.
        {"a statement after a trigger's END (a GO missing)",
         QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER INSERT AS\nBEGIN\n    SET NOCOUNT ON;\nEND;\n"
                        "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ixX')\n    CREATE INDEX ixX ON dbo.x (IDNum);\nGO\n"),
         {QStringLiteral("case.sql:7: the batch from line 3: follows the END of the TRIGGER at line 6")}},
        {"a PRINT after a procedure's END (a GO missing)",
         QStringLiteral("CREATE OR ALTER PROCEDURE dbo.p AS\nBEGIN\n    SELECT 1 AS x;\nEND\nPRINT N'done';\n"),
         {QStringLiteral("case.sql:5: the batch from line 1: follows the END of the PROCEDURE at line 4")}},
        {"a statement after a procedure whose body begins with SET NOCOUNT ON (a GO missing)",
         QStringLiteral("CREATE OR ALTER PROCEDURE dbo.p AS\nSET NOCOUNT ON;\nBEGIN\n    SELECT 1 AS x;\nEND\nPRINT N'done';\n"),
         {QStringLiteral("case.sql:6: the batch from line 1: follows the END of the PROCEDURE at line 5")}},
        {"a statement after a trigger whose body is BEGIN TRY ... END CATCH (a GO missing)",
         QStringLiteral("CREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER INSERT AS\nSET NOCOUNT ON;\nBEGIN TRY\n    SELECT 1 AS x;\nEND TRY\n"
                        "BEGIN CATCH\n    THROW;\nEND CATCH\nCREATE INDEX ixX ON dbo.x (IDNum);\n"),
         {QStringLiteral("case.sql:9: the batch from line 1: follows the END of the TRIGGER at line 8")}},
        {"a procedure whose body is BEGIN TRY ... END CATCH alone",
         QStringLiteral("CREATE OR ALTER PROCEDURE dbo.p AS\nBEGIN TRY\n    SELECT 1 AS x;\nEND TRY\nBEGIN CATCH\n    THROW;\nEND CATCH\nGO\nPRINT N'done';\n"),
         {}},
        {"a text run through EXEC that goes on after its trigger's END",
         QStringLiteral("EXEC (N'CREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER INSERT AS\nBEGIN\n    SELECT 1 AS x;\nEND\nPRINT N''x''');\n"),
         {QStringLiteral("its line 5: follows the END of the TRIGGER at its line 4")}},
        // Certificates: the signature added, the public key copied as the server builds its text, the
        // private key removed.
        {"a procedure signed, its certificate copied and its private key removed",
         QStringLiteral("CREATE CERTIFICATE c ENCRYPTION BY PASSWORD = '$(Pw)' WITH SUBJECT = 's', EXPIRY_DATE = '20991231';\nGO\n"
                        "ADD SIGNATURE TO dbo.p BY CERTIFICATE c WITH PASSWORD = '$(Pw)';\n"
                        "ADD COUNTER SIGNATURE TO dbo.q\n    BY CERTIFICATE c WITH PASSWORD = '$(Pw)', ASYMMETRIC KEY k;\nGO\n"
                        "DECLARE @copy NVARCHAR(MAX) = N'CREATE CERTIFICATE c FROM BINARY = {key};';\n"
                        "SET @copy = REPLACE(@copy, N'{key}', CONVERT(NVARCHAR(MAX), CERTENCODED(CERT_ID(N'c')), 1));\n"
                        "USE Patient_Data;\nEXEC (@copy);\nGO\nALTER CERTIFICATE c REMOVE PRIVATE KEY;\n"),
         {}},
        {"a signature's password without its =",
         QStringLiteral("SELECT 1;\nADD SIGNATURE TO dbo.p BY CERTIFICATE c WITH PASSWORD '$(Pw)';\n"), {QStringLiteral("case.sql:2: the batch from line 1:")}},
        {"a certificate copied from a text, not a binary",
         QStringLiteral("EXEC (N'CREATE CERTIFICATE c FROM BINARY = ''0x01'';');\n"), {QStringLiteral("case.sql:1: the text EXEC runs at line 1")}},
        {"a copy built from what is not a certificate's key",
         QStringLiteral("DECLARE @copy NVARCHAR(MAX) = N'CREATE CERTIFICATE c FROM BINARY = {key};';\n"
                        "SET @copy = REPLACE(@copy, N'{key}', CONVERT(NVARCHAR(MAX), GETDATE(), 1));\nEXEC (@copy);\n"),
         {QStringLiteral("case.sql:3: the text EXEC runs at line 3 (the batch from line 1): cannot be worked out from the batch")}},
        // A body that is not one BEGIN ... END runs to the end of its batch, as written.
        {"a trigger's body of several statements",
         QStringLiteral("CREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER INSERT AS\nSET NOCOUNT ON;\nUPDATE dbo.x SET Amount = 0 WHERE 1 = 0;\nGO\n"), {}},
        // The fault is named where the text stops making sense, not where the parser's last choice began.
        {"a fault below a derived table",
         QStringLiteral("SELECT x.IDNum\nFROM (SELECT IDNum, SUM(Amount) AS Amount\n      FROM dbo.tbBillDailyBill\n      GROUP BY IDNum) x\n"
                        "JOIN dbo.tbPatient p ON p.IDNum = x.IDNum\nWHERE WHERE x.Amount > 0;\n"),
         {QStringLiteral("case.sql:6: the batch from line 1: cannot go on at 'WHERE'")}},
        {"a fault deep in a view's text run through EXEC",
         QStringLiteral("DECLARE @v NVARCHAR(MAX) = N'CREATE OR ALTER VIEW dbo.v AS\nSELECT a.IDNum,\n") + QStringLiteral("       a.C,\n").repeated(45)
             + QStringLiteral("       a.Last\nFROM (SELECT IDNum, Last FROM dbo.t\n      ) a\nJOIN dbo.u u ON u.IDNum = a.IDNum\nWHERE WHERE a.Last > 0';\nEXEC (@v);\n"),
         {QStringLiteral("case.sql:53: the text EXEC runs at line 53 (the batch from line 1), its line 52: cannot go on at 'WHERE'")}},
    };
    // Each case gets a folder named by its index in this temporary folder, and everything is
    // deleted when the test ends.
    QTemporaryDir dir;
    QStringList files;
    // Every case becomes i/case.sql, so all cases share the file name case.sql that their expected
    // messages begin with, and only the folder tells them apart.
    for (size_t i = 0; i < std::size(cases); ++i) {
        QDir(dir.path()).mkdir(QString::number(i));
        // Each script is written with read and write for the owner only.
        testing_support::writeByHand(dir.filePath(QStringLiteral("%1/case.sql").arg(i)), cases[i].script, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        files << QStringLiteral("%1/case.sql").arg(i);
    }
    // All cases go through one checker run without an objects list, so only parsing and the EXEC
    // text checks apply, not name resolution.
    const Checked checked = grammarCheck(dir.path(), files);
    // Several cases are written to be refused, so the run as a whole must fail.
    EXPECT_NE(checked.exitCode, 0) << checked.output.toStdString();
    // The output is split into lines once, and each case then picks out its own.
    const QStringList lines = checked.output.split(QLatin1Char('\n'));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The slash makes each prefix exact: "1/" does not match "10/case.sql" or "11/case.sql",
        // so case 1 never collects another case's lines.
        const QString prefix = QStringLiteral("%1/").arg(i);
        QStringList said;
        // The folder prefix is cut off, so what is kept begins with "case.sql:<line>:" as written
        // in the expected parts.
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                said << line.mid(prefix.size());
        // A case with nothing expected must produce no line at all, which means every batch and
        // every text EXEC runs in it parses.
        if (cases[i].said.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
        }
        // Each expected part must appear in the joined lines; cases with several messages, such as
        // the per-line name messages, list one part for each.
        for (const QString &part : cases[i].said)
            EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(part)) << "said:\n" << said.join(QLatin1Char('\n')).toStdString();
        // Parts that must be absent are checked the same way, against the same joined text.
        for (const QString &part : cases[i].notSaid)
            EXPECT_FALSE(said.join(QLatin1Char('\n')).contains(part)) << "said:\n" << said.join(QLatin1Char('\n')).toStdString();
    }
}

// Names resolved as the server resolves them: in the database of the batch's USE section (a text run
// by EXEC in the one in force where it runs, a USE within it lasting for the text), or the one a
// three-part name gives; against the suite's listed objects and what the scripts create there in
// their order. Each case's files run in order, its names its own.
TEST(ServerScriptGrammar, ResolvesEachNameInTheDatabaseItsBatchRunsIn)
{
    // One entry per case: a name for the trace, the scripts run in the listed order as i.a.sql,
    // i.b.sql and so on, and the parts the case's messages must and must not contain.
    const struct {
        const char *name;
        QStringList scripts;  // run in this order
        QStringList said;     // empty: every name resolves; else each part of what the check says
        QStringList notSaid = {};
    } cases[] = {
        {"a trigger made after USE of a database its table is not in",
         {QStringLiteral("USE Billing;\nGO\nIF OBJECT_ID(N'dbo.tbKept0', N'U') IS NULL\n    CREATE TABLE dbo.tbKept0 (IDNum VARCHAR(15) NOT NULL);\nGO\n"
                         "USE Patient_Data;\nGO\nCREATE OR ALTER TRIGGER dbo.trKept0 ON dbo.tbKept0 AFTER INSERT AS\n    THROW 50000, N'no', 1;\nGO\n")},
         {QStringLiteral("0.a.sql:8: the batch from line 8: dbo.tbKept0 is not in Patient_Data (not listed as the suite's, and no script has "
                         "created it there by then; Billing has it)")}},
        {"the same trigger in its table's database, reading another by three-part names",
         {QStringLiteral("USE Billing;\nGO\nCREATE TABLE dbo.tbKept1 (IDNum VARCHAR(15) NOT NULL);\nGO\n"
                         "CREATE OR ALTER TRIGGER dbo.trKept1 ON dbo.tbKept1 AFTER INSERT AS\n"
                         "    IF EXISTS (SELECT 1 FROM inserted i JOIN Patient_Data..tbStay s ON s.IDNum = i.IDNum\n"
                         "                JOIN Patient_Data.dbo.tbStay t ON t.IDNum = i.IDNum)\n        THROW 50000, N'no', 1;\nGO\n")},
         {}},
        {"a three-part name into a database the object is not in",
         {QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER VIEW dbo.vw2 AS SELECT IDNum FROM Patient_Data..tbLedger;\nGO\n")},
         {QStringLiteral("2.a.sql:3: the batch from line 3: Patient_Data..tbLedger is not in Patient_Data (not listed as the suite's, and no "
                         "script has created it there by then; Billing has it)")}},
        {"a name a later script creates, and one an earlier script created",
         {QStringLiteral("USE Billing;\nGO\nCREATE TABLE dbo.tbFirst3 (IDNum VARCHAR(15));\nGO\nCREATE OR ALTER VIEW dbo.vw3 AS SELECT IDNum FROM dbo.tbLater3;\nGO\n"),
          QStringLiteral("USE Billing;\nGO\nCREATE TABLE dbo.tbLater3 (IDNum VARCHAR(15));\nGO\nINSERT INTO dbo.tbFirst3 (IDNum) SELECT IDNum FROM dbo.tbLater3;\n")},
         {QStringLiteral("3.a.sql:5: the batch from line 5: dbo.tbLater3 is not in Billing (not listed as the suite's, and no script has created it there by then)")},
         {QStringLiteral("3.b.sql")}},
        {"texts run by EXEC: in the database where the EXEC stands, a USE within one lasting for it",
         {QStringLiteral("USE Patient_Data;\nGO\nDECLARE @t NVARCHAR(MAX) = N'SELECT IDNum FROM dbo.tbStay;';\n"
                         "EXEC (N'USE Billing; SELECT 1 AS x FROM dbo.tbLedger;');\nEXEC (@t);\nSELECT IDNum FROM dbo.tbStay;\n"
                         "USE Billing;\nEXEC (@t);\nGO\n")},
         {QStringLiteral("4.a.sql:8: the text EXEC runs at line 8 (the batch from line 3), its line 1: dbo.tbStay is not in Billing (not listed as "
                         "the suite's, and no script has created it there by then; Patient_Data has it)")},
         {QStringLiteral("4.a.sql:4:"), QStringLiteral("4.a.sql:5:"), QStringLiteral("4.a.sql:6:")}},
        {"a name before any USE: each script starts in the login's default database",
         {QStringLiteral("USE Billing;\nGO\nSELECT 1 AS x FROM dbo.tbLedger;\n"), QStringLiteral("SELECT 1 AS x FROM dbo.tbLedger;\n")},
         {QStringLiteral("5.b.sql:1: the batch from line 1: dbo.tbLedger is named before any USE (in the login's default database)")},
         {QStringLiteral("5.a.sql")}},
        {"what a batch declares for itself, the server's own objects, a DROP, and a trigger asked after before its script makes it",
         {QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER PROCEDURE dbo.p6 AS\nBEGIN\n    SET NOCOUNT ON;\n"
                         "    DECLARE @v TABLE (IDNum VARCHAR(15));\n    CREATE TABLE #w (IDNum VARCHAR(15));\n"
                         "    WITH c AS (SELECT IDNum FROM dbo.tbLedger)\n    UPDATE l SET IDNum = c.IDNum FROM dbo.tbLedger l JOIN c ON c.IDNum = l.IDNum;\n"
                         "    INSERT INTO @v SELECT IDNum FROM #w;\n    INSERT INTO #w EXEC dbo.Suite_LoadLetters;\n"
                         "    SELECT name FROM sys.objects WHERE object_id = OBJECT_ID(N'dbo.tbLedger') AND COL_LENGTH(N'dbo.tbLedger', N'IDNum') > 0;\n"
                         "    EXEC sp_executesql N'SELECT 1 AS one';\n    DELETE d FROM dbo.tbLedger d WHERE d.IDNum = N'';\nEND;\nGO\n"
                         "DROP TRIGGER IF EXISTS dbo.trGone6;\nIF OBJECT_ID(N'dbo.trLater6', N'TR') IS NOT NULL\n"
                         "    EXEC (N'DISABLE TRIGGER dbo.trLater6 ON dbo.tbLedger;');\nGO\n"),
          QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER TRIGGER dbo.trLater6 ON dbo.tbLedger AFTER DELETE AS\n    SELECT IDNum FROM deleted;\nGO\n")},
         {}},
        {"functions, procedures and grants named in a database they are not in",
         {QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER FUNCTION dbo.fn7 (@id VARCHAR(15)) RETURNS TABLE AS RETURN SELECT IDNum FROM dbo.tbLedger WHERE IDNum = @id;\nGO\n"
                         "USE Patient_Data;\nGO\nCREATE OR ALTER VIEW dbo.vw7 AS SELECT s.IDNum, dbo.fn7Scalar(s.IDNum) AS x FROM dbo.tbStay s CROSS APPLY dbo.fn7(s.IDNum) f;\nGO\n"
                         "GRANT SELECT ON dbo.fn7 TO r7;\nGRANT EXECUTE ON OBJECT::dbo.Suite_LoadLetters TO r7;\nGRANT SELECT ON SCHEMA::dbo TO r7;\n"
                         "EXEC dbo.Suite_LoadLetters;\nIF OBJECT_ID(N'dbo.trNowhere7', N'TR') IS NOT NULL\n    EXEC (N'ENABLE TRIGGER dbo.trNowhere7 ON dbo.tbStay;');\nGO\n")},
         {QStringLiteral("7.a.sql:7: the batch from line 7: dbo.fn7Scalar is not in Patient_Data"),
          QStringLiteral("7.a.sql:7: the batch from line 7: dbo.fn7 is not in Patient_Data (not listed as the suite's, and no script has created it there by then; Billing has it)"),
          QStringLiteral("7.a.sql:9: the batch from line 9: dbo.fn7 is not in Patient_Data"),
          QStringLiteral("7.a.sql:10: the batch from line 9: dbo.Suite_LoadLetters is not in Patient_Data"),
          QStringLiteral("7.a.sql:12: the batch from line 9: dbo.Suite_LoadLetters is not in Patient_Data"),
          QStringLiteral("7.a.sql:14: the text EXEC runs at line 14 (the batch from line 9), its line 1: dbo.trNowhere7 is not in Patient_Data (not listed "
                         "as the suite's, and no script creates it there)")},
         {QStringLiteral("SCHEMA"), QStringLiteral("dbo.tbStay")}},
        {"a trigger made on another database's table by its three-part name",
         {QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER TRIGGER dbo.tr8 ON Patient_Data.dbo.tbStay AFTER INSERT AS\n    THROW 50000, N'no', 1;\nGO\n")},
         {QStringLiteral("8.a.sql:3: the batch from line 3: a trigger is made in its table's database: Patient_Data.dbo.tbStay is not in Billing")}},
    };
    // All of this test's files and the objects list go in one temporary folder, which is the
    // checker's working folder.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The suite's objects in Db..name form, one per line after a # line. The cases read these
    // three as already present: tbLedger and Suite_LoadLetters in Billing, and tbStay in
    // Patient_Data.
    testing_support::writeByHand(dir.filePath(QStringLiteral("objects.txt")),
                                 QStringLiteral("# the suite's\nBilling..tbLedger\nPatient_Data..tbStay\nBilling..Suite_LoadLetters\n"),
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The files go into one list in case order, each case's scripts in their own order, so a
    // case's later script runs after its earlier one.
    QStringList files;
    for (size_t i = 0; i < std::size(cases); ++i)
        for (qsizetype k = 0; k < cases[i].scripts.size(); ++k) {
            // The name is built from the case index and a letter counted from 'a': case 3's second
            // script (k = 1) becomes "3.b.sql", matching the names in the expected messages.
            const QString name = QStringLiteral("%1.%2.sql").arg(i).arg(QChar(char16_t(u'a' + k)));
            // Written with owner-only read and write, as in the parsing test.
            testing_support::writeByHand(dir.filePath(name), cases[i].scripts[k], QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            files << name;
        }
    // One run for every case, with the objects list, so names are resolved against it and against
    // what the files before them create. The names each case creates carry its index (tbKept0,
    // vw3, fn7) so no case leans on another's.
    const Checked checked = grammarCheck(dir.path(), files, QStringLiteral("objects.txt"));
    // Most cases name something missing, so the run must fail.
    EXPECT_NE(checked.exitCode, 0) << checked.output.toStdString();
    // Every case parses: what it says is of its names.
    qsizetype batches = 0;
    // The batch count is summed over every file with the same reader the install test relies on,
    // so the total can be compared with the checker's.
    for (const QString &file : files)
        batches += testing_support::batchesOf(file, testing_support::readText(dir.filePath(file))).size();
    // The parse summary must cover every batch, so any failure the run reports comes from names,
    // not from parsing.
    EXPECT_TRUE(checked.output.contains(QStringLiteral("%1 of %1 batches parse").arg(batches))) << checked.output.toStdString();
    const QStringList lines = checked.output.split(QLatin1Char('\n'));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The prefix is the index and a dot: "5." selects 5.a.sql and 5.b.sql but not another
        // case's files. Lines are kept whole with their file names, because expected parts such as
        // "3.a.sql:5:" name the script within the case.
        const QString prefix = QStringLiteral("%1.").arg(i);
        QStringList said;
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                said << line;
        // A case with nothing expected must produce no line for any of its scripts: every name it
        // uses resolves.
        if (cases[i].said.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
        }
        // Each expected part must appear somewhere in the case's joined lines.
        for (const QString &part : cases[i].said)
            EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(part)) << "said:\n" << said.join(QLatin1Char('\n')).toStdString();
        // Parts that must not appear. Several cases use them to check that a script, or a line
        // that resolves, produces no message.
        for (const QString &part : cases[i].notSaid)
            EXPECT_FALSE(said.join(QLatin1Char('\n')).contains(part)) << "said:\n" << said.join(QLatin1Char('\n')).toStdString();
    }
}
