/*
 * Tests the consolidation of an out-patient visit into an in-patient admission through
 * frmConsolidation and frmForConsolidation, and straight through the billing stored procedures.
 * The fixture builds windows or opens them by name, and reads the ledger back with small queries:
 * where a visit went, a stay's balance and its lines. A window picks a visit through the scripted
 * pick list, and its consolidate button then asks, checks and sends
 * Billing..sp_BILLING_Consolidate. The tests compare figures, messages and the database before and
 * after, including an undo with sp_BILLING_UnConsolidate. The destructor closes and unregisters
 * both windows, so no test meets another's window.
 */
#include "AccountsFixture.h"
#include "support/Widgets.h"

#include "accounts/Consolidation.h"
#include "accounts/RefundVoucherStore.h"
#include "accounts/Registration.h"
#include "accounts/StayRecords.h"
#include "core/Dialogs.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "grid/FlexGrid.h"

#include <QPushButton>
#include <QRadioButton>

using accounts::frmConsolidation;
using accounts::frmForConsolidation;

namespace accounts_tests {
namespace {

class Consolidation : public AccountsTest {
protected:
    // Registering the accounts windows lets openDialog and openWindow find both windows by name.
    Consolidation() { accounts::registerWindows(); }
    ~Consolidation() override
    {
        // Each named window still open is deleted and its registration is dropped. Deleting a null
        // pointer does nothing, so a window that was never opened is fine.
        for (const char *name : {"frmConsolidation", "frmForConsolidation"}) {
            delete core::openWindow(QLatin1String(name));
            core::unregisterDialog(QLatin1String(name));
        }
    }

    std::unique_ptr<frmConsolidation> open(const QString &admission = "260301", const QString &hospNum = "100201")
    {
        // The window is built directly, not through openDialog, and gets its numbers before it is
        // shown. The defaults, admission 260301 of patient 100201, are the ones most tests use.
        auto w = std::make_unique<frmConsolidation>();
        w->setAdmissionNumber(admission);
        w->setHospNum(hospNum);
        w->show();
        return w;
    }
    // Opens the window and picks visit 260411B.
    std::unique_ptr<frmConsolidation> openWithVisit()
    {
        auto w = open();
        // The scripted pick has to be in place before the click, because the search button opens
        // the pick list.
        pickTyping("260411B");
        w->cmdSearch->click();
        return w;
    }
    QString consolidatedInto(const QString &visit)
    {
        // ifnull turns a visit that is not consolidated into an empty text, so tests can compare
        // it with "".
        return value(QStringLiteral("SELECT ifnull(AdmNum, '') FROM Patient_Data..tbOutPatient WHERE IDNum = '%1'").arg(visit));
    }
    db::Money balance(const QString &idNum)
    {
        // isnull gives 0 when the view has no row for the stay, so a stay with nothing due reads
        // as zero, not as empty.
        return db::Money::fromVariant(
            query(QStringLiteral("SELECT isnull(sum(Balance), 0) AS Balance FROM Billing..vwBillBalance WHERE IDNum = '%1'").arg(idNum))
                .value(QStringLiteral("Balance")));
    }
    // The stay's ledger lines: transaction, type, revenue, item and amount.
    QStringList lines(const QString &idNum)
    {
        QStringList rows;
        // Ordered by TransID, so two readings of the same stay compare line by line.
        for (db::Recordset rs = query(QStringLiteral("SELECT TransID, PatientType, RevenueID, ItemID, Amount FROM Billing..tbBillDailyBill "
                                                     "WHERE IDNum = '%1' ORDER BY TransID").arg(idNum));
             !rs.eof(); rs.moveNext())
            rows << QStringLiteral("%1 %2 %3 %4 %5").arg(rs.text("TransID"), rs.text("PatientType"), rs.text("RevenueID"), rs.text("ItemID"),
                                                          rs.money("Amount").toPlainString());
        return rows;
    }
    void addVisit(const QString &visit, const QString &hospNum)
    {
        // Adds a bare visit of the patient, with an empty account number and no charges. Tests add
        // charges when they need them.
        query(QStringLiteral("INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, AccountNum) "
                             "VALUES ('%1', '%2', '2026-03-17 08:00:00', '')").arg(visit, hospNum));
    }
};

TEST(ConsolidateStatement, ReadsWithItsSeparators)
{
    // The statement puts ", " after the admission but only "," before the hospital number, and
    // writes the amount 12.5 without trailing zeros.
    EXPECT_EQ(frmConsolidation::ConsolidateStatement("123", "45B", "678", db::Money::fromDouble(12.5), "E01").text(),
              "Billing..sp_BILLING_Consolidate '123', '45B','678', '12.5', 'E01'");
}

TEST_F(Consolidation, ShowsTheAdmissionThenThePickedVisitWithItsCharges)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "  Consolidation of In patient and OPD Charges");
    EXPECT_EQ(w->txtIDNum->text(), "260301");
    EXPECT_EQ(w->txtAdmDate->text(), "03/15/2026");
    EXPECT_EQ(w->txtDcrDate->text(), "");
    EXPECT_EQ(w->txtCompany->text(), "");  // a personal account: no " - "
    EXPECT_EQ(w->txtPxName[0]->text(), "DELA CRUZ");
    EXPECT_FALSE(w->optSex[1]->isChecked());
    // The bill boxes show the billing companion's own figures, the total being hospital bill plus
    // medical fee.
    EXPECT_EQ(w->txtHospitalBill->text(), billing.HospitalBill("260301").toString(2));
    EXPECT_EQ(w->txtTotalBill->text(), (billing.HospitalBill("260301") + billing.MedicalFee("260301")).toString(2));
    // Consolidate stays off until a visit has been picked.
    EXPECT_FALSE(w->cmdOptions[0]->isEnabled());

