/*
 * Tests how the in-patient charge entry screen posts a grid of charges to the billing ledger,
 * through SaveCharges, the cmdUpdateBill button and stay::postChargeSlip called directly. The
 * Posting fixture logs every statement, so tests can compare the exact procedure calls in order,
 * read the slip counter before and after, and count the stay's ledger lines. Other stations are
 * played by a second connection to the same database folder, or by separate processes run through
 * otherStation and BILLING_DB_TOOL. The cases cover slip numbering, the VAT line that follows each
 * doctor's fee, reversals capped by what is left of a charge, all-or-nothing posting, and refusals
 * for a closed bill or bad amount text. A last group checks package loading and the grid helpers
 * for revenue codes.
 */
#include "ChargeEntryFixture.h"

#include "core/BillState.h"
#include "core/Lookups.h"
#include "stay/ChargePosting.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/OtherStation.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <memory>
#include <utility>
#include <vector>

using testing_support::ChargeEntryFixture;

namespace {

// Fixture for posting tests: it starts from the same state the screen is in after a first cell is
// committed. Tests built with option 1 save through EntryMode, and their saves come out as
// reversals.
struct Posting : ChargeEntryFixture {
    explicit Posting(int option = 0) : ChargeEntryFixture(option)
    {
        // Statement logging must be on before anything is posted, or posted() has nothing to read.
        db().setStatementLog(true);
        button("cmdUpdateBill")->setEnabled(true);  // as the first cell committed leaves it
    }

    // Keeps only the logged calls to procedures whose names start with sp_PARS_Save, so both
    // charge lines and doctor VAT lines, in the order they ran. The counter and count queries the
    // tests make themselves are left out.
    QStringList posted()
    {
        QStringList out;
        for (const QString &s : db().statementLog())
            if (s.startsWith(QStringLiteral("BILLING..sp_PARS_Save")))
                out << s;
        return out;
    }
    // The last slip number handed out; a save that takes a number moves it up by one.
    qint64 counter()
    {
        return db().execute(db::Statement("SELECT LastChargeSlipNumber FROM Billing..tbBillChargeSlip")).value("LastChargeSlipNumber").toLongLong();
    }
    // Counts every ledger line of stay 260301, whatever the item or slip.
    int ledgerLines()
    {
        return db().execute(db::Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill WHERE IDNum = '260301'")).value("n").toInt();
    }
};

} // namespace

// Rows 3 and 5 are left empty and row 7 has only blanks for its code, so neither empty rows nor a
// blank code post anything. Rows without a Doc. Num share one new slip number.
TEST(InPatientSaveCharges, EachRowPostsItsChargeLineAndDoctorsFeesTheirVat)
{
    Posting f;
    // With the original room blank, each charge line carries txtRoom trimmed to '305'; the VAT
    // lines carry no room.
    f.s->box(QStringLiteral("txtOriginalRoom"))->setText(QStringLiteral("  "));
    f.s->box(QStringLiteral("txtRoom"))->setText(QStringLiteral(" 305 "));
    const qint64 before = f.counter();
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB001"), QString(), QStringLiteral("1"), QStringLiteral("280.00"), QStringLiteral("D"),
          QStringLiteral("1001"));
    // The Doc. Num ' 123 ' is trimmed and kept in place of the slip number, and '1,234.50' loses
    // its grouping comma. With no debit/credit given, the row posts as 'D'.
    f.row(2, QStringLiteral("PH"), QStringLiteral("PH004"), QStringLiteral(" 123 "), QStringLiteral("2"), QStringLiteral("1,234.50"));
    f.row(4, QStringLiteral("MD"), QStringLiteral("1002"), QString(), QStringLiteral("1"), QStringLiteral("112.00"), QStringLiteral("P"));
    f.row(6, QStringLiteral("SU"), QStringLiteral("1003"), QString(), QStringLiteral("1"), QStringLiteral("5000"), QStringLiteral("P"));
    f.row(7, QStringLiteral("  "), QStringLiteral("LB002"), QString(), QStringLiteral("1"), QStringLiteral("99.00"));  // no code: skipped
    // The mode is matched without regard to case: a lower-case "update bill" still posts.
    ASSERT_TRUE(f.s->SaveCharges(QStringLiteral("update bill")));

