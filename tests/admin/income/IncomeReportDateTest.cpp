/*
 * Tests the income report date dialog and the two helpers behind it: incomeReportFile picks a
 * report file from an IncomeReportChoice, and incomeReportParameters builds the five report
 * parameters. Table tests fill one choice per row and compare the helper's output. The
 * IncomeDialog fixture points the reports folder at the test folder and starts a demo session. It
 * then records each modal viewer through the scripted prompter, filling the report so its rows can
 * be counted. Dialog tests click widgets found by object name and check captions, files,
 * parameters, prompts and which boxes show for each client name.
 */
#include "admin/income/frmIncomeReportDate.h"

#include "core/Globals.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportsFolder.h"
#include "reports/ReportRoutines.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using admin::frmIncomeReportDate;
using admin::IncomeReportChoice;

// The rows pin the order of the rules. At RUF, a gross, detailed, not-"All" run with code exactly
// "OC" takes the OC file, ahead of the dispensed and accounting files. Otherwise "D" with
// "ACCOUNTING" gives the dispensed file, and any other patient type with "ACCOUNTING" gives the
// accounting file. Net runs use only the plain or summary file.
TEST(IncomeReportFile, FollowsTheOrderOfTheRules)
{
    struct Case {
        const char *client;
        bool net, detailed, all;
        const char *code, *patientType, *reportType, *expected;
    };
    // Each row holds the client, net, detailed, all, revenue code, patient type, report type and
    // the expected file with its leading backslash. Lowercase "oc" and "accounting" fall through,
    // so both matches are case-sensitive.
    const Case cases[] = {
        {"SRMC", false, true, true, "", "I", "", "\\DailyRevenueChargesGross.rpt"},
        {"SRMC", false, false, true, "", "O", "", "\\DailyRevenueChargesSummaryGross.rpt"},
        {"SRMC", false, true, false, "OC", "I", "", "\\DailyRevenueChargesGross.rpt"},  // OC files only at RUF
        {"RUF", false, true, false, "OC", "D", "ACCOUNTING", "\\DailyRevenueChargesGrossOC.rpt"},  // OC wins over both
        {"RUF", true, true, false, "OC", "I", "", "\\DailyRevenueChargesOC.rpt"},
        {"RUF", true, false, false, "OC", "I", "", "\\DailyRevenueChargesSummary.rpt"},  // summary ignores OC
        {"RUF", false, false, false, "OC", "I", "", "\\DailyRevenueChargesSummaryGross.rpt"},
        {"RUF", false, true, true, "OC", "I", "", "\\DailyRevenueChargesGross.rpt"},  // "All" with OC left in the box
        {"RUF", false, true, false, "oc", "I", "", "\\DailyRevenueChargesGross.rpt"},  // exactly "OC"
        {"SRMC", false, true, true, "", "D", "ACCOUNTING", "\\DailyRevenueChargesGross_Dispensed.rpt"},  // D wins
        {"SRMC", false, false, true, "", "D", "ACCOUNTING", "\\DailyRevenueChargesSummaryGrossDispensed.rpt"},
        {"SRMC", false, true, true, "", "C", "ACCOUNTING", "\\DailyRevenueChargesGross_Acctng.rpt"},
        {"SRMC", false, false, true, "", "I", "ACCOUNTING", "\\DailyRevenueChargesSummaryGross_Acctng.rpt"},
        {"SRMC", false, true, true, "", "I", "accounting", "\\DailyRevenueChargesGross.rpt"},
        {"RUF", true, true, true, "", "D", "ACCOUNTING", "\\DailyRevenueCharges.rpt"},  // net: no dispensed or accounting files
        {"RUF", true, false, true, "", "D", "", "\\DailyRevenueChargesSummary.rpt"},
    };
    for (const Case &c : cases) {
        IncomeReportChoice choice;
        choice.clientName = QString::fromLatin1(c.client);
        choice.net = c.net;
        choice.detailed = c.detailed;
        choice.allRevenues = c.all;
        choice.revenueCode = QString::fromLatin1(c.code);
        choice.patientType = QString::fromLatin1(c.patientType);
        choice.reportType = QString::fromLatin1(c.reportType);
        // The streamed inputs name the failing row, since the loop gives no other sign of which
        // case broke.
        EXPECT_EQ(admin::incomeReportFile(choice), QString::fromLatin1(c.expected))
            << c.client << " net=" << c.net << " detailed=" << c.detailed << " all=" << c.all << " " << c.code << " " << c.patientType
            << " " << c.reportType;
    }
}

