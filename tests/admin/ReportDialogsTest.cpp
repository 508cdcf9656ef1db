/*
 * Exercises the three date prompts the report menus use: the period dialog frmReportDateEntry, the
 * range dialog frmSelectDateRange and the single-date dialog frmReportDate, each opened by name
 * through core::openDialog. A ScriptedPrompter plays the clerk. Handlers queued with onDialog
 * receive each modal dialog in the order it opens, set its pickers, press a button and return the
 * dialog's result. What a dialog hands back is read from the DialogResult properties, which is
 * what callers depend on. The period rules are also checked directly through
 * admin::proposedPeriod, and printing report types are followed into the modal viewer by a second
 * queued handler.
 */
#include "admin/Registration.h"
#include "admin/frmReportDate.h"
#include "admin/frmReportDateEntry.h"
#include "core/Dialogs.h"
#include "core/Globals.h"
#include "platform/reportengine/Report.h"
#include "support/Clerk.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTest>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using testing_support::DemoSession;
using testing_support::ScriptedPrompter;
using testing_support::child;
using testing_support::click;

namespace {

// A dialog handler that sets the two pickers of the period dialog and presses one of its buttons.
std::function<int(QDialog &)> period(QDate start, QDate end, const char *button, bool tickCutoff = false)
{
    // The handler captures by value, so it can be queued and run after period() returns. Only the
    // button's pointer is copied, so the name must outlive the handler, as the string literals
    // passed here do.
    return [=](QDialog &d) {
        child<QDateEdit>(d, QStringLiteral("dtStartDate"))->setDate(start);
        child<QDateEdit>(d, QStringLiteral("dtEndDate"))->setDate(end);
        // The box is ticked even when the dialog keeps it hidden; the cutoff test relies on this
        // to show that a hidden tick is ignored.
        if (tickCutoff)
            child<QCheckBox>(d, QStringLiteral("chkCutoff"))->setChecked(true);
        click(d, QLatin1String(button));
        // Read after the click, so the handler returns whatever accept or reject the pressed
        // button set on the dialog.
        return d.result();
    };
}

// The period dialog opened through the window seam, as every caller opens it.
core::DialogResult openPeriod(qint16 formType, bool showCutoff = false)
{
    // Registering before each open makes the dialog name known to core::openDialog whichever test
    // runs first.
    admin::registerWindows();
    // FormType goes in as a qint16 through QVariant::fromValue, the type proposedPeriod takes.
    // ShowCutoff decides whether chkCutoff is visible and whether its tick counts.
    return core::openDialog(QStringLiteral("frmReportDateEntry"), {{QStringLiteral("FormType"), QVariant::fromValue(formType)},
                                                                   {QStringLiteral("ShowCutoff"), showCutoff}});
}

// A property the dialog did not set converts to an invalid QDate, which is how the cancel tests
// detect that no period came back.
QDate date(const core::DialogResult &r, const char *name) { return r.properties.value(QLatin1String(name)).toDate(); }

} // namespace

