/*
 * Lists a stay's pharmacy charges in a read-only grid, totals them and shows the VAT of that total
 * as the exemption. On the first show, Form_Load fills the boxes, loads the grid, writes the
 * total, and only then computes the exemption from the total box. The button saves the exemption
 * in a transaction, but only when the right check passes and no exemption already stands for the
 * stay.
 */
#include "frmVatExempt.h"

#include "computations/WindowSupport.h"
#include "core/BillState.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace computations {

namespace {
// One grid column: its header, its width, and the recordset field that fills it. The field is null
// for column 0, which is never read from the recordset.
struct Column {
    const char *header;
    int width;
    const char *field;
};
// Column 0 has width 0, so the grid shows only the six data columns.
const Column kColumns[] = {
    {"", 0, nullptr},
    {"Trans. Date", 2300, "TransDate"},
    {"REF. #", 1200, "Refnum"},
    {"Item ID", 800, "ItemID"},
    {"Item Name", 4400, "Description"},
    {"Qty", 700, "Quantity"},
    {"Amount", 1500, "Amount"},
};
// The only column summed. Its cells are written without group separators.
constexpr int kAmountCol = 6;
} // namespace

// Builds the widgets only. The data is loaded on the first show.
frmVatExempt::frmVatExempt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVatExempt"));
    setWindowTitle(QStringLiteral("VAT-EXEMPT COMPUTATION"));
    resize(820, 460);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QGridLayout;
    m_txtIDNum = addBox(this, top, 0, 0, QStringLiteral("Adm. #:"), "txtIDNum", true);
    m_txtPatientName = addBox(this, top, 0, 2, QStringLiteral("Patient Name:"), "txtPatientName", true);
    layout->addLayout(top);

    auto *frame = new QGroupBox(this);
    auto *frameLayout = new QVBoxLayout(frame);
    m_grdCharges = new grid::ctlGrid(frame);
    m_grdCharges->setObjectName(QStringLiteral("grdCharges"));
    frameLayout->addWidget(m_grdCharges);
    layout->addWidget(frame, 1);

    auto *bottom = new QGridLayout;
    m_txtTotalCharges = addBox(this, bottom, 0, 0, QStringLiteral("TOTAL CHARGES:"), "txtTotalCharges", true);
    m_txtVatExempt = addBox(this, bottom, 1, 0, QStringLiteral("VAT-EXEMPT:"), "txtVatExempt", true);
    // Despite its name, this button saves the exemption.
    m_cmdRevoke = addButton(this, QStringLiteral("Compute Vat-Exempt"), "cmdRevoke");
    bottom->addWidget(m_cmdRevoke, 1, 2);
    layout->addLayout(bottom);

    connect(m_cmdRevoke, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdRevoke_Click(); }); });
}

void frmVatExempt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Loads once, on the first show, after the caller has set IDNum and PatientName.
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { Form_Load(); });
    }
}

void frmVatExempt::Form_Load()
{
    m_txtIDNum->setText(m_idNum);
    m_txtPatientName->setText(m_patientName);
    // The order matters: the exemption is read from the total box that LoadCharges fills, so it
    // has to come last.
    InitializeGrid();
    LoadCharges(m_idNum);
    m_txtVatExempt->setText(core::formatNumber(ComputeVatExempt(), QStringLiteral("###,###.00")));
}

void frmVatExempt::InitializeGrid()
{
    // Resets the grid to the header row and one empty row, and locks every column except column 0.
    const int cols = int(std::size(kColumns));
    m_grdCharges->setCols(cols);
    m_grdCharges->setRows(2);
    for (int c = 0; c < cols; ++c) {
        m_grdCharges->SetText(0, c, QString::fromLatin1(kColumns[c].header));
        m_grdCharges->SetColWidth(c, kColumns[c].width);
        if (c > 0)
            m_grdCharges->SetColumnLock(c, true);
    }
}

void frmVatExempt::LoadCharges(const QString &strIDNum)
{
    ui::Hourglass hourglass;
    db::Recordset charges = connection().execute(db::Statement("Billing..Billing_LoadPharmacyCharges ?").arg(strIDNum));
    // The header plus one row per record, with at least two rows. With no records, the blank row
    // stays.
    m_grdCharges->setRows(std::max(2, charges.recordCount() + 1));
    m_grdCharges->setRow(1);
    // With no records, the total box is not written at all.
    if (charges.eof())
        return;
    for (int row = 1; !charges.eof(); charges.moveNext(), ++row) {
        for (int c = 1; c < int(std::size(kColumns)); ++c) {
            const QVariant value = charges.value(QString::fromLatin1(kColumns[c].field));
            m_grdCharges->SetText(row, c,
                                  c == kAmountCol ? core::formatNumber(db::Money::fromVariant(value), QStringLiteral("#####0.00"))
                                                  : ui::gridText(value));
        }
    }
    // The total is shown with group separators, for example "1,234.50". ComputeVatExempt reads
    // that text back.
    m_txtTotalCharges->setText(core::formatNumber(GetTotalAmount(), QStringLiteral("#,###,###.00")));
}

// Sums the amount column. The cells are written as "#####0.00" with no separator, so the leading
// number is the whole amount: "1234.50" reads as 1234.5.
db::Money frmVatExempt::GetTotalAmount() const
{
    db::Money total;
    for (int row = 1; row < m_grdCharges->Rows(); ++row)
        total += db::Money::fromDouble(core::leadingNumber(m_grdCharges->GetText(row, kAmountCol)));
    return total;
}

// Takes the VAT out of the total shown in the box, not out of a fresh sum of the grid.
db::Money frmVatExempt::ComputeVatExempt() const { return core::vatOf(core::ToCurrency(m_txtTotalCharges->text())); }

void frmVatExempt::cmdRevoke_Click()
{
    // The VAT of a charge is exempted once: not while this window's or a senior citizen's or PWD's
    // discount's exemption stands (saved since the window opened, or by another station).
    db::Connection &c = connection();
    // Stays false when an exemption already exists, which picks the message shown below.
    bool saved = false;
    try {
        // The transaction returns what the lambda returns. A false return writes nothing.
        saved = core::inTransaction(c, [&] {
            core::RequireRight(c, core::Save::VatExemption);
            // Any row returned means an exemption is already on record, so nothing is saved.
            if (!c.execute(db::Statement("Billing..Billing_CheckVatExemptCharge ?").arg(m_txtIDNum->text().trimmed())).eof())
                return false;
            // What is saved is the exemption as shown.
            const db::Money amount = core::ToCurrency(m_txtVatExempt->text());
            // The amount goes as a number, followed by the employee who saves it.
            c.execute(db::Statement("Billing..Billing_SaveVatExempt ?, ?, ?").arg(m_txtIDNum->text().trimmed()).num(amount).arg(employeeCode()));
            return true;
        });
    } catch (const core::Refusal &refusal) {
        refusal.show();
        return;
    } catch (const db::DbError &e) {
        // The database takes one exemption per stay: one saved meanwhile refuses this one.
        ui::msgBox(e.description(), ui::Icon::Information, QStringLiteral("MESSAGE"));
        return;
    }
    // The stay already had an exemption, so the user is sent to reverse it first.
    if (!saved) {
        ui::msgBox(QStringLiteral("Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before generating a new "
                                  "one. To reverse, please go to the ADJUST BILL option."),
                   ui::Icon::Information, QStringLiteral("MESSAGE"));
        return;
    }
    ui::msgBox(QStringLiteral("Vat-Exempt has been successfully saved!"), ui::Icon::Information, QStringLiteral("MESSAGE"));
    // Closes with accept only after a save.
    accept();
}

} // namespace computations
