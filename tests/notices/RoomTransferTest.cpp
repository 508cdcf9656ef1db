/*
 * Drives the room-transfer window through gtest against a demo database and checks both what it
 * shows and what it writes. Each test opens the window through core::openDialog with a scripted
 * prompter that answers its questions and runs the test's work while the dialog is shown. The test
 * then inspects the statement log, the bill balance view and the memo counter. The cases cover the
 * newest transfer, old and new prices per charge line, save and revoke, stale or closed bills seen
 * from a second connection, rollback of a failed save, the printed memo, and memo numbers taken
 * from two threads at once.
 */
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "core/NumberSeries.h"
#include "core/Numbers.h"
#include "grid/FlexGrid.h"
#include "grid/ctlGrid.h"
#include "notices/NoticeWindows.h"
#include "notices/frmRoomTransfer.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedBackend.h"
#include "platform/reportengine/Report.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <set>
#include <thread>

using db::Money;
using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

// Fixture for the TEST_F cases below; gtest builds a new one per test, so each test gets its own
// DemoSession and ScriptedPrompter, and statement logging is on before any window opens.
class RoomTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reports folder comes from the REPORTS_FOLDER macro given at build time; the print
        // test opens a report from it.
        core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
        notices::registerWindows();
        connection().setStatementLog(true);
    }
    db::Connection &connection() { return session.connection(); }
    // Returns every logged statement whose text contains the fragment, in the order sent; a
    // procedure called once per grid line therefore shows up once per line.
    QStringList sent(const QString &what)
    {
        QStringList out;
        for (const QString &s : connection().statementLog())
            if (s.contains(what))
                out << s;
        return out;
    }
    // Reads the admission's current balance from the bill balance view; tests compare it before
    // and after a save or revoke to see what the ledger moved.
    Money balance(const char *idNum)
    {
        return Money::fromVariant(connection()
                                      .execute(db::Statement("SELECT Balance FROM Billing..vwBillBalance WHERE IDNum = ?").arg(idNum))
                                      .value(QStringLiteral("Balance")));
    }
    // Reads ControlNum from the room-upgrade counter table; an unchanged value after a refused or
    // failed save shows that no memo number was taken.
    QString counter() { return connection().execute(db::Statement("SELECT ControlNum FROM Billing..tbBillRoomUpgrade")).text(QStringLiteral("ControlNum")); }
    // Opens the window for 260310 (moved from 204 to 310) as the in-patient screen does, and works it.
    void open(std::function<void(notices::frmRoomTransfer &)> work)
    {
        // The prompter calls this when the window is shown modally, so the work runs while the
        // dialog exists; the cast holds because open() only ever opens frmRoomTransfer.
        prompter.onDialog([work](QDialog &d) {
            d.show();
            work(static_cast<notices::frmRoomTransfer &>(d));
            // Returning Accepted ends the modal run once the work is done; expectations raised
            // inside the work still count for the test.
            return int(QDialog::Accepted);
        });
        // These parameters mirror what the in-patient screen passes; only the new room, 310, is
        // given, and the window looks up the old room itself.
        const auto r = core::openDialog(QStringLiteral("frmRoomTransfer"),
                                        {{QStringLiteral("HospNum"), QStringLiteral("100264")},
                                         {QStringLiteral("IDNum"), QStringLiteral("260310")},
                                         {QStringLiteral("LastName"), QStringLiteral("REYES")},
                                         {QStringLiteral("FirstName"), QStringLiteral("ANA")},
                                         {QStringLiteral("MiddleName"), QStringLiteral("CRUZ")},
                                         {QStringLiteral("NewRoom"), QStringLiteral("310")}});
        // An ASSERT only returns from open(), so the calling test goes on, but the failure is
        // recorded.
        ASSERT_TRUE(r.opened);
    }
    // Finds a push button among the window's children by object name and clicks it; the name must
    // match the form's object name.
    static void click(QWidget &w, const char *name) { w.findChild<QPushButton *>(QLatin1String(name))->click(); }
    static QString label(QWidget &w, const char *name) { return w.findChild<QLabel *>(QLatin1String(name))->text(); }

    DemoSession session;
    ScriptedPrompter prompter;
};

