/*
 * Tests closing and recalling an outpatient bill through option button 2, which closes an open
 * visit and recalls a billed one; lblDischarge(2) names the action it will take next. Closing is
 * refused while an ER request is pending, writes BillingDate and BillingClerk from a freshly read
 * server date, and for the VELK client numbers the visit from the PxControlNum counter. Recall is
 * refused for a visit consolidated with an admission. A refusal from the billing side writes
 * nothing and the screen shows the stored state. TakeStayControlNumber is also tested directly
 * across two connections.
 */
#include "OutPatientFixture.h"
#include "support/BillingDb.h"

#include "core/NumberSeries.h"
#include "platform/db/EmbeddedBackend.h"

#include <QTest>

#include <gtest/gtest.h>

using outpatient::frmOutPatient;
using testing_support::boxText;
using testing_support::OutPatientFixture;

namespace {

// The caption of option 2 shows which action the next click takes: "Discharge (Close Bill)" on an
// open visit, "Recall" on a billed one.
QString caption(frmOutPatient *s) { return s->control<QLabel>(QStringLiteral("lblDischarge(2)"))->text(); }
// Formatted as txtBillingDate shows a date, for example 03/16/2026.
QString today() { return QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")); }
// A null BillingDate gives an invalid QDateTime, so this is true only once the visit is closed.
bool billed(OutPatientFixture &f, const char *visit) { return f.stored("BillingDate", QString::fromLatin1(visit)).toDateTime().isValid(); }

} // namespace

TEST(OutPatientClose, APendingRequestRefusesBothCloseAndRecall)
{
    OutPatientFixture f;
    // 260451B has one request with an empty status among finished ones.
    frmOutPatient *s = f.open(QStringLiteral("260451B"));
    // The visit is not billed, so option 2 tries to close it and meets the pending request.
    s->optionButton(2)->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Patient has a PENDING REQUEST!.\nPlease follow up the ER Department to clear the patient."));
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Important!"));
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Critical);
    EXPECT_EQ(caption(s), QStringLiteral("Discharge (Close Bill)"));
    EXPECT_EQ(boxText(s, "txtBillingDate"), QString());
    EXPECT_FALSE(billed(f, "260451B"));

    // Billed: the recall is refused the same way (F2 reaches the option too).
    f.run(QStringLiteral("update Patient_Data..tbOutPatient set BillingDate = '2026-03-16 10:00:00' where IDNum = '260451B'"));
    // Reopened so the screen reads the new BillingDate and offers Recall.
    s = f.open(QStringLiteral("260451B"));
    f.prompter.messages.clear();
    // F2 in the account box runs the same option as the button.
    QTest::keyClick(s->box(QStringLiteral("txtAccount")), Qt::Key_F2);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Important!"));
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_TRUE(billed(f, "260451B"));

    // The pending test the statement printing runs shows nothing.
    f.prompter.messages.clear();
    // The silent check returns false only when a request is pending, and shows no message either
    // way.
    EXPECT_FALSE(s->CheckOPPendingRequests(QStringLiteral("260451B")));
    EXPECT_TRUE(s->CheckOPPendingRequests(QStringLiteral("260450B"))) << "finished and cancelled requests only";
    EXPECT_TRUE(s->CheckOPPendingRequests(QStringLiteral("999999B"))) << "no request at all";
    EXPECT_TRUE(f.prompter.messages.isEmpty());
}

TEST(OutPatientClose, CloseThenRecallWithTodaysServerDate)
{
    OutPatientFixture f;
    // A stale login-day value; the close must read the server's date again instead of using it.
    core::g().ServerDate = QStringLiteral("3/16/2026 8:00:00 AM");  // the login day's, gone stale
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    s->optionButton(2)->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::None);
    // Today's date, not 03/16/2026, shows the stored value was read again at the closing.
    EXPECT_EQ(boxText(s, "txtBillingDate"), today()) << "the server's date read at the closing";
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_TRUE(billed(f, "260450B"));
    EXPECT_EQ(f.stored("BillingClerk", QStringLiteral("260450B")).toString(), QStringLiteral("E1001"));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblControlNum"))->text(), QString()) << "no number for this client";

    // Made stale again so the recall's refresh of ServerDate can be seen.
    core::g().ServerDate = QStringLiteral("3/16/2026 8:00:00 AM");
    s->optionButton(2)->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's financial account has been opened."));
    // After the recall ServerDate holds today's date in M/d/yyyy form, for example 3/16/2026 on
    // that day.
    EXPECT_TRUE(core::g().ServerDate.startsWith(QDate::currentDate().toString(QStringLiteral("M/d/yyyy")))) << core::g().ServerDate.toStdString();
    EXPECT_EQ(boxText(s, "txtBillingDate"), QString());
    EXPECT_EQ(caption(s), QStringLiteral("Discharge (Close Bill)"));
    EXPECT_FALSE(billed(f, "260450B"));
    // One message for the close and one for the recall, with no extra message on either.
    EXPECT_EQ(f.prompter.messages.size(), 2);
}

