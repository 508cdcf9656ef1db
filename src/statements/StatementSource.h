#pragma once

#include "platform/db/Money.h"

#include <QString>

#include <array>

namespace statements {

enum class ScreenKind { InPatient, OutPatient };

// One row of a screen's receivable distribution: the account number, the account name and what
// the account owes.
struct ReceivableRow {
    QString account;
    QString name;
    db::Money amount;
};

// The rows are addressed as the screens' control arrays: index 3 is the Primary row, indices 0, 1,
// 2, 4 and 5 are rows 1 to 5.
constexpr int PrimaryRow = 3;
constexpr int ReceivableRows = 6;

// What the statement commands read from, and write back to, the billing screen they belong to.
// Each billing screen implements it over the values it holds for the admission or visit shown;
// nothing here reads a widget of the screen directly. What is printed of the bill itself (its
// account, the receivable split, the hospital bill) is the bill as it stands when asked: the
// screen reads it from the database then.
class StatementSource {
public:
    virtual ~StatementSource() = default;

    virtual ScreenKind kind() const = 0;
    bool isOutPatient() const { return kind() == ScreenKind::OutPatient; }

    // Admission or visit number and hospital number (the screen's IDNum and HospNum), and the
    // texts of the boxes that show them (txtIDNum, txtHospNum).
    virtual QString IDNum() const = 0;
    virtual QString HospNum() const = 0;
    virtual QString txtIDNum() const = 0;
    virtual QString txtHospNum() const = 0;

    // The bill's account number and its company's name (empty for a personal account).
    virtual QString AccountNum() const = 0;
    virtual QString AccountName() const = 0;
    // The account box's displayed text: the company name, " - " and the account number.
    virtual QString txtAccount() const { return AccountName() + QStringLiteral(" - ") + AccountNum(); }

    // The held patient name ("LAST, FIRST MIDDLE"), the name boxes (0 last, 1 first, 2 middle), the
    // held address, age and telephone number.
    virtual QString PatientName() const = 0;
    virtual QString txtPatientName(int index) const = 0;
    virtual QString PatientAddress() const = 0;
    virtual QString Age() const = 0;
    virtual QString TelNumber() const = 0;

    // Texts of txtAdmDate, txtDcrDate, txtBillingDate ("MM/dd/yyyy") and the held times ("hh:mm AM").
    virtual QString AdmDate() const = 0;
    virtual QString DcrDate() const = 0;
    virtual QString BillingDate() const = 0;
    virtual QString AdmTime() const = 0;
    virtual QString DcrTime() const = 0;
    virtual QString BillingTime() const = 0;

    // txtRoom, the room rate (txtRoomRate; always empty out-patient), txtCreditLimit and txtRemark
    // (in-patient only).
    virtual QString Room() const = 0;
    virtual QString RoomRate() const = 0;
    virtual QString CreditLimit() const = 0;
    virtual QString Remark() const = 0;

    // Doctors 1 to 3, the patient class (" " out-patient), the service description.
    virtual QString AttendingDoctor() const = 0;
    virtual QString Doctor2() const = 0;
    virtual QString Doctor3() const = 0;
    virtual QString PatientClass() const = 0;
    virtual QString ServiceDescription() const = 0;

    // lblMedicareType(0), lblControlNum, and the hospital bill as txtTotalHospBill shows it.
    virtual QString MedicareType() const = 0;
    virtual QString ControlNum() const = 0;
    virtual QString TotalHospBill() const = 0;

    // The chosen period (in-patient; written by the date dialog).
    virtual QString StartDate() const = 0;
    virtual void setStartDate(const QString &date) = 0;
    virtual QString EndDate() const = 0;
    virtual void setEndDate(const QString &date) = 0;

    // The rows of the receivable distribution, by control-array index (PrimaryRow is the Primary
    // row), read together: one state of the bill for everything a statement prints of the split.
    virtual std::array<ReceivableRow, ReceivableRows> Receivables() const = 0;

    virtual bool DirectPrint() const = 0;
    virtual void setDirectPrint(bool on) = 0;

    virtual QString StatementRemark() const = 0;
    virtual void setStatementRemark(const QString &remark) = 0;
    virtual QString ReportFile() const = 0;
    virtual void setReportFile(const QString &file) = 0;
    virtual QString PackageName() const = 0;
    virtual void setPackageName(const QString &name) = 0;

    // The package of the admission or visit whose number is given, empty when none.
    virtual QString GetPackageName(const QString &idNum) = 0;
    // Selects the statement-of-account tab and reloads it.
    virtual void cmdRefresh_Click() = 0;
    // Out-patient: true when the visit has no pending request. The in-patient screen has none.
    virtual bool CheckOPPendingRequests(const QString &visitNumber) = 0;
};

} // namespace statements
