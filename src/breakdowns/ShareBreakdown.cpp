/*
 * ShareBreakdown is a single dialog class behind several windows, and its Kind, fixed at
 * construction, picks the grid layouts and which loads and totals run. On first show, Form_Load
 * reads the bill after its deductions, fills the professional-fee and hospital-charge grids from
 * stored procedures, records each department's room (what it leaves for shares) from
 * fn_ShareRooms, and reads any stored split between the primary and a second account. A share
 * typed into a cell goes through validateShare; the after-validate handlers then recompute the
 * affected excess cells and the totals boxes. The option buttons close or save: a save checks
 * typed amounts and department rooms, asks its questions, then runs the rights check and the save
 * statements in one transaction. The subclasses only name the window, except frmSOABreakDown,
 * which adds estimated PhilHealth loading.
 */
#include "ShareBreakdown.h"

#include "accounts/StayRecords.h"
#include "core/BillState.h"
#include "core/Rights.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "core/Lookups.h"
#include "core/Transaction.h"
#include "grid/ctlGrid.h"
#include "lookup/clsSearch.h"
#include "platform/companions/Companions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "core/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/LeaveCheck.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>

namespace breakdowns {

using core::regionalAmount;
using core::ToCurrency;
using db::Money;

namespace {

// Background of the category header rows, set by MarkGroupRows.
constexpr quint32 kHeaderColour = 0xFFFF00;  // &HFFFF00: cyan

// Grows a grid so that row r exists.
void ensureRow(grid::ctlGrid *g, int r)
{
    // Only one row is added, so callers must step at most one row past the end between calls; the
    // loaders advance r by one per record, or two when a group opens, calling this after each
    // step.
    if (r >= g->Rows())
        g->setRows(g->Rows() + 1);
}

struct ColumnSpec {
    const char *caption;
    int width;
};

void setColumns(grid::ctlGrid *g, const QVector<ColumnSpec> &cols)
{
    // Row 0 receives the captions; columns of width 0 carry codes the window keeps but does not
    // show.
    g->setCols(cols.size());
    for (int c = 0; c < cols.size(); ++c) {
        g->SetColWidth(c, cols[c].width);
        g->SetText(0, c, QString::fromUtf8(cols[c].caption));
    }
}

} // namespace

// Kind picks the layouts before buildLayout runs: TwoCompany has its own, Item and Qav share the
// item layouts, every other kind uses the group ones.
ShareBreakdown::ShareBreakdown(Kind kind, QWidget *parent)
    : QDialog(parent),
      m_kind(kind),
      m_hc(kind == Kind::TwoCompany ? twoCompanyHospitalColumns()
           : (kind == Kind::Item || kind == Kind::Qav) ? itemHospitalColumns() : groupHospitalColumns()),
      m_fc(kind == Kind::TwoCompany ? twoCompanyFeeColumns()
           : (kind == Kind::Item || kind == Kind::Qav) ? itemFeeColumns() : groupFeeColumns())
{
    buildLayout();
    // A share typed and entered is taken with the first Enter.
    grdHospCharges->setFirstValidationPending(false);
    grdProfFee->setFirstValidationPending(false);
    connect(grdHospCharges, &grid::ctlGrid::EnterCell, this, &ShareBreakdown::hospEnterCell);
    connect(grdHospCharges, &grid::ctlGrid::AfterValidate, this, &ShareBreakdown::hospAfterValidate);
    connect(grdProfFee, &grid::ctlGrid::AfterValidate, this, &ShareBreakdown::feeAfterValidate);
    // Setting cancel in validateShare refuses the typed text and keeps the cell entry open.
    connect(grdHospCharges, &grid::ctlGrid::ValidateEntry, this, [this](bool &cancel) { validateShare(true, cancel); });
    connect(grdProfFee, &grid::ctlGrid::ValidateEntry, this, [this](bool &cancel) { validateShare(false, cancel); });
    connect(chkMultipleCompany, &QCheckBox::clicked, this, [this] { chkMultipleCompany_Click(); });
    for (int i = 0; i < optOptions.size(); ++i)
        connect(optOptions.at(i), &QRadioButton::clicked, this, [this, i] { optOptions_Click(i); });
    connect(cmdBuild, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdBuild_Click(); }); });
    // The second account is validated whenever the focus moves from its box to another control of
    // the window.
    ui::onLeave(txtAccount, [this] { txtAccount_Validate(); });
    // Only the two-company window has incremental-cost boxes wired; each change refills the total
    // box and recomputes the totals.
    if (isTwoCompany()) {
        connect(txtPrimaryIncremental, &QLineEdit::textChanged, this, [this] { incrementalChanged(); });
        connect(txtSecondIncremental, &QLineEdit::textChanged, this, [this] { incrementalChanged(); });
    }
}

void ShareBreakdown::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The load runs once per dialog; showing it again keeps the grids and any typed shares.
    if (m_loaded)
        return;
    m_loaded = true;
    if (!Form_Load())
        QTimer::singleShot(0, this, [this] {
            m_cancelChosen = true;
            reject();
        });
    else
        QTimer::singleShot(0, this, [this] { ui::guard([this] { core::tellBilledOnOpen(m_admissionNumber); }); });
}

