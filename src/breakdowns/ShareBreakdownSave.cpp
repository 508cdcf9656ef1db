/*
 * Turns the share breakdown window's grids and account boxes into a list of statements that save
 * the stay's HMO shares, without running any of them. saveStatements picks a path by kind. A QAV
 * window writes personal lines and then item accounts, and a two-company window clears and
 * rewrites both grids with both accounts. Other windows clear, write hospital lines, an optional
 * multiple-company partition and fee lines, then add either item accounts and a summary or the
 * stored lines no row wrote. Stored lines and accounts are read while the list is built, so they
 * hold the state before any returned clear runs. The written list of line keys ties the grid
 * writers to unshownLineStatements, and the row suffixes recorded by nameOtherAccountsShares are
 * what descriptionOf strips from saved descriptions.
 */
#include "ShareBreakdown.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "grid/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"

#include <QHash>

#include <QLineEdit>

// The statements a save of the share breakdown windows runs, in order, built from the grids and
// the account boxes before the first of them runs.

namespace breakdowns {

using db::Money;

namespace {

// An amount of a box or cell the save reads: the typed reader (shares are checked as they are
// typed, the incremental costs before the save; the window writes the rest).
Money amountOf(const QString &text) { return core::typedAmount(text).value_or(Money()); }

// Gives a space- and case-insensitive line key: " lab " with "x1" and "LAB" with " X1" both give
// "LAB\nX1". The newline keeps "AB"+"C" apart from "A"+"BC".
QString lineKey(const QString &revenue, const QString &item) { return revenue.trimmed().toUpper() + u'\n' + item.trimmed().toUpper(); }

// Arguments 14 to 18 of a group window's line: the second HMO's share as the row holds it, the
// accounts of the line (the primary's chosen by accountOfRow; the second HMO's as the stored line
// names it, or the stay's second HMO for a second share on a line stored first now) and the stay's
// incremental costs.
template <typename Stored>
void keptOfStored(db::Statement &st, const QString &share2, const QString &primaryAccount, const Stored &stored, const QString &revenue,
                  const QString &item)
{
    // A new row, with no stored line, sends an empty second account when its second share is "0".
    // When that share is "250", it sends the stay's stored secondary account. The incremental
    // costs are the stay-wide maxima taken in readStoredGroupShares.
    const auto *line = stored.find(revenue, item);
    st.arg(share2)
        .arg(primaryAccount)
        .arg(line ? line->secondaryAccount : (amountOf(share2).isZero() ? QString() : stored.secondaryAccount))
        .num(stored.primaryInCost)
        .num(stored.secondaryInCost);
}

} // namespace

// A group window's line as stored: what a save keeps of it that the window does not show.
struct ShareBreakdown::StoredShareLine {
    // Null text columns arrive as empty strings and null amounts as zero, from the isnull defaults
    // in the read.
    QString revenue, item, description, drCr, lineGroup, category, primaryAccount, secondaryAccount;
    Money amount, phic, excess, discount, payment;
    Money standingPrimary, standingSecondary;  // its shares as the shares in force give them
};

struct ShareBreakdown::StoredShares {
    QVector<StoredShareLine> lines;  // in the order saved
    QHash<QString, int> byKey;       // revenue code and item, upper case
    // The accounts and incremental costs the stay's lines carry (the same on every line).
    QString primaryAccount, secondaryAccount;
    Money primaryInCost, secondaryInCost;
    // Returns a pointer into lines that stays valid while this StoredShares is alive and
    // unchanged, or null when no line has the key. When two stored lines share a key, byKey holds
    // the later one's index, because insert replaces the earlier entry.
    const StoredShareLine *find(const QString &revenue, const QString &item) const
    {
        const auto it = byKey.constFind(lineKey(revenue, item));
        return it == byKey.cend() ? nullptr : &lines.at(*it);
    }
};

// Reads the group (Detailed = 0) lines in LineID order, with each line's standing shares from the
// shares view. From them it derives the stay-wide accounts and incremental costs.
ShareBreakdown::StoredShares ShareBreakdown::readStoredGroupShares() const
{
    StoredShares stored;
    db::Recordset rs = core::userConnection().execute(
        db::Statement("select RevenueID, ItemID, isnull(Description,'') as Description, isnull(Amount,0) as Amount, isnull(PHIC,0) as PHIC, "
                      "isnull(Excess,0) as Excess, "
                      "isnull(Discount,0) as Discount, isnull(DrCr,'') as DrCr, isnull(LGRP,'') as LGRP, isnull(Payment,0) as Payment, "
                      "isnull(MedicareType,'') as MedicareType, isnull(PrimaryAccount,'') as PrimaryAccount, "
                      "isnull(SecondaryAccount,'') as SecondaryAccount, isnull(PrimaryInCost,0) as PrimaryInCost, "
                      "isnull(SecondaryInCost,0) as SecondaryInCost, LineID "
                      "from Billing..tbBillHMOCharges where IDNum = ? and Detailed = 0 order by LineID")
            .arg(m_admissionNumber));
    // Each line's shares as they stand (within what its department leaves now), by line and slot.
    QHash<QString, Money> standing;
    for (db::Recordset v = core::userConnection().execute(
             db::Statement("select LineID, Slot, Share from Billing..vwBillHMOShares where IDNum = ? and Detailed = 0").arg(m_admissionNumber));
         !v.eof(); v.moveNext())
        standing.insert(v.text(QStringLiteral("LineID")) + u'/' + v.text(QStringLiteral("Slot")), v.money(QStringLiteral("Share")));
    for (; !rs.eof(); rs.moveNext()) {
        StoredShareLine l;
        const QString line = rs.text(QStringLiteral("LineID"));
        // A slot with no row in the view gets a default Money, so the line counts as having no
        // standing share there.
        l.standingPrimary = standing.value(line + QStringLiteral("/1"));
        l.standingSecondary = standing.value(line + QStringLiteral("/2"));
        l.revenue = rs.text(QStringLiteral("RevenueID"));
        l.item = rs.text(QStringLiteral("ItemID"));
        l.description = rs.text(QStringLiteral("Description"));
        l.amount = rs.money(QStringLiteral("Amount"));
        l.phic = rs.money(QStringLiteral("PHIC"));
        l.excess = rs.money(QStringLiteral("Excess"));
        l.discount = rs.money(QStringLiteral("Discount"));
        l.drCr = rs.text(QStringLiteral("DrCr"));
        l.lineGroup = rs.text(QStringLiteral("LGRP"));
        l.payment = rs.money(QStringLiteral("Payment"));
        l.category = rs.text(QStringLiteral("MedicareType"));
        l.primaryAccount = rs.text(QStringLiteral("PrimaryAccount"));
        l.secondaryAccount = rs.text(QStringLiteral("SecondaryAccount"));
        // The stay's accounts are the first non-empty ones in LineID order; later lines never
        // replace them.
        if (stored.primaryAccount.isEmpty())
            stored.primaryAccount = l.primaryAccount;
        if (stored.secondaryAccount.isEmpty())
            stored.secondaryAccount = l.secondaryAccount;
        // Each cost is the largest seen over all lines, so a line holding zero does not lower it.
        stored.primaryInCost = std::max(stored.primaryInCost, rs.money(QStringLiteral("PrimaryInCost")));
        stored.secondaryInCost = std::max(stored.secondaryInCost, rs.money(QStringLiteral("SecondaryInCost")));
        // The index is taken before the append, so it points at this line's place in lines.
        stored.byKey.insert(lineKey(l.revenue, l.item), int(stored.lines.size()));
        stored.lines << l;
    }
    return stored;
}

// Refuses a save while the stay holds positive shares entered by the other kind of window. An item
// window checks the Detailed = 0 shares, and any other window checks the Detailed = 1 shares; a
// QAV window is never refused here.
void ShareBreakdown::refuseOverOtherKindsShares() const
{
    if (isQav())
        return;
    const int other = m_kind == Kind::Item ? 0 : 1;
    db::Recordset rs = core::userConnection().execute(
        db::Statement("select isnull(sum(Share),0) as Shares from Billing..vwBillHMOShares where IDNum = ? and Detailed = ? and Share > 0")
            .arg(m_admissionNumber)
            .num(other));
    // An empty result counts as zero. Only a sum above zero throws, and the Refusal names the
    // amount and the kind of window that entered it.
    const Money shares = rs.eof() ? Money() : rs.money(QStringLiteral("Shares"));
    if (shares <= Money())
        return;
    throw core::Refusal(
        QStringLiteral("This stay's HMO/Comp shares (%1) were entered %2, which this window does not show. Change them in the "
                       "window that entered them; nothing was saved.")
            .arg(core::regionalAmount(shares), other == 0 ? QStringLiteral("by charge group") : QStringLiteral("per item")),
        QString(), ui::Icon::Information);
}

// partition adds the multiple-company statement and the per-fee account updates. Only the plain
// path reads it; the QAV and two-company paths return before it matters.
QVector<db::Statement> ShareBreakdown::saveStatements(bool partition) const
{
    QVector<db::Statement> out;
    if (isQav()) {
        // Read now, before the returned statements rewrite the Detailed = 1 lines, so each row can
        // keep the account stored when the save began.
        const QHash<QString, QString> stored = readStoredItemAccounts();
        qavStatements(out);
        itemAccountStatements(out, stored, typedAccount());
        return out;
    }
    // What the group windows stored, read as the save starts: a line's second HMO and accounts, and
    // the lines no row shows, are kept.
    const StoredShares stored = m_kind == Kind::Item ? StoredShares() : readStoredGroupShares();
    // Collects the key of every line a grid row writes, so unshownLineStatements skips those
    // lines.
    QStringList written;
    const QString typed = typedAccount();
    if (isTwoCompany()) {
        twoCompanyStatements(out, stored, typed, written);
        unshownLineStatements(out, m_admissionNumber, stored, written);
        return out;
    }
    // The item window's lines as stored, for the accounts of the shares it writes back as they were.
    const QHash<QString, QString> storedItems = m_kind == Kind::Item ? readStoredItemAccounts() : QHash<QString, QString>();
    // An item window first clears its per-item lines, and then this path always clears the stay's
    // shares, before any line is written back.
    if (m_kind == Kind::Item)
        out << db::Statement("Billing..sp_BILLING_ClearPxHMO_PerItem ?").arg(m_admissionNumber);
    out << db::Statement("Billing..sp_BILLING_ClearPxHMO ?").arg(m_admissionNumber);
    hospitalLineStatements(out, stored, typed, written);
    if (partition) {
        // Takes 14 placeholders: the stay; the primary and secondary account numbers; four empty
        // strings; the HMO and excess totals; the employee; then primary and secondary HB and
        // primary and secondary PF. The zeros are fixed in the text.
        db::Statement p("Billing..sp_PARS_MultipleCompany ?, ?, ?,?,?,?,?, ?, ?, 0, 0, 0, 0, ?, ?, ?, 0, 0, 0, 0, ?, ?, 0, 0, 0, 0");
        p.arg(m_admissionNumber).arg(txtPrimaryAccountNum->text()).arg(txtAccount->text());
        for (int i = 0; i < 4; ++i)
            p.arg(QString());
        p.num(amountOf(txtHMOAmount->text())).num(amountOf(txtExcess->text()));
        p.arg(core::g().EmployeeCode);
        p.num(amountOf(txtPrimaryHB->text())).num(amountOf(txtSecondaryHB->text()));
        p.num(amountOf(txtPrimaryPF->text())).num(amountOf(txtSecondaryPF->text()));
        out << p;
    }
    feeLineStatements(out, partition, stored, typed, written);
    // Item windows end with the account fix-ups and the summary. Group windows instead write back
    // the stored lines that no row wrote.
    if (m_kind == Kind::Item) {
        itemAccountStatements(out, storedItems, typed);
        out << db::Statement("Billing..sp_BILLING_SaveHMO_Summary ?").arg(m_admissionNumber);
    } else
        unshownLineStatements(out, m_admissionNumber, stored, written);
    return out;
}

// Skips a stored line whose standing shares are both zero, or whose key some grid row wrote. The
// rest go out with their standing shares in place of the shares stored, plus their stored accounts
// and the stay-wide costs. A line stored with a primary share of 500 that now stands at 300 is
// written with 300.
void ShareBreakdown::unshownLineStatements(QVector<db::Statement> &out, const QString &admission, const StoredShares &stored,
                                           const QStringList &written)
{
    // Kept as they stand: a share its department no longer leaves room for is not written back.
    for (const StoredShareLine &l : stored.lines) {
        if ((l.standingPrimary.isZero() && l.standingSecondary.isZero()) || written.contains(lineKey(l.revenue, l.item)))
            continue;
        out << db::Statement("BILLING..sp_BILLING_SaveHMO ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                   .arg(admission).arg(l.revenue).arg(l.item).arg(l.description).arg(fixed2(l.amount)).arg(fixed2(l.phic))
                   .arg(fixed2(l.standingPrimary)).arg(fixed2(l.excess)).arg(fixed2(l.discount)).arg(l.drCr).arg(l.lineGroup)
                   .arg(fixed2(l.payment)).arg(l.category).arg(fixed2(l.standingSecondary)).arg(l.primaryAccount)
                   .arg(l.secondaryAccount).num(stored.primaryInCost).num(stored.secondaryInCost);
    }
}

// Item windows use the 13-argument detailed procedure keyed by item code. Group windows use the
// 18-argument procedure keyed by the item column, with the last five values from keptOfStored.
// Payment goes as "0" for every hospital line.
void ShareBreakdown::hospitalLineStatements(QVector<db::Statement> &out, const StoredShares &stored, const QString &typed,
                                            QStringList &written) const
{
    // A group window's line carries the second HMO's share and the accounts as stored.
    const char *procedure = m_kind == Kind::Item
        ? "BILLING..sp_BILLING_SaveHMO_Detailed  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ?,  ?,  ?,  ?"
        : "BILLING..sp_BILLING_SaveHMO  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ?,  ?,  ?,  ?,  ?,  ?,  ?,  ?,  ?";
    const grid::ctlGrid *g = grdHospCharges;
    auto money = [g](int r, int c) { return fixed2(amountOf(g->GetText(r, c))); };
    // Row 0 is not read. A row without a revenue code is neither written nor recorded in written.
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->GetText(r, m_hc.revenue).trimmed().isEmpty())
            continue;
        // An item window saves the item-name column as it is. Other windows save the description
        // with any other-account suffix stripped, and a group window also removes every ">>" from
        // it.
        QString description = m_kind == Kind::Item ? g->GetText(r, m_hc.itemName) : descriptionOf(true, r);
        if (isGroup())
            description.remove(QStringLiteral(">>"));
        db::Statement st(procedure);
        st.arg(m_admissionNumber)
            .arg(g->GetText(r, m_hc.revenue))
            .arg(g->GetText(r, m_kind == Kind::Item ? m_hc.itemCode : m_hc.item))
            .arg(description)
            .arg(money(r, m_hc.amount))
            .arg(money(r, m_hc.phic))
            .arg(money(r, m_hc.share))
            .arg(money(r, m_hc.excess))
            .arg(money(r, m_hc.discount))
            .arg(g->GetText(r, m_hc.drCr))
            .arg(g->GetText(r, m_hc.lineGroup))
            .arg("0")
            .arg(g->GetText(r, m_hc.category));
        if (m_kind != Kind::Item) {
            // Looked up by the item column, the same one the written key below uses for a non-item
            // window.
            const StoredShareLine *line = stored.find(g->GetText(r, m_hc.revenue), g->GetText(r, m_hc.item));
            keptOfStored(st, money(r, m_hc.share2), accountOfRow(line ? line->primaryAccount : QString(), shareTyped(true, r), typed),
                         stored, g->GetText(r, m_hc.revenue), g->GetText(r, m_hc.item));
        }
        // Recorded under the same item column the row was saved with, which is the item code for
        // an item window.
        written << lineKey(g->GetText(r, m_hc.revenue), g->GetText(r, m_kind == Kind::Item ? m_hc.itemCode : m_hc.item));
        out << st;
    }
}

