#include "database/ReportStatements.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

// What every report definition's statements may do with the ledger: a line's kind comes from
// vwBillLineKinds (or a view built on it), never from the definition's own reading of the debit/credit
// flag or the ledger group, money is never divided as whole numbers (the embedded engine divides
// two integers as integers, and a whole-peso amount is stored as one), and a report's own table
// compares its texts as the database does.

namespace {

// Every definition in the report folder: its file's name and its text.
QVector<std::pair<QString, QString>> definitions()
{
    QVector<std::pair<QString, QString>> read;
    for (QDirIterator files(QStringLiteral(REPORTS_FOLDER), {QStringLiteral("*.rpt"), QStringLiteral("*.RPT")}, QDir::Files); files.hasNext();) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        read.push_back({QFileInfo(path).fileName(), QString::fromUtf8(file.readAll())});
    }
    return read;
}

// The statement without its comments; quoted texts kept.
QString withoutComments(const QString &sql)
{
    QString out;
    for (int i = 0; i < sql.size(); ++i) {
        if (sql[i] == u'\'') {
            const int end = sql.indexOf(u'\'', i + 1);
            const int stop = end < 0 ? int(sql.size()) : end + 1;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const int end = sql.indexOf(u'\n', i);
            i = end < 0 ? int(sql.size()) : end;
            out += u'\n';
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? int(sql.size()) : end + 1;
            out += u' ';
        } else {
            out += sql[i];
        }
    }
    return out;
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'@' || c == u'?' || c == u'#'; }

// The operand left of the division at `at`: back to the start of its term (an opening bracket, a
// comma, a sign or a comparison, a keyword that starts an expression), a whole CASE taken as one.
QString leftOperand(const QString &sql, int at)
{
    static const QStringList stops{QStringLiteral("then"), QStringLiteral("else"), QStringLiteral("when"), QStringLiteral("select"),
                                   QStringLiteral("and"), QStringLiteral("or"), QStringLiteral("return"), QStringLiteral("by")};
    int depth = 0, cases = 0, i = at - 1;
    for (; i >= 0; --i) {
        const QChar c = sql[i];
        if (c == u')') {
            ++depth;
        } else if (c == u'(') {
            if (depth == 0)
                break;
            --depth;
        } else if (depth == 0 && (c == u',' || c == u'+' || c == u'-' || c == u'=' || c == u'<' || c == u'>')) {
            break;
        } else if (depth == 0 && isWordChar(c) && (i == 0 || !isWordChar(sql[i - 1]))) {
            int end = i;
            while (end < sql.size() && isWordChar(sql[end]))
                ++end;
            const QString word = sql.mid(i, end - i).toLower();
            if (word == QLatin1String("end"))
                ++cases;
            else if (word == QLatin1String("case") && cases > 0)
                --cases;
            else if (cases == 0 && stops.contains(word)) {
                i = end - 1;
                break;
            }
        }
    }
    return sql.mid(i + 1, at - i - 1);
}

// The operand right of the division at `at`: a bracket, a call, a name or a number.
QString rightOperand(const QString &sql, int at)
{
    int i = at + 1;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    const int start = i;
    while (i < sql.size() && isWordChar(sql[i]))
        ++i;
    if (i < sql.size() && sql[i] == u'(') {
        int depth = 0;
        for (; i < sql.size(); ++i) {
            if (sql[i] == u'(')
                ++depth;
            else if (sql[i] == u')' && --depth == 0) {
                ++i;
                break;
            }
        }
    }
    return sql.mid(start, i - start);
}

