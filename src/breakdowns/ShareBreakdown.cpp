#include "ShareBreakdown.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/ctlGrid.h"
#include "platform/companions/Companions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace breakdowns {

using core::regionalAmount;
using core::ToCurrency;
using db::Money;

namespace {

constexpr quint32 kHeaderColour = 0xFFFF00;  // &HFFFF00: cyan

QLineEdit *field(QWidget *parent, const char *name, bool readOnly = true)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    return box;
}

void addLabelled(QHBoxLayout *row, QWidget *parent, const QString &label, QWidget *w)
{
    if (!label.isEmpty())
        row->addWidget(new QLabel(label, parent));
    row->addWidget(w);
}

// Grows a grid so that row r exists.
void ensureRow(grid::ctlGrid *g, int r)
{
    if (r >= g->Rows())
        g->setRows(g->Rows() + 1);
}

struct ColumnSpec {
    const char *caption;
    int width;
};

void setColumns(grid::ctlGrid *g, const QVector<ColumnSpec> &cols)
{
    g->setCols(cols.size());
    for (int c = 0; c < cols.size(); ++c) {
        g->SetColWidth(c, cols[c].width);
        g->SetText(0, c, QString::fromUtf8(cols[c].caption));
    }
}

} // namespace

ShareBreakdown::ShareBreakdown(Kind kind, QWidget *parent)
    : QDialog(parent),
      m_kind(kind),
      m_hc(kind == Kind::Group ? groupHospitalColumns() : itemHospitalColumns()),
      m_fc(kind == Kind::Group ? groupFeeColumns() : itemFeeColumns())
{
    buildLayout();
    connect(grdHospCharges, &grid::ctlGrid::EnterCell, this, &ShareBreakdown::hospEnterCell);
    connect(grdHospCharges, &grid::ctlGrid::AfterValidate, this, &ShareBreakdown::hospAfterValidate);
    connect(grdProfFee, &grid::ctlGrid::AfterValidate, this, &ShareBreakdown::feeAfterValidate);
    connect(chkMultipleCompany, &QCheckBox::clicked, this, [this] { chkMultipleCompany_Click(); });
    connect(optOptions.at(1), &QRadioButton::clicked, this, [this] { optOptions_Click(1); });
}

