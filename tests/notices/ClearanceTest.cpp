/*
 * Tests the window that shows which departments have cleared the discharge notice of admission
 * 260304, with one box per department, Save as cmdOptions(0) and Close as cmdOptions(1). The
 * fixture empties every department column of that notice, then gives X-Ray and Pharmacy dates and
 * Ultrasound an empty text, so a fresh window ticks boxes 0 and 16. Tests compare the logged
 * sp_BILLING_ClearNotices call, the prompter's messages, and a text built from the stored dates,
 * the all-cleared flag and fn_IsPatientCleared. A derived fixture logs in as "clerk", who is
 * refused the save.
 */
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "notices/ClearanceDeptCode.h"
#include "notices/NoticeWindows.h"
#include "notices/frmClearNotices.h"
#include "platform/db/EmbeddedBackend.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;

namespace {

class Clearance : public ::testing::Test {
protected:
    // The user defaults to "admin", whose employee number the save statement carries as 'E1001'.
    explicit Clearance(const QString &user = QStringLiteral("admin")) : session(user)
    {
        session.connection().setStatementLog(true);
        // 260304 cleared by X-Ray and Pharmacy only; Ultrasound holds an empty text.
        QString sql = QStringLiteral("UPDATE Station.tbNurseDischargeNotice SET ");
        QStringList sets;
        // One "column = NULL" is built per entry of clearanceDepartments(), so the reset covers
        // every column the list names.
        for (const auto &d : notices::clearanceDepartments())
            sets << d.column() + QStringLiteral(" = NULL");
        sql += sets.join(QStringLiteral(", "));
        // USClearDate gets '' rather than NULL: an empty text that the window must not count as a
        // clearance.
        sql += QStringLiteral(" WHERE IDNum = '260304';"
                              "UPDATE Station.tbNurseDischargeNotice SET XRClearDate = '2026-03-16 04:00:00',"
                              " PHClearDate = '2026-03-16 05:00:00', USClearDate = '' WHERE IDNum = '260304';");
        runRaw(sql);
    }

    void runRaw(const QString &script) { static_cast<db::EmbeddedBackend &>(session.connection().backend()).run(script, {}); }
    QStringList ticked(notices::frmClearNotices &w) const
    {
        QStringList out;
        // Checks boxes 0 to 24 and returns index texts, so results compare as lists such as {"0",
        // "16"}.
        for (int i = 0; i < 25; ++i)
            if (w.ChkOption(i)->isChecked())
                out << QString::number(i);
        return out;
    }
    // The 25 stored dates ("-" for none), the all-cleared flag and what the clearance test says.
    QString dates()
    {
        // A null column becomes '-', columns are joined with '|', and the all-cleared flag
        // follows. An empty text shows as nothing between two bars, so it reads differently from a
        // null.
        QStringList cols;
        for (const auto &d : notices::clearanceDepartments())
            cols << QStringLiteral("IFNULL(%1, '-')").arg(d.column());
        // The concatenation uses the backend's own SQL, so it runs on the backend directly; the
        // clearance function goes through the connection.
        auto &backend = static_cast<db::EmbeddedBackend &>(session.connection().backend());
        db::Recordset rs = backend.run(QStringLiteral("SELECT %1 || ' all=' || AllCleared AS Dates FROM Station.tbNurseDischargeNotice"
                                                      " WHERE IDNum = '260304'")
                                           .arg(cols.join(QStringLiteral(" || '|' || "))),
                                       {});
        const db::Recordset test = session.connection().execute(
            db::Statement("Select Billing.dbo.fn_IsPatientCleared( ? ) IsCleared").arg(QStringLiteral("260304")));
        return rs.value(QStringLiteral("Dates")).toString() + QStringLiteral(" cleared=") + test.value(QStringLiteral("IsCleared")).toString();
    }
    QString saveStatement()
    {
        // Returns the first logged statement naming the procedure, or an empty text when no save
        // was sent.
        for (const QString &s : session.connection().statementLog())
            if (s.contains(QLatin1String("sp_BILLING_ClearNotices")))
                return s;
        return QString();
    }
    static QString expectedStatement(const QString &values)
    {
        QString s = QStringLiteral("Billing..sp_BILLING_ClearNotices '260304', 'E1001'");
        // Each flag is written as ", ", then the flag, then a space; for example "1,0" gives "...
        // 'E1001', 1 , 0 ".
        for (const QString &v : values.split(QLatin1Char(',')))
            s += QStringLiteral(", ") + v + QLatin1Char(' ');
        return s;
    }
    void open(notices::frmClearNotices &w)
    {
        // Sets the admission and runs the activation code without showing the window.
        w.setAdmissionNumber(QStringLiteral("260304"));
        w.Form_Activate();
    }

