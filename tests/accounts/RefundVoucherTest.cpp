/*
 * Tests refund vouchers end to end: the voucher number series, the store calls that issue, load,
 * save and refuse vouchers, and the frmRefundVoucher window driven through Qt Test. The
 * RefundVouchers fixture sets the counter to 7 and seeds two overpaid stays, so the first voucher
 * any test issues is 00000008B. Tests either call the store directly while holding an
 * UngatedWrite, or open the window with open() and click it. Results are read back from the tables
 * through counter(), lines(), specifications() and stored(). RefundsOnTheLawsBill adds
 * senior-citizen stays with saved discounts and checks, against the balance view, how much a
 * voucher may pay out.
 */
#include "AccountsFixture.h"
#include "core/Rights.h"

#include "accounts/RefundVoucherStore.h"
#include "accounts/Registration.h"
#include "accounts/frmRefundVoucher.h"
#include "core/Dialogs.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/reportengine/Report.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using accounts::frmRefundVoucher;
using accounts::RefundVoucher;

namespace {

// Fixture shared by every test here. Its constructor prepares the database, the globals and the
// window registry. Its destructor undoes the global code-search pointer and deletes any refund
// window still open, so that each test's open() starts from a fresh window.
class RefundVouchers : public accounts_tests::AccountsTest {
protected:
    RefundVouchers()
    {
        // The statement log stays on so tests can check which statements a key press ran, or that
        // it ran none.
        c().setStatementLog(true);
        core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
        // Registers the windows so openDialog and openWindow can find frmRefundVoucher by its
        // name.
        accounts::registerWindows();
        // Points the global code search at this fixture's member. The destructor clears the
        // pointer again before the member is destroyed.
        core::g().CodeSearch = &codeSearch;
        // Counter 7 makes the next number taken 00000008B, which is the number the window tests
        // expect for the first voucher they issue.
        runRaw(QStringLiteral("DELETE FROM Billing.tbBillRefundVoucherNumber; INSERT INTO Billing.tbBillRefundVoucherNumber (LastRVNum) VALUES (7);"));
        // The stays refunded here were overpaid: a voucher gives back no more than the bill owes. Each
        // was charged 1,000.00 under every code a voucher takes back.
        for (const char *stay : {"260301", "260401B"}) {
            // A stay ending in B is an outpatient ("O"), and any other stay is an inpatient ("I").
            // lines() shows this type right after the debit/credit flag, as "DI" or "DO".
            const char *type = QLatin1String(stay).endsWith(QLatin1Char('B')) ? "O" : "I";
            for (const char *code : {"SP", "CA", "MT", "DX"})
                query(QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, "
                                     "Lgrp, TransDate) VALUES ('%1', '%2', '100201', 'C9001BI', '%3', 1, 1000, 'D', 'H', '2026-03-16 07:00:00')")
                          .arg(QLatin1String(type), QLatin1String(stay), QLatin1String(code)));
            // A 50,000.00 credit deposit against the four 1,000.00 charges leaves each stay owing
            // the patient 46,000.00. That is far above any amount these tests refund.
            query(QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                                 "TransDate) VALUES ('%1', '%2', '100201', 'OR9001', 'DP', 1, 50000, 'C', 'S', '2026-03-16 08:00:00')")
                      .arg(QLatin1String(type), QLatin1String(stay)));
        }
    }
    // Clears the global pointer first so that nothing keeps the address of codeSearch once the
    // fixture is gone.
    ~RefundVouchers() override
    {
        core::g().CodeSearch = nullptr;
        if (QWidget *w = core::openWindow(QStringLiteral("frmRefundVoucher")))
            delete w;
    }

    QString counter() { return value("SELECT ifnull(LastRVNum, 'NULL') FROM Billing..tbBillRefundVoucherNumber"); }
    // The ledger lines of a document: revenue code, amount, flag, patient type and account.
    QStringList lines(const QString &refNum)
    {
        QStringList out;
        // Lines are ordered by TransID, so a voucher's own line comes before its offsetting line.
        // Each line is written as "code amount flag+type account", for example "RV 100 DI".
        // trimmed() drops the trailing space when the account is empty, while a billed account
        // gives "RV 100 DO H0001".
        for (db::Recordset rs = c().execute(db::Statement("SELECT RevenueID, Amount, DrCr, PatientType, AccountNum FROM Billing..tbBillDailyBill"
                                                          " WHERE RefNum = ? ORDER BY TransID")
                                                .arg(refNum));
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3%4 %5")
                       .arg(rs.text(QStringLiteral("RevenueID")), core::plainNumber(db::Money::fromVariant(rs.value(QStringLiteral("Amount")))),
                            rs.text(QStringLiteral("DrCr")), rs.text(QStringLiteral("PatientType")), rs.text(QStringLiteral("AccountNum")))
                       .trimmed();
        return out;
    }
    QStringList specifications(const QString &refNum)
    {
        QStringList out;
        // The query has no ORDER BY. The tests compare whole lists only when a voucher writes at
        // most one specification row.
        for (db::Recordset rs = c().execute(
                 db::Statement("SELECT RevenueID, Specification, Amount FROM Billing..tbBillSpecialProcedure WHERE RefNum = ?").arg(refNum));
             !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("RevenueID")) + QLatin1Char(' ') + rs.text(QStringLiteral("Specification")) + QLatin1Char(' ')
                    + core::plainNumber(db::Money::fromVariant(rs.value(QStringLiteral("Amount"))));
        return out;
    }
    QString stored(const QString &voucherNum, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM Billing..tbBillRefundVoucher WHERE VoucherNum = '%2'").arg(QLatin1String(column), voucherNum));
    }
    // A voucher as the window hands it over; it is issued under the account the stay is billed to
    // then (260301 a personal account, 260401B H0001), whatever account it carries.
    static RefundVoucher voucher(const QString &idNum, const QString &letter, int amount)
    {
        RefundVoucher v;
        v.IDNum = idNum;
        v.HospNum = QStringLiteral("100201");
        v.AccountNum = QStringLiteral("H0001");
        v.RefundType = letter;
        // The amount is in whole units. Tests that need centavos overwrite RefundAmount with
        // Money::parse.
        v.RefundAmount = db::Money::fromInt(amount);
        return v;
    }

    // The window as a billing screen opens it.
    frmRefundVoucher *open(const QString &account = QString())
    {
        // HospitalBill 2660.71 is the figure the window shows as the excess after New. It is also
        // what the window puts back into the amount box when an amount is refused. The window is
        // opened modeless, so the test keeps running while it is open.
        core::openDialog(QStringLiteral("frmRefundVoucher"),
                         {{QStringLiteral("IDNum"), QStringLiteral("260301")},
                          {QStringLiteral("HospNum"), QStringLiteral("100201")},
                          {QStringLiteral("AccountNum"), account},
                          {QStringLiteral("HospitalBill"), 2660.71}},
                         core::OpenMode::Modeless);
        // The window is fetched by its registered name. The result is null when none opened, and
        // every caller asserts on it.
        auto *w = qobject_cast<frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
        if (w) {
            // The window must be active before key clicks and hasFocus checks mean anything. The
            // wait is checked as an expectation and does not abort the test.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    bool closed()
    {
        // Flushes pending deferred deletes first, so a window already scheduled for deletion
        // counts as closed.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return core::openWindow(QStringLiteral("frmRefundVoucher")) == nullptr;
    }
    // The viewer of the printed voucher: its caption, file and values.
    void expectPrint(QString &printed)
    {
        // Answers the next dialog, the report viewer, by recording "title|report file|p0,p1,p2"
        // and accepting it so the issue flow can finish. For example, "Refund
        // Voucher|RefundVoucher.rpt|00000008B,D,260301" holds the voucher number, the refund
        // letter and the stay. The string is captured by reference, so it must outlive the click.
        prompter.onDialog([&printed](QDialog &viewer) {
            const auto &r = core::g().CurrentReport;
            printed = viewer.windowTitle() + QLatin1Char('|') + QFileInfo(r->fileName()).fileName() + QLatin1Char('|')
                + r->parameterValue(0).toString() + QLatin1Char(',') + r->parameterValue(1).toString() + QLatin1Char(',')
                + r->parameterValue(2).toString();
            return int(QDialog::Accepted);
        });
    }
    void typeAmount(frmRefundVoucher &w, const QString &text)
    {
        // Focus comes first and the text is typed key by key, so the box sees user editing. Moving
        // focus away afterwards is what triggers the amount check.
        w.txtAmount()->setFocus();
        w.txtAmount()->clear();
        QTest::keyClicks(w.txtAmount(), text);
    }
    // The code-search instance the constructor installs globally. The doctor pick list in the
    // window's tests runs through it.
    companions::clsCodeSearch codeSearch;

    void lookUpDoctor(frmRefundVoucher &w, const QString &code)
    {
        w.txtDoctor()->setFocus();
        w.txtDoctor()->setText(code);
        // Return in the doctor box runs the look-up that fills the doctor's name and works out the
        // withholding tax.
        QTest::keyClick(w.txtDoctor(), Qt::Key_Return);
    }
};

// Covers how the number series advances, from one connection and from two, and what happens when
// the counter row is gone.
TEST_F(RefundVouchers, TheNumberSeriesTakesEightDigitsAndBOneAtATime)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    const struct {
        const char *counter;
        const char *number;
        const char *after;
    } cases[] = {{"NULL", "00000002B", "2"},  // the demo's voucher 00000001B is used: set back, the counter takes the next
                 {"0", "00000002B", "2"},
                 {"6", "00000007B", "7"},
                 {"99999999", "100000000B", "100000000"}};
    for (const auto &k : cases) {
        // Each case sets the counter by hand. The rows show that a number is taken above both the
        // counter and the voucher already stored. Counter 0 gives 00000002B, and 99999999 grows
        // past eight digits to 100000000B rather than wrapping.
        runRaw(QStringLiteral("UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = %1;").arg(QLatin1String(k.counter)));
        EXPECT_EQ(core::TakeRefundVoucherNumber(c()), QLatin1String(k.number)) << k.counter;
        EXPECT_EQ(counter(), QLatin1String(k.after)) << k.counter;
    }

    // Two stations take from the one counter: never the same number.
    auto other = db::Connection::open(db::DatabaseSettings::embedded(session.folder()));
    QStringList taken;
    // Takes alternate between the two connections. After removeDuplicates, six distinct numbers
    // remain. The counter started at 100000000, so the sixth number is 100000006B.
    for (int i = 0; i < 3; ++i) {
        taken << core::TakeRefundVoucherNumber(c());
        taken << core::TakeRefundVoucherNumber(*other);
    }
    taken.removeDuplicates();
    EXPECT_EQ(taken.size(), 6);
    EXPECT_EQ(taken.last(), QStringLiteral("100000006B"));

    // A number removed with its voucher is used too.
    runRaw(QStringLiteral("INSERT INTO Billing.tbBillRefundVoucherRemoved (VoucherNum) VALUES ('00000009B');"
                          "UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 3;"));
    EXPECT_EQ(core::TakeRefundVoucherNumber(c()), QStringLiteral("00000010B"));

    runRaw(QStringLiteral("DELETE FROM Billing.tbBillRefundVoucherNumber;"));
    EXPECT_FALSE(accounts::CheckRefundVoucherCounter(c()));
    EXPECT_EQ(core::TakeRefundVoucherNumber(c()), QString());
    EXPECT_EQ(counter(), QStringLiteral("<none>"));
}

// Each refund letter issued through the store writes the voucher row, its ledger lines and any
// specification row in one transaction.
TEST_F(RefundVouchers, EachTypePostsItsLinesWithTheVoucherInOneTransaction)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    const struct {
        const char *letter;
        const char *idNum;
        QStringList lines;
        QStringList specifications;
    } cases[] = {
        {"A", "260301", {"RV 100 DI"}, {}},
        {"B", "260301", {"99 100 DI"}, {}},
        {"C", "260301", {"RV 100 DI"}, {}},
        {"D", "260301", {"RV 100 DI"}, {}},
        {"H", "260301", {"RV 100 DI", "SP -100 DI"}, {"SP paid to o'neil -100"}},
        {"E", "260301", {"RV 100 DI", "CA -100 DI"}, {"CA paid to o'neil -100"}},
        {"F", "260401B", {"RV 100 DO H0001", "MT -100 DO H0001"}, {"MT paid to o'neil -100"}},
        {"G", "260401B", {"RV 100 DO H0001", "DX -100 DO H0001"}, {"DX paid to o'neil -100"}},
    };
    // n starts at the seeded counter 7, and each issue must take the next number in turn.
    int n = 7;
    for (const auto &k : cases) {
        const QString number = accounts::IssueRefundVoucher(c(), voucher(QString::fromLatin1(k.idNum), QString::fromLatin1(k.letter), 100),
                                                            QStringLiteral("paid to o'neil"), QStringLiteral("E1001"));
        EXPECT_EQ(number, core::RefundVoucherNumberText(++n)) << k.letter;
        EXPECT_EQ(lines(number), k.lines) << k.letter;
        QStringList expected;
        for (const QString &s : k.specifications)
            expected << s.section(QLatin1Char(' '), 0, 0) + QLatin1Char(' ') + s.section(QLatin1Char(' '), 1, -2).toUpper() + QLatin1Char(' ')
                    + s.section(QLatin1Char(' '), -1);
        EXPECT_EQ(specifications(number), expected) << k.letter;
        EXPECT_EQ(stored(number, "RefundType"), QLatin1String(k.letter));
    }
    // Depth 0 after all eight issues shows that no transaction was left open.
    EXPECT_EQ(c().transactionDepth(), 0);

    // A found voucher saved again: the voucher only.
    const QString last = core::RefundVoucherNumberText(n);
    // The last voucher is G's, which has two lines. The dereference assumes the load finds it.
    RefundVoucher again = *accounts::LoadRefundVoucher(c(), last);
    again.Recipient = QStringLiteral("MARIA O'HARA");
    // Saving a loaded voucher again only updates its row. The line count stays 2 and the counter
    // stays at n, so no number is taken.
    accounts::SaveRefundVoucher(c(), again, QStringLiteral("E1001"));
    EXPECT_EQ(stored(last, "Recipient"), QStringLiteral("MARIA O'HARA"));
    EXPECT_EQ(lines(last).size(), 2);
    EXPECT_EQ(counter(), QString::number(n));
}

