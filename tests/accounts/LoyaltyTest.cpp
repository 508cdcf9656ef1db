/*
 * Checks the loyalty-points rules and the redemption, inquiry and care-of dialogs against the test
 * database. The first test drives the pure `loyalty` functions from a table of cases. The
 * `Loyalty` fixture registers the windows and installs its own code search. Its tests then open
 * dialogs either directly or through `core::openDialog`, with `prompter.onDialog` standing in for
 * the modal run so a lambda can play the clerk. `prompter` records each message and dialog shown,
 * and the assertions read those records afterwards.
 */
#include "AccountsFixture.h"

#include "accounts/LoyaltyPoints.h"
#include "accounts/Registration.h"
#include "accounts/frmCareOf.h"
#include "accounts/frmLoyaltyCardRedeem.h"
#include "core/Dialogs.h"
#include "support/Clerk.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

using accounts::frmCareOf;
using accounts::frmLoyaltyCardInquiry;
using accounts::frmLoyaltyCardRedeem;
namespace loyalty = accounts::loyalty;

namespace accounts_tests {
namespace {

TEST(LoyaltyPoints, TheDefaultAndTheChecksOfThePointsToApply)
{
    // Each case gives redeemable points, bill, expected default and typed text, plus the expected
    // message, where "" means accepted. For example, 120 points on a 99.50 bill default to 99,
    // accept 99.5 and refuse 100 as above the bill.
    const struct {
        const char *redeemable;
        const char *bill;
        const char *expectedDefault;
        const char *typed;
        const char *message;
    } cases[] = {
        {"120", "99.50", "99", "100", "Points to apply must be less than or equal to the amount of charge slip."},
        {"120", "99.50", "99", "99.5", ""},
        {"80", "90.00", "80", "81", "Points to apply must be less than or equal to the redeemable points."},
        {"80", "90.00", "80", "80", ""},
        {"60000", "70,000.00", "60000", "60000", "Card holder can only redeem 50,000 points per transaction."},
        {"70000", "60,000.00", "60000", "60000", "Card holder can only redeem 50,000 points per transaction."},
        {"60000", "70,000.00", "60000", "50000", ""},
        {"80", "90.00", "80", "-1", "Points to apply must not be negative."},
        {"80", "90.00", "80", "abc", "Points to apply must be a valid amount."},
        {"80", "90.00", "80", "1,2,3", "Points to apply must be a valid amount."},
        {"80", "90.00", "80", "", "Points to apply must be a valid amount."},
        {"80", "90.00", "80", "1,000", "Points to apply must be less than or equal to the redeemable points."},
    };
    // The default is not capped at 50,000. With 60000 points on a 70,000.00 bill it stays 60000,
    // yet typing that same 60000 is refused by the per-transaction limit, and only 50000 passes.
    // "1,000" parses as 1000 and then fails on the redeemable points, while "1,2,3" is not an
    // amount at all.
    for (const auto &c : cases) {
        EXPECT_EQ(loyalty::defaultPoints(c.redeemable, c.bill), c.expectedDefault) << c.redeemable << " / " << c.bill;
        EXPECT_EQ(loyalty::message(loyalty::checkPoints(c.redeemable, c.bill, c.typed)), c.message) << c.typed;
    }
    // 1000.6 less 300 used is 700.6, shown as "701", so the fraction is rounded rather than cut
    // off.
    EXPECT_EQ(loyalty::redeemableText(db::Money::fromDouble(1000.6), db::Money::fromInt(300)), "701");
    // A null middle part leaves nothing between the two separating spaces, hence the double space
    // after the comma.
    EXPECT_EQ(loyalty::holderName("DELA CRUZ", QVariant(), "SANTOS"), "DELA CRUZ,  SANTOS");
}

class Loyalty : public AccountsTest {
protected:
    // Registering the windows lets `core::openDialog` find "frmLoyaltyCardRedeem" by name. The
    // code search used by the dialogs points at this fixture's `codes`.
    Loyalty()
    {
        accounts::registerWindows();
        core::g().CodeSearch = &codes;
    }
    // Unregisters the three dialog names so the next test registers them afresh.
    ~Loyalty() override
    {
        for (const char *name : {"frmLoyaltyCardRedeem", "frmLoyaltyCardInquiry", "frmCareOf"})
            core::unregisterDialog(QLatin1String(name));
    }

