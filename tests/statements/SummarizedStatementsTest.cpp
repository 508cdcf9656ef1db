/*
 * Tests the summarized statement-of-account printers of StatementCommands against a fixture that
 * records each report opened (its file, parameter values, subreports and how it was shown) and
 * logs the database statements run. Each test sets the client name and HMO flags in the global
 * settings, then calls a printer or menu handler on the in-patient or out-patient commands object.
 * It checks the preparing stored-procedure call, the report file chosen and the parameter list
 * position by position. Other tests run the preparing procedures directly and compare the prepared
 * rows with the ledger views. The log and the recordings keep growing, so tests clear the log
 * before any call whose statements they count and read only the last recorded report.
 */
#include "StatementsFixture.h"
#include "core/Rights.h"

#include "accounts/RefundVoucherStore.h"

#include "core/Globals.h"
#include "core/Numbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Money.h"
#include "platform/db/Statement.h"
#include "statements/StatementConventions.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>

using namespace statements;
using statements_test::StatementsFixture;
using statements_test::fileName;

namespace {

// Two commands objects, one per screen, write to the same recorder, so recorded.last() is
// whichever of them printed most recently.
class SummarizedStatements : public StatementsFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the fields set below overwrite its defaults rather than
        // being overwritten by them.
        StatementsFixture::SetUp();
        // Admission 260320: an HMO account, a discharge notice billed up to a set hour.
        in.idNum = QStringLiteral("260320");
        in.hospNum = QStringLiteral("100334");
        in.accountNum = QStringLiteral("H0004");
        in.accountName = QStringLiteral("PHILCARE (PHILHEALTHCARE, INC.)");
        in.roomRate = QStringLiteral("2500");
        // The padding is on purpose: the "in columns" case expects position 32 to hold the trimmed
        // number.
        in.controlNum = QStringLiteral(" IPD202603000006 ");
        out.doctor2 = QStringLiteral("DR. B");
        out.doctor3 = QStringLiteral("DR. C");
        // With HMO columns on, the columns printers open SOA_Summarized_Columns.rpt;
        // PhicPackageThenTabularFormat turns this off to reach the NoHMO file and procedure.
        core::g().isHMOTabular = true;
        // Without this the statement log stays empty and calls() finds nothing.
        session.connection().setStatementLog(true);
    }
    // The preparing calls and notice queries run so far.
    QStringList calls()
    {
        // Keeps log order, so first() is the first preparing, notice or second-HMO statement since
        // the last clearCalls().
        QStringList out;
        for (const QString &s : session.connection().statementLog())
            if (s.contains(QLatin1String("sp_PARS_LoadSOA")) || s.contains(QLatin1String("tbNurseDischargeNotice"))
                || s.contains(QLatin1String("Billing_GetHMO2")))
                out << s;
        return out;
    }
    // The log otherwise holds every statement since SetUp, which would skew the counts and first()
    // checks.
    void clearCalls() { session.connection().clearStatementLog(); }

    // These are built before SetUp runs, yet the tests rely on them seeing later changes to in and
    // out, such as a new idNum.
    StatementCommands inCommands{in, recorded};
    StatementCommands outCommands{out, recorded};
};

