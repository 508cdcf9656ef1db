#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

using db::Money;
using db::Recordset;

namespace {

Recordset sample()
{
    Recordset::Builder b;
    b.addColumn(QStringLiteral("HospNum"), Recordset::ColumnType::Natural);
    b.addColumn(QStringLiteral("Amount"), Recordset::ColumnType::Money);
    b.addColumn(QStringLiteral("AdmDate"), Recordset::ColumnType::DateTime);
    b.addColumn(QStringLiteral("Paid"), Recordset::ColumnType::Boolean);
    b.addText(QStringLiteral("000123"));
    b.addReal(1234.5678);
    b.addText(QStringLiteral("2026-03-04 13:05:06.500"));
    b.addInteger(1);
    b.endRow();
    b.addText(QString());
    b.addNull();
    b.addNull();
    b.addInteger(0);
    b.endRow();
    return b.finish();
}

} // namespace

TEST(Recordset, CursorMovesLikeAClientSideCursor)
{
    Recordset rs = sample();
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.eof());
    rs.moveNext();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value(0), db::DbError);
    EXPECT_THROW(rs.moveNext(), db::DbError);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.moveLast();
    EXPECT_EQ(rs.text(QStringLiteral("hospnum")), QString());

    Recordset empty;
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);

    // A copy shares rows but not the cursor.
    Recordset copy = rs;
    copy.moveFirst();
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(copy.absolutePosition(), 0);
}

TEST(Recordset, ValuesAreTypedAndReadByNameInAnyCase)
{
    Recordset rs = sample();
    EXPECT_EQ(rs.fieldNames(), (QStringList{"HospNum", "Amount", "AdmDate", "Paid"}));
    EXPECT_EQ(rs.value(QStringLiteral("HOSPNUM")).toString(), QStringLiteral("000123"));
    EXPECT_EQ(rs.money(QStringLiteral("amount")).units(), 12345678);
    EXPECT_EQ(rs[QStringLiteral("admdate")].toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(13, 5, 6, 500)));
    EXPECT_EQ(rs.value(QStringLiteral("Paid")).metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(rs.value(QStringLiteral("Paid")).toBool());
    EXPECT_THROW(rs.value(QStringLiteral("NoSuchColumn")), db::DbError);

    rs.moveNext();
    // Null is not empty text.
    EXPECT_FALSE(rs.isNull(QStringLiteral("HospNum")));
    EXPECT_TRUE(rs.value(QStringLiteral("HospNum")).toString().isEmpty());
    EXPECT_TRUE(rs.isNull(QStringLiteral("Amount")));
    EXPECT_FALSE(rs.value(QStringLiteral("Amount")).isValid());
    EXPECT_EQ(rs.text(QStringLiteral("AdmDate")), QString());
    EXPECT_FALSE(rs.value(QStringLiteral("Paid")).toBool());
}

TEST(Recordset, StoredDateTimesReadAsLocalTimeOnDaysTheClocksChange)
{
    // A zone with summer time: the days the clocks change, the hours around the change, the days around them.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    const char *texts[] = {"2031-03-08 12:00:00", "2031-03-09 01:30:00", "2031-03-09 03:30:00", "2031-03-09 23:59:59",
                           "2031-03-10 00:00:00", "2031-11-02 00:30:00", "2031-11-02 01:30:00", "2031-11-02 12:00:00",
                           "2031-11-03 08:00:00", "2031-07-04"};
    Recordset::Builder b;
    b.addColumn(QStringLiteral("TransDate"), Recordset::ColumnType::DateTime);
    for (const char *t : texts) {
        b.addText(QString::fromLatin1(t));
        b.endRow();
    }
    Recordset rs = b.finish();
    for (const char *t : texts) {
        const QString text = QString::fromLatin1(t);
        const QDateTime direct = text.size() == 10 ? QDate::fromString(text, Qt::ISODate).startOfDay()
                                                   : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime read = rs.value(0).toDateTime();
        EXPECT_EQ(read, direct) << t;
        EXPECT_EQ(read.offsetFromUtc(), direct.offsetFromUtc()) << t;
        EXPECT_EQ(read.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), direct.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) << t;
        rs.moveNext();
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}