bool ShareBreakdown::Form_Load()
{
    try {
        // These kinds only load the grids; they read no stored split and no bill after deductions.
        if (isHmoComputation() || isQav()) {
            Refresh_Data();
            m_estimated = false;
            return true;
        }
        if (isTwoCompany()) {
            // Grids first, then the stored second account and incremental costs, then the totals
            // again, since the incremental costs feed the total excess.
            Refresh_Data();
            loadSecondaryAccount();
            ComputeTotal();
            return true;
        }
        if (!isGroup())
            m_split = StoredSplit();
        auto *billing = core::g().BillingClass;
        // The DbError is caught below, so the window reports it and closes instead of opening half
        // loaded.
        if (!billing)
            throw db::DbError(QStringLiteral("The billing component is not available."));
        // The bill boxes must hold their values before Refresh_Data, because ComputeTotal inside
        // it reads txtHospitalBill and txtProfFee.
        const AfterDeductions after = billAfterDeductions();
        txtHospitalBill->setText(after.hospitalBill.toPlainString());
        txtProfFee->setText(after.fees.toPlainString());
        Refresh_Data();
        // A fresh split is filled from the master row if one exists; without one the fresh values
        // stay, NewPartition included.
        m_split = StoredSplit();
        readStoredSplit();
        if (!isGroup())
            m_estimated = false;
        // In the group window, a zero computed HMO total gives way to the stored primary figures
        // when a stored primary amount exists, and the checkbox is enabled again.
        if (isGroup() && ToCurrency(txtHMOAmount->text()).isZero() && !m_split.PrimaryAmount.isZero()) {
            chkMultipleCompany->setEnabled(true);
            txtHMOAmount->setText(m_split.PrimaryAmount.toPlainString());
            txtPrimaryHB->setText(m_split.HospitalBillPrimary.toPlainString());
            txtPrimaryPF->setText(m_split.ProfFeePrimary.toPlainString());
        }
        // A stored second account replaces the computed secondary boxes with the stored amounts
        // and is validated, which also fills the company name.
        if (!m_split.Account1.isEmpty()) {
            txtSecondaryHB->setText(regionalAmount(m_split.HospBill1));
            txtSecondaryPF->setText(regionalAmount(m_split.ProfFee1));
            txtExcess->setText(regionalAmount(m_split.Account1Amount));
            txtAccount->setText(m_split.Account1);
            txtAccount_Validate();
        }
        return true;
    } catch (const std::exception &e) {
        // A DbError reports its own description; any other exception shows what().
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        ui::msgBox(dbError ? dbError->description() : QString::fromUtf8(e.what()), ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
}

void ShareBreakdown::readStoredSplit()
{
    db::Connection &c = core::userConnection();
    // The group window also reads how the primary amount divides between hospital bill and fees;
    // the other kinds read only the second account's figures.
    const char *sql = isGroup()
        ? "select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as Account1, "
          "isnull(Account1Amount,0) as Account1Amount, isnull(HospBillPrimary,0) as HospitalBillPrimary, "
          "isnull(HospBill1,0) as HospBill1, isnull(ProfFeePrimary,0) as ProfFeePrimary, isnull(ProfFee1,0) as ProfFee1 "
          "From Billing..tbParsMultipleCompanyMaster Where IDNum = ?"
        : "select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as Account1, "
          "isnull(Account1Amount,0) as Account1Amount, isnull(HospBill1,0) as HospBill1, isnull(ProfFee1,0) as ProfFee1 "
          "From Billing..tbParsMultipleCompanyMaster Where IDNum = ?";
    db::Recordset rs = c.execute(db::Statement(sql).arg(m_admissionNumber));
    // With no stored row the checkbox stays as it was and NewPartition keeps its fresh value.
    if (rs.eof())
        return;
    m_split.PrimaryAmount = rs.money(QStringLiteral("PrimaryAmount"));
    m_split.Account1 = rs.text(QStringLiteral("Account1"));
    m_split.Account1Amount = rs.money(QStringLiteral("Account1Amount"));
    m_split.HospBill1 = rs.money(QStringLiteral("HospBill1"));
    m_split.ProfFee1 = rs.money(QStringLiteral("ProfFee1"));
    if (isGroup()) {
        m_split.HospitalBillPrimary = rs.money(QStringLiteral("HospitalBillPrimary"));
        m_split.ProfFeePrimary = rs.money(QStringLiteral("ProfFeePrimary"));
    }
    // setChecked does not emit clicked, so the handler runs by hand to enable the secondary frame
    // and prefill its boxes.
    chkMultipleCompany->setChecked(true);
    chkMultipleCompany_Click();
    // The split is now a stored one, so save skips the "multiple companies" and "directly
    // partition" questions.
    m_split.NewPartition = false;
}

void ShareBreakdown::Refresh_Data()
{
    if (!isHmoComputation()) {
        txtPrimaryAccountNum->setText(m_accountNum);
        txtPrimaryAccountName->setText(m_accountName);
    }
    // The order matters: grids are cleared, columns set, fees and then hospital charges loaded
    // (the latter fills the department rooms), header subtotals computed from those rooms, totals
    // worked, and only then the snapshots taken.
    clearGrids();
    InitGrids();
    LoadProfFeeGrid();
    LoadHospitalChargeGrid();
    if (groupLike())
        MarkGroupRows();
    if (isQav())
        ComputeTotalPersonal();
    else if (!isHmoComputation())
        ComputeTotal();
    nameOtherAccountsShares();
    // The snapshots are what the window loaded: sharesTyped compares texts, shareTyped compares
    // amounts row by row.
    m_loadedShares = shareTexts();
    m_loadedHospitalShares.clear();
    for (int r = 0; r < grdHospCharges->Rows(); ++r)
        m_loadedHospitalShares << ToCurrency(grdHospCharges->GetText(r, m_hc.share));
    m_loadedFeeShares.clear();
    for (int r = 0; r < grdProfFee->Rows(); ++r)
        m_loadedFeeShares << ToCurrency(grdProfFee->GetText(r, m_fc.share));
}

bool ShareBreakdown::shareTyped(bool hospital, int row) const
{
    const grid::ctlGrid *g = hospital ? grdHospCharges : grdProfFee;
    const QVector<Money> &loaded = hospital ? m_loadedHospitalShares : m_loadedFeeShares;
    const Money now = core::typedAmount(g->GetText(row, hospital ? m_hc.share : m_fc.share)).value_or(Money());
    // A row past the snapshot counts as typed; a text that is not an amount counts as 0, so "abc"
    // on a row loaded at 0.00 counts as unchanged.
    return row >= loaded.size() || now != loaded.at(row);
}

QStringList ShareBreakdown::shareTexts() const
{
    QStringList texts;
    // Each row's second share follows its primary share, so the list can be compared only with one
    // built under the same layout.
    auto add = [&texts](const grid::ctlGrid *g, int share, int share2) {
        for (int r = 1; r < g->Rows(); ++r) {
            texts << g->GetText(r, share);
            if (share2 >= 0)
                texts << g->GetText(r, share2);
        }
    };
    add(grdHospCharges, m_hc.share, m_hc.share2);
    add(grdProfFee, m_fc.share, m_fc.share2);
    return texts;
}

bool ShareBreakdown::sharesTyped() const
{
    for (const grid::ctlGrid *g : {grdHospCharges, grdProfFee}) {
        const auto *entry = g->findChild<QLineEdit *>(QStringLiteral("txtEntry"));
        // An open cell editor whose text differs from its cell holds typing not yet in the grid,
        // and so not yet in shareTexts.
        if (entry && entry->isVisible() && entry->text() != g->GetText(g->Row(), g->Col()))
            return true;
    }
    // Before the load has run nothing counts as typed.
    return m_loaded && shareTexts() != m_loadedShares;
}

void ShareBreakdown::reject()
{
    // m_cancelChosen is used once and cleared, so the next close asks again.
    const bool asked = !m_cancelChosen && sharesTyped();
    m_cancelChosen = false;
    if (asked
        // No is the default: Enter keeps the typed shares.
        && ui::msgBox(QStringLiteral("The shares you typed are not saved. Close the window without saving them?"),
                      ui::Buttons::YesNo, ui::Icon::Question, QString(), 2)
            != ui::Answer::Yes)
        return;
    QDialog::reject();
}

// A reload starts from the captions: no line of an earlier load stays behind to be saved.
void ShareBreakdown::clearGrids()
{
    // One row keeps only the captions.
    for (grid::ctlGrid *g : {grdHospCharges, grdProfFee})
        g->setRows(1);
    // loadHospitalRooms skips codes already in these maps, so they must be emptied for the new
    // read to refill them.
    m_hospitalRoom.clear();
    m_hospitalDiscount.clear();
}

void ShareBreakdown::InitGrids()
{
    if (isTwoCompany()) {
        setColumns(grdHospCharges, {{"", 0}, {"Description", 2800}, {"Amount", 1500}, {"Discount", 1300},
                                    {"PHIC", 1300}, {"Primary HMO", 1400}, {"Secondary HMO", 1700}, {"Excess", 1500},
                                    {"", 0}, {"", 0}, {"", 0}, {"", 0}});
        setColumns(grdProfFee, {{"", 0}, {"Description", 2800}, {"Amount", 1300}, {"Payment", 1300},
                                {"Discount", 1200}, {"PHIC", 1200}, {"Primary HMO", 1200}, {"Secondary HMO", 1700},
                                {"Excess", 1300}, {"", 0}, {"", 0}, {"", 0}});
    } else if (groupLike()) {
        // The HMO computation window captions the PhilHealth column "SSS/GSIS".
        const char *phic = isHmoComputation() ? "SSS/GSIS" : "PHIC";
        // The last column, hidden, holds the second HMO's share.
        setColumns(grdHospCharges, {{"", 0}, {"Description", 2800}, {"Amount", 1500}, {"Discount", 1500},
                                    {phic, 1500}, {"HMO/Comp", 1500}, {"Excess", 1500}, {"", 0}, {"", 0},
                                    {"", 0}, {"", 0}, {"", 0}});
        setColumns(grdProfFee, {{"", 0}, {"Description", 2800}, {"Amount", 1300}, {"Payment", 1300},
                                {"Discount", 1200}, {phic, 1200}, {"HMO/Comp", 1200}, {"Excess", 1300}, {"", 0},
                                {"", 0}, {"", 0}, {"", 0}});
    } else {
        // The Qav window captions the share column "PERSONAL".
        const char *share = isQav() ? "PERSONAL" : "HMO/Comp";
        setColumns(grdHospCharges, {{"", 0}, {"Department", 2000}, {"ItemID", 1000}, {"Item Name", 4000},
                                    {"Amount", 1500}, {"Discount", 1000}, {"PHIC", 1000}, {share, 1500},
                                    {"Excess", 1500}, {"", 0}, {"", 0}, {"", 0}, {"", 0}});
        setColumns(grdProfFee, {{"", 0}, {"Description", 4800}, {"DocID", 0}, {"Doc. Name", 0}, {"Amount", 1500},
                                {"Payment", 1500}, {"Discount", 1500}, {"PHIC", 1200}, {share, 1500},
                                {"Excess", 1500}, {"", 0}, {"", 0}, {"", 0}});
    }
    // The two-company window compares with the patient's hospital number, the group window with its
    // HospNum (which its openers leave empty).
    const QString hospNum = isTwoCompany() ? m_hospNumber : lockingHospNum();
    // For example a group window opened with an empty account number, or with the patient's own
    // number as the account, locks every column including the share, and the checkbox is disabled.
    const bool noAccount = (isGroup() || isTwoCompany()) && (m_accountNum.isEmpty() || m_accountNum == hospNum);

    grdHospCharges->SetColumnFilter(m_hc.share, grid::ctlGrid::FilterSignedNumber);
    if (m_hc.share2 >= 0)
        grdHospCharges->SetColumnFilter(m_hc.share2, grid::ctlGrid::FilterSignedNumber);
    // Column 0 is left as the grid has it; every other column is locked except the primary share,
    // which noAccount locks too; the second share stays locked here until txtAccount_Validate
    // opens it in the two-company window.
    for (int c = 1; c < m_hc.count; ++c)
        grdHospCharges->SetColumnLock(c, c != m_hc.share || noAccount);

    // Unlike the hospital share, the fee share column takes any text; validateShare still refuses
    // text that is not an amount.
    grdProfFee->SetColumnFilter(m_fc.share, grid::ctlGrid::FilterNone);
    for (int c = 1; c < m_fc.count; ++c)
        grdProfFee->SetColumnLock(c, c != m_fc.share || noAccount);
    if (noAccount)
        chkMultipleCompany->setEnabled(false);
}

void ShareBreakdown::LoadProfFeeGrid()
{
    db::Connection &c = core::userConnection();
    // The grouped windows and the item windows read fees through different procedures.
    const char *sql = groupLike() ? "Billing..sp_BILLING_LoadProfessionalFees ?"
                                  : "Billing..sp_BILLING_LoadProfessionalFees_PerItem ?";
    db::Recordset rs = c.execute(db::Statement(sql).arg(m_admissionNumber));
    int r = 0;
    for (; !rs.eof(); rs.moveNext()) {
        ++r;
        ensureRow(grdProfFee, r);
        const Money amount = rs.money(QStringLiteral("Amount"));
        const Money payment = rs.money(QStringLiteral("Payment"));
        const Money discount = rs.money(QStringLiteral("Discount"));
        const Money phic = rs.money(QStringLiteral("PHIC"));
        const Money hmo = rs.money(QStringLiteral("hmo"));
        // hmo2 is read only where the layout has the column, so the procedures for the other
        // layouts need not return it.
        const Money hmo2 = m_fc.share2 >= 0 ? rs.money(QStringLiteral("hmo2")) : Money();
        if (m_fc.share2 >= 0)
            grdProfFee->SetText(r, m_fc.share2, fixed2(hmo2));
        grdProfFee->SetText(r, m_fc.revenue, rs.text(QStringLiteral("RevenueID")));
        grdProfFee->SetText(r, m_fc.description, rs.text(QStringLiteral("Description")));
        grdProfFee->SetText(r, m_fc.amount, fixed2(amount));
        grdProfFee->SetText(r, m_fc.payment, fixed2(payment));
        grdProfFee->SetText(r, m_fc.discount, fixed2(discount));
        grdProfFee->SetText(r, m_fc.phic, fixed2(phic));
        grdProfFee->SetText(r, m_fc.share, fixed2(hmo));
        // For example amount 5000, PHIC 1000, hmo 2000, hmo2 0, discount 500 and payment 0 leave
        // 1500.
        grdProfFee->SetText(r, m_fc.excess, fixed2(amount - phic - hmo - hmo2 - discount - payment));
        grdProfFee->SetText(r, m_fc.item, rs.text(QStringLiteral("ItemID")));
        grdProfFee->SetText(r, m_fc.drCr, rs.text(QStringLiteral("DrCr")));
        grdProfFee->SetText(r, m_fc.lineGroup, rs.text(QStringLiteral("LGRP")));
    }
}

void ShareBreakdown::LoadHospitalChargeGrid()
{
    db::Connection &c = core::userConnection();
    grid::ctlGrid *g = grdHospCharges;
    if (itemLike()) {
        db::Recordset rs = c.execute(db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns_PerItem ?").arg(m_admissionNumber));
        // An empty read leaves only the caption row: no trailing empty row is added and no rooms
        // are read.
        if (rs.eof())
            return;
        int r = 0;
        for (; !rs.eof(); rs.moveNext()) {
            ++r;
            ensureRow(g, r);
            const Money amount = rs.money(QStringLiteral("Amount"));
            const Money discount = rs.money(QStringLiteral("Discount"));
            const Money phic = rs.money(QStringLiteral("PHIC"));
            const Money hmo = rs.money(QStringLiteral("hmo"));
            g->SetText(r, m_hc.revenue, rs.text(QStringLiteral("RevenueID")));
            g->SetText(r, m_hc.description, rs.text(QStringLiteral("Description")));
            g->SetText(r, m_hc.itemCode, rs.text(QStringLiteral("ItemID")));
            g->SetText(r, m_hc.itemName, rs.text(QStringLiteral("ItemDesc")));
            g->SetText(r, m_hc.amount, fixed2(amount));
            g->SetText(r, m_hc.discount, fixed2(discount));
            g->SetText(r, m_hc.phic, fixed2(phic));
            g->SetText(r, m_hc.share, fixed2(hmo));
            g->SetText(r, m_hc.excess, fixed2(amount - discount - phic - hmo));
            // ItemID fills both the visible item-code column and the hidden item column.
            g->SetText(r, m_hc.item, rs.text(QStringLiteral("ItemID")));
            g->SetText(r, m_hc.drCr, rs.text(QStringLiteral("DrCr")));
            g->SetText(r, m_hc.lineGroup, rs.text(QStringLiteral("LGRP")));
        }
        // A trailing empty row follows the details.
        g->setRows(g->Rows() + 1);
        // The rooms then decide each row's shown excess, and in item windows its discount and
        // PhilHealth too.
        loadHospitalRooms();
        return;
    }

    db::Recordset rs = c.execute(hospitalChargeStatement());
    fillGroupedHospitalGrid(*g, rs, m_hc, othersCaption(), isHmoComputation());
    loadHospitalRooms();
}

namespace {

// Both parts are trimmed and upper-cased, and the newline keeps the revenue and doctor parts
// apart; hospital departments use an empty doctor.
QString roomKey(const QString &revenue, const QString &doctor) { return revenue.trimmed().toUpper() + u'\n' + doctor.trimmed().toUpper(); }

// What each department of the stay leaves for its shares (a doctor's fee per doctor), worked once
// for the whole stay (fn_ShareRooms); a department the stay has no line of leaves nothing.
// `discounts`, when given, receives what each department's discount takes (with the VAT exempted
// with it).
QHash<QString, Money> readShareRooms(const QString &admission, QHash<QString, Money> *discounts = nullptr)
{
    QHash<QString, Money> rooms;
    db::Recordset rs = core::userConnection().execute(
        db::Statement("select RevenueID, DoctorID, RoomUnits / 10000.0 as Room, DiscountUnits / 10000.0 as Discount "
                      "from Billing.dbo.fn_ShareRooms(?)").arg(admission));
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = roomKey(rs.text(QStringLiteral("RevenueID")), rs.text(QStringLiteral("DoctorID")));
        rooms.insert(key, rs.money(QStringLiteral("Room")));
        if (discounts)
            discounts->insert(key, rs.money(QStringLiteral("Discount")));
    }
    return rooms;
}

} // namespace

void ShareBreakdown::loadHospitalRooms()
{
    QHash<QString, Money> discounts;
    const QHash<QString, Money> rooms = readShareRooms(m_admissionNumber, &discounts);
    for (int r = 1; r < grdHospCharges->Rows(); ++r) {
        const QString code = grdHospCharges->GetText(r, m_hc.revenue).trimmed();
        // One entry per department: later rows of a code already seen are skipped.
        if (code.isEmpty() || m_hospitalRoom.contains(code.toUpper()))
            continue;
        // A department missing from fn_ShareRooms still gets an entry, a default Money, so later
        // code treats it as known with nothing left.
        m_hospitalRoom.insert(code.toUpper(), rooms.value(roomKey(code, QString())));
        m_hospitalDiscount.insert(code.toUpper(), discounts.value(roomKey(code, QString())));
        // Item windows divide the department's deductions over its rows at once.
        if (itemLike())
            spreadDeductions(code.toUpper());
    }
    for (int r = 1; r < grdHospCharges->Rows(); ++r) {
        // Only detail rows whose excess cell is filled are rewritten; rows loaded with an empty
        // excess (the HMO computation window's details) stay empty.
        if (!grdHospCharges->GetText(r, m_hc.revenue).trimmed().isEmpty() && !grdHospCharges->GetText(r, m_hc.excess).isEmpty())
            grdHospCharges->SetText(r, m_hc.excess, fixed2(shownExcess(r)));
    }
}

void ShareBreakdown::spreadDeductions(const QString &code)
{
    grid::ctlGrid *g = grdHospCharges;
    struct Line {
        int row;
        Money open;  // what its shares leave of its own charges (a negative line has none)
    };
    QVector<Line> lines;
    Money open, shares;
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->GetText(r, m_hc.revenue).trimmed().toUpper() != code)
            continue;
        // A negative charge counts as 0, and a line whose shares exceed its charges has nothing
        // open.
        const Money own = std::max(Money(), ToCurrency(g->GetText(r, m_hc.amount)));
        lines.push_back({r, std::max(Money(), own - rowShares(r))});
        open += lines.back().open;
        shares += rowShares(r);
    }
    // left is what the department's room leaves after all its shares; deduction is how much the
    // open lines must give up to come down to it.
    const Money left = std::max(Money(), m_hospitalRoom.value(code) - shares);
    Money deduction = std::max(Money(), open - left);
    // The discount part is capped by both the department's discount and the deduction; the rest of
    // each taken amount is shown as PhilHealth.
    Money discountLeft = std::min(std::max(Money(), m_hospitalDiscount.value(code)), deduction);
    // Rows are served in grid order, so earlier rows take their whole part first: room 1000, lines
    // of 800 and 600 with no shares and discount 200 give deduction 400, so the first row shows
    // discount 200, PhilHealth 200, excess 400, and the second row 0, 0, 600.
    for (const Line &l : std::as_const(lines)) {
        const Money taken = std::min(l.open, deduction);
        const Money rowDiscount = std::min(taken, discountLeft);
        deduction -= taken;
        discountLeft -= rowDiscount;
        g->SetText(l.row, m_hc.discount, fixed2(rowDiscount));
        g->SetText(l.row, m_hc.phic, fixed2(taken - rowDiscount));
        g->SetText(l.row, m_hc.excess, fixed2(l.open - taken));
    }
}

