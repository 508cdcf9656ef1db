/*
 * Tests the promissory-note window frmPromisory and its PromissoryNoteStore: amount parsing,
 * number proposals, the save statement for each client, refusals, and printing. Most tests open
 * the window through core::openDialog as the menu does, with the prompter's dialog hook running a
 * lambda while the window is shown. Further hooks installed by recordViewer catch each report
 * viewer and record its caption and the report's parameter values. The client name in core::g()
 * decides the captions, frames and the save's argument count, so the destructor clears it.
 * Triggers and a page limit force database failures, to show that a failed save stores and prints
 * nothing.
 */
#include "AccountsFixture.h"
#include "core/Rights.h"

#include "accounts/PromissoryNoteStore.h"
#include "accounts/Registration.h"
#include "accounts/frmPromisory.h"
#include "core/Dialogs.h"
#include "core/Numbers.h"
#include "grid/ctlGrid.h"
#include "platform/db/DatabaseSettings.h"
#include "platform/reportengine/Report.h"
#include "platform/reportengine/ReportLayout.h"
#include "reports/ReportRoutines.h"
#include "platform/ui/DatePicker.h"
#include "support/Clerk.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPushButton>

using accounts::PromissoryNote;
using accounts::PromissoryNoteStore;
using accounts::frmPromisory;

namespace {

class PromissoryNotes : public accounts_tests::AccountsTest {
protected:
    PromissoryNotes()
    {
        // Registers the windows so openDialog can create them by name, and reads report layouts
        // from the build's reports folder.
        accounts::registerWindows();
        core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
    }
    // Clears the client name so the next test does not inherit one set here.
    ~PromissoryNotes() override { core::g().ClientName.clear(); }

    // Opens the window for a stay as the screens' menu does and hands it to `work` while it is shown.
    void openNote(const QString &idNum, const std::function<void(frmPromisory &)> &work)
    {
        // The hook's return value, the window's result, becomes the dialog outcome, so work must
        // end the dialog itself by clicking save or the second option button. An ASSERT failing in
        // openNote returns from openNote only.
        prompter.onDialog([work](QDialog &d) {
            auto &w = dynamic_cast<frmPromisory &>(d);
            w.show();
            work(w);
            return w.result();
        });
        const core::DialogResult r = core::openDialog(QStringLiteral("frmPromisory"), {{QStringLiteral("AdmissionNumber"), idNum},
                                                                                      {QStringLiteral("HospNum"), QStringLiteral("100299")},
                                                                                      {QStringLiteral("PatientName"), QStringLiteral("PEREZ, ANTONIO CRUZ")},
                                                                                      {QStringLiteral("Address"), QStringLiteral("BALIBAGO")},
                                                                                      {QStringLiteral("TelNum"), QStringLiteral("0917")}});
        ASSERT_TRUE(r.opened);
    }
    // Records each report viewer: its caption and the report's values.
    void recordViewer()
    {
        // Tests call this once for each viewer they expect. It reads the report's first 43
        // parameters; a viewer opened with no current report records an empty list.
        prompter.onDialog([this](QDialog &viewer) {
            captions << viewer.windowTitle();
            QVariantList values;
            if (core::g().CurrentReport)
                for (int i = 0; i < 43; ++i)
                    values << core::g().CurrentReport->parameterValue(i);
            printed << values;
            return int(QDialog::Accepted);
        });
    }
    // Text of one of the window's line edits, looked up by name.
    QString text(frmPromisory &w, const char *name) { return w.field(QString::fromLatin1(name))->text(); }
    QStringList messages()
    {
        QStringList l;
        for (const ui::Message &m : prompter.messages)
            l << m.text;
        return l;
    }

