// Every product of two amounts in the report definitions and the database's own texts (procedures,
// functions, views, guards, the server's scripts) is exact for bills up to a billion pesos. A parse of
// each text follows every expression: what is an amount (a money column, a variable or column
// declared money, a name given to an amount's expression, what is worked from one), how large it can
// grow when a bill holds 1,000,000,000.00, and in what arithmetic it is worked (whole numbers, exact to
// 2^63; decimal(38) on the server; otherwise floating point or money, exact to 2^53). A product of two
// amounts that can leave its arithmetic's exact range is a fault: centavos times centavos overflow 64
// bits long before a billion pesos.

#include "SqlTexts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace sql_texts;

constexpr double kBill = 1e9;  // the largest bill, in pesos: no amount of it is larger

struct Value {
    bool amount = false;
    double bound = 0;  // how large it can grow; a constant's own size
    enum Kind { Real, Whole, Decimal } kind = Real;
    int digits = 0;    // Decimal: the digits before its point

    double exactUpTo() const
    {
        switch (kind) {
        case Whole:
            return 9.2e18;  // 2^63
        case Decimal:
            return std::pow(10.0, digits);
        case Real:
            break;
        }
        return 9.0e15;  // 2^53
    }
};

Value number(double v, bool whole)
{
    Value out;
    out.bound = std::abs(v);
    out.kind = whole ? Value::Whole : Value::Real;
    return out;
}

Value notAmount() { return Value{}; }

// The arithmetic two operands are worked in: decimal if either is, whole numbers if both are.
void combineKind(Value &out, const Value &a, const Value &b)
{
    if (a.kind == Value::Decimal || b.kind == Value::Decimal) {
        out.kind = Value::Decimal;
        out.digits = std::max(a.kind == Value::Decimal ? a.digits : 0, b.kind == Value::Decimal ? b.digits : 0);
    } else {
        out.kind = a.kind == Value::Whole && b.kind == Value::Whole ? Value::Whole : Value::Real;
    }
}

const QSet<QString> &keywords()
{
    static const QSet<QString> words{
        "select", "from", "where", "and", "or", "not", "as", "on", "join", "left", "right", "inner", "outer", "cross", "full",
        "group", "order", "by", "having", "union", "all", "distinct", "values", "set", "into", "insert", "update", "delete",
        "when", "then", "else", "end", "case", "is", "in", "like", "between", "exists", "limit", "desc", "asc", "top", "with",
        "except", "intersect", "escape", "collate", "null", "create", "table", "view", "drop", "exec", "execute", "declare",
        "begin", "if", "return", "returns", "over", "partition", "rows", "range", "unbounded", "preceding", "following",
        "current", "row", "go", "trigger", "for", "after", "before", "instead", "of", "each", "raise", "function",
        "procedure", "proc", "alter", "or", "replace", "cast", "convert", "primary", "key", "default", "references",
        "unique", "check", "constraint", "index", "temp", "temporary", "while", "print", "output", "use", "grant", "to",
        "materialized", "recursive", "apply", "using", "glob", "match", "regexp", "isnull", "notnull", "offset"};
    return words;
}

// The names of amounts, each with how large it can grow.
using Amounts = QHash<QString, Value>;

class Reader {
public:
    Reader(const QVector<Token> &tokens, const Amounts &amounts, const QString &where)
        : m_t(tokens), m_amounts(amounts), m_where(where)
    {
    }

