/*
 * Tests frmCashBasisPatients. The window lists patients whose balance is above their credit line,
 * with a tick per patient that stores the cashbasis flag through sp_Billing_UpdateCreditBasis. The
 * fixture opens a demo session as "clerk" with statement logging on. Its helpers count logged
 * statements, read the stored flag, find rows by admission number, read columns and header picture
 * keys, and click header sections. Tests either open the window through the registered-dialog path
 * with a prompter handler or build it directly and show it.
 */
#include "core/Dialogs.h"
#include "notices/NoticeWindows.h"
#include "notices/frmCashBasisPatients.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using notices::frmCashBasisPatients;
using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

class CashBasis : public ::testing::Test {
protected:
    CashBasis() { session.connection().setStatementLog(true); }

    // Runs a script on the embedded backend directly. The tests use it for triggers and bulk
    // updates that set up a case.
    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(script, {}); }
    int logged(const char *text) const
    {
        int n = 0;
        // The session is cast to non-const so the connection can be reached from a const helper.
        for (const QString &s : const_cast<DemoSession &>(session).connection().statementLog())
            n += s.contains(QLatin1String(text)) ? 1 : 0;
        return n;
    }
    bool stored(const char *idNum)
    {
        return session.connection()
            .execute(db::Statement("select cashbasis from Patient_Data..tbPatient where IDNum = ?").arg(idNum))
            .value(QStringLiteral("cashbasis"))
            .toBool();
    }
    static QTreeWidgetItem *row(frmCashBasisPatients &w, const char *idNum)
    {
        // Matches column 0 exactly and returns nullptr when the patient is not listed.
        const auto found = w.lvwPatients()->findItems(QString::fromLatin1(idNum), Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.first();
    }
    static QStringList column(frmCashBasisPatients &w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.lvwPatients()->topLevelItemCount(); ++r)
            out << w.lvwPatients()->topLevelItem(r)->text(c);
        return out;
    }
    static QStringList headerPictures(frmCashBasisPatients &w)
    {
        QStringList out;
        for (int c = 0; c < w.lvwPatients()->columnCount(); ++c)
            out << frmCashBasisPatients::pictureKey(w.lvwPatients()->headerItem(), c);
        return out;
    }
    static void clickHeader(frmCashBasisPatients &w, int column)
    {
        QHeaderView *h = w.lvwPatients()->header();
        // Clicks 5 pixels inside the section's left edge so the click lands on that column.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(column) + 5, 5));
    }

    // The session is built before the prompter, and the constructor body turns logging on only
    // after both exist.
    DemoSession session{QStringLiteral("clerk")};
    ScriptedPrompter prompter;
};