    // Opens the redemption window with no used points and no amount, and the bill as money. A
    // non-empty `cardNo` makes the window open with the with-card box ticked, as a later test
    // checks.
    std::unique_ptr<frmLoyaltyCardRedeem> openRedeem(const QString &code, double bill, const QString &cardNo = QString())
    {
        auto w = std::make_unique<frmLoyaltyCardRedeem>();
        w->setLoyaltyCode(code);
        w->setUsedPoints(db::Money());
        w->setAmount(db::Money());
        w->setChargeSlip(db::Money::fromDouble(bill));
        w->setCardNo(cardNo);
        w->show();
        EXPECT_TRUE(testing_support::activate(w.get()));
        return w;
    }
    // Types a card number and leaves the field for the points.
    static void lookUp(frmLoyaltyCardRedeem &w, const QString &card)
    {
        w.txtCardNo->setText(card);
        // Leaving the card field for the points field is what triggers the card look-up.
        moveFocus(w.txtCardNo, w.txtAmount);
    }
    // The redemption dialog run as a screen runs it, the clerk's part done by `clerk`.
    core::DialogResult redeemThroughTheSeam(const QString &code, double bill, std::function<void(frmLoyaltyCardRedeem &)> clerk)
    {
        // Replaces the modal run: the handler shows and activates the dialog, lets `clerk` act,
        // and returns the dialog's own result to `openDialog`.
        prompter.onDialog([clerk](QDialog &d) {
            auto &w = dynamic_cast<frmLoyaltyCardRedeem &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            clerk(w);
            return w.result();
        });
        return core::openDialog("frmLoyaltyCardRedeem",
                                {{"LoyaltyCode", code},
                                 {"UsedPoints", QVariant::fromValue(db::Money())},
                                 {"Amount", QVariant::fromValue(db::Money())},
                                 {"ChargeSlip", bill},  // a plain number, as a caller may hand it
                                 {"CardNo", QString()}});
    }

