/*
 * Tests the deposit allocation dialog, its deposit-and-patient list, and the payment request
 * report window, all against the demo hospital. The Allocation fixture registers the accounts
 * windows and adds a 60,000.00 operating-room charge to admission 260305, held whole by C0001 as a
 * share; afterwards it unregisters the three dialog names. Tests open the dialog with the setters
 * the list would call, type an amount and press the first option button. They then compare the
 * deposit's remaining amount, the stay's balance and its ledger lines with their earlier values.
 * Each refusal is checked from this window and from another station sending the same procedure,
 * and must leave the ledger untouched.
 */
#include "AccountsFixture.h"
#include "core/Rights.h"

#include "accounts/Allocation.h"
#include "accounts/Registration.h"
#include "accounts/frmAllocationPayment.h"
#include "support/Widgets.h"
#include "accounts/frmPaymentRequest.h"
#include "accounts/frmShowAllocation.h"
#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportsFolder.h"
#include "reports/ReportRoutines.h"
#include "support/Clerk.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using accounts::frmAllocationPayment;
using accounts::frmPaymentRequest;
using accounts::frmShowAllocation;

namespace accounts_tests {
namespace {

class Allocation : public AccountsTest {
protected:
    // SAN MIGUEL's remittance pays its share: 260305 takes an operation of 60,000.00 that C0001
    // holds whole (less the 10,000.00 it already allocated, it still owes 50,000.00).
    Allocation()
    {
        // Registers the windows so core::openDialog and openWindow can find them by name; the
        // destructor removes the three dialog names again after each test.
        accounts::registerWindows();
        // A debit ('D') hospital line of 60,000.00 under RefNum C9305; the share row below gives
        // all of it to C0001 as primary account.
        query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, "
              "Lgrp, TransDate) VALUES ('I', '260305', '100229', 'C9305', 'OR', 'OPERATING ROOM', 1, 60000, 'D', 'H', '2026-03-14 09:00:00')");
        query("INSERT INTO Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, RefNum, PrimaryAccount, SecondaryAccount, PrimaryAmount, "
              "SecondaryAmount, PrimaryInCost, SecondaryInCost, UserID, TransDate) VALUES ('260305', 'OR', '', '', 'C0001', '', 60000, 0, 0, 0, "
              "'E1002', '2026-03-14 09:00:00')");
    }
    ~Allocation() override
    {
        for (const char *name : {"frmShowAllocation", "frmAllocationPayment", "frmPaymentRequest"})
            core::unregisterDialog(QLatin1String(name));
    }

    // The dialog for remittance 0045301 (SAN MIGUEL) and admission 260305.
    std::unique_ptr<frmAllocationPayment> openDialog(const QString &formType = "P", const QString &remittance = "40000",
                                                     const QString &admission = "260305")
    {
        // Remittance 0045301 belongs to C0001, so both the account and company setters get C0001.
        return openDeposit("0045301", "C0001", remittance, formType, admission);
    }
    // The dialog for any deposit (a patient's own names no account) and 100229's admission.
    std::unique_ptr<frmAllocationPayment> openDeposit(const QString &orNumber, const QString &account, const QString &remittance,
                                                      const QString &formType = "P", const QString &admission = "260305")
    {
        // Every value is set before show(); the opening test checks the boxes only after show(),
        // where they hold these values.
        auto w = std::make_unique<frmAllocationPayment>();
        w->setAdmissionNumber(admission);
        w->setHospNum("100229");
        w->setAccountNum(account);
        w->setCompanyID(account);
        w->setPxName("MENDOZA, RODEL");
        w->setAdmDate("03/12/2026");
        w->setRemittance(remittance);
        w->setCheckNum("SMC-118201");
        w->setDocNum(orNumber);
        w->setFormType(formType);
        w->show();
        return w;
    }
    // The text is set without leaving the box, so no focus-out check runs before the save button
    // (cmdOptions[0]) is clicked.
    static void save(frmAllocationPayment &w, const QString &amount)
    {
        w.txtAmount->setText(amount);
        w.cmdOptions[0]->click();
    }
    // The result of remainingDeposit is dereferenced unchecked, so the O.R. number must name an
    // existing deposit.
    db::Money remaining(const QString &orNumber) { return *accounts::remainingDeposit(c(), orNumber); }
    db::Money balance(const QString &idNum)
    {
        return db::Money::fromVariant(query(QStringLiteral("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = '%1'").arg(idNum))
                                          .value(QStringLiteral("Balance")));
    }
    int ledgerLines(const QString &orNumber)
    {
        // Counts every ledger line filed under the O.R. number; a successful save adds lines
        // there, a refused one none.
        return value(QStringLiteral("SELECT count(*) FROM Billing..tbBillDailyBill WHERE RefNum = '%1'").arg(orNumber)).toInt();
    }

