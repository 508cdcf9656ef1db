/*
 * Tests the department, original-format and HMO statement commands of StatementCommands against
 * the fixture's fake in-patient and out-patient sources. Each test sets globals such as client
 * name, printer and HMO flag, and queues handlers for the message boxes and dialogs a command will
 * open. It then calls a menu handler and checks what the recorder captured: report file, parameter
 * list, subreports and how the viewer was shown. SetUp hooks a billing component into the globals
 * so out-patient department lookups resolve, and TearDown unhooks it. The last test runs a real
 * engine and reads the rendered viewer text.
 */
#include "StatementsFixture.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "lookup/frmSearch.h"
#include "platform/companions/Companions.h"
#include "grid/FlexGrid.h"
#include "statements/StatementConventions.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>

using namespace statements;
using statements_test::StatementsFixture;
using statements_test::fileName;

namespace {

// Adds a billing component, fixed client globals and dialog-scripting helpers to the statement
// fixture. One command object is bound to each fake source, and both write into the same recorder.
class DepartmentStatements : public StatementsFixture {
protected:
    // The base SetUp runs first so the globals exist before they are overwritten here. The account
    // box text set for both sources appears as position 5 of the by-user list checked below.
    void SetUp() override
    {
        StatementsFixture::SetUp();
        auto &g = core::g();
        billing.InitConnection(g.DbConnectionString);
        g.BillingClass = &billing;
        g.ClientName = QStringLiteral("ZZ");
        g.TIN = QStringLiteral("004-512-338-000");
        in.accountBox = QStringLiteral("PERSONAL - ");
        out.accountBox = QStringLiteral("PERSONAL - ");
    }
    // The global pointer is cleared before the base teardown because it points at this fixture's
    // own member, which is destroyed with the fixture.
    void TearDown() override
    {
        core::g().BillingClass = nullptr;
        StatementsFixture::TearDown();
    }
    // Picks a revenue code in the pick list (or cancels it with an empty code).
    void pick(const QString &code)
    {
        // The handler assumes the next dialog the command opens is the search list. The cast has
        // no check behind it, so pick must be queued before any other dialog handler the command
        // will reach first.
        prompter.onDialog([code](QDialog &d) {
            auto &search = static_cast<lookup::frmSearch &>(d);
            ui::FlexGrid *list = search.list();
            bool found = false;
            // Rows start after the fixed header rows and columns start at 1. The scan stops at the
            // first cell equal to the code, and an empty code skips the scan entirely, so it
            // always ends in a rejection.
            for (int r = list->FixedRows(); r < list->Rows() && !code.isEmpty() && !found; ++r)
                for (int c = 1; c < list->Cols() && !found; ++c)
                    if (list->TextMatrix(r, c) == code) {
                        // Only the row matters to the selection, so the cursor goes to column 1 of
                        // the matching row rather than to the matched column.
                        list->setRowCol(r, 1);
                        found = true;
                    }
            // A code absent from the list is handled like the user cancelling: the dialog is
            // rejected and that result is returned to the prompter.
            if (!found) {
                d.reject();
                return int(QDialog::Rejected);
            }
            // Clicking the dialog's own select button lets its normal close path set the result
            // the command then reads.
            search.selectButton()->click();
            return d.result();
        });
    }
    // Queues an answer for the report date entry dialog. An invalid start date means press cancel
    // (cmdOptions(1)). Otherwise both date edits are filled and OK (cmdOptions(0)) is pressed, so
    // the command receives the chosen period.
    void period(const QDate &start, const QDate &end)
    {
        prompter.onDialog([start, end](QDialog &d) {
            EXPECT_EQ(d.objectName(), QStringLiteral("frmReportDateEntry"));
            if (!start.isValid()) {
                d.findChild<QPushButton *>(QStringLiteral("cmdOptions(1)"))->click();
                return d.result();
            }
            d.findChild<QDateEdit *>(QStringLiteral("dtStartDate"))->setDate(start);
            d.findChild<QDateEdit *>(QStringLiteral("dtEndDate"))->setDate(end);
            d.findChild<QPushButton *>(QStringLiteral("cmdOptions(0)"))->click();
            return d.result();
        });
    }

