/*
 * Exercises two fee windows and the VAT-exemption procedure against the fixture's database. The
 * VatExempt fixture seeds pharmacy charges and checks whether a stay's exemption stands. Its tests
 * drive frmVatExempt from a prompter.onDialog handler, which must be registered before
 * core::openDialog because it runs while the modal window is up. The RuvFees fixture seeds three
 * operating-room slips of 100 points each, sets the per-point rates and drives frmRUVComputation
 * the same way. Results are read back from the statement log through sent(), from the prompter's
 * recorded messages and from tbBillDailyBill.
 */
#include "ComputationsFixture.h"

#include "computations/fees/frmRUVComputation.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "platform/db/DbError.h"
#include "support/OtherStation.h"

#include <QLabel>

using computations_test::ComputationsFixture;

namespace {

struct VatExempt : ComputationsFixture {
    // Inserts one inpatient pharmacy charge on slip C900BI. The amount goes into the SQL as typed,
    // so "0.5" or "1000.58" keep their exact decimals. Repeated calls on one IDNum build a bill of
    // several lines.
    void pharmacyLine(const QString &idNum, const QString &amount)
    {
        run(QStringLiteral("INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                           "Quantity, Amount, TransDate) VALUES ('I', '%1', 'H1', 'C900BI', 'PH', 'PH001', 'PARACETAMOL', 1, %2, "
                           "'2026-03-10 10:00:00')")
                .arg(idNum, amount));
    }
    // True when the check procedure returns any row for the stay; the tests read that as an
    // exemption saved and not yet reversed.
    bool exemptionStands(const QString &idNum)
    {
        return !db().execute(db::Statement("Billing..Billing_CheckVatExemptCharge ?").arg(idNum)).eof();
    }
};

} // namespace

