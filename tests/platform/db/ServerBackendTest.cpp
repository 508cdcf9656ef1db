// The server backend cannot reach a SQL Server here; its own work (rows affected, time-out,
// savepoints, exact values, errors) is exercised through unixODBC with the SQLite ODBC driver, its
// login through FreeTDS against a local listener that reads what the login carries.
#include "platform/db/DbError.h"
#include "platform/db/Connection.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/db/ServerBackend.h"
#include "support/ServerDoubles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QScopeGuard>

#include <gtest/gtest.h>

using db::Statement;
using testing_support::LocalPort;

namespace {

bool odbcDriverInstalled() { return testing_support::odbcDriverInstalled("[SQLite3]"); }

QString handWritten(const QTemporaryDir &dir, const QString &text,
                    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
{
    return testing_support::writeByHand(dir.filePath(QStringLiteral("billing-station.ini")), text, permissions);
}

#define REQUIRE_ODBC_DRIVER()                                                                                          \
    if (!odbcDriverInstalled())                                                                                        \
    GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) or Qt's ODBC plugin (libqt6sql6-odbc) is not installed"

const char *const kEndless = testing_support::kEndlessQuery;

std::unique_ptr<db::ServerBackend> odbcBackend(const QTemporaryDir &dir)
{
    return std::make_unique<db::ServerBackend>(QStringLiteral("DRIVER=SQLite3;Database=%1/odbc.db").arg(dir.path()));
}

} // namespace

TEST(ServerBackend, RunsBoundStatementsThroughOdbc)
{
    REQUIRE_ODBC_DRIVER();
    QTemporaryDir dir;
    auto backend = odbcBackend(dir);
    EXPECT_EQ(backend->dialect(), db::ServerBackend::Dialect::Standard);
    db::Connection conn(std::move(backend));

    conn.execute(Statement("CREATE TABLE tbNote (IDNum VARCHAR(10), Remarks VARCHAR(100), Qty INTEGER)"));
    conn.execute(Statement("INSERT INTO tbNote (IDNum, Remarks, Qty) VALUES (?, ?, ?)").arg("1").arg("it's here").num(3));
    conn.execute(Statement("INSERT INTO tbNote (IDNum, Remarks, Qty) VALUES (?, ?, ?)").arg("2").null().num(4));

    auto rs = conn.execute(Statement("SELECT IDNum, Remarks, Qty FROM tbNote ORDER BY IDNum"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text("remarks"), QStringLiteral("it's here"));
    EXPECT_EQ(rs.value("QTY").toInt(), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("Remarks"));

    conn.beginTrans();
    conn.execute(Statement("DELETE FROM tbNote"));
    conn.rollbackTrans();
    EXPECT_EQ(conn.execute(Statement("SELECT COUNT(*) AS n FROM tbNote")).value("n").toInt(), 2);
    conn.beginTrans();
    conn.execute(Statement("DELETE FROM tbNote WHERE IDNum = ?").arg("2"));
    conn.commitTrans();
    EXPECT_EQ(conn.execute(Statement("SELECT COUNT(*) AS n FROM tbNote")).value("n").toInt(), 1);

    EXPECT_THROW(conn.execute(Statement("SELECT * FROM tbMissing")), db::DbError);
    // The server's words, without the driver's vendor tags.
    EXPECT_TRUE(conn.lastError().contains(QStringLiteral("no such table: tbMissing"))) << conn.lastError().toStdString();
    EXPECT_FALSE(conn.lastError().startsWith(u'[')) << conn.lastError().toStdString();
}

TEST(ServerBackend, CountsTheRowsAStatementAffected)
{
    REQUIRE_ODBC_DRIVER();
    QTemporaryDir dir;
    auto b = odbcBackend(dir);
    b->execute(Statement("CREATE TABLE tbBill (IDNum VARCHAR(10), Closed INTEGER)"));
    b->execute(Statement("INSERT INTO tbBill (IDNum, Closed) VALUES ('1', 0), ('2', 0), ('3', 1)"));

    EXPECT_EQ(b->execute(Statement("UPDATE tbBill SET Closed = 1 WHERE Closed = ?").num(0)).recordsAffected(), 2);
    EXPECT_EQ(b->execute(Statement("UPDATE tbBill SET Closed = 1 WHERE IDNum = ? AND Closed = 0").arg("1")).recordsAffected(), 0);
    EXPECT_EQ(b->execute(Statement("DELETE FROM tbBill WHERE IDNum = ?").arg("3")).recordsAffected(), 1);
    // (The SQLite driver takes one statement a call, so the counts of a batch's statements, added up
    // as they come, are not shown here.)
}

TEST(ServerBackend, AStatementPastTheCommandTimeoutStopsWithTheServersMessage)
{
    REQUIRE_ODBC_DRIVER();
    QTemporaryDir dir;
    auto b = odbcBackend(dir);
    b->setCommandTimeout(1);
    QElapsedTimer clock;
    clock.start();
    try {
        b->execute(Statement(kEndless));
        FAIL() << "the statement ran to its end";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Query timeout expired"));
    }
    EXPECT_LT(clock.elapsed(), 20000);
    // The connection serves the next statement.
    EXPECT_EQ(b->execute(Statement("SELECT 2 AS n")).value("n").toInt(), 2);
}

// A long read (a report being filled): no time-out, the waiting handler called while the
// statement runs, and the statement cancelled when it says so; a statement's own error still comes.
TEST(ServerBackend, ALongReadIsHeardWhileItRunsAndStopsWhenCancelled)
{
    REQUIRE_ODBC_DRIVER();
    QTemporaryDir dir;
    db::Connection conn(odbcBackend(dir));
    conn.setCommandTimeout(1);
    {
        int calls = 0;
        QString innerRead;  // what a read begun while this one waits met
        const db::Connection::LongRead longRead(conn, [&] {
            if (++calls == 2) {
                try {
                    const db::Connection::LongRead inner(conn);
                    innerRead = QStringLiteral("begun");
                } catch (const db::DbError &e) {
                    innerRead = e.description();
                }
            }
            return calls < 20;
        });
        try {
            conn.execute(Statement(kEndless));
            FAIL() << "the statement ran to its end";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description(), db::kCancelledText);
        }
        EXPECT_EQ(calls, 20);
        // Refused at once, as a statement sent then is: it would wait behind the running one.
        EXPECT_TRUE(innerRead.contains(QStringLiteral("busy reading a report"))) << innerRead.toStdString();
        EXPECT_THROW(conn.execute(Statement("SELECT * FROM tbMissing")), db::DbError);
        EXPECT_TRUE(conn.lastError().contains(QStringLiteral("no such table: tbMissing"))) << conn.lastError().toStdString();
        EXPECT_EQ(conn.execute(Statement("SELECT 3 AS n")).value("n").toInt(), 3);
    }
    EXPECT_EQ(conn.commandTimeout(), 1);
    EXPECT_EQ(conn.execute(Statement("SELECT 2 AS n")).value("n").toInt(), 2);
}

