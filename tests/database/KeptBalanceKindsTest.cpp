// A stay's kept charges are its sales and its kept credits the rest of its lines, as
// vwBillLineKinds classes them: a refund voucher's lines come out of the charges whether the voucher
// is stored before its lines or after, and go back when another program removes or changes the
// voucher or the lines; the balance is the ledger's throughout, and billing-db check agrees.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

#include <functional>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

const char *const kStay = "269961";

// "charges credits balance", kept or from the line kinds.
QString figures(const db::Recordset &rs)
{
    return rs.money(QStringLiteral("Charges")).toPlainString() + QLatin1Char(' ') + rs.money(QStringLiteral("Credits")).toPlainString()
           + QLatin1Char(' ') + rs.money(QStringLiteral("Balance")).toPlainString();
}

TEST(KeptBalanceKinds, ChargesAreTheSalesWhicheverComesFirstTheVoucherOrItsLines)
{
    TestDatabase db;
    const auto kept = [&] {
        return figures(db->execute(Statement("SELECT Charges, Credits, Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(kStay)));
    };
    const auto byKinds = [&] {
        return figures(db->execute(Statement("SELECT sum(CASE WHEN Kind = 'Sale' THEN Amount ELSE 0 END) AS Charges,"
                                             " sum(CASE WHEN Kind = 'Sale' THEN Amount ELSE 0 END) - sum(Due) AS Credits, sum(Due) AS Balance"
                                             " FROM Billing..vwBillLineKinds WHERE IDNum = ?")
                                       .arg(kStay)));
    };
    const auto post = [&](const char *ref, const char *revenue, int amount, const char *drCr, const char *lgrp) {
        db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp,"
                              " TransDate) VALUES ('I', ?, '100961', ?, ?, '', ?, ?, ?, '2026-03-14 05:00:00')")
                        .arg(kStay)
                        .arg(QString::fromLatin1(ref))
                        .arg(QString::fromLatin1(revenue))
                        .num(amount)
                        .arg(QString::fromLatin1(drCr))
                        .arg(QString::fromLatin1(lgrp)));
    };
    const auto another = [&](const QByteArray &script) { ASSERT_EQ(testing_support::writeAsAnotherProgram(db.folder(), "Billing", script), QString()); };

    // LB 1,000.00, a special procedure of 500.00, a deposit of 1,700.00.
    post("C961", "LB", 1000, "D", "H");
    post("C962", "SP", 500, "D", "H");
    post("OR961", "DP", 1700, "C", "S");
    // A voucher of type H's lines posted ahead of it: its refund line is no sale; its 'SP' line is a
    // sale (an adjustment) until the voucher stands.
    post("00000970B", "RV", 200, "D", "H");
    post("00000970B", "SP", -200, "D", "H");
    // A line under another document number is the sale it was posted as.
    post("C963", "SP", 100, "D", "H");
    const struct {
        std::function<void()> step;
        const char *what, *expected;
    } steps[] = {
        {[] {}, "the voucher not stored yet", "1400 1500 -100"},
        {[&] {
             db.run("INSERT OR IGNORE INTO Billing.tbBillRefundVoucherNumber (LastRVNum) VALUES (970);"
                    "UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 970;");
             db->execute(Statement("INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate)"
                                   " VALUES ('00000970B', ?, '100961', 200, 'H', '2026-03-15 05:00:00')")
                             .arg(kStay));
         },
         "the voucher stored after its lines", "1600 1700 -100"},
        // The voucher's lines stay as posted for the program; another program may still move them.
        {[&] { another("UPDATE tbBillDailyBill SET RefNum = 'C970' WHERE IDNum = '269961' AND RevenueID = 'SP' AND Amount < 0"); },
         "its 'SP' line moved to another document, by another program", "1400 1500 -100"},
        {[&] { another("UPDATE tbBillDailyBill SET RefNum = '00000970B' WHERE IDNum = '269961' AND RefNum = 'C970'"); }, "moved back",
         "1600 1700 -100"},
        {[&] { another("UPDATE tbBillDailyBill SET RevenueID = 'MT' WHERE IDNum = '269961' AND RefNum = '00000970B' AND RevenueID = 'SP'"); },
         "its 'SP' line under another code, by another program", "1400 1500 -100"},
        {[&] { another("UPDATE tbBillDailyBill SET RevenueID = 'SP', Amount = -150 WHERE IDNum = '269961' AND RevenueID = 'MT'"); },
         "back under its code, at another amount", "1600 1650 -50"},
        {[&] { another("DELETE FROM tbBillRefundVoucher WHERE VoucherNum = '00000970B'"); }, "the voucher removed by another program",
         "1450 1500 -50"},
        {[&] {
             another("INSERT INTO tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate)"
                     " VALUES ('00000970B', '269961', '100961', 200, 'E', '2026-03-15 05:00:00')");
         },
         "stored again by another program, of a type whose code is 'CA'", "1450 1500 -50"},
        {[&] { another("UPDATE tbBillRefundVoucher SET RefundType = 'H' WHERE VoucherNum = '00000970B'"); }, "changed to type H",
         "1600 1650 -50"},
        {[&] { another("UPDATE tbBillRefundVoucher SET IDNum = '269962' WHERE VoucherNum = '00000970B'"); }, "moved to another stay",
         "1450 1500 -50"},
        {[&] { another("UPDATE tbBillRefundVoucher SET IDNum = '269961', VoucherNum = '00000970b' WHERE VoucherNum = '00000970B'"); },
         "back, its number in another letter case", "1600 1650 -50"},
        {[&] { another("DELETE FROM tbBillDailyBill WHERE IDNum = '269961' AND RevenueID = 'SP' AND Amount < 0"); },
         "its 'SP' line removed, by another program", "1600 1500 100"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        try {
            s.step();
        } catch (const db::DbError &e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        EXPECT_EQ(kept().toStdString(), s.expected);
        EXPECT_EQ(kept().toStdString(), byKinds().toStdString());
        const testing_support::BillingDbResult check = testing_support::billingDb({QStringLiteral("check"), db.folder()});
        EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
    }
}

} // namespace
