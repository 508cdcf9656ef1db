/*
 * Drives the in-patient screen's notice, account and payment tabs through a ScreenFixture that
 * opens an admission by ID, then checks widgets, prompter messages, stored rows and the logged
 * statements. Each test opens the screen with f.open, changes tab with ShowTab or with real
 * clicks, and reads controls by their object names through the helpers below. Tests that check
 * writes turn the statement log on and clear it just before the action, so ranLike sees only what
 * that action ran. The tab indexes used are 0 (where the screen returns), 3 (the HBPS notice), 4
 * (Close/Open Account) and 5 (the payment request).
 */
#include "ScreenFixture.h"

#include "core/TextRoutines.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/ui/DatePicker.h"
#include "support/Clerk.h"

#include <QApplication>
#include <QCheckBox>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using inpatient::frmInPatient;
using testing_support::boxText;
using testing_support::ScreenFixture;

namespace {

// Each of these three helpers turns the Latin-1 name into a QString and goes through the screen's
// typed control<T> lookup, so the name must match the widget's object name exactly.
QString label(frmInPatient *s, const char *name) { return s->control<QLabel>(QString::fromLatin1(name))->text(); }
QCheckBox *check(frmInPatient *s, const char *name) { return s->control<QCheckBox>(QString::fromLatin1(name)); }
QPushButton *button(frmInPatient *s, const char *name) { return s->control<QPushButton>(QString::fromLatin1(name)); }

// Keeps log order, so callers can index the matches, as value(1) does to get the second isPHIC
// update; the case-insensitive match lets "isPHIC =" find the "Update ..." text whatever its
// casing.
QStringList ranLike(ScreenFixture &f, const QString &part)
{
    QStringList out;
    for (const QString &s : f.db().statementLog())
        if (s.contains(part, Qt::CaseInsensitive))
            out.append(s);
    return out;
}

// Casts to the embedded backend to run a raw script, such as CREATE TRIGGER, that the Statement
// builder is not used for; the cast holds only while the fixture runs on the embedded backend.
void runRaw(ScreenFixture &f, const QString &script) { static_cast<db::EmbeddedBackend &>(f.db().backend()).run(script, {}); }

// Real clicks, key presses and focus-out checks need a shown, active window; being a gtest ASSERT
// in a void helper, a failed activation returns from this helper only and the test goes on.
void showActive(frmInPatient *s)
{
    QWidget *w = s->window();
    w->show();
    ASSERT_TRUE(testing_support::activate(w));
}

} // namespace

TEST(InPatientAccountTabs, HbpsButtonsFollowTheSheetStatusAndTheRevokeRight)
{
    // One row per check: status goes into RecordStatus, right into RevokeHBPS, and print and
    // revoke are the enabled states expected after the tab loads.
    struct Case {
        const char *status;  // nullptr: Null
        bool right;
        bool print, revoke;
    };
    // Before each load Print is off and Revoke on, so an untouched pair shows as (false, true).
    const Case cases[] = {
        {"P", true, true, true},    {"P", false, true, false},  {"R", true, false, false}, {"S", true, false, false},
        {"F", true, false, false},  {"", true, false, false},   {nullptr, true, false, true}, {nullptr, false, false, true},
    };
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260304"));
    for (const Case &c : cases) {
        // NULL goes through a literal statement because arg() binds a value; the "" case stores an
        // empty string, which gives (false, false), while NULL gives the untouched pair (false,
        // true).
        if (c.status)
            f.db().execute(db::Statement("update Station..tbNurseDischargeNotice set RecordStatus = ? where IDNum = '260304'").arg(c.status));
        else
            f.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = NULL where IDNum = '260304'"));
        // E1001 is the user the save in a later test records as UserID, so this is the current
        // user's revoke right.
        f.db().execute(db::Statement("update Billing..tbFinancialUserSettings set RevokeHBPS = ? where UserID = 'E1001'").num(c.right ? 1 : 0));
        button(s, "cmdPrint")->setEnabled(false);
        button(s, "cmdRevoke")->setEnabled(true);
        // Every case must keep tab 3, because 260304 has a notice whatever its status.
        s->ShowTab(3);
        // Labels failures, for example "P with right" or "Null without".
        const std::string what = std::string(c.status ? c.status : "Null") + (c.right ? " with right" : " without");
        EXPECT_EQ(s->tabs()->currentIndex(), 3) << what;
        EXPECT_EQ(button(s, "cmdPrint")->isEnabled(), c.print) << what;
        EXPECT_EQ(button(s, "cmdRevoke")->isEnabled(), c.revoke) << what;
        // Leaving for tab 0 makes the next case enter tab 3 again, so the buttons are set once
        // more from the new status.
        s->ShowTab(0);
    }
    // Not one of the eight loads may raise a message, the no-notice message included.
    EXPECT_TRUE(f.prompter.messages.isEmpty());
    EXPECT_TRUE(f.remarks().contains(QStringLiteral("Click HPBS Tab;")));
}

