/*
 * Tests the outpatient pending-request warning and the PhilHealth statement commands against the
 * demo data of StatementsFixture. PendingRequests opens frmOPDPendingRequest through
 * core::openDialog. Its prompter callback shows the window, lets the test inspect it, then clicks
 * cmdFileValue to end it, and look() copies what a clerk would see into a PendingView.
 * PhilHealthStatements logs every statement and installs a dialog observer that notes each
 * window's name, properties, modality and how many statements had run before it. Tests then click
 * StatementCommands menu handlers and check the prepared call, the report file, its parameter
 * values, subreports and prompts in the shared recorded sink.
 */
#include "StatementsFixture.h"

#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Statement.h"
#include "platform/reportengine/Report.h"
#include "statements/Registration.h"
#include "statements/StatementConventions.h"
#include "statements/frmOPDPendingRequest.h"
#include "support/Clerk.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>
#include <QPushButton>
#include <QTemporaryDir>

using namespace statements;
using statements_test::StatementsFixture;
using statements_test::fileName;

namespace {

// The pending-request window as a clerk sees it.
struct PendingView {
    QString title, message;
    QStringList header;
    QList<QStringList> rows;
    // Counts every grid row, header and blank rows included, while rows keeps only non-blank data
    // rows.
    int gridRows = 0;
    // Widths of columns 0 to 3 as GetColWidth returns them, in the grid's own units.
    QList<int> widths;
    int hiddenOfLastColumn = 0;  // pixels of the "#" column out of sight
};

// Reads header row 0 and data rows from 1 for the first four columns only; extra columns are
// ignored.
PendingView look(QDialog &d)
{
    PendingView v;
    v.title = d.windowTitle();
    // findChild is dereferenced directly, so the names lblMessage and grdPendingCharges must match
    // the window's children.
    v.message = d.findChild<QLabel *>(QStringLiteral("lblMessage"))->text();
    auto *grid = d.findChild<grid::ctlGrid *>(QStringLiteral("grdPendingCharges"));
    v.gridRows = grid->Rows();
    for (int c = 0; c < 4; ++c) {
        v.header << grid->GetText(0, c);
        v.widths << grid->GetColWidth(c);
    }
    QTableView *list = grid->grid();
    // Right edge of column 3 in viewport coordinates minus the viewport width: a column at 1000 of
    // width 80 in a 1100 viewport gives -20, fully shown; in a 1050 viewport it gives 30 pixels
    // hidden.
    v.hiddenOfLastColumn = list->columnViewportPosition(3) + list->columnWidth(3) - list->viewport()->width();
    for (int r = 1; r < grid->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c)
            row << grid->GetText(r, c);
        // Joining with no separator leaves an empty string only when all four cells are empty, so
        // blank trailing grid rows are skipped.
        if (!row.join(QString()).isEmpty())
            v.rows << row;
    }
    return v;
}

class PendingRequests : public StatementsFixture {
protected:
    void SetUp() override
    {
        StatementsFixture::SetUp();
        // Registers the statement windows so openDialog can find frmOPDPendingRequest by name.
        statements::registerWindows();
    }
    void TearDown() override
    {
        // Unregistered again so a later test does not find this window.
        core::unregisterDialog(QStringLiteral("frmOPDPendingRequest"));
        StatementsFixture::TearDown();
    }
    // Opens the window through the seam as the bar does; `inside` runs while it shows.
    core::DialogResult open(const QString &visit, const QString &name, const std::function<void(QDialog &)> &inside)
    {
        // The prompter stands in for the modal loop: it shows the window, runs inside, closes it
        // with cmdFileValue and returns the dialog's result as if exec had ended.
        prompter.onDialog([inside](QDialog &d) {
            d.show();
            // Lets the window lay out before inside runs; look() measures the viewport, which has
            // no real size until shown and processed.
            QApplication::processEvents();
            inside(d);
            d.findChild<QPushButton *>(QStringLiteral("cmdFileValue"))->click();
            return d.result();
        });
        // The window gets the visit as IDNum and the name it puts into its message as PatientName.
        return core::openDialog(QStringLiteral("frmOPDPendingRequest"),
                                {{QStringLiteral("IDNum"), visit}, {QStringLiteral("PatientName"), name}});
    }
};

