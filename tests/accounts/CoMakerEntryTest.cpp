/*
 * Drives the co-maker entry window through its whole use, from the list and search to saving,
 * capitals, zip look-up and deleting. The fixture registers the accounts windows and points the
 * global code search at its own clsCodeSearch for the test's length. open() opens the window by
 * name, the way the menu does, and hands the shown window to a test body through the scripted
 * prompter. The tests reach the window through its numbered boxes, buttons and grids and type into
 * it with QTest. They then check both the screen and the rows left in Billing..tbParsCoMaker.
 */
#include "AccountsFixture.h"

#include "accounts/Registration.h"
#include "accounts/frmCoMakerEntry.h"
#include "core/Dialogs.h"
#include "grid/FlexGrid.h"
#include "support/Clerk.h"

#include <QApplication>
#include <QPushButton>

using accounts::frmCoMakerEntry;

namespace {

class CoMakers : public accounts_tests::AccountsTest {
protected:
    CoMakers()
    {
        // Registering the accounts windows is what lets openDialog find frmCoMakerEntry by its
        // name.
        accounts::registerWindows();
        core::g().CodeSearch = &codeSearch;
    }
    // Cleared in the destructor body, which runs before the codeSearch member is destroyed, so the
    // global never keeps the address of a dead object after the test.
    ~CoMakers() override { core::g().CodeSearch = nullptr; }

