// The server backend cannot reach a SQL Server here; its own work (rows affected, time-out,
// savepoints, exact values, errors) is exercised through unixODBC with the SQLite ODBC driver.
#include "platform/db/DbError.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerBackend.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using db::Statement;

namespace {

bool odbcDriverInstalled()
{
    std::ifstream in("/etc/odbcinst.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str().find("[SQLite3]") != std::string::npos && QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"));
}

#define REQUIRE_ODBC_DRIVER()                                                                                          \
    if (!odbcDriverInstalled())                                                                                        \
    GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) or Qt's ODBC plugin (libqt6sql6-odbc) is not installed"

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
        // Minutes of counting, left to itself.
        b->execute(Statement("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) SELECT count(*) AS n FROM c"));
        FAIL() << "the statement ran to its end";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), QStringLiteral("Query timeout expired"));
    }
    EXPECT_LT(clock.elapsed(), 20000);
    // The connection serves the next statement.
    EXPECT_EQ(b->execute(Statement("SELECT 2 AS n")).value("n").toInt(), 2);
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

TEST(ServerBackend, UnreachableServerIsAnError)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        GTEST_SKIP() << "Qt's ODBC plugin is not installed";
    EXPECT_THROW(db::ServerBackend(QStringLiteral("DRIVER={NoSuchDriver};SERVER=nowhere")), db::DbError);
}