TEST_F(SummarizedStatements, PreparingCallFileAndListPerPrinterScreenAndClient)
{
    using Printer = void (StatementCommands::*)();
    // length is the expected parameter count; positions pairs an index with its expected value and
    // type; noticeQuery says whether a discharge-notice query follows the preparing call.
    struct Case {
        const char *name;
        bool outPatient;
        const char *client;
        Printer print;
        QString call;
        const char *file;
        int length;
        QList<std::pair<int, QVariant>> positions;
        bool noticeQuery;
    };
    // Arguments are admission number, second-HMO account (empty here), a flag and the user.
    // Package printers append ,'Y'. Block printers call the _Ver2 procedure.
    const QString inCall = QStringLiteral("BILLING..sp_PARS_LoadSOA '260320','','N','E1002'");
    const QString outCall = QStringLiteral("BILLING..sp_PARS_LoadSOA '260402B','','N','E1002'");
    const QString ver2In = QStringLiteral("BILLING..sp_PARS_LoadSOA_Ver2 '260320','','N','E1002'");
    const QString ver2Out = QStringLiteral("BILLING..sp_PARS_LoadSOA_Ver2 '260402B','','N','E1002'");
    // The bill-up-to time of this admission's notice, in the text form core::generalDate gives;
    // the column cases that query the notice expect it at position 25.
    const QVariant notice = core::generalDate(QDateTime(QDate(2026, 3, 15), QTime(6, 0)));
    // Trimmed so that an empty billing time leaves no trailing space; the out-patient block case
    // expects this at position 24.
    const QVariant OutBilled = (out.billingDate + QLatin1Char(' ') + out.billingTime).trimmed();
    // Worked row: "in columns" expects 33 values, two logged statements (the call, then the notice
    // query), a qint16 zero at 13 and the money 91.67 at 26.
    const QList<Case> cases = {
        {"in columns", false, "SRMC", &StatementCommands::PrintSOAColumns, inCall, "SOA_Summarized_Columns.rpt", 33,
         {{13, QVariant::fromValue<qint16>(0)}, {15, "H0004"}, {17, "N"}, {19, ""}, {21, "E1002"}, {25, notice},
          {26, QVariant::fromValue(db::Money::parse(QStringLiteral("91.67")).value())}, {27, "N"}, {31, "2,500.00"}, {32, "IPD202603000006"}}, true},
        {"in columns JOR", false, "JOR", &StatementCommands::PrintSOAColumns, inCall, "SOA_Summarized_Columns.rpt", 26,
         {{24, "HC"}, {25, "OBSTETRICS"}}, false},
        {"in package ZANTIR", false, "ZANTIR", &StatementCommands::PrintSOAColumnsPackage, inCall.chopped(0) + ",'Y'",
         "SOA_Summarized_Columns.rpt", 26, {{25, "OBSTETRICS"}}, false},
        {"in package", false, "SRMC", &StatementCommands::PrintSOAColumnsPackage, inCall + ",'Y'",
         "SOA_Summarized_Columns.rpt", 28, {{25, notice}, {26, QVariant::fromValue(db::Money::parse(QStringLiteral("91.67")).value())}, {27, "N"}}, true},
        {"out columns", true, "SRMC", &StatementCommands::PrintSOAColumns, outCall, "SOA_Summarized_Columns.rpt", 33,
         {{10, ""}, {18, "DR. ANA SANTOS"}, {24, " "}, {25, ""}, {26, QVariant::fromValue<qint16>(0)}, {31, ""}}, false},
        {"out columns JOR", true, "JOR", &StatementCommands::PrintSOAColumns, outCall, "SOA_Summarized_Columns.rpt", 26,
         {{25, "EMERGENCY"}}, false},
        {"in block", false, "SRMC", &StatementCommands::PrintSOABlock, ver2In, "SOA_Summarized_Block.rpt", 25,
         {{15, "27"}, {22, "OBSTETRICS"}, {23, "A"}, {24, "03/15/2026 08:00 AM"}}, false},
        {"in block package", false, "SRMC", &StatementCommands::PrintSOABlockPackage, ver2In + ",'Y'",
         "SOA_Summarized_Block.rpt", 23, {{22, "OBSTETRICS"}}, false},
        {"out block", true, "SRMC", &StatementCommands::PrintSOABlock, ver2Out, "SOA_Summarized_Block.rpt", 25,
         {{23, "A"}, {24, OutBilled}}, false},
        {"out block package", true, "SRMC", &StatementCommands::PrintSOABlockPackage, ver2Out + ",'Y'",
         "SOA_Summarized_Block.rpt", 24, {{23, "A"}}, false},
        {"in block NEKLI", false, "NEKLI", &StatementCommands::PrintSOABlock, ver2In, "SOA_Summarized_Block.rpt", 26,
         {{23, "BILLING CLERK"}, {24, ""}, {25, ""}}, false},
        {"in block package NEKLI", false, "NEKLI", &StatementCommands::PrintSOABlockPackage, ver2In + ",'Y'",
         "SOA_Summarized_Block.rpt", 26, {{23, "BILLING CLERK"}, {24, ""}, {25, ""}}, false},
        {"out block NEKLI", true, "NEKLI", &StatementCommands::PrintSOABlock, ver2Out, "SOA_Summarized_Block.rpt", 26,
         {{23, "BILLING CLERK"}, {24, "DR. B"}, {25, "DR. C"}}, false},
    };
    // The client is set before printing because the file, the parameter count and several
    // positions change per client.
    for (const Case &c : cases) {
        core::g().ClientName = QString::fromUtf8(c.client);
        clearCalls();
        StatementCommands &commands = c.outPatient ? outCommands : inCommands;
        (commands.*c.print)();
        const QStringList run = calls();
        // Asserted so that run.first() below never reads an empty list.
        ASSERT_FALSE(run.isEmpty()) << c.name;
        EXPECT_EQ(run.first(), c.call) << c.name;
        // On failure the joined statements show what actually ran.
        EXPECT_EQ(run.size(), c.noticeQuery ? 2 : 1) << c.name << ": " << run.join(" | ").toStdString();
        EXPECT_EQ(fileName(recorded.last().file), QString::fromUtf8(c.file)) << c.name;
        // The source must report the same file the recorder saw opened.
        EXPECT_EQ(commands.source().ReportFile(), recorded.last().file) << c.name;
        const QVariantList &list = recorded.last().values;
        // Asserted because the positions below index the list directly.
        ASSERT_EQ(list.size(), c.length) << c.name;
        // Position 0 holds the source's admission number in every case.
        EXPECT_EQ(list[0], QVariant(commands.source().IDNum()));
        for (const auto &[pos, value] : c.positions) {
            EXPECT_EQ(list[pos], value) << c.name << " position " << pos;
            // The type is compared too, so a position holding the right value with a different
            // type still fails, such as the qint16 zero at position 13.
            EXPECT_EQ(list[pos].typeId(), value.typeId()) << c.name << " position " << pos;
        }
        // Each print shows its report exactly once, modal and not sent straight to the printer.
        ASSERT_EQ(recorded.last().shown.size(), 1);
        const auto &shown = recorded.last().shown.first();
        EXPECT_EQ(shown.caption, QStringLiteral("Summarized Statement Of Accounts"));
        EXPECT_FALSE(shown.directPrint);
        EXPECT_FALSE(shown.groupTree);
        EXPECT_TRUE(shown.modal);
    }
    // The in-patient printers looked the package up from the admission-number box.
    EXPECT_FALSE(in.packageLookups.isEmpty());
    // The out-patient printers never look the package up.
    EXPECT_TRUE(out.packageLookups.isEmpty());
}

