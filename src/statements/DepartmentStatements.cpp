/*
 * Prints the statements of the by-date, by-department, by-user and HMO menus. Each Print method
 * opens a report file under the global ReportsPath and passes it values read from m_source. It
 * then attaches subreports keyed by the account's ID number and shows the result through
 * m_reports. Menu handlers call the Print methods through run, so each one runs guarded and under
 * the hourglass. The specific-department statement first needs a department from pickDepartment,
 * which returns an optional; a cancelled lookup shows a message and ends before any report is
 * opened. The HMO handlers open a breakdown window first and refresh the source afterwards.
 */
#include "StatementCommands.h"

#include "StatementConventions.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/TextRoutines.h"
#include "lookup/clsRevenueCode.h"
#include "platform/companions/Companions.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

#include <optional>

namespace statements {

namespace {

// The picked revenue code: code is the last base parameter of the specific-department report, and
// name is appended to its window caption.
struct Department {
    QString code;
    QString name;
};

// The department the clerk picks from the list of every revenue code; none when cancelled. The
// in-patient screen asks a lookup of its own, the out-patient screen the billing component's.
std::optional<Department> pickDepartment(bool outPatient)
{
    // The lookup runs inside run's hourglass, so the pointer is put back for the clerk to pick.
    ui::restoreDefaultPointer();
    if (outPatient) {
        companions::clsBilling *billing = core::g().BillingClass;
        // Having no billing component is treated like a cancelled pick, so the caller shows its
        // message.
        if (!billing)
            return std::nullopt;
        // A reference into the billing component's own lookup, so the billing component keeps
        // ownership of it.
        lookup::clsRevenueCode &codes = lookup::BillingRevenueCode(*billing);
        // A false result from the lookup means no department.
        if (!codes.ValidateRevenue(QString()))
            return std::nullopt;
        return Department{codes.RevenueID(), codes.Revenue()};
    }
    // A local lookup: its code and name are copied into the Department before it is destroyed on
    // return.
    lookup::clsRevenueCode codes;
    if (!codes.ValidateRevenue(QString()))
        return std::nullopt;
    return Department{codes.RevenueID(), codes.Revenue()};
}

} // namespace

void StatementCommands::PrintOriginalByDate()
{
    // Runs before the letterhead question, so nothing is asked if it stops the command.
    refuseStaleDiscount();
    ui::restoreDefaultPointer();
    const QString letterhead = letterheadAnswer(true);
    const QString id = m_source.IDNum();
    // The main report takes two values, the ID number and then the letterhead answer.
    m_reports.open(core::g().ReportsPath + QStringLiteral("\\StatementOfAccountPatientsLedger.rpt"), {id, letterhead});
    m_reports.subreport(QStringLiteral("HospitalBill"), {id});
    m_reports.subreport(QStringLiteral("MedicalFee"), {id});
    // Put back after the hourglass so the viewer does not open under the busy pointer.
    ui::restoreDefaultPointer();
    // With the arguments of show in StatementCommands.cpp: no group tree, the viewer rather than
    // direct printing, and a final true.
    m_reports.show(false, QStringLiteral("Patient's Statement of Account"), false, true);
}

void StatementCommands::PrintOriginalByDept()
{
    refuseStaleDiscount();
    ui::restoreDefaultPointer();
    const QString letterhead = letterheadAnswer(true);
    const QString id = m_source.IDNum();
    m_reports.open(core::g().ReportsPath + QStringLiteral("\\SOA_Departmental.rpt"), {id, letterhead});
    m_reports.subreport(QStringLiteral("HospitalBill"), {id});
    m_reports.subreport(QStringLiteral("MedicalFee"), {id});
    m_reports.subreport(QStringLiteral("AmountDue"), {id});
    ui::restoreDefaultPointer();
    // The out-patient screen never prints directly. The in-patient screen follows the source's
    // DirectPrint flag, both with the group tree on.
    if (isOutPatient())
        m_reports.show(true, QStringLiteral("Patient's Statement of Account"), false, true);
    else
        m_reports.show(true, QStringLiteral("Statement of Account By Department"), m_source.DirectPrint(), true);
}

void StatementCommands::PrintOriginalByUser()
{
    // The list has no place for a letterhead answer: nothing is asked.
    const StatementSource &s = m_source;
    // Sixteen values, with the literal "U" as the second.
    const QVariantList list = {s.IDNum(),       QStringLiteral("U"), core::g().Address1, s.PatientName(),
                               s.PatientAddress(), s.txtAccount(),   s.AccountName(),    s.HospNum(),
                               s.AdmDate(),     s.DcrDate(),         s.Room(),           s.RoomRate(),
                               s.AdmTime(),     s.DcrTime(),         s.BillingDate(),    s.BillingTime()};
    m_reports.open(core::g().ReportsPath + QStringLiteral("\\AccountViewing.rpt"), list);
    ui::restoreDefaultPointer();
    m_reports.show(false,
                   isOutPatient() ? QStringLiteral("Patient's Statement of Account") : QStringLiteral("Statement of Account By Encoder"),
                   false, true);
}

void StatementCommands::PrintSpecificDepartment()
{
    refuseStaleDiscount();
    const bool out = isOutPatient();
    // The department is asked before the period, so a cancelled pick never opens the date window.
    const std::optional<Department> department = pickDepartment(out);
    if (!department) {
        ui::msgBox(QStringLiteral("Please select a Department to View / Print."), ui::Buttons::OK, ui::Icon::Information,
                   QStringLiteral("Information"));
        return;
    }
    // With the variant printer no period is asked, on either screen, and the HP_ report file is
    // used.
    const bool variant = core::g().PrinterName == VariantPrinter;
    // A period is asked only on the in-patient screen with an ordinary printer. Cancelling that
    // window ends the command without a message.
    if (!out && !variant && !askPeriod())
        return;
    // Started only after both dialogs, so the clerk answers them under the normal pointer.
    ui::Hourglass busy;
    const StatementSource &s = m_source;
    // Seventeen base values ending with the department code. The three appended next make 20, and
    // the in-patient ordinary report adds the period, making 22.
    QVariantList list = {s.IDNum(),       s.AccountNum(), core::g().Address1, s.PatientName(), s.PatientAddress(),
                         s.AccountName(), s.HospNum(),    s.AdmDate(),        s.DcrDate(),     s.Room(),
                         out ? QStringLiteral("OPD") : s.RoomRate(), s.AdmTime(), s.DcrTime(), employeeName(),
                         s.BillingDate(), s.BillingTime(), department->code};
    // The out-patient screen passes a default Money in place of the credit limit.
    list << (out ? QVariant::fromValue(db::Money()) : creditLimitAmount(s)) << hospitalTIN(s) << hospitalContactNo(s);
    QString file;
    // The variant printer takes precedence over the screen kind.
    if (variant) {
        file = QStringLiteral("\\HP_SOA_ByDepartment_Specific.rpt");
    } else if (out) {
        file = QStringLiteral("\\StatementOfAccountPatientsLedgerByDepartment_Specific.rpt");
    } else {
        file = QStringLiteral("\\SOAPatientsLedgerByDepartment_Specific_new.rpt");
        // The dates askPeriod has just stored on the source. Only this report file takes them.
        list << s.StartDate() << s.EndDate();
    }
    m_reports.open(core::g().ReportsPath + file, list);
    ui::restoreDefaultPointer();
    m_reports.show(false, QStringLiteral("Statement of Account By Department ") + department->name, false, true);
}

void StatementCommands::PrintExecutivePlan()
{
    // The package report takes only the first 21 values of the by-date list, with "N" as the
    // letterhead.
    m_reports.open(core::g().ReportsPath + QStringLiteral("\\StatementOfAccountPatientsLedgerByDepartmentPackage.rpt"),
                   byDateList(m_source, QStringLiteral("N")).mid(0, 21));
    ui::restoreDefaultPointer();
    if (isOutPatient())
        m_reports.show(false, QStringLiteral("Statement of Account"), m_source.DirectPrint(), true);
    else
        m_reports.show(true, QStringLiteral("Statement of Account By Department"), m_source.DirectPrint(), true);
}

// Every menu handler below runs its Print method through run, so any preparation it leaves unused
// is cleared afterwards.
void StatementCommands::mnuOriginalbyDate_Click() { run([this] { PrintOriginalByDate(); }); }
void StatementCommands::mnuOriginalbyDept_Click() { run([this] { PrintOriginalByDept(); }); }
void StatementCommands::mnuOriginalbyUser_Click() { run([this] { PrintOriginalByUser(); }); }
void StatementCommands::mnuSOAByDeptSpecific_Click() { run([this] { PrintSpecificDepartment(); }); }
void StatementCommands::mnuSOAByDeptPackage_Click() { run([this] { PrintExecutivePlan(); }); }

void StatementCommands::mnuSOAByDeptAll_Click()
{
    // The flag stays off after this call. Button 2 of the bar prints the ledger by department,
    // which reads the flag, so it goes to the viewer.
    m_source.setDirectPrint(false);
    cmdStatementOfAccounts_Click(2);
}

// ---- the HMO menu ---------------------------------------------------------------------------------

void StatementCommands::mnuItemized_Click()
{
    run([this] {
        ui::restoreDefaultPointer();
        // Every client gets the ordinary window here; the statement follows however it closed.
        core::openDialog(QStringLiteral("frmSOABreakdownPerItem"), breakdownProperties());
        ui::Hourglass busy;
        // Client QAV gets the columns statement after the window; the others get the detailed HMO
        // report.
        if (isClient("QAV")) {
            PrintSOAColumns();
        } else {
            // The file name is stored on the source as well as opened.
            m_source.setReportFile(core::g().ReportsPath + QStringLiteral("\\SOA_Detailed_HMO.rpt"));
            m_reports.open(m_source.ReportFile(), detailedHMOList(m_source));
            ui::restoreDefaultPointer();
            m_reports.show(false, QStringLiteral("HMO Statement Of Accounts"), false, true);
        }
    });
    // The shares may have been saved even when the printing failed.
    ui::guard([this] { m_source.cmdRefresh_Click(); });
}

void StatementCommands::mnuDepartmental_Click()
{
    run([this] {
        ui::restoreDefaultPointer();
        core::openDialog(QStringLiteral("frmSOABreakDownPartition"), breakdownProperties());
        ui::Hourglass busy;
        PrintSOAColumns();
    });
    // Called outside run, so the refresh also follows a print that failed.
    ui::guard([this] { m_source.cmdRefresh_Click(); });
}

} // namespace statements
