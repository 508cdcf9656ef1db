// A billing day of one out-patient visit, end to end, through the real windows on the demo
// hospital: the finder, the out-patient screen, the discount window it opens, and the consolidation
// of the visit into the same patient's admission as the main window opens it. After every step the
// test checks what landed in the databases and what the printed statement says.

#include "ScenarioSupport.h"
#include "accounts/Consolidation.h"
#include "computations/discount/frmDiscountComputation.h"
#include "core/BillingScreens.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "finder/frmLookUp.h"
#include "grid/FlexGrid.h"
#include "inpatient/frmInPatient.h"
#include "stay/ChargeEntry.h"
#include "lookup/frmSearch.h"
#include "outpatient/frmOutPatient.h"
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
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace outpatient_day {

using namespace scenarios;

namespace {

using db::Money;
using outpatient::frmOutPatient;

const QString kVisit = QStringLiteral("260412B");      // RAMOS, AIZA BAUTISTA: an open cash visit
const QString kAdmission = QStringLiteral("260304");   // her open admission
const QString kHospNum = QStringLiteral("100222");


// The demo hospital on the supervisor's login, the main window as start-up leaves it.
struct VisitDay : scenarios::DemoDay {
    frmOutPatient *s = nullptr;

    db::Recordset query(const QString &sql, const QString &id = kVisit) { return db().execute(db::Statement(sql).arg(id)); }
    Money sum(const QString &sql, const QString &id = kVisit) { return Money::fromVariant(query(sql, id).value(0)); }

    Money balance(const QString &id = kVisit) { return sum(QStringLiteral("select sum(Balance) from Billing..vwBillBalance where IDNum = ?"), id); }
    int ledgerLines() { return query(QStringLiteral("select count(*) from Billing..tbBillDailyBill where IDNum = ?")).value(0).toInt(); }
    Money credits(const QString &revenue)
    {
        return Money::fromVariant(db().execute(db::Statement("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RevenueID = ?"
                                                             " and (DrCr = 'C' or Lgrp = 'S')")
                                                   .arg(kVisit)
                                                   .arg(revenue))
                                      .value(0));
    }

    // ---- the charge grid, typed as the clerk types ----------------------------------------------
    QLineEdit *entry() { return s->box(QStringLiteral("txtRevenueEntry")); }
    QString cell(int row, int col) { return s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))->TextMatrix(row, col); }
    void type(const QString &text) { typeEntry(entry(), text); }
    // A click on a cell of the grid.
    void at(int row, int col) { testing_support::clickCell(s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry")), row, col); }
    QPoint cursor() { return testing_support::cursorOf(s->control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"))); }
    QPushButton *button(const char *name) { return s->control<QPushButton>(QString::fromLatin1(name)); }

    // The visit's summarized statement ("Summary" of the statement tab), printed to PDF.
    QString printStatement()
    {
        QString text, caption;
        printNextViewer(text, &caption);
        pressStatement(s->tabs(), s->statementButton(4));
        EXPECT_EQ(caption, QStringLiteral("Summarized Statement Of Accounts"));
        return text;
    }
};


} // namespace

TEST(OutPatientDay, VisitFromChargesToConsolidation)
{
    VisitDay day;
    auto &prompter = day.prompter;
    const qint64 firstSlip = day.counter("select LastChargeSlipNumber from Billing..tbBillChargeSlip");
    const Money opening = day.balance();
    const Money vatBefore = day.sum(QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RevenueID = 'VT'"));

    // 1. The clerk types the visit number into the finder and presses Enter: the out-patient
    //    screen opens on it.
    {
        SCOPED_TRACE("finder");
        finder::frmLookUp *finder = day.main->lookUp();
        ASSERT_TRUE(finder);
        ASSERT_EQ(testing_support::focused(), finder->searchBox()) << testing_support::focusName();
        testing_support::press(Qt::Key_A, Qt::ControlModifier);
        testing_support::typeLine(kVisit);
        core::BillingScreen *open = core::openBillingScreen(core::ScreenKind::OutPatient);
        ASSERT_TRUE(open) << prompter.lastText().toStdString();
        day.s = qobject_cast<frmOutPatient *>(open->window());
        ASSERT_TRUE(day.s);
        EXPECT_EQ(day.s->box(QStringLiteral("txtIDNum"))->text(), kVisit);
        EXPECT_EQ(day.s->box(QStringLiteral("txtPatientName(0)"))->text().trimmed(), QStringLiteral("RAMOS"));
        auto *frame = qobject_cast<QMdiSubWindow *>(day.s->parentWidget());
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->isMaximized()) << "the screen fills the main window";
        EXPECT_TRUE(day.s->isAncestorOf(testing_support::focused())) << testing_support::focusName();
    }
    frmOutPatient *s = day.s;

    // 2. Update Bill: a laboratory exam and ten capsules typed into the charge grid. A first entry
    //    cancelled posts nothing; the second is saved.
    Money slipTotal;
    QString slip;
    {
        SCOPED_TRACE("charge slip");
        auto typeSlip = [&] {
            testing_support::clickOn(s->optionButton(0));
            ASSERT_EQ(s->EntryMode, QStringLiteral("UPDATE BILL"));
            day.type(QStringLiteral("LB"));
            day.type(QStringLiteral("LB003"));
            EXPECT_EQ(day.cell(1, 4), QStringLiteral("FASTING BLOOD SUGAR"));
            const QString examPrice = day.cell(1, 5);
            day.type(QString());
            day.type(examPrice);
            day.type(QStringLiteral("1"));
            day.at(2, 1);
            day.type(QStringLiteral("PH"));
            day.type(QStringLiteral("PH006"));
            EXPECT_EQ(day.cell(2, 4), QStringLiteral("AMOXICILLIN 500MG CAP"));
            const QString drugPrice = day.cell(2, 5);
            day.type(QString());
            day.type(drugPrice);
            day.type(QStringLiteral("10"));
            // A doctor's fee: the doctor's code; on this screen a doctor's row goes on from Doc. Num
            // like any other, to the fee as its price and a quantity of one.
            day.at(3, 1);
            day.type(QStringLiteral("MD"));
            day.type(QStringLiteral("1001"));
            EXPECT_EQ(day.cell(3, 4), QStringLiteral("DR. REYES, ANTONIO"));
            EXPECT_EQ(day.cursor(), QPoint(3, 3));
            day.type(QString());
            EXPECT_EQ(day.cursor(), QPoint(3, 5));
            day.type(QStringLiteral("1500"));
            EXPECT_EQ(day.cursor(), QPoint(3, 6));
            day.type(QStringLiteral("1"));
            EXPECT_EQ(day.cursor(), QPoint(3, 7));
            EXPECT_EQ(day.cell(3, 7), QStringLiteral("1,500.00"));
            slipTotal = amountOf(examPrice) + amountOf(drugPrice) * 10 + money("1500");
            EXPECT_EQ(amountOf(s->box(QStringLiteral("txtGross"))->text()), slipTotal);
        };
        const int before = day.ledgerLines();
        typeSlip();
        testing_support::clickOn(day.button("cmdCancel"));
        EXPECT_EQ(day.ledgerLines(), before) << "a cancelled entry posts nothing";
        EXPECT_EQ(day.counter("select LastChargeSlipNumber from Billing..tbBillChargeSlip"), firstSlip);

        typeSlip();
        testing_support::clickOn(day.button("cmdUpdateBill"));
        ASSERT_EQ(prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
        EXPECT_EQ(day.counter("select LastChargeSlipNumber from Billing..tbBillChargeSlip"), firstSlip + 1) << "one number for the slip";
        slip = day.query(QStringLiteral("select RefNum from Billing..tbBillDailyBill where IDNum = ? and ItemID = 'LB003'")).value(0).toString();
        EXPECT_EQ(slip, QStringLiteral("C%1BI").arg(firstSlip + 1));
        EXPECT_EQ(day.db().execute(db::Statement("select count(distinct IDNum) from Billing..tbBillDailyBill where RefNum = ?").arg(slip)).value(0).toInt(), 1)
            << "the slip number belongs to this visit alone";
        QStringList lines;
        for (db::Recordset rs = day.db().execute(db::Statement("select PatientType, RevenueID, ItemID, Quantity, Amount, DrCr from Billing..tbBillDailyBill"
                                                               " where IDNum = ? and RefNum = ? order by TransID")
                                                     .arg(kVisit)
                                                     .arg(slip));
             !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1 %2 %3 %4 %5").arg(rs.text("PatientType"), rs.text("RevenueID"), rs.text("ItemID"),
                                                          rs.value("Quantity").toString(), rs.text("DrCr"));
        EXPECT_EQ(lines, (QStringList{"O LB LB003 1 D", "O PH PH006 10 D", "O MD 1001 1 P", "O VT 1001 1 P"})) << "the fee's VAT under its slip";
        // The doctor's fee carries its VAT line: 12 % of the fee taken as VAT-inclusive.
        const Money vat = day.sum(QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RevenueID = 'VT'")) - vatBefore;
        EXPECT_EQ(vat, money("160.71")) << "to the centavo";
        EXPECT_EQ(day.balance(), opening + slipTotal + vat);
    }

    // 3. The disability discount through the discount window ("Compute &Discount" in Update Bill).
    //    Closed without saving first: nothing changes.
    Money discount;
    {
        SCOPED_TRACE("discount");
        const Money before = day.balance();
        const int lines = day.ledgerLines();
        const qint64 control = day.counter("select ControlNum from Billing..tbParsLastNumber");
        auto compute = [&](computations::frmDiscountComputation &w) {
            EXPECT_EQ(w.IDNum(), kVisit);
            // The clerk at the discount window: the disability kind picked from the list, Go, Compute.
            EXPECT_TRUE(testing_support::activate(&w));
            testing_support::chooseInList(w.findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QStringLiteral("PW"));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
            // The hospital's part: the grand total less the doctors' (the professional-fee box).
            return amountOf(w.findChild<QLineEdit *>(QStringLiteral("txtDiscount"))->text())
                   - amountOf(w.findChild<QLineEdit *>(QStringLiteral("txtProfDiscount"))->text());
        };
        testing_support::clickOn(s->optionButton(0));
        QPushButton *open = day.button("cmdDiscount");
        ASSERT_TRUE(open && open->isVisible());
        bool opened = false;
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
            w.show();
            opened = true;
            compute(w);
            return int(QDialog::Rejected);
        });
        testing_support::clickOn(open);
        ASSERT_TRUE(opened) << "Compute Discount opens the discount window";
        EXPECT_EQ(day.ledgerLines(), lines);
        EXPECT_EQ(day.balance(), before);
        EXPECT_EQ(day.counter("select ControlNum from Billing..tbParsLastNumber"), control) << "no number taken";

        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
            w.show();
            discount = compute(w);
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
            return int(QDialog::Accepted);
        });
        testing_support::clickOn(day.button("cmdDiscount"));
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        EXPECT_GT(discount, Money());
        const QString ref = computations::frmDiscountComputation::values().DiscountRefNum;
        EXPECT_EQ(ref, QStringLiteral("D%1").arg(control + 1)) << "the next control number";
        EXPECT_EQ(day.counter("select ControlNum from Billing..tbParsLastNumber"), control + 1);
        // The ledger: the hospital part as one PW credit; with it, under the same number, the VAT
        // exemption and the doctor's part. Together they are what the balance fell by.
        EXPECT_EQ(day.credits(QStringLiteral("PW")), discount);
        const Money underRef = Money::fromVariant(
            day.db().execute(db::Statement("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RefNum = ?").arg(kVisit).arg(ref)).value(0));
        EXPECT_GT(underRef, discount);
        EXPECT_EQ(day.balance(), before - underRef);
        EXPECT_EQ(day.db().execute(db::Statement("select count(distinct IDNum) from Billing..tbBillDailyBill where RefNum = ?").arg(ref)).value(0).toInt(), 1)
            << "the discount's number belongs to this visit alone";
        QTest::mouseClick(day.button("cmdCancel"), Qt::LeftButton);
    }

    // 4. The statement: the discount on it, the balance due the ledger's.
    {
        SCOPED_TRACE("statement");
        const QString text = day.printStatement();
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(QStringLiteral("RAMOS, AIZA"))) << text.toStdString();
        // Each line the discount posted is named: the discount and the VAT taken off; the doctor's
        // share is the doctor's discount, under the professional fees.
        const QList<Money> pwd = statementLine(text, QStringLiteral("PWD DISCOUNT"));
        ASSERT_EQ(pwd.size(), 6) << text.toStdString();
        EXPECT_EQ(pwd[1], discount);
        const Money vatOff = day.credits(QStringLiteral("95"));
        EXPECT_GT(vatOff, Money());
        const QList<Money> vat = statementLine(text, QStringLiteral("VAT EXEMPT - PHARMACY"));
        ASSERT_EQ(vat.size(), 6) << text.toStdString();
        EXPECT_EQ(vat[1], rounded(vatOff));
        // The hospital bill and the professional fees are kept apart; on each the gross less the
        // discount, the benefit, the company share and the payments is what is due, and the two dues
        // are the ledger's balance.
        const QList<Money> hospital = statementLine(text, QStringLiteral("Hospital Bill Due"));
        const QList<Money> fees = statementLine(text, QStringLiteral("Professional Fees Due"));
        ASSERT_EQ(hospital.size(), 6) << text.toStdString();
        ASSERT_EQ(fees.size(), 6) << text.toStdString();
        for (const QList<Money> &a : {hospital, fees})
            EXPECT_EQ(a[0] - a[1] - a[2] - a[3] - a[4], a[5]);
        EXPECT_EQ(hospital[5] + fees[5], rounded(day.balance())) << text.toStdString();
        EXPECT_GT(day.credits(QStringLiteral("FD")), Money());
        expectStatementTabIsTheLedgers(day.s, day.db(), kVisit);
        // The fees' discount: the doctors' shares, 20 % of each fee (the price without its VAT, a
        // line of its own: 800.00 gives 160.00, 1,500.00 gives 300.00), and each fee's VAT line
        // exempted (85.71 and 160.71): 460.00 + 246.42 = 706.42.
        EXPECT_EQ(day.credits(QStringLiteral("FD")), money("460.00"));
        EXPECT_EQ(fees[1], money("706.42"));
        EXPECT_FALSE(text.contains(QStringLiteral("DOCTOR'S SHARE OF DISCOUNT"))) << "no hospital payment";
    }

    // 5. The visit consolidated into her admission: the admission's row in the finder, "Consolidate"
    //    on the main toolbar, the visit picked in the consolidation window. A first consolidation
    //    declined at the question stores nothing.
    {
        SCOPED_TRACE("consolidation");
        // Next Patient: the screen closes, the finder is the clerk's again.
        testing_support::clickOn(s->optionButton(3));
        day.s = nullptr;
        EXPECT_EQ(core::openBillingScreen(core::ScreenKind::OutPatient), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        finder::frmLookUp *finder = day.main->lookUp();
        auto *frame = qobject_cast<QMdiSubWindow *>(finder->parentWidget());
        ASSERT_TRUE(frame);
        EXPECT_TRUE(frame->isMaximized()) << "the finder fills the main window again";
        day.find(QStringLiteral("RAMOS"));
        QTreeView *list = finder->list();
        const int row = testing_support::rowShowing(*list, 0, kAdmission);
        ASSERT_GE(row, 0);
        testing_support::clickCell(list, row, 0);
        ASSERT_EQ(list->currentIndex().row(), row);

        day.clickToolbar("Consolidate");
        auto *w = day.main->findChild<accounts::frmConsolidation *>();
        ASSERT_TRUE(w) << prompter.lastText().toStdString();
        ASSERT_TRUE(testing_support::activate(w));
        EXPECT_EQ(w->txtIDNum->text(), kAdmission);
        EXPECT_EQ(w->txtHospNum->text(), kHospNum);

        auto pickVisit = [&] {
            prompter.onDialog([&](QDialog &d) {
                auto &search = dynamic_cast<lookup::frmSearch &>(d);
                search.show();
                EXPECT_TRUE(testing_support::activate(&search));
                ui::FlexGrid *rows = search.list();
                for (int r = 1; r < rows->Rows(); ++r)
                    for (int c = 0; c < rows->Cols(); ++c)
                        if (rows->TextMatrix(r, c) == kVisit) {
                            testing_support::clickCell(rows, r, c);
                            testing_support::press(Qt::Key_Return);
                            return search.result();
                        }
                ADD_FAILURE() << "the visit is not in the list";
                return int(QDialog::Rejected);
            });
            testing_support::clickOn(w->cmdSearch);
        };
        pickVisit();
        ASSERT_EQ(w->txtOPDID->text(), kVisit);
        // The window shows the visit's bill after its discount: its charges less every line its
        // discount save posted (the discount, the VAT exempted with it, the doctor's share). What is
        // recorded as carried over is its charges, read at the moment of the consolidation.
        const Money shown = amountOf(w->txtOPDTotalBill->text());
        EXPECT_EQ(shown, amountOf(w->txtOPDHospBill->text()) + amountOf(w->txtOPDMedFee->text()));
        const Money carried = day.sum(QStringLiteral("select Charges from Billing..vwBillBalance where IDNum = ?"));
        EXPECT_EQ(shown, carried - day.sum(QStringLiteral("select sum(Amount) from Billing..tbBillDailyBill where IDNum = ? and RefNum like 'D%' "
                                                          "and (DrCr = 'C' or RevenueID = 'FD')")));
        EXPECT_LT(shown, carried);
        const Money visitBalance = day.balance();
        const Money admissionBalance = day.balance(kAdmission);

        prompter.answer(ui::Answer::No);
        testing_support::clickOn(w->cmdOptions[0]);
        EXPECT_EQ(day.query(QStringLiteral("select ifnull(AdmNum, '') from Patient_Data..tbOutPatient where IDNum = ?")).value(0).toString(), QString());
        EXPECT_TRUE(day.query(QStringLiteral("select 1 from Billing..tbBillConsolidation where OPDNum = ?")).eof());

        prompter.answer(ui::Answer::Yes);
        testing_support::clickOn(w->cmdOptions[0]);
        EXPECT_EQ(prompter.lastText(), QStringLiteral("The patients In patient and out patient charges were successfully consolidated"));
        EXPECT_EQ(day.query(QStringLiteral("select AdmNum from Patient_Data..tbOutPatient where IDNum = ?")).value(0).toString(), kAdmission);
        db::Recordset stored = day.query(QStringLiteral("select AdmNum, HospNum, Amount from Billing..tbBillConsolidation where OPDNum = ?"));
        ASSERT_FALSE(stored.eof());
        EXPECT_EQ(stored.text("HospNum"), kHospNum);
        EXPECT_EQ(stored.money("Amount"), carried);
        // The visit waits no more; a second consolidation of the admission is refused.
        for (db::Recordset rs = day.db().execute(db::Statement("Billing..sp_BILLING_LoadPatientForConsolidation")); !rs.eof(); rs.moveNext())
            EXPECT_NE(rs.text("VisitNum"), kVisit);
        day.clickToolbar("Consolidate");
        EXPECT_EQ(prompter.lastText(), QStringLiteral("The patient has already been consolidated"));
        // The visit's bill moved whole into the admission's.
        EXPECT_EQ(day.balance(), Money());
        EXPECT_EQ(day.balance(kAdmission), admissionBalance + visitBalance);
    }

    // 6. What the clerk sees of it: the admission's screen names the visit, the visit's screen the
    //    admission, and the visit's statement still owes what its ledger does.
    {
        SCOPED_TRACE("after consolidation");
        day.find(kAdmission);
        core::BillingScreen *stay = core::openBillingScreen(core::ScreenKind::InPatient);
        ASSERT_TRUE(stay) << prompter.lastText().toStdString();
        QLineEdit *opd = stay->window()->findChild<QLineEdit *>(QStringLiteral("txtOPDNum"));
        ASSERT_TRUE(opd);
        EXPECT_TRUE(opd->isVisible());
        EXPECT_EQ(opd->text(), kVisit);
        testing_support::clickOn(qobject_cast<inpatient::frmInPatient *>(stay->window())->optionButton(6));  // Next Patient
        EXPECT_EQ(core::openBillingScreen(core::ScreenKind::InPatient), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        day.find(kVisit);
        core::BillingScreen *visit = core::openBillingScreen(core::ScreenKind::OutPatient);
        ASSERT_TRUE(visit) << prompter.lastText().toStdString();
        day.s = qobject_cast<frmOutPatient *>(visit->window());
        ASSERT_TRUE(day.s);
        EXPECT_TRUE(day.s->box(QStringLiteral("txtOPDNum"))->isVisible());
        EXPECT_EQ(day.s->box(QStringLiteral("txtOPDNum"))->text(), kAdmission);
        const QString text = day.printStatement();
        // Its lines all moved: no hospital or fee section is left to print, and its ledger owes nothing.
        EXPECT_TRUE(statementLine(text, QStringLiteral("Hospital Bill Due")).isEmpty()) << text.toStdString();
        EXPECT_TRUE(statementLine(text, QStringLiteral("Professional Fees Due")).isEmpty()) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("HOSPITAL BILL"))) << text.toStdString();
        EXPECT_EQ(day.balance(), Money());
    }
}

