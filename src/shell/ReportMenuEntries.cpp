/*
 * Runs the report entries that are described as data. reportMenuEntries holds the table,
 * findReportMenuEntry finds a row by its action name, and runReportMenuEntry checks rights, runs
 * the row's prompt through a dialog or the caller's hooks, then opens the report file and shows
 * it. entryParameters turns a row's value list into report parameters, taking values from an
 * EntryContext that the prompt has filled. pickStation matches the pickStation hook's signature,
 * and checkIncomeRevenueCode checks a revenue code through the shared billing component without
 * letting that component show its refusal.
 */
#include "ReportMenuEntries.h"

#include "admin/income/frmIncomeReportDate.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "lookup/SearchListing.h"
#include "lookup/clsRevenueCode.h"
#include "platform/companions/Companions.h"
#include "core/Rights.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportError.h"
#include "platform/reportengine/ReportExport.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageBox.h"
#include "reports/ReportRoutines.h"

#include <QDir>

namespace shell {

const std::vector<ReportMenuEntry> &reportMenuEntries()
{
    using namespace entry_values;
    using P = EntryPrompt;
    // Built once, on the first call, and kept for the life of the program, so pointers that
    // findReportMenuEntry returns stay valid. Each row fills ReportMenuEntry in declaration order,
    // so the last four flags are modal, hourglass, cutoffChoice and exportOffer. For example,
    // mnuDischarge's four trues give a modal viewer, the busy pointer, the cut-off box in the
    // period dialog and the export offer. mnuQORPart2 also names the "Summary" subreport, which
    // takes its own {start, end} list.
    static const std::vector<ReportMenuEntry> entries = {
        // Revenue Transactions and Accounting Copy: the income charges dialog prints.
        {"mnuInpatientDailyRoomChargesInPatient", "AESK", P::IncomeDialog, 0, "I", "", "", {}, "", {}, "", true, false, false, false},
        {"mnuInpatientDailyRoomChargesOutPatient", "AESK", P::IncomeDialog, 0, "O", "", "", {}, "", {}, "", true, false, false, false},
        {"mnuCash", "AESK", P::IncomeDialog, 0, "C", "", "", {}, "", {}, "", true, false, false, false},
        {"mnuInpatientDailyRoomChargesAll", "AESK", P::IncomeDialog, 0, "A", "", "", {}, "", {}, "", true, false, false, false},
        {"mnuDispensed", "AESK", P::IncomeDialog, 0, "D", "", "", {}, "", {}, "", true, false, false, false},
        {"mnuAcctIn", "AESK", P::IncomeDialog, 0, "I", "ACCOUNTING", "", {}, "", {}, "", true, false, false, false},
        {"mnuAcctOut", "AESK", P::IncomeDialog, 0, "O", "ACCOUNTING", "", {}, "", {}, "", true, false, false, false},
        {"mnuAcctCash", "AESK", P::IncomeDialog, 0, "C", "ACCOUNTING", "", {}, "", {}, "", true, false, false, false},
        // The one-date dialog prints these itself.
        {"mnuPersonalAccounts", "AESK", P::ReportDateDialog, 0, "", "Personal Accounts With Balances", "", {}, "", {}, "", true, false, false, false},
        {"mnuRequestList", "", P::ReportDateDialog, 0, "", "Request List", "", {}, "", {}, "", true, false, false, false},
        {"mnuBilledPatients", "", P::ReportDateDialog, 0, "", "List of Billed Patients", "", {}, "", {}, "", true, false, false, false},
        // Account reports.
        {"mnuListCashBasis", "", P::Direct, 0, "", "", "ListOfPatientsWith10000Up.RPT", {address1}, "", {},
         "List of Patients With Balance of 10,000.00 and Up", true, true, false, false},
        {"mnuCashBasisPatientPerDepartment", "", P::DepartmentLookup, 0, "", "", "CashBasisPatients.rpt",
         {lit("2"), department, lit(""), address1}, "", {}, "List of All Cash Basis Patients ", true, false, false, false},
        {"mnuCashBasisPatientPerStation", "", P::StationLookup, 0, "", "", "CashBasisPatients.rpt",
         {lit("2"), lit(""), station, address1}, "", {}, "List of All Cash Basis Patients - Per Station", true, false, false, false},
        {"mnuCashBasisPatientAll", "", P::Direct, 0, "", "", "CashBasisPatientsAll.rpt", {lit("1"), lit(""), lit(""), address1}, "", {},
         "List of All Cash Basis Patients", true, false, false, false},
        {"mnuListOKPatients", "", P::Direct, 0, "", "", "ListOfOKPatients.rpt", {}, "", {}, "List of OK Patients", false, true, false, false},
        {"mnuPatientMedicare", "", P::Direct, 0, "", "", "PatientsMedicareAllowable.rpt", {address1}, "", {}, "Patient's Medicare", false, true,
         false, false},
        {"mnuResident", "", P::Period, 2, "", "", "ResidentFund.rpt", {start, end, company, address1, employee}, "", {}, "Resident's Fund", true,
         true, false, false},
        // Discounts.
        {"mnuScheduleofDiscount", "", P::Period, 2, "", "", "ScheduleofDiscounts.rpt", {start, end, lit("[ALL]"), company, address1}, "", {},
         "Schedule of Discounts Report", true, true, false, false},
        {"mnuSchedDiscOut", "", P::Period, 2, "", "", "ScheduleofOPDiscounts.rpt", {start, end, lit("[ALL]"), company, address1}, "", {},
         "Schedule of Discounts Report", true, true, false, false},
        {"mnuSummaryDiscount", "", P::Period, 2, "", "", "SummaryofDiscounts.rpt", {start, end, lit("[ALL]"), company, address1}, "", {},
         "Summary of Discounts Report", true, true, false, false},
        {"mnuSummaryofDiscount", "", P::Period, 2, "", "", "SummaryofDiscounts.rpt", {start, end, lit("[ALL]"), company, address1}, "", {},
         "Summary of Discounts Report (In-Patient)", true, true, false, false},
        {"mnuOutDiscount", "", P::Period, 2, "", "", "SummaryofOutDiscounts.rpt", {start, end, lit("[ALL]"), company, address1}, "", {},
         "Summary of Discounts Report (Out-Patient)", true, true, false, false},
        {"mnuCashDiscount", "", P::Period, 2, "", "", "SummaryOfCashDiscounts.rpt", {start, end, lit("[ALL]"), company, address1}, "", {},
         "Summary of Discounts Report (CASH)", true, true, false, false},
        // Billing and doctors.
        {"mnuWeeklyHospitalBill", "", P::Period, 2, "", "", "WeeklyHospitalBillReport.rpt", {start, end, company, address1, employee}, "", {},
         "Weekly Hospital Bill Report", true, true, false, false},
        {"mnuComparativeReport", "", P::Period, 3, "", "", "ComparativeReport.rpt", {start, end, companyUpper, address1, employee}, "", {},
         "Comparative Report of Hospital Billing", true, true, false, false},
        {"mnuDoctorsPerformanceDaily", "", P::Period, 4, "", "", "DailyDoctorsPerformance.rpt",
         {start, end, companyUpper, address1, employee, finance}, "", {}, "Monthly Doctors Performance Report - Summary", true, true, false, false},
        {"mnuDoctorsPerformanceMonthly", "", P::Period, 4, "", "", "DoctorsPerformance190000Up.rpt",
         {start, end, companyUpper, address1, employee, financeUpper}, "", {}, "Monthly Doctors Performance Report", true, true, false, false},
        {"mnuDoctorsPerformanceDailyDetailed", "", P::Period, 4, "", "", "DailyDoctorsPerformanceDetailed.rpt",
         {start, end, companyUpper, address1, employee, finance}, "", {}, "Monthly Doctors Performance Report - Breakdown", true, true, false,
         false},
        // Packages and monitoring.
        {"mnuUnusedItems", "", P::Period, 5, "", "", "ListOfUnusedPackageItems.rpt", {start, end, company, address1}, "", {},
         "List of Unused Package Items", true, true, false, false},
        {"mnuUnusedItemsDept", "", P::Period, 5, "", "", "DepartmentalUnusedPackageItems.rpt", {start, end, company, address1}, "", {},
         "Unused Package Items", true, true, false, false},
        {"mnuQualityObj", "", P::Period, 2, "", "", "QualityObjectiveDischarges.rpt", {start, end, company, address1, employee}, "", {},
         "Quality Objective Monitoring Sheet", true, true, false, false},
        {"mnuQORPart2", "", P::Period, 2, "", "", "QualityObjectiveReport2.rpt", {start, end, company, address1, employee}, "Summary",
         {start, end}, "Quality Objective Monitoring Sheet", true, true, false, false},
        {"mnuDischarge", "", P::Period, 4, "", "", "BillingDischargesProoflist.rpt", {start, end, cutoff, companyUpper, address1}, "", {},
         "Summary of Discharged Patient", true, true, true, true},
        {"mnuLOAIn", "", P::Period, 2, "", "", "LOAMonitoringReport.rpt", {start, end, lit("I"), company, address1}, "", {},
         "LOA Monitoring Report", true, true, false, false},
        {"mnuLOAOut", "", P::Period, 2, "", "", "LOAMonitoringReport.rpt", {start, end, lit("O"), company, address1}, "", {},
         "LOA Monitoring Report", true, true, false, false},
        {"mnuBusinessVolume", "", P::Period, 5, "", "", "DoctorBusinessVolume.rpt", {start, end, lit("[ALL]"), company, address1}, "", {},
         "Doctor's Business Volume - Summary", true, true, false, false},
        {"mnuDoctorVolumeDetailed", "", P::Period, 5, "", "", "DoctorBusinessVolumeDetailed.rpt", {start, end, lit("[ALL]"), company, address1},
         "", {}, "Doctor's Business Volume - Detailed", true, true, false, false},
        {"mnuDailyChargesSummary", "", P::Period, 4, "", "", "DailyCharges_Summary_Acctng.rpt",
         {start, lit("All"), lit("I"), end, employee, finance}, "", {}, "Summary of Daily Charges", true, true, false, false},
        {"mnuDailyChargesDetailed", "", P::Period, 4, "", "", "DailyCharges_Detailed_Acctng.rpt",
         {start, lit("All"), lit("I"), end, employee, finance}, "", {}, "Detailed of Daily Charges", true, true, false, false},
        // Notices and balances.
        {"mnuNoticePayment", "", P::Direct, 0, "", "", "PatientCensuswithNotice.rpt", {lit("1"), company, address1}, "", {},
         "List of Patients with Notice", true, true, false, false},
        {"mnuNoticePatient", "", P::Direct, 0, "", "", "PatientCensuswithNotice.rpt", {lit("2"), company, address1}, "", {},
         "List of Patients with Notice", true, true, false, false},
        {"mnuNoticeDoctor", "", P::Direct, 0, "", "", "PatientCensuswithNotice.rpt", {lit("3"), company, address1}, "", {},
         "List of Patients with Notice", true, true, false, false},
        {"mnuListOfAccountBalance", "", P::Direct, 0, "", "", "ListOfAccountStatus.rpt", {address1}, "", {}, "List of Account Balance", true, true,
         false, false},
    };
    return entries;
}

const ReportMenuEntry *findReportMenuEntry(const QString &menu)
{
    // A linear scan that compares the Latin-1 name. If two rows had the same name, the first would
    // win. Any name not in the table gives nullptr.
    for (const ReportMenuEntry &e : reportMenuEntries())
        if (menu == QLatin1String(e.menu))
            return &e;
    return nullptr;
}

// Gives one parameter per value, in the row's order, so a value's position in the list is the
// position the report file receives it at.
QVariantList entryParameters(const std::vector<EntryValue> &values, const EntryContext &c)
{
    // Month comes first, then day, then a four-digit year, each with fixed width. Only the date is
    // put in the format, so the time passed with it does not show in the text.
    const auto date = [](const QDate &d) { return core::formatDate(QDateTime(d, QTime()), QStringLiteral("MM/dd/yyyy")); };
    QVariantList list;
    for (const EntryValue &v : values) {
        switch (v.kind) {
        case Value::Literal: list << QString::fromLatin1(v.text); break;
        case Value::Start: list << date(c.start); break;
        case Value::End: list << date(c.end); break;
        // The cut-off goes in as a number, not as text like the other values.
        case Value::Cutoff: list << c.cutoff; break;
        case Value::Company: list << c.company; break;
        // Upper-cased copies leave the context itself unchanged, so one row can send company and
        // another companyUpper from the same EntryContext.
        case Value::CompanyUpper: list << c.company.toUpper(); break;
        case Value::Address1: list << c.address1; break;
        case Value::EmployeeName: list << c.employeeName; break;
        case Value::FinanceOfficer: list << c.financeOfficer; break;
        case Value::FinanceOfficerUpper: list << c.financeOfficer.toUpper(); break;
        case Value::DepartmentCode: list << c.departmentCode; break;
        case Value::StationCode: list << c.stationCode; break;
        }
    }
    return list;
}

QString dischargeExportPath(const QString &reportFile, const QDateTime &moment)
{
    // The moment is a parameter so that a caller can fix it. offerDischargeExport passes the
    // current time.
    return QDir(reports::exportFolder()).filePath(reports::exportFileName(reportFile, moment));
}

void offerDischargeExport(const QString &reportFile)
{
    // Any answer but Yes, closing the box included, skips the export. The caller still shows the
    // report afterwards.
    if (ui::msgBox(QStringLiteral("Do you want to export the file?"), ui::Buttons::YesNo, ui::Icon::Information) != ui::Answer::Yes)
        return;
    // Worked out once, before the try, so the error message and the success message name the same
    // file.
    const QString path = dischargeExportPath(reportFile, QDateTime::currentDateTime());
    try {
        // Creates the export folder, with any parents that are missing, before the workbook is
        // written.
        QDir().mkpath(reports::exportFolder());
        // Writes the report that OpenReport has just made current, before the viewer shows it.
        reports::exportReportToWorkbook(*core::g().CurrentReport, path);
    } catch (const reportengine::ReportError &e) {
        // It names the report and the file already.
        ui::msgBox(e.description(), ui::Icon::Critical);
        // ReportError is caught before std::exception so that its own description is shown instead
        // of the general text below. Both handlers return before the success message.
        return;
    } catch (const std::exception &e) {
        ui::msgBox(QStringLiteral("The report could not be exported to %1: %2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(e.what())),
                   ui::Icon::Critical);
        return;
    }
    ui::msgBox(QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(path), ui::Icon::Information,
               QStringLiteral("Information"));
}

std::optional<QString> pickStation()
{
    // When there is no code-search component, the result is the same as a cancelled pick: nothing.
    if (!core::g().CodeSearch)
        return std::nullopt;
    companions::clsCodeSearch &search = *core::g().CodeSearch;
    // Lists stations with an empty filter. A listing that is cancelled or fails gives nothing. On
    // success the chosen code is read back from the shared component's StationRecord.
    if (!lookup::SearchListing(search, QString(), lookup::StationListing))
        return std::nullopt;
    return search.StationRecord.ResultCode;
}

std::optional<admin::RevenueCodeRecord> checkIncomeRevenueCode(const QString &code)
{
    lookup::clsRevenueCode &codes = lookup::BillingRevenueCode(*core::g().BillingClass);
    // Quiet's destructor turns refusal messages back on whichever way the function leaves, a throw
    // from ValidateBillingRevenue included, so the component does not stay silent for its other
    // callers.
    struct Quiet {
        lookup::clsRevenueCode &codes;
        ~Quiet() { codes.setShowsRefusal(true); }
    } quiet{codes};
    codes.setShowsRefusal(false);
    if (!codes.ValidateBillingRevenue(code))
        return std::nullopt;
    // Read from the component after a validation that succeeded. RevenueID and Revenue then belong
    // to the code just checked.
    return admin::RevenueCodeRecord{codes.RevenueID(), codes.Revenue()};
}

void runReportMenuEntry(const ReportMenuEntry &entry, const ReportMenuHooks &hooks)
{
    // The first character tells whether the row has a rights string. "AESK" rows go through
    // HasUserRight, and rows with "" skip the check.
    if (*entry.rights && !core::HasUserRight(QString::fromLatin1(entry.rights))) {
        ui::msgBox(QStringLiteral("Sorry you are not allowed to process this option"), ui::Icon::Information);
        return;
    }
    // Taken before the prompt runs. Company, address, finance officer and the user's name are
    // already set, and the prompt adds the period, the department or the station on top of them.
    EntryContext context = EntryContext::current();
    QString caption = QString::fromLatin1(entry.caption);
    switch (entry.prompt) {
    // Passes the row's patient type and report type. For example, mnuAcctIn sends "I" and
    // "ACCOUNTING", and mnuInpatientDailyRoomChargesInPatient sends "I" and "".
    case EntryPrompt::IncomeDialog:
        // A fresh dialog each time: an accounting run never leaves its ReportType behind.
        admin::frmIncomeReportDate::showFor(QString::fromLatin1(entry.patientType), QString::fromLatin1(entry.reportType));
        return;
    case EntryPrompt::ReportDateDialog:
        // With no showReportDate hook the entry does nothing. Both dialog prompts return here
        // because their dialogs print, and no report file is opened below.
        if (hooks.showReportDate)
            hooks.showReportDate(QString::fromLatin1(entry.reportType));
        return;
    case EntryPrompt::DepartmentLookup: {
        // A missing hook counts the same as a cancelled pick.
        const auto department = hooks.pickDepartment ? hooks.pickDepartment() : std::nullopt;
        if (!department)
            return;
        context.departmentCode = department->first;
        context.departmentName = department->second;
        // Appended with no separator. "List of All Cash Basis Patients " already ends in a space,
        // which keeps the department's name apart.
        caption += department->second;
        break;
    }
    case EntryPrompt::StationLookup: {
        const auto station = hooks.pickStation ? hooks.pickStation() : std::nullopt;
        if (!station)
            return;
        // Only the station code goes into the parameters. The caption stays as the row gives it.
        context.stationCode = *station;
        break;
    }
    case EntryPrompt::Period:
        // For example, mnuDischarge passes preset 4 and true, so the dialog shows the cut-off box
        // and fills start, end and cutoff. A missing hook or a Cancel opens nothing.
        if (!hooks.askPeriod || !hooks.askPeriod(entry.formType, entry.cutoffChoice, context))
            return;
        break;
    case EntryPrompt::Direct:
        break;
    }
    // The full path is ReportsPath, a backslash, then the row's file name. offerDischargeExport
    // builds its export name from this same path.
    const QString file = core::g().ReportsPath + QLatin1Char('\\') + QString::fromLatin1(entry.file);
    // The busy pointer exists only for rows that ask for it. It is restored explicitly once
    // opening ends, so it is gone before the export question and the viewer appear.
    std::optional<ui::Hourglass> busy;
    if (entry.hourglass)
        busy.emplace();
    // Parameters are built only now, after the prompt has filled the context, so the period or
    // code the clerk chose reaches the report.
    reports::OpenReport(file, entryParameters(entry.parameters, context));
    // The subreport gets its own list, built from the same context. mnuQORPart2's "Summary"
    // receives start and end.
    if (*entry.subreport)
        reports::OpenSubReport(QString::fromLatin1(entry.subreport), entryParameters(entry.subreportParameters, context));
    if (busy)
        busy->restore();
    // Offered after the report is open and before it shows, so the export writes the report about
    // to be viewed.
    if (entry.exportOffer)
        offerDischargeExport(file);
    // The row's modal flag goes through as the last argument. The caption includes any department
    // name added above.
    reports::ShowReport(false, caption, false, entry.modal);
}
} // namespace shell
