/*
 * Prints the summarized statement-of-account forms of the current bill. Most Print routines first
 * call prepare, which has a stored procedure load the statement rows. They then set the source's
 * report file, package name and remark, open the report with a positional parameter list from
 * columnList or blockList, attach subreports keyed by the bill ID, and show the preview. prepare
 * throws before any of this when refuseStaleDiscount finds a refusal, and hands the procedure call
 * to the report object to run later. The parameter lists are positional, so their order must match
 * what each report file reads.
 */
#include "StatementCommands.h"

#include "StatementConventions.h"

#include "core/BillState.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/Rights.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/db/Connection.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/ui/Hourglass.h"

namespace statements {

namespace {

// Report file names; each is appended to the configured reports path, and the leading backslash
// joins it to that path.
const QString Columns = QStringLiteral("\\SOA_Summarized_Columns.rpt");
const QString ColumnsPHICPackage = QStringLiteral("\\SOA_Summarized_Columns_PHICPackage.rpt");
const QString ColumnsNoHMO = QStringLiteral("\\SOA_Summarized_Columns_NoHMO.rpt");
const QString ColumnsHMO2 = QStringLiteral("\\SOA_Summarized_Columns_HMO2.rpt");
const QString Block = QStringLiteral("\\SOA_Summarized_Block.rpt");
const QString Summarized = QStringLiteral("\\SOA_Summarized.rpt");

} // namespace

// Throws core::Refusal with the returned text whenever core::staleDiscountRefusal gives non-empty
// text for this bill; empty text lets printing go on.
void StatementCommands::refuseStaleDiscount()
{
    const QString refusal = core::staleDiscountRefusal(core::userConnection(), m_source.IDNum(), QStringLiteral("printing the statement"));
    if (!refusal.isEmpty())
        throw core::Refusal(refusal);
}

// Builds the procedure call from four fixed arguments (bill ID, account number, "N", user code)
// plus up to two optional flags, where a null flag leaves its argument out.
void StatementCommands::prepare(const QString &procedure, const QString &accountNum, const QString &packageFlag,
                                const QString &estimateFlag)
{
    refuseStaleDiscount();
    // extra counts the trailing placeholders: a non-null estimateFlag adds both flags (2) even if
    // packageFlag is null, and a non-null packageFlag alone adds one. For example,
    // prepare("sp_PARS_LoadSOA", QString(), "Y") builds "BILLING..sp_PARS_LoadSOA ?,?,?,?,?" with
    // five arguments.
    const int extra = estimateFlag.isNull() ? (packageFlag.isNull() ? 0 : 1) : 2;
    db::Statement call(QStringLiteral("BILLING..%1 ?,?,?,?%2").arg(procedure, QStringLiteral(",?").repeated(extra)));
    call.arg(m_source.IDNum()).arg(accountNum).arg("N").arg(userCode());
    // Arguments bind in placeholder order, so the package flag must come before the estimate flag.
    if (extra >= 1)
        call.arg(packageFlag);
    if (extra == 2)
        call.arg(estimateFlag);
    // The prepared rows are written when the statement is read, under its progress and Cancel: a
    // preparation cancelled or failed leaves the rows as they were.
    m_reports.prepare([call](db::Connection &connection) {
        const core::UngatedWrite work(connection, core::Ungated::ReportWork);
        core::inTransaction(connection, [&] { connection.execute(call); });
    });
}

// Reads the bill's nurse discharge notice for its bill-up-to time and hourly rate. With
// substituteNow, a missing time falls back to the patient's billing date and then to the server's
// current time. A bill with no notice row gets a default Notice.
StatementCommands::Notice StatementCommands::dischargeNotice(bool substituteNow)
{
    // A closed bill with no bill-up-to time was billed up to its close, whenever it is printed again;
    // an open one up to now.
    const QString sql = substituteNow
        ? QStringLiteral("Select isnull(n.BillUpTo, isnull(p.BillingDate, GetDate())) as BillUpTo, isnull(n.HourlyRate,0) as HourlyRate "
                         "from Station..tbNurseDischargeNotice n left join Patient_Data..tbPatient p on p.IDNum = n.IDNum where n.IDNum = ?")
        : QStringLiteral("Select BillUpTo, isnull(HourlyRate,0) as HourlyRate "
                         "from Station..tbNurseDischargeNotice where IDNum = ?");
    // The query takes the trimmed text ID from the screen, not IDNum().
    db::Recordset rs = core::userConnection().execute(db::Statement(sql).arg(m_source.txtIDNum().trimmed()));
    Notice notice;
    if (rs.eof())
        return notice;
    const QVariant upTo = rs.value(QStringLiteral("BillUpTo"));
    // A notice without a bill-up-to time reads as the empty text.
    if (upTo.isValid() && !upTo.isNull()) {
        // The driver may hand the time back as a QDateTime or as text; text is parsed, and when
        // parsing fails the raw text is printed as it stands.
        const QDateTime when = upTo.typeId() == QMetaType::QDateTime ? upTo.toDateTime()
                                                                      : core::parseDate(upTo.toString()).value_or(QDateTime());
        notice.billUpTo = when.isValid() ? core::generalDate(when) : upTo.toString();
    }
    // Both queries coalesce HourlyRate to 0, so a notice row always yields a rate.
    notice.hourlyRate = db::Money::fromVariant(rs.value(QStringLiteral("HourlyRate")));
    return notice;
}

StatementCommands::Account StatementCommands::billAccount() { return {m_source.AccountNum(), m_source.AccountName()}; }

// Out-patients get only the package name, and only under jorOrZantir. In-patients get the trimmed
// remark, with the package name joined on under jorOrZantir; for example, remark "Follow-up" and
// package "Maternity" give "Follow-up; Maternity".
QString StatementCommands::summaryRemark()
{
    const QString package = m_source.PackageName();
    if (isOutPatient())
        return jorOrZantir() ? package : QString();
    QString remark = m_source.Remark().trimmed();
    if (jorOrZantir()) {
        if (remark.isEmpty())
            remark = package;
        else if (!package.isEmpty())
            remark += QStringLiteral("; ") + package;
    }
    return remark;
}

// Positional list for the columns reports: 25 fixed values, then either ServiceDescription alone
// (length 26) or eight values cut to length. PrintSOAColumnsPackage passes 28, which keeps the
// bill-up-to time, hourly rate and letterhead and drops the billing date onward; 33 keeps all.
QVariantList StatementCommands::columnList(const QString &letterhead, const Notice &notice, const QString &accountNum,
                                           const QString &accountName, int length)
{
    const StatementSource &s = m_source;
    const auto &g = core::g();
    const bool out = isOutPatient();
    // The account number sits at both position 5 and position 16; the report reads each position
    // separately.
    QVariantList list = {s.IDNum(),   g.Address1, s.PatientName(), s.PatientAddress(), accountNum,
                         accountName, s.HospNum(), s.AdmDate(),     s.DcrDate(),        s.Room(),
                         s.RoomRate(), s.AdmTime(), s.DcrTime(),    int16(0),           employeeName(),
                         accountNum,  s.Age(),     QStringLiteral("N"), s.AttendingDoctor(), QString(),
                         s.StatementRemark(), userCode(), hospitalTIN(s), hospitalContactNo(s), s.PatientClass()};
    if (length == 26) {
        list << s.ServiceDescription();
        return list;
    }
    // Out-patients get blanks in the two notice slots; the rate's blank is int16(0), not empty
    // text.
    list << (out ? QString() : notice.billUpTo);
    list << (out ? int16(0) : QVariant::fromValue(notice.hourlyRate));
    list << letterhead << s.BillingDate() << s.BillingTime() << s.MedicareType()
         << (out ? QString() : core::formatNumber(core::ToCurrency(s.RoomRate()), QStringLiteral("#,##0.00")))
         << s.ControlNum().trimmed();
    return list.mid(0, length);
}

// Positional list for the block report: 23 fixed values, then a tail chosen by client and patient
// class. NEKLI adds three values (26 in all). Out-patients add "A" and, unless package, the
// billing time (25 or 24). In-patients add both only when not package (25 or 23).
QVariantList StatementCommands::blockList(bool package, const Account &account)
{
    const StatementSource &s = m_source;
    const auto &g = core::g();
    const bool out = isOutPatient();
    QVariantList list = {s.IDNum(),        g.Address1,   s.PatientName(), s.PatientAddress(), account.number,
                         account.name,     s.HospNum(),  s.AdmDate(),     s.DcrDate(),        s.Room(),
                         s.RoomRate(),     s.AdmTime(),  s.DcrTime(),     int16(0),           employeeName(),
                         s.Age(),          s.AttendingDoctor(), QString(), s.StatementRemark(), hospitalTIN(s),
                         hospitalContactNo(s), s.PatientClass(), s.ServiceDescription()};
    if (isClient("NEKLI")) {
        list << userPosition();
        list << (out ? s.Doctor2() : QString()) << (out ? s.Doctor3() : QString());
        return list;
    }
    // The billing date and time, a blank between them; the out-patient package form as the in-patient
    // one without it.
    const QString billed = (s.BillingDate() + QLatin1Char(' ') + s.BillingTime()).trimmed();
    if (out) {
        list << QStringLiteral("A");
        if (!package)
            list << billed;
        return list;
    }
    if (!package)
        list << QStringLiteral("A") << billed;
    return list;
}

// The pointer is reset before the preview opens, so a busy cursor set earlier does not stay over
// it.
void StatementCommands::showSummary(const QString &caption)
{
    ui::restoreDefaultPointer();
    m_reports.show(false, caption, false, true);
}

// The HMO-tabular setting picks both the loading procedure and the report file. PHICPackageSOA,
// set by mnuPHICPackage_Click, picks the PHIC package layout for in-patients and is cleared as
// soon as it is read, so the next print uses the plain layout.
void StatementCommands::PrintSOAColumns()
{
    const auto &g = core::g();
    QString letterhead;
    // In-patients are asked for the letterhead before the rows are prepared, out-patients only
    // after the remark is set.
    if (!isOutPatient())
        letterhead = letterheadAnswer();
    prepare(g.isHMOTabular ? QStringLiteral("sp_PARS_LoadSOA") : QStringLiteral("sp_PARS_LoadSOA_NoHMO"), QString());
    QString file;
    if (g.isHMOTabular) {
        file = !isOutPatient() && g.PHICPackageSOA ? ColumnsPHICPackage : Columns;
        core::g().PHICPackageSOA = false;
    } else {
        file = ColumnsNoHMO;
    }
    m_source.setReportFile(g.ReportsPath + file);
    if (!isOutPatient())
        m_source.setPackageName(m_source.GetPackageName(m_source.txtIDNum()));
    m_source.setStatementRemark(summaryRemark());
    if (isOutPatient())
        letterhead = letterheadAnswer();
    // The notice with the now fallback is read only for in-patients outside jorOrZantir; all
    // others print blank notice slots.
    const Notice notice = !isOutPatient() && !jorOrZantir() ? dischargeNotice(true) : Notice{};
    const Account account = billAccount();
    // 26 parameters under jorOrZantir, otherwise all 33.
    m_reports.open(m_source.ReportFile(), columnList(letterhead, notice, account.number, account.name, jorOrZantir() ? 26 : 33));
    const QString id = m_source.IDNum();
    // QAV clients get an extra PartitionCharges subreport, keyed by the bill ID like the footer.
    if (isClient("QAV"))
        m_reports.subreport(QStringLiteral("PartitionCharges"), {id});
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    showSummary(SummaryCaption);
}

// Same flow as PrintSOAColumns, but it always uses the HMO procedure with package flag "Y" and the
// plain Columns report, reads the notice without the now fallback, and passes 28 parameters.
void StatementCommands::PrintSOAColumnsPackage()
{
    QString letterhead;
    if (!isOutPatient())
        letterhead = letterheadAnswer();
    prepare(QStringLiteral("sp_PARS_LoadSOA"), QString(), QStringLiteral("Y"));
    m_source.setReportFile(core::g().ReportsPath + Columns);
    if (!isOutPatient())
        m_source.setPackageName(m_source.GetPackageName(m_source.txtIDNum()));
    m_source.setStatementRemark(summaryRemark());
    if (isOutPatient())
        letterhead = letterheadAnswer();
    const Notice notice = !isOutPatient() && !jorOrZantir() ? dischargeNotice(false) : Notice{};
    const Account account = billAccount();
    m_reports.open(m_source.ReportFile(), columnList(letterhead, notice, account.number, account.name, jorOrZantir() ? 26 : 28));
    const QString id = m_source.IDNum();
    if (isClient("QAV"))
        m_reports.subreport(QStringLiteral("PartitionCharges"), {id});
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    showSummary(SummaryCaption);
}

// Block layout. HospitalBill and MedicalFee take four arguments (bill ID, bill account number,
// "N", user code), while AmountDue and ReportFooter take only the ID.
void StatementCommands::PrintSOABlock()
{
    prepare(QStringLiteral("sp_PARS_LoadSOA_Ver2"), QString());
    m_source.setReportFile(core::g().ReportsPath + Block);
    if (!isOutPatient())
        m_source.setPackageName(m_source.GetPackageName(m_source.txtIDNum()));
    m_source.setStatementRemark(summaryRemark());
    const Account account = billAccount();
    m_reports.open(m_source.ReportFile(), blockList(false, account));
    const QString id = m_source.IDNum();
    const QVariantList four = {id, account.number, QStringLiteral("N"), userCode()};
    m_reports.subreport(QStringLiteral("HospitalBill"), four);
    m_reports.subreport(QStringLiteral("MedicalFee"), four);
    m_reports.subreport(QStringLiteral("AmountDue"), {id});
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    showSummary(SummaryCaption);
}

// Differs from PrintSOABlock only in the "Y" package flag given to prepare and the package form of
// blockList.
void StatementCommands::PrintSOABlockPackage()
{
    prepare(QStringLiteral("sp_PARS_LoadSOA_Ver2"), QString(), QStringLiteral("Y"));
    m_source.setReportFile(core::g().ReportsPath + Block);
    if (!isOutPatient())
        m_source.setPackageName(m_source.GetPackageName(m_source.txtIDNum()));
    m_source.setStatementRemark(summaryRemark());
    const Account account = billAccount();
    m_reports.open(m_source.ReportFile(), blockList(true, account));
    const QString id = m_source.IDNum();
    const QVariantList four = {id, account.number, QStringLiteral("N"), userCode()};
    m_reports.subreport(QStringLiteral("HospitalBill"), four);
    m_reports.subreport(QStringLiteral("MedicalFee"), four);
    m_reports.subreport(QStringLiteral("AmountDue"), {id});
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    showSummary(SummaryCaption);
}

// Prints the statement for the HMO row returned by Billing_GetHMO2, and prints nothing when that
// call returns no row. That row's account and company take the place of the bill's own account,
// both in the loading call and in the columns.
void StatementCommands::PrintSOAHMO2()
{
    const QString id = m_source.IDNum();
    QString company, account;
    {
        db::Recordset rs = core::userConnection().execute(db::Statement("Billing..Billing_GetHMO2 ?").arg(id));
        if (rs.eof())
            return;
        company = rs.text(QStringLiteral("Company"));
        account = rs.text(QStringLiteral("AccountNum"));
    }
    if (core::g().isHMOTabular) {
        prepare(QStringLiteral("sp_PARS_LoadSOA"), account);
        m_source.setReportFile(core::g().ReportsPath + ColumnsHMO2);
    }
    m_source.setPackageName(m_source.GetPackageName(m_source.txtIDNum()));
    // The remark is used as it is, without the package name joined on as summaryRemark does.
    m_source.setStatementRemark(isOutPatient() ? QString() : m_source.Remark().trimmed());
    const Notice notice = isOutPatient() ? Notice{} : dischargeNotice(false);
    // The letterhead is the fixed text "N", and all 33 column parameters are passed.
    m_reports.open(m_source.ReportFile(), columnList(QStringLiteral("N"), notice, account, company, 33));
    m_reports.subreport(QStringLiteral("ReportFooter"), {id});
    showSummary(SummaryCaption);
}

// Makes no preparing call; the report gets only the bill ID, "Y", the employee name and the
// letterhead.
void StatementCommands::PrintSOASummarized()
{
    const QString letterhead = letterheadAnswer(true);
    m_reports.open(core::g().ReportsPath + Summarized,
                   {m_source.IDNum(), QStringLiteral("Y"), employeeName(), letterhead});
    showSummary(QStringLiteral("Patient's Statement of Account"));
}

// Each menu handler runs its Print routine through run.
void StatementCommands::mnuSOASummary1_Click() { run([this] { PrintSOAColumns(); }); }
void StatementCommands::mnuSOASummary2_Click() { run([this] { PrintSOABlock(); }); }
void StatementCommands::mnuSOASummary3_Click() { run([this] { PrintSOASummarized(); }); }
// Sets the flag that PrintSOAColumns reads and clears, which selects the PHIC package layout for
// that one print.
void StatementCommands::mnuPHICPackage_Click()
{
    run([this] {
        core::g().PHICPackageSOA = true;
        PrintSOAColumns();
    });
}
void StatementCommands::mnuSOAPackage1_Click() { run([this] { PrintSOAColumnsPackage(); }); }
void StatementCommands::mnuSOAPackage2_Click() { run([this] { PrintSOABlockPackage(); }); }

} // namespace statements
