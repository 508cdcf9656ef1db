/*
 * Turns a text of T-SQL statements into statements the embedded SQLite engine can run.
 * readStatements lexes the text into Items, one vector per statement, and numbers its placeholders
 * across the whole text. checkBalance bounds the nesting, and mergeNames folds each dotted name
 * into one Name item that carries its database, object or column qualifier. Each statement then
 * becomes a procedure call (its arguments parsed), a trigger passed through nearly as written, or
 * an SQL statement. An SQL statement goes through translateSql's fixed chain of in-place rewrites,
 * and render turns it into text with numbered parameters. Every refusal throws DbError, worded as
 * the server words it.
 */
#include "TsqlTranslator.h"

#include "DbError.h"
#include "EmbeddedBackend.h"
#include "SqlLexer.h"
#include "StatementWrites.h"

#include <QSet>

#include <algorithm>

#include <sqlite3.h>

namespace db {

namespace {

// One lexical unit of a statement. `text` is what render writes out; `value` is what the rewrites
// match on. The rewrites copy Items and insert new ones freely, so an Item holds no index into its
// statement.
struct Item {
    enum Kind { Word, Name, String, Number, Param, Punct, Open, Close };
    Kind kind = Punct;
    QString text;   // as written out
    QString value;  // Word, Name: the identifier; String: its content; Punct: the operator
    // The placeholder's number within the whole text, counted from 0 in reading order across all
    // statements; -1 for any other item.
    int param = -1;
    // Names: the database and object of a qualified name, or the qualifier of a column (alias.col).
    QString database;
    QString object;
    QString qualifier;
    // Set only when a database was named (Db..t, Db.dbo.t, Db.t.col); an unqualified #name or
    // dbo.t leaves it false.
    bool qualified = false;
    // Set by mergeNames for a dotted name followed by '(' that is not the table of INTO, FROM,
    // JOIN and the like. Single-word calls stay Words with this flag false.
    bool function = false;
    // Kept so that messages quote the name as the statement wrote it (brackets and all) rather
    // than as it is rendered.
    QString written;  // the name as written, for messages
    // A mark writes no text: the start and end of a span of the statement, and where the text of the
    // last span ended goes as a column's name.
    enum Mark { NoMark, SpanStart, SpanEnd, SpanAlias };
    // Marks are put in only by WorkedTextCollation; render consumes them and writes nothing for
    // the item itself.
    Mark mark = NoMark;
};

// Always throws, so callers use it to end a branch. The message quotes `near` as given, which is
// usually the item's written or rendered text.
[[noreturn]] void syntaxError(const QString &near)
{
    throw DbError(QStringLiteral("Incorrect syntax near '%1'.").arg(near));
}

// Matches only Word items, ignoring case. A bracketed or quoted name ([Select]) is a Name, so it
// is never taken for a keyword.
bool is(const Item &item, const char *word)
{
    return (item.kind == Item::Word) && item.value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Exact match on Punct items only. makePunct gives "(" and ")" their own kinds Open and Close, so
// parentheses must be tested by kind, never with this.
bool isPunct(const Item &item, const char *p) { return item.kind == Item::Punct && item.value == QLatin1String(p); }

// The words the rewrites treat as keywords: never an alias, a table, a column, or a function name
// that starts an operand. Entries are lower case and isReserved lowers the item before looking it
// up.
const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("from"),    QStringLiteral("where"),   QStringLiteral("and"),
        QStringLiteral("or"),     QStringLiteral("not"),     QStringLiteral("as"),      QStringLiteral("on"),
        QStringLiteral("join"),   QStringLiteral("left"),    QStringLiteral("right"),   QStringLiteral("inner"),
        QStringLiteral("outer"),  QStringLiteral("cross"),   QStringLiteral("full"),    QStringLiteral("group"),
        QStringLiteral("order"),  QStringLiteral("by"),      QStringLiteral("having"),  QStringLiteral("union"),
        QStringLiteral("all"),    QStringLiteral("distinct"), QStringLiteral("values"), QStringLiteral("set"),
        QStringLiteral("into"),   QStringLiteral("insert"),  QStringLiteral("update"),  QStringLiteral("delete"),
        QStringLiteral("when"),   QStringLiteral("then"),    QStringLiteral("else"),    QStringLiteral("end"),
        QStringLiteral("case"),   QStringLiteral("is"),      QStringLiteral("in"),      QStringLiteral("like"),
        QStringLiteral("between"), QStringLiteral("exists"), QStringLiteral("limit"),   QStringLiteral("desc"),
        QStringLiteral("asc"),    QStringLiteral("top"),     QStringLiteral("with"),    QStringLiteral("except"),
        QStringLiteral("intersect"), QStringLiteral("escape"), QStringLiteral("collate"), QStringLiteral("null"),
        QStringLiteral("using"),  QStringLiteral("natural"), QStringLiteral("create"),  QStringLiteral("table"),
        QStringLiteral("drop"),   QStringLiteral("default"), QStringLiteral("exec"),    QStringLiteral("execute"),
    };
    return words;
}

// Only Word items can be reserved; a Name spelled like a keyword never is.
bool isReserved(const Item &item) { return item.kind == Item::Word && reservedWords().contains(item.value.toLower()); }

// ASCII letters and underscore anywhere, digits anywhere but first. For example "Col1" and "_x"
// pass, while "1Col", "Last Name" and "Año" fail and so get quoted.
bool plainIdentifier(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!(letter || (digit && i > 0)))
            return false;
    }
    return true;
}

// Wraps the name in double quotes and doubles any quote inside, so a"b becomes "a""b". `force`
// quotes even a plain name; bracketed and quoted names use it, which keeps a name like [Order]
// from being read as a keyword.
QString quoteName(const QString &name, bool force = false)
{
    if (!force && plainIdentifier(name))
        return name;
    QString escaped = name;
    escaped.replace(u'"', QLatin1String("\"\""));
    return u'"' + escaped + u'"';
}

// A string literal with inner single quotes doubled: O'Brien becomes 'O''Brien'.
QString quoteText(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    return u'\'' + escaped + u'\'';
}

// The builders below make items for rewrites to insert. Such items carry no `written` text, so
// messages fall back to `value`.
Item makeWord(const QString &word)
{
    Item i;
    i.kind = Item::Word;
    i.value = word;
    i.text = word;
    return i;
}

Item makeString(const QString &content)
{
    Item i;
    i.kind = Item::String;
    i.value = content;
    i.text = quoteText(content);
    return i;
}

// "(" and ")" get the Open and Close kinds that every depth count relies on; anything else is
// plain Punct.
Item makePunct(const QString &p)
{
    Item i;
    i.kind = p == u"(" ? Item::Open : (p == u")" ? Item::Close : Item::Punct);
    i.value = p;
    i.text = p;
    return i;
}

// ---- Reading the text into items ----

// Whether the statement read so far creates a trigger: CREATE [TEMP | TEMPORARY] TRIGGER.
bool createsTrigger(const QVector<Item> &items)
{
    // The optional TEMP or TEMPORARY shifts the TRIGGER word from index 1 to index 2. A statement
    // shorter than that is no trigger.
    if (items.size() < 2 || !is(items[0], "create"))
        return false;
    const int k = is(items[1], "temp") || is(items[1], "temporary") ? 2 : 1;
    return k < items.size() && is(items[k], "trigger");
}

// Splits the text into statements at ';' and skips spaces and comments. `placeholders` is advanced
// once per placeholder, so numbering runs across all statements in reading order and ends as the
// text's total.
QVector<QVector<Item>> readStatements(const QString &text, int &placeholders)
{
    // Starts with one empty statement. A ';' opens a new one only when the current one has items,
    // so ';;' or a leading ';' makes no empty statements.
    QVector<QVector<Item>> statements(1);
    const QVector<SqlToken> tokens = tokenize(text);
    // A trigger's body (BEGIN ... END) holds statements of its own: its ';' ends none of the text's.
    enum class Body { Outside, Inside, Closed };
    Body body = Body::Outside;
    int bodyCases = 0;
    for (const SqlToken &t : tokens) {
        // An unterminated token stops the whole text, and no statement is translated.
        if (t.unterminated) {
            if (t.type == SqlToken::Type::String)
                throw DbError(QStringLiteral("Unclosed quotation mark after the character string '%1'.").arg(tokenValue(text, t)));
            if (t.type == SqlToken::Type::Comment)
                throw DbError(QStringLiteral("Missing end comment mark '*/'."));
            syntaxError(t.view(text).toString());
        }
        Item item;
        switch (t.type) {
        case SqlToken::Type::Space:
        case SqlToken::Type::Comment:
            continue;
        case SqlToken::Type::String:
            item = makeString(tokenValue(text, t));
            break;
        // Quoted and bracketed names keep their content in `value` and are always re-quoted for
        // the engine: [Last Name] is rendered "Last Name".
        case SqlToken::Type::QuotedName:
        case SqlToken::Type::BracketName:
            item.kind = Item::Name;
            item.value = tokenValue(text, t);
            item.text = quoteName(item.value, true);
            item.written = t.view(text).toString();
            // An empty quoted name ([] or "") is refused, quoting it as written.
            if (item.value.isEmpty())
                syntaxError(item.written);
            break;
        case SqlToken::Type::Word: {
            const QString w = t.view(text).toString();
            // Checked before the generic '@' refusal below, since @@identity is the one '@' word
            // the engine can answer: the rowid of the connection's last insert.
            if (w.compare(QLatin1String("@@identity"), Qt::CaseInsensitive) == 0) {
                // The identity the last insert of this connection gave.
                item.kind = Item::Word;
                item.value = item.text = QStringLiteral("last_insert_rowid()");
                item.written = w;
                break;
            }
            // Any other '@' word is a variable. Statements here declare none, so each is refused
            // with the server's message.
            if (w.startsWith(u'@'))
                throw DbError(QStringLiteral("Must declare the scalar variable \"%1\".").arg(w));
            // A #name is a Name whose value keeps the '#', and it is always quoted. Later rewrites
            // test that leading '#' to move such tables into the connection's own database.
            if (w.startsWith(u'#')) {
                item.kind = Item::Name;
                item.value = w;
                item.text = quoteName(w, true);
            } else {
                item.kind = Item::Word;
                item.value = w;
                item.text = w;
            }
            item.written = w;
            break;
        }
        case SqlToken::Type::Number:
            item.kind = Item::Number;
            item.value = item.text = t.view(text).toString();
            break;
        case SqlToken::Type::Placeholder:
            item.kind = Item::Param;
            // Post-increment: the first placeholder of the text gets 0, the next 1, and so on.
            item.param = placeholders++;
            item.text = QStringLiteral("?");
            break;
        case SqlToken::Type::Punct: {
            const QString p = t.view(text).toString();
            // Inside a trigger's body a ';' separates the body's own statements. It stays in the
            // statement as an item and ends nothing.
            if (p == u";" && body == Body::Inside) {
                item = makePunct(p);
                break;
            }
            // Outside a body, ';' ends the statement. It also resets a Closed body, so the next
            // statement may open a trigger body of its own.
            if (p == u";") {
                if (!statements.last().isEmpty())
                    statements.push_back({});
                body = Body::Outside;
                continue;
            }
            // Punctuation the lexer reads but the server rejects is refused here, so the engine
            // never sees its own operators such as '=='.
            if (p == u"{" || p == u"}" || p == u"==" || p == u":" || p == u"!" || p == u"&&")
                syntaxError(p);
            item = makePunct(p);
            break;
        }
        case SqlToken::Type::Other:
            syntaxError(t.view(text).toString());
        }
        // Body tracking for CREATE TRIGGER ... BEGIN ... END. Each CASE in the body raises the
        // count, so its END does not close the body. With BEGIN CASE ... END; END, the first END
        // tests 1 == 0 and leaves the count at 0; the second tests 0 == 0 and closes the body.
        if (body == Body::Outside && is(item, "begin") && createsTrigger(statements.last())) {
            body = Body::Inside;
            bodyCases = 0;
        } else if (body == Body::Inside && is(item, "case")) {
            ++bodyCases;
        } else if (body == Body::Inside && is(item, "end") && bodyCases-- == 0) {
            body = Body::Closed;
        }
        statements.last().push_back(std::move(item));
    }
    // Drops the empty statement that a trailing ';' (or an empty text) leaves, so a text of only
    // spaces gives no statements.
    if (statements.last().isEmpty())
        statements.pop_back();
    return statements;
}

