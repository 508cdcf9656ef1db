#include "admin/frmReportDate.h"
#include "admin/frmReportDateEntry.h"
#include "admin/frmSelectDateRange.h"
#include "core/Globals.h"
#include "platform/reportengine/Report.h"
#include "support/DemoSession.h"
#include "support/ScriptedPrompter.h"
#include "support/Widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QTest>
#include <QFileInfo>
#include <QLabel>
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
    return [=](QDialog &d) {
        child<QDateEdit>(d, QStringLiteral("dtStartDate"))->setDate(start);
        child<QDateEdit>(d, QStringLiteral("dtEndDate"))->setDate(end);
        if (tickCutoff)
            child<QCheckBox>(d, QStringLiteral("chkCutoff"))->setChecked(true);
        click(d, QLatin1String(button));
        return d.result();
    };
}

struct PeriodTargets {
    PeriodTargets()
    {
        admin::setMainWindowPeriodWriter([this](const QDate &s, const QDate &e, qint16 c) {
            mainStart = s;
            mainEnd = e;
            cutoff = c;
            ++mainWrites;
        });
        admin::setInPatientPeriodWriter([this](const QString &s, const QString &e) {
            inStart = s;
            inEnd = e;
            ++inWrites;
        });
    }
    ~PeriodTargets()
    {
        admin::setMainWindowPeriodWriter(nullptr);
        admin::setInPatientPeriodWriter(nullptr);
    }
    QDate mainStart, mainEnd;
    qint16 cutoff = -1;
    int mainWrites = 0;
    QString inStart, inEnd;
    int inWrites = 0;
};

} // namespace

TEST(ReportPeriod, ProposedPeriodFollowsTheFormTypeOnFixedDays)
{
    struct Case {
        qint16 formType;
        QDate today, start, end;
    };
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
        EXPECT_EQ(p.start, c.start) << c.formType << " on " << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.end, c.end) << c.formType << " on " << c.today.toString(Qt::ISODate).toStdString();
    }
}

TEST(ReportPeriod, OkWritesThePeriodWhereTheFormTypeSays)
{
    ScriptedPrompter prompter;
    PeriodTargets targets;
    admin::frmReportDateEntry dialog;

    // The dialog proposes from the workstation's clock when it loads.
    dialog.setFormType(4);
    prompter.onDialog([](QDialog &d) {
        EXPECT_EQ(child<QDateEdit>(d, QStringLiteral("dtStartDate"))->date(), admin::proposedPeriod(4, QDate::currentDate()).start);
        EXPECT_TRUE(child<QCheckBox>(d, QStringLiteral("chkCutoff"))->isHidden());
        return period(QDate(2026, 3, 1), QDate(2026, 3, 15), "cmdOptions(0)")(d);
    });
    dialog.Show();
    EXPECT_FALSE(dialog.CloseForm());
    EXPECT_EQ(targets.mainStart, QDate(2026, 3, 1));
    EXPECT_EQ(targets.mainEnd, QDate(2026, 3, 15));
    EXPECT_EQ(targets.cutoff, 0);
    EXPECT_EQ(targets.inWrites, 0) << "FormType 4 never changes the in-patient screen's period";

    // A start after the end is passed on as chosen.
    dialog.setFormType(2);
    prompter.onDialog(period(QDate(2026, 3, 20), QDate(2026, 3, 10), "cmdOptions(0)"));
    dialog.Show();
    EXPECT_EQ(targets.mainStart, QDate(2026, 3, 20));
    EXPECT_EQ(targets.mainEnd, QDate(2026, 3, 10));
    EXPECT_TRUE(prompter.messages.isEmpty());

    // FormType 1 goes to the in-patient screen as texts, never to the main window.
    dialog.setFormType(1);
    prompter.onDialog(period(QDate(2026, 2, 1), QDate(2026, 2, 28), "cmdOptions(0)"));
    dialog.Show();
    EXPECT_EQ(targets.inStart, QStringLiteral("02/01/2026"));
    EXPECT_EQ(targets.inEnd, QStringLiteral("02/28/2026"));
    EXPECT_EQ(targets.mainWrites, 2);
    EXPECT_FALSE(dialog.CloseForm());
}

