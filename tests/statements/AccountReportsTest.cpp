/*
 * Tests the report and dialog commands of the in-patient and out-patient statement screens, using
 * the fixture's fake screens in and out, the recorder recorded, the scripted prompter and a
 * database session. Each test builds StatementCommands over one screen, and usually over the
 * recorder, then runs items by name through click, just as the menu runs them. It then checks the
 * report file, the exact parameter list, and the caption and flags of the viewer. Database traffic
 * is counted from the connection's statement log, and dialogs are seen through core's dialog
 * observer. SetUp publishes a connected billing object and the hospital address as globals, and
 * TearDown withdraws them.
 */
#include "StatementsFixture.h"

#include "breakdowns/Registration.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "platform/companions/Companions.h"
#include "platform/companions/UserRights.h"
#include "platform/db/Connection.h"
#include "statements/StatementConventions.h"

#include <QApplication>
#include <algorithm>
#include <QDate>
#include <QMenu>
#include <QWidget>

using namespace statements;
using statements_test::StatementsFixture;

namespace {

// SetUp stores this in core::g().Address1; many reports send it as a parameter, so the expected
// lists use this constant.
const QString Address = QStringLiteral("ROMULO BLVD., SAN RAFAEL, TARLAC CITY, TARLAC 2300");

class AccountReports : public StatementsFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first; billing then connects with core::g().DbConnectionString and
        // is published as the global BillingClass for the code under test.
        StatementsFixture::SetUp();
        core::g().Address1 = Address;
        billing.InitConnection(core::g().DbConnectionString);
        core::g().BillingClass = &billing;
    }
    void TearDown() override
    {
        // billing is a member that is destroyed with the fixture, so the global pointer to it is
        // cleared here. The observer is reset because some tests install lambdas that capture
        // their own locals.
        core::g().BillingClass = nullptr;
        core::setDialogObserver(nullptr);
        StatementsFixture::TearDown();
    }
    // Runs a menu item's command as the menu runs it.
    bool click(StatementCommands &c, const QString &item)
    {
        // Searches the items in order and runs the first whose name matches. It returns false when
        // the screen has no such item, and the first test's final checks rely on that.
        for (const StatementCommands::Item &i : c.items())
            if (i.name == item) {
                i.command();
                return true;
            }
        return false;
    }
    // Counts the logged statements that contain the text, ignoring case. A statement counts once
    // however many times the text appears in it. The log only fills while logging is switched on.
    int calls(const QString &what)
    {
        int n = 0;
        for (const QString &s : session.connection().statementLog())
            n += s.contains(what, Qt::CaseInsensitive) ? 1 : 0;
        return n;
    }
    // Keeps everything from the last backslash, backslash included, so a path ending in
    // Reports\X.rpt gives "\X.rpt". It reads recorded.last(), so at least one report must have
    // been recorded.
    QString reportName() const
    {
        const QString file = recorded.last().file;
        return file.mid(file.lastIndexOf(QLatin1Char('\\')));
    }

    companions::clsBilling billing;
};

// Computed at run time in MM/dd/yyyy because the senior-citizen discount case expects the current
// date among its parameters.
QString today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); }

