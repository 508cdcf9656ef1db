/*
 * Checks the schema that TestDatabase builds over six SQLite schemas: their tables and versions,
 * the one-row counters, unique document numbers, and the derived data the engine keeps for itself.
 * Most tests write rows through db->execute or db.run, then read them back through views and table
 * functions such as vwBillBalance, the stay views, fn_PHICActualCharges, fn_ShareRooms and
 * vwMedPHICEstimate. The results are compared with figures summed by hand or in Money. Two
 * helpers, expectBalancesAreTheLedgers and expectListNamesAreTheMasters, rebuild a kept copy from
 * its source after every step, rollbacks included, so a copy that drifts is caught at the step
 * that moved it. Money counts in ten-thousandths, so fromUnits(1000) is 0.10, and no check depends
 * on a floating-point sum.
 */
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/TestDatabase.h"

#include <QMap>
#include <QRegularExpression>

#include <array>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

// Reads the engine directly: a test's own look at the files, not a statement the program sends.
int count(TestDatabase &db, const QString &sql)
{
    return int(db->backend().execute(Statement(sql)).value(0).toLongLong());
}

} // namespace

// For each schema, checks that its user_version matches the program's version and that every
// listed name has an entry in its sqlite_master. Views such as vwBillBalance are found the same
// way as tables.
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
        EXPECT_EQ(db->backend().execute(Statement(QStringLiteral("PRAGMA %1.user_version").arg(database))).value(0).toInt(),
                  db::currentSchemaVersion(database))
            << database.toStdString();
        EXPECT_GE(db::currentSchemaVersion(database), 1) << database.toStdString();
        for (const QString &table : tables) {
            // The schema name is spliced in with %1 because a schema cannot be a bound parameter.
            // The table name is bound to the ?. Requiring a count of exactly 1 also rules out an
            // index or trigger sharing the table's name.
            const auto rs = db->backend().execute(Statement(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE name = ?").arg(database))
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
    // Each entry is the table followed by its column list, and the whole string is spliced after
    // INSERT INTO. "Billing..tbBillChargeSlip (LastChargeSlipNumber)" becomes INSERT INTO
    // Billing..tbBillChargeSlip (LastChargeSlipNumber) VALUES (1).
    const QStringList counters = {"Billing..tbBillChargeSlip (LastChargeSlipNumber)", "Billing..tbParsLastNumber (ControlNum)",
                                  "Billing..tbParsLastCertNum (CertNum)", "Billing..tbBillRefundVoucherNumber (LastRVNum)",
                                  "Billing..tbBillRoomUpgrade (ControlNum)", "Patient_Data..PxControlNum (IPD)",
                                  "Patient_Data..tbHospitalInfo (Company, Address1)"};
    for (const QString &counter : counters) {
        const QString table = counter.section(' ', 0, 0);
        // tbHospitalInfo is the one entry with two text columns, so it gets ('A', 'B'). Every
        // other entry gets a single 1.
        const QString insert = counter.contains("Company") ? QStringLiteral("INSERT INTO %1 VALUES ('A', 'B')").arg(counter)
                                                            : QStringLiteral("INSERT INTO %1 VALUES (1)").arg(counter);
        db->execute(Statement(insert));
        // The same insert a second time must raise DbError rather than add a row. EXPECT is used
        // instead of ASSERT so the remaining counters are still tried.
        EXPECT_THROW(db->execute(Statement(insert)), db::DbError) << counter.toStdString();
        // The refused insert must leave the first row alone and add nothing.
        EXPECT_EQ(count(db, "SELECT count(*) FROM " + table), 1) << counter.toStdString();
    }
    // Taking a number: update, then read back, in one transaction.
    db->beginTrans();
    db->execute(Statement("UPDATE Billing..tbBillChargeSlip SET LastChargeSlipNumber = LastChargeSlipNumber + 1"));
    EXPECT_EQ(count(db, "SELECT LastChargeSlipNumber FROM Billing..tbBillChargeSlip"), 2);
    db->commitTrans();
}

// Document numbers that the windows treat as keys cannot be stored twice, also when they differ
// only as the server's comparison ignores (letter case, trailing blanks).
TEST(Schema, DocumentNumbersAreUnique)
{
    TestDatabase db;
    // Seeds one of each keyed document. The INSERT OR IGNORE plus UPDATE pair sets the refund
    // voucher counter to 1 whether or not its single row already existed, matching the voucher
    // 00000001B inserted after it.
    db.run("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate, ControlNum) VALUES ('1', 'H', '2026-01-01 00:00:00', 'IPD202601000001');"
           "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate, ControlNum) VALUES ('1B', 'H', '2026-01-01 00:00:00', 'OPD202601000001');"
           "INSERT INTO Billing.tbParsPromisory (IDNum, PnNumber) VALUES ('1', '00000001');"
           "INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
           "VALUES ('I', '1', 'H', '0001', 'DP', 10, 'C', 'S', '2026-01-01 00:00:00');"
           "INSERT OR IGNORE INTO Billing.tbBillRefundVoucherNumber (LastRVNum) VALUES (1);"
           "UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 1;"
           "INSERT INTO Billing.tbBillRefundVoucher (VoucherNum, IDNum, Amount, TransDate) VALUES ('00000001B', '1', 10, '2026-01-01 00:00:00');"
           "INSERT INTO Billing.tbBillOfficialReceipt (ORNumber, Amount, TransDate) VALUES ('0001', 10, '2026-01-01 00:00:00');"
           "INSERT INTO Billing.tbBilling_UserLogin (logsequence, EmployeeID, LoginDate) VALUES (1, 'E1', '2026-01-01 00:00:00');"
           "INSERT INTO Billing.tbBillProcCert (RecordCount, ReportType, UserID, Transdate) VALUES (1, 1, 'E1', '2026-01-01 00:00:00');"
           "INSERT INTO Billing.tbBillDeposit (RefNum, Amount, TransDate) VALUES ('0001', 10, '2026-01-01 00:00:00');");
    // Each statement repeats a seeded key, sometimes with different case or a trailing blank. For
    // example, 'ipd202601000001 ' clashes with 'IPD202601000001', '1 ' with '1', and '00000001b '
    // with '00000001B'. The other columns differ, so only the key can cause the refusal.
    const QStringList duplicates = {
        "INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, ControlNum) VALUES ('2', 'H', '2026-01-01 00:00:00', 'ipd202601000001 ')",
        "INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate, ControlNum) VALUES ('2B', 'H', '2026-01-01 00:00:00', 'OPD202601000001')",
        "INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate) VALUES ('1 ', 'H', '2026-01-01 00:00:00')",
        "INSERT INTO Billing..tbParsPromisory (IDNum, PnNumber) VALUES ('2', '00000001')",
        "INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, Amount, TransDate) VALUES ('00000001b ', '2', 10, '2026-01-01 00:00:00')",
        "INSERT INTO Billing..tbBillOfficialReceipt (ORNumber, Amount, TransDate) VALUES ('0001', 20, '2026-01-01 00:00:00')",
        "INSERT INTO Billing..tbBilling_UserLogin (logsequence, EmployeeID, LoginDate) VALUES (1, 'E2', '2026-01-01 00:00:00')",
        "INSERT INTO Billing..tbBillProcCert (RecordCount, ReportType, UserID, Transdate) VALUES (1, 2, 'E2', '2026-01-01 00:00:00')",
        "INSERT INTO Billing..tbBillDeposit (RefNum, Amount, TransDate) VALUES ('0001', 10, '2026-01-01 00:00:00')",
    };
    // Each duplicate is tried on its own. A statement that wrongly succeeds is reported without
    // stopping the rest.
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
    // Stay 260001 has D charges, one negative D adjustment, two P lines under F, a C credit under
    // D, a C/S payment and a P/S line. One O line belongs to the other stay, 260001B, and must not
    // reach 260001's figures.
    db.run("INSERT INTO Billing.tbBillDailyBill (PatientType, IDNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, Lgrp, TransDate) VALUES"
           " ('I', '260001', 'C1BI', 'LB', 'LB001', 1, 280, 'D', 'H', '2026-03-01 08:00:00'),"
           " ('I', '260001', 'C1BI', 'PH', 'PH001', 10, 50.25, 'D', 'H', '2026-03-01 08:00:00'),"
           " ('I', '260001', 'C1BI', 'PH', 'PH001', -2, -10.05, 'D', 'H', '2026-03-02 08:00:00'),"
           " ('I', '260001', '', 'MD', 'D001', 1, 500, 'P', 'F', '2026-03-02 09:00:00'),"
           " ('I', '260001', '', 'VT', 'D001', 1, 53.5714, 'P', 'F', '2026-03-02 09:00:00'),"
           " ('I', '260001', 'D1', 'CF', '', 1, 56.04, 'C', 'D', '2026-03-03 08:00:00'),"
           " ('I', '260001', '0000123', 'PY', '', 1, 200, 'C', 'S', '2026-03-03 10:00:00'),"
           " ('I', '260001', '0000124', 'PP', 'D001', 1, 500, 'P', 'S', '2026-03-03 10:00:00'),"
           " ('O', '260001B', '0000125', 'PY', '', 1, 99, 'C', 'S', '2026-03-03 10:00:00');");
    auto balance = db->execute(Statement("SELECT Charges, Credits, Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg("260001"));
    ASSERT_EQ(balance.recordCount(), 1);
    EXPECT_EQ(Money::fromVariant(balance.value("Charges")), Money::fromUnits(8737714));   // 280 + 50.25 - 10.05 + 500 + 53.5714
    EXPECT_EQ(Money::fromVariant(balance.value("Credits")), Money::fromUnits(7560400));   // 56.04 + 200 + 500
    // 873.7714 − 756.04 = 117.7314, i.e. 1177314 units.
    EXPECT_EQ(Money::fromVariant(balance.value("Balance")), Money::fromUnits(1177314));

    // The item is passed as "d001" while the ledger holds "D001", so the view must match
    // regardless of letter case. The MD line also carries D001 but is under Lgrp F, so only the
    // P/S line, RefNum 0000124, qualifies.
    auto doctorPaid = db->execute(Statement("SELECT RefNum From Billing..BillingOthersSOA WHERE IDNUM = ? AND DrCr = 'P' AND ItemID = ? AND Lgrp = 'S'")
                                      .arg("260001").arg("d001"));
    ASSERT_EQ(doctorPaid.recordCount(), 1);
    EXPECT_EQ(doctorPaid.text("RefNum"), QStringLiteral("0000124"));
    // Only the CF line (56.04, i.e. 560400 units) has that revenue code. IsNull(sum, 0) would give
    // 0 rather than NULL had there been none.
    auto senior = db->execute(Statement("select IsNull(sum(Amount), 0) as Amount from Billing..BillingOthersSOA where IDNum = ? and RevenueID = 'CF'")
                                  .arg("260001"));
    EXPECT_EQ(Money::fromVariant(senior.value("Amount")), Money::fromUnits(560400));
    // The out-patient list holds the 'O' line of 260001B and nothing of the in-patient stay.
    EXPECT_EQ(count(db, "SELECT count(*) FROM Billing..OPBillingOthersSOA WHERE IDNum = '260001'"), 0);
    EXPECT_EQ(count(db, "SELECT count(*) FROM Billing..OPBillingOthersSOA WHERE IDNum = '260001B'"), 1);
}

namespace {

// Every stay's balance as kept, against its ledger lines summed in Money.
void expectBalancesAreTheLedgers(TestDatabase &db, const char *step)
{
    QMap<QString, std::array<Money, 2>> ledger;  // "IDNum/PatientType" -> charges, credits
    auto lines = db->execute(Statement("SELECT IDNum, PatientType, Amount, DrCr, Lgrp FROM Billing..tbBillDailyBill"));
    for (; !lines.eof(); lines.moveNext()) {
        // A line is a credit when DrCr is 'C' or Lgrp is 'S'. Everything else, including P lines
        // under F and negative D adjustments, is a charge.
        const bool credit = lines.text("DrCr") == QLatin1String("C") || lines.text("Lgrp") == QLatin1String("S");
        ledger[lines.text("IDNum").toUpper() + u'/' + lines.text("PatientType")][credit ? 1 : 0] += lines.money("Amount");
    }
    QMap<QString, std::array<Money, 3>> kept;
    auto view = db->execute(Statement("SELECT IDNum, PatientType, Charges, Credits, Balance FROM Billing..vwBillBalance"));
    for (; !view.eof(); view.moveNext())
        kept[view.text("IDNum").toUpper() + u'/' + view.text("PatientType")] = {
            Money::fromVariant(view.value("Charges")), Money::fromVariant(view.value("Credits")), Money::fromVariant(view.value("Balance"))};
    // QMap keys come sorted, so this compares the sets of stays regardless of query order. The
    // view may neither miss a stay nor keep a row for a stay whose lines are all gone.
    EXPECT_EQ(kept.keys(), ledger.keys()) << step;
    for (auto it = ledger.cbegin(); it != ledger.cend(); ++it) {
        const auto &k = kept.value(it.key());
        EXPECT_EQ(k[0], it.value()[0]) << step << " charges of " << qPrintable(it.key());
        EXPECT_EQ(k[1], it.value()[1]) << step << " credits of " << qPrintable(it.key());
        // Balance must equal charges minus credits exactly in Money, with no rounding allowed.
        EXPECT_EQ(k[2], it.value()[0] - it.value()[1]) << step << " balance of " << qPrintable(it.key());
    }
}

} // namespace

// The balance of a stay is kept beside the ledger by every change of a line, in the same
// transaction, and summed exactly to the centavo's hundredth.
TEST(Schema, KeptBalanceIsTheLedgersThroughEveryChange)
{
    TestDatabase db;
    // The six placeholders are PatientType, IDNum, RevenueID, Amount, DrCr and Lgrp, in that
    // order.
    const char *insert = "INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                         " VALUES (?, ?, ?, ?, ?, ?, '2026-03-01 08:00:00')";
    // Thirty charges of 0.10, paid by 1.00 and 2.00: summed as floating point they leave a residue.
    for (int k = 0; k < 30; ++k)
        db->execute(Statement(insert).arg("I").arg("999001").arg("LB").num(Money::fromUnits(1000)).arg("D").arg("H"));
    db->execute(Statement(insert).arg("I").arg("999001").arg("PY").num(Money::fromUnits(10000)).arg("C").arg("S"));
    db->execute(Statement(insert).arg("I").arg("999001").arg("PY").num(Money::fromUnits(20000)).arg("C").arg("S"));
    db->execute(Statement(insert).arg("I").arg("999002").arg("MD").num(Money::fromUnits(5000000)).arg("P").arg("F"));
    db->execute(Statement(insert).arg("I").arg("999002").arg("PP").num(Money::fromUnits(1234567)).arg("P").arg("S"));
    db->execute(Statement(insert).arg("O").arg("999003B").arg("LB").num(Money::fromUnits(5000)).arg("D").arg("H"));
    db->execute(Statement(insert).arg("O").arg("999003B").arg("LB").num(Money::fromUnits(-4321)).arg("D").arg("H"));
    expectBalancesAreTheLedgers(db, "after posting");
    EXPECT_EQ(count(db, "SELECT count(*) FROM Billing..vwBillBalance WHERE IDNum = '999001' AND Balance = 0"), 1);
    EXPECT_EQ(db->execute(Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg("999002")).value(0).toDouble(), 376.5433);

    // Adjusted, turned into a credit, moved to another stay (consolidation), and removed.
    db->execute(Statement("UPDATE Billing..tbBillDailyBill SET Amount = ? WHERE IDNum = '999002' AND RevenueID = 'MD'").num(Money::fromUnits(4999999)));
    // Turning the line with the lowest TransID from D/H into C/D moves its amount from its stay's
    // charges to its credits without changing the line count.
    db->execute(Statement("UPDATE Billing..tbBillDailyBill SET DrCr = 'C', Lgrp = 'D' WHERE TransID = (SELECT min(TransID) FROM Billing..tbBillDailyBill)"));
    // The consolidation sequence gives both stays their patient rows, records each of 999003B's
    // lines in tbBillConsolidationLine, links the visit to the admission through AdmNum, and only
    // then moves the lines to 999001 as 'I'.
    db->execute(Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate) VALUES ('999001', 'H1', '2026-03-01 08:00:00')"));
    db->execute(Statement("INSERT INTO Patient_Data..tbOutPatient (IDNum, HospNum, AdmDate) VALUES ('999003B', 'H1', '2026-03-01 08:00:00')"));
    db->execute(Statement("INSERT INTO Billing..tbBillConsolidationLine (TransID, OPDNum) SELECT TransID, IDNum FROM Billing..tbBillDailyBill WHERE IDNum = '999003B'"));
    db->execute(Statement("UPDATE Patient_Data..tbOutPatient SET AdmNum = '999001' WHERE IDNum = '999003B'"));
    db->execute(Statement("UPDATE Billing..tbBillDailyBill SET IDNum = '999001', PatientType = 'I' WHERE IDNum = '999003B'"));
    expectBalancesAreTheLedgers(db, "after changes");
    // After the move, 999003B's 0.0679 counts under 999001/I, and the visit keeps no row of its
    // own.
    EXPECT_EQ(count(db, "SELECT count(*) FROM Billing..vwBillBalance WHERE IDNum = '999003B'"), 0);
    // Removing the P/S line leaves 999002 with 499.9999 of charges and no credits.
    db->execute(Statement("DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '999002' AND RevenueID = 'PP'"));
    expectBalancesAreTheLedgers(db, "after a removal");

    // A save rolled back leaves the balance as the ledger it leaves.
    db->beginTrans();
    // Both the new stay 999004 and the deletion of 999002 happen inside the transaction. After
    // rollback, 999004 must have no balance row and 999002 must be back as it was.
    db->execute(Statement(insert).arg("I").arg("999004").arg("LB").num(Money::fromUnits(990000)).arg("D").arg("H"));
    db->execute(Statement("DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '999002'"));
    db->rollbackTrans();
    expectBalancesAreTheLedgers(db, "after a rollback");
    // Deleting a stay's last lines must remove its row entirely rather than leave one at zero.
    db->execute(Statement("DELETE FROM Billing..tbBillDailyBill WHERE IDNum = '999002'"));
    EXPECT_EQ(count(db, "SELECT count(*) FROM Billing..vwBillBalance WHERE IDNum = '999002'"), 0);
    expectBalancesAreTheLedgers(db, "after a stay's last line went");
}

namespace {

// Every admission's copy of its patient's name against a join with the patient rows.
void expectListNamesAreTheMasters(TestDatabase &db, const char *step)
{
    // The LEFT JOIN keeps admissions that have no patient row, and IS NOT treats NULLs as equal. A
    // name copy left on an orphaned admission is counted, while NULL copies against a missing
    // patient row are not.
    EXPECT_EQ(count(db, "SELECT count(*) FROM Patient_Data..tbPatient p LEFT JOIN Patient_Data..tbMaster m ON m.HospNum = p.HospNum"
                        " WHERE p.ListLastName IS NOT m.LastName OR p.ListFirstName IS NOT m.FirstName"
                        " OR p.ListMiddleName IS NOT m.MiddleName"),
              0)
        << step;
}

QString listName(TestDatabase &db, const char *idNum)
{
    // IsNull turns only NULL into '-'. An empty string stays empty, so "-, -, -" means no patient
    // row, while "CRUZ, ANA, " means an empty middle name.
    auto rs = db->execute(Statement("SELECT IsNull(ListLastName, '-') + ', ' + IsNull(ListFirstName, '-') + ', ' +"
                                    " IsNull(ListMiddleName, '-') FROM Patient_Data..tbPatient WHERE IDNum = ?").arg(idNum));
    return rs.value(0).toString();
}

} // namespace

// The admissions' copy of their patient's name, which the in-patient finder searches, follows every
// change of a patient or an admission in the same transaction, whoever writes it.
TEST(Schema, AdmissionsKeepTheirPatientsNameThroughEveryChange)
{
    TestDatabase db;
    db.run("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName, MiddleName) VALUES"
           " ('900001', 'SANTOS', 'AIZA', 'REYES'), ('900002', 'CRUZ', 'ANA', '');"
           "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate) VALUES"
           " ('990001', '900001', '2026-03-01 08:00:00'), ('990002', '900001', '2026-03-05 08:00:00'),"
           " ('990003', '900003', '2026-03-06 08:00:00');");
    EXPECT_EQ(listName(db, "990001"), QStringLiteral("SANTOS, AIZA, REYES"));
    EXPECT_EQ(listName(db, "990003"), QStringLiteral("-, -, -"));  // no patient row yet
    expectListNamesAreTheMasters(db, "after admitting");

    // Inserting the patient row after the admission fills in its copy. The omitted middle name
    // reads empty rather than '-', so the copy does not hold NULL there. Moving 990002 to 900002
    // must replace its name with CRUZ's.
    db.run("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName) VALUES ('900003', 'REYES', 'LINA');"
           "UPDATE Patient_Data.tbMaster SET LastName = 'SANTOS-LIM', MiddleName = 'R.' WHERE HospNum = '900001';"
           "UPDATE Patient_Data.tbPatient SET HospNum = '900002' WHERE IDNum = '990002';");
    EXPECT_EQ(listName(db, "990003"), QStringLiteral("REYES, LINA, "));
    EXPECT_EQ(listName(db, "990001"), QStringLiteral("SANTOS-LIM, AIZA, R."));
    EXPECT_EQ(listName(db, "990002"), QStringLiteral("CRUZ, ANA, "));
    expectListNamesAreTheMasters(db, "after renaming and moving");

    // A patient's number changed leaves the old number's admissions without a name and gives the new one's theirs.
    db.run("INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate) VALUES ('990004', '900009', '2026-03-07 08:00:00');"
           "UPDATE Patient_Data.tbMaster SET HospNum = '900009' WHERE HospNum = '900002';");
    // 990002 still points to 900002, which no longer exists, so its name goes. 990004 was admitted
    // under 900009 before that patient row existed and now takes CRUZ's name.
    EXPECT_EQ(listName(db, "990002"), QStringLiteral("-, -, -"));
    EXPECT_EQ(listName(db, "990004"), QStringLiteral("CRUZ, ANA, "));
    expectListNamesAreTheMasters(db, "after a new number");

    // Both the rename and the delete are rolled back, so both copies must read as before, not as
    // any intermediate state.
    db->beginTrans();
    db.run("UPDATE Patient_Data.tbMaster SET FirstName = 'MARIA' WHERE HospNum = '900003';"
           "DELETE FROM Patient_Data.tbMaster WHERE HospNum = '900001';");
    db->rollbackTrans();
    EXPECT_EQ(listName(db, "990001"), QStringLiteral("SANTOS-LIM, AIZA, R."));
    EXPECT_EQ(listName(db, "990003"), QStringLiteral("REYES, LINA, "));
    // Deleting the patient row resets its admissions' copy to NULL.
    db.run("DELETE FROM Patient_Data.tbMaster WHERE HospNum = '900001';");
    EXPECT_EQ(listName(db, "990001"), QStringLiteral("-, -, -"));
    expectListNamesAreTheMasters(db, "after a removal");
}

// One stay's amounts read through the stay views walk that stay's ledger lines by the ledger's index,
// never the whole ledger, so that they cost the same in a hospital of any size.
TEST(Schema, StayViewsReadOneStaysLinesThroughTheLedgersIndex)
{
    TestDatabase db;
    // The cast relies on TestDatabase's backend being the embedded engine. run takes raw SQL and
    // bound values directly.
    auto &engine = static_cast<db::EmbeddedBackend &>(db->backend());
    for (const char *view : {"vwBillStayLines", "vwBillStayAmounts", "vwBillStatementRows", "vwBillBalance"}) {
        // EXPLAIN QUERY PLAN returns the engine's steps for the view queried by one stay number
        // instead of rows.
        const auto plan = engine.run(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM Billing.%1 WHERE IDNum = ?").arg(QLatin1String(view)),
                                     {db::SqlValue::text(QStringLiteral("260001"))});
        QStringList steps;
        // Column 3 of SQLite's query plan output is the readable step text, such as "SCAN ..." or
        // "SEARCH ... USING INDEX ...".
        for (int row = 0; row < plan.recordCount(); ++row)
            steps << plan.valueAt(row, 3).toString();
        // A step beginning with SCAN over the ledger, the kept balance table, or anything named L
        // or F fails the view. \b stops a longer name starting with L or F from matching. Indexed
        // steps read SEARCH and pass.
        EXPECT_FALSE(steps.filter(QRegularExpression(QStringLiteral("^SCAN (L|F|Billing\\.tbBillDailyBill|tbBillDailyBill|tbBillBalance)\\b"))).size() > 0)
            << view << ": " << qPrintable(steps.join(QLatin1String(" | ")));
        // At least one step must look up the index by the bound stay number.
        EXPECT_TRUE(steps.filter(QStringLiteral("IDNum=?")).size() > 0) << view << ": " << qPrintable(steps.join(QLatin1String(" | ")));
    }
}

// A stay whose lines stand under two patient types (as a visit's lines could before consolidation
// made them the admission's) is one stay to the stay views: each figure once, the ledger's sum.
TEST(Schema, StayViewsCountAStayOnceWhateverThePatientTypesOfItsLines)
{
    TestDatabase db;
    // Stay 269950 has a 1200.50 charge under 'I', a 300.00 charge under 'O', and a 500.00 C/S
    // payment also under 'O'.
    db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                          " VALUES ('I', '269950', '100950', 'C950', 'LB', 1200.50, 'D', 'H', '2026-03-14 05:00:00')"));
    db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                          " VALUES ('O', '269950', '100950', 'C951', 'LB', 300, 'D', 'H', '2026-03-15 05:00:00')"));
    db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                          " VALUES ('O', '269950', '100950', 'OR950', 'CA', 500, 'C', 'S', '2026-03-15 06:00:00')"));
    ASSERT_EQ(count(db, QStringLiteral("SELECT count(*) FROM Billing..tbBillBalance WHERE IDNum = '269950'")), 2);
    // Gross 1200.50 + 300.00 = 1500.50, payment 500.00, due 1000.50, all under Part H.
    const db::Recordset amounts = db->execute(Statement("SELECT Part, Gross, Payment, Due FROM Billing..vwBillStayAmounts WHERE IDNum = '269950'"));
    ASSERT_EQ(amounts.recordCount(), 1);
    EXPECT_EQ(amounts.text(QStringLiteral("Part")), QStringLiteral("H"));
    EXPECT_EQ(amounts.money(QStringLiteral("Gross")), *db::Money::parse(QStringLiteral("1500.50")));
    EXPECT_EQ(amounts.money(QStringLiteral("Payment")), db::Money::fromInt(500));
    EXPECT_EQ(amounts.money(QStringLiteral("Due")), *db::Money::parse(QStringLiteral("1000.50")));
    // Both LB lines merge into the first statement row by SortOrder, with gross 1500.50. The
    // second row is counted but not inspected.
    const db::Recordset rows = db->execute(Statement("SELECT Kind, RevenueID, Gross, Payment FROM Billing..vwBillStatementRows"
                                                     " WHERE IDNum = '269950' ORDER BY SortOrder"));
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.text(QStringLiteral("Kind")), QStringLiteral("H"));
    EXPECT_EQ(rows.money(QStringLiteral("Gross")), *db::Money::parse(QStringLiteral("1500.50")));
}