    std::unique_ptr<frmShowAllocation> openList(const QString &formType = "P")
    {
        // The log is switched on before the window is built, so the window's opening search is
        // captured too.
        c().setStatementLog(true);
        auto w = std::make_unique<frmShowAllocation>();
        w->setFormType(formType);
        w->show();
        return w;
    }
    // Keeps each logged statement that contains the procedure name, in the order they ran.
    QStringList logged(const char *procedure)
    {
        QStringList out;
        for (const QString &t : c().statementLog())
            if (t.contains(QLatin1String(procedure)))
                out << t;
        return out;
    }
    static void searchPatients(frmShowAllocation &w, const QString &kind, const QString &text)
    {
        // The kind is chosen by its shown text and the name typed key by key; cmdFind[0] searches
        // patients, while findDeposit below uses cmdFind[1] to search deposits.
        w.cboSearch->setCurrentText(kind);
        w.txtLastName->clear();
        QTest::keyClicks(w.txtLastName, text);
        w.cmdFind[0]->click();
    }
    static void findDeposit(frmShowAllocation &w, const QString &orNumber)
    {
        w.txtORNum->setText(orNumber);
        w.cmdFind[1]->click();
    }
};

// In "P" mode the first line is PY under the admission with HM801, and the second is AI with an
// empty IDNum, HA801 and the account. In "A" mode the amounts are negated and the two revenue
// codes swap places.
TEST(AllocationLines, ReadWithTheirSeparatorsInBothModes)
{
    accounts::AllocationInput in;
    in.formType = "P";
    in.admissionNumber = "260305";
    in.hospNum = "100229";
    in.amountText = "2.50";
    in.employeeCode = "E1001";
    in.companyId = "C0001";
    in.orNumber = "0045301";
    // 9 + 2.50 = 11.50, which is sent as '11.5' in both statements.
    in.receivableBalance = db::Money::fromInt(9) + *db::Money::parse("2.50");
    in.account = "C0001";
    auto lines = accounts::allocationLines(in);
    EXPECT_EQ(accounts::allocationLineStatement(lines[0]).text(),
              "Billing..sp_PARS_SaveAllocatedCharges  'I', '260305' ,  '100229', 'PY' ,  '2.50','E1001',  'C', 'HM801', 'H',  "
              "'P', 'AR', '',  '0045301', '11.5', 'C0001'");
    EXPECT_EQ(accounts::allocationLineStatement(lines[1]).text(),
              "Billing..sp_PARS_SaveAllocatedCharges  'I', '' ,  '100229', 'AI' ,  '2.50','E1001',  'C', 'HA801', 'H',  "
              "'P', 'AR', 'C0001',  '0045301', '11.5', 'C0001'");

    // "260411B" ends in B and so yields patient type "O"; 2.50 becomes "-2.5"; the first line now
    // carries HA801 and the second HM801.
    in.formType = "A";
    in.admissionNumber = "260411B";
    lines = accounts::allocationLines(in);
    for (const auto &line : lines) {
        EXPECT_EQ(line.patientType, "O");
        EXPECT_EQ(line.amount, "-2.5");
    }
    EXPECT_EQ(lines[0].revenueCode, "HA801");
    EXPECT_EQ(lines[1].revenueCode, "HM801");
    // The middle argument is sent as NULL.
    EXPECT_EQ(accounts::receivableUpdateStatement("260305", "E1001").text(),
              "Billing..spPars_UpdateReceivableInfo '260305', NULL ,'E1001'");
}

// The receivable balance is the hospital bill plus the medical fee, both read through clsAR; "A"
// mode changes the subtitle.
TEST_F(Allocation, OpensWithTheBillFiguresAndTheModesTitle)
{
    auto w = openDialog();
    EXPECT_EQ(w->txtPaymentCode->text(), "RECEIVABLE");
    EXPECT_EQ(w->txtRemittance->text(), "40000");
    EXPECT_EQ(w->txtDocNum->text(), "0045301");
    EXPECT_EQ(w->txtAmount->text(), "");
    const db::Money hospitalBill = billing.clsAR.HospitalBill("260305");
    const db::Money fee = billing.clsAR.MedicalFee("260305");
    EXPECT_EQ(w->txtHospBill->text(), hospitalBill.toString(2));
    EXPECT_EQ(w->txtProfFee->text(), fee.toString(2));
    EXPECT_EQ(w->receivableBalance(), hospitalBill + fee);
    EXPECT_EQ(w->lblTitle->text(), "Allocation of Deposit");
    EXPECT_EQ(openDialog("A")->lblSTitle->text(), "Adjustment/Correction");
}

TEST_F(Allocation, TheAmountIsCheckedOnLeavingItsBox)
{
    auto w = openDialog();
    // Each case is typed, then focus leaves the box. An empty title means the program title.
    // Whitespace passes unchanged with no message. "1,234.5" loses its separator and gains two
    // decimals.
    const struct {
        const char *typed;
        const char *shown;
        const char *message;
        const char *title;
    } cases[] = {
        {"abc", "abc", "Please enter a valid amount!", "Warning"},
        {"-1", "-1", "Please enter positive amount only.", ""},
        {"5", "5.00", "", ""},
        {"1,234.5", "1234.50", "", ""},
        {"0", "0.00", "", ""},
        {"  ", "  ", "", ""},
    };
    for (const auto &c : cases) {
        prompter.messages.clear();
        w->txtAmount->setText(QLatin1String(c.typed));
        moveFocus(w->txtAmount, w->cmdOptions[1]);
        EXPECT_EQ(w->txtAmount->text(), c.shown) << c.typed;
        EXPECT_EQ(prompter.lastText(), c.message) << c.typed;
        // Only a refused amount shows a message, and it returns the focus to the box so the clerk
        // edits it there.
        if (*c.message) {
            EXPECT_EQ(prompter.messages.last().title, *c.title ? QString::fromLatin1(c.title) : ui::programTitle());
            EXPECT_TRUE(w->txtAmount->hasFocus()) << c.typed;
        }
    }
    // An apostrophe never reaches the box.
    w->txtAmount->clear();
    w->txtAmount->setFocus();
    // Keystrokes are used here, not setText, because the apostrophe is stopped as it is typed:
    // "1'2" leaves "12".
    QTest::keyClicks(w->txtAmount, "1'2");
    EXPECT_EQ(w->txtAmount->text(), "12");
}

TEST_F(Allocation, SaveRefusesWhatTheRemainingAmountDoesNotCover)
{
    // With a remittance of 40,000.00, 40,000.01 is refused and 40,000.00 is posted. An unreadable
    // remittance "abc" refuses 0.01 but posts 0.00, so it counts as nothing left. A correction of
    // 99.00 passes this remittance check.
    const struct {
        const char *formType;
        const char *remittance;
        const char *amount;
        bool posted;
    } cases[] = {
        {"P", "40000", "40000.01", false}, {"P", "abc", "0.01", false}, {"P", "40000", "40000.00", true},
        {"A", "40000", "99.00", true},     {"P", "abc", "0.00", true},
    };
    for (const auto &c : cases) {
        prompter.messages.clear();
        const int before = ledgerLines("0045301");
        auto w = openDialog(QLatin1String(c.formType), QLatin1String(c.remittance));
        save(*w, QLatin1String(c.amount));
        // A posted save adds exactly one line under 0045301 and closes the dialog; a refused one
        // adds none and leaves it open.
        EXPECT_EQ(ledgerLines("0045301") - before, c.posted ? 1 : 0) << c.amount;
        EXPECT_EQ(w->isVisible(), !c.posted) << c.amount;
        if (c.posted) {
            EXPECT_EQ(prompter.lastText(), "Data has been successfully saved!");
            EXPECT_EQ(prompter.messages.last().title, "Notification");
        } else {
            EXPECT_EQ(prompter.lastText(), "Total amount entered is greater than remaining remittance.\n"
                                           "Please edit the amount before proceeding.");
            EXPECT_EQ(prompter.messages.last().title, "Information");
        }
    }
    auto w = openDialog();
    // A blank amount is refused as missing before any remittance check, and the dialog stays open.
    save(*w, "  ");
    EXPECT_EQ(prompter.lastText(), "Please Enter amount!");
    EXPECT_TRUE(w->isVisible());
}

TEST_F(Allocation, AnAllocationAndItsCorrectionMoveTheDepositAndTheBill)
{
    const db::Money left = remaining("0045301");
    const db::Money owed = balance("260305");
    save(*openDialog(), "100");
    EXPECT_EQ(remaining("0045301"), left - db::Money::fromInt(100));
    EXPECT_EQ(balance("260305"), owed - db::Money::fromInt(100));
    // The newest line under the O.R. is the allocation itself: HM801, 100, charged to account
    // C0001.
    EXPECT_EQ(value("SELECT RevenueID || ' ' || CAST(Amount AS TEXT) || ' ' || AccountNum FROM Billing..tbBillDailyBill "
                    "WHERE RefNum = '0045301' ORDER BY TransID DESC LIMIT 1"),
              "HM801 100 C0001");
    // The save also stores the new balance in tbBillReceivable, matching the view.
    EXPECT_EQ(db::Money::fromVariant(query("SELECT Balance FROM Billing..tbBillReceivable WHERE IDNum = '260305'").value("Balance")),
              owed - db::Money::fromInt(100));

    // The correction gives 2.50 back.
    save(*openDialog("A"), "2.50");
    EXPECT_EQ(remaining("0045301"), left - db::Money::fromDouble(97.5));
    EXPECT_EQ(balance("260305"), owed - db::Money::fromDouble(97.5));
}

// A remittance is allocated to the bill as the law has it: not while a discount of it is stale
// (here an EM discount worked at C0001's rates, the stay then moved to H0001), whichever station
// sends it; a correction of an earlier allocation still passes.
TEST_F(Allocation, NoAllocationToABillWhoseDiscountIsStale)
{
    // This earlier allocation gives the later correction something to give back once the discount
    // is stale.
    save(*openDialog(), "100");
    ASSERT_EQ(prompter.lastText(), "Data has been successfully saved!");
    // The stay sits under C0001 while an EM credit (D9903) is posted and its basis saved; H0001
    // has its own EM rate. Moving the stay to H0001 afterwards makes fn_StaleAccountDiscount
    // report EM.
    query("INSERT INTO Build_File..tbCoDiscountRates (DiscountType, AccountNum, RevenueID, Rate, NetPHIC) VALUES ('EM', 'H0001', 'PH', 5, 0)");
    query("UPDATE Patient_Data..tbPatient SET AccountNum = 'C0001' WHERE IDNum = '260305'");
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, TransDate) "
        "VALUES ('I', '260305', '100229', 'D9903', 'EM', 1, 100, 'C', 'D', '2026-03-16 09:00:00')");
    query("Billing..sp_Billing_SaveDiscountBasis '260305', 'EM', 'D9903'");
    query("UPDATE Patient_Data..tbPatient SET AccountNum = 'H0001' WHERE IDNum = '260305'");
    ASSERT_EQ(value("SELECT Billing.dbo.fn_StaleAccountDiscount('260305')"), "EM");

    const QString told = "The EM discount was computed at the rates of another account than the bill is under now. "
                         "Compute the discount again (Compute Discount) before allocating a payment.";
    // Taken after the setup, so the refusals below must leave both exactly as they are.
    const db::Money left = remaining("0045301");
    const db::Money owed = balance("260305");
    auto w = openDialog();
    save(*w, "100");
    EXPECT_EQ(prompter.lastText(), told);
    EXPECT_TRUE(w->isVisible());
    QString output;
    // The same procedure sent from another station is refused with the same text, so the rule
    // holds outside this window.
    EXPECT_NE(otherStation("Billing..sp_PARS_SaveAllocatedCharges 'I', '260305', '100229', 'PY', '100.00', 'E1002', 'C', 'HM801', 'H', "
                           "'P', 'AR', '', '0045301', '0', 'H0001'",
                           &output),
              0);
    EXPECT_TRUE(output.contains(told)) << output.toStdString();
    EXPECT_EQ(remaining("0045301"), left);
    EXPECT_EQ(balance("260305"), owed);

    // The correction passes despite the stale discount and raises the balance by 2.50 over the
    // value read before the refused attempts.
    save(*openDialog("A"), "2.50");
    EXPECT_EQ(prompter.lastText(), "Data has been successfully saved!");
    EXPECT_EQ(balance("260305"), owed + db::Money::fromDouble(2.5));

    // Nor is money paid out, promised or split on it, by any writer.
    const struct {
        const char *statement, *before;
    } writes[] = {
        {"INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, Amount, RefundType) VALUES ('00009901B', '260305', 10, 'A')",
         "issuing a refund voucher"},
        {"INSERT INTO Billing..tbParsPromisory (IDNum, PnNumber, Amount) VALUES ('260305', 'PN9901', 100)", "making a promissory note"},
        {"INSERT INTO Billing..tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account1Amount) VALUES ('260305', 'H0001', "
         "'100229', 500)",
         "dividing the bill among its accounts"},
    };
    query("UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = 9901");
    // Each write must raise a DbError whose text is the stale-discount message with "allocating a
    // payment" replaced by the name of that write.
    for (const auto &w : writes) {
        SCOPED_TRACE(w.statement);
        try {
            query(QLatin1String(w.statement));
            ADD_FAILURE() << "written";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.description(), QString(told).replace("allocating a payment", QLatin1String(w.before)));
        }
    }
}

