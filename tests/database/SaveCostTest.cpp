// A save's cost follows the rows it writes, never the rows the hospital holds: each kind of save is
// made on the same stay in a generated hospital and in one twenty times larger, and the engine's own
// count of its work (virtual machine steps and full-scan steps of every statement, trigger and routine
// the save runs) is the same in both. And every write the schema allows, to every table, fires no
// trigger that scans a table growing with the hospital.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/EngineWork.h"
#include "support/TwoLedgers.h"
#include "support/SaveKinds.h"
#include "tools/datagen/DataGenerator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sqlite3.h>

using db::Statement;
using testing_support::EngineWork;

namespace {

const QString kStay = testing_support::kCostStay;

// A generated hospital with the stay each kind of save is made on.
struct Hospital {
    explicit Hospital(qint64 patients)
    {
        const QString folder = dir.filePath(QStringLiteral("db"));
        datagen::generateHospitalData(folder, patients, 1, QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        connection = std::make_unique<db::Connection>(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
        work = std::make_unique<EngineWork>(static_cast<db::EmbeddedBackend &>(connection->backend()).handle());
        testing_support::addCostStay(*connection);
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

class SaveCost : public testing_support::TwoLedgers<Hospital, 2500, 50000> {};

TEST_F(SaveCost, EachKindOfSaveCostsTheSameOnALedgerTwentyTimesLarger)
{
    const auto ledger = [](Hospital *h) {
        return h->connection->execute(Statement("SELECT count(*) AS n FROM Billing..tbBillDailyBill")).value("n").toLongLong();
    };
    ASSERT_GE(ledger(large), 15 * ledger(small));
    for (const testing_support::SaveKind &save : testing_support::saveKinds()) {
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

QString text(sqlite3_stmt *st, int column) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column))); }

// The rows of a statement on the engine's own handle; none when it does not prepare.
QVector<QStringList> rawRows(sqlite3 *db, const QString &sql)
{
    QVector<QStringList> out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row << text(st, c);
            out << row;
        }
    }
    sqlite3_finalize(st);
    return out;
}

// Reads query plans, the triggers' plans shown with them, for the scans of a table that grows with
// the hospital: one of the hospital's records, thousands of rows on the larger hospital and five times
// as many as on the smaller (a table of codes or settings keeps its size). A plan names a table by the
// name the statement, its trigger or a view it reads gave it ("SCAN d"); a subquery or a common table
// expression the plan materializes or runs as a co-routine is no table (its own reading is planned in
// lines of its own); a table function's reading is its own statements'.
class GrowingScans {
public:
    GrowingScans(sqlite3 *small, sqlite3 *large) : m_db(large), m_small(sizes(small)), m_large(sizes(large))
    {
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRIGGER_EQP, 1, nullptr);
        for (const QStringList &file : rawRows(m_db, QStringLiteral("PRAGMA database_list")))
            for (const QStringList &object :
                 rawRows(m_db, QStringLiteral("SELECT type, name, sql FROM \"%1\".sqlite_master WHERE type IN ('trigger', 'view')").arg(file.value(1)))) {
                if (object[0] == QLatin1String("trigger"))
                    m_triggers[object[1]] = object[2];
                else
                    m_views[object[1].toLower()] = object[2];
            }
    }

    qint64 largeRows(const QString &table) const { return m_large.value(table.toLower()); }

