/*
 * Tests the ledger statement commands, the free functions that build their parameter lists, and
 * the letterhead question. Most tests drive command objects bound to the fixture's recorder, which
 * captures the report file, values, subreports and how the viewer was shown, without opening any
 * report. Three tests build a command with only a source, which runs the real report engine: one
 * with a missing report folder, one through the modal viewer, and one printing directly so its
 * output can be searched as text.
 */
#include "StatementsFixture.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/db/Money.h"
#include "statements/StatementConventions.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

using namespace statements;
using statements_test::StatementsFixture;
using statements_test::fileName;

namespace {

// Both command objects write into the shared recorder, so recorded.last() is always the most
// recent statement from either screen.
class LedgerStatements : public StatementsFixture {
protected:
    StatementCommands inCommands{in, recorded};
    StatementCommands outCommands{out, recorded};
};

// The variant file is chosen only for an exact match: a different letter case or a trailing space
// falls back to the plain file.
TEST_F(LedgerStatements, PrinterVariantOnlyForTheExactPrinterName)
{
    struct Case {
        const char *printer;
        const char *expected;
    };
    const Case cases[] = {
        {"hp LaserJet 1320", "HP_StatementOfAccountPatientsLedgerByDate.rpt"},
        {"HP LaserJet 1320", "StatementOfAccountPatientsLedgerByDate.rpt"},
        {"hp LaserJet 1320 ", "StatementOfAccountPatientsLedgerByDate.rpt"},
        {"False", "StatementOfAccountPatientsLedgerByDate.rpt"},
        {"", "StatementOfAccountPatientsLedgerByDate.rpt"},
    };
    for (const Case &c : cases) {
        core::g().PrinterName = QString::fromUtf8(c.printer);
        inCommands.PrintLedgerByDate(QStringLiteral("N"));
        EXPECT_EQ(fileName(recorded.last().file), QString::fromUtf8(c.expected)) << c.printer;
        // Every report path is built under the configured reports folder.
        EXPECT_TRUE(recorded.last().file.startsWith(core::g().ReportsPath));
    }
    // A statement without a variant stays plain for that printer too.
    core::g().PrinterName = VariantPrinter;
    inCommands.PrintBillingLetter();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("BillingLetter.rpt"));
    inCommands.PrintDetailedHMO();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Detailed_HMO.rpt"));
    // Unlike the two statements above, the by-user statement does have a variant for this printer.
    inCommands.PrintLedgerByUser(QStringLiteral("N"));
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("HP_SOA_byUser.rpt"));
}