TEST(InPatientAccountTabs, HbpsShowsTheNoticeAndEmptyTextForNullDates)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260315"));
    s->ShowTab(3);
    EXPECT_EQ(label(s, "lblNoticeDate"), QStringLiteral("03/15/2026"));
    EXPECT_EQ(label(s, "lblNoticeTime"), QStringLiteral("02:00:00 AM"));
    EXPECT_EQ(label(s, "lblOrderedDate"), QStringLiteral("03/15/2026"));
    EXPECT_EQ(label(s, "lblOrderedTime"), QStringLiteral("02:15:00 AM"));
    EXPECT_EQ(label(s, "lblBilledDate"), QStringLiteral("03/15/2026"));
    // The billed time is expected in lower-case "am", unlike the notice and order times.
    EXPECT_EQ(label(s, "lblBilledTime"), QStringLiteral("08:15:00 am"));
    EXPECT_EQ(label(s, "lblOperationDate"), QStringLiteral("03/12/2026"));
    EXPECT_EQ(label(s, "lblNoticeNurse"), QStringLiteral("MARIA L. SANTOS, RN"));
    // Billed Up To stays empty even for this fully filled notice.
    EXPECT_EQ(label(s, "lblBilledUpTo"), QString());
    EXPECT_EQ(boxText(s, "txtOperation"), QStringLiteral("APPENDECTOMY"));
    EXPECT_EQ(boxText(s, "txtDiag"), QStringLiteral("ACUTE APPENDICITIS"));
    EXPECT_EQ(boxText(s, "txtDoctorFees"), QStringLiteral("DR. GARCIA - SURGEON 25,000.00"));
    EXPECT_EQ(s->control<QTextEdit>(QStringLiteral("txtRemarks"))->toPlainText(), QStringLiteral("WOUND CARE AT OPD"));

    // Another admission's notice without billed, order or operation dates leaves those labels empty.
    s->ShowTab(0);
    // f.open returns the screen for the newly opened admission, so s is replaced before it is used
    // again.
    s = f.open(QStringLiteral("260305"));
    s->ShowTab(3);
    EXPECT_EQ(label(s, "lblNoticeDate"), QStringLiteral("03/16/2026"));
    for (const char *name : {"lblOrderedDate", "lblOrderedTime", "lblBilledDate", "lblBilledTime", "lblOperationDate", "lblNoticeNurse"})
        EXPECT_EQ(label(s, name), QString()) << name;

    // No notice at all: the message, both buttons off, back to the statement tab.
    s->ShowTab(0);
    s = f.open(QStringLiteral("260301"));
    // Print is switched on first, so the false checked below can only come from the no-notice
    // path.
    button(s, "cmdPrint")->setEnabled(true);
    s->ShowTab(3);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Patient has no discharge notice yet."));
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Notification"));
    // The screen goes back to tab 0 and does not stay on the notice tab.
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_FALSE(button(s, "cmdPrint")->isEnabled());
    EXPECT_FALSE(button(s, "cmdRevoke")->isEnabled());
}