// A fee row is written only when it has both a revenue code and an amount. An item window sends 12
// arguments; a group window adds an empty category and the five kept values to reach 18.
void ShareBreakdown::feeLineStatements(QVector<db::Statement> &out, bool partition, const StoredShares &stored, const QString &typed,
                                       QStringList &written) const
{
    const char *procedure = m_kind == Kind::Item
        ? "BILLING..sp_BILLING_SaveHMO_Detailed  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ?,  ?,   ?"
        : "BILLING..sp_BILLING_SaveHMO  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ?,  ?,   ?,  ?,  ?,  ?,  ?,  ?,  ?";
    const grid::ctlGrid *g = grdProfFee;
    // Amounts go as two-decimal amounts, as a hospital line's do: a typed "1,000" is 1000.00.
    auto money = [g](int r, int c) { return fixed2(amountOf(g->GetText(r, c))); };
    for (int r = 1; r < g->Rows(); ++r) {
        if (!g->GetText(r, m_fc.revenue).trimmed().isEmpty() && !g->GetText(r, m_fc.amount).trimmed().isEmpty()) {
            db::Statement st(procedure);
            st.arg(m_admissionNumber)
                .arg(g->GetText(r, m_fc.revenue))
                .arg(g->GetText(r, m_fc.item))
                .arg(descriptionOf(false, r))
                .arg(money(r, m_fc.amount))
                .arg(money(r, m_fc.phic))
                .arg(money(r, m_fc.share))
                .arg(money(r, m_fc.excess))
                .arg(money(r, m_fc.discount))
                .arg(g->GetText(r, m_fc.drCr))
                .arg(g->GetText(r, m_fc.lineGroup))
                .arg(money(r, m_fc.payment));
            if (m_kind != Kind::Item) {
                const StoredShareLine *line = stored.find(g->GetText(r, m_fc.revenue), g->GetText(r, m_fc.item));
                // st.arg(QString()) fills the category slot that a hospital line takes from its
                // grid, so the kept values land at arguments 14 to 18 here as well.
                keptOfStored(st.arg(QString()), money(r, m_fc.share2),
                             accountOfRow(line ? line->primaryAccount : QString(), shareTyped(false, r), typed), stored,
                             g->GetText(r, m_fc.revenue), g->GetText(r, m_fc.item));
            }
            written << lineKey(g->GetText(r, m_fc.revenue), g->GetText(r, m_fc.item));
            out << st;
        }
        // This check is separate from the write above. With partition on, each row whose excess
        // parses to a non-zero amount gets an account update naming the secondary and primary
        // account boxes, whether or not the row was written.
        if (partition && !amountOf(g->GetText(r, m_fc.excess)).isZero()) {
            out << db::Statement("Billing..sp_PARS_UpdateAccountProfessionalFees ?, ?, ?, ?, ?, ?")
                       .arg(m_admissionNumber)
                       .arg(g->GetText(r, m_fc.item))
                       .arg(txtAccount->text().trimmed())
                       .arg(txtPrimaryAccountNum->text().trimmed())
                       .num(amountOf(g->GetText(r, m_fc.excess)))
                       .arg(core::g().EmployeeCode);
        }
    }
}

