/*
 * Drives the special-procedures window through gtest on a demo database logged in as a clerk. The
 * window opens either modally, as the in-patient screen opens it, or modeless through open(),
 * which then waits for it to become active so focus can be checked. Tests pick rows by reference
 * number with real mouse clicks and type into the specification field. They then check labels,
 * prompter messages, the statement log and the stored specification. A modeless instance is reused
 * across openings and deleted in the fixture destructor.
 */
#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "notices/NoticeWindows.h"
#include "notices/frmSpecialProcedures.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using notices::frmSpecialProcedures;
using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

class SpecialProcedures : public ::testing::Test {
protected:
    SpecialProcedures()
    {
        // Logging is on before windows are registered, so every statement a window sends is
        // captured.
        session.connection().setStatementLog(true);
        notices::registerWindows();
    }
    // Deletes a modeless instance that is still open and unregisters the name, so the next test
    // never finds the previous test's window.
    ~SpecialProcedures() override
    {
        if (QWidget *w = core::openWindow(QStringLiteral("frmSpecialProcedures")))
            delete w;
        core::unregisterDialog(QStringLiteral("frmSpecialProcedures"));
    }

    // The window as the out-patient screen shows it: without waiting.
    frmSpecialProcedures *open(const char *admission)
    {
        // Modeless, so openDialog returns at once and the instance is then fetched by name.
        core::openDialog(QStringLiteral("frmSpecialProcedures"), {{QStringLiteral("AdmissionNumber"), QString::fromLatin1(admission)}},
                         core::OpenMode::Modeless);
        auto *w = qobject_cast<frmSpecialProcedures *>(core::openWindow(QStringLiteral("frmSpecialProcedures")));
        if (w) {
            // Waiting for activation makes focus checks such as hasFocus meaningful.
            w->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        }
        return w;
    }
    // Row 0 is the header, so the search starts at 1 and matches column 1, the reference number;
    // returns -1 when the reference is not listed.
    static int rowOf(frmSpecialProcedures &w, const char *refNum)
    {
        for (int r = 1; r < w.mshList()->Rows(); ++r)
            if (w.mshList()->TextMatrix(r, 1) == QLatin1String(refNum))
                return r;
        return -1;
    }
    static void clickRow(frmSpecialProcedures &w, int row)
    {
        ui::FlexGrid *g = w.mshList();
        // Clicks the centre of the row's first cell on the viewport, so the grid's own mouse
        // handling takes the row.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 0)).center());
    }
    static QString label(frmSpecialProcedures &w, const char *name) { return w.findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    QString storedSpecification(const char *idNum, const char *refNum)
    {
        const db::Recordset rs = session.connection().execute(
            db::Statement("select Specification from Billing..tbBillSpecialProcedure where IDNum = ? and RefNum = ?").arg(idNum).arg(refNum));
        return rs.eof() ? QStringLiteral("<none>") : rs.text(QStringLiteral("Specification"));
    }
    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(script, {}); }

    DemoSession session{QStringLiteral("clerk")};
    ScriptedPrompter prompter;
};

TEST_F(SpecialProcedures, TheInPatientScreenShowsTheChargesByPositionModally)
{
    QStringList headers, hidden, first;
    bool saveEnabled = true, rightAligned = false;
    prompter.onDialog([&](QDialog &d) {
        auto &w = static_cast<frmSpecialProcedures &>(d);
        d.show();
        ui::FlexGrid *g = w.mshList();
        for (int c = 0; c < g->Cols(); ++c) {
            headers << g->TextMatrix(0, c);
            // Zero-width columns count as hidden: 3, 5 and 8, the user ID, revenue name and
            // request number.
            if (g->ColWidth(c) == 0)
                hidden << QString::number(c);
        }
        const int r = rowOf(w, "C0901BI");
        for (int c = 0; c < g->Cols(); ++c)
            first << g->TextMatrix(r, c);
        // The amount column must be right aligned, and Save must stay disabled until a row is
        // taken.
        rightAligned = (g->item(r, 2)->textAlignment() & Qt::AlignRight) != 0;
        saveEnabled = w.cmdSave()->isEnabled();
        // Rejected simply closes the modal window; the captured values are checked after
        // openDialog returns.
        return int(QDialog::Rejected);
    });
    core::openDialog(QStringLiteral("frmSpecialProcedures"), {{QStringLiteral("AdmissionNumber"), QStringLiteral("260319")}});
    EXPECT_EQ(headers, (QStringList{" Revenue ID ", " Ref. No. ", " Amount ", " User ID ", " Quantity ", " Revenue Name ",
                                    " Trans. Date ", " Specification ", " Request No. "}));
    EXPECT_EQ(hidden, (QStringList{"3", "5", "8"}));
    EXPECT_EQ(first, (QStringList{"SP", "C0901BI", "3500", "E1002", "1", "SPECIAL PROCEDURES", "3/12/2026 10:00:00 AM",
                                  "MRI OF THE LUMBAR SPINE (OUTSIDE)", ""}));
    EXPECT_TRUE(rightAligned);
    EXPECT_FALSE(saveEnabled);
    EXPECT_TRUE(session.connection().statementLog().contains(QStringLiteral("Billing..spPars_SearchSpecialProcedures '260319'")));
}

