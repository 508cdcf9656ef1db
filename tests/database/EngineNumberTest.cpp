// Every table whose rows the engine numbers, found in the schema: a number chosen by the writer or
// changed is refused with the server's answer for its identity column, and the next save takes the
// next number; the database README lists those tables as the code finds them.
#include "platform/db/DbError.h"
#include "platform/db/EmbeddedBackend.h"
#include "ServerScripts.h"
#include "support/TestDatabase.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using db::Statement;
using testing_support::TestDatabase;

namespace {

db::EmbeddedBackend &embedded(TestDatabase &db) { return static_cast<db::EmbeddedBackend &>(db.connection().backend()); }

// A value of the column's declared type for a row written whole; a stay and a patient are the demo's
// open admission 260301 of patient 100201.
QString valueFor(const QString &column, const QString &type)
{
    if (column.compare(QLatin1String("IDNum"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("'260301'");
    if (column.compare(QLatin1String("HospNum"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("'100201'");
    if (column.compare(QLatin1String("PatientType"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("'I'");
    // A deposit none of whose money stands in the stay's ledger: the allocation may go again.
    if (column.compare(QLatin1String("DepositID"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("2");
    const QString t = type.toUpper();
    if (t.startsWith(QLatin1String("INT")) || t == u"MONEY" || t == u"BIT" || t == u"REAL" || t.startsWith(QLatin1String("BIGINT")))
        return QStringLiteral("1");
    if (t.startsWith(QLatin1String("DATETIME")))
        return QStringLiteral("'2026-03-16 08:00:00'");
    return QStringLiteral("'1'");
}

// The statement that writes one row of the table, its number `number` (empty: the engine's).
QString rowOf(TestDatabase &db, const db::EmbeddedBackend::EngineNumber &n, const QString &number)
{
    const db::Recordset columns = embedded(db).run(QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?1, ?2)"),
                                                   {db::SqlValue::text(n.table), db::SqlValue::text(n.database)});
    const QString design = embedded(db)
                               .run(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ?1").arg(n.database),
                                    {db::SqlValue::text(n.table)})
                               .value(0)
                               .toString();
    QStringList names, values;
    for (int row = 0; row < columns.recordCount(); ++row) {
        const QString name = columns.valueAt(row, 0).toString();
        // A column the schema holds to a list of values takes the first of them.
        const auto listed = QRegularExpression(QStringLiteral("CHECK\\s*\\(\\s*%1\\s+IN\\s*\\(('[^']*')").arg(name)).match(design);
        QString value;
        if (name == n.column)
            value = number;
        else if (listed.hasMatch())
            value = listed.captured(1);
        else if ((columns.valueAt(row, 2).toInt() != 0 && columns.valueAt(row, 3).isNull())
                 || name.compare(QLatin1String("IDNum"), Qt::CaseInsensitive) == 0 || name.compare(QLatin1String("HospNum"), Qt::CaseInsensitive) == 0)
            value = valueFor(name, columns.valueAt(row, 1).toString());
        if (!value.isEmpty()) {
            names << name;
            values << value;
        }
    }
    return QStringLiteral("INSERT INTO %1..%2 (%3) VALUES (%4)").arg(n.database, n.table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

QString refusal(db::Connection &c, const QString &sql)
{
    try {
        c.execute(Statement(sql));
    } catch (const db::DbError &e) {
        return e.description();
    }
    return QStringLiteral("(taken)");
}

qint64 newest(db::Connection &c, const db::EmbeddedBackend::EngineNumber &n)
{
    return c.execute(Statement(QStringLiteral("SELECT isnull(max(%1), 0) AS n FROM %2..%3").arg(n.column, n.database, n.table))).value("n").toLongLong();
}

// The engine-numbered tables as the README lists them: "- `Database..table.column`", "(counted)"
// after the tables whose counter the schema keeps.
QStringList readmeList()
{
    const QString readme = testing_support::readText(QStringLiteral(SOURCE_FOLDER "/database/README.md"));
    const QRegularExpression section(QStringLiteral("^### The tables the engine numbers\\n(.*?)(?=^#|\\z)"),
                                     QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
    QStringList out;
    const QRegularExpression item(QStringLiteral("^- `(\\w+)\\.\\.(\\w+)\\.(\\w+)`( \\(counted\\))?"), QRegularExpression::MultilineOption);
    for (auto it = item.globalMatch(section.match(readme).captured(1)); it.hasNext();) {
        const auto m = it.next();
        out << m.captured(1) + u'.' + m.captured(2) + u'.' + m.captured(3) + (m.captured(4).isEmpty() ? QString() : QStringLiteral(" counted"));
    }
    return out;
}

TEST(EngineNumbers, EveryTableTheEngineNumbersRefusesAChosenOrChangedNumber)
{
    TestDatabase db{TestDatabase::Content::Demo};
    db::Connection &c = db.connection();
    const QList<db::EmbeddedBackend::EngineNumber> numbered = embedded(db).engineNumbers();
    QStringList found;
    for (const auto &n : numbered)
        found << n.database + u'.' + n.table + u'.' + n.column + (n.counted ? QStringLiteral(" counted") : QString());
    // The ledger, the discount's basis, the shares and the upgrade log among them, and keys that share
    // a name with another table's; a key declared to name another table's row is none.
    for (const char *expected : {"Billing.tbBillDailyBill.TransID counted", "Billing.tbBillDiscountBasis.BasisID counted",
                                 "Billing.tbBillHMOCharges.LineID", "Billing.tbBillUpgradeLog.LogID counted", "Billing.tbBillClearanceLog.LogID",
                                 "Billing.CardTransaction.TransID", "Billing.DoctorsLoyaltyTrans.TransID"})
        EXPECT_TRUE(found.contains(QLatin1String(expected))) << expected;
    for (const char *named : {"Billing.tbBillConsolidationLine.TransID", "Billing.tbBillDiscountBasisAccount.BasisID"})
        EXPECT_FALSE(found.contains(QLatin1String(named))) << named;
    EXPECT_EQ(readmeList(), found) << "database/README.md lists the tables the engine numbers as the code finds them";

    // The server's tables that these scripts make number their rows by identity.
    const QString serverBilling = testing_support::readText(testing_support::serverFolder() + QStringLiteral("/Billing.sql"))
                                  + testing_support::readText(testing_support::serverFolder() + QStringLiteral("/Patient_Data.sql"));

    for (const auto &n : numbered) {
        SCOPED_TRACE((n.database + u'.' + n.table).toStdString());
        const QString chosen = QStringLiteral("Cannot insert explicit value for identity column in table '%1' when IDENTITY_INSERT is set to OFF.").arg(n.table);
        const QString changed = QStringLiteral("Cannot update identity column '%1'.").arg(n.column);
        const QString removed = QStringLiteral("DELETE FROM %1..%2 WHERE %3 = %4").arg(n.database, n.table, n.column);
        // A row saved: its number is the next.
        const qint64 before = newest(c, n);
        ASSERT_EQ(refusal(c, rowOf(db, n, QString())), QStringLiteral("(taken)"));
        const qint64 saved = newest(c, n);
        EXPECT_EQ(saved, before + 1);
        c.execute(Statement(removed.arg(saved)));
        // A number chosen at the end of the range, beyond the next, negative, or none.
        for (const QString &number : {QStringLiteral("9223372036854775807"), QString::number(saved + 7), QStringLiteral("-1"),
                                      QStringLiteral("0")})
            EXPECT_EQ(refusal(c, rowOf(db, n, number)), chosen) << number.toStdString();
        if (n.counted) {
            // A number once given is never given again, nor the next one named.
            EXPECT_EQ(refusal(c, rowOf(db, n, QString::number(saved))), chosen);
            EXPECT_EQ(refusal(c, rowOf(db, n, QString::number(saved + 1))), chosen);
        }
        // Changed, by its name or the row's.
        ASSERT_EQ(refusal(c, rowOf(db, n, QString())), QStringLiteral("(taken)"));
        const qint64 next = newest(c, n);
        EXPECT_EQ(next, n.counted ? saved + 1 : saved);
        for (const QString &set : {QStringLiteral("%1 = %1 + 1000").arg(n.column), QStringLiteral("%1 = %1").arg(n.column),
                                   QStringLiteral("rowid = rowid + 1000")})
            EXPECT_EQ(refusal(c, QStringLiteral("UPDATE %1..%2 SET %3 WHERE %4 = %5").arg(n.database, n.table, set, n.column).arg(next)), changed)
                << set.toStdString();
        // The next save goes on from the next number.
        c.execute(Statement(removed.arg(next)));
        ASSERT_EQ(refusal(c, rowOf(db, n, QString())), QStringLiteral("(taken)"));
        EXPECT_EQ(newest(c, n), n.counted ? next + 1 : next);

        // On the server the column is an identity, which refuses both by itself.
        const QRegularExpression created(QStringLiteral("CREATE TABLE dbo\\.%1 \\((.*?)\\n    \\);").arg(n.table),
                                         QRegularExpression::DotMatchesEverythingOption);
        if (const auto m = created.match(serverBilling); m.hasMatch()) {
            EXPECT_TRUE(m.captured(1).contains(QRegularExpression(QStringLiteral("\\b%1\\s+INT IDENTITY\\(1, 1\\)").arg(n.column))))
                << "the server's " << n.table.toStdString() << " numbers its rows by identity";
        }
    }
}

} // namespace
