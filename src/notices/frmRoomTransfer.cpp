/*
 * Shows one admission's posted clinical charges before a room transfer, with their old and new
 * prices, and lets the user re-price them, revoke the re-pricing or print the room-upgrade form.
 * The caller sets the admission and patient properties before showing. The first non-spontaneous
 * show runs Form_Load, which fills the boxes, reads the latest transfer, and loads the charges
 * grid and the processing trail. Save runs in one transaction: a right check, a billed-stay check,
 * a new RU memo number, one stored-procedure update per grid line and a history row. Revoke runs
 * in a transaction of the same shape, and both reload the grid and the trail whatever the outcome.
 */
#include "frmRoomTransfer.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace notices {

namespace {

// Shown in two cases: when the displayed total difference is zero, and when the save finds that no
// line changed in the database.
const QString kNoDifference = QStringLiteral("There is no difference in Old and New Amounts. No Need to Upgrade Charges.");

// One column of the charges grid: its header text, its width in grid units, the recordset field it
// shows, and whether the value is formatted as money.
struct ChargeColumn {
    const char *header;
    int width;
    const char *field;  // nullptr: empty
    bool amount;
};
// Column 0 is a narrow unlabelled column with no field, so LoadGrdInfo fills only columns 1 to 9.
// Other code reads these positions by index: 3 Reference #, 4 Item ID, 7 Amount, 8 New Amount, 9
// Difference.
const ChargeColumn kColumns[10] = {
    {"", 250, nullptr, false},
    {"Transaction Date", 2300, "TransDate", false},
    {"RevenueID", 1000, "RevenueID", false},
    {"Reference #", 1500, "Refnum", false},
    {"Item ID", 1000, "ItemID", false},
    {"Description", 3500, "Description", false},
    {"Quantity", 1000, "Quantity", false},
    {"Amount", 1500, "Amount", true},
    {"New Amount", 1500, "NewAmount", true},
    {"Difference", 1500, "Diff", true},
};
// Widths for the first eight columns of the processing-trail grid. Init_GrdTrail grows the grid to
// at least eight columns before applying them.
const int kTrailWidths[8] = {250, 1000, 1200, 1200, 1500, 1500, 2500, 1500};

// A disabled line edit: the admission and room boxes only display values taken from the properties
// or the database.
QLineEdit *lockedBox(const char *name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEnabled(false);
    return box;
}

} // namespace

