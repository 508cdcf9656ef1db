/*
 * Drives the discharge-notice status window through a demo session logged in as admin, checking
 * the columns it builds, the load statement it sends, and how searching, sorting, opening a row, a
 * failed load and closing behave. The fixture turns the statement log on and registers the notice
 * windows when it is built, and unregisters five window names by name when it is torn down.
 * Assertions on SQL go through lastLoad, which reads the log newest first, so a test that needs
 * one particular load clears the log before acting. The ScriptedPrompter collects the messages and
 * dialogs the window raises, and its onDialog hook scripts the clearance dialog.
 */
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "grid/FlexGrid.h"
#include "notices/NoticeWindows.h"
#include "notices/frmClearNotices.h"
#include "notices/frmDischargeNoticeStatus.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

class StatusList : public ::testing::Test {
protected:
    // Logging starts before any window is built, so the load made when a window first shows is
    // captured; registerWindows lets core::openDialog find the notice windows by name.
    StatusList()
    {
        session.connection().setStatementLog(true);
        notices::registerWindows();
    }
    // Each name registered through registerWindows is removed again, so a registration made for
    // one test does not carry into the next.
    ~StatusList() override
    {
        for (const char *n : {"frmCommunication", "frmClearNotices", "frmDischargeNoticeStatus", "frmClearanceTime", "frmNoticePharmacy"})
            core::unregisterDialog(QString::fromLatin1(n));
    }

    // Runs setup SQL directly on the embedded backend; the static_cast relies on the demo session
    // using an EmbeddedBackend.
    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(script, {}); }
    // Collects column c of every top-level row in display order, so a sort can be compared as a
    // whole list.
    QStringList column(notices::frmDischargeNoticeStatus &w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.lvwData()->topLevelItemCount(); ++r)
            out << w.lvwData()->topLevelItem(r)->text(c);
        return out;
    }
    // Looks the row up by its admission number in column 0; callers assert the result is non-null
    // before using it.
    QTreeWidgetItem *row(notices::frmDischargeNoticeStatus &w, const QString &admission)
    {
        for (int r = 0; r < w.lvwData()->topLevelItemCount(); ++r)
            if (w.lvwData()->topLevelItem(r)->text(0) == admission)
                return w.lvwData()->topLevelItem(r);
        return nullptr;
    }
    // Status cells show an icon and no text, so their state is read from the Qt::UserRole + 1 data
    // instead.
    static QString statusKey(QTreeWidgetItem *item, int c) { return item->data(c, Qt::UserRole + 1).toString(); }
    // Walks the log from its end and returns the most recent statement that names the load
    // procedure, or an empty string when there is none.
    QString lastLoad()
    {
        const QStringList &log = session.connection().statementLog();
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->contains(QLatin1String("sp_Billing_LoadDischargeNotices")))
                return *it;
        return QString();
    }
    // The ASSERT inside this void helper returns only from the helper, so the calling test goes on
    // even if the window never became active.
    void activate(QWidget &w)
    {
        w.show();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    DemoSession session{QStringLiteral("admin")};
    // Captures messages and dialog openings in its messages and dialogs lists.
    ScriptedPrompter prompter;
};

