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
    EXPECT_EQ(counts.admissions, 70);  // one patient in twenty admitted twice (the ten seen before the last 90 days of five years)
    EXPECT_EQ(counts.visits, 160);
    // At least the fixed lines of every stay (3 exams, 3 supplies, fee and VAT, a day of room; exam, fee and VAT).
    EXPECT_GE(counts.chargeLines, 70 * 9 + 160 * 3);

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
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDepositAllocation"), count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill WHERE RevenueID = 'HM801'"));
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDeposit"), counts.deposits);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbParsMultipleCompanyMaster"), counts.splits);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillPaymentRequestNotice"), counts.paymentNotices);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Station..tbNurseCommunicationFile WHERE RecordStatus = ''"), counts.requests);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillHMOCharges"), counts.shares);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillLOA"), counts.loas);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill WHERE RevenueID = 'HM'"), counts.credits);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient2 WHERE PackageID IS NOT NULL"), counts.packages);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Medicare..tbMedPHICEstimate"), counts.estimates);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbParsPromisory"), counts.notes);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillRefundVoucher"), counts.vouchers);
    // Every settlement line stands under a receipt of its stay's patient, but a doctor's share of a
    // discount ('FD'), which stands under the discount's reference.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill L WHERE Lgrp = 'S' AND RevenueID <> 'FD' AND NOT EXISTS (SELECT 1"
                        " FROM Billing..tbBillOfficialReceipt R WHERE R.ORNumber = L.RefNum AND R.HospNum = L.HospNum)"),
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
    for (const char *guard : {"ledger_guard_insert", "ledger_guard_delete", "ledger_guard_update", "engine_number_named_Billing_tbBillDailyBill",
                              "engine_number_insert_Billing_tbBillDailyBill"})
        backend.run(QStringLiteral("DROP TRIGGER temp.%1").arg(QLatin1String(guard)), {});
    backend.run(QStringLiteral("CREATE TEMP TABLE GeneratedLines AS SELECT * FROM Billing.tbBillDailyBill"), {});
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
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient O JOIN Patient_Data..tbMaster M ON M.HospNum = O.HospNum"
                        " WHERE O.ListLastName IS NOT M.LastName OR O.ListFirstName IS NOT M.FirstName"
                        " OR O.ListMiddleName IS NOT M.MiddleName"),
              0);
    c->backend().execute(Statement("UPDATE Patient_Data..tbMaster SET LastName = 'RENAMED'"
                         " WHERE HospNum = (SELECT HospNum FROM Patient_Data..tbPatient ORDER BY IDNum LIMIT 1)"));
    EXPECT_EQ(c->backend().execute(Statement("SELECT ListLastName FROM Patient_Data..tbPatient ORDER BY IDNum LIMIT 1")).value(0).toString(),
              QStringLiteral("RENAMED"));
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient WHERE ListLastName = 'RENAMED'"),
              count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient WHERE HospNum = (SELECT HospNum FROM Patient_Data..tbPatient"
                        " ORDER BY IDNum LIMIT 1)"));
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

