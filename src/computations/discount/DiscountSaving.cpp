// Saving a computed discount (detail rows and ledger lines) and printing the discount form.
#include "frmDiscountComputation.h"

#include "computations/WindowSupport.h"
#include "core/BillState.h"
#include "core/DiscountKinds.h"
#include "core/Globals.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/reportengine/Report.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <exception>

namespace computations {

namespace {

// Amounts go to postLine as plain text, without thousands grouping.
QString plain(db::Money amount) { return amount.toPlainString(); }

// An empty name is used when no user is signed in.
QString employeeName()
{
    const auto *user = core::g().CurrentUser;
    return user ? user->employeename() : QString();
}

} // namespace

void frmDiscountComputation::connectSaving()
{
    // Each handler is connected so that it runs inside ui::guard, the same wrapper used around the
    // printing in cmdPrintDiscount_Click.
    auto on = [this](auto *sender, auto signal, void (frmDiscountComputation::*handler)()) {
        connect(sender, signal, this, [this, handler] { ui::guard([this, handler] { (this->*handler)(); }); });
    };
    on(m_grid, &ui::FlexGrid::Click, &frmDiscountComputation::grdSeniorDiscount_Click);
    on(m_cmdSave, &QPushButton::clicked, &frmDiscountComputation::cmdSaveDiscount_Click);
    on(m_cmdPrint, &QPushButton::clicked, &frmDiscountComputation::cmdPrintDiscount_Click);
    on(m_cmdReprint, &QPushButton::clicked, &frmDiscountComputation::cmdReprintDiscount_Click);
}

// ---- the earlier discount of a kind ------------------------------------------------------------

void frmDiscountComputation::LoadComputedDiscounts(const QString &kind)
{
    // The Refnum of the earlier save is kept in the Tag of m_txtTotalSenior.
    db::Recordset rs = connection().execute(db::Statement("Billing..sp_Billing_SearchComputedDiscount ?, ?").arg(m_idNum).arg(kind));
    if (rs.eof()) {
        // Nothing saved for this kind: no earlier kind's amount is left to reverse under it.
        m_cmdReprint->setEnabled(false);
        m_txtTotalSenior->setText(QStringLiteral("0.00"));
        m_txtTotalSenior->setProperty("Tag", QString());
        return;
    }
    const db::Money amount = db::Money::fromVariant(rs.value(QStringLiteral("Amount")));
    m_txtTotalSenior->setProperty("Tag", rs.text(QStringLiteral("Refnum")));
    m_txtTotalSenior->setText(core::formatNumber(amount, QStringLiteral("#,##0.00")));
    // Reprint is enabled only for a positive saved amount. A zero or negative amount leaves the
    // button as it was.
    if (amount > db::Money())
        m_cmdReprint->setEnabled(true);
}

// ---- saving ------------------------------------------------------------------------------------

core::DiscountPoster frmDiscountComputation::poster() const
{
    // Each call builds a fresh poster from the window's current stay, room and employee. The
    // patient kind is "I" for in-patient and "O" otherwise.
    return {isInPatient() ? QStringLiteral("I") : QStringLiteral("O"), m_idNum, m_hospNum, employeeCode(), m_roomNo};
}

void frmDiscountComputation::postLine(db::Connection &c, const QString &refNum, const QString &revenue, const QString &item,
                                      const QString &quantity, const QString &amount, const QString &drCr)
{
    poster().post(c, refNum, revenue, item, quantity, amount, drCr);
}

// Replaces the kind's detail rows, one per line whose Discount cell is neither empty nor "0.00".
// In per-item mode, a single per-revenue summary follows the loop.
void frmDiscountComputation::SaveDiscountDetails(db::Connection &c)
{
    const Values &v = values();
    // Without a kind there is nothing of it to replace (an empty kind would name every kind).
    if (!v.DiscountKind.isEmpty())
        c.execute(db::Statement("Billing..sp_BILLING_DeleteExistingDiscountDetails ?, ?").arg(m_idNum).arg(v.DiscountKind));
    const bool perItem = m_chkPerItem->isChecked();
    for (int r = 1; r < m_grid->Rows(); ++r) {
        const QString revenue = m_grid->TextMatrix(r, kRevenue).trimmed();
        const QString department = m_grid->TextMatrix(r, kDepartment).trimmed();
        const QString discount = m_grid->TextMatrix(r, kDiscount);
        const db::Money gross = core::ToCurrency(m_grid->TextMatrix(r, kGross));
        const db::Money amount = core::ToCurrency(discount);
        // A line without a department text is not saved as a detail row, although a doctor row can
        // still be posted below.
        if (!department.isEmpty() && !discount.trimmed().isEmpty() && discount.trimmed() != QLatin1String("0.00")) {
            // Revenue-level rows carry amounts as numbers, while per-item rows pass the grid's
            // text as it stands.
            if (!perItem)
                c.execute(db::Statement("BILLING..sp_BILLING_SaveDiscountDetails_New ?, ?, ?, ?, ?, ?, ?, ?, ?, ?")
                              .arg(m_idNum)
                              .arg(v.DiscountKind)
                              .arg(department)
                              .num(amount)
                              .num(gross)
                              .arg(v.DiscountRefNum)
                              .num(core::ToCurrency(m_grid->TextMatrix(r, kPhilHealth)))
                              .arg(revenue)
                              .arg(m_account)
                              .arg(v.DiscountSubType));
            else
                c.execute(db::Statement("Billing..sp_Billing_SaveDiscountedItems ?, ?, ?, ?, ?, ?")
                              .arg(m_idNum)
                              .arg(revenue)
                              .arg(m_grid->TextMatrix(r, kItem))
                              .arg(m_grid->TextMatrix(r, kGross))
                              .arg(discount)
                              .arg(m_grid->TextMatrix(r, kLocation)));
        }
        // Every doctor row with a non-zero discount posts an "FD" line for that doctor under the
        // new reference.
        if (revenue == QLatin1String("MD") && !amount.isZero())
            postLine(c, v.DiscountRefNum, QStringLiteral("FD"), m_grid->TextMatrix(r, kItem), QStringLiteral("1"), discount, QStringLiteral("P"));
    }
    if (perItem)
        c.execute(db::Statement("Billing..sp_Billing_SaveDiscountPerRevenue ?, ?, ?, ?")
                      .arg(m_idNum)
                      .arg(v.DiscountRefNum)
                      .arg(v.DiscountKind)
                      .arg(m_account));
}

void frmDiscountComputation::SaveDiscountCharges(db::Connection &c)
{
    Values &v = values();
    // Every save of the kind still standing on the stay goes back whole under its own reference.
    // Looked up here, so that a save never leaves an earlier one beside it, whatever the window shows.
    m_tookBack = poster().reverseStandingSaves(c, v.DiscountKind) > 0;
    // VAT lines are posted only for a senior kind with the VAT box checked.
    if (core::isSeniorKind(v.DiscountKind) && m_chkVat->isChecked()) {
        // The VAT lines carry the discount's reference, so that a later save finds them.
        auto vat = [&](const char *revenue, db::Money amount) {
            if (!amount.isZero())
                postLine(c, v.DiscountRefNum, QString::fromLatin1(revenue), QString(), QStringLiteral("1"), plain(amount), QStringLiteral("C"));
        };
        // The VAT of each doctor's fee goes back to that fee, the doctor as item; the hospital lines'
        // goes on "VT" (in the PHIC-PNF mode each split box's on its own line). A line's VAT is
        // exempted only with its discount.
        if (core::g().ActivatePHICPNF == 1) {
            auto amount = [](QLineEdit *box) { return core::ToCurrency(box->text()); };
            // Each revenue code here is also the line name the rows were listed under in
            // ComputeDiscount. For example, m_txtPNFVT feeds line "95".
            const std::pair<const char *, QLineEdit *> boxes[] = {
                {"95", m_txtPNFVT}, {"96", m_txtNONPNFVT}, {"97", m_txtARSPVT}, {"1A", m_txtCSVat}, {"98", m_txtPHSupplies}};
            for (const auto &[revenue, box] : boxes)
                vat(revenue, vatOfDiscountedRows(QString::fromLatin1(revenue), amount(box)));
        }
        // The hospital VAT is summed from the listed rows, not read from m_txtVat.
        db::Money hospitalVat;
        for (const RowVat &row : m_rowVat)
            if (row.line == QLatin1String("VT"))
                hospitalVat += row.vat;
        vat("VT", vatOfDiscountedRows(QStringLiteral("VT"), hospitalVat));
        for (const auto &[doctor, vatOfFee] : m_feeVat) {
            const db::Money exempted = vatOfDiscountedRows(QStringLiteral("MD ") + doctor, vatOfFee);
            if (!exempted.isZero())
                postLine(c, v.DiscountRefNum, QStringLiteral("VT"), doctor, QStringLiteral("1"), plain(exempted), QStringLiteral("C"));
        }
    }
    // The kind's own line carries the whole discount less the doctors' shares, which were already
    // posted as "FD". With 1,000.00 in total and 200.00 for doctors, 800.00 is posted.
    v.TotalDiscount = core::ToCurrency(m_txtDiscount->text()) - core::ToCurrency(m_txtProfDiscount->text());
    // Kind "CF" with a senior-citizen ID is posted even when its amount is zero.
    if ((v.DiscountKind == QLatin1String("CF") && !m_txtSeniorCitizenID->text().isEmpty()) || !v.TotalDiscount.isZero())
        postLine(c, v.DiscountRefNum, v.DiscountKind, QString(), QStringLiteral("1"), plain(v.TotalDiscount), QStringLiteral("C"));
}

db::Money frmDiscountComputation::vatOfDiscountedRows(const QString &line, db::Money box) const
{
    for (const RowVat &row : m_rowVat)
        if (row.line == line)
            box -= row.vat - core::VatExemption::withDiscount(row.vat, core::ToCurrency(m_grid->TextMatrix(row.row, kDiscount)));
    return std::max(box, db::Money());
}

// Reads TotalDiscount as SaveDiscountCharges left it, which is the non-doctor part, so a save made
// only of doctor shares still counts as saved.
bool frmDiscountComputation::discountSaved() const
{
    if (!values().TotalDiscount.isZero())
        return true;
    // A doctor's share of the discount is saved too.
    for (int r = 1; r < m_grid->Rows(); ++r)
        if (m_grid->TextMatrix(r, kRevenue).trimmed() == QLatin1String("MD") && !core::ToCurrency(m_grid->TextMatrix(r, kDiscount)).isZero())
            return true;
    return false;
}

bool frmDiscountComputation::saveDiscount()
{
    Values &v = values();
    // A failed save puts back the reference from before, so a reference drawn inside a rolled-back
    // transaction is not kept.
    const QString previousRef = v.DiscountRefNum;
    // A senior citizen's and a PWD's discount never both: the one saved is reversed first.
    if (const QString other = core::standingOtherSeniorKind(connection(), m_idNum, v.DiscountKind); !other.isEmpty()) {
        ui::restoreDefaultPointer();
        core::refuseSecondSeniorKind(other);
        return false;
    }
    try {
        db::Connection &c = connection();
        core::inTransaction(c, [&] {
            core::RequireRight(c, core::Save::Discount);
            // The bill may have been closed at another station since the window opened.
            core::refuseBilledStay(c, m_idNum);
            // Nor is a discount worked from an account's rates saved under another account.
            poster().refuseChangedAccount(c, v.DiscountKind, m_account);
            // The new reference is "D" followed by the next control number. It is drawn inside the
            // transaction, before any row that carries it is written.
            v.DiscountRefNum = QStringLiteral("D") + core::plainNumber(core::TakeControlNumber(c));
            SaveDiscountDetails(c);
            SaveDiscountCharges(c);
            poster().followEstimate(c);
            poster().recordBasis(c, v.DiscountKind, v.DiscountRefNum);
        });
    } catch (const core::Refusal &refusal) {
        v.DiscountRefNum = previousRef;
        ui::restoreDefaultPointer();
        refusal.show();
        return false;
    } catch (const std::exception &e) {
        v.DiscountRefNum = previousRef;
        ui::restoreDefaultPointer();
        ui::msgBox(describe(e), ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
    return true;
}

void frmDiscountComputation::afterSave()
{
    // Resets the window for a new computation: the first discount entry is selected, the combo is
    // enabled again and the rate frame is hidden.
    ui::restoreDefaultPointer();
    if (m_cmbDiscount->count() > 0)
        m_cmbDiscount->setCurrentIndex(0);
    m_cmbDiscount->setEnabled(true);
    m_fmeRate->hide();
    InitializeDiscountGrid();
    ResetDiscountComputation();
}

void frmDiscountComputation::cmdSaveDiscount_Click()
{
    {
        // The hourglass ends with this block, so the result message is shown with the normal
        // pointer.
        ui::Hourglass busy;
        if (!saveDiscount())
            return;
    }
    if (discountSaved())
        ui::msgBox(QStringLiteral("Discount Successfully Saved!"), ui::Icon::Information);
    else
        core::tellNoDiscountSaved(m_tookBack);
    afterSave();
}

void frmDiscountComputation::cmdPrintDiscount_Click()
{
    ui::Hourglass busy;
    if (!saveDiscount())
        return;
    const Values &v = values();
    if (discountSaved()) {
        ui::msgBox(QStringLiteral("Discount Successfully Saved!"), ui::Icon::Information);
        // The report takes the stay, the kind, the signed-in employee's name and the discount's
        // name.
        const QVariantList parameters{m_idNum, v.DiscountKind, employeeName(), v.DiscountName};
        // The save stands whatever the printing does.
        ui::guard([&] {
            OpenMainReportDB(core::g().ReportsPath + QStringLiteral("\\DiscountForm.rpt"), QStringLiteral("BILLING"), parameters);
            reports::ShowReport(false, QStringLiteral("Discount Form"), false, true);
        });
    } else {
        core::tellNoDiscountSaved(m_tookBack);
    }
    // The pointer is restored before the window is reset.
    busy.restore();
    afterSave();
}

void frmDiscountComputation::cmdReprintDiscount_Click()
{
    const QString entry = m_cmbDiscount->currentText();
    // The kind is taken from the first two characters of the selected entry and the name from the
    // fifth character on, both in upper case. An entry of four characters or fewer gives an empty
    // name.
    const QVariantList parameters{m_idNum, entry.left(2).toUpper(), employeeName(), entry.size() > 4 ? entry.mid(4).toUpper() : QString()};
    OpenMainReportDB(core::g().ReportsPath + QStringLiteral("\\DiscountForm.rpt"), QStringLiteral("BILLING"), parameters);
    reports::ShowReport(false, QStringLiteral("Discount Form"), false, true);
}

void frmDiscountComputation::OpenMainReportDB(const QString &strReportFileName, const QString &strDatabaseName,
                                              const QVariantList &strParameters)
{
    // The report runs on the open connection, whose tables are Billing's: no logon is handed over.
    Q_UNUSED(strDatabaseName);
    reports::OpenReport(strReportFileName, strParameters);
    // The report's hospital texts are set to the company name and an empty second text.
    core::g().CurrentReport->setHospitalTexts(core::g().Company, QString());
}

} // namespace computations