TEST_F(RefundVouchers, AFailingOffsettingLineLeavesNothingAndTheRetryIssuesItOnce)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    // The trigger aborts any SP insert. Letter H posts its RV line first and then fails on the SP
    // line, which tests the rollback.
    runRaw(QStringLiteral("CREATE TRIGGER Billing.refuseOffset BEFORE INSERT ON tbBillDailyBill WHEN NEW.RevenueID = 'SP'"
                          " BEGIN SELECT RAISE(ABORT, 'The ledger is closed for posting'); END;"));
    EXPECT_THROW(accounts::IssueRefundVoucher(c(), voucher(QStringLiteral("260301"), QStringLiteral("H"), 50), QString(), QStringLiteral("E1001")),
                 db::DbError);
    // The failed issue gives back the counter, the voucher row and the RV line already written,
    // and it leaves no transaction open.
    EXPECT_EQ(counter(), QStringLiteral("7"));
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "VoucherNum"), QStringLiteral("<none>"));
    EXPECT_TRUE(lines(QStringLiteral("00000008B")).isEmpty());
    EXPECT_EQ(c().transactionDepth(), 0);

    runRaw(QStringLiteral("DROP TRIGGER Billing.refuseOffset;"));
    // With the trigger gone, the same number 00000008B is issued, because the failed attempt
    // consumed none. The voucher row is written exactly once.
    EXPECT_EQ(accounts::IssueRefundVoucher(c(), voucher(QStringLiteral("260301"), QStringLiteral("H"), 50), QString(), QStringLiteral("E1001")),
              QStringLiteral("00000008B"));
    EXPECT_EQ(lines(QStringLiteral("00000008B")), (QStringList{"RV 50 DI", "SP -50 DI"}));
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillRefundVoucher WHERE VoucherNum = '00000008B'"), QStringLiteral("1"));
}