// Parentheses and CASE expressions nest at most this deep; the engine's own limit on an expression's
// depth is higher, and every rewrite after this check may rely on it.
constexpr int kMaxNesting = 200;

// Runs on each statement before any rewrite. It refuses a ')' with no '(' and any '(' left open.
// It bounds parentheses plus open CASEs together, so both recursive rewriters below recurse a
// bounded depth.
void checkBalance(const QVector<Item> &items)
{
    int depth = 0;
    int cases = 0;
    for (const Item &i : items) {
        if (i.kind == Item::Open)
            ++depth;
        else if (i.kind == Item::Close && --depth < 0)
            syntaxError(QStringLiteral(")"));
        else if (is(i, "case"))
            ++cases;
        else if (is(i, "end") && cases > 0)
            --cases;
        // The sum counts both nestings: 150 parentheses inside 51 open CASEs is 201 and is
        // refused.
        if (depth + cases > kMaxNesting)
            throw DbError(QStringLiteral("Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries."));
    }
    if (depth != 0)
        syntaxError(QStringLiteral("("));
}

// For each item, the index of the parenthesis that closes it (for an opening one); one pass.
QVector<int> closingParentheses(const QVector<Item> &items)
{
    // -1 for every item that is not an opening parenthesis.
    QVector<int> close(items.size(), -1);
    QVector<int> open;
    for (int k = 0; k < items.size(); ++k) {
        if (items[k].kind == Item::Open) {
            open.push_back(k);
        } else if (items[k].kind == Item::Close && !open.isEmpty()) {
            close[open.last()] = k;
            open.pop_back();
        }
    }
    // An unclosed '(' is taken to close at the last item. After checkBalance none remain, but the
    // recursive rewriters still get an index within range.
    for (int k : open)
        close[k] = int(items.size()) - 1;
    return close;
}

// Scans forward from `open`, which must be an Open item, counting depth. When no match is found it
// returns the last index, as closingParentheses does.
int matchClose(const QVector<Item> &items, int open)
{
    int depth = 0;
    for (int k = open; k < items.size(); ++k) {
        if (items[k].kind == Item::Open)
            ++depth;
        else if (items[k].kind == Item::Close && --depth == 0)
            return k;
    }
    return int(items.size()) - 1;
}

// Words and Names can both be parts of a dotted name: [Billing]..Claims mixes the two.
bool isNamePart(const Item &i) { return i.kind == Item::Word || i.kind == Item::Name; }

// Db..obj, Db.dbo.obj, dbo.obj, alias.column into one item each.
QVector<Item> mergeNames(QVector<Item> in)
{
    // Most statements have no '.', and they are returned unchanged without a copy.
    if (std::none_of(in.cbegin(), in.cend(), [](const Item &i) { return isPunct(i, "."); }))
        return in;
    // PRAGMA and the catalog (sqlite_master) are the engine's own (tests and tools), where Db.name is
    // SQLite's form.
    const bool pragma = !in.isEmpty() && is(in[0], "pragma");
    QVector<Item> out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const Item &first = in[i];
        // Only a Word or Name directly followed by '.' starts a dotted name; every other item is
        // copied as it is.
        if (!isNamePart(first) || i + 1 >= in.size() || !isPunct(in[i + 1], ".")) {
            out.push_back(first);
            continue;
        }
        // Collects the parts, with an empty part for each '..'. Billing..Claims gives [Billing,
        // "", Claims]; Billing.dbo.Claims.Id gives four parts.
        QStringList parts{first.value};
        QString written = first.written.isEmpty() ? first.value : first.written;
        bool bracketed = first.kind == Item::Name;
        int j = i + 1;
        while (j < in.size() && isPunct(in[j], ".")) {
            if (j + 1 < in.size() && isNamePart(in[j + 1])) {
                parts.push_back(in[j + 1].value);
                written += u'.' + (in[j + 1].written.isEmpty() ? in[j + 1].value : in[j + 1].written);
                // Records whether the last part was bracketed, so a bracketed column keeps its
                // forced quoting when rendered.
                bracketed = in[j + 1].kind == Item::Name;
                j += 2;
            } else if (j + 1 < in.size() && isPunct(in[j + 1], ".")) {
                parts.push_back(QString());
                written += u'.';
                j += 1;
            } else {
                // A '.' not followed by a name or another '.', as in c.*, ends the name. The '.'
                // and '*' stay separate items, which later code relies on to spot a star.
                break;  // alias.* and the like
            }
        }
        // A name followed only by a stray '.' is not merged: the name stays and the '.' is copied
        // on the next pass.
        if (parts.size() == 1) {
            out.push_back(first);
            continue;
        }
        Item merged;
        merged.kind = Item::Name;
        merged.written = written;
        // A name before '(' is a function call, except the table of INSERT INTO t (...) and the like.
        bool isFunction = j < in.size() && in[j].kind == Item::Open;
        if (isFunction && !out.isEmpty()) {
            const Item &prev = out.last();
            for (const char *w : {"into", "table", "from", "join", "update", "references", "on", "exists", "view", "index"})
                if (is(prev, w))
                    isFunction = false;
        }
        // An empty part (Db..t) and dbo both stand for the schema.
        auto isDbo = [](const QString &p) { return p.isEmpty() || p.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0; };
        // Empty when the first part names none of the backend's databases, so a non-empty
        // `database` means "this is a database".
        const QString database = canonicalDatabaseName(parts[0]);
        QString object;
        QString column;
        if (parts.size() == 2) {
            if (parts[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
                object = parts[1];
            } else if (!database.isEmpty() && !isFunction && (pragma || parts[1].startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))) {
                object = parts[1];
                merged.database = database;
            } else if (!database.isEmpty() && !isFunction) {
                // The server reads Db.table as schema.table: the database needs Db..table.
                throw DbError(QStringLiteral("Invalid object name '%1'.").arg(written));
            } else {
                merged.qualifier = parts[0];
                column = parts[1];
            }
        } else if (parts.size() == 3) {
            if (!database.isEmpty() && isDbo(parts[1])) {
                merged.database = database;
                object = parts[2];
            } else if (parts[0].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
                object = parts[1];
                column = parts[2];
            } else if (!database.isEmpty()) {
                merged.database = database;  // Db.table.column
                object = parts[1];
                column = parts[2];
            } else if (isDbo(parts[1]) && parts[0].compare(QLatin1String("tempdb"), Qt::CaseInsensitive) == 0) {
                object = parts[2];
            } else {
                throw DbError(QStringLiteral("Invalid object name '%1'.").arg(written));
            }
        } else if (parts.size() == 4 && !database.isEmpty() && isDbo(parts[1])) {
            merged.database = database;
            object = parts[2];
            column = parts[3];
        } else {
            throw DbError(QStringLiteral("Invalid object name '%1'.").arg(written));
        }
        // A name whose object comes out empty and that has no qualifier, such as a..x where the
        // middle part is the object, is refused as a syntax error.
        if (object.isEmpty() && merged.qualifier.isEmpty())
            syntaxError(written);
        merged.object = object;
        merged.qualified = !merged.database.isEmpty();
        merged.function = isFunction;
        // A dotted call renders only its last part: dbo.f(x) becomes f(x). The schema or database
        // does not reach the engine.
        if (isFunction) {
            merged.value = column.isEmpty() ? object : column;
            merged.text = quoteName(merged.value);
        } else if (!merged.qualifier.isEmpty()) {
            merged.value = column;
            merged.text = quoteName(merged.qualifier) + u'.' + quoteName(column, bracketed && column == parts.last());
        } else {
            merged.value = column.isEmpty() ? object : column;
            // A table in a named database renders as SQLite's Db.T. For Db.T.col the object
            // becomes the qualifier and is cleared, so the item then reads as a qualified column.
            QString t = merged.database.isEmpty() ? QString() : merged.database + u'.';
            t += quoteName(object, object.startsWith(u'#'));
            if (!column.isEmpty())
                t += u'.' + quoteName(column);
            merged.text = t;
            if (!column.isEmpty()) {
                merged.qualifier = object;
                merged.object.clear();
            }
        }
        out.push_back(merged);
        // The loop's increment moves past the last part consumed, so the merged item replaces all
        // the items from `first` up to j-1.
        i = j - 1;
    }
    return out;
}

// ---- Procedure calls ----

SqlValue numberLiteral(const QString &text, bool negative)
{
    // A sign read in front of the number is put back into the text before parsing.
    const QString t = negative ? u'-' + text : text;
    // Integers are tried first: "12" gives integer 12. A value too big for 64 bits fails
    // toLongLong and falls through.
    if (!t.contains(u'.') && !t.contains(u'e') && !t.contains(u'E')) {
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (ok)
            return SqlValue::integer(v);
    }
    // A decimal without exponent, such as "12.50", becomes an exact amount when Money::parse
    // accepts it without rounding. Only what neither accepts, such as "1e3", becomes a real
    // (1000).
    if (!t.contains(u'e') && !t.contains(u'E')) {
        if (auto m = Money::parse(t, Rounding::Never))
            return SqlValue::amount(*m);
    }
    return SqlValue::real(t.toDouble());
}