Money ShareBreakdown::shownExcess(int row) const
{
    // Outside item windows a row shows what its department's room leaves after all its shares.
    if (!itemLike())
        return hospitalExcess(row);
    // An item's row shows what is left of it after its part of the department's deductions
    // (spreadDeductions); a row of no department what its cells leave.
    const QString code = grdHospCharges->GetText(row, m_hc.revenue).trimmed().toUpper();
    // For an item row of a known department, the excess cell written by spreadDeductions is the
    // value.
    if (!code.isEmpty() && m_hospitalRoom.contains(code))
        return ToCurrency(grdHospCharges->GetText(row, m_hc.excess));
    return hospitalLineExcess(hospitalCells(), row, m_hc);
}

Money ShareBreakdown::rowShares(int row) const
{
    Money shares = ToCurrency(grdHospCharges->GetText(row, m_hc.share));
    if (m_hc.share2 >= 0)
        shares += ToCurrency(grdHospCharges->GetText(row, m_hc.share2));
    return shares;
}

Money ShareBreakdown::hospitalExcess(int row) const
{
    const QString code = grdHospCharges->GetText(row, m_hc.revenue).trimmed().toUpper();
    const auto room = m_hospitalRoom.constFind(code);
    // A row with no department entry falls back to the line formula.
    if (code.isEmpty() || room == m_hospitalRoom.cend())
        return hospitalLineExcess(hospitalCells(), row, m_hc);
    Money departmentShares;
    for (int r = 1; r < grdHospCharges->Rows(); ++r) {
        if (grdHospCharges->GetText(r, m_hc.revenue).trimmed().toUpper() == code)
            departmentShares += rowShares(r);
    }
    // Every row of a department shows the same figure: a room of 3000 with 1200 of shares on its
    // rows gives 1800.
    const Money left = *room - departmentShares;
    if (!itemLike())
        return left;
    // An item is held within its own charges too (a negative line has none).
    const Money own = std::max(Money(), ToCurrency(grdHospCharges->GetText(row, m_hc.amount))) - rowShares(row);
    return std::min(left, own);
}

