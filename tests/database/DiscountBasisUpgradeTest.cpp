// A senior citizen's discount saved before its basis recorded the VAT exemption lines, as the upgrade
// finds it: the basis takes the exemption that stood when the discount was saved, so the bill is not
// taken for stale; an exemption taken back afterwards makes it stale.
#include "platform/db/EmbeddedBackend.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Statement;
using testing_support::TestDatabase;

namespace {

QVariant stale(db::Connection &c) { return c.execute(Statement("SELECT Billing.dbo.fn_StaleSeniorDiscount('290120') AS k")).value("k"); }

TEST(DiscountBasisUpgrade, ABasisRecordedBeforeTakesTheExemptionThatStoodWhenItWasSaved)
{
    TestDatabase db{TestDatabase::Content::Demo};
    // PH001 1,680.00, its VAT (180.00) exempted by the VAT-exempt window, then the discount (300.00)
    // saved with a basis of the sale lines alone.
    db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                          "DrCr, Lgrp, TransDate) VALUES "
                          "('I', '290120', '100362', 'C940', 'PH', 'PH001', 1, 1680, 'D', 'H', '2026-03-15 10:00:00'), "
                          "('I', '290120', '100362', 'VATEXEMPT', 'VE', '', 1, 180, 'C', 'D', '2026-03-15 11:00:00'), "
                          "('I', '290120', '100362', 'D9001', 'CF', '', 1, 300, 'C', 'D', '2026-03-15 12:00:00')"));
    db->execute(Statement("INSERT INTO Billing..tbBillDiscountBasis (IDNum, DiscountType, RefNum, ChargeLines, ChargeUnits, TransDate, ByLine) "
                          "VALUES ('290120', 'CF', 'D9001', 1, 16800000, '2026-03-15 12:00:00', 1)"));
    db->execute(Statement("INSERT INTO Billing..tbBillDiscountBasisLine (BasisID, DrCr, RevenueID, ItemID, Units) "
                          "SELECT max(BasisID), 'D', 'PH', 'PH001', 16800000 FROM Billing..tbBillDiscountBasis"));
    ASSERT_EQ(stale(db.connection()).toString(), QStringLiteral("CF")) << "read without the exemption, the basis differs";

    // The file as the program before the upgrade left it.
    ASSERT_EQ(testing_support::writeAsAnotherProgram(db.folder(), QStringLiteral("Billing"),
                                                     "DROP VIEW vwBillDiscountBasisLines; PRAGMA user_version = 16;"),
              QString());
    const testing_support::BillingDbResult upgraded = testing_support::billingDb({QStringLiteral("upgrade"), db.folder()});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    db::Connection c(db::EmbeddedBackend::open(db.folder(), db::EmbeddedBackend::OpenMode::MustExist));
    EXPECT_TRUE(stale(c).isNull());

    // The exemption taken back: the discount no longer fits the bill.
    c.execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                        "DrCr, Lgrp, TransDate) VALUES ('I', '290120', '100362', 'VATEXEMPT', 'VE', '', 1, -180, 'C', 'D', '2026-03-16 09:00:00')"));
    EXPECT_EQ(stale(c).toString(), QStringLiteral("CF"));
}

} // namespace