TEST_F(PendingRequests, TheCheckAndTheWindowOfADemoVisit)
{
    // noPendingRequests is false when the visit still has requests; 260402B is the demo visit with
    // some.
    EXPECT_FALSE(noPendingRequests(QStringLiteral("260402B")));
    EXPECT_TRUE(noPendingRequests(QStringLiteral("260401B")));
    EXPECT_TRUE(noPendingRequests(QStringLiteral("260413B"))) << "a request already done is not pending";

    PendingView seen;
    const auto result = open(QStringLiteral("260402B"), QStringLiteral("DOMINGO, AIZA PINEDA"), [&](QDialog &d) { seen = look(d); });
    ASSERT_TRUE(result.opened);
    EXPECT_EQ(seen.title, QStringLiteral("WARNING!"));
    EXPECT_EQ(seen.message,
              QStringLiteral("There are still pending request(s) for Patient DOMINGO, AIZA PINEDA in the following "
                             "Department(s) listed below. Please inform the concerned department(s) to process all the "
                             "request(s) before you can proceed with the SOA Printing."));
    EXPECT_EQ(seen.header, (QStringList{"", "RevenueID", "Department", "#"}));
    EXPECT_EQ(seen.widths, (QList<int>{300, 1200, 3500, 800}));
    // Zero or less means the right edge of "#" lies inside the viewport, so no pixel of it is cut
    // off.
    EXPECT_LE(seen.hiddenOfLastColumn, 0) << "the \"#\" column is cut";
    ASSERT_EQ(seen.rows.size(), 2);
    EXPECT_EQ(seen.rows[0], (QStringList{"", "LB", "LABORATORY", "1"}));
    EXPECT_EQ(seen.rows[1], (QStringList{"", "XR", "X-RAY", "2"}));
}

// Escape closes the warning, as it closes every dialog, also with the keys on its list.
TEST_F(PendingRequests, EscapeClosesTheWarning)
{
    bool closed = false;
    open(QStringLiteral("260402B"), QStringLiteral("DOMINGO, AIZA PINEDA"), [&](QDialog &d) {
        ASSERT_TRUE(testing_support::activate(&d));
        // Focus starts on the widget named grdGrid, so Escape reaches the window from the grid and
        // not from a button.
        ASSERT_EQ(testing_support::focused()->objectName(), QStringLiteral("grdGrid")) << testing_support::focusName();
        testing_support::press(Qt::Key_Escape);
        // Read straight after the key, before open's callback clicks cmdFileValue, so it shows
        // what Escape alone did.
        closed = !d.isVisible();
    });
    EXPECT_TRUE(closed);
}

TEST_F(PendingRequests, RowsInTheOrderReturnedAndAnEmptyName)
{
    // Four request lines for a fresh visit, three with an empty RecordStatus and one XR line
    // marked 'X'.
    session.connection().execute(db::Statement(
        "INSERT INTO Station..tbNurseCommunicationFile (IDNum, HospNum, StationID, RevenueID, ItemID, Quantity, RequestDate, "
        "RecordStatus, UserID) VALUES ('260499B', '100362', 'ERS', 'PH', 'PH001', 1, '2026-03-15 06:00:00', '', 'N2002'), "
        "('260499B', '100362', 'ERS', 'CS', 'CS001', 1, '2026-03-15 06:00:00', '', 'N2002'), "
        "('260499B', '100362', 'ERS', 'XR', 'XR001', 1, '2026-03-15 06:00:00', '', 'N2002'), "
        "('260499B', '100362', 'ERS', 'XR', 'XR002', 1, '2026-03-15 06:00:00', 'X', 'N2002')"));
    QList<QStringList> returned;
    // The procedure's own output is the reference, so the window is checked against the order it
    // returns rather than a sorted one.
    db::Recordset rs = session.connection().execute(db::Statement("Billing..Billing_CheckOPPendingRequests ?").arg("260499B"));
    for (; !rs.eof(); rs.moveNext())
        returned << QStringList{QString(), rs.text("RevenueID"), rs.text("RevenueName"), rs.text("RequestsNumber")};
    // Four inserted lines come back as three.
    ASSERT_EQ(returned.size(), 3);

    PendingView seen;
    // An empty name shows that the message is built around whatever PatientName holds.
    open(QStringLiteral("260499B"), QString(), [&](QDialog &d) { seen = look(d); });
    EXPECT_EQ(seen.rows, returned);
    // Four grid rows are the header plus one row per returned line, with no blank row left over.
    EXPECT_EQ(seen.gridRows, 4) << "rows are added as the lines come";
    // The empty name leaves two spaces between "Patient" and "in".
    EXPECT_TRUE(seen.message.startsWith(QStringLiteral("There are still pending request(s) for Patient  in the following")));
}

