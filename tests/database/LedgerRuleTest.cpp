// The ledger's rule as every writer meets it in the database: a closed bill and a consolidated visit
// take nothing that changes what the patient was billed, whoever calls the procedure; a closed bill
// still takes the cashier's and the accounts' lines.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

const QString kBilled = QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");

class LedgerRule : public ::testing::Test {
protected:
    TestDatabase db{TestDatabase::Content::Demo};

    db::Recordset query(const QString &sql) { return db->execute(Statement(sql)); }
    // The refund voucher series as it stands after issuing number `n`.
    void issuedVoucher(int n) { query(QStringLiteral("UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = %1").arg(n)); }
    int lines(const QString &idNum)
    {
        return int(query(QStringLiteral("SELECT count(*) AS n FROM Billing..tbBillDailyBill WHERE IDNum = '%1'").arg(idNum)).value("n").toLongLong());
    }
    Money balance(const QString &idNum)
    {
        db::Recordset rs = query(QStringLiteral("SELECT isnull(sum(Balance), 0) AS b FROM Billing..vwBillBalance WHERE IDNum = '%1'").arg(idNum));
        return Money::fromVariant(rs.value("b"));
    }
    // Each statement is refused with a message containing `why`, and the stay keeps its ledger.
    void expectRefused(const QString &idNum, const QStringList &statements, const QString &why)
    {
        for (const QString &statement : statements) {
            const int before = lines(idNum);
            const Money owed = balance(idNum);
            try {
                query(statement);
                ADD_FAILURE() << "posted: " << statement.toStdString();
            } catch (const db::DbError &e) {
                EXPECT_TRUE(e.description().contains(why)) << statement.toStdString() << "\n" << e.description().toStdString();
            }
            EXPECT_EQ(lines(idNum), before) << statement.toStdString();
            EXPECT_EQ(balance(idNum), owed) << statement.toStdString();
        }
    }
    // What changes what the patient of `idNum` (hospital number `hospNum`, patient type `type`) was billed.
    static QStringList billingWriters(const QString &type, const QString &idNum, const QString &hospNum, const QString &doctor,
                                      const QString &slip, const QString &item)
    {
        const QString head = QStringLiteral("'%1', '%2', '%3'").arg(type, idNum, hospNum);
        return {
            // a charge, a package line, a reversal of a posted charge
            QStringLiteral("BILLING..sp_PARS_SaveCharges %1, 'C9001', 'LB', 'LB002', '1', '120.00', 'E1002', '', 'D', '', ''").arg(head),
            QStringLiteral("BILLING..sp_PARS_SaveCharges %1, 'PK1', 'XR', 'XR001', '1', '0.00', 'E1002', '', 'D', '', '', '', 'PK', 'PKG01'").arg(head),
            QStringLiteral("BILLING..sp_PARS_SaveCharges %1, '%2', 'LB', '%3', '1', '-100.00', 'E1002', '', 'D', '', ''").arg(head, slip, item),
            // a doctor's fee and its VAT line
            QStringLiteral("BILLING..sp_PARS_SaveCharges %1, '', 'MD', '%2', '1', '500', 'E1002', '', 'P', ''").arg(head, doctor),
            QStringLiteral("BILLING..sp_PARS_SaveDoctor_Vat %1, '', 'VT', '%2', '1', '12.00', 'E1002', '', 'P', '', ''").arg(head, doctor),
            // discounts and their VAT, a doctor's share of one, a VAT exemption, loyalty points
            QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount %1, 'D1', 'CF', '', '1', '500.00', 'E1002', '', 'C', '', ''").arg(head),
            QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount %1, '', 'VT', '', '1', '50.00', 'E1002', '', 'C', '', ''").arg(head),
            QStringLiteral("BILLING..sp_PARS_SaveCharges_Discount %1, 'D1', 'FD', '%2', '1', '50.00', 'E1002', '', 'P', '', ''").arg(head, doctor),
            QStringLiteral("Billing..Billing_SaveVatExempt '%1', 100, 'E1002'").arg(idNum),
            QStringLiteral("BILLING..sp_PARS_SaveCharges %1, '', 'VR', '', '1', '20.00', 'E1002', '', 'C', '', ''").arg(head),
        };
    }
};

// Closed at the cashier's end of the day: no path changes the bill, the cashier's lines still post.
TEST_F(LedgerRule, AClosedAdmissionTakesNoChangeOfWhatWasBilledButTakesPaymentsAndRefunds)
{
    query("BILLING..sp_billing_discharge_Inpatient '260301', 'E1002'");
    ASSERT_EQ(balance("260301"), *Money::parse("2660.71"));
    QStringList writers = billingWriters("I", "260301", "100201", "1001", "C1502BI", "LB001");
    // a deleted fee; the room-transfer re-pricing and its revoke rewrite a line's amount in place
    writers << "BILLING..spBilling_DeleteDoctorTransaction '260301', '1001', 'I'"
            << "Billing..sp_Billing_UpdateAmountRoomTransfer '260301', 'C1502BI', 'LB001', 280, 320, 'DM1'"
            << "UPDATE Billing..tbBillDailyBill SET Amount = 1 WHERE IDNum = '260301' AND ItemID = 'LB001'";
    expectRefused("260301", writers, kBilled);
    // A visit consolidated into it.
    expectRefused("260411B", {"Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1002'"},
                  QStringLiteral("the bill of admission 260301 was already closed (BILLED)"));
    EXPECT_EQ(lines("260411B"), 3);

    // A deposit allocated to it and corrected; a refund voucher's lines.
    query("Billing..sp_PARS_SaveAllocatedCharges  'I', '260301' ,  '100201', 'PY' ,  '1000.00','E1002',  'C', 'HM801', 'H',  "
          "'P', 'AR', '',  '0045121', '0', ''");
    query("Billing..sp_PARS_SaveAllocatedCharges  'I', '' ,  '100201', 'AI' ,  '1000.00','E1002',  'C', 'HA801', 'H',  "
          "'P', 'AR', '',  '0045121', '0', ''");
    EXPECT_EQ(balance("260301"), *Money::parse("1660.71"));
    query("Billing..sp_PARS_SaveAllocatedCharges  'I', '260301' ,  '100201', 'PY' ,  '-400','E1002',  'C', 'HA801', 'H',  "
          "'P', 'AR', '',  '0045121', '0', ''");
    EXPECT_EQ(balance("260301"), *Money::parse("2060.71"));
    // A deposit overpays it (by 939.29): a refund gives back no more than that. An allocation takes no
    // more than the patient still owes; the deposit paid at the cashier's may overpay.
    expectRefused("260301",
                  {"Billing..sp_PARS_SaveAllocatedCharges  'I', '260301' ,  '100201', 'PY' ,  '3000.00','E1002',  'C', 'HM801', 'H',  "
                   "'P', 'AR', '',  '0045122', '0', ''"},
                  QStringLiteral("The amount to allocate is more than the patient still owes on this bill (2,060.71)."));
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('I', '260301', '100201', 'OR-9007', 'DP', 3000, 'C', 'S', '2026-03-16 08:00:00')");
    issuedVoucher(99);
    query("Billing..sp_Billing_Save_Refund_Voucher '00000099B', '260301', '100201', 300, 'A', '', '', 0, 'JOSE DELA CRUZ', 'SELF', 'E1002'");
    query("BILLING..sp_PARS_SaveCharges  'I', '260301' ,  '100201', '00000099B', 'RV' ,  '', '1', '300',  'E1002', '',  'D', '', '', ''");
    EXPECT_EQ(balance("260301"), *Money::parse("-639.29"));
    // The auditor's confirmation of a charge changes nothing billed.
    query("Billing..sp_Billing_ConfirmCharges '260301', 'LB001', 'C1502BI', 'E1005', 1");

    // Recalled, it takes charges again.
    query("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260301'");
    query("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C9001', 'LB', 'LB002', '1', '120.00', 'E1002', '', 'D', '', ''");
    EXPECT_EQ(balance("260301"), *Money::parse("-519.29"));
}