    // Reads every expression of the text; what it names (expr AS Name) goes to `named`, each product
    // of two amounts that can leave its arithmetic's exact range to `faults`.
    void read(Amounts &named, QStringList &faults)
    {
        m_named = &named;
        m_faults = &faults;
        int k = 0;
        while (k < m_t.size()) {
            const int start = k;
            if (declaration(k))
                continue;
            if (startsPrimary(k)) {
                expression(k, 0);
                if (k > start)
                    continue;
            }
            k = start + 1;
        }
    }

private:
    // A column or variable declared money: an amount of a bill.
    bool declaration(int &k)
    {
        if (!((m_t[k].kind == Token::Word || m_t[k].kind == Token::Name || m_t[k].kind == Token::Param) && k + 1 < m_t.size()
              && m_t[k + 1].kind == Token::Word && (m_t[k + 1].text == u"money" || m_t[k + 1].text == u"smallmoney")
              && !keywords().contains(m_t[k].text)))
            return false;
        Value v;
        v.amount = true;
        v.bound = kBill;
        name(m_t[k].text, v);
        k += 2;
        return true;
    }

    bool at(int k, const char *punct) const { return k < m_t.size() && m_t[k].kind == Token::Punct && m_t[k].text == QLatin1String(punct); }
    bool word(int k, const char *w) const { return k < m_t.size() && m_t[k].kind == Token::Word && m_t[k].text == QLatin1String(w); }

    void name(const QString &n, const Value &v)
    {
        if (!v.amount || keywords().contains(n))
            return;
        Value &kept = (*m_named)[n];
        if (!kept.amount || kept.bound < v.bound) {
            kept = v;
            kept.amount = true;
        }
    }

    bool startsPrimary(int k) const
    {
        if (k >= m_t.size())
            return false;
        const Token &t = m_t[k];
        switch (t.kind) {
        case Token::Number:
        case Token::Text:
        case Token::Param:
        case Token::Name:
            return true;
        case Token::Word:
            return !keywords().contains(t.text) || t.text == u"case" || t.text == u"cast" || t.text == u"convert"
                || t.text == u"null" || t.text == u"not" || t.text == u"exists" || t.text == u"isnull";
        case Token::Punct:
            return t.text == u"(" || t.text == u"-" || t.text == u"+";
        }
        return false;
    }

    int close(int open) const
    {
        int depth = 0;
        for (int k = open; k < m_t.size(); ++k) {
            if (at(k, "("))
                ++depth;
            else if (at(k, ")") && --depth == 0)
                return k;
        }
        return int(m_t.size());
    }

    // Reads the expressions between the parentheses at `open` (arguments, a list, a query), each
    // product judged; the values of the top-level ones.
    QVector<Value> inside(int open)
    {
        const int end = close(open);
        QVector<Value> values;
        int k = open + 1;
        while (k < end) {
            const int start = k;
            if (declaration(k))
                continue;
            if (startsPrimary(k)) {
                const Value v = expression(k, 0);
                values.push_back(v);
                if (k > start && k <= end)
                    continue;
            }
            k = start + 1;
        }
        return values;
    }

    Value typeOf(int &k)
    {
        // The type after AS in a cast: its words and (precision, scale).
        Value v;
        const QString type = k < m_t.size() ? m_t[k].text : QString();
        ++k;
        int precision = 18, scale = 0;
        if (at(k, "(")) {
            const int end = close(k);
            if (k + 1 < end && m_t[k + 1].kind == Token::Number)
                precision = m_t[k + 1].text.toInt();
            if (k + 3 < end && m_t[k + 3].kind == Token::Number)
                scale = m_t[k + 3].text.toInt();
            k = end + 1;
        }
        if (type == u"bigint" || type == u"int" || type == u"integer" || type == u"smallint" || type == u"tinyint") {
            v.kind = Value::Whole;
        } else if (type == u"decimal" || type == u"numeric") {
            v.kind = Value::Decimal;
            v.digits = precision - scale;
        } else if (type.contains(u"char") || type == u"text" || type == u"datetime" || type == u"date") {
            v.bound = -1;  // no number
        }
        return v;
    }

    Value cast(const Value &from, const Value &type)
    {
        if (type.bound < 0)
            return notAmount();
        Value v = from;
        v.kind = type.kind;
        v.digits = type.digits;
        return v;
    }

