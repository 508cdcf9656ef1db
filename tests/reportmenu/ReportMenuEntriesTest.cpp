/*
 * Checks the report menu's table of entries and the runner that acts on them. Two plain tests
 * compare each entry's static data with expected lists: its file, its expanded parameters,
 * caption, modality, form type, prompt and rights. The fixture tests run entries through
 * shell::runReportMenuEntry, with a ScriptedPrompter answering dialogs and messages and the
 * ReportMenuHooks answering lookups and period prompts. The ReportMenu fixture points the reports
 * folder at the test folder and opens a demo session for the user from userId(). Its run() records
 * into shown what each viewer received, whether it came as a modal dialog or a modeless window.
 */
#include "shell/ReportMenuEntries.h"
#include "admin/income/frmIncomeReportDate.h"
#include "platform/reportengine/Report.h"
#include "reports/ReportRoutines.h"

#include "platform/reportengine/ReportsFolder.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "lookup/clsRevenueCode.h"
#include "lookup/frmSearch.h"
#include "platform/companions/Companions.h"
#include "platform/reportengine/ReportLayout.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using shell::EntryContext;
using shell::ReportMenuEntry;

namespace {

// Every expected parameter and caption list in the first test is built from these field values, so
// changing one here means changing those lists too.
EntryContext demoContext()
{
    EntryContext c;
    // This start and end, written as MM/dd/yyyy and joined by ';', are what each '#' in the
    // expected parameter lists expands to.
    c.start = QDate(2026, 2, 1);
    c.end = QDate(2026, 3, 16);
    // The discharge summary's expected list shows this cut-off right after the two dates
    // ("#;1;...").
    c.cutoff = 1;
    c.company = QStringLiteral("St. Raphael Medical Center");
    c.address1 = QStringLiteral("TARLAC CITY");
    c.employeeName = QStringLiteral("JOANNA P. MANALO");
    c.financeOfficer = QStringLiteral("Rosalinda M. Cunanan, CPA");
    c.departmentCode = QStringLiteral("LB");
    c.stationCode = QStringLiteral("NS2");
    return c;
}

// Turns a parameter list into one ';'-joined string so it can be compared with the expected text;
// an empty list gives "", which is what the no-parameter entry expects.
QString joined(const QVariantList &values)
{
    QStringList texts;
    for (const QVariant &v : values)
        texts << v.toString();
    return texts.join(QLatin1Char(';'));
}

// What a modal or modeless viewer was given.
struct Shown {
    // caption is the viewer's window title, file is the current report's file name, and parameters
    // is currentParameters() at the moment of capture. modal is true only when the viewer came
    // through the prompter.
    QString caption, file, parameters;
    bool modal = true;
};

// Each test gets a fresh demo session, a fresh prompter and hooks, and an empty record of viewers
// and period prompts.
class ReportMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the previous value so TearDown can put it back for tests that run later in the
        // same process.
        m_oldReports = qgetenv("BILLING_REPORTS_DIR");
        qputenv("BILLING_REPORTS_DIR", REPORTS_FOLDER);
        session = std::make_unique<testing_support::DemoSession>(userId());
        core::g().ReportsPath = reportengine::reportsFolder();
        // Logs each period prompt as (formType, showCutoff). With no periodAnswer it returns
        // false, which the runner treats as a cancel. Otherwise it copies only start, end and
        // cutoff, so the rest of the context keeps the runner's values.
        hooks.askPeriod = [this](qint16 formType, bool showCutoff, EntryContext &c) {
            periodAsks << std::make_pair(formType, showCutoff);
            if (!periodAnswer)
                return false;
            c.start = periodAnswer->start;
            c.end = periodAnswer->end;
            c.cutoff = periodAnswer->cutoff;
            return true;
        };
    }
    void TearDown() override
    {
        // Closes the unnamed modeless viewers a test left open, so a later test's run() does not
        // find them visible and record them as its own.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName().isEmpty() && w->inherits("reports::frmReportViewer"))
                w->close();
        session.reset();
        // Runs after the session is released, restoring the environment saved in SetUp.
        qputenv("BILLING_REPORTS_DIR", m_oldReports);
    }
    // Overridden by ReportMenuWithoutRights to run the same tests as a user without rights.
    virtual QString userId() const { return QStringLiteral("admin"); }

    // Requires a current report. Reads each declared parameter's value in order. Dates are written
    // MM/dd/yyyy so they match the expected strings, and every other value uses its plain text.
    static QString currentParameters()
    {
        const auto &report = *core::g().CurrentReport;
        QStringList texts;
        for (int i = 0; i < report.definition().parameters.size(); ++i) {
            const QVariant v = report.parameterValue(i);
            texts << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
        }
        return texts.join(QLatin1Char(';'));
    }
    // Runs an entry; a modal viewer is recorded and closed, a modeless one recorded from the current report.
    void run(const char *menu)
    {
        // An ASSERT in this helper returns only from run(); the calling test goes on with shown
        // unchanged.
        const ReportMenuEntry *entry = shell::findReportMenuEntry(QString::fromLatin1(menu));
        ASSERT_NE(entry, nullptr) << menu;
        // A modal viewer reaches the prompter as a dialog. It is recorded as modal and accepted at
        // once, so runReportMenuEntry returns.
        prompter.onDialog([this](QDialog &viewer) {
            shown.append({viewer.windowTitle(), core::g().CurrentReport->fileName(), currentParameters(), true});
            return int(QDialog::Accepted);
        });
        // If no new dialog came through the prompter and a report is open, the entry showed a
        // modeless viewer, which is looked for among the top-level windows.
        const int before = prompter.dialogs.size();
        shell::runReportMenuEntry(*entry, hooks);
        if (prompter.dialogs.size() == before && core::g().CurrentReport) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->inherits("reports::frmReportViewer") && w->isVisible() && !w->property("seen").toBool()) {
                    w->setProperty("seen", true);
                    shown.append({w->windowTitle(), core::g().CurrentReport->fileName(), currentParameters(), false});
                }
        }
    }

    // Records the messages and dialogs that run() and the tests inspect, and answers them with the
    // scripted replies.
    testing_support::ScriptedPrompter prompter;
    std::unique_ptr<testing_support::DemoSession> session;
    shell::ReportMenuHooks hooks;
    // When empty, askPeriod cancels, so entries that need a period stop before printing.
    std::optional<EntryContext> periodAnswer;
    QList<std::pair<qint16, bool>> periodAsks;
    QList<Shown> shown;

