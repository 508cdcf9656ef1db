/*
 * Triggers the main window's report menu entries and checks what each one printed. The fixture
 * answers whichever prompt an entry opens (range, period or single date) by its object name. A
 * queued handler records a modal viewer from core::g().CurrentReport, and entries that show their
 * viewer inside the main window's MDI workspace are read from the subwindow instead. Each print is
 * reduced to a Printed value, so file name, parameter texts, caption and modality can be compared
 * against a table. TearDown closes the subwindows and any frmReportDate left on screen, so nothing
 * carries into the next test.
 */
#include "admin/Registration.h"
#include "admin/frmReportDate.h"
#include "core/Globals.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportLayout.h"
#include "platform/reportengine/ReportViewerWidget.h"
#include "reports/frmReportViewer.h"
#include "shell/frmMain.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

// What a report entry printed: the file it opened, its parameter values, the viewer's caption and
// whether the viewer was modal.
struct Printed {
    QString file;
    QStringList values;
    QString caption;
    // True when the viewer came as a modal dialog through the prompter, false when it was read
    // from an MDI subwindow.
    bool modal = false;
};

// Reads the parameters in order and stops at the first one with no value, so the list ends with
// the last one set. An empty string that was set still counts, as the single empty value of the
// notice status entry shows.
QStringList parameterTexts(const reportengine::Report &report)
{
    QStringList values;
    for (int i = 0; i < report.definition().parameters.size(); ++i) {
        const QVariant v = report.parameterValue(i);
        if (!v.isValid())
            break;
        // Dates are written MM/dd/yyyy to match the expected table; anything else compares as
        // text.
        values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
    }
    return values;
}

Printed printedBy(const reportengine::Report &report, const QString &caption, bool modal)
{
    // Only the file name is kept, so the expected names do not depend on where REPORTS_FOLDER
    // points.
    return {QFileInfo(report.fileName()).fileName(), parameterTexts(report), caption, modal};
}

// QPushButton::click emits clicked as a real press would, so the dialog's own handlers run.
void clickIn(QDialog &d, const char *button) { d.findChild<QPushButton *>(QLatin1String(button))->click(); }