// The window path for a doctor's refund, from New to Save / Print and the window closing.
TEST_F(RefundVouchers, ADoctorsRefundWithholdsTheRateAndIsSavedAsD)
{
    frmRefundVoucher *w = open(QStringLiteral("H0001"));
    ASSERT_TRUE(w);
    // Before New, Issue and the refund types are disabled. After New, the number box shows NEW and
    // is read-only, the excess shows the bill passed to open(), the focus moves to the amount, and
    // New is disabled.
    EXPECT_FALSE(w->cmdIssue()->isEnabled());
    EXPECT_FALSE(w->frameRefundType()->isEnabled());
    w->cmdNew()->click();
    EXPECT_EQ(w->txtRvNum()->text(), QStringLiteral("NEW"));
    EXPECT_TRUE(w->txtRvNum()->isReadOnly());
    EXPECT_EQ(w->lblExcess()->text(), QStringLiteral("2,660.71"));
    EXPECT_TRUE(w->txtAmount()->hasFocus());
    EXPECT_FALSE(w->cmdNew()->isEnabled());

    typeAmount(*w, QStringLiteral("9"));
    // Option index 2 is the doctor's refund. It enables the doctor frame and moves the focus to
    // the doctor box.
    w->optRefundType(2)->click();
    EXPECT_TRUE(w->frameDoctor()->isEnabled());
    EXPECT_TRUE(w->txtDoctor()->hasFocus());
    lookUpDoctor(*w, QStringLiteral("1001"));
    EXPECT_EQ(w->lblDoctor()->text(), QStringLiteral("DR. REYES, ANTONIO"));
    // The doctor's rate on 9.00 gives 0.90 tax, and the payment is 9.00 − 0.90 = 8.10.
    EXPECT_EQ(w->txtWithHoldingTax()->text(), QStringLiteral("0.90"));
    EXPECT_EQ(w->txtPayment()->text(), QStringLiteral("8.10"));

    // The amount changed after the look-up: the tax follows it.
    typeAmount(*w, QStringLiteral("20"));
    // Leaving the amount box recomputes against the doctor already looked up: 20.00 gives 2.00 tax
    // and an 18.00 payment.
    w->txtRecipient()->setFocus();
    EXPECT_EQ(w->txtWithHoldingTax()->text(), QStringLiteral("2.00"));
    EXPECT_EQ(w->txtPayment()->text(), QStringLiteral("18.00"));
    // Typing 9 again makes the saved tax 0.9 rather than 2.00.
    typeAmount(*w, QStringLiteral("9"));
    QTest::keyClicks(w->txtRecipient(), QStringLiteral("DR'S CLINIC"));

    QString printed;
    expectPrint(printed);
    // One click saves, shows the information message, prints with the voucher number, letter D and
    // the stay, and closes the window.
    QTest::mouseClick(w->cmdIssue(), Qt::LeftButton);
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.first().text, QStringLiteral("Data was successfully saved."));
    EXPECT_EQ(prompter.messages.first().title, QStringLiteral("Information"));
    EXPECT_EQ(printed, QStringLiteral("Refund Voucher|RefundVoucher.rpt|00000008B,D,260301"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "RefundType"), QStringLiteral("D"));
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "WithHoldingTax"), QStringLiteral("0.9"));
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "DoctorCode"), QStringLiteral("1001"));
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "Recipient"), QStringLiteral("DR'S CLINIC"));
    // A doctor's refund posts only the RV line, and it takes exactly one number, so the counter
    // moves from 7 to 8.
    EXPECT_EQ(lines(QStringLiteral("00000008B")), QStringList{"RV 9 DI"});
    EXPECT_EQ(counter(), QStringLiteral("8"));
}

// 260302 owes the patient 8,829.29, and H0002's remittance of 20,000.00 was allocated to it: New
// says whose money that excess is before a voucher is written.
TEST_F(RefundVouchers, NewSaysWhenTheExcessIsACompanysRemittance)
{
    // A negative HospitalBill with account H0002 and a different stay. The window is activated
    // through the helper because open() always passes stay 260301.
    core::openDialog(QStringLiteral("frmRefundVoucher"),
                     {{QStringLiteral("IDNum"), QStringLiteral("260302")},
                      {QStringLiteral("HospNum"), QStringLiteral("100208")},
                      {QStringLiteral("AccountNum"), QStringLiteral("H0002")},
                      {QStringLiteral("HospitalBill"), -8829.29}},
                     core::OpenMode::Modeless);
    auto *w = qobject_cast<frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(testing_support::activate(w));
    // Clears the messages so that only what New says is counted.
    prompter.messages.clear();
    w->cmdNew()->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The excess of this bill (8,829.29) includes remittances allocated to it: H0002 20,000.00. "
                                                  "What a remittance paid in is the remitting company's money, not the patient's."));
    // The remittance message does not stop New: the box still reads NEW.
    EXPECT_EQ(w->txtRvNum()->text(), QStringLiteral("NEW"));

    // A bill that owes the patient nothing says nothing.
    w->close();
    // The first window is closed and deleted so that open() creates a new one and does not find
    // this one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmRefundVoucher *other = open(QStringLiteral("H0001"));
    ASSERT_TRUE(other);
    prompter.messages.clear();
    other->cmdNew()->click();
    // Prints the unexpected message text when this expectation fails.
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
}