// An allocation is no more than its payer still owes on the stay: a company's remittance its own
// shares less its credits and allocations (another account's shares on the same stay aside), the
// patient's own deposit the balance less what the payers still owe. A refused amount writes nothing,
// whichever station sends it; what is owed is taken, and then not a centavo more.
TEST_F(Allocation, NoAllocationAboveWhatItsPayerStillOwes)
{
    // INTELLICARE holds 5,000.00 of a delivery on the stay beside SAN MIGUEL; SAN MIGUEL paid 20,000.00
    // of its 60,000.00 at the cashier's (it allocated 10,000.00 before): it still owes 30,000.00. The
    // patient pays the balance less that and INTELLICARE's; then SAN MIGUEL, the stay's own account,
    // the balance less INTELLICARE's.
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, "
          "Lgrp, TransDate) VALUES ('I', '260305', '100229', 'C9306', 'DR', 'DELIVERY ROOM', 1, 5000, 'D', 'H', '2026-03-14 10:00:00')");
    query("INSERT INTO Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, RefNum, PrimaryAccount, SecondaryAccount, PrimaryAmount, "
          "SecondaryAmount, PrimaryInCost, SecondaryInCost, UserID, TransDate) VALUES ('260305', 'DR', '', '', 'H0002', '', 5000, 0, 0, 0, "
          "'E1002', '2026-03-14 10:00:00')");
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, "
          "Lgrp, TransDate, AccountNum) VALUES ('I', '260305', '100229', 'HM9305', 'HM', 'SAN MIGUEL', 1, 20000, 'C', 'H', "
          "'2026-03-15 10:00:00', 'C0001')");
    // A patient's own deposit (empty account) of 100,000.00, large enough that the payer limit,
    // not the deposit, refuses the amounts below.
    query("INSERT INTO Billing..tbBillDeposit (RefNum, HospNum, AccountNum, Amount, UserID, TransDate) "
          "VALUES ('0045399', '100229', '', 100000, 'E1003', '2026-03-15 11:00:00')");
    // The refusal states the limit with thousands separators, for example 30,000.00.
    const auto told = [](const char *payer, const db::Money &owes) {
        return QStringLiteral("The amount to allocate is more than %1 still owes on this bill (%2).")
            .arg(QLatin1String(payer), core::formatNumber(owes, QStringLiteral("#,##0.00")));
    };
    const auto twoPlaces = [](const db::Money &m) { return core::formatNumber(m, QStringLiteral("0.00")); };
    const db::Money cent = *db::Money::parse("0.01");
    const struct {
        const char *orNumber, *account, *payer;
        db::Money owes;  // by hand: what INTELLICARE still owes; the balance less what the others still owe
        bool ofTheBalance;
    } cases[] = {
        {"0045399", "", "the patient", db::Money::fromInt(-35000), true},
        {"0045301", "C0001", "account C0001", db::Money::fromInt(-5000), true},  // the stay's own account
        {"0045302", "H0002", "account H0002", db::Money::fromInt(5000), false},
        {"0045399", "", "the patient", db::Money(), true},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.orNumber);
        // A case of the balance adds its offset to the current balance; H0002's limit is its share
        // alone.
        const db::Money owes = k.ofTheBalance ? balance("260305") + k.owes : k.owes;
        const db::Money left = remaining(QLatin1String(k.orNumber));
        const db::Money owed = balance("260305");
        const int before = ledgerLines(QLatin1String(k.orNumber));
        auto w = openDeposit(QLatin1String(k.orNumber), QLatin1String(k.account), "100000");
        // One centavo above the limit must be refused with nothing written, then the exact limit
        // is accepted.
        save(*w, twoPlaces(owes + cent));
        EXPECT_EQ(prompter.lastText(), told(k.payer, owes));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(ledgerLines(QLatin1String(k.orNumber)), before);
        EXPECT_EQ(remaining(QLatin1String(k.orNumber)), left);
        EXPECT_EQ(balance("260305"), owed);
        save(*w, twoPlaces(owes));
        EXPECT_EQ(prompter.lastText(), "Data has been successfully saved!");
        EXPECT_EQ(balance("260305"), owed - owes);
        // Once a payer's limit is paid, a fresh dialog is refused even one centavo, and the
        // message shows a limit of 0.00.
        save(*openDeposit(QLatin1String(k.orNumber), QLatin1String(k.account), "100000"), "0.01");
        EXPECT_EQ(prompter.lastText(), told(k.payer, db::Money()));
    }
    // The four payments together clear the bill exactly.
    EXPECT_EQ(balance("260305"), db::Money());
    // The other station's write of a centavo on a bill of 0.00 is refused too.
    QString output;
    EXPECT_NE(otherStation("Billing..sp_PARS_SaveAllocatedCharges 'I', '260305', '100229', 'PY', '0.01', 'E1002', 'C', 'HM801', 'H', "
                           "'P', 'AR', '', '0045399', '0', ''",
                           &output),
              0);
    EXPECT_TRUE(output.contains(told("the patient", db::Money()))) << output.toStdString();
    EXPECT_EQ(balance("260305"), db::Money());
}

