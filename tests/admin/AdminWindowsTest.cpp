/*
 * Exercises the administration dialogs through the registered window table and the scripted
 * prompter: the reference verification, the account status report, the list of admissions window
 * and the list of overstaying patients. recordViewer catches each modal report viewer and copies
 * its report file, caption, parameter values and group-tree setting into a Shown record, so a test
 * checks what would be printed without drawing it. Each test gets a fresh demo session, prompter
 * and billing companion from the AdminWindows fixture. Its SetUp points the globals at the reports
 * folder and the billing object before registering the windows by name.
 */
#include "admin/Registration.h"
#include "admin/frmAccountStatusReport.h"
#include "admin/frmAging.h"
#include "admin/frmListOfOverStayingPatients.h"
#include "admin/frmVerification.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "platform/companions/Companions.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportViewerWidget.h"
#include "platform/ui/DatePicker.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;
using testing_support::child;
using testing_support::click;

namespace {

// What a modal report viewer was given.
struct Shown {
    // file holds only the file name, without its folder. values holds every parameter as text,
    // with dates as MM/dd/yyyy so they compare with plain strings.
    QString file, caption;
    QStringList values;
    bool groupTree = false;
};

std::function<int(QDialog &)> recordViewer(Shown &out)
{
    // Captures out by reference, so the Shown must outlive the dialog call. The report is read
    // from the global CurrentReport, not from the viewer, so it must be set as current before the
    // viewer is shown.
    return [&out](QDialog &viewer) {
        out.caption = viewer.windowTitle();
        const auto &report = *core::g().CurrentReport;
        out.file = QFileInfo(report.fileName()).fileName();
        for (int i = 0; i < report.definition().parameters.size(); ++i) {
            const QVariant v = report.parameterValue(i);
            out.values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
        }
        // groupTree is read only when the viewer holds a ReportViewerWidget; otherwise it keeps
        // its false default.
        if (auto *view = viewer.findChild<reportengine::ReportViewerWidget *>())
            out.groupTree = view->showGroupTree();
        // Answering Accepted ends the modal viewer with no user action.
        return int(QDialog::Accepted);
    };
}

// Shows a dialog for real, so that focus moves as the clerk's keys move it.
void showActive(QWidget &w)
{
    w.show();
    // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
    // after a failed activation, with the failure recorded.
    ASSERT_TRUE(testing_support::activate(&w));
}

class AdminWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reports folder and billing companion go into the globals before the windows are
        // registered, so a window opened by name finds both.
        core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
        core::g().BillingClass = &billing;
        admin::registerWindows();
    }

    // Members are built in declaration order, the session first, and destroyed in reverse, so
    // billing and the prompter go before the session.
    DemoSession session;
    ScriptedPrompter prompter;
    companions::clsBilling billing;
};

TEST_F(AdminWindows, VerificationChecksTheReferenceWhenTheFocusLeavesIt)
{
    admin::frmVerification dialog;
    showActive(dialog);
    QLineEdit *box = dialog.txtRefNum();
    box->setFocus();
    // Typed letters become capitals and the apostrophe never arrives.
    QTest::keyClicks(box, QStringLiteral(" c1502'bi "));
    // Leading and trailing spaces survive typing; only the letter case and the apostrophe change.
    EXPECT_EQ(box->text(), QStringLiteral(" C1502BI "));
    QTest::keyClick(box, Qt::Key_Return);  // Enter moves on: the check finds the document
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    // The focus moving away shows that the lookup passed.
    EXPECT_NE(QApplication::focusWidget(), box);

    box->setFocus();
    // X999 is not found, so there is exactly one notification, and the focus is held in the box
    // for the clerk to correct it.
    box->setText(QStringLiteral("X999"));
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Document doesn't exist!"));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Notification"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), box) << "the clerk stays in the box";
    EXPECT_EQ(box->text(), QStringLiteral("X999"));

    // A database that fails says so and lets the focus go.
    static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(QStringLiteral("ALTER TABLE Billing.tbBillDailyBill RENAME TO tbBillDailyBillGone"), {});
    // With the daily bill table renamed, the lookup query fails. The error is reported as
    // critical, and unlike a missing document the focus is allowed to move on.
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_NE(QApplication::focusWidget(), box);
}

