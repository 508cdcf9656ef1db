#pragma once

#include <QDate>
#include <QTime>

namespace db {

// A number in a fixed count of digits, zeros before it, at out: how the stored dates are written,
// digit by digit, every date a statement is given or works out passing here.
inline void putDigits(char16_t *out, int number, int digits)
{
    for (int i = digits - 1; i >= 0; --i, number /= 10)
        out[i] = char16_t(u'0' + number % 10);
}

// Three numbers with a mark between them, the first in firstDigits digits, the others in two:
// yyyy-MM-dd, HH:mm:ss.
inline void putThree(char16_t *out, int first, int firstDigits, int second, int third, char16_t mark)
{
    putDigits(out, first, firstDigits);
    out[firstDigits] = mark;
    putDigits(out + firstDigits + 1, second, 2);
    out[firstDigits + 3] = mark;
    putDigits(out + firstDigits + 4, third, 2);
}

// A day of a four-digit year as yyyy-MM-dd, in out[0] to out[9].
inline void putDate(char16_t *out, const QDate &d) { putThree(out, d.year(), 4, d.month(), d.day(), u'-'); }

// A time of day as HH:mm:ss, in out[0] to out[7].
inline void putTime(char16_t *out, const QTime &t) { putThree(out, t.hour(), 2, t.minute(), t.second(), u':'); }

} // namespace db