// Returns false when the statement is not a call, leaving `out` untouched. EXEC/EXECUTE marks a
// call. So does a first Word that isStatementWord does not know, since EXEC may be left out. A
// statement opening with '(' is a query.
bool parseProcedureCall(const QVector<Item> &items, TranslatedStatement &out)
{
    int i = 0;
    if (is(items[0], "exec") || is(items[0], "execute")) {
        i = 1;
        if (i >= items.size())
            syntaxError(items[0].value);
    } else if (items[0].kind == Item::Word && isStatementWord(items[0].value)) {
        return false;
    } else if (items[0].kind == Item::Open) {
        return false;
    }
    const Item &name = items[i];
    // The procedure's name must be a plain or database-qualified name: not a call, not alias.col,
    // and not a keyword such as EXEC SELECT.
    if (!isNamePart(name) || name.function || !name.qualifier.isEmpty() || (name.kind == Item::Word && isReserved(name)))
        syntaxError(name.kind == Item::Param ? QStringLiteral("?") : name.text);
    out.isProcedure = true;
    out.writtenName = name.written.isEmpty() ? name.value : name.written;
    // A name without a database is called in Billing, the same default targetSegment uses for
    // tables.
    out.database = name.database.isEmpty() ? QStringLiteral("Billing") : name.database;
    // Db..proc keeps its name in `object`; a single word keeps it in `value`.
    out.procedure = name.object.isEmpty() ? name.value : name.object;
    ++i;
    // Arguments alternate value, comma, value. Only literals, placeholders, signed numbers and
    // NULL are taken, so EXEC p 'a', ?, -5 gives three arguments. An expression or a variable is
    // refused.
    bool expectValue = true;
    while (i < items.size()) {
        const Item &it = items[i];
        if (!expectValue) {
            if (!isPunct(it, ","))
                syntaxError(it.kind == Item::String ? it.value : it.text);
            expectValue = true;
            ++i;
            continue;
        }
        TranslatedStatement::Argument arg;
        if (it.kind == Item::String) {
            arg.literal = SqlValue::text(it.value);
        } else if (it.kind == Item::Param) {
            arg.placeholder = it.param;
        } else if (it.kind == Item::Number) {
            arg.literal = numberLiteral(it.value, false);
        } else if ((isPunct(it, "-") || isPunct(it, "+")) && i + 1 < items.size() && items[i + 1].kind == Item::Number) {
            arg.literal = numberLiteral(items[i + 1].value, isPunct(it, "-"));
            ++i;
        } else if (is(it, "null")) {
            arg.literal = SqlValue::null();
        } else {
            syntaxError(it.text);
        }
        out.arguments.push_back(arg);
        expectValue = false;
        ++i;
    }
    // A trailing comma (EXEC p 1,) is refused; EXEC p with no arguments at all is allowed.
    if (expectValue && !out.arguments.isEmpty())
        syntaxError(QStringLiteral(","));
    return true;
}

// ---- Rewrites of SQL statements ----

// Server function names into the engine's.
QVector<Item> renameFunctions(QVector<Item> in)
{
    static const QHash<QString, QString> renamed = {
        {QStringLiteral("getdate"), QStringLiteral("tsql_getdate")},
        {QStringLiteral("isnull"), QStringLiteral("ifnull")},
        {QStringLiteral("len"), QStringLiteral("tsql_len")},
        {QStringLiteral("left"), QStringLiteral("tsql_left")},
        {QStringLiteral("right"), QStringLiteral("tsql_right")},
        {QStringLiteral("substring"), QStringLiteral("substr")},
        {QStringLiteral("charindex"), QStringLiteral("tsql_charindex")},
        {QStringLiteral("isnumeric"), QStringLiteral("tsql_isnumeric")},
        {QStringLiteral("year"), QStringLiteral("tsql_year")},
        {QStringLiteral("month"), QStringLiteral("tsql_month")},
        {QStringLiteral("day"), QStringLiteral("tsql_day")},
        {QStringLiteral("datediff"), QStringLiteral("tsql_datediff")},
        {QStringLiteral("dateadd"), QStringLiteral("tsql_dateadd")},
        {QStringLiteral("datepart"), QStringLiteral("tsql_datepart")},
        {QStringLiteral("convert"), QStringLiteral("tsql_convert")},
        {QStringLiteral("sum"), QStringLiteral("tsql_sum")},
        {QStringLiteral("datename"), QStringLiteral("tsql_datename")},
        {QStringLiteral("space"), QStringLiteral("tsql_space")},
        {QStringLiteral("str"), QStringLiteral("tsql_str")},
        {QStringLiteral("scope_identity"), QStringLiteral("last_insert_rowid")},
        {QStringLiteral("avg"), QStringLiteral("tsql_avg")},
    };
    // A pre-scan, so a statement with no such call is returned without being copied.
    const bool any = [&] {
        for (int i = 0; i + 1 < in.size(); ++i)
            if (in[i].kind == Item::Word && in[i + 1].kind == Item::Open && renamed.contains(in[i].value.toLower()))
                return true;
        return false;
    }();
    if (!any)
        return in;
    QVector<Item> out;
    out.reserve(in.size());
    for (int i = 0; i < in.size(); ++i) {
        const Item &it = in[i];
        if (it.kind != Item::Word || i + 1 >= in.size() || in[i + 1].kind != Item::Open) {
            out.push_back(it);
            continue;
        }
        const QString lower = it.value.toLower();
        const auto found = renamed.constFind(lower);
        if (found == renamed.constEnd()) {
            out.push_back(it);
            continue;
        }
        // The new name and its '(' go out together, and `i` skips the '(' so the argument handling
        // below starts at the first argument.
        out.push_back(makeWord(found.value()));
        out.push_back(in[i + 1]);
        i += 1;
        // datediff(day, a, b) becomes tsql_datediff('day', a, b): the unquoted date part would
        // otherwise be read as a column.
        if (lower == u"datediff" || lower == u"dateadd" || lower == u"datepart" || lower == u"datename") {
            // The date part is a bare word: pass it as text.
            if (i + 1 < in.size() && in[i + 1].kind == Item::Word) {
                out.push_back(makeString(in[i + 1].value));
                i += 1;
            }
        } else if (lower == u"convert") {
            // The target type, up to the first comma at this level, passed as text.
            QString type;
            int k = i + 1;
            int depth = 0;
            while (k < in.size() && !(depth == 0 && (isPunct(in[k], ",") || in[k].kind == Item::Close))) {
                if (in[k].kind == Item::Open)
                    ++depth;
                else if (in[k].kind == Item::Close)
                    --depth;
                type += in[k].kind == Item::Word || in[k].kind == Item::Name ? in[k].value : in[k].text;
                ++k;
            }
            // A type with no comma after it, as in CONVERT(int) or a call that runs to the end, is
            // refused: the engine's function needs a value.
            if (k >= in.size() || !isPunct(in[k], ",") || type.isEmpty())
                syntaxError(QStringLiteral("CONVERT"));
            out.push_back(makeString(type));
            // The loop's increment lands on the comma, which is copied on the next pass.
            i = k - 1;
        }
    }
    return out;
}

// SELECT [DISTINCT] TOP n ... into SELECT ... LIMIT n.
void rewriteTop(QVector<Item> &items)
{
    for (int s = int(items.size()) - 1; s >= 0; --s) {
        if (!is(items[s], "select"))
            continue;
        int t = s + 1;
        if (t < items.size() && (is(items[t], "distinct") || is(items[t], "all")))
            ++t;
        if (t >= items.size() || !is(items[t], "top"))
            continue;
        QVector<Item> count;
        int after = t + 1;
        // The count may be a number, a placeholder, or a parenthesized expression such as TOP (?).
        // The parenthesized form is moved with its parentheses: LIMIT ( ? ).
        if (after < items.size() && (items[after].kind == Item::Number || items[after].kind == Item::Param)) {
            count.push_back(items[after]);
            after += 1;
        } else if (after < items.size() && items[after].kind == Item::Open) {
            const int close = matchClose(items, after);
            for (int k = after; k <= close; ++k)
                count.push_back(items[k]);
            after = close + 1;
        } else {
            syntaxError(QStringLiteral("top"));
        }
        // TOP n PERCENT has no LIMIT form and is refused.
        if (after < items.size() && is(items[after], "percent"))
            syntaxError(QStringLiteral("percent"));
        items.erase(items.begin() + t, items.begin() + after);
        // The end of this SELECT: the parenthesis that closes it, a set operator, or the end.
        int depth = 0;
        int end = t;
        for (; end < items.size(); ++end) {
            if (items[end].kind == Item::Open) {
                ++depth;
            } else if (items[end].kind == Item::Close) {
                if (--depth < 0)
                    break;
            } else if (depth == 0 && (is(items[end], "union") || is(items[end], "except") || is(items[end], "intersect"))) {
                break;
            }
        }
        QVector<Item> limit{makeWord(QStringLiteral("LIMIT"))};
        limit += count;
        // Opens a gap of blank items at `end`, then copies LIMIT and its count into it.
        items.insert(end, limit.size(), Item());
        std::copy(limit.begin(), limit.end(), items.begin() + end);
    }
}

// A `#name` table made by a statement: in the connection's own database of such tables.
QString ownTable(const Item &name) { return QLatin1String(EmbeddedBackend::kOwnTables) + u'.' + name.text; }

// SELECT ... INTO target FROM ... into CREATE TABLE target AS SELECT ... FROM ...
void rewriteSelectInto(QVector<Item> &items)
{
    if (items.isEmpty() || !is(items[0], "select"))
        return;
    int depth = 0;
    for (int k = 1; k < items.size(); ++k) {
        if (items[k].kind == Item::Open)
            ++depth;
        else if (items[k].kind == Item::Close)
            --depth;
        else if (depth == 0 && is(items[k], "from"))
            return;
        else if (depth == 0 && is(items[k], "into")) {
            // INTO must be followed by a name; otherwise the statement is refused.
            if (k + 1 >= items.size() || !isNamePart(items[k + 1]))
                syntaxError(QStringLiteral("into"));
            const Item target = items[k + 1];
            items.erase(items.begin() + k, items.begin() + k + 2);
            Item made = target;
            // Only a #name without a database moves to the connection's own tables; a named table
            // is created where it is named.
            if (target.value.startsWith(u'#') && target.database.isEmpty())
                made.text = ownTable(target);
            QVector<Item> head{makeWord(QStringLiteral("CREATE"))};
            head.push_back(makeWord(QStringLiteral("TABLE")));
            head.push_back(made);
            head.push_back(makeWord(QStringLiteral("AS")));
            items = head + items;
            return;
        }
    }
}

// A temporary table's text columns compare as the server compares texts, as the files' columns do
// (no case, no trailing blanks): each column of a character type without a collation of its own
// takes the engine's TSQL. `open` is the table's opening parenthesis.
void collateTemporaryTexts(QVector<Item> &items, int open)
{
    static const QSet<QString> textTypes = {QStringLiteral("char"),  QStringLiteral("varchar"), QStringLiteral("nchar"),
                                            QStringLiteral("nvarchar"), QStringLiteral("text"), QStringLiteral("ntext"),
                                            QStringLiteral("sysname")};
    if (open >= items.size() || items[open].kind != Item::Open)
        return;
    int begin = open + 1;
    int depth = 0;
    for (int k = open + 1; k < items.size(); ++k) {
        if (items[k].kind == Item::Open) {
            ++depth;
            continue;
        }
        if (depth > 0) {
            // Commas inside a type's own parentheses, as in decimal(10,2), end no definition.
            if (items[k].kind == Item::Close)
                --depth;
            continue;
        }
        const bool last = items[k].kind == Item::Close;
        if (!last && !isPunct(items[k], ","))
            continue;
        bool collated = false;
        // A definition that already names any collation keeps it.
        for (int c = begin; c < k; ++c)
            collated = collated || is(items[c], "collate");
        if (k - begin >= 2 && isNamePart(items[begin]) && items[begin + 1].kind == Item::Word
            && textTypes.contains(items[begin + 1].value.toLower()) && !collated) {
            items.insert(k, makeWord(QStringLiteral("TSQL")));
            items.insert(k, makeWord(QStringLiteral("COLLATE")));
            // Steps over the two inserted words, so `k` is back on the comma or ')'.
            k += 2;
        }
        if (last)
            return;
        begin = k + 1;
    }
}