// The window's account wins when the share was typed here or no account is stored. A stored "A1"
// with typed false gives "A1"; a stored blank, or typed true, gives typedAccount. It reads no
// member.
QString ShareBreakdown::accountOfRow(const QString &storedAccount, bool typed, const QString &typedAccount)
{
    return typed || storedAccount.trimmed().isEmpty() ? typedAccount : storedAccount;
}

// Returns the trimmed primary account box, ignored for an HMO computation. When that is empty it
// returns the stay's account number from core::stayAccount, which costs one query, and an empty
// string when the stay has none.
QString ShareBreakdown::typedAccount() const
{
    const QString shown = isHmoComputation() ? QString() : txtPrimaryAccountNum->text().trimmed();
    if (!shown.isEmpty())
        return shown;
    const std::optional<core::StayAccount> stay = core::stayAccount(core::userConnection(), m_admissionNumber);
    return stay ? stay->number.trimmed() : QString();
}

// Maps each Detailed = 1 line's key to its stored primary account, with null read as an empty
// string. A later line with the same key replaces an earlier one.
QHash<QString, QString> ShareBreakdown::readStoredItemAccounts() const
{
    QHash<QString, QString> accounts;
    for (db::Recordset rs = core::userConnection().execute(
             db::Statement("select RevenueID, ItemID, isnull(PrimaryAccount,'') as PrimaryAccount from Billing..tbBillHMOCharges "
                           "where IDNum = ? and Detailed = 1")
                 .arg(m_admissionNumber));
         !rs.eof(); rs.moveNext())
        accounts.insert(lineKey(rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("ItemID"))), rs.text(QStringLiteral("PrimaryAccount")));
    return accounts;
}