TEST_F(LedgerStatements, LetterheadIsAskedOfTnvOnlyWithNoAsDefault)
{
    core::g().ClientName = QStringLiteral("SRMC");
    // Only one client code is asked, and the match is case-sensitive, so the lower-case spelling
    // gets "N" without a question.
    EXPECT_EQ(letterheadAnswer(), QStringLiteral("N"));
    core::g().ClientName = QStringLiteral("tnv");
    EXPECT_EQ(letterheadAnswer(), QStringLiteral("N"));
    EXPECT_TRUE(prompter.messages.isEmpty()) << "clients other than TNV are not asked";

    core::g().ClientName = QStringLiteral("TNV");
    prompter.answer(ui::Answer::Yes);
    EXPECT_EQ(letterheadAnswer(), QStringLiteral("Y"));
    prompter.answer(ui::Answer::No);
    EXPECT_EQ(letterheadAnswer(), QStringLiteral("N"));
    ASSERT_EQ(prompter.messages.size(), 2);
    const ui::Message &m = prompter.messages.first();
    EXPECT_EQ(m.text, QStringLiteral("Are you using paper with letter head?"));
    EXPECT_EQ(m.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(m.icon, ui::Icon::Question);
    EXPECT_EQ(m.defaultButton, 2) << "No is the default button";

    // Commands that ask every client do ask SRMC.
    core::g().ClientName = QStringLiteral("SRMC");
    prompter.answer(ui::Answer::Yes);
    // Passing true asks regardless of client, and the answer maps Yes to "Y".
    EXPECT_EQ(letterheadAnswer(true), QStringLiteral("Y"));
}

TEST_F(LedgerStatements, ByDateListPositionByPosition)
{
    auto &g = core::g();
    g.TIN = QStringLiteral("004-512-338-000");
    g.ContactNo = QStringLiteral("(045) 982-0011");
    // The current employee's name fills both user positions, 13 and 21.
    const QString user = statements::employeeName();
    ASSERT_FALSE(user.isEmpty());

    const QVariantList inList = byDateList(in, QStringLiteral("Y"));
    const QVariantList inExpected = {
        "260315", "", g.Address1, "PEREZ, ANTONIO CRUZ", "BONIFACIO ST. BALIBAGO ANGELES CITY, PAMPANGA 1100",
        "PERSONAL", "100299", "03/09/2026", "", "105", "1,200.00", "06:00 AM", "", user, "03/15/2026", "08:00 AM",
        QVariant::fromValue(db::Money::fromInt(12500)), "004-512-338-000", "(045) 982-0011", "DR. JOSE RIZAL", "HC", user, "Y"};
    ASSERT_EQ(inList.size(), 23);
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(inList[i], inExpected[i]) << "in-patient position " << i;

    const QVariantList outList = byDateList(out, QStringLiteral("N"));
    ASSERT_EQ(outList.size(), 23);
    EXPECT_EQ(outList[0].toString(), QStringLiteral("260402B"));
    EXPECT_EQ(outList[9].toString(), QString()) << "room";
    EXPECT_EQ(outList[10].toString(), QString()) << "room rate";
    // The single space comes from the fake's out-patient constructor and is passed through
    // untrimmed.
    EXPECT_EQ(outList[20].toString(), QStringLiteral(" ")) << "class";
    EXPECT_EQ(outList[22].toString(), QStringLiteral("N"));
    // Every position but the credit limit goes as text.
    for (int i = 0; i < 23; ++i)
        if (i != 16) {
            EXPECT_EQ(outList[i].typeId(), QMetaType::QString) << i;
        }
}

TEST_F(LedgerStatements, CreditLimitPosition)
{
    struct Case {
        ScreenKind screen;
        const char *remark;
        const char *creditBox;
        const char *expected;
    };
    // The remark is trimmed and compared to "open" without case, and a match gives 999 regardless
    // of the box. "OPEN ACCOUNT" does not match, so the box is used. Otherwise the box is parsed
    // with thousands separators allowed, and unparsable or empty text gives 0, e.g. "1,500.50"
    // becomes 1500.5. The out-patient screen ignores the remark.
    const Case cases[] = {
        {ScreenKind::InPatient, " open ", "12500.00", "999"},
        {ScreenKind::InPatient, "Open", "abc", "999"},
        {ScreenKind::InPatient, "OPEN ACCOUNT", "12500.00", "12500"},
        {ScreenKind::InPatient, "", "1,500.50", "1500.5"},
        {ScreenKind::InPatient, "", "abc", "0"},
        {ScreenKind::InPatient, "", "", "0"},
        {ScreenKind::OutPatient, "OPEN", "250.00", "250"},
    };
    for (const Case &c : cases) {
        FakeStatementSource s(c.screen);
        s.remark = QString::fromUtf8(c.remark);
        s.creditLimit = QString::fromUtf8(c.creditBox);
        // Money, never a double: the report prints it to the centavo.
        const QVariant expected = QVariant::fromValue(db::Money::parse(QString::fromLatin1(c.expected)).value());
        // The three lists share position 16 for the credit limit.
        for (const QVariantList &list : {byDateList(s, "N"), byDepartmentList(s, "N"), byUserList(s, "N")}) {
            EXPECT_EQ(list[16].metaType(), QMetaType::fromType<db::Money>()) << c.remark << " / " << c.creditBox;
            EXPECT_EQ(list[16], expected) << c.remark << " / " << c.creditBox;
        }
        // In the period list the two dates occupy positions 16 and 17, which moves the credit
        // limit to 18.
        EXPECT_EQ(specificPeriodList(s, "N")[18], expected) << c.remark << " / " << c.creditBox;
    }
}

TEST_F(LedgerStatements, ListVariants)
{
    in.startDate = QStringLiteral("03/10/2026");
    in.endDate = QStringLiteral("03/12/2026");
    const QVariantList date = byDateList(in, "Y");

    const QVariantList dept = byDepartmentList(in, "Y");
    ASSERT_EQ(dept.size(), 22);
    // The department list is the by-date list's first 21 values with the letterhead answer
    // appended. The by-user list is identical to it.
    EXPECT_EQ(dept.mid(0, 21), date.mid(0, 21));
    EXPECT_EQ(dept[21], QVariant("Y")) << "the letterhead in place of the second user's name";
    EXPECT_EQ(byUserList(in, "Y"), dept);

    const QVariantList period = specificPeriodList(in, "Y");
    ASSERT_EQ(period.size(), 24);
    EXPECT_EQ(period.mid(0, 16), date.mid(0, 16));
    // The period list keeps the first 16 by-date values, inserts start and end dates, and then
    // resumes with by-date positions 16 to 20 and the letterhead: 16 + 2 + 5 + 1 = 24.
    const QVariantList periodTail = {"03/10/2026", "03/12/2026", date[16], date[17], date[18], date[19], date[20], "Y"};
    EXPECT_EQ(period.mid(16), periodTail);

    // The billing letter takes only the first 14 by-date values.
    EXPECT_EQ(billingLetterList(in), date.mid(0, 14));

    const QVariantList hmo = detailedHMOList(in);
    const QVariantList hmoExpected = {in.idNum,   core::g().Address1, in.patientName, in.patientAddress, in.accountNum,
                                      in.accountName, in.hospNum, in.admDate, in.dcrDate, in.room, in.admTime,
                                      in.dcrTime, employeeName(), in.age, core::g().TIN, core::g().ContactNo};
    EXPECT_EQ(hmo, hmoExpected);
}

TEST_F(LedgerStatements, SubreportsPerStatementAndClient)
{
    struct Case {
        const char *client;
        QStringList byDepartment;
    };
    // The full set of three subreports goes only to two client codes, matched case-sensitively.
    // Every other client gets only AmountDue.
    const Case cases[] = {
        {"VELK", {"HospitalBill", "MedicalFee", "AmountDue"}},
        {"QAV", {"HospitalBill", "MedicalFee", "AmountDue"}},
        {"SRMC", {"AmountDue"}},
        {"velk", {"AmountDue"}},
        {"TNV", {"AmountDue"}},
    };
    for (StatementCommands *commands : {&inCommands, &outCommands}) {
        for (const Case &c : cases) {
            core::g().ClientName = QString::fromUtf8(c.client);
            commands->PrintLedgerByDepartment("N");
            EXPECT_EQ(recorded.subreportNames(), c.byDepartment) << c.client;
            for (const auto &sub : recorded.last().subreports)
                EXPECT_EQ(sub.values, QVariantList{commands->source().IDNum()});
        }
        commands->PrintLedgerByDate("N");
        EXPECT_EQ(recorded.subreportNames(), (QStringList{"HospitalBill", "MedicalFee", "ReportFooter"}));
        commands->PrintLedgerByUser("N");
        EXPECT_TRUE(recorded.subreportNames().isEmpty());
        commands->PrintDetailedHMO();
        EXPECT_TRUE(recorded.subreportNames().isEmpty());
    }
    inCommands.PrintBillingLetter();
    EXPECT_EQ(recorded.subreportNames(), (QStringList{"HospitalBill", "MedicalFee"}));
}

TEST_F(LedgerStatements, DirectPrintFlagOnlyForByDateAndByDepartment)
{
    struct Case {
        StatementCommands *commands;
        std::function<void()> print;
        const char *caption;
        bool groupTree;
        bool followsFlag;
    };
    const QList<Case> cases = {
        {&inCommands, [&] { inCommands.PrintLedgerByDate("N"); }, "Statement of Account By Date", false, true},
        {&inCommands, [&] { inCommands.PrintLedgerByDepartment("N"); }, "Statement of Account By Department", true, true},
        {&inCommands, [&] { inCommands.PrintLedgerByUser("N"); }, "Statement of Account By Encoder", false, false},
        {&inCommands, [&] { inCommands.PrintBillingLetter(); }, "Summarized Statement Of Accounts", false, false},
        {&inCommands, [&] { inCommands.PrintDetailedHMO(); }, "HMO Statement Of Accounts", false, false},
        {&outCommands, [&] { outCommands.PrintLedgerByDate("N"); }, "Statement of Account", false, true},
        {&outCommands, [&] { outCommands.PrintLedgerByDepartment("N"); }, "Statement of Account", false, true},
        {&outCommands, [&] { outCommands.PrintLedgerByUser("N"); }, "Statement of Account", false, false},
        {&outCommands, [&] { outCommands.PrintDetailedHMO(); }, "HMO Statement Of Accounts", false, false},
    };
    for (bool flag : {true, false}) {
        // Both flags are set at the start of each pass. By-date leaves the flag set, otherwise the
        // by-department case right after it would fail in the true pass.
        in.directPrint = out.directPrint = flag;
        for (const Case &c : cases) {
            c.print();
            ASSERT_EQ(recorded.last().shown.size(), 1) << c.caption;
            const auto &shown = recorded.last().shown.first();
            EXPECT_EQ(shown.caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(shown.groupTree, c.groupTree) << c.caption;
            // Only by-date and by-department honour the flag. Every other statement always opens
            // the modal viewer.
            EXPECT_EQ(shown.directPrint, c.followsFlag && flag) << c.caption;
            EXPECT_TRUE(shown.modal) << c.caption;
        }
    }
}

TEST_F(LedgerStatements, SpecificPeriodAsksForTheDatesAndACancelPrintsNothing)
{
    prompter.onDialog([](QDialog &d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmReportDateEntry"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOptions(1)"))->click();
        return d.result();
    });
    inCommands.PrintLedgerSpecificPeriod("N");
    EXPECT_TRUE(recorded.opened.isEmpty());
    // A cancelled date dialog writes no dates back to the source.
    EXPECT_TRUE(in.startDate.isEmpty());

    prompter.onDialog([](QDialog &d) {
        d.findChild<QDateEdit *>(QStringLiteral("dtStartDate"))->setDate(QDate(2026, 3, 10));
        d.findChild<QDateEdit *>(QStringLiteral("dtEndDate"))->setDate(QDate(2026, 3, 12));
        d.findChild<QPushButton *>(QStringLiteral("cmdOptions(0)"))->click();
        return d.result();
    });
    inCommands.PrintLedgerSpecificPeriod("Y");
    // The accepted dates are stored on the source as month/day/year text and also passed at
    // positions 16 and 17.
    EXPECT_EQ(in.startDate, QStringLiteral("03/10/2026"));
    EXPECT_EQ(in.endDate, QStringLiteral("03/12/2026"));
    ASSERT_EQ(recorded.opened.size(), 1);
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("StatementOfAccountPatientsLedgerByDept_SDate.rpt"));
    EXPECT_EQ(recorded.last().values[16], QVariant("03/10/2026"));
    EXPECT_EQ(recorded.last().values[17], QVariant("03/12/2026"));
    EXPECT_EQ(recorded.last().values[23], QVariant("Y"));
}

