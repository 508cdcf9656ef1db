// The discount of each charge line and its adjustment by hand.
#include "frmDiscountComputation.h"

#include "computations/WindowSupport.h"
#include "core/DiscountKinds.h"
#include "core/Rights.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace computations {

namespace {

// Grid cells show a plain two-place amount, so 1234.5 reads "1234.50".
QString cell(db::Money amount) { return core::formatNumber(amount, QStringLiteral("0.00")); }
// The total boxes group thousands, so 1234.5 reads "1,234.50".
QString total(db::Money amount) { return core::formatNumber(amount, QStringLiteral("#,##0.00")); }

// One row of the discount-rate table: a revenue code, its percent as a whole number (20 for 20 %),
// and "Y" when the line's discount is worked after PhilHealth is taken off.
struct RateRow {
    QString revenue;
    double percent = 0;
    QString netPHIC;
};

} // namespace

// Rebuilds the totals, VAT lists and grid rows from the database; `rate` is the fraction used for
// any revenue code that has no row in the rate table.
void frmDiscountComputation::ComputeDiscount(const QString &kind, double rate)
{
    Values &v = values();
    const auto &g = core::g();
    const QString &client = g.ClientName;
    // All four totals start again at zero, and both VAT lists are emptied, so running the
    // computation twice never adds to earlier amounts.
    v.TotalDiscount = v.TotalCharges = v.TotalProfDiscount = v.TotalPHIC = db::Money();
    m_feeVat.clear();
    m_rowVat.clear();
    // The pharmacy's VAT by box; the other lines' VAT is exempted on the ledger without a box.
    // The split codes' VAT (the PHIC-PNF mode's own lines), and every other hospital department's,
    // which goes on the one "VT" line.
    db::Money vatCS, vatPH, vat92, vat93, vat94, vatHospital;

    // The rate table, read once; the first row of a revenue code is the one that counts.
    std::vector<RateRow> rates;
    {
        // The empty third argument is passed as it stands.
        db::Recordset rs = connection().execute(
            db::Statement("BILLING..sp_Billing_LoadDiscountRates ?, ?, ?, ?").arg(kind).arg(m_account).arg("").arg(m_idNum));
        for (; !rs.eof(); rs.moveNext())
            rates.push_back({rs.value(0).toString(), rs.value(1).toDouble(),
                             rs.value(2).toString()});
    }

    // In per-item mode, the item rows are written under a right-gated transaction before the
    // per-item listing reads them back.
    const bool perItem = m_chkPerItem->isChecked();
    if (perItem)
        core::inGatedTransaction(connection(), core::Save::Discount, [&] {
            connection().execute(db::Statement("Billing..Billing_InsertSeniorDiscount ?, ?, ?").arg(m_idNum).arg("").arg(kind));
        });
    // Per-item mode comes first; otherwise the PHIC-PNF setting picks between the two
    // revenue-level listings.
    const char *listing = perItem                      ? "Billing..spBilling_SearchItemsForDiscount_PerItem ?, ?, ?"
                          : g.ActivatePHICPNF == 1 ? "Billing..spBilling_SearchItemsForDiscount_PHICPNF ?, ?, ?"
                                                   : "Billing..spBilling_SearchItemsForDiscount ?, ?, ?";
    db::Recordset rs = connection().execute(db::Statement(listing).arg(m_idNum).arg("").arg(kind));
    const bool seniorKind = core::isSeniorKind(kind);
    const bool withVat = seniorKind && m_chkVat->isChecked();
    // The exemption is built only when VAT is to be exempted, and it is read only under `withVat`.
    std::optional<core::VatExemption> exemption;
    if (withVat)
        exemption.emplace(connection(), m_idNum);
    auto money = [&rs](const char *field) { return db::Money::fromVariant(rs.value(QString::fromLatin1(field))); };

    // Grid row 0 is not a line: each record adds one row and fills row r, which starts at 1.
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r) {
        m_grid->setRows(m_grid->Rows() + 1);
        const QString revenue = rs.text(QStringLiteral("RevenueID"));
        m_grid->setTextMatrix(r, kRevenue, revenue);

        // A revenue code without a rate row keeps the passed rate and NetPHIC "N". With a table
        // percent of 20, lineRate is 0.20 and the Rate column shows "20.0000".
        double lineRate = rate;
        QString netPHIC = QStringLiteral("N");
        for (const RateRow &row : rates)
            if (row.revenue == revenue) {
                lineRate = row.percent * 0.01;
                netPHIC = row.netPHIC;
                break;
            }
        // For kind "CF" the NetPHIC column always shows "N", whatever the table says.
        m_grid->setTextMatrix(r, kNetPHIC, kind == QLatin1String("CF") ? QStringLiteral("N") : netPHIC);
        m_grid->setTextMatrix(r, kRate, core::formatNumber(lineRate * 100, QStringLiteral("0.0000")));
        const bool reportLine = rs.text(QStringLiteral("ReportItem")) == QLatin1String("Y");
        const QString description = rs.text(QStringLiteral("Description"));
        // Report lines are indented four spaces in the Department column.
        m_grid->setTextMatrix(r, kDepartment, reportLine ? QStringLiteral("    ") + description : description);
        const db::Money charges = money("Charges");
        const db::Money phic = money("PHIC");
        m_grid->setTextMatrix(r, kGross, cell(charges));

        // Every VATable line whose discount base had its VAT taken out has that VAT exempted: a
        // doctor's fee the VAT line charged on it (kept apart, it is credited to the doctor's fee).
        if (withVat) {
            // The line's VAT defaults to the hospital "VT" line. Doctor rows get a line of their
            // own, keyed by the doctor's ItemID, so their VAT never reaches vatHospital.
            const db::Money lineVat = exemption->ofLine(revenue, money("ComputedVat"));
            QString line = QStringLiteral("VT");
            if (revenue == QLatin1String("MD")) {
                if (!lineVat.isZero())
                    m_feeVat.append({rs.text(QStringLiteral("ItemID")), lineVat});
                line = QStringLiteral("MD ") + rs.text(QStringLiteral("ItemID"));
            } else if (g.ActivatePHICPNF == 1) {
                // Each split code's VAT goes on its own line.
                const std::pair<const char *, std::pair<db::Money *, const char *>> split[] = {
                    {"CS", {&vatCS, "1A"}}, {"PH", {&vatPH, "95"}}, {"92", {&vat92, "97"}}, {"93", {&vat93, "96"}}, {"94", {&vat94, "98"}}};
                // For example, a "PH" row's VAT adds to vatPH and is listed under line "95". A
                // code that is not in the table stays on "VT".
                for (const auto &[code, target] : split)
                    if (revenue == QLatin1String(code)) {
                        *target.first += lineVat;
                        line = QString::fromLatin1(target.second);
                    }
            }
            if (line == QLatin1String("VT"))
                vatHospital += lineVat;
            // m_rowVat keeps the grid row with its line, so the save can later weigh each row's
            // VAT against the discount shown in that row.
            if (!lineVat.isZero())
                m_rowVat.append({r, line, lineVat});
        }

        m_grid->setTextMatrix(r, kPhilHealth, cell(phic));
        m_grid->setTextMatrix(r, kReportItem, rs.text(QStringLiteral("ReportItem")));
        m_grid->setTextMatrix(r, kReportOrder, rs.text(QStringLiteral("ReportOrder")));
        if (perItem) {
            m_grid->setTextMatrix(r, kItem, rs.text(QStringLiteral("ItemID")));
            m_grid->setTextMatrix(r, kLocation, rs.text(QStringLiteral("LocationID")));
        } else {
            m_grid->setTextMatrix(r, kItem, revenue == QLatin1String("MD") ? rs.text(QStringLiteral("ItemID")) : QString());
            m_grid->setTextMatrix(r, kLocation, QString());
        }
        // The ward-rate column is filled only for client "QAV", whose discount base is that ward
        // rate instead of the charges.
        if (client == QLatin1String("QAV"))
            m_grid->setTextMatrix(r, kWardRate, rs.text(QStringLiteral("WardRate")));

        const db::Money base = client == QLatin1String("QAV") ? money("WardRate") : charges;
        // The first matching case decides. Senior kinds take the listing's SeniorDiscount rounded
        // half-even to centavos. Non-report lines get zero. For "KEPO" the discount is capped at
        // charges less PhilHealth: with 1,000.00 charges and 950.00 PhilHealth it is never above
        // 50.00, and it is zero when the two are equal.
        db::Money d;
        if (seniorKind)
            d = money("SeniorDiscount").rounded(2, db::Rounding::HalfEven);
        else if (client == QLatin1String("TNV") && revenue == QLatin1String("LB") && kind == QLatin1String("GD"))
            d = money("GSISDiscount");
        else if (!reportLine)
            d = db::Money();
        else if (client == QLatin1String("KEPO"))
            d = (charges - phic).isZero() ? db::Money() : std::min(core::discountOf(charges, lineRate), charges - phic);
        else if (netPHIC != QLatin1String("Y"))
            d = core::discountOf(base, lineRate);
        else
            d = core::discountOf(base - phic, lineRate);

        // A non-report line shows an empty Discount cell, but its d is still added to the totals
        // below.
        m_grid->setTextMatrix(r, kDiscount, reportLine ? cell(d) : QString());
        // Charges are totalled only over report lines, while PhilHealth is totalled over every
        // line.
        if (reportLine)
            v.TotalCharges += charges;
        v.TotalPHIC += phic;
        // The grand total is the whole discount, the doctors' fees' with it (the professional-fee
        // box), as it is saved: the main line and the doctors' shares.
        v.TotalDiscount += d;
        if (revenue == QLatin1String("MD"))
            v.TotalProfDiscount += d;
    }

    m_txtCharges->setText(total(v.TotalCharges));
    m_txtPHIC->setText(total(v.TotalPHIC));
    m_txtDiscount->setText(total(v.TotalDiscount));
    m_txtProfDiscount->setText(total(v.TotalProfDiscount));
    // In PHIC-PNF mode the VAT box sums the split lines and the hospital line but leaves out "CS",
    // which has its own box. Outside that mode, all non-doctor VAT is in vatHospital.
    const bool pnf = g.ActivatePHICPNF == 1;
    // The VAT box shows every department's VAT the save exempts (the central supply's has a box of its
    // own in the PHIC-PNF mode).
    m_txtVat->setText(total(pnf ? vatPH + vat92 + vat93 + vat94 + vatHospital : vatHospital));
    m_txtCSVat->setText(total(pnf ? vatCS : db::Money()));
    m_txtPNFVT->setText(total(pnf ? vatPH : db::Money()));
    m_txtNONPNFVT->setText(total(pnf ? vat93 : db::Money()));
    m_txtARSPVT->setText(total(pnf ? vat92 : db::Money()));
    m_txtPHSupplies->setText(total(pnf ? vat94 : db::Money()));
}