// Marks each grid row whose stored share belongs to another primary account by appending " -
// <company>'S SHARE" to its description. The suffix is recorded by row so descriptionOf can remove
// it before a save. Both maps are cleared first, so a QAV window, or one with no account, ends
// with no suffixes recorded.
void ShareBreakdown::nameOtherAccountsShares()
{
    m_hospitalOwner.clear();
    m_feeOwner.clear();
    if (isQav())
        return;
    const QString own = typedAccount();
    if (own.isEmpty())
        return;  // a window of no account: no share is another's
    QHash<QString, QString> owners;  // by line: the company another account's share names
    // Reads item lines for an item-like window and group lines otherwise, keeping only those with
    // a non-zero primary amount and a non-empty account. The company name falls back to the
    // account number when the account has no company row.
    for (db::Recordset rs = core::userConnection().execute(
             db::Statement("select H.RevenueID, H.ItemID, H.PrimaryAccount, isnull(C.Company, H.PrimaryAccount) as Company "
                           "from Billing..tbBillHMOCharges H left join Build_File..tbCoCompany C on C.AccountNum = H.PrimaryAccount "
                           "where H.IDNum = ? and H.Detailed = ? and H.PrimaryAmount <> 0 and isnull(H.PrimaryAccount, '') <> ''")
                 .arg(m_admissionNumber)
                 .num(itemLike() ? 1 : 0));
         !rs.eof(); rs.moveNext())
        if (rs.text(QStringLiteral("PrimaryAccount")).trimmed() != own)
            owners.insert(lineKey(rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("ItemID"))), rs.text(QStringLiteral("Company")).trimmed());
    if (owners.isEmpty())
        return;
    auto name = [&](grid::ctlGrid *g, QHash<int, QString> &named, int revenue, int item, int description, int share) {
        for (int r = 1; r < g->Rows(); ++r) {
            const QString code = g->GetText(r, revenue);
            const auto it = owners.constFind(lineKey(code, g->GetText(r, item)));
            // A row is skipped when it has no revenue code, no other owner, or a share that parses
            // to zero. For owner "X", "LAB FEE" becomes "LAB FEE - X'S SHARE", appended to
            // whatever the cell holds now.
            if (code.trimmed().isEmpty() || it == owners.cend() || amountOf(g->GetText(r, share)).isZero())
                continue;
            const QString suffix = QStringLiteral(" - %1'S SHARE").arg(*it);
            named.insert(r, suffix);
            g->SetText(r, description, g->GetText(r, description) + suffix);
        }
    };
    name(grdHospCharges, m_hospitalOwner, m_hc.revenue, itemLike() ? m_hc.itemCode : m_hc.item, m_hc.description, m_hc.share);
    name(grdProfFee, m_feeOwner, m_fc.revenue, m_fc.item, m_fc.description, m_fc.share);
}

