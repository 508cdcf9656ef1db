// The buttons of the in-patient screen's account tabs: the HBPS sheet's billed-up-to date, the
// payment-request letters and their verification, the room upgrade (or one client's VAT
// exemption) and the bill-up-to dialog.

#include "frmInPatient.h"

#include "stay/StayRoutines.h"
#include "frmBillUpTo.h"

#include "core/BillState.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/LoginLog.h"
#include "core/Rights.h"
#include "core/StayAmounts.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace inpatient {

// ---- HBPS ----------------------------------------------------------------------------------------

void frmInPatient::cmdUpdateBilled_Click()
{
    const QString idNum = box(QStringLiteral("txtIDNum"))->text().trimmed();
    core::openDialog(QStringLiteral("frmBillUpTo"), {{QStringLiteral("IDNum"), idNum}}, core::OpenMode::Modal);
    // Whatever the clerk did, the label shows what is stored now.
    db::Recordset rs = core::userConnection().execute(db::Statement("Select BillUpTo from Station..tbNurseDischargeNotice where IDNum = ?").arg(idNum));
    if (!rs.eof())
        control<QLabel>(QStringLiteral("lblBilledUpTo"))->setText(rs.text(QStringLiteral("BillUpTo")));
}

// ---- Request for Payment -------------------------------------------------------------------------

namespace {

// The kind of letter: 1 request for payment, 2 notice to the patient, 3 notice to the doctor.
QString letterCode(const frmInPatient &s)
{
    for (int i = 0; i < 3; ++i)
        if (s.control<QRadioButton>(QStringLiteral("optPaymentOption(%1)").arg(i))->isChecked())
            return QString::number(i + 1);
    return QString();
}

} // namespace

void frmInPatient::cmdRequestForPayment_Click()
{
    const auto &g = core::g();
    appendRemark(QStringLiteral("Click Print (Request for Payment Tab);"));
    ui::Hourglass busy;
    // The letter states the bill: not while a discount of it is stale (the database's words).
    const QString stale = core::staleDiscountRefusal(core::userConnection(), m_idNum, QStringLiteral("printing the statement"));
    if (!stale.isEmpty()) {
        busy.restore();
        ui::msgBox(stale, ui::Icon::Critical);
        return;
    }
    const QString code = letterCode(*this);
    db::Connection &c = core::userConnection();
    core::inGatedTransaction(c, core::Save::PaymentRequest, [&] {
        c.execute(db::Statement("Billing..sp_Billing_Update_PaymentRequestNotice ?,1, ?").arg(m_idNum).arg(code));
        c.execute(db::Statement("Billing..sp_Billing_Update_PaymentRequestNotice ?,0, '4'").arg(m_idNum));
    });

    // The letter is of the bill as it stands now, whatever the tabs loaded: its figures, the payments
    // and the companies of the split are read afresh; the amount asked for is the clerk's.
    showPaymentRequestFigures(false);

    // To the companies of the receivable split, in row order; to the patient when there is none.
    QString addressee;
    for (const QString &company : receivableCompanies()) {
        if (!company.trimmed().isEmpty())
            addressee += company + QStringLiteral("; ");
    }
    if (!addressee.isEmpty()) {
        addressee = addressee.trimmed();
        addressee.chop(1);
    } else {
        addressee = box(QStringLiteral("txtHospNum"))->text().trimmed();
    }

    QString report = QStringLiteral("\\RequestForDeposit.rpt");
    auto option = [this](const QString &name) { return control<QRadioButton>(name)->isChecked(); };
    if (option(QStringLiteral("optPaymentOption(1)")))
        report = QStringLiteral("\\NoticetoPatient.rpt");
    else if (option(QStringLiteral("optPaymentOption(2)")))
        report = QStringLiteral("\\NoticetoDoctor.rpt");
    // The notice level is chosen only where the screen shows it; hidden, it would always replace
    // the letter with its design default.
    if (!control<QGroupBox>(QStringLiteral("fraNotices"))->isHidden()) {
        if (option(QStringLiteral("optNotice(1)")))
            report = QStringLiteral("\\FirstNotice.rpt");
        else if (option(QStringLiteral("optNotice(2)")))
            report = QStringLiteral("\\SecondNotice.rpt");
        else if (option(QStringLiteral("optNotice(3)")))
            report = QStringLiteral("\\FinalNotice.rpt");
    }

    auto amount = [this](const char *name) { return core::ToCurrency(box(QString::fromLatin1(name))->text()); };
    auto value = [](db::Money m) { return QVariant::fromValue(m); };
    const bool open = box(QStringLiteral("txtRemark"))->text().toUpper().trimmed() == QLatin1String("OPEN");
    const QVariantList parameters = {
        g.Company.toUpper(),
        addressee.left(250),
        PatientFullName,
        m_idNum,
        m_hospNum,
        box(QStringLiteral("txtRoom"))->text(),
        // What the bill leaves after the payments, the payments, and the bill before them.
        value(amount("txtHospitalBill") + amount("txtMedicalFee")),
        value(amount("txtDeposit")),
        value(amount("txtNetHospital")),
        g.HeadBilling,
        value(open ? db::Money::fromInt(999) : amount("txtCreditLimit")),
        control<QLabel>(QStringLiteral("lblNoticeDate"))->text().trimmed(),
        value(amount("txtForDeposit")),
        core::LTrim(box(QStringLiteral("txtAttendingDr"))->text()),
        box(QStringLiteral("txtAdmDate"))->text().trimmed(),
        g.CurrentUser ? g.CurrentUser->employeename() : QString(),
    };
    reports::OpenReport(g.ReportsPath + report, parameters);
    busy.restore();
    reports::ShowReport(false, QStringLiteral("Request for Payment"), false, false);
}

