/*
 * Prints the summarized-columns statements, with or without an estimate computed first, and the
 * package-deal statement. The two summaries follow one order. A window or question comes first if
 * there is one, then the hourglass and prepare. The parameter list is built from m_source and
 * billAccount, the report is opened, a ReportFooter subreport takes the ID number, and the report
 * is shown. creditLimitText gives both summaries the same credit-limit text. The PHIC Summary
 * items of the two screens call the same PrintPHICSummary.
 */
#include "StatementCommands.h"

#include "StatementConventions.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"

namespace statements {

// A credit limit equal to a default-constructed Money gives empty text, so the report prints a
// blank. Any other limit is formatted with core::regionalAmount.
QString StatementCommands::creditLimitText() const
{
    const db::Money limit = core::ToCurrency(m_source.CreditLimit());
    return limit == db::Money() ? QString() : core::regionalAmount(limit);
}

void StatementCommands::PrintEstimatedPHIC()
{
    const StatementSource &s = m_source;
    {
        // The estimate is computed and saved there; the statement follows however it was closed.
        ui::restoreDefaultPointer();
        // The result of the window is not read. The statement is printed however it was closed.
        core::openDialog(QStringLiteral("frmMedComputation"),
                         {{QStringLiteral("IDNum"), s.IDNum()}, {QStringLiteral("HospNum"), s.HospNum()}});
    }
    ui::Hourglass busy;
    const auto &g = core::g();
    const QString credit = creditLimitText();
    // The remark is only built on the in-patient screen; the out-patient list passes an empty
    // remark instead.
    if (!isOutPatient()) {
        QString remark = s.Remark().trimmed();
        // For these clients the package name is joined on. For example, remark "Discharged" with
        // package "Maternity" gives "Discharged; Maternity". An empty remark gives the package
        // alone, and an empty package leaves the remark as it is.
        if (jorOrZantir()) {
            const QString package = m_source.GetPackageName(s.txtIDNum());
            if (remark.isEmpty())
                remark = package;
            else if (!package.isEmpty())
                remark += QStringLiteral("; ") + package;
        }
        // s refers to m_source, so the list below reads this remark back through
        // s.StatementRemark().
        m_source.setStatementRemark(remark);
    }
    prepare(QStringLiteral("sp_PARS_LoadSOA"), QString(), QStringLiteral("N"), QStringLiteral("Y"));

    const Account account = billAccount();
    // Twenty-two base values, with int16(0) at the fourteenth place. The out-patient list adds the
    // class, making 23. The in-patient list adds TIN, contact number and class, making 25, plus
    // the service description for JOR/ZANTIR, making 26.
    QVariantList list = {s.IDNum(),   g.Address1, s.PatientName(), s.PatientAddress(), account.number,
                         account.name, s.HospNum(), s.AdmDate(),  s.DcrDate(),        s.Room(),
                         isOutPatient() ? QString() : s.RoomRate(), s.AdmTime(), s.DcrTime(), int16(0),
                         employeeName(), account.number, s.Age(), QStringLiteral("N"), s.AttendingDoctor(), credit,
                         isOutPatient() ? QString() : s.StatementRemark(), userCode()};
    if (isOutPatient()) {
        list << s.PatientClass();
    } else {
        list << hospitalTIN(s) << hospitalContactNo(s) << s.PatientClass();
        if (jorOrZantir())
            list << s.ServiceDescription();
    }
    const QString id = s.IDNum();
    m_reports.open(g.ReportsPath + QStringLiteral("\\SOA_Summarized_Columns.rpt"), list);
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    ui::restoreDefaultPointer();
    m_reports.show(false, SummaryCaption, false, true);
}

void StatementCommands::PrintPHICSummary()
{
    const StatementSource &s = m_source;
    const auto &g = core::g();
    const QString credit = creditLimitText();
    const QString id = s.IDNum();
    QString address = s.PatientAddress();
    if (isClient("RUF")) {
        // Client RUF takes the address from the procedure's MemAddress column. The patient's own
        // address stays when no row comes back.
        db::Recordset rs = core::userConnection().execute(db::Statement("Billing..sp_Billing_GetPHICMemAddress ?").arg(id));
        if (!rs.eof())
            address = rs.text(QStringLiteral("MemAddress"));
    }
    QString footer = QStringLiteral("N");
    if (isClient("TNV")) {
        ui::restoreDefaultPointer();
        const ui::Answer a = ui::msgBox(QStringLiteral("Do you want to include the FOOTER (Remarks) in the Print-out?"),
                                        ui::Buttons::YesNo, ui::Icon::Question, QString(), 2);
        // Only client TNV is asked; every other client sends "N".
        footer = a == ui::Answer::Yes ? QStringLiteral("Y") : QStringLiteral("N");
    }
    ui::Hourglass busy;
    // Client YUKE loads through a procedure of its own.
    prepare(isClient("YUKE") ? QStringLiteral("sp_PARS_LoadSOA_PHIC") : QStringLiteral("sp_PARS_LoadSOA"), QString());

    const bool out = isOutPatient();
    const Account account = billAccount();
    // Twenty-six values. Unlike the estimated statement, the out-patient screen replaces the room
    // with "OPD" but keeps the room rate, and the footer answer is last.
    const QVariantList list = {id,             g.Address1,      s.PatientName(), address,          account.number,
                               account.name,   s.HospNum(),     s.AdmDate(),     s.DcrDate(),
                               out ? QStringLiteral("OPD") : s.Room(), s.RoomRate(), s.AdmTime(), s.DcrTime(),
                               int16(0),        employeeName(), account.number,  s.Age(),          QStringLiteral("N"),
                               s.AttendingDoctor(), credit, out ? QString() : s.StatementRemark(), userCode(),
                               hospitalTIN(s),   hospitalContactNo(s), s.PatientClass(), footer};
    m_reports.open(g.ReportsPath + QStringLiteral("\\SOA_Summarized_Columns_PHIC.rpt"), list);
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    ui::restoreDefaultPointer();
    m_reports.show(false, SummaryCaption, false, true);
}

void StatementCommands::PrintPackageNonTabular()
{
    refuseStaleDiscount();
    const QString id = m_source.IDNum();
    {
        // The scope of this block limits the write object to the one procedure call, so it ends
        // before the report is opened.
        const core::UngatedWrite work(core::userConnection(), core::Ungated::ReportWork);
        core::userConnection().execute(db::Statement("BILLING..sp_PARS_LoadSOA_PackagePHIC ?").arg(id));
    }
    // This report takes the first 19 values of the by-date list, with "N" as the letterhead.
    m_reports.open(core::g().ReportsPath + QStringLiteral("\\SOAPackageDeal.rpt"),
                   byDateList(m_source, QStringLiteral("N")).mid(0, 19));
    for (const char *name : {"HospitalBill", "MedicalFee", "AmountDue", "ReportFooter"})
        m_reports.subreport(QString::fromLatin1(name), {id});
    ui::restoreDefaultPointer();
    m_reports.show(false, QStringLiteral("Statement of Accounts - Package Deal"), false, true);
}

void StatementCommands::mnuEstimatedPHIC_Click() { run([this] { PrintEstimatedPHIC(); }); }
void StatementCommands::mnuPHICSummary_Click() { run([this] { PrintPHICSummary(); }); }
void StatementCommands::mnuPHIC_Click() { run([this] { PrintPHICSummary(); }); }
void StatementCommands::mnuSOAPackage_Click() { run([this] { PrintPackageNonTabular(); }); }

} // namespace statements