TEST_F(CashBasis, TheToolbarWindowListsThePatientsAboveTheirCreditLineOnce)
{
    notices::registerWindows();
    QStringList rows, icons, ticks, amounts, headers;
    int updatesWhileOpen = -1;
    // The handler records the window's state while it is open and then rejects it. Any update
    // logged before rejection must have come from the load.
    prompter.onDialog([&](QDialog &d) {
        auto &w = static_cast<frmCashBasisPatients &>(d);
        d.show();
        rows = column(w, 0);
        for (int r = 0; r < w.lvwPatients()->topLevelItemCount(); ++r) {
            QTreeWidgetItem *item = w.lvwPatients()->topLevelItem(r);
            icons << frmCashBasisPatients::pictureKey(item, 0);
            ticks << (item->checkState(0) == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"));
            amounts << item->text(4) + QLatin1Char('/') + item->text(5);
        }
        headers = headerPictures(w);
        EXPECT_TRUE(testing_support::columnsHoldTheirText(*w.lvwPatients())) << "admission numbers shown whole beside their marks";
        updatesWhileOpen = logged("sp_Billing_UpdateCreditBasis");
        return int(QDialog::Rejected);
    });
    // Opening by the registered name is the toolbar's path. Unregistering afterwards keeps the
    // registration from leaking into later tests.
    EXPECT_TRUE(core::openDialog(QStringLiteral("frmCashBasisPatients")).opened);
    core::unregisterDialog(QStringLiteral("frmCashBasisPatients"));

    // Open bills above their line and a billed one; sorted by last name after the load.
    EXPECT_EQ(logged("sp_Billing_LoadPatientsWithBalancesHigherThanCreditLimit"), 1);
    // Setting ticks while loading must not write back.
    EXPECT_EQ(updatesWhileOpen, 0) << "ticks set by the load write nothing";
    ASSERT_EQ(rows.size(), 3);
    QStringList ids = rows;
    // Display order is by last name, so the IDs are sorted before they are compared.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"260307", "260309", "260322"}));
    for (int r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(icons[r], rows[r] == QLatin1String("260322") ? QStringLiteral("Billed") : QStringLiteral("Open")) << rows[r].toStdString();
        EXPECT_EQ(ticks[r], rows[r] == QLatin1String("260307") ? QStringLiteral("x") : QStringLiteral("-")) << rows[r].toStdString();
    }
    // The amounts as the procedure gives them: no separators, no fixed decimals.
    EXPECT_TRUE(amounts.contains(QStringLiteral("12567.14/10000"))) << amounts.join(QLatin1Char(' ')).toStdString();
    // Only Last Name carries an arrow, pointing up for the ascending load order.
    EXPECT_EQ(headers, (QStringList{"Blank", "ArrowUp", "Blank", "Blank", "Blank", "Blank"}));
}

TEST_F(CashBasis, EachTickWritesItsOwnRowAndARefusedOneGoesBack)
{
    frmCashBasisPatients w;
    w.show();
    QTreeWidgetItem *cash = row(w, "260307");
    ASSERT_TRUE(cash);
    EXPECT_EQ(w.lvwPatients()->headerItem()->text(1), QStringLiteral("Last Name"));
    const QStringList names = column(w, 1);
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);

    // Each tick change writes one call for that patient with 0 or 1. After two changes exactly two
    // calls are logged, and the untouched 260309 stays false.
    cash->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(session.connection().statementLog().contains(QStringLiteral("Billing..sp_Billing_UpdateCreditBasis '260307', 0")));
    EXPECT_FALSE(stored("260307"));
    row(w, "260322")->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(session.connection().statementLog().contains(QStringLiteral("Billing..sp_Billing_UpdateCreditBasis '260322', 1")));
    EXPECT_TRUE(stored("260322"));
    EXPECT_FALSE(stored("260309"));
    EXPECT_EQ(logged("sp_Billing_UpdateCreditBasis"), 2);
    EXPECT_TRUE(prompter.messages.isEmpty());

    // The database refuses: the message, and the tick shows what is stored.
    runRaw(QStringLiteral("CREATE TRIGGER Patient_Data.refuseCash BEFORE UPDATE OF cashbasis ON tbPatient"
                          " BEGIN SELECT RAISE(ABORT, 'The account is locked by another station.'); END;"));
    row(w, "260309")->setCheckState(0, Qt::Checked);
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("The account is locked by another station."));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    EXPECT_EQ(row(w, "260309")->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(stored("260309"));
}

TEST_F(CashBasis, EveryHeaderClickFlipsTheOneDirection)
{
    frmCashBasisPatients w;
    w.show();
    // One direction is shared by all columns, and every header click flips it. Column 4 goes
    // descending, then ascending. Clicking column 0 next gives descending again.
    ASSERT_EQ(w.sortOrder(), Qt::AscendingOrder);
    clickHeader(w, 4);
    EXPECT_EQ(w.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(headerPictures(w), (QStringList{"Blank", "Blank", "Blank", "Blank", "ArrowDown", "Blank"}));
    // Compared as text: "16242.14" sorts before "27192.14" and after "12567.14".
    EXPECT_EQ(column(w, 4), (QStringList{"27192.14", "16242.14", "12567.14"}));
    clickHeader(w, 4);
    EXPECT_EQ(headerPictures(w), (QStringList{"Blank", "Blank", "Blank", "Blank", "ArrowUp", "Blank"}));
    EXPECT_EQ(column(w, 4), (QStringList{"12567.14", "16242.14", "27192.14"}));
    // Another column flips the same direction.
    clickHeader(w, 0);
    EXPECT_EQ(w.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column(w, 0), (QStringList{"260322", "260309", "260307"}));
    EXPECT_EQ(frmCashBasisPatients::pictureKey(w.lvwPatients()->headerItem(), 0), QStringLiteral("ArrowDown"));
}

TEST_F(CashBasis, NoPatientAboveTheLineLeavesAnEmptyDisabledList)
{
    // The open stays' limits cleared; the closed ones (whose limit their bills keep) discharged.
    runRaw(QStringLiteral("UPDATE Patient_Data.tbPatient SET CreditLine = 0 WHERE BillingDate IS NULL;"));
    runRaw(QStringLiteral("UPDATE Patient_Data.tbPatient SET DcrDate = '2026-03-16 08:00:00' WHERE BillingDate IS NOT NULL AND DcrDate IS NULL;"));
    frmCashBasisPatients w;
    w.show();
    EXPECT_EQ(w.lvwPatients()->topLevelItemCount(), 0);
    // An empty result leaves the list disabled and shows no message.
    EXPECT_FALSE(w.lvwPatients()->isEnabled());
    EXPECT_TRUE(prompter.messages.isEmpty());
}

} // namespace