// Sets one admission's clear dates to a mix of real dates, an empty string and NULL, then checks
// the header, the widths, the hidden departments and how each kind of date shows.
TEST_F(StatusList, ColumnsIconsAndDatesOfTheTwentyOneDepartments)
{
    runRaw(QStringLiteral("UPDATE Station.tbNurseDischargeNotice SET XRClearDate = '2026-03-16 04:00:00', USClearDate = '',"
                          " CTClearDate = NULL, DTClearDate = '2026-03-16 04:00:00', LRClearDate = '2026-03-16 06:30:00'"
                          " WHERE IDNum = '260304';"));
    notices::frmDischargeNoticeStatus w;
    activate(w);
    // The first load runs as soon as the window is shown, with the empty search bound as ''.
    EXPECT_EQ(lastLoad(), QStringLiteral("Billing..sp_Billing_LoadDischargeNotices ''"));
    QTreeWidget *list = w.lvwData();
    // 44 = two name columns + 21 status columns (2–22) + 21 date columns (23–43); the date of
    // status column c is at c + 21, so 2 pairs with 23 and 22 with 43.
    ASSERT_EQ(list->columnCount(), 44);
    const std::pair<int, const char *> headers[] = {{0, "Adm #"}, {1, "Patient's Name"}, {2, "XR"}, {5, "PT"}, {13, "CA"}, {20, "PA"},
                                                    {21, "CCU"},  {22, "EYE"},           {23, "X-Ray"}, {26, "Physical Therapy"},
                                                    {38, "Hemo"}, {41, "Pulmo"},         {43, "LASER"}};
    for (const auto &[c, text] : headers)
        EXPECT_EQ(list->headerItem()->text(c), QString::fromLatin1(text)) << c;
    // Expected widths are given in twips and converted with the same helper the window uses, so
    // the check does not depend on the pixel scale.
    const std::pair<int, int> widths[] = {{0, 1000}, {1, 3000}, {2, 450}, {4, 500}, {21, 550}, {22, 550}, {23, 1000}, {43, 1000}};
    for (const auto &[c, twips] : widths)
        EXPECT_EQ(list->columnWidth(c), ui::pixelsFromTwips(twips)) << c;
    // None of the 44 headers may carry one of these department names.
    for (int c = 0; c < 44; ++c)
        for (const char *hidden : {"DT", "NIC", "AU", "IC", "Dietary", "NICU", "Audiometry", "ICU"})
            EXPECT_NE(list->headerItem()->text(c), QString::fromLatin1(hidden));

    // Every admission with a notice not revoked and not discharged yet.
    EXPECT_EQ(list->topLevelItemCount(), 13);
    // With rows listed, the list stays enabled and the progress bar is hidden once the load ends.
    EXPECT_TRUE(list->isEnabled());
    EXPECT_FALSE(w.pbProgress()->isVisible());
    QTreeWidgetItem *ramos = row(w, QStringLiteral("260304"));
    ASSERT_NE(ramos, nullptr);
    EXPECT_EQ(ramos->text(1), QStringLiteral("RAMOS, AIZA BAUTISTA"));
    // Pairs a status column with its date column (status + 21), the state it should hold and
    // whether a date should show.
    struct Cell {
        int status, date;
        const char *key;
        bool dated;
    };
    // Columns 3 and 4 are expected to be uncleared with no date, so an empty string and NULL are
    // both taken as not cleared.
    for (const Cell &c : {Cell{2, 23, "Cleared", true}, Cell{3, 24, "Uncleared", false}, Cell{4, 25, "Uncleared", false},
                          Cell{22, 43, "Cleared", true}}) {
        EXPECT_EQ(statusKey(ramos, c.status), QString::fromLatin1(c.key)) << c.status;
        EXPECT_TRUE(ramos->text(c.status).isEmpty()) << c.status;
        EXPECT_EQ(!ramos->text(c.date).isEmpty(), c.dated) << c.date;
    }
    // Column 23 is the date of status column 2, filled from the date written above.
    EXPECT_TRUE(ramos->text(23).contains(QLatin1String("2026")));
    EXPECT_FALSE(ramos->icon(2).isNull());
}