TEST_F(VatExempt, TheVatInsideThePharmacyTotalIsShownAndSavedAsShown)
{
    // Each case uses its own IDNum, so rows of earlier cases never match a later one. total and
    // shown are the window's display text (thousands separators, no leading zero, an empty total
    // when there are no lines); sent is the plain form found in the SQL call and in the saved
    // line.
    struct Case {
        const char *idNum;
        QStringList lines;  // pharmacy charges
        const char *total, *shown, *sent;
    };
    // Every shown amount fits total × 12 / 112 rounded to the centavo: 100 gives 10.714, shown as
    // 10.71, and 7,579 gives 812.036, shown as 812.04.
    const Case cases[] = {
        {"990001", {"100", "12"}, "112.00", "12.00", "12"},
        {"990002", {"100"}, "100.00", "10.71", "10.71"},
        {"990003", {"600", "400"}, "1,000.00", "107.14", "107.14"},
        {"990004", {"0.5"}, ".50", ".05", "0.05"},
        {"990005", {}, "", ".00", "0"},
        {"990006", {"7000", "579"}, "7,579.00", "812.04", "812.04"},
        // The discount window's VAT to the centavo: 107.205 and 0.045 go to the even centavo.
        {"990007", {"1000.58"}, "1,000.58", "107.20", "107.2"},
        {"990008", {"0.42"}, ".42", ".04", "0.04"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        for (const QString &amount : c.lines)
            pharmacyLine(c.idNum, amount);
        // Filled inside the handler, since the window has closed by the time openDialog returns.
        QString total, shown;
        int rows = 0;
        prompter.onDialog([&](QDialog &d) {
            d.show();
            EXPECT_EQ(d.windowTitle(), "VAT-EXEMPT COMPUTATION");
            EXPECT_EQ(text(&d, "txtIDNum"), c.idNum);
            EXPECT_EQ(text(&d, "txtPatientName"), "DELA CRUZ, JUAN P");
            EXPECT_FALSE(child<QLineEdit>(&d, "txtVatExempt")->isEnabled());
            rows = child<grid::ctlGrid>(&d, "grdCharges")->Rows();
            total = text(&d, "txtTotalCharges");
            shown = text(&d, "txtVatExempt");
            // In this window cmdRevoke is the button that sends Billing_SaveVatExempt and closes
            // the window accepted, as the checks after openDialog show.
            click(&d, "cmdRevoke");
            return d.result();
        });
        const auto result = core::openDialog("frmVatExempt", {{"IDNum", c.idNum}, {"PatientName", "DELA CRUZ, JUAN P"}});
        EXPECT_EQ(result.code, QDialog::Accepted);
        // A header row plus one row per charge, with one body row kept even when the stay has
        // none: no lines give 2, two lines give 3.
        EXPECT_EQ(rows, std::max<qsizetype>(2, c.lines.size() + 1));
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(shown, c.shown);
        // sent() lists the logged statements that begin with the procedure's name; value(0) is the
        // first one, or empty when none was sent. E1001 is the session's user.
        EXPECT_EQ(sent("Billing..Billing_SaveVatExempt").value(0),
                  QStringLiteral("Billing..Billing_SaveVatExempt '%1', %2, 'E1001'").arg(c.idNum, c.sent));
        EXPECT_EQ(prompter.lastText(), "Vat-Exempt has been successfully saved!");
        EXPECT_EQ(prompter.messages.last().title, "MESSAGE");
        // The save posts exactly one VE credit line, whose amount is the plain figure that was
        // sent.
        const db::Recordset line = query(QStringLiteral("SELECT Amount, DrCr, Lgrp, UserID FROM tbBillDailyBill "
                                                        "WHERE IDNum = '%1' AND RevenueID = 'VE'").arg(c.idNum));
        ASSERT_EQ(line.recordCount(), 1);
        EXPECT_EQ(line.money("Amount").toPlainString(), c.sent);
        EXPECT_EQ(line.text("DrCr"), "C");
        EXPECT_EQ(line.text("UserID"), "E1001");
        // Cleared so that the next case's value(0) is its own call.
        db().clearStatementLog();
    }
}

TEST_F(VatExempt, TheScreensCheckFindsASavedExemptionUntilItIsReversed)
{
    // 1,120 × 12 / 112 gives the 120.00 the window shows.
    pharmacyLine("990010", "1120");
    EXPECT_FALSE(exemptionStands("990010"));
    prompter.onDialog([&](QDialog &d) {
        d.show();
        EXPECT_EQ(text(&d, "txtVatExempt"), "120.00");
        click(&d, "cmdRevoke");
        return d.result();
    });
    core::openDialog("frmVatExempt", {{"IDNum", "990010"}, {"PatientName", "X"}});
    EXPECT_TRUE(exemptionStands("990010"));
    // The bill adjustment reverses it with a negative line of the same code.
    run("INSERT INTO tbBillDailyBill (PatientType, IDNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, Lgrp, TransDate) "
        "VALUES ('I', '990010', 'VATEXEMPT', 'VE', 'VAT EXEMPTION', 1, -120, 'C', 'D', '2026-03-11 10:00:00')");
    // With +120 and −120 on VE the check finds nothing, so a new exemption may be taken.
    EXPECT_FALSE(exemptionStands("990010"));
    EXPECT_FALSE(exemptionStands("260310"));
}

// One VAT exemption per stay, whichever writer sends it: the window's save sent twice, or by another
// station, credits the pharmacy's VAT (253.93 of demo stay 260312) once; after its reversal a new
// one is taken; a senior citizen's discount's VAT standing refuses it too.
TEST_F(VatExempt, AVatExemptionIsCreditedOnceWhicheverStationSendsIt)
{
    // The procedure's refusal, compared word for word through DbError::description.
    const QString refusal = QStringLiteral("Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before generating a "
                                           "new one. To reverse, please go to the ADJUST BILL option.");
    // The net of every VE line of the stay; isnull makes a stay with no VE lines read as zero
    // instead of null.
    auto exempted = [&](const char *idNum) {
        return query(QStringLiteral("SELECT isnull(sum(Amount), 0) AS s FROM tbBillDailyBill WHERE IDNum = '%1' AND RevenueID = 'VE'")
                         .arg(QLatin1String(idNum)))
            .money("s");
    };
    ASSERT_FALSE(exemptionStands("260312"));
    const QString save = QStringLiteral("Billing..Billing_SaveVatExempt '260312', 253.93, 'E1001'");
    run(save);
    EXPECT_EQ(exempted("260312"), *db::Money::parse("253.93"));
    // The same save again on this connection must throw; reaching ADD_FAILURE means it went
    // through.
    try {
        run(save);
        ADD_FAILURE() << "a second exemption was taken";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.description(), refusal);
    }
    QString output;
    // The same statement is sent from another station on the same session folder. A non-zero
    // return is its failure, and output carries its message.
    EXPECT_NE(testing_support::otherStation(session.folder(), save, &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("Kindly reverse first"))) << output.toStdString();
    EXPECT_EQ(exempted("260312"), *db::Money::parse("253.93"));

    // Reversed through the bill adjustment, it may be taken again, once.
    run("INSERT INTO tbBillDailyBill (PatientType, IDNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, Lgrp, TransDate) "
        "VALUES ('I', '260312', 'VATEXEMPT', 'VE', 'VAT EXEMPTION', 1, -253.93, 'C', 'D', '2026-03-16 10:00:00')");
    // Once the reversal nets the first credit to zero, the other station's save succeeds.
    EXPECT_EQ(testing_support::otherStation(session.folder(), save, &output), 0) << output.toStdString();
    EXPECT_THROW(run(save), db::DbError);
    // 253.93 − 253.93 + 253.93: the third attempt added nothing.
    EXPECT_EQ(exempted("260312"), *db::Money::parse("253.93"));

    // A discount's VAT standing: the window's exemption is refused.
    pharmacyLine("990020", "1120");
    // A standing VT credit of 120 on the same stay is the discount's VAT that blocks the window's
    // exemption.
    run("INSERT INTO tbBillDailyBill (PatientType, IDNum, RefNum, RevenueID, Description, Quantity, Amount, DrCr, Lgrp, TransDate) "
        "VALUES ('I', '990020', 'D1', 'VT', 'VAT', 1, 120, 'C', 'D', '2026-03-11 10:00:00')");
    EXPECT_THROW(run("Billing..Billing_SaveVatExempt '990020', 120, 'E1001'"), db::DbError);
    EXPECT_EQ(exempted("990020"), db::Money());
}

