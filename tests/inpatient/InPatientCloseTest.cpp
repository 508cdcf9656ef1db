/*
 * Exercises closing, recalling and revoking an in-patient admission's bill against the embedded
 * database that ScreenFixture sets up. Each test opens an admission through the fixture and drives
 * the screen by option buttons or by F2 on the room box. It then checks the prompter's recorded
 * messages, what the screen shows, and the stored tbPatient columns, so display and database are
 * compared after each step. The helpers read one stored column, count rows, read the close/recall
 * caption, and set what an admission owes. Control number tests also call takeIPDControlNumber
 * directly, from one or two connections, to check the PxControlNum counter.
 */
#include "ScreenFixture.h"
#include "support/BillingDb.h"

#include "platform/db/EmbeddedBackend.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::boxText;
using testing_support::ScreenFixture;
using inpatient::frmInPatient;

namespace {

// Reads one column of the admission's tbPatient row. The column name is spliced into the SQL text
// because a name cannot be bound, while the IDNum is passed as a parameter.
QVariant stored(ScreenFixture &f, const char *column, const char *idNum)
{
    db::Recordset rs = f.db().execute(db::Statement(QStringLiteral("select %1 from Patient_Data..tbPatient where IDNum = ?").arg(QLatin1String(column)))
                                          .arg(QString::fromLatin1(idNum)));
    return rs.value(QString::fromLatin1(column));
}

// Runs any single-value query and returns its first column as an int; the tests use it both for
// row counts and for reading the IPD counter.
int count(ScreenFixture &f, const QString &sql)
{
    return f.db().execute(db::Statement(sql)).value(0).toInt();
}

// The tests read this caption as the bill's state: "Recall" once the bill is closed, "Discharge
// (Close Bill)" while it is open.
QString caption(frmInPatient *s) { return s->control<QLabel>(QStringLiteral("lblDischarge(3)"))->text(); }

// Makes what the admission owes exactly the amount given, with a payment.
void owe(ScreenFixture &f, const char *idNum, const char *amount)
{
    // Posts a credit payment of the current balance minus the wanted amount, read from
    // vwBillBalance for the same IDNum. For example, a balance of 5,000 with amount "1234.5" posts
    // 3,765.5.
    f.db().execute(db::Statement("insert into Billing..tbBillDailyBill (PatientType, IDNum, RevenueID, Amount, DrCr, Lgrp, TransDate)"
                                 " select 'I', IDNum, 'PY', Balance - ?, 'C', 'S', '2026-03-16 12:00:00' from Billing..vwBillBalance where IDNum = ?")
                       .arg(QString::fromLatin1(amount))
                       .arg(QString::fromLatin1(idNum)));
}

} // namespace

// Both an unbilled admission (260301) and a billed one (260316) lose their nurse discharge notice.
// F2 must then give exactly one critical "Important!" message and leave the caption as it was.
TEST(InPatientClose, WithoutADischargeNoticeNeitherCloseNorRecall)
{
    // The helper's returned text must be empty before the test goes on.
    ScreenFixture f;
    // Removed by the nurses' station's own program: billed 260316's notice holds what its statements
    // print, which this program's connection keeps.
    ASSERT_EQ(testing_support::writeAsAnotherProgram(f.session.folder(), QStringLiteral("Station"),
                                                     "delete from tbNurseDischargeNotice where IDNum in ('260301', '260316')"),
              QString());
    for (const char *id : {"260301", "260316"}) {
        frmInPatient *s = f.open(QString::fromLatin1(id));
        const QString before = caption(s);
        // Cleared so that the count of one covers only this F2 press.
        f.prompter.messages.clear();
        QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F2);
        ASSERT_EQ(f.prompter.messages.size(), 1) << id;
        EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Patient is not yet Discharged by Nurse.\nPlease follow up the Nurse to clear the patient."));
        EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Important!"));
        EXPECT_EQ(f.prompter.messages[0].icon, ui::Icon::Critical);
        // An unchanged caption shows that neither the close path nor the recall path ran.
        EXPECT_EQ(caption(s), before);
    }
    // Stored BillingDate is untouched either way: still null for the unbilled admission, still set
    // for the billed one.
    EXPECT_FALSE(stored(f, "BillingDate", "260301").toDateTime().isValid());
    EXPECT_TRUE(stored(f, "BillingDate", "260316").toDateTime().isValid());
}