// The parameter order is report date, revenue code or "ALL", patient type, end date and a fifth
// value. The fifth is "Y" or "N" from withholdingTax, except in a gross run at TNV, which sends
// the item code. With an empty item code that is an empty string.
TEST(IncomeReportParameters, SendAllForAllCodesAndTheOptionByHospital)
{
    struct Case {
        const char *client;
        bool net, all;
        const char *code, *item;
        bool wtax;
        const char *revenue, *fifth;
    };
    // An "All" choice, or "Specific" with an empty code, sends "ALL" even when a code is held. For
    // example, row two keeps "PH" but still expects "ALL".
    const Case cases[] = {
        {"SRMC", false, true, "", "", false, "ALL", "N"},
        {"SRMC", false, true, "PH", "", false, "ALL", "N"},  // "All" after a code was typed under "Specific"
        {"SRMC", false, false, "", "", false, "ALL", "N"},   // "Specific" with nothing typed
        {"SRMC", false, false, "PH", "", false, "PH", "N"},
        {"RUF", true, false, "28", "", true, "28", "Y"},
        {"TNV", false, false, "PH", "PH002", true, "PH", "PH002"},  // gross at TNV: the item code
        {"TNV", false, true, "", "", false, "ALL", ""},
        {"TNV", true, false, "PH", "PH002", true, "PH", "Y"},
    };
    for (const Case &c : cases) {
        IncomeReportChoice choice;
        choice.clientName = QString::fromLatin1(c.client);
        choice.net = c.net;
        choice.allRevenues = c.all;
        choice.revenueCode = QString::fromLatin1(c.code);
        choice.itemCode = QString::fromLatin1(c.item);
        choice.withholdingTax = c.wtax;
        // The dates are written out as month/day/year text in the expected list, so the helper's
        // date entries must match that text form.
        choice.reportDate = QDate(2026, 3, 1);
        choice.endDate = QDate(2026, 3, 16);
        choice.patientType = QStringLiteral("O");
        const QVariantList expected{QStringLiteral("03/01/2026"), QString::fromLatin1(c.revenue), QStringLiteral("O"),
                                    QStringLiteral("03/16/2026"), QString::fromLatin1(c.fifth)};
        EXPECT_EQ(admin::incomeReportParameters(choice), expected) << c.client << " " << c.code;
    }
}

namespace {

// What the modal viewer was given.
struct Shown {
    // Everything a test checks about one viewer opening, gathered before the viewer is closed.
    QString caption, file;
    QStringList parameters;
    // Starts at -1 so a record whose report was never filled cannot pass as an empty report.
    int rows = -1;
};

class IncomeDialog : public ::testing::Test {
protected:
    // Saves the caller's reports folder variable so TearDown can put it back once the test has
    // run.
    void SetUp() override
    {
        m_oldReports = qgetenv("BILLING_REPORTS_DIR");
        qputenv("BILLING_REPORTS_DIR", REPORTS_FOLDER);
        session = std::make_unique<testing_support::DemoSession>();
        // The global reports path is set from the folder helper after the session exists.
        core::g().ReportsPath = reportengine::reportsFolder();
    }
    void TearDown() override
    {
        // The revenue code check is static, so a test's replacement lookup would outlive its
        // dialog and reach later tests unless it is cleared here.
        admin::frmIncomeReportDate::setRevenueCodeCheck(nullptr);
        session.reset();
        qputenv("BILLING_REPORTS_DIR", m_oldReports);
    }

    // The next modal viewer is recorded and closed.
    void expectViewer()
    {
        // The report is read from the global current report, not from the viewer. Date parameters
        // are formatted as month/day/year text so they compare with plain strings. Returning
        // Accepted closes the viewer as if the user had dismissed it.
        prompter.onDialog([this](QDialog &viewer) {
            Shown s;
            s.caption = viewer.windowTitle();
            const auto &report = *core::g().CurrentReport;
            s.file = report.fileName();
            for (int i = 0; i < report.definition().parameters.size(); ++i) {
                const QVariant v = report.parameterValue(i);
                s.parameters << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
            }
            // The report is filled here, and the row count of its first table is kept. That count
            // tells a single-code summary apart from an every-code run.
            s.rows = reports::fillReport(report)->tables.value(0).rows.recordCount();
            shown.append(s);
            return int(QDialog::Accepted);
        });
    }
    static void setDates(frmIncomeReportDate &d, QDate from, QDate to)
    {
        d.findChild<QDateEdit *>(QStringLiteral("dtpReportDate"))->setDate(from);
        d.findChild<QDateEdit *>(QStringLiteral("dtpEndDate"))->setDate(to);
    }
    // Looks a widget up by object name. The tests use the result without checking it for null, so
    // a renamed widget makes the test crash.
    template <class T> static T *child(QWidget &w, const char *name) { return w.findChild<T *>(QString::fromLatin1(name)); }

