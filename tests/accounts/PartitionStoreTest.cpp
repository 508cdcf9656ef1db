/*
 * Tests the statement builders in accounts::PartitionStore, which split a stay's bill among
 * several accounts. The first tests fix the argument order and number formats as plain text. The
 * tests on a demo database then save and reload splits, place a professional fee on another
 * account and recompute, and compare receivable figures with the billing companion. Writes run
 * inside a core::UngatedWrite scope, the gate the window itself passes. The last tests check that
 * a split taking more than is owed, or below zero, is refused by the database and leaves the
 * stored split unchanged.
 */
#include "accounts/PartitionStore.h"
#include "core/Rights.h"
#include "core/Globals.h"
#include "core/StayAmounts.h"
#include "platform/db/DbError.h"
#include "platform/companions/Companions.h"
#include "platform/db/Recordset.h"
#include "support/DemoSession.h"

#include <gtest/gtest.h>

using accounts::PartitionSlots;
namespace store = accounts::PartitionStore;

namespace {

// Parses an amount literal and dereferences the optional, so only literals that parse may be
// passed.
db::Money m(const char *amount) { return *db::Money::parse(QLatin1String(amount)); }

TEST(PartitionStatements, AmountsAreWrittenAsPlainNumbers)
{
    // Amounts go out unquoted, with no grouping and no trailing zeros: "1234567.50" becomes
    // 1234567.5, while 0.0001 keeps all its digits and a negative amount keeps its sign.
    const struct {
        const char *amount;
        const char *written;
    } cases[] = {{"12.5", "12.5"}, {"0", "0"}, {"-3.25", "-3.25"}, {"0.3333", "0.3333"}, {"0.0001", "0.0001"}, {"1234567.50", "1234567.5"}};
    for (const auto &c : cases) {
        const QString text =
            store::UpdateAccountProfessionalFees("260305", "1005", "C0003", "C0001", m(c.amount), "E1001").text();
        EXPECT_EQ(text, QStringLiteral("Billing..sp_PARS_UpdateAccountProfessionalFees '260305', '1005', 'C0003', 'C0001', %1, 'E1001'")
                            .arg(QLatin1String(c.written)))
            << c.written;
    }
}

TEST(PartitionStatements, SaveCarriesTheEmployeeInTheFourteenthPlace)
{
    // A slot is {account, total, hospital bill, fee}. The save sends six quoted account codes
    // (empty slots as ''), six totals, the user id in fourteenth place, then six hospital-bill
    // shares and six fee shares. For example, slot 0 sends 4535.71 among the totals, 2000 among
    // the hospital shares and 2535.71 among the fees.
    PartitionSlots parts;
    parts[0] = {"C0001", m("4535.71"), m("2000"), m("2535.71")};
    parts[1] = {"C0003", m("3000"), m("2000"), m("1000")};
    parts[2] = {"100229", m("12.5"), m("12.5"), m("0")};
    EXPECT_EQ(store::SavePartition("260305", parts, "E1001").text(),
              "Billing..sp_PARS_MultipleCompany '260305', 'C0001', 'C0003', '100229', '', '', '', "
              "4535.71, 3000, 12.5, 0, 0, 0, 'E1001', 2000, 2000, 12.5, 0, 0, 0, 2535.71, 1000, 0, 0, 0, 0");
}

TEST(PartitionStatements, NekliVariantAndRecomputeChoice)
{
    // The NEK variant adds a last argument that is sent padded with a trailing space ("MD" becomes
    // 'MD ').
    EXPECT_EQ(store::UpdateAccountProfessionalFeesNEK("260305", "1005", "C0003", "C0001", m("1000"), "E1001", "MD").text(),
              "Billing..sp_PARS_UpdateAccountProfessionalFees_NEK '260305', '1005', 'C0003', 'C0001', 1000, 'E1001', 'MD '");
    // Recompute calls the outpatient procedure for "45B" and the inpatient one for the all-digit
    // "123".
    EXPECT_EQ(store::Recompute("123").text(), "Billing..sp_Pars_RecomputeInpatient '123'");
    EXPECT_EQ(store::Recompute("45B").text(), "Billing..sp_Pars_RecomputeOutpatient '45B'");
    EXPECT_EQ(store::RevenueOfItem("1005", "260305").text(),
              "Select RevenueID from billing..tbbilldailybill where itemID = '1005' and idnum = '260305'");
}

class PartitionOnDemo : public ::testing::Test {
protected:
    // Each test gets its own demo session; the billing companion connects to the same database
    // through its connection string, so both read the same data.
    PartitionOnDemo() { billing.InitConnection(session.connection().connectionString()); }

    // The fee lines of one account: code -> amount.
    std::map<QString, double> fees(const QString &account)
    {
        std::map<QString, double> lines;
        // Collects the fee lines of one account, keyed by code; if a code repeats, the last amount
        // read wins.
        for (db::Recordset rs = c().execute(store::LoadProfessionalFees("260305", account)); !rs.eof(); rs.moveNext())
            lines[rs.text(QStringLiteral("Code"))] = rs.money(QStringLiteral("Amount")).toDouble();
        return lines;
    }
    db::Connection &c() { return session.connection(); }

