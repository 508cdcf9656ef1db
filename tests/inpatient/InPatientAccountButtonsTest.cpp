/*
 * Tests the buttons on the in-patient account screen's tabs: printing, revoking and cancelling the
 * bill processing sheet; the request-for-payment letter and Verify; the Transfer button's two
 * roles, depending on the client; and the bill-up-to dialog. Each test opens an admission through
 * ScreenFixture, clicks buttons, and then checks the prompter's recorded messages and dialogs,
 * rows read back from the database, the statement log, and the report left in
 * core::g().CurrentReport. Helpers filter the log and read one column of the discharge notice.
 * OpenedWindows records each dialog opened through the core dialog seam while it is in scope.
 */
#include "ScreenFixture.h"

#include "core/Dialogs.h"
#include "core/Numbers.h"
#include "inpatient/frmBillUpTo.h"
#include "platform/reportengine/Report.h"
#include "platform/ui/DatePicker.h"
#include "shell/AreaWindows.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <gtest/gtest.h>

using inpatient::frmInPatient;
using testing_support::ScreenFixture;

namespace {

// Finds a push button anywhere under the widget by object name; the result is null when none has
// that name.
QPushButton *button(QWidget *w, const char *name) { return w->findChild<QPushButton *>(QString::fromLatin1(name)); }

// Keeps the logged statements that contain the given text, ignoring case, in the order they ran.
// Only statements run while logging is on are present.
QStringList ranLike(ScreenFixture &f, const QString &part)
{
    QStringList out;
    for (const QString &s : f.db().statementLog())
        if (s.contains(part, Qt::CaseInsensitive))
            out.append(s);
    return out;
}

QString noticeValue(ScreenFixture &f, const char *column, const char *idNum)
{
    // The column name is spliced into the statement text and the admission number is bound as a
    // parameter.
    db::Recordset rs = f.db().execute(db::Statement(QStringLiteral("select %1 as V from Station..tbNurseDischargeNotice where IDNum = ?")
                                                        .arg(QLatin1String(column)))
                                          .arg(idNum));
    return rs.eof() ? QStringLiteral("<none>") : rs.text(QStringLiteral("V"));
}

// Everything opened through the window seam while it lives: name and properties in order.
struct OpenedWindows {
    // Each dialog's name and properties, kept in the order the dialogs were opened.
    QList<QPair<QString, core::DialogProperties>> opened;
    OpenedWindows()
    {
        core::setDialogObserver([this](const QString &name, const core::DialogProperties &p, core::OpenMode) { opened.append({name, p}); });
    }
    // Clearing the observer stops later opens from reaching the list of an object that no longer
    // exists. Tests scope each instance in braces so it sees only the clicks made inside them.
    ~OpenedWindows() { core::setDialogObserver(nullptr); }
};

} // namespace

