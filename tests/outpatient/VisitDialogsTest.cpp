/*
 * GoogleTest cases that drive the outpatient visit screen through its buttons, grid, check box and
 * credit box, then check what reaches the window seam, the fixture's prompter and the database. A
 * Seam installs a dialog observer for as long as it lives and records every window opened, with
 * its ordered properties and mode. The prompter records messages and modal dialogs and runs
 * scripted handlers inside them. Statements are read back through the connection's statement log,
 * which the cases switch on before relying on it. enterLines gives the doctor-fee cases their
 * shared starting state: Update Bill, tab 2, and the revenue grid filled.
 */
#include "OutPatientFixture.h"

#include "accounts/frmLoyaltyCardRedeem.h"
#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "lookup/frmChargeSearcher.h"
#include "shell/AreaWindows.h"

#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using outpatient::frmOutPatient;
using testing_support::OutPatientFixture;
using testing_support::boxText;

namespace {

// One record per window opened through the observer: its name, its property list in the order it
// was handed over, and its open mode.
struct Opened {
    QString name;
    core::DialogProperties properties;
    core::OpenMode mode;
};

// Records every window opened through the seam; the windows themselves still open.
struct Seam {
    // The observer appends here; cases clear it before each click, so index 0 is the window that
    // click opened.
    QList<Opened> opened;
    Seam()
    {
        // The lambda captures this, so the Seam must stay where it was built while installed; a
        // copy would receive nothing.
        core::setDialogObserver([this](const QString &name, const core::DialogProperties &p, core::OpenMode mode) {
            opened.append({name, p, mode});
        });
    }
    // Removing the observer keeps windows opened after this scope from writing into a destroyed
    // object.
    ~Seam() { core::setDialogObserver(nullptr); }
};

// Keeps order and duplicates, so comparing with an expected list checks both the names and their
// order.
QStringList names(const core::DialogProperties &p)
{
    QStringList out;
    for (const auto &[name, value] : p)
        out << name;
    return out;
}

// Returns the first property with exactly this name, or an invalid QVariant when none matches.
QVariant valueOf(const core::DialogProperties &p, const QString &name)
{
    for (const auto &[n, value] : p)
        if (n == name)
            return value;
    return {};
}

// click() emits clicked synchronously, so the handler's messages, windows and statements are all
// recorded by the time this returns.
void click(frmOutPatient *s, const char *button) { s->control<QPushButton>(QString::fromLatin1(button))->click(); }

// Case-insensitive substring filter over the statement log that keeps log order; a stored
// procedure's name selects its calls.
QStringList logged(OutPatientFixture &f, const char *part)
{
    QStringList out;
    for (const QString &s : f.db().statementLog())
        if (s.contains(QLatin1String(part), Qt::CaseInsensitive))
            out << s;
    return out;
}

// Reads column 0 of the first row as an int, so it suits single-value queries such as count(*).
int count(OutPatientFixture &f, const QString &sql) { return f.db().execute(db::Statement(sql)).value(0).toInt(); }

// The Transaction Entry tab in Update Bill with the grid holding the lines given.
void enterLines(frmOutPatient *s, std::initializer_list<std::pair<const char *, const char *>> rows)
{
    // Mode and tab are set directly, as the option button would set them, because the delete
    // handler works on this state.
    s->EntryMode = QStringLiteral("UPDATE BILL");
    s->ShowTab(2);
    auto *grid = s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
    // The grid is only ever grown and never shrunk: row 0 is the header, column 1 takes the
    // revenue code and column 2 the item.
    if (grid->Cols() < 3)
        grid->setCols(3);
    if (grid->Rows() < int(rows.size()) + 1)
        grid->setRows(int(rows.size()) + 1);
    int r = 1;
    for (const auto &[code, item] : rows) {
        grid->setTextMatrix(r, 1, QString::fromLatin1(code));
        grid->setTextMatrix(r++, 2, QString::fromLatin1(item));
    }
    // A finished deletion, whether it deleted anything or not, leaves this button disabled (see
    // the checks after each click below), so each round enables it again.
    s->control<QPushButton>(QStringLiteral("cmdDeleteDoctor"))->setEnabled(true);
}

} // namespace