    QStringList captions;
    QList<QVariantList> printed;
};

TEST_F(PromissoryNotes, NumbersReadAndWriteAsTheNoteSendsThem)
{
    // Pairs of typed text and the number argument it becomes, with nullptr where noteAmount
    // refuses it. A blank reads as 0, grouping commas go, trailing zeros go, and a non-negative
    // number carries a leading space where a sign would be (" 150.5" against "-3"). Repeated
    // points, stray letters and misplaced commas are refused.
    const std::pair<const char *, const char *> cases[] = {
        {"", " 0"}, {"  150.50", " 150.5"}, {"1,000", " 1000"}, {"-3", "-3"}, {".5", " 0.5"},
        {"1.2.", nullptr}, {"12..5", nullptr}, {"-3x", nullptr}, {"abc", nullptr}, {"1,2,3", nullptr},
    };
    for (const auto &[in, out] : cases) {
        const std::optional<db::Money> amount = accounts::noteAmount(QString::fromLatin1(in));
        if (out)
            EXPECT_EQ(amount ? accounts::numberArgument(*amount) : QStringLiteral("none"), QString::fromLatin1(out)) << in;
        else
            EXPECT_FALSE(amount.has_value()) << in;
    }
}

TEST_F(PromissoryNotes, TheProposalFollowsTheHighestNumericPnNumber)
{
    // The proposal is one above the highest stored PnNumber made only of digits, padded to eight:
    // "A12" is skipped, so 41 gives 00000042, and an empty table gives 00000001.
    PromissoryNoteStore store(c());
    query("delete from Billing..tbParsPromisory");
    EXPECT_EQ(store.proposeNumber(), QStringLiteral("00000001"));
    query("insert into Billing..tbParsPromisory (IDNum, PnNumber) values ('260301', '41'), ('260302', 'A12'), ('260303', '7')");
    EXPECT_EQ(store.proposeNumber(), QStringLiteral("00000042"));
}

TEST_F(PromissoryNotes, TheSaveSendsItsArgumentsPerClientAndStoresOneNotePerStay)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    PromissoryNote n;
    // A note with a blank amount, padded remarks, an apostrophe in a signer's name, two ticks and
    // one additional line padded with spaces.
    n.idNum = QStringLiteral("260315");
    n.pnNumber = QStringLiteral("00000002");
    n.dueDate = QDate(2026, 4, 30);
    n.noticeDate = QDate(2026, 3, 20);
    n.amount = QString();
    n.remarks = QStringLiteral("  BALANCE  ");
    n.makerCodes = {QStringLiteral("CM0001"), QStringLiteral("CM0002"), QString(), QString(), QString()};
    n.makerNames = {QStringLiteral("O'BRIEN, JOHN"), QString()};
    n.checklist = {true, false, false, true, false};
    n.additional[0] = QStringLiteral(" LINE ");
    // Two clients get 33 arguments and the others 45, and for each client the placeholders match
    // the bound values one for one.
    for (const auto &[client, count] : {std::pair{"SRMC", 33}, std::pair{"VELK", 33}, std::pair{"TNV", 45}, std::pair{"DEFAULT", 45}}) {
        const db::Statement s = PromissoryNoteStore::saveStatement(n, QString::fromLatin1(client));
        EXPECT_EQ(s.values().size(), count) << client;
        EXPECT_EQ(s.placeholderCount(), count) << client;
    }
    const QString text = PromissoryNoteStore::saveStatement(n, QStringLiteral("SRMC")).text();
    // The remarks are trimmed, the apostrophe is doubled and the blank amount is sent as 0.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Billing..sp_PARS_UpdatePromisory '260315', '04/30/2026', '00000002', 'O''BRIEN, JOHN', '', 0, 'BALANCE'")))
        << text.toStdString();
    // No hospital number is set yet and no dcr date is sent, so both go as ''.
    EXPECT_TRUE(text.contains(QStringLiteral(", 0, '', '', '03/20/2026', "))) << "HospNum and dcrDate empty: " << text.toStdString();