void ShareBreakdown::buildLayout()
{
    const bool group = isGroup();
    resize(group ? 1050 : 1350, 700);
    auto *main = new QVBoxLayout(this);

    auto *fraHosp = new QGroupBox(QStringLiteral("Hospital Charges"), this);
    fraHosp->setObjectName(QStringLiteral("fraHospCharges"));
    auto *hl = new QVBoxLayout(fraHosp);
    grdHospCharges = new grid::ctlGrid(fraHosp);
    grdHospCharges->setObjectName(QStringLiteral("grdHospCharges"));
    hl->addWidget(grdHospCharges);
    main->addWidget(fraHosp, 3);

    auto *fraProf = new QGroupBox(QStringLiteral("Professional Fee"), this);
    fraProf->setObjectName(QStringLiteral("fraProfFee"));
    auto *pl = new QVBoxLayout(fraProf);
    grdProfFee = new grid::ctlGrid(fraProf);
    grdProfFee->setObjectName(QStringLiteral("grdProfFee"));
    pl->addWidget(grdProfFee);
    main->addWidget(fraProf, 2);

    // "Multiple Company" sits on the top edge of the primary-account frame, at its right end.
    chkMultipleCompany = new QCheckBox(QStringLiteral("Multiple Company"), this);
    chkMultipleCompany->setObjectName(QStringLiteral("chkMultipleCompany"));
    auto *boxRow = new QHBoxLayout;
    boxRow->addStretch();
    boxRow->addWidget(chkMultipleCompany);
    main->addLayout(boxRow);

    auto *fraPrimary = new QGroupBox(QStringLiteral("PRIMARY ACCOUNT"), this);
    fraPrimary->setObjectName(QStringLiteral("fraPrimary"));
    auto *pr = new QHBoxLayout(fraPrimary);
    txtPrimaryAccountNum = field(fraPrimary, "txtPrimaryAccountNum");
    txtPrimaryAccountName = field(fraPrimary, "txtPrimaryAccountName");
    txtPrimaryHB = field(fraPrimary, "txtPrimaryHB");
    txtPrimaryPF = field(fraPrimary, "txtPrimaryPF");
    txtHMOAmount = field(fraPrimary, "txtHMOAmount");
    addLabelled(pr, fraPrimary, QString(), txtPrimaryAccountNum);
    addLabelled(pr, fraPrimary, QString(), txtPrimaryAccountName);
    addLabelled(pr, fraPrimary, QStringLiteral("HB:"), txtPrimaryHB);
    addLabelled(pr, fraPrimary, QStringLiteral("PF:"), txtPrimaryPF);
    addLabelled(pr, fraPrimary, QStringLiteral("TOTAL:"), txtHMOAmount);
    main->addWidget(fraPrimary);

    fraSecondary = new QGroupBox(QStringLiteral("SECONDARY ACCOUNT"), this);
    fraSecondary->setObjectName(QStringLiteral("fraSecondary"));
    auto *sr = new QHBoxLayout(fraSecondary);
    txtAccount = field(fraSecondary, "txtAccount", false);
    cmdBuild = new QPushButton(QStringLiteral("..."), fraSecondary);
    cmdBuild->setObjectName(QStringLiteral("cmdBuild"));
    txtCompany = field(fraSecondary, "txtCompany");
    txtSecondaryHB = field(fraSecondary, "txtSecondaryHB");
    txtSecondaryPF = field(fraSecondary, "txtSecondaryPF");
    txtExcess = field(fraSecondary, "txtExcess");
    addLabelled(sr, fraSecondary, QString(), txtAccount);
    sr->addWidget(cmdBuild);
    addLabelled(sr, fraSecondary, QString(), txtCompany);
    addLabelled(sr, fraSecondary, QStringLiteral("HB:"), txtSecondaryHB);
    addLabelled(sr, fraSecondary, QStringLiteral("PF:"), txtSecondaryPF);
    addLabelled(sr, fraSecondary, QStringLiteral("TOTAL:"), txtExcess);
    fraSecondary->setEnabled(false);
    main->addWidget(fraSecondary);

    auto *bottom = new QHBoxLayout;
    auto *fraBalance = new QGroupBox(QStringLiteral("BALANCE"), this);
    fraBalance->setObjectName(QStringLiteral("fraBalance"));
    auto *br = new QHBoxLayout(fraBalance);
    txtHospitalBill = field(fraBalance, "txtHospitalBill");
    txtProfFee = field(fraBalance, "txtProfFee");
    addLabelled(br, fraBalance, QStringLiteral("HB:"), txtHospitalBill);
    addLabelled(br, fraBalance, QStringLiteral("PF:"), txtProfFee);
    if (!group) {
        // Shown and never written.
        txtExcessHB = field(fraBalance, "txtExcessHB");
        txtExcessPF = field(fraBalance, "txtExcessPF");
        br->addWidget(new QLabel(QStringLiteral("Deductions:"), fraBalance));
        addLabelled(br, fraBalance, QStringLiteral("HB:"), txtExcessHB);
        addLabelled(br, fraBalance, QStringLiteral("PF:"), txtExcessPF);
    }
    bottom->addWidget(fraBalance, 1);
    bottom->addStretch();
    QStringList captions{QStringLiteral("&Save"), QStringLiteral("&Cancel")};
    if (group)
        captions << QStringLiteral("Save/&Print");
    for (int i = 0; i < captions.size(); ++i) {
        auto *opt = new QRadioButton(captions.at(i), this);
        opt->setObjectName(QStringLiteral("optOptions_%1").arg(i));
        opt->setAutoExclusive(false);
        optOptions << opt;
        bottom->addWidget(opt);
    }
    main->addLayout(bottom);
}

void ShareBreakdown::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    if (!Form_Load())
        QTimer::singleShot(0, this, [this] { reject(); });
}

bool ShareBreakdown::Form_Load()
{
    try {
        if (!isGroup())
            m_split = StoredSplit();
        auto *billing = core::g().BillingClass;
        if (!billing)
            throw db::DbError(QStringLiteral("The billing component is not available."));
        txtHospitalBill->setText(billing->HospitalBill(m_admissionNumber).toPlainString());
        txtProfFee->setText(billing->MedicalFee(m_admissionNumber).toPlainString());
        Refresh_Data();
        m_split = StoredSplit();
        readStoredSplit();
        if (!isGroup())
            m_estimated = false;
        if (isGroup() && ToCurrency(txtHMOAmount->text()).isZero() && !m_split.PrimaryAmount.isZero()) {
            chkMultipleCompany->setEnabled(true);
            txtHMOAmount->setText(m_split.PrimaryAmount.toPlainString());
            txtPrimaryHB->setText(m_split.HospitalBillPrimary.toPlainString());
            txtPrimaryPF->setText(m_split.ProfFeePrimary.toPlainString());
        }
        if (!m_split.Account1.isEmpty()) {
            txtSecondaryHB->setText(regionalAmount(m_split.HospBill1));
            txtSecondaryPF->setText(regionalAmount(m_split.ProfFee1));
            txtExcess->setText(regionalAmount(m_split.Account1Amount));
            txtAccount->setText(m_split.Account1);
            txtAccount_Validate();
        }
        return true;
    } catch (const std::exception &e) {
        const auto *dbError = dynamic_cast<const db::DbError *>(&e);
        ui::msgBox(dbError ? dbError->description() : QString::fromUtf8(e.what()), ui::Icon::Critical, QStringLiteral("Error"));
        return false;
    }
}