TEST_F(LedgerRule, AClosedVisitTakesNoChangeOfWhatWasBilledButTakesPayments)
{
    // 260452B: a billed visit of 100229, with a charge and a fee of doctor 1004 posted before it was closed.
    query("UPDATE Patient_Data..tbOutPatient SET BillingDate = NULL WHERE IDNum = '260452B'");
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,"
          " DrCr, Lgrp, TransDate) VALUES ('O', '260452B', '100229', 'C7001BI', 'LB', 'LB004', 'CREATININE', 1, 200, 'D', 'H', "
          "'2026-03-15 14:00:00')");
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount,"
          " DrCr, Lgrp, TransDate) VALUES ('O', '260452B', '100229', '', 'MD', '1004', 'PROFESSIONAL FEE', 1, 800, 'P', 'F', "
          "'2026-03-15 14:00:00')");
    query("UPDATE Patient_Data..tbOutPatient SET BillingDate = '2026-03-15 16:45:00' WHERE IDNum = '260452B'");
    QStringList writers = billingWriters("O", "260452B", "100229", "1004", "C7001BI", "LB004");
    writers << "BILLING..spBilling_DeleteDoctorTransaction '260452B', '1004', 'O'";
    expectRefused("260452B", writers, kBilled);
    const Money owed = balance("260452B");
    query("Billing..sp_PARS_SaveAllocatedCharges  'O', '260452B' ,  '100229', 'PY' ,  '500.00','E1002',  'C', 'HM801', 'H',  "
          "'P', 'AR', '',  '0045121', '0', ''");
    EXPECT_EQ(balance("260452B"), owed - Money::fromInt(500));
}

// A consolidated visit's bill is its admission's: nothing posts on the visit, a payment neither.
TEST_F(LedgerRule, AConsolidatedVisitTakesNothing)
{
    query("Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1002'");
    ASSERT_EQ(lines("260411B"), 0);
    const QString why = QStringLiteral("Visit 260411B was consolidated into admission 260301");
    expectRefused("260411B", billingWriters("O", "260411B", "100201", "1014", "C1780BI", "LB001"), why);
    expectRefused("260411B",
                  {"Billing..sp_PARS_SaveAllocatedCharges  'O', '260411B' ,  '100201', 'PY' ,  '1000.00','E1002',  'C', 'HM801', 'H',  "
                   "'P', 'AR', '',  '0045121', '0', ''",
                   "Billing..sp_PARS_SaveAllocatedCharges  'O', '260411B' ,  '100201', 'PY' ,  '-1000','E1002',  'C', 'HA801', 'H',  "
                   "'P', 'AR', '',  '0045121', '0', ''"},
                  QStringLiteral("visit 260411B was consolidated into admission 260301"));
    // A line written into the visit by hand, the way a stale program would, is refused too.
    expectRefused("260411B",
                  {"INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
                   "VALUES ('O', '260411B', '100201', 'PY', 1000, 'C', 'S', '2026-03-17 08:00:00')"},
                  why);
}

// Undoing a consolidation takes lines out of the admission: not while its bill is closed.
TEST_F(LedgerRule, AClosedAdmissionKeepsItsConsolidatedVisit)
{
    query("Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1002'");
    query("BILLING..sp_billing_discharge_Inpatient '260301', 'E1002'");
    expectRefused("260301", {"Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1002'"},
                  QStringLiteral("the bill of admission 260301 was already closed (BILLED)"));
    EXPECT_EQ(query("SELECT AdmNum FROM Patient_Data..tbOutPatient WHERE IDNum = '260411B'").text("AdmNum"), QStringLiteral("260301"));
}

// A billed visit is consolidated as it was billed (its lines move whole into the open admission).
TEST_F(LedgerRule, ABilledVisitIsConsolidatedWhole)
{
    const Money visit = balance("260411B"), admission = balance("260301");
    query("UPDATE Patient_Data..tbOutPatient SET BillingDate = '2026-03-16 06:00:00' WHERE IDNum = '260411B'");
    query("Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1002'");
    EXPECT_EQ(balance("260301"), admission + visit);
    query("Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1002'");
    EXPECT_EQ(balance("260411B"), visit);
    EXPECT_EQ(balance("260301"), admission);
}

} // namespace