TEST_F(AccountReports, EveryReportOfBothScreensWithItsFileCaptionViewerAndList)
{
    // The padded values show which reports trim their input and which pass it unchanged. For
    // example, the room "105 " keeps its space and the list of requests receives " 260315", while
    // the history reports send "260315".
    in.room = QStringLiteral("105 ");
    in.idNumBox = QStringLiteral(" 260315");
    in.remark = QStringLiteral("OPEN");  // the list of medicines ignores it
    in.totalHospBill = QStringLiteral("20,000.00");
    out.nameBoxes = {QStringLiteral("DOMINGO"), QStringLiteral(" AIZA"), QStringLiteral("PINEDA ")};
    out.idNumBox = QStringLiteral("260402B");
    // TIN and ContactNo are read back from the globals, so the medicines list follows whatever the
    // fixture set.
    const QString tin = core::g().TIN, contact = core::g().ContactNo;
    struct Case {
        FakeStatementSource *screen;
        const char *item;
        const char *file;
        const char *caption;
        bool modal;
        QVariantList list;
    };
    // The medicines report takes 19 values in a fixed order. The amount is sent as a db::Money and
    // not as text, and the screen's remark does not appear among them.
    const QVariantList medicines = {QStringLiteral("260315"), Address, in.patientName, in.patientAddress, QString(), QStringLiteral("PERSONAL"),
                                    QStringLiteral("100299"), QStringLiteral("03/09/2026"), QString(), QStringLiteral("105 "), QStringLiteral("1,200.00"),
                                    QStringLiteral("06:00 AM"), QString(), QStringLiteral("03/15/2026"), QStringLiteral("08:00 AM"),
                                    QStringLiteral("JOANNA P. MANALO"), QVariant::fromValue(db::Money::fromInt(12500)), tin, contact};
    // Each row gives the screen, the item name, the file name after the last backslash, the viewer
    // caption, the modality and the exact parameter list. For the out-patient welcome letter, the
    // three name boxes are joined as last + "," + " " + first + " " + middle without trimming, so
    // the padded boxes produce a double space and a trailing space.
    const Case cases[] = {
        {&in, "mnuHistory", "\\HistoryOfRoomAccomodation.rpt", "History Of Room Accomodation", true, {QStringLiteral("260315"), in.patientName}},
        {&in, "mnuConfinementBalances", "\\ConfinementBalances.rpt", "Confinement Balances", true,
         {QStringLiteral("100299"), Address, in.patientName, in.patientAddress, QString(), QStringLiteral("FALSE")}},
        {&out, "mnuConfinementBalances", "\\ConfinementBalances.rpt", "Confinement Balances", true,
         {QStringLiteral("100362"), Address, out.patientName, out.patientAddress, QString(), QStringLiteral("FALSE")}},
        {&in, "mnuPendingRequest", "\\ListOfPendingRequest.RPT", "List Of Pending Requests", true, {QStringLiteral("260315"), Address}},
        {&in, "mnuListofMedicines", "\\StatementOfAccountPatientsLedgerCSOnly.rpt", "Patient's List of Medicines", true, medicines},
        {&in, "mnuListofRequestsOrders", "\\ListofRequestOrders.rpt", "List of Requests / Orders", false, {QStringLiteral(" 260315")}},
        {&out, "mnuListofRequestsOrders", "\\ListofRequestOrders.rpt", "List of Requests / Orders", false, {QStringLiteral("260402B")}},
        {&in, "mnuCloseOpenAccountHistory", "\\CloseOpenHistory.rpt", "Close / Open Account History", true, {QStringLiteral("260315"), in.patientName}},
        {&in, "mnuCashBasisHistory", "\\CashBasisHistory.rpt", "Cash Basis History", true, {QStringLiteral("260315"), in.patientName}},
        {&in, "mnuListOfAdmission", "\\AdmissionsWithClosedBills.RPT", "List of Admissions With Closed Bills", true, {Address}},
        {&in, "mnuWelcomeLetter", "\\WelcomeLetter.rpt", "WELCOME LETTER", true,
         {QStringLiteral("PEREZ , ANTONIO CRUZ"), QStringLiteral(" 260315"), QStringLiteral("105 ")}},
        {&out, "mnuWelcomeLetter", "\\WelcomeLetter.rpt", "WELCOME LETTER", true,
         {QStringLiteral("DOMINGO,  AIZA PINEDA "), QStringLiteral("260402B"), QString()}},
        {&out, "mnuListOfDailyCensus", "\\ListOfDailyCensus.RPT", "List of Daily Census", true, {Address}},
        {&in, "mnuPackageDealBreakdown", "\\ReportPackageBreakdownPatient.RPT", "Package", true, {QStringLiteral("260315")}},
        {&in, "mnuSC", "\\SCDiscountDetailed.rpt", "Senior Citizen Discount Details", false,
         {QStringLiteral("260315"), QString(), QStringLiteral("CF"), in.patientName, today()}},
    };
    // Both command sets write into one recorder; clearing recorded.opened on each pass makes
    // last() this case's report.
    StatementCommands inCommands(in, recorded), outCommands(out, recorded);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        recorded.opened.clear();
        ASSERT_TRUE(click(c.screen == &in ? inCommands : outCommands, QString::fromLatin1(c.item)));
        EXPECT_EQ(reportName(), QString::fromLatin1(c.file));
        // Every report file is looked up under the configured reports folder.
        EXPECT_TRUE(recorded.last().file.startsWith(core::g().ReportsPath));
        EXPECT_EQ(recorded.last().values, c.list);
        // Each report opens exactly one viewer, so shown[0] is the only one to check.
        ASSERT_EQ(recorded.last().shown.size(), 1);
        EXPECT_EQ(recorded.last().shown[0].caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(recorded.last().shown[0].modal, c.modal);
        EXPECT_FALSE(recorded.last().shown[0].groupTree);
        EXPECT_FALSE(recorded.last().shown[0].directPrint);
        // A report must restore the pointer on its way out, so no override cursor may remain.
        EXPECT_FALSE(QApplication::overrideCursor()) << "the pointer is back";
    }
    // The in-patient items the out-patient screen lacks, and the other way round.
    for (const char *item : {"mnuSC", "mnuHistory", "mnuPendingRequest", "mnuListofMedicines", "mnuPatients", "mnuCloseOpenAccountHistory",
                             "mnuCashBasisHistory", "mnuListOfAdmission", "mnuListOfDischarges", "mnuPackageDealBreakdown"})
        EXPECT_FALSE(click(outCommands, QString::fromLatin1(item))) << item;
    // The daily census is the one out-patient item that the in-patient screen lacks.
    EXPECT_FALSE(click(inCommands, QStringLiteral("mnuListOfDailyCensus")));
}

