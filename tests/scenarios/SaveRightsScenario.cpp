// Every save asks, as it saves, whether its clerk may still make it: a right taken away, or his
// login user disabled or deleted at another station after the screen opened, refuses the save
// and nothing is written.

#include "ScenarioSupport.h"
#include "accounts/Consolidation.h"
#include "accounts/frmAllocationPayment.h"
#include "accounts/frmLOAInfo.h"
#include "accounts/frmLoyaltyCardRedeem.h"
#include "accounts/frmMasterFileRegistration.h"
#include "accounts/frmPromisory.h"
#include "accounts/frmRefundVoucher.h"
#include "accounts/frmShowAllocation.h"
#include "computations/discount/frmDiscountComputation.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "lookup/frmChargeSearcher.h"
#include "lookup/frmSearch.h"
#include "notices/frmSpecialProcedures.h"
#include "platform/companions/UserRights.h"
#include "support/OtherStation.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>
#include <utility>

namespace save_rights {

using namespace scenarios;

namespace {

const QString kAdmission = QStringLiteral("260312");

struct Day : DemoDay {
    using DemoDay::DemoDay;
    QString admission = kAdmission;
    inpatient::frmInPatient *s = nullptr;

    void openAdmission()
    {
        find(admission);
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
        ASSERT_TRUE(open) << prompter.lastText().toStdString();
        s = qobject_cast<inpatient::frmInPatient *>(open->window());
        ASSERT_TRUE(s);
    }
    // What one statement of the stay answers, as text.
    QString read(const char *sql) { return db().execute(db::Statement(QString::fromLatin1(sql)).arg(admission)).value(0).toString(); }
    QPushButton *button(const char *name) { return s->control<QPushButton>(QString::fromLatin1(name)); }
    void type(const QString &text) { typeEntry(s->box(QStringLiteral("txtRevenueEntry")), text); }
    // The other station's change, made once, when the window the save is in has opened.
    QString meanwhile;
    void changeMeanwhile()
    {
        if (!meanwhile.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(run(std::exchange(meanwhile, QString())));
        }
    }
    void run(const QString &statement)
    {
        QString output;
        ASSERT_EQ(testing_support::otherStation(session.folder(), statement, &output), 0) << output.toStdString();
    }
};

// What the saves write, read back whole: the stay's billing date and ledger, and the number series.
QString written(Day &day)
{
    return QStringList{day.read("select BillingDate from Patient_Data..tbPatient where IDNum = ?"),
                       day.read("select count(*) || '/' || ifnull(sum(Amount), 0) from Billing..tbBillDailyBill where IDNum = ?"),
                       day.read("select max(LastChargeSlipNumber) from Billing..tbBillChargeSlip where ? <> ''"),
                       day.read("select max(ControlNum) from Billing..tbParsLastNumber where ? <> ''"),
                       day.read("select ifnull(max(CertNum), 0) from Billing..tbParsLastCertNum where ? <> ''"),
                       day.read("select ifnull((select RecordStatus || '/' || ifnull(HBPSStatus, '') from Station..tbNurseDischargeNotice where IDNum = ?), '')"),
                       day.read("select count(*) from Billing..tbBillRoomTransferHistory where IDNum = ?"),
                       day.read("select count(*) from Billing..tbPackage_Transaction where IDNum = ?"),
                       day.read("select count(*) || '/' || ifnull(sum(Points), 0) from Billing..CardTransaction where ? <> ''"),
                       day.read("select ifnull(CutOffClearanceTime, '') from Patient_Data..tbHospitalInfo where ? <> ''"),
                       day.read("select count(*) from Billing..tbBillClearanceLog where ? <> ''"),
                       day.read("select ifnull((select ifnull(Footer1, '') from Billing..tbBillFooter where IDNum = ?), '-')"),
                       day.read("select count(*) || '/' || ifnull(sum(Amount), 0) from Billing..tbBillDailyBill where ? <> ''"),
                       day.read("select count(*) || '/' || ifnull(sum(Amount), 0) from Billing..tbBillDepositAllocation where ? <> ''"),
                       day.read("select ifnull((select Balance || '/' || ifnull(UserID, '') from Billing..tbBillReceivable where IDNum = ?), '')"),
                       day.read("select count(*) from Billing..tbParsPromisory where IDNum = ?"),
                       day.read("select ifnull(max(LastRVNum), 0) from Billing..tbBillRefundVoucherNumber where ? <> ''"),
                       day.read("select count(*) || '/' || ifnull(sum(Benefit), 0) from Medicare..tbMedPHICEstimate where IDNum = ?"),
                       day.read("select count(*) from Patient_Data..tbOutPatient where AdmNum = ?")}
        .join(QLatin1Char('|'));
}

struct Save {
    const char *what;
    const char *right;
    std::function<void(Day &)> ready;  // the screen brought to the point of saving
    std::function<void(Day &)> save;   // the save, by the clerk's click
    QString admission = kAdmission;
    bool inWindow = false;  // the save is in a window its button opens: the change waits for it
};

} // namespace

TEST(SaveRights, ASaveRefusesAClerkWhoLostTheRightOrWhoseUserWasDisabledOrDeletedMeanwhile)
{
    auto close = [](Day &day) { testing_support::clickOn(day.s->optionButton(3)); };
    // A window that re-prices the stay's charges, opened by its button and saved.
    auto repriceInWindow = [](Day &day, const char *button) {
        day.prompter.onDialog([&](QDialog &d) {
            d.show();
            EXPECT_TRUE(testing_support::activate(&d));
            day.changeMeanwhile();
            day.prompter.answer(ui::Answer::Yes);  // update the charges
            testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
            return int(QDialog::Rejected);
        });
        testing_support::clickOn(day.button(button));
        EXPECT_TRUE(std::any_of(day.prompter.messages.cbegin(), day.prompter.messages.cend(), [](const auto &m) {
            return m.text == QStringLiteral("Are you sure you want to update the patient's charges?");
        })) << "the window's save was reached";
    };
    const Save saves[] = {
        {"close", "Discharge", [](Day &) {}, close},
        {"recall", "Discharge",
         [&](Day &day) {
             close(day);
             ASSERT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
         },
         close},
        {"Update Bill", "UpdateBill",
         [](Day &day) {
             testing_support::clickOn(day.s->optionButton(0));
             ASSERT_EQ(day.s->EntryMode, QStringLiteral("UPDATE BILL"));
             day.type(QStringLiteral("RB"));
             day.type(QString());
             day.type(QStringLiteral("1500"));
             day.type(QStringLiteral("1"));
         },
         [](Day &day) { testing_support::clickOn(day.button("cmdUpdateBill")); }},
        // The doctor's posted fee and its VAT deleted from the entry grid.
        {"doctor's fee deletion", "UpdateBill",
         [](Day &day) {
             testing_support::clickOn(day.s->optionButton(0));
             day.type(QStringLiteral("MD"));
             day.type(QStringLiteral("1012"));
             ASSERT_TRUE(day.button("cmdDeleteDoctor")->isEnabled());
         },
         [](Day &day) {
             day.prompter.answer(ui::Answer::Yes);
             testing_support::clickOn(day.button("cmdDeleteDoctor"));
         }},
        {"clearance slip", "ClearanceSlip", [](Day &day) { testing_support::clickTab(day.s->tabs(), 1); },
         [](Day &day) { testing_support::clickOn(day.button("cmdClearanceSlip")); }},
        {"Adjust Bill", "AdjustBill",
         [](Day &day) {
             testing_support::clickOn(day.s->optionButton(1));
             ASSERT_EQ(day.s->EntryMode, QStringLiteral("ADJUST BILL"));
             bool picked = false;
             // The clerk picks the first posted supply line and takes back part of it.
             day.prompter.onDialog([&](QDialog &d) {
                 auto &posted = dynamic_cast<lookup::frmChargeSearcher &>(d);
                 posted.show();
                 EXPECT_TRUE(testing_support::activate(&posted));
                 testing_support::clickCell(posted.list(), 1, 0);
                 testing_support::press(Qt::Key_Return);
                 picked = true;
                 return posted.result();
             });
             day.type(QStringLiteral("CS"));
             ASSERT_TRUE(picked);
             day.type(QStringLiteral("10"));
         },
         [](Day &day) { testing_support::clickOn(day.button("cmdUpdateBill")); }},
        {"HBPS", "HPBS",
         [](Day &day) {
             // The nurse's notice waits for its sheet.
             day.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = 'P' where IDNum = '260312'"));
             testing_support::clickTab(day.s->tabs(), 3);
             ASSERT_TRUE(day.button("cmdPrint")->isEnabled());
         },
         [](Day &day) { testing_support::clickOn(day.button("cmdPrint")); }},
        {"account settings", "UpdateAccount",
         [](Day &day) {
             testing_support::clickTab(day.s->tabs(), 4);
             testing_support::clickOn(day.s->control<QCheckBox>(QStringLiteral("chkOxygen")));
         },
         [](Day &day) { testing_support::clickOn(day.button("cmdSave")); }},
        // The stay moved from 204 to 310: its charges re-priced at the new room's rates.
        {"room upgrade", "RoomUpgrade", [](Day &day) { testing_support::clickOn(day.s->optionButton(0)); },
         [&](Day &day) { repriceInWindow(day, "cmdTransfer"); }, QStringLiteral("260310"), true},
        // The main window's cut-off time, its window open when the other station's change comes.
        {"clearance cut-off", "BuildFile", [](Day &) {},
         [](Day &day) {
             day.prompter.onDialog([&day](QDialog &d) {
                 d.show();
                 EXPECT_TRUE(testing_support::activate(&d));
                 day.changeMeanwhile();
                 testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                 return int(QDialog::Rejected);
             });
             day.chooseInMenuBar(QStringLiteral("Build File"), QStringLiteral("Clearance Cut-Off Time"));
         },
         kAdmission, true},
        // A line of the statement's footer typed in its window (the Reports list) and saved.
        {"statement footer", "SOA", [](Day &) {},
         [](Day &day) {
             day.prompter.onDialog([&day](QDialog &d) {
                 d.show();
                 EXPECT_TRUE(testing_support::activate(&d));
                 day.changeMeanwhile();
                 testing_support::clickOn(d.findChild<QLineEdit *>(QStringLiteral("txtFooter(0)")));
                 testing_support::typeKeys(QStringLiteral("PAY AT THE CASHIER"));
                 testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                 return int(QDialog::Rejected);
             });
             testing_support::chooseInDropDown(day.s->optionButton(5), day.s->optionButton(5)->arrowRect(), QStringLiteral("SOA Footer"));
         },
         kAdmission, true},
        // 100 of the card's points redeemed on the stay of its holder.
        {"loyalty points", "UpdateBill",
         [](Day &day) {
             testing_support::clickOn(day.s->optionButton(0));
             ASSERT_TRUE(day.button("cmdRedeem")->isEnabled());
         },
         [](Day &day) {
             day.prompter.onDialog([&day](QDialog &d) {
                 auto &w = dynamic_cast<accounts::frmLoyaltyCardRedeem &>(d);
                 w.show();
                 EXPECT_TRUE(testing_support::activate(&w));
                 day.changeMeanwhile();
                 w.chkWithCard->setChecked(true);
                 w.txtCardNo->setText(QStringLiteral("100264"));
                 EXPECT_TRUE(w.txtCardNo_Validate());
                 w.txtAmount->setText(QStringLiteral("100"));
                 testing_support::clickOn(w.cmdAccept);
                 return w.result();
             });
             testing_support::clickOn(day.button("cmdRedeem"));
         },
         QStringLiteral("260310"), true},
        // A package deal chosen in the package window and saved.
        {"package", "UpdateBill",
         [](Day &day) {
             testing_support::clickOn(day.s->optionButton(0));
             testing_support::clickOn(day.button("cmdPackage"));
             QWidget *package = core::openWindow(QStringLiteral("frmPackageEntry"));
             ASSERT_TRUE(package) << day.prompter.lastText().toStdString();
             ASSERT_TRUE(testing_support::activate(package));
             testing_support::clickOn(package->findChild<QLineEdit *>(QStringLiteral("txtPackageCode")));
             testing_support::typeKeys(QStringLiteral("PKG003"));
             testing_support::press(Qt::Key_Return);
         },
         [](Day &day) {
             QWidget *package = core::openWindow(QStringLiteral("frmPackageEntry"));
             ASSERT_TRUE(package);
             testing_support::clickOn(package->findChild<QPushButton *>(QStringLiteral("Command2")));
             EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));
             package->close();
         }},
        // 1,500.00 of SAN MIGUEL's remittance allocated to its employee's stay from the main menu.
        {"deposit allocation", "UpdateBill", [](Day &) {},
         [](Day &day) {
             day.prompter.onDialog([&day](QDialog &d) {
                 auto &list = dynamic_cast<accounts::frmShowAllocation &>(d);
                 list.show();
                 EXPECT_TRUE(testing_support::activate(&list));
                 DemoDay::findRemittanceAndPatient(list, QStringLiteral("0045301"), QStringLiteral("100229"), day.admission, true);
                 day.prompter.onDialog([&day](QDialog &a) {
                     auto &allocation = dynamic_cast<accounts::frmAllocationPayment &>(a);
                     allocation.show();
                     EXPECT_TRUE(testing_support::activate(&allocation));
                     day.changeMeanwhile();
                     EXPECT_EQ(testing_support::focused(), allocation.txtAmount) << testing_support::focusName();
                     testing_support::typeKeys(QStringLiteral("1500"));
                     testing_support::clickOn(allocation.cmdOptions[0]);
                     EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
                     return allocation.result();
                 });
                 testing_support::clickOn(list.cmdSelect);
                 testing_support::clickOn(list.cmdCancel);
                 return list.result();
             });
             day.chooseInMenuBar(QStringLiteral("Deposit Allocation"), QStringLiteral("Allocation of Deposit"));
         },
         QStringLiteral("260305"), true},
        // A promissory note from the screen's Reports list, saved as the window proposes it.
        {"promissory note", "Reports", [](Day &) {},
         [](Day &day) {
             day.prompter.onDialog([&day](QDialog &d) {
                 auto &note = dynamic_cast<accounts::frmPromisory &>(d);
                 note.show();
                 EXPECT_TRUE(testing_support::activate(&note));
                 day.changeMeanwhile();
                 testing_support::clickOn(note.cmdOptions(0));
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data successfully saved"));
                 if (note.isVisible())
                     testing_support::clickOn(note.cmdOptions(1));
                 return note.result();
             });
             testing_support::chooseInDropDown(day.s->optionButton(5), day.s->optionButton(5)->arrowRect(), QStringLiteral("Promissory Note"));
         },
         QStringLiteral("260305"), true},
        // A new refund voucher of 250.00 typed in its window, then issued.
        {"refund voucher", "Reports",
         [](Day &day) {
             testing_support::chooseInDropDown(day.s->optionButton(5), day.s->optionButton(5)->arrowRect(), QStringLiteral("Refund Voucher"));
             auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
             ASSERT_TRUE(w);
             ASSERT_TRUE(testing_support::activate(w));
             testing_support::clickOn(w->cmdNew());
             testing_support::typeKeys(QStringLiteral("250"));
             testing_support::clickOn(w->optRefundType(0));
             ASSERT_TRUE(w->cmdIssue()->isEnabled());
         },
         [](Day &day) {
             auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
             ASSERT_TRUE(w);
             testing_support::clickOn(w->cmdIssue());
             EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data was successfully saved."));
             if (core::openWindow(QStringLiteral("frmRefundVoucher")))
                 testing_support::clickOn(w->cmdExit());
         },
         QStringLiteral("260305")},
        // The VAT-exempt line of GOSPA's Update Bill, computed and saved in its window.
        {"VAT exemption", "UpdateBill",
         [](Day &day) {
             core::g().ClientName = QStringLiteral("GOSPA");
             testing_support::clickOn(day.s->optionButton(0));
             ASSERT_EQ(day.button("cmdTransfer")->text(), QStringLiteral("Vat-Exempt"));
         },
         [](Day &day) {
             day.prompter.onDialog([&day](QDialog &d) {
                 d.show();
                 EXPECT_TRUE(testing_support::activate(&d));
                 day.changeMeanwhile();
                 testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdRevoke")));
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Vat-Exempt has been successfully saved!"));
                 return int(QDialog::Rejected);
             });
             testing_support::clickOn(day.button("cmdTransfer"));
         },
         QStringLiteral("260305"), true},
        // The PhilHealth estimate of "With Estimated PHIC", saved in its window.
        {"PhilHealth estimate", "SOA", [](Day &) {},
         [](Day &day) {
             day.prompter.onDialog([&day](QDialog &d) {
                 d.show();
                 EXPECT_TRUE(testing_support::activate(&d));
                 day.changeMeanwhile();
                 testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                 return int(QDialog::Rejected);
             });
             DemoDay::pressStatement(day.s->tabs(), day.s->statementButton(4), QStringLiteral("With Estimated PHIC"));
         },
         kAdmission, true},
        // The admission's two visits released from the toolbar, the change made while its question
        // is open.
        {"unconsolidation", "Consolidate", [](Day &) {},
         [](Day &day) {
             day.prompter.whileShown(QStringLiteral("Are you sure you want to unconsolidate OPD with In patient bill?"),
                                     [&day] { day.changeMeanwhile(); });
             day.clickToolbar("Unconsolidate");
         },
         QStringLiteral("260314"), true},
        {"RUV", "RUVComputation",
         [](Day &day) {
             day.run(QStringLiteral("update Build_File..tbCoOtherRevenue set RUVPoints = 100 where RevenueID = 'OR' and ItemID = 'OR001'"));
             day.run(QStringLiteral("update Build_File..tbCoRUVValue set ORFeePerPoint = 0.03, SurgeonFeePerPoint = 0.025"));
             testing_support::clickOn(day.s->optionButton(0));
         },
         [&](Day &day) { repriceInWindow(day, "cmdRUVCompute"); }, QStringLiteral("260310"), true},
    };
    struct Change {
        const char *what;
        const char *statement;  // %1: the right's column
        QString refusal;
    } const changes[] = {
        {"right taken away", "update Billing..tbFinancialUserSettings set %1 = 0 where UserID = 'E1001' and FormType = '2'",
         companions::notAllowedText()},
        {"user disabled", "update Billing..tbSecUser set Active = 0 where UserID = 'admin'", companions::inactiveUserText()},
        {"user deleted", "delete from Billing..tbSecUser where UserID = 'admin'", companions::inactiveUserText()},
    };
    for (const Save &save : saves) {
        for (const Change &change : changes) {
            SCOPED_TRACE(std::string(save.what) + ", " + change.what);
            Day day;
            day.admission = save.admission;
            ASSERT_NO_FATAL_FAILURE(day.openAdmission());
            ASSERT_NO_FATAL_FAILURE(save.ready(day));
            const QString before = written(day);
            day.meanwhile = QString::fromLatin1(change.statement);
            if (day.meanwhile.contains(QLatin1String("%1")))
                day.meanwhile = day.meanwhile.arg(QLatin1String(save.right));
            if (!save.inWindow) {
                ASSERT_NO_FATAL_FAILURE(day.changeMeanwhile());
            }
            day.prompter.messages.clear();
            save.save(day);
            EXPECT_TRUE(day.meanwhile.isEmpty()) << "the other station's change was made";
            EXPECT_TRUE(std::any_of(day.prompter.messages.cbegin(), day.prompter.messages.cend(),
                                    [&](const auto &m) { return m.text == change.refusal; }))
                << "last message: " << day.prompter.lastText().toStdString();
            EXPECT_EQ(written(day), before);
        }
    }
}

