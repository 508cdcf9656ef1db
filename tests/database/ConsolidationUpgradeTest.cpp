// An old hospital's consolidation records as the upgrade finds them: a record that names a line
// which is no longer the visit's is dropped, and the upgrade says how many.
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/ServerFunctions.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

Money owed(db::Connection &c, const char *idNum)
{
    return Money::fromVariant(c.execute(Statement("SELECT isnull(sum(Balance), 0) AS b FROM Billing..vwBillBalance WHERE IDNum = ?")
                                            .arg(QString::fromLatin1(idNum)))
                                  .value("b"));
}

// Visit 260412B (patient 100222: 120.00, 400.00 and a fee of 800.00 with its VAT) consolidated into
// the patient's admission 260304 in March. Before line numbers were kept apart, the visit's 120.00
// line was deleted from the admission and its number given to the admission's own 1,980.00 charge,
// posted the next day; the consolidation's record still names the number.
TEST(ConsolidationUpgrade, ARecordNamingALineThatWasNotTheVisitsIsDroppedAndSaid)
{
    TestDatabase db{TestDatabase::Content::Demo};
    const Money admission = owed(db.connection(), "260304");
    ASSERT_EQ(owed(db.connection(), "260412B"), *Money::parse("1405.71"));
    db->execute(Statement("Billing..sp_BILLING_Consolidate '260304', '260412B', '100222', 1405.71, 'E1002'"));
    const qint64 reused = db->execute(Statement("SELECT TransID FROM Billing..tbBillDailyBill WHERE IDNum = '260304' AND ItemID = 'LB002'"
                                                " AND TransID IN (SELECT TransID FROM Billing..tbBillConsolidationLine)"))
                              .value("TransID")
                              .toLongLong();
    ASSERT_GT(reused, 0);

    // The old hospital's files, as its program left them.
    const QByteArray script = QStringLiteral(
        "UPDATE tbBillConsolidation SET TransDate = '2026-03-15 06:00:00' WHERE OPDNum = '260412B';"
        "DELETE FROM tbBillDailyBill WHERE TransID = %1;"
        "INSERT INTO tbBillDailyBill (TransID, PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,"
        " DrCr, Lgrp, UserID, TransDate) VALUES (%1, 'I', '260304', '100222', 'C1900BI', 'OR', '', 'OPERATING ROOM', 1, 1980,"
        " 'D', 'H', 'E1002', '2026-03-16 08:00:00');"
        "INSERT INTO tbBillConsolidationLine (TransID, OPDNum) VALUES (%1, '260412B');"
        "INSERT INTO tbBillUpgradeStep (Step) VALUES ('consolidation-records.attached');").arg(reused).toUtf8();
    ASSERT_EQ(testing_support::writeAsAnotherProgram(db.folder(), QStringLiteral("Billing"), script), QString());
    ASSERT_EQ(owed(db.connection(), "260304"), admission + *Money::parse("3265.71"));

    // Upgraded by the administrator: the record is dropped, and the upgrade says so (and keeps it said).
    const testing_support::BillingDbResult upgraded = testing_support::billingDb({QStringLiteral("upgrade"), db.folder()});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    const QString &out = upgraded.out;
    EXPECT_TRUE(out.endsWith(QStringLiteral("\nDropped 1 consolidation record naming a line that was not the visit's.\n"))) << out.toStdString();
    db::Connection c(db::EmbeddedBackend::open(db.folder(), db::EmbeddedBackend::OpenMode::MustExist));
    EXPECT_EQ(c.execute(Statement("SELECT count(*) AS n FROM Billing..tbBillConsolidationLine WHERE OPDNum = '260412B'")).value("n").toInt(), 3);
    EXPECT_EQ(c.execute(Statement("SELECT Note FROM Billing..tbBillUpgradeLog ORDER BY LogID DESC")).text("Note"),
              QStringLiteral("Dropped 1 consolidation record naming a line that was not the visit's."));

    // Undone, the visit takes back its own lines only; the admission keeps its 1,980.00 charge.
    c.execute(Statement("Billing..sp_BILLING_UnConsolidate '260304', '100222', 'E1002'"));
    EXPECT_EQ(owed(c, "260412B"), *Money::parse("1285.71"));
    EXPECT_EQ(owed(c, "260304"), admission + *Money::parse("1980.00"));
}

// A hospital whose Billing file is of version 8, made before the ledger's line numbers were kept
// apart: its newest line, which a consolidation recorded, was deleted and its record left behind.
// Upgraded, the record is dropped and counted with the others, and the next line still takes a
// number above the one the record named.
TEST(ConsolidationUpgrade, ARecordOfALineDeletedBeforeLineNumbersWereKeptIsCounted)
{
    QTemporaryDir dir;
    const QString scripts = dir.filePath(QStringLiteral("version8"));
    const QString source = QStringLiteral(SOURCE_FOLDER "/database");
    ASSERT_TRUE(QDir().mkpath(scripts + QStringLiteral("/schema")) && QDir().mkpath(scripts + QStringLiteral("/upgrades/Billing")));
    ASSERT_TRUE(QFile::copy(source + QStringLiteral("/schema/Billing.sql"), scripts + QStringLiteral("/schema/Billing.sql")));
    for (int version = 2; version <= 8; ++version) {
        const QString name = QStringLiteral("/upgrades/Billing/%1.sql").arg(version, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(QFile::copy(source + name, scripts + name)) << name.toStdString();
    }
    const QString folder = dir.filePath(QStringLiteral("db"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &name : db::EmbeddedBackend::databaseNames()) {
        sqlite3 *file = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder).filePath(name + QStringLiteral(".sqlite")).toUtf8().constData(), &file), SQLITE_OK);
        db::registerServerCollation(file);
        db::registerServerFunctions(file);
        const int version = db::installSchema(file, name, name == QLatin1String("Billing") ? scripts : source);
        sqlite3_close(file);
        ASSERT_EQ(version, name == QLatin1String("Billing") ? 8 : db::currentSchemaVersion(name, source)) << name.toStdString();
    }
    ASSERT_EQ(testing_support::writeAsAnotherProgram(
                  folder, QStringLiteral("Billing"),
                  "INSERT INTO tbBillDailyBill (TransID, PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                  " VALUES (5, 'I', '260304', '100222', 'C1521BI', 'RB', 1200, 'D', 'H', '2026-03-13 05:00:00');"
                  "INSERT INTO tbBillConsolidationLine (TransID, OPDNum) VALUES (9, '260412B');"),
              QString());

    const testing_support::BillingDbResult upgraded = testing_support::billingDb({QStringLiteral("upgrade"), folder});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.endsWith(QStringLiteral("\nDropped 1 consolidation record naming a line that was not the visit's.\n")))
        << upgraded.out.toStdString();
    db::Connection c(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
    EXPECT_TRUE(c.execute(Statement("SELECT TransID FROM Billing..tbBillConsolidationLine")).eof());
    c.execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, TransDate)"
                        " VALUES ('I', '260304', '100222', 'C1522BI', 'RB', 1200, '2026-03-14 05:00:00')"));
    EXPECT_EQ(c.execute(Statement("SELECT max(TransID) AS t FROM Billing..tbBillDailyBill")).value("t").toLongLong(), 10);
}

} // namespace