TEST(InPatientClose, CloseThenRecallOnTheScreenAndInTheDatabase)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260304"));
    // Option button 3 closes or recalls the bill depending on its caption; here the bill is open,
    // so it closes.
    s->optionButton(3)->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Notification"));
    // The billing date box shows today in MM/dd/yyyy form.
    EXPECT_EQ(boxText(s, "txtBillingDate"), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_TRUE(s->findChild<QCheckBox *>(QStringLiteral("chkCashBasis"))->isChecked());
    EXPECT_TRUE(stored(f, "BillingDate", "260304").toDateTime().isValid());
    EXPECT_EQ(stored(f, "BillingClerk", "260304").toString(), QStringLiteral("E1001"));
    // Entry refuses now, and the screen stays on the statement tab.
    s->optionButton(0)->click();
    EXPECT_EQ(f.prompter.messages.last().title, QStringLiteral("Notification"));
    EXPECT_EQ(s->tabs()->currentIndex(), 0);
    EXPECT_EQ(s->EntryMode, QString());

    // F2 recalls: the display shows the stored state, an open bill.
    QTest::keyClick(s->box(QStringLiteral("txtRoom")), Qt::Key_F2);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's financial account has been opened."));
    EXPECT_EQ(boxText(s, "txtBillingDate"), QString());
    EXPECT_EQ(boxText(s, "txtBillingTime"), QString());
    EXPECT_EQ(caption(s), QStringLiteral("Discharge (Close Bill)"));
    EXPECT_FALSE(stored(f, "BillingDate", "260304").toDateTime().isValid());
    // The patient's full name is still held on the screen after the recall.
    EXPECT_EQ(s->PatientFullName, QStringLiteral("AIZA BAUTISTA RAMOS"));

    // Another station closed it meanwhile: the component says so, nothing is written, and the
    // header shows that station's closing, Recall offered.
    f.run(QStringLiteral("update Patient_Data..tbPatient set BillingDate = '2026-03-16 10:00:00', BillingClerk = 'E1002' where IDNum = '260304'"));
    // Cleared so that the single expected message is this close attempt's refusal.
    f.prompter.messages.clear();
    s->optionButton(3)->click();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.lastText().contains(QStringLiteral("already closed")));
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    // The header now reads the other station's stored closing, with 10:00 shown as "10:00 AM".
    EXPECT_EQ(boxText(s, "txtBillingDate"), QStringLiteral("03/16/2026"));
    EXPECT_EQ(boxText(s, "txtBillingTime"), QStringLiteral("10:00 AM"));
    // The stored clerk and date are the other station's, so this screen's close did not overwrite
    // them.
    EXPECT_EQ(stored(f, "BillingClerk", "260304").toString(), QStringLiteral("E1002"));
    EXPECT_EQ(stored(f, "BillingDate", "260304").toDateTime(), QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
}

// Only an allowed send, with no discharge date and a cell number, queues one text message; each
// other row removes one of those conditions and expects none.
TEST(InPatientClose, TextMessageRequestedOnceWhenAllowed)
{
    // allowed goes into IsAllowSendSMS; requests is both the expected tbOutgoingSMS row count and
    // the expected stored IsSendSMS.
    struct Case {
        bool allowed;
        const char *dischargeDate;  // nullptr: none
        const char *cellNum;
        int requests;
    };
    const Case cases[] = {
        {true, nullptr, "09175553039", 1},
        {false, nullptr, "09175553039", 0},
        {true, "2026-03-16 08:00:00", "09175553039", 0},
        {true, nullptr, "", 0},
    };
    for (const Case &c : cases) {
        // Each case builds its own fixture and then sets the global flag, so counts start from
        // that case's own data.
        ScreenFixture f;
        core::g().IsAllowSendSMS = c.allowed;
        // The cell number is set on the master record of HospNum 100222; the queued row below
        // shows it is the one used for admission 260304.
        f.db().execute(db::Statement("update Patient_Data..tbMaster set CellNum = ? where HospNum = '100222'").arg(QString::fromLatin1(c.cellNum)));
        if (c.dischargeDate)
            f.db().execute(db::Statement("update Patient_Data..tbPatient set DcrDate = ? where IDNum = '260304'").arg(QString::fromLatin1(c.dischargeDate)));
        frmInPatient *s = f.open(QStringLiteral("260304"));
        s->optionButton(3)->click();
        EXPECT_EQ(count(f, QStringLiteral("select count(*) from Patient_Data..tbOutgoingSMS")), c.requests) << c.allowed << c.cellNum;
        // IsSendSMS mirrors the request: 1 when a message was queued, 0 otherwise.
        EXPECT_EQ(stored(f, "IsSendSMS", "260304").toInt(), c.requests) << c.allowed << c.cellNum;
        if (c.requests) {
            db::Recordset sms = f.db().execute(db::Statement("select CellNum, EmployeeCode, PatientName from Patient_Data..tbOutgoingSMS"));
            EXPECT_EQ(sms.text(QStringLiteral("CellNum")), QStringLiteral("09175553039"));
            EXPECT_EQ(sms.text(QStringLiteral("EmployeeCode")), QStringLiteral("E1001"));
            // The queued name is in last-name-first form, unlike the screen's full name.
            EXPECT_EQ(sms.text(QStringLiteral("PatientName")), QStringLiteral("RAMOS, AIZA BAUTISTA"));
            // Recalled and closed again: no second request.
            s->optionButton(3)->click();
            s->optionButton(3)->click();
            EXPECT_EQ(count(f, QStringLiteral("select count(*) from Patient_Data..tbOutgoingSMS")), 1);
        }
    }
}