void ShareBreakdown::readStoredSplit()
{
    db::Connection &c = core::userConnection();
    const char *sql = isGroup()
        ? "select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as Account1, "
          "isnull(Account1Amount,0) as Account1Amount, isnull(HospBillPrimary,0) as HospitalBillPrimary, "
          "isnull(HospBill1,0) as HospBill1, isnull(ProfFeePrimary,0) as ProfFeePrimary, isnull(ProfFee1,0) as ProfFee1 "
          "From Billing..tbParsMultipleCompanyMaster Where IDNum = ?"
        : "select IDNum, isnull(PrimaryAccountAmount,0) as PrimaryAmount, isnull(Account1,'') as Account1, "
          "isnull(Account1Amount,0) as Account1Amount, isnull(HospBill1,0) as HospBill1, isnull(ProfFee1,0) as ProfFee1 "
          "From Billing..tbParsMultipleCompanyMaster Where IDNum = ?";
    db::Recordset rs = c.execute(db::Statement(sql).arg(m_admissionNumber));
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
    chkMultipleCompany->setChecked(true);
    chkMultipleCompany_Click();
    m_split.NewPartition = false;
}

void ShareBreakdown::Refresh_Data()
{
    txtPrimaryAccountNum->setText(m_accountNum);
    txtPrimaryAccountName->setText(m_accountName);
    clearGrids();
    InitGrids();
    LoadProfFeeGrid();
    LoadHospitalChargeGrid();
    if (isGroup())
        MarkGroupRows();
    ComputeTotal();
}

// A reload starts from the captions: no line of an earlier load stays behind to be saved.
void ShareBreakdown::clearGrids()
{
    for (grid::ctlGrid *g : {grdHospCharges, grdProfFee})
        g->setRows(1);
}

void ShareBreakdown::InitGrids()
{
    if (isGroup()) {
        setColumns(grdHospCharges, {{"", 0}, {"Description", 2800}, {"Amount", 1500}, {"Discount", 1500},
                                    {"PHIC", 1500}, {"HMO/Comp", 1500}, {"Excess", 1500}, {"", 0}, {"", 0},
                                    {"", 0}, {"", 0}});
        setColumns(grdProfFee, {{"", 0}, {"Description", 2800}, {"Amount", 1300}, {"Payment", 1300},
                                {"Discount", 1200}, {"PHIC", 1200}, {"HMO/Comp", 1200}, {"Excess", 1300}, {"", 0},
                                {"", 0}, {"", 0}});
    } else {
        setColumns(grdHospCharges, {{"", 0}, {"Department", 2000}, {"ItemID", 1000}, {"Item Name", 4000},
                                    {"Amount", 1500}, {"Discount", 1000}, {"PHIC", 1000}, {"HMO/Comp", 1500},
                                    {"Excess", 1500}, {"", 0}, {"", 0}, {"", 0}, {"", 0}});
        setColumns(grdProfFee, {{"", 0}, {"Description", 4800}, {"DocID", 0}, {"Doc. Name", 0}, {"Amount", 1500},
                                {"Payment", 1500}, {"Discount", 1500}, {"PHIC", 1200}, {"HMO/Comp", 1500},
                                {"Excess", 1500}, {"", 0}, {"", 0}, {"", 0}});
    }
    const QString hospNum = lockingHospNum();
    const bool noAccount = isGroup() && (m_accountNum.isEmpty() || m_accountNum == hospNum);

    grdHospCharges->SetColumnFilter(m_hc.share, grid::ctlGrid::FilterSignedNumber);
    for (int c = 1; c < m_hc.count; ++c)
        grdHospCharges->SetColumnLock(c, c != m_hc.share || noAccount);

    grdProfFee->SetColumnFilter(m_fc.share, grid::ctlGrid::FilterNone);
    for (int c = 1; c < m_fc.count; ++c)
        grdProfFee->SetColumnLock(c, c != m_fc.share || noAccount);
    if (noAccount)
        chkMultipleCompany->setEnabled(false);
}

