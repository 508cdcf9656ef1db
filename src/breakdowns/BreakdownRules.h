#pragma once

#include "platform/db/Money.h"

#include <QString>

#include <functional>
#include <optional>

namespace breakdowns {

// What the share breakdown windows compute, over the texts of their grids: testable without widgets.
// Every amount is money read from the cell text with ToCurrency (0 for text that is not a number).

// A grid's text by row and column.
using CellText = std::function<QString(int row, int col)>;

// Where a hospital-charge grid keeps each value; -1 where it has no such column.
struct HospitalColumns {
    int count = 11;
    int revenue = 0;
    int description = 1;
    int amount = 2;
    int discount = 3;
    int phic = 4;
    int share = 5;
    int share2 = -1;  // the second HMO's share: the two-company window's "Secondary HMO", hidden elsewhere
    int excess = 6;
    int item = 7;
    int drCr = 8;
    int lineGroup = 9;
    int category = 10;
    int itemCode = -1;  // the item window's visible "ItemID"
    int itemName = -1;
};

// Where a professional-fee grid keeps each value.
struct FeeColumns {
    int count = 11;
    int revenue = 0;
    int description = 1;
    int amount = 2;
    int payment = 3;
    int discount = 4;
    int phic = 5;
    int share = 6;
    int share2 = -1;
    int excess = 7;
    int item = 8;
    int drCr = 9;
    int lineGroup = 10;
};

HospitalColumns groupHospitalColumns();
HospitalColumns itemHospitalColumns();
FeeColumns groupFeeColumns();
FeeColumns itemFeeColumns();
HospitalColumns twoCompanyHospitalColumns();
FeeColumns twoCompanyFeeColumns();

// The caption of a PhilHealth benefit category's header row; `others` for every other code.
QString groupCaption(const QString &code, const QString &others = QStringLiteral("REVENUE CHARGES"));

// "0.00": two decimals, no grouping.
QString fixed2(db::Money value);

// Excess of a hospital line: Amount - Discount - PHIC - share (- the second share).
db::Money hospitalLineExcess(const CellText &cell, int row, const HospitalColumns &c);
// Excess of a fee line: Amount - Payment - Discount - PHIC - share (- the second share).
db::Money feeLineExcess(const CellText &cell, int row, const FeeColumns &c);

struct GroupSubtotal {
    int headerRow = 0;  // 0: the category has no header row
    db::Money amount;
    db::Money share;
    db::Money share2;  // the second HMO's
    db::Money discount;
    db::Money phic;
    db::Money excess;
};

// The sums of one category's detail rows (rows 1 .. rows - 1 whose category cell is `code` and whose
// revenue cell is filled), and the header row they belong to: the last row of the category with an
// empty revenue cell. Nothing for an empty code.
std::optional<GroupSubtotal> groupSubtotal(const CellText &cell, int rows, const QString &code, const HospitalColumns &c);

// The sum of a share column over rows 1 .. rows - 1; with `detailOnly`, rows with an empty revenue
// cell (group headers, the empty last row) are left out.
db::Money sumShares(const CellText &cell, int rows, int shareCol, bool detailOnly, int revenueCol = 0);

struct AccountTotals {
    db::Money primaryHB;
    db::Money primaryPF;
    db::Money hmoAmount;
    db::Money secondaryHB;
    db::Money secondaryPF;
    db::Money excess;
};

// The shares go to the primary account and the rest of the bill to the second account.
AccountTotals computeTotal(db::Money hospitalShares, db::Money feeShares, db::Money hospitalBill, db::Money profFee);
// The roles exchanged: the shares are the second account's (a window whose share is the patient's).
AccountTotals computeTotalPersonal(db::Money hospitalShares, db::Money feeShares, db::Money hospitalBill, db::Money profFee);

// An incremental cost as typed: a numeric text whole ("1,500" is 1500), other text by its leading
// number ("12abc" is 12, "abc" 0).
db::Money incrementalCost(const QString &text);

} // namespace breakdowns
