/*
 * Adds the in-patient screen's extra buttons and its claim-slip box to the tabs that the layout
 * has already built, wires their clicks, and opens the windows of other areas from them.
 * wireScreenDialogs must run after the layout exists, because it finds the option group boxes and
 * the header by object name and inserts into their grid layouts. The click handlers read the
 * admission, patient and room values from the screen's boxes and pass them by name to the dialogs
 * they open. The two Cancel handlers log a remark and then leave their tab.
 */
#include "frmInPatient.h"

#include "stay/StayRoutines.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "lookup/clsRevenueCode.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace inpatient {

void frmInPatient::wireScreenDialogs()
{
    // The package button stands with the entry tab's other buttons.
    auto *entry = qobject_cast<QGridLayout *>(findChild<QGroupBox *>(QStringLiteral("FraOptions(2)"))->layout());
    auto *package = new QPushButton(QStringLiteral("&Package Entry"), entry->parentWidget());
    package->setObjectName(QStringLiteral("cmdPackage"));
    // Row 3, column 0 of the entry tab's grid holds the button row when it is a nested horizontal
    // layout. If that item is missing or is not such a row, the package button goes into a new row
    // at the bottom of the grid instead.
    QLayoutItem *buttons = entry->itemAtPosition(3, 0);
    if (auto *row = buttons ? qobject_cast<QHBoxLayout *>(buttons->layout()) : nullptr)
        row->insertWidget(std::max(0, row->indexOf(control<QPushButton>(QStringLiteral("cmdRUVCompute")))), package);
    else
        entry->addWidget(package, entry->rowCount(), 0);
    // The LOA details and Cancel on the Close/Open Account tab.
    auto *account = findChild<QGroupBox *>(QStringLiteral("FraOptions(4)"));
    auto *loa = new QPushButton(QStringLiteral("Additional LOA Information"), account);
    loa->setObjectName(QStringLiteral("cmdLOAInfo"));
    auto *cancel2 = new QPushButton(QStringLiteral("&Cancel"), account);
    cancel2->setObjectName(QStringLiteral("cmdCancel2"));
    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(loa);
    accountRow->addStretch(1);
    accountRow->addWidget(cancel2);
    // Row 15, spanning four columns, puts the LOA and Cancel row below the account tab's existing
    // rows. The stretch between the two buttons pushes Cancel to the right edge.
    qobject_cast<QGridLayout *>(account->layout())->addLayout(accountRow, 15, 0, 1, 4);
    // The claim-slip notice in the header.
    auto *header = findChild<QGroupBox *>(QStringLiteral("fraHeader"));
    auto *claim = new QCheckBox(QStringLiteral("Send Claim Slip Notice"), header);
    claim->setObjectName(QStringLiteral("chkClaimBillSlip"));
    // Places the box in row 4 of the header grid, across columns 0 to 2.
    qobject_cast<QGridLayout *>(header->layout())->addWidget(claim, 4, 0, 1, 3);

    wireEntryButtons();
    onClicked("cmdCancel", &frmInPatient::cmdCancel_Click);
    // cmdCancel2 only exists once it is created above, so this wiring comes after the widgets are
    // built.
    onClicked("cmdCancel2", &frmInPatient::cmdCancel2_Click);
    // The clerk's click only: the claim-slip window unticks the box from the program.
    connect(claim, &QCheckBox::clicked, this, [this] { ui::guard([this] { chkClaimBillSlip_Click(); }); });
}

// ---- windows of other areas ---------------------------------------------------------------------

// The discount and package windows save under the primary account of the bill as it stands now.
void frmInPatient::cmdDiscount_Click()
{
    const auto &g = core::g();
    // Uses the account of the primary receivable row. PerItemVisible is true for one client, or
    // whenever itemized HMO billing is on.
    openDiscountComputation(statementSource().Receivables()[statements::PrimaryRow].account,
                            {{QStringLiteral("PerItemVisible"), g.ClientName == QLatin1String("KEPO") || g.isHMOItemized}});
}

