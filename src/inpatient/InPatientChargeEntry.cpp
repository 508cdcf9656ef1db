// The Transaction Entry tab of the in-patient screen: the editor's wiring, Save and the posting of
// the slip, and the package-item grid routines.
#include "frmInPatient.h"

#include "stay/ChargeEntry.h"
#include "stay/ChargePosting.h"
#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/TextRoutines.h"
#include "grid/FlexGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace inpatient {

// Each field is a lambda, so the rate box and the RoomClass, SurgicalFee and AnesthesiologyFee
// members are read whenever the entry calls them, not once here.
void frmInPatient::wireChargeEntry()
{
    // The admission's room prices its lines.
    buildChargeEntry({.roomRate = [this] { return box(QStringLiteral("txtRoomRate"))->text(); },
                      .rateClass = [this] { return RoomClass; },
                      .surgicalFee = [this] { return SurgicalFee; },
                      .anesthesiologyFee = [this] { return AnesthesiologyFee; }});
}

// Buttons 0 and 1 are the Update Bill and Adjust Bill entries of the option bar's table.
void frmInPatient::enableModesAfterSave()
{
    optionButton(0)->setEnabled(true);
    optionButton(1)->setEnabled(true);
}

bool frmInPatient::SaveCharges(const QString &mode)
{
    const QString original = box(QStringLiteral("txtOriginalRoom"))->text().trimmed();
    stay::ChargeSlip slip;
    // A numeric admission number posts as in-patient "I"; anything else posts as out-patient "O".
    slip.patientType = core::IsNumeric(m_idNum) ? QStringLiteral("I") : QStringLiteral("O");
    slip.idNum = m_idNum;
    slip.hospNum = m_hospNum;
    // A set original room wins: original "301" with current "405" posts to 301, and only a blank
    // original falls back to the trimmed current room.
    slip.room = original.isEmpty() ? box(QStringLiteral("txtRoom"))->text().trimmed() : original;
    slip.employeeCode = core::g().EmployeeCode;
    slip.vatCodes = stay::inPatientDoctorFeeCodes();
    // The whole revenue-entry grid goes out as one slip in the given mode, and the result is
    // saveChargeSlip's.
    return stay::saveChargeSlip(core::userConnection(), *m_grdRevenueEntry, mode, slip);
}

// Unlike SaveCharges, the room is taken untrimmed with no fallback to txtRoom, and no VAT codes
// are set. The result is true whenever postDoctorFeeLine returns.
bool frmInPatient::SaveDoctorCharge(const QString &doctorCode, const QString &amount)
{
    stay::ChargeSlip slip;
    slip.patientType = core::IsNumeric(m_idNum) ? QStringLiteral("I") : QStringLiteral("O");
    slip.idNum = m_idNum;
    slip.hospNum = m_hospNum;
    slip.room = box(QStringLiteral("txtOriginalRoom"))->text();
    slip.employeeCode = core::g().EmployeeCode;
    stay::postDoctorFeeLine(core::userConnection(), slip, doctorCode, amount);
    return true;
}

bool frmInPatient::CheckIfDoctor(const QString &strDept)
{
    // A department counts as a doctor only when the revenue-code table has a row for it with DRCR
    // 'P' and LGRP 'F'. TOP 1 stops at the first match, and no row means false.
    const db::Recordset rs = core::userConnection().execute(
        db::Statement("SELECT TOP 1 RevenueID FROM BUILD_FILE..TBCOREVENUECODE WHERE RevenueID = ? AND DRCR = 'P' AND LGRP = 'F'").arg(strDept));
    return !rs.eof();
}

// Appends one grid row per package item and writes into the grid's current row after AddItem.
// RevenueID, ItemID, Description, Price, Quantity and DrCr go to columns 1, 2, 4, 5, 6 and 12. A
// price of 1234.5 is shown as "1,234.50".
void frmInPatient::LoadPackageItems(const QString &packageCode)
{
    db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_BILLING_SearchPackage ?").arg(packageCode));
    for (; !rs.eof(); rs.moveNext()) {
        m_grdRevenueEntry->AddItem();
        const int row = m_grdRevenueEntry->Row();
        m_grdRevenueEntry->setTextMatrix(row, 1, rs.text(QStringLiteral("RevenueID")));
        m_grdRevenueEntry->setTextMatrix(row, 2, rs.text(QStringLiteral("ItemID")));
        m_grdRevenueEntry->setTextMatrix(row, 4, rs.text(QStringLiteral("Description")));
        m_grdRevenueEntry->setTextMatrix(row, 5, core::formatNumber(rs.money(QStringLiteral("Price")), QStringLiteral("#,##0.00")));
        m_grdRevenueEntry->setTextMatrix(row, 6, rs.text(QStringLiteral("Quantity")));
        m_grdRevenueEntry->setTextMatrix(row, 12, rs.text(QStringLiteral("DrCr")));
        moveEntryCell(row + 1, m_grdRevenueEntry->Col());
    }
}

// The scan starts at row 1, skips the row being edited and stops at the first other row holding
// the same code in column 1. Repaints are held off during the loop and turned back on before
// returning.
bool frmInPatient::IsRevenueCodeUnique(qint16 row, const QString &revenueID)
{
    m_grdRevenueEntry->setUpdatesEnabled(false);
    bool unique = true;
    for (int r = 1; r < m_grdRevenueEntry->Rows() && unique; ++r)
        unique = r == row || m_grdRevenueEntry->TextMatrix(r, 1) != revenueID;
    m_grdRevenueEntry->setUpdatesEnabled(true);
    return unique;
}

} // namespace inpatient