// The cases a real hospital's data hold, in about the shares bench/README.md gives.
TEST(DataGenerator, MakesTheCasesOfARealHospital)
{
    constexpr int patients = 5000;
    QTemporaryDir dir;
    const datagen::GeneratedCounts counts = datagen::generateHospitalData(dir.path(), patients, 5);
    // One patient in twenty admitted twice, of those first seen before the last 90 days of the five
    // years: patients 0, 20, ..., 4740 (the 4,754th is seen within them).
    constexpr int twice = 238;
    EXPECT_EQ(counts.admissions, patients * 3 / 10 + twice);
    auto c = openFolder(dir.path());
    auto between = [&](const char *sql, std::int64_t low, std::int64_t high) {
        const std::int64_t n = count(*c, sql);
        EXPECT_TRUE(n >= low && n <= high) << sql << ": " << n;
    };
    // The patients' own bills (a company's part of a bill is the company's to pay).
    const char *discharged = " FROM Billing..vwBillBalance B JOIN Patient_Data..tbPatient P ON P.IDNum = B.IDNum WHERE P.DcrDate IS NOT NULL"
                             " AND P.AccountNum = ''";
    const std::int64_t dischargedStays = count(*c, (std::string("SELECT count(*)") + discharged).c_str());
    // About 7% of the discharged bills open, 2% overpaid, half of them refunded (bills PhilHealth
    // covers whole are neither).
    between((std::string("SELECT count(*)") + discharged + " AND round(B.Balance, 2) > 0").c_str(), dischargedStays * 3 / 100, dischargedStays * 9 / 100);
    between((std::string("SELECT count(*)") + discharged + " AND round(B.Balance, 2) < 0").c_str(), dischargedStays / 400, dischargedStays * 3 / 100);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM (SELECT HospNum FROM Patient_Data..tbPatient GROUP BY HospNum HAVING count(*) = 2)"), twice);
    // A patient is in one bed at a time: a second stay begins after the first was discharged.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient A JOIN Patient_Data..tbPatient B ON B.HospNum = A.HospNum"
                        " AND B.IDNum > A.IDNum WHERE B.AdmDate <= ifnull(A.DcrDate, '9999') AND A.AdmDate <= ifnull(B.DcrDate, '9999')"),
              0);
    // Admitted patients have an out-patient visit as often as the others (four in five), not always.
    EXPECT_EQ(count(*c, "SELECT count(DISTINCT P.HospNum) FROM Patient_Data..tbPatient P"
                        " WHERE NOT EXISTS (SELECT 1 FROM Patient_Data..tbOutPatient O WHERE O.HospNum = P.HospNum)"),
              patients * 3 / 10 / 5);
    // Long stays of hundreds of lines and more.
    between("SELECT count(*) FROM Billing..tbBillBalance WHERE Lines >= 100", 3, 40);
    // Deposits: no allocation beyond its deposit, and a deposit's lines settle its patient's stays.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDeposit D WHERE D.Amount < (SELECT sum(A.Amount) FROM Billing..tbBillDepositAllocation A"
                        " WHERE A.DepositID = D.DepositID)"),
              0);
    between("SELECT count(*) FROM Billing..tbBillDeposit", counts.admissions / 40, counts.admissions / 10);
    // A consolidated visit belongs to an admission of its own patient, which began after it.
    between("SELECT count(*) FROM Patient_Data..tbOutPatient WHERE AdmNum IS NOT NULL", 100, 600);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient O LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = O.AdmNum"
                        " WHERE O.AdmNum IS NOT NULL AND (P.HospNum IS NOT O.HospNum OR P.AdmDate <= O.AdmDate)"),
              0);
    // Senior-citizen and PWD discounts as the discount window saves them: per hospital revenue code
    // the VAT in the charges taken off first (12/112 of the gross), then 20% of the rest; the doctor's
    // fee line, whose VAT is a line of its own, 20% of the fee (5,000.00 → 1,000.00, its VAT 535.71
    // exempted; 8,000.00 → 1,600.00 and 857.14; a visit's 800.00 → 160.00 and 85.71). The ledger's
    // lines carry the sums. Admissions and billed visits both.
    between("SELECT count(DISTINCT IDNum) FROM Billing..tbBillSeniorDiscountDetails", 500, 1300);
    between("SELECT count(DISTINCT IDNum) FROM Billing..tbBillSeniorDiscountDetails WHERE IDNum LIKE '%B'", 350, 900);
    between("SELECT count(DISTINCT IDNum) FROM Billing..tbBillDiscountDetails WHERE DiscountType = 'PW'", 40, 250);
    const char *details = "(SELECT IDNum, RevenueID, Gross, Discount, RefNum FROM Billing..tbBillSeniorDiscountDetails"
                          " UNION ALL SELECT IDNum, RevenueID, Gross, Discount, RefNum FROM Billing..tbBillDiscountDetails)";
    EXPECT_EQ(count(*c, (std::string("SELECT count(*) FROM ") + details + " WHERE RevenueID <> 'MD'"
                         " AND abs(Discount - (Gross - round(Gross * 12.0 / 112, 2)) * 0.2) > 0.006").c_str()),
              0);
    EXPECT_EQ(count(*c, (std::string("SELECT count(*) FROM ") + details + " WHERE RevenueID = 'MD'"
                         " AND NOT ((Gross = 5000 AND Discount = 1000) OR (Gross = 8000 AND Discount = 1600) OR (Gross = 800 AND Discount = 160))").c_str()),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill V WHERE V.RevenueID = 'VT' AND V.DrCr = 'C' AND V.ItemID <> ''"
                        " AND NOT ((V.Amount = 535.71 AND EXISTS (SELECT 1 FROM Billing..tbBillDailyBill F WHERE F.IDNum = V.IDNum"
                        " AND F.RevenueID = 'MD' AND F.Amount = 5000)) OR (V.Amount = 857.14 AND EXISTS (SELECT 1 FROM"
                        " Billing..tbBillDailyBill F WHERE F.IDNum = V.IDNum AND F.RevenueID = 'MD' AND F.Amount = 8000))"
                        " OR (V.Amount = 85.71 AND EXISTS (SELECT 1 FROM Billing..tbBillDailyBill F WHERE F.IDNum = V.IDNum"
                        " AND F.RevenueID = 'MD' AND F.Amount = 800)))"),
              0);
    EXPECT_EQ(count(*c, (std::string("SELECT count(*) FROM (SELECT IDNum, RefNum, sum(CASE WHEN RevenueID = 'MD' THEN 0 ELSE Discount END) AS H,"
                                     " sum(CASE WHEN RevenueID = 'MD' THEN Discount ELSE 0 END) AS F FROM ") + details +
                         " GROUP BY IDNum, RefNum) S WHERE round(S.H, 2) <> (SELECT round(sum(Amount), 2) FROM Billing..tbBillDailyBill L"
                         " WHERE L.IDNum = S.IDNum AND L.RefNum = S.RefNum AND L.RevenueID IN ('CF', 'PW'))"
                         " OR round(S.F, 2) <> (SELECT round(sum(Amount), 2) FROM Billing..tbBillDailyBill L"
                         " WHERE L.IDNum = S.IDNum AND L.RefNum = S.RefNum AND L.RevenueID = 'FD' AND L.DrCr = 'P' AND L.Lgrp = 'S')").c_str()),
              0);
    // The hospital's VAT line: the VAT in the discounted codes' charges.
    EXPECT_EQ(count(*c, (std::string("SELECT count(*) FROM (SELECT IDNum, RefNum, sum(round(Gross * 12.0 / 112, 2)) AS V FROM ") + details +
                         " WHERE RevenueID <> 'MD' GROUP BY IDNum, RefNum) S WHERE abs(S.V - (SELECT sum(Amount) FROM Billing..tbBillDailyBill L"
                         " WHERE L.IDNum = S.IDNum AND L.RefNum = S.RefNum AND L.RevenueID = 'VT' AND L.ItemID = '')) > 0.015").c_str()),
              0);
    // Every VAT line, charged or exempted, carries the VAT code's own description.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill WHERE RevenueID = 'VT' AND Description <> 'VALUE-ADDED TAX'"), 0);
    between("SELECT count(*) FROM Billing..tbParsMultipleCompanyMaster", 30, 200);

    // Visits: no patient is admitted during a visit of his own; a billed visit was discharged an hour
    // after its bill was paid, a consolidated one when its admission began; only the last hours'
    // visits are open.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient O JOIN Patient_Data..tbPatient P ON P.HospNum = O.HospNum"
                        " WHERE O.AdmDate < ifnull(P.DcrDate, '9999') AND ifnull(O.DcrDate, '9999') > P.AdmDate"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient WHERE BillingDate IS NOT NULL AND AdmNum IS NULL"
                        " AND DcrDate IS NOT datetime(BillingDate, '+1 hour')"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient O JOIN Patient_Data..tbPatient P ON P.IDNum = O.AdmNum"
                        " WHERE O.DcrDate IS NOT P.AdmDate"),
              0);
    between("SELECT count(*) FROM Patient_Data..tbOutPatient WHERE DcrDate IS NULL", 0, 5);
    // The in-house patients came within the longest stay's days before the hospital's day (the
    // demo's, 2026-03-16 09:00), and nothing is dated after it.
    between("SELECT count(*) FROM Patient_Data..tbPatient WHERE DcrDate IS NULL", 3, 40);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient WHERE DcrDate IS NULL AND AdmDate < '2026-01-14'"), 0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient WHERE AdmDate > '2026-03-16 09:00:00'"), 0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient WHERE AdmDate > '2026-03-16 09:00:00'"), 0);
    // A senior citizen's billed visit (60 or over on its day) or a PWD's (his ID on file) carries its
    // discount, worked as a stay's (checked above with every detail), and its receipt pays what is left.
    const std::int64_t discountedVisits = count(*c, "SELECT count(*) FROM Patient_Data..tbOutPatient O JOIN Patient_Data..tbMaster M"
                                                    " ON M.HospNum = O.HospNum WHERE O.BillingDate IS NOT NULL AND (O.SeniorCitizen = 1"
                                                    " OR M.PWDID IS NOT NULL)");
    EXPECT_GT(discountedVisits, 300);
    EXPECT_EQ(count(*c, "SELECT count(DISTINCT L.IDNum) FROM Billing..tbBillDailyBill L WHERE L.PatientType = 'O' AND L.RevenueID IN ('CF', 'PW')"),
              discountedVisits);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..vwBillBalance B JOIN Patient_Data..tbOutPatient O ON O.IDNum = B.IDNum"
                        " WHERE B.PatientType = 'O' AND O.BillingDate IS NOT NULL AND round(B.Balance, 2) <> 0"),
              0);

    // Senior citizens: about one stay in seven, not one in three.
    between("SELECT count(*) FROM Patient_Data..tbPatient2 WHERE SeniorCitizen = 1", counts.admissions / 10, counts.admissions / 5);

    // A split bill: the patient paid his part only, the company's part is still owed, so the primary
    // account never owes less than nothing (but for the few bills the patient overpaid).
    const std::int64_t splits = count(*c, "SELECT count(*) FROM Billing..tbParsMultipleCompanyMaster");
    EXPECT_LE(count(*c, "SELECT count(*) FROM Billing..tbParsMultipleCompanyMaster M JOIN Billing..vwBillBalance B ON B.IDNum = M.IDNum"
                        " WHERE round(B.Balance, 2) < round(M.Account1Amount, 2) - 0.005"),
              splits * 5 / 100 + 1);

    // The HMO/company shares of the stays under a company that are not split, a second HMO on about
    // one in three, an LOA each, within what the discount and PhilHealth leave (the closing refuses none).
    const std::int64_t shareStays = count(*c, "SELECT count(DISTINCT IDNum) FROM Billing..tbBillHMOCharges");
    between("SELECT count(DISTINCT IDNum) FROM Billing..tbBillHMOCharges WHERE IDNum NOT LIKE '%B'", splits, splits * 3);
    between("SELECT count(DISTINCT IDNum) FROM Billing..tbBillHMOCharges WHERE IDNum LIKE '%B'", 100, 350);
    // Every other HMO visit's share saved by the per-item window, naming the examination it shares.
    const std::int64_t visitShares = count(*c, "SELECT count(DISTINCT IDNum) FROM Billing..tbBillHMOCharges WHERE IDNum LIKE '%B'");
    between("SELECT count(*) FROM Billing..tbBillHMOCharges H WHERE H.Detailed = 1 AND H.ItemID <> '' AND EXISTS (SELECT 1"
            " FROM Billing..tbBillDailyBill L WHERE L.IDNum = H.IDNum AND L.RevenueID = H.RevenueID AND L.ItemID = H.ItemID AND L.DrCr = 'D')",
            visitShares / 3, visitShares * 2 / 3);
    between("SELECT count(DISTINCT IDNum) FROM Billing..tbBillHMOCharges WHERE SecondaryAccount <> ''", shareStays / 10, shareStays / 3);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM (SELECT DISTINCT IDNum FROM Billing..tbBillHMOCharges) H"
                        " WHERE NOT EXISTS (SELECT 1 FROM Billing..tbBillLOA L WHERE L.IDNum = H.IDNum)"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillHMOCharges H LEFT JOIN Patient_Data..tbPatient P ON P.IDNum = H.IDNum"
                        " LEFT JOIN Patient_Data..tbOutPatient O ON O.IDNum = H.IDNum"
                        " WHERE H.PrimaryAccount IS NOT coalesce(P.AccountNum, O.AccountNum) OR H.SecondaryAccount = H.PrimaryAccount"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM (SELECT DISTINCT IDNum FROM Billing..tbBillHMOCharges) WHERE fn_SplitAboveBill(IDNum) IS NOT NULL"),
              0);
    // On about one stay in four a department's shares take all its room (the share rule's cap reached,
    // never passed); the largest stay's doctor's fee is shared too, also to its cap.
    between("SELECT count(DISTINCT S.IDNum) FROM (SELECT IDNum, RevenueID, ItemID, sum(CAST(round((PrimaryAmount + SecondaryAmount) * 10000)"
            " AS INTEGER)) AS U FROM Billing..tbBillHMOCharges GROUP BY IDNum, RevenueID, ItemID) S"
            " JOIN fn_ShareRooms(S.IDNum) R ON R.RevenueID = S.RevenueID AND R.DoctorID = S.ItemID WHERE S.U = R.RoomUnits AND S.U > 0",
            shareStays / 6, shareStays / 3);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillHMOCharges H JOIN fn_ShareRooms(H.IDNum) R ON R.RevenueID = H.RevenueID"
                        " AND R.DoctorID = H.ItemID WHERE H.ItemID <> '' AND round((H.PrimaryAmount + H.SecondaryAmount) * 10000) = R.RoomUnits"
                        " AND R.RoomUnits > 0"),
              1);
    // The HMOs' credits: a discharged bill's once the HMO paid, each account its own shares.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM (SELECT H.IDNum, H.PrimaryAccount AS A, sum(H.PrimaryAmount) AS S FROM Billing..tbBillHMOCharges H"
                        " GROUP BY H.IDNum, H.PrimaryAccount) X JOIN Billing..tbBillDailyBill L ON L.IDNum = X.IDNum AND L.RevenueID = 'HM'"
                        " AND L.AccountNum = X.A WHERE abs(L.Amount - X.S) > 0.005"),
              0);
    between("SELECT count(DISTINCT IDNum) FROM Billing..tbBillDailyBill WHERE RevenueID = 'HM'", shareStays * 3 / 4, shareStays);
    // A package deal's records name its own lines, which come to the deal's price with its 'PK' line.
    between("SELECT count(*) FROM Patient_Data..tbPatient2 WHERE PackageID IS NOT NULL", counts.admissions / 100, counts.admissions / 25);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbPackage_Transaction T WHERE T.RevenueID <> '' AND NOT EXISTS (SELECT 1"
                        " FROM Billing..tbBillDailyBill L WHERE L.IDNum = T.IDNum AND L.RevenueID = T.RevenueID AND L.ItemID = T.ItemID"
                        " AND L.RefNum = T.RefNum)"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient2 S JOIN Build_File..tbCoAdmPackage K ON K.PackageID = S.PackageID"
                        " WHERE abs(K.TotalGross - (SELECT sum(L.Amount) FROM Billing..tbBillDailyBill L WHERE L.IDNum = S.IDNum"
                        " AND (L.PackageMarker = 'PK' OR EXISTS (SELECT 1 FROM Billing..tbPackage_Transaction T WHERE T.IDNum = L.IDNum"
                        " AND T.RevenueID = L.RevenueID AND T.ItemID = L.ItemID AND T.RefNum = L.RefNum)))) > 0.005"),
              0);
    // PhilHealth: each category's estimated benefit is credited under its benefit group.
    between("SELECT count(DISTINCT IDNum) FROM Medicare..tbMedPHICEstimate", counts.admissions * 6 / 10, counts.admissions * 9 / 10);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Medicare..tbMedPHICEstimate E WHERE abs(E.Benefit - coalesce((SELECT sum(L.Amount)"
                        " FROM Billing..tbBillDailyBill L WHERE L.IDNum = E.IDNum AND L.RevenueID = 'PC' AND L.ItemID = E.BenefitGroup), 0)) > 0.005"),
              0);
    // A voucher refunds what the patient overpaid; a promissory note promises what he left open.
    const char *ownBill = " JOIN Billing..vwBillBalance B ON B.IDNum = X.IDNum JOIN Patient_Data..tbPatient P ON P.IDNum = X.IDNum"
                          " AND P.AccountNum = ''";
    between("SELECT count(*) FROM Billing..tbBillRefundVoucher", 3, counts.admissions / 50);
    between("SELECT count(*) FROM Billing..tbParsPromisory", counts.admissions / 100, counts.admissions / 20);
    EXPECT_EQ(count(*c, (std::string("SELECT count(*) FROM Billing..tbBillRefundVoucher X") + ownBill + " WHERE abs(B.Balance) > 0.005").c_str()), 0);
    EXPECT_EQ(count(*c, (std::string("SELECT count(*) FROM Billing..tbParsPromisory X") + ownBill + " WHERE abs(B.Balance - X.Amount) > 0.005").c_str()),
              0);
    // The largest stay with shares: a senior citizen in house under two HMOs, with a package deal
    // and two HMO credits.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient P JOIN Patient_Data..tbPatient2 S ON S.IDNum = P.IDNum"
                        " WHERE P.BillingDate IS NULL AND S.SeniorCitizen = 1 AND S.PackageID IS NOT NULL"
                        " AND EXISTS (SELECT 1 FROM Billing..tbBillHMOCharges H WHERE H.IDNum = P.IDNum AND H.SecondaryAccount <> '')"
                        " AND (SELECT count(*) FROM Billing..tbBillDailyBill L WHERE L.IDNum = P.IDNum AND L.RevenueID = 'HM') = 2"
                        " AND (SELECT count(*) FROM Billing..tbBillDailyBill L WHERE L.IDNum = P.IDNum) > 1000"),
              1);
}

