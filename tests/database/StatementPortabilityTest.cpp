// Every statement the program sends through the connection runs on the suite's SQL Server too: its
// text uses only T-SQL (the embedded adapter translates it), never SQLite's own words, never a word
// the server reserves as a name, and names a database's object as Db..table. Three readings of what
// the program sends: the texts written after Statement( in the sources, the [data] statements of the
// report definitions, and every text the test run actually sent (recorded by the connection).

#include "ReportStatements.h"
#include "ServerScripts.h"
#include "platform/db/SqlLexer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using db::SqlToken;

const QSet<QString> &databaseNames()
{
    static const QSet<QString> names{"billing", "patient_data", "medicare", "build_file", "station", "prepaid"};
    return names;
}

// Words only SQLite knows (the server spells them IsNull, TOP, +, DATEPART, Len, ...).
const QSet<QString> &sqliteWords()
{
    static const QSet<QString> words{"ifnull", "group_concat", "strftime", "julianday", "printf", "instr", "substr",
                                     "glob", "limit", "autoincrement", "pragma", "last_insert_rowid", "typeof",
                                     "rowid", "returning", "current_date", "true", "false", "nocase"};
    return words;
}

// SQLite functions whose name the server knows only as a type or not at all.
const QSet<QString> &sqliteFunctions()
{
    static const QSet<QString> words{"length", "date", "datetime", "time", "random", "total"};
    return words;
}

// The server's reserved words (a name spelled so needs brackets).
const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        const char *list =
            "add all alter and any as asc authorization backup begin between break browse bulk by cascade case check "
            "checkpoint close clustered coalesce collate column commit compute constraint contains containstable "
            "continue convert create cross current current_date current_time current_timestamp current_user cursor "
            "database dbcc deallocate declare default delete deny desc disk distinct distributed double drop dump else "
            "end errlvl escape except exec execute exists exit external fetch file fillfactor for foreign freetext "
            "freetexttable from full function goto grant group having holdlock identity identity_insert identitycol "
            "if in index inner insert intersect into is join key kill left like lineno load merge national nocheck "
            "nonclustered not null nullif of off offsets on open opendatasource openquery openrowset openxml option "
            "or order outer over percent pivot plan precision primary print proc procedure public raiserror read "
            "readtext reconfigure references replication restore restrict return revert revoke right rollback "
            "rowcount rowguidcol rule save schema securityaudit select semantickeyphrasetable "
            "semanticsimilaritydetailstable semanticsimilaritytable session_user set setuser shutdown some statistics "
            "system_user table tablesample textsize then to top tran transaction trigger truncate try_convert tsequal "
            "union unique unpivot update updatetext use user values varying view waitfor when where while with "
            "within writetext";
        for (const QString &w : QString::fromLatin1(list).split(QLatin1Char(' ')))
            s.insert(w);
        return s;
    }();
    return words;
}

// Reserved words the program's statements use as the server's own keywords; any other reserved word
// written bare is a name the server refuses.
const QSet<QString> &keywordsInUse()
{
    static const QSet<QString> words{
        "add", "all", "alter", "and", "any", "as", "asc", "begin", "between", "by", "case", "check", "coalesce",
        "collate", "column", "commit", "constraint", "convert", "create", "cross", "current_timestamp", "declare",
        "default", "delete", "desc", "distinct", "drop", "else", "end", "exec", "execute", "exists", "for", "from",
        "full", "group", "having", "holdlock", "identity", "if", "in", "index", "inner", "insert", "into", "is", "join",
        "key", "left", "like", "not", "null", "nullif", "of", "on", "or", "order", "outer", "over", "primary",
        "print", "raiserror", "return", "right", "rollback", "save", "select", "set", "table", "then", "top", "tran",
        "transaction", "truncate", "union", "unique", "update", "values", "when", "where", "while", "with"};
    return words;
}

// What the server would refuse in one statement text: each finding names the word and why.
QStringList serverRefusals(const QString &text)
{
    QVector<SqlToken> tokens;
    for (const SqlToken &t : db::tokenize(text))
        if (t.type != SqlToken::Type::Space && t.type != SqlToken::Type::Comment)
            tokens.push_back(t);
    auto word = [&](int i) {
        return i >= 0 && i < tokens.size() && tokens[i].type == SqlToken::Type::Word ? tokens[i].view(text).toString().toLower() : QString();
    };
    auto punct = [&](int i) {
        return i >= 0 && i < tokens.size() && (tokens[i].type == SqlToken::Type::Punct || tokens[i].type == SqlToken::Type::Other)
                   ? tokens[i].view(text).toString()
                   : QString();
    };
    auto isName = [&](int i) {
        return i >= 0 && i < tokens.size() && (tokens[i].type == SqlToken::Type::Word || tokens[i].type == SqlToken::Type::BracketName);
    };
    // The top-level commas inside the parentheses opening at token i.
    auto argumentCount = [&](int open) {
        int depth = 0;
        int commas = 0;
        bool empty = true;
        for (int k = open; k < tokens.size(); ++k) {
            const QString p = punct(k);
            if (p == QLatin1String("("))
                ++depth;
            else if (p == QLatin1String(")") && --depth == 0)
                break;
            else if (depth == 1 && p == QLatin1String(","))
                ++commas;
            else if (depth >= 1)
                empty = false;
        }
        return empty ? 0 : commas + 1;
    };

    QStringList found;
    for (int i = 0; i < tokens.size(); ++i) {
        const SqlToken &t = tokens[i];
        const QString w = word(i);
        const QString written = t.view(text).toString();
        if (t.type == SqlToken::Type::QuotedName) {
            found << QStringLiteral("%1: a double-quoted string").arg(written);
            continue;
        }
        if (t.type == SqlToken::Type::Punct || t.type == SqlToken::Type::Other) {
            if (written == QLatin1String("||") || (written == QLatin1String("|") && punct(i + 1) == QLatin1String("|")))
                found << QStringLiteral("||: SQLite's text join");
            if (written == QLatin1String("==") || (written == QLatin1String("=") && punct(i + 1) == QLatin1String("=")))
                found << QStringLiteral("==: SQLite's equality");
            continue;
        }
        if (w.isEmpty() && t.type != SqlToken::Type::BracketName)
            continue;
        const bool call = punct(i + 1) == QLatin1String("(");
        // Db.table: the server reads it as schema.table.
        const QString name = t.type == SqlToken::Type::BracketName ? db::tokenValue(text, t).toLower() : w;
        if (databaseNames().contains(name) && punct(i + 1) == QLatin1String(".") && isName(i + 2) && punct(i + 3) != QLatin1String(".")
            && punct(i - 1) != QLatin1String(".")) {
            found << QStringLiteral("%1.%2: a two-part name (Db..table)").arg(written, tokens[i + 2].view(text));
            continue;
        }
        if (w.isEmpty())
            continue;
        if (sqliteWords().contains(w) || w.startsWith(QLatin1String("tsql_")))
            found << QStringLiteral("%1: SQLite's word").arg(written);
        else if (call && sqliteFunctions().contains(w) && punct(i - 1) != QLatin1String("."))
            found << QStringLiteral("%1(: SQLite's function").arg(written);
        else if ((w == QLatin1String("replace") && word(i + 1) == QLatin1String("into")) || (w == QLatin1String("insert") && word(i + 1) == QLatin1String("or"))
                 || (w == QLatin1String("on") && word(i + 1) == QLatin1String("conflict"))
                 || (w == QLatin1String("with") && word(i + 1) == QLatin1String("recursive"))
                 || (w == QLatin1String("create") && (word(i + 1) == QLatin1String("temp") || word(i + 1) == QLatin1String("temporary"))))
            found << QStringLiteral("%1 %2: SQLite's form").arg(written, tokens[i + 1].view(text));
        else if ((w == QLatin1String("max") || w == QLatin1String("min")) && call && argumentCount(i + 1) > 1)
            found << QStringLiteral("%1(a, b): SQLite's scalar %1").arg(written);
        else if (w == QLatin1String("round") && call && argumentCount(i + 1) == 1)
            found << QStringLiteral("%1(x): one-argument round").arg(written);
        else if (reservedWords().contains(w)
                 && (!keywordsInUse().contains(w) || (word(i - 1) == QLatin1String("as") && w != QLatin1String("select") && w != QLatin1String("begin"))
                     || punct(i - 1) == QLatin1String(".")))
            found << QStringLiteral("%1: a reserved word as a name").arg(written);
    }
    return found;
}

QString relative(const QString &path) { return QDir(QStringLiteral(SOURCE_FOLDER)).relativeFilePath(path); }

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
            texts.append({int(source.left(m.capturedStart()).count(u'\n')) + 1, text.replace(QLatin1String("\\n"), QLatin1String("\n"))});
    }
    return texts;
}

using testing_support::reportStatements;

TEST(StatementPortability, TheProgramsStatementTextsRunOnTheServer)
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
            for (const QString &why : serverRefusals(text))
                offenders << QStringLiteral("%1:%2: %3 in \"%4\"").arg(relative(path)).arg(line).arg(why, text);
        }
    }
    EXPECT_GT(scanned, 200);  // the scan found the program's statements at all
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