TEST(InPatientClose, FailedTextMessageIsReportedAndTheClosingGoesOn)
{
    ScreenFixture f;
    core::g().IsAllowSendSMS = true;
    core::g().ClientName = QStringLiteral("VELK");
    // The table gone: the database's own doing, not a statement of the program.
    static_cast<db::EmbeddedBackend &>(f.db().backend()).run(QStringLiteral("DROP TABLE Patient_Data.tbOutgoingSMS"), {});
    frmInPatient *s = f.open(QStringLiteral("260304"));
    s->optionButton(3)->click();
    // Other messages come during the close as well, so any critical "Error" message counts as the
    // report.
    bool reported = false;
    for (const auto &m : f.prompter.messages)
        reported |= m.title == QLatin1String("Error") && m.icon == ui::Icon::Critical;
    EXPECT_TRUE(reported);
    // The close still completes: caption Recall, IsSendSMS stays 0 and a control number is shown.
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_EQ(stored(f, "IsSendSMS", "260304").toInt(), 0);
    EXPECT_FALSE(s->control<QLabel>(QStringLiteral("lblControlNum"))->text().isEmpty()) << "the control number is still taken";
}

TEST(InPatientClose, ControlNumberTakenOnceFromTheCounter)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("VELK");
    // The control number's middle part is today's year and month as yyyyMM.
    const QString month = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    frmInPatient *s = f.open(QStringLiteral("260304"));
    auto *label = s->control<QLabel>(QStringLiteral("lblControlNum"));
    EXPECT_EQ(label->text(), QString());
    s->optionButton(3)->click();
    // Format is "IPD", yyyyMM and a six-digit sequence; with the fixture's counter the first close
    // takes 10, and the stored ControlNum matches the label.
    EXPECT_EQ(label->text(), QStringLiteral("IPD") + month + QStringLiteral("000010"));
    EXPECT_EQ(stored(f, "ControlNum", "260304").toString(), label->text());
    // Recalled and closed again: the number stays, the counter too.
    s->optionButton(3)->click();
    s->optionButton(3)->click();
    EXPECT_EQ(label->text(), QStringLiteral("IPD") + month + QStringLiteral("000010"));
    EXPECT_EQ(count(f, QStringLiteral("select IPD from Patient_Data..PxControlNum")), 10);

    // Without a counter row one is made; numbers held already (the demo's 1 to 5 of March) are
    // passed over.
    f.run(QStringLiteral("delete from Patient_Data..PxControlNum"));
    // With no counter row, a new one is made and the demo's held numbers 1 to 5 are skipped, so 6
    // is given and the counter is left at 6.
    EXPECT_EQ(inpatient::takeIPDControlNumber(f.db(), QStringLiteral("260308"), QDate(2026, 3, 16)), QStringLiteral("IPD202603000006"));
    EXPECT_EQ(count(f, QStringLiteral("select IPD from Patient_Data..PxControlNum")), 6);
    // An April date gives 7, not 1: the sequence runs on across months, and only the yyyyMM part
    // changes.
    EXPECT_EQ(inpatient::takeIPDControlNumber(f.db(), QStringLiteral("260312"), QDate(2026, 4, 1)), QStringLiteral("IPD202604000007"));
}

