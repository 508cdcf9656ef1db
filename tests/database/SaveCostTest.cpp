// A save's cost follows the rows it writes, never the rows the hospital holds: each kind of save is
// made on the same stay in a generated hospital and in one twenty times larger, and the engine's own
// count of its work (virtual machine steps and full-scan steps of every statement, trigger and routine
// the save runs) is the same in both. And every write the schema allows, to every table, fires no
// trigger that scans a table growing with the hospital.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/EngineWork.h"
#include "tools/datagen/DataGenerator.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <sqlite3.h>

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

// Every table and view of the six files, as the schema lists them, and what a write to it plans: the
// statement's own plan and, with the triggers' plans shown, every trigger it fires (the connection's
// own guards among them). A line of each plan that scans a whole table is kept with its table.
struct WritePlan {
    QString write;                             // "INSERT INTO Billing.tbX"
    QVector<std::pair<QString, QString>> scans;  // the trigger, and its plan's "SCAN y ..." line
};

QVector<WritePlan> everyWritesTriggerScans(sqlite3 *db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRIGGER_EQP, 1, nullptr);
    auto rows = [db](const QString &sql) {
        QVector<QStringList> out;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return out;
        }
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
            out << row;
        }
        sqlite3_finalize(st);
        return out;
    };
    QVector<WritePlan> plans;
    for (const QStringList &file : rows(QStringLiteral("PRAGMA database_list"))) {
        const QString schema = file.value(1);
        // A table, or a view a trigger writes through.
        const QVector<QStringList> objects =
            rows(QStringLiteral("SELECT name, type FROM \"%1\".sqlite_master WHERE (type = 'table' AND name NOT LIKE 'sqlite_%') OR (type = 'view' AND name IN "
                                "(SELECT tbl_name FROM \"%1\".sqlite_master WHERE type = 'trigger') OR name IN (SELECT tbl_name FROM temp.sqlite_master WHERE type = 'trigger'))")
                     .arg(schema));
        for (const QStringList &object : objects) {
            const QString table = QStringLiteral("\"%1\".\"%2\"").arg(schema, object[0]);
            QStringList columns, marks, sets;
            for (const QStringList &column : rows(QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, object[0]))) {
                columns << QStringLiteral("\"%1\"").arg(column[1]);
                marks << QStringLiteral("?");
                sets << QStringLiteral("\"%1\" = ?").arg(column[1]);
            }
            if (columns.isEmpty())
                continue;
            const QString key = columns.first();
            const QString writes[] = {
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QLatin1Char(',')), key),
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key),
            };
            for (const QString &write : writes) {
                WritePlan plan{write.section(QLatin1Char(' '), 0, 2), {}};
                // The statement's own lines come first, then each trigger's under its name.
                QString trigger;
                for (const QStringList &line : rows(QStringLiteral("EXPLAIN QUERY PLAN ") + write)) {
                    const QString detail = line.value(3);
                    if (detail.startsWith(QLatin1String("-- TRIGGER ")))
                        trigger = detail.mid(11).trimmed();
                    else if (!trigger.isEmpty() && detail.startsWith(QLatin1String("SCAN ")) && !detail.contains(QLatin1String("VIRTUAL TABLE")))
                        plan.scans.push_back({trigger, detail});  // a table function's own reading is no scan of the plan
                }
                plans << plan;
            }
        }
    }
    return plans;
}

} // namespace

