// A senior citizen's and a PWD's discount on both billing screens, through the real windows on the
// demo hospital: the stay found in the finder, the discount computed and saved where the clerk does
// it, then the summarized statement printed. Every amount is worked by hand: the 12 % VAT of each
// VATable line off first (a doctor's fee's VAT line too), then 20 % of what is left.
#include "ScenarioSupport.h"
#include "core/Rights.h"
#include "breakdowns/ShareBreakdown.h"
#include "computations/benefit/GridEntry.h"
#include "computations/benefit/frmMedComputation.h"
#include "computations/discount/frmDiscountComputation.h"
#include "accounts/frmPromisory.h"
#include "accounts/frmRefundVoucher.h"
#include "core/Dialogs.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "grid/ctlGrid.h"
#include "inpatient/frmInPatient.h"
#include "lookup/frmChargeSearcher.h"
#include "platform/db/DbError.h"
#include "outpatient/frmOutPatient.h"
#include "stay/StayScreen.h"

#include <QComboBox>
#include <QMap>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace senior_discount {

using namespace scenarios;

namespace {

using db::Money;

// Where the clerk gives the discount.
enum class Place { InPatientWindow, OutPatientWindow, OutPatientTab };

// The stay's lines before the discount.
enum class Lines {
    Pharmacy,         // PH 7,579.00 alone
    PharmacyAndFee,   // PH 7,579.00, LB 1,000.00, RB 1,500.00 and a fee of 1,000.00 with its VAT line
    FeeAlone,         // a consultation: doctor 1005's fee of 1,000.00 with its VAT line of 107.14
};

struct Case {
    const char *name;
    Place place;
    const char *idNum, *kind;
    Lines lines;
    const char *vatShown;  // the discount window's VAT box
    const char *hospitalDue, *feesDue;
};

struct SeniorDay : DemoDay {
    void run(const QString &sql) { db().execute(db::Statement(sql)); }
    Money balance(const QString &id)
    {
        return Money::fromVariant(db().execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = ?").arg(id)).value(0));
    }

    // A new stay of the senior citizen 100362 (DOMINGO, AIZA) with the case's lines.
    void stay(const Case &t)
    {
        const QString id = QString::fromLatin1(t.idNum);
        const bool inPatient = t.place == Place::InPatientWindow;
        if (inPatient) {
            run(QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) "
                               "values ('%1', '100362', '2026-03-15 09:00:00', '305', '')").arg(id));
            run(QStringLiteral("insert into Patient_Data..tbPatient2 (IDNum, SeniorCitizen, PWD) values ('%1', 1, 1)").arg(id));
        } else {
            run(QStringLiteral("insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, SeniorCitizen) "
                               "values ('%1', '100362', '2026-03-16 08:00:00', '', 1)").arg(id));
        }
        struct Line {
            const char *revenue, *item, *amount, *drCr, *lgrp;
        };
        QList<Line> lines;
        if (t.lines != Lines::FeeAlone)
            lines << Line{"PH", "PH001", "7579", "D", "H"};
        if (t.lines == Lines::PharmacyAndFee)
            lines << Line{"LB", "LB001", "1000", "D", "H"} << Line{"RB", "", "1500", "D", "H"};
        if (t.lines != Lines::Pharmacy)
            lines << Line{"MD", "1005", "1000", "P", "F"} << Line{"VT", "1005", "107.14", "P", "F"};
        for (const Line &l : lines)
            run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, "
                               "Lgrp, TransDate) values ('%1', '%2', '100362', 'C900', '%3', '%4', %5, '%6', '%7', '2026-03-16 08:30:00')")
                    .arg(inPatient ? "I" : "O", id, QLatin1String(l.revenue), QLatin1String(l.item), QLatin1String(l.amount),
                         QLatin1String(l.drCr), QLatin1String(l.lgrp)));
    }

    // A stay of 100362 under the HMO H0004 (PhilCare), noticed for discharge: a senior citizen's when
    // `senior`, with the package `packageId` when one is named.
    void hmoStay(const QString &id, bool senior, const QString &packageId = QString())
    {
        run(QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) "
                           "values ('%1', '100362', '2026-03-15 09:00:00', '305', 'H0004')").arg(id));
        run(QStringLiteral("insert into Patient_Data..tbPatient2 (IDNum, SeniorCitizen, PWD, PackageID) values ('%1', %2, 0, %3)")
                .arg(id, senior ? "1" : "0", packageId.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(packageId)));
        run(QStringLiteral("insert into Station..tbNurseDischargeNotice (IDNum, HospNum, NoticeDate, Status) "
                           "values ('%1', '100362', '2026-03-16 09:30:00', 'C')").arg(id));
    }

    // The discount computed and saved in the discount window the screen's Compute Discount opens;
    // the VAT box it showed.
    QString discountInWindow(stay::StayScreen *s, const char *kind)
    {
        QString vatShown;
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            testing_support::chooseInList(w.findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QString::fromLatin1(kind));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
            vatShown = w.findChild<QLineEdit *>(QStringLiteral("txtVat"))->text();
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
            return int(QDialog::Accepted);
        });
        testing_support::clickOn(s->optionButton(0));  // Update Bill
        testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdDiscount")));
        testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdCancel")));
        return vatShown;
    }

    // The stay typed into the finder: its screen opens.
    stay::StayScreen *openScreen(const Case &t)
    {
        find(QString::fromLatin1(t.idNum));
        core::BillingScreen *open =
            core::openBillingScreen(t.place == Place::InPatientWindow ? core::ScreenKind::InPatient : core::ScreenKind::OutPatient);
        return open ? dynamic_cast<stay::StayScreen *>(open->window()) : nullptr;
    }

    // "With Estimated PHIC": the benefit window it opens (looked at first) saves its estimate; the
    // statement printed.
    QString printedWithEstimate(stay::StayScreen *s, const std::function<void(computations::frmMedComputation &)> &look = {})
    {
        QString printed;
        prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<computations::frmMedComputation &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            if (look)
                look(w);
            testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdSave")));
            return w.result();
        });
        printNextViewer(printed);
        DemoDay::pressStatement(s->tabs(), s->statementButton(4), QStringLiteral("With Estimated PHIC"));
        return printed;
    }
};

// The benefit window of an in-patient against the ledger: each category's Actual is what the ledger
// holds of it now (Medic_LoadActualCharges), its Medicare the saved estimate within it
// (vwMedPHICEstimate) and its Patient the rest, the TOTAL row their sums.
void checkEstimateWindowAgainstLedger(SeniorDay &day, computations::frmMedComputation &w, const QString &id)
{
    auto *g = w.findChild<computations::GridEntry *>(QStringLiteral("geCompute"));
    ASSERT_EQ(g->Rows(), 6);
    Money actual[4], benefit[4];
    for (db::Recordset rs = day.db().execute(db::Statement("Medicare..Medic_LoadActualCharges ?").arg(id)); !rs.eof(); rs.moveNext())
        actual[rs.text(QStringLiteral("Category")).toInt() - 1] = rs.money(QStringLiteral("Amount"));
    const char *groups[] = {"RB", "DM", "XL", "OR"};
    for (int c = 0; c < 4; ++c) {
        const db::Recordset e = day.db().execute(
            db::Statement("select Benefit from Medicare..vwMedPHICEstimate where IDNum = ? and DoctorID = '' and BenefitGroup = ?")
                .arg(id)
                .arg(QLatin1String(groups[c])));
        benefit[c] = e.eof() ? Money() : e.money(QStringLiteral("Benefit"));
    }
    Money totals[3];
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(groups[c]);
        const Money shown[3] = {computations::leadingAmount(g->GetText(c + 1, 1)), computations::leadingAmount(g->GetText(c + 1, 2)),
                                computations::leadingAmount(g->GetText(c + 1, 3))};
        EXPECT_EQ(shown[0], actual[c]);
        EXPECT_EQ(shown[1], std::min(benefit[c], actual[c]));
        EXPECT_EQ(shown[2], shown[0] - shown[1]);
        for (int k = 0; k < 3; ++k)
            totals[k] += shown[k];
    }
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(computations::leadingAmount(g->GetText(5, k + 1)), totals[k]);
}

} // namespace

TEST(SeniorDiscountScenario, TheLawsAmountDueOnScreenLedgerAndStatement)
{
    const Case cases[] = {
        // Hospital: 10,079.00 - VAT 1,079.89 - 20 % 1,799.82 = 7,199.29. Fees: 1,000.00 + its VAT
        // 107.14 - that VAT exempted 107.14 - 20 % of the fee 1,000.00 = 800.00 (the fee is the price
        // without VAT). 7,999.29 in all.
        // The window's "PH VAT" box shows every department's VAT it exempts (1,079.89).
        {"PWD in-patient, fee's VAT", Place::InPatientWindow, "281101", "PW", Lines::PharmacyAndFee, "1,079.89", "7199.29", "800.00"},
        {"senior out-patient, fee's VAT", Place::OutPatientWindow, "281102B", "CF", Lines::PharmacyAndFee, "1,079.89", "7199.29", "800.00"},
        // 7,579.00 - VAT 812.04 - 20 % of 6,766.96 = 5,413.57 (not 6,225.61 without the exemption).
        {"senior out-patient, discount tab", Place::OutPatientTab, "281103B", "CF", Lines::Pharmacy, "", "5413.57", "0"},
        // The tab discounts the fees as the window does: the fee's VAT line exempted and 20 % of the
        // fee off, 800.00; the hospital 7,199.29 as above.
        {"senior out-patient, discount tab, fee's VAT", Place::OutPatientTab, "281104B", "CF", Lines::PharmacyAndFee, "", "7199.29", "800.00"},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        SeniorDay day;
        day.stay(t);
        stay::StayScreen *s = day.openScreen(t);
        ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
        const QString id = QString::fromLatin1(t.idNum);

        if (t.place == Place::OutPatientTab) {
            // The tab where a hospital shows it: the kind, Go, Compute, Save.
            auto *out = qobject_cast<outpatient::frmOutPatient *>(s);
            ASSERT_TRUE(out);
            out->tabs()->setTabVisible(3, true);
            testing_support::clickTab(out->tabs(), 3);
            testing_support::chooseInList(out->findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QString::fromLatin1(t.kind));
            testing_support::clickOn(out->findChild<QPushButton *>(QStringLiteral("cmdGo")));
            testing_support::clickOn(out->findChild<QPushButton *>(QStringLiteral("cmdCompute")));
            testing_support::clickOn(out->findChild<QPushButton *>(QStringLiteral("cmdSaveDiscount")));
        } else {
            EXPECT_EQ(day.discountInWindow(s, t.kind), QString::fromLatin1(t.vatShown));
        }
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));

        const Money hospital = money(t.hospitalDue), fees = money(t.feesDue);
        EXPECT_EQ(day.balance(id), hospital + fees);
        // The discount's details hold, per department, the hospital's VAT the ledger exempted with it,
        // and the clerk who saved it.
        const db::Recordset details = day.db().execute(
            db::Statement("select (select IsNull(sum(VATExempt), 0) from Billing..vwBillDiscountDetails where IDNum = ?) as Details, "
                          "(select IsNull(sum(Amount), 0) from Billing..vwBillLineKinds "
                          " where IDNum = ? and Kind = 'VATExempt' and ItemID = '') as Ledger, "
                          "(select IsNull(min(UserID), '') from Billing..vwBillDiscountDetails where IDNum = ?) as Clerk")
                .arg(id)
                .arg(id)
                .arg(id));
        EXPECT_GT(details.money(QStringLiteral("Ledger")), Money());
        EXPECT_EQ(details.money(QStringLiteral("Details")), details.money(QStringLiteral("Ledger")));
        EXPECT_FALSE(details.text(QStringLiteral("Clerk")).isEmpty());
        const core::StayAmounts ledger = core::stayAmounts(day.db(), id);
        EXPECT_EQ(ledger.hospital.due, hospital);
        EXPECT_EQ(ledger.professional.due, fees);

        QString text, caption;
        day.printNextViewer(text, &caption);
        DemoDay::pressStatement(s->tabs(), s->statementButton(4));
        ASSERT_EQ(caption, QStringLiteral("Summarized Statement Of Accounts"));
        const QList<Money> hospitalLine = statementLine(text, QStringLiteral("Hospital Bill Due"));
        ASSERT_EQ(hospitalLine.size(), 6) << text.toStdString();
        EXPECT_EQ(hospitalLine[5], hospital) << text.toStdString();
        const QList<Money> feesLine = statementLine(text, QStringLiteral("Professional Fees Due"));
        EXPECT_EQ(feesLine.value(5), fees) << text.toStdString();
    }
}