// Statement forms the engine writes differently: DELETE t becomes DELETE FROM t. This runs after
// rewriteJoinedChanges, which has already rebuilt DELETE t FROM ..., so only the plain form is
// left here.
void rewriteStatementForms(QVector<Item> &items)
{
    if (items.size() >= 2 && is(items[0], "delete") && !is(items[1], "from"))
        items.insert(1, makeWord(QStringLiteral("FROM")));
    // TRUNCATE TABLE t becomes DELETE FROM t. The table name must follow, since the size check
    // asks for three items.
    if (items.size() >= 3 && is(items[0], "truncate") && is(items[1], "table")) {
        items[0] = makeWord(QStringLiteral("DELETE"));
        items[1] = makeWord(QStringLiteral("FROM"));
    }
    // CREATE TABLE #t goes to the connection's own tables, and its text columns get the collation.
    if (items.size() >= 3 && is(items[0], "create") && is(items[1], "table") && items[2].value.startsWith(u'#')
        && items[2].database.isEmpty()) {
        items[2].text = ownTable(items[2]);
        collateTemporaryTexts(items, 3);
    }
    // An index of such a table is made beside it: CREATE [UNIQUE] INDEX name ON #table.
    if (!items.isEmpty() && is(items[0], "create")) {
        // items.value(1) returns a blank Item when the statement has only one item, so the UNIQUE
        // test needs no bounds check.
        const int index = is(items.value(1), "unique") ? 2 : 1;
        if (index + 3 < items.size() && is(items[index], "index") && isNamePart(items[index + 1]) && items[index + 1].database.isEmpty()
            && is(items[index + 2], "on") && items[index + 3].value.startsWith(u'#') && items[index + 3].database.isEmpty())
            items[index + 1].text = ownTable(items[index + 1]);
    }
    // The database's own comparison of texts (a temporary table's columns have none of their own); a
    // binary one, by the characters' codes.
    for (int k = 1; k < items.size(); ++k) {
        if (!is(items[k - 1], "collate") || items[k].kind != Item::Word)
            continue;
        // COLLATE database_default means the engine's TSQL collation, and any *_BIN or *_BIN2
        // collation means BINARY. Other collation names pass through as written.
        if (is(items[k], "database_default"))
            items[k] = makeWord(QStringLiteral("TSQL"));
        else if (items[k].value.endsWith(QLatin1String("_BIN"), Qt::CaseInsensitive) || items[k].value.endsWith(QLatin1String("_BIN2"), Qt::CaseInsensitive))
            items[k] = makeWord(QStringLiteral("BINARY"));
    }
}

// ---- Table hints, and UPDATE / DELETE over a join ----

const QSet<QString> &tableHints()
{
    static const QSet<QString> words = {
        QStringLiteral("nolock"),        QStringLiteral("readuncommitted"), QStringLiteral("readcommitted"),
        QStringLiteral("repeatableread"), QStringLiteral("serializable"),   QStringLiteral("holdlock"),
        QStringLiteral("updlock"),       QStringLiteral("xlock"),           QStringLiteral("rowlock"),
        QStringLiteral("paglock"),       QStringLiteral("tablock"),         QStringLiteral("tablockx"),
        QStringLiteral("readpast"),      QStringLiteral("nowait"),          QStringLiteral("readcommittedlock"),
        QStringLiteral("fastfirstrow"),  QStringLiteral("noexpand"),
    };
    return words;
}

// True when items (open, close) hold only table hints separated by commas.
bool onlyHints(const QVector<Item> &items, int open, int close)
{
    if (close <= open + 1)
        return false;
    for (int k = open + 1; k < close; ++k) {
        if ((k - open) % 2 == 0 ? !isPunct(items[k], ",") : !(items[k].kind == Item::Word && tableHints().contains(items[k].value.toLower())))
            return false;
    }
    return (close - open) % 2 == 0;
}

// The engine has no locks per table: WITH (NOLOCK) and the older "table (NOLOCK)" are dropped.
void dropTableHints(QVector<Item> &items)
{
    QVector<Item> out;
    bool dropped = false;
    for (int k = 0; k < items.size(); ++k) {
        int open = -1;
        if (is(items[k], "with") && k + 1 < items.size() && items[k + 1].kind == Item::Open)
            open = k + 1;
        else if (items[k].kind == Item::Open && k > 0 && isNamePart(items[k - 1]) && !items[k - 1].function)
            open = k;
        if (open >= 0) {
            int close = open + 1;
            // Stops at the first ')' or at a nested '(': hint lists hold no parentheses, so a
            // nested one means this is no hint list.
            while (close < items.size() && items[close].kind != Item::Close && items[close].kind != Item::Open)
                ++close;
            if (close < items.size() && items[close].kind == Item::Close && onlyHints(items, open, close)) {
                if (!dropped)
                    out = items.mid(0, k);
                dropped = true;
                // The loop's increment then moves past the ')'.
                k = close;
                continue;
            }
        }
        if (dropped)
            out.push_back(items[k]);
    }
    if (dropped)
        items = out;
}

// The first `word` at the depth `from` starts at, before `end`; -1 when there is none. Words
// inside parentheses, such as a subquery's FROM, are skipped.
int findTopLevel(const QVector<Item> &items, int from, int end, const char *word)
{
    int depth = 0;
    for (int k = from; k < end; ++k) {
        if (items[k].kind == Item::Open)
            ++depth;
        else if (items[k].kind == Item::Close)
            --depth;
        else if (depth == 0 && is(items[k], word))
            return k;
    }
    return -1;
}

// One table of a FROM clause: how it is joined, the table (or derived table) and its alias, and
// its ON condition.
struct FromSegment {
    int begin = 0;  // first item, the join words or comma included
    int table = 0;
    int tableEnd = 0;
    int end = 0;
    QString joinKind;  // "", ",", "inner", "left", "right", "full", "cross"
    QString alias;
    int onBegin = -1;  // the condition after ON, up to end
};

// Tested only at the top level of a FROM clause: a comma or a word that can begin the next joined
// table.
bool startsJoin(const QVector<Item> &items, int k)
{
    return isPunct(items[k], ",") || is(items[k], "join") || is(items[k], "inner") || is(items[k], "left")
        || is(items[k], "right") || is(items[k], "full") || is(items[k], "cross");
}

// Splits a FROM clause into one segment per table. FROM Claims c JOIN Lines l ON l.cid = c.id,
// Notes gives three segments: c with no join kind, l with "inner" and its ON condition, and Notes
// with ",".
QVector<FromSegment> fromSegments(const QVector<Item> &items, int begin, int end)
{
    QVector<FromSegment> out;
    int k = begin;
    while (k < end) {
        FromSegment seg;
        seg.begin = k;
        if (!out.isEmpty()) {
            if (isPunct(items[k], ",")) {
                seg.joinKind = QStringLiteral(",");
                ++k;
            } else {
                // The first word names the kind ("left" for LEFT OUTER JOIN); a bare JOIN is
                // "inner". Any word before JOIN other than the join words is refused.
                seg.joinKind = is(items[k], "join") ? QStringLiteral("inner") : items[k].value.toLower();
                while (k < end && !is(items[k], "join")) {
                    if (!(is(items[k], "inner") || is(items[k], "left") || is(items[k], "right") || is(items[k], "full")
                          || is(items[k], "cross") || is(items[k], "outer")))
                        syntaxError(items[k].text);
                    ++k;
                }
                ++k;
            }
        }
        // Join words with no table after them are refused, quoting the clause's last item.
        if (k >= end)
            syntaxError(items[end - 1].text);
        seg.table = k;
        if (items[k].kind == Item::Open)
            k = matchClose(items, k) + 1;
        else if (isNamePart(items[k]) && !isReserved(items[k]))
            ++k;
        else
            syntaxError(items[k].text);
        seg.tableEnd = k;
        if (k < end && is(items[k], "as"))
            ++k;
        // An alias must be a plain, unqualified name. A keyword there (WHERE, ON) ends the table
        // instead.
        if (k < end && isNamePart(items[k]) && !isReserved(items[k]) && items[k].qualifier.isEmpty() && !items[k].qualified)
            seg.alias = items[k++].value;
        if (k < end && is(items[k], "on")) {
            seg.onBegin = ++k;
            int depth = 0;
            while (k < end && !(depth == 0 && startsJoin(items, k))) {
                if (items[k].kind == Item::Open)
                    ++depth;
                else if (items[k].kind == Item::Close)
                    --depth;
                ++k;
            }
        }
        // Anything left after the table, alias and ON that does not start the next join is
        // refused.
        if (k < end && !startsJoin(items, k))
            syntaxError(items[k].text);
        seg.end = k;
        out.push_back(seg);
    }
    return out;
}

// A merged name keeps its table in `object`; a single word keeps it in `value`.
QString tableOf(const Item &name) { return name.object.isEmpty() ? name.value : name.object; }

// The segment the target of UPDATE/DELETE names, by alias or by table; -1 when the FROM clause does
// not hold it. Throws when it names a table the FROM clause holds twice.
int targetSegment(const QVector<Item> &items, const QVector<FromSegment> &segments, const Item &target)
{
    if (!target.qualified && target.qualifier.isEmpty()) {
        for (int k = 0; k < segments.size(); ++k)
            if (segments[k].alias.compare(target.value, Qt::CaseInsensitive) == 0)
                return k;
    }
    int found = -1;
    for (int k = 0; k < segments.size(); ++k) {
        const Item &t = items[segments[k].table];
        // A derived table cannot be matched by its name.
        if (t.kind == Item::Open)
            continue;
        const QString db = t.database.isEmpty() ? QStringLiteral("Billing") : t.database;
        const QString targetDb = target.database.isEmpty() ? QStringLiteral("Billing") : target.database;
        if (tableOf(t).compare(tableOf(target), Qt::CaseInsensitive) != 0 || db != targetDb)
            continue;
        if (found >= 0)
            throw DbError(QStringLiteral("The table '%1' is ambiguous.").arg(target.written.isEmpty() ? target.value : target.written));
        found = k;
    }
    return found;
}

// The target's name as a table, without a column qualifier: Billing..Claims renders as
// Billing.Claims. A #name stays quoted.
Item tableItem(const Item &name)
{
    Item t = name;
    t.qualifier.clear();
    t.value = tableOf(name);
    t.text = (name.database.isEmpty() ? QString() : name.database + u'.') + quoteName(t.value, t.value.startsWith(u'#'));
    return t;
}

void append(QVector<Item> &out, const QVector<Item> &items, int begin, int end)
{
    for (int k = begin; k < end; ++k)
        out.push_back(items[k]);
}

// The FROM clause without the target's segment, inner joins without their ON conditions, which go to
// `conditions`. False when an outer join makes that impossible.
bool fromWithoutTarget(const QVector<Item> &items, const QVector<FromSegment> &segments, int target, QVector<Item> &from,
                       QVector<QVector<Item>> &conditions)
{
    for (const FromSegment &seg : segments)
        if (seg.joinKind != u"" && seg.joinKind != u"," && seg.joinKind != u"inner" && seg.joinKind != u"cross")
            return false;
    for (int k = 0; k < segments.size(); ++k) {
        const FromSegment &seg = segments[k];
        // The ON word sits just before onBegin, so `tail` ends the copy after the alias.
        const int tail = seg.onBegin >= 0 ? seg.onBegin - 1 : seg.end;  // the table and its alias
        if (seg.onBegin >= 0) {
            QVector<Item> c;
            append(c, items, seg.onBegin, seg.end);
            conditions.push_back(c);
        }
        if (k == target)
            continue;
        if (!from.isEmpty())
            from.push_back(makeWord(QStringLiteral("JOIN")));  // without ON: every pair, as a list would
        append(from, items, seg.table, tail);
    }
    return true;
}