TEST_F(AccountReports, CashBasisNoticeTakesTheTypedDateUncheckedAndEmptyOnCancel)
{
    StatementCommands commands(in, recorded);
    // A null entry leaves the prompter with no queued answer, which acts like Cancel and sends an
    // empty date. Typed text, even text that is not a date, is passed on unchecked.
    for (const QString &typed : {QString(), QStringLiteral("March 3 '26"), QStringLiteral("not a date")}) {
        recorded.opened.clear();
        prompter.inputs.clear();
        // Only real text is queued, so the null case exercises the Cancel path.
        if (!typed.isNull())
            prompter.type(typed);  // nothing queued: the prompt answers as Cancel does
        ASSERT_TRUE(click(commands, QStringLiteral("mnuCashBasisNotice")));
        ASSERT_EQ(prompter.inputs.size(), 1);
        EXPECT_EQ(prompter.inputs[0].prompt, QStringLiteral("Please enter the DATE when the Request for Payment was sent."));
        EXPECT_EQ(prompter.inputs[0].title, QStringLiteral("Date"));
        EXPECT_EQ(reportName(), QStringLiteral("\\CashBasisNotice.rpt"));
        EXPECT_EQ(recorded.last().values, (QVariantList{QStringLiteral("PEREZ , ANTONIO CRUZ"), QStringLiteral("260315"), QStringLiteral("105"),
                                                        typed.isNull() ? QString() : typed, QStringLiteral("20,000.00")}));
        EXPECT_EQ(recorded.last().shown.value(0).caption, QStringLiteral("CASH BASIS NOTICE"));
    }
}

TEST_F(AccountReports, SeniorCitizenFormPreparesOnlyWithoutRowsAndWithADiscount)
{
    db::Connection &db = session.connection();
    // 260322 has a senior-citizen discount in the ledger; its stored details are taken away (while
    // recalled: a closed bill's details are kept).
    db.execute(db::Statement("update Patient_Data..tbPatient set BillingDate = NULL where IDNum = '260322'"));
    db.execute(db::Statement("delete from Billing..tbBillSeniorDiscountDetails where IDNum = '260322'"));
    db.execute(db::Statement("update Patient_Data..tbPatient set BillingDate = '2026-03-15 08:00:00' where IDNum = '260322'"));
    // Logging starts after the setup statements, so those statements are not counted; each case
    // also clears the log before its click.
    db.setStatementLog(true);
    struct Case {
        const char *idNum;
        bool outPatient;
        int procedureCalls;
        const char *view;
    };
    // procedureCalls is how many times the preparing procedure should run, and view is the
    // statement-of-account view that should be read exactly once; a null view means that no such
    // view is read.
    const Case cases[] = {
        {"260320", false, 0, nullptr},               // a stored row: nothing to prepare
        {"260315", false, 0, "BillingOthersSOA"},    // no row, no "CF" total
        {"260322", false, 1, "BillingOthersSOA"},    // no row, a total: prepared once
        {"260418B", true, 1, "OPBillingOthersSOA"},  // a visit reads the out-patient lines
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        FakeStatementSource &s = c.outPatient ? out : in;
        s.screen = ScreenKind::InPatient;  // the form is an in-patient item; the number decides the view
        s.idNum = QString::fromLatin1(c.idNum);
        StatementCommands commands(s, recorded);
        // Clearing the log here limits the counts to this case's click.
        db.clearStatementLog();
        recorded.opened.clear();
        ASSERT_TRUE(click(commands, QStringLiteral("mnuSC")));
        EXPECT_EQ(calls(QStringLiteral("spBilling_LoadSeniorDiscountDetails")), c.procedureCalls);
        if (c.view) {
            // The " where" suffix counts only the filtered select from that view.
            EXPECT_EQ(calls(QStringLiteral("from BILLING..") + QString::fromLatin1(c.view) + QStringLiteral(" where")), 1);
        } else {
            // Neither the in-patient view nor the out-patient view may be read when a stored row
            // already exists.
            EXPECT_EQ(calls(QStringLiteral("OthersSOA")), 0);
        }
        EXPECT_EQ(reportName(), QStringLiteral("\\SCDiscountDetailed.rpt")) << "it prints in every case";
    }
    // What the preparation stored: the stay's senior-citizen discount, once.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Billing..tbBillSeniorDiscountDetails where IDNum = '260322'")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Billing..tbBillSeniorDiscountDetails where IDNum = '260322' and Discount = 2585")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from Billing..tbBillSeniorDiscountDetails where IDNum = '260418B'")).toInt(), 1);
}