    n.hospNum = QStringLiteral("100299");
    PromissoryNoteStore store(c());
    core::g().ClientName = QStringLiteral("VELK");
    ASSERT_TRUE(store.UpdatePromisory(n, QStringLiteral("VELK")));
    // The five checklist ticks are stored as 1 and 0 in checklist order.
    EXPECT_EQ(value("select TCT || RCM || CHM || PostDated || Others from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("10010"));
    EXPECT_EQ(value("select MakerName from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("O'BRIEN, JOHN"));
    EXPECT_EQ(value("select Remarks from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("BALANCE"));
    EXPECT_EQ(value("select dcrDate from Billing..tbParsPromisory where IDNum = '260315'"), QString());
    EXPECT_TRUE(store.InfoCount(QStringLiteral("260315")));
    // A second save replaces the note and keeps its number.
    n.amount = QStringLiteral("500");
    // The second save, with an amount and another client, keeps one row for the stay, keeps the
    // number and stores the additional line with its spaces.
    ASSERT_TRUE(store.UpdatePromisory(n, QStringLiteral("TNV")));
    EXPECT_EQ(value("select count(*) || ' ' || PnNumber || ' ' || Amount || ' ' || Additional1 from Billing..tbParsPromisory where IDNum = '260315'"),
              QStringLiteral("1 00000002 500  LINE ")) << "the additional lines as typed";
    // Given no number, the stored note is refused and keeps its own.
    n.pnNumber = QStringLiteral(" ");
    QString error;
    EXPECT_FALSE(store.UpdatePromisory(n, QStringLiteral("TNV"), &error));
    EXPECT_EQ(error, QStringLiteral("The promissory note of this stay is given no number; nothing was saved."));
    EXPECT_EQ(value("select PnNumber from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("00000002"));
}

TEST_F(PromissoryNotes, TwoStationsSavingNewNotesGetTwoNumbers)
{
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    // A second connection to the same embedded database stands for another station.
    auto other = db::Connection::open(db::DatabaseSettings::embedded(session.folder()));
    PromissoryNoteStore here(c()), there(*other);
    PromissoryNote a, b;
    a.idNum = QStringLiteral("260315");
    b.idNum = QStringLiteral("260316");
    a.pnNumber = here.proposeNumber();
    b.pnNumber = there.proposeNumber();
    // Both stations are offered the same number before either saves.
    ASSERT_EQ(a.pnNumber, b.pnNumber) << "both are offered the same number";
    ASSERT_TRUE(here.UpdatePromisory(a, QStringLiteral("SRMC")));
    // The store takes the next free number when it saves, so the second station's note gets
    // 00000003 and b.pnNumber is updated to match.
    ASSERT_TRUE(there.UpdatePromisory(b, QStringLiteral("SRMC")));
    EXPECT_EQ(a.pnNumber, QStringLiteral("00000002"));
    EXPECT_EQ(b.pnNumber, QStringLiteral("00000003"));
    EXPECT_EQ(value("select group_concat(PnNumber) from (select PnNumber from Billing..tbParsPromisory order by PnNumber)"),
              QStringLiteral("00000001,00000002,00000003"));
}

TEST_F(PromissoryNotes, ANoteWithoutANumberOrWithAnotherStaysNumberIsRefusedInWords)
{
    // A stored note that lost its number: the clerk reads why, nothing changes.
    runRaw(QStringLiteral("UPDATE Billing.tbParsPromisory SET PnNumber = '' WHERE IDNum = '260317'"));
    prompter.messages.clear();
    openNote(QStringLiteral("260317"), [&](frmPromisory &w) {
        // The failed save leaves the window open; the second button then ends the dialog.
        w.cmdOptions(0)->click();
        EXPECT_TRUE(w.isVisible());
        w.cmdOptions(1)->click();
    });
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().text, QStringLiteral("The promissory note of this stay is given no number; nothing was saved."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(value("select PnNumber from Billing..tbParsPromisory where IDNum = '260317'"), QString());

    // A stored note given the number of another stay's note.
    PromissoryNote other;
    other.idNum = QStringLiteral("260315");
    other.pnNumber = QStringLiteral("00000007");
    // The gate is opened only for the direct store calls below; the window's save above went
    // through the window's own path.
    const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
    ASSERT_TRUE(PromissoryNoteStore(c()).UpdatePromisory(other, QStringLiteral("SRMC")));
    PromissoryNote n;
    n.idNum = QStringLiteral("260317");
    n.pnNumber = QStringLiteral("00000007");
    QString error;
    bool refused = false;
    // Giving stay 260317 the number stay 260315 holds is refused with a message naming the number,
    // and the refused out-flag is set.
    EXPECT_FALSE(PromissoryNoteStore(c()).UpdatePromisory(n, QStringLiteral("SRMC"), &error, &refused));
    EXPECT_EQ(error, QStringLiteral("PN number 00000007 is the number of another stay's promissory note; nothing was saved."));
    EXPECT_TRUE(refused);

}

TEST_F(PromissoryNotes, AFailedSaveStoresNothing)
{
    // The trigger aborts the checklist update; the note written in the same save is undone with
    // it, so no row for the stay remains. The gate is scoped to the store call alone.
    PromissoryNote n;
    n.idNum = QStringLiteral("260315");
    n.pnNumber = QStringLiteral("00000009");
    QString error;
    // The checklist update fails: the note goes with it.
    runRaw(QStringLiteral("CREATE TRIGGER Billing.trRefuse BEFORE UPDATE OF TCT ON tbParsPromisory BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    {
        const core::UngatedWrite behindTheGate(c(), core::Ungated::SetUp);  // the store called as its window calls it, behind the gate
        EXPECT_FALSE(PromissoryNoteStore(c()).UpdatePromisory(n, QStringLiteral("VELK"), &error));
    }
    EXPECT_TRUE(error.contains(QStringLiteral("refused")));
    EXPECT_EQ(value("select count(*) from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("0"));
}

TEST_F(PromissoryNotes, ANewNoteOpensWithTheProposalTodayAndTheReceivable)
{
    // A stay without a note opens with the proposed number read-only, today's dates, a 1.5 rate
    // and the receivable in number-argument form with its leading space. The maker grid has a
    // header row and five empty rows, and the window is frameless. Closing without saving stores
    // nothing.
    const QString ar = accounts::numberArgument(billing.clsAR.HospitalBill(QStringLiteral("260315")));
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        EXPECT_EQ(text(w, "txtPN"), QStringLiteral("00000002"));
        EXPECT_TRUE(w.field(QStringLiteral("txtPN"))->isReadOnly());
        EXPECT_EQ(w.dtpDueDate()->date(), QDate::currentDate());
        EXPECT_EQ(w.dtpNoticeDate()->date(), QDate::currentDate());
        EXPECT_EQ(text(w, "txtInterestRate"), QStringLiteral("1.5"));
        EXPECT_EQ(text(w, "txtARBalance"), ar);
        EXPECT_TRUE(ar.startsWith(QLatin1Char(' ')));
        EXPECT_EQ(w.grdMaker()->Rows(), 6);
        EXPECT_EQ(w.grdMaker()->GetText(0, 1), QStringLiteral("ID"));
        EXPECT_EQ(w.grdMaker()->GetText(0, 9), QStringLiteral("REMARKS"));
        EXPECT_TRUE(w.grdMaker()->GetText(1, 1).isEmpty());
        EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
        w.cmdOptions(1)->click();
    });
    EXPECT_EQ(value("select count(*) from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("0"));
}

TEST_F(PromissoryNotes, AStoredNoteShowsItsFieldsAndItsSignersFromTheBuildFile)
{
    // The note of 260317 gets an unknown co-maker code and a NULL note date; the server date is
    // set so the NULL date can be checked against it.
    query("update Billing..tbParsPromisory set CoMaker3 = 'CM0099', PromisoryDate = NULL where IDNum = '260317'");
    core::g().ServerDate = core::generalDate(QDateTime(QDate(2026, 3, 20), QTime(8, 0)));
    openNote(QStringLiteral("260317"), [&](frmPromisory &w) {
        EXPECT_EQ(text(w, "txtPN"), QStringLiteral("00000001"));
        EXPECT_EQ(text(w, "txtAmount"), QStringLiteral("25000"));
        EXPECT_EQ(w.dtpDueDate()->date(), QDate(2026, 4, 15));
        EXPECT_EQ(w.dtpNoticeDate()->date(), QDate(2026, 3, 20)) << "a Null date shows the server date";
        EXPECT_EQ(w.txtRemarks()->toPlainText(), QStringLiteral("BALANCE AFTER PHILHEALTH"));
        EXPECT_EQ(text(w, "txtTotal"), QStringLiteral("25000"));
        EXPECT_EQ(text(w, "txtLOA"), QStringLiteral("0"));
        EXPECT_EQ(text(w, "txtApprovedBy"), QStringLiteral("ROSALINDA M. CUNANAN"));
        // Signers are looked up by code in the build file. A NULL middle name leaves the name
        // empty, and the unknown code CM0099 shows with no name.
        grid::ctlGrid *g = w.grdMaker();
        EXPECT_EQ(g->GetText(1, 1), QStringLiteral("CM0001"));
        EXPECT_EQ(g->GetText(1, 2), QStringLiteral("FRANCISCO, JOHN PAUL REYES"));
        EXPECT_EQ(g->GetText(1, 3), QStringLiteral("MCARTHUR HIGHWAY 2301"));
        EXPECT_EQ(g->GetText(1, 5), QStringLiteral("BROTHER"));
        EXPECT_EQ(g->GetText(2, 1), QStringLiteral("CM0002"));
        EXPECT_EQ(g->GetText(2, 2), QString()) << "a Null middle name leaves the name empty";
        EXPECT_EQ(g->GetText(2, 9), QStringLiteral("REGULAR EMPLOYEE"));
        EXPECT_EQ(g->GetText(3, 1), QStringLiteral("CM0099"));
        EXPECT_EQ(g->GetText(3, 2), QString());
        w.cmdOptions(1)->click();
    });
}

TEST_F(PromissoryNotes, TheBrowseButtonPicksASignerFromTheBuildFile)
{
    // Browse fills the grid's current row from the pick: code, name, relationship and remarks. The
    // name on file shows even though the middle name is NULL.
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        grid::ctlGrid *g = w.grdMaker();
        g->setRow(2);
        pickTyping(QStringLiteral("LORNA"));
        emit g->Browse();
        EXPECT_EQ(g->GetText(2, 1), QStringLiteral("CM0002"));
        EXPECT_EQ(g->GetText(2, 2), QStringLiteral("LORNA C. DAVID")) << "the name on file, though the middle name is Null";
        EXPECT_EQ(g->GetText(2, 5), QStringLiteral("SISTER"));
        EXPECT_EQ(g->GetText(2, 9), QStringLiteral("REGULAR EMPLOYEE"));
        // A cancelled pick changes nothing.
        g->setRow(1);
        cancelPick();
        emit g->Browse();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Co-Maker Code does not exist..."));
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
        EXPECT_TRUE(g->GetText(1, 1).isEmpty());
        w.cmdOptions(1)->click();
    });
}

TEST_F(PromissoryNotes, ClientCaptionsAndFrames)
{
    struct Case {
        const char *client;
        const char *labels[4];
        bool checklist, additional;
    };
    // For each client: the four signer captions, whether the checklist frame and the
    // additional-lines frame show, and that the window lies inside the screen's available area.
    // One client also has its billing signer box filled in when the note opens.
    const Case cases[] = {
        {"SRMC", {"Approved By", "Admitting", "A / R ", "Billing"}, false, false},
        {"TNV", {"Approved By", "Verified by", "Noted by", "Prepared by"}, false, true},
        {"PIW", {"Approved By", "P.N. IN CHARGE", "ACCOUNTANT", "ADMIN. ASST."}, false, false},
        {"VELK", {"Approved By", "Admitting", "A / R ", "Billing"}, true, false},
        {"DEFAULT", {"Approved By", "Admitting", "A / R ", "Billing"}, false, true},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.client);
        core::g().ClientName = QString::fromLatin1(k.client);
        openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
            // The captions are found by object name, Label18 to Label21, so renaming them in the
            // form breaks this check.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label%1").arg(18 + i))->text(), QString::fromLatin1(k.labels[i]));
            EXPECT_EQ(!w.findChild<QGroupBox *>(QStringLiteral("Frame2"))->isHidden(), k.checklist);
            EXPECT_EQ(!w.findChild<QGroupBox *>(QStringLiteral("fraAdditional"))->isHidden(), k.additional);
            // Whatever its frames, the window stands on the screen, its top in sight.
            const QRect area = w.screen()->availableGeometry();
            EXPECT_GE(w.frameGeometry().top(), area.top());
            EXPECT_LE(w.frameGeometry().bottom(), area.bottom());
            if (QLatin1String(k.client) == QLatin1String("TNV")) {
                EXPECT_EQ(text(w, "txtBilling"), QStringLiteral("MARIBEL S. DIZON"));
            }
            w.cmdOptions(1)->click();
        });
    }
}

TEST_F(PromissoryNotes, KeysAndRunningTotals)
{
    // Amount boxes drop keys that are not numeric ("5x0" gives "50"). Deductions add the LOA and
    // the credit card (100 + 50 = 150), and the total is the balance less deductions (900 - 150 =
    // 750); the amount due stays out of the total. The collateral loses its apostrophe and goes
    // upper case, and the number box ignores typing.
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        w.field(QStringLiteral("txtARBalance"))->setText(QStringLiteral(" 900"));
        QTest::keyClicks(w.field(QStringLiteral("txtLOA")), QStringLiteral("100"));
        QTest::keyClicks(w.field(QStringLiteral("txtCreditCard")), QStringLiteral("5x0"));
        EXPECT_EQ(text(w, "txtCreditCard"), QStringLiteral("50"));
        EXPECT_EQ(text(w, "txtDeduction"), QStringLiteral("150"));
        EXPECT_EQ(text(w, "txtTotal"), QStringLiteral("750"));
        QTest::keyClicks(w.field(QStringLiteral("txtAmount")), QStringLiteral("1a2'.5"));
        EXPECT_EQ(text(w, "txtAmount"), QStringLiteral("12.5"));
        EXPECT_EQ(text(w, "txtTotal"), QStringLiteral("750")) << "the amount due does not enter the total";
        QTest::keyClicks(w.field(QStringLiteral("txtCollateral")), QStringLiteral("o'neil land"));
        EXPECT_EQ(text(w, "txtCollateral"), QStringLiteral("ONEIL LAND"));
        QTest::keyClicks(w.field(QStringLiteral("txtPN")), QStringLiteral("9"));
        EXPECT_EQ(text(w, "txtPN"), QStringLiteral("00000002"));
        w.cmdOptions(1)->click();
    });
}

// The note opens with the focus on its first signer's box; the signers typed top to bottom, Tab after
// each, are saved each in the place its caption names.
TEST_F(PromissoryNotes, SignersTypedTopToBottomAsItOpensAreSavedInPlace)
{
    // Opening puts the focus on the approver box, and Tab walks the four signer boxes in the order
    // of the saved columns. Two viewers are expected because this stay also prints a doctors'
    // note.
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        ASSERT_TRUE(testing_support::activate(&w));
        EXPECT_EQ(testing_support::focused(), w.field(QStringLiteral("txtApprovedBy"))) << testing_support::focusName();
        for (const char *name : {"ROSA", "JUAN", "JOANNA", "BEN"}) {
            testing_support::typeKeys(QString::fromLatin1(name));
            testing_support::press(Qt::Key_Tab);
        }
        recordViewer();
        recordViewer();
        testing_support::clickOn(w.cmdOptions(0));
    });
    EXPECT_TRUE(messages().contains(QStringLiteral("Data successfully saved"))) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value("select ApprovedBy || '/' || AdmittingStaff || '/' || ReceivableStaff || '/' || BillingStaff"
                    " from Billing..tbParsPromisory where IDNum = '260315'"),
              QStringLiteral("ROSA/JUAN/JOANNA/BEN"));
}

TEST_F(PromissoryNotes, LeavingAnEmptyAmountKeepsTheFocusThere)
{
    // Leaving an empty amount box shows the message and takes the focus back; events are processed
    // after each focus change so the check runs first.
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        ASSERT_TRUE(testing_support::activate(&w));
        QLineEdit *amount = w.field(QStringLiteral("txtAmount"));
        amount->setFocus();
        QApplication::processEvents();
        w.field(QStringLiteral("txtPF"))->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Please a valid enter amount"));
        EXPECT_EQ(QApplication::focusWidget(), amount);
        w.cmdOptions(1)->click();
    });
}

