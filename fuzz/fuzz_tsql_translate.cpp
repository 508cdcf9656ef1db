// libFuzzer target for the statement adapter and the engine behind it: any text is translated or
// refused with a DbError, and what the adapter writes is prepared (and, when it only reads, run for a
// bounded number of steps) on a connection with the server's functions. The text also runs as a
// statement against a demo database, and as a procedure call with arguments (the first byte picks the
// procedure, each further line is one argument), so that procedure bodies run too; every change is
// rolled back. Built by scripts/fuzz.sh.
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/Money.h"
#include "platform/db/ServerFunctions.h"
#include "platform/db/SqlLexer.h"
#include "platform/db/TsqlTranslator.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

int steps = 0;

sqlite3 *engine()
{
    static sqlite3 *db = [] {
        sqlite3 *d = nullptr;
        sqlite3_open_v2(":memory:", &d, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db::registerServerCollation(d);
        db::registerServerFunctions(d);
        sqlite3_exec(d,
                     "CREATE TABLE t (a VARCHAR(20) COLLATE TSQL, b MONEY, d DATETIME, f BIT);"
                     "INSERT INTO t VALUES ('x', 1.5, '2026-03-16 08:00:00', 1), ('Y ', 0.07, NULL, 0);",
                     nullptr, nullptr, nullptr);
        // Bounded work per input: a statement that runs away is interrupted.
        sqlite3_progress_handler(d, 1000, [](void *) { return ++steps > 200 ? 1 : 0; }, nullptr);
        sqlite3_limit(d, SQLITE_LIMIT_LENGTH, 1 << 20);
        return d;
    }();
    return db;
}

// A demo database that every input runs against, and the procedures it holds.
struct Demo {
    QTemporaryDir dir;
    std::unique_ptr<db::EmbeddedBackend> backend;
    QVector<QPair<QString, QString>> procedures;  // database, name

    Demo()
    {
        db::EmbeddedBackend::Options options;
        options.demo = true;
        backend = db::EmbeddedBackend::open(dir.filePath(QStringLiteral("db")), options);
        backend->setCommandTimeout(2);
        for (QDirIterator it(QStringLiteral(":/database/procedures"), {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QFileInfo file(it.next());
            procedures.push_back({file.dir().dirName(), file.completeBaseName()});
        }
        std::sort(procedures.begin(), procedures.end());
    }
};

Demo &demo()
{
    static Demo d;
    return d;
}

// A line as an argument: "NULL", "#digits" a number, "$amount" money, anything else text.
db::SqlValue argument(const QString &line)
{
    if (line == QLatin1String("NULL"))
        return db::SqlValue::null();
    if (line.startsWith(u'#')) {
        bool ok = false;
        const qlonglong n = line.mid(1).toLongLong(&ok);
        if (ok)
            return db::SqlValue::integer(n);
    }
    if (line.startsWith(u'$')) {
        if (const auto m = db::Money::parse(line.mid(1)))
            return db::SqlValue::amount(*m);
    }
    return db::SqlValue::text(line);
}

// Runs something on the demo database inside a transaction that is then rolled back.
template <typename F>
void rolledBack(F &&run)
{
    db::EmbeddedBackend &b = *demo().backend;
    b.begin(0);
    try {
        run(b);
    } catch (const db::DbError &) {
    }
    try {
        b.rollback(0);
    } catch (const db::DbError &) {
    }
}

void runOn(sqlite3 *d, const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(d, utf8.constData(), int(utf8.size()), &st, nullptr) != SQLITE_OK || !st)
        return;
    if (sqlite3_stmt_readonly(st)) {
        for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i)
            sqlite3_bind_text(st, i, "1,234.50", -1, SQLITE_STATIC);
        for (int rows = 0; rows < 16 && sqlite3_step(st) == SQLITE_ROW; ++rows) {
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                sqlite3_column_text(st, c);
        }
    }
    sqlite3_finalize(st);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    db::Money::parse(text);
    db::parseServerNumber(text);
    db::parseServerDateTime(text);
    const db::ColumnTypeLookup lookup = [](const QString &, const QString &, const QString &column) {
        if (column == QLatin1String("*"))
            return QStringLiteral("a,b,d,f");
        if (column.startsWith(u'd', Qt::CaseInsensitive))
            return QStringLiteral("DATETIME");
        if (column.startsWith(u'b', Qt::CaseInsensitive))
            return QStringLiteral("MONEY");
        return column.startsWith(u'f', Qt::CaseInsensitive) ? QStringLiteral("BIT") : QStringLiteral("VARCHAR(20)");
    };
    try {
        const db::Translation t = db::translateStatement(text, lookup);
        sqlite3 *d = engine();
        steps = 0;
        for (const db::TranslatedStatement &s : t.statements)
            if (!s.isProcedure)
                runOn(d, s.sql);
    } catch (const db::DbError &) {
    }

    // The text as a statement of the program's, procedure calls run with their arguments.
    rolledBack([&](db::EmbeddedBackend &b) { b.execute(db::Statement(text)); });
    // A procedure picked by the first byte, with the lines after it as its arguments.
    if (size > 0 && !demo().procedures.isEmpty()) {
        const auto &procedure = demo().procedures[data[0] % demo().procedures.size()];
        const auto &database = procedure.first;
        const auto &name = procedure.second;
        QVector<db::SqlValue> arguments;
        const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)).split(u'\n');
        for (const QString &line : lines.mid(0, 40))
            arguments.push_back(argument(line));
        rolledBack([&](db::EmbeddedBackend &b) { b.callProcedure(database, name.section(u'.', 0, 0), arguments); });
    }
    return 0;
}
