#pragma once

// The main window's revenue, accounting, account, discount, doctor and monitoring report entries,
// described as data, and the one routine that runs any of them. The main window connects each
// entry's QAction::triggered to runReportMenuEntry(entry, hooks) inside ui::guard.

#include "admin/income/frmIncomeReportDate.h"
#include "core/Globals.h"
#include "platform/companions/clsCurrentUser.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace shell {

// How an entry asks for what it prints.
enum class EntryPrompt {
    IncomeDialog,      // frmIncomeReportDate with PatientType / ReportType; the dialog prints
    ReportDateDialog,  // frmReportDate with ReportType; the dialog prints
    Direct,            // prints at once
    DepartmentLookup,  // the billing component's revenue-code pick list first; False prints nothing
    StationLookup,     // the code search's station list (listing type 10) first; False prints nothing
    Period,            // frmReportDateEntry with FormType; Cancel prints nothing
};

// One value of a parameter list.
enum class Value { Literal, Start, End, Cutoff, Company, CompanyUpper, Address1, EmployeeName, FinanceOfficer,
                   FinanceOfficerUpper, DepartmentCode, StationCode };

struct EntryValue {
    Value kind = Value::Literal;
    const char *text = "";  // the literal
};

struct ReportMenuEntry {
    const char *menu;              // the QAction's object name
    const char *rights;            // rights letters the user must hold one of; empty: none
    EntryPrompt prompt;
    qint16 formType;               // Period: the period dialog's preset
    const char *patientType;       // IncomeDialog
    const char *reportType;        // IncomeDialog ("ACCOUNTING" or empty), ReportDateDialog
    const char *file;              // the report file in the report folder
    std::vector<EntryValue> parameters;
    const char *subreport;         // filled after opening, with subreportParameters
    std::vector<EntryValue> subreportParameters;
    const char *caption;           // the viewer's caption; DepartmentLookup appends the department's name
    bool modal;
    bool hourglass;                // Direct and lookup entries: the pointer while the report opens
    bool cutoffChoice;             // Period: the "with Cut-Off" box is shown
    bool exportOffer;              // the Excel export of the opened report is offered before it shows
};

// Values the parameter lists take from the main window, the hospital settings and the user.
struct EntryContext {
    QDate start, end;
    qint16 cutoff = 0;
    QString company, address1, employeeName, financeOfficer;
    QString departmentCode, departmentName, stationCode;

    static EntryContext current()
    {
        const core::Globals &g = core::g();
        EntryContext c;
        c.company = g.Company;
        c.address1 = g.Address1;
        c.financeOfficer = g.FinanceOfficer;
        if (g.CurrentUser)
            c.employeeName = g.CurrentUser->employeename();
        return c;
    }
};

namespace entry_values {
inline EntryValue lit(const char *t) { return {Value::Literal, t}; }
inline const EntryValue start{Value::Start}, end{Value::End}, cutoff{Value::Cutoff}, company{Value::Company},
    companyUpper{Value::CompanyUpper}, address1{Value::Address1}, employee{Value::EmployeeName},
    finance{Value::FinanceOfficer}, financeUpper{Value::FinanceOfficerUpper}, department{Value::DepartmentCode},
    station{Value::StationCode};
}  // namespace entry_values

// Every entry, in the order of the menu.
const std::vector<ReportMenuEntry> &reportMenuEntries();

const ReportMenuEntry *findReportMenuEntry(const QString &menu);

QVariantList entryParameters(const std::vector<EntryValue> &values, const EntryContext &c);

// The summary of discharged patients' export: the report's base name, the moment and ".xlsx", in the
// user's documents folder.
QString dischargeExportPath(const QString &reportFile, const QDateTime &moment);

// Asks, then writes the opened report as a workbook; a file that cannot be written is reported and
// the report is shown all the same.
void offerDischargeExport(const QString &reportFile);

// What an entry asks of windows this header does not own. Each returns false (or nothing) when the
// clerk cancels.
struct ReportMenuHooks {
    // frmReportDateEntry: FormType, the cut-off box shown or not; OK fills start, end and cutoff.
    std::function<bool(qint16 formType, bool showCutoff, EntryContext &context)> askPeriod;
    // frmReportDate with its ReportType (the dialog prints by itself).
    std::function<void(const QString &reportType)> showReportDate;
    // BillingClass->clsRevenueCode.ValidateRevenue(""): the department's code and description.
    std::function<std::optional<std::pair<QString, QString>>()> pickDepartment;
    // CodeSearch->SearchListing("", 10): StationRecord.ResultCode.
    std::function<std::optional<QString>()> pickStation;
};

void runReportMenuEntry(const ReportMenuEntry &entry, const ReportMenuHooks &hooks);

// The station of "Per Station": the code-search component's station listing (type 10); its code.
std::optional<QString> pickStation();

// The revenue-code check of the daily income charges dialog: the billing component's, without its
// own refusal message, since the dialog says "Revenue Code entered is invalid!" itself.
std::optional<admin::RevenueCodeRecord> checkIncomeRevenueCode(const QString &code);

}  // namespace shell
