// A save's cost follows the rows it writes, never the rows the hospital holds: each kind of save is
// made on the same stay in a generated hospital and in one twenty times larger, and the engine's own
// count of its work (virtual machine steps and full-scan steps of every statement, trigger and routine
// the save runs) is the same in both.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/EngineWork.h"
#include "tools/datagen/DataGenerator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using db::Statement;
using testing_support::EngineWork;

namespace {

const QString kStay = QStringLiteral("9000001");

// A generated hospital with a stay of the test's own (patient and admission 9000001, account C0002)
// holding twenty charge lines and a deposit of the account's.
struct Hospital {
    explicit Hospital(qint64 patients)
    {
        const QString folder = dir.filePath(QStringLiteral("db"));
        datagen::generateHospitalData(folder, patients, 1, QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        connection = std::make_unique<db::Connection>(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
        work = std::make_unique<EngineWork>(static_cast<db::EmbeddedBackend &>(connection->backend()).handle());
        db::Connection &c = *connection;
        c.beginTrans();
        c.execute(Statement("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate)"
                            " VALUES (?, 'CRUZ', 'JUAN', 'SANTOS', 'M', '1970-01-01 00:00:00')")
                      .arg(kStay));
        c.execute(Statement("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum, AttendingDoctor1, ServiceID)"
                            " VALUES (?, ?, '2026-03-10 08:00:00', '101', 'C0002', '1001', 'MED')")
                      .arg(kStay)
                      .arg(kStay));
        c.execute(Statement("INSERT INTO Patient_Data..tbPatient2 (IDNum) VALUES (?)").arg(kStay));
        for (int line = 0; line < 20; ++line) {
            static const char *const items[][2] = {{"LB", "LB001"}, {"LB", "LB002"}, {"PH", "PH001"}, {"RB", ""}};
            const auto &item = items[line % 4];
            c.execute(Statement("BILLING..sp_PARS_SaveCharges 'I', ?, ?, ?, ?, ?, '1', '250.00', 'E1002', '101', 'D', '', ''")
                          .arg(kStay)
                          .arg(kStay)
                          .arg(QStringLiteral("C%1BI").arg(800 + line / 5))
                          .arg(QLatin1String(item[0]))
                          .arg(QLatin1String(item[1])));
        }
        c.execute(Statement("INSERT INTO Billing..tbBillDeposit (RefNum, HospNum, AccountNum, Amount, UserID, TransDate)"
                            " VALUES ('D9000001', '', 'C0002', 50000, 'E1002', '2026-03-12 10:00:00')"));
        // The refund voucher series, so that the voucher saved below is the number it issues next.
        c.execute(Statement("UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = 90000000"));
        c.commitTrans();
    }

    // The engine's work of one save: its statements in one transaction, as the program sends them.
    std::pair<qint64, qint64> save(const QStringList &statements)
    {
        const qint64 steps = work->steps(), scans = work->scanSteps();
        connection->beginTrans();
        try {
            for (const QString &statement : statements)
                connection->execute(Statement(statement.contains(QLatin1String("%1")) ? statement.arg(kStay) : statement));
            connection->commitTrans();
        } catch (...) {
            connection->rollbackTrans();
            throw;
        }
        return {work->steps() - steps, work->scanSteps() - scans};
    }

    QTemporaryDir dir;
    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<EngineWork> work;
};

struct Save {
    const char *kind;
    QStringList statements;  // %1: the stay (its admission and hospital number)
};

const QList<Save> &saves()
{
    static const QList<Save> list = {
        {"a charge slip of five lines",
         {"BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'LB', 'LB002', '1', '120.00', 'E1002', '101', 'D', '', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'LB', 'LB001', '2', '300.00', 'E1002', '101', 'D', '', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'PH', 'PH001', '3', '75.00', 'E1002', '101', 'D', '', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'RB', '', '1', '1500.00', 'E1002', '101', 'D', '', ''",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'MD', '1001', '1', '500', 'E1002', '', 'P', ''"}},
        {"an adjustment", {"BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', 'C900BI', 'LB', 'LB002', '1', '-60.00', 'E1002', '101', 'D', '', ''"}},
        {"an HMO share",
         {"BILLING..sp_BILLING_SaveHMO '%1', 'LB', '', 'LABORATORY', 2620, 0, 1000, 1620, 0, 'D', 'H', 0, '', 0, 'C0002', ''"}},
        {"a deposit allocation",
         {"Billing..sp_PARS_SaveAllocatedCharges 'I', '%1', '%1', 'PY', '9000.00', 'E1002', 'C', 'HM801', 'H', 'P', 'AR', '', 'D9000001', '0', 'C0002'",
          "Billing..sp_PARS_SaveAllocatedCharges 'I', '', '%1', 'AI', '9000.00', 'E1002', 'C', 'HA801', 'H', 'P', 'AR', 'C0002', 'D9000001', '0', "
          "'C0002'"}},
        {"a refund voucher",
         {"UPDATE Billing..tbBillRefundVoucherNumber SET LastRVNum = 90000001",  // the number its series issues
          "Billing..sp_Billing_Save_Refund_Voucher '90000001B', '%1', '%1', 300, 'A', '', '', 0, 'JUAN CRUZ', 'SELF', 'E1002'",
          "BILLING..sp_PARS_SaveCharges 'I', '%1', '%1', '90000001B', 'RV', '', '1', '300', 'E1002', '', 'D', '', ''"}},
        {"a promissory note",
         {"Billing..sp_PARS_UpdatePromisory '%1', '04/15/2026', 'PN9000001', '', '', 500, '', '', '', '', '', 1.5, 0, 500, 0, 500, 0, 0, 0, "
          "'%1', '', '03/16/2026', '', '', '', '', '', '', '', '', '', '', ''"}},
        {"a discount", {"BILLING..sp_PARS_SaveCharges_Discount 'I', '%1', '%1', 'D9001', 'EM', '', '1', '100.00', 'E1002', '', 'C', '', ''",
                        "Billing..sp_Billing_SaveDiscountBasis '%1', 'EM', 'D9001'",
                        "BILLING..sp_BILLING_SaveDiscountDetails '%1', 'EM', 'LB', 'LABORATORY', 100, 1000, 'D9001'"}},
        {"close", {"Billing..sp_Billing_CloseBill '%1', 'E1002'"}},
        {"recall", {"Billing..sp_Billing_RecallBill '%1'"}},
    };
    return list;
}

class SaveCost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        small = new Hospital(2500);
        large = new Hospital(50000);
    }
    static void TearDownTestSuite()
    {
        delete small;
        delete large;
        small = large = nullptr;
    }
    static Hospital *small;
    static Hospital *large;
};

Hospital *SaveCost::small = nullptr;
Hospital *SaveCost::large = nullptr;

TEST_F(SaveCost, EachKindOfSaveCostsTheSameOnALedgerTwentyTimesLarger)
{
    const auto ledger = [](Hospital *h) {
        return h->connection->execute(Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill")).value("n").toLongLong();
    };
    ASSERT_GE(ledger(large), 15 * ledger(small));
    for (const Save &save : saves()) {
        SCOPED_TRACE(save.kind);
        std::pair<qint64, qint64> onSmall, onLarge;
        try {
            onSmall = small->save(save.statements);
            onLarge = large->save(save.statements);
        } catch (const db::DbError &e) {
            FAIL() << save.kind << ": " << e.description().toStdString();
        }
        // Searching a b-tree one level deeper is one step; a scan of what the hospital holds is
        // thousands.
        EXPECT_LE(onLarge.first, onSmall.first + onSmall.first / 20 + 50)
            << save.kind << ": " << onSmall.first << " steps, " << onLarge.first << " on the larger ledger";
        EXPECT_LE(onLarge.second, onSmall.second + 50)
            << save.kind << ": " << onSmall.second << " full-scan steps, " << onLarge.second << " on the larger ledger";
        std::printf("%-30s %10lld %10lld steps  %8lld %8lld scan steps\n", save.kind, onSmall.first, onLarge.first, onSmall.second,
                    onLarge.second);
    }
}

} // namespace