class ReportMenus : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
        admin::registerWindows();
        main.resize(1000, 700);
    }
    void TearDown() override
    {
        // Closes the viewers that the entries left open in the workspace.
        main.workspace()->closeAllSubWindows();
        // The discharge lists' date dialog is a top-level window outside the workspace, so it is
        // closed separately.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<admin::frmReportDate *>(w))
                w->close();
    }

    void trigger(const char *menu)
    {
        QAction *a = main.menuEntry(QLatin1String(menu));
        // ASSERT_TRUE in a void helper ends only trigger; the test goes on and fails on its later
        // checks.
        ASSERT_TRUE(a) << menu;
        a->trigger();
    }
    // Answers the prompt (if any) with the given dates and records the modal viewer.
    void answerPrompts(const QDate &start, const QDate &end)
    {
        // Captures the dates by value, together with this, so it still works when it runs later
        // for a queued dialog.
        auto answer = [=, this](QDialog &d) {
            const QString name = d.objectName();
            // The prompts are told apart by object name. Each gets the start date, and the two
            // range kinds also get the end date.
            if (name == QLatin1String("frmSelectDateRange")) {
                d.findChild<QDateEdit *>(QStringLiteral("dtpStartDate"))->setDate(start);
                d.findChild<QDateEdit *>(QStringLiteral("dtpEndDate"))->setDate(end);
                clickIn(d, "cmdView");
            } else if (name == QLatin1String("frmReportDateEntry")) {
                d.findChild<QDateEdit *>(QStringLiteral("dtStartDate"))->setDate(start);
                d.findChild<QDateEdit *>(QStringLiteral("dtEndDate"))->setDate(end);
                clickIn(d, "cmdOptions(0)");
            } else if (name == QLatin1String("frmReportDate")) {
                d.findChild<QDateEdit *>(QStringLiteral("dtpReportDate"))->setDate(start);
                clickIn(d, "cmdOptions(0)");
            } else {
                // Any dialog that is not one of the prompts is taken for the modal viewer.
                return recordViewer(d);
            }
            // The prompt's own result after its OK button, which lets the menu entry go on to
            // print.
            return d.result();
        };
        // The prompt, then the modal viewer (a handler left over serves the next entry's prompt).
        prompter.onDialog(answer);
        prompter.onDialog(answer);
    }
    int recordViewer(QDialog &viewer)
    {
        EXPECT_EQ(viewer.objectName(), QStringLiteral("frmReportViewervbModal"));
        // No override cursor may be active while the viewer shows.
        EXPECT_FALSE(QApplication::overrideCursor()) << "the hourglass is gone while the report shows";
        // Nothing is recorded when no report is current, and the count check then fails.
        if (core::g().CurrentReport)
            printed.push_back(printedBy(*core::g().CurrentReport, viewer.windowTitle(), true));
        return int(QDialog::Accepted);
    }
    // Only subwindows holding a frmReportViewer count; QMdiArea::subWindowList returns them in
    // creation order.
    QList<QMdiSubWindow *> viewers() const
    {
        QList<QMdiSubWindow *> out;
        for (QMdiSubWindow *w : main.workspace()->subWindowList())
            if (qobject_cast<reports::frmReportViewer *>(w->widget()))
                out << w;
        return out;
    }
    // The first visible frmReportDate among the top-level widgets, which is how the discharge
    // lists open their date dialog; null when none is open.
    admin::frmReportDate *openDateDialog() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<admin::frmReportDate *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the main window goes before the prompter and the
    // session.
    DemoSession session;
    ScriptedPrompter prompter;
    shell::frmMain main;
    // Filled by recordViewer, or by the test itself for entries that print into the workspace.
    std::vector<Printed> printed;
};

} // namespace

