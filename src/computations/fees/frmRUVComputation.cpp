/*
 * Shows the operating-room procedures of one stay with their relative-unit-value fees, lets the
 * user drop rows, and writes each remaining row's O.R. fee and doctor's fee back to the charges.
 * The caller sets the patient properties before showing the dialog. On the first show, Form_Load
 * copies those properties into the read-only boxes and calls LoadORCharges. LoadORCharges rebuilds
 * the grid from spBilling_ComputeRUV and sums the two fee columns into the total labels. Save
 * reads the O.R. fee total label as its gate, then sends every grid row through ProcessTransaction
 * inside one transaction.
 */
#include "frmRUVComputation.h"

#include "computations/WindowSupport.h"
#include "core/BillState.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace computations {

namespace {
// One grid column: its header text, the width passed to SetColWidth, and the recordset field that
// fills it. The field is null only for column 0, which the load loop never reads because it starts
// at column 1.
struct Column {
    const char *header;
    int width;
    const char *field;
};
// The columns in grid order. Column 0 is a narrow unbound column. DoctorID has width 0, so it
// carries each row's doctor ID to the save without being seen.
const Column kColumns[] = {
    {"", 250, nullptr},
    {"Transaction Date", 2400, "TransDate"},
    {"Reference #", 1500, "Refnum"},
    {"Item ID", 1000, "ItemID"},
    {"Description", 6000, "RUVDescription"},
    {"Qty", 500, "Quantity"},
    {"RUV Points", 1000, "RUVPoints"},
    {"OR FEE", 1500, "Rate"},
    {"DOCTOR`S FEE", 1500, "DoctorFee"},
    {"Doctor", 3000, "DoctorName"},
    {"DoctorID", 0, "DoctorID"},
};
// These indexes point into kColumns and must move with it if a column is inserted or reordered.
constexpr int kRefCol = 2, kItemCol = 3, kRateCol = 7, kDoctorFeeCol = 8, kDoctorIdCol = 10;

// A blank or non-numeric cell counts as a zero amount, so a row without a fee adds nothing to the
// totals and saves zero.
db::Money cellAmount(const QString &text) { return core::IsNumeric(text) ? core::ToCurrency(text) : db::Money(); }
} // namespace

// Only builds the widgets. The data waits for the first show, when the caller has set the
// properties.
frmRUVComputation::frmRUVComputation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRUVComputation"));
    setWindowTitle(QStringLiteral("RUV Computation"));
    resize(1000, 520);
    auto *layout = new QVBoxLayout(this);

    auto *info = new QGroupBox(QStringLiteral("Admission Info"), this);
    auto *infoLayout = new QGridLayout(info);
    m_txtIDNum = addBox(info, infoLayout, 0, 0, QStringLiteral("Adm. #"), "txtIDNum", true);
    m_txtHospNum = addBox(info, infoLayout, 0, 2, QStringLiteral("Hosp. #"), "txtHospNum", true);
    m_txtRoom = addBox(info, infoLayout, 0, 4, QStringLiteral("Room #"), "txtRoom", true);
    m_txtLastName = addBox(info, infoLayout, 1, 0, QStringLiteral("Last Name"), "txtLastName", true);
    m_txtFirstName = addBox(info, infoLayout, 1, 2, QStringLiteral("First Name"), "txtFirstName", true);
    m_txtMiddleName = addBox(info, infoLayout, 1, 4, QStringLiteral("Middle Name"), "txtMiddleName", true);
    layout->addWidget(info);

    auto *procedures = new QGroupBox(QStringLiteral("OR Procedures"), this);
    auto *proceduresLayout = new QVBoxLayout(procedures);
    m_grdCharges = new grid::ctlGrid(procedures);
    m_grdCharges->setObjectName(QStringLiteral("grdCharges"));
    proceduresLayout->addWidget(m_grdCharges);
    layout->addWidget(procedures, 1);

    auto *totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("TOTAL -->"), this));
    totals->addWidget(new QLabel(QStringLiteral("OR FEE:"), this));
    m_lblTotalRate = new QLabel(this);
    m_lblTotalRate->setObjectName(QStringLiteral("lblTotalRate"));
    totals->addWidget(m_lblTotalRate);
    totals->addWidget(new QLabel(QStringLiteral("DOCTOR`S FEE:"), this));
    m_lblDoctorRate = new QLabel(this);
    m_lblDoctorRate->setObjectName(QStringLiteral("lblDoctorRate"));
    totals->addWidget(m_lblDoctorRate);
    totals->addStretch(1);
    layout->addLayout(totals);

    auto *buttons = new QHBoxLayout;
    m_cmdRemove = addButton(this, QStringLiteral("Delete Row"), "cmdRemove");
    m_cmdSave = addButton(this, QStringLiteral("&Save   "), "cmdSave");
    m_cmdCancel = addButton(this, QStringLiteral("&Exit"), "cmdCancel");
    buttons->addWidget(m_cmdRemove);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdCancel);
    layout->addLayout(buttons);

    connect(m_cmdRemove, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdRemove_Click(); }); });
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    // Exit closes the dialog with reject and saves nothing.
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmRUVComputation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The m_loaded flag makes the load run on the first show only. A re-show keeps the grid as
    // edited, and properties set after the first show are not read.
    if (!m_loaded) {
        m_loaded = true;
        ui::guard([this] { Form_Load(); });
    }
}