    DemoSession session;
    ScriptedPrompter prompter;
};

TEST_F(Clearance, LoadsTheTicksAndSavesThemInIndexOrder)
{
    const QString before = dates();
    notices::frmClearNotices w;
    open(w);
    EXPECT_EQ(w.txtIDNum()->text(), QStringLiteral("260304"));
    EXPECT_EQ(w.txtPxName()->text(), QStringLiteral("RAMOS, AIZA BAUTISTA"));
    EXPECT_EQ(ticked(w), (QStringList{QStringLiteral("0"), QStringLiteral("16")}));  // null and '' stay unticked
    // Box 16 is Pharmacy, matching the date the fixture gave PHClearDate.
    EXPECT_EQ(w.ChkOption(16)->text(), QStringLiteral("Pharmacy"));

    // The window is shown first, so that its being hidden after the save proves the save closed
    // it.
    w.show();
    w.cmdOptions(0)->click();
    // The flags follow box order, with 1 at positions 0 and 16.
    EXPECT_EQ(saveStatement(), expectedStatement(QStringLiteral("1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0")));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Data successfully saved!"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Information);
    EXPECT_FALSE(w.isVisible());
    // The two dates kept as they were, the empty one removed, the notice not all cleared.
    QStringList expected(25, QStringLiteral("-"));
    // Only the two kept dates remain; every other column reads '-', Ultrasound's former empty text
    // included.
    expected[0] = QStringLiteral("2026-03-16 04:00:00");
    expected[16] = QStringLiteral("2026-03-16 05:00:00");
    EXPECT_EQ(dates(), expected.join(QLatin1Char('|')) + QStringLiteral(" all=0 cleared=0"));
    EXPECT_NE(before, dates());  // the empty text became no date
}

TEST_F(Clearance, CheckAllTicksAndUnticksEveryDepartment)
{
    notices::frmClearNotices w;
    open(w);
    w.show();
    // Check All ticks all 25 boxes; a second click unticks all of them, the fixture's two
    // included.
    w.chkCheckAll()->click();
    EXPECT_EQ(ticked(w).size(), 25);
    w.chkCheckAll()->click();
    EXPECT_TRUE(ticked(w).isEmpty());  // those that had cleared too

    // A third click ticks them all again before saving.
    w.chkCheckAll()->click();
    w.cmdOptions(0)->click();
    EXPECT_EQ(saveStatement(), expectedStatement(QStringLiteral("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1")));
    const QString after = dates();
    // Box 0 keeps its earlier date rather than getting a new stamp.
    EXPECT_TRUE(after.startsWith(QLatin1String("2026-03-16 04:00:00|"))) << after.toStdString();  // a kept date
    // No '-' followed by a separator means none of the first 24 columns is null.
    EXPECT_FALSE(after.contains(QLatin1String("-|"))) << after.toStdString();
    EXPECT_TRUE(after.endsWith(QLatin1String("all=1 cleared=1"))) << after.toStdString();
}

// The window as the clerk meets it: filled as it opens, ticked with the mouse; a failed save keeps
// the ticks, also when the window is activated again afterwards.
TEST_F(Clearance, AFailedSaveKeepsTheWindowAndTheTicks)
{
    // The trigger aborts any update of the notice table, so the save fails and nothing changes.
    runRaw(QStringLiteral("CREATE TRIGGER Station.trHold BEFORE UPDATE ON tbNurseDischargeNotice BEGIN SELECT RAISE(ABORT, 'held'); END;"));
    const QString before = dates();
    notices::frmClearNotices w;
    w.setAdmissionNumber(QStringLiteral("260304"));
    // activate shows and activates the window, which fills it as opening does.
    ASSERT_TRUE(testing_support::activate(&w));
    EXPECT_EQ(ticked(w), (QStringList{QStringLiteral("0"), QStringLiteral("16")}));
    // Box 5 is ticked with the mouse so the failed save has something to lose.
    testing_support::clickOn(w.ChkOption(5));
    testing_support::clickOn(w.cmdOptions(0));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("There was an error in saving the data!"));
    EXPECT_EQ(prompter.messages.last().icon, ui::Icon::Critical);
    // On failure, the window stays open, the ticks still include 5, the stored dates equal those
    // from before, and the wait cursor is gone.
    EXPECT_TRUE(w.isVisible());
    const QStringList clerks = {QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("16")};
    EXPECT_EQ(ticked(w), clerks);
    EXPECT_EQ(dates(), before);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The clerk turns to another window and back.
    QWidget other;
    // Activating again must not reload the ticks from the database, which would drop box 5.
    ASSERT_TRUE(testing_support::activate(&other));
    ASSERT_TRUE(testing_support::activate(&w));
    EXPECT_EQ(ticked(w), clerks);