TEST(InPatientAccountTabs, AccountTabShowsTheStoredSettingsAndWritesNothing)
{
    ScreenFixture f;
    // The flags are set in the stored rows before the screen opens, so the tab must show them as
    // read from the database.
    f.run(QStringLiteral("update Patient_Data..tbPatient set cashbasis = 1, okeylab = 0, isPHIC = 1 where IDNum = '260304'"));
    // With okeylab 0 here and OkeyOX and okeyDR 0, the laboratory, oxygen and DR boxes are the
    // three expected unticked in the loop below.
    f.run(QStringLiteral("insert into Billing..tbBillCashBasis (IDNum, OkeyOX, okeyDR, WithPromisoryNote) values ('260304', 0, 0, 1)"));
    frmInPatient *s = f.open(QStringLiteral("260304"));
    // The log starts after f.open so the statements run by the load of the screen itself are not
    // counted.
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    s->ShowTab(4);
    EXPECT_TRUE(check(s, "chkCashBasis")->isChecked());
    EXPECT_TRUE(check(s, "chkPromisory")->isChecked());
    EXPECT_TRUE(check(s, "chkPHICOptional")->isChecked());
    EXPECT_FALSE(check(s, "chkOptionalMedicare")->isChecked());
    // Every listed cost-centre box is expected ticked except these three.
    const QStringList off = {QStringLiteral("chkLB"), QStringLiteral("chkOxygen"), QStringLiteral("chkDR")};
    for (const char *name : {"chkPH", "chkCT", "chkLB", "chkDR", "chkNuclear", "chkER", "chkICU", "chkPICU", "chkDiet", "chkAudio",
                             "chkNursery", "chkPT", "chkCS", "chkUS", "chkXR", "chkRTS", "chkHS", "chkDI", "chkMammo", "chkEndo", "chk3D",
                             "chkBrachy", "chkChemo", "chkLinac", "chkECG", "chkOR", "chkMinorOR", "chkRadiation", "chkMRI", "chkWC",
                             "chkEye", "chkCCU", "chkNurse", "chkOxygen"})
        EXPECT_EQ(check(s, name)->isChecked(), !off.contains(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(ranLike(f, QStringLiteral("isPHIC =")).isEmpty()) << "loading the tab writes nothing";

    // The clerk's own click writes at once, outside any save.
    check(s, "chkPHICOptional")->click();
    // isPHIC was 1, so the first click unticks and writes '0' at once, as a quoted string.
    EXPECT_EQ(ranLike(f, QStringLiteral("isPHIC =")), QStringList{QStringLiteral("Update Patient_Data..tbPatient set isPHIC = '0' where IDNum = '260304'")});
    db::Recordset rs = f.db().execute(db::Statement("select isPHIC from Patient_Data..tbPatient where IDNum = '260304'"));
    EXPECT_EQ(rs.value(QStringLiteral("isPHIC")).toInt(), 0);
    // Ticked, it stores 1, as the visit's box does.
    check(s, "chkPHICOptional")->click();
    // value(1) is the second isPHIC update logged since the clear, the one this click ran.
    EXPECT_EQ(ranLike(f, QStringLiteral("isPHIC =")).value(1), QStringLiteral("Update Patient_Data..tbPatient set isPHIC = '1' where IDNum = '260304'"));
    EXPECT_EQ(f.db().execute(db::Statement("select isPHIC from Patient_Data..tbPatient where IDNum = '260304'")).value(0).toInt(), 1);
    // A third click leaves isPHIC at 0, the unticked state checked after the cash-basis clicks.
    check(s, "chkPHICOptional")->click();

    // Ticking cash basis closes every cost centre; the three other boxes keep their state.
    check(s, "chkCashBasis")->click();
    check(s, "chkCashBasis")->click();
    EXPECT_TRUE(check(s, "chkCashBasis")->isChecked());
    EXPECT_FALSE(check(s, "chkPH")->isChecked());
    EXPECT_FALSE(check(s, "chkNurse")->isChecked());
    EXPECT_TRUE(check(s, "chkPromisory")->isChecked());
    EXPECT_FALSE(check(s, "chkPHICOptional")->isChecked());

    // Without a patient row the exclusion shows unticked.
    s->ShowTab(0);
    // Ticked again here, so the unticked box after the reload can only come from the missing
    // patient row.
    check(s, "chkPHICOptional")->click();
    // A stay is removed only without ledger lines.
    f.run(QStringLiteral("delete from Billing..tbBillDailyBill where IDNum = '260304'"));
    f.run(QStringLiteral("delete from Patient_Data..tbPatient where IDNum = '260304'"));
    s->ShowTab(4);
    EXPECT_FALSE(check(s, "chkPHICOptional")->isChecked());
}

TEST(InPatientAccountTabs, RequestForPaymentFigures)
{
    ScreenFixture f(QStringLiteral("clerk"));
    // Clears the stay's ledger so only the eight rows below make up the figures.
    f.run(QStringLiteral("delete from Billing..tbBillDailyBill where IDNum = '260304'"));
    // LB 6.00 less the discount 1.00, the VAT exempted 0.50, PhilHealth 1.00 and the HMO's 0.50: a
    // hospital bill of 3.00, paid 1.00; the doctor's fee of 2.00, paid 0.50.
    f.run(QStringLiteral("insert into Billing..tbBillDailyBill (PatientType, IDNum, RevenueID, ItemID, Amount, DrCr, Lgrp, TransDate) values "
                         "('I', '260304', 'LB', '', 6, 'D', 'H', '2026-03-13 08:00:00'), ('I', '260304', 'MD', '1004', 2, 'P', 'F', '2026-03-13 08:00:00'), "
                         "('I', '260304', 'OR', '', 1, 'C', 'S', '2026-03-13 08:00:00'), ('I', '260304', 'CF', '', 1, 'C', 'D', '2026-03-13 09:00:00'), "
                         "('I', '260304', 'VE', '', 0.5, 'C', 'D', '2026-03-13 09:00:00'), ('I', '260304', 'PC', '', 1, 'C', 'D', '2026-03-13 10:00:00'), "
                         "('I', '260304', 'HM', '', 0.5, 'C', 'D', '2026-03-13 10:00:00'), ('I', '260304', 'PP', '1004', 0.5, 'P', 'S', '2026-03-13 11:00:00')"));
    // Writes the rights and logs in again, so the session holds the new letters before the next
    // ShowTab(5); a failed login returns from the lambda only.
    auto letters = [&](const char *l) {
        f.db().execute(db::Statement("update Billing..tbSecUser set UserRights = ? where UserID = 'clerk'").arg(l));
        ASSERT_TRUE(f.session.user.login(QStringLiteral("clerk"), QStringLiteral("clerk2026")));
    };
    // With K the tab loads its figures; with C, below, it refuses.
    letters("K");
    frmInPatient *s = f.open(QStringLiteral("260304"));
    s->ShowTab(5);
    const std::pair<const char *, const char *> expected[] = {
        // Hospital Bill: the bill less every payment (1.50); Net Hospital: the bill before them.
        {"txtHospitalBill", "1.50"}, {"txtDeposit", "1.50"}, {"txtMedicalFee", "2.00"}, {"txtNetHospital", "5.00"}, {"txtForDeposit", "5.00"},
    };
    for (const auto &[name, value] : expected)
        EXPECT_EQ(boxText(s, name), QString::fromLatin1(value)) << name;
    // What the stay owes by its ledger: the hospital bill and the medical fee the tab shows.
    EXPECT_EQ(db::Money::fromVariant(f.db().execute(db::Statement("select Balance from Billing..vwBillBalance where IDNum = '260304'")).value(0)),
              core::ToCurrency(boxText(s, "txtHospitalBill")) + core::ToCurrency(boxText(s, "txtMedicalFee")));
    // The notice date label is filled on this tab too.
    EXPECT_EQ(label(s, "lblNoticeDate"), QStringLiteral("03/16/2026"));

    // Without the letters: the message, the tab stays and the figures are those of the last load.
    s->box(QStringLiteral("txtForDeposit"))->setText(QStringLiteral("7.50"));
    s->ShowTab(0);
    letters("C");
    // Refused, the tab index still stays at 5.
    s->ShowTab(5);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_EQ(s->tabs()->currentIndex(), 5);
    EXPECT_EQ(boxText(s, "txtHospitalBill"), QStringLiteral("1.50"));
    EXPECT_EQ(boxText(s, "txtForDeposit"), QStringLiteral("7.50"));
}

TEST(InPatientAccountTabs, SaveSendsEverySettingBoundAndTheDisplayReadsItBack)
{
    ScreenFixture f;
    // Set before the screen opens, so the client name is in effect for the load and the save.
    core::g().ClientName = QStringLiteral("RUF");
    // An all-default cash-basis row for the save to write into.
    f.run(QStringLiteral("insert into Billing..tbBillCashBasis (IDNum) values ('260304')"));
    frmInPatient *s = f.open(QStringLiteral("260304"));
    s->ShowTab(4);
    // Oxygen starts ticked, so this click unticks it; it reads back unticked after the reopen.
    check(s, "chkOxygen")->click();
    // The apostrophe is sent and stored as a backtick, while AdmissionRemarks keeps the typed
    // apostrophe.
    s->box(QStringLiteral("txtRemark"))->setText(QStringLiteral("OK'D BY MR. CRUZ"));
    s->box(QStringLiteral("txtCheck"))->setText(QStringLiteral("CHK"));
    s->box(QStringLiteral("txtCard"))->setText(QStringLiteral("12.50"));
    s->box(QStringLiteral("txtLOA"))->setText(QStringLiteral("100"));
    s->box(QStringLiteral("txtApproved(0)"))->setText(QStringLiteral("E1005"));
    // Unticked because there is no LOA date on file, and the picker is enabled only while the box
    // is ticked.
    EXPECT_FALSE(check(s, "chkLOADate")->isChecked()) << "no LOA date on file";
    EXPECT_FALSE(s->control<ui::DatePicker>(QStringLiteral("dtpLOADate"))->isEnabled());
    check(s, "chkLOADate")->setChecked(true);
    EXPECT_TRUE(s->control<ui::DatePicker>(QStringLiteral("dtpLOADate"))->isEnabled());
    s->control<ui::DatePicker>(QStringLiteral("dtpLOADate"))->setDate(QDate(2026, 3, 14));
    // 112.5 is the card 12.50 plus the LOA 100; the text "CHK" in the check box adds nothing.
    EXPECT_EQ(boxText(s, "txtCreditLimit"), QStringLiteral("112.5"));
    f.db().setStatementLog(true);
    f.db().clearStatementLog();
    button(s, "cmdSave")->click();

    // The whole call is compared, so each setting's place in the list is checked: the remark with
    // its backtick, the limit 112.5, approver E1005, user E1001, card 12.5, LOA 100 and the LOA
    // date as MM/dd/yyyy.
    const QString expected = QStringLiteral(
        "Billing..sp_BILLING_CloseOpenAccount '260304', 1, 1, 1, 1, 1, 1, 'OK`D BY MR. CRUZ', 112.5, 'E1005', 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, "
        "1, 1, 'E1001', 0, 0, 12.5, 100, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, '03/14/2026', 1, 0");
    // The save issues exactly one CloseOpenAccount call and no second one.
    EXPECT_EQ(ranLike(f, QStringLiteral("CloseOpenAccount")), QStringList{expected});
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data successfully saved!"));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_EQ(s->AdmissionRemarks, QStringLiteral("OK'D BY MR. CRUZ"));
    // accountSetting reads the screen's kept copy of the settings, which follows the save without
    // a reload.
    EXPECT_TRUE(s->accountSetting(QStringLiteral("cashbasis")));
    EXPECT_FALSE(s->accountSetting(QStringLiteral("OkeyOX")));
    // The remarks trail ends with the tab click and then the save, with the credit limit it sent.
    EXPECT_TRUE(f.remarks().endsWith(QStringLiteral("Click Close/Open Account Tab;Click Save(Close/Open Account Tab) 112.5;")));

    // Opened again, the screen shows what was saved.
    s->ShowTab(0);
    // Opening another admission and then 260304 again makes the tab read everything back from the
    // database and not from the earlier screen.
    s = f.open(QStringLiteral("260306"));
    s = f.open(QStringLiteral("260304"));
    s->ShowTab(4);
    EXPECT_TRUE(check(s, "chkCashBasis")->isChecked());
    EXPECT_FALSE(check(s, "chkOxygen")->isChecked());
    EXPECT_TRUE(check(s, "chkNurse")->isChecked());
    EXPECT_EQ(boxText(s, "txtRemark"), QStringLiteral("OK`D BY MR. CRUZ"));
    EXPECT_EQ(boxText(s, "txtCard"), QStringLiteral("12.5"));
    EXPECT_EQ(boxText(s, "txtLOA"), QStringLiteral("100"));
    // Read back, the limit shows two decimals, 112.50, though 112.5 was sent.
    EXPECT_EQ(boxText(s, "txtCreditLimit"), QStringLiteral("112.50"));
    EXPECT_TRUE(check(s, "chkLOADate")->isChecked());
    EXPECT_EQ(s->control<ui::DatePicker>(QStringLiteral("dtpLOADate"))->date(), QDate(2026, 3, 14));
    // The approver and the saving user are stored in the cash-basis row.
    db::Recordset rs = f.db().execute(db::Statement("select ApprovedBy, UserID from Billing..tbBillCashBasis where IDNum = '260304'"));
    EXPECT_EQ(rs.text(QStringLiteral("ApprovedBy")), QStringLiteral("E1005"));
    EXPECT_EQ(rs.text(QStringLiteral("UserID")), QStringLiteral("E1001"));

    // LOA date unticked: an empty date, stored as none.
    check(s, "chkLOADate")->setChecked(false);
    f.db().clearStatementLog();
    button(s, "cmdSave")->click();
    ASSERT_EQ(ranLike(f, QStringLiteral("CloseOpenAccount")).size(), 1);
    // The unticked LOA date is sent as an empty string just before the last two arguments.
    EXPECT_TRUE(ranLike(f, QStringLiteral("CloseOpenAccount"))[0].endsWith(QStringLiteral(", '', 1, 0")));
    rs = f.db().execute(db::Statement("select LOADate from Billing..tbBillCashBasis where IDNum = '260304'"));
    EXPECT_TRUE(rs.isNull(QStringLiteral("LOADate")));
}

TEST(InPatientAccountTabs, RefusedCreditLimitAndServerErrorChangeNothing)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260304"));
    // Joins the three columns the save would touch with '|' so a single compare covers them.
    auto stored = [&] {
        db::Recordset rs = f.db().execute(db::Statement("select CreditLine, Remarks, okeylab from Patient_Data..tbPatient where IDNum = '260304'"));
        return rs.text(QStringLiteral("CreditLine")) + QLatin1Char('|') + rs.text(QStringLiteral("Remarks")) + QLatin1Char('|')
               + rs.text(QStringLiteral("okeylab"));
    };
    const QString before = stored();
    s->ShowTab(4);
    check(s, "chkLB")->click();
    s->box(QStringLiteral("txtRemark"))->setText(QStringLiteral("CHANGED"));
    f.db().setStatementLog(true);

    // Letters, an empty box and text with extra characters after a number are each refused before
    // any statement runs.
    for (const char *limit : {"12A", "", "1; DROP TABLE X"}) {
        f.db().clearStatementLog();
        f.prompter.messages.clear();
        s->box(QStringLiteral("txtCreditLimit"))->setText(QString::fromLatin1(limit));
        button(s, "cmdSave")->click();
        EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Please enter a valid credit limit.")) << limit;
        EXPECT_TRUE(ranLike(f, QStringLiteral("CloseOpenAccount")).isEmpty()) << limit;
        // A refused save leaves the clerk on tab 4.
        EXPECT_EQ(s->tabs()->currentIndex(), 4);
    }
    EXPECT_EQ(stored(), before);

    // The server refuses the cash-basis row: the admission's part is rolled back too, the error shows.
    runRaw(f, QStringLiteral("CREATE TRIGGER Billing.trRefuseCash BEFORE INSERT ON tbBillCashBasis BEGIN SELECT RAISE(ABORT, 'cash basis locked'); END;"));
    s->box(QStringLiteral("txtCreditLimit"))->setText(QStringLiteral("500"));
    f.prompter.messages.clear();
    button(s, "cmdSave")->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    // The server's own text reaches the message box.
    EXPECT_TRUE(f.prompter.lastText().contains(QStringLiteral("cash basis locked"))) << f.prompter.lastText().toStdString();
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_EQ(s->tabs()->currentIndex(), 4);
    // The patient row is unchanged, so the admission's update and the refused insert were undone
    // together.
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(boxText(s, "txtRemark"), QStringLiteral("CHANGED"));
    // Drops the trigger so the database is left without it.
    runRaw(f, QStringLiteral("DROP TRIGGER Billing.trRefuseCash;"));
}

// Closed 260315: its remarks and credit limit are on its papers and stay as closed, whichever way
// they are written (the tab's save, another station); the cost centres, cash basis and PhilHealth
// flags no paper of a closed bill reads are still saved.
TEST(InPatientAccountTabs, AClosedBillTakesTheFlagsItsPapersDoNotReadAndKeepsTheRest)
{
    using testing_support::clickOn;
    using testing_support::clickTab;
    ScreenFixture f;
    // Gives the closed admission a cash-basis row for the allowed flags to be saved into.
    f.run(QStringLiteral("insert into Billing..tbBillCashBasis (IDNum) values ('260315')"));
    // Snapshots every column of both rows as name=value pairs; TransDate is left out, so a change
    // to it alone does not count as a difference.
    const auto stored = [&] {
        QString out;
        for (const char *table : {"Patient_Data..tbPatient", "Billing..tbBillCashBasis"}) {
            db::Recordset rs = f.db().execute(db::Statement(QStringLiteral("select * from %1 where IDNum = '260315'").arg(QLatin1String(table))));
            for (int c = 0; c < rs.fieldCount(); ++c)
                if (rs.fieldName(c).compare(QLatin1String("TransDate"), Qt::CaseInsensitive) != 0)
                    out += rs.fieldName(c) + QLatin1Char('=') + rs.text(c) + QLatin1Char('|');
        }
        return out;
    };
    // Reads one named column of the 260315 row from the given table.
    const auto column = [&](const char *table, const char *name) {
        return f.db().execute(db::Statement(QStringLiteral("select %1 from %2 where IDNum = '260315'").arg(QLatin1String(name), QLatin1String(table))))
            .value(QString::fromLatin1(name));
    };
    frmInPatient *s = f.open(QStringLiteral("260315"));
    // Needed because this test clicks and types through real input events.
    showActive(s);
    // A billing date on the screen confirms 260315 opens as billed before the closed-bill rules
    // are checked.
    ASSERT_FALSE(boxText(s, "txtBillingDate").isEmpty());
    // Replaces the whole box text by real key presses after clicking and focusing it; an empty
    // text is typed as Delete over the selection.
    const auto typeInto = [&](const char *name, const QString &text) {
        QLineEdit *box = s->box(QString::fromLatin1(name));
        clickOn(box);
        ASSERT_TRUE(testing_support::focusIn(box));
        box->selectAll();
        if (text.isEmpty())
            testing_support::press(Qt::Key_Delete);
        else
            testing_support::typeKeys(text);
    };

    // Each of what its papers print, typed with a cost centre unticked: refused as every save of a
    // closed bill is, nothing written, the clerk's entries left on the tab.
    struct Refused {
        const char *box;
        const char *typed;
        const char *stored;
    };
    // stored holds the value on file, "" for the remark and "0" for the limit, used to put the box
    // back afterwards.
    for (const Refused &c : {Refused{"txtRemark", "PAID IN FULL", ""}, Refused{"txtCreditLimit", "5000", "0"}}) {
        SCOPED_TRACE(c.box);
        clickTab(s->tabs(), 4);
        ASSERT_EQ(s->tabs()->currentIndex(), 4);
        const QString before = stored();
        // Unticking the laboratory gives the refused save a changed cost centre as well as the
        // typed paper value.
        clickOn(check(s, "chkLB"));
        typeInto(c.box, QString::fromLatin1(c.typed));
        f.prompter.messages.clear();
        clickOn(button(s, "cmdSave"));
        ASSERT_EQ(f.prompter.messages.size(), 1);
        EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."));
        EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Notification"));
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(s->tabs()->currentIndex(), 4);
        // The refusal leaves the typed text in the box.
        EXPECT_EQ(boxText(s, c.box), QString::fromLatin1(c.typed));
        // Put back as stored, the laboratory ticked again.
        typeInto(c.box, QString::fromLatin1(c.stored));
        clickOn(check(s, "chkLB"));
    }

    // The flags no paper of a closed bill reads: a cost centre (so cash basis), the promissory note
    // and the optional PhilHealth computation, saved with the remarks and credit limit as they stand.
    clickOn(check(s, "chkOxygen"));
    clickOn(check(s, "chkLB"));
    clickOn(check(s, "chkPromisory"));
    clickOn(check(s, "chkOptionalMedicare"));
    f.prompter.messages.clear();
    clickOn(button(s, "cmdSave"));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Data successfully saved!"));
    // A successful save returns to tab 0, which is why tab 4 is clicked again below.
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_EQ(column("Patient_Data..tbPatient", "okeylab").toInt(), 0);
    EXPECT_EQ(column("Patient_Data..tbPatient", "cashbasis").toInt(), 1);
    EXPECT_EQ(column("Billing..tbBillCashBasis", "OkeyOX").toInt(), 0);
    EXPECT_EQ(column("Billing..tbBillCashBasis", "WithPromisoryNote").toInt(), 1);
    EXPECT_EQ(column("Billing..tbBillCashBasis", "OptionalMedicareComputation").toInt(), 1);
    // Remarks and credit line keep their closed values, empty and 0.
    EXPECT_EQ(column("Patient_Data..tbPatient", "Remarks").toString(), QString());
    EXPECT_EQ(column("Patient_Data..tbPatient", "CreditLine").toInt(), 0);

    // "Exclude PHIC (Summary of Accounts)" is saved as it is ticked.
    clickTab(s->tabs(), 4);
    f.prompter.messages.clear();
    // The exclusion is written at the click with no save and no message, even on a closed bill.
    clickOn(check(s, "chkPHICOptional"));
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    EXPECT_EQ(column("Patient_Data..tbPatient", "isPHIC").toInt(), 1);

    // Another station writing the row itself meets the same rule.
    db::Connection other(db::EmbeddedBackend::open(f.session.folder(), {}));
    const QString before = stored();
    for (const char *write : {"update Patient_Data..tbPatient set Remarks = 'ELSEWHERE' where IDNum = '260315'",
                              "update Patient_Data..tbPatient set CreditLine = 9000 where IDNum = '260315'"}) {
        try {
            other.execute(db::Statement(write));
            // Reached only when the write did not throw.
            ADD_FAILURE() << "taken: " << write;
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("already closed (BILLED)"))) << e.description().toStdString();
        }
    }
    // Neither refused write changed any column of either row.
    EXPECT_EQ(stored(), before);
    // A cost-centre column is still writable from the other station.
    other.execute(db::Statement("update Patient_Data..tbPatient set okeyct = 0 where IDNum = '260315'"));
    EXPECT_EQ(column("Patient_Data..tbPatient", "okeyct").toInt(), 0);
}

