// Every statement the program sends through the connection runs on the server too: its text uses
// only T-SQL the embedded adapter translates, never SQLite's own words.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Words and operators only SQLite knows (the server spells them IsNull, TOP, +, ...).
const QRegularExpression kSqliteOnly(
    QStringLiteral("\\b(ifnull|group_concat|strftime|julianday|printf|instr|substr|glob|limit|autoincrement|pragma|"
                   "last_insert_rowid|typeof|tsql_\\w+|replace\\s+into|insert\\s+or|on\\s+conflict)\\b|\\|\\|"),
    QRegularExpression::CaseInsensitiveOption);

// The text of each statement built in a source file: the string literals (plain or QStringLiteral)
// that follow "Statement(", joined as the compiler joins them.
QList<QPair<int, QString>> statementTexts(const QString &source)
{
    static const QRegularExpression start(QStringLiteral("\\bStatement\\("));
    static const QRegularExpression literal(QStringLiteral("\\G\\s*(?:QStringLiteral\\(\\s*)?\"((?:[^\"\\\\]|\\\\.)*)\"\\s*\\)?"));
    QList<QPair<int, QString>> texts;
    for (auto it = start.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text;
        qsizetype at = m.capturedEnd();
        for (QRegularExpressionMatch part = literal.match(source, at); part.hasMatch(); part = literal.match(source, at)) {
            text += part.captured(1);
            at = part.capturedEnd();
        }
        if (!text.isEmpty())
            texts.append({int(source.left(m.capturedStart()).count(u'\n')) + 1, text});
    }
    return texts;
}

TEST(StatementPortability, NoStatementSentThroughTheConnectionUsesSqliteWords)
{
    // The engine itself (src/platform/db) speaks SQLite to SQLite; everything else goes through the
    // connection.
    const QString src = QStringLiteral(SOURCE_FOLDER "/src");
    int scanned = 0;
    QStringList offenders;
    for (QDirIterator files(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        if (path.contains(QLatin1String("/src/platform/db/")))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const auto &[line, text] : statementTexts(QString::fromUtf8(file.readAll()))) {
            ++scanned;
            const QRegularExpressionMatch word = kSqliteOnly.match(text);
            if (word.hasMatch())
                offenders << QStringLiteral("%1:%2: \"%3\" in %4").arg(path.mid(src.size() + 1)).arg(line).arg(word.captured(0), text);
        }
    }
    // The scan found the program's statements at all.
    EXPECT_GT(scanned, 200);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

TEST(StatementPortability, TheScanReadsJoinedLiteralsAndFindsSqliteWords)
{
    const auto texts = statementTexts(QStringLiteral("x;\n db::Statement(\"select ifnull(a, 0)\"\n \" from t\").arg(1);\n"
                                                     "db::Statement(QStringLiteral(\"select a || b from t\"));\n"
                                                     "db::Statement(QStringLiteral(\"select IsNull(a, 0) from t\"));"));
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0].first, 2);
    EXPECT_EQ(texts[0].second, QStringLiteral("select ifnull(a, 0) from t"));
    EXPECT_TRUE(kSqliteOnly.match(texts[0].second).hasMatch());
    EXPECT_TRUE(kSqliteOnly.match(texts[1].second).hasMatch());
    EXPECT_FALSE(kSqliteOnly.match(texts[2].second).hasMatch());
}

} // namespace