TEST_F(RoomTransfer, ShowsTheNewestTransferAndTheChargesAtBothPrices)
{
    // Two older transfers: only the newest counts.
    connection().execute(db::Statement("INSERT INTO Patient_Data..tbAdmRoomTransfer (IDNum, HospNum, OldRoomID, NewRoomID, TransferDate) VALUES"
                                       " ('260310', '100264', '101', '102', '2026-03-12 11:00:00'),"
                                       " ('260310', '100264', '102', '204', '2026-03-12 12:00:00')"));
    // The old room 204 and a transfer date later than both inserted rows show that neither
    // inserted row is the one displayed.
    open([&](notices::frmRoomTransfer &w) {
        EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("txtOldRoom"))->text(), QStringLiteral("204"));
        EXPECT_EQ(label(w, "lblDateTransferred"), QStringLiteral("3/13/2026 1:00:00 PM"));
        EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("txtNewRoom"))->text(), QStringLiteral("310"));
        grid::ctlGrid *g = w.grdCharges();
        // Row 0 is the header, so more than two rows means at least two charge lines.
        ASSERT_GT(g->Rows(), 2);
        int lab = 1;
        // Column 4 holds the item code; the scan starts at 1 to skip the header and stops at the
        // first LB001 line.
        while (lab < g->Rows() && g->GetText(lab, 4) != QLatin1String("LB001"))
            ++lab;
        ASSERT_LT(lab, g->Rows());
        // Columns 7, 8 and 9 hold the old price, the new price and the difference: 365.00 - 320.00
        // = 45.00.
        EXPECT_EQ(g->GetText(lab, 7), QStringLiteral("320.00"));
        EXPECT_EQ(g->GetText(lab, 8), QStringLiteral("365.00"));
        EXPECT_EQ(g->GetText(lab, 9), QStringLiteral("45.00"));
        // The total label must show the same difference as totals(), formatted by
        // core::regionalAmount.
        EXPECT_EQ(label(w, "lblTotalDiff"), core::regionalAmount(w.totals().difference));
        EXPECT_GT(w.totals().difference, Money());
    });
}

TEST_F(RoomTransfer, ASaveRepricesUnderOneMemoAndARevokeRestoresTheBill)
{
    // Taken before the window opens, so the final balance can be checked as before plus the shown
    // difference.
    const Money before = balance("260310");
    Money difference;
    // Queued answer for the confirmation the save asks before writing anything.
    prompter.answer(ui::Answer::Yes);  // update the charges
    open([&](notices::frmRoomTransfer &w) {
        difference = w.totals().difference;
        int lines = 0, zero = 0;
        // lines counts every charge row after the header; zero counts the rows whose difference
        // column reads 0.00.
        for (int i = 1; i < w.grdCharges()->Rows(); ++i, ++lines)
            zero += w.grdCharges()->GetText(i, 9) == QLatin1String("0.00");
        click(w, "cmdSave");
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Charges successfully updated!"));
        // One update call per charge line, but a difference record only for lines whose difference
        // is not zero.
        EXPECT_EQ(sent(QStringLiteral("sp_Billing_UpdateAmountRoomTransfer")).size(), lines);
        EXPECT_EQ(sent(QStringLiteral("sp_Billing_InsertTransferDifference")).size(), lines - zero) << "no difference, no record";
        // The memo is the last argument of each update call; RU2 is the first memo taken in this
        // demo session.
        EXPECT_TRUE(sent(QStringLiteral("sp_Billing_UpdateAmountRoomTransfer")).first().endsWith(QStringLiteral(", 'RU2'")));
        // An empty reference column in the first row after the save means no line is left to
        // re-price.
        EXPECT_EQ(w.grdCharges()->GetText(1, 3), QString()) << "nothing left to re-price";
        EXPECT_GE(w.grdTrail()->Rows(), 2);
    });
    // The ledger moves by exactly the difference the window showed before saving.
    EXPECT_EQ(balance("260310"), before + difference);
    const db::Recordset history = connection().execute(
        db::Statement("SELECT Status, DebitMemo, UserID FROM Billing..tbBillRoomTransferHistory WHERE IDNum = '260310'"));
    // One history row per save, carrying the memo and the logged-in employee code.
    ASSERT_EQ(history.recordCount(), 1);
    EXPECT_EQ(history.text(QStringLiteral("DebitMemo")), QStringLiteral("RU2"));
    EXPECT_EQ(history.text(QStringLiteral("UserID")), core::g().EmployeeCode);

    // A second queued answer confirms the revoke in a newly opened window.
    prompter.answer(ui::Answer::Yes);  // revoke
    open([&](notices::frmRoomTransfer &w) {
        click(w, "cmdRevoke");
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Update successfully Revoked!"));
        // The revoke puts the old prices back, so the window again shows the difference it showed
        // before the save.
        EXPECT_EQ(w.totals().difference, difference) << "the charges are back at the old prices";
    });
    EXPECT_EQ(balance("260310"), before);
    // The history row is kept with status R rather than deleted, and the balance is back where it
    // started.
    EXPECT_EQ(connection().execute(db::Statement("SELECT count(*) AS n FROM Billing..tbBillRoomTransferHistory WHERE Status = 'R'")).value(QStringLiteral("n")).toInt(), 1);
}