TEST_F(PendingRequests, ViewDetailsPrintsTheListInTheModalViewer)
{
    auto &g = core::g();
    QStringList values;
    QString caption;
    open(QStringLiteral("260402B"), QStringLiteral("DOMINGO, AIZA PINEDA"), [&](QDialog &d) {
        // Set inside the first callback, this handler answers the viewer that cmdView opens while
        // the warning is still up.
        prompter.onDialog([&](QDialog &viewer) {
            EXPECT_EQ(viewer.objectName(), QStringLiteral("frmReportViewervbModal"));
            caption = viewer.windowTitle();
            // The viewer's report is read from the globals while the viewer is shown.
            const auto &report = *g.CurrentReport;
            EXPECT_EQ(fileName(report.fileName()), QStringLiteral("ListofOPDPendingRequests.rpt"));
            // Four parameters: visit, patient name, company and first address line from the
            // globals.
            for (int i = 0; i < 4; ++i)
                values << report.parameterValue(i).toString();
            return int(QDialog::Accepted);
        });
        d.findChild<QPushButton *>(QStringLiteral("cmdView"))->click();
        // Viewing the list does not close the warning.
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(caption, QStringLiteral("List of OPD Pending Requests"));
    EXPECT_EQ(values, (QStringList{"260402B", "DOMINGO, AIZA PINEDA", g.Company, g.Address1}));
    // The list only goes to the viewer; nothing is sent straight to a printer.
    EXPECT_TRUE(directPrints().isEmpty());

    // A list that cannot be opened is told in the error box; the window stays open.
    QTemporaryDir empty;
    // An empty report folder makes the list's file missing, to check the error path.
    g.ReportsPath = empty.path();
    open(QStringLiteral("260402B"), QStringLiteral("X"), [&](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdView"))->click();
        EXPECT_TRUE(d.isVisible());
    });
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    // The error text names the file that could not be opened.
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("ListofOPDPendingRequests.rpt")));
}

class PhilHealthStatements : public StatementsFixture {
protected:
    void SetUp() override
    {
        StatementsFixture::SetUp();
        // Turns on the statement log so calls() and statementsWhenOpened can see what ran.
        session.connection().setStatementLog(true);
        core::setDialogObserver([this](const QString &name, const core::DialogProperties &props, core::OpenMode mode) {
            opened << name;
            openedProperties = props;
            openedModal = mode == core::OpenMode::Modal;
            // The log size at the moment a window opens; after clearStatementLog, 0 means no
            // statement ran before it.
            statementsWhenOpened = session.connection().statementLog().size();
        });
    }
    void TearDown() override
    {
        // Cleared so the observer, which captures this fixture, does not outlive it.
        core::setDialogObserver(nullptr);
        core::unregisterDialog(QStringLiteral("frmMedComputation"));
        StatementsFixture::TearDown();
    }
    // Keeps only the logged statements that name sp_PARS_LoadSOA or GetPHICMemAddress, in the
    // order they ran.
    QStringList calls()
    {
        QStringList out;
        for (const QString &s : session.connection().statementLog())
            if (s.contains(QLatin1String("sp_PARS_LoadSOA")) || s.contains(QLatin1String("GetPHICMemAddress")))
                out << s;
        return out;
    }
    QStringList opened;
    core::DialogProperties openedProperties;
    bool openedModal = false;
    // Stays -1 until a window opens.
    qsizetype statementsWhenOpened = -1;
    // Both command objects write into the same recorded sink, so recorded.last() is whatever ran
    // most recently.
    StatementCommands inCommands{in, recorded};
    StatementCommands outCommands{out, recorded};
};