    pickTyping("260411B");
    w->cmdSearch->click();
    EXPECT_EQ(w->txtOPDID->text(), "260411B");
    EXPECT_EQ(w->txtOPDAdmDate->text(), "03/16/2026");
    // A visit under a company shows the code and the name joined by " - ".
    EXPECT_EQ(w->txtOPDCompany->text(), "H0003 - MEDICARD PHILIPPINES, INC.");
    EXPECT_EQ(w->txtOPDHospBill->text(), "365.00");
    EXPECT_EQ(w->txtOPDMedFee->text(), "885.71");
    // 365.00 plus 885.71 gives the total 1250.71.
    EXPECT_EQ(w->txtOPDTotalBill->text(), "1250.71");
    EXPECT_TRUE(w->cmdOptions[0]->isEnabled());
    // Four rows: the heading and three lines of the visit.
    EXPECT_EQ(w->grdList->Rows(), 4);
    EXPECT_LE(w->grdList->ColWidth(0), 15);  // hidden: one twip, shown as one pixel
    EXPECT_GE(w->grdList->ColWidth(6), 4200);
    EXPECT_TRUE(testing_support::columnsHoldTheirText(*w->grdList)) << "dates, departments and descriptions whole";
    EXPECT_EQ(w->grdList->TextMatrix(0, 6), "Description");
    EXPECT_EQ(w->grdList->TextMatrix(1, 6), "COMPLETE BLOOD COUNT");

    // A search that picks nothing keeps the figures and turns the button off.
    cancelPick();
    w->cmdSearch->click();
    EXPECT_EQ(w->txtOPDTotalBill->text(), "1250.71");
    EXPECT_FALSE(w->cmdOptions[0]->isEnabled());
}

// Each side shows its bill after its discount, from its ledger: visit 260411B of a senior (LB001
// 365.00, doctor 1014's fee 800.00 with its VAT 85.71) discounted: LB's VAT 39.11 and 20 % 65.18 off,
// the fee's VAT exempted and the doctor's share 160.00: 260.71 and 640.00. The admission's discount
// of 100.00 comes off its hospital bill.
TEST_F(Consolidation, EachSideShowsItsBillAfterItsDiscount)
{
    const struct {
        const char *idNum, *patientType, *revenue, *item, *amount, *drCr, *lgrp;
    } credits[] = {
        {"260411B", "O", "95", "", "39.11", "C", "D"}, {"260411B", "O", "CF", "", "65.18", "C", "D"},
        {"260411B", "O", "VT", "1014", "85.71", "C", "D"}, {"260411B", "O", "FD", "1014", "160", "P", "S"},
        {"260301", "I", "CF", "", "100", "C", "D"},
    };
    // Each credit is written straight into the ledger for patient 100201, before the window opens,
    // so the search reads them.
    for (const auto &k : credits)
        query(QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, "
                             "DrCr, Lgrp, TransDate) VALUES ('%1', '%2', '100201', 'D950', '%3', '%4', 1, %5, '%6', '%7', '2026-03-16 12:00:00')")
                  .arg(QLatin1String(k.patientType), QLatin1String(k.idNum), QLatin1String(k.revenue), QLatin1String(k.item),
                       QLatin1String(k.amount), QLatin1String(k.drCr), QLatin1String(k.lgrp)));
    auto w = openWithVisit();
    const db::Money hundred = db::Money::fromInt(100);
    // The admission's 100.00 credit comes off both its hospital bill and its total.
    EXPECT_EQ(w->txtHospitalBill->text(), (billing.HospitalBill("260301") - hundred).toString(2));
    EXPECT_EQ(w->txtTotalBill->text(), (billing.HospitalBill("260301") + billing.MedicalFee("260301") - hundred).toString(2));
    EXPECT_EQ(w->txtOPDHospBill->text(), "260.71");
    EXPECT_EQ(w->txtOPDMedFee->text(), "640.00");
    EXPECT_EQ(w->txtOPDTotalBill->text(), "900.71");
}