// The discount follows the charges, whatever it discounted: a stay discounted, then a charge reversed
// or posted at another station. The stale discount would close the bill at the wrong amount;
// Discharge (Close Bill) tells the clerk to compute it again and closes nothing. Computed again, the
// save takes back every line of the one it replaces, a discount of doctors' fees alone (no discount
// line of its own) too, and the bill closes at the hand-worked amount, on the ledger and on paper.
TEST(SeniorDiscountScenario, AStaleDiscountIsComputedAgainBeforeTheBillCloses)
{
    using Step = std::function<void(SeniorDay &, const QString &)>;
    auto line = [](SeniorDay &day, const QString &id, const QString &values) {
        day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                               "Amount, DrCr, Lgrp, TransDate) values ('%1', '%2', '100362', %3, '2026-03-16 10:00:00')")
                    .arg(id.endsWith(QLatin1Char('B')) ? "O" : "I", id, values));
    };
    // Reversed under the charge's own slip, as Adjust Bill posts it.
    const Step twoUnitsBack = [&](SeniorDay &day, const QString &id) { line(day, id, QStringLiteral("'C900', 'PH', 'PH001', -2, -1515.80, 'D', 'H'")); };
    const Step laboratory = [&](SeniorDay &day, const QString &id) { line(day, id, QStringLiteral("'C910', 'LB', 'LB001', 1, 280, 'D', 'H'")); };
    const Step secondFee = [&](SeniorDay &day, const QString &id) {
        line(day, id, QStringLiteral("'C911', 'MD', '1005', 1, 500, 'P', 'F'"));
        line(day, id, QStringLiteral("'C911', 'VT', '1005', 1, 53.57, 'P', 'F'"));
    };
    struct Stale {
        const char *name;
        Place place;
        const char *idNum, *kind;
        Lines lines;
        Step change;
        const char *staleDue;  // what the stale discount would close the bill at
        const char *hospitalDue, *feesDue;
    };
    const Stale cases[] = {
        // A senior's visit, PH 7,579.00 (10 units) discounted (due 5,413.57), then 2 units reversed
        // (1,515.80). Computed again: 6,063.20 - VAT 649.63 - 20 % 1,082.71 = 4,330.86.
        {"senior out-patient, reversal after the discount", Place::OutPatientWindow, "281105B", "CF", Lines::Pharmacy, twoUnitsBack,
         "3897.77", "4330.86", "0"},
        // A senior's consultation alone: the discount is the doctor's share (FD 200.00), the VAT
        // exempted on his fee (107.14) and a CF line of 0.00: due 800.00. LB001 280.00 posted: the stale
        // discount would close at 1,080.00. Computed again: 280.00 - VAT 30.00 - 20 % 50.00 = 200.00,
        // and the fee 800.00: 1,000.00.
        {"senior's fee alone, then a laboratory line", Place::OutPatientWindow, "281107B", "CF", Lines::FeeAlone, laboratory, "1080",
         "200", "800"},
        // A second fee of 500.00 with its VAT 53.57: stale 1,353.57. Computed again: fees 1,500.00 less
        // 20 % (300.00), their VAT 160.71 exempted: 1,200.00.
        {"senior's fee alone, then a second fee", Place::OutPatientWindow, "281108B", "CF", Lines::FeeAlone, secondFee, "1353.57", "0",
         "1200"},
        // A PWD in-patient: the save of fees alone posts no PW line, only FD 200.00 and the VAT credit
        // 107.14; computed again it takes both back beside the new FD 300.00 and 160.71: 1,200.00, not
        // 892.86.
        {"PWD in-patient's fee alone, then a second fee", Place::InPatientWindow, "281109", "PW", Lines::FeeAlone, secondFee, "1353.57",
         "0", "1200"},
    };
    for (const Stale &t : cases) {
        SCOPED_TRACE(t.name);
        const Case c{t.name, t.place, t.idNum, t.kind, t.lines, "", "", ""};
        SeniorDay day;
        day.stay(c);
        const QString id = QString::fromLatin1(t.idNum);
        const bool inPatient = t.place == Place::InPatientWindow;
        if (inPatient)  // the nurse's discharge notice an admission closes after
            day.run(QStringLiteral("insert into Station..tbNurseDischargeNotice (IDNum, HospNum, NoticeDate, Status) "
                                   "values ('%1', '100362', '2026-03-16 09:30:00', 'C')").arg(id));
        stay::StayScreen *s = day.openScreen(c);
        ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
        day.discountInWindow(s, t.kind);
        ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        t.change(day, id);
        ASSERT_EQ(day.balance(id), money(t.staleDue));

        const char *billed = inPatient ? "select BillingDate from Patient_Data..tbPatient where IDNum = ?"
                                       : "select BillingDate from Patient_Data..tbOutPatient where IDNum = ?";
        QWidget *discharge = s->optionButton(inPatient ? 3 : 2);  // Discharge (Close Bill)
        testing_support::clickOn(discharge);
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The %1 discount was computed on other charges than the bill now holds. "
                                                          "Compute the discount again (Compute Discount) before closing the bill.")
                                               .arg(QLatin1String(t.kind) == QLatin1String("CF") ? "senior citizen" : "PWD"));
        EXPECT_TRUE(s->box(QStringLiteral("txtBillingDate"))->text().isEmpty());
        EXPECT_TRUE(day.db().execute(db::Statement(billed).arg(id)).value(0).isNull());

        day.discountInWindow(s, t.kind);
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        testing_support::clickOn(discharge);
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
        const Money hospital = money(t.hospitalDue), fees = money(t.feesDue);
        EXPECT_EQ(day.balance(id), hospital + fees);
        const core::StayAmounts ledger = core::stayAmounts(day.db(), id);
        EXPECT_EQ(ledger.hospital.due, hospital);
        EXPECT_EQ(ledger.professional.due, fees);

        // On paper: each part's amount due (a statement of fees alone has no hospital part).
        QString text;
        day.printNextViewer(text);
        DemoDay::pressStatement(s->tabs(), s->statementButton(4));
        ASSERT_TRUE(text.contains(QStringLiteral("SUMMARIZED STATEMENT OF ACCOUNT"))) << text.toStdString();
        EXPECT_EQ(statementLine(text, QStringLiteral("Hospital Bill Due")).value(5), hospital) << text.toStdString();
        EXPECT_EQ(statementLine(text, QStringLiteral("Professional Fees Due")).value(5), fees) << text.toStdString();
    }
}

} // namespace senior_discount

namespace senior_discount {

// A package's discount on the window and the printed form: a senior's visit on a package of 1,000.00
// (PH 1,100 charged inside it, its discount -100) and MS 50 outside it. The package's row shows 20 %
// of its VAT-exclusive price (1,000.00 - 107.14 = 892.86: 178.57), MS its 8.93 (50.00 - 5.36 = 44.64),
// the gross 1,050.00 and the discount 187.50, on the grid, on the ledger and on the discount form.
TEST(SeniorDiscountScenario, APackagesDiscountOnTheWindowAndTheForm)
{
    const Case t{"senior out-patient, package", Place::OutPatientWindow, "281106B", "CF", Lines::Pharmacy, "", "", ""};
    SeniorDay day;
    const QString id = QString::fromLatin1(t.idNum);
    day.run(QStringLiteral("insert into Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, AccountNum, SeniorCitizen) "
                           "values ('%1', '100362', '2026-03-16 08:00:00', '', 1)").arg(id));
    // The visit's package is recorded before its lines are posted, as the package window does.
    day.run(QStringLiteral("insert into Billing..tbPackage_Transaction (IDNum, PackageID, RevenueID, ItemID, Amount, RefNum, TransDate) "
                           "values ('%1', 'TPK1', 'PH', 'PH001', 1100, 'C7', '2026-03-16 08:30:00')").arg(id));
    day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, "
                           "PackageMarker, PackageID, TransDate) values "
                           "('O', '%1', '100362', 'C7', 'PH', 'PH001', 1100, 'D', 'H', '', '', '2026-03-16 08:30:00'), "
                           "('O', '%1', '100362', 'C8', 'EP', '', -100, 'D', 'H', 'PK', 'TPK1', '2026-03-16 08:30:00'), "
                           "('O', '%1', '100362', 'C9', 'MS', 'MS001', 50, 'D', 'H', '', '', '2026-03-16 08:30:00')").arg(id));
    stay::StayScreen *s = day.openScreen(t);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();

    QString charges, discount, packageRow, form;
    day.prompter.onDialog([&](QDialog &d) {
        auto &w = dynamic_cast<computations::frmDiscountComputation &>(d);
        w.show();
        EXPECT_TRUE(testing_support::activate(&w));
        testing_support::chooseInList(w.findChild<QComboBox *>(QStringLiteral("cmbDiscount")), QStringLiteral("CF"));
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdGo")));
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdCompute")));
        charges = w.findChild<QLineEdit *>(QStringLiteral("txtCharges"))->text();
        discount = w.findChild<QLineEdit *>(QStringLiteral("txtDiscount"))->text();
        auto *grid = w.findChild<ui::FlexGrid *>(QStringLiteral("grdSeniorDiscount"));
        for (int r = 1; r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == QLatin1String("PK"))
                packageRow = grid->TextMatrix(r, 6);
        day.printNextViewer(form);
        testing_support::clickOn(w.findChild<QPushButton *>(QStringLiteral("cmdPrintDiscount")));
        return int(QDialog::Accepted);
    });
    testing_support::clickOn(s->optionButton(0));  // Update Bill
    testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdDiscount")));
    testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdCancel")));
    EXPECT_EQ(charges, QStringLiteral("1,050.00"));
    EXPECT_EQ(discount, QStringLiteral("187.50"));
    EXPECT_EQ(packageRow, QStringLiteral("178.57"));
    EXPECT_EQ(day.balance(id), money("1050") - money("112.50") - money("187.50")) << "VAT 107.14 + 5.36 and the discount off";
    EXPECT_TRUE(form.contains(QStringLiteral("178.57"))) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("8.93"))) << form.toStdString();
    EXPECT_TRUE(form.contains(QStringLiteral("187.50"))) << "the form's total, not 8.93: " << form.toStdString();
}

} // namespace senior_discount