TEST(StatementPortability, TheReportDefinitionsStatementsRunOnTheServer)
{
    int scanned = 0;
    QStringList offenders;
    for (QDirIterator files(QStringLiteral(SOURCE_FOLDER "/REPORTS"), {QStringLiteral("*.rpt")}, QDir::Files); files.hasNext();) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const auto &[line, text] : reportStatements(QString::fromUtf8(file.readAll()))) {
            ++scanned;
            for (const QString &why : serverRefusals(text))
                offenders << QStringLiteral("%1:%2: %3").arg(relative(path)).arg(line).arg(why);
        }
    }
    EXPECT_GT(scanned, 200);
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// Every text the test sources write, adjacent literals joined as the compiler joins them, blanks
// made single.
QSet<QString> testTexts()
{
    static const QRegularExpression literals(QStringLiteral("(?:\"(?:[^\"\\\\\\n]|\\\\.)*\"\\s*)+"));
    static const QRegularExpression one(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QSet<QString> out;
    for (QDirIterator files(QStringLiteral(SOURCE_FOLDER "/tests"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
         files.hasNext();) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = literals.globalMatch(source); it.hasNext();) {
            QString joined;
            const QString run = it.next().captured(0);
            for (auto part = one.globalMatch(run); part.hasNext();)
                joined += part.next().captured(1);
            out.insert(joined.replace(QLatin1String("\\n"), QLatin1String(" ")).replace(QLatin1String("\\'"), QLatin1String("'")).replace(QLatin1String("\\\""), QLatin1String("\"")).simplified());
        }
    }
    return out;
}

// Run by ctest after every other test of the run (tests/database/tests.cmake), over the texts they
// sent; skipped when run on its own.
TEST(RecordedStatementPortability, EveryTextTheTestRunSentRunsOnTheServer)
{
    const QString folder = qEnvironmentVariable("BILLING_STATEMENT_RECORD_CHECK");
    if (folder.isEmpty())
        GTEST_SKIP() << "ctest runs this after the other tests, over the texts they recorded";
    QSet<QString> texts;
    for (const QFileInfo &f : QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files)) {
        QFile file(f.filePath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.filePath().toStdString();
        for (const QByteArray &raw : file.readAll().split('\n')) {
            if (raw.isEmpty())
                continue;
            const QString line = QString::fromUtf8(raw);
            QString text;
            for (qsizetype i = 0; i < line.size(); ++i) {
                if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
                    const QChar c = line[++i];
                    text += c == QLatin1Char('n') ? QChar(u'\n') : c == QLatin1Char('r') ? QChar(u'\r') : c;
                } else {
                    text += line[i];
                }
            }
            texts.insert(text);
        }
    }
    if (texts.isEmpty())
        GTEST_SKIP() << "the tests of this run sent no statement";
    // A test's own look at the files (SQLite's words on purpose) is written in the tests: a text the
    // tests hold word for word is theirs, not the program's.
    const QSet<QString> tests = testTexts();
    // Texts a test fills in (QStringLiteral("... %1 ...").arg(...)) match with anything in place of %N.
    QList<QRegularExpression> templates;
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    for (const QString &t : tests)
        if (t.contains(marker) && t.size() > 12)
            templates << QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(t).replace(QRegularExpression(QStringLiteral("\\\\?%\\d")), QStringLiteral(".*")) + QLatin1Char('$'));
    auto isTests = [&](const QString &text) {
        const QString s = text.simplified();
        return tests.contains(s) || std::any_of(templates.cbegin(), templates.cend(), [&](const QRegularExpression &r) { return r.match(s).hasMatch(); });
    };
    QStringList offenders;
    for (const QString &text : std::as_const(texts))
        if (!isTests(text))
        for (const QString &why : serverRefusals(text))
                offenders << QStringLiteral("%1 in \"%2\"").arg(why, text.simplified());
    offenders.sort();
    EXPECT_TRUE(offenders.isEmpty()) << texts.size() << " texts, refused:\n" << offenders.join(QLatin1Char('\n')).toStdString();
}

TEST(StatementPortability, EachWordTheServerRefusesIsCaught)
{
    const struct {
        const char *text;
        const char *caught;
    } refused[] = {
        {"select ifnull(a, 0) from t", "ifnull"},
        {"select a || b from t", "||"},
        {"select * from t where a == 1", "=="},
        {"select * from t limit 1", "limit"},
        {"select * from (select a from t limit 1) x", "limit"},
        {"select a from Billing.tbSecUser where UserID = ?", "Billing.tbSecUser"},
        {"select a from [Build_File].[tbCoCompany]", "[Build_File].[tbCoCompany]"},
        {"select 1 as LineNo, a from t", "LineNo"},
        {"select t.File from t", "File"},
        {"select a as [x], b as Key from t", "Key"},
        {"select length(a) from t", "length("},
        {"select date(a), datetime(a), time(a) from t", "date("},
        {"select datetime(a) from t", "datetime("},
        {"select time(a) from t", "time("},
        {"select random() from t", "random("},
        {"select total(a) from t", "total("},
        {"select * from t where a = true", "true"},
        {"select * from t where a = false", "false"},
        {"select \"text\" from t", "\"text\""},
        {"select rowid from t", "rowid"},
        {"insert into t (a) values (1) returning a", "returning"},
        {"select max(a, b) from t", "max(a, b)"},
        {"select min(a, 0) from t", "min(a, b)"},
        {"select round(a) from t", "round(x)"},
        {"with recursive n(x) as (select 1) select x from n", "with recursive"},
        {"create temp table x (a int)", "create temp"},
        {"create temporary table x (a int)", "create temporary"},
        {"select * from t order by a collate nocase", "nocase"},
        {"select current_date", "current_date"},
        {"select strftime('%Y', a), substr(a, 1, 2), instr(a, 'x') from t", "strftime"},
        {"insert or replace into t values (1)", "insert or"},
        {"replace into t values (1)", "replace into"},
        {"insert into t values (1) on conflict do nothing", "on conflict"},
        {"select group_concat(a), typeof(a), last_insert_rowid() from t", "group_concat"},
        {"select tsql_getdate()", "tsql_getdate"},
    };
    for (const auto &c : refused) {
        const QStringList found = serverRefusals(QString::fromUtf8(c.text));
        EXPECT_TRUE(found.join(QLatin1Char('|')).contains(QString::fromUtf8(c.caught), Qt::CaseInsensitive))
            << c.text << " -> " << found.join(QLatin1Char('|')).toStdString();
    }

    // The server's own forms, and words inside texts, comments and brackets, pass.
    const char *accepted[] = {
        "select top 1 IsNull(a, 0) + ' ' + b as [LineNo], Len(c) from Billing..tbSecUser where d = 'limit 1'",
        "select Billing.dbo.fn_IsHMO(?) as HMO, x.[File] from Billing.dbo.tbBillBalance x -- limit 1, a || b",
        "select max(a), min(b), round(c, 2), Convert(datetime, d), Cast(e as date), DateAdd(day, 1, f) from t /* rowid */",
        "Update Billing..tbParsLastCertNum With (UpdLock, HoldLock) Set CertNum = IsNull(CertNum, 0) + 1",
        "exec Billing..sp_PARS_SaveCharges ?, ?, ?",
        "select p.IDNum from Patient_Data..tbPatient p inner join Billing..tbBillBalance b on b.IDNum = p.IDNum where p.[Key] = ?",
    };
    for (const char *text : accepted)
        EXPECT_TRUE(serverRefusals(QString::fromUtf8(text)).isEmpty()) << text << " -> " << serverRefusals(QString::fromUtf8(text)).join(QLatin1Char('|')).toStdString();
}

