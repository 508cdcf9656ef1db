#include "platform/db/DbError.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

struct Line {
    QString refNum, revenueID, itemID, description, drCr, lgrp, roomID, requestDoc, account, marker, package;
    int quantity = 0;
    Money amount;
};

class ChargeLine : public ::testing::Test {
protected:
    TestDatabase db{TestDatabase::Content::Demo};
    const QString admission = QStringLiteral("269901");

    void post(const QString &text) { db->execute(Statement(text)); }
    QList<Line> lines()
    {
        db::Recordset rs = db->execute(Statement("SELECT * FROM Billing..tbBillDailyBill WHERE IDNum = ? ORDER BY TransID").arg(admission));
        QList<Line> out;
        for (; !rs.eof(); rs.moveNext())
            out.append({rs.text("RefNum"), rs.text("RevenueID"), rs.text("ItemID"), rs.text("Description"), rs.text("DrCr"),
                        rs.text("Lgrp"), rs.text("RoomID"), rs.text("RequestDocID"), rs.text("AccountNum"),
                        rs.text("PackageMarker"), rs.text("PackageID"), int(rs.value("Quantity").toLongLong()),
                        Money::fromVariant(rs.value("Amount"))});
        return out;
    }
};

// The statement texts are those the billing screens send, double blanks included.
TEST_F(ChargeLine, EachPosterFormLandsAsOneLedgerLineNamedAfterItsItem)
{
    post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'C1800BI', 'LB' ,  'LB001', '1', '280.00',  'E1002', '305',  'D', '','1001'");
    post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'C1800BI', 'PH' ,  'PH001', '10', '100.00',  'E1002', '305',  'D', '',''");
    post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'C1800BI', 'PH' ,  'PH001', '10', '-50.00',  'E1002', '305',  'D', '',''");
    post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', '', 'MD' ,  '1001', '1', '5000',  'E1002', '305',  'P', ''");
    post("BILLING..sp_PARS_SaveDoctor_Vat  'I', '269901' ,  '100201', '', 'VT' ,  '1001', '1', '535.714285714286',  'E1002', '',  'P', '', ''");
    post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'D7', 'VR' ,  '', '1', '120.00',  'E1002', '305',  'C', '',''");
    post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'PK12', 'XR' ,  'ZZ9', '1', '0.00',  'E1002', '305',  'D', '','', 'A-100', 'PK', 'PKG01'");

    const QList<Line> l = lines();
    ASSERT_EQ(l.size(), 7);
    EXPECT_EQ(l[0].description, QStringLiteral("COMPLETE BLOOD COUNT"));
    EXPECT_EQ(l[0].requestDoc, QStringLiteral("1001"));
    EXPECT_EQ(l[0].lgrp, QStringLiteral("H"));
    EXPECT_EQ(l[0].roomID, QStringLiteral("305"));
    EXPECT_EQ(l[2].description, QStringLiteral("PARACETAMOL 500MG TAB"));
    EXPECT_EQ(l[2].quantity, 10);
    EXPECT_EQ(l[2].amount, Money::fromUnits(-500000));
    EXPECT_EQ(l[3].description, QStringLiteral("PROFESSIONAL FEE"));
    EXPECT_EQ(l[3].lgrp, QStringLiteral("F"));
    EXPECT_EQ(l[4].revenueID, QStringLiteral("VT"));
    EXPECT_EQ(l[4].amount, Money::fromUnits(5357143));  // four decimals kept
    EXPECT_EQ(l[5].drCr + l[5].lgrp, QStringLiteral("CD"));
    EXPECT_EQ(l[6].description, QStringLiteral("X-RAY"));  // an unknown item takes its revenue code's name
    EXPECT_EQ(l[6].account + l[6].marker + l[6].package, QStringLiteral("A-100PKPKG01"));

    auto balance = db->execute(Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(admission));
    EXPECT_EQ(Money::fromVariant(balance.value("Balance")), Money::fromUnits(57457143));  // 280 + 100 - 50 + 5000 + 535.7143 - 120
}