namespace senior_discount {

// What the discount was worked on decides the closing, nothing else: a senior's visit, PH 7,579.00
// discounted (5,413.57), then what happens to the bill before Discharge (Close Bill). A refund is
// no sale and a charge posted and reversed changes nothing: the bill closes. A company split or an
// HMO/Comp share saved on more than the bill now holds is refused with its message until it is
// saved again; then the bill closes at the hand-worked amount, on the ledger and on paper.
TEST(SeniorDiscountScenario, TheClosingFollowsWhatTheDiscountWasWorkedOn)
{
    using Step = std::function<void(SeniorDay &, const QString &)>;
    auto line = [](SeniorDay &day, const QString &id, const QString &values) {
        day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                               "Amount, DrCr, Lgrp, TransDate) values ('%1', '%2', '100362', %3, '2026-03-16 11:00:00')")
                    .arg(id.endsWith(QLatin1Char('B')) ? "O" : "I", id, values));
    };
    // C0001 takes the given amount of the hospital bill; the patient's own account the rest.
    auto split = [](SeniorDay &day, const QString &id, const char *company) {
        const Money share = money(company);
        const Money owed = day.balance(id);
        db::Statement s("Billing..sp_PARS_MultipleCompany ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
        s.arg(id).arg("").arg("C0001").arg("").arg("").arg("").arg("");
        s.num(owed - share).num(share).num(Money()).num(Money()).num(Money()).num(Money()).arg("E1001");
        s.num(owed - share).num(share).num(Money()).num(Money()).num(Money()).num(Money());
        s.num(Money()).num(Money()).num(Money()).num(Money()).num(Money()).num(Money());
        day.db().execute(s);
    };
    const Step refund = [&](SeniorDay &day, const QString &id) {
        line(day, id, QStringLiteral("'0045901', 'DP', '', 1, 6000, 'C', 'S'"));
        // The voucher under the next number of its series.
        const QString number = [&] {
            const core::UngatedWrite setUp(day.db(), core::Ungated::SetUp);
            return core::TakeRefundVoucherNumber(day.db());
        }();
        day.run(QStringLiteral("insert into Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate) "
                               "values ('%2', '%1', '100362', 586.43, 'A', '2026-03-16 11:00:00')").arg(id, number));
        line(day, id, QStringLiteral("'%1', 'RV', '', 1, 586.43, 'D', 'H'").arg(number));
        if (!id.endsWith(QLatin1Char('B')))  // the nurse's discharge notice an admission closes after
            day.run(QStringLiteral("insert into Station..tbNurseDischargeNotice (IDNum, HospNum, NoticeDate, Status) "
                                   "values ('%1', '100362', '2026-03-16 11:30:00', 'C')").arg(id));
    };
    struct Closing {
        const char *name;
        Place place;
        const char *idNum;
        Step before, after;  // before the discount is saved, and after it
        const char *refusal;  // empty: the bill closes at once
        Step mend;
        const char *hospitalDue;
    };
    const Closing cases[] = {
        // A deposit of 6,000.00 leaves 586.43 to give back; the refund voucher posts RV 586.43. Not
        // discounted again (not -167.55): the charges did not change, the bill closes at 0.00.
        {"refund of a deposit's excess", Place::InPatientWindow, "281201", nullptr, refund, "", nullptr, "0"},
        {"refund of a deposit's excess, out-patient", Place::OutPatientWindow, "281205B", nullptr, refund, "", nullptr, "0"},
        // LB001 280.00 posted and reversed under one slip, and a doctor's fee line of 0.00: what the
        // discount is worked on stands as it was.
        {"a charge posted and reversed, a fee of nothing", Place::OutPatientWindow, "281202B", nullptr,
         [&](SeniorDay &day, const QString &id) {
             line(day, id, QStringLiteral("'C901', 'LB', 'LB001', 1, 280, 'D', 'H'"));
             line(day, id, QStringLiteral("'C901', 'LB', 'LB001', -1, -280, 'D', 'H'"));
             line(day, id, QStringLiteral("'C902', 'MD', '1005', 1, 0, 'P', 'F'"));
         },
         "", nullptr, "5413.57"},
        // C0001 given 6,000.00 of 7,579.00 before the discount: after it the bill holds 5,413.57 and
        // the patient's own share would be -586.43. Saved again at 5,000.00, the bill closes.
        {"a split saved before the discount", Place::OutPatientWindow, "281203B", [&](SeniorDay &day, const QString &id) { split(day, id, "6000"); }, nullptr,
         "The companies' split of this bill (6,000.00) is more than the bill now holds (5,413.57 before payments). "
         "Save the split again (Multiple Company) before closing the bill.",
         [&](SeniorDay &day, const QString &id) { split(day, id, "5000"); }, "5413.57"},
        // LB001 280.00 posted, an HMO share of it saved, then the charge reversed under its slip: the
        // discount stands (the pair nets to nothing), the share is above what LB charged until the
        // shares are saved again.
        {"an HMO share left above its department", Place::OutPatientWindow, "281204B", nullptr,
         [&](SeniorDay &day, const QString &id) {
             line(day, id, QStringLiteral("'C903', 'LB', 'LB001', 1, 280, 'D', 'H'"));
             day.run(QStringLiteral("insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, PrimaryAmount, TransDate) "
                                    "values ('%1', 'LB', 'LB001', 'C0001', 280, '2026-03-16 11:00:00')").arg(id));
             line(day, id, QStringLiteral("'C903', 'LB', 'LB001', -1, -280, 'D', 'H'"));
         },
         "The HMO/Comp share of department LB (280.00) is more than what the discount and PhilHealth leave of its charges (0.00). "
         "Save the HMO/Comp shares again before closing the bill.",
         [&](SeniorDay &day, const QString &id) { day.run(QStringLiteral("delete from Billing..tbBillHMOCharges where IDNum = '%1'").arg(id)); },
         "5413.57"},
    };
    for (const Closing &t : cases) {
        SCOPED_TRACE(t.name);
        const Case c{t.name, t.place, t.idNum, "CF", Lines::Pharmacy, "812.04", "", ""};
        SeniorDay day;
        day.stay(c);
        const QString id = QString::fromLatin1(t.idNum);
        if (t.before)
            t.before(day, id);
        stay::StayScreen *s = day.openScreen(c);
        ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
        EXPECT_EQ(day.discountInWindow(s, c.kind), QStringLiteral("812.04"));
        ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        if (t.after)
            t.after(day, id);
        for (const char *listing : {"Billing..spBilling_SearchItemsForDiscount ?, '', 'CF'", "Billing..sp_BILLING_SeniorDiscount ?, 'CF', 0"})
            for (db::Recordset rs = day.db().execute(db::Statement(listing).arg(id)); !rs.eof(); rs.moveNext())
                EXPECT_NE(rs.text(QStringLiteral("RevenueID")), QStringLiteral("RV")) << listing << ": a refund is not discounted";

        QWidget *discharge = s->optionButton(t.place == Place::InPatientWindow ? 3 : 2);  // Discharge (Close Bill)
        testing_support::clickOn(discharge);
        if (*t.refusal) {
            EXPECT_EQ(day.prompter.lastText(), QString::fromLatin1(t.refusal));
            EXPECT_TRUE(day.db().execute(db::Statement("select BillingDate from Patient_Data..tbOutPatient where IDNum = ?").arg(id)).value(0).isNull());
            t.mend(day, id);
            testing_support::clickOn(discharge);
        }
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
        const Money due = money(t.hospitalDue);
        EXPECT_EQ(day.balance(id), due);
        EXPECT_EQ(core::stayAmounts(day.db(), id).hospital.due, due);

        QString text;
        day.printNextViewer(text);
        DemoDay::pressStatement(s->tabs(), s->statementButton(4));
        const QList<Money> hospitalLine = statementLine(text, QStringLiteral("Hospital Bill Due"));
        ASSERT_EQ(hospitalLine.size(), 6) << text.toStdString();
        EXPECT_EQ(hospitalLine[5], due) << text.toStdString();
    }
}

} // namespace senior_discount