// Every amount box holds an amount: leaving one that does not is refused with the window's
// message, and so is the save; nothing is saved on a guess ("12..5" is not 12).
TEST_F(PromissoryNotes, AnAmountBoxThatHoldsNoAmountIsRefusedAndNothingIsSaved)
{
    // Each of the five amount boxes in turn gets "12..5". It is refused on Tab and again on save,
    // and nothing is reported saved. The box is then fixed with "12.5" so the next round has only
    // one bad box. The window finally closes without saving, so the row count is unchanged.
    const QString before = value("select count(*) from Billing..tbParsPromisory where IDNum = '260315'");
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        ASSERT_TRUE(testing_support::activate(&w));
        for (const char *name : {"txtAmount", "txtPF", "txtLOA", "txtCreditCard", "txtMBF"}) {
            QLineEdit *box = w.field(QLatin1String(name));
            box->setFocus();
            box->selectAll();
            testing_support::typeKeys(QStringLiteral("12..5"));
            testing_support::press(Qt::Key_Tab);
            EXPECT_EQ(prompter.lastText(), QStringLiteral("Please a valid enter amount")) << name;
            EXPECT_EQ(testing_support::focused(), box) << name;
            // Cleared so the save's message is not confused with the one from leaving the box.
            prompter.messages.clear();
            testing_support::clickOn(w.cmdOptions(0));
            EXPECT_EQ(prompter.lastText(), QStringLiteral("Please a valid enter amount")) << name;
            EXPECT_FALSE(messages().contains(QStringLiteral("Data successfully saved"))) << name;
            EXPECT_TRUE(w.isVisible());
            box->selectAll();
            testing_support::typeKeys(QStringLiteral("12.5"));
        }
        w.cmdOptions(1)->click();
    });
    EXPECT_EQ(value("select count(*) from Billing..tbParsPromisory where IDNum = '260315'"), before);
}