    // What the plan of `sql` (by the statement itself when `own`, else by its triggers only) scans
    // of the tables that grow: "table (rows): plan line, in trigger x".
    QStringList of(const QString &sql, bool own, int *lines = nullptr) const
    {
        QStringList found;
        QString trigger;
        QSet<QString> derived;  // the subqueries and common table expressions the plan reads as tables
        for (const QStringList &line : rawRows(m_db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) {
            const QString detail = line.value(3);
            if (detail.startsWith(QLatin1String("-- TRIGGER "))) {
                trigger = detail.mid(11).trimmed();
                continue;
            }
            static const QRegularExpression made(QStringLiteral("^(?:MATERIALIZE|CO-ROUTINE) (\\w+)"));
            if (const auto m = made.match(detail); m.hasMatch())
                derived.insert(m.captured(1).toLower());
            if ((trigger.isEmpty() && !own) || !detail.startsWith(QLatin1String("SCAN ")) || detail.contains(QLatin1String("VIRTUAL TABLE")))
                continue;
            if (lines)
                ++*lines;
            static const QRegularExpression scanned(QStringLiteral("^SCAN (?:\\w+\\.)?(\\w+)"));
            const QString name = scanned.match(detail).captured(1).toLower();
            const QString context = trigger.isEmpty() ? sql : m_triggers.value(trigger);
            QSet<QString> tables;
            if (derived.contains(name))
                continue;
            if (m_large.contains(name))
                tables = {name};
            else if (const auto given = namesIn(context); given.contains(name)) {
                // A name the text gives a common table expression too is taken for it.
                tables = given.value(name);
                if (std::any_of(tables.cbegin(), tables.cend(), [&](const QString &t) { return !m_large.contains(t) && !m_views.contains(t); }))
                    continue;
            } else
                tables = viewNames(context).value(name);
            for (const QString &table : std::as_const(tables))
                if (m_large.value(table) > 2000 && m_large.value(table) > 5 * std::max<qint64>(1, m_small.value(table)))
                    found << QStringLiteral("%1 (%2 rows): %3%4").arg(table).arg(m_large.value(table)).arg(detail,
                                                                                                      trigger.isEmpty() ? QString() : QStringLiteral(", in trigger ") + trigger);
        }
        return found;
    }

private:
    static QHash<QString, qint64> sizes(sqlite3 *db)
    {
        QHash<QString, qint64> rows;
        for (const QStringList &file : rawRows(db, QStringLiteral("PRAGMA database_list")))
            for (const QStringList &table : rawRows(db, QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table'").arg(file.value(1)))) {
                const qint64 n = rawRows(db, QStringLiteral("SELECT count(*) FROM \"%1\".\"%2\"").arg(file.value(1), table[0])).value(0).value(0).toLongLong();
                rows[table[0].toLower()] = std::max(rows.value(table[0].toLower()), n);
            }
        return rows;
    }
    // The names given in the views the text reads, and in the views those read.
    QHash<QString, QSet<QString>> viewNames(const QString &context) const
    {
        QHash<QString, QSet<QString>> names;
        QStringList pending{context};
        QSet<QString> seen;
        while (!pending.isEmpty()) {
            const QHash<QString, QSet<QString>> given = namesIn(pending.takeFirst());
            for (const QSet<QString> &tables : given)
                for (const QString &table : tables)
                    if (m_views.contains(table) && !seen.contains(table)) {
                        seen.insert(table);
                        pending << m_views.value(table);
                        for (auto [name, inView] : namesIn(m_views.value(table)).asKeyValueRange())
                            names[name] += inView;
                    }
        }
        return names;
    }
    // Each name a FROM, JOIN, INTO or UPDATE gives a table or view (its own name when none).
    static QHash<QString, QSet<QString>> namesIn(const QString &sql)
    {
        static const QRegularExpression from(QStringLiteral("\\b(?:from|join|into|update)\\s+(?:\"?\\w+\"?\\.)?\"?(\\w+)\"?(?:\\s+(?:as\\s+)?(\\w+))?"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QSet<QString> words = {"where", "on", "left", "inner", "join", "cross", "group", "order", "limit", "union", "using", "natural",
                                            "outer", "except", "intersect", "window", "having", "when", "then", "end", "and", "or", "set", "select",
                                            "values", "default", "indexed", "not"};
        QHash<QString, QSet<QString>> names;
        for (auto m = from.globalMatch(sql); m.hasNext();) {
            const auto hit = m.next();
            const QString table = hit.captured(1).toLower();
            const QString alias = hit.captured(2).toLower();
            names[table].insert(table);
            if (!alias.isEmpty() && !words.contains(alias))
                names[alias].insert(table);
        }
        return names;
    }

    sqlite3 *m_db;
    QHash<QString, qint64> m_small, m_large;
    QHash<QString, QString> m_triggers;
    QHash<QString, QString> m_views;  // by name, folded
};

sqlite3 *handle(Hospital *h) { return static_cast<db::EmbeddedBackend &>(h->connection->backend()).handle(); }

} // namespace

// Every write to every table and view, as the schema lists them (not a list of the saves a test
// knows): whatever trigger a write fires (the connection's own guards among them) finds its rows
// through an index on a hospital of 50,000 patients, never by scanning a table that grows with it.
TEST_F(SaveCost, NoTriggerOfAnyWriteScansATableThatGrowsWithTheHospital)
{
    const GrowingScans scans(handle(small), handle(large));
    ASSERT_GT(scans.largeRows(QStringLiteral("tbBillDailyBill")), 100000);
    sqlite3 *db = handle(large);
    int writes = 0, lines = 0;
    for (const QStringList &file : rawRows(db, QStringLiteral("PRAGMA database_list"))) {
        const QString schema = file.value(1);
        // A table, or a view a trigger writes through.
        const QVector<QStringList> objects = rawRows(
            db, QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE (type = 'table' AND name NOT LIKE 'sqlite_%') OR (type = 'view' AND (name IN "
                               "(SELECT tbl_name FROM \"%1\".sqlite_master WHERE type = 'trigger') OR name IN (SELECT tbl_name FROM temp.sqlite_master WHERE type = 'trigger')))")
                    .arg(schema));
        for (const QStringList &object : objects) {
            const QString table = QStringLiteral("\"%1\".\"%2\"").arg(schema, object[0]);
            QStringList columns, marks, sets;
            for (const QStringList &column : rawRows(db, QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, object[0]))) {
                columns << QStringLiteral("\"%1\"").arg(column[1]);
                marks << QStringLiteral("?");
                sets << QStringLiteral("\"%1\" = ?").arg(column[1]);
            }
            if (columns.isEmpty())
                continue;
            const QString writesOfTable[] = {
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QLatin1Char(',')), columns.first()),
                QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, columns.first()),
            };
            for (const QString &write : writesOfTable) {
                ++writes;
                for (const QString &scan : scans.of(write, false, &lines))
                    ADD_FAILURE() << write.section(QLatin1Char(' '), 0, 2).toStdString() << ": " << scan.toStdString();
            }
        }
    }
    EXPECT_GT(writes, 200) << "every table's three writes";
    std::printf("%d writes planned, %d scan lines in their triggers' plans\n", writes, lines);
}