// The admission's screen open while the visit is consolidated into it from the main toolbar, and
// while the consolidation is undone: what the screen says the admission owes follows its ledger each
// time, without the clerk's Refresh.
TEST(OutPatientDay, TheAdmissionsScreenShowsItsBillAfterAConsolidationAndItsUndoing)
{
    VisitDay day;
    auto &prompter = day.prompter;
    day.find(kAdmission);
    core::BillingScreen *stay = core::openBillingScreen(core::ScreenKind::InPatient);
    ASSERT_TRUE(stay) << prompter.lastText().toStdString();
    auto *screen = qobject_cast<inpatient::frmInPatient *>(stay->window());
    ASSERT_TRUE(screen);
    // The primary account's part: the whole bill, as the admission is not split.
    auto shown = [&] { return screen->box(QStringLiteral("txtTransferAmount(3)"))->text(); };
    auto owed = [&] { return core::regionalAmount(day.balance(kAdmission)); };
    const QString before = owed();
    ASSERT_EQ(shown(), before);

    day.clickToolbar("Consolidate");
    auto *w = day.main->findChild<accounts::frmConsolidation *>();
    ASSERT_TRUE(w) << prompter.lastText().toStdString();
    ASSERT_TRUE(testing_support::activate(w));
    prompter.onDialog([&](QDialog &d) {
        auto &search = dynamic_cast<lookup::frmSearch &>(d);
        search.show();
        EXPECT_TRUE(testing_support::activate(&search));
        ui::FlexGrid *rows = search.list();
        for (int r = 1; r < rows->Rows(); ++r)
            if (rows->TextMatrix(r, 0) == kVisit || rows->TextMatrix(r, 1) == kVisit) {
                testing_support::clickCell(rows, r, 0);
                testing_support::press(Qt::Key_Return);
                return search.result();
            }
        ADD_FAILURE() << "the visit is not in the list";
        return int(QDialog::Rejected);
    });
    testing_support::clickOn(w->cmdSearch);
    ASSERT_EQ(w->txtOPDID->text(), kVisit);
    prompter.answer(ui::Answer::Yes);
    testing_support::clickOn(w->cmdOptions[0]);
    ASSERT_EQ(prompter.lastText(), QStringLiteral("The patients In patient and out patient charges were successfully consolidated"));
    EXPECT_NE(owed(), before);
    EXPECT_EQ(shown(), owed());

    prompter.answer(ui::Answer::Yes);
    day.clickToolbar("Unconsolidate");
    ASSERT_EQ(prompter.lastText(), QStringLiteral("In patient charges has been successfully unconsolidated with OPD charges"));
    EXPECT_EQ(owed(), before);
    EXPECT_EQ(shown(), before);
}

} // namespace outpatient_day