void ShareBreakdown::LoadProfFeeGrid()
{
    db::Connection &c = core::userConnection();
    const char *sql = isGroup() ? "Billing..sp_BILLING_LoadProfessionalFees ?"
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
        grdProfFee->SetText(r, m_fc.revenue, rs.text(QStringLiteral("RevenueID")));
        grdProfFee->SetText(r, m_fc.description, rs.text(QStringLiteral("Description")));
        grdProfFee->SetText(r, m_fc.amount, fixed2(amount));
        grdProfFee->SetText(r, m_fc.payment, fixed2(payment));
        grdProfFee->SetText(r, m_fc.discount, fixed2(discount));
        grdProfFee->SetText(r, m_fc.phic, fixed2(phic));
        grdProfFee->SetText(r, m_fc.share, fixed2(hmo));
        grdProfFee->SetText(r, m_fc.excess, fixed2(amount - phic - hmo - discount - payment));
        grdProfFee->SetText(r, m_fc.item, rs.text(QStringLiteral("ItemID")));
        grdProfFee->SetText(r, m_fc.drCr, rs.text(QStringLiteral("DrCr")));
        grdProfFee->SetText(r, m_fc.lineGroup, rs.text(QStringLiteral("LGRP")));
    }
}

void ShareBreakdown::LoadHospitalChargeGrid()
{
    db::Connection &c = core::userConnection();
    grid::ctlGrid *g = grdHospCharges;
    if (!isGroup()) {
        db::Recordset rs = c.execute(db::Statement("Billing..sp_BILLING_LoadHospCharges_Columns_PerItem ?").arg(m_admissionNumber));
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
            g->SetText(r, m_hc.item, rs.text(QStringLiteral("ItemID")));
            g->SetText(r, m_hc.drCr, rs.text(QStringLiteral("DrCr")));
            g->SetText(r, m_hc.lineGroup, rs.text(QStringLiteral("LGRP")));
        }
        g->setRows(g->Rows() + 1);
        return;
    }

    db::Recordset rs = c.execute(hospitalChargeStatement());
    fillGroupedHospitalGrid(*g, rs, m_hc, othersCaption(), false);
}

