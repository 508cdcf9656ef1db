/*
 * Text helpers for typed input and for the key filters of the entry screens. The number
 * conversions first go through numericText, and text it refuses becomes zero. Each key filter
 * takes a typed character code and returns the code to let through, or 0 to swallow the key.
 * RaiseAppError throws AppError numbered from AppErrorBase.
 */
#include "TextRoutines.h"

#include "Numbers.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>

namespace core {

db::Money ToCurrency(const QString &text)
{
    const auto plain = numericText(text);
    if (!plain)
        return db::Money();
    // Text that numericText accepts but the money parser refuses also gives zero.
    return db::Money::parse(*plain, db::Rounding::HalfEven).value_or(db::Money());
}

double ToDouble(const QString &text)
{
    const auto plain = numericText(text);
    if (!plain)
        return 0.0;
    bool ok = false;
    const double v = plain->toDouble(&ok);
    return ok ? v : 0.0;
}

// Pads on the left with the first character of pad up to width, and cuts longer text to its first
// width characters. For example, "7" with "0" and 3 gives "007", and "12345" with 3 gives "123". A
// negative width acts as 0 and gives empty text.
QString PadLeft(const QString &text, const QString &pad, int width)
{
    if (width < 0)
        width = 0;
    if (text.size() < width) {
        if (pad.isEmpty())
            return text;
        return QString(width - text.size(), pad[0]) + text;
    }
    return text.left(width);
}

int TrimLen(const QString &text) { return int(text.trimmed().size()); }

QString TrimUpper(const QString &text) { return text.trimmed().toUpper(); }

QString SQLQuote(const QString &text)
{
    QString out = text;
    // Doubles each single quote so the text can sit inside an SQL string literal.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

QString LTrim(const QString &text)
{
    int i = 0;
    // Only spaces are removed; tabs and other blanks stay.
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

bool IsValidDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    // Every form the date routine reads, and year first with slashes or dashes ("1998/01/01").
    std::optional<QDate> date;
    if (const auto read = parseDate(text))
        date = read->date();
    // The year-first forms are tried on the trimmed text only when the date routine could not read
    // it.
    for (const char *form : {"yyyy/M/d", "yyyy-M-d"}) {
        if (date)
            break;
        const QDate d = QDate::fromString(text.trimmed(), QLatin1String(form));
        if (d.isValid())
            date = d;
    }
    // An unreadable date and one before 1998 both end in the same message.
    if (date && *date >= QDate(1998, 1, 1))
        return true;
    ui::msgBox(QStringLiteral("Invalid date!"), ui::Buttons::OK, ui::Icon::Exclamation);
    return false;
}

QString DigitChars() { return QStringLiteral("1234567890"); }
QString LetterChars() { return QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); }

int UpperCaseKey(int code)
{
    // Every letter, "ñ" and the accented ones included, not only a to z.
    if (code > 0 && code <= 0xFFFF && QChar(char16_t(code)).isLower())
        return QChar(char16_t(code)).toUpper().unicode();
    if (code == '\'')
        return '`';
    return code;
}

// The code is changed in place, so the caller sees the capital; for example, 'a' (97) becomes 'A'
// (65). Allowed characters pass, and so do backspace, tab, Enter and Escape; any other key gives
// 0.
int FilterKey(const QString &allowed, int &code)
{
    if (code >= 'a' && code <= 'z')
        code -= 32;
    if (code > 0 && code <= 0xFFFF && allowed.contains(QChar(char16_t(code))))
        return code;
    if (code == 8 || code == 9 || code == 13 || code == 27)
        return code;
    return 0;
}

int NameKeyFilter(const QString &currentText, int code)
{
    // Once the name has text, only a second comma is swallowed, which keeps the name to one comma
    // between the last name and the rest.
    if (!currentText.trimmed().isEmpty())
        return code == ',' && currentText.contains(QLatin1Char(',')) ? 0 : code;
    // A blank name cannot begin with a comma or a space.
    return code == ',' || code == ' ' ? 0 : code;
}

bool StartsWithLetter(const QString &text)
{
    if (text.isEmpty())
        return false;
    const char16_t c = text[0].toUpper().unicode();
    // Only the ASCII letters A to Z count.
    return c >= 'A' && c <= 'Z';
}

void SelectAllText(QLineEdit *box)
{
    if (box)
        box->setSelection(0, int(box->text().size()));
}

// Every error number gives this same message.
QString GetErrorMessage(int) { return QStringLiteral("An unknown error has occurred!"); }

void RaiseAppError(int number, const QString &source)
{
    throw AppError(AppErrorBase + number, source, GetErrorMessage(number));
}

} // namespace core
