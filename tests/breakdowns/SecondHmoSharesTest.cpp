#include "breakdowns/ShareBreakdown.h"
#include "core/Globals.h"
#include "core/TextRoutines.h"
#include "grid/ctlGrid.h"
#include "platform/companions/Companions.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

// Demo stay 260310: C0002's shares (RB 5,000.00, PH 1,500.00, OR 2,000.00, the doctor 1,000.00) and
// H0002's room share of 3,000.00, saved by charge group; PhilHealth's estimate takes 9,000.00 of the
// room (79,000.00), 6,400.00 of the drugs (43,940.00) and 8,000.00 of the operating room (11,500.00).

using namespace breakdowns;
using db::Money;

namespace {

const QString kStay = QStringLiteral("260310");

class SecondHmoShares : public ::testing::Test {
protected:
    SecondHmoShares()
    {
        billing.InitConnection(core::g().DbConnectionString);
        core::g().BillingClass = &billing;
    }
    ~SecondHmoShares() override { core::g().BillingClass = nullptr; }

    template <typename T>
    std::unique_ptr<T> open()
    {
        auto w = std::make_unique<T>();
        w->setAdmissionNumber(kStay);
        w->setHospNumber(QStringLiteral("100264"));
        w->setAccountNum(QStringLiteral("C0002"));
        w->setAccountName(QStringLiteral("C0002"));
        w->show();
        EXPECT_TRUE(testing_support::activate(w.get()));
        return w;
    }

    // The stored lines, "code/item primary:account secondary:account" in code order.
    QString stored()
    {
        QStringList out;
        for (db::Recordset rs = session.connection().execute(db::Statement(
                 "select RevenueID || '/' || ItemID || ' ' || PrimaryAmount || ':' || PrimaryAccount || ' ' || SecondaryAmount || ':' "
                 "|| SecondaryAccount as s from Billing..tbBillHMOCharges where IDNum = ? and (PrimaryAmount <> 0 or SecondaryAmount <> 0) "
                 "order by RevenueID, ItemID")
                                                               .arg(kStay));
             !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("s"));
        return out.join(QStringLiteral(", "));
    }

    // The row of a revenue code in a grid, -1 when none.
    static int rowOf(grid::ctlGrid *g, const QString &code)
    {
        for (int r = 1; r < g->Rows(); ++r)
            if (g->GetText(r, 0) == code)
                return r;
        return -1;
    }

    testing_support::DemoSession session;
    testing_support::ScriptedPrompter prompter;
    companions::clsBilling billing;
};

const char *const kAsDemo = "MD/1010 1000:C0002 0:H0002, OR/ 2000:C0002 0:H0002, PH/ 1500:C0002 0:H0002, RB/ 5000:C0002 3000:H0002";

// The toolbar's HMO computation window, the group window and the two-company window show the room's
// excess after both HMOs' shares (79,000.00 - 9,000.00 - 5,000.00 - 3,000.00), and saved with
// nothing typed keep every share with its account.
TEST_F(SecondHmoShares, TheGroupWindowsKeepTheSecondHmosShareAndTheAccounts)
{
    ASSERT_EQ(stored(), QString::fromLatin1(kAsDemo));
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind == 0 ? "HMO computation" : kind == 1 ? "group" : "two companies");
        std::unique_ptr<ShareBreakdown> w;
        if (kind == 0)
            w = open<frmSOABreakDown>();
        else if (kind == 1)
            w = open<frmSOABreakDownPartition>();
        else
            w = open<frmSOABreakDownPartitionVer2>();
        grid::ctlGrid *g = w->grdHospCharges;
        const int rb = rowOf(g, QStringLiteral("RB"));
        ASSERT_GT(rb, 1);
        EXPECT_EQ(g->GetText(rb, 5), QStringLiteral("5000.00"));
        if (kind == 1) {
            EXPECT_EQ(g->GetText(rb, 6), QStringLiteral("62000.00"));
            // The second account takes what neither HMO does: 134,425.00 - 8,500.00 - 3,000.00.
            EXPECT_EQ(w->txtPrimaryHB->text(), QStringLiteral("8,500.00"));
            EXPECT_EQ(w->txtSecondaryHB->text(), QStringLiteral("122,925.00"));
        } else if (kind == 2) {
            EXPECT_EQ(g->GetText(rb, 6), QStringLiteral("3000.00"));
            EXPECT_EQ(g->GetText(rb, 7), QStringLiteral("62000.00"));
        }
        // The room and board header (the category's one department) too.
        EXPECT_EQ(g->GetText(rb - 1, 1), QStringLiteral("ROOM AND BOARD"));
        EXPECT_EQ(core::ToCurrency(g->GetText(rb - 1, kind == 2 ? 7 : 6)), Money::fromInt(62000));

