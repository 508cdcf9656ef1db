/*
 * Drives two discount windows through their widgets, then checks what they show and the statements
 * they send to the fixture's database. RateEntry opens frmDiscountRateEntry, moves its floating
 * rate editor with keys and clicks, and reads saved rates back from tbBillDiscountRateEntry.
 * ManualDiscount registers a minimal in-patient screen whose admission number and room each test
 * sets, then opens frmComputeDiscount on it. That registration is global state, so openOnScreen
 * must come before withWindow, and the fixture's destructor clears it for the next test.
 */
#include "ComputationsFixture.h"

#include "computations/discount/frmComputeDiscount.h"
#include "computations/discount/frmDiscountRateEntry.h"
#include "core/BillingScreens.h"
#include "grid/FlexGrid.h"
#include "support/Clerk.h"

#include <QApplication>
#include <QRadioButton>

using computations::frmComputeDiscount;
using computations::frmDiscountRateEntry;
using computations_test::ComputationsFixture;

namespace {

// Clicks the centre of a grid cell. cellRect is shifted by the viewport's offset inside the grid
// because the mouse event goes to the viewport. For example, with the viewport at (2,2), a cell at
// (50,20) becomes (48,18) in viewport coordinates.
void clickCell(ui::FlexGrid *grid, int row, int col)
{
    const QRect cell = grid->cellRect(row, col).translated(-grid->viewport()->geometry().topLeft());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// The demo's five codes (LB, OR, PH, RB, XR) with their five rates.
struct RateEntry : ComputationsFixture {
    // A fresh window per test, so each test starts from the rates as loaded from the database.
    frmDiscountRateEntry window;
    RateEntry()
    {
        window.show();
        // Activation lets the key clicks below reach the focused editor.
        EXPECT_TRUE(testing_support::activate(&window));
    }
    ui::FlexGrid *grid() { return window.grdEntry(); }
    // The point's x is the row and its y is the column, so QPoint(1, 3) reads as row 1, column 3.
    QPoint at() const { return {window.intCurrentRow, window.intCurrentCol}; }
    // Gives the five rates of one code, space-joined in Rate1..Rate5 order. QString::number drops
    // trailing zeros, so 20.0 is written "20".
    QString rates(const QString &code)
    {
        const db::Recordset r = db().execute(
            db::Statement("SELECT Rate1, Rate2, Rate3, Rate4, Rate5 FROM tbBillDiscountRateEntry WHERE Code = ?").arg(code));
        QStringList out;
        for (int c = 0; c < 5; ++c)
            out << QString::number(r.value(c).toDouble());
        return out.join(' ');
    }
};

} // namespace

TEST_F(RateEntry, TheEditorMovesWithTheKeysAndWrapsAround)
{
    // Six rows are the header plus the five codes. Column 0 is hidden at width 0, and the editor
    // opens on row 1, column 3, the first rate.
    EXPECT_EQ(grid()->Rows(), 6);
    EXPECT_EQ(grid()->TextMatrix(1, 1), "LB");
    EXPECT_EQ(grid()->ColWidth(0), 0);
    EXPECT_TRUE(window.txtEntry()->isVisible());
    EXPECT_EQ(at(), QPoint(1, 3));
    EXPECT_EQ(window.txtEntry()->text(), "20");

    struct Case {
        int row, col;
        Qt::Key key;
        int toRow, toCol;
    };
    // Columns 3 to 7 hold the rates and row 5 is the last code. Return and Down on row 5 wrap to
    // row 1, and Up on row 1 wraps to row 5. Right on column 7 wraps to column 3 on the same row,
    // and Left on column 3 wraps to column 7.
    const Case cases[] = {
        {5, 3, Qt::Key_Return, 1, 3}, {5, 4, Qt::Key_Down, 1, 4}, {2, 3, Qt::Key_Down, 3, 3},
        {1, 5, Qt::Key_Up, 5, 5},     {3, 5, Qt::Key_Up, 2, 5},   {2, 7, Qt::Key_Right, 2, 3},
        {2, 3, Qt::Key_Left, 2, 7},   {2, 4, Qt::Key_Left, 2, 3},
    };
    for (const Case &c : cases) {
        // PositionRateEditor takes the column first, then the row.
        window.PositionRateEditor(c.col, c.row);
        QTest::keyClick(window.txtEntry(), c.key);
        EXPECT_EQ(at(), QPoint(c.toRow, c.toCol)) << c.row << "," << c.col << " key " << c.key;
        EXPECT_EQ(grid()->Row(), c.toRow);
        // After each move the editor holds the text of the cell it now covers.
        EXPECT_EQ(window.txtEntry()->text(), grid()->TextMatrix(c.toRow, c.toCol));
        // The editor sits over the cell in window coordinates, at the grid's corner plus the
        // cell's corner.
        EXPECT_EQ(window.txtEntry()->geometry().topLeft(),
                  grid()->geometry().topLeft() + grid()->cellRect(c.toRow, c.toCol).topLeft());
    }

    // A click on the code or the description leaves the editor; a click on a rate moves it there.
    window.PositionRateEditor(4, 2);
    for (int col : {1, 2}) {
        clickCell(grid(), 3, col);
        EXPECT_EQ(at(), QPoint(2, 4)) << "column " << col;
    }
    // Row 4, column 6 is a rate cell, so the click moves the editor there.
    clickCell(grid(), 4, 6);
    EXPECT_EQ(at(), QPoint(4, 6));
}

TEST_F(RateEntry, TheLastKeyBeforeSaveIsKeptAndEveryRowIsSent)
{
    // Puts the editor on LB's first rate. The typed "12" is never committed by a key, yet save
    // must still pick it up.
    window.PositionRateEditor(3, 1);
    QTest::keyClicks(window.txtEntry(), "12");
    click(&window, "cmdSave");
    const QStringList updates = sent("Billing..sp_Billing_Update_DiscountRates");
    // There is one update per code, in grid order: LB first, XR last.
    ASSERT_EQ(updates.size(), 5);
    EXPECT_EQ(updates[0], "Billing..sp_Billing_Update_DiscountRates 'LB','12','15','10','5','0'");
    EXPECT_EQ(updates[4], "Billing..sp_Billing_Update_DiscountRates 'XR','20','15','10','5','0'");
    EXPECT_EQ(prompter.lastText(), "Successfully saved.");
    EXPECT_EQ(prompter.messages.last().title, "Message");
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::None);
    // A successful save shows a plain message and closes the window.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(rates("LB"), "12 15 10 5 0");
}

