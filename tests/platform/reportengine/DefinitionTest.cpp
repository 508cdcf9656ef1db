/*
 * Tests of parseDefinition, which turns report definition text into a definition object or throws
 * ReportError. One test reads the full example out of the README and checks its parts. Others
 * check that parameter references in SQL become bound placeholders, that each malformed input
 * yields a message naming the file, line and fault, and how continued text lines and doubled
 * braces read. The helper errorOf turns a parse into its error text, so the table of bad inputs
 * only needs to compare substrings.
 */
#include "platform/reportengine/ReportDefinition.h"
#include "platform/reportengine/ReportError.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace reportengine;

namespace {

// Parses under the fixed name "Bad.rpt", so expected messages can include "Bad.rpt, line N". A
// parse that succeeds returns "(no error)", which contains none of the expected texts, so that
// case fails.
QString errorOf(const QString &text)
{
    try {
        parseDefinition(text, QStringLiteral("Bad.rpt"));
    } catch (const ReportError &e) {
        return e.description();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST(ReportDefinition, TheDocumentedExampleReads)
{
    // REPORTENGINE_README must expand to a string literal, since QStringLiteral wraps it; if the
    // file cannot be opened the test stops here.
    QFile readme(QStringLiteral(REPORTENGINE_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const int start = int(text.indexOf(QStringLiteral("## Full example")));
    ASSERT_GE(start, 0);
    // The example is the first fenced block after the "## Full example" heading. The +4 skips the
    // opening "```\n", and close finds the newline before the closing fence. Taking close - open +
    // 1 characters keeps that newline, so the last definition line ends like the others: with open
    // 100 and close 150, mid(100, 51) ends on the '\n' at 150.
    const int open = int(text.indexOf(QStringLiteral("```\n"), start)) + 4;
    const int close = int(text.indexOf(QStringLiteral("\n```"), open));
    const auto def = parseDefinition(text.mid(open, close - open + 1), QStringLiteral("Example.rpt"));
    EXPECT_EQ(def->title, QStringLiteral("Patient Ledger"));
    EXPECT_EQ(def->parameters.size(), 4);
    EXPECT_EQ(def->columns.size(), 3);
    ASSERT_EQ(def->subreports.size(), 2);
    EXPECT_EQ(def->subreports[0]->dataSets[0].statements.size(), 3);
}

TEST(ReportDefinition, ValuesInStatementsBecomeBoundPlaceholdersOutsideQuotesAndComments)
{
    // A lone ';' line ends the first statement. Bindings hold parameter indexes in placeholder
    // order: B is index 1. '{? A }' with inner spaces and '{?b}' in lower case both bind, to A and
    // B.
    const auto def = parseDefinition(QStringLiteral(
        "[parameters]\nA text\nB number\n"
        "[data]\n"
        "delete from t where x = {?B} -- {?A} stays in the comment\n;\n"
        "select '{?A}' as Literal, [{?A}] as Bracketed, a from t\n"
        " where a = {? A } and b = {?b} /* ; not a separator */ and c = 'x;y'\n"),
        QStringLiteral("Sql.rpt"));
    const DataSet &set = def->dataSets[0];
    ASSERT_EQ(set.statements.size(), 2);
    // trimmed() because the separator line leaves whitespace around the statement text. The {?A}
    // after '--' is comment text and gets no binding.
    EXPECT_EQ(set.statements[0].sql.trimmed(), QStringLiteral("delete from t where x = ? -- {?A} stays in the comment"));
    EXPECT_EQ(set.statements[0].bindings, QVector<int>({1}));
    // A reference inside quotes or square brackets is left as written. The ';' inside the block
    // comment and inside 'x;y' does not split the statement, so there are two statements, not
    // four.
    EXPECT_TRUE(set.statements[1].sql.contains(QStringLiteral("select '{?A}' as Literal, [{?A}] as Bracketed")));
    EXPECT_TRUE(set.statements[1].sql.contains(QStringLiteral("where a = ? and b = ? /* ; not a separator */ and c = 'x;y'")));
    EXPECT_EQ(set.statements[1].bindings, QVector<int>({0, 1}));
}

TEST(ReportDefinition, MalformedFilesNameTheFileTheLineAndTheFault)
{
    struct Case {
        const char *text;
        const char *expected;
    };
    const Case cases[] = {
        {"stray secret line\n", "Bad.rpt, line 1: text outside a section"},
        {"[report]\ncolour: red\n", "Bad.rpt, line 2: unknown report setting 'colour'"},
        {"[reprot]\n", "Bad.rpt, line 1: unknown section '[reprot]'"},
        {"[parameters]\nA text\nA number\n", "line 3: parameter field 'A' appears twice"},
        {"[parameters]\nA currency\n", "line 2: unknown field type 'currency'"},
        {"[data]\nselect a from t\n[columns]\na widht=3\n", "line 4: unknown column option 'widht=3'"},
        {"[data]\nselect a, b from t\n[columns]\na once=b\n", "line 4: once names what a sum counts once: the column needs sum too"},
        {"[data]\nselect a from t where a = ?\n", "line 2: a bare '?'"},
        {"[data]\nselect a from t\n\nwhere b = {?Missing}\n", "line 4: '{?Missing}' names no parameter field of Bad.rpt"},
        {"[data]\nselect a from t where b = '{?x}\n", "unterminated quote"},
        {"[report-header]\ntext: Hello {?Who}\n", "line 2: '{?Who}' names no parameter field"},
        {"[report-header]\nrow: left | right\n", "line 2: a row has three parts"},
        {"[report-header]\ntext: {Unclosed\n", "line 2: a '{' without its '}'"},
        {"[report-header]\ntext: {#Today}\n", "unknown report value '{#Today}'"},
        {"[report-header]\nsubreport: Missing\n", "line 2: there is no [subreport Missing]"},
        {"[report-header]\nblink: x\n", "line 2: unknown line 'blink'"},
        {"[report-header]\ntext: a\n[report-header]\n", "line 3: section [report-header] appears twice"},
        {"[columns]\na\n", "columns and groups need a [data] section"},
        {"[subreport S]\n[page-header]\n", "line 2: section [page-header] is not allowed in a subreport"},
        {"[report]\nmargins: 10 10\n", "line 2: margins are four millimetre figures"},
        {"[parameters]\nA date\nB text\n[data]\nselect a from t\n[steps]\ndays: A B\n", "line 7: 'B' is no date parameter field"},
        {"[parameters]\nA date\nB date\n[data]\nselect a from t\n[steps]\ndays: A B\n", "line 6: [steps] needs 'days:' or 'keys:', 'order:'"},
        {"[parameters]\nA text\nB text\n[data]\nselect a from t\n[steps]\nkeys: A B by 0 of select k from t\n", "line 7: 'keys' is written"},
        {"[parameters]\nA date\nB date\n[data]\nselect a from t\n[steps]\norder: a down\n", "line 7: 'order' lists result columns"},
        {"[steps]\nweeks: A B\n", "line 2: unknown line in [steps]"},
        {"[parameters]\nA date\nB date\n[data]\nselect a from t\n[steps]\ndays: A B\ngather: T\n", "line 8: 'gather' names a temporary table"},
        {"[parameters]\nA date\nB date\n[data]\nselect a from t\n[steps]\ndays: A B\norder: a\ngather: #T\n", "line 6: [steps] needs"},
        // The last statement reads the gathered rows; a step writes them.
        {"[parameters]\nA date\nB date\n[data]\ncreate table #T (a int);\nselect a from #T\n[steps]\ndays: A B\ngather: #T\n",
         "line 7: 'gather: #T' needs statements 'insert into #T ...'"},
        {"[parameters]\nA date\nB date\n[data]\ncreate table #T (a int);\ninsert into #T select a from t\n[steps]\ndays: A B\ngather: #T\n",
         "line 7: 'gather: #T' needs statements"},
        {"[parameters]\nA date\nB date\n[data]\ncreate table #T (a varchar({?A}));\ninsert into #T select a from t;\nselect a from #T\n[steps]\ndays: A B\ngather: #T\n",
         "line 8: the statement that creates #T takes no value"},
    };
    // On a failure the input and the message actually produced are printed next to each other.
    for (const Case &c : cases)
        EXPECT_TRUE(errorOf(QString::fromUtf8(c.text)).contains(QString::fromUtf8(c.expected)))
            << c.text << " -> " << errorOf(QString::fromUtf8(c.text)).toStdString();
    // A stray line is placed, not shown.
    EXPECT_FALSE(errorOf(QStringLiteral("stray secret line\n")).contains(QStringLiteral("secret")));
}

TEST(ReportDefinition, TextLinesContinueAndBracesEscape)
{
    // Lines that begin with spaces or a tab continue the text line above and are joined to it by
    // one space. "{{" and "}}" give literal braces. {?Name:x} becomes a field segment with the
    // name Name and the format x. In the row line, "\|" is a literal bar, and the empty middle
    // part still counts as one of the three parts.
    const auto def = parseDefinition(QStringLiteral(
        "[parameters]\nName text\n"
        "[report-header]\n"
        "text bold center: Dear {?Name:x},\n"
        "   the {{ward}} is\n"
        "\tready.\n"
        "row: a \\| b | | c\n"),
        QStringLiteral("Letter.rpt"));
    // The text line and its two continuations form one band line; the row is the second.
    ASSERT_EQ(def->reportHeader.size(), 2);
    const BandLine &t = def->reportHeader[0];
    EXPECT_TRUE(t.style.bold);
    EXPECT_EQ(t.alignment, Qt::AlignHCenter);
    QString literal;
    // Flattens the template, writing each field segment as <name|format>, so one string comparison
    // checks both kinds of segment.
    for (const auto &s : t.text.segments)
        literal += s.kind == TextTemplate::Segment::Kind::Literal ? s.text : QStringLiteral("<%1|%2>").arg(s.text, s.format);
    EXPECT_EQ(literal, QStringLiteral("Dear <Name|x>, the {ward} is ready."));
    EXPECT_EQ(def->reportHeader[1].left.segments[0].text, QStringLiteral("a | b"));
}