// ---- adjusting by hand -------------------------------------------------------------------------

void frmDiscountComputation::grdSeniorDiscount_Click()
{
    // Only the PhilHealth or Discount cell of a report line opens the editor. Any other click
    // resets the editor to 0.00 and hides it.
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (row < 1 || m_grid->TextMatrix(row, kReportItem) != QLatin1String("Y") || (col != kPhilHealth && col != kDiscount)) {
        m_txtEntry->setText(QStringLiteral("0.00"));
        m_txtEntry->setProperty("Tag", QStringLiteral("0.00"));
        m_txtEntry->hide();
        return;
    }
    m_txtEntry->setText(m_grid->TextMatrix(row, col));
    // The Tag keeps the value from before editing. It is restored when an entry is refused, and it
    // is taken back out of the totals when an entry is committed.
    m_txtEntry->setProperty("Tag", m_txtEntry->text());
    const QRect area = m_grid->cellRect(row, col);
    m_txtEntry->setGeometry(QRect(m_grid->mapTo(this, area.topLeft()), area.size()));
    m_txtEntry->show();
    m_txtEntry->raise();
    // Pending events are handled before the text is selected and focused in the editor that was
    // just placed.
    QApplication::processEvents();
    m_txtEntry->selectAll();
    m_txtEntry->setFocus();
}