// Every statement of every procedure that writes, and of every function (the guards and the share
// rule read them per stay), as the scripts hold them: none scans a table that grows with the
// hospital, by its own plan or its triggers'.
TEST_F(SaveCost, NoStatementOfAWritingProcedureOrOfAFunctionScansATableThatGrowsWithTheHospital)
{
    const GrowingScans scans(handle(small), handle(large));
    sqlite3 *db = handle(large);
    static const QRegularExpression writes(QStringLiteral("\\b(insert|update|delete)\\b"), QRegularExpression::CaseInsensitiveOption);
    int planned = 0, routines = 0, unprepared = 0;
    for (const char *kind : {"procedures", "functions"})
        for (QDirIterator it(QStringLiteral(SOURCE_FOLDER "/database/%1").arg(QLatin1String(kind)), {QStringLiteral("*.sql")}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QString body;
            for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
                if (!line.trimmed().startsWith(QLatin1String("--")))
                    body += line + QLatin1Char('\n');
            if (QLatin1String(kind) == QLatin1String("procedures") && !body.contains(writes))
                continue;
            ++routines;
            // Each statement as the engine prepares it; one naming what an earlier one makes is left.
            const QByteArray utf8 = body.toUtf8();
            const char *p = utf8.constData(), *end = p + utf8.size();
            while (p < end) {
                sqlite3_stmt *st = nullptr;
                const char *tail = nullptr;
                if (sqlite3_prepare_v2(db, p, int(end - p), &st, &tail) != SQLITE_OK || !tail) {
                    sqlite3_finalize(st);
                    ++unprepared;
                    // Past the statement that did not prepare: to its ';' outside quotes.
                    const char *q = p;
                    bool quoted = false;
                    while (q < end && (quoted || *q != ';')) {
                        if (*q == '\'')
                            quoted = !quoted;
                        ++q;
                    }
                    p = q < end ? q + 1 : end;
                    continue;
                }
                const QString sql = st ? QString::fromUtf8(sqlite3_sql(st)) : QString();
                sqlite3_finalize(st);
                p = tail;
                if (sql.trimmed().isEmpty())
                    continue;
                ++planned;
                for (const QString &scan : scans.of(sql, true))
                    ADD_FAILURE() << QFileInfo(f.fileName()).fileName().toStdString() << ": " << scan.toStdString() << "\n  " << sql.left(300).toStdString();
            }
        }
    EXPECT_GT(routines, 50);
    EXPECT_GT(planned, 4 * unprepared) << "the statements that name what an earlier one makes are few";
    std::printf("%d routines, %d statements planned, %d naming what an earlier one makes\n", routines, planned, unprepared);
}
