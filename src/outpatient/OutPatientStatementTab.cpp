// The out-patient Statement of Account tab: what it loads, the amount due, and the fee grid whose
// amounts the clerk changes in place.
#include "frmOutPatient.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "grid/ProfessionalFeeList.h"
#include "stay/ChargePosting.h"
#include "stay/StatementTab.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/ui/BillGrid.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QLineEdit>

namespace outpatient {

void frmOutPatient::loadStatementTab()
{
    InitializeProfessionalFeeGrid();
    LoadChargesSummary(m_idNum);
    LoadProfessionalFees(m_idNum);
    LoadPayments(m_idNum);
    LoadReceivableAndTotals();
}

db::Money frmOutPatient::showAmountDue(db::Money hospitalBill, const StayAmountsRead &)
{
    box(QStringLiteral("txtTotalDue"))->setText(core::regionalAmount(valueOf(box(QStringLiteral("txtExcessPF"))) + hospitalBill));
    return valueOf(box(QStringLiteral("txtTotalDue")));
}

void frmOutPatient::grdPF_KeyPress(int &keyAscii)
{
    if (keyAscii != 13)
        return;
    ui::BillGrid *fees = professionalFeeGrid();
    const int row = fees->Row();
    const db::Money old = valueOf(fees->TextMatrix(row, 2));
    // Empty or non-numeric text leaves the fee as it was.
    const QString typed = fees->EditText();
    const std::optional<db::Money> entered = db::Money::parse(QString(typed).remove(QLatin1Char(',')).trimmed());
    const db::Money fresh = entered ? entered->rounded(2, db::Rounding::HalfAwayFromZero) : old;
    const db::Money difference = fresh - old;
    // The cell keeps its stored text until a post succeeds.
    if (row >= 0)
        if (QTableWidgetItem *cell = fees->item(row, 2))
            fees->closePersistentEditor(cell);

    if (!box(QStringLiteral("txtBillingDate"))->text().isEmpty()) {
        ui::msgBox(QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."),
                   ui::Buttons::OK, ui::Icon::None, QStringLiteral("Notification"));
        return;
    }
    const QString doctor = row >= 1 ? fees->TextMatrix(row, 5) : QString();
    if (!difference.isZero() && !doctor.isEmpty()) {
        const auto &g = core::g();
        // A raised fee posts as Update Bill does, a lowered one as Adjust Bill.
        const core::Opening entry = difference > db::Money() ? core::Opening::UpdateBill : core::Opening::AdjustBill;
        if (!core::HasUserRight(entry) || !(g.CanUpdateBill || g.CanAdjustBill)) {
            ui::msgBox(QStringLiteral("Sorry you are not allowed to process this option"), ui::Icon::Information);
            return;
        }
        // The fee is brought to the amount typed from what the ledger holds now; the row and the
        // totals move by what the fee really moved from the figure shown.
        db::Money now;
        try {
            now = SaveDoctorCharge(doctor, fresh);
        } catch (const core::Refusal &refusal) {
            ui::restoreDefaultPointer();
            refusal.show();
            return;
        }
        const db::Money change = now - old;
        fees->setTextMatrix(row, 2, core::formatNumber(now, QStringLiteral("0.00")));
        fees->setTextMatrix(row, 4, core::formatNumber(now - valueOf(fees->TextMatrix(row, 3)), QStringLiteral("0.00")));
        for (const char *name : {"txtAmountPF", "txtExcessPF", "txtTotalDue"}) {
            QLineEdit *total = box(QString::fromLatin1(name));
            total->setText(core::regionalAmount(valueOf(total) + change));
        }
        // The fee may leave the discount stale: the due then says so rather than a moved figure.
        showStaleDues();
    }
    const int next = std::max(row + 1, 1);
    if (next >= fees->Rows())
        fees->setRows(next + 1);
    fees->setCurrentCell(next, 2);
}

db::Money frmOutPatient::SaveDoctorCharge(const QString &doctorCode, db::Money fee)
{
    stay::ChargeSlip slip;
    slip.patientType = core::IsNumeric(m_idNum) ? QStringLiteral("I") : QStringLiteral("O");
    slip.idNum = m_idNum;
    slip.hospNum = m_hospNum;
    slip.room = QStringLiteral("OPD");
    slip.employeeCode = core::userEmployeeCode();
    const db::Money now = stay::postDoctorFeeChange(core::userConnection(), slip, doctorCode, fee);
    ui::restoreDefaultPointer();
    return now;
}

} // namespace outpatient
