/*
 * Gathers SQL texts for the tests and turns each into a flat token list. everyText reads every
 * report definition's statements and every .sql file under the database folders, then hands each
 * text to tokensOf. tokensOf drops blanks and comments, gives each token its line, and folds
 * dotted names into one Name token. viewsOf then cuts each CREATE VIEW out of a file's tokens as
 * an extra Text marked as a view.
 */
#pragma once

// The report definitions' statements and the database's own texts (procedures, functions, views,
// guards, the server's scripts), read as tokens, for the tests that parse them.

#include "ReportStatements.h"
#include "platform/db/SqlLexer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QVector>

namespace sql_texts {

// A Text or Param token from a string or placeholder keeps an empty text; only an @-word Param
// keeps its spelling.
struct Token {
    enum Kind { Word, Name, Number, Text, Param, Punct } kind = Punct;
    QString text;  // words and punctuation in lower case; a name's last part
    int line = 0;
};

// The texts' tokens without blanks and comments; a dotted name (alias.column, Db..table) is one
// name, known by its last part.
inline QVector<Token> tokensOf(const QString &text, int firstLine)
{
    QVector<Token> out;
    const QVector<db::SqlToken> raw = db::tokenize(text);
    int line = firstLine;
    int counted = 0;
    for (int i = 0; i < raw.size(); ++i) {
        const db::SqlToken &t = raw[i];
        line += int(QStringView(text).mid(counted, t.begin - counted).count(u'\n'));
        counted = t.begin;
        Token tok;
        tok.line = line;
        switch (t.type) {
        case db::SqlToken::Type::Space:
        case db::SqlToken::Type::Comment:
            continue;
        case db::SqlToken::Type::String:
            tok.kind = Token::Text;
            break;
        case db::SqlToken::Type::Number:
            tok.kind = Token::Number;
            tok.text = t.view(text).toString();
            break;
        case db::SqlToken::Type::Placeholder:
            tok.kind = Token::Param;
            break;
        case db::SqlToken::Type::QuotedName:
        case db::SqlToken::Type::BracketName:
            tok.kind = Token::Name;
            tok.text = db::tokenValue(text, t).toLower();
            break;
        case db::SqlToken::Type::Word:
            // An @-word is a T-SQL variable, so it is read as a parameter and not as a word.
            tok.kind = t.view(text).startsWith(u'@') ? Token::Param : Token::Word;
            tok.text = t.view(text).toString().toLower();
            break;
        default:
            tok.kind = Token::Punct;
            tok.text = t.view(text).toString();
            break;
        }
        // alias.column, Db..table, Db.dbo.table: one name.
        if ((tok.kind == Token::Word || tok.kind == Token::Name) && !out.isEmpty() && out.last().kind == Token::Punct
            && out.last().text == u"." && out.size() >= 2
            && (out[out.size() - 2].kind == Token::Name || out[out.size() - 2].kind == Token::Word
                || (out[out.size() - 2].kind == Token::Punct && out[out.size() - 2].text == u"."))) {
            // Take Billing..tbX: the tokens billing, ., . are already in out when tbx arrives.
            // Both dots are removed, and billing is rewritten as Name tbx. For p.IDNum the alias
            // is lost and only idnum remains.
            out.removeLast();
            while (!out.isEmpty() && out.last().kind == Token::Punct && out.last().text == u".")
                out.removeLast();
            out.last().kind = Token::Name;
            out.last().text = tok.text;
            continue;
        }
        out.push_back(tok);
    }
    return out;
}

struct Text {
    QString where;  // file, as the faults name it
    QVector<Token> tokens;
    bool view = false;  // a view's definition: its columns are read everywhere
};

// The definitions of the views a text creates.
inline QVector<Text> viewsOf(const Text &text)
{
    QVector<Text> views;
    const QVector<Token> &t = text.tokens;
    for (int k = 0; k + 1 < t.size(); ++k) {
        if (!(t[k].kind == Token::Word && t[k].text == u"create"))
            continue;
        int v = k + 1;
        // Up to three words may stand between create and view, as in CREATE OR ALTER VIEW; any
        // other token ends the search.
        while (v < t.size() && v <= k + 3 && t[v].kind == Token::Word && t[v].text != u"view")
            ++v;
        if (v >= t.size() || t[v].kind != Token::Word || t[v].text != u"view")
            continue;
        int end = v;
        int depth = 0;
        // The definition ends at the first ; or GO outside parentheses, or at the text's end. The
        // terminator itself is left out of the span.
        for (; end < t.size(); ++end) {
            if (t[end].kind == Token::Punct && t[end].text == u"(")
                ++depth;
            else if (t[end].kind == Token::Punct && t[end].text == u")")
                --depth;
            else if (depth == 0 && ((t[end].kind == Token::Punct && t[end].text == u";") || (t[end].kind == Token::Word && t[end].text == u"go")))
                break;
        }
        views.push_back({text.where, t.mid(k, end - k), true});
        // Scanning resumes after the definition, so a create inside it is not read as a second
        // view.
        k = end;
    }
    return views;
}

// SOURCE_FOLDER must be defined as a string literal when this header is compiled.
inline QString sourceFolder() { return QStringLiteral(SOURCE_FOLDER); }

// The report definitions' statements and the database's texts, as tokens.
inline QVector<Text> everyText()
{
    QVector<Text> texts;
    const QDir root(sourceFolder());
    for (QDirIterator it(sourceFolder() + QStringLiteral("/REPORTS"), {QStringLiteral("*.rpt")}, QDir::Files); it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is skipped without a failure.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Each statement's own line in the report file becomes firstLine, so its tokens carry the
        // file's line numbers. A .sql file starts at 1.
        for (const auto &[line, statement] : testing_support::reportStatements(QString::fromUtf8(file.readAll())))
            texts.push_back({root.relativeFilePath(path), tokensOf(statement, line)});
    }
    for (const char *folder : {"/database/procedures", "/database/functions", "/database/schema", "/database/guards", "/database/server",
                               "/database/upgrades"}) {
        for (QDirIterator it(sourceFolder() + QLatin1String(folder), {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            texts.push_back({root.relativeFilePath(path), tokensOf(QString::fromUtf8(file.readAll()), 1)});
            // A view's tokens appear twice: inside its whole file's Text, and again in its own
            // Text marked as a view.
            texts += viewsOf(texts.last());
        }
    }
    return texts;
}

} // namespace sql_texts