    // The new slip is the counter read before saving plus one, wrapped as C<n>BI.
    const QString slip = QStringLiteral("C%1BI").arg(before + 1);
    // A row's seventh value ends up in the last argument; only row 1 gives one, '1001'.
    const QString charge = QStringLiteral("BILLING..sp_PARS_SaveCharges  'I', '260301' ,  '100201', '%1', '%2' ,  '%3', '%4', '%5',  'E1001', '305',  '%6', '','%7'");
    // A fee's VAT line goes under the fee's document.
    const QString vat = QStringLiteral("BILLING..sp_PARS_SaveDoctor_Vat  'I', '260301' ,  '100201', '%1', 'VT' ,  '%2', '1', '%3',  'E1001', '',  'P', '', ''");
    // Each fee marked P is followed at once by its VAT line under the same slip. 112.00 gives 12
    // and 5000 gives 535.71, each 12/112 of the fee rounded to the centavo. The amount 5000 is
    // posted as '5000.00'.
    EXPECT_EQ(f.posted(), QStringList({
                              charge.arg(slip, "LB", "LB001", "1", "280.00", "D", "1001"),
                              charge.arg("123", "PH", "PH004", "2", "1234.50", "D", ""),
                              charge.arg(slip, "MD", "1002", "1", "112.00", "P", ""),
                              vat.arg(slip, "1002", "12"),
                              charge.arg(slip, "SU", "1003", "1", "5000.00", "P", ""),
                              vat.arg(slip, "1003", "535.71"),
                          }));
    // Four rows lack a Doc. Num, yet the counter moves by one only.
    EXPECT_EQ(f.counter(), before + 1) << "one number for every row without a Doc. Num";
}

// A reversal stays on the document of the charge it reverses (the fee posted without one too) and
// takes no number; a fee's reversal reverses its VAT in the same slip.
TEST(InPatientSaveCharges, AdjustNegatesTheAmountsAndAFeesVatAndTakesNoNumber)
{
    Posting f(1);
    const qint64 before = f.counter();
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB001"), QStringLiteral("C1502BI"), QStringLiteral("1"), QStringLiteral("5.00"));
    f.row(2, QStringLiteral("MD"), QStringLiteral("1001"), QString(), QStringLiteral("1"), QStringLiteral("112.00"), QStringLiteral("P"));
    // Saving through the mode the fixture set up posts each row negated.
    ASSERT_TRUE(f.s->SaveCharges(f.s->EntryMode));
    const QStringList posted = f.posted();
    ASSERT_EQ(posted.size(), 3);
    // The reversal keeps the slip C1502BI typed into its row.
    EXPECT_TRUE(posted[0].contains(QStringLiteral("'C1502BI', 'LB' ,  'LB001', '1', '-5.00'")));
    // A fee row with no Doc. Num posts under '' rather than taking a slip number.
    EXPECT_TRUE(posted[1].contains(QStringLiteral("'', 'MD' ,  '1001', '1', '-112.00'")));
    EXPECT_TRUE(posted[2].startsWith(QStringLiteral("BILLING..sp_PARS_SaveDoctor_Vat")));
    // The fee's VAT is negated too: 112.00 gives -12.
    EXPECT_TRUE(posted[2].contains(QStringLiteral("'1001', '1', '-12'")));
    EXPECT_EQ(f.counter(), before);

    // An empty grid posts nothing and takes no number; a mode that is no bill mode posts nothing.
    f.grid->Clear();
    f.db().clearStatementLog();
    // An empty grid still counts as a successful save.
    EXPECT_TRUE(f.s->SaveCharges(QStringLiteral("ADJUST BILL")));
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB001"), QString(), QStringLiteral("1"), QStringLiteral("5.00"));
    // An empty mode is no bill mode: the save returns false and posts nothing, even with a row
    // filled in.
    EXPECT_FALSE(f.s->SaveCharges(QString()));
    EXPECT_TRUE(f.posted().isEmpty());
    EXPECT_EQ(f.counter(), before);
}