TEST_F(PromissoryNotes, SavePrintsTheNoteThenTheDoctorsNoteAndMarksAReprint)
{
    // With the checklist client, each save prints the note and then the doctors' note. The first
    // print has no reprint mark; the second, of the now stored note, has "REPRINT" in parameter
    // 21. Parameter 2 is the amount (a blank prints 0), 25 the number, and 29 the post-dated tick
    // set through checkBox(3). The doctors' note's parameter 2 is today's date.
    core::g().ClientName = QStringLiteral("VELK");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        captions.clear();
        printed.clear();
        openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
            recordViewer();
            recordViewer();
            w.checkBox(3)->setChecked(true);
            w.cmdOptions(0)->click();
        });
        EXPECT_TRUE(messages().contains(QStringLiteral("Data successfully saved")));
        // 260315 has professional fees: the doctors' note follows the note.
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Promissory Note"), QStringLiteral("Doctors Note")}));
        ASSERT_EQ(printed.size(), 2);
        EXPECT_EQ(printed[0].value(21).toString(), round == 0 ? QString() : QStringLiteral("REPRINT"));
        EXPECT_EQ(printed[0].value(2).toDouble(), 0.0) << "a blank amount prints as 0";
        EXPECT_EQ(printed[0].value(25).toString(), QStringLiteral("00000002"));
        EXPECT_TRUE(printed[0].value(29).toBool()) << "post-dated checks";
        EXPECT_FALSE(printed[0].value(26).toBool());
        EXPECT_EQ(printed[1].value(2).toString(), QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    }
    EXPECT_EQ(value("select PostDated from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("1"));
}

TEST_F(PromissoryNotes, AStayWithoutFeesGetsTheNoteOnly)
{
    // A stay without professional fees prints only the note, and outside the checklist client the
    // post-dated parameter is false.
    openNote(QStringLiteral("260402B"), [&](frmPromisory &w) {
        recordViewer();
        w.cmdOptions(0)->click();
    });
    EXPECT_EQ(captions, QStringList{QStringLiteral("Promissory Note")});
    EXPECT_FALSE(printed.value(0).value(29).toBool()) << "no checklist outside its client";
}

TEST_F(PromissoryNotes, RefusedWithoutTheRightAndAFailedSavePrintsNothing)
{
    // Without the Reports right the save is refused with a message, the window stays and nothing
    // is stored.
    withoutRight("Reports");
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        w.cmdOptions(0)->click();
        EXPECT_TRUE(w.isVisible());
        w.cmdOptions(1)->click();
    });
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_EQ(value("select count(*) from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("0"));

    query("UPDATE Billing..tbFinancialUserSettings SET Reports = 1 WHERE UserID = 'E1001'");
    // With the right back, a trigger refusing the insert makes the save fail with the window's
    // error, the window keeps its contents and nothing prints.
    runRaw(QStringLiteral("CREATE TRIGGER Billing.trRefuse BEFORE INSERT ON tbParsPromisory BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    prompter.messages.clear();
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        w.cmdOptions(0)->click();
        EXPECT_TRUE(w.isVisible()) << "the window stays open with its contents";
        w.cmdOptions(1)->click();
    });
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().text, QStringLiteral("An error occured while saving the data!"));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(captions.isEmpty()) << "nothing printed";

    // The disk full as the note is written: said as every save says it.
    runRaw(QStringLiteral("DROP TRIGGER Billing.trRefuse; CREATE TABLE Billing.tbFill (Filler BLOB);"
                          "CREATE TRIGGER Billing.trFill BEFORE INSERT ON tbParsPromisory BEGIN INSERT INTO tbFill VALUES (zeroblob(100000)); END;"
                          "PRAGMA Billing.max_page_count = 1"));  // no page beyond those the file has
    // A trigger writes a large blob while the page limit stops the file from growing, so the save
    // fails the way a full disk does and shows the backend's disk-full text.
    openNote(QStringLiteral("260315"), [&](frmPromisory &w) {
        w.cmdOptions(0)->click();
        w.cmdOptions(1)->click();
    });
    // Lifts the page limit again so the checks below can read and later statements can write.
    runRaw(QStringLiteral("PRAGMA Billing.max_page_count = 1073741823"));
    EXPECT_EQ(prompter.messages.last().text, db::EmbeddedBackend::diskFullText());
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Error"));
    EXPECT_EQ(value("select count(*) from Billing..tbParsPromisory where IDNum = '260315'"), QStringLiteral("0"));
    EXPECT_TRUE(captions.isEmpty()) << "nothing printed";
}

