#pragma once

#include "platform/db/Money.h"

#include <QString>

namespace db {
class Connection;
}
namespace ui {
class BillGrid;
}

namespace grid {

// The professional-fee list the billing screens and the fee window show: six columns, ten numbered
// rows, the amount column the one a clerk may edit.
void InitPFGrid(ui::BillGrid &grid);

struct FeeTotals {
    db::Money amount, phic, excess;
};

// Fills the list with the admission's fee lines (one row each, the list growing past ten) and
// returns the three totals, added from the values as read, not from the formatted cells.
FeeTotals LoadPFGrid(ui::BillGrid &grid, db::Connection &connection, const QString &admissionNumber);

} // namespace grid
