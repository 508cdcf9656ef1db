// A billing day of one in-patient, end to end, through the real windows on the demo hospital: the
// finder, the in-patient screen and the windows it and the main window open. After every step the
// test checks what landed in the databases and what the printed statement says.

#include "ScenarioSupport.h"
#include "accounts/frmTransferAccount.h"
#include "breakdowns/ShareBreakdown.h"
#include "computations/benefit/frmMedComputation.h"
#include "computations/discount/frmDiscountComputation.h"
#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/StayAmounts.h"
#include "core/LoginLog.h"
#include "core/Numbers.h"
#include "finder/frmLookUp.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "inpatient/frmInPatient.h"
#include "lookup/frmChargeSearcher.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsPatientSearch.h"
#include "platform/db/Money.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/ui/FlatButton.h"
#include "reports/ReportRoutines.h"
#include "shell/AreaWindows.h"
#include "shell/frmMain.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <set>

namespace inpatient_day {

using namespace scenarios;

namespace {

using db::Money;
using inpatient::frmInPatient;

const QString kAdmission = QStringLiteral("260312");  // CRUZ, CORAZON PINEDA: a senior citizen, room 502

// An amount as a box or a statement shows it.
QString shown(Money m) { return m.toString(2, true); }

// The demo hospital on the supervisor's login (the one demo user with every right the day needs),
// the main window as start-up leaves it, with every area's windows registered.
struct BillingDay : scenarios::DemoDay {
    // The in-patient screen's transaction entry.
    frmInPatient *s = nullptr;

    db::Recordset query(const QString &sql) { return db().execute(db::Statement(sql).arg(kAdmission)); }
    Money sum(const QString &sql) { return Money::fromVariant(query(sql).value(0)); }