namespace senior_discount {

// One peso is paid once, in the law's order: the discount and its VAT exemption, then PhilHealth (its
// estimate), then the HMO on what is left of each department. A senior's admission charged to an HMO
// (PhilCare, H0004): PH006 x 100 (1,000.00), LB006 850.00 and room and board 1,500.00. The clerk gives
// the pharmacy all it has left as the HMO's share before PhilHealth is estimated; the estimate then
// covers the drugs whole: the statement prints none of that share, the bill does not close, and the
// Departmental window refuses the share again and takes what PhilHealth leaves of room and board.
TEST(SeniorDiscountScenario, PhilHealthAndTheHMOPayEachPesoOnce)
{
    struct Row {
        const char *name, *idNum;
        bool discount;
        const char *due;                // the bill before PhilHealth
        const char *pharmacyDiscount;   // the pharmacy's discount with its VAT exemption, as the window shows it
        const char *pharmacyLeft;       // what the discount leaves of the pharmacy: the share the clerk gives it
        const char *philHealth;         // the estimate: drugs + laboratory + room and board
        const char *roomPhilHealth;     // room and board's part of it (the window's ceiling)
        const char *roomLeft;           // what PhilHealth leaves of room and board: the HMO's share of it
        const char *dueBeforeShares;    // With Estimated PHIC with the pharmacy's share held to nothing
    };
    const Row rows[] = {
        // PH 1,000.00 - VAT 107.14 - 20 % 178.57 = 714.29; LB 850.00 - 91.07 - 151.79 = 607.14; RB
        // 1,500.00 - 160.71 - 267.86 = 1,071.43: 2,392.86. PhilHealth takes the drugs' 714.29 and the
        // laboratory's 607.14 whole and 600.00 of room and board: 1,921.43. The patient owes 471.43
        // (not the 350.00 credit a share of 821.43 on the drugs printed), which the HMO then takes.
        {"senior citizen", "281301", true, "2392.86", "285.71", "714.29", "1921.43", "600.00", "471.43", "471.43"},
        // No discount: PhilHealth 1,000.00 + 850.00 + 600.00 = 2,450.00 of 3,350.00; the patient owes
        // 900.00 (not 100.00 below nothing with a share of 1,000.00 on the drugs).
        {"no discount", "281302", false, "3350", "0.00", "1000.00", "2450", "600.00", "900.00", "900"},
    };
    for (const Row &t : rows) {
        SCOPED_TRACE(t.name);
        SeniorDay day;
        const QString id = QString::fromLatin1(t.idNum);
        day.hmoStay(id, t.discount);
        day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                               "DrCr, Lgrp, TransDate) values "
                               "('I', '%1', '100362', 'C920', 'PH', 'PH006', 100, 1000, 'D', 'H', '2026-03-15 10:00:00'), "
                               "('I', '%1', '100362', 'C920', 'LB', 'LB006', 1, 850, 'D', 'H', '2026-03-15 10:00:00'), "
                               "('I', '%1', '100362', 'C921', 'RB', '', 1, 1500, 'D', 'H', '2026-03-15 10:00:00')").arg(id));
        const Case c{t.name, Place::InPatientWindow, t.idNum, "CF", Lines::Pharmacy, "", "", ""};
        stay::StayScreen *s = day.openScreen(c);
        ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
        if (t.discount) {
            day.discountInWindow(s, "CF");
            ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        }
        ASSERT_EQ(day.balance(id), money(t.due));

        // The Departmental window (the Company button's HMO menu), on the rows of the pharmacy and
        // of room and board.
        auto departmental = [&](const std::function<void(breakdowns::ShareBreakdown &, grid::ctlGrid *, int, int)> &work) {
            day.prompter.onDialog([&](QDialog &d) {
                auto &w = dynamic_cast<breakdowns::ShareBreakdown &>(d);
                w.show();
                EXPECT_TRUE(testing_support::activate(&w));
                grid::ctlGrid *g = w.grdHospCharges;
                int pharmacy = -1, room = -1;
                for (int r = 1; r < g->Rows(); ++r) {
                    if (g->GetText(r, 0) == QLatin1String("PH"))
                        pharmacy = r;
                    if (g->GetText(r, 0) == QLatin1String("RB"))
                        room = r;
                }
                EXPECT_GT(pharmacy, 0);
                EXPECT_GT(room, 0);
                if (pharmacy > 0 && room > 0)
                    work(w, g, pharmacy, room);
                return w.result();
            });
            DemoDay::pressStatement(s->tabs(), s->statementButton(8), QStringLiteral("Departmental"));
        };
        // The clerk clicks the row's HMO/Comp cell and types the share with one Enter.
        auto typeShare = [&](grid::ctlGrid *g, int row, const QString &amount) {
            testing_support::clickCell(g->grid(), row, 5);
            testing_support::typeLine(amount);
        };
        auto save = [&](breakdowns::ShareBreakdown &w) {
            day.prompter.answer(ui::Answer::No);  // not a bill of several companies
            testing_support::clickOn(w.optOptions.at(0));
        };

        // Before PhilHealth the pharmacy's discount, its VAT exemption with it, leaves it its share.
        departmental([&](breakdowns::ShareBreakdown &w, grid::ctlGrid *g, int pharmacy, int) {
            EXPECT_EQ(g->GetText(pharmacy, 3), QString::fromLatin1(t.pharmacyDiscount));
            EXPECT_EQ(g->GetText(pharmacy, 6), QString::fromLatin1(t.pharmacyLeft));
            typeShare(g, pharmacy, QString::fromLatin1(t.pharmacyLeft));
            save(w);
        });
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));

        // PhilHealth's estimate covers the drugs whole: the statement holds the pharmacy's share to
        // nothing, and the patient owes what PhilHealth leaves.
        QString printed = day.printedWithEstimate(s);
        EXPECT_EQ(statementLine(printed, QStringLiteral("PHARMACY")).value(3), Money()) << printed.toStdString();
        QList<Money> total = statementLine(printed, QStringLiteral("TOTAL "));
        ASSERT_EQ(total.size(), 6) << printed.toStdString();
        EXPECT_EQ(total[2], money(t.philHealth));
        EXPECT_EQ(total[3], Money());
        EXPECT_EQ(total[5], money(t.dueBeforeShares)) << printed.toStdString();

        // The closing meets the share saved on what PhilHealth now pays.
        QWidget *discharge = s->optionButton(3);  // Discharge (Close Bill)
        testing_support::clickOn(discharge);
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The HMO/Comp share of department PH (%1) is more than what the discount and "
                                                          "PhilHealth leave of its charges (0.00). Save the HMO/Comp shares again before "
                                                          "closing the bill.")
                                               .arg(core::regionalAmount(money(t.pharmacyLeft))));
        EXPECT_TRUE(day.db().execute(db::Statement("select BillingDate from Patient_Data..tbPatient where IDNum = ?").arg(id)).value(0).isNull());

        // The window shows each line's PhilHealth: nothing is left of the drugs, and the share the clerk
        // types there again is refused; refused, the entry stays open on it and the clerk types over it.
        auto typeOver = [](const QString &amount) {
            testing_support::press(Qt::Key_Home);
            testing_support::press(Qt::Key_End, Qt::ShiftModifier);
            testing_support::typeLine(amount);
        };
        departmental([&](breakdowns::ShareBreakdown &w, grid::ctlGrid *g, int pharmacy, int room) {
            EXPECT_EQ(g->GetText(pharmacy, 4), QString::fromLatin1(t.pharmacyLeft));
            EXPECT_EQ(g->GetText(pharmacy, 6), QStringLiteral("0.00"));
            EXPECT_EQ(g->GetText(room, 4), QString::fromLatin1(t.roomPhilHealth));
            EXPECT_EQ(g->GetText(room, 6), QString::fromLatin1(t.roomLeft));
            typeShare(g, pharmacy, QString::fromLatin1(t.pharmacyLeft));
            EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The share cannot be more than what is left of the line (0.00)."));
            typeOver(QStringLiteral("0"));
            EXPECT_FALSE(g->findChild<QLineEdit *>(QStringLiteral("txtEntry"))->isVisible() && g->Row() == pharmacy) << "taken";
            EXPECT_EQ(g->GetText(pharmacy, 5), QStringLiteral("0.00"));
            save(w);
        });
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));
        // The rest of room and board is the HMO's; a centavo more is refused.
        departmental([&](breakdowns::ShareBreakdown &w, grid::ctlGrid *g, int, int room) {
            typeShare(g, room, (money(t.roomLeft) + money("0.01")).toString(2));
            EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The share cannot be more than what is left of the line (%1).")
                                                   .arg(core::regionalAmount(money(t.roomLeft))));
            typeOver(QString::fromLatin1(t.roomLeft));
            EXPECT_EQ(g->GetText(room, 5), core::regionalAmount(money(t.roomLeft)));
            EXPECT_EQ(g->GetText(room, 6), QStringLiteral("0.00"));
            save(w);
        });
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));

        printed = day.printedWithEstimate(s);
        EXPECT_EQ(statementLine(printed, QStringLiteral("ROOM AND BOARD")).value(3), money(t.roomLeft)) << printed.toStdString();
        EXPECT_EQ(statementLine(printed, QStringLiteral("PHARMACY")).value(3), Money()) << printed.toStdString();
        total = statementLine(printed, QStringLiteral("TOTAL "));
        ASSERT_EQ(total.size(), 6) << printed.toStdString();
        EXPECT_EQ(total[2], money(t.philHealth));
        EXPECT_EQ(total[3], money(t.roomLeft));
        EXPECT_EQ(total[5], Money()) << printed.toStdString();

        testing_support::clickOn(discharge);
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
        EXPECT_EQ(day.balance(id), money(t.due)) << "shares and an estimate are no ledger lines";
        EXPECT_EQ(Money::fromVariant(day.db().execute(db::Statement("select sum(Owed) from Billing..vwBillHMOShares where IDNum = ?").arg(id)).value(0)),
                  money(t.roomLeft));
    }
}

