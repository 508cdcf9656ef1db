/*
 * Tests for the statement footer editor. Each test opens frmSOAFooter through core::openDialog,
 * with a scripted prompter that shows the dialog and runs the test's edits inside it. The tests
 * then check the statements logged on the session's connection and the rows left in tbBillFooter.
 * SetUp turns logging on, sent() filters the log down to footer updates and deletes, and stored()
 * reads one footer column back. Most tests first recall the demo's closed bill for 260315 so its
 * footer may be written; the last test leaves the bill closed to check the refusal.
 */
#include "breakdowns/Registration.h"
#include "breakdowns/frmSOAFooter.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

class StatementFooter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the breakdown windows so openDialog can find frmSOAFooter by name.
        breakdowns::registerWindows();
        // Logging stays on for the whole test, so sent() accumulates over every save in a test,
        // and counts such as 3 and then 4 are running totals.
        connection().setStatementLog(true);
    }
    db::Connection &connection() { return session.connection(); }
    QStringList sent()
    {
        QStringList out;
        // Keeps only footer update calls and the whole-footer delete, in the order they were sent.
        for (const QString &s : connection().statementLog())
            if (s.contains(QLatin1String("UpdateFooterNew")) || s.startsWith(QLatin1String("Delete From Billing..tbBillFooter")))
                out << s;
        return out;
    }
    // k is the 1-based column number, so txtFooter(0) is read back as stored(1).
    QString stored(int k, const char *idNum = "260315")
    {
        const db::Recordset rs = connection().execute(
            db::Statement(QStringLiteral("SELECT Footer%1 AS f FROM Billing..tbBillFooter WHERE IDNum = ?").arg(k)).arg(idNum));
        // An admission without a footer row gives "<no row>", which is distinct from an empty
        // column.
        return rs.eof() ? QStringLiteral("<no row>") : rs.text(QStringLiteral("f"));
    }
    // Opens the editor for an admission as the statement bar does, and works it.
    void open(const char *idNum, std::function<void(breakdowns::frmSOAFooter &)> work)
    {
        // The handler stands in for the modal run: it shows the dialog so its loading runs, lets
        // the test work it, and returns Accepted as the result.
        prompter.onDialog([work](QDialog &d) {
            d.show();
            work(static_cast<breakdowns::frmSOAFooter &>(d));
            return int(QDialog::Accepted);
        });
        // The dialog receives the admission through its AdmissionNumber input; the test stops if
        // the dialog did not open.
        ASSERT_TRUE(core::openDialog(QStringLiteral("frmSOAFooter"), {{QStringLiteral("AdmissionNumber"), QLatin1String(idNum)}}).opened);
    }

    // The demo's footer is closed 260315's: written while its bill is open again.
    void recall() { connection().execute(db::Statement("Billing..sp_Billing_RecallBill ?").arg(QStringLiteral("260315"))); }

    DemoSession session;
    ScriptedPrompter prompter;
};

TEST_F(StatementFooter, OnlyTheChangedLinesAreSavedUnderTheirNumber)
{
    recall();
    // The saver's employee code is the fourth argument expected in the update call.
    const QString me = core::g().EmployeeCode;
    open("260315", [&](breakdowns::frmSOAFooter &w) {
        EXPECT_EQ(w.txtFooter(0)->text(), QStringLiteral("PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER."));
        EXPECT_EQ(w.lblUser(0)->text(), QStringLiteral("JOANNA P. MANALO"));
        // This text differs from the stored line only by surrounding blanks and is expected not to
        // be sent.
        w.txtFooter(1)->setText(QStringLiteral("  THANK YOU FOR CHOOSING SRMC.  "));  // only blanks changed
        // The expected call carries this text trimmed, with each apostrophe doubled and index 2
        // sent as line number 3.
        w.txtFooter(2)->setText(QStringLiteral(" DR. O'NEIL'S FEE IS SEPARATE. "));
        testing_support::click(w, QStringLiteral("cmdSave"));
        EXPECT_EQ(sent(), QStringList{QStringLiteral("Billing..sp_PARS_UpdateFooterNew '260315','DR. O''NEIL''S FEE IS SEPARATE.','%1','3'").arg(me)});
        // After a successful save the button stays disabled until the next edit.
        EXPECT_FALSE(w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->isEnabled());
        EXPECT_EQ(w.lblUser(2)->text(), QStringLiteral("MARIBEL S. DIZON")) << "the saver's name comes back with the reload";
    });
    EXPECT_EQ(stored(3), QStringLiteral("DR. O'NEIL'S FEE IS SEPARATE."));
    EXPECT_EQ(stored(1), QStringLiteral("PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER."));
}