// The statement remark joins the trimmed remark and the package name by client. The in-patient
// columns form carries it at position 20; the out-patient block form carries it at position 18.
TEST_F(SummarizedStatements, StatementRemark)
{
    struct Case {
        const char *client;
        const char *remark;
        const char *package;
        const char *expectedIn;
        const char *expectedOut;
    };
    // Worked row: the last one gives the in-patient "FOR APPROVAL; NSD PACKAGE" but the
    // out-patient only the package, since the out-patient remark is dropped in every row.
    const Case cases[] = {
        {"SRMC", "  FOR HMO APPROVAL ", "NSD PACKAGE", "FOR HMO APPROVAL", ""},
        {"JOR", "", "NSD PACKAGE", "NSD PACKAGE", "NSD PACKAGE"},
        {"JOR", " FOR APPROVAL ", "", "FOR APPROVAL", ""},
        {"ZANTIR", " FOR APPROVAL ", "NSD PACKAGE", "FOR APPROVAL; NSD PACKAGE", "NSD PACKAGE"},
    };
    for (const Case &c : cases) {
        core::g().ClientName = QString::fromUtf8(c.client);
        // Both screens get the same remark. The package comes from packageOfAdmission on the
        // in-patient source and from packageName on the out-patient one.
        in.remark = out.remark = QString::fromUtf8(c.remark);
        in.packageOfAdmission = QString::fromUtf8(c.package);
        out.packageName = QString::fromUtf8(c.package);
        inCommands.PrintSOAColumns();
        EXPECT_EQ(in.statementRemark, QString::fromUtf8(c.expectedIn)) << c.client << c.remark;
        EXPECT_EQ(recorded.last().values[20], QVariant(QString::fromUtf8(c.expectedIn)));
        outCommands.PrintSOABlock();
        EXPECT_EQ(out.statementRemark, QString::fromUtf8(c.expectedOut)) << c.client << c.remark;
        EXPECT_EQ(recorded.last().values[18], QVariant(QString::fromUtf8(c.expectedOut)));
    }
}

// Notes the number of statements run when each message box shows.
class OrderingPrompter : public testing_support::ScriptedPrompter {
public:
    // Records the statement-log size each time a box shows, then answers as scripted.
    explicit OrderingPrompter(db::Connection &c) : m_connection(c) {}
    ui::Answer message(const ui::Message &m) override
    {
        // Because the test clears the log first, this size is the number of statements run before
        // the question; 0 means it was asked before any ran.
        statementsBefore << m_connection.statementLog().size();
        return ScriptedPrompter::message(m);
    }
    QList<qsizetype> statementsBefore;

private:
    db::Connection &m_connection;
};