TEST(ReportPeriod, TypedDatesReachTheMainWindowAsTyped)
{
    ScriptedPrompter prompter;
    PeriodTargets targets;
    admin::frmReportDateEntry dialog;
    dialog.setFormType(2);
    prompter.onDialog([](QDialog &d) {
        for (const char *name : {"dtStartDate", "dtEndDate"}) {
            auto *picker = child<QDateEdit>(d, QLatin1String(name));
            EXPECT_TRUE(qobject_cast<ui::DatePicker *>(picker)) << name;
            picker->setFocus();
            picker->setCurrentSection(QDateTimeEdit::MonthSection);
        }
        QTest::keyClicks(child<QDateEdit>(d, QStringLiteral("dtStartDate")), QStringLiteral("12/31/2026"));
        QTest::keyClicks(child<QDateEdit>(d, QStringLiteral("dtEndDate")), QStringLiteral("13/45/2027"));
        click(d, QStringLiteral("cmdOptions(0)"));
        return d.result();
    });
    const QDate today = QDate::currentDate();
    dialog.Show();
    EXPECT_EQ(targets.mainStart, QDate(2026, 12, 31));
    // The impossible month and day keep what the box proposed; only the year was typed right.
    EXPECT_EQ(targets.mainEnd, QDate(2027, today.month(), today.day()));
}

TEST(ReportPeriod, CutOffCountsOnlyWhenTheCallerShowedTheBox)
{
    ScriptedPrompter prompter;
    PeriodTargets targets;
    admin::frmReportDateEntry dialog;
    dialog.setFormType(4);

    // Ticked while hidden: the clerk could not have ticked it.
    prompter.onDialog(period(QDate(2026, 3, 1), QDate(2026, 3, 2), "cmdOptions(0)", true));
    dialog.Show();
    EXPECT_EQ(targets.cutoff, 0);

    dialog.chkCutoff()->setVisible(true);
    prompter.onDialog(period(QDate(2026, 3, 1), QDate(2026, 3, 2), "cmdOptions(0)", true));
    dialog.Show();
    EXPECT_EQ(targets.cutoff, 1);

    // The next showing has the box hidden and unticked again.
    EXPECT_TRUE(dialog.chkCutoff()->isHidden());
    EXPECT_FALSE(dialog.chkCutoff()->isChecked());
}

TEST(ReportPeriod, EveryWayOutButOkIsACancelThatWritesNothing)
{
    ScriptedPrompter prompter;
    PeriodTargets targets;
    admin::frmReportDateEntry dialog;
    dialog.setFormType(2);
    prompter.onDialog(period(QDate(2026, 3, 1), QDate(2026, 3, 5), "cmdOptions(0)"));
    dialog.Show();
    ASSERT_EQ(targets.mainWrites, 1);

    const std::vector<std::pair<const char *, std::function<int(QDialog &)>>> ways = {
        {"Cancel", period(QDate(2026, 1, 1), QDate(2026, 1, 2), "cmdOptions(1)")},
        {"Escape", [](QDialog &d) {
             QTest::keyClick(&d, Qt::Key_Escape);
             return d.result();
         }},
        {"close command", [](QDialog &d) {
             d.close();
             return int(QDialog::Rejected);
         }},
        {"window gone without a button", [](QDialog &) { return int(QDialog::Rejected); }},
    };
    for (const auto &[name, way] : ways) {
        prompter.onDialog(way);
        dialog.Show();
        EXPECT_TRUE(dialog.CloseForm()) << name;
        EXPECT_EQ(targets.mainWrites, 1) << name;
        EXPECT_EQ(targets.mainStart, QDate(2026, 3, 1)) << name << ": the earlier period stays";
    }
}

TEST(DateRange, ProposesTheServerDateAndIsEmptyUnlessViewed)
{
    ScriptedPrompter prompter;
    core::g().ServerDate = QStringLiteral("3/16/2026 9:15:00 AM");  // not the workstation's day
    admin::frmSelectDateRange dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Date Range"));

    prompter.onDialog([](QDialog &d) {
        EXPECT_EQ(child<QDateEdit>(d, QStringLiteral("dtpStartDate"))->date(), QDate(2026, 3, 16));
        EXPECT_EQ(child<QDateEdit>(d, QStringLiteral("dtpEndDate"))->date(), QDate(2026, 3, 16));
        child<QDateEdit>(d, QStringLiteral("dtpStartDate"))->setDate(QDate(2026, 3, 1));
        click(d, QStringLiteral("cmdView"));
        return d.result();
    });
    dialog.Show();
    EXPECT_EQ(dialog.StartDate(), QStringLiteral("03/01/2026"));
    EXPECT_EQ(dialog.EndDate(), QStringLiteral("03/16/2026"));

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
        dialog.Show();
        EXPECT_TRUE(dialog.StartDate().isEmpty()) << name;
        EXPECT_TRUE(dialog.EndDate().isEmpty()) << name;
    }
    core::resetGlobals();
}