TEST_F(Consolidation, ConsolidatesWithTheAmountOfTheMomentAndOnlyOnce)
{
    auto w = openWithVisit();
    // The visit's bill changes after the search: the amount sent follows the ledger.
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('O', '260411B', '100201', 'LB', 'LB002', 'URINALYSIS', 150, 'D', 'H', '2026-03-16 05:00:00')");
    // Yes answers the confirmation, so the consolidation is sent.
    prompter.answer(ui::Answer::Yes);
    w->cmdOptions[0]->click();
    // The question is the second-to-last message and the success is the last.
    EXPECT_EQ(prompter.messages.at(prompter.messages.size() - 2).text, "Are you sure you want to consolidate these records?");
    EXPECT_EQ(prompter.lastText(), "The patients In patient and out patient charges were successfully consolidated");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(consolidatedInto("260411B"), "260301");
    // The 1250.71 shown plus the 150.00 added after the search gives 1400.71, the amount recorded.
    EXPECT_EQ(value("SELECT Amount FROM Billing..tbBillConsolidation WHERE OPDNum = '260411B'"), "1400.71");
    EXPECT_EQ(value("SELECT UserID FROM Billing..tbBillConsolidation WHERE OPDNum = '260411B'"), "E1001");
    EXPECT_FALSE(query("Billing..sp_Billing_CheckIfConsolidated '260301'").eof());
    // No ledger line is left under the visit: all its lines went to the admission.
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillDailyBill WHERE IDNum = '260411B'"), "0");
    // The procedure that lists visits awaiting consolidation no longer offers this one.
    for (db::Recordset rs = query("Billing..sp_BILLING_LoadPatientForConsolidation"); !rs.eof(); rs.moveNext())
        EXPECT_NE(rs.text("VisitNum"), "260411B");

    // A second visit of the patient into the same admission is refused by the database.
    addVisit("260499B", "100201");
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('O', '260499B', '100201', 'LB', 'LB001', 'COMPLETE BLOOD COUNT', 365, 'D', 'H', '2026-03-17 09:00:00')");
    // A fresh window for the second visit, under the same admission.
    auto again = open();
    pickTyping("260499B");
    again->cmdSearch->click();
    prompter.answer(ui::Answer::Yes);
    again->cmdOptions[0]->click();
    // The database's reason follows the window's message.
    EXPECT_EQ(prompter.lastText(), "An error occurred while consolidating the patients\r\n"
                                   "The visit cannot be consolidated: admission 260301 has already been consolidated.");
    // After the refusal the window stays open and the visit is not marked.
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(consolidatedInto("260499B"), "");
}

