// A hospital's files written while the text comparison sorted "Ñ" after "Z": the upgrade builds
// their indexes again in the comparison's order, so that a name holding "Ñ" is found by its index
// and the engine's integrity check passes.
#include "platform/db/EmbeddedBackend.h"
#include "support/BillingDb.h"
#include "support/TestDatabase.h"

#include <QDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

using db::Statement;
using testing_support::TestDatabase;

namespace {

// The comparison as it was: trailing blanks ignored, the texts in capitals, code by code.
int formerOrder(void *, int lenA, const void *a, int lenB, const void *b)
{
    const auto text = [](const void *p, int n) {
        QString s = QString::fromUtf8(static_cast<const char *>(p), n);
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        return s.toUpper();
    };
    const int r = text(a, lenA).compare(text(b, lenB), Qt::CaseSensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// The patient file opened by another program with the given comparison; the answers of `sql`'s
// first column.
QStringList readPatientFile(const QString &folder, const char *sql, bool former = false)
{
    sqlite3 *file = nullptr;
    sqlite3_open(QDir(folder).filePath(QStringLiteral("Patient_Data.sqlite")).toUtf8().constData(), &file);
    if (former)
        sqlite3_create_collation(file, "TSQL", SQLITE_UTF8, nullptr, formerOrder);
    else
        db::registerServerCollation(file);
    QStringList out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(file, sql, -1, &st, nullptr) != SQLITE_OK)
        out << QString::fromUtf8(sqlite3_errmsg(file));
    while (st && sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(file);
    return out;
}

TEST(CollationUpgrade, AnOldFilesIndexFindsANameWithAnEnyeAfterTheUpgrade)
{
    const char *found = "SELECT HospNum FROM tbMaster INDEXED BY ixMasterNameList WHERE LastName = 'peña'";
    TestDatabase db;
    const QString folder = db.folder();
    {
        for (const char *name : {"PENA", "PEÑA", "PEO", "PEZ", "PEREZ", "NUÑEZ"})
            db->execute(Statement("INSERT INTO Patient_Data..tbMaster (HospNum, LastName, FirstName) VALUES (?, ?, 'JUAN')")
                            .arg(QStringLiteral("H%1").arg(QString::fromUtf8(name)))
                            .arg(QString::fromUtf8(name)));
        ASSERT_EQ(readPatientFile(folder, found), QStringList{QStringLiteral("HPEÑA")});

        // The files as the program before the upgrade left them: their indexes in the former order.
        ASSERT_EQ(readPatientFile(folder, "REINDEX TSQL", true), QStringList());
        ASSERT_EQ(testing_support::writeAsAnotherProgram(folder, QStringLiteral("Billing"), "PRAGMA user_version = 38;"), QString());
        ASSERT_TRUE(readPatientFile(folder, found).isEmpty()) << "read in today's order, the former index misses the name";
        ASSERT_NE(readPatientFile(folder, "PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});

        const testing_support::BillingDbResult upgraded = testing_support::billingDb({QStringLiteral("upgrade"), folder});
        ASSERT_EQ(upgraded.code, 0) << upgraded.err.toStdString();
        EXPECT_EQ(readPatientFile(folder, found), QStringList{QStringLiteral("HPEÑA")});
        EXPECT_EQ(readPatientFile(folder, "PRAGMA integrity_check"), QStringList{QStringLiteral("ok")});
        EXPECT_EQ(readPatientFile(folder, "SELECT LastName FROM tbMaster INDEXED BY ixMasterNameList ORDER BY LastName"),
                  (QStringList{QStringLiteral("NUÑEZ"), QStringLiteral("PENA"), QStringLiteral("PEÑA"), QStringLiteral("PEO"),
                               QStringLiteral("PEREZ"), QStringLiteral("PEZ")}));

        // The program's own connection finds it too; the step ran once and is gone.
        db::Connection c(db::EmbeddedBackend::open(folder, db::EmbeddedBackend::OpenMode::MustExist));
        EXPECT_EQ(c.execute(Statement("SELECT HospNum FROM Patient_Data..tbMaster WHERE LastName = ?").arg(QStringLiteral("PEÑA"))).text("HospNum"),
                  QStringLiteral("HPEÑA"));
        EXPECT_EQ(c.execute(Statement("SELECT count(*) FROM Billing..tbBillUpgradeStep")).value(0).toInt(), 0);
    }
}

} // namespace
