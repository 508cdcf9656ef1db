#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "tools/datagen/DataGenerator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using db::Statement;

namespace {

std::unique_ptr<db::Connection> openFolder(const QString &folder)
{
    return db::Connection::open(db::DatabaseSettings::embedded(folder));
}

std::int64_t count(db::Connection &c, const char *sql) { return c.execute(Statement(sql)).value(0).toLongLong(); }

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
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data.tbMaster"), counts.patients);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data.tbPatient"), counts.admissions);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data.tbPatient2"), counts.admissions);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data.tbOutPatient"), counts.visits);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing.tbBillDailyBill"), counts.chargeLines);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing.tbBillOfficialReceipt"), counts.receipts);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Station.tbNurseDischargeNotice"), counts.dischargeNotices);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data.tbHospitalInfo"), 1);
    EXPECT_GT(count(*c, "SELECT count(*) FROM Build_File.tbCoRevenueCode"), 0);
    // Every line belongs to a stay; a paid stay's receipts match its payment lines.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing.tbBillDailyBill L WHERE NOT EXISTS (SELECT 1 FROM Patient_Data.tbPatient P"
                        " WHERE P.IDNum = L.IDNum) AND NOT EXISTS (SELECT 1 FROM Patient_Data.tbOutPatient O WHERE O.IDNum = L.IDNum)"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing.tbBillDailyBill WHERE Lgrp = 'S'"), counts.receipts);
    // A fully paid, discharged admission owes nothing.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing.vwBillBalance B JOIN Patient_Data.tbPatient P ON P.IDNum = B.IDNum"
                        " WHERE P.DcrDate IS NOT NULL AND round(B.Balance, 4) <> 0"),
              0);
    // The charge-slip counter continues after the generated slips.
    EXPECT_EQ(count(*c, "SELECT LastChargeSlipNumber FROM Billing.tbBillChargeSlip"),
              count(*c, "SELECT max(CAST(substr(RefNum, 2, length(RefNum) - 3) AS INTEGER)) FROM Billing.tbBillDailyBill"
                        " WHERE RefNum LIKE 'C%BI'"));
    EXPECT_EQ(c->execute(Statement("PRAGMA Billing.integrity_check")).value(0).toString(), QStringLiteral("ok"));
}

TEST(DataGenerator, SameSeedGivesSameData)
{
    QTemporaryDir a;
    QTemporaryDir b;
    datagen::generateHospitalData(a.path(), 50, 3);
    datagen::generateHospitalData(b.path(), 50, 3);
    const char *digest = "SELECT group_concat(IDNum || RevenueID || ItemID || Amount, ',') FROM Billing.tbBillDailyBill";
    EXPECT_EQ(openFolder(a.path())->execute(Statement(digest)).value(0), openFolder(b.path())->execute(Statement(digest)).value(0));
}

TEST(DataGenerator, RefusesAFolderThatHoldsPatients)
{
    QTemporaryDir dir;
    datagen::installDemoData(dir.path());
    EXPECT_THROW(datagen::generateHospitalData(dir.path(), 10), db::DbError);
    EXPECT_EQ(count(*openFolder(dir.path()), "SELECT count(*) FROM Patient_Data.tbMaster"), 50);

    QTemporaryDir empty;
    EXPECT_EQ(datagen::generateHospitalData(empty.path(), 0).patients, 0);
}