// Checks that the search box trims and quotes its text in the bound argument, and that a search
// with no matches disables the list and refuses to open a row.
TEST_F(StatusList, SearchTextIsTrimmedAndBoundAndAnEmptyListIsDisabled)
{
    notices::frmDischargeNoticeStatus w;
    activate(w);
    // Setting the text reloads with no Find click; the surrounding spaces are trimmed and the case
    // is kept.
    w.txtSearch()->setText(QStringLiteral("  ramos, aiza "));
    EXPECT_EQ(lastLoad(), QStringLiteral("Billing..sp_Billing_LoadDischargeNotices 'ramos, aiza'"));
    EXPECT_EQ(column(w, 0), QStringList{QStringLiteral("260304")});
    EXPECT_TRUE(w.lvwData()->isEnabled());

    // An apostrophe is searched for; nothing matches.
    w.txtSearch()->setText(QStringLiteral("O'BRIEN"));
    // The single quote is doubled inside the quoted argument, so the statement stays well formed.
    EXPECT_EQ(lastLoad(), QStringLiteral("Billing..sp_Billing_LoadDischargeNotices 'O''BRIEN'"));
    // No message means the quote did not make the load fail.
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    EXPECT_EQ(w.lvwData()->topLevelItemCount(), 0);
    EXPECT_FALSE(w.lvwData()->isEnabled());
    EXPECT_FALSE(w.pbProgress()->isVisible());

    // Nothing to open: Update does nothing, a double-click says so, Down stays in the box.
    w.cmdOptions(0)->click();
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    EXPECT_TRUE(prompter.messages.isEmpty());
    // A double-click on the empty viewport is what raises the "No records found" message.
    QTest::mouseDClick(w.lvwData()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("No records found!\nSorry you can't proceed!"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_TRUE(prompter.dialogs.isEmpty());
    w.txtSearch()->setFocus();
    // With nothing listed, Down leaves the focus in the search box.
    QTest::keyClick(w.txtSearch(), Qt::Key_Down);
    EXPECT_TRUE(w.txtSearch()->hasFocus());
}

// Checks that each load and each header click flips the sort order, and that names compare without
// regard to case.
TEST_F(StatusList, EachLoadAndEachHeaderClickReversesTheOrder)
{
    notices::frmDischargeNoticeStatus w;
    activate(w);
    const QStringList first = column(w, 1);
    ASSERT_GT(first.size(), 2);
    EXPECT_EQ(w.sortKey(), 1);
    // Find reloads and flips the order of the same key, so reversing the new list must give the
    // first list back.
    w.cmdFind()->click();
    QStringList second = column(w, 1);
    std::reverse(second.begin(), second.end());
    EXPECT_EQ(second, first);

    // Header clicks alternate whichever column; texts compare without regard to case.
    runRaw(QStringLiteral("UPDATE Patient_Data.tbMaster SET LastName = 'abad' WHERE HospNum = '100222';"));
    w.cmdFind()->click();
    const Qt::SortOrder before = w.sortOrder();
    // Clicks 5 pixels into header section 0, which makes column 0 the key and flips the order.
    QTest::mouseClick(w.lvwData()->header()->viewport(), Qt::LeftButton, {},
                      QPoint(w.lvwData()->header()->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(w.sortKey(), 0);
    EXPECT_NE(w.sortOrder(), before);
    // Calling the slot directly for column 1 flips the order once more, back to what it was before
    // the header click.
    w.lvwData_ColumnClick(1);
    EXPECT_EQ(w.sortOrder(), before);
    const QStringList names = column(w, 1);
    const bool ascending = w.sortOrder() == Qt::AscendingOrder;
    // The lowercased surname sorts as if it were uppercase, so it ends up first when ascending and
    // last when descending.
    EXPECT_EQ(ascending ? names.first() : names.last(), QStringLiteral("abad, AIZA BAUTISTA"));
}

// Checks that the window opens as a top-level window, that Update opens the clearance dialog for
// the chosen row and the list reloads afterwards, that a failed load keeps the rows, and that
// Close runs no statement.
TEST_F(StatusList, UpdateOpensTheClearanceWindowAndTheListComesBackReloaded)
{
    QMdiArea workspace;
    core::setDialogWorkspace(&workspace);
    // A workspace is set, but this window is expected to open outside it, as the two checks below
    // show.
    core::openDialog(QStringLiteral("frmDischargeNoticeStatus"), {}, core::OpenMode::Modeless);
    auto *w = qobject_cast<notices::frmDischargeNoticeStatus *>(core::openWindow(QStringLiteral("frmDischargeNoticeStatus")));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isWindow());  // beside the main window, not inside its workspace
    EXPECT_TRUE(workspace.subWindowList().isEmpty());
    activate(*w);
    // The padded search is trimmed; the reload awaited later binds 'RAMOS'.
    w->txtSearch()->setText(QStringLiteral(" RAMOS "));
    QTreeWidgetItem *ramos = row(*w, QStringLiteral("260304"));
    ASSERT_NE(ramos, nullptr);
    ASSERT_EQ(statusKey(ramos, 6), QStringLiteral("Uncleared"));  // Laboratory

    // With rows listed but none chosen, Update does nothing.
    w->lvwData()->clearSelection();
    w->lvwData()->setCurrentItem(nullptr);
    w->cmdOptions(0)->click();
    EXPECT_TRUE(prompter.dialogs.isEmpty());

    w->lvwData()->setCurrentItem(ramos);
    QString admission;
    // The hook stands in for the modal run: it records the dialog's AdmissionNumber, ticks one
    // department and presses its first button, then returns the result the dialog set for itself.
    prompter.onDialog([&](QDialog &d) {
        admission = d.property("AdmissionNumber").toString();
        d.show();
        EXPECT_TRUE(testing_support::activate(&d));
        auto *clear = qobject_cast<notices::frmClearNotices *>(&d);
        clear->ChkOption(5)->click();  // Laboratory
        clear->cmdOptions(0)->click();
        return d.result();
    });
    // Cleared so the reload that follows the dialog is the only load in the log.
    session.connection().clearStatementLog();
    w->cmdOptions(0)->click();
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmClearNotices")});
    EXPECT_EQ(admission, QStringLiteral("260304"));
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
    // The desktop hands the focus back to the list's window.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    (void)QTest::qWaitFor([&] { return lastLoad() == QStringLiteral("Billing..sp_Billing_LoadDischargeNotices 'RAMOS'"); }, 10000);
    EXPECT_EQ(lastLoad(), QStringLiteral("Billing..sp_Billing_LoadDischargeNotices 'RAMOS'"));
    // Looked up again, because the reload rebuilds the rows.
    ramos = row(*w, QStringLiteral("260304"));
    ASSERT_NE(ramos, nullptr);
    EXPECT_EQ(statusKey(ramos, 6), QStringLiteral("Cleared"));
    EXPECT_TRUE(w->txtSearch()->hasFocus());

    // Enter and a double-click on the row open it too.
    w->lvwData()->setCurrentItem(ramos);
    // The dialog list is emptied so the count below covers only the Return and the double-click.
    prompter.dialogs.clear();
    QTest::keyClick(w->lvwData(), Qt::Key_Return);
    // The current row is set again after Return, because that open also ends in a reload.
    w->lvwData()->setCurrentItem(row(*w, QStringLiteral("260304")));
    const QRect cell = w->lvwData()->visualItemRect(row(*w, QStringLiteral("260304")));
    QTest::mouseDClick(w->lvwData()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(prompter.dialogs.size(), 2);

    // A load that fails says why and keeps the rows.
    const int rows = w->lvwData()->topLevelItemCount();
    // A default-built user stands in for the session user, so the load is expected to fail and
    // report it.
    companions::clsCurrentUser nobody;
    core::g().CurrentUser = &nobody;
    prompter.messages.clear();
    w->cmdFind()->click();
    // The session user is put back before any ASSERT can return, so the global never points at the
    // local after it is destroyed.
    core::g().CurrentUser = &session.user;
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.messages.last().title, ui::programTitle());
    EXPECT_EQ(w->lvwData()->topLevelItemCount(), rows);
    EXPECT_TRUE(w->lvwData()->isEnabled());
    // The wait cursor is removed even though the load failed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Close asks nothing of the database.
    session.connection().clearStatementLog();
    // cmdOptions(1) is Close.
    w->cmdOptions(1)->click();
    EXPECT_TRUE(session.connection().statementLog().isEmpty());
    // Runs the pending deferred deletes so the closed window is gone before openWindow is asked
    // for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::openWindow(QStringLiteral("frmDischargeNoticeStatus")), nullptr);
    // Unset before the local workspace is destroyed.
    core::setDialogWorkspace(nullptr);
}

} // namespace