namespace {

// A reversal made on the admission of a line that moved in from the visit goes back with its line
// when the consolidation is undone: each bill keeps a charge and its reversal together. The
// admission's own lines and its reversals of them stay.
TEST_F(LedgerRule, UndoingAConsolidationTakesBackTheReversalsOfTheMovedLines)
{
    const Money visit = balance("260411B"), admission = balance("260301");
    ASSERT_EQ(visit, *Money::parse("1250.71"));
    query("Billing..sp_BILLING_Consolidate '260301', '260411B','100201', '1250.71', 'E1002'");
    // the visit's laboratory charge reversed whole, its doctor's fee (800.00, VAT 85.71) in part, and
    // one of the admission's own charges
    query("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C1780BI', 'LB', 'LB001', '1', '-365.00', 'E1002', '', 'D', '', ''");
    query("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', '', 'MD', '1014', '1', '-400.00', 'E1002', '', 'P', '', ''");
    query("BILLING..sp_PARS_SaveDoctor_Vat 'I', '260301', '100201', '', 'VT', '1014', '1', '-42.86', 'E1002', '', 'P', '', ''");
    query("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C1502BI', 'LB', 'LB002', '1', '-120.00', 'E1002', '', 'D', '', ''");
    ASSERT_EQ(balance("260301"), admission + visit - *Money::parse("927.86"));

    query("Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1002'");
    EXPECT_EQ(balance("260411B"), visit - *Money::parse("807.86"));
    EXPECT_EQ(balance("260301"), admission - Money::fromInt(120));
    EXPECT_EQ(lines("260411B"), 6);
    EXPECT_EQ(query("SELECT count(*) AS n FROM Billing..tbBillConsolidationLine WHERE OPDNum = '260411B'").value("n").toInt(), 0);
}

// Visit 260450B's fee of Dr. 1001 (800.00, VAT 85.71) consolidated into 260301, which has its own fee
// of that doctor (5,000.00): a reduction of 500.00 of the admission's fee stays with the admission
// when the consolidation is undone, as every doctor's fee shares the empty document. A reversal of a
// moved charge of a billed visit stays on the admission too: a billed visit takes back its lines as
// they were billed.
TEST_F(LedgerRule, UndoingAConsolidationLeavesTheAdmissionsOwnReductionsAndABilledVisitAsBilled)
{
    const Money admission = balance("260301");
    ASSERT_EQ(admission, *Money::parse("2660.71"));
    query("BILLING..sp_PARS_SaveCharges 'O', '260450B', '100201', '', 'MD', '1001', '1', '800.00', 'E1002', 'OPD', 'P', ''");
    query("BILLING..sp_PARS_SaveDoctor_Vat 'O', '260450B', '100201', '', 'VT', '1001', '1', '85.71', 'E1002', '', 'P', '', ''");
    query("Billing..sp_BILLING_Consolidate '260301', '260450B','100201', '885.71', 'E1002'");
    query("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', '', 'MD', '1001', '1', '-500.00', 'E1002', '101', 'P', ''");
    ASSERT_EQ(balance("260301"), *Money::parse("3046.42"));  // 2,660.71 + 885.71 - 500.00

    query("Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1002'");
    EXPECT_EQ(balance("260450B"), *Money::parse("885.71"));
    EXPECT_EQ(balance("260301"), *Money::parse("2160.71"));
    EXPECT_EQ(query("SELECT sum(Amount) AS s FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND RevenueID = 'MD' AND ItemID = '1001'")
                  .money("s"),
              Money::fromInt(4500));

    // Billed with a laboratory charge of 365.00 besides, consolidated again; the charge reversed on the
    // admission. Undone: the visit is as it was billed; the reversal stays where it was posted.
    query("BILLING..sp_PARS_SaveCharges 'O', '260450B', '100201', 'C9100BI', 'LB', 'LB001', '1', '365.00', 'E1002', 'OPD', 'D', ''");
    query("UPDATE Patient_Data..tbOutPatient SET BillingDate = '2026-03-16 12:00:00' WHERE IDNum = '260450B'");
    query("Billing..sp_BILLING_Consolidate '260301', '260450B','100201', '1250.71', 'E1002'");
    query("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C9100BI', 'LB', 'LB001', '1', '-365.00', 'E1002', '101', 'D', ''");
    ASSERT_EQ(balance("260301"), *Money::parse("3046.42"));  // 2,160.71 + 1,250.71 - 365.00
    query("Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1002'");
    EXPECT_EQ(balance("260450B"), *Money::parse("1250.71"));
    EXPECT_EQ(balance("260301"), *Money::parse("1795.71"));  // 2,160.71 - 365.00
}

// Billed visit 260450B's fee of Dr. 1002 (1,000.00) consolidated into 260301, deleted there (it is
// the newest line of the ledger) and a corrected fee of 600.00 posted: the new line takes a number of
// its own, the deleted line's record goes with it, and undoing the consolidation leaves the 600.00 on
// the admission (the visit's fee was deleted; nothing of the admission's moves onto the billed visit).
// Why a bill does not close names its figures as money, to the centavo, rounded half away from zero
// from the exact amount: a split of 1,234.995 on a stay that holds nothing reads 1,235.00.
TEST_F(LedgerRule, ASplitAboveTheBillIsNamedToTheCentavo)
{
    const struct {
        const char *fee;
        const char *shown;
    } cases[] = {{"1234.995", "1,235.00"}, {"1234.9949", "1,234.99"}, {"999999.995", "1,000,000.00"}, {"0.005", "0.01"}, {"17", "17.00"}};
    for (const auto &c : cases) {
        query(QStringLiteral("DELETE FROM Billing..tbParsMultipleCompanyMaster WHERE IDNum = 'X1'"));
        db->execute(Statement("INSERT INTO Billing..tbParsMultipleCompanyMaster (IDNum, Account1, Account1Amount, ProfFee1) VALUES ('X1', 'C0001', ?, ?)")
                        .num(*Money::parse(QLatin1String(c.fee))).num(*Money::parse(QLatin1String(c.fee))));
        EXPECT_EQ(query(QStringLiteral("SELECT Billing.dbo.fn_SplitAboveBill('X1') AS Message")).value("Message").toString(),
                  QStringLiteral("The companies' split of this bill (%1) is more than the bill now holds (0.00 before payments). "
                                 "Save the split again (Multiple Company) before closing the bill.").arg(QLatin1String(c.shown)))
            << c.fee;
    }
}

TEST_F(LedgerRule, ALedgerLinesNumberIsNeverGivenToAnotherLine)
{
    query("BILLING..sp_PARS_SaveCharges 'O', '260450B', '100201', '', 'MD', '1002', '1', '1000.00', 'E1002', 'OPD', 'P', ''");
    query("UPDATE Patient_Data..tbOutPatient SET BillingDate = '2026-03-16 12:00:00' WHERE IDNum = '260450B'");
    query("Billing..sp_BILLING_Consolidate '260301', '260450B','100201', '1000.00', 'E1002'");
    const qint64 fee = query("SELECT max(TransID) AS t FROM Billing..tbBillDailyBill").value("t").toLongLong();
    ASSERT_EQ(query("SELECT OPDNum FROM Billing..tbBillConsolidationLine WHERE TransID = " + QString::number(fee)).value("OPDNum").toString(),
              QStringLiteral("260450B"));

    query("BILLING..spBilling_DeleteDoctorTransaction '260301', '1002', 'I'");
    EXPECT_TRUE(query("SELECT OPDNum FROM Billing..tbBillConsolidationLine WHERE TransID = " + QString::number(fee)).eof());
    query("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', '', 'MD', '1002', '1', '600.00', 'E1002', '101', 'P', ''");
    EXPECT_GT(query("SELECT max(TransID) AS t FROM Billing..tbBillDailyBill").value("t").toLongLong(), fee);
    ASSERT_EQ(balance("260301"), *Money::parse("3260.71"));  // 2,660.71 + 600.00

    query("Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1002'");
    EXPECT_EQ(balance("260301"), *Money::parse("3260.71"));
    EXPECT_EQ(lines("260450B"), 0);
    EXPECT_EQ(balance("260450B"), Money());
}

// A deposit its allocations name keeps its money and its number; one no allocation names may be
// removed, and its number is not given again: the next deposit takes no allocation of another.
TEST_F(LedgerRule, ADepositsAllocationsKeepTheirDeposit)
{
    const auto refusal = [this](const QString &sql) {
        try {
            query(sql);
        } catch (const db::DbError &e) {
            return e.description();
        }
        return QStringLiteral("(taken)");
    };
    const QString kept = QStringLiteral("The deposit has allocations to bills");
    // Deposit 5 (0045125, 10,000.00) has 5,000.00 allocated to 260313.
    for (const QString &sql : {QStringLiteral("DELETE FROM Billing..tbBillDeposit WHERE DepositID = 5"),
                               QStringLiteral("UPDATE Billing..tbBillDeposit SET Amount = 500 WHERE DepositID = 5"),
                               QStringLiteral("UPDATE Billing..tbBillDeposit SET RefNum = '0045999' WHERE DepositID = 5"),
                               QStringLiteral("UPDATE Billing..tbBillDeposit SET HospNum = '100201' WHERE DepositID = 5"),
                               QStringLiteral("UPDATE Billing..tbBillDeposit SET AccountNum = 'H0002' WHERE DepositID = 5"),
                               QStringLiteral("UPDATE Billing..tbBillDeposit SET DepositID = 9 WHERE DepositID = 5")})
        EXPECT_NE(refusal(sql), QStringLiteral("(taken)")) << sql.toStdString();
    EXPECT_TRUE(refusal("DELETE FROM Billing..tbBillDeposit WHERE DepositID = 5").contains(kept));
    EXPECT_TRUE(refusal("UPDATE Billing..tbBillDeposit SET Amount = 500 WHERE DepositID = 5").contains(kept));
    // What was recorded of its taking may be corrected, and the same figures written again.
    EXPECT_EQ(refusal("UPDATE Billing..tbBillDeposit SET UserID = 'E1005', CheckNum = '77', Amount = 10000, RefNum = '0045125' WHERE DepositID = 5"),
              QStringLiteral("(taken)"));

    // Deposit 4 has no allocation: it goes, and a deposit after it takes a new number.
    EXPECT_EQ(refusal("UPDATE Billing..tbBillDeposit SET Amount = 9000, AccountNum = 'H0002' WHERE DepositID = 4"), QStringLiteral("(taken)"));
    query("INSERT INTO Billing..tbBillDeposit (RefNum, HospNum, Amount, UserID, TransDate) VALUES ('0045126', '100201', 100000, 'E1003', '2026-03-16 10:00:00')");
    const qint64 top = query("SELECT max(DepositID) AS d FROM Billing..tbBillDeposit").value("d").toLongLong();
    query(QStringLiteral("INSERT INTO Billing..tbBillDepositAllocation (DepositID, IDNum, Amount, UserID, TransDate)"
                         " VALUES (%1, '260301', 20000, 'E1002', '2026-03-16 10:00:00')").arg(top));
    EXPECT_TRUE(refusal(QStringLiteral("DELETE FROM Billing..tbBillDeposit WHERE DepositID = %1").arg(top)).contains(kept));
    query(QStringLiteral("DELETE FROM Billing..tbBillDepositAllocation WHERE DepositID = %1").arg(top));
    const qint64 allocation = query("SELECT max(AllocationID) AS a FROM Billing..tbBillDepositAllocation").value("a").toLongLong();
    EXPECT_EQ(refusal(QStringLiteral("DELETE FROM Billing..tbBillDeposit WHERE DepositID = %1").arg(top)), QStringLiteral("(taken)"));
    query("INSERT INTO Billing..tbBillDeposit (RefNum, HospNum, Amount, UserID, TransDate) VALUES ('0045127', '100201', 500, 'E1003', '2026-03-16 11:00:00')");
    EXPECT_EQ(query("SELECT max(DepositID) AS d FROM Billing..tbBillDeposit").value("d").toLongLong(), top + 1);
    query("INSERT INTO Billing..tbBillDepositAllocation (DepositID, IDNum, Amount, UserID, TransDate)"
          " SELECT max(DepositID), '260301', 100, 'E1002', '2026-03-16 11:00:00' FROM Billing..tbBillDeposit");
    EXPECT_EQ(query("SELECT max(AllocationID) AS a FROM Billing..tbBillDepositAllocation").value("a").toLongLong(), allocation + 2);
}

} // namespace