TEST_F(AdminWindows, VerificationPrintsTheTrimmedReferenceAndEscapeCloses)
{
    Shown shown;
    // Handlers are taken in the order dialogs open: first the verification dialog, where a spaced
    // reference is typed and printed, then the report viewer that the print opens.
    prompter.onDialog([](QDialog &d) {
        child<QLineEdit>(d, QStringLiteral("txtRefNum"))->setText(QStringLiteral("  C1502BI "));
        click(d, QStringLiteral("optOptions(0)"));
        return d.result();
    });
    prompter.onDialog(recordViewer(shown));
    // openDialog opens frmVerification by its registered name and returns whether it opened, along
    // with its result code.
    const auto r = core::openDialog(QStringLiteral("frmVerification"));
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.code, QDialog::Accepted);
    EXPECT_EQ(shown.file, QStringLiteral("Verification.rpt"));
    // The reference reaches the report trimmed, followed by the hospital's first address line.
    EXPECT_EQ(shown.values, (QStringList{QStringLiteral("C1502BI"), core::g().Address1}));
    EXPECT_EQ(shown.caption, QStringLiteral("List of Transactions"));
    EXPECT_FALSE(shown.groupTree);

    admin::frmVerification dialog;
    showActive(dialog);
    dialog.txtRefNum()->setFocus();
    QTest::keyClick(dialog.txtRefNum(), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(prompter.messages.isEmpty()) << "Escape runs no check";
}

TEST(AccountStatusReport, FileValuesAndTreeFollowTheOrderTheCutOffAndTheClient)
{
    const QDate day(2026, 3, 16);
    const QString a = QStringLiteral("ADDR");
    struct Case {
        int option;
        bool cutOff;
        const char *client;
        const char *file;
        QStringList values;
        bool tree;
    };
    // Option picks the order: balance, name, account limit, station, company. For station order
    // the cut-off file and a flag of 1 come with client SRMC and lowercase qzb, but not with QZB.
    // Only the station and company orders show the group tree.
    const Case cases[] = {
        {0, false, "SRMC", "PatientsAccountStatusReportByBalance.rpt", {a, "03/16/2026"}, false},
        {0, true, "SRMC", "PatientsAccountStatusReportByBalance_WithCutOff.rpt", {a, "03/16/2026"}, false},
        {1, true, "QZB", "PatientsAccountStatusReportByName_WithCutOff.rpt", {a, "03/16/2026"}, false},
        {2, false, "SRMC", "PatientsAccountStatusReportByAccountLimit.rpt", {a, "03/16/2026"}, false},
        {3, true, "SRMC", "PatientsAccountStatusReportByStation_WithCutOff.rpt", {a, "03/16/2026", "03/16/2026", "1"}, true},
        {3, false, "SRMC", "PatientsAccountStatusReportByStation.rpt", {a, "03/16/2026", "03/16/2026", "0"}, true},
        {3, true, "QZB", "PatientsAccountStatusReportByStation.rpt", {a, "03/16/2026", "03/16/2026", "0"}, true},
        {3, true, "qzb", "PatientsAccountStatusReportByStation_WithCutOff.rpt", {a, "03/16/2026", "03/16/2026", "1"}, true},
        {4, true, "QZB", "PatientsAccountStatusReportByCompany_WithCutOff.rpt", {a, "03/16/2026"}, true},
    };
    for (const Case &c : cases) {
        // accountStatusReport is checked on its own, without a window, with a fixed date so the
        // expected values do not depend on today.
        const auto r = admin::accountStatusReport(c.option, c.cutOff, day, a, QLatin1String(c.client));
        QStringList values;
        for (const QVariant &v : r.parameters)
            values << v.toString();
        EXPECT_EQ(r.file, QLatin1String(c.file)) << c.option << c.cutOff << c.client;
        EXPECT_EQ(values, c.values) << c.file;
        EXPECT_EQ(r.groupTree, c.tree) << c.file;
        if (c.option == 3) {
            EXPECT_EQ(r.parameters.last().typeId(), QMetaType::Short) << "the flag is a 16-bit integer";
        }
    }
}

TEST_F(AdminWindows, AccountStatusOkWithTheDefaultsPrintsByBalanceForToday)
{
    Shown shown;
    prompter.onDialog([](QDialog &d) {
        // The dialog opens on the first order with no cut-off. cmdOptions(0) prints at once, so
        // the date is today's.
        EXPECT_TRUE(child<QRadioButton>(d, QStringLiteral("optOptions(0)"))->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, QStringLiteral("chkCutOff"))->isChecked());
        click(d, QStringLiteral("cmdOptions(0)"));
        return d.result();
    });
    prompter.onDialog(recordViewer(shown));
    core::openDialog(QStringLiteral("frmAccountStatusReport"));
    EXPECT_EQ(shown.file, QStringLiteral("PatientsAccountStatusReportByBalance.rpt"));
    EXPECT_EQ(shown.values, (QStringList{core::g().Address1, QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}));
    EXPECT_EQ(shown.caption, QStringLiteral("Patients Account Status Report"));
    EXPECT_FALSE(shown.groupTree);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
}

