#pragma once

#include "platform/db/Money.h"
#include "platform/db/SqlValue.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace core {

// The workstation's number, date and currency conventions, fixed as en-US whatever the machine's
// locale, so that statements and printed amounts never depend on it.

// Numeric text: optional blanks around, a sign, digits with thousands separators, one decimal point,
// an exponent ("1,234.50", " -3 ", "1e3"). Gives the plain decimal ("1234.5", "-3", "1000"), or
// nothing for any other text (the empty text included).
std::optional<QString> numericText(const QString &text);
bool IsNumeric(const QString &text);

// An amount as a clerk types it: blanks around, an optional sign, ASCII digits with thousands commas
// only between groups of three, an optional point with up to four decimals ("1,234.50", "-5", ".25").
// Nothing for any other text (exponents, "(5)", "5-", "$5", "1,2,3", other digits) or for an amount
// beyond 999,999,999.99 either way (a line's ceiling). The one reader of typed amounts.
std::optional<db::Money> typedAmount(const QString &text);

// A quantity as a clerk types it: blanks around, an optional sign and ASCII digits, within the
// server's INT range. Nothing for any other text (decimals, grouping, the empty text).
std::optional<int> typedQuantity(const QString &text);

// The leading number of a text, as the classic Val reads it: blanks skipped, a sign, digits and one
// point; anything else (a thousands separator too) ends it. "12abc" is 12, "1,234" is 1, "abc" is 0.
double leadingNumber(const QString &text);

// A double reduced to 15 significant decimal digits (what a currency conversion sees).
double reduceTo15(double value);

// Plain number text: no grouping, no trailing zeros, "0" for zero, at most 15 significant digits,
// never an exponent.
QString plainNumber(double value);
QString plainNumber(db::Money value);

// amount × rate, exact, rounded once to centavos, by default with an exact half to the even cent;
// the rate is read as its 15 significant digits (0.2 is exactly 0.2). The discount of a line or
// department.
db::Money discountOf(db::Money amount, double rate, db::Rounding rounding = db::Rounding::HalfEven);

// The 12 % VAT inside a VAT-inclusive amount: amount × 12 / 112, rounded once to centavos, an exact
// half to the even cent. The VAT-exclusive price is the amount less it. The one VAT routine of the
// discounts, the VAT exemption and the VAT line of a doctor's fee; procedures reach it as
// fn_VatUnits(units), in ten-thousandths.
db::Money vatOf(db::Money inclusive);

// Number format patterns: "0.00", "#,##0.00", "###,###.00", "#######0.00", "0", "#,##0" and the like,
// with up to three sections (positive;negative;zero) and literal text around the digits. Rounds half
// away from zero.
QString formatNumber(db::Money value, const QString &pattern);
QString formatNumber(double value, const QString &pattern);

// Date patterns: "MM/dd/yyyy", "mm/dd/yyyy" and "MM/DD/YYYY" (month/day/year), "hh:mm AM/PM",
// "Hh:Nn AM/PM", "yyyy/mm/dd", "MMMM dd, yyyy" and the like. "m" after an hour or before seconds is
// minutes, elsewhere the month; "n" is always minutes.
QString formatDate(const QDateTime &value, const QString &pattern);

// The workstation's general date ("M/d/yyyy h:mm:ss AM", the time left out at midnight; the date left
// out for a bare time) and regional amount ("#,##0.00") formats.
QString generalDate(const QDateTime &value);
QString regionalAmount(db::Money value);

// Reads a date the way the classic date conversion does for en-US text: "MM/dd/yyyy", "M/d/yyyy",
// with an optional time "h:mm[:ss] [AM|PM]", ISO "yyyy-MM-dd[ HH:mm:ss]", "MMMM d, yyyy".
std::optional<QDateTime> parseDate(const QString &text);

// A date a statement passes as month-first text ("03/13/2026 23:59:59.99", "3/13/2026 6:05:09 PM"):
// the text as written, the date and time typed for the server; text that is no date goes as text.
db::SqlValue dateValue(const QString &written);

} // namespace core