namespace {

struct DateColumn {
    const char *table, *column;
};

// Every date column the generator writes.
const DateColumn kDateColumns[] = {
    {"Patient_Data..tbMaster", "BirthDate"}, {"Patient_Data..tbMaster", "DateCreated"},
    {"Patient_Data..tbPatient", "AdmDate"}, {"Patient_Data..tbPatient", "BillingDate"}, {"Patient_Data..tbPatient", "DcrDate"},
    {"Patient_Data..tbOutPatient", "AdmDate"}, {"Patient_Data..tbOutPatient", "BillingDate"}, {"Patient_Data..tbOutPatient", "DcrDate"},
    {"Billing..tbBillDailyBill", "TransDate"}, {"Billing..tbBillOfficialReceipt", "TransDate"}, {"Billing..tbBillDeposit", "TransDate"},
    {"Billing..tbBillDepositAllocation", "TransDate"}, {"Billing..tbParsMultipleCompanyMaster", "TransDate"},
    {"Billing..tbBillDiscountDetails", "TransDate"}, {"Billing..tbBillSeniorDiscountDetails", "TransDate"},
    {"Billing..tbBillPaymentRequestNotice", "TransDate"}, {"Station..tbNurseDischargeNotice", "NoticeDate"},
    {"Station..tbNurseDischargeNotice", "PrintingDate"}, {"Station..tbNurseDischargeNotice", "XRClearDate"},
    {"Station..tbNurseCommunicationFile", "RequestDate"}, {"Billing..tbBillHMOCharges", "TransDate"},
    {"Billing..tbBillLOA", "LOADateInformed"}, {"Billing..tbBillLOA", "LOADateReceived"}, {"Billing..tbPackage_Transaction", "TransDate"},
    {"Medicare..tbMedPHICEstimate", "TransDate"}, {"Billing..tbParsPromisory", "PromisoryDate"}, {"Billing..tbBillRefundVoucher", "TransDate"},
};

} // namespace

