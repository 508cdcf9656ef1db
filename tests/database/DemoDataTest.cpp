/*
 * Checks that the demo data installed into a fresh test database is consistent and reads the way
 * the program's windows expect. A new fixture is made for each test: its TestDatabase is built,
 * then SetUp installs the demo data into that database's folder. Tests read either through open(),
 * which sends statements as the program does, or through count(), which asks the engine directly
 * and takes the first column of the first row as an integer. The checks cover the engine's own
 * integrity and foreign-key checks for each database, fixed row counts for each patient state,
 * references between tables, and single lookups worded in the server's dialect.
 */
#include "platform/db/EmbeddedBackend.h"
#include "support/TestDatabase.h"
#include "tools/datagen/DataGenerator.h"

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

class DemoData : public ::testing::Test {
protected:
    // Members are constructed before SetUp runs, so db's folder already exists when the demo data
    // is written into it.
    void SetUp() override { datagen::installDemoData(db.folder()); }
    db::Recordset open(const Statement &statement) { return db->execute(statement); }
    // A test's own look at the files reads the engine directly, not as a statement the program sends.
    int count(const QString &sql) { return int(db->backend().execute(Statement(sql)).value(0).toLongLong()); }

    TestDatabase db;
};

} // namespace

TEST_F(DemoData, PassesTheIntegrityCheck)
{
    // integrity_check answers a single "ok" row when it finds nothing wrong, and foreign_key_check
    // gives one row per broken reference, so zero rows means none; the database name is streamed
    // so a failure names its file.
    for (const QString &name : db::EmbeddedBackend::databaseNames()) {
        EXPECT_EQ(db->backend().execute(Statement(QStringLiteral("PRAGMA %1.integrity_check").arg(name))).text("integrity_check"), QStringLiteral("ok"))
            << name.toStdString();
        EXPECT_EQ(db->backend().execute(Statement(QStringLiteral("PRAGMA %1.foreign_key_check").arg(name))).recordCount(), 0) << name.toStdString();
    }
}

TEST_F(DemoData, IsOneHospitalWithPatientsInEveryState)
{
    auto info = open(Statement("Select *, GetDate() as CurDate From Patient_Data..tbHospitalInfo"));
    // ASSERT rather than EXPECT stops the test here, so the field reads below never run against an
    // empty or repeated set.
    ASSERT_EQ(info.recordCount(), 1);
    EXPECT_EQ(info.text("Company"), QStringLiteral("ST. RAPHAEL MEDICAL CENTER"));
    EXPECT_FALSE(info.text("Address1").isEmpty());
    EXPECT_EQ(info.text("ClientName"), QStringLiteral("SRMC"));
    EXPECT_TRUE(info.value("isHMOTabular").toBool());
    EXPECT_EQ(info.value("ActivatePHICPNF").toInt(), 1);
    // Approval passwords are stored as salted hashes only.
    EXPECT_TRUE(info.text("OPDPassword").startsWith(QStringLiteral("pbkdf2-sha256$100000$")));
    EXPECT_TRUE(info.text("ReceivablePassword").startsWith(QStringLiteral("pbkdf2-sha256$100000$")));

    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data..tbMaster"), 50);
    // Stays are told apart by which of BillingDate and DcrDate are set: 14 not yet billed and 9
    // billed without a DcrDate; the next line counts every stay that has a DcrDate, billed or not.
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data..tbPatient WHERE BillingDate IS NULL"), 14);
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data..tbPatient WHERE BillingDate IS NOT NULL AND DcrDate IS NULL"), 9);
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data..tbPatient WHERE DcrDate IS NOT NULL"), 9);
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data..tbOutPatient"), 34);
    // Every ledger line belongs to a stay on file, and every open admission has charges.
    EXPECT_EQ(count("SELECT count(*) FROM Billing..tbBillDailyBill L WHERE NOT EXISTS (SELECT 1 FROM Patient_Data..tbPatient P"
                    " WHERE P.IDNum = L.IDNum) AND NOT EXISTS (SELECT 1 FROM Patient_Data..tbOutPatient O WHERE O.IDNum = L.IDNum)"),
              0);
    // NOT EXISTS is checked once per admission, so a single stay without any ledger line makes the
    // count non-zero.
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data..tbPatient P WHERE NOT EXISTS (SELECT 1 FROM Billing..tbBillDailyBill L"
                    " WHERE L.IDNum = P.IDNum)"),
              0);
    // Revenue codes, rooms and items the ledger names are on file.
    EXPECT_EQ(count("SELECT count(*) FROM Billing..tbBillDailyBill L LEFT JOIN Build_File..tbCoRevenueCode R ON R.RevenueID = L.RevenueID"
                    " WHERE R.RevenueID IS NULL"),
              0);
    // The LEFT JOIN keeps admissions whose room is missing from the file and leaves R.RoomID NULL
    // for them; an admission with a NULL RoomID also counts, so every admission needs a room that
    // is on file.
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data..tbPatient P LEFT JOIN Build_File..tbCoRoom R ON R.RoomID = P.RoomID"
                    " WHERE R.RoomID IS NULL"),
              0);
    // Every billed admission has its nurse's discharge notice.
    EXPECT_EQ(count("SELECT count(*) FROM Patient_Data..tbPatient P WHERE BillingDate IS NOT NULL AND NOT EXISTS"
                    " (SELECT 1 FROM Station..tbNurseDischargeNotice N WHERE N.IDNum = P.IDNum)"),
              0);
    // Users of every rights profile, none with a clear-text password.
    EXPECT_EQ(count("SELECT count(*) FROM Billing..tbSecUser WHERE length(PasswordHash) = 64 AND length(PasswordSalt) = 32"
                    " AND HashIterations = 100000"),
              6);
    EXPECT_EQ(count("SELECT count(DISTINCT UserRights) FROM Billing..tbSecUser"), 6);
}