frmRoomTransfer::frmRoomTransfer(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRoomTransfer"));
    setWindowTitle(QStringLiteral("Recompute Clinical Charges  (Room Transfer)"));
    auto *layout = new QVBoxLayout(this);

    auto *admission = new QGroupBox(QStringLiteral("Admission Info"), this);
    auto *admissionForm = new QFormLayout(admission);
    m_txtIDNum = lockedBox("txtIDNum", admission);
    m_txtHospNum = lockedBox("txtHospNum", admission);
    m_txtLastName = lockedBox("txtLastName", admission);
    m_txtFirstName = lockedBox("txtFirstName", admission);
    m_txtMiddleName = lockedBox("txtMiddleName", admission);
    admissionForm->addRow(QStringLiteral("Adm. #"), m_txtIDNum);
    admissionForm->addRow(QStringLiteral("Hosp. #"), m_txtHospNum);
    admissionForm->addRow(QStringLiteral("Last Name"), m_txtLastName);
    admissionForm->addRow(QStringLiteral("First Name"), m_txtFirstName);
    admissionForm->addRow(QStringLiteral("Middle Name"), m_txtMiddleName);

    auto *transfer = new QGroupBox(QStringLiteral("Room Transfer"), this);
    auto *transferForm = new QFormLayout(transfer);
    m_txtOldRoom = lockedBox("txtOldRoom", transfer);
    m_txtNewRoom = lockedBox("txtNewRoom", transfer);
    // The transfer date is a label, not a box; GetOldRoom fills it.
    m_dateTransferred = new QLabel(transfer);
    m_dateTransferred->setObjectName(QStringLiteral("lblDateTransferred"));
    transferForm->addRow(QStringLiteral("Old Room #"), m_txtOldRoom);
    transferForm->addRow(QStringLiteral("New Room #"), m_txtNewRoom);
    transferForm->addRow(QStringLiteral("Date and Time Transferred"), m_dateTransferred);
    auto *top = new QHBoxLayout;
    top->addWidget(admission);
    top->addWidget(transfer);
    layout->addLayout(top);

    auto *charges = new QGroupBox(QStringLiteral("Posted Clinical Charges before Room Transfer"), this);
    auto *chargesLayout = new QVBoxLayout(charges);
    m_charges = new grid::ctlGrid(charges);
    m_charges->setObjectName(QStringLiteral("grdCharges"));
    chargesLayout->addWidget(m_charges, 1);
    auto *totals = new QFormLayout;
    auto totalLabel = [charges](const char *name) {
        auto *l = new QLabel(charges);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_totalOld = totalLabel("lblTotalAmountOld");
    m_totalNew = totalLabel("lblTotalAmountNew");
    m_totalDiff = totalLabel("lblTotalDiff");
    totals->addRow(QStringLiteral("Total Amount (Old Room):"), m_totalOld);
    totals->addRow(QStringLiteral("Total Amount (New Room):"), m_totalNew);
    totals->addRow(QStringLiteral("Total Difference:"), m_totalDiff);
    chargesLayout->addLayout(totals);
    // The charges group gets stretch 2 against the trail's 1, so the charges take about two thirds
    // of the spare height.
    layout->addWidget(charges, 2);

    auto *trail = new QGroupBox(QStringLiteral("PROCESSING TRAIL"), this);
    auto *trailLayout = new QVBoxLayout(trail);
    m_trail = new ui::FlexGrid(trail);
    m_trail->setObjectName(QStringLiteral("grdTrail"));
    trailLayout->addWidget(m_trail);
    layout->addWidget(trail, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // Flat buttons with autoDefault off, so a focused button does not become the dialog's default
    // for the Enter key.
    auto addButton = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFlat(true);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *save = addButton("cmdSave", QStringLiteral("&Save"));
    QPushButton *print = addButton("cmdPrint", QStringLiteral("&Save/Print"));
    QPushButton *revoke = addButton("cmdRevoke", QStringLiteral("Revoke Computation"));
    QPushButton *exit = addButton("cmdCancel", QStringLiteral("&Exit"));
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdSave_Click(); }); });
    connect(print, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdPrint_Click(); }); });
    connect(revoke, &QPushButton::clicked, this, [this] { ui::guard([this] { cmdRevoke_Click(); }); });
    // Exit only rejects the dialog; nothing is saved.
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 700);
}

void frmRoomTransfer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program reloads. A spontaneous show coming from the window
    // system keeps the current contents.
    if (!event->spontaneous())
        ui::guard([this] { Form_Load(); });
}

void frmRoomTransfer::Form_Load()
{
    // Clears first so that values from an earlier admission do not stay when a query returns no
    // rows. Every box except the old room is then filled from the property values.
    ClearInfo();
    Init_GrdTrail();
    m_txtIDNum->setText(m_idNum);
    m_txtHospNum->setText(m_hospNum);
    m_txtLastName->setText(m_lastName);
    m_txtFirstName->setText(m_firstName);
    m_txtMiddleName->setText(m_middleName);
    m_txtNewRoom->setText(m_newRoom);
    // Leaves the old room and the transfer date blank when the admission has no transfer record.
    GetOldRoom(m_idNum);
    LoadGrdInfo(m_idNum);
    LoadTransactionTrail(m_idNum);
}

void frmRoomTransfer::ClearInfo()
{
    for (QLineEdit *box : {m_txtIDNum, m_txtHospNum, m_txtLastName, m_txtFirstName, m_txtMiddleName, m_txtOldRoom, m_txtNewRoom})
        box->clear();
    for (QLabel *l : {m_dateTransferred, m_totalNew, m_totalOld, m_totalDiff})
        l->clear();
}

void frmRoomTransfer::Init_GrdTrail()
{
    // Never shrinks the trail grid: a wider recordset keeps its extra columns, and only the first
    // eight get fixed widths.
    if (m_trail->Cols() < 8)
        m_trail->setCols(8);
    for (int c = 0; c < 8; ++c)
        m_trail->setColWidth(c, kTrailWidths[c]);
}

void frmRoomTransfer::GetOldRoom(const QString &idNum)
{
    // Takes the admission's most recent transfer, ordered by transferdate newest first.
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("Select top 1 * from Patient_Data..tbAdmRoomTransfer where IDNum = ? order by transferdate desc").arg(idNum));
    if (rs.eof())
        return;
    m_txtOldRoom->setText(rs.text(QStringLiteral("OldRoomID")));
    m_dateTransferred->setText(core::generalDate(rs.value(QStringLiteral("Transferdate")).toDateTime()));
}