// A fee reversed through Adjust Bill on its slip gives back its VAT where the VAT line stands: under
// the slip, or, for a fee whose VAT line was posted without one, there.
TEST(InPatientSaveCharges, AFeesReversalTakesItsVatBackFromTheLineItWasPostedUnder)
{
    // Each case names a doctor and the RefNum his fee's VAT line was seeded under.
    struct Case {
        const char *name, *doctor, *vatRef;
    };
    const Case cases[] = {{"VAT under the slip", "1001", "C990"}, {"VAT posted without a slip", "1002", ""}};
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        Posting f(1);
        // Seeds a 500.00 fee under C990 and its 53.57 VAT (500 × 12/112 = 53.571…) under the
        // case's RefNum. The case's doctor fills both ItemID placeholders.
        f.db().execute(db::Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, "
                                     "Amount, DrCr, Lgrp, TransDate) VALUES ('I', '260301', '100201', 'C990', 'MD', ?, 1, 500, 'P', 'F', "
                                     "'2026-03-16 08:00:00'), ('I', '260301', '100201', ?, 'VT', ?, 1, 53.57, 'P', 'F', '2026-03-16 08:00:00')")
                           .arg(QString::fromLatin1(t.doctor))
                           .arg(QString::fromLatin1(t.vatRef))
                           .arg(QString::fromLatin1(t.doctor)));
        // Sums the doctor's VAT lines under one RefNum; the query binds the case's doctor, not a
        // parameter.
        auto vatLeft = [&](const char *ref) {
            return db::Money::fromVariant(f.db().execute(db::Statement("SELECT sum(Amount) FROM Billing..tbBillDailyBill WHERE IDNum = '260301' "
                                                                       "AND RevenueID = 'VT' AND ItemID = ? AND RefNum = ?")
                                                             .arg(QString::fromLatin1(t.doctor))
                                                             .arg(QString::fromLatin1(ref)))
                                              .value(0));
        };
        // The total across both RefNums is used to check that the VAT comes back once, and the sum
        // under the case's own RefNum to check where it comes from.
        const db::Money before = vatLeft("C990") + vatLeft(""), underItsLine = vatLeft(t.vatRef);
        // A reversal of the whole fee on slip C990, whichever RefNum holds its VAT.
        f.row(1, QStringLiteral("MD"), QString::fromLatin1(t.doctor), QStringLiteral("C990"), QStringLiteral("1"), QStringLiteral("500.00"),
              QStringLiteral("P"), QString(), QStringLiteral("F"));
        // When the save fails, the last prompt is printed to explain it.
        ASSERT_TRUE(f.s->SaveCharges(f.s->EntryMode)) << f.prompter.lastText().toStdString();
        // The 53.57 is taken from the line the VAT stands under: C990 in the first case, '' in the
        // second.
        EXPECT_EQ(vatLeft(t.vatRef), underItsLine - db::Money::parse(QStringLiteral("53.57")).value());
        // The total drops by 53.57 once, not once under each RefNum.
        EXPECT_EQ(vatLeft("C990") + vatLeft(""), before - db::Money::parse(QStringLiteral("53.57")).value()) << "given back once";
    }
}