TEST_F(RefundVouchers, ATypedAmountIsKeptToTheCentavoOnTheVoucherAndBothLines)
{
    frmRefundVoucher *w = open(QStringLiteral("H0001"));
    ASSERT_TRUE(w);
    w->cmdNew()->click();
    // Three decimals are typed. The stored amount and both ledger lines use 100.01, which is
    // 100.005 rounded to the centavo.
    typeAmount(*w, QStringLiteral("100.005"));
    // Option index 3 is letter H. It posts an SP offset with the default specification that the
    // window fills in.
    w->optRefundType(3)->click();
    QString printed;
    expectPrint(printed);
    QTest::mouseClick(w->cmdIssue(), Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "Amount"), QStringLiteral("100.01"));
    EXPECT_EQ(lines(QStringLiteral("00000008B")), (QStringList{"RV 100.01 DI", "SP -100.01 DI"}));
    EXPECT_EQ(specifications(QStringLiteral("00000008B")), QStringList{"SP PAYMENT FOR SPECIAL PROCEDURES -100.01"});
}

// A doctor with no withholding rate, and the doctor kept while the refund type changes.
TEST_F(RefundVouchers, ADoctorWithoutARateKeepsCAndIsRememberedAcrossTypes)
{
    frmRefundVoucher *w = open();
    ASSERT_TRUE(w);
    w->cmdNew()->click();
    // A grouping comma in the typed amount is accepted, and the payment shows the amount in the
    // same text form.
    typeAmount(*w, QStringLiteral("1,500.5"));
    w->optRefundType(2)->click();
    // Two doctors start with "SA": the pick list, narrowed to SANTOS.
    w->txtDoctor()->setText(QStringLiteral("SA"));
    // The pick list opens from the help button. The typing given here narrows the two "SA" doctors
    // to one, whose code 1002 is filled in.
    pickTyping(QStringLiteral("SANTOS"));
    w->cmdDoctorHelp()->click();
    EXPECT_EQ(prompter.dialogs.size(), 1);
    EXPECT_EQ(w->txtDoctor()->text(), QStringLiteral("1002"));
    // This doctor has no rate, so the tax is 0.00 and the payment is the whole amount.
    EXPECT_EQ(w->txtWithHoldingTax()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->txtPayment()->text(), QStringLiteral("1,500.5"));

    // Type A disables and clears the doctor and shows a 0.00 payment. The doctor is still
    // remembered for the next type that takes one.
    w->optRefundType(0)->click();
    EXPECT_FALSE(w->frameDoctor()->isEnabled());
    EXPECT_EQ(w->txtDoctor()->text(), QString());
    EXPECT_EQ(w->txtPayment()->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w->refundLetter(), QStringLiteral("A"));
    // Index 6 brings back doctor 1002, its name and its payment, and fills in that type's default
    // specification. Going back to index 2 keeps the doctor and clears the specification.
    w->optRefundType(6)->click();
    EXPECT_EQ(w->txtDoctor()->text(), QStringLiteral("1002"));
    EXPECT_EQ(w->lblDoctor()->text(), QStringLiteral("DR. SANTOS, MARIA LOURDES"));
    EXPECT_EQ(w->txtPayment()->text(), QStringLiteral("1,500.5"));
    EXPECT_EQ(w->txtSpecification()->text(), QStringLiteral("PAYMENT FOR DOCTOR`S MEDICINES"));
    w->optRefundType(2)->click();
    EXPECT_EQ(w->txtDoctor()->text(), QStringLiteral("1002"));
    EXPECT_EQ(w->txtSpecification()->text(), QString());

    QString printed;
    expectPrint(printed);
    // The refund is saved as C, not D, because the doctor has no rate. The account is stored empty
    // because open() passed none.
    w->cmdIssue()->click();
    EXPECT_EQ(printed, QStringLiteral("Refund Voucher|RefundVoucher.rpt|00000008B,C,260301"));
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "RefundType"), QStringLiteral("C"));
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "Amount"), QStringLiteral("1500.5"));
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "AccountNum"), QString());
}

// Refused amounts in the window, through leaving the box, through Save / Print, and through Exit.
TEST_F(RefundVouchers, AnAmountOfZeroOrLessIsRefusedAndTheNetBillPutBack)
{
    frmRefundVoucher *w = open();
    ASSERT_TRUE(w);
    w->cmdNew()->click();
    // Zero, a negative number, text and an empty box each raise exactly one warning. Each also
    // puts the bill's 2,660.71 back into the box and returns the focus to it.
    for (const char *typed : {"0", "-5", "abc", ""}) {
        prompter.messages.clear();
        typeAmount(*w, QString::fromLatin1(typed));
        w->txtRecipient()->setFocus();

        ASSERT_EQ(prompter.messages.size(), 1) << typed;
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Zero (0) amount is not allowed.")) << typed;
        EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Warning!")) << typed;
        EXPECT_EQ(w->txtAmount()->text(), QStringLiteral("2,660.71")) << typed;
        EXPECT_TRUE(w->txtAmount()->hasFocus()) << typed;
    }
    // Save / Print waits for the check: nothing is issued for the box put back.
    prompter.messages.clear();
    w->optRefundType(0)->click();
    typeAmount(*w, QStringLiteral("0"));
    // Save / Print checks the amount before anything is written. The counter stays 7, and the one
    // voucher already stored is still the only one.
    QTest::mouseClick(w->cmdIssue(), Qt::LeftButton);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Zero (0) amount is not allowed."));
    EXPECT_EQ(counter(), QStringLiteral("7"));
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillRefundVoucher"), QStringLiteral("1"));

    // Exit is reached without the check.
    prompter.messages.clear();
    typeAmount(*w, QStringLiteral("0"));
    // Exit closes the window without checking the amount, so no message appears.
    QTest::mouseClick(w->cmdExit(), Qt::LeftButton);
    EXPECT_TRUE(prompter.messages.isEmpty());
    EXPECT_TRUE(closed());
}