void frmRoomTransfer::InitializeGrid()
{
    // Headers go in row 0, and columns 1 to 9 get a column lock while column 0 does not.
    m_charges->setCols(10);
    for (int c = 0; c < 10; ++c) {
        m_charges->SetColWidth(c, kColumns[c].width);
        m_charges->SetText(0, c, QLatin1String(kColumns[c].header));
        if (c >= 1)
            m_charges->SetColumnLock(c, true);
    }
}

void frmRoomTransfer::LoadGrdInfo(const QString &idNum)
{
    InitializeGrid();
    const db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Billing_LoadClinicalCharges ?").arg(idNum));
    // Resets the grid to the header plus one blank row. For an admission with no charges, the
    // function returns before ComputeTotals runs.
    m_charges->setRows(2);
    for (int c = 0; c < 10; ++c)
        m_charges->SetText(1, c, QString());
    m_charges->setRow(1);
    if (rs.eof())
        return;
    int n = 0;
    // Row n holds the n-th record: the first record reuses the blank row 1, and each later one
    // adds a row. Example: three records take Rows() from 2 to 3 at n=2 and to 4 at n=3.
    for (db::Recordset r = rs; !r.eof(); r.moveNext()) {
        ++n;
        if (n >= m_charges->Rows())
            m_charges->setRows(m_charges->Rows() + 1);
        for (int c = 1; c < 10; ++c) {
            const QString field = QLatin1String(kColumns[c].field);
            // Amount columns show two decimals and no grouping, e.g. 1500 shows as 1500.00, and
            // ComputeTotals and cmdSave read them back with ToCurrency.
            m_charges->SetText(n, c, kColumns[c].amount ? core::formatNumber(db::Money::fromVariant(r.value(field)), QStringLiteral("#####0.00"))
                                                        : r.text(field));
        }
    }
    ComputeTotals();
}

void frmRoomTransfer::ComputeTotals()
{
    // Sums the grid text, not the recordset. A row counts only when its Reference # is non-blank
    // and its Amount is numeric, which skips the blank row left for an empty admission.
    m_totals = {};
    for (int i = 1; i < m_charges->Rows(); ++i) {
        if (m_charges->GetText(i, 3).trimmed().isEmpty() || !core::IsNumeric(m_charges->GetText(i, 7)))
            continue;
        m_totals.oldAmount += core::ToCurrency(m_charges->GetText(i, 7));
        m_totals.newAmount += core::ToCurrency(m_charges->GetText(i, 8));
        m_totals.difference += core::ToCurrency(m_charges->GetText(i, 9));
    }
    // cmdSave parses the difference label's text, so what is displayed here decides whether a save
    // goes ahead.
    m_totalOld->setText(core::regionalAmount(m_totals.oldAmount));
    m_totalNew->setText(core::regionalAmount(m_totals.newAmount));
    m_totalDiff->setText(core::regionalAmount(m_totals.difference));
}

void frmRoomTransfer::LoadTransactionTrail(const QString &idNum)
{
    Init_GrdTrail();
    const db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Billing_LoadTransferTrail ?").arg(idNum));
    // An empty trail recordset leaves the rows the grid already had.
    if (!rs.eof())
        m_trail->setRecordset(rs);
    // Ends with the default pointer, including on the first load.
    ui::restoreDefaultPointer();
}