TEST_F(AccountReports, OldAccountsNeedARightAndLookTheAccountUpByTheBoundHospitalNumber)
{
    StatementCommands commands(in, recorded);
    // The clerk holds "T" only: refused, nothing printed, nothing asked of the database.
    session.connection().setStatementLog(true);
    ASSERT_TRUE(click(commands, QStringLiteral("mnuPatients")));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_EQ(prompter.messages.last().title, ui::programTitle()) << "the box shows the program's title";
    EXPECT_TRUE(recorded.opened.isEmpty());
    // Refusal comes before any account lookup reaches the database.
    EXPECT_EQ(calls(QStringLiteral("GetAccountName")), 0);

    // The cashier holds only "K".
    ASSERT_TRUE(session.user.login(QStringLiteral("cashier"), testing_support::DemoSession::demoPassword(QStringLiteral("cashier"))));
    struct Case {
        QString box;
        QString company, address;
    };
    // The account number is found despite its padding, an unknown number yields an empty company
    // and address, and the quoted text matches no account.
    const Case cases[] = {
        {QStringLiteral(" C0002 "), QStringLiteral("TARLAC ELECTRIC COOPERATIVE"), QStringLiteral("TARLAC CITY")},
        {QStringLiteral("999999"), QString(), QString()},
        {QStringLiteral("1' or '1'='1"), QString(), QString()},  // a bound value, never part of the statement
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        recorded.opened.clear();
        // Messages are cleared so that the isEmpty check below shows this pass raised no refusal
        // or error.
        prompter.messages.clear();
        in.hospNumBox = c.box;
        ASSERT_TRUE(click(commands, QStringLiteral("mnuPatients")));
        // If a message did appear, its text is printed with the failure.
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
        EXPECT_EQ(reportName(), QStringLiteral("\\PatientsOldAccounts.rpt"));
        // The report is printed even when the lookup finds nothing, with an empty company and
        // address; the last value is always "P".
        EXPECT_EQ(recorded.last().values, (QVariantList{QStringLiteral("100299"), Address, c.company, c.address, QStringLiteral("P")}));
        EXPECT_EQ(recorded.last().shown.value(0).caption, QStringLiteral("Patient's Old Accounts"));
    }
}

TEST_F(AccountReports, RequestForRefundSendsTheUsersNameAndPosition)
{
    StatementCommands commands(out, recorded);
    ASSERT_TRUE(click(commands, QStringLiteral("mnuRequestRefund")));
    EXPECT_EQ(reportName(), QStringLiteral("\\RequestRefund.rpt"));
    // Besides the account fields, the values carry the signed-in user's name and position and a
    // closing name.
    EXPECT_EQ(recorded.last().values, (QVariantList{QStringLiteral("260402B"), out.patientName, QStringLiteral("03/15/2026"),
                                                    QStringLiteral("JOANNA P. MANALO"), QStringLiteral("BILLING CLERK"), QStringLiteral("DR. ANA SANTOS")}));
    EXPECT_EQ(recorded.last().shown.value(0).caption, QStringLiteral("Request for Refund"));
    EXPECT_TRUE(recorded.last().shown.value(0).modal);
}