TEST_F(RefundVouchers, AFoundVoucherIsSavedAgainWithItsOwnAccountAndReprinted)
{
    // Builds a stored type D voucher, 00000005B, on another stay with its own account, a doctor
    // and 50.00 tax. Opening the window later with another account must not replace that account.
    RefundVoucher d = voucher(QStringLiteral("260302"), QStringLiteral("D"), 500);
    d.VoucherNum = QStringLiteral("00000005B");
    d.AccountNum = QStringLiteral("H0002");
    d.DoctorCode = QStringLiteral("1001");
    d.WithHoldingTax = db::Money::fromInt(50);
    // Stored when the series stood at 5.
    runRaw(QStringLiteral("UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 5;"));
    {
        const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
        // The counter is set to 5 first, so that 5 is the number the series issued last. It is put
        // back to 7 afterwards.
        accounts::SaveRefundVoucher(c(), d, QStringLiteral("E1002"));
    }
    runRaw(QStringLiteral("UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 7;"));
    // This printer name is the one reportFileFor maps to the alternate report file, which the
    // reprint below checks.
    core::g().PrinterName = QStringLiteral("hp LaserJet 1320");

    frmRefundVoucher *w = open(QStringLiteral("C0001"));
    ASSERT_TRUE(w);
    // Enter in an empty box looks nothing up.
    c().clearStatementLog();
    w->txtRvNum()->setFocus();
    QTest::keyClick(w->txtRvNum(), Qt::Key_Return);
    EXPECT_TRUE(c().statementLog().isEmpty());
    // The number is typed in lower case and shown upper-cased after the look-up.
    QTest::keyClicks(w->txtRvNum(), QStringLiteral("00000005b"));
    QTest::keyClick(w->txtRvNum(), Qt::Key_Return);
    // The loaded voucher checks type index 2 and shows its amount, doctor and tax. The payment is
    // 500.00 − 50.00 = 450.00. The type frame is locked, the amount is read-only, Issue is
    // enabled, and the window is out of new mode.
    EXPECT_TRUE(w->optRefundType(2)->isChecked());
    EXPECT_EQ(w->txtRvNum()->text(), QStringLiteral("00000005B"));
    EXPECT_EQ(w->txtAmount()->text(), QStringLiteral("500.00"));
    EXPECT_EQ(w->lblExcess()->text(), QStringLiteral("-500.00"));
    EXPECT_EQ(w->txtDoctor()->text(), QStringLiteral("1001"));
    EXPECT_EQ(w->lblDoctor()->text(), QStringLiteral("DR. REYES, ANTONIO"));
    EXPECT_EQ(w->txtPayment()->text(), QStringLiteral("450.00"));
    EXPECT_EQ(w->txtWithHoldingTax()->text(), QStringLiteral("50.00"));
    EXPECT_FALSE(w->frameRefundType()->isEnabled());
    EXPECT_TRUE(w->txtAmount()->isReadOnly());
    EXPECT_TRUE(w->cmdIssue()->isEnabled());
    EXPECT_FALSE(w->newMode());

    w->txtRelationship()->setText(QStringLiteral("SON"));
    QString printed;
    expectPrint(printed);
    // The save again shows no message. It reprints through the alternate file and stores the
    // changed relationship while keeping H0002. It posts no lines and takes no number.
    w->cmdIssue()->click();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(printed, QStringLiteral("Refund Voucher|HP_RefundVoucher.rpt|00000005B,D,260302"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(stored(QStringLiteral("00000005B"), "Relationship"), QStringLiteral("SON"));
    EXPECT_EQ(stored(QStringLiteral("00000005B"), "AccountNum"), QStringLiteral("H0002"));
    EXPECT_EQ(stored(QStringLiteral("00000005B"), "RefundType"), QStringLiteral("D"));
    EXPECT_TRUE(lines(QStringLiteral("00000005B")).isEmpty());
    EXPECT_EQ(counter(), QStringLiteral("7"));

    // Only the exact printer name picks the alternate file. A different letter case, a trailing
    // space or "False" all fall back to the default file.
    for (const auto &[printer, file] : {std::pair{"hp LaserJet 1320", "\\HP_RefundVoucher.rpt"}, {"HP LaserJet 1320", "\\RefundVoucher.rpt"},
                                        {"hp LaserJet 1320 ", "\\RefundVoucher.rpt"}, {"False", "\\RefundVoucher.rpt"}})
        EXPECT_EQ(frmRefundVoucher::reportFileFor(QString::fromLatin1(printer)), QLatin1String(file)) << printer;
}

// Cases where Save / Print refuses to write anything.
TEST_F(RefundVouchers, SaveIsRefusedWithoutTheLookedUpNumberTheRightOrAnAmount)
{
    frmRefundVoucher *w = open();
    ASSERT_TRUE(w);
    // "..." searches even an empty box; a failed look-up opens the types but no voucher to save.
    w->cmdSearch()->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Refund Voucher Number does not exists."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Message"));
    EXPECT_TRUE(w->frameRefundType()->isEnabled());
    w->optRefundType(0)->click();
    EXPECT_TRUE(w->cmdIssue()->isEnabled());
    w->cmdIssue()->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please search the Refund Voucher Number first."));

    // Another number typed after the look-up.
    w->txtRvNum()->setText(QStringLiteral("00000001B"));
    w->cmdSearch()->click();
    EXPECT_EQ(w->txtRecipient()->text(), QStringLiteral("AIZA DOMINGO"));
    // A voucher found and then a different number typed: Issue compares against the number looked
    // up and refuses, and 00000002B is never stored.
    w->txtRvNum()->setText(QStringLiteral("00000002B"));
    prompter.messages.clear();
    w->cmdIssue()->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please search the Refund Voucher Number first."));
    EXPECT_EQ(stored(QStringLiteral("00000002B"), "VoucherNum"), QStringLiteral("<none>"));

    // A new voucher without an amount.
    w->cmdNew()->click();
    // After New, the number box is read-only and an empty amount is refused. The counter is
    // unchanged.
    EXPECT_TRUE(w->txtRvNum()->isReadOnly());
    w->optRefundType(0)->click();
    w->txtAmount()->clear();
    w->cmdIssue()->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Zero (0) amount is not allowed."));
    EXPECT_EQ(counter(), QStringLiteral("7"));

    // Without the Reports right.
    withoutRight("Reports");
    w->txtAmount()->setText(QStringLiteral("10"));
    w->cmdIssue()->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_EQ(counter(), QStringLiteral("7"));
    EXPECT_FALSE(closed());
}

// After New, Return in the number box searches for the literal NEW and fails.
TEST_F(RefundVouchers, EnterOnNewLooksUpNewAndLeavesNoAdmissionToIssueFor)
{
    frmRefundVoucher *w = open();
    ASSERT_TRUE(w);
    w->cmdNew()->click();
    w->optRefundType(0)->click();
    typeAmount(*w, QStringLiteral("10"));
    w->txtRvNum()->setFocus();
    QTest::keyClick(w->txtRvNum(), Qt::Key_Return);
    EXPECT_TRUE(c().statementLog().contains(QStringLiteral("Billing..sp_Billing_Search_Refund_Voucher 'NEW'")));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Refund Voucher Number does not exists."));
    // The window stays in new mode, but the failed search leaves it without a found voucher, so
    // Issue asks for a search and nothing is issued.
    EXPECT_TRUE(w->newMode());
    w->optRefundType(1)->click();
    w->cmdIssue()->click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please search the Refund Voucher Number first."));
    EXPECT_EQ(counter(), QStringLiteral("7"));
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillRefundVoucher"), QStringLiteral("1"));
}

