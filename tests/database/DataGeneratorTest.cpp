#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "tools/datagen/DataGenerator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using db::Statement;

namespace {

std::unique_ptr<db::Connection> openFolder(const QString &folder)
{
    return db::Connection::open(db::DatabaseSettings::embedded(folder));
}

// The test's own look at the generated files reads the engine directly (SQLite's words), not as a
// statement the program sends.
std::int64_t count(db::Connection &c, const char *sql) { return c.backend().execute(Statement(sql)).value(0).toLongLong(); }

} // namespace

TEST(DataGenerator, WritesPatientsStaysAndLedgerInProportion)
{
    QTemporaryDir dir;
    const datagen::GeneratedCounts counts = datagen::generateHospitalData(dir.path(), 200, 7);
    EXPECT_EQ(counts.patients, 200);
    EXPECT_EQ(counts.admissions, 60);
    EXPECT_EQ(counts.visits, 160);
    // At least the fixed lines of every stay (3 exams, 3 supplies, fee and VAT, a day of room; exam, fee and VAT).
    EXPECT_GE(counts.chargeLines, 60 * 9 + 160 * 3);

    auto c = openFolder(dir.path());
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbMaster"), counts.patients);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient"), counts.admissions);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient2"), counts.admissions);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient"), counts.visits);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill"), counts.chargeLines);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillOfficialReceipt"), counts.receipts);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Station..tbNurseDischargeNotice"), counts.dischargeNotices);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbHospitalInfo"), 1);
    EXPECT_GT(count(*c, "SELECT count(*) FROM Build_File..tbCoRevenueCode"), 0);
    // Every line belongs to a stay; a paid stay's receipts match its payment lines.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill L WHERE NOT EXISTS (SELECT 1 FROM Patient_Data..tbPatient P"
                        " WHERE P.IDNum = L.IDNum) AND NOT EXISTS (SELECT 1 FROM Patient_Data..tbOutPatient O WHERE O.IDNum = L.IDNum)"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill WHERE Lgrp = 'S'"), counts.receipts);
    // A fully paid, discharged admission owes nothing.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..vwBillBalance B JOIN Patient_Data..tbPatient P ON P.IDNum = B.IDNum"
                        " WHERE P.DcrDate IS NOT NULL AND round(B.Balance, 4) <> 0"),
              0);
    // Each stay's kept balance is its ledger's, and no stay is missing or left over.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM (SELECT IDNum, PatientType, round(sum(CASE WHEN DrCr = 'C' OR Lgrp = 'S' THEN -Amount ELSE Amount END), 4) AS B"
                        " FROM Billing..tbBillDailyBill GROUP BY IDNum, PatientType) L"
                        " LEFT JOIN Billing..vwBillBalance V ON V.IDNum = L.IDNum AND V.PatientType = L.PatientType"
                        " WHERE V.IDNum IS NULL OR round(V.Balance, 4) <> L.B"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..vwBillBalance"),
              count(*c, "SELECT count(*) FROM (SELECT DISTINCT IDNum, PatientType FROM Billing..tbBillDailyBill)"));
    // The kept balances are exactly what the ledger's triggers make, and the triggers are in place:
    // taking every line out through them leaves no balance, and putting the lines back through them
    // makes the same rows again; a changed amount then moves its stay's balance.
    const char *balances = "SELECT group_concat(IDNum || ' ' || PatientType || ' ' || Lines || ' ' || ChargeUnits || ' ' || CreditUnits, ',')"
                           " FROM (SELECT * FROM Billing..tbBillBalance ORDER BY IDNum, PatientType)";
    const QVariant generated = c->backend().execute(Statement(balances)).value(0);
    // Taking the lines of closed bills out and back is this check's own doing: the ledger's guard of
    // this connection stands aside for it.
    auto &backend = static_cast<db::EmbeddedBackend &>(c->backend());
    for (const char *guard : {"ledger_guard_insert", "ledger_guard_delete", "ledger_guard_update"})
        backend.run(QStringLiteral("DROP TRIGGER temp.%1").arg(QLatin1String(guard)), {});
    c->backend().execute(Statement("CREATE TEMP TABLE GeneratedLines AS SELECT * FROM Billing..tbBillDailyBill"));
    c->backend().execute(Statement("DELETE FROM Billing..tbBillDailyBill"));
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillBalance"), 0);
    c->backend().execute(Statement("INSERT INTO Billing..tbBillDailyBill SELECT * FROM temp.GeneratedLines ORDER BY TransID"));
    EXPECT_EQ(c->backend().execute(Statement(balances)).value(0), generated);
    const char *firstStayCharges = "SELECT ChargeUnits FROM Billing..tbBillBalance WHERE IDNum = (SELECT min(IDNum) FROM Patient_Data..tbPatient)";
    const std::int64_t before = count(*c, firstStayCharges);
    c->backend().execute(Statement("UPDATE Billing..tbBillDailyBill SET Amount = Amount + 12.34 WHERE TransID = (SELECT min(TransID)"
                         " FROM Billing..tbBillDailyBill WHERE IDNum = (SELECT min(IDNum) FROM Patient_Data..tbPatient) AND DrCr = 'D')"));
    EXPECT_EQ(count(*c, firstStayCharges), before + 123400);
    // The charge-slip counter continues after the generated slips.
    EXPECT_EQ(count(*c, "SELECT LastChargeSlipNumber FROM Billing..tbBillChargeSlip"),
              count(*c, "SELECT max(CAST(substr(RefNum, 2, length(RefNum) - 3) AS INTEGER)) FROM Billing..tbBillDailyBill"
                        " WHERE RefNum LIKE 'C%BI'"));
    // Each admission holds its patient's name for the finder, and the triggers that keep it are back.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient P JOIN Patient_Data..tbMaster M ON M.HospNum = P.HospNum"
                        " WHERE P.ListLastName IS NOT M.LastName OR P.ListFirstName IS NOT M.FirstName"
                        " OR P.ListMiddleName IS NOT M.MiddleName"),
              0);
    c->backend().execute(Statement("UPDATE Patient_Data..tbMaster SET LastName = 'RENAMED'"
                         " WHERE HospNum = (SELECT HospNum FROM Patient_Data..tbPatient ORDER BY IDNum LIMIT 1)"));
    EXPECT_EQ(c->backend().execute(Statement("SELECT ListLastName FROM Patient_Data..tbPatient ORDER BY IDNum LIMIT 1")).value(0).toString(),
              QStringLiteral("RENAMED"));
    EXPECT_EQ(c->backend().execute(Statement("PRAGMA Billing.integrity_check")).value(0).toString(), QStringLiteral("ok"));
}