// Pure calculation with no dialog: each row gives a form type, a day taken as today, and the start
// and end expected.
TEST(ReportPeriod, ProposedPeriodFollowsTheFormTypeOnFixedDays)
{
    struct Case {
        qint16 formType;
        QDate today, start, end;
    };
    // Read from the rows: types 1, 5, 0 and 9 propose today alone, and 2 goes seven days back to
    // today, across the year boundary in early January. Type 3 proposes the whole half year
    // holding today, first or second. Type 4 runs from the first of the month to today, which is a
    // single day on the first itself.
    const Case cases[] = {
        {1, QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 16)},
        {5, QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 16)},
        {2, QDate(2026, 3, 16), QDate(2026, 3, 9), QDate(2026, 3, 16)},
        {2, QDate(2026, 1, 3), QDate(2025, 12, 27), QDate(2026, 1, 3)},  // early January: last year
        {3, QDate(2026, 6, 30), QDate(2026, 1, 1), QDate(2026, 6, 30)},
        {3, QDate(2026, 7, 1), QDate(2026, 7, 1), QDate(2026, 12, 31)},
        {3, QDate(2026, 1, 1), QDate(2026, 1, 1), QDate(2026, 6, 30)},
        {4, QDate(2026, 3, 1), QDate(2026, 3, 1), QDate(2026, 3, 1)},  // the 1st: one day
        {4, QDate(2026, 3, 16), QDate(2026, 3, 1), QDate(2026, 3, 16)},
        {0, QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 16)},
        {9, QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 16)},
    };
    for (const Case &c : cases) {
        const admin::Period p = admin::proposedPeriod(c.formType, c.today);
        // The failure message names the form type and the day in ISO form, so a failing row can be
        // told apart.
        EXPECT_EQ(p.start, c.start) << c.formType << " on " << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.end, c.end) << c.formType << " on " << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST(ReportPeriod, OkHandsBackThePeriodAsChosen)
{
    ScriptedPrompter prompter;
    // The dialog proposes from the workstation's clock when it loads.
    prompter.onDialog([](QDialog &d) {
        // The dialog proposes with the same function on the workstation's date, so the expected
        // start is recomputed here instead of being written as a fixed day.
        EXPECT_EQ(child<QDateEdit>(d, QStringLiteral("dtStartDate"))->date(), admin::proposedPeriod(4, QDate::currentDate()).start);
        // Without ShowCutoff the box is hidden.
        EXPECT_TRUE(child<QCheckBox>(d, QStringLiteral("chkCutoff"))->isHidden());
        // The checks run first, then the scripted answer is applied in place to the same dialog.
        return period(QDate(2026, 3, 1), QDate(2026, 3, 15), "cmdOptions(0)")(d);
    });
    core::DialogResult r = openPeriod(4);
    ASSERT_TRUE(r.opened);
    // CloseForm stays false on OK; the cancel test shows it turns true on every other way out.
    EXPECT_FALSE(r.properties.value(QStringLiteral("CloseForm")).toBool());
    EXPECT_EQ(date(r, "StartDate"), QDate(2026, 3, 1));
    EXPECT_EQ(date(r, "EndDate"), QDate(2026, 3, 15));
    // Cutoff is 0 because the box was neither shown nor ticked.
    EXPECT_EQ(r.properties.value(QStringLiteral("Cutoff")).toInt(), 0);

    // A start after the end is passed on as chosen.
    prompter.onDialog(period(QDate(2026, 3, 20), QDate(2026, 3, 10), "cmdOptions(0)"));
    // Form type 2 this time; the reversed range is not refused.
    r = openPeriod(2);
    EXPECT_EQ(date(r, "StartDate"), QDate(2026, 3, 20));
    EXPECT_EQ(date(r, "EndDate"), QDate(2026, 3, 10));
    // No message box was raised for the reversed range.
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST(ReportPeriod, TypedDatesComeBackAsTyped)
{
    ScriptedPrompter prompter;
    prompter.onDialog([](QDialog &d) {
        for (const char *name : {"dtStartDate", "dtEndDate"}) {
            auto *picker = child<QDateEdit>(d, QLatin1String(name));
            // Both pickers are ui::DatePicker, whose typing behaviour is what this test checks.
            EXPECT_TRUE(qobject_cast<ui::DatePicker *>(picker)) << name;
            picker->setFocus();
            // Typing starts at the month section, so the keystrokes below fill month, day and year
            // in that order.
            picker->setCurrentSection(QDateTimeEdit::MonthSection);
        }
        QTest::keyClicks(child<QDateEdit>(d, QStringLiteral("dtStartDate")), QStringLiteral("12/31/2026"));
        // Month 13 and day 45 are rejected section by section, while the year 2027 is taken.
        QTest::keyClicks(child<QDateEdit>(d, QStringLiteral("dtEndDate")), QStringLiteral("13/45/2027"));
        click(d, QStringLiteral("cmdOptions(0)"));
        return d.result();
    });
    // Taken before opening because form type 2 proposes today as its end, and the end picker keeps
    // that month and day after the bad typing.
    const QDate today = QDate::currentDate();
    const core::DialogResult r = openPeriod(2);
    EXPECT_EQ(date(r, "StartDate"), QDate(2026, 12, 31));
    // The impossible month and day keep what the box proposed; only the year was typed right.
    EXPECT_EQ(date(r, "EndDate"), QDate(2027, today.month(), today.day()));
}

TEST(ReportPeriod, CutOffCountsOnlyWhenTheCallerShowedTheBox)
{
    ScriptedPrompter prompter;
    // Ticked while hidden: the clerk could not have ticked it.
    prompter.onDialog(period(QDate(2026, 3, 1), QDate(2026, 3, 2), "cmdOptions(0)", true));
    // The handler's tick is ignored because the caller did not show the box.
    EXPECT_EQ(openPeriod(4).properties.value(QStringLiteral("Cutoff")).toInt(), 0);

    prompter.onDialog([](QDialog &d) {
        EXPECT_FALSE(child<QCheckBox>(d, QStringLiteral("chkCutoff"))->isHidden());
        return period(QDate(2026, 3, 1), QDate(2026, 3, 2), "cmdOptions(0)", true)(d);
    });
    // With ShowCutoff set, the box is visible and its tick comes back as 1.
    EXPECT_EQ(openPeriod(4, true).properties.value(QStringLiteral("Cutoff")).toInt(), 1);
}

TEST(ReportPeriod, EveryWayOutButOkIsACancelWithNoPeriod)
{
    ScriptedPrompter prompter;
    // Each way out carries a name so that a failing one shows in the message.
    const std::vector<std::pair<const char *, std::function<int(QDialog &)>>> ways = {
        {"Cancel", period(QDate(2026, 1, 1), QDate(2026, 1, 2), "cmdOptions(1)")},
        {"Escape", [](QDialog &d) {
             QTest::keyClick(&d, Qt::Key_Escape);
             return d.result();
         }},
        {"close command", [](QDialog &d) {
             // close() on a modal dialog rejects it; the handler also returns Rejected itself.
             d.close();
             return int(QDialog::Rejected);
         }},
        {"window gone without a button", [](QDialog &) { return int(QDialog::Rejected); }},
    };
    // The last entry touches no widget and only returns Rejected, as when the window vanishes
    // without a button; the dialog must still report a cancel.
    for (const auto &[name, way] : ways) {
        prompter.onDialog(way);
        const core::DialogResult r = openPeriod(2);
        // Every path sets CloseForm and leaves StartDate unset.
        EXPECT_TRUE(r.properties.value(QStringLiteral("CloseForm")).toBool()) << name;
        EXPECT_FALSE(date(r, "StartDate").isValid()) << name;
    }
}

TEST(DateRange, ProposesTheServerDateAndIsEmptyUnlessViewed)
{
    ScriptedPrompter prompter;
    admin::registerWindows();
    // The server date is given as text with a time of day, and the dialog proposes only its date
    // part.
    core::g().ServerDate = QStringLiteral("3/16/2026 9:15:00 AM");  // not the workstation's day
    // Each call opens the dialog afresh and returns both dates as the text properties a caller
    // reads.
    const auto range = [] {
        const core::DialogResult r = core::openDialog(QStringLiteral("frmSelectDateRange"));
        EXPECT_TRUE(r.opened);
        return std::make_pair(r.properties.value(QStringLiteral("StartDate")).toString(),
                              r.properties.value(QStringLiteral("EndDate")).toString());
    };

    prompter.onDialog([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Date Range"));
        // Both pickers start on the server's day.
        EXPECT_EQ(child<QDateEdit>(d, QStringLiteral("dtpStartDate"))->date(), QDate(2026, 3, 16));
        EXPECT_EQ(child<QDateEdit>(d, QStringLiteral("dtpEndDate"))->date(), QDate(2026, 3, 16));
        child<QDateEdit>(d, QStringLiteral("dtpStartDate"))->setDate(QDate(2026, 3, 1));
        click(d, QStringLiteral("cmdView"));
        return d.result();
    });
    // The start is changed and the end kept as proposed, both as zero-padded MM/dd/yyyy text.
    EXPECT_EQ(range(), std::make_pair(QStringLiteral("03/01/2026"), QStringLiteral("03/16/2026")));

    const std::vector<std::pair<const char *, std::function<int(QDialog &)>>> ways = {
        {"Cancel", [](QDialog &d) {
             click(d, QStringLiteral("cmdCancel"));
             return d.result();
         }},
        {"Escape", [](QDialog &d) {
             QTest::keyClick(&d, Qt::Key_Escape);
             return d.result();
         }},
        {"close box", [](QDialog &d) {
             d.close();
             return int(QDialog::Rejected);
         }},
    };
    for (const auto &[name, way] : ways) {
        prompter.onDialog(way);
        // Every cancel path leaves both properties as empty strings.
        EXPECT_EQ(range(), std::make_pair(QString(), QString())) << name;
    }
    // Restores the globals so that the changed ServerDate does not reach later tests.
    core::resetGlobals();
}

// Fixture for frmReportDate: a demo session, report files found under the build's REPORTS_FOLDER,
// and a prompter that answers the dialog and any viewer it opens.
class ReportDateDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Printing report types open their .rpt files from this folder.
        core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER);
        admin::registerWindows();
    }
    // The dialog for a report type, modal, as the menus open it; its date after it closed.
    QString reportDate(const char *reportType)
    {
        const core::DialogResult r = core::openDialog(QStringLiteral("frmReportDate"), {{QStringLiteral("ReportType"), QString::fromLatin1(reportType)}});
        EXPECT_TRUE(r.opened);
        // Empty when the dialog did not set ReportDate, as on cancel or for a printing type.
        return r.properties.value(QStringLiteral("ReportDate")).toString();
    }

    // Declared before the prompter, so the session outlives it; members are destroyed in reverse
    // order.
    DemoSession session;
    ScriptedPrompter prompter;
};