// Joins each condition and then the statement's own WHERE with AND, each in parentheses so that an
// OR inside one cannot bind across: WHERE ( l.cid = c.id ) AND ( c.Paid = 0 ).
QVector<Item> whereOf(const QVector<QVector<Item>> &conditions, const QVector<Item> &items, int where, int end)
{
    QVector<Item> out;
    auto add = [&](const QVector<Item> &c) {
        out.push_back(makeWord(out.isEmpty() ? QStringLiteral("WHERE") : QStringLiteral("AND")));
        out.push_back(makePunct(QStringLiteral("(")));
        out += c;
        out.push_back(makePunct(QStringLiteral(")")));
    };
    for (const QVector<Item> &c : conditions)
        add(c);
    // A WHERE with nothing after it adds nothing.
    if (where >= 0 && where + 1 < end)
        add(items.mid(where + 1, end - where - 1));
    return out;
}

// UPDATE target SET ... FROM ... and DELETE target FROM ...: the server's forms, where the target (a
// table or an alias) is one of the FROM clause's tables, into the engine's forms that change only
// the joined rows.
void rewriteJoinedChanges(QVector<Item> &items)
{
    const int n = int(items.size());
    if (n < 4)
        return;
    if (is(items[0], "update")) {
        const Item target = items[1];
        if (!isNamePart(target) || !target.qualifier.isEmpty())
            return;
        const int set = findTopLevel(items, 2, n, "set");
        // SET must come straight after the target; any other form is left to the engine as
        // written.
        if (set != 2)
            return;
        const int from = findTopLevel(items, set + 1, n, "from");
        // SET alias.column = ...: the engine names the column alone.
        QVector<Item> sets;
        const int setEnd = from >= 0 ? from : n;
        int depth = 0;
        for (int k = set + 1; k < setEnd; ++k) {
            Item it = items[k];
            if (it.kind == Item::Open)
                ++depth;
            else if (it.kind == Item::Close)
                --depth;
            if (depth == 0 && it.kind == Item::Name && !it.qualifier.isEmpty() && !it.function && k + 1 < setEnd
                && isPunct(items[k + 1], "=") && (k == set + 1 || isPunct(items[k - 1], ",")))
                it = makeWord(quoteName(it.value));
            sets.push_back(it);
        }
        // Without FROM, only the qualifiers are dropped.
        if (from < 0) {
            QVector<Item> out = items.mid(0, set + 1);
            out += sets;
            items = out;
            return;
        }
        const int where = findTopLevel(items, from + 1, n, "where");
        const int fromEnd = where >= 0 ? where : n;
        const QVector<FromSegment> segments = fromSegments(items, from + 1, fromEnd);
        const int t = targetSegment(items, segments, target);
        // A target outside the FROM clause keeps the whole FROM as written.
        if (t < 0) {
            // The target is not in the FROM clause: the engine's UPDATE ... FROM means the same.
            QVector<Item> out = items.mid(0, set + 1);
            out += sets;
            append(out, items, from, n);
            items = out;
            return;
        }
        const FromSegment &seg = segments[t];
        const Item &table = items[seg.table];
        // A derived table cannot be the target of a change; the message names its alias.
        if (table.kind == Item::Open)
            throw DbError(QStringLiteral("Derived table '%1' is not updatable.").arg(seg.alias));
        QVector<Item> out{items[0], tableItem(table)};
        QVector<Item> rest;
        QVector<QVector<Item>> conditions;
        // With inner joins only: UPDATE Claims AS c SET ... FROM rest WHERE (conditions) AND
        // (where). The FROM is left out when the target was the clause's only table.
        if (fromWithoutTarget(items, segments, t, rest, conditions)) {
            if (!seg.alias.isEmpty()) {
                out.push_back(makeWord(QStringLiteral("AS")));
                out.push_back(makeWord(quoteName(seg.alias)));
            }
            out.push_back(items[set]);
            out += sets;
            if (!rest.isEmpty()) {
                out.push_back(makeWord(QStringLiteral("FROM")));
                out += rest;
            }
            out += whereOf(conditions, items, where, n);
        } else {
            // Outer joins: the target's row is found again by its row id in the whole FROM clause.
            out.push_back(makeWord(QStringLiteral("AS")));
            out.push_back(makeWord(QStringLiteral("tsql_target")));
            out.push_back(items[set]);
            out += sets;
            // Without an alias the subquery takes the table's name, so qualified references to the
            // table in the SET and ON still resolve.
            const QString alias = quoteName(seg.alias.isEmpty() ? tableOf(table) : seg.alias);
            // Copies from the FROM word up to the target's table; the ON or next join is copied
            // after the subquery, which leaves out the table and its old alias.
            append(out, items, from, seg.table);
            // The multi-word item is written out as one piece of text; render does not split it.
            out += {makePunct(QStringLiteral("(")), makeWord(QStringLiteral("SELECT rowid AS tsql_rowid , * FROM")), tableItem(table),
                    makePunct(QStringLiteral(")")), makeWord(alias)};
            append(out, items, seg.onBegin >= 0 ? seg.onBegin - 1 : seg.end, fromEnd);
            QVector<Item> same{makeWord(QStringLiteral("tsql_target.rowid")), makePunct(QStringLiteral("=")),
                               makeWord(alias + QStringLiteral(".tsql_rowid"))};
            out += whereOf({same}, items, where, n);
        }
        items = out;
        return;
    }
    // DELETE [FROM] target FROM ... becomes DELETE FROM table WHERE rowid IN (SELECT alias.rowid
    // FROM ...). For example, DELETE c FROM Claims c JOIN X x ON ... WHERE ... becomes DELETE FROM
    // Claims WHERE rowid IN ( SELECT c.rowid FROM Claims c JOIN X x ON ... WHERE ... ). Any kind
    // of join works, since the whole clause is kept.
    if (is(items[0], "delete")) {
        int k = 1;
        if (is(items[k], "from"))
            ++k;
        const Item target = items[k];
        // A second FROM is needed, so a plain DELETE FROM t WHERE ... is left for
        // rewriteStatementForms and the engine.
        if (!isNamePart(target) || !target.qualifier.isEmpty() || k + 1 >= n || !is(items[k + 1], "from"))
            return;
        const int from = k + 1;
        const int where = findTopLevel(items, from + 1, n, "where");
        const int fromEnd = where >= 0 ? where : n;
        const QVector<FromSegment> segments = fromSegments(items, from + 1, fromEnd);
        const int t = targetSegment(items, segments, target);
        Item table = target;
        QString rowOf;
        QVector<Item> source;
        if (t >= 0) {
            if (items[segments[t].table].kind == Item::Open)
                throw DbError(QStringLiteral("Derived table '%1' is not updatable.").arg(segments[t].alias));
            table = items[segments[t].table];
            rowOf = segments[t].alias.isEmpty() ? tableOf(table) : segments[t].alias;
        } else {
            // A target the FROM clause does not hold joins it as one more table.
            rowOf = tableOf(target);
            source.push_back(tableItem(target));
            source.push_back(makePunct(QStringLiteral(",")));
        }
        // The subquery takes everything after the second FROM, WHERE included.
        append(source, items, from + 1, n);
        QVector<Item> out{makeWord(QStringLiteral("DELETE")), makeWord(QStringLiteral("FROM")), tableItem(table),
                          makeWord(QStringLiteral("WHERE")), makeWord(QStringLiteral("rowid")), makeWord(QStringLiteral("IN")),
                          makePunct(QStringLiteral("(")), makeWord(QStringLiteral("SELECT")),
                          makeWord(quoteName(rowOf) + QStringLiteral(".rowid")), makeWord(QStringLiteral("FROM"))};
        out += source;
        out.push_back(makePunct(QStringLiteral(")")));
        items = out;
    }
}

// ---- Implicit conversions of values written into or compared with typed columns ----

struct TableRef {
    QString database;
    QString table;
    QString alias;
};

// Each table named after FROM, JOIN, UPDATE or INTO, with its alias when one follows (AS
// optional). A name followed by '(' is not taken as an alias. Derived tables and keywords after
// those words are skipped.
QVector<TableRef> tableRefs(const QVector<Item> &items)
{
    QVector<TableRef> refs;
    for (int k = 0; k + 1 < items.size(); ++k) {
        if (!(is(items[k], "from") || is(items[k], "join") || is(items[k], "update") || is(items[k], "into")))
            continue;
        const Item &t = items[k + 1];
        if (!isNamePart(t) || t.function || !t.qualifier.isEmpty() || isReserved(t))
            continue;
        TableRef ref;
        ref.database = t.database;
        ref.table = t.object.isEmpty() ? t.value : t.object;
        int a = k + 2;
        if (a < items.size() && is(items[a], "as"))
            ++a;
        if (a < items.size() && isNamePart(items[a]) && !isReserved(items[a]) && items[a].qualifier.isEmpty() && !items[a].qualified
            && !(a + 1 < items.size() && items[a + 1].kind == Item::Open))
            ref.alias = items[a].value;
        refs.push_back(ref);
    }
    return refs;
}

// How a value must be converted for a column's declared type: none, to a date, to a bit, or to an
// amount.
enum class Conversion { None, Date, Bit, Money };

// Goes by the leading words of the declared type as the lookup returns it. DATETIME,
// SMALLDATETIME, DATE and "DATE ..." are dates; BIT... is a bit; MONEY and SMALLMONEY are amounts;
// DECIMAL(10,2) needs none.
Conversion conversionFor(const QString &declared)
{
    if (declared.startsWith(QLatin1String("DATETIME")) || declared.startsWith(QLatin1String("SMALLDATETIME"))
        || declared == QLatin1String("DATE") || declared.startsWith(QLatin1String("DATE ")))
        return Conversion::Date;
    if (declared.startsWith(QLatin1String("BIT")))
        return Conversion::Bit;
    if (declared.startsWith(QLatin1String("MONEY")) || declared.startsWith(QLatin1String("SMALLMONEY")))
        return Conversion::Money;
    return Conversion::None;
}

// A column named alone or as alias.col: not in a named database, not a call, not a keyword.
bool isColumnRef(const QVector<Item> &items, int k)
{
    const Item &i = items[k];
    if (!isNamePart(i) || i.function || i.qualified || isReserved(i))
        return false;
    return !(k + 1 < items.size() && items[k + 1].kind == Item::Open);
}

// Only texts and placeholders are converted; numbers and expressions are left to the engine.
bool isValue(const Item &i) { return i.kind == Item::String || i.kind == Item::Param; }

bool isComparison(const Item &i)
{
    if (i.kind != Item::Punct)
        return false;
    const QString &p = i.value;
    return p == u"=" || p == u"<>" || p == u"!=" || p == u"<" || p == u">" || p == u"<=" || p == u">=" || p == u"!<" || p == u"!>";
}