namespace {

// Visits consolidated before each moved line was recorded kept their lines while the patient file
// marks them consolidated (the demo's 260414B and 260428B into 260314 stood so). The demo holds them
// consolidated whole, and a database left in the old state opens with them consolidated whole, once.
TEST_F(LedgerRule, VisitsConsolidatedTheOldWayOpenConsolidatedWhole)
{
    const auto consolidated = [this] {
        EXPECT_EQ(lines("260414B") + lines("260428B"), 0);
        EXPECT_EQ(query("SELECT count(*) AS n FROM Billing..tbBillConsolidationLine WHERE OPDNum IN ('260414B', '260428B')").value("n").toInt(), 11);
        EXPECT_EQ(query("SELECT count(*) AS n FROM Billing..tbBillConsolidation WHERE AdmNum = '260314'").value("n").toInt(), 2);
    };
    consolidated();
    const Money admission = balance("260314");

    // The old state: the lines back on the visits, no record of the move, the step not run yet.
    auto &backend = static_cast<db::EmbeddedBackend &>(db->backend());
    backend.run(QStringLiteral("DROP TRIGGER temp.ledger_guard_update"), {});
    query("UPDATE Billing..tbBillDailyBill SET IDNum = (SELECT l.OPDNum FROM Billing..tbBillConsolidationLine l "
          "WHERE l.TransID = tbBillDailyBill.TransID), PatientType = 'O' "
          "WHERE TransID IN (SELECT TransID FROM Billing..tbBillConsolidationLine)");
    query("DELETE FROM Billing..tbBillConsolidationLine");
    query("DELETE FROM Billing..tbBillConsolidation");
    query("INSERT INTO Billing..tbBillUpgradeStep (Step) VALUES ('006.attached')");
    ASSERT_EQ(balance("260414B"), *Money::parse("85.71"));
    ASSERT_EQ(balance("260428B"), *Money::parse("85.71"));

    db::Connection reopened(db::EmbeddedBackend::open(db.folder(), {}));
    consolidated();
    EXPECT_EQ(balance("260314"), admission);
    EXPECT_TRUE(query("SELECT Step FROM Billing..tbBillUpgradeStep").eof());
    // Undone, each visit has its bill back.
    query("Billing..sp_BILLING_UnConsolidate '260314', '100292', 'E1002'");
    EXPECT_EQ(balance("260414B"), *Money::parse("85.71"));
    EXPECT_EQ(balance("260428B"), *Money::parse("85.71"));
}

} // namespace