    // The ledger of the stay.
    Money balance() { return sum(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = ?")); }
    Money charges() { return sum(QStringLiteral("select Charges from Billing..vwBillBalance where IDNum = ?")); }
    int ledgerLines() { return query(QStringLiteral("select count(*) from Billing..tbBillDailyBill where IDNum = ?")).value(0).toInt(); }
    Money credits(const QString &revenue)
    {
        return Money::fromVariant(db().execute(db::Statement("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RevenueID = ? and (DrCr = 'C' or Lgrp = 'S')")
                                                   .arg(kAdmission)
                                                   .arg(revenue))
                                      .value(0));
    }
    // The sum of one column of what a procedure of the stay answers.
    Money column(const QString &call, const char *name)
    {
        Money total;
        for (db::Recordset rs = query(call); !rs.eof(); rs.moveNext())
            total += rs.money(QString::fromLatin1(name));
        return total;
    }

    // ---- the charge grid, typed as the clerk types ----------------------------------------------
    QLineEdit *entry() { return s->box(QStringLiteral("txtRevenueEntry")); }
    ui::FlexGrid *grid() { return s->entryGrid(); }
    QString cell(int row, int col) { return grid()->TextMatrix(row, col); }
    QPoint cursor() { return testing_support::cursorOf(grid()); }
    void type(const QString &text) { typeEntry(entry(), text); }
    // A click on a cell of the grid.
    void at(int row, int col) { testing_support::clickCell(grid(), row, col); }
    QPushButton *button(const char *name) { return s->control<QPushButton>(QString::fromLatin1(name)); }

    // ---- printing ------------------------------------------------------------------------------
    // The summarized statement of account of the open screen ("Summary"), printed to PDF.
    QString printStatement()
    {
        QString text, caption;
        printNextViewer(text, &caption);
        pressStatement(s->tabs(), s->statementButton(4));
        EXPECT_EQ(caption, QStringLiteral("Summarized Statement Of Accounts"));
        return text;
    }
    // An entry of the Summary button's drop-down list.
    void chooseStatement(const QString &entry) { pressStatement(s->tabs(), s->statementButton(4), entry); }
    // The statement tab read again.
    void refresh() { testing_support::clickOn(s->findChild<QPushButton *>(QStringLiteral("cmdRefresh"))); }
};


// What the statement says is due: its TOTAL line, or the hospital bill's and the professional
// fees' amounts due where the two are kept apart.
Money statementDue(const QString &text)
{
    const QList<Money> total = statementLine(text, QStringLiteral("TOTAL "));
    if (total.size() == 6)
        return total[5];
    const QList<Money> hospital = statementLine(text, QStringLiteral("Hospital Bill Due"));
    const QList<Money> fees = statementLine(text, QStringLiteral("Professional Fees Due"));
    return (hospital.size() == 6 ? hospital[5] : Money::fromInt(-1)) + (fees.size() == 6 ? fees[5] : Money::fromInt(-1));
}


} // namespace

TEST(InPatientDay, AdmissionFromChargesToTheSecondClosing)
{
    BillingDay day;
    auto &prompter = day.prompter;
    const qint64 firstSlip = day.counter("select LastChargeSlipNumber from Billing..tbBillChargeSlip");
    const Money openingBalance = day.balance();
    const Money openingCharges = day.charges();
    const Money vatBefore = day.sum(QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RevenueID = 'VT'"));

    // 1. The clerk types the admission number into the finder and presses Enter: one stay found,
    //    the in-patient screen opens on it.
    {
        SCOPED_TRACE("finder");
        finder::frmLookUp *finder = day.main->lookUp();
        ASSERT_TRUE(finder);
        ASSERT_EQ(testing_support::focused(), finder->searchBox()) << testing_support::focusName();
        testing_support::press(Qt::Key_A, Qt::ControlModifier);  // over the box's prompt
        testing_support::typeLine(kAdmission);
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
        ASSERT_TRUE(open) << prompter.lastText().toStdString();
        day.s = qobject_cast<frmInPatient *>(open->window());
        ASSERT_TRUE(day.s);
        EXPECT_EQ(day.s->box(QStringLiteral("txtIDNum"))->text(), kAdmission);
        EXPECT_EQ(day.s->box(QStringLiteral("txtPatientName(0)"))->text().trimmed(), QStringLiteral("CRUZ"));
        EXPECT_EQ(day.s->box(QStringLiteral("txtBillingDate"))->text(), QString()) << "an open bill";
    }
    frmInPatient *s = day.s;

    // 2. Update Bill: one charge slip of a room day, a laboratory exam, a pharmacy line and the
    //    attending doctor's fee, typed into the charge grid, then Save.
    Money slipTotal;
    QString slip;
    {
        SCOPED_TRACE("charge slip");
        testing_support::clickOn(s->optionButton(0));
        ASSERT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
        EXPECT_TRUE(testing_support::columnsHoldTheirText(*s->findChild<ui::FlexGrid *>(QStringLiteral("grdRevenueEntry")))) << "headings whole";
        // Room and board: no item; Doc. Num, Price, Quantity.
        day.type(QStringLiteral("RB"));
        EXPECT_EQ(day.cursor(), QPoint(1, 3));
        day.type(QString());
        day.type(QStringLiteral("1500"));
        day.type(QStringLiteral("1"));
        EXPECT_EQ(day.cell(1, 7), QStringLiteral("1,500.00"));
        // A laboratory exam priced by the room's rate class.
        day.at(2, 1);
        day.type(QStringLiteral("LB"));
        day.type(QStringLiteral("LB003"));
        EXPECT_EQ(day.cell(2, 4), QStringLiteral("FASTING BLOOD SUGAR"));
        const QString examPrice = day.cell(2, 5);
        day.type(QString());
        day.type(examPrice);
        day.type(QStringLiteral("1"));
        // A pharmacy line of ten capsules.
        day.at(3, 1);
        day.type(QStringLiteral("PH"));
        day.type(QStringLiteral("PH006"));
        EXPECT_EQ(day.cell(3, 4), QStringLiteral("AMOXICILLIN 500MG CAP"));
        const QString drugPrice = day.cell(3, 5);
        day.type(QString());
        day.type(drugPrice);
        day.type(QStringLiteral("10"));
        // The attending doctor's fee from one of her bills: the first letters of the bill at
        // Doc. Num open her list, Enter Enter picks it, and Enter at Amount keeps its amount.
        day.at(4, 1);
        day.type(QStringLiteral("MD"));
        day.type(QStringLiteral("1012"));
        EXPECT_EQ(day.cursor(), QPoint(4, 3));
        QString billCaption;
        QStringList billRows;
        prompter.onDialog([&](QDialog &d) {
            d.show();
            EXPECT_TRUE(testing_support::activate(&d));
            billCaption = d.windowTitle();
            const auto *list = d.findChild<ui::FlexGrid *>(QStringLiteral("grdLookup"));
            for (int r = list->FixedRows(); r < list->Rows(); ++r)
                billRows << list->TextMatrix(r, 0);
            testing_support::press(Qt::Key_Return);
            testing_support::press(Qt::Key_Return);
            return d.result();
        });
        day.type(QStringLiteral("ADM"));
        EXPECT_EQ(billCaption, QStringLiteral("Professional Fee"));
        EXPECT_EQ(billRows, QStringList{QStringLiteral("ADMISSION / DAILY VISITS")});
        EXPECT_EQ(day.cell(4, 3), QStringLiteral("34")) << "the bill's number";
        EXPECT_EQ(day.cursor(), QPoint(4, 7));
        EXPECT_EQ(day.entry()->text(), QStringLiteral("5000"));
        ASSERT_EQ(testing_support::focused(), day.entry()) << testing_support::focusName();
        testing_support::press(Qt::Key_Return);  // keeps the bill's amount
        EXPECT_EQ(day.cell(4, 7), QStringLiteral("5,000.00"));

        const Money exam = amountOf(examPrice);
        const Money drug = amountOf(drugPrice) * 10;
        slipTotal = money("1500") + exam + drug + money("5000");
        EXPECT_EQ(day.s->box(QStringLiteral("txtGross"))->text(), shown(slipTotal));

        testing_support::clickOn(day.button("cmdUpdateBill"));
        ASSERT_EQ(prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
        slip = QStringLiteral("C%1BI").arg(firstSlip + 1);
        EXPECT_EQ(day.counter("select LastChargeSlipNumber from Billing..tbBillChargeSlip"), firstSlip + 1) << "one number for the slip";
        QStringList lines;
        for (db::Recordset rs = day.db().execute(db::Statement("select RefNum, RevenueID, ItemID, Quantity, Amount, DrCr from Billing..tbBillDailyBill"
                                                               " where IDNum = ? and RefNum in (?, '34') order by TransID")
                                                     .arg(kAdmission)
                                                     .arg(slip));
             !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(rs.text("RefNum") == slip ? QStringLiteral("slip") : rs.text("RefNum"), rs.text("RevenueID"),
                                                             rs.text("ItemID"), rs.value("Quantity").toString(), rs.money("Amount").toPlainString(),
                                                             rs.text("DrCr"));
        // A doctor's fee row passes over Quantity: the fee is posted as one, as its VAT line is,
        // under the bill's number; the lines typed without a number share the slip's.
        EXPECT_EQ(lines, (QStringList{"slip RB  1 1500 D", "slip LB LB003 1 " + exam.toPlainString() + " D",
                                      "slip PH PH006 10 " + drug.toPlainString() + " D", "34 MD 1012 1 5000 P", "34 VT 1012 1 535.71 P"}));
        // The doctor's fee carries its VAT line: 12 % of the fee taken as VAT-inclusive.
        const Money vat = day.sum(QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RevenueID = 'VT'")) - vatBefore;
        EXPECT_EQ(vat, money("535.71")) << "to the centavo";
        EXPECT_EQ(day.balance(), openingBalance + slipTotal + vat);
        EXPECT_EQ(day.charges(), openingCharges + slipTotal + vat);
        EXPECT_TRUE(s->EntryMode.isEmpty());
    }

    // 3. The senior-citizen discount through the discount window, opened from Update Bill. A first
    //    computation closed without saving changes nothing.
    Money discount, profDiscount;
    {
        SCOPED_TRACE("discount");
        const Money before = day.balance();
        const int lines = day.ledgerLines();
        const qint64 control = day.counter("select ControlNum from Billing..tbParsLastNumber");
        // The clerk at the discount window: the senior-citizen kind picked from the list, then Go.
        auto chooseSenior = [](computations::frmDiscountComputation &w) {
            ASSERT_TRUE(testing_support::activate(&w));
            testing_support::chooseInList(w.findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QStringLiteral("CF"));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
        };
        testing_support::clickOn(s->optionButton(0));
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
            w.show();
            chooseSenior(w);
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
            return int(QDialog::Rejected);  // closed by its close box
        });
        testing_support::clickOn(day.button("cmdDiscount"));
        EXPECT_EQ(day.ledgerLines(), lines);
        EXPECT_EQ(day.balance(), before);
        EXPECT_EQ(day.counter("select ControlNum from Billing..tbParsLastNumber"), control) << "no number taken";

        Money vatShown;
        bool vatOpen = true;
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
            w.show();
            chooseSenior(w);
            EXPECT_TRUE(w.findChild<QCheckBox *>(QStringLiteral("chkSeniorCitizen"))->isChecked());
            EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("txtSeniorCitizenID"))->text(), QStringLiteral("SC-TAR-020011"));
            vatOpen = w.findChild<QCheckBox *>(QStringLiteral("chkVat"))->isEnabled();
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
            EXPECT_TRUE(testing_support::columnsHoldTheirText(*w.findChild<ui::FlexGrid *>(QStringLiteral("grdSeniorDiscount"))))
                << "REVENUE ID, GROSS AMOUNT and the amounts whole";
            // The grand total, the doctors' part (the professional-fee box) with it.
            discount = amountOf(w.findChild<QLineEdit *>(QStringLiteral("txtDiscount"))->text());
            profDiscount = amountOf(w.findChild<QLineEdit *>(QStringLiteral("txtProfDiscount"))->text());
            vatShown = amountOf(w.findChild<QLineEdit *>(QStringLiteral("txtVat"))->text())
                       + amountOf(w.findChild<QLineEdit *>(QStringLiteral("txtCSVat"))->text());
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
            return int(QDialog::Accepted);
        });
        testing_support::clickOn(day.button("cmdDiscount"));
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        EXPECT_FALSE(vatOpen) << "an in-patient senior's VAT is exempted, and stays so";
        EXPECT_GT(vatShown, Money());
        EXPECT_GT(discount, Money());
        const QString ref = computations::frmDiscountComputation::values().DiscountRefNum;
        EXPECT_EQ(ref, QStringLiteral("D%1").arg(control + 1)) << "the next control number";
        EXPECT_EQ(day.counter("select ControlNum from Billing..tbParsLastNumber"), control + 1);
        // The ledger: the hospital part as one CF credit, the doctor's part as his FD line, both
        // under the discount's reference; the detail rows add up to the two.
        EXPECT_EQ(day.credits(QStringLiteral("CF")), discount - profDiscount);
        const Money doctors = day.credits(QStringLiteral("FD"));
        EXPECT_GT(doctors, Money());
        EXPECT_EQ(doctors, profDiscount);
        // The VAT taken out of the discount's base is exempted on the ledger, once.
        const Money vatLines = day.sum(QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and DrCr = 'C' "
                                                      "and RevenueID in ('VT', '95', '96', '97', '98', '1A')"));
        // Its "PH VAT" box shows the VAT of every department it exempts, as the ledger credits it; the
        // fee's VAT goes to its doctor besides.
        EXPECT_EQ(vatShown, day.sum(QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and DrCr = 'C' "
                                                   "and RevenueID in ('VT', '95', '96', '97', '98', '1A') and ItemID = ''")));
        EXPECT_GT(vatLines, vatShown) << "the fee's VAT exempted too";
        EXPECT_EQ(day.balance(), before - discount - vatLines);
        EXPECT_EQ(day.sum(QStringLiteral("select sum(Discount) from Billing..tbBillSeniorDiscountDetails where IDNum = ?")), discount);
        db::Recordset detail = day.query(QStringLiteral("select distinct RefNum, SeniorCitizenID from Billing..tbBillSeniorDiscountDetails where IDNum = ?"));
        EXPECT_EQ(detail.text("RefNum"), ref);
        EXPECT_EQ(detail.text("SeniorCitizenID"), QStringLiteral("SC-TAR-020011"));
        // The company-share windows read the hospital part per charge group too, with the VAT it
        // exempts: what the discount takes off the charges before the shares.
        const Money hospitalVat = day.sum(QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and DrCr = 'C' "
                                                         "and ItemID = '' and RevenueID in ('VT', '95', '96', '97', '98', '1A')"));
        EXPECT_GT(hospitalVat, Money());
        for (const char *call : {"Billing..sp_BILLING_LoadHospCharges_Columns ?", "Billing..sp_BILLING_LoadHospCharges_Columns_PNF ?",
                                 "Billing..sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC ?"})
            EXPECT_EQ(day.column(QString::fromLatin1(call), "Discount"), day.credits(QStringLiteral("CF")) + hospitalVat) << call;
        // ... as the company-share window by group shows it ("Departmental" of the Company menu).
        Money groupDiscounts;
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<breakdowns::ShareBreakdown &>(d);
            w.show();
            for (int r = 1; r < w.grdHospCharges->Rows(); ++r)
                if (w.grdHospCharges->GetText(r, 1).startsWith(QStringLiteral(">>")))
                    groupDiscounts += amountOf(w.grdHospCharges->GetText(r, 3));
            return int(QDialog::Rejected);
        });
        day.pressStatement(s->tabs(), s->statementButton(8), QStringLiteral("Departmental"));
        EXPECT_EQ(groupDiscounts, day.credits(QStringLiteral("CF")) + hospitalVat);
        QTest::mouseClick(day.button("cmdCancel"), Qt::LeftButton);
    }

    // 4. The PhilHealth estimate: "With Estimated PHIC" in the Summary button's drop-down list opens
    //    the benefit window; its estimate is saved and the statement that follows shows it.
    Money benefit;
    QString estimated;
    {
        SCOPED_TRACE("PhilHealth estimate");
        const Money before = day.balance();
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmMedComputation &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            EXPECT_EQ(w.IDNum(), kAdmission);
            for (const char *name : {"geCompute", "geDoctor"})
                EXPECT_TRUE(testing_support::columnsHoldTheirText(*w.findChild<grid::ctlGrid *>(QString::fromLatin1(name))->grid())) << name;
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSave")));
            EXPECT_TRUE(w.SavedEntry());
            return w.result();
        });
        day.printNextViewer(estimated);
        day.chooseStatement(QStringLiteral("With Estimated PHIC"));
        benefit = day.sum(QStringLiteral("select sum(Benefit) from Medicare..tbMedPHICEstimate where IDNum = ?"));
        EXPECT_GT(benefit, Money());
        EXPECT_EQ(day.balance(), before) << "an estimate is no ledger line";
        ASSERT_FALSE(estimated.isEmpty());
        EXPECT_TRUE(estimated.contains(shown(benefit))) << estimated.toStdString();
        // On the TOTAL line the gross less the discount, the benefit, the company share and the
        // payments is what is due: the ledger's balance less the estimate.
        const QList<Money> a = statementLine(estimated, QStringLiteral("TOTAL "));
        ASSERT_EQ(a.size(), 6) << estimated.toStdString();
        EXPECT_EQ(a[0] - a[1] - a[2] - a[3] - a[4], a[5]);
        // The discount: the hospital's part (the VAT it exempts included) and the doctor's share of it.
        const core::StayAmounts ledger = core::stayAmounts(day.db(), kAdmission);
        EXPECT_EQ(a[1], ledger.hospital.discount + ledger.professional.discount);
        EXPECT_EQ(a[2], benefit);
        EXPECT_EQ(statementDue(estimated), rounded(day.balance()) - benefit) << estimated.toStdString();
    }

    // 5. The bill split with a company: "Partition Account" on the main toolbar, for the finder's
    //    row; the company's code and its part of the hospital bill typed into the first partition.
    //    Cancelled first (nothing stored), then 2,000.00 of the hospital bill to DEPED.
    Money primaryShare, companyShare;
    {
        SCOPED_TRACE("partition");
        // The stay the finder found is its current row.
        QTreeView *list = day.main->lookUp()->list();
        ASSERT_TRUE(list->currentIndex().isValid());
        ASSERT_EQ(testing_support::cellOf(*list, list->currentIndex().row(), 0), kAdmission);
        auto stored = [&] { return day.query(QStringLiteral("select count(*) from Billing..tbParsMultipleCompanyMaster where IDNum = ?")).value(0).toInt(); };
        auto split = [&](bool save) {
            prompter.onDialog([&, save](QDialog &d) {
                auto &w = dynamic_cast<accounts::frmTransferAccount &>(d);
                w.show();
                EXPECT_TRUE(testing_support::activate(&w));
                testing_support::clickTab(w.SSTab1, 0);
                testing_support::clickOn(w.txtAccount[1]);
                testing_support::typeKeys(QStringLiteral("C0003"));
                testing_support::press(Qt::Key_Tab);
                EXPECT_EQ(w.txtCompany[1]->text(), QStringLiteral("DEPED DIVISION OF TARLAC"));
                EXPECT_EQ(testing_support::focused(), w.txtHospital[1]) << "the company's hospital-bill part is next: " << testing_support::focusName();
                testing_support::press(Qt::Key_A, Qt::ControlModifier);
                testing_support::typeKeys(QStringLiteral("2000"));
                testing_support::press(Qt::Key_Tab);
                primaryShare = amountOf(w.txtTotal[0]->text());
                companyShare = amountOf(w.txtTotal[1]->text());
                testing_support::clickOn(save ? w.cmdAccountOK : w.cmdAccountCancel);
                return w.result();
            });
            day.clickToolbar("AcctTransfer");
        };
        split(false);
        EXPECT_EQ(stored(), 0) << "a cancelled partition stores nothing";
        split(true);
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Account successfully transferred... "));
        EXPECT_EQ(stored(), 1);
        EXPECT_EQ(companyShare, money("2000"));
        EXPECT_EQ(primaryShare + companyShare, day.balance()) << "the split divides what the ledger says is owed";
        db::Recordset part = day.query(QStringLiteral("select Account1, HospBill1 from Billing..tbParsMultipleCompanyMaster where IDNum = ?"));
        EXPECT_EQ(part.text("Account1"), QStringLiteral("C0003"));
        EXPECT_EQ(part.money("HospBill1"), money("2000"));
        // The screen's receivable split shows it after a refresh.
        testing_support::clickTab(s->tabs(), 0);
        day.refresh();
        EXPECT_EQ(s->box(QStringLiteral("txtAccountTransfer(0)"))->text(), QStringLiteral("C0003"));
        EXPECT_EQ(s->box(QStringLiteral("txtTransferAmount(0)"))->text(), QStringLiteral("2,000.00"));
        // The company's own statement bills it its share.
        QString companyText, caption;
        day.printNextViewer(companyText, &caption);
        day.chooseStatement(QStringLiteral("Company 1"));
        EXPECT_EQ(caption, QStringLiteral("Summarized Statement Of Accounts (Company 1)"));
        EXPECT_TRUE(companyText.contains(QStringLiteral("C0003"))) << companyText.toStdString();
        const QList<Money> due = statementLine(companyText, QStringLiteral("Amount due from this account"));
        const QList<Money> others = statementLine(companyText, QStringLiteral("Total of the other accounts"));
        ASSERT_EQ(due.size() + others.size(), 2) << companyText.toStdString();
        EXPECT_EQ(due[0], companyShare);
        EXPECT_EQ(due[0] + others[0], rounded(day.balance())) << "the company's share and the others' make the bill";
    }

    // 6. The statement of account, printed to PDF.
    {
        SCOPED_TRACE("statement");
        const QString text = day.printStatement();
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("CRUZ, CORAZON PINEDA"))) << text.toStdString();
        EXPECT_TRUE(text.contains(shown(day.credits(QStringLiteral("CF"))))) << "the senior-citizen discount\n" << text.toStdString();
        EXPECT_EQ(statementDue(text), rounded(day.balance())) << "the balance due is the ledger's\n" << text.toStdString();
        day.refresh();
        expectStatementTabIsTheLedgers(s, day.db(), kAdmission);
        EXPECT_TRUE(testing_support::columnsHoldTheirText(*s->findChild<QTreeWidget *>(QStringLiteral("lvwCharges")))) << "department names whole";
    }

    // 7. The bill is closed; entry is refused on a closed bill.
    {
        SCOPED_TRACE("close");
        testing_support::clickOn(s->optionButton(3));
        EXPECT_EQ(prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
        EXPECT_TRUE(day.query(QStringLiteral("select BillingDate from Patient_Data..tbPatient where IDNum = ?")).value(0).toDateTime().isValid());
        const int lines = day.ledgerLines();
        testing_support::clickOn(s->optionButton(0));
        EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Notification"));
        EXPECT_EQ(day.ledgerLines(), lines);
        testing_support::clickTab(s->tabs(), 0);
    }

    // 8. The clearance slip takes the next certificate number.
    QList<qint64> certificates;
    {
        SCOPED_TRACE("clearance");
        const qint64 before = day.counter("select ifnull(CertNum, 0) from Billing..tbParsLastCertNum");
        testing_support::clickTab(s->tabs(), 1);
        ASSERT_EQ(s->tabs()->currentIndex(), 1);
        QString slipText, caption;
        day.printNextViewer(slipText, &caption);
        testing_support::clickOn(day.button("cmdClearanceSlip"));
        EXPECT_EQ(caption, QStringLiteral("Clearance Slip"));
        certificates << day.counter("select CertNum from Billing..tbParsLastCertNum");
        EXPECT_EQ(certificates.last(), before + 1);
        EXPECT_TRUE(slipText.contains(QStringLiteral("CRUZ, CORAZON PINEDA"))) << slipText.toStdString();
        testing_support::clickTab(s->tabs(), 0);
    }

    // 9. Recalled, two capsules returned through Adjust Bill, closed again.
    {
        SCOPED_TRACE("recall and adjustment");
        testing_support::clickOn(s->optionButton(3));
        EXPECT_EQ(prompter.lastText(), QStringLiteral("The patient's financial account has been opened."));
        EXPECT_FALSE(day.query(QStringLiteral("select BillingDate from Patient_Data..tbPatient where IDNum = ?")).value(0).toDateTime().isValid());
        const Money before = day.balance();
        testing_support::clickOn(s->optionButton(1));
        ASSERT_EQ(s->EntryMode, QStringLiteral("ADJUST BILL"));
        QString pickedSlip;
        prompter.onDialog([&](QDialog &d) {
            auto &posted = dynamic_cast<lookup::frmChargeSearcher &>(d);
            posted.show();
            EXPECT_TRUE(testing_support::activate(&posted));
            EXPECT_TRUE(testing_support::columnsHoldTheirText(*posted.list())) << "Doc. No., by which the clerk picks the line, whole";
            // The clerk clicks the slip's PH006 line and presses Enter.
            ui::FlexGrid *rows = posted.list();
            for (int r = 1; r < rows->Rows() && pickedSlip.isEmpty(); ++r)
                for (int c = 0; c < rows->Cols(); ++c)
                    if (rows->TextMatrix(r, c) == QLatin1String("PH006")) {
                        for (int k = 0; k < rows->Cols(); ++k)
                            if (rows->TextMatrix(r, k) == slip) {
                                testing_support::clickCell(rows, r, c);
                                pickedSlip = slip;
                            }
                    }
            testing_support::press(Qt::Key_Return);
            return posted.result();
        });
        day.type(QStringLiteral("PH"));
        EXPECT_EQ(pickedSlip, slip);
        EXPECT_EQ(day.cell(1, 2), QStringLiteral("PH006"));
        EXPECT_EQ(day.cell(1, 3), slip);
        EXPECT_EQ(day.cell(1, 4), QStringLiteral("AMOXICILLIN 500MG CAP")) << "the row names the item picked";
        const Money price = amountOf(day.cell(1, 5));
        day.at(1, 6);
        day.type(QStringLiteral("2"));
        testing_support::clickOn(day.button("cmdUpdateBill"));
        ASSERT_EQ(prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
        EXPECT_EQ(day.balance(), before - price * 2);
        db::Recordset back = day.db().execute(db::Statement("select Quantity, Amount from Billing..tbBillDailyBill where IDNum = ? and RefNum = ?"
                                                            " and ItemID = 'PH006' and Amount < 0").arg(kAdmission).arg(slip));
        ASSERT_FALSE(back.eof());
        EXPECT_EQ(back.money("Amount"), -(price * 2));
        EXPECT_EQ(day.counter("select LastChargeSlipNumber from Billing..tbBillChargeSlip"), firstSlip + 1)
            << "an adjustment of a slip keeps the slip's number";

        // The senior discount was worked on the capsules returned: the bill does not close on it.
        testing_support::clickOn(s->optionButton(3));
        EXPECT_EQ(prompter.lastText(), QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                                      "Compute the discount again (Compute Discount) before closing the bill."));
        EXPECT_FALSE(day.query(QStringLiteral("select BillingDate from Patient_Data..tbPatient where IDNum = ?")).value(0).toDateTime().isValid());
        // Computed again on the charges as they stand, then closed.
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            testing_support::chooseInList(w.findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QStringLiteral("CF"));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
            return int(QDialog::Accepted);
        });
        testing_support::clickOn(day.button("cmdDiscount"));
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        testing_support::clickOn(s->optionButton(3));
        EXPECT_EQ(prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    }

    // 10. The closed bill's statement: the ledger's balance, to the centavo.
    {
        SCOPED_TRACE("final statement");
        const QString text = day.printStatement();
        EXPECT_EQ(statementDue(text), rounded(day.balance())) << text.toStdString();
        day.refresh();
        expectStatementTabIsTheLedgers(s, day.db(), kAdmission);
    }

    // 11. Next Patient: the screen closes and the finder fills the main window again.
    {
        SCOPED_TRACE("next patient");
        testing_support::clickOn(s->optionButton(6));
        EXPECT_EQ(core::openBillingScreen(core::ScreenKind::InPatient), nullptr);
        auto *frame = qobject_cast<QMdiSubWindow *>(day.main->lookUp()->parentWidget());
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->isMaximized());
    }

    // No number series gave a number twice.
    {
        QStringList refs;
        for (db::Recordset rs = day.query(QStringLiteral("select distinct RefNum from Billing..tbBillDailyBill where IDNum = ? and RefNum <> ''"));
             !rs.eof(); rs.moveNext())
            refs << rs.text("RefNum");
        const qint64 used = day.db().execute(db::Statement("select count(*) from Billing..tbBillDailyBill where RefNum = ?").arg(slip)).value(0).toLongLong();
        EXPECT_GT(used, 0);
        EXPECT_EQ(day.db().execute(db::Statement("select count(distinct IDNum) from Billing..tbBillDailyBill where RefNum = ?").arg(slip)).value(0).toInt(), 1)
            << "the slip number belongs to this stay alone";
        const QString discountRef = computations::frmDiscountComputation::values().DiscountRefNum;
        EXPECT_EQ(day.db().execute(db::Statement("select count(distinct IDNum) from Billing..tbBillDailyBill where RefNum = ?").arg(discountRef)).value(0).toInt(), 1);
        EXPECT_EQ(std::set<qint64>(certificates.begin(), certificates.end()).size(), size_t(certificates.size()));
        // The bill's control number, taken at closing, is no other stay's.
        const QString control = day.query(QStringLiteral("select ifnull(ControlNum, '') from Patient_Data..tbPatient where IDNum = ?")).value(0).toString();
        EXPECT_EQ(day.db().execute(db::Statement("select count(*) from Patient_Data..tbPatient where ControlNum = ?").arg(control)).value(0).toInt(),
                  control.isEmpty() ? 0 : 1) << control.toStdString();
    }
}