TEST_F(SummarizedStatements, LetterheadQuestion)
{
    OrderingPrompter asked(session.connection());
    core::g().ClientName = QStringLiteral("TNV");

    clearCalls();
    // The scripted answer shows up as position 27: Yes gives "Y", No gives "N".
    asked.answer(ui::Answer::Yes);
    inCommands.PrintSOAColumns();
    ASSERT_EQ(asked.messages.size(), 1);
    EXPECT_EQ(asked.statementsBefore.last(), 0) << "in-patient: asked before the preparing call";
    EXPECT_EQ(recorded.last().values[27], QVariant("Y"));

    clearCalls();
    asked.answer(ui::Answer::No);
    outCommands.PrintSOAColumnsPackage();
    ASSERT_EQ(asked.messages.size(), 2);
    // At least 1, because the log was cleared just before and the out-patient printer prepares
    // first.
    EXPECT_GE(asked.statementsBefore.last(), 1) << "out-patient: asked after the preparing call";
    EXPECT_EQ(recorded.last().values[27], QVariant("N"));

    // The block and second-HMO printers never ask.
    inCommands.PrintSOABlock();
    outCommands.PrintSOABlockPackage();
    // This admission has a second HMO, so PrintSOAHMO2 prints here; for 260320 it prints nothing,
    // as SecondHmo shows.
    in.idNum = QStringLiteral("260332");
    inCommands.PrintSOAHMO2();
    EXPECT_EQ(asked.messages.size(), 2);
    EXPECT_EQ(recorded.last().values[27], QVariant("N"));

    // The plain form asks every client.
    core::g().ClientName = QStringLiteral("SRMC");
    asked.answer(ui::Answer::Yes);
    inCommands.PrintSOASummarized();
    ASSERT_EQ(asked.messages.size(), 3);
    EXPECT_EQ(asked.messages.last().text, QStringLiteral("Are you using paper with letter head?"));
    // The plain form takes just four values: admission number, the answer, the employee name and a
    // fixed "Y".
    EXPECT_EQ(recorded.last().values, (QVariantList{"260332", "Y", employeeName(), "Y"}));
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized.rpt"));
    EXPECT_EQ(recorded.last().shown.first().caption, QStringLiteral("Patient's Statement of Account"));
    EXPECT_TRUE(recorded.last().subreports.isEmpty());
}

// The columns printers add a partition subreport only for one client. The block printers always
// attach four subreports.
TEST_F(SummarizedStatements, SubreportsPerPrinterAndClient)
{
    // The first two block subreports take the same arguments as the preparing call: admission,
    // account, flag, user.
    const QVariantList four = {"260320", "H0004", "N", "E1002"};
    for (const char *client : {"QAV", "SRMC"}) {
        core::g().ClientName = QString::fromUtf8(client);
        // Read back from the global settings so the expectations follow the client actually set.
        const bool qav = core::g().ClientName == QLatin1String("QAV");
        inCommands.PrintSOAColumns();
        EXPECT_EQ(recorded.subreportNames(), qav ? QStringList({"PartitionCharges", "ReportFooter"}) : QStringList({"ReportFooter"}));
        for (const auto &sub : recorded.last().subreports)
            EXPECT_EQ(sub.values, QVariantList{"260320"});
        outCommands.PrintSOAColumnsPackage();
        EXPECT_EQ(recorded.subreportNames().first(), qav ? QStringLiteral("PartitionCharges") : QStringLiteral("ReportFooter"));
        inCommands.PrintSOABlock();
        EXPECT_EQ(recorded.subreportNames(), (QStringList{"HospitalBill", "MedicalFee", "AmountDue", "ReportFooter"}));
        EXPECT_EQ(recorded.last().subreports[0].values, four);
        EXPECT_EQ(recorded.last().subreports[1].values, four);
        EXPECT_EQ(recorded.last().subreports[2].values, QVariantList{"260320"});
        EXPECT_EQ(recorded.last().subreports[3].values, QVariantList{"260320"});
    }
}

// The PhilHealth-package menu prints once and then clears the flag, so the next tabular print gets
// the ordinary columns file.
TEST_F(SummarizedStatements, PhicPackageThenTabularFormat)
{
    inCommands.mnuPHICPackage_Click();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns_PHICPackage.rpt"));
    EXPECT_FALSE(core::g().PHICPackageSOA);
    inCommands.mnuSOASummary1_Click();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns.rpt"));
    // The out-patient screen has no PhilHealth-package form.
    core::g().PHICPackageSOA = true;
    outCommands.mnuSOASummary1_Click();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns.rpt"));

    // Without HMO columns the flag is neither read nor cleared.
    core::g().isHMOTabular = false;
    clearCalls();
    inCommands.mnuPHICPackage_Click();
    EXPECT_TRUE(core::g().PHICPackageSOA);
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns_NoHMO.rpt"));
    // first() is safe here because clearCalls() ran just before and the printer prepares.
    EXPECT_EQ(calls().first(), QStringLiteral("BILLING..sp_PARS_LoadSOA_NoHMO '260320','','N','E1002'"));
    // The package form still prepares with HMO shares and prints the HMO columns.
    inCommands.mnuSOAPackage1_Click();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns.rpt"));
    inCommands.mnuSOAPackage2_Click();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Block.rpt"));
    inCommands.mnuSOASummary2_Click();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Block.rpt"));
    // None of these menu prints asked the fixture's prompter anything.
    EXPECT_TRUE(prompter.messages.isEmpty());
}