TEST(InPatientAccountButtons, HbpsPrintMarksTheSheetThenShowsItAndRevokeAsksFirst)
{
    ScreenFixture f;
    auto &g = core::g();
    g.ReportsPath = QStringLiteral(REPORTS_FOLDER);
    frmInPatient *s = f.open(QStringLiteral("260304"));
    s->ShowTab(3);
    ASSERT_TRUE(button(s, "cmdPrint")->isEnabled());
    // Logging starts after the screen has loaded, so the log holds only what the buttons run.
    f.db().setStatementLog(true);

    QString caption, file;
    QVariantList values;
    // The viewer is accepted once its caption, report file and first two parameters are recorded.
    f.prompter.onDialog([&](QDialog &viewer) {
        caption = viewer.windowTitle();
        file = g.CurrentReport->fileName();
        values = {g.CurrentReport->parameterValue(0), g.CurrentReport->parameterValue(1)};
        return int(QDialog::Accepted);
    });
    button(s, "cmdPrint")->click();
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    EXPECT_EQ(caption, QStringLiteral("Hospital Bill Processing Sheet"));
    EXPECT_TRUE(file.endsWith(QLatin1String("HBPSCommunication.rpt"), Qt::CaseInsensitive)) << file.toStdString();
    // The sheet's parameters are the admission number and the configured address, in that order.
    EXPECT_EQ(values, (QVariantList{QStringLiteral("260304"), g.Address1}));
    // Printing marks the discharge notice before the viewer shows it: record status S and
    // processing-sheet status 1.
    EXPECT_EQ(noticeValue(f, "RecordStatus", "260304"), QStringLiteral("S"));
    EXPECT_EQ(noticeValue(f, "HBPSStatus", "260304"), QStringLiteral("1"));
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Print (HPBS Tab);")));

    // Printing again marks again; a report that cannot open leaves the mark and says why.
    QTemporaryDir empty;
    // An empty folder as the reports path means the report cannot be opened. Resetting the status
    // to P first shows whether the second click marks it again.
    g.ReportsPath = empty.path();
    f.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = 'P' where IDNum = '260304'"));
    button(s, "cmdPrint")->click();
    // Both clicks ran the status procedure, because the log has kept running since the first
    // print.
    EXPECT_EQ(ranLike(f, QStringLiteral("sp_Billing_UpdateStatusHBPS")).size(), 2);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(f.prompter.lastText().contains(QStringLiteral("HBPSCommunication"), Qt::CaseInsensitive)) << f.prompter.lastText().toStdString();
    EXPECT_EQ(noticeValue(f, "RecordStatus", "260304"), QStringLiteral("S"));
    // No transaction is left open after the failed report, and the tab stays where it was.
    EXPECT_EQ(f.db().transactionDepth(), 0);
    EXPECT_EQ(s->tabs()->currentIndex(), 3);

    // Revoke answered No writes only the remark.
    f.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = 'P' where IDNum = '260304'"));
    f.prompter.messages.clear();
    f.prompter.answer(ui::Answer::No);
    button(s, "cmdRevoke")->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    // The revoke asks first. Answered No, it runs no revoke statement and leaves the status at P,
    // but it still writes the remark.
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Are you sure you want to revoke the patient's hospital bill processing sheet ?"));
    EXPECT_EQ(f.prompter.messages[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(f.prompter.messages[0].defaultButton, 2);
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Verification"));
    EXPECT_TRUE(ranLike(f, QStringLiteral("RevokeHBPS ")).isEmpty());
    EXPECT_EQ(noticeValue(f, "RecordStatus", "260304"), QStringLiteral("P"));
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Revoke (HPBS Tab);")));

    // A right taken away after the tab was loaded is tested again on the click.
    f.run(QStringLiteral("update Billing..tbFinancialUserSettings set RevokeHBPS = 0 where UserID = 'E1001'"));
    f.prompter.messages.clear();
    button(s, "cmdRevoke")->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_EQ(noticeValue(f, "RecordStatus", "260304"), QStringLiteral("P"));

    // Yes: revoked, said, back to the statement tab.
    f.run(QStringLiteral("update Billing..tbFinancialUserSettings set RevokeHBPS = 1 where UserID = 'E1001'"));
    f.prompter.messages.clear();
    // This time the revoke goes through. There are two messages, the question and the success
    // notice; the status becomes R and the statement tab is shown.
    button(s, "cmdRevoke")->click();
    ASSERT_EQ(f.prompter.messages.size(), 2);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Patient's hospital bill processing sheet was successfully saved!"));
    EXPECT_EQ(noticeValue(f, "RecordStatus", "260304"), QStringLiteral("R"));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);

    // Cancel: the remark, then the statement tab.
    s->ShowTab(3);
    // Once the sheet is revoked, the tab's print button is disabled.
    EXPECT_FALSE(button(s, "cmdPrint")->isEnabled());
    button(s, "cmdCancelHBPS")->click();
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Cancel (HPBS Tab);")));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

TEST(InPatientAccountButtons, RequestForPaymentLetterCodeReportAndParameters)
{
    // The letter code is the payment option plus one. The report depends on the client too: for
    // option 0, SRMC prints the deposit request while NEKLI prints its final notice; for NEKLI the
    // notice level picks the first or second notice; for QAV the option picks doctor or patient.
    struct Case {
        const char *client;
        int option;  // checked payment option
        int notice;  // checked notice level
        const char *code;
        const char *report;
    };
    const Case cases[] = {
        {"SRMC", 0, 3, "1", "RequestForDeposit.rpt"},
        {"NEKLI", 0, 3, "1", "FinalNotice.rpt"},
        {"QAV", 2, 3, "3", "NoticetoDoctor.rpt"},
        {"QAV", 1, 3, "2", "NoticetoPatient.rpt"},
        {"NEKLI", 2, 1, "3", "FirstNotice.rpt"},
        {"NEKLI", 1, 2, "2", "SecondNotice.rpt"},
    };
    ScreenFixture f;
    auto &g = core::g();
    g.ReportsPath = QStringLiteral(REPORTS_FOLDER);
    for (const Case &c : cases) {
        g.ClientName = QString::fromLatin1(c.client);
        frmInPatient *s = f.open(QStringLiteral("260304"));
        s->ShowTab(5);
        s->control<QRadioButton>(QStringLiteral("optPaymentOption(%1)").arg(c.option))->setChecked(true);
        s->control<QRadioButton>(QStringLiteral("optNotice(%1)").arg(c.notice))->setChecked(true);
        f.db().setStatementLog(true);
        // The log is cleared for each case, so only the statements from this click are compared.
        f.db().clearStatementLog();
        button(s, "cmdRequestForPayment")->click();
        EXPECT_TRUE(f.prompter.messages.isEmpty()) << c.client << " " << f.prompter.lastText().toStdString();
        const QStringList ran = ranLike(f, QStringLiteral("PaymentRequestNotice"));
        // Each print records the notice twice: first with 1 and the case's code, then with 0 and
        // '4'.
        EXPECT_EQ(ran, (QStringList{QStringLiteral("Billing..sp_Billing_Update_PaymentRequestNotice '260304',1, '%1'").arg(QLatin1String(c.code)),
                                    QStringLiteral("Billing..sp_Billing_Update_PaymentRequestNotice '260304',0, '4'")}))
            << c.client;
        ASSERT_TRUE(g.CurrentReport) << c.client;
        EXPECT_TRUE(g.CurrentReport->fileName().endsWith(QLatin1String(c.report), Qt::CaseInsensitive))
            << c.client << " " << g.CurrentReport->fileName().toStdString();
        s->ShowTab(0);
    }
    // One notice kind is stored per case, in the order printed. The codes 1, 1, 3, 2, 3, 2 join as
    // "113232".
    db::Recordset kinds = f.db().execute(
        db::Statement("select group_concat(NoticeKind, '') as K from (select NoticeKind from Billing..tbBillPaymentRequestNotice where IDNum = '260304' order by NoticeID)"));
    EXPECT_EQ(kinds.text(QStringLiteral("K")), QStringLiteral("113232"));

    // The sixteen values, in order: the companies of rows 0 and 3 of the split as the database holds
    // them (the list trimmed and its last separator dropped), an "open" remark, a deposit that is no
    // number. The bill's figures and companies are read when the letter prints: what the boxes hold
    // from an earlier load is not printed.
    g.ClientName = QStringLiteral("SRMC");
    frmInPatient *s = f.open(QStringLiteral("260304"));
    s->ShowTab(5);
    // A company split that names account H0001 is added after the screen loaded. The letter must
    // read it at print time; the stale company boxes must not supply it.
    f.run(QStringLiteral("insert into Billing..tbParsMultipleCompanyMaster (IDNum, PrimaryAccount, Account1, Account1Amount, ProfFee1) "
                         "values ('260304', '', 'H0001', 0, 0)"));
    const QString maxicare =
        f.db().execute(db::Statement("select Company from Build_File..tbCoCompany where AccountNum = 'H0001'")).value(0).toString();
    for (int i = 0; i < 6; ++i)
        s->box(QStringLiteral("txtCompany(%1)").arg(i))->setText(QStringLiteral("STALE CORP."));
    for (const char *name : {"txtHospitalBill", "txtMedicalFee", "txtTotalPayment", "txtNetHospital"})
        s->box(QString::fromLatin1(name))->setText(QStringLiteral("123,456.00"));
    s->box(QStringLiteral("txtRemark"))->setText(QStringLiteral(" open "));
    s->box(QStringLiteral("txtForDeposit"))->setText(QStringLiteral("ABC"));
    s->box(QStringLiteral("txtAttendingDr"))->setText(QStringLiteral("  DR. REYES "));
    // Each of the sixteen parameters is read as text, with Money values in their plain form. An
    // empty list means no report was set.
    auto print = [&] {
        button(s, "cmdRequestForPayment")->click();
        QStringList got;
        if (!g.CurrentReport)
            return got;
        for (int i = 0; i < 16; ++i) {
            const QVariant v = g.CurrentReport->parameterValue(i);
            got.append(v.metaType() == QMetaType::fromType<db::Money>() ? v.value<db::Money>().toPlainString() : v.toString());
        }
        return got;
    };
    // A senior citizen's discount of 100.00 and the VAT it exempted, 12.00, stand on the bill.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                         "TransDate) values ('I', '260304', '100222', 'D-RFP', 'CF', 1, 100, 'C', 'D', '2026-03-16 08:00:00'), "
                         "('I', '260304', '100222', 'D-RFP', 'VT', 1, 12, 'C', 'D', '2026-03-16 08:00:00')"));
    const QStringList got = print();
    ASSERT_EQ(got.size(), 16);
    // Parameters 6 to 8 are copied from the result here, because the ledger checks below test
    // them. The attending doctor's leading spaces are dropped and the trailing one is kept.
    const QStringList want = {
        g.Company.toUpper(), maxicare + QStringLiteral("; PERSONAL"), s->PatientFullName, QStringLiteral("260304"), s->hospNum(),
        s->box(QStringLiteral("txtRoom"))->text(), got[6], got[7], got[8], g.HeadBilling,
        QStringLiteral("999"), s->control<QLabel>(QStringLiteral("lblNoticeDate"))->text(), QStringLiteral("0"), QStringLiteral("DR. REYES "),
        s->box(QStringLiteral("txtAdmDate"))->text(), g.CurrentUser->employeename(),
    };
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(got[i], want[i]) << "parameter " << i;
    // The stay's figures by its ledger: what it owes, the payments on it, and the bill before them.
    auto ledger = [&](const char *sql) { return db::Money::fromVariant(f.db().execute(db::Statement(sql)).value(0)); };
    const db::Money owed = ledger("select Balance from Billing..vwBillBalance where IDNum = '260304'");
    const db::Money paidBefore = ledger("select isnull(sum(Payment), 0) from Billing..vwBillStayAmounts where IDNum = '260304'");
    EXPECT_EQ(got[6], owed.toPlainString());
    EXPECT_EQ(got[7], paidBefore.toPlainString());
    // Parameter 8 is the bill before payments: what is owed plus what has been paid.
    EXPECT_EQ(got[8], (owed + paidBefore).toPlainString());
    // The boxes show what printed; the clerk's amount asked for stays.
    EXPECT_EQ(s->box(QStringLiteral("txtNetHospital"))->text(), core::formatNumber(owed + paidBefore, QStringLiteral("0.00")));
    EXPECT_EQ(s->box(QStringLiteral("txtForDeposit"))->text(), QStringLiteral("ABC"));
    // The viewer is modeless, in the main window's workspace.
    bool shown = false;
    // The viewer is found among the main window's workspace subwindows by its title.
    for (QMdiSubWindow *w : f.main.findChild<QMdiArea *>()->subWindowList())
        shown = shown || w->windowTitle() == QLatin1String("Request for Payment");
    EXPECT_TRUE(shown);

    // A payment posted since the tab was loaded is on the letter: less owed, the bill the same.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                         "TransDate) values ('I', '260304', '100222', 'OR-RFP', 'PY', 1, 100, 'C', 'S', '2026-03-16 09:00:00')"));
    // The letter adds up: the bill, less the payments, leaves what is owed.
    const QStringList paid = print();
    ASSERT_EQ(paid.size(), 16);
    // A payment of 100 posted after the first print lowers what is owed by 100 and raises the
    // payments by 100. The bill, their sum, is unchanged.
    EXPECT_EQ(paid[6], (owed - db::Money::fromInt(100)).toPlainString());
    EXPECT_EQ(paid[7], (paidBefore + db::Money::fromInt(100)).toPlainString());
    EXPECT_EQ(paid[8], (owed + paidBefore).toPlainString());

    // No company at all (a personal account, not split): the hospital number, whole.
    f.run(QStringLiteral("delete from Billing..tbParsMultipleCompanyMaster where IDNum = '260304'"));
    f.run(QStringLiteral("update Patient_Data..tbPatient set AccountNum = HospNum where IDNum = '260304'"));
    s->box(QStringLiteral("txtHospNum"))->setText(QStringLiteral(" 100222 "));
    EXPECT_EQ(print().value(1), QStringLiteral("100222"));

    // Cancel: the remark, then the statement tab.
    button(s, "cmdCancelRequestForPament")->click();
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Cancel (Request for Payment Tab);")));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

// The letter states the bill: while a senior citizen's discount of it is stale (a charge reversed
// after the discount was saved) none is printed nor recorded as sent.
TEST(InPatientAccountButtons, RequestForPaymentPrintsNoLetterOnAStaleDiscount)
{
    ScreenFixture f;
    core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
    // Posts a charge of 100 and saves the discount basis on it. The statement below then reverses
    // the latest positive hospital debit with a negative copy, so the saved discount no longer
    // matches the charges.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, Quantity, Amount, DrCr, Lgrp, "
                         "TransDate) values ('I', '260304', '100222', 'D9904', 'CF', 1, 100, 'C', 'D', '2026-03-16 08:00:00')"));
    f.run(QStringLiteral("Billing..sp_Billing_SaveDiscountBasis '260304', 'CF', 'D9904'"));
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                         "Amount, DrCr, Lgrp, UserID, TransDate, RoomID) select PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, "
                         "Description, 1, -Amount, DrCr, Lgrp, 'E1002', GetDate(), RoomID from Billing..tbBillDailyBill "
                         "where IDNum = '260304' and DrCr = 'D' and Lgrp = 'H' and Amount > 0 order by TransID desc limit 1"));
    // The database's own check must report the discount as stale before the button is tried.
    ASSERT_EQ(f.db().execute(db::Statement("select Billing.dbo.fn_StaleSeniorDiscount('260304')")).value(0).toString(), QStringLiteral("CF"));
    frmInPatient *s = f.open(QStringLiteral("260304"));
    s->ShowTab(5);
    // Any report left by an earlier test is cleared, so a null report afterwards means this click
    // set none.
    core::g().CurrentReport.reset();
    f.prompter.messages.clear();
    button(s, "cmdRequestForPayment")->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                                    "Compute the discount again (Compute Discount) before printing the statement."));
    EXPECT_FALSE(core::g().CurrentReport);
    // The letter is refused with the message, no report is set, and no notice row is written.
    EXPECT_EQ(f.db().execute(db::Statement("select count(*) from Billing..tbBillPaymentRequestNotice where IDNum = '260304'")).value(0).toInt(), 0);
}