TEST_F(PhilHealthStatements, WithEstimatedPhicOpensTheBenefitWindowFirst)
{
    // The benefit window of its own area; the statement follows however it closes.
    core::registerDialog(QStringLiteral("frmMedComputation"), [] {
        auto *d = new QDialog;
        d->setObjectName(QStringLiteral("frmMedComputation"));
        return d;
    });
    // Runs once accepted and once rejected; the statement must follow either way.
    for (int closing : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        session.connection().clearStatementLog();
        // The handler checks the properties the window received and closes it with the given
        // result.
        prompter.onDialog([closing](QDialog &d) {
            EXPECT_EQ(d.property("IDNum").toString(), QStringLiteral("260315"));
            EXPECT_EQ(d.property("HospNum").toString(), QStringLiteral("100299"));
            return closing;
        });
        inCommands.mnuEstimatedPHIC_Click();
        EXPECT_EQ(opened.last(), QStringLiteral("frmMedComputation"));
        EXPECT_TRUE(openedModal);
        EXPECT_EQ(openedProperties, (core::DialogProperties{{"IDNum", "260315"}, {"HospNum", "100299"}}));
        // The benefit window opens before any statement, so the preparing call sees whatever it
        // leaves behind.
        EXPECT_EQ(statementsWhenOpened, 0) << "the window comes before the preparing call";
        // The six-argument call string, ending in the 'N','Y' flags, is the one expected here.
        EXPECT_EQ(calls(), QStringList{"BILLING..sp_PARS_LoadSOA '260315','','N','E1002','N','Y'"});
        EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns.rpt"));
        EXPECT_EQ(recorded.subreportNames(), QStringList{"ReportFooter"});
        EXPECT_EQ(recorded.last().shown.first().caption, QStringLiteral("Summarized Statement Of Accounts"));
        EXPECT_FALSE(recorded.last().shown.first().directPrint);
    }
    // Without the window in this build the statement goes on, as after a cancel.
    core::unregisterDialog(QStringLiteral("frmMedComputation"));
    const int before = recorded.opened.size();
    outCommands.mnuEstimatedPHIC_Click();
    EXPECT_EQ(recorded.opened.size(), before + 1);
}

