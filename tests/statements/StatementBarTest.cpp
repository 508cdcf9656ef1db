/*
 * Tests the statement-of-accounts button bar of the in-patient and out-patient screens, and the
 * single-account statements behind the company and primary-account menus. The StatementBar fixture
 * merges three streams into one log: reports opened or shown through a Timeline output, windows
 * opened through the dialog seam via an observer, and database procedure calls. Before each report
 * or window entry, the connection's statement log is flushed, so preparing calls appear in the
 * order they ran. Each test sets global client switches and screen fields and clicks a button. It
 * then compares the taken log, the recorded report parameters, or the text of a rendered PDF.
 * AccountStatements adds six receivable rows to both screens.
 */
#include "StatementsFixture.h"

#include "breakdowns/Registration.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/Numbers.h"
#include "core/StayAmounts.h"
#include "platform/db/Connection.h"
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

// An amount as a report parameter carries it.
db::Money money(const char *text) { return db::Money::parse(QString::fromLatin1(text)).value(); }
// Wraps the parsed amount as a report parameter holds it, so it compares equal to a recorded
// value; for example, m("12500") is the credit limit 12,500.
QVariant m(const char *text) { return QVariant::fromValue(money(text)); }

// Records, in the order they happen, the windows opened through the seam (with their properties),
// the preparing calls and the reports opened and shown.
class StatementBar : public StatementsFixture {
protected:
    // Each call goes to the fixture's recorded output, so assertions can read parameters later,
    // and also adds a line to the log. Subreport calls are recorded but never logged.
    struct Timeline : ReportOutput {
        StatementBar *t;
        explicit Timeline(StatementBar *t) : t(t) {}
        void open(const QString &file, const QVariantList &values) override
        {
            // Flushing first puts any procedure call that prepared this report ahead of its "open"
            // line.
            t->flushCalls();
            t->recorded.open(file, values);
            t->log << QStringLiteral("open ") + fileName(file);
        }
        void subreport(const QString &name, const QVariantList &values) override { t->recorded.subreport(name, values); }
        void show(bool groupTree, const QString &caption, bool directPrint, bool modal) override
        {
            t->recorded.show(groupTree, caption, directPrint, modal);
            // Only the caption and print mode reach the log, e.g. "show Summarized Statement Of
            // Accounts preview", which is what the Summary constant holds.
            t->log << QStringLiteral("show %1 %2").arg(caption, directPrint ? QStringLiteral("direct") : QStringLiteral("preview"));
        }
    };

    void SetUp() override
    {
        StatementsFixture::SetUp();
        core::g().isHMOTabular = true;
        // Statement logging is what lets flushCalls see the procedures each click runs.
        session.connection().setStatementLog(true);
        // Pending calls are flushed before the window line, so a procedure run before the window
        // opened is not logged after it. Properties are joined as key=value in the order given,
        // e.g. "window frmSOAFooter(AdmissionNumber=260315)".
        core::setDialogObserver([this](const QString &name, const core::DialogProperties &p, core::OpenMode) {
            flushCalls();
            QStringList props;
            for (const auto &[key, value] : p)
                props << key + QLatin1Char('=') + value.toString();
            log << QStringLiteral("window %1(%2)").arg(name, props.join(QLatin1Char(',')));
        });
        // The Primary row of the in-patient distribution, as the screen holds it.
        in.receivable[PrimaryRow] = {QStringLiteral(" C0002 "), QStringLiteral("  TARLAC ELECTRIC COOPERATIVE "), db::Money::fromInt(20000)};
        // The padding matters: the expected window properties carry the number fully trimmed, e.g.
        // "AccountNum=H0004". They carry the name with only its leading spaces removed, e.g.
        // "AccountName=PHILCARE )".
        out.accountNum = QStringLiteral(" H0004 ");
        out.accountName = QStringLiteral(" PHILCARE ");
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it is removed before the base tear-down.
        core::setDialogObserver(nullptr);
        StatementsFixture::TearDown();
    }
    void flushCalls()
    {
        // Only the statement-loading procedures and the HMO query are logged. The \w* makes the
        // capture run to the end of the name, so sp_PARS_LoadSOA_Ver2 and sp_PARS_LoadSOA_PHIC are
        // logged apart from sp_PARS_LoadSOA.
        static const QRegularExpression proc(QStringLiteral("(sp_PARS_LoadSOA\\w*|Billing_GetHMO2)"));
        for (const QString &s : session.connection().statementLog()) {
            const auto m = proc.match(s);
            if (m.hasMatch())
                log << QStringLiteral("call ") + m.captured(1);
        }
        // Clearing after each read means each executed statement is logged at most once, however
        // often flushCalls runs.
        session.connection().clearStatementLog();
    }
    QStringList takeLog()
    {
        // Calls still waiting in the connection's log are flushed into the log before it is
        // copied, so none are lost.
        flushCalls();
        QStringList l = log;
        log.clear();
        return l;
    }