TEST_F(RateEntry, ARateThatIsNoNumberSavesNothingAndTheEditorGoesToItsRow)
{
    // Types 7 into LB's second rate, then "abc" into PH's first rate, then clicks away so both are
    // committed before save.
    window.PositionRateEditor(4, 1);
    QTest::keyClicks(window.txtEntry(), "7");
    clickCell(grid(), 3, 3);
    QTest::keyClicks(window.txtEntry(), "abc");
    clickCell(grid(), 5, 7);
    click(&window, "cmdSave");
    // The statements for LB, OR and PH are logged, yet LB still holds 15 rather than 7 afterwards.
    // The refused row therefore undoes the rows sent before it too.
    EXPECT_EQ(sent("Billing..sp_Billing_Update_DiscountRates").size(), 3) << "rows after the refused one are not sent";
    EXPECT_EQ(prompter.lastText(), "Error encountered while saving data. Please check the data entered.");
    EXPECT_TRUE(window.isVisible());
    // The editor goes back to the refused row's first rate and keeps the bad text for correcting.
    EXPECT_EQ(at(), QPoint(3, 3));
    EXPECT_EQ(window.txtEntry()->text(), "abc");
    EXPECT_EQ(rates("LB"), "20 15 10 5 0") << "the first row stays unsaved";
    EXPECT_EQ(rates("PH"), "20 10 10 5 0");
}

