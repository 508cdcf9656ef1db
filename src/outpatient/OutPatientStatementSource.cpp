/*
 * Adapts the out-patient screen for the statement code. Each getter reads one of two things
 * through m_screen on every call: the text of a header or statement box looked up by object name,
 * or a field the screen filled while loading the visit. The setters write the print options back
 * into the screen, and the last three methods forward to the screen's own handling. Answers
 * therefore follow the boxes as they stand when asked, and fields such as PatientName stay empty
 * until the screen's load has filled them.
 */
#include "OutPatientStatementSource.h"

#include "frmOutPatient.h"

#include <QLabel>
#include <QLineEdit>

namespace outpatient {

// A name with no matching box gives an empty string rather than failing, so callers cannot tell a
// missing box from an empty one.
QString OutPatientStatementSource::text(const QString &box) const
{
    QLineEdit *b = m_screen.box(box);
    return b ? b->text() : QString();
}

// The screen's own visit number. It can differ from txtIDNum, because Form_Unload clears m_idNum
// but leaves the box as it was.
QString OutPatientStatementSource::IDNum() const { return m_screen.IDNum(); }
QString OutPatientStatementSource::HospNum() const { return m_screen.hospNum(); }
QString OutPatientStatementSource::txtIDNum() const { return text(QStringLiteral("txtIDNum")); }
// This is the box, which LoadPatientMaster overwrites with the master record's HospitalNumber()
// whenever the screen has a hospital number.
QString OutPatientStatementSource::txtHospNum() const { return text(QStringLiteral("txtHospNum")); }
// Reads the Tag property, not the text. LoadOutPatientVisit shows "number - company" in the box
// but stores the bare account number in Tag. Unlike text(), this assumes the box exists.
QString OutPatientStatementSource::AccountNum() const { return m_screen.box(QStringLiteral("txtAccount"))->property("Tag").toString(); }
QString OutPatientStatementSource::AccountName() const { return m_screen.AccountCompany; }
// Set only when the screen has a hospital number, in the form "Last, First Middle".
QString OutPatientStatementSource::PatientName() const { return m_screen.PatientFullName; }
QString OutPatientStatementSource::txtPatientName(int index) const { return text(QStringLiteral("txtPatientName(%1)").arg(index)); }
QString OutPatientStatementSource::PatientAddress() const { return m_screen.PatientAddress; }
QString OutPatientStatementSource::Age() const { return m_screen.PatientAge; }
QString OutPatientStatementSource::TelNumber() const { return m_screen.PatientTelNumber; }
QString OutPatientStatementSource::AdmDate() const { return text(QStringLiteral("txtAdmDate")); }
QString OutPatientStatementSource::DcrDate() const { return text(QStringLiteral("txtDcrDate")); }
QString OutPatientStatementSource::BillingDate() const { return text(QStringLiteral("txtBillingDate")); }
QString OutPatientStatementSource::AdmTime() const { return m_screen.AdmissionTime; }
QString OutPatientStatementSource::DcrTime() const { return m_screen.DischargeTime; }
QString OutPatientStatementSource::BillingTime() const { return m_screen.BillingTime; }
QString OutPatientStatementSource::Room() const { return text(QStringLiteral("txtRoom")); }
QString OutPatientStatementSource::RoomRate() const { return m_screen.RoomRateText; }
QString OutPatientStatementSource::CreditLimit() const { return text(QStringLiteral("txtCreditLimit")); }
QString OutPatientStatementSource::AttendingDoctor() const { return m_screen.AttendingDoctor; }
QString OutPatientStatementSource::Doctor2() const { return m_screen.SecondDoctor; }
QString OutPatientStatementSource::Doctor3() const { return m_screen.ThirdDoctor; }
QString OutPatientStatementSource::PatientClass() const { return m_screen.PatientClassification; }
QString OutPatientStatementSource::ServiceDescription() const { return m_screen.ServiceDescription; }
// Read straight from the label; for client VELK, GenerateControlNum fills lblControlNum when the
// bill closes.
QString OutPatientStatementSource::MedicareType() const { return m_screen.control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(); }
QString OutPatientStatementSource::ControlNum() const { return m_screen.control<QLabel>(QStringLiteral("lblControlNum"))->text(); }
QString OutPatientStatementSource::TotalHospBill() const { return text(QStringLiteral("txtTotalHospBill")); }

statements::ReceivableRow OutPatientStatementSource::Receivable(int index) const
{
    // An index outside 0 to ReceivableRows-1 gives a default-constructed row instead of indexing
    // the screen's arrays.
    if (index < 0 || index >= statements::ReceivableRows)
        return {};
    // The amount goes out wrapped in a QVariant; account and name go out as they stand.
    return {m_screen.CompanyAccounts[index], m_screen.CompanyNames[index], QVariant::fromValue(m_screen.CompanyAmounts[index])};
}

// Form_Load resets this flag to false, so a value set here lasts only until the screen loads
// again.
bool OutPatientStatementSource::DirectPrint() const { return m_screen.DirectPrintSOA; }
void OutPatientStatementSource::setDirectPrint(bool on) { m_screen.DirectPrintSOA = on; }
QString OutPatientStatementSource::StatementRemark() const { return m_screen.StatementRemark; }
void OutPatientStatementSource::setStatementRemark(const QString &remark) { m_screen.StatementRemark = remark; }
QString OutPatientStatementSource::ReportFile() const { return m_screen.ReportFile; }
void OutPatientStatementSource::setReportFile(const QString &file) { m_screen.ReportFile = file; }
QString OutPatientStatementSource::PackageName() const { return m_screen.PackageName; }
void OutPatientStatementSource::setPackageName(const QString &name) { m_screen.PackageName = name; }
QString OutPatientStatementSource::GetPackageName(const QString &idNum) { return m_screen.GetPackageName(idNum); }
// On the screen this turns to the Statement of Account tab and reloads it.
void OutPatientStatementSource::cmdRefresh_Click() { m_screen.cmdRefresh_Click(); }
bool OutPatientStatementSource::CheckOPPendingRequests(const QString &visitNumber) { return m_screen.CheckOPPendingRequests(visitNumber); }

} // namespace outpatient