// Every write to every table, as the schema lists them (not a list of the saves a test knows):
// whatever trigger a write fires finds its rows through an index on a hospital of 50,000 patients,
// never by scanning a table that grows with the hospital.
TEST_F(SaveCost, NoTriggerOfAnyWriteScansATableThatGrowsWithTheHospital)
{
    auto sizes = [](Hospital *h) {
        QHash<QString, qint64> rows;
        sqlite3 *db = static_cast<db::EmbeddedBackend &>(h->connection->backend()).handle();
        sqlite3_stmt *files = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &files, nullptr);
        while (sqlite3_step(files) == SQLITE_ROW) {
            const QString schema = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(files, 1)));
            sqlite3_stmt *tables = nullptr;
            sqlite3_prepare_v2(db, QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table'").arg(schema).toUtf8().constData(), -1,
                               &tables, nullptr);
            while (sqlite3_step(tables) == SQLITE_ROW) {
                const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
                sqlite3_stmt *count = nullptr;
                sqlite3_prepare_v2(db, QStringLiteral("SELECT count(*) FROM \"%1\".\"%2\"").arg(schema, name).toUtf8().constData(), -1, &count, nullptr);
                if (sqlite3_step(count) == SQLITE_ROW)
                    rows[name.toLower()] = std::max(rows.value(name.toLower()), qint64(sqlite3_column_int64(count, 0)));
                sqlite3_finalize(count);
            }
            sqlite3_finalize(tables);
        }
        sqlite3_finalize(files);
        return rows;
    };
    const QHash<QString, qint64> smallRows = sizes(small), largeRows = sizes(large);
    ASSERT_GT(largeRows.value(QStringLiteral("tbbilldailybill")), 100000);
    const QVector<WritePlan> plans = everyWritesTriggerScans(static_cast<db::EmbeddedBackend &>(large->connection->backend()).handle());
    ASSERT_GT(plans.size(), 200) << "every table's three writes";
    // A plan names a table by the name the trigger (or a view it reads) gave it ("SCAN d"): the
    // tables a name stands for in that trigger, else in any view; a name given to a subquery or a
    // common table expression is none (its own reading is planned in lines of its own).
    QHash<QString, QString> triggerText;
    QHash<QString, QSet<QString>> viewNames;
    static const QRegularExpression from(QStringLiteral("\\b(?:from|join)\\s+(?:\"?\\w+\"?\\.)?\"?(\\w+)\"?(?:\\s+(?:as\\s+)?(\\w+))?"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> words = {"where", "on", "left", "inner", "join", "cross", "group", "order", "limit", "union", "using",
                                        "natural", "outer", "except", "intersect", "window", "having", "when", "then", "end", "and", "or"};
    auto namesIn = [](const QString &sql) {
        QHash<QString, QSet<QString>> names;
        for (auto m = from.globalMatch(sql); m.hasNext();) {
            const auto hit = m.next();
            const QString alias = hit.captured(2).toLower();
            if (!alias.isEmpty() && !words.contains(alias))
                names[alias].insert(hit.captured(1).toLower());
        }
        return names;
    };
    {
        sqlite3 *db = static_cast<db::EmbeddedBackend &>(large->connection->backend()).handle();
        sqlite3_stmt *files = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &files, nullptr);
        while (sqlite3_step(files) == SQLITE_ROW) {
            const QString schema = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(files, 1)));
            sqlite3_stmt *texts = nullptr;
            sqlite3_prepare_v2(db, QStringLiteral("SELECT type, name, sql FROM \"%1\".sqlite_master WHERE type IN ('trigger', 'view')").arg(schema).toUtf8().constData(),
                               -1, &texts, nullptr);
            while (sqlite3_step(texts) == SQLITE_ROW) {
                const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(texts, 0)));
                const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(texts, 1)));
                const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(texts, 2)));
                if (type == QLatin1String("trigger"))
                    triggerText[name] = sql;
                else
                    for (auto [alias, tables] : namesIn(sql).asKeyValueRange())
                        viewNames[alias] += tables;
            }
            sqlite3_finalize(texts);
        }
        sqlite3_finalize(files);
    }
    // A table of codes or settings keeps its size; the hospital's records grow with it.
    auto grows = [&](const QString &table) {
        return largeRows.value(table) > 2000 && largeRows.value(table) > 5 * std::max<qint64>(1, smallRows.value(table));
    };
    static const QRegularExpression scanned(QStringLiteral("^SCAN (?:\\w+\\.)?(\\w+)"));
    int triggerLines = 0;
    for (const WritePlan &plan : plans)
        for (const auto &[trigger, scan] : plan.scans) {
            ++triggerLines;
            const QString name = scanned.match(scan).captured(1).toLower();
            const QString text = triggerText.value(trigger);
            QSet<QString> tables;
            if (largeRows.contains(name))
                tables = {name};
            else if (const auto own = namesIn(text); own.contains(name))
                tables = own.value(name);
            else if (!QRegularExpression(QStringLiteral("\\)\\s*(as\\s+)?%1\\b|\\b%1\\s*(\\([^)]*\\))?\\s+as\\s*\\(").arg(name),
                                         QRegularExpression::CaseInsensitiveOption)
                          .match(text)
                          .hasMatch())
                tables = viewNames.value(name);
            for (const QString &table : std::as_const(tables))
                EXPECT_FALSE(grows(table)) << plan.write.toStdString() << ": trigger " << trigger.toStdString() << " scans " << table.toStdString()
                                           << " (" << largeRows.value(table) << " rows): " << scan.toStdString();
        }
    std::printf("%lld writes planned, %d scan lines in their triggers' plans\n", qlonglong(plans.size()), triggerLines);
}