TEST_F(ReportMenus, EveryEntryOpensItsFileWithItsParametersAndCaption)
{
    const QString a = core::g().Address1;
    // The company name is expected upper-cased in the discount report's parameters.
    const QString company = core::g().Company.toUpper();
    const QString user = session.user.employeename();
    const QString d = QStringLiteral("03/15/2026");  // one date, and the start of a range or period
    const QString e = QStringLiteral("03/16/2026");
    struct Case {
        const char *menu;
        const char *file;
        QStringList values;
        const char *caption;
        bool modal;
    };
    // Entries that ask for one date get d, and range and period entries get d to e. Entries
    // without a prompt still carry fixed parameters such as the address.
    const Case cases[] = {
        {"mnuAdmissions", "AdmissionsWithClosedBills.RPT", {a}, "List of Admissions With Closed Bills", true},
        {"mnuDischarges", "DischargesForTheDay.RPT", {a, d, "1"}, "List of Daily Discharges", true},
        {"mnuDischargesWithOpenBills", "DischargesWithOpenBills.rpt", {a}, "Discharges With Open Bills", true},
        {"mnuRequestList", "RequestList.rpt", {d, a}, "Request List", true},
        {"mnuCensusReport", "DailyCensus.RPT", {a}, "Daily Cenus Report", true},
        {"mnuPatientWithDiscount", "ReportPatientWithDiscountByDcrDate.rpt", {d, e, company, a, user}, "List of Patient With Discount", true},
        {"mnuIncomeReport", "DailyAuditTrail.rpt", {d, a, "I"}, "Daily Income Report", false},
        {"mnuIncomeSummary", "DailyIncomeSummary.rpt", {d, a, "I"}, "Daily Income Summary Report", false},
        {"mnuDoctorsIncome", "DailyDoctorSummary.rpt", {d, a, "I"}, "Doctor's Income Report", false},
        {"mnuDailyProratation", "DailyProration.rpt", {d, d, a}, "Daily Proration Report", false},
        {"DepartmentIncomeIn", "MonthlyIncomeSummary.rpt", {d, e, "I", a}, "Monthly Departmental Income Report", false},
        {"mnuDoctorsIncomeSummaryIn", "MonthlyDoctorSummary.rpt", {d, e, "I", a}, "Monthly Doctor's Income Report", false},
        {"mnuDoctorsPerformance_TNV", "DoctorsPerformanceReport.rpt", {d, e, "I", a}, "Monthly Doctor's Income Report", false},
        {"mnuDailyCensus", "ListOfDailyCensus.RPT", {a}, "List of Daily Census(All Patients)", true},
        {"mnuOpdCensusByCompany", "ListOfDailyCensusGroupByCompany.RPT", {a}, "List of Daily Census(All Patients)", true},
        {"mnuOpdCensusByBalances", "ListOfDailyCensusGroupByBalances.RPT", {a}, "List of Daily Census(All Patients)", true},
        {"mnuWithBills", "ListOfDailyCensus_WithBills.RPT", {a}, "List of Daily Census (With Bills Only)", true},
        {"mnuListofDailyDischargesOPD", "DischargesForTheDay.RPT", {a, d, "0"}, "List of OPD Daily Discharges", true},
        {"mnuIncomeReportOut", "DailyAuditTrail.rpt", {d, a, "O"}, "Daily Income Report", false},
        {"mnuIncomeSummaryOut", "DailyIncomeSummary.rpt", {d, a, "O"}, "Daily Income Summary Report", false},
        {"mnuDoctorsIncomeOut", "DailyDoctorSummary.rpt", {d, a, "O"}, "Doctor's Income Report", false},
        {"mnuDepartmentalIncomeout", "MonthlyIncomeSummary.rpt", {d, e, "O", a}, "Monthly Departmental Income Report", false},
        {"mnuDoctorsIncomeSummaryOut", "MonthlyDoctorSummary.rpt", {d, e, "O", a}, "Monthly Doctor's Income Report", false},
        {"mnuDischargeNoticeStatus", "PatientDischargeNoticeStatus.rpt", {QString()}, "Patient Discharge Notice Status", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.menu);
        // Each entry starts with no prints, no messages and an empty workspace.
        printed.clear();
        prompter.messages.clear();
        main.workspace()->closeAllSubWindows();
        // Every entry is offered the same dates, so the expected table can use d and e throughout.
        answerPrompts(QDate(2026, 3, 15), QDate(2026, 3, 16));
        trigger(c.menu);
        // This dialog is modeless and never reaches the prompter, so the test sets its date and
        // presses OK directly.
        if (admin::frmReportDate *dialog = openDateDialog()) {
            // The discharge lists' dialog stays open beside the main window until OK.
            EXPECT_EQ(dialog->ReportType(), QLatin1String(c.caption));
            dialog->dtpReportDate()->setDate(QDate(2026, 3, 15));
            clickIn(*dialog, "cmdOptions(0)");
        }
        // Non-modal entries show their viewer in the workspace, so the print is read from the
        // single subwindow.
        if (!c.modal) {
            const auto open = viewers();
            ASSERT_EQ(open.size(), 1);
            ASSERT_TRUE(core::g().CurrentReport);
            printed.push_back(printedBy(*core::g().CurrentReport, open[0]->windowTitle(), false));
        }
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
        // Exactly one print per entry, modal or not.
        ASSERT_EQ(printed.size(), 1u);
        EXPECT_EQ(printed[0].file, QLatin1String(c.file));
        EXPECT_EQ(printed[0].values, c.values);
        EXPECT_EQ(printed[0].caption, QLatin1String(c.caption));
        EXPECT_EQ(printed[0].modal, c.modal);
        EXPECT_FALSE(QApplication::overrideCursor());
        // Both the application's override cursor and the main window's own pointer must be back to
        // normal.
        EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor) << "the main window's pointer is normal again";
    }
}