// Removes the recorded suffix only while the cell still ends with it, so a description edited
// after naming is saved as it stands. A row with no recorded suffix returns its cell unchanged.
QString ShareBreakdown::descriptionOf(bool hospital, int row) const
{
    const grid::ctlGrid *g = hospital ? grdHospCharges : grdProfFee;
    QString text = g->GetText(row, hospital ? m_hc.description : m_fc.description);
    const QString suffix = (hospital ? m_hospitalOwner : m_feeOwner).value(row);
    if (!suffix.isEmpty() && text.endsWith(suffix))
        text.chop(suffix.size());
    return text;
}

void ShareBreakdown::itemAccountStatements(QVector<db::Statement> &out, const QHash<QString, QString> &stored, const QString &typed) const
{
    // A share kept as loaded keeps the account it was stored under; every other line of the window
    // is named by the window's account, in one statement.
    auto keep = [&](const grid::ctlGrid *g, bool hospital, int revenue, int item) {
        // Fee rows without an amount are skipped, as the fee writers skip them.
        for (int r = 1; r < g->Rows(); ++r) {
            const QString code = g->GetText(r, revenue);
            if (code.trimmed().isEmpty() || (!hospital && g->GetText(r, m_fc.amount).trimmed().isEmpty()))
                continue;
            // Rows that resolve to the window's account are left to the single fill below. Only
            // rows keeping a different stored account get their own update.
            const QString account = accountOfRow(stored.value(lineKey(code, g->GetText(r, item))), shareTyped(hospital, r), typed);
            if (account == typed)
                continue;
            out << db::Statement("update Billing..tbBillHMOCharges set PrimaryAccount = ? where IDNum = ? and Detailed = 1 "
                                 "and RevenueID = ? and ItemID = ?")
                       .arg(account).arg(m_admissionNumber).arg(code).arg(g->GetText(r, item));
        }
    };
    keep(grdHospCharges, true, m_hc.revenue, m_hc.itemCode);
    keep(grdProfFee, false, m_fc.revenue, m_fc.item);
    // With no window account, nothing is filled. Otherwise every Detailed = 1 line still without
    // an account takes the window's, which leaves the accounts set by the per-row updates
    // untouched.
    if (!typed.isEmpty())
        out << db::Statement("update Billing..tbBillHMOCharges set PrimaryAccount = ? where IDNum = ? and Detailed = 1 "
                             "and isnull(PrimaryAccount,'') = ''")
                   .arg(typed).arg(m_admissionNumber);
}