TEST(OutPatientDialogs, EachButtonHandsTheVisitToItsWindowInOrderAndMode)
{
    struct Case {
        const char *button;
        const char *window;
        QStringList properties;
        core::OpenMode mode;
    };
    // The expected property lists are ordered because names() compares order too; index 0 of each
    // is the visit's ID, as checked further down.
    const Case cases[] = {
        {"cmdDiscount", "frmDiscountComputation", {"IDNum", "HospNum", "RoomNo", "Account", "LastName", "FirstName", "MiddleName"}, core::OpenMode::Modal},
        {"cmdPackage", "frmPackageEntry", {"IDNum", "Gender", "Room", "HospNum", "AccountNum", "Save"}, core::OpenMode::Modeless},
        {"cmdRUVCompute", "frmVatExempt", {"IDNum", "PatientName"}, core::OpenMode::Modal},
        {"cmdSpecialProcedure", "frmSpecialProcedures", {"AdmissionNumber", "Save"}, core::OpenMode::Modeless},
        {"cmdLOAInfo", "frmLOAInfo", {"IDNum", "HospNum", "PatientName", "AccountName", "AccountNum", "Save"}, core::OpenMode::Modal},
    };
    OutPatientFixture f;
    // Registering the area windows lets each window name resolve to a real window, so the windows
    // actually open.
    shell::registerAreaWindows();
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    // The expected PatientName is built as "Last, First Middle" from the three name boxes.
    const QString name = boxText(s, "txtPatientName(0)") + QStringLiteral(", ") + boxText(s, "txtPatientName(1)") + QStringLiteral(" ")
                         + boxText(s, "txtPatientName(2)");
    // The account box holds something other than H0001, yet the windows are expected to receive
    // H0001, so the value handed over does not come from that box.
    ASSERT_NE(boxText(s, "txtAccount"), QStringLiteral("H0001"));
    s->EntryMode = QStringLiteral("UPDATE BILL");
    s->ShowTab(2);
    // Built after the visit is open, so only the button clicks below are recorded.
    Seam seam;
    for (const Case &c : cases) {
        seam.opened.clear();
        f.prompter.dialogs.clear();
        click(s, c.button);
        ASSERT_EQ(seam.opened.size(), 1) << c.button;
        const Opened &o = seam.opened[0];
        EXPECT_EQ(o.name, QString::fromLatin1(c.window));
        EXPECT_EQ(names(o.properties), c.properties) << c.button;
        EXPECT_EQ(o.mode, c.mode) << c.button;
        // The real window ran: a modal one through the prompt seam, a modeless one in the workspace.
        if (c.mode == core::OpenMode::Modal) {
            // A modal window runs through the prompter, which counts it once; a modeless one stays
            // open and can be found by name.
            EXPECT_EQ(f.prompter.dialogs.size(), 1) << c.window;
        } else {
            EXPECT_NE(core::openWindow(QString::fromLatin1(c.window)), nullptr) << c.window;
        }
        EXPECT_EQ(o.properties[0].second.toString(), QStringLiteral("260450B")) << c.button;
        for (const char *account : {"Account", "AccountNum"}) {
            if (c.properties.contains(QLatin1String(account))) {
                EXPECT_EQ(valueOf(o.properties, QString::fromLatin1(account)), QStringLiteral("H0001")) << c.button;
            }
        }
        if (c.properties.contains(QStringLiteral("PatientName"))) {
            EXPECT_EQ(valueOf(o.properties, QStringLiteral("PatientName")), name) << c.button;
        }
    }
    // The package window opened in the loop is still open; its Gender must equal the Sex column of
    // the patient's master row.
    EXPECT_EQ(core::openWindow(QStringLiteral("frmPackageEntry"))->property("Gender").toString(),
              f.db().execute(db::Statement("select Sex from Patient_Data..tbMaster where HospNum = '100201'")).text(QStringLiteral("Sex")));
    EXPECT_EQ(core::openWindow(QStringLiteral("frmPackageEntry"))->property("AccountNum").toString(), QStringLiteral("H0001"));

    // The LOA window is handed the account's company name; the button stands outside the tabs.
    seam.opened.clear();
    // The LOA button still works with tab 0 showing.
    s->ShowTab(0);
    click(s, "cmdLOAInfo");
    ASSERT_EQ(seam.opened.size(), 1);
    EXPECT_EQ(valueOf(seam.opened[0].properties, QStringLiteral("AccountName")), s->AccountCompany);
    EXPECT_FALSE(s->AccountCompany.isEmpty());

    // A saved VAT exemption refuses the window.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('O', '260450B', '100201', '', 'VE', '', 120, 'C', 'D', '2026-03-16 10:00:00')"));
    // Clicking the Update Bill option, rather than calling ShowTab, returns the screen to tab 2,
    // as the next line asserts.
    testing_support::clickOn(s->optionButton(0));  // Update Bill: the Transaction Entry tab again
    ASSERT_EQ(s->tabs()->currentIndex(), 2);
    seam.opened.clear();
    f.prompter.messages.clear();
    click(s, "cmdRUVCompute");
    // The refusal opens no window at all, only the single information message checked below.
    EXPECT_TRUE(seam.opened.isEmpty());
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before "
                                                    "generating a new one. To reverse, please go to the ADJUST BILL option."));
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Information);
}

