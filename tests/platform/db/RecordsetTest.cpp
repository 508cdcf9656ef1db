/*
 * Exercises db::Recordset, a result table filled through Recordset::Builder. Columns are declared
 * first, then each row gets one add call per column followed by endRow, and finish produces the
 * result. A result is read either through a cursor or by row and column position. The tests cover
 * cursor bounds at bof and eof, case-insensitive lookup by name, and conversion of cells to the
 * declared column type. They also cover the text() and money() views of each kind of cell,
 * local-time reading of stored date text across summer-time changes, and rows shared by copies
 * that outlive their source.
 */
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using db::Money;
using db::Recordset;

namespace {

Recordset sample()
{
    // Two rows over four column types. The first row holds ordinary values; the second holds empty
    // but non-null text, two nulls and a zero, so each accessor sees both a value and its absence.
    Recordset::Builder b;
    b.addColumn(QStringLiteral("HospNum"), Recordset::ColumnType::Natural);
    b.addColumn(QStringLiteral("Amount"), Recordset::ColumnType::Money);
    b.addColumn(QStringLiteral("AdmDate"), Recordset::ColumnType::DateTime);
    b.addColumn(QStringLiteral("Paid"), Recordset::ColumnType::Boolean);
    // Text with leading zeros in a Natural column stays text, so 000123 keeps its zeros.
    b.addText(QStringLiteral("000123"));
    b.addReal(1234.5678);
    b.addText(QStringLiteral("2026-03-04 13:05:06.500"));
    // An integer 1 under a Boolean column is later read back as a bool.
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
    // A new result starts on its first row, so eof is false while rows remain.
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.eof());
    rs.moveNext();
    rs.moveNext();
    // Two moves from the first of two rows step past the end; reading or moving further from there
    // throws.
    EXPECT_TRUE(rs.eof());
    EXPECT_THROW(rs.value(0), db::DbError);
    EXPECT_THROW(rs.moveNext(), db::DbError);
    rs.moveFirst();
    // Moving back from the first row lands on bof without throwing.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    rs.moveLast();
    // The last row's HospNum is empty text, and the lowercase name still finds the column.
    EXPECT_EQ(rs.text(QStringLiteral("hospnum")), QString());

    Recordset empty;
    // With no rows the cursor is at once before the first row and after the last.
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);

    // A copy shares rows but not the cursor.
    Recordset copy = rs;
    copy.moveFirst();
    // absolutePosition is zero-based. rs stays on row 1 after moveLast, while moveFirst moves only
    // the copy to 0.
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(copy.absolutePosition(), 0);
}

TEST(Recordset, ValuesAreTypedAndReadByNameInAnyCase)
{
    Recordset rs = sample();
    EXPECT_EQ(rs.fieldNames(), (QStringList{"HospNum", "Amount", "AdmDate", "Paid"}));
    EXPECT_EQ(rs.value(QStringLiteral("HOSPNUM")).toString(), QStringLiteral("000123"));
    // The real 1234.5678 added under a Money column reads as 12345678 units.
    EXPECT_EQ(rs.money(QStringLiteral("amount")).units(), 12345678);
    // Date text with milliseconds becomes a QDateTime that keeps the 500 ms.
    EXPECT_EQ(rs[QStringLiteral("admdate")].toDateTime(), QDateTime(QDate(2026, 3, 4), QTime(13, 5, 6, 500)));
    // The integer stored under a Boolean column comes back as a QVariant of type Bool.
    EXPECT_EQ(rs.value(QStringLiteral("Paid")).metaType().id(), QMetaType::Bool);
    EXPECT_TRUE(rs.value(QStringLiteral("Paid")).toBool());
    EXPECT_THROW(rs.value(QStringLiteral("NoSuchColumn")), db::DbError);

    rs.moveNext();
    // Null is not empty text.
    EXPECT_FALSE(rs.isNull(QStringLiteral("HospNum")));
    EXPECT_TRUE(rs.value(QStringLiteral("HospNum")).toString().isEmpty());
    // The null amount reads as an invalid QVariant, and the null date reads as a null QString
    // through text().
    EXPECT_TRUE(rs.isNull(QStringLiteral("Amount")));
    EXPECT_FALSE(rs.value(QStringLiteral("Amount")).isValid());
    EXPECT_EQ(rs.text(QStringLiteral("AdmDate")), QString());
    EXPECT_FALSE(rs.value(QStringLiteral("Paid")).toBool());
}