// The second-HMO printer first looks up the second account and prints only when one exists.
// Without HMO columns it keeps the columns file and prepares without the second account.
TEST_F(SummarizedStatements, SecondHmo)
{
    // 260320 has no second HMO: nothing is prepared or shown, and nothing is said.
    clearCalls();
    inCommands.PrintSOAHMO2();
    EXPECT_TRUE(recorded.opened.isEmpty());
    // The only logged statement is the second-HMO lookup; no preparing call follows it.
    EXPECT_EQ(calls().size(), 1);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // 260332 carries INTELLICARE as its second HMO.
    for (StatementCommands *commands : {&inCommands, &outCommands}) {
        // The fixture's sources are FakeStatementSource, which is what makes this cast valid.
        FakeStatementSource &s = static_cast<FakeStatementSource &>(commands->source());
        s.idNum = QStringLiteral("260332");
        // The admission-number box is cleared so that only idNum carries the admission.
        s.idNumBox = QString();
        s.remark = QStringLiteral(" SECOND HMO ");
        clearCalls();
        core::g().ClientName = QStringLiteral("TNV");
        commands->PrintSOAHMO2();
        // The second logged statement follows the lookup; value() gives an empty string rather
        // than failing when it is missing.
        EXPECT_EQ(calls().value(1), QStringLiteral("BILLING..sp_PARS_LoadSOA '260332','H0002','N','E1002'"));
        EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns_HMO2.rpt"));
        const QVariantList &list = recorded.last().values;
        ASSERT_EQ(list.size(), 33);
        // The second account replaces the first at positions 4 and 15, and its name is at 5.
        EXPECT_EQ(list[4], QVariant("H0002"));
        EXPECT_EQ(list[15], QVariant("H0002"));
        EXPECT_EQ(list[5], QVariant("INTELLICARE (ASALUS CORPORATION)"));
        EXPECT_EQ(list[27], QVariant("N"));
        // Only the in-patient statement carries the trimmed remark.
        EXPECT_EQ(list[20], QVariant(commands->isOutPatient() ? QString() : QStringLiteral("SECOND HMO")));
        EXPECT_EQ(recorded.subreportNames(), QStringList{"ReportFooter"});
        EXPECT_FALSE(s.packageLookups.isEmpty()) << "both screens look the package up again";
    }
    EXPECT_TRUE(prompter.messages.isEmpty());

    // Without HMO columns it reuses the file the columns printer has just chosen.
    core::g().ClientName = QStringLiteral("SRMC");
    core::g().isHMOTabular = false;
    clearCalls();
    inCommands.PrintSOAColumns();
    inCommands.PrintSOAHMO2();
    // Four reports in all: none from the first PrintSOAHMO2, one from each screen in the loop,
    // then the columns print and this one.
    ASSERT_EQ(recorded.opened.size(), 4);
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns_NoHMO.rpt"));
    EXPECT_EQ(recorded.last().values[4], QVariant("H0002"));
    EXPECT_EQ(recorded.last().values[15], QVariant("H0002"));
    EXPECT_EQ(recorded.last().values[5], QVariant("INTELLICARE (ASALUS CORPORATION)"));
    // Without HMO columns no preparing call passes the second account.
    for (const QString &call : calls())
        EXPECT_FALSE(call.contains(QLatin1String("'H0002'"))) << call.toStdString();
}

// A missing bill-up-to time reaches the report as empty text, never as a date.
TEST_F(SummarizedStatements, NullBillUpToReadsAsEmptyText)
{
    // 260315's discharge notice has no bill-up-to time.
    in.idNum = QStringLiteral("260315");
    inCommands.PrintSOAColumnsPackage();
    EXPECT_EQ(recorded.last().values[25], QVariant(QString()));
    // The columns printer takes the close's time for the closed bill, whenever it prints it; the
    // server's time for an open one.
    inCommands.PrintSOAColumns();
    EXPECT_EQ(recorded.last().values[25], QVariant(core::generalDate(QDateTime(QDate(2026, 3, 15), QTime(8, 0)))));
    // Both fields are set because the printers read the box as well as idNum.
    in.idNum = in.idNumBox = QStringLiteral("260304");
    inCommands.PrintSOAColumns();
    EXPECT_FALSE(recorded.last().values[25].toString().isEmpty()) << "the open bill up to the server's time";
    EXPECT_NE(recorded.last().values[25], QVariant(core::generalDate(QDateTime(QDate(2026, 3, 15), QTime(8, 0)))));
    // No notice at all: empty text and 0.
    in.idNum = in.idNumBox = QStringLiteral("260301");
    inCommands.PrintSOAColumns();
    EXPECT_EQ(recorded.last().values[25], QVariant(QString()));
    // With no notice, position 26 reads as zero money.
    EXPECT_EQ(db::Money::fromVariant(recorded.last().values[26]), db::Money());
}