    // Declared before the command objects, although the commands take only the fixture's sources
    // and recorder, not this member.
    companions::clsBilling billing;
    StatementCommands inCommands{in, recorded};
    StatementCommands outCommands{out, recorded};
};

// Table-driven: each row pairs a screen and a menu handler with the expected file, the scripted
// letterhead answer, the value at position 1, the subreport names, the caption and the group-tree
// flag.
TEST_F(DepartmentStatements, OriginalFormatsAskEveryClientButByUser)
{
    struct Case {
        bool outPatient;
        void (StatementCommands::*command)();
        const char *file;
        ui::Answer answer;
        QVariant atOne;
        QStringList subreports;
        const char *caption;
        bool groupTree;
    };
    const Case cases[] = {
        {false, &StatementCommands::mnuOriginalbyDate_Click, "StatementOfAccountPatientsLedger.rpt", ui::Answer::Yes, "Y",
         {"HospitalBill", "MedicalFee"}, "Patient's Statement of Account", false},
        {true, &StatementCommands::mnuOriginalbyDate_Click, "StatementOfAccountPatientsLedger.rpt", ui::Answer::No, "N",
         {"HospitalBill", "MedicalFee"}, "Patient's Statement of Account", false},
        {false, &StatementCommands::mnuOriginalbyDept_Click, "SOA_Departmental.rpt", ui::Answer::Yes, "Y",
         {"HospitalBill", "MedicalFee", "AmountDue"}, "Statement of Account By Department", true},
        {true, &StatementCommands::mnuOriginalbyDept_Click, "SOA_Departmental.rpt", ui::Answer::Yes, "Y",
         {"HospitalBill", "MedicalFee", "AmountDue"}, "Patient's Statement of Account", true},
        {false, &StatementCommands::mnuOriginalbyUser_Click, "AccountViewing.rpt", ui::Answer::Yes, "U", {},
         "Statement of Account By Encoder", false},
        {true, &StatementCommands::mnuOriginalbyUser_Click, "AccountViewing.rpt", ui::Answer::Yes, "U", {},
         "Patient's Statement of Account", false},
    };
    for (const Case &c : cases) {
        // Cleared per case so the count check below covers only this command's question.
        prompter.messages.clear();
        // The by-user format never asks about letterhead, so no answer is queued for it. Its
        // position 1 is the fixed "U" rather than the answer.
        const bool byUser = QLatin1String(c.file) == QLatin1String("AccountViewing.rpt");
        if (!byUser)
            prompter.answer(c.answer);
        ((c.outPatient ? outCommands : inCommands).*c.command)();
        EXPECT_EQ(prompter.messages.size(), byUser ? 0 : 1) << c.file;
        if (!byUser) {
            EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Are you using paper with letter head?"));
            // Button 2 is No, so pressing Enter on the question means plain paper.
            EXPECT_EQ(prompter.messages[0].defaultButton, 2);
        }
        const auto &r = recorded.last();
        EXPECT_EQ(fileName(r.file), QString::fromLatin1(c.file));
        // The by-user format passes its full 16-value list, while the other two formats pass only
        // two values.
        EXPECT_EQ(r.values.size(), byUser ? 16 : 2) << c.file;
        EXPECT_EQ(r.values[1], c.atOne) << c.file;
        QStringList names;
        for (const auto &s : r.subreports) {
            names << s.name;
            // Every subreport receives exactly one value, the main list's position 0, which is the
            // admission or visit number.
            EXPECT_EQ(s.values, QVariantList{r.values[0]});
        }
        EXPECT_EQ(names, c.subreports);
        ASSERT_EQ(r.shown.size(), 1);
        EXPECT_EQ(r.shown[0].caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(r.shown[0].groupTree, c.groupTree);
        EXPECT_TRUE(r.shown[0].modal);
    }
    // The by-user list position by position, out-patient.
    outCommands.mnuOriginalbyUser_Click();
    // Empty strings are positions the out-patient source leaves blank. Position 2 comes from the
    // global address rather than the source, and position 5 is the account box text from SetUp.
    const QVariantList expected = {"260402B", "U", core::g().Address1, "DOMINGO, AIZA PINEDA",
                                   "MABINI ST. SAN ROQUE TARLAC CITY, TARLAC 2300", "PERSONAL - ", "PERSONAL", "100362",
                                   "03/15/2026", QString(), QString(), QString(), "06:00 AM", QString(), QString(), QString()};
    EXPECT_EQ(recorded.last().values, expected);
}

TEST_F(DepartmentStatements, SpecificDepartment)
{
    // The pick list cancelled: the message, nothing printed.
    pick(QString());
    // A cancelled pick list yields the information message and opens no report.
    inCommands.mnuSOAByDeptSpecific_Click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Please select a Department to View / Print."));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Information"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Information);
    EXPECT_TRUE(recorded.opened.isEmpty());

    // Out-patient without the billing component's lookup: counted as cancelled.
    core::g().BillingClass = nullptr;
    outCommands.mnuSOAByDeptSpecific_Click();
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Please select a Department to View / Print."));
    EXPECT_TRUE(recorded.opened.isEmpty());
    core::g().BillingClass = &billing;

    // In-patient, another printer: the period dialog; a cancel prints nothing.
    prompter.messages.clear();
    pick(QStringLiteral("RB"));
    // The invalid dates make the period dialog cancel after a valid pick, which must still print
    // nothing.
    period(QDate(), QDate());
    inCommands.mnuSOAByDeptSpecific_Click();
    EXPECT_TRUE(recorded.opened.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());

    pick(QStringLiteral("RB"));
    period(QDate(2026, 3, 11), QDate(2026, 3, 12));
    in.remark = QStringLiteral("OPEN");  // no remark rule here
    // With a remark of OPEN the other lists would carry 999 as the credit limit. Position 17 here
    // keeps the credit-limit value 12500 instead.
    inCommands.mnuSOAByDeptSpecific_Click();
    ASSERT_EQ(recorded.opened.size(), 1) << prompter.lastText().toStdString();
    const auto &r = recorded.last();
    EXPECT_EQ(fileName(r.file), QStringLiteral("SOAPatientsLedgerByDepartment_Specific_new.rpt"));
    // The in-patient file on the ordinary printer takes 22 values. Positions 20 and 21 are the
    // chosen start and end dates, which the variant file below does without.
    ASSERT_EQ(r.values.size(), 22);
    EXPECT_EQ(r.values[10], QVariant("1,200.00"));
    EXPECT_EQ(r.values[16], QVariant("RB"));
    EXPECT_EQ(r.values[17], QVariant::fromValue(db::Money::fromInt(12500)));
    EXPECT_EQ(r.values[18], QVariant("004-512-338-000"));
    EXPECT_EQ(r.values[20], QVariant("03/11/2026"));
    EXPECT_EQ(r.values[21], QVariant("03/12/2026"));
    EXPECT_EQ(r.shown[0].caption, QStringLiteral("Statement of Account By Department ROOM AND BOARD"));
    EXPECT_FALSE(r.shown[0].directPrint);

    // In-patient on the hp printer: no dialog, 20 values.
    core::g().PrinterName = VariantPrinter;
    pick(QStringLiteral("PH"));
    // The date dialog count is snapshotted so the check after the call proves the variant printer
    // skips the period dialog.
    const qsizetype periods = prompter.dialogs.count(QStringLiteral("frmReportDateEntry"));
    inCommands.mnuSOAByDeptSpecific_Click();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("HP_SOA_ByDepartment_Specific.rpt"));
    EXPECT_EQ(recorded.last().values.size(), 20);
    EXPECT_EQ(prompter.dialogs.count(QStringLiteral("frmReportDateEntry")), periods);