TEST(InPatientAccountTabs, EntryFieldsKeysCreditLimitApproverRoomAndLoaDate)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260304"));
    showActive(s);
    s->ShowTab(4);

    // Capitals, no apostrophe; Enter moves on.
    QLineEdit *remark = s->box(QStringLiteral("txtRemark"));
    remark->clear();
    remark->setFocus();
    // The typed a is taken as A and the apostrophe is dropped.
    QTest::keyClicks(remark, QStringLiteral("a'"));
    EXPECT_EQ(remark->text(), QStringLiteral("A"));
    QTest::keyClick(remark, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), remark);

    // The running credit limit, and amount boxes that take digits and signs only.
    s->BaseCreditLimit = QStringLiteral("100.00");
    QLineEdit *checkBox = s->box(QStringLiteral("txtCheck"));
    checkBox->clear();
    s->box(QStringLiteral("txtCard"))->clear();
    s->box(QStringLiteral("txtLOA"))->clear();
    checkBox->setFocus();
    // The x is dropped, leaving 50.
    QTest::keyClicks(checkBox, QStringLiteral("5x0"));
    QTest::keyClicks(s->box(QStringLiteral("txtLOA")), QStringLiteral("25"));
    EXPECT_EQ(checkBox->text(), QStringLiteral("50"));
    EXPECT_EQ(boxText(s, "txtCreditLimit"), QStringLiteral("175"));
    // Letters are refused in each of these boxes, while digits, minus, plus and the point are
    // taken anywhere in the text.
    for (const char *name : {"txtCard", "txtCreditLimit", "txtForDeposit"}) {
        QLineEdit *b = s->box(QString::fromLatin1(name));
        b->clear();
        QTest::keyClicks(b, QStringLiteral("a1-+.b"));
        EXPECT_EQ(b->text(), QStringLiteral("1-+.")) << name;
    }
    // Entering the credit limit selects its whole text, ready to be typed over.
    remark->setFocus();
    s->box(QStringLiteral("txtCreditLimit"))->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(s->box(QStringLiteral("txtCreditLimit"))->selectedText(), QStringLiteral("1-+."));

    // The approver: found replaces the code and gives the name, not found empties both.
    QLineEdit *code = s->box(QStringLiteral("txtApproved(0)"));
    QLineEdit *name = s->box(QStringLiteral("txtApproved(1)"));
    code->setFocus();
    // Leaving the box by Tab looks the code up: the padded lower-case e1005 is found and written
    // back as E1005 with a name.
    code->setText(QStringLiteral(" e1005 "));
    QTest::keyClick(code, Qt::Key_Tab);
    EXPECT_EQ(code->text(), QStringLiteral("E1005"));
    EXPECT_FALSE(name->text().isEmpty());
    code->setText(QStringLiteral("NOBODY"));
    // Find with an unknown code empties both the code and the name.
    button(s, "cmdFind")->click();
    EXPECT_EQ(code->text(), QString());
    EXPECT_EQ(name->text(), QString());

    // The original room: a refused room keeps the focus, a known one is taken.
    QLineEdit *room = s->box(QStringLiteral("txtOriginalRoom"));
    room->setFocus();
    room->setText(QStringLiteral("NO-SUCH"));
    // Tab out of an unknown room; processEvents lets the check run before focus is read.
    QTest::keyClick(room, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), room);
    room->setText(QStringLiteral("110"));
    QTest::keyClick(room, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), room);
    EXPECT_EQ(room->text(), QStringLiteral("110"));

    // The LOA date may not come before the admission (03/12/2026); the same day passes.
    auto *loa = s->control<ui::DatePicker>(QStringLiteral("dtpLOADate"));
    // Made visible so the picker can take focus and its focus-out check can run.
    loa->setVisible(true);
    check(s, "chkLOADate")->setChecked(true);
    f.prompter.messages.clear();
    // Admission is on 03/12/2026, so 03/11 is refused and 03/12 itself is taken.
    for (const auto &[date, refused] : {std::pair{QDate(2026, 3, 11), true}, std::pair{QDate(2026, 3, 12), false}}) {
        f.prompter.messages.clear();
        loa->setDate(date);
        // Focus into the picker and then away makes the date be checked on leaving.
        loa->setFocus();
        remark->setFocus();
        QCoreApplication::processEvents();
        if (refused) {
            ASSERT_EQ(f.prompter.messages.size(), 1);
            EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Invalid LOA Date. It should be greater than Admission Date."));
            EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("WARNING!"));
            EXPECT_EQ(QApplication::focusWidget(), loa);
        } else {
            EXPECT_TRUE(f.prompter.messages.isEmpty());
            EXPECT_EQ(QApplication::focusWidget(), remark);
        }
    }
}

