// A stay's kept charges are its sales and its kept credits the rest of its lines, as
// vwBillLineKinds classes them: a refund voucher's lines come out of the charges whether the voucher
// is stored before its lines or after, and go back when another program removes or changes the
// voucher or the lines; on the admission a consolidation moves them to they stay the voucher's
// while their consolidation record names its visit; the balance is the ledger's throughout, and
// billing-db check agrees.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

#include <QDir>

#include <functional>
#include <random>

#include <sqlite3.h>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

const char *const kStay = "269961";

// "charges credits balance", kept or from the line kinds.
QString figures(const db::Recordset &rs)
{
    return rs.money(QStringLiteral("Charges")).toPlainString() + QLatin1Char(' ') + rs.money(QStringLiteral("Credits")).toPlainString()
           + QLatin1Char(' ') + rs.money(QStringLiteral("Balance")).toPlainString();
}

std::string kept(TestDatabase &db, const char *stay)
{
    return figures(db->execute(Statement("SELECT Charges, Credits, Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(stay)))
        .toStdString();
}

std::string byKinds(TestDatabase &db, const char *stay)
{
    return figures(db->execute(Statement("SELECT sum(CASE WHEN Kind = 'Sale' THEN Amount ELSE 0 END) AS Charges,"
                                         " sum(CASE WHEN Kind = 'Sale' THEN Amount ELSE 0 END) - sum(Due) AS Credits, sum(Due) AS Balance"
                                         " FROM Billing..vwBillLineKinds WHERE IDNum = ?")
                                   .arg(stay)))
        .toStdString();
}

TEST(KeptBalanceKinds, ChargesAreTheSalesWhicheverComesFirstTheVoucherOrItsLines)
{
    TestDatabase db;
    const auto kept = [&] {
        return figures(db->execute(Statement("SELECT Charges, Credits, Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(kStay)));
    };
    const auto byKinds = [&] {
        return figures(db->execute(Statement("SELECT sum(CASE WHEN Kind = 'Sale' THEN Amount ELSE 0 END) AS Charges,"
                                             " sum(CASE WHEN Kind = 'Sale' THEN Amount ELSE 0 END) - sum(Due) AS Credits, sum(Due) AS Balance"
                                             " FROM Billing..vwBillLineKinds WHERE IDNum = ?")
                                       .arg(kStay)));
    };
    const auto post = [&](const char *ref, const char *revenue, int amount, const char *drCr, const char *lgrp) {
        db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp,"
                              " TransDate) VALUES ('I', ?, '100961', ?, ?, '', ?, ?, ?, '2026-03-14 05:00:00')")
                        .arg(kStay)
                        .arg(QString::fromLatin1(ref))
                        .arg(QString::fromLatin1(revenue))
                        .num(amount)
                        .arg(QString::fromLatin1(drCr))
                        .arg(QString::fromLatin1(lgrp)));
    };
    const auto another = [&](const QByteArray &script) { ASSERT_EQ(testing_support::writeAsAnotherProgram(db.folder(), "Billing", script), QString()); };

    // LB 1,000.00, a special procedure of 500.00, a deposit of 1,700.00.
    post("C961", "LB", 1000, "D", "H");
    post("C962", "SP", 500, "D", "H");
    post("OR961", "DP", 1700, "C", "S");
    // A voucher of type H's lines posted ahead of it: its refund line is no sale; its 'SP' line is a
    // sale (an adjustment) until the voucher stands.
    post("00000970B", "RV", 200, "D", "H");
    post("00000970B", "SP", -200, "D", "H");
    // A line under another document number is the sale it was posted as.
    post("C963", "SP", 100, "D", "H");
    const struct {
        std::function<void()> step;
        const char *what, *expected;
    } steps[] = {
        {[] {}, "the voucher not stored yet", "1400 1500 -100"},
        {[&] {
             db.run("INSERT OR IGNORE INTO Billing.tbBillRefundVoucherNumber (LastRVNum) VALUES (970);"
                    "UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 970;");
             db->execute(Statement("INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate)"
                                   " VALUES ('00000970B', ?, '100961', 200, 'H', '2026-03-15 05:00:00')")
                             .arg(kStay));
         },
         "the voucher stored after its lines", "1600 1700 -100"},
        // The voucher's lines stay as posted for the program; another program may still move them.
        {[&] { another("UPDATE tbBillDailyBill SET RefNum = 'C970' WHERE IDNum = '269961' AND RevenueID = 'SP' AND Amount < 0"); },
         "its 'SP' line moved to another document, by another program", "1400 1500 -100"},
        {[&] { another("UPDATE tbBillDailyBill SET RefNum = '00000970B' WHERE IDNum = '269961' AND RefNum = 'C970'"); }, "moved back",
         "1600 1700 -100"},
        {[&] { another("UPDATE tbBillDailyBill SET RevenueID = 'MT' WHERE IDNum = '269961' AND RefNum = '00000970B' AND RevenueID = 'SP'"); },
         "its 'SP' line under another code, by another program", "1400 1500 -100"},
        {[&] { another("UPDATE tbBillDailyBill SET RevenueID = 'SP', Amount = -150 WHERE IDNum = '269961' AND RevenueID = 'MT'"); },
         "back under its code, at another amount", "1600 1650 -50"},
        {[&] { another("DELETE FROM tbBillRefundVoucher WHERE VoucherNum = '00000970B'"); }, "the voucher removed by another program",
         "1450 1500 -50"},
        {[&] {
             another("INSERT INTO tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate)"
                     " VALUES ('00000970B', '269961', '100961', 200, 'E', '2026-03-15 05:00:00')");
         },
         "stored again by another program, of a type whose code is 'CA'", "1450 1500 -50"},
        {[&] { another("UPDATE tbBillRefundVoucher SET RefundType = 'H' WHERE VoucherNum = '00000970B'"); }, "changed to type H",
         "1600 1650 -50"},
        {[&] { another("UPDATE tbBillRefundVoucher SET IDNum = '269962' WHERE VoucherNum = '00000970B'"); }, "moved to another stay",
         "1450 1500 -50"},
        {[&] { another("UPDATE tbBillRefundVoucher SET IDNum = '269961', VoucherNum = '00000970b' WHERE VoucherNum = '00000970B'"); },
         "back, its number in another letter case", "1600 1650 -50"},
        {[&] { another("DELETE FROM tbBillDailyBill WHERE IDNum = '269961' AND RevenueID = 'SP' AND Amount < 0"); },
         "its 'SP' line removed, by another program", "1600 1500 100"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        try {
            s.step();
        } catch (const db::DbError &e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        EXPECT_EQ(kept().toStdString(), s.expected);
        EXPECT_EQ(kept().toStdString(), byKinds().toStdString());
        // The recount agrees; a voucher moved away from its lines by another program is named apart.
        const testing_support::BillingDbResult check = testing_support::billingDb({QStringLiteral("check"), db.folder()});
        EXPECT_TRUE(check.out.contains(QLatin1String("\nKept balances: all "))) << check.out.toStdString() << check.err.toStdString();
        EXPECT_TRUE(check.code == 0 || check.out.contains(QLatin1String("\nRefund vouchers: 1 has no refund line"))) << check.out.toStdString();
    }
}

// Visit 269971B (LB 150.00, SP 2,800.00, a doctor's fee of 800.00 with its VAT 85.71, paid
// 4,000.00) gives back its special procedure by a voucher of type H: its SP -2,800.00 take-back and
// its RV 2,800.00 refund. Consolidated into admission 269970 (RB 1,000.00), the admission sells
// 1,000.00 + 150.00 + 2,800.00 + 885.71 = 4,835.71 and is paid 4,000.00: the two lines are the
// voucher's there as on the visit. Another program that removes the record or the line leaves the
// kept figures with the kinds.
TEST(KeptBalanceKinds, AVouchersLinesStayItsOwnOnTheAdmissionAConsolidationMovesThemTo)
{
    TestDatabase db;
    db.run("INSERT INTO Patient_Data.tbMaster (HospNum, LastName, FirstName) VALUES ('100970', 'REYES', 'ANA');"
           "INSERT INTO Patient_Data.tbPatient (IDNum, HospNum, AdmDate) VALUES ('269970', '100970', '2026-03-13 08:00:00');"
           "INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES ('269971B', '100970', '2026-03-14 05:00:00');"
           "INSERT OR IGNORE INTO Billing.tbBillRefundVoucherNumber (LastRVNum) VALUES (981);"
           "UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 981;");
    const auto post = [&](const char *stay, const char *ref, const char *revenue, const char *item, const char *amount, const char *drCr,
                          const char *lgrp) {
        db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp,"
                              " TransDate) VALUES (?, ?, '100970', ?, ?, ?, ?, ?, ?, '2026-03-14 06:00:00')")
                        .arg(QString::fromLatin1(stay).endsWith(QLatin1Char('B')) ? "O" : "I")
                        .arg(QString::fromLatin1(stay))
                        .arg(QString::fromLatin1(ref))
                        .arg(QString::fromLatin1(revenue))
                        .arg(QString::fromLatin1(item))
                        .num(*Money::parse(QString::fromLatin1(amount)))
                        .arg(QString::fromLatin1(drCr))
                        .arg(QString::fromLatin1(lgrp)));
    };
    post("269970", "C970", "RB", "", "1000", "D", "H");
    post("269971B", "C971", "LB", "LB003", "150", "D", "H");
    post("269971B", "C972", "SP", "", "2800", "D", "H");
    post("269971B", "", "MD", "1006", "800", "P", "F");
    post("269971B", "", "VT", "1006", "85.71", "P", "F");
    post("269971B", "OR971", "PY", "", "4000", "C", "S");
    db->execute(Statement("INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate)"
                          " VALUES ('00000981B', '269971B', '100970', 2800, 'H', '2026-03-15 05:00:00')"));
    post("269971B", "00000981B", "RV", "", "2800", "D", "H");
    post("269971B", "00000981B", "SP", "", "-2800", "D", "H");
    // The voucher's lines the share and PhilHealth rules move out of a stay's sales.
    const auto voucherLines = [&](const char *stay) {
        return db->execute(Statement("SELECT count(*) FROM Billing.dbo.fn_BillDealAndVoucherLines(?) WHERE Voucher = 1").arg(stay)).value(0).toInt();
    };
    const auto another = [&](const QByteArray &script) { ASSERT_EQ(testing_support::writeAsAnotherProgram(db.folder(), "Billing", script), QString()); };
    const auto moved = [&] {
        return db->execute(Statement("SELECT TransID FROM Billing..tbBillDailyBill WHERE IDNum = '269970' AND RefNum = '00000981B' AND RevenueID = 'SP'"))
            .value(0)
            .toString();
    };
    const struct {
        std::function<void()> step;
        const char *what, *admission, *visit;
        int onAdmission, onVisit;  // the voucher's lines the share rule finds on each
    } steps[] = {
        {[] {}, "before the consolidation", "1000 0 1000", "3835.71 4000 -164.29", 0, 2},
        {[&] { db->execute(Statement("Billing..sp_BILLING_Consolidate '269970', '269971B', '100970', 835.71, 'E1002'")); },
         "consolidated", "4835.71 4000 835.71", "0 0 0", 2, 0},
        {[&] { another("DELETE FROM tbBillConsolidationLine WHERE TransID = " + moved().toUtf8()); },
         "the take-back's record removed by another program: a sale of the admission", "2035.71 1200 835.71", "0 0 0", 1, 0},
        {[&] { another("INSERT INTO tbBillConsolidationLine (TransID, OPDNum) VALUES (" + moved().toUtf8() + ", '269971B')"); },
         "written again", "4835.71 4000 835.71", "0 0 0", 2, 0},
        {[&] { db->execute(Statement("Billing..sp_BILLING_UnConsolidate '269970', '100970', 'E1002'")); },
         "undone", "1000 0 1000", "3835.71 4000 -164.29", 0, 2},
        {[&] { db->execute(Statement("Billing..sp_BILLING_Consolidate '269970', '269971B', '100970', 835.71, 'E1002'")); },
         "consolidated again", "4835.71 4000 835.71", "0 0 0", 2, 0},
        {[&] { another("DELETE FROM tbBillDailyBill WHERE TransID = " + moved().toUtf8()); },
         "the take-back removed by another program", "4835.71 1200 3635.71", "0 0 0", 1, 0},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        try {
            s.step();
        } catch (const db::DbError &e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        for (const char *stay : {"269970", "269971B"}) {
            const std::string expected = stay[6] == 'B' ? s.visit : s.admission;
            if (expected == "0 0 0") {
                EXPECT_TRUE(db->execute(Statement("SELECT 1 FROM Billing..vwBillLineKinds WHERE IDNum = ?").arg(stay)).eof()) << stay;
                EXPECT_TRUE(db->execute(Statement("SELECT 1 FROM Billing..vwBillBalance WHERE IDNum = ?").arg(stay)).eof()) << stay;
                continue;
            }
            EXPECT_EQ(kept(db, stay), expected) << stay;
            EXPECT_EQ(kept(db, stay), byKinds(db, stay)) << stay;
        }
        EXPECT_EQ(voucherLines("269970"), s.onAdmission);
        EXPECT_EQ(voucherLines("269971B"), s.onVisit);
        const testing_support::BillingDbResult check = testing_support::billingDb({QStringLiteral("check"), db.folder()});
        EXPECT_EQ(check.code, 0) << check.out.toStdString() << check.err.toStdString();
    }
    EXPECT_EQ(db->execute(Statement("SELECT count(*) FROM Billing..tbBillConsolidationLine WHERE TransID NOT IN (SELECT TransID FROM Billing..tbBillDailyBill)"))
                  .value(0)
                  .toInt(),
              0)
        << "a removed line takes its record with it";
}


// A voucher type is a row of tbBillRefundVoucherType: a type the hospital adds (J, taking back
// laboratory charges, 'LB') is followed by the line kinds, the kept balance, the share rule and the
// refusal with no other change. Demo admission 260301 (LB 400.00 among its sales of 11,560.71, its
// laboratory category 2,950.00) is paid 3,000.00 more: 339.29 is owed back.
TEST(KeptBalanceKinds, ANewVoucherTypesRowIsFollowedByEveryReader)
{
    TestDatabase db(TestDatabase::Content::Demo);
    const char *const stay = "260301";
    const auto post = [&](const char *ref, const char *revenue, int amount, const char *drCr, const char *lgrp) {
        db->execute(Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr, Lgrp,"
                              " TransDate) VALUES ('I', ?, '100201', ?, ?, '', ?, ?, ?, '2026-03-14 05:00:00')")
                        .arg(stay)
                        .arg(QString::fromLatin1(ref))
                        .arg(QString::fromLatin1(revenue))
                        .num(amount)
                        .arg(QString::fromLatin1(drCr))
                        .arg(QString::fromLatin1(lgrp)));
    };
    const auto refusal = [&](int amount) {
        return db->execute(Statement("SELECT Billing.dbo.fn_RefundVoucherRefusal(?, NULL, ?, 'J') AS Refusal").arg(stay).num(amount))
            .text(QStringLiteral("Refusal"))
            .toStdString();
    };
    const auto laboratory = [&] {
        return db->execute(Statement("SELECT Amount FROM Billing.dbo.fn_PHICActualCharges(?) WHERE Category = '3'").arg(stay))
            .money(QStringLiteral("Amount"))
            .toPlainString()
            .toStdString();
    };
    post("OR301", "DP", 3000, "C", "S");
    db->execute(Statement("INSERT INTO Billing..tbBillRefundVoucherType (RefundType, RefundCode, OffsetCode) VALUES ('J', 'RV', 'LB')"));

    EXPECT_EQ(refusal(500), "The amount to take back is more than the stay's charges under LB hold (400.00).");
    EXPECT_EQ(refusal(300), "");
    db.run("INSERT OR IGNORE INTO Billing.tbBillRefundVoucherNumber (LastRVNum) VALUES (975);"
           "UPDATE Billing.tbBillRefundVoucherNumber SET LastRVNum = 975;");
    db->execute(Statement("INSERT INTO Billing..tbBillRefundVoucher (VoucherNum, IDNum, HospNum, Amount, RefundType, TransDate)"
                          " VALUES ('00000975B', ?, '100201', 300, 'J', '2026-03-15 05:00:00')")
                    .arg(stay));
    post("00000975B", "RV", 300, "D", "H");
    post("00000975B", "LB", -300, "D", "H");

    // The take-back is the voucher's: no sale, the sales and the laboratory category as they were.
    EXPECT_EQ(db->execute(Statement("SELECT Kind FROM Billing..vwBillLineKinds WHERE RefNum = '00000975B' AND RevenueID = 'LB'")).text("Kind"),
              QStringLiteral("Refund"));
    EXPECT_EQ(kept(db, stay), "11560.71 11900 -339.29");
    EXPECT_EQ(kept(db, stay), byKinds(db, stay));
    EXPECT_EQ(db->execute(Statement("SELECT count(*) FROM Billing.dbo.fn_BillDealAndVoucherLines(?) WHERE Voucher = 1").arg(stay)).value(0).toInt(), 2);
    EXPECT_EQ(laboratory(), "2950");
    // Another voucher of the type takes back what is left of LB, and no more; not on a closed bill.
    EXPECT_EQ(refusal(200), "The amount to take back is more than the stay's charges under LB hold (100.00).");
    db.run("UPDATE Patient_Data.tbPatient SET BillingDate = '2026-03-16 08:00:00' WHERE IDNum = '260301'");
    EXPECT_EQ(refusal(50), "The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
    const testing_support::BillingDbResult check = testing_support::billingDb({QStringLiteral("check"), db.folder()});
    EXPECT_EQ(check.code, 0) << check.out.toStdString();
}

// vwBillLines states a line's sale and VAT-exempt codes once; vwBillLineKinds, which the kept
// balance reads line by line, writes its own tests out (cheaper for the engine). Every revenue code
// of the hospital, 'VE' and 'FD', on each side and group (in the spellings the collation takes for
// one), is classed by the two alike.
TEST(KeptBalanceKinds, TheKindsViewClassesEveryCodeAsTheLineRulesDo)
{
    TestDatabase db(TestDatabase::Content::Demo);
    QStringList codes{QStringLiteral("VE"), QStringLiteral("FD"), QStringLiteral("vt"), QStringLiteral("1a ")};
    for (db::Recordset rs = db->execute(Statement("SELECT RevenueID FROM Build_File..tbCoRevenueCode")); !rs.eof(); rs.moveNext())
        codes << rs.text(QStringLiteral("RevenueID"));
    ASSERT_GT(codes.size(), 20);
    QStringList values;
    for (const QString &code : codes)
        for (const char *drCr : {"D", "C", "P", "c"})
            for (const char *lgrp : {"H", "F", "S", "D", "h", "s "})
                values << QStringLiteral("('I', '269962', '100962', 'K962', '%1', '', 10, '%2', '%3', '2026-03-14 05:00:00')")
                              .arg(QString(code).replace(QLatin1Char('\''), QStringLiteral("''")), QLatin1String(drCr), QLatin1String(lgrp));
    ASSERT_EQ(testing_support::writeAsAnotherProgram(db.folder(), "Billing",
                                                     ("INSERT INTO tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Amount, DrCr,"
                                                      " Lgrp, TransDate) VALUES " + values.join(u',') + QLatin1Char(';'))
                                                         .toUtf8()),
              QString());

    const auto lines = [&](const char *where) {
        return db->execute(Statement(QStringLiteral("SELECT count(*) AS n FROM Billing..vwBillLineKinds k"
                                                    " JOIN Billing..vwBillLines l ON l.TransID = k.TransID"
                                                    " WHERE k.IDNum = '269962' AND k.Kind <> 'Refund' AND (%1)")
                                         .arg(QLatin1String(where))))
            .value(0)
            .toInt();
    };
    // A code's sales: 'D'/'H', 'D'/'h' and 'P'/'F'; its VAT-exempt credits none of them.
    EXPECT_EQ(lines("l.RevenueID = 'LB' AND l.Sale = 1"), 3);
    EXPECT_EQ(lines("l.RevenueID = 'VT' AND l.VatExemptCode = 1"), 2 * 4 * 6);
    EXPECT_EQ(lines("(k.Kind = 'Sale' AND l.Sale = 0) OR (k.Kind <> 'Sale' AND l.Sale = 1)"), 0);
    EXPECT_EQ(lines("k.Kind = 'VATExempt' AND l.VatExemptCode = 0 AND l.RevenueID <> 'VE'"), 0);
    EXPECT_EQ(lines("k.Kind <> 'VATExempt' AND (l.VatExemptCode = 1 OR l.RevenueID = 'VE') AND l.Sale = 0 AND l.Lgrp <> 'S'"), 0);
    EXPECT_GT(lines("k.Kind = 'VATExempt'"), 0);
    EXPECT_EQ(lines("k.Due <> l.Due OR l.Due <> CASE WHEN l.DrCr = 'C' OR l.Lgrp = 'S' THEN -10 ELSE 10 END"), 0);
}

// Rows of a statement on a raw connection, each row its values joined by blanks.
QStringList rawRows(sqlite3 *db, const char *sql)
{
    QStringList rows;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return {QString::fromUtf8(sqlite3_errmsg(db))};
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList values;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        rows << values.join(u' ');
    }
    sqlite3_finalize(st);
    return rows;
}

// Seeded random writes of another program (no guard of the program's stands in its way) to the
// lines, the refund vouchers and the consolidation records of four stays: after each, every stay's
// kept balance is its lines' kinds summed, and `check` (its recount) agrees at each stretch. The
// letters and numbers are drawn in the spellings the collation takes for one ('c', 'S ', a voucher
// number in small letters).
TEST(KeptBalanceKinds, RandomWritesKeepEveryStaysBalanceWithItsLinesKinds)
{
    TestDatabase db;
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(db.folder()).filePath(QStringLiteral("Billing.sqlite")).toUtf8().constData(), &raw), SQLITE_OK);
    db::registerServerCollation(raw);
    // Each write a transaction of its own, none waiting for the disk.
    sqlite3_exec(raw, "PRAGMA foreign_keys = ON; PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr);
    const unsigned seed = 161;
    std::mt19937 random(seed);
    const auto pick = [&](const auto &values) {
        return QString::fromLatin1(values[std::uniform_int_distribution<size_t>(0, std::size(values) - 1)(random)]);
    };
    const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    const char *const stays[] = {"269981", "269982", "269983B", "269984B"};
    const char *const visits[] = {"269983B", "269984B"};
    const char *const vouchers[] = {"00000991B", "00000992B", "00000993B", "00000994B", "00000995B", "00000996B"};
    const char *const documents[] = {"00000991B", "00000992B", "00000993b", "00000994B", "00000995B", "00000996B", "C981", "OR981", ""};
    const char *const codes[] = {"RV", "99", "SP", "CA", "MT", "DX", "sp", "LB", "DP", "PC", "HM", "VT", "FD", "HM801", "PY"};
    const char *const drCrs[] = {"D", "D", "D", "P", "C", "c", "D "};
    const char *const groups[] = {"H", "H", "H", "F", "S", "D", "s ", "h"};
    const char *const types[] = {"A", "B", "C", "D", "E", "F", "G", "H", "h", "Z"};
    const auto amount = [&] { return QString::number(std::uniform_int_distribution<int>(-300000, 500000)(random) / 100.0, 'f', 2); };
    // A row drawn by the test's own stream (the engine's random() is seeded apart).
    const auto shuffled = [&] { return QStringLiteral("(%1 * 7919 + %2) % 10007").arg("%1").arg(std::uniform_int_distribution<int>(0, 10006)(random)); };
    const auto line = [&] {
        return rawRows(raw, QStringLiteral("SELECT TransID FROM tbBillDailyBill ORDER BY %1 LIMIT 1").arg(shuffled().arg("TransID")).toUtf8().constData())
            .value(0, QStringLiteral("0"));
    };
    const auto run = [&](const QString &sql) {
        char *error = nullptr;
        // A key taken twice is refused as the table's key refuses it; every other refusal is a fault.
        if (sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK
            && (sqlite3_extended_errcode(raw) & 0xff) != SQLITE_CONSTRAINT)
            ADD_FAILURE() << sql.toStdString() << ": " << (error ? error : "failed");
        sqlite3_free(error);
    };
    const char *const kept = "SELECT IDNum, PatientType, Lines, ChargeUnits, CreditUnits FROM tbBillBalance ORDER BY 1, 2";
    const char *const byKinds =
        "SELECT IDNum, PatientType, count(*), sum(CASE WHEN Kind = 'Sale' THEN CAST(round(Amount * 10000) AS INTEGER) ELSE 0 END),"
        "       sum(CASE WHEN Kind = 'Sale' THEN 0 ELSE -CAST(round(Due * 10000) AS INTEGER) END)"
        "  FROM vwBillLineKinds GROUP BY IDNum, PatientType ORDER BY 1, 2";
    int refunds = 0, moved = 0;
    for (int write = 1; write <= 3000; ++write) {
        const int what = std::uniform_int_distribution<int>(0, 99)(random);
        QString sql;
        if (what < 35) {
            const QString stay = pick(stays);
            sql = QStringLiteral("INSERT INTO tbBillDailyBill (PatientType, IDNum, RefNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                                 " VALUES ('%1', '%2', '%3', '%4', %5, '%6', '%7', '2026-03-14 05:00:00')")
                      .arg(stay.endsWith(u'B') ? QStringLiteral("O") : QStringLiteral("I"), stay, pick(documents), pick(codes), amount(), pick(drCrs), pick(groups));
        } else if (what < 60) {
            const QString id = line();
            switch (std::uniform_int_distribution<int>(0, 6)(random)) {
            case 0: {
                const QString stay = pick(stays);
                sql = QStringLiteral("UPDATE tbBillDailyBill SET IDNum = '%1', PatientType = '%2' WHERE TransID = %3")
                          .arg(stay, stay.endsWith(u'B') ? QStringLiteral("O") : QStringLiteral("I"), id);
                break;
            }
            case 1: sql = QStringLiteral("UPDATE tbBillDailyBill SET RefNum = '%1' WHERE TransID = %2").arg(pick(documents), id); break;
            case 2: sql = QStringLiteral("UPDATE tbBillDailyBill SET RevenueID = '%1' WHERE TransID = %2").arg(pick(codes), id); break;
            case 3: sql = QStringLiteral("UPDATE tbBillDailyBill SET Amount = %1 WHERE TransID = %2").arg(amount(), id); break;
            case 4: sql = QStringLiteral("UPDATE tbBillDailyBill SET DrCr = '%1', Lgrp = '%2' WHERE TransID = %3").arg(pick(drCrs), pick(groups), id); break;
            case 5: sql = QStringLiteral("UPDATE tbBillDailyBill SET Quantity = Quantity + 1 WHERE TransID = %1").arg(id); break;
            default: sql = QStringLiteral("UPDATE tbBillDailyBill SET RevenueID = '%1', Amount = -Amount WHERE TransID = %2").arg(pick(codes), id);
            }
        } else if (what < 68) {
            sql = QStringLiteral("DELETE FROM tbBillDailyBill WHERE TransID = %1").arg(line());
        } else if (what < 78) {
            sql = QStringLiteral("INSERT INTO tbBillRefundVoucher (VoucherNum, IDNum, Amount, RefundType, TransDate)"
                                 " VALUES ('%1', '%2', %3, '%4', '2026-03-15 05:00:00')")
                      .arg(pick(vouchers), pick(stays), amount(), pick(types));
        } else if (what < 87) {
            const QString voucher = pick(vouchers);
            sql = chance(40)   ? QStringLiteral("UPDATE tbBillRefundVoucher SET RefundType = '%1' WHERE VoucherNum = '%2'").arg(pick(types), voucher)
                  : chance(50) ? QStringLiteral("UPDATE tbBillRefundVoucher SET IDNum = '%1' WHERE VoucherNum = '%2'").arg(pick(stays), voucher)
                               : QStringLiteral("UPDATE tbBillRefundVoucher SET VoucherNum = '%1' WHERE VoucherNum = '%2'").arg(pick(vouchers), voucher);
        } else if (what < 92) {
            sql = QStringLiteral("DELETE FROM tbBillRefundVoucher WHERE VoucherNum = '%1'").arg(pick(vouchers));
        } else if (what < 96 && line() != QLatin1String("0")) {
            // Mostly a line under a visit's voucher number, named for that visit.
            const QStringList voucherLine = rawRows(raw, (QStringLiteral("SELECT b.TransID, v.IDNum FROM tbBillDailyBill b JOIN tbBillRefundVoucher v"
                                                                         " ON v.VoucherNum = b.RefNum AND v.IDNum LIKE '%B' AND b.IDNum <> v.IDNum"
                                                                         " ORDER BY b.RevenueID IN ('SP', 'CA', 'MT', 'DX') DESC, ")
                                                          + shuffled().arg("b.TransID") + QStringLiteral(" LIMIT 1"))
                                                             .toUtf8()
                                                             .constData())
                                                .value(0)
                                                .split(u' ');
            sql = QStringLiteral("INSERT INTO tbBillConsolidationLine (TransID, OPDNum) VALUES (%1, '%2')")
                      .arg(voucherLine.size() == 2 && chance(75) ? voucherLine[0] : line(),
                           voucherLine.size() == 2 && chance(75) ? voucherLine[1] : pick(visits));
        } else {
            sql = QStringLiteral("DELETE FROM tbBillConsolidationLine WHERE TransID = %1")
                      .arg(rawRows(raw, QStringLiteral("SELECT TransID FROM tbBillConsolidationLine ORDER BY %1 LIMIT 1")
                                            .arg(shuffled().arg("TransID"))
                                            .toUtf8()
                                            .constData())
                               .value(0, QStringLiteral("0")));
        }
        run(sql);
        const QStringList keptRows = rawRows(raw, kept);
        ASSERT_EQ(keptRows, rawRows(raw, byKinds)) << "seed " << seed << ", write " << write << ": " << sql.toStdString();
        if (write % 500 == 0) {
            const testing_support::BillingDbResult check = testing_support::billingDb({QStringLiteral("check"), db.folder()});
            // The recount agrees (check names the raw vouchers without a refund line apart).
            EXPECT_TRUE(check.out.contains(QLatin1String("\nKept balances: all "))) << "write " << write << ":\n" << check.out.toStdString();
        }
        refunds += rawRows(raw, "SELECT 1 FROM vwBillLineKinds WHERE Kind = 'Refund' AND RevenueID NOT IN ('RV', '99') LIMIT 1").size();
        moved += rawRows(raw, "SELECT 1 FROM vwBillLineKinds k JOIN tbBillRefundVoucher v ON v.VoucherNum = k.RefNum"
                              " WHERE k.Kind = 'Refund' AND k.RevenueID NOT IN ('RV', '99') AND k.IDNum <> v.IDNum LIMIT 1")
                     .size();
    }
    sqlite3_close(raw);
    // The draw reached the voucher rule: a take-back line was the voucher's after many writes, on
    // its stay and on another a consolidation record moved it to.
    EXPECT_GT(refunds, 100);
    EXPECT_GT(moved, 20);
}

} // namespace
