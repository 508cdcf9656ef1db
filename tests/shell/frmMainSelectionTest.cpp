/*
 * Tests how the main window takes the finder's selected patient row and how its menu and toolbar
 * items follow each user's rights. GetSelectedData either copies the finder's selected row into
 * the globals SelectedAdmissionNumber and SelectedHospNum and returns true, or clears both, shows
 * an information prompt and returns false. The first test moves through the finder's states in
 * order: no search, a search with a row made current, that row unselected, and then an empty
 * search. The second test signs in several demo users in turn and checks the verification and
 * reports entries after the window is deactivated and activated again.
 */
#include "core/Globals.h"
#include "finder/frmLookUp.h"
#include "shell/frmMain.h"
#include "support/ScriptedPrompter.h"
#include "support/SignedIn.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QTreeView>

#include <gtest/gtest.h>

using testing_support::ScriptedPrompter;
using testing_support::SignedIn;
using testing_support::TestDatabase;

namespace {

// The exact text GetSelectedData shows through the prompter when it finds no selected row; the
// tests compare it character for character.
const QString kNoRowSelected = QStringLiteral("Please select patient's record from the grid!\nNote: Be sure you have searched records");

class MainWindowSelection : public ::testing::Test {
protected:
    // The demo content holds the admission that the first test searches for, 260314 with hospital
    // number 100292.
    TestDatabase db{TestDatabase::Content::Demo};
};

TEST_F(MainWindowSelection, TakesTheFindersRowOnlyAfterASearchThatFoundOne)
{
    SignedIn signedIn{db};
    ScriptedPrompter prompter;
    shell::frmMain main;

    // Before any search.
    core::g().SelectedAdmissionNumber = QStringLiteral("stale");
    core::g().SelectedHospNum = QStringLiteral("stale");
    // Both globals were set to "stale" first, so this check shows that a refusal clears them
    // rather than leaving the old values in place.
    EXPECT_FALSE(main.GetSelectedData());
    EXPECT_EQ(prompter.lastText(), kNoRowSelected);
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_EQ(core::g().SelectedAdmissionNumber, QString());
    EXPECT_EQ(core::g().SelectedHospNum, QString());

    finder::frmLookUp *finder = main.lookUp();
    finder->LoadPatients(QString(), QString(), QStringLiteral("260314"), QString());
    QTreeView *list = finder->list();
    ASSERT_GT(list->model()->rowCount(), 0);
    list->setCurrentIndex(list->model()->index(0, 0));
    // Records how many prompts have been shown so far; the same count after the call proves that a
    // found row raises no message.
    const int shown = prompter.messages.size();
    EXPECT_TRUE(main.GetSelectedData());
    EXPECT_EQ(prompter.messages.size(), shown);
    EXPECT_EQ(core::g().SelectedAdmissionNumber, QStringLiteral("260314"));
    EXPECT_EQ(core::g().SelectedHospNum, QStringLiteral("100292"));

    // The current row the clerk unselected is no selection.
    list->clearSelection();
    // clearSelection keeps the current index, so this is the case of a row that is current but not
    // selected, and GetSelectedData must still refuse it.
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_FALSE(main.GetSelectedData());
    EXPECT_EQ(prompter.lastText(), kNoRowSelected);
    EXPECT_EQ(core::g().SelectedAdmissionNumber, QString());
    list->setCurrentIndex(list->model()->index(0, 0));
    EXPECT_TRUE(main.GetSelectedData());

    // A later search that finds nothing: no selection any more.
    finder->LoadPatients(QString(), QString(), QStringLiteral("999999"), QString());
    // The row taken from the earlier search must not survive a search that fills the list with
    // nothing.
    EXPECT_FALSE(main.GetSelectedData());
    EXPECT_EQ(prompter.lastText(), kNoRowSelected);
    EXPECT_EQ(core::g().SelectedAdmissionNumber, QString());
    EXPECT_EQ(core::g().SelectedHospNum, QString());
}

TEST_F(MainWindowSelection, ActivationRestoresVerificationAndReportsFromTheRights)
{
    // Each case pairs a demo login with the enabled state expected for the verification item and
    // the reports item, on both the menu and the toolbar.
    struct Case { const char *user; const char *password; bool verification; bool reports; };
    const Case cases[] = {
        {"admin", "admin2026", true, true},
        {"clerk", "clerk2026", false, true},
        {"viewer", "viewer2026", false, false},  // no rights row at all
        {"auditor", "auditor2026", true, true},
    };
    for (const Case &c : cases) {
        SignedIn signedIn{db, QString::fromLatin1(c.user), QString::fromLatin1(c.password)};
        // Copies the signed-in user's code into the global before the window is built, so the
        // global matches this case's login.
        core::g().EmployeeCode = signedIn.user.employeecode();
        shell::frmMain main;
        // Deactivation runs first, so the checks below see the state that FormActivate sets back,
        // as the test's name says.
        main.FormDeActivate();
        main.FormActivate();
        // Streaming c.user names the failing login in the assertion message.
        EXPECT_EQ(main.menuEntry(QStringLiteral("mnuVerification"))->isEnabled(), c.verification) << c.user;
        EXPECT_EQ(main.toolbarButton(QStringLiteral("Verification"))->isEnabled(), c.verification) << c.user;
        EXPECT_EQ(main.menuEntry(QStringLiteral("mnuReports"))->isEnabled(), c.reports) << c.user;
        EXPECT_EQ(main.toolbarButton(QStringLiteral("Reports"))->isEnabled(), c.reports) << c.user;
    }
}

} // namespace