TEST(ServerBackend, NestedSavepointsUndoOnlyTheirOwnWork)
{
    REQUIRE_ODBC_DRIVER();
    QTemporaryDir dir;
    db::Connection conn(odbcBackend(dir));
    conn.execute(Statement("CREATE TABLE tbNote (IDNum VARCHAR(10))"));
    conn.beginTrans();
    conn.execute(Statement("INSERT INTO tbNote (IDNum) VALUES ('outer')"));
    conn.beginTrans();
    conn.execute(Statement("INSERT INTO tbNote (IDNum) VALUES ('middle')"));
    conn.beginTrans();
    conn.execute(Statement("INSERT INTO tbNote (IDNum) VALUES ('inner')"));
    conn.rollbackTrans();
    conn.commitTrans();
    conn.beginTrans();
    conn.execute(Statement("INSERT INTO tbNote (IDNum) VALUES ('undone')"));
    conn.rollbackTrans();
    conn.commitTrans();
    auto rs = conn.execute(Statement("SELECT IDNum FROM tbNote ORDER BY IDNum"));
    QStringList kept;
    for (; !rs.eof(); rs.moveNext())
        kept << rs.text("IDNum");
    EXPECT_EQ(kept, QStringList({"middle", "outer"}));
}

TEST(ServerBackend, AmountsAndDatesTravelExactly)
{
    REQUIRE_ODBC_DRIVER();
    QTemporaryDir dir;
    auto b = odbcBackend(dir);
    b->execute(Statement("CREATE TABLE tbLine (Amount VARCHAR(40), Stamp DATETIME)"));
    // More digits than a double holds: bound as a double it would come back as 1234567890123.46.
    const db::Money amount = *db::Money::parse(QStringLiteral("1234567890123.4567"));
    b->execute(Statement("INSERT INTO tbLine (Amount, Stamp) VALUES (?, ?)").num(amount).value(db::SqlValue::date(QDate(2026, 3, 1))));
    auto rs = b->execute(Statement("SELECT Amount, Stamp FROM tbLine"));
    EXPECT_EQ(rs.text("Amount"), QStringLiteral("1234567890123.4567"));
    EXPECT_EQ(rs.money("Amount"), amount);
    EXPECT_EQ(rs.value("Stamp").toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
}

TEST(ServerBackend, AmountsReachTheServerAsDecimalsAndProcedureArgumentsAsWritten)
{
    using D = db::ServerBackend::Dialect;
    const db::Money m = db::Money::fromInt(12);
    const struct {
        Statement statement;
        D dialect;
        const char *sent;
    } cases[] = {
        {Statement("select ? as Amount, ? as IDNum").num(m).arg("1"), D::SqlServer, "select CAST(? AS DECIMAL(19,4)) as Amount, ? as IDNum"},
        {Statement("Update Billing..tbBill Set Due = Due - ? Where IDNum = ?").num(m).arg("1"), D::SqlServer,
         "Update Billing..tbBill Set Due = Due - CAST(? AS DECIMAL(19,4)) Where IDNum = ?"},
        // A procedure's parameter gives the argument its type; EXEC takes no expression.
        {Statement("exec Billing..sp_PARS_SaveCharges ?, ?").arg("I").num(m), D::SqlServer, "exec Billing..sp_PARS_SaveCharges ?, ?"},
        {Statement("Billing..sp_Billing_Adjust ?, ?").arg("1").num(m), D::SqlServer, "Billing..sp_Billing_Adjust ?, ?"},
        {Statement("update t set a = ?; exec p ?").num(m).num(m), D::SqlServer, "update t set a = CAST(? AS DECIMAL(19,4)); exec p ?"},
        {Statement("select ? as Amount").num(m), D::Standard, "select ? as Amount"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::ServerBackend::sentText(c.statement, c.dialect), QString::fromUtf8(c.sent)) << c.sent;

    // Bound values: the amount as its exact decimal text, a date typed, whatever the server's language.
    EXPECT_EQ(db::SqlValue::amount(*db::Money::parse(QStringLiteral("0.0001"))).toVariant(), QVariant(QStringLiteral("0.0001")));
    EXPECT_EQ(db::SqlValue::date(QDate(2026, 3, 1)).toVariant(), QVariant(QDate(2026, 3, 1)));
    EXPECT_EQ(db::SqlValue::date(QDate(2026, 3, 1)).render(), QStringLiteral("'2026-03-01'"));
}

// The signed-in user's connection on the server: a statement that would write the hospital's tables
// outside the gate and outside an UngatedWrites is refused before it is sent, in the gate's words,
// whether the write is the text's own or that of a procedure it calls (read from the procedure's
// embedded twin). Reads, read-only procedures, gated saves and ungated writes reach the server.
TEST(ServerBackend, TheSignedInConnectionSendsNoWriteThatSkippedTheGate)
{
    REQUIRE_ODBC_DRIVER();
    db::Connection::setWriteWatch({});  // as in a normal run: no test's statement is its set-up
    QTemporaryDir dir;
    db::Connection conn(odbcBackend(dir));
    conn.execute(Statement("CREATE TABLE tbNote (IDNum VARCHAR(10), Remarks VARCHAR(100))"));
    conn.execute(Statement("INSERT INTO tbNote (IDNum, Remarks) VALUES ('1', 'before')"));
    const auto gateWords = [](const QString &table) { return QStringLiteral("Not allowed: the program tried to change %1.").arg(table); };
    conn.requireGate(gateWords);
    const auto remarks = [&] {
        QStringList out;
        for (auto rs = conn.execute(Statement("SELECT Remarks FROM tbNote ORDER BY Remarks")); !rs.eof(); rs.moveNext())
            out << rs.text("Remarks");
        return out.join(u'|');
    };
    // What the driver answers to a text it was sent: the SQLite driver reads no procedure call.
    const auto answer = [&](const Statement &statement) {
        try {
            conn.execute(statement);
            return QStringLiteral("done");
        } catch (const db::DbError &e) {
            return e.description();
        }
    };
    const Statement update = Statement("UPDATE tbNote SET Remarks = ? WHERE IDNum = ?").arg("skipped").arg("1");

    const struct {
        const char *what;
        Statement statement;
        QString refusal;
    } refused[] = {
        {"an update", update, gateWords(QStringLiteral("tbNote"))},
        {"an insert", Statement("INSERT INTO tbNote (IDNum, Remarks) VALUES ('2', 'skipped')"), gateWords(QStringLiteral("tbNote"))},
        {"a procedure that writes", Statement("Billing..sp_PARS_SaveCharges ?, ?").arg("I").arg("1"),
         gateWords(QStringLiteral("tbBillDailyBill"))},
        {"a procedure without a twin", Statement("exec Billing..sp_NoSuchProcedure ?").arg("1"), gateWords(QStringLiteral("Billing..sp_NoSuchProcedure"))},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(answer(r.statement), r.refusal);
        // Inside a transaction the gate did not open: refused, and the transaction goes on.
        conn.beginTrans();
        EXPECT_EQ(answer(r.statement), r.refusal);
        EXPECT_EQ(conn.transactionDepth(), 1);
        conn.commitTrans();
        EXPECT_EQ(remarks(), QStringLiteral("before"));
    }

    // Sent: a read, a procedure that only reads, and the same writes inside the gate or ungated.
    EXPECT_EQ(answer(Statement("SELECT Remarks FROM tbNote WHERE IDNum = ?").arg("1")), QStringLiteral("done"));
    const QString readOnly = answer(Statement("Billing..sp_Search_PCSO_Certificate ?, ?").arg("").arg("1"));
    EXPECT_TRUE(readOnly.contains(QLatin1String("syntax error"))) << readOnly.toStdString();
    conn.beginTrans();
    conn.markGatePassed();
    EXPECT_EQ(answer(update), QStringLiteral("done"));
    const QString gatedCall = answer(Statement("Billing..sp_PARS_SaveCharges ?, ?").arg("I").arg("1"));
    EXPECT_TRUE(gatedCall.contains(QLatin1String("syntax error"))) << gatedCall.toStdString();
    conn.commitTrans();
    EXPECT_EQ(remarks(), QStringLiteral("skipped"));
    {
        const db::Connection::UngatedWrites loginLog(conn);
        EXPECT_EQ(answer(Statement("INSERT INTO tbNote (IDNum, Remarks) VALUES ('2', 'logged in')")), QStringLiteral("done"));
    }
    EXPECT_EQ(remarks(), QStringLiteral("logged in|skipped"));
    // The gate's mark ends with its transaction.
    EXPECT_EQ(answer(update), gateWords(QStringLiteral("tbNote")));

    // Another station's connection is no signed-in user's.
    db::Connection station(odbcBackend(dir));
    station.execute(Statement("UPDATE tbNote SET Remarks = 'elsewhere' WHERE IDNum = '1'"));
    EXPECT_EQ(remarks(), QStringLiteral("elsewhere|logged in"));
}

TEST(ServerBackend, UnreachableServerIsAnError)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        GTEST_SKIP() << "Qt's ODBC plugin is not installed";
    EXPECT_THROW(db::ServerBackend(QStringLiteral("DRIVER={NoSuchDriver};SERVER=nowhere")), db::DbError);
}

// The README's lines, typed into the settings file by hand: the connection string reaches the
// program whole, quoted or not, whatever the line endings and the case of the keys.
TEST(ServerSettings, AConnectionStringWrittenByHandIsReadWhole)
{
    QTemporaryDir dir;
    // A DSN as the README defines one, under a name no other test reads (the driver manager keeps
    // what it read of a section a while, whichever odbc.ini it came from): messages name the
    // server behind it.
    QFile odbcIni(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(odbcIni.open(QIODevice::WriteOnly));
    odbcIni.write("[BillingSettingsDsn]\nDriver = FreeTDS\nServer = sqlserver.hospital.local\nPort = 1433\nTDS_Version = 7.4\n");
    odbcIni.close();
    const QByteArray before = qgetenv("ODBCINI");
    qputenv("ODBCINI", odbcIni.fileName().toUtf8());
    const QString behind = QStringLiteral(" (server sqlserver.hospital.local, port 1433)");
    const QString readme = QStringLiteral("DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=1433;TDS_Version=7.4;ClientCharset=UTF-8");
    const struct {
        QString file;
        QString connection;
        int loginTimeout;
        QString shown;  // the connection string in messages: each password masked whole, as the driver reads it
    } cases[] = {
        {QStringLiteral("[Database]\nBackend=server\nConnectionString=") + readme + QLatin1Char('\n'), readme, 15, readme},
        {QStringLiteral("[Database]\nBackend=server\nConnectionString=\"") + readme + QStringLiteral("\"\nLoginTimeout=4\n"), readme, 4, readme},
        {QStringLiteral("; the suite's SQL Server\r\n[database]\r\nbackend = server   ; not embedded\r\n"
                        "connectionstring = DSN=BillingSettingsDsn;UID=billing;PWD={s3;cret}\r\n"),
         QStringLiteral("DSN=BillingSettingsDsn;UID=billing;PWD={s3;cret}"), 15, QStringLiteral("DSN=BillingSettingsDsn;UID=billing;PWD=****") + behind},
        {QStringLiteral("[Database]\nBackend=server\nConnectionString=DRIVER=FreeTDS;SERVER=sql\\BILLING;PORT=1433\n"),
         QStringLiteral("DRIVER=FreeTDS;SERVER=sql\\BILLING;PORT=1433"), 15, QStringLiteral("DRIVER=FreeTDS;SERVER=sql\\BILLING;PORT=1433")},
        {QStringLiteral("[Database]\nBackend=server\nConnectionString=\"DSN=BillingSettingsDsn;PWD={a\\\"b};SERVER=sql\\BILLING\"  ; quoted\n"),
         QStringLiteral("DSN=BillingSettingsDsn;PWD={a\"b};SERVER=sql\\BILLING"), 15, QStringLiteral("DSN=BillingSettingsDsn;PWD=****;SERVER=sql\\BILLING")},
        {QStringLiteral("[Database]\nBackend=server\nConnectionString=DSN=BillingSettingsDsn;PWD={ab{c;d};UID=billing\n"),
         QStringLiteral("DSN=BillingSettingsDsn;PWD={ab{c;d};UID=billing"), 15, QStringLiteral("DSN=BillingSettingsDsn;PWD=****;UID=billing") + behind},
        {QStringLiteral("[Database]\nBackend=server\nConnectionString=DRIVER=FreeTDS;pwd={=#ñ;};uid=b\n"),
         QStringLiteral("DRIVER=FreeTDS;pwd={=#ñ;};uid=b"), 15, QStringLiteral("DRIVER=FreeTDS;pwd=****;uid=b")},
        {QStringLiteral("[Database]\nBackend=server\nConnectionString=DSN=BillingSettingsDsn;UID=billing;PWD=\n"),
         QStringLiteral("DSN=BillingSettingsDsn;UID=billing;PWD="), 15, QStringLiteral("DSN=BillingSettingsDsn;UID=billing;PWD=****") + behind},
        // Where an unbraced password was meant to end cannot be told: nothing after its '=' is shown.
        {QStringLiteral("[Database]\nBackend=server\nConnectionString=DSN=BillingSettingsDsn;UID=billing;PWD=se;cr=et9\n"),
         QStringLiteral("DSN=BillingSettingsDsn;UID=billing;PWD=se;cr=et9"), 15, QStringLiteral("DSN=BillingSettingsDsn;UID=billing;PWD=****") + behind},
    };
    for (const auto &c : cases) {
        const db::DatabaseSettings s = db::DatabaseSettings::load(handWritten(dir, c.file));
        EXPECT_EQ(s.backend, db::DatabaseSettings::Backend::Server) << c.file.toStdString();
        EXPECT_EQ(s.connectionString, c.connection) << c.file.toStdString();
        EXPECT_EQ(s.loginTimeout, c.loginTimeout) << c.file.toStdString();
        EXPECT_TRUE(s.describe().contains(QStringLiteral("server backend with ") + c.shown + QStringLiteral(", from"))) << s.describe().toStdString();
    }
    if (before.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", before);
    // Each password key is masked whole in the messages that refuse a string, however it is written.
    EXPECT_EQ(db::maskedConnectionString(QStringLiteral("DRIVER=FreeTDS;password ={=#ñ;};uid=b;Pwd=x=y#")),
              QStringLiteral("DRIVER=FreeTDS;password =****;uid=b;Pwd=****"));
    EXPECT_EQ(db::maskedConnectionString(QStringLiteral("DRIVER=FreeTDS;Pwd= se;cr=et9;PWD={a;b};SERVER=h")), QStringLiteral("DRIVER=FreeTDS;Pwd= ****"));

    // A ';' in an unbraced password ends it where the driver reads it: refused, saying to put the
    // password in braces, and no part of it shown.
    for (const char *split : {"DSN=HospitalSQL;UID=billing;PWD=se;cret", "DSN=HospitalSQL;PWD=se;cret;UID=billing",
                              "DRIVER=FreeTDS;PWD=se;cret ;SERVER=h"}) {
        const QString path = handWritten(dir, QStringLiteral("[Database]\nBackend=server\nConnectionString=%1\n").arg(QLatin1String(split)));
        try {
            db::DatabaseSettings::load(path);
            ADD_FAILURE() << split << " was taken";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(path))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("between braces"))) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("cret"))) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("se;"))) << e.description().toStdString();
        }
    }

    // A login time-out that is no number of seconds is refused, saying how to write it.
    for (const char *bad : {"LoginTimeout=soon", "LoginTimeout=0", "LoginTimeout=-5"}) {
        const QString path = handWritten(dir, QStringLiteral("[Database]\nBackend=server\nConnectionString=DSN=HospitalSQL\n") + QLatin1String(bad));
        try {
            db::DatabaseSettings::load(path);
            ADD_FAILURE() << bad << " was taken";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(path))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QLatin1String(bad))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("LoginTimeout=15"))) << e.description().toStdString();
        }
    }
}

