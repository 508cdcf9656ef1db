/*
 * Fills the statement tab's charge and payment lists from stay lines the caller has already read,
 * and builds the receivable split from the stay's amounts. Each list row goes through addRow,
 * which right-aligns the amount columns. Each fill function returns a total of exactly the rows it
 * listed and widens the columns to their contents.
 */
#include "StatementTab.h"

#include "core/Numbers.h"
#include "core/StayAmounts.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QTreeWidget>

namespace stay {

namespace {

// Adds the item as a top-level row of the list and right-aligns only the columns that are named.
QTreeWidgetItem *addRow(QTreeWidget &list, const QStringList &texts, std::initializer_list<int> rightAligned)
{
    auto *item = new QTreeWidgetItem(&list, texts);
    for (int c : rightAligned)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

ChargeTotals fillChargesSummary(QTreeWidget &list, const core::StayLines &stay)
{
    ChargeTotals totals;
    list.setEnabled(true);
    list.clear();
    // With no charges at all the list is disabled and every total stays zero.
    if (stay.charges.isEmpty()) {
        list.setEnabled(false);
        return totals;
    }
    // Sorting is off while rows are added, and the list is sorted once at the end on column 0.
    list.setSortingEnabled(false);
    for (const core::ChargeRow &row : stay.charges) {
        // A skipped row is left out of the totals too. For example, a row of 1,000 amount, 1,000
        // PHIC and 0 excess adds nothing.
        if (row.excess.isZero())
            continue;
        addRow(list, {row.description, core::regionalAmount(row.amount), core::regionalAmount(row.phic), core::regionalAmount(row.excess)}, {1, 2, 3});
        totals.amount += row.amount;
        totals.phic += row.phic;
        totals.excess += row.excess;
    }
    list.sortItems(0, Qt::AscendingOrder);
    ui::widenColumnsToContents(list);
    return totals;
}

db::Money fillPayments(QTreeWidget &list, const core::StayLines &stay, bool withDate)
{
    db::Money total;
    list.setEnabled(true);
    list.clear();
    // Unlike the charges list, an empty payment list still has its columns widened, and the total
    // returned is zero.
    if (stay.payments.isEmpty())
        list.setEnabled(false);
    for (const core::PaymentRow &payment : stay.payments) {
        QString when;
        if (withDate)
            when = payment.date.metaType() == QMetaType::fromType<QDateTime>() ? core::generalDate(payment.date.toDateTime()) : payment.dateText;
        addRow(list, {payment.refNum, core::regionalAmount(payment.amount), when}, {1});
        total += payment.amount;
    }
    ui::widenColumnsToContents(list);
    return total;
}

std::optional<ReceivableSplit> readReceivableSplit(db::Connection &connection, const QString &idNum,
                                                   const std::function<const core::StayAmounts &()> &stay)
{
    // The rows only decide whether the stay is split; none of their columns are read.
    db::Recordset rs = connection.execute(db::Statement("Billing..sp_PARS_LoadMultipleCompanies ?").arg(idNum));
    if (rs.eof())
        return std::nullopt;
    // What each account owes is the stay's: a company its stored amount and its adjustment.
    const core::StayAmounts &amounts = stay();
    ReceivableSplit split;
    // Slot i copies the account, name and amount of amounts.accounts[i], for all six slots.
    for (size_t slot = 0; slot < split.accounts.size(); ++slot) {
        split.accounts[slot] = amounts.accounts[slot].account;
        split.names[slot] = amounts.accounts[slot].name;
        split.amounts[slot] = amounts.accounts[slot].amount;
    }
    return split;
}

} // namespace stay