// Every date the generator writes is one the program reads back as that date, those before 1970
// too (birth dates), and none lies after the day the hospital is made as of.
TEST(DataGenerator, DatesReadBackAsDatesUpToTheDayGiven)
{
    QTemporaryDir dir;
    const QDateTime today(QDate(2026, 12, 14), QTime(10, 0));
    datagen::generateHospitalData(dir.path(), 2000, 9, today);
    auto c = openFolder(dir.path());
    for (const DateColumn &d : kDateColumns) {
        SCOPED_TRACE(std::string(d.table) + "." + d.column);
        // Through the program's own reading, every value: it comes back as a date-time, and the
        // server's date functions take it.
        db::Recordset rs = c->execute(Statement(QStringLiteral("select %1 as D, DateDiff(day, %1, GetDate()) as Days, Convert(varchar(10), %1, 101) as Shown"
                                                               " from %2 where %1 is not null")
                                                    .arg(QLatin1String(d.column), QLatin1String(d.table))));
        for (; !rs.eof(); rs.moveNext()) {
            const QVariant value = rs.value(QStringLiteral("D"));
            ASSERT_EQ(value.typeId(), QMetaType::QDateTime) << value.toString().toStdString();
            const QDateTime when = value.toDateTime();
            ASSERT_TRUE(when.isValid());
            ASSERT_LE(when, today) << when.toString(Qt::ISODate).toStdString();
            ASSERT_FALSE(rs.value(QStringLiteral("Days")).isNull());
            ASSERT_EQ(rs.value(QStringLiteral("Shown")).toString(), when.toString(QStringLiteral("MM/dd/yyyy")));
        }
    }
    // Patients of every age, the oldest born some ninety years before they were first seen.
    EXPECT_LT(c->execute(Statement("select min(BirthDate) as D from Patient_Data..tbMaster")).value(0).toDateTime().date().year(), 1940);
    EXPECT_GT(c->execute(Statement("select max(BirthDate) as D from Patient_Data..tbMaster")).value(0).toDateTime().date().year(), 2000);
}