    testing_support::ScriptedPrompter prompter;
    std::unique_ptr<testing_support::DemoSession> session;
    QList<Shown> shown;

private:
    QByteArray m_oldReports;
};

} // namespace

// The code box stays disabled until "Specific" is chosen. The lookup trims and uppercases " ph "
// and fills in the description. The third option selects the summary layout.
TEST_F(IncomeDialog, OneCodeSummaryPrintsThatCodesChargesForThePatientType)
{
    frmIncomeReportDate d;
    d.PatientType = QStringLiteral("I");
    setDates(d, QDate(2026, 3, 1), QDate(2026, 3, 16));
    EXPECT_FALSE(child<QLineEdit>(d, "txtRevenue(0)")->isEnabled());
    EXPECT_TRUE(child<QGroupBox>(d, "fmeDepartment(2)")->isHidden()) << "the amount basis is RUF's alone";

    child<QRadioButton>(d, "optButton(1)")->click();
    ASSERT_TRUE(child<QLineEdit>(d, "txtRevenue(0)")->isEnabled());
    child<QLineEdit>(d, "txtRevenue(0)")->setText(QStringLiteral(" ph "));
    child<QPushButton>(d, "cmdRevenue(0)")->click();
    EXPECT_EQ(child<QLineEdit>(d, "txtRevenue(0)")->text(), QStringLiteral("PH"));
    EXPECT_EQ(child<QLineEdit>(d, "txtRevenue(1)")->text(), QStringLiteral("PHARMACY"));

    child<QRadioButton>(d, "optButton(2)")->click();
    expectViewer();
    child<QPushButton>(d, "cmdOptions(0)")->click();

    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Daily Income Charges Report - Summary"));
    EXPECT_EQ(shown[0].file, QStringLiteral("DailyRevenueChargesSummaryGross.rpt"));
    EXPECT_EQ(shown[0].parameters, (QStringList{"03/01/2026", "PH", "I", "03/16/2026", "N"}));
    EXPECT_EQ(shown[0].rows, 1) << "one revenue code: one summary row";
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // No message at all was recorded, so this client is not asked about exporting.
    EXPECT_TRUE(prompter.messages.isEmpty()) << "no export question at this hospital";
}

// Going back to "All" disables the code box but leaves "LB" in it. The parameters must still send
// "ALL", and the run covers well over one code's lines.
TEST_F(IncomeDialog, AllAfterACodeWasTypedPrintsEveryCode)
{
    frmIncomeReportDate d;
    d.PatientType = QStringLiteral("A");
    setDates(d, QDate(2026, 3, 1), QDate(2026, 3, 16));
    child<QRadioButton>(d, "optButton(1)")->click();
    child<QLineEdit>(d, "txtRevenue(0)")->setText(QStringLiteral("LB"));
    child<QPushButton>(d, "cmdRevenue(0)")->click();
    child<QRadioButton>(d, "optButton(0)")->click();
    EXPECT_EQ(child<QLineEdit>(d, "txtRevenue(0)")->text(), QStringLiteral("LB")) << "the box keeps its text";
    EXPECT_FALSE(child<QLineEdit>(d, "txtRevenue(0)")->isEnabled());

    expectViewer();
    child<QPushButton>(d, "cmdOptions(0)")->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Daily Income Charges Report - Detailed"));
    EXPECT_EQ(shown[0].parameters.value(1), QStringLiteral("ALL"));
    EXPECT_GT(shown[0].rows, 100) << "every code's lines, not the laboratory's alone";
}

// A code the lookup rejects raises one critical warning and empties the box. No report is opened.
TEST_F(IncomeDialog, AnInvalidCodeIsRefusedAndEmptied)
{
    frmIncomeReportDate d;
    child<QRadioButton>(d, "optButton(1)")->click();
    child<QLineEdit>(d, "txtRevenue(0)")->setText(QStringLiteral("ZZ"));
    child<QPushButton>(d, "cmdRevenue(0)")->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Revenue Code entered is invalid!"));
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Warning!"));
    EXPECT_EQ(prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(child<QLineEdit>(d, "txtRevenue(0)")->text().isEmpty());
    EXPECT_FALSE(core::g().CurrentReport) << "nothing opened";
}

// The second options button rejects the dialog before any report or viewer exists.
TEST_F(IncomeDialog, CancelPrintsNothing)
{
    frmIncomeReportDate d;
    child<QPushButton>(d, "cmdOptions(1)")->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(core::g().CurrentReport);
    EXPECT_TRUE(prompter.dialogs.isEmpty());
}

TEST_F(IncomeDialog, AStandardRunAfterAnAccountingRunPrintsTheStandardLayout)
{
    // Each pass queues two handlers. The first presses print on the date dialog that showFor
    // opens, and the second records the viewer. The second pass checks that the accounting choice
    // does not carry over into the standard run.
    for (const char *reportType : {"ACCOUNTING", ""}) {
        prompter.onDialog([](QDialog &dialog) {
            child<QPushButton>(dialog, "cmdOptions(0)")->click();
            return dialog.result();
        });
        expectViewer();
        frmIncomeReportDate::showFor(QStringLiteral("I"), QString::fromLatin1(reportType));
    }
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].file, QStringLiteral("DailyRevenueChargesGross_Acctng.rpt"));
    EXPECT_EQ(shown[1].file, QStringLiteral("DailyRevenueChargesGross.rpt"));
}