TEST(OutPatientDialogs, PackageWindowGetsAnEmptySexWithoutAMasterRow)
{
    OutPatientFixture f;
    // The Seam exists before the visit opens here, and exactly one window is still expected, so
    // opening the visit sends nothing through the seam.
    Seam seam;
    // A card holder with no master record.
    frmOutPatient *s = f.openWith(QStringLiteral("260451B"), QStringLiteral("109990"));
    s->EntryMode = QStringLiteral("UPDATE BILL");
    s->ShowTab(2);
    click(s, "cmdPackage");
    ASSERT_EQ(seam.opened.size(), 1);
    // With no master row, Gender is expected to compare equal to an empty QString.
    EXPECT_EQ(valueOf(seam.opened[0].properties, QStringLiteral("Gender")), QString());
}

TEST(OutPatientDialogs, DoctorFeeDeletionSkipsAPaidDoctorAndGoesOn)
{
    OutPatientFixture f;
    auto &g = core::g();
    // Doctor 1002 has two fee lines (MD and VT), 1005 has a matching payment line OR7777 in Lgrp
    // S, and 1003 has one MD line.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) values "
                         "('O', '260450B', '100201', '', 'MD', '1002', 1500, 'P', 'F', '2026-03-16 09:00:00'),"
                         "('O', '260450B', '100201', '', 'VT', '1002', 160.71, 'P', 'F', '2026-03-16 09:00:00'),"
                         "('O', '260450B', '100201', '', 'MD', '1005', 800, 'P', 'F', '2026-03-16 09:00:00'),"
                         "('O', '260450B', '100201', 'OR7777', 'PY', '1005', 800, 'P', 'S', '2026-03-16 11:00:00'),"
                         "('O', '260450B', '100201', '', 'MD', '1003', 600, 'P', 'F', '2026-03-16 09:00:00')"));
    // Counts only the fee lines (Lgrp F) of one doctor on this visit; the payment line is not
    // counted.
    auto feeLines = [&f](const char *doctor) {
        return count(f, QStringLiteral("select count(*) from Billing..tbBillDailyBill where IDNum = '260450B' and ItemID = '%1' and Lgrp = 'F'")
                            .arg(QLatin1String(doctor)));
    };
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    auto *button = s->control<QPushButton>(QStringLiteral("cmdDeleteDoctor"));

    // No: nothing happens.
    enterLines(s, {{"MD", "1002"}});
    f.prompter.messages.clear();
    // Answering No to the confirmation must leave both of 1002's lines and the button as they
    // were.
    f.prompter.answer(ui::Answer::No);
    click(s, "cmdDeleteDoctor");
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].text, QStringLiteral("This action cannot be undone. Are you sure?"));
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Warning!"));
    EXPECT_EQ(feeLines("1002"), 2);
    EXPECT_TRUE(button->isEnabled());

    // Three doctors, the second paid: the first and third deleted, the second's receipt named.
    enterLines(s, {{"MD", "1002"}, {" MD ", "1005"}, {"MD", "1003"}});
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    f.prompter.messages.clear();
    click(s, "cmdDeleteDoctor");
    // Exactly two procedure calls are expected, in grid order; doctor 1005 is skipped and the loop
    // goes on to 1003.
    EXPECT_EQ(logged(f, "spBilling_DeleteDoctorTransaction"),
              QStringList({QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction  '260450B',  '1002',  'O'"),
                           QStringLiteral("BILLING..spBilling_DeleteDoctorTransaction  '260450B',  '1003',  'O'")}));
    // The three messages are the confirmation, the payment warning naming the receipt, and the
    // closing success message.
    ASSERT_EQ(f.prompter.messages.size(), 3);
    EXPECT_EQ(f.prompter.messages[1].text, QStringLiteral("A payment has been made for this doctor with O.R.# OR7777."));
    EXPECT_EQ(f.prompter.messages[1].icon, ui::Icon::Critical);
    EXPECT_EQ(f.prompter.messages[1].title, QStringLiteral("Warning!"));
    EXPECT_EQ(f.prompter.messages[2].text, QStringLiteral("Medical Transaction(s) has successfully been deleted."));
    EXPECT_EQ(feeLines("1002"), 0);
    EXPECT_EQ(feeLines("1005"), 1);
    EXPECT_EQ(feeLines("1003"), 0);
    // After a deletion the screen resets: tab 0, no entry mode, the grid cleared, and the option
    // buttons following the user's rights.
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_TRUE(s->EntryMode.isEmpty());
    EXPECT_EQ(s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->TextMatrix(1, 2), QString());
    EXPECT_EQ(s->optionButton(0)->isEnabled(), g.CanUpdateBill);
    EXPECT_EQ(s->optionButton(1)->isEnabled(), g.CanAdjustBill);
    EXPECT_FALSE(button->isEnabled());

    // Only the paid doctor (and a lower-case code): nothing deleted, the grid kept.
    enterLines(s, {{"MD", "1005"}, {"md", "1002"}});
    f.db().clearStatementLog();
    f.prompter.messages.clear();
    click(s, "cmdDeleteDoctor");
    EXPECT_TRUE(logged(f, "spBilling_DeleteDoctorTransaction").isEmpty());
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("No Record was deleted."));
    // When nothing was deleted the grid keeps its rows and the entry mode stays, though the button
    // is still disabled.
    EXPECT_EQ(s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->TextMatrix(1, 2), QStringLiteral("1005"));
    EXPECT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
    EXPECT_FALSE(button->isEnabled());
}