// The printed note's collateral line: the collateral typed and, for the client whose window has
// the checklist, the boxes ticked by their captions; never a row of True and False.
TEST_F(PromissoryNotes, TheCollateralLinePrintsTheCollateralAndTheBoxesTicked)
{
    // For the checklist client, the captions of the ticked boxes follow the collateral; for
    // another client only the collateral prints. The report is filled and laid out as it would
    // print, and its first page is searched for the line.
    const struct {
        const char *client;
        QString line;
    } cases[] = {
        {"VELK", QStringLiteral("Collateral: LAND TITLE TCT POSTDATED CHECKS")},
        {"SRMC", QStringLiteral("Collateral: LAND TITLE")},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.client);
        core::g().ClientName = QString::fromLatin1(k.client);
        QString page;
        openNote(QStringLiteral("260402B"), [&](frmPromisory &w) {
            prompter.onDialog([&page](QDialog &) {
                // The hook for the report viewer replaces the page text with the laid-out first
                // page of the current report.
                const reportengine::Layout layout(reports::fillReport(*core::g().CurrentReport));
                page = layout.pageTexts(0).join(QLatin1Char('\n'));
                return int(QDialog::Accepted);
            });
            w.field(QStringLiteral("txtCollateral"))->setText(QStringLiteral("LAND TITLE"));
            w.checkBox(0)->setChecked(true);
            w.checkBox(3)->setChecked(true);
            w.cmdOptions(0)->click();
        });
        QString collateral;
        // Keeps the last line that starts with "Collateral:", with whitespace collapsed.
        for (const QString &line : page.split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(QLatin1String("Collateral:")))
                collateral = line.simplified();
        EXPECT_EQ(collateral, k.line) << page.toStdString();
        EXPECT_FALSE(page.contains(QLatin1String("False"))) << page.toStdString();
    }
}