ShareBreakdown::AfterDeductions ShareBreakdown::billAfterDeductions() const
{
    // The stay's lines and its rooms once; each side's deductions are those of its own lines.
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("with lines as (select Lgrp, RevenueID, ItemID, Amount from Billing..tbBillDailyBill where IDNum = ? and Lgrp in ('H', 'F')), "
                      "rooms as (select RevenueID, DoctorID, DiscountUnits + PHICUnits as Units from Billing.dbo.fn_ShareRooms(?)) "
                      "select isnull((select sum(Amount) from lines where Lgrp = 'H'), 0) "
                      "- isnull((select sum(r.Units) from rooms r where r.DoctorID = '' "
                      "and r.RevenueID in (select RevenueID from lines where Lgrp = 'H')), 0) / 10000.0 as Bill, "
                      "isnull((select sum(Amount) from lines where Lgrp = 'F'), 0) "
                      "- isnull((select sum(r.Units) from rooms r where r.DoctorID <> '' "
                      "and exists (select 1 from lines b where b.Lgrp = 'F' and b.RevenueID = r.RevenueID and b.ItemID = r.DoctorID)), 0) / 10000.0 as Fees")
            .arg(m_admissionNumber)
            .arg(m_admissionNumber));
    // No row gives both amounts as zero.
    if (rs.eof())
        return {};
    return {rs.money(QStringLiteral("Bill")), rs.money(QStringLiteral("Fees"))};
}