private:
    QByteArray m_oldReports;
};

} // namespace

// Every entry's file, parameter list, caption and modality, as the menus are to print them.
TEST(ReportMenuEntries, PrintTheirFileWithTheirParametersCaptionAndModality)
{
    // formType is the value the entry's period prompt is asked with; entries with 0 ask no period
    // in the failure test below.
    struct Case {
        const char *menu, *file, *parameters, *caption;
        bool modal;
        int formType;
    };
    // The expansion of '#' in the expected lists, which keeps each list short.
    const char *both = "02/01/2026;03/16/2026";
    const Case cases[] = {
        {"mnuListCashBasis", "ListOfPatientsWith10000Up.RPT", "TARLAC CITY", "List of Patients With Balance of 10,000.00 and Up", true, 0},
        {"mnuCashBasisPatientPerDepartment", "CashBasisPatients.rpt", "2;LB;;TARLAC CITY", "List of All Cash Basis Patients ", true, 0},
        {"mnuCashBasisPatientPerStation", "CashBasisPatients.rpt", "2;;NS2;TARLAC CITY", "List of All Cash Basis Patients - Per Station", true, 0},
        {"mnuCashBasisPatientAll", "CashBasisPatientsAll.rpt", "1;;;TARLAC CITY", "List of All Cash Basis Patients", true, 0},
        {"mnuListOKPatients", "ListOfOKPatients.rpt", "", "List of OK Patients", false, 0},
        {"mnuPatientMedicare", "PatientsMedicareAllowable.rpt", "TARLAC CITY", "Patient's Medicare", false, 0},
        {"mnuResident", "ResidentFund.rpt", "#;St. Raphael Medical Center;TARLAC CITY;JOANNA P. MANALO", "Resident's Fund", true, 2},
        {"mnuScheduleofDiscount", "ScheduleofDiscounts.rpt", "#;[ALL];St. Raphael Medical Center;TARLAC CITY", "Schedule of Discounts Report", true, 2},
        {"mnuSchedDiscOut", "ScheduleofOPDiscounts.rpt", "#;[ALL];St. Raphael Medical Center;TARLAC CITY", "Schedule of Discounts Report", true, 2},
        {"mnuSummaryDiscount", "SummaryofDiscounts.rpt", "#;[ALL];St. Raphael Medical Center;TARLAC CITY", "Summary of Discounts Report", true, 2},
        {"mnuSummaryofDiscount", "SummaryofDiscounts.rpt", "#;[ALL];St. Raphael Medical Center;TARLAC CITY",
         "Summary of Discounts Report (In-Patient)", true, 2},
        {"mnuOutDiscount", "SummaryofOutDiscounts.rpt", "#;[ALL];St. Raphael Medical Center;TARLAC CITY",
         "Summary of Discounts Report (Out-Patient)", true, 2},
        {"mnuCashDiscount", "SummaryOfCashDiscounts.rpt", "#;[ALL];St. Raphael Medical Center;TARLAC CITY", "Summary of Discounts Report (CASH)",
         true, 2},
        {"mnuWeeklyHospitalBill", "WeeklyHospitalBillReport.rpt", "#;St. Raphael Medical Center;TARLAC CITY;JOANNA P. MANALO",
         "Weekly Hospital Bill Report", true, 2},
        {"mnuComparativeReport", "ComparativeReport.rpt", "#;ST. RAPHAEL MEDICAL CENTER;TARLAC CITY;JOANNA P. MANALO",
         "Comparative Report of Hospital Billing", true, 3},
        {"mnuDoctorsPerformanceDaily", "DailyDoctorsPerformance.rpt",
         "#;ST. RAPHAEL MEDICAL CENTER;TARLAC CITY;JOANNA P. MANALO;Rosalinda M. Cunanan, CPA", "Monthly Doctors Performance Report - Summary", true,
         4},
        {"mnuDoctorsPerformanceMonthly", "DoctorsPerformance190000Up.rpt",
         "#;ST. RAPHAEL MEDICAL CENTER;TARLAC CITY;JOANNA P. MANALO;ROSALINDA M. CUNANAN, CPA", "Monthly Doctors Performance Report", true, 4},
        {"mnuDoctorsPerformanceDailyDetailed", "DailyDoctorsPerformanceDetailed.rpt",
         "#;ST. RAPHAEL MEDICAL CENTER;TARLAC CITY;JOANNA P. MANALO;Rosalinda M. Cunanan, CPA", "Monthly Doctors Performance Report - Breakdown",
         true, 4},
        {"mnuUnusedItems", "ListOfUnusedPackageItems.rpt", "#;St. Raphael Medical Center;TARLAC CITY", "List of Unused Package Items", true, 5},
        {"mnuUnusedItemsDept", "DepartmentalUnusedPackageItems.rpt", "#;St. Raphael Medical Center;TARLAC CITY", "Unused Package Items", true, 5},
        {"mnuQualityObj", "QualityObjectiveDischarges.rpt", "#;St. Raphael Medical Center;TARLAC CITY;JOANNA P. MANALO",
         "Quality Objective Monitoring Sheet", true, 2},
        {"mnuQORPart2", "QualityObjectiveReport2.rpt", "#;St. Raphael Medical Center;TARLAC CITY;JOANNA P. MANALO",
         "Quality Objective Monitoring Sheet", true, 2},
        {"mnuDischarge", "BillingDischargesProoflist.rpt", "#;1;ST. RAPHAEL MEDICAL CENTER;TARLAC CITY", "Summary of Discharged Patient", true, 4},
        {"mnuLOAIn", "LOAMonitoringReport.rpt", "#;I;St. Raphael Medical Center;TARLAC CITY", "LOA Monitoring Report", true, 2},
        {"mnuLOAOut", "LOAMonitoringReport.rpt", "#;O;St. Raphael Medical Center;TARLAC CITY", "LOA Monitoring Report", true, 2},
        {"mnuBusinessVolume", "DoctorBusinessVolume.rpt", "#;[ALL];St. Raphael Medical Center;TARLAC CITY", "Doctor's Business Volume - Summary",
         true, 5},
        {"mnuDoctorVolumeDetailed", "DoctorBusinessVolumeDetailed.rpt", "#;[ALL];St. Raphael Medical Center;TARLAC CITY",
         "Doctor's Business Volume - Detailed", true, 5},
        {"mnuDailyChargesSummary", "DailyCharges_Summary_Acctng.rpt", "02/01/2026;All;I;03/16/2026;JOANNA P. MANALO;Rosalinda M. Cunanan, CPA",
         "Summary of Daily Charges", true, 4},
        {"mnuDailyChargesDetailed", "DailyCharges_Detailed_Acctng.rpt",
         "02/01/2026;All;I;03/16/2026;JOANNA P. MANALO;Rosalinda M. Cunanan, CPA", "Detailed of Daily Charges", true, 4},
        {"mnuNoticePayment", "PatientCensuswithNotice.rpt", "1;St. Raphael Medical Center;TARLAC CITY", "List of Patients with Notice", true, 0},
        {"mnuNoticePatient", "PatientCensuswithNotice.rpt", "2;St. Raphael Medical Center;TARLAC CITY", "List of Patients with Notice", true, 0},
        {"mnuNoticeDoctor", "PatientCensuswithNotice.rpt", "3;St. Raphael Medical Center;TARLAC CITY", "List of Patients with Notice", true, 0},
        {"mnuListOfAccountBalance", "ListOfAccountStatus.rpt", "TARLAC CITY", "List of Account Balance", true, 0},
    };
    const EntryContext context = demoContext();
    // Counts entries with a non-empty file. A printing entry added to the table fails this check
    // until a case is written for it.
    int printing = 0;
    for (const ReportMenuEntry &e : shell::reportMenuEntries())
        printing += *e.file ? 1 : 0;
    EXPECT_EQ(printing, int(std::size(cases))) << "an entry that prints is missing from the expectations";
    for (const Case &c : cases) {
        const ReportMenuEntry *e = shell::findReportMenuEntry(QString::fromLatin1(c.menu));
        ASSERT_NE(e, nullptr) << c.menu;
        EXPECT_STREQ(e->file, c.file) << c.menu;
        // For example, "#;I;..." becomes "<start>;<end>;I;..." before it is compared with the
        // entry's list expanded against the demo context.
        EXPECT_EQ(joined(shell::entryParameters(e->parameters, context)), QString::fromLatin1(c.parameters).replace(QLatin1String("#"), QLatin1String(both)))
            << c.menu;
        EXPECT_STREQ(e->caption, c.caption) << c.menu;
        EXPECT_EQ(e->modal, c.modal) << c.menu;
        EXPECT_EQ(e->formType, c.formType) << c.menu;
        // The cut-off choice must be set for mnuDischarge and cleared for every other printing
        // entry.
        EXPECT_EQ(e->cutoffChoice, QLatin1String(c.menu) == QLatin1String("mnuDischarge")) << c.menu << ": only the discharge summary offers the cut-off";
    }
    // The second quality-objective report also fills a subreport named "Summary", and that
    // subreport takes only the two period dates.
    const ReportMenuEntry *part2 = shell::findReportMenuEntry(QStringLiteral("mnuQORPart2"));
    EXPECT_STREQ(part2->subreport, "Summary");
    EXPECT_EQ(joined(shell::entryParameters(part2->subreportParameters, context)), QString::fromLatin1(both));
}