    // Out-patient: the billing component's lookup, "OPD" at 10 and the integer 0 at 17.
    for (const QString &printer : {QString(), VariantPrinter}) {
        core::g().PrinterName = printer;
        const int dialogs = prompter.dialogs.size();
        pick(QStringLiteral("LB"));
        outCommands.mnuSOAByDeptSpecific_Click();
        const auto &o = recorded.last();
        EXPECT_EQ(fileName(o.file), printer.isEmpty() ? QStringLiteral("StatementOfAccountPatientsLedgerByDepartment_Specific.rpt")
                                                      : QStringLiteral("HP_SOA_ByDepartment_Specific.rpt"));
        ASSERT_EQ(o.values.size(), 20);
        EXPECT_EQ(o.values[10], QVariant("OPD"));
        EXPECT_EQ(o.values[16], QVariant("LB"));
        EXPECT_EQ(o.values[17], QVariant::fromValue(db::Money()));
        EXPECT_EQ(o.shown[0].caption, QStringLiteral("Statement of Account By Department LABORATORY"));
        // Exactly one new dialog, the pick list, confirms that the out-patient path never opens
        // the period dialog.
        EXPECT_EQ(prompter.dialogs.size(), dialogs + 1) << "the pick list only";
    }
}

TEST_F(DepartmentStatements, DirectPrintFlagOfAllDeptExecutivePlanAndOriginalByDept)
{
    // The flag is set on both sources so each command's own treatment of it is visible.
    for (FakeStatementSource *s : {&in, &out})
        s->directPrint = true;  // F9
    inCommands.mnuSOAByDeptAll_Click();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.rpt"));
    EXPECT_FALSE(recorded.last().shown[0].directPrint);
    // The all-departments command not only prints to the viewer but also clears the source's flag.
    EXPECT_FALSE(in.directPrint);
    outCommands.mnuSOAByDeptAll_Click();
    EXPECT_FALSE(recorded.last().shown[0].directPrint);
    EXPECT_FALSE(out.directPrint);

    // Set again because the all-departments calls above cleared it.
    for (FakeStatementSource *s : {&in, &out})
        s->directPrint = true;
    inCommands.mnuSOAByDeptPackage_Click();
    const auto &plan = recorded.last();
    EXPECT_EQ(fileName(plan.file), QStringLiteral("StatementOfAccountPatientsLedgerByDepartmentPackage.rpt"));
    // The package list has 21 values, and the in-patient package view honours the flag and shows
    // the group tree.
    EXPECT_EQ(plan.values.size(), 21);
    EXPECT_TRUE(plan.shown[0].directPrint);
    EXPECT_TRUE(plan.shown[0].groupTree);
    EXPECT_EQ(plan.shown[0].caption, QStringLiteral("Statement of Account By Department"));
    outCommands.mnuSOAByDeptPackage_Click();
    EXPECT_TRUE(recorded.last().shown[0].directPrint);
    // The out-patient package caption is the generic one rather than the by-department caption.
    EXPECT_EQ(recorded.last().shown[0].caption, QStringLiteral("Statement of Account"));

    inCommands.mnuOriginalbyDept_Click();
    EXPECT_TRUE(recorded.last().shown[0].directPrint);
    outCommands.mnuOriginalbyDept_Click();
    // On the out-patient screen the original by-department format shows the viewer even though the
    // in-patient one printed directly.
    EXPECT_FALSE(recorded.last().shown[0].directPrint);

    in.directPrint = false;  // F7
    inCommands.mnuSOAByDeptPackage_Click();
    EXPECT_FALSE(recorded.last().shown[0].directPrint);
    // " open " gives 999 at 16.
    in.remark = QStringLiteral(" open ");
    inCommands.mnuSOAByDeptPackage_Click();
    EXPECT_EQ(recorded.last().values[16], QVariant::fromValue(db::Money::fromInt(999)));
}