namespace {

// An admission with three O.R. procedures on three charge slips, each with its surgeon.
struct RuvFees : ComputationsFixture {
    // Three slips C1, C2 and C3 of 5,000 each, all on request doctor 1010. C2 carries item OR002
    // and the others OR001. Both items are given 100 RUV points, so every row of the window has
    // 100 points.
    RuvFees()
    {
        for (const char *ref : {"C1", "C2", "C3"})
            run(QStringLiteral("INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, "
                               "Quantity, Amount, TransDate, RequestDocID) VALUES ('I', '990100', 'H1', '%1', 'OR', '%2', 'OR USE', "
                               "1, 5000, '2026-03-10 09:00:00', '1010')")
                    .arg(QLatin1String(ref), QLatin1String(ref == QLatin1String("C2") ? "OR002" : "OR001")));
        run("UPDATE Build_File..tbCoOtherRevenue SET RUVPoints = 100 WHERE RevenueID = 'OR' AND ItemID IN ('OR001', 'OR002')");
    }
    // Sets the per-point rates on every tbCoRUVValue row. The values go in as text, so decimals
    // stay as written.
    void pointValues(const char *orFee, const char *surgeonFee)
    {
        run(QStringLiteral("UPDATE Build_File..tbCoRUVValue SET ORFeePerPoint = %1, SurgeonFeePerPoint = %2")
                .arg(QLatin1String(orFee), QLatin1String(surgeonFee)));
    }
    // act runs inside the modal window. If act left the window showing, the handler hands back
    // Rejected, so openDialog still returns and the test can check what stayed. Otherwise the
    // window's own result is passed on.
    core::DialogResult open(std::function<void(computations::frmRUVComputation &)> act)
    {
        prompter.onDialog([act](QDialog &d) {
            d.show();
            act(dynamic_cast<computations::frmRUVComputation &>(d));
            return d.isVisible() ? int(QDialog::Rejected) : d.result();
        });
        return core::openDialog("frmRUVComputation", {{"HospNum", "H1"},
                                                      {"IDNum", "990100"},
                                                      {"LastName", "REYES"},
                                                      {"FirstName", "ANA"},
                                                      {"MiddleName", "C"},
                                                      {"Room", "310"}});
    }
    static QString label(QWidget &w, const char *name) { return child<QLabel>(&w, name)->text(); }
    static void selectRow(computations::frmRUVComputation &w, int row) { w.grdCharges()->setRow(row); }
    // Every line of stay 990100 in posting order, as "slip revenue amount", so a save's postings
    // or an unchanged ledger compare as one string.
    QString ledger()
    {
        QStringList out;
        for (db::Recordset r = query("SELECT RefNum, RevenueID, Amount FROM tbBillDailyBill WHERE IDNum = '990100' ORDER BY TransID");
             !r.eof(); r.moveNext())
            out << r.text("RefNum") + " " + r.text("RevenueID") + " " + r.money("Amount").toPlainString();
        return out.join(", ");
    }
};

} // namespace

