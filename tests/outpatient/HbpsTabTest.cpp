/*
 * Tests the HBPS tab (tab 1) of the outpatient screen against the embedded database. Entering the
 * tab reads the visit's discharge notice into labels and boxes, and sets Print and Revoke from the
 * notice and the user's RevokeHBPS right. Print calls sp_Billing_UpdateStatusHBPS and then shows
 * the sheet report. Revoke asks first, then calls sp_Billing_RevokeHBPS and returns to tab 0.
 * Failures must leave no open transaction and no changed status.
 */
#include "OutPatientFixture.h"

#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"

#include <QDialog>
#include <QPushButton>

#include <gtest/gtest.h>

using outpatient::frmOutPatient;
using testing_support::OutPatientFixture;
using testing_support::boxText;

namespace {

// Looks a button up by object name; the test fails with a crash rather than a message if the name
// is wrong, since the result is not checked.
QPushButton *button(frmOutPatient *s, const char *name) { return s->control<QPushButton>(QString::fromLatin1(name)); }
QString label(frmOutPatient *s, const char *name) { return s->control<QLabel>(QString::fromLatin1(name))->text(); }

// Returns every logged statement containing part, ignoring case; the log holds statements only
// after setStatementLog(true), so the result covers only what ran after that call.
QStringList ranLike(OutPatientFixture &f, const char *part)
{
    QStringList out;
    for (const QString &s : f.db().statementLog())
        if (s.contains(QLatin1String(part), Qt::CaseInsensitive))
            out.append(s);
    return out;
}

// Reads the notice's RecordStatus straight from the table, so the tests see what was committed,
// not what the screen shows.
QString recordStatus(OutPatientFixture &f, const char *idNum)
{
    return f.db().execute(db::Statement("select RecordStatus from Station..tbNurseDischargeNotice where IDNum = ?").arg(idNum)).text(QStringLiteral("RecordStatus"));
}

} // namespace

TEST(OutPatientHbps, EnteringTheTabShowsTheNoticeAndSetsTheButtons)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    // Showing tab 1 is what loads the notice; an empty prompter afterwards means the visit had
    // one.
    s->ShowTab(1);
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    // Notice and order times in capitals, the billed time in lower case.
    EXPECT_EQ(label(s, "lblNoticeDate"), QStringLiteral("03/16/2026"));
    EXPECT_EQ(label(s, "lblNoticeTime"), QStringLiteral("02:05:10 PM"));
    EXPECT_EQ(label(s, "lblOrderedTime"), QStringLiteral("01:40:00 PM"));
    EXPECT_EQ(label(s, "lblBilledDate"), QStringLiteral("03/16/2026"));
    EXPECT_EQ(label(s, "lblBilledTime"), QStringLiteral("03:20:45 pm"));
    EXPECT_EQ(label(s, "lblOperationDate"), QStringLiteral("03/16/2026"));
    EXPECT_EQ(label(s, "lblNoticeNurse"), QStringLiteral("JOSE R. REYES, RN"));
    EXPECT_EQ(boxText(s, "txtDoctorFees"), QStringLiteral("DR. SANTOS - 1,500.00"));
    EXPECT_EQ(boxText(s, "txtDiag"), QStringLiteral("ACUTE GASTROENTERITIS"));
    EXPECT_EQ(boxText(s, "txtOperation"), QStringLiteral("IV HYDRATION"));
    EXPECT_EQ(boxText(s, "txtRemarks"), QStringLiteral("MAY GO HOME"));
    EXPECT_TRUE(button(s, "cmdPrint")->isEnabled());
    EXPECT_TRUE(button(s, "cmdRevoke")->isEnabled());

    // Without the right, Revoke stays off although there is a notice.
    f.run(QStringLiteral("update Billing..tbFinancialUserSettings set RevokeHBPS = 0 where UserID = 'E1001'"));
    // Leaving and re-entering the tab reloads it, so the right is read again on entry and Revoke
    // follows the changed setting.
    s->ShowTab(0);
    s->ShowTab(1);
    EXPECT_TRUE(button(s, "cmdPrint")->isEnabled());
    EXPECT_FALSE(button(s, "cmdRevoke")->isEnabled());

    // Null dates show empty; the texts are filled.
    s = f.open(QStringLiteral("260451B"));
    s->ShowTab(1);
    // 260451B's notice has null order, billing and operation dates, and each of these labels must
    // come out as an empty string.
    for (const char *name : {"lblOrderedDate", "lblOrderedTime", "lblBilledDate", "lblBilledTime", "lblOperationDate", "lblBilledUpTo"})
        EXPECT_EQ(label(s, name), QString()) << name;
    EXPECT_EQ(label(s, "lblNoticeTime"), QStringLiteral("08:45:00 AM"));
    EXPECT_EQ(boxText(s, "txtDiag"), QStringLiteral("URTI"));

    // No notice: the message, both buttons off, the fields as they were.
    f.run(QStringLiteral("update Billing..tbFinancialUserSettings set RevokeHBPS = 1 where UserID = 'E1001'"));
    // The right is restored first, so Revoke being off below can come only from the missing
    // notice.
    s = f.open(QStringLiteral("260402B"));
    // A text planted before entering shows that a visit without a notice leaves the earlier labels
    // untouched instead of clearing them.
    s->control<QLabel>(QStringLiteral("lblNoticeNurse"))->setText(QStringLiteral("EARLIER"));
    s->ShowTab(1);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Patient has no discharge notice yet."));
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::None);
    EXPECT_FALSE(button(s, "cmdPrint")->isEnabled());
    EXPECT_FALSE(button(s, "cmdRevoke")->isEnabled());
    EXPECT_EQ(label(s, "lblNoticeNurse"), QStringLiteral("EARLIER"));
    // The message does not move the screen off the tab; only Cancel below does.
    EXPECT_EQ(s->tabs()->currentIndex(), 1);

    button(s, "cmdCancelHBPS")->click();
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}