TEST_F(RoomTransfer, EachLineIsSentWithTheAmountsAsTheyStandAndTheMemo)
{
    // With the counter at 11 the memo taken is RU12, one above the stored value.
    connection().execute(db::Statement("UPDATE Billing..tbBillRoomUpgrade SET ControlNum = 11"));
    prompter.answer(ui::Answer::Yes);
    open([&](notices::frmRoomTransfer &w) {
        grid::ctlGrid *g = w.grdCharges();
        // Two rows: the header and one line the test writes itself in place of whatever the window
        // loaded.
        g->setRows(2);
        // Columns: blank, date, revenue, reference, item, description, quantity, old amount, new
        // amount, difference.
        const char *line[10] = {"", "03/12/2026", "LB", "C1573BI", "LB001", "COMPLETE BLOOD COUNT", "1", "320.00", "367.50", "47.50"};
        for (int c = 0; c < 10; ++c)
            g->SetText(1, c, QLatin1String(line[c]));
        click(w, "cmdSave");
    });
    // Amounts lose their trailing zeros: old 320.00 goes quoted as '320' and new 367.50 as 367.5,
    // and the difference 47.50 goes quoted as '47.5' along with the employee code and memo.
    EXPECT_EQ(sent(QStringLiteral("sp_Billing_UpdateAmountRoomTransfer")),
              QStringList{QStringLiteral("Billing..sp_Billing_UpdateAmountRoomTransfer '260310', 'C1573BI', 'LB001', '320',367.5, 'RU12'")});
    EXPECT_EQ(sent(QStringLiteral("sp_Billing_InsertTransferDifference")),
              QStringList{QStringLiteral("Billing..sp_Billing_InsertTransferDifference '260310', 'C1573BI', 'LB001', '47.5', '%1', 'RU12', 320, 367.5")
                              .arg(core::g().EmployeeCode)});
    // The history insert carries status P for a saved re-pricing, against R after a revoke.
    EXPECT_TRUE(sent(QStringLiteral("tbBillRoomTransferHistory")).first().contains(QStringLiteral("  'P', ")));
}

// Every line of the period is re-priced, returns included, and the memo records exactly what the
// ledger moved, amounts of four decimals too.
TEST_F(RoomTransfer, ReturnsAreRepricedAndTheMemoRecordsWhatTheLedgerMoved)
{
    // 10 of the 60 vials of PH002 (450.00 each) returned before the transfer; one line at four decimals.
    connection().execute(db::Statement("INSERT INTO Billing..tbBillDailyBill (PatientType, IDNum, HospNum, RefNum, RevenueID, ItemID, Description,"
                                       " Quantity, Amount, DrCr, Lgrp, TransDate) VALUES ('I', '260310', '100264', 'R1587', 'PH', 'PH002',"
                                       " 'CEFUROXIME 750MG VIAL', -10, -4500, 'D', 'H', '2026-03-07 09:00:00')"));
    // A four-decimal amount checks that the memo records the exact ledger movement and not a
    // rounded one.
    connection().execute(db::Statement("UPDATE Billing..tbBillDailyBill SET Amount = 155.3333 WHERE IDNum = '260310' AND ItemID = 'LB002'"));
    // Sums every PH002 line, the negative return line included.
    auto pharmacy = [&] {
        return Money::fromVariant(connection()
                                      .execute(db::Statement("SELECT SUM(Amount) AS s FROM Billing..tbBillDailyBill WHERE IDNum = '260310' AND ItemID = 'PH002'"))
                                      .value(QStringLiteral("s")));
    };
    const Money before = balance("260310");
    prompter.answer(ui::Answer::Yes);
    open([&](notices::frmRoomTransfer &w) { click(w, "cmdSave"); });
    ASSERT_EQ(prompter.lastText(), QStringLiteral("Charges successfully updated!"));
    // 60 vials less 10 returned leaves 50, and 50 at the new 585.00 is 29,250.00, so the return
    // line was re-priced too.
    EXPECT_EQ(pharmacy(), Money::fromUnits(29250 * Money::Scale)) << "50 vials at 585.00";
    const Money recorded = Money::fromVariant(
        connection().execute(db::Statement("SELECT SUM(Difference) AS s FROM Billing..tbBillRoomUpgradeDetail WHERE DebitMemo = 'RU2'")).value(QStringLiteral("s")));
    // The differences recorded under RU2 must add up exactly to the change in balance.
    EXPECT_EQ(recorded, balance("260310") - before);
}