class ReportDateDialog : public ::testing::Test {
protected:
    void SetUp() override { core::g().ReportsPath = QStringLiteral(REPORTS_FOLDER); }

    DemoSession session;
    ScriptedPrompter prompter;
};

TEST_F(ReportDateDialog, ReturnsTheDateForOtherReportTypesAndEmptiesItOnCancel)
{
    admin::frmReportDate dialog;
    dialog.setReportType(QStringLiteral("Daily Income Report"));
    prompter.onDialog([](QDialog &d) {
        EXPECT_EQ(child<QLabel>(d, QStringLiteral("Label2(0)"))->text(), QStringLiteral("Daily Income Report"));
        auto *picker = child<QDateEdit>(d, QStringLiteral("dtpReportDate"));
        // The server's today is the latest date the clerk can pick.
        EXPECT_EQ(picker->maximumDate(), QDate::currentDate());
        EXPECT_EQ(picker->date(), QDate::currentDate());
        picker->setDate(QDate::currentDate().addDays(5));
        EXPECT_EQ(picker->date(), QDate::currentDate());
        picker->setDate(QDate(2026, 3, 14));
        click(d, QStringLiteral("cmdOptions(0)"));
        return d.result();
    });
    dialog.Show(true);
    EXPECT_EQ(dialog.ReportDate(), QStringLiteral("03/14/2026"));
    EXPECT_FALSE(core::g().CurrentReport) << "a returning type prints nothing";
    EXPECT_EQ(prompter.dialogs, QStringList{QStringLiteral("frmReportDate")});

    for (const char *button : {"cmdOptions(1)", ""}) {
        prompter.onDialog([](QDialog &d) {
            click(d, QStringLiteral("cmdOptions(0)"));
            return d.result();
        });
        dialog.Show(true);
        ASSERT_FALSE(dialog.ReportDate().isEmpty());
        prompter.onDialog([button](QDialog &d) {
            if (*button)
                click(d, QLatin1String(button));
            else
                d.close();  // the system's close command
            return int(QDialog::Rejected);
        });
        dialog.Show(true);
        EXPECT_TRUE(dialog.ReportDate().isEmpty()) << (*button ? button : "close command");
    }
}

TEST_F(ReportDateDialog, PrintsItsOwnReportTypesWhateverTheirCase)
{
    struct Case {
        const char *reportType;
        const char *file;
        QStringList parameters;
        const char *caption;
    };
    const QString address = core::g().Address1;
    const Case cases[] = {
        {"list of billed patients", "ListOfBilledPatients.rpt", {"03/15/2026", address}, "List of Billed Patients"},
        {"Personal Accounts With Balances", "PersonalAccountsWithBalances.rpt", {"03/15/2026", address}, "Personal Accounts With Balances"},
        {"Request List", "RequestList.rpt", {"03/15/2026", address}, "Request List"},
        {"List of Daily Discharges", "DischargesForTheDay.RPT", {address, "03/15/2026", "1"}, "List of Daily Discharges"},
        {"List of OPD Daily Discharges", "DischargesForTheDay.RPT", {address, "03/15/2026", "0"}, "List of OPD Daily Discharges"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reportType);
        prompter.dialogs.clear();
        admin::frmReportDate dialog;
        dialog.setReportType(QString::fromLatin1(c.reportType));
        QString file, caption;
        QStringList values;
        prompter.onDialog([](QDialog &d) {
            child<QDateEdit>(d, QStringLiteral("dtpReportDate"))->setDate(QDate(2026, 3, 15));
            click(d, QStringLiteral("cmdOptions(0)"));
            return d.result();
        });
        prompter.onDialog([&](QDialog &viewer) {
            caption = viewer.windowTitle();
            const auto &report = *core::g().CurrentReport;
            file = QFileInfo(report.fileName()).fileName();
            for (int i = 0; i < report.definition().parameters.size(); ++i) {
                const QVariant v = report.parameterValue(i);
                values << (v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("MM/dd/yyyy")) : v.toString());
            }
            EXPECT_TRUE(dialog.isHidden()) << "the dialog closes before the viewer shows";
            return int(QDialog::Accepted);
        });
        dialog.Show(true);
        EXPECT_EQ(prompter.dialogs, (QStringList{QStringLiteral("frmReportDate"), QStringLiteral("frmReportViewervbModal")}));
        EXPECT_EQ(file, QLatin1String(c.file));
        EXPECT_EQ(values, c.parameters);
        EXPECT_EQ(caption, QLatin1String(c.caption));
        EXPECT_TRUE(dialog.ReportDate().isEmpty()) << "a printing type never sets ReportDate";
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.lastText().toStdString();
    }
}