TEST(ReportMenuEntries, OpenTheDialogsWithTheirProperties)
{
    struct Case {
        const char *menu, *rights;
        shell::EntryPrompt prompt;
        const char *patientType, *reportType;
    };
    using P = shell::EntryPrompt;
    // "AESK" is the rights text the guarded entries carry; an empty rights text lets any user
    // through, as the no-rights test shows for mnuBilledPatients.
    const Case cases[] = {
        {"mnuInpatientDailyRoomChargesInPatient", "AESK", P::IncomeDialog, "I", ""},
        {"mnuInpatientDailyRoomChargesOutPatient", "AESK", P::IncomeDialog, "O", ""},
        {"mnuCash", "AESK", P::IncomeDialog, "C", ""},
        {"mnuInpatientDailyRoomChargesAll", "AESK", P::IncomeDialog, "A", ""},
        {"mnuDispensed", "AESK", P::IncomeDialog, "D", ""},
        {"mnuAcctIn", "AESK", P::IncomeDialog, "I", "ACCOUNTING"},
        {"mnuAcctOut", "AESK", P::IncomeDialog, "O", "ACCOUNTING"},
        {"mnuAcctCash", "AESK", P::IncomeDialog, "C", "ACCOUNTING"},
        {"mnuPersonalAccounts", "AESK", P::ReportDateDialog, "", "Personal Accounts With Balances"},
        {"mnuRequestList", "", P::ReportDateDialog, "", "Request List"},
        {"mnuBilledPatients", "", P::ReportDateDialog, "", "List of Billed Patients"},
    };
    for (const Case &c : cases) {
        const ReportMenuEntry *e = shell::findReportMenuEntry(QString::fromLatin1(c.menu));
        ASSERT_NE(e, nullptr) << c.menu;
        EXPECT_STREQ(e->rights, c.rights) << c.menu;
        EXPECT_EQ(e->prompt, c.prompt) << c.menu;
        EXPECT_STREQ(e->patientType, c.patientType) << c.menu;
        EXPECT_STREQ(e->reportType, c.reportType) << c.menu;
    }
}