// Runs the preparing procedures directly and checks the prepared rows against the ledger.
TEST_F(SummarizedStatements, PreparedRowsAreKeyedAndDueMatchesTheLedger)
{
    db::Connection &c = session.connection();
    // Counts the prepared rows for 260332 belonging to one user.
    auto rows = [&](const QString &user) {
        return scalar(QStringLiteral("select count(*) from Billing..tbBillSOAPrepared where IDNum = '260332' and UserID = '%1'")
                          .arg(user)).toInt();
    };
    c.execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg("260332").arg("").arg("N").arg("E1002"));
    const int once = rows("E1002");
    ASSERT_GT(once, 0);
    c.execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg("260332").arg("").arg("N").arg("E1002"));
    // Preparing again replaces the user's set rather than adding to it.
    EXPECT_EQ(rows("E1002"), once) << "preparing twice leaves one set";
    c.execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg("260332").arg("").arg("N").arg("E1005"));
    EXPECT_EQ(rows("E1002"), once) << "another clerk's preparation leaves these rows alone";
    EXPECT_EQ(rows("E1005"), once);

    // The stored breakdown shares divide what the bill still owes among its payers: PHILCARE's shares
    // (7,900.00) are all credited on the ledger already (8,000.00), and the bill is overpaid, so
    // INTELLICARE owes nothing of its 645.00 either: each statement's amount due is the balance.
    const db::Money balance = db::Money::fromVariant(scalar("select Balance from Billing..vwBillBalance where IDNum = '260332'"));
    // Asserted so that the later equal-balance checks are about a bill that really has HMO shares.
    ASSERT_GT(db::Money::fromVariant(scalar("select sum(PrimaryAmount + SecondaryAmount) from Billing..tbBillHMOCharges where IDNum = '260332'")),
              db::Money());
    auto due = [&](const char *account) {
        return db::Money::fromVariant(scalar(QStringLiteral("select sum(Due) from Billing..tbBillSOAPrepared where IDNum = '260332' "
                                                            "and AccountNum = '%1' and UserID = 'E1002'").arg(QLatin1String(account))));
    };
    EXPECT_EQ(due("H0004"), balance);
    // The second HMO's own statement and the statement without HMO columns come to the same bill.
    c.execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg("260332").arg("H0002").arg("N").arg("E1002"));
    // The bill is overpaid, so the balance, and with it each amount due, is negative.
    ASSERT_LT(balance, db::Money());
    EXPECT_EQ(due("H0002"), balance);
    c.execute(db::Statement("BILLING..sp_PARS_LoadSOA_NoHMO ?,?,?,?").arg("260332").arg("").arg("N").arg("E1002"));
    EXPECT_EQ(due("H0004"), balance);

    // The package form shows the lines of the package deal as one line, at their ledger amount.
    c.execute(db::Statement("update Billing..tbBillDailyBill set PackageMarker = 'PK', PackageID = 'PKG001' "
                            "where IDNum = '260306' and RevenueID in ('LB', 'PH')"));
    // The fifth argument asks for the package form.
    c.execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?,?").arg("260306").arg("").arg("N").arg("E1002").arg("Y"));
    EXPECT_EQ(scalar("select Description from Billing..tbBillSOAPrepared where IDNum = '260306' and Kind = 'K'").toString(),
              QStringLiteral("PACKAGE: NORMAL SPONTANEOUS DELIVERY PACKAGE"));
    // The lines marked into the package come out as one line with a gross of 4,610.00.
    EXPECT_EQ(db::Money::fromVariant(scalar("select Gross from Billing..tbBillSOAPrepared where IDNum = '260306' and Kind = 'K'")),
              db::Money::fromInt(4610));
    // The marked laboratory and pharmacy lines no longer appear on their own.
    EXPECT_EQ(scalar("select count(*) from Billing..tbBillSOAPrepared where IDNum = '260306' and RevenueID in ('LB', 'PH')").toInt(), 0);
    EXPECT_EQ(db::Money::fromVariant(scalar("select sum(Due) from Billing..tbBillSOAPrepared where IDNum = '260306'")),
              db::Money::fromVariant(scalar("select Balance from Billing..vwBillBalance where IDNum = '260306'")));
    // The estimate flag shows the stored estimate in place of the ledger's PhilHealth credits, each
    // category within what the ledger holds of it now: the saved 1,200.00 of x-ray, laboratory and
    // others prints as the 750.00 charged.
    c.execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?,?,?").arg("260315").arg("").arg("N").arg("E1002").arg("N").arg("Y"));
    // The sixth argument is the estimate flag; the PhilHealth column then sums to 7,350.00.
    EXPECT_EQ(db::Money::fromVariant(scalar("select sum(PHIC) from Billing..tbBillSOAPrepared where IDNum = '260315'")).toString(2),
              QStringLiteral("7350.00"));
    // Three estimate lines are written for this admission.
    EXPECT_EQ(scalar("select count(*) from Billing..tbBillSOAPrepared where IDNum = '260315' and Description like 'PHILHEALTH (ESTIMATED)%'").toInt(), 3);
}