// A slip is posted whole or not at all: a row the ledger refuses leaves nothing behind, the clerk
// keeps the grid, and Save again posts the slip once.
TEST(InPatientSaveCharges, AFailingRowLeavesNothingPostedAndSaveAgainPostsTheSlipOnce)
{
    Posting f;
    const qint64 before = f.counter();
    const int lines = f.ledgerLines();
    // Five lab rows of 100.00 each, all without a Doc. Num.
    for (int r = 1; r <= 5; ++r)
        f.row(r, QStringLiteral("LB"), QStringLiteral("LB00%1").arg(r), QString(), QStringLiteral("1"), QStringLiteral("100.00"));
    // The bad code is left for the database to reject, so the failure comes from the ledger's
    // foreign key and only after earlier rows could have been written.
    f.grid->setTextMatrix(3, 1, QStringLiteral("Z9"));  // no such revenue code
    // Row 4 is turned into a fee so the failed slip also holds a VAT line that must be undone.
    f.grid->setTextMatrix(4, 1, QStringLiteral("MD"));
    f.grid->setTextMatrix(4, 12, QStringLiteral("P"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    // The database's own message is shown, as a critical prompt titled Error.
    EXPECT_TRUE(f.prompter.lastText().startsWith(QStringLiteral("The INSERT statement conflicted with the FOREIGN KEY constraint")));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Error"));
    // Neither the ledger nor the slip counter moved, so the number taken for the slip was rolled
    // back with the rows.
    EXPECT_EQ(f.ledgerLines(), lines);
    EXPECT_EQ(f.counter(), before);
    // The grid, the mode and tab 2 are left as they were so the clerk can correct and save again.
    EXPECT_EQ(f.cell(5, 2), QStringLiteral("LB005"));
    EXPECT_EQ(f.s->EntryMode, QStringLiteral("UPDATE BILL"));
    EXPECT_EQ(f.s->tabs()->currentIndex(), 2);

    f.grid->setTextMatrix(3, 1, QStringLiteral("LB"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Notification"));
    // Five lines plus the VAT line of the fee on row 4, posted once.
    EXPECT_EQ(f.ledgerLines(), lines + 6) << "five lines and the VAT line of the doctor's fee";
    // The failed attempt took no number, so this save takes the next one.
    EXPECT_EQ(f.counter(), before + 1);
    db::Recordset refs = f.db().execute(
        db::Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND RefNum = ?").arg(QStringLiteral("C%1BI").arg(before + 1)));
    // All six lines carry the same slip number.
    EXPECT_EQ(refs.value("n").toInt(), 6) << "the five lines and the fee's VAT line under the slip";
    // After a successful save the screen goes back to tab 0 with the first option button enabled.
    EXPECT_EQ(f.s->tabs()->currentIndex(), 0);
    EXPECT_TRUE(f.s->optionButton(0)->isEnabled());
}

TEST(InPatientSaveCharges, SaveRefusesAClosedBillAndAMissingAmount)
{
    Posting f;
    // 0.00 counts as a missing amount.
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB001"), QString(), QStringLiteral("1"), QStringLiteral("0.00"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    // The message names the row's item code.
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Enter the AMOUNT for the exam LB001."));
    // A billing date on the header marks the bill closed.
    f.s->box(QStringLiteral("txtBillingDate"))->setText(QStringLiteral("03/16/2026"));
    // The amount is still 0.00, yet the closed-bill message comes back, so the closed check comes
    // before the amount check.
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(),
              QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Notification"));
    EXPECT_TRUE(f.posted().isEmpty());
}

namespace {

// Adds up Amount over stay 260301's ledger lines that meet the extra condition; "1 = 1" gives the
// stay's whole total.
db::Money ledgerSum(db::Connection &c, const char *where)
{
    return db::Money::fromVariant(
        c.execute(db::Statement(QStringLiteral("SELECT SUM(Amount) AS s FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND %1").arg(QLatin1String(where))))
            .value("s"));
}

} // namespace

// A fee of 1,120.00 carries 120.00 VAT; reversing the fee reverses the VAT with it and the balance
// is back where it was.
TEST(InPatientSaveCharges, AFeeAndItsVatAreReversedTogether)
{
    Posting f;
    const db::Money before = ledgerSum(f.db(), "1 = 1");
    // 1,120.00 posted under its own Doc. Num F77.
    f.row(1, QStringLiteral("MD"), QStringLiteral("1002"), QStringLiteral("F77"), QStringLiteral("1"), QStringLiteral("1,120.00"), QStringLiteral("P"));
    ASSERT_TRUE(f.s->SaveCharges(QStringLiteral("UPDATE BILL")));
    // 1,120 × 12/112 = 120.00 of VAT; fromUnits with Scale builds that whole amount.
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'VT' AND ItemID = '1002'"), db::Money::fromUnits(120 * db::Money::Scale));
    // The same grid row is saved again as a reversal.
    f.s->EntryMode = QStringLiteral("ADJUST BILL");
    ASSERT_TRUE(f.s->SaveCharges(f.s->EntryMode));
    // The fee's VAT sums to zero, so the reversal took back exactly the 120.00.
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'VT' AND ItemID = '1002'"), db::Money());
    // Fee and VAT together leave the stay's total unchanged.
    EXPECT_EQ(ledgerSum(f.db(), "1 = 1"), before);
}

// Another station closed the bill after this screen read it: the slip is refused whole, on both
// screens' posting, and the ledger keeps its lines.
TEST(InPatientSaveCharges, ABillClosedAtAnotherStationTakesNoCharges)
{
    Posting f;
    const int lines = f.ledgerLines();
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB002"), QString(), QStringLiteral("1"), QStringLiteral("120.00"));
    // A second connection to the same folder stands for the other station.
    db::Connection other(db::EmbeddedBackend::open(f.session.folder(), {}));
    // The other station's close, as the billing component closes (committed there).
    for (const char *table : {"Patient_Data..tbPatient", "Patient_Data..tbOutPatient"})
        other.execute(db::Statement(QStringLiteral("UPDATE %1 SET BillingDate = GetDate(), BillingClerk = 'E1002' WHERE IDNum IN ('260301', '260401B')")
                                        .arg(QLatin1String(table))));

    // The header was read before the close and has not been refreshed yet.
    EXPECT_EQ(f.s->box(QStringLiteral("txtBillingDate"))->text(), QString()) << "the screen still shows the bill open";
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    // The save checks the stored bill state, not the header, and refuses.
    EXPECT_EQ(f.prompter.lastText(), core::billedMessage());
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Notification"));
    EXPECT_EQ(f.ledgerLines(), lines);
    EXPECT_EQ(f.s->EntryMode, QStringLiteral("UPDATE BILL")) << "the grid stays for the clerk";
    // The header now shows the closing as stored, Recall offered, as a closing here would leave it.
    EXPECT_FALSE(f.s->box(QStringLiteral("txtBillingDate"))->text().isEmpty());
    EXPECT_EQ(f.s->box(QStringLiteral("txtBillingClerk"))->text(), core::GetClerkName(QStringLiteral("E1002")));
    EXPECT_EQ(f.s->control<QLabel>(QStringLiteral("lblDischarge(3)"))->text(), QStringLiteral("Recall"));

    // An out-patient visit closed by the same update, posted straight through postChargeSlip to
    // show the refusal comes from posting itself and not only from the screen.
    stay::ChargeSlip visit;
    visit.patientType = QStringLiteral("O");
    visit.idNum = QStringLiteral("260401B");
    visit.hospNum = QStringLiteral("100341");
    // The same grid still holds the LB002 row.
    EXPECT_THROW(stay::postChargeSlip(f.db(), *f.grid, QStringLiteral("UPDATE BILL"), visit), core::Refusal);
    EXPECT_EQ(f.db().execute(db::Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill WHERE IDNum = '260401B' AND ItemID = 'LB002'"))
                  .value("n").toInt(), 0);
}

// A reversal never takes more than is left of the charge: not after another station reversed it,
// not twice in one slip.
TEST(InPatientSaveCharges, AChargeIsNeverReversedBeyondWhatIsLeft)
{
    // Option 1 sets the screen up for reversals.
    Posting f(1);
    db::Connection other(db::EmbeddedBackend::open(f.session.folder(), {}));
    const int lines = f.ledgerLines();
    // XR001 on C1503BI: 1 at 350.00. Another station reverses 300.00 of it first.
    other.execute(db::Statement("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C1503BI', 'XR', 'XR001', '1', '-300.00', 'E1002', '101', 'D', '', ''"));
    // Reversing the full 350.00 now exceeds the 50.00 left.
    f.row(1, QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("C1503BI"), QStringLiteral("1"), QStringLiteral("350.00"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    // Only the other station's line was added.
    EXPECT_EQ(f.ledgerLines(), lines + 1);

    // What is left, twice in one slip (a second click on the pick list).
    f.row(1, QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("C1503BI"), QStringLiteral("0"), QStringLiteral("50.00"));
    f.row(2, QStringLiteral("XR"), QStringLiteral("XR001"), QStringLiteral("C1503BI"), QStringLiteral("0"), QStringLiteral("50.00"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    EXPECT_EQ(f.ledgerLines(), lines + 1);
    // With its code cleared, row 2 is skipped and only 50.00 is reversed.
    f.grid->setTextMatrix(2, 1, QString());
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    // 350.00 − 300.00 − 50.00 leaves nothing of the XR charge.
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'XR'"), db::Money());
}

// Amount text that is not an amount is refused with the screen's message, a doctor's fee too, and
// nothing is posted; so is a quantity the server's INT cannot hold.
TEST(InPatientSaveCharges, TextThatIsNoAmountOrQuantityPostsNothing)
{
    Posting f;
    const int lines = f.ledgerLines();
    // Overflowing or non-finite numbers, currency signs, brackets, a trailing minus, space or
    // misplaced grouping, exponents, digits outside ASCII and an embedded NUL.
    const QString notAmounts[] = {QStringLiteral("1e309"), QStringLiteral("NaN"), QStringLiteral("inf"), QStringLiteral("99999999999999999"),
                                  QStringLiteral("$5"), QStringLiteral("(5)"), QStringLiteral("5-"), QStringLiteral("1 000"),
                                  QStringLiteral("1,2,3"), QStringLiteral("1e3"), QString::fromUtf8("\u0661\u0662\u0663"),
                                  QString::fromUtf8("\uff11\uff12\uff13"), QStringLiteral("12") + QChar(0) + QStringLiteral("3")};
    for (const QString &text : notAmounts) {
        // The grid is rebuilt for each text: a valid lab row first, then a fee with that amount
        // text and no quantity.
        f.grid->Clear();
        f.row(1, QStringLiteral("LB"), QStringLiteral("LB002"), QString(), QStringLiteral("1"), QStringLiteral("120.00"));
        f.row(2, QStringLiteral("MD"), QStringLiteral("1002"), QString(), QString(), text, QStringLiteral("P"), QString(), QStringLiteral("F"));
        QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
        // Only the fee's amount is named; the valid lab row ahead of it is not posted either, as
        // the final ledger count shows.
        EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Enter the AMOUNT for the exam 1002.")) << text.toStdString();
        try {
            // The ChargeSlip is built from patient type and ID only. Posting it directly must
            // throw the same refusal the screen shows.
            stay::postChargeSlip(f.db(), *f.grid, QStringLiteral("UPDATE BILL"), {QStringLiteral("I"), QStringLiteral("260301")});
            ADD_FAILURE() << "posted " << text.toStdString();
        } catch (const core::Refusal &r) {
            EXPECT_EQ(r.text(), QStringLiteral("Enter the AMOUNT for the exam 1002.")) << text.toStdString();
        }
    }
    f.grid->Clear();
    // The quantity is too large for the server's INT, while the amount is valid.
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB002"), QString(), QStringLiteral("99999999999999999"), QStringLiteral("120.00"));
    EXPECT_THROW(stay::postChargeSlip(f.db(), *f.grid, QStringLiteral("UPDATE BILL"), {QStringLiteral("I"), QStringLiteral("260301")}),
                 core::Refusal);
    // No text in the loop or the quantity case left any line behind.
    EXPECT_EQ(f.ledgerLines(), lines);
}

TEST(InPatientSaveCharges, VatShareOfADoctorsFee)
{
    // The expected shares match 12/112 of the fee, rounded to two places. 112 gives exactly 12,
    // and trailing zeros are dropped.
    EXPECT_EQ(stay::doctorFeeVat(QStringLiteral("112.00")), QStringLiteral("12"));
    // Posted to the centavo: nothing under a centavo is left owed once the bill is paid.
    EXPECT_EQ(stay::doctorFeeVat(QStringLiteral("5000.00")), QStringLiteral("535.71"));
    // 100 × 12/112 = 10.714… → 10.71.
    EXPECT_EQ(stay::doctorFeeVat(QStringLiteral("100.00")), QStringLiteral("10.71"));
    // A zero fee gives "0", not "0.00".
    EXPECT_EQ(stay::doctorFeeVat(QStringLiteral("0.00")), QStringLiteral("0"));
}

TEST(InPatientPackageItems, PackageItemsFillConsecutiveRowsAndCodesAreComparedExactly)
{
    ChargeEntryFixture f;
    // The package is loaded starting from the entry cell's row.
    f.s->moveEntryCell(2, 1);
    f.s->LoadPackageItems(QStringLiteral("PKG001"));
    // Loading fills existing rows; the row count stays 46.
    EXPECT_EQ(f.grid->Rows(), 46);
    // Columns 1, 2, 4, 5, 6 and 12 hold code, item, description, amount with grouping, quantity
    // and D or P.
    EXPECT_EQ(QStringList({f.cell(2, 1), f.cell(2, 2), f.cell(2, 4), f.cell(2, 5), f.cell(2, 6), f.cell(2, 12)}),
              QStringList({"DR", "DR001", "DELIVERY ROOM USE", "4,500.00", "1", "D"}));
    EXPECT_EQ(f.cell(4, 2), QStringLiteral("PH010"));
    EXPECT_EQ(f.cell(6, 2), QStringLiteral("DR002"));
    EXPECT_EQ(f.cell(7, 12), QStringLiteral("P"));  // the obstetrician's fee
    // The entry row moves to the row after the last one filled.
    EXPECT_EQ(f.grid->Row(), 8);
    // An unknown package changes neither the grid nor the entry row.
    f.s->LoadPackageItems(QStringLiteral("NOPKG"));
    EXPECT_EQ(f.grid->Rows(), 46);
    EXPECT_EQ(f.grid->Row(), 8);

    // A lower-case code that exact comparison must not match against LB.
    f.grid->setTextMatrix(10, 1, QStringLiteral("lb"));
    // The first argument is the row left out of the search; DR from row 2 is also found on row 6.
    EXPECT_TRUE(f.s->IsRevenueCodeUnique(2, QStringLiteral("DR")) == false);  // row 6 holds DR too
    EXPECT_TRUE(f.s->IsRevenueCodeUnique(5, QStringLiteral("LB")));           // row 5 is the only LB
    EXPECT_FALSE(f.s->IsRevenueCodeUnique(1, QStringLiteral("LB")));
    // "Lb" matches neither "LB" on row 5 nor "lb" on row 10.
    EXPECT_TRUE(f.s->IsRevenueCodeUnique(1, QStringLiteral("Lb")));
    EXPECT_TRUE(f.s->CheckIfDoctor(QStringLiteral("AN")));
    EXPECT_FALSE(f.s->CheckIfDoctor(QStringLiteral("LB")));
}

// A fee of 10.00 (VAT 1.07) reversed in two pieces of 5.00: the VAT goes back to the centavo, and the
// bill is what it was before the fee.
TEST(InPatientSaveCharges, AFeeReversedInPiecesGivesBackItsVatWhole)
{
    Posting f;
    // The stay's balance as the database view computes it.
    const auto balance = [&f] {
        return f.db().execute(db::Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = '260301'")).money("Balance");
    };
    const db::Money owed = balance();
    f.row(1, QStringLiteral("MD"), QStringLiteral("1002"), QStringLiteral("F10"), QStringLiteral("1"), QStringLiteral("10.00"), QStringLiteral("P"));
    ASSERT_TRUE(f.s->SaveCharges(QStringLiteral("UPDATE BILL")));
    // 10 × 12/112 = 1.071… → 1.07.
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'VT' AND ItemID = '1002'"), *db::Money::parse("1.07"));
    // Row 1 is replaced with a 5.00 reversal that is saved twice.
    f.row(1, QStringLiteral("MD"), QStringLiteral("1002"), QStringLiteral("F10"), QStringLiteral("1"), QStringLiteral("5.00"), QStringLiteral("P"));
    for (int piece = 0; piece < 2; ++piece)
        ASSERT_TRUE(f.s->SaveCharges(QStringLiteral("ADJUST BILL"))) << piece;
    // Rounding each 5.00 piece on its own gives 0.54 twice, 1.08. A zero sum shows the two pieces
    // return exactly 1.07 between them.
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'VT' AND ItemID = '1002'"), db::Money());
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'MD' AND ItemID = '1002'"), db::Money());
    EXPECT_EQ(balance(), owed);
}

// Two stations each reverse 5.00 of a fee of 10.00 posted as one unit: both go through, as 5.00 is
// left after the first; a third reversal finds nothing left.
TEST(InPatientSaveCharges, AFeeReversedByAmountAtTwoStationsIsCappedByWhatIsLeft)
{
    Posting f(1);
    // Seeds a 10.00 fee of one unit under F10 for this station and the other to reverse.
    f.run("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,"
          " DrCr, Lgrp, TransDate) VALUES ('I', '260301', '100201', 'F10', 'MD', '1002', 'PROFESSIONAL FEE', 1, 10, 'P', 'F', "
          "'2026-03-16 09:00:00')");
    QString out;
    // The other station's 5.00 reversal runs in its own process; exit code 0 means it posted, and
    // out carries its output.
    ASSERT_EQ(testing_support::otherStation(f.session.folder(),
                                            QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'F10', 'MD', '1002', '1', "
                                                           "'-5.00', 'E1002', '101', 'P', '', ''"),
                                            &out),
              0)
        << out.toStdString();
    f.row(1, QStringLiteral("MD"), QStringLiteral("1002"), QStringLiteral("F10"), QStringLiteral("1"), QStringLiteral("5.00"), QStringLiteral("P"));
    // 5.00 is still left, so this station's reversal posts too.
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'MD' AND ItemID = '1002' AND RefNum = 'F10'"), db::Money());

    const int lines = f.ledgerLines();
    // The save reset the screen, so the tab is opened again and the button enabled again, as the
    // fixture constructor does.
    f.openTab(1);
    f.button("cmdUpdateBill")->setEnabled(true);
    f.row(1, QStringLiteral("MD"), QStringLiteral("1002"), QStringLiteral("F10"), QStringLiteral("1"), QStringLiteral("5.00"), QStringLiteral("P"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    // Nothing of F10 is left, so a third 5.00 reversal is refused.
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"));
    EXPECT_EQ(f.ledgerLines(), lines);
}

// Reversals another program sends straight to the procedure meet the same cap: on 260301's slip
// C1502BI, LB001 was charged 280.00 and LB002 120.00; LB999 was never charged there. Twelve
// reversals of LB002's 120.00 sent at once (four stations, three each): one posts.
TEST(InPatientSaveCharges, ReversalsSentToTheProcedureByOtherProcessesNeverExceedTheCharge)
{
    Posting f;
    // Builds a raw procedure call as another program would send it. Item, amount and slip fill %1,
    // %2 and %3.
    const auto reversal = [](const char *item, const QString &amount, const char *slip = "C1502BI") {
        return QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', '%3', 'LB', '%1', '1', '%2', 'E1002', '101', 'D', '', ''")
            .arg(QLatin1String(item), amount, QLatin1String(slip));
    };
    const db::Money before = ledgerSum(f.db(), "1 = 1");
    // LB001 was charged 280.00, far less than 10000.00; LB999 was never charged on the slip.
    for (const auto &[item, amount] : {std::pair{"LB001", "-10000.00"}, std::pair{"LB999", "-1.00"}}) {
        QString out;
        // A refused call ends the process with a nonzero code and the screen's message in its
        // output.
        EXPECT_NE(testing_support::otherStation(f.session.folder(), reversal(item, QLatin1String(amount)), &out), 0) << item;
        EXPECT_TRUE(out.contains(QStringLiteral("Sorry you are not allowed to cancel more than you have posted!"))) << out.toStdString();
    }
    EXPECT_EQ(ledgerSum(f.db(), "1 = 1"), before);

    // A return under a slip of its own is held by what the stay was charged of the item.
    const db::Money lb001 = ledgerSum(f.db(), "RevenueID = 'LB' AND ItemID = 'LB001'");
    ASSERT_TRUE(lb001 > db::Money());
    // The negated charge less 100 more units asks for more than the stay was charged, even under
    // another slip.
    EXPECT_NE(testing_support::otherStation(f.session.folder(), reversal("LB001", (db::Money() - lb001 - db::Money::fromUnits(100)).toString(), "R1502")), 0);
    // Exactly what was charged posts.
    EXPECT_EQ(testing_support::otherStation(f.session.folder(), reversal("LB001", (db::Money() - lb001).toString(), "R1502")), 0);
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'LB' AND ItemID = 'LB001'"), db::Money());
    const db::Money afterReturn = ledgerSum(f.db(), "1 = 1");
    EXPECT_EQ(afterReturn, before - lb001);

    // Twelve processes are started before any is waited on, so their reversals of LB002's 120.00
    // overlap.
    std::vector<std::unique_ptr<QProcess>> stations;
    for (int i = 0; i < 12; ++i) {
        stations.push_back(std::make_unique<QProcess>());
        stations.back()->start(QStringLiteral(BILLING_DB_TOOL), {QStringLiteral("exec"), f.session.folder(), reversal("LB002", "-120.00")});
    }
    int posted = 0;
    for (auto &p : stations) {
        // Each process gets up to 60 seconds; a hang fails the test instead of blocking it.
        ASSERT_TRUE(p->waitForFinished(60000));
        // A crash or a nonzero exit code counts as not posted.
        posted += p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
    }
    // Only one of the overlapping reversals gets through.
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(ledgerSum(f.db(), "RevenueID = 'LB' AND ItemID = 'LB002' AND RefNum = 'C1502BI'"), db::Money());
    EXPECT_EQ(ledgerSum(f.db(), "1 = 1"), afterReturn - db::Money::fromInt(120));
}