TEST_F(IncomeDialog, TheExportIsOfferedAtTheExportingHospitalsOnly)
{
    struct Case {
        const char *client;
        bool exportFlag, asked;
    };
    // QAV is asked even with the export flag off, and SRMC is never asked. The flag alone does not
    // decide whether the question appears.
    for (const Case c : {Case{"QAV", false, true}, Case{"RUF", true, true}, Case{"SRMC", false, false}}) {
        core::g().ClientName = QString::fromLatin1(c.client);
        core::g().ClientExportFlag = c.exportFlag;
        // Both records are cleared so that each client's checks see only its own question and
        // viewer.
        prompter.messages.clear();
        shown.clear();
        // Queues the "No" reply, so the report still opens without exporting.
        prompter.answer(ui::Answer::No);
        frmIncomeReportDate d;
        expectViewer();
        child<QPushButton>(d, "cmdOptions(0)")->click();
        EXPECT_EQ(!prompter.messages.isEmpty(), c.asked) << c.client;
        if (c.asked) {
            EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Do you wish to export the report?")) << c.client;
        }
        EXPECT_EQ(shown.size(), 1) << c.client << ": the report shows after the question";
        prompter.answer(ui::Answer::OK);  // drop an unused queued answer
    }
}

// The hook replaces the revenue code lookup. It returns "28" with a trailing space to show that
// the dialog trims the stored code.
TEST_F(IncomeDialog, WithholdingTaxIsOfferedAtRufOnceCode28WasLookedUp)
{
    core::g().ClientName = QStringLiteral("RUF");
    admin::frmIncomeReportDate::setRevenueCodeCheck([](const QString &code) -> std::optional<admin::RevenueCodeRecord> {
        if (code == QLatin1String("28"))
            return admin::RevenueCodeRecord{QStringLiteral("28 "), QStringLiteral("PROFESSIONAL FEE - READERS")};
        if (code == QLatin1String("PH"))
            return admin::RevenueCodeRecord{QStringLiteral("PH"), QStringLiteral("PHARMACY")};
        return std::nullopt;
    });
    frmIncomeReportDate d;
    EXPECT_FALSE(child<QGroupBox>(d, "fmeDepartment(2)")->isHidden());
    auto *wtax = child<QCheckBox>(d, "chkWTax");
    // The withholding tax box starts hidden and stays hidden after a lookup of "PH". Only looking
    // up "28" reveals it, and a later lookup of another code does not hide it again.
    EXPECT_TRUE(wtax->isHidden());
    child<QRadioButton>(d, "optButton(1)")->click();
    auto *code = child<QLineEdit>(d, "txtRevenue(0)");
    code->setText(QStringLiteral("PH"));
    child<QPushButton>(d, "cmdRevenue(0)")->click();
    EXPECT_TRUE(wtax->isHidden());
    code->setText(QStringLiteral("28"));
    child<QPushButton>(d, "cmdRevenue(0)")->click();
    EXPECT_EQ(code->text(), QStringLiteral("28")) << "the code comes back trimmed";
    EXPECT_FALSE(wtax->isHidden());
    code->setText(QStringLiteral("PH"));
    child<QPushButton>(d, "cmdRevenue(0)")->click();
    EXPECT_FALSE(wtax->isHidden()) << "stays for the rest of the showing";
}

// At TNV the item code frame shows only under "Specific". Switching back to "All" hides the frame
// and empties the item code, so a stale item code is not sent.
TEST_F(IncomeDialog, TheItemCodeBoxFollowsSpecificAtTnv)
{
    core::g().ClientName = QStringLiteral("TNV");
    frmIncomeReportDate d;
    auto *frame = child<QGroupBox>(d, "fmeItemCode(3)");
    auto *item = child<QLineEdit>(d, "txtItemCode(2)");
    EXPECT_TRUE(frame->isHidden());
    child<QRadioButton>(d, "optButton(1)")->click();
    EXPECT_FALSE(frame->isHidden());
    item->setText(QStringLiteral("PH002"));
    child<QRadioButton>(d, "optButton(0)")->click();
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(item->text().isEmpty());
}