// A second station saves the re-pricing first; this window, still showing the old prices, is
// refused, writes nothing and uses up no memo number.
TEST_F(RoomTransfer, AStaleSecondSaveChangesNothingAndTakesNoMemo)
{
    // A second connection on the same database folder plays the other station.
    db::Connection other(db::EmbeddedBackend::open(session.folder(), {}));
    prompter.answer(ui::Answer::Yes);
    open([&](notices::frmRoomTransfer &w) {
        grid::ctlGrid *g = w.grdCharges();
        // The other station's save, committed while this window is open.
        other.execute(db::Statement("Billing..sp_BILLING_GetNewRUControlNum"));
        for (int i = 1; i < g->Rows(); ++i)
            other.execute(db::Statement("Billing..sp_Billing_UpdateAmountRoomTransfer ?, ?, ?, ?, ?, 'RU2'")
                              .arg("260310").arg(g->GetText(i, 3)).arg(g->GetText(i, 4)).arg(g->GetText(i, 7)).arg(g->GetText(i, 8)));
        // Snapshots taken after the other station's save; this window's save must leave both
        // unchanged.
        const Money afterOther = balance("260310");
        const QString counterAfterOther = counter();
        click(w, "cmdSave");
        // The save finds no difference left and refuses with the same message as an admission that
        // never moved.
        EXPECT_EQ(prompter.lastText(), QStringLiteral("There is no difference in Old and New Amounts. No Need to Upgrade Charges."));
        EXPECT_EQ(balance("260310"), afterOther);
        EXPECT_EQ(counter(), counterAfterOther) << "no memo number used up";
        EXPECT_EQ(w.grdCharges()->GetText(1, 3), QString()) << "the window shows what is left to re-price";
    });
    // The other station called only the update procedure, so any detail or history row for this
    // admission would have come from this window.
    for (const char *table : {"tbBillRoomUpgradeDetail", "tbBillRoomTransferHistory"})
        EXPECT_EQ(connection().execute(db::Statement(QStringLiteral("SELECT count(*) AS n FROM Billing..%1 WHERE IDNum = '260310'").arg(QLatin1String(table))))
                      .value(QStringLiteral("n")).toInt(), 0) << table;
}

// A bill closed at another station while the window is open is not re-priced.
TEST_F(RoomTransfer, ABillClosedAtAnotherStationIsNotRepriced)
{
    // A separate connection on the same folder stands for another station.
    db::Connection other(db::EmbeddedBackend::open(session.folder(), {}));
    const Money before = balance("260310");
    const QString counterBefore = counter();
    prompter.answer(ui::Answer::Yes);
    open([&](notices::frmRoomTransfer &w) {
        // BillingDate and BillingClerk mark the bill closed after the window has loaded it, so the
        // check must happen at save time.
        other.execute(db::Statement("UPDATE Patient_Data..tbPatient SET BillingDate = GetDate(), BillingClerk = 'E1002' WHERE IDNum = '260310'"));
        click(w, "cmdSave");
    });
    // The save is refused with the recall message, and neither the balance nor the memo counter
    // moves.
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions."));
    EXPECT_EQ(balance("260310"), before);
    EXPECT_EQ(counter(), counterBefore);
}

TEST_F(RoomTransfer, RefusalsAndNoWriteNothing)
{
    // No difference (an admission never moved): refused before any question.
    prompter.onDialog([](QDialog &d) {
        d.show();
        click(d, "cmdSave");
        return int(QDialog::Accepted);
    });
    // Admission 260301 has no transfer; only IDNum is passed, and Save is clicked inside the
    // dialog handler.
    core::openDialog(QStringLiteral("frmRoomTransfer"), {{QStringLiteral("IDNum"), QStringLiteral("260301")}});
    EXPECT_EQ(prompter.lastText(), QStringLiteral("There is no difference in Old and New Amounts. No Need to Upgrade Charges."));

    // Answering No to the confirmation must stop the save before a memo number is taken or any
    // line is updated.
    prompter.answer(ui::Answer::No);
    open([&](notices::frmRoomTransfer &w) { click(w, "cmdSave"); });
    EXPECT_TRUE(sent(QStringLiteral("sp_BILLING_GetNewRUControlNum")).isEmpty());
    EXPECT_TRUE(sent(QStringLiteral("sp_Billing_UpdateAmountRoomTransfer")).isEmpty());
}