// A hospital big enough to fill the demo's beds ten times a day over: nothing is dated after its
// hour (every row of every date column), a senior citizen's discount goes to a patient 60 or over on
// its day by the calendar and a PWD's to a younger one with a PWD ID on file, and the rooms grow with
// the in-house patients, each in a bed of his own.
TEST(DataGenerator, AHospitalsDatesAgesIdsAndBeds)
{
    QTemporaryDir dir;
    const QDateTime today(QDate(2026, 12, 14), QTime(10, 0));
    datagen::generateHospitalData(dir.path(), 100000, 13, today);
    auto c = openFolder(dir.path());
    for (const DateColumn &d : kDateColumns) {
        SCOPED_TRACE(std::string(d.table) + "." + d.column);
        EXPECT_EQ(count(*c, QStringLiteral("SELECT count(*) FROM %1 WHERE %2 > '2026-12-14 10:00:00'")
                                .arg(QLatin1String(d.table), QLatin1String(d.column)).toUtf8().constData()),
                  0);
    }
    // The newest patients came two hours before it at the latest: their first charges, an hour and
    // a half after they came, are dated before it too.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbMaster WHERE DateCreated > '2026-12-14 08:00:00'"), 0);
    EXPECT_GT(count(*c, "SELECT count(*) FROM Patient_Data..tbMaster WHERE DateCreated > '2026-12-14 06:00:00'"), 0);

    // Each discount against the patient's birth date and IDs on the day of its line.
    db::Recordset rs = c->backend().execute(Statement(
        "SELECT L.RevenueID, L.TransDate, M.BirthDate, M.SeniorCitizenID, M.PWDID FROM Billing..tbBillDailyBill L"
        " JOIN Patient_Data..tbMaster M ON M.HospNum = L.HospNum WHERE L.RevenueID IN ('CF', 'PW') AND L.DrCr = 'C'"));
    int seniors = 0, pwds = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QDate born = rs.value(QStringLiteral("BirthDate")).toDateTime().date();
        const QDate on = rs.value(QStringLiteral("TransDate")).toDateTime().date();
        const bool sixty = born.addYears(60) <= on;
        SCOPED_TRACE((born.toString(Qt::ISODate) + QLatin1Char(' ') + on.toString(Qt::ISODate)).toStdString());
        if (rs.value(QStringLiteral("RevenueID")).toString() == QLatin1String("CF")) {
            ++seniors;
            ASSERT_TRUE(sixty);
            ASSERT_FALSE(rs.value(QStringLiteral("SeniorCitizenID")).isNull());
        } else {
            ++pwds;
            ASSERT_FALSE(sixty);
            ASSERT_FALSE(rs.value(QStringLiteral("PWDID")).isNull());
        }
    }
    EXPECT_GT(seniors, 10000);
    EXPECT_GT(pwds, 300);
    // The stays marked a senior citizen's are those of a patient 60 or over on the day he came.
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Patient_Data..tbPatient P JOIN Patient_Data..tbPatient2 S ON S.IDNum = P.IDNum"
                        " JOIN Patient_Data..tbMaster M ON M.HospNum = P.HospNum"
                        " WHERE S.SeniorCitizen <> (date(P.AdmDate) >= date(M.BirthDate, '+60 years'))"),
              0);

    // Rooms for the in-house patients with a quarter of the beds free (more than the demo's 105 beds
    // here), and not a multiple of them; no room holds more patients than beds, and a stay's room
    // lines are its room's, at its rate.
    const std::int64_t inHouse = count(*c, "SELECT count(*) FROM Patient_Data..tbPatient WHERE BillingDate IS NULL");
    const std::int64_t beds = count(*c, "SELECT sum(Beds) FROM Build_File..tbCoRoom WHERE Active = 1");
    EXPECT_GT(inHouse, 60);
    EXPECT_GE(beds * 3, inHouse * 4);
    EXPECT_LT(beds, inHouse * 3);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM (SELECT P.RoomID FROM Patient_Data..tbPatient P"
                        " LEFT JOIN Build_File..tbCoRoom R ON R.RoomID = P.RoomID WHERE P.BillingDate IS NULL"
                        " GROUP BY P.RoomID HAVING count(*) > ifnull(max(R.Beds), 0))"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Billing..tbBillDailyBill L JOIN Patient_Data..tbPatient P ON P.IDNum = L.IDNum"
                        " LEFT JOIN Build_File..tbCoRoom R ON R.RoomID = L.RoomID"
                        " WHERE L.PatientType = 'I' AND L.RevenueID = 'RB' AND (L.RoomID <> P.RoomID OR R.RoomRate IS NOT L.Amount)"),
              0);
    EXPECT_EQ(count(*c, "SELECT count(*) FROM Build_File..tbCoRoom R LEFT JOIN Build_File..tbCoStation S ON S.StationID = R.StationID"
                        " WHERE S.StationID IS NULL"),
              0);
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