TEST_F(RuvFees, TheProceduresAreListedWithTheirFeesAndDeletingRowsChangesTheTotals)
{
    // Per row, 100 × 12.34 = 1,234.00 O.R. fee and 100 × 5 = 500.00 surgeon's fee; over three rows
    // that gives 3,702.00 and 1,500.00.
    pointValues("12.34", "5");
    open([&](computations::frmRUVComputation &w) {
        EXPECT_EQ(w.windowTitle(), "RUV Computation");
        EXPECT_EQ(text(&w, "txtRoom"), "310");
        EXPECT_EQ(text(&w, "txtLastName"), "REYES");
        grid::ctlGrid *grid = w.grdCharges();
        ASSERT_EQ(grid->Rows(), 4);
        EXPECT_EQ(grid->GetText(1, 2), "C1");
        EXPECT_EQ(grid->GetText(1, 6), "100");
        EXPECT_EQ(grid->GetText(1, 7), "1234.00");
        EXPECT_EQ(grid->GetText(1, 8), "500.00");
        EXPECT_EQ(grid->GetText(1, 9), "PASCUAL, GRACE");
        EXPECT_EQ(grid->GetColWidth(10), 0);
        EXPECT_EQ(label(w, "lblTotalRate"), "3,702.00");
        EXPECT_EQ(label(w, "lblDoctorRate"), "1,500.00");

        // No keeps the row; Yes on the last row blanks it, and a blank reference counts for nothing.
        selectRow(w, 3);
        prompter.answer(ui::Answer::No);
        click(&w, "cmdRemove");
        EXPECT_EQ(prompter.messages.last().text, "Do you really wish to delete row?");
        EXPECT_EQ(prompter.messages.last().title, "Warning!");
        EXPECT_EQ(grid->GetText(3, 2), "C3");
        prompter.answer(ui::Answer::Yes);
        click(&w, "cmdRemove");
        // Deleting the last body row empties it instead of removing it, so the count stays 4 and
        // the total drops by 1,234.00.
        EXPECT_EQ(grid->Rows(), 4);
        EXPECT_EQ(grid->GetText(3, 2), "");
        EXPECT_EQ(label(w, "lblTotalRate"), "2,468.00");
        // A middle row goes.
        selectRow(w, 1);
        prompter.answer(ui::Answer::Yes);
        click(&w, "cmdRemove");
        EXPECT_EQ(grid->Rows(), 3);
        EXPECT_EQ(grid->GetText(1, 2), "C2");
        EXPECT_EQ(label(w, "lblTotalRate"), "1,234.00");

        // A total of 1,234.00 reads as 1 and goes on to the question; No sends nothing.
        prompter.answer(ui::Answer::No);
        click(&w, "cmdSave");
        EXPECT_EQ(prompter.lastText(), "Are you sure you want to update the patient's charges?");
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_TRUE(sent("Billing..spBilling_UpdateRUVAmount").isEmpty());
}

TEST_F(RuvFees, NothingToSaveWithoutAnORFee)
{
    // Only one procedure: deleting it blanks the row and the totals fall to zero.
    run("DELETE FROM tbBillDailyBill WHERE IDNum = '990100' AND RefNum <> 'C1'");
    // With C1 alone, the row holds 100 × 40 = 4,000.00 and 100 × 100 = 10,000.00 until it is
    // removed.
    pointValues("40", "100");
    open([&](computations::frmRUVComputation &w) {
        ASSERT_EQ(w.grdCharges()->Rows(), 2);
        selectRow(w, 1);
        click(&w, "cmdRemove");
        EXPECT_EQ(w.grdCharges()->Rows(), 2);
        EXPECT_EQ(w.grdCharges()->GetText(1, 2), "");
        EXPECT_EQ(label(w, "lblTotalRate"), "0.00");
        EXPECT_EQ(label(w, "lblDoctorRate"), "0.00");
        click(&w, "cmdSave");
        EXPECT_EQ(prompter.lastText(), "No New RUV Computation to save.");
        EXPECT_EQ(prompter.messages.last().title, "MESSAGE");
    });
    // An O.R. fee of zero with doctors' fees is refused too.
    pointValues("0", "100");
    // The doctor's 10,000.00 does not make a save; the O.R. fee of zero decides.
    open([&](computations::frmRUVComputation &w) {
        EXPECT_EQ(label(w, "lblDoctorRate"), "10,000.00");
        click(&w, "cmdSave");
        EXPECT_EQ(prompter.lastText(), "No New RUV Computation to save.");
    });
    EXPECT_TRUE(sent("Billing..spBilling_UpdateRUVAmount").isEmpty());
}

TEST_F(RuvFees, SaveBringsTheChargesAndSurgeonsFeesToTheNewAmounts)
{
    // Per row, 100 × 0.03 = 3 is the new O.R. charge and 100 × 0.025 = 2.5 the surgeon's fee. The
    // update call carries them as '3' and '2.5', with request doctor 1010.
    pointValues("0.03", "0.025");
    const auto result = open([&](computations::frmRUVComputation &w) { click(&w, "cmdSave"); });
    EXPECT_EQ(result.code, QDialog::Accepted);
    EXPECT_EQ(prompter.lastText(), "OR Charge(s) successfully updated!");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    const QStringList updates = sent("Billing..spBilling_UpdateRUVAmount");
    ASSERT_EQ(updates.size(), 3);
    EXPECT_EQ(updates[0], "Billing..spBilling_UpdateRUVAmount '990100', 'C1', 'OR001', '3', '1010', '2.5', '310', 'E1001', 'H1'");
    // Each 5,000 charge is brought to 3 by a −4,997 line on its slip, and an SU line of 2.5
    // follows. The original lines stay.
    EXPECT_EQ(ledger(), "C1 OR 5000, C2 OR 5000, C3 OR 5000, "
                        "C1 OR -4997, C1 SU 2.5, C2 OR -4997, C2 SU 2.5, C3 OR -4997, C3 SU 2.5");
    // Computed again, the charges already stand at the new amounts: nothing more is posted.
    db().execute(db::Statement("Billing..spBilling_UpdateRUVAmount '990100', 'C1', 'OR001', '3', '1010', '2.5', '310', 'E1001', 'H1'"));
    EXPECT_EQ(query("SELECT COUNT(*) AS n FROM tbBillDailyBill WHERE IDNum = '990100'").value("n").toInt(), 9);
}

TEST_F(RuvFees, ARefusedRowLeavesEveryChargeAsItWasAndTheWindowOpen)
{
    pointValues("40", "100");
    // Written in the backend's own SQL, this trigger aborts any insert on slip C3, so the third of
    // the three updates fails.
    runNative("CREATE TRIGGER Billing.tbBillDailyBill_refuseC3 BEFORE INSERT ON tbBillDailyBill WHEN NEW.RefNum = 'C3' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const QString before = ledger();
    const auto result = open([&](computations::frmRUVComputation &w) {
        click(&w, "cmdSave");
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.grdCharges()->GetText(3, 2), "C3");
    });
    EXPECT_NE(result.code, QDialog::Accepted);
    // All three calls were sent, yet the ledger is unchanged: the postings for C1 and C2 are
    // undone along with C3's failure.
    EXPECT_EQ(sent("Billing..spBilling_UpdateRUVAmount").size(), 3);
    EXPECT_EQ(prompter.lastText(), "An error occurred while updating the charges!");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(ledger(), before);
}