TEST(Recordset, StoredDateTimesReadAsLocalTimeOnDaysTheClocksChange)
{
    // A zone with summer time: the days the clocks change, the hours around the change, the days around them.
    const QByteArray zone = qgetenv("TZ");
    // Local time here follows New York rules whatever the machine's zone. On 9 March 2031 clocks
    // skip from 02:00 to 03:00, and on 2 November 2031 the hour after 01:00 occurs twice.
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
        // Ten characters means date-only text, expected to read as the start of that local day;
        // longer text is parsed to the second in local time.
        const QDateTime direct = text.size() == 10 ? QDate::fromString(text, Qt::ISODate).startOfDay()
                                                   : QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime read = rs.value(0).toDateTime();
        EXPECT_EQ(read, direct) << t;
        // Equal instants alone are not enough. Matching offsets and wall-clock text show the read
        // chose the same side of a change as Qt's own local parse.
        EXPECT_EQ(read.offsetFromUtc(), direct.offsetFromUtc()) << t;
        EXPECT_EQ(read.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), direct.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) << t;
        // stringAt takes a row index, here the cursor's zero-based position, and must match the
        // text Qt makes from the expected QDateTime.
        EXPECT_EQ(rs.stringAt(rs.absolutePosition(), 0), QVariant(direct).toString()) << t;
        rs.moveNext();
    }
    // TZ is restored, or removed if it was unset, so later tests do not run in this zone.
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}

TEST(Recordset, TextAndAmountReadByPositionOrNameAsTheValueGivesThem)
{
    // Every kind of cell under every column type: text() and money() by position and by name, and
    // stringAt() as the value's own text.
    struct Case {
        const char *what;
        Recordset::ColumnType type;
        std::function<void(Recordset::Builder &)> add;
        QString text;
        std::optional<std::int64_t> units;  // none: money() refuses the value
    };
    using T = Recordset::ColumnType;
    // Numbers read as text without trailing zeros, and dates under a DateTime column print as
    // month/day/year on a 12-hour clock. Impossible dates give empty text and zero units, as nulls
    // do. money() refuses words, empty text and readable dates, but reads bools as 1 or 0.
    const Case cases[] = {
        {"text", T::Natural, [](auto &b) { b.addText(QStringLiteral("000123")); }, QStringLiteral("000123"), 1230000},
        {"words", T::Natural, [](auto &b) { b.addText(QStringLiteral("Santos, Aiza")); }, QStringLiteral("Santos, Aiza"), std::nullopt},
        {"empty text", T::Natural, [](auto &b) { b.addText(QString()); }, QString(), std::nullopt},
        {"null", T::Natural, [](auto &b) { b.addNull(); }, QString(), 0},
        {"integer", T::Natural, [](auto &b) { b.addInteger(-42); }, QStringLiteral("-42"), -420000},
        {"real", T::Natural, [](auto &b) { b.addReal(0.1); }, QStringLiteral("0.1"), 1000},
        {"amount", T::Natural, [](auto &b) { b.addMoney(Money::fromUnits(52500)); }, QStringLiteral("5.25"), 52500},
        {"bool", T::Natural, [](auto &b) { b.addBool(true); }, QStringLiteral("true"), 10000},
        {"money real", T::Money, [](auto &b) { b.addReal(1234.5678); }, QStringLiteral("1234.5678"), 12345678},
        {"money integer", T::Money, [](auto &b) { b.addInteger(7); }, QStringLiteral("7"), 70000},
        {"money text", T::Money, [](auto &b) { b.addText(QStringLiteral("12.3400")); }, QStringLiteral("12.34"), 123400},
        {"money null", T::Money, [](auto &b) { b.addNull(); }, QString(), 0},
        {"date text", T::DateTime, [](auto &b) { b.addText(QStringLiteral("2026-03-04 13:05:06")); },
         QStringLiteral("3/4/2026 1:05:06 PM"), std::nullopt},
        {"date only", T::DateTime, [](auto &b) { b.addText(QStringLiteral("2026-03-04")); }, QStringLiteral("3/4/2026 12:00:00 AM"), std::nullopt},
        {"date with milliseconds", T::DateTime, [](auto &b) { b.addText(QStringLiteral("2026-12-31T23:59:59.5")); },
         QStringLiteral("12/31/2026 11:59:59 PM"), std::nullopt},
        {"date of a year before 1000", T::DateTime, [](auto &b) { b.addText(QStringLiteral("0999-01-02 03:04")); },
         QStringLiteral("1/2/0999 3:04:00 AM"), std::nullopt},
        {"date damaged", T::DateTime, [](auto &b) { b.addText(QStringLiteral("2026-02-30 08:00:00")); }, QString(), 0},
        {"date not a date", T::DateTime, [](auto &b) { b.addText(QStringLiteral("later")); }, QStringLiteral("later"), std::nullopt},
        {"date integer", T::DateTime, [](auto &b) { b.addInteger(3); }, QStringLiteral("3"), 30000},
        {"bit integer", T::Boolean, [](auto &b) { b.addInteger(1); }, QStringLiteral("true"), 10000},
        {"bit real", T::Boolean, [](auto &b) { b.addReal(0); }, QStringLiteral("false"), 0},
        {"bit text", T::Boolean, [](auto &b) { b.addText(QStringLiteral("False")); }, QStringLiteral("false"), 0},
    };
    for (const Case &c : cases) {
        Recordset::Builder b;
        // A Natural column placed first puts the tested one at index 1, so lookup by position and
        // by name must both get past another column.
        b.addColumn(QStringLiteral("Before"), T::Natural);
        b.addColumn(QStringLiteral("Shown"), c.type);
        b.addInteger(1);
        c.add(b);
        b.endRow();
        Recordset rs = b.finish();
        EXPECT_EQ(rs.text(1), c.text) << c.what;
        EXPECT_EQ(rs.text(QStringLiteral("shown")), c.text) << c.what;
        // stringAt is compared with the cell's own QVariant text rather than with text().
        EXPECT_EQ(rs.stringAt(0, 1), rs.valueAt(0, 1).toString()) << c.what;
        if (c.units) {
            EXPECT_EQ(rs.money(1).units(), *c.units) << c.what;
            EXPECT_EQ(rs.money(QStringLiteral("Shown")).units(), *c.units) << c.what;
        } else {
            EXPECT_THROW(rs.money(1), db::DbError) << c.what;
        }
    }
    Recordset rs = sample();
    // Four columns give indexes 0 to 3, so 4 and -1 both throw.
    EXPECT_THROW(rs.text(4), db::DbError);
    EXPECT_THROW(rs.money(-1), db::DbError);
    rs.moveLast();
    // Past the last row the cursor is at eof, where text() throws just as value() does.
    rs.moveNext();
    EXPECT_THROW(rs.text(0), db::DbError);
}