// Visit 260411B consolidated into 260301: its fee of Dr. 1014 (800.00, VAT 85.71) is the admission's
// now, so deleting it from the visit deletes nothing and says so.
TEST(OutPatientDialogs, DoctorFeeDeletionOnAConsolidatedVisitSaysNothingWasDeleted)
{
    OutPatientFixture f;
    // After consolidation the doctor's fee lines sit on admission 260301, so the visit's own
    // delete finds none.
    f.run(QStringLiteral("Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1002'"));
    const auto fees = [&f] {
        return count(f, QStringLiteral("select count(*) from Billing..tbBillDailyBill where IDNum = '260301' and ItemID = '1014' and Lgrp = 'F'"));
    };
    // Two fee lines for doctor 1014 on the admission, which must still be there after the attempt.
    ASSERT_EQ(fees(), 2);
    frmOutPatient *s = f.open(QStringLiteral("260411B"));
    enterLines(s, {{"MD", "1014"}});
    f.prompter.messages.clear();
    click(s, "cmdDeleteDoctor");
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("No Record was deleted."));
    EXPECT_EQ(fees(), 2);
}

TEST(OutPatientDialogs, LoyaltyRedemptionWorksOnTheVisitAndShowsTheServicesFirst)
{
    OutPatientFixture f;
    shell::registerAreaWindows();
    // A single 1500.5 debit line in Lgrp H is the services total the redemption must show.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('O', '260450B', '100201', 'C9BI', 'LB', 'LB001', 1500.5, 'D', 'H', '2026-03-16 09:00:00')"));
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    s->EntryMode = QStringLiteral("UPDATE BILL");
    s->ShowTab(2);
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    f.prompter.messages.clear();
    db::Money chargeSlip;
    // The handler runs inside the modal window: it reads the charge slip the screen passed in,
    // fills the card and amount, and returns the window's result to the screen.
    f.prompter.onDialog([&chargeSlip](QDialog &d) {
        auto &w = dynamic_cast<accounts::frmLoyaltyCardRedeem &>(d);
        chargeSlip = w.ChargeSlip();
        w.show();
        w.chkWithCard->setChecked(true);
        w.txtCardNo->setText(QStringLiteral("100201"));
        EXPECT_TRUE(w.txtCardNo_Validate());
        w.txtAmount->setText(QStringLiteral("5"));
        w.cmdAccept->click();
        return w.result();
    });
    click(s, "cmdRedeem");
    // The services total, unformatted, before the window.
    ASSERT_FALSE(f.prompter.messages.isEmpty());
    // The total is shown unformatted ("1500.5", not "1,500.50") and with no icon, before the
    // window opens.
    EXPECT_EQ(f.prompter.messages[0].text, QStringLiteral("1500.5"));
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(chargeSlip, db::Money::fromDouble(1500.5));
    EXPECT_EQ(logged(f, "sp_PARS_SaveCharges"),
              QStringList{QStringLiteral("BILLING..sp_PARS_SaveCharges 'O', '260450B', '100201', '', 'VR', '', '1', '5.00', 'E1001', '', 'C', '',''")});
    const QStringList deduction = logged(f, "spCash_Insert_CardTransaction_Deduct");
    ASSERT_EQ(deduction.size(), 1);
    EXPECT_TRUE(deduction[0].startsWith(QLatin1String("BILLING..spCash_Insert_CardTransaction_Deduct '100201', '260450B', 'E1001', '260450B', '100201',5")))
        << deduction[0].toStdString();
    // Exactly one VR line is stored for the visit with type 'O'.
    EXPECT_EQ(count(f, QStringLiteral("select count(*) from Billing..tbBillDailyBill where IDNum = '260450B' and RevenueID = 'VR' and PatientType = 'O'")), 1);

    // Doctor's points: type "O" in the redemption too.
    f.db().clearStatementLog();
    f.prompter.onDialog([](QDialog &d) {
        auto &w = dynamic_cast<accounts::frmLoyaltyCardRedeem &>(d);
        w.show();
        w.chkWithCard->setChecked(true);
        w.txtCardNo->setText(QStringLiteral("1001"));
        EXPECT_TRUE(w.txtCardNo_Validate());
        w.txtAmount->setText(QStringLiteral("20"));
        w.cmdAccept->click();
        return w.result();
    });
    // The doctor's-loyalty button goes through its own procedure, with card 1001 and amount 20.
    click(s, "cmdRedeemDL");
    EXPECT_EQ(logged(f, "spDoctors_LoyaltyRedeem"), QStringList{QStringLiteral("BILLING..spDoctors_LoyaltyRedeem '1001', '260450B', 'O', '', '', 20, 0.00")});
    EXPECT_TRUE(logged(f, "sp_PARS_SaveCharges").value(0).startsWith(QLatin1String("BILLING..sp_PARS_SaveCharges 'O', '260450B', '100201', '', 'DL', '1001'")));

    // Adjust Bill reverses a picked redemption of the visit.
    s->EntryMode = QStringLiteral("ADJUST BILL");
    f.db().clearStatementLog();
    f.prompter.onDialog([](QDialog &d) {
        auto &pick = dynamic_cast<lookup::frmChargeSearcher &>(d);
        pick.show();
        // Return picks the list's current entry, which is expected to be the earlier redemption of
        // 5.
        QTest::keyClick(pick.list(), Qt::Key_Return);
        return pick.result();
    });
    click(s, "cmdRedeem");
    // The reversal is the same charge negated, -5.00, with the card deduction also negated.
    EXPECT_EQ(logged(f, "sp_PARS_SaveCharges"),
              QStringList{QStringLiteral("BILLING..sp_PARS_SaveCharges 'O', '260450B', '100201', '', 'VR', '', '1', '-5.00', 'E1001', '', 'C', '',''")});
    EXPECT_TRUE(logged(f, "spCash_Insert_CardTransaction_Deduct").value(0).contains(QLatin1String("'260450B', '100201',-5")));

    // A zero services total: shown, then nothing opens.
    // Reversals first: the ledger removes a line at a time and never leaves a reversal above its charge.
    f.run(QStringLiteral("delete from Billing..tbBillDailyBill where IDNum = '260450B' and Amount < 0"));
    f.run(QStringLiteral("delete from Billing..tbBillDailyBill where IDNum = '260450B'"));
    s->EntryMode = QStringLiteral("UPDATE BILL");
    f.prompter.messages.clear();
    f.prompter.dialogs.clear();
    // With no lines left the total is 0: it is shown, and no window is opened.
    click(s, "cmdRedeem");
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].text, QStringLiteral("0"));
    EXPECT_TRUE(f.prompter.dialogs.isEmpty());
}