TEST_F(RoomTransfer, AFailedSaveLeavesNothingWrittenAndPrintsNothing)
{
    const QString counterBefore = counter();
    const Money before = balance("260310");
    // The third recorded difference is refused.
    static_cast<db::EmbeddedBackend &>(connection().backend())
        .run(QStringLiteral("CREATE TRIGGER Billing.trRefuseThird BEFORE INSERT ON tbBillRoomUpgradeDetail "
                            "WHEN (SELECT count(*) FROM tbBillRoomUpgradeDetail WHERE DebitMemo = NEW.DebitMemo) >= 2 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
             {});
    prompter.answer(ui::Answer::Yes);
    // Print saves first, and the failure must stop it before any report viewer opens.
    open([&](notices::frmRoomTransfer &w) { click(w, "cmdPrint"); });
    EXPECT_EQ(prompter.lastText(), QStringLiteral("An error occurred while updating the charges!"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    // Only the window itself passed through the prompter's dialog hook, so no viewer was shown.
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmRoomTransfer")}) << "no report viewer";
    // Counter, balance and detail rows all match the state before the save, so the partial writes
    // and the memo number were rolled back together.
    EXPECT_EQ(counter(), counterBefore) << "the memo number is not used up";
    EXPECT_EQ(balance("260310"), before);
    EXPECT_EQ(connection().execute(db::Statement("SELECT count(*) AS n FROM Billing..tbBillRoomUpgradeDetail WHERE IDNum = '260310'")).value(QStringLiteral("n")).toInt(), 0);
}

TEST_F(RoomTransfer, SavePrintPrintsTheNewestMemoWithTheNineValues)
{
    QStringList values;
    prompter.answer(ui::Answer::Yes);
    // Dialog handlers are used in order: the first serves the room-transfer window and the second
    // the report viewer that the print opens.
    prompter.onDialog([](QDialog &d) {
        d.show();
        click(d, "cmdPrint");
        return int(QDialog::Accepted);
    });
    prompter.onDialog([&](QDialog &viewer) {
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Room Upgrade"));
        // The report is read through core::g().CurrentReport, and its parameter values are
        // collected by index.
        const auto &report = *core::g().CurrentReport;
        for (int i = 0; i < report.definition().parameters.size(); ++i)
            values << report.parameterValue(i).toString();
        return int(QDialog::Accepted);
    });
    core::openDialog(QStringLiteral("frmRoomTransfer"), {{QStringLiteral("HospNum"), QStringLiteral("100264")},
                                                         {QStringLiteral("IDNum"), QStringLiteral("260310")},
                                                         {QStringLiteral("LastName"), QStringLiteral("REYES")},
                                                         {QStringLiteral("FirstName"), QStringLiteral("ANA")},
                                                         {QStringLiteral("MiddleName"), QStringLiteral("CRUZ")},
                                                         {QStringLiteral("NewRoom"), QStringLiteral("310")}});
    ASSERT_EQ(values.size(), 9);
    // Parameters 0 to 3 are admission, name as LAST, FIRST MIDDLE, old room and new room; 6 to 8
    // are company, address and memo; 4 and 5 are not checked.
    EXPECT_EQ(values.mid(0, 4), (QStringList{"260310", "REYES, ANA CRUZ", "204", "310"}));
    EXPECT_EQ(values.mid(6), (QStringList{core::g().Company, core::g().Address1, "RU2"}));
}

// Two threads each open their own connection to the same folder and take ten memo numbers; twenty
// distinct values mean no number was handed out twice.
TEST(RoomUpgradeNumber, TwoConnectionsNeverShareAMemo)
{
    DemoSession session;
    const QString folder = session.folder();
    std::set<long long> numbers;
    std::mutex m;
    auto take = [&] {
        auto c = db::Connection::open(db::DatabaseSettings::embedded(folder));
        for (int i = 0; i < 10; ++i) {
            const long long n = core::TakeRoomUpgradeNumber(*c);
            // std::set is not thread-safe, so the inserts are serialised, while the numbers are
            // taken outside the lock so the two connections really race.
            std::lock_guard<std::mutex> lock(m);
            numbers.insert(n);
        }
    };
    std::thread a(take), b(take);
    a.join();
    b.join();
    EXPECT_EQ(numbers.size(), 20u);
}

} // namespace