TEST_F(PhilHealthStatements, WithEstimatedPhicListsAndRemark)
{
    // Each case gives the client, the raw remark and package, the expected remark and the expected
    // number of report values.
    struct Case {
        const char *client;
        const char *remark;
        const char *package;
        const char *expected;
        int length;
    };
    // Remarks are trimmed; JOR appends the package after "; " ("  FOR APPROVAL  " with "NSD
    // PACKAGE" gives "FOR APPROVAL; NSD PACKAGE"), ZANTIR keeps the remark alone, and SRMC drops
    // the package and passes 25 values.
    const Case cases[] = {
        {"JOR", "  FOR APPROVAL  ", "NSD PACKAGE", "FOR APPROVAL; NSD PACKAGE", 26},
        {"JOR", "", "NSD PACKAGE", "NSD PACKAGE", 26},
        {"ZANTIR", " FOR APPROVAL ", "", "FOR APPROVAL", 26},
        {"SRMC", " FOR APPROVAL ", "NSD PACKAGE", "FOR APPROVAL", 25},
    };
    for (const Case &c : cases) {
        core::g().ClientName = QString::fromUtf8(c.client);
        in.remark = QString::fromUtf8(c.remark);
        in.packageOfAdmission = QString::fromUtf8(c.package);
        inCommands.mnuEstimatedPHIC_Click();
        // The remark is written back into the screen's statementRemark as well as into position
        // 20.
        EXPECT_EQ(in.statementRemark, QString::fromUtf8(c.expected)) << c.client << c.remark;
        const QVariantList &list = recorded.last().values;
        ASSERT_EQ(list.size(), c.length) << c.client;
        EXPECT_EQ(list[20], QVariant(QString::fromUtf8(c.expected)));
        EXPECT_EQ(list[3], QVariant(in.patientAddress));
        EXPECT_EQ(list[13], QVariant::fromValue<qint16>(0));
        EXPECT_EQ(list[22], QVariant(core::g().TIN));
        EXPECT_EQ(list[24], QVariant(in.patientClass));
        // Position 25, the service description, exists only in the 26-value lists.
        if (c.length == 26) {
            EXPECT_EQ(list[25], QVariant(in.serviceDescription));
        }
    }
    // outCommands gets 23 values; position 20 stays empty although a remark is set, and position
    // 22 holds a blank patient class with no TIN.
    out.remark = QStringLiteral("OPEN");
    outCommands.mnuEstimatedPHIC_Click();
    const QVariantList &list = recorded.last().values;
    ASSERT_EQ(list.size(), 23);
    EXPECT_EQ(list[10], QVariant(QString()));
    EXPECT_EQ(list[20], QVariant(QString()));
    EXPECT_EQ(list[21], QVariant("E1002"));
    EXPECT_EQ(list[22], QVariant(" ")) << "the patient class, no TIN";
}

TEST_F(PhilHealthStatements, CreditLimitText)
{
    // Zero, text that is not a number and an empty box give an empty value; others get thousands
    // separators and two decimals, so "1,500.5" becomes "1,500.50".
    const QList<std::pair<const char *, const char *>> cases = {
        {"0.00", ""}, {"abc", ""}, {"", ""}, {"12500.00", "12,500.00"}, {"1,500.5", "1,500.50"}};
    for (const auto &[box, expected] : cases) {
        in.creditLimit = out.creditLimit = QString::fromUtf8(box);
        inCommands.mnuPHICSummary_Click();
        // Position 19 carries the credit-limit text for both commands.
        EXPECT_EQ(recorded.last().values[19], QVariant(QString::fromUtf8(expected))) << box;
        outCommands.mnuEstimatedPHIC_Click();
        EXPECT_EQ(recorded.last().values[19], QVariant(QString::fromUtf8(expected))) << box;
    }
}