    Value primary(int &k)
    {
        const Token &t = m_t[k];
        if (t.kind == Token::Number) {
            ++k;
            return number(t.text.toDouble(), !t.text.contains(u'.') && !t.text.contains(u'e', Qt::CaseInsensitive));
        }
        if (t.kind == Token::Text) {
            ++k;
            return notAmount();
        }
        if (t.kind == Token::Param) {
            ++k;
            return m_amounts.value(t.text);
        }
        if (at(k, "-") || at(k, "+")) {
            ++k;
            return startsPrimary(k) ? expression(k, 7) : notAmount();
        }
        if (at(k, "(")) {
            // A bracketed expression's value, or a query's: its first result.
            const int end = close(k);
            const QVector<Value> values = inside(k);
            k = end + 1;
            return values.isEmpty() ? notAmount() : values.first();
        }
        if (word(k, "not")) {
            ++k;
            if (startsPrimary(k))
                expression(k, 3);
            return notAmount();
        }
        if (word(k, "exists")) {
            ++k;
            if (at(k, "(")) {
                inside(k);
                k = close(k) + 1;
            }
            return notAmount();
        }
        if (word(k, "null")) {
            ++k;
            return notAmount();
        }
        if (word(k, "case")) {
            ++k;
            Value out;
            bool results = false;
            while (k < m_t.size() && !word(k, "end")) {
                const bool result = word(k, "then") || word(k, "else");
                if (word(k, "when") || result)
                    ++k;
                if (!startsPrimary(k)) {
                    ++k;
                    continue;
                }
                const Value v = expression(k, 0);
                if (result && v.amount) {
                    out.amount = true;
                    out.bound = std::max(out.bound, v.bound);
                    combineKind(out, results ? out : v, v);
                    results = true;
                }
            }
            ++k;
            return out;
        }
        if ((word(k, "cast") || word(k, "convert")) && at(k + 1, "(")) {
            const bool isCast = word(k, "cast");
            const int end = close(k + 1);
            int p = k + 2;
            Value type, from;
            if (isCast) {
                ++m_inCast;
                from = startsPrimary(p) ? expression(p, 0) : notAmount();
                --m_inCast;
                if (word(p, "as")) {
                    ++p;
                    type = typeOf(p);
                }
            } else {
                type = typeOf(p);
                if (at(p, ",")) {
                    ++p;
                    from = startsPrimary(p) ? expression(p, 0) : notAmount();
                }
            }
            k = end + 1;
            return cast(from, type);
        }
        if ((t.kind == Token::Word || t.kind == Token::Name) && at(k + 1, "(")) {
            const QString f = t.text;
            const int end = close(k + 1);
            QVector<Value> args = inside(k + 1);
            k = end + 1;
            if (word(k, "over") && at(k + 1, "(")) {
                inside(k + 1);
                k = close(k + 1) + 1;
            }
            // What an amount passes through; any other function's value is no amount (a count, a date,
            // a text, a refusal).
            static const QSet<QString> carrying{"sum", "min", "max", "avg", "abs", "round", "floor", "ceiling", "isnull", "ifnull",
                                                "coalesce", "nullif", "total", "tsql_sum", "tsql_avg", "tsql_plus", "tsql_chain",
                                                "tsql_tomoney", "fn_vatunits", "fn_discountunits", "first_value", "last_value", "lag",
                                                "lead"};
            if (!carrying.contains(f))
                return notAmount();
            if (f == u"round" && !args.isEmpty())
                return args.first();
            Value out;
            for (const Value &a : std::as_const(args)) {
                if (!a.amount)
                    continue;
                if (!out.amount || a.bound > out.bound) {
                    const Value kept = out;
                    out = a;
                    if (kept.amount)
                        combineKind(out, kept, a);
                }
            }
            return out;
        }
        if (t.kind == Token::Word || t.kind == Token::Name) {
            ++k;
            return m_amounts.value(t.text);
        }
        ++k;
        return notAmount();
    }