// Shares saved with a split among the bill's accounts while the senior's discount is stale (half the
// drugs taken back after it was saved): the Departmental window says why in the closing's words
// before anything is written, and saves once the discount is computed again.
TEST(SeniorDiscountScenario, ASplitOfTheSharesWaitsForAStaleDiscount)
{
    SeniorDay day;
    const QString id = QStringLiteral("281305");
    day.hmoStay(id, true);
    day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                           "DrCr, Lgrp, TransDate) values "
                           "('I', '%1', '100362', 'C920', 'PH', 'PH006', 100, 1000, 'D', 'H', '2026-03-15 10:00:00'), "
                           "('I', '%1', '100362', 'C921', 'RB', '', 1, 1500, 'D', 'H', '2026-03-15 10:00:00')").arg(id));
    const Case c{"split on a stale discount", Place::InPatientWindow, "281305", "CF", Lines::Pharmacy, "", "", ""};
    stay::StayScreen *s = day.openScreen(c);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    day.discountInWindow(s, "CF");
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                           "DrCr, Lgrp, TransDate) values ('I', '%1', '100362', 'C920', 'PH', 'PH006', -50, -500, 'D', 'H', "
                           "'2026-03-16 10:00:00')").arg(id));
    const auto splits = [&day, &id] {
        return day.db().execute(db::Statement("select count(*) from Billing..tbParsMultipleCompanyMaster where IDNum = ?").arg(id)).value(0).toInt();
    };
    // The clerk saves the shares as a split: several companies, partitioned at once.
    const auto saveSplit = [&](bool cancelAfter) {
        day.prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<breakdowns::ShareBreakdown &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            day.prompter.answer(ui::Answer::Yes);  // several companies
            day.prompter.answer(ui::Answer::Yes);  // partition directly
            testing_support::clickOn(w.optOptions.at(0));
            if (cancelAfter) {
                EXPECT_TRUE(w.isVisible());
                testing_support::clickOn(w.optOptions.at(1));  // Cancel
            }
            return w.result();
        });
        DemoDay::pressStatement(s->tabs(), s->statementButton(8), QStringLiteral("Departmental"));
    };
    day.prompter.messages.clear();
    saveSplit(true);
    // The split is refused, and so is the statement the button prints after the window.
    QStringList told;
    for (const ui::Message &m : day.prompter.messages)
        told << m.text;
    const QString stale = QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                         "Compute the discount again (Compute Discount) before ");
    EXPECT_TRUE(told.contains(stale + QStringLiteral("dividing the bill among its accounts."))) << told.join('|').toStdString();
    EXPECT_EQ(day.prompter.lastText(), stale + QStringLiteral("printing the statement."));
    EXPECT_EQ(splits(), 0);

    ASSERT_TRUE(testing_support::activate(s));
    day.discountInWindow(s, "CF");
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    saveSplit(false);
    EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));
    EXPECT_EQ(splits(), 1);
}

} // namespace senior_discount

namespace senior_discount {

// A doctor's PhilHealth estimate follows his fee as the hospital's categories follow theirs. Demo
// admission 260310: its estimate saved (room and board 9,000.00, drugs 6,600.00, laboratory and others
// 975.00, operating room 8,000.00, doctor 1010 3,000.00) and its HMO/Comp shares stored (C0002: room
// and board 5,000.00, pharmacy 1,500.00, operating room 2,000.00, doctor 1010 1,000.00; the second HMO
// H0002: room and board 3,000.00). Doctor 1010's fee is reversed as Adjust Bill reverses it (MD
// -8,000.00 and its VAT -857.14): the bill is 159,000.00; PhilHealth pays 24,575.00 (not 3,000.00 more
// on a fee of nothing), the HMO 8,500.00 (nothing of the fee) and the second HMO 3,000.00: the patient
// owes 122,925.00.
TEST(SeniorDiscountScenario, ADoctorsEstimateFollowsHisFee)
{
    SeniorDay day;
    const QString id = QStringLiteral("260310");
    stay::StayScreen *s = day.openScreen(Case{"260310", Place::InPatientWindow, "260310", "", Lines::Pharmacy, "", "", ""});
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                           "DrCr, Lgrp, TransDate) values "
                           "('I', '260310', '100264', '', 'MD', '1010', 1, -8000, 'P', 'F', '2026-03-16 10:00:00'), "
                           "('I', '260310', '100264', '', 'VT', '1010', 1, -857.14, 'P', 'F', '2026-03-16 10:00:00')"));
    ASSERT_EQ(day.balance(id), money("159000"));

    // The window shows the bill as it stands: each category's actual charges the ledger's, its benefit
    // the saved one within them, the patient the rest; doctor 1010 neither a fee nor a benefit.
    const QString printed = day.printedWithEstimate(s, [&](computations::frmMedComputation &w) {
        checkEstimateWindowAgainstLedger(day, w, id);
        auto *doctors = w.findChild<computations::GridEntry *>(QStringLiteral("geDoctor"));
        bool seen = false;
        for (int r = 1; r < doctors->Rows(); ++r)
            if (doctors->GetText(r, 0) == QLatin1String("1010")) {
                seen = true;
                EXPECT_EQ(computations::leadingAmount(doctors->GetText(r, 2)), Money());
                EXPECT_EQ(computations::leadingAmount(doctors->GetText(r, 3)), Money()) << "not the 3,000.00 saved";
            }
        EXPECT_TRUE(seen);
        auto *categories = w.findChild<computations::GridEntry *>(QStringLiteral("geCompute"));
        EXPECT_EQ(categories->GetText(5, 1), QStringLiteral("158600.00"));
        EXPECT_EQ(categories->GetText(5, 2), QStringLiteral("24575.00"));
        EXPECT_EQ(categories->GetText(5, 3), QStringLiteral("134025.00"));
    });
    EXPECT_EQ(statementLine(printed, QStringLiteral("PHILHEALTH (ESTIMATED) PF")).value(2), Money()) << printed.toStdString();
    const QList<Money> total = statementLine(printed, QStringLiteral("TOTAL "));
    ASSERT_EQ(total.size(), 6) << printed.toStdString();
    EXPECT_EQ(total[2], money("24575"));
    EXPECT_EQ(total[3], money("11500"));
    EXPECT_EQ(total[5], money("122925")) << printed.toStdString();
    EXPECT_EQ(total[5], day.balance(id) - money("24575") - Money::fromVariant(day.db().execute(
                            db::Statement("select sum(Owed) from Billing..vwBillHMOShares where IDNum = ?").arg(id)).value(0)));
    // The saved row keeps what the clerk estimated; it is read within the fee.
    EXPECT_EQ(Money::fromVariant(day.db().execute(db::Statement("select Benefit from Medicare..tbMedPHICEstimate where IDNum = ? "
                                                                "and BenefitGroup = 'PF' and DoctorID = '1010'").arg(id)).value(0)),
              money("3000"));
}

} // namespace senior_discount

namespace senior_discount {

// The PhilHealth window shows the bill as it stands. An in-patient without a discount (290106): PH006 x
// 100 (1,000.00), LB006 850.00 and room and board 1,500.00; the estimate saved (drugs 1,000.00 and
// laboratory 850.00 whole, room and board 600.00 of 1,500.00: the patient 900.00). Then room and board
// 500.00 and PH006 x 10 (100.00) are posted: reopened, the window shows room and board 2,000.00 /
// 600.00 / 1,400.00, drugs 1,100.00 / 1,000.00 / 100.00 and TOTAL 3,950.00 / 2,450.00 / 1,500.00
// (not the 900.00 saved), stores that, and the statement owes 1,500.00.
TEST(SeniorDiscountScenario, ThePhilHealthWindowShowsTheBillAsItStands)
{
    SeniorDay day;
    const QString id = QStringLiteral("290106");
    auto post = [&](const char *values) {
        day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                               "DrCr, Lgrp, TransDate) values %1").arg(QString::fromLatin1(values)).replace(QStringLiteral("@"), id));
    };
    day.run(QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) "
                           "values ('%1', '100362', '2026-03-15 09:00:00', '305', '')").arg(id));
    day.run(QStringLiteral("insert into Patient_Data..tbPatient2 (IDNum, SeniorCitizen, PWD) values ('%1', 0, 0)").arg(id));
    post("('I', '@', '100362', 'C920', 'PH', 'PH006', 100, 1000, 'D', 'H', '2026-03-15 10:00:00'), "
         "('I', '@', '100362', 'C920', 'LB', 'LB006', 1, 850, 'D', 'H', '2026-03-15 10:00:00'), "
         "('I', '@', '100362', 'C921', 'RB', '', 1, 1500, 'D', 'H', '2026-03-15 10:00:00')");
    stay::StayScreen *s = day.openScreen(Case{"290106", Place::InPatientWindow, "290106", "", Lines::Pharmacy, "", "", ""});
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    QString printed = day.printedWithEstimate(s);
    QList<Money> total = statementLine(printed, QStringLiteral("TOTAL "));
    ASSERT_EQ(total.size(), 6) << printed.toStdString();
    EXPECT_EQ(total[2], money("2450"));
    EXPECT_EQ(total[5], money("900"));

    post("('I', '@', '100362', 'C922', 'RB', '', 1, 500, 'D', 'H', '2026-03-16 08:00:00'), "
         "('I', '@', '100362', 'C922', 'PH', 'PH006', 10, 100, 'D', 'H', '2026-03-16 08:00:00')");
    printed = day.printedWithEstimate(s, [&](computations::frmMedComputation &w) {
        checkEstimateWindowAgainstLedger(day, w, id);
        auto *g = w.findChild<computations::GridEntry *>(QStringLiteral("geCompute"));
        const QStringList rows[] = {{"2000.00", "600.00", "1400.00"}, {"1100.00", "1000.00", "100.00"}, {"850.00", "850.00", "0.00"},
                                    {"3950.00", "2450.00", "1500.00"}};
        for (int r : {1, 2, 3, 5})
            EXPECT_EQ(QStringList({g->GetText(r, 1), g->GetText(r, 2), g->GetText(r, 3)}), rows[r == 5 ? 3 : r - 1]) << r;
    });
    QStringList stored;
    for (db::Recordset rs = day.db().execute(db::Statement("select BenefitGroup, ActualCharges, Benefit, PatientShare from Medicare..tbMedPHICEstimate "
                                                           "where IDNum = ? and BenefitGroup in ('RB', 'DM') order by BenefitGroup").arg(id));
         !rs.eof(); rs.moveNext())
        stored << rs.text(QStringLiteral("BenefitGroup")) + " " + rs.money(QStringLiteral("ActualCharges")).toPlainString() + " "
                      + rs.money(QStringLiteral("Benefit")).toPlainString() + " " + rs.money(QStringLiteral("PatientShare")).toPlainString();
    EXPECT_EQ(stored, QStringList({"DM 1100 1000 100", "RB 2000 600 1400"}));
    total = statementLine(printed, QStringLiteral("TOTAL "));
    ASSERT_EQ(total.size(), 6) << printed.toStdString();
    EXPECT_EQ(total[0], money("3950"));
    EXPECT_EQ(total[2], money("2450"));
    EXPECT_EQ(total[5], money("1500")) << printed.toStdString();
    EXPECT_EQ(total[5], day.balance(id) - money("2450"));
}