TEST(InPatientAccountTabs, VipMarkerCyclesFourRedsUntilTheScreenCloses)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260304"));
    auto *timer = s->findChild<QTimer *>(QStringLiteral("timerB"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 250);
    // The marker is a label on the main window, found there and not on the screen.
    auto *vip = f.main.findChild<QLabel *>(QStringLiteral("lblVIP"));
    ASSERT_TRUE(vip);
    const auto colour = [vip] { return vip->palette().color(QPalette::Window); };
    const QColor reds[] = {QColor(255, 192, 192), QColor(255, 0, 0), QColor(192, 0, 0), QColor(128, 0, 0)};

    // The running timer steps the marker by itself.
    const QColor before = colour();
    // Waits up to 30 seconds for the running timer to change the colour at least once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return colour() != before; }, 30000));

    // Stepped by hand with the timer stopped: the four reds in turn from wherever it stood.
    timer->stop();
    // Finds which of the four reds shows now; if none matches, at stays -1 and the expected
    // sequence starts at reds[0].
    int at = -1;
    for (int i = 0; i < 4; ++i)
        if (colour() == reds[i])
            at = i;
    // Eight ticks go round the cycle twice; from reds[3] the first tick expects reds[(3 + 1 + 0) %
    // 4], which is reds[0].
    for (int tick = 0; tick < 8; ++tick) {
        s->timerB_Timer();
        EXPECT_EQ(colour(), reds[(at + 1 + tick) % 4]) << tick;
    }
    // Started again so the next check proves unloadScreen is what stops it.
    timer->start();
    s->unloadScreen();
    EXPECT_FALSE(timer->isActive());
}