TEST_F(LedgerStatements, AMissingReportFileShowsTheErrorAndKeepsTheScreen)
{
    QWidget screen;
    screen.show();
    recorded.missing << QStringLiteral("StatementOfAccountPatientsLedgerByDate.rpt");
    // run returns false when the wrapped print fails, after showing the error.
    EXPECT_FALSE(inCommands.run([&] { inCommands.PrintLedgerByDate("N"); }));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.first().title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("StatementOfAccountPatientsLedgerByDate.rpt")));
    EXPECT_FALSE(QApplication::overrideCursor());
    // The calling window stays open after a failed print, and no wait cursor is left active.
    EXPECT_TRUE(screen.isVisible());

    // The same through the report engine, with a report folder that lacks the file.
    QTemporaryDir empty;
    core::g().ReportsPath = empty.path();
    StatementCommands engine(in);
    EXPECT_FALSE(engine.run([&] { engine.PrintLedgerByUser("N"); }));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("SOA_byUser.rpt"))) << prompter.lastText().toStdString();
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(screen.isVisible());
}

TEST_F(LedgerStatements, EveryLedgerStatementOpensInTheModalViewer)
{
    StatementCommands engine(in);
    in.startDate = QStringLiteral("03/09/2026");
    in.endDate = QStringLiteral("03/15/2026");
    const QList<std::pair<QString, std::function<void()>>> cases = {
        {"Summarized Statement Of Accounts", [&] { engine.PrintBillingLetter(); }},
        {"Statement of Account By Date", [&] { engine.PrintLedgerByDate("N"); }},
        {"Statement of Account By Department", [&] { engine.PrintLedgerByDepartment("N"); }},
        {"Statement of Account By Encoder", [&] { engine.PrintLedgerByUser("N"); }},
        {"HMO Statement Of Accounts", [&] { engine.PrintDetailedHMO(); }},
    };
    for (const auto &[caption, print] : cases) {
        // A fresh viewer handler is queued for each case because each print opens one viewer.
        prompter.onDialog(recordViewer());
        EXPECT_TRUE(engine.run(print)) << caption.toStdString() << ": " << prompter.lastText().toStdString();
        ASSERT_FALSE(viewerCaptions.isEmpty());
        EXPECT_EQ(viewerCaptions.last(), caption);
    }
    // The date dialog is accepted with whatever dates it starts with, and the viewer handler
    // queued next answers the viewer that follows.
    prompter.onDialog([](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdOptions(0)"))->click();
        return d.result();
    });
    prompter.onDialog(recordViewer());
    EXPECT_TRUE(engine.run([&] { engine.PrintLedgerSpecificPeriod("N"); })) << prompter.lastText().toStdString();
    EXPECT_EQ(viewerCaptions.last(), QStringLiteral("Statement of Account By Department - Specific Date"));
}