// The company a stay is charged to pays its bill whether or not shares were typed: its remittance
// takes the balance less what the other payers still owe, and no more.
TEST_F(Allocation, TheStaysOwnCompanyPaysItsBillWithoutAShareTyped)
{
    // Removing C0001's share leaves the stay's own account with no typed share; a 50,000.00 credit
    // is then posted on C0001's behalf.
    query("DELETE FROM Billing..tbBillHMOCharges WHERE IDNum = '260305' AND PrimaryAccount = 'C0001'");
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, "
          "Lgrp, TransDate, AccountNum) VALUES ('I', '260305', '100229', 'HM9307', 'HM', 'SAN MIGUEL', 1, 50000, 'C', 'H', "
          "'2026-03-15 10:00:00', 'C0001')");
    const db::Money owed = balance("260305");
    // The balance must be positive and below the deposit's remaining amount, so only the payer
    // rule can refuse the first save.
    ASSERT_GT(owed, db::Money());
    ASSERT_LT(owed, remaining("0045301"));
    const auto twoPlaces = [](const db::Money &m) { return core::formatNumber(m, QStringLiteral("0.00")); };
    auto w = openDialog();
    save(*w, twoPlaces(owed + *db::Money::parse("0.01")));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The amount to allocate is more than account C0001 still owes on this bill (%1).")
                                       .arg(core::formatNumber(owed, QStringLiteral("#,##0.00"))));
    EXPECT_EQ(balance("260305"), owed);
    save(*w, twoPlaces(owed));
    EXPECT_EQ(prompter.lastText(), "Data has been successfully saved!");
    EXPECT_EQ(balance("260305"), db::Money());
}