// A visit consolidated into its admission: the right and the user are read as the save runs, not
// before its question, so a change made while "Are you sure" is open stops it.
TEST(SaveRights, ConsolidationIsRefusedByAChangeMadeWhileItsQuestionIsOpen)
{
    struct Change {
        const char *statement;
        QString refusal;
    } const changes[] = {
        {"update Billing..tbFinancialUserSettings set Consolidate = 0 where UserID = 'E1001' and FormType = '2'", companions::notAllowedText()},
        {"update Billing..tbSecUser set Active = 0 where UserID = 'admin'", companions::inactiveUserText()},
        {"delete from Billing..tbSecUser where UserID = 'admin'", companions::inactiveUserText()},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.statement);
        Day day;
        day.admission = QStringLiteral("260304");
        ASSERT_NO_FATAL_FAILURE(day.openAdmission());
        day.clickToolbar("Consolidate");
        auto *w = day.main->findChild<accounts::frmConsolidation *>();
        ASSERT_TRUE(w) << day.prompter.lastText().toStdString();
        ASSERT_TRUE(testing_support::activate(w));
        day.prompter.onDialog([&](QDialog &d) {
            auto &search = dynamic_cast<lookup::frmSearch &>(d);
            search.show();
            EXPECT_TRUE(testing_support::activate(&search));
            ui::FlexGrid *rows = search.list();
            for (int r = 1; r < rows->Rows(); ++r)
                for (int c = 0; c < rows->Cols(); ++c)
                    if (rows->TextMatrix(r, c) == QLatin1String("260412B")) {
                        testing_support::clickCell(rows, r, c);
                        testing_support::press(Qt::Key_Return);
                        return search.result();
                    }
            ADD_FAILURE() << "the visit is not in the list";
            return int(QDialog::Rejected);
        });
        testing_support::clickOn(w->cmdSearch);
        ASSERT_EQ(w->txtOPDID->text(), QStringLiteral("260412B"));
        const QString before = written(day);
        day.meanwhile = QString::fromLatin1(change.statement);
        day.prompter.messages.clear();
        day.prompter.whileShown(QStringLiteral("Are you sure you want to consolidate these records?"), [&day] { day.changeMeanwhile(); });
        testing_support::clickOn(w->cmdOptions[0]);
        EXPECT_TRUE(day.meanwhile.isEmpty()) << "the question was asked and the change made";
        EXPECT_EQ(day.prompter.lastText(), change.refusal);
        EXPECT_EQ(written(day), before);
        EXPECT_EQ(day.read("select ifnull(AdmNum, '') from Patient_Data..tbOutPatient where IDNum = '260412B' and ? <> ''"), QString());
    }
}

