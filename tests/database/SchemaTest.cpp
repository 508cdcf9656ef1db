#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

int count(TestDatabase &db, const QString &sql)
{
    return int(db->execute(Statement(sql)).value(0).toLongLong());
}

} // namespace

TEST(Schema, CreatesEveryTableOfTheSixDatabasesAtTheProgramsVersion)
{
    TestDatabase db;
    const QList<QPair<QString, QStringList>> expected = {
        {"Billing",
         {"tbSecUser", "tbBillChargeSlip", "tbBillClaimSlip", "tbBillClearanceLog", "tbBillDailyBill", "tbBillFooter",
          "tbBillHMOCharges", "tbBilling_UserLogin", "tbBillProcCert", "tbBillRefundVoucherNumber",
          "tbBillRoomTransferHistory", "tbBillRoomUpgrade", "tbFinancialUserSettings", "tbPackage_Transaction",
          "tbParsLastCertNum", "tbParsLastNumber", "tbParsMultipleCompanyMaster", "tbParsPromisory", "BillingOthersSOA",
          "OPBillingOthersSOA", "CardTransaction", "DoctorsLoyaltyTrans", "tbBillSeniorDiscountDetails",
          "tbBillOfficialReceipt", "tbBillDeposit", "tbBillDepositAllocation", "tbBillDiscountDetails", "vwBillBalance"}},
        {"Patient_Data",
         {"tbHospitalInfo", "tbMaster", "tbPatient", "tbPatient2", "tbOutPatient", "tbAdmRoomTransfer", "tbCardMaster",
          "PxControlNum"}},
        {"Build_File",
         {"tbCoRevenueCode", "tbCoRoom", "tbCoAccomodation", "tbCoAddress", "tbCoAdmPackage", "tbCoAdmPackage_Items",
          "tbCoBusinessClass", "tbCoCompany", "tbCoDiscountRates", "tbCoDoctor", "tbCoDoctorBill", "tbCoExam",
          "tbCoOtherRevenue", "tbCoReligion", "tbCoNationality", "tbCoCivilStatus"}},
        {"Medicare", {"tbMedRates", "tbMedForm1", "tbQualityObjective", "tbMedPHICEstimate"}},
        {"Station", {"tbNurseDischargeNotice", "tbNurseCommunicationFile"}},
        {"Prepaid", {"tbPreBillingCharges"}},
    };
    for (const auto &[database, tables] : expected) {
        // Version 1 and the upgrades the program carries.
        EXPECT_EQ(db->execute(Statement(QStringLiteral("PRAGMA %1.user_version").arg(database))).value(0).toInt(),
                  db::currentSchemaVersion(database))
            << database.toStdString();
        EXPECT_GE(db::currentSchemaVersion(database), 1) << database.toStdString();
        for (const QString &table : tables) {
            const auto rs = db->execute(Statement(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = ?").arg(database))
                                            .arg(table));
            EXPECT_EQ(rs.value(0).toInt(), 1) << (database + "." + table).toStdString();
        }
    }
    // A table name occurs in one database only, so an unprefixed name cannot pick the wrong one.
    EXPECT_EQ(count(db, "SELECT count(*) FROM (SELECT name FROM (SELECT name FROM Billing.sqlite_master UNION ALL SELECT name FROM Patient_Data.sqlite_master"
                        " UNION ALL SELECT name FROM Build_File.sqlite_master UNION ALL SELECT name FROM Medicare.sqlite_master"
                        " UNION ALL SELECT name FROM Station.sqlite_master UNION ALL SELECT name FROM Prepaid.sqlite_master)"
                        " GROUP BY name HAVING count(*) > 1)"),
              0);
}

// A counter is one row: the first taker inserts it, later takers update it, and a second row
// (two stations both finding the table empty) is refused instead of forking the series.
TEST(Schema, CounterTablesHoldOneRow)
{
    TestDatabase db;
    const QStringList counters = {"Billing.tbBillChargeSlip (LastChargeSlipNumber)", "Billing.tbParsLastNumber (ControlNum)",
                                  "Billing.tbParsLastCertNum (CertNum)", "Billing.tbBillRefundVoucherNumber (LastRVNum)",
                                  "Billing.tbBillRoomUpgrade (ControlNum)", "Patient_Data.PxControlNum (IPD)",
                                  "Patient_Data.tbHospitalInfo (Company, Address1)"};
    for (const QString &counter : counters) {
        const QString table = counter.section(' ', 0, 0);
        const QString insert = counter.contains("Company") ? QStringLiteral("INSERT INTO %1 VALUES ('A', 'B')").arg(counter)
                                                            : QStringLiteral("INSERT INTO %1 VALUES (1)").arg(counter);
        db->execute(Statement(insert));
        EXPECT_THROW(db->execute(Statement(insert)), db::DbError) << counter.toStdString();
        EXPECT_EQ(count(db, "SELECT count(*) FROM " + table), 1) << counter.toStdString();
    }
    // Taking a number: update, then read back, in one transaction.
    db->beginTrans();
    db->execute(Statement("UPDATE Billing.tbBillChargeSlip SET LastChargeSlipNumber = LastChargeSlipNumber + 1"));
    EXPECT_EQ(count(db, "SELECT LastChargeSlipNumber FROM Billing.tbBillChargeSlip"), 2);
    db->commitTrans();
}

// Document numbers that the windows treat as keys cannot be stored twice, also when they differ
// only as the server's comparison ignores (letter case, trailing blanks).
TEST(Schema, DocumentNumbersAreUnique)
{
    TestDatabase db;
    db.run("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, ControlNum) VALUES ('1', 'H', '2026-01-01 00:00:00', 'IPD202601000001');"
           "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, ControlNum) VALUES ('1B', 'H', '2026-01-01 00:00:00', 'OPD202601000001');"
           "INSERT INTO Billing.tbParsPromisory (IDNum, PnNumber) VALUES ('1', '00000001');"
           "INSERT INTO Billing.tbBillRefundVoucher (VoucherNum, IDNum, Amount, TransDate) VALUES ('RV1', '1', 10, '2026-01-01 00:00:00');"
           "INSERT INTO Billing.tbBillOfficialReceipt (ORNumber, Amount, TransDate) VALUES ('0001', 10, '2026-01-01 00:00:00');"
           "INSERT INTO Billing.tbBilling_UserLogin (logsequence, EmployeeID, LoginDate) VALUES (1, 'E1', '2026-01-01 00:00:00');"
           "INSERT INTO Billing.tbBillProcCert (RecordCount, ReportType, UserID, Transdate) VALUES (1, 1, 'E1', '2026-01-01 00:00:00');"
           "INSERT INTO Billing.tbBillDeposit (RefNum, Amount, TransDate) VALUES ('0001', 10, '2026-01-01 00:00:00');");
    const QStringList duplicates = {
        "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, ControlNum) VALUES ('2', 'H', '2026-01-01 00:00:00', 'ipd202601000001 ')",
        "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, ControlNum) VALUES ('2B', 'H', '2026-01-01 00:00:00', 'OPD202601000001')",
        "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate) VALUES ('1 ', 'H', '2026-01-01 00:00:00')",
        "INSERT INTO Billing.tbParsPromisory (IDNum, PnNumber) VALUES ('2', '00000001')",
        "INSERT INTO Billing.tbBillRefundVoucher (VoucherNum, IDNum, Amount, TransDate) VALUES ('rv1', '2', 10, '2026-01-01 00:00:00')",
        "INSERT INTO Billing.tbBillOfficialReceipt (ORNumber, Amount, TransDate) VALUES ('0001', 20, '2026-01-01 00:00:00')",
        "INSERT INTO Billing.tbBilling_UserLogin (logsequence, EmployeeID, LoginDate) VALUES (1, 'E2', '2026-01-01 00:00:00')",
        "INSERT INTO Billing.tbBillProcCert (RecordCount, ReportType, UserID, Transdate) VALUES (1, 2, 'E2', '2026-01-01 00:00:00')",
        "INSERT INTO Billing.tbBillDeposit (RefNum, Amount, TransDate) VALUES ('0001', 10, '2026-01-01 00:00:00')",
    };
    for (const QString &sql : duplicates)
        EXPECT_THROW(db->execute(Statement(sql)), db::DbError) << sql.toStdString();
    // Stays without a control number yet are many.
    db.run("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate) VALUES ('3', 'H', '2026-01-01 00:00:00');"
           "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate) VALUES ('4', 'H', '2026-01-01 00:00:00');");
}

// The bill is the sum of its ledger: charges and adjustments add, credits and payments subtract; the
// statement's "others" lists show the credits and payments of their patient type only.
TEST(Schema, BillIsTheSumOfItsLedger)
{
    TestDatabase db;
    db.run("INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, Lgrp, TransDate) VALUES"
           " ('I', '260001', 'C1BI', 'LB', 'LB001', 1, 280, 'D', 'H', '2026-03-01 08:00:00'),"
           " ('I', '260001', 'C1BI', 'PH', 'PH001', 10, 50.25, 'D', 'H', '2026-03-01 08:00:00'),"
           " ('I', '260001', 'C2BI', 'PH', 'PH001', -2, -10.05, 'D', 'H', '2026-03-02 08:00:00'),"
           " ('I', '260001', '', 'MD', 'D001', 1, 500, 'P', 'F', '2026-03-02 09:00:00'),"
           " ('I', '260001', '', 'VT', 'D001', 1, 53.5714, 'P', 'F', '2026-03-02 09:00:00'),"
           " ('I', '260001', 'D1', 'CF', '', 1, 56.04, 'C', 'D', '2026-03-03 08:00:00'),"
           " ('I', '260001', '0000123', 'PY', '', 1, 200, 'C', 'S', '2026-03-03 10:00:00'),"
           " ('I', '260001', '0000124', 'PP', 'D001', 1, 500, 'P', 'S', '2026-03-03 10:00:00'),"
           " ('O', '260001B', '0000125', 'PY', '', 1, 99, 'C', 'S', '2026-03-03 10:00:00');");
    auto balance = db->execute(Statement("SELECT Charges, Credits, Balance FROM Billing.vwBillBalance WHERE IDNum = ?").arg("260001"));
    ASSERT_EQ(balance.recordCount(), 1);
    EXPECT_EQ(Money::fromVariant(balance.value("Charges")), Money::fromUnits(8737714));   // 280 + 50.25 - 10.05 + 500 + 53.5714
    EXPECT_EQ(Money::fromVariant(balance.value("Credits")), Money::fromUnits(7560400));   // 56.04 + 200 + 500
    EXPECT_EQ(Money::fromVariant(balance.value("Balance")), Money::fromUnits(1177314));

    auto doctorPaid = db->execute(Statement("SELECT RefNum From Billing.BillingOthersSOA WHERE IDNUM = ? AND DrCr = 'P' AND ItemID = ? AND Lgrp = 'S'")
                                      .arg("260001").arg("d001"));
    ASSERT_EQ(doctorPaid.recordCount(), 1);
    EXPECT_EQ(doctorPaid.text("RefNum"), QStringLiteral("0000124"));
    auto senior = db->execute(Statement("select ifnull(sum(Amount), 0) as Amount from Billing.BillingOthersSOA where IDNum = ? and RevenueID = 'CF'")
                                  .arg("260001"));
    EXPECT_EQ(Money::fromVariant(senior.value("Amount")), Money::fromUnits(560400));
    EXPECT_EQ(count(db, "SELECT count(*) FROM Billing.OPBillingOthersSOA WHERE IDNum = '260001'"), 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM Billing.OPBillingOthersSOA WHERE IDNum = '260001B'"), 1);
}