TEST(InPatientAccountButtons, VerifySendsTheKindOfTheSelectedOption)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260304"));
    s->ShowTab(5);
    f.db().setStatementLog(true);
    for (int option = 0; option < 3; ++option) {
        s->control<QRadioButton>(QStringLiteral("optPaymentOption(%1)").arg(option))->setChecked(true);
        f.db().clearStatementLog();
        f.prompter.messages.clear();
        button(s, "cmdVerify")->click();
        // Verify sends kind option plus one, e.g. option 2 sends '3'. It runs one statement per
        // click, with no second call carrying '4' as printing has.
        EXPECT_EQ(ranLike(f, QStringLiteral("PaymentRequestNotice")),
                  QStringList{QStringLiteral("Billing..sp_Billing_Update_PaymentRequestNotice '260304',1, '%1'").arg(option + 1)});
        EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Notice was successfully verified!"));
        EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Verify (Request for Payment Tab);")));
    }
}

TEST(InPatientAccountButtons, TransferRefusesOrOpensItsDialogWithThePropertiesInOrder)
{
    ScreenFixture f;
    // Both screen registrations are needed so that the transfer windows can be opened by name
    // through the dialog seam.
    shell::registerAreaWindows();
    inpatient::registerInPatientScreen();
    auto &g = core::g();

    // Room upgrade: an admission never moved is refused; a moved one opens the re-pricing window.
    g.ClientName = QStringLiteral("RUF");
    frmInPatient *s = f.open(QStringLiteral("260304"));
    {
        OpenedWindows seen;
        // For this client, an admission that has never changed rooms is refused with a message,
        // and no window opens.
        s->cmdTransfer_Click();
        EXPECT_EQ(f.prompter.lastText(),
                  QStringLiteral("The Patient has not yet been transferred to other Room! Kindly Coordinate with the Nurse' Station"));
        EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("MESSAGE"));
        EXPECT_TRUE(seen.opened.isEmpty());
    }
    s = f.open(QStringLiteral("260310"));
    {
        OpenedWindows seen;
        s->cmdTransfer_Click();
        ASSERT_EQ(seen.opened.size(), 1);
        EXPECT_EQ(seen.opened[0].first, QStringLiteral("frmRoomTransfer"));
        QStringList names, values;
        for (const auto &[name, value] : seen.opened[0].second) {
            names << name;
            values << value.toString();
        }
        // The room-transfer window gets six properties in this order: hospital number, admission,
        // the three name parts, and the room, each taken from the screen's boxes.
        EXPECT_EQ(names, (QStringList{QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                      QStringLiteral("MiddleName"), QStringLiteral("NewRoom")}));
        EXPECT_EQ(values, (QStringList{s->box(QStringLiteral("txtHospNum"))->text(), QStringLiteral("260310"),
                                       s->box(QStringLiteral("txtPatientName(0)"))->text(), s->box(QStringLiteral("txtPatientName(1)"))->text(),
                                       s->box(QStringLiteral("txtPatientName(2)"))->text(), s->box(QStringLiteral("txtRoom"))->text()}));
        EXPECT_TRUE(f.prompter.dialogs.contains(QStringLiteral("frmRoomTransfer"))) << f.prompter.dialogs.join(',').toStdString();
    }

    // One client's VAT exemption: refused while a saved one stands, else its window with the name.
    g.ClientName = QStringLiteral("GOSPA");
    s = f.open(QStringLiteral("260304"));
    s->optionButton(0)->click();
    auto *transfer = s->control<QPushButton>(QStringLiteral("cmdTransfer"));
    // For this client, the first option gives the button the VAT-exemption role, shown in its
    // caption.
    ASSERT_EQ(transfer->text(), QStringLiteral("Vat-Exempt"));
    // A VAT-exempt credit of 12 stands on the bill, so the exemption is refused with one message.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('I', '260304', 'VE', 12, 'C', 'D', '2026-03-13 08:00:00')"));
    {
        OpenedWindows seen;
        f.prompter.messages.clear();
        transfer->click();
        ASSERT_EQ(f.prompter.messages.size(), 1);
        EXPECT_TRUE(f.prompter.lastText().startsWith(QStringLiteral("Kindly reverse first the previous VAT-EXEMPT transaction")));
        EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("MESSAGE"));
        EXPECT_TRUE(seen.opened.isEmpty());
    }
    // A matching entry of -12 cancels the earlier credit, and the exemption window then opens.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, RevenueID, Amount, DrCr, Lgrp, TransDate) "
                         "values ('I', '260304', 'VE', -12, 'C', 'D', '2026-03-13 09:00:00')"));
    {
        OpenedWindows seen;
        transfer->click();
        ASSERT_EQ(seen.opened.size(), 1);
        EXPECT_EQ(seen.opened[0].first, QStringLiteral("frmVatExempt"));
        const core::DialogProperties &p = seen.opened[0].second;
        ASSERT_EQ(p.size(), 2);
        EXPECT_EQ(p[0], (QPair<QString, QVariant>{QStringLiteral("IDNum"), QStringLiteral("260304")}));
        EXPECT_EQ(p[1].first, QStringLiteral("PatientName"));
        // The patient name is built as last name, comma, first name, space, middle name.
        EXPECT_EQ(p[1].second.toString(), s->box(QStringLiteral("txtPatientName(0)"))->text() + QStringLiteral(", ")
                                              + s->box(QStringLiteral("txtPatientName(1)"))->text() + QStringLiteral(" ")
                                              + s->box(QStringLiteral("txtPatientName(2)"))->text());
    }
}