TEST(DataGenerator, SameSeedGivesSameDataAndUnbrokenNumberSeries)
{
    // Enough patients for several batches, which are made on several threads.
    constexpr int patients = 5000;
    QTemporaryDir a;
    QTemporaryDir b;
    QTemporaryDir other;
    datagen::generateHospitalData(a.path(), patients, 3);
    datagen::generateHospitalData(b.path(), patients, 3);
    datagen::generateHospitalData(other.path(), patients, 4);
    const char *digest = "SELECT group_concat(IDNum || RefNum || RevenueID || ItemID || Description || Amount || TransDate, ',')"
                         " FROM Billing..tbBillDailyBill ORDER BY TransID";
    const char *receipts = "SELECT group_concat(ORNumber || IDNum || Amount || Payor, ',') FROM Billing..tbBillOfficialReceipt";
    auto ca = openFolder(a.path());
    auto cb = openFolder(b.path());
    EXPECT_EQ(ca->backend().execute(Statement(digest)).value(0), cb->backend().execute(Statement(digest)).value(0));
    EXPECT_EQ(ca->backend().execute(Statement(receipts)).value(0), cb->backend().execute(Statement(receipts)).value(0));
    EXPECT_NE(ca->backend().execute(Statement(digest)).value(0), openFolder(other.path())->backend().execute(Statement(digest)).value(0));

    // Charge slips, receipts and stay numbers run from 1 without gaps or repeats across batches.
    EXPECT_EQ(count(*ca, "SELECT count(DISTINCT RefNum) FROM Billing..tbBillDailyBill WHERE RefNum LIKE 'C%BI'"),
              count(*ca, "SELECT LastChargeSlipNumber FROM Billing..tbBillChargeSlip"));
    EXPECT_EQ(count(*ca, "SELECT count(*) FROM Billing..tbBillOfficialReceipt"),
              count(*ca, "SELECT CAST(max(ORNumber) AS INTEGER) FROM Billing..tbBillOfficialReceipt"));
    EXPECT_EQ(count(*ca, "SELECT count(*) FROM Billing..tbBillDailyBill WHERE RefNum <> Description AND Description LIKE 'PAYMENT - O.R. %'"
                         " AND Description <> 'PAYMENT - O.R. ' || RefNum"),
              0);
    EXPECT_EQ(count(*ca, "SELECT max(CAST(IDNum AS INTEGER)) - min(CAST(IDNum AS INTEGER)) + 1 FROM Patient_Data..tbPatient"),
              count(*ca, "SELECT count(*) FROM Patient_Data..tbPatient"));
    EXPECT_EQ(count(*ca, "SELECT count(*) FROM Patient_Data..tbOutPatient O JOIN Patient_Data..tbMaster M ON M.HospNum = O.HospNum"),
              patients * 4 / 5);
}

TEST(DataGenerator, RefusesAFolderThatHoldsPatients)
{
    QTemporaryDir dir;
    datagen::installDemoData(dir.path());
    EXPECT_THROW(datagen::generateHospitalData(dir.path(), 10), db::DbError);
    EXPECT_EQ(count(*openFolder(dir.path()), "SELECT count(*) FROM Patient_Data..tbMaster"), 50);

    QTemporaryDir empty;
    EXPECT_EQ(datagen::generateHospitalData(empty.path(), 0).patients, 0);
}