bool ShareBreakdown::isStayDoctor(const QString &item) const
{
    if (item.isEmpty())
        return false;
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("select count(*) as Lines from Billing..tbBillDailyBill where IDNum = ? and Lgrp = 'F' and ItemID = ?")
            .arg(m_admissionNumber)
            .arg(item));
    // Tells a doctor among the stay's fee lines from any other item code, for the department keys
    // in sharesWithinRoom.
    return !rs.eof() && rs.value(QStringLiteral("Lines")).toInt() > 0;
}

void fillGroupedHospitalGrid(grid::ctlGrid &g, db::Recordset &rs, const HospitalColumns &c, const QString &others,
                             bool headerExcessOnly)
{
    if (rs.eof())
        return;
    int r = 0;
    // The "X" start makes the first record open a group, unless its code is itself "X".
    QString previous = QStringLiteral("X");
    for (; !rs.eof(); rs.moveNext()) {
        ++r;
        ensureRow(&g, r);
        const QString code = rs.text(QStringLiteral("MedicareType"));
        const bool opensGroup = code != previous;
        // A new MedicareType starts a header row carrying the caption and the category code.
        if (opensGroup) {
            g.SetText(r, c.description, groupCaption(code, others));
            g.SetText(r, c.category, code);
        }
        // A TransType "1" record adds no line: its PhilHealth goes on the current row, the header
        // when it opens the group.
        if (rs.text(QStringLiteral("TransType")) == QLatin1String("1")) {
            g.SetText(r, c.phic, fixed2(rs.money(QStringLiteral("PHIC"))));
        } else {
            // A detail record that opens a group moves to its own row under the new header.
            if (opensGroup) {
                ++r;
                ensureRow(&g, r);
            }
            const Money amount = rs.money(QStringLiteral("Amount"));
            const Money discount = rs.money(QStringLiteral("Discount"));
            const Money phic = rs.money(QStringLiteral("PHIC"));
            const Money hmo = rs.money(QStringLiteral("hmo"));
            const Money hmo2 = c.share2 >= 0 ? rs.money(QStringLiteral("hmo2")) : Money();
            if (c.share2 >= 0)
                g.SetText(r, c.share2, fixed2(hmo2));
            const QString phicText = fixed2(phic);
            g.SetText(r, c.revenue, rs.text(QStringLiteral("RevenueID")));
            g.SetText(r, c.description, QStringLiteral(">>") + rs.text(QStringLiteral("Description")));
            g.SetText(r, c.amount, fixed2(amount));
            g.SetText(r, c.discount, fixed2(discount));
            g.SetText(r, c.share, fixed2(hmo));
            // With headerExcessOnly, detail rows leave PhilHealth and excess empty and only the
            // header shows them, through ComputeGroupSubtotal.
            if (headerExcessOnly) {
                g.SetText(r, c.phic, QString());
                g.SetText(r, c.excess, QString());
            } else {
                // A zero PhilHealth is shown as an empty cell.
                g.SetText(r, c.phic, phicText == QLatin1String("0.00") ? QString() : phicText);
                g.SetText(r, c.excess, fixed2(amount - discount - phic - hmo - hmo2));
            }
            g.SetText(r, c.item, rs.text(QStringLiteral("ItemID")));
            g.SetText(r, c.drCr, rs.text(QStringLiteral("DrCr")));
            g.SetText(r, c.lineGroup, rs.text(QStringLiteral("LGRP")));
            // Details carry the category code too, so groupSubtotal can find them.
            g.SetText(r, c.category, code);
        }
        previous = code;
    }
    g.setRows(g.Rows() + 1);
}

db::Statement ShareBreakdown::hospitalChargeStatement() const
{
    return db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns ?").arg(m_admissionNumber);
}

void ShareBreakdown::MarkGroupRows()
{
    for (int i = 1; i < grdHospCharges->Rows(); ++i) {
        // A row without a revenue code is treated as a header, so the trailing empty row is
        // coloured as well; its empty category makes groupSubtotal return nothing.
        if (!grdHospCharges->GetText(i, m_hc.revenue).isEmpty())
            continue;
        grdHospCharges->SetRowBackColor(i, kHeaderColour);
        ComputeGroupSubtotal(grdHospCharges->GetText(i, m_hc.category));
    }
}

void ShareBreakdown::ComputeGroupSubtotal(const QString &code)
{
    auto s = groupSubtotal(hospitalCells(), grdHospCharges->Rows(), code, m_hc);
    // Without a header row there is nowhere to show the sums.
    if (!s || s->headerRow == 0)
        return;
    // What the category's departments leave for the shares (fn_ShareRooms): the category's PhilHealth
    // may fall on a package's lines outside it.
    Money left;
    bool known = true;
    // If any detail row's department has no room entry, the scan stops and the excess keeps the
    // groupSubtotal figure.
    for (int r = 1; r < grdHospCharges->Rows() && known; ++r) {
        if (grdHospCharges->GetText(r, m_hc.category) != code || grdHospCharges->GetText(r, m_hc.revenue).isEmpty())
            continue;
        const auto room = m_hospitalRoom.constFind(grdHospCharges->GetText(r, m_hc.revenue).trimmed().toUpper());
        known = room != m_hospitalRoom.cend();
        if (known)
            left += *room - rowShares(r);
    }
    if (known)
        s->excess = left;
    // Only amount, share and excess are written; the header's PhilHealth stays as loaded.
    grdHospCharges->SetText(s->headerRow, m_hc.amount, regionalAmount(s->amount));
    grdHospCharges->SetText(s->headerRow, m_hc.share, regionalAmount(s->share));
    grdHospCharges->SetText(s->headerRow, m_hc.excess, regionalAmount(s->excess));
}

CellText ShareBreakdown::hospitalCells() const
{
    // The callback reads the live grid on every call, so later edits show through it.
    return [g = grdHospCharges](int r, int c) { return g->GetText(r, c); };
}

CellText ShareBreakdown::feeCells() const
{
    return [g = grdProfFee](int r, int c) { return g->GetText(r, c); };
}

void ShareBreakdown::hospEnterCell(bool &cancel)
{
    const int r = grdHospCharges->Row();
    if (r < 1 || r >= grdHospCharges->Rows())
        return;
    // Header rows (a description with no revenue code) cannot be entered; the trailing empty row
    // has neither and can.
    if (!grdHospCharges->GetText(r, m_hc.description).isEmpty() && grdHospCharges->GetText(r, m_hc.revenue).isEmpty())
        cancel = true;
}