TEST_F(PhilHealthStatements, PhicSummaryMemberAddressFooterAndProcedure)
{
    struct Case {
        const char *client;
        const char *admission;
        QString address;
    };
    // RUF uses the member's address from a claim form when there is one, even an empty one;
    // without a claim form, and for other clients, it uses the patient's address.
    const QList<Case> cases = {
        {"RUF", "260315", in.patientAddress},  // no claim form
        {"RUF", "260324", QStringLiteral("45 RIZAL ST., POBLACION, CAPAS, TARLAC 2315")},
        {"RUF", "260325", QString()},  // a claim form without the member's address
        {"SRMC", "260324", in.patientAddress},
    };
    for (const Case &c : cases) {
        core::g().ClientName = QString::fromUtf8(c.client);
        in.idNum = QString::fromUtf8(c.admission);
        inCommands.mnuPHICSummary_Click();
        ASSERT_EQ(recorded.last().values.size(), 26);
        EXPECT_EQ(recorded.last().values[3], QVariant(c.address)) << c.client << c.admission;
        // Position 25 is the footer flag, "N" when no one was asked.
        EXPECT_EQ(recorded.last().values[25], QVariant("N"));
    }
    EXPECT_TRUE(prompter.messages.isEmpty()) << "only TNV is asked about the footer";

    core::g().ClientName = QStringLiteral("TNV");
    // No stands for Enter on the default button, which the test expects to be the second.
    prompter.answer(ui::Answer::No);  // Enter on the default button
    inCommands.mnuPHICSummary_Click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.first().text, QStringLiteral("Do you want to include the FOOTER (Remarks) in the Print-out?"));
    EXPECT_EQ(prompter.messages.first().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(prompter.messages.first().defaultButton, 2);
    EXPECT_EQ(recorded.last().values[25], QVariant("N"));
    prompter.answer(ui::Answer::Yes);
    inCommands.mnuPHICSummary_Click();
    // Yes sets the footer flag to "Y".
    EXPECT_EQ(recorded.last().values[25], QVariant("Y"));

    core::g().ClientName = QStringLiteral("YUKE");
    session.connection().clearStatementLog();
    outCommands.mnuPHIC_Click();
    // The outpatient PhilHealth summary uses its own procedure with four arguments.
    EXPECT_EQ(calls(), QStringList{"BILLING..sp_PARS_LoadSOA_PHIC '260402B','','N','E1002'"});
    const QVariantList &list = recorded.last().values;
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOA_Summarized_Columns_PHIC.rpt"));
    EXPECT_EQ(list.size(), 26);
    EXPECT_EQ(list[9], QVariant("OPD"));
    EXPECT_EQ(list[10], QVariant(QString()));
    EXPECT_EQ(list[20], QVariant(QString()));
    EXPECT_EQ(list[24], QVariant(" "));
    EXPECT_EQ(recorded.subreportNames(), QStringList{"ReportFooter"});

    // In-patient: position 20 is the statement remark as the screen holds it.
    core::g().ClientName = QStringLiteral("SRMC");
    in.statementRemark = QStringLiteral("AS SAVED");
    session.connection().clearStatementLog();
    inCommands.mnuPHICSummary_Click();
    EXPECT_EQ(recorded.last().values[20], QVariant("AS SAVED"));
    // value(0) gives an empty string instead of failing when no call was logged.
    EXPECT_EQ(calls().value(0), QStringLiteral("BILLING..sp_PARS_LoadSOA '260324','','N','E1002'"));
}

TEST_F(PhilHealthStatements, PackageNonTabularFormat)
{
    in.idNum = QStringLiteral("260306");
    // The odd case and spaces of the remark must not change the values checked below.
    in.remark = QStringLiteral(" oPeN ");
    session.connection().clearStatementLog();
    inCommands.mnuSOAPackage_Click();
    EXPECT_EQ(calls(), QStringList{"BILLING..sp_PARS_LoadSOA_PackagePHIC '260306'"});
    EXPECT_EQ(fileName(recorded.last().file), QStringLiteral("SOAPackageDeal.rpt"));
    const QVariantList &list = recorded.last().values;
    ASSERT_EQ(list.size(), 19);
    // The first 19 values match those byDateList gives for the same screen with "N".
    EXPECT_EQ(list, byDateList(in, QStringLiteral("N")).mid(0, 19));
    EXPECT_EQ(list[16], QVariant::fromValue(db::Money::fromInt(999)));
    EXPECT_EQ(recorded.subreportNames(), (QStringList{"HospitalBill", "MedicalFee", "AmountDue", "ReportFooter"}));
    // Each of the four subreports is passed only the admission number.
    for (const auto &sub : recorded.last().subreports)
        EXPECT_EQ(sub.values, QVariantList{"260306"});
    EXPECT_EQ(recorded.last().shown.first().caption, QStringLiteral("Statement of Accounts - Package Deal"));
    EXPECT_FALSE(recorded.last().shown.first().directPrint);
    // The stay's lines carry no package marker: no package line; marked lines make one.
    EXPECT_EQ(scalar("select count(*) from Billing..tbBillSOAPrepared where IDNum = '260306' and Kind = 'K' and UserID = ''").toInt(), 0);
    // Marking the PH lines with PK is what makes the package line appear.
    session.connection().execute(db::Statement("update Billing..tbBillDailyBill set PackageMarker = 'PK' where IDNum = '260306' and RevenueID = 'PH'"));
    inCommands.mnuSOAPackage_Click();
    EXPECT_EQ(scalar("select count(*) from Billing..tbBillSOAPrepared where IDNum = '260306' and Kind = 'K' and UserID = ''").toInt(), 1);
}