    static int precedence(const Token &t)
    {
        if (t.kind == Token::Word) {
            if (t.text == u"or")
                return 1;
            if (t.text == u"and")
                return 2;
            if (t.text == u"like" || t.text == u"in" || t.text == u"between" || t.text == u"is" || t.text == u"not")
                return 4;
            return -1;
        }
        if (t.kind != Token::Punct)
            return -1;
        static const QSet<QString> comparisons{"=", "<>", "!=", "<", ">", "<=", ">=", "==", "!<", "!>"};
        if (comparisons.contains(t.text))
            return 4;
        if (t.text == u"+" || t.text == u"-" || t.text == u"||" || t.text == u"&" || t.text == u"|" || t.text == u"^")
            return 5;
        if (t.text == u"*" || t.text == u"/" || t.text == u"%")
            return 6;
        return -1;
    }

    Value expression(int &k, int minimum)
    {
        Value left = primary(k);
        while (k < m_t.size()) {
            const int p = precedence(m_t[k]);
            if (p < 0 || p < minimum || (p == minimum && minimum > 0))
                break;
            const Token op = m_t[k];
            ++k;
            if (op.kind == Token::Word) {
                // Comparisons and logic: their operands are read, their value is none.
                if (op.text == u"not" && (word(k, "like") || word(k, "in") || word(k, "between")))
                    ++k;
                if (op.text == u"is") {
                    if (word(k, "not"))
                        ++k;
                    if (word(k, "null"))
                        ++k;
                } else if ((op.text == u"in" || (op.text == u"not" && word(k - 1, "in"))) && at(k, "(")) {
                    inside(k);
                    k = close(k) + 1;
                } else if (op.text == u"between" || word(k - 1, "between")) {
                    if (startsPrimary(k))
                        expression(k, 5);
                    if (word(k, "and"))
                        ++k;
                    if (startsPrimary(k))
                        expression(k, 5);
                } else if (startsPrimary(k)) {
                    expression(k, p);
                }
                left = notAmount();
                continue;
            }
            if (!startsPrimary(k))
                break;
            const Value right = expression(k, p);
            Value out;
            const QString o = op.text;
            if (p == 4 || o == u"||") {
                out = notAmount();
            } else if (o == u"*") {
                combineKind(out, left, right);
                out.amount = left.amount || right.amount;
                out.bound = std::max(left.bound, 1.0) * std::max(right.bound, 1.0);
                if (left.amount && right.amount && out.bound > out.exactUpTo())
                    *m_faults << QStringLiteral("%1:%2: multiplies two amounts (up to %3 and %4) past the exact range of its arithmetic")
                                     .arg(m_where)
                                     .arg(op.line)
                                     .arg(left.bound, 0, 'g', 3)
                                     .arg(right.bound, 0, 'g', 3);
            } else if (o == u"/") {
                combineKind(out, left, right);
                out.amount = left.amount && !right.amount;
                out.bound = right.amount ? left.bound : left.bound / std::max(right.bound, 1.0);
            } else if (o == u"%") {
                combineKind(out, left, right);
                out.amount = left.amount;
                out.bound = right.bound > 0 ? std::min(left.bound, right.bound) : left.bound;
            } else {
                // A sum or difference of parts of a bill stays within the bill.
                combineKind(out, left, right);
                out.amount = left.amount || right.amount;
                out.bound = std::max(left.bound, right.bound);
            }
            left = out;
        }
        // expr AS Name
        if (m_inCast == 0 && word(k, "as") && k + 1 < m_t.size() && (m_t[k + 1].kind == Token::Word || m_t[k + 1].kind == Token::Name))
            name(m_t[k + 1].text, left);
        return left;
    }

    const QVector<Token> &m_t;
    const Amounts &m_amounts;
    QString m_where;
    Amounts *m_named = nullptr;
    QStringList *m_faults = nullptr;
    int m_inCast = 0;  // the expression read is a cast's, before its AS
};

