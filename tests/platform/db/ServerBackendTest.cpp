// The server backend cannot reach a SQL Server here; it is exercised through unixODBC with the
// SQLite ODBC driver on statements both dialects accept.
#include "platform/db/DbError.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerBackend.h"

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

} // namespace

TEST(ServerBackend, RunsBoundStatementsThroughOdbc)
{
    if (!odbcDriverInstalled())
        GTEST_SKIP() << "the SQLite ODBC driver (libsqliteodbc) or Qt's ODBC plugin (libqt6sql6-odbc) is not installed";
    QTemporaryDir dir;
    auto backend = std::make_unique<db::ServerBackend>(QStringLiteral("DRIVER=SQLite3;Database=%1/odbc.db").arg(dir.path()));
    backend->setStandardSavepoints(true);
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
    EXPECT_TRUE(conn.lastError().contains(QStringLiteral("tbMissing"))) << conn.lastError().toStdString();
}

TEST(ServerBackend, UnreachableServerIsAnError)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
        GTEST_SKIP() << "Qt's ODBC plugin is not installed";
    EXPECT_THROW(db::ServerBackend(QStringLiteral("DRIVER={NoSuchDriver};SERVER=nowhere")), db::DbError);
}
