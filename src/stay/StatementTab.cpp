#include "StatementTab.h"

#include "core/Numbers.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QTreeWidget>

namespace inpatient {

namespace {

QString money(db::Money m) { return core::formatNumber(m, QStringLiteral("#,##0.00")); }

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
        addRow(list, {rs.text(QStringLiteral("Description")), money(amount), money(phic), money(excess)}, {1, 2, 3});
        totals.amount += amount;
        totals.phic += phic;
        totals.excess += excess;
    }
    list.sortItems(0, Qt::AscendingOrder);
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
        addRow(list, {rs.text(QStringLiteral("Description")), money(amount), when}, {1});
        total += amount;
    }
    return total;
}

std::optional<ReceivableSplit> readReceivableSplit(db::Connection &connection, const QString &idNum)
{
    db::Recordset rs = connection.execute(db::Statement("Billing..sp_PARS_LoadMultipleCompanies ?").arg(idNum));
    if (rs.eof())
        return std::nullopt;
    ReceivableSplit split;
    for (int n = 1; n <= 5; ++n) {
        const int slot = companySlot(n);
        split.accounts[slot] = rs.text(QStringLiteral("Account%1").arg(n));
        split.names[slot] = rs.text(QStringLiteral("Account%1Company").arg(n));
        split.amounts[slot] = rs.money(QStringLiteral("Account%1Amount").arg(n));
    }
    split.accounts[3] = rs.text(QStringLiteral("PrimaryAccount"));
    split.names[3] = rs.text(QStringLiteral("PrimaryAccountCompany"));
    db::Recordset adjustment = connection.execute(db::Statement("Billing..sp_Pars_LoadMultipleAdjustment ?").arg(idNum));
    if (!adjustment.eof()) {
        std::array<db::Money, 6> added{};
        for (int n = 1; n <= 5; ++n)
            added[companySlot(n)] = adjustment.money(QStringLiteral("Amount%1").arg(n));
        added[3] = adjustment.money(QStringLiteral("PrimaryAmount"));
        split.adjustments = added;
    }
    return split;
}

} // namespace inpatient