TEST_F(ReportDateDialog, ReturnsTheDateForOtherReportTypesAndEmptiesItOnCancel)
{
    prompter.onDialog([](QDialog &d) {
        // The report type the caller passes becomes both the label and the window title.
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("Label2(0)"))->text(), QStringLiteral("Daily Income Report"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Daily Income Report"));
        auto *picker = child<QDateEdit>(d, QStringLiteral("dtpReportDate"));
        // The server's today is the latest date the clerk can pick.
        EXPECT_EQ(picker->maximumDate(), QDate::currentDate());
        EXPECT_EQ(picker->date(), QDate::currentDate());
        // A date past the maximum is not taken, and the picker stays at today.
        picker->setDate(QDate::currentDate().addDays(5));
        EXPECT_EQ(picker->date(), QDate::currentDate());
        picker->setDate(QDate(2026, 3, 14));
        click(d, QStringLiteral("cmdOptions(0)"));
        return d.result();
    });
    // A non-printing type returns the picked date as MM/dd/yyyy text.
    EXPECT_EQ(reportDate("Daily Income Report"), QStringLiteral("03/14/2026"));
    EXPECT_FALSE(core::g().CurrentReport) << "a returning type prints nothing";
    // Only the date dialog opened; no viewer followed.
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmReportDate")});

    // The empty name stands for the system close command. Each round first accepts a date, so the
    // empty result that follows shows that the cancel cleared a date that was there.
    for (const char *button : {"cmdOptions(1)", ""}) {
        prompter.onDialog([](QDialog &d) {
            click(d, QStringLiteral("cmdOptions(0)"));
            return d.result();
        });
        ASSERT_FALSE(reportDate("Daily Income Report").isEmpty());
        // The lambda captures button by value; it points into the string literals of the loop's
        // initializer list, which live for the whole loop.
        prompter.onDialog([button](QDialog &d) {
            if (*button)
                click(d, QLatin1String(button));
            else
                d.close();  // the system's close command
            // Returned whatever happened, since close() leaves no button result to read.
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(reportDate("Daily Income Report").isEmpty()) << (*button ? button : "close command");
    }
}

// The clerk types the date and presses Enter: the dialog takes it, as OK does; Enter on a focused
// Cancel still cancels.
TEST_F(ReportDateDialog, EnterInTheDateBoxTakesTheDate)
{
    QString focusedFirst;
    prompter.onDialog([&](QDialog &d) {
        // The keystrokes below go to the focused widget, so the dialog must first be the active
        // window.
        EXPECT_TRUE(testing_support::activate(&d));
        // Recorded so the test can check where focus starts: on the date picker.
        focusedFirst = QString::fromStdString(testing_support::focusName());
        testing_support::typeKeys(QStringLiteral("03/14/2026"));
        // Return in the picker accepts the typed date, as OK does.
        testing_support::press(Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(reportDate("Daily Income Report"), QStringLiteral("03/14/2026"));
    EXPECT_EQ(focusedFirst, QStringLiteral("dtpReportDate"));

    prompter.onDialog([&](QDialog &d) {
        EXPECT_TRUE(testing_support::activate(&d));
        testing_support::press(Qt::Key_Tab);
        // Two Tabs from the picker reach Cancel.
        testing_support::press(Qt::Key_Tab);
        EXPECT_EQ(testing_support::focusName(), "cmdOptions(1)");
        testing_support::press(Qt::Key_Return);
        return d.result();
    });
    // Enter on a focused Cancel presses Cancel, so no date comes back.
    EXPECT_TRUE(reportDate("Daily Income Report").isEmpty());
}

TEST_F(ReportDateDialog, PrintsItsOwnReportTypesWhateverTheirCase)
{
    struct Case {
        const char *reportType;
        const char *file;
        QStringList parameters;
        const char *caption;
    };
    // The address the report receives comes from the session's globals.
    const QString address = core::g().Address1;
    // The first type is given in lower case, since the dialog matches its own types whatever their
    // case. The two discharge lists share one file, put the address first and differ only in the
    // last parameter, 1 or 0.
    const Case cases[] = {
        {"list of billed patients", "ListOfBilledPatients.rpt", {"03/15/2026", address}, "List of Billed Patients"},
        {"Personal Accounts With Balances", "PersonalAccountsWithBalances.rpt", {"03/15/2026", address}, "Personal Accounts With Balances"},
        {"Request List", "RequestList.rpt", {"03/15/2026", address}, "Request List"},
        {"List of Daily Discharges", "DischargesForTheDay.RPT", {address, "03/15/2026", "1"}, "List of Daily Discharges"},
        {"List of OPD Daily Discharges", "DischargesForTheDay.RPT", {address, "03/15/2026", "0"}, "List of OPD Daily Discharges"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reportType);
        // Cleared so that the list compared below holds only this case's dialogs.
        prompter.dialogs.clear();
        QString file, caption;
        QStringList values;
        // A QPointer becomes null if the dialog is deleted, so the check in the viewer handler
        // never reads a dangling pointer.
        QPointer<QDialog> dialog;
        prompter.onDialog([&dialog](QDialog &d) {
            dialog = &d;
            child<QDateEdit>(d, QStringLiteral("dtpReportDate"))->setDate(QDate(2026, 3, 15));
            click(d, QStringLiteral("cmdOptions(0)"));
            return d.result();
        });
        // The second queued handler receives the viewer that the date dialog opens on OK.
        prompter.onDialog([&](QDialog &viewer) {
            caption = viewer.windowTitle();
            const auto &report = *core::g().CurrentReport;
            file = QFileInfo(report.fileName()).fileName();
            for (int i = 0; i < report.definition().parameters.size(); ++i) {
                const QVariant v = report.parameterValue(i);
                // Dates are formatted like the expected strings; other values compare as their
                // text.
                values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
            }
            EXPECT_TRUE(dialog && dialog->isHidden()) << "the dialog closes before the viewer shows";
            return int(QDialog::Accepted);
        });
        const QString date = reportDate(c.reportType);
        // The date dialog, then the modal viewer, in that order.
        EXPECT_EQ(prompter.dialogs, (QStringList{QStringLiteral("frmReportDate"), QStringLiteral("frmReportViewervbModal")}));
        EXPECT_EQ(file, QLatin1String(c.file));
        EXPECT_EQ(values, c.parameters);
        EXPECT_EQ(caption, QLatin1String(c.caption));
        EXPECT_TRUE(date.isEmpty()) << "a printing type never sets ReportDate";
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    }
}