// Clears the stay's shares, then rewrites every hospital and fee row through the 18-argument
// procedure. Each row carries its second share, its primary account from accountOfRow, the
// secondary account box and both incremental-cost boxes.
void ShareBreakdown::twoCompanyStatements(QVector<db::Statement> &out, const StoredShares &stored, const QString &typed,
                                          QStringList &written) const
{
    out << db::Statement("Billing..sp_BILLING_ClearPxHMO ?").arg(m_admissionNumber);
    const char *sql = "BILLING..sp_BILLING_SaveHMO ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
    // The second account is the one the window shows; the primary's share keeps the account it was
    // stored under unless it is typed here.
    const QString secondary = txtAccount->text().trimmed();
    auto primary = [&](const grid::ctlGrid *g, bool hospital, int r, int revenue, int item) {
        const StoredShareLine *line = stored.find(g->GetText(r, revenue), g->GetText(r, item));
        return accountOfRow(line ? line->primaryAccount : QString(), shareTyped(hospital, r), typed);
    };
    // An unparsed cost box counts as zero, and the same two costs go on every line.
    const Money primaryCost = amountOf(txtPrimaryIncremental->text());
    const Money secondCost = amountOf(txtSecondIncremental->text());
    const grid::ctlGrid *h = grdHospCharges;
    auto hm = [h](int r, int c) { return fixed2(amountOf(h->GetText(r, c))); };
    for (int r = 1; r < h->Rows(); ++r) {
        if (h->GetText(r, m_hc.revenue).trimmed().isEmpty())
            continue;
        QString description = descriptionOf(true, r);
        // ">>" is removed from every two-company hospital description, whatever the window's group
        // flag.
        description.remove(QStringLiteral(">>"));
        out << db::Statement(sql)
                   .arg(m_admissionNumber).arg(h->GetText(r, m_hc.revenue)).arg(h->GetText(r, m_hc.item)).arg(description)
                   .arg(hm(r, m_hc.amount)).arg(hm(r, m_hc.phic)).arg(hm(r, m_hc.share)).arg(hm(r, m_hc.excess))
                   .arg(hm(r, m_hc.discount)).arg(h->GetText(r, m_hc.drCr)).arg(h->GetText(r, m_hc.lineGroup)).arg("0")
                   .arg(h->GetText(r, m_hc.category)).arg(hm(r, m_hc.share2)).arg(primary(h, true, r, m_hc.revenue, m_hc.item)).arg(secondary)
                   .num(primaryCost).num(secondCost);
        written << lineKey(h->GetText(r, m_hc.revenue), h->GetText(r, m_hc.item));
    }
    // Fee amounts go as two-decimal amounts too: a typed "1,500" is 1500.00.
    const grid::ctlGrid *f = grdProfFee;
    auto fm = [f](int r, int c) { return fixed2(amountOf(f->GetText(r, c))); };
    for (int r = 1; r < f->Rows(); ++r) {
        if (f->GetText(r, m_fc.revenue).trimmed().isEmpty() || f->GetText(r, m_fc.amount).trimmed().isEmpty())
            continue;
        // Fee rows send their payment and an empty category, where hospital rows send "0" and the
        // grid's category.
        out << db::Statement(sql)
                   .arg(m_admissionNumber).arg(f->GetText(r, m_fc.revenue)).arg(f->GetText(r, m_fc.item))
                   .arg(descriptionOf(false, r)).arg(fm(r, m_fc.amount)).arg(fm(r, m_fc.phic))
                   .arg(fm(r, m_fc.share)).arg(fm(r, m_fc.excess)).arg(fm(r, m_fc.discount)).arg(f->GetText(r, m_fc.drCr))
                   .arg(f->GetText(r, m_fc.lineGroup)).arg(fm(r, m_fc.payment)).arg(QString()).arg(fm(r, m_fc.share2))
                   .arg(primary(f, false, r, m_fc.revenue, m_fc.item)).arg(secondary).num(primaryCost).num(secondCost);
        written << lineKey(f->GetText(r, m_fc.revenue), f->GetText(r, m_fc.item));
    }
}