// Every unguarded product of two amounts in the texts. What is declared money is an amount in every
// text; a name given to an amount's expression is one in its own text (read again so that a name
// given in a nested query is known to the query around it), and a view's column in every text.
QStringList unguardedProducts(const QVector<Text> &texts)
{
    Amounts declared;
    {
        QStringList ignored;
        for (const Text &t : texts) {
            Amounts none;
            Reader(t.tokens, none, t.where).read(declared, ignored);
        }
        for (auto it = declared.begin(); it != declared.end();)
            it = it.value().bound == kBill ? std::next(it) : declared.erase(it);
    }
    auto learnt = [](const Text &t, Amounts names) {
        QStringList ignored;
        for (int pass = 0; pass < 3; ++pass) {
            Amounts named = names;
            Reader(t.tokens, names, t.where).read(named, ignored);
            names = named;
        }
        return names;
    };
    Amounts everywhere = declared;
    for (const Text &t : texts) {
        if (!t.view)
            continue;
        const Amounts columns = learnt(t, declared);
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            if (!everywhere.contains(it.key()) || everywhere.value(it.key()).bound < it.value().bound)
                everywhere.insert(it.key(), it.value());
    }
    QStringList faults;
    for (const Text &t : texts) {
        Amounts ignored;
        Reader(t.tokens, learnt(t, everywhere), t.where).read(ignored, faults);
    }
    faults.removeDuplicates();
    return faults;
}

QStringList productsIn(const char *sql)
{
    return unguardedProducts({Text{QStringLiteral("case"), tokensOf(QString::fromLatin1(sql), 1), false}});
}

} // namespace

TEST(AmountProducts, NoTextMultipliesTwoAmountsPastItsArithmeticsExactRange)
{
    const QVector<Text> texts = everyText();
    ASSERT_GT(texts.size(), 300) << "the texts were found";
    const QStringList faults = unguardedProducts(texts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// The reading finds a product of two amounts however they are named and worked, and lets pass one
// that a bill of a billion pesos keeps exact.
TEST(AmountProducts, TheReadingFindsProductsOfAmountsAndTheirGuards)
{
    const struct {
        const char *sql;
        bool fault;
    } cases[] = {
        // centavos times centavos in whole numbers: past 2^63
        {"create table #S (Amount money); select U.Credits * U.UpTo from (select cast(round(S.Amount * 100, 0) as bigint) as Credits,"
         " sum(cast(round(S.Amount * 100, 0) as bigint)) over () as UpTo from #S S) U",
         true},
        // ten-thousandths times ten-thousandths in floating point
        {"create table T (Units money, W money); select n.Units * 1.0 * (t.W - 5) / t.W from T n, T t", true},
        // pesos times pesos in money
        {"declare @Rate money, @Amount money; select @Rate * @Amount", true},
        // an amount times a count, a rate or a constant
        {"create table L (Amount money, Quantity int, Rate real); select L.Amount * L.Quantity, L.Amount * L.Rate, L.Amount * 100 from L", false},
        // decimal(38) on the server holds ten-thousandths times ten-thousandths
        {"create table T (Units money, W money); select cast(n.Units as decimal(38, 0)) * (t.W - t.Units) from T n, T t", false},
        // split: the large factor divided down or cut to its low digits first
        {"create table T (C money, U money, S money); select A * (P / 1000000), A * (P % 1000000), R % S * 1000000 from"
         " (select cast(round(C * 100, 0) as bigint) as A, cast(round(U * 100, 0) as bigint) as P,"
         " cast(round(S * 100, 0) as bigint) as S, 7 as R from T) X",
         false},
        // a ratio of amounts is no amount
        {"create table T (A money, B money); select (A / B) * A from T", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!productsIn(c.sql).isEmpty(), c.fault) << c.sql << "\n" << productsIn(c.sql).join(u'\n').toStdString();
}
