#pragma once

#include <QDate>

namespace db {

// A number in a fixed count of digits, zeros before it, at out: how the stored dates are written,
// digit by digit, every date a statement is given or works out passing here.
inline void putDigits(char16_t *out, int number, int digits)
{
    for (int i = digits - 1; i >= 0; --i, number /= 10)
        out[i] = char16_t(u'0' + number % 10);
}

// A day of a four-digit year as yyyy-MM-dd, in out[0] to out[9].
inline void putDate(char16_t *out, const QDate &d)
{
    putDigits(out, d.year(), 4);
    out[4] = u'-';
    putDigits(out + 5, d.month(), 2);
    out[7] = u'-';
    putDigits(out + 8, d.day(), 2);
}

} // namespace db
