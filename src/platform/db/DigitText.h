#pragma once

#include <QDate>
#include <QTime>

namespace db {

// A number in a fixed count of digits, zeros before it, at out: how the stored dates are written,
// digit by digit, every date a statement is given or works out passing here.
template <typename Char>
void putDigits(Char *out, int number, int digits)
{
    for (int i = digits - 1; i >= 0; --i, number /= 10)
        out[i] = Char('0' + number % 10);
}

// Three numbers with a mark between them, the first in firstDigits digits, the others in two:
// yyyy-MM-dd, HH:mm:ss.
template <typename Char>
void putThree(Char *out, int first, int firstDigits, int second, int third, char mark)
{
    putDigits(out, first, firstDigits);
    out[firstDigits] = Char(mark);
    putDigits(out + firstDigits + 1, second, 2);
    out[firstDigits + 3] = Char(mark);
    putDigits(out + firstDigits + 4, third, 2);
}

// A day of a four-digit year as yyyy-MM-dd, in out[0] to out[9].
template <typename Char>
void putDate(Char *out, const QDate &d)
{
    putThree(out, d.year(), 4, d.month(), d.day(), '-');
}

// A time of day as HH:mm:ss, in out[0] to out[7].
template <typename Char>
void putTime(Char *out, const QTime &t)
{
    putThree(out, t.hour(), 2, t.minute(), t.second(), ':');
}

// A moment of a four-digit year as it is stored, "yyyy-MM-dd HH:mm:ss" with ".zzz" only when there
// are milliseconds, in out[0] to out[22]: its length, 19 or 23.
template <typename Char>
int putStoredMoment(Char *out, const QDate &d, const QTime &t)
{
    putDate(out, d);
    out[10] = Char(' ');
    putTime(out + 11, t);
    if (t.msec() == 0)
        return 19;
    out[19] = Char('.');
    putDigits(out + 20, t.msec(), 3);
    return 23;
}

} // namespace db
