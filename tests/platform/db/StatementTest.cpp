/*
 * Checks that Statement fills each bare ? in order with a quoted string, a number or NULL, leaving
 * any ? inside quotes or comments untouched, and that placeholderCount counts only the bare ones.
 */
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

using db::Money;
using db::Statement;

TEST(Statement, RendersTheStatementAsWritten)
{
    struct Case { Statement statement; const char *text; };
    // Quotes inside strings are doubled ('O''Brien') and spacing is kept. Numbers print plainly:
    // 0.1 + 0.2 gives 0.3, 1e20 has no exponent, and Money 12345 units gives 1.2345.
    const Case cases[] = {
        {Statement("Billing..sp_billing_update_remark ?, ?, ?").arg("12").arg("x").num(1),
         "Billing..sp_billing_update_remark '12', 'x', 1"},
        {Statement("Billing..sp_X ?,?").arg("O'Brien").arg(""), "Billing..sp_X 'O''Brien',''"},
        {Statement("sp_Y ? , ? ,  ?").num(-5).num(2.50).null(), "sp_Y -5 , 2.5 ,  NULL"},
        {Statement("select * from t where a = ? and b = 'literal ?' -- ? here\n and c = ?").arg("A  ").num(0),
         "select * from t where a = 'A  ' and b = 'literal ?' -- ? here\n and c = 0"},
        {Statement("x ?").num(Money::fromUnits(12345)), "x 1.2345"},
        {Statement("x ?").num(0.1 + 0.2), "x 0.3"},
        {Statement("x ?").num(1e20), "x 100000000000000000000"},
        {Statement("no values here;"), "no values here;"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.statement.text(), QString::fromUtf8(c.text));
}

TEST(Statement, CountsOnlyRealPlaceholders)
{
    // Only x = ? counts. The other marks sit in a string, a bracketed name, a quoted name, a block
    // comment and a line comment.
    EXPECT_EQ(Statement("select '?', [a?], \"b?\" /* ? */ from t where x = ? -- ?").placeholderCount(), 1);
}