TEST(ServerSettings, AFolderSettingMissingOrWrongIsNamedForWhatItIs)
{
    QTemporaryDir dir, data;
    // The default folder of this run does not exist.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.filePath(QStringLiteral("none")).toUtf8());
    const auto restore = qScopeGuard([&] { before.isNull() ? qunsetenv("XDG_DATA_HOME") : qputenv("XDG_DATA_HOME", before); });
    const auto refusal = [&](const QString &text) {
        try {
            db::DatabaseSettings::load(handWritten(dir, text));
        } catch (const db::DbError &e) {
            return e.description();
        }
        return QStringLiteral("<taken>");
    };
    QFile file(dir.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString longFolder(1024 * 1024, QLatin1Char('x'));
    const struct {
        const char *name;
        QString text, says, notSaid;
    } cases[] = {
        {"an empty file", QString(), QStringLiteral("holds no [Database] settings"), QStringLiteral("named by")},
        {"garbage", QStringLiteral("\x01\x02 not settings at all\n"), QStringLiteral("holds no [Database] settings"), QStringLiteral("named by")},
        {"no folder", QStringLiteral("[Database]\nBackend=embedded\n"), QStringLiteral("names no database folder"), QStringLiteral("named by")},
        {"a file for the folder", QStringLiteral("[Database]\nFolder=a-file\n"), QStringLiteral("is a file, not a folder"), QStringLiteral("does not exist")},
        {"a 1 MB folder", QStringLiteral("[Database]\nFolder=") + longFolder + QLatin1Char('\n'),
         QStringLiteral(" characters) named by the settings file"), longFolder.left(1000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString said = refusal(c.text);
        EXPECT_TRUE(said.contains(c.says)) << said.left(500).toStdString();
        EXPECT_FALSE(said.contains(c.notSaid)) << said.left(500).toStdString();
        EXPECT_LT(said.size(), 2000);
    }
}

TEST(ServerSettings, APasswordOthersCanReadIsWarnedAboutInAFileWrittenByHand)
{
    QTemporaryDir dir;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const struct {
        const char *connection;
        QFileDevice::Permissions permissions;
        bool warned;
    } cases[] = {
        {"DSN=HospitalSQL;UID=billing;PWD=secret", owner | QFileDevice::ReadOther, true},
        {"\"DSN=HospitalSQL;UID=billing;PWD=secret\"", owner | QFileDevice::ReadOther, true},
        {"DRIVER=FreeTDS;SERVER=h;pwd=secret", owner | QFileDevice::ReadGroup, true},
        {"DSN=HospitalSQL;UID=billing;PWD=secret", owner, false},
        {"DSN=HospitalSQL;Trusted_Connection=yes", owner | QFileDevice::ReadOther, false},
    };
    for (const auto &c : cases) {
        const QString path = handWritten(dir, QStringLiteral("[Database]\nBackend=server\nConnectionString=%1\n").arg(QLatin1String(c.connection)),
                                         c.permissions);
        const db::DatabaseSettings s = db::DatabaseSettings::load(path);
        EXPECT_EQ(s.warning.contains(QDir::toNativeSeparators(path)), c.warned) << c.connection;
        EXPECT_FALSE(s.warning.contains(QStringLiteral("secret")));
        EXPECT_FALSE(s.describe().contains(QStringLiteral("secret"))) << s.describe().toStdString();
    }
}

// Both forms the README shows reach the driver as written: a DSN defined in odbc.ini, with the
// login after it, and a whole DRIVER= string, each typed into the settings file by hand.
TEST(ServerBackend, BothFormsOfTheReadmeReachTheDriverAsWritten)
{
    REQUIRE_ODBC_DRIVER();
    QTemporaryDir dir;
    QFile odbcIni(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(odbcIni.open(QIODevice::WriteOnly));
    odbcIni.write(QStringLiteral("[BillingTestDsn]\nDriver = SQLite3\nDatabase = %1\n").arg(dir.filePath(QStringLiteral("dsn.db"))).toUtf8());
    odbcIni.close();
    const QByteArray before = qgetenv("ODBCINI");
    qputenv("ODBCINI", odbcIni.fileName().toUtf8());
    const struct {
        QString connection;
        const char *file;  // the database the string names
    } cases[] = {
        {QStringLiteral("DSN=BillingTestDsn;UID=billing;PWD=s3cret"), "dsn.db"},
        {QStringLiteral("DRIVER=SQLite3;Database=%1;Timeout=2000").arg(dir.filePath(QStringLiteral("driver.db"))), "driver.db"},
    };
    for (const auto &c : cases) {
        const QString path = handWritten(dir, QStringLiteral("[Database]\nBackend=server\nConnectionString=") + c.connection + QLatin1Char('\n'));
        try {
            const auto conn = db::Connection::open(db::DatabaseSettings::load(path));
            conn->execute(Statement("CREATE TABLE tbReached (IDNum VARCHAR(10))"));
            EXPECT_EQ(conn->connectionString(), c.connection);
        } catch (const db::DbError &e) {
            ADD_FAILURE() << c.connection.toStdString() << ": " << e.description().toStdString();
        }
        EXPECT_GT(QFileInfo(dir.filePath(QLatin1String(c.file))).size(), 0) << c.connection.toStdString();
    }
    if (before.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", before);

    // What Qt's driver is handed for it to pass each string on unchanged (it writes "DSN=" before a
    // string naming no DRIVER= or SERVER=, "FILEDSN=" before one holding ".dsn"), ending with one ';'
    // (Qt counts the terminating NUL in the length it gives the driver).
    const struct {
        const char *written;
        const char *given;
    } handed[] = {
        {"DSN=HospitalSQL", "HospitalSQL;"},
        {"DSN=HospitalSQL;UID=billing;PWD=x", "HospitalSQL;UID=billing;PWD=x;"},
        {"DSN=HospitalSQL;UID=billing;PWD=x;", "HospitalSQL;UID=billing;PWD=x;"},
        {"UID=billing;DSN=HospitalSQL", "HospitalSQL;UID=billing;"},
        {"DSN=HospitalSQL;SERVER=sql2", "DSN=HospitalSQL;SERVER=sql2;"},
        {"DRIVER=FreeTDS;SERVER=10.0.0.5;PORT=1433", "DRIVER=FreeTDS;SERVER=10.0.0.5;PORT=1433;"},
        {"FILEDSN=/etc/billing.dsn;PWD={a;b}", "/etc/billing.dsn;PWD={a;b};"},
        {"HospitalSQL", "HospitalSQL;"},
        {"DRIVER=FreeTDS;SERVER=sql.dsn.local", ""},
    };
    for (const auto &h : handed)
        EXPECT_EQ(db::ServerBackend::qtDatabaseName(QString::fromLatin1(h.written)), QString::fromLatin1(h.given)) << h.written;
    try {
        db::ServerBackend refused(QStringLiteral("DRIVER=FreeTDS;SERVER=sql.dsn.local"));
        ADD_FAILURE() << "a string the driver would be handed changed was opened";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("DSN=name"))) << e.description().toStdString();
    }
}

// A server that takes the connection and never answers ends at the login time-out; a closed port
// is refused at once. A named instance (SERVER=host\\instance, in the string or a DSN's entry) is
// looked up within the login time-out too: a Browser that never answers, none at all, or one that
// names a port, which the connection then reaches (and which never answers). The clerk reads the
// words, not the driver's tags, one driver message a line.
TEST(ServerBackend, ASilentServerEndsAtTheLoginTimeoutWithAMessage)
{
    using testing_support::LocalBrowser;
    if (!testing_support::odbcDriverInstalled("[FreeTDS]"))
        GTEST_SKIP() << "the FreeTDS ODBC driver (tdsodbc) is not installed";
    QTemporaryDir dir;
    const LocalPort silent(true);
    const LocalPort closed(false);
    const LocalBrowser silentBrowser(LocalBrowser::Kind::Silent);
    const LocalBrowser noBrowser(LocalBrowser::Kind::Absent);
    ASSERT_GT(silent.port, 0);
    ASSERT_GT(closed.port, 0);
    ASSERT_FALSE(silentBrowser.host.isEmpty());
    // The instance's own port, on the answering Browser's host, takes the connection and never answers.
    LocalBrowser answering(LocalBrowser::Kind::Answering);
    const LocalPort instancePort(true, answering.address);
    ASSERT_GT(instancePort.port, 0);
    answering.tcpPort = instancePort.port;
    // A port a DSN's entry gives beside its instance, on the same host.
    const LocalPort dsnPort(true, answering.address);
    ASSERT_GT(dsnPort.port, 0);
    QFile odbcIni(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(odbcIni.open(QIODevice::WriteOnly));
    odbcIni.write(QStringLiteral("[BillingSilentDsn]\nDriver = FreeTDS\nServer = %1\\BILLING\nTDS_Version = 7.4\n"
                                 "[BillingInstanceDsn]\nDriver = FreeTDS\nServer = %2\\BILLING\nTDS_Version = 7.4\n"
                                 "[BillingInstancePortDsn]\nDriver = FreeTDS\nServer = %2\\BILLING\nPort = %3\nTDS_Version = 7.4\n")
                      .arg(silentBrowser.host, answering.host)
                      .arg(dsnPort.port)
                      .toUtf8());
    odbcIni.close();
    const QByteArray before = qgetenv("ODBCINI");
    qputenv("ODBCINI", odbcIni.fileName().toUtf8());

    const QString tds = QStringLiteral("DRIVER=FreeTDS;TDS_Version=7.4;UID=billing;PWD=s3cret;");
    const struct {
        QString connection;
        QStringList said;
        const LocalPort *reached = nullptr;  // the port the connection must have reached
    } cases[] = {
        {tds + QStringLiteral("SERVER=127.0.0.1;PORT=%1").arg(silent.port), {QStringLiteral("did not answer within 1 second")}},
        {tds + QStringLiteral("SERVER=127.0.0.1;PORT=%1").arg(closed.port),
         {QStringLiteral("Unable to connect to data source\nUnable to connect: Adaptive Server is unavailable or does not exist")}},
        {tds + QStringLiteral("SERVER=%1\\BILLING").arg(silentBrowser.host),
         {QStringLiteral("The database server %1 or its instance BILLING did not answer within 1 second").arg(silentBrowser.host)}},
        {QStringLiteral("DSN=BillingSilentDsn;UID=billing;PWD=s3cret"),
         {QStringLiteral("The database server %1 or its instance BILLING did not answer within 1 second").arg(silentBrowser.host)}},
        {tds + QStringLiteral("SERVER=%1\\BILLING").arg(noBrowser.host),
         {QStringLiteral("The database server %1 has no SQL Server Browser answering for its instance BILLING").arg(noBrowser.host)}},
        {tds + QStringLiteral("SERVER=%1\\BILLING").arg(answering.host),
         {QStringLiteral("The database server did not answer within 1 second")}, &instancePort},
        {QStringLiteral("DSN=BillingInstanceDsn;UID=billing;PWD=s3cret"),
         {QStringLiteral("The database server did not answer within 1 second")}, &instancePort},
        {QStringLiteral("DSN=BillingInstancePortDsn;UID=billing;PWD=s3cret"),
         {QStringLiteral("The database server did not answer within 1 second")}, &dsnPort},
    };
    for (const auto &c : cases) {
        const QString path = handWritten(dir, QStringLiteral("[Database]\nBackend=server\nLoginTimeout=1\nConnectionString=%1\n").arg(c.connection));
        instancePort.takeConnections();
        dsnPort.takeConnections();
        try {
            db::Connection::open(db::DatabaseSettings::load(path));
            ADD_FAILURE() << c.connection.toStdString() << " let the program in";
        } catch (const db::DbError &e) {
            for (const QString &said : c.said)
                EXPECT_TRUE(e.description().contains(said)) << c.connection.toStdString() << "\n" << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QLatin1Char('['))) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("s3cret")));
        }
        if (c.reached) {
            EXPECT_GT(c.reached->takeConnections(), 0) << c.connection.toStdString() << " never reached the instance's port";
        }
    }
    if (before.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", before);
}

// Each settings form of the README, typed into the settings file, against a server that reads the
// login FreeTDS sends it: the user, password and database arrive exactly as written (no character
// added to the last attribute, braces read as the driver reads them), the server's refusal reaches
// the clerk in its own words. A form the driver would read otherwise is refused before any login,
// its password not shown.
TEST(ServerLogin, EachFormOfTheReadmeReachesTheServerAsWritten)
{
    using testing_support::LocalBrowser;
    using testing_support::LocalTdsServer;
    if (!testing_support::odbcDriverInstalled("[FreeTDS]"))
        GTEST_SKIP() << "the FreeTDS ODBC driver (tdsodbc) is not installed";
    QTemporaryDir dir;
    LocalTdsServer server;
    ASSERT_GT(server.port, 0);
    // A named instance, its port looked up through the Browser of its host.
    LocalBrowser browser(LocalBrowser::Kind::Answering);
    ASSERT_FALSE(browser.host.isEmpty());
    LocalTdsServer instance(browser.address);
    ASSERT_GT(instance.port, 0);
    browser.tcpPort = instance.port;
    QFile odbcIni(dir.filePath(QStringLiteral("odbc.ini")));
    ASSERT_TRUE(odbcIni.open(QIODevice::WriteOnly));
    odbcIni.write(QStringLiteral("[BillingLoginDsn]\nDriver = FreeTDS\nServer = 127.0.0.1\nPort = %1\nTDS_Version = 7.4\nClientCharset = UTF-8\n"
                                 "[BillingLoginInstanceDsn]\nDriver = FreeTDS\nServer = %2\\BILLING\nTDS_Version = 7.4\nClientCharset = UTF-8\n")
                      .arg(server.port)
                      .arg(browser.host)
                      .toUtf8());
    odbcIni.close();
    const QByteArray before = qgetenv("ODBCINI");
    qputenv("ODBCINI", odbcIni.fileName().toUtf8());

    const QString dsn = QStringLiteral("DSN=BillingLoginDsn");
    const QString whole = QStringLiteral("DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=%1;TDS_Version=7.4;ClientCharset=UTF-8").arg(server.port);
    const QString named = QStringLiteral("DRIVER=FreeTDS;SERVER=%1\\BILLING;TDS_Version=7.4;ClientCharset=UTF-8").arg(browser.host);
    struct Arrival {
        QString user;
        QString password;
        QString database;
    };
    const struct {
        QString connection;
        Arrival arrives;
        LocalTdsServer *at = nullptr;   // the server that reads it; none: refused before any login
        QString refused = {};
    } cases[] = {
        {dsn + QStringLiteral(";UID=billing;PWD=secret"), {QStringLiteral("billing"), QStringLiteral("secret"), {}}, &server},
        {dsn + QStringLiteral(";PWD=secret;UID=billing"), {QStringLiteral("billing"), QStringLiteral("secret"), {}}, &server},
        {dsn + QStringLiteral(";UID=billing;PWD=secret;DATABASE=Billing"), {QStringLiteral("billing"), QStringLiteral("secret"), QStringLiteral("Billing")}, &server},
        {dsn + QStringLiteral(";UID=billing;PWD=secret;"), {QStringLiteral("billing"), QStringLiteral("secret"), {}}, &server},
        {whole + QStringLiteral(";UID=billing;PWD=plain9"), {QStringLiteral("billing"), QStringLiteral("plain9"), {}}, &server},
        {whole + QStringLiteral(";DATABASE=Billing;UID=cajero;PWD=se\u00f1or=9"), {QStringLiteral("cajero"), QStringLiteral("se\u00f1or=9"), QStringLiteral("Billing")}, &server},
        {dsn + QStringLiteral(";UID=billing;PWD={se;cret}"), {QStringLiteral("billing"), QStringLiteral("se;cret"), {}}, &server},
        {dsn + QStringLiteral(";PWD={se;cret};UID=billing"), {QStringLiteral("billing"), QStringLiteral("se;cret"), {}}, &server},
        {whole + QStringLiteral(";UID=billing;PWD={ a=b;c };DATABASE={Billing}"), {QStringLiteral("billing"), QStringLiteral(" a=b;c "), QStringLiteral("Billing")}, &server},
        {named + QStringLiteral(";UID=billing;PWD=s3cret;DATABASE=Billing"), {QStringLiteral("billing"), QStringLiteral("s3cret"), QStringLiteral("Billing")}, &instance},
        {QStringLiteral("DSN=BillingLoginInstanceDsn;UID=billing;PWD=s3cret"), {QStringLiteral("billing"), QStringLiteral("s3cret"), {}}, &instance},
        // FreeTDS reads no "}}" as '}', nor a brace after blanks, nor on past a '}' followed by blanks.
        {dsn + QStringLiteral(";UID=billing;PWD={se}}cret}"), {}, nullptr, QStringLiteral("PWD= holds a '}' inside its braces")},
        {dsn + QStringLiteral(";UID=billing;PWD={Zq}X;Y}"), {}, nullptr, QStringLiteral("PWD= holds a '}' inside its braces")},
        {dsn + QStringLiteral(";UID=billing;PWD= {se;cret}"), {}, nullptr, QStringLiteral("PWD= has blanks before its '{'")},
        {dsn + QStringLiteral(";PWD={se;cret} ;UID=billing"), {}, nullptr, QStringLiteral("PWD={...} has blanks after its closing brace")},
        {dsn + QStringLiteral(";UID=billing;PWD={secret"), {}, nullptr, QStringLiteral("PWD= opens a brace it never closes")},
        {dsn + QStringLiteral(";UID=billing;PWD={sec}ret"), {}, nullptr, QStringLiteral("PWD= goes on after the '}' that closes its opening brace")},
        // Keys the driver does not know as written would log in without them.
        {dsn + QStringLiteral(";UID=billing;Password=secret"), {}, nullptr, QStringLiteral("does not read Password=")},
        {whole + QStringLiteral(";UID=billing;PASSWORD=secret"), {}, nullptr, QStringLiteral("does not read PASSWORD=")},
        {dsn + QStringLiteral(";UID=billing;Password =x"), {}, nullptr, QStringLiteral("does not read Password=")},
        {dsn + QStringLiteral(";UID=billing;PWD =secret"), {}, nullptr, QStringLiteral("The attribute PWD has blanks before its '='")},
        {dsn + QStringLiteral(";UID =billing;PWD=secret"), {}, nullptr, QStringLiteral("The attribute UID has blanks before its '='")},
        {dsn + QStringLiteral(";UID=billing;PWD=secret;DATABASE =Billing"), {}, nullptr, QStringLiteral("The attribute DATABASE has blanks before its '='")},
        {dsn + QStringLiteral(";UID=billing;PWD=first;PWD=secret"), {}, nullptr, QStringLiteral("PWD= is given twice")},
        // The longest password SQL Server takes arrives whole; a longer one is refused, not cut.
        {dsn + QStringLiteral(";UID=billing;PWD=") + QString(128, QLatin1Char('k')), {QStringLiteral("billing"), QString(128, QLatin1Char('k')), {}}, &server},
        {dsn + QStringLiteral(";UID=billing;PWD=") + QString(129, QLatin1Char('k')), {}, nullptr, QStringLiteral("(PWD=) is 129 characters long")},
        // A password holding ".dsn" would turn the string into a file DSN's.
        {dsn + QStringLiteral(";UID=billing;PWD=secret.dsn"), {}, nullptr, QStringLiteral("The password (PWD=) holds \".dsn\"")},
        {whole + QStringLiteral(";UID=billing;PWD={se;cret.DSN}"), {}, nullptr, QStringLiteral("The password (PWD=) holds \".dsn\"")},
        // Blanks ending the line after a password cannot be told from it; between quotes they are part of it.
        {dsn + QStringLiteral(";UID=billing;PWD=secret "), {}, nullptr, QStringLiteral("ends with blanks after the password (PWD=)")},
        {QStringLiteral("\"") + dsn + QStringLiteral(";UID=billing;PWD=secret \""), {QStringLiteral("billing"), QStringLiteral("secret "), {}}, &server},
        {QStringLiteral("\"") + whole + QStringLiteral(";UID=billing;PWD= secret \""), {QStringLiteral("billing"), QStringLiteral(" secret "), {}}, &server},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.connection.toStdString());
        const QString path = handWritten(dir, QStringLiteral("[Database]\nBackend=server\nLoginTimeout=5\nConnectionString=%1\n").arg(c.connection));
        server.takeLogins();
        instance.takeLogins();
        server.takeConnections();
        instance.takeConnections();
        QString said;
        try {
            db::Connection::open(db::DatabaseSettings::load(path));
            ADD_FAILURE() << "the server refused the login, yet the program went on";
        } catch (const db::DbError &e) {
            said = e.description();
        }
        if (!c.at) {
            EXPECT_TRUE(said.contains(c.refused)) << said.toStdString();
            EXPECT_TRUE(said.contains(QDir::toNativeSeparators(path))) << said.toStdString();
            EXPECT_TRUE(said.contains(QStringLiteral("****"))) << said.toStdString();
            // The settings file's own path (a temporary folder of random letters) may hold a part by chance.
            const QString withoutPath = QString(said).remove(QDir::toNativeSeparators(path));
            for (const char *part : {"cret", "Zq", "Y}", "kkkk"})
                EXPECT_FALSE(withoutPath.contains(QLatin1String(part))) << said.toStdString();
            EXPECT_EQ(server.takeConnections() + instance.takeConnections(), 0) << "a login was tried";
            continue;
        }
        const std::vector<LocalTdsServer::Login> logins = c.at->takeLogins();
        ASSERT_EQ(logins.size(), 1u) << said.toStdString();
        EXPECT_EQ(logins[0].user, c.arrives.user);
        EXPECT_EQ(logins[0].password, c.arrives.password) << "arrived " << logins[0].password.size() << " characters";
        EXPECT_EQ(logins[0].database, c.arrives.database);
        EXPECT_TRUE(said.contains(QStringLiteral("Login failed for user '%1'.").arg(c.arrives.user))) << said.toStdString();
        EXPECT_FALSE(said.contains(c.arrives.password)) << said.toStdString();
    }
    if (before.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", before);
}

TEST(ServerBackend, DriverTagsAreLeftOutOfMessages)
{
    const struct {
        const char *driver;
        const char *shown;
    } cases[] = {
        {"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist "
         "[FreeTDS][SQL Server]Unable to connect to data source",
         "Unable to connect: Adaptive Server is unavailable or does not exist\nUnable to connect to data source"},
        {"Unable to connect to data source [FreeTDS][SQL Server]Unable to connect: x", "Unable to connect to data source\nUnable to connect: x"},
        {"[unixODBC][Driver Manager]Data source name not found and no default driver specified",
         "Data source name not found and no default driver specified"},
        {"[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]Invalid object name 'dbo.[tbX]'.", "Invalid object name 'dbo.[tbX]'."},
        {"[FreeTDS][SQL Server]The bill is closed.\nUse RECALL first.", "The bill is closed.\nUse RECALL first."},
        {"QODBC: Unable to connect", "Unable to connect"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::ServerBackend::withoutDriverTags(QString::fromLatin1(c.driver)), QString::fromLatin1(c.shown)) << c.driver;
}

// A date the statements write month first travels typed: 13 March cannot be read as a month 13,
// whatever the server's language.
TEST(ServerBackend, ADayAboveTwelveTravelsAsADate)
{
    REQUIRE_ODBC_DRIVER();
    QTemporaryDir dir;
    auto b = odbcBackend(dir);
    b->execute(Statement("CREATE TABLE tbLog (LoginDate DATETIME)"));
    const QDateTime endOfDay(QDate(2026, 3, 13), QTime(23, 59, 59, 990));
    const db::SqlValue written = db::SqlValue::dateTime(QStringLiteral("03/13/2026 23:59:59.99"), endOfDay);
    EXPECT_EQ(written.render(), QStringLiteral("'03/13/2026 23:59:59.99'"));
    b->execute(Statement("INSERT INTO tbLog (LoginDate) VALUES (?)").value(written));
    EXPECT_EQ(b->execute(Statement("SELECT LoginDate FROM tbLog")).value("LoginDate").toDateTime(), endOfDay);
    EXPECT_EQ(b->execute(Statement("SELECT COUNT(*) AS n FROM tbLog WHERE LoginDate = ?").value(written)).value("n").toInt(), 1);
}

