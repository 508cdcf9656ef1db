// The server's install scripts parsed as SQL Server compiles them, by the T-SQL grammar
// (tools/tsql-grammar): each batch of each script the README runs, in its order, and each text a
// batch builds and runs through EXEC, filled each way the batch fills it.
#include "ReportStatements.h"
#include "ServerScripts.h"
#include "support/ServerDoubles.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Checked {
    int exitCode = -1;
    QString output;
};

// The checker run on files (relative to folder) in the order given; it is built in the build folder
// on its first run.
Checked grammarCheck(const QString &folder, const QStringList &files)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TSQL_GRAMMAR_WORK"), QStringLiteral(TSQL_GRAMMAR_WORK));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TSQL_GRAMMAR_RUN), files);
    if (!process.waitForFinished(-1))
        return {-1, process.errorString()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError())};
}

} // namespace

TEST(ServerScriptGrammar, EveryBatchOfTheInstallAndEveryTextItRunsParses)
{
    const QStringList order = testing_support::installOrder();
    ASSERT_FALSE(order.isEmpty());
    const Checked checked = grammarCheck(testing_support::serverFolder(), order);
    EXPECT_EQ(checked.exitCode, 0) << "refused by the T-SQL grammar:\n" << checked.output.toStdString();
    // The grammar read every batch the scripts' own reader finds, as sqlcmd splits them.
    const auto batches = testing_support::installBatches().size();
    EXPECT_TRUE(checked.output.contains(QStringLiteral("%1 of %1 batches parse").arg(batches))) << checked.output.toStdString();
}

// Every statement of the report definitions as the server is sent it (each bound value a
// parameter), each parsed as a batch of its own.
TEST(ServerScriptGrammar, EveryReportDefinitionsStatementParses)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QStringList files;
    for (QDirIterator it(QStringLiteral(SOURCE_FOLDER "/REPORTS"), {QStringLiteral("*.rpt")}, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        for (const auto &[line, text] : testing_support::reportStatements(testing_support::readText(path), QStringLiteral("@\\1"))) {
            const QString name = QStringLiteral("%1.line%2.sql").arg(QFileInfo(path).completeBaseName()).arg(line);
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
            files << name;
        }
    }
    ASSERT_GT(files.size(), 200);
    files.sort();
    const Checked checked = grammarCheck(folder.path(), files);
    EXPECT_EQ(checked.exitCode, 0) << "refused by the T-SQL grammar:\n" << checked.output.toStdString();
    EXPECT_TRUE(checked.output.contains(QStringLiteral("%1 of %1 batches parse").arg(files.size()))) << checked.output.toStdString();
}

// Batches written wrong and right: what the grammar refuses is named by file, line and batch; a text
// run through EXEC is parsed as the server builds it, each way the batch can fill it.
TEST(ServerScriptGrammar, RefusesWhatTheServerRefusesAndSaysWhere)
{
    const QString trigger = QStringLiteral(
        "DECLARE @kind NVARCHAR(20) = CASE WHEN COL_LENGTH(N'dbo.tbBillHMOCharges', N'Detailed') IS NULL THEN N'0' ELSE N'%1' END;\n"
        "DECLARE @trigger NVARCHAR(MAX) = N'\n"
        "CREATE OR ALTER TRIGGER dbo.trShare ON dbo.tbBillHMOCharges AFTER INSERT\n"
        "AS\n"
        "    SELECT {kind} AS Kind, N''a '''' b'' AS Said FROM inserted;';\n"
        "%2");
    const struct {
        const char *name;
        QString script;
        QStringList said;  // empty: it parses; else each part of what the check says of it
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
    QTemporaryDir dir;
    QStringList files;
    for (size_t i = 0; i < std::size(cases); ++i) {
        QDir(dir.path()).mkdir(QString::number(i));
        testing_support::writeByHand(dir.filePath(QStringLiteral("%1/case.sql").arg(i)), cases[i].script, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        files << QStringLiteral("%1/case.sql").arg(i);
    }
    const Checked checked = grammarCheck(dir.path(), files);
    EXPECT_NE(checked.exitCode, 0) << checked.output.toStdString();
    const QStringList lines = checked.output.split(QLatin1Char('\n'));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QString prefix = QStringLiteral("%1/").arg(i);
        QStringList said;
        for (const QString &line : lines)
            if (line.startsWith(prefix))
                said << line.mid(prefix.size());
        if (cases[i].said.isEmpty()) {
            EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
        }
        for (const QString &part : cases[i].said)
            EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(part)) << "said:\n" << said.join(QLatin1Char('\n')).toStdString();
        for (const QString &part : cases[i].notSaid)
            EXPECT_FALSE(said.join(QLatin1Char('\n')).contains(part)) << "said:\n" << said.join(QLatin1Char('\n')).toStdString();
    }
}