TEST(AdmissionsList, APeriodIsValidFromStartToEndUpToToday)
{
    const QDate today(2026, 3, 16);
    // A period is valid when its start is on or before its end and its end is not after today. A
    // single day equal to today is valid.
    EXPECT_TRUE(admin::validReportPeriod(today, today, today));
    EXPECT_TRUE(admin::validReportPeriod(today.addDays(-30), today.addDays(-1), today));
    EXPECT_FALSE(admin::validReportPeriod(today, today.addDays(1), today));
    EXPECT_FALSE(admin::validReportPeriod(today, today.addDays(-1), today));
}

class AdmissionsListWindow : public AdminWindows {
protected:
    void SetUp() override
    {
        AdminWindows::SetUp();
        // Every test starts with the window set to List of Admissions and already active, so focus
        // checks and Escape act as a clerk's would.
        dialog.setReportType(QStringLiteral("List of Admissions"));
        showActive(dialog);
    }
    QLineEdit *box(const char *name) { return child<QLineEdit>(dialog, QLatin1String(name)); }
    // Widgets are found by object name, with the control array index in brackets.
    void choose(int option) { child<QRadioButton>(dialog, QStringLiteral("optOption(%1)").arg(option))->click(); }

    admin::frmAging dialog;
};

TEST_F(AdmissionsListWindow, AnInvalidPeriodRefusesOkAndCancelButEscapeCloses)
{
    EXPECT_EQ(child<QLabel>(dialog, QStringLiteral("lblTitle"))->text(), QStringLiteral("List of Admissions"));
    // An end date of tomorrow makes the period invalid. OK and Cancel are both refused with the
    // same message while the window stays open, yet Escape still closes it.
    child<ui::DatePicker>(dialog, QStringLiteral("dtpPeriod(1)"))->setDate(QDate::currentDate().addDays(1));
    for (const char *button : {"optOptions(0)", "optOptions(1)"}) {
        click(dialog, QLatin1String(button));
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Invalid Report Period...")) << button;
        EXPECT_TRUE(dialog.isVisible()) << button;
    }
    EXPECT_EQ(prompter.dialogs, QStringList{}) << "nothing printed";
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(AdmissionsListWindow, TheNarrowingBoxesFollowTheOptionAndTheLookUps)
{
    // All: no boxes.
    EXPECT_FALSE(box("txtAccount(0)")->isEnabled());
    EXPECT_FALSE(box("txtClass(0)")->isEnabled());

    // A numeric company code is taken as typed, without a look-up; the name box keeps its text.
    choose(1);
    EXPECT_TRUE(box("txtAccount(0)")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), box("txtAccount(0)"));
    box("txtAccount(1)")->setText(QStringLiteral("EARLIER NAME"));
    // The code is typed with spaces. Leaving the box stores it trimmed as the third report value,
    // without opening the search list or touching the name box.
    box("txtAccount(0)")->setText(QStringLiteral(" 123 "));
    child<QRadioButton>(dialog, QStringLiteral("optOption(1)"))->setFocus();
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_EQ(box("txtAccount(1)")->text(), QStringLiteral("EARLIER NAME"));
    EXPECT_EQ(dialog.reportParameters().value(2).toString(), QStringLiteral("123"));

    // An empty code searches the whole list; nothing picked: the message, both boxes empty, focus kept.
    box("txtAccount(0)")->setFocus();
    box("txtAccount(0)")->clear();
    // Return with an empty code opens frmSearch. Nothing is picked here, so the error follows and
    // the focus stays in the code box.
    QTest::keyClick(box("txtAccount(0)"), Qt::Key_Return);
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmSearch")});
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Account Code does not exist..."));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(box("txtAccount(1)")->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), box("txtAccount(0)"));

    // The pick list's chosen company fills both boxes.
    prompter.onDialog([](QDialog &search) {
        auto *grid = search.findChild<ui::FlexGrid *>();
        EXPECT_GT(grid->Rows(), 1);
        // Row 1 is the first row under the header, and the check above ensures it exists.
        // Selecting it and clicking cmdSelect picks that company.
        grid->setRowCol(1, 1);
        click(search, QStringLiteral("cmdSelect"));
        return search.result();
    });
    click(dialog, QStringLiteral("cmdFind"));
    EXPECT_FALSE(box("txtAccount(0)")->text().isEmpty());
    EXPECT_FALSE(box("txtAccount(1)")->text().isEmpty());

    // Back to All: the account goes, and the list is for everybody.
    choose(0);
    // reportParameters holds the account code and name at positions 2 and 3, and choosing All
    // empties both.
    EXPECT_EQ(dialog.reportParameters().mid(2, 2), (QVariantList{QString(), QString()}));

    // A class looked up by its exact code.
    choose(2);
    // Class codes are matched exactly. A code with no match shows the account message and clears
    // the box.
    box("txtClass(0)")->setText(QStringLiteral("xx-none"));
    QTest::keyClick(box("txtClass(0)"), Qt::Key_Tab);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Account Code does not exist..."));
    EXPECT_TRUE(box("txtClass(0)")->text().isEmpty());
}