// Each printing entry's file takes exactly its parameter list and shows rows of the demo hospital.
TEST_F(ReportMenu, EveryFileTakesItsListAndShowsDemoRows)
{
    // Opens every printing file with its expanded list. It checks that the file declares exactly
    // as many parameters as the list gives and that its first table has rows on the demo data.
    const EntryContext context = demoContext();
    for (const ReportMenuEntry &e : shell::reportMenuEntries()) {
        if (!*e.file)
            continue;
        const QVariantList values = shell::entryParameters(e.parameters, context);
        // An exception from opening or filling one file becomes a failure for that entry, and the
        // loop goes on to the rest.
        try {
            reports::OpenReport(QStringLiteral("\\") + QString::fromLatin1(e.file), values);
            // A subreport is opened only when the entry names one, using its own parameter list.
            if (*e.subreport)
                reports::OpenSubReport(QString::fromLatin1(e.subreport), shell::entryParameters(e.subreportParameters, context));
            const auto &report = *core::g().CurrentReport;
            EXPECT_EQ(report.definition().parameters.size(), values.size()) << e.menu;
            const auto document = reports::fillReport(report);
            ASSERT_FALSE(document->tables.isEmpty()) << e.menu;
            EXPECT_GT(document->tables[0].rows.recordCount(), 0) << e.menu << " " << e.file << " is empty on the demo data";
        } catch (const std::exception &error) {
            ADD_FAILURE() << e.menu << ": " << error.what();
        }
    }
}