TEST(OutPatientHbps, PrintMarksTheSheetEachTimeAndAFailedMarkShowsNoSheet)
{
    OutPatientFixture f;
    auto &g = core::g();
    // The report is loaded from the build's report folder, so printing can open it.
    g.ReportsPath = QStringLiteral(REPORTS_FOLDER);
    // Resetting the status to 'P' makes the change to 'S' from printing observable.
    f.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = 'P', HBPSStatus = 0 where IDNum = '260450B'"));
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    s->ShowTab(1);
    // Logging starts after the tab is loaded, so only the statements run by the two prints are
    // counted.
    f.db().setStatementLog(true);
    QList<QVariantList> shown;
    QStringList captions;
    // Stands in for the report viewer: records its caption and the first two report parameters,
    // then closes it as accepted.
    auto viewer = [&](QDialog &d) {
        captions << d.windowTitle();
        shown.append({g.CurrentReport->parameterValue(0), g.CurrentReport->parameterValue(1)});
        return int(QDialog::Accepted);
    };
    // One handler is registered for each of the two prints below.
    f.prompter.onDialog(viewer);
    f.prompter.onDialog(viewer);
    button(s, "cmdPrint")->click();
    button(s, "cmdPrint")->click();
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.lastText().toStdString();
    // Each print runs the marking procedure again, even though the first click already set the
    // status to 'S'.
    EXPECT_EQ(ranLike(f, "sp_Billing_UpdateStatusHBPS"), QStringList(2, QStringLiteral("Billing..sp_Billing_UpdateStatusHBPS '260450B'")));
    EXPECT_EQ(captions, QStringList(2, QStringLiteral("Hospital Bill Processing Sheet")));
    EXPECT_EQ(shown, QList<QVariantList>(2, QVariantList{QStringLiteral("260450B"), g.Address1}));
    EXPECT_EQ(recordStatus(f, "260450B"), QStringLiteral("S"));
    EXPECT_EQ(s->tabs()->currentIndex(), 1);
    EXPECT_TRUE(button(s, "cmdPrint")->isEnabled());

    // The database refuses the mark: rolled back, the error shown, no sheet.
    f.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = 'P' where IDNum = '260450B'"));
    // The trigger aborts every update of the notice table, so the marking statement fails inside
    // the database.
    static_cast<db::EmbeddedBackend &>(f.db().backend())
        .run(QStringLiteral("CREATE TRIGGER Station.tgNoMark BEFORE UPDATE ON tbNurseDischargeNotice BEGIN SELECT RAISE(ABORT, 'notice locked'); END;"), {});
    // Cleared so that the check below shows no viewer was opened after the failed mark.
    f.prompter.dialogs.clear();
    button(s, "cmdPrint")->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(f.prompter.lastText().contains(QLatin1String("notice locked"))) << f.prompter.lastText().toStdString();
    EXPECT_TRUE(f.prompter.dialogs.isEmpty());
    // A depth of 0 shows the failed mark's transaction was rolled back and not left open.
    EXPECT_EQ(f.db().transactionDepth(), 0);
    EXPECT_EQ(recordStatus(f, "260450B"), QStringLiteral("P"));

    // Revoke fails the same way: no success message, the tab stays.
    f.prompter.messages.clear();
    // Revoke meets the same trigger: two messages are expected, the question and then the error
    // naming the trigger's text.
    button(s, "cmdRevoke")->click();
    ASSERT_EQ(f.prompter.messages.size(), 2);
    EXPECT_EQ(f.prompter.lastText().contains(QLatin1String("notice locked")), true);
    EXPECT_EQ(s->tabs()->currentIndex(), 1);
    EXPECT_EQ(f.db().transactionDepth(), 0);
}