TEST_F(SpecialProcedures, ABlankSpecificationHoldsTheFocusTowardsTheListAndSaveButNotExit)
{
    frmSpecialProcedures *w = open("260319");
    ASSERT_TRUE(w);
    // Taking a row fills the labels, shows the amount as 1,250.00 and moves the focus to the
    // specification field.
    clickRow(*w, rowOf(*w, "C0902BI"));
    EXPECT_EQ(label(*w, "lblRevenueID"), QStringLiteral("MT"));
    EXPECT_EQ(label(*w, "lblAmount"), QStringLiteral("1,250.00"));
    EXPECT_EQ(label(*w, "lblQuantity"), QStringLiteral("2"));
    EXPECT_EQ(label(*w, "lblUserID"), QStringLiteral("E1002"));
    EXPECT_EQ(label(*w, "lblRevenueName"), QStringLiteral("DOCTOR'S MATERIALS AND SUPPLIES"));
    EXPECT_TRUE(w->txtSpecification()->hasFocus());
    EXPECT_TRUE(w->cmdSave()->isEnabled());
    EXPECT_TRUE(w->findChild<QGroupBox *>(QStringLiteral("frameItem"))->isEnabled());

    // Spaces alone count as blank: leaving for the list is refused with a warning, the selection
    // stays on C0902BI and the focus stays in the field.
    w->txtSpecification()->setText(QStringLiteral("   "));
    clickRow(*w, rowOf(*w, "C0901BI"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Blank specification is not allowed."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Warning"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(label(*w, "lblRefNum"), QStringLiteral("C0902BI")) << "the other row was not taken";
    EXPECT_TRUE(w->txtSpecification()->hasFocus());
    // Save and Tab each raise the same warning once more, and nothing is stored.
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    EXPECT_EQ(prompter.messages.size(), 2);
    QTest::keyClick(w->txtSpecification(), Qt::Key_Tab);
    EXPECT_EQ(prompter.messages.size(), 3);
    EXPECT_TRUE(w->txtSpecification()->hasFocus());
    EXPECT_EQ(storedSpecification("260319", "C0902BI"), QStringLiteral("<none>"));

    // Exit closes the window without another warning, even with a blank specification.
    QTest::mouseClick(w->cmdExit(), Qt::LeftButton);
    EXPECT_EQ(prompter.messages.size(), 3);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(SpecialProcedures, SavingSendsTheTrimmedTextThePlainAmountAndTheRequestNumber)
{
    // A request number gives the save a non-empty last argument.
    runRaw(QStringLiteral("UPDATE Billing.tbBillSpecialProcedure SET RequestNum = 'RQ77' WHERE RefNum = 'C0901BI';"));
    frmSpecialProcedures *w = open("260319");
    ASSERT_TRUE(w);
    clickRow(*w, rowOf(*w, "C0901BI"));
    EXPECT_EQ(w->requestNumber(), QStringLiteral("RQ77"));
    w->txtSpecification()->clear();
    // The sent text is trimmed and its apostrophe doubled, and the amount goes as a plain 3500.
    QTest::keyClicks(w->txtSpecification(), QStringLiteral("  mri o'neil clinic  "));
    QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
    EXPECT_TRUE(session.connection().statementLog().contains(QStringLiteral(
        "Billing..spPars_SaveSpecialProcedureSpecification '260319','C0901BI','mri o''neil clinic','SP',3500,'RQ77'")));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Specification is successfully saved."));
    EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Message"));
    // After saving, the selection is cleared, Save and the field are disabled, and the list row
    // shows the new text.
    EXPECT_FALSE(w->cmdSave()->isEnabled());
    EXPECT_EQ(label(*w, "lblRefNum"), QString());
    EXPECT_EQ(w->txtSpecification()->text(), QString());
    EXPECT_FALSE(w->txtSpecification()->isEnabled());
    EXPECT_EQ(w->mshList()->TextMatrix(rowOf(*w, "C0901BI"), 7), QStringLiteral("mri o'neil clinic"));

    // A thousands separator and the decimals are not sent; one row per reference and code.
    clickRow(*w, rowOf(*w, "C0902BI"));
    // 51 characters are typed but 50 kept, because the field caps the length.
    QTest::keyClicks(w->txtSpecification(), QStringLiteral("X").repeated(51));
    EXPECT_EQ(w->txtSpecification()->text().size(), 50);
    w->cmdSave()->click();
    // 1,250.00 is sent as 1250, and the missing request number as an empty string.
    EXPECT_TRUE(session.connection().statementLog().contains(QStringLiteral(
        "Billing..spPars_SaveSpecialProcedureSpecification '260319','C0902BI','%1','MT',1250,''").arg(QStringLiteral("X").repeated(50))));
    EXPECT_EQ(storedSpecification("260319", "C0902BI"), QStringLiteral("X").repeated(50));
}

TEST_F(SpecialProcedures, ShownAgainForAnotherVisitItListsThatVisit)
{
    frmSpecialProcedures *w = open("260319");
    ASSERT_TRUE(w);
    clickRow(*w, rowOf(*w, "C0902BI"));
    // Opening for another admission returns the same instance, reloads the list and clears the
    // selection.
    EXPECT_EQ(open("260403B"), w) << "one instance";
    EXPECT_EQ(w->mshList()->Rows(), 2);
    EXPECT_EQ(w->mshList()->TextMatrix(1, 1), QStringLiteral("C0903BI"));
    EXPECT_EQ(label(*w, "lblRefNum"), QString());
    EXPECT_FALSE(w->cmdSave()->isEnabled());

    // A visit without special charges: one empty row, nothing to save.
    open("260404B");
    // The header plus one empty row; clicking the empty row leaves Save disabled.
    EXPECT_EQ(w->mshList()->Rows(), 2);
    EXPECT_EQ(w->mshList()->TextMatrix(1, 1), QString());
    clickRow(*w, 1);
    EXPECT_FALSE(w->cmdSave()->isEnabled());
}

} // namespace