TEST_F(Allocation, ACorrectionGivesBackNoMoreThanTheStayTookFromTheDeposit)
{
    // Admission 260305 took 10,000.00 of remittance 0045301 (50,000.00).
    auto held = [this] {
        return db::Money::fromVariant(query("SELECT sum(a.Amount) FROM Billing..tbBillDepositAllocation a JOIN Billing..tbBillDeposit d "
                                            "ON d.DepositID = a.DepositID WHERE d.RefNum = '0045301' AND a.IDNum = '260305'")
                                          .value(0));
    };
    ASSERT_EQ(held(), db::Money::fromInt(10000));
    const db::Money left = remaining("0045301");
    const db::Money owed = balance("260305");
    const int before = ledgerLines("0045301");
    auto w = openDialog("A");
    // 10,000.01 exceeds the 10,000.00 held; the Error message names the held amount and nothing is
    // written.
    save(*w, "10000.01");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompter.messages.last().title, "Error");
    EXPECT_TRUE(prompter.lastText().contains("The correction is greater than what 260305 holds from O.R. # 0045301 (10,000.00)."))
        << prompter.lastText().toStdString();
    EXPECT_EQ(ledgerLines("0045301"), before);
    EXPECT_EQ(remaining("0045301"), left);

    // Another station gives 4,000.00 back while this window is open: what is left to give back is 6,000.00.
    QString out;
    // These two lines mirror a correction: HA801 on the admission and HM801 with an empty IDNum
    // and the account, each of −4,000.00.
    const QString line = QStringLiteral("Billing..sp_PARS_SaveAllocatedCharges  'I', '%1' ,  '100229', '%2' ,  '-4000','E1002',  'C', "
                                        "'%3', 'H',  'P', 'AR', '%4',  '0045301', '0', 'C0001'");
    ASSERT_EQ(otherStation(line.arg("260305", "PY", "HA801", ""), &out), 0) << out.toStdString();
    ASSERT_EQ(otherStation(line.arg("", "AI", "HM801", "C0001"), &out), 0) << out.toStdString();
    // The dialog opened before the other station's write, yet 10,000.00 is refused against the
    // 6,000.00 now held, so the limit is read when saving.
    save(*w, "10000");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(prompter.lastText().contains("(6,000.00)")) << prompter.lastText().toStdString();
    EXPECT_EQ(held(), db::Money::fromInt(6000));
    save(*w, "6000");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(held(), db::Money());
    // Both give-backs together return all 10,000.00 to the deposit and to the bill.
    EXPECT_EQ(remaining("0045301"), left + db::Money::fromInt(10000));
    EXPECT_EQ(balance("260305"), owed + db::Money::fromInt(10000));
    EXPECT_EQ(ledgerLines("0045301"), before + 2);

    // Nothing is left to give back, and nothing can be allocated beyond the deposit.
    auto again = openDialog("A");
    save(*again, "0.01");
    EXPECT_TRUE(again->isVisible());
    // The deposit's remaining amount never rises above its 50,000.00.
    EXPECT_LE(remaining("0045301"), db::Money::fromInt(50000));
    // With nothing held, a give-back from another station is refused as well.
    EXPECT_NE(otherStation(line.arg("260305", "PY", "HA801", "")), 0);
}

TEST_F(Allocation, TheReceivableSaveStoresTheStaysLedgerTotals)
{
    // The receivable store is called directly here, so the write runs behind the gate as its
    // window would call it.
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    // A stay with lines gets its ledger's sums and type; one without lines noughts and the type its
    // number tells; an empty number nothing.
    const char *ledger = "SELECT coalesce(sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN 0 ELSE Amount END), 0) AS Charges,"
                         " coalesce(sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN Amount ELSE 0 END), 0) AS Credits"
                         " FROM Billing..tbBillDailyBill WHERE IDNum = ?";
    const struct {
        const char *stay;
        const char *type;
    } cases[] = {{"260305", "I"}, {"260401B", "O"}, {"999001", "I"}, {"999001B", "O"}};
    for (const auto &k : cases) {
        c().execute(accounts::receivableUpdateStatement(QLatin1String(k.stay), "E1001"));
        const db::Recordset sums = c().execute(db::Statement(ledger).arg(QLatin1String(k.stay)));
        const db::Recordset kept = c().execute(
            db::Statement("SELECT PatientType, Charges, Credits, Balance, UserID FROM Billing..tbBillReceivable WHERE IDNum = ?")
                .arg(QLatin1String(k.stay)));
        ASSERT_FALSE(kept.eof()) << k.stay;
        EXPECT_EQ(kept.value("PatientType").toString(), QLatin1String(k.type)) << k.stay;
        const db::Money charges = db::Money::fromVariant(sums.value("Charges"));
        const db::Money credits = db::Money::fromVariant(sums.value("Credits"));
        EXPECT_EQ(db::Money::fromVariant(kept.value("Charges")), charges) << k.stay;
        EXPECT_EQ(db::Money::fromVariant(kept.value("Credits")), credits) << k.stay;
        // The stored balance is charges less credits; lines with DrCr 'C' or Lgrp 'S' count as
        // credits.
        EXPECT_EQ(db::Money::fromVariant(kept.value("Balance")), charges - credits) << k.stay;
        EXPECT_EQ(kept.value("UserID").toString(), "E1001");
    }
    // 260305 must have nonzero charges, so that its case compares real sums rather than noughts.
    EXPECT_NE(db::Money::fromVariant(c().execute(db::Statement("SELECT Charges FROM Billing..tbBillReceivable WHERE IDNum = '260305'"))
                                         .value(0)),
              db::Money());
    const QString stored = value("SELECT count(*) FROM Billing..tbBillReceivable");
    // An empty stay number adds no row.
    c().execute(accounts::receivableUpdateStatement(QString(), "E1001"));
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillReceivable"), stored);
}

TEST_F(Allocation, AFailingLinePostsNothingAndKeepsTheDialogOpen)
{
    // The trigger aborts every allocation insert, so the save fails partway.
    runRaw("CREATE TRIGGER Billing.refuseAllocation BEFORE INSERT ON tbBillDepositAllocation "
           "BEGIN SELECT RAISE(ABORT, 'allocation refused'); END");
    const int before = ledgerLines("0045301");
    auto w = openDialog();
    save(*w, "100");
    // Neither the ledger line nor a receivable row remains, so the save's writes are undone
    // together. The dialog stays open with the amount now shown as 100.00.
    EXPECT_EQ(ledgerLines("0045301"), before);
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillReceivable"), "0");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(prompter.messages.last().title, "Error");
    EXPECT_TRUE(prompter.lastText().contains("allocation refused"));
    EXPECT_EQ(w->txtAmount->text(), "100.00");
}

TEST_F(Allocation, AnotherClerksAllocationSinceTheListWasReadIsRespected)
{
    auto w = openDialog("P", "40000");
    // Another station takes 39,950.00 of what is left meanwhile.
    query("INSERT INTO Billing..tbBillDepositAllocation (DepositID, IDNum, Amount, UserID, TransDate) "
          "SELECT DepositID, '260305', 39950, 'E1002', '2026-03-16 12:00:00' FROM Billing..tbBillDeposit WHERE RefNum = '0045301'");
    const int before = ledgerLines("0045301");
    save(*w, "100");
    EXPECT_EQ(ledgerLines("0045301"), before);
    EXPECT_TRUE(prompter.lastText().startsWith("Total amount entered is greater than remaining remittance."));
    EXPECT_TRUE(w->isVisible());
    save(*w, "50");
    EXPECT_EQ(remaining("0045301"), db::Money());
}

