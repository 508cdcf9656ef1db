/*
 * Splits SQL text into tokens that together cover every character of the input. tokenize walks the
 * text once, classifies each character with classOf and grows a token of that kind, storing only
 * begin and length offsets into the original string. Quoted strings and names go through
 * scanDelimited, which reads a doubled closing character as part of the literal and marks the
 * token unterminated when the text ends first. tokenValue maps a token back to its text with the
 * delimiters removed and doubled closers collapsed, and isKeyword compares word tokens without
 * regard to case.
 */
#include "SqlLexer.h"

namespace db {

namespace {

enum CharClass : unsigned char { C_OTHER, C_SPACE, C_ALPHA, C_DIGIT, C_QUOTE, C_DQUOTE, C_BRACKET, C_PUNCT };

// '_', '@', '#' and '$' count as letters, so names such as @total or #tmp read as single words.
// Characters above 127 are sorted by their Unicode letter or space property.
CharClass classOf(char16_t c)
{
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0xA0)
        return C_SPACE;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '@' || c == '#' || c == '$')
        return C_ALPHA;
    if (c >= '0' && c <= '9')
        return C_DIGIT;
    if (c == '\'')
        return C_QUOTE;
    if (c == '"')
        return C_DQUOTE;
    if (c == '[')
        return C_BRACKET;
    if (c > 127)
        return QChar(c).isLetter() ? C_ALPHA : (QChar(c).isSpace() ? C_SPACE : C_OTHER);
    if (c == '(' || c == ')' || c == ',' || c == ';' || c == '.' || c == '+' || c == '-' || c == '*'
        || c == '/' || c == '%' || c == '=' || c == '<' || c == '>' || c == '!' || c == '|' || c == '&'
        || c == '^' || c == '~' || c == ':' || c == '?' || c == '{' || c == '}')
        return C_PUNCT;
    return C_OTHER;
}