namespace {

// A result of many rows, a long text every few thousand among short ones.
Recordset numbered(int rows, int seed)
{
    Recordset::Builder b;
    b.addColumn(QStringLiteral("n"), Recordset::ColumnType::Natural);
    b.addColumn(QStringLiteral("t"), Recordset::ColumnType::Natural);
    for (int r = 0; r < rows; ++r) {
        b.addInteger(seed + r);
        // Rows whose index is a multiple of 4999 get 70,000 copies of one letter. For 300,000 rows
        // that is rows 0, 4999, … 299940: 61 long texts, about 4.3 MB.
        const QByteArray text = r % 4999 == 0 ? QByteArray(70000, char('a' + r % 26)) : QByteArray::number(seed * 7 + r);
        // Text is passed as a byte pointer and a length, the other addText overload.
        b.addText(text.constData(), int(text.size()));
        b.endRow();
    }
    return b.finish();
}

::testing::AssertionResult holdsItsNumbers(const Recordset &rs, int rows, int seed)
{
    if (rs.recordCount() != rows)
        return ::testing::AssertionFailure() << rs.recordCount() << " rows";
    for (int r = 0; r < rows; ++r) {
        // valueAt reads by row and column without moving the cursor, so a const result can be
        // checked.
        const QString text = rs.valueAt(r, 1).toString();
        const bool long_ = r % 4999 == 0;
        // The first mismatched row and the result's seed go into the failure message.
        if (rs.valueAt(r, 0).toLongLong() != seed + r
            || (long_ ? text != QString(70000, QChar(u'a' + r % 26)) : text != QString::number(seed * 7 + r)))
            return ::testing::AssertionFailure() << "row " << r << " of result " << seed;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Results of some megabytes: every value reads back, and a result made after another one is gone
// (reusing its storage) leaves a result still held as it was.
TEST(Recordset, LargeResultsKeepEveryValueWhileTheStorageOfOnesGoneIsReused)
{
    constexpr int kRows = 300000;
    const Recordset kept = numbered(kRows, 1);
    {
        // gone is built and checked while kept is alive, then destroyed at the end of this scope.
        const Recordset gone = numbered(kRows, 2);
        EXPECT_TRUE(holdsItsNumbers(gone, kRows, 2));
    }
    // later is built only after gone is destroyed, so reuse of gone's storage must leave kept's
    // values untouched.
    const Recordset later = numbered(kRows, 3);
    EXPECT_TRUE(holdsItsNumbers(kept, kRows, 1));
    EXPECT_TRUE(holdsItsNumbers(later, kRows, 3));
    // A copy shares the rows and outlives the result it was made from.
    Recordset copy;
    {
        const Recordset original = numbered(1000, 4);
        // Assignment makes copy share original's rows. original is then destroyed, and copy must
        // still read all 1000 rows.
        copy = original;
    }
    EXPECT_TRUE(holdsItsNumbers(copy, 1000, 4));
}
