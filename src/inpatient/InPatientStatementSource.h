/*
 * Declares the statement source for the in-patient screen. It holds only a reference to the screen
 * and overrides every value the statement commands read or write. Most bodies live in the source
 * file. The inline ones report the screen kind, return empty text for the second and third doctor
 * slots, and answer true to the pending-request check whatever admission is asked about.
 */
#pragma once

#include "statements/StatementSource.h"

namespace inpatient {

// A forward declaration is enough because the class holds the screen only by reference.
class frmInPatient;

// The values the statement commands read from the in-patient screen, and write back to it.
class InPatientStatementSource : public statements::StatementSource {
public:
    // Binds to the screen without copying it, so the screen must outlive this source.
    explicit InPatientStatementSource(frmInPatient &screen) : m_screen(screen) {}

    statements::ScreenKind kind() const override { return statements::ScreenKind::InPatient; }
    QString IDNum() const override;
    QString HospNum() const override;
    QString txtIDNum() const override;
    QString txtHospNum() const override;
    QString AccountNum() const override;
    QString AccountName() const override;
    // Returns the shown "number - company" text, unlike AccountNum, which returns the bare number
    // from the box's Tag.
    QString txtAccount() const override { return text(QStringLiteral("txtAccount")); }
    QString PatientName() const override;
    QString txtPatientName(int index) const override;
    QString PatientAddress() const override;
    QString Age() const override;
    QString TelNumber() const override;
    QString AdmDate() const override;
    QString DcrDate() const override;
    QString BillingDate() const override;
    QString AdmTime() const override;
    QString DcrTime() const override;
    QString BillingTime() const override;
    QString Room() const override;
    QString RoomRate() const override;
    QString CreditLimit() const override;
    QString Remark() const override;
    QString AttendingDoctor() const override;
    // This screen has no second or third doctor, so both slots are always empty.
    QString Doctor2() const override { return {}; }
    QString Doctor3() const override { return {}; }
    QString PatientClass() const override;
    QString ServiceDescription() const override;
    QString MedicareType() const override;
    QString ControlNum() const override;
    QString TotalHospBill() const override;
    QString StartDate() const override;
    void setStartDate(const QString &date) override;
    QString EndDate() const override;
    void setEndDate(const QString &date) override;
    statements::ReceivableRow Receivable(int index) const override;
    bool DirectPrint() const override;
    void setDirectPrint(bool on) override;
    QString StatementRemark() const override;
    void setStatementRemark(const QString &remark) override;
    QString ReportFile() const override;
    void setReportFile(const QString &file) override;
    QString PackageName() const override;
    void setPackageName(const QString &name) override;
    QString GetPackageName(const QString &idNum) override;
    void cmdRefresh_Click() override;
    // Always reports true, whatever number is passed.
    bool CheckOPPendingRequests(const QString &) override { return true; }

private:
    QString text(const QString &box) const;
    // A reference member, so every read goes to the live screen and the class cannot be reassigned
    // to another screen.
    frmInPatient &m_screen;
};

} // namespace inpatient