// Scans a literal delimited by `close`, where a doubled `close` stands for one. Returns the end offset.
int scanDelimited(const QString &s, int i, char16_t close, bool &unterminated)
{
    const int n = int(s.size());
    while (i < n) {
        if (s[i].unicode() == close) {
            if (i + 1 < n && s[i + 1].unicode() == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    unterminated = true;
    return n;
}

} // namespace

QVector<SqlToken> tokenize(const QString &s)
{
    QVector<SqlToken> out;
    // The reserve is only an estimate of the token count.
    out.reserve(s.size() / 3 + 4);
    const int n = int(s.size());
    int i = 0;
    while (i < n) {
        SqlToken t;
        t.begin = i;
        const char16_t c = s[i].unicode();
        const char16_t next = i + 1 < n ? s[i + 1].unicode() : 0;
        switch (classOf(c)) {
        case C_SPACE:
            t.type = SqlToken::Type::Space;
            while (i < n && classOf(s[i].unicode()) == C_SPACE)
                ++i;
            break;
        case C_QUOTE:
            t.type = SqlToken::Type::String;
            i = scanDelimited(s, i + 1, u'\'', t.unterminated);
            break;
        case C_DQUOTE:
            t.type = SqlToken::Type::QuotedName;
            i = scanDelimited(s, i + 1, u'"', t.unterminated);
            break;
        case C_BRACKET:
            t.type = SqlToken::Type::BracketName;
            i = scanDelimited(s, i + 1, u']', t.unterminated);
            break;
        case C_ALPHA:
            // An N or n directly before a quote begins a single String token (N'...'). Without the
            // quote it is an ordinary word.
            if ((c == 'N' || c == 'n') && next == '\'') {
                t.type = SqlToken::Type::String;
                i = scanDelimited(s, i + 2, u'\'', t.unterminated);
                break;
            }
            t.type = SqlToken::Type::Word;
            ++i;
            while (i < n) {
                const CharClass k = classOf(s[i].unicode());
                if (k != C_ALPHA && k != C_DIGIT)
                    break;
                ++i;
            }
            break;
        case C_DIGIT:
            t.type = SqlToken::Type::Number;
            while (i < n && classOf(s[i].unicode()) == C_DIGIT)
                ++i;
            // The dot in "1." is taken even with no digits after it. An exponent is taken only
            // when digits follow the optional sign: in "2ex" the number ends at 2, and "ex"
            // becomes a word.
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && classOf(s[i].unicode()) == C_DIGIT)
                    ++i;
            }
            if (i + 1 < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && classOf(s[j].unicode()) == C_DIGIT) {
                    i = j;
                    while (i < n && classOf(s[i].unicode()) == C_DIGIT)
                        ++i;
                }
            }
            break;
        case C_PUNCT:
            // A line comment stops before the newline, which then becomes part of the next Space
            // token.
            if (c == '-' && next == '-') {
                t.type = SqlToken::Type::Comment;
                while (i < n && s[i] != u'\n')
                    ++i;
                break;
            }
            if (c == '/' && next == '*') {
                t.type = SqlToken::Type::Comment;
                const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
                if (end < 0) {
                    t.unterminated = true;
                    i = n;
                } else {
                    i = end + 2;
                }
                break;
            }
            // A dot followed by a digit starts a number such as .5, except right after a word.
            // That way "t.5" gives the word t, the Punct ".", and the number 5.
            if (c == '.' && classOf(next) == C_DIGIT && (out.isEmpty() || out.last().type != SqlToken::Type::Word)) {
                t.type = SqlToken::Type::Number;
                ++i;
                while (i < n && classOf(s[i].unicode()) == C_DIGIT)
                    ++i;
                break;
            }
            if (c == '?') {
                t.type = SqlToken::Type::Placeholder;
                ++i;
                break;
            }
            t.type = SqlToken::Type::Punct;
            // These two-character operators each stay one token: <=, <>, >=, !=, !<, !>, || and
            // ==.
            if ((c == '<' && (next == '=' || next == '>')) || (c == '>' && next == '=') || (c == '!' && (next == '=' || next == '<' || next == '>'))
                || (c == '|' && next == '|') || (c == '=' && next == '='))
                i += 2;
            else
                ++i;
            break;
        default:
            t.type = SqlToken::Type::Other;
            ++i;
            break;
        }
        // Each case advances i by at least one, so every token has a nonzero length and the loop
        // ends.
        t.length = i - t.begin;
        out.push_back(t);
    }
    return out;
}

QString tokenValue(const QString &text, const SqlToken &token)
{
    QStringView v = token.view(text);
    char16_t close = 0;
    int skip = 1;
    switch (token.type) {
    case SqlToken::Type::String:
        close = u'\'';
        // A String token that does not start with a quote is the N'...' form, so both prefix
        // characters are skipped.
        if (!v.isEmpty() && v[0] != u'\'')
            skip = 2;  // N'...'
        break;
    case SqlToken::Type::QuotedName:
        close = u'"';
        break;
    case SqlToken::Type::BracketName:
        close = u']';
        break;
    default:
        return v.toString();
    }
    QStringView inner = v.mid(skip);
    // An unterminated token has no closing delimiter, so nothing is chopped.
    if (!token.unterminated && !inner.isEmpty())
        inner.chop(1);
    QString out;
    out.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        out.append(inner[i]);
        // A doubled closer was appended once, and its twin is skipped, so 'it''s' yields it's.
        if (inner[i].unicode() == close && i + 1 < inner.size() && inner[i + 1].unicode() == close)
            ++i;
    }
    return out;
}

bool isKeyword(const QString &text, const SqlToken &token, QStringView keyword)
{
    // Only Word tokens can match, so a bracketed or quoted name such as [select] never counts as a
    // keyword.
    return token.type == SqlToken::Type::Word && token.view(text).compare(keyword, Qt::CaseInsensitive) == 0;
}

} // namespace db