TEST_F(Consolidation, TheVisitsBillMovesIntoTheAdmissionAndBackWhole)
{
    // The starting figures of both stays are read before anything moves.
    const db::Money admission = balance("260301"), visit = balance("260411B");
    const db::Money hospital = billing.HospitalBill("260301") + billing.HospitalBill("260411B");
    const db::Money fees = billing.MedicalFee("260301") + billing.MedicalFee("260411B");
    const QStringList admissionLines = lines("260301"), visitLines = lines("260411B");
    // Pins the visit's starting balance, so the sums checked below rest on a known figure.
    ASSERT_EQ(visit, db::Money::fromUnits(12507100));
    auto w = openWithVisit();
    prompter.answer(ui::Answer::Yes);
    w->cmdOptions[0]->click();
    ASSERT_EQ(consolidatedInto("260411B"), "260301");

    // The admission's bill holds the visit's lines; the visit shows nothing due; the sum is kept.
    EXPECT_EQ(balance("260301"), admission + visit);
    EXPECT_EQ(balance("260411B"), db::Money());
    EXPECT_EQ(billing.HospitalBill("260301"), hospital);
    EXPECT_EQ(billing.MedicalFee("260301"), fees);
    EXPECT_EQ(billing.HospitalBill("260411B") + billing.MedicalFee("260411B"), db::Money());
    EXPECT_EQ(lines("260301").size(), admissionLines.size() + visitLines.size());
    EXPECT_TRUE(query("BILLING..sp_BILLING_LoadOPDCharges '260411B'").eof());
    // The visit's laboratory line stands under the admission as an in-patient line.
    EXPECT_EQ(value("SELECT Amount FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND ItemID = 'LB001' AND PatientType = 'I' "
                    "AND TransID = " + visitLines.first().section(' ', 0, 0)),
              "365");

    // A consolidated visit takes no new charge.
    try {
        query("BILLING..sp_PARS_SaveCharges  'O', '260411B' ,  '100201', 'X1', 'LB' ,  'LB002', '1', 150,  'E1001', '',  'D', ''");
        ADD_FAILURE() << "a charge was posted on a consolidated visit";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), "Visit 260411B was consolidated into admission 260301: post its charges there.");
    }

    // Undone: each stay has back exactly what it had, and the consolidation is no longer on file.
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('I', '260301', '100201', 'LB', 'LB002', 'URINALYSIS', 150, 'D', 'H', '2026-03-18 05:00:00')");
    query("Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1001'");
    EXPECT_EQ(lines("260411B"), visitLines);
    EXPECT_EQ(balance("260411B"), visit);
    EXPECT_EQ(balance("260301"), admission + db::Money::fromInt(150));
    EXPECT_EQ(consolidatedInto("260411B"), "");
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillConsolidation WHERE AdmNum = '260301'"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillConsolidationLine WHERE OPDNum = '260411B'"), "0");
    // Once the undo is done, the visit takes a new charge again, 150.00 on top of its old balance.
    query("BILLING..sp_PARS_SaveCharges  'O', '260411B' ,  '100201', 'X1', 'LB' ,  'LB002', '1', 150,  'E1001', '',  'D', ''");
    EXPECT_EQ(balance("260411B"), visit + db::Money::fromInt(150));
}