TEST(OutPatientClose, AConsolidatedVisitIsNotRecalled)
{
    OutPatientFixture f;
    frmOutPatient *s = f.open(QStringLiteral("260414B"));
    // 260414B is billed with an admission number, so option 2 is Recall and is refused.
    s->optionButton(2)->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("You are not allowed to Recall the Patient's bill since its been consolidated with an In-Patient "
                                                     "Account! Unconsolidated it first before proceeding with the Transaction."));
    EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_TRUE(billed(f, "260414B"));

    // An empty consolidation number does not refuse (the consolidation undone first: its lines are on
    // the admission until then).
    f.run(QStringLiteral("Billing..sp_BILLING_UnConsolidate '260314', '100292', 'E1002'"));
    // With AdmNum empty, the same recall goes ahead.
    f.run(QStringLiteral("update Patient_Data..tbOutPatient set AdmNum = '' where IDNum = '260414B'"));
    f.prompter.messages.clear();
    s->optionButton(2)->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's financial account has been opened."));
    EXPECT_FALSE(billed(f, "260414B"));
}

TEST(OutPatientClose, ANumericNumberSkipsTheConsolidationTest)
{
    OutPatientFixture f;
    // A visit row under an admission's number (260316, billed), marked as consolidated, as an older
    // program left it (the program's connection refuses a visit numbered like an admission).
    ASSERT_EQ(testing_support::writeAsAnotherProgram(f.session.folder(), QStringLiteral("Patient_Data"),
                                                     "insert into tbOutPatient (IDNum, HospNum, AdmDate, BillingDate, AdmNum) values "
                                                     "('260316', '100201', '2026-03-10 08:00:00', '2026-03-12 08:00:00', '260301')"),
              QString());
    // The visit is opened by number and hospital number, since the number has no letter suffix.
    frmOutPatient *s = f.openWith(QStringLiteral("260316"), QStringLiteral("100201"));
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    // The AdmNum set above would refuse a lettered visit; an all-digit number goes straight to the
    // recall.
    s->optionButton(2)->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's financial account has been opened."));
}