TEST(InPatientClose, TwoStationsNeverShareAControlNumber)
{
    ScreenFixture f;
    // A second connection opened on the same database folder, standing for another station.
    db::Connection other(db::EmbeddedBackend::open(f.session.folder(), {}));
    QStringList numbers;
    const char *admissions[] = {"260301", "260302", "260303", "260305", "260306", "260307"};
    for (int i = 0; i < 6; ++i)
        numbers << inpatient::takeIPDControlNumber(i % 2 ? other : f.db(), QString::fromLatin1(admissions[i]), QDate(2026, 3, 16));
    // Six numbers left after removing duplicates means none was shared.
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 6);
    // The counter starts so that the next number is 10 (as the test above shows), so six takes end
    // at 15.
    EXPECT_EQ(numbers.last(), QStringLiteral("IPD202603000015"));
}

TEST(InPatientClose, OneClientClosesWithItsOwnQuestions)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("XAMP");
    // Nothing owed, so only the discharge question should be asked.
    owe(f, "260304", "0");
    frmInPatient *s = f.open(QStringLiteral("260304"));
    // No discharge date, nothing owed: one question.
    s->optionButton(3)->click();
    // Two messages: the not-yet-discharged question, then the closed notification.
    ASSERT_EQ(f.prompter.messages.size(), 2);
    EXPECT_EQ(f.prompter.messages[0].text, QStringLiteral("The patient was not yet discharged by the Admissions Department.\n"
                                                          "Do you still want to proceed and close the patient's account ?"));
    // The discharge question's default button is 1, while the balance question's below is 2.
    EXPECT_EQ(f.prompter.messages[0].defaultButton, 1);
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's financial account has been closed."));
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_EQ(stored(f, "BillingClerk", "260304").toString(), QStringLiteral("E1001"));

    // Owing 1,234.5: the second question, No by default; No closes nothing.
    s->optionButton(3)->click();  // recall
    owe(f, "260304", "1234.5");
    f.prompter.messages.clear();
    // Answers are queued in order: Yes to the discharge question, then No to the balance question.
    f.prompter.answer(ui::Answer::Yes);
    f.prompter.answer(ui::Answer::No);
    s->optionButton(3)->click();
    ASSERT_EQ(f.prompter.messages.size(), 2);
    // The balance is shown with a thousands separator and two decimals: 1234.5 becomes "P
    // 1,234.50".
    EXPECT_EQ(f.prompter.messages[1].text, QStringLiteral("The patient still has a balance of P 1,234.50.\nDo you still want to close the patient's bill?"));
    EXPECT_EQ(f.prompter.messages[1].defaultButton, 2);
    // Answering No keeps the bill open in both the caption and the stored BillingDate.
    EXPECT_EQ(caption(s), QStringLiteral("Discharge (Close Bill)"));
    EXPECT_FALSE(stored(f, "BillingDate", "260304").toDateTime().isValid());
}

// The client's own close after another station closed the bill: nothing changed, and it says so.
TEST(InPatientClose, OneClientsCloseSaysSoWhenAnotherStationClosedFirst)
{
    ScreenFixture f;
    core::g().ClientName = QStringLiteral("XAMP");
    owe(f, "260304", "0.004");  // paid to the centavo: no balance question
    frmInPatient *s = f.open(QStringLiteral("260304"));
    const QString open = caption(s);
    // The other station's update sets BillingDate only while it is still null, the way a
    // conditional close would.
    db::Connection other(db::EmbeddedBackend::open(f.session.folder(), {}));
    other.execute(db::Statement("UPDATE Patient_Data..tbPatient SET BillingDate = GetDate(), BillingClerk = 'E1002' WHERE IDNum = '260304' AND BillingDate IS NULL"));
    s->optionButton(3)->click();
    // The discharge question is still asked first; the refusal comes only when the close itself is
    // tried.
    ASSERT_EQ(f.prompter.messages.size(), 2) << "the discharge question, then the refusal";
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The account of 260304 cannot be closed: it was already closed (billed), perhaps at another station."));
    // The header shows the other station's closing, Recall offered.
    EXPECT_NE(caption(s), open);
    EXPECT_EQ(caption(s), QStringLiteral("Recall"));
    EXPECT_FALSE(boxText(s, "txtBillingDate").isEmpty());
    EXPECT_EQ(stored(f, "BillingClerk", "260304").toString(), QStringLiteral("E1002"));
}