    testing_support::DemoSession session;
    companions::clsBilling billing;
};

TEST_F(PartitionOnDemo, LoadReadsBackTheLastSave)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    // The stay starts with no stored split.
    EXPECT_TRUE(c().execute(store::LoadPartition("260305")).eof());
    PartitionSlots parts;
    parts[0] = {"C0001", m("100"), m("100"), m("0")};
    parts[1] = {"C0003", m("50"), m("50"), m("0")};
    c().execute(store::SavePartition("260305", parts, "E1001"));
    // The second save changes slot 1 and fills slot 4, so the load must show the second save only.
    parts[1] = {"100229", m("70"), m("40"), m("30")};
    parts[4] = {"C0004", m("5"), m("5"), m("0")};
    c().execute(store::SavePartition("260305", parts, "E1001"));

    db::Recordset rs = c().execute(store::LoadPartition("260305"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("PrimaryAccount"), "C0001");
    EXPECT_EQ(rs.text("Account1"), "100229");
    EXPECT_EQ(rs.money("Account1Amount").toDouble(), 70);
    EXPECT_EQ(rs.money("HospBill1").toDouble(), 40);
    EXPECT_EQ(rs.money("ProfFee1").toDouble(), 30);
    // Slot 2 was empty in both saves and loads as an empty code with amount 0.
    EXPECT_EQ(rs.text("Account2"), "");
    EXPECT_EQ(rs.money("Account2Amount").toDouble(), 0);
    EXPECT_EQ(rs.text("Account4"), "C0004");
    // The load also returns each account's company name.
    EXPECT_EQ(rs.text("Account4Company"), "CENTRAL LUZON SUGAR MILLING CO.");
}

TEST_F(PartitionOnDemo, PlacingAFeeShrinksThePrimaryLineAndASaveDropsThePlacements)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    // Fee 1005 starts whole on the primary account C0001.
    const std::map<QString, double> whole = fees("C0001");
    ASSERT_EQ(whole.count("1005"), 1u);
    EXPECT_DOUBLE_EQ(whole.at("1005"), 5535.71);  // the fee with its VAT

    PartitionSlots parts;
    parts[0] = {"C0001", m("0"), m("0"), m("0")};
    parts[1] = {"C0003", m("1000"), m("0"), m("1000")};
    c().execute(store::SavePartition("260305", parts, "E1001"));
    // Placing 1000 of fee 1005 on C0003 takes it off C0001's line: 5535.71 becomes 4535.71.
    c().execute(store::UpdateAccountProfessionalFees("260305", "1005", "C0003", "C0001", m("1000"), "E1001"));
    EXPECT_DOUBLE_EQ(fees("C0001").at("1005"), 4535.71);
    EXPECT_DOUBLE_EQ(fees("C0003").at("1005"), 1000);

    // Recompute fills the split's master row, so the primary amount plus account 1's amount equals
    // hospital bill plus medical fee.
    c().execute(store::Recompute("260305"));
    db::Recordset master = c().execute(db::Statement(
        "SELECT PrimaryAccountAmount, ProfFeePrimary, ProfFee1, Account1Amount FROM Billing..tbParsMultipleCompanyMaster WHERE IDNum = ?")
                                           .arg("260305"));
    EXPECT_EQ(master.money("ProfFee1").toDouble(), 1000);
    EXPECT_EQ(master.money("Account1Amount").toDouble(), 1000);
    const db::Money owed = billing.clsAR.HospitalBill("260305") + billing.clsAR.MedicalFee("260305");
    EXPECT_EQ(master.money("PrimaryAccountAmount") + master.money("Account1Amount"), owed);

    // Saving the split again drops the placement: the whole fee is back on C0001 and C0003 has no
    // fee lines.
    c().execute(store::SavePartition("260305", parts, "E1001"));
    EXPECT_DOUBLE_EQ(fees("C0001").at("1005"), 5535.71);
    EXPECT_TRUE(fees("C0003").empty());
}

TEST_F(PartitionOnDemo, ReceivableFiguresAddUpToTheBalance)
{
    // For two demo stays, hospital bill plus medical fee from the companion equals the balance
    // view, and each stay has a medical fee above zero.
    for (const char *idNum : {"260305", "260320"}) {
        db::Recordset balance = c().execute(db::Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(idNum));
        ASSERT_FALSE(balance.eof()) << idNum;
        EXPECT_EQ(billing.clsAR.HospitalBill(idNum) + billing.clsAR.MedicalFee(idNum), balance.money("Balance")) << idNum;
        EXPECT_GT(billing.clsAR.MedicalFee(idNum).toDouble(), 0) << idNum;
    }
}

