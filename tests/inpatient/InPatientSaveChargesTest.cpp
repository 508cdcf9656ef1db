#include "ChargeEntryFixture.h"

#include "stay/ChargePosting.h"

#include <gtest/gtest.h>

using testing_support::ChargeEntryFixture;

namespace {

struct Posting : ChargeEntryFixture {
    explicit Posting(int option = 0) : ChargeEntryFixture(option)
    {
        db().setStatementLog(true);
        button("cmdUpdateBill")->setEnabled(true);  // as the first cell committed leaves it
    }

    QStringList posted()
    {
        QStringList out;
        for (const QString &s : db().statementLog())
            if (s.startsWith(QStringLiteral("BILLING..sp_PARS_Save")))
                out << s;
        return out;
    }
    qint64 counter()
    {
        return db().execute(db::Statement("SELECT LastChargeSlipNumber FROM Billing..tbBillChargeSlip")).value("LastChargeSlipNumber").toLongLong();
    }
    int ledgerLines()
    {
        return db().execute(db::Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill WHERE IDNum = '260301'")).value("n").toInt();
    }
};

} // namespace

TEST(InPatientSaveCharges, EachRowPostsItsChargeLineAndDoctorsFeesTheirVat)
{
    Posting f;
    f.s->box(QStringLiteral("txtOriginalRoom"))->setText(QStringLiteral("  "));
    f.s->box(QStringLiteral("txtRoom"))->setText(QStringLiteral(" 305 "));
    const qint64 before = f.counter();
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB001"), QString(), QStringLiteral("1"), QStringLiteral("280.00"), QStringLiteral("D"),
          QStringLiteral("1001"));
    f.row(2, QStringLiteral("PH"), QStringLiteral("PH004"), QStringLiteral(" 123 "), QStringLiteral("2"), QStringLiteral("1,234.50"));
    f.row(4, QStringLiteral("MD"), QStringLiteral("1002"), QString(), QStringLiteral("1"), QStringLiteral("112.00"), QStringLiteral("P"));
    f.row(5, QStringLiteral("OX"), QString(), QString(), QStringLiteral("1"), QStringLiteral("abc"));
    f.row(6, QStringLiteral("SU"), QStringLiteral("1003"), QString(), QStringLiteral("1"), QStringLiteral("5000"), QStringLiteral("P"));
    f.row(7, QStringLiteral("  "), QStringLiteral("LB002"), QString(), QStringLiteral("1"), QStringLiteral("99.00"));  // no code: skipped
    ASSERT_TRUE(f.s->SaveCharges(QStringLiteral("update bill")));

    const QString slip = QStringLiteral("C%1BI").arg(before + 1);
    const QString charge = QStringLiteral("BILLING..sp_PARS_SaveCharges  'I', '260301' ,  '100201', '%1', '%2' ,  '%3', '%4', '%5',  'E1001', '305',  '%6', '','%7'");
    const QString vat = QStringLiteral("BILLING..sp_PARS_SaveDoctor_Vat  'I', '260301' ,  '100201', '', 'VT' ,  '%1', '1', '%2',  'E1001', '',  'P', '', ''");
    EXPECT_EQ(f.posted(), QStringList({
                              charge.arg(slip, "LB", "LB001", "1", "280.00", "D", "1001"),
                              charge.arg("123", "PH", "PH004", "2", "1234.50", "D", ""),
                              charge.arg(slip, "MD", "1002", "1", "112.00", "P", ""),
                              vat.arg("1002", "12"),
                              charge.arg(slip, "OX", "", "1", "0.00", "D", ""),
                              charge.arg(slip, "SU", "1003", "1", "5000.00", "P", ""),
                              vat.arg("1003", "535.71"),
                          }));
    EXPECT_EQ(f.counter(), before + 1) << "one number for every row without a Doc. Num";
}

TEST(InPatientSaveCharges, AdjustNegatesWithoutVatAndASlipWithDocumentsTakesNoNumber)
{
    Posting f(1);
    const qint64 before = f.counter();
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB001"), QStringLiteral("C1502BI"), QStringLiteral("1"), QStringLiteral("5.00"));
    f.row(2, QStringLiteral("MD"), QStringLiteral("1001"), QStringLiteral("X1"), QStringLiteral("1"), QStringLiteral("112.00"), QStringLiteral("P"));
    ASSERT_TRUE(f.s->SaveCharges(f.s->BillMode));
    const QStringList posted = f.posted();
    ASSERT_EQ(posted.size(), 2);
    EXPECT_TRUE(posted[0].contains(QStringLiteral("'C1502BI', 'LB' ,  'LB001', '1', '-5.00'")));
    EXPECT_TRUE(posted[1].contains(QStringLiteral("'-112.00'")));
    EXPECT_EQ(f.counter(), before);

    // An empty grid posts nothing and takes no number; a mode that is no bill mode posts nothing.
    f.grid->Clear();
    f.db().clearStatementLog();
    EXPECT_TRUE(f.s->SaveCharges(QStringLiteral("ADJUST BILL")));
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB001"), QString(), QStringLiteral("1"), QStringLiteral("5.00"));
    EXPECT_FALSE(f.s->SaveCharges(QString()));
    EXPECT_TRUE(f.posted().isEmpty());
    EXPECT_EQ(f.counter(), before);
}