TEST(OutPatientHbps, RevokeAsksWithNoAsDefaultThenRevokesAndReturnsToTheStatement)
{
    OutPatientFixture f;
    f.run(QStringLiteral("update Station..tbNurseDischargeNotice set RecordStatus = 'P' where IDNum = '260450B'"));
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    s->ShowTab(1);
    f.db().setStatementLog(true);
    // Answers the first question No, so nothing may be revoked.
    f.prompter.answer(ui::Answer::No);
    button(s, "cmdRevoke")->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Are you sure you want to revoke the patient's hospital bill processing sheet ?"));
    // Button 2 as the default makes No the choice if the clerk just presses Enter.
    EXPECT_EQ(f.prompter.messages[0].defaultButton, 2);
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Exclamation);
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Verification"));
    // With No, the revoke procedure is never sent.
    EXPECT_TRUE(ranLike(f, "sp_Billing_RevokeHBPS").isEmpty());
    EXPECT_EQ(s->tabs()->currentIndex(), 1);

    // The right taken away since the tab loaded: refused on the click.
    f.run(QStringLiteral("update Billing..tbFinancialUserSettings set RevokeHBPS = 0 where UserID = 'E1001'"));
    f.prompter.messages.clear();
    // The right is checked again on the click, not only when the tab loads, so the stale enabled
    // button is refused.
    button(s, "cmdRevoke")->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_EQ(recordStatus(f, "260450B"), QStringLiteral("P"));

    f.run(QStringLiteral("update Billing..tbFinancialUserSettings set RevokeHBPS = 1 where UserID = 'E1001'"));
    f.prompter.messages.clear();
    button(s, "cmdRevoke")->click();
    // Two messages: the question, then the success notice.
    ASSERT_EQ(f.prompter.messages.size(), 2);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Patient's hospital bill processing sheet was successfully saved!"));
    EXPECT_EQ(f.prompter.messages[1].icon, ui::Icon::Information);
    EXPECT_EQ(ranLike(f, "sp_Billing_RevokeHBPS"), QStringList{QStringLiteral("Billing..sp_Billing_RevokeHBPS '260450B'")});
    // The procedure leaves the notice's RecordStatus as 'R'.
    EXPECT_EQ(recordStatus(f, "260450B"), QStringLiteral("R"));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
}