void fillGroupedHospitalGrid(grid::ctlGrid &g, db::Recordset &rs, const HospitalColumns &c, const QString &others,
                             bool headerExcessOnly)
{
    if (rs.eof())
        return;
    int r = 0;
    QString previous = QStringLiteral("X");
    for (; !rs.eof(); rs.moveNext()) {
        ++r;
        ensureRow(&g, r);
        const QString code = rs.text(QStringLiteral("MedicareType"));
        const bool opensGroup = code != previous;
        if (opensGroup) {
            g.SetText(r, c.description, groupCaption(code, others));
            g.SetText(r, c.category, code);
        }
        if (rs.text(QStringLiteral("TransType")) == QLatin1String("1")) {
            g.SetText(r, c.phic, fixed2(rs.money(QStringLiteral("PHIC"))));
        } else {
            if (opensGroup) {
                ++r;
                ensureRow(&g, r);
            }
            const Money amount = rs.money(QStringLiteral("Amount"));
            const Money discount = rs.money(QStringLiteral("Discount"));
            const Money phic = rs.money(QStringLiteral("PHIC"));
            const Money hmo = rs.money(QStringLiteral("hmo"));
            const QString phicText = fixed2(phic);
            g.SetText(r, c.revenue, rs.text(QStringLiteral("RevenueID")));
            g.SetText(r, c.description, QStringLiteral(">>") + rs.text(QStringLiteral("Description")));
            g.SetText(r, c.amount, fixed2(amount));
            g.SetText(r, c.discount, fixed2(discount));
            g.SetText(r, c.share, fixed2(hmo));
            if (headerExcessOnly) {
                g.SetText(r, c.phic, QString());
                g.SetText(r, c.excess, QString());
            } else {
                g.SetText(r, c.phic, phicText == QLatin1String("0.00") ? QString() : phicText);
                g.SetText(r, c.excess, fixed2(amount - discount - phic - hmo));
            }
            g.SetText(r, c.item, rs.text(QStringLiteral("ItemID")));
            g.SetText(r, c.drCr, rs.text(QStringLiteral("DrCr")));
            g.SetText(r, c.lineGroup, rs.text(QStringLiteral("LGRP")));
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
        if (!grdHospCharges->GetText(i, m_hc.revenue).isEmpty())
            continue;
        grdHospCharges->SetRowBackColor(i, kHeaderColour);
        ComputeGroupSubtotal(grdHospCharges->GetText(i, m_hc.category));
    }
}

void ShareBreakdown::ComputeGroupSubtotal(const QString &code)
{
    const auto s = groupSubtotal(hospitalCells(), grdHospCharges->Rows(), code, m_hc);
    if (!s || s->headerRow == 0)
        return;
    grdHospCharges->SetText(s->headerRow, m_hc.amount, regionalAmount(s->amount));
    grdHospCharges->SetText(s->headerRow, m_hc.share, regionalAmount(s->share));
    grdHospCharges->SetText(s->headerRow, m_hc.excess, regionalAmount(s->excess));
}

CellText ShareBreakdown::hospitalCells() const
{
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
    if (!grdHospCharges->GetText(r, m_hc.description).isEmpty() && grdHospCharges->GetText(r, m_hc.revenue).isEmpty())
        cancel = true;
}

void ShareBreakdown::hospAfterValidate()
{
    const int r = grdHospCharges->Row();
    if (isGroup() && grdHospCharges->GetText(r, m_hc.revenue).isEmpty())
        return;  // a header row or the empty last row: nothing of its own to recompute
    grdHospCharges->SetText(r, m_hc.excess, fixed2(hospitalLineExcess(hospitalCells(), r, m_hc)));
    ComputeTotal();
}

void ShareBreakdown::feeAfterValidate()
{
    const int r = grdProfFee->Row();
    grdProfFee->SetText(r, m_fc.excess, fixed2(feeLineExcess(feeCells(), r, m_fc)));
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
    const Money hospital = sumShares(hospitalCells(), grdHospCharges->Rows(), m_hc.share, isGroup(), m_hc.revenue);
    const Money fees = sumShares(feeCells(), grdProfFee->Rows(), m_fc.share, false, m_fc.revenue);
    showTotals(computeTotal(hospital, fees, ToCurrency(txtHospitalBill->text()), ToCurrency(txtProfFee->text())));
}

void ShareBreakdown::ComputeTotalPersonal()
{
    const Money hospital = sumShares(hospitalCells(), grdHospCharges->Rows(), m_hc.share, isGroup(), m_hc.revenue);
    const Money fees = sumShares(feeCells(), grdProfFee->Rows(), m_fc.share, false, m_fc.revenue);
    showTotals(computeTotalPersonal(hospital, fees, ToCurrency(txtHospitalBill->text()), ToCurrency(txtProfFee->text())));
}

double ShareBreakdown::GetIncrementalGross()
{
    db::Recordset rs = core::userConnection().execute(
        db::Statement("Billing..sp_BILLING_LoadIncrementalGross ?").arg(m_admissionNumber));
    return rs.eof() ? 0.0 : rs.money(QStringLiteral("Amount")).toDouble();
}

void ShareBreakdown::chkMultipleCompany_Click()
{
    if (chkMultipleCompany->isChecked()) {
        fraSecondary->setEnabled(true);
        if (txtAccount->text().isEmpty() && m_hospNumber != txtPrimaryAccountNum->text().trimmed()) {
            txtAccount->setText(m_hospNumber);
            txtCompany->setText(QStringLiteral("PERSONAL"));
        }
    } else {
        fraSecondary->setEnabled(false);
    }
}

// The second account's look-up: a code of digits (a hospital number) is taken as it stands.
void ShareBreakdown::txtAccount_Validate()
{
}

void ShareBreakdown::optOptions_Click(int index)
{
    if (index == 1) {
        m_printSOA = isGroup();
        reject();
    }
}

frmSOABreakDownPartition::frmSOABreakDownPartition(QWidget *parent) : ShareBreakdown(Kind::Group, parent)
{
    setObjectName(QStringLiteral("frmSOABreakDownPartition"));
    setWindowTitle(QStringLiteral("Statement of Account"));
}

frmSOABreakdownPerItem::frmSOABreakdownPerItem(QWidget *parent) : ShareBreakdown(Kind::Item, parent)
{
    setObjectName(QStringLiteral("frmSOABreakdownPerItem"));
    setWindowTitle(QStringLiteral("Statement of Account per Item"));
}

} // namespace breakdowns