TEST_F(RefundVouchers, AFailedIssueKeepsNewAndTheNextSaveIssuesItOnce)
{
    // The trigger makes the MT line fail. Option index 5 is letter F, which posts an MT offset
    // with the specification typed here.
    runRaw(QStringLiteral("CREATE TRIGGER Billing.refuseOffset BEFORE INSERT ON tbBillDailyBill WHEN NEW.RevenueID = 'MT'"
                          " BEGIN SELECT RAISE(ABORT, 'The ledger is closed for posting'); END;"));
    frmRefundVoucher *w = open();
    ASSERT_TRUE(w);
    w->cmdNew()->click();
    typeAmount(*w, QStringLiteral("75"));
    w->optRefundType(5)->click();
    w->txtSpecification()->setText(QStringLiteral("gauze and sutures"));
    w->cmdIssue()->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    // One message joins the database's own text to the failed-save text, with a critical icon. The
    // window keeps NEW and stays open, and no number or row is left behind.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The ledger is closed for posting. Data is not successfully saved. Please try again."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Warning"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(w->txtRvNum()->text(), QStringLiteral("NEW"));
    EXPECT_TRUE(w->newMode());
    EXPECT_EQ(counter(), QStringLiteral("7"));
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillRefundVoucher WHERE VoucherNum = '00000008B'"), QStringLiteral("0"));
    EXPECT_FALSE(closed());

    // The disk full as the lines are written: said once, as every save says it.
    runRaw(QStringLiteral("DROP TRIGGER Billing.refuseOffset; CREATE TABLE Billing.tbFill (Filler BLOB);"
                          "CREATE TRIGGER Billing.fill BEFORE INSERT ON tbBillDailyBill BEGIN INSERT INTO tbFill VALUES (zeroblob(100000)); END;"
                          "PRAGMA Billing.max_page_count = 1"));  // no page beyond those the file has
    w->cmdIssue()->click();
    // The page limit and trigger are reset right after the click, before the checks, so later
    // statements can write.
    runRaw(QStringLiteral("PRAGMA Billing.max_page_count = 1073741823; DROP TRIGGER Billing.fill;"));
    // A full disk shows only the backend's disk-full text, and the voucher still has no number.
    EXPECT_EQ(prompter.lastText(), db::EmbeddedBackend::diskFullText());
    EXPECT_EQ(w->txtRvNum()->text(), QStringLiteral("NEW"));
    EXPECT_EQ(counter(), QStringLiteral("7"));

    QString printed;
    expectPrint(printed);
    // The third save succeeds with 00000008B and moves the counter to 8. The two failed saves
    // consumed no number.
    w->cmdIssue()->click();
    EXPECT_EQ(printed, QStringLiteral("Refund Voucher|RefundVoucher.rpt|00000008B,F,260301"));
    EXPECT_EQ(lines(QStringLiteral("00000008B")), (QStringList{"RV 75 DI", "MT -75 DI"}));
    EXPECT_EQ(specifications(QStringLiteral("00000008B")), QStringList{"MT GAUZE AND SUTURES -75"});
    EXPECT_EQ(counter(), QStringLiteral("8"));
}

TEST_F(RefundVouchers, WithoutACounterRowNewRefundSaysSoAndCloses)
{
    // With no counter row, New reports that the table is not initialized and closes the window
    // without writing a voucher.
    runRaw(QStringLiteral("DELETE FROM Billing.tbBillRefundVoucherNumber;"));
    frmRefundVoucher *w = open();
    ASSERT_TRUE(w);
    w->cmdNew()->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Refund Voucher Number table is not initialized.\nPlease contact your EDP Administrator."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Information"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(closed());
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillRefundVoucher"), QStringLiteral("1"));
}

} // namespace

namespace {

TEST_F(RefundVouchers, AReportThatCannotBeOpenedShowsWhyAndTheVoucherStaysSaved)
{
    // A reports folder that does not exist makes the print fail after the save.
    core::g().ReportsPath = QStringLiteral("/nonexistent/REPORTS");
    frmRefundVoucher *w = open();
    ASSERT_TRUE(w);
    w->cmdNew()->click();
    typeAmount(*w, QStringLiteral("10"));
    w->optRefundType(0)->click();
    w->cmdIssue()->click();
    // Two messages are shown: first the saved message, then a critical one naming the report file.
    // The window still closes, and the voucher and its RV line stay stored.
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Data was successfully saved."));
    EXPECT_TRUE(prompter.messages[1].text.contains(QLatin1String("RefundVoucher.rpt"))) << prompter.messages[1].text.toStdString();
    EXPECT_EQ(prompter.messages[1].icon, ui::Icon::Critical);
    EXPECT_TRUE(closed());
    EXPECT_EQ(stored(QStringLiteral("00000008B"), "Amount"), QStringLiteral("10"));
    EXPECT_EQ(lines(QStringLiteral("00000008B")), QStringList{"RV 10 DI"});
}

} // namespace

namespace {

// A senior citizen's admission, PH001 10 x 757.90 (7,579.00) and a deposit, her discount saved as
// the discount window saves it: the VAT exempted, 20 % of the rest, and what it was worked on. Five
// units taken back after the discount leave it stale; taken back before, it is worked on 3,789.50.
class RefundsOnTheLawsBill : public RefundVouchers {
protected:
    // Inserts an inpatient line for patient 100362. The values supply the columns from RefNum to
    // Lgrp, in order.
    void line(const QString &id, const QString &values)
    {
        query(QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
                             "Lgrp, TransDate) VALUES ('I', '%1', '100362', %2, '2026-03-16 09:00:00')")
                  .arg(id, values));
    }
    // An admission with no account. It is charged 10 units of PH001 for 7,579.00 and paid the
    // given deposit.
    void seniorStay(const QString &id, const char *deposit)
    {
        query(QStringLiteral("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) "
                             "VALUES ('%1', '100362', '2026-03-15 09:00:00', '305', '')").arg(id));
        line(id, QStringLiteral("'C900', 'PH', 'PH001', 10, 7579, 'D', 'H'"));
        line(id, QStringLiteral("'OR900', 'DP', '', 1, %1, 'C', 'S'").arg(QLatin1String(deposit)));
    }
    // Posts the VAT exemption (code 95) and the 20 % (CF) as credits. The stored procedure then
    // records the charges the discount was worked on, which is what later makes a changed bill
    // read as stale.
    void discount(const QString &id, const char *vat, const char *twentyPercent)
    {
        line(id, QStringLiteral("'D900', '95', '', 1, %1, 'C', 'D'").arg(QLatin1String(vat)));
        line(id, QStringLiteral("'D900', 'CF', '', 1, %1, 'C', 'D'").arg(QLatin1String(twentyPercent)));
        query(QStringLiteral("Billing..sp_Billing_SaveDiscountBasis '%1', 'CF', 'D900'").arg(id));
    }
    // A negative line that takes back half of the PH001 charge: 5 units, 3,789.50.
    void fiveUnitsBack(const QString &id) { line(id, QStringLiteral("'C900', 'PH', 'PH001', -5, -3789.50, 'D', 'H'")); }
    // A negative balance is what the bill owes the patient, and a positive balance is what the
    // patient owes.
    QString balance(const QString &id) { return value(QStringLiteral("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = '%1'").arg(id)); }
};

// The refusal text every voucher meets while the saved discount no longer matches the bill's
// charges.
const QString kStale = QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                      "Compute the discount again (Compute Discount) before issuing a refund voucher.");