void frmInPatient::cmdPackage_Click()
{
    // Passes the screen's caption, which the admission display sets to the account description
    // plus any package name.
    openPackageEntry(statementSource().Receivables()[statements::PrimaryRow].account, {{QStringLiteral("windowTitle"), windowTitle()}});
}

void frmInPatient::cmdRUVCompute_Click()
{
    // Runs the RUV procedure first only to learn whether the admission has anything to compute. An
    // empty result stops with a message, and no window opens.
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..spBilling_ComputeRUV ?").arg(box(QStringLiteral("txtIDNum"))->text()));
    if (rs.eof()) {
        ui::msgBox(QStringLiteral("There is no procedure to be computed with RUV Amount!"), ui::Buttons::OK, ui::Icon::None, QStringLiteral("MESSAGE"));
        return;
    }
    // Opens modally, so the screen waits until the window is closed. The name parts go in as last,
    // first and middle from boxes 0, 1 and 2.
    core::openDialog(QStringLiteral("frmRUVComputation"),
                     {{QStringLiteral("HospNum"), box(QStringLiteral("txtHospNum"))->text()},
                      {QStringLiteral("IDNum"), box(QStringLiteral("txtIDNum"))->text()},
                      {QStringLiteral("LastName"), box(QStringLiteral("txtPatientName(0)"))->text()},
                      {QStringLiteral("FirstName"), box(QStringLiteral("txtPatientName(1)"))->text()},
                      {QStringLiteral("MiddleName"), box(QStringLiteral("txtPatientName(2)"))->text()},
                      {QStringLiteral("Room"), box(QStringLiteral("txtRoom"))->text()}},
                     core::OpenMode::Modal);
}

bool frmInPatient::CheckIfVatExemptChargesExists()
{
    return stay::CheckIfVatExemptChargesExists(box(QStringLiteral("txtIDNum"))->text());
}

void frmInPatient::cmdSpecialProcedure_Click()
{
    appendRemark(QStringLiteral("Click Special Procedure (Transaction Entry Tab);"));
    // Passes the admission number that the screen holds rather than the box text, together with
    // the entry's save object for the dialog to use.
    core::openDialog(QStringLiteral("frmSpecialProcedures"),
                     {{QStringLiteral("AdmissionNumber"), m_idNum}, {QStringLiteral("Save"), QVariant::fromValue(entrySave())}},
                     core::OpenMode::Modal);
}

void frmInPatient::chkClaimBillSlip_Click()
{
    // Only a checked box opens the window, so clicking to uncheck it does nothing.
    if (control<QCheckBox>(QStringLiteral("chkClaimBillSlip"))->checkState() != Qt::Checked)
        return;
    // Builds the name in the order first, middle, last from boxes 1, 2 and 0; for example, "FIRST
    // MIDDLE LAST".
    const QString name = box(QStringLiteral("txtPatientName(1)"))->text() + QStringLiteral(" ") + box(QStringLiteral("txtPatientName(2)"))->text()
                         + QStringLiteral(" ") + box(QStringLiteral("txtPatientName(0)"))->text();
    // Opens modelessly, so the screen stays usable while the slip window is open.
    core::openDialog(QStringLiteral("frmBillClaimSlip"),
                     {{QStringLiteral("IDNum"), box(QStringLiteral("txtIDNum"))->text()},
                      {QStringLiteral("PatientName"), name},
                      {QStringLiteral("RoomNo"), box(QStringLiteral("txtRoom"))->text()}},
                     core::OpenMode::Modeless);
}

// ---- Cancel -----------------------------------------------------------------------------------------

void frmInPatient::cmdCancel_Click()
{
    appendRemark(QStringLiteral("Click Cancel (Transaction Entry Tab);"));
    // Logs the click before leaving the entry, so the remark is recorded even if leaving changes
    // the screen.
    leaveEntry();
}

void frmInPatient::cmdCancel2_Click()
{
    appendRemark(QStringLiteral("Click Cancel (Close/Open Account Tab);"));
    // Returns to the statement tab. If that tab is already current, ShowTab reloads it.
    ShowTab(0);
}

} // namespace inpatient
