#include "StatementTab.h"

#include "core/Numbers.h"
#include "core/StayAmounts.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QTreeWidget>

namespace stay {

namespace {

QTreeWidgetItem *addRow(QTreeWidget &list, const QStringList &texts, std::initializer_list<int> rightAligned)
{
    auto *item = new QTreeWidgetItem(&list, texts);
    for (int c : rightAligned)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

ChargeTotals fillChargesSummary(QTreeWidget &list, db::Connection &connection, const QString &idNum)
{
    ChargeTotals totals;
    list.setEnabled(true);
    db::Recordset rs = connection.execute(db::Statement("Billing..sp_BILLING_LoadCharges ?").arg(idNum.trimmed()));
    list.clear();
    if (rs.eof()) {
        list.setEnabled(false);
        return totals;
    }
    list.setSortingEnabled(false);
    for (; !rs.eof(); rs.moveNext()) {
        const db::Money excess = rs.money(QStringLiteral("Excess"));
        if (excess.isZero())
            continue;
        const db::Money amount = rs.money(QStringLiteral("Amount"));
        const db::Money phic = rs.money(QStringLiteral("PHIC"));
        addRow(list, {rs.text(QStringLiteral("Description")), core::regionalAmount(amount), core::regionalAmount(phic), core::regionalAmount(excess)}, {1, 2, 3});
        totals.amount += amount;
        totals.phic += phic;
        totals.excess += excess;
    }
    list.sortItems(0, Qt::AscendingOrder);
    ui::widenColumnsToContents(list);
    return totals;
}

db::Money fillPayments(QTreeWidget &list, db::Connection &connection, const QString &idNum, bool withDate)
{
    db::Money total;
    list.setEnabled(true);
    db::Recordset rs = connection.execute(db::Statement("Billing..sp_BILLING_LoadPayments ?").arg(idNum.trimmed()));
    list.clear();
    if (rs.eof())
        list.setEnabled(false);
    for (; !rs.eof(); rs.moveNext()) {
        const db::Money amount = rs.money(QStringLiteral("Amount"));
        QString when;
        if (withDate) {
            const QVariant v = rs.value(QStringLiteral("TransDate"));
            when = v.metaType() == QMetaType::fromType<QDateTime>() ? core::generalDate(v.toDateTime()) : rs.text(QStringLiteral("TransDate"));
        }
        addRow(list, {rs.text(QStringLiteral("Description")), core::regionalAmount(amount), when}, {1});
        total += amount;
    }
    return total;
}

std::optional<ReceivableSplit> readReceivableSplit(db::Connection &connection, const QString &idNum,
                                                   const std::function<const core::StayAmounts &()> &stay)
{
    db::Recordset rs = connection.execute(db::Statement("Billing..sp_PARS_LoadMultipleCompanies ?").arg(idNum));
    if (rs.eof())
        return std::nullopt;
    // What each account owes is the stay's: a company its stored amount and its adjustment.
    const core::StayAmounts &amounts = stay();
    ReceivableSplit split;
    for (size_t slot = 0; slot < split.accounts.size(); ++slot) {
        split.accounts[slot] = amounts.accounts[slot].account;
        split.names[slot] = amounts.accounts[slot].name;
        split.amounts[slot] = amounts.accounts[slot].amount;
    }
    return split;
}

} // namespace stay