TEST_F(LedgerStatements, ByDateOfADemoAdmissionPrintsItsLinesFooterAndBalance)
{
    StatementCommands engine(in);
    // With the flag set the by-date statement skips the viewer, and directPrints() returns the
    // printed output as text.
    in.directPrint = true;
    ASSERT_TRUE(engine.run([&] { engine.PrintLedgerByDate("N"); })) << prompter.lastText().toStdString();
    ASSERT_EQ(directPrints().size(), 1);
    const QString pdf = directPrints().first();
    for (const char *expected : {"ROOM AND BOARD", "OMEPRAZOLE 40MG VIAL", "PHILHEALTH BENEFIT", "PROFESSIONAL FEE",
                                 "PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER.", "THANK YOU FOR CHOOSING SRMC.",
                                 "PEREZ, ANTONIO CRUZ", "ST. RAPHAEL MEDICAL CENTER", "03/09/2026"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected;

    // The expected balance is read from the database view and formatted the same way the report
    // shows amounts.
    const db::Money balance = db::Money::fromVariant(scalar(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = '260315'")));
    const QString due = QStringLiteral("BALANCE DUE: ") + core::regionalAmount(balance);
    EXPECT_TRUE(pdf.contains(due)) << due.toStdString() << "\n" << pdf.toStdString();
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);

    // On paper with its own letter head the hospital's name is left off.
    ASSERT_TRUE(engine.run([&] { engine.PrintLedgerByDate("Y"); }));
    ASSERT_EQ(directPrints().size(), 2);
    EXPECT_FALSE(directPrints().last().contains(QStringLiteral("ST. RAPHAEL MEDICAL CENTER")));
    EXPECT_TRUE(directPrints().last().contains(QStringLiteral("ROOM AND BOARD")));
}

} // namespace
