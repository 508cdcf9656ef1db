/*
 * Connects the patient report menu entries and the other main-menu reports to handlers that ask
 * for a date, build each report's parameter list, then open and show the report. The
 * patientReportEntries table drives run. The second table, reportMenuEntries(), goes through
 * runReportMenuEntry with the ReportMenuHooks filled in the constructor. A period confirmed
 * through askMainWindowPeriod is stored on the main window, and both run and the askPeriod hook
 * read it back from there. MainWindowBusy keeps the main window's wait cursor up from a period
 * prompt until run returns.
 */
#include "ReportMenus.h"

#include "core/Dialogs.h"

#include "frmMain.h"

#include "admin/income/frmIncomeReportDate.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "lookup/clsRevenueCode.h"
#include "lookup/frmSearch.h"
#include "platform/companions/Companions.h"
#include "platform/companions/clsCurrentUser.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Hourglass.h"
#include "reports/ReportRoutines.h"

#include <QAction>
#include <QCheckBox>

#include <optional>

namespace shell {

namespace {

using V = ReportValue;
using P = ReportPrompt;

const V kAddress1{V::Address1};
const V kDate{V::Date};
const V kStart{V::StartDate};
const V kEnd{V::EndDate};
const V kIn{V::Text, "I"};
const V kOut{V::Text, "O"};

// The main window's own pointer shows the hourglass from the period prompt until the report shows
// (or the prompt was cancelled, or the report failed).
class MainWindowBusy {
public:
    // Sets the wait cursor on construction and clears it on destruction, so every return path out
    // of run drops it.
    explicit MainWindowBusy(frmMain *main) : m_main(main) { m_main->setCursor(Qt::WaitCursor); }
    ~MainWindowBusy() { m_main->unsetCursor(); }
    // Copying is deleted so that one object unsets the cursor exactly once for each time it was
    // set.
    MainWindowBusy(const MainWindowBusy &) = delete;
    MainWindowBusy &operator=(const MainWindowBusy &) = delete;

private:
    // Not owned; the main window must outlive this object.
    frmMain *m_main;
};

// Formats the date's start of day as month, day and four-digit year separated by slashes, which is
// the text form run passes as a Period entry's start and end.
QString mmddyyyy(const QDate &d) { return core::formatDate(d.startOfDay(), QStringLiteral("MM/dd/yyyy")); }

} // namespace

const std::vector<ReportEntry> &patientReportEntries()
{
    // Built once, on the first call, and never changed afterwards. The lambdas in the constructor
    // hold references to these elements, and those references stay valid for the program's life.
    // Field order is menu, prompt, title, formType, file, values, caption, modal. DatePrints
    // entries carry no file or values because run returns before it opens anything for them. The
    // proration entry lists kDate twice, so the report gets the same date in its first two fields.
    static const std::vector<ReportEntry> entries = {
        {"mnuAdmissions", P::None, nullptr, 0, "AdmissionsWithClosedBills.RPT", {kAddress1}, "List of Admissions With Closed Bills", true},
        {"mnuDischarges", P::DatePrints, "List of Daily Discharges", 0, nullptr, {}, nullptr, false},
        {"mnuDischargesWithOpenBills", P::None, nullptr, 0, "DischargesWithOpenBills.rpt", {kAddress1}, "Discharges With Open Bills", true},
        {"mnuCensusReport", P::None, nullptr, 0, "DailyCensus.RPT", {kAddress1}, "Daily Cenus Report", true},
        {"mnuPatientWithDiscount", P::Period, nullptr, 5, "ReportPatientWithDiscountByDcrDate.rpt",
         {kStart, kEnd, {V::CompanyCapitals}, kAddress1, {V::EmployeeName}}, "List of Patient With Discount", true},
        {"mnuIncomeReport", P::OneDate, "Daily Income Report", 0, "DailyAuditTrail.rpt", {kDate, kAddress1, kIn}, "Daily Income Report", false},
        {"mnuIncomeSummary", P::OneDate, "Daily Income Summary Report", 0, "DailyIncomeSummary.rpt", {kDate, kAddress1, kIn},
         "Daily Income Summary Report", false},
        {"mnuDoctorsIncome", P::OneDate, "Doctor's Income Report", 0, "DailyDoctorSummary.rpt", {kDate, kAddress1, kIn},
         "Doctor's Income Report", false},
        {"mnuDailyProratation", P::OneDate, "Daily Proration Report", 0, "DailyProration.rpt", {kDate, kDate, kAddress1},
         "Daily Proration Report", false},
        {"DepartmentIncomeIn", P::DateRange, nullptr, 0, "MonthlyIncomeSummary.rpt", {kStart, kEnd, kIn, kAddress1},
         "Monthly Departmental Income Report", false},
        {"mnuDoctorsIncomeSummaryIn", P::DateRange, nullptr, 0, "MonthlyDoctorSummary.rpt", {kStart, kEnd, kIn, kAddress1},
         "Monthly Doctor's Income Report", false},
        {"mnuDoctorsPerformance_TNV", P::DateRange, nullptr, 0, "DoctorsPerformanceReport.rpt", {kStart, kEnd, kIn, kAddress1},
         "Monthly Doctor's Income Report", false},
        {"mnuDailyCensus", P::None, nullptr, 0, "ListOfDailyCensus.RPT", {kAddress1}, "List of Daily Census(All Patients)", true},
        {"mnuOpdCensusByCompany", P::None, nullptr, 0, "ListOfDailyCensusGroupByCompany.RPT", {kAddress1},
         "List of Daily Census(All Patients)", true},
        {"mnuOpdCensusByBalances", P::None, nullptr, 0, "ListOfDailyCensusGroupByBalances.RPT", {kAddress1},
         "List of Daily Census(All Patients)", true},
        {"mnuWithBills", P::None, nullptr, 0, "ListOfDailyCensus_WithBills.RPT", {kAddress1}, "List of Daily Census (With Bills Only)", true},
        {"mnuListofDailyDischargesOPD", P::DatePrints, "List of OPD Daily Discharges", 0, nullptr, {}, nullptr, false},
        {"mnuIncomeReportOut", P::OneDate, "Daily Income Report", 0, "DailyAuditTrail.rpt", {kDate, kAddress1, kOut}, "Daily Income Report", false},
        {"mnuIncomeSummaryOut", P::OneDate, "Daily Income Summary Report", 0, "DailyIncomeSummary.rpt", {kDate, kAddress1, kOut},
         "Daily Income Summary Report", false},
        {"mnuDoctorsIncomeOut", P::OneDate, "Doctor's Income Report", 0, "DailyDoctorSummary.rpt", {kDate, kAddress1, kOut},
         "Doctor's Income Report", false},
        {"mnuDepartmentalIncomeout", P::DateRange, nullptr, 0, "MonthlyIncomeSummary.rpt", {kStart, kEnd, kOut, kAddress1},
         "Monthly Departmental Income Report", false},
        {"mnuDoctorsIncomeSummaryOut", P::DateRange, nullptr, 0, "MonthlyDoctorSummary.rpt", {kStart, kEnd, kOut, kAddress1},
         "Monthly Doctor's Income Report", false},
        {"mnuDischargeNoticeStatus", P::None, nullptr, 0, "PatientDischargeNoticeStatus.rpt", {{V::Text, ""}},
         "Patient Discharge Notice Status", false},
    };
    return entries;
}

// Parented to the main window, so Qt deletes it with the window; frmMain keeps no pointer to it.
ReportMenus::ReportMenus(frmMain *main) : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("ReportMenus"));
    for (const ReportEntry &e : patientReportEntries()) {
        // A menu name that the main window does not carry gives a null action and is skipped.
        QAction *action = main->menuEntry(QString::fromLatin1(e.menu));
        if (!action)
            continue;
        // Wrapped in ui::guard so that an error while running a report is handled there instead of
        // escaping the signal.
        connect(action, &QAction::triggered, this, [this, &e] { ui::guard([this, &e] { run(e); }); });
    }
    // The revenue, accounting, account, discount, doctor and monitoring reports.
    m_hooks.askPeriod = [this](qint16 formType, bool showCutoff, EntryContext &context) {
        // The context receives the period only after the clerk confirms it; on cancel it is left
        // unchanged and the hook returns false.
        if (!askMainWindowPeriod(formType, showCutoff))
            return false;
        context.start = m_main->StartDate();
        context.end = m_main->EndDate();
        context.cutoff = m_main->Cutoff();
        return true;
    };
    m_hooks.showReportDate = [this](const QString &reportType) {
        core::openDialog(QStringLiteral("frmReportDate"), {{QStringLiteral("ReportType"), reportType}});
    };
    // Calls ValidateRevenue with an empty code on the billing revenue-code object. When that
    // returns false the hook yields no department; otherwise it yields the pair of RevenueID and
    // Revenue.
    m_hooks.pickDepartment = []() -> std::optional<std::pair<QString, QString>> {
        lookup::clsRevenueCode &codes = lookup::BillingRevenueCode(*core::g().BillingClass);
        if (!codes.ValidateRevenue(QString()))
            return std::nullopt;
        return std::make_pair(codes.RevenueID(), codes.Revenue());
    };
    m_hooks.pickStation = pickStation;
    // The revenue dialog checks a typed code through the billing component.
    admin::frmIncomeReportDate::setRevenueCodeCheck(checkIncomeRevenueCode);
    // m_hooks is a member, so the hooks that runReportMenuEntry receives live as long as this
    // object and its connections.
    for (const ReportMenuEntry &e : reportMenuEntries()) {
        QAction *action = main->menuEntry(QString::fromLatin1(e.menu));
        if (!action)
            continue;  // an entry this edition does not carry
        connect(action, &QAction::triggered, this, [this, &e] { ui::guard([this, &e] { runReportMenuEntry(e, m_hooks); }); });
    }

    // Opens frmAging with a fixed report type instead of going through either table.
    if (QAction *byCompany = main->menuEntry(QStringLiteral("mnuListofAdmissionByCompany"))) {
        connect(byCompany, &QAction::triggered, this, [] {
            ui::guard([] { core::openDialog(QStringLiteral("frmAging"), {{QStringLiteral("ReportType"), QStringLiteral("List of Admissions")}}); });
        });
    }
}