TEST_F(ReportMenu, TheDepartmentCaptionCarriesTheDescriptionAsGiven)
{
    // The description keeps its trailing space, and the caption appends it as given. The entry
    // caption ending in a space plus "LABORATORY " gives the expected title.
    hooks.pickDepartment = [] { return std::make_optional(std::make_pair(QStringLiteral("LB"), QStringLiteral("LABORATORY "))); };
    run("mnuCashBasisPatientPerDepartment");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("List of All Cash Basis Patients LABORATORY "));
    // The picked code fills the department slot; the station slot stays empty and the address
    // comes from the globals.
    EXPECT_EQ(shown[0].parameters, QStringLiteral("2;LB;;") + core::g().Address1);
}

TEST_F(ReportMenu, AFailedLookUpOrACancelledPeriodPrintsNothing)
{
    // Both lookups behave as if the user closed them without choosing.
    hooks.pickDepartment = [] { return std::optional<std::pair<QString, QString>>(); };
    hooks.pickStation = [] { return std::optional<QString>(); };
    // The department and station entries stop at their failed lookups. The resident and discharge
    // entries ask for a period, (2,false) and (4,true), and both asks are cancelled because
    // periodAnswer is empty.
    for (const char *menu : {"mnuCashBasisPatientPerDepartment", "mnuCashBasisPatientPerStation", "mnuResident", "mnuDischarge"})
        run(menu);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(core::g().CurrentReport);
    // A cancel is silent: the runner adds no message of its own.
    EXPECT_TRUE(prompter.messages.isEmpty()) << "no message of their own";
    EXPECT_EQ(periodAsks, (QList<std::pair<qint16, bool>>{{2, false}, {4, true}}));
    // Any wait cursor set while running must be restored on every early return.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ReportMenu, TheStationListPrintsThatStation)
{
    hooks.pickStation = [] { return std::make_optional(QStringLiteral("NS2")); };
    run("mnuCashBasisPatientPerStation");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].file, QStringLiteral("CashBasisPatients.rpt"));
    EXPECT_EQ(shown[0].parameters, QStringLiteral("2;;NS2;") + core::g().Address1);
}

