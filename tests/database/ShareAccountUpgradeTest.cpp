// An old hospital's HMO/Comp shares stored without the account they were typed for: the upgrade
// names each by the account its stay is under, the payer every paper gave it until then, and says
// how many; a later change of the stay's account leaves the share its payer's.
#include "platform/db/EmbeddedBackend.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Statement;
using testing_support::TestDatabase;

namespace {

TEST(ShareAccountUpgrade, AShareStoredWithoutItsAccountIsNamedByItsStaysAccount)
{
    TestDatabase db{TestDatabase::Content::Demo};
    // 260302 is under INTELLICARE (H0002); 260301 is the patient's own.
    const QByteArray script =
        "INSERT INTO tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, PrimaryAmount, Detailed, TransDate) VALUES"
        " ('260302', 'LB', '', '', 100, 0, '2026-03-15 08:00:00'), ('260301', 'LB', '', '', 50, 0, '2026-03-15 08:00:00');"
        "INSERT INTO tbBillUpgradeStep (Step) VALUES ('share-accounts.attached');";
    ASSERT_EQ(testing_support::writeAsAnotherProgram(db.folder(), QStringLiteral("Billing"), script), QString());

    const testing_support::BillingDbResult upgraded = testing_support::billingDb({QStringLiteral("upgrade"), db.folder()});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    EXPECT_TRUE(upgraded.out.endsWith(QStringLiteral("\nNamed 1 HMO/Comp share line by the account its stay is under.\n"))) << upgraded.out.toStdString();

    db::Connection c(db::EmbeddedBackend::open(db.folder(), db::EmbeddedBackend::OpenMode::MustExist));
    auto account = [&](const char *stay) {
        return c.execute(Statement("SELECT PrimaryAccount FROM Billing..tbBillHMOCharges WHERE IDNum = ? AND RevenueID = 'LB'").arg(stay))
            .text(QStringLiteral("PrimaryAccount"));
    };
    EXPECT_EQ(account("260302"), QStringLiteral("H0002"));
    EXPECT_EQ(account("260301"), QString()) << "a stay under no account keeps its share as it was";

    // Put under MAXICARE, the stay leaves the share INTELLICARE's.
    c.execute(Statement("Billing..sp_Billing_UpdateAccountNum '260302', 'H0001', 'E1002'"));
    EXPECT_EQ(c.execute(Statement("SELECT AccountNum FROM Billing..vwBillHMOShares WHERE IDNum = '260302' AND RevenueID = 'LB'"))
                  .text(QStringLiteral("AccountNum")),
              QStringLiteral("H0002"));
}

} // namespace