TEST(InPatientAccountButtons, BillUpToLoadsSavesAndTheLabelIsReadAgain)
{
    ScreenFixture f;
    // A null hourly rate is stored so that the dialog's handling of a missing rate can be seen.
    f.run(QStringLiteral("update Station..tbNurseDischargeNotice set BillUpTo = '2026-03-15 14:30:00', HourlyRate = NULL where IDNum = '260304'"));
    frmInPatient *s = f.open(QStringLiteral("260304"));
    s->ShowTab(3);
    auto *label = s->control<QLabel>(QStringLiteral("lblBilledUpTo"));
    const QString stored = label->text();
    EXPECT_FALSE(stored.isEmpty());

    // Opened from the tab and closed unsaved: the label is read again all the same.
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    // The label is overwritten so the test can show it is read again from the database when the
    // dialog closes, even unsaved.
    label->setText(QStringLiteral("stale"));
    QString date, time, rate;
    f.prompter.onDialog([&](QDialog &d) {
        d.show();
        date = d.findChild<ui::DatePicker *>(QStringLiteral("dtpRoomDate"))->date().toString(QStringLiteral("MM/dd/yyyy"));
        time = d.findChild<QTimeEdit *>(QStringLiteral("dtpRoomTime"))->text();
        rate = d.findChild<QLineEdit *>(QStringLiteral("txtRate"))->text();
        return int(QDialog::Rejected);
    });
    button(s, "cmdUpdateBilled")->click();
    EXPECT_EQ(f.prompter.dialogs.last(), QStringLiteral("frmBillUpTo"));
    // The stored 14:30 is shown as 02:30 PM, and the null rate as "0".
    EXPECT_EQ(date, QStringLiteral("03/15/2026"));
    EXPECT_EQ(time, QStringLiteral("02:30 PM"));
    EXPECT_EQ(rate, QStringLiteral("0"));
    EXPECT_EQ(label->text(), stored);

    // Saved from the dialog: month first, the 24-hour clock, no seconds; the rate as a number.
    f.prompter.onDialog([&](QDialog &d) {
        d.show();
        d.findChild<ui::DatePicker *>(QStringLiteral("dtpRoomDate"))->setDate(QDate(2026, 3, 5));
        d.findChild<QTimeEdit *>(QStringLiteral("dtpRoomTime"))->setTime(QTime(21, 5, 45));
        d.findChild<QLineEdit *>(QStringLiteral("txtRate"))->setText(QStringLiteral("150"));
        button(&d, "cmdSave")->click();
        return d.result();
    });
    button(s, "cmdUpdateBilled")->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
    // The save writes the clerk, the rate as a bare number, and the date month first with the
    // 24-hour clock. The 45 seconds set in the dialog are dropped.
    EXPECT_EQ(ranLike(f, QStringLiteral("Update Station..tbNurseDischargeNotice")),
              QStringList{QStringLiteral("Update Station..tbNurseDischargeNotice set UpdBillUpToClerk = 'E1001', HourlyRate = 150, "
                                         "BillUpTo = '03/05/2026 21:05' where Idnum = '260304'")});
    // Read back, the value has zero seconds, and the label shows the same text as the database.
    EXPECT_EQ(noticeValue(f, "BillUpTo", "260304"), QStringLiteral("3/5/2026 9:05:00 PM"));
    EXPECT_EQ(noticeValue(f, "HourlyRate", "260304"), QStringLiteral("150"));
    EXPECT_EQ(noticeValue(f, "UpdBillUpToClerk", "260304"), QStringLiteral("E1001"));
    EXPECT_EQ(label->text(), QStringLiteral("3/5/2026 9:05:00 PM"));
}