// A type-A refund voucher gives the overpaid patient money back: its line is no hospital charge
// (the charges are the stay's sales as the ledger classes them) but prints with the payments, taken
// off what was paid, and the amount due stays the ledger's balance.
TEST_F(SummarizedStatements, ARefundVoucherPrintsWithThePaymentsNeverAsACharge)
{
    // Issues a 100.00 type-A refund, prepares the statement, and compares the prepared columns
    // with the ledger views.
    db::Connection &c = session.connection();
    const QString id = QStringLiteral("260332");
    accounts::RefundVoucher voucher;
    voucher.IDNum = id;
    voucher.HospNum = scalar(QStringLiteral("select HospNum from Patient_Data..tbPatient where IDNum = '%1'").arg(id)).toString();
    voucher.RefundAmount = db::Money::fromInt(100);
    voucher.RefundType = QStringLiteral("A");
    voucher.Recipient = QStringLiteral("THE PATIENT");
    {
        // The voucher is issued inside this block, so the set-up write scope has ended before the
        // statement is prepared.
        const core::UngatedWrite setUp(c, core::Ungated::SetUp);
        // A non-empty result means the voucher was issued.
        ASSERT_FALSE(accounts::IssueRefundVoucher(c, voucher, QString(), QStringLiteral("E1002")).isEmpty());
    }
    auto money = [&](const QString &sql) { return db::Money::fromVariant(scalar(sql.arg(id))); };
    c.execute(db::Statement("BILLING..sp_PARS_LoadSOA ?,?,?,?").arg(id).arg("").arg("N").arg("E1002"));
    // %1 is the admission and %2 a column expression. The calls below pass "%1" back in as the
    // first argument, so money() can still fill in the admission.
    const QString prepared = QStringLiteral("select IsNull(sum(%2), 0) from Billing..tbBillSOAPrepared where IDNum = '%1' and UserID = 'E1002'");
    // Hospital ('H') and package ('K') gross equals the ledger's sales in the hospital group, so
    // the refund adds nothing to the charges.
    EXPECT_EQ(money(prepared.arg(QStringLiteral("%1"), QStringLiteral("case when Kind in ('H', 'K') then Gross else 0 end"))),
              money(QStringLiteral("select IsNull(sum(Amount), 0) from Billing..vwBillLineKinds where IDNum = '%1' and Kind = 'Sale' and Lgrp = 'H'")));
    // The refund prints under revenue RV as a payment of -100.00.
    EXPECT_EQ(money(prepared.arg(QStringLiteral("%1"), QStringLiteral("case when Kind = 'S' and RevenueID = 'RV' then Payment else 0 end"))),
              db::Money::fromInt(-100));
    EXPECT_EQ(money(prepared.arg(QStringLiteral("%1"), QStringLiteral("Due"))),
              money(QStringLiteral("select Balance from Billing..vwBillBalance where IDNum = '%1'")));
    // The statement tab's summary of the hospital part: no refund among its departments.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Billing..tbBillDailyBill where IDNum = '%1' and RevenueID = 'RV'").arg(id)).toInt(), 1);
    // The charges summary lists departments; none of its descriptions may mention the refund,
    // although the daily bill holds one RV line.
    db::Recordset summary = c.execute(db::Statement("BILLING..sp_BILLING_LoadCharges ?").arg(id));
    for (; !summary.eof(); summary.moveNext())
        EXPECT_FALSE(summary.text(QStringLiteral("Description")).contains(QStringLiteral("REFUND"))) << summary.text(QStringLiteral("Description")).toStdString();
}