void frmInPatient::cmdCancelRequestForPament_Click()
{
    appendRemark(QStringLiteral("Click Cancel (Request for Payment Tab);"));
    ShowTab(0);
}

void frmInPatient::cmdVerify_Click()
{
    appendRemark(QStringLiteral("Click Verify (Request for Payment Tab);"));
    ui::Hourglass busy;
    QString kind = QStringLiteral("3");
    if (control<QRadioButton>(QStringLiteral("optPaymentOption(0)"))->isChecked())
        kind = QStringLiteral("1");
    else if (control<QRadioButton>(QStringLiteral("optPaymentOption(1)"))->isChecked())
        kind = QStringLiteral("2");
    db::Connection &c = core::userConnection();
    core::inGatedTransaction(c, core::Save::PaymentRequest, [&] {
        c.execute(db::Statement("Billing..sp_Billing_Update_PaymentRequestNotice ?,1, ?").arg(m_idNum).arg(kind));
    });
    busy.restore();
    ui::msgBox(QStringLiteral("Notice was successfully verified!"), ui::Icon::Information);
}

// ---- Room upgrade / VAT exemption ----------------------------------------------------------------

void frmInPatient::cmdTransfer_Click()
{
    const QString idNum = box(QStringLiteral("txtIDNum"))->text();
    const QString last = box(QStringLiteral("txtPatientName(0)"))->text();
    const QString first = box(QStringLiteral("txtPatientName(1)"))->text();
    const QString middle = box(QStringLiteral("txtPatientName(2)"))->text();
    if (control<QPushButton>(QStringLiteral("cmdTransfer"))->text() == QLatin1String("Vat-Exempt")) {
        if (CheckIfVatExemptChargesExists()) {
            ui::msgBox(QStringLiteral("Kindly reverse first the previous VAT-EXEMPT transaction that has been saved before generating a new "
                                      "one. To reverse, please go to the ADJUST BILL option."),
                       ui::Icon::Information, QStringLiteral("MESSAGE"));
            return;
        }
        core::openDialog(QStringLiteral("frmVatExempt"),
                         {{QStringLiteral("IDNum"), idNum}, {QStringLiteral("PatientName"), last + QStringLiteral(", ") + first + QStringLiteral(" ") + middle}},
                         core::OpenMode::Modal);
        return;
    }
    const db::Recordset moved = core::userConnection().execute(
        db::Statement("Select top 1 * from Patient_Data..tbAdmRoomTransfer where IDNum = ? order by transferdate desc").arg(idNum));
    if (moved.eof()) {
        ui::msgBox(QStringLiteral("The Patient has not yet been transferred to other Room! Kindly Coordinate with the Nurse' Station"),
                   ui::Buttons::OK, ui::Icon::None, QStringLiteral("MESSAGE"));
        return;
    }
    core::openDialog(QStringLiteral("frmRoomTransfer"),
                     {{QStringLiteral("HospNum"), box(QStringLiteral("txtHospNum"))->text()},
                      {QStringLiteral("IDNum"), idNum},
                      {QStringLiteral("LastName"), last},
                      {QStringLiteral("FirstName"), first},
                      {QStringLiteral("MiddleName"), middle},
                      {QStringLiteral("NewRoom"), box(QStringLiteral("txtRoom"))->text()}},
                     core::OpenMode::Modal);
}

void registerAccountTabWindows()
{
    core::registerDialog(QStringLiteral("frmBillUpTo"), [] { return new frmBillUpTo; });
}

} // namespace inpatient