TEST_F(Allocation, TheListSendsTheModeAndTheSearchKind)
{
    auto w = openList("P");
    ASSERT_FALSE(logged("sp_PARS_SearchAllocatedPayments").isEmpty());
    // The deposit list is read on opening with an empty O.R. number and the mode.
    EXPECT_EQ(logged("sp_PARS_SearchAllocatedPayments").first(), "Billing..sp_PARS_SearchAllocatedPayments '', 'P' ");
    EXPECT_EQ(w->lvwLookUp->columnCount(), 8);
    EXPECT_EQ(w->lvwLookUp->headerItem()->text(5), "Amount");
    EXPECT_EQ(w->cboSearch->currentText(), "Hospital #");
    // Before any pick: an empty account key and O.R. number.
    searchPatients(*w, "Admission #", "123");
    // Before a deposit is picked, the account key and O.R. number go as empty strings, and an
    // admission search puts its text in the fourth argument.
    EXPECT_EQ(logged("sp_Billing_ListOfPatientsForAllocatedAccount").last(),
              "Billing..sp_Billing_ListOfPatientsForAllocatedAccount '', '', '', '123',  'P', ''");

    auto a = openList("A");
    EXPECT_EQ(logged("sp_PARS_SearchAllocatedPayments").last(), "Billing..sp_PARS_SearchAllocatedPayments '', 'A' ");
    findDeposit(*a, "0045302");
    searchPatients(*a, "Last Name", "gar");
    EXPECT_EQ(logged("sp_Billing_ListOfPatientsForAllocatedAccount").last(),
              "Billing..sp_Billing_ListOfPatientsForAllocatedAccount 'H0002', 'GAR', '', '',  'A', '0045302'");
    // In corrections only the stays that took from the remittance.
    EXPECT_EQ(a->lvwPatients->Rows(), 2);
    EXPECT_EQ(a->lvwPatients->TextMatrix(1, 6), "260302");
}

TEST_F(Allocation, ListsDepositsWithWhatIsLeftOfThem)
{
    auto w = openList();
    findDeposit(*w, "0045301");
    ASSERT_EQ(w->lvwLookUp->topLevelItemCount(), 1);
    const QTreeWidgetItem *row = w->lvwLookUp->topLevelItem(0);
    EXPECT_EQ(row->text(1), "C0001");
    EXPECT_EQ(row->text(2), "SAN MIGUEL CORPORATION");
    EXPECT_EQ(row->text(4), "SMC-118201");
    EXPECT_EQ(row->text(5), "40000");
    EXPECT_EQ(row->text(7), "C0001");
    EXPECT_EQ(w->accountKey(), "C0001");

    // A patient's own deposit names the payor; an O.R. number without a deposit leaves the list empty.
    findDeposit(*w, "0045122");
    ASSERT_EQ(w->lvwLookUp->topLevelItemCount(), 1);
    EXPECT_FALSE(w->lvwLookUp->topLevelItem(0)->text(2).isEmpty());
    EXPECT_EQ(w->lvwLookUp->topLevelItem(0)->text(1), "");
    // What is left is money, to the centavo: 10,000.00 less 9,220.71 (not 779.290000000001).
    query("INSERT INTO Billing..tbBillDepositAllocation (DepositID, IDNum, Amount, UserID, TransDate) "
          "SELECT DepositID, '260304', 9220.71, 'E1002', '2026-03-16 10:00:00' FROM Billing..tbBillDeposit WHERE RefNum = '0045122'");
    findDeposit(*w, "0045122");
    ASSERT_EQ(w->lvwLookUp->topLevelItemCount(), 1);
    // The remaining amount is worked in money rather than floating point, so 10,000.00 − 9,220.71
    // shows as 779.29.
    EXPECT_EQ(w->lvwLookUp->topLevelItem(0)->text(5), "779.29");
    findDeposit(*w, "NOSUCH");
    EXPECT_EQ(w->lvwLookUp->topLevelItemCount(), 0);
    // An O.R. with no deposit empties and disables the list but keeps its eight columns.
    EXPECT_FALSE(w->lvwLookUp->isEnabled());
    EXPECT_EQ(w->lvwLookUp->columnCount(), 8);
}

TEST_F(Allocation, SelectingAsksForWhatIsMissing)
{
    const QString pickDeposit = "Please select Allocated Payment above!\nNote: Be sure you have searched records";
    const QString pickPatient = "Please select patient's record from the grid!\nNote: Be sure you have searched records";
    auto w = openList();
    findDeposit(*w, "0045301");
    // Finding the deposit picks its row, so selecting now asks only for a patient.
    w->cmdSelect->click();
    EXPECT_EQ(prompter.lastText(), pickPatient);
    // The deposit's account stays the key of the next search.
    EXPECT_EQ(w->accountKey(), "C0001");
    searchPatients(*w, "Admission #", "260301");
    EXPECT_TRUE(logged("sp_Billing_ListOfPatientsForAllocatedAccount").last().startsWith(
        "Billing..sp_Billing_ListOfPatientsForAllocatedAccount 'C0001', "))
        << logged("sp_Billing_ListOfPatientsForAllocatedAccount").last().toStdString();

    searchPatients(*w, "Hospital #", "999999");
    EXPECT_EQ(w->gridState(), frmShowAllocation::GridState::NoneFound);
    EXPECT_FALSE(w->lvwPatients->isEnabled());
    // When the search found no one, the grid is disabled, and selecting asks again for the
    // deposit.
    w->cmdSelect->click();
    EXPECT_EQ(prompter.lastText(), pickDeposit);

    searchPatients(*w, "Hospital #", "100229");
    EXPECT_EQ(w->gridState(), frmShowAllocation::GridState::Filled);
    // Picking a deposit again empties the grid.
    QTest::mouseClick(w->lvwLookUp->viewport(), Qt::LeftButton, {}, w->lvwLookUp->visualItemRect(w->lvwLookUp->topLevelItem(0)).center());
    EXPECT_EQ(w->gridState(), frmShowAllocation::GridState::NotSearched);
    EXPECT_EQ(w->lvwPatients->TextMatrix(1, 6), "");
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    w->cmdSelect->click();
    EXPECT_EQ(prompter.lastText(), pickPatient);

    // An empty deposit list.
    findDeposit(*w, "NOSUCH");
    w->cmdSelect->click();
    EXPECT_EQ(prompter.lastText(), pickDeposit);
}