// A visit of admission 260301's patient (LB 150.00, a charge of 2,800.00 under the voucher type's
// code, a doctor's fee of 800.00 with its VAT 85.71, paid 4,000.00: sales 3,835.71) with a refund
// voucher of each type, consolidated through the window: the voucher's lines (its refund line, and
// the take-back of the types that give a charge back) are money given back on the admission as on
// the visit, never a sale; the admission's kept charges and credits are its own and the visit's;
// billing-db check agrees; undone, each stay has its figures back.
TEST_F(Consolidation, AVouchersLinesStayTheVouchersOnTheAdmission)
{
    const core::UngatedWrite setUp(c(), core::Ungated::SetUp);  // the voucher issued as its window issues it, behind the gate
    const struct {
        const char *type, *code;
        int amount;
    } vouchers[] = {{"A", "SP", 100}, {"B", "SP", 100}, {"C", "SP", 100}, {"D", "SP", 100},
                    {"E", "CA", 2800}, {"F", "MT", 2800}, {"G", "DX", 2800}, {"H", "SP", 2800}};
    using db::Money;
    // Reads one column of a recordset as money.
    auto amount = [](const db::Recordset &rs, const char *column) { return rs.money(QLatin1String(column)); };
    // A stay's kept charges and credits, and its sales as the line kinds give them.
    auto kept = [&](const QString &id) {
        // isnull gives zero for a stay with no lines.
        const db::Recordset rs = query(QStringLiteral("SELECT isnull(sum(Charges), 0) AS Charges, isnull(sum(Credits), 0) AS Credits "
                                                      "FROM Billing..vwBillBalance WHERE IDNum = '%1'").arg(id));
        return std::pair{amount(rs, "Charges"), amount(rs, "Credits")};
    };
    // Both figures are compared as one plain text, so a failure prints the two amounts side by
    // side.
    auto text = [](std::pair<Money, Money> figures) { return (figures.first.toPlainString() + u' ' + figures.second.toPlainString()).toStdString(); };
    auto sales = [&](const QString &id) {
        return Money::fromVariant(query(QStringLiteral("SELECT isnull(sum(Amount), 0) FROM Billing..vwBillLineKinds WHERE IDNum = '%1' "
                                                       "AND Kind = 'Sale'").arg(id)).value(0));
    };
    // billing-db check on the folder, in a process of its own: its exit code, and what it says.
    auto check = [&](QString *said) {
        QProcess p;
        p.start(QStringLiteral(BILLING_DB_TOOL), {QStringLiteral("check"), session.folder()});
        p.waitForFinished(60000);
        *said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        // A process that crashed gives -1 rather than an exit code. The output is kept for the
        // failure message.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // 150.00 + 2,800.00 + 800.00 + 85.71 = 3,835.71. The voucher's lines must not add to it.
    const Money visitSales = *Money::parse(QStringLiteral("3835.71"));
    int n = 0;
    for (const auto &v : vouchers) {
        SCOPED_TRACE(v.type);
        // Each voucher type gets its own visit, 269491B to 269498B, so no round sees another
        // round's lines.
        const QString visit = QStringLiteral("26949%1B").arg(++n);
        addVisit(visit, QStringLiteral("100201"));
        // A 150.00 laboratory line, 2,800.00 under the voucher type's code, the doctor's 800.00
        // and its 85.71 VAT, and a 4,000.00 payment.
        const struct {
            const char *ref, *revenue, *item, *amount, *drCr, *lgrp;
        } lines[] = {{"C981", "LB", "LB003", "150", "D", "H"},  {"C982", v.code, "", "2800", "D", "H"}, {"", "MD", "1006", "800", "P", "F"},
                     {"", "VT", "1006", "85.71", "P", "F"}, {"OR981", "PY", "", "4000", "C", "S"}};
        for (const auto &l : lines)
            query(QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, "
                                 "TransDate) VALUES ('O', '%1', '100201', '%2', '%3', '%4', %5, '%6', '%7', '2026-03-17 09:00:00')")
                      .arg(visit, QLatin1String(l.ref), QLatin1String(l.revenue), QLatin1String(l.item), QLatin1String(l.amount),
                           QLatin1String(l.drCr), QLatin1String(l.lgrp)));
        accounts::RefundVoucher voucher;
        voucher.IDNum = visit;
        voucher.HospNum = QStringLiteral("100201");
        voucher.RefundType = QLatin1String(v.type);
        voucher.RefundAmount = Money::fromInt(v.amount);
        voucher.Recipient = QStringLiteral("JUAN DELA CRUZ");
        // The returned number is what the voucher's lines carry as RefNum, which the check on the
        // admission below selects by.
        const QString number = accounts::IssueRefundVoucher(c(), voucher, QString(), QStringLiteral("E1001"));
        ASSERT_FALSE(number.isEmpty());
        // Issuing the voucher leaves the visit's sales at 3,835.71.
        ASSERT_EQ(sales(visit), visitSales);
        // Both stays' figures are kept to compare after consolidating and again after undoing.
        const auto admission = kept(QStringLiteral("260301")), ofVisit = kept(visit);
        const Money admissionSales = sales(QStringLiteral("260301"));

        auto w = open();
        pickTyping(visit);
        w->cmdSearch->click();
        ASSERT_EQ(w->txtOPDID->text(), visit);
        prompter.answer(ui::Answer::Yes);
        w->cmdOptions[0]->click();
        ASSERT_EQ(prompter.lastText(), "The patients In patient and out patient charges were successfully consolidated");

        // On the admission: the voucher's lines are refunds, its sales are its own and the visit's.
        for (db::Recordset rs = query(QStringLiteral("SELECT RevenueID, Kind FROM Billing..vwBillLineKinds WHERE IDNum = '260301' AND RefNum = '%1'")
                                          .arg(number));
             !rs.eof(); rs.moveNext())
            EXPECT_EQ(rs.text("Kind"), "Refund") << rs.text("RevenueID").toStdString();
        // The admission's sales become its own plus the visit's 3,835.71.
        EXPECT_EQ(sales(QStringLiteral("260301")).toPlainString(), (admissionSales + visitSales).toPlainString());
        EXPECT_EQ(text(kept(QStringLiteral("260301"))), text({admission.first + ofVisit.first, admission.second + ofVisit.second}));
        // The admission's kept charges equal its sales.
        EXPECT_EQ(kept(QStringLiteral("260301")).first.toPlainString(), sales(QStringLiteral("260301")).toPlainString());
        QString said;
        EXPECT_EQ(check(&said), 0) << said.toStdString();

        // The undo also lets the next round's visit go into the same admission. The database takes
        // only one consolidation per admission, as the second visit refused earlier shows.
        query("Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1001'");
        EXPECT_EQ(text(kept(QStringLiteral("260301"))), text(admission));
        EXPECT_EQ(text(kept(visit)), text(ofVisit));
        EXPECT_EQ(check(&said), 0) << said.toStdString();
    }
}