    // The search installed as the global code search in the constructor.
    companions::clsCodeSearch codes;
};

TEST_F(Loyalty, ACardShowsItsHolderPointsAndTheDefaultToApply)
{
    // A bill of 99.5 shows as "99.50", and after the look-up the default 99 follows the table's
    // first case.
    auto w = openRedeem("VR", 99.5);
    EXPECT_EQ(w->windowTitle(), "Loyalty Card");
    EXPECT_EQ(w->txtChargeSlip->text(), "99.50");
    EXPECT_EQ(w->txtAmount->text(), "0.00");
    lookUp(*w, "100201");
    EXPECT_EQ(w->txtCardHolder->text(), "DELA CRUZ, JOSE SANTOS");
    EXPECT_EQ(w->txtPoints->text(), "120");
    EXPECT_EQ(w->txtAmount->text(), "99");
    w->txtAmount->setText("100");
    // 100 exceeds the 99.50 bill, so leaving for Accept raises an exclamation and sends focus back
    // to the points.
    moveFocus(w->txtAmount, w->cmdAccept);
    EXPECT_EQ(prompter.lastText(), "Points to apply must be less than or equal to the amount of charge slip.");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Exclamation);
    EXPECT_TRUE(w->txtAmount->hasFocus());
}

TEST_F(Loyalty, RefusedCardsAndDoctors)
{
    // Points that add up to exactly 0 are no points.
    auto w = openRedeem("VR", 500);
    // Pre-filling the holder shows that the zero-points refusal clears it.
    w->txtCardHolder->setText("EARLIER HOLDER");
    lookUp(*w, "100439");
    EXPECT_EQ(prompter.lastText(), "Card did not earned points yet.");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(w->txtCardHolder->text(), "");
    EXPECT_TRUE(w->txtCardNo->hasFocus());

    // A holder without a master record keeps what the field showed.
    w->txtCardHolder->setText("EARLIER HOLDER");
    // This card has points but no master record, so the holder field keeps its earlier text.
    lookUp(*w, "109990");
    EXPECT_EQ(w->txtCardHolder->text(), "EARLIER HOLDER");
    EXPECT_EQ(w->txtPoints->text(), "300");

    // A doctor code that is no doctor, though points stand under it.
    query("INSERT INTO Billing..DoctorsLoyaltyTrans (DoctorID, HospitalPoints, TransDate) VALUES ('9999', 400, '2026-01-01 00:00:00')");
    auto d = openRedeem("DL", 500);
    EXPECT_EQ(d->windowTitle(), "Doctors' Loyalty Program");
    lookUp(*d, "9999");
    EXPECT_EQ(prompter.lastText(), "Card number '9999' is not found on file.");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    lookUp(*d, "1001");
    EXPECT_EQ(d->txtCardHolder->text(), "REYES, ANTONIO CRUZ");
    EXPECT_EQ(d->txtPoints->text(), "500");
    // Points and bill are both 500, so the default applies all of them.
    EXPECT_EQ(d->txtAmount->text(), "500");

    // A card number holding an apostrophe is looked up as typed.
    lookUp(*w, "10'0201");
    // The apostrophe is kept verbatim in the card number shown back in the message.
    EXPECT_EQ(prompter.lastText(), "Card number '10'0201' is not found on file.");
}

TEST_F(Loyalty, TheResultsAsTheScreensReadThem)
{
    // Accepted with a card: its number and the points.
    core::DialogResult r = redeemThroughTheSeam("VR", 1000, [](frmLoyaltyCardRedeem &w) {
        // Only with the box ticked does Accept hand back the card and points; the next case leaves
        // it unticked.
        w.chkWithCard->setChecked(true);
        lookUp(w, "100229");
        w.txtAmount->setText("100");
        w.cmdAccept->click();
    });
    EXPECT_TRUE(r.properties["Accepted"].toBool());
    EXPECT_EQ(r.properties["CardNo"].toString(), "100229");
    EXPECT_EQ(r.properties["Amount"].value<db::Money>(), db::Money::fromInt(100));

    // Unticked: nothing, even after a look-up.
    r = redeemThroughTheSeam("VR", 1000, [](frmLoyaltyCardRedeem &w) {
        lookUp(w, "100229");
        w.cmdAccept->click();
    });
    EXPECT_FALSE(r.properties["Accepted"].toBool());
    EXPECT_EQ(r.properties["CardNo"].toString(), "");
    EXPECT_EQ(r.properties["Amount"].value<db::Money>(), db::Money());

    // Rejected: 0 points, the card number as the caller set it.
    auto w = openRedeem("VR", 1000, "100229");
    EXPECT_TRUE(w->chkWithCard->isChecked());
    w->setAmount(db::Money::fromInt(5));
    w->cmdReject->click();
    EXPECT_FALSE(w->Accepted());
    EXPECT_EQ(w->Amount(), db::Money());
    EXPECT_EQ(w->CardNo(), "100229");

    // Numbers and texts from a caller reach the money properties.
    r = redeemThroughTheSeam("VR", 250.5, [](frmLoyaltyCardRedeem &w) { w.cmdReject->click(); });
    EXPECT_EQ(r.properties["ChargeSlip"].value<db::Money>(), db::Money::fromDouble(250.5));
}

TEST_F(Loyalty, AcceptWithTheBoxTickedChecksAgain)
{
    auto w = openRedeem("VR", 1000);
    w->chkWithCard->setChecked(true);
    // With the box ticked and no card number, Accept refuses and the window stays open.
    w->cmdAccept->click();
    EXPECT_EQ(prompter.lastText(), "Please enter the card number.");
    EXPECT_TRUE(w->isVisible());

    // Leaving through the check box runs no look-up; Accept does.
    prompter.messages.clear();
    w->txtCardNo->setText("NOSUCH");
    // Focus goes from the card box to the check box, so no look-up runs until Accept.
    moveFocus(w->txtCardNo, w->chkWithCard);
    EXPECT_TRUE(prompter.messages.isEmpty());
    w->cmdAccept->click();
    EXPECT_EQ(prompter.lastText(), "Card number 'NOSUCH' is not found on file.");
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->Accepted());