TEST(OutPatientDialogs, PhicBoxWritesEveryChangeAndTheLoadedFlag)
{
    OutPatientFixture f;
    f.db().setStatementLog(true);
    // Loading a visit whose flag is set writes it back.
    f.open(QStringLiteral("260450B"));
    // Loading a visit whose flag is set writes '1' back once.
    EXPECT_EQ(logged(f, "set isPHIC"), QStringList{QStringLiteral("Update Patient_Data..tbOutPatient set isPHIC = '1' where IDNum = '260450B'")});
    f.db().clearStatementLog();
    frmOutPatient *s = f.open(QStringLiteral("260451B"));
    // The second visit's load writes nothing, so each of the toggles below is a single write.
    EXPECT_TRUE(logged(f, "set isPHIC").isEmpty());
    auto *phic = s->control<QCheckBox>(QStringLiteral("chkPHICOptional"));
    phic->setChecked(true);
    // f.stored reads the column back, so each toggle is checked in the table as well as in the
    // log.
    EXPECT_EQ(f.stored("isPHIC", QStringLiteral("260451B")).toInt(), 1);
    phic->setChecked(false);
    EXPECT_EQ(f.stored("isPHIC", QStringLiteral("260451B")).toInt(), 0);
    EXPECT_EQ(logged(f, "set isPHIC").size(), 2);
}

