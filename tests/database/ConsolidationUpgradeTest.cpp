// An old hospital's consolidation records as the upgrade finds them: a record that names a line
// which is no longer the visit's is dropped, and the upgrade says how many.
#include "platform/db/EmbeddedBackend.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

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

} // namespace