// A VAT exemption is taken back where the program says, and a senior's discount follows it. A senior
// in-patient (290115) with PH001 1,680.00 whose VAT (180.00) the VAT-exempt window exempted; the
// discount computed after it exempts no VAT again and takes 20 % of 1,500.00: due 1,200.00. Adjust
// Bill takes the code VE, offers the exemption, refuses more than it holds and takes it back
// (1,380.00): the discount is stale and the bill does not close. Computed again, the discount exempts
// the VAT itself: the bill closes at 1,200.00 (not 1,380.00), on the ledger and on paper.
TEST(SeniorDiscountScenario, AVatExemptionIsTakenBackThroughAdjustBillAndTheDiscountFollows)
{
    SeniorDay day;
    const QString id = QStringLiteral("290115");
    day.run(QStringLiteral("insert into Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) "
                           "values ('%1', '100362', '2026-03-15 09:00:00', '305', '')").arg(id));
    day.run(QStringLiteral("insert into Patient_Data..tbPatient2 (IDNum, SeniorCitizen, PWD) values ('%1', 1, 0)").arg(id));
    day.run(QStringLiteral("insert into Station..tbNurseDischargeNotice (IDNum, HospNum, NoticeDate, Status) "
                           "values ('%1', '100362', '2026-03-16 09:30:00', 'C')").arg(id));
    day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                           "DrCr, Lgrp, TransDate) values ('I', '%1', '100362', 'C930', 'PH', 'PH001', 1, 1680, 'D', 'H', '2026-03-15 10:00:00')")
                .arg(id));
    day.run(QStringLiteral("Billing..Billing_SaveVatExempt '%1', 180, 'E1001'").arg(id));
    const Case c{"290115", Place::InPatientWindow, "290115", "CF", Lines::Pharmacy, "", "", ""};
    stay::StayScreen *s = day.openScreen(c);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    day.discountInWindow(s, "CF");
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    ASSERT_EQ(day.balance(id), money("1200"));

    // Adjust Bill: the code VE, the exemption picked from what stands, its amount typed.
    testing_support::clickOn(s->optionButton(1));
    ASSERT_EQ(s->EntryMode, QStringLiteral("ADJUST BILL"));
    int offered = 0;
    day.prompter.onDialog([&](QDialog &d) {
        auto &posted = dynamic_cast<lookup::frmChargeSearcher &>(d);
        posted.show();
        EXPECT_TRUE(testing_support::activate(&posted));
        offered = posted.list()->Rows() - 1;
        testing_support::clickCell(posted.list(), 1, 0);
        testing_support::press(Qt::Key_Return);
        return posted.result();
    });
    auto *entry = s->box(QStringLiteral("txtRevenueEntry"));
    DemoDay::typeEntry(entry, QStringLiteral("VE"));
    EXPECT_EQ(offered, 1);
    auto *inPatient = qobject_cast<inpatient::frmInPatient *>(s);
    ASSERT_TRUE(inPatient);
    ui::FlexGrid *grid = inPatient->entryGrid();
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("VE"));
    EXPECT_EQ(grid->TextMatrix(1, 3), QStringLiteral("VATEXEMPT"));
    EXPECT_EQ(amountOf(grid->TextMatrix(1, 7)), money("180"));
    testing_support::press(Qt::Key_A, Qt::ControlModifier);
    DemoDay::typeEntry(entry, QStringLiteral("180.01"));
    EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    testing_support::press(Qt::Key_A, Qt::ControlModifier);
    DemoDay::typeEntry(entry, QStringLiteral("180"));
    testing_support::clickOn(s->control<QPushButton>(QStringLiteral("cmdUpdateBill")));
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    EXPECT_EQ(day.balance(id), money("1380"));
    EXPECT_TRUE(day.db().execute(db::Statement("Billing..Billing_CheckVatExemptCharge ?").arg(id)).eof()) << "no exemption stands";

    // The discount was worked beside the exemption: the bill does not close on it.
    QWidget *discharge = s->optionButton(3);
    testing_support::clickOn(discharge);
    EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                                      "Compute the discount again (Compute Discount) before closing the bill."));
    EXPECT_TRUE(day.db().execute(db::Statement("select BillingDate from Patient_Data..tbPatient where IDNum = ?").arg(id)).value(0).isNull());

    day.discountInWindow(s, "CF");
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    testing_support::clickOn(discharge);
    EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    EXPECT_EQ(day.balance(id), money("1200"));
    QString text;
    day.printNextViewer(text);
    DemoDay::pressStatement(s->tabs(), s->statementButton(4));
    EXPECT_EQ(statementLine(text, QStringLiteral("Hospital Bill Due")).value(5), money("1200")) << text.toStdString();
}

