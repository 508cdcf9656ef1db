#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

namespace db {

// Tokens of a T-SQL or SQLite statement text. The lexer never fails: text it cannot place becomes
// an Other token, and an unterminated literal, name or comment runs to the end and is flagged.
struct SqlToken {
    enum class Type {
        Space,        // blanks and line breaks
        Comment,      // -- to end of line, or /* ... */
        String,       // 'text' with '' inside; N'text'
        QuotedName,   // "name" with "" inside
        BracketName,  // [name] with ]] inside
        Word,         // identifier or keyword, may start with @ or # (variables, temporary tables)
        Number,       // 12, 3.5, .5, 1e3
        Placeholder,  // ?  (also ?NNN, :name, @name are Words)
        Punct,        // operators and punctuation, one or two characters
        Other
    };

    Type type = Type::Other;
    int begin = 0;   // offset in the text
    int length = 0;
    bool unterminated = false;

    QStringView view(const QString &text) const { return QStringView(text).mid(begin, length); }
};

QVector<SqlToken> tokenize(const QString &text);

// The content of a String, QuotedName or BracketName token without its delimiters and with doubled
// delimiters made single; the token's text for any other token.
QString tokenValue(const QString &text, const SqlToken &token);

// True when the token is a Word equal to the keyword, ignoring case.
bool isKeyword(const QString &text, const SqlToken &token, QStringView keyword);

} // namespace db