TEST_F(AccountReports, AFailingReportShowsTheErrorBoxAndRestoresThePointer)
{
    // Names in recorded.missing are treated as absent report files, so opening this report fails.
    recorded.missing << QStringLiteral("ConfinementBalances.rpt");
    StatementCommands commands(in, recorded);
    // Called directly rather than through click, so that its false result can be checked.
    EXPECT_FALSE(commands.runAccountReport(QStringLiteral("mnuConfinementBalances")));
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    // The error box names the missing file.
    EXPECT_TRUE(prompter.lastText().contains(QStringLiteral("ConfinementBalances.rpt")));
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(AccountReports, DialogsReceiveTheirPropertiesInOrder)
{
    // Records the name, properties and mode of every dialog that the commands open, in the order
    // they open.
    QList<std::tuple<QString, core::DialogProperties, core::OpenMode>> opened;
    core::setDialogObserver([&](const QString &name, const core::DialogProperties &p, core::OpenMode mode) { opened.append({name, p, mode}); });
    in.idNumBox = QStringLiteral(" 260315 ");
    in.hospNumBox = QStringLiteral("100299 ");
    in.accountNum = QStringLiteral("C0002");
    StatementCommands commands(in, recorded);
    ASSERT_TRUE(click(commands, QStringLiteral("mnuSOAFooter")));
    ASSERT_TRUE(click(commands, QStringLiteral("mnuPromisoryNote")));
    ASSERT_EQ(opened.size(), 2);
    // The footer receives the admission box exactly as typed, padding included.
    EXPECT_EQ(std::get<0>(opened[0]), QStringLiteral("frmSOAFooter"));
    // Opened from the Reports list, the footer saves under that list's right.
    EXPECT_EQ(std::get<1>(opened[0]), (core::DialogProperties{{QStringLiteral("AdmissionNumber"), QStringLiteral(" 260315 ")},
                                                              {QStringLiteral("Save"), QVariant::fromValue(companions::Save::StatementFooter)}}));
    EXPECT_EQ(std::get<2>(opened[0]), core::OpenMode::Modal);
    EXPECT_EQ(std::get<0>(opened[1]), QStringLiteral("frmPromisory"));
    // The promissory note gets the admission and hospital boxes trimmed, plus the screen's patient
    // name, address and telephone.
    EXPECT_EQ(std::get<1>(opened[1]), (core::DialogProperties{{QStringLiteral("AdmissionNumber"), QStringLiteral("260315")},
                                                              {QStringLiteral("HospNum"), QStringLiteral("100299")},
                                                              {QStringLiteral("PatientName"), in.patientName},
                                                              {QStringLiteral("Address"), in.patientAddress},
                                                              {QStringLiteral("TelNum"), QStringLiteral("09175564182")}}));
    EXPECT_EQ(std::get<2>(opened[1]), core::OpenMode::Modal);
}

TEST_F(AccountReports, RefundVoucherGetsTheBillAtCommandTimeAndReusesItsWindow)
{
    // A window with the voucher's four inputs, so that the seam's one-instance rule shows.
    core::registerDialog(QStringLiteral("frmRefundVoucher"), [] { return new QWidget; }, core::Placement::OwnWindow);
    QList<core::DialogProperties> sent;
    core::setDialogObserver([&](const QString &name, const core::DialogProperties &p, core::OpenMode mode) {
        EXPECT_EQ(name, QStringLiteral("frmRefundVoucher"));
        EXPECT_EQ(mode, core::OpenMode::Modeless);
        sent << p;
    });
    in.idNumBox = QStringLiteral(" 260315");
    in.hospNumBox = QStringLiteral("100299 ");
    in.accountNum = QStringLiteral("C0002");
    in.totalHospBill = QStringLiteral("1.00");  // what the screen shows plays no part
    StatementCommands commands(in, recorded);
    // The bill as it stands before either click; the first command must send this value.
    const db::Money before = billing.TotalBill(QStringLiteral("260315"));
    ASSERT_TRUE(click(commands, QStringLiteral("mnuRefundVoucher")));
    QWidget *window = core::openWindow(QStringLiteral("frmRefundVoucher"));
    ASSERT_TRUE(window);
    // A payment taken meanwhile (the bill is closed: it takes no charge, but it takes payments).
    session.connection().execute(db::Statement(
        "insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Description, Amount, DrCr, Lgrp, TransDate) "
        "values ('I', '260315', '100299', '0045999', 'PY', 'PAYMENT', 250, 'C', 'S', '2026-03-15 09:00:00')"));
    ASSERT_TRUE(click(commands, QStringLiteral("mnuRefundVoucher")));
    // The second click reuses the open window instead of creating another one.
    EXPECT_EQ(core::openWindow(QStringLiteral("frmRefundVoucher")), window) << "one window, its properties set again";
    ASSERT_EQ(sent.size(), 2);
    const core::DialogProperties first = {{QStringLiteral("IDNum"), QStringLiteral(" 260315")},
                                          {QStringLiteral("HospNum"), QStringLiteral("100299 ")},
                                          {QStringLiteral("AccountNum"), QStringLiteral("C0002")},
                                          {QStringLiteral("HospitalBill"), QVariant::fromValue(before)}};
    EXPECT_EQ(sent[0], first);
    EXPECT_NE(before, db::Money::fromInt(1));
    // The window now holds the bill read at the second click, the earlier total less 250, which
    // shows the bill is read when the command runs.
    EXPECT_EQ(window->property("HospitalBill").value<db::Money>(), before - db::Money::fromInt(250));
    EXPECT_EQ(window->property("IDNum").toString(), QStringLiteral(" 260315"));
    // The test owns the window, so it deletes it before removing the registration.
    delete window;
    core::unregisterDialog(QStringLiteral("frmRefundVoucher"));
}

TEST_F(AccountReports, ReportsRenderTheStayOnTheDemoData)
{
    // One rendering viewer is queued for each of the three reports; each one adds its text and
    // caption to viewerTexts and viewerCaptions.
    prompter.onDialog(renderViewer());
    prompter.onDialog(renderViewer());
    prompter.onDialog(renderViewer());
    // The queued date answers the cash basis notice's prompt and then appears in that report's
    // text.
    prompter.type(QStringLiteral("03/10/2026"));
    in.idNum = QStringLiteral("260301");
    in.idNumBox = QStringLiteral("260301");
    in.hospNum = QStringLiteral("100201");
    // No recorder is passed, so the reports are actually rendered.
    StatementCommands commands(in);
    ASSERT_TRUE(commands.runAccountReport(QStringLiteral("mnuCashBasisHistory")));
    ASSERT_TRUE(commands.runAccountReport(QStringLiteral("mnuCashBasisNotice")));
    ASSERT_TRUE(commands.runAccountReport(QStringLiteral("mnuListofMedicines")));
    ASSERT_EQ(viewerTexts.size(), 3);
    EXPECT_TRUE(viewerTexts[0].contains(QStringLiteral("CASH BASIS HISTORY")));
    EXPECT_TRUE(viewerTexts[1].contains(QStringLiteral("03/10/2026")));
    EXPECT_TRUE(viewerTexts[1].contains(QStringLiteral("20,000.00")));
    EXPECT_TRUE(viewerTexts[2].contains(QStringLiteral("D5LR 1L IV SOLUTION"))) << viewerTexts[2].toStdString();
    EXPECT_EQ(viewerCaptions, (QStringList{QStringLiteral("Cash Basis History"), QStringLiteral("CASH BASIS NOTICE"),
                                           QStringLiteral("Patient's List of Medicines")}));
}

TEST_F(AccountReports, AccountSettingsChangesAreKeptAsHistory)
{
    db::Connection &db = session.connection();
    // The first statement changes both the cash-basis setting and the closed centres, the second
    // changes neither, and the third changes only the lab centre.
    db.execute(db::Statement("update Patient_Data..tbPatient set cashbasis = 1, Okeyph = 0, okeylab = 0 where IDNum = '260301'"));
    db.execute(db::Statement("update Patient_Data..tbPatient set Remarks = 'NO CHANGE OF SETTINGS' where IDNum = '260301'"));
    db.execute(db::Statement("update Patient_Data..tbPatient set okeylab = 1 where IDNum = '260301'"));
    db::Recordset rs = db.execute(db::Statement(
        "select Kind, CashBasis, ClosedCentres from Patient_Data..tbPatientAccountHistory where IDNum = '260301' order by HistoryID"));
    QStringList rows;
    for (; !rs.eof(); rs.moveNext())
        rows << rs.text(QStringLiteral("Kind")) + QLatin1Char(' ') + rs.value(QStringLiteral("CashBasis")).toString() + QLatin1Char(' ')
                    + rs.text(QStringLiteral("ClosedCentres"));
    // One statement changing both fires both records; a change of neither records nothing.
    std::sort(rows.begin(), rows.begin() + std::min<qsizetype>(2, rows.size()));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("B true PH LAB"), QStringLiteral("C true PH LAB"), QStringLiteral("C true PH")}));
}

} // namespace