// A slip is posted whole or not at all: a row the ledger refuses leaves nothing behind, the clerk
// keeps the grid, and Save again posts the slip once.
TEST(InPatientSaveCharges, AFailingRowLeavesNothingPostedAndSaveAgainPostsTheSlipOnce)
{
    Posting f;
    const qint64 before = f.counter();
    const int lines = f.ledgerLines();
    for (int r = 1; r <= 5; ++r)
        f.row(r, QStringLiteral("LB"), QStringLiteral("LB00%1").arg(r), QString(), QStringLiteral("1"), QStringLiteral("100.00"));
    f.grid->setTextMatrix(3, 6, QStringLiteral("1.5"));
    f.grid->setTextMatrix(4, 1, QStringLiteral("MD"));
    f.grid->setTextMatrix(4, 12, QStringLiteral("P"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Error converting data type varchar to int."));
    EXPECT_EQ(f.prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(f.ledgerLines(), lines);
    EXPECT_EQ(f.counter(), before);
    EXPECT_EQ(f.cell(5, 2), QStringLiteral("LB005"));
    EXPECT_EQ(f.s->BillMode, QStringLiteral("UPDATE BILL"));
    EXPECT_EQ(f.s->tabs()->currentIndex(), 2);

    f.grid->setTextMatrix(3, 6, QStringLiteral("1"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Notification"));
    EXPECT_EQ(f.ledgerLines(), lines + 6) << "five lines and the VAT line of the doctor's fee";
    EXPECT_EQ(f.counter(), before + 1);
    db::Recordset refs = f.db().execute(
        db::Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND RefNum = ?").arg(QStringLiteral("C%1BI").arg(before + 1)));
    EXPECT_EQ(refs.value("n").toInt(), 5);
    EXPECT_EQ(f.s->tabs()->currentIndex(), 0);
    EXPECT_TRUE(f.s->optionButton(0)->isEnabled());
}

TEST(InPatientSaveCharges, SaveRefusesAClosedBillAndAMissingAmount)
{
    Posting f;
    f.row(1, QStringLiteral("LB"), QStringLiteral("LB001"), QString(), QStringLiteral("1"), QStringLiteral("0.00"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Enter the AMOUNT for the exam LB001."));
    f.s->box(QStringLiteral("txtBillingDate"))->setText(QStringLiteral("03/16/2026"));
    QTest::mouseClick(f.button("cmdUpdateBill"), Qt::LeftButton);
    EXPECT_EQ(f.prompter.lastText(),
              QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Notification"));
    EXPECT_TRUE(f.posted().isEmpty());
}

TEST(InPatientSaveCharges, VatShareOfADoctorsFee)
{
    EXPECT_EQ(inpatient::doctorFeeVat(QStringLiteral("112.00")), QStringLiteral("12"));
    // Posted to the centavo: nothing under a centavo is left owed once the bill is paid.
    EXPECT_EQ(inpatient::doctorFeeVat(QStringLiteral("5000.00")), QStringLiteral("535.71"));
    EXPECT_EQ(inpatient::doctorFeeVat(QStringLiteral("100.00")), QStringLiteral("10.71"));
    EXPECT_EQ(inpatient::doctorFeeVat(QStringLiteral("0.00")), QStringLiteral("0"));
}

TEST(InPatientPackageItems, PackageItemsFillConsecutiveRowsAndCodesAreComparedExactly)
{
    ChargeEntryFixture f;
    f.s->moveEntryCell(2, 1);
    f.s->LoadPackageItems(QStringLiteral("PKG001"));
    EXPECT_EQ(f.grid->Rows(), 46);
    EXPECT_EQ(QStringList({f.cell(2, 1), f.cell(2, 2), f.cell(2, 4), f.cell(2, 5), f.cell(2, 6), f.cell(2, 12)}),
              QStringList({"DR", "DR001", "DELIVERY ROOM USE", "4,500.00", "1", "D"}));
    EXPECT_EQ(f.cell(4, 2), QStringLiteral("PH010"));
    EXPECT_EQ(f.cell(6, 2), QStringLiteral("DR002"));
    EXPECT_EQ(f.cell(7, 12), QStringLiteral("P"));  // the obstetrician's fee
    EXPECT_EQ(f.grid->Row(), 8);
    f.s->LoadPackageItems(QStringLiteral("NOPKG"));
    EXPECT_EQ(f.grid->Rows(), 46);
    EXPECT_EQ(f.grid->Row(), 8);

    f.grid->setTextMatrix(10, 1, QStringLiteral("lb"));
    EXPECT_TRUE(f.s->IsRevenueCodeUnique(2, QStringLiteral("DR")) == false);  // row 6 holds DR too
    EXPECT_TRUE(f.s->IsRevenueCodeUnique(5, QStringLiteral("LB")));           // row 5 is the only LB
    EXPECT_FALSE(f.s->IsRevenueCodeUnique(1, QStringLiteral("LB")));
    EXPECT_TRUE(f.s->IsRevenueCodeUnique(1, QStringLiteral("Lb")));
    EXPECT_TRUE(f.s->CheckIfDoctor(QStringLiteral("AN")));
    EXPECT_FALSE(f.s->CheckIfDoctor(QStringLiteral("LB")));
}