namespace {

// What billed 260315's statements print besides its ledger: the split over C0002 with its
// adjustment and the fee placed under it; the estimate, shares and discount details written below
// are refused like the split. Each record is read whole, and so is what each account owes.
class ClosedBillRecords : public LedgerRule {
protected:
    QString records(const QString &idNum)
    {
        QString out;
        for (const char *table : {"Billing..tbParsMultipleCompanyMaster", "Billing..tbParsMultipleCompanyProfFee",
                                  "Billing..tbParsMultipleAdjustment", "Billing..tbBillHMOCharges", "Medicare..tbMedPHICEstimate",
                                  "Billing..tbBillDiscountDetails", "Billing..tbBillSeniorDiscountDetails", "Billing..tbBillDiscountedItems"}) {
            db::Recordset rs = query(QStringLiteral("SELECT * FROM %1 WHERE IDNum = '%2'").arg(QLatin1String(table), idNum));
            out += QLatin1String(table) + QLatin1Char(':');
            for (; !rs.eof(); rs.moveNext())
                for (int c = 0; c < rs.fieldCount(); ++c)
                    out += rs.text(c) + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
        return out;
    }
    // What each account of the stay owes, as its statements print it.
    QMap<QString, Money> owed(const QString &idNum)
    {
        QMap<QString, Money> out;
        for (db::Recordset rs = query(QStringLiteral("Billing..sp_BILLING_LoadStayAccounts '%1'").arg(idNum)); !rs.eof(); rs.moveNext())
            out[rs.text("Account")] += rs.money("Amount");
        return out;
    }
};

TEST_F(ClosedBillRecords, AClosedBillsStatementsPrintTheSameWhateverWritesTheirRecords)
{
    // 11,530.71 owed: C0002 5,000.00 stored and 1,500.00 adjusted, the patient the rest.
    ASSERT_EQ(balance("260315"), *Money::parse("11530.71"));
    const QMap<QString, Money> printed{{QString(), *Money::parse("5030.71")}, {QStringLiteral("C0002"), Money::fromInt(6500)}};
    ASSERT_EQ(owed("260315"), printed);
    const QString before = records("260315");

    const QStringList writers = {
        // the Partition Account window's save, and a fee placed under C0002 with the recomputation
        "Billing..sp_PARS_MultipleCompany '260315', '', 'C0002', '', '', '', '', 4030.71, 7500, 0, 0, 0, 0, 'E1002', "
        "495, 5500, 0, 0, 0, 0, 3535.71, 2000, 0, 0, 0, 0",
        "Billing..sp_PARS_UpdateAccountProfessionalFees '260315', '1015', 'C0002', '', 3000, 'E1002'",
        "Billing..sp_Pars_RecomputeInpatient '260315'",
        "UPDATE Billing..tbParsMultipleCompanyMaster SET Account1Amount = 7500 WHERE IDNum = '260315'",
        "UPDATE Billing..tbParsMultipleAdjustment SET Amount1 = 2500, PrimaryAmount = -2500 WHERE IDNum = '260315'",
        "DELETE FROM Billing..tbParsMultipleAdjustment WHERE IDNum = '260315'",
        "DELETE FROM Billing..tbParsMultipleCompanyProfFee WHERE IDNum = '260315'",
        // an HMO share of room and board
        "BILLING..sp_BILLING_SaveHMO '260315', 'RB', '', 'ROOM AND BOARD', 7200, 3600, 3400, 200, 0, 'D', 'H', 0",
        "INSERT INTO Billing..tbBillHMOCharges (IDNum, RevenueID, ItemID, RefNum, PrimaryAccount, PrimaryAmount) "
        "VALUES ('260315', 'PH', '', '', 'C0002', 1000)",
        // the PhilHealth estimate saved again, and changed by hand
        "Billing..Medic_SaveActualComputation_Estimated '260315', '100299', 7200, 3000, 1200, 0, 3600, 1500, 1200, 0, "
        "3600, 1500, 0, 0, 'E1004'",
        "UPDATE Medicare..tbMedPHICEstimate SET Benefit = 0, PatientShare = ActualCharges WHERE IDNum = '260315'",
        "DELETE FROM Medicare..tbMedPHICEstimate WHERE IDNum = '260315'",
        // the discount details of a senior citizen and of another kind, the items discounted
        "BILLING..sp_BILLING_SaveDiscountDetails '260315', 'CF', 'PH', 'PHARMACY', 100, 1000, 'D9'",
        "BILLING..sp_BILLING_SaveDiscountDetails '260315', 'PW', 'PH', 'PHARMACY', 100, 1000, 'D9'",
        "Billing..sp_Billing_SaveDiscountedItems '260315', 'PH', 'PH003', 3800, 760",
        "INSERT INTO Billing..tbBillSeniorDiscountDetails (IDNum, HospNum, SeniorCitizenID, RevenueID, Gross, VATExempt, Discount, TransDate) "
        "VALUES ('260315', '100299', '', 'CF', 0, 0, 500, '2026-03-16 08:00:00')",
    };
    for (const QString &writer : writers) {
        try {
            query(writer);
            ADD_FAILURE() << "taken: " << writer.toStdString();
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().contains(kBilled)) << writer.toStdString() << "\n" << e.description().toStdString();
        }
        EXPECT_EQ(records("260315"), before) << writer.toStdString();
        EXPECT_EQ(owed("260315"), printed) << writer.toStdString();
        EXPECT_EQ(balance("260315"), *Money::parse("11530.71")) << writer.toStdString();
    }

