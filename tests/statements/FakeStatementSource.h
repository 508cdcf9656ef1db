/*
 * Implements StatementSource over plain public fields, so statement commands run without a billing
 * screen. Each getter returns its field and each setter writes it, so tests can read back what a
 * command stored: the period dates, report file, direct-print flag, statement remark and package
 * name. The screen kind chosen at construction fixes the patient class default. Lookups that would
 * reach the database answer from preset fields and log their arguments.
 */
#pragma once

#include "statements/StatementSource.h"

#include <QStringList>

#include <array>

namespace statements {

// A statement source of plain values: a billing screen's state without a screen. Every value is a
// public member; the calls the commands make back are counted or recorded.
struct FakeStatementSource : StatementSource {
    // Out-patient sources get a single-space class, which the by-date list carries at position 20.
    // In-patient sources keep a null class.
    explicit FakeStatementSource(ScreenKind screen = ScreenKind::InPatient) : screen(screen)
    {
        if (screen == ScreenKind::OutPatient)
            patientClass = QStringLiteral(" ");
    }

    ScreenKind screen;
    // The *Box fields model text boxes that may differ from the stored numbers. They are null
    // until a test sets them.
    QString idNum, hospNum, idNumBox, hospNumBox;
    QString accountNum, accountName, accountBox;
    QString patientName, patientAddress, age, telNumber;
    std::array<QString, 3> nameBoxes;
    QString admDate, dcrDate, billingDate, admTime, dcrTime, billingTime;
    QString room, roomRate, creditLimit, remark;
    QString attendingDoctor, doctor2, doctor3, patientClass, serviceDescription;
    QString medicareType, controlNum, totalHospBill;
    QString startDate, endDate;
    // Indexed by the row constants of StatementSource, such as PrimaryRow, with ReceivableRows
    // entries.
    std::array<ReceivableRow, ReceivableRows> receivable;
    // Commands both read and clear this flag, so tests inspect it after a call as well as before.
    bool directPrint = false;
    // Written only by the command-side setters below, so a test can tell what a command stored.
    QString statementRemark, reportFile, packageName;
    // What GetPackageName answers, and the numbers it was asked for.
    QString packageOfAdmission;
    QStringList packageLookups;
    // Incremented once per cmdRefresh_Click, so a test compares it with a snapshot taken before
    // the command.
    int refreshes = 0;
    // What the pending-request check answers, and the visits it was asked about.
    bool noPendingRequests = true;
    QStringList pendingChecks;

    ScreenKind kind() const override { return screen; }
    QString IDNum() const override { return idNum; }
    QString HospNum() const override { return hospNum; }
    // Falls back to the stored number only when the box is null. An empty but set box is returned
    // as empty.
    QString txtIDNum() const override { return idNumBox.isNull() ? idNum : idNumBox; }
    QString txtHospNum() const override { return hospNumBox.isNull() ? hospNum : hospNumBox; }
    QString AccountNum() const override { return accountNum; }
    QString AccountName() const override { return accountName; }
    QString txtAccount() const override { return accountBox; }
    QString PatientName() const override { return patientName; }
    // Indexes outside 0 to 2 give a null string instead of reading past the array.
    QString txtPatientName(int index) const override { return index >= 0 && index < 3 ? nameBoxes[size_t(index)] : QString(); }
    QString PatientAddress() const override { return patientAddress; }
    QString Age() const override { return age; }
    QString TelNumber() const override { return telNumber; }
    QString AdmDate() const override { return admDate; }
    QString DcrDate() const override { return dcrDate; }
    QString BillingDate() const override { return billingDate; }
    QString AdmTime() const override { return admTime; }
    QString DcrTime() const override { return dcrTime; }
    QString BillingTime() const override { return billingTime; }
    QString Room() const override { return room; }
    QString RoomRate() const override { return roomRate; }
    QString CreditLimit() const override { return creditLimit; }
    QString Remark() const override { return remark; }
    QString AttendingDoctor() const override { return attendingDoctor; }
    QString Doctor2() const override { return doctor2; }
    QString Doctor3() const override { return doctor3; }
    QString PatientClass() const override { return patientClass; }
    QString ServiceDescription() const override { return serviceDescription; }
    QString MedicareType() const override { return medicareType; }
    QString ControlNum() const override { return controlNum; }
    QString TotalHospBill() const override { return totalHospBill; }
    QString StartDate() const override { return startDate; }
    void setStartDate(const QString &date) override { startDate = date; }
    QString EndDate() const override { return endDate; }
    void setEndDate(const QString &date) override { endDate = date; }
    // Returns the array by value, so a command cannot change the fake's rows through it.
    std::array<ReceivableRow, ReceivableRows> Receivables() const override { return receivable; }
    bool DirectPrint() const override { return directPrint; }
    void setDirectPrint(bool on) override { directPrint = on; }
    QString StatementRemark() const override { return statementRemark; }
    void setStatementRemark(const QString &text) override { statementRemark = text; }
    QString ReportFile() const override { return reportFile; }
    void setReportFile(const QString &file) override { reportFile = file; }
    QString PackageName() const override { return packageName; }
    void setPackageName(const QString &name) override { packageName = name; }
    // Logs the text it was asked about and always answers packageOfAdmission, whatever the text.
    QString GetPackageName(const QString &text) override
    {
        packageLookups << text;
        return packageOfAdmission;
    }
    void cmdRefresh_Click() override { ++refreshes; }
    // Logs the visit number and always returns noPendingRequests.
    bool CheckOPPendingRequests(const QString &visitNumber) override
    {
        pendingChecks << visitNumber;
        return noPendingRequests;
    }
};

} // namespace statements