// Opens frmReportDateEntry with the form type and cut-off flag. It returns false when the dialog
// did not open or set CloseForm; otherwise it copies StartDate, EndDate and Cutoff onto the main
// window, narrowing Cutoff to qint16.
bool ReportMenus::askMainWindowPeriod(qint16 formType, bool showCutoff)
{
    const core::DialogResult period = core::openDialog(
        QStringLiteral("frmReportDateEntry"), {{QStringLiteral("FormType"), QVariant::fromValue(formType)},
                                               {QStringLiteral("ShowCutoff"), showCutoff}});
    if (!period.opened || period.properties.value(QStringLiteral("CloseForm")).toBool())
        return false;
    m_main->setStartDate(period.properties.value(QStringLiteral("StartDate")).toDate());
    m_main->setEndDate(period.properties.value(QStringLiteral("EndDate")).toDate());
    m_main->setCutoff(qint16(period.properties.value(QStringLiteral("Cutoff")).toInt()));
    return true;
}

void ReportMenus::run(const ReportEntry &e)
{
    auto &gl = core::g();
    QString date, start, end;
    // Declared outside the switch so that the cursor set after a period prompt lasts until run
    // returns.
    std::optional<MainWindowBusy> mainBusy;
    switch (e.prompt) {
    case P::None:
        break;
    case P::DateRange: {
        const core::DialogResult range = core::openDialog(QStringLiteral("frmSelectDateRange"));
        start = range.properties.value(QStringLiteral("StartDate")).toString();
        end = range.properties.value(QStringLiteral("EndDate")).toString();
        // Only an empty start date counts as a cancel; the end date is not checked.
        if (start.isEmpty())
            return;
        break;
    }
    case P::OneDate: {
        date = core::openDialog(QStringLiteral("frmReportDate"), {{QStringLiteral("ReportType"), QString::fromLatin1(e.title)}})
                   .properties.value(QStringLiteral("ReportDate"))
                   .toString();
        // An empty ReportDate from frmReportDate is taken as a cancel.
        if (date.isEmpty())
            return;
        break;
    }
    case P::Period: {
        const bool confirmed = askMainWindowPeriod(e.formType, false);
        // The wait cursor goes up once the dialog has closed, before the answer is checked; on a
        // cancel the return below drops it again at once.
        mainBusy.emplace(m_main);
        if (!confirmed)
            return;
        start = mmddyyyy(m_main->StartDate());
        end = mmddyyyy(m_main->EndDate());
        break;
    }
    case P::DatePrints:
        // The dialog is opened modeless and run returns straight away, so no report file is opened
        // here for these entries.
        showDateDialog(QString::fromLatin1(e.title));
        return;
    }

    // Values are added in the order the entry lists them. A Date, StartDate or EndDate value in an
    // entry whose prompt does not set it passes an empty string.
    QVariantList values;
    for (const ReportValue &v : e.values) {
        switch (v.kind) {
        case V::Address1: values << gl.Address1; break;
        case V::CompanyCapitals: values << gl.Company.toUpper(); break;
        // With no current user the employee name is passed as an empty string.
        case V::EmployeeName: values << (gl.CurrentUser ? gl.CurrentUser->employeename() : QString()); break;
        case V::Date: values << date; break;
        case V::StartDate: values << start; break;
        case V::EndDate: values << end; break;
        case V::Text: values << QString::fromLatin1(v.text); break;
        }
    }
    {
        // After a period prompt the main window's pointer already shows the hourglass.
        std::optional<ui::Hourglass> busy;
        if (!mainBusy)
            busy.emplace();
        // The report's file name is joined to ReportsPath with a backslash.
        reports::OpenReport(gl.ReportsPath + QStringLiteral("\\") + QString::fromLatin1(e.file), values);
    }
    // The inner block has already ended, so a Hourglass made there is gone before the report
    // shows; mainBusy, if set, lasts until run returns.
    reports::ShowReport(false, QString::fromLatin1(e.caption), false, e.modal);
}

void ReportMenus::showDateDialog(const QString &reportType)
{
    // One dialog serves every showing: a second request brings the open one forward with the new type.
    core::openDialog(QStringLiteral("frmReportDate"), {{QStringLiteral("ReportType"), reportType}}, core::OpenMode::Modeless);
}

} // namespace shell