TEST_F(ChargeLine, AValueThatIsNotANumberPostsNothing)
{
    EXPECT_THROW(post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'C1', 'LB' ,  'LB001', '1', 'abc',  'E1002', '',  'D', '',''"), db::DbError);
    EXPECT_THROW(post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'C1', 'LB' ,  'LB001', 'x', '1.00',  'E1002', '',  'D', '',''"), db::DbError);
    EXPECT_TRUE(lines().isEmpty());
}

// A code the ledger cannot hold is refused as the server's foreign key refuses it; the package save's
// own codes are on file in every database.
TEST_F(ChargeLine, AnUnknownRevenueCodePostsNothingAndThePackageCodesAreOnFile)
{
    try {
        post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'C1', 'QQ' ,  '', '1', '10.00',  'E1002', '',  'D', '',''");
        ADD_FAILURE() << "an unknown code was posted";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("FOREIGN KEY"))) << e.what();
    }
    EXPECT_TRUE(lines().isEmpty());

    // The stay's package deal, PKG01: its lines post with the package's own codes.
    post("BILLING..spPre_SavePackage '269901', '', '', 'PACKAGE', '1000', '', 'PKG01', '', '', ''");
    post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'C2', 'PK' ,  '', '1', '0.00',  'E1002', '305',  'D', '','', '', 'PK', 'PKG01'");
    post("BILLING..sp_PARS_SaveCharges  'I', '269901' ,  '100201', 'C2', 'EP' ,  '', '1', '-150.00',  'E1002', '305',  'D', '','', '', 'PK', 'PKG01'");
    const QList<Line> l = lines();
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].description + l[0].lgrp, QStringLiteral("PACKAGE DEALH"));
    EXPECT_EQ(l[1].description + l[1].lgrp, QStringLiteral("PACKAGE INCOME (DISCOUNT)H"));
}

// The ledger holds what the server's money type holds, and reads back every amount it took: a value
// outside the range is refused when written, and a sum that leaves the range overflows.
TEST_F(ChargeLine, AmountsOutsideTheMoneyRangeAreRefusedAndSumsThatLeaveItOverflow)
{
    const QString overflow = QStringLiteral("Arithmetic overflow error converting expression to data type money.");
    const Money top = Money::fromUnits(std::numeric_limits<std::int64_t>::max());
    // A negative amount goes as a line of the stay's package: a reversal of nothing would meet the
    // reversal cap first.
    post("BILLING..spPre_SavePackage '269901', '', '', 'PACKAGE', '1000', '', 'PKG01', '', '', ''");
    auto postAmount = [&](const QString &amount) {
        db->execute(Statement(amount.startsWith(QLatin1Char('-'))
                                  ? "BILLING..sp_PARS_SaveCharges 'I', '269901', '100201', 'C1', 'LB', 'LB001', '1', ?, 'E1002', '305', 'D', '', '', '', 'PK', 'PKG01'"
                                  : "BILLING..sp_PARS_SaveCharges 'I', '269901', '100201', 'C1', 'LB', 'LB001', '1', ?, 'E1002', '305', 'D', ''")
                        .arg(amount));
    };
    auto failure = [&](const std::function<void()> &f) {
        try {
            f();
        } catch (const db::DbError &e) {
            return e.description();
        }
        return QStringLiteral("(accepted)");
    };
    struct Write {
        const char *amount;
        std::optional<Money> readBack;  // none: refused with the overflow
    };
    const Write writes[] = {
        {"922337203685477.5807", top},                                      // at the top
        {"-922337203685477.5807", -top},                                    // at the bottom
        {"922337203685477.5", Money::fromUnits(9223372036854775000)},       // just inside
        {"-922337203685477.5", Money::fromUnits(-9223372036854775000)},
        {"123456789012.3456", Money::fromUnits(1234567890123456)},          // four decimals kept
        {"922337203685477.5808", std::nullopt},                             // just outside
        {"-922337203685477.5809", std::nullopt},
        {"1,000,000,000,000,000", std::nullopt},
    };
    for (const Write &w : writes) {
        SCOPED_TRACE(w.amount);
        db.run(QStringLiteral("DELETE FROM Billing.tbBillDailyBill WHERE IDNum = '269901'"));
        const QString refused = failure([&] { postAmount(QString::fromLatin1(w.amount)); });
        if (!w.readBack) {
            EXPECT_EQ(refused, overflow);
            EXPECT_TRUE(lines().isEmpty());
            continue;
        }
        EXPECT_EQ(refused, QStringLiteral("(accepted)"));
        const QList<Line> l = lines();
        ASSERT_EQ(l.size(), 1);
        EXPECT_EQ(l[0].amount, *w.readBack);
        EXPECT_EQ(db->execute(Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(admission)).money("Balance"),
                  *w.readBack);
    }

    // Arithmetic that leaves the range is refused where it is written, and changes nothing.
    db.run(QStringLiteral("DELETE FROM Billing.tbBillDailyBill WHERE IDNum = '269901'"));
    postAmount(QStringLiteral("900000000000000"));
    EXPECT_EQ(failure([&] { db->execute(Statement("UPDATE Billing..tbBillDailyBill SET Amount = Amount * 2 WHERE IDNum = ?").arg(admission)); }),
              overflow);
    EXPECT_EQ(failure([&] { db.run(QStringLiteral("INSERT INTO Billing.tbBillDailyBill (IDNum, Amount) VALUES ('269901', 1e16)")); }), overflow);
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].amount, Money::fromInt(900000000000000));

    // A second such line would carry the stay's kept balance out of the range: refused with the
    // overflow inside the posting, nothing of it written, the balance as it was. So are a credit
    // and an adjustment that carry the credits or the balance out of it.
    const auto balance = [&] { return db->execute(Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(admission)).money("Balance"); };
    const auto kept = [&] {
        db::Recordset rs = db->execute(Statement("SELECT ChargeUnits, CreditUnits FROM Billing..tbBillBalance WHERE IDNum = ?").arg(admission));
        const QVariant charges = rs.value(QStringLiteral("ChargeUnits")), credits = rs.value(QStringLiteral("CreditUnits"));
        return QStringLiteral("%1 %2 %3").arg(QLatin1String(charges.typeName()), charges.toString(), credits.toString());
    };
    EXPECT_EQ(kept(), QStringLiteral("qlonglong 9000000000000000000 0"));
    EXPECT_EQ(failure([&] { postAmount(QStringLiteral("900000000000000")); }), overflow);
    EXPECT_EQ(failure([&] { postAmount(QStringLiteral("23372036854775.81")); }), overflow);
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(kept(), QStringLiteral("qlonglong 9000000000000000000 0"));
    EXPECT_EQ(balance(), Money::fromInt(900000000000000));

    EXPECT_EQ(failure([&] { db.run(QStringLiteral("UPDATE Billing.tbBillDailyBill SET DrCr = 'C' WHERE IDNum = '269901'")); }), QStringLiteral("(accepted)"));
    EXPECT_EQ(kept(), QStringLiteral("qlonglong 0 9000000000000000000"));
    EXPECT_EQ(failure([&] {
                  db->execute(Statement("BILLING..sp_PARS_SaveCharges 'I', '269901', '100201', 'C1', 'LB', 'LB001', '1', 900000000000000, "
                                        "'E1002', '305', 'C', ''"));
              }),
              overflow);
    EXPECT_EQ(failure([&] { postAmount(QStringLiteral("-900000000000000")); }), overflow);  // the balance would leave the range
    EXPECT_EQ(lines().size(), 1);
    EXPECT_EQ(kept(), QStringLiteral("qlonglong 0 9000000000000000000"));
    EXPECT_EQ(balance(), -Money::fromInt(900000000000000));
}

