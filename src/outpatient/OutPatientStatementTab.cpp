// The out-patient Statement of Account tab: its lists, the receivable split, the totals, and the fee
// grid whose amounts the clerk changes in place.
#include "frmOutPatient.h"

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
#include <QTreeWidget>

namespace outpatient {

namespace {

db::Connection &connection() { return core::userConnection(); }

QString money(db::Money m) { return core::formatNumber(m, QStringLiteral("#,##0.00")); }

// A displayed amount read back: its grouping dropped, two decimals.
db::Money valueOf(const QString &text) { return core::ToCurrency(text).rounded(2, db::Rounding::HalfAwayFromZero); }
db::Money valueOf(const QLineEdit *box) { return valueOf(box->text()); }

} // namespace

ui::BillGrid *frmOutPatient::professionalFeeGrid() const { return control<ui::BillGrid>(QStringLiteral("grdPF")); }

void frmOutPatient::loadStatementTab()
{
    InitializeProfessionalFeeGrid();
    LoadChargesSummary(m_idNum);
    LoadProfessionalFees(m_idNum);
    LoadPayments(m_idNum);
    LoadReceivableDistribution();
    ComputeSummaryTotals();
}

void frmOutPatient::InitializeProfessionalFeeGrid() { grid::InitPFGrid(*professionalFeeGrid()); }

void frmOutPatient::LoadChargesSummary(const QString &idNum)
{
    ui::Hourglass busy;
    const inpatient::ChargeTotals totals = inpatient::fillChargesSummary(*control<QTreeWidget>(QStringLiteral("lvwCharges")), connection(), idNum);
    box(QStringLiteral("txtAmountCharges"))->setText(money(totals.amount));
    box(QStringLiteral("txtPHICCharges"))->setText(money(totals.phic));
    box(QStringLiteral("txtExcessCharges"))->setText(money(totals.excess));
}

void frmOutPatient::LoadPayments(const QString &idNum)
{
    ui::Hourglass busy;
    const db::Money total = inpatient::fillPayments(*control<QTreeWidget>(QStringLiteral("lvwPayments")), connection(), idNum, false);
    box(QStringLiteral("txtAmountPayments"))->setText(money(total));
}

void frmOutPatient::LoadProfessionalFees(const QString &idNum)
{
    const grid::FeeTotals totals = grid::LoadPFGrid(*professionalFeeGrid(), connection(), idNum);
    box(QStringLiteral("txtAmountPF"))->setText(money(totals.amount));
    box(QStringLiteral("txtPHICPF"))->setText(money(totals.phic));
    box(QStringLiteral("txtExcessPF"))->setText(money(totals.excess));
}

void frmOutPatient::LoadReceivableDistribution()
{
    const std::optional<inpatient::ReceivableSplit> split = inpatient::readReceivableSplit(connection(), m_idNum);
    for (int n = 1; n <= 5; ++n) {
        const int slot = inpatient::companySlot(n);
        CompanyAccounts[slot] = split ? split->accounts[slot] : QString();
        CompanyNames[slot] = split ? split->names[slot] : QString();
        CompanyAmounts[slot] = split ? split->amounts[slot] : db::Money();
        // The account is tested as stored: a few blanks count as an account.
        menuItem(QStringLiteral("mnuCompany%1").arg(n))->setEnabled(split && !split->accounts[slot].isEmpty());
    }
    if (split) {
        CompanyAccounts[3] = split->accounts[3];
        CompanyNames[3] = split->names[3];
    }
}

void frmOutPatient::ComputeSummaryTotals()
{
    box(QStringLiteral("txtTotalCharges"))->setText(box(QStringLiteral("txtAmountCharges"))->text());
    box(QStringLiteral("txtTotalPayment"))->setText(box(QStringLiteral("txtAmountPayments"))->text());
    box(QStringLiteral("txtTotalMedicare"))->setText(box(QStringLiteral("txtPHICCharges"))->text());
    const db::Money hospitalBill = valueOf(box(QStringLiteral("txtExcessCharges"))) - valueOf(box(QStringLiteral("txtAmountPayments")));
    box(QStringLiteral("txtTotalHospBill"))->setText(money(hospitalBill));
    box(QStringLiteral("txtTotalDue"))->setText(money(valueOf(box(QStringLiteral("txtExcessPF"))) + hospitalBill));
    // The primary account carries what the five companies do not.
    db::Money primary = valueOf(box(QStringLiteral("txtTotalDue")));
    for (int slot : {0, 1, 2, 4, 5})
        primary -= CompanyAmounts[slot];
    CompanyAmounts[3] = primary;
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
        if (!core::HasUserRight(QStringLiteral("ACET")) || !(g.CanUpdateBill || g.CanAdjustBill)) {
            ui::msgBox(QStringLiteral("Sorry you are not allowed to process this option"), ui::Icon::Information);
            return;
        }
        SaveDoctorCharge(doctor, core::formatNumber(difference, QStringLiteral("0.00")));
        fees->setTextMatrix(row, 2, core::formatNumber(fresh, QStringLiteral("0.00")));
        fees->setTextMatrix(row, 4, core::formatNumber(fresh - valueOf(fees->TextMatrix(row, 3)), QStringLiteral("0.00")));
        for (const char *name : {"txtAmountPF", "txtExcessPF", "txtTotalDue"}) {
            QLineEdit *total = box(QString::fromLatin1(name));
            total->setText(money(valueOf(total) + difference));
        }
    }
    const int next = std::max(row + 1, 1);
    if (next >= fees->Rows())
        fees->setRows(next + 1);
    fees->setCurrentCell(next, 2);
}

bool frmOutPatient::SaveDoctorCharge(const QString &doctorCode, const QString &amount)
{
    inpatient::ChargeSlip slip;
    slip.patientType = core::IsNumeric(m_idNum) ? QStringLiteral("I") : QStringLiteral("O");
    slip.idNum = m_idNum;
    slip.hospNum = m_hospNum;
    slip.room = QStringLiteral("OPD");
    slip.employeeCode = core::userEmployeeCode();
    inpatient::postDoctorFeeLine(connection(), slip, doctorCode, amount);
    ui::restoreDefaultPointer();
    return true;
}

} // namespace outpatient