// A package deal is one sale in the law's order. Patient 100362 under H0004: LB001 280.00, LB006,
// XR001 350.00 and RB 1,500.00; package PKG004 (6,500.00) counting the three items, with its own
// lines PK 1,300.00 and EP (the deal's price less its items and PK): a bill of 8,000.00. The
// senior's discount takes the package at its price (VAT 696.43, 20 % 1,160.71) and room and board
// (160.71, 267.86): 5,714.29. PhilHealth's estimate: room and board 600.00, the laboratory and
// others' benefit 3,200.00 (on the package's items). What is left is the HMO's: room and board
// 1,500.00 - 428.57 - 600.00 = 471.43, the package 6,500.00 - 1,857.14 - 3,200.00 = 1,442.86, once,
// however its lines carry the discount, PhilHealth or the deal's negative line. Without a discount
// the package leaves 3,300.00 and room and board 900.00.
TEST(SeniorDiscountScenario, APackageDealIsPaidOnceByTheDiscountPhilHealthAndTheHMO)
{
    struct Row {
        const char *name, *idNum;
        bool discount;
        const char *lipidQuantity, *lipid, *excessOfDeal;  // LB006 as charged; EP
        const char *due;            // the bill after the discount
        const char *discountTotal;  // the statement's discount column (VAT exemption included)
        const char *left;           // what PhilHealth leaves: the HMO's
        const char *packageLeft;    // of it, the package's
        const char *roomLeft;       // and room and board's
        const char *lipidRoom;      // what the package leaves on the laboratory's line (LB) after PhilHealth
        const char *labGroupLeft;   // and on the laboratory's and the x-ray's (LAB/X-RAY/OTHERS)
    };
    const Row rows[] = {
        {"senior, items below the deal", "281311", true, "1", "850", "3720", "5714.29", "2285.71", "1914.29", "1442.86", "471.43", "0", "0"},
        // LB006 x 8 (6,800.00): the items cost 7,430.00, the deal's line is -2,230.00, the bill the same.
        {"senior, items above the deal", "281312", true, "8", "6800", "-2230", "5714.29", "2285.71", "1914.29", "1442.86", "471.43",
         "1092.86", "1442.86"},
        {"no discount", "281313", false, "1", "850", "3720", "8000", "0", "4200", "3300", "900", "0", "0"},
    };
    for (const Row &t : rows) {
        SCOPED_TRACE(t.name);
        SeniorDay day;
        const QString id = QString::fromLatin1(t.idNum);
        day.hmoStay(id, t.discount, QStringLiteral("PKG004"));
        // The package's items are recorded with the charges it counts, as the package window does.
        day.run(QStringLiteral("insert into Billing..tbPackage_Transaction (IDNum, PackageID, RevenueID, ItemID, Amount, RefNum, TransDate) "
                               "values ('%1', 'PKG004', 'LB', 'LB001', 280, 'C940', '2026-03-15 10:00:00'), "
                               "('%1', 'PKG004', 'LB', 'LB006', %2, 'C940', '2026-03-15 10:00:00'), "
                               "('%1', 'PKG004', 'XR', 'XR001', 350, 'C940', '2026-03-15 10:00:00')").arg(id, QLatin1String(t.lipid)));
        day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                               "DrCr, Lgrp, PackageMarker, PackageID, TransDate) values "
                               "('I', '%1', '100362', 'C940', 'LB', 'LB001', 1, 280, 'D', 'H', '', '', '2026-03-15 10:00:00'), "
                               "('I', '%1', '100362', 'C940', 'LB', 'LB006', %2, %3, 'D', 'H', '', '', '2026-03-15 10:00:00'), "
                               "('I', '%1', '100362', 'C940', 'XR', 'XR001', 1, 350, 'D', 'H', '', '', '2026-03-15 10:00:00'), "
                               "('I', '%1', '100362', 'C941', 'RB', '', 1, 1500, 'D', 'H', '', '', '2026-03-15 10:00:00'), "
                               "('I', '%1', '100362', 'C942', 'PK', '', 1, 1300, 'D', 'H', 'PK', 'PKG004', '2026-03-15 10:00:00'), "
                               "('I', '%1', '100362', 'C942', 'EP', '', 1, %4, 'D', 'H', 'PK', 'PKG004', '2026-03-15 10:00:00')")
                    .arg(id, QLatin1String(t.lipidQuantity), QLatin1String(t.lipid), QLatin1String(t.excessOfDeal)));
        ASSERT_EQ(day.balance(id), money("8000"));
        const Case c{t.name, Place::InPatientWindow, t.idNum, "CF", Lines::Pharmacy, "", "", ""};
        stay::StayScreen *s = day.openScreen(c);
        ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
        if (t.discount) {
            day.discountInWindow(s, "CF");
            ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        }
        ASSERT_EQ(day.balance(id), money(t.due));
        // Before PhilHealth the laboratory's items are the HMO's (1,130.00 within what the discount
        // leaves of the package).
        day.run(QStringLiteral("insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, PrimaryAmount, TransDate) "
                               "values ('%1', 'LB', '', 'H0004', 1130, '2026-03-16 09:00:00')").arg(id));

        // The estimate saved: PhilHealth takes the package's items; the share saved before is read
        // within what is left, and the patient owes the rest.
        QString printed = day.printedWithEstimate(s);
        QList<Money> total = statementLine(printed, QStringLiteral("TOTAL "));
        ASSERT_EQ(total.size(), 6) << printed.toStdString();
        EXPECT_EQ(total[1], money(t.discountTotal));
        EXPECT_EQ(total[2], money("3800")) << printed.toStdString();
        EXPECT_EQ(total[3], money(t.lipidRoom)) << printed.toStdString();
        EXPECT_EQ(total[5], money(t.left) - money(t.lipidRoom)) << printed.toStdString();
        // The closing meets the share above what the package now leaves on its line.
        testing_support::clickOn(s->optionButton(3));  // Discharge (Close Bill)
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The HMO/Comp share of department LB (1,130.00) is more than what the discount and "
                                                          "PhilHealth leave of its charges (%1). Save the HMO/Comp shares again before "
                                                          "closing the bill.")
                                               .arg(core::regionalAmount(money(t.lipidRoom))));
        EXPECT_TRUE(day.db().execute(db::Statement("select BillingDate from Patient_Data..tbPatient where IDNum = ?").arg(id)).value(0).isNull());
        day.run(QStringLiteral("delete from Billing..tbBillHMOCharges where IDNum = '%1'").arg(id));

        // No share above what the package leaves as a whole is stored, by any writer: the deal's
        // line offered whole (3,720.00 in the issue's bill) is refused.
        try {
            day.run(QStringLiteral("insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, PrimaryAmount, TransDate) "
                                   "values ('%1', 'LB', '', 'H0004', %2, '2026-03-16 10:00:00')")
                        .arg(id, (money(t.packageLeft) + money("0.01")).toString(2)));
            ADD_FAILURE() << "a share above what the package leaves was stored";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("The HMO/Comp share of department LB ("))) << e.description().toStdString();
        }

        // The HMO computation window: each category's excess is what is left of its departments (in
        // the issue's bill LAB/X-RAY/OTHERS showed 1,480.00 less its 3,200.00 of PhilHealth: -1,720.00).
        {
            breakdowns::frmSOABreakDown w;
            w.setAdmissionNumber(id);
            w.setHospNumber(QStringLiteral("100362"));
            w.show();
            ASSERT_TRUE(testing_support::activate(&w));
            QMap<QString, QString> headers;
            for (int r = 1; r < w.grdHospCharges->Rows(); ++r) {
                if (w.grdHospCharges->GetText(r, 0).isEmpty())
                    headers[w.grdHospCharges->GetText(r, 10)] = w.grdHospCharges->GetText(r, 6);
            }
            EXPECT_EQ(headers.value(QStringLiteral("1")), core::regionalAmount(money(t.roomLeft)));
            EXPECT_EQ(headers.value(QStringLiteral("3")), core::regionalAmount(money(t.labGroupLeft)));
        }

        // The per-item window: the items of a department share what is left of it, each within its own
        // charges; taken whole, they are what the package and room and board leave, once.
        day.prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<breakdowns::ShareBreakdown &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            grid::ctlGrid *g = w.grdHospCharges;
            Money taken;
            for (int r = 1; r < g->Rows(); ++r) {
                if (g->GetText(r, 0).isEmpty())
                    continue;
                const Money excess = amountOf(g->GetText(r, 8));
                EXPECT_GE(excess, Money()) << r;
                EXPECT_LE(excess, std::max(Money(), amountOf(g->GetText(r, 4)))) << r;
                if (excess <= Money())
                    continue;
                testing_support::clickCell(g->grid(), r, 7);
                testing_support::typeLine(excess.toString(2));
                EXPECT_EQ(g->GetText(r, 8), QStringLiteral("0.00")) << r;
                taken += excess;
            }
            EXPECT_EQ(taken, money(t.left));
            day.prompter.answer(ui::Answer::No);  // not a bill of several companies
            testing_support::clickOn(w.optOptions.at(0));
            return w.result();
        });
        EXPECT_TRUE(core::openDialog(QStringLiteral("frmSOABreakdownPerItem"), {{QStringLiteral("AdmissionNumber"), id},
                                                                                 {QStringLiteral("HospNumber"), QStringLiteral("100362")},
                                                                                 {QStringLiteral("AccountNum"), QStringLiteral("H0004")},
                                                                                 {QStringLiteral("AccountName"), QStringLiteral("PHILCARE")}})
                        .opened);
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));
        EXPECT_EQ(Money::fromVariant(day.db().execute(db::Statement("select sum(Owed) from Billing..vwBillHMOShares where IDNum = ?").arg(id)).value(0)),
                  money(t.left));
        day.run(QStringLiteral("delete from Billing..tbBillHMOCharges where IDNum = '%1'").arg(id));

        // The Departmental window: each line's excess is its part of what is left, the package's
        // lines together the package's; the balance is the bill after the discount and PhilHealth.
        Money packageExcess, roomExcess;
        day.prompter.onDialog([&](QDialog &d) {
            auto &w = dynamic_cast<breakdowns::ShareBreakdown &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            EXPECT_EQ(w.txtHospitalBill->text(), money(t.left).toPlainString());
            grid::ctlGrid *g = w.grdHospCharges;
            int withRoom = -1;
            for (int r = 1; r < g->Rows(); ++r) {
                const QString code = g->GetText(r, 0);
                const Money excess = amountOf(g->GetText(r, 6));
                if (code == QLatin1String("RB")) {
                    roomExcess = excess;
                } else if (QStringList{QStringLiteral("LB"), QStringLiteral("XR"), QStringLiteral("PK"), QStringLiteral("EP")}.contains(code)) {
                    EXPECT_GE(excess, Money()) << code.toStdString();
                    packageExcess += excess;
                } else {
                    continue;
                }
                if (excess > Money()) {
                    if (code != QLatin1String("RB"))
                        withRoom = r;
                    testing_support::clickCell(g->grid(), r, 5);
                    testing_support::typeLine(excess.toString(2));
                    EXPECT_EQ(g->GetText(r, 5), core::regionalAmount(excess)) << code.toStdString();
                    EXPECT_EQ(g->GetText(r, 6), QStringLiteral("0.00")) << code.toStdString();
                }
            }
            // A centavo more on a line of the package is refused where it is typed.
            EXPECT_GT(withRoom, 0);
            if (withRoom > 0) {
                const QString before = g->GetText(withRoom, 5);
                testing_support::clickCell(g->grid(), withRoom, 5);
                testing_support::typeLine((amountOf(before) + money("0.01")).toString(2));
                EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The share cannot be more than what is left of the line (%1).").arg(before));
                testing_support::press(Qt::Key_Home);
                testing_support::press(Qt::Key_End, Qt::ShiftModifier);
                testing_support::typeLine(amountOf(before).toString(2));
            }
            EXPECT_EQ(w.txtSecondaryHB->text(), QStringLiteral("0.00"));
            day.prompter.answer(ui::Answer::No);  // not a bill of several companies
            testing_support::clickOn(w.optOptions.at(0));
            return w.result();
        });
        DemoDay::pressStatement(s->tabs(), s->statementButton(8), QStringLiteral("Departmental"));
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("Data successfully saved!"));
        EXPECT_EQ(packageExcess, money(t.packageLeft));
        EXPECT_EQ(roomExcess, money(t.roomLeft));

        // On paper the HMO pays what is left, the patient nothing below it; the ledger agrees.
        printed = day.printedWithEstimate(s);
        total = statementLine(printed, QStringLiteral("TOTAL "));
        ASSERT_EQ(total.size(), 6) << printed.toStdString();
        EXPECT_EQ(total[0], money("8000"));
        EXPECT_EQ(total[2], money("3800"));
        EXPECT_EQ(total[3], money(t.left));
        EXPECT_EQ(total[5], Money()) << printed.toStdString();
        EXPECT_EQ(Money::fromVariant(day.db().execute(db::Statement("select sum(Owed) from Billing..vwBillHMOShares where IDNum = ?").arg(id)).value(0)),
                  money(t.left));
        EXPECT_EQ(day.balance(id) - money("3800") - money(t.left), Money());

        testing_support::clickOn(s->optionButton(3));  // Discharge (Close Bill)
        EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    }
}

// Two HMOs share one stay of several codes with a package deal (the package table's senior stay with
// the items above the deal): what the discount and PhilHealth leave of the laboratory's package line
// (1,092.86) and of room and board (471.43) is read once for the stay, and each department's lines
// share it in the order saved, the primary's part of a line before the second HMO's.
TEST(SeniorDiscountScenario, TwoHmosShareWhatThePackageAndRoomLeaveInTheOrderSaved)
{
    SeniorDay day;
    const QString id = QStringLiteral("281314");
    day.hmoStay(id, true, QStringLiteral("PKG004"));
    day.run(QStringLiteral("insert into Billing..tbPackage_Transaction (IDNum, PackageID, RevenueID, ItemID, Amount, RefNum, TransDate) "
                           "values ('%1', 'PKG004', 'LB', 'LB001', 280, 'C940', '2026-03-15 10:00:00'), "
                           "('%1', 'PKG004', 'LB', 'LB006', 6800, 'C940', '2026-03-15 10:00:00'), "
                           "('%1', 'PKG004', 'XR', 'XR001', 350, 'C940', '2026-03-15 10:00:00')").arg(id));
    day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                           "DrCr, Lgrp, PackageMarker, PackageID, TransDate) values "
                           "('I', '%1', '100362', 'C940', 'LB', 'LB001', 1, 280, 'D', 'H', '', '', '2026-03-15 10:00:00'), "
                           "('I', '%1', '100362', 'C940', 'LB', 'LB006', 8, 6800, 'D', 'H', '', '', '2026-03-15 10:00:00'), "
                           "('I', '%1', '100362', 'C940', 'XR', 'XR001', 1, 350, 'D', 'H', '', '', '2026-03-15 10:00:00'), "
                           "('I', '%1', '100362', 'C941', 'RB', '', 1, 1500, 'D', 'H', '', '', '2026-03-15 10:00:00'), "
                           "('I', '%1', '100362', 'C942', 'PK', '', 1, 1300, 'D', 'H', 'PK', 'PKG004', '2026-03-15 10:00:00'), "
                           "('I', '%1', '100362', 'C942', 'EP', '', 1, -2230, 'D', 'H', 'PK', 'PKG004', '2026-03-15 10:00:00')")
                .arg(id));
    const Case c{"two HMOs", Place::InPatientWindow, "281314", "CF", Lines::Pharmacy, "", "", ""};
    stay::StayScreen *s = day.openScreen(c);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    day.discountInWindow(s, "CF");
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    day.printedWithEstimate(s);

    // Every department's room at once, as the guard and the closing read it.
    const auto room = [&](const char *code) {
        const db::Recordset rs = day.db().execute(
            db::Statement("select RoomUnits from Billing.dbo.fn_ShareRooms(?) where RevenueID = ? and DoctorID = ''").arg(id).arg(QLatin1String(code)));
        return rs.eof() ? Money() : Money::fromUnits(rs.value(0).toLongLong());
    };
    EXPECT_EQ(room("LB"), money("1092.86"));
    EXPECT_EQ(room("RB"), money("471.43"));
    EXPECT_EQ(room("LB") + room("XR") + room("PK") + room("EP"), money("1442.86"));

    // Saved in order: the laboratory's line whole, the second HMO its rest; room and board over
    // three lines, the last one's second share up to what is left.
    day.run(QStringLiteral("insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, SecondaryAccount, PrimaryAmount, "
                           "SecondaryAmount, TransDate) values "
                           "('%1', 'LB', '', 'H0004', 'H0005', 600, 492.86, '2026-03-16 09:00:00'), "
                           "('%1', 'RB', '', 'H0004', 'H0005', 300, 0, '2026-03-16 09:00:00'), "
                           "('%1', 'RB', '', 'H0004', 'H0005', 100, 71.43, '2026-03-16 09:00:00')")
                .arg(id));
    const db::Recordset shares = day.db().execute(
        db::Statement("select Slot, RevenueID, Share, Owed from Billing..vwBillHMOShares where IDNum = ? order by Slot, LineID").arg(id));
    QStringList read;
    for (db::Recordset rs = shares; !rs.eof(); rs.moveNext())
        read << QStringLiteral("%1 %2 %3 %4").arg(rs.text(QStringLiteral("Slot")), rs.text(QStringLiteral("RevenueID")),
                                                   rs.money(QStringLiteral("Share")).toString(2), rs.money(QStringLiteral("Owed")).toString(2));
    EXPECT_EQ(read, (QStringList{QStringLiteral("1 LB 600.00 600.00"), QStringLiteral("1 RB 300.00 300.00"), QStringLiteral("1 RB 100.00 100.00"),
                                 QStringLiteral("2 LB 492.86 492.86"), QStringLiteral("2 RB 71.43 71.43")}));

    // A centavo more on either department is refused by every writer, naming what it leaves.
    for (const char *code : {"LB", "RB"}) {
        try {
            day.run(QStringLiteral("insert into Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, PrimaryAccount, PrimaryAmount, TransDate) "
                                   "values ('%1', '%2', '', 'H0004', 0.01, '2026-03-16 10:00:00')")
                        .arg(id, QLatin1String(code)));
            ADD_FAILURE() << code << ": a share above what the department leaves was stored";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("(%1)").arg(core::regionalAmount(room(code))))) << e.description().toStdString();
        }
    }

    // The closing finds the shares within the bill and closes it.
    testing_support::clickOn(s->optionButton(3));  // Discharge (Close Bill)
    EXPECT_EQ(day.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
}