// The saves that need no right of their own still need their clerk's login user, there and active,
// as they save: disabled or deleted at another station meanwhile, nothing is written.
TEST(SaveRights, TheSavesWithoutARightRefuseAUserDisabledOrDeletedMeanwhile)
{
    struct Light {
        const char *what;
        const char *stored;  // what the save writes, read back (? the admission)
        std::function<void(Day &, QWidget &)> save;
        core::ScreenKind screen = core::ScreenKind::OutPatient;
        QString admission = QStringLiteral("260450B");
        const char *client = "RUF";  // shows "Exclude PHIC"
    };
    // The in-patient screen, its tab shown as the clerk clicks it.
    auto inPatientTab = [](QWidget &screen, int tab) {
        auto *s = qobject_cast<inpatient::frmInPatient *>(&screen);
        EXPECT_TRUE(s);
        if (s)
            testing_support::clickTab(s->tabs(), tab);
        return s;
    };
    const Light lights[] = {
        {"credit limit", "select ifnull(CreditLine, 0) from Patient_Data..tbOutPatient where IDNum = ?",
         [](Day &day, QWidget &screen) {
             auto *credit = screen.findChild<QLineEdit *>(QStringLiteral("txtCreditLimit"));
             testing_support::clickOn(credit);
             day.changeMeanwhile();
             credit->selectAll();
             testing_support::typeLine(QStringLiteral("99999"));
         }},
        {"Exclude PHIC", "select ifnull(isPHIC, '') from Patient_Data..tbOutPatient where IDNum = ?",
         [](Day &day, QWidget &screen) {
             auto *phic = screen.findChild<QCheckBox *>(QStringLiteral("chkPHICOptional"));
             day.changeMeanwhile();
             const bool before = phic->isChecked();
             testing_support::clickOn(phic);
             EXPECT_EQ(phic->isChecked(), before) << "the box shows what is stored";
         }},
        {"LOA", "select count(*) || '/' || ifnull(sum(LOAAmount), 0) from Billing..tbBillLOA where IDNum = ?",
         [](Day &day, QWidget &screen) {
             day.prompter.onDialog([&day](QDialog &d) {
                 auto &w = dynamic_cast<accounts::frmLOAInfo &>(d);
                 w.show();
                 EXPECT_TRUE(testing_support::activate(&w));
                 w.txtLOAAmount->setText(QStringLiteral("5000"));
                 day.changeMeanwhile();
                 testing_support::clickOn(w.cmdSave);
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("LOA Details successfully saved."));
                 return int(QDialog::Rejected);
             });
             testing_support::clickOn(screen.findChild<QPushButton *>(QStringLiteral("cmdLOAInfo")));
         }},
        {"cash basis", "select count(*) from Patient_Data..tbPatient where cashbasis = 1 and ? <> ''",
         [](Day &day, QWidget &) {
             day.prompter.onDialog([&day](QDialog &d) {
                 d.show();
                 EXPECT_TRUE(testing_support::activate(&d));
                 auto *list = d.findChild<QTreeWidget *>(QStringLiteral("lvwPatients"));
                 EXPECT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() > 0; }, 10000));
                 day.changeMeanwhile();
                 if (list->topLevelItemCount() > 0) {
                     QTreeWidgetItem *first = list->topLevelItem(0);
                     first->setCheckState(0, first->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                 }
                 return int(QDialog::Rejected);
             });
             day.clickToolbar("NoCredit");
         }},
        {"in-patient Exclude PHIC", "select ifnull(isPHIC, '') from Patient_Data..tbPatient where IDNum = ?",
         [&](Day &day, QWidget &screen) {
             inpatient::frmInPatient *s = inPatientTab(screen, 4);
             ASSERT_TRUE(s);
             auto *phic = s->control<QCheckBox>(QStringLiteral("chkPHICOptional"));
             day.changeMeanwhile();
             const bool before = phic->isChecked();
             testing_support::clickOn(phic);
             EXPECT_EQ(phic->isChecked(), before) << "the box shows what is stored";
         },
         core::ScreenKind::InPatient, kAdmission},
        {"Bill Up To", "select ifnull((select ifnull(BillUpTo, '') || '/' || ifnull(HourlyRate, '') || '/' || ifnull(UpdBillUpToClerk, '')"
                       " from Station..tbNurseDischargeNotice where IDNum = ?), '-')",
         [&](Day &day, QWidget &screen) {
             inpatient::frmInPatient *s = inPatientTab(screen, 3);
             ASSERT_TRUE(s);
             day.prompter.onDialog([&day](QDialog &d) {
                 d.show();
                 EXPECT_TRUE(testing_support::activate(&d));
                 day.changeMeanwhile();
                 testing_support::clickOn(d.findChild<QLineEdit *>(QStringLiteral("txtRate")));
                 testing_support::typeKeys(QStringLiteral("150"));
                 testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
                 return int(QDialog::Rejected);
             });
             testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdUpdateBilled")));
         },
         core::ScreenKind::InPatient, kAdmission},
        {"special procedures", "select ifnull((select Specification from Billing..tbBillSpecialProcedure where IDNum = ? and RefNum = 'C0901BI'), '-')",
         [&](Day &day, QWidget &screen) {
             auto *s = qobject_cast<inpatient::frmInPatient *>(&screen);
             ASSERT_TRUE(s);
             testing_support::clickOn(s->optionButton(0));
             day.prompter.onDialog([&day](QDialog &d) {
                 auto &w = dynamic_cast<notices::frmSpecialProcedures &>(d);
                 w.show();
                 EXPECT_TRUE(testing_support::activate(&w));
                 ui::FlexGrid *rows = w.mshList();
                 for (int r = 1; r < rows->Rows(); ++r)
                     if (rows->TextMatrix(r, 1) == QLatin1String("C0901BI"))
                         testing_support::clickCell(rows, r, 0);
                 day.changeMeanwhile();
                 EXPECT_TRUE(w.txtSpecification()->hasFocus());
                 testing_support::press(Qt::Key_A, Qt::ControlModifier);
                 testing_support::typeKeys(QStringLiteral("MRI OF THE CERVICAL SPINE"));
                 testing_support::clickOn(w.cmdSave());
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Specification is successfully saved."));
                 return int(QDialog::Rejected);
             });
             testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdSpecialProcedure")));
         },
         core::ScreenKind::InPatient, QStringLiteral("260319")},
        // A charge ticked confirmed on the tab the auditor's password opens.
        {"confirmation", "select sum(ifnull(Confirmed, 0)) || '/' || count(ConfirmedBy) from Billing..tbBillDailyBill where IDNum = ?",
         [](Day &day, QWidget &screen) {
             auto *s = qobject_cast<inpatient::frmInPatient *>(&screen);
             ASSERT_TRUE(s);
             day.prompter.onDialog([](QDialog &d) {
                 d.show();
                 EXPECT_TRUE(testing_support::activate(&d));
                 // The prompt gives its box the focus: the password is typed once it holds it.
                 EXPECT_TRUE(testing_support::focusIn(d.findChild<QLineEdit *>(QStringLiteral("txtPassword"))));
                 testing_support::typeLine(QStringLiteral("AUDIT2026"));
                 return d.result();
             });
             testing_support::clickTab(s->tabs(), 6);
             ASSERT_EQ(s->tabs()->currentIndex(), 6);
             auto *list = s->findChild<QTreeWidget *>(QStringLiteral("lvwPxCharges"));
             ASSERT_GT(list->topLevelItemCount(), 0);
             day.changeMeanwhile();
             // The department's cell, whose box the space bar ticks.
             testing_support::clickCell(list, 0, 0);
             ASSERT_EQ(list->currentItem(), list->topLevelItem(0));
             const Qt::CheckState before = list->topLevelItem(0)->checkState(0);
             testing_support::press(Qt::Key_Space);
             EXPECT_EQ(list->topLevelItem(0)->checkState(0), before) << "the row shows what is stored";
         },
         core::ScreenKind::InPatient, QStringLiteral("260302"), "VELK"},
        // The claim-slip notice, its window opened by the header's box.
        {"claim slip", "select count(*) || '/' || ifnull(max(Window), '') from Billing..tbBillClaimSlip where IDNum = ?",
         [](Day &day, QWidget &screen) {
             testing_support::clickOn(screen.findChild<QCheckBox *>(QStringLiteral("chkClaimBillSlip")));
             QWidget *slip = core::openWindow(QStringLiteral("frmBillClaimSlip"));
             ASSERT_TRUE(slip) << day.prompter.lastText().toStdString();
             ASSERT_TRUE(testing_support::activate(slip));
             day.changeMeanwhile();
             testing_support::clickOn(slip->findChild<QLineEdit *>(QStringLiteral("txtWindow")));
             testing_support::typeKeys(QStringLiteral("4"));
             testing_support::clickOn(slip->findChild<QPushButton *>(QStringLiteral("cmdSave")));
             EXPECT_NE(day.prompter.lastText(), QStringLiteral("Bill Claim Slip has been successfully saved!"));
             if (core::openWindow(QStringLiteral("frmBillClaimSlip")))
                 testing_support::clickOn(slip->findChild<QPushButton *>(QStringLiteral("cmdClose")));
         },
         core::ScreenKind::InPatient, kAdmission},
        // The admission clearance of a stay paid in full revoked, the change made while its question is open.
        {"admission-clearance revocation", "select ifnull(Remarks, '') from Patient_Data..tbPatient where IDNum = ?",
         [](Day &day, QWidget &screen) {
             auto *s = qobject_cast<inpatient::frmInPatient *>(&screen);
             ASSERT_TRUE(s);
             day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                                    " select 'I', IDNum, 'PY', Balance, 'C', 'S', '2026-03-16 12:00:00' from Billing..vwBillBalance"
                                    " where IDNum = '260304'"));
             day.prompter.whileShown(QStringLiteral("Are you sure you want to revoke the patient's \nadmission clearance ?"),
                                     [&day] { day.changeMeanwhile(); });
             testing_support::clickOn(s->optionButton(2));
             EXPECT_NE(day.prompter.lastText(), QStringLiteral("Admission clearance was revoked."));
         },
         core::ScreenKind::InPatient, QStringLiteral("260304")},
        // The patient's street changed in the master file F1 opens over the visit.
        {"master file",
         "select HouseStreet from Patient_Data..tbMaster where HospNum = (select HospNum from Patient_Data..tbOutPatient where IDNum = ?)",
         [](Day &day, QWidget &) {
             testing_support::press(Qt::Key_F1);
             auto *w = qobject_cast<accounts::frmMasterFileRegistration *>(core::openWindow(QStringLiteral("frmMasterFileRegistration")));
             ASSERT_TRUE(w) << day.prompter.lastText().toStdString();
             ASSERT_TRUE(testing_support::activate(w));
             day.changeMeanwhile();
             testing_support::clickOn(w->txtStreet);
             testing_support::press(Qt::Key_A, Qt::ControlModifier);
             testing_support::typeKeys(QStringLiteral("NEW STREET"));
             testing_support::clickOn(w->cmdSave);
             EXPECT_NE(day.prompter.lastText(), QStringLiteral("Record was updated."));
             if (core::openWindow(QStringLiteral("frmMasterFileRegistration")))
                 testing_support::clickOn(w->cmdCancel);
         }},
        // A PCSO procedure certificate typed and saved from the Reports menu.
        {"certificate", "select count(*) || '/' || ifnull(max(RecordCount), 0) from Billing..tbBillProcCert where ? <> ''",
         [](Day &day, QWidget &) {
             day.prompter.onDialog([&day](QDialog &d) {
                 d.show();
                 EXPECT_TRUE(testing_support::activate(&d));
                 for (const auto &[box, text] : {std::pair{"txtLname", "DELA CRUZ"}, std::pair{"txtFname", "JUAN"},
                                                 std::pair{"txtPackageName", "ANGIOGRAM"}, std::pair{"txtAmount", "1500"},
                                                 std::pair{"txtCompany", "PCSO TARLAC"}}) {
                     testing_support::clickOn(d.findChild<QLineEdit *>(QString::fromLatin1(box)));
                     testing_support::typeKeys(QString::fromLatin1(text));
                 }
                 day.changeMeanwhile();
                 testing_support::clickOn(d.findChild<QPushButton *>(QStringLiteral("cmdSave")));
                 EXPECT_NE(day.prompter.lastText(), QStringLiteral("Entry Successfully Saved!"));
                 return int(QDialog::Rejected);
             });
             day.chooseInMenuBar(QStringLiteral("Reports"), QStringLiteral("PCSO Certificates"));
             testing_support::chooseInMenu(QStringLiteral("Procedure / Package"));
         }},
        // The clerk's Verification right ticked in the rights editor and saved.
        {"rights editor", "select Verify from Billing..tbFinancialUserSettings where UserID = 'E1002' and FormType = '2' and ? <> ''",
         [](Day &day, QWidget &) {
             day.chooseInMenuBar(QStringLiteral("File"), QStringLiteral("User Settings"));
             QWidget *editor = core::openWindow(QStringLiteral("frmUserSettings"));
             ASSERT_TRUE(editor) << day.prompter.lastText().toStdString();
             ASSERT_TRUE(testing_support::activate(editor));
             testing_support::clickOn(editor->findChild<QLineEdit *>(QStringLiteral("txtFileValue(0)")));
             testing_support::typeLine(QStringLiteral("E1002"));
             ASSERT_EQ(editor->findChild<QLineEdit *>(QStringLiteral("txtFileValue(1)"))->text(), QStringLiteral("JOANNA P. MANALO"));
             day.changeMeanwhile();
             testing_support::clickOn(editor->findChild<QCheckBox *>(QStringLiteral("chkCashier(10)")));
             testing_support::clickOn(editor->findChild<QWidget *>(QStringLiteral("optOptions(0)")));
             EXPECT_NE(day.prompter.lastText(), QStringLiteral("Billing Settings has been successfully saved."));
             if (core::openWindow(QStringLiteral("frmUserSettings")))
                 testing_support::clickOn(editor->findChild<QWidget *>(QStringLiteral("optOptions(1)")));
         }},
    };
    const char *changes[] = {"update Billing..tbSecUser set Active = 0 where UserID = 'admin'", "delete from Billing..tbSecUser where UserID = 'admin'"};
    for (const Light &light : lights) {
        for (const char *change : changes) {
            SCOPED_TRACE(std::string(light.what) + ", " + change);
            Day day{QStringLiteral("admin"), QString::fromLatin1(light.client)};
            day.admission = light.admission;
            day.find(light.admission);
            core::BillingScreen *open = core::openBillingScreen(light.screen);
            ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
            ASSERT_TRUE(testing_support::activate(open->window()));
            const QString before = day.read(light.stored);
            day.meanwhile = QString::fromLatin1(change);
            day.prompter.messages.clear();
            light.save(day, *open->window());
            EXPECT_TRUE(day.meanwhile.isEmpty()) << "the other station's change was made";
            // A confirmation's message names its row before the refusal.
            EXPECT_TRUE(std::any_of(day.prompter.messages.cbegin(), day.prompter.messages.cend(),
                                    [&](const auto &m) { return m.text.contains(companions::inactiveUserText()); }))
                << "last message: " << day.prompter.lastText().toStdString();
            EXPECT_EQ(day.read(light.stored), before);
        }
    }
}