TEST_F(Allocation, TheDialogOpensFromTheListAndTheListReloadsAfterIt)
{
    auto w = openList();
    findDeposit(*w, "0045301");
    searchPatients(*w, "Hospital #", "100229");
    ASSERT_EQ(w->lvwPatients->TextMatrix(1, 6), "260305");
    EXPECT_TRUE(testing_support::columnsHoldTheirText(*w->lvwPatients)) << "dates and names whole";
    EXPECT_TRUE(testing_support::columnsHoldTheirText(*w->lvwLookUp)) << "the deposit's dates and company whole";
    const db::Money owed = balance("260305");
    QStringList shown;
    prompter.onDialog([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmAllocationPayment &>(d);
        dialog.show();
        EXPECT_EQ(dialog.txtPatientName->cursorPosition(), 0) << "the name shows from its start";
        shown << dialog.txtIDNum->text() << dialog.txtHospNum->text() << dialog.txtAccount->text() << dialog.txtRemittance->text()
              << dialog.txtCheckNum->text() << dialog.txtDocNum->text() << dialog.txtAdmDate->text();
        save(dialog, "100");
        return dialog.result();
    });
    c().clearStatementLog();
    // Enter on the grid row opens the dialog filled from the row and the deposit; the admission
    // date comes from the stay (03/11/2026).
    QTest::keyClick(w->lvwPatients, Qt::Key_Return);
    EXPECT_EQ(shown, QStringList({"260305", "100229", "C0001", "40000", "SMC-118201", "0045301", "03/11/2026"}));
    EXPECT_EQ(balance("260305"), owed - db::Money::fromInt(100));
    // The deposit list is read again under the picked O.R.; the grid keeps the patients.
    EXPECT_EQ(logged("sp_PARS_SearchAllocatedPayments").last(), "Billing..sp_PARS_SearchAllocatedPayments '0045301', 'P' ");
    EXPECT_EQ(w->lvwLookUp->topLevelItem(0)->text(5), "39900");
    EXPECT_EQ(w->lvwPatients->TextMatrix(1, 6), "260305");
    EXPECT_EQ(w->lvwLookUp->columnCount(), 8);

    // The remittance left goes to the dialog next time.
    prompter.onDialog([&](QDialog &d) {
        d.show();
        shown = {dynamic_cast<frmAllocationPayment &>(d).txtRemittance->text()};
        return int(QDialog::Rejected);
    });
    // The next dialog receives the amount the reloaded list shows, not the one the first dialog
    // had.
    w->cmdSelect->click();
    EXPECT_EQ(shown, QStringList({"39900"}));
}

TEST_F(Allocation, AHeaderClickedTwiceSortsBothWays)
{
    auto w = openList();
    // At least three rows are needed so that one order and its reverse differ.
    ASSERT_GE(w->lvwLookUp->topLevelItemCount(), 3);
    QHeaderView *header = w->lvwLookUp->header();
    auto clickAmount = [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2));
    };
    auto amounts = [&] {
        QStringList out;
        for (int i = 0; i < w->lvwLookUp->topLevelItemCount(); ++i)
            out << w->lvwLookUp->topLevelItem(i)->text(5);
        return out;
    };
    // The second click must reverse the first click's order exactly, and that order must differ
    // from the first.
    clickAmount();
    const QStringList first = amounts();
    clickAmount();
    QStringList second = amounts();
    std::reverse(second.begin(), second.end());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, amounts());
}