TEST_F(AdmissionsListWindow, OkPrintsTheFiveValuesAndTheWindowStaysOpen)
{
    const QDate start = QDate::currentDate().addDays(-10);
    child<ui::DatePicker>(dialog, QStringLiteral("dtpPeriod(0)"))->setDate(start);
    Shown shown;
    prompter.onDialog(recordViewer(shown));
    click(dialog, QStringLiteral("optOptions(0)"));
    EXPECT_EQ(shown.file, QStringLiteral("ListofAdmissions.rpt"));
    // OK keeps the window open and prints the start and end dates, the empty account code and
    // name, and the address, with the group tree shown.
    EXPECT_EQ(shown.values, (QStringList{start.toString(QStringLiteral("MM/dd/yyyy")), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")),
                                         QString(), QString(), core::g().Address1}));
    EXPECT_EQ(shown.caption, QStringLiteral("List of Admissions"));
    EXPECT_TRUE(shown.groupTree);
    EXPECT_TRUE(dialog.isVisible());

    // Another report type prints nothing.
    dialog.setReportType(QStringLiteral("Aging Report"));
    click(dialog, QStringLiteral("optOptions(0)"));
    // With another report type set, OK opens no viewer, so the dialog count stays at the one
    // viewer from before.
    EXPECT_EQ(prompter.dialogs.size(), 1);
}

TEST_F(AdminWindows, OverstayingPatientsListShowsThemAndPrintsWithTheHospitalTexts)
{
    admin::frmListOfOverStayingPatients window;
    // hasPatients is decided when the window is built, before it is shown.
    ASSERT_TRUE(window.hasPatients()) << "the demo has billed patients not yet discharged";
    ui::FlexGrid *grid = window.grdMain();
    EXPECT_EQ(grid->Cols(), 6);
    EXPECT_EQ(grid->FormatString(), QStringLiteral("<Dumm|<Patient Name|>Adm. No.|>Admitted|>Billed|>Excess"));
    // Column 0 is hidden at zero width and holds the admission number, the same text as column 2.
    EXPECT_EQ(grid->ColWidth(0), 0);
    EXPECT_EQ(grid->ColWidth(1), 5000);
    EXPECT_EQ(grid->Row(), 1);
    // Row 1 is current and its last cell is selected, so the whole first row shows highlighted.
    EXPECT_TRUE(grid->item(1, 5) && grid->item(1, 5)->isSelected()) << "the first row is highlighted across";
    EXPECT_EQ(grid->TextMatrix(1, 0), grid->TextMatrix(1, 2)) << "the hidden key is the admission";

    Shown shown;
    prompter.onDialog(recordViewer(shown));
    showActive(window);
    click(window, QStringLiteral("cmdPrint"));
    EXPECT_EQ(shown.file, QStringLiteral("ListOfMGHorOverstayingPx.rpt"));
    // Print passes the hospital name and its first address line, and the window stays open
    // afterwards.
    EXPECT_EQ(shown.values, (QStringList{core::g().Company, core::g().Address1}));
    EXPECT_EQ(shown.caption, QStringLiteral("List of ZOD"));
    EXPECT_TRUE(window.isVisible());
}

TEST_F(AdminWindows, NoOverstayingPatientMeansAMessageAndNoWindow)
{
    // Setting the discharge date equal to the billing date on every billed admission leaves nobody
    // billed and still in, so building the window shows the notification.
    session.connection().execute(db::Statement("UPDATE Patient_Data..tbPatient SET DcrDate = BillingDate WHERE BillingDate IS NOT NULL"));
    admin::frmListOfOverStayingPatients window;
    EXPECT_EQ(prompter.lastText(), QStringLiteral("There are no ZOD patients"));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Notification"));
    EXPECT_FALSE(window.hasPatients());
    window.show();
    QCoreApplication::processEvents();
    // Even after show and processing pending events the window is not visible, so an empty list
    // never appears.
    EXPECT_FALSE(window.isVisible());
}

} // namespace