// True when the item at k does not take part in an arithmetic or text expression with its neighbour.
bool endsOperand(const QVector<Item> &items, int k)
{
    if (k >= items.size())
        return true;
    const Item &i = items[k];
    if (i.kind == Item::Punct)
        return !(i.value == u"+" || i.value == u"-" || i.value == u"*" || i.value == u"/" || i.value == u"%" || i.value == u"||");
    return i.kind != Item::Open;
}

// Wraps each text or placeholder compared with, or inserted into, a date, bit or money column in
// tsql_todate, tsql_tobit or tsql_tomoney. An empty lookup, or a statement naming no table, is
// left unchanged.
void wrapConversions(QVector<Item> &items, const ColumnTypeLookup &columnType)
{
    if (!columnType)
        return;
    const QVector<TableRef> refs = tableRefs(items);
    if (refs.isEmpty())
        return;
    // A qualified column must match a table's alias or name. An unqualified one tries the tables
    // in statement order, and the first table the lookup knows the column in decides. An unknown
    // column gives None.
    auto conversionOf = [&](const Item &col) {
        for (const TableRef &r : refs) {
            if (!col.qualifier.isEmpty() && col.qualifier.compare(r.alias, Qt::CaseInsensitive) != 0
                && col.qualifier.compare(r.table, Qt::CaseInsensitive) != 0)
                continue;
            const QString declared = columnType(r.database, r.table, col.value);
            if (!declared.isEmpty())
                return conversionFor(declared);
        }
        return Conversion::None;
    };
    // Keyed by the value's index, so two patterns that reach the same value wrap it once.
    QHash<int, Conversion> wrap;

    for (int k = 0; k < items.size(); ++k) {
        if (!isColumnRef(items, k))
            continue;
        const bool alone = (k == 0 || endsOperand(items, k - 1)) && endsOperand(items, k + 1);
        if (!alone) {
        } else if (k + 2 < items.size() && isComparison(items[k + 1]) && isValue(items[k + 2]) && endsOperand(items, k + 3)) {
            if (const Conversion c = conversionOf(items[k]); c != Conversion::None)
                wrap.insert(k + 2, c);
        } else if (k + 4 < items.size() && is(items[k + 1], "between") && isValue(items[k + 2]) && is(items[k + 3], "and")
                   && isValue(items[k + 4])) {
            if (const Conversion c = conversionOf(items[k]); c != Conversion::None) {
                wrap.insert(k + 2, c);
                wrap.insert(k + 4, c);
            }
        } else if (k + 2 < items.size() && is(items[k + 1], "in") && items[k + 2].kind == Item::Open) {
            const Conversion c = conversionOf(items[k]);
            if (c != Conversion::None) {
                const int close = matchClose(items, k + 2);
                // Only the list's single-item elements, each between '(' or ',' and ',' or ')'.
                for (int v = k + 3; v < close; ++v)
                    if (isValue(items[v]) && (isPunct(items[v - 1], ",") || items[v - 1].kind == Item::Open)
                        && (isPunct(items[v + 1], ",") || items[v + 1].kind == Item::Close))
                        wrap.insert(v, c);
            }
        }
        // value op column
        if (k >= 2 && isComparison(items[k - 1]) && isValue(items[k - 2]) && (k < 3 || endsOperand(items, k - 3))
            && endsOperand(items, k + 1)) {
            if (const Conversion c = conversionOf(items[k]); c != Conversion::None)
                wrap.insert(k - 2, c);
        }
    }

    // INSERT INTO t (columns) VALUES (values)[, (values)]
    if (items.size() > 4 && is(items[0], "insert")) {
        int k = 1;
        if (is(items[k], "into"))
            ++k;
        const bool listed = k + 1 < items.size() && items[k + 1].kind == Item::Open;
        const bool unlisted = k + 1 < items.size() && is(items[k + 1], "values");
        if (k < items.size() && isNamePart(items[k]) && (listed || unlisted)) {
            const Item &table = items[k];
            const QString tableName = table.object.isEmpty() ? table.value : table.object;
            QStringList names;
            int v = k + 1;
            if (listed) {
                const int close = matchClose(items, k + 1);
                for (int c = k + 2; c < close; ++c)
                    if (isNamePart(items[c]))
                        names.push_back(items[c].value);
                v = close + 1;
            } else {
                // Without a column list, the lookup's "*" answer is split at commas to give the
                // table's columns in order.
                names = columnType(table.database, tableName, QStringLiteral("*")).split(u',', Qt::SkipEmptyParts);
            }
            QVector<Conversion> columns;
            for (const QString &name : names)
                columns.push_back(conversionFor(columnType(table.database, tableName, name)));
            if (v < items.size() && is(items[v], "values")) {
                ++v;
                while (v < items.size() && items[v].kind == Item::Open) {
                    const int end = matchClose(items, v);
                    int column = 0;
                    int start = v + 1;
                    int depth = 0;
                    // The row's own ')' is not counted, so depth is 0 again when `p` reaches it
                    // and the last element is closed off there.
                    for (int p = v + 1; p <= end; ++p) {
                        if (items[p].kind == Item::Open)
                            ++depth;
                        else if (items[p].kind == Item::Close && p != end)
                            --depth;
                        if (p == end || (depth == 0 && isPunct(items[p], ","))) {
                            // Only an element of exactly one item is converted; an expression such
                            // as ? + 1 is left as it is.
                            if (p - start == 1 && isValue(items[start]) && column < columns.size() && columns[column] != Conversion::None)
                                wrap.insert(start, columns[column]);
                            ++column;
                            start = p + 1;
                        }
                    }
                    v = end + 1;
                    if (v < items.size() && isPunct(items[v], ","))
                        ++v;
                }
            }
        }
    }

    if (wrap.isEmpty())
        return;
    QVector<Item> out;
    out.reserve(items.size() + wrap.size() * 3);
    for (int k = 0; k < items.size(); ++k) {
        const auto w = wrap.constFind(k);
        if (w == wrap.constEnd()) {
            out.push_back(items[k]);
            continue;
        }
        // Indexed by the Conversion's value: None, Date, Bit, Money in declaration order, and only
        // non-None values are stored in `wrap`.
        static const char *const names[] = {"", "tsql_todate", "tsql_tobit", "tsql_tomoney"};
        out.push_back(makeWord(QLatin1String(names[int(w.value())])));
        out.push_back(makePunct(QStringLiteral("(")));
        out.push_back(items[k]);
        out.push_back(makePunct(QStringLiteral(")")));
    }
    items = out;
}

// ---- '+' and '-' between texts, numbers, amounts and dates ----

// Rewrites each chain a + b - c ... into tsql_chain('+-', a, b, c): the server's '+' (texts joined,
// numbers added, a date moved by days) and amounts exact. Linear in the items: the parentheses are
// matched once, and a long chain's terms go in groups (tsql_pack) rather than nested calls.
class PlusRewriter {
public:
    // Keeps a reference to `items`, which must stay alive and unchanged until run() returns. The
    // parentheses are matched once here.
    explicit PlusRewriter(const QVector<Item> &items) : m_items(items), m_close(closingParentheses(items)) {}

    QVector<Item> run()
    {
        QVector<Item> out;
        out.reserve(m_items.size() + m_items.size() / 4);
        rewrite(0, int(m_items.size()), out);
        return out;
    }

private:
    static constexpr int kChainTerms = 120;  // the engine takes 127 arguments a call

    // Valid only for an Open index; other indexes hold -1.
    int closeOf(int open) const { return m_close[open]; }

    // An operand can start with a value, a name, a '(', a non-reserved word, CASE or NULL. A
    // reserved word before '(' (IN (, EXISTS (, VALUES () is refused, so those lists do not become
    // operands.
    bool canStartPrimary(int k, int end) const
    {
        if (k >= end)
            return false;
        const Item &i = m_items[k];
        switch (i.kind) {
        case Item::String:
        case Item::Number:
        case Item::Param:
        case Item::Name:
        case Item::Open:
            return true;
        case Item::Word:
            if (k + 1 < end && m_items[k + 1].kind == Item::Open)
                return !isReserved(i);
            return !isReserved(i) || is(i, "case") || is(i, "null");
        default:
            return false;
        }
    }

    // The index just past the END that closes the CASE at `k`; parenthesized parts are skipped
    // whole. Returns -1 when the END is not before `end`.
    int caseEnd(int k, int end) const
    {
        int depth = 0;
        for (int p = k; p < end; ++p) {
            if (m_items[p].kind == Item::Open) {
                p = closeOf(p);
                continue;
            }
            if (is(m_items[p], "case"))
                ++depth;
            else if (is(m_items[p], "end") && --depth == 0)
                return p + 1;
        }
        return -1;
    }

    // After a primary with its unary signs; -1 when none starts at k.
    int primaryEnd(int k, int end) const
    {
        while (k < end && (isPunct(m_items[k], "-") || isPunct(m_items[k], "+") || isPunct(m_items[k], "~")))
            ++k;
        if (!canStartPrimary(k, end))
            return -1;
        const Item &i = m_items[k];
        if (i.kind == Item::Open) {
            k = closeOf(k) + 1;
        } else if (is(i, "case")) {
            k = caseEnd(k, end);
            if (k < 0)
                return -1;
        } else {
            ++k;
            // A call is a Word (or a dotted call) with its parenthesized arguments; a column name
            // followed by '(' does not qualify.
            if (k < end && m_items[k].kind == Item::Open && (i.kind == Item::Word || i.function)) {
                k = closeOf(k) + 1;
                // A window function's call with its window: one term.
                if (k + 1 < end && is(m_items[k], "over") && m_items[k + 1].kind == Item::Open)
                    k = closeOf(k + 1) + 1;
            }
        }
        if (k + 1 < end && is(m_items[k], "collate"))
            k += 2;
        return k;
    }

    // A primary followed by '*', '/', '%' or '||' primaries: these bind tighter than '+' and '-',
    // so a * b + c has the terms a * b and c. Returns -1 when no primary starts at `k`.
    int termEnd(int k, int end) const
    {
        k = primaryEnd(k, end);
        while (k > 0 && k < end
               && (isPunct(m_items[k], "*") || isPunct(m_items[k], "/") || isPunct(m_items[k], "%") || isPunct(m_items[k], "||"))) {
            const int next = primaryEnd(k + 1, end);
            if (next < 0)
                break;
            k = next;
        }
        return k;
    }

    // A chain starts only at the start of the range or after '(', an operator or comma, or a
    // keyword other than END and NULL. So an alias after an expression (SELECT a x) never starts
    // one.
    bool expressionStartsAt(int k, int begin) const
    {
        if (k == begin)
            return true;
        const Item &prev = m_items[k - 1];
        if (prev.kind == Item::Open || prev.kind == Item::Punct)
            return true;
        return prev.kind == Item::Word && isReserved(prev) && !is(prev, "end") && !is(prev, "null");
    }