void frmDiscountComputation::txtEntry_Enter()
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (col != kDiscount && col != kPhilHealth)
        return;
    // Only a number is taken (it goes into the saved rows).
    if (!core::typedAmount(m_txtEntry->text())) {
        ui::msgBox(QStringLiteral("Please enter a valid amount."), ui::Icon::Critical, QStringLiteral("Message"));
        // A non-number puts back the value from before editing and keeps the editor open on the
        // same cell.
        m_txtEntry->setText(m_txtEntry->property("Tag").toString());
        m_txtEntry->setFocus();
        return;
    }
    if (col == kDiscount)
        commitDiscount(row);
    else
        commitPhilHealth(row);
}

// Replaces a line's discount and shifts the totals by the difference. With a total of 500.00, a
// Tag of 100.00 and 80.00 typed, the Discount box becomes 480.00.
void frmDiscountComputation::commitDiscount(int row)
{
    const db::Money typed = core::ToCurrency(m_txtEntry->text());
    const db::Money tag = core::ToCurrency(m_txtEntry->property("Tag").toString());
    // A discount above the row's gross is refused, and the cell and totals stay as they were.
    if (typed > core::ToCurrency(m_grid->TextMatrix(row, kGross))) {
        ui::msgBox(QStringLiteral("Discount cannot be greater than total charges."), ui::Icon::Critical, QStringLiteral("Message"));
        m_txtEntry->setText(m_txtEntry->property("Tag").toString());
        m_txtEntry->setFocus();
        return;
    }
    m_grid->setTextMatrix(row, kDiscount, cell(typed));
    m_txtDiscount->setText(cell(core::ToCurrency(m_txtDiscount->text()) - tag + typed));
    // A doctor row's change also moves the professional-fee box by the same difference.
    if (m_grid->TextMatrix(row, kRevenue) == QLatin1String("MD"))
        m_txtProfDiscount->setText(cell(core::ToCurrency(m_txtProfDiscount->text()) - tag + typed));
    moveOn(row);
}