    // Points above the redeemable ones, typed after a good look-up and left through the check box.
    lookUp(*w, "100201");
    // Card 100201 has 120 points, so 121 is over the redeemable ones. Accept re-checks points that
    // were left without a check.
    w->txtAmount->setText("121");
    moveFocus(w->txtAmount, w->chkWithCard);
    w->cmdAccept->click();
    EXPECT_EQ(prompter.lastText(), "Points to apply must be less than or equal to the redeemable points.");
    EXPECT_TRUE(w->isVisible());
    w->txtAmount->setText("80");
    w->cmdAccept->click();
    EXPECT_TRUE(w->Accepted());
    EXPECT_EQ(w->Amount(), db::Money::fromInt(80));
}

// Points typed as no amount are refused with the window's message where the clerk leaves the box
// and again at Accept; nothing is accepted on a guess ("1,2,3" is not 123, "1e5" not 100000).
TEST_F(Loyalty, PointsThatAreNoAmountAreRefused)
{
    auto w = openRedeem("VR", 1000);
    w->chkWithCard->setChecked(true);
    lookUp(*w, "100201");
    ASSERT_TRUE(testing_support::activate(w.get()));
    // Keys are typed for real and Tab is pressed, so the same check runs on leaving the box and
    // again at Accept. Focus stays on the points box after each refusal.
    for (const char *typed : {"1,2,3", "1e5", "12..5"}) {
        w->txtAmount->setFocus();
        w->txtAmount->selectAll();
        testing_support::typeKeys(QLatin1String(typed));
        testing_support::press(Qt::Key_Tab);
        EXPECT_EQ(prompter.lastText(), "Points to apply must be a valid amount.") << typed;
        EXPECT_EQ(testing_support::focused(), w->txtAmount) << typed;
        prompter.messages.clear();
        testing_support::clickOn(w->cmdAccept);
        EXPECT_EQ(prompter.lastText(), "Points to apply must be a valid amount.") << typed;
        EXPECT_FALSE(w->Accepted()) << typed;
        EXPECT_TRUE(w->isVisible());
    }
    // Selecting all first makes the typed "100" replace the last refused text.
    w->txtAmount->selectAll();
    testing_support::typeKeys("100");
    testing_support::clickOn(w->cmdAccept);
    EXPECT_TRUE(w->Accepted());
    EXPECT_EQ(w->Amount(), db::Money::fromInt(100));
}

TEST_F(Loyalty, EachOpeningStartsWithoutThePreviousCard)
{
    // The first opening looks up a card and rejects. The second reads holder and points before any
    // look-up, so an empty result shows nothing carried over between openings.
    redeemThroughTheSeam("VR", 1000, [](frmLoyaltyCardRedeem &w) {
        lookUp(w, "100201");
        w.cmdReject->click();
    });
    QString holder = "unset";
    redeemThroughTheSeam("VR", 1000, [&](frmLoyaltyCardRedeem &w) {
        holder = w.txtCardHolder->text() + w.txtPoints->text();
        w.cmdReject->click();
    });
    EXPECT_EQ(holder, "");
}

