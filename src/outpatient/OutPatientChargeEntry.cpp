// The Transaction Entry tab of the out-patient screen: the shared charge-entry editor on this
// screen's grid, its layout, Save and the posting of the slip.
#include "frmOutPatient.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "grid/FlexGrid.h"
#include "stay/ChargeEntry.h"
#include "stay/ChargePosting.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace outpatient {

void frmOutPatient::wireChargeEntry()
{
    buildChargeEntry({.rateClass = [this] { return RateClass; }});
    // The entry box's own keys: Enter runs the column's step, then the column's filter. The screen
    // has no key rule of its own for other controls.
    QLineEdit *entry = box(QStringLiteral("txtRevenueEntry"));
    auto *keys = new ui::KeyPreview(this);
    keys->setEnterMovesOn(false);
    ui::KeyPreview::keepEnter(entry);
    keys->setFilter(entry, [this](int code) { return m_chargeEntry->keyPress(code); });
}

void frmOutPatient::InitializeRevenueGrid()
{
    m_chargeEntry->layout();
    // This screen's widths in twips; Doc. Num keeps the grid's default width.
    auto *grid = control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry"));
    const std::pair<int, int> widths[] = {{1, 1000}, {2, 1000}, {4, 4000}, {5, 1000}, {6, 800}, {7, 1000}, {15, 1000}};
    for (const auto &[col, twips] : widths)
        grid->setColWidth(col, twips);
    grid->setColWidth(3, -1);
}


bool frmOutPatient::SaveCharges(const QString &mode)
{
    stay::ChargeSlip slip;
    slip.patientType = core::IsNumeric(m_idNum) ? QStringLiteral("I") : QStringLiteral("O");
    slip.idNum = m_idNum;
    slip.hospNum = m_hospNum;
    slip.room = box(QStringLiteral("txtRoom"))->text();
    slip.employeeCode = core::userEmployeeCode();
    slip.vatCodes = {QStringLiteral("MD")};
    // The whole slip or nothing: a failure leaves the grid as it was for another try.
    return stay::saveChargeSlip(core::userConnection(), *control<ui::FlexGrid>(QStringLiteral("grdRevenueEntry")), mode, slip);
}

} // namespace outpatient