TEST_F(PhilHealthStatements, FailuresAreToldAndTheScreenStays)
{
    QTemporaryDir empty;
    core::g().ReportsPath = empty.path();
    // Built without the recorded sink, so the commands really load their report files, which the
    // empty ReportsPath makes fail.
    StatementCommands engineIn(in);
    StatementCommands engineOut(out);
    const QList<std::pair<const char *, std::function<void()>>> real = {
        {"SOA_Summarized_Columns.rpt", [&] { engineIn.mnuEstimatedPHIC_Click(); }},
        {"SOA_Summarized_Columns_PHIC.rpt", [&] { engineOut.mnuPHIC_Click(); }},
        {"SOAPackageDeal.rpt", [&] { engineIn.mnuSOAPackage_Click(); }},
    };
    for (const auto &[file, command] : real) {
        const int before = prompter.messages.size();
        command();
        ASSERT_EQ(prompter.messages.size(), before + 1) << file;
        EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
        // Each error box names the report file that failed.
        EXPECT_TRUE(prompter.lastText().contains(QString::fromUtf8(file))) << prompter.lastText().toStdString();
        // The busy cursor is restored after a failure.
        EXPECT_FALSE(QApplication::overrideCursor());
    }
}

TEST_F(PhilHealthStatements, EachDefinitionRendersADemoStay)
{
    StatementCommands engineIn(in);
    StatementCommands engineOut(out);
    // The PhilHealth summary of 260315 with its footer remarks, then without.
    core::g().ClientName = QStringLiteral("TNV");
    prompter.answer(ui::Answer::Yes);
    // A viewer handler is installed again before each command, and each rendered text is appended
    // to viewerTexts in run order.
    prompter.onDialog(renderViewer());
    engineIn.mnuPHICSummary_Click();
    prompter.answer(ui::Answer::No);
    prompter.onDialog(renderViewer());
    engineIn.mnuPHICSummary_Click();
    // The visit's PhilHealth summary, the estimate statement and the package deal of 260306.
    core::g().ClientName = QStringLiteral("SRMC");
    prompter.onDialog(renderViewer());
    engineOut.mnuPHIC_Click();
    prompter.onDialog(renderViewer());
    engineIn.mnuEstimatedPHIC_Click();
    in.idNum = QStringLiteral("260306");
    // The package deal needs marked lines to have a package line to render.
    session.connection().execute(db::Statement("update Billing..tbBillDailyBill set PackageMarker = 'PK' where IDNum = '260306' and RevenueID = 'PH'"));
    prompter.onDialog(renderViewer());
    engineIn.mnuSOAPackage_Click();
    // Five texts means every command reached the viewer; otherwise the last prompt shows why.
    ASSERT_EQ(viewerTexts.size(), 5) << prompter.lastText().toStdString();

    EXPECT_TRUE(viewerTexts[0].contains(QStringLiteral("PHILHEALTH BENEFIT")));
    EXPECT_TRUE(viewerTexts[0].contains(QStringLiteral("PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER.")));
    // The summary printed after No has no footer remark.
    EXPECT_FALSE(viewerTexts[1].contains(QStringLiteral("PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER.")));
    EXPECT_TRUE(viewerTexts[2].contains(QStringLiteral("LABORATORY"))) << viewerTexts[2].toStdString();
    EXPECT_TRUE(viewerTexts[3].contains(QStringLiteral("PHILHEALTH (ESTIMATED) RB"))) << viewerTexts[3].toStdString();
    EXPECT_TRUE(viewerTexts[4].contains(QStringLiteral("PACKAGE:"))) << viewerTexts[4].toStdString();
    EXPECT_EQ(viewerCaptions.last(), QStringLiteral("Statement of Accounts - Package Deal"));
}

} // namespace