// Renders both forms through the viewer and checks the printed text for the groups, the totals and
// the balance.
TEST_F(SummarizedStatements, ColumnAndBlockStatementsRenderWithGroupsAndTotals)
{
    in.idNum = in.idNumBox = QStringLiteral("260332");
    in.accountNum = QStringLiteral("H0004");
    StatementCommands engine(in);
    // Installed before each run, so every rendered statement adds its text to viewerTexts in print
    // order.
    prompter.onDialog(renderViewer());
    // run() returns false when the print fails; the prompter's last text then explains why.
    ASSERT_TRUE(engine.run([&] { engine.PrintSOAColumns(); })) << prompter.lastText().toStdString();
    prompter.onDialog(renderViewer());
    ASSERT_TRUE(engine.run([&] { engine.PrintSOABlock(); })) << prompter.lastText().toStdString();
    ASSERT_EQ(viewerTexts.size(), 2);
    const db::Money balance = db::Money::fromVariant(scalar("select Balance from Billing..vwBillBalance where IDNum = '260332'"));
    // Negative amounts print in parentheses, which is how this overpaid balance should appear.
    const QString due = core::formatNumber(balance, QStringLiteral("#,##0.00;(#,##0.00)"));
    for (const QString &text : viewerTexts) {
        for (const char *expected : {"HOSPITAL CHARGES", "ROOM AND BOARD", "LESS: PAYMENTS", "PHILCARE"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    }
    EXPECT_TRUE(viewerTexts[0].contains(QStringLiteral("TOTAL"))) << viewerTexts[0].toStdString();
    EXPECT_TRUE(viewerTexts[0].contains(QStringLiteral("TOTAL")));
    EXPECT_TRUE(viewerTexts[0].contains(due)) << due.toStdString() << "\n" << viewerTexts[0].toStdString();
    EXPECT_TRUE(viewerTexts[1].contains(QStringLiteral("Hospital Bill Due")));
    EXPECT_TRUE(viewerTexts[1].contains(QStringLiteral("PROFESSIONAL FEES")));
    EXPECT_FALSE(viewerTexts[0].contains(QStringLiteral("PARTITION OF CHARGES"))) << "only client QAV gets the split";

    // Client QAV: the split of 260315 over the patient and a company follows the statement, as the
    // ledger has it: the company's 5,000.00 and its adjustment, the patient the rest of 11,530.71.
    core::g().ClientName = QStringLiteral("QAV");
    in.idNum = in.idNumBox = QStringLiteral("260315");
    // No account is set, so the split follows the ledger alone.
    in.accountNum = QString();
    prompter.onDialog(renderViewer());
    ASSERT_TRUE(engine.run([&] { engine.PrintSOAColumns(); })) << prompter.lastText().toStdString();
    ASSERT_EQ(viewerTexts.size(), 3);
    EXPECT_TRUE(viewerTexts[2].contains(QStringLiteral("PARTITION OF CHARGES")));
    // Worked sum: 6,500.00 for the company plus 5,030.71 for the patient gives the 11,530.71
    // total.
    EXPECT_TRUE(viewerTexts[2].contains(QStringLiteral("6,500.00"))) << viewerTexts[2].toStdString();
    EXPECT_TRUE(viewerTexts[2].contains(QStringLiteral("5,030.71")));
    EXPECT_TRUE(viewerTexts[2].contains(QStringLiteral("11,530.71")));
}

// connect() finds the menus by object name, wires the actions they have, and appends the missing
// ones in a fixed order.
TEST_F(SummarizedStatements, MenuItemsAreWiredByNameAndMissingOnesAdded)
{
    QWidget screen;
    auto *options = new QMenu(&screen);
    options->setObjectName(QStringLiteral("mnuSOAOptions"));
    QAction *tabular = options->addAction(QStringLiteral("Tabular Format"));
    tabular->setObjectName(QStringLiteral("mnuSOASummary1"));
    auto *package = new QMenu(&screen);
    package->setObjectName(QStringLiteral("mnuSOAPackageHead"));
    // The existing Tabular Format action keeps first place; the rest are added after it.
    inCommands.connect(&screen);

    QStringList names;
    for (QAction *a : options->actions())
        names << a->objectName();
    EXPECT_EQ(names, (QStringList{"mnuSOASummary1", "mnuSOASummary2", "mnuSOASummary3", "mnuPHICPackage",
                                   "mnuPrimaryAccount", "mnuCompany1", "mnuCompany2", "mnuCompany3", "mnuCompany4",
                                   "mnuCompany5", "mnuEstimatedPHIC", "mnuPHICSummary", "mnuSOAPackage", "mnuPackageDealBreakdown"}));
    names.clear();
    for (QAction *a : package->actions())
        names << a->objectName() + QLatin1Char('=') + a->text();
    // The package head menu gets both format entries, with their captions.
    EXPECT_EQ(names, (QStringList{"mnuSOAPackage1=Format 1", "mnuSOAPackage2=Format 2"}));

    tabular->trigger();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns.rpt"));
    package->actions().at(1)->trigger();
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Block.rpt"));

    // A failing menu command says why in the "Error" box and leaves the screen as it was.
    recorded.missing << QStringLiteral("SOA_Summarized_Block.rpt");
    package->actions().at(1)->trigger();
    // The menu command reports the failure instead of letting it escape the trigger.
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("SOA_Summarized_Block.rpt")));
    // The busy cursor is gone after the failure, so the screen is left as it was.
    EXPECT_FALSE(QApplication::overrideCursor());
}

} // namespace