void ShareBreakdown::hospAfterValidate()
{
    const int r = grdHospCharges->Row();
    // The HMO computation window only refreshes its header; no row excess or totals are recomputed
    // here.
    if (isHmoComputation()) {
        // The category's header shows the new share sum and excess at once.
        ComputeGroupSubtotal(grdHospCharges->GetText(r, m_hc.category));
        return;
    }
    if (groupLike() && grdHospCharges->GetText(r, m_hc.revenue).isEmpty()
        && !grdHospCharges->GetText(r, m_hc.description).isEmpty())
        return;  // a header row: its sums stay as loaded
    // The rows of one department share its room: each shows what is left of it.
    const QString code = grdHospCharges->GetText(r, m_hc.revenue).trimmed().toUpper();
    // The edited row may change the shares of its whole department, so the deductions are divided
    // again first.
    if (itemLike() && !code.isEmpty())
        spreadDeductions(code);
    for (int i = 1; i < grdHospCharges->Rows(); ++i) {
        // The edited row and every row of its department are refreshed, since they share one room.
        if (i == r || (!code.isEmpty() && grdHospCharges->GetText(i, m_hc.revenue).trimmed().toUpper() == code))
            grdHospCharges->SetText(i, m_hc.excess, fixed2(shownExcess(i)));
    }
    if (isQav())
        ComputeTotalPersonal();
    else
        ComputeTotal();
}

// A share typed into a row must be an amount, and on a line no more than what is left of the line
// (its amount less its discount, PhilHealth, payments and the other share); anything else is refused
// and the entry stays open.
void ShareBreakdown::validateShare(bool hospital, bool &cancel)
{
    grid::ctlGrid *g = hospital ? grdHospCharges : grdProfFee;
    const int r = g->Row();
    const int col = g->Col();
    const int share = hospital ? m_hc.share : m_fc.share;
    const int share2 = hospital ? m_hc.share2 : m_fc.share2;
    // Only share columns are checked; any other column passes.
    if (col != share && (share2 < 0 || col != share2))
        return;
    const QString typed = g->TextEntry();
    // An empty entry passes without checking.
    if (typed.trimmed().isEmpty())
        return;
    const std::optional<Money> amount = core::typedAmount(typed);
    if (!amount) {
        ui::msgBox(QStringLiteral("Please enter a valid amount."), ui::Icon::Information);
        cancel = true;
        return;
    }
    // For example the trailing empty row.
    if (g->GetText(r, hospital ? m_hc.revenue : m_fc.revenue).trimmed().isEmpty())
        return;  // no line: nothing to bound the share by
    // The cell's current share is added back, since the excess already subtracts it: an excess of
    // 300 with 200 in the cell allows up to 500.
    const Money left = (hospital ? hospitalExcess(r) : feeLineExcess(feeCells(), r, m_fc))
        + ToCurrency(g->GetText(r, col));
    // A negative share is not bounded.
    if (*amount > left && *amount > Money()) {
        ui::msgBox(QStringLiteral("The share cannot be more than what is left of the line (%1).").arg(regionalAmount(left)),
                   ui::Icon::Information);
        cancel = true;
    }
}

void ShareBreakdown::feeAfterValidate()
{
    const int r = grdProfFee->Row();
    // A fee row has no department spreading: only the edited row's excess changes.
    grdProfFee->SetText(r, m_fc.excess, fixed2(feeLineExcess(feeCells(), r, m_fc)));
    if (isQav())
        ComputeTotalPersonal();
    else if (!isHmoComputation())
        ComputeTotal();
}

void ShareBreakdown::showTotals(const AccountTotals &t)
{
    txtPrimaryHB->setText(regionalAmount(t.primaryHB));
    txtPrimaryPF->setText(regionalAmount(t.primaryPF));
    txtHMOAmount->setText(regionalAmount(t.hmoAmount));
    txtSecondaryHB->setText(regionalAmount(t.secondaryHB));
    txtSecondaryPF->setText(regionalAmount(t.secondaryPF));
    txtExcess->setText(regionalAmount(t.excess));
}

void ShareBreakdown::ComputeTotal()
{
    if (isQav()) {
        ComputeTotalPersonal();
        return;
    }
    if (isTwoCompany()) {
        const CellText h = hospitalCells();
        const CellText f = feeCells();
        const int hr = grdHospCharges->Rows();
        const int fr = grdProfFee->Rows();
        // Hospital sums skip header and empty rows; fee sums count every row; the total excess
        // adds the incremental costs.
        const Money hbPrimary = sumShares(h, hr, m_hc.share, true, m_hc.revenue);
        const Money hbSecondary = sumShares(h, hr, m_hc.share2, true, m_hc.revenue);
        const Money hbExcess = sumShares(h, hr, m_hc.excess, true, m_hc.revenue);
        const Money pfPrimary = sumShares(f, fr, m_fc.share, false);
        const Money pfSecondary = sumShares(f, fr, m_fc.share2, false);
        const Money pfExcess = sumShares(f, fr, m_fc.excess, false);
        txtHMOAmount->setText(regionalAmount(hbPrimary + pfPrimary));
        txtPrimaryHB->setText(regionalAmount(hbPrimary));
        txtPrimaryPF->setText(regionalAmount(pfPrimary));
        txtSecondaryHB->setText(regionalAmount(hbSecondary));
        txtSecondaryPF->setText(regionalAmount(pfSecondary));
        txtExcess->setText(regionalAmount(pfSecondary + hbSecondary));
        txtHBExcess->setText(regionalAmount(hbExcess));
        txtPFExcess->setText(regionalAmount(pfExcess));
        txtTotalExcess->setText(regionalAmount(hbExcess + pfExcess + incrementalCost(txtTotalIncremental->text())));
        return;
    }
    // Only the group window skips rows without a revenue code; other kinds count every row.
    const Money hospital = sumShares(hospitalCells(), grdHospCharges->Rows(), m_hc.share, isGroup(), m_hc.revenue);
    const Money fees = sumShares(feeCells(), grdProfFee->Rows(), m_fc.share, false, m_fc.revenue);
    // The second HMO's shares (kept, not shown) are neither account's.
    const Money hospital2 =
        m_hc.share2 >= 0 ? sumShares(hospitalCells(), grdHospCharges->Rows(), m_hc.share2, isGroup(), m_hc.revenue) : Money();
    const Money fees2 = m_fc.share2 >= 0 ? sumShares(feeCells(), grdProfFee->Rows(), m_fc.share2, false, m_fc.revenue) : Money();
    // The second HMO's shares come off the bill first: bill 5000 with 500 of second shares and
    // 1000 of primary shares gives secondaryHB 3500.
    showTotals(computeTotal(hospital, fees, ToCurrency(txtHospitalBill->text()) - hospital2, ToCurrency(txtProfFee->text()) - fees2));
}

void ShareBreakdown::ComputeTotalPersonal()
{
    if (isQav()) {
        // Every row counts, the empty last row too.
        const Money hospital = sumShares(hospitalCells(), grdHospCharges->Rows(), m_hc.share, false);
        const Money fees = sumShares(feeCells(), grdProfFee->Rows(), m_fc.share, false);
        txtHMOAmount->setText(regionalAmount(hospital + fees));
        txtPrimaryHB->setText(regionalAmount(hospital));
        txtPrimaryPF->setText(regionalAmount(fees));
        return;
    }
    const Money hospital = sumShares(hospitalCells(), grdHospCharges->Rows(), m_hc.share, groupLike(), m_hc.revenue);
    const Money fees = sumShares(feeCells(), grdProfFee->Rows(), m_fc.share, false, m_fc.revenue);
    showTotals(computeTotalPersonal(hospital, fees, ToCurrency(txtHospitalBill->text()), ToCurrency(txtProfFee->text())));
}

Money ShareBreakdown::GetIncrementalGross()
{
    db::Recordset rs = core::userConnection().execute(
        db::Statement("Billing..sp_BILLING_LoadIncrementalGross ?").arg(m_admissionNumber));
    return rs.eof() ? Money() : rs.money(QStringLiteral("Amount"));
}