    // Nesting is bounded by checkBalance(), so is this recursion.
    void rewrite(int begin, int end, QVector<Item> &out) const
    {
        int k = begin;
        while (k < end) {
            if (expressionStartsAt(k, begin) && canStartPrimary(k, end)) {
                QVector<std::pair<int, int>> terms;
                QString ops;
                int e = termEnd(k, end);
                if (e > k) {
                    terms.push_back({k, e});
                    while (e < end && (isPunct(m_items[e], "+") || isPunct(m_items[e], "-"))) {
                        const int next = termEnd(e + 1, end);
                        // A '+' with no operand after it ends the chain; the sign is then copied
                        // as it is.
                        if (next < 0)
                            break;
                        ops += isPunct(m_items[e], "+") ? u'+' : u'-';
                        terms.push_back({e + 1, next});
                        e = next;
                    }
                    if (!ops.isEmpty()) {
                        emitChain(terms, ops, out);
                        k = e;
                        continue;
                    }
                }
            }
            const Item &i = m_items[k];
            if (i.kind == Item::Open) {
                const int close = closeOf(k);
                out.push_back(i);
                rewrite(k + 1, close, out);
                out.push_back(m_items[close]);
                k = close + 1;
            } else {
                out.push_back(i);
                ++k;
            }
        }
    }

    // tsql_chain(ops, t0, t1, ...); past kChainTerms terms, the terms go in tsql_pack() groups of
    // that many (and groups of groups), so that calls nest only a level or two deep.
    void emitChain(const QVector<std::pair<int, int>> &terms, const QString &ops, QVector<Item> &out) const
    {
        int n = int(terms.size());
        int level = 0;
        QVector<int> groups;  // at each level, how many items one argument stands for
        for (int size = 1; (n + size - 1) / size > kChainTerms; size *= kChainTerms)
            groups.push_back(size * kChainTerms);
        out.push_back(makeWord(QStringLiteral("tsql_chain")));
        out.push_back(makePunct(QStringLiteral("(")));
        out.push_back(makeString(ops));
        // Opens a pack wherever a group of a level starts, closes it where it ends.
        for (int t = 0; t < n; ++t) {
            out.push_back(makePunct(QStringLiteral(",")));
            // Packs open from the largest level down and close from the smallest up, so that they
            // nest.
            for (level = int(groups.size()) - 1; level >= 0; --level) {
                if (t % groups[level] == 0) {
                    out.push_back(makeWord(QStringLiteral("tsql_pack")));
                    out.push_back(makePunct(QStringLiteral("(")));
                }
            }
            // A parenthesized term is an argument already: the engine's parser nests few levels.
            const auto [first, last] = terms[t];
            // (a + b) as a term is written as its inside, an argument already. A subquery keeps
            // its parentheses, and so does an empty ().
            if (m_items[first].kind == Item::Open && closeOf(first) == last - 1 && last - first > 2
                && !is(m_items[first + 1], "select") && !is(m_items[first + 1], "with"))
                rewrite(first + 1, last - 1, out);
            else
                rewrite(first, last, out);
            for (level = 0; level < groups.size(); ++level) {
                if ((t + 1) % groups[level] == 0 || t + 1 == n)
                    out.push_back(makePunct(QStringLiteral(")")));
            }
        }
        out.push_back(makePunct(QStringLiteral(")")));
    }

    const QVector<Item> &m_items;
    const QVector<int> m_close;
};

// ---- Texts worked by an expression compare as the server compares them ----

// On the engine a text worked by an expression (IsNull(D.LastName + ', ' + D.FirstName, ...), a
// CASE, a conversion) has no collation and sorts, groups and is told apart byte by byte; the server
// compares it under the database's collation, as it does a column. Each such expression of a result
// list (so its alias, its position, a derived table's column and a DISTINCT or UNION compare alike),
// of a GROUP BY, ORDER BY or PARTITION BY, of an aggregate's DISTINCT and of a comparison of values
// that read no column takes TSQL. A plain column keeps its own collation, and with it the use of its
// index.
class WorkedTextCollation {
public:
    // m_open inverts m_close for the Open items. Both are computed on the items before the
    // rewrite; run() records ranges and rebuilds only at the end, so every index stays valid while
    // the scan runs.
    explicit WorkedTextCollation(QVector<Item> &items) : m_items(items), m_close(closingParentheses(items)), m_open(items.size(), -1)
    {
        for (int k = 0; k < m_close.size(); ++k)
            if (m_items[k].kind == Item::Open)
                m_open[m_close[k]] = k;
    }

    // Finds the ranges to wrap in one pass, then rebuilds the statement once.
    void run()
    {
        for (int k = 0; k < m_items.size(); ++k) {
            if (is(m_items[k], "select"))
                resultList(k + 1);
            else if ((is(m_items[k], "order") || is(m_items[k], "group") || is(m_items[k], "partition")) && k + 1 < m_items.size()
                     && is(m_items[k + 1], "by"))
                byList(k + 2);
            else if (is(m_items[k], "distinct") && k >= 2 && m_items[k - 1].kind == Item::Open && m_items[k - 2].kind == Item::Word
                     && !isReserved(m_items[k - 2]))
                wrap(k + 1, m_close[k - 1], Alias::None);
            else if (isComparison(m_items[k]) || is(m_items[k], "like") || is(m_items[k], "in"))
                valuesCompared(k);
        }
        if (m_ranges.isEmpty())
            return;
        // Outer ranges first, so that an inner one opens after and closes before it.
        std::sort(m_ranges.begin(), m_ranges.end(), [](const Range &a, const Range &b) {
            return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
        });
        // Before item `k`, the ranges ending at `k` close first and then those starting at `k`
        // open. Ranges ending at the same place are prepended as they come, so the inner one,
        // which sorts later, closes first.
        const int n = int(m_items.size());
        QVector<QVector<Item>> opens(n + 1), closes(n + 1);
        for (const Range &r : std::as_const(m_ranges)) {
            opens[r.begin].push_back(makePunct(QStringLiteral("(")));
            QVector<Item> close;
            // The span marks let render read back the expression's own rendered text and give it
            // as the column's name. SELECT Upper(Name) FROM t renders as SELECT ( Upper ( Name ) )
            // COLLATE TSQL AS "Upper ( Name )", keeping the name the engine would give the bare
            // expression.
            if (r.alias == Alias::Written) {
                Item start;
                start.mark = Item::SpanStart;
                opens[r.begin].push_back(start);
                Item end;
                end.mark = Item::SpanEnd;
                close.push_back(end);
            }
            close += {makePunct(QStringLiteral(")")), makeWord(QStringLiteral("COLLATE")), makeWord(QStringLiteral("TSQL"))};
            if (r.alias == Alias::Written) {
                Item alias;
                alias.mark = Item::SpanAlias;
                close.push_back(alias);
            } else if (r.alias == Alias::Implicit) {
                // An alias written without AS gets one: a + b total becomes ( ... ) COLLATE TSQL
                // AS total.
                close.push_back(makeWord(QStringLiteral("AS")));
            }
            closes[r.end] = close + closes[r.end];
        }
        QVector<Item> out;
        out.reserve(n + int(m_ranges.size()) * 5);
        for (int k = 0; k <= n; ++k) {
            out += closes[k];
            out += opens[k];
            if (k < n)
                out.push_back(m_items[k]);
        }
        m_items = out;
    }

private:
    // What follows a wrapped expression: its alias as written (AS Name), an alias without AS (one is
    // put in), none where the engine would name the column after the expression's text (it keeps that
    // name), or none needed (not a result).
    enum class Alias { Given, Implicit, Written, None };
    // [begin, end) in the statement's items at the time of the scan; `alias` decides what follows
    // the collation.
    struct Range {
        int begin;
        int end;
        Alias alias;
    };

    // Words that end a result list or a BY list at the top level.
    bool isTerminator(int k) const
    {
        static const char *const words[] = {"from",  "into",  "where", "group", "having", "order", "union", "except", "intersect",
                                            "limit", "window", "rows", "range", "groups", "offset"};
        for (const char *w : words)
            if (is(m_items[k], w))
                return true;
        return false;
    }

    // The end of a list that starts at `k`: a word that ends it, the parenthesis around it, or the end.
    // `terms` gets each comma-separated term.
    int listEnd(int k, QVector<std::pair<int, int>> &terms) const
    {
        int begin = k;
        int caseDepth = 0;
        for (; k < m_items.size(); ++k) {
            const Item &i = m_items[k];
            if (i.kind == Item::Open) {
                k = m_close[k];
                continue;
            }
            if (i.kind == Item::Close || isPunct(i, ";"))
                break;
            if (is(i, "case"))
                ++caseDepth;
            else if (is(i, "end") && caseDepth > 0)
                --caseDepth;
            if (caseDepth == 0 && isTerminator(k))
                break;
            if (caseDepth == 0 && isPunct(i, ",")) {
                terms.push_back({begin, k});
                begin = k + 1;
            }
        }
        terms.push_back({begin, k});
        return k;
    }

    // A COLLATE at the range's top level means the expression has a collation already.
    bool collated(int begin, int end) const
    {
        for (int k = begin; k < end; ++k) {
            if (m_items[k].kind == Item::Open)
                k = m_close[k];
            else if (is(m_items[k], "collate"))
                return true;
        }
        return false;
    }

    // Whether [begin, end) is one column, name, number, text or value, or a count, sum or average (a
    // number): nothing to wrap.
    bool plain(int begin, int end) const
    {
        if (end - begin == 1)
            return m_items[begin].kind != Item::Open && m_items[begin].kind != Item::Close;
        static const QSet<QString> aggregates = {QStringLiteral("count"), QStringLiteral("sum"),      QStringLiteral("avg"),
                                                 QStringLiteral("total"), QStringLiteral("tsql_sum"), QStringLiteral("tsql_avg")};
        const Item &first = m_items[begin];
        return first.kind == Item::Word && aggregates.contains(first.value.toLower()) && begin + 1 < end
            && m_items[begin + 1].kind == Item::Open && m_close[begin + 1] == end - 1;
    }

    // Empty, plain and collated ranges are skipped, and so is any term holding a star. mergeNames
    // left c.* as c . *, so the star sits after a '.'.
    void wrap(int begin, int end, Alias alias)
    {
        if (end <= begin || end > m_items.size() || plain(begin, end) || collated(begin, end))
            return;
        // A star (alias.*) is no expression.
        for (int k = begin; k < end; ++k)
            if (isPunct(m_items[k], "*") && (k == begin || isPunct(m_items[k - 1], ".")))
                return;
        m_ranges.push_back(Range{begin, end, alias});
    }

    // A name that can be an alias: a non-reserved word, or a bare Name with no dots.
    static bool aliasName(const Item &i)
    {
        return (i.kind == Item::Word && !isReserved(i))
            || (i.kind == Item::Name && i.qualifier.isEmpty() && !i.qualified && !i.function && i.database.isEmpty());
    }

    // What can end an expression, so that a name after it is read as an alias: a ')', a value, a
    // name, END, NULL or a non-reserved word.
    static bool endsExpression(const Item &i)
    {
        switch (i.kind) {
        case Item::Close:
        case Item::String:
        case Item::Number:
        case Item::Param:
        case Item::Name:
            return true;
        case Item::Word:
            return !isReserved(i) || is(i, "end") || is(i, "null");
        default:
            return false;
        }
    }