TEST_F(Allocation, EscapeClosesTheList)
{
    auto w = openList();
    ASSERT_TRUE(testing_support::activate(w.get()));
    QTest::keyClick(w->txtORNum, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

class PaymentRequest : public Allocation {
protected:
    PaymentRequest()
    {
        // The old value is kept so the destructor can put it back; the report folder and company
        // name are read by the window's report.
        m_oldReports = qgetenv("BILLING_REPORTS_DIR");
        qputenv("BILLING_REPORTS_DIR", REPORTS_FOLDER);
        core::g().ReportsPath = reportengine::reportsFolder();
        core::g().Company = "ST. RAPHAEL MEDICAL CENTER";
    }
    ~PaymentRequest() override { qputenv("BILLING_REPORTS_DIR", m_oldReports); }
    QByteArray m_oldReports;
};

TEST_F(PaymentRequest, TheSelectedGroupGivesTheCodeAndTheThreshold)
{
    // Groups 3 and 4 map to the company codes C2 and C1.
    EXPECT_EQ(frmPaymentRequest::criterionCode(3), "C2");
    EXPECT_EQ(frmPaymentRequest::criterionCode(4), "C1");
    frmPaymentRequest w;
    w.show();
    // Every threshold box starts at 0.00, and only the selected group's box is enabled.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(w.txtAmount[i]->text(), "0.00");
        EXPECT_EQ(w.txtAmount[i]->isEnabled(), i == 0);
    }
    w.txtAmount[0]->setText("500");
    w.optOptions[3]->click();
    EXPECT_TRUE(w.txtAmount[3]->isEnabled());
    EXPECT_FALSE(w.txtAmount[0]->isEnabled());
    w.txtAmount[3]->setText("1,234.50");
    // The parameters are an empty string, the group's code, the threshold and the company name.
    // Money::fromUnits(12345000) equals 1,234.50, so one unit is a ten-thousandth.
    EXPECT_EQ(w.reportParameters(),
              QVariantList({QString(), "C2", QVariant::fromValue(db::Money::fromUnits(12345000)), "ST. RAPHAEL MEDICAL CENTER"}));

    // Leaving a box: a number is shown with its separators, other text refused.
    ASSERT_TRUE(testing_support::activate(&w));
    w.txtAmount[3]->setText("2500");
    moveFocus(w.txtAmount[3], w.optOptions[4]);
    EXPECT_EQ(w.txtAmount[3]->text(), "2,500.00");
    w.txtAmount[3]->setText("x");
    moveFocus(w.txtAmount[3], w.optOptions[4]);
    EXPECT_EQ(prompter.lastText(), "Please enter valid amount.");
    EXPECT_EQ(prompter.messages.last().title, "Warning!");
    EXPECT_TRUE(w.txtAmount[3]->hasFocus());
}

TEST_F(PaymentRequest, PrintsEachGroupInTheModalViewer)
{
    // Each group's patients from the ledger, at the threshold 0.00: the in-house admissions whose
    // balance, or credit limit less balance, is above it; self-pay ones (no account, or their own)
    // or those of a company.
    int expected[5] = {};
    for (db::Recordset rs = query("select p.AccountNum, p.HospNum, p.CreditLine, b.Balance from Patient_Data..tbPatient p"
                                  " left join Billing..vwBillBalance b on b.IDNum = p.IDNum where p.DcrDate is null");
         !rs.eof(); rs.moveNext()) {
        const QString account = rs.text("AccountNum").trimmed();
        const bool selfPay = account.isEmpty() || account == rs.text("HospNum").trimmed();
        const db::Money balance = rs.isNull("Balance") ? db::Money() : rs.money("Balance");
        const bool owes = balance > db::Money();
        const bool withinLimit = db::Money::fromVariant(rs.value("CreditLine")) - balance > db::Money();
        // Group indices 0–4 are S1, S2, A, C2 and C1. A group counts patients that owe, or whose
        // credit line less balance is positive, split by self-pay or company.
        expected[0] += selfPay && owes;         // S1
        expected[1] += selfPay && withinLimit;  // S2
        expected[2] += owes;                    // A
        expected[3] += !selfPay && withinLimit; // C2
        expected[4] += !selfPay && owes;        // C1
    }
    for (int i = 0; i < 5; ++i) {
        // Each round opens a fresh modeless window, since printing closes it.
        core::openDialog("frmPaymentRequest", {}, core::OpenMode::Modeless);
        auto *w = dynamic_cast<frmPaymentRequest *>(core::openWindow("frmPaymentRequest"));
        ASSERT_TRUE(w);
        w->optOptions[i]->click();
        QString caption;
        int rows = -1;
        QVariant code;
        prompter.onDialog([&](QDialog &viewer) {
            caption = viewer.windowTitle();
            code = core::g().CurrentReport->parameterValue(1);
            rows = reports::fillReport(*core::g().CurrentReport)->tables.value(0).rows.recordCount();
            return int(QDialog::Accepted);
        });
        // cmdFileValue[1] prints; the prompter stands in for the viewer and fills the report to
        // count its rows.
        w->cmdFileValue[1]->click();
        EXPECT_EQ(caption, "Request for Additional Payment");
        EXPECT_EQ(code.toString(), frmPaymentRequest::criterionCode(i));
        EXPECT_EQ(rows, expected[i]) << i;
        if (i == 2) {
            EXPECT_GT(rows, 0) << "all open in-patients with a balance";
        }
        // Posted deletes are processed so that a closed window is gone from openWindow's lookup.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(core::openWindow("frmPaymentRequest"), nullptr) << "the window closed before the viewer";
    }
}

// Find with an empty box lists every self-pay stay: the grid shows its first rows before the last
// are read, the rows in the procedure's order, and the clerk selects from them as from any search.
TEST_F(Allocation, FindWithAnEmptyBoxShowsTheFirstRowsBeforeTheLastAreRead)
{
    constexpr int kPatients = 300;
    // The 300 inserts run in one transaction; each new stay has an empty account, so it is
    // self-pay.
    c().beginTrans();
    for (int k = 0; k < kPatients; ++k) {
        const QString hospNum = QString::number(186000 + k);
        c().execute(db::Statement("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES (?, ?, ?, ?)")
                        .arg(hospNum).arg("ZZALLOT").arg(QStringLiteral("N%1").arg((k * 7) % kPatients, 3, 10, QLatin1Char('0'))).arg("M"));
        c().execute(db::Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) VALUES (?, ?, ?, ?, ?)")
                        .arg(QString::number(290000 + k)).arg(hospNum).arg("2026-02-01 08:00:00").arg("303").arg(""));
    }
    c().commitTrans();
    const int selfPay = value("SELECT (SELECT count(*) FROM Patient_Data..tbPatient WHERE AccountNum = '')"
                              " + (SELECT count(*) FROM Patient_Data..tbOutPatient WHERE AccountNum = '')").toInt();
    ASSERT_GT(selfPay, kPatients);

    auto w = openList();
    ASSERT_TRUE(testing_support::activate(w.get()));
    // The rows the grid holds each time it paints rows.
    struct Paints : QObject {
        QAbstractItemModel *model = nullptr;
        QList<int> rows;
        // Records the model's row count at each viewport paint once more than one row is there.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && model->rowCount() > 1)
                rows << model->rowCount();
            return QObject::eventFilter(watched, event);
        }
    } paints;
    paints.model = w->lvwPatients->model();
    w->lvwPatients->viewport()->installEventFilter(&paints);
    searchPatients(*w, "Last Name", "");
    EXPECT_EQ(logged("sp_Billing_ListOfPatientsForAllocatedAccount").last(),
              "Billing..sp_Billing_ListOfPatientsForAllocatedAccount '', '', '', '',  'P', ''");
    ASSERT_EQ(w->gridState(), frmShowAllocation::GridState::Filled);
    ASSERT_EQ(w->lvwPatients->Rows(), 1 + selfPay);
    ASSERT_FALSE(paints.rows.isEmpty());
    // The first recorded paint held fewer rows than the search finally read, so rows were shown
    // while the rest loaded.
    EXPECT_LT(paints.rows.first(), selfPay) << "the first rows were on screen before the last were read";
    // By last name, then first name: the last rows are the added patients, N000 to N299.
    EXPECT_EQ(w->lvwPatients->TextMatrix(0, 6), "IDNum");
    // Row 0 is the header; the added patients fill the last 300 rows.
    EXPECT_EQ(w->lvwPatients->TextMatrix(selfPay - kPatients + 1, 2), "ZZALLOT, N000 M");
    EXPECT_EQ(w->lvwPatients->TextMatrix(selfPay, 2), "ZZALLOT, N299 M");
    EXPECT_EQ(w->lvwPatients->TextMatrix(selfPay, 7), "02/01/2026");

    // The clerk goes to the last row and selects it: the dialog gets that stay.
    QStringList shown;
    prompter.onDialog([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmAllocationPayment &>(d);
        dialog.show();
        shown << dialog.txtIDNum->text() << dialog.txtAdmDate->text();
        return QDialog::Rejected;
    });
    // Picking a deposit resets the grid, so the patients are searched again before a row can be
    // selected.
    findDeposit(*w, "0045122");
    searchPatients(*w, "Last Name", "");
    w->lvwPatients->setFocus();
    QTest::keyClick(w->lvwPatients, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w->lvwPatients, Qt::Key_Return);
    // N299 comes from k·7 ≡ 299 (mod 300); 7·43 = 301 ≡ 1, so k = 299·43 mod 300 = 257, and the
    // stay is 290257.
    EXPECT_EQ(shown, QStringList({QString::number(290000 + (299 * 43) % kPatients), "02/01/2026"}));
}

} // namespace
} // namespace accounts_tests