TEST_F(ReportMenu, PerStationPicksFromTheStationListAndPrintsThatStationsPatients)
{
    // The program's own code search is put in the globals for this run and cleared again once the
    // entry has run.
    companions::clsCodeSearch codeSearch;
    core::g().CodeSearch = &codeSearch;
    hooks.pickStation = shell::pickStation;  // the program's own: the code search's station listing
    // Reads the station's name from the demo database, because the search list shows names while
    // the entry must print the code.
    const QString station = session->connection()
                                .execute(db::Statement("select Station from Build_File..tbCoStation where StationID = 'NS2'"))
                                .text(QStringLiteral("Station"));
    ASSERT_FALSE(station.isEmpty());
    QStringList listed;
    // Registered before the viewer handler because the station search is the first dialog the
    // entry opens. It gathers column 1 of every data row, selects the row whose name matches and
    // clicks Select.
    prompter.onDialog([&](QDialog &d) {
        auto &search = static_cast<lookup::frmSearch &>(d);
        ui::FlexGrid *list = search.list();
        for (int r = list->FixedRows(); r < list->Rows(); ++r)
            listed << list->TextMatrix(r, 1);
        for (int r = list->FixedRows(); r < list->Rows(); ++r)
            if (list->TextMatrix(r, 1) == station)
                list->setRowCol(r, 1);
        search.selectButton()->click();
        return d.result();
    });
    QList<QStringList> pages;
    // Lays out the filled report and collects the texts of every page, so the printed group header
    // and total can be checked.
    prompter.onDialog([&](QDialog &viewer) {
        shown.append({viewer.windowTitle(), core::g().CurrentReport->fileName(), currentParameters(), true});
        const reportengine::Layout layout(reports::fillReport(*core::g().CurrentReport));
        for (int p = 0; p < layout.pageCount(); ++p)
            pages << layout.pageTexts(p);
        return int(QDialog::Accepted);
    });
    // Called directly instead of through run(), so the two handlers above are the only ones
    // answering dialogs.
    shell::runReportMenuEntry(*shell::findReportMenuEntry(QStringLiteral("mnuCashBasisPatientPerStation")), hooks);
    core::g().CodeSearch = nullptr;
    EXPECT_TRUE(listed.contains(station)) << "the list shows the stations by name";
    // The list shows the name, but the search's record hands back the station's code.
    EXPECT_EQ(codeSearch.StationRecord.ResultCode, QStringLiteral("NS2"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].parameters, QStringLiteral("2;;NS2;") + core::g().Address1);
    // The report prints that station's cash-basis patients.
    QStringList texts;
    for (const QStringList &p : pages)
        texts << p;
    // Both the group header and its total line must name the chosen station.
    EXPECT_TRUE(texts.contains(QStringLiteral("STATION: ") + station)) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Total ") + station)) << texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(ReportMenu, ABadRevenueCodeInTheIncomeOptionsGivesOneMessage)
{
    // A billing companion connected to the demo session and put in the globals, since the
    // revenue-code check uses it. It is cleared at the end.
    companions::clsBilling billing;
    ASSERT_TRUE(billing.InitConnection(session->connection().connectionString()));
    core::g().BillingClass = &billing;
    // The program's own check is installed on the income dialog and removed again at the end of
    // the test.
    admin::frmIncomeReportDate::setRevenueCodeCheck(shell::checkIncomeRevenueCode);  // the program's own
    {
        // Scoped so the dialog is destroyed before the component is called directly below.
        admin::frmIncomeReportDate d;
        d.findChild<QRadioButton *>(QStringLiteral("optButton(1)"))->click();
        auto *code = d.findChild<QLineEdit *>(QStringLiteral("txtRevenue(0)"));
        code->setText(QStringLiteral("ZZ"));
        // Return runs the check. An unknown code gives exactly one message and clears the field.
        QTest::keyClick(code, Qt::Key_Return);
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Revenue Code entered is invalid!"));
        EXPECT_TRUE(code->text().isEmpty());
        // A good code is still taken, and the component keeps its own message for its other callers.
        code->setText(QStringLiteral("lb"));
        QTest::keyClick(code, Qt::Key_Return);
        EXPECT_EQ(code->text(), QStringLiteral("LB"));
        EXPECT_EQ(prompter.messages.size(), 1);
    }
    // Called outside the dialog, the component still shows its own, different message, so the
    // dialog's message replaces it only on that path.
    EXPECT_FALSE(lookup::BillingRevenueCode(billing).ValidateBillingRevenue(QStringLiteral("ZZ")));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("You are not allowed to enter this code."));
    admin::frmIncomeReportDate::setRevenueCodeCheck(nullptr);
    core::g().BillingClass = nullptr;
}