TEST_F(Consolidation, TheDatabaseRefusesWhatMustNotBeConsolidated)
{
    addVisit("260498B", "100229");  // another patient's visit
    const struct {
        const char *admission, *visit, *hospNum, *why;
    } cases[] = {
        {"45B", "260411B", "100201", "not an admission number"},
        {"999999", "260411B", "100201", "not on file"},
        {"260301", "260498B", "100201", "not both of patient"},
        {"260301", "NOPE", "100201", "not on file"},
    };
    for (const auto &c : cases) {
        try {
            // Each bad combination must throw, with a message that contains the reason in the
            // case.
            query(QStringLiteral("Billing..sp_BILLING_Consolidate '%1', '%2','%3', '10', 'E01'").arg(c.admission, c.visit, c.hospNum));
            ADD_FAILURE() << c.admission << " " << c.visit << " was consolidated";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().contains(QLatin1String(c.why))) << e.description().toStdString();
        }
    }
    // None of the refused calls marked the visit.
    EXPECT_EQ(consolidatedInto("260411B"), "");
    query("Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '10', 'E01'");
    // The same admission and visit a second time are refused.
    EXPECT_THROW(query("Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '10', 'E01'"), db::DbError);
    // A consolidated visit goes into no other admission of the patient either.
    query("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate) VALUES ('260399', '100201', '2026-03-19 08:00:00')");
    try {
        query("Billing..sp_BILLING_Consolidate '260399', '260411B','100201', '10', 'E01'");
        ADD_FAILURE() << "a consolidated visit was consolidated again";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("already consolidated into admission 260301"))) << e.description().toStdString();
    }
    EXPECT_EQ(consolidatedInto("260411B"), "260301");
    // Nothing moved into 260399, and one consolidation row remains for the visit.
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillDailyBill WHERE IDNum = '260399'"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM Billing..tbBillConsolidation WHERE OPDNum = '260411B'"), "1");
}

TEST_F(Consolidation, ChecksBeforeConsolidatingInTheirOrder)
{
    // A visit without charges and with a pending request: the zero test comes first.
    addVisit("260497B", "100201");
    query("INSERT INTO Station..tbNurseCommunicationFile (IDNum, HospNum, StationID, RevenueID, ItemID, RequestDate) "
          "VALUES ('260497B', '100201', 'NS1', 'LB', 'LB001', '2026-03-17 09:00:00')");
    auto w = open();
    pickTyping("260497B");
    w->cmdSearch->click();
    ASSERT_EQ(w->txtOPDTotalBill->text(), "0.00");
    // Cleared so the count below holds only the messages of this click.
    prompter.messages.clear();
    w->cmdOptions[0]->click();
    // A single message: the zero test stops the click before the pending-request test or the
    // question.
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), "Sorry! You can't consolidate zero amount");

    // With charges, the pending request stops it.
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, ItemID, Description, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('O', '260497B', '100201', 'LB', 'LB002', 'URINALYSIS', 150, 'D', 'H', '2026-03-17 05:00:00')");
    pickTyping("260497B");
    // The visit is searched again so the window reads the new charge.
    w->cmdSearch->click();
    prompter.messages.clear();
    w->cmdOptions[0]->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), "Out Patient Bill has pending requests.\r\n"
                                   "Please call the concerned DEPARTMENTS to CHARGE/CANCEL any pending requests\r\n"
                                   "before proceeding with the consolidation.");
    EXPECT_EQ(prompter.messages.last().title, "Important!");

    // No to the question sends nothing.
    pickTyping("260411B");
    w->cmdSearch->click();
    // The question is answered No.
    prompter.answer(ui::Answer::No);
    w->cmdOptions[0]->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(consolidatedInto("260411B"), "");

    // Without the right, nothing is asked.
    withoutRight("Consolidate");
    prompter.messages.clear();
    // After the right is taken away the click is refused before any question, and the visit stays
    // unmarked.
    w->cmdOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "Sorry you are not allowed to process this option");
    EXPECT_EQ(consolidatedInto("260411B"), "");
}