void frmRUVComputation::Form_Load()
{
    ClearAll();
    m_txtHospNum->setText(m_hospNum);
    m_txtIDNum->setText(m_idNum);
    m_txtLastName->setText(m_lastName);
    m_txtFirstName->setText(m_firstName);
    m_txtMiddleName->setText(m_middleName);
    m_txtRoom->setText(m_room);
    // The charges are loaded by the IDNum property, not by the text in the box.
    LoadORCharges(m_idNum);
}

void frmRUVComputation::ClearAll()
{
    for (QLineEdit *box : {m_txtIDNum, m_txtHospNum, m_txtLastName, m_txtFirstName, m_txtMiddleName, m_txtRoom})
        box->clear();
}

void frmRUVComputation::InitializeGrid()
{
    // Resets the grid to the header row plus one empty row, sets the headers and widths, and locks
    // every column except column 0.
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

void frmRUVComputation::LoadORCharges(const QString &strIDNum)
{
    ui::Hourglass hourglass;
    InitializeGrid();
    db::Recordset charges = connection().execute(db::Statement("Billing..spBilling_ComputeRUV ?").arg(strIDNum));
    // The header takes one row and each record one more, with at least two rows: 3 records give 4
    // rows, and no records leave the header and one blank row.
    m_grdCharges->setRows(std::max(2, charges.recordCount() + 1));
    m_grdCharges->setRow(1);
    // With no records the totals are not recomputed, so the labels keep the text they already had.
    if (charges.eof())
        return;
    // The grid row and the recordset advance together, so record n lands on row n.
    for (int row = 1; !charges.eof(); charges.moveNext(), ++row) {
        for (int c = 1; c < int(std::size(kColumns)); ++c) {
            const QVariant value = charges.value(QString::fromLatin1(kColumns[c].field));
            // The fee cells are written as "#####0.00" with no group separator, so 1234.5 becomes
            // "1234.50" and cellAmount can read it back.
            const bool fee = c == kRateCol || c == kDoctorFeeCol;
            m_grdCharges->SetText(row, c, fee ? core::formatNumber(db::Money::fromVariant(value), QStringLiteral("#####0.00"))
                                              : ui::gridText(value));
        }
    }
    ComputeRUVTotals();
}

void frmRUVComputation::ComputeRUVTotals()
{
    // Both totals restart from zero. Rows with a blank reference number, such as the placeholder
    // row, are skipped.
    m_totalRate = db::Money();
    m_totalDoctorRate = db::Money();
    for (int row = 1; row < m_grdCharges->Rows(); ++row) {
        if (m_grdCharges->GetText(row, kRefCol).trimmed().isEmpty())
            continue;
        m_totalRate += cellAmount(m_grdCharges->GetText(row, kRateCol));
        m_totalDoctorRate += cellAmount(m_grdCharges->GetText(row, kDoctorFeeCol));
    }
    // The O.R. fee label is what Save reads to decide whether there is anything to save.
    m_lblTotalRate->setText(core::regionalAmount(m_totalRate));
    m_lblDoctorRate->setText(core::regionalAmount(m_totalDoctorRate));
}

void frmRUVComputation::cmdRemove_Click()
{
    if (ui::msgBox(QStringLiteral("Do you really wish to delete row?"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Warning!"))
        != ui::Answer::Yes)
        return;
    // Removes the grid's current row, then redoes the totals so the labels and the Save gate
    // follow the change.
    m_grdCharges->RemoveRow(m_grdCharges->Row());
    ComputeRUVTotals();
}

void frmRUVComputation::cmdSave_Click()
{
    // The caption's leading number: "1,234.00" reads as 1, which is enough to go on.
    if (core::leadingNumber(m_lblTotalRate->text()) == 0) {
        ui::msgBox(QStringLiteral("No New RUV Computation to save."), ui::Buttons::OK, ui::Icon::None, QStringLiteral("MESSAGE"));
        return;
    }
    // A No answer leaves the database untouched.
    if (ui::msgBox(QStringLiteral("Are you sure you want to update the patient's charges?"), ui::Buttons::YesNo,
                   ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    ui::Hourglass hourglass;
    // Every row or none: a refused row leaves the charges as they were.
    try {
        // The right is checked inside the transaction, so a refusal rolls back along with any row
        // updates.
        core::inTransaction(connection(), [this] {
            core::RequireRight(connection(), core::Save::Ruv);
            // Every grid row from 1 on is sent, using the admission number trimmed from its box.
            for (int row = 1; row < m_grdCharges->Rows(); ++row)
                ProcessTransaction(m_txtIDNum->text().trimmed(), m_grdCharges->GetText(row, kRefCol),
                                   m_grdCharges->GetText(row, kItemCol), cellAmount(m_grdCharges->GetText(row, kRateCol)),
                                   m_grdCharges->GetText(row, kDoctorIdCol),
                                   cellAmount(m_grdCharges->GetText(row, kDoctorFeeCol)));
        });
    } catch (const core::Refusal &refusal) {
        // The busy cursor is restored before the message appears, so the box is not shown under an
        // hourglass.
        hourglass.restore();
        refusal.show();
        return;
    } catch (const std::exception &) {
        hourglass.restore();
        ui::msgBox(QStringLiteral("An error occurred while updating the charges!"), ui::Icon::Critical);
        return;
    }
    hourglass.restore();
    ui::msgBox(QStringLiteral("OR Charge(s) successfully updated!"), ui::Icon::Information);
    // The dialog closes with accept only after every row was written.
    accept();
}

// Makes one stored-procedure call per row. Both amounts go as plain numbers, and the room,
// employee code and trimmed hospital number come from the window.
void frmRUVComputation::ProcessTransaction(const QString &strIDNum, const QString &strRefNum, const QString &strItemID,
                                           db::Money dblRate, const QString &strDoctorID, db::Money dblDoctorsFee)
{
    ui::Hourglass hourglass;
    connection().execute(db::Statement("Billing..spBilling_UpdateRUVAmount ?, ?, ?, ?, ?, ?, ?, ?, ?")
                             .arg(strIDNum)
                             .arg(strRefNum)
                             .arg(strItemID)
                             .arg(core::plainNumber(dblRate))
                             .arg(strDoctorID)
                             .arg(core::plainNumber(dblDoctorsFee))
                             .arg(m_txtRoom->text())
                             .arg(employeeCode())
                             .arg(m_txtHospNum->text().trimmed()));
}

} // namespace computations