TEST_F(ReportMenus, CancellingAPromptPrintsNothingAndRestoresThePointer)
{
    // A known period is set first, so the cancels below can be shown not to change it.
    main.setStartDate(QDate(2026, 1, 1));
    main.setEndDate(QDate(2026, 1, 31));
    for (const char *menu : {"DepartmentIncomeIn", "mnuIncomeReport", "mnuDailyProratation", "mnuPatientWithDiscount",
                             "mnuDoctorsIncomeSummaryOut"}) {
        SCOPED_TRACE(menu);
        prompter.dialogs.clear();
        // Only one handler is queued per entry, and it answers the entry's prompt.
        prompter.onDialog([](QDialog &d) {
            QTest::keyClick(&d, Qt::Key_Escape);
            return int(QDialog::Rejected);
        });
        trigger(menu);
        // Only the prompt opened, no viewer.
        EXPECT_EQ(prompter.dialogs.size(), 1) << "no viewer";
        EXPECT_FALSE(core::g().CurrentReport);
        EXPECT_TRUE(viewers().isEmpty());
        EXPECT_TRUE(prompter.messages.isEmpty());
        EXPECT_FALSE(QApplication::overrideCursor());
        EXPECT_EQ(main.cursor().shape(), Qt::ArrowCursor);
    }
    EXPECT_EQ(main.StartDate(), QDate(2026, 1, 1)) << "a cancelled period leaves the main window's period";
    EXPECT_EQ(main.EndDate(), QDate(2026, 1, 31));

    // The discharge list's dialog, cancelled, prints nothing either.
    trigger("mnuDischarges");
    admin::frmReportDate *dialog = openDateDialog();
    ASSERT_TRUE(dialog);
    // Cancel closes the dialog, and no report becomes current.
    clickIn(*dialog, "cmdOptions(1)");
    EXPECT_FALSE(openDateDialog());
    EXPECT_FALSE(core::g().CurrentReport);
}

TEST_F(ReportMenus, ThePeriodDialogWritesTheMainWindowsPeriodTheReportReads)
{
    answerPrompts(QDate(2026, 2, 1), QDate(2026, 2, 28));
    trigger("mnuPatientWithDiscount");
    // The period dialog writes its range into the main window's StartDate and EndDate.
    EXPECT_EQ(main.StartDate(), QDate(2026, 2, 1));
    EXPECT_EQ(main.EndDate(), QDate(2026, 2, 28));
    // Cutoff is 0 because the box was not ticked.
    EXPECT_EQ(main.Cutoff(), 0);
    ASSERT_EQ(printed.size(), 1u);
    // The report's first two parameters are read from that period.
    EXPECT_EQ(printed[0].values.mid(0, 2), (QStringList{QStringLiteral("02/01/2026"), QStringLiteral("02/28/2026")}));
}

TEST_F(ReportMenus, InAndOutPatientIncomeReportsOpenSideBySide)
{
    // Both entries prompt for one date and show their viewers in the workspace, so only the prompt
    // handler is queued.
    for (const char *menu : {"mnuIncomeReport", "mnuIncomeReportOut"}) {
        prompter.onDialog([](QDialog &d) {
            d.findChild<QDateEdit *>(QStringLiteral("dtpReportDate"))->setDate(QDate(2026, 3, 15));
            clickIn(d, "cmdOptions(0)");
            return d.result();
        });
        trigger(menu);
    }
    // Creation order puts the in-patient viewer first, matching types[0].
    const auto open = viewers();
    ASSERT_EQ(open.size(), 2);
    const char *types[] = {"Patient type: I", "Patient type: O"};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(open[i]->windowTitle(), QStringLiteral("Daily Income Report"));
        const reportengine::Layout *layout =
            open[i]->widget()->findChild<reportengine::ReportViewerWidget *>(QStringLiteral("CRViewer1"))->layout();
        ASSERT_TRUE(layout);
        // The first page's text holds the patient type each entry passed, so two viewers with one
        // caption still show different reports.
        EXPECT_TRUE(layout->pageTexts(0).join(QLatin1Char('\n')).contains(QLatin1String(types[i]))) << types[i];
    }
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
}