TEST_F(Consolidation, AnAdmissionNotFoundIsRefused)
{
    auto w = open("999999", "100201");
    // An admission not on file leaves the admission boxes empty.
    EXPECT_EQ(w->txtIDNum->text(), "");
    pickTyping("260411B");
    w->cmdSearch->click();
    // A visit can still be picked, but consolidation is refused for the missing admission.
    w->cmdOptions[0]->click();
    EXPECT_EQ(prompter.lastText(), "The in-patient admission of the patient was not found.");
    EXPECT_EQ(consolidatedInto("260411B"), "");
}

TEST_F(Consolidation, OneWindowReloadedForOtherNumbers)
{
    // Opened modeless by name with its numbers as properties, so openWindow can find the open
    // window afterwards.
    core::openDialog("frmConsolidation", {{"AdmissionNumber", "260301"}, {"HospNum", "100201"}}, core::OpenMode::Modeless);
    auto *w = qobject_cast<frmConsolidation *>(core::openWindow("frmConsolidation"));
    ASSERT_NE(w, nullptr);
    pickTyping("260411B");
    w->cmdSearch->click();
    core::openDialog("frmConsolidation", {{"AdmissionNumber", "260301"}, {"HospNum", "100201"}}, core::OpenMode::Modeless);
    EXPECT_EQ(core::openWindow("frmConsolidation"), w);
    EXPECT_EQ(w->txtOPDID->text(), "260411B");  // the same numbers only raise it
    // Other numbers reuse the same window. It is reloaded for the new admission, its picked visit
    // is cleared, and consolidate goes off.
    core::openDialog("frmConsolidation", {{"AdmissionNumber", "260305"}, {"HospNum", "100229"}}, core::OpenMode::Modeless);
    EXPECT_EQ(core::openWindow("frmConsolidation"), w);
    EXPECT_EQ(w->txtIDNum->text(), "260305");
    EXPECT_EQ(w->txtPxName[0]->text(), "MENDOZA");
    EXPECT_EQ(w->txtOPDID->text(), "");
    EXPECT_FALSE(w->cmdOptions[0]->isEnabled());
}

class AwaitingList : public Consolidation {
protected:
    // Opens the list modeless by name and returns it, or null if the open window is not that
    // class.
    frmForConsolidation *openList()
    {
        core::openDialog("frmForConsolidation", {}, core::OpenMode::Modeless);
        return qobject_cast<frmForConsolidation *>(core::openWindow("frmForConsolidation"));
    }
    static int rowOf(frmForConsolidation *list, const QString &visit)
    {
        // Column 1 holds the visit number and row 0, the heading, is skipped. The result is -1
        // when the visit is not listed.
        for (int r = 1; r < list->grdList->Rows(); ++r)
            if (list->grdList->TextMatrix(r, 1) == visit)
                return r;
        return -1;
    }
    static void clickRow(frmForConsolidation *list, int row)
    {
        // Sets the current row and raises the grid's Click signal, as a mouse click would.
        list->grdList->setRow(row);
        emit list->grdList->Click();
    }
};