// Hospital rows go through the personal detailed procedure, keyed by item code, named by the
// item-name column and with payment "0". Fee rows with both a revenue code and an amount go
// through the detailed HMO procedure.
void ShareBreakdown::qavStatements(QVector<db::Statement> &out) const
{
    const grid::ctlGrid *h = grdHospCharges;
    auto hm = [h](int r, int c) { return fixed2(amountOf(h->GetText(r, c))); };
    for (int r = 1; r < h->Rows(); ++r) {
        if (h->GetText(r, m_hc.revenue).trimmed().isEmpty())
            continue;
        out << db::Statement("BILLING..sp_BILLING_SavePersonal_Detailed ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                   .arg(m_admissionNumber).arg(h->GetText(r, m_hc.revenue)).arg(h->GetText(r, m_hc.itemCode))
                   .arg(h->GetText(r, m_hc.itemName)).arg(hm(r, m_hc.amount)).arg(hm(r, m_hc.phic))
                   .arg(hm(r, m_hc.share)).arg(hm(r, m_hc.excess)).arg(hm(r, m_hc.discount)).arg(h->GetText(r, m_hc.drCr))
                   .arg(h->GetText(r, m_hc.lineGroup)).arg("0").arg(h->GetText(r, m_hc.category));
    }
    // A typed personal share goes as an amount: "1,000" is 1000.00 and "abc" 0.00.
    const grid::ctlGrid *f = grdProfFee;
    auto fm = [f](int r, int c) { return fixed2(amountOf(f->GetText(r, c))); };
    for (int r = 1; r < f->Rows(); ++r) {
        if (f->GetText(r, m_fc.revenue).trimmed().isEmpty() || f->GetText(r, m_fc.amount).trimmed().isEmpty())
            continue;
        // The description is sent as the cell holds it. For a QAV window, nameOtherAccountsShares
        // records no suffix, so there is nothing to strip.
        out << db::Statement("BILLING..sp_BILLING_SaveHMO_Detailed ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                   .arg(m_admissionNumber).arg(f->GetText(r, m_fc.revenue)).arg(f->GetText(r, m_fc.item))
                   .arg(f->GetText(r, m_fc.description)).arg(fm(r, m_fc.amount)).arg(fm(r, m_fc.phic))
                   .arg(fm(r, m_fc.share)).arg(fm(r, m_fc.excess)).arg(fm(r, m_fc.discount)).arg(f->GetText(r, m_fc.drCr))
                   .arg(f->GetText(r, m_fc.lineGroup)).arg(fm(r, m_fc.payment));
    }
}

} // namespace breakdowns