    // Recalled, the split takes the change again: C0002 7,500.00 (its 1,500.00 adjustment kept on top
    // of 6,000.00), the patient 4,030.71.
    query("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260315'");
    query("Billing..sp_PARS_MultipleCompany '260315', '', 'C0002', '', '', '', '', 4030.71, 6000, 0, 0, 0, 0, 'E1002', "
          "495, 4000, 0, 0, 0, 0, 3535.71, 2000, 0, 0, 0, 0");
    const QMap<QString, Money> changed{{QString(), *Money::parse("4030.71")}, {QStringLiteral("C0002"), Money::fromInt(7500)}};
    EXPECT_EQ(owed("260315"), changed);
}

// A closed bill's statements read the revenue codes as they stood when it closed: a department's
// name, its PhilHealth category and its VAT changed for the open bills leave every closed stay's
// statement rows as they were; an open stay, and a closed one once recalled, reads the codes as
// they stand.
TEST_F(ClosedBillRecords, AClosedBillsStatementsReadTheCodesAsTheyStoodAtTheClose)
{
    const auto printed = [this](const QString &idNum) {
        QString out;
        for (const QString &call :
             {QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns '%1'"), QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_PNF '%1'"),
              QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC '%1'"),
              QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_PerItem '%1'"),
              QStringLiteral("Billing..sp_PARS_LoadSOA '%1', '', 'N', 'E1002', 'N', 'Y'"), QStringLiteral("Billing..sp_PARS_LoadSOA '%1', '', 'N', 'E1002', 'Y', 'N'"),
              QStringLiteral("Billing..sp_PARS_LoadSOA_NoHMO '%1', '', 'N', 'E1002'"), QStringLiteral("Billing..sp_PARS_LoadSOA_PHIC '%1', '', 'N', 'E1002'"),
              QStringLiteral("Billing..sp_PARS_LoadSOA_Ver2 '%1', '', 'N', 'E1002', 'Y'"), QStringLiteral("Billing..sp_PARS_LoadSOA_PackagePHIC '%1'"),
              QStringLiteral("Billing..sp_BILLING_LoadStayAccounts '%1'"), QStringLiteral("SELECT * FROM Billing..vwBillHMOShares WHERE IDNum = '%1'"),
              QStringLiteral("SELECT * FROM Medicare..vwMedPHICEstimate WHERE IDNum = '%1'")}) {
            out += call.arg(idNum) + u'\n';
            for (db::Recordset rs = query(call.arg(idNum)); rs.fieldCount() > 0 && !rs.eof(); rs.moveNext()) {
                for (int c = 0; c < rs.fieldCount(); ++c)
                    out += rs.text(c) + u'|';
                out += u'\n';
            }
        }
        return out;
    };
    QStringList closed;
    for (db::Recordset rs = query("SELECT IDNum FROM Patient_Data..tbPatient WHERE BillingDate IS NOT NULL UNION "
                                  "SELECT IDNum FROM Patient_Data..tbOutPatient WHERE BillingDate IS NOT NULL");
         !rs.eof(); rs.moveNext())
        closed << rs.text("IDNum");
    ASSERT_TRUE(closed.contains(QStringLiteral("260322")));
    QMap<QString, QString> before;
    for (const QString &idNum : closed)
        before[idNum] = printed(idNum);
    const QString open = printed(QStringLiteral("260301"));

    // Drugs no longer a PhilHealth category, every category moved, VAT turned, every name changed.
    query("UPDATE Build_File..tbCoRevenueCode SET MedicareType = CASE WHEN RevenueID = 'PH' THEN '' WHEN MedicareType = '' THEN '3' "
          "ELSE '1' END, IsVATable = 1 - IsVATable, Revenue = Revenue + ' (NEW)'");
    for (const QString &idNum : closed)
        EXPECT_EQ(printed(idNum), before[idNum]) << idNum.toStdString();
    EXPECT_NE(printed(QStringLiteral("260301")), open);
    // The kept codes are the close's own.
    for (const QString &write : {QStringLiteral("UPDATE Billing..tbBillClosedRevenueCode SET MedicareType = '' WHERE IDNum = '260322'"),
                                 QStringLiteral("DELETE FROM Billing..tbBillClosedRevenueCode WHERE IDNum = '260322'"),
                                 QStringLiteral("INSERT INTO Billing..tbBillClosedRevenueCode (IDNum, RevenueID, Revenue) VALUES ('260301', 'PH', 'X')"),
                                 // a code its close did not keep, written by hand
                                 QStringLiteral("INSERT INTO Billing..tbBillClosedRevenueCode (IDNum, RevenueID, Revenue) VALUES ('260322', 'ZZ', 'X')")})
        EXPECT_THROW(query(write), db::DbError) << write.toStdString();
    EXPECT_EQ(printed(QStringLiteral("260322")), before[QStringLiteral("260322")]);

    // Recalled, the stay reads the codes as they stand; closed again, as they stood then.
    query("Billing..sp_Billing_RecallBill '260322'");
    const QString recalled = printed(QStringLiteral("260322"));
    EXPECT_NE(recalled, before[QStringLiteral("260322")]);
    query("Billing..sp_Billing_CloseBill '260322', 'E1002'");
    query("UPDATE Build_File..tbCoRevenueCode SET Revenue = Revenue + '!'");
    EXPECT_EQ(printed(QStringLiteral("260322")), recalled);
}