TEST(OutPatientDialogs, CreditLimitWritesANumberAndRefusesOtherText)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260451B"));
    QLineEdit *credit = s->box(QStringLiteral("txtCreditLimit"));
    ASSERT_FALSE(credit->isReadOnly());
    f.db().setStatementLog(true);
    // The FocusOut event goes to the box alone, without moving focus, to trigger the box's leave
    // handling.
    auto leave = [credit] {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(credit, &out);
    };
    // A thousands separator is accepted: 1,234 is stored as 1234 and the box keeps showing
    // "1,234".
    credit->setText(QStringLiteral("1,234"));
    QTest::keyClick(credit, Qt::Key_Return);
    EXPECT_EQ(db::Money::fromVariant(f.stored("CreditLine", QStringLiteral("260451B"))), db::Money::fromInt(1234));
    EXPECT_EQ(credit->text(), QStringLiteral("1,234"));
    EXPECT_EQ(logged(f, "Set CreditLine"), QStringList{QStringLiteral("Update Patient_Data..tbOutPatient Set CreditLine = 1234 WHERE IDNum = '260451B'")});
    leave();
    // Leaving the box writes again even though the value has not changed, so the log holds two
    // updates.
    EXPECT_EQ(logged(f, "Set CreditLine").size(), 2);
    // Rounded to two decimals.
    credit->setText(QStringLiteral("99.999"));
    leave();
    EXPECT_EQ(db::Money::fromVariant(f.stored("CreditLine", QStringLiteral("260451B"))), db::Money::fromInt(100));

    struct Case {
        const char *typed;
        bool enter;
    } refused[] = {{"abc", true}, {"", true}, {"12abc", false}, {"1'; drop table x --", true}};
    for (const Case &c : refused) {
        f.db().clearStatementLog();
        credit->setText(QString::fromLatin1(c.typed));
        if (c.enter)
            QTest::keyClick(credit, Qt::Key_Return);
        else
            leave();
        // A refused text resets the box to 0.00, writes nothing, and leaves the stored 100 as it
        // was.
        EXPECT_EQ(credit->text(), QStringLiteral("0.00")) << c.typed;
        EXPECT_TRUE(logged(f, "Set CreditLine").isEmpty()) << c.typed;
        EXPECT_EQ(db::Money::fromVariant(f.stored("CreditLine", QStringLiteral("260451B"))), db::Money::fromInt(100)) << c.typed;
    }
}