// Money paid out or promised is worked from the bill as the law has it. A senior in-patient: PH001
// 10 x 757.90 (7,579.00), a deposit, her discount saved in the window (VAT 812.04, 20 % 1,353.39:
// 5,413.57). Five units taken back after it (-3,789.50) leave it stale: the bill the stale discount
// gives (1,624.07) is not the law's (3,789.50 - VAT 406.02 - 20 % 676.70 = 2,706.78).
TEST(SeniorDiscountScenario, MoneyPaidOutOrPromisedFollowsTheLawsBill)
{
    const QString staleRefund = QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                               "Compute the discount again (Compute Discount) before issuing a refund voucher.");
    struct Row {
        const char *name, *idNum, *deposit;
        bool fiveUnitsBack;
        const char *netBill;  // Net Hospital Bill at New Refund, the bill as the law has it
        const char *tooMuch, *owedBack;
    };
    const Row rows[] = {
        // Stale: no voucher until the discount is computed again; then 5,000.00 - 2,706.78 = 2,293.22 is
        // owed back, not the stale 3,375.93.
        {"refund after a reversal that leaves the discount stale", "281111", "5000", true, "-2,293.22", "3375.93", "2293.22"},
        // 6,000.00 - 5,413.57 = 586.43 owed back: a voucher of 1,000.00 is refused.
        {"refund above the overpayment", "281112", "6000", false, "-586.43", "1000", "586.43"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const Case c{r.name, Place::InPatientWindow, r.idNum, "CF", Lines::Pharmacy, "", "", ""};
        const QString id = QString::fromLatin1(r.idNum);
        SeniorDay day;
        day.stay(c);
        day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                               "TransDate) values ('I', '%1', '100362', '0045911', 'DP', 1, %2, 'C', 'S', '2026-03-16 08:45:00')")
                    .arg(id, QLatin1String(r.deposit)));
        stay::StayScreen *s = day.openScreen(c);
        ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
        day.discountInWindow(s, "CF");
        ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        const auto counter = [&day] {
            return day.db().execute(db::Statement("select LastRVNum from Billing..tbBillRefundVoucherNumber")).value(0).toLongLong();
        };
        const qint64 before = counter();
        auto openVoucher = [&] {
            s->mnuRefundVoucher_Click();
            auto *w = qobject_cast<accounts::frmRefundVoucher *>(core::openWindow(QStringLiteral("frmRefundVoucher")));
            if (w) {
                EXPECT_TRUE(testing_support::activate(w));
            }
            return w;
        };
        if (r.fiveUnitsBack) {
            day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                                   "DrCr, Lgrp, TransDate) values ('I', '%1', '100362', 'C900', 'PH', 'PH001', -5, -3789.50, 'D', 'H', "
                                   "'2026-03-16 10:00:00')").arg(id));
            ASSERT_EQ(day.balance(id), money("-3375.93")) << "the stale bill";
            accounts::frmRefundVoucher *w = openVoucher();
            ASSERT_TRUE(w);
            testing_support::clickOn(w->cmdNew());
            EXPECT_EQ(day.prompter.lastText(), staleRefund);
            EXPECT_FALSE(w->newMode());
            EXPECT_TRUE(w->lblExcess()->text().isEmpty()) << "no stale bill offered";
            testing_support::clickOn(w->cmdExit());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            ASSERT_TRUE(testing_support::activate(s));
            day.discountInWindow(s, "CF");
            ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
        }

        accounts::frmRefundVoucher *w = openVoucher();
        ASSERT_TRUE(w);
        testing_support::clickOn(w->cmdNew());
        EXPECT_EQ(w->lblExcess()->text(), QLatin1String(r.netBill));
        testing_support::typeKeys(QLatin1String(r.tooMuch));
        testing_support::clickOn(w->optRefundType(0));
        testing_support::clickOn(w->cmdIssue());
        EXPECT_EQ(day.prompter.lastText(),
                  QStringLiteral("The amount to refund is more than the bill owes the patient (%1).").arg(QString(QLatin1String(r.netBill)).mid(1)));
        EXPECT_TRUE(w->newMode());
        EXPECT_EQ(counter(), before) << "no number taken";

        testing_support::clickOn(w->txtAmount());
        testing_support::press(Qt::Key_A, Qt::ControlModifier);
        testing_support::typeKeys(QLatin1String(r.owedBack));
        QString printed;
        day.prompter.onDialog([&printed](QDialog &) {
            printed = core::g().CurrentReport ? core::g().CurrentReport->parameterValue(0).toString() : QString();
            return int(QDialog::Accepted);
        });
        testing_support::clickOn(w->cmdIssue());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(core::openWindow(QStringLiteral("frmRefundVoucher")), nullptr) << day.prompter.lastText().toStdString();
        EXPECT_EQ(counter(), before + 1);
        EXPECT_EQ(day.db().execute(db::Statement("select Amount from Billing..tbBillRefundVoucher where VoucherNum = ?").arg(printed)).money("Amount"),
                  money(r.owedBack));
        EXPECT_EQ(day.balance(id), Money()) << "refunded exactly what was owed back";
        // The screen's statement tab shows the refund: it was read again when the voucher was issued.
        expectStatementTabIsTheLedgers(s, day.db(), id);
    }
}

// A promissory note promises the bill as the law has it: on the stale bill (deposit 1,000.00, the
// stale discount's bill 1,624.07, so 624.07) no note is made; computed again, the note promises
// 1,706.78 (2,706.78 less the deposit) on screen, in the database and on paper.
TEST(SeniorDiscountScenario, APromissoryNoteOnAStaleBillIsRefused)
{
    const Case c{"promissory note on a stale bill", Place::InPatientWindow, "281113", "CF", Lines::Pharmacy, "", "", ""};
    const QString id = QString::fromLatin1(c.idNum);
    SeniorDay day;
    day.stay(c);
    day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                           "TransDate) values ('I', '%1', '100362', '0045912', 'DP', 1, 1000, 'C', 'S', '2026-03-16 08:45:00')").arg(id));
    stay::StayScreen *s = day.openScreen(c);
    ASSERT_TRUE(s) << day.prompter.lastText().toStdString();
    day.discountInWindow(s, "CF");
    day.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                           "DrCr, Lgrp, TransDate) values ('I', '%1', '100362', 'C900', 'PH', 'PH001', -5, -3789.50, 'D', 'H', "
                           "'2026-03-16 10:00:00')").arg(id));
    auto notes = [&] { return day.db().execute(db::Statement("select count(*) from Billing..tbParsPromisory where IDNum = ?").arg(id)).value(0).toInt(); };
    QString total, page;
    // The note typed and saved from the screen's Reports menu; printed when it is saved (the stay has
    // no doctors' fees: no doctors' note).
    auto note = [&](const char *amount, bool saved) {
        day.prompter.onDialog([&, amount, saved](QDialog &d) {
            auto &w = dynamic_cast<accounts::frmPromisory &>(d);
            w.show();
            EXPECT_TRUE(testing_support::activate(&w));
            testing_support::clickOn(w.field(QStringLiteral("txtAmount")));
            testing_support::typeKeys(QLatin1String(amount));
            total = w.field(QStringLiteral("txtTotal"))->text();
            if (saved)
                day.printNextViewer(page);
            testing_support::clickOn(w.cmdOptions(0));
            if (w.isVisible())
                testing_support::clickOn(w.cmdOptions(1));
            return w.result();
        });
        ui::FlatButton *reports = s->optionButton(5);
        testing_support::chooseInDropDown(reports, reports->arrowRect(), QStringLiteral("Promissory Note"));
    };
    note("624.07", false);
    EXPECT_EQ(day.prompter.messages.last().text, QStringLiteral("The senior citizen discount was computed on other charges than the bill now "
                                                                "holds. Compute the discount again (Compute Discount) before making a promissory note."));
    EXPECT_EQ(notes(), 0);
    EXPECT_TRUE(page.isEmpty()) << "nothing printed";

    ASSERT_TRUE(testing_support::activate(s));
    day.discountInWindow(s, "CF");
    ASSERT_EQ(day.prompter.lastText(), QStringLiteral("Discount Successfully Saved!"));
    note("1706.78", true);
    EXPECT_EQ(amountOf(total), money("1706.78"));
    EXPECT_EQ(notes(), 1);
    EXPECT_EQ(day.db().execute(db::Statement("select hospbill from Billing..tbParsPromisory where IDNum = ?").arg(id)).money("hospbill"),
              money("1706.78"));
    EXPECT_TRUE(page.contains(QStringLiteral("Hospital bill less deductions: 1,706.78"))) << page.toStdString();
}

} // namespace senior_discount