TEST_F(ReportMenu, OkPatientsAndMedicareOpenViewersThatDoNotBlock)
{
    // Both entries are modeless, so run() records them from the visible viewer windows.
    run("mnuListOKPatients");
    run("mnuPatientMedicare");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_FALSE(shown[0].modal);
    EXPECT_EQ(shown[0].caption, QStringLiteral("List of OK Patients"));
    EXPECT_FALSE(shown[1].modal);
    EXPECT_EQ(shown[1].caption, QStringLiteral("Patient's Medicare"));
}

TEST_F(ReportMenu, TheDischargeSummaryExportsIntoTheDocumentsFolderWhenAsked)
{
    // A temporary HOME and config folder make exportFolder() resolve under a fresh home, which
    // starts with no exported files.
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    periodAnswer = demoContext();
    // A cut-off of 0 shows as the third parameter (index 2), after the two dates.
    periodAnswer->cutoff = 0;

    // Answering No to the export question still shows the viewer and writes no file.
    prompter.answer(ui::Answer::No);
    run("mnuDischarge");
    ASSERT_EQ(shown.size(), 1) << "declining still shows the report";
    EXPECT_EQ(shown[0].parameters.section(QLatin1Char(';'), 2, 2), QStringLiteral("0"));
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Do you want to export the file?"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(prompter.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(QDir(reports::exportFolder()).entryList(QDir::Files).isEmpty());

    prompter.messages.clear();
    // Answering Yes writes exactly one file, named after the report's base name and the moment,
    // with six dot-separated date and time fields and an .xlsx extension.
    prompter.answer(ui::Answer::Yes);
    run("mnuDischarge");
    ASSERT_EQ(shown.size(), 2);
    const QStringList files = QDir(reports::exportFolder()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QDir(home.path()).relativeFilePath(reports::exportFolder()) == QStringLiteral("Documents"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^BillingDischargesProoflist\\.\\d{4}(\\.\\d\\d){5}\\.xlsx$")).match(files[0]).hasMatch())
        << files[0].toStdString();
    ASSERT_EQ(prompter.messages.size(), 2);
    EXPECT_EQ(prompter.messages[1].text,
              QStringLiteral("Report was successfully exported to ") + QDir::toNativeSeparators(QDir(reports::exportFolder()).filePath(files[0])));
    EXPECT_EQ(prompter.messages[1].title, QStringLiteral("Information"));

    // A documents "folder" that is a file: refused, the file named once.
    ASSERT_TRUE(QDir(reports::exportFolder()).removeRecursively());
    QFile notAFolder(reports::exportFolder());
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    prompter.messages.clear();
    prompter.answer(ui::Answer::Yes);
    run("mnuDischarge");
    ASSERT_EQ(prompter.messages.size(), 2);
    const QString refusal = prompter.messages[1].text;
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Report ")) && refusal.endsWith(QStringLiteral("the folder does not exist.")))
        << refusal.toStdString();
    EXPECT_EQ(refusal.count(QDir::toNativeSeparators(reports::exportFolder())), 1) << refusal.toStdString();
    EXPECT_EQ(prompter.messages[1].icon, ui::Icon::Critical);

    // Restores the environment; the temporary home is removed when it goes out of scope.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST(DischargeExportPath, IsTheBaseNameAndTheMomentInTheDocumentsFolder)
{
    // The folder of the source path is dropped and .rpt is replaced. The moment's fields are
    // zero-padded, so 14:05:09 becomes ".14.05.09" before ".xlsx".
    const QDateTime moment(QDate(2026, 3, 16), QTime(14, 5, 9));
    EXPECT_EQ(shell::dischargeExportPath(QStringLiteral("C:\\Billing\\REPORTS\\BillingDischargesProoflist.rpt"), moment),
              QDir(reports::exportFolder()).filePath(QStringLiteral("BillingDischargesProoflist.2026.03.16.14.05.09.xlsx")));
}

namespace {
// Runs the fixture under the "viewer" user, which lacks the "AESK" right.
class ReportMenuWithoutRights : public ReportMenu {
    QString userId() const override { return QStringLiteral("viewer"); }
};
} // namespace

TEST_F(ReportMenuWithoutRights, GuardedEntriesRefuseAndOpenNoDialog)
{
    bool dateDialog = false;
    // Notes whether the report-date dialog would open, without showing it.
    hooks.showReportDate = [&](const QString &) { dateDialog = true; };
    // Each guarded entry, whether an income dialog or a report-date one, gives exactly one
    // Information message and opens no dialog.
    for (const char *menu : {"mnuInpatientDailyRoomChargesInPatient", "mnuAcctCash", "mnuPersonalAccounts"}) {
        prompter.messages.clear();
        run(menu);
        ASSERT_EQ(prompter.messages.size(), 1) << menu;
        EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Sorry you are not allowed to process this option")) << menu;
        EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Information) << menu;
    }
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_FALSE(dateDialog);

    // mnuBilledPatients has an empty rights text, so the same user reaches its date dialog.
    run("mnuBilledPatients");
    EXPECT_TRUE(dateDialog) << "the billed-patients list needs no right";
}
