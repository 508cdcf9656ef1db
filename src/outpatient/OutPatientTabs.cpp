// The out-patient screen's navigation: the tab handler, the option bar, the Transaction Entry tab's
// Cancel, and the key table.
#include "frmOutPatient.h"

#include "DiscountTab.h"

#include "core/ApprovalPrompts.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Lookups.h"
#include "core/Rights.h"
#include "grid/FlexGrid.h"
#include "stay/ChargeEntry.h"
#include "platform/companions/Companions.h"
#include "core/LoginLog.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/BillGrid.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace outpatient {

// The tab is read from the control, not from the argument. This gives the same handling whether
// the handler, cmdRefresh_Click or a key chose the tab.
void frmOutPatient::SSTab1_Click(int /*previousTab*/)
{
    const int tab = m_tabs->currentIndex();
    // However the tab was chosen (ShowTab, the mouse, a key of the tab bar), its own frame is the
    // one enabled.
    for (int i = 0; i < 3; ++i)
        if (QWidget *frame = findChild<QWidget *>(indexed("FraOptions", i)))
            frame->setEnabled(i == tab);
    // Leaving Transaction Entry drops the entry mode. Coming back then needs Update Bill or Adjust
    // Bill again, or openTransactionEntry sends the clerk to tab 0.
    if (tab != 2) {
        EntryMode.clear();
        restoreModes();
    }
    // Cases follow the tab order set in buildTabs: 0 statement, 1 HBPS, 2 entry, 3 discount, 4
    // confirmation.
    switch (tab) {
    case 0:
        LoadStatementTab();
        break;
    case 2:
        openTransactionEntry();
        break;
    case 3:
        m_discountTab->enterTab();
        break;
    case 4:
        openConfirmationTab();
        break;
    case 1:
        loadHbpsTab();
        break;
    default:
        break;
    }
}

void frmOutPatient::openTransactionEntry()
{
    // The mode text becomes both the frame's label and the tab's caption. With no mode the caption
    // is blank until a mode is chosen.
    control<QLabel>(QStringLiteral("Label1(1)"))->setText(EntryMode);
    m_tabs->setTabText(2, EntryMode);
    if (EntryMode.isEmpty()) {
        blankChargeGrid();
        ui::msgBox(QStringLiteral("Please click <Update Bill> or <Adjust Bill> button to activate the menu!"), ui::Icon::Information);
        ShowTab(0);
        return;
    }
    // A card record for the hospital number in the box decides whether Redeem Points can be used;
    // no row disables it.
    db::Recordset card = core::userConnection().execute(
        db::Statement("select * from PATIENT_DATA..tbCardMaster where HospNum = ?").arg(box(QStringLiteral("txtHospNum"))->text()));
    control<QPushButton>(QStringLiteral("cmdRedeem"))->setEnabled(!card.eof());
    openChargeGrid();
}

// Indexes match the option bar's order in kOptions. Index 5 (Reports) and any other index fall to
// the default and do nothing here.
void frmOutPatient::cmdOption_Click(int index)
{
    auto &g = core::g();
    switch (index) {
    case 0: {
        control<QPushButton>(QStringLiteral("cmdDiscount"))->setVisible(true);
        // For this client the hidden RUV button is reused as a Vat-Exempt button, and its handler
        // is cmdRUVCompute_Click.
        if (g.ClientName == QLatin1String("GOSPA")) {
            auto *vatExempt = control<QPushButton>(QStringLiteral("cmdRUVCompute"));
            vatExempt->setVisible(true);
            vatExempt->setEnabled(true);
            vatExempt->setText(QStringLiteral("Vat-Exempt"));
        }
        enterEntryMode(true);
        break;
    }
    case 1:
        control<QPushButton>(QStringLiteral("cmdDiscount"))->setVisible(false);
        control<QPushButton>(QStringLiteral("cmdRUVCompute"))->setVisible(false);
        enterEntryMode(false);
        break;
    case 2:
        ToggleCloseRecallBill();
        break;
    case 3:
    // Next Patient and Exit both unload the screen; the open flag is cleared only when
    // unloadScreen reports success.
    case 4:
        if (unloadScreen())
            g.OutPatientOpen = false;
        break;
    case 6:
        openAccountNumberUpdate();
        // After the account number update the statement tab is shown, so it reloads with the
        // changed account.
        ShowTab(0);
        break;
    default:
        break;
    }
}

void frmOutPatient::cmdCancel_Click()
{
    // The entry grid's leave-cell handling runs before leaveEntry, so the current cell is handled
    // before the entry is left.
    grdRevenueEntry_LeaveCell();
    leaveEntry();
}

void frmOutPatient::cmdRefresh_Click()
{
    ShowTab(0);
    // Called explicitly after ShowTab(0), so the statement reloads even if tab 0 was already
    // current.
    SSTab1_Click(0);
}

void frmOutPatient::Form_KeyDown(int &keyCode, int /*shift*/)
{
    // Keys the shared handler takes never reach this screen's own table.
    if (sharedKeyDown(keyCode))
        return;
    const auto &g = core::g();
    switch (keyCode) {
    case 113:
        // The key code is overwritten with 48 before the option runs; the option only runs if
        // optionOn(2) allows it.
        keyCode = 48;
        if (optionOn(2))
            cmdOption_Click(2);
        return;
    case 114:
    case 115: {
        // Example: key 114 with no entry mode and CanUpdateBill set runs option 0 (Update Bill);
        // key 115 with CanAdjustBill set runs option 1.
        const bool update = keyCode == 114;
        keyCode = 48;
        // A mode already set keeps its grid: the key does nothing until Save or Cancel.
        if (!EntryMode.isEmpty() || !(update ? g.CanUpdateBill : g.CanAdjustBill))
            return;
        cmdOption_Click(update ? 0 : 1);
        return;
    }
    default:
        return;
    }
}

bool frmOutPatient::previewKey(QWidget *target, int key)
{
    ui::BillGrid *fees = professionalFeeGrid();
    // Enter counts when it lands on the fee grid or on any widget inside it, such as the grid's
    // cell editor.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (target == fees || fees->isAncestorOf(target))) {
        int code = 13;
        // The key goes in as code 13, the value grdPF_KeyPress tests for; guard keeps an exception
        // inside the handler. Returning true consumes the key.
        ui::guard([&] { grdPF_KeyPress(code); });
        return true;
    }
    if (key != Qt::Key_Escape)
        return false;
    // Escape goes to the key table as code 27 and is always consumed. Every other key returns
    // false and reaches its target.
    int code = 27;
    ui::guard([&] { Form_KeyDown(code, 0); });
    return true;
}

} // namespace outpatient