// Replaces a line's PhilHealth share after three checks: not above gross, not negative, and the
// running breakdown not above the deduction in m_txtPHIC.
void frmDiscountComputation::commitPhilHealth(int row)
{
    const db::Money entry = core::ToCurrency(m_txtEntry->text());
    auto refuse = [this](const char *text) {
        ui::msgBox(QString::fromLatin1(text), ui::Icon::Critical, QStringLiteral("Information"));
        m_txtEntry->setText(m_txtEntry->property("Tag").toString());
        // The editor may already be hidden, so focus goes back to it only when it is visible.
        if (m_txtEntry->isVisible())
            m_txtEntry->setFocus();
    };
    if (entry > core::ToCurrency(m_grid->TextMatrix(row, kGross))) {
        refuse("PhilHealth Amount should not be greater than total charges.");
        return;
    }
    if (entry.isNegative()) {
        refuse("Negative Amount is not allowed.");
        return;
    }
    // The Tag of m_txtPHIC holds the running sum of the line shares. With a sum of 300.00, a cell
    // Tag of 100.00 and 150.00 typed, the new sum is 350.00, and it is refused if the box reads
    // 320.00.
    const db::Money sum = core::ToCurrency(m_txtPHIC->property("Tag").toString()) - core::ToCurrency(m_txtEntry->property("Tag").toString()) + entry;
    if (sum > core::ToCurrency(m_txtPHIC->text())) {
        refuse("PHIC Breakdown cannot be greater than actual PHIC Deduction.");
        return;
    }
    m_txtPHIC->setProperty("Tag", sum.toPlainString());
    m_grid->setTextMatrix(row, kPhilHealth, cell(entry));
    // A senior citizen's or PWD's discount is worked on the VAT-exclusive price and PhilHealth is
    // deducted after it: the line keeps its discount.
    if (core::isSeniorKind(values().DiscountKind)) {
        moveOn(row);
        return;
    }
    // interim is the total discount without this line's discount, so the recomputed line amount
    // can be added back to it.
    const db::Money interim = core::ToCurrency(m_txtDiscount->text()) - core::ToCurrency(m_grid->TextMatrix(row, kDiscount));
    const QString rateText = m_grid->TextMatrix(row, kRate);
    // A Rate cell that is not numeric gives a rate of zero. "20.0000" gives 0.20.
    const double lineRate = core::IsNumeric(rateText) ? core::ToDouble(rateText) * 0.01 : 0;
    const db::Money gross = core::ToCurrency(m_grid->TextMatrix(row, kGross));
    // With NetPHIC "Y", 1,000.00 gross and 400.00 PhilHealth, the discount is worked on 600.00.
    const db::Money base = m_grid->TextMatrix(row, kNetPHIC) == QLatin1String("Y") ? gross - entry : gross;
    // Rounded as every discount is: an exact half to the even centavo.
    const db::Money discount = core::discountOf(base, lineRate);
    m_grid->setTextMatrix(row, kDiscount, cell(discount));
    m_txtDiscount->setText(cell(discount + interim));
    moveOn(row);
}

