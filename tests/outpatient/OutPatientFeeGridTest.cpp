#include "OutPatientFixture.h"

#include "core/TextRoutines.h"
#include "platform/db/Connection.h"
#include "platform/ui/BillGrid.h"
#include "stay/ChargePosting.h"

#include <memory>

#include <QTest>

#include <gtest/gtest.h>

using outpatient::frmOutPatient;
using testing_support::boxText;
using testing_support::OutPatientFixture;

namespace {

// Visit 260404B with two doctors' fees only: REYES 9.00 without a PhilHealth share, SANTOS 6.00 with
// a share of 5.00.
struct FeeFixture : OutPatientFixture {
    explicit FeeFixture(const QString &user = QStringLiteral("admin")) : OutPatientFixture(user)
    {
        run(QStringLiteral("delete from Billing..tbBillDailyBill where IDNum = '260404B'"));
        for (const char *line : {"'MD', '1001', '1', '9', 'E1002', 'OPD', 'P'", "'MD', '1002', '1', '6', 'E1002', 'OPD', 'P'",
                                 "'PC', '1002', '1', '5', 'E1002', '', 'C'"})
            run(QStringLiteral("BILLING..sp_PARS_SaveCharges 'O', '260404B', '100404', '', %1, ''").arg(QLatin1String(line)));
    }
    int lines() { return count(QStringLiteral("")); }
    int count(const QString &where)
    {
        db::Recordset rs = db().execute(db::Statement(
            QStringLiteral("select count(*) as N from Billing..tbBillDailyBill where IDNum = '260404B' %1").arg(where)));
        return rs.value(QStringLiteral("N")).toInt();
    }
};

ui::BillGrid *fees(frmOutPatient *s) { return s->professionalFeeGrid(); }

// The clerk types a fee into a row's Amount cell and presses Enter.
void typeFee(frmOutPatient *s, int row, const QString &text)
{
    ui::BillGrid *g = fees(s);
    g->setCurrentCell(row, 2);
    g->editItem(g->item(row, 2));
    QLineEdit *editor = nullptr;
    for (auto *e : g->findChildren<QLineEdit *>())
        if (e->isVisible())
            editor = e;
    ASSERT_TRUE(editor);
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
}

void pressEnter(frmOutPatient *s, int row)
{
    fees(s)->setCurrentCell(row, 2);
    QTest::keyClick(fees(s), Qt::Key_Return);
}

} // namespace

TEST(OutPatientFeeGrid, AChangedFeePostsItsDifferenceAndUpdatesTheRowAndTotals)
{
    FeeFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260404B"));
    ui::BillGrid *g = fees(s);
    ASSERT_EQ(g->TextMatrix(1, 5), QStringLiteral("1001"));
    ASSERT_EQ(boxText(s, "txtAmountPF"), QStringLiteral("15.00"));
    ASSERT_EQ(boxText(s, "txtExcessPF"), QStringLiteral("10.00"));
    const db::Money due = core::ToCurrency(boxText(s, "txtTotalDue"));
    const int before = f.lines();

    // Unchanged: nothing posted, the fee column of the next row.
    pressEnter(s, 1);
    EXPECT_EQ(f.lines(), before);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 2);

    // 9.00 to 7.00 posts -2 for the doctor, room "OPD", and lowers the three boxes.
    typeFee(s, 1, QStringLiteral("7"));
    EXPECT_EQ(f.count(QStringLiteral("and RevenueID = 'MD' and ItemID = '1001' and Amount = -2 and RoomID = 'OPD' and PatientType = 'O' "
                                     "and DrCr = 'P' and Quantity = 1")),
              1);
    EXPECT_EQ(f.lines(), before + 1) << "no VAT line with a fee difference";
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("7.00"));
    EXPECT_EQ(g->TextMatrix(1, 4), QStringLiteral("7.00"));
    EXPECT_EQ(boxText(s, "txtAmountPF"), QStringLiteral("13.00"));
    EXPECT_EQ(boxText(s, "txtExcessPF"), QStringLiteral("8.00"));
    EXPECT_EQ(core::ToCurrency(boxText(s, "txtTotalDue")), due - db::Money::fromInt(2));
    EXPECT_EQ(boxText(s, "txtPHICPF"), QStringLiteral("5.00")) << "the PhilHealth total is not touched";
    EXPECT_EQ(g->Row(), 2);

    // A share of 5.00 and a fee raised to 8.00: excess 3.00.
    typeFee(s, 2, QStringLiteral("8"));
    EXPECT_EQ(f.count(QStringLiteral("and ItemID = '1002' and RevenueID = 'MD' and Amount = 2")), 1);
    EXPECT_EQ(g->TextMatrix(2, 4), QStringLiteral("3.00"));

    // The next load shows the database's figures, the posted differences included.
    s->cmdRefresh_Click();
    EXPECT_EQ(fees(s)->TextMatrix(1, 2), QStringLiteral("7.00"));
    EXPECT_EQ(fees(s)->TextMatrix(2, 2), QStringLiteral("8.00"));
    EXPECT_EQ(boxText(s, "txtAmountPF"), QStringLiteral("15.00"));
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
}