// The three conflict clauses of the engine: refused by the adapter as the server refuses them, and,
// sent to the engine by a writer that bypasses it, each replaced line still meets its delete guard.
TEST_F(ClosedBillRecords, AReplaceRemovesNoLineOfAClosedBill)
{
    const QString closedLine = query("SELECT min(TransID) AS id FROM Billing..tbBillDailyBill WHERE IDNum = '260315' AND ItemID = 'PH003'").text("id");
    const QString openLine = query("SELECT min(TransID) AS id FROM Billing..tbBillDailyBill WHERE IDNum = '260301' AND ItemID = 'LB001'").text("id");
    const QString row = QStringLiteral("(TransID, PatientType, IDNum, HospNum, RevenueID, ItemID, Quantity, Amount, DrCr, Lgrp, TransDate) "
                                       "VALUES (%1, 'I', '260301', '100201', 'LB', 'LB002', 1, 120, 'D', 'H', '2026-03-16 08:00:00')")
                            .arg(closedLine);
    const QStringList forms = {
        QStringLiteral("REPLACE INTO Billing..tbBillDailyBill ") + row,
        QStringLiteral("INSERT OR REPLACE INTO Billing..tbBillDailyBill ") + row,
        QStringLiteral("UPDATE OR REPLACE Billing..tbBillDailyBill SET TransID = %1 WHERE TransID = %2").arg(closedLine, openLine),
    };
    const int closedLines = lines("260315"), openLines = lines("260301");
    const Money closedOwed = balance("260315"), openOwed = balance("260301");
    auto &backend = static_cast<db::EmbeddedBackend &>(db->backend());
    for (const QString &form : forms) {
        try {
            query(form);
            ADD_FAILURE() << "taken: " << form.toStdString();
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("Incorrect syntax near"))) << e.description().toStdString();
        }
        // The engine's own form, as another program of the suite would send it.
        QString engine = form;
        engine.replace(QStringLiteral("Billing..tbBillDailyBill"), QStringLiteral("Billing.tbBillDailyBill"));
        try {
            backend.run(engine, {});
            ADD_FAILURE() << "taken: " << engine.toStdString();
        } catch (const db::DbError &e) {
            // A line numbered or renumbered by the writer is refused before it could replace one.
            EXPECT_TRUE(e.description().contains(kBilled)
                        || (engine.startsWith(QLatin1String("UPDATE")) && e.description() == QLatin1String("Cannot update identity column 'TransID'."))
                        || e.description() == QLatin1String("Cannot insert explicit value for identity column in table 'tbBillDailyBill' when "
                                                            "IDENTITY_INSERT is set to OFF."))
                << engine.toStdString() << "\n" << e.description().toStdString();
        }
        EXPECT_EQ(lines("260315"), closedLines);
        EXPECT_EQ(lines("260301"), openLines);
        EXPECT_EQ(balance("260315"), closedOwed);
        EXPECT_EQ(balance("260301"), openOwed);
        EXPECT_EQ(query("SELECT count(*) AS n FROM Billing..vwBillBalance WHERE IDNum = '260315' AND Balance = 11530.71").value("n").toInt(), 1);
    }
    // A split replaced the engine's way is refused too.
    EXPECT_THROW(backend.run(QStringLiteral("INSERT OR REPLACE INTO Billing.tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, "
                                            "Account1Amount) VALUES ('260315', '', 'C0002', 7500)"),
                             {}),
                 db::DbError);
}