// After a commit, the editor moves down to the same column of the next row, but only from a report
// line that is not the last row. Re-running the click handler hides the editor again if the next
// row is not editable.
void frmDiscountComputation::moveOn(int row)
{
    m_txtEntry->setText(QStringLiteral("0.00"));
    m_txtEntry->setProperty("Tag", QStringLiteral("0.00"));
    if (m_grid->TextMatrix(row, kReportItem) == QLatin1String("Y") && row < m_grid->Rows() - 1) {
        m_grid->setRowCol(row + 1, m_grid->Col());
        grdSeniorDiscount_Click();
        if (m_txtEntry->isVisible())
            m_txtEntry->setFocus();
        return;
    }
    m_txtEntry->hide();
}

void frmDiscountComputation::RecomputeDiscountTotals(double rate)
{
    // The new rate is stored even when nothing is recomputed.
    values().DiscountRate = rate;
    // The senior-citizen and PWD rate is the law's 20 %, on the VAT-exclusive price.
    if (m_grid->Rows() == 2 || core::isSeniorKind(values().DiscountKind))
        return;
    // Each report line is reworked on its gross less its PhilHealth at the new rate. The Discount
    // box is replaced one line at a time, each step removing that line's old amount first.
    for (int r = 1; r < m_grid->Rows(); ++r) {
        // Non-report lines have their Discount cell emptied.
        if (m_grid->TextMatrix(r, kReportItem).trimmed() != QLatin1String("Y")) {
            m_grid->setTextMatrix(r, kDiscount, QString());
            continue;
        }
        const db::Money without = core::ToCurrency(m_txtDiscount->text()) - core::ToCurrency(m_grid->TextMatrix(r, kDiscount));
        const db::Money base = core::ToCurrency(m_grid->TextMatrix(r, kGross)) - core::ToCurrency(m_grid->TextMatrix(r, kPhilHealth));
        const db::Money discount = core::discountOf(base, rate);
        m_grid->setTextMatrix(r, kDiscount, cell(discount));
        m_txtDiscount->setText(cell(discount + without));
    }
}

} // namespace computations