    // Close leaves without saving.
    session.connection().clearStatementLog();
    testing_support::clickOn(w.cmdOptions(1));
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(saveStatement().isEmpty());
}

class ClearanceWithoutTheRight : public Clearance {
protected:
    // Same fixture, logged in as "clerk", who lacks the right to save clearances.
    ClearanceWithoutTheRight() : Clearance(QStringLiteral("clerk")) {}
};

TEST_F(ClearanceWithoutTheRight, IsRefusedAndNothingIsWritten)
{
    const QString before = dates();
    notices::frmClearNotices w;
    open(w);
    w.show();
    w.chkCheckAll()->click();
    w.cmdOptions(0)->click();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_EQ(prompter.lastText(), QStringLiteral("Sorry you are not allowed to process this option"));
    EXPECT_TRUE(saveStatement().isEmpty());
    EXPECT_EQ(dates(), before);
    EXPECT_TRUE(w.isVisible());
    // The refusal leaves the window open with all 25 ticks, nothing logged and the dates
    // unchanged.
    EXPECT_EQ(ticked(w).size(), 25);
}

TEST_F(Clearance, OpensThroughTheSeamFilled)
{
    notices::registerWindows();
    QStringList seen;
    // The handler gets the dialog instead of running it. It shows and activates the dialog so it
    // fills, records its ticks and admission, and rejects it.
    prompter.onDialog([&](QDialog &d) {
        d.show();
        EXPECT_TRUE(testing_support::activate(&d));
        auto *w = qobject_cast<notices::frmClearNotices *>(&d);
        if (w)
            seen = ticked(*w) << w->txtIDNum()->text();
        return int(QDialog::Rejected);
    });
    const auto r = core::openDialog(QStringLiteral("frmClearNotices"), {{QStringLiteral("AdmissionNumber"), QStringLiteral("260304")}});
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0"), QStringLiteral("16"), QStringLiteral("260304")}));
    // Undoes the registrations, so the names are not left registered for later tests.
    core::unregisterDialog(QStringLiteral("frmCommunication"));
    core::unregisterDialog(QStringLiteral("frmClearNotices"));
}

} // namespace