// The clerk types a credit limit and leaves the box whichever way: every way saves it.
TEST(OutPatientDialogs, CreditLimitIsSavedHoweverTheClerkLeavesTheBox)
{
    using namespace testing_support;
    struct Case {
        const char *how;
        std::function<void(frmOutPatient *)> leave;
    } cases[] = {
        {"F6", [](frmOutPatient *) { press(Qt::Key_F6); }},
        {"F3", [](frmOutPatient *) { press(Qt::Key_F3); }},
        {"F4", [](frmOutPatient *) { press(Qt::Key_F4); }},
        {"Tab", [](frmOutPatient *) { press(Qt::Key_Tab); }},
        {"a click on the HBPS tab", [](frmOutPatient *s) { clickTab(s->tabs(), 1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        // Each way of leaving gets its own fixture, so a save left by an earlier case cannot
        // satisfy a later one.
        OutPatientFixture f;
        frmOutPatient *s = f.open(QStringLiteral("260451B"));
        ASSERT_TRUE(s);
        QLineEdit *credit = s->box(QStringLiteral("txtCreditLimit"));
        clickOn(credit);
        ASSERT_EQ(focused(), credit) << focusName();
        // Ctrl+A selects the box's current text, so typing 4003 replaces it instead of appending
        // to it.
        press(Qt::Key_A, Qt::ControlModifier);
        typeKeys(QStringLiteral("4003"));
        c.leave(s);
        EXPECT_EQ(db::Money::fromVariant(f.stored("CreditLine", QStringLiteral("260451B"))), db::Money::fromInt(4003));
    }
}

// A tab chosen with the mouse opens its controls, the statement tab's credit limit among them.
TEST(OutPatientDialogs, ATabChosenByMouseEnablesItsControls)
{
    using namespace testing_support;
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    ASSERT_TRUE(s);
    // The mouse click must enable the HBPS tab's cancel button, not just show the tab.
    clickTab(s->tabs(), 1);
    ASSERT_EQ(s->tabs()->currentIndex(), 1);
    EXPECT_TRUE(s->control<QPushButton>(QStringLiteral("cmdCancelHBPS"))->isEnabled());
    for (Qt::Key away : {Qt::Key_F6, Qt::Key_F3}) {
        press(away);
        // Both keys move the screen off tab 0; F3 in particular moves it to tab 2.
        ASSERT_NE(s->tabs()->currentIndex(), 0);
        if (away == Qt::Key_F3) {
            ASSERT_EQ(s->tabs()->currentIndex(), 2);
        }
        clickTab(s->tabs(), 0);
        ASSERT_EQ(s->tabs()->currentIndex(), 0);
        // After each key, clicking back to tab 0 must leave the credit box enabled; the key's name
        // labels any failure.
        EXPECT_TRUE(s->box(QStringLiteral("txtCreditLimit"))->isEnabled()) << QKeySequence(away).toString().toStdString();
    }
}