TEST_F(DepartmentStatements, HmoMenuPrintsWhateverTheWindowDidAndRefreshes)
{
    // With this flag set, the itemized and departmental menus open HMO breakdown windows and then
    // print.
    core::g().isHMOTabular = true;
    // A partitioned in-patient bill: the Primary row is the partition's primary account.
    in.accountNum = QStringLiteral("H0004");
    in.accountName = QStringLiteral("PHILCARE");
    // The primary receivable row is padded with spaces so the window properties checked later show
    // how each value is trimmed.
    in.receivable[PrimaryRow] = {QStringLiteral(" C0002 "), QStringLiteral("  TARLAC ELECTRIC "), db::Money::fromInt(1)};
    QStringList windows;
    // Records each opened window as its name followed by key=value pairs. The observer captures
    // the local list by reference, so it must be removed before the test returns.
    core::setDialogObserver([&](const QString &name, const core::DialogProperties &p, core::OpenMode) {
        QStringList v;
        for (const auto &[key, value] : p)
            v << key + QLatin1Char('=') + value.toString();
        windows << name + QLatin1Char(' ') + v.join(QLatin1Char(','));
    });
    struct Case {
        const char *client;
        bool outPatient;
        bool itemized;
        const char *window;
        const char *file;
        const char *caption;
    };
    // The client code decides between the detailed and the summarized report. Itemized or
    // departmental decides which window opens.
    const Case cases[] = {
        {"ZZ", false, true, "frmSOABreakdownPerItem", "SOA_Detailed_HMO.rpt", "HMO Statement Of Accounts"},
        {"KEPO", true, true, "frmSOABreakdownPerItem", "SOA_Detailed_HMO.rpt", "HMO Statement Of Accounts"},
        {"QAV", false, true, "frmSOABreakdownPerItem", "SOA_Summarized_Columns.rpt", "Summarized Statement Of Accounts"},
        {"VELK", false, false, "frmSOABreakDownPartition", "SOA_Summarized_Columns.rpt", "Summarized Statement Of Accounts"},
        {"QAV", true, false, "frmSOABreakDownPartition", "SOA_Summarized_Columns.rpt", "Summarized Statement Of Accounts"},
    };
    for (const Case &c : cases) {
        core::g().ClientName = QString::fromLatin1(c.client);
        windows.clear();
        // Cleared per case so the single-open check counts only this command's report.
        recorded.opened.clear();
        FakeStatementSource &s = c.outPatient ? out : in;
        // Each command must call the source's refresh exactly once, whichever window and report it
        // used.
        const int refreshes = s.refreshes;
        StatementCommands &commands = c.outPatient ? outCommands : inCommands;
        c.itemized ? commands.mnuItemized_Click() : commands.mnuDepartmental_Click();
        const QString label = QStringLiteral("%1 %2").arg(QLatin1String(c.client), QLatin1String(c.window));
        ASSERT_EQ(windows.size(), 1) << label.toStdString();
        EXPECT_TRUE(windows[0].startsWith(QString::fromLatin1(c.window) + QLatin1Char(' '))) << windows[0].toStdString();
        ASSERT_EQ(recorded.opened.size(), 1) << label.toStdString();
        EXPECT_EQ(fileName(recorded.last().file), QString::fromLatin1(c.file)) << label.toStdString();
        EXPECT_EQ(recorded.last().shown[0].caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(s.refreshes, refreshes + 1) << label.toStdString();
        // Only the detailed report is also stored as the source's report file.
        if (QLatin1String(c.file) == QLatin1String("SOA_Detailed_HMO.rpt")) {
            EXPECT_EQ(fileName(s.reportFile), QStringLiteral("SOA_Detailed_HMO.rpt"));
        }
    }
    // In-patient: the window names the Primary row, the statement the admission's own account.
    core::g().ClientName = QStringLiteral("ZZ");
    windows.clear();
    inCommands.mnuItemized_Click();
    // The account code is trimmed on both sides, while the account name loses only its leading
    // spaces and keeps the trailing one.
    EXPECT_EQ(windows[0], QStringLiteral("frmSOABreakdownPerItem AdmissionNumber=260315,HospNumber=100299,AccountNum=C0002,AccountName=TARLAC ELECTRIC "));
    // Positions 4 and 5 carry the admission's own account, not the primary row shown in the
    // window.
    EXPECT_EQ(recorded.last().values[4], QVariant("H0004"));
    EXPECT_EQ(recorded.last().values[5], QVariant("PHILCARE"));

    // A failing print says so and still reloads the screen.
    recorded.missing << QStringLiteral("SOA_Detailed_HMO.rpt");
    const int refreshes = in.refreshes;
    inCommands.mnuItemized_Click();
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(in.refreshes, refreshes + 1);
    EXPECT_FALSE(QApplication::overrideCursor());
    // Removes the observer that captured the local list by reference.
    core::setDialogObserver(nullptr);
}

TEST_F(DepartmentStatements, TheSpecificStatementOfADemoAdmissionListsOneDepartmentWithinThePeriod)
{
    // Admission 260315 was charged room and board at 05:00 each day from 03/10 to 03/15.
    StatementCommands engine(in);
    pick(QStringLiteral("RB"));
    period(QDate(2026, 3, 11), QDate(2026, 3, 12));
    // Queued after the pick and period handlers because the viewer is the third dialog the command
    // opens. It fills viewerTexts and viewerCaptions.
    prompter.onDialog(renderViewer());
    engine.mnuSOAByDeptSpecific_Click();
    ASSERT_EQ(viewerTexts.size(), 1) << prompter.lastText().toStdString();
    EXPECT_EQ(viewerCaptions[0], QStringLiteral("Statement of Account By Department ROOM AND BOARD"));
    const QString text = viewerTexts[0];
    // The three matches are the department heading and one line for each of the two days in the
    // period.
    EXPECT_EQ(text.count(QStringLiteral("ROOM AND BOARD")), 3) << text.toStdString();  // the department and two lines
    EXPECT_TRUE(text.contains(QStringLiteral("03/11/2026")));
    // A charge made in the early morning of the end date is included, so the period's end covers
    // that whole day.
    EXPECT_TRUE(text.contains(QStringLiteral("03/12/2026"))) << "the end date's whole day";
    EXPECT_FALSE(text.contains(QStringLiteral("03/13/2026")));
    // The total is two daily room charges at the 1,200.00 rate, 2 × 1,200.00 = 2,400.00.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Total of the department\\s+2,400.00")))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("URINALYSIS")));
}

} // namespace
