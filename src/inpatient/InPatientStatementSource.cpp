/*
 * Adapts the in-patient screen to the statement commands' source interface. Each getter either
 * reads a named text box through the private text helper or returns a field the screen already
 * holds, and each setter writes straight back into the screen. Nothing is cached here beyond the
 * reference to the screen, so every call reflects the screen as it stands at that moment,
 * including after a reload. Receivable builds one row from three boxes of the same index, and
 * GetPackageName and cmdRefresh_Click pass straight through to the screen.
 */
#include "InPatientStatementSource.h"

#include "frmInPatient.h"

#include <QLabel>
#include <QLineEdit>

namespace inpatient {

// Finds the box on the screen by its object name. A name with no box gives an empty string rather
// than dereferencing null, so every getter built on this helper returns empty text for a missing
// box.
QString InPatientStatementSource::text(const QString &box) const
{
    QLineEdit *b = m_screen.box(box);
    return b ? b->text() : QString();
}

// IDNum and HospNum ask the screen for the numbers it holds, while txtIDNum and txtHospNum below
// return the box text exactly as it is shown.
QString InPatientStatementSource::IDNum() const { return m_screen.IDNum(); }
QString InPatientStatementSource::HospNum() const { return m_screen.hospNum(); }
QString InPatientStatementSource::txtIDNum() const { return text(QStringLiteral("txtIDNum")); }
QString InPatientStatementSource::txtHospNum() const { return text(QStringLiteral("txtHospNum")); }
// Reads the bare account number from the Tag property that the admission display sets, not the box
// text, which carries " - company" after the number. This line uses the box directly rather than
// the text helper, so the txtAccount box must exist.
QString InPatientStatementSource::AccountNum() const { return m_screen.box(QStringLiteral("txtAccount"))->property("Tag").toString(); }
QString InPatientStatementSource::AccountName() const { return m_screen.AccountCompanyName; }
QString InPatientStatementSource::PatientName() const { return m_screen.PatientFullName; }
// The screen fills box 0 with the last name, 1 with the first name and 2 with the middle name, so
// txtPatientName(1) returns the first name.
QString InPatientStatementSource::txtPatientName(int index) const { return text(QStringLiteral("txtPatientName(%1)").arg(index)); }
QString InPatientStatementSource::PatientAddress() const { return m_screen.PatientAddress; }
QString InPatientStatementSource::Age() const { return m_screen.PatientAge; }
QString InPatientStatementSource::TelNumber() const { return m_screen.PatientTelNumber; }
// The three dates come from the boxes as displayed, while the times below come from fields that
// the admission display fills.
QString InPatientStatementSource::AdmDate() const { return text(QStringLiteral("txtAdmDate")); }
QString InPatientStatementSource::DcrDate() const { return text(QStringLiteral("txtDcrDate")); }
QString InPatientStatementSource::BillingDate() const { return text(QStringLiteral("txtBillingDate")); }
QString InPatientStatementSource::AdmTime() const { return m_screen.AdmissionTime; }
QString InPatientStatementSource::DcrTime() const { return m_screen.DischargeTime; }
QString InPatientStatementSource::BillingTime() const { return m_screen.BillingTime; }
QString InPatientStatementSource::Room() const { return text(QStringLiteral("txtRoom")); }
QString InPatientStatementSource::RoomRate() const { return text(QStringLiteral("txtRoomRate")); }
QString InPatientStatementSource::CreditLimit() const { return text(QStringLiteral("txtCreditLimit")); }
QString InPatientStatementSource::Remark() const { return text(QStringLiteral("txtRemark")); }
QString InPatientStatementSource::AttendingDoctor() const { return m_screen.AttendingDoctorName; }
QString InPatientStatementSource::PatientClass() const { return m_screen.PatientClassText; }
QString InPatientStatementSource::ServiceDescription() const { return m_screen.ServiceDescription; }
// Reads index 0 of the medicare type labels. The text is read whether or not the screen's client
// switches show the label.
QString InPatientStatementSource::MedicareType() const { return m_screen.control<QLabel>(QStringLiteral("lblMedicareType(0)"))->text(); }
QString InPatientStatementSource::ControlNum() const { return m_screen.control<QLabel>(QStringLiteral("lblControlNum"))->text(); }
QString InPatientStatementSource::TotalHospBill() const { return text(QStringLiteral("txtTotalHospBill")); }
QString InPatientStatementSource::StartDate() const { return m_screen.StartDate(); }
// Writes the statement range back into the screen, so a later StartDate call through this source
// or the screen returns the new value.
void InPatientStatementSource::setStartDate(const QString &date) { m_screen.setStartDate(date); }
QString InPatientStatementSource::EndDate() const { return m_screen.EndDate(); }
void InPatientStatementSource::setEndDate(const QString &date) { m_screen.setEndDate(date); }

// The index picks the boxes txtAccountTransfer(i), txtCompany(i) and txtTransferAmount(i); for
// example, index 2 reads the boxes suffixed "(2)". Missing boxes give empty parts.
statements::ReceivableRow InPatientStatementSource::Receivable(int index) const
{
    return {text(QStringLiteral("txtAccountTransfer(%1)").arg(index)), text(QStringLiteral("txtCompany(%1)").arg(index)),
            text(QStringLiteral("txtTransferAmount(%1)").arg(index))};
}

// Reads and writes the screen's DirectPrintSOA flag, which Form_Load resets to false each time the
// screen loads.
bool InPatientStatementSource::DirectPrint() const { return m_screen.DirectPrintSOA; }
void InPatientStatementSource::setDirectPrint(bool on) { m_screen.DirectPrintSOA = on; }
QString InPatientStatementSource::StatementRemark() const { return m_screen.StatementRemark; }
void InPatientStatementSource::setStatementRemark(const QString &remark) { m_screen.StatementRemark = remark; }
QString InPatientStatementSource::ReportFile() const { return m_screen.ReportFile; }
void InPatientStatementSource::setReportFile(const QString &file) { m_screen.ReportFile = file; }
QString InPatientStatementSource::PackageName() const { return m_screen.PackageName; }
void InPatientStatementSource::setPackageName(const QString &name) { m_screen.PackageName = name; }
// Not const because the screen's GetPackageName does the lookup for the given admission number.
QString InPatientStatementSource::GetPackageName(const QString &idNum) { return m_screen.GetPackageName(idNum); }
void InPatientStatementSource::cmdRefresh_Click() { m_screen.cmdRefresh_Click(); }

} // namespace inpatient