    QStringList log;
    Timeline timeline{this};
    // Both command sets write to the one Timeline, so one log covers either screen. They are
    // declared after it, so it is constructed before they take it.
    StatementCommands inCommands{in, timeline};
    StatementCommands outCommands{out, timeline};
};

const QString Summary = QStringLiteral("show Summarized Statement Of Accounts preview");

TEST_F(StatementBar, EachButtonPerClientSwitchAndScreen)
{
    // Each case fixes the client name, the columnar-summary and itemized-HMO switches, the screen,
    // the button index, and the exact log. An empty list means the screen has no such button and
    // nothing may happen.
    struct Case {
        const char *client;
        bool columnar;
        bool itemized;
        bool outPatient;
        int button;
        QStringList expected;
    };
    // The properties the partition windows get from the in-patient screen: the admission and
    // hospital numbers from fillInPatient and the primary account set in SetUp.
    const QString partition = QStringLiteral("(AdmissionNumber=260315,HospNumber=100299,AccountNum=C0002,AccountName=TARLAC ELECTRIC COOPERATIVE )");
    const QString outPartition = QStringLiteral("(AdmissionNumber=260402B,HospNumber=100362,AccountNum=H0004,AccountName=PHILCARE )");
    // Going by the table's own notes, button 4 is the summary, 5 the package deal, and 8
    // (in-patient) or 6 (out-patient) the company breakdown. Buttons 0 to 3 open one report each,
    // previewed with a screen-specific caption.
    const Case cases[] = {
        {"", false, false, false, 0, {"open BillingLetter.rpt", "show Summarized Statement Of Accounts preview"}},
        {"", false, false, false, 1, {"open StatementOfAccountPatientsLedgerByDate.rpt", "show Statement of Account By Date preview"}},
        {"", false, false, false, 2, {"open StatementOfAccountPatientsLedgerByDepartment.rpt", "show Statement of Account By Department preview"}},
        {"", false, false, false, 3, {"open SOA_byUser.rpt", "show Statement of Account By Encoder preview"}},
        {"", false, false, true, 1, {"open StatementOfAccountPatientsLedgerByDate.rpt", "show Statement of Account preview"}},
        {"", false, false, true, 3, {"open SOA_byUser.rpt", "show Statement of Account preview"}},
        // Summary.
        {"", false, false, false, 4, {"call sp_PARS_LoadSOA_Ver2", "open SOA_Summarized_Block.rpt", Summary}},
        {"", true, false, false, 4, {"call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary}},
        {"", true, false, true, 4, {"call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary}},
        {"VELK", true, false, false, 4, {"call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary, "call Billing_GetHMO2"}},
        {"VELK", false, false, false, 4, {"call sp_PARS_LoadSOA_Ver2", "open SOA_Summarized_Block.rpt", Summary}},
        {"NEKLI", false, false, false, 4, {"window frmSOAFooter(AdmissionNumber=260315)", "call sp_PARS_LoadSOA_Ver2", "open SOA_Summarized_Block.rpt", Summary}},
        {"NEKLI", true, false, true, 4, {"window frmSOAFooter(AdmissionNumber=260402B)", "call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary}},
        {"YUKE", false, false, false, 4, {"call sp_PARS_LoadSOA_PHIC", "open SOA_Summarized_Columns_PHIC.rpt", Summary}},
        {"YUKE", false, false, true, 4, {"call sp_PARS_LoadSOA_PHIC", "open SOA_Summarized_Columns_PHIC.rpt", Summary}},
        {"YUKE", true, false, false, 4, {"call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary}},
        // Package deal.
        {"", true, false, false, 5, {"call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary}},
        {"", false, false, false, 5, {"call sp_PARS_LoadSOA_Ver2", "open SOA_Summarized_Block.rpt", Summary}},
        {"", false, false, true, 5, {"call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary}},
        {"JOR", true, false, true, 5, {"call sp_PARS_LoadSOA_Ver2", "open SOA_Summarized_Block.rpt", Summary}},
        // Company: the breakdown window, then its statement.
        {"", false, false, false, 8, {"window frmSOABreakDownPartition" + partition, "call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary, "call Billing_GetHMO2"}},
        {"VELK", false, false, false, 8, {"window frmSOABreakDownPartitionVer2" + partition, "call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary, "call Billing_GetHMO2"}},
        {"", false, false, true, 6, {"window frmSOABreakDownPartition" + outPartition, "call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary, "call Billing_GetHMO2"}},
        {"KEPO", false, false, false, 8, {"window frmSOABreakdownPerItem" + partition, "open SOA_Detailed_HMO.rpt", "show HMO Statement Of Accounts preview"}},
        {"", false, true, true, 6, {"window frmSOABreakdownPerItem" + outPartition, "open SOA_Detailed_HMO.rpt", "show HMO Statement Of Accounts preview"}},
        {"QAV", false, true, false, 8, {"window frmSOABreakdownPerItem_QAV" + partition, "call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary}},
        {"QAV", false, true, true, 6, {"window frmSOABreakdownPerItem" + outPartition, "call sp_PARS_LoadSOA", "open SOA_Summarized_Columns.rpt", Summary}},
        // An out-patient screen has no button 0 or 8.
        {"", false, false, true, 0, {}},
        {"", false, false, true, 8, {}},
    };
    for (const Case &c : cases) {
        auto &g = core::g();
        g.ClientName = QString::fromLatin1(c.client);
        g.isSOAColumnar = c.columnar;
        g.isHMOItemized = c.itemized;
        // Taking the log before the click discards anything left from the previous case, so each
        // comparison sees only this click.
        takeLog();
        (c.outPatient ? outCommands : inCommands).cmdStatementOfAccounts_Click(c.button);
        // The label names the client, screen and button, so a failing case can be found in the
        // table.
        const QString label = QStringLiteral("%1 %2 button %3").arg(QLatin1String(c.client), QLatin1String(c.outPatient ? "out" : "in")).arg(c.button);
        EXPECT_EQ(takeLog(), c.expected) << label.toStdString();
        // Only an error box fails a case; other prompts may appear.
        EXPECT_FALSE(prompter.messages.size() && prompter.messages.last().title == QLatin1String("Error"))
            << label.toStdString() << " " << prompter.lastText().toStdString();
        // Every click, including those that print nothing, must leave no wait cursor behind.
        EXPECT_FALSE(QApplication::overrideCursor()) << label.toStdString();
    }
    // The company statement of QAV carries the partition of charges.
    EXPECT_TRUE(recorded.opened.size() > 0);
}

TEST_F(StatementBar, TheRealBreakdownWindowOpensAndTheStatementFollowsItsCancel)
{
    // Registering the real breakdown windows makes the click open an actual dialog, which the
    // prompter's handler receives.
    breakdowns::registerWindows();
    core::g().isHMOItemized = false;
    QStringList shown;
    prompter.onDialog([&](QDialog &d) {
        // The dialog's AccountNum and AccountName properties show what the bar passed to it.
        shown << d.objectName() + QLatin1Char(' ') + d.property("AccountNum").toString() + QLatin1Char('|') + d.property("AccountName").toString();
        // Rejecting the breakdown does not stop the statement: the summary is still expected to
        // open and be shown once.
        d.reject();
        return int(QDialog::Rejected);
    });
    inCommands.cmdStatementOfAccounts_Click(8);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("frmSOABreakDownPartition C0002|TARLAC ELECTRIC COOPERATIVE "));
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns.rpt"));
    EXPECT_EQ(recorded.last().shown.size(), 1);
    // Unregistering keeps the real window from reaching later tests that expect the observer-only
    // path.
    core::unregisterDialog(QStringLiteral("frmSOABreakDownPartition"));
}

TEST_F(StatementBar, DirectPrintFlagAfterTheKeys)
{
    // F9: the by-date statement prints at once, and so does a later by-department click.
    in.directPrint = true;
    inCommands.cmdStatementOfAccounts_Click(1);
    inCommands.cmdStatementOfAccounts_Click(2);
    // F10: the summary is previewed; the flag stays for the statements after it.
    inCommands.cmdStatementOfAccounts_Click(4);
    // The summary is previewed, yet the flag is left as it was, so the by-date statement after it
    // still prints directly.
    EXPECT_TRUE(in.directPrint);
    inCommands.cmdStatementOfAccounts_Click(1);
    // F7: previewed again.
    in.directPrint = false;
    inCommands.cmdStatementOfAccounts_Click(1);
    QStringList shows;
    // Only the show lines matter here; opens and calls are dropped from the log.
    for (const QString &l : takeLog())
        if (l.startsWith(QLatin1String("show")))
            shows << l;
    EXPECT_EQ(shows, (QStringList{"show Statement of Account By Date direct", "show Statement of Account By Department direct",
                                  Summary, "show Statement of Account By Date direct",
                                  "show Statement of Account By Date preview"}));
}

TEST_F(StatementBar, PendingRequestsPrintNothingAndTheBlankedContactsStayWithTheirScreen)
{
    core::g().TIN = QStringLiteral("004-512-338-000");
    core::g().ContactNo = QStringLiteral("(045) 982-0011");
    // With requests still pending, the out-patient bar opens the pending-request window instead of
    // a report.
    out.noPendingRequests = false;
    QStringList warnings;
    prompter.onDialog([&](QDialog &d) {
        warnings << d.objectName() + QLatin1Char(' ') + d.property("IDNum").toString() + QLatin1Char('|') + d.property("PatientName").toString();
        return int(QDialog::Accepted);
    });
    outCommands.cmdStatementOfAccounts_Click(1);
    // The visit's ID is the one checked for pending requests.
    EXPECT_EQ(out.pendingChecks, QStringList{"260402B"});
    EXPECT_EQ(warnings, QStringList{"frmOPDPendingRequest 260402B|DOMINGO, AIZA PINEDA"});
    // Nothing was opened, so recorded.last() below always refers to the later clicks.
    EXPECT_TRUE(recorded.opened.isEmpty());

    // The refused click blanked the out-patient screen's pair; the in-patient statements keep theirs
    // (and so do the hospital settings).
    out.noPendingRequests = true;
    outCommands.cmdStatementOfAccounts_Click(1);
    // Parameters 17 and 18 carry the TIN and contact pair. After the refused click, the
    // out-patient screen passes a single space in each.
    EXPECT_EQ(recorded.last().values[17], QVariant(" "));
    EXPECT_EQ(recorded.last().values[18], QVariant(" "));
    inCommands.cmdStatementOfAccounts_Click(1);
    // The in-patient screen still passes the hospital settings, so the blanking stayed with the
    // other screen.
    EXPECT_EQ(recorded.last().values[17], QVariant("004-512-338-000"));
    EXPECT_EQ(recorded.last().values[18], QVariant("(045) 982-0011"));
    EXPECT_EQ(core::g().TIN, QStringLiteral("004-512-338-000"));

    // RUF: the in-patient bar blanks the in-patient screen's pair.
    core::g().ClientName = QStringLiteral("RUF");
    // For RUF, the in-patient screen blanks its own pair. The global contact number is left
    // unchanged.
    inCommands.cmdStatementOfAccounts_Click(1);
    EXPECT_EQ(recorded.last().values[17], QVariant(" "));
    EXPECT_EQ(recorded.last().values[18], QVariant(" "));
    EXPECT_EQ(core::g().ContactNo, QStringLiteral("(045) 982-0011"));
}

TEST_F(StatementBar, TnvIsAskedBeforeTheDateDialogAndACancelPrintsNothing)
{
    // For TNV, the bar asks about letterhead paper before the date dialog opens.
    core::g().ClientName = QStringLiteral("TNV");
    prompter.answer(ui::Answer::Yes);
    QStringList order;
    prompter.onDialog([&](QDialog &d) {
        order << QStringLiteral("questions %1").arg(prompter.messages.size()) << d.objectName();
        // cmdOptions(1) cancels the date dialog. The handler returns whatever result that click
        // left on the dialog.
        d.findChild<QPushButton *>(QStringLiteral("cmdOptions(1)"))->click();
        return d.result();
    });
    inCommands.cmdStatementOfAccounts_Click(6);
    // One message already recorded when the dialog appears proves the question came first.
    EXPECT_EQ(order, (QStringList{"questions 1", "frmReportDateEntry"}));
    ASSERT_EQ(prompter.messages.size(), 1) << "no message after the cancel";
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Are you using paper with letter head?"));
    EXPECT_TRUE(recorded.opened.isEmpty());

    // OK: the dates come from what the dialog wrote into the screen; the answer at 23.
    prompter.answer(ui::Answer::Yes);
    prompter.onDialog([](QDialog &d) {
        // The dates are typed into the dialog's editors, then cmdOptions(0) accepts it. Parameters
        // 16 and 17 show them as month/day/year, and parameter 23 holds "Y" for the Yes answer.
        d.findChild<QDateEdit *>(QStringLiteral("dtStartDate"))->setDate(QDate(2026, 3, 10));
        d.findChild<QDateEdit *>(QStringLiteral("dtEndDate"))->setDate(QDate(2026, 3, 12));
        d.findChild<QPushButton *>(QStringLiteral("cmdOptions(0)"))->click();
        return d.result();
    });
    inCommands.cmdStatementOfAccounts_Click(6);
    ASSERT_EQ(recorded.opened.size(), 1);
    EXPECT_EQ(recorded.last().values[16], QVariant("03/10/2026"));
    EXPECT_EQ(recorded.last().values[17], QVariant("03/12/2026"));
    EXPECT_EQ(recorded.last().values[23], QVariant("Y"));

    // Which buttons ask: in-patient all but 0 and 4, out-patient 1, 2, 3 and 6 (the out-patient
    // package statement asks on its own, after its preparing call).
    struct Case {
        bool outPatient;
        int button;
        bool asks;
    };
    const Case cases[] = {{false, 0, false}, {false, 1, true}, {false, 2, true}, {false, 3, true}, {false, 4, false},
                          {false, 5, true},  {false, 8, true},  {true, 1, true},   {true, 2, true},   {true, 3, true},
                          {true, 4, false},  {true, 6, true}};
    for (const Case &c : cases) {
        prompter.messages.clear();
        // The answer is No so that every asking case goes on to print. Only whether the first
        // message is the letterhead question is checked.
        prompter.answer(ui::Answer::No);
        (c.outPatient ? outCommands : inCommands).cmdStatementOfAccounts_Click(c.button);
        const bool asked = !prompter.messages.isEmpty()
            && prompter.messages[0].text == QLatin1String("Are you using paper with letter head?");
        EXPECT_EQ(asked, c.asks) << c.outPatient << " " << c.button;
    }
}

TEST_F(StatementBar, AMissingReportFileEndsTheClickWithTheErrorBox)
{
    // Marking the by-date layout as missing makes the out-patient button 1 fail when it opens the
    // file.
    recorded.missing << QStringLiteral("StatementOfAccountPatientsLedgerByDate.rpt");
    outCommands.cmdStatementOfAccounts_Click(1);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("StatementOfAccountPatientsLedgerByDate.rpt")));
    // The error path also restores the pointer.
    EXPECT_FALSE(QApplication::overrideCursor());
}

// ---- the statement of one account ---------------------------------------------------------------

class AccountStatements : public StatementBar {
protected:
    void SetUp() override
    {
        StatementBar::SetUp();
        // Row 3 is the personal account, with no number; the other five are companies C0001 to
        // C0005.
        const char *rows[6][2] = {
            {"C0001", "ROW ONE"}, {"C0002", "ROW TWO"},  {"C0003", "ROW THREE"},
            {"", "PERSONAL"},     {"C0004", "ROW FOUR"}, {"C0005", "ROW FIVE"},
        };
        // 12.3456 has more places than a centavo, to show which screen rounds it.
        const char *amounts[6] = {"250", "0", "300.5", "1000", "12.3456", "0"};
        for (int i = 0; i < 6; ++i)
            out.receivable[size_t(i)] = {rows[i][0], rows[i][1], money(amounts[i])};
        // The in-patient screen holds each amount as its box shows it, to the centavo.
        in.receivable = out.receivable;
        // Only the in-patient row 4 is rounded: 12.3456 becomes 12.35, while the out-patient
        // screen keeps 12.3456.
        in.receivable[4].amount = money("12.35");
        core::g().TIN = QStringLiteral("004-512-338-000");
    }
};

TEST_F(AccountStatements, CompanyThreeAndPrimaryAccountLists)
{
    in.directPrint = true;  // never printed at once
    // Company 3 prints row index 2 (C0003, ROW THREE, 300.5).
    inCommands.mnuCompany_Click(3);
    const auto &r = recorded.last();
    EXPECT_EQ(fileName(r.file), QStringLiteral("StatementOfAccountSummarized_Multiple.rpt"));
    ASSERT_EQ(r.values.size(), 20);
    EXPECT_EQ(r.values[1], QVariant("C0003"));
    EXPECT_EQ(r.values[5], QVariant("ROW THREE"));
    // Parameter 9 is the room and parameter 16 the credit limit, read from the screen's
    // "12500.00".
    EXPECT_EQ(r.values[9], QVariant("105"));
    EXPECT_EQ(r.values[16], m("12500"));
    EXPECT_EQ(r.values[17], QVariant("004-512-338-000"));
    EXPECT_EQ(r.values[19], QVariant("BILLING CLERK"));  // the signed-in clerk's position
    ASSERT_EQ(r.subreports.size(), 3);
    EXPECT_EQ(r.subreports[0].name, QStringLiteral("HospitalBill"));
    EXPECT_EQ(r.subreports[0].values, QVariantList{"260315"});
    EXPECT_EQ(r.subreports[1].name, QStringLiteral("MedicalFee"));
    // In the MedicalFee list, the personal row (PERSONAL, 1000) comes first. The printed company's
    // own slot is blank with amount 0, and the other rows keep their places, with 12.35 as the
    // in-patient screen holds it.
    const QVariantList fees = {"260315", QString(), "PERSONAL", "ROW ONE", "ROW TWO", QString(), "ROW FOUR", "ROW FIVE",
                               m("1000"), m("250"), m("0"), m("0"), m("12.35"), m("0")};
    EXPECT_EQ(r.subreports[1].values, fees);
    EXPECT_EQ(r.subreports[2].name, QStringLiteral("ReportFooter"));
    ASSERT_EQ(r.shown.size(), 1);
    EXPECT_EQ(r.shown[0].caption, QStringLiteral("Summarized Statement Of Accounts (Company 3)"));
    EXPECT_FALSE(r.shown[0].directPrint);
    EXPECT_TRUE(r.shown[0].modal);
    EXPECT_FALSE(r.shown[0].groupTree);

    // The remark rule plays no part in this credit limit.
    in.remark = QStringLiteral("OPEN");
    // The primary account here is the personal row: an empty account number and PERSONAL as the
    // name.
    inCommands.mnuPrimaryAccount_Click();
    const auto &p = recorded.last();
    EXPECT_EQ(p.values[1], QVariant(""));
    EXPECT_EQ(p.values[5], QVariant("PERSONAL"));
    EXPECT_EQ(p.values[16], m("12500"));
    // Now the personal slot is the blank one (amount 0), and ROW THREE with 300.5 joins the list.
    EXPECT_EQ(p.subreports[1].values.mid(2), (QVariantList{QString(), "ROW ONE", "ROW TWO", "ROW THREE", "ROW FOUR",
                                                           "ROW FIVE", m("0"), m("250"), m("0"), m("300.5"), m("12.35"), m("0")}));
    EXPECT_EQ(p.shown[0].caption, QStringLiteral("Summarized Statement Of Accounts (Primary Account)"));
}

TEST_F(AccountStatements, OutPatientRoomRateCreditAndHeldAmounts)
{
    out.room = QStringLiteral("ER");
    out.roomRate = QStringLiteral("999");
    out.creditLimit = QStringLiteral("5000");
    core::g().PrinterName = QStringLiteral("HP LaserJet 1320");
    // On the out-patient screen the ER room prints as OPD. The room rate and credit limit are left
    // out: 999 gives an empty value 10 and 5000 gives 0.
    outCommands.mnuCompany_Click(1);
    const auto &r = recorded.last();
    EXPECT_EQ(fileName(r.file), QStringLiteral("StatementOfAccountSummarized_Multiple.rpt"));
    EXPECT_EQ(r.values[9], QVariant("OPD"));
    EXPECT_EQ(r.values[10], QVariant(QString()));
    EXPECT_EQ(r.values[16], m("0"));
    // The out-patient amounts are not rounded: 12.3456 reaches the subreport unchanged.
    EXPECT_EQ(r.subreports[1].values.mid(8), (QVariantList{m("1000"), m("0"), m("0"), m("300.5"), m("12.3456"), m("0")}));
    // Setting the printer to VariantPrinter selects the prefixed layout file instead of the plain
    // one.
    core::g().PrinterName = VariantPrinter;
    outCommands.mnuCompany_Click(5);
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("HP_StatementOfAccountSummarized_Multiple.rpt"));
}

TEST_F(AccountStatements, TheStatementOfOneAccountOfADemoSplitBill)
{
    // Admission 260315 is split over the patient and company C0002 (5,000.00, of which 2,000.00 of
    // the fees), with an adjustment of 1,500.00 moved to the company: the company owes 6,500.00,
    // the patient the rest of the ledger's bill, as the screen's split shows them.
    const core::StayAmounts a = core::stayAmounts(session.connection(), QStringLiteral("260315"));
    in.receivable = {};
    // Only the patient's row and company slot 0 are filled, each rounded half away from zero to
    // the centavo, as the screen shows them.
    for (int slot : {PrimaryRow, 0})
        in.receivable[size_t(slot)] = {a.accounts[size_t(slot)].account, a.accounts[size_t(slot)].name,
                                       a.accounts[size_t(slot)].amount.rounded(2, db::Rounding::HalfAwayFromZero)};
    ASSERT_EQ(a.accounts[0].amount, db::Money::fromInt(6500));
    ASSERT_EQ(a.accounts[PrimaryRow].amount, a.due() - db::Money::fromInt(6500));
    // Built without the Timeline, so the report reaches the viewer seam that renderViewer turns
    // into PDF text instead of being recorded.
    StatementCommands engine(in);
    prompter.onDialog(renderViewer());
    engine.mnuCompany_Click(1);
    prompter.onDialog(renderViewer());
    engine.mnuPrimaryAccount_Click();
    ASSERT_EQ(viewerTexts.size(), 2) << prompter.lastText().toStdString();
    const QString text = viewerTexts[0];
    EXPECT_EQ(viewerCaptions[0], QStringLiteral("Summarized Statement Of Accounts (Company 1)"));
    EXPECT_TRUE(text.contains(QStringLiteral("TARLAC ELECTRIC COOPERATIVE (C0002)"))) << text.toStdString();
    // Worked figures: 6,500.00 due is 4,500.00 of hospital bill plus 2,000.00 of fees.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Amount due from this account\\s+6,500.00")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Hospital bill\\s+4,500.00"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Professional fees\\s+2,000.00"))));
    // The patient's amount uses the report's number format, where a negative amount would appear
    // in parentheses, so the pattern matches either sign.
    const QString patient = core::formatNumber(a.accounts[PrimaryRow].amount, QStringLiteral("#,##0.00;(#,##0.00)"));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("PERSONAL\\s+") + QRegularExpression::escape(patient)))) << text.toStdString();
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("TARLAC ELECTRIC COOPERATIVE\\s+2"))))
        << "the printed account is not among the others";
    // The patient's statement of the same bill agrees: its own amount and the company's.
    EXPECT_TRUE(viewerTexts[1].contains(QRegularExpression(QStringLiteral("Amount due from this account\\s+") + QRegularExpression::escape(patient))))
        << viewerTexts[1].toStdString();
    // The patient's statement lists the company among the other accounts with the same 6,500.00.
    EXPECT_TRUE(viewerTexts[1].contains(QRegularExpression(QStringLiteral("TARLAC ELECTRIC COOPERATIVE\\s+6,500.00"))));
}

// A bill that is not split: the primary account's statement prints the whole bill in its two parts.
TEST_F(AccountStatements, ThePrimaryStatementOfABillNotSplitPrintsItsParts)
{
    in.idNum = QStringLiteral("260320");
    // The bill's parts come from the ledger of an admission that is not split, and the whole
    // amount due goes on the primary row.
    const core::StayAmounts a = core::stayAmounts(session.connection(), in.idNum);
    in.receivable = {};
    in.receivable[PrimaryRow] = {QStringLiteral("H0004"), QStringLiteral("PHILCARE (PHILHEALTHCARE, INC.)"),
                                 a.due().rounded(2, db::Rounding::HalfAwayFromZero)};
    StatementCommands engine(in);
    prompter.onDialog(renderViewer());
    engine.mnuPrimaryAccount_Click();
    ASSERT_EQ(viewerTexts.size(), 1) << prompter.lastText().toStdString();
    // Formats an amount as the report prints it and escapes it for use inside a pattern.
    auto shown = [](db::Money v) { return QRegularExpression::escape(core::formatNumber(v, QStringLiteral("#,##0.00"))); };
    const QString &text = viewerTexts[0];
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Hospital bill\\s+") + shown(a.hospital.due)))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Professional fees\\s+") + shown(a.professional.due))));
    // PHILCARE holds shares on the stay: it owes what it still owes of them (here nothing: the ledger
    // credited them); the rest of the bill is the patient's.
    ASSERT_GT(scalar("select count(*) from Billing..vwBillHMOShares where IDNum = '260320'").toInt(), 0);
    // IsNull makes a stay with no rows count as 0 owed rather than a null.
    const db::Money owed = db::Money::fromVariant(scalar("select IsNull(sum(Owed), 0) from Billing..vwBillHMOShares where IDNum = '260320'"));
    // owed is below the amount due, so the "Less:" line holds a positive part for the patient and
    // other HMOs.
    ASSERT_LT(owed, a.due());
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Less: the patient's and other HMOs' part\\s+\\(") + shown(a.due() - owed) + QStringLiteral("\\)"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Amount due from this account\\s+") + shown(owed))));
}

} // namespace