// A package deal's price shared over its items' PhilHealth categories in their proportion, to the
// centavo, each share the package's centavos up to its category less those before it: items of
// 588.37 / 1,110.78 / 2,662.73 / 4,639.88 under categories 1 to 4, the deal 22,504.40 in all, give
// (by hand) 1,470.93 / 2,776.95 / 6,656.82 / 11,599.70, and the shares add up to the deal. A deal of
// 999,999,999.99 whose first category weighs half of its items takes exactly half of it to the first,
// 499,999,999.995 rounded up (its centavos times the weights pass 64 bits, and a double's rounding
// would give 499,999,999.99).
TEST(Schema, APackagesPriceIsSharedOverItsItemsCategoriesToTheCentavo)
{
    TestDatabase db;
    const char *const codes[] = {"ZA", "ZB", "ZC", "ZD"};
    const struct {
        const char *idNum;
        const char *items[4];   // the items' amounts under categories 1 to 4
        const char *deal;       // the deal's own line: its price less the items
        const char *shares[4];  // by hand
    } packages[] = {
        {"269970", {"588.37", "1110.78", "2662.73", "4639.88"}, "13502.64", {"1470.93", "2776.95", "6656.82", "11599.70"}},
        {"269971", {"202297001.46", "100000000.00", "60000000.00", "42297001.46"}, "595405997.07",
         {"500000000.00", "247161350.08", "148296810.05", "104541839.86"}},
    };
    // The deal's own revenue code has no category, so its line's amount can only reach the
    // categories through the sharing.
    db->execute(Statement("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, MedicareType) VALUES ('ZP', 'PACKAGE DEAL', '')"));
    for (int c = 0; c < 4; ++c)
        db->execute(Statement("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, MedicareType) VALUES (?, ?, ?)")
                        .arg(codes[c]).arg(codes[c]).arg(QString::number(c + 1)));
    for (const auto &p : packages) {
        SCOPED_TRACE(p.idNum);
        Money price = *Money::parse(QString::fromLatin1(p.deal));
        Money shares;
        for (int c = 0; c < 4; ++c) {
            const Money amount = *Money::parse(QString::fromLatin1(p.items[c]));
            const QString item = QString::fromLatin1(codes[c]) + QStringLiteral("001");
            // Each item is both recorded as part of package PKG97 and billed as an ordinary ledger
            // line with an empty package marker.
            db->execute(Statement("INSERT INTO Billing..tbPackage_Transaction (IDNum, PackageID, RevenueID, ItemID, Amount, RefNum, TransDate)"
                                  " VALUES (?, 'PKG97', ?, ?, ?, 'C970', '2026-03-15 10:00:00')")
                            .arg(p.idNum).arg(codes[c]).arg(item).num(amount));
            db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount,"
                                  " DrCr, Lgrp, PackageMarker, PackageID, TransDate) VALUES ('I', ?, '100970', 'C970', ?, ?, 1, ?, 'D', 'H', '', '',"
                                  " '2026-03-15 10:00:00')")
                            .arg(p.idNum).arg(codes[c]).arg(item).num(amount));
            price += amount;
            shares += *Money::parse(QString::fromLatin1(p.shares[c]));
        }
        // The deal's own line brings the bill to its price.
        db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr,"
                              " Lgrp, PackageMarker, PackageID, TransDate) VALUES ('I', ?, '100970', 'C971', 'ZP', '', 1, ?, 'D', 'H', 'PK', 'PKG97',"
                              " '2026-03-15 10:00:00')")
                        .arg(p.idNum).num(*Money::parse(QString::fromLatin1(p.deal))));
        // ASSERT stops this package's category checks if the hand figures themselves don't add up
        // to the price. For 269971 that is 500,000,000.00 + 247,161,350.08 + 148,296,810.05 +
        // 104,541,839.86 = 999,999,999.99.
        ASSERT_EQ(shares, price);
        for (int c = 0; c < 4; ++c) {
            SCOPED_TRACE(c + 1);
            // Each category's row from the function must equal its hand-made share exactly,
            // compared in Money's string form.
            EXPECT_EQ(db->execute(Statement("SELECT Amount FROM Billing.dbo.fn_PHICActualCharges(?) WHERE Category = ?")
                                      .arg(p.idNum)
                                      .arg(QString::number(c + 1)))
                          .money(QStringLiteral("Amount"))
                          .toString(),
                      Money::parse(QString::fromLatin1(p.shares[c]))->toString());
        }
    }
    // The PhilHealth estimate of each category, saved above them, is capped at its share.
    for (const char *group : {"RB", "DM", "XL", "OR"})
        db->execute(Statement("INSERT INTO Medicare..tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, Benefit, TransDate)"
                              " VALUES ('269970', ?, '', 30000, '2026-03-15 11:00:00')").arg(group));
    // Each benefit of 30,000 exceeds every share of 269970, so every Benefit must be cut down to
    // its ActualCharges.
    QStringList capped;
    // Rows come sorted by benefit group name: DM, OR, RB, XL.
    for (db::Recordset r = db->execute(Statement("SELECT BenefitGroup, ActualCharges, Benefit FROM Medicare..vwMedPHICEstimate"
                                                 " WHERE IDNum = '269970' ORDER BY BenefitGroup"));
         !r.eof(); r.moveNext())
        capped << r.text(QStringLiteral("BenefitGroup")) + QLatin1Char(' ') + r.money(QStringLiteral("ActualCharges")).toPlainString() + QLatin1Char(' ')
                      + r.money(QStringLiteral("Benefit")).toPlainString();
    // By amount, RB takes category 1's share, DM category 2's, XL category 3's and OR category
    // 4's. toPlainString drops trailing zeros, giving 11599.7.
    EXPECT_EQ(capped, (QStringList{"DM 2776.95 2776.95", "OR 11599.7 11599.7", "RB 1470.93 1470.93", "XL 6656.82 6656.82"}));
}