    // Classifies each term of a SELECT list: expr AS Name keeps its alias; expr Name gets an AS; a
    // bare expression keeps the name it would have had through the span marks.
    void resultList(int k)
    {
        if (k < m_items.size() && (is(m_items[k], "distinct") || is(m_items[k], "all")))
            ++k;
        QVector<std::pair<int, int>> terms;
        listEnd(k, terms);
        for (const auto &[begin, end] : terms) {
            if (end - begin >= 3 && is(m_items[end - 2], "as") && (aliasName(m_items[end - 1]) || m_items[end - 1].kind == Item::String))
                wrap(begin, end - 2, Alias::Given);
            else if (end - begin >= 2 && aliasName(m_items[end - 1]) && endsExpression(m_items[end - 2]))
                wrap(begin, end - 1, Alias::Implicit);
            else
                wrap(begin, end, Alias::Written);
        }
    }

    // Whether [begin, end) holds only values written in the statement or bound to it and functions of
    // them: no column, whose own collation the comparison would take.
    bool valuesOnly(int begin, int end) const
    {
        if (end <= begin)
            return false;
        for (int k = begin; k < end; ++k) {
            const Item &i = m_items[k];
            if (i.kind == Item::Name)
                return false;
            if (i.kind == Item::Word && !is(i, "null") && (isReserved(i) || k + 1 >= end || m_items[k + 1].kind != Item::Open))
                return false;
        }
        return true;
    }

    // What may sit next to a compared operand: a parenthesis, a comma, or a keyword other than
    // COLLATE. Any other neighbour means the operand is part of a larger expression.
    static bool boundary(const Item &i)
    {
        return i.kind == Item::Open || i.kind == Item::Close || isPunct(i, ",") || (isReserved(i) && !is(i, "collate"));
    }

    // A comparison of two values neither of which reads a column ({?RevenueCode} = 'ALL',
    // IsNull({?Code}, 'All') = 'All', {?Type} in ('A', 'D')): the server compares them under the
    // database's collation too.
    void valuesCompared(int k)
    {
        int leftEnd = k;
        if ((is(m_items[k], "like") || is(m_items[k], "in")) && k > 0 && is(m_items[k - 1], "not"))
            --leftEnd;
        int left = leftEnd - 1;
        if (left < 0)
            return;
        // A parenthesized left operand extends back to its '('; when a non-reserved word stands
        // before that, it is a call and is taken too.
        if (m_items[left].kind == Item::Close) {
            left = m_open[left];
            if (left > 0 && m_items[left - 1].kind == Item::Word && !isReserved(m_items[left - 1]))
                --left;
        }
        if (left > 0 && !boundary(m_items[left - 1]))
            return;
        int right = k + 1;
        int rightEnd = right;
        if (is(m_items[k], "in")) {
            if (right >= m_items.size() || m_items[right].kind != Item::Open)
                return;
            rightEnd = m_close[right] + 1;
            ++right;
        } else {
            // A negative right operand ('= - 1') counts its sign.
            if (right < m_items.size() && isPunct(m_items[right], "-"))
                ++rightEnd;
            if (rightEnd >= m_items.size())
                return;
            // The right operand is one item, or a word with its call.
            rightEnd = m_items[rightEnd].kind == Item::Word && rightEnd + 1 < m_items.size() && m_items[rightEnd + 1].kind == Item::Open
                           ? m_close[rightEnd + 1] + 1
                           : rightEnd + 1;
            if (rightEnd < m_items.size() && !boundary(m_items[rightEnd]))
                return;
        }
        // The IN list is checked without its closing ')'.
        if (!valuesOnly(left, leftEnd) || !valuesOnly(right, is(m_items[k], "in") ? rightEnd - 1 : rightEnd) || collated(left, leftEnd))
            return;
        m_ranges.push_back(Range{left, leftEnd, Alias::None});
    }

    // ASC and DESC stay outside the range: ORDER BY a + b DESC becomes ( ... ) COLLATE TSQL DESC.
    void byList(int k)
    {
        QVector<std::pair<int, int>> terms;
        listEnd(k, terms);
        for (auto [begin, end] : terms) {
            if (end > begin && (is(m_items[end - 1], "asc") || is(m_items[end - 1], "desc")))
                --end;
            wrap(begin, end, Alias::None);
        }
    }

    QVector<Item> &m_items;
    const QVector<int> m_close;
    // -1 for every item that is not a closing parenthesis.
    QVector<int> m_open;  // for each closing parenthesis, the one it closes
    QVector<Range> m_ranges;
};

// The engine's conflict clauses (REPLACE INTO, INSERT OR ..., UPDATE OR ..., ON CONFLICT) are not
// T-SQL: refused as the server refuses them, so that no statement removes a row by replacing it.
void refuseConflictClauses(const QVector<Item> &items)
{
    for (int k = 0; k + 1 < items.size(); ++k) {
        const Item &next = items[k + 1];
        if ((is(items[k], "insert") || is(items[k], "update")) && is(next, "or"))
            syntaxError(next.written.isEmpty() ? next.value : next.written);
        if (is(items[k], "replace") && is(next, "into") && !(k > 0 && is(items[k - 1], "as")))
            syntaxError(items[k].written.isEmpty() ? items[k].value : items[k].written);
        if (is(items[k], "on") && is(next, "conflict") && k + 2 < items.size()
            && (items[k + 2].kind == Item::Open || is(items[k + 2], "do")))
            syntaxError(next.written.isEmpty() ? next.value : next.written);
    }
}

// The statement's text from its items, each value a numbered parameter.
TranslatedStatement render(const QVector<Item> &items)
{
    TranslatedStatement out;
    QString sql;
    sql.reserve(items.size() * 8);
    QVector<qsizetype> spans;
    QString spanText;
    for (int k = 0; k < items.size(); ++k) {
        const Item &i = items[k];
        if (i.mark == Item::SpanStart) {
            // Records where the next item's text will begin: just past the space written before
            // it, or 0 at the very start.
            spans.push_back(sql.isEmpty() ? 0 : sql.size() + 1);
            continue;
        }
        if (i.mark == Item::SpanEnd) {
            // Spans nest, so an inner span's end takes the inner span's start.
            spanText = sql.mid(spans.takeLast());
            continue;
        }
        if (i.mark == Item::SpanAlias) {
            // The alias is the captured text, always quoted, so "Upper ( Name )" is a valid name.
            sql += QStringLiteral(" AS ") + quoteName(spanText, true);
            continue;
        }
        if (!sql.isEmpty())
            sql += u' ';
        // A non-reserved word after AS that SQLite counts as a keyword is quoted: AS Window is
        // rendered AS "Window".
        if (i.kind == Item::Word && k > 0 && is(items[k - 1], "as") && !isReserved(i)) {
            // An alias the engine reserves (Nothing, Window, ...) is a plain name to the server.
            const QByteArray word = i.value.toUtf8();
            sql += sqlite3_keyword_check(word.constData(), int(word.size())) ? quoteName(i.value, true) : i.text;
        } else if (i.kind == Item::Param) {
            out.valueIndexes.push_back(i.param);
            sql += u'?' + QString::number(out.valueIndexes.size());
        } else {
            sql += i.text;
        }
    }
    out.sql = sql;
    return out;
}

// A trigger is written in the engine's own words, as the schema files write one (its body's
// statements, RAISE, NEW and OLD): it goes as written. One named without its database is made in
// the database of its table, where the schema files make it; the engine would make it in the
// catalog.
TranslatedStatement translateTrigger(QVector<Item> items, const ColumnTypeLookup &columnType)
{
    const bool temporary = is(items[1], "temp") || is(items[1], "temporary");
    int name = temporary ? 3 : 2;
    if (name + 2 < items.size() && is(items[name], "if") && is(items[name + 1], "not") && is(items[name + 2], "exists"))
        name += 3;
    int table = name + 1;
    while (table < items.size() && !is(items[table], "on") && !is(items[table], "begin"))
        ++table;
    // The table is the item after ON. Reaching BEGIN first, or the end, makes `table` point past
    // the ON, so the check below sends the text through unchanged.
    ++table;
    if (temporary || table >= items.size() || name >= items.size() || !items[name].database.isEmpty()
        || !isNamePart(items[name]) || !isNamePart(items[table]))
        return render(items);
    QString database = items[table].database;
    if (database.isEmpty()) {
        // An unqualified table is looked for in each database in the backend's order, and the
        // first whose "*" lookup lists columns is taken. A table found nowhere leaves the name as
        // written.
        for (const QString &db : EmbeddedBackend::databaseNames())
            if (!columnType(db, items[table].value, QStringLiteral("*")).isEmpty()) {
                database = db;
                break;
            }
    } else {
        // A named table's database moves to the trigger's name, and the table is written alone.
        // CREATE TRIGGER trg AFTER INSERT ON Billing..Claims BEGIN ... END becomes CREATE TRIGGER
        // Billing.trg AFTER INSERT ON Claims BEGIN ... END.
        items[table].database.clear();
        items[table].qualified = false;
        items[table].text = quoteName(items[table].object);
    }
    if (!database.isEmpty())
        items[name].text = database + u'.' + items[name].text;
    return render(items);
}

// The order matters. Hints go before the joined-change rewrite, so SET and FROM parse. That
// rewrite runs before DELETE gets its FROM. TOP runs before SELECT ... INTO, so the LIMIT goes
// inside the new CREATE TABLE ... AS. Conversions run before '+' chains, so they see the bare
// value next to its column. Collation runs last, so its spans capture the final text.
TranslatedStatement translateSql(QVector<Item> items, const ColumnTypeLookup &columnType)
{
    refuseConflictClauses(items);
    dropTableHints(items);
    items = renameFunctions(std::move(items));
    rewriteJoinedChanges(items);
    rewriteStatementForms(items);
    rewriteTop(items);
    rewriteSelectInto(items);
    wrapConversions(items, columnType);
    // The chain rewrite copies the whole statement, so it is skipped when there is no '+' or '-'
    // at all.
    bool hasPlus = false;
    for (const Item &i : items)
        hasPlus = hasPlus || isPunct(i, "+") || isPunct(i, "-");
    if (hasPlus)
        items = PlusRewriter(items).run();
    WorkedTextCollation(items).run();
    return render(items);
}

} // namespace

// The backend's own spelling of a database name, matched without case: billing becomes Billing
// when that is a backend database. Empty for any name the backend does not have.
QString canonicalDatabaseName(const QString &name)
{
    for (const QString &db : EmbeddedBackend::databaseNames())
        if (db.compare(name, Qt::CaseInsensitive) == 0)
            return db;
    return {};
}

// Each statement is checked for balance before its names are merged, then tried as a procedure
// call, then as a trigger, and otherwise translated as SQL. A statement that starts with an
// unknown word is therefore always a call. Any failure throws and returns no statements;
// placeholderCount holds the text's total placeholders.
Translation translateStatement(const QString &text, const ColumnTypeLookup &columnType)
{
    Translation result;
    QVector<QVector<Item>> statements = readStatements(text, result.placeholderCount);
    for (QVector<Item> &raw : statements) {
        checkBalance(raw);
        QVector<Item> items = mergeNames(std::move(raw));
        TranslatedStatement call;
        if (parseProcedureCall(items, call)) {
            result.statements.push_back(call);
            continue;
        }
        if (createsTrigger(items)) {
            result.statements.push_back(translateTrigger(std::move(items), columnType));
            continue;
        }
        result.statements.push_back(translateSql(std::move(items), columnType));
    }
    return result;
}

} // namespace db