// A quantity the server's int cannot hold is refused, not stored rounded.
TEST_F(ChargeLine, AQuantityOutsideTheIntRangeIsRefused)
{
    for (const char *quantity : {"99999999999999999", "2147483648", "-2147483649"}) {
        SCOPED_TRACE(quantity);
        EXPECT_THROW(db->execute(Statement("BILLING..sp_PARS_SaveCharges 'I', '269901', '100201', 'C1', 'LB', 'LB001', ?, '1.00', 'E1002', '305', 'D', ''")
                                     .arg(QString::fromLatin1(quantity))),
                     db::DbError);
    }
    EXPECT_TRUE(lines().isEmpty());
    db->execute(Statement("BILLING..sp_PARS_SaveCharges 'I', '269901', '100201', 'C1', 'LB', 'LB001', '2147483647', '1.00', 'E1002', '305', 'D', ''"));
    ASSERT_EQ(lines().size(), 1);
    EXPECT_EQ(lines()[0].quantity, 2147483647);
}

} // namespace

// The room-transfer re-pricing reads each difference exact to the ten-thousandth, as money is kept:
// 6 x 15.0555 less 90.00 is 0.333, not the floating-point 0.33300000000000296.
TEST(RePricing, DifferencesAreExactToTheTenThousandth)
{
    TestDatabase db{TestDatabase::Content::Demo};
    for (const char *rate : {"RateA", "RateB", "RateC", "RateD", "RateE", "RateF", "RateG", "RateH"})
        db->execute(Statement(QStringLiteral("UPDATE Build_File..tbCoOtherRevenue SET %1 = 15.0555 WHERE ItemID = 'PH006'").arg(QLatin1String(rate))));
    db::Recordset rs = db->execute(Statement("Billing..sp_Billing_LoadClinicalCharges '260310'"));
    for (; !rs.eof() && rs.text("ItemID") != QLatin1String("PH006"); rs.moveNext()) {
    }
    ASSERT_FALSE(rs.eof());
    ASSERT_EQ(rs.money("Amount"), Money::fromInt(90));
    EXPECT_EQ(rs.value("NewAmount").toString(), QStringLiteral("90.333"));
    EXPECT_EQ(rs.value("Diff").toString(), QStringLiteral("0.333"));
}