TEST(OutPatientClose, ARefusalOfTheBillingComponentChangesNothing)
{
    OutPatientFixture f;
    // Opened before the other station writes, so the screen still thinks the visit is open and
    // option 2 tries to close it.
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    // Another station closed it meanwhile.
    f.run(QStringLiteral("update Patient_Data..tbOutPatient set BillingDate = '2026-03-16 10:00:00', BillingClerk = 'E1002' where IDNum = '260450B'"));
    s->optionButton(2)->click();
    ASSERT_EQ(f.prompter.messages.size(), 1) << "the component's own message only";
    EXPECT_NE(f.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    // Nothing is written; the header shows the other station's closing, Recall offered.
    EXPECT_EQ(boxText(s, "txtBillingDate"), QStringLiteral("03/16/2026"));
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_EQ(f.stored("BillingClerk", QStringLiteral("260450B")).toString(), QStringLiteral("E1002"));
    EXPECT_EQ(f.stored("BillingDate", QStringLiteral("260450B")).toDateTime(), QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
}

TEST(OutPatientClose, OneClientNumbersTheVisitOnce)
{
    OutPatientFixture f;
    // Control numbers are taken only for this client name; other tests leave it unset and get
    // none.
    core::g().ClientName = QStringLiteral("VELK");
    // The number carries the year and month of the closing, for example 202603 for a March
    // closing.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    auto *label = s->control<QLabel>(QStringLiteral("lblControlNum"));
    EXPECT_EQ(label->text(), QString());
    {
        // What the screen shows while the "closed" message is up: no number, no date yet.
        struct Watching : testing_support::ScriptedPrompter {
            frmOutPatient *screen = nullptr;
            QStringList seen;
            ui::Answer message(const ui::Message &m) override
            {
                seen << screen->control<QLabel>(QStringLiteral("lblControlNum"))->text() + QStringLiteral("|") + boxText(screen, "txtBillingDate");
                return ScriptedPrompter::message(m);
            }
        } watching;
        watching.screen = s;
        s->optionButton(2)->click();
        ASSERT_EQ(watching.messages.size(), 1);
        EXPECT_EQ(watching.lastText(), QStringLiteral("The patient's financial account has been closed."));
        // Both fields are empty while the message is up, so the number and the date are filled
        // only after the message is closed.
        EXPECT_EQ(watching.seen, QStringList{QStringLiteral("|")});
    }
    ui::setPrompter(&f.prompter);  // the watcher took the seam down when it went
    // The form is OPD, then yyyyMM, then the counter padded to six digits: counter 28 gives OPD +
    // month + 000028.
    EXPECT_EQ(label->text(), QStringLiteral("OPD") + month + QStringLiteral("000028"));
    EXPECT_EQ(f.stored("ControlNum", QStringLiteral("260450B")).toString(), label->text());
    EXPECT_EQ(boxText(s, "txtBillingDate"), today());
    // Recalled and closed again: the number and the counter stay.
    s->optionButton(2)->click();
    s->optionButton(2)->click();
    EXPECT_EQ(label->text(), QStringLiteral("OPD") + month + QStringLiteral("000028"));
    // The counter still holds 28, so no number was taken by the second close.
    EXPECT_EQ(f.db().execute(db::Statement("select OPD from Patient_Data..PxControlNum")).value(0).toInt(), 28);

    // A visit that shows a number keeps it.
    s = f.open(QStringLiteral("260452B"));
    // 260452B already holds a number from 2026-03, which is kept even in a later month.
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblControlNum"))->text(), QStringLiteral("OPD202603000030"));
    s->optionButton(2)->click();
    s->optionButton(2)->click();
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblControlNum"))->text(), QStringLiteral("OPD202603000030"));
    // Counter unchanged: a visit that already has a number draws nothing.
    EXPECT_EQ(f.db().execute(db::Statement("select OPD from Patient_Data..PxControlNum")).value(0).toInt(), 28);
}

TEST(OutPatientClose, AFailedNumberingIsShownAndTheBillStaysClosed)
{
    OutPatientFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    frmOutPatient *s = f.open(QStringLiteral("260450B"));
    // The counter cannot be taken.
    static_cast<db::EmbeddedBackend &>(f.db().backend()).run(QStringLiteral("DROP TABLE Patient_Data.PxControlNum"), {});
    s->optionButton(2)->click();
    // The closed notice first, then a critical error for the numbering; the closing is not undone.
    ASSERT_EQ(f.prompter.messages.size(), 2);
    EXPECT_EQ(f.prompter.messages[0].text, QStringLiteral("The patient's financial account has been closed."));
    EXPECT_EQ(f.prompter.messages[1].icon, ui::Icon::Critical);
    EXPECT_EQ(boxText(s, "txtBillingDate"), today());
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_TRUE(billed(f, "260450B"));
    EXPECT_EQ(s->control<QLabel>(QStringLiteral("lblControlNum"))->text(), QString());
    EXPECT_TRUE(f.stored("ControlNum", QStringLiteral("260450B")).isNull());
}

TEST(OutPatientClose, ControlNumbersFromTheCounter)
{
    OutPatientFixture f;
    // A second connection to the same database folder stands for another station.
    db::Connection other(db::EmbeddedBackend::open(f.session.folder(), {}));
    // Two stations numbering at once never share a number.
    QStringList numbers;
    const char *visits[] = {"260415B", "260417B", "260418B", "260420B", "260421B", "260423B"};
    // Alternating connections: i odd uses the other station, even uses the test's, six visits in
    // all.
    for (int i = 0; i < 6; ++i)
        numbers << core::TakeStayControlNumber(i % 2 ? other : f.db(), core::StayKind::Visit, QString::fromLatin1(visits[i]), QDate(2026, 4, 2));
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 6);
    // The counter gives 28 first and, six takes later, 33; the month part comes from the date
    // passed in (April 2026), not today.
    EXPECT_EQ(numbers.first(), QStringLiteral("OPD202604000028"));
    EXPECT_EQ(numbers.last(), QStringLiteral("OPD202604000033"));

    // Without a counter row one is made.
    f.run(QStringLiteral("delete from Patient_Data..PxControlNum"));
    // With no counter row a new one is made, starting the visit numbers at 1.
    EXPECT_EQ(core::TakeStayControlNumber(f.db(), core::StayKind::Visit, QStringLiteral("260424B"), QDate(2026, 3, 16)),
              QStringLiteral("OPD202603000001"));
    // The created row also starts the IPD counter at 0.
    EXPECT_EQ(f.db().execute(db::Statement("select OPD, IPD from Patient_Data..PxControlNum")).value(1).toInt(), 0);
}
