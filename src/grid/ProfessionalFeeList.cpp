/*
 * Lays out and fills the professional-fee list on a bill grid. InitPFGrid runs first and sets the
 * heading row, ten numbered rows and the one editable column. LoadPFGrid then writes one row per
 * fee line the billing procedure returns for the admission, from row 1 down, and sums the three
 * money columns as it reads them.
 */
#include "ProfessionalFeeList.h"

#include "core/Numbers.h"
#include "platform/db/Connection.h"
#include "platform/ui/BillGrid.h"
#include "platform/ui/Hourglass.h"

namespace grid {

namespace {

// Every money cell uses this one pattern: thousands grouped, always two decimals.
QString amountText(db::Money m) { return core::formatNumber(m, QStringLiteral("#,##0.00")); }

} // namespace

void InitPFGrid(ui::BillGrid &grid)
{
    // Both tables are indexed by column and match setCols(6); column 5, zero wide, holds the
    // ItemID that LoadPFGrid writes.
    static const int widths[] = {275, 2600, 1120, 1100, 1100, 0};
    static const char *headers[] = {"", "Desciption", "Amount", "PHIC", "Excess", ""};
    grid.setCols(6);
    grid.setRows(11);
    grid.Clear();
    for (int c = 0; c < 6; ++c) {
        grid.setColWidth(c, widths[c]);
        grid.setTextMatrix(0, c, QString::fromLatin1(headers[c]));
        grid.setColEditable(c, c == 2);
    }
    for (int r = 1; r <= 10; ++r)
        grid.setTextMatrix(r, 0, QString::number(r));
    grid.setColDisplayCode(0, 1);
    for (int c : {2, 3, 4})
        grid.setColDisplayCode(c, 2);
    grid.setColEntryCode(2, 2);
}

FeeTotals LoadPFGrid(ui::BillGrid &grid, db::Connection &connection, const QString &admissionNumber)
{
    ui::Hourglass busy;
    FeeTotals totals;
    int row = 1;
    db::Recordset rs = connection.execute(db::Statement("Billing..sp_BILLING_LoadPF ?").arg(admissionNumber.trimmed()));
    for (; !rs.eof(); rs.moveNext()) {
        // Each record appends a row at the end while its texts go to `row`, counting from 1, so
        // three fee lines fill rows 1–3 and the grid grows to 14 rows.
        grid.AddItem(QString());
        const db::Money a = rs.money(QStringLiteral("Amount"));
        const db::Money p = rs.money(QStringLiteral("PHIC"));
        const db::Money x = rs.money(QStringLiteral("Excess"));
        grid.setTextMatrix(row, 1, rs.text(QStringLiteral("Description")));
        grid.setTextMatrix(row, 2, amountText(a));
        grid.setTextMatrix(row, 3, amountText(p));
        grid.setTextMatrix(row, 4, amountText(x));
        grid.setTextMatrix(row, 5, rs.text(QStringLiteral("ItemID")));
        totals.amount += a;
        totals.phic += p;
        totals.excess += x;
        ++row;
    }
    return totals;
}

} // namespace grid