// What is wrong with one statement's reading of the ledger or its divisions.
QStringList faultsOf(const QString &statement)
{
    static const QRegularExpression ledger(QStringLiteral("\\btbBillDailyBill\\b(?:\\s+(?:as\\s+)?([A-Za-z_]\\w*))?"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression keyword(
        QStringLiteral("^(on|where|inner|left|right|join|cross|group|order|union|with|having|set|values)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression drCr(QStringLiteral("\\bDrCr\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression group(QStringLiteral("(\\w+\\.)?\\bLgrp\\b(\\s*=\\s*'[HF]')?"), QRegularExpression::CaseInsensitiveOption);
    // A division is exact where an operand is a decimal (a factor 1.0, a divisor 60.0, a cast to a
    // decimal type) or where it says it divides whole units (a cast to an integer type, its rounding
    // worked by the statement).
    static const QRegularExpression exact(QStringLiteral("\\d\\.\\d|\\bas\\s+(decimal|numeric|float|real|money|bigint|int)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString sql = withoutComments(statement);
    QStringList faults;
    if (sql.contains(drCr))
        faults << QStringLiteral("reads the debit/credit flag (DrCr) instead of the line's kind");
    QStringList ledgerNames;
    bool readsLedger = false;
    for (auto it = ledger.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        readsLedger = true;
        if (!m.captured(1).isEmpty() && !keyword.match(m.captured(1)).hasMatch())
            ledgerNames << m.captured(1).toLower() + QLatin1Char('.');
    }
    for (auto it = group.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString qualifier = m.captured(1).toLower();
        if (ledgerNames.contains(qualifier) || (qualifier.isEmpty() && readsLedger))
            faults << QStringLiteral("reads the ledger group (Lgrp) of the ledger itself");
        else if (m.captured(2).isEmpty())
            faults << QStringLiteral("classes lines by the ledger group (Lgrp) beyond telling a hospital sale from a doctor's");
    }
    // A report's own table sorts and groups its texts under the database's collation on the server
    // too, not the server's default.
    static const QRegularExpression workTable(QStringLiteral("\\bcreate\\s+table\\s+(#\\w+)\\s*\\((.*?)\\)\\s*(?:;|$)"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression textColumn(QStringLiteral("(\\w+)\\s+n?(?:var)?char\\s*\\(\\s*\\d+\\s*\\)(?!\\s*collate\\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (const auto table = workTable.match(sql); table.hasMatch())
        for (auto it = textColumn.globalMatch(table.captured(2)); it.hasNext();)
            faults << QStringLiteral("declares %1.%2 without the database's collation").arg(table.captured(1), it.next().captured(1));
    for (int at = sql.indexOf(u'/'); at >= 0; at = sql.indexOf(u'/', at + 1)) {
        if (sql.lastIndexOf(u'\'', at) >= 0 && sql.left(at).count(u'\'') % 2 == 1)
            continue;  // inside a quoted text
        const QString left = leftOperand(sql, at), right = rightOperand(sql, at);
        if (!left.contains(exact) && !right.contains(exact))
            faults << QStringLiteral("divides %1 by %2 as the embedded engine divides whole numbers").arg(left.simplified(), right.simplified());
    }
    return faults;
}

} // namespace

TEST(DefinitionReading, NoDefinitionClassesLedgerLinesItselfOrDividesWholeNumbers)
{
    int scanned = 0;
    QStringList offenders;
    for (const auto &[name, definition] : definitions()) {
        for (const auto &[line, text] : testing_support::reportStatements(definition)) {
            ++scanned;
            for (const QString &fault : faultsOf(text))
                offenders << QStringLiteral("%1:%2: %3").arg(name).arg(line).arg(fault);
        }
    }
    EXPECT_GT(scanned, 200);  // the reading found the definitions' statements at all
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// The reading finds what it is meant to, and lets pass what reads the kinds.
TEST(DefinitionReading, TheReadingFindsOwnClassingAndWholeNumberDivisions)
{
    const struct {
        const char *sql;
        const char *fault;  // a part of the fault found, or "" for none
    } cases[] = {
        {"select case when L.DrCr = 'C' or L.Lgrp = 'S' then 0 else L.Amount end from Billing..tbBillDailyBill L", "DrCr"},
        {"select sum(Amount) from Billing..tbBillDailyBill where Lgrp = 'H'", "of the ledger itself"},
        {"select sum(B.Amount) from Billing..tbBillDailyBill as B where B.Lgrp = 'F'", "of the ledger itself"},
        {"select sum(K.Amount) from Billing..vwBillLineKinds K where K.Kind = 'Sale' and K.Lgrp = 'S'", "beyond telling"},
        {"select sum(K.Amount) from Billing..vwBillLineKinds K where K.Kind = 'Sale' and K.Lgrp = 'H'", ""},
        {"select B.RequestDocID from Billing..tbBillDailyBill B join Billing..vwBillLineKinds K on K.TransID = B.TransID "
         "where K.Kind = 'Sale' and K.Lgrp = 'H'",
         ""},
        {"select round(case when T.Charges = 0 then 0 else T.Credits * C.Amount / T.Charges end, 2) from T, C", "divides T.Credits * C.Amount by T.Charges"},
        {"select sum(A.Amount) / count(*) from A", "divides sum(A.Amount) by count(*)"},
        {"select round(T.Credits * 1.0 * C.Amount / T.Charges, 2) from T, C", ""},
        {"select DateDiff(minute, N.NoticeDate, P.BillingDate) / 60.0 from N, P", ""},
        {"select cast(round(K * 100, 0) as bigint) * A / S from T", ""},
        {"select 'a/b' as Caption, X from T -- a / b\n", ""},
        {"create table #Lines (Code varchar(5) collate database_default, Name varchar(60), Amount money)", "#Lines.Name without"},
        {"create table #Lines (Code varchar(5) collate database_default, Units int)", ""},
    };
    for (const auto &c : cases) {
        const QString faults = faultsOf(QString::fromLatin1(c.sql)).join(QLatin1Char('|'));
        if (*c.fault)
            EXPECT_TRUE(faults.contains(QLatin1String(c.fault))) << c.sql << " -> " << faults.toStdString();
        else
            EXPECT_TRUE(faults.isEmpty()) << c.sql << " -> " << faults.toStdString();
    }
}

namespace {

// A definition's parts (the main report, then each subreport), each the text of its sections.
QStringList reportParts(const QString &definition)
{
    static const QRegularExpression subreport(QStringLiteral("^\\[subreport [^\\]]+\\]\\s*$"), QRegularExpression::MultilineOption);
    QStringList parts;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator m = subreport.globalMatch(definition); m.hasNext();) {
        const qsizetype at = m.next().capturedStart();
        parts << definition.mid(from, at - from);
        from = at;
    }
    parts << definition.mid(from);
    return parts;
}

// What a part of one stay reads of the revenue codes as they stand now, where its data compares a
// stay's number with one of its fields; nothing for a part of many stays.
QStringList codesAsTheyStand(const QString &part)
{
    static const QRegularExpression oneStay(QStringLiteral("\\bIDNum\\s*=\\s*\\{\\?\\w+\\}"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression codeTable(QStringLiteral("\\btbCoRevenueCode\\b"), QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    bool ofOneStay = false;
    for (const auto &[line, text] : testing_support::reportStatements(part, QStringLiteral("{?\\1}"))) {
        const QString sql = withoutComments(text);
        ofOneStay = ofOneStay || oneStay.match(sql).hasMatch();
        if (codeTable.match(sql).hasMatch())
            statements << QString::number(line);
    }
    return ofOneStay ? statements : QStringList();
}

} // namespace

// A paper of one stay names its departments as the stay's close kept them (fn_StayRevenueCodes), so a
// code renamed for the open bills leaves a closed bill's papers as they printed; a report of many
// stays (a period's) names the codes as they stand.
TEST(DefinitionReading, NoPaperOfOneStayReadsTheCodesAsTheyStandNow)
{
    QStringList offenders;
    int kept = 0;
    for (const auto &[name, text] : definitions()) {
        kept += text.contains(QLatin1String("fn_StayRevenueCodes")) ? 1 : 0;
        for (const QString &part : reportParts(text))
            for (const QString &line : codesAsTheyStand(part))
                offenders << QStringLiteral("%1, statement at line %2 of its part").arg(name, line);
    }
    EXPECT_GT(kept, 20);  // the papers of one stay were found at all
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();

    // The reading tells the two apart.
    const QString stay = QStringLiteral("[parameters]\nIDNum text\n[data]\nselect R.Revenue from Billing..vwBillLineKinds L\n"
                                        "  left join Build_File..tbCoRevenueCode R on R.RevenueID = L.RevenueID\n where L.IDNum = {?IDNum}\n");
    EXPECT_FALSE(codesAsTheyStand(stay).isEmpty());
    EXPECT_TRUE(codesAsTheyStand(QString(stay).replace(QLatin1String("Build_File..tbCoRevenueCode"),
                                                       QLatin1String("Billing.dbo.fn_StayRevenueCodes({?IDNum})"))).isEmpty());
    EXPECT_TRUE(codesAsTheyStand(QString(stay).replace(QLatin1String("L.IDNum = {?IDNum}"), QLatin1String("L.TransDate >= {?IDNum}"))).isEmpty());
    EXPECT_EQ(reportParts(stay + QStringLiteral("[subreport Fees]\n") + stay).size(), 2);
}

// A report's own table ("#name") stands between readings, emptied, while the same text makes it
// again; made in another shape it is made anew and every statement reading it is prepared again. So
// no two definitions make one name in two shapes.
TEST(DefinitionReading, NoTwoDefinitionsMakeOneOwnTableInTwoShapes)
{
    static const QRegularExpression made(QStringLiteral("^\\s*create\\s+table\\s+(#\\w+)"), QRegularExpression::CaseInsensitiveOption);
    QHash<QString, QPair<QString, QString>> shapes;  // name -> (its text simplified, the definition)
    QStringList clashes;
    int found = 0;
    for (const auto &[name, definition] : definitions()) {
        for (const auto &[line, text] : testing_support::reportStatements(definition)) {
            QString sql = withoutComments(text).simplified();
            const QRegularExpressionMatch m = made.match(sql);
            if (!m.hasMatch())
                continue;
            sql.truncate(sql.indexOf(u';'));  // the making statement alone (its batch goes on)
            ++found;
            const QString table = m.captured(1).toCaseFolded();
            const auto seen = shapes.constFind(table);
            if (seen == shapes.cend())
                shapes.insert(table, {sql, name});
            else if (seen->first != sql)
                clashes << QStringLiteral("%1 in %2 and %3").arg(m.captured(1), seen->second, name);
        }
    }
    EXPECT_GT(found, 10);  // the reading found the gathering reports' tables at all
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
}
