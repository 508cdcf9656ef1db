#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/db/TsqlTranslator.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using db::EmbeddedBackend;
using db::Statement;

namespace {

// Creates the parent folders first so nested paths such as upgrades/Billing/002.sql can be
// written. Truncating lets a later call replace a script's text, as is done with 004.sql.
// ASSERT_TRUE here ends only this helper, not the calling test.
void write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

std::unique_ptr<EmbeddedBackend> openWith(const QString &folder, const QString &scripts, bool demo = false)
{
    EmbeddedBackend::Options options;
    options.scripts = scripts;
    options.demo = demo;
    return EmbeddedBackend::open(folder, options);
}

// Returns the first column of the first row as an integer, running the text with no bound values.
qint64 scalar(EmbeddedBackend &b, const QString &sql) { return b.run(sql, {}).value(0).toLongLong(); }

} // namespace

TEST(Schema, UpgradesKeepRowsAndAFailedUpgradeChangesNothing)
{
    QTemporaryDir scripts;
    QTemporaryDir data;
    write(scripts.filePath("schema/Billing.sql"), "CREATE TABLE tbCounter (Name VARCHAR(10) COLLATE TSQL PRIMARY KEY, Value INTEGER);");
    write(scripts.filePath("demo/Billing.sql"), "INSERT INTO tbCounter (Name, Value) VALUES ('demo', 1);");
    {
        auto b = openWith(data.path(), scripts.path());
        // Running the schema script alone leaves the version at 1.
        EXPECT_EQ(scalar(*b, "PRAGMA Billing.user_version"), 1);
        EXPECT_EQ(scalar(*b, "select count(*) from Billing.tbCounter"), 0);  // demo data only when asked
        b->run("INSERT INTO Billing.tbCounter VALUES ('OR', 41)", {});
    }
    // Reopening should run 002 and 003: Value goes from 41 to 42, and the version becomes 3.
    write(scripts.filePath("upgrades/Billing/002.sql"), "ALTER TABLE tbCounter ADD COLUMN Prefix VARCHAR(4) NOT NULL DEFAULT 'A';");
    write(scripts.filePath("upgrades/Billing/003.sql"), "UPDATE tbCounter SET Value = Value + 1;");
    {
        auto b = openWith(data.path(), scripts.path());
        EXPECT_EQ(scalar(*b, "PRAGMA Billing.user_version"), 3);
        auto rs = b->run("select Name, Value, Prefix from Billing.tbCounter", {});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value("Value").toLongLong(), 42);
        EXPECT_EQ(rs.text("Prefix"), QStringLiteral("A"));
    }
    // An upgrade that fails halfway leaves the file at its version with its rows.
    write(scripts.filePath("upgrades/Billing/004.sql"), "UPDATE tbCounter SET Value = 0; INSERT INTO tbMissing VALUES (1);");
    // The step after this reads Value as 42, not 0, which shows the UPDATE before the failing
    // INSERT was undone along with it.
    EXPECT_THROW(openWith(data.path(), scripts.path()), db::DbError);
    write(scripts.filePath("upgrades/Billing/004.sql"), "SELECT 1;");
    {
        auto b = openWith(data.path(), scripts.path());
        EXPECT_EQ(scalar(*b, "PRAGMA Billing.user_version"), 4);
        EXPECT_EQ(scalar(*b, "select Value from Billing.tbCounter"), 42);
    }
    // A program older than the file refuses it rather than guess.
    QFile::remove(scripts.filePath("upgrades/Billing/004.sql"));
    // The file is now at version 4, but the scripts only reach 3.
    EXPECT_THROW(openWith(data.path(), scripts.path()), db::DbError);

    // A new folder runs the schema and every upgrade, and the demo data when asked.
    QTemporaryDir fresh;
    // With 003 gone, the new folder gets the schema plus 002, so the version is 2. The demo row
    // takes Prefix's default 'A'.
    QFile::remove(scripts.filePath("upgrades/Billing/003.sql"));
    auto b = openWith(fresh.path(), scripts.path(), true);
    EXPECT_EQ(scalar(*b, "PRAGMA Billing.user_version"), 2);
    EXPECT_EQ(b->run("select Name, Prefix from Billing.tbCounter", {}).text("Prefix"), QStringLiteral("A"));
}

// Arbitrary text gives a translation or a clean DbError, never a crash; a bound value, whatever it
// holds, comes back unchanged.
TEST(TsqlFuzz, ArbitraryTextIsReadOrRefusedCleanly)
{
    const char *pieces[] = {"select", "Select ", " from ", "Billing..", "tbNote", ".dbo.", "[", "]", "\"", "'", "''", "(", ")",
                            ",", " + ", "-", "*", "/", ";", "?", "top", " 1", "2.5", "--", "/*", "*/", "isnull(", "Convert(",
                            "int", "varchar", "getdate()", "into", "#t", "exec ", "sp_x", "NULL", "N'", "where", "=", "<>",
                            "case", "when", "then", "end", "DateDiff(", "day", "values", "insert", "update", "set", "delete",
                            "\n", "\t", "\xc3\xb1", "@v", "..", ".", "in", "between", "and", "\\", "{", "`"};
    // A fixed seed makes every run produce the same texts, so a failing text can be reproduced.
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> raw(1, 0x2FF);
    // Reports only NoteDate (in any case) as DATETIME and every other column as untyped.
    const db::ColumnTypeLookup lookup = [](const QString &, const QString &, const QString &column) {
        return column.compare(QLatin1String("NoteDate"), Qt::CaseInsensitive) == 0 ? QStringLiteral("DATETIME") : QString();
    };
    testing_support::TestDatabase tdb;
    tdb.run("CREATE TABLE Billing.tbNote (IDNum VARCHAR(10), NoteDate DATETIME);");
    for (int n = 0; n < 4000; ++n) {
        QString text;
        const int parts = length(rng);
        for (int k = 0; k < parts; ++k)
            text += (k % 7 == 6) ? QString(QChar(char16_t(raw(rng)))) : QString::fromUtf8(pieces[pick(rng)]);
        try {
            const db::Translation t = db::translateStatement(text, lookup);
            // Each index a translated statement reads must fall below the translation's
            // placeholderCount.
            for (const auto &s : t.statements)
                for (int index : s.valueIndexes)
                    ASSERT_LT(index, t.placeholderCount) << text.toStdString();
        } catch (const db::DbError &) {
        }
        // Every fourth text is also executed, with "v" bound to each of its placeholders; a
        // DbError is accepted.
        if (n % 4 == 0) {
            QVector<db::SqlValue> values;
            Statement s(text);
            for (int k = 0; k < s.placeholderCount(); ++k)
                s.arg(QStringLiteral("v"));
            try {
                tdb->execute(s);
            } catch (const db::DbError &) {
            }
        }
        // The same text as a value is only ever a value.
        auto rs = tdb->execute(Statement("select ? as v").arg(text));
        // Binding the text returns it unchanged, whatever it contains.
        ASSERT_EQ(rs.text("v"), text);
    }
    // Read through the Billing..tbNote form, the table must still hold no rows after all the
    // executed texts.
    EXPECT_EQ(tdb->execute(Statement("select count(*) as n from Billing..tbNote")).value("n").toLongLong(), 0);
}