        prompter.answer(ui::Answer::No);  // not a bill of several companies
        w->optOptions.at(0)->click();
        ASSERT_EQ(w->result(), QDialog::Accepted) << prompter.lastText().toStdString();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
        EXPECT_EQ(stored(), QString::fromLatin1(kAsDemo));
    }
    // H0002 still owes its 3,000.00.
    const db::Recordset due = session.connection().execute(
        db::Statement("select isnull(sum(Share),0) as s from Billing..vwBillHMOShares where IDNum = ? and Slot = 2").arg(kStay));
    EXPECT_EQ(due.money(QStringLiteral("s")), Money::fromInt(3000));
}

// A stored line no row of the group window shows (a share of one item, saved by another writer) is
// kept with its accounts as it stands.
TEST_F(SecondHmoShares, ALineTheGroupWindowDoesNotShowIsKept)
{
    session.connection().execute(db::Statement(
        "insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, SecondaryAccount, PrimaryAmount, SecondaryAmount, "
        "Description, Detailed, TransDate) values ('260310', 'LB', 'LB001', 'C0002', 'H0002', 100, 50, 'COMPLETE BLOOD COUNT', 0, "
        "'2026-03-16 11:00:00')"));
    auto w = open<frmSOABreakDownPartition>();
    prompter.answer(ui::Answer::No);
    w->optOptions.at(0)->click();
    ASSERT_EQ(w->result(), QDialog::Accepted) << prompter.lastText().toStdString();
    EXPECT_EQ(stored(), QStringLiteral("LB/LB001 100:C0002 50:H0002, ") + QString::fromLatin1(kAsDemo));
}

// The item window shows no group shares: its save is refused and they stay. Its rows carry their
// part of each department's PhilHealth, and their excess adds up to what each department leaves
// (the drugs 43,940.00 - 6,400.00, the operating room 11,500.00 - 8,000.00) and to the hospital bill.
TEST_F(SecondHmoShares, TheItemWindowLeavesTheGroupSharesAndItsExcessAddsUpToTheBill)
{
    auto w = open<frmSOABreakdownPerItem>();
    grid::ctlGrid *g = w->grdHospCharges;
    QMap<QString, Money> excess, phic;
    Money all;
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->GetText(r, 0).isEmpty())
            continue;
        excess[g->GetText(r, 0)] += core::ToCurrency(g->GetText(r, 8));
        phic[g->GetText(r, 0)] += core::ToCurrency(g->GetText(r, 6));
        all += core::ToCurrency(g->GetText(r, 8));
    }
    EXPECT_EQ(excess.value(QStringLiteral("PH")), Money::fromInt(37540));
    EXPECT_EQ(phic.value(QStringLiteral("PH")), Money::fromInt(6400));
    EXPECT_EQ(excess.value(QStringLiteral("OR")), Money::fromInt(3500));
    EXPECT_EQ(phic.value(QStringLiteral("OR")), Money::fromInt(8000));
    EXPECT_EQ(excess.value(QStringLiteral("RB")), Money::fromInt(70000));
    EXPECT_EQ(all, core::ToCurrency(w->txtHospitalBill->text()));
    EXPECT_EQ(all, Money::fromInt(134425));

    prompter.answer(ui::Answer::No);
    w->optOptions.at(0)->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompter.lastText(), QStringLiteral("This stay's HMO/Comp shares (12,500.00) were entered by charge group, which this "
                                                  "window does not show. Change them in the window that entered them; nothing was saved."));
    EXPECT_EQ(stored(), QString::fromLatin1(kAsDemo));
    EXPECT_TRUE(session.connection().execute(db::Statement("select 1 from Billing..tbBillHMOCharges where IDNum = ? and Detailed = 1").arg(kStay)).eof());
}

} // namespace