TEST_F(StatementFooter, ClearingEveryLineRemovesTheFooterAndASecondSaveSendsNothingAgain)
{
    recall();
    open("260315", [&](breakdowns::frmSOAFooter &w) {
        w.txtFooter(0)->clear();
        w.txtFooter(1)->clear();
        testing_support::click(w, QStringLiteral("cmdSave"));
        // Each of the two loaded lines sends an update with empty text, and then the row is
        // deleted, giving three statements.
        EXPECT_EQ(sent().size(), 3) << "two emptied lines, then the delete";
        EXPECT_TRUE(sent().last().startsWith(QStringLiteral("Delete From Billing..tbBillFooter Where IDNum = '260315'")));
        EXPECT_TRUE(w.lblUser(0)->text().isEmpty());
        // Typed and taken back: the lines are what was loaded (nothing), so only the delete goes again.
        w.txtFooter(4)->setText(QStringLiteral("X"));
        w.txtFooter(4)->clear();
        testing_support::click(w, QStringLiteral("cmdSave"));
        EXPECT_EQ(sent().size(), 4) << "no emptied line is sent a second time";
    });
    EXPECT_EQ(stored(1), QStringLiteral("<no row>"));

    // A new footer for an admission without one.
    open("260301", [&](breakdowns::frmSOAFooter &w) {
        // Index 9 is the tenth line; it is read back as Footer10 on a new row for 260301.
        w.txtFooter(9)->setText(QStringLiteral("LAST LINE"));
        testing_support::click(w, QStringLiteral("cmdSave"));
    });
    EXPECT_EQ(stored(10, "260301"), QStringLiteral("LAST LINE"));
}

TEST_F(StatementFooter, AFailedSaveLeavesTheStoredFooterAsItWas)
{
    recall();
    // The trigger aborts any update that sets Footer2 to REFUSED, so the second line's update
    // fails after the first line's has run.
    static_cast<db::EmbeddedBackend &>(connection().backend())
        .run(QStringLiteral("CREATE TRIGGER Billing.trRefuseFooter BEFORE UPDATE OF Footer2 ON tbBillFooter "
                            "WHEN NEW.Footer2 = 'REFUSED' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
             {});
    open("260315", [&](breakdowns::frmSOAFooter &w) {
        w.txtFooter(0)->setText(QStringLiteral("CHANGED"));
        w.txtFooter(1)->setText(QStringLiteral("REFUSED"));
        testing_support::click(w, QStringLiteral("cmdSave"));
        EXPECT_EQ(prompter.messages.size(), 1) << "the error is shown";
        EXPECT_TRUE(w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->isEnabled());
        EXPECT_EQ(w.txtFooter(0)->text(), QStringLiteral("CHANGED")) << "the clerk's lines stay";
    });
    // The first line's update is undone as well, so the save commits its lines only as a whole.
    EXPECT_EQ(stored(1), QStringLiteral("PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER.")) << "line 1 was rolled back";
}

// A closed bill prints its footer as it closed: its lines are neither changed nor removed, the clerk
// is told why in the database's words, and the lines typed stay on the window.
TEST_F(StatementFooter, AClosedBillsFooterIsNeitherChangedNorRemoved)
{
    // This is the database's wording for a closed bill, and the clerk is expected to see it
    // unchanged.
    const QString closed = QStringLiteral("The patient's account was already closed (BILLED). Use the RECALL option to adjust transactions.");
    // There are two edits: adding one line, and clearing all ten lines, which on an open bill
    // would lead to the delete.
    const std::function<void(breakdowns::frmSOAFooter &)> edits[] = {
        [](breakdowns::frmSOAFooter &w) { w.txtFooter(2)->setText(QStringLiteral("A NEW LINE")); },
        [](breakdowns::frmSOAFooter &w) {
            for (int k = 0; k < 10; ++k)
                w.txtFooter(k)->clear();
        },
    };
    for (const auto &edit : edits) {
        // Messages are cleared for each case so that lastText reflects only this save.
        prompter.messages.clear();
        open("260315", [&](breakdowns::frmSOAFooter &w) {
            edit(w);
            testing_support::click(w, QStringLiteral("cmdSave"));
            EXPECT_EQ(prompter.lastText(), closed);
            EXPECT_TRUE(w.findChild<QPushButton *>(QStringLiteral("cmdSave"))->isEnabled());
        });
        EXPECT_EQ(stored(1), QStringLiteral("PLEASE SETTLE YOUR ACCOUNT AT THE CASHIER."));
        EXPECT_EQ(stored(3), QString());
    }
}

} // namespace