TEST(InPatientAccountButtons, BillUpToRefusesWhatItCannotKeep)
{
    ScreenFixture f;
    f.db().setStatementLog(true);
    struct Case {
        const char *idNum;
        const char *rate;
        bool saved;
        const char *written;  // the rate as written
    };
    // "2.50" is saved and written as 2.5. An empty rate, "12A", admission 260301 and the billed
    // 260315 are each refused with the same error.
    const Case cases[] = {
        {"260304", "2.50", true, "2.5"}, {"260304", "", false, ""}, {"260304", "12A", false, ""}, {"260301", "100", false, ""},
        // billed 260315: its statements print the rate its notice held at the close
        {"260315", "250", false, ""},
    };
    for (const Case &c : cases) {
        inpatient::frmBillUpTo d;
        d.setIDNum(QString::fromLatin1(c.idNum));
        d.show();
        d.findChild<QLineEdit *>(QStringLiteral("txtRate"))->setText(QString::fromLatin1(c.rate));
        const QString before = noticeValue(f, "HourlyRate", c.idNum);
        f.prompter.messages.clear();
        f.db().clearStatementLog();
        button(&d, "cmdSave")->click();
        ASSERT_EQ(f.prompter.messages.size(), 1) << c.rate;
        if (c.saved) {
            EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data has been successfully saved!"));
            EXPECT_EQ(d.result(), QDialog::Accepted);
            EXPECT_EQ(noticeValue(f, "HourlyRate", c.idNum), QString::fromLatin1(c.written));
            // The log must hold the exact statement that wrote 2.5, once.
            EXPECT_TRUE(ranLike(f, QStringLiteral("HourlyRate = 2.5,")).size() == 1);
        } else {
            EXPECT_EQ(f.prompter.lastText(), QStringLiteral("An error occurred while saving!")) << c.idNum << c.rate;
            EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Critical);
            // A refused save leaves the dialog open and the stored rate unchanged.
            EXPECT_TRUE(d.isVisible()) << "stays open";
            EXPECT_EQ(noticeValue(f, "HourlyRate", c.idNum), before);
        }
    }
}