// Reads as the windows word them, in the embedded dialect.
TEST_F(DemoData, WindowsReadTheirRows)
{
    // Each arg fills the next ? in order: "E1002" becomes the UserID and "2" the FormType.
    auto rights = open(Statement("SELECT * FROM Billing..tbFinancialUserSettings Where UserID = ? and FormType = ?").arg("E1002").arg("2"));
    ASSERT_EQ(rights.recordCount(), 1);
    EXPECT_TRUE(rights.value("UpdateBill").toBool());
    EXPECT_TRUE(rights.value("AdjustBill").toBool());
    EXPECT_FALSE(rights.value("Verify").toBool());
    // User E1006 has no settings row for form type 2, so the read comes back empty rather than
    // failing.
    EXPECT_EQ(open(Statement("SELECT * FROM Billing..tbFinancialUserSettings Where UserID = ? and FormType = ?").arg("E1006").arg("2"))
                  .recordCount(),
              0);

    // IsNull in the query falls back to the company's own name when the join finds no class or the
    // class has a NULL description.
    const struct {
        const char *account;
        const char *description;
    } accounts[] = {{"H0001", "HEALTH MAINTENANCE ORGANIZATION"},
                    {"c0001", "SAN MIGUEL CORPORATION"},          // class without a description
                    {"C0004", "CENTRAL LUZON SUGAR MILLING CO."}};  // no class
    for (const auto &c : accounts) {
        auto rs = open(Statement("select IsNull(B.Description, C.Company) as Description from Build_File..tbCoCompany C left join"
                                 " Build_File..tbCoBusinessClass B on C.Class = B.Code where AccountNum = ?")
                           .arg(c.account));
        ASSERT_EQ(rs.recordCount(), 1) << c.account;
        EXPECT_EQ(rs.text("Description"), QString::fromUtf8(c.description)) << c.account;
    }

    // The left join keeps the tbPatient2 row even when its package is not on file; Package would
    // then read as null and fail the text check.
    auto package = open(Statement("select Px.PackageID, P.Package from Patient_Data..tbPatient2 Px left join Build_File..tbCoAdmPackage P"
                                  " on Px.PackageID = P.PackageID where Px.IDNum = ?")
                            .arg("260306"));
    ASSERT_EQ(package.recordCount(), 1);
    EXPECT_EQ(package.text("Package"), QStringLiteral("NORMAL SPONTANEOUS DELIVERY PACKAGE"));

    auto zip = open(Statement("Select IsNull( Town, '' ) + ', ' + IsNull( Province, '' ) as ZipCodeDesc From Build_File..tbcoAddress"
                              " Where ZipCode = ?")
                        .arg("9999"));
    // Each IsNull turns a NULL Town or Province into '', so a zip code with neither set reads as
    // the bare separator ", ".
    EXPECT_EQ(zip.text("ZipCodeDesc"), QStringLiteral(", "));

    // The finder's name search, case-insensitive on the server's terms.
    auto found = open(Statement("select P.IDNum, M.LastName, M.FirstName, P.BillingDate, P.RoomID from Patient_Data..tbPatient P join"
                                " Patient_Data..tbMaster M on M.HospNum = P.HospNum where M.LastName LIKE ? order by P.IDNum")
                          .arg("dela%"));
    // Only one stay matches the search, and it is still open, so its BillingDate is null.
    ASSERT_EQ(found.recordCount(), 1);
    EXPECT_EQ(found.text("LastName"), QStringLiteral("DELA CRUZ"));
    EXPECT_TRUE(found.isNull("BillingDate"));

    // Close or recall needs the nurse's discharge notice: a billed stay has one, an open one not yet.
    EXPECT_EQ(open(Statement("select IDNUM from Station..TBNURSEDISCHARGENOTICE Where IDNUM = ?").arg("260316")).recordCount(), 1);
    // The table and column names are written in upper case here, so the lookup depends on names
    // being matched without regard to case.
    EXPECT_EQ(open(Statement("select IDNUM from Station..TBNURSEDISCHARGENOTICE Where IDNUM = ?").arg("260302")).recordCount(), 0);

    auto bill = open(Statement("SELECT Charges, Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg("260301"));
    ASSERT_EQ(bill.recordCount(), 1);
    EXPECT_GT(Money::fromVariant(bill.value("Charges")), Money::fromInt(1000));

    auto points = open(Statement("select sum(Points) Points from Billing..CardTransaction where CardNumber = ?").arg("100201"));
    EXPECT_EQ(Money::fromVariant(points.value("Points")), Money::fromInt(120));

    auto slip = open(Statement("select * from Billing..tbBillChargeSlip"));
    // The counter must equal the highest slip number used in the ledger: for RefNum 'C123BI'
    // (length 6), substr(RefNum, 2, 3) drops the leading C and the trailing BI and leaves 123.
    EXPECT_EQ(slip.value("LastChargeSlipNumber").toLongLong(),
              count("SELECT max(CAST(substr(RefNum, 2, length(RefNum) - 3) AS INTEGER)) FROM Billing..tbBillDailyBill"
                    " WHERE RefNum LIKE 'C%BI'"));
}