// The discount window, open with its computation shown, saves nothing once the right is gone.
TEST(SaveRights, TheDiscountWindowRefusesItsSaveOnceTheRightIsGone)
{
    Day day;
    ASSERT_NO_FATAL_FAILURE(day.openAdmission());
    testing_support::clickOn(day.s->optionButton(0));
    const QString before = written(day);
    day.prompter.onDialog([&](QDialog &d) {
        auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
        w.show();
        EXPECT_TRUE(testing_support::activate(&w));
        testing_support::chooseInList(w.findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QStringLiteral("CF"));
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
        day.run(QStringLiteral("update Billing..tbFinancialUserSettings set ComputeDiscount = 0 where UserID = 'E1001'"));
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
        return int(QDialog::Rejected);
    });
    testing_support::clickOn(day.button("cmdDiscount"));
    EXPECT_TRUE(std::any_of(day.prompter.messages.cbegin(), day.prompter.messages.cend(),
                            [](const auto &m) { return m.text == companions::notAllowedText(); }))
        << day.prompter.lastText().toStdString();
    EXPECT_EQ(written(day), before);
}

// Each demo role finds an out-patient visit and its screen opens in front, whatever rights the
// role holds on the screen's options.
TEST(SaveRights, EachDemoRoleOpensAnOutPatientVisitFromTheFinder)
{
    for (const char *user : {"admin", "clerk", "cashier", "phic", "auditor", "viewer"}) {
        SCOPED_TRACE(user);
        DemoDay day{QString::fromLatin1(user)};
        day.find(QStringLiteral("260450B"));
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::OutPatient);
        ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
        auto *frame = qobject_cast<QMdiSubWindow *>(open->window()->parentWidget());
        ASSERT_TRUE(frame);
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->mdiArea()->activeSubWindow() == frame; }, 30000)) << "the finder stayed in front";
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(open->admissionNumberText(), QStringLiteral("260450B"));
    }
}

} // namespace save_rights