// Money leaves on the bill as the law has it, whoever writes the voucher: while the discount is
// stale no voucher is issued, and none above the overpayment the ledger shows. A voucher already
// issued may have its recipient corrected whatever the bill became.
TEST_F(RefundsOnTheLawsBill, AVoucherIsWorkedFromTheLawsBillAndNeverAboveWhatItOwes)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    // 7,579.00 - VAT 812.04 - 20 % 1,353.39 = 5,413.57; the deposit 6,000.00 leaves 586.43 owed back.
    seniorStay(QStringLiteral("281301"), "6000");
    discount(QStringLiteral("281301"), "812.04", "1353.39");
    // The discount worked after five units were taken back: 3,789.50 - 406.02 - 676.70 = 2,706.78, the
    // deposit 5,000.00 leaves 2,293.22.
    seniorStay(QStringLiteral("281302"), "5000");
    fiveUnitsBack(QStringLiteral("281302"));
    discount(QStringLiteral("281302"), "406.02", "676.70");
    // The same five units taken back after the discount: stale, 3,375.93 owed back by the stale bill.
    seniorStay(QStringLiteral("281303"), "5000");
    discount(QStringLiteral("281303"), "812.04", "1353.39");
    fiveUnitsBack(QStringLiteral("281303"));
    // The stale bill is 7,579.00 − 3,789.50 − 812.04 − 1,353.39 = 1,624.07 against a 5,000.00
    // deposit, which gives −3,375.93.
    ASSERT_EQ(balance(QStringLiteral("281303")), QStringLiteral("-3375.93"));

    const struct {
        const char *idNum, *letter, *amount;
        QString refusal;  // empty: issued
    } cases[] = {
        {"281301", "A", "1000", QStringLiteral("The amount to refund is more than the bill owes the patient (586.43).")},
        {"281301", "A", "586.44", QStringLiteral("The amount to refund is more than the bill owes the patient (586.43).")},
        {"281303", "A", "3375.93", kStale},
        {"281303", "B", "1", kStale},
        {"281303", "H", "1", kStale},
        {"281302", "A", "2293.23", QStringLiteral("The amount to refund is more than the bill owes the patient (2,293.22).")},
        {"281302", "A", "2293.22", QString()},
        // Refunded whole: nothing more is owed back.
        {"281302", "C", "0.01", QStringLiteral("The amount to refund is more than the bill owes the patient (0.00).")},
        // A type with an offsetting line takes back a charge of its code: none was made here.
        {"281302", "H", "100", QStringLiteral("The amount to take back is more than the stay's charges under SP hold (0.00).")},
        {"281301", "E", "50000", QStringLiteral("The amount to take back is more than the stay's charges under CA hold (0.00).")},
        {"281301", "H", "100", QStringLiteral("The amount to take back is more than the stay's charges under SP hold (0.00).")},
        {"281301", "A", "100", QString()},
        {"281301", "A", "486.44", QStringLiteral("The amount to refund is more than the bill owes the patient (486.43).")},
        {"281301", "A", "486.43", QString()},
    };
    // issued follows the counter, so each issued case expects the next number and each refused
    // case expects the counter unchanged.
    int issued = 7;
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.idNum) + " " + k.letter + " " + k.amount);
        RefundVoucher v = voucher(QString::fromLatin1(k.idNum), QString::fromLatin1(k.letter), 0);
        v.HospNum = QStringLiteral("100362");
        // The amount is parsed with centavos. value() assumes every amount written in the table
        // parses.
        v.RefundAmount = db::Money::parse(QString::fromLatin1(k.amount)).value();
        // The balance is taken before the attempt, so a refused voucher can be shown to leave the
        // bill untouched.
        const QString before = balance(QString::fromLatin1(k.idNum));
        if (k.refusal.isEmpty()) {
            EXPECT_EQ(accounts::IssueRefundVoucher(c(), v, QString(), QStringLiteral("E1001")), core::RefundVoucherNumberText(++issued));
            continue;
        }
        try {
            accounts::IssueRefundVoucher(c(), v, QString(), QStringLiteral("E1001"));
            ADD_FAILURE() << "issued";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description(), k.refusal);
        }
        // What the window asks first is the same rule.
        EXPECT_EQ(accounts::RefundVoucherRefusal(c(), v.IDNum, v.RefundAmount, v.RefundType), k.refusal);
        EXPECT_EQ(balance(QString::fromLatin1(k.idNum)), before);
        EXPECT_EQ(counter(), QString::number(issued));
    }
    // 281301 is paid 100.00 and then 486.43, which adds up to its 586.43. 281302 is paid its
    // 2,293.22. Both balances end at 0.
    EXPECT_EQ(balance(QStringLiteral("281301")), QStringLiteral("0"));
    EXPECT_EQ(balance(QStringLiteral("281302")), QStringLiteral("0"));

    // Another station's direct call meets the same rule; a stored voucher's recipient is corrected
    // after its bill went stale, its amount is not raised.
    QString output;
    // Counter 99 makes 00000099B the number issued last, so the direct call can be refused only by
    // the stale-discount rule.
    runRaw(QStringLiteral("UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 99;"));
    // otherStation returns nonzero when the statement fails. Its output must carry the stale text.
    EXPECT_NE(otherStation(QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher '00000099B', '281303', '100362', 3375.93, 'A', '', '', 0, "
                                          "'AIZA DOMINGO', 'SELF', 'E1002'"),
                           &output),
              0);
    EXPECT_TRUE(output.contains(kStale)) << output.toStdString();
    const QString last = core::RefundVoucherNumberText(issued);
    // Taking five units back makes 281301's discount stale. Correcting the recipient of its last
    // voucher still saves.
    fiveUnitsBack(QStringLiteral("281301"));
    RefundVoucher again = *accounts::LoadRefundVoucher(c(), last);
    again.Recipient = QStringLiteral("MARIA DOMINGO");
    accounts::SaveRefundVoucher(c(), again, QStringLiteral("E1001"));
    EXPECT_EQ(stored(last, "Recipient"), QStringLiteral("MARIA DOMINGO"));
    again.RefundAmount = db::Money::fromInt(600);
    // Raising that voucher to 600.00 is refused, and its stored amount stays 486.43.
    EXPECT_THROW(accounts::SaveRefundVoucher(c(), again, QStringLiteral("E1001")), db::DbError);
    EXPECT_EQ(stored(last, "Amount"), QStringLiteral("486.43"));
}