TEST(InPatientRevoke, RevocationRefusalsAndTheMark)
{
    ScreenFixture f;
    frmInPatient *s = f.open(QStringLiteral("260324"));  // billed and discharged
    // Option button 2 revokes; for a billed and discharged admission it is refused at once, before
    // any question.
    s->optionButton(2)->click();
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient has been discharged by both billing and admitting. Admission cannot be revoked."));

    // remark is stored before the attempt, owes is the amount left owing, and message is the
    // expected last prompt.
    struct Case {
        const char *remark;
        const char *owes;
        const char *message;
    };
    // Only an uppercase OKEYNA counts as revoked, with the reported name being the remark's last
    // space-separated word. Lowercase "okeyna" goes on to the balance check. Owing 0.005 shows "P
    // 0.01" and is refused, while 0.0049 counts as paid.
    const Case cases[] = {
        {"OKEYNA260304 EMP01", "0", "The patient's admission has already been revoked by EMP01."},
        {"NOTE OKEYNA", "0", "The patient's admission has already been revoked by OKEYNA."},
        {"OKEYNA260304", "0", "The patient's admission has already been revoked by OKEYNA260304."},
        {"okeyna", "0.01", "Patient still has a balance of P 0.01.\nYou cannot revoke the admission of this patient."},
        {"", "0.005", "Patient still has a balance of P 0.01.\nYou cannot revoke the admission of this patient."},
        {"", "0.0049", "Admission clearance was revoked."},  // paid to the centavo
        {"", "0", "Admission clearance was revoked."},
    };
    for (const Case &c : cases) {
        f.db().execute(db::Statement("update Patient_Data..tbPatient set Remarks = ? where IDNum = '260304'").arg(QString::fromLatin1(c.remark)));
        owe(f, "260304", c.owes);
        // Reopened each case so the screen reads the new remark and balance.
        s = f.open(QStringLiteral("260304"));
        f.prompter.messages.clear();
        s->optionButton(2)->click();
        // Each attempt gives a "Verification" question (default button 2) and then its result.
        ASSERT_EQ(f.prompter.messages.size(), 2) << c.remark;
        EXPECT_EQ(f.prompter.messages[0].title, QStringLiteral("Verification"));
        EXPECT_EQ(f.prompter.messages[0].defaultButton, 2);
        EXPECT_EQ(f.prompter.lastText(), QString::fromLatin1(c.message)) << c.remark;
    }
    // The final successful case writes "OKEYNA", the IDNum, a space and the user's code.
    EXPECT_EQ(stored(f, "Remarks", "260304").toString(), QStringLiteral("OKEYNA260304 E1001"));

    // No: nothing written.
    f.run(QStringLiteral("update Patient_Data..tbPatient set Remarks = '' where IDNum = '260304'"));
    // Answering No to the verification question leaves the emptied remark as it is.
    f.prompter.answer(ui::Answer::No);
    s->optionButton(2)->click();
    EXPECT_EQ(stored(f, "Remarks", "260304").toString(), QString());
}

// Billed but not yet discharged, paid in full: the revocation still marks the closed admission's
// remark, once; another remark is refused as every closed bill's save is.
TEST(InPatientRevoke, AClosedAdmissionNotYetDischargedIsRevokedOnce)
{
    ScreenFixture f;
    owe(f, "260315", "0");
    frmInPatient *s = f.open(QStringLiteral("260315"));
    // Preconditions: billed but with no discharge date.
    ASSERT_FALSE(boxText(s, "txtBillingDate").isEmpty());
    ASSERT_TRUE(boxText(s, "txtDcrDate").isEmpty());
    testing_support::clickOn(s->optionButton(2));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("Admission clearance was revoked."));
    EXPECT_EQ(stored(f, "Remarks", "260315").toString(), QStringLiteral("OKEYNA260315 E1001"));
    // The second revocation finds its own mark and reports the user code in it.
    testing_support::clickOn(s->optionButton(2));
    EXPECT_EQ(f.prompter.lastText(), QStringLiteral("The patient's admission has already been revoked by E1001."));

    db::Connection other(db::EmbeddedBackend::open(f.session.folder(), {}));
    // A direct call of the remark procedure from another connection with a different remark throws
    // DbError, and the stored mark is unchanged.
    EXPECT_THROW(other.execute(db::Statement("Billing..sp_billing_update_remark '260315', 'OKEYNA260315 E1004', 1")), db::DbError);
    EXPECT_EQ(stored(f, "Remarks", "260315").toString(), QStringLiteral("OKEYNA260315 E1001"));
}