// The ward calls for the bill: the clerk ticks "Send Claim Slip Notice" on the stay, types the
// window and the time the call came, and saves; the slip is kept for the stay and the box clears.
TEST(InPatientDay, TheClaimSlipIsSentFromItsWindow)
{
    DemoDay day;
    const QString stay = QStringLiteral("260312");
    ASSERT_EQ(day.db().execute(db::Statement("select count(*) from Billing..tbBillClaimSlip where IDNum = ?").arg(stay)).value(0).toInt(), 0);
    day.find(stay);
    core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(open) << day.prompter.lastText().toStdString();
    auto *s = qobject_cast<frmInPatient *>(open->window());
    ASSERT_TRUE(s);
    ASSERT_TRUE(testing_support::activate(s));
    auto *box = s->control<QCheckBox>(QStringLiteral("chkClaimBillSlip"));
    testing_support::clickOn(box);
    QWidget *slip = core::openWindow(QStringLiteral("frmBillClaimSlip"));
    ASSERT_TRUE(slip) << day.prompter.lastText().toStdString();
    ASSERT_TRUE(testing_support::activate(slip));
    auto edit = [&](const char *name) { return slip->findChild<QLineEdit *>(QString::fromLatin1(name)); };
    EXPECT_EQ(edit("txtRoomNo")->text(), s->box(QStringLiteral("txtRoom"))->text());
    for (const auto &[name, text] : {std::pair{"txtCallReceivedTime", "2:15 PM"}, std::pair{"txtWindow", "4"}, std::pair{"txtRoomTime", "2:30 PM"}}) {
        testing_support::clickOn(edit(name));
        testing_support::typeKeys(QString::fromLatin1(text));
    }
    day.prompter.messages.clear();
    testing_support::clickOn(slip->findChild<QPushButton *>(QStringLiteral("cmdSave")));
    EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Bill Claim Slip has been successfully saved!"));
    EXPECT_FALSE(box->isChecked()) << "the screen's box clears";
    EXPECT_TRUE(QTest::qWaitFor([] { return core::openWindow(QStringLiteral("frmBillClaimSlip")) == nullptr; }, 10000)) << "the window closes";
    const db::Recordset row = day.db().execute(
        db::Statement("select Status, BillingClerk, CallReceivedTime, Window, RoomTime, TransDate from Billing..tbBillClaimSlip where IDNum = ?").arg(stay));
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.text(QStringLiteral("Status")), QStringLiteral("S"));
    EXPECT_EQ(row.text(QStringLiteral("BillingClerk")), core::g().EmployeeCode);
    EXPECT_EQ(row.text(QStringLiteral("CallReceivedTime")), QStringLiteral("2:15 PM"));
    EXPECT_EQ(row.text(QStringLiteral("Window")), QStringLiteral("4"));
    EXPECT_EQ(row.text(QStringLiteral("RoomTime")), QStringLiteral("2:30 PM"));
    EXPECT_FALSE(row.isNull(QStringLiteral("TransDate")));
}

} // namespace inpatient_day