// A voucher with an offsetting line takes back a charge of its code and pays it out: no more than
// the stay's lines of the code hold, less what its other vouchers took back, and weighed on what
// the bill owes the patient once the charge is taken back.
TEST_F(RefundsOnTheLawsBill, AnOffsettingVoucherTakesBackWhatItsCodeHoldsAndPaysWhatTheBillThenOwes)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    const struct {
        const char *idNum, *deposit;
        bool procedure;
    } stays[] = {{"281305", "2000", true}, {"281306", "1500", true}, {"281307", "8829.29", false}};
    // 281305 is charged 2,000.00 for the procedure and paid 2,000.00. 281306 is charged 2,000.00
    // and paid 1,500.00. 281307 has no procedure and a deposit of 8,829.29.
    for (const auto &st : stays) {
        const QString id = QString::fromLatin1(st.idNum);
        query(QStringLiteral("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) "
                             "VALUES ('%1', '100362', '2026-03-15 09:00:00', '305', '')").arg(id));
        if (st.procedure)
            line(id, QStringLiteral("'C901BI', 'SP', '', 1, 2000, 'D', 'H'"));
        line(id, QStringLiteral("'OR901', 'DP', '', 1, %1, 'C', 'S'").arg(QLatin1String(st.deposit)));
    }
    const auto takeBack = [](const char *code, const char *figure) {
        return QStringLiteral("The amount to take back is more than the stay's charges under %1 hold (%2).").arg(QLatin1String(code), QLatin1String(figure));
    };
    const auto owes = [](const char *figure) {
        return QStringLiteral("The amount to refund is more than the bill owes the patient (%1).").arg(QLatin1String(figure));
    };
    const struct {
        const char *idNum, *letter, *amount;
        QString refusal;  // empty: issued
    } cases[] = {
        // Overpaid 8,829.29 with no special procedure: nothing to take back.
        {"281307", "H", "8829.29", takeBack("SP", "0.00")},
        {"281307", "A", "8829.29", QString()},
        // The procedure charged 2,000.00 and 1,500.00 paid: taken back, the bill owes the patient 500.00.
        {"281306", "H", "1000", owes("500.00")},
        // Paid in full: the procedure taken back and paid back, in two vouchers.
        {"281305", "H", "2000.01", takeBack("SP", "2,000.00")},
        {"281305", "H", "1500", QString()},
        {"281305", "H", "600", takeBack("SP", "500.00")},
        {"281305", "F", "1", takeBack("MT", "0.00")},
        {"281305", "H", "500", QString()},
        {"281305", "A", "0.01", owes("0.00")},
    };
    int issued = 7;
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.idNum) + " " + k.letter + " " + k.amount);
        RefundVoucher v = voucher(QString::fromLatin1(k.idNum), QString::fromLatin1(k.letter), 0);
        v.HospNum = QStringLiteral("100362");
        v.RefundAmount = db::Money::parse(QString::fromLatin1(k.amount)).value();
        // The pre-check and the store are compared for every case, issued ones included. An issued
        // case expects an empty refusal.
        EXPECT_EQ(accounts::RefundVoucherRefusal(c(), v.IDNum, v.RefundAmount, v.RefundType), k.refusal);
        if (k.refusal.isEmpty()) {
            EXPECT_EQ(accounts::IssueRefundVoucher(c(), v, QString(), QStringLiteral("E1001")), core::RefundVoucherNumberText(++issued));
            continue;
        }
        try {
            accounts::IssueRefundVoucher(c(), v, QString(), QStringLiteral("E1001"));
            ADD_FAILURE() << "issued";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description(), k.refusal);
        }
    }
    // Each bill is square: the procedure taken back whole and its payment given back.
    for (const char *id : {"281305", "281307"})
        EXPECT_EQ(balance(QString::fromLatin1(id)), QStringLiteral("0")) << id;
    // The two SP take-backs of 1,500.00 and 500.00 cancel the 2,000.00 charge exactly.
    EXPECT_EQ(value("SELECT sum(Amount) FROM Billing..tbBillDailyBill WHERE IDNum = '281305' AND RevenueID = 'SP'"), QStringLiteral("0"));
    // 281306 issued nothing, so the patient still owes 2,000.00 − 1,500.00 = 500.00.
    EXPECT_EQ(balance(QStringLiteral("281306")), QStringLiteral("500"));
}

// A voucher stored without its lines (a hand-typed row, the save procedure called alone) pays out
// as much as one the window issues: every voucher of the stay counts.
TEST_F(RefundsOnTheLawsBill, EveryStoredVoucherCountsWithItsLinesOrWithout)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    seniorStay(QStringLiteral("281304"), "6000");
    discount(QStringLiteral("281304"), "812.04", "1353.39");
    ASSERT_EQ(balance(QStringLiteral("281304")), QStringLiteral("-586.43"));
    // A raw insert into the voucher table, with no ledger lines.
    const QString row = QStringLiteral("INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate) "
                                       "VALUES ('%1', '281304', '100362', %2, '%3', '2026-03-16 10:00:00')");
    // The save procedure called on its own, also writing no lines.
    const QString save = QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher '%1', '281304', '100362', %2, '%3', '', '', 0, "
                                        "'AIZA DOMINGO', 'SELF', 'E1002'");
    // Each written as its number is the one the series issued last.
    const struct {
        QString statement;
        int series;
        bool stored;
    } writes[] = {
        {row.arg("00000090B", "586.44", "A"), 90, false},
        {row.arg("00000090B", "300", "A"), 90, true},
        {save.arg("00000091B", "286.44", "C"), 91, false},
        {save.arg("00000091B", "186.43", "C"), 91, true},
        {row.arg("00000092B", "100.01", "B"), 92, false},
        {row.arg("00000092B", "100", "B"), 92, true},
    };
    for (const auto &w : writes) {
        SCOPED_TRACE(w.statement.toStdString());
        // The counter is set to each write's number first, so only the amount decides whether the
        // row is stored.
        runRaw(QStringLiteral("UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = %1;").arg(w.series));
        QString output;
        // Zero from otherStation means the row was stored. The refused and stored amounts differ
        // by one centavo.
        EXPECT_EQ(otherStation(w.statement, &output) == 0, w.stored) << output.toStdString();
    }
    // The three stored vouchers total 300.00 + 186.43 + 100.00 = 586.43, the whole overpayment,
    // and none posted a ledger line.
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillRefundVoucher WHERE IDNum = '281304'"), QStringLiteral("3"));
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillDailyBill WHERE IDNum = '281304' AND RefNum LIKE '000000%'"), QStringLiteral("0"));

    // Nothing is left to refund: the window's voucher is refused, and a stored one keeps its amount.
    RefundVoucher v = voucher(QStringLiteral("281304"), QStringLiteral("A"), 0);
    v.HospNum = QStringLiteral("100362");
    v.RefundAmount = db::Money::parse(QStringLiteral("0.01")).value();
    const QString none = QStringLiteral("The amount to refund is more than the bill owes the patient (0.00).");
    EXPECT_EQ(accounts::RefundVoucherRefusal(c(), v.IDNum, v.RefundAmount, v.RefundType), none);
    try {
        accounts::IssueRefundVoucher(c(), v, QString(), QStringLiteral("E1001"));
        ADD_FAILURE() << "issued";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), none);
    }
    // The other vouchers hold 400.00, which leaves at most 186.43 for 00000091B. Raising it to
    // 186.44 is refused, while the same amount with a new recipient saves.
    RefundVoucher found = *accounts::LoadRefundVoucher(c(), QStringLiteral("00000091B"));
    found.RefundAmount = db::Money::parse(QStringLiteral("186.44")).value();
    EXPECT_THROW(accounts::SaveRefundVoucher(c(), found, QStringLiteral("E1001")), db::DbError);
    found.RefundAmount = db::Money::parse(QStringLiteral("186.43")).value();
    found.Recipient = QStringLiteral("MARIA DOMINGO");
    accounts::SaveRefundVoucher(c(), found, QStringLiteral("E1001"));
    EXPECT_EQ(stored(QStringLiteral("00000091B"), "Recipient"), QStringLiteral("MARIA DOMINGO"));
    // The balance still reads −586.43, because vouchers stored without lines never reached the
    // ledger.
    EXPECT_EQ(balance(QStringLiteral("281304")), QStringLiteral("-586.43"));
}

} // namespace