    // Opens the build file as the main window's menu does and hands it over while it is shown.
    void open(const std::function<void(frmCoMakerEntry &)> &work)
    {
        // The handler gets the dialog when it is opened. It shows it so that visibility and focus
        // checks work, runs the test body, and returns whatever result the body left, for example
        // rejected after w.reject().
        prompter.onDialog([work](QDialog &d) {
            // A dynamic_cast to a reference throws std::bad_cast if any other dialog reaches this
            // handler, so a wrong window fails loudly.
            auto &w = dynamic_cast<frmCoMakerEntry &>(d);
            w.show();
            work(w);
            return w.result();
        });
        // A failed open stops the test here, so it cannot pass with a body that never ran.
        ASSERT_TRUE(core::openDialog(QStringLiteral("frmCoMakerEntry")).opened);
    }
    static QStringList codes(frmCoMakerEntry &w)
    {
        QStringList l;
        // Row 0 holds the headings, so codes are read from row 1 on, and column 0 carries the
        // co-maker code.
        for (int r = 1; r < w.mshFileValue()->Rows(); ++r)
            l << w.mshFileValue()->TextMatrix(r, 0);
        return l;
    }
    // Add New, Save, Delete enabled.
    static QString buttons(frmCoMakerEntry &w)
    {
        QString s;
        // The indices are read in the order 2, 4, 3 so the string spells Add New, Save, Delete:
        // "100" means only Add New is on.
        for (int i : {2, 4, 3})
            s += w.cmdFileValue(i)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    void fill(frmCoMakerEntry &w, const QStringList &values)  // boxes 3 to 12
    {
        // Box i + 3 takes values[i]. Boxes past the end of the list keep their text, which later
        // calls rely on when they fill only the first two.
        for (int i = 0; i < values.size(); ++i)
            w.txtFileValue(i + 3)->setText(values[i]);
    }

    // Members are built before the constructor body runs, so this object exists when its address
    // goes into core::g().CodeSearch.
    companions::clsCodeSearch codeSearch;
};

TEST_F(CoMakers, TheSearchFollowsTheTextKeyByKeyAndAChosenRowFillsTheBoxes)
{
    open([&](frmCoMakerEntry &w) {
        // At opening both seeded co-makers are listed, CM0002 first, and only Add New is enabled.
        EXPECT_EQ(codes(w), (QStringList{QStringLiteral("CM0002"), QStringLiteral("CM0001")}));
        EXPECT_EQ(buttons(w), QStringLiteral("100"));
        EXPECT_EQ(w.mshFileValue()->TextMatrix(0, 1).trimmed(), QStringLiteral("LAST NAME"));
        // Column 4 is there but hidden by a zero width.
        EXPECT_EQ(w.mshFileValue()->ColWidth(4), 0);
        // A lowercase key comes out as a capital and narrows the list at once, to CM0001 only.
        QTest::keyClicks(w.txtFileValue(0), QStringLiteral("f"));
        EXPECT_EQ(w.txtFileValue(0)->text(), QStringLiteral("F"));
        EXPECT_EQ(codes(w), QStringList{QStringLiteral("CM0001")});
        w.txtFileValue(0)->clear();
        EXPECT_EQ(codes(w).size(), 2);
        // Text that is a whole code filters by code, not by name.
        w.txtFileValue(0)->setText(QStringLiteral("CM0002"));
        EXPECT_EQ(codes(w), QStringList{QStringLiteral("CM0002")}) << "a code finds its person";

        w.txtFileValue(0)->setText(QStringLiteral("CM0001"));
        // ShowCoMaker(1) loads grid row 1, here the one row CM0001, into the boxes: code in box 2,
        // last name in box 3, zip in box 7.
        w.ShowCoMaker(1);
        EXPECT_EQ(w.txtFileValue(2)->text(), QStringLiteral("CM0001"));
        EXPECT_EQ(w.txtFileValue(3)->text(), QStringLiteral("FRANCISCO"));
        EXPECT_EQ(w.txtFileValue(7)->text(), QStringLiteral("2301"));
        // Box 1 joins town and province with a comma, as in CAPAS, TARLAC for zip 2301.
        EXPECT_EQ(w.txtFileValue(1)->text(), QStringLiteral("CAPAS, TARLAC"));
        // With the province emptied on file, the same row must show the town alone, with no
        // trailing comma.
        query(QStringLiteral("UPDATE Build_File..tbCoAddress SET Province = '' WHERE ZipCode = '2301'"));
        w.ShowCoMaker(1);
        EXPECT_EQ(w.txtFileValue(1)->text(), QStringLiteral("CAPAS")) << "no lone comma without a province";
        // The province is put back straight away, so the address data is as it was.
        query(QStringLiteral("UPDATE Build_File..tbCoAddress SET Province = 'TARLAC' WHERE ZipCode = '2301'"));
        EXPECT_EQ(w.txtFileValue(9)->text(), QStringLiteral("BROTHER"));
        EXPECT_EQ(w.mshFlexPx()->TextMatrix(1, 0), QStringLiteral("260317")) << "the patients of the note it signs";
        // With a person shown, Save and Delete join Add New.
        EXPECT_EQ(buttons(w), QStringLiteral("111"));
        // Close asks first.
        prompter.answer(ui::Answer::No);
        w.cmdFileValue(5)->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Are you sure?"));
        EXPECT_TRUE(w.isVisible());
        w.cmdFileValue(5)->click();
        EXPECT_FALSE(w.isVisible());
    });
}

TEST_F(CoMakers, SaveChecksNamesThenStreetAndAddsOrReplaces)
{
    open([&](frmCoMakerEntry &w) {
        // Add New marks the code box NEW and leaves only Save on.
        w.cmdFileValue(2)->click();
        EXPECT_EQ(w.txtFileValue(2)->text(), QStringLiteral("NEW"));
        EXPECT_EQ(buttons(w), QStringLiteral("010"));
        // Only the last name is given. The empty first name stops Save before the street is looked
        // at.
        fill(w, {QStringLiteral("CRUZ"), QString(), QString(), QString()});
        w.cmdFileValue(4)->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Please Enter Last Name and First Name."));
        EXPECT_EQ(prompter.messages.last().title, QStringLiteral("Important"));
        // Only boxes 3 and 4 are rewritten. A single space passes the name check, so the next
        // refusal is about the street.
        fill(w, {QStringLiteral("CRUZ"), QStringLiteral(" ")});  // a blank counts as filled
        w.cmdFileValue(4)->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Please Enter Street and Barangay."));
        // This No is used by the confirmation that the full fill below reaches.
        prompter.answer(ui::Answer::No);
        // Ten values fill boxes 3 to 12. Boxes 9 and 10 get lowercase text with apostrophes, which
        // setText puts in as they are and the save must store unchanged.
        fill(w, {QStringLiteral("CRUZ"), QStringLiteral("ANA"), QString(), QStringLiteral("RIZAL ST."), QStringLiteral("2300"), QString(),
                 QStringLiteral("d'cousin"), QStringLiteral("o'hara & sons"), QString(), QString()});
        w.cmdFileValue(4)->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Are you sure you want to save this data?"));
        EXPECT_EQ(w.txtFileValue(3)->text(), QStringLiteral("CRUZ")) << "No keeps every box";
        // Clicked again with no scripted No, the save goes through. The code box is emptied, Save
        // goes off and the list grows to three.
        w.cmdFileValue(4)->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Data succesfully saved."));
        EXPECT_TRUE(w.txtFileValue(2)->text().isEmpty());
        EXPECT_EQ(buttons(w).left(2), QStringLiteral("10"));
        EXPECT_EQ(codes(w).size(), 3);
        // reject() ends the handler, so open() returns and the database can be read.
        w.reject();
    });
    // The new row takes the next code, CM0003, and a Name of first name then last name. The
    // apostrophes are kept as typed, and the UserID is E1001.
    EXPECT_EQ(value("select CoMakerCode || '|' || Name || '|' || Relationship || '|' || EmployerName || '|' || UserID from Billing..tbParsCoMaker "
                    "where LastName = 'CRUZ'"),
              QStringLiteral("CM0003|ANA CRUZ|d'cousin|o'hara & sons|E1001"));

    // A chosen person is replaced under its code.
    open([&](frmCoMakerEntry &w) {
        w.txtFileValue(0)->setText(QStringLiteral("CM0002"));
        w.ShowCoMaker(1);
        // CM0002 is chosen and only its box 8, the telephone, is changed before saving.
        w.txtFileValue(8)->setText(QStringLiteral("0999"));
        w.cmdFileValue(4)->click();
        w.reject();
    });
    // One row for CM0002, carrying the new number: the save replaced the person rather than adding
    // a copy.
    EXPECT_EQ(value("select count(*) || ' ' || TelNo from Billing..tbParsCoMaker where CoMakerCode = 'CM0002'"), QStringLiteral("1 0999"));
    // Three rows in all: the two seeded and CRUZ.
    EXPECT_EQ(value("select count(*) from Billing..tbParsCoMaker"), QStringLiteral("3"));
}

TEST_F(CoMakers, CapitalsAndTheBackquoteInSixBoxesOnly)
{
    open([&](frmCoMakerEntry &w) {
        // Boxes 0, 3, 4, 5, 6 and 8 turn lowercase into capitals and the apostrophe into a
        // backquote.
        for (int i : {0, 3, 4, 5, 6, 8}) {
            // Box 0's signals are held while each box is typed, so its search does not run. Box 0
            // still shows O`B, so the conversion does not depend on its signals.
            w.txtFileValue(0)->blockSignals(true);
            w.txtFileValue(i)->clear();
            QTest::keyClicks(w.txtFileValue(i), QStringLiteral("o'b"));
            EXPECT_EQ(w.txtFileValue(i)->text(), QStringLiteral("O`B")) << i;
            w.txtFileValue(0)->blockSignals(false);
        }
        for (int i : {9, 10, 11, 12}) {
            // The four other boxes keep what is typed exactly as it is.
            QTest::keyClicks(w.txtFileValue(i), QStringLiteral("o'b"));
            EXPECT_EQ(w.txtFileValue(i)->text(), QStringLiteral("o'b")) << i;
        }
        w.reject();
    });
}

TEST_F(CoMakers, ZipCodeLookUp)
{
    open([&](frmCoMakerEntry &w) {
        w.cmdFileValue(2)->click();
        // The window has to be active for setFocus and the focus checks below to take effect.
        ASSERT_TRUE(testing_support::activate(&w));
        QLineEdit *zip = w.txtFileValue(7);
        zip->setFocus();
        QTest::keyClicks(zip, QStringLiteral("2300"));
        // Return in the zip box looks 2300 up and writes town and province into box 1.
        QTest::keyClick(zip, Qt::Key_Return);
        EXPECT_EQ(w.txtFileValue(1)->text(), QStringLiteral("TARLAC CITY, TARLAC"));
        // A zip code not on file: the pick list is cancelled, the town emptied, the focus kept.
        zip->setText(QStringLiteral("0000"));
        zip->setFocus();
        // Each processEvents lets the focus change before it be handled before the next one is
        // made.
        QApplication::processEvents();
        // Leaving the zip box for box 8 is what starts the look-up of 0000.
        w.txtFileValue(8)->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(w.txtFileValue(1)->text().isEmpty());
        EXPECT_EQ(zip->text(), QStringLiteral("0000"));
        // The focus goes back to the zip box, which keeps its text so it can be corrected.
        EXPECT_EQ(QApplication::focusWidget(), zip);
        w.reject();
    });
}

TEST_F(CoMakers, DeleteNeedsAChosenPersonAndTheRight)
{
    open([&](frmCoMakerEntry &w) {
        // After a save the code box is empty and Delete may still be on: nothing is sent.
        w.cmdFileValue(3)->setEnabled(true);
        w.cmdFileValue(3)->click();
        // With no code chosen, the window refuses before sending anything.
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Please choose a Co-Maker from the list first."));
        w.txtFileValue(0)->setText(QStringLiteral("CM0002"));
        w.ShowCoMaker(1);
        w.cmdFileValue(3)->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Co-Maker was successfully deleted"));
        // After a delete the window is back in new-entry state, with Delete off.
        EXPECT_EQ(w.txtFileValue(2)->text(), QStringLiteral("NEW"));
        EXPECT_FALSE(w.cmdFileValue(3)->isEnabled());
        w.reject();
    });
    EXPECT_EQ(value("select count(*) from Billing..tbParsCoMaker where CoMakerCode = 'CM0002'"), QStringLiteral("0"));

    // Without the BuildFile right, Delete and Save both give the same refusal, and CM0001 is still
    // on file afterwards.
    withoutRight("BuildFile");
    open([&](frmCoMakerEntry &w) {
        w.txtFileValue(0)->setText(QStringLiteral("CM0001"));
        w.ShowCoMaker(1);
        w.cmdFileValue(3)->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
        w.cmdFileValue(4)->click();
        EXPECT_EQ(prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
        w.reject();
    });
    EXPECT_EQ(value("select count(*) from Billing..tbParsCoMaker where CoMakerCode = 'CM0001'"), QStringLiteral("1"));
}

} // namespace
