/*
 * Gives the column layouts of the share breakdown grids for each window kind, and the money rules
 * the windows apply to grid text: a line's excess, a category's subtotal, the sum of a share
 * column, and how the shares and the rest of the bill divide between two accounts. Each layout
 * function starts from the defaults in the header's structs and moves only the columns that its
 * kind places differently. The rule functions read cells through a CellText callback and keep no
 * state, so they work on a live grid or on a plain table in a test.
 */
#include "BreakdownRules.h"

#include "core/Numbers.h"
#include "core/TextRoutines.h"

namespace breakdowns {

using core::ToCurrency;
using db::Money;

// The group windows keep the second HMO's share of a line in a hidden last column: they show its
// excess after both shares, and a save keeps it.
HospitalColumns groupHospitalColumns()
{
    // The default positions stay; a twelfth column, index 11, is added for the second share.
    HospitalColumns c;
    c.count = 12;
    c.share2 = 11;
    return c;
}

HospitalColumns itemHospitalColumns()
{
    // Two extra visible columns, the item code and the item name, push amount to 4 and every later
    // value two places right of the defaults.
    HospitalColumns c;
    c.count = 13;
    c.description = 1;  // "Department"
    c.itemCode = 2;
    c.itemName = 3;
    c.amount = 4;
    c.discount = 5;
    c.phic = 6;
    c.share = 7;
    c.excess = 8;
    c.item = 9;
    c.drCr = 10;
    c.lineGroup = 11;
    c.category = 12;  // never filled
    return c;
}

FeeColumns groupFeeColumns()
{
    FeeColumns c;
    c.count = 12;
    c.share2 = 11;
    return c;
}

HospitalColumns twoCompanyHospitalColumns()
{
    // The second share is visible at 6, right after the primary share, so excess and every later
    // column sit one place right of the defaults.
    HospitalColumns c;
    c.count = 12;
    c.share2 = 6;
    c.excess = 7;
    c.item = 8;
    c.drCr = 9;
    c.lineGroup = 10;
    c.category = 11;
    return c;
}

FeeColumns twoCompanyFeeColumns()
{
    // As on the hospital side: the second share follows the primary share at 7 and shifts the rest
    // by one.
    FeeColumns c;
    c.count = 12;
    c.share2 = 7;
    c.excess = 8;
    c.item = 9;
    c.drCr = 10;
    c.lineGroup = 11;
    return c;
}

FeeColumns itemFeeColumns()
{
    FeeColumns c;
    // Amount starts at 4, two places right of the default, and each later value follows in the
    // default order.
    c.count = 13;
    c.amount = 4;
    c.payment = 5;
    c.discount = 6;
    c.phic = 7;
    c.share = 8;
    c.excess = 9;
    c.item = 10;
    c.drCr = 11;
    c.lineGroup = 12;
    return c;
}

QString groupCaption(const QString &code, const QString &others)
{
    // Codes "1" to "4" get fixed captions; any other code, the empty one included, gets `others`.
    if (code == QLatin1String("1"))
        return QStringLiteral("ROOM AND BOARD");
    if (code == QLatin1String("2"))
        return QStringLiteral("DRUGS AND MEDICINES");
    if (code == QLatin1String("3"))
        return QStringLiteral("LAB/X-RAY/OTHERS");
    if (code == QLatin1String("4"))
        return QStringLiteral("OPERATING ROOM");
    return others;
}

QString fixed2(Money value) { return value.toString(2, false); }

Money hospitalLineExcess(const CellText &cell, int row, const HospitalColumns &c)
{
    // Each cell goes through ToCurrency, so an empty or non-numeric cell counts as 0: Amount 1000,
    // Discount 100, PHIC 300 and share 200 leave 400.
    Money excess = ToCurrency(cell(row, c.amount)) - ToCurrency(cell(row, c.discount)) - ToCurrency(cell(row, c.phic))
        - ToCurrency(cell(row, c.share));
    // -1 means the layout has no second share column, so nothing more is taken off.
    if (c.share2 >= 0)
        excess -= ToCurrency(cell(row, c.share2));
    return excess;
}

Money feeLineExcess(const CellText &cell, int row, const FeeColumns &c)
{
    // For example Amount 5000, Payment 0, Discount 1000, PHIC 2000 and share 1500 leave 500.
    Money excess = ToCurrency(cell(row, c.amount)) - ToCurrency(cell(row, c.payment)) - ToCurrency(cell(row, c.discount))
        - ToCurrency(cell(row, c.phic)) - ToCurrency(cell(row, c.share));
    if (c.share2 >= 0)
        excess -= ToCurrency(cell(row, c.share2));
    return excess;
}

std::optional<GroupSubtotal> groupSubtotal(const CellText &cell, int rows, const QString &code, const HospitalColumns &c)
{
    // A layout without a category column cannot tell categories apart, so there is nothing to sum.
    if (code.isEmpty() || c.category < 0)
        return std::nullopt;
    GroupSubtotal s;
    // Row 0 holds the captions, so the scan starts at 1.
    for (int i = 1; i < rows; ++i) {
        if (cell(i, c.category) != code)
            continue;
        // A row with a revenue code is a detail line; a row of the category without one is its
        // header, and when there are several the last one wins.
        if (!cell(i, c.revenue).isEmpty()) {
            s.amount += ToCurrency(cell(i, c.amount));
            s.share += ToCurrency(cell(i, c.share));
            if (c.share2 >= 0)
                s.share2 += ToCurrency(cell(i, c.share2));
            s.discount += ToCurrency(cell(i, c.discount));
        } else {
            s.headerRow = i;
        }
    }
    // PhilHealth is not summed over the details but read from the header row; with no header
    // found, headerRow is still 0 and row 0, the caption row, is read.
    s.phic = ToCurrency(cell(s.headerRow, c.phic));
    // For example amount 3000, PHIC 1000, share 500, second share 0 and discount 200 leave an
    // excess of 1300.
    s.excess = s.amount - (s.phic + s.share + s.share2 + s.discount);
    return s;
}

Money sumShares(const CellText &cell, int rows, int shareCol, bool detailOnly, int revenueCol)
{
    Money sum;
    for (int i = 1; i < rows; ++i) {
        // With detailOnly, header rows and the trailing empty row (no revenue code) add nothing.
        if (detailOnly && cell(i, revenueCol).isEmpty())
            continue;
        sum += ToCurrency(cell(i, shareCol));
    }
    return sum;
}

AccountTotals computeTotal(Money hospitalShares, Money feeShares, Money hospitalBill, Money profFee)
{
    AccountTotals t;
    t.primaryHB = hospitalShares;
    t.primaryPF = feeShares;
    // For example shares of 800 and 200 on a bill of 5000 and fees of 1000 give hmoAmount 1000,
    // secondaryHB 4200, secondaryPF 800 and excess 5000.
    t.hmoAmount = hospitalShares + feeShares;
    t.secondaryHB = hospitalBill - hospitalShares;
    t.secondaryPF = profFee - feeShares;
    t.excess = t.secondaryHB + t.secondaryPF;
    return t;
}

AccountTotals computeTotalPersonal(Money hospitalShares, Money feeShares, Money hospitalBill, Money profFee)
{
    AccountTotals t;
    // The same inputs here give primaryHB 4200, primaryPF 800, hmoAmount 5000, and secondaryHB
    // 800, secondaryPF 200, excess 1000.
    t.primaryHB = hospitalBill - hospitalShares;
    t.primaryPF = profFee - feeShares;
    t.hmoAmount = t.primaryPF + t.primaryHB;
    t.secondaryHB = hospitalShares;
    t.secondaryPF = feeShares;
    t.excess = hospitalShares + feeShares;
    return t;
}

Money incrementalCost(const QString &text)
{
    // A text the numeric check accepts is converted whole; anything else falls back to its leading
    // number through a double.
    if (core::IsNumeric(text))
        return ToCurrency(text);
    return Money::fromDouble(core::leadingNumber(text));
}

} // namespace breakdowns