TEST_F(Loyalty, TheInquiryShowsPointsLessTheUsedOnesAndCloseLooksNothingUp)
{
    // The inserted 810 points add to the card's total, from which the 300 used points are then
    // subtracted.
    query("INSERT INTO Billing..CardTransaction (CardNumber, Points, TransDate) VALUES ('100264', 810, '2026-01-01 00:00:00')");
    frmLoyaltyCardInquiry w;
    w.setUsedPoints(db::Money::fromInt(300));
    w.show();
    w.txtCardNo->setText("100264");
    moveFocus(w.txtCardNo, w.txtCardHolder);
    EXPECT_EQ(w.txtPoints->text(), "700");
    EXPECT_FALSE(w.txtCardHolder->text().isEmpty());
    EXPECT_FALSE(w.Accepted());

    // With the statement log on, an empty log after Close proves leaving the card box for Close
    // ran no query.
    c().setStatementLog(true);
    w.txtCardNo->setText("100201");
    moveFocus(w.txtCardNo, w.cmdReject);
    w.cmdReject->click();
    EXPECT_TRUE(c().statementLog().isEmpty());
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.Accepted());
}

TEST_F(Loyalty, CareOfHandsBackTheCompanyNameAndTheAmount)
{
    frmCareOf w;
    w.show();
    // OK with nothing typed is valid, with no company and a zero amount.
    w.cmdOptions[0]->click();
    EXPECT_TRUE(w.Valid());
    EXPECT_EQ(w.Company(), "");
    EXPECT_EQ(w.Amount(), db::Money());

    frmCareOf t;
    t.show();
    ASSERT_TRUE(testing_support::activate(&t));
    t.txtAccount[0]->setFocus();
    // The account box upper-cases input and drops the apostrophe, so "c0'003" becomes "C0003".
    QTest::keyClicks(t.txtAccount[0], "c0'003");
    EXPECT_EQ(t.txtAccount[0]->text(), "C0003");
    moveFocus(t.txtAccount[0], t.txtAmount);
    EXPECT_EQ(t.txtAccount[1]->text(), "DEPED DIVISION OF TARLAC");
    // Letters are dropped but a second decimal point gets through, and OK then refuses "1.2.3".
    QTest::keyClicks(t.txtAmount, "1a.2.3");
    EXPECT_EQ(t.txtAmount->text(), "1.2.3");
    t.cmdOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "Please check the amount entered!") << "two points make no amount";
    EXPECT_FALSE(t.Valid());
    t.txtAmount->clear();
    QTest::keyClicks(t.txtAmount, "1.25");
    t.cmdOptions[0]->click();
    EXPECT_EQ(t.Company(), "DEPED DIVISION OF TARLAC");
    // `parse` returns something that must be dereferenced for the amount.
    EXPECT_EQ(t.Amount(), *db::Money::parse("1.25"));
}

TEST_F(Loyalty, CareOfBrowsesTheWholeList)
{
    frmCareOf w;
    w.show();
    ASSERT_TRUE(testing_support::activate(&w));
    // A pick from the browse fills both boxes.
    pickTyping("TARLAC E");
    w.cmdA->click();
    EXPECT_EQ(w.txtAccount[0]->text(), "C0002");
    EXPECT_EQ(w.txtAccount[1]->text(), "TARLAC ELECTRIC COOPERATIVE");
    EXPECT_FALSE(core::g().BrowseAllCompanies);

    // A cancelled browse is refused and the focus stays.
    prompter.dialogs.clear();
    // Cancelling the browse gives exactly one dialog and a Critical message, and focus stays on
    // the account code.
    cancelPick();
    w.cmdA->click();
    EXPECT_EQ(prompter.dialogs.size(), 1);
    EXPECT_EQ(prompter.lastText(), "Account Code does not exist...");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(w.txtAccount[0]->hasFocus());
    EXPECT_FALSE(core::g().BrowseAllCompanies);

    // An empty box searches the whole list too.
    prompter.dialogs.clear();
    // Leaving an empty account box also opens the browse, counted as one dialog.
    w.txtAccount[0]->clear();
    cancelPick();
    moveFocus(w.txtAccount[0], w.txtAmount);
    EXPECT_EQ(prompter.dialogs.size(), 1);
}

} // namespace
} // namespace accounts_tests
