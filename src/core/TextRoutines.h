#pragma once

#include "platform/db/Money.h"

#include <QString>

#include <stdexcept>

class QLineEdit;

namespace core {

// Typed text to money or a number: numeric text (blanks, sign, thousands separators, one point, an
// exponent) converts, rounded to four decimals with ties to even for money; any other text gives 0.
db::Money ToCurrency(const QString &text);
double ToDouble(const QString &text);

QString PadLeft(const QString &text, const QString &pad, int width);
int TrimLen(const QString &text);
QString TrimUpper(const QString &text);
// The text without its leading blanks (the classic LTrim).
QString LTrim(const QString &text);
QString SQLQuote(const QString &text);

// Empty or blank text is valid; other text must be a date not before 01/01/1998. Shows "Invalid
// date!" when it is not.
bool IsValidDate(const QString &text);

QString DigitChars();
QString LetterChars();

// Key filters: a character code in, the code to let through (or 0 to swallow the key) out.
int UpperCaseKey(int code);
int FilterKey(const QString &allowed, int &code);
int NameKeyFilter(const QString &currentText, int code);
bool StartsWithLetter(const QString &text);

void SelectAllText(QLineEdit *box);

// Application errors raised by the system's own classes.
constexpr int AppErrorBase = -2147221504;

class AppError : public std::runtime_error {
public:
    AppError(int number, const QString &source, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_source(source), m_description(description) {}
    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

QString GetErrorMessage(int number);
[[noreturn]] void RaiseAppError(int number, const QString &source);

} // namespace core