// Every text a source file holds between quotes (outside the engine itself); without the tools,
// the program's own (billing-db works on embedded folders only).
QStringList sourceLiterals(bool withTools = true)
{
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QStringList out;
    const QString src = QStringLiteral(SOURCE_FOLDER "/src");
    for (QDirIterator files(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        // The data generator writes the embedded files directly.
        if (path.contains(QLatin1String("/src/platform/db/")) || path.contains(QLatin1String("/src/tools/datagen/"))
            || (!withTools && path.contains(QLatin1String("/src/tools/"))))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = literal.globalMatch(source); it.hasNext();)
            out << it.next().captured(1);
    }
    return out;
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The tables, views, procedures and functions of the embedded databases, by lower-case name, with
// their database ("Billing..tbSecUser") and kind (table, view, procedure, function).
struct EmbeddedObject {
    QString name;
    QString kind;
};

QHash<QString, EmbeddedObject> embeddedObjects()
{
    QHash<QString, EmbeddedObject> objects;
    static const QRegularExpression created(QStringLiteral("\\bCREATE\\s+(TABLE|VIEW)\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QDir database(QStringLiteral(SOURCE_FOLDER "/database"));
    for (QDirIterator files(database.path(), {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = database.relativeFilePath(files.next());
        const QStringList parts = path.split(QLatin1Char('/'));
        QString db;
        if (parts[0] == QLatin1String("schema"))
            db = QFileInfo(path).baseName();
        else if (parts[0] == QLatin1String("upgrades") || parts[0] == QLatin1String("procedures") || parts[0] == QLatin1String("functions"))
            db = parts[1];
        else
            continue;
        if (parts[0] == QLatin1String("procedures") || parts[0] == QLatin1String("functions")) {
            const QString name = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
            // A table function is read as a view is (SELECT), a scalar one called (EXECUTE).
            static const QRegularExpression table(QStringLiteral("^--\\s*RETURNS\\s+TABLE\\b"),
                                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
            const bool tableFunction = parts[0] == QLatin1String("functions") && table.match(readAll(database.filePath(path))).hasMatch();
            objects.insert(name.toLower(), {db + QStringLiteral("..") + name, tableFunction ? QStringLiteral("table function") : parts[0].chopped(1)});
            continue;
        }
        for (auto it = created.globalMatch(readAll(database.filePath(path))); it.hasNext();) {
            const auto m = it.next();
            const QString name = m.captured(2);
            objects.insert(name.toLower(), {db + QStringLiteral("..") + name, m.captured(1).toLower()});
        }
    }
    return objects;
}

// The install scripts read batch by batch as SQL Server runs them: what each batch creates (tables,
// views, procedures, functions, triggers; "db..name" in lower case), and what would run out of order
// or raise a trigger's refusal otherwise than with THROW; each routine with what it names, and the
// rights granted (GRANT ... ON ... TO ...) and roles joined (ALTER ROLE ... ADD MEMBER ...). Whether
// each batch compiles (a routine's CREATE first and alone in its batch) is the T-SQL grammar's to
// say (ServerGrammarTest).
struct InstallReading {
    struct Routine {
        QString object;
        QString kind;  // procedure, function, table function, trigger or view
        QSet<QString> named;
    };
    struct Grant {
        QString object;  // "db..name"
        QString right;   // select, insert, update, delete, execute
        QString role;    // "db..role"
    };
    QSet<QString> created;
    QSet<QString> roles;  // "db..role"
    QHash<QString, Routine> routines;
    QList<Grant> grants;
    QSet<QString> memberships;  // "db..role<member"
    QStringList faults;
    // Module signing: the certificates made in each database ("db..cert", a copy made from another's
    // key under the same name), the users made from one ("db..user" -> "db..cert"), each signature
    // with the batch that adds it, and the batch that last creates or alters each routine.
    struct Signature {
        QString routine;
        QString certificate;
        int batch = 0;
    };
    QSet<QString> certificates;
    QHash<QString, QString> certificateUsers;
    QList<Signature> signatures;
    QHash<QString, int> lastCreated;
    // What each routine writes: "db..object|right" (insert, delete, update(column)).
    QHash<QString, QSet<QString>> writes;
};

InstallReading readBatches(const QList<testing_support::ServerBatch> &batches)
{
    using testing_support::ServerBatch;
    struct Unit {
        const ServerBatch *batch;
        QString text;
        QString where;
    };
    struct Read {
        QString where;
        QSet<QString> created;
        QSet<QString> named;
    };
    InstallReading reading;
    QList<Read> reads;
    QString database;
    static const QSet<QString> routines{"procedure", "proc", "function", "trigger", "view"};
    static const QSet<QString> objects{"table", "procedure", "proc", "function", "trigger", "view"};
    for (const ServerBatch &batch : batches) {
        const int batchIndex = int(reads.size());
        // A string the batch runs with EXEC that creates a routine is a batch of its own.
        QList<Unit> units{{&batch, batch.text, QStringLiteral("%1:%2").arg(batch.script).arg(batch.line)}};
        Read read{units[0].where, {}, {}};
        for (qsizetype u = 0; u < units.size(); ++u) {
            const QString text = units[u].text;  // units grows below
            QVector<SqlToken> tokens;
            for (const SqlToken &t : db::tokenize(text))
                if (t.type != SqlToken::Type::Space && t.type != SqlToken::Type::Comment)
                    tokens.push_back(t);
            auto word = [&](qsizetype i) {
                return i < tokens.size() && tokens[i].type == SqlToken::Type::Word ? tokens[i].view(text).toString().toLower() : QString();
            };
            auto name = [&](qsizetype i) {
                return i < tokens.size() && (tokens[i].type == SqlToken::Type::Word || tokens[i].type == SqlToken::Type::BracketName)
                           ? db::tokenValue(text, tokens[i]).toLower()
                           : QString();
            };
            auto dot = [&](qsizetype i) { return i < tokens.size() && tokens[i].view(text) == QLatin1String("."); };
            // A name as written (db.schema.name, db..name, schema.name, name): its database and
            // object, and the token after it.
            auto qualified = [&](qsizetype i, qsizetype *after) {
                QStringList parts{name(i)};
                qsizetype k = i + 1;
                while (dot(k)) {
                    if (dot(k + 1)) {
                        parts << QString();
                        ++k;
                        continue;
                    }
                    parts << name(k + 1);
                    k += 2;
                }
                *after = k;
                return (parts.size() == 3 ? parts[0] : database) + QStringLiteral("..") + parts.last();
            };
            QString routineKind;
            QString routineObject;
            QSet<QString> unitNamed;
            QSet<QString> unitWrites;
            // The table a write names: as written, or the table an alias stands for in the statement
            // (UPDATE p SET ... FROM Patient_Data..tbPatient p).
            auto written = [&](qsizetype i) {
                qsizetype after = 0;
                const QString object = qualified(i, &after);
                if (dot(i + 1))
                    return object;
                for (qsizetype k = after; k + 1 < tokens.size() && tokens[k].view(text) != u";"; ++k) {
                    if (!dot(k + 1) || (k > 0 && dot(k - 1)))
                        continue;
                    qsizetype end = 0;
                    const QString table = qualified(k, &end);
                    const qsizetype alias = word(end) == QLatin1String("as") ? end + 1 : end;
                    if (name(alias) == name(i))
                        return table;
                }
                return object;
            };
            auto comma = [&](qsizetype i) { return i < tokens.size() && tokens[i].view(text) == QLatin1String(","); };
            for (qsizetype i = 0; i < tokens.size(); ++i) {
                const QString w = word(i);
                // GRANT right, ... ON object TO role, ...
                if (w == QLatin1String("grant")) {
                    // A right on columns (UPDATE (a, b)) is a right of its own on each.
                    QStringList rights;
                    qsizetype k = i + 1;
                    for (; k < tokens.size() && word(k) != QLatin1String("on") && word(k) != QLatin1String("to"); ++k) {
                        if (tokens[k].view(text) == u"(" && !rights.isEmpty()) {
                            const QString right = rights.takeLast();
                            for (++k; k < tokens.size() && tokens[k].view(text) != u")"; ++k)
                                if (!name(k).isEmpty())
                                    rights << QStringLiteral("%1(%2)").arg(right, name(k));
                            continue;
                        }
                        if (!word(k).isEmpty())
                            rights << word(k);
                    }
                    QString object;
                    if (word(k) == QLatin1String("on"))
                        object = qualified(k + 1, &k);
                    if (word(k) == QLatin1String("to")) {
                        for (++k; k < tokens.size() && !name(k).isEmpty(); k += 2) {
                            for (const QString &right : rights)
                                reading.grants.append({object, right, database + QStringLiteral("..") + name(k)});
                            if (!comma(k + 1)) {
                                ++k;
                                break;
                            }
                        }
                    }
                    i = k - 1;
                    continue;
                }
                // ALTER ROLE role ADD MEMBER member
                if (w == QLatin1String("alter") && word(i + 1) == QLatin1String("role") && word(i + 3) == QLatin1String("add")
                    && word(i + 4) == QLatin1String("member")) {
                    reading.memberships.insert(database + QStringLiteral("..") + name(i + 2) + QLatin1Char('<') + name(i + 5));
                    i += 5;
                    continue;
                }
                // ADD [COUNTER] SIGNATURE TO routine BY CERTIFICATE cert
                if (w == QLatin1String("add")) {
                    const qsizetype k = word(i + 1) == QLatin1String("counter") ? i + 2 : i + 1;
                    if (word(k) == QLatin1String("signature") && word(k + 1) == QLatin1String("to")) {
                        qsizetype after = 0;
                        const QString routine = qualified(k + 2, &after);
                        if (word(after) == QLatin1String("by") && word(after + 1) == QLatin1String("certificate"))
                            reading.signatures.append({routine, database + QStringLiteral("..") + name(after + 2), batchIndex});
                        i = after;
                        continue;
                    }
                }
                // CREATE USER user FROM|FOR CERTIFICATE cert
                if (w == QLatin1String("create") && word(i + 1) == QLatin1String("user")
                    && (word(i + 3) == QLatin1String("from") || word(i + 3) == QLatin1String("for")) && word(i + 4) == QLatin1String("certificate")) {
                    reading.certificateUsers.insert(database + QStringLiteral("..") + name(i + 2), database + QStringLiteral("..") + name(i + 5));
                    i += 5;
                    continue;
                }
                if (w == QLatin1String("create") && word(i + 1) == QLatin1String("certificate")) {
                    reading.certificates.insert(database + QStringLiteral("..") + name(i + 2));
                    i += 2;
                    continue;
                }
                // A routine's writes: INSERT [INTO] t, DELETE [FROM] t, MERGE [INTO] t, UPDATE t SET a = ..., b = ...
                if (!routineKind.isEmpty() && (w == QLatin1String("insert") || w == QLatin1String("delete") || w == QLatin1String("merge"))) {
                    const qsizetype k = word(i + 1) == QLatin1String("into") || word(i + 1) == QLatin1String("from") ? i + 2 : i + 1;
                    if (!name(k).isEmpty() && !name(k).startsWith(QLatin1Char('@')))
                        unitWrites.insert(written(k) + QLatin1Char('|') + (w == QLatin1String("delete") ? w : QStringLiteral("insert")));
                }
                if (!routineKind.isEmpty() && w == QLatin1String("update") && !name(i + 1).isEmpty() && !name(i + 1).startsWith(QLatin1Char('@'))) {
                    const QString object = written(i + 1);
                    qsizetype k = i + 2;
                    while (dot(k))
                        k += dot(k + 1) ? 1 : 2;
                    if (word(k) == QLatin1String("set")) {
                        int depth = 0;
                        for (qsizetype c = k + 1; c < tokens.size(); ++c) {
                            const QStringView t = tokens[c].view(text);
                            depth += t == u"(" ? 1 : t == u")" ? -1 : 0;
                            if (depth < 0 || (depth == 0 && (t == u";" || word(c) == QLatin1String("where") || word(c) == QLatin1String("from")
                                                             || word(c) == QLatin1String("output"))))
                                break;
                            if (depth == 0 && (tokens[c - 1].view(text) == u"," || c == k + 1) && !name(c).isEmpty() && c + 1 < tokens.size()
                                && tokens[c + 1].view(text) == u"=")
                                unitWrites.insert(object + QStringLiteral("|update(") + name(c) + QLatin1Char(')'));
                        }
                    }
                }
                if (tokens[i].type == SqlToken::Type::String) {
                    const QString inner = db::tokenValue(text, tokens[i]);
                    if (inner.trimmed().startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive))
                        units.append({units[u].batch, inner, units[u].where + QStringLiteral(" (the text it runs)")});
                    continue;
                }
                // DROP TRIGGER dbo.x names what it replaces, not what it needs.
                if (w == QLatin1String("drop") && objects.contains(word(i + 1))) {
                    qsizetype after = 0;
                    qualified(i + 2, &after);
                    i = after - 1;
                    continue;
                }
                if (w == QLatin1String("use") && name(i + 1).size()) {
                    database = name(i + 1);
                    continue;
                }
                if (w == QLatin1String("create")) {
                    qsizetype k = i + 1;
                    if (word(k) == QLatin1String("or") && word(k + 1) == QLatin1String("alter"))
                        k += 2;
                    const QString kind = word(k);
                    if (kind == QLatin1String("role")) {
                        reading.roles.insert(database + QStringLiteral("..") + name(k + 1));
                        continue;
                    }
                    if (!objects.contains(kind))
                        continue;
                    qsizetype after = 0;
                    const QString object = qualified(k + 1, &after);
                    if (routines.contains(kind) && routineKind.isEmpty()) {
                        routineKind = kind == QLatin1String("proc") ? QStringLiteral("procedure") : kind;
                        routineObject = object;
                        // A table function (RETURNS TABLE, RETURNS @t TABLE) is read as a view is: SELECT.
                        if (routineKind == QLatin1String("function"))
                            for (qsizetype k2 = after; k2 < tokens.size(); ++k2)
                                if (word(k2) == QLatin1String("returns")) {
                                    if (word(k2 + 1) == QLatin1String("table") || word(k2 + 2) == QLatin1String("table"))
                                        routineKind = QStringLiteral("table function");
                                    break;
                                }
                    }
                    read.created.insert(object);
                    continue;
                }
                if ((tokens[i].type == SqlToken::Type::Word && !w.startsWith(QLatin1Char('@'))) || tokens[i].type == SqlToken::Type::BracketName) {
                    if (i > 0 && dot(i - 1))
                        continue;
                    qsizetype after = 0;
                    unitNamed.insert(qualified(i, &after));
                }
            }
            read.named.unite(unitNamed);
            if (!routineObject.isEmpty()) {
                reading.routines.insert(routineObject, {routineObject, routineKind, unitNamed});
                reading.lastCreated.insert(routineObject, batchIndex);
                reading.writes.insert(routineObject, unitWrites);
            }
            const QString where = units[u].where;
            if (routineKind == QLatin1String("trigger"))
                for (qsizetype i = 0; i < tokens.size(); ++i)
                    if (word(i) == QLatin1String("rollback") || word(i) == QLatin1String("raiserror"))
                        reading.faults << QStringLiteral("%1: a trigger that raises with %2 (a trigger raises with THROW)").arg(where, word(i).toUpper());
        }
        reads << read;
    }
    for (const Read &read : std::as_const(reads))
        reading.created.unite(read.created);
    // What a batch names that the scripts create exists by then: created before it or in it.
    QHash<QString, int> firstCreated;
    for (int b = 0; b < reads.size(); ++b)
        for (const QString &object : reads[b].created)
            if (!firstCreated.contains(object))
                firstCreated.insert(object, b);
    for (int b = 0; b < reads.size(); ++b)
        for (const QString &object : reads[b].named)
            if (firstCreated.value(object, -1) > b)
                reading.faults << QStringLiteral("%1: names %2 before %3 creates it").arg(reads[b].where, object, reads[firstCreated.value(object)].where);
    reading.faults.sort();
    return reading;
}

InstallReading readInstallScripts() { return readBatches(testing_support::installBatches()); }

// What a hospital's server has for the program: the suite's own objects (suite-objects.txt) and
// what the install scripts create, run as the README runs them.
QSet<QString> serverObjects()
{
    QSet<QString> have = readInstallScripts().created;
    for (const QString &line : readAll(testing_support::serverFolder() + QStringLiteral("/suite-objects.txt")).split(QLatin1Char('\n'))) {
        const QString name = line.trimmed();
        if (!name.isEmpty() && !name.startsWith(QLatin1Char('#')))
            have.insert(name.toLower());
    }
    return have;
}

// Each script the README runs, read as sqlcmd and the server run it: every script of the folder run
// by the README, a trigger raising with THROW, and nothing named before its script creates it.
TEST(ServerInstallScripts, EveryScriptRunsAndNamesOnlyWhatExistsByThen)
{
    QStringList scripts = QDir(testing_support::serverFolder()).entryList({QStringLiteral("*.sql")}, QDir::Files);
    QStringList order = testing_support::installOrder();
    EXPECT_EQ(order.size(), scripts.size()) << order.join(QLatin1Char(' ')).toStdString();
    scripts.sort();
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, scripts) << "every install script is run by the README";

    const InstallReading reading = readInstallScripts();
    EXPECT_TRUE(reading.faults.isEmpty()) << reading.faults.join(QLatin1Char('\n')).toStdString();
}

// The reading itself, on batches written wrong and right.
TEST(ServerInstallScripts, TheReadingFindsWhatTheServerRefuses)
{
    const struct {
        const char *script;
        const char *fault;  // empty: none
    } cases[] = {
        {"USE Billing;\nGO\nCREATE OR ALTER PROCEDURE dbo.p AS SELECT 1;\nGO\n", ""},
        {"IF OBJECT_ID('dbo.t', 'TR') IS NOT NULL\n    DROP TRIGGER dbo.t;\nGO\nCREATE TRIGGER dbo.t ON dbo.x AFTER INSERT AS THROW 50000, N'no', 1;\n", ""},
        {"CREATE TRIGGER dbo.t ON dbo.x AFTER INSERT AS BEGIN RAISERROR('no', 16, 1); ROLLBACK TRANSACTION; END;\nGO\n", "with RAISERROR"},
        {"EXEC (N'\nCREATE OR ALTER TRIGGER dbo.t ON dbo.x AFTER INSERT AS BEGIN ROLLBACK; END;');\nGO\n", "with ROLLBACK"},
        {"CREATE TRIGGER dbo.t ON dbo.x AFTER INSERT AS THROW 50000, N'no', 1;\nGO\n-- ROLLBACK in a comment\nSELECT 'ROLLBACK';\n", ""},
        {"USE Billing;\nGO\nCREATE VIEW dbo.v AS SELECT x FROM dbo.fn_later();\nGO\nUSE Medicare;\nGO\n"
         "CREATE PROCEDURE dbo.p AS SELECT Billing.dbo.fn_Later();\nGO\nUSE Billing;\nGO\nCREATE FUNCTION dbo.fn_Later() RETURNS INT AS BEGIN RETURN 1 END;\n",
         "x.sql:3: names billing..fn_later before x.sql:11 creates it"},
    };
    for (const auto &c : cases) {
        const QStringList faults = readBatches(testing_support::batchesOf(QStringLiteral("x.sql"), QString::fromLatin1(c.script))).faults;
        if (*c.fault)
            EXPECT_TRUE(faults.join(QLatin1Char('|')).contains(QLatin1String(c.fault))) << c.script << " -> " << faults.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(faults.isEmpty()) << c.script << " -> " << faults.join(QLatin1Char('|')).toStdString();
    }
}

TEST(ServerObjects, EveryObjectTheProgramNamesIsTheSuitesOrHasAnInstallScript)
{
    const QHash<QString, EmbeddedObject> objects = embeddedObjects();
    ASSERT_GT(objects.size(), 100);
    QStringList texts = sourceLiterals();
    for (QDirIterator files(QStringLiteral(SOURCE_FOLDER "/REPORTS"), {QStringLiteral("*.rpt")}, QDir::Files); files.hasNext();)
        for (const auto &statement : reportStatements(readAll(files.next())))
            texts << statement.second;
    // The install scripts name objects too (their procedures and views read tables).
    for (QDirIterator files(QStringLiteral(SOURCE_FOLDER "/database/server"), {QStringLiteral("*.sql")}, QDir::Files); files.hasNext();)
        texts << readAll(files.next());

    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> named;
    for (const QString &text : std::as_const(texts))
        for (auto it = word.globalMatch(text); it.hasNext();)
            if (const auto found = objects.find(it.next().captured(0).toLower()); found != objects.end())
                named.insert(found->name);
    ASSERT_GT(named.size(), 150);  // the reading found the program's objects at all

    const QSet<QString> have = serverObjects();
    QStringList missing;
    for (const QString &name : std::as_const(named))
        if (!have.contains(name.toLower()))
            missing << name;
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "named by the program, neither the suite's nor in database/server:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

// The rights one statement text of the program needs on each object it names ("db..name" in lower
// case): EXECUTE on a procedure or function; on a table or view, INSERT after INSERT [INTO], UPDATE
// after UPDATE, DELETE after DELETE [FROM] (each with SELECT where the statement has a WHERE: the
// server asks it of a statement that reads the rows it changes), SELECT anywhere else.
void addUses(const QString &text, const QHash<QString, EmbeddedObject> &objects, QHash<QString, QSet<QString>> &uses)
{
    QVector<SqlToken> tokens;
    for (const SqlToken &t : db::tokenize(text))
        if (t.type != SqlToken::Type::Space && t.type != SqlToken::Type::Comment)
            tokens.push_back(t);
    auto word = [&](qsizetype i) {
        return i >= 0 && i < tokens.size() && tokens[i].type == SqlToken::Type::Word ? tokens[i].view(text).toString().toLower() : QString();
    };
    auto dot = [&](qsizetype i) { return i >= 0 && i < tokens.size() && tokens[i].view(text) == QLatin1String("."); };
    const bool filtered = std::any_of(tokens.cbegin(), tokens.cend(), [&](const SqlToken &t) { return db::isKeyword(text, t, u"where"); });
    // UPDATE name SET column = ..., column = ...: "update(column)" for each column set; "update"
    // (the whole table) where no column could be read.
    auto updatedColumns = [&](qsizetype from) {
        QStringList columns;
        qsizetype k = from;
        if (word(k) != QLatin1String("set"))
            return QStringList{QStringLiteral("update")};
        int depth = 0;
        for (++k; k < tokens.size(); ++k) {
            const QStringView t = tokens[k].view(text);
            if (t == u"(")
                ++depth;
            else if (t == u")")
                --depth;
            if (depth != 0)
                continue;
            if (word(k) == QLatin1String("where") || word(k) == QLatin1String("from") || t == u";")
                break;
            const bool name = tokens[k].type == SqlToken::Type::Word || tokens[k].type == SqlToken::Type::BracketName;
            if (name && k + 1 < tokens.size() && tokens[k + 1].view(text) == u"=" && (k == from + 1 || tokens[k - 1].view(text) == u","))
                columns << QStringLiteral("update(%1)").arg(db::tokenValue(text, tokens[k]).toLower());
        }
        return columns.isEmpty() ? QStringList{QStringLiteral("update")} : columns;
    };
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const auto found = tokens[i].type == SqlToken::Type::Word || tokens[i].type == SqlToken::Type::BracketName
                               ? objects.find(db::tokenValue(text, tokens[i]).toLower())
                               : objects.end();
        if (found == objects.end() || dot(i + 1))
            continue;
        QSet<QString> &rights = uses[found->name.toLower()];
        if (found->kind == QLatin1String("procedure") || found->kind == QLatin1String("function")) {
            rights.insert(QStringLiteral("execute"));
            continue;
        }
        // The word before the name as written (Billing..tbX, Billing.dbo.tbX, dbo.tbX, tbX).
        qsizetype before = i - 1;
        while (dot(before))
            before -= dot(before - 1) ? 1 : 2;
        const QString verb = word(before);
        const QString verbBefore = word(before - 1);
        QStringList needed{QStringLiteral("select")};
        if (verb == QLatin1String("insert") || (verb == QLatin1String("into") && verbBefore == QLatin1String("insert")))
            needed = {QStringLiteral("insert")};
        else if (verb == QLatin1String("update"))
            needed = updatedColumns(i + 1);
        else if (verb == QLatin1String("delete") || (verb == QLatin1String("from") && verbBefore == QLatin1String("delete")))
            needed = {QStringLiteral("delete")};
        if (filtered && !needed.contains(QStringLiteral("insert")))
            needed << QStringLiteral("select");
        for (const QString &right : std::as_const(needed))
            rights.insert(right);
    }
}

// The program's statement texts in its sources (without the tools): each run of string literals
// the compiler joins ("..." "..."), joined.
QStringList sourceTexts()
{
    static const QRegularExpression run(QStringLiteral("\"(?:[^\"\\\\\\n]|\\\\.)*\"(?:\\s*\"(?:[^\"\\\\\\n]|\\\\.)*\")*"));
    static const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QStringList out;
    const QString src = QStringLiteral(SOURCE_FOLDER "/src");
    for (QDirIterator files(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        const QString path = files.next();
        if (path.contains(QLatin1String("/src/platform/db/")) || path.contains(QLatin1String("/src/tools/")))
            continue;
        const QString source = readAll(path);
        for (auto it = run.globalMatch(source); it.hasNext();) {
            QString joined;
            for (auto parts = literal.globalMatch(it.next().captured(0)); parts.hasNext();)
                joined += parts.next().captured(1);
            out << joined;
        }
    }
    return out;
}

// What the program itself names (its sources without the tools, the report definitions): each
// object "db..name" in lower case, with the rights its uses need.
QHash<QString, QSet<QString>> programUses(const QHash<QString, EmbeddedObject> &objects)
{
    QStringList texts = sourceTexts();
    for (QDirIterator files(QStringLiteral(SOURCE_FOLDER "/REPORTS"), {QStringLiteral("*.rpt")}, QDir::Files); files.hasNext();)
        for (const auto &statement : reportStatements(readAll(files.next())))
            texts << statement.second;
    QHash<QString, QSet<QString>> uses;
    for (const QString &text : std::as_const(texts))
        addUses(text, objects, uses);
    return uses;
}

// Each write of a routine into another database than its own, with the user made there from a
// certificate that signs the routine after its last change (empty when none does).
struct SignedWrite {
    QString routine;
    QString object;
    QString right;
    QString user;
};

QList<SignedWrite> signedWrites(const InstallReading &reading)
{
    QList<SignedWrite> out;
    for (auto it = reading.writes.cbegin(); it != reading.writes.cend(); ++it) {
        const QString &routine = it.key();
        const QString home = routine.section(QStringLiteral(".."), 0, 0);
        for (const QString &write : it.value()) {
            const QString object = write.section(QLatin1Char('|'), 0, 0);
            const QString right = write.section(QLatin1Char('|'), 1);
            const QString there = object.section(QStringLiteral(".."), 0, 0);
            if (there == home)
                continue;
            QStringList users;
            for (const auto &signature : reading.signatures) {
                if (signature.routine != routine || signature.batch <= reading.lastCreated.value(routine))
                    continue;
                const QString copy = there + QStringLiteral("..") + signature.certificate.section(QStringLiteral(".."), 1);
                if (!reading.certificates.contains(signature.certificate) || !reading.certificates.contains(copy))
                    continue;
                for (auto u = reading.certificateUsers.cbegin(); u != reading.certificateUsers.cend(); ++u)
                    if (u.value() == copy)
                        users << u.key();
            }
            if (users.isEmpty())
                out.append({routine, object, right, QString()});
            for (const QString &user : std::as_const(users))
                out.append({routine, object, right, user});
        }
    }
    return out;
}

// Every write of a routine into another database reaches its table with a right the scripts install:
// a certificate of the routine's database signs it after its last change, the certificate is copied
// to the other database, and a user made there from it holds that right (no database chains
// ownership, nor is one trusted). No role nor any other user may set a stay's billing date or clerk
// by a plain statement.
QStringList signatureFaults(const InstallReading &reading, const QString &scripts)
{
    QSet<QString> granted;  // "object|principal|right"
    for (const auto &g : reading.grants)
        granted.insert(g.object + QLatin1Char('|') + g.role + QLatin1Char('|') + g.right);
    QStringList faults;
    QHash<QString, bool> reached;  // "routine|object|right"
    for (const SignedWrite &w : signedWrites(reading)) {
        const QString key = w.routine + QLatin1Char('|') + w.object + QLatin1Char('|') + w.right;
        const bool holds = !w.user.isEmpty()
                           && (granted.contains(w.object + QLatin1Char('|') + w.user + QLatin1Char('|') + w.right)
                               || (w.right.startsWith(QLatin1String("update(")) && granted.contains(w.object + QLatin1Char('|') + w.user + QStringLiteral("|update"))));
        reached[key] = reached.value(key) || holds;
    }
    for (auto it = reached.cbegin(); it != reached.cend(); ++it)
        if (!it.value())
            faults << QStringLiteral("%1 writes %2 (%3) in another database, and no signature reaches it: a certificate that signs it after "
                                     "its last change, copied there, with a user granted that right")
                          .arg(it.key().section(QLatin1Char('|'), 0, 0), it.key().section(QLatin1Char('|'), 1, 1),
                               it.key().section(QLatin1Char('|'), 2).toUpper());
    static const QStringList stays{QStringLiteral("patient_data..tbpatient"), QStringLiteral("patient_data..tboutpatient")};
    static const QStringList billing{QStringLiteral("update"), QStringLiteral("update(billingdate)"), QStringLiteral("update(billingclerk)")};
    for (const auto &g : reading.grants)
        if (stays.contains(g.object) && billing.contains(g.right) && !reading.certificateUsers.contains(g.role))
            faults << QStringLiteral("%1 is granted %2 on %3: a plain statement sets a billing date").arg(g.role, g.right.toUpper(), g.object);
    static const QRegularExpression chaining(QStringLiteral("\\bDB_CHAINING\\b|CROSS\\s+DB\\s+OWNERSHIP\\s+CHAINING|\\bTRUSTWORTHY\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (const auto m = chaining.match(scripts); m.hasMatch())
        faults << QStringLiteral("the scripts set %1: a routine reaches another database by its signature alone").arg(m.captured(0));
    faults.sort();
    return faults;
}

const QString kStationRole = QStringLiteral("billingstation");
const QString kCrossRole = QStringLiteral("billingcrossdatabase");

QString databaseOf(const QString &object) { return object.section(QStringLiteral(".."), 0, 0); }

// The rights the scripts' roles must hold, and hold no more than: BillingStation (a station's login)
// may run each procedure and function the program names and read or write each table and view, in
// its own database; BillingCrossDatabase holds what the scripts' triggers and views name in another
// database than their own, for every login whose write fires them or who reads them; BillingStation
// is a member of it, and holds what the scripts' routines the program calls name across databases.
// A routine's reads in its own database ride on its owner's rights; crossing into another database,
// the caller's rights are asked again, there and on through the routines reached there.
QStringList rightsFaults(const InstallReading &reading, const QHash<QString, EmbeddedObject> &embedded, const QHash<QString, QSet<QString>> &program)
{
    QHash<QString, QString> kinds;  // "db..name" -> kind
    for (const EmbeddedObject &e : embedded)
        kinds.insert(e.name.toLower(), e.kind);
    for (const QString &object : reading.created)
        if (!kinds.contains(object))
            kinds.insert(object, QStringLiteral("table"));
    for (const auto &r : reading.routines)
        kinds.insert(r.object, r.kind);
    auto rightFor = [&](const QString &object) {
        const QString kind = kinds.value(object);
        return kind == QLatin1String("procedure") || kind == QLatin1String("function") ? QStringLiteral("execute") : QStringLiteral("select");
    };
    QSet<QString> granted;  // "object|db..role|right"
    for (const auto &g : reading.grants)
        granted.insert(g.object + QLatin1Char('|') + g.role + QLatin1Char('|') + g.right);
    auto role = [](const QString &object, const QString &name) { return databaseOf(object) + QStringLiteral("..") + name; };
    // A read limited to columns (SELECT (a, b)) answers the program's reads of the table: the
    // program names only those columns of it.
    QSet<QString> columnReads;  // "object|db..role"
    for (const auto &g : reading.grants)
        if (g.right.startsWith(QLatin1String("select(")))
            columnReads.insert(g.object + QLatin1Char('|') + g.role);
    auto has = [&](const QString &object, const QString &name, const QString &right) {
        return granted.contains(object + QLatin1Char('|') + role(object, name) + QLatin1Char('|') + right)
               || (right == QLatin1String("select") && columnReads.contains(object + QLatin1Char('|') + role(object, name)));
    };
    // What a routine names in other databases, on through the routines it reaches.
    auto crossings = [&](const QString &start) {
        QSet<QString> out;
        QSet<QString> seen;
        QStringList todo{start};
        while (!todo.isEmpty()) {
            const QString r = todo.takeLast();
            if (seen.contains(r) || !reading.routines.contains(r))
                continue;
            seen.insert(r);
            for (const QString &n : reading.routines.value(r).named) {
                if (n == r || !kinds.contains(n))
                    continue;
                if (databaseOf(n) != databaseOf(r))
                    out.insert(n);
                todo << n;
            }
        }
        return out;
    };

    QStringList faults;
    QSet<QString> reasons;  // "object|db..role|right" that something needs
    for (auto it = program.cbegin(); it != program.cend(); ++it) {
        const QString &object = it.key();
        for (const QString &right : it.value()) {
            if (!has(object, kStationRole, right))
                faults << QStringLiteral("the program needs %1 on %2, and BillingStation is not granted it").arg(right.toUpper(), object);
            reasons.insert(object + QLatin1Char('|') + role(object, kStationRole) + QLatin1Char('|') + right);
        }
    }
    for (const auto &r : reading.routines) {
        const bool everyone = r.kind == QLatin1String("trigger") || r.kind == QLatin1String("view");
        const bool station = program.contains(r.object);
        if (!everyone && !station)
            continue;
        for (const QString &object : crossings(r.object)) {
            const QString right = rightFor(object);
            const QString cross = object + QLatin1Char('|') + role(object, kCrossRole) + QLatin1Char('|') + right;
            if (everyone) {
                reasons.insert(cross);
                if (!has(object, kCrossRole, right))
                    faults << QStringLiteral("%1 %2 names %3: BillingCrossDatabase is not granted %4 on it").arg(r.kind, r.object, object, right.toUpper());
            } else if (!has(object, kStationRole, right) && !has(object, kCrossRole, right)) {
                faults << QStringLiteral("%1 %2 names %3: BillingStation is not granted %4 on it").arg(r.kind, r.object, object, right.toUpper());
            }
            if (station)
                reasons.insert(object + QLatin1Char('|') + role(object, kStationRole) + QLatin1Char('|') + right);
        }
    }
    // The login users' password hashes are read by no station: the server answers whether a key matches.
    static const QStringList secrets{QStringLiteral("select"), QStringLiteral("select(passwordhash)"), QStringLiteral("select(passwordsalt)"),
                                     QStringLiteral("select(hashiterations)")};
    for (const auto &g : reading.grants)
        if (g.object == QLatin1String("billing..tbsecuser") && secrets.contains(g.right))
            faults << QStringLiteral("%1 is granted %2 on %3: the password hashes are readable").arg(g.role, g.right.toUpper(), g.object);
    // Nor the approval passwords: the server answers whether a typed one matches.
    static const QStringList approval{QStringLiteral("select"), QStringLiteral("select(opdpassword)"), QStringLiteral("select(receivablepassword)")};
    for (const auto &g : reading.grants) {
        if ((g.object == QLatin1String("patient_data..tbhospitalinfo") && approval.contains(g.right))
            || (g.object == QLatin1String("billing..tbbillpasswords") && g.right.startsWith(QLatin1String("select"))))
            faults << QStringLiteral("%1 is granted %2 on %3: the approval passwords are readable").arg(g.role, g.right.toUpper(), g.object);
    }
    // A certificate's user holds what the routines signed with it write there.
    for (const auto &[routine, object, right, user] : signedWrites(reading))
        reasons.insert(object + QLatin1Char('|') + user + QLatin1Char('|') + right);
    for (const auto &g : reading.grants) {
        const QString right = g.right.startsWith(QLatin1String("select(")) ? QStringLiteral("select") : g.right;
        if (!reasons.contains(g.object + QLatin1Char('|') + g.role + QLatin1Char('|') + right))
            faults << QStringLiteral("%1 is granted %2 on %3, which nothing needs").arg(g.role, g.right.toUpper(), g.object);
        if (!reading.roles.contains(g.role) && !reading.certificateUsers.contains(g.role))
            faults << QStringLiteral("%1 is granted rights but never created").arg(g.role);
    }
    for (const QString &created : reading.roles)
        if (created.endsWith(QStringLiteral("..") + kStationRole) && reading.roles.contains(databaseOf(created) + QStringLiteral("..") + kCrossRole)
            && !reading.memberships.contains(databaseOf(created) + QStringLiteral("..") + kCrossRole + QLatin1Char('<') + kStationRole))
            faults << QStringLiteral("%1 is not a member of BillingCrossDatabase there").arg(created);
    faults.sort();
    return faults;
}

// A station's login needs on the server the rights of BillingStation in each database, and every
// login of the suite whose write fires the scripts' triggers, or who reads their views, those of
// BillingCrossDatabase: the scripts grant them, exactly.
TEST(ServerRights, TheRolesHoldWhatTheProgramAndTheScriptsAcrossDatabasesNeed)
{
    const QHash<QString, EmbeddedObject> objects = embeddedObjects();
    const QHash<QString, QSet<QString>> program = programUses(objects);
    ASSERT_GT(program.size(), 150);  // the reading found the program's objects at all
    const QStringList faults = rightsFaults(readInstallScripts(), objects, program);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The reading of the rights itself, on scripts that grant too little or too much.
TEST(ServerRights, TheReadingFindsRightsMissingOrNeededByNothing)
{
    const QString roles = QStringLiteral("USE Billing;\nGO\nCREATE ROLE BillingStation;\nCREATE ROLE BillingCrossDatabase;\n"
                                         "ALTER ROLE BillingCrossDatabase ADD MEMBER BillingStation;\nGO\n"
                                         "USE Patient_Data;\nGO\nCREATE ROLE BillingStation;\nCREATE ROLE BillingCrossDatabase;\n"
                                         "ALTER ROLE BillingCrossDatabase ADD MEMBER BillingStation;\nGO\n");
    const QString view = QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER VIEW dbo.vwStays AS SELECT IDNum FROM Patient_Data..tbPatient;\nGO\n");
    const QString fits = QStringLiteral("USE Billing;\nGRANT SELECT ON dbo.tbBillDailyBill TO BillingStation;\n"
                                        "GRANT SELECT ON dbo.vwStays TO BillingStation;\nGRANT EXECUTE ON dbo.sp_PARS_SaveCharges TO BillingStation;\n"
                                        "GRANT SELECT ON dbo.tbBillFooter TO BillingStation;\nGRANT UPDATE (Remarks) ON dbo.tbBillFooter TO BillingStation;\n"
                                        "GRANT INSERT ON dbo.tbBillClearanceLog TO BillingStation;\n"
                                        "GRANT SELECT ON dbo.tbPackage_Transaction TO BillingStation;\nGRANT DELETE ON dbo.tbPackage_Transaction TO BillingStation;\n"
                                        "GO\nUSE Patient_Data;\nGRANT SELECT ON dbo.tbPatient TO BillingStation, BillingCrossDatabase;\n");
    // A view of another database reading a table function here: the server asks SELECT on it, not EXECUTE.
    const QString tableFunction = QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER FUNCTION dbo.fn_StayRows (@IDNum VARCHAR(15))\nRETURNS TABLE\nAS\n"
                                                 "RETURN SELECT IDNum FROM dbo.tbBillDailyBill WHERE IDNum = @IDNum;\nGO\nUSE Patient_Data;\nGO\n"
                                                 "CREATE OR ALTER VIEW dbo.vwStayRows AS\n"
                                                 "SELECT r.IDNum FROM dbo.tbPatient p CROSS APPLY Billing.dbo.fn_StayRows(p.IDNum) r;\nGO\n");
    // What the program sends, each use needing its own right.
    QHash<QString, EmbeddedObject> objects = embeddedObjects();
    objects.insert(QStringLiteral("vwstays"), {QStringLiteral("Billing..vwStays"), QStringLiteral("view")});
    QHash<QString, QSet<QString>> program;
    for (const char *text : {"SELECT d.Amount, s.IDNum FROM Billing..tbBillDailyBill d JOIN Billing..vwStays s ON s.IDNum = d.IDNum",
                             "exec Billing..sp_PARS_SaveCharges ?, ?",
                             "UPDATE Billing..tbBillFooter SET Remarks = ? WHERE IDNum = ?",
                             "insert into Billing.dbo.tbBillClearanceLog (IDNum) values (?)",
                             "DELETE FROM [Billing]..[tbPackage_Transaction] WHERE IDNum = ?",
                             "SELECT IDNum FROM Patient_Data..tbPatient"})
        addUses(QString::fromLatin1(text), objects, program);
    const struct {
        const char *what;
        QString script;
        QString fault;  // empty: none
    } cases[] = {
        {"each need granted", roles + view + fits, {}},
        {"a procedure the program calls not granted", roles + view + QString(fits).remove(QStringLiteral("GRANT EXECUTE ON dbo.sp_PARS_SaveCharges TO BillingStation;")),
         QStringLiteral("the program needs EXECUTE on billing..sp_pars_savecharges, and BillingStation is not granted it")},
        {"a table the program updates granted SELECT only",
         roles + view + QString(fits).remove(QStringLiteral("GRANT UPDATE (Remarks) ON dbo.tbBillFooter TO BillingStation;")),
         QStringLiteral("the program needs UPDATE(REMARKS) on billing..tbbillfooter, and BillingStation is not granted it")},
        {"a whole table granted UPDATE where the program writes one column",
         roles + view + QString(fits).replace(QStringLiteral("UPDATE (Remarks) ON"), QStringLiteral("UPDATE ON")),
         QStringLiteral("billing..billingstation is granted UPDATE on billing..tbbillfooter, which nothing needs")},
        {"a column the program never writes", roles + view + fits + QStringLiteral("USE Billing;\nGRANT UPDATE (Remarks, Amount) ON dbo.tbBillFooter TO BillingStation;\n"),
         QStringLiteral("billing..billingstation is granted UPDATE(AMOUNT) on billing..tbbillfooter, which nothing needs")},
        {"a table the program deletes from with a WHERE, not granted SELECT",
         roles + view + QString(fits).remove(QStringLiteral("GRANT SELECT ON dbo.tbPackage_Transaction TO BillingStation;")),
         QStringLiteral("the program needs SELECT on billing..tbpackage_transaction, and BillingStation is not granted it")},
        {"a write the program never makes", roles + view + fits + QStringLiteral("USE Billing;\nGRANT INSERT ON dbo.tbBillFooter TO BillingStation;\n"),
         QStringLiteral("billing..billingstation is granted INSERT on billing..tbbillfooter, which nothing needs")},
        {"a read of a table the program only inserts into", roles + view + fits + QStringLiteral("USE Billing;\nGRANT SELECT ON dbo.tbBillClearanceLog TO BillingStation;\n"),
         QStringLiteral("billing..billingstation is granted SELECT on billing..tbbillclearancelog, which nothing needs")},
        {"a view's read in another database granted to the station alone",
         roles + view + QString(fits).replace(QStringLiteral("BillingStation, BillingCrossDatabase"), QStringLiteral("BillingStation")),
         QStringLiteral("view billing..vwstays names patient_data..tbpatient: BillingCrossDatabase is not granted SELECT on it")},
        {"the login users' table readable whole", roles + view + fits + QStringLiteral("USE Billing;\nGRANT SELECT ON dbo.tbSecUser TO BillingStation;\n"),
         QStringLiteral("billing..billingstation is granted SELECT on billing..tbsecuser: the password hashes are readable")},
        {"the login users' hash column readable", roles + view + fits + QStringLiteral("USE Billing;\nGRANT SELECT (UserID, PasswordHash) ON dbo.tbSecUser TO BillingStation;\n"),
         QStringLiteral("billing..billingstation is granted SELECT(PASSWORDHASH) on billing..tbsecuser: the password hashes are readable")},
        {"a right nothing needs", roles + view + fits + QStringLiteral("GRANT DELETE ON dbo.tbPatient TO BillingCrossDatabase;\n"),
         QStringLiteral("patient_data..billingcrossdatabase is granted DELETE on patient_data..tbpatient, which nothing needs")},
        {"a table function another database's view reads, granted SELECT",
         roles + view + fits + tableFunction + QStringLiteral("USE Billing;\nGRANT SELECT ON dbo.fn_StayRows TO BillingCrossDatabase;\n"), {}},
        {"a table function another database's view reads, granted EXECUTE",
         roles + view + fits + tableFunction + QStringLiteral("USE Billing;\nGRANT EXECUTE ON dbo.fn_StayRows TO BillingCrossDatabase;\n"),
         QStringLiteral("view patient_data..vwstayrows names billing..fn_stayrows: BillingCrossDatabase is not granted SELECT on it")},
        {"a role never created", QString(roles).remove(QStringLiteral("USE Patient_Data;\nGO\nCREATE ROLE BillingStation;\n")) + view + fits,
         QStringLiteral("patient_data..billingstation is granted rights but never created")},
    };
    for (const auto &c : cases) {
        const QStringList faults = rightsFaults(readBatches(testing_support::batchesOf(QStringLiteral("x.sql"), c.script)), objects, program);
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(faults.contains(c.fault)) << c.what << ": " << faults.join(QLatin1Char('|')).toStdString();
        }
    }
}

// Close and recall write a stay's billing date in Patient_Data from Billing: as installed, a
// signature reaches those columns and nothing else does.
TEST(ServerRights, EveryWriteIntoAnotherDatabaseIsReachedBySignatureAndNoRoleSetsABillingDate)
{
    const InstallReading reading = readInstallScripts();
    QString scripts;
    for (const QString &script : testing_support::installOrder())
        scripts += testing_support::withoutComments(readAll(testing_support::serverFolder() + QLatin1Char('/') + script));
    const QStringList faults = signatureFaults(reading, scripts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The reading found the writes at all, and the user that reaches them.
    QStringList found;
    for (const SignedWrite &w : signedWrites(reading))
        found << QStringLiteral("%1 %2 %3 %4").arg(w.routine, w.object, w.right, w.user);
    found.sort();
    const QStringList expected = [] {
        QStringList e;
        for (const char *routine : {"billing..sp_billing_closebill", "billing..sp_billing_recallbill"})
            for (const char *table : {"patient_data..tboutpatient", "patient_data..tbpatient"})
                for (const char *column : {"billingclerk", "billingdate"})
                    e << QStringLiteral("%1 %2 update(%3) patient_data..billingbillclosing").arg(QLatin1String(routine), QLatin1String(table), QLatin1String(column));
        e.sort();
        return e;
    }();
    EXPECT_EQ(found, expected);
}

// The reading of signatures itself, on scripts that reach the other database or do not.
TEST(ServerRights, TheSignatureReadingFindsWritesNoRightReaches)
{
    const QString procedure = QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER PROCEDURE dbo.sp_Close @IDNum VARCHAR(15) AS\nBEGIN\n"
                                             "    UPDATE Patient_Data.dbo.tbPatient SET BillingDate = GETDATE(), BillingClerk = 'x' WHERE IDNum = @IDNum;\nEND;\nGO\n");
    const QString aliased = QStringLiteral("USE Billing;\nGO\nCREATE OR ALTER PROCEDURE dbo.sp_Close @IDNum VARCHAR(15) AS\n"
                                           "UPDATE p SET BillingDate = NULL FROM Patient_Data..tbPatient AS p WHERE p.IDNum = @IDNum;\nGO\n");
    const QString certificate = QStringLiteral("USE Billing;\nGO\nCREATE CERTIFICATE Closing ENCRYPTION BY PASSWORD = '$(Pw)' WITH SUBJECT = 's';\nGO\n");
    const QString sign = QStringLiteral("USE Billing;\nGO\nADD SIGNATURE TO dbo.sp_Close BY CERTIFICATE Closing WITH PASSWORD = '$(Pw)';\nGO\n");
    const QString copy = QStringLiteral("DECLARE @copy NVARCHAR(MAX) = N'CREATE CERTIFICATE Closing FROM BINARY = {key};';\nUSE Patient_Data;\nEXEC (@copy);\nGO\n");
    const QString user = QStringLiteral("USE Patient_Data;\nGO\nCREATE USER Closing FROM CERTIFICATE Closing;\n");
    const QString both = QStringLiteral("GRANT UPDATE (BillingDate, BillingClerk) ON dbo.tbPatient TO Closing;\nGO\n");
    const QString unreached = QStringLiteral("billing..sp_close writes patient_data..tbpatient (UPDATE(BILLINGDATE)) in another database, and no signature reaches it");
    const struct {
        const char *what;
        QString script;
        QString fault;  // empty: none
    } cases[] = {
        {"signed, copied and granted", procedure + certificate + sign + copy + user + both, {}},
        {"the whole table granted to the certificate's user",
         procedure + certificate + sign + copy + user + QStringLiteral("GRANT UPDATE ON dbo.tbPatient TO Closing;\nGO\n"), {}},
        {"unsigned", procedure + certificate + copy + user + both, unreached},
        {"signed before the procedure is altered", certificate + sign + procedure + copy + user + both, unreached},
        {"the certificate not copied", procedure + certificate + sign + user + both, unreached},
        {"no user from the certificate",
         procedure + certificate + sign + copy + QStringLiteral("USE Patient_Data;\nGO\nCREATE USER Closing FOR LOGIN closing;\n") + both, unreached},
        {"a column not granted", procedure + certificate + sign + copy + user + QStringLiteral("GRANT UPDATE (BillingClerk) ON dbo.tbPatient TO Closing;\nGO\n"),
         unreached},
        {"a write through an alias", aliased + certificate + sign + copy + user + QStringLiteral("GRANT UPDATE (BillingClerk) ON dbo.tbPatient TO Closing;\nGO\n"),
         QStringLiteral("billing..sp_close writes patient_data..tbpatient (UPDATE(BILLINGDATE)) in another database")},
        {"a billing date granted to the station",
         procedure + certificate + sign + copy + user + both + QStringLiteral("GRANT UPDATE (BillingDate) ON dbo.tbPatient TO BillingStation;\n"),
         QStringLiteral("patient_data..billingstation is granted UPDATE(BILLINGDATE) on patient_data..tbpatient: a plain statement sets a billing date")},
        {"ownership chaining instead", procedure + QStringLiteral("ALTER DATABASE Billing SET DB_CHAINING ON;\nGO\n"),
         QStringLiteral("the scripts set DB_CHAINING")},
    };
    for (const auto &c : cases) {
        const QStringList faults = signatureFaults(readBatches(testing_support::batchesOf(QStringLiteral("x.sql"), c.script)),
                                                   testing_support::withoutComments(c.script));
        if (c.fault.isEmpty()) {
            EXPECT_TRUE(faults.isEmpty()) << c.what << ": " << faults.join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_TRUE(faults.join(QLatin1Char('|')).contains(c.fault)) << c.what << ": " << faults.join(QLatin1Char('|')).toStdString();
        }
    }
}

// Where a server text works in floating point: each FLOAT, REAL or DOUBLE PRECISION and each number
// written with an exponent, as "script:line: what", but the declarations of what is no amount (a
// percentage rate, a procedure's relative value points), which the program reads as their 15 digits.
QStringList floatingPointUses(const QString &script, const QString &text)
{
    static const QRegularExpression use(QStringLiteral("([@A-Za-z_][A-Za-z0-9_]*)?(\\s*)\\b(FLOAT|REAL|DOUBLE\\s+PRECISION)\\b|\\b\\d+(\\.\\d*)?[eE][-+]?\\d+\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QStringList notAmounts{QStringLiteral("rate"), QStringLiteral("@rate"), QStringLiteral("ruvpoints")};
    QStringList out;
    const QStringList lines = testing_support::withoutComments(text).split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n)
        for (auto it = use.globalMatch(lines[n]); it.hasNext();) {
            const auto m = it.next();
            if (!m.captured(3).isEmpty() && notAmounts.contains(m.captured(1).toLower()) && !m.captured(2).isEmpty())
                continue;
            out << QStringLiteral("%1:%2: %3").arg(script).arg(n + 1).arg(m.captured(0).trimmed());
        }
    return out;
}

// No server text works an amount in floating point: a sum of floats depends on its order and a
// share that falls on half a centavo rounds on its last bit, where the embedded engine is exact.
TEST(ServerScripts, NoTextWorksMoneyInFloatingPoint)
{
    QStringList found;
    for (const QString &script : testing_support::installOrder())
        found << floatingPointUses(script, readAll(testing_support::serverFolder() + QLatin1Char('/') + script));
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    // The reading itself.
    EXPECT_EQ(floatingPointUses(QStringLiteral("x.sql"),
                                QStringLiteral("SELECT CAST(SUM(Amount) AS FLOAT) AS W, 1.5e2 AS E -- a REAL in a comment\n"
                                               "    Rate REAL NOT NULL, RUVPoints REAL, Amount REAL,\n"
                                               "CREATE FUNCTION dbo.f (@Units BIGINT, @Rate FLOAT, @Amount FLOAT)\n")),
              (QStringList{"x.sql:1: AS FLOAT", "x.sql:1: 1.5e2", "x.sql:2: Amount REAL", "x.sql:3: @Amount FLOAT"}));
}

TEST(StatementPortability, TheReadersFindTheStatements)
{
    const auto texts = statementTexts(QStringLiteral("x;\n db::Statement(\"select ifnull(a, 0)\"\n \" from t\").arg(1);\n"
                                                     "db::Statement(QStringLiteral(\"select IsNull(a, 0) from t\"));"));
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0].first, 2);
    EXPECT_EQ(texts[0].second, QStringLiteral("select ifnull(a, 0) from t"));

    const auto statements = reportStatements(QStringLiteral("[report]\ntitle: x\n[data]\nselect a\n  from t where a = {?A}\n[columns]\na\n"
                                                            "[data Footer]\nselect 1 as LineNo\n[subreport S]\n[data]\nselect b from u limit 1\n"));
    ASSERT_EQ(statements.size(), 3);
    EXPECT_EQ(statements[0].first, 4);
    EXPECT_EQ(statements[0].second, QStringLiteral("select a\n  from t where a = ?\n"));
    EXPECT_EQ(statements[1].second.trimmed(), QStringLiteral("select 1 as LineNo"));
    EXPECT_EQ(statements[2].first, 12);
}

} // namespace