// Status "P" writes a posted re-pricing with its debit memo; any other status writes an 'R' row
// without a memo. The user is the employee code, and the date is the current local time, formatted
// to the second.
void frmRoomTransfer::writeHistory(const QString &status, const QString &memo)
{
    const db::SqlValue now = core::dateValue(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    db::Statement s(status == QLatin1String("P")
                        ? "Insert into Billing..tbBillRoomTransferHistory (IDNum, OldRoomID, NewRoomID, UserID, Status, TransDate, DebitMemo) "
                          "values(?, ?, ?, ?,  'P', ?, ?)"
                        : "Insert into Billing..tbBillRoomTransferHistory (IDNum, OldRoomID, NewRoomID, UserID, Status, TransDate) "
                          "values(?, ?, ?, ?,  'R', ?)");
    // Values are bound in column order, which is why the memo is appended last and only for "P".
    // Room IDs are left-trimmed; the admission number is trimmed on both sides.
    s.arg(m_txtIDNum->text().trimmed()).arg(core::LTrim(m_txtOldRoom->text())).arg(core::LTrim(m_txtNewRoom->text()))
        .arg(core::userEmployeeCode()).value(now);
    if (status == QLatin1String("P"))
        s.arg(memo);
    core::userConnection().execute(s);
}

void frmRoomTransfer::reload()
{
    LoadGrdInfo(m_idNum);
    LoadTransactionTrail(m_idNum);
}

frmRoomTransfer::SaveResult frmRoomTransfer::cmdSave_Click()
{
    // Reads the displayed total difference; when it parses to zero, the user is not asked and
    // nothing is written. Only ClearInfo and ComputeTotals set that label.
    if (core::leadingNumber(m_totalDiff->text()) == 0) {
        ui::msgBox(kNoDifference, ui::Buttons::OK, ui::Icon::Information, QStringLiteral("MESSAGE"));
        return SaveResult::Refused;
    }
    if (ui::msgBox(QStringLiteral("Are you sure you want to update the patient's charges?"), ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes)
        return SaveResult::Refused;

    db::Connection &c = core::userConnection();
    // Uses the number shown in the box, not m_idNum, so the save writes under what the user sees.
    const QString idNum = m_txtIDNum->text().trimmed();
    try {
        ui::Hourglass busy;
        // The memo number, every line and the history line stand or fall together.
        core::inTransaction(c, [&] {
            core::RequireRight(c, core::Save::RoomUpgrade);
            // Closed at another station since the window opened: the charges stay as they are.
            core::refuseBilledStay(c, idNum);
            // The memo is "RU" followed by the next room-upgrade number taken inside the
            // transaction; a number of 125 gives RU125.
            const QString memo = QStringLiteral("RU") + QString::number(core::TakeRoomUpgradeNumber(c));
            int changed = 0;
            // Every grid row from 1 is sent, including a blank one; each row adds the ledger-line
            // count that ProcessTransaction returns, 0 when the procedure updated nothing.
            for (int i = 1; i < m_charges->Rows(); ++i)
                changed += ProcessTransaction(idNum, m_charges->GetText(i, 3), m_charges->GetText(i, 4), core::ToCurrency(m_charges->GetText(i, 7)),
                                              core::ToCurrency(m_charges->GetText(i, 8)), memo);
            // Re-priced meanwhile (another station, an earlier save of this window): no memo for nothing.
            if (changed == 0)
                throw core::Refusal(kNoDifference, QStringLiteral("MESSAGE"), ui::Icon::Information);
            // Written last, only after at least one line changed, with the same memo the lines
            // carry.
            writeHistory(QStringLiteral("P"), memo);
        });
    } catch (const core::Refusal &refusal) {
        // The refusal can come from the right check, the billed-stay check or the no-change throw.
        // The grid is reloaded to show what the database now holds.
        ui::restoreDefaultPointer();
        refusal.show();
        reload();
        return SaveResult::Refused;
    } catch (const db::DbError &) {
        // Any database error gets one generic message and returns Failed, which is the one result
        // that stops cmdPrint.
        ui::restoreDefaultPointer();
        ui::msgBox(QStringLiteral("An error occurred while updating the charges!"), ui::Buttons::OK, ui::Icon::Critical);
        reload();
        return SaveResult::Failed;
    }
    // On success the message comes first, then the pointer reset and the reload that shows the new
    // amounts and trail.
    ui::msgBox(QStringLiteral("Charges successfully updated!"), ui::Buttons::OK, ui::Icon::Information);
    ui::restoreDefaultPointer();
    reload();
    return SaveResult::Saved;
}

int frmRoomTransfer::ProcessTransaction(const QString &idNum, const QString &refNum, const QString &itemID, db::Money oldAmount,
                                        db::Money newAmount, const QString &debitMemo)
{
    db::Connection &c = core::userConnection();
    // Sends the old amount as plain number text and the new amount as a number. The result row
    // gives RowsUpdated and the line's exact old and new amounts, read below.
    const db::Recordset updated = c.execute(db::Statement("Billing..sp_Billing_UpdateAmountRoomTransfer ?, ?, ?, ?,?, ?")
                                                .arg(idNum)
                                                .arg(refNum)
                                                .arg(itemID)
                                                .arg(core::plainNumber(oldAmount))
                                                .num(newAmount)
                                                .arg(debitMemo));
    // A result with no row counts as zero lines updated.
    const int rows = updated.eof() ? 0 : updated.value(QStringLiteral("RowsUpdated")).toInt();
    if (rows == 0)
        return 0;
    // The difference the ledger moved: the lines' exact amounts before and after.
    const db::Money before = db::Money::fromVariant(updated.value(QStringLiteral("OldAmount")));
    const db::Money after = db::Money::fromVariant(updated.value(QStringLiteral("NewAmount")));
    // Example: before 1200.00 and after 1500.00 give a difference of 300.00, recorded with both
    // amounts. A zero difference records nothing, but its lines still count as changed.
    const db::Money difference = after - before;
    if (!difference.isZero())
        c.execute(db::Statement("Billing..sp_Billing_InsertTransferDifference ?, ?, ?, ?, ?, ?, ?, ?")
                      .arg(idNum)
                      .arg(refNum)
                      .arg(itemID)
                      .arg(core::plainNumber(difference))
                      .arg(core::userEmployeeCode())
                      .arg(debitMemo)
                      .num(before)
                      .num(after));
    return rows;
}

void frmRoomTransfer::cmdRevoke_Click()
{
    // Unlike save, revoke does not check the displayed difference; it only asks for confirmation.
    if (ui::msgBox(QStringLiteral("Are you sure you want to Revoke the current update?"), ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    db::Connection &c = core::userConnection();
    const QString idNum = m_txtIDNum->text().trimmed();
    try {
        ui::Hourglass busy;
        core::inTransaction(c, [&] {
            core::RequireRight(c, core::Save::RoomUpgrade);
            core::refuseBilledStay(c, idNum);
            // Runs only after the right and billed-stay checks pass, and the 'R' history row
            // follows in the same transaction.
            c.execute(db::Statement("Billing..sp_Billing_RevokedTranferAmount ?").arg(idNum));
            writeHistory(QStringLiteral("R"), QString());
        });
    } catch (const core::Refusal &refusal) {
        ui::restoreDefaultPointer();
        refusal.show();
        // Reloads by the number in the box rather than m_idNum, unlike reload().
        LoadGrdInfo(idNum);
        LoadTransactionTrail(idNum);
        return;
    } catch (const db::DbError &) {
        ui::restoreDefaultPointer();
        ui::msgBox(QStringLiteral("An error occurred while Revoking the Update!"), ui::Buttons::OK, ui::Icon::Critical);
        LoadGrdInfo(idNum);
        LoadTransactionTrail(idNum);
        return;
    }
    ui::msgBox(QStringLiteral("Update successfully Revoked!"), ui::Buttons::OK, ui::Icon::Information);
    LoadGrdInfo(idNum);
    LoadTransactionTrail(idNum);
}

void frmRoomTransfer::cmdPrint_Click()
{
    // A save that failed prints nothing: the form would show a memo that was not written.
    if (cmdSave_Click() == SaveResult::Failed)
        return;
    LoadTransactionTrail(m_idNum);
    const QString idNum = m_txtIDNum->text().trimmed();
    // The memo comes from the admission's newest history row, written by this save or earlier; a
    // revoke row gives an empty memo through isnull. HistoryID breaks ties between rows with the
    // same second-resolution TransDate.
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("Select top 1 isnull(DebitMemo,'') as DebitMemo from Billing..tbBillRoomTransferHistory where IDNum = ? order by TransDate desc, HistoryID desc")
            .arg(idNum));
    const QString memo = rs.eof() ? QString() : rs.text(QStringLiteral("DebitMemo"));
    auto &gl = core::g();
    // Positional report values: admission, "Last, First Middle" name, old room, new room, transfer
    // date text, the employee name (empty without a current user), company, first address line and
    // memo.
    const QVariantList values{idNum,
                              m_txtLastName->text() + QStringLiteral(", ") + m_txtFirstName->text() + u' ' + m_txtMiddleName->text(),
                              m_txtOldRoom->text(),
                              m_txtNewRoom->text(),
                              m_dateTransferred->text(),
                              gl.CurrentUser ? gl.CurrentUser->employeename() : QString(),
                              gl.Company,
                              gl.Address1,
                              memo};
    // The report file is the reports path joined with a backslash.
    reports::OpenReport(gl.ReportsPath + QStringLiteral("\\RoomUpgrade.rpt"), values);
    ui::restoreDefaultPointer();
    reports::ShowReport(false, QStringLiteral("Room Upgrade"), false, true);
}

} // namespace notices