void ShareBreakdown::chkMultipleCompany_Click()
{
    if (chkMultipleCompany->isChecked()) {
        fraSecondary->setEnabled(true);
        // The secondary boxes are prefilled only when empty and the primary account is not the
        // patient's own number: the two-company window leaves them empty, the others propose the
        // patient's number as "PERSONAL".
        if (txtAccount->text().isEmpty() && m_hospNumber != txtPrimaryAccountNum->text().trimmed()) {
            if (isTwoCompany()) {
                txtAccount->clear();
                txtCompany->clear();
            } else {
                txtAccount->setText(m_hospNumber);
                txtCompany->setText(QStringLiteral("PERSONAL"));
            }
        }
    } else {
        fraSecondary->setEnabled(false);
    }
}

void ShareBreakdown::cmdBuild_Click()
{
    // The flag makes the next validation search with an empty key, a browse of all companies; the
    // validation clears it afterwards.
    core::g().BrowseAllCompanies = true;
    txtAccount->setFocus();
    txtAccount_Validate();
}

// The second account: digits (a hospital number) are taken as they stand; other text is looked up
// among the companies, and only an active company is taken.
void ShareBreakdown::txtAccount_Validate()
{
    // A numeric text is a hospital number, taken without a lookup.
    if (core::IsNumeric(txtAccount->text()))
        return;
    auto &g = core::g();
    if (!g.BillingClass)
        throw db::DbError(QStringLiteral("The billing component is not available."));
    lookup::clsSearch &search = lookup::BillingSearch(*g.BillingClass);
    const QString key = g.BrowseAllCompanies ? QString() : txtAccount->text();
    const bool found = search.SearchCompany(key);
    // Cleared whether or not a company was found, so only one search browses all.
    g.BrowseAllCompanies = false;
    if (found) {
        txtAccount->setText(search.CompanyCode());
        txtCompany->setText(search.CompanyName());
        // An inactive company is shown first, then its boxes are cleared and the focus returned.
        if (!core::IsAccountActive(search.CompanyCode())) {
            ui::msgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), ui::Icon::Information,
                       QStringLiteral("Message"));
            txtAccount->clear();
            txtCompany->clear();
            txtAccount->setFocus();
        }
        if (isTwoCompany()) {
            // The Secondary HMO columns open with the first company found; nothing locks them again.
            grdHospCharges->SetColumnLock(m_hc.share2, false);
            grdProfFee->SetColumnLock(m_fc.share2, false);
        }
    } else {
        txtAccount->clear();
        txtCompany->clear();
        ui::msgBox(QStringLiteral("Account Code does not exist..."), ui::Icon::Critical);
        txtAccount->setFocus();
    }
}

void ShareBreakdown::optOptions_Click(int index)
{
    // The option buttons act as commands: each is unchecked at once, so none stays selected.
    optOptions.at(index)->setChecked(false);
    if (index == 1) {
        // Close without saving; the group window still asks for its statement to be printed.
        m_printSOA = isGroup();
        m_cancelChosen = true;
        reject();
        return;
    }
    // Every other option saves, and its index then decides printing.
    ui::guard([this, index] { save(index); });
}

// Nothing is saved on a guess: an incremental cost the clerk typed is an amount (an empty box is 0),
// or the save is refused where it stands. The grids' shares are checked as they are typed.
bool ShareBreakdown::typedAmountsHold()
{
    if (!isTwoCompany())
        return true;
    for (QLineEdit *box : {txtPrimaryIncremental, txtSecondIncremental}) {
        // An empty box, or one typedAmount accepts, passes.
        if (box->text().trimmed().isEmpty() || core::typedAmount(box->text()))
            continue;
        ui::msgBox(QStringLiteral("Please enter a valid amount."), ui::Icon::Information);
        box->setFocus();
        return false;
    }
    return true;
}

// A department's shares (every account's; a doctor's fee per doctor) stay within what its discount,
// the VAT exempted with it and PhilHealth leave of its charges (fn_ShareRooms): the database refuses
// more, and the clerk is told which one before anything is written.
bool ShareBreakdown::sharesWithinRoom()
{
    struct Department {
        QString revenue, doctor, name;
        Money shares;
    };
    QMap<QString, Department> departments;
    auto add = [&](const grid::ctlGrid *g, int revenue, int item, int amount, int share, int share2) {
        for (int r = 1; r < g->Rows(); ++r) {
            const QString code = g->GetText(r, revenue).trimmed();
            // Rows without a revenue code are skipped, and on the fee grid rows without an amount
            // too; the hospital grid passes -1 for amount and item.
            if (code.isEmpty() || (amount >= 0 && g->GetText(r, amount).trimmed().isEmpty()))
                continue;
            // A share that is not an amount counts as 0.
            Money m = core::typedAmount(g->GetText(r, share)).value_or(Money());
            if (share2 >= 0)
                m += core::typedAmount(g->GetText(r, share2)).value_or(Money());
            const QString named = item >= 0 ? g->GetText(r, item).trimmed() : QString();
            // Fee rows of one of the stay's doctors are keyed by that doctor; other item codes
            // join the department's hospital key with an empty doctor.
            const QString doctor = isStayDoctor(named) ? named : QString();
            // The key has roomKey's format, so the lookup below finds the department.
            Department &d = departments[code.toUpper() + u'\n' + doctor.toUpper()];
            if (d.revenue.isEmpty())
                d = {code, doctor, descriptionOf(g == grdHospCharges, r).remove(QStringLiteral(">>")).trimmed(), Money()};
            d.shares += m;
        }
    };
    add(grdHospCharges, m_hc.revenue, -1, -1, m_hc.share, m_hc.share2);
    add(grdProfFee, m_fc.revenue, m_fc.item, m_fc.amount, m_fc.share, m_fc.share2);
    const QHash<QString, Money> rooms = readShareRooms(m_admissionNumber);
    for (const Department &d : std::as_const(departments)) {
        // A zero or negative total is not checked.
        if (d.shares <= Money())
            continue;
        // A department missing from the read has a room of 0, so any positive share there is
        // refused.
        const Money room = rooms.value(roomKey(d.revenue, d.doctor));
        if (d.shares <= room)
            continue;
        // The first offending department in key order is reported, and the check stops there.
        ui::msgBox(QStringLiteral("The HMO/Comp share of %1 (%2) is more than what the discount and PhilHealth leave of its charges (%3).")
                       .arg(d.name.isEmpty() ? d.revenue : d.name, core::regionalAmount(d.shares), core::regionalAmount(room)),
                   ui::Icon::Information);
        return false;
    }
    return true;
}

bool ShareBreakdown::secondAccountChanged() const
{
    // The split changes when either the account text or the excess differs from what was stored.
    return txtAccount->text().trimmed() != m_split.Account1 || ToCurrency(txtExcess->text()) != m_split.Account1Amount;
}