// A note promises the bill as the law has it: while the senior citizen's discount was computed on
// other charges than the bill holds, no note is made, in the window or by another station; computed
// again, the note promises the bill the law gives.
TEST_F(PromissoryNotes, NoNoteIsMadeOnAStaleDiscount)
{
    // Senior 100362: PH001 10 x 757.90, a deposit of 1,000.00, her discount (VAT 812.04, 20 %
    // 1,353.39) saved with what it was worked on, then five units taken back (-3,789.50).
    auto line = [this](const QString &values) {
        // Inserts one bill line for stay 281401; the values are given in the column order of the
        // insert.
        query(QStringLiteral("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Quantity, Amount, DrCr, "
                             "Lgrp, TransDate) VALUES ('I', '281401', '100362', %1, '2026-03-16 09:00:00')")
                  .arg(values));
    };
    // A stay whose senior discount was saved against charges that later changed cannot get a note,
    // either from the window or from another station calling the procedure. Once the discount is
    // computed again, the note saves the bill less the deposit.
    query("INSERT INTO Patient_Data..tbPatient (IDNum, HospNum, AdmDate, RoomID, AccountNum) VALUES ('281401', '100362', '2026-03-15 09:00:00', '305', '')");
    line(QStringLiteral("'C900', 'PH', 'PH001', 10, 7579, 'D', 'H'"));
    line(QStringLiteral("'OR900', 'DP', '', 1, 1000, 'C', 'S'"));
    line(QStringLiteral("'D900', '95', '', 1, 812.04, 'C', 'D'"));
    line(QStringLiteral("'D900', 'CF', '', 1, 1353.39, 'C', 'D'"));
    // Records the charges the discount was computed on; taking back five units afterwards makes
    // that basis stale.
    query("Billing..sp_Billing_SaveDiscountBasis '281401', 'CF', 'D900'");
    line(QStringLiteral("'C900', 'PH', 'PH001', -5, -3789.50, 'D', 'H'"));

    const QString stale = QStringLiteral("The senior citizen discount was computed on other charges than the bill now holds. "
                                         "Compute the discount again (Compute Discount) before making a promissory note.");
    openNote(QStringLiteral("281401"), [&](frmPromisory &w) {
        w.field(QStringLiteral("txtAmount"))->setText(QStringLiteral("624.07"));
        w.cmdOptions(0)->click();
        EXPECT_TRUE(w.isVisible()) << "the window stays open with its contents";
        w.cmdOptions(1)->click();
    });
    ASSERT_FALSE(prompter.messages.isEmpty());
    EXPECT_EQ(prompter.messages.last().text, stale);
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(value("select count(*) from Billing..tbParsPromisory where IDNum = '281401'"), QStringLiteral("0"));
    QString output;
    // otherStation runs the procedure on a second connection and returns non-zero with its output
    // on failure, so the refusal comes from the procedure itself and not only from the window.
    EXPECT_NE(otherStation(QStringLiteral("Billing..sp_PARS_UpdatePromisory '281401', '04/15/2026', '00000099', '', '', 624.07, '', '', '', '', '', "
                                          "1.5, 0, 624.07, 0, 624.07, 0, 0, 0, '100362', '', '03/16/2026', '', '', '', '', '', '', '', '', '', '', ''"),
                           &output),
              0);
    EXPECT_TRUE(output.contains(stale)) << output.toStdString();

    // Computed again on 3,789.50: VAT 406.02 and 20 % 676.70 replace the stale lines; the bill is
    // 2,706.78 and the deposit leaves 1,706.78.
    line(QStringLiteral("'D901', '95', '', -1, -812.04, 'C', 'D'"));
    line(QStringLiteral("'D901', 'CF', '', -1, -1353.39, 'C', 'D'"));
    line(QStringLiteral("'D901', '95', '', 1, 406.02, 'C', 'D'"));
    line(QStringLiteral("'D901', 'CF', '', 1, 676.70, 'C', 'D'"));
    // Records the new basis, so the discount again matches the charges.
    query("Billing..sp_Billing_SaveDiscountBasis '281401', 'CF', 'D901'");
    prompter.messages.clear();
    openNote(QStringLiteral("281401"), [&](frmPromisory &w) {
        recordViewer();
        // The receivable is 3,789.50 - 406.02 - 676.70 = 2,706.78, less the 1,000.00 deposit =
        // 1,706.78.
        EXPECT_EQ(core::typedAmount(text(w, "txtARBalance")), db::Money::parse(QStringLiteral("1706.78")));
        w.field(QStringLiteral("txtLOA"))->setText(QStringLiteral("0"));
        w.field(QStringLiteral("txtAmount"))->setText(QStringLiteral("1706.78"));
        w.cmdOptions(0)->click();
    });
    EXPECT_TRUE(messages().contains(QStringLiteral("Data successfully saved"))) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value("select hospbill from Billing..tbParsPromisory where IDNum = '281401'"), QStringLiteral("1706.78"));
    ASSERT_FALSE(printed.isEmpty());
    // Parameter 5 of the printed note carries the hospital bill less deductions.
    EXPECT_EQ(db::Money::fromVariant(printed[0].value(5)), db::Money::parse(QStringLiteral("1706.78")).value()) << "hospital bill less deductions";
}

} // namespace