TEST_F(PartitionOnDemo, GrossTotalsForNekli)
{
    // The no-deduction procedures give a gross fee of 5535.71 and a gross hospital bill at least
    // as large as the receivable one; a stay number with no charges gives a zero fee.
    db::Recordset hospital = c().execute(db::Statement("Billing..[sp_PARS_ComputeCompleteHospitalBill_NoDeductions] ?").arg("260305"));
    db::Recordset fee = c().execute(db::Statement("Billing..[sp_PARS_ComputeConfinementMedicalFee_NoDeductions] ?").arg("260305"));
    EXPECT_DOUBLE_EQ(fee.money("MedicalFeeSummarized").toDouble(), 5535.71);
    EXPECT_GE(hospital.money("HospitalBillSummarized"), billing.clsAR.HospitalBill("260305"));
    db::Recordset none = c().execute(db::Statement("Billing..[sp_PARS_ComputeConfinementMedicalFee_NoDeductions] ?").arg("999999"));
    EXPECT_EQ(none.money("MedicalFeeSummarized").toDouble(), 0);
}

} // namespace

namespace {

// The companies of a split take no more than is owed on each part of the bill, whoever writes it;
// a refused split leaves the stored one as it was.
TEST_F(PartitionOnDemo, CompaniesTakeNoMoreThanIsOwedOnEachPart)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    // The amounts owed on each part are read once and used both to build the splits and to check
    // the refusals.
    const db::Money hospital = billing.clsAR.HospitalBill("260305");
    const db::Money fees = billing.clsAR.MedicalFee("260305");
    const db::Money cent = m("0.01");
    // Builds a split: C0003 takes hb1 and pf1, with a total that total1 can override, C0004 takes
    // hb2 when it is not zero, and the primary C0001 takes what is left of each part. The parts
    // then add up to the bill unless a share goes beyond it.
    auto split = [&](db::Money hb1, db::Money pf1, db::Money hb2 = {}, std::optional<db::Money> total1 = {}) {
        PartitionSlots parts;
        parts[1] = {"C0003", total1.value_or(hb1 + pf1), hb1, pf1};
        if (!hb2.isZero())
            parts[2] = {"C0004", hb2, hb2, m("0")};
        // When hb2 is zero, parts[2] is left as it was built and is subtracted as it stands.
        parts[0] = {"C0001", hospital + fees - parts[1].Total - parts[2].Total, hospital - hb1 - hb2, fees - pf1};
        return store::SavePartition("260305", parts, "E1001");
    };
    c().execute(split(hospital, fees));  // the whole bill to one company
    // Sums up the stored split as account 1, its two shares and account 2, so after each refused
    // save it can be compared with the whole-bill split.
    const auto stored = [&] {
        db::Recordset rs = c().execute(store::LoadPartition("260305"));
        return rs.text("Account1") + " " + rs.money("HospBill1").toPlainString() + " " + rs.money("ProfFee1").toPlainString() + " "
               + rs.text("Account2");
    };
    const QString whole = stored();
    // Account 2 is empty, which is why the expected text ends in a space.
    EXPECT_EQ(whole, QStringLiteral("C0003 %1 %2 ").arg(hospital.toPlainString(), fees.toPlainString()));

    // Each refused case goes one cent above what is owed on a part, or one cent below zero. The
    // third case goes over only when two companies are added together, the fourth only through a
    // total above its parts. The messages quote the amount owed with grouping.
    const struct {
        const char *name;
        db::Statement statement;
        const char *message;
    } refused[] = {
        {"hospital part above what is owed", split(hospital + cent, fees), "shares of the hospital bill are more than what is owed on it (6,815.00)"},
        {"fees above what is owed", split(hospital, fees + cent), "shares of the professional fees are more than what is owed on them (5,535.71)"},
        {"two companies together above the hospital part", split(hospital, m("0"), cent), "hospital bill"},
        {"a total above its parts", split(m("0"), m("0"), {}, hospital + cent), "hospital bill"},
        {"a share below zero", split(-cent, m("0")), "below zero"},
    };
    for (const auto &r : refused) {
        // The statements were already built when the array was filled, so a refusal can only come
        // from running them; a save that runs is a test failure.
        try {
            c().execute(r.statement);
            ADD_FAILURE() << r.name << ": saved";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(r.message))) << r.name << ": " << e.description().toStdString();
        }
        // Each refusal leaves the whole-bill split that was stored before.
        EXPECT_EQ(stored(), whole) << r.name;
    }
}

// The demo's split bills leave the primary account what is left of each part, never a credit.
TEST_F(PartitionOnDemo, EveryDemoSplitIsWithinItsBill)
{
    // Every stored split in the demo data must leave the primary account a hospital-bill part and
    // a fee part of zero or more. The entry at index 3 of stayAmounts' accounts is the one this
    // test reads as the primary.
    int splits = 0;
    for (db::Recordset rs = c().execute(db::Statement("SELECT IDNum FROM Billing..tbParsMultipleCompanyMaster")); !rs.eof(); rs.moveNext(), ++splits) {
        const core::StayAmounts a = core::stayAmounts(c(), rs.text("IDNum"));
        const core::AccountAmounts &primary = a.accounts[3];
        EXPECT_GE(primary.hospitalBill, db::Money()) << rs.text("IDNum").toStdString();
        EXPECT_GE(primary.professionalFee, db::Money()) << rs.text("IDNum").toStdString();
    }
    // Makes sure the test does not pass without a single split to check.
    EXPECT_GT(splits, 0);
}

} // namespace
