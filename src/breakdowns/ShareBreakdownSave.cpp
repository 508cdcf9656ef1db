#include "ShareBreakdown.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/ctlGrid.h"
#include "platform/db/Statement.h"

#include <QLineEdit>

// The statements a save of the share breakdown windows runs, in order, built from the grids and
// the account boxes before the first of them runs.

namespace breakdowns {

using db::Money;

namespace {

// An amount of a box or cell the save reads: the typed reader (shares are checked as they are
// typed, the incremental costs before the save; the window writes the rest).
Money amountOf(const QString &text) { return core::typedAmount(text).value_or(Money()); }

} // namespace

QVector<db::Statement> ShareBreakdown::saveStatements(bool partition) const
{
    QVector<db::Statement> out;
    if (isTwoCompany()) {
        twoCompanyStatements(out);
        return out;
    }
    if (isQav()) {
        qavStatements(out);
        return out;
    }
    if (m_kind == Kind::Item)
        out << db::Statement("Billing..sp_BILLING_ClearPxHMO_PerItem ?").arg(m_admissionNumber);
    out << db::Statement("Billing..sp_BILLING_ClearPxHMO ?").arg(m_admissionNumber);
    hospitalLineStatements(out);
    if (partition) {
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
    feeLineStatements(out, partition);
    if (m_kind == Kind::Item)
        out << db::Statement("Billing..sp_BILLING_SaveHMO_Summary ?").arg(m_admissionNumber);
    return out;
}

void ShareBreakdown::hospitalLineStatements(QVector<db::Statement> &out) const
{
    const char *procedure = m_kind == Kind::Item
        ? "BILLING..sp_BILLING_SaveHMO_Detailed  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ?,  ?,  ?,  ?"
        : "BILLING..sp_BILLING_SaveHMO  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ?,  ?,  ?,  ?";
    const grid::ctlGrid *g = grdHospCharges;
    auto money = [g](int r, int c) { return fixed2(amountOf(g->GetText(r, c))); };
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->GetText(r, m_hc.revenue).trimmed().isEmpty())
            continue;
        QString description = m_kind == Kind::Item ? g->GetText(r, m_hc.itemName) : g->GetText(r, m_hc.description);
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
        out << st;
    }
}

void ShareBreakdown::feeLineStatements(QVector<db::Statement> &out, bool partition) const
{
    const char *procedure = m_kind == Kind::Item
        ? "BILLING..sp_BILLING_SaveHMO_Detailed  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ?,  ?,   ?"
        : "BILLING..sp_BILLING_SaveHMO  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ? ,  ?,  ?,   ?";
    const grid::ctlGrid *g = grdProfFee;
    // Amounts go as two-decimal amounts, as a hospital line's do: a typed "1,000" is 1000.00.
    auto money = [g](int r, int c) { return fixed2(amountOf(g->GetText(r, c))); };
    for (int r = 1; r < g->Rows(); ++r) {
        if (!g->GetText(r, m_fc.revenue).trimmed().isEmpty() && !g->GetText(r, m_fc.amount).trimmed().isEmpty()) {
            db::Statement st(procedure);
            st.arg(m_admissionNumber)
                .arg(g->GetText(r, m_fc.revenue))
                .arg(g->GetText(r, m_fc.item))
                .arg(g->GetText(r, m_fc.description))
                .arg(money(r, m_fc.amount))
                .arg(money(r, m_fc.phic))
                .arg(money(r, m_fc.share))
                .arg(money(r, m_fc.excess))
                .arg(money(r, m_fc.discount))
                .arg(g->GetText(r, m_fc.drCr))
                .arg(g->GetText(r, m_fc.lineGroup))
                .arg(money(r, m_fc.payment));
            out << st;
        }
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

void ShareBreakdown::twoCompanyStatements(QVector<db::Statement> &out) const
{
    out << db::Statement("Billing..sp_BILLING_ClearPxHMO ?").arg(m_admissionNumber);
    const char *sql = "BILLING..sp_BILLING_SaveHMO ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?";
    const QString primary = txtPrimaryAccountNum->text().trimmed();
    const QString secondary = txtAccount->text().trimmed();
    const Money primaryCost = amountOf(txtPrimaryIncremental->text());
    const Money secondCost = amountOf(txtSecondIncremental->text());
    const grid::ctlGrid *h = grdHospCharges;
    auto hm = [h](int r, int c) { return fixed2(amountOf(h->GetText(r, c))); };
    for (int r = 1; r < h->Rows(); ++r) {
        if (h->GetText(r, m_hc.revenue).trimmed().isEmpty())
            continue;
        QString description = h->GetText(r, m_hc.description);
        description.remove(QStringLiteral(">>"));
        out << db::Statement(sql)
                   .arg(m_admissionNumber).arg(h->GetText(r, m_hc.revenue)).arg(h->GetText(r, m_hc.item)).arg(description)
                   .arg(hm(r, m_hc.amount)).arg(hm(r, m_hc.phic)).arg(hm(r, m_hc.share)).arg(hm(r, m_hc.excess))
                   .arg(hm(r, m_hc.discount)).arg(h->GetText(r, m_hc.drCr)).arg(h->GetText(r, m_hc.lineGroup)).arg("0")
                   .arg(h->GetText(r, m_hc.category)).arg(hm(r, m_hc.share2)).arg(primary).arg(secondary)
                   .num(primaryCost).num(secondCost);
    }
    // Fee amounts go as two-decimal amounts too: a typed "1,500" is 1500.00.
    const grid::ctlGrid *f = grdProfFee;
    auto fm = [f](int r, int c) { return fixed2(amountOf(f->GetText(r, c))); };
    for (int r = 1; r < f->Rows(); ++r) {
        if (f->GetText(r, m_fc.revenue).trimmed().isEmpty() || f->GetText(r, m_fc.amount).trimmed().isEmpty())
            continue;
        out << db::Statement(sql)
                   .arg(m_admissionNumber).arg(f->GetText(r, m_fc.revenue)).arg(f->GetText(r, m_fc.item))
                   .arg(f->GetText(r, m_fc.description)).arg(fm(r, m_fc.amount)).arg(fm(r, m_fc.phic))
                   .arg(fm(r, m_fc.share)).arg(fm(r, m_fc.excess)).arg(fm(r, m_fc.discount)).arg(f->GetText(r, m_fc.drCr))
                   .arg(f->GetText(r, m_fc.lineGroup)).arg(fm(r, m_fc.payment)).arg(QString()).arg(fm(r, m_fc.share2))
                   .arg(primary).arg(secondary).num(primaryCost).num(secondCost);
    }
}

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
        out << db::Statement("BILLING..sp_BILLING_SaveHMO_Detailed ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                   .arg(m_admissionNumber).arg(f->GetText(r, m_fc.revenue)).arg(f->GetText(r, m_fc.item))
                   .arg(f->GetText(r, m_fc.description)).arg(fm(r, m_fc.amount)).arg(fm(r, m_fc.phic))
                   .arg(fm(r, m_fc.share)).arg(fm(r, m_fc.excess)).arg(fm(r, m_fc.discount)).arg(f->GetText(r, m_fc.drCr))
                   .arg(f->GetText(r, m_fc.lineGroup)).arg(fm(r, m_fc.payment));
    }
}

} // namespace breakdowns