// A refund voucher of a closed stay posts its own lines, once each, and nothing else under its number;
// one that takes back a charge waits for the bill to be recalled.
TEST_F(ClosedBillRecords, ARefundVoucherPostsOnlyItsOwnLinesOnAClosedBill)
{
    // A deposit of 12,000.00 on the bill of 11,530.71: 469.29 owed back.
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('I', '260315', '100299', 'OR-9004', 'DP', 12000, 'C', 'S', '2026-03-16 08:00:00')");
    issuedVoucher(98);
    expectRefused("260315",
                  {"Billing..sp_Billing_Save_Refund_Voucher '00000098B', '260315', '100299', 300, 'H', '', '', 0, 'MARIA SANTOS', 'SELF', 'E1002'"},
                  kBilled);
    query("Billing..sp_Billing_Save_Refund_Voucher '00000098B', '260315', '100299', 300, 'A', '', '', 0, 'MARIA SANTOS', 'SELF', 'E1002'");
    const QString head = QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260315', '100299', '00000098B', ");
    expectRefused("260315",
                  {head + "'LB', 'LB001', '1', '50000', 'E1002', '', 'D', '', '', ''",
                   head + "'RV', '', '1', '50000', 'E1002', '', 'D', '', '', ''",
                   head + "'SP', '', '1', '-300', 'E1002', '', 'D', '', '', ''"},
                  kBilled);
    query(head + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''");
    EXPECT_EQ(balance("260315"), *Money::parse("-169.29"));
    expectRefused("260315",
                  {head + "'RV', '', '1', '300', 'E1002', '', 'D', '', '', ''",
                   "UPDATE Billing..tbBillDailyBill SET Amount = 50000 WHERE IDNum = '260315' AND RefNum = '00000098B' AND RevenueID = 'RV'"},
                  kBilled);
}

// A voucher's lines are those it posts under the number its series gave it: a voucher numbered or
// renumbered like a charge slip of the closed stay would print the slip's charges as money given
// back, so neither is taken, and the statement's rows stay as they were.
TEST_F(ClosedBillRecords, AVoucherTakesNoOtherDocumentsNumber)
{
    const auto rows = [this] {
        QString out;
        for (db::Recordset rs = query("SELECT * FROM Billing..vwBillStatementRows WHERE IDNum = '260315'"); !rs.eof(); rs.moveNext())
            for (int c = 0; c < rs.fieldCount(); ++c)
                out += rs.text(c) + QLatin1Char(c + 1 == rs.fieldCount() ? '\n' : '|');
        return out;
    };
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('I', '260315', '100299', 'OR-9004', 'DP', 12000, 'C', 'S', '2026-03-16 08:00:00')");
    const QString slip = query("SELECT min(RefNum) AS r FROM Billing..tbBillDailyBill WHERE IDNum = '260315' AND DrCr = 'D' AND RefNum LIKE 'C%'").text("r");
    ASSERT_FALSE(slip.isEmpty());
    const QString before = rows();
    const Money owed = balance("260315");
    const QString notIssued = QStringLiteral("is not the number the refund voucher series issued last");
    issuedVoucher(98);
    expectRefused("260315",
                  {QStringLiteral("Billing..sp_Billing_Save_Refund_Voucher '%1', '260315', '100299', 50, 'A', '', '', 0, 'MARIA SANTOS', 'SELF', "
                                  "'E1002'").arg(slip),
                   QStringLiteral("INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate) "
                                  "VALUES ('%1', '260315', '100299', 50, 'A', '2026-03-16 09:00:00')").arg(slip.toLower()),
                   QStringLiteral("INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate) "
                                  "VALUES ('00000097B', '260315', '100299', 50, 'A', '2026-03-16 09:00:00')")},
                  notIssued);
    query("Billing..sp_Billing_Save_Refund_Voucher '00000098B', '260315', '100299', 50, 'A', '', '', 0, 'MARIA SANTOS', 'SELF', 'E1002'");
    expectRefused("260315", {QStringLiteral("UPDATE Billing..tbBillRefundVoucher SET VoucherNum = '%1' WHERE VoucherNum = '00000098B'").arg(slip)},
                  QStringLiteral("keeps the number its series gave it"));
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(balance("260315"), owed);
    // Its refund line posted, it stays as posted.
    query("BILLING..sp_PARS_SaveCharges 'I', '260315', '100299', '00000098B', 'RV', '', '1', '50', 'E1002', '', 'D', '', '', ''");
    expectRefused("260315",
                  {"UPDATE Billing..tbBillRefundVoucher SET Amount = 40 WHERE VoucherNum = '00000098B'",
                   "UPDATE Billing..tbBillRefundVoucher SET IDNum = '260301' WHERE VoucherNum = '00000098B'",
                   "DELETE FROM Billing..tbBillRefundVoucher WHERE VoucherNum = '00000098B'"},
                  QStringLiteral("has its lines posted"));
}

// A refund voucher and the lines posted under it are one fact on any bill: the closed 260324's
// refund of 500.00 (voucher 00000001B) keeps its line and its figures whatever writes them, and its
// statements print as they did; recalled, the same; and a visit's voucher whose line a consolidation
// moved to the admission stays as posted there too. Only the recipient may be corrected.
TEST_F(ClosedBillRecords, AVoucherAndItsLinesStayAsPostedOnAnyBill)
{
    const auto printed = [this](const QString &idNum) {
        QString out;
        for (const QString &call : {QStringLiteral("SELECT * FROM Billing..vwBillStatementRows WHERE IDNum = '%1'"),
                                    QStringLiteral("Billing..sp_BILLING_LoadChargesAndPayments '%1'"),
                                    QStringLiteral("SELECT VoucherNum, IDNum, Amount, RefundType FROM Billing..tbBillRefundVoucher WHERE IDNum = '%1'")})
            for (db::Recordset rs = query(call.arg(idNum)); rs.fieldCount() > 0 && !rs.eof(); rs.moveNext()) {
                for (int c = 0; c < rs.fieldCount(); ++c)
                    out += rs.text(c) + u'|';
                out += u'\n';
            }
        return out;
    };
    const QString posted = QStringLiteral("has its lines posted");
    const QStringList writes = {
        "DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '260324' AND RefNum = '00000001B'",
        "Billing..sp_Billing_Save_Refund_Voucher '00000001B', '260324', '100362', 3000, 'A', '', '', 0, 'ROSA LIM', 'SELF', 'E1002'",
        "UPDATE Billing..tbBillRefundVoucher SET IDNum = '260327' WHERE VoucherNum = '00000001B'",
        "DELETE FROM Billing..tbBillRefundVoucher WHERE VoucherNum = '00000001B'",
    };
    ASSERT_EQ(balance("260324"), *Money::parse("-3677.86"));
    const QString before = printed(QStringLiteral("260324"));
    ASSERT_TRUE(before.contains(QLatin1String("00000001B")));
    expectRefused("260324", {writes[0]}, kBilled);
    expectRefused("260324", writes.mid(1), posted);
    EXPECT_EQ(printed(QStringLiteral("260324")), before);

    // Recalled, the same.
    query("Billing..sp_Billing_RecallBill '260324'");
    expectRefused("260324", {writes[0], "UPDATE Billing..tbBillDailyBill SET Amount = 3000 WHERE IDNum = '260324' AND RefNum = '00000001B'"},
                  QStringLiteral("Refund voucher 00000001B has its lines posted: they stay as posted."));
    expectRefused("260324", writes.mid(1), posted);
    query("UPDATE Billing..tbBillRefundVoucher SET Recipient = 'ROSA LIM', Relationship = 'DAUGHTER' WHERE VoucherNum = '00000001B'");
    EXPECT_EQ(balance("260324"), *Money::parse("-3677.86"));

    // Visit 260411B overpaid by a deposit, refunded 500.00, then consolidated into 260301.
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('O', '260411B', '100201', 'OR-9301', 'DP', 2000, 'C', 'S', '2026-03-16 08:00:00')");
    issuedVoucher(99);
    query("Billing..sp_Billing_Save_Refund_Voucher '00000099B', '260411B', '100201', 500, 'A', '', '', 0, 'JOSE DELA CRUZ', 'SELF', 'E1002'");
    query("BILLING..sp_PARS_SaveCharges 'O', '260411B', '100201', '00000099B', 'RV', '', '1', '500', 'E1002', '', 'D', '', '', ''");
    query("Billing..sp_BILLING_Consolidate '260301', '260411B', '100201', '-249.29', 'E1002'");
    ASSERT_EQ(lines("260411B"), 0);
    expectRefused("260301",
                  {"UPDATE Billing..tbBillRefundVoucher SET Amount = 700 WHERE VoucherNum = '00000099B'",
                   "DELETE FROM Billing..tbBillRefundVoucher WHERE VoucherNum = '00000099B'",
                   "DELETE FROM Billing..tbBillDailyBill WHERE RefNum = '00000099B'"},
                  posted);
    // Undone, the line goes back with its visit.
    query("Billing..sp_BILLING_UnConsolidate '260301', '100201', 'E1002'");
    EXPECT_EQ(balance("260411B"), *Money::parse("-249.29"));
}

// A voucher that takes back a charge, stored while the bill was open: once the bill is closed its
// lines wait for the recall, its offsetting line as its refund line.
TEST_F(ClosedBillRecords, AnOffsettingVoucherStoredWhileOpenPostsNothingOnceClosed)
{
    // 260301 (2,660.71) given a special procedure of 1,000.00 and a deposit of 5,000.00: 1,339.29 owed back.
    query("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', 'C9100BI', 'SP', '', '1', '1000', 'E1002', '', 'D', '', '', ''");
    query("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
          "VALUES ('I', '260301', '100201', 'OR-9006', 'DP', 5000, 'C', 'S', '2026-03-16 08:00:00')");
    issuedVoucher(96);
    query("Billing..sp_Billing_Save_Refund_Voucher '00000096B', '260301', '100201', 1000, 'H', '', '', 0, 'JOSE DELA CRUZ', 'SELF', 'E1002'");
    query("BILLING..sp_billing_discharge_Inpatient '260301', 'E1002'");
    ASSERT_EQ(balance("260301"), *Money::parse("-1339.29"));
    const QString head = QStringLiteral("BILLING..sp_PARS_SaveCharges 'I', '260301', '100201', '00000096B', ");
    expectRefused("260301",
                  {head + "'SP', '', '1', '-1000', 'E1002', '', 'D', '', '', ''", head + "'RV', '', '1', '1000', 'E1002', '', 'D', '', '', ''"},
                  kBilled);
    // Recalled, both post.
    query("UPDATE Patient_Data..tbPatient SET BillingDate = NULL WHERE IDNum = '260301'");
    query(head + "'RV', '', '1', '1000', 'E1002', '', 'D', '', '', ''");
    query(head + "'SP', '', '1', '-1000', 'E1002', '', 'D', '', '', ''");
    EXPECT_EQ(balance("260301"), *Money::parse("-1339.29"));
}

} // namespace