TEST_F(RateEntry, ARateOutsideZeroToHundredIsRefusedLikeOneThatIsNoNumber)
{
    // Puts 500 into OR's second rate. It is out of range, so it is refused like text.
    window.PositionRateEditor(4, 2);
    QTest::keyClicks(window.txtEntry(), "500");
    clickCell(grid(), 5, 7);
    click(&window, "cmdSave");
    EXPECT_EQ(prompter.lastText(), "Error encountered while saving data. Please check the data entered.");
    EXPECT_EQ(at(), QPoint(2, 3)) << "the editor on the refused row's first rate";
    EXPECT_EQ(rates("LB"), "20 15 10 5 0") << "nothing saved";
    // The update procedure rejects -5 even when called directly, outside the window.
    EXPECT_THROW(run("Billing..sp_Billing_Update_DiscountRates 'LB', '-5', '15', '10', '5', '0'"), std::exception);
    EXPECT_EQ(rates("LB"), "20 15 10 5 0");
}

TEST_F(RateEntry, OpensByItsDesignName)
{
    // The handler sees the dialog that openDialog creates, checks its editor shows LB's first
    // rate, and rejects it.
    prompter.onDialog([](QDialog &d) {
        d.show();
        EXPECT_EQ(d.findChild<QLineEdit *>("txtEntry")->text(), "20");
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(core::openDialog("frmDiscountRateEntry").opened);
    // prompter.dialogs records each dialog opened through it, by its design name.
    EXPECT_EQ(prompter.dialogs, QStringList{"frmDiscountRateEntry"});
}

namespace {

// The in-patient screen as far as this window reads it.
struct InPatientScreen : core::BillingScreen {
    // These two fields are what admissionNumberText and roomText return; every other override does
    // nothing.
    QString idNum, room;
    QWidget *window() override { return nullptr; }
    void setAdmissionNumber(const QString &) override {}
    void setHospNum(const QString &) override {}
    void selectFirstTab() override {}
    void showModeless() override {}
    bool unload() override { return true; }
    QString admissionNumberText() override { return idNum; }
    QString roomText() override { return room; }
};

struct ManualDiscount : ComputationsFixture {
    // Stays null until openOnScreen; points at the screen the registered factory built.
    InPatientScreen *screen = nullptr;

    // Forgets the open screen and removes the factory, so a later test starts with no in-patient
    // screen at all.
    ~ManualDiscount() override
    {
        core::forgetBillingScreen(core::ScreenKind::InPatient);
        core::registerBillingScreen(core::ScreenKind::InPatient, nullptr);
    }
    void openOnScreen(const QString &idNum, const QString &room)
    {
        // The static_cast below holds only because this factory builds an InPatientScreen.
        core::registerBillingScreen(core::ScreenKind::InPatient, [] { return std::make_unique<InPatientScreen>(); });
        screen = static_cast<InPatientScreen *>(core::newBillingScreen(core::ScreenKind::InPatient));
        screen->idNum = idNum;
        screen->room = room;
    }
    // Gives one column's text from the first row below the fixed rows down to the last.
    static QStringList column(ui::FlexGrid *grid, int col)
    {
        QStringList out;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            out << grid->TextMatrix(r, col);
        return out;
    }
    // Shows the window and runs the steps on it.
    void withWindow(const std::function<void(frmComputeDiscount &)> &steps)
    {
        // The window lives only for the steps. Each call therefore opens a new window that reloads
        // from the database.
        frmComputeDiscount w;
        w.show();
        // An ASSERT failure returns from this helper without running the steps.
        ASSERT_TRUE(testing_support::activate(&w));
        steps(w);
    }
    static void enter(QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }
    static void type(frmComputeDiscount &w, const QString &text)
    {
        // Selecting first makes the typed text replace the editor's contents instead of adding to
        // them. Return then commits it.
        w.txtEntry()->selectAll();
        QTest::keyClicks(w.txtEntry(), text);
        enter(w.txtEntry());
    }
};

} // namespace

TEST_F(ManualDiscount, OpensOnTheSavedDiscountElseOnTheCharges)
{
    // Admission 260311 has a saved discount, so only its MS and RB rows are shown. A zero amount
    // is formatted ".00".
    openOnScreen("260311", "403");
    withWindow([&](frmComputeDiscount &w) {
        EXPECT_EQ(w.windowTitle(), "Discount Computation");
        EXPECT_EQ(column(w.grdDetails(), 1), QStringList({"MS", "RB"}));
        EXPECT_EQ(column(w.grdDetails(), 3), QStringList({"510.00", "25,000.00"}));
        EXPECT_EQ(column(w.grdDetails(), 4), QStringList({".00", "2,500.00"}));
        EXPECT_EQ(text(&w, "txtTotalCharges"), "25,510.00");
        EXPECT_EQ(text(&w, "txtTotalDiscount"), "2,500.00");
    });
    // Changing the same screen's admission number changes what the next window loads. 260310 has
    // no saved discount, so all eleven charges show (twelve rows with the header) and the total is
    // zero.
    screen->idNum = "260310";
    withWindow([&](frmComputeDiscount &w) {
        EXPECT_EQ(w.grdDetails()->Rows(), 12);
        EXPECT_EQ(w.grdDetails()->TextMatrix(8, 1), "PH");
        EXPECT_EQ(w.grdDetails()->TextMatrix(8, 3), "43,940.00");
        EXPECT_EQ(text(&w, "txtTotalDiscount"), ".00");
    });
}

TEST_F(ManualDiscount, WithoutAnOpenAdmissionItSaysSoAndCloses)
{
    // Runs once with no screen registered and once with a screen whose admission number is only
    // spaces. Both count as no open admission.
    for (bool screenOpen : {false, true}) {
        if (screenOpen)
            openOnScreen("  ", "");
        prompter.messages.clear();
        db().clearStatementLog();
        bool closed = false;
        prompter.onDialog([&](QDialog &d) {
            d.show();
            // Pending events are processed before visibility is read, so a close posted when the
            // dialog shows is seen.
            QCoreApplication::processEvents();
            closed = !d.isVisible();
            return d.result();
        });
        core::openDialog("frmComputeDiscount");
        EXPECT_TRUE(closed);
        ASSERT_EQ(prompter.messages.size(), 1);
        EXPECT_EQ(prompter.lastText(), "Please open the patient's admission in the In-Patient screen first.");
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
        EXPECT_EQ(prompter.messages.last().title, "Message");
        // The window sends no statement at all before refusing to open.
        EXPECT_TRUE(db().statementLog().isEmpty());
    }
}

TEST_F(ManualDiscount, TheTypeAndLevelArePickedFromTheirLists)
{
    openOnScreen("260310", "310");
    withWindow([&](frmComputeDiscount &w) {
        w.txtDiscountType(0)->setFocus();
        // Return in the type code field opens the help grid in mode 1, the type list.
        enter(w.txtDiscountType(0));
        ASSERT_TRUE(w.grdHelpFile()->isVisible());
        EXPECT_EQ(w.intHelpMode, 1);
        // Finds the EM entry by its "code - name" text rather than by a fixed row.
        const int em = int(column(w.grdHelpFile(), 1).indexOf("EM - EMPLOYEE"));
        ASSERT_GE(em, 0);
        clickCell(w.grdHelpFile(), em, 1);
        EXPECT_FALSE(w.grdHelpFile()->isVisible());
        EXPECT_EQ(w.txtDiscountType(0)->text(), "EM");
        EXPECT_EQ(w.txtDiscountType(1)->text(), "EMPLOYEE");
        EXPECT_TRUE(w.txtDiscountType(2)->hasFocus());

        enter(w.txtDiscountType(2));
        ASSERT_TRUE(w.grdHelpFile()->isVisible());
        EXPECT_EQ(w.intHelpMode, 2);
        // The level list is asked for with the chosen type code added after mode '2'.
        EXPECT_EQ(sent("Billing..sp_Billing_DiscType '2'").value(0), "Billing..sp_Billing_DiscType '2','EM'");
        // Down then Return takes the second level, which is B.
        QTest::keyClick(w.grdHelpFile(), Qt::Key_Down);
        enter(w.grdHelpFile());
        EXPECT_EQ(w.txtDiscountType(2)->text(), "B");
        EXPECT_EQ(w.txtDiscountType(3)->text(), "EMPLOYEE DEPENDENT");
        EXPECT_TRUE(w.findChild<QRadioButton *>("optPercentage")->hasFocus());

        // A type without levels.
        w.txtDiscountType(0)->setText("PW");
        // PW has no levels, so Return in the level field shows an information message instead of
        // the list.
        enter(w.txtDiscountType(2));
        EXPECT_EQ(prompter.lastText(), "No Discount Level for the choosen Discount Type.");
        EXPECT_EQ(prompter.messages.last().title, "Information");
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
        EXPECT_FALSE(w.grdHelpFile()->isVisible());
    });
}

TEST_F(ManualDiscount, TheEditorFormatsEachDiscountMovesDownAndRefusesText)
{
    openOnScreen("260311", "403 - PRIVATE");
    withWindow([&](frmComputeDiscount &w) {
        ui::FlexGrid *grid = w.grdDetails();
        clickCell(grid, 1, 3);
        // Column 3 holds the charges, so a click there opens no editor; column 4, the discount,
        // does.
        EXPECT_FALSE(w.txtEntry()->isVisible()) << "the charges are not edited";
        clickCell(grid, 1, 4);
        ASSERT_TRUE(w.txtEntry()->isVisible());
        EXPECT_EQ(w.intEditRow, 1);

        struct Case {
            const char *typed, *shown;
            int nextRow;
        };
        // Row 2 is the last row, so committing "0" there wraps to row 1. The three commits leave
        // 1,234.50 and .00, hence the total below.
        for (const Case &c : {Case{"1.5", "1.50", 2}, Case{"0", ".00", 1}, Case{"1234.5", "1,234.50", 2}}) {
            const int row = w.intEditRow;
            type(w, QString::fromLatin1(c.typed));
            EXPECT_EQ(grid->TextMatrix(row, 4), c.shown) << c.typed;
            EXPECT_EQ(w.intEditRow, c.nextRow) << c.typed;
        }
        EXPECT_EQ(text(&w, "txtTotalDiscount"), "1,234.50");

        // Text is refused with a critical message. The cell and the editor keep ".00", and the
        // editor stays on row 2.
        type(w, "abc");
        EXPECT_EQ(prompter.lastText(), "Please enter a valid amount.");
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
        EXPECT_EQ(w.txtEntry()->text(), ".00") << "the old value back";
        EXPECT_EQ(grid->TextMatrix(2, 4), ".00");
        EXPECT_EQ(w.intEditRow, 2);

        // A click writes the entry in progress first.
        QTest::keyClicks(w.txtEntry(), "7");
        // Clicking a non-discount cell commits the pending 7 to row 2 and hides the editor.
        clickCell(grid, 1, 2);
        EXPECT_EQ(grid->TextMatrix(2, 4), "7.00");
        EXPECT_FALSE(w.txtEntry()->isVisible());

        w.findChild<QRadioButton *>("optPercentage")->setChecked(true);
        w.txtDiscountType(0)->setText("EM");
        // The padded name is sent trimmed, as 'EMPLOYEE'.
        w.txtDiscountType(1)->setText(" EMPLOYEE ");
        click(&w, "cmdSave");
    });
    const QStringList saves = sent("Billing..sp_Billing_Save_ComputedDiscount");
    ASSERT_EQ(saves.size(), 2);
    // Amounts go out without separators or trailing zeros: 25,000.00 becomes '25000' and 1,234.50
    // becomes '1234.5'. The room is sent exactly as the screen gives it, and a checked
    // optPercentage sends 'True'.
    EXPECT_EQ(saves[0], "Billing..sp_Billing_Save_ComputedDiscount '260311','EM','MS',0,'510','1234.5','E1001','403 - PRIVATE',"
                        "'EMPLOYEE','True','1'");
    EXPECT_EQ(saves[1], "Billing..sp_Billing_Save_ComputedDiscount '260311','EM','RB',0,'25000','7','E1001','403 - PRIVATE',"
                        "'EMPLOYEE','True','1'");
}

TEST_F(ManualDiscount, SaveSendsEveryRowOnceAndSavingAgainReplacesThem)
{
    openOnScreen("260310", "310");
    // Count, summed discount and largest IsPercentage of the rows saved for admission 260310.
    auto rowsSaved = [&] {
        return query("SELECT COUNT(*) AS n, SUM(Discount) AS d, MAX(IsPercentage) AS p FROM tbBillComputedDiscount "
                     "WHERE IDNum = '260310'");
    };
    withWindow([&](frmComputeDiscount &w) {
        w.txtDiscountType(0)->setText("CH");
        w.txtDiscountType(1)->setText("CHARITY");
        // A save with every discount at zero is refused before anything is sent.
        click(&w, "cmdSave");
        EXPECT_EQ(prompter.lastText(), "Cannot save zero(0) discount.");
        EXPECT_TRUE(sent("Billing..sp_Billing_Save_ComputedDiscount").isEmpty());

        // Grid row 8 is PH, which is why its statement is saves[7] below.
        clickCell(w.grdDetails(), 8, 4);
        type(w, "500");
        w.findChild<QRadioButton *>("optAmount")->setChecked(true);
        prompter.messages.clear();
        click(&w, "cmdSave");
        click(&w, "cmdSave");
        EXPECT_TRUE(prompter.messages.isEmpty()) << "no message follows a save";
        EXPECT_TRUE(w.isVisible());
    });
    const QStringList saves = sent("Billing..sp_Billing_Save_ComputedDiscount");
    // Eleven charge rows saved twice. The table still holds only eleven afterwards, so the second
    // save replaced the first rather than adding to it.
    ASSERT_EQ(saves.size(), 22) << "every row, zero ones too, each time";
    EXPECT_EQ(saves[7], "Billing..sp_Billing_Save_ComputedDiscount '260310','CH','PH',0,'43940','500','E1001','310',"
                        "'CHARITY','False','1'");
    // Zero-discount rows are sent too, with '0' as the discount.
    EXPECT_TRUE(saves[0].endsWith(",0,'200','0','E1001','310','CHARITY','False','1'")) << saves[0].toStdString();
    const db::Recordset saved = rowsSaved();
    EXPECT_EQ(saved.value("n").toInt(), 11);
    EXPECT_EQ(db::Money::fromVariant(saved.value("d")).toPlainString(), "500");
    EXPECT_EQ(saved.value("p").toInt(), 0);

    // Reopened, the window shows what was saved.
    withWindow([&](frmComputeDiscount &w) { EXPECT_EQ(text(&w, "txtTotalDiscount"), "500.00"); });

    // A refused row leaves nothing saved; the error is shown and the window stays open.
    runNative("CREATE TRIGGER Billing.tbBillComputedDiscount_refuseXR BEFORE INSERT ON tbBillComputedDiscount "
              "WHEN NEW.ChargeCode = 'XR' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    withWindow([&](frmComputeDiscount &w) {
        w.txtDiscountType(0)->setText("CH");
        clickCell(w.grdDetails(), 8, 4);
        type(w, "900");
        click(&w, "cmdSave");
        EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
        EXPECT_TRUE(prompter.lastText().contains("refused")) << prompter.lastText().toStdString();
        EXPECT_TRUE(w.isVisible());
    });
    // The saved total stays 500 rather than 900, so the failed save left nothing of its own
    // behind.
    EXPECT_EQ(db::Money::fromVariant(rowsSaved().value("d")).toPlainString(), "500");

    // The screen closed while the window was open: the save says so and sends nothing.
    withWindow([&](frmComputeDiscount &w) {
        // The screen is forgotten while the window is still open; the save checks for it again.
        core::forgetBillingScreen(core::ScreenKind::InPatient);
        db().clearStatementLog();
        click(&w, "cmdSave");
        EXPECT_EQ(prompter.lastText(), "Please open the patient's admission in the In-Patient screen first.");
        EXPECT_TRUE(sent("Billing..sp_Billing_Save_ComputedDiscount").isEmpty());
    });
}