// The lines a refund voucher posts (its refund line, its type's offsetting line) are money given
// back, no sale; another line of the stay under the voucher's number is the sale it was posted as.
TEST(Schema, OnlyTheLinesARefundVoucherPostsAreNoSaleToTheActualChargesOrTheShareRule)
{
    TestDatabase db;
    // LB is inserted only if absent, then set to category 3 either way, so the test doesn't depend
    // on rows already present.
    db->execute(Statement("INSERT INTO Build_File..tbCoRevenueCode (RevenueID, Revenue, MedicareType) SELECT 'LB', 'LABORATORY', '3'"
                          " WHERE NOT EXISTS (SELECT 1 FROM Build_File..tbCoRevenueCode WHERE RevenueID = 'LB')"));
    db->execute(Statement("UPDATE Build_File..tbCoRevenueCode SET MedicareType = '3' WHERE RevenueID = 'LB'"));
    // Sets the single voucher counter row to 969, the number voucher 00000969B carries.
    db.run("INSERT OR IGNORE INTO Billing.tbBillRefundVoucherNumber (LastRVNum) VALUES (969);"
           "UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 969;");
    // LB 1,000.00 and a special procedure of 500.00, a deposit of 1,700.00: 200.00 owed back. The
    // voucher takes 200.00 of the procedure back and pays it out with the 200.00 owed.
    db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate)"
                          " VALUES ('I', '269960', '100960', 'C960', 'LB', 'LB001', 1000, 'D', 'H', '2026-03-14 05:00:00'),"
                          " ('I', '269960', '100960', 'C961', 'SP', '', 500, 'D', 'H', '2026-03-14 05:00:00'),"
                          " ('I', '269960', '100960', 'OR960', 'DP', '', 1700, 'C', 'S', '2026-03-14 06:00:00')"));
    db->execute(Statement("INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate)"
                          " VALUES ('00000969B', '269960', '100960', 200, 'H', '2026-03-15 05:00:00')"));
    // Under the voucher's number: the 200.00 RV line, the −200.00 SP line that offsets it, and a
    // 200.00 LB charge posted under the same RefNum.
    db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate)"
                          " VALUES ('I', '269960', '100960', '00000969B', 'RV', '', 200, 'D', 'H', '2026-03-15 05:00:00'),"
                          " ('I', '269960', '100960', '00000969B', 'SP', '', -200, 'D', 'H', '2026-03-15 05:00:00'),"
                          " ('I', '269960', '100960', '00000969B', 'LB', 'LB001', 200, 'D', 'H', '2026-03-15 05:00:00')"));
    db->execute(Statement("INSERT INTO Medicare..tbMedPHICEstimate (IDNum, BenefitGroup, DoctorID, Benefit, TransDate)"
                          " VALUES ('269960', 'XL', '', 5000, '2026-03-15 06:00:00')"));
    QStringList kinds;
    // Only the first two are the voucher's own lines. The LB line shares the RefNum but must still
    // be classed as a sale.
    for (db::Recordset rs = db->execute(Statement("SELECT RevenueID, Kind FROM Billing..vwBillLineKinds WHERE IDNum = '269960' AND RefNum = '00000969B'"
                                                  " ORDER BY TransID"));
         !rs.eof(); rs.moveNext())
        kinds << rs.text(QStringLiteral("RevenueID")) + QLatin1Char(' ') + rs.text(QStringLiteral("Kind"));
    EXPECT_EQ(kinds, (QStringList{"RV Refund", "SP Refund", "LB Sale"}));
    // Category 3's sales are LB 1,000.00 plus the LB 200.00 under the voucher's number. The
    // −200.00 SP line is a refund and, with no category of its own here, leaves category 3
    // unaffected.
    const Money sold = Money::fromInt(1200);
    EXPECT_EQ(db->execute(Statement("SELECT Amount FROM Billing.dbo.fn_PHICActualCharges('269960') WHERE Category = '3'")).money(QStringLiteral("Amount")),
              sold);
    // The XL benefit of 5,000.00 is capped at category 3's 1,200.00. This matches XL taking
    // category 3's share in the package test.
    const db::Recordset estimate = db->execute(Statement("SELECT ActualCharges, Benefit FROM Medicare..vwMedPHICEstimate WHERE IDNum = '269960'"));
    ASSERT_EQ(estimate.recordCount(), 1);
    EXPECT_EQ(estimate.money(QStringLiteral("ActualCharges")), sold);
    EXPECT_EQ(estimate.money(QStringLiteral("Benefit")), sold);
    // fn_ShareRooms returns plain Money units, read with fromUnits. The LB row's gross and
    // PhilHealth portions are both 1,200.00, leaving zero for the room.
    const db::Recordset room = db->execute(Statement("SELECT GrossUnits, PHICUnits, RoomUnits FROM Billing.dbo.fn_ShareRooms('269960')"
                                                     " WHERE RevenueID = 'LB' AND DoctorID = ''"));
    ASSERT_EQ(room.recordCount(), 1);
    EXPECT_EQ(Money::fromUnits(room.value(QStringLiteral("GrossUnits")).toLongLong()), sold);
    EXPECT_EQ(Money::fromUnits(room.value(QStringLiteral("PHICUnits")).toLongLong()), sold);
    EXPECT_EQ(Money::fromUnits(room.value(QStringLiteral("RoomUnits")).toLongLong()), Money());
}