// A fee charged under a charge slip, as Update Bill posts it with its VAT line (Dr. 1003: 1,000.00 and
// 107.14 on slip C500), is lowered in the grid on that slip, as Adjust Bill would take it back there:
// typed down to 553.57 it takes 500.00 off the slip and 53.57 off the VAT; typed to 0 the rest (and
// while another fee of his stands, typed to 0 it is refused: the grid lowers only his MD lines). The
// visit owes REYES's 9.00 and SANTOS's 6.00 less his PhilHealth share of 5.00 at the end.
TEST(OutPatientFeeGrid, AFeeChargedUnderASlipIsLoweredOnThatSlip)
{
    FeeFixture f;
    f.run(QStringLiteral("BILLING..sp_PARS_SaveCharges 'O', '260404B', '100404', 'C500', 'MD', '1003', '1', '1000', 'E1002', 'OPD', 'P', ''"));
    f.run(QStringLiteral("BILLING..sp_PARS_SaveDoctor_Vat 'O', '260404B', '100404', '', 'VT', '1003', '1', '107.14', 'E1002', '', 'P', '', ''"));
    frmOutPatient *s = f.open(QStringLiteral("260404B"));
    ui::BillGrid *g = fees(s);
    int row = -1;
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 5) == QLatin1String("1003"))
            row = r;
    ASSERT_GT(row, 0);
    ASSERT_EQ(g->TextMatrix(row, 2), QStringLiteral("1,107.14"));
    const auto sum = [&f](const char *where) {
        return f.db()
            .execute(db::Statement(QStringLiteral("select isnull(sum(Amount), 0) as S from Billing..tbBillDailyBill where IDNum = '260404B' "
                                                  "and ItemID = '1003' and %1").arg(QLatin1String(where))))
            .money(QStringLiteral("S"));
    };
    const auto typeThroughFocus = [&](const QString &text) {
        ASSERT_TRUE(testing_support::activate(s));
        g->setFocus();
        g->setCurrentCell(row, 2);
        testing_support::typeKeys(text);
        testing_support::press(Qt::Key_Return);
    };

    typeThroughFocus(QStringLiteral("553.57"));
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    EXPECT_EQ(sum("RevenueID = 'MD' and RefNum = 'C500'"), db::Money::fromInt(500));
    EXPECT_EQ(sum("RevenueID = 'MD' and RefNum = ''"), db::Money()) << "nothing taken where nothing was charged";
    EXPECT_EQ(sum("RevenueID = 'VT'"), *db::Money::parse(QStringLiteral("53.57")));
    EXPECT_EQ(g->TextMatrix(row, 2), QStringLiteral("553.57"));
    EXPECT_EQ(boxText(s, "txtAmountPF"), QStringLiteral("568.57"));

    // With another fee of his (an anesthesia fee of 200.00 on C501) the grid shows 753.57; typed to 0
    // it would have to take off more than his MD lines and their VAT hold: refused, nothing posted.
    const int before = f.lines();
    f.run(QStringLiteral("BILLING..sp_PARS_SaveCharges 'O', '260404B', '100404', 'C501', 'AN', '1003', '1', '200', 'E1002', 'OPD', 'P', ''"));
    typeThroughFocus(QStringLiteral("0"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    EXPECT_EQ(f.lines(), before + 1);
    EXPECT_EQ(sum("RevenueID in ('MD', 'VT')"), *db::Money::parse(QStringLiteral("553.57")));
    EXPECT_EQ(g->TextMatrix(row, 2), QStringLiteral("553.57"));
    f.run(QStringLiteral("BILLING..sp_PARS_SaveCharges 'O', '260404B', '100404', 'C501', 'AN', '1003', '1', '-200', 'E1002', 'OPD', 'P', ''"));
    f.prompter.messages.clear();

    typeThroughFocus(QStringLiteral("0"));
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    EXPECT_EQ(sum("RevenueID in ('MD', 'VT')"), db::Money());
    EXPECT_EQ(g->TextMatrix(row, 2), QStringLiteral("0.00"));
    EXPECT_EQ(f.db().execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = '260404B'")).money(QStringLiteral("Balance")),
              db::Money::fromInt(10));
}

TEST(OutPatientFeeGrid, TextThatIsNoFeeOrARowWithoutADoctorPostsNothing)
{
    FeeFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260404B"));
    ui::BillGrid *g = fees(s);
    const int before = f.lines();
    struct Case {
        int row;
        const char *typed;
        const char *shownAfter;
    } cases[] = {
        {1, "", "9.00"},
        {1, "abc", "9.00"},
        {1, "9.00", "9.00"},
        {5, "50", ""},  // no fee line on the row
    };
    for (const Case &c : cases) {
        typeFee(s, c.row, QString::fromLatin1(c.typed));
        EXPECT_EQ(f.lines(), before) << c.typed;
        EXPECT_EQ(g->TextMatrix(c.row, 2), QString::fromLatin1(c.shownAfter)) << c.typed;
        EXPECT_EQ(g->Row(), c.row + 1) << c.typed;
    }
    EXPECT_EQ(boxText(s, "txtAmountPF"), QStringLiteral("15.00"));

    // Enter on the last row adds one and moves into it.
    const int rows = g->Rows();
    pressEnter(s, rows - 1);
    EXPECT_EQ(g->Rows(), rows + 1);
    EXPECT_EQ(g->Row(), rows);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}

TEST(OutPatientFeeGrid, AClosedBillOrAUserWithoutTheRightPostsNothing)
{
    {
        FeeFixture f;
        f.run(QStringLiteral("update Patient_Data..tbOutPatient set BillingDate = '2026-03-16 10:00:00' where IDNum = '260404B'"));
        frmOutPatient *s = f.open(QStringLiteral("260404B"));
        const int before = f.lines();
        for (const char *typed : {"9", "7"}) {
            f.prompter.messages.clear();
            typeFee(s, 1, QString::fromLatin1(typed));
            ASSERT_EQ(f.prompter.messages.size(), 1) << typed;
            EXPECT_EQ(f.prompter.lastText(),
                      QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."));
            EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Notification"));
            EXPECT_EQ(fees(s)->Row(), 1) << "the cursor stays";
            EXPECT_EQ(fees(s)->TextMatrix(1, 2), QStringLiteral("9.00"));
        }
        EXPECT_EQ(f.lines(), before);
    }
    // The cashier holds no entry letter and neither entry right: the cell is restored.
    FeeFixture f(QStringLiteral("cashier"));
    frmOutPatient *s = f.open(QStringLiteral("260404B"));
    const int before = f.lines();
    typeFee(s, 1, QStringLiteral("7"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_EQ(f.lines(), before);
    EXPECT_EQ(fees(s)->TextMatrix(1, 2), QStringLiteral("9.00"));
    EXPECT_EQ(boxText(s, "txtAmountPF"), QStringLiteral("15.00"));
}

// Visit 260401B: a blood count of 365.00 and Dr. 1004's fee of 800.00 with its VAT of 85.71, due
// 1,250.71. Two stations bring the fee to 0.00: it is taken off once, VAT with it, and the visit owes
// the blood count alone. A fee below nothing is refused; a fee typed again carries its VAT.
TEST(OutPatientFeeGrid, TwoStationsTypingTheSameFeeTakeItOffOnceWithItsVat)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260401B"));
    ui::BillGrid *g = fees(s);
    ASSERT_EQ(g->TextMatrix(1, 5), QStringLiteral("1004"));
    ASSERT_EQ(g->TextMatrix(1, 2), QStringLiteral("885.71"));
    ASSERT_EQ(boxText(s, "txtTotalDue"), QStringLiteral("1,250.71"));
    const auto ledger = [&f](const char *where) {
        return f.db()
            .execute(db::Statement(QStringLiteral("select isnull(sum(Amount), 0) as S, count(*) as N from Billing..tbBillDailyBill "
                                                  "where IDNum = '260401B' and %1")
                                       .arg(QLatin1String(where))))
            .money(QStringLiteral("S"));
    };
    const auto balance = [&f] {
        return f.db().execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = '260401B'")).money(QStringLiteral("Balance"));
    };
    const auto typeThroughFocus = [&](const QString &text) {
        ASSERT_TRUE(testing_support::activate(s));
        g->setFocus();
        g->setCurrentCell(1, 2);
        testing_support::typeKeys(text);
        testing_support::press(Qt::Key_Return);
    };

    // The other station, on a connection of its own, brings the fee to 0.00 through the grid's posting.
    {
        std::unique_ptr<db::Connection> other = db::Connection::open(db::DatabaseSettings::embedded(f.session.folder()));
        stay::ChargeSlip slip;
        slip.patientType = QStringLiteral("O");
        slip.idNum = QStringLiteral("260401B");
        slip.hospNum = QStringLiteral("100341");
        slip.room = QStringLiteral("OPD");
        slip.employeeCode = QStringLiteral("E1003");
        EXPECT_EQ(stay::postDoctorFeeChange(*other, slip, QStringLiteral("1004"), db::Money()), db::Money());
    }
    EXPECT_EQ(balance(), db::Money::fromInt(365));

    // This station, its grid still showing 885.71, types 0: nothing more is taken off.
    typeThroughFocus(QStringLiteral("0"));
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    EXPECT_EQ(ledger("RevenueID = 'MD' and ItemID = '1004'"), db::Money());
    EXPECT_EQ(ledger("RevenueID = 'VT' and ItemID = '1004'"), db::Money());
    EXPECT_EQ(ledger("RevenueID = 'MD' and ItemID = '1004' and Amount = -800"), db::Money::fromInt(-800)) << "one reversal";
    EXPECT_EQ(balance(), db::Money::fromInt(365));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("0.00"));
    EXPECT_EQ(boxText(s, "txtTotalDue"), QStringLiteral("365.00"));

    // Below nothing: refused, nothing posted, the row as it was.
    typeThroughFocus(QStringLiteral("-500"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    EXPECT_EQ(balance(), db::Money::fromInt(365));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("0.00"));
    EXPECT_EQ(boxText(s, "txtTotalDue"), QStringLiteral("365.00"));

    // 500.00 again, VAT included: fee 451.61 and VAT 48.39 (451.61 x 12 / 112 = 48.387).
    f.prompter.messages.clear();
    typeThroughFocus(QStringLiteral("500"));
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    EXPECT_EQ(ledger("RevenueID = 'MD' and ItemID = '1004'"), *db::Money::parse(QStringLiteral("451.61")));
    EXPECT_EQ(ledger("RevenueID = 'VT' and ItemID = '1004'"), *db::Money::parse(QStringLiteral("48.39")));
    EXPECT_EQ(balance(), db::Money::fromInt(865));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("500.00"));
    EXPECT_EQ(boxText(s, "txtTotalDue"), QStringLiteral("865.00"));
}