// Every question is asked and every check made before the first statement; then the clearing, the
// lines, the partition and the fee moves run in one transaction, so that a refused save leaves the
// stored shares as they were.
void ShareBreakdown::save(int index)
{
    // Both checks run before any question is asked.
    if (!typedAmountsHold() || !sharesWithinRoom())
        return;
    bool partition = false;
    if (isTwoCompany()) {
        // The two-company window only needs an account when the box is checked, and it never
        // partitions.
        if (chkMultipleCompany->isChecked() && txtAccount->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Please indicate the secondary account of the patient."), ui::Icon::Information,
                       QStringLiteral("IMPORTANT"));
            return;
        }
    } else if (!isHmoComputation() && !isQav()) {
        // A new split with the checkbox enabled but unchecked prompts the question; Yes checks the
        // box and moves the focus to the account, and the check below then refuses the empty
        // account so the clerk can fill it in.
        if (m_split.NewPartition && chkMultipleCompany->isEnabled() && !chkMultipleCompany->isChecked()) {
            if (ui::msgBox(QStringLiteral("Does the patient belongs to multiple companies?"), ui::Buttons::YesNo)
                == ui::Answer::Yes) {
                if (!chkMultipleCompany->isChecked()) {
                    chkMultipleCompany->setChecked(true);
                    chkMultipleCompany_Click();
                    txtAccount->setFocus();
                }
            }
        }
        if (chkMultipleCompany->isChecked() && txtAccount->text().isEmpty()) {
            ui::msgBox(QStringLiteral("Please indicate the secondary account of the patient."), ui::Icon::Information,
                       QStringLiteral("IMPORTANT"));
            return;
        }
        if (chkMultipleCompany->isChecked()) {
            bool directPartition = false;
            if (m_split.NewPartition)
                directPartition = ui::msgBox(QStringLiteral("Do you want to directly partition the allocated amounts?"),
                                             ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("IMPORTANT"))
                    == ui::Answer::Yes;
            // A new split partitions only on Yes, a stored one always, and either only when the
            // account or the excess has changed.
            partition = (directPartition || !m_split.NewPartition) && secondAccountChanged();
        }
    }

    // The companies are given the bill as the law has it: not while its discount waits to be
    // computed again (the database refuses such a split as well).
    if (partition
        && (!ToCurrency(txtExcess->text()).isZero() || !ToCurrency(txtSecondaryHB->text()).isZero()
            || !ToCurrency(txtSecondaryPF->text()).isZero())) {
        // An empty text means nothing stands in the way.
        const QString stale = accounts::StaleDiscountRefusal(core::userConnection(), m_admissionNumber,
                                                             QStringLiteral("dividing the bill among its accounts"));
        if (!stale.isEmpty()) {
            ui::msgBox(stale, ui::Icon::Critical);
            return;
        }
    }

    try {
        ui::Hourglass hourglass;
        db::Connection &c = core::userConnection();
        core::inTransaction(c, [&] {
            // The shares are the statements' figures: saved by those who hold the statements right.
            core::RequireRight(c, core::Save::Shares);
            // The statements keep what is stored as the save runs.
            refuseOverOtherKindsShares();
            const QVector<db::Statement> statements = saveStatements(partition);
            for (const db::Statement &st : statements)
                c.execute(st);
        });
    } catch (const core::Refusal &refusal) {
        // A refusal, from the rights check or from another kind's shares, shows its own message
        // and leaves the window open.
        refusal.show();
        return;
    } catch (const db::DbError &) {
        ui::msgBox(QStringLiteral("There was an error in saving the data!"), ui::Icon::Information);
        return;
    }
    ui::msgBox(QStringLiteral("Data successfully saved!"), ui::Icon::Information);
    // The group window prints for every save index except 0; the other kinds print only for index
    // 2, and the two-company window never.
    m_printSOA = isGroup() ? index != 0 : (index == 2 && !isTwoCompany());
    accept();
}

frmSOABreakDownPartition::frmSOABreakDownPartition(QWidget *parent) : ShareBreakdown(Kind::Group, parent)
{
    setObjectName(QStringLiteral("frmSOABreakDownPartition"));
    setWindowTitle(QStringLiteral("Statement of Account"));
}

// The stored secondary account and incremental costs (the same on every stored line).
void ShareBreakdown::loadSecondaryAccount()
{
    // Every stored line carries the same values, so max picks them out.
    db::Recordset rs = core::userConnection().execute(db::Statement(
        "select max(isnull(SecondaryAccount,'')) as SecondaryAccount, max(isnull(PrimaryInCost,0)) as PrimaryInCost, "
        "max(isnull(SecondaryInCost,0)) as SecondaryInCost from Billing..tbBillHMOCharges Where IDNum = ?")
                                                          .arg(m_admissionNumber));
    QString secondary;
    Money primaryCost, secondCost;
    if (!rs.eof()) {
        secondary = rs.text(QStringLiteral("SecondaryAccount"));
        primaryCost = rs.money(QStringLiteral("PrimaryInCost"));
        secondCost = rs.money(QStringLiteral("SecondaryInCost"));
    }
    txtPrimaryIncremental->setText(primaryCost.toPlainString());
    txtSecondIncremental->setText(secondCost.toPlainString());
    incrementalChanged();
    // A stored second account checks the box, enables the secondary frame and validates the
    // account, which fills the company name.
    if (!secondary.isEmpty()) {
        chkMultipleCompany->setChecked(true);
        chkMultipleCompany_Click();
        txtAccount->setText(secondary);
        txtAccount_Validate();
    }
}

void ShareBreakdown::incrementalChanged()
{
    // For example "1,500" and "12abc" give 1512.00.
    txtTotalIncremental->setText(
        fixed2(incrementalCost(txtPrimaryIncremental->text()) + incrementalCost(txtSecondIncremental->text())));
    ComputeTotal();
}

frmSOABreakDownPartitionVer2::frmSOABreakDownPartitionVer2(QWidget *parent) : ShareBreakdown(Kind::TwoCompany, parent)
{
    setObjectName(QStringLiteral("frmSOABreakDownPartitionVer2"));
    setWindowTitle(QStringLiteral("Statement of Account"));
}

frmSOABreakdownPerItem_QAV::frmSOABreakdownPerItem_QAV(QWidget *parent) : ShareBreakdown(Kind::Qav, parent)
{
    setObjectName(QStringLiteral("frmSOABreakdownPerItem_QAV"));
    setWindowTitle(QStringLiteral("Statement of Account per Item"));
}

frmSOABreakDown::frmSOABreakDown(QWidget *parent) : ShareBreakdown(Kind::HmoComputation, parent)
{
    setObjectName(QStringLiteral("frmSOABreakDown"));
    setWindowTitle(QStringLiteral("Statement of Account"));
    // Only the HMO computation window connects these two controls.
    connect(chkMedEstimated, &QCheckBox::clicked, this, [this] { chkMedEstimated_Click(); });
    connect(cmdComputePHIC, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdComputePHIC_Click(); }); });
}

// The choice takes effect at the next load.
void frmSOABreakDown::chkMedEstimated_Click()
{
    m_estimated = chkMedEstimated->isChecked();
    // The PhilHealth computation button is shown only while the estimate is chosen.
    cmdComputePHIC->setVisible(m_estimated);
}

void frmSOABreakDown::cmdComputePHIC_Click()
{
    core::openDialog(QStringLiteral("frmMedComputation"), {{QStringLiteral("IDNum"), m_admissionNumber},
                                                           {QStringLiteral("HospNum"), m_hospNumber}});
    // The grids reload after the computation window returns, so whatever it stored is shown.
    Refresh_Data();
}

db::Statement frmSOABreakDown::hospitalChargeStatement() const
{
    // The estimate checkbox takes precedence over the PNF setting; without either, the base
    // procedure is used.
    if (chkMedEstimated->isChecked())
        return db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC ?").arg(m_admissionNumber);
    if (core::g().ActivatePHICPNF == 1)
        return db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns_PNF ?").arg(m_admissionNumber);
    return ShareBreakdown::hospitalChargeStatement();
}

frmSOABreakdownPerItem::frmSOABreakdownPerItem(QWidget *parent) : ShareBreakdown(Kind::Item, parent)
{
    setObjectName(QStringLiteral("frmSOABreakdownPerItem"));
    setWindowTitle(QStringLiteral("Statement of Account per Item"));
}

} // namespace breakdowns