TEST_F(AwaitingList, AClickOnARowOpensTheConsolidationOfItsAdmission)
{
    frmForConsolidation *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Out-Patient's For Consolidation");
    EXPECT_EQ(list->cmdOK->text(), "&OK    ");
    const int row = rowOf(list, "260411B");
    ASSERT_GT(row, 0);
    EXPECT_EQ(list->grdList->TextMatrix(row, 0), "100201");
    EXPECT_EQ(list->grdList->TextMatrix(row, 2), "260301");
    EXPECT_GE(list->grdList->ColWidth(3), 3000);
    EXPECT_TRUE(testing_support::columnsHoldTheirText(*list->grdList)) << "visit dates, hospital and names whole";
    clickRow(list, row);
    // The click puts the row's patient and admission into the globals and opens the consolidation
    // window for them, leaving the list open.
    EXPECT_EQ(core::g().SelectedHospNum, "100201");
    EXPECT_EQ(core::g().SelectedAdmissionNumber, "260301");
    auto *w = qobject_cast<frmConsolidation *>(core::openWindow("frmConsolidation"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtIDNum->text(), "260301");
    EXPECT_TRUE(list->isVisible());
    // Opened again: raised, the list not read again.
    list->grdList->setTextMatrix(row, 3, "KEPT");
    EXPECT_EQ(openList(), list);
    EXPECT_EQ(list->grdList->TextMatrix(row, 3), "KEPT");
    // The visit consolidated there leaves the list when that window closes.
    query("Billing..sp_BILLING_Consolidate '260301', '260411B', '100201', '10', 'E01'");
    w->close();
    // Runs the pending deferred deletion, so the closed window is really gone before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::openWindow("frmConsolidation"), nullptr);
    EXPECT_EQ(rowOf(list, "260411B"), -1);
}

// The figures of a visit are what its ledger says when the list is shown: a discount given
// before counts.
TEST_F(AwaitingList, AVisitShowsWhatItsLedgerSaysItOwes)
{
    // Posts a 42.00 credit under CF for visit 260412B, which the stay amounts count as a hospital
    // discount.
    query("Billing..sp_PARS_SaveCharges 'O', '260412B', '100222', 'D9001', 'CF', '', 1, 42, 'E1002', '', 'C'");
    const core::StayAmounts owed = core::stayAmounts(c(), "260412B");
    ASSERT_EQ(owed.hospital.discount, db::Money::fromInt(42));
    frmForConsolidation *list = openList();
    const int row = rowOf(list, "260412B");
    ASSERT_GT(row, 0);
    // Finds a column by its heading text and reads its amount. A heading not found gives nullopt,
    // which fails the comparison.
    auto shown = [&](const char *heading) -> std::optional<db::Money> {
        for (int col = 0; col < list->grdList->Cols(); ++col)
            if (list->grdList->TextMatrix(0, col) == QLatin1String(heading))
                return core::typedAmount(list->grdList->TextMatrix(row, col));
        return std::nullopt;
    };
    EXPECT_EQ(shown("HospitalBill"), owed.hospital.due);
    EXPECT_EQ(shown("MedicalFee"), owed.professional.due);
    // The shown total must match both the view's balance and the stay amounts' due.
    EXPECT_EQ(shown("TotalBill"), balance("260412B"));
    EXPECT_EQ(shown("TotalBill"), owed.due());
}

TEST_F(AwaitingList, RowsThatCannotBeConsolidatedAreRefusedAfterTheSelection)
{
    frmForConsolidation *list = openList();
    const int row = rowOf(list, "260411B");
    ASSERT_GT(row, 0);

    // With the admission column set to 45B, OK is refused. The selected admission is still
    // recorded, and no window opens.
    list->grdList->setTextMatrix(row, 2, "45B");
    list->grdList->setRow(row);
    list->cmdOK->click();
    EXPECT_EQ(prompter.lastText(), "Sorry, you are not allowed to use this option to OPD.");
    EXPECT_EQ(core::g().SelectedAdmissionNumber, "45B");
    EXPECT_EQ(core::openWindow("frmConsolidation"), nullptr);

    list->grdList->setTextMatrix(row, 2, "260301");
    addVisit("260496B", "100201");
    // Another visit consolidated into 260301 makes the admission count as already consolidated.
    query("Billing..sp_BILLING_Consolidate '260301', '260496B','100201', '10', 'E01'");
    list->cmdOK->click();
    EXPECT_EQ(prompter.lastText(), "The patient has already been consolidated.");
    EXPECT_EQ(core::g().SelectedAdmissionNumber, "260301");
    EXPECT_EQ(core::openWindow("frmConsolidation"), nullptr);

    // A blank hospital number asks for a selection and leaves the selected number empty.
    list->grdList->setTextMatrix(row, 0, "");
    list->cmdOK->click();
    EXPECT_EQ(prompter.lastText(), "Please select patient's record from the grid!\r\nNote: Be sure you have searched records");
    EXPECT_EQ(core::g().SelectedHospNum, "");

    // Without the right, OK is refused and the list stays open.
    withoutRight("Consolidate");
    list->grdList->setTextMatrix(row, 0, "100201");
    list->cmdOK->click();
    EXPECT_EQ(prompter.lastText(), "Sorry you are not allowed to process this option");
    EXPECT_TRUE(list->isVisible());
}

} // namespace
} // namespace accounts_tests
