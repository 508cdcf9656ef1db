// A hospital upgraded from a version whose cashier could remove a deposit that had an allocation: the
// allocation still names it. The upgrade starts every counter of the engine above every number a
// record still names (each reference the schema declares), so no new row takes the records of one
// removed; billing-db check names each record whose row is gone. A refund voucher removed then,
// its line left, keeps its number used.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/ServerFunctions.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

#include <QDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using db::Money;
using db::Statement;
using testing_support::TestDatabase;

namespace {

// Runs a script on the Billing file as the program of the version before ran it: without the
// triggers the file holds now.
QString writeAsTheOldProgram(const QString &folder, const QByteArray &script)
{
    sqlite3 *old = nullptr;
    if (sqlite3_open(QDir(folder).filePath(QStringLiteral("Billing.sqlite")).toUtf8().constData(), &old) != SQLITE_OK) {
        sqlite3_close(old);
        return QStringLiteral("cannot open");
    }
    db::registerServerCollation(old);
    sqlite3_db_config(old, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    char *error = nullptr;
    const QString failed = sqlite3_exec(old, script.constData(), nullptr, nullptr, &error) == SQLITE_OK ? QString()
                                                                                                     : QString::fromUtf8(error ? error : "failed");
    sqlite3_free(error);
    sqlite3_close(old);
    return failed;
}

// Each reference the schema declares into a table whose counter the schema keeps: the naming table
// and column, the named table.
struct Reference {
    QString table, column, named;
};
QList<Reference> countedReferences(db::Connection &c)
{
    QList<Reference> out;
    for (db::Recordset rs = c.execute(Statement("SELECT m.name AS t, f.\"from\" AS c, f.\"table\" AS n"
                                                "  FROM Billing..sqlite_master m, pragma_foreign_key_list(m.name, 'Billing') f"
                                                " WHERE m.type = 'table' AND f.\"table\" IN (SELECT name FROM Billing..sqlite_master"
                                                "                                          WHERE type = 'table' AND upper(sql) LIKE '%AUTOINCREMENT%')"));
         !rs.eof(); rs.moveNext())
        out.push_back({rs.text("t"), rs.text("c"), rs.text("n")});
    return out;
}

TEST(CounterUpgrade, NoNewRowTakesTheRecordsOfOneRemovedBeforeTheUpgrade)
{
    TestDatabase db{TestDatabase::Content::Demo};
    // Deposits 8 to 11 (O.R. 0045126 to 0045129); 1,500.00 of 0045129 allocated to 260309, whose
    // ledger holds it; a discount's basis saved for 260301 (its account recorded with it).
    for (int n = 6; n <= 9; ++n)
        db->execute(Statement("INSERT INTO Billing..tbBillDeposit (RefNum, HospNum, Amount, UserID, TransDate)"
                              " VALUES (?, '100257', 5000, 'E1003', '2026-03-15 09:00:00')")
                        .arg(QStringLiteral("004512%1").arg(n)));
    db->execute(Statement("Billing..sp_PARS_SaveAllocatedCharges 'I', '260309', '100257', 'PY', '1500.00', 'E1002', 'C', 'HM801', 'H', "
                          "'P', 'AR', '', '0045129', '0', ''"));
    db->execute(Statement("Billing..sp_PARS_SaveAllocatedCharges 'I', '', '100257', 'AI', '1500.00', 'E1002', 'C', 'HA801', 'H', "
                          "'P', 'AR', '', '0045129', '0', ''"));
    ASSERT_EQ(db->execute(Statement("SELECT DepositID FROM Billing..tbBillDepositAllocation WHERE IDNum = '260309'")).value("DepositID").toInt(), 11);
    db->execute(Statement("BILLING..sp_PARS_SaveCharges_Discount 'I', '260301', '100201', 'D9001', 'EM', '', '1', '100.00', 'E1002', '', 'C', '', ''"));
    db->execute(Statement("Billing..sp_Billing_SaveDiscountBasis '260301', 'EM', 'D9001'"));
    const QList<Reference> references = countedReferences(db.connection());
    ASSERT_GE(references.size(), 3);

    // The old program removed deposits 10 and 11, allocations and all, and its upgrade started the
    // deposits' counter at the highest deposit left; each other record naming a counted row was left
    // naming one above its table's counter.
    // It also removed the closed 260324's refund voucher 00000001B, its line of 500.00 left standing,
    // and its voucher series stood below it.
    QByteArray script = "DELETE FROM tbBillDeposit WHERE DepositID IN (10, 11);"
                        "UPDATE sqlite_sequence SET seq = 9 WHERE name = 'tbBillDeposit';"
                        "DELETE FROM tbBillRefundVoucher WHERE VoucherNum = '00000001B';"
                        "UPDATE tbBillRefundVoucherNumber SET LastRVNum = 0;";
    for (const Reference &r : references)
        if (r.table != QLatin1String("tbBillDepositAllocation"))
            script += QStringLiteral("UPDATE %1 SET %2 = (SELECT seq FROM sqlite_sequence WHERE name = '%3') + 50"
                                     " WHERE rowid = (SELECT max(rowid) FROM %1);")
                          .arg(r.table, r.column, r.named)
                          .toUtf8();
    script += "PRAGMA user_version = 32;";
    ASSERT_EQ(writeAsTheOldProgram(db.folder(), script), QString());

    const testing_support::BillingDbResult upgraded = testing_support::billingDb({QStringLiteral("upgrade"), db.folder()});
    ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
    db::Connection c(db::EmbeddedBackend::open(db.folder(), db::EmbeddedBackend::OpenMode::MustExist));
    for (const Reference &r : references) {
        SCOPED_TRACE((r.table + u'.' + r.column).toStdString());
        const qint64 named = c.execute(Statement(QStringLiteral("SELECT max(%1) AS n FROM Billing..%2").arg(r.column, r.table))).value("n").toLongLong();
        const qint64 counter = c.execute(Statement(QStringLiteral("SELECT seq FROM Billing..sqlite_sequence WHERE name = '%1'").arg(r.named)))
                                   .value("seq")
                                   .toLongLong();
        EXPECT_GE(counter, named);
    }

    // billing-db check names the allocation whose deposit is gone, and each other such record.
    const testing_support::BillingDbResult check = testing_support::billingDb({QStringLiteral("check"), db.folder()});
    EXPECT_EQ(check.code, 1);
    EXPECT_TRUE(check.out.contains(QStringLiteral("Billing\ttbBillDepositAllocation\t6\tDepositID\ttbBillDeposit.DepositID 11\n"))) << check.out.toStdString();
    for (const Reference &r : references)
        EXPECT_TRUE(check.out.contains(QStringLiteral("Billing\t%1\t").arg(r.table))) << r.table.toStdString();

    // The voucher's number is not stored again, for another patient's closed stay or any; the series
    // goes on past it.
    const auto voucher = [&c](const char *number) {
        try {
            c.execute(Statement("Billing..sp_Billing_Save_Refund_Voucher ?, '260327', '100383', 100, 'A', '', '', 0, 'ANA CRUZ', 'SELF', 'E1002'")
                          .arg(QString::fromLatin1(number)));
        } catch (const db::DbError &e) {
            return e.description();
        }
        return QStringLiteral("(stored)");
    };
    EXPECT_EQ(c.execute(Statement("SELECT LastRVNum FROM Billing..tbBillRefundVoucherNumber")).value("LastRVNum").toInt(), 1);
    EXPECT_EQ(voucher("00000001B"), QStringLiteral("Refund voucher 00000001B was issued before and removed: a voucher number is used once."));

    // Two deposits taken after the upgrade: neither is the one the allocation names, and the second's
    // 4,000.00 is all there to allocate.
    for (const char *number : {"0045130", "0045131"})
        c.execute(Statement("INSERT INTO Billing..tbBillDeposit (RefNum, HospNum, Amount, UserID, TransDate)"
                            " VALUES (?, '100257', 4000, 'E1003', '2026-03-16 09:00:00')")
                      .arg(QString::fromLatin1(number)));
    EXPECT_TRUE(c.execute(Statement("SELECT 1 AS x FROM Billing..tbBillDeposit d JOIN Billing..tbBillDepositAllocation a ON a.DepositID = d.DepositID"
                                    " WHERE d.RefNum IN ('0045130', '0045131')"))
                    .eof());
    c.execute(Statement("Billing..sp_PARS_SaveAllocatedCharges 'I', '260309', '100257', 'PY', '4000.00', 'E1002', 'C', 'HM801', 'H', "
                        "'P', 'AR', '', '0045131', '0', ''"));
    c.execute(Statement("Billing..sp_PARS_SaveAllocatedCharges 'I', '', '100257', 'AI', '4000.00', 'E1002', 'C', 'HA801', 'H', "
                        "'P', 'AR', '', '0045131', '0', ''"));
    EXPECT_EQ(c.execute(Statement("SELECT sum(a.Amount) AS s FROM Billing..tbBillDepositAllocation a JOIN Billing..tbBillDeposit d"
                                  " ON d.DepositID = a.DepositID WHERE d.RefNum = '0045131'"))
                  .money("s"),
              Money::fromInt(4000));
}

} // namespace
